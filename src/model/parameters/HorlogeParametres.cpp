/*
 * Keeps one clock for the whole program and reads the current moment from it, or from Now when it
 * is empty. Replacing it returns the former one, so a caller can restore it.
 */
#include "model/parameters/HorlogeParametres.h"

#include <cmath>
#include <utility>

namespace orv {

namespace {
TypeHorlogeParametres& HorlogeCourante() {
    static TypeHorlogeParametres horloge;
    return horloge;
}
}  // namespace

TypeHorlogeParametres DefinirHorlogeParametres(TypeHorlogeParametres AHorloge) {
    return std::exchange(HorlogeCourante(), std::move(AHorloge));
}

TDateTime MaintenantParametres() {
    const TypeHorlogeParametres& horloge = HorlogeCourante();
    return horloge ? horloge() : Now();
}

TDateTime AujourdhuiParametres() {
    return TDateTime(JourEntier(MaintenantParametres()));
}

}  // namespace orv
