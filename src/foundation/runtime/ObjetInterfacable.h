// TObjetInterfacable: the base of nearly every object handed around through
// interfaces. Its reference count is local, or delegated to an owner (the container)
// whose count then rules the object's life; the object frees itself at zero only when
// built to (self-freeing). Owned objects (services, managers) are built without
// self-freeing and ended by their owner through Liberer (see Possede<T>).
//
// TClasseFinalisable: static holders of process-wide singletons, finalised at program
// end in reverse order of registration.
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/Interface.h"

namespace orv {

struct IAvecConteneur : virtual IInterface {
    ORV_INTERFACE_ID("{9F05F894-1D75-4419-9290-49726A62FAA8}");
    // Hands reference counting over to `conteneur` (held weakly). Answers false and
    // changes nothing when a container is already set.
    virtual bool DefinirConteneur(IInterface* conteneur) = 0;
};

class TObjetInterfacable : public IAvecConteneur {
public:
    explicit TObjetInterfacable(bool libererAZero);
    // CreateAvecConteneur: the container's count is not changed by construction.
    TObjetInterfacable(IInterface* conteneur, bool libererAZero);
    TObjetInterfacable(const TObjetInterfacable&) = delete;
    TObjetInterfacable& operator=(const TObjetInterfacable&) = delete;
    virtual ~TObjetInterfacable();

    // With a container, forwarded to it unchanged; otherwise ChercherInterface.
    HRESULT queryInterface(const TGUID& iid, void** obj) override;
    int32_t addRef() override { return _AddRef(); }
    int32_t release() override { return _Release(); }

    bool DefinirConteneur(IInterface* conteneur) override;

    // Destroys the object now when it is constructed, has no container and no local
    // reference; otherwise the last release will.
    void LibererDesQuePossible();

    // The owner's end of an object. An object still referenced through
    // interfaces cannot vanish under its holders: it is only marked self-freeing, and
    // the last release destroys it. Safe on nullptr.
    static void Liberer(TObjetInterfacable* objet);

    int32_t Compteur() const { return FCompteur; }
    IInterface* Conteneur() const { return FConteneur; }
    bool LibererAZero() const { return FLibererAZero; }
    bool EnDestruction() const { return FEnDestruction; }

    // Marks construction as complete. Objects made with Creer<T> get it for free;
    // until then, releases that reach zero never free the object.
    void AfterConstruction() { FConstruit = true; }
    bool Construit() const { return FConstruit; }

protected:
    // Answers the interfaces the class itself offers (here IInterface and
    // IAvecConteneur); descendants extend it, see ORV_INTERFACES.
    virtual bool ChercherInterface(const TGUID& iid, void** obj);
    virtual int32_t _AddRef();
    virtual int32_t _Release();

private:
    void Detruire();

    int32_t FCompteur = 0;             // local count, left alone while a container is set
    IInterface* FConteneur = nullptr;  // weak link to the owner counting for us
    bool FLibererAZero = false;
    bool FConstruit = false;
    bool FEnDestruction = false;
    int32_t FAppelsConteneur = 0;  // releases being forwarded to the container right now
};

// A class of a hierarchy with class references (ORV_CLASSE, foundation/types) declares
// its own: one that forgot would answer its parent's class and name.
template <class T>
concept ClasseDeclareeSiHierarchie = !requires {
    typename T::TClasseDeclaree;
}
|| std::is_same_v<typename T::TClasseDeclaree, T>;

// Builds a T and marks it constructed (AfterConstruction), so that from now
// on a release to zero may free it when it is self-freeing.
template <class T, class... Args>
T* Creer(Args&&... args) {
    static_assert(ClasseDeclareeSiHierarchie<T>, "the class does not declare itself with ORV_CLASSE");
    T* objet = new T(std::forward<Args>(args)...);
    objet->AfterConstruction();
    return objet;
}

// unique_ptr for owned interfaced objects: ends them through Liberer.
struct LibererObjetInterfacable {
    void operator()(TObjetInterfacable* objet) const { TObjetInterfacable::Liberer(objet); }
};
template <class T>
using Possede = std::unique_ptr<T, LibererObjetInterfacable>;

template <class T, class... Args>
Possede<T> CreerPossede(Args&&... args) {
    return Possede<T>(Creer<T>(std::forward<Args>(args)...));
}

// Static holders of process-wide singletons.
using TypeClasseFinalisable = void (*)();  // the holder's Finaliser

class TClasseFinalisable : public TClasseNonInstanciable {
public:
    // Appends a holder's Finaliser to the list; called right after creating its singleton.
    static void Recenser(TypeClasseFinalisable finaliser);
    // Calls every registered Finaliser, last registered first, swallowing exceptions.
    // Stops after 100 regrowths of the list, so a finaliser that keeps registering
    // cannot keep the program from ending. Runs at program end; callable earlier.
    static void FinaliserClassesRecensees();
    static size_t NombreRecensees();
};

}  // namespace orv

// In a class body: declares the interfaces the class offers besides its base's.
//   class TFoo : public TObjetInterfacable, public IFoo {
//       ORV_INTERFACES(TObjetInterfacable, IFoo)
//   public: ...
#define ORV_INTERFACES(Base, ...)                                                                         \
protected:                                                                                                \
    bool ChercherInterface(const ::orv::TGUID& iid, void** obj) override {                                \
        return ::orv::TrouverInterface<__VA_ARGS__>(this, iid, obj) || Base::ChercherInterface(iid, obj); \
    }                                                                                                     \
                                                                                                          \
private:
