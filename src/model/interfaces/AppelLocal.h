// The one way the server reaches a planning service of a base in process: the service
// registered under I's GUID in the base's proxy list, called inside the caller's own call
// (its transaction is already on the base) and run in a frame of the caller's context
// (TCadreAppel) for as long as the caller holds it, so that the service judges the rights of
// the caller it was passed.
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/runtime/Exception.h"
#include "foundation/types/Proxies.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/ContexteAppel.h"
#include "xi/Xi.h"

namespace orv {

// A service of the base reached in process, its methods run in a frame of the caller's
// context while this lives (frames nest: the caller's own is back when this ends). Empty
// when nothing is registered; used like the Ref it holds. AAppel outlives it.
template <class I>
class TServiceLocal {
public:
    TServiceLocal(Ref<I> AService, const TContexteAppel& AAppel)
        : FService(std::move(AService)), FCadre(PoigneeDe(AAppel)) {}
    TServiceLocal(const TServiceLocal&) = delete;
    TServiceLocal& operator=(const TServiceLocal&) = delete;

    I* operator->() const { return FService.get(); }
    I& operator*() const { return *FService; }
    I* get() const { return FService.get(); }
    explicit operator bool() const { return bool(FService); }

private:
    Ref<I> FService;
    TCadreAppel FCadre;
};

// The implementation registered under I's GUID in AListe, as I: nil when the registered
// object is nil; raises "Service non recensé %s" when nothing is registered, and
// EInvalidCast when the object does not offer I. Given no context: the service it gives
// judges the call under way (the innermost frame), which is what the tables' own steps
// reach it in; a caller that holds its call passes it with ServiceLocalRequis.
template <class I>
Ref<I> ServiceDeLaBaseRequis(const TListeProxiesServicesInvocables& AListe) {
    const Ref<IInterface> objet = AListe.GetService(I::IID);
    Ref<I> service = Supports<I>(objet);
    if (objet && !service) throw EInvalidCast(SysConst_SInvalidCast);
    return service;
}

// The same where an absent service is no error: nil when there is no list or nothing is
// registered under I's GUID; EInvalidCast still for an object without I.
template <class I>
Ref<I> ServiceDeLaBase(const TListeProxiesServicesInvocables* AListe) {
    // Asked first: the list raises for a GUID it does not hold.
    if (!AListe || !AListe->ProxyRecense(I::IID)) return nullptr;
    return ServiceDeLaBaseRequis<I>(*AListe);
}

// ServiceDeLaBaseRequis given AAppel, the call it is reached in.
template <class I>
TServiceLocal<I> ServiceLocalRequis(const TListeProxiesServicesInvocables& AListe,
                                    const TContexteAppel& AAppel) {
    return TServiceLocal<I>(ServiceDeLaBaseRequis<I>(AListe), AAppel);
}

// ServiceDeLaBase given AAppel: empty when the list does not hold it.
template <class I>
TServiceLocal<I> ServiceLocal(const TListeProxiesServicesInvocables* AListe, const TContexteAppel& AAppel) {
    return TServiceLocal<I>(ServiceDeLaBase<I>(AListe), AAppel);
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

// AAppel(service), the service given AContexte's context, and its answer; ADefaut when the
// list holds no such service (or there is no list), and when the call raises what ARepli
// names. Everything else goes on: a broken
// requirement (EAssertionFailed), a service of another interface, running out of memory
// are faults of this server, not answers of the service, and the client's call they
// happen in must roll back whole rather than commit a default.
template <class I, TypeRepliAppelLocal ARepli, class R, class F>
R AppelerServiceLocal(const TListeProxiesServicesInvocables* AListe, const TContexteAppel& AContexte,
                      R ADefaut, F&& AAppel) {
    try {
        const TServiceLocal<I> service = ServiceLocal<I>(AListe, AContexte);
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
