// The sort prefix of an index key of several fields, in the form ComparerPrefixesTri
// reads: ten six-bit groups from the top, a zero group unknown from there on. The keys
// declared in code and the keys built from field names build theirs with it.
#pragma once

#include <cstdint>

#include "platform/Locale.h"

namespace orv {

// Each field's groups follow the previous field's until a field that cannot be coded or
// the room runs out. An integer takes a length group (negatives first, the longest of
// them first; then the shortest non-negatives first) and then its five-bit digits, each
// a group with its top bit set: the groups of two integers order as the integers, and
// one integer's never begin another's, so those of several fields order as the fields
// do, field by field. A text ends the prefix: its groups are its primary weights, and
// where they tie the texts may still differ, so nothing after them can decide.
class TPrefixeCle {
public:
    void AjouterEntier(int64_t v) {
        if (v >= 0)
            AjouterChiffres(uint64_t(v), false);
        else
            AjouterChiffres(~uint64_t(v), true);  // -v - 1: the larger, the earlier
    }
    void AjouterNaturel(uint64_t v) { AjouterChiffres(v, false); }
    // A text's PrefixeTri, placed after the groups so far; ends the prefix.
    void AjouterPrefixeTexte(uint64_t prefixe) {
        // The groups keep their places modulo six bits; what falls below the last group goes.
        if (Ouvert()) FValeur |= (prefixe >> (kPremier - FDecalage)) & ~uint64_t(15);
        Fermer();
    }
    // Nothing more is added (a field that cannot be coded).
    void Fermer() { FDecalage = -1; }
    bool Ouvert() const { return FDecalage >= kDernier; }
    uint64_t Valeur() const { return FValeur; }

private:
    static constexpr int kPremier = 58;  // shift of the first group
    static constexpr int kDernier = 4;   // shift of the tenth

    void Groupe(uint64_t code) {
        if (!Ouvert()) return;
        FValeur |= code << FDecalage;
        FDecalage -= 6;
    }
    void AjouterChiffres(uint64_t m, bool negatif) {
        int n = 1;  // digits: 13 hold 64 bits
        while (n < 13 && (m >> (5 * n)) != 0) ++n;
        Groupe(uint64_t(negatif ? 16 - n : 16 + n));
        for (int i = n - 1; i >= 0; --i) {
            const uint64_t chiffre = (m >> (5 * i)) & 31;
            Groupe(32 + (negatif ? 31 - chiffre : chiffre));
        }
    }

    uint64_t FValeur = 0;
    int FDecalage = kPremier;
};

}  // namespace orv
