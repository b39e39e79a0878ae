// Whether two resources' timetables may be joined: the tests that linking parts and
// attaching resources run. Both put back every cursor of the walker they are given.
#pragma once

#include <cstdint>

namespace orv {

class TParcoursPlanning;

// False when ARessource1 is no row. Otherwise True when no course of ARessource1 (over
// every week, on the weeks of its relation within the course's) conflicts with
// ARessource2: placed, on a place where ARessource2 is busy in one of those weeks; not
// placed, when ARessource2 takes part in that course in those weeks (never for a group).
// With AAvecRattachement and resources of different reference resources, a True answer is
// checked again from the resource ARessource1 is attached to (a TD group's or option's
// class, a grouped room's group) against ARessource2, then from ARessource2's against
// ARessource1.
bool EmploisDuTempsCompatibles(TParcoursPlanning& AParcours, uint32_t ARessource1, uint32_t ARessource2,
                               bool AAvecRattachement);
// False when ARessource is no row. Otherwise True when no placed course of ARessource
// falls, in one of its weeks, on an unavailable range of AVerifiee (of its class for a TD
// group or option).
bool CoursCompatiblesAvecDisponibilites(TParcoursPlanning& AParcours, uint32_t AVerifiee,
                                        uint32_t ARessource);

}  // namespace orv
