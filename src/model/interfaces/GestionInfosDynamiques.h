// The information feed: news the server fetches for the administration window. Until
// the feed itself is built, the manager registered at start-up is a null one that only
// keeps the feed's stored status, so that start-up and shut-down already run their
// whole sequence.
#pragma once

#include <cstdint>

#include "foundation/runtime/Interface.h"
#include "foundation/runtime/ObjetInterfacable.h"

namespace orv {

// The identifier the application registers the manager under.
inline constexpr TGUID IID_GestionInfosDynamiques = TGUID::FromText("{EDC47E24-E551-47FE-AEDD-FD39FD8F4516}");

struct IGestionInfosDynamiques : virtual IInterface {
    ORV_INTERFACE_ID("{1604CC38-76C3-4581-A5F2-0873C4C3F36E}");
    // Takes the feed's status as stored at the last run.
    virtual void SetStatut(int32_t AStatut) = 0;
    virtual int32_t GetStatut() = 0;
};

// The null manager: keeps the status, fetches nothing.
class TGestionInfosDynamiques : public TObjetInterfacable, public virtual IGestionInfosDynamiques {
    ORV_INTERFACES(TObjetInterfacable, IGestionInfosDynamiques)
public:
    TGestionInfosDynamiques() : TObjetInterfacable(true) {}
    void SetStatut(int32_t AStatut) override { FStatut = AStatut; }
    int32_t GetStatut() override { return FStatut; }

private:
    int32_t FStatut = 0;
};

class TInfosDynamiques {
public:
    TInfosDynamiques() = delete;
    // The feed's stored status; 0 while no feed has ever run.
    static int32_t LireStatut();
};

// The manager registered under IID_GestionInfosDynamiques; empty when none.
Ref<IGestionInfosDynamiques> GetGestionInfosDynamiques();

}  // namespace orv
