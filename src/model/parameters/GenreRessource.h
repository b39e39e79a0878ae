// The genres of resources (teachers, groups, classes, their tutorial and option parts,
// rooms), the sets of genres, and the site-management modes, with the texts SQL rows and
// exchange files write for them.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

enum class TypeGenreRessource : uint8_t {
    Professeur = 0,
    Groupe = 1,
    Classe = 2,
    TD = 3,
    Option = 4,
    Salle = 5
};
ORV_ENUMERATION(TypeGenreRessource, "Professeur", "Groupe", "Classe", "TD", "Option", "Salle");

// Bit g of its one byte for genre g.
using TypeListeGenreRessource = TEnsemble<TypeGenreRessource>;
static_assert(sizeof(TypeListeGenreRessource) == 1);

class TMethodesListeGenreRessource : public TClasseNonInstanciable {
public:
    static uint32_t ListeGenreRessourceEnCardinal(TypeListeGenreRessource AValeur);
    // The genres of the low byte; bits past the last genre are dropped.
    static TypeListeGenreRessource CardinalEnListeGenreRessource(uint32_t AValeur);
};

// The value's name ("Professeur" ... "Salle"); empty for a value that is no genre.
QString GenreRessourceEnTexte(TypeGenreRessource AGenre);

// How sites are managed: not at all, changes at any time, or changes only during breaks.
enum class TypeGenreActivation : uint8_t { Aucune = 0, ToutMoment = 1, SurPauses = 2 };
ORV_ENUMERATION(TypeGenreActivation, "Aucune", "ToutMoment", "SurPauses");

// "Aucune", "ToutMoment" or "SurPauses"; empty for any other value.
QString GenreActivationEnTexte(TypeGenreActivation AGenre);

}  // namespace orv
