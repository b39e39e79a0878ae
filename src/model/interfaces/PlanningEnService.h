// The planning in service: the server's main window puts one planning in service, and
// the rights of users are those of their assignment to that planning's server profile.
// The server application answers it; the model asks through the extension registry, so
// that it needs nothing of the layers above it.
#pragma once

#include <cstdint>

#include "foundation/runtime/Interface.h"

namespace orv {

struct IPlanningEnService : virtual IInterface {
    ORV_INTERFACE_ID("{29A9ED1A-824E-4CA0-A163-9455EE0E8E43}");
    // The number, in the users base's server-profile table, of the planning in
    // service; 0 when none.
    virtual uint32_t GetNumeroProfilServeurEnService() = 0;
};

// The registered answer; 0 when nothing is registered or no planning is in service.
uint32_t GetNumeroProfilServeurEnService();

// Whether user AUtilisateur (a number of the users table) administers the planning in
// service; false for 0, without a users base or without a planning in service.
bool UtilisateurAdministrePlanningEnService(uint32_t AUtilisateur);

}  // namespace orv
