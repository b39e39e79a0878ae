// The registry of local services of an opened planning base: one proxy list holding one
// instance of every service of the planning objects, built in a fixed order when the
// base is loaded. Remote calls find their service here by GUID; server code asks the
// same list for a service's interface through its getter.
//
// Each service is one row of the construction table (ServicesLocauxOV): its rank gives
// its place in the order, and each service adds its own row when it is built.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/types/Proxies.h"
#include "services/frame/MasquesClients.h"

namespace orv {

class TBaseXiOV;
class TNetBase;
class TProxiesServicesLocauxOV;

// One row of the construction table: builds one service into the list, which the
// service's registration fills.
struct TypeServiceLocalOV {
    int32_t Rang;        // place in the construction order (1 first)
    const char* Classe;  // "TServiceCalendrier"
    void (*Creer)(TProxiesServicesLocauxOV& AListe, TBaseXiOV* ABaseXiOV, TNetBase* ANetBase);
};

// The rows of the services, by rank.
std::span<const TypeServiceLocalOV> ServicesLocauxOV();

class TProxiesServicesLocauxOV : public TListeProxiesServicesInvocables {
public:
    // A fresh network identifier, then every service of ServicesLocauxOV in rank order.
    // An exception of a service propagates; those built before it stay registered.
    TProxiesServicesLocauxOV(TBaseXiOV* ABaseXiOV, TNetBase* ANetBase);
    // The same over another table (rows taken in rank order).
    TProxiesServicesLocauxOV(TBaseXiOV* ABaseXiOV, TNetBase* ANetBase,
                             std::span<const TypeServiceLocalOV> ATable);

    TBaseXiOV* BaseXiOV() const { return FBaseXiOV; }
    TNetBase* NetBase() const { return FNetBase; }

private:
    TBaseXiOV* FBaseXiOV;  // not owned
    TNetBase* FNetBase;    // not owned
};

// The server's registry: the planning services, then the annex-data manager that runs
// every remote call in a transaction of the base, and the proxy-management service.
class TProxiesServicesLocauxServeurOV : public TProxiesServicesLocauxOV {
public:
    TProxiesServicesLocauxServeurOV(TBaseXiOV* ABaseXiOV, TNetBase* ANetBase);
    TProxiesServicesLocauxServeurOV(TBaseXiOV* ABaseXiOV, TNetBase* ANetBase,
                                    std::span<const TypeServiceLocalOV> ATable);
};

}  // namespace orv
