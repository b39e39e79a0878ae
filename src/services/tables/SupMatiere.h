// Operations on subjects shared by the room-booking requests, the subject service, the
// import and the timetable prints: the default labels, and finding or making the subject
// of a label. They go through the base's subject service; what it refuses is answered as
// 0 and never raised.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/types/ConversionChaine.h"

namespace orv {

class TBaseXiOV;

// "Matière à préciser", or its fallback when the resource text is empty.
QString LibelleMatiereAPreciser();
// "Réservation de salles", the same way.
QString LibelleMatiereReservationSalles();

// A new subject through the base's subject service; its number, 0 when the service raised
// or the base has none.
uint32_t CreerMatiereParService(TBaseXiOV& ABase, const QString& ACode, const QString& ALibelle,
                                TColor ACouleur);
// One field of a subject through the base's subject service (the service's own checks and
// journal apply); false when the service refused or the base has none.
bool ModifierCodeMatiereParService(TBaseXiOV& ABase, uint32_t AMatiere, const QString& ACode);
bool ModifierLibelleMatiereParService(TBaseXiOV& ABase, uint32_t AMatiere, const QString& ALibelle);
bool ModifierNomCompletMatiereParService(TBaseXiOV& ABase, uint32_t AMatiere, const QString& ANomComplet);
bool ModifierIdentifiantMatiereParService(TBaseXiOV& ABase, uint32_t AMatiere, const QString& AIdentifiant);
bool ModifierCoeffMatiereParService(TBaseXiOV& ABase, uint32_t AMatiere, uint32_t ACoeff);
bool ModifierMaxHeuresJourMatiereParService(TBaseXiOV& ABase, uint32_t AMatiere, int32_t AMaxHeuresJour);
bool ModifierMaxHeuresHebdoMatiereParService(TBaseXiOV& ABase, uint32_t AMatiere, int32_t AMaxHeuresHebdo);
// The subject of that code and label (as the code-label key compares them); 0 when none.
uint32_t ChercherMatiere(TBaseXiOV& ABase, const QString& ACode, const QString& ALibelle);
// The subject without a code labelled ALibelle, found or else created with ACouleur;
// ADefaut for an empty label, which touches nothing, and when it could not be created.
uint32_t MatiereParLibelle(TBaseXiOV& ABase, const QString& ALibelle, uint32_t ADefaut, TColor ACouleur);
// True when the subject may not be deleted: it is not a subject, its table refuses its
// deletion, a course teaches it, or the course history of the booking requests names it.
bool MatiereEstUtilisee(TBaseXiOV& ABase, uint32_t AMatiere);
// The subject's publication flag; false when AMatiere is not a subject.
bool MatiereEstPubliee(TBaseXiOV& ABase, uint32_t AMatiere);

}  // namespace orv
