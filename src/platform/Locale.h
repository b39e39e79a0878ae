// The server's locale: French (France), fixed, whatever the process locale says.
// Locale-aware comparison and case mapping go through ICU; the date and number
// settings are the French ones every text of the server is written and read with.
//
// Every function here may be called from any thread.
#pragma once

#include <QString>
#include <QStringView>
#include <array>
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
