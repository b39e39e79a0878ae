// Moving places from the time grid a base was written in (the old grid) to the grid now
// set (the new one), for a base read with its time-grid option. A place is a day's rank
// among the working days times the places per day, plus the place in the day.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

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
    bool operator==(const TGrilleHoraire&) const = default;
};

// The old grid recorded by the base file before the blocks and tables that hold places
// are read (process-wide, like the reading itself: main thread only).
TGrilleHoraire& AncienneGrilleHoraire();

// Place conversion: false (and 0) when the place is not placed, its day is no longer a
// working day, or the slot of ADuree new places no longer fits in the day.
bool ConvertirPlaceGrille(int32_t AAncienne, int32_t ADuree, const TGrilleHoraire& AAncien,
                          const TGrilleHoraire& ANouveau, int32_t& ANouvelle);

// The old place APlace's place in its day, in new places. Requires: both grids have places.
inline int32_t PlaceDansJourConvertie(int32_t APlace, const TGrilleHoraire& AAncien,
                                      const TGrilleHoraire& ANouveau) {
    return ANouveau.PlacesParHeure * (APlace % AAncien.PlacesParJour) / AAncien.PlacesParHeure;
}

// The place conversion between two grids worked out once, for a read that moves a place
// per record: each old day's new rank is looked up instead of counted through the week.
class TConversionGrille {
public:
    // ATabuler: the places of a week of few enough places are worked out at once, for a
    // read that moves many; a place or two are worked out as they come.
    TConversionGrille(const TGrilleHoraire& AAncien, const TGrilleHoraire& ANouveau, bool ATabuler = true);
    const TGrilleHoraire& Ancien() const { return FAncien; }
    const TGrilleHoraire& Nouveau() const { return FNouveau; }
    // ConvertirPlaceGrille between the two grids. Inline: a read moves a place per course.
    [[gnu::always_inline]] bool ConvertirPlace(int32_t AAncienne, int32_t ADuree, int32_t& ANouvelle) const {
        ANouvelle = 0;
        if (AAncienne == FAncien.PlaceIndefinie || AAncienne < 0 || !FUtilisable) return false;
        TPlaceConvertie p;
        if (!FPlaces.empty()) {
            // A week has no eighth day.
            if (size_t(AAncienne) >= FPlaces.size()) return false;
            p = FPlaces[size_t(AAncienne)];
        } else {
            p = PlaceCalculee(AAncienne);
        }
        if (p.DebutJour < 0) return false;
        if (p.DansJour + ADuree - 1 >= FNouveau.PlacesParJour) return false;
        ANouvelle = p.DansJour + p.DebutJour;
        return true;
    }

    // A duration in old places, in new places. Requires: the old grid has places per hour.
    int32_t ConvertirDuree(int32_t ADuree) const {
        return FMemesPlacesParHeure ? ADuree : FNouveau.PlacesParHeure * ADuree / FAncien.PlacesParHeure;
    }

private:
    TGrilleHoraire FAncien, FNouveau;
    bool FUtilisable;  // both grids have places
    // The hour is cut alike in both: a place in the day or a duration stays as it is,
    // without the divisions that would give it back.
    bool FMemesPlacesParHeure;
    std::array<int32_t, 7> FRangs{};  // by old day rank: its new rank, -1 when none

    struct TPlaceConvertie {
        int32_t DebutJour;  // the new first place of the old place's day; -1: no such day
        int32_t DansJour;   // the place in that day, in new places
    };
    // An old place within the week, worked out with the divisions it takes.
    TPlaceConvertie PlaceCalculee(int32_t AAncienne) const {
        const int32_t rangAncien = AAncienne / FAncien.PlacesParJour;
        const int32_t rang = rangAncien < int32_t(FRangs.size()) ? FRangs[size_t(rangAncien)] : -1;
        if (rang < 0) return {-1, 0};
        const int32_t h = FMemesPlacesParHeure ? AAncienne % FAncien.PlacesParJour
                                               : PlaceDansJourConvertie(AAncienne, FAncien, FNouveau);
        return {rang * FNouveau.PlacesParJour, h};
    }
    // Weeks of at most this many old places are worked out once, by place: a course read
    // then looks its place up instead of waiting on two divisions.
    static constexpr int32_t cPlacesTabulees = 1 << 14;
    std::vector<TPlaceConvertie> FPlaces;  // by old place in the week; empty: worked out each time
};

// Span conversion, both ends in place: true when the converted end is at or after the
// converted start.
bool ConvertirPlageGrille(int32_t& ADebut, int32_t& AFin, const TGrilleHoraire& AAncien,
                          const TGrilleHoraire& ANouveau);

}  // namespace orv
