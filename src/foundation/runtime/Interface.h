// IInterface and Ref<I>: the reference-counted interface model every object of the
// server is handed around through. An interface is a pure abstract struct deriving
// *virtually* from IInterface (so that one implementation of the counting methods in
// TObjetInterfacable serves every interface a class offers) with a static `IID`:
//
//   struct IFoo : virtual IInterface {
//       ORV_INTERFACE_ID("{...}");
//       virtual void Bar() = 0;
//   };
//
// Ref<I> holds one counted reference.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "foundation/runtime/Guid.h"

namespace orv {

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = int32_t(0x80004002u);

struct IInterface {
    static constexpr TGUID IID = TGUID::FromText("{00000000-0000-0000-C000-000000000046}");

    // Answers S_OK and one new reference in *obj when the object offers `iid`;
    // otherwise E_NOINTERFACE with *obj cleared.
    virtual HRESULT queryInterface(const TGUID& iid, void** obj) = 0;
    virtual int32_t addRef() = 0;
    virtual int32_t release() = 0;

protected:
    ~IInterface() = default;  // objects end through release(), never through an interface
};

// One counted reference to an interface; nil when empty.
template <class I>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(I* p) : m_p(p) {
        if (m_p) m_p->addRef();
    }
    Ref(const Ref& o) : Ref(o.m_p) {}
    Ref(Ref&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <class J>
    requires std::is_convertible_v<J*, I*> Ref(const Ref<J>& o) : Ref(static_cast<I*>(o.get())) {}
    template <class J>
    requires std::is_convertible_v<J*, I*> Ref(Ref<J>&& o)
    noexcept : m_p(o.detach()) {}
    ~Ref() { reset(); }

    Ref& operator=(const Ref& o) {
        Ref(o).swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        Ref(std::move(o)).swap(*this);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    // Takes over a reference the caller already holds (no addRef).
    static Ref adopt(I* p) {
        Ref r;
        r.m_p = p;
        return r;
    }
    // Gives up the reference without releasing it.
    I* detach() { return std::exchange(m_p, nullptr); }

    void reset() {
        if (I* p = std::exchange(m_p, nullptr)) p->release();
    }
    void swap(Ref& o) noexcept { std::swap(m_p, o.m_p); }

    I* get() const { return m_p; }
    I* operator->() const { return m_p; }
    I& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    template <class J>
    bool operator==(const Ref<J>& o) const {
        return static_cast<const void*>(m_p) == static_cast<const void*>(o.get());
    }
    bool operator==(std::nullptr_t) const { return m_p == nullptr; }

private:
    I* m_p = nullptr;
};

// Asks `obj` for interface J by its IID; an empty Ref when it is not offered.
#define ORV_INTERFACE_ID(text) static constexpr ::orv::TGUID IID = ::orv::TGUID::FromText(text)

template <class J, class I>
Ref<J> Supports(I* obj) {
    if (!obj) return {};
    void* out = nullptr;
    if (obj->queryInterface(J::IID, &out) != S_OK || !out) return {};
    return Ref<J>::adopt(static_cast<J*>(out));
}
template <class J, class I>
Ref<J> Supports(const Ref<I>& obj) {
    return Supports<J>(obj.get());
}

// Answers, for a class implementing the listed interfaces, the one matching `iid`.
// Used by ChercherInterface overrides: ORV_INTERFACES below spells it out.
template <class... Is, class Self>
bool TrouverInterface(Self* self, const TGUID& iid, void** out) {
    bool found = false;
    ((!found && iid == Is::IID ? (*out = static_cast<Is*>(self), found = true) : false), ...);
    if (found) self->addRef();
    return found;
}

}  // namespace orv
