/*
 * Keeps the assignments of curricula to resources and answers the searches on them. A search fills
 * the wanted fields of a blank record and hands it to an index whose key starts with them; the
 * index gives article numbers or a count, not the articles. CursusDeRessourcePourPeriode is the
 * exception: it reads the articles one by one and returns a curriculum number.
 */
#include "model/planning/RessourceCursus.h"

namespace orv {

TXiRessourceCursus_Base::TXiRessourceCursus_Base(TXiCalendrier* ACalendriers, TXiCursus* ACursus,
                                                 TXiRessource* ARessources)
    : FCalendriers(ACalendriers), FCursus(ACursus), FRessources(ARessources) {
    // The calendar is not in this unique key: resource 5 can have curriculum 3 for period 1 only
    // once, whichever calendar the row names.
    FCleRessourceCursusPeriode = CreerIndex<TCleRessourceCursusPeriode>(true);
    FCleRessource = CreerIndex<TCleRessource>(false);
    FCleRessourcePeriode = CreerIndex<TCleRessourcePeriode>(false);
    FCleCalendrier = CreerIndex<TCleCalendrier>(false);
    FCleCursus = CreerIndex<TCleCursus>(false);
}

uint32_t TXiRessourceCursus_Base::ChercherRessourceCursus(uint32_t ARessource, uint32_t ACursus,
                                                          uint32_t APeriode) {
    TypeRessourceCursus cle;
    cle.NumeroRessource = ARessource;
    cle.NumeroCursus = ACursus;
    cle.PeriodeCalendrier = APeriode;
    return FCleRessourceCursusPeriode->ChercherPremier(cle);
}

std::vector<uint32_t> TXiRessourceCursus_Base::GetCursusDeRessource(uint32_t ARessource) {
    TypeRessourceCursus cle;
    cle.NumeroRessource = ARessource;
    // Only the first field of the key, the resource, is compared; the period then orders the
    // result, so periods 2, 0 and 1 come out as 0, 1, 2.
    return FCleRessourcePeriode->ListeNumerosCle(cle, 1);
}

std::vector<uint32_t> TXiRessourceCursus_Base::GetRessourcesCursusDeRessourceEtCursus(uint32_t ARessource,
                                                                                      uint32_t ACursus) {
    TypeRessourceCursus cle;
    cle.NumeroRessource = ARessource;
    cle.NumeroCursus = ACursus;
    // The period stays at 0 in cle but is not compared, since 2 stops at the curriculum.
    return FCleRessourceCursusPeriode->ListeNumerosCle(cle, 2);
}

std::vector<uint32_t> TXiRessourceCursus_Base::GetRessourcesCursusDuCalendrier(uint32_t ACalendrier) {
    TypeRessourceCursus cle;
    cle.NumeroCalendrier = ACalendrier;
    return FCleCalendrier->ListeNumerosCle(cle);
}

std::vector<uint32_t> TXiRessourceCursus_Base::GetRessourcesCursusDuCursus(uint32_t ACursus) {
    TypeRessourceCursus cle;
    cle.NumeroCursus = ACursus;
    return FCleCursus->ListeNumerosCle(cle);
}

// Counts assignments, not distinct curricula: one curriculum followed in periods 1 and 2 counts
// for two.
int32_t TXiRessourceCursus_Base::NombreCursusDeRessource(uint32_t ARessource) {
    TypeRessourceCursus cle;
    cle.NumeroRessource = ARessource;
    return FCleRessource->NombreCle(cle);
}

int32_t TXiRessourceCursus_Base::NombreRessourcesCursusDuCalendrier(uint32_t ACalendrier) {
    TypeRessourceCursus cle;
    cle.NumeroCalendrier = ACalendrier;
    return FCleCalendrier->NombreCle(cle);
}

int32_t TXiRessourceCursus_Base::NombreRessourcesCursusDuCursus(uint32_t ACursus) {
    TypeRessourceCursus cle;
    cle.NumeroCursus = ACursus;
    return FCleCursus->NombreCle(cle);
}

uint32_t TXiRessourceCursus_Base::CursusDeRessourcePourPeriode(uint32_t ARessource, uint32_t ACalendrier,
                                                               uint32_t APeriode) {
    // The resource's assignments come in article-number order on this key.
    TypeRessourceCursus cle;
    cle.NumeroRessource = ARessource;
    TypeParcoursIndexType<TypeRessourceCursus> parcours;
    parcours.InitSurCle(FCleRessource, &cle, 0);
    while (parcours.Suivant()) {
        const TypeRessourceCursus& a = parcours.Article();
        // One resource's articles are contiguous on this key, so the first of another resource
        // ends the walk.
        if (a.NumeroRessource != ARessource) break;
        // Period 0 is no fallback: with assignments 4 (calendar 1, period 0, curriculum 7) and 9
        // (calendar 1, period 2, curriculum 8), period 2 gives 8 and period 3 gives 0.
        if (a.NumeroCalendrier == ACalendrier && a.PeriodeCalendrier == APeriode) return a.NumeroCursus;
    }
    return 0;
}

// Out of line: the table classes' virtual functions are compiled here, not in every
// file that makes one.
TXiRessourceCursus::~TXiRessourceCursus() = default;

}  // namespace orv
