// The curricula that resources follow (a group of students, for instance), each for a
// calendar and one of its periods, or for the whole calendar (period 0).
#pragma once

#include <cstdint>
#include <vector>

#include "model/planning/Cursus.h"
#include "model/planning/Ressource.h"
#include "model/reference/Calendrier.h"
#include "xi/ReferencesDeclarees.h"
#include "xi/XiClientServeur.h"

namespace orv {

struct TypeRessourceCursus {
    uint32_t Ident = 0;
    uint32_t NumeroRessource = 0;
    uint32_t NumeroCursus = 0;
    uint32_t NumeroCalendrier = 0;   // 0 for none
    uint32_t PeriodeCalendrier = 0;  // 0: the whole calendar
};
ORV_RECORD(TypeRessourceCursus, ORV_CHAMP(Ident), ORV_CHAMP(NumeroRessource), ORV_CHAMP(NumeroCursus),
           ORV_CHAMP(NumeroCalendrier), ORV_CHAMP(PeriodeCalendrier));
ORV_REFERENCES(TypeRessourceCursus, ORV_VERS(NumeroRessource, TXiRessource),
               ORV_VERS(NumeroCursus, TXiCursus), ORV_VERS_OU_ZERO(NumeroCalendrier, TXiCalendrier));

class TXiRessourceCursus_Base : public TXiClientServeur<TypeRessourceCursus> {
    ORV_CLASSE(TXiRessourceCursus_Base, TXiClientServeur<TypeRessourceCursus>)
public:
    using R = TypeRessourceCursus;
    using TCleRessourceCursusPeriode =
        TCle<Champ<&R::NumeroRessource>, Champ<&R::NumeroCursus>, Champ<&R::PeriodeCalendrier>>;
    using TCleRessource = TCle<Champ<&R::NumeroRessource>>;
    using TCleRessourcePeriode = TCle<Champ<&R::NumeroRessource>, Champ<&R::PeriodeCalendrier>>;
    using TCleCalendrier = TCle<Champ<&R::NumeroCalendrier>>;
    using TCleCursus = TCle<Champ<&R::NumeroCursus>>;

    TXiRessourceCursus_Base(TXiCalendrier* ACalendriers, TXiCursus* ACursus, TXiRessource* ARessources);

    // The assignment of that curriculum to that resource for that period; 0 when none.
    uint32_t ChercherRessourceCursus(uint32_t ARessource, uint32_t ACursus, uint32_t APeriode);
    // The resource's assignments in period order.
    std::vector<uint32_t> GetCursusDeRessource(uint32_t ARessource);
    // The assignments of the pair, in period order.
    std::vector<uint32_t> GetRessourcesCursusDeRessourceEtCursus(uint32_t ARessource, uint32_t ACursus);
    std::vector<uint32_t> GetRessourcesCursusDuCalendrier(uint32_t ACalendrier);
    std::vector<uint32_t> GetRessourcesCursusDuCursus(uint32_t ACursus);
    int32_t NombreCursusDeRessource(uint32_t ARessource);
    int32_t NombreRessourcesCursusDuCalendrier(uint32_t ACalendrier);
    int32_t NombreRessourcesCursusDuCursus(uint32_t ACursus);
    // The curriculum of the resource's lowest-numbered assignment for exactly that
    // calendar and period; 0 when none.
    uint32_t CursusDeRessourcePourPeriode(uint32_t ARessource, uint32_t ACalendrier, uint32_t APeriode);

protected:
    TXiCalendrier* FCalendriers;
    TXiCursus* FCursus;
    TXiRessource* FRessources;
    TIndexComparaison<R, TCleRessourceCursusPeriode>* FCleRessourceCursusPeriode;  // unique
    TIndexComparaison<R, TCleRessource>* FCleRessource;
    TIndexComparaison<R, TCleRessourcePeriode>* FCleRessourcePeriode;
    TIndexComparaison<R, TCleCalendrier>* FCleCalendrier;
    TIndexComparaison<R, TCleCursus>* FCleCursus;
};

class TXiRessourceCursus : public TXiRessourceCursus_Base {
    ORV_CLASSE(TXiRessourceCursus, TXiRessourceCursus_Base)
public:
    ~TXiRessourceCursus() override;
    using TXiRessourceCursus_Base::TXiRessourceCursus_Base;
};

}  // namespace orv
