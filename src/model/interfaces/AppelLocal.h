// The one way the server calls a planning service of a base in process: the service
// registered under I's GUID in the base's proxy list, called inside the caller's own call
// (its context and transaction are already on the base).
#pragma once

#include <utility>

#include "foundation/runtime/Exception.h"
#include "foundation/types/Proxies.h"

namespace orv {

// AAppel(service) and its answer. ADefaut when the list holds no such service (or no list)
// and when the call raises a failure of this system (an Exception: a refusal, a missing
// row, a service of another interface); std::bad_alloc and any other failure go on, never
// turned into a default.
template <class I, class R, class F>
R AppelerServiceLocal(const TListeProxiesServicesInvocables* AListe, R ADefaut, F&& AAppel) {
    try {
        // Asked first: the list raises for a GUID it does not hold.
        if (!AListe || !AListe->ProxyRecense(I::IID)) return ADefaut;
        const Ref<I> service = Supports<I>(AListe->GetService(I::IID));
        if (!service) return ADefaut;
        return std::forward<F>(AAppel)(*service);
    } catch (const Exception&) {
        return ADefaut;
    }
}

}  // namespace orv
