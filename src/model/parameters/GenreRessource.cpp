/*
 * Packs sets of resource genres into an integer and unpacks them, one bit per genre, and names
 * genres and activation modes through their enumerations.
 */
#include "model/parameters/GenreRessource.h"

namespace orv {

uint32_t TMethodesListeGenreRessource::ListeGenreRessourceEnCardinal(TypeListeGenreRessource AValeur) {
    return AValeur.Octets()[0];
}

TypeListeGenreRessource TMethodesListeGenreRessource::CardinalEnListeGenreRessource(uint32_t AValeur) {
    TypeListeGenreRessource liste;
    // Bit g adds genre g: 5 gives Professeur (bit 0) and Classe (bit 2).
    for (int g = 0; g < InfoEnumeration<TypeGenreRessource>.Nombre; ++g)
        if (AValeur & (1u << g)) liste.Inclure(TypeGenreRessource(g));
    return liste;
}

QString GenreRessourceEnTexte(TypeGenreRessource AGenre) {
    return NomValeurEnumeration(AGenre);
}

QString GenreActivationEnTexte(TypeGenreActivation AGenre) {
    return NomValeurEnumeration(AGenre);
}

}  // namespace orv
