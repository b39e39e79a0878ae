/*
 * Converts between calendar parts, texts and a day count held in a double. Encoding goes through
 * the chrono calendar relative to a fixed day zero, and decoding first brings the value into the
 * supported years, so the date and weekday decoders work from the same whole day. Formatting
 * decodes the value once into a small record, then walks the pattern, which may call itself for
 * the patterns stored in the settings. Reading a text splits it at the date separator and leaves
 * the final check of day, month and year to the encoder.
 */
#include "foundation/runtime/DateHeure.h"

#include <QDateTime>
#include <chrono>
#include <cmath>

#include "foundation/runtime/Assertions.h"

namespace orv {

namespace {

using namespace std::chrono;

// Day zero of the count: 31 December 1899 is 1, 1 January 1900 is 2, and 29 December 1899 is -1.
constexpr sys_days kOrigine = sys_days(year(1899) / December / 30);

QString Nombre(int v, int chiffres) {
    return QStringLiteral("%1").arg(v, chiffres, 10, QLatin1Char('0'));
}

// Length of the run of one letter starting at `i`, upper and lower case counted together, so "Mm"
// is a run of 2. `i` must be inside `f`.
qsizetype CompterRepetitions(QStringView f, qsizetype i) {
    const QChar c = f[i].toUpper();
    qsizetype n = 1;
    while (i + n < f.size() && f[i + n].toUpper() == c) ++n;
    return n;
}

// The parts of a date-time, decoded once per formatting.
struct Parties {
    // `mois` and `jourSemaine` count from 1, hence the "- 1" where they index the name tables.
    int annee, mois, jour, heures, minutes, secondes, msecs, jourSemaine;
    bool avecHeure;
};

void Formater(QString& out, QStringView f, TDateTime dt, const Parties& p, const TFormatSettings& fs,
              int profondeur) {
    // The outer pattern has depth 0, so two nested levels still write and a third adds nothing.
    if (profondeur > 2) return;  // ddddd and friends expand to formats; stop a settings loop
    char16_t dernier = 0;
    qsizetype i = 0;
    while (i < f.size()) {
        const QChar c = f[i];
        char16_t jeton = c.toUpper().unicode();
        const bool lettre = jeton >= u'A' && jeton <= u'Z';
        if (lettre) {
            // `dernier` remembers letters only, so the ":" in "hh:mm" does not hide the "h" and
            // "mm" gives minutes. It then becomes "N", so a further "mm" in the same pattern is
            // the month again.
            if (jeton == u'M' && dernier == u'H') jeton = u'N';
            dernier = jeton;
        }
        const qsizetype n = lettre ? CompterRepetitions(f, i) : 1;
        switch (jeton) {
            case u'Y':
                // One or two letters give the year within its century (2024 gives "24", 2005 gives
                // "05"); three or more give at least four digits.
                out += n <= 2 ? Nombre(p.annee % 100, 2) : Nombre(p.annee, 4);
                i += n;
                break;
            case u'M':
                if (n == 1)
                    out += QString::number(p.mois);
                else if (n == 2)
                    out += Nombre(p.mois, 2);
                else if (n == 3)
                    out += fs.ShortMonthNames[p.mois - 1];
                else
                    out += fs.LongMonthNames[p.mois - 1];
                i += n;
                break;
            case u'D':
                if (n == 1)
                    out += QString::number(p.jour);
                else if (n == 2)
                    out += Nombre(p.jour, 2);
                else if (n == 3)
                    out += fs.ShortDayNames[p.jourSemaine - 1];
                else if (n == 4)
                    out += fs.LongDayNames[p.jourSemaine - 1];
                else if (n == 5)
                    Formater(out, fs.ShortDateFormat, dt, p, fs, profondeur + 1);
                else
                    Formater(out, fs.LongDateFormat, dt, p, fs, profondeur + 1);
                i += n;
                break;
            case u'H':
                out += n == 1 ? QString::number(p.heures) : Nombre(p.heures, 2);
                i += n;
                break;
            case u'N':
                out += n == 1 ? QString::number(p.minutes) : Nombre(p.minutes, 2);
                i += n;
                break;
            case u'S':
                out += n == 1 ? QString::number(p.secondes) : Nombre(p.secondes, 2);
                i += n;
                break;
            case u'Z':
                out += n == 1 ? QString::number(p.msecs) : Nombre(p.msecs, 3);
                i += n;
                break;
            case u'T':
                Formater(out, n == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, dt, p, fs, profondeur + 1);
                i += n;
                break;
            case u'C':
                Formater(out, fs.ShortDateFormat, dt, p, fs, profondeur + 1);
                // A value at exactly midnight shows its date alone.
                if (p.avecHeure) {
                    out += u' ';
                    Formater(out, fs.LongTimeFormat, dt, p, fs, profondeur + 1);
                }
                i += n;
                break;
            case u'/':
                out += fs.DateSeparator;
                ++i;
                break;
            case u':':
                out += fs.TimeSeparator;
                ++i;
                break;
            case u'\'':
            case u'"': {
                // The text runs to the next quote of the same kind, so "'" may stand inside double
                // quotes. Without a closing quote, the rest of the pattern is literal.
                const qsizetype fin = f.indexOf(c, i + 1);
                const qsizetype finTexte = fin < 0 ? f.size() : fin;
                out += f.sliced(i + 1, finTexte - i - 1);
                i = fin < 0 ? f.size() : fin + 1;
                break;
            }
            default:
                // Letters without a meaning here are copied one at a time, in their original case.
                out += c;
                ++i;
                break;
        }
    }
}

bool LireNombre(QStringView s, int& v, qsizetype& chiffres) {
    s = s.trimmed();
    chiffres = s.size();
    // Nine digits at most keep the value below the limit of a 32-bit int, so the conversion cannot
    // overflow. `v` is left alone on failure, while `chiffres` is already set.
    if (s.isEmpty() || s.size() > 9) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    v = s.toInt();
    return true;
}

}  // namespace

long long JourEntier(TDateTime dt) {
    constexpr double premier = -693593, dernier = 2958465;  // 1 January 0001, 31 December 9999
    // Written as a negation so that NaN, which fails every comparison, enters this branch too.
    if (!(dt >= premier)) return std::isnan(dt) ? 0 : static_cast<long long>(premier);
    if (dt > dernier) return static_cast<long long>(dernier);
    return static_cast<long long>(std::trunc(dt));
}

bool IsLeapYear(int annee) {
    return year(annee).is_leap();
}

int DaysInAMonth(int annee, int mois) {
    ORV_REQUIRE(1 <= mois && mois <= 12);
    static constexpr int jours[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return mois == 2 && IsLeapYear(annee) ? 29 : jours[mois - 1];
}

bool TryEncodeDate(int annee, int mois, int jour, TDateTime& resultat) {
    // The month is tested before DaysInAMonth is called, because that function requires a month
    // from 1 to 12. `resultat` is not written on failure.
    if (annee < 1 || annee > 9999 || mois < 1 || mois > 12 || jour < 1 || jour > DaysInAMonth(annee, mois))
        return false;
    const sys_days d = year(annee) / month(unsigned(mois)) / day(unsigned(jour));
    resultat = double((d - kOrigine).count());
    return true;
}

TDateTime EncodeDate(int annee, int mois, int jour) {
    TDateTime r;
    if (!TryEncodeDate(annee, mois, jour, r)) throw EConvertError(SysConst_SDateEncodeError);
    return r;
}

bool TryEncodeTime(int heures, int minutes, int secondes, int msecs, TDateTime& resultat) {
    if (heures < 0 || heures > 23 || minutes < 0 || minutes > 59 || secondes < 0 || secondes > 59 ||
        msecs < 0 || msecs > 999)
        return false;
    // The 60.0 factors keep the sum in floating point. 06:00:00.000 makes 21600000 ms, divided by
    // 86400000 gives 0.25.
    resultat = (((heures * 60.0 + minutes) * 60.0 + secondes) * 1000.0 + msecs) / MSecsParJour;
    return true;
}

TDateTime EncodeTime(int heures, int minutes, int secondes, int msecs) {
    TDateTime r;
    if (!TryEncodeTime(heures, minutes, secondes, msecs, r)) throw EConvertError(SysConst_STimeEncodeError);
    return r;
}

TDateTime ComposerDateHeure(TDateTime date, TDateTime heure) {
    // Subtracting keeps the whole part of a negative day: -1 with 0.25 gives -1.25, which decodes
    // as day -1 at 06:00. Adding would give -0.75, which truncates to day 0.
    return date >= 0 ? date + heure : date - heure;
}

void DecodeDate(TDateTime dt, int& annee, int& mois, int& jour) {
    const year_month_day ymd(kOrigine + days(JourEntier(dt)));
    annee = int(ymd.year());
    mois = int(unsigned(ymd.month()));
    jour = int(unsigned(ymd.day()));
}

void DecodeTime(TDateTime dt, int& heures, int& minutes, int& secondes, int& msecs) {
    // The absolute value makes the time of a negative date run forward; infinities and NaN read as
    // midnight.
    const double fraction = std::isfinite(dt) ? std::fabs(dt - std::trunc(dt)) : 0.0;
    long long ms = std::llround(fraction * MSecsParJour);
    if (ms >= 86400000) ms = 86399999;  // a fraction that rounds up to a whole day stays in its day
    heures = int(ms / 3600000);
    minutes = int(ms / 60000 % 60);
    secondes = int(ms / 1000 % 60);
    msecs = int(ms % 1000);
}

int DayOfWeek(TDateTime dt) {
    // 30 December 1899 was a Saturday (7).
    const long long j = JourEntier(dt);
    // C++ remainders take the sign of the dividend, so 7 is added before the last modulo. Day 0
    // gives 13 % 7 + 1 = 7, day 1 gives 1 and day -1 gives 12 % 7 + 1 = 6, a Friday.
    return int(((j % 7) + 7 + 6) % 7) + 1;
}

TDateTime Now() {
    // Date and time come from a single clock reading, so midnight cannot fall between them.
    const QDateTime maintenant = QDateTime::currentDateTime();
    const QDate d = maintenant.date();
    const QTime t = maintenant.time();
    return EncodeDate(d.year(), d.month(), d.day()) + t.msecsSinceStartOfDay() / MSecsParJour;
}

TDateTime Today() {
    return std::trunc(Now());
}

QString FormatDateTime(QStringView format, TDateTime dt, const TFormatSettings& fs) {
    Parties p{};
    DecodeDate(dt, p.annee, p.mois, p.jour);
    DecodeTime(dt, p.heures, p.minutes, p.secondes, p.msecs);
    p.jourSemaine = DayOfWeek(dt);
    // Taken from the rounded parts, so a fraction under half a millisecond counts as no time.
    p.avecHeure = p.heures || p.minutes || p.secondes || p.msecs;
    QString out;
    if (format.isEmpty())
        Formater(out, u"c", dt, p, fs, 0);
    else
        Formater(out, format, dt, p, fs, 0);
    return out;
}

QString DateToStr(TDateTime dt, const TFormatSettings& fs) {
    return FormatDateTime(u"ddddd", dt, fs);
}

bool TryStrToDate(QStringView texte, TDateTime& resultat, const TFormatSettings& fs) {
    const QList<QStringView> champs = texte.trimmed().split(fs.DateSeparator);
    if (champs.size() < 2 || champs.size() > 3) return false;
    int jour = 0, mois = 0, annee = 0;
    qsizetype chiffres = 0;
    if (!LireNombre(champs[0], jour, chiffres) || !LireNombre(champs[1], mois, chiffres)) return false;
    // Today is asked only when the text leaves the year to it: reading the clock in local
    // time consults the time-zone file, which costs more than the whole date read.
    if (champs.size() == 2) {
        annee = QDate::currentDate().year();
    } else {
        if (!LireNombre(champs[2], annee, chiffres)) return false;
        // The digits typed decide, not the value: "05" is completed with a century, "005" stays
        // year 5. With a window of 50 in 2024, the first year allowed is 1974, so "80" becomes
        // 1980, and "30" first becomes 1930 and then 2030. A window of 0 or less turns this off.
        if (chiffres <= 2 && fs.TwoDigitYearCenturyWindow > 0) {
            const int siecle = QDate::currentDate().year() - fs.TwoDigitYearCenturyWindow;
            annee += siecle / 100 * 100;
            if (annee < siecle) annee += 100;
        }
    }
    return TryEncodeDate(annee, mois, jour, resultat);
}

TDateTime StrToDate(QStringView texte, const TFormatSettings& fs) {
    TDateTime r;
    if (!TryStrToDate(texte, r, fs)) throw EConvertError(SysConst_SInvalidDate, {texte});
    return r;
}

}  // namespace orv
