// The one way the server reaches a planning service of a base in process: the service
// registered under I's GUID in the base's proxy list, called inside the caller's own call
// (its context and transaction are already on the base).
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "foundation/runtime/Exception.h"
#include "foundation/types/Proxies.h"

namespace orv {

// The implementation registered under I's GUID in AListe, as I: nil when the registered
// object is nil; raises "Service non recensé %s" when nothing is registered, and
// EInvalidCast when the object does not offer I.
template <class I>
Ref<I> ServiceLocalRequis(const TListeProxiesServicesInvocables& AListe) {
    const Ref<IInterface> objet = AListe.GetService(I::IID);
    Ref<I> service = Supports<I>(objet);
    if (objet && !service) throw EInvalidCast(SysConst_SInvalidCast);
    return service;
}

// The same where an absent service is no error: nil when there is no list or nothing is
// registered under I's GUID; EInvalidCast still for an object without I.
template <class I>
Ref<I> ServiceLocal(const TListeProxiesServicesInvocables* AListe) {
    // Asked first: the list raises for a GUID it does not hold.
    if (!AListe || !AListe->ProxyRecense(I::IID)) return nullptr;
    return ServiceLocalRequis<I>(*AListe);
}

// What a local call answers when the lookup or the service raises.
enum class TypeRepliAppelLocal : uint8_t {
    // A failure of this system (an Exception: a refusal, a missing row, a service of
    // another interface) gives the default; any other failure goes on.
    SurException,
    // Every failure gives the default (the course service's local calls promise their
    // callers a plain answer whatever the service raises), save std::bad_alloc: memory
    // running out is no answer of the service.
    SurToutEchec,
};

// AAppel(service) and its answer; ADefaut when the list holds no such service (or there is
// no list), and when the call fails as ARepli says. std::bad_alloc always goes on.
template <class I, TypeRepliAppelLocal ARepli, class R, class F>
R AppelerServiceLocal(const TListeProxiesServicesInvocables* AListe, R ADefaut, F&& AAppel) {
    try {
        const Ref<I> service = ServiceLocal<I>(AListe);
        if (!service) return ADefaut;
        return std::forward<F>(AAppel)(*service);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const Exception&) {
        // A refusal of the called service means the caller's default.
        return ADefaut;
    } catch (...) {
        if constexpr (ARepli == TypeRepliAppelLocal::SurToutEchec) return ADefaut;
        throw;
    }
}

}  // namespace orv
