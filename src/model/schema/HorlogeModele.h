// What tests of the planning model need to start from the state of a fresh process: a
// fixed moment on the model's clock (the parameters' clock, HorlogeParametres.h: "now"
// and "today" of the defaults and of the current week) for the life of a guard, and the
// emptying of every process-wide cache the model keeps.
#pragma once

#include "model/parameters/HorlogeParametres.h"

namespace orv {

// A fixed moment for the life of the object, then the former clock again.
class THorlogeFixe {
public:
    explicit THorlogeFixe(TDateTime AMoment);
    ~THorlogeFixe();
    THorlogeFixe(const THorlogeFixe&) = delete;
    THorlogeFixe& operator=(const THorlogeFixe&) = delete;
    // Moves the fixed moment.
    void Definir(TDateTime AMoment) { FMoment = AMoment; }

private:
    TDateTime FMoment;
    TypeHorlogeParametres FAvant;
};

// A process-wide cache of the model registers how to empty itself, once (a second
// registration of the same routine is ignored).
void InscrireCacheModele(void (*AVider)());
// Empties the week kept by the days, then every registered cache in registration order.
void ViderCachesModele();

}  // namespace orv
