// The clock the parameter blocks read their defaults from ("now", "today"), so that
// tests can put a fixed moment in its place.
#pragma once

#include <functional>

#include "foundation/runtime/DateHeure.h"

namespace orv {

using TypeHorlogeParametres = std::function<TDateTime()>;

// Puts AHorloge in place and gives the former one back; an empty function restores Now.
TypeHorlogeParametres DefinirHorlogeParametres(TypeHorlogeParametres AHorloge);
TDateTime MaintenantParametres();
// Midnight of MaintenantParametres.
TDateTime AujourdhuiParametres();

}  // namespace orv
