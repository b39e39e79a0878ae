/*
 * Room booking requests are handled here from creation, through recipients and the rooms given in
 * answer, to a final state and deletion. Creating one writes a row per asked room, gives it
 * default recipients and ties it to a new or an existing course. While a request waits, its
 * recipients can change and rooms can be put into its course. An answer first copies the course's
 * data into a history record and then detaches the request from the course, so that order matters.
 * Methods working on one request raise a refusal when a rule fails, and the table methods run them
 * over a list and gather the outcomes. Courses are read directly from their table but changed
 * through the course service.
 */
#include "services/courses/ServiceDemandeReservation.h"

#include <algorithm>
#include <set>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/parameters/HorlogeParametres.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/Famille.h"
#include "model/planning/Matiere.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationsCours.h"
#include "model/queries/RequetesCours.h"
#include "model/queries/RequetesDemandeReservation.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/ops/Parcours.h"
#include "placement/ops/ProtectionEleves.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"
#include "services/tables/SupMatiere.h"

namespace orv {

namespace {

using EtatResa = TypeEtatDemandeReservation;

// The set makes the result ascending and free of duplicates, which recipient lists rely on when a
// user is found by several routes.
TCardinalDynArray TableauDeNumerosResa(const std::set<uint32_t>& AEnsemble) {
    TCardinalDynArray t;
    for (const uint32_t n : AEnsemble) t.append(n);
    return t;
}

// Decides which courses give their resources to a history record: one that has no place yet
// contributes none.
bool CoursResaPlace(const TypeCours& ACours) {
    return EtatCoursPlace(ACours.Etat);
}

}  // namespace

TServiceDemandeReservation::TServiceDemandeReservation(TListeProxiesServicesInvocables* AListe,
                                                       TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FDemandes(ABaseOV->ObjetRequis<TXiDemandeReservation>()),
      FSallesInitiales(ABaseOV->ObjetRequis<TXiRelationDemandeReservationSalleInitiale>()),
      FSousFamillesDemande(ABaseOV->ObjetRequis<TXiRelationDemandeReservationSousFamille>()),
      FDestinataires(ABaseOV->ObjetRequis<TXiRelationDemandeReservationDestinataire>()),
      FRelationsCoursDemande(ABaseOV->ObjetRequis<TXiRelationDemandeReservationRelationCours>()),
      FHistoriques(ABaseOV->ObjetRequis<TXiDemandeReservationHistoriqueCours>()),
      FRessourcesHistorique(ABaseOV->ObjetRequis<TXiRelationDemandeReservationHistoriqueCoursRessource>()),
      FRessources(ABaseOV->ObjetRequis<TXiRessource>()),
      FCours(ABaseOV->ObjetRequis<TXiCours>()),
      FRelationsCours(ABaseOV->ObjetRequis<TXiRelationCours>()),
      FCopiesUtilisateur(ABaseOV->ObjetRequis<TXiCopieUtilisateur>()),
      FCopiesGroupe(ABaseOV->ObjetRequis<TXiCopieGroupeUtilisateur>()),
      FSites(ABaseOV->ObjetRequis<TXiSite>()),
      FSousFamilles(ABaseOV->ObjetRequis<TXiSousFamille>()),
      FMatieres(ABaseOV->ObjetRequis<TXiMatiere>()),
      FTypologies(ABaseOV->ObjetRequis<TXiTypologieCours>()),
      FCalendriers(ABaseOV->ObjetRequis<TXiCalendrier>()),
      FParametresTemps(ABaseOV->ObjetRequis<TParametresTemps>()),
      FRequetes(ABaseOV->ObjetRequis<TRequetesDemandeReservation>()),
      FRequetesCours(ABaseOV->ObjetRequis<TRequetesCours>()) {}

void TServiceDemandeReservation::DeclarerProxies() {
    // A requester number alone does not tell which table it belongs to, so both creation methods
    // tie it to AGenreDemandeur. Methods and parameters are named by strings here, so the compiler
    // will not notice a rename that leaves one behind.
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceDemandeReservation>();
    // The requester's table follows its kind: resources, then users' copies.
    for (const char16_t* methode : {u"CreerSansCourExistant", u"CreerAvecCoursExistant"})
        DeclarerSerialisateurNumeroEtGenreArticle(proxy.get(), QString::fromUtf16(methode),
                                                  u"ANumeroDemandeur"_qs,
                                                  int32_t(TypeDemandeurDemandeReservation::ddrUtilisateur),
                                                  {FRessources, FCopiesUtilisateur}, u"AGenreDemandeur"_qs);
    EnregistrerProxy(IServiceDemandeReservation::IID, proxy, 4);
}

// ---------------------------------------------------------------------------
// Shared checks

TServiceLocal<IServiceCours> TServiceDemandeReservation::ServiceCours() const {
    return Local<IServiceCours>();
}

uint32_t TServiceDemandeReservation::CopieConnectee() const {
    return FCopiesUtilisateur->NumeroCopieUtilisateurConnecte();
}

// Safe form: forcing comes from the remote caller and lifts the requester and recipient
// checks; a caller who only consults never gets it and goes through the plain checks.
bool TServiceDemandeReservation::ForceAccordee(bool AForce) const {
    return AForce && AutorisationAppelant(Appelant()) != GA_Consult;
}

// Common gate for changes made by whoever answers a request: it must still be waiting, and the
// query must find that the connected user's copy may deal with it. The 0 stands for no teacher,
// the place ModifierEtatDemande fills with AProfesseur.
void TServiceDemandeReservation::ExigerDemandeTraitable(uint32_t ADemande) {
    const TypeDemandeReservation& d = *FDemandes->GetPointeurArticleExistant(ADemande);
    if (d.EtatDemande != EtatResa::tdrDemandeAttente ||
        !FRequetes->ExisteDemandeTraitable(1, TCardinalDynArray{ADemande}, 0, CopieConnectee()))
        LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
}

// ---------------------------------------------------------------------------
// Creation

uint32_t TServiceDemandeReservation::CreerUneDemande(
    TypeDemandeurDemandeReservation AGenre, uint32_t ADemandeur, TypeDomaine ADomaine, uint32_t ASite,
    uint32_t ACalendrier, TypeGenreCalendrier APeriode, uint32_t AEffectif,
    TypeEtatLorsDemande AEtatLorsDemande, uint32_t ASalle, const TypeEnsembleCardinal& ASallesProbleme,
    const TCardinalDynArray& ASousFamilles, const QString& ACommentaire) {
    // The requester's kind decides how ADemandeur is read: for a teacher it numbers a resource,
    // which must be of the teacher kind, otherwise it numbers a user's copy and the caller needs
    // the creation right. No transaction is opened in this method although it writes several
    // tables; both creation methods call it inside theirs.
    if (AGenre == TypeDemandeurDemandeReservation::ddrProfesseur) {
        const TypeRessource& r = *FRessources->GetPointeurArticleExistant(ADemandeur);
        if (r.Genre != TypeGenreRessource::Professeur) LeverRefus<TResultatBaseContexteIncorrect>();
    } else {
        FCopiesUtilisateur->VerifierArticle(ADemandeur, false);
        if (!DroitCreationDemande(Appelant())) LeverRefus<TResultatBaseDroitsInsuffisants>();
    }
    // 0 means that no site is asked for, so there is nothing to look up.
    if (ASite != 0) FSites->VerifierArticle(ASite, false);
    // At least one requested week must lie outside the locked ones. With weeks 1 to 6 locked, a
    // request for 5 and 6 leaves nothing and is refused, while one for 5 to 8 leaves 7 and 8 and
    // is accepted. The row still stores the full domain 5 to 8, so later steps subtract the locked
    // weeks again.
    if (((ADomaine - FParametresTemps->DomaineVerrouillage()) * cMasqueDomaine).EstVide())
        LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();

    TypeDemandeReservation d;
    // The state is not among the fields set below, so it stays as this call leaves it.
    // CreerCoursAssocie later needs it to be the waiting state, since the request has no course at
    // that point.
    FDemandes->InitialiserArticle(&d);
    d.GenreDemandeur = AGenre;
    d.NumeroDemandeur = ADemandeur;
    d.DomaineDemande = ADomaine;
    d.Effectif = AEffectif;
    d.NumeroSite = ASite;
    d.NumeroCalendrier = ACalendrier;
    d.PeriodeCalendrier = APeriode;
    d.EtatLorsDemande = AEtatLorsDemande;
    d.CommentaireDemandeur = ACommentaire;
    // The course is tied on afterwards by the caller, once the request has a number.
    d.NumeroCours = 0;
    // The row goes in before its links, because rooms, sub-families and recipients all refer to it
    // by the number obtained here.
    const uint32_t demande = FDemandes->AjouterArticle(d);

    // Both 0 and the number of a room that does not exist give a request without an initial room
    // rather than a refusal.
    if (ASalle != 0 && FRessources->ArticleExiste(ASalle)) {
        TypeRelationDemandeReservationSalleInitiale lien;
        FSallesInitiales->InitialiserArticle(&lien);
        lien.NumeroDemandeReservation = demande;
        lien.NumeroRessource = ASalle;
        lien.EtatRessourceDemande = ASallesProbleme.Contains(ASalle)
                                        ? TypeEtatRessourceDemande::erd_InitialProblemes
                                        : TypeEtatRessourceDemande::erd_InitialLibre;
        FSallesInitiales->AjouterArticle(lien);
    }
    for (const uint32_t s : ASousFamilles) {
        // Unlike the room above, a sub-family is checked and not skipped when unknown.
        FSousFamilles->VerifierArticle(s, false);
        TypeRelationDemandeReservationSousFamille lien;
        FSousFamillesDemande->InitialiserArticle(&lien);
        lien.NumeroDemandeReservation = demande;
        lien.NumeroSousFamille = s;
        FSousFamillesDemande->AjouterArticle(lien);
    }
    TCardinalDynArray utilisateurs, groupes;
    // With no room, or one that cannot be found, the defaults are those of a freely accessible
    // room.
    DestinatairesParDefautSalle(ASalle, utilisateurs, groupes);
    // The final true marks a first delivery: the connected user need not be someone who may answer
    // the request, and no transfer is recorded. The request has no course yet, so no course
    // protection is touched here.
    AjouterDestinataires(demande, utilisateurs, groupes, true);
    return demande;
}

// Sorts the given resources into rooms to ask for and resources to put in the course, makes one
// request per asked room, then creates one course shared by all those requests. For a user giving
// rooms 12 (protected) and 15 (free) and class 40, there is one request for 12 and a course
// holding 15 and 40. A teacher giving the same gets two requests, for 12 and 15, and a course
// holding 40.
void TServiceDemandeReservation::CreerSansCourExistant(
    TypeDemandeurDemandeReservation AGenreDemandeur, uint32_t ANumeroDemandeur, int32_t ADureeDemande,
    TypeDomaine ADomaineDemande, TNumero<TXiMatiere> ANumeroMatiere, TNumero<TXiSite> ANumeroSite,
    TNumero<TXiCalendrier> ANumeroCalendrier, TColor ACouleurMatiere, TypeGenreCalendrier APeriodeCalendrier,
    TNumero<TXiTypologieCours> ANumeroTypologie, int32_t AEffectif, int32_t APlace,
    TypeEtatLorsDemande AEtatLorsDemande, const TTableauNumeros<TXiRessource>& ATableauRessource,
    const TTableauNumeros<TXiRessource>& /*ATableauRessourceProbleme*/,
    const TTableauNumeros<TXiSousFamille>& ATableauSousFamille, const QString& ACommentaireDemandeur,
    TNumero<TXiCours>& ANumeroCoursCree, TNumero<TXiDemandeReservation>& ANumeroCree) {
    ANumeroCoursCree = 0;
    ANumeroCree = 0;
    // The rooms a teacher names are asked for; a user asks only for the rooms protected
    // against them and takes the free ones straight into the course.
    const bool professeur = AGenreDemandeur == TypeDemandeurDemandeReservation::ddrProfesseur;
    std::unique_ptr<TParcoursPlanning> parcours;
    TCardinalDynArray ressourcesCours;
    std::set<uint32_t> salles;
    for (const uint32_t r : ATableauRessource) {
        // Anything other than a room is never asked for and goes straight into the course, whoever
        // the requester is.
        if (FRessources->GetGenre(r) != TypeGenreRessource::Salle) {
            ressourcesCours.append(r);
            continue;
        }
        bool demandee = professeur;
        if (!demandee) {
            // Built at the first room that needs a protection test and reused for the next ones; a
            // teacher's request never needs it.
            if (!parcours) parcours = std::make_unique<TParcoursPlanning>(*BaseOV(), Appel());
            demandee = TProtectionEleves(*parcours).RessourceEstProtegee(r);
        }
        if (demandee)
            salles.insert(r);
        else
            ressourcesCours.append(r);
    }
    // Protection has been read for all the rooms, so the traversal is released before the
    // transaction starts changing the planning.
    parcours.reset();
    try {
        DansTransaction([&] {
            // 0 stands for no particular room, so that at least one request is always made.
            // Without it the set of requests would be empty and reading its first element below
            // would be invalid.
            if (salles.empty()) salles.insert(0);
            std::set<uint32_t> demandes;
            // Requests differ only by their room. A negative headcount is brought to 0 first,
            // because -1 converted to uint32_t would become 4294967295.
            for (const uint32_t s : salles)
                demandes.insert(CreerUneDemande(
                    AGenreDemandeur, ANumeroDemandeur, ADomaineDemande, ANumeroSite, ANumeroCalendrier,
                    APeriodeCalendrier, uint32_t(std::max(AEffectif, 0)), AEtatLorsDemande, s,
                    TypeEnsembleCardinal(), ATableauSousFamille, ACommentaireDemandeur));
            // The set is ordered, so this is the lowest request number. It serves as the model for
            // the course and is the one returned to the caller.
            const uint32_t premiere = *demandes.begin();
            // Any of the requests would do as a model, since they share domain, headcount, site
            // and requester. This must come before the linking below: CreerCoursAssocie refuses a
            // request that already has an existing course.
            ANumeroCoursCree = CreerCoursAssocie(premiere, APlace, ADureeDemande, ANumeroTypologie,
                                                 ANumeroMatiere, ACouleurMatiere, ressourcesCours);
            // Every request gets the same course, which is how a later cancellation can tell that
            // others still depend on it.
            for (const uint32_t d : demandes) AssocierCoursADemande(d, ANumeroCoursCree);
            ANumeroCree = premiere;
        });
    } catch (...) {
        // The outputs are references and may already hold numbers given inside the failed
        // transaction, so they go back to 0 before the error continues to the caller.
        ANumeroCoursCree = 0;
        ANumeroCree = 0;
        throw;
    }
}

uint32_t TServiceDemandeReservation::MatiereReservation(TColor ACouleur) {
    // A subject without code under that label, found or made through the subject service;
    // 0 when it could not be made: the course service then refuses the course, which the
    // caller reports.
    return MatiereParLibelle(*BaseOV(), LibelleMatiereReservationSalles(), 0, ACouleur);
}

// Builds a course from what the request holds, then applies protection, optional settings and, for
// a teacher, the place. It does not write the course number into the request;
// AssocierCoursADemande does that afterwards.
uint32_t TServiceDemandeReservation::CreerCoursAssocie(uint32_t ADemande, int32_t APlace, int32_t ADuree,
                                                       uint32_t ATypologie, uint32_t AMatiere,
                                                       TColor ACouleur,
                                                       const TCardinalDynArray& ARessources) {
    // A copy and not a reference, because the values are used across many calls to the course
    // service.
    const TypeDemandeReservation d = *FDemandes->GetPointeurArticleExistant(ADemande);
    // One course per request. A request tied to an existing course is refused, and so is one
    // without a course that has already been answered, since ModifierEtatDemande puts the number
    // back to 0. A number whose course has since been deleted does not block.
    if ((d.NumeroCours != 0 && FCours->ArticleExiste(d.NumeroCours)) ||
        (d.NumeroCours == 0 && d.EtatDemande != EtatResa::tdrDemandeAttente))
        LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
    // A subject chosen by the requester wins; 0 falls back on the shared booking subject, and
    // ACouleur is used only in that case.
    const uint32_t matiere = AMatiere != 0 ? AMatiere : MatiereReservation(ACouleur);
    // The option that permits a course without resources is given only to a user's request that
    // has none, as when all the rooms they named are protected and therefore asked for instead.
    TypeOptionsOrdreCours options;
    if (d.GenreDemandeur == TypeDemandeurDemandeReservation::ddrUtilisateur && ARessources.isEmpty())
        options.Inclure(TypeOptionOrdreCours::OOC_AutoriserCoursSansRessource);
    TDynArray<TypeDomaine> domaines;
    // The domains run parallel to ARessources, entry for entry, so both arrays must have the same
    // size. Each resource is taken for the whole requested domain.
    for (qsizetype i = 0; i < ARessources.size(); ++i) domaines.append(d.DomaineDemande);
    const auto cours = ServiceCours();
    TNumero<TXiCours> numero;
    cours->Creer(matiere, ADuree, ARessources, domaines, false, d.DomaineDemande, d.DomaineDemande,
                 d.DomaineDemande.NombreSemaines(), false, false, options, numero);
    // The owner passed in is the one the new course already has, so this call is there for the
    // protection level. Who gets access is settled later from the request's recipients.
    cours->ModifierProtection(numero, TypeProtectionAcces::AccesProtege,
                              FCours->GetPointeurArticleExistant(numero)->Proprietaire);
    const TCardinalDynArray tableau{numero};
    TTableauNumeros<TXiCours> dest;
    // Typology, headcount and site are extras in which 0 means not asked for. The option asks the
    // service to carry on after an error, so that one of these settings does not cost the
    // requester the course.
    constexpr auto cOption = TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces;
    if (ATypologie != 0)
        cours->ModifierTypologieTableau(tableau, ATypologie, d.DomaineDemande, dest, cOption);
    if (d.Effectif != 0) cours->ModifierEffectifTableau(tableau, d.Effectif, cOption);
    if (d.NumeroSite != 0) cours->ModifierSiteTableau(tableau, d.NumeroSite, d.DomaineDemande, dest, cOption);
    // APlace is applied only to a teacher's request; for a user it is not used.
    if (d.GenreDemandeur == TypeDemandeurDemandeReservation::ddrProfesseur) {
        // Public holidays: the booking settings of the teachers' space, where teachers book.
        auto* publication = BaseOV()->Objet<TXiPublicationSurInternet>();
        // True unless the publication settings exist and carry the permission for the teachers'
        // space, so a base without such settings gets true.
        const bool surJourFerie = !(publication && publication->GetAutoriserJourFerieInvalide(
                                                       TypeHttpEspace::HttpEspace_Enseignants));
        try {
            TNumero<TXiCours> destination, horsPlacement;
            cours->ModifierPlaceSurDomaine(numero, destination, horsPlacement, APlace, Impose,
                                           d.DomaineDemande, true, false, surJourFerie, true,
                                           d.DomaineDemande, TypeDomaine(), false);
        } catch (const std::bad_alloc&) {
            // This handler has to precede the one for std::exception, its base class, or running
            // out of memory would pass for a course that merely found no place.
            throw;
        } catch (const std::exception&) {
            // The course stays unplaced; the request is made all the same.
        }
    }
    return numero;
}

// Ties the request to its course, then turns its recipients into protections of that course.
void TServiceDemandeReservation::AssocierCoursADemande(uint32_t ADemande, uint32_t ACours) {
    TypeDemandeReservation d = *FDemandes->GetPointeurArticleExistant(ADemande);
    d.NumeroCours = ACours;
    // The number must be written before the next call, which reads the request again and does
    // nothing when it finds no course there.
    FDemandes->ModifierArticle(ADemande, d);
    ReporterDestinatairesSurCours(ADemande);
}

// Makes one request per room, all tied to a course that is already in the planning. The link is
// written directly and not through AssocierCoursADemande, so the protections that course already
// has are left as they are.
void TServiceDemandeReservation::CreerAvecCoursExistant(
    TypeDemandeurDemandeReservation AGenreDemandeur, uint32_t ANumeroDemandeur,
    TNumero<TXiCours> ANumeroCours, TypeDomaine ADomaineDemande, TNumero<TXiSite> ANumeroSite,
    TNumero<TXiCalendrier> ANumeroCalendrier, TypeGenreCalendrier APeriodeCalendrier, uint32_t AEffectif,
    TypeEtatLorsDemande AEtatLorsDemande, const TTableauNumeros<TXiRessource>& ATableauSalle,
    const TTableauNumeros<TXiSousFamille>& ATableauSousFamille, const QString& ACommentaireDemandeur,
    TNumero<TXiDemandeReservation>& ANumeroCree) {
    ANumeroCree = 0;
    FCours->VerifierArticle(ANumeroCours, false);
    try {
        DansTransaction([&] {
            // Duplicates disappear and rooms are taken in ascending order: 8, 3, 8 gives one
            // request for 3 and then one for 8. An empty list becomes the single entry 0, a
            // request without a room.
            std::set<uint32_t> salles(ATableauSalle.begin(), ATableauSalle.end());
            if (salles.empty()) salles.insert(0);
            for (const uint32_t s : salles) {
                const uint32_t n =
                    CreerUneDemande(AGenreDemandeur, ANumeroDemandeur, ADomaineDemande, ANumeroSite,
                                    ANumeroCalendrier, APeriodeCalendrier, AEffectif, AEtatLorsDemande, s,
                                    TypeEnsembleCardinal(), ATableauSousFamille, ACommentaireDemandeur);
                const TypeDemandeReservation* lue = FDemandes->GetPointeurArticle(n, TModeArticleAbsent::Nul);
                if (!lue) LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
                // The table hands out a pointer to its row, so the change is made on a copy and
                // written back through ModifierArticle.
                TypeDemandeReservation d = *lue;
                d.NumeroCours = ANumeroCours;
                FDemandes->ModifierArticle(n, d);
                // Overwritten at each turn, so the caller receives the request of the highest room
                // number; in the example above, the one for room 8.
                ANumeroCree = n;
            }
        });
    } catch (...) {
        ANumeroCree = 0;
        throw;
    }
}

// Stores the course values as plain copies, so that the record stays readable after the course has
// changed or gone. Nothing is checked here; CreerHistoriqueCoursDeDemande passes values read from
// existing courses.
Ref<IResultat> TServiceDemandeReservation::CreerHistoriqueCours(
    int32_t ADureeDemande, TNumero<TXiMatiere> ANumeroMatiere, TNumero<TXiTypologieCours> ANumeroTypologie,
    int32_t APlace, TNumero<TXiDemandeReservationHistoriqueCours>& ANumeroCree) {
    TypeDemandeReservationHistoriqueCours h;
    FHistoriques->InitialiserArticle(&h);
    h.DureeDemande = ADureeDemande;
    h.NumeroMatiere = ANumeroMatiere;
    h.NumeroTypologie = ANumeroTypologie;
    h.Place = APlace;
    ANumeroCree = FHistoriques->AjouterArticle(h);
    return nullptr;
}

// Adds one resource to a history record, with the weeks it was held. Both ends are checked before
// writing, and ANumeroCree stays 0 if a check fails.
Ref<IResultat> TServiceDemandeReservation::CreerRelationReservationHistoriqueCoursRessource(
    TNumero<TXiDemandeReservationHistoriqueCours> ANumeroDemandeReservationHistoriqueCours,
    TNumero<TXiRessource> ANumeroRessource, TypeDomaine ADomaineRessource,
    TNumero<TXiRelationDemandeReservationHistoriqueCoursRessource>& ANumeroCree) {
    ANumeroCree = 0;
    FHistoriques->VerifierArticle(ANumeroDemandeReservationHistoriqueCours, false);
    FRessources->VerifierArticle(ANumeroRessource, false);
    TypeRelationDemandeReservationHistoriqueCoursRessource r;
    FRessourcesHistorique->InitialiserArticle(&r);
    r.NumeroDemandeReservationHistoriqueCours = ANumeroDemandeReservationHistoriqueCours;
    r.NumeroRessource = ANumeroRessource;
    r.DomaineRessource = ADomaineRessource;
    ANumeroCree = FRessourcesHistorique->AjouterArticle(r);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Recipients

void TServiceDemandeReservation::DestinatairesParDefautSalle(uint32_t ASalle,
                                                             TCardinalDynArray& AUtilisateurs,
                                                             TCardinalDynArray& AGroupes) {
    // The arrays are outputs and are emptied first, so nothing the caller left in them survives.
    // Results are gathered in sets because one person can qualify several times, for instance as
    // owner and as a user named by the protection.
    AUtilisateurs.clear();
    AGroupes.clear();
    std::set<uint32_t> utilisateurs, groupes;
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    // Room 0 and a room that no longer exists both give null, which the next test treats like a
    // freely accessible room.
    const TypeRessource* salle =
        ASalle ? FRessources->GetPointeurArticle(ASalle, TModeArticleAbsent::Nul) : nullptr;
    // Nobody in particular watches over a free room, so every group receives the request. A
    // protected room narrows this to those its protection names, the administration group and the
    // owner. With group 4 and user 9 in the protection, 9 also being owner, administration group
    // copy 1 and supervisor copy 2, the result is groups 1 and 4 and users 2 and 9.
    if (!salle || salle->Protection == TypeProtectionAcces::AccesLibre) {
        for (const uint32_t g : FCopiesGroupe->ListeNumeros()) groupes.insert(g);
    } else {
        TParcoursPlanning parcours(*BaseOV(), Appel());
        TProtectionEleves protection(parcours);
        for (const uint32_t g :
             protection.AdministresDeRessource(ASalle, TypeGenreAdministre::Grp).GetItems())
            groupes.insert(g);
        for (const uint32_t u :
             protection.AdministresDeRessource(ASalle, TypeGenreAdministre::User).GetItems())
            utilisateurs.insert(u);
        // The users' base can be null; the administration group is then left out, as is the
        // supervisor below. A 0 from the copy lookup means the group has no copy in this base.
        if (base)
            if (const uint32_t g =
                    FCopiesGroupe->GetCopieDuGroupe(base->Groupes()->NumeroGroupeAdministration()))
                groupes.insert(g);
        if (salle->Proprietaire != 0) utilisateurs.insert(salle->Proprietaire);
    }
    // Outside the branches on purpose: the supervisor is added for free and protected rooms alike.
    if (base)
        if (const uint32_t u =
                FCopiesUtilisateur->GetCopieDeUtilisateur(base->Utilisateurs()->NumeroSuperviseur()))
            utilisateurs.insert(u);
    // 0 names no one, and the protection lists are inserted without a test, so it is removed once
    // here for both sets.
    utilisateurs.erase(0);
    groupes.erase(0);
    AUtilisateurs = TableauDeNumerosResa(utilisateurs);
    AGroupes = TableauDeNumerosResa(groupes);
}

void TServiceDemandeReservation::AjouterDestinataire(uint32_t ADemande, const TypeAdministre& AAdministre) {
    FDemandes->VerifierArticle(ADemande, false);
    // A user and the group holding them are not both recipients: the newer one stays.
    if (AAdministre.Genre == TypeGenreAdministre::User) {
        const TypeCopieUtilisateur& u =
            *FCopiesUtilisateur->GetPointeurArticleExistant(AAdministre.NumeroAdministre);
        // Taking the group's link away also removes the request from its other members, unless
        // they are added by name.
        if (const uint32_t lien =
                FDestinataires->ChercherRelation({TypeGenreAdministre::Grp, u.NoCopieGroupe}, ADemande))
            FDestinataires->SupprimerArticle(lien);
    } else {
        // The reverse case: a group replaces the separate links of all its members, since it
        // reaches them anyway.
        for (const uint32_t membre : FCopiesUtilisateur->CopiesDuGroupe(AAdministre.NumeroAdministre))
            if (const uint32_t lien =
                    FDestinataires->ChercherRelation({TypeGenreAdministre::User, membre}, ADemande))
                FDestinataires->SupprimerArticle(lien);
    }
    // Adding a recipient already present changes nothing, so there is at most one new link per
    // call. The test comes after the removals above, which therefore happen even when the
    // recipient was already there.
    if (FDestinataires->ChercherRelation(AAdministre, ADemande) != 0) return;
    TypeRelationDemandeReservationDestinataire r;
    FDestinataires->InitialiserArticle(&r);
    r.NumeroDemandeReservation = ADemande;
    r.Destinataire = AAdministre;
    FDestinataires->AjouterArticle(r);
}

// Adds a batch of recipients and brings the course protections in line once at the end.
// ASansControle separates the first delivery at creation from a transfer made by someone answering
// the request.
void TServiceDemandeReservation::AjouterDestinataires(uint32_t ADemande,
                                                      const TCardinalDynArray& AUtilisateurs,
                                                      const TCardinalDynArray& AGroupes, bool ASansControle) {
    if (!ASansControle) ExigerDemandeTraitable(ADemande);
    const auto ajouter = [&](TypeGenreAdministre AGenre, uint32_t n) {
        try {
            AjouterDestinataire(ADemande, {AGenre, n});
        } catch (const Exception&) {
            // One recipient that cannot be added leaves the others.
        }
    };
    // Groups go in before users, and the newer link wins. With group 4 and its member 9 both
    // given, 9 replaces 4 and is the one left.
    for (const uint32_t g : AGroupes) ajouter(TypeGenreAdministre::Grp, g);
    for (const uint32_t u : AUtilisateurs) ajouter(TypeGenreAdministre::User, u);
    ReporterDestinatairesSurCours(ADemande);
    // A transfer records who made it; the default recipients set at creation do not count as one.
    if (!ASansControle) ModifierTransferePar(ADemande, CopieConnectee());
}

// Leaves the course protections alone; SupprimerDestinataires refreshes them once after the whole
// batch.
void TServiceDemandeReservation::SupprimerDestinataire(uint32_t ADemande, const TypeAdministre& AAdministre) {
    FDemandes->VerifierArticle(ADemande, false);
    const uint32_t lien = FDestinataires->ChercherRelation(AAdministre, ADemande);
    // Someone who is not a recipient is passed over in silence. This has to come before the next
    // check, which would otherwise refuse a harmless removal on a request with a single recipient.
    if (lien == 0) return;
    ExigerAutreDestinataire(ADemande);
    FDestinataires->SupprimerArticle(lien);
}

// Callers have already found the link they want to remove, so a count of 1 means that very link is
// the last one. Users and groups count alike: a single group is enough to keep the request
// answerable.
void TServiceDemandeReservation::ExigerAutreDestinataire(uint32_t ADemande) const {
    const TypeEnsembleGenreAdministre tous{TypeGenreAdministre::Grp, TypeGenreAdministre::User};
    if (FDestinataires->GetRelationsDeDemande(ADemande, tous).size() == 1)
        LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
}

void TServiceDemandeReservation::SupprimerDestinataires(uint32_t ADemande,
                                                        const TCardinalDynArray& AUtilisateurs,
                                                        const TCardinalDynArray& AGroupes) {
    ExigerDemandeTraitable(ADemande);
    // The count is taken afresh for each removal. If user 9 and group 4 are the only recipients
    // and both are to go, 9 is removed, 4 is refused, and the refusal leaves the transaction
    // before protections or transfer are updated.
    DansTransaction([&] {
        for (const uint32_t u : AUtilisateurs)
            SupprimerDestinataire(ADemande, {TypeGenreAdministre::User, u});
        for (const uint32_t g : AGroupes) SupprimerDestinataire(ADemande, {TypeGenreAdministre::Grp, g});
        ReporterDestinatairesSurCours(ADemande);
        ModifierTransferePar(ADemande, CopieConnectee());
    });
}

// Makes the course's protections mirror the request's recipients by clearing and rebuilding them.
// It must be called after a change of recipients or of course; a request without an existing
// course is left alone.
void TServiceDemandeReservation::ReporterDestinatairesSurCours(uint32_t ADemande) {
    const TypeDemandeReservation& d = *FDemandes->GetPointeurArticleExistant(ADemande);
    const uint32_t cours = d.NumeroCours;
    if (cours == 0 || !FCours->ArticleExiste(cours)) return;
    const auto service = ServiceCours();
    // Everything is cleared first, so a former recipient keeps no access. A protection set on the
    // course by other means goes too if no recipient matches it.
    service->SupprimerLesProtections(cours);
    const TypeEnsembleGenreAdministre tous{TypeGenreAdministre::Grp, TypeGenreAdministre::User};
    for (const TypeAdministre& a : FDestinataires->GetDestinatairesDeDemande(ADemande, tous)) {
        try {
            service->CreerProtection(cours, a.Genre, a.NumeroAdministre);
        } catch (const Exception&) {
            // A protection that cannot be made leaves the others.
        }
    }
}

// Records the copy of the user who last changed the recipients. The row is read afresh so that
// changes made earlier in the same transaction are kept.
void TServiceDemandeReservation::ModifierTransferePar(uint32_t ADemande, uint32_t ACopie) {
    TypeDemandeReservation d = *FDemandes->GetPointeurArticleExistant(ADemande);
    d.TransfererPar = ACopie;
    FDemandes->ModifierArticle(ADemande, d);
}

Ref<IResultat> TServiceDemandeReservation::AjouterDestinatairesTableau(
    const TTableauNumeros<TXiDemandeReservation>& ATableauDemandeReservation,
    const TTableauNumeros<TXiCopieUtilisateur>& ATableauCopieUtilisateur,
    const TTableauNumeros<TXiCopieGroupeUtilisateur>& ATableauCopieGroupeUtilisateur,
    TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(
        collecteur, FDemandes, ATableauDemandeReservation, AOption, [&](uint32_t n) {
            // AjouterDestinataires opens no transaction itself, so its link changes, the course
            // protections and the transfer mark are grouped here, one transaction per request.
            DansTransaction([&] {
                AjouterDestinataires(n, ATableauCopieUtilisateur, ATableauCopieGroupeUtilisateur, false);
            });
        });
}

Ref<IResultat> TServiceDemandeReservation::SupprimerDestinatairesTableau(
    const TTableauNumeros<TXiDemandeReservation>& ATableauDemandeReservation,
    const TTableauNumeros<TXiCopieUtilisateur>& ATableauCopieUtilisateur,
    const TTableauNumeros<TXiCopieGroupeUtilisateur>& ATableauCopieGroupeUtilisateur,
    TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(
        collecteur, FDemandes, ATableauDemandeReservation, AOption, [&](uint32_t n) {
            // No transaction is needed at this level because the called method opens its own.
            SupprimerDestinataires(n, ATableauCopieUtilisateur, ATableauCopieGroupeUtilisateur);
        });
}

// Safe form: a recipient link goes only for a caller who may answer its waiting request, as
// with the other recipient changes, and never when it is the request's last recipient: a
// request must keep someone to answer it.
void TServiceDemandeReservation::SupprimerDemandeReservationDestinataire(
    TNumero<TXiRelationDemandeReservationDestinataire> ANumeroRelationDemandeReservationDestinataire) {
    DansTransaction([&] {
        FDestinataires->VerifierArticle(ANumeroRelationDemandeReservationDestinataire, false);
        VerifierArticleSupprimable(FDestinataires, ANumeroRelationDemandeReservationDestinataire);
        // The request is known only through the link, so its number has to be read before the link
        // is deleted.
        const uint32_t demande =
            FDestinataires->GetPointeurArticleExistant(ANumeroRelationDemandeReservationDestinataire)
                ->NumeroDemandeReservation;
        ExigerDemandeTraitable(demande);
        // Decision: removed by its link too, the last recipient stays, as it does when removed
        // by name. A request nobody receives could never be answered, and nothing would show
        // why; the user copies' deletion, which also removes links, refuses a copy that a
        // request still names before it gets here.
        ExigerAutreDestinataire(demande);
        FDestinataires->SupprimerArticle(ANumeroRelationDemandeReservationDestinataire);
    });
}

// ---------------------------------------------------------------------------
// Changes of state

uint32_t TServiceDemandeReservation::CreerHistoriqueCoursDeDemande(uint32_t ADemande,
                                                                   TypeEtatDemandeReservation AEtat) {
    // Copies what the request's course looks like at the moment of the answer: subject, duration,
    // typology, place and the resources concerned. It must run while the course and the room links
    // still exist, which is why ModifierEtatDemande calls it first.
    const TypeDemandeReservation* d = FDemandes->GetPointeurArticle(ADemande, TModeArticleAbsent::Nul);
    const TypeCours* c = d ? FCours->GetPointeurArticle(d->NumeroCours, TModeArticleAbsent::Nul) : nullptr;
    // A waiting request has no history, and there is nothing to copy without a course. Through
    // ModifierEtatDemande this means that a request whose course no longer exists cannot change
    // state.
    if (AEtat == EtatResa::tdrDemandeAttente || !d || !c)
        LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
    // Both rows are copied because the pointers lead into tables and several writes follow.
    const TypeCours cours = *c;
    const TypeDemandeReservation demande = *d;
    std::vector<uint32_t> famille;
    // For a parent course the children carry the actual sessions, so resources and values are
    // looked up there; any other course stands alone in the list.
    if (cours.ParenteCours == TypeParenteCours::CoursPere) {
        TCardinalDynArray fils;
        FRequetesCours->GetCoursFils(demande.NumeroCours, fils);
        famille.assign(fils.begin(), fils.end());
    } else {
        famille.push_back(demande.NumeroCours);
    }
    int32_t duree = cours.Duree, place = cours.Place;
    uint32_t typologie = cours.NumeroTypologie;
    if (cours.ParenteCours == TypeParenteCours::CoursPere && !famille.empty()) {
        // Each value the family agrees on, else the first child's.
        std::vector<TypeCours> enfants;
        // Children that can no longer be found are skipped, and if none is left the parent's own
        // values stay.
        for (const uint32_t f : famille)
            if (const TypeCours* e = FCours->GetPointeurArticle(f, TModeArticleAbsent::Nul))
                enfants.push_back(*e);
        if (!enfants.empty()) {
            const TypeCours& premier = enfants.front();
            // Takes a pointer to a field of the course, so one comparison serves duration,
            // typology and place.
            const auto commun = [&](auto AChamp) {
                return std::all_of(enfants.begin(), enfants.end(),
                                   [&](const TypeCours& e) { return e.*AChamp == premier.*AChamp; });
            };
            // Children lasting 2 and 4 give 2, the first child's value, while children that agree
            // leave the value already read from the parent. Each field is settled separately, so
            // the three may come from different courses.
            if (!commun(&TypeCours::Duree)) duree = premier.Duree;
            if (!commun(&TypeCours::NumeroTypologie)) typologie = premier.NumeroTypologie;
            if (!commun(&TypeCours::Place)) place = premier.Place;
        }
    }
    TNumero<TXiDemandeReservationHistoriqueCours> historique;
    CreerHistoriqueCours(duree, cours.NumeroMatiere, typologie, place, historique);
    // Rooms are absent from this list on purpose: those given in answer are added separately
    // below, from the links of the request.
    const TypeListeGenreRessource genres{TypeGenreRessource::Professeur, TypeGenreRessource::Groupe,
                                         TypeGenreRessource::Classe, TypeGenreRessource::TD,
                                         TypeGenreRessource::Option};
    const std::vector<uint32_t> liens = FRelationsCoursDemande->GetRelationsDeDemande(ADemande);
    for (const uint32_t f : famille) {
        const TypeCours* e = FCours->GetPointeurArticle(f, TModeArticleAbsent::Nul);
        // A child without a place adds no resources to the history, though its duration and
        // typology were considered above.
        if (!e || !CoursResaPlace(*e)) continue;
        std::vector<uint32_t> relations;
        FRelationsCours->ListerRelationsDuCours(f, relations);
        TNumero<TXiRelationDemandeReservationHistoriqueCoursRessource> cree;
        for (const uint32_t r : relations) {
            const TypeRelationCours& rel = *FRelationsCours->GetPointeurArticleExistant(r);
            if (!genres.Contient(FRessources->GetGenre(rel.NumeroRessource))) continue;
            // A resource present only in weeks outside the request is left out. One that overlaps
            // is stored with its whole domain: weeks 1 to 10 stay 1 to 10 even if the request
            // covers 4 to 6.
            if (rel.DomaineRelation.EstDisjoint(demande.DomaineDemande)) continue;
            CreerRelationReservationHistoriqueCoursRessource(historique, rel.NumeroRessource,
                                                             rel.DomaineRelation, cree);
        }
        // Rooms count as given only when the request is validated; a refusal or a cancellation
        // keeps the other resources alone.
        if (AEtat != EtatResa::tdrDemandeValidee) continue;
        for (const uint32_t l : liens) {
            const uint32_t r = FRelationsCoursDemande->GetPointeurArticleExistant(l)->NumeroRelationCours;
            // The link may outlive the course relation it points to, so a missing relation is
            // skipped.
            if (const TypeRelationCours* rel =
                    FRelationsCours->GetPointeurArticle(r, TModeArticleAbsent::Nul))
                CreerRelationReservationHistoriqueCoursRessource(historique, rel->NumeroRessource,
                                                                 rel->DomaineRelation, cree);
        }
    }
    return historique;
}

// Forgets which rooms were given for this request. The rooms themselves stay in the course, since
// only the links are deleted.
void TServiceDemandeReservation::SupprimerRelationsCoursDeDemande(uint32_t ADemande) {
    for (const uint32_t l : FRelationsCoursDemande->GetRelationsDeDemande(ADemande))
        FRelationsCoursDemande->SupprimerArticle(l);
}

// Moves a waiting request to its final state: checks first, then in one transaction the history,
// the optional deletion of the course, and the closing of the request. AUnCoursEnProbleme reports
// a course that could not be deleted although the request was cancelled.
void TServiceDemandeReservation::ModifierEtatDemande(uint32_t ADemande, TypeEtatDemandeReservation AEtat,
                                                     uint32_t AProfesseur, bool ASupprimerCours, bool AForce,
                                                     bool& AUnCoursEnProbleme) {
    AUnCoursEnProbleme = false;
    if (AEtat == EtatResa::tdrDemandeAttente) LeverRefus<TResultatBaseContexteIncorrect>();
    const TypeDemandeReservation avant = *FDemandes->GetPointeurArticleExistant(ADemande);
    // States go one way: once answered or cancelled, a request cannot be changed again, not even
    // with AForce.
    if (avant.EtatDemande == AEtat || avant.EtatDemande != EtatResa::tdrDemandeAttente)
        LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
    TypeResultatChangementEtatDemandes problemes;
    // Runs in forced mode as well, with AForce passed on; a single reported problem is enough to
    // refuse the change.
    FRequetes->ControlerChangementEtat(TCardinalDynArray{ADemande}, AEtat, AForce, problemes);
    if (!problemes.isEmpty()) LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
    // Forcing lifts this check alone. Cancelling is queried with 0 and the answers with 1, the
    // value ExigerDemandeTraitable uses too.
    if (!AForce) {
        const bool annulation = AEtat == EtatResa::tdrDemandeAnnulee;
        if (!FRequetes->ExisteDemandeTraitable(annulation ? 0 : 1, TCardinalDynArray{ADemande}, AProfesseur,
                                               CopieConnectee()))
            LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
    }
    DansTransaction([&] {
        // First in the transaction, because the steps below may delete the course and do delete
        // the room links it reads.
        const uint32_t historique = CreerHistoriqueCoursDeDemande(ADemande, AEtat);
        const uint32_t cours = avant.NumeroCours;
        if (AEtat == EtatResa::tdrDemandeAnnulee && ASupprimerCours && FCours->ArticleExiste(cours)) {
            TCardinalDynArray ressources;
            FRequetesCours->GetRessourcesDuCours(cours, ressources);
            // The course goes only if it holds no resource and no other request depends on it.
            // Where two requests were made for two rooms of one course, cancelling the first
            // leaves the course for the second, and cancelling the second can then remove it.
            if (ressources.isEmpty() && FDemandes->GetDemandesDuCours(cours).size() == 1) {
                try {
                    const auto service = ServiceCours();
                    constexpr auto cAnnuler = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
                    const TypeCours& c = *FCours->GetPointeurArticleExistant(cours);
                    // Unlocking comes before deletion. It sits inside the try, so a failure here
                    // is reported in the same way as a failed deletion.
                    if (EtatCoursVerrouille(c.Etat)) service->DeverrouillerTableau({cours}, cAnnuler);
                    service->SupprimerTableau({cours}, cDomainePlein, true, false, false, 0, cAnnuler);
                } catch (const std::bad_alloc&) {
                    throw;
                } catch (const std::exception&) {
                    // The request is cancelled all the same; the caller counts the course.
                    AUnCoursEnProbleme = true;
                }
            }
        }
        if (AEtat == EtatResa::tdrDemandeValidee && !FCours->ArticleExiste(cours))
            LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
        // The history has already taken the given rooms from these links, which have no further
        // use.
        SupprimerRelationsCoursDeDemande(ADemande);
        // Read again and not taken from avant, so that the write below does not put back values
        // changed by the steps above.
        TypeDemandeReservation d = *FDemandes->GetPointeurArticleExistant(ADemande);
        // The request lets go of its course whatever the outcome; from here on the history record
        // alone tells what the course was. This also frees the course from the count of requests
        // tested above.
        d.NumeroCours = 0;
        d.HistoriqueCours = historique;
        d.EtatDemande = AEtat;
        d.DateReponse = MaintenantParametres();
        // A validation always records the connected user, a refusal only when no teacher is given,
        // and a cancellation never. A refusal with teacher 31 therefore leaves TraiteePar as it
        // was.
        if (AEtat == EtatResa::tdrDemandeValidee ||
            (AEtat == EtatResa::tdrDemandeRefusee && AProfesseur == 0))
            d.TraiteePar = CopieConnectee();
        FDemandes->ModifierArticle(ADemande, d);
    });
}

Ref<IResultat> TServiceDemandeReservation::ModifierEtatDemandeTableau(
    const TTableauNumeros<TXiDemandeReservation>& ATableauDemandeReservation,
    TypeEtatDemandeReservation AEtatDemande, TNumero<TXiRessource> ANumeroDemandeurProfesseur,
    bool AAvecSupprDuCoursPourAnnulation, int32_t& ANombreCoursProbleme, bool AOnForce,
    TypeOptionOperationTableau AOption) {
    ANombreCoursProbleme = 0;
    // Settled once for the whole list, and the reduced value is the one passed on, never AOnForce
    // itself.
    const bool force = ForceAccordee(AOnForce);
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FDemandes, ATableauDemandeReservation, AOption,
                                    [&](uint32_t n) {
                                        bool probleme = false;
                                        ModifierEtatDemande(n, AEtatDemande, ANumeroDemandeurProfesseur,
                                                            AAvecSupprDuCoursPourAnnulation, force, probleme);
                                        // These requests were cancelled; the count tells the
                                        // caller how many courses stayed behind.
                                        if (probleme) ++ANombreCoursProbleme;
                                    });
}

// ---------------------------------------------------------------------------
// Rooms given in answer

TypeDomaine TServiceDemandeReservation::DomaineLibrePourSalles(TypeDomaine ADomaine, uint32_t ADemande) {
    // Weeks in which the request still needs a room. Asking for 1 to 10, with 1 and 2 locked, a
    // course in 1 to 8, a request for 3 to 10 and a room already given for 3 and 4, leaves 5 to 8.
    const TypeDemandeReservation& d = *FDemandes->GetPointeurArticleExistant(ADemande);
    const TypeCours* c = FCours->GetPointeurArticle(d.NumeroCours, TModeArticleAbsent::Nul);
    // Without a course no week is available; the caller turns the empty domain into a refusal.
    if (!c) return {};
    TypeDomaine couvert;
    for (const uint32_t l : FRelationsCoursDemande->GetRelationsDeDemande(ADemande)) {
        const uint32_t r = FRelationsCoursDemande->GetPointeurArticleExistant(l)->NumeroRelationCours;
        const TypeRelationCours* rel = FRelationsCours->GetPointeurArticle(r, TModeArticleAbsent::Nul);
        if (!rel) continue;
        // A relation covers only the weeks in which its own course takes place. That course may be
        // a child of the request's course, so it is looked up from the relation.
        if (const TypeCours* rc = FCours->GetPointeurArticle(rel->NumeroCours, TModeArticleAbsent::Nul))
            couvert = couvert + rel->DomaineRelation * rc->DomaineCours;
    }
    return (ADomaine - FParametresTemps->DomaineVerrouillage()) * c->DomaineCours * d.DomaineDemande -
           couvert;
}

// Searches from the relation's side, where a link to another request does not count.
bool TServiceDemandeReservation::RelationCoursDejaLieeADemande(uint32_t ADemande, uint32_t ARelationCours) {
    for (const uint32_t l : FRelationsCoursDemande->GetRelationsDeRelationCours(ARelationCours))
        if (FRelationsCoursDemande->GetPointeurArticleExistant(l)->NumeroDemandeReservation == ADemande)
            return true;
    return false;
}

// Puts the given rooms into the request's course, or into the children of a parent course, for the
// weeks still uncovered, and links the resulting relation to the request. Returns the last link
// made, or 0 if none was.
uint32_t TServiceDemandeReservation::AjouterSallesDansCoursAssocie(uint32_t ADemande,
                                                                   const TCardinalDynArray& ASalles,
                                                                   TypeDomaine ADomaine,
                                                                   bool AAffectationPartielle) {
    // Must precede the call to first() below, which is not valid on an empty array.
    if (ASalles.isEmpty()) LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
    const TypeDemandeReservation d = *FDemandes->GetPointeurArticleExistant(ADemande);
    if (d.EtatDemande != EtatResa::tdrDemandeAttente || !FCours->ArticleExiste(d.NumeroCours) ||
        !FRequetes->ExisteDemandeTraitable(1, TCardinalDynArray{ADemande}, 0, CopieConnectee()))
        LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
    std::vector<uint32_t> aTraiter;
    if (FCours->GetPointeurArticleExistant(d.NumeroCours)->ParenteCours == TypeParenteCours::CoursPere) {
        TCardinalDynArray fils;
        FRequetesCours->GetCoursFils(d.NumeroCours, fils);
        aTraiter.assign(fils.begin(), fils.end());
    } else {
        aTraiter.push_back(d.NumeroCours);
    }
    // Worked out once for all the children, so the room given to one child does not reduce the
    // weeks offered to the next.
    const TypeDomaine libre = DomaineLibrePourSalles(ADomaine, ADemande);
    if (libre.EstVide()) LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
    const uint32_t premiere = ASalles.first();
    // Lists the relations of the first room with their weeks. Keeping the weeks matters: a room
    // already in the course and merely extended keeps its relation, and only the domain shows the
    // change.
    const auto relationsSalle = [&](uint32_t ACours) {
        std::vector<std::pair<uint32_t, TypeDomaine>> v;
        std::vector<uint32_t> relations;
        FRelationsCours->ListerRelationsDuCours(ACours, relations);
        for (const uint32_t r : relations) {
            const TypeRelationCours& rel = *FRelationsCours->GetPointeurArticleExistant(r);
            if (rel.NumeroRessource == premiere) v.emplace_back(r, rel.DomaineRelation);
        }
        return v;
    };
    uint32_t lien = 0;
    for (const uint32_t c : aTraiter) {
        const TypeCours* cours = FCours->GetPointeurArticle(c, TModeArticleAbsent::Nul);
        // Children with no session in the free weeks are left alone and do not count as failures.
        if (!cours || cours->DomaineCours.EstDisjoint(libre)) continue;
        DansTransaction([&] {
            const auto avant = relationsSalle(c);
            TTableauNumeros<TXiCours> resultants;
            ServiceCours()->RemplacerRessourcesPourTableau(
                {c}, resultants, 0, ASalles, libre, AAffectationPartielle,
                TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces);
            // The service was asked to continue on error, so its return alone does not prove that
            // a room was added. An unchanged list for the first room is taken as failure.
            if (resultants.isEmpty() || relationsSalle(c) == avant)
                LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
            // Relations are read from the first course the service reports, which need not be the
            // one it was given.
            for (const auto& [r, domaine] : relationsSalle(resultants.first())) {
                (void)domaine;
                // A relation linked by an earlier answer is passed over, so that the same one is
                // not linked twice to this request.
                if (RelationCoursDejaLieeADemande(ADemande, r)) continue;
                TypeRelationDemandeReservationRelationCours l;
                FRelationsCoursDemande->InitialiserArticle(&l);
                l.NumeroDemandeReservation = ADemande;
                l.NumeroRelationCours = r;
                lien = FRelationsCoursDemande->AjouterArticle(l);
                // One new link per treated course.
                break;
            }
        });
    }
    return lien;
}

// Single-room form; the link number is dropped, and a failure reaches the caller as an exception.
Ref<IResultat> TServiceDemandeReservation::AjouterSalleDansCoursAssocie(
    TNumero<TXiDemandeReservation> ANumeroDemandeReservation, TNumero<TXiRessource> ANumeroSalle,
    TypeDomaine ADomaine, bool AAffectationPartielle) {
    AjouterSallesDansCoursAssocie(ANumeroDemandeReservation, {ANumeroSalle}, ADomaine, AAffectationPartielle);
    return nullptr;
}

// Gives each request the rooms recorded for it at creation, over its whole domain. The loop is
// written out because a request without initial rooms must count neither way.
Ref<IResultat> TServiceDemandeReservation::CopierSallesDansCoursAssociePourTableau(
    const TTableauNumeros<TXiDemandeReservation>& ATableauDemandeReservation,
    TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    collecteur->SetTable(FDemandes);
    for (const uint32_t n : ATableauDemandeReservation) {
        try {
            TypeEnsembleCardinal salles;
            FRequetes->GetSallesInitialesDeDemande(n, salles);
            if (salles.Count() == 0) continue;  // neither a success nor a failure
            // All the rooms of one request go in together, so the request succeeds or fails as a
            // whole in the result.
            AjouterSallesDansCoursAssocie(n, salles.GetItems(),
                                          FDemandes->GetPointeurArticleExistant(n)->DomaineDemande, false);
            collecteur->AjouterSucces();
        } catch (const Exception& e) {
            // A refusal raised by the collector itself must stop the loop; recorded as one more
            // failed request, it would be swallowed.
            if (EstRefusDuCollecteur(e, collecteur.get())) throw;
            collecteur->AjouterExceptionArticle(e, n, AOption);
        }
    }
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

// ---------------------------------------------------------------------------
// Deletion and transfer motives

void TServiceDemandeReservation::SupprimerDemande(uint32_t ADemande, bool AForce) {
    // Without force, only an administrator may delete, and only a request that is no longer
    // waiting. No connected user counts as not being an administrator.
    if (!AForce) {
        IGestionUtilisateurConnecte* connecte = BaseOV()->UtilisateurConnecte();
        if (!connecte || !connecte->ConnecteEstAdministrateur())
            LeverRefus<TResultatBaseDroitsInsuffisants>();
        if (FDemandes->GetPointeurArticleExistant(ADemande)->EtatDemande == EtatResa::tdrDemandeAttente)
            LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
    }
    DansTransaction([&] {
        // Copied because the history number is still needed after the request's row is gone.
        const TypeDemandeReservation d = *FDemandes->GetPointeurArticleExistant(ADemande);
        // What refers to the request goes first, then the request, and last the history it refers
        // to, so no row points to a missing one along the way. The course itself is not touched.
        for (const uint32_t l : FSousFamillesDemande->GetSousFamillesDeDemande(ADemande))
            FSousFamillesDemande->SupprimerArticle(l);
        const TypeEnsembleGenreAdministre tous{TypeGenreAdministre::Grp, TypeGenreAdministre::User};
        for (const uint32_t l : FDestinataires->GetRelationsDeDemande(ADemande, tous))
            FDestinataires->SupprimerArticle(l);
        for (const uint32_t l : FSallesInitiales->GetSallesInitialesDeDemande(ADemande))
            FSallesInitiales->SupprimerArticle(l);
        if (d.HistoriqueCours != 0) {
            FHistoriques->VerifierArticle(d.HistoriqueCours, false);
            // The history's resources go before the history for the same reason.
            for (const uint32_t l : FRessourcesHistorique->GetRessourcesDeHistorique(d.HistoriqueCours))
                FRessourcesHistorique->SupprimerArticle(l);
        }
        SupprimerRelationsCoursDeDemande(ADemande);
        FDemandes->SupprimerArticle(ADemande);
        if (d.HistoriqueCours != 0) FHistoriques->SupprimerArticle(d.HistoriqueCours);
    });
}

Ref<IResultat> TServiceDemandeReservation::SupprimerTableau(
    const TTableauNumeros<TXiDemandeReservation>& ATableauDemandeReservation, bool AOnforce,
    TypeOptionOperationTableau AOption) {
    // Forcing allows the deletion of waiting requests by someone who is no administrator, so it is
    // narrowed to what the caller's authorisation permits before the list is run.
    const bool force = ForceAccordee(AOnforce);
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FDemandes, ATableauDemandeReservation, AOption,
                                    [&](uint32_t n) { SupprimerDemande(n, force); });
}

void TServiceDemandeReservation::ModifierMotifTransfert(uint32_t ADemande, const QString& AMotif) {
    TypeDemandeReservation d = *FDemandes->GetPointeurArticleExistant(ADemande);
    QString motif = AMotif;
    // Each occurrence of the marker in the new text is replaced by the previous motive, which lets
    // a caller add to it. If X is the marker and the old motive is "closed", "X, moved" becomes
    // "closed, moved". A text without the marker replaces the old motive entirely.
    motif.replace(QString::fromUtf16(cChaineARemplacer), d.MotifTransfert);
    d.MotifTransfert = motif;
    FDemandes->ModifierArticle(ADemande, d);
}

// Safe form: the motive changes only for a caller who may answer the waiting request, as
// with the recipients it goes with.
Ref<IResultat> TServiceDemandeReservation::ModifierMotifTransfertTableau(
    const TTableauNumeros<TXiDemandeReservation>& ATableauDemandeReservation, const QString& AMotifTransfert,
    TypeOptionOperationTableau AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FDemandes, ATableauDemandeReservation, AOption,
                                    [&](uint32_t n) {
                                        // Checked for each request, because a list can mix
                                        // requests the caller may answer with others. A single row
                                        // is written afterwards, so no transaction is opened here.
                                        ExigerDemandeTraitable(n);
                                        ModifierMotifTransfert(n, AMotifTransfert);
                                    });
}

}  // namespace orv
