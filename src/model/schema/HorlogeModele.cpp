#include "model/schema/HorlogeModele.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace orv {

namespace {

TypeHorlogeModele& HorlogeCourante() {
    static TypeHorlogeModele h;
    return h;
}

std::vector<void (*)()>& CachesInscrits() {
    static std::vector<void (*)()> c;
    return c;
}

}  // namespace

TypeHorlogeModele DefinirHorlogeModele(TypeHorlogeModele AHorloge) {
    return std::exchange(HorlogeCourante(), std::move(AHorloge));
}

TDateTime MaintenantModele() {
    const TypeHorlogeModele& h = HorlogeCourante();
    return h ? h() : Now();
}

TDateTime AujourdhuiModele() {
    if (!HorlogeCourante()) return Today();
    // Before 30 December 1899 the day part counts down: trunc, not floor, as dates do.
    return std::trunc(MaintenantModele());
}

THorlogeFixe::THorlogeFixe(TDateTime AMoment)
    : FMoment(AMoment), FAvant(DefinirHorlogeModele([this] { return FMoment; })) {}

THorlogeFixe::~THorlogeFixe() {
    DefinirHorlogeModele(std::move(FAvant));
}

void InscrireCacheModele(void (*AVider)()) {
    auto& caches = CachesInscrits();
    if (AVider && std::find(caches.begin(), caches.end(), AVider) == caches.end()) caches.push_back(AVider);
}

void ViderCachesModele() {
    for (void (*vider)() : CachesInscrits()) vider();
}

}  // namespace orv
