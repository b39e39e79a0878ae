// Objects that reach each other's interfaces without counted references between them,
// so that no cycle keeps them alive: each party holds a counted reference to its own
// link, and links hold only plain pointers. The registry lives as long as one of its
// links does.
#pragma once

#include <QHash>
#include <cstdint>

#include "foundation/runtime/Interface.h"
#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

struct ILienInterfaces : virtual IInterface {
    ORV_INTERFACE_ID("{9C3E51A7-0D84-4B2F-A6E9-5F17B8C2D046}");
    // The interface this link carries (not counted); nil when none is set.
    virtual IInterface* GetInterface() = 0;
    virtual void SetInterface(IInterface* AInterface) = 0;
    // The interface carried by the registry's link for another identifier; that link
    // is made, empty, when there is none.
    virtual IInterface* GetInterfaceLiee(const TGUID& AIdentifiant) = 0;
    virtual void SetInterfaceLiee(const TGUID& AIdentifiant, IInterface* AInterface) = 0;
};

class TLienInterfaces;

// Made with new; its last link frees it.
class TReferencementMutuelDInterfaces {
public:
    TReferencementMutuelDInterfaces() = default;
    TReferencementMutuelDInterfaces(const TReferencementMutuelDInterfaces&) = delete;
    TReferencementMutuelDInterfaces& operator=(const TReferencementMutuelDInterfaces&) = delete;

    int32_t GetNombreLiens() const { return int32_t(FAssociations.size()); }
    // The link registered for the identifier, made and registered when there is none.
    // A link made here lives while someone holds it.
    Ref<ILienInterfaces> GetLienInterfaces(const TGUID& AIdentifiant);
    // Registers the link, or removes the entry when nil.
    void SetLienInterfaces(const TGUID& AIdentifiant, ILienInterfaces* ALien);

private:
    QHash<TGUID, ILienInterfaces*> FAssociations;
};

class TLienInterfaces : public TObjetInterfacable, public virtual ILienInterfaces {
    ORV_INTERFACES(TObjetInterfacable, ILienInterfaces)
public:
    // Registers itself in ARegistre, which it frees with the last link.
    TLienInterfaces(TReferencementMutuelDInterfaces* ARegistre, const TGUID& AIdentifiant);
    ~TLienInterfaces() override;

    IInterface* GetInterface() override { return FInterface; }
    void SetInterface(IInterface* AInterface) override { FInterface = AInterface; }
    IInterface* GetInterfaceLiee(const TGUID& AIdentifiant) override;
    void SetInterfaceLiee(const TGUID& AIdentifiant, IInterface* AInterface) override;

private:
    TReferencementMutuelDInterfaces* FRegistre;
    TGUID FIdentifiant;
    IInterface* FInterface = nullptr;
};

}  // namespace orv
