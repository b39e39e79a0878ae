// Colour sets: seven shades from the lightest to the darkest, and a name. The 21
// predefined sets are data; set 1 is the grey set, set 4 the reference set in which every
// picture of the kit is drawn (the picture generator reads this table too).
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace orv {

using TColor = int32_t;  // 0x00BBGGRR, as the rest of the program holds it

// The values run from 0 to 6, lightest to darkest, in the same order as the fields of
// TJeuxCouleurs and the columns of the predefined table. MemesCouleurs walks them as plain
// numbers, so they must stay contiguous from 0.
enum TypeEnumFlagCouleurs : uint8_t { fcLight, fcLegere, fcClaire, fcMoyen1, fcMoyen2, fcFoncee, fcSombre };

// The field order is part of the contract: JeuCouleursPredefini fills the struct by position, so
// swapping two fields would silently swap two shades. A default-constructed set has all seven
// shades at 0 and counts as empty.
struct TJeuxCouleurs {
    TColor CouleurLight = 0;
    TColor CouleurLegere = 0;
    TColor CouleurClaire = 0;
    TColor CouleurMoyen1 = 0;
    TColor CouleurMoyen2 = 0;
    TColor CouleurFoncee = 0;
    TColor CouleurSombre = 0;
    QString Nom;

    // The shade; any value outside 1 to 6 gives CouleurLight.
    TColor Couleur(int AFlag) const {
        // fcLight has no case of its own and is served by the default branch. The parameter is an
        // int so that a loop index can be passed as it is.
        switch (AFlag) {
            case fcLegere:
                return CouleurLegere;
            case fcClaire:
                return CouleurClaire;
            case fcMoyen1:
                return CouleurMoyen1;
            case fcMoyen2:
                return CouleurMoyen2;
            case fcFoncee:
                return CouleurFoncee;
            case fcSombre:
                return CouleurSombre;
            default:
                return CouleurLight;
        }
    }
    // A set is empty when all seven shades are 0; the name plays no part. Seven shades of pure
    // black therefore also read as "no set".
    bool EstVide() const {
        // The OR of the seven values is 0 only if every one of them is 0, so a single shade such
        // as 0x4D4D4D is enough to make the set non-empty.
        return (CouleurLight | CouleurLegere | CouleurClaire | CouleurMoyen1 | CouleurMoyen2 | CouleurFoncee |
                CouleurSombre) == 0;
    }
    // Equality of shades only: Nom is ignored, so a named set can match the unnamed one that
    // JeuCouleursPredefini returns.
    bool MemesCouleurs(const TJeuxCouleurs& j) const {
        // Index 0 reaches CouleurLight through the default branch of Couleur, and 1 to 6 reach the
        // other shades.
        for (int i = 0; i < 7; ++i)
            if (Couleur(i) != j.Couleur(i)) return false;
        return true;
    }
};

// Also the outer dimension of the table below. Raising it without adding a row would leave a set
// of zeros at the end, which EstVide reports as empty.
inline constexpr int NombreJeuxPredefinis = 21;
// Set numbers start at 1, so this is row 0 of the table, where red, green and blue are equal in
// every shade.
inline constexpr int JeuGris = 1;
inline constexpr int JeuReference = 4;

// Red, green, blue of the seven shades of each predefined set, light to dark.
inline constexpr std::array<std::array<std::array<uint8_t, 3>, 7>, NombreJeuxPredefinis>
    CouleursJeuxPredefinis{{
        {{{242, 242, 242},
          {217, 217, 217},
          {204, 204, 204},
          {179, 179, 179},
          {153, 153, 153},
          {115, 115, 115},
          {77, 77, 77}}},
        {{{241, 240, 255},
          {209, 207, 229},
          {197, 195, 214},
          {173, 171, 187},
          {149, 147, 164},
          {109, 107, 130},
          {81, 79, 96}}},
        {{{255, 244, 242},
          {242, 211, 206},
          {229, 189, 184},
          {217, 150, 141},
          {191, 107, 96},
          {153, 65, 54},
          {115, 39, 29}}},
        {{{254, 255, 229},
          {241, 242, 194},
          {214, 217, 141},
          {201, 204, 102},
          {175, 179, 62},
          {137, 140, 28},
          {99, 102, 10}}},
        {{{255, 249, 242},
          {255, 231, 204},
          {255, 198, 140},
          {255, 178, 102},
          {242, 151, 61},
          {191, 105, 19},
          {153, 76, 0}}},
        {{{242, 244, 255},
          {217, 221, 250},
          {182, 189, 242},
          {145, 157, 242},
          {112, 123, 204},
          {71, 84, 179},
          {42, 54, 140}}},
        {{{242, 255, 245},
          {206, 242, 213},
          {184, 229, 193},
          {152, 217, 165},
          {105, 191, 122},
          {61, 153, 80},
          {34, 115, 50}}},
        {{{242, 252, 255},
          {206, 234, 242},
          {172, 218, 229},
          {130, 199, 217},
          {86, 170, 191},
          {46, 132, 153},
          {23, 96, 115}}},
        {{{250, 242, 255},
          {236, 216, 249},
          {212, 184, 229},
          {203, 161, 229},
          {169, 112, 204},
          {141, 80, 179},
          {93, 38, 128}}},
        {{{255, 248, 242},
          {242, 223, 206},
          {229, 189, 161},
          {215, 164, 127},
          {191, 130, 86},
          {153, 91, 46},
          {115, 61, 23}}},
        {{{255, 247, 229},
          {229, 219, 195},
          {204, 186, 143},
          {200, 174, 113},
          {166, 138, 75},
          {126, 97, 28},
          {100, 70, 1}}},
        {{{251, 255, 242},
          {223, 229, 207},
          {198, 209, 170},
          {184, 204, 140},
          {146, 166, 99},
          {104, 125, 54},
          {75, 100, 17}}},
        {{{255, 242, 249},
          {242, 206, 224},
          {251, 178, 215},
          {251, 147, 200},
          {241, 99, 171},
          {222, 44, 133},
          {204, 0, 102}}},
        {{{255, 242, 255},
          {239, 205, 239},
          {222, 161, 223},
          {213, 131, 214},
          {190, 96, 191},
          {161, 31, 164},
          {133, 2, 135}}},
        {{{242, 246, 255},
          {198, 213, 252},
          {158, 184, 252},
          {128, 163, 254},
          {67, 119, 251},
          {5, 75, 252},
          {0, 59, 153}}},
        {{{255, 245, 237},
          {252, 222, 200},
          {251, 199, 161},
          {254, 182, 128},
          {253, 146, 67},
          {238, 102, 2},
          {204, 68, 0}}},
        {{{229, 255, 229},
          {200, 239, 200},
          {140, 216, 140},
          {109, 208, 109},
          {54, 168, 54},
          {23, 115, 23},
          {1, 89, 1}}},
        {{{255, 242, 242},
          {242, 218, 218},
          {242, 170, 170},
          {250, 153, 153},
          {231, 85, 85},
          {204, 37, 37},
          {153, 8, 8}}},
        {{{250, 251, 238},
          {237, 238, 215},
          {214, 215, 178},
          {200, 202, 153},
          {179, 181, 124},
          {150, 152, 97},
          {124, 126, 81}}},
        {{{229, 247, 255},
          {182, 212, 226},
          {163, 207, 227},
          {122, 193, 226},
          {79, 180, 227},
          {37, 133, 177},
          {2, 121, 176}}},
        {{{230, 242, 255},
          {194, 216, 243},
          {161, 193, 230},
          {115, 168, 230},
          {63, 133, 212},
          {32, 115, 211},
          {0, 99, 212}}},
    }};

// Predefined set n (1 to 21), unnamed.
inline TJeuxCouleurs JeuCouleursPredefini(int n) {
    // Set n is row n - 1: set 4 reads row 3. The caller must keep n within 1 to 21, because
    // operator[] does no range check.
    const auto& j = CouleursJeuxPredefinis[size_t(n - 1)];
    // Packs a table triple with red in the low byte, then green, then blue. The darkest shade of
    // set 3, {115, 39, 29}, is 0x73, 0x27, 0x1D and becomes 0x001D2773.
    auto c = [&](int i) { return TColor(j[i][0]) | TColor(j[i][1]) << 8 | TColor(j[i][2]) << 16; };
    // Filled by position, so c(3) lands in CouleurMoyen1. The last pair of braces leaves Nom
    // empty.
    return {c(0), c(1), c(2), c(3), c(4), c(5), c(6), {}};
}

}  // namespace orv
