// The server's locale: French (France), fixed, whatever the process locale says.
// Locale-aware comparison and case mapping go through ICU; the date and number
// settings are the French ones every text of the server is written and read with.
//
// Every function here may be called from any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <bit>
#include <cstdint>

namespace orv {

// Locale identifier of French (France), the locale the server answers as "the user's".
inline constexpr uint32_t LCID_FRANCAIS = 0x040C;

// Comparisons in the French collation; each answers -1, 0 or 1.
int AnsiCompareStr(QStringView a, QStringView b);                    // case- and accent-sensitive
int AnsiCompareText(QStringView a, QStringView b);                   // case-insensitive, accent-sensitive
int ComparerSansCasseNiAccentsLocale(QStringView a, QStringView b);  // ignores case and accents
inline bool AnsiSameStr(QStringView a, QStringView b) {
    return AnsiCompareStr(a, b) == 0;
}
inline bool AnsiSameText(QStringView a, QStringView b) {
    return AnsiCompareText(a, b) == 0;
}

// A sort prefix of a text for AnsiCompareText: the primary weights of its first ten
// characters, six bits each from the top, so that sorted keys can be told apart
// without reaching their texts. A character without a known single weight (or past
// the end of a text) leaves its group and all the rest at zero: unknown from there.
uint64_t PrefixeTri(QStringView texte);

// -1 or 1 when the prefixes alone order their texts as AnsiCompareText does; 0 when
// they cannot tell (the texts must be compared).
inline int ComparerPrefixesTri(uint64_t a, uint64_t b) {
    const uint64_t x = a ^ b;
    if (x == 0) return 0;
    // The six-bit group of the first differing bit; an unknown group on either side decides nothing.
    const int bit = 63 - std::countl_zero(x);
    const int bas = bit - (bit - 4) % 6;
    const uint64_t groupe = uint64_t(63) << bas;
    if ((a & groupe) == 0 || (b & groupe) == 0) return 0;
    return a < b ? -1 : 1;
}

// Whether a sort prefix knows its text up to its tenth character or up to its end.
inline bool PrefixeTriComplet(uint64_t p) {
    if (p == 0) return false;
    const int bit = std::countr_zero(p);
    const int bas = bit - (bit - 4) % 6;  // the last known group
    return bas == 4 || ((p >> bas) & 63) == 1;
}
// The sort prefix of the characters after the first ten (PrefixeTri of the rest). Where
// two texts have equal complete prefixes, their suites, when ComparerPrefixesTri decides
// on them, order the texts as AnsiCompareText does.
uint64_t PrefixeTriSuite(QStringView texte);
// The suite of a key whose first field is the text `premier`, followed, when `suivant` is
// given, by a text field in its own ascending order: what the key's order weighs after the
// first ten characters' primary weights, in PrefixeTri's groups (the rest of `premier`,
// its accents, then `suivant` and its accents, as far as they fit and are known). Where
// two keys' first texts have equal complete prefixes, their suites, when
// ComparerPrefixesTri decides on them, order the keys as AnsiCompareText over their
// fields one after the other does.
uint64_t PrefixeTriSuiteCle(QStringView premier, const QStringView* suivant);

// Appends to ACle the collation key of a text for AnsiCompareText, ended by a zero byte
// that no key holds elsewhere: two keys compared byte by byte (unsigned, the shorter
// first when one begins the other) order their texts as AnsiCompareText does, and so do
// keys of several texts appended one after the other, text by text. Worth it when a
// text is compared many times, as in a sort.
void AjouterCleTriTexte(QStringView texte, QByteArray& ACle);

// Texts of blanks, digits and ASCII letters alone compare under AnsiCompareText as their
// lower-cased code units do. A column of a sort whose texts are all such may take these
// cheaper keys (the lower-cased text, ended by a zero byte) in place of collation keys;
// the two kinds never compare with each other. EcrireCleTriSimple writes the key at
// ADestination (texte.size() + 1 bytes) and answers whether the text is such a text:
// when it is not, the bytes written mean nothing.
bool EcrireCleTriSimple(QStringView texte, char* ADestination);

// Texts of ASCII and Latin-1 letters, accented or not ("æ", "ß", "ø" and the like
// aside), digits, blanks, hyphens, full stops and apostrophes have keys of their own, made without
// the collator: AjouterCleTriLatine appends one and answers true, or leaves ACle and
// answers false for any other text. They order as AnsiCompareText does between
// themselves, never with the other kinds.
bool AjouterCleTriLatine(QStringView texte, QByteArray& ACle);

// Full case mapping by French rules ("ß" upper-cases to "SS").
QString AnsiUpperCase(QStringView texte);
QString AnsiLowerCase(QStringView texte);

// The ISO 639 language and ISO 3166 country names of a Windows locale identifier
// ("fr" and "FR" for 0x040C); false, both empty, for an unknown identifier.
bool NomsIsoLocale(uint32_t lcid, QString& langue, QString& pays);

// Date, time and number settings: the French ones. Formats are in the pattern
// language ("dd/mm/yyyy", "hh:nn:ss") that FormatDateTime understands.
struct TFormatSettings {
    QChar DecimalSeparator;
    QChar ThousandSeparator;
    QChar DateSeparator;
    QChar TimeSeparator;
    QString ShortDateFormat;
    QString LongDateFormat;
    QString ShortTimeFormat;
    QString LongTimeFormat;
    std::array<QString, 12> ShortMonthNames;  // [0] = January
    std::array<QString, 12> LongMonthNames;
    std::array<QString, 7> ShortDayNames;  // [0] = Sunday
    std::array<QString, 7> LongDayNames;
    int TwoDigitYearCenturyWindow;  // two-digit years fall within this many years of now
};

// The settings of the server, built once.
const TFormatSettings& FormatSettings();

}  // namespace orv
