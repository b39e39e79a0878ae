// The extended kinds of resources: the planning's resource genres plus the people that
// are no resource of a timetable (students, guardians, staff).
#pragma once

#include <cstdint>

namespace orv {

enum class TypeGenreRessourceEx : uint8_t {
    ProfesseurEx = 0,
    GroupeEx = 1,
    ClasseEx = 2,
    PartieEx = 3,
    SalleEx = 4,
    EleveEx = 5,
    ResponsableEx = 6,
    PersonnelEx = 7,
    InvalideEx = 8
};

}  // namespace orv
