/*
 * Pins the names written for resource genres and activation modes, and the bits that stand for
 * genres in a list. Values are cast from integers, so reordering an enumeration fails here, and a
 * value past the last one must give an empty text.
 */
#include <gtest/gtest.h>

#include "model/parameters/GenreRessource.h"

using namespace orv;

TEST(GenreRessource, GenresAndSiteModesWriteTheirNames) {
    const char* genres[] = {"Professeur", "Groupe", "Classe", "TD", "Option", "Salle"};
    for (int g = 0; g < 6; ++g)
        EXPECT_EQ(GenreRessourceEnTexte(TypeGenreRessource(g)), QString::fromLatin1(genres[g]));
    EXPECT_EQ(GenreRessourceEnTexte(TypeGenreRessource(6)), QString());
    EXPECT_EQ(GenreActivationEnTexte(TypeGenreActivation::Aucune), QStringLiteral("Aucune"));
    EXPECT_EQ(GenreActivationEnTexte(TypeGenreActivation::ToutMoment), QStringLiteral("ToutMoment"));
    EXPECT_EQ(GenreActivationEnTexte(TypeGenreActivation::SurPauses), QStringLiteral("SurPauses"));
    EXPECT_EQ(GenreActivationEnTexte(TypeGenreActivation(3)), QString());
}

TEST(GenreRessource, AListOfGenresIsOneByteWithBitGForGenreG) {
    using M = TMethodesListeGenreRessource;
    const TypeListeGenreRessource liste{TypeGenreRessource::Professeur, TypeGenreRessource::Classe,
                                        TypeGenreRessource::Salle};
    // Genres 0, 2 and 5 set bits worth 1, 4 and 32.
    EXPECT_EQ(M::ListeGenreRessourceEnCardinal(liste), 0b100101u);
    EXPECT_EQ(M::CardinalEnListeGenreRessource(0b100101u), liste);
    // Only the genres of the low byte come back.
    const TypeListeGenreRessource lu = M::CardinalEnListeGenreRessource(0x1C2u);
    // 0x1C2 has bits 1, 6, 7 and 8 set; only bit 1 matches one of the six genres.
    EXPECT_EQ(M::ListeGenreRessourceEnCardinal(lu), 0x02u);
    EXPECT_TRUE(lu.Contient(TypeGenreRessource::Groupe));
}
