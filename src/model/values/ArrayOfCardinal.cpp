/*
 * Replaces an array's numbers in one go and restores its order only when needed, and sets up lists
 * from two flags.
 */
#include "model/values/ArrayOfCardinal.h"

namespace orv {

void TArrayOfCardinal::DepuisTableau(std::span<const uint32_t> AValeurs) {
    RemplacerElements(std::vector<uint32_t>(AValeurs.begin(), AValeurs.end()));
    if (!ToujoursTrie()) {
        MarquerNonTrie();
        return;
    }
    const int32_t mode = ModeComparaison();
    IInterface* param = ParamComparaison();
    for (int32_t i = 1; i < GetNombreElements(); ++i) {
        // Equal neighbours pass: ascending, 5, 5, 7 needs no sort, while 5, 7, 6 stops at i = 2.
        if (ComparerElements(i - 1, i, param, mode) > 0) {
            MarquerNonTrie();
            Trier(mode, param);
            return;
        }
    }
}

TArrayOfNumero::TArrayOfNumero(bool AAccepterDoublons, bool AMaintenirTrie)
    : TArrayOfCardinal(0, 100, false) {
    SetDoublonsAutorises(AAccepterDoublons);
    SetToujoursTrie(AMaintenirTrie);
}

}  // namespace orv
