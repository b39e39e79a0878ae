// The rights every resource method asks for, by the resource's kind, and the one refusal
// that a caller of the consultation profile meets in the services that ask no finer
// right. Both raise "Droits insuffisants".
#pragma once

#include <cstdint>

#include "model/interfaces/ContexteAppel.h"
#include "model/planning/Ressource.h"

namespace orv {

enum class TypeActionRessource : uint8_t { Creation, Modification, Suppression };

// Whether AAppelant holds the right of AAction on the resources of kind AGenre; always
// for the user-defined groups, which ask for none.
bool DroitRessource(const TypeAppelant& AAppelant, TypeGenreRessource AGenre, TypeActionRessource AAction);
// TResultatBaseDroitsInsuffisants raised unless DroitRessource.
void ExigerDroitRessource(const TypeAppelant& AAppelant, TypeGenreRessource AGenre,
                          TypeActionRessource AAction);
// TResultatBaseDroitsInsuffisants raised unless ADroit.
void ExigerDroit(bool ADroit);
// TResultatBaseDroitsInsuffisants raised for a caller whose profile only consults.
void ExigerAppelantNonConsultant(const TypeAppelant& AAppelant);

}  // namespace orv
