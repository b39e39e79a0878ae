/*
 * Checks one course against a chosen list of constraint kinds on a weekly grid and picks the place
 * and weeks that suit it best. The static creators build a master context, set its grid or
 * options, then have an evaluator create the evaluation, which takes the master over. Cousins
 * declared on the context tell which courses weigh on which weeks, and through which dependence.
 * The evaluation scans the grid coordinate by coordinate; the number of mobile weeks, the cached
 * week evaluators and one place-value buffer are shared state, so a search drops that cache when
 * it begins and when it ends.
 */
#include "placement/engine/EvaluateurCours.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/schema/BaseXiOV.h"
#include "placement/constraints/FamillesContraintes.h"
#include "placement/engine/ContexteEvalCours.h"
#include "placement/ops/RessourcesLiees.h"

namespace orv {

// ---------------------------------------------------------------------------
// TEvaluateurCours

namespace {
using DepEvc = TypeDependanceCousinage;

// The kinds of the family table kept by AGarder, in table order.
template <class F>
TMetaContrainteClassDynArray MetasFamillesEvc(const F& AGarder) {
    TMetaContrainteClassDynArray metas;
    // AGarder filters without reordering, so the table's order becomes the order of the
    // evaluator's kinds.
    for (const TypeDescriptionFamille& d : TableFamillesContraintes())
        if (AGarder(d)) metas.push_back(MetaContrainteFamille(d.Famille));
    return metas;
}

// The master context of the planning base over ADomaine, its grid of whole days.
std::unique_ptr<TContexteMasterOV> CreerMasterEvc(const TypeDomaine& ADomaine, TBaseXiOV* ABase) {
    TBaseXiOV* base = ABase ? ABase : GetBaseXiOV();
    const TParametresTemps* temps = base->ObjetRequis<TParametresTemps>();
    // At least 1, because the next statement divides by it: 240 places a week at 48 a day give a
    // grid of 5 days.
    const int32_t parJour = std::max(temps->PlacesParJour(), 1);
    return std::make_unique<TContexteMasterOV>(temps->NombrePlacesSemaine() / parJour, parJour, ADomaine,
                                               base);
}

// The cast is unchecked. It holds for evaluations that come from CreerEvaluationPourContexte of
// TEvaluateurCours, which builds a TEvaluationCours.
std::unique_ptr<TEvaluationCours> EnEvaluationCoursEvc(std::unique_ptr<TEvaluation> AEvaluation) {
    return std::unique_ptr<TEvaluationCours>(static_cast<TEvaluationCours*>(AEvaluation.release()));
}
}  // namespace

TEvaluateurCours::TEvaluateurCours(std::span<const TMetaContrainteClass> AMetaContraintes,
                                   bool APourPlacementManuel, bool AProtegerFilsVerrouilles)
    : TEvaluateur({}, AMetaContraintes),
      FPourPlacementManuel(APourPlacementManuel),
      FProtegerFilsVerrouilles(AProtegerFilsVerrouilles) {}

std::unique_ptr<TEvaluateurCours> TEvaluateurCours::CreateComplet(
    std::span<const TMetaContrainteClass> AExclusions, bool APourPlacementManuel,
    bool AProtegerFilsVerrouilles) {
    // Exclusions are matched by constraint class, not by family number; an empty list keeps the
    // whole table.
    const TMetaContrainteClassDynArray metas = MetasFamillesEvc([&](const TypeDescriptionFamille& d) {
        const TMetaContrainteClass meta = MetaContrainteFamille(d.Famille);
        return std::find(AExclusions.begin(), AExclusions.end(), meta) == AExclusions.end();
    });
    return std::make_unique<TEvaluateurCours>(metas, APourPlacementManuel, AProtegerFilsVerrouilles);
}

// The choice rests on the Urgence flag of the family table, so a family joins or leaves this
// evaluator by its table entry and not by a change here.
std::unique_ptr<TEvaluateurCours> TEvaluateurCours::CreateUrgence(bool APourPlacementManuel,
                                                                  bool AProtegerFilsVerrouilles) {
    const TMetaContrainteClassDynArray metas =
        MetasFamillesEvc([](const TypeDescriptionFamille& d) { return d.Urgence; });
    return std::make_unique<TEvaluateurCours>(metas, APourPlacementManuel, AProtegerFilsVerrouilles);
}

// Same selection by table flag, here Superposition. GetGenantsDirects uses this shorter list to
// find the courses in the way.
std::unique_ptr<TEvaluateurCours> TEvaluateurCours::CreateSuperposition(bool APourPlacementManuel,
                                                                        bool AProtegerFilsVerrouilles) {
    const TMetaContrainteClassDynArray metas =
        MetasFamillesEvc([](const TypeDescriptionFamille& d) { return d.Superposition; });
    return std::make_unique<TEvaluateurCours>(metas, APourPlacementManuel, AProtegerFilsVerrouilles);
}

std::unique_ptr<TContexteEval> TEvaluateurCours::CreerContexte(uint32_t ACours,
                                                               TContexteMaster* AContexteMaster,
                                                               uint32_t ADuree,
                                                               const TypeDomaine& ADomaineSelfGenantFixe) {
    // Unchecked downcast: the master given here must be a TContexteMasterOV, as CreerMasterEvc
    // builds.
    auto* master = static_cast<TContexteMasterOV*>(AContexteMaster);
    TypeHoraire duree = TypeHoraire(ADuree);
    // The course is read from the base only when no duration is given, so a caller can evaluate it
    // with another length than its stored one.
    if (duree == 0) {
        TypeCours cours;
        master->Base()->ObjetRequis<TXiCours>()->LireArticle(ACours, cours);
        duree = cours.Duree;
    }
    return std::make_unique<TContexteEvalCours>(master, ACours, duree, ADomaineSelfGenantFixe);
}

std::unique_ptr<TEvaluation> TEvaluateurCours::CreerEvaluationPourContexte(
    std::unique_ptr<TContexteEval> AContexte) {
    // Ownership moves from the base-typed pointer to the course-typed one; nothing between the
    // release and the new owner may fail or return, or the context would leak.
    std::unique_ptr<TContexteEvalCours> contexte(static_cast<TContexteEvalCours*>(AContexte.release()));
    return std::make_unique<TEvaluationCours>(std::move(contexte), FPourPlacementManuel);
}

// For each evaluated resource but groups, walks its linked resources, then their course relations
// in the useful weeks, and creates one cousin per dependence. The evaluated course itself, the
// placements of other courses and their unplaced weeks are three separate cases. Previous cousins
// of a resource are cleared first, so calling this again does not pile them up.
void TEvaluateurCours::DeclarerCousinages(TContexteEval* AContexte) {
    auto* contexte = static_cast<TContexteEvalCours*>(AContexte);
    TBaseXiOV* base = contexte->Base();
    TXiCours* tableCours = base->ObjetRequis<TXiCours>();
    TXiRelationCours* tableRelations = base->ObjetRequis<TXiRelationCours>();
    TXiRelationParenteCours* parentes = base->Objet<TXiRelationParenteCours>();
    TContexteMaster* master = contexte->ContexteMaster();
    const TypeCours& evalue = contexte->FContenuCoursEvalue;
    const bool evalueEstPere = evalue.ParenteCours == TypeParenteCours::CoursPere;
    const TypeDomaine domaineEvalue = contexte->FDomaineEvalue;
    // Weeks outside the evaluated ones; they matter only to resources with a constraint that looks
    // beyond the evaluated weeks.
    const TypeDomaine hors = cDomainePlein - domaineEvalue;
    // Evaluated weeks that the course's potential weeks do not cover: evaluated 1 to 10 with
    // potential 1 to 8 gives 9 and 10.
    const TypeDomaine pot = domaineEvalue - evalue.DomainePotentiel;
    // One number per cell of the master grid is taken by real places, so the cell count itself
    // serves as the undefined place given to unplaced cousins below.
    const uint32_t placeIndefinie = uint32_t(master->GrilleMaster().NbCases());

    TCardinalDynArray liees;
    std::vector<uint32_t> relations;
    for (TRessourceEvaluee* r : contexte->FRessourcesEvaluees) {
        auto* ressource = static_cast<TRessourceEvalueeOV*>(r);
        if (ressource->FContenu.Genre == TypeGenreRessource::Groupe) continue;
        ressource->ClearCousinages();
        const TypeDomaine d = ressource->DomainePresence * contexte->FDomaineModeleRessource;
        const bool dependHors =
            ressource->DependDe(DepEvc::cHorsDomaine) || ressource->DependDe(DepEvc::cHorsDomaineSelf);
        // A resource absent from the evaluated weeks can still need cousins if one of its
        // constraints depends on weeks outside them; otherwise there is nothing to look up.
        if (d.EstVide() && !dependHors) continue;
        // With d as weeks 1 to 8 and pot as 9 and 10, the search covers 1 to 10, and the outside
        // weeks are added if a constraint depends on them. When d is empty, pot is left out and
        // only the outside weeks remain.
        TypeDomaine semaines = d.EstVide() ? TypeDomaine() : d + pot;
        if (dependHors) semaines = semaines + hors;

        ListeRessourcesLiees(ressource->FNumero, cLieesAvecComposantes | cLieesSallesDuGroupe, liees, base);
        for (uint32_t liee : liees) {
            tableRelations->ListerRelationsDeRessourceDansDomaine(liee, semaines, relations);
            for (uint32_t numeroRelation : relations) {
                TypeRelationCours relation;
                tableRelations->LireArticle(numeroRelation, relation);
                TypeCours cours;
                // A relation whose course cannot be read is skipped rather than treated as an
                // error.
                if (!tableCours->EssayerLireArticle(relation.NumeroCours, cours)) continue;
                // Parent courses do not become cousins themselves; their children are met through
                // their own relations.
                if (cours.ParenteCours == TypeParenteCours::CoursPere) continue;
                // Children of the evaluated parent do not block it, as they belong to the same
                // course. The exception is a locked child when FProtegerFilsVerrouilles is set: it
                // then goes on and is declared like any other course.
                if (evalueEstPere && cours.ParenteCours == TypeParenteCours::CoursFils && parentes &&
                    parentes->GetCoursPere(relation.NumeroCours) == contexte->FCoursEvalue &&
                    !(FProtegerFilsVerrouilles && EtatCoursVerrouille(cours.Etat)))
                    continue;
                // The query covers the weeks as a whole, so the relation's own weeks are cut down
                // here before any cousin is made from them.
                const TypeDomaine s = relation.DomaineRelation * semaines;
                if (s.EstVide()) continue;
                TRessourceOV* cousine = contexte->GetRessourceOV(relation.NumeroRessource);
                if (!cousine) continue;
                auto creer = [&](const TypeDomaine& ASemaines, const TypeCours& AContenu,
                                 DepEvc ADependance) {
                    contexte->CreerCousinage(ressource, cousine, numeroRelation, relation.NumeroCours,
                                             ASemaines, AContenu, ADependance);
                };

                // The evaluated course met through its own relation. It blocks itself as a fixed
                // cousin only if it is placed, and only in the weeks of FDomaineSelfGenantFixe;
                // the synchronous and outside-week dependences are declared whether it is placed
                // or not. The continue keeps it out of the handling of other courses below.
                if (relation.NumeroCours == contexte->FCoursEvalue) {
                    if (EtatCoursPlace(cours.Etat))
                        creer(((s * cours.DomaineCours) - hors) * contexte->FDomaineSelfGenantFixe, cours,
                              DepEvc::cFixe);
                    creer((s + pot) - hors, cours, DepEvc::cSynchroneSelf);
                    creer(s * cours.DomaineCours * hors, cours, DepEvc::cHorsDomaineSelf);
                    continue;
                }

                TypeDomaine nonPlace;
                // Placements come from the master context, not from the place stored in the
                // course; weeks of s without a placement come back in nonPlace.
                const TypeNumerosEtDomaines placements =
                    master->GetPlacements(relation.NumeroCours, s, nonPlace);
                // Several placements within the shared weeks: each weighs in the weeks it
                // holds that no earlier placement already claimed.
                TypeDomaine dejaPris;
                TypeCours copie = cours;
                for (const TypeNumeroEtDomaine& placement : placements) {
                    // With s as weeks 1 to 8, a first placement on 1 to 5 and a second on 4 to 8,
                    // the first weighs on 1 to 5 and the second on 6 to 8. Without this, weeks 4
                    // and 5 would count twice for the same course.
                    const TypeDomaine sp = (placement.Domaine * s) - dejaPris;
                    dejaPris = dejaPris + sp;
                    if (sp.EstVide()) continue;
                    copie.Place = int32_t(placement.Numero);
                    // The copy carries the whole weeks of the placement, while the cousin is
                    // limited to sp. The state is raised to Pose if needed, so that constraints
                    // see a placed course wherever the master gives it a place.
                    copie.DomaineCours = placement.Domaine;
                    if (!EtatCoursPlace(copie.Etat)) copie.Etat = Pose;
                    creer(sp * domaineEvalue, copie, DepEvc::cFixe);
                    if (ressource->DependDe(DepEvc::cHorsDomaine) && !(sp * hors).EstVide())
                        creer(sp * hors, copie, DepEvc::cHorsDomaine);
                }
                // These changes must follow the loop, since the same copy served the placements.
                // The remaining weeks are shown to constraints as a course still to be placed, at
                // the undefined place.
                copie.Etat = APoser;
                copie.Place = int32_t(placeIndefinie);
                // A mobile course that is not placed has no settled weeks yet, so the copy keeps
                // none.
                if (copie.CoursMobile) copie.DomaineCours = TypeDomaine();
                if (!nonPlace.EstVide() && ressource->DependDe(DepEvc::cNonPlace))
                    creer(nonPlace, copie, DepEvc::cNonPlace);
            }
        }
    }
}

std::unique_ptr<TEvaluationCours> TEvaluateurCours::CreerEvaluationMaster(
    uint32_t ACours, const TypeDomaine& ADomaine, TypeOptionsContrainteOV AOptions,
    const TypePonderationsCalculateur& APonderationsCalculateur, bool APourPlacementManuel,
    bool AProtegerFilsVerrouilles, TBaseXiOV* ABase) {
    std::unique_ptr<TContexteMasterOV> master = CreerMasterEvc(ADomaine, ABase);
    // Place values are switched on before the evaluation is created, so that its context is built
    // on a master already set up.
    if (AOptions.Contient(TypeOptionContrainteOV::oeAvecValeursPlaces))
        master->ActiverValeursPlaces(APonderationsCalculateur);
    auto evaluateur = CreateComplet({}, APourPlacementManuel, AProtegerFilsVerrouilles);
    auto evaluation = evaluateur->CreerEvaluation(ACours, master.get(), 0, TypeDomaine());
    master.release();  // the evaluation's context owns it now
    return EnEvaluationCoursEvc(std::move(evaluation));
}

std::unique_ptr<TEvaluationCours> TEvaluateurCours::CreerEvaluationSimple(
    uint32_t ACours, const TypeDomaine& ADomaine, bool APourPlacementManuel, bool AProtegerFilsVerrouilles,
    std::span<const TMetaContrainteClass> AMetaContraintes, const TypeGrille& AGrille, TBaseXiOV* ABase) {
    std::unique_ptr<TContexteMasterOV> master = CreerMasterEvc(ADomaine, ABase);
    // The grid must be restricted before CreerEvaluation, which builds the context on this master.
    master->SetGrilleUser(AGrille);
    std::unique_ptr<TEvaluateurCours> evaluateur =
        AMetaContraintes.empty() ? CreateComplet({}, APourPlacementManuel, AProtegerFilsVerrouilles)
                                 : std::make_unique<TEvaluateurCours>(AMetaContraintes, false, false);
    auto evaluation = evaluateur->CreerEvaluation(ACours, master.get(), 0, TypeDomaine());
    master.release();
    return EnEvaluationCoursEvc(std::move(evaluation));
}

// Same path as the other creators, but with a grid reduced to one place, so a scan of the
// evaluation has a single coordinate to visit.
std::unique_ptr<TEvaluationCours> TEvaluateurCours::CreerEvaluationPlaceUnique(
    uint32_t ACours, const TypeDomaine& ADomaine, uint32_t APlace, TypeOptionsContrainteOV,
    bool APourPlacementManuel, bool AProtegerFilsVerrouilles, TBaseXiOV* ABase) {
    std::unique_ptr<TContexteMasterOV> master = CreerMasterEvc(ADomaine, ABase);
    master->SetGrillePlaceUnique(APlace);
    auto evaluateur = CreateComplet({}, APourPlacementManuel, AProtegerFilsVerrouilles);
    auto evaluation = evaluateur->CreerEvaluation(ACours, master.get(), 0, TypeDomaine());
    master.release();
    return EnEvaluationCoursEvc(std::move(evaluation));
}

TypeNumerosEtDomaines TEvaluateurCours::GetGenantsDirects(uint32_t ACours, const TypeDomaine& ADomaine,
                                                          uint32_t APlace,
                                                          const TypeDomaine& ADomaineSelfGenantFixe,
                                                          bool APourPlacementManuel,
                                                          bool AProtegerFilsVerrouilles, TBaseXiOV* ABase) {
    std::unique_ptr<TContexteMasterOV> master = CreerMasterEvc(ADomaine, ABase);
    master->SetGrillePlaceUnique(APlace);
    // Taken while the local pointer still holds the master; after the release below that pointer
    // is null.
    const TypeCoordGrille coord = master->PlaceEnCoord(APlace);
    auto evaluateur = CreateSuperposition(APourPlacementManuel, AProtegerFilsVerrouilles);
    auto evaluation = evaluateur->CreerEvaluation(ACours, master.get(), 0, ADomaineSelfGenantFixe);
    master.release();
    // The evaluation, and the master with it, lives until this returns; the result is handed back
    // by value.
    return evaluation->GetGenantsDirects(coord, ADomaine);
}

// ---------------------------------------------------------------------------
// TEvaluationCours

TEvaluationCours::TEvaluationCours(std::unique_ptr<TContexteEvalCours> AContexte, bool APourPlacementManuel)
    : TEvaluation(std::move(AContexte)), FPourPlacementManuel(APourPlacementManuel) {
    // Called from a constructor, the virtual call resolves to this class's own CreerValeurPlace,
    // which makes the cast right. An override in a derived class would not be used here.
    FValeurPlace.reset(static_cast<TValeurPlaceCours*>(CreerValeurPlace().release()));
}

TEvaluationCours::~TEvaluationCours() = default;

TContexteEvalCours* TEvaluationCours::ContexteCours() const {
    return static_cast<TContexteEvalCours*>(FContexte.get());
}

TypeEvaluateursDomaines TEvaluationCours::CreerEvaluateursDomaines() {
    TypeEvaluateursDomaines evaluateurs = TEvaluation::CreerEvaluateursDomaines();
    const TypeCours& cours = ContexteCours()->FContenuCoursEvalue;
    if (cours.CoursMobile) {
        // The count is copied into the evaluator, so a change of FNbSemainesMobiles takes effect
        // only once the evaluators are rebuilt. For a course of 10 weeks, 0 gives 10, 4 gives 4
        // and 15 gives 10.
        const int32_t nombre = FNbSemainesMobiles == 0 ? cours.NombreSemaines
                                                       : std::min(FNbSemainesMobiles, cours.NombreSemaines);
        evaluateurs.push_back(std::make_unique<TEvaluateurDomaineMobile>(nombre));
        evaluateurs.push_back(std::make_unique<TEvaluateurDomaineMeilleurePlace>(this));
    }
    return evaluateurs;
}

std::unique_ptr<TValeurPlace> TEvaluationCours::CreerValeurPlace() {
    return std::make_unique<TValeurPlaceCours>();
}

std::unique_ptr<TDiagnosticPlace> TEvaluationCours::CreerDiagnosticPlace() {
    return std::make_unique<TDiagnosticPlaceCours>(FContexte->FDomaineEvalue, FPourPlacementManuel);
}

TypeIntegerParSemaine TEvaluationCours::ValeursParSemaine(const TypeCoordGrille& ACoord,
                                                          const TypeDomaine& ADomaine) {
    // The buffer is refilled for this coordinate before it is read. It is shared by the whole
    // evaluation, so its content lasts only until the next call.
    GetValeurPlace(ACoord, FValeurPlace.get(), false);
    return FValeurPlace->EstimerAncienneValeur(ADomaine);
}

// Smaller is better. Without lunch parameters, or without grouping around lunch, the term is the
// start slot itself and earlier slots win. Otherwise it is the distance from the middle to the
// nearer end of the course: with the middle at 8 and a duration of 2, starts 6 and 8 both give 0,
// start 3 gives 3 and start 10 gives 2.
int32_t TEvaluationCours::EcartHoraire(TypeHoraire AHoraire) const {
    const TParametresDemiPension* dp = ContexteCours()->Base()->Objet<TParametresDemiPension>();
    if (!dp || !dp->RegroupementAutourDP()) return AHoraire;
    const int32_t milieu = dp->PlaceDemiJournee();
    return std::min(std::abs(milieu - AHoraire), std::abs(milieu - (AHoraire + FContexte->FDureeEvaluee)));
}

namespace {
// The change of the number of mobile weeks rebuilds the week evaluators that depend on it.
class TNbSemainesMobilesEvc {
public:
    // The value is set before the cache is dropped, so that evaluators built afterwards read the
    // new count.
    TNbSemainesMobilesEvc(int32_t& ANombre, int32_t AValeur, const std::function<void()>& AInvalider)
        : FNombre(ANombre), FInvalider(AInvalider) {
        FNombre = AValeur;
        FInvalider();
    }
    // Runs on every way out of the search. It goes back to 0, the course's own number of weeks,
    // and not to the earlier value, so nested guards would not restore the outer one.
    ~TNbSemainesMobilesEvc() {
        FNombre = 0;
        FInvalider();
    }

private:
    // A reference to the evaluation's member: the evaluation must outlive the guard.
    int32_t& FNombre;
    std::function<void()> FInvalider;
};

// Weeks are numbered from 1, and the values are indexed by that number, so index 0 is not read.
int32_t TotalEvc(const TypeIntegerParSemaine& AValeurs, const TypeDomaine& ADomaine) {
    int32_t total = 0;
    for (int w = 1; w <= 52; ++w)
        if (ADomaine.Contient(unsigned(w))) total += AValeurs[w];
    return total;
}
}  // namespace

// Criteria are applied in strict order: no conflict, more weeks, higher total, higher class,
// smaller time term. A candidate with 12 free weeks thus beats one with 11 whatever their totals.
// On a full tie the answer is false, so the coordinate scanned first stays the best.
bool TEvaluationCours::CandidatMeilleur(TypeCandidatPlace& ACandidat, TypeCandidatPlace& AMeilleur) {
    if (ACandidat.Conflit != AMeilleur.Conflit) return !ACandidat.Conflit;
    if (ACandidat.NbSemaines != AMeilleur.NbSemaines) return ACandidat.NbSemaines > AMeilleur.NbSemaines;
    // Reached only when conflict and week count tie, which spares the place values of candidates
    // already decided. The results stay in both candidates, so the best is not valued again at the
    // next tie.
    for (TypeCandidatPlace* c : {&ACandidat, &AMeilleur})
        if (!c->TotalCalcule) {
            c->Valeurs = ValeursParSemaine(c->Coord, c->Domaine);
            c->Total = TotalEvc(c->Valeurs, c->Domaine);
            c->TotalCalcule = true;
        }
    if (ACandidat.Total != AMeilleur.Total) return ACandidat.Total > AMeilleur.Total;
    if (ACandidat.Classe != AMeilleur.Classe) return ACandidat.Classe > AMeilleur.Classe;
    return ACandidat.Ecart < AMeilleur.Ecart;
}

bool TEvaluationCours::MeilleurePlaceCours(const TypeDomaine& ADomaine, int32_t ANombreSeances,
                                           bool AAvecDomaineResidu,
                                           const TypeEnsembleCardinal& APlacesPrioritaires,
                                           TypeCoordGrille& AMeilleureCoord, TypeDomaine& AMeilleurDomaine,
                                           TypeDomaineParPlace* ADomaineParCoord,
                                           TypeDomaineParPlace* ADomaineImpossibleParCoord,
                                           TIntegerParSemaineParPlace* AValeursDetaillees) {
    // A named variable, because the guard must live through the whole scan; as an unnamed
    // temporary it would reset the count at once.
    const TNbSemainesMobilesEvc mobiles(FNbSemainesMobiles, ANombreSeances, [this] {
        FEvaluateursDomainesEnCache = false;
        FEvaluateursDomaines.clear();
    });
    TContexteMaster* master = FContexte->ContexteMaster();
    TypeCandidatPlace meilleur;
    // The starting best is in conflict and has no weeks, so a candidate without conflict, or with
    // at least one week, replaces it.
    meilleur.Ecart = master->GrilleMaster().FNbHoraires;
    meilleur.TotalCalcule = true;  // the sentinel's total is 0 and needs no place
    const TypeCoordGrille actuelle =
        master->PlaceEnCoord(uint32_t(ContexteCours()->FContenuCoursEvalue.Place));

    if (!ADomaine.EstVide()) {
        TypeParcoursGrille parcours;
        parcours.Init(FContexte->FGrilleEval);
        while (parcours.MoveNext()) {
            const TypeCoordGrille& coord = parcours.Courant();
            TypeDomaine impossible;
            TypeDomaine meilleurDomaine = MeilleurDomaine(coord, ADomaine, false, impossible);
            // Second attempt with residual weeks, tried only if the first found some weeks but too
            // few and the course has a valid current place: 3 weeks found of 5 asked for triggers
            // it, 0 found does not.
            if (AAvecDomaineResidu && !meilleurDomaine.EstVide() && !actuelle.EstInvalide() &&
                meilleurDomaine.NombreSemaines() < ANombreSeances)
                meilleurDomaine = MeilleurDomaine(coord, ADomaine, true, impossible);
            if (ADomaineParCoord) ADomaineParCoord->SetDomaine(coord, meilleurDomaine);
            if (ADomaineImpossibleParCoord) ADomaineImpossibleParCoord->SetDomaine(coord, impossible);

            TypeCandidatPlace candidat;
            // One impossible week among the chosen ones is enough to put the whole candidate in
            // conflict; an empty choice has no conflict.
            candidat.Conflit = !meilleurDomaine.EstDisjoint(impossible);
            candidat.NbSemaines = meilleurDomaine.NombreSemaines();
            const uint32_t place = master->CoordEnPlace(coord);
            // A preferred place gets 2 even when it is also the current one, so preference wins
            // over staying put.
            candidat.Classe = APlacesPrioritaires.Contains(place) ? 2 : (coord == actuelle ? 1 : 0);
            candidat.Ecart = EcartHoraire(coord.Horaire);
            candidat.Coord = coord;
            candidat.Domaine = meilleurDomaine;
            if (CandidatMeilleur(candidat, meilleur)) meilleur = candidat;
            if (AValeursDetaillees) {
                // The comparison may have been settled without values, so they are computed here
                // for the table; otherwise those of the comparison are reused.
                if (!candidat.TotalCalcule) candidat.Valeurs = ValeursParSemaine(coord, meilleurDomaine);
                AValeursDetaillees->SetVals(coord, candidat.Valeurs);
            }
        }
    }
    // Success needs both weeks and no conflict. A candidate without weeks counts as free of
    // conflict, so callers must test the result before they use the coordinate.
    const bool trouve = meilleur.NbSemaines > 0 && !meilleur.Conflit;
    AMeilleureCoord = meilleur.Conflit ? TypeCoordGrille::HorsGrille() : meilleur.Coord;
    AMeilleurDomaine = meilleur.Domaine;
    return trouve;
}

bool TEvaluationCours::MeilleurePlaceCours(const TypeDomaine& ADomaine, int32_t ANombreSeances,
                                           const TypeEnsembleCardinal& APlacesPrioritaires,
                                           TypeCoordGrille& AMeilleureCoord, TypeDomaine& AMeilleurDomaine) {
    return MeilleurePlaceCours(ADomaine, ANombreSeances, false, APlacesPrioritaires, AMeilleureCoord,
                               AMeilleurDomaine, nullptr, nullptr, nullptr);
}

bool TEvaluationCours::NbSeancesPlacables(const TypeDomaine& ADomaine, int32_t ANombreSeances,
                                          int32_t& APlacablesMemePlace, int32_t& APlacablesTotal) {
    APlacablesMemePlace = 0;
    APlacablesTotal = 0;
    if (ADomaine.EstVide()) return true;
    const TypeCours& cours = ContexteCours()->FContenuCoursEvalue;
    // With a constraint that ties weeks together, weeks taken at different places cannot be added
    // up, and the total is then that of the best single place. Without one, the total is the union
    // over the places.
    const bool interSemaine =
        AvecContrainteDeCategorie(TypeCategorieContrainte::cCategorieContrainteInterSemaine);
    const bool nonPlace = !EtatCoursPlace(cours.Etat);
    const bool superposable = cours.Fractionnement == TypeGenreFractionnement::Superposable;
    const TNbSemainesMobilesEvc mobiles(FNbSemainesMobiles, ANombreSeances, [this] {
        FEvaluateursDomainesEnCache = false;
        FEvaluateursDomaines.clear();
    });
    TypeDomaine u;
    TypeParcoursGrille parcours;
    parcours.Init(FContexte->FGrilleEval);
    while (parcours.MoveNext()) {
        const TypeCoordGrille& coord = parcours.Courant();
        TypeDomaine impossible;
        // Impossible weeks are taken out here instead of marking a conflict: best weeks 1 to 6
        // with 5 and 6 impossible leave 4.
        TypeDomaine placable = MeilleurDomaine(coord, ADomaine, false, impossible) - impossible;
        // The retry with residual weeks is kept for placed courses under a cross-week constraint,
        // and for places that offer some weeks but fewer than asked for.
        if (interSemaine && !nonPlace && !placable.EstVide() && placable.NombreSemaines() < ANombreSeances)
            placable = MeilleurDomaine(coord, ADomaine, true, impossible) - impossible;
        const int32_t nombre = placable.NombreSemaines();
        // Strictly greater, so on equal counts the first place scanned supplies the weeks.
        if (nombre > APlacablesMemePlace) {
            APlacablesMemePlace = nombre;
            if (interSemaine) u = placable;
        }
        if (!interSemaine) u = u + placable;
    }
    const int32_t total = u.NombreSemaines();
    // Asked for 6, with one place free in weeks 1 to 4 and another in 3 to 7: the same-place count
    // is 5, the union has 7 weeks and the total is capped at 6. Under a cross-week constraint the
    // total is 5.
    APlacablesTotal = std::min(total, ANombreSeances);
    // False only for a partial result, some weeks but fewer than asked for, when the course is
    // superposable or weeks are tied together. No placeable week at all gives true, so callers
    // must also read the counts.
    return !(total > 0 && total < ANombreSeances && (superposable || interSemaine));
}

// ---------------------------------------------------------------------------
// Week evaluators

TypeAcceptationSemaine TEvaluateurDomaineMobile::AccepterSemaine(int32_t, bool,
                                                                 const TypeDomaine& ADomaineSupp) {
    // For 4 weeks wanted, a set of 3 accepts another week, a set of exactly 4 refuses it as
    // saturated, and a larger set gets the plain refusal.
    const int32_t nombre = ADomaineSupp.NombreSemaines();
    if (nombre == FNbSemaines) return cSemaineRefuseeSaturation;
    return nombre > FNbSemaines ? cSemaineRefusee : cSemaineAcceptee;
}

void TEvaluateurDomaineMeilleurePlace::Initialiser(const TypeCoordGrille& ACoord,
                                                   const TypeDomaine& ADomaine) {
    // The values of a coordinate are computed in one go and kept, so this must run before
    // ValeurSemaine is asked about that coordinate; otherwise it would answer with zeros or with
    // the previous coordinate's values.
    FValeurParSemaine = FEvaluation->ValeursParSemaine(ACoord, ADomaine);
}

int32_t TEvaluateurDomaineMeilleurePlace::ValeurSemaine(int32_t ASemaine) {
    return FValeurParSemaine[ASemaine];
}

}  // namespace orv
