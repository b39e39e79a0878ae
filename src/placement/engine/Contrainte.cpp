/*
 * Runs the walk by which a constraint collects the cousins of its evaluated resource, and supplies
 * the neutral defaults of the base constraint. Appliquer drives everything: it sets up the
 * per-place store, lets the subclass initialise, then passes each accepted cousin to the
 * contribution for its dependency kind. Those contributions can file cousins by place through the
 * Ajouter helpers, which leave out the weeks the context already holds as direct blockers. The
 * store and the over-diagnostic flag are set only by Appliquer, so the helpers depend on it having
 * started.
 */
#include "placement/engine/Contrainte.h"

#include "placement/engine/Evaluation.h"

namespace orv {

// ---------------------------------------------------------------------------
// TContrainte

TContrainte::~TContrainte() {
    FContexte = nullptr;  // the evaluation's, not ours
}

// Adds nothing to the value: a constraint that only yields findings need not override it.
void TContrainte::CalculerValeur(const TypeCoordGrille&, TValeurPlace*) {}

std::unique_ptr<TEvaluateurDomaine> TContrainte::GetEvaluateurDomaine() {
    return {};
}

// ---------------------------------------------------------------------------
// TContrainteCousins

namespace {
// Dependency kinds in the order of the cousin walk, each with the contribution it gets.
constexpr TypeDependanceCousinage cOrdreParcoursCousins[] = {TypeDependanceCousinage::cFixe,
                                                             TypeDependanceCousinage::cSynchrone,
                                                             TypeDependanceCousinage::cSynchroneSelf,
                                                             TypeDependanceCousinage::cHorsDomaine,
                                                             TypeDependanceCousinage::cHorsDomaineSelf,
                                                             TypeDependanceCousinage::cNonPlace};
}  // namespace

TContrainteCousins::TContrainteCousins(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
    : TContrainteRessource(AContexte, ARessource), FAvecSurDiagnostic(false) {
    // AvecSurDiagnostic is the subclass's answer: asked once the object is whole, by the
    // first walk, since a constructor cannot reach the subclass.
}

TContrainteCousins::~TContrainteCousins() = default;

bool TContrainteCousins::AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) {
    if (ADependance == TypeDependanceCousinage::cHorsDomaine ||
        ADependance == TypeDependanceCousinage::cHorsDomaineSelf)
        return true;
    // With evaluated weeks 1 to 4, a cousin in weeks 3 to 5 is kept and one in weeks 6 to 8 is
    // skipped. The kinds outside the domain returned above, since this test could reject the very
    // cousins they stand for.
    return !ACousinage->DomaineCousinage.EstDisjoint(FContexte->FDomaineEvalue);
}

bool TContrainteCousins::Appliquer() {
    // Read before any contribution runs, because DomaineGenantDirect depends on it; each new
    // Appliquer reads it again.
    FAvecSurDiagnostic = AvecSurDiagnostic();
    // A fresh store on every call drops the references of an earlier walk. It exists before
    // Initialiser, so the subclass may already file cousins there.
    FGenantsParPlace = std::make_unique<TInfosParPlace>(FContexte->GrilleMaster());
    Initialiser();
    const TypeDependancesCousinages dependances = DependancesGerees();
    for (TypeDependanceCousinage dependance : cOrdreParcoursCousins) {
        if (!dependances.Contient(dependance)) continue;
        const TCousinages cousinages = FRessource->GetCousinages(dependance);
        for (int32_t i = 0; i < cousinages.Count(); ++i) {
            TCousinage* cousinage = cousinages.GetVal(i);
            if (!AccepterCousinage(cousinage, dependance)) continue;
            switch (dependance) {
                case TypeDependanceCousinage::cFixe:
                    ContribuerCousinageFixe(cousinage);
                    break;
                case TypeDependanceCousinage::cSynchrone:
                // Both synchronous kinds share one contribution, which is not told which of the
                // two it received.
                case TypeDependanceCousinage::cSynchroneSelf:
                    ContribuerCousinageSynchrone(cousinage);
                    break;
                case TypeDependanceCousinage::cHorsDomaine:
                    ContribuerCousinageHorsDomaine(cousinage, false);
                    break;
                case TypeDependanceCousinage::cHorsDomaineSelf:
                    ContribuerCousinageHorsDomaine(cousinage, true);
                    break;
                case TypeDependanceCousinage::cNonPlace:
                    ContribuerCousinageNonPlace(cousinage);
                    break;
            }
        }
    }
    // Comes after the last cousin, so the subclass decides on the complete collection; False makes
    // the evaluator drop the constraint.
    return Finaliser();
}

TypeDomaine TContrainteCousins::DomaineGenantDirect(const TypeCoordGrille& ACoord,
                                                    const TCousinage* ACousinage) const {
    // An empty answer means nothing is subtracted, so the cousin is then reported over all its
    // weeks.
    if (FAvecSurDiagnostic || !FContexte->FGenantsDirects) return {};
    return FContexte->FGenantsDirects->GetDomaine(ACoord, ACousinage->NumeroCousin);
}

// ADomaine is output only: its incoming value is overwritten, even when nothing gets recorded. A
// cousin in weeks 1 to 6 that blocks directly in weeks 2 and 3 is recorded for weeks 1 and 4 to 6.
void TContrainteCousins::AjouterCousinGenant(const TypeCoordGrille& ACoord, TCousinage* ACousinage,
                                             TypeDomaine& ADomaine) {
    ADomaine = ACousinage->DomaineCousinage - DomaineGenantDirect(ACoord, ACousinage);
    AjouterGenantSurPlace(ACoord, ACousinage, ADomaine);
}

void TContrainteCousins::AjouterGenantSurPlace(const TypeCoordGrille& ACoord, TCousinage* ACousinage,
                                               const TypeDomaine& ADomaine) {
    if (ADomaine == cDomaineVide) return;
    // The store keeps the bare address as an integer, so the cousin must stay alive as long as the
    // reference is used.
    FGenantsParPlace->AjouterReferenceSurDomaine(ACoord, reinterpret_cast<intptr_t>(ACousinage), ADomaine);
}

bool TContrainteCousins::CousinDansGrille(const TCousinage* ACousinage) const {
    return FContexte->FGrilleEval.ContientJour(ACousinage->CoordCousin.Jour);
}

// ---------------------------------------------------------------------------
// TMetaContrainte

void TMetaContrainte::AjouterALaListe(std::unique_ptr<TContrainte> AContrainte, TypeListeContraintes& AListe,
                                      int32_t& ANombre) {
    // The list size is capacity here and ANombre the real count: the first addition makes 10
    // slots, the eleventh 20. Slots from ANombre onwards hold null until the caller trims them.
    if (int32_t(AListe.size()) <= ANombre) AListe.resize(size_t(ANombre) + 10);
    AListe[size_t(ANombre)] = std::move(AContrainte);
    ++ANombre;
}

}  // namespace orv
