// What "now" and "today" mean to the planning model (defaults of new settings, the
// current week), and the process-wide caches the model keeps. Both are process-wide
// state: tests put a fixed clock in place for their scope and empty the caches so that
// each starts from the state a fresh process would have.
#pragma once

#include <functional>

#include "foundation/runtime/DateHeure.h"

namespace orv {

// The model's clock; an empty function stands for the system's local time.
using TypeHorlogeModele = std::function<TDateTime()>;

// Puts a clock in place and answers the former one.
TypeHorlogeModele DefinirHorlogeModele(TypeHorlogeModele AHorloge);
// The local date and time by the model's clock.
TDateTime MaintenantModele();
// The local date at midnight by the model's clock.
TDateTime AujourdhuiModele();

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
    TypeHorlogeModele FAvant;
};

// A process-wide cache of the model registers how to empty itself, once (a second
// registration of the same routine is ignored).
void InscrireCacheModele(void (*AVider)());
// Empties every registered cache, in registration order.
void ViderCachesModele();

}  // namespace orv
