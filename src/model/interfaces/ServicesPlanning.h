// Identity of the remote service interfaces of the planning tables: each is known by its
// GUID, by which any part of the server reaches the implementation registered in a base's
// proxy list (ServiceLocal, model/interfaces/AppelLocal.h). The interfaces are declared by
// family in model/interfaces/services/ (documents, plain tables, resources, courses,
// students), each once, with the methods its service or its local callers need so far, in
// slot order; this header holds the one table of their identities. NombreMethodes is the
// count of an interface's own methods (after the three of IInterface) that its descriptor
// will list, in slot order; each descriptor gains its methods with the service that
// implements them.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/types/Proxies.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

// The descriptor of an interface whose methods its service has not declared yet; the
// service replaces it with ORV_INTERFACE and its methods.
#define ORV_INTERFACE_SANS_METHODES(I)                                 \
    inline const ::orv::TInterfaceDesc& orvDescInterface(I*) {         \
        static const ::orv::TInterfaceDesc d{#I, I::IID, nullptr, {}}; \
        return d;                                                      \
    }                                                                  \
    static_assert(true)

// One row of the identity table.
struct TypeIdentiteInterfaceService {
    const char* Nom;  // "IServiceCalendrier"
    TGUID IID;
    int32_t NombreMethodes;  // own methods; -1 where the implementing service fixes it
    // Whether the server itself reaches the service in process (ServiceLocal); the others
    // are called by clients only.
    bool AvecGetter;
    const TInterfaceDesc& (*Descripteur)();  // empty until the implementing service declares its methods
};

// The 32 interfaces declared with the planning tables, in the order of their units.
std::span<const TypeIdentiteInterfaceService> InterfacesServicesPlanning();
// The interfaces of the resource units (the 8 reached in process), then IServiceClasse and
// IServiceCoutHoraire.
std::span<const TypeIdentiteInterfaceService> InterfacesServicesRessources();

}  // namespace orv
