// Sets of any number of bits held as arrays of 32-bit words: bit b lies in word b / 32
// at position b % 32. An operation on N bits touches exactly (N + 31) / 32 words
// (N >= 1); the result of a two-set operation may be one of its arguments.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ClasseNonInstanciable.h"

namespace orv {

using BitSet = uint32_t;
using TypeSmallSet = uint8_t;

class TMethodesBitSet : public TClasseNonInstanciable {
public:
    static constexpr int32_t NombreMots(int32_t ANombreBits) { return (ANombreBits + 31) / 32; }

    static void Clear(BitSet* AEnsemble, int32_t ANombreBits);
    static bool IsEmpty(const BitSet* AEnsemble, int32_t ANombreBits);
    // Clears the set, then sets bits APremier to ADernier (nothing more when ADernier
    // comes first).
    static void Fill(uint16_t APremier, uint16_t ADernier, int32_t ANombreBits, BitSet* AEnsemble);
    static void IncludeBit(uint16_t ABit, BitSet* AEnsemble) { AEnsemble[ABit / 32] |= Masque(ABit); }
    static void ExcludeBit(uint16_t ABit, BitSet* AEnsemble) { AEnsemble[ABit / 32] &= ~Masque(ABit); }
    static void IncludeOrExcludeBit(bool AInclure, uint16_t ABit, BitSet* AEnsemble) {
        AInclure ? IncludeBit(ABit, AEnsemble) : ExcludeBit(ABit, AEnsemble);
    }
    static bool BitIsIncluded(uint16_t ABit, const BitSet* AEnsemble) {
        return (AEnsemble[ABit / 32] & Masque(ABit)) != 0;
    }

    // AResultat := A or B, A and not B, A and B, A xor B.
    static void DoUnionWith(const BitSet* A, int32_t ANombreBits, BitSet* AResultat, const BitSet* B);
    static void SubstractWith(const BitSet* A, int32_t ANombreBits, BitSet* AResultat, const BitSet* B);
    static void DoIntersectionWith(const BitSet* A, int32_t ANombreBits, BitSet* AResultat, const BitSet* B);
    static void DoXORWith(const BitSet* A, int32_t ANombreBits, BitSet* AResultat, const BitSet* B);
    // True when A and B share a bit.
    static bool IntersectWith(const BitSet* A, int32_t ANombreBits, const BitSet* B);
    static bool IsEqualTo(const BitSet* A, int32_t ANombreBits, const BitSet* B);
    // True when no bit of A lies outside B.
    static bool IsSubsetOf(const BitSet* A, int32_t ANombreBits, const BitSet* B);

    // The lowest (highest) set bit of words 0 to ADernierMot; 0 when none.
    static uint32_t FirstBit(const BitSet* AEnsemble, int32_t ADernierMot);
    static uint32_t LastBit(const BitSet* AEnsemble, int32_t ADernierMot);
    static uint32_t BitCount(const BitSet* AEnsemble, int32_t ANombreBits);

    // "[0..2,5]": runs of two bits or more as first..last, lone bits as their number.
    static QString TraceDebug(BitSet AEnsemble);
    static uint32_t BitSetEnCardinal(BitSet AEnsemble) { return AEnsemble; }
    static BitSet CardinalEnBitSet(uint32_t AValeur) { return AValeur; }

private:
    static constexpr BitSet Masque(uint16_t ABit) { return BitSet(1) << (ABit % 32); }
};

}  // namespace orv
