/*
 * Keeps the set of selected rows sorted and free of repeats by finding each number's place with a
 * binary search before adding, removing or testing it.
 */
#include "ui/kit/lists/SelectionListe.h"

#include <algorithm>

namespace orv {

uint32_t TLignesSelectionnees::GetLigneSelectionnee(uint32_t AIndex) const {
    if (AIndex == 0 || AIndex > FLignes.size()) return 0;
    return FLignes[AIndex - 1];
}

bool TLignesSelectionnees::AjouterLigneSelectionnee(uint32_t N) {
    auto it = std::lower_bound(FLignes.begin(), FLignes.end(), N);
    if (it != FLignes.end() && *it == N) return false;
    FLignes.insert(it, N);
    return true;
}

bool TLignesSelectionnees::RetirerLigneSelectionnee(uint32_t N) {
    auto it = std::lower_bound(FLignes.begin(), FLignes.end(), N);
    if (it == FLignes.end() || *it != N) return false;
    FLignes.erase(it);
    return true;
}

bool TLignesSelectionnees::EstLigneSelectionnee(uint32_t N) const {
    return std::binary_search(FLignes.begin(), FLignes.end(), N);
}

// The numbers may come unsorted or repeated: 3, 1, 3 with ADecalage 1 leave 2 and 4 in the set.
void TLignesSelectionnees::DefinirSelection(const std::vector<uint32_t>& ANumeros, uint32_t ADecalage) {
    FLignes.clear();
    for (uint32_t n : ANumeros) AjouterLigneSelectionnee(n + ADecalage);
}

}  // namespace orv
