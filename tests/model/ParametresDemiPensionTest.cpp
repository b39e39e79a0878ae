/*
 * Checks the lunch break block, whose values are places in the day's grid and so depend on the
 * number of places and hours. Changing the grid does not move them: AjusterValeurs resets or
 * corrects them, and ConvertirPlaces rescales them. Noon is found from the hour labels instead.
 * The remaining tests follow the setters through recorded commands and replay, the refusal of
 * breaks outside 1 to 4, and the SQL row.
 */
#include <gtest/gtest.h>

#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "support/BlocParametresBranche.h"

using namespace orv;
using namespace orv::test;

namespace {

using GenreEx = TypeGenreRessourceEx;

struct DemiPensionTest : ::testing::Test {
    // Changes the grid alone; a test then calls AjusterValeurs to bring the lunch values into
    // line.
    void Grille(int32_t places, int32_t heures) {
        temps.SetPlacesParJour(places);
        temps.SetHeuresParJour(heures);
    }
    void LibellesDepuis(const char* debut) {
        // Starting at place 0 with both flags off relabels the whole day from the given time.
        libelles.DefinirHoraires(0, H_Debut, QString::fromLatin1(debut), false, false);
    }

    // The order of these members matters: the labels take the address of the grid, and the block
    // takes both, so each has to be built before the next.
    TParametresTemps temps;  // 20 places over 10 hours when new
    TParametresLibelleHeure libelles{&temps};
    BlocBranche<TParametresDemiPension> b{&libelles, &temps};
    TParametresDemiPension& dp = b.bloc;
};

}  // namespace

TEST_F(DemiPensionTest, AResetFitsLunchToTheGrid) {
    EXPECT_EQ(dp.Debut(), 8);
    EXPECT_EQ(dp.Fin(), 12);
    EXPECT_EQ(dp.Duree(), 2);
    EXPECT_FALSE(dp.Activation());
    EXPECT_TRUE(dp.RegroupementAutourDP());
    // One bit for each kind of resource: 47 = 32 + 8 + 4 + 2 + 1, the five kinds that the SQL row
    // below spells out.
    EXPECT_EQ(TMethodesGenresRessources::GenresRessourcesExEnCardinal(dp.GenresRessources()), 47u);
    for (TypePause p = 1; p <= 4; ++p) {
        EXPECT_FALSE(dp.GetPauseActive(p));
        EXPECT_EQ(dp.GetPausePlace(p), 0);
    }
    EXPECT_TRUE(b.persistance.Commandes.empty());

    // With 20 places over 10 hours, an hour is 2 places and the middle of the day is 10, so lunch
    // runs from 10 - 2 = 8 to 10 + 2 = 12 and lasts 2. With 6 places in 1 hour, 3 - 6 falls before
    // the day, so lunch starts at the middle, 3, and ends one place later.
    const struct {
        int32_t places, heures, debut, fin, duree;
    } cas[] = {
        {20, 10, 8, 12, 2}, {10, 5, 3, 7, 2},   {4, 4, 1, 3, 1},
        {3, 3, 1, 2, 1},    {6, 1, 3, 4, 1},  // an hour longer than the day: the end and length shrink to fit
        {1, 1, 0, 1, 1},    {20, 0, 10, 10, 1},  // no hours set: no division, a length of 1
    };
    for (const auto& c : cas) {
        Grille(c.places, c.heures);
        // Turned on first, so that the reset can be seen to turn it off.
        dp.SetActivation(true);
        dp.AjusterValeurs(false);
        EXPECT_FALSE(dp.Activation());
        EXPECT_EQ(dp.Debut(), c.debut) << c.places << "/" << c.heures;
        EXPECT_EQ(dp.Fin(), c.fin) << c.places << "/" << c.heures;
        EXPECT_EQ(dp.Duree(), c.duree) << c.places << "/" << c.heures;
    }
}

TEST_F(DemiPensionTest, KeepingValuesCorrectsOnlyThoseThatNoLongerFit) {
    dp.SetActivation(true);
    dp.SetGenresRessources({GenreEx::SalleEx});
    // Place 15 exists in the day of 20 places but not in the day of 10 set next, where it is
    // replaced by the middle, 5.
    dp.SetPlaceDemiJournee(15);
    Grille(10, 5);
    dp.AjusterValeurs(true);
    EXPECT_EQ(dp.Debut(), 8);  // still inside the day
    EXPECT_EQ(dp.Fin(), 9);    // was 12, past the day
    EXPECT_EQ(dp.Duree(), 1);  // no longer fits between them
    EXPECT_EQ(dp.PlaceDemiJournee(), 5);
    EXPECT_TRUE(dp.Activation());
    EXPECT_EQ(dp.GenresRessources(), TypeGenresRessourcesEx{GenreEx::SalleEx});

    // The start is computed afresh for 10 places over 5 hours: 5 - 2 = 3. The end, 9, and the
    // length, 1, still fit and stay.
    dp.SetDebut(0);  // no lunch at the first place of the day
    dp.AjusterValeurs(true);
    EXPECT_EQ(dp.Debut(), 3);
    EXPECT_EQ(dp.Fin(), 9);
    EXPECT_EQ(dp.Duree(), 1);  // still fits
}

TEST_F(DemiPensionTest, ConvertingPlacesRescalesTheLunchAndHalfDayPlaces) {
    dp.SetPlaceDemiJournee(9);
    // The new number of places comes first, the old one second. Each value is multiplied by 40 /
    // 20: 8 becomes 16, 12 becomes 24, 2 becomes 4 and 9 becomes 18.
    dp.ConvertirPlaces(40, 20);
    EXPECT_EQ(dp.Debut(), 16);
    EXPECT_EQ(dp.Fin(), 24);
    EXPECT_EQ(dp.Duree(), 4);
    EXPECT_EQ(dp.PlaceDemiJournee(), 18);
    // 16 x 6 / 40 = 2.4 gives 2, 24 gives 3.6 and so 3, 18 gives 2.7 and so 2, and a length of 4
    // gives 0.6 and so 0. In integers the product has to come before the division, as 6 / 40 alone
    // is 0.
    dp.ConvertirPlaces(6, 40);  // truncated
    EXPECT_EQ(dp.Debut(), 2);
    EXPECT_EQ(dp.Fin(), 3);
    EXPECT_EQ(dp.Duree(), 0);
    EXPECT_EQ(dp.PlaceDemiJournee(), 2);
    dp.ConvertirPlaces(20, 0);  // nothing to scale from
    EXPECT_EQ(dp.Debut(), 2);
    EXPECT_EQ(b.persistance.Commandes.size(), 1u);  // only the setter's
}

TEST_F(DemiPensionTest, NoonIsTheFirstPlaceStartingAtTwelveWithinTheDay) {
    // Places last half an hour here: from 8h00, noon is 8 places on. From 13h00 the day stops
    // before the next noon, and from 2h00 noon falls on entry 20, after the last place, 19. Both
    // fall back to 20 / 2 = 10.
    const struct {
        const char* debut;
        int32_t midi;
    } cas[] = {
        {"8h00", 8},  {"11h30", 1}, {"12h00", 0}, {"13h00", 10},  // no place starts at 12: half the day
        {"2h00", 10},                                             // only the entry after the last place does
    };
    for (const auto& c : cas) {
        LibellesDepuis(c.debut);
        EXPECT_EQ(dp.PlaceDeMidi(), c.midi) << c.debut;
    }
}

TEST_F(DemiPensionTest, SettersRecordTheirCommandOnAChangeAndReplay) {
    dp.SetActivation(true);
    dp.SetDebut(8);  // unchanged
    dp.SetFin(13);
    dp.SetDuree(3);
    dp.SetGenresRessources({GenreEx::ProfesseurEx, GenreEx::PersonnelEx});
    dp.SetRegroupementAutourDP(false);
    dp.SetEspacementMinimumClasse(2);
    dp.SetEspacementMinimumProfesseur(-1);
    dp.SetPlaceDemiJournee(9);
    dp.SetPauseActive(3, true);
    dp.SetPauseActive(3, true);  // unchanged
    // 300 - 256 = 44 is what is stored, so the next call, with 44, finds no change and records
    // nothing.
    dp.SetPausePlace(4, 300);    // kept in 8 bits
    dp.SetPausePlace(4, 44);     // the same place

    using P = TPersistanceParametresFactice;
    const auto& cmd = b.persistance.Commandes;
    std::vector<int32_t> numeros;
    for (const auto& c : cmd) numeros.push_back(c.Numero);
    // Number 1 is missing because SetDebut was given the value already held. Positions in the list
    // therefore differ from command numbers: cmd[3] is command 4.
    EXPECT_EQ(numeros, (std::vector<int32_t>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // 129 = 128 + 1, one bit for each of the two kinds chosen.
    EXPECT_EQ(P::Valeur<TParametreCardinal>(cmd[3]), 129u);
    // A spacing of -1 is recorded as a Cardinal with its 32 bits unchanged, and the replay below
    // must read it back as -1.
    EXPECT_EQ(P::Valeur<TParametreCardinal>(cmd[6]), 0xFFFFFFFFu);
    EXPECT_EQ(P::Valeur<TParametreCardinal>(cmd[8], "APause"), 3u);
    EXPECT_TRUE(P::Valeur<TParametreBooleen>(cmd[8], "AActive"));
    EXPECT_EQ(P::Valeur<TParametreCardinal>(cmd[9], "APause"), 4u);
    // The command holds the 8-bit value, not the 300 that was passed.
    EXPECT_EQ(P::Valeur<TParametreCardinal>(cmd[9], "APlace"), 44u);
    EXPECT_EQ(dp.GetPausePlace(4), 44);

    TParametresDemiPension copie(&libelles, &temps);
    copie.Initialiser();
    b.RejouerSur(copie);
    EXPECT_TRUE(copie.Activation());
    EXPECT_EQ(copie.Fin(), 13);
    EXPECT_EQ(copie.Duree(), 3);
    EXPECT_EQ(copie.GenresRessources(),
              (TypeGenresRessourcesEx{GenreEx::ProfesseurEx, GenreEx::PersonnelEx}));
    EXPECT_FALSE(copie.RegroupementAutourDP());
    EXPECT_EQ(copie.EspacementMinimumClasse(), 2);
    EXPECT_EQ(copie.EspacementMinimumProfesseur(), -1);
    EXPECT_EQ(copie.PlaceDemiJournee(), 9);
    EXPECT_TRUE(copie.GetPauseActive(3));
    EXPECT_EQ(copie.GetPausePlace(4), 44);
}

TEST_F(DemiPensionTest, ABreakOutsideOneToFourIsRefused) {
    // Both bounds are tried from outside, and the reading and writing methods refuse alike.
    for (TypePause p : {0, 5, -1}) {
        EXPECT_THROW(dp.GetPauseActive(p), ERangeError) << p;
        EXPECT_THROW(dp.SetPausePlace(p, 3), ERangeError) << p;
    }
    try {
        dp.SetPauseActive(5, true);
        ADD_FAILURE() << "no error";
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Demi-pension : la pause 5 n'existe pas (pauses 1 à 4)"));
    }
    TDictionnaireParametres d;
    // A command gives the break as an unsigned number. This one is -1 when read as signed, and it
    // must be refused like the direct calls rather than reach a break.
    d.Add(QStringLiteral("APause"), TParametresBase::CreerParametreCardinal(0xFFFFFFFFu, {}));
    d.Add(QStringLiteral("APlace"), TParametresBase::CreerParametreCardinal(2, {}));
    EXPECT_THROW(dp.ExecuterCommande(TParametresDemiPension::cCmdPausePlace, d), ERangeError);
    EXPECT_TRUE(b.persistance.Commandes.empty());
}

TEST_F(DemiPensionTest, TheSqlRowNamesTheKindsOfResources) {
    TStructureTable table(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(dp.DeclarerStructureSQL({}, table));
    EXPECT_EQ(table.NomTable(), QStringLiteral("ORV_PARAM_BASES_DEMIPENS"));
    EXPECT_EQ(NomsColonnesBloc(table),
              (QStringList{"ACTIVATION", "DEBUT", "FIN", "DUREE", "GENRESRESSOURCES", "REGROUPEMENTAUTOURDP",
                           "ESPACEMENTMINIMUMCLASSE", "ESPACEMENTMINIMUMPROFESSEUR", "PLACEDEMIJOURNEE",
                           "PAUSEACTIVE1", "PAUSEPLACE1", "PAUSEACTIVE2", "PAUSEPLACE2", "PAUSEACTIVE3",
                           "PAUSEPLACE3", "PAUSEACTIVE4", "PAUSEPLACE4"}));
    dp.SetPauseActive(2, true);
    dp.SetPausePlace(2, 11);
    // The resource kinds share one column as a list of names. Break 2 fills the twelfth and
    // thirteenth columns, 'oui' and 11, while the other breaks keep 'non' and 0.
    EXPECT_EQ(LignesSQLBloc(dp, table),
              QStringList{"'non'|8|12|2|'ProfesseurEx, GroupeEx, ClasseEx, PartieEx, EleveEx'|'oui'|0|0|0|"
                          "'non'|0|'oui'|11|'non'|0|'non'|0"});
}
