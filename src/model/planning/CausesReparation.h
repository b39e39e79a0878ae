// The causes of a repair that the base verification finds on a course or a resource, and
// their set, which courses and resources both hold.
#pragma once

#include <cstdint>

#include "foundation/types/TypeDesc.h"

namespace orv {

// The position of a cause is its bit number in the set below, from 0 for ParenteInvalide to 36 for
// ProtectionCoursSansCours. Inserting, removing or moving a cause shifts those after it, so a set
// stored as bytes would then be read with other meanings.
enum class TypeCauseReparation : uint8_t {
    ParenteInvalide,
    PlaceInvalide,
    PlacePereInvalide,
    DureeInvalide,
    EtatInvalide,
    EtatPereInvalide,
    CompactageInvalide,
    CompactabiliteInvalide,
    DomaineHorsPlein,
    DomaineCoursInvalide,
    DomainePotentielInvalide,
    MobiliteInvalide,
    FractionnementInvalide,
    NombreSeancesInvalide,
    MatiereCoursInvalide,
    ProtectionInvalide,
    CoursSansRessource,
    CoursPereMonoFils,
    Superposition,
    DomaineRelationInvalide,
    DomaineRelationFilsInvalide,
    RelationFilsManquante,
    RelationRessourceInvalide,
    RelationParenteInvalide,
    DoublonRelationCours,
    NumeroPartitionInvalide,
    NomRessourceVide,
    PrenomInvalide,
    RelationCoursInvalide,
    NumeroCoursPereNul,
    NumeroCoursPereInvalide,
    PartitionOptionManquante,
    // Value 32, the first that four bytes of bits cannot hold.
    GenreInvalide,
    LiensPartieInvalide,
    IndisponibiliteInvalide,
    ProctectionCoursSurCoursFils,
    ProtectionCoursSansCours
};
// The names follow the enumerators one for one, in the same order and spelling. A new cause needs
// its name at the same position here.
ORV_ENUMERATION(TypeCauseReparation, "ParenteInvalide", "PlaceInvalide", "PlacePereInvalide", "DureeInvalide",
                "EtatInvalide", "EtatPereInvalide", "CompactageInvalide", "CompactabiliteInvalide",
                "DomaineHorsPlein", "DomaineCoursInvalide", "DomainePotentielInvalide", "MobiliteInvalide",
                "FractionnementInvalide", "NombreSeancesInvalide", "MatiereCoursInvalide",
                "ProtectionInvalide", "CoursSansRessource", "CoursPereMonoFils", "Superposition",
                "DomaineRelationInvalide", "DomaineRelationFilsInvalide", "RelationFilsManquante",
                "RelationRessourceInvalide", "RelationParenteInvalide", "DoublonRelationCours",
                "NumeroPartitionInvalide", "NomRessourceVide", "PrenomInvalide", "RelationCoursInvalide",
                "NumeroCoursPereNul", "NumeroCoursPereInvalide", "PartitionOptionManquante", "GenreInvalide",
                "LiensPartieInvalide", "IndisponibiliteInvalide", "ProctectionCoursSurCoursFils",
                "ProtectionCoursSansCours");

// Bit c of its five bytes for cause c.
using TypeCausesReparation = TEnsemble<TypeCauseReparation>;
// 37 causes need 37 bits: four bytes hold 32, five hold 40. Three more causes therefore fit; a
// 41st would need a sixth byte and stop the build here, a warning that the size of the records
// holding the set changes.
static_assert(sizeof(TypeCausesReparation) == 5);

}  // namespace orv
