// A reader's context that holds one base's processing contexts under "BaseXi", as a
// server's or client's context does, for tests of objects that bind to the reader's base.
#pragma once

#include "foundation/types/InvocationReseau.h"

namespace orv::test {

class TContexteObjetsEssai : public TObjetInterfacable, public virtual IContexteObjets {
    ORV_INTERFACES(TObjetInterfacable, IContexteObjets)
public:
    explicit TContexteObjetsEssai(Ref<IBaseTraitements> ABase)
        : TObjetInterfacable(true), Base(std::move(ABase)) {}
    Ref<IInterface> GetObjet(const QString& ACle) override {
        return ACle == cCleContexteBaseXi ? Ref<IInterface>(Base) : nullptr;
    }
    Ref<IBaseTraitements> Base;
};

inline Ref<IInterface> ContexteAvecBase(Ref<IBaseTraitements> ABase) {
    return Ref<IInterface>(static_cast<IContexteObjets*>(Creer<TContexteObjetsEssai>(std::move(ABase))));
}

}  // namespace orv::test
