/*
 * Keeps one set of weeks per index, in an array whose length is set at construction. On these sets
 * + unites, * intersects and - takes weeks away. Changes reach a single index, a list of indices
 * or the whole array; the list forms call the single-index ones, which ignore an index that Dans
 * refuses. Operations between two arrays cover just the length they share. The queries read the
 * table both ways, from weeks to the indices holding them and from indices to their weeks.
 */
#include "placement/model/TableauDomaine.h"

#include <algorithm>

namespace orv {

namespace {

// Works on the unsigned image, so one helper serves adding and removing. With image 0101, adding
// 0010 gives 0111 and removing 0100 gives 0001; ABits at 0 leaves the domain as it was.
TypeDomaine AvecBitsTableauDomaine(TypeDomaine ADomaine, uint64_t ABits, bool AAjouter) {
    const uint64_t image = uint64_t(ADomaine.Image());
    return TypeDomaine::DepuisImage(int64_t(AAjouter ? image | ABits : image & ~ABits));
}

}  // namespace

// A negative count gives an empty array; converted directly to size_t it would become a huge size.
TTableauDomaine::TTableauDomaine(int32_t ANombreIndices)
    : FTabDomaines(size_t(std::max(ANombreIndices, 0))) {}

void TTableauDomaine::Vider() {
    std::fill(FTabDomaines.begin(), FTabDomaines.end(), cDomaineVide);
}

void TTableauDomaine::Initialiser(TypeDomaine AValeurInitiale) {
    std::fill(FTabDomaines.begin(), FTabDomaines.end(), AValeurInitiale);
}

void TTableauDomaine::Copier(const TTableauDomaine& ATableauDomaine) {
    // Copying 5 elements into 3 takes the first 3; copying 3 into 5 leaves the last 2 with their
    // former weeks.
    const size_t n = std::min(FTabDomaines.size(), ATableauDomaine.FTabDomaines.size());
    std::copy_n(ATableauDomaine.FTabDomaines.begin(), n, FTabDomaines.begin());
}

void TTableauDomaine::Copier(const TTableauDomaine& ATableauDomaine, TypeDomaine ADomaine) {
    const size_t n = std::min(FTabDomaines.size(), ATableauDomaine.FTabDomaines.size());
    // Each shared element is replaced by the masked source, not merged with it, so its former
    // weeks are lost.
    for (size_t i = 0; i < n; ++i) FTabDomaines[i] = ATableauDomaine.FTabDomaines[i] * ADomaine;
}

void TTableauDomaine::Inverser() {
    // The complement is taken within cDomainePlein, so no week outside it can appear.
    for (TypeDomaine& d : FTabDomaines) d = cDomainePlein - d;
}

void TTableauDomaine::Ajouter(int32_t ASemaine, int32_t AIndice) {
    if (Dans(AIndice))
        FTabDomaines[size_t(AIndice)] =
            AvecBitsTableauDomaine(FTabDomaines[size_t(AIndice)], BitSemaine(ASemaine), true);
}

void TTableauDomaine::Enlever(int32_t ASemaine, int32_t AIndice) {
    if (Dans(AIndice))
        FTabDomaines[size_t(AIndice)] =
            AvecBitsTableauDomaine(FTabDomaines[size_t(AIndice)], BitSemaine(ASemaine), false);
}

void TTableauDomaine::Ajouter(TypeDomaine ADomaine, int32_t AIndice) {
    if (Dans(AIndice)) FTabDomaines[size_t(AIndice)] = FTabDomaines[size_t(AIndice)] + ADomaine;
}

void TTableauDomaine::Enlever(TypeDomaine ADomaine, int32_t AIndice) {
    if (Dans(AIndice)) FTabDomaines[size_t(AIndice)] = FTabDomaines[size_t(AIndice)] - ADomaine;
}

void TTableauDomaine::Ajouter(int32_t ASemaine, TIndices AIndices) {
    // An index listed twice does no harm, since setting the same bit again changes nothing.
    for (int32_t i : AIndices) Ajouter(ASemaine, i);
}

void TTableauDomaine::Enlever(int32_t ASemaine, TIndices AIndices) {
    for (int32_t i : AIndices) Enlever(ASemaine, i);
}

void TTableauDomaine::Ajouter(TypeDomaine ADomaine, TIndices AIndices) {
    // A domain with no week inside cDomainePlein counts as empty here, and the list is not walked.
    if ((ADomaine * cDomainePlein).EstVide()) return;
    for (int32_t i : AIndices) Ajouter(ADomaine, i);
}

void TTableauDomaine::Enlever(TypeDomaine ADomaine, TIndices AIndices) {
    if ((ADomaine * cDomainePlein).EstVide()) return;
    for (int32_t i : AIndices) Enlever(ADomaine, i);
}

void TTableauDomaine::Ajouter(TypeDomaine ADomaine) {
    for (TypeDomaine& d : FTabDomaines) d = d + ADomaine;
}

void TTableauDomaine::Enlever(TypeDomaine ADomaine) {
    for (TypeDomaine& d : FTabDomaines) d = d - ADomaine;
}

void TTableauDomaine::Enlever(const TTableauDomaine& ATableauDomaines) {
    const size_t n = std::min(FTabDomaines.size(), ATableauDomaines.FTabDomaines.size());
    for (size_t i = 0; i < n; ++i) FTabDomaines[i] = FTabDomaines[i] - ATableauDomaines.FTabDomaines[i];
}

void TTableauDomaine::CalculerIntersection(const TTableauDomaine& ATableauDomaines) {
    // Elements beyond the other array's length keep their weeks; they are not intersected with an
    // empty set.
    const size_t n = std::min(FTabDomaines.size(), ATableauDomaines.FTabDomaines.size());
    for (size_t i = 0; i < n; ++i) FTabDomaines[i] = FTabDomaines[i] * ATableauDomaines.FTabDomaines[i];
}

bool TTableauDomaine::Present(int32_t AIndice, int32_t ASemaine) const {
    return Dans(AIndice) && (uint64_t(FTabDomaines[size_t(AIndice)].Image()) & BitSemaine(ASemaine)) != 0;
}

bool TTableauDomaine::Present(int32_t AIndice, TypeDomaine ADomaine) const {
    // One shared week is enough; the element need not hold all of ADomaine.
    return Dans(AIndice) && !FTabDomaines[size_t(AIndice)].EstDisjoint(ADomaine);
}

TypeEnsembleCardinal TTableauDomaine::IndicesDeLaSemaine(int32_t ASemaine) const {
    TypeEnsembleCardinal res;
    const uint64_t bit = BitSemaine(ASemaine);
    // A zero bit can match no element, so the answer is the empty set.
    if (bit == 0) return res;
    for (size_t i = 0; i < FTabDomaines.size(); ++i)
        if (uint64_t(FTabDomaines[i].Image()) & bit) res.Add(uint32_t(i));
    return res;
}

TypeEnsembleCardinal TTableauDomaine::IndicesAuDomaine(TypeDomaine ADomaine) const {
    TypeEnsembleCardinal res;
    if ((ADomaine * cDomainePlein).EstVide()) return res;
    for (size_t i = 0; i < FTabDomaines.size(); ++i)
        if (!FTabDomaines[i].EstDisjoint(ADomaine)) res.Add(uint32_t(i));
    return res;
}

TypeDomaine TTableauDomaine::DomaineAuxIndices(TIndices AIndices) const {
    TypeDomaine res;
    for (int32_t i : AIndices) res = res + GetDomaine(i);
    return res;
}

TypeDomaine TTableauDomaine::DomaineSansIndice() const {
    // Starts from all weeks and strikes out those held by any index: with weeks 1 to 4 as the full
    // domain and elements {1,2} and {2,4}, week 3 remains.
    TypeDomaine res = cDomainePlein;
    for (const TypeDomaine& d : FTabDomaines) {
        res = res - d;
        if (res.EstVide()) break;
    }
    return res;
}

TypeDomaine TTableauDomaine::IntersectionElements() const {
    // An array without elements has no common week.
    if (FTabDomaines.empty()) return cDomaineVide;
    // The full domain is neutral for intersection, which is why an empty array has to be answered
    // beforehand: it would otherwise yield every week.
    TypeDomaine res = cDomainePlein;
    for (const TypeDomaine& d : FTabDomaines) {
        res = res * d;
        // Further intersections cannot bring a week back, so the walk can stop.
        if (res.EstVide()) break;
    }
    return res;
}

}  // namespace orv
