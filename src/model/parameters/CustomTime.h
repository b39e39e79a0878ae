// Times of day and durations, and their texts as the product writes them: hours and minutes
// around the hour character ("9h30"), or hours and hundredths of an hour around the decimal
// separator ("9,50"). A centihour is a hundredth of an hour: 150 is an hour and a half.
// Rounding is to the nearest unit, halves away from zero, the sign applied last.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/DateHeure.h"

namespace orv {

class TCustomTime : public TClasseNonInstanciable {
public:
    enum class TypeFormatHeure : uint8_t {
        FH_HeuresMinutesSecondes = 0,
        FH_HeuresMinutes = 1,
        FH_CentiemesHeures = 2
    };

    // The texts every operation writes with.
    static constexpr QChar CaractereHeure = u'h';
    static constexpr QChar CaractereSecondes = u's';
    static QString TexteMinutes() { return QStringLiteral("mn"); }
    // The decimal separator of the server's locale.
    static QChar SeparateurCentiemes();
    // "." when the hour character is "h", else "h": the separator of the other convention.
    static QChar SeparateurHeureEtranger();

    // The time of day AHeures:AMinutes; a whole day (1.0) when AHeures is above 23.
    // Raises EConvertError for 60 minutes or more.
    static TDateTime EncoderHeures(uint16_t AHeures, uint16_t AMinutes);
    // Requires: 0 <= AMinutes.
    static TDateTime MinutesEnDateTime(int32_t AMinutes);
    // Hours * 60 + minutes of the time of day.
    static int32_t DateTimeEnMinutes(TDateTime ADateTime);

    static int32_t CentihourToMinute(int32_t ACentihours);
    static int32_t MinuteToCentihour(int32_t AMinutes);
    static double MinuteToHour(int32_t AMinutes);

    // "1h05", "-0h30".
    static QString MinuteToString(int32_t AMinutes);
    // Hours and minutes around the hour character or, failing that, the other convention's
    // separator; text without a separator after its first character is minutes. A "-"
    // anywhere makes the result negative; characters other than digits are ignored.
    static int32_t StringToMinute(QStringView AChaine);
    // Hours and hundredths around the decimal separator: "1,5" and "1,50" are 150; a third
    // decimal is dropped. A "-" anywhere makes the result negative.
    static int32_t StringToCentihour(QStringView AChaine);
    // "1,50"; with AMinimiser "1,5", and "1" for a whole hour.
    static QString CentihourToString(int32_t ACentihours, bool AMinimiser);

    // Hours, a separator (none without AFormat; the decimal separator with AEnCentiemes; else
    // ACarSepar, or the hour character when ACarSepar is null), then two digits of hundredths
    // (AEnCentiemes) or of minutes. "-" in front when negative, unless the text is "0h00".
    static QString HeureEnChaine(int32_t AHeureCentieme, bool AEnCentiemes, bool AFormat,
                                 QChar ACarSepar = QChar());
    // HeureEnChaine with AFormat of a duration in minutes, or in centihours with
    // ADureeEnCentieme.
    static QString DureeEnChaineSelonFormat(int32_t ADuree, bool ADureeEnCentieme, bool AFormatCentieme);
    // A duration in seconds as hours and two-digit minutes (over 30 remaining seconds make
    // a minute), or with AEnCentiemes hours and hundredths after the decimal separator.
    // ARemplissage goes before hours below 10; AAvecMn adds "mn" after the minutes;
    // AAvecSepMilliers groups the hours by thousands with a blank.
    static void TempsEnChaine(int64_t ASecondes, const QString& ARemplissage, bool AEnCentiemes, bool AAvecMn,
                              QString& AChaine, QChar ACaracHeure = CaractereHeure,
                              bool AAvecSepMilliers = false);
    // Hours, minutes and seconds (or hours and minutes, or hours and hundredths of an hour)
    // each drawn with its picture and joined by ASeparateur ("," for hundredths when empty).
    // A picture is read right to left, taking digits from the right of the number:
    // "0" a digit; "#" a digit, or a blank once the number is 0; "*" a digit while the
    // number is not 0, after which the picture goes on left of its first "*"; "]...[" an
    // optional part skipped whole when the number is 0; anything else as it is. Digits left
    // when the picture is used up are written in front.
    static QString FormaterHeure(int64_t ASecondes, TypeFormatHeure AFormat, const QString& ASeparateur,
                                 const QString& AStrFormatH = QStringLiteral("0"),
                                 const QString& AStrFormatM = QStringLiteral("00"),
                                 const QString& AStrFormatS = QStringLiteral("00"));
    // The duration of ANbPlaces thousandths of a place of the week grid with APlacesHeure
    // places an hour: "1h30" in hours, else "1,50". Empty for APlacesHeure below 1.
    static QString DureePlaceEnChaine(bool AEnHeure, int32_t APlacesHeure, int32_t ANbPlaces);
    // The absolute difference in whole minutes.
    static int64_t DifferenceDateTime(TDateTime AD1, TDateTime AD2);

    // Checks and normalises a five-character time typed in a field ("9 h3 " becomes
    // " 9h30"): two hour digits, the hour letter, two minute digits; blanks stand for zeros.
    // False for anything else, and for a blank time.
    static bool ValideTime(QString& AChaine, QChar AAbreviationHeure);
    static bool ValideTime(QString& AChaine) { return ValideTime(AChaine, CaractereHeure); }
    // True, and empties the text, when its characters 1, 2, 4 and 5 are blanks (missing
    // characters count as blanks).
    static bool EmptyTime(QString& AChaine);
};

}  // namespace orv
