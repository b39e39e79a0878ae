// Integer arithmetic that treats the extreme values as infinities, rounding of reals to
// integers, exact (floor) division, bit counting and the two table-driven checksums of
// the wire and the files.
//
// Infinities: 0x7FFFFFFF and -0x7FFFFFFF for 32-bit values, 0x7FFF and -0x7FFF for 16-bit
// ones. The most negative value of each type is not used.
#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <cstdint>
#include <utility>

namespace orv {

enum TypeArrondi : uint8_t { ArrondiParDefaut, ArrondiAuPlusProche, ArrondiParExces };

class TMethodesMathematique {
public:
    static constexpr int32_t PlusInfini = 0x7FFFFFFF;
    static constexpr int32_t MoinsInfini = -0x7FFFFFFF;
    static constexpr int16_t PlusInfini16 = 0x7FFF;
    static constexpr int16_t MoinsInfini16 = -0x7FFF;

    // Adds in place. An infinite result stays; an infinite increment becomes the result.
    // A sum at or below minus infinity becomes minus infinity + 1, one above the top plus
    // infinity. True when the result is minus infinity or the sum overflowed downwards.
    static bool IncrementerSansDebordement(int32_t& AResultat, int32_t AIncrement);
    static bool IncrementerSansDebordement(int16_t& AResultat, int16_t AIncrement);
    // As above, the infinite increment stored first; true only for minus infinity or a
    // downward overflow.
    static bool DebordeSurAjout(int16_t& AResultat, int16_t AIncrement);
    // a x b, or the infinity of the product's sign when it would not fit.
    static int32_t ProduitSansDebordement(int32_t a, int32_t b);
    // AValeur x AMultiplicateur / AValeur100 in reals, truncated towards 0 (a zero
    // AValeur100 gives the infinity of the sign, or 0 for 0 / 0).
    static int32_t PourcentageValeur(int32_t AValeur, int32_t AMultiplicateur, int32_t AValeur100);
    // 1 counts as prime; an even number only when it is 2.
    static bool EstNombrePremier(int32_t n);

    // The floor of a real as a 32-bit integer, the infinities beyond +-2147483647.0; NaN
    // gives 0.
    static int32_t PartieEntiere(double AReel);
    static int32_t ReelEnEntier(double AReel, TypeArrondi AArrondi);
    static double EntierEnReel(int32_t AEntier);

    // CRC-16/ARC: reflected 0x8005, initial 0, no final inversion.
    static uint16_t Crc16(const void* ABuffer, size_t ATaille);
    // Reflected 0xEDB88320 from 0 without final inversion (unlike the usual CRC-32, which
    // starts and ends inverted): stored checksums were made this way.
    static uint32_t Crc32(const void* ABuffer, size_t ATaille);
    // Over the UTF-16LE bytes of the text.
    static uint32_t Crc32(QStringView AChaine);

    // Bits set in the bytes of a set.
    static int32_t CompterElements(const void* AEnsemble, size_t ATaille);

    template <class T>
    static void Permuter(T& a, T& b) {
        std::swap(a, b);
    }

    // Floor division for a positive denominator: the truncated quotient, less 1 when a
    // negative numerator leaves a remainder. A zero denominator raises EDivByZero.
    static int32_t DivExact(int32_t ANum, int32_t ADenom);
    static void DivModExact(int32_t ANum, int32_t ADenom, int32_t& ADiv, int32_t& AMod);

    // A real rounded to single precision, and to double precision.
    static double ArrondirSimplePrecision(double AReel) { return double(float(AReel)); }
    static double ArrondirDoublePrecision(long double AReel) { return double(AReel); }
    // True when the limit is 0 or at least the difference of the two values.
    static bool DansLimite(double AValeur1, double AValeur2, double ALimite);
};

}  // namespace orv
