// The small window that lists users of the users base and puts the chosen ones in a group of
// users of one planning (server profile): the administrators of a planning, or users added
// to a usage profile.
//
// Main thread only.
#pragma once

#include <cstdint>

class QWidget;

namespace orv {

// The potential administrators, ticked when already in the planning's administrators'
// group; validating puts the ticked ones in it and takes the others out. The window opens
// beside AControle, on its left unless ADroite. True when validated.
bool ChoisirAdministrateurs(QWidget* AControle, uint32_t AProfilServeur, bool ADroite);
// The users not yet assigned in the planning; validating adds the ticked ones to AGroupe.
// The window opens beside AListe. True when validated.
bool ChoisirUtilisateursGroupe(QWidget* AListe, uint32_t AGroupe, uint32_t AProfilServeur);

}  // namespace orv
