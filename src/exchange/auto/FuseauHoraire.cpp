/*
 * Converts date-times between a time zone's local time and UTC, and writes them as iCal text.
 * TDateTime values are split into calendar parts, given to Qt with the zone, then rebuilt from the
 * parts Qt returns. The two Try methods do this work and report failure by their result; the
 * raising methods wrap them, and HeureEnUtc chains parsing, conversion and formatting for a text
 * value.
 */
#include "exchange/auto/FuseauHoraire.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"

namespace orv {

namespace {

QDateTime VersQDateTime(TDateTime ATemps, const QTimeZone& AFuseau) {
    int a, m, j, h, n, s, ms;
    DecodeDate(ATemps, a, m, j);
    DecodeTime(ATemps, h, n, s, ms);
    return QDateTime(QDate(a, m, j), QTime(h, n, s, ms), AFuseau);
}

// Takes the date and time as ATemps shows them in its own zone, so the caller must convert to the
// wanted zone first.
TDateTime DepuisQDateTime(const QDateTime& ATemps) {
    const QDate d = ATemps.date();
    const QTime t = ATemps.time();
    return ComposerDateHeure(EncodeDate(d.year(), d.month(), d.day()),
                             EncodeTime(t.hour(), t.minute(), t.second(), t.msec()));
}

[[noreturn]] void LeverHeureInvalide(TDateTime ATemps, const QTimeZone& AFuseau) {
    // The zone is named by its identifier: the system's zones have no fixed standard name.
    throw Exception(LoadResString(FuseauHoraire_RS_HeureInvalide),
                    {FormatDateTime(u"dd/mm/yyyy hh:nn:ss", ATemps), QString::fromUtf8(AFuseau.id())});
}

}  // namespace

QString TexteDateHeureIcal(TDateTime ATemps, bool AAvecZ) {
    // To the nearest second: a date-time built from its parts may lie a hair below them.
    const long long secondes = std::llround(ATemps * 86400.0);
    // Division rounded down, so that the rest stays within 0 to 86399 before day zero too: -1
    // second gives day -1 and rest 86399, that is 23:59:59.
    const long long jours = secondes >= 0 ? secondes / 86400 : -((-secondes + 86399) / 86400);
    const long long reste = secondes - jours * 86400;
    int a, m, j;
    DecodeDate(TDateTime(jours), a, m, j);
    // Written digit by digit: a calendar writes several of these per event.
    char16_t texte[16];
    // Fills the field from its last digit, so short values get leading zeros: 7 over two places
    // gives "07".
    const auto chiffres = [&](int APosition, int ALongueur, int AValeur) {
        for (int i = ALongueur - 1; i >= 0; --i, AValeur /= 10)
            texte[APosition + i] = char16_t(u'0' + AValeur % 10);
    };
    // The field has four places; the clamp also keeps a negative year from yielding characters
    // below '0'.
    chiffres(0, 4, std::clamp(a, 0, 9999));
    chiffres(4, 2, m);
    chiffres(6, 2, j);
    texte[8] = u'T';
    chiffres(9, 2, int(reste / 3600));
    chiffres(11, 2, int(reste / 60 % 60));
    chiffres(13, 2, int(reste % 60));
    texte[15] = u'Z';
    return QString(reinterpret_cast<const QChar*>(texte), AAvecZ ? 16 : 15);
}

bool TMethodesFuseauHoraire::TryTempsEnTempsUtc(TDateTime ATemps, const QTimeZone& AFuseau, TDateTime& AUtc) {
    if (!AFuseau.isValid()) return false;
    const QDateTime local = VersQDateTime(ATemps, AFuseau);
    if (!local.isValid()) return false;
    // A skipped local time is moved by Qt: it then does not come back unchanged.
    const QDateTime utc = local.toUTC();
    const QDateTime retour = utc.toTimeZone(AFuseau);
    if (retour.date() != local.date() || retour.time() != local.time()) return false;
    int a, m, j, h, n, s, ms;
    DecodeDate(ATemps, a, m, j);
    DecodeTime(ATemps, h, n, s, ms);
    // Qt may already have moved the time when building local, and the round trip then agrees with
    // itself. With 02:30 skipped and local reading 03:30, only this comparison with the requested
    // parts refuses it.
    if (local.date() != QDate(a, m, j) || local.time() != QTime(h, n, s, ms)) return false;
    AUtc = DepuisQDateTime(utc);
    return true;
}

bool TMethodesFuseauHoraire::TryTempsUtcEnTemps(TDateTime AUtc, const QTimeZone& AFuseau, TDateTime& ATemps) {
    if (!AFuseau.isValid()) return false;
    const QDateTime utc = VersQDateTime(AUtc, QTimeZone::utc());
    if (!utc.isValid()) return false;
    ATemps = DepuisQDateTime(utc.toTimeZone(AFuseau));
    return true;
}

TDateTime TMethodesFuseauHoraire::TempsEnTempsUtc(TDateTime ATemps, const QTimeZone& AFuseau) {
    TDateTime utc = 0;
    if (!TryTempsEnTempsUtc(ATemps, AFuseau, utc)) LeverHeureInvalide(ATemps, AFuseau);
    return utc;
}

TDateTime TMethodesFuseauHoraire::TempsUtcEnTemps(TDateTime AUtc, const QTimeZone& AFuseau) {
    TDateTime temps = 0;
    if (!TryTempsUtcEnTemps(AUtc, AFuseau, temps)) LeverHeureInvalide(AUtc, AFuseau);
    return temps;
}

QString TMethodesFuseauHoraire::HeureEnUtc(const QString& AValeur, const QTimeZone& AFuseau) {
    // Thirteen characters reach the end of the minutes; a bare date such as "20240115" is
    // therefore returned as it is.
    if (!AFuseau.isValid() || AValeur.size() < 13) return AValeur;
    auto nombre = [&](int ADebut, int ALongueur) { return AValeur.mid(ADebut, ALongueur).toInt(); };
    // Position 8, the "T", is skipped and the seconds are set to zero. In a zone one hour ahead of
    // UTC, "20240115T093000" becomes "20240115T083000Z".
    const TDateTime temps = ComposerDateHeure(EncodeDate(nombre(0, 4), nombre(4, 2), nombre(6, 2)),
                                              EncodeTime(nombre(9, 2), nombre(11, 2), 0, 0));
    return TexteDateHeureIcal(TempsEnTempsUtc(temps, AFuseau), true);
}

}  // namespace orv
