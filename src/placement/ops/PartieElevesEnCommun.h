// Students that two parts share while no link joins them. Two TD of one class that are
// not linked may not share students, nor (when the base links across classes) two classes
// or TD of different classes. The verification of a base asks whether any such pair is
// left; resolving one is the user's choice between restoring the link and taking the
// students out of a part.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace orv {

class TBaseXiOV;

// Whether some pair shares students without a link: the TD of each class of ARessources
// (other resources are passed over; a class only when it links its parts by students,
// unless ATousLesClasses), then, when the base links across classes, every class and TD
// against those of another class. Nothing is changed.
bool ExisteElevesEnCommunSansLien(TBaseXiOV& ABase, std::span<const uint32_t> ARessources,
                                  bool ATousLesClasses = false);

// Every class of the base, ascending.
std::vector<uint32_t> ClassesDeLaBase(TBaseXiOV& ABase);

// The conformity check of the student groups of AClasses, without changes: True when some
// pair of parts shares students without a link (the classes that link their parts by
// students, and across classes).
bool VerifierConformiteGroupesEleves(TBaseXiOV& ABase, std::span<const uint32_t> AClasses);

// Bringing the student groups of AClasses into conformity. Each pair found is resolved by
// a person on the screen of shared students, which the server does not show (it runs
// unattended): here nothing is changed, AModifie is False and the answer True (not
// cancelled). The pairs stay for the check above to report.
bool MettreEnConformiteGroupesEleves(TBaseXiOV& ABase, std::span<const uint32_t> AClasses, bool& AModifie);

}  // namespace orv
