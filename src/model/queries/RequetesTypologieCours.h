// Whether a course typology may be deleted: not the built-in "Aucun", and not while a
// course, a curriculum contribution, a course model or a booking history names it.
#pragma once

#include <cstdint>

#include "xi/BaseXi.h"

namespace orv {

class TXiApportCursus;
class TXiCours;
class TXiDemandeReservationHistoriqueCours;
class TXiModeleCours;
class TXiTypologieCours;

class TRequetesTypologieCours : public TRequetesXi {
    ORV_CLASSE(TRequetesTypologieCours, TRequetesXi)
public:
    TRequetesTypologieCours(TXiTypologieCours* ATypologies, TXiCours* ACours, TXiApportCursus* AApports,
                            TXiModeleCours* AModeles, TXiDemandeReservationHistoriqueCours* AHistoriques)
        : FTypologies(ATypologies),
          FCours(ACours),
          FApports(AApports),
          FModeles(AModeles),
          FHistoriques(AHistoriques) {}

    bool TypologieSupprimable(uint32_t ATypologie);

protected:
    TXiTypologieCours* FTypologies;
    TXiCours* FCours;
    TXiApportCursus* FApports;
    TXiModeleCours* FModeles;
    TXiDemandeReservationHistoriqueCours* FHistoriques;
};

}  // namespace orv
