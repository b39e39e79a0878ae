/*
 * Replaces the parameters' clock while a guard lives, and keeps the list of cache-emptying
 * routines.
 */
#include "model/schema/HorlogeModele.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "model/parameters/JourOV.h"

namespace orv {

namespace {

std::vector<void (*)()>& CachesInscrits() {
    static std::vector<void (*)()> c;
    return c;
}

}  // namespace

// The clock reads FMoment through this, so Definir acts at once; nested guards must end in reverse
// order of creation.
THorlogeFixe::THorlogeFixe(TDateTime AMoment)
    : FMoment(AMoment), FAvant(DefinirHorlogeParametres([this] { return FMoment; })) {}

THorlogeFixe::~THorlogeFixe() {
    DefinirHorlogeParametres(std::move(FAvant));
}

void InscrireCacheModele(void (*AVider)()) {
    auto& caches = CachesInscrits();
    if (AVider && std::find(caches.begin(), caches.end(), AVider) == caches.end()) caches.push_back(AVider);
}

void ViderCachesModele() {
    TJourOV::ViderCacheSemaine();
    for (void (*vider)() : CachesInscrits()) vider();
}

}  // namespace orv
