// Display texts of weightings: a weighting value (numerator over denominator) as hours and
// minutes, hours, minutes and seconds, a fraction, a decimal number or one of its terms.
// The course-operation journal, the exchange files and the calendar export read them.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ResourceString.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/planning/ReferencesCours.h"

namespace orv {

class TBaseXiOV;
class TParcoursPlanning;

ORV_RESOURCESTRING(SupAffPonderation_RS_FormatH, u"%dh");
ORV_RESOURCESTRING(SupAffPonderation_RS_FormatHM, u"%0:dh %1:dmin");
ORV_RESOURCESTRING(SupAffPonderation_RS_FormatHMS, u"%0:dh %1:2dmin %2:2ds");

// Display types: 0 and 3 fraction ("0", "n", "n/d"), 1 h min s, 2 h min, 4 numerator,
// 5 denominator, 6 decimal with three decimals, 7 the same followed by "…" when the value
// is not whole. Above 7 ATexte is left as it was. A zero denominator gives the empty text
// for the types that divide (1, 2, 6, 7).
void TextePonderation(const TypePonderation& AValeur, uint8_t AType, QString& ATexte);
// The text of the weighting table's current row; empty with AOmettreDefaut when that row
// is the table's default weighting, or when the cursor stands on no row.
void TextePonderationCourante(TXiPonderation& APonderations, uint8_t AType, bool AOmettreDefaut,
                              QString& ATexte);
// The text of row ANumero (empty when it is not a row); the table's cursor is put back.
void TextePonderationNumero(TXiPonderation& APonderations, uint32_t ANumero, uint8_t AType,
                            bool AOmettreDefaut, QString& ATexte);
// Type 0 text of the weighting of the walker's current course (empty when there is none).
void TextePonderationCoursCourant(TParcoursPlanning& AParcours, bool AOmettreDefaut, QString& ATexte);

// Creates a weighting of that value through the weightings service of the base and puts
// the weightings table's cursor on it; False on any failure.
bool CreerPonderationCourante(const TContexteAppel& AAppel, TBaseXiOV& ABase, int32_t ANumerateur,
                              int32_t ADenominateur);

}  // namespace orv
