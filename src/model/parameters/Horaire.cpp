/*
 * Reads hour labels into hours and minutes, writes them back, and checks their shape. The letter
 * and the layout come from resource strings, so the two must agree for a written label to be read
 * back. Reading is lenient, with 0 for what is not a number.
 */
#include "model/parameters/Horaire.h"

#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"

namespace orv {

namespace {

int32_t EntierOuZero(QStringView ATexte) {
    bool ok = false;
    const int32_t valeur = ATexte.trimmed().toInt(&ok);
    return ok ? valeur : 0;
}

}  // namespace

void HoraireEnHeuresMinutes(QStringView AHoraire, int32_t& AHeures, int32_t& AMinutes) {
    const qsizetype lettre = AHoraire.indexOf(LoadResString(Horaire_RS_LettreHeure));
    if (lettre < 0) {
        AHeures = EntierOuZero(AHoraire);
        AMinutes = 0;
        return;
    }
    AHeures = EntierOuZero(AHoraire.left(lettre));
    // The letter's own length is skipped, as the resource may hold more than one character.
    const QStringView minutes = AHoraire.mid(lettre + LoadResString(Horaire_RS_LettreHeure).size());
    AMinutes = minutes.isEmpty() ? 0 : EntierOuZero(minutes);
}

QString HeuresMinutesEnHoraireRempli(int32_t AHeures, int32_t AMinutes, QChar ARemplissage, bool AModulo24) {
    if (AMinutes < 0) {
        AMinutes += 60;
        --AHeures;
    } else if (AMinutes >= 60) {
        AMinutes -= 60;
        ++AHeures;
    }
    // One day is added at most; without AModulo24, -30 hours stay at -6.
    if (AHeures < 0) AHeures += 24;
    // Kept non-negative: a shift of a whole day back must still give a time of day.
    if (AModulo24) AHeures = (AHeures % 24 + 24) % 24;
    // Trimming comes after padding, so only a blank fill disappears.
    const QString heures = QString::number(AHeures).rightJustified(2, ARemplissage).trimmed();
    const QString minutes = AMinutes < 10 ? u'0' + QString::number(AMinutes) : QString::number(AMinutes);
    return Format(LoadResString(Horaire_RS_FormatHoraire), {heures, minutes});
}

QString HeuresMinutesEnHoraire(int32_t AHeures, int32_t AMinutes, bool AModulo24) {
    return HeuresMinutesEnHoraireRempli(AHeures, AMinutes, u'0', AModulo24);
}

bool EstHoraireValide(QStringView AHoraire) {
    const QString lettre = LoadResString(Horaire_RS_LettreHeure);
    // The length tests come first because they guard the indexing after them. Ranges are not
    // checked: "29h75" passes.
    return AHoraire.size() == 5 && lettre.size() == 1 && AHoraire[2] == lettre[0] &&
           (AHoraire[0] == u' ' || EstChiffre(AHoraire[0])) && EstChiffre(AHoraire[1]) &&
           EstChiffre(AHoraire[3]) && EstChiffre(AHoraire[4]);
}

}  // namespace orv
