#include "model/parameters/GenreRessource.h"

namespace orv {

namespace genre_ressource {

template <class E>
QString NomValeur(E AValeur) {
    constexpr auto info = InfoEnumeration<E>;
    const auto rang = int64_t(AValeur);
    return rang >= 0 && rang < info.Nombre ? QString::fromLatin1(info.Noms[size_t(rang)]) : QString();
}

}  // namespace genre_ressource

uint32_t TMethodesListeGenreRessource::ListeGenreRessourceEnCardinal(TypeListeGenreRessource AValeur) {
    return AValeur.Octets()[0];
}

TypeListeGenreRessource TMethodesListeGenreRessource::CardinalEnListeGenreRessource(uint32_t AValeur) {
    TypeListeGenreRessource liste;
    for (int g = 0; g < InfoEnumeration<TypeGenreRessource>.Nombre; ++g)
        if (AValeur & (1u << g)) liste.Inclure(TypeGenreRessource(g));
    return liste;
}

QString GenreRessourceEnTexte(TypeGenreRessource AGenre) {
    return genre_ressource::NomValeur(AGenre);
}

QString GenreActivationEnTexte(TypeGenreActivation AGenre) {
    return genre_ressource::NomValeur(AGenre);
}

}  // namespace orv
