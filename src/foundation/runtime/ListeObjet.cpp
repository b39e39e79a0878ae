/*
 * Holds the arithmetic helpers and cardinal array builders declared beside the list template;
 * fraction reduction relies on the binary gcd.
 */
#include "foundation/runtime/ListeObjet.h"

#include <bit>

namespace orv {

uint32_t PlusGrandCommunDiviseur(uint32_t A, uint32_t B) {
    if (B <= 1) return B == 1 ? B : A;
    // Past this test both values are at least 2, so countr_zero never sees 0 and each shift stays
    // below 32.
    if (A <= 1) return A == 1 ? A : B;
    // Binary method: take out the common powers of two, then subtract and halve.
    const int f = std::countr_zero(A | B);
    A >>= std::countr_zero(A);
    B >>= std::countr_zero(B);
    // Both are odd here, so a difference is even and non-zero. For 12 and 18, f is 1 and the
    // values are 3 and 9; 9 - 3 = 6 halves to 3, and 3 << 1 gives 6.
    while (A != B) {
        if (A > B) {
            A -= B;
            A >>= std::countr_zero(A);
        } else {
            B -= A;
            B >>= std::countr_zero(B);
        }
    }
    return B << f;
}

void SimplifierFraction(int32_t& ANumerateur, int32_t& ADenominateur) {
    const uint32_t d = PlusGrandCommunDiviseur(uint32_t(ANumerateur), uint32_t(ADenominateur));
    if (d == 0) throw EDivByZero(SysConst_SDivByZero);
    ANumerateur = int32_t(int64_t(ANumerateur) / int64_t(d));
    ADenominateur = int32_t(int64_t(ADenominateur) / int64_t(d));
}

TCardinalDynArray CreerTableauCardinal(std::span<const uint32_t> AValeurs) {
    return TCardinalDynArray(AValeurs.begin(), AValeurs.end());
}

TCardinalDynArray CreerTableauCardinal(std::initializer_list<uint32_t> AValeurs) {
    return TCardinalDynArray(AValeurs.begin(), AValeurs.end());
}

void TracerModule(const QString&) {}

}  // namespace orv
