/*
 * Accumulates contributions week by week in cells reached by an index, or by a grid coordinate
 * first turned into one. A cell is created when something is first added to it, in block memory
 * owned by the container, and starts with the container's resource. That resource stays set only
 * while the additions remain homogeneous with it. With details on, an addition also chains a
 * record to its cell. Counts and bit masks share the same per-week values, so mixing both kinds in
 * one cell would garble them.
 */
#include "placement/constraints/Cumuls.h"

#include <algorithm>
#include <limits>
#include <new>

#include "placement/engine/RessourceEvaluee.h"
#include "placement/model/SemainesDomaine.h"

namespace orv {

namespace {

// Cumuls and details hold no resource of their own: nothing to finalise on release.
constexpr uint32_t cBlocCumuls = 50;

}  // namespace

// ---------------------------------------------------------------------------
// TCumul

void TCumul::AjouterDetail(TDetailCumul* ADetail) {
    if (!ADetail) return;
    // The new detail goes to the head, so the list reads newest first. Its link is overwritten, so
    // a detail can belong to one cell only.
    ADetail->DetailSuivant = RefPremierDetail;
    RefPremierDetail = ADetail;
}

TypeDomaine TCumul::DomaineDepassantSeuil(int32_t ASeuil, TypeDomaine ADomaine) const {
    // Only weeks this cell has already counted are handed to the comparison.
    return TMethodesIntegerParSemaine::DomaineDepassantSeuil(CumulParSemaine, ASeuil, ADomaine * Domaine);
}

void TCumul::SuivreMax(TypeDomaine ADomaine) {
    // The peak only rises: a later negative contribution lowers the week's value but not CumulMax.
    PourChaqueSemaine(ADomaine, [&](int w) { CumulMax = std::max(CumulMax, CumulParSemaine[w]); });
}

void TCumul::OublierRessourceSiNonCouverte(const TRessourceCousine* ACousine) {
    if (FRessource && !FRessource->CouvertePar(ACousine)) FRessource = nullptr;
}

void TCumul::Incrementer(const TRessourceCousine* ACousine, TypeDomaine ADomaine, int32_t AContribution) {
    const TypeDomaine semaines = ADomaine * cDomainePlein;
    if (AContribution == 0 || semaines.EstVide()) return;
    // One uncovered cousin resource leaves the count homogeneous; a second one does not.
    if (FRessource && !FRessource->CouvertePar(ACousine)) {
        // The first uncovered cousin is remembered and may come back any number of times; a
        // different one clears FRessource for good, which also ends this test.
        if (!FRessourcePartielle)
            FRessourcePartielle = ACousine;
        else if (FRessourcePartielle != ACousine)
            FRessource = nullptr;
    }
    Domaine = Domaine + semaines;
    // For example, 2 over weeks 3 and 4, then 1 over week 4, gives 2 and 3, a peak of 3 and two
    // elements.
    PourChaqueSemaine(semaines, [&](int w) { CumulParSemaine[w] += AContribution; });
    SuivreMax(semaines);
    ++NbElems;
}

void TCumul::Disjonction(const TRessourceCousine* ACousine, TypeDomaine ADomaine, int32_t AMasque) {
    const TypeDomaine semaines = ADomaine * cDomainePlein;
    if (AMasque == 0 || semaines.EstVide()) return;
    // Stricter than Incrementer: a single uncovered cousin is enough to drop the resource.
    OublierRessourceSiNonCouverte(ACousine);
    Domaine = Domaine + semaines;
    // The weeks now hold bits, not amounts (masks 1 and 4 give 5), so the peak is pinned at the
    // largest value instead of being computed.
    CumulMax = std::numeric_limits<int32_t>::max();
    PourChaqueSemaine(semaines, [&](int w) { CumulParSemaine[w] |= AMasque; });
    ++NbElems;
}

void TCumul::Cumuler(const TRessourceCousine* ACousine, const TypeIntegerParSemaine& ACumul,
                     TypeDomaine ADomaine) {
    TypeDomaine ajoutees;
    PourChaqueSemaine(ADomaine, [&](int w) {
        // Weeks at zero stay out of Domaine: values 2, 0, 3 over weeks 4 to 6 add weeks 4 and 6
        // only.
        if (ACumul[w] == 0) return;
        CumulParSemaine[w] += ACumul[w];
        ajoutees.AjouterSemaine(unsigned(w));
    });
    // With nothing added, the resource is kept even if the cousin is not covered.
    if (ajoutees.EstVide()) return;
    Domaine = Domaine + ajoutees;
    SuivreMax(ajoutees);
    // The whole merged cumul counts as one element, however many it was built from.
    ++NbElems;
    OublierRessourceSiNonCouverte(ACousine);
}

// The detail list is not copied: this cell keeps its own.
void TCumul::SetCumul(const TCumul& AModele) {
    CumulMax = AModele.CumulMax;
    CumulParSemaine = AModele.CumulParSemaine;
    Domaine = AModele.Domaine;
    FRessource = AModele.FRessource;
    NbElems = AModele.NbElems;
}

// ---------------------------------------------------------------------------
// TCumuls

TCumuls::TCumuls(int32_t ATaille, TRessourceEvaluee* ARessource, bool AAvecDetails)
    : FAvecDetails(AAvecDetails),
      FRessource(ARessource),
      FAllocateurCumul(
          std::make_unique<TAllocateurRawObjects>(uint32_t(sizeof(TCumul)), false, false, cBlocCumuls)),
      FAllocateurDetails(
          std::make_unique<TAllocateurRawObjects>(uint32_t(sizeof(TDetailCumul)), false, false, cBlocCumuls)),
      FCumuls(size_t(std::max(ATaille, 0)), nullptr) {
    static_assert(std::is_trivially_destructible_v<TCumul> && std::is_trivially_destructible_v<TDetailCumul>,
                  "cumuls and details are released with their blocks, never destroyed one by one");
}

TCumuls::~TCumuls() = default;

TCumul* TCumuls::GetCumul(int32_t AIndex) const {
    // Null means either an index out of range or a cell nothing was added to; reading never
    // creates one.
    return AIndex >= 0 && size_t(AIndex) < FCumuls.size() ? FCumuls[size_t(AIndex)] : nullptr;
}

TCumul* TCumuls::GetOrCreateCumul(int32_t AIndex) {
    if (AIndex < 0 || size_t(AIndex) >= FCumuls.size()) return nullptr;
    // Taken by reference, so that the assignment below fills the table slot itself.
    TCumul*& c = FCumuls[size_t(AIndex)];
    if (!c) {
        c = new (FAllocateurCumul->AllouerObjet()) TCumul(FRessource);
        FEstVide = false;
    }
    return c;
}

TDetailCumul* TCumuls::NouveauDetail(TCousinage* ACousinage, TypeDomaine ADomaine, int32_t AContrib) {
    auto* d = new (FAllocateurDetails->AllouerObjet()) TDetailCumul;
    d->Cousinage = ACousinage;
    d->Domaine = ADomaine;
    d->Contrib = AContrib;
    return d;
}

void TCumuls::IncrementerCumul(int32_t AIndex, TCousinage* ACousinage, TypeDomaine ADomaine,
                               int32_t AContribution) {
    TCumul* c = GetOrCreateCumul(AIndex);
    if (!c) return;
    // Recorded before Incrementer tests its input, so a zero contribution or an empty week set
    // still leaves a detail, while NbElems does not move.
    if (FAvecDetails) c->AjouterDetail(NouveauDetail(ACousinage, ADomaine, AContribution));
    c->Incrementer(ACousinage ? ACousinage->RessourceCousine : nullptr, ADomaine, AContribution);
}

void TCumuls::DisjonctionCumul(int32_t AIndex, TCousinage* ACousinage, TypeDomaine ADomaine,
                               int32_t AMasque) {
    TCumul* c = GetOrCreateCumul(AIndex);
    if (!c) return;
    // Here the detail's Contrib holds the mask, not an amount.
    if (FAvecDetails) c->AjouterDetail(NouveauDetail(ACousinage, ADomaine, AMasque));
    c->Disjonction(ACousinage ? ACousinage->RessourceCousine : nullptr, ADomaine, AMasque);
}

// ---------------------------------------------------------------------------
// TCumulParPlace

TCumul* TCumulParPlace::GetCumul(const TypeCoordGrille& ACoord) const {
    int32_t i;
    // The index is read only when the conversion succeeds; a coordinate it refuses gives null,
    // like an untouched cell.
    return FGrille._Lineariser(ACoord, i) ? TCumuls::GetCumul(i) : nullptr;
}

TCumul* TCumulParPlace::GetOrCreateCumul(const TypeCoordGrille& ACoord) {
    int32_t i;
    return FGrille._Lineariser(ACoord, i) ? TCumuls::GetOrCreateCumul(i) : nullptr;
}

void TCumulParPlace::IncrementerCumul(const TypeCoordGrille& ACoord, TCousinage* ACousinage,
                                      TypeDomaine ADomaine, int32_t AContribution) {
    int32_t i;
    // A coordinate that cannot be converted is ignored without any signal to the caller.
    if (FGrille._Lineariser(ACoord, i)) TCumuls::IncrementerCumul(i, ACousinage, ADomaine, AContribution);
}

void TCumulParPlace::DisjonctionCumul(const TypeCoordGrille& ACoord, TCousinage* ACousinage,
                                      TypeDomaine ADomaine, int32_t AMasque) {
    int32_t i;
    if (FGrille._Lineariser(ACoord, i)) TCumuls::DisjonctionCumul(i, ACousinage, ADomaine, AMasque);
}

}  // namespace orv
