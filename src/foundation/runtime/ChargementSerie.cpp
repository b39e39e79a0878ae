/*
 * Answers whether a load runs in series, from a value per thread that nested scopes set and
 * restore, or from the environment when no scope is alive.
 */
#include "foundation/runtime/ChargementSerie.h"

#include <cstdlib>
#include <cstring>

namespace orv {

namespace {
// -1: no scope on this thread; else the innermost scope's value.
thread_local signed char t_EnSerie = -1;
}  // namespace

bool ChargementEnSerieParDefaut() {
    static const bool serie = [] {
        const char* v = std::getenv("ORV_CHARGEMENT_SERIE");
        return v && std::strcmp(v, "1") == 0;
    }();
    return serie;
}

bool ChargementEnSerie() {
    return t_EnSerie < 0 ? ChargementEnSerieParDefaut() : t_EnSerie != 0;
}

TPorteeChargement::TPorteeChargement(bool AEnSerie) : FAvant(t_EnSerie) {
    t_EnSerie = AEnSerie ? 1 : 0;
}

TPorteeChargement::~TPorteeChargement() {
    // Scopes must end in reverse order of creation, on their own thread.
    t_EnSerie = FAvant;
}

}  // namespace orv
