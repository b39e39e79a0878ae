// The transaction of a remote call on one in-memory base, as the annex-data manager of
// a proxy list asks for it (foundation/types/InvocationReseau.h). The server's proxy list
// holds one; a formatter context hands one to the manager a client reads from the wire.
#pragma once

#include "foundation/types/InvocationReseau.h"
#include "xi/BaseXi.h"

namespace orv {

class TTraitementsBaseXi : public TObjetInterfacable, public virtual IBaseTraitements {
    ORV_INTERFACES(TObjetInterfacable, IBaseTraitements)
public:
    // The base is not owned and outlives this object.
    explicit TTraitementsBaseXi(TBaseXi* ABase) : TObjetInterfacable(true), FBase(ABase) {}

    bool EstEnSimulation() override { return FBase->EstEnSimulation(); }
    // Opens the transaction of the call; it is the context.
    Ref<IInterface> CommencerTraitement(bool ASimulation) override;
    // Commits when AValider and the transaction is no simulation, else rolls back.
    void TerminerTraitement(IInterface* AContexte, bool AValider) override;

    TBaseXi* Base() const { return FBase; }

private:
    TBaseXi* FBase;
};

}  // namespace orv
