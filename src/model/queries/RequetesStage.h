// Questions about internships: the date periods of an internship.
#pragma once

#include <cstdint>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/DynArray.h"
#include "model/planning/Stage.h"
#include "xi/BaseXi.h"

namespace orv {

// A range of dates, both ends included.
struct TIntervalDatetime {
    TDateTime Debut = 0;
    TDateTime Fin = 0;
    bool operator==(const TIntervalDatetime&) const = default;
};
using TIntervalDatetimeDynArray = TDynArray<TIntervalDatetime>;

class TRequetesStage : public TRequetesXi {
    ORV_CLASSE(TRequetesStage, TRequetesXi)
public:
    TRequetesStage(TXiStage* AStages, TXiDatesDeStage* ADates, TXiEntreprise* AEntreprises,
                   TXiMaitreDeStage* AMaitres)
        : FStages(AStages), FDates(ADates), FEntreprises(AEntreprises), FMaitres(AMaitres) {}

    // One (start, end) per date range of the internship, in ascending range number; empty
    // for an internship without ranges.
    void GetPeriodesDuStage(uint32_t AStage, TIntervalDatetimeDynArray& APeriodes);

private:
    TXiStage* FStages;
    TXiDatesDeStage* FDates;
    TXiEntreprise* FEntreprises;
    TXiMaitreDeStage* FMaitres;
};

}  // namespace orv
