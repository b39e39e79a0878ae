/*
 * Keeps several sets of network settings under distinct names and passes synchronisation and
 * checking to the chosen one. The name lookups of these calls go through GetJeuParametres, so an
 * empty or unknown name yields no set instead of an error.
 */
#include "network/tcp/ParametresReseau.h"

namespace orv {

bool TMultiParametresReseau::DefinirJeuParametres(const QString& aNom,
                                                  std::unique_ptr<TParametresReseau>& aParam) {
    if (aNom.isEmpty() || !aParam || FJeuxParametresReseau.count(aNom)) return false;
    FJeuxParametresReseau.emplace(aNom, std::move(aParam));
    return true;
}

TParametresReseau* TMultiParametresReseau::GetJeuParametres(const QString& aNom) const {
    if (aNom.isEmpty()) return nullptr;
    const auto i = FJeuxParametresReseau.find(aNom);
    return i == FJeuxParametresReseau.end() ? nullptr : i->second.get();
}

void TMultiParametresReseau::SetNomJeuCourant(const QString& aNom) {
    // A refused name leaves the former choice in place.
    if (GetJeuParametres(aNom)) FNomJeuCourant = aNom;
}

void TMultiParametresReseau::Synchroniser(const QString& aNom) {
    if (TParametresReseau* p = GetJeuParametres(aNom.isEmpty() ? FNomJeuCourant : aNom)) p->Synchroniser();
}

bool TMultiParametresReseau::Verifier() {
    TParametresReseau* p = GetCourants();
    return p && p->Verifier();
}

}  // namespace orv
