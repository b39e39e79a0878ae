// Local time and UTC in a time zone, for the iCal export's start and end times. The zone's
// rules are the system's time-zone data (tzdata), which are historical: a rule change in
// a past year applies to that year's dates.
#pragma once

#include <QString>
#include <QTimeZone>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(FuseauHoraire_RS_HeureInvalide,
                   u"L'heure %s n'est pas valide ou est ambigüe dans le fuseau horaire \"%s\".");

// "yyyymmddThhnnss", with a final "Z" when AAvecZ; the time to the nearest second.
QString TexteDateHeureIcal(TDateTime ATemps, bool AAvecZ);

class TMethodesFuseauHoraire {
public:
    TMethodesFuseauHoraire() = delete;
    // True and AUtc set when ATemps is a local time of the zone that comes back unchanged
    // from UTC; false (AUtc untouched) for a time the zone skips.
    static bool TryTempsEnTempsUtc(TDateTime ATemps, const QTimeZone& AFuseau, TDateTime& AUtc);
    static bool TryTempsUtcEnTemps(TDateTime AUtc, const QTimeZone& AFuseau, TDateTime& ATemps);
    // The same; raises Exception "L'heure … n'est pas valide …" with the time and the zone's
    // name when the conversion fails.
    static TDateTime TempsEnTempsUtc(TDateTime ATemps, const QTimeZone& AFuseau);
    static TDateTime TempsUtcEnTemps(TDateTime AUtc, const QTimeZone& AFuseau);
    // The value of an iCal start or end ("yyyymmddThhnn00", local) in UTC with its "Z";
    // unchanged without a valid zone. Raises as TempsEnTempsUtc.
    static QString HeureEnUtc(const QString& AValeur, const QTimeZone& AFuseau);
};

}  // namespace orv
