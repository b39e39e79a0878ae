// Courses created, changed and deleted from a web space (entry kind 6), with the room
// booking requests attached to them: each "Cours" element of the document drives the
// course service, inside the entry's transaction, as far as the signer's rights allow.
#pragma once

#include <cstdint>

#include "services/web/SaisieHttp.h"

namespace orv {

// The signer's course rights, one bit each.
enum : uint32_t {
    cDroitSaisieCoursCreer = 0x01,
    cDroitSaisieCoursModifier = 0x02,  // subject, resources but rooms, length, place, weeks, memo, lock
    cDroitSaisieCoursSalles = 0x04,
    cDroitSaisieCoursSupprimer = 0x08,
    cDroitSaisieCoursReserver = 0x10,     // attach a room-booking request
    cDroitSaisieCoursDiagnoRouge = 0x20,  // place where the diagnostics are red
};

// Per course the answer names the course created or changed (a plain success after a
// deletion); cancellations drop one item, errors end the entry and roll every course of
// it back. The messages are the web page's; the header of the source lists them by step.
class THttpSaisieCours : public THttpSaisie {
public:
    using THttpSaisie::THttpSaisie;

    // From the teachers' space, the teachers' web settings; from the secretariat's, the
    // rights of the signer's group (none without its copy or its group's copy); elsewhere
    // none.
    uint32_t DroitsSaisie(const TParametresHttpSaisie& AParametres) const;

protected:
    Ref<IResultat> Traiter(TParametresHttpSaisie& AParametres) override;
};

}  // namespace orv
