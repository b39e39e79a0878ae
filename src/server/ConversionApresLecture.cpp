/*
 * Brings a base that has just been read up to what the current program expects: it removes
 * nameless or orphaned records, converts old data, places courses again after a change of time
 * grid and restarts the daily tasks. ConvertirApresLectureBaseServeur is the server's entry; it
 * runs ConvertirApresLecture, which picks the steps from the base's version of origin and its grid
 * option, then signals a modification if one is needed. The steps run in a fixed order because
 * some read what earlier ones wrote. Failures are contained step by step, so one that raises does
 * not stop those after it.
 */
#include "server/ConversionApresLecture.h"

#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <functional>

#include "basefiles/VerificationCours.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/ListeObjet.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/IServiceMatiereCursus.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Eleve.h"
#include "model/planning/Etablissement.h"
#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "model/planning/MatiereCursus.h"
#include "model/planning/Messages.h"
#include "model/planning/Partition.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationFamille.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/RequetesRessources.h"
#include "model/queries/VoeuxEtIndispo.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetCours.h"
#include "netforms/NetTablesCursus.h"
#include "persistance/NetBase.h"
#include "persistance/NetXi.h"
#include "placement/constraints/ControlesModificationCours.h"
#include "placement/constraints/ConversionGrilleCours.h"
#include "placement/constraints/PlacementCours.h"
#include "placement/model/JournalOperationsCours.h"
#include "placement/model/ReconciliationQuotites.h"
#include "placement/model/SupCours.h"
#include "placement/ops/Occupation.h"
#include "placement/ops/Parcours.h"
#include "placement/ops/RessourcesLiees.h"
#include "services/documents/ServiceLettres.h"
#include "services/frame/FicheGlobales.h"
#include "services/frame/MotDePasseGenere.h"
#include "services/registry/InstanciateurBaseServeur.h"

namespace orv {

namespace {

// Gives null when the net base holds another kind of base. The steps treat that null as nothing to
// do, so they can be called on any TNetBase.
TBaseXiOV* BaseOV(TNetBase& ANetBase) {
    return dynamic_cast<TBaseXiOV*>(ANetBase.BaseXi());
}

// One step: what it raises is passed over.
void Etape(const std::function<void()>& AEtape) {
    // Only Exception and its descendants stop here; anything else still leaves the conversion.
    // Changes made before the throw are not undone, so a step must leave the base usable at
    // whatever point it may fail.
    try {
        AEtape();
    } catch (const Exception&) {
        // A step of the conversion that fails leaves its part as read; the others go on.
    }
}

// The text of the events journal's entry for a service call of the conversion that was
// refused; the event itself carries the refusal's message.
const char16_t* const cEvenementAppelConversionRefuse = u"Conversion après lecture : appel refusé";

// One service call of a clean-up: what it raises is passed over, and the events journal
// keeps it, since nobody watches the read.
void AppelJournalise(const QString& AAppel, const std::function<void()>& AAppelService) {
    // Unlike Etape, this wraps a single service call, so a refusal for one record costs that
    // record alone and leaves a trace. AAppel is the text put in brackets in the journal entry,
    // which tells the calls apart.
    try {
        AAppelService();
    } catch (const Exception& e) {
        // The base stays as read for that resource; the next call goes on.
        Ref<IJournauxEvenements> journaux;
        // Without an available journal the refusal is dropped silently, and the conversion goes on
        // just the same.
        if (JournauxEvenementsDisponibles(journaux))
            journaux->AjouterEvenement(
                LoadResString(IdBase), LoadResString(PrioriteErreur),
                QString::fromUtf16(cEvenementAppelConversionRefuse) + u" ("_qs + AAppel + u")"_qs,
                e.Message(), 1);
    }
}

// The text of the events journal's entry for a letter template given its own copy of a
// file it shared with another; the event's detail names the template and the copy.
const char16_t* const cEvenementFichierLettreTypeSepare = u"Lettre type : fichier partagé séparé";

// Letter templates of an older base that share one stored file, so that editing one changed
// the other: each after the first gets a copy of its own, journaled.
void SeparerFichiersLettresTypes(TBaseXiOV& ABase, bool& AModifie) {
    if (!ABase.ProxiesServices()) return;
    for (const uint32_t n : LettresTypesAFichierPartage(ABase))
        AppelJournalise(u"SeparerFichierLettreType"_qs, [&] {
            // The label is copied before the separation, because it is needed for the journal
            // after the service has changed the template.
            const QString libelle =
                ABase.ObjetRequis<TXiLettreType>()->GetPointeurArticleExistant(n)->Libelle;
            const QString chemin = SeparerFichierLettreType(ABase, n);
            // Reached only when the separation did not raise, and set before the journal is
            // written, so that a failing journal entry cannot hide a change already made to the
            // base.
            AModifie = true;
            Ref<IJournauxEvenements> journaux;
            if (JournauxEvenementsDisponibles(journaux))
                journaux->AjouterEvenement(LoadResString(IdBase), LoadResString(PrioriteWarning),
                                           QString::fromUtf16(cEvenementFichierLettreTypeSepare),
                                           libelle + u" : "_qs + chemin, 1);
        });
}

// Every resource of the genres loses its availabilities, through the resource service.
void SupprimerDisponibilitesTDEtOptions(TBaseXiOV& ABase) {
    auto* ressources = ABase.Objet<TXiRessource>();
    // The deletion goes through the service, so a base without service proxies keeps its
    // availabilities.
    if (!ressources || !ABase.ProxiesServices()) return;
    const Ref<IServiceRessource> service = ServiceDeLaBaseRequis<IServiceRessource>(*ABase.ProxiesServices());
    if (!service) return;
    for (TypeGenreRessource genre : {TypeGenreRessource::TD, TypeGenreRessource::Option}) {
        std::vector<uint32_t> numeros;
        ressources->ListerRessourcesDeGenre(genre, numeros);
        // Each deletion has its own Etape: a refused one does not keep the remaining resources of
        // the genre from being treated. These refusals are not journaled.
        for (uint32_t n : numeros) Etape([&] { service->SupprimerDisponibilites(n); });
    }
}

class TConversionApresLectureServeur : public TObjetInterfacable, public virtual IConversionApresLectureBase {
    ORV_INTERFACES(TObjetInterfacable, IConversionApresLectureBase)
public:
    TConversionApresLectureServeur() : TObjetInterfacable(true) {}
    void ConvertirApresLecture(TNetBase& ANetBase) override {
        try {
            ConvertirApresLectureBaseServeur(ANetBase);
        } catch (const Exception&) {
            // Each step passes over what it raises; what is left is a base read as it was.
        }
    }
};

// Null when the base has no service proxies; callers test the result before using it.
Ref<IServiceFamille> ServiceFamille(TBaseXiOV& ABase) {
    return ABase.ProxiesServices() ? ServiceDeLaBaseRequis<IServiceFamille>(*ABase.ProxiesServices())
                                   : nullptr;
}

}  // namespace

void ConvertirIndisponibilitesParDefaut(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* ressources = base ? base->Objet<TXiRessource>() : nullptr;
    auto* temps = base ? base->Objet<TParametresTemps>() : nullptr;
    if (!ressources || !temps) return;
    // The numbers are gathered before anything changes, since the loops below delete from the very
    // table being searched.
    std::vector<uint32_t> sansNom;
    for (uint32_t n : ressources->Numeros())
        if (ressources->GetPointeurArticleExistant(n)->Nom.isEmpty()) sansNom.push_back(n);
    if (sansNom.empty()) return;
    const TListeProxiesServicesInvocables* proxies = base->ProxiesServices();
    if (!proxies) return;
    // Older bases kept the default unavailabilities of teachers and classes on a teacher
    // and a class without a name; they become the parameters of their genre. The services
    // are looked up in each journaled call: one missing is journaled, not passed over.
    for (uint32_t n : sansNom) {
        // A nameless resource of another genre has no default to hand over, so it is skipped here,
        // but the last loop still deletes it.
        const TypeGenreRessource genre = ressources->GetGenre(n);
        if (genre != TypeGenreRessource::Professeur && genre != TypeGenreRessource::Classe) continue;
        TVoeuxEtIndispoRessource voeux(*base);
        TypeRessourceEx ressource;
        ressource.Init(GenreRessourceEnGenreRessourceEx(genre), n);
        // The wishes are read over the full domain of weeks, because a default belongs to the
        // genre and not to a period.
        voeux.RemplirVoeuxIndispoRessources(std::span<const TypeRessourceEx>(&ressource, 1), cDomainePlein);
        TIntegerDynArray indispo, voeu;
        // Places run from 0 to the last one of the week, included. Only a place wholly in the
        // first or second colour is kept: the first goes to the unavailabilities, the second to
        // the wishes. A place with any other colour goes into neither list.
        for (int32_t place = 0; place <= temps->DernierePlaceSemaine(); ++place) {
            const int couleur = voeux.GetCouleurIndispo(place);
            if (couleur == cCouleur1Pleine)
                indispo.append(place);
            else if (couleur == cCouleur2Pleine)
                voeu.append(place);
        }
        AppelJournalise(u"ModifierIndispoParDefaut"_qs, [&] {
            ServiceDeLaBaseRequis<IServiceParametresIndispoParDefaut>(*proxies)->ModifierIndispoParDefaut(
                ressource.Genre, indispo, voeu);
        });
    }
    // Deleting comes after the whole transfer loop, which still reads the availabilities of these
    // resources.
    for (uint32_t n : sansNom)
        AppelJournalise(u"Supprimer"_qs,
                        [&] { ServiceDeLaBaseRequis<IServiceRessource>(*proxies)->Supprimer(n); });
}

void SupprimerMatieresSansLibelle(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* matieres = base ? base->Objet<TXiMatiere>() : nullptr;
    if (!matieres || !base->ProxiesServices()) return;
    // The numbers are collected first and deleted afterwards, so that no deletion happens while
    // the table is being walked.
    std::vector<uint32_t> sansLibelle;
    for (const uint32_t n : matieres->ListeNumeros())
        if (matieres->GetPointeurArticleExistant(n)->Libelle.isEmpty()) sansLibelle.push_back(n);
    if (sansLibelle.empty()) return;
    // Looked up once, outside the journaled calls: if the lookup raises, the whole step ends in
    // the caller's Etape and no journal entry is written.
    const Ref<IServiceMatiere> service = ServiceDeLaBaseRequis<IServiceMatiere>(*base->ProxiesServices());
    for (const uint32_t n : sansLibelle)
        AppelJournalise(u"IServiceMatiere.Supprimer"_qs, [&] { service->Supprimer(n); });
}

// Establishments of a kind without label get no kind, then the kind goes, both through
// their services.
void SupprimerGenresEtablissementSansLibelle(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* genres = base ? base->Objet<TXiGenreEtablissement>() : nullptr;
    if (!genres || !base->ProxiesServices()) return;
    std::vector<uint32_t> sansLibelle;
    for (const uint32_t n : genres->ListeNumeros())
        if (genres->GetPointeurArticleExistant(n)->Libelle.Vue().isEmpty()) sansLibelle.push_back(n);
    if (sansLibelle.empty()) return;
    const TListeProxiesServicesInvocables& proxies = *base->ProxiesServices();
    const Ref<IServiceEtablissement> etablissements = ServiceDeLaBaseRequis<IServiceEtablissement>(proxies);
    const Ref<IServiceGenreEtablissement> service =
        ServiceDeLaBaseRequis<IServiceGenreEtablissement>(proxies);
    auto* tableEtablissements = base->Objet<TXiEtablissement>();
    for (const uint32_t n : sansLibelle) {
        // The references are cleared before the kind is deleted, so that no establishment is left
        // pointing to a number that is gone. For instance, if kind 4 has no label and
        // establishments 7 and 9 use it, both get kind 0 and then kind 4 goes. Without an
        // establishment table there is nothing to clear and the kind is deleted directly.
        if (tableEtablissements)
            for (const uint32_t e : tableEtablissements->EtablissementsDuGenre(n))
                AppelJournalise(u"IServiceEtablissement.ModifierGenreEtablissement"_qs,
                                [&] { etablissements->ModifierGenreEtablissement(e, 0); });
        AppelJournalise(u"IServiceGenreEtablissement.Supprimer"_qs, [&] { service->Supprimer(n); });
    }
}

// The base verified and repaired through the verification service; when it finds
// something, its report is written beside the base, and repaired courses mark the base
// modified.
void VerifierEtReparerBase(TNetBase& ANetBase, bool& AModifie) {
    TBaseXiOV* base = BaseOV(ANetBase);
    if (!base || !base->ProxiesServices()) return;
    TTableauNumeros<TXiCours> repares;
    bool trouve = false;
    // Kept outside the first call, because the report must be asked of the same service object
    // that ran the verification.
    Ref<IServiceTests> tests;
    AppelJournalise(u"IServiceTests.VerifierBase"_qs, [&] {
        tests = ServiceDeLaBaseRequis<IServiceTests>(*base->ProxiesServices());
        tests->VerifierBase(TypeGenreVerification::AvecReparation, repares, trouve);
    });
    // If the verification raised before reporting anything, trouve is still false and no report is
    // requested. Once it is true, tests has necessarily been obtained.
    if (!trouve) return;
    // A value already true is kept. Findings that repaired no course lead to a report, but do not
    // mark the base modified here.
    AModifie = AModifie || !repares.empty();
    AppelJournalise(u"IServiceTests.EcrireInfosVerificationsBase"_qs,
                    [&] { tests->EcrireInfosVerificationsBase(); });
}

// Teachers, students and guardians holding a civility without name get none through
// their services, then the civility goes.
void SupprimerCivilitesSansNom(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* civilites = base ? base->Objet<TXiCivilite>() : nullptr;
    if (!civilites || !base->ProxiesServices()) return;
    // The services are looked up inside each journaled call below, so that a missing one costs the
    // calls that need it and leaves the other kinds of person to be treated.
    const TListeProxiesServicesInvocables& proxies = *base->ProxiesServices();
    auto* eleves = base->Objet<TXiEleve>();
    auto* responsables = base->Objet<TXiResponsable>();
    auto* ressources = base->Objet<TXiRessource>();
    for (const uint32_t n : civilites->ListeNumeros()) {
        if (!civilites->GetPointeurArticleExistant(n)->Nom.isEmpty()) continue;
        if (ressources) {
            // The holders are listed before any of them is changed, since setting their civility
            // to 0 would alter the set being walked.
            std::vector<uint32_t> professeurs;
            ressources->ListerProfesseursDeCivilite(n, professeurs);
            for (const uint32_t p : professeurs)
                AppelJournalise(u"IServiceProfesseur.ModifierCivilite"_qs, [&] {
                    ServiceDeLaBaseRequis<IServiceProfesseur>(proxies)->ModifierCivilite(p, 0);
                });
        }
        if (eleves)
            for (const uint32_t e : eleves->ElevesDeCivilite(n))
                AppelJournalise(u"IServiceEleve.ModifierCivilite"_qs, [&] {
                    ServiceDeLaBaseRequis<IServiceEleve>(proxies)->ModifierCivilite(e, 0);
                });
        if (responsables)
            for (const uint32_t r : responsables->ResponsablesDeCivilite(n))
                AppelJournalise(u"IServiceResponsable.ModifierCivilite"_qs, [&] {
                    ServiceDeLaBaseRequis<IServiceResponsable>(proxies)->ModifierCivilite(r, 0);
                });
        // Comes last, once teachers, students and guardians have been asked to let go of the
        // civility. A refusal for one person is journaled and does not prevent this call.
        AppelJournalise(u"IServiceCivilite.Supprimer"_qs,
                        [&] { ServiceDeLaBaseRequis<IServiceCivilite>(proxies)->Supprimer(n); });
    }
}

// Every student gets a new generated web password of the publication's length.
void RenouvelerMotsDePasseEleves(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* eleves = base ? base->Objet<TXiEleve>() : nullptr;
    if (!eleves || !base->ProxiesServices() || eleves->NombreArticles() == 0) return;
    // All the students go in one call, so an exception that escapes the service gives a single
    // journal entry for the whole table. The option asks the service to carry on after an error on
    // one student.
    AppelJournalise(u"IServiceEleve.GenererAutomatiquementMotDePasseTableau"_qs, [&] {
        ServiceDeLaBaseRequis<IServiceEleve>(*base->ProxiesServices())
            ->GenererAutomatiquementMotDePasseTableau(CreerTableauCardinal(eleves->ListeNumeros()),
                                                      LongueurMotDePasseGenere(*base),
                                                      TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    });
}

// Each contribution first loses the assignments' ticks on it, then goes.
void SupprimerApportsCursusSansQuotite(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* apports = base ? base->Objet<TXiApportCursus>() : nullptr;
    if (!apports || !base->ProxiesServices()) return;
    // A contribution counts as empty when its subject quota is exactly 0. The list is made first,
    // because the loop below removes entries from the table.
    std::vector<uint32_t> sansQuotite;
    for (const uint32_t n : apports->ListeNumeros())
        if (apports->GetPointeurArticleExistant(n)->QuotiteMatiere == 0) sansQuotite.push_back(n);
    if (sansQuotite.empty()) return;
    const Ref<IServiceMatiereCursus> service =
        ServiceDeLaBaseRequis<IServiceMatiereCursus>(*base->ProxiesServices());
    for (const uint32_t n : sansQuotite) {
        // Journaled separately from the removal that follows: if clearing the ticks is refused,
        // the removal is still attempted.
        AppelJournalise(u"IServiceRessourceCursus.EnleverToutesLesPersonnalisationsDApportCursus"_qs, [&] {
            ServiceDeLaBaseRequis<IServiceRessourceCursus>(*base->ProxiesServices())
                ->EnleverToutesLesPersonnalisationsDApportCursus(
                    n, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
        });
        AppelJournalise(u"IServiceMatiereCursus.EnleverApportCursus"_qs,
                        [&] { service->EnleverApportCursus(n); });
    }
}

void SupprimerRelationsFamilleSansElement(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* relations = base ? base->Objet<TXiRelationFamille>() : nullptr;
    if (!relations) return;
    // A relation whose element number is 0 belongs to nothing. The orphans are sent in one call
    // that continues on error; whatever still escapes it goes up to the caller, since nothing is
    // caught here.
    TCardinalDynArray orphelines;
    for (uint32_t n : relations->Numeros())
        if (relations->GetPointeurArticleExistant(n)->NumeroElement == 0) orphelines.append(n);
    if (orphelines.isEmpty()) return;
    if (const Ref<IServiceFamille> service = ServiceFamille(*base))
        service->SupprimerTableauRelationsFamille(orphelines,
                                                  TypeOptionOperationTableau::OOT_ContinuerSiErreur);
}

// Gives the parts of a class the sub-families their class already has. For each relation between a
// family and a class, it goes through the partitions of that class, then through the resources of
// those partitions, and adds the same sub-family where it is missing. If class 12 has sub-family 3
// and its partition holds parts 40 and 41, with 40 already in sub-family 3, only 41 receives it. A
// second run therefore adds nothing where the first succeeded.
void AjouterFamillesPartiesClasses(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* relations = base ? base->Objet<TXiRelationFamille>() : nullptr;
    auto* familles = base ? base->Objet<TXiFamille>() : nullptr;
    auto* ressources = base ? base->Objet<TXiRessource>() : nullptr;
    auto* partitions = base ? base->Objet<TXiPartition>() : nullptr;
    auto* parties = base ? base->Objet<TXiRelationRessourcePartition>() : nullptr;
    if (!relations || !familles || !ressources || !partitions || !parties) return;
    const Ref<IServiceFamille> service = ServiceFamille(*base);
    if (!service) return;
    // The relations are listed first: those the service adds are not walked again.
    for (uint32_t n : relations->ListeNumeros()) {
        // Looked up tolerantly: a number listed earlier may no longer have an article by the time
        // its turn comes.
        const TypeRelationFamille* r = relations->GetPointeurArticle(n, TModeArticleAbsent::Nul);
        if (!r || r->GenreFamille != TypeGenreFamilles::GF_Classes) continue;
        // Copied by value, because the service called below adds relations to this same table, and
        // a pointer into it might not survive that.
        const TypeRelationFamille relation = *r;
        const TypeFamille* f = familles->GetPointeurArticle(relation.NumeroFamille, TModeArticleAbsent::Nul);
        const TypeRessource* classe =
            ressources->GetPointeurArticle(relation.NumeroElement, TModeArticleAbsent::Nul);
        // The family must itself be open to classes, and the element must still exist and be a
        // class; otherwise there are no partitions to go through.
        if (!f || !f->Genres.Contient(TypeGenreFamilles::GF_Classes) || !classe ||
            classe->Genre != TypeGenreRessource::Classe)
            continue;
        for (uint32_t p : partitions->Numeros()) {
            if (partitions->GetPointeurArticleExistant(p)->NumeroClasse != relation.NumeroElement) continue;
            for (uint32_t partie : parties->ListerRessourcesDePartition(p)) {
                // Family, element and sub-family must all agree. A part that is in another
                // sub-family of the same family still gets this one.
                bool deja = false;
                for (uint32_t autre : relations->RelationsDeFamilleEtElement(relation.NumeroFamille, partie,
                                                                             TypeGenreFamilles::GF_Classes))
                    deja = deja || relations->GetPointeurArticleExistant(autre)->NumeroSousFamille ==
                                       relation.NumeroSousFamille;
                if (deja) continue;
                Etape([&] {
                    TNumero<TXiRelationFamille> cree;
                    service->AjouterSousFamilleAElement(relation.NumeroSousFamille,
                                                        TypeGenreFamilles::GF_Classes, partie, cree);
                });
            }
        }
    }
}

// Switches the CFA activation on when some family of subjects is named "CFA", in any case. It
// never switches it off: a base without such a family keeps the setting it was read with. The
// first match is enough, so the search stops there.
void ActiverCFASelonFamilles(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* familles = base ? base->Objet<TXiFamille>() : nullptr;
    auto* configuration = base ? base->Objet<TParametresConfiguration>() : nullptr;
    if (!familles || !configuration) return;
    for (uint32_t n : familles->Numeros()) {
        const TypeFamille& f = *familles->GetPointeurArticleExistant(n);
        if (f.Nom.compare(u"CFA", Qt::CaseInsensitive) == 0 &&
            f.Genres.Contient(TypeGenreFamilles::GF_Matieres)) {
            configuration->SetActivationCFA(true);
            return;
        }
    }
}

void QuotitesProfesseursEnAnnuel(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* configuration = base ? base->Objet<TParametresConfiguration>() : nullptr;
    auto* statuts = base ? base->Objet<TParametresStatutProfesseur>() : nullptr;
    auto* ressources = base ? base->Objet<TXiRessource>() : nullptr;
    if (!configuration || !statuts || !ressources) return;
    // Nothing is converted unless the CFA activation is on and the amounts are not yet declared
    // annual. ActiverCFASelonFamilles may set that activation, so it has to run before this
    // function.
    if (!configuration->ActivationCFA() || statuts->MontantsAnnuels()) return;
    std::vector<uint32_t> professeurs;
    ressources->ListerRessourcesDeGenre(TypeGenreRessource::Professeur, professeurs);
    for (uint32_t n : professeurs) {
        TypeRessource r = *ressources->GetPointeurArticleExistant(n);
        // A weekly amount becomes one for 52 weeks: 18 gives 936. QuotiteT1 then takes the
        // multiplied value, so these two lines cannot be swapped, and its former content is
        // replaced.
        r.QuotiteService *= 52;
        r.QuotiteT1 = r.QuotiteService;
        ressources->ModifierArticleSansControle(n, r);
    }
}

namespace {

// Whether a placed course of the parcours' resource ARessource other than ACours shares a
// week of ASemaines with it and meets the span APlace to APlace + ADuree.
bool RessourceOccupee(TParcoursPlanning& AParcours, uint32_t ACours, uint32_t ARessource, int32_t APlace,
                      int32_t ADuree, const TypeDomaine& ASemaines, int32_t ANonPlace) {
    // The caller is in the middle of walking this same parcours, so its position is saved before
    // it is moved to another resource.
    TParcoursPlanning::TSauvegarde sauvegarde(AParcours);
    AParcours.PositionnerRessource(ARessource);
    return AParcours.ParcourirCoursDeRessource(
        [&](TParcoursPlanning& AP, void*) {
            // Returning false moves on to the next course; returning true reports a conflict and
            // becomes the answer of the function. The course being tested never conflicts with
            // itself.
            if (AP.CoursCourant() == ACours) return false;
            const TypeCours* c =
                AP.TableCours().GetPointeurArticle(AP.CoursCourant(), TModeArticleAbsent::Nul);
            const TypeRelationCours* r = AP.TableRelationsCours().GetPointeurArticle(
                AP.RelationCoursCourante(), TModeArticleAbsent::Nul);
            // A course without a place occupies nothing, and a number whose course or relation is
            // missing is passed over.
            if (!c || !r || c->Place == ANonPlace) return false;
            // The weeks that count are those common to the other course, to its relation with the
            // resource and to the request. Two courses at the same hour in different weeks do not
            // disturb each other.
            if ((c->DomaineCours * r->DomaineRelation * ASemaines).EstDisjoint(cDomainePlein)) return false;
            // Spans include their start and exclude their end. A course at place 10 lasting 4
            // covers 10 to 13: a request at 14 is free, because 14 < 14 is false, while a request
            // at 13 meets it.
            return c->Place < APlace + ADuree && APlace < c->Place + c->Duree;
        },
        nullptr, ASemaines);
}

// Whether, in some week of ASemaines, the room group's occupation at a place of the span
// exceeds its rooms less those the course itself takes from it that week. The course's
// own relations are left out of the occupation: it does not stand in its own way.
bool GroupeDeSallesSature(TParcoursPlanning& AParcours, uint32_t ACours, uint32_t AGroupe,
                          int32_t ANombreSalles, int32_t APlace, int32_t ADuree,
                          const TypeDomaine& ASemaines) {
    // Saved for the same reason as in RessourceOccupee: PlaceCoursLibre calls this from inside its
    // own walk of the parcours.
    TParcoursPlanning::TSauvegarde sauvegarde(AParcours);
    AParcours.PositionnerCours(ACours);
    AParcours.PositionnerRessource(AGroupe);
    std::vector<uint32_t> siennes;
    AParcours.TableRelationsCours().ListerRelationsDuCours(ACours, siennes);
    // The course's relations are excluded from the occupation because its own need is subtracted
    // from the rooms further down; leaving them in would count it twice.
    TypeEnsembleCardinal exclues;
    for (uint32_t r : siennes) exclues.Add(r);
    TOccupationRessource occupation(AParcours);
    occupation.CalculerOccupationRessource(false, ASemaines, {}, &exclues);
    int32_t maximum = 0;
    std::array<int32_t, 52> aPart{};
    occupation.CompterSallesDuGroupeParSemaine(AGroupe, ASemaines, maximum, aPart);
    const TypeTableOccupation* table = occupation.TableOccupation();
    // Without an occupation table nothing shows a lack of rooms, so the group is taken as not
    // saturated.
    if (!table) return false;
    const int32_t nombrePlaces = int32_t(table->Lignes[0].size());
    // Weeks are numbered from 1 to 52. The occupation table uses the week number directly as its
    // row, while aPart starts at 0, hence the w - 1.
    for (int w = 1; w <= 52; ++w) {
        if (!ASemaines.Contient(unsigned(w))) continue;
        // With 5 rooms, of which the course takes 2 in that week, 3 remain for the others: an
        // occupation of 3 still fits, and 4 saturates the group. The 64-bit type keeps the
        // subtraction from overflowing.
        const int64_t libres = int64_t(ANombreSalles) - aPart[size_t(w - 1)];
        // The span is clipped to the table, so places below 0 or past its end are ignored and are
        // never read.
        for (int32_t p = std::max(0, APlace); p < APlace + ADuree && p < nombrePlaces; ++p)
            if (int64_t(DecoderOccupation(table->Lignes[size_t(w)][size_t(p)]).Valeur) > libres) return true;
    }
    return false;
}

// For these genres, testing the resource alone is not enough: PlaceCoursLibre also goes through
// its components.
bool TesteAvecComposantes(TypeGenreRessource AGenre) {
    return AGenre == TypeGenreRessource::Groupe || EstGenrePromotion(AGenre);
}

}  // namespace

// Tells whether a course could stand at APlace for ADuree in the given weeks without meeting
// another course of its resources. It walks the resources of the course and stops at the first
// conflict: a room group is judged by the number of rooms left, a group or promotion through its
// components, and another resource by its own courses. Nothing is written to the base. When a
// table it needs is absent, it answers true, since no conflict can be shown.
bool PlaceCoursLibre(TBaseXiOV& ABase, uint32_t ACours, int32_t APlace, int32_t ADuree,
                     const TypeDomaine& ASemaines) {
    auto* ressources = ABase.Objet<TXiRessource>();
    auto* relations = ABase.Objet<TXiRelationCours>();
    auto* temps = ABase.Objet<TParametresTemps>();
    if (!ABase.Objet<TXiCours>() || !ressources || !relations || !temps) return true;
    const int32_t nonPlace = temps->PlaceIndefinie();
    TParcoursPlanning parcours(ABase);
    parcours.PositionnerCours(ACours);
    // A room group's run of relations with the course is walked once.
    const bool conflit = parcours.ParcourirRessourcesDuCours(
        [&](TParcoursPlanning& AP, void*) {
            const uint32_t ressource = AP.RessourceCourante();
            const TypeRessource* r = ressources->GetPointeurArticle(ressource, TModeArticleAbsent::Nul);
            if (!r) return false;
            if (TRequetesSalles::EstGroupeDeSalles(*r)) {
                // The weeks of its relations to the course.
                TypeDomaine semaines;
                std::vector<uint32_t> siennes;
                relations->ListerRelationsDuCours(ACours, siennes);
                for (uint32_t n : siennes) {
                    const TypeRelationCours& rel = *relations->GetPointeurArticleExistant(n);
                    if (rel.NumeroRessource == ressource) semaines = semaines + rel.DomaineRelation;
                }
                // Cut down to the requested weeks; if none is left, the group is not used in that
                // period and cannot conflict.
                semaines = semaines * ASemaines * cDomainePlein;
                return !semaines.EstVide() &&
                       GroupeDeSallesSature(AP, ACours, ressource, r->NombreSalles, APlace, ADuree, semaines);
            }
            const TypeRelationCours* rel =
                relations->GetPointeurArticle(AP.RelationCoursCourante(), TModeArticleAbsent::Nul);
            if (!rel) return false;
            // Other resources are judged relation by relation, so here the weeks are those of the
            // current relation.
            const TypeDomaine semaines = rel->DomaineRelation * ASemaines * cDomainePlein;
            if (semaines.EstVide()) return false;
            TGestionCourant_* courant = ressources->GestionCourant();
            // With no components to look at, or no means of moving through them, the resource
            // itself is tested.
            if (!TesteAvecComposantes(r->Genre) || !courant)
                return RessourceOccupee(AP, ACours, ressource, APlace, ADuree, semaines, nonPlace);
            // The resource and its components; a group stands only for its members.
            courant->Sauver();
            // Going through the components moves the table's current article, on which other code
            // may rely. The guard puts it back on every way out, including an exception.
            const auto restaurer = qScopeGuard([courant] { courant->Restaurer(); });
            courant->Acceder(ressource);
            return TraiterRessourceObjet(
                true, 0,
                [&](TBaseXiOV*, void*) {
                    const uint32_t n = courant->NumeroArticleCourant();
                    // A group is not tested for itself: returning false here lets the walk go on
                    // to its members, which are tested.
                    if (ressources->GetGenre(n) == TypeGenreRessource::Groupe) return false;
                    return RessourceOccupee(AP, ACours, n, APlace, ADuree, semaines, nonPlace);
                },
                nullptr, &ABase);
        },
        nullptr, ASemaines);
    // The walk answers true when a conflict was found, hence the negation.
    return !conflit;
}

namespace {

// A base without a version of origin, or without a version of writing, is not considered earlier.
// Both versions are reduced in the same way before they are compared.
bool LueDUneVersionAnterieure(TNetBase& ANetBase) {
    const TypeVersion origine = ANetBase.GetVersionOrigine();
    return !origine.Numeros.isEmpty() && !ANetBase.GetVersionEcriture().Numeros.isEmpty() &&
           TypeVersion(origine, 3) < TypeVersion(ANetBase.GetVersionEcriture(), 3);
}

}  // namespace

// Gives courses a valid duration and state after reading. With a grid conversion, placed courses
// move to the place the conversion computed if it is free, and otherwise go to EnEchec. With or
// without one, a course of duration 0 that is not handled by the grid branch gets the default
// duration and goes to EnEchec. The numbers of rewritten courses are added to ACoursModifies when
// the caller supplies it.
void ReplacerCoursApresConversion(TNetBase& ANetBase, std::vector<uint32_t>* ACoursModifies) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* cours = base ? base->Objet<TXiCours>() : nullptr;
    auto* temps = base ? base->Objet<TParametresTemps>() : nullptr;
    if (!cours || !temps) return;
    // At least 1, since a setting of 0 places per hour would otherwise give back the zero duration
    // being corrected.
    const int32_t dureeParDefaut = std::max(1, temps->PlacesParHeure());
    const int32_t nonPlace = temps->PlaceIndefinie();
    // Null when the base was not read with a grid conversion; the placed courses then stay where
    // they are.
    TDonneePourConversionGrilleHoraire* grille = ANetBase.Option(onb_ConversionGrilleHoraire)
                                                     ? base->Objet<TDonneePourConversionGrilleHoraire>()
                                                     : nullptr;
    // A course is recorded only if the table accepted the write. It may be written twice in a row,
    // so comparing with the last number recorded is enough to avoid a duplicate.
    const auto ecrire = [&](uint32_t n, const TypeCours& c) {
        if (cours->ModifierArticleSansControle(n, c) && ACoursModifies &&
            (ACoursModifies->empty() || ACoursModifies->back() != n))
            ACoursModifies->push_back(n);
    };
    for (uint32_t n : cours->ListeNumeros()) {
        const TypeCours* c = cours->GetPointeurArticleExistant(n);
        TypeInfosPositionCours infos;
        if (grille && EtatCoursPlace(c->Etat)) {
            // Placed in the former grid: placed again where the conversion put it.
            if (!grille->GetInfosDeReplacement(c->Ident, infos)) continue;
            TypeCours modifie = *c;
            // The former state is kept aside, because it is given back if the new place suits. The
            // course is first written as APoser, so that it is no longer in a placed state while
            // its new place is being tested.
            const TypeEtatCours etat = modifie.Etat;
            modifie.Etat = APoser;
            ecrire(n, modifie);
            if (modifie.Duree != 0) {
                // A parent course takes no place of its own: it keeps its state and receives the
                // undefined place. The place is tested for the other courses alone.
                if (modifie.ParenteCours != TypeParenteCours::CoursPere) {
                    // The conversion may have found no place, which it reports as the undefined
                    // one. That is checked first, so no search is made for a place that does not
                    // exist.
                    if (infos.Place != nonPlace &&
                        PlaceCoursLibre(*base, n, infos.Place, modifie.Duree, infos.Domaine)) {
                        modifie.Etat = etat;
                        modifie.Place = infos.Place;
                    } else {
                        modifie.Etat = EnEchec;
                    }
                } else {
                    modifie.Place = nonPlace;
                    modifie.Etat = etat;
                }
                // The weeks come from the conversion in all cases where the duration is not 0,
                // even when the placement failed.
                modifie.DomaineCours = infos.Domaine;
            } else {
                modifie.Duree = dureeParDefaut;
                modifie.Etat = EnEchec;
            }
            ecrire(n, modifie);
            continue;
        }
        // Reached for unplaced courses, and for all courses when there is no grid conversion. A
        // valid duration means there is nothing to correct.
        if (c->Duree != 0) continue;
        TypeCours modifie = *c;
        modifie.Duree = dureeParDefaut;
        modifie.Etat = EnEchec;
        ecrire(n, modifie);
    }
}

// Keeps one link of a pair stored in both directions. If link 3 joins 10 to 20 and link 8 joins 20
// to 10, link 3 is met first and removes 8; when the turn of 8 comes it no longer exists and is
// skipped. The first in the list is thus the one that stays.
void SupprimerLiensPartieInverses(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    auto* liens = base ? base->Objet<TXiLiensPartie>() : nullptr;
    if (!liens) return;
    for (uint32_t n : liens->ListeNumeros()) {
        if (!liens->ArticleExiste(n)) continue;  // the inverse of a link seen before
        const TypeLiensPartie* lien = liens->GetPointeurArticleExistant(n);
        const uint32_t inverse = liens->ChercherLienOrdonne(lien->NumeroRessource2, lien->NumeroRessource1);
        // A link from a resource to itself is its own inverse; the comparison with n keeps it from
        // being deleted.
        if (inverse != 0 && inverse != n) Etape([&] { liens->SupprimerArticle(inverse); });
    }
}

// An availability whose course or resource number is 0 is attached to nothing. The two tables are
// cleaned independently, directly and without a service, so the absence of one does not prevent
// the work on the other.
void SupprimerDisponibilitesOrphelines(TNetBase& ANetBase) {
    TBaseXiOV* base = BaseOV(ANetBase);
    if (!base) return;
    if (auto* dispos = base->Objet<TXiDisponibiliteCours>())
        for (uint32_t n : dispos->ListeNumeros())
            if (dispos->GetPointeurArticleExistant(n)->NumeroCours == 0)
                Etape([&] { dispos->SupprimerArticle(n); });
    if (auto* dispos = base->Objet<TXiDisponibiliteRessource>())
        for (uint32_t n : dispos->ListeNumeros())
            if (dispos->GetPointeurArticleExistant(n)->NumeroRessource == 0)
                Etape([&] { dispos->SupprimerArticle(n); });
}

// Runs the steps in order, each in its own Etape. AModifie is cleared on entry and can be set only
// by the verification and by the separation of letter files. Courses placed again are reported
// through ACoursModifies, so a caller must look at both.
void ConvertirApresLecture(TNetBase& ANetBase, bool& AModifie, std::vector<uint32_t>* ACoursModifies) {
    TBaseXiOV* base = BaseOV(ANetBase);
    AModifie = false;
    if (!base) return;
    // A base created here has no version of origin: nothing older to convert.
    const TypeVersion origine = ANetBase.GetVersionOrigine();
    // Tells whether the base comes from a version before the one given. For an origin of 9.0.4,
    // avant({10, 0, 0}) is true and avant({8}) is false. An empty origin always gives false.
    const auto avant = [&](std::initializer_list<uint8_t> AVersion) {
        return !origine.Numeros.isEmpty() && TypeVersion(origine, 3) < TypeVersion(AVersion);
    };
    const bool grilleHoraire = ANetBase.Option(onb_ConversionGrilleHoraire);

    if (avant({10, 0, 0})) {
        Etape([&] { ConvertirIndisponibilitesParDefaut(ANetBase); });
        Etape([&] { SupprimerMatieresSansLibelle(ANetBase); });
        Etape([&] { SupprimerGenresEtablissementSansLibelle(ANetBase); });
        Etape([&] { SupprimerCivilitesSansNom(ANetBase); });
    }
    // Not tied to a version, unlike the clean-ups above: a relation without an element is removed
    // whatever the origin of the base.
    Etape([&] { SupprimerRelationsFamilleSansElement(ANetBase); });
    if (avant({6, 0, 6})) Etape([&] { AjouterFamillesPartiesClasses(ANetBase); });
    Etape([&] { SupprimerDisponibilitesTDEtOptions(*base); });
    // Must stay ahead of QuotitesProfesseursEnAnnuel, which does nothing unless the CFA activation
    // is on.
    if (avant({6, 0, 0})) Etape([&] { ActiverCFASelonFamilles(ANetBase); });
    if (grilleHoraire) Etape([&] { SupprimerDisponibilitesOrphelines(ANetBase); });
    Etape([&] { QuotitesProfesseursEnAnnuel(ANetBase); });
    // The courses rewritten here keep the author and date of their last real change.
    BloquerHorodatageCours(false);
    // The guard turns the stamping back on if something other than an Exception leaves one of the
    // steps below; without it, later changes of courses would go unstamped.
    auto reprendre = qScopeGuard([] { BloquerHorodatageCours(true); });
    // The courses are given their places first, since the grid steps that follow work on the
    // result.
    Etape([&] { ReplacerCoursApresConversion(ANetBase, ACoursModifies); });
    if (grilleHoraire) Etape([&] { ReconstruireApresConversionGrille(*base); });
    // The loading of a base converted to another grid runs the courses' batch after it.
    if (grilleHoraire) Etape([&] { ApresConversionGrilleHoraire(ContexteEnCours(), *base); });
    // Relations of mobile courses that older versions left short of the courses' weeks.
    if (LueDUneVersionAnterieure(ANetBase))
        Etape([&] { ReparerRelationsCoursMobiles(ContexteEnCours(), *base); });
    if (avant({8})) Etape([&] { SupprimerLiensPartieInverses(ANetBase); });
    if (avant({10, 0, 5})) Etape([&] { VerifierEtReparerBase(ANetBase, AModifie); });
    // The stamping resumes here and not at the end of the function, so the guard is disarmed and
    // the call made by hand. The steps below therefore run with stamping on.
    reprendre.dismiss();
    BloquerHorodatageCours(true);
    // Bases written between 6.0.3.1 and 6.0.6 hold courses placed outside their weeks.
    if (avant({6, 0, 6}) && TypeVersion({6, 0, 3, 1}) < origine)
        Etape([&] { ReparerCoursHorsSemaines(*base); });
    // The subject contributions of an older base become subjects of curricula.
    if (avant({8, 0, 0}))
        Etape([&] { ConvertirApportsAvant8(*base); });
    else
        Etape([&] { SupprimerApportsCursusSansQuotite(ANetBase); });
    // Limited to older bases because it replaces the passwords in use: from 9.0.0 on, students
    // keep theirs.
    if (avant({9, 0, 0})) Etape([&] { RenouvelerMotsDePasseEleves(ANetBase); });
    // Placed after the steps that may change quotas, courses or contributions, so that it
    // reconciles their final values.
    Etape([&] { ReconcilierQuotitesProfesseurs(*base); });
    Etape([&] { SeparerFichiersLettresTypes(*base, AModifie); });
    Etape([&] { ReprendreTachesApresLecture(*base); });
}

// Takes up again the work tied to the calendar: closing the weeks gone by and opening the day's
// journal of course operations. Each depends on its own setting in the base, and is skipped when
// the setting is off or its table is absent.
void ReprendreTachesApresLecture(TBaseXiOV& ABase) {
    const auto* temps = ABase.Objet<TParametresTemps>();
    if (temps && temps->ClotureAutomatique()) {
        // When the process has its globals, closing and rescheduling are done together through
        // them, and the service is not called as well.
        if (TFicheGlobales* fiche = FicheGlobales())
            fiche->CloturerEtReprogrammer();
        else if (const Ref<IServiceParametresTemps> service =
                     ServiceDeLaBase<IServiceParametresTemps>(ABase.ProxiesServices()))
            // No process globals (a base converted on its own): the closing alone.
            service->CloturerLesSemainesEcoulees();
    }
    const auto* configuration = ABase.Objet<TParametresConfiguration>();
    // The journal is optional: with none registered, the setting has no effect here.
    if (configuration && configuration->ConserverTrace())
        if (const Ref<IJournalisationOperationCours> journal = GetJournalisationOperationCours())
            journal->OuvrirJournalDuJour();
}

void ConvertirApresLectureBaseServeur(TNetBase& ANetBase) {
    // The server's own work: the supervisor makes the changes, whoever's order read the base.
    const TAppelAuNomDe serveur(ANetBase.BaseXi(), AppelantServeur());
    // Read before the conversion, which may itself mark the base modified; afterwards the two
    // cases could no longer be told apart.
    const bool dejaModifiee = ANetBase.EstBaseModifiee();
    bool modifie = false;
    std::vector<uint32_t> cours;
    ConvertirApresLecture(ANetBase, modifie, &cours);
    // A base read from an earlier version is saved in this one before it is served.
    const bool anterieure = LueDUneVersionAnterieure(ANetBase);
    // Nothing is signalled for a base that was already modified before the conversion. Otherwise
    // one reason is enough: a step reported a change, the version is earlier, a course was
    // rewritten, or the base now says it is modified.
    if (dejaModifiee || !(modifie || anterieure || !cours.empty() || ANetBase.EstBaseModifiee())) return;
    // A session that does not implement the signal is left alone. No particular article is named,
    // since the change concerns the base as a whole.
    if (auto* signal = dynamic_cast<ISignalModificationNetXi*>(ANetBase.Session()))
        signal->ArticleModifie(nullptr);
}

// Registers the conversion under the interface's identifier, which is how code that knows only the
// interface can reach it. It has to be called before the first base that needs converting is read.
void InstallerConversionApresLecture() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IConversionApresLectureBase::IID,
        Ref<IConversionApresLectureBase>(Creer<TConversionApresLectureServeur>()));
}

}  // namespace orv
