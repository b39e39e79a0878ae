// The relations between teachers and the degree groups they hold (a class, a TD group or
// an option): the lookups the student and teacher services and the import call, and the
// resource service's deletions of them, for the caller of the running call.
#pragma once

#include <cstdint>
#include <vector>

#include "model/interfaces/ContexteAppel.h"

namespace orv {

class TBaseXiOV;

class TRelationProfesseurDiplome {
public:
    // The degrees of the teacher, ascending, without repeats; empty when the base keeps
    // no such relations.
    static std::vector<uint32_t> ListeDiplome(TBaseXiOV& ABase, uint32_t AProfesseur);
    // The teachers of the degree, ascending.
    static std::vector<uint32_t> ListeProfesseur(TBaseXiOV& ABase, uint32_t ADiplome);
    // The relation between them; 0 when none.
    static uint32_t GetNumeroRelationProfesseurDiplome(TBaseXiOV& ABase, uint32_t AProfesseur,
                                                       uint32_t ADiplome);
};

// Deletes the relation of the teacher and the degree when there is one. Refusals: "Droits
// insuffisants" when the caller may not modify teachers; a missing or protected article;
// "Contexte d'appel incorrect" when AProfesseur is no teacher or ADiplome no class, TD
// group or option.
void SupprimerRelationProfesseurDiplome(TBaseXiOV& ABase, const TypeAppelant& AAppelant, uint32_t AProfesseur,
                                        uint32_t ADiplome);
// Every relation of a teacher, or of a class, TD group or option, one by one as above;
// "Contexte d'appel incorrect" for a group or a room.
void SupprimerRelationsProfesseurDiplome(TBaseXiOV& ABase, const TypeAppelant& AAppelant,
                                         uint32_t ARessource);

}  // namespace orv
