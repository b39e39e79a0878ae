/*
 * Word-by-word loops over caller-owned arrays of 32-bit words, whose length NombreMots derives
 * from the number of bits. No size travels with a pointer, so the caller must supply enough words.
 * Whole words are processed: bits of the last word beyond ANombreBits count in the tests,
 * comparisons and BitCount, and must stay zero for an answer about the first N bits only.
 */
#include "model/parameters/MethodesBitSet.h"

#include <QStringList>
#include <bit>

namespace orv {

void TMethodesBitSet::Clear(BitSet* AEnsemble, int32_t ANombreBits) {
    for (int32_t i = 0; i < NombreMots(ANombreBits); ++i) AEnsemble[i] = 0;
}

bool TMethodesBitSet::IsEmpty(const BitSet* AEnsemble, int32_t ANombreBits) {
    for (int32_t i = 0; i < NombreMots(ANombreBits); ++i)
        if (AEnsemble[i]) return false;
    return true;
}

// ADernier must lie within the words of the array, since IncludeBit writes wherever the bit number
// leads.
void TMethodesBitSet::Fill(uint16_t APremier, uint16_t ADernier, int32_t ANombreBits, BitSet* AEnsemble) {
    Clear(AEnsemble, ANombreBits);
    // The 32-bit counter can pass ADernier = 65535 and end the loop; a 16-bit one would wrap to 0
    // and go on for ever.
    for (uint32_t bit = APremier; bit <= ADernier; ++bit) IncludeBit(uint16_t(bit), AEnsemble);
}

void TMethodesBitSet::DoUnionWith(const BitSet* A, int32_t ANombreBits, BitSet* AResultat, const BitSet* B) {
    for (int32_t i = 0; i < NombreMots(ANombreBits); ++i) AResultat[i] = A[i] | B[i];
}

void TMethodesBitSet::SubstractWith(const BitSet* A, int32_t ANombreBits, BitSet* AResultat,
                                    const BitSet* B) {
    for (int32_t i = 0; i < NombreMots(ANombreBits); ++i) AResultat[i] = A[i] & ~B[i];
}

void TMethodesBitSet::DoIntersectionWith(const BitSet* A, int32_t ANombreBits, BitSet* AResultat,
                                         const BitSet* B) {
    for (int32_t i = 0; i < NombreMots(ANombreBits); ++i) AResultat[i] = A[i] & B[i];
}

void TMethodesBitSet::DoXORWith(const BitSet* A, int32_t ANombreBits, BitSet* AResultat, const BitSet* B) {
    for (int32_t i = 0; i < NombreMots(ANombreBits); ++i) AResultat[i] = A[i] ^ B[i];
}

bool TMethodesBitSet::IntersectWith(const BitSet* A, int32_t ANombreBits, const BitSet* B) {
    for (int32_t i = 0; i < NombreMots(ANombreBits); ++i)
        if (A[i] & B[i]) return true;
    return false;
}

bool TMethodesBitSet::IsEqualTo(const BitSet* A, int32_t ANombreBits, const BitSet* B) {
    for (int32_t i = 0; i < NombreMots(ANombreBits); ++i)
        if (A[i] != B[i]) return false;
    return true;
}

// The bits of A missing from B must be none: 0101 within 0111 leaves 0. An empty A is a subset of
// any B.
bool TMethodesBitSet::IsSubsetOf(const BitSet* A, int32_t ANombreBits, const BitSet* B) {
    for (int32_t i = 0; i < NombreMots(ANombreBits); ++i)
        if (A[i] & ~B[i]) return false;
    return true;
}

// ADernierMot is a word index, not a count: 64 bits need 1. Words {0, 8} give 32 + 3 = 35. As 0
// also means "bit 0", IsEmpty must settle the doubt.
uint32_t TMethodesBitSet::FirstBit(const BitSet* AEnsemble, int32_t ADernierMot) {
    for (int32_t i = 0; i <= ADernierMot; ++i)
        if (AEnsemble[i]) return uint32_t(i) * 32 + uint32_t(std::countr_zero(AEnsemble[i]));
    return 0;
}

// Words {0, 8}: 8 has 28 leading zeros, hence 32 + 31 - 28 = 35.
uint32_t TMethodesBitSet::LastBit(const BitSet* AEnsemble, int32_t ADernierMot) {
    for (int32_t i = ADernierMot; i >= 0; --i)
        if (AEnsemble[i]) return uint32_t(i) * 32 + 31 - uint32_t(std::countl_zero(AEnsemble[i]));
    return 0;
}

uint32_t TMethodesBitSet::BitCount(const BitSet* AEnsemble, int32_t ANombreBits) {
    uint32_t n = 0;
    for (int32_t i = 0; i < NombreMots(ANombreBits); ++i) n += uint32_t(std::popcount(AEnsemble[i]));
    return n;
}

QString TMethodesBitSet::TraceDebug(BitSet AEnsemble) {
    QStringList morceaux;
    int bit = 0;
    while (bit < 32) {
        if (!(AEnsemble >> bit & 1)) {
            ++bit;
            continue;
        }
        // Stretches fin to the end of the run; testing fin + 1 < 32 first avoids a shift by 32,
        // which is undefined.
        int fin = bit;
        while (fin + 1 < 32 && (AEnsemble >> (fin + 1) & 1)) ++fin;
        morceaux << (fin > bit ? QStringLiteral("%1..%2").arg(bit).arg(fin) : QString::number(bit));
        bit = fin + 1;
    }
    return u'[' + morceaux.join(u',') + u']';
}

}  // namespace orv
