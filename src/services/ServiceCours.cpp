/*
 * Publishes the course operations as an invocable service and supplies the frame they run in.
 * DeclarerProxies builds the proxy for IServiceCours and, from a constant list, gives each
 * parameter listed there a serialiser bound to its table. Placement, locking, compaction,
 * splitting and swapping are passed on to helper objects built on the service for the length of
 * one call. The frame methods open a user operation, refuse a caller who lacks a right, write the
 * journal and run a function over a list of courses while collecting the failures. The remaining
 * operations go straight to ServiceCoursNonOffert.
 */
#include "services/ServiceCours.h"

#include <vector>

#include "model/planning/Cours.h"
#include "model/planning/Cursus.h"
#include "model/planning/Matiere.h"
#include "model/planning/ModeleCours.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/planning/SatellitesCours.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/model/JournalOperationsCours.h"
#include "placement/model/Parcours.h"
#include "placement/model/ParenteCours.h"
#include "placement/ops/OperationUtilisateur.h"
#include "services/ResultatBaseOV.h"
#include "services/SerialisateursArticle.h"
#include "services/ServiceCoursCompactage.h"
#include "services/ServiceCoursFractionnement.h"
#include "services/ServiceCoursPlacement.h"

namespace orv {

namespace {

// The table a serialised parameter designates.
enum class TableSerialisee : uint8_t {
    Cours,
    // Used directly for ModifierProtection; the same table is also one of the two that
    // CreerProtection chooses between by kind.
    CopieUtilisateur,
    Cursus,
    Genre,  // the table of the administered kind (CreerProtection)
    Matiere,
    ModeleCours,
    // Shared by the operations that take a cancellation reason: DepositionnerTableau,
    // SupprimerTableau and ModifierDomainesTableau.
    MotifAnnulation,
    // Serves both ModifierPonderationTableau and ModifierPonderationT2Tableau.
    Ponderation,
    ProtectionCours,
    // Concerns ModifierRegroupementTableau alone. The parent courses handled by the two Regrouper
    // methods are ordinary courses and use Cours.
    RegroupementCours,
    RelationCours,
    // Room groups are found here too: ANumeroGroupeDeSalles of AjouterGroupeDeSalles is mapped to
    // this table.
    Ressource,
    Site,
    TypologieCours,
};

// The method has to be part of the key because one parameter name can designate different tables:
// ANumeroCree is a course in Creer but a course relation in CreerRelationCours. The names are
// matched against the proxy when it is declared, and an unknown one raises, so renaming a method
// or parameter in the interface means changing its entry too.
struct TypeSerialisationCours {
    const char16_t* Methode;
    // For an array the entry names its Elements, so that the serialiser applies to the numbers
    // inside the array and not to the array as a whole.
    const char16_t* Parametre;
    TableSerialisee Table;
};

// In the interface's order, and within a method in the order of its parameters.
const TypeSerialisationCours cSerialisationsCours[] = {
    {u"Creer", u"ANumeroMatiere", TableSerialisee::Matiere},
    {u"Creer", u"AListeRessource.Elements", TableSerialisee::Ressource},
    {u"Creer", u"ANumeroCree", TableSerialisee::Cours},
    {u"DupliquerTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"DupliquerTableau", u"ATableauCoursDupliques.Elements", TableSerialisee::Cours},
    {u"AffecterCursus", u"ANumeroCours", TableSerialisee::Cours},
    {u"AffecterCursus", u"ANumeroCursus", TableSerialisee::Cursus},
    {u"AppliquerModeleCours", u"ANumeroCours", TableSerialisee::Cours},
    {u"AppliquerModeleCours", u"ANumeroModeleCours", TableSerialisee::ModeleCours},
    {u"ModifierCursus", u"ANumeroCours", TableSerialisee::Cours},
    {u"ModifierCursus", u"ACursusAjoutes.Elements", TableSerialisee::Cursus},
    {u"ModifierCursus", u"ACursusEnleves.Elements", TableSerialisee::Cursus},
    {u"ModifierCursusTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"ModifierCursusTableau", u"ACursusAjoutes.Elements", TableSerialisee::Cursus},
    {u"ModifierCursusTableau", u"ACursusEnleves.Elements", TableSerialisee::Cursus},
    {u"ModifierPonderationTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"ModifierPonderationTableau", u"ANumeroPonderation", TableSerialisee::Ponderation},
    {u"ModifierPonderationTableau", u"ATableauCoursDest.Elements", TableSerialisee::Cours},
    {u"ModifierPonderationT2Tableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"ModifierPonderationT2Tableau", u"ANumeroPonderation", TableSerialisee::Ponderation},
    {u"ModifierPonderationT2Tableau", u"ATableauCoursDest.Elements", TableSerialisee::Cours},
    {u"ModifierTypologieTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"ModifierTypologieTableau", u"ANumeroTypologie", TableSerialisee::TypologieCours},
    {u"ModifierTypologieTableau", u"ATableauCoursDest.Elements", TableSerialisee::Cours},
    {u"ModifierSiteTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"ModifierSiteTableau", u"ANumeroSite", TableSerialisee::Site},
    {u"ModifierSiteTableau", u"ATableauCoursDest.Elements", TableSerialisee::Cours},
    {u"CreerProtection", u"ANumeroCours", TableSerialisee::Cours},
    {u"CreerProtection", u"ANumeroAdministre", TableSerialisee::Genre},
    {u"SupprimerProtection", u"ANumeroProtectionCours", TableSerialisee::ProtectionCours},
    {u"SupprimerLesProtections", u"ANumeroCours", TableSerialisee::Cours},
    {u"ModifierProtection", u"ANumeroCours", TableSerialisee::Cours},
    {u"ModifierProtection", u"ANumeroCopieUtilisateur", TableSerialisee::CopieUtilisateur},
    {u"MAJRelationsCoursPourPere", u"ANumeroCours", TableSerialisee::Cours},
    {u"ModifierMemoTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"ModifierMemoTableau", u"ATableauCoursDest.Elements", TableSerialisee::Cours},
    {u"ModifierMatiereTableauPere", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"ModifierMatiereTableauPere", u"ANumeroMatiere", TableSerialisee::Matiere},
    {u"ModifierMatiere", u"ANumeroCours", TableSerialisee::Cours},
    {u"ModifierMatiere", u"ANumeroMatiere", TableSerialisee::Matiere},
    {u"ModifierMatiere", u"ANumeroCoursDest", TableSerialisee::Cours},
    {u"ModifierDureeTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"ModifierDureeTableau", u"ATableauCoursDest.Elements", TableSerialisee::Cours},
    {u"ModifierPlaceSurDomaine", u"ANumeroCours", TableSerialisee::Cours},
    {u"ModifierPlaceSurDomaine", u"ANumeroCoursDest", TableSerialisee::Cours},
    {u"ModifierPlaceSurDomaine", u"ANumeroCoursHorsPlacement", TableSerialisee::Cours},
    {u"DepositionnerTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"DepositionnerTableau", u"ANumeroMotifAnnulation", TableSerialisee::MotifAnnulation},
    {u"DepositionnerTableau", u"ATableauCoursDest.Elements", TableSerialisee::Cours},
    {u"RendreNonPlacableTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"RendreNonPlacableTableau", u"ATableauCoursDest.Elements", TableSerialisee::Cours},
    {u"RendrePlacableTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"RendrePlacableTableau", u"ATableauCoursDest.Elements", TableSerialisee::Cours},
    {u"VerrouillerTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"VerrouillerJauneTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"DeverrouillerTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"RemplacerRessourcesPourTableau", u"ATableauCoursSource.Elements", TableSerialisee::Cours},
    {u"RemplacerRessourcesPourTableau", u"ATableauCoursDest.Elements", TableSerialisee::Cours},
    {u"RemplacerRessourcesPourTableau", u"ANumeroAncienneRessource", TableSerialisee::Ressource},
    {u"RemplacerRessourcesPourTableau", u"ATableauNouvellesRessources.Elements", TableSerialisee::Ressource},
    {u"RemplacerRessourcesEtModifierPlace", u"ANumeroCours", TableSerialisee::Cours},
    {u"RemplacerRessourcesEtModifierPlace", u"ACoursDest", TableSerialisee::Cours},
    {u"RemplacerRessourcesEtModifierPlace", u"AAncienneRessource", TableSerialisee::Ressource},
    {u"RemplacerRessourcesEtModifierPlace", u"ANouvellesRessources", TableSerialisee::Ressource},
    {u"AjouterRessource", u"ANumeroCours", TableSerialisee::Cours},
    {u"AjouterRessource", u"ANumeroRessource", TableSerialisee::Ressource},
    {u"SoustraireRessource", u"ANumeroCours", TableSerialisee::Cours},
    {u"SoustraireRessource", u"ANumeroRessource", TableSerialisee::Ressource},
    {u"ModifierEffectifTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"ModifierStatusExportSemravelTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"ModifierRegroupementTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"ModifierRegroupementTableau", u"ANumeroRegroupementCours", TableSerialisee::RegroupementCours},
    {u"ModifierRespecterPausesTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"AjouterUneDisponibilite", u"ANumeroCours", TableSerialisee::Cours},
    {u"AjouterUneDisponibiliteTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"AjouterDisponibilite", u"ANumeroCours", TableSerialisee::Cours},
    {u"EnleverUneDisponibilite", u"ANumeroCours", TableSerialisee::Cours},
    {u"EnleverUneDisponibiliteTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"EnleverDisponibilite", u"ANumeroCours", TableSerialisee::Cours},
    {u"SupprimerDisponibilitesDuGenre", u"ANumeroCours", TableSerialisee::Cours},
    {u"SupprimerTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"SupprimerTableau", u"ANumeroMotifAnnulation", TableSerialisee::MotifAnnulation},
    {u"CompacterTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"CompacterTableau", u"ATableauCoursDest.Elements", TableSerialisee::Cours},
    {u"MettreAJourCompactabilite", u"ANumeroCours", TableSerialisee::Cours},
    {u"Fractionner", u"ANumeroCours", TableSerialisee::Cours},
    {u"Fractionner", u"ANumeroCoursDansFraction", TableSerialisee::Cours},
    {u"Fractionner", u"ANumeroCoursHorsFraction", TableSerialisee::Cours},
    {u"AjouterGroupeDeSalles", u"ANumeroCours", TableSerialisee::Cours},
    {u"AjouterGroupeDeSalles", u"ANumeroGroupeDeSalles", TableSerialisee::Ressource},
    {u"ModifierProprietesPlacementTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"ModifierMobiliteTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"ModifierDomainesTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"ModifierDomainesTableau", u"ANumeroMotifAnnulation", TableSerialisee::MotifAnnulation},
    {u"ModifierDomainesTableau", u"ATableauCoursDest.Elements", TableSerialisee::Cours},
    {u"ModifierDomaineRessourceTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"ModifierDomaineRessourceTableau", u"ANumeroRessource", TableSerialisee::Ressource},
    {u"CreerRelationCours", u"ANumeroCours", TableSerialisee::Cours},
    {u"CreerRelationCours", u"ANumeroRessource", TableSerialisee::Ressource},
    {u"CreerRelationCours", u"ANumeroCree", TableSerialisee::RelationCours},
    {u"ModifierRelationCours", u"ANumeroRelationCours", TableSerialisee::RelationCours},
    {u"SupprimerRelationCours", u"ANumeroRelationCours", TableSerialisee::RelationCours},
    {u"SupprimerRelationCoursPourRessource", u"ANumeroCours", TableSerialisee::Cours},
    {u"SupprimerRelationCoursPourRessource", u"ANumeroRessource", TableSerialisee::Ressource},
    {u"RegrouperCoursSimpleDansCoursPere", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"RegrouperCoursSimpleDansCoursPere", u"ANumeroCree", TableSerialisee::Cours},
    {u"RegrouperSimpleOuFilsDansPere", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"RegrouperSimpleOuFilsDansPere", u"ANumeroPere", TableSerialisee::Cours},
    {u"ModifierAppelOblig", u"ANumeroCours", TableSerialisee::Cours},
    {u"ModifierAppelObligTableau", u"ATableauCours.Elements", TableSerialisee::Cours},
    {u"Permuter", u"ANumeroCours", TableSerialisee::Cours},
    {u"Permuter", u"ANumeroCours2", TableSerialisee::Cours},
    {u"Permuter", u"ANumeroCoursPermuter1", TableSerialisee::Cours},
    {u"Permuter", u"ANumeroCoursPermuter2", TableSerialisee::Cours},
};

// The fallback used when no extension is registered: it finds every course coherent and does
// nothing about relations, so callers need no null test.
class TVerificationCoursParDefaut : public TObjetInterfacable, public virtual IVerificationCours {
    ORV_INTERFACES(TObjetInterfacable, IVerificationCours)
public:
    TVerificationCoursParDefaut() : TObjetInterfacable(true) {}
    bool VerifierCoursCoherent(TBaseXiOV&, uint32_t) override { return true; }
    void VerifierRelationsCours(TBaseXiOV&, uint32_t) override {}
};

}  // namespace

// The extension is looked up on each call, so one registered later is used from the next call on.
// Otherwise a new default object is created each time; it keeps no state of its own between calls.
Ref<IVerificationCours> GetVerificationCours() {
    if (Ref<IVerificationCours> v = ExtensionEnregistree<IVerificationCours>()) return v;
    return Ref<IVerificationCours>(Creer<TVerificationCoursParDefaut>());
}

// ABaseOV is dereferenced in the initialisers and so must not be null. The course, relation and
// resource tables are asked for with ObjetRequis, whereas FParente comes from Objet, which can
// give null. FParcours is built on the same base and belongs to this service.
TServiceCours::TServiceCours(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceDonnee(AListe, ANetBase, ABaseOV),
      FCours(ABaseOV->ObjetRequis<TXiCours>()),
      FRelationsCours(ABaseOV->ObjetRequis<TXiRelationCours>()),
      FParente(ABaseOV->Objet<TXiRelationParenteCours>()),
      FRessources(ABaseOV->ObjetRequis<TXiRessource>()),
      FParcours(std::make_unique<TParcoursPlanning>(*ABaseOV)) {}

// Defined where TParcoursPlanning is a complete type, which the unique_ptr in FParcours needs in
// order to delete it.
TServiceCours::~TServiceCours() = default;

void TServiceCours::DeclarerProxies() {
    // Makes a second call harmless: once the list knows a proxy for this interface, nothing is
    // rebuilt or registered twice.
    if (Liste()->ProxyRecense(IServiceCours::IID)) return;
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceCours>();
    TBaseXiOV* base = BaseOV();
    // The three tables already held as members are reused and the others are fetched from the
    // base. A table the base does not have comes back null, and its serialiser then lets numbers
    // through unconverted instead of failing.
    auto table = [&](TableSerialisee ATable) -> TXiClientServeur_* {
        switch (ATable) {
            case TableSerialisee::Cours: return FCours;
            case TableSerialisee::CopieUtilisateur: return base->Objet<TXiCopieUtilisateur>();
            case TableSerialisee::Cursus: return base->Objet<TXiCursus>();
            // The kind has no single table. The loop below deals with Genre before calling this
            // lambda, so the case only completes the switch.
            case TableSerialisee::Genre: return nullptr;
            case TableSerialisee::Matiere: return base->Objet<TXiMatiere>();
            case TableSerialisee::ModeleCours: return base->Objet<TXiModeleCours>();
            case TableSerialisee::MotifAnnulation: return base->Objet<TXiMotifAnnulation>();
            case TableSerialisee::Ponderation: return base->Objet<TXiPonderation>();
            case TableSerialisee::ProtectionCours: return base->Objet<TXiProtectionCours>();
            case TableSerialisee::RegroupementCours: return base->Objet<TXiRegroupementCours>();
            case TableSerialisee::RelationCours: return FRelationsCours;
            case TableSerialisee::Ressource: return FRessources;
            case TableSerialisee::Site: return base->Objet<TXiSite>();
            case TableSerialisee::TypologieCours: return base->Objet<TXiTypologieCours>();
        }
        // Reached only for a value outside the enumeration, since the switch names each of its
        // members. A new member needs its own case, or its parameters would silently go
        // unconverted.
        return nullptr;
    };
    // An entry whose method or parameter does not exist raises here, before EnregistrerProxy, so a
    // proxy with only part of its serialisers is not registered.
    for (const TypeSerialisationCours& s : cSerialisationsCours) {
        const QString methode = QString::fromUtf16(s.Methode), parametre = QString::fromUtf16(s.Parametre);
        // Position in the table list is the kind: 0 gives TXiCopieGroupeUtilisateur and 1 gives
        // TXiCopieUtilisateur, so the list must keep the order of TypeGenreAdministre. The last
        // argument names the kind parameter, which has to belong to the same method for the link
        // to be found.
        if (s.Table == TableSerialisee::Genre)
            DeclarerSerialisateurNumeroEtGenreArticle(
                proxy.get(), methode, parametre, int32_t(TypeGenreAdministre::User),
                {base->Objet<TXiCopieGroupeUtilisateur>(), base->Objet<TXiCopieUtilisateur>()},
                u"AGenreAdministre"_qs);
        else
            DeclarerSerialisateurNumeroArticle(proxy.get(), methode, parametre, table(s.Table));
    }
    // Registration comes after the loop, so the proxy enters the list with its serialisers already
    // in place.
    EnregistrerProxy(IServiceCours::IID, proxy, 4);
}

// ---------------------------------------------------------------------------
// The frame

Ref<INotifieurDebutFinOperationCours> TServiceCours::EnregistrerOperation(TypeOperationUtilisateur AType) {
    // The operation is attributed to the connected user's copy, or to 0 when the base has no
    // TXiCopieUtilisateur table. OperationTableauCours keeps the returned reference in a local
    // variable until it returns.
    auto* copies = BaseOV()->Objet<TXiCopieUtilisateur>();
    return TOperationUtilisateur::SetOperation(AType, FCours, copies ? copies->NumeroCopieUtilisateurConnecte() : 0,
                                               TypeGenreModifiant::dmUtilisateur);
}

// Refuses by raising, so the lines after the call run only when the right is held. It changes
// nothing itself and can therefore stand ahead of any modification.
void TServiceCours::ExigerDroitCreerCours() {
    if (!DroitCreerDesCours()) LeverRefus<TResultatBaseDroitsInsuffisants>();
}

// Checks the modification right alone. An operation that also creates courses needs
// ExigerDroitCreerCours as well.
void TServiceCours::ExigerDroitModifierCours() {
    if (!DroitModifierDesCours()) LeverRefus<TResultatBaseDroitsInsuffisants>();
}

// Protection belongs to one course, unlike the two rights above, so the check has to be repeated
// for each course handled. The refusal has the same type as for a missing right, so a caller
// cannot tell the two apart by type.
void TServiceCours::ExigerCoursNonProtege(uint32_t ANumeroCours) {
    if (TParenteCours(*FParcours).CoursEstProtege(ANumeroCours)) LeverRefus<TResultatBaseDroitsInsuffisants>();
}

// Writes an entry for a single course. OperationTableauCours calls it once per course whose
// element function succeeded, with the number that function returned.
void TServiceCours::Journaliser(TypeOperationUtilisateur AType, uint32_t ANumeroCours) {
    JournaliserOperationCours(AType, 1, ANumeroCours);
}

// Runs AElement on each course in turn and gathers the outcomes in one collector, so that a
// failure on one course does not stop the others. AElement returns a result and the number of the
// course that carries the outcome, which may differ from the one it was given. AOperation is the
// type of the enclosing user operation and AJournal the type of the per-course journal entries.
// ADest may be null when the caller does not want the resulting courses.
Ref<IResultat> TServiceCours::OperationTableauCours(const TCardinalDynArray& ACours,
                                                   TypeOperationUtilisateur AOperation,
                                                   TypeOperationUtilisateur AJournal, bool AIdentifiantsTolerants,
                                                   bool AResultatParCours, TCardinalDynArray* ADest,
                                                   TypeOptionOperationTableau AOption,
                                                   const TElementTableauCours& AElement) {
    // ADest must not be the same array as ACours, which would be emptied here before being read.
    // It is filled only at the end, so it stays empty if an exception leaves the method.
    if (ADest) ADest->clear();
    // Held in a local so that the operation lasts for the whole batch and is released on every way
    // out, exceptions included.
    const Ref<INotifieurDebutFinOperationCours> operation = EnregistrerOperation(AOperation);
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(AIdentifiantsTolerants, collecteur);
    TCardinalDynArray sortie;
    // The collector gets the course table before the loop adds any course to it.
    collecteur->SetTable(FCours);
    for (const uint32_t n : ACours) {
        // The try block sits inside the loop: an Exception raised for one course is recorded and
        // the next course is still processed.
        try {
            // The result is filed under n, the course that was asked for, while the output and the
            // journal use cours. If course 12 is handled and the element returns 40, the result
            // belongs to 12, and 40 is journalled and handed back.
            auto [resultat, cours] = AElement(n);
            // With AResultatParCours false the element's own result is dropped and the course
            // simply counts as a success.
            if (AResultatParCours)
                collecteur->AjouterResultatArticle(resultat.get(), n, AOption);
            else
                collecteur->AjouterSucces();
            sortie.append(cours);
            // TO_OperationNulle switches the per-course journal off; the enclosing operation
            // opened above is not affected.
            if (AJournal != TypeOperationUtilisateur::TO_OperationNulle) Journaliser(AJournal, cours);
        } catch (const Exception& e) {
            // An exception that carries the collector itself as its result comes from the batch,
            // not from this course. Recording it would add the collector to itself, so it is
            // rethrown and ends the loop. Both sides are brought to IResultat before comparing,
            // because pointers to different interfaces of one object need not be equal.
            if (const auto* r = dynamic_cast<const EResultat*>(&e);
                r && r->GetResultat().get() == Supports<IResultat>(collecteur).get())
                throw;
            // A course that failed stays in the output under its own number, so the caller gets it
            // back along with those that succeeded.
            sortie.append(n);
            collecteur->AjouterExceptionArticle(e, n, AOption);
        }
    }
    // Filtering waits until the loop is over, so that a course which disappeared while a later one
    // was handled is left out too. With 12, 0 and 40 collected and 40 no longer in the table,
    // ADest receives only 12. Order is kept and duplicates are not removed.
    if (ADest)
        for (const uint32_t n : sortie)
            if (n != 0 && FCours->ArticleExiste(n)) ADest->append(n);
    Ref<IResultat> resultat;
    // Failures of single courses reach the caller through this result, not through an exception,
    // so the caller has to look at it to learn of a partial failure.
    collecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

// Picks which of the course's two domains applies: the one it occupies when placed, or the one it
// could occupy otherwise.
TypeDomaine TServiceCours::DomaineDuCours(const TypeCours& ACours) const {
    // Exactly three states count as placed: Impose, TjsPose and Pose. Any other state, including
    // one added to the enumeration later, falls to DomainePotentiel.
    const bool place = ACours.Etat == TypeEtatCours::Impose || ACours.Etat == TypeEtatCours::TjsPose ||
                       ACours.Etat == TypeEtatCours::Pose;
    return place ? ACours.DomaineCours : ACours.DomainePotentiel;
}

// ---------------------------------------------------------------------------
// Placing and locking, compaction, splitting

void TServiceCours::ModifierPlaceSurDomaine(uint32_t ANumeroCours, uint32_t& ANumeroCoursDest, uint32_t& ANumeroCoursHorsPlacement, int32_t APlace, TypeEtatCours AEtat, TypeDomaine ADomaine, bool AForcerSurBleu, bool AForcerSurRouge, bool APlacementSurJourFerie, bool ALeVerrouillageEstActif, TypeDomaine ADomaineTraitement, TypeDomaine ADomaineSelfGenantFixe, bool ASupprimerCoursHorsFraction) {
    // The helper is a temporary built on this service and is gone when the call ends, so nothing
    // can be kept in it between calls. Take care when changing the argument list: four bool
    // arguments follow one another, then two domains, and swapping neighbours of the same type
    // would still compile.
    TPlacementServiceCours(*this).ModifierPlaceSurDomaine(ANumeroCours, ANumeroCoursDest, ANumeroCoursHorsPlacement, APlace, AEtat, ADomaine, AForcerSurBleu, AForcerSurRouge, APlacementSurJourFerie, ALeVerrouillageEstActif, ADomaineTraitement, ADomaineSelfGenantFixe, ASupprimerCoursHorsFraction);
}

// ATableauCoursDest is an output passed by reference straight to the helper. Unlike the other list
// operations in this group, this one also takes a cancellation reason, which the proxy converts
// through the MotifAnnulation table.
Ref<IResultat> TServiceCours::DepositionnerTableau(const TCardinalDynArray& ATableauCours, bool ALeVerrouillageEstActif, TypeDomaine ADomaineTraitement, uint32_t ANumeroMotifAnnulation, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) {
    return TPlacementServiceCours(*this).DepositionnerTableau(ATableauCours, ALeVerrouillageEstActif, ADomaineTraitement, ANumeroMotifAnnulation, ATableauCoursDest, AOption);
}

Ref<IResultat> TServiceCours::RendreNonPlacableTableau(const TCardinalDynArray& ATableauCours, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) {
    return TPlacementServiceCours(*this).RendreNonPlacableTableau(ATableauCours, ATableauCoursDest, AOption);
}

// Same signature as RendreNonPlacableTableau, so the compiler would not notice if the two were
// exchanged.
Ref<IResultat> TServiceCours::RendrePlacableTableau(const TCardinalDynArray& ATableauCours, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) {
    return TPlacementServiceCours(*this).RendrePlacableTableau(ATableauCours, ATableauCoursDest, AOption);
}

// The three locking operations have no destination array: the caller gets only the result, and the
// proxy list declares just ATableauCours for them.
Ref<IResultat> TServiceCours::VerrouillerTableau(const TCardinalDynArray& ATableauCours, TypeOptionOperationTableau AOption) {
    return TPlacementServiceCours(*this).VerrouillerTableau(ATableauCours, AOption);
}

Ref<IResultat> TServiceCours::VerrouillerJauneTableau(const TCardinalDynArray& ATableauCours, TypeOptionOperationTableau AOption) {
    return TPlacementServiceCours(*this).VerrouillerJauneTableau(ATableauCours, AOption);
}

Ref<IResultat> TServiceCours::DeverrouillerTableau(const TCardinalDynArray& ATableauCours, TypeOptionOperationTableau AOption) {
    return TPlacementServiceCours(*this).DeverrouillerTableau(ATableauCours, AOption);
}

// Compaction has its own helper class, which also serves MettreAJourCompactabilite below.
Ref<IResultat> TServiceCours::CompacterTableau(const TCardinalDynArray& ATableauCours, TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption) {
    return TCompactageServiceCours(*this).CompacterTableau(ATableauCours, ATableauCoursDest, AOption);
}

// Handles a single course but still returns a result object, as the list operations do, so an
// outcome may come back that way as well as by exception.
Ref<IResultat> TServiceCours::MettreAJourCompactabilite(uint32_t ANumeroCours) {
    return TCompactageServiceCours(*this).MettreAJourCompactabilite(ANumeroCours);
}

// The two output numbers have the same type and sit side by side: the course inside the split
// domain comes first, the one outside it second. The order must match the helper's.
Ref<IResultat> TServiceCours::Fractionner(uint32_t ANumeroCours, TypeDomaine ADomaineScission, int32_t ANbSemainesScission, uint32_t& ANumeroCoursDansFraction, uint32_t& ANumeroCoursHorsFraction) {
    return TFractionnementServiceCours(*this).Fractionner(ANumeroCours, ADomaineScission, ANbSemainesScission, ANumeroCoursDansFraction, ANumeroCoursHorsFraction);
}

// The arguments go in pairs, first course before second: numbers, then domains, then the two
// output numbers. Exchanging the members of one pair alone would tie a course to the other's
// domain.
void TServiceCours::Permuter(uint32_t ANumeroCours, uint32_t ANumeroCours2, TypeDomaine ADomaine1, TypeDomaine ADomaine2, bool ALeVerrouillageEstActif, uint32_t& ANumeroCoursPermuter1, uint32_t& ANumeroCoursPermuter2) {
    TPlacementServiceCours(*this).Permuter(ANumeroCours, ANumeroCours2, ADomaine1, ADomaine2, ALeVerrouillageEstActif, ANumeroCoursPermuter1, ANumeroCoursPermuter2);
}

// ---------------------------------------------------------------------------
// Creation, resources, relations

void TServiceCours::Creer(uint32_t, int32_t, const TCardinalDynArray&, const TDynArray<TypeDomaine>&, bool, TypeDomaine, TypeDomaine, int32_t, bool, bool, TypeOptionsOrdreCours, uint32_t&) { ServiceCoursNonOffert("Creer"); }

// There is no return statement, so this method and the others like it that return a result depend
// on ServiceCoursNonOffert not returning. The text passed is the method's own name and has to
// follow any renaming.
Ref<IResultat> TServiceCours::DupliquerTableau(const TCardinalDynArray&, TypeDomaine, TCardinalDynArray&, TypeOptionOperationTableau) { ServiceCoursNonOffert("DupliquerTableau"); }

void TServiceCours::MAJRelationsCoursPourPere(uint32_t) { ServiceCoursNonOffert("MAJRelationsCoursPourPere"); }

Ref<IResultat> TServiceCours::RemplacerRessourcesPourTableau(const TCardinalDynArray&, TCardinalDynArray&, uint32_t, const TCardinalDynArray&, TypeDomaine, bool, TypeOptionOperationTableau) { ServiceCoursNonOffert("RemplacerRessourcesPourTableau"); }

// The fourth argument is one resource number in spite of its plural name in the proxy list, which
// is why its entry there has no Elements suffix, unlike the one for
// RemplacerRessourcesPourTableau.
Ref<IResultat> TServiceCours::RemplacerRessourcesEtModifierPlace(uint32_t, uint32_t&, uint32_t, uint32_t, TypeDomaine, int32_t, bool, bool) { ServiceCoursNonOffert("RemplacerRessourcesEtModifierPlace"); }

void TServiceCours::AjouterRessource(uint32_t, uint32_t, TypeDomaine, bool) { ServiceCoursNonOffert("AjouterRessource"); }

void TServiceCours::SoustraireRessource(uint32_t, uint32_t, TypeDomaine, TypeDomaine, bool) { ServiceCoursNonOffert("SoustraireRessource"); }

// The room group number is converted through the resource table, so it must be a resource number.
void TServiceCours::AjouterGroupeDeSalles(uint32_t, uint32_t, TypeDomaine) { ServiceCoursNonOffert("AjouterGroupeDeSalles"); }

void TServiceCours::CreerRelationCours(uint32_t, uint32_t, TypeDomaine, bool, uint32_t&) { ServiceCoursNonOffert("CreerRelationCours"); }

void TServiceCours::ModifierRelationCours(uint32_t, TypeDomaine) { ServiceCoursNonOffert("ModifierRelationCours"); }

// Takes the number of the relation itself, converted through the relation table.
// SupprimerRelationCoursPourRessource below designates a relation by its course and resource
// instead.
void TServiceCours::SupprimerRelationCours(uint32_t, bool) { ServiceCoursNonOffert("SupprimerRelationCours"); }

void TServiceCours::SupprimerRelationCoursPourRessource(uint32_t, uint32_t) { ServiceCoursNonOffert("SupprimerRelationCoursPourRessource"); }

// ---------------------------------------------------------------------------
// Offered with the rest of the course service

void TServiceCours::AffecterCursus(uint32_t, uint32_t) { ServiceCoursNonOffert("AffecterCursus"); }

void TServiceCours::AppliquerModeleCours(uint32_t, uint32_t, TypeDomaine, bool, bool) { ServiceCoursNonOffert("AppliquerModeleCours"); }

void TServiceCours::ModifierCursus(uint32_t, const TCardinalDynArray&, const TCardinalDynArray&) { ServiceCoursNonOffert("ModifierCursus"); }

Ref<IResultat> TServiceCours::ModifierCursusTableau(const TCardinalDynArray&, const TCardinalDynArray&, const TCardinalDynArray&, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierCursusTableau"); }

Ref<IResultat> TServiceCours::ModifierPonderationTableau(const TCardinalDynArray&, uint32_t, TypeDomaine, TCardinalDynArray&, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierPonderationTableau"); }

Ref<IResultat> TServiceCours::ModifierPonderationT2Tableau(const TCardinalDynArray&, uint32_t, TypeDomaine, TCardinalDynArray&, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierPonderationT2Tableau"); }

Ref<IResultat> TServiceCours::ModifierTypologieTableau(const TCardinalDynArray&, uint32_t, TypeDomaine, TCardinalDynArray&, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierTypologieTableau"); }

Ref<IResultat> TServiceCours::ModifierSiteTableau(const TCardinalDynArray&, uint32_t, TypeDomaine, TCardinalDynArray&, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierSiteTableau"); }

// The one method with a kind-dependent number: DeclarerProxies ties ANumeroAdministre to
// AGenreAdministre by name, so renaming the kind parameter would break that link.
void TServiceCours::CreerProtection(uint32_t, TypeGenreAdministre, uint32_t) { ServiceCoursNonOffert("CreerProtection"); }

// Expects a protection number, whereas SupprimerLesProtections just below expects a course number.
void TServiceCours::SupprimerProtection(uint32_t) { ServiceCoursNonOffert("SupprimerProtection"); }

void TServiceCours::SupprimerLesProtections(uint32_t) { ServiceCoursNonOffert("SupprimerLesProtections"); }

void TServiceCours::ModifierProtection(uint32_t, TypeProtectionAcces, uint32_t) { ServiceCoursNonOffert("ModifierProtection"); }

Ref<IResultat> TServiceCours::ModifierMemoTableau(const TCardinalDynArray&, const QString&, TypeDomaine, TCardinalDynArray&, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierMemoTableau"); }

// Has no destination array, unlike ModifierMatiere, so its proxy entries cover only the input
// courses and the subject.
Ref<IResultat> TServiceCours::ModifierMatiereTableauPere(const TCardinalDynArray&, uint32_t, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierMatiereTableauPere"); }

void TServiceCours::ModifierMatiere(uint32_t, uint32_t, TypeDomaine, uint32_t&) { ServiceCoursNonOffert("ModifierMatiere"); }

Ref<IResultat> TServiceCours::ModifierDureeTableau(const TCardinalDynArray&, int32_t, bool, bool, TypeDomaine, TCardinalDynArray&, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierDureeTableau"); }

Ref<IResultat> TServiceCours::ModifierEffectifTableau(const TCardinalDynArray&, uint32_t, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierEffectifTableau"); }

Ref<IResultat> TServiceCours::ModifierStatusExportSemravelTableau(const TCardinalDynArray&, TypeStatusExportationSemravel, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierStatusExportSemravelTableau"); }

Ref<IResultat> TServiceCours::ModifierRegroupementTableau(const TCardinalDynArray&, uint32_t, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierRegroupementTableau"); }

Ref<IResultat> TServiceCours::ModifierRespecterPausesTableau(const TCardinalDynArray&, bool, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierRespecterPausesTableau"); }

void TServiceCours::AjouterUneDisponibilite(uint32_t, TypeGenreDisponibilite, TypeDomaine, int32_t, int32_t, int32_t, int32_t, TypeResultatModificationDisponibilite&) { ServiceCoursNonOffert("AjouterUneDisponibilite"); }

// The three int32_t outputs have no entry in the proxy list and so get no article serialiser
// there.
Ref<IResultat> TServiceCours::AjouterUneDisponibiliteTableau(const TCardinalDynArray&, TypeGenreDisponibilite, TypeDomaine, int32_t, int32_t, int32_t, int32_t, int32_t&, int32_t&, int32_t&, TypeOptionOperationTableau) { ServiceCoursNonOffert("AjouterUneDisponibiliteTableau"); }

void TServiceCours::AjouterDisponibilite(uint32_t, int32_t, int32_t, TypeDomaine, TypeGenreDisponibilite) { ServiceCoursNonOffert("AjouterDisponibilite"); }

void TServiceCours::EnleverUneDisponibilite(uint32_t, TypeGenreDisponibilite, TypeDomaine, int32_t, int32_t, int32_t, int32_t, TypeResultatModificationDisponibilite&) { ServiceCoursNonOffert("EnleverUneDisponibilite"); }

Ref<IResultat> TServiceCours::EnleverUneDisponibiliteTableau(const TCardinalDynArray&, TypeGenreDisponibilite, TypeDomaine, int32_t, int32_t, int32_t, int32_t, int32_t&, int32_t&, int32_t&, TypeOptionOperationTableau) { ServiceCoursNonOffert("EnleverUneDisponibiliteTableau"); }

void TServiceCours::EnleverDisponibilite(uint32_t, int32_t, int32_t, TypeDomaine, TypeGenreDisponibilite) { ServiceCoursNonOffert("EnleverDisponibilite"); }

void TServiceCours::SupprimerDisponibilitesDuGenre(uint32_t, TypeGenreDisponibilite) { ServiceCoursNonOffert("SupprimerDisponibilitesDuGenre"); }

Ref<IResultat> TServiceCours::SupprimerTableau(const TCardinalDynArray&, TypeDomaine, bool, bool, bool, uint32_t, TypeOptionOperationTableau) { ServiceCoursNonOffert("SupprimerTableau"); }

Ref<IResultat> TServiceCours::ModifierProprietesPlacementTableau(const TCardinalDynArray&, bool, TypeMobiliteCours, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierProprietesPlacementTableau"); }

Ref<IResultat> TServiceCours::ModifierMobiliteTableau(const TCardinalDynArray&, bool, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierMobiliteTableau"); }

Ref<IResultat> TServiceCours::ModifierDomainesTableau(const TCardinalDynArray&, const TypeParamModifExistenceCours&, bool, uint32_t, TCardinalDynArray&, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierDomainesTableau"); }

Ref<IResultat> TServiceCours::ModifierDomaineRessourceTableau(const TCardinalDynArray&, uint32_t, const TypeParamModifDomaineRessource&, int32_t&, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierDomaineRessourceTableau"); }

void TServiceCours::RegrouperCoursSimpleDansCoursPere(const TCardinalDynArray&, bool, bool, bool, uint32_t&) { ServiceCoursNonOffert("RegrouperCoursSimpleDansCoursPere"); }

// ANumeroPere is passed by reference and bound to the course table like the input courses, since a
// parent is itself a course.
void TServiceCours::RegrouperSimpleOuFilsDansPere(const TCardinalDynArray&, uint32_t&) { ServiceCoursNonOffert("RegrouperSimpleOuFilsDansPere"); }

void TServiceCours::ModifierAppelOblig(uint32_t, bool) { ServiceCoursNonOffert("ModifierAppelOblig"); }

Ref<IResultat> TServiceCours::ModifierAppelObligTableau(const TCardinalDynArray&, bool, TypeOptionOperationTableau) { ServiceCoursNonOffert("ModifierAppelObligTableau"); }

}  // namespace orv
