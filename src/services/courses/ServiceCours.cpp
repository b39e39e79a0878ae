/*
 * Creates and copies courses, changes their fields, protections, curricula and availability
 * entries, and hands placing, compaction and splitting to helper objects built from this service.
 * The array methods run through OperationTableauCours, which calls one function per course,
 * records each failure against its course and goes on unless the collector refuses. A change
 * limited to some weeks goes through AppliquerSurDomaineTraite: it may split the course first, so
 * the course that carries the change can have another number than the one given. Compaction comes
 * after the change and may alter the number again, which is why these methods answer destination
 * numbers. The work rests on the tables of one base, held as members, and on a traversal object
 * that reads the context of the current call.
 */
#include "services/courses/ServiceCours.h"

#include <algorithm>
#include <vector>

#include "basefiles/VerificationCours.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresSite.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/Cursus.h"
#include "model/planning/Matiere.h"
#include "model/planning/MemoCours.h"
#include "model/planning/ModeleCours.h"
#include "model/planning/ReferencesCours.h"
#include "model/planning/RelationCoursCursus.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/RequetesCours.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/DroitsUtilisateurs.h"
#include "placement/constraints/PlacementCours.h"
#include "placement/model/JournalOperationsCours.h"
#include "placement/model/ParenteCours.h"
#include "placement/ops/OperationUtilisateur.h"
#include "placement/ops/Parcours.h"
#include "placement/ops/ProtectionEleves.h"
#include "services/courses/ServiceCoursCompactage.h"
#include "services/courses/ServiceCoursFractionnement.h"
#include "services/courses/ServiceCoursPlacement.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {

// The base verification's check of one course, without repair; its relations mended.
class TVerificationCoursBase : public TObjetInterfacable, public virtual IVerificationCours {
    ORV_INTERFACES(TObjetInterfacable, IVerificationCours)
public:
    TVerificationCoursBase() : TObjetInterfacable(true) {}
    // Callers run this inside their transaction and turn false into a
    // TResultatBaseContexteIncorrect refusal, so an incoherent course is undone, not kept.
    bool VerifierCoursCoherent(TBaseXiOV& ABase, uint32_t ANumeroCours) override {
        return VerifierUnCours(ABase, ANumeroCours);
    }
    void VerifierRelationsCours(TBaseXiOV& ABase, uint32_t ANumeroCours) override {
        ReparerRelationsCours(ABase, ANumeroCours);
    }
};

}  // namespace

// A registered extension takes precedence; the local class serves only when there is none. The
// default object is created anew at each call, so code that checks several courses in a row, such
// as the duplication, keeps the reference it got.
Ref<IVerificationCours> GetVerificationCours() {
    if (Ref<IVerificationCours> v = ExtensionEnregistree<IVerificationCours>()) return v;
    return Ref<IVerificationCours>(Creer<TVerificationCoursBase>());
}

// ObjetRequis is used for the tables the service can't work without, Objet for the parent
// relation, which may be absent: FParente has to be tested before use, as CopierCoursRecursif
// does. The traversal receives a function, not a context, because the service outlives a single
// call and the caller's context must be read when it is needed. That function captures this, so
// the traversal must not outlive the service.
TServiceCours::TServiceCours(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceDonnee(AListe, ANetBase, ABaseOV),
      FCours(ABaseOV->ObjetRequis<TXiCours>()),
      FRelationsCours(ABaseOV->ObjetRequis<TXiRelationCours>()),
      FParente(ABaseOV->Objet<TXiRelationParenteCours>()),
      FRessources(ABaseOV->ObjetRequis<TXiRessource>()),
      FParcours(std::make_unique<TParcoursPlanning>(*ABaseOV,
                                                    [this]() -> const TContexteAppel& { return Appel(); })) {}

// Defaulted in this file, where Parcours.h makes TParcoursPlanning a complete type, as destroying
// the object behind FParcours requires.
TServiceCours::~TServiceCours() = default;

void TServiceCours::DeclarerProxies() {
    // The list of proxies can already hold this interface; a second declaration then changes
    // nothing.
    if (Liste()->ProxyRecense(IServiceCours::IID)) return;
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceCours>();
    // The protected row's table follows the administered kind: group copies, then user copies.
    TBaseXiOV* base = BaseOV();
    // A number alone does not say whether it names a user copy or a group copy, so the serializer
    // of ANumeroAdministre is tied to AGenreAdministre. The order of the two tables matters: it
    // has to match the values of the kind.
    DeclarerSerialisateurNumeroEtGenreArticle(
        proxy.get(), u"CreerProtection"_qs, u"ANumeroAdministre"_qs, int32_t(TypeGenreAdministre::User),
        {base->Objet<TXiCopieGroupeUtilisateur>(), base->Objet<TXiCopieUtilisateur>()},
        u"AGenreAdministre"_qs);
    EnregistrerProxy(IServiceCours::IID, proxy, 4);
}

// ---------------------------------------------------------------------------
// The frame

Ref<INotifieurDebutFinOperationCours> TServiceCours::EnregistrerOperation(TypeOperationUtilisateur AType) {
    // Without a table of user copies the operation is recorded under author 0. Callers keep the
    // returned reference in a named local until their work is done, so that the operation lasts as
    // long as the changes it covers.
    auto* copies = BaseOV()->Objet<TXiCopieUtilisateur>();
    return TOperationUtilisateur::SetOperation(AType, FCours,
                                               copies ? copies->NumeroCopieUtilisateurConnecte() : 0,
                                               TypeGenreModifiant::dmUtilisateur);
}

void TServiceCours::ExigerDroitCreerCours() {
    if (!DroitCreerDesCours(Appelant())) LeverRefus<TResultatBaseDroitsInsuffisants>();
}

// Checks the caller's general right only and knows nothing of the course concerned. A change that
// must also respect a course's protection needs ExigerCoursNonProtege besides, since neither check
// covers the other.
void TServiceCours::ExigerDroitModifierCours() {
    if (!DroitModifierDesCours(Appelant())) LeverRefus<TResultatBaseDroitsInsuffisants>();
}

// Raises the same refusal type as a missing right, so a client can't tell from the type which of
// the two checks stopped it.
void TServiceCours::ExigerCoursNonProtege(uint32_t ANumeroCours) {
    if (TParenteCours(*FParcours).CoursEstProtege(ANumeroCours))
        LeverRefus<TResultatBaseDroitsInsuffisants>();
}

void TServiceCours::Journaliser(TypeOperationUtilisateur AType, uint32_t ANumeroCours) {
    JournaliserOperationCours(AType, 1, ANumeroCours);
}

// The frame of every array method here. AElement does the work for one course and returns an
// optional result with the number of the course that now carries the change, or 0 when none was
// made. With AResultatParCours that result is handed to the collector, otherwise a plain success
// is counted. AJournal is TO_OperationNulle when the element function writes its own log entry, or
// none is wanted, so that nothing is logged twice.
Ref<IResultat> TServiceCours::OperationTableauCours(
    const TCardinalDynArray& ACours, TypeOperationUtilisateur AOperation, TypeOperationUtilisateur AJournal,
    bool AIdentifiantsTolerants, bool AResultatParCours, TCardinalDynArray* ADest,
    TypeOptionOperationTableau AOption, const TElementTableauCours& AElement) {
    // Emptied before the courses are read, so ADest must not be the same array as ACours. A call
    // that raises later on leaves it empty, never with numbers of an earlier call.
    if (ADest) ADest->clear();
    // Held to the end of the method, so that one operation spans all the courses instead of one
    // operation for each.
    const Ref<INotifieurDebutFinOperationCours> operation = EnregistrerOperation(AOperation);
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(AIdentifiantsTolerants, collecteur);
    // Numbers are gathered here and only sorted out after the loop, because handling a later
    // course can still remove an earlier one.
    TCardinalDynArray sortie;
    collecteur->SetTable(FCours);
    for (const uint32_t n : ACours) {
        // The try surrounds one course, so a refusal ends that course's work and the loop goes on
        // with the next. What is undone for the failed course depends on the transaction its own
        // function opens.
        try {
            auto [resultat, cours] = AElement(n);
            if (AResultatParCours)
                collecteur->AjouterResultatArticle(resultat.get(), n, AOption);
            else
                collecteur->AjouterSucces();
            sortie.append(cours);
            if (AJournal != TypeOperationUtilisateur::TO_OperationNulle) Journaliser(AJournal, cours);
        } catch (const Exception& e) {
            // The collector can itself raise, for instance when handed a result inside the try.
            // Such a refusal stops the whole array and has to pass through; recorded as a course's
            // failure, it would let the loop continue. What AjouterExceptionArticle raises below
            // leaves the loop directly, being outside the try.
            if (EstRefusDuCollecteur(e, collecteur.get())) throw;
            // A failed course stays in the destination list under its own number, since it still
            // stands as it was. A caller that wants only new courses can't use this list, and
            // DupliquerTableau keeps one of its own.
            sortie.append(n);
            collecteur->AjouterExceptionArticle(e, n, AOption);
        }
    }
    // Drops the zeros and the courses that no longer exist, for example those absorbed by the
    // compaction of a later one. With 12, 0 and 15 gathered and 15 deleted since, ADest receives
    // 12 alone. Duplicates are kept: two courses merged into the same one give its number twice.
    if (ADest)
        for (const uint32_t n : sortie)
            if (n != 0 && FCours->ArticleExiste(n)) ADest->append(n);
    Ref<IResultat> resultat;
    collecteur->DonnerResultat(resultat, AOption);
    return resultat;
}

// The states that count as placed, whether the place is imposed or not. Everything else, APoser
// included, counts as unplaced, which decides in DomaineDuCours and in the copy which weeks a
// course is taken to occupy.
bool TServiceCours::EstPlace(const TypeCours& ACours) {
    return ACours.Etat == TypeEtatCours::Impose || ACours.Etat == TypeEtatCours::TjsPose ||
           ACours.Etat == TypeEtatCours::Pose;
}

// A placed course is bound to the weeks it occupies; an unplaced one has only the weeks it could
// take.
TypeDomaine TServiceCours::DomaineDuCours(const TypeCours& ACours) {
    return EstPlace(ACours) ? ACours.DomaineCours : ACours.DomainePotentiel;
}

// Without time parameters nothing is locked: the empty domain can be subtracted from a course's
// weeks without changing them, so callers need no test of their own.
TypeDomaine TServiceCours::SemainesVerrouillees() const {
    const auto* temps = BaseOV()->Objet<TParametresTemps>();
    return temps ? temps->DomaineVerrouillage() : cDomaineVide;
}

// The answer can be 0, or the number passed in when the course has no parent. Callers that want to
// write to a parent therefore test for both, or they would write the same course twice or look up
// article 0.
uint32_t TServiceCours::CoursPereOuLuiMeme(uint32_t ANumeroCours) const {
    return BaseOV()->ObjetRequis<TRequetesCours>()->GetCoursPereOuLuiMeme(ANumeroCours);
}

// A child is measured by the weeks of its parent, any other course by its own. If no distinct
// parent is found for a child, its own potential weeks serve instead.
TypeDomaine TServiceCours::DomainePotentielDeReference(uint32_t ANumeroCours) const {
    const TypeCours& c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    if (c.ParenteCours != TypeParenteCours::CoursFils) return c.DomainePotentiel;
    const uint32_t pere = CoursPereOuLuiMeme(ANumeroCours);
    return pere != 0 && pere != ANumeroCours ? FCours->GetPointeurArticleExistant(pere)->DomainePotentiel
                                             : c.DomainePotentiel;
}

// The list is a separate array filled at the moment of the call. Loops over it can split or add
// children without disturbing the iteration, and the children made meanwhile are not visited.
TCardinalDynArray TServiceCours::CoursFils(uint32_t ANumeroPere) const {
    TCardinalDynArray fils;
    BaseOV()->ObjetRequis<TRequetesCours>()->GetCoursFils(ANumeroPere, fils);
    return fils;
}

// The last step of a change, once the fields are written, because courses that differed before can
// then be merged. The caller must go on with the number returned, not the one it passed. While
// compaction is suspended the two are the same.
uint32_t TServiceCours::CompacterSiActif(uint32_t ANumeroCours) {
    if (CompactageCoursSuspendu(*BaseOV())) return ANumeroCours;
    return TCompactageServiceCours(*this).CompacterFamilleCours(ANumeroCours);
}

// ---------------------------------------------------------------------------
// Placing and locking, compaction, splitting

void TServiceCours::ModifierPlaceSurDomaine(
    TNumero<TXiCours> ANumeroCours, TNumero<TXiCours>& ANumeroCoursDest,
    TNumero<TXiCours>& ANumeroCoursHorsPlacement, int32_t APlace, TypeEtatCours AEtat, TypeDomaine ADomaine,
    bool AForcerSurBleu, bool AForcerSurRouge, bool APlacementSurJourFerie, bool ALeVerrouillageEstActif,
    TypeDomaine ADomaineTraitement, TypeDomaine ADomaineSelfGenantFixe, bool ASupprimerCoursHorsFraction) {
    // The helper is a temporary built from this service for one call, here and in the methods
    // below. Anything that has to survive the call belongs in the base or in this service, not in
    // the helper's members.
    TPlacementServiceCours(*this).ModifierPlaceSurDomaine(
        ANumeroCours, ANumeroCoursDest, ANumeroCoursHorsPlacement, APlace, AEtat, ADomaine, AForcerSurBleu,
        AForcerSurRouge, APlacementSurJourFerie, ALeVerrouillageEstActif, ADomaineTraitement,
        ADomaineSelfGenantFixe, ASupprimerCoursHorsFraction);
}

Ref<IResultat> TServiceCours::DepositionnerTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                   bool ALeVerrouillageEstActif,
                                                   TypeDomaine ADomaineTraitement,
                                                   TNumero<TXiMotifAnnulation> ANumeroMotifAnnulation,
                                                   TTableauNumeros<TXiCours>& ATableauCoursDest,
                                                   TypeOptionOperationTableau AOption) {
    return TPlacementServiceCours(*this).DepositionnerTableau(ATableauCours, ALeVerrouillageEstActif,
                                                              ADomaineTraitement, ANumeroMotifAnnulation,
                                                              ATableauCoursDest, AOption);
}

Ref<IResultat> TServiceCours::RendreNonPlacableTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                       TTableauNumeros<TXiCours>& ATableauCoursDest,
                                                       TypeOptionOperationTableau AOption) {
    return TPlacementServiceCours(*this).RendreNonPlacableTableau(ATableauCours, ATableauCoursDest, AOption);
}

Ref<IResultat> TServiceCours::RendrePlacableTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                    TTableauNumeros<TXiCours>& ATableauCoursDest,
                                                    TypeOptionOperationTableau AOption) {
    return TPlacementServiceCours(*this).RendrePlacableTableau(ATableauCours, ATableauCoursDest, AOption);
}

Ref<IResultat> TServiceCours::VerrouillerTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                 TypeOptionOperationTableau AOption) {
    return TPlacementServiceCours(*this).VerrouillerTableau(ATableauCours, AOption);
}

Ref<IResultat> TServiceCours::VerrouillerJauneTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                      TypeOptionOperationTableau AOption) {
    return TPlacementServiceCours(*this).VerrouillerJauneTableau(ATableauCours, AOption);
}

Ref<IResultat> TServiceCours::DeverrouillerTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                   TypeOptionOperationTableau AOption) {
    return TPlacementServiceCours(*this).DeverrouillerTableau(ATableauCours, AOption);
}

Ref<IResultat> TServiceCours::CompacterTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                               TTableauNumeros<TXiCours>& ATableauCoursDest,
                                               TypeOptionOperationTableau AOption) {
    // Compaction asked for explicitly: unlike CompacterSiActif, this method does not consult
    // CompactageCoursSuspendu before handing over.
    return TCompactageServiceCours(*this).CompacterTableau(ATableauCours, ATableauCoursDest, AOption);
}

Ref<IResultat> TServiceCours::MettreAJourCompactabilite(TNumero<TXiCours> ANumeroCours) {
    return TCompactageServiceCours(*this).MettreAJourCompactabilite(ANumeroCours);
}

Ref<IResultat> TServiceCours::Fractionner(TNumero<TXiCours> ANumeroCours, TypeDomaine ADomaineScission,
                                          int32_t ANbSemainesScission,
                                          TNumero<TXiCours>& ANumeroCoursDansFraction,
                                          TNumero<TXiCours>& ANumeroCoursHorsFraction) {
    // Also the splitting step of AppliquerSurDomaineTraite, which relies on
    // ANumeroCoursDansFraction naming the part inside the weeks, on 0 when there is none, and on a
    // null result meaning no error.
    return TFractionnementServiceCours(*this).Fractionner(ANumeroCours, ADomaineScission, ANbSemainesScission,
                                                          ANumeroCoursDansFraction, ANumeroCoursHorsFraction);
}

void TServiceCours::Permuter(TNumero<TXiCours> ANumeroCours, TNumero<TXiCours> ANumeroCours2,
                             TypeDomaine ADomaine1, TypeDomaine ADomaine2, bool ALeVerrouillageEstActif,
                             TNumero<TXiCours>& ANumeroCoursPermuter1,
                             TNumero<TXiCours>& ANumeroCoursPermuter2) {
    TPlacementServiceCours(*this).Permuter(ANumeroCours, ANumeroCours2, ADomaine1, ADomaine2,
                                           ALeVerrouillageEstActif, ANumeroCoursPermuter1,
                                           ANumeroCoursPermuter2);
}

// ---------------------------------------------------------------------------
// Creation, resources, relations

// ---------------------------------------------------------------------------
// Creation and copy

void TServiceCours::Creer(TNumero<TXiMatiere> ANumeroMatiere, int32_t ADuree,
                          const TTableauNumeros<TXiRessource>& AListeRessource,
                          const TDynArray<TypeDomaine>& AListeDomaine, bool AEstVariable,
                          TypeDomaine ADomaineCours, TypeDomaine ADomainePotentiel, int32_t ANombreSemaine,
                          bool AEstMobile, bool AEstCumulable, TypeOptionsOrdreCours AOptionOrdre,
                          TNumero<TXiCours>& ANumeroCree) {
    // Builds a simple, unplaced course with its resources in one transaction. The two refusals on
    // the lists need only the arguments and come first; the caller's right and the subject are
    // checked inside the transaction, before the article is added.
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursCreation);
    // Refused before anything changes.
    if (AListeRessource.isEmpty() &&
        !AOptionOrdre.Contient(TypeOptionOrdreCours::OOC_AutoriserCoursSansRessource))
        LeverRefus<TResultatBaseContexteIncorrect>();
    // The two lists run in parallel: domain i holds the weeks of resource i. Three resources with
    // two domains are refused here, because the loop below would read past the shorter list.
    if (AListeDomaine.size() != AListeRessource.size()) LeverRefus<TResultatBaseContexteIncorrect>();
    // The course article has to exist before relations can point to it, and the coherence check
    // needs both. A refusal at any of these steps takes the article and its relations back
    // together.
    DansTransaction([&] {
        ExigerDroitCreerCours();
        BaseOV()->ObjetRequis<TXiMatiere>()->VerifierArticle(ANumeroMatiere, false);
        // These tables can be absent from a base. The fields drawn from them then fall back to 0
        // and the creation goes on.
        const auto* temps = BaseOV()->Objet<TParametresTemps>();
        const auto* ponderations = BaseOV()->Objet<TXiPonderation>();
        const auto* typologies = BaseOV()->Objet<TXiTypologieCours>();
        auto* copies = BaseOV()->Objet<TXiCopieUtilisateur>();
        TypeCours c;
        c.ParenteCours = TypeParenteCours::CoursSimple;
        c.Etat = TypeEtatCours::APoser;
        // AEstCumulable counts only for a variable course: with AEstVariable false and
        // AEstCumulable true the result is still NonFractionnable. Variable and cumulable gives
        // Superposable, variable alone SansSuperposition.
        c.Fractionnement = !AEstVariable   ? TypeGenreFractionnement::NonFractionnable
                           : AEstCumulable ? TypeGenreFractionnement::Superposable
                                           : TypeGenreFractionnement::SansSuperposition;
        // The undefined place is a value of the time parameters, not 0 in general.
        // AppliquerSurDomaineTraite compares Place with that same value to recognise a course
        // without a place, so any other filler would make the new course look placed.
        c.AnciennePlace = c.Place = temps ? temps->PlaceIndefinie() : 0;
        c.NumeroPonderation = c.NumeroPonderationT2 = ponderations ? ponderations->PonderationParDefaut() : 0;
        c.NumeroTypologie = typologies ? typologies->TypologieParDefaut() : 0;
        c.Protection = TypeProtectionAcces::AccesLibre;
        // Owner and creator start as the connected user. They are separate fields because
        // ModifierProtection can later give the course another owner while the creator stays.
        c.Proprietaire = copies ? copies->NumeroCopieUtilisateurConnecte() : 0;
        c.Persistance = TypePersistance::epBase;
        c.GenreCreateur = TypeGenreModifiant::dmUtilisateur;
        c.Createur = c.Proprietaire;
        // The weeks and their number are stored as given; none is derived from another here.
        // Arguments that do not fit together are for the coherence check below to refuse.
        c.DomaineCours = ADomaineCours;
        c.DomainePotentiel = ADomainePotentiel;
        c.CoursMobile = AEstMobile;
        c.Duree = ADuree;
        c.NombreSemaines = ANombreSemaine;
        c.NumeroMatiere = ANumeroMatiere;
        // Written before the relations and the check, so the number is to be used only when the
        // call returns normally: after a refusal the article it names has been undone.
        ANumeroCree = FCours->AjouterArticle(c);
        for (qsizetype i = 0; i < AListeRessource.size(); ++i) {
            TNumero<TXiRelationCours> relation;
            CreerRelationCours(ANumeroCree, AListeRessource[i], AListeDomaine[i], true, relation);
        }
        // Runs on the finished course, after the last relation, and still inside the transaction
        // so that a failure can undo everything.
        if (!GetVerificationCours()->VerifierCoursCoherent(*BaseOV(), ANumeroCree))
            LeverRefus<TResultatBaseContexteIncorrect>();
        Journaliser(TypeOperationUtilisateur::TO_CoursCreation, ANumeroCree);
    });
}

Ref<IResultat> TServiceCours::DupliquerTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                               TypeDomaine ADomaineDeReference,
                                               TTableauNumeros<TXiCours>& ATableauCoursDupliques,
                                               TypeOptionOperationTableau AOption) {
    // A course of which nothing could be copied gives no number.
    TCardinalDynArray copies;
    // No destination array is passed to the frame: for a failed course it would list the source's
    // own number, which is no copy. The numbers are gathered in copies by the element function
    // instead, and only when a copy was made.
    Ref<IResultat> resultat =
        OperationTableauCours(ATableauCours, TypeOperationUtilisateur::TO_CoursDuplication,
                              TypeOperationUtilisateur::TO_OperationNulle, true, true, nullptr, AOption,
                              [&](uint32_t n) -> std::pair<Ref<IResultat>, uint32_t> {
                                  // Each course is copied in a transaction of its own, so a copy
                                  // that fails halfway, for instance on its third child,
                                  // disappears whole while the copies made before it remain.
                                  const uint32_t copie = DansTransaction([&] {
                                      ExigerDroitCreerCours();
                                      const uint32_t k = CopierCoursRecursif(n, ADomaineDeReference, 0);
                                      // Nothing to copy is no failure: the function ends here with
                                      // 0, before compaction and checks that would need an
                                      // existing article.
                                      if (k == 0) return k;
                                      const uint32_t compacte = CompacterSiActif(k);
                                      auto verification = GetVerificationCours();
                                      // The relations of a family are mended child by child, those
                                      // of a course without children on the course itself. The
                                      // test is made on the number compaction returned, since that
                                      // is the course that now exists.
                                      if (FCours->EstCoursPere(compacte))
                                          for (const uint32_t f : CoursFils(compacte))
                                              verification->VerifierRelationsCours(*BaseOV(), f);
                                      else
                                          verification->VerifierRelationsCours(*BaseOV(), compacte);
                                      // Comes after the relations are mended, so that what the
                                      // repair can put right does not refuse the copy.
                                      if (!verification->VerifierCoursCoherent(*BaseOV(), compacte))
                                          LeverRefus<TResultatBaseContexteIncorrect>();
                                      return k;
                                  });
                                  // The log names the source course. The frame would log the
                                  // number it is given back, that of the copy, which is why its
                                  // own logging is switched off with TO_OperationNulle.
                                  Journaliser(TypeOperationUtilisateur::TO_CoursDuplication, n);
                                  if (copie != 0) copies.append(copie);
                                  return {nullptr, copie};
                              });
    ATableauCoursDupliques.clear();
    // A copy made early may have gone by the end of the array, so existence is tested once
    // everything is done.
    for (const uint32_t k : copies)
        if (FCours->ArticleExiste(k)) ATableauCoursDupliques.append(k);
    return resultat;
}

// Copies one course restricted to the weeks of ADomaine and returns the new number, or 0 when no
// resource or no week is left. APere is 0 for the course asked for, and the number of the copied
// parent when the method calls itself for a child. It opens no transaction of its own:
// DupliquerTableau's undoes a family copied in part.
uint32_t TServiceCours::CopierCoursRecursif(uint32_t ANumeroCours, TypeDomaine ADomaine, uint32_t APere) {
    // A copy by value: it keeps the state of the source while articles are added to the same table
    // further down.
    const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    TypeDomaine domainePere;
    if (APere != 0) {
        // Only a child can be attached under a copied parent. The parent's potential weeks read
        // next are those of the copy, already cut to ADomaine.
        if (c.ParenteCours != TypeParenteCours::CoursFils) LeverRefus<TResultatBaseContexteIncorrect>();
        domainePere = FCours->GetPointeurArticleExistant(APere)->DomainePotentiel;
    }
    TProtectionEleves protection(*FParcours);
    std::vector<uint32_t> relations;
    FRelationsCours->ListerRelationsDuCours(ANumeroCours, relations);
    // Looks for at least one resource that may be copied: not protected, and present in a week
    // that is both possible for the course and asked for. Being disjoint from the full domain is
    // how this code tests for an empty one. A relation on weeks 1 to 10, a course on 5 to 20 and
    // ADomaine 8 to 12 leave weeks 8 to 10, so the course qualifies.
    const bool avecRessource = std::any_of(relations.begin(), relations.end(), [&](uint32_t r) {
        const TypeRelationCours& rel = *FRelationsCours->GetPointeurArticleExistant(r);
        return !(rel.DomaineRelation * c.DomainePotentiel * ADomaine).EstDisjoint(cDomainePlein) &&
               !protection.RessourceEstProtegee(rel.NumeroRessource);
    });
    if (!avecRessource) return 0;

    TypeCours copie = c;
    const auto semaines = [](TypeDomaine d) { return int32_t(d.NombreSemaines()); };
    // For a mobile course the number of weeks to give and the weeks it may take are separate
    // figures, so both have to be cut down. A fixed course simply takes place in all its weeks.
    if (c.CoursMobile) {
        if (c.ParenteCours == TypeParenteCours::CoursPere) {
            // A parent's number of weeks is the sum of what its children will keep. A child placed
            // on weeks 3 to 6 with ADomaine 5 to 10 counts 2; an unplaced child with 4 weeks to
            // give but only 3 possible weeks left counts 3; together 5. A superposable child
            // counts in full, since its occurrences are not limited to one per possible week.
            int32_t somme = 0;
            for (const uint32_t f : CoursFils(ANumeroCours)) {
                const TypeCours& fils = *FCours->GetPointeurArticleExistant(f);
                if (EstPlace(fils))
                    somme += semaines(fils.DomaineCours * ADomaine);
                else if (fils.Fractionnement == TypeGenreFractionnement::Superposable)
                    somme += fils.NombreSemaines;
                else
                    somme += std::min(fils.NombreSemaines, semaines(fils.DomainePotentiel * ADomaine));
            }
            copie.NombreSemaines = somme;
        }
        copie.DomainePotentiel = c.DomainePotentiel * ADomaine;
        // A placed course keeps as many weeks as it really occupied within ADomaine. An unplaced
        // one, or a parent with the sum just made, is capped by the possible weeks left: 6 weeks
        // to give with 4 possible become 4. Superposable courses escape the cap.
        if (EstPlace(c) && c.ParenteCours != TypeParenteCours::CoursPere)
            copie.NombreSemaines = semaines(c.DomaineCours * ADomaine);
        else if (c.Fractionnement != TypeGenreFractionnement::Superposable)
            copie.NombreSemaines = std::min(copie.NombreSemaines, semaines(copie.DomainePotentiel));
        // Replaced only now, after the count: the cap above must use the child's own weeks, while
        // the article stores those of its copied parent.
        if (APere != 0) copie.DomainePotentiel = domainePere;
        // The copy starts unplaced, and a mobile course without a place occupies no weeks yet.
        copie.DomaineCours = cDomaineVide;
    } else {
        // The three values have to agree for a fixed course. One held on weeks 1 to 12 and copied
        // over weeks 10 to 20 keeps weeks 10 to 12 in both domains and counts 3.
        copie.DomainePotentiel = c.DomainePotentiel * ADomaine;
        copie.DomaineCours = copie.DomainePotentiel;
        copie.NombreSemaines = semaines(copie.DomainePotentiel);
    }
    // The last way out before anything is written; past this point an article exists and a number
    // is always returned.
    if (copie.NombreSemaines == 0) return 0;
    // A child copied on its own has no parent among the copies, so it becomes a simple course. The
    // tests on copie.ParenteCours further down depend on this change, while those on c still see
    // the source's kind.
    if (APere == 0 && c.ParenteCours == TypeParenteCours::CoursFils)
        copie.ParenteCours = TypeParenteCours::CoursSimple;
    // What belongs to the source alone is not carried over: the copy is unplaced, has no families
    // and is owned by the connected user, or by 0 without a table of user copies.
    copie.Ident = 0;
    copie.Etat = TypeEtatCours::APoser;
    const auto* temps = BaseOV()->Objet<TParametresTemps>();
    copie.Place = temps ? temps->PlaceIndefinie() : 0;
    copie.Familles = 0;
    auto* copiesUtilisateurs = BaseOV()->Objet<TXiCopieUtilisateur>();
    copie.Proprietaire = copiesUtilisateurs ? copiesUtilisateurs->NumeroCopieUtilisateurConnecte() : 0;
    // Compactability concerns families. This also clears it for a child that has just been turned
    // into a simple course.
    if (copie.ParenteCours == TypeParenteCours::CoursSimple) copie.Compactabilite = {};
    // Memos are shared by their text: the copy takes the same one.
    copie.NumeroMemo = c.NumeroMemo;
    const uint32_t k = FCours->AjouterArticle(copie);

    // Ties the copied child to the copied parent, never to the original one. Without the relation
    // table the step is skipped.
    if (APere != 0 && c.ParenteCours == TypeParenteCours::CoursFils && FParente) {
        TypeRelationParenteCours lien;
        lien.NumeroCoursPere = APere;
        lien.NumeroCoursFils = k;
        FParente->AjouterArticle(lien);
    }

    // A child's relations are bounded by the weeks of its copied parent, any other copy's by its
    // own possible weeks.
    const TypeDomaine domaineRelations =
        APere != 0 ? ADomaine * domainePere : ADomaine * copie.DomainePotentiel;
    // Relations the new article may already have at this point are removed first, so that it ends
    // with those copied below and no others.
    std::vector<uint32_t> existantes;
    FRelationsCours->ListerRelationsDuCours(k, existantes);
    for (const uint32_t r : existantes) SupprimerRelationCours(r, true);
    for (const uint32_t r : relations) {
        const TypeRelationCours rel = *FRelationsCours->GetPointeurArticleExistant(r);
        // A protected resource is left out quietly. The copy can thus have fewer resources than
        // its source, but the test at the top ensured that at least one qualified.
        if (protection.RessourceEstProtegee(rel.NumeroRessource)) continue;
        const TypeDomaine d = rel.DomaineRelation * domaineRelations;
        // A resource of the source that is absent from the weeks copied gets no relation at all,
        // not one with an empty domain.
        if (d.EstDisjoint(cDomainePlein)) continue;
        TNumero<TXiRelationCours> cree;
        CreerRelationCours(k, rel.NumeroRessource, d, true, cree);
    }
    // Children come after the parent's article, because each one reads that article by the number
    // k. A child with nothing to copy returns 0 and is simply missing from the new family.
    if (c.ParenteCours == TypeParenteCours::CoursPere)
        for (const uint32_t f : CoursFils(ANumeroCours)) CopierCoursRecursif(f, ADomaine, k);

    // Only the head of what was copied goes through this step: a child shares its parent's
    // protections, and CreerProtection refuses it. It also waits for the children, so the whole
    // family exists when the copy is handed to PoserCours.
    if (copie.ParenteCours != TypeParenteCours::CoursFils) {
        // A child copied alone held its protections through its parent, so they are read from
        // there; otherwise the source itself has them.
        CopierProtections(APere == 0 && c.ParenteCours == TypeParenteCours::CoursFils
                              ? CoursPereOuLuiMeme(ANumeroCours)
                              : ANumeroCours,
                          k);
        TypeResultatPose pose;
        // Passes the copy through the placement code with the state APoser and its possible weeks,
        // although the fields already say so. The result in pose is not read.
        PoserCours(Appel(), *BaseOV(), k, TypeEtatCours::APoser, uint32_t(copie.Place), pose, false, false,
                   cDomainePlein, false, FCours->GetPointeurArticleExistant(k)->DomainePotentiel);
    }
    return k;
}

// Gives the copy the source's protection entries, adjusted to its new owner. Nothing is copied
// when the source is protected against the caller, or when the base lacks one of the two tables.
void TServiceCours::CopierProtections(uint32_t ASource, uint32_t ACopie) {
    TParenteCours parente(*FParcours);
    auto* copies = BaseOV()->Objet<TXiCopieUtilisateur>();
    auto* protections = BaseOV()->Objet<TXiProtectionCours>();
    if (!protections || !copies || ASource == 0 || parente.CoursEstProtege(ASource)) return;
    const TypeCours& copie = *FCours->GetPointeurArticleExistant(ACopie);
    const uint32_t proprietaire = copie.Proprietaire;
    std::vector<uint32_t> liste;
    protections->ListerProtectionsDuCours(ASource, liste);
    for (const uint32_t p : liste) {
        const TypeAdministre a = protections->GetPointeurArticleExistant(p)->Administre;
        // The owner of the copy needs no entry, so one that named this user on the source is not
        // repeated.
        if (a.Genre == TypeGenreAdministre::User && a.NumeroAdministre == proprietaire) continue;
        // CreerProtection refuses some entries by raising, for instance those of administrators.
        // Each call has its own try so that one refusal neither stops the following entries nor
        // fails the duplication.
        try {
            CreerProtection(ACopie, a.Genre, a.NumeroAdministre);
        } catch (const Exception&) {
            // a protection that cannot be copied is left out
        }
    }
    const uint32_t proprietaireSource = FCours->GetPointeurArticleExistant(ASource)->Proprietaire;
    // The source's owner had access by owning it, without an entry, and would lose that on a copy
    // owned by someone else. If user 7 owns the source and user 3 copies it, 7 gets an entry when
    // the copied protections shut 7 out.
    if (proprietaireSource != 0 && parente.CoursEstProtegePour(ACopie, proprietaireSource)) {
        try {
            CreerProtection(ACopie, TypeGenreAdministre::User, proprietaireSource);
        } catch (const Exception&) {
            // the owner keeps what access the copy gives
        }
    }
}

// Makes a change on the part of a course that lies in ADomaine and returns the number of the
// course changed. A course on weeks 1 to 10 with ADomaine 4 to 6 is split, and only the part on
// weeks 4 to 6 goes to AChanger. AModeMatiere selects the rules of the subject change: another
// refusal type, and the state instead of the stored place to decide whether a course is placed.
// Call it inside a transaction, because the split comes before the change.
uint32_t TServiceCours::AppliquerSurDomaineTraite(uint32_t ANumeroCours, TypeDomaine ADomaine,
                                                  bool AModeMatiere,
                                                  const std::function<void(uint32_t)>& AChanger) {
    const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    // LeverRefus raises, so the second refusal is reached only outside the subject mode.
    const auto refuser = [&] {
        if (AModeMatiere) LeverRefus<TResultatBaseModificationHorsDomaine>();
        LeverRefus<TResultatBaseModificationImpossible>();
    };
    // True when two domains share at least one week.
    const auto rencontre = [](TypeDomaine a, TypeDomaine b) { return !(a * b).EstDisjoint(cDomainePlein); };
    // The order of the tests decides the refusal a parent gets. In subject mode the weeks are
    // tested before the kind, so a parent outside them is refused as out of domain; otherwise the
    // kind comes first and any parent is an incorrect context.
    if (AModeMatiere && !rencontre(ADomaine, DomaineDuCours(c))) refuser();
    // A parent is never split or changed here. Callers go through its children and pass them one
    // by one.
    if (c.ParenteCours == TypeParenteCours::CoursPere) LeverRefus<TResultatBaseContexteIncorrect>();
    if (!AModeMatiere && !rencontre(ADomaine, DomaineDuCours(c))) refuser();
    const auto* temps = BaseOV()->Objet<TParametresTemps>();
    // Outside the subject mode a base without time parameters has no undefined place to compare
    // with, and the course is taken to have none.
    const bool sansPlace = AModeMatiere ? !EstPlace(c) : (!temps || c.Place == temps->PlaceIndefinie());
    // A mobile course without a place has no definite weeks that could be divided, so it is
    // changed whole and keeps its number, even if ADomaine covers only some of its possible weeks.
    if (c.CoursMobile && sansPlace) {
        AChanger(ANumeroCours);
        return ANumeroCours;
    }
    // The weeks are tested again with the notion of placed that suits the mode: possible weeks for
    // an unplaced course and for a fixed one, occupied weeks for a mobile course that is placed.
    // This prevents a split over weeks where the course does not take place.
    const bool nonPlace = AModeMatiere ? !EstPlace(c) : c.Etat == TypeEtatCours::APoser;
    if (nonPlace) {
        if (!rencontre(ADomaine, c.DomainePotentiel)) refuser();
    } else if (!rencontre(ADomaine, c.CoursMobile ? c.DomaineCours : c.DomainePotentiel)) {
        refuser();
    }
    TNumero<TXiCours> dehors;
    TNumero<TXiCours> dedans;
    // The number of weeks passed is that of the whole ADomaine, not of its overlap with the
    // course. The part left outside keeps its old values, and its number is not needed here.
    const Ref<IResultat> scission =
        Fractionner(ANumeroCours, ADomaine, int32_t(ADomaine.NombreSemaines()), dedans, dehors);
    // A null result counts as success. When the split reports an error or names no inside part,
    // the change falls on the course as given.
    const uint32_t cible =
        (!scission || !scission->EstErreur()) && dedans != 0 ? uint32_t(dedans) : uint32_t(ANumeroCours);
    AChanger(cible);
    return cible;
}

// ---------------------------------------------------------------------------
// Offered with the rest of the course service

// The curricula and the protections change who sees or may change a course: they take
// the right to modify courses and the course's protection, as every other change of a
// course does (a simulation copy passes both).
void TServiceCours::AffecterCursus(TNumero<TXiCours> ANumeroCours, TNumero<TXiCursus> ANumeroCursus) {
    // Adds the link without looking for an existing one; ModifierCursus does that before it calls.
    // Right and protection are checked here too because clients can call this method directly.
    ExigerDroitModifierCours();
    ExigerCoursNonProtege(ANumeroCours);
    const TypeCours& c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    // Refused only when no unlocked week is left. With weeks 1 to 6 locked, a course possible on 1
    // to 4 is refused, while one possible on 4 to 8 still has 7 and 8 and passes.
    if ((c.DomainePotentiel - SemainesVerrouillees()).EstDisjoint(cDomainePlein))
        LeverRefus<TResultatBaseModificationHorsDomaine>();
    TypeRelationCoursCursus r;
    r.NumeroCours = ANumeroCours;
    r.NumeroCursus = ANumeroCursus;
    BaseOV()->ObjetRequis<TXiRelationCoursCursus>()->AjouterArticle(r);
}

// Every step runs with OOT_AnnulerSiErreur inside one transaction, so the first failing
// course undoes the whole template. That failure is raised to the caller rather than
// swallowed: the course then counts as failed wherever the call is collected.
void TServiceCours::AppliquerModeleCours(TNumero<TXiCours> ANumeroCours,
                                         TNumero<TXiModeleCours> ANumeroModeleCours, TypeDomaine ADomaine,
                                         bool AAppliquerType, bool AAppliquerProprietesPlacement) {
    // Applies the fields of a template to a course and its whole family, step by step, through the
    // service's own array methods. Each step thus checks rights and weeks as a direct call would.
    constexpr auto annuler = TypeOptionOperationTableau::OOT_AnnulerSiErreur;
    DansTransaction([&] {
        const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
        // A child or a parent leads to the entire family, children first and parent last: parent
        // 10 with children 11 and 12 gives 11, 12, 10, whichever of them was passed. A simple
        // course, or a family without children, gives just the course passed.
        const uint32_t pere =
            c.ParenteCours == TypeParenteCours::CoursSimple ? 0 : CoursPereOuLuiMeme(ANumeroCours);
        TCardinalDynArray liste = pere != 0 ? CoursFils(pere) : TCardinalDynArray();
        if (!liste.isEmpty()) liste.append(pere);
        if (liste.isEmpty()) liste = {ANumeroCours};
        const TypeModeleCours m =
            *BaseOV()->ObjetRequis<TXiModeleCours>()->GetPointeurArticleExistant(ANumeroModeleCours);
        // The array methods need a destination, but the steps keep working from liste. Compaction
        // in one step can remove a member of it, hence the ArticleExiste tests in the later loops.
        TTableauNumeros<TXiCours> dest;
        if (AAppliquerType) ModifierTypologieTableau(liste, m.NumeroTypologie, ADomaine, dest, annuler);
        // Mobility is the sum of two flags: a mobile and superposable template gives 2, a mobile
        // one that is not superposable 1, and a variable one with neither flag 0. A template that
        // is neither mobile nor variable skips the step. Children are left out, so only a parent
        // or a simple course is passed.
        const bool variable = m.Fractionnement != TypeGenreFractionnement::NonFractionnable;
        const bool cumulable = m.Fractionnement == TypeGenreFractionnement::Superposable;
        if (AAppliquerProprietesPlacement && (m.CoursMobile || variable))
            for (const uint32_t n : liste)
                if (FCours->GetPointeurArticleExistant(n)->ParenteCours != TypeParenteCours::CoursFils)
                    ModifierProprietesPlacementTableau(
                        {n}, variable, TypeMobiliteCours(int(m.CoursMobile) + int(cumulable)), annuler);
        // The template has a single weighting, written to both weighting fields of the course.
        ModifierPonderationTableau(liste, m.NumeroPonderation, ADomaine, dest, annuler);
        ModifierPonderationT2Tableau(liste, m.NumeroPonderation, ADomaine, dest, annuler);
        const auto* sites = BaseOV()->Objet<TParametresSite>();
        // The site is touched only where sites are in use; otherwise the course keeps the value it
        // has.
        if (sites && sites->EstActive()) ModifierSiteTableau(liste, m.NumeroSite, ADomaine, dest, annuler);
        ModifierEffectifTableau(liste, m.Effectif, annuler);
        ModifierMemoTableau(liste, m.Memo, ADomaine, dest, annuler);
        // Has to stay after the typology step, which may set compulsory roll call from the
        // typology. In this order the template's own value wins.
        ModifierAppelObligTableau(liste, m.PresenceObligatoire, annuler);
        // ModifierRespecterPauses refuses a child, so the parent's number is passed and that
        // method writes the children itself. It is called outside the array frame, and its refusal
        // leaves the transaction directly.
        ModifierRespecterPauses(pere != 0 ? uint32_t(pere) : uint32_t(ANumeroCours), m.RespectDesPauses);
        ModifierStatusExportSemravelTableau(liste, m.StatutExportationSemravel, annuler);
        // The families go to the course passed in alone, not to each member of the list. The
        // service is fetched only when the template has links, and a base without the relation
        // table skips the step.
        if (auto* familles = BaseOV()->Objet<TXiRelationModeleCoursFamille>()) {
            const std::vector<uint32_t> liens = familles->RelationsDuModele(ANumeroModeleCours);
            if (!liens.empty()) {
                const auto service = Local<IServiceFamille>();
                for (const uint32_t l : liens) {
                    TNumero<TXiRelationFamille> cree;
                    service->AjouterSousFamilleAElement(
                        familles->GetPointeurArticleExistant(l)->NumeroSousFamille,
                        TypeGenreFamilles::GF_Cours, ANumeroCours, cree);
                }
            }
        }
        // Each default place becomes an entry of its own, starting and ending at that place, over
        // all weeks. Places 3 and 4 thus give two entries and not one range.
        for (const uint32_t n : liste) {
            if (!FCours->ArticleExiste(n)) continue;
            Ref<IResultat> r;
            for (const int32_t p : m.IndispoParDefaut.GetItems())
                AjouterDisponibiliteCours(n, p, r, TypeGenreDisponibilite::GRDisponibilite, cDomainePlein, p);
            for (const int32_t p : m.VoeuParDefaut.GetItems())
                AjouterDisponibiliteCours(n, p, r, TypeGenreDisponibilite::GRVoeu, cDomainePlein, p);
        }
        // An unprotected template leaves the course's present protection as it is; it does not
        // lift it.
        if (m.ProtectionCours == TypeProtectionAcces::AccesProtege) {
            auto* copies = BaseOV()->ObjetRequis<TXiCopieUtilisateur>();
            const std::vector<uint32_t> protections =
                BaseOV()->ObjetRequis<TXiProtectionModeleCours>()->GetProtectionsDuModele(ANumeroModeleCours);
            // Children are skipped because ModifierProtection writes them along with their parent
            // and CreerProtection refuses them.
            for (const uint32_t x : liste) {
                if (!FCours->ArticleExiste(x) ||
                    FCours->GetPointeurArticleExistant(x)->ParenteCours == TypeParenteCours::CoursFils)
                    continue;
                // The present owner is passed back, since the method always writes both fields and
                // only the access mode is to change here. The mode is set before the entries that
                // grant access are added.
                ModifierProtection(x, TypeProtectionAcces::AccesProtege,
                                   FCours->GetPointeurArticleExistant(x)->Proprietaire);
                const auto creer = [&](TypeAdministre A) {
                    try {
                        CreerProtection(x, A.Genre, A.NumeroAdministre);
                    } catch (const Exception&) {
                        // a protection the course cannot take is left out, as for a copy
                    }
                };
                // Access limited to the user's profile replaces the template's own entries by one
                // for the group of the connected user. With nobody connected, or a user without a
                // group, no entry is added.
                if (m.AccesLimiteUtilProfil) {
                    const uint32_t connecte = copies->NumeroCopieUtilisateurConnecte();
                    const uint32_t groupe =
                        connecte ? copies->GetPointeurArticleExistant(connecte)->NoCopieGroupe : 0;
                    if (groupe != 0) creer(TypeAdministre{TypeGenreAdministre::Grp, groupe});
                } else {
                    for (const uint32_t p : protections)
                        creer(BaseOV()
                                  ->ObjetRequis<TXiProtectionModeleCours>()
                                  ->GetPointeurArticleExistant(p)
                                  ->Administre);
                }
            }
        }
    });
}

void TServiceCours::ModifierCursus(TNumero<TXiCours> ANumeroCours,
                                   const TTableauNumeros<TXiCursus>& ACursusAjoutes,
                                   const TTableauNumeros<TXiCursus>& ACursusEnleves) {
    // Unlinks first and links afterwards, so a curriculum present in both lists ends up linked.
    // Removing one that is not linked, or adding one that already is, changes nothing.
    ExigerDroitModifierCours();
    ExigerCoursNonProtege(ANumeroCours);
    const TypeCours& c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    if ((c.DomainePotentiel - SemainesVerrouillees()).EstDisjoint(cDomainePlein))
        LeverRefus<TResultatBaseModificationHorsDomaine>();
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursCursusAssocies);
    // Only link rows change below, not the course's own article, so the course has to be marked as
    // modified explicitly.
    FCours->MarquerCoursModifie(ANumeroCours);
    auto* liens = BaseOV()->ObjetRequis<TXiRelationCoursCursus>();
    for (const uint32_t k : ACursusEnleves)
        if (const uint32_t r = liens->ChercherRelation(ANumeroCours, k)) liens->SupprimerArticle(r);
    for (const uint32_t k : ACursusAjoutes)
        if (liens->ChercherRelation(ANumeroCours, k) == 0) AffecterCursus(ANumeroCours, k);
    Journaliser(TypeOperationUtilisateur::TO_CoursCursusAssocies, ANumeroCours);
}

Ref<IResultat> TServiceCours::ModifierCursusTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                    const TTableauNumeros<TXiCursus>& ACursusAjoutes,
                                                    const TTableauNumeros<TXiCursus>& ACursusEnleves,
                                                    TypeOptionOperationTableau AOption) {
    // ModifierCursus writes the log entry for each course, so the frame is told to write none.
    return OperationTableauCours(ATableauCours, TypeOperationUtilisateur::TO_CoursCursusAssocies,
                                 TypeOperationUtilisateur::TO_OperationNulle, false, false, nullptr, AOption,
                                 [&](uint32_t n) {
                                     ModifierCursus(n, ACursusAjoutes, ACursusEnleves);
                                     return std::pair(Ref<IResultat>(), n);
                                 });
}

// Shared by the changes of one numeric field over chosen weeks. AChamp points to the field and
// ATableValeur is the table its value must come from, with 0 allowed only under AZeroAdmis. Each
// course has its own transaction, in which it is checked, split where needed, written and
// compacted. ADest receives the numbers that result.
Ref<IResultat> TServiceCours::ModifierChampSurDomaineTableau(const TCardinalDynArray& ATableauCours,
                                                             TypeOperationUtilisateur AOperation,
                                                             TXi* ATableValeur, uint32_t AValeur,
                                                             bool AZeroAdmis, uint32_t TypeCours::*AChamp,
                                                             TypeDomaine ADomaine, TCardinalDynArray& ADest,
                                                             TypeOptionOperationTableau AOption,
                                                             const std::function<void(uint32_t)>& AApres) {
    // The field set on the course and, for a child, on its parent too.
    const auto changer = [&](uint32_t n) {
        // Siblings are not touched, so after several changes the parent shows the value last given
        // to one of its children.
        EcrireChampCours(n, [&](TypeCours& c) { c.*AChamp = AValeur; });
        if (FCours->GetPointeurArticleExistant(n)->ParenteCours == TypeParenteCours::CoursFils)
            if (const uint32_t pere = CoursPereOuLuiMeme(n); pere != 0 && pere != n)
                EcrireChampCours(pere, [&](TypeCours& c) { c.*AChamp = AValeur; });
    };
    return OperationTableauCours(
        ATableauCours, AOperation, AOperation, true, false, &ADest, AOption, [&](uint32_t n) {
            const uint32_t resultat = DansTransaction([&] {
                ExigerDroitModifierCours();
                TXi::VerifierArticle(ATableValeur, AValeur, AZeroAdmis);
                const TypeCours c = *FCours->GetPointeurArticleExistant(n);
                // Every child is changed on its own part of the weeks. A child that the weeks do
                // not meet raises, and since that leaves the transaction, the changes already made
                // to its siblings are undone with it. A parent marked NonEvaluable has no child
                // changed and goes straight to compaction.
                if (c.ParenteCours == TypeParenteCours::CoursPere) {
                    if (!c.Compactabilite.Contient(TypeGenreCompactabilite::NonEvaluable))
                        for (const uint32_t f : CoursFils(n))
                            AppliquerSurDomaineTraite(f, ADomaine, false, changer);
                    return CompacterSiActif(n);
                }
                // Nothing to change: returning here avoids splitting a course whose parts would
                // carry the same value.
                if (c.*AChamp == AValeur) return n;
                return CompacterSiActif(AppliquerSurDomaineTraite(n, ADomaine, false, changer));
            });
            // Runs once the transaction has ended, and on the number passed in, even when a part
            // split off by the change carries the new value.
            if (AApres) AApres(n);
            return std::pair(Ref<IResultat>(), resultat);
        });
}

Ref<IResultat> TServiceCours::ModifierPonderationTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                         TNumero<TXiPonderation> ANumeroPonderation,
                                                         TypeDomaine ADomaineTraitement,
                                                         TTableauNumeros<TXiCours>& ATableauCoursDest,
                                                         TypeOptionOperationTableau AOption) {
    // The weighting is mandatory, so 0 is refused for each course, as it is for the second
    // weighting and the typology below.
    return ModifierChampSurDomaineTableau(ATableauCours, TypeOperationUtilisateur::TO_CoursPonderation,
                                          BaseOV()->ObjetRequis<TXiPonderation>(), ANumeroPonderation, false,
                                          &TypeCours::NumeroPonderation, ADomaineTraitement,
                                          ATableauCoursDest, AOption, {});
}

Ref<IResultat> TServiceCours::ModifierPonderationT2Tableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                           TNumero<TXiPonderation> ANumeroPonderation,
                                                           TypeDomaine ADomaineTraitement,
                                                           TTableauNumeros<TXiCours>& ATableauCoursDest,
                                                           TypeOptionOperationTableau AOption) {
    return ModifierChampSurDomaineTableau(ATableauCours, TypeOperationUtilisateur::TO_CoursPonderationT2,
                                          BaseOV()->ObjetRequis<TXiPonderation>(), ANumeroPonderation, false,
                                          &TypeCours::NumeroPonderationT2, ADomaineTraitement,
                                          ATableauCoursDest, AOption, {});
}

Ref<IResultat> TServiceCours::ModifierTypologieTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                       TNumero<TXiTypologieCours> ANumeroTypologie,
                                                       TypeDomaine ADomaineTraitement,
                                                       TTableauNumeros<TXiCours>& ATableauCoursDest,
                                                       TypeOptionOperationTableau AOption) {
    auto* typologies = BaseOV()->ObjetRequis<TXiTypologieCours>();
    // A typology that says whether roll call is compulsory says it for the course given.
    const auto appel = [&](uint32_t n) {
        // A typology with no stated preference leaves the course's own setting alone; otherwise
        // aotcOui turns roll call on and the remaining value turns it off. ModifierAppelOblig
        // applies its own checks of right, protection and locked weeks.
        const auto a = typologies->GetPointeurArticleExistant(ANumeroTypologie)->AppelObligatoire;
        if (a != TypeAppelObligTypologieCours::aotcNonRenseignee)
            ModifierAppelOblig(n, a == TypeAppelObligTypologieCours::aotcOui);
    };
    return ModifierChampSurDomaineTableau(ATableauCours, TypeOperationUtilisateur::TO_CoursTypologie,
                                          typologies, ANumeroTypologie, false, &TypeCours::NumeroTypologie,
                                          ADomaineTraitement, ATableauCoursDest, AOption, appel);
}

Ref<IResultat> TServiceCours::ModifierSiteTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                  TNumero<TXiSite> ANumeroSite,
                                                  TypeDomaine ADomaineTraitement,
                                                  TTableauNumeros<TXiCours>& ATableauCoursDest,
                                                  TypeOptionOperationTableau AOption) {
    // Site 0: the course has no site.
    return ModifierChampSurDomaineTableau(
        ATableauCours, TypeOperationUtilisateur::TO_CoursSite, BaseOV()->ObjetRequis<TXiSite>(), ANumeroSite,
        true, &TypeCours::NumeroSite, ADomaineTraitement, ATableauCoursDest, AOption, {});
}

void TServiceCours::CreerProtection(TNumero<TXiCours> ANumeroCours, TypeGenreAdministre AGenreAdministre,
                                    uint32_t ANumeroAdministre) {
    // Adds one entry that gives a user or a group access to a course. The number names a copy kept
    // in this base; its NoOriginal leads to the account in the users' base, where the
    // authorisations are read.
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursDroitsAcces);
    DansTransaction([&] {
        // Refusals that cancel the one course without counting as a failure: a child
        // shares its parent's protections, and who administers or only consults needs none.
        const auto annuler = [] { LeverRefus<TResultatBaseAnnulationTraitementSansErreur>(); };
        // Loops that create several entries catch this refusal and carry on, as CopierProtections
        // and AppliquerModeleCours do.
        if (FCours->GetPointeurArticleExistant(ANumeroCours)->ParenteCours == TypeParenteCours::CoursFils)
            annuler();
        // May be null. The tests on authorisations are then skipped and the entry is added.
        TBaseXiUtilisateurs* utilisateurs = GetBaseXiUtilisateurs();
        const auto exclue = [](TypeGenreAutorisation A) { return A == GA_Admin || A == GA_Consult; };
        if (AGenreAdministre == TypeGenreAdministre::User) {
            // A user is left out as the supervisor, or by the authorisation held in the profile
            // the server is running. That authorisation depends on the profile, so the same user
            // can be excluded under one and accepted under another.
            const uint32_t original = BaseOV()
                                          ->ObjetRequis<TXiCopieUtilisateur>()
                                          ->GetPointeurArticleExistant(ANumeroAdministre)
                                          ->NoOriginal;
            if (utilisateurs && (original == utilisateurs->Utilisateurs()->NumeroSuperviseur() ||
                                 exclue(utilisateurs->Affectations()->AutorisationUtilisateur(
                                     original, GetNumeroProfilServeurEnService()))))
                annuler();
        } else {
            // A group copy without an original is refused even when there is no users' base to
            // consult. A group's authorisation is read from the group itself, with no profile
            // involved.
            const uint32_t original = BaseOV()
                                          ->ObjetRequis<TXiCopieGroupeUtilisateur>()
                                          ->GetPointeurArticleExistant(ANumeroAdministre)
                                          ->NoOriginal;
            if (original == 0) annuler();
            if (utilisateurs &&
                exclue(utilisateurs->Groupes()->GetPointeurArticleExistant(original)->Autorisations))
                annuler();
        }
        TypeProtectionCours p;
        p.NumeroCours = ANumeroCours;
        p.Administre = TypeAdministre{AGenreAdministre, ANumeroAdministre};
        BaseOV()->ObjetRequis<TXiProtectionCours>()->AjouterArticle(p);
        Journaliser(TypeOperationUtilisateur::TO_CoursDroitsAcces, ANumeroCours);
    });
}

void TServiceCours::SupprimerProtection(TNumero<TXiProtectionCours> ANumeroProtectionCours) {
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursDroitsAcces);
    DansTransaction([&] {
        // The entry is looked up first because only it tells which course is concerned, and the
        // protection check is made on that course.
        auto* protections = BaseOV()->ObjetRequis<TXiProtectionCours>();
        ExigerDroitModifierCours();
        ExigerCoursNonProtege(protections->GetPointeurArticleExistant(ANumeroProtectionCours)->NumeroCours);
        protections->SupprimerArticle(ANumeroProtectionCours);
    });
}

void TServiceCours::SupprimerLesProtections(TNumero<TXiCours> ANumeroCours) {
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursDroitsAcces);
    // The outer transaction makes the removal whole: SupprimerProtection checks the right and the
    // protection again for each entry, and one refusal brings back those already removed. The
    // numbers are listed beforehand, since the loop deletes from the table it would otherwise be
    // reading.
    DansTransaction([&] {
        std::vector<uint32_t> liste;
        BaseOV()->ObjetRequis<TXiProtectionCours>()->ListerProtectionsDuCours(ANumeroCours, liste);
        for (const uint32_t p : liste) SupprimerProtection(p);
    });
}

void TServiceCours::ModifierProtection(TNumero<TXiCours> ANumeroCours, TypeProtectionAcces AProtection,
                                       TNumero<TXiCopieUtilisateur> ANumeroCopieUtilisateur) {
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursDroitsAcces);
    // Writes access mode and owner together; a caller that wants to keep one of them passes its
    // present value. A parent hands both to all its children so the family stays uniform, while a
    // child passed alone changes alone. The entries granting access are not touched.
    DansTransaction([&] {
        ExigerDroitModifierCours();
        const auto ecrire = [&](uint32_t n) {
            TypeCours c = *FCours->GetPointeurArticleExistant(n);
            c.Protection = AProtection;
            c.Proprietaire = ANumeroCopieUtilisateur;
            FCours->ModifierArticle(n, c);
        };
        ecrire(ANumeroCours);
        if (FCours->GetPointeurArticleExistant(ANumeroCours)->ParenteCours == TypeParenteCours::CoursPere)
            for (const uint32_t f : CoursFils(ANumeroCours)) ecrire(f);
        Journaliser(TypeOperationUtilisateur::TO_CoursDroitsAcces, ANumeroCours);
    });
}

void TServiceCours::EcrireMemoCours(uint32_t ANumeroCours, const QString& AMemo) {
    // Sets, replaces or removes the memo of one course. Suppose courses 5 and 9 share a memo: a
    // new text for 5 creates another article and points 5 to it, while 9 keeps the old one. An
    // empty text on a course without a memo does nothing.
    auto* memos = BaseOV()->ObjetRequis<TXiMemoCours>();
    const uint32_t memo = FCours->GetPointeurArticleExistant(ANumeroCours)->NumeroMemo;
    // A memo article another course still shares (a split-off course kept its number) is
    // never written nor deleted for this one: the course takes an article of its own.
    std::vector<uint32_t> partage;
    if (memo != 0) FCours->ListerCoursDuMemo(memo, partage);
    // With no memo the list stays empty and this is true as well, but the branches that use it
    // also require a memo.
    const bool seul = partage.size() <= 1;
    // The one case where the article is rewritten in place: no other course would see its text
    // change.
    if (memo != 0 && !AMemo.isEmpty() && seul) {
        TypeMemoCours m = *memos->GetPointeurArticleExistant(memo);
        m.Texte = AMemo;
        memos->ModifierArticle(memo, m);
    } else if (memo != 0 && AMemo.isEmpty()) {
        // The link is cut before the article is deleted, so the course never points to a memo that
        // is gone. A shared article only loses this link.
        EcrireChampCours(ANumeroCours, [](TypeCours& c) { c.NumeroMemo = 0; });
        if (seul) {
            try {
                memos->SupprimerArticle(memo);
            } catch (const Exception&) {
                // the course no longer points at it; an article left over harms nothing
            }
        }
    } else if (!AMemo.isEmpty()) {
        // Reached for a course without a memo and for one whose memo is shared. The article is
        // added first because its number is what the course stores.
        TypeMemoCours m;
        m.Texte = AMemo;
        const uint32_t nouveau = memos->AjouterArticle(m);
        EcrireChampCours(ANumeroCours, [&](TypeCours& c) { c.NumeroMemo = nouveau; });
    }
}

Ref<IResultat> TServiceCours::ModifierMemoTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                  const QString& AMemo, TypeDomaine ADomaineTraitement,
                                                  TTableauNumeros<TXiCours>& ATableauCoursDest,
                                                  TypeOptionOperationTableau AOption) {
    auto* memos = BaseOV()->ObjetRequis<TXiMemoCours>();
    // Writes the memo of the course it is given and no other. Unlike the field changes made
    // through ModifierChampSurDomaineTableau, a child's new memo is not repeated on its parent.
    const auto changer = [&](uint32_t n) { EcrireMemoCours(n, AMemo); };
    return OperationTableauCours(
        ATableauCours, TypeOperationUtilisateur::TO_CoursMemo, TypeOperationUtilisateur::TO_CoursMemo, true,
        false, &ATableauCoursDest, AOption, [&](uint32_t n) {
            const uint32_t resultat = DansTransaction([&] {
                ExigerDroitModifierCours();
                const TypeCours c = *FCours->GetPointeurArticleExistant(n);
                // The text is handed to every child, even one that already has it, and a child
                // outside the weeks undoes the whole parent.
                if (c.ParenteCours == TypeParenteCours::CoursPere) {
                    for (const uint32_t f : CoursFils(n))
                        AppliquerSurDomaineTraite(f, ADomaineTraitement, false, changer);
                    return CompacterSiActif(n);
                }
                // Texts are compared, not memo numbers, since two articles can hold the same
                // words. An unchanged text avoids a needless split.
                const QString actuel =
                    c.NumeroMemo != 0 ? memos->GetPointeurArticleExistant(c.NumeroMemo)->Texte : QString();
                if (actuel == AMemo) return n;
                return CompacterSiActif(AppliquerSurDomaineTraite(n, ADomaineTraitement, false, changer));
            });
            return std::pair(Ref<IResultat>(), resultat);
        });
}

Ref<IResultat> TServiceCours::ModifierMatiereTableauPere(const TTableauNumeros<TXiCours>& ATableauCours,
                                                         TNumero<TXiMatiere> ANumeroMatiere,
                                                         TypeOptionOperationTableau AOption) {
    return OperationTableauCours(
        ATableauCours, TypeOperationUtilisateur::TO_CoursMatiere, TypeOperationUtilisateur::TO_CoursMatiere,
        false, false, nullptr, AOption, [&](uint32_t n) {
            // A course that is not a parent returns without a change and counts as a success, so a
            // mixed selection can be passed without producing failures.
            DansTransaction([&] {
                ExigerDroitModifierCours();
                BaseOV()->ObjetRequis<TXiMatiere>()->VerifierArticle(ANumeroMatiere, false);
                TypeCours c = *FCours->GetPointeurArticleExistant(n);
                // Only a parent's own subject changes; its children keep theirs.
                if (c.ParenteCours != TypeParenteCours::CoursPere) return;
                // The parent needs at least one possible week that is not locked, although its
                // subject is changed as a whole and not week by week.
                if ((c.DomainePotentiel - SemainesVerrouillees()).EstDisjoint(cDomainePlein))
                    LeverRefus<TResultatBaseModificationHorsDomaine>();
                c.NumeroMatiere = ANumeroMatiere;
                FCours->ModifierArticle(n, c);
            });
            return std::pair(Ref<IResultat>(), n);
        });
}

void TServiceCours::ModifierMatiere(TNumero<TXiCours> ANumeroCours, TNumero<TXiMatiere> ANumeroMatiere,
                                    TypeDomaine ADomaineTraitement, TNumero<TXiCours>& ANumeroCoursDest) {
    // Set before the work, so that after a refusal the caller still holds the number of the
    // unchanged course; the assignment below happens only on success.
    ANumeroCoursDest = ANumeroCours;
    ANumeroCoursDest = OperationCours(
        TypeOperationUtilisateur::TO_CoursMatiere, TypeOperationUtilisateur::TO_CoursMatiere, [&] {
            ExigerCoursNonProtege(ANumeroCours);
            BaseOV()->ObjetRequis<TXiMatiere>()->VerifierArticle(ANumeroMatiere, false);
            // Locked weeks are taken out beforehand, so they keep their subject through the split.
            // Weeks 1 to 10 with 1 to 3 locked leave 4 to 10 to change. If all are locked, the
            // empty domain meets no course and is refused as out of domain.
            const TypeDomaine domaine = ADomaineTraitement - SemainesVerrouillees();
            // The subject is the course's own: a child's parent keeps its own.
            const auto changer = [&](uint32_t n) {
                EcrireChampCours(n, [&](TypeCours& c) { c.NumeroMatiere = ANumeroMatiere; });
            };
            if (FCours->GetPointeurArticleExistant(ANumeroCours)->ParenteCours != TypeParenteCours::CoursPere)
                return CompacterSiActif(AppliquerSurDomaineTraite(ANumeroCours, domaine, true, changer));
            // Each child is cut and changed separately, and one outside the weeks refuses the
            // change for the whole family. The parent's own subject stays;
            // ModifierMatiereTableauPere is the method for that.
            for (const uint32_t f : CoursFils(ANumeroCours))
                AppliquerSurDomaineTraite(f, domaine, true, changer);
            return CompacterSiActif(ANumeroCours);
        });
}

Ref<IResultat> TServiceCours::ModifierChampFamilleTableau(const TCardinalDynArray& ATableauCours,
                                                          TypeOperationUtilisateur AOperation,
                                                          TypeOptionOperationTableau AOption,
                                                          const std::function<void(uint32_t)>& AModifier) {
    // For changes that apply to a course whatever the week: nothing is split, numbers stay the
    // same and no destination array is needed. How far a change reaches into the family is decided
    // by AModifier, and each success is logged under AOperation.
    return OperationTableauCours(ATableauCours, AOperation, AOperation, false, false, nullptr, AOption,
                                 [&](uint32_t n) {
                                     AModifier(n);
                                     return std::pair(Ref<IResultat>(), n);
                                 });
}

void TServiceCours::EcrireChampCours(uint32_t ANumeroCours, const std::function<void(TypeCours&)>& AChamp) {
    // Reads the article, lets AChamp alter a copy and writes it back whole. AChamp must not modify
    // the same course in the base itself, because the copy written afterwards would overwrite that
    // change.
    TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    AChamp(c);
    FCours->ModifierArticle(ANumeroCours, c);
}

Ref<IResultat> TServiceCours::ModifierEffectifTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                      uint32_t AEffectif,
                                                      TypeOptionOperationTableau AOption) {
    return ModifierChampFamilleTableau(
        ATableauCours, TypeOperationUtilisateur::TO_CoursEffectif, AOption, [&](uint32_t n) {
            DansTransaction([&] {
                ExigerDroitModifierCours();
                const TypeCours c = *FCours->GetPointeurArticleExistant(n);
                // Unlike the changes limited to chosen weeks, this one reaches the locked weeks
                // too as soon as the course has one that is not locked.
                if ((c.DomainePotentiel - SemainesVerrouillees()).EstDisjoint(cDomainePlein))
                    LeverRefus<TResultatBaseModificationHorsDomaine>();
                const auto champ = [&](TypeCours& k) { k.EffectifCours = AEffectif; };
                EcrireChampCours(n, champ);
                // With parent 10 and children 11 and 12, a headcount set on 10 reaches all three;
                // set on 11 it reaches 11 and 10, and 12 keeps its own.
                if (c.ParenteCours == TypeParenteCours::CoursPere)
                    for (const uint32_t f : CoursFils(n)) EcrireChampCours(f, champ);
                if (c.ParenteCours == TypeParenteCours::CoursFils)
                    if (const uint32_t pere = CoursPereOuLuiMeme(n); pere != 0 && pere != n)
                        EcrireChampCours(pere, champ);
            });
        });
}

Ref<IResultat> TServiceCours::ModifierStatusExportSemravelTableau(
    const TTableauNumeros<TXiCours>& ATableauCours, TypeStatusExportationSemravel AStatusExportSemravel,
    TypeOptionOperationTableau AOption) {
    return ModifierChampFamilleTableau(
        ATableauCours, TypeOperationUtilisateur::TO_CoursStatusExportSemravel, AOption, [&](uint32_t n) {
            DansTransaction([&] {
                ExigerDroitModifierCours();
                ExigerCoursNonProtege(n);
                // A child is passed over quietly below, not refused. AppliquerModeleCours passes
                // children along with their parent and cancels on the first error, so a refusal
                // here would undo the whole template.
                const TypeCours c = *FCours->GetPointeurArticleExistant(n);
                // A child follows its parent: changed with it, never alone.
                if (c.ParenteCours == TypeParenteCours::CoursFils) return;
                const auto champ = [&](TypeCours& k) { k.StatusExportationSemravel = AStatusExportSemravel; };
                EcrireChampCours(n, champ);
                if (c.ParenteCours == TypeParenteCours::CoursPere)
                    for (const uint32_t f : CoursFils(n)) EcrireChampCours(f, champ);
            });
        });
}

Ref<IResultat> TServiceCours::ModifierRegroupementTableau(
    const TTableauNumeros<TXiCours>& ATableauCours, TNumero<TXiRegroupementCours> ANumeroRegroupementCours,
    TypeOptionOperationTableau AOption) {
    auto* regroupements = BaseOV()->ObjetRequis<TXiRegroupementCours>();
    return ModifierChampFamilleTableau(
        ATableauCours, TypeOperationUtilisateur::TO_CoursNoGroupe, AOption, [&](uint32_t n) {
            DansTransaction([&] {
                ExigerDroitModifierCours();
                const TypeCours c = *FCours->GetPointeurArticleExistant(n);
                const auto champ = [&](TypeCours& k) { k.NumeroRegroupement = ANumeroRegroupementCours; };
                // Course and children take the new grouping before the former one is offered for
                // deletion, or they would still count among its users.
                EcrireChampCours(n, champ);
                if (c.ParenteCours == TypeParenteCours::CoursPere)
                    for (const uint32_t f : CoursFils(n)) EcrireChampCours(f, champ);
                // The grouping service deletes the former grouping once no course uses it.
                const uint32_t ancien = c.NumeroRegroupement;
                // No deletion is tried when there was no former grouping, when it is the one just
                // set, or when it is already gone.
                if (ancien == 0 || ancien == ANumeroRegroupementCours ||
                    !regroupements->ArticleExiste(ancien))
                    return;
                // If courses 5 and 6 share a grouping, moving 5 leaves it in place because 6 still
                // uses it, and the refusal is swallowed so that the change to 5 stands. Moving 6
                // later lets it be deleted.
                try {
                    Local<IServiceRegroupementCours>()->Supprimer(ancien);
                } catch (const Exception&) {
                    // a grouping still used by other courses stays
                }
            });
        });
}

Ref<IResultat> TServiceCours::ModifierRespecterPausesTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                             bool ARespecterPauses,
                                                             TypeOptionOperationTableau AOption) {
    // A child in the array is recorded as a failure, because ModifierRespecterPauses accepts only
    // parents and simple courses.
    return ModifierChampFamilleTableau(ATableauCours, TypeOperationUtilisateur::TO_CoursRespecterPauses,
                                       AOption,
                                       [&](uint32_t n) { ModifierRespecterPauses(n, ARespecterPauses); });
}

void TServiceCours::ModifierRespecterPauses(uint32_t ANumeroCours, bool ARespecterPauses) {
    const TypeCours c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    if ((c.DomainePotentiel - SemainesVerrouillees()).EstDisjoint(cDomainePlein))
        LeverRefus<TResultatBaseModificationHorsDomaine>();
    // The setting belongs to the family as a whole: it is changed through the parent, which then
    // writes it to every child. The locked weeks are tested first, so a child with none unlocked
    // is refused as out of domain instead.
    if (c.ParenteCours == TypeParenteCours::CoursFils) LeverRefus<TResultatBaseContexteIncorrect>();
    const auto champ = [&](TypeCours& k) { k.RespecterPauses = ARespecterPauses; };
    EcrireChampCours(ANumeroCours, champ);
    if (c.ParenteCours == TypeParenteCours::CoursPere)
        for (const uint32_t f : CoursFils(ANumeroCours)) EcrireChampCours(f, champ);
}

void TServiceCours::AjouterUneDisponibilite(TNumero<TXiCours> ANumeroCours,
                                            TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine,
                                            int32_t APremierJour, int32_t ADernierJour,
                                            int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                            TypeResultatModificationDisponibilite& AResultat) {
    // Adding and removing share one method, told apart by this flag, so both follow the same rules
    // on protection, locked weeks and ranges of days.
    ModifierUneDisponibilite(true, ANumeroCours, AGenreDispo, ADomaine, APremierJour, ADernierJour,
                             APlaceJourDebut, APlaceJourFin, AResultat);
}

Ref<IResultat> TServiceCours::AjouterUneDisponibiliteTableau(
    const TTableauNumeros<TXiCours>& ATableauCours, TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine,
    int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin,
    int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
    TypeOptionOperationTableau AOption) {
    return ModifierUneDisponibiliteTableau(true, ATableauCours, AGenreDispo, ADomaine, APremierJour,
                                           ADernierJour, APlaceJourDebut, APlaceJourFin, ANbTotalementTraites,
                                           ANbTraitesPartiellement, ANbProteges, AOption);
}

// The three raw entry methods check no right of their own, being the steps of the
// service's own work (which runs as the supervisor); a client's call reaches them too, so
// a caller who only consults is refused.
void TServiceCours::AjouterDisponibilite(TNumero<TXiCours> ANumeroCours, int32_t ADebut, int32_t AFin,
                                         TypeDomaine ADomaine, TypeGenreDisponibilite AGenre) {
    ExigerAppelantNonConsultant(Appelant());
    Ref<IResultat> resultat;
    // ADebut and AFin are places counted over the whole grid, as ModifierUneDisponibilite computes
    // them, not a day with a place in it. The range is passed on as it stands, and the result
    // object is not read.
    AjouterDisponibiliteCours(ANumeroCours, ADebut, resultat, AGenre, ADomaine, AFin);
}

void TServiceCours::EnleverUneDisponibilite(TNumero<TXiCours> ANumeroCours,
                                            TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine,
                                            int32_t APremierJour, int32_t ADernierJour,
                                            int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                            TypeResultatModificationDisponibilite& AResultat) {
    ModifierUneDisponibilite(false, ANumeroCours, AGenreDispo, ADomaine, APremierJour, ADernierJour,
                             APlaceJourDebut, APlaceJourFin, AResultat);
}

Ref<IResultat> TServiceCours::EnleverUneDisponibiliteTableau(
    const TTableauNumeros<TXiCours>& ATableauCours, TypeGenreDisponibilite AGenreDispo, TypeDomaine ADomaine,
    int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin,
    int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
    TypeOptionOperationTableau AOption) {
    return ModifierUneDisponibiliteTableau(false, ATableauCours, AGenreDispo, ADomaine, APremierJour,
                                           ADernierJour, APlaceJourDebut, APlaceJourFin, ANbTotalementTraites,
                                           ANbTraitesPartiellement, ANbProteges, AOption);
}

void TServiceCours::EnleverDisponibilite(TNumero<TXiCours> ANumeroCours, int32_t ADebut, int32_t AFin,
                                         TypeDomaine ADomaine, TypeGenreDisponibilite AGenre) {
    ExigerAppelantNonConsultant(Appelant());
    Ref<IResultat> resultat;
    EnleverDisponibiliteCours(ANumeroCours, ADebut, resultat, AGenre, ADomaine, AFin);
}

void TServiceCours::SupprimerDisponibilitesDuGenre(TNumero<TXiCours> ANumeroCours,
                                                   TypeGenreDisponibilite AGenre) {
    // The same bar as for the two other raw methods: consultants are refused, and nothing else
    // about the caller is checked here.
    ExigerAppelantNonConsultant(Appelant());
    Ref<IResultat> resultat;
    SupprimerDisponibilitesCoursDuGenre(ANumeroCours, AGenre, resultat);
}

void TServiceCours::ModifierUneDisponibilite(bool AAjout, uint32_t ANumeroCours,
                                             TypeGenreDisponibilite AGenre, TypeDomaine ADomaine,
                                             int32_t APremierJour, int32_t ADernierJour,
                                             int32_t APlaceJourDebut, int32_t APlaceJourFin,
                                             TypeResultatModificationDisponibilite& AResultat) {
    // Written before anything can raise: the caller reads it on a refusal too.
    AResultat = TypeResultatModificationDisponibilite::RMI_Erreur;
    // Works out which places of the grid are meant and adds or removes them on the course's
    // parent, or on the course itself if it has none. AResultat moves from RMI_Erreur to RMI_OK
    // only at the end, so a refusal midway is reported as an error without further code.
    OperationCours(
        TypeOperationUtilisateur::TO_CoursIndispoSaisie, TypeOperationUtilisateur::TO_OperationNulle, [&] {
            // The outcome is set before raising, because that is how
            // ModifierUneDisponibiliteTableau tells a protected course from one that failed for
            // another reason.
            if (TParenteCours(*FParcours).CoursEstProtege(ANumeroCours)) {
                AResultat = TypeResultatModificationDisponibilite::RMI_Protege;
                LeverRefus<TResultatBaseAnnulationTraitementAvecErreur>();
            }
            // The locked weeks are tested on the course passed in; only afterwards does the parent
            // take its place as the target.
            const TypeCours& c = *FCours->GetPointeurArticleExistant(ANumeroCours);
            if ((c.DomainePotentiel - SemainesVerrouillees()).EstDisjoint(cDomainePlein))
                LeverRefus<TResultatBaseModificationHorsDomaine>();
            // A child's entries live on its parent.
            const uint32_t cible = CoursPereOuLuiMeme(ANumeroCours);
            if (cible == 0) LeverRefus<TResultatBaseContexteIncorrect>();
            const auto* temps = BaseOV()->Objet<TParametresTemps>();
            const int32_t n = temps ? temps->PlacesParJour() : 0;
            // Takes places counted over the whole grid: the day times the places per day, plus the
            // place within the day.
            const auto plage = [&](int32_t ADebut, int32_t AFin) {
                Ref<IResultat> r;
                if (AAjout)
                    AjouterDisponibiliteCours(cible, ADebut, r, AGenre, ADomaine, AFin);
                else
                    EnleverDisponibiliteCours(cible, ADebut, r, AGenre, ADomaine, AFin);
            };
            // One range when it is contiguous on the grid (one day, or whole days);
            // else one per day. Days in reverse order give nothing, whole days too:
            // a reversed range would be no range of the grid.
            if (ADernierJour < APremierJour) {
            } else if (APremierJour == ADernierJour || (APlaceJourDebut == 0 && APlaceJourFin == n - 1)) {
                // With 8 places a day, days 1 to 3 taken whole (places 0 to 7) run without a gap
                // from 0 + 8 = 8 to 7 + 24 = 31. Places 2 to 4 of day 2 alone give 18 to 20.
                plage(APlaceJourDebut + APremierJour * n, APlaceJourFin + ADernierJour * n);
            } else {
                // Places 2 to 4 on days 1 to 3, with 8 places a day, give 10 to 12, 18 to 20 and
                // 26 to 28. A single range from 10 to 28 would wrongly take in the hours between.
                for (int32_t d = APremierJour; d <= ADernierJour; ++d)
                    plage(APlaceJourDebut + d * n, APlaceJourFin + d * n);
            }
            // Days in reverse order reach this line too: nothing was written, yet the outcome is
            // RMI_OK.
            AResultat = TypeResultatModificationDisponibilite::RMI_OK;
            return ANumeroCours;
        });
}

Ref<IResultat> TServiceCours::ModifierUneDisponibiliteTableau(
    bool AAjout, const TCardinalDynArray& ATableauCours, TypeGenreDisponibilite AGenre, TypeDomaine ADomaine,
    int32_t APremierJour, int32_t ADernierJour, int32_t APlaceJourDebut, int32_t APlaceJourFin,
    int32_t& ANbTotalementTraites, int32_t& ANbTraitesPartiellement, int32_t& ANbProteges,
    TypeOptionOperationTableau AOption) {
    // Reset before the frame starts, so the counts are those of this call even if it ends by
    // raising.
    ANbTotalementTraites = ANbTraitesPartiellement = ANbProteges = 0;
    // Each course's outcome counts whether it succeeded or was refused.
    const auto compter = [&](TypeResultatModificationDisponibilite AResultat) {
        switch (AResultat) {
            case TypeResultatModificationDisponibilite::RMI_OK:
                ++ANbTotalementTraites;
                break;
            case TypeResultatModificationDisponibilite::RMI_Partielle:
                ++ANbTraitesPartiellement;
                break;
            case TypeResultatModificationDisponibilite::RMI_Protege:
                ++ANbProteges;
                break;
            // An error has no counter of its own, so the three totals can add up to less than the
            // number of courses. Of five courses, one protected and one with only locked weeks,
            // three count as done and one as protected.
            case TypeResultatModificationDisponibilite::RMI_Erreur:
                break;
        }
    };
    return OperationTableauCours(
        ATableauCours, TypeOperationUtilisateur::TO_CoursIndispoSaisie,
        TypeOperationUtilisateur::TO_OperationNulle, false, false, nullptr, AOption, [&](uint32_t n) {
            auto resultat = TypeResultatModificationDisponibilite::RMI_Erreur;
            // The outcome comes back by reference and is set even when the call raises, so it can
            // be counted in the handler. The exception is then passed on, because the frame has to
            // record the failure against the course.
            try {
                ModifierUneDisponibilite(AAjout, n, AGenre, ADomaine, APremierJour, ADernierJour,
                                         APlaceJourDebut, APlaceJourFin, resultat);
            } catch (...) {
                compter(resultat);
                throw;
            }
            compter(resultat);
            return std::pair(Ref<IResultat>(), n);
        });
}

void TServiceCours::ModifierAppelOblig(TNumero<TXiCours> ANumeroCours, bool AAppelOblig) {
    // Changes this course alone, with no effect on its parent or children; AppliquerModeleCours
    // passes every member of the family for that reason. The typology change calls it as well, for
    // each course that takes a typology with a stated preference.
    const auto operation = EnregistrerOperation(TypeOperationUtilisateur::TO_CoursAppelOblig);
    ExigerDroitModifierCours();
    ExigerCoursNonProtege(ANumeroCours);
    const TypeCours& c = *FCours->GetPointeurArticleExistant(ANumeroCours);
    if ((c.DomainePotentiel - SemainesVerrouillees()).EstDisjoint(cDomainePlein))
        LeverRefus<TResultatBaseModificationHorsDomaine>();
    EcrireChampCours(ANumeroCours, [&](TypeCours& k) { k.AppelOblig = AAppelOblig; });
}

Ref<IResultat> TServiceCours::ModifierAppelObligTableau(const TTableauNumeros<TXiCours>& ATableauCours,
                                                        bool AAppelOblig,
                                                        TypeOptionOperationTableau AOption) {
    // Right, protection and locked weeks are checked course by course in ModifierAppelOblig, so
    // one refused course is recorded without affecting those already changed, unless AOption
    // cancels the whole.
    return ModifierChampFamilleTableau(ATableauCours, TypeOperationUtilisateur::TO_CoursAppelOblig, AOption,
                                       [&](uint32_t n) { ModifierAppelOblig(n, AAppelOblig); });
}

}  // namespace orv
