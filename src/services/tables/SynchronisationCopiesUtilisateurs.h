// The planning base's copies of users and user groups brought in line with the users
// base after a base is read: each user of the users base gets its copy, found by its
// number, else by its names (by its login in clear for a base older than 8), else made;
// so that the connected user's copy exists when a client first changes the planning.
//
// Main thread only.
#pragma once

#include "foundation/runtime/Version.h"

namespace orv {

class TBaseXiOV;
class TBaseXiUtilisateurs;

// Groups first (by number, else by name, else a new copy), then users, then the copies
// left unmarked that name nobody any more are untied (NoOriginal 0, NoCopieGroupe 0 when
// that group copy is gone), then the staff records of user copies follow: one for each
// copy whose user has a group in the planning in service (no web space for a consultation
// group), none for the others. AVersionLue: the version of the base as it was read.
// Changes the tables directly: the caller runs it while the base is being loaded.
void SynchroniserCopiesUtilisateurs(TBaseXiOV& ABase, TBaseXiUtilisateurs& AUtilisateurs,
                                    const TypeVersion& AVersionLue);

}  // namespace orv
