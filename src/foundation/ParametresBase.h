// Blocks of base parameters: each block holds one group of settings of a base. Every
// change goes through the block's persistence, which backs the block up for the open
// transactions and records the change, and is announced on the base's publisher.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "foundation/Publisher.h"
#include "foundation/TypeDesc.h"

namespace orv {

// The persistence of a block, attached by the network form of its base.
struct IPersistanceParametresBase : virtual IInterface {
    ORV_INTERFACE_ID("{3687E391-72A0-466A-B749-50A70439AAAD}");
    // Called before a change: every open transaction keeps a copy of the block.
    virtual void PreparerModification() = 0;
    // True when changes of the base are not being recorded.
    virtual bool ModificationNonEnregistree() = 0;
};

class TParametresBase : public TObjetInterfacable {
    ORV_CLASSE_RACINE(TParametresBase, TObjetInterfacable)
public:
    // Owned by its base: not self-freeing.
    TParametresBase();

    void PreparerModification();
    // True without a persistence.
    bool ModificationNonEnregistree();

    // Give every parameter of the block its default, directly (nothing recorded or
    // published).
    virtual void InitialiserValeurs() = 0;

    IPersistanceParametresBase* Persistance() const { return FPersistance.get(); }
    void SetPersistance(IPersistanceParametresBase* APersistance) { FPersistance = APersistance; }
    TPublisherParametresBase* Publisher() const { return FPublisher; }
    void SetPublisher(TPublisherParametresBase* APublisher) { FPublisher = APublisher; }

    // The names the blocks' own layer uses.
    void AvantModification() { PreparerModification(); }
    bool SansEnregistrement() { return ModificationNonEnregistree(); }
    void Initialiser() { InitialiserValeurs(); }

protected:
    Ref<IPersistanceParametresBase> FPersistance;    // nil when no base file serves the block
    TPublisherParametresBase* FPublisher = nullptr;  // the base's, not owned
};

}  // namespace orv
