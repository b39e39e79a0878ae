// TDateTime and its basic operations: a double counting days since 30 December 1899,
// the fraction being the time of day. Dates before that day are negative; their time
// of day is the absolute value of the fraction. Texts use the server's French
// settings (platform/Locale.h) and this pattern language:
//   d dd ddd dddd ddddd dddddd  m mm mmm mmmm  yy yyyy  h hh n nn s ss z zzz  t tt c
//   "/" and ":" stand for the date and time separators; '...' or "..." is literal text;
//   an "m" right after an "h" means minutes.
#pragma once

#include <QString>

#include "foundation/runtime/Exception.h"
#include "platform/Locale.h"

namespace orv {

using TDateTime = double;

inline constexpr double HeuresParJour = 24;
inline constexpr double MinutesParJour = 1440;
inline constexpr double SecondesParJour = 86400;
inline constexpr double MSecsParJour = 86400000;

ORV_RESOURCESTRING(SysConst_SDateEncodeError, u"Argument incorrect pour le codage de date");
ORV_RESOURCESTRING(SysConst_STimeEncodeError, u"Argument incorrect pour le codage de l'heure");

bool IsLeapYear(int annee);
// Requires: 1 <= mois <= 12.
int DaysInAMonth(int annee, int mois);

// Years 1 to 9999. The Try forms answer false for an impossible date or time; the
// others raise EConvertError.
bool TryEncodeDate(int annee, int mois, int jour, TDateTime& resultat);
TDateTime EncodeDate(int annee, int mois, int jour);
bool TryEncodeTime(int heures, int minutes, int secondes, int msecs, TDateTime& resultat);
TDateTime EncodeTime(int heures, int minutes, int secondes, int msecs);
// Date plus time of day, the time counted away from 30 December 1899 for negative days.
TDateTime ComposerDateHeure(TDateTime date, TDateTime heure);

// The whole days of a date-time, truncated toward zero. Values outside the years 1 to
// 9999 are brought to the nearest end of that range (NaN to 0), so that no date read
// from a file or the wire can lead the decoders astray.
long long JourEntier(TDateTime dt);

void DecodeDate(TDateTime dt, int& annee, int& mois, int& jour);
void DecodeTime(TDateTime dt, int& heures, int& minutes, int& secondes, int& msecs);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime dt);

TDateTime Now();    // local date and time
TDateTime Today();  // local date at midnight

QString FormatDateTime(QStringView format, TDateTime dt, const TFormatSettings& fs = FormatSettings());
// The short date form (dd/mm/yyyy).
QString DateToStr(TDateTime dt, const TFormatSettings& fs = FormatSettings());
// Reads a date in the order of the short date format (day, month, year), the numbers
// separated by the date separator; the year may be left out (this year) or given with
// two digits (taken within the century window around this year).
bool TryStrToDate(QStringView texte, TDateTime& resultat, const TFormatSettings& fs = FormatSettings());
// As TryStrToDate; raises EConvertError "'%s' n'est pas une date correcte" on failure.
TDateTime StrToDate(QStringView texte, const TFormatSettings& fs = FormatSettings());

}  // namespace orv
