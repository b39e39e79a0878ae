// Messages by step, with their codes:
//   rights         1 "Creation de cours non autorisée", "Modification de cours non autorisée",
//                    "Suppression de cours non autorisée"
//   creation       0 "Le cours n'a pas de matiere"; 2 "Le cours n'a pas pu etre crée", "Le cours
//                    n'a pas pu etre crée, des ressource sont manquantes", "Creation cours:
//                    erreur ModifierProtection"
//   deletion       3 "cours non supprimé"
//   change         4 the messages of the user's right on the course, of parent or unplaced
//                    courses, of the length, weeks, lock state and placement steps
//   resources      6 the subject (an error), 5 each resource refused (cancellations)
//   memo           7 "Erreur sur modification memo" (a cancellation)
//   booking        0 and 1, cancellations
#include "services/web/SaisiesHttpCours.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "model/interfaces/IServiceCours.h"
#include "model/planning/Cours.h"
#include "model/planning/DemandeReservation.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesAdministreUtilisateur.h"
#include "model/queries/RequetesCours.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/constraints/PlacementCours.h"
#include "placement/model/ParenteCours.h"
#include "placement/ops/OperationUtilisateur.h"
#include "placement/ops/Parcours.h"
#include "services/web/SaisiesHttpOutils.h"
#include "services/web/SaisiesHttpReservationDeSalle.h"

namespace orv {

namespace {

// Diagnostics that forbid the place whatever the rights, and those that only a signer
// allowed to place on red may pass.
constexpr uint32_t cDiagnosticsOccupe = 0x3E;
// This mask contains the whole of the one above (its low byte 0x7E covers 0x3E), so PlacerCours
// must test the occupied bits first for them to get their own message.
constexpr uint32_t cDiagnosticsRouges = 0xFCC17E;

// Res chooses how the refusal counts: an error type or a cancellation type. The code is the one
// listed by step at the top.
template <class Res>
[[noreturn]] void LeverCode(uint32_t ACode, const char16_t* AMessage) {
    LeverResultatSaisieHttp<Res>(ACode, QString::fromUtf16(AMessage));
}

// Builds a cancellation without raising it, for steps whose failure is noted in the answer while
// the work on the course continues.
Ref<IResultat> NouveauResultatCode(uint32_t ACode, const char16_t* AMessage) {
    return Ref<IResultat>(
        static_cast<IResultat*>(Creer<TAnnulationSaisieHttp>(ACode, QString::fromUtf16(AMessage))));
}

// A null result adds nothing: ModifierMemo returns null when the memo went through.
void AjouterSousResultat(IResultatOperationSaisieHttp& AResultat, const Ref<IResultat>& ASous) {
    if (ASous) AResultat.AjouterResultatSaisie(ASous.get());
}

// Each element of APere named ANom, in document order.
std::vector<TNoeudXml> EnfantsNommes(TNoeudXml APere, const QString& ANom) {
    // The nodes are gathered before the caller handles the first one, so the walk does not depend
    // on what the handling does.
    std::vector<TNoeudXml> r;
    TNoeudXml n = nullptr;
    for (TXmlUtilitaire::GetFirst(n, APere, ANom); n; TXmlUtilitaire::GetNext(n, APere, ANom)) r.push_back(n);
    return r;
}

// One entry's work: the signer, its rights and the tables, for the length of one call.
class TTraitementSaisieCours {
public:
    // The parameters and the call are kept by reference and must outlive this object; Traiter
    // holds it as a local, which satisfies that. The service is taken in the entry's call, so it
    // judges the signer of that call.
    TTraitementSaisieCours(TBaseXiOV& ABase, TXmlDonnee& AXml, const TParametresHttpSaisie& AParametres,
                           uint32_t ADroits, const TContexteAppel& AAppel)
        : FBase(ABase),
          FXml(AXml),
          P(AParametres),
          FDroits(ADroits),
          FCours(ABase.ObjetRequis<TXiCours>()),
          FAppel(AAppel),
          FService(ServiceSaisieHttp<IServiceCours>(ABase, AAppel)) {}

    Ref<IResultat> TraiterCours(TNoeudXml ANoeud);

private:
    bool EstProfesseur() const {
        return P.GenreUtilisateur == TypeHttpRessourceInternet::RessourceInternetEnseignants;
    }
    bool EstAdministratif() const {
        return P.GenreUtilisateur == TypeHttpRessourceInternet::RessourceInternetAdministratifs;
    }
    // Zero is the number of no course and is answered without asking the table.
    bool CoursExiste(uint32_t ACours) const { return ACours != 0 && FCours->ArticleExiste(ACours); }

    Ref<IResultat> CreerCours(TNoeudXml ANoeud, uint32_t& ACours, TypeDomaine& ADomaine);
    Ref<IResultat> ModifierCours(TNoeudXml ANoeud, uint32_t& ACours);
    void SupprimerCours(TNoeudXml ANoeud, uint32_t& ACours);
    TypeDomaine LireDomainePlacement(TNoeudXml ANoeud);
    bool PeutModifierCours(uint32_t ACours, TypeDomaine ADomaine);
    bool EstProtege(uint32_t ACours);
    Ref<INotifieurDebutFinOperationCours> NoterOperation(TypeOperationUtilisateur AOperation);
    uint32_t MatiereDuNoeud(TNoeudXml ANoeud);
    TCardinalDynArray RessourcesDuNoeud(TNoeudXml ANoeud, uint32_t ADroits, const ListeXmlEtatNoeud& AEtats);
    bool AModificationDeRessources(TNoeudXml ANoeud, uint32_t ADroits);
    Ref<IResultat> AjouterRessources(uint32_t& ACours, const TCardinalDynArray& ARessources, TypeDomaine D);
    Ref<IResultat> ModifierRessources(TNoeudXml ANoeud, uint32_t& ACours, TypeDomaine D);
    Ref<IResultat> RemplacerRessources(uint32_t& ACours, TypeDomaine D, const TCardinalDynArray& AEnleves,
                                       const TCardinalDynArray& AAjoutes);
    void PlacerCours(uint32_t& ACours, TypeDomaine D, TypeDomaine O, TypeDomaine A, TypeEtatCours AEtat,
                     int32_t APlace);
    void DepositionnerCours(uint32_t& ACours, TypeDomaine D);
    Ref<IResultat> ModifierMemo(const QString& AMemo, uint32_t& ACours, TypeDomaine D);
    void ModifierVerrouillage(TNoeudXml ANoeud, uint32_t ACours);
    Ref<IResultat> TraiterDemande(TNoeudXml ANoeud, uint32_t ACours, TypeDomaine D);
    void CreerDemande(TNoeudXml ANoeud, uint32_t ACours, TypeDomaine D);
    void AnnulerDemande(TNoeudXml ANoeud);

    TBaseXiOV& FBase;
    TXmlDonnee& FXml;
    const TParametresHttpSaisie& P;
    // Bits cDroitSaisieCours..., worked out once by DroitsSaisie for the whole entry.
    uint32_t FDroits;
    // Articles are read through this table, while changes go through FService. Pointers obtained
    // from it are taken again after a service call that may have changed the course or its number.
    TXiCours* FCours;
    const TContexteAppel& FAppel;           // the entry's call
    TServiceLocal<IServiceCours> FService;  // in the entry's call, for its length
};

// Handles one course node: the state picks creation, change or deletion after its right is
// checked, then the booking requests under the node are run against the resulting course. The
// number in cours is passed by reference through the steps, since an operation on some of the
// weeks can answer with another course, and it is the final number that the answer names.
Ref<IResultat> TTraitementSaisieCours::TraiterCours(TNoeudXml ANoeud) {
    const Ref<IResultatOperationSaisieHttp> resultat = CreerResultatOperationSaisieHttp();
    GarderSaisieHttp(*resultat, [&] {
        TypeXmlEtatNoeud etat{};
        THttpSaisie::Verifier(TXmlUtilitaireXi::GetEtat(etat, ANoeud, QString()));
        uint32_t cours = 0;
        bool supprime = false;
        // The weeks a creation has already read, for its booking requests.
        std::optional<TypeDomaine> domaineLu;
        switch (etat) {
            case TypeXmlEtatNoeud::XmlEtatNoeud_Creation: {
                // Rights are tested before the node's content is read, so a signer without the
                // right learns nothing about the course from the refusal.
                if (!(FDroits & cDroitSaisieCoursCreer))
                    LeverCode<TErreurSaisieHttp>(1, u"Creation de cours non autorisée");
                TypeDomaine d;
                const Ref<IResultat> r = CreerCours(ANoeud, cours, d);
                // Kept so that the requests below use the very weeks the course was created on,
                // without a second reading.
                domaineLu = d;
                AjouterSousResultat(*resultat, r);
                break;
            }
            case TypeXmlEtatNoeud::XmlEtatNoeud_Modification:
                // Either right lets the entry through: without the first, only the rooms change.
                if (!(FDroits & (cDroitSaisieCoursModifier | cDroitSaisieCoursSalles)))
                    LeverCode<TErreurSaisieHttp>(1, u"Modification de cours non autorisée");
                AjouterSousResultat(*resultat, ModifierCours(ANoeud, cours));
                break;
            case TypeXmlEtatNoeud::XmlEtatNoeud_Suppression:
                if (!(FDroits & cDroitSaisieCoursSupprimer))
                    LeverCode<TErreurSaisieHttp>(1, u"Suppression de cours non autorisée");
                SupprimerCours(ANoeud, cours);
                supprime = true;
                break;
            default:
                // Any other state leaves the course as it is. Its number is still needed, because
                // a node may be sent only to carry booking requests for an existing course.
                THttpSaisie::Verifier(FXml.FCours->GetNumeroNoeud(cours, ANoeud, QString()));
                break;
        }
        const TypeDomaine domaine = domaineLu ? *domaineLu : LireDomainePlacement(ANoeud);
        // The requests come after the course's own step, so that a request sent with a new course
        // can refer to the number just created.
        for (TNoeudXml demande : EnfantsNommes(ANoeud, QStringLiteral("Demande")))
            AjouterSousResultat(*resultat, TraiterDemande(demande, cours, domaine));
        // A deleted course can no longer be named as an article, so its success carries no number.
        if (supprime)
            AjouterSousResultat(*resultat, NouveauResultat<TSuccesSaisieHttp>(0u, QString()));
        else
            AjouterSousResultat(*resultat, NouveauResultat<TSuccesArticleSaisieHttp>(0u, FCours, cours));
    });
    return ResultatFinalSaisieHttp(*resultat);
}

// Reads the weeks the entry acts on, which must be present. They pass through DomaineSaisissable,
// and the emptiness test comes after it: weeks that were sent but of which none remains are
// refused with their own message.
TypeDomaine TTraitementSaisieCours::LireDomainePlacement(TNoeudXml ANoeud) {
    TypeDomaine d;
    THttpSaisie::Verifier(TXmlUtilitaireProduit::GetDomaine(d, ANoeud, QStringLiteral("DomainePlacement")));
    d = DomaineSaisissable(FBase, d);
    THttpSaisie::Verifier(!d.EstVide(), QStringLiteral("Domaine de traitement du cours vide !"));
    return d;
}

// Tells whether the signer may touch the course on these weeks, apart from the rights bits. A
// teacher must be among the course's teachers on ADomaine, the secretariat needs nothing more, and
// other spaces are refused.
bool TTraitementSaisieCours::PeutModifierCours(uint32_t ACours, TypeDomaine ADomaine) {
    switch (P.GenreEspace) {
        case TypeHttpEspace::HttpEspace_Enseignants: {
            TCardinalDynArray profs;
            FBase.ObjetRequis<TRequetesCours>()->GetRessourcesTrieesSurDomaine(
                ACours, ADomaine, TypeListeGenreRessource{TypeGenreRessource::Professeur}, profs);
            // The search is valid because the query returns its resources sorted.
            return std::binary_search(profs.begin(), profs.end(), P.NumeroUtilisateur);
        }
        case TypeHttpEspace::HttpEspace_Secretariat:
            return true;
        default:
            return false;
    }
}

// For a teacher the course's own protection field decides, and a missing course counts as
// protected. For an administrative signer the answer comes from TParenteCours, read in the entry's
// call. Any other kind of signer finds the course protected.
bool TTraitementSaisieCours::EstProtege(uint32_t ACours) {
    if (EstProfesseur())
        return !CoursExiste(ACours) ||
               FCours->GetPointeurArticleExistant(ACours)->Protection == TypeProtectionAcces::AccesProtege;
    if (EstAdministratif()) {
        // The call runs as the signer: the course's protection is read for its user copy.
        TParcoursPlanning parcours(FBase, FAppel);
        return TParenteCours(parcours).CoursEstProtege(ACours);
    }
    return true;
}

// Records which kind of operation is under way and who makes it: a user from the secretariat's
// space, a resource from elsewhere. Callers keep the returned notifier in a local variable so that
// it lives until the end of the block that does the work; dropping the result would end it at
// once.
Ref<INotifieurDebutFinOperationCours> TTraitementSaisieCours::NoterOperation(
    TypeOperationUtilisateur AOperation) {
    return TOperationUtilisateur::SetOperation(AOperation, FCours, P.NumeroUtilisateur,
                                               P.GenreEspace == TypeHttpEspace::HttpEspace_Secretariat
                                                   ? TypeGenreModifiant::dmUtilisateur
                                                   : TypeGenreModifiant::dmRessource);
}

// Gives the subject only when the node names exactly one. None or several give 0, so a creation
// with two subjects is refused like one without a subject.
uint32_t TTraitementSaisieCours::MatiereDuNoeud(TNoeudXml ANoeud) {
    std::vector<uint32_t> matieres;
    FXml.FMatiere->GetListeNumeroNoeud(matieres, ANoeud, QStringLiteral("Matiere"));
    return matieres.size() == 1 ? matieres.front() : 0;
}

// Gathers the numbers of the resources named under the node, limited by ADroits: teachers and the
// student groupings need the right to change courses, rooms need the right on rooms. Names the
// signer has no right to are left out without a refusal, and with neither right the list is empty.
TCardinalDynArray TTraitementSaisieCours::RessourcesDuNoeud(TNoeudXml ANoeud, uint32_t ADroits,
                                                            const ListeXmlEtatNoeud& AEtats) {
    std::vector<uint32_t> r;
    if (ADroits & cDroitSaisieCoursModifier)
        for (const QString& nom :
             {QStringLiteral("Enseignant"), QStringLiteral("Groupe"), QStringLiteral("Promotion"),
              QStringLiteral("TD"), QStringLiteral("Option")})
            FXml.FRessource->GetListeNumeroNoeud(r, ANoeud, nom, AEtats);
    if (ADroits & cDroitSaisieCoursSalles)
        FXml.FRessource->GetListeNumeroNoeud(r, ANoeud, QStringLiteral("Salle"), AEtats);
    return TCardinalDynArray(r.begin(), r.end());
}

// Says whether the node asks for a change of subject or of resources that the rights let through.
// With the right on rooms alone, a subject or a teacher in the node does not count.
bool TTraitementSaisieCours::AModificationDeRessources(TNoeudXml ANoeud, uint32_t ADroits) {
    if ((ADroits & cDroitSaisieCoursModifier) && MatiereDuNoeud(ANoeud) != 0) return true;
    return !RessourcesDuNoeud(ANoeud, ADroits, {}).empty();
}

// Creates the course bare, then adds its resources one at a time, checks that they are all there,
// writes the memo, sets the owner and places the course last. Placement comes last so that it is
// judged with the full set of resources. ACours stays at the caller's 0 until the service has
// created the course.
Ref<IResultat> TTraitementSaisieCours::CreerCours(TNoeudXml ANoeud, uint32_t& ACours, TypeDomaine& ADomaine) {
    const TypeDomaine d = LireDomainePlacement(ANoeud);
    ADomaine = d;
    int32_t place = 0, duree = 0;
    THttpSaisie::Verifier(TXmlUtilitaireProduit::GetInteger(place, ANoeud, QStringLiteral("Place")));
    THttpSaisie::Verifier(TXmlUtilitaireProduit::GetInteger(duree, ANoeud, QStringLiteral("Duree")));
    QString memo;
    TXmlUtilitaireProduit::GetString(memo, ANoeud, QStringLiteral("Memo"));
    // The state is optional: absent or outside 1 to 3, it becomes 3, so 7 is treated as 3. The
    // numbers are those ModifierVerrouillage reads, where 3 is the unlocked state.
    uint32_t etat = 3;
    if (!TXmlUtilitaireProduit::GetCardinal(etat, ANoeud, QStringLiteral("EtatCours")) || etat < 1 ||
        etat > 3)
        etat = 3;
    // The subject is checked before anything is written, since the service needs it to create the
    // course.
    const uint32_t matiere = MatiereDuNoeud(ANoeud);
    if (matiere == 0 || !FXml.FMatiere->Xi()->ArticleExiste(matiere))
        LeverCode<TErreurSaisieHttp>(0, u"Le cours n'a pas de matiere");

    TCardinalDynArray initiales;
    TDynArray<TypeDomaine> domaines;
    // A teacher is put into its own course from the start, for all the weeks. The two lists go in
    // pairs, one domain for each resource.
    if (EstProfesseur()) {
        initiales.push_back(P.NumeroUtilisateur);
        domaines.push_back(d);
    }
    TypeOptionsOrdreCours options;
    // An administrative signer is not a resource of the course, so the list above is empty and the
    // service must be told to accept a course without any.
    if (EstAdministratif()) options.Inclure(TypeOptionOrdreCours::OOC_AutoriserCoursSansRessource);

    const Ref<IResultatOperationSaisieHttp> resultat = CreerResultatOperationSaisieHttp();
    GarderSaisieHttp(*resultat, [&] {
        const auto operation = NoterOperation(TypeOperationUtilisateur::TO_CoursCreation);
        try {
            TNumero<TXiCours> cree;
            FService->Creer(matiere, duree, initiales, domaines, false, d, d, d.NombreSemaines(), false,
                            false, options, cree);
            ACours = cree;
        } catch (const Exception&) {
            // The service's own refusal means nothing on the web page.
            LeverCode<TErreurSaisieHttp>(2, u"Le cours n'a pas pu etre crée");
        }
        // The right to create is enough to name the teachers and groups of the new course, hence
        // the added bit. Rooms still depend on the signer's own right on rooms.
        TCardinalDynArray demandees = RessourcesDuNoeud(ANoeud, FDroits | cDroitSaisieCoursModifier, {});
        // The signing teacher is already in the course from its creation, so it is not asked for a
        // second time.
        if (EstProfesseur())
            demandees.erase(std::remove(demandees.begin(), demandees.end(), P.NumeroUtilisateur),
                            demandees.end());
        AjouterSousResultat(*resultat, AjouterRessources(ACours, demandees, d));

        // AjouterRessources drops a refused resource and goes on, which suits a change but not a
        // creation. The course is therefore read back: one requested resource missing from it
        // raises an error, and the memo, the owner and the placement are not reached.
        TCardinalDynArray presentes;
        FBase.ObjetRequis<TRequetesCours>()->GetRessourcesSurDomaine(
            ACours, d,
            TypeListeGenreRessource{TypeGenreRessource::Professeur, TypeGenreRessource::Groupe,
                                    TypeGenreRessource::Classe, TypeGenreRessource::TD,
                                    TypeGenreRessource::Option, TypeGenreRessource::Salle},
            presentes);
        for (const uint32_t r : demandees)
            if (std::find(presentes.begin(), presentes.end(), r) == presentes.end())
                LeverCode<TErreurSaisieHttp>(2,
                                             u"Le cours n'a pas pu etre crée, des ressource sont manquantes");

        if (!memo.isEmpty()) AjouterSousResultat(*resultat, ModifierMemo(memo, ACours, d));

        // The owner is a user copy. An administrative signer's number is already one, while a
        // teacher's is a resource number, so the owner recorded on that resource is taken instead.
        // When this gives 0 or a copy that does not exist, the supervisor's copy becomes the
        // owner.
        uint32_t proprietaire = P.NumeroUtilisateur;
        if (EstProfesseur())
            proprietaire = FBase.ObjetRequis<TXiRessource>()
                               ->GetPointeurArticleExistant(P.NumeroUtilisateur)
                               ->Proprietaire;
        if (proprietaire == 0 || !FBase.ObjetRequis<TXiCopieUtilisateur>()->ArticleExiste(proprietaire))
            proprietaire = FBase.ObjetRequis<TRequetesAdministreUtilisateur>()->NumeroCopieSuperviseur();
        try {
            FService->ModifierProtection(ACours, TypeProtectionAcces::AccesLibre, proprietaire);
        } catch (const Exception&) {
            // Reported in the web page's words; the entry ends.
            LeverCode<TErreurSaisieHttp>(2, u"Creation cours: erreur ModifierProtection");
        }
        // Target and origin weeks are the same here, so PlacerCours skips its change of weeks and
        // sets just the place and the state.
        PlacerCours(ACours, d, d, d, TypeEtatCours(etat), place);
    });
    return ResultatFinalSaisieHttp(*resultat);
}

// Adds the resources in separate calls, so that a refusal costs that resource alone and the answer
// can name it. ACours follows the course from one call to the next: the second resource is added
// to the course the first call returned.
Ref<IResultat> TTraitementSaisieCours::AjouterRessources(uint32_t& ACours,
                                                         const TCardinalDynArray& ARessources,
                                                         TypeDomaine D) {
    const Ref<IResultatOperationSaisieHttp> resultat = CreerResultatOperationSaisieHttp();
    for (const uint32_t r : ARessources)
        GarderSaisieHttp(*resultat, [&] {
            TTableauNumeros<TXiCours> dest;
            Ref<IResultat> rapport;
            try {
                rapport = FService->RemplacerRessourcesPourTableau(
                    {ACours}, dest, 0, {r}, D, false,
                    TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces);
            } catch (const Exception&) {
                // Refused like a reported failure: the resource alone is dropped.
                rapport = nullptr;
                // Emptied so that the test below sees a failure even if the service had filled the
                // list before raising.
                dest.clear();
            }
            // One course went in, so exactly one must come out. A null report does not count as an
            // error when the list holds its one course.
            if ((rapport && rapport->EstErreur()) || dest.size() != 1)
                LeverResultatSaisieHttp<TAnnulationArticleSaisieHttp>(5u, FXml.FRessource->Xi(), r);
            ACours = dest.front();
        });
    return ResultatFinalSaisieHttp(*resultat);
}

// Deletes the course on the weeks of the node. The checks run from the cheapest to the most
// specific: right, existence, protection, then the signer's link with the course on those weeks.
void TTraitementSaisieCours::SupprimerCours(TNoeudXml ANoeud, uint32_t& ACours) {
    if (!(FDroits & cDroitSaisieCoursSupprimer))
        LeverCode<TErreurSaisieHttp>(1, u"Suppression de cours non autorisée");
    THttpSaisie::Verifier(FXml.FCours->GetNumeroNoeud(ACours, ANoeud, QString()));
    THttpSaisie::Verifier(CoursExiste(ACours), QStringLiteral("Cours inexistant"));
    if (EstProtege(ACours)) LeverCode<TErreurSaisieHttp>(1, u"Suppression de cours non autorisée");
    TypeDomaine d = cDomainePlein;
    TXmlUtilitaireProduit::GetDomaine(d, ANoeud, QStringLiteral("DomainePlacement"));
    d = DomaineSaisissable(FBase, d);
    THttpSaisie::Verifier(!d.EstVide(), QStringLiteral("Domaine de traitement du cours vide !"));
    if (!PeutModifierCours(ACours, d))
        LeverCode<TErreurSaisieHttp>(4, u"L'utilisateur n'est pas autorisé à modifier le cours");
    // Applied before the deletion, so that a document carrying EtatCours 3 has a locked course
    // unlocked by the time the service is asked to delete it.
    ModifierVerrouillage(ANoeud, ACours);
    const auto operation = NoterOperation(TypeOperationUtilisateur::TO_CoursSuppression);
    Ref<IResultat> rapport;
    bool echec = false;
    try {
        rapport = FService->SupprimerTableau({ACours}, d, false, true, false, 0,
                                             TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces);
    } catch (const Exception&) {
        // Reported below in the web page's words.
        echec = true;
    }
    // The service can refuse by raising or by an error report, and both end here in the same
    // message. A null report means success.
    if (echec || (rapport && rapport->EstErreur())) LeverCode<TErreurSaisieHttp>(3, u"cours non supprimé");
}

// Compares the node with the stored course, turns the differences into five flags (resources,
// move, memo, length from the start, other length), removes those the rights do not cover, then
// acts. One difference takes its own direct operation; several take the course off its place,
// apply the changes in turn and place it again.
Ref<IResultat> TTraitementSaisieCours::ModifierCours(TNoeudXml ANoeud, uint32_t& ACours) {
    const Ref<IResultatOperationSaisieHttp> resultat = CreerResultatOperationSaisieHttp();
    GarderSaisieHttp(*resultat, [&] {
        // Three sets of weeks are in play: d where the course must go, o where it is now, and a,
        // which is passed on as the display period. Here d and o must not be empty after
        // DomaineSaisissable, whereas a is used as sent.
        const TypeDomaine d = LireDomainePlacement(ANoeud);
        TypeDomaine a, o;
        THttpSaisie::Verifier(
            TXmlUtilitaireProduit::GetDomaine(a, ANoeud, QStringLiteral("DomaineAffichage")));
        THttpSaisie::Verifier(TXmlUtilitaireProduit::GetDomaine(o, ANoeud, QStringLiteral("DomaineOrigine")));
        o = DomaineSaisissable(FBase, o);
        THttpSaisie::Verifier(!o.EstVide(), QStringLiteral("Domaine origine du cours vide !"));
        THttpSaisie::Verifier(FXml.FCours->GetNumeroNoeud(ACours, ANoeud, QString()));
        THttpSaisie::Verifier(CoursExiste(ACours), QStringLiteral("Cours inexistant"));
        // Copied by value: the comparisons and the final placement need the course as it stood,
        // and the stored article changes once the course has been taken off its place.
        const TypeCours c = *FCours->GetPointeurArticleExistant(ACours);
        // Judged on the origin weeks, where the course stands before the change: a teacher must
        // already be in it there.
        if (!PeutModifierCours(ACours, o))
            LeverCode<TErreurSaisieHttp>(4, u"L'utilisateur n'est pas autorisé à modifier le cours");
        if (c.ParenteCours == TypeParenteCours::CoursPere)
            LeverCode<TErreurSaisieHttp>(4, u"Erreur : modification de cours père");
        // The steps below start from a placed course, so a state other than these three is
        // refused.
        if (c.Etat != Impose && c.Etat != TjsPose && c.Etat != Pose)
            LeverCode<TErreurSaisieHttp>(4, u"Erreur : modification de cours non placé");

        int32_t place = c.Place, duree = c.Duree;
        // Place and length are optional; one that cannot be read keeps the stored value and so
        // counts as no change.
        if (!TXmlUtilitaireProduit::GetInteger(place, ANoeud, QStringLiteral("Place"))) place = c.Place;
        if (!TXmlUtilitaireProduit::GetInteger(duree, ANoeud, QStringLiteral("Duree"))) duree = c.Duree;
        QString memo;
        const bool avecMemo = TXmlUtilitaireProduit::GetString(memo, ANoeud, QStringLiteral("Memo"));

        bool ressources = AModificationDeRessources(ANoeud, FDroits);
        // Other weeks make a move even when the place in the week is the same.
        bool deplacement = place != c.Place || d != o;
        bool changeMemo = avecMemo && memo != FCours->LireTexteMemoCours(ACours);
        bool dureeParLeHaut = false, changeDuree = false;
        if (duree != c.Duree) {
            // The end stays where it was: the course grows or shrinks from its start.
            if (d == o && c.Place + c.Duree == place + duree) {
                dureeParLeHaut = true;
                deplacement = false;
            } else {
                changeDuree = true;
            }
        }
        const bool autresQueRessources = deplacement || changeMemo || dureeParLeHaut || changeDuree;
        // A protected course still takes a change of resources alone from an administrative signer.
        const bool ressourcesSeules = ressources && !autresQueRessources;
        // A teacher cannot change a protected course at all. An administrative signer can if
        // resources are the sole difference: adding a room passes, adding a room and moving the
        // course does not, and neither does a node with no difference.
        if (EstProtege(ACours) && (EstProfesseur() || (EstAdministratif() && !ressourcesSeules)))
            LeverCode<TErreurSaisieHttp>(1, u"Modification de cours non autorisée");
        // Without the right to change courses, the differences other than resources are dropped
        // without a refusal. The resources flag can stay, because it was computed with the same
        // rights and then stands for rooms alone.
        if (!(FDroits & cDroitSaisieCoursModifier)) {
            deplacement = changeMemo = dureeParLeHaut = changeDuree = false;
        } else {
            ModifierVerrouillage(ANoeud, ACours);
        }
        const int nombre =
            int(ressources) + int(deplacement) + int(changeMemo) + int(dureeParLeHaut) + int(changeDuree);
        // Leaves the lambda, not the method: the result is still returned. A change of lock state
        // sent alone has already been applied above.
        if (nombre == 0) return;
        if (nombre > 1) {
            const auto operation = NoterOperation(TypeOperationUtilisateur::TO_CoursModification);
            // The course is off its place during the steps that follow, so that the length and the
            // resources are not held against the old place when a new one is coming.
            DepositionnerCours(ACours, d);
            if (changeDuree || dureeParLeHaut) {
                TTableauNumeros<TXiCours> dest;
                try {
                    // The change from the start is not asked for here, even when it was
                    // recognised, since the start is set by PlacerCours below. With place 12 and
                    // length 2, the length becomes 2 and the course is then placed at 12, which
                    // keeps the end at 14.
                    FService->ModifierDureeTableau({ACours}, duree, false, true, d, dest,
                                                   TypeOptionOperationTableau::OOT_AnnulerSiErreur);
                } catch (const Exception&) {
                    // Reported in the web page's words; the entry ends.
                    LeverCode<TErreurSaisieHttp>(4, u"Erreur deposition + modifier duree cours");
                }
                if (!dest.empty()) ACours = dest.front();
            }
            if (ressources) AjouterSousResultat(*resultat, ModifierRessources(ANoeud, ACours, d));
            if (changeMemo) AjouterSousResultat(*resultat, ModifierMemo(memo, ACours, d));
            // Put back with the state it had when the change began, as taking it off its place has
            // altered the stored one.
            PlacerCours(ACours, d, o, a, c.Etat, place);
        } else if (ressources) {
            // Resources alone are changed with the course left in its place.
            const auto operation = NoterOperation(TypeOperationUtilisateur::TO_CoursModification);
            AjouterSousResultat(*resultat, ModifierRessources(ANoeud, ACours, d));
        } else if (dureeParLeHaut || changeDuree) {
            const auto operation = NoterOperation(TypeOperationUtilisateur::TO_CoursDuree);
            TTableauNumeros<TXiCours> dest;
            try {
                // The flag tells the service which end moves: true when the start moves and the
                // end stays, false when the start stays.
                FService->ModifierDureeTableau({ACours}, duree, dureeParLeHaut, true, d, dest,
                                               TypeOptionOperationTableau::OOT_AnnulerSiErreur);
            } catch (const Exception&) {
                // Reported in the web page's words; the entry ends.
                LeverCode<TErreurSaisieHttp>(4, u"Erreur modifier duree cours");
            }
            if (!dest.empty()) ACours = dest.front();
        } else if (deplacement) {
            const auto operation = NoterOperation(TypeOperationUtilisateur::TO_CoursPlacement);
            PlacerCours(ACours, d, o, a, c.Etat, place);
        } else {
            // The memo is the one difference left. No operation is noted here because ModifierMemo
            // notes its own.
            AjouterSousResultat(*resultat, ModifierMemo(memo, ACours, d));
        }
    });
    return ResultatFinalSaisieHttp(*resultat);
}

// Changes the subject first, then removes and adds resources, passing ACours from one to the
// other. A refused subject raises an error, so the resources are then not touched; a refused
// resource is a cancellation that leaves the others to be handled.
Ref<IResultat> TTraitementSaisieCours::ModifierRessources(TNoeudXml ANoeud, uint32_t& ACours, TypeDomaine D) {
    const Ref<IResultatOperationSaisieHttp> resultat = CreerResultatOperationSaisieHttp();
    GarderSaisieHttp(*resultat, [&] {
        uint32_t matiere = 0;
        if ((FDroits & cDroitSaisieCoursModifier) &&
            FXml.FMatiere->GetNumeroNoeud(matiere, ANoeud, QStringLiteral("Matiere")) && matiere != 0) {
            try {
                // Starts from the current number, so the course keeps it if the service writes no
                // other.
                TNumero<TXiCours> dest = ACours;
                FService->ModifierMatiere(ACours, matiere, D, dest);
                ACours = dest;
            } catch (const Exception&) {
                // The subject is named in the answer; the entry ends.
                LeverResultatSaisieHttp<TErreurArticleSaisieHttp>(6u, FXml.FMatiere->Xi(), matiere);
            }
        }
        // The state on each resource node tells what to do with it: creation adds it, deletion
        // removes it. A resource sent with another state is in neither list and stays as it is.
        const TCardinalDynArray ajoutes =
            RessourcesDuNoeud(ANoeud, FDroits, {TypeXmlEtatNoeud::XmlEtatNoeud_Creation});
        TCardinalDynArray enleves =
            RessourcesDuNoeud(ANoeud, FDroits, {TypeXmlEtatNoeud::XmlEtatNoeud_Suppression});
        // A teacher cannot take itself out of its course from its own space.
        if (P.GenreEspace == TypeHttpEspace::HttpEspace_Enseignants)
            enleves.erase(std::remove(enleves.begin(), enleves.end(), P.NumeroUtilisateur), enleves.end());
        AjouterSousResultat(*resultat, RemplacerRessources(ACours, D, enleves, ajoutes));
    });
    return ResultatFinalSaisieHttp(*resultat);
}

// Removes the resources one by one, so that a refusal can name its resource, then adds the new
// ones in a single call. Removal comes first so that a replaced resource has left before its
// replacement arrives.
Ref<IResultat> TTraitementSaisieCours::RemplacerRessources(uint32_t& ACours, TypeDomaine D,
                                                           const TCardinalDynArray& AEnleves,
                                                           const TCardinalDynArray& AAjoutes) {
    const Ref<IResultatOperationSaisieHttp> resultat = CreerResultatOperationSaisieHttp();
    for (const uint32_t r : AEnleves)
        GarderSaisieHttp(*resultat, [&] {
            try {
                // The last argument is true when resources are to be added after the removals.
                FService->SoustraireRessource(ACours, r, D, D, !AAjoutes.empty());
            } catch (const Exception&) {
                // The resource stays; the answer names it and the next one follows.
                LeverResultatSaisieHttp<TAnnulationArticleSaisieHttp>(5u, FXml.FRessource->Xi(), r);
            }
        });
    // Nothing to add is no failure: the call is only made for resources to add.
    if (AAjoutes.empty()) return ResultatFinalSaisieHttp(*resultat);
    TTableauNumeros<TXiCours> dest;
    Ref<IResultat> rapport;
    bool echec = false;
    try {
        rapport = FService->RemplacerRessourcesPourTableau(
            {ACours}, dest, 0, AAjoutes, D, false,
            TypeOptionOperationTableau::OOT_ContinuerSiErreurRetourSucces);
    } catch (const Exception&) {
        // Recorded as a cancellation below.
        echec = true;
    }
    // The additions go through one call, so the cancellation has code 5 and no resource name. It
    // is recorded, not raised, and ACours keeps its number, so a combined change still goes on to
    // the memo and the placement.
    if (echec || (rapport && rapport->EstErreur()) || dest.size() != 1)
        AjouterSousResultat(*resultat, NouveauResultatCode(5, u""));
    else
        ACours = dest.front();
    return ResultatFinalSaisieHttp(*resultat);
}

// Brings the course to the weeks D and to the place APlace, in up to three steps: change its weeks
// when D differs from O, evaluate the place, then set it. ACours is updated after the steps that
// can return another course. A failure raises error 4 and ends the work on the course.
void TTraitementSaisieCours::PlacerCours(uint32_t& ACours, TypeDomaine D, TypeDomaine O, TypeDomaine A,
                                         TypeEtatCours AEtat, int32_t APlace) {
    if (D != O) {
        // The course may already be off its place, as in a change with several differences, so its
        // state is tested first. The article is read again afterwards because ACours may then be
        // another number.
        if (EtatCoursPlace(FCours->GetPointeurArticleExistant(ACours)->Etat)) DepositionnerCours(ACours, O);
        const TypeCours& c = *FCours->GetPointeurArticleExistant(ACours);
        TypeParamModifExistenceCours p;
        // A mobile course gains just the weeks its potential domain lacks and loses none. Another
        // course swaps its weeks: moving from week 10 to week 12 adds 12 and removes 10.
        if (c.CoursMobile) {
            p.DPAAjouter = D - c.DomainePotentiel;
        } else {
            p.DCAAjouter = D;
            p.DCAEnlever = O;
        }
        p.LeVerrouillageEstActif = false;
        p.PlacementSurJourFerie = true;
        p.PlaceFutur = APlace;
        p.OnForcePlacementCours = true;
        p.DeplacementDomaineAEnleverVersDomaineAJouter = true;
        p.PeriodeAffichage = A;
        // A mobile course whose potential domain already covers D has nothing to change: with
        // weeks 1 to 20 possible, a move to week 12 leaves the four sets empty and the service is
        // not called.
        if (!(p.DPAAjouter.EstVide() && p.DPAEnlever.EstVide() && p.DCAAjouter.EstVide() &&
              p.DCAEnlever.EstVide())) {
            TTableauNumeros<TXiCours> dest;
            bool echec = false;
            try {
                FService->ModifierDomainesTableau({ACours}, p, false, 0, dest,
                                                  TypeOptionOperationTableau::OOT_AnnulerSiErreur);
            } catch (const Exception&) {
                // Reported below in the web page's words.
                echec = true;
            }
            // The single course sent must come back as a single course; otherwise there would be
            // no one number to place.
            if (echec || dest.size() != 1)
                LeverCode<TErreurSaisieHttp>(4, u"Erreur modification domaine cours");
            ACours = dest.front();
        }
    }
    // Read again, since the change of weeks may have replaced both the number and the article.
    const TypeCours& c = *FCours->GetPointeurArticleExistant(ACours);
    // For a course of the Superposable kind these are the weeks that are new to it: D of weeks 10
    // and 11 with O of week 10 gives week 11. The set is empty for the other kinds and whenever D
    // equals O. The evaluation and the placement receive the same set, so both judge by the same
    // rule.
    const TypeDomaine selfGenant =
        c.Fractionnement == TypeGenreFractionnement::Superposable ? D - O : TypeDomaine();
    const auto nombrePlaces = FBase.ObjetRequis<TParametresTemps>()->NombrePlacesSemaine();
    // A place outside the week has no diagnostics: the service refuses it below.
    if (APlace >= 0 && APlace < nombrePlaces) {
        // Only the place asked for is evaluated: the rest of the week is never shown here.
        const uint32_t bits =
            DiagnosticsPlaceCours(FBase, ACours, D, uint32_t(APlace), D, true, true, true, selfGenant, {})
                .Bits();
        // The occupied bits stop every signer. The red ones stop those without
        // cDroitSaisieCoursDiagnoRouge, so that right opens the red places but never an occupied
        // one.
        if (bits & cDiagnosticsOccupe) LeverCode<TErreurSaisieHttp>(4, u"Le cours est occupé");
        if (!(FDroits & cDroitSaisieCoursDiagnoRouge) && (bits & cDiagnosticsRouges))
            LeverCode<TErreurSaisieHttp>(4, u"Le cours est occupé (diagno rouge)");
    }
    try {
        // The variable dest starts from the present number, and ACours takes it only if the
        // service did not raise.
        TNumero<TXiCours> dest = ACours, hors;
        FService->ModifierPlaceSurDomaine(ACours, dest, hors, APlace, AEtat, D, true, true, true, true, D,
                                          selfGenant, false);
        ACours = dest;
    } catch (const Exception&) {
        // Reported in the web page's words; the entry ends.
        LeverCode<TErreurSaisieHttp>(4, u"Erreur Placer cours");
    }
}

// Takes the course off its place on the weeks D. The service may answer with another number for
// the part concerned, which ACours then takes; an empty answer leaves the number unchanged.
void TTraitementSaisieCours::DepositionnerCours(uint32_t& ACours, TypeDomaine D) {
    TTableauNumeros<TXiCours> dest;
    try {
        FService->DepositionnerTableau({ACours}, false, D, 0, dest,
                                       TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    } catch (const Exception&) {
        // Reported in the web page's words; the entry ends.
        LeverCode<TErreurSaisieHttp>(4, u"Erreur deposition cours");
    }
    if (!dest.empty()) ACours = dest.front();
}

// Writes the memo on the weeks D. Returns null on success and a cancellation on failure instead of
// raising, so the callers can add the result and go on to the placement.
Ref<IResultat> TTraitementSaisieCours::ModifierMemo(const QString& AMemo, uint32_t& ACours, TypeDomaine D) {
    const auto operation = NoterOperation(TypeOperationUtilisateur::TO_CoursMemo);
    TTableauNumeros<TXiCours> dest;
    try {
        FService->ModifierMemoTableau({ACours}, AMemo, D, dest,
                                      TypeOptionOperationTableau::OOT_AnnulerSiErreur);
    } catch (const Exception&) {
        // A memo refused drops the memo alone: the answer says so and the course goes on.
        return NouveauResultatCode(7, u"Erreur sur modification memo");
    }
    if (!dest.empty()) ACours = dest.front();
    return nullptr;
}

// Applies the lock state of the node: 1 locks, 2 locks in yellow, 3 unlocks. A course that does
// not exist, a value missing or outside 1 to 3, and the state the course already has all do
// nothing, so the callers need not test beforehand.
void TTraitementSaisieCours::ModifierVerrouillage(TNoeudXml ANoeud, uint32_t ACours) {
    uint32_t v = 0;
    // The order of the tests counts: the article is reached last, once the course is known to
    // exist and the value to be in range.
    if (!CoursExiste(ACours) || !TXmlUtilitaireProduit::GetCardinal(v, ANoeud, QStringLiteral("EtatCours")) ||
        v < 1 || v > 3 || TypeEtatCours(v) == FCours->GetPointeurArticleExistant(ACours)->Etat)
        return;
    try {
        constexpr auto option = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
        if (v == 1) {
            const auto operation = NoterOperation(TypeOperationUtilisateur::TO_CoursVerrouillage);
            FService->VerrouillerTableau({ACours}, option);
        } else if (v == 2) {
            const auto operation = NoterOperation(TypeOperationUtilisateur::TO_CoursVerrouillage);
            FService->VerrouillerJauneTableau({ACours}, option);
        } else {
            const auto operation = NoterOperation(TypeOperationUtilisateur::TO_CoursDeverrouillage);
            FService->DeverrouillerTableau({ACours}, option);
        }
    } catch (const Exception&) {
        // Reported in the web page's words; the entry ends.
        LeverCode<TErreurSaisieHttp>(4, u"Erreur modification verrouillage cours");
    }
}

// Creates or cancels one booking request of the course. The refusals raised here are
// cancellations, held in this request's own result, so they are not errors on the course itself.
Ref<IResultat> TTraitementSaisieCours::TraiterDemande(TNoeudXml ANoeud, uint32_t ACours, TypeDomaine D) {
    const Ref<IResultatOperationSaisieHttp> resultat = CreerResultatOperationSaisieHttp();
    GarderSaisieHttp(*resultat, [&] {
        // Also covers a creation that did not succeed, which leaves the number at 0, and a course
        // that has gone.
        if (!CoursExiste(ACours)) LeverCode<TAnnulationSaisieHttp>(0, u"Numero Cours incorrect");
        QString texteEtat;
        // The attribute is read as text first, because the value GetEtat fills in could not tell a
        // missing state from a real one.
        TXmlUtilitaire::GetAttribut(texteEtat, ANoeud, QString(), QStringLiteral("E"));
        if (texteEtat.isEmpty()) LeverCode<TAnnulationSaisieHttp>(0, u"Erreur Etat demande de reservation");
        TypeXmlEtatNoeud etat{};
        TXmlUtilitaireXi::GetEtat(etat, ANoeud, QString());
        if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Creation) {
            if (!(FDroits & cDroitSaisieCoursReserver))
                LeverCode<TAnnulationSaisieHttp>(1, u"Reservation de salle non autorisé");
            CreerDemande(ANoeud, ACours, D);
        } else if (etat == TypeXmlEtatNoeud::XmlEtatNoeud_Suppression) {
            // No rights bit is asked for here: a cancellation depends on the request belonging to
            // the signer, which AnnulerDemande checks.
            AnnulerDemande(ANoeud);
        }
    });
    return ResultatFinalSaisieHttp(*resultat);
}

// Reads the request's criteria and creates it in the signer's name. The readings are not checked,
// so the criteria are optional: a number left out stays 0, a list stays empty.
void TTraitementSaisieCours::CreerDemande(TNoeudXml ANoeud, uint32_t ACours, TypeDomaine D) {
    uint32_t calendrier = 0, periode = 0, site = 0, capacite = 0;
    FXml.FCalendrier->GetNumeroNoeud(calendrier, ANoeud, QStringLiteral("Periode"));
    // The Periode node is read twice, for its calendar number and for its kind. A kind above P5 is
    // brought back to 0 before the conversion, so that the enumeration never receives a value
    // beyond its range.
    TXmlUtilitaireXi::GetGenre(periode, ANoeud, QStringLiteral("Periode"));
    if (periode > uint32_t(TypeGenreCalendrier::P5)) periode = 0;
    QString commentaire;
    TXmlUtilitaireProduit::GetString(commentaire, ANoeud, QStringLiteral("Commentaire"));
    FXml.FSite->GetNumeroNoeud(site, ANoeud, QStringLiteral("Site"));
    TXmlUtilitaireProduit::GetCardinal(capacite, ANoeud, QStringLiteral("Capacite"));
    std::vector<uint32_t> sousFamilles, salles;
    FXml.FSousFamille->GetListeNumeroNoeud(sousFamilles, ANoeud, QStringLiteral("SousFamille"));
    FXml.FRessource->GetListeNumeroNoeud(salles, ANoeud, QStringLiteral("Salle"));
    uint32_t cree = 0;
    // The number alone would be ambiguous, as teachers and users are numbered in separate tables;
    // the kind says which one it refers to.
    const auto genre = EstProfesseur() ? TypeDemandeurDemandeReservation::ddrProfesseur
                                       : TypeDemandeurDemandeReservation::ddrUtilisateur;
    if (!CreerDemandeAvecCours(FAppel, &FBase, genre, P.NumeroUtilisateur, ACours, D, site, calendrier,
                               TypeGenreCalendrier(periode), capacite, TypeEtatLorsDemande::eld_Libre, salles,
                               sousFamilles, commentaire, cree))
        LeverCode<TAnnulationSaisieHttp>(0, u"Erreur Creation demande de reservation");
}

// Cancels a request on behalf of its owner. The request is looked up first, ownership is checked
// next with a message for each kind of signer, and what remains, a missing request or another kind
// of signer, gets the general refusal.
void TTraitementSaisieCours::AnnulerDemande(TNoeudXml ANoeud) {
    uint32_t demande = 0;
    TXiDemandeReservation* demandes = FBase.ObjetRequis<TXiDemandeReservation>();
    const bool lue = FXml.FDemandeReservation->GetNumeroNoeud(demande, ANoeud, QString()) && demande != 0 &&
                     demandes->ArticleExiste(demande);
    // Null when the number is unreadable, zero or unknown; the tests below rely on it.
    const TypeDemandeReservation* d = lue ? demandes->GetPointeurArticleExistant(demande) : nullptr;
    // Kind and number must both match: teacher 12 does not own the request made by user 12.
    const auto proprietaire = [&](TypeDemandeurDemandeReservation AGenre) {
        return d && d->GenreDemandeur == AGenre && d->NumeroDemandeur == P.NumeroUtilisateur;
    };
    if (EstProfesseur() && d && !proprietaire(TypeDemandeurDemandeReservation::ddrProfesseur))
        LeverCode<TAnnulationSaisieHttp>(
            0, u"Erreur suppression demande de reservation, le prof n'est pas proprietaire de la demande");
    if (EstAdministratif() && d && !proprietaire(TypeDemandeurDemandeReservation::ddrUtilisateur))
        LeverCode<TAnnulationSaisieHttp>(
            0,
            u"Erreur suppression demande de reservation, l'utilisateur n'est pas proprietaire de la demande");
    if (!d || (!EstProfesseur() && !EstAdministratif()))
        LeverCode<TAnnulationSaisieHttp>(0, u"Erreur suppression demande de reservation");
    bool probleme = false;
    // The request is not removed but moved to the cancelled state. A teacher is passed by its
    // number, an administrative signer as 0.
    if (!ModifierEtatUneDemande(FAppel, &FBase, demande, TypeEtatDemandeReservation::tdrDemandeAnnulee,
                                EstProfesseur() ? P.NumeroUtilisateur : 0, probleme))
        LeverCode<TAnnulationSaisieHttp>(0, u"Erreur suppression demande de reservation");
}

}  // namespace

// Turns the settings of the web space into the rights bits that the whole entry is judged by.
// Teachers get theirs from what is published for their space, the secretariat from the signer's
// user group. Missing tables, an unknown user or group and any other space give 0, which refuses
// creation, change, deletion and new booking requests.
uint32_t THttpSaisieCours::DroitsSaisie(const TParametresHttpSaisie& AParametres) const {
    switch (AParametres.GenreEspace) {
        case TypeHttpEspace::HttpEspace_Enseignants: {
            TXiPublicationSurInternet* pub = FBaseXi->Objet<TXiPublicationSurInternet>();
            if (!pub) return 0;
            constexpr auto espace = TypeHttpEspace::HttpEspace_Enseignants;
            // The bit for rooms is never set for teachers, so Salle nodes of a course sent from
            // their space are ignored.
            uint32_t d = 0;
            if (pub->GetAutoriserCreationCours(espace)) d |= cDroitSaisieCoursCreer;
            if (pub->GetAutoriserModificationCours(espace)) d |= cDroitSaisieCoursModifier;
            if (pub->GetAutoriserSuppressionCours(espace)) d |= cDroitSaisieCoursSupprimer;
            if (pub->GetAutoriserReservationSalle(espace)) d |= cDroitSaisieCoursReserver;
            if (pub->GetAutoriserSaisieInvalide(espace)) d |= cDroitSaisieCoursDiagnoRouge;
            return d;
        }
        case TypeHttpEspace::HttpEspace_Secretariat: {
            TXiCopieUtilisateur* copies = FBaseXi->Objet<TXiCopieUtilisateur>();
            TXiCopieGroupeUtilisateur* groupes = FBaseXi->Objet<TXiCopieGroupeUtilisateur>();
            const uint32_t u = AParametres.NumeroUtilisateur;
            // The path goes from the user copy to its group copy, and a broken link anywhere gives
            // no right.
            if (!copies || !groupes || u == 0 || !copies->ArticleExiste(u)) return 0;
            const uint32_t g = copies->GetPointeurArticleExistant(u)->NoCopieGroupe;
            if (g == 0 || !groupes->ArticleExiste(g)) return 0;
            // The rights belong to the original group, so they are looked up by its number and not
            // by the copy's.
            const TypeDroitGroupeUtilisateurs droits =
                DroitsGroupe(groupes->GetPointeurArticleExistant(g)->NoOriginal);
            // Rooms and red places are open to a known secretariat user whatever the group allows;
            // the group decides on the rest.
            uint32_t d = cDroitSaisieCoursSalles | cDroitSaisieCoursDiagnoRouge;
            if (droits.CreerDesCours) d |= cDroitSaisieCoursCreer;
            if (droits.ModifierDesCours) d |= cDroitSaisieCoursModifier;
            if (droits.SupprimerDesCours) d |= cDroitSaisieCoursSupprimer;
            if (droits.CreationDemande) d |= cDroitSaisieCoursReserver;
            return d;
        }
        default:
            return 0;
    }
}

// Runs the Cours nodes of the document in order with one shared TTraitementSaisieCours, so the
// rights and the service are obtained once. A refusal kept inside a course's own result lets the
// next course follow.
Ref<IResultat> THttpSaisieCours::Traiter(TParametresHttpSaisie& AParametres) {
    TTraitementSaisieCours traitement(*FBaseXi, *FXmlDonnee, AParametres, DroitsSaisie(AParametres), Appel());
    const Ref<IResultatOperationSaisieHttp> resultat = CreerResultatOperationSaisieHttp();
    for (TNoeudXml cours : EnfantsNommes(AParametres.NoeudParametres, QStringLiteral("Cours"))) {
        // Stays true unless the lambda reaches its last line, which is how the loop learns that
        // GarderSaisieHttp took up something raised.
        bool leve = true;
        GarderSaisieHttp(*resultat, [&] {
            AjouterSousResultat(*resultat, traitement.TraiterCours(cours));
            leve = false;
        });
        // Whatever escaped a course ends the entry.
        if (leve) break;
    }
    return ResultatFinalSaisieHttp(*resultat);
}

}  // namespace orv
