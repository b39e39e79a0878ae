// The one way the server reaches a planning service of a base in process: the service
// registered under I's GUID in the base's proxy list, called inside the caller's own call
// (its context and transaction are already on the base).
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/runtime/Exception.h"
#include "foundation/types/Proxies.h"
#include "foundation/types/Resultat.h"
#include "xi/Xi.h"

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

// What a local call answers its default for, besides the absence of the service.
enum class TypeRepliAppelLocal : uint8_t {
    // The called service's refusal (ERefusService: a right not held, a rule the change
    // breaks) means the caller's default.
    SurRefus,
    // The same, and a row the call names that is not (or no longer) in its table: for the
    // callers that hand the service a number they did not check and read a missing row as
    // nothing done.
    SurRefusOuArticleAbsent,
};

// AAppel(service) and its answer; ADefaut when the list holds no such service (or there is
// no list), and when the call raises what ARepli names. Everything else goes on: a broken
// requirement (EAssertionFailed), a service of another interface, running out of memory
// are faults of this server, not answers of the service, and the client's call they
// happen in must roll back whole rather than commit a default.
template <class I, TypeRepliAppelLocal ARepli, class R, class F>
R AppelerServiceLocal(const TListeProxiesServicesInvocables* AListe, R ADefaut, F&& AAppel) {
    try {
        const Ref<I> service = ServiceLocal<I>(AListe);
        if (!service) return ADefaut;
        return std::forward<F>(AAppel)(*service);
    } catch (const ERefusService&) {
        // The called service refused: the caller carries on with its default.
        return ADefaut;
    } catch (const EExceptionArticleInexistant&) {
        // Handled only where the caller reads a missing row as nothing done.
        if constexpr (ARepli == TypeRepliAppelLocal::SurRefusOuArticleAbsent) return ADefaut;
        throw;
    }
}

}  // namespace orv
