// What the web-entry handlers of courses, unavailabilities and roll calls share: the guard
// that records an item's failure in a gatherer, the planning weeks an entry may touch, and
// the local services they drive.
#pragma once

#include <exception>
#include <new>
#include <utility>

#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/AppelLocal.h"
#include "model/parameters/ParametresTemps.h"
#include "model/schema/BaseXiOV.h"
#include "services/web/ResultatSaisieHttp.h"

namespace orv {

// Runs AAction; what it raises goes to AResultat (a web-entry result is recorded as it is,
// a refusal of a service is dropped, any other failure becomes a critical error), which
// itself raises for an error or a critical error. Memory running out is never recorded.
template <class F>
void GarderSaisieHttp(IResultatOperationSaisieHttp& AResultat, F&& AAction) {
    try {
        std::forward<F>(AAction)();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // The gatherer decides: a cancellation lets the next item follow, an error ends
        // the entry by raising again.
        AResultat.AjouterException(e);
    }
}

// The gatherer's final result; nil when it recorded nothing of note.
inline Ref<IResultat> ResultatFinalSaisieHttp(IResultatOperationSaisieHttp& AResultat) {
    Ref<IResultat> r;
    AResultat.ResultatFinal(r);
    return r;
}

// ADomaine cut to the weeks an entry may change: within the valid weeks, the locked weeks
// of the time parameters left out.
inline TypeDomaine DomaineSaisissable(const TBaseXiOV& ABase, TypeDomaine ADomaine) {
    const TParametresTemps* temps = ABase.Objet<TParametresTemps>();
    const TypeDomaine verrouille = temps ? temps->DomaineVerrouillage() : cDomaineVide;
    return (ADomaine * cDomainePlein) - verrouille;
}

// The base's service I, given the entry's call AAppel (THttpSaisie::Appel); raises "Service
// non recensé" when the base has none.
template <class I>
TServiceLocal<I> ServiceSaisieHttp(const TBaseXiOV& ABase, const TContexteAppel& AAppel) {
    return ServiceLocalRequis<I>(*ABase.ProxiesServices(), AAppel);
}

}  // namespace orv
