#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

TObjetInterfacable::TObjetInterfacable(bool libererAZero) : FLibererAZero(libererAZero) {}

TObjetInterfacable::TObjetInterfacable(IInterface* conteneur, bool libererAZero)
    : FConteneur(conteneur), FLibererAZero(libererAZero) {}

TObjetInterfacable::~TObjetInterfacable() {
    FEnDestruction = true;
    FLibererAZero = false;
    FConteneur = nullptr;  // weak: never released
}

HRESULT TObjetInterfacable::queryInterface(const TGUID& iid, void** obj) {
    if (FConteneur) return FConteneur->queryInterface(iid, obj);
    *obj = nullptr;
    return ChercherInterface(iid, obj) ? S_OK : E_NOINTERFACE;
}

bool TObjetInterfacable::ChercherInterface(const TGUID& iid, void** obj) {
    *obj = nullptr;
    return TrouverInterface<IAvecConteneur, IInterface>(this, iid, obj);
}

int32_t TObjetInterfacable::_AddRef() {
    if (FConteneur) return FConteneur->addRef();
    return ++FCompteur;
}

int32_t TObjetInterfacable::_Release() {
    int32_t resultat = -1;
    try {
        if (FConteneur) {
            ++FAppelsConteneur;
            try {
                resultat = FConteneur->release();
            } catch (...) {
                --FAppelsConteneur;
                throw;
            }
            --FAppelsConteneur;
        } else {
            resultat = --FCompteur;
        }
        if (resultat == 0 && FLibererAZero && FConstruit) Detruire();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // A failing container or destructor must not escape a release.
    }
    return resultat;
}

bool TObjetInterfacable::DefinirConteneur(IInterface* conteneur) {
    if (FConteneur) return false;
    FConteneur = conteneur;
    if (conteneur)
        for (int32_t i = 0; i < FCompteur; ++i) conteneur->addRef();
    FCompteur = 0;
    return true;
}

void TObjetInterfacable::LibererDesQuePossible() {
    if (FConstruit && !FConteneur && FCompteur == 0)
        Detruire();
    else
        FLibererAZero = true;
}

void TObjetInterfacable::Liberer(TObjetInterfacable* objet) {
    if (!objet) return;
    if (objet->FCompteur > 0 && !objet->FConteneur) {
        // Holders remain: the last of them ends the object.
        objet->FConstruit = true;
        objet->FLibererAZero = true;
        return;
    }
    objet->Detruire();
}

void TObjetInterfacable::Detruire() {
    // Set before any destructor body runs, so that releases made while descendants
    // tear down cannot start a second destruction.
    FEnDestruction = true;
    FLibererAZero = false;
    delete this;
}

// --- Finalisable classes ---

namespace {

std::vector<TypeClasseFinalisable>& ListeRecensees() {
    // Never destroyed: holders may still register while statics are being torn down.
    static auto* liste = new std::vector<TypeClasseFinalisable>;
    return *liste;
}

// Finalises the holders when the program ends, after everything built later.
struct FinalisationEnFin {
    ~FinalisationEnFin() { TClasseFinalisable::FinaliserClassesRecensees(); }
} finalisationEnFin;

}  // namespace

void TClasseFinalisable::Recenser(TypeClasseFinalisable finaliser) {
    ListeRecensees().push_back(finaliser);
}

size_t TClasseFinalisable::NombreRecensees() {
    return ListeRecensees().size();
}

void TClasseFinalisable::FinaliserClassesRecensees() {
    auto& liste = ListeRecensees();
    int regrowths = 0;
    while (!liste.empty()) {
        TypeClasseFinalisable finaliser = liste.back();
        liste.pop_back();
        const size_t apresRetrait = liste.size();
        try {
            finaliser();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // Finalisers run at exit; one that raises must not stop the others.
        }
        if (liste.size() > apresRetrait && ++regrowths > 100) break;
    }
    liste.clear();
}

}  // namespace orv
