// The planning application's small record of feature switches: its distribution
// country and two switches that screens and services consult.
#pragma once

#include <QString>
#include <cstdint>

namespace orv {

// The distribution country of the installation. The process-wide value is FRANCE and
// nothing changes it; the layer that keeps it hands it to TFonctionnaliteOV.
enum TypePaysDistribution : uint8_t {
    FRANCE,
    ITALIE,
    BELGIQUE,
    SUISSE,
    PAYSBAS,
    ALLEMAGNE,
    ANGLETERRE,
    MAROC
};

// The distribution country of this build: France unless set at start; its two-letter code
// ("fr", "it", "be", "ch", "ne", "al", "en", "ar", in the order of the enumeration).
TypePaysDistribution GetPaysDistribution();
void SetPaysDistribution(TypePaysDistribution APays);
QString CodePaysDistribution(TypePaysDistribution APays);

class TFonctionnaliteOV {
public:
    // AVersionPays: the process-wide distribution country, read once here.
    explicit TFonctionnaliteOV(TypePaysDistribution AVersionPays) : FVersionPays(AVersionPays) {}

    TypePaysDistribution VersionPays() const { return FVersionPays; }
    // On whenever the debugging switch AvecDemandeReservation is.
    bool GestionDemandeReservation() const;
    void SetGestionDemandeReservation(bool AValeur) { FGestionDemandeReservation = AValeur; }
    bool ObligationSuiviPublicationHTML() const { return FObligationSuiviPublicationHTML; }
    void SetObligationSuiviPublicationHTML(bool AValeur) { FObligationSuiviPublicationHTML = AValeur; }

private:
    TypePaysDistribution FVersionPays;
    bool FGestionDemandeReservation = false;
    bool FObligationSuiviPublicationHTML = true;
};

}  // namespace orv
