// Method pointers and multicast events: how the frame, the idle services and the bases
// announce what happens to whoever listens, without knowing their classes.
//
// TMethode<Sig> is a method bound to its object (code and object); two of them are
// equal when both the object and the method are the same. An event type is a distinct
// type derived from a TMethode, so that two events with the same arguments stay two
// events:
//
//   struct TNotifFermetureApplication : TMethode<void()> { using TMethode::TMethode; };
//   manager.Event<TNotifFermetureApplication>().Add({this, &TFoo::SurFermeture});
#pragma once

#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/runtime/Assertions.h"

namespace orv {

template <class Sig>
class TMethode;

template <class R, class... A>
class TMethode<R(A...)> {
public:
    using Signature = R(A...);

    TMethode() = default;
    template <class C>
    TMethode(C* objet, R (C::*methode)(A...)) : FObjet(objet), FAppel(&Appeler<C, R (C::*)(A...)>) {
        Ranger(methode);
    }
    template <class C>
    TMethode(const C* objet, R (C::*methode)(A...) const)
        : FObjet(const_cast<C*>(objet)), FAppel(&AppelerConst<C, R (C::*)(A...) const>) {
        Ranger(methode);
    }

    // Calls the method on its object. Requires: not empty.
    R operator()(A... args) const {
        ORV_REQUIRE(FAppel != nullptr);
        return FAppel(FObjet, FCode, std::forward<A>(args)...);
    }

    explicit operator bool() const { return FAppel != nullptr; }
    const void* Objet() const { return FObjet; }

    // Same object and same method.
    bool operator==(const TMethode& o) const {
        return FObjet == o.FObjet && FAppel == o.FAppel && FCode == o.FCode;
    }

private:
    // Room for any member-function pointer of the ABI (pointer and adjustment).
    using TypeCode = std::array<unsigned char, 2 * sizeof(void*)>;

    template <class M>
    void Ranger(M methode) {
        static_assert(sizeof(M) <= sizeof(TypeCode), "member-function pointer too large");
        std::memcpy(FCode.data(), &methode, sizeof(M));
    }
    template <class M>
    static M Relire(const TypeCode& code) {
        M m;
        std::memcpy(&m, code.data(), sizeof(M));
        return m;
    }
    template <class C, class M>
    static R Appeler(void* objet, const TypeCode& code, A... args) {
        return (static_cast<C*>(objet)->*Relire<M>(code))(std::forward<A>(args)...);
    }
    template <class C, class M>
    static R AppelerConst(void* objet, const TypeCode& code, A... args) {
        return (static_cast<const C*>(objet)->*Relire<M>(code))(std::forward<A>(args)...);
    }

    void* FObjet = nullptr;
    TypeCode FCode{};
    R (*FAppel)(void*, const TypeCode&, A...) = nullptr;  // the class-specific trampoline
};

template <class T = void>
class TMulticastEvent;

// The untyped part of every multicast event (TMulticastEvent<>): the switch that
// silences it.
template <>
class TMulticastEvent<void> {
public:
    TMulticastEvent() = default;
    TMulticastEvent(const TMulticastEvent&) = delete;
    TMulticastEvent& operator=(const TMulticastEvent&) = delete;
    virtual ~TMulticastEvent() = default;

    // Calls nest: the event stays silent until every Disable is matched by an Enable.
    void Disable() { ++FDisableCount; }
    void Enable() { --FDisableCount; }
    bool EstDesactive() const { return FDisableCount > 0; }

private:
    int32_t FDisableCount = 0;  // > 0: nobody is called
};

// An ordered list of handlers of type T (a TMethode, or a type derived from one), all
// called with the same arguments, in registration order. Handlers are not owned.
template <class T>
class TMulticastEvent : public TMulticastEvent<> {
public:
    using TypeHandler = T;

    TMulticastEvent() : FInvoke(this, Via<>::Membre) {}

    // Appends the handler, even when it is already there.
    void Add(const T& handler) { FHandlers.push_back(handler); }
    // Removes the first equal handler; answers its former index, or -1.
    int Remove(const T& handler) {
        const int i = IndexOf(handler);
        if (i >= 0) FHandlers.erase(FHandlers.begin() + i);
        return i;
    }
    int IndexOf(const T& handler) const {
        for (size_t i = 0; i < FHandlers.size(); ++i)
            if (FHandlers[i] == handler) return int(i);
        return -1;
    }
    int Count() const { return int(FHandlers.size()); }

    // The callable that runs the dispatch; it may itself be added to another event.
    const T& Invoke() const { return FInvoke; }

    // Calls every handler with these arguments. A handler's exception ends the
    // dispatch there and reaches the caller. Handlers added meanwhile wait for the next
    // dispatch; a handler must not remove handlers of the same event.
    template <class... Args>
    void Diffuser(Args&&... args) {
        if (EstDesactive()) return;
        const size_t n = FHandlers.size();
        for (size_t i = 0; i < n && i < FHandlers.size(); ++i) {
            T handler = FHandlers[i];  // the list may grow under the call
            handler(args...);
        }
    }

private:
    // A member with T's exact signature, so that FInvoke is a T.
    template <class... A>
    void DiffuserArgs(A... args) {
        Diffuser(args...);
    }
    template <class Sig = typename T::Signature>
    struct Via;
    template <class... A>
    struct Via<void(A...)> {
        static constexpr auto Membre = &TMulticastEvent::template DiffuserArgs<A...>;
    };

    std::vector<T> FHandlers;
    T FInvoke;
};

namespace detail {
// One distinct address per type: the run-time identity of an event type, without RTTI.
template <class T>
struct IdentiteType {
    static constexpr char Marque = 0;
};
}  // namespace detail

// One multicast event per event type, made on first request and owned by the manager.
class TMulticastEventsManager {
public:
    TMulticastEventsManager() = default;
    TMulticastEventsManager(const TMulticastEventsManager&) = delete;
    TMulticastEventsManager& operator=(const TMulticastEventsManager&) = delete;

    template <class T>
    TMulticastEvent<T>& Event() {
        auto& e = FMultiCastEventDict[&detail::IdentiteType<T>::Marque];
        if (!e) e = std::make_unique<TMulticastEvent<T>>();
        return static_cast<TMulticastEvent<T>&>(*e);
    }

private:
    std::unordered_map<const void*, std::unique_ptr<TMulticastEvent<>>> FMultiCastEventDict;
};

}  // namespace orv
