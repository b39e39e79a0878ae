/*
 * Builds a word by alternating vowel and consonant groups, each drawn by its weight, until a drawn
 * length is passed. The randomness comes from the generator handed down, so a seeded one repeats
 * its words; the short overload only supplies a shared generator.
 */
#include "server/banc/RandomMot.h"

#include <cstring>

namespace orv {

// The order counts: vowel groups fill the first 15 places and their weights add up to
// PoidsVoyelles, all weights to PoidsTotal. Changing a weight or moving a row between the two
// parts means updating those constants, as the draws rely on them.
const TypeLem TRandomMot::Lems[NombreLems] = {
    {"a", 20590}, {"e", 10397}, {"en", 9761}, {"in", 8456}, {"o", 3649},  {"i", 3313},  {"an", 1522},
    {"u", 1056},  {"au", 917},  {"ou", 504},  {"ai", 453},  {"on", 198},  {"oe", 141},  {"eu", 96},
    {"oi", 91},   {"r", 38553}, {"d", 35986}, {"c", 22370}, {"s", 15724}, {"p", 15145}, {"m", 12979},
    {"b", 8699},  {"t", 7556},  {"f", 7096},  {"pr", 6263}, {"v", 5878},  {"l", 5705},  {"tr", 5277},
    {"h", 4567},  {"g", 3944},  {"ch", 3690}, {"n", 2872},  {"gr", 2700}, {"cr", 2288}, {"br", 2262},
    {"fr", 2192}, {"j", 1932},  {"cl", 1717}, {"pl", 1677}, {"st", 1454}, {"fl", 1390}, {"bl", 1106},
    {"sc", 933},  {"qu", 799},  {"gu", 651},  {"dr", 630},  {"gl", 610},  {"sp", 559},  {"z", 467},
    {"k", 358},   {"vr", 117},  {"y", 78},    {"w", 53},    {"x", 30},    {"kr", 8},
};

namespace {

bool EstConsonne(QChar c) {
    // toLatin1 gives 0 outside Latin-1 and strchr finds that 0 at the string's end, so the test
    // below 128 is what rejects such characters.
    return std::strchr("bcdfghjklmnpqrstvwxz", c.toLatin1()) != nullptr && c.unicode() < 128;
}

// The group whose weight interval holds ATirage, intervals in table order.
int32_t Lem(int32_t ATirage) {
    int32_t cumul = 0;
    for (int32_t i = 0; i < TRandomMot::NombreLems; ++i) {
        // A draw of 20589 gives "a", 20590 gives "e", and 61144, the first consonant draw, gives
        // "r".
        cumul += TRandomMot::Lems[i].v;
        if (ATirage < cumul) return i;
    }
    return TRandomMot::NombreLems - 1;
}

}  // namespace

QString TRandomMot::GetMot(int32_t ALongueurMax, int32_t ALongueurMin) {
    static std::mt19937 generateur{std::random_device{}()};
    return GetMot(generateur, ALongueurMax, ALongueurMin);
}

QString TRandomMot::GetMot(std::mt19937& AGenerateur, int32_t ALongueurMax, int32_t ALongueurMin) {
    if (ALongueurMax == 1)
        return QString(QChar(u'a' + std::uniform_int_distribution<int>(0, 25)(AGenerateur)));
    std::normal_distribution<double> normale(9.6, 4.8);
    int32_t longueur = 0;
    // Bounds that leave no length (a maximum of 2, a minimum at the maximum) would be
    // drawn for ever: after enough draws the nearest length is taken.
    for (int essai = 0;; ++essai) {
        longueur = int32_t(normale(AGenerateur));
        if (longueur > 0 && (ALongueurMax <= 1 || longueur < ALongueurMax) &&
            (ALongueurMin == 0 || longueur > ALongueurMin))
            break;
        if (essai == 10000) {
            longueur = std::max(1, ALongueurMin + 1);
            break;
        }
    }
    std::uniform_int_distribution<int32_t> tousLesLems(0, PoidsTotal - 1);
    std::uniform_int_distribution<int32_t> voyelles(0, PoidsVoyelles - 1);
    std::uniform_int_distribution<int32_t> consonnes(PoidsVoyelles, PoidsTotal - 1);
    std::uniform_int_distribution<int> pileOuFace(0, 1);
    bool voyelle = tousLesLems(AGenerateur) < PoidsVoyelles;
    QString mot;
    for (;;) {
        int32_t i = 0;
        do {
            i = Lem(voyelle ? voyelles(AGenerateur) : consonnes(AGenerateur));
        } while (!mot.isEmpty() && std::strcmp(Lems[i].s, "h") == 0);
        const QString groupe = QString::fromLatin1(Lems[i].s);
        // A single letter of this set is doubled after a vowel, r each time and the others on one
        // toss in two: "a" then "r" gives "arr". After "an" or "en" the last letter is n, so
        // nothing is doubled.
        if (!voyelle && groupe.size() == 1 && std::strchr("cfgprst", groupe[0].toLatin1()) &&
            !mot.isEmpty() && !EstConsonne(mot.back()) && (groupe == u"r"_qs || pileOuFace(AGenerateur) == 1))
            mot += groupe;
        mot += groupe;
        // Stopping only here keeps a vowel group last: with a length of 4, "pa" goes on and
        // "patre" stops.
        if (voyelle && mot.size() > longueur) break;
        voyelle = !voyelle;
    }
    // The maximum is never reached, as the length drawn stays below it.
    if (ALongueurMax > 0 && mot.size() >= ALongueurMax) mot.truncate(ALongueurMax - 1);
    return mot;
}

}  // namespace orv
