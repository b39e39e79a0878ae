// Hour labels: the clock time a place of the day starts or ends at, written as two-digit
// hours, the hour letter and two-digit minutes ("08h30"). The hour-label block writes
// them and the week-and-place values read them back.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(Horaire_RS_LettreHeure, u"h");
ORV_RESOURCESTRING(Horaire_RS_FormatHoraire, u"%sh%s");  // hours, then minutes

// Splits the text at its first hour letter: hours before it, minutes after it (0 when
// nothing follows); without the letter the whole text is hours. Each part is trimmed;
// a part that is not a number counts as 0. Never raises.
void HoraireEnHeuresMinutes(QStringView AHoraire, int32_t& AHeures, int32_t& AMinutes);

// Minutes out of 0..59 are brought back once into the hour (so (8, 75) is 9h15 and
// (8, -10) is 7h50); negative hours take 24 more, and AModulo24 keeps them within a day.
// Hours are padded on the left with ARemplissage to two characters, then trimmed: a blank
// fill gives "8h05".
QString HeuresMinutesEnHoraireRempli(int32_t AHeures, int32_t AMinutes, QChar ARemplissage, bool AModulo24);
// The same with "0" as the fill: "08h05".
QString HeuresMinutesEnHoraire(int32_t AHeures, int32_t AMinutes, bool AModulo24);

// Exactly five characters: a blank or a digit, a digit, the hour letter, two digits.
bool EstHoraireValide(QStringView AHoraire);

}  // namespace orv
