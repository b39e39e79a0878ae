/*
 * Does integer arithmetic in which the extreme values act as infinities, together with
 * real-to-integer rounding, floor division, bit counting and two checksums. The public increment
 * methods share one template, which adds in 64 bits and clamps afterwards. The rounding modes all
 * reduce to one floor routine that tests the range before it converts. The checksums look up
 * tables built at compile time, and no state is kept between calls.
 */
#include "foundation/types/MethodesMathematique.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "foundation/runtime/Exception.h"

namespace orv {

namespace {

template <class T, T PlusInf, T MoinsInf>
bool IncrementerBorne(T& AResultat, T AIncrement) {
    if (AResultat == PlusInf || AResultat == MoinsInf) return AResultat == MoinsInf;
    if (AIncrement == PlusInf || AIncrement == MoinsInf) {
        AResultat = AIncrement;
        return AIncrement == MoinsInf;
    }
    // The sum is taken in 64 bits so that it can't wrap before the tests. With 16-bit values,
    // -32760 + -10 gives -32770, which is stored as -32766 and answers true: a downward overflow
    // stays distinct from a real minus infinity.
    const int64_t somme = int64_t(AResultat) + int64_t(AIncrement);
    if (somme <= int64_t(MoinsInf)) {
        AResultat = T(MoinsInf + 1);
        return true;
    }
    if (somme > int64_t(PlusInf)) {
        AResultat = PlusInf;
        return false;
    }
    AResultat = T(somme);
    return false;
}

// Entry i is the remainder of byte i after eight one-bit shifts, with the polynomial XORed in
// whenever a 1 falls out at the right. Entry 1 comes to 0xC0C1.
constexpr std::array<uint16_t, 256> TableCrc16Math = [] {
    std::array<uint16_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xA001 : c >> 1;
        t[i] = uint16_t(c);
    }
    return t;
}();

constexpr std::array<uint32_t, 256> TableCrc32Math = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[i] = c;
    }
    return t;
}();

// Carries on from the running value passed in, so feeding a buffer in pieces gives the same result
// as feeding it whole.
uint32_t Crc32Suite(uint32_t crc, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) crc = (crc >> 8) ^ TableCrc32Math[(crc ^ p[i]) & 0xFF];
    return crc;
}

}  // namespace

bool TMethodesMathematique::IncrementerSansDebordement(int32_t& AResultat, int32_t AIncrement) {
    return IncrementerBorne<int32_t, PlusInfini, MoinsInfini>(AResultat, AIncrement);
}

bool TMethodesMathematique::IncrementerSansDebordement(int16_t& AResultat, int16_t AIncrement) {
    return IncrementerBorne<int16_t, PlusInfini16, MoinsInfini16>(AResultat, AIncrement);
}

bool TMethodesMathematique::DebordeSurAjout(int16_t& AResultat, int16_t AIncrement) {
    // Storing the infinite increment first lets it replace an opposite infinity: minus infinity
    // plus plus infinity gives plus infinity and false here, where IncrementerSansDebordement
    // keeps minus infinity.
    if (AIncrement == PlusInfini16 || AIncrement == MoinsInfini16) AResultat = AIncrement;
    return IncrementerBorne<int16_t, PlusInfini16, MoinsInfini16>(AResultat, AIncrement);
}

int32_t TMethodesMathematique::ProduitSansDebordement(int32_t a, int32_t b) {
    if (a == 0) return 0;
    const int64_t absA = std::abs(int64_t(a)), absB = std::abs(int64_t(b));
    // Dividing the limit avoids forming a product that could overflow; the zero test above
    // protects this division. For 65536 x 65536 the quotient is 32767, so the result is an
    // infinity.
    if (absB < int64_t(PlusInfini) / absA) return a * b;
    return (a < 0) != (b < 0) ? MoinsInfini : PlusInfini;
}

int32_t TMethodesMathematique::PourcentageValeur(int32_t AValeur, int32_t AMultiplicateur,
                                                 int32_t AValeur100) {
    const double r = double(AValeur) * double(AMultiplicateur) / double(AValeur100);
    // NaN fails both comparisons below and would reach the cast, which is undefined for it and for
    // values out of range.
    if (std::isnan(r)) return 0;
    if (r >= double(PlusInfini)) return PlusInfini;
    if (r <= double(MoinsInfini)) return MoinsInfini;
    return int32_t(std::trunc(r));
}

bool TMethodesMathematique::EstNombrePremier(int32_t n) {
    if (n % 2 == 0) return n == 2;
    const double racine = n > 0 ? std::trunc(std::sqrt(double(n))) : 0;
    // The divisor tried is precedent + 2, so the odd numbers from 3 up are tested: for 25 the root
    // is 5, and 5 is reached when precedent is 3.
    for (int32_t precedent = 1; precedent < racine; precedent += 2)
        if (n % (precedent + 2) == 0) return false;
    return true;
}

int32_t TMethodesMathematique::PartieEntiere(double AReel) {
    if (std::isnan(AReel)) return 0;
    if (AReel > 2147483647.0) return PlusInfini;
    if (AReel < -2147483647.0) return MoinsInfini;
    double f = std::floor(AReel);
    if (f + 1 <= AReel) f += 1;
    return int32_t(f);
}

int32_t TMethodesMathematique::ReelEnEntier(double AReel, TypeArrondi AArrondi) {
    switch (AArrondi) {
        case ArrondiParDefaut:
            return PartieEntiere(AReel);
        case ArrondiAuPlusProche:
            // Halves go up: 2.5 gives 3 and -2.5 gives -2.
            return PartieEntiere(AReel + 0.5);
        case ArrondiParExces:
            // The ceiling is the negated floor of the opposite: 2.1 becomes -2.1, then -3, then 3.
            // The infinities are symmetric, so they survive the negation.
            return -PartieEntiere(-AReel);
    }
    return PartieEntiere(AReel);
}

double TMethodesMathematique::EntierEnReel(int32_t AEntier) {
    if (AEntier == PlusInfini) return std::numeric_limits<double>::infinity();
    if (AEntier == MoinsInfini) return -std::numeric_limits<double>::infinity();
    return double(AEntier);
}

uint16_t TMethodesMathematique::Crc16(const void* ABuffer, size_t ATaille) {
    const auto* p = static_cast<const uint8_t*>(ABuffer);
    uint16_t crc = 0;
    for (size_t i = 0; i < ATaille; ++i) crc = uint16_t((crc >> 8) ^ TableCrc16Math[(crc ^ p[i]) & 0xFF]);
    return crc;
}

uint32_t TMethodesMathematique::Crc32(const void* ABuffer, size_t ATaille) {
    return Crc32Suite(0, static_cast<const uint8_t*>(ABuffer), ATaille);
}

uint32_t TMethodesMathematique::Crc32(QStringView AChaine) {
    uint32_t crc = 0;
    for (QChar c : AChaine) {
        // The low byte goes first whatever the machine's byte order, so the checksum is the same
        // on every platform.
        const uint8_t octets[2] = {uint8_t(c.unicode() & 0xFF), uint8_t(c.unicode() >> 8)};
        crc = Crc32Suite(crc, octets, 2);
    }
    return crc;
}

int32_t TMethodesMathematique::CompterElements(const void* AEnsemble, size_t ATaille) {
    const auto* p = static_cast<const uint8_t*>(AEnsemble);
    int32_t n = 0;
    for (size_t i = 0; i < ATaille; ++i) n += std::popcount(p[i]);
    return n;
}

int32_t TMethodesMathematique::DivExact(int32_t ANum, int32_t ADenom) {
    if (ADenom == 0) throw EDivByZero(SysConst_SDivByZero);
    int32_t q = ANum / ADenom;
    // Division truncates towards 0, so only negative numerators need correcting: -7 / 2 gives -3
    // with remainder -1, hence -4.
    if (ANum < 0 && ANum % ADenom != 0) --q;
    return q;
}

void TMethodesMathematique::DivModExact(int32_t ANum, int32_t ADenom, int32_t& ADiv, int32_t& AMod) {
    if (ADenom == 0) throw EDivByZero(SysConst_SDivByZero);
    ADiv = ANum / ADenom;
    AMod = ANum % ADenom;
    if (ANum < 0 && AMod != 0) {
        --ADiv;
        // Both corrections go together to keep ADiv x ADenom + AMod equal to ANum: -7 by 2 gives
        // -4 and 1.
        AMod += ADenom;
    }
}

bool TMethodesMathematique::DansLimite(double AValeur1, double AValeur2, double ALimite) {
    return ALimite == 0 || ALimite >= std::abs(AValeur1 - AValeur2);
}

}  // namespace orv
