// Moving places from the time grid a base was written in (the old grid) to the grid now
// set (the new one), for a base read with its time-grid option. A place is a day's rank
// among the working days times the places per day, plus the place in the day.
#pragma once

#include <cstdint>

#include "model/parameters/JourOV.h"

namespace orv {

class TParametresTemps;

struct TGrilleHoraire {
    int32_t PlacesParJour = 0;
    int32_t PlacesParHeure = 0;
    int32_t PlaceIndefinie = 0;  // the place that means not placed
    TypeEnsembleJoursOV JoursOuvres = cLundiASamedi;

    // The grid the time parameters describe now.
    static TGrilleHoraire DepuisParametres(const TParametresTemps& ATemps);
    // Weekday (1 = Monday) of day rank ARang; 0 when the grid has no such day.
    int JourDeRang(int32_t ARang) const;
    // Rank of a working day; -1 when AJour is not one.
    int32_t RangDeJour(int AJour) const;
    int32_t DernierePlaceJour() const { return PlacesParJour - 1; }
};

// The old grid recorded by the base file before the blocks and tables that hold places
// are read (process-wide, like the reading itself: main thread only).
TGrilleHoraire& AncienneGrilleHoraire();

// Place conversion: false (and 0) when the place is not placed, its day is no longer a
// working day, or the slot of ADuree new places no longer fits in the day.
bool ConvertirPlaceGrille(int32_t AAncienne, int32_t ADuree, const TGrilleHoraire& AAncien,
                          const TGrilleHoraire& ANouveau, int32_t& ANouvelle);
// Span conversion, both ends in place: true when the converted end is at or after the
// converted start.
bool ConvertirPlageGrille(int32_t& ADebut, int32_t& AFin, const TGrilleHoraire& AAncien,
                          const TGrilleHoraire& ANouveau);

}  // namespace orv
