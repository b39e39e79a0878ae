/*
 * Answers the reservation request switch, which a debugging option can force on over the object's
 * own setting, and keeps the process-wide distribution country with its code.
 */
#include "foundation/settings/FonctionnaliteOV.h"

#include "foundation/settings/OptionsDebug.h"

namespace orv {

bool TFonctionnaliteOV::GestionDemandeReservation() const {
    return OptionsDebug.AvecDemandeReservation || FGestionDemandeReservation;
}

}  // namespace orv

namespace orv {

namespace {
TypePaysDistribution g_paysDistribution = FRANCE;
}

TypePaysDistribution GetPaysDistribution() {
    return g_paysDistribution;
}

void SetPaysDistribution(TypePaysDistribution APays) {
    g_paysDistribution = APays;
}

QString CodePaysDistribution(TypePaysDistribution APays) {
    static const char* const codes[] = {"fr", "it", "be", "ch", "ne", "al", "en", "ar"};
    // The enumeration's value is the index, so both orders must match: SUISSE, 3, gives "ch".
    // Values past the table give an empty text.
    return size_t(APays) < std::size(codes) ? QString::fromLatin1(codes[APays]) : QString();
}

}  // namespace orv
