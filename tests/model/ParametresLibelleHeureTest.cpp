/*
 * Checks the hour labels in two layers: the functions that turn hours and minutes into a label and
 * back, then the block that keeps a label and four visibility flags for the start and the end of
 * each place. DefinirHoraires either generates the whole day from one time or moves one label,
 * with or without the later ones, and it records no command. SetHoraire and the flag setters do
 * record, and their commands are replayed on a copy. The grid of places and hours belongs to a
 * separate object, so a test sets the grid first and then generates labels or counts rows from it.
 */
#include <gtest/gtest.h>

#include "model/parameters/Horaire.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "support/BlocParametresBranche.h"

using namespace orv;
using namespace orv::test;

namespace {

// The labels of places 0 to ADerniere at one end, in order.
QStringList LibellesJusqua(const TParametresLibelleHeure& ALibelles, TypePositionPlage APosition,
                           int32_t ADerniere) {
    // The last place is included: a bound of 4 gives five labels.
    QStringList r;
    for (int32_t p = 0; p <= ADerniere; ++p) r << ALibelles.GetHoraire(APosition, p);
    return r;
}

// A day of 20 places over 10 hours, labelled from 8 o'clock.
struct LibelleHeureTest : ::testing::Test {
    // Built before the block, which receives its address. Tests change the grid through this
    // object while the block is in use.
    TParametresTemps temps;  // 20 places, 10 hours when new
    BlocBranche<TParametresLibelleHeure> b{&temps};
    TParametresLibelleHeure& libelles = b.bloc;
};

}  // namespace

// --- Label texts

TEST(Horaire, HoursAndMinutesBecomeALabelNormalisedOnce) {
    // Excess minutes carry into the hours: 23 h 75 is 24 h 15, which the modulo turns into 00h15.
    // Negative values go back a day, so 0 h -10 is 23h50 and -30 h becomes -6, then 18. Without
    // the modulo, 25 h stays 25h00, but -1 h still becomes 23h00. A space as filler leaves no
    // leading character, while the minutes keep two digits.
    const struct {
        int32_t heures, minutes;
        QChar remplissage;
        bool modulo;
        const char* attendu;
    } cas[] = {
        {23, 75, u'0', true, "00h15"},  {0, -10, u'0', true, "23h50"}, {8, 5, u'0', true, "08h05"},
        {8, 5, u' ', true, "8h05"},     {25, 0, u'0', false, "25h00"}, {25, 0, u'0', true, "01h00"},
        {12, 30, u'0', false, "12h30"}, {-1, 0, u'0', false, "23h00"}, {-30, 0, u'0', true, "18h00"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(HeuresMinutesEnHoraireRempli(c.heures, c.minutes, c.remplissage, c.modulo),
                  QString::fromLatin1(c.attendu))
            << c.heures << ", " << c.minutes;
    // The shorter function fills with zeros.
    EXPECT_EQ(HeuresMinutesEnHoraire(23, 75, true), QStringLiteral("00h15"));
}

TEST(Horaire, ALabelSplitsAtItsFirstHourLetterAndUnreadablePartsCountZero) {
    // Everything after the first "h" is read as the minutes, so "7h3h" leaves "3h", which is no
    // number and counts 0. Without an "h" the whole text is the hours. Spaces around the numbers
    // do not matter.
    const struct {
        const char* texte;
        int32_t heures, minutes;
    } cas[] = {
        {"08h30", 8, 30}, {" 9 h 5 ", 9, 5}, {"9", 9, 0},    {"12h", 12, 0},
        {"xxhyy", 0, 0},  {"", 0, 0},        {"7h3h", 7, 0}, {"h45", 0, 45},
    };
    for (const auto& c : cas) {
        // Both start at -1, so a part that the function failed to write would not pass for the
        // expected 0.
        int32_t heures = -1, minutes = -1;
        HoraireEnHeuresMinutes(QString::fromLatin1(c.texte), heures, minutes);
        EXPECT_EQ(heures, c.heures) << c.texte;
        EXPECT_EQ(minutes, c.minutes) << c.texte;
    }
}

TEST(Horaire, AValidLabelHasFiveCharactersAroundTheHourLetter) {
    // The first character may be a space in place of a digit, but the minutes need two digits:
    // "08h5 " and " 8h-5" fail despite having five characters. The hour letter has to be lower
    // case.
    const struct {
        const char* texte;
        bool valide;
    } cas[] = {
        {" 8h05", true},  {"08h05", true},  {"8h05", false},   {"08:05", false}, {"08h5 ", false},
        {"a8h05", false}, {"08H05", false}, {"08h055", false}, {"", false},      {" 8h-5", false},
    };
    for (const auto& c : cas) EXPECT_EQ(EstHoraireValide(QString::fromLatin1(c.texte)), c.valide) << c.texte;
}

// --- The block

TEST_F(LibelleHeureTest, ResetLabelsTheDayFromEightInHalfHoursWithFlagsOnTheHour) {
    EXPECT_EQ(LibellesJusqua(libelles, H_Debut, 4),
              (QStringList{"08h00", "08h30", "09h00", "09h30", "10h00"}));
    // Place p starts at 8h00 plus p times 30 minutes, as 20 places over 10 hours make 2 places an
    // hour: 19 x 30 minutes is 9 h 30, hence 17h30.
    EXPECT_EQ(libelles.GetHoraire(H_Debut, 19), QStringLiteral("17h30"));
    EXPECT_EQ(libelles.GetHoraire(H_Fin, 19), QStringLiteral("18h00"));
    // The entry after the last place is generated too.
    EXPECT_EQ(libelles.GetHoraire(H_Debut, 20), QStringLiteral("18h00"));
    EXPECT_EQ(libelles.GetHoraire(H_Debut, 21), QString());
    for (int32_t p = 0; p < 20; ++p) {
        // Even places start on the hour. Odd ones end on it, as place 1 does at 09h00, so the
        // start and end flags alternate.
        const bool pair = p % 2 == 0;
        EXPECT_EQ(libelles.GetVisibleEcranTarquo(H_Debut, p), pair) << p;
        EXPECT_EQ(libelles.GetVisibleImpressionPlanning(H_Debut, p), pair) << p;
        EXPECT_EQ(libelles.GetVisibleImpressionTarquo(H_Fin, p), !pair) << p;
        EXPECT_EQ(libelles.GetVisibleEcranPlanning(H_Fin, p), !pair) << p;
    }
    EXPECT_TRUE(b.persistance.Commandes.empty());
}

TEST_F(LibelleHeureTest, GenerationFollowsThePlacesOfAnHour) {
    // The step is 60 minutes divided by the places in an hour: 6 places over 2 hours make 3 an
    // hour, so 20 minutes, and the labels run past midnight to 00h00. With 3 places over 5 hours
    // the integer division gives 0, and one place an hour is used instead.
    const struct {
        int32_t places, heures;
        const char* depart;
        QStringList debuts;
        const char* dernierFin;
    } cas[] = {
        {4, 4, "7h45", {"07h45", "08h45", "09h45", "10h45"}, "11h45"},
        {6, 2, "23h00", {"23h00", "23h20", "23h40", "00h00", "00h20", "00h40"}, "01h00"},
        {3, 5, "8h00", {"08h00", "09h00", "10h00"}, "11h00"},  // fewer places than hours
    };
    for (const auto& c : cas) {
        temps.SetPlacesParJour(c.places);
        temps.SetHeuresParJour(c.heures);
        // With both flags off, the labels are generated again from this time on the grid just set,
        // in place of those left by the previous case.
        libelles.DefinirHoraires(0, H_Debut, QString::fromLatin1(c.depart), false, false);
        EXPECT_EQ(LibellesJusqua(libelles, H_Debut, c.places - 1), c.debuts) << c.depart;
        EXPECT_EQ(libelles.GetHoraire(H_Fin, c.places - 1), QString::fromLatin1(c.dernierFin)) << c.depart;
    }
}

TEST_F(LibelleHeureTest, ShiftingALabelMovesItAndEveryLaterLabelOnly) {
    // The start of place 3 moves from 09h30 to 09h45, and the same 15 minutes are added to each
    // later label of the day.
    libelles.DefinirHoraires(3, H_Debut, QStringLiteral("09h45"), true, true);
    EXPECT_EQ(LibellesJusqua(libelles, H_Debut, 5),
              (QStringList{"08h00", "08h30", "09h00", "09h45", "10h15", "10h45"}));
    // The end of place 2 comes before the start of place 3, so it stays at 09h30 and no longer
    // meets that start. The end of place 3 follows it and moves to 10h15.
    EXPECT_EQ(LibellesJusqua(libelles, H_Fin, 3), (QStringList{"08h30", "09h00", "09h30", "10h15"}));
    EXPECT_EQ(libelles.GetHoraire(H_Fin, 19), QStringLiteral("18h15"));

    // From an end, the start of that place stays; moving back goes across midnight.
    libelles.DefinirHoraires(0, H_Fin, QStringLiteral("00h00"), true, true);
    EXPECT_EQ(libelles.GetHoraire(H_Debut, 0), QStringLiteral("08h00"));
    EXPECT_EQ(libelles.GetHoraire(H_Fin, 0), QStringLiteral("00h00"));
    EXPECT_EQ(libelles.GetHoraire(H_Debut, 1), QStringLiteral("00h00"));
    EXPECT_EQ(libelles.GetHoraire(H_Debut, 2), QStringLiteral("00h30"));
    // Neither generating nor shifting records a command, unlike the single setters tested below.
    EXPECT_TRUE(b.persistance.Commandes.empty());
}

TEST_F(LibelleHeureTest, AShiftEmptiesLabelsThatAreNotTimesAndOtherwiseSetsOneLabel) {
    // SetHoraire takes any text, so a label need not be a time.
    libelles.SetHoraire(H_Debut, 5, QStringLiteral("midi"));
    // The shift is 10 minutes. "midi" has no time to add them to and becomes empty, while the end
    // of the same place moves from 11h00 to 11h10.
    libelles.DefinirHoraires(4, H_Debut, QStringLiteral("10h10"), true, true);
    EXPECT_EQ(libelles.GetHoraire(H_Debut, 4), QStringLiteral("10h10"));
    EXPECT_EQ(libelles.GetHoraire(H_Debut, 5), QString());
    EXPECT_EQ(libelles.GetHoraire(H_Fin, 5), QStringLiteral("11h10"));

    // Without the with-shift flag, or from an empty label, only that label changes.
    libelles.DefinirHoraires(6, H_Debut, QStringLiteral("07h00"), true, false);
    // Place 5 was emptied above, so there is no old time to measure a shift from, and the later
    // labels stay even though both flags are on. Place 7 keeps the 11h40 of the first shift.
    libelles.DefinirHoraires(5, H_Debut, QStringLiteral("06h00"), true, true);
    EXPECT_EQ(LibellesJusqua(libelles, H_Debut, 7).mid(4), (QStringList{"10h10", "06h00", "07h00", "11h40"}));

    // A time that is no time of day is refused before anything moves.
    const QStringList avant = LibellesJusqua(libelles, H_Fin, 19);
    EXPECT_THROW(libelles.DefinirHoraires(4, H_Debut, QStringLiteral("10h75"), true, true), EConvertError);
    EXPECT_EQ(LibellesJusqua(libelles, H_Fin, 19), avant);
}

TEST_F(LibelleHeureTest, SettersRecordOnlyChangesAndTheirCommandsReplay) {
    libelles.SetHoraire(H_Debut, 2, QStringLiteral("09h00"));  // unchanged
    // The label keeps six characters, "12h05 ", but the comparison uses the full text. The second
    // identical call therefore still counts as a change and records another command.
    libelles.SetHoraire(H_Fin, 7, QStringLiteral("12h05 et plus"));
    libelles.SetHoraire(H_Fin, 7, QStringLiteral("12h05 et plus"));  // still longer than the label
    libelles.SetVisibleEcranTarquo(H_Debut, 1, true);
    libelles.SetVisibleImpressionTarquo(H_Debut, 1, true);
    // Place 1 ends on the hour, so the reset has already made its end visible.
    libelles.SetVisibleEcranPlanning(H_Fin, 1, true);  // unchanged
    libelles.SetVisibleImpressionPlanning(H_Fin, 1, false);
    EXPECT_EQ(libelles.GetHoraire(H_Fin, 7), QStringLiteral("12h05 "));

    using P = TPersistanceParametresFactice;
    const auto& cmd = b.persistance.Commandes;
    // Two label commands followed by three flag commands; the two unchanged calls left none.
    ASSERT_EQ(cmd.size(), 5u);
    EXPECT_EQ(b.persistance.Preparations, 5);
    EXPECT_EQ(cmd[0].Numero, 0);
    EXPECT_EQ(P::Valeur<TParametreCardinal>(cmd[0], "POS"), 1u);
    EXPECT_EQ(P::Valeur<TParametreCardinal>(cmd[0], "PLA"), 7u);
    // The command holds the text as it was given, before it is cut. Replay passes it through the
    // setter, which cuts it the same way.
    EXPECT_EQ(P::Valeur<TParametreString>(cmd[0], "H"), QStringLiteral("12h05 et plus"));
    const struct {
        int numero;
        const char* nom;
        bool valeur;
    } drapeaux[] = {{1, "VE", true}, {2, "VI", true}, {4, "VIP", false}};
    for (size_t i = 0; i < std::size(drapeaux); ++i) {
        // The offset of 2 skips the two label commands.
        EXPECT_EQ(cmd[i + 2].Numero, drapeaux[i].numero);
        EXPECT_EQ(P::Valeur<TParametreBooleen>(cmd[i + 2], drapeaux[i].nom), drapeaux[i].valeur);
    }

    // The copy uses the same grid, so its labels start out equal and the differences come from
    // replay alone.
    TParametresLibelleHeure copie(&temps);
    copie.Initialiser();
    b.RejouerSur(copie);
    for (TypePositionPlage fin : {H_Debut, H_Fin})
        for (int32_t p = 0; p < 20; ++p) {
            EXPECT_EQ(copie.GetHoraire(fin, p), libelles.GetHoraire(fin, p));
            EXPECT_EQ(copie.GetVisibleEcranTarquo(fin, p), libelles.GetVisibleEcranTarquo(fin, p));
            EXPECT_EQ(copie.GetVisibleImpressionTarquo(fin, p), libelles.GetVisibleImpressionTarquo(fin, p));
            EXPECT_EQ(copie.GetVisibleImpressionPlanning(fin, p),
                      libelles.GetVisibleImpressionPlanning(fin, p));
        }
}

TEST_F(LibelleHeureTest, APlaceOrEndOutsideTheTableIsRefusedWhateverTheWay) {
    // Index 144 is the last entry, one past the longest day of 144 places, and it can hold the
    // label that closes such a day.
    EXPECT_NO_THROW(libelles.GetHoraire(H_Fin, 144));
    for (int32_t place : {-1, 145, 1000}) {
        EXPECT_THROW(libelles.GetHoraire(H_Debut, place), ERangeError) << place;
        EXPECT_THROW(libelles.SetHoraire(H_Debut, place, QStringLiteral("08h00")), ERangeError) << place;
        EXPECT_THROW(libelles.GetVisibleEcranPlanning(H_Fin, place), ERangeError) << place;
        EXPECT_THROW(libelles.DefinirHoraires(place, H_Debut, QStringLiteral("08h00"), true, false),
                     ERangeError)
            << place;
    }
    try {
        libelles.GetHoraire(H_Debut, 145);
        ADD_FAILURE() << "no error";
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Libellés horaires : la place 145 n'existe pas (places 0 à 144)"));
    }
    // A replayed command names its place and end as Cardinals: none wraps into the table.
    const struct {
        uint32_t position, place;
    } commandes[] = {{0, 145}, {0, 0x80000000u}, {0xFFFFFFFFu, 3}, {256, 3}, {2, 3}};
    // Read as signed, 0x80000000 is a negative place and 0xFFFFFFFF is the end -1. Cut to 8 bits,
    // 256 would become 0, a valid end. Each has to be checked at full width, before any narrowing;
    // 145 and 2 are the first values past the two ranges.
    for (const auto& c : commandes) {
        TDictionnaireParametres d;
        d.Add(QStringLiteral("POS"), TParametresBase::CreerParametreCardinal(c.position, {}));
        d.Add(QStringLiteral("PLA"), TParametresBase::CreerParametreCardinal(c.place, {}));
        d.Add(QStringLiteral("H"), TParametresBase::CreerParametreString(QStringLiteral("07h00"), {}));
        EXPECT_THROW(libelles.ExecuterCommande(TParametresLibelleHeure::cCmdHoraire, d), ERangeError)
            << c.position << " " << c.place;
    }
    EXPECT_TRUE(b.persistance.Commandes.empty());
    // The commands carried 07h00, so the first label shows that none of them wrapped round to
    // place 0.
    EXPECT_EQ(libelles.GetHoraire(H_Debut, 0), QStringLiteral("08h00"));
}

TEST_F(LibelleHeureTest, AligningCopiesEachNextStartIntoTheEndAndOpensTheDayEnds) {
    // Shortens the day without generating it again: places 0 to 3 keep the flags of the reset,
    // apart from those set below.
    temps.SetPlacesParJour(4);
    libelles.SetVisibleEcranTarquo(H_Debut, 0, false);
    libelles.SetVisibleEcranTarquo(H_Debut, 2, false);
    libelles.SetVisibleEcranTarquo(H_Debut, 3, true);
    libelles.SetVisibleEcranPlanning(H_Debut, 1, true);
    libelles.SetVisibleImpressionTarquo(H_Fin, 3, false);
    // The end of place p takes the flags of the start of p + 1. The first start and the last end
    // have no neighbour to copy from and are made visible, which undoes the two calls that hid
    // them.
    libelles.AlignerVisibilitesFin();
    EXPECT_TRUE(libelles.GetVisibleEcranTarquo(H_Debut, 0));
    EXPECT_TRUE(libelles.GetVisibleImpressionTarquo(H_Fin, 3));
    const struct {
        int32_t place;
        bool ecranTarquo, ecranPlanning;
    } fins[] = {{0, false, true}, {1, false, true}, {2, true, false}};
    for (const auto& f : fins) {
        EXPECT_EQ(libelles.GetVisibleEcranTarquo(H_Fin, f.place), f.ecranTarquo) << f.place;
        EXPECT_EQ(libelles.GetVisibleEcranPlanning(H_Fin, f.place), f.ecranPlanning) << f.place;
    }
    // Places from 4 on may still carry visible flags from the reset, but the sets stop at the last
    // place of the day.
    EXPECT_EQ(libelles.PlacesVisiblesEcranTarquo(), (TypeEnsembleInteger{0, 3}));
    EXPECT_EQ(libelles.PlacesVisiblesEcranPlanning(), (TypeEnsembleInteger{0, 1, 2}));
}

TEST_F(LibelleHeureTest, TheSqlTableHasOneRowPerPlaceOfTheDay) {
    TStructureTable table(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(libelles.DeclarerStructureSQL({}, table));
    EXPECT_EQ(table.NomTable(), QStringLiteral("ORV_PARAM_BASES_LIBELHEURE"));
    EXPECT_EQ(NomsColonnesBloc(table),
              (QStringList{"H_PLACE", "H_DEBUT", "H_DEBUT_VISIBLEECRAN", "H_DEBUT_VISIBLEIMPRESSION",
                           "H_DEBUT_VISIBLEECRANPLAN", "H_DEBUT_VISIBLEIMPRESSIONPLAN", "H_FIN",
                           "H_FIN_VISIBLEECRAN", "H_FIN_VISIBLEIMPRESSION", "H_FIN_VISIBLEECRANPLAN",
                           "H_FIN_VISIBLEIMPRESSIONPLAN"}));
    // Changes one flag in one row, seen below as the 'oui' in the fourth column of row 1. This
    // ties the column order to the right flag.
    libelles.SetVisibleImpressionTarquo(H_Debut, 1, true);
    const QStringList lignes = LignesSQLBloc(libelles, table);
    ASSERT_EQ(lignes.size(), 20);
    EXPECT_EQ(lignes[0], QStringLiteral("0|'08h00'|'oui'|'oui'|'oui'|'oui'|'08h30'|'non'|'non'|'non'|'non'"));
    EXPECT_EQ(lignes[1], QStringLiteral("1|'08h30'|'non'|'oui'|'non'|'non'|'09h00'|'oui'|'oui'|'oui'|'oui'"));
    EXPECT_EQ(lignes[19],
              QStringLiteral("19|'17h30'|'non'|'non'|'non'|'non'|'18h00'|'oui'|'oui'|'oui'|'oui'"));

    temps.SetPlacesParJour(300);  // beyond what the table holds
    // The count stops at 144 although the table has 145 entries, since the last one closes the day
    // and is not a place of its own.
    EXPECT_EQ(libelles.NombreLignesSQL(), 144);
}
