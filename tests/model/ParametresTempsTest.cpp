/*
 * Checks the block of time settings: first date, locked weeks, working days and the size of the
 * week grid. The fixture fixes the clock, initialises the block, then attaches a fake persistence
 * and a fake publisher, so a test sees the commands and notices that its own calls cause. A
 * changed value is recorded as a command, the first date is also announced, and replaying the
 * commands must rebuild the values in another block. The rest covers the arithmetic of places and
 * dates, and the SQL row.
 */
#include <gtest/gtest.h>

#include "model/parameters/HorlogeParametres.h"
#include "model/parameters/ParametresTemps.h"
#include "support/ParametresBaseFactices.h"

using namespace orv;
using namespace orv::test;

namespace {

// Puts a fixed moment in the place of the clock for the life of the object.
class THorlogeFixeTemps {
public:
    explicit THorlogeFixeTemps(TDateTime moment)
        : FAncienne(DefinirHorlogeParametres([moment] { return moment; })) {}
    ~THorlogeFixeTemps() {
        DefinirHorlogeParametres(std::move(FAncienne));
        // The week cache belongs to TJourOV, not to this object. It is emptied once the old clock
        // is back, so that a week worked out under the fixed moment does not leak into the next
        // test.
        TJourOV::ViderCacheSemaine();
    }

private:
    TypeHorlogeParametres FAncienne;
};

// Bit j stands for day j, Monday being 1 and Sunday 7, and bit 0 stays clear: {1, 3} gives 2 + 8 =
// 10.
TypeEnsembleJoursOV JoursTemps(std::initializer_list<int> jours) {
    TypeEnsembleJoursOV e = 0;
    for (int j : jours) e |= TypeEnsembleJoursOV(1u << j);
    return e;
}

struct ParametresTempsTest : ::testing::Test {
    ParametresTempsTest() {
        // Members are built before this body runs, so the clock is already fixed. Defaults are set
        // before the persistence and the publisher are attached, which leaves both empty when a
        // test begins.
        temps.Initialiser();
        temps.SetPersistance(&persistance);
        temps.SetPublisher(&publisher);
    }
    ~ParametresTempsTest() override { temps.SetPersistance(nullptr); }

    THorlogeFixeTemps horloge{EncodeDate(2026, 12, 9) + 0.4};  // a Wednesday
    TPersistanceParametresFactice persistance;
    TPublisherParametresFactice publisher;
    TParametresTemps temps;
};

}  // namespace

TEST(ParametresTemps, TheFirstDateDefaultsToTheMondayOfTheCurrentWeek) {
    struct Cas {
        TDateTime maintenant, lundi;
    };
    const Cas cas[] = {
        {EncodeDate(2026, 12, 9) + 0.4, EncodeDate(2026, 12, 7)},   // Wednesday
        {EncodeDate(2026, 12, 13) + 0.9, EncodeDate(2026, 12, 7)},  // Sunday: six days back
        {EncodeDate(2026, 12, 14), EncodeDate(2026, 12, 14)},       // Monday itself
        {EncodeDate(2027, 1, 2) + 0.5, EncodeDate(2026, 12, 28)},   // Saturday, across the year
    };
    for (const Cas& c : cas) {
        THorlogeFixeTemps horloge(c.maintenant);
        TParametresTemps temps;
        temps.Initialiser();
        // The first date is a whole day while DateMajSMS keeps the time: 9 December + 0.4, that is
        // 09:36, gives 7 December at midnight here and the full moment below.
        EXPECT_EQ(temps.PremiereDate(), c.lundi) << DateToStr(c.maintenant).toStdString();
        EXPECT_EQ(temps.DateMajSMS(), c.maintenant);
        EXPECT_TRUE(temps.DomaineVerrouillage().EstVide());
        EXPECT_FALSE(temps.ClotureAutomatique());
        EXPECT_EQ(temps.PlacesParJour(), 20);
        EXPECT_EQ(temps.HeuresParJour(), 10);
    }
}

TEST_F(ParametresTempsTest, InitialisingRecordsNothingAndKeepsTheWorkingDays) {
    temps.JoursOuvres()->SetValeur(JoursTemps({1, 2, 3, 4, 5}));
    temps.SetPlacesParJour(12);
    persistance.Commandes.clear();
    persistance.Preparations = 0;
    temps.Initialiser();
    EXPECT_EQ(temps.PlacesParJour(), 20);
    // The working days live in an object of their own that Initialiser leaves alone, while the
    // places per day return to 20.
    EXPECT_EQ(temps.JoursOuvres()->Valeur(), JoursTemps({1, 2, 3, 4, 5}));
    EXPECT_EQ(persistance.Preparations, 0);
    EXPECT_TRUE(persistance.Commandes.empty());
    EXPECT_TRUE(publisher.Notices.isEmpty());
}

// Places run from 0 to the count minus 1, and the count itself means not placed. That extra number
// needs a bit too, so the last 32-bit word has index count / 32: for 120 places 120 / 32 = 3,
// hence 4 words; for 160 places bit 160 falls in word 5, hence 6.
TEST_F(ParametresTempsTest, PlacesOfTheWeekGrid) {
    struct Cas {
        TypeEnsembleJoursOV jours;
        int32_t placesParJour, heuresParJour;
        int32_t nombre, derniere, dernierePlaceJour, dernierMot, mots, parHeure;
    };
    const Cas cas[] = {
        {cLundiASamedi, 20, 10, 120, 119, 19, 3, 4, 2},
        {JoursTemps({1, 2, 3, 4, 5}), 32, 8, 160, 159, 31, 5, 6, 4},  // the unplaced bit opens a word
        {JoursTemps({1, 2, 3, 4, 5, 6, 7}), 144, 24, 1008, 1007, 143, 31, 32, 6},
        {JoursTemps({3}), 7, 2, 7, 6, 6, 0, 1, 3},  // truncated division
    };
    for (const Cas& c : cas) {
        temps.JoursOuvres()->SetValeur(c.jours);
        temps.SetPlacesParJour(c.placesParJour);
        temps.SetHeuresParJour(c.heuresParJour);
        EXPECT_EQ(temps.NombrePlacesSemaine(), c.nombre);
        EXPECT_EQ(temps.PlaceIndefinie(), c.nombre);
        EXPECT_EQ(temps.DernierePlaceSemaine(), c.derniere);
        EXPECT_EQ(temps.DernierePlaceJour(), c.dernierePlaceJour);
        EXPECT_EQ(temps.IndiceDernierMotPlaces(), c.dernierMot);
        EXPECT_EQ(temps.NombreMotsPlaces(), c.mots);
        EXPECT_EQ(temps.PlacesParHeure(), c.parHeure);
    }
    // Zero hours must give 0 places per hour instead of a division by zero.
    temps.SetHeuresParJour(0);
    EXPECT_EQ(temps.PlacesParHeure(), 0);
}

// place / 20 is the rank among the working days: place 20 has rank 1, the second working day,
// Wednesday (3). Place 100 is the unplaced number and gives 1, although Monday is not worked here.
TEST_F(ParametresTempsTest, PlacesFallOnWorkingDays) {
    temps.JoursOuvres()->SetValeur(JoursTemps({2, 3, 4, 5, 6}));  // Tuesday to Saturday
    TRequetesParametresTemps requetes(&temps);
    ASSERT_EQ(temps.PlaceIndefinie(), 100);
    EXPECT_EQ(requetes.PlaceDansLaGrilleEnJourOV(0), 2);
    EXPECT_EQ(requetes.PlaceDansLaGrilleEnJourOV(19), 2);
    EXPECT_EQ(requetes.PlaceDansLaGrilleEnJourOV(20), 3);
    EXPECT_EQ(requetes.PlaceDansLaGrilleEnJourOV(99), 6);
    EXPECT_EQ(requetes.PlaceDansLaGrilleEnJourOV(100), 1);  // not placed
}

// Week 52 starts 51 * 7 = 357 days after the first Monday, and the last working day adds its
// distance from Monday: 5 for Saturday, so 28 August 2027, or 4 for Friday.
TEST_F(ParametresTempsTest, TheLastDateIsTheLastWorkingDayOfWeek52) {
    const TDateTime lundi = EncodeDate(2026, 8, 31);
    temps.SetPremiereDate(lundi);
    EXPECT_EQ(temps.DerniereDate(), lundi + 51 * 7 + 5);  // a Saturday
    temps.JoursOuvres()->SetValeur(JoursTemps({1, 2, 3, 4, 5}));
    EXPECT_EQ(temps.DerniereDate(), lundi + 51 * 7 + 4);
    // A first date in mid-week: the days of its Monday-to-Sunday week.
    temps.SetPremiereDate(lundi + 2);
    EXPECT_EQ(temps.DerniereDate(), lundi + 51 * 7 + 4);
}

TEST_F(ParametresTempsTest, OnlyTheFirstDateIsAnnounced) {
    temps.SetDomaineVerrouillage(TypeDomaine::DepuisImage(0b110));
    temps.SetClotureAutomatique(true);
    temps.SetDateMajSMS(EncodeDate(2027, 3, 1));
    temps.SetPlacesParJour(24);
    temps.SetHeuresParJour(12);
    EXPECT_TRUE(publisher.Notices.isEmpty());
    EXPECT_EQ(persistance.Commandes.size(), 5u);

    const TDateTime date = EncodeDate(2027, 8, 30);
    temps.SetPremiereDate(date);
    temps.SetPremiereDate(date);
    EXPECT_EQ(publisher.Notices, QStringList{"TParametresTemps/ApresModification/PREMDATE"});
    // The fake publisher keeps untyped pointers, so this cast has to name the very type the block
    // passes for PREMDATE.
    EXPECT_EQ(*static_cast<TDateTime*>(publisher.Valeurs[0]), date);
}

// Each value equals the one already held. Preparations staying at 0 shows that the setters compare
// before they open a transaction.
TEST_F(ParametresTempsTest, AnUnchangedValueRecordsNothing) {
    temps.SetPlacesParJour(20);
    temps.SetHeuresParJour(10);
    temps.SetClotureAutomatique(false);
    temps.SetDomaineVerrouillage(TypeDomaine());
    temps.SetPremiereDate(temps.PremiereDate());
    EXPECT_EQ(persistance.Preparations, 0);
    EXPECT_TRUE(persistance.Commandes.empty());
    EXPECT_TRUE(publisher.Notices.isEmpty());
}

// The setters run in the order of the command numbers, so the loop can expect command i at
// position i; moving one of them breaks it.
TEST_F(ParametresTempsTest, EveryCommandReplaysToTheSameValue) {
    TypeDomaine verrou;
    verrou.AjouterSemaine(3);
    verrou.AjouterSemaine(52);
    const TDateTime premiere = EncodeDate(2027, 8, 30);
    const TDateTime sms = EncodeDate(2027, 2, 1) + 0.625;
    temps.SetPremiereDate(premiere);
    temps.SetDomaineVerrouillage(verrou);
    temps.SetClotureAutomatique(true);
    temps.SetDateMajSMS(sms);
    temps.SetPlacesParJour(24);
    temps.SetHeuresParJour(12);

    ASSERT_EQ(persistance.Commandes.size(), 6u);
    EXPECT_EQ(persistance.Preparations, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(persistance.Commandes[size_t(i)].Numero, i);
        EXPECT_EQ(persistance.Commandes[size_t(i)].Option, 0);
    }
    // The values travel with the types the replay reads.
    EXPECT_EQ(TPersistanceParametresFactice::Valeur<TParametreDateTime>(persistance.Commandes[0]), premiere);
    EXPECT_EQ(TPersistanceParametresFactice::Valeur<TParametreDomaine>(persistance.Commandes[1]), verrou);
    EXPECT_TRUE(TPersistanceParametresFactice::Valeur<TParametreBooleen>(persistance.Commandes[2]));
    EXPECT_EQ(TPersistanceParametresFactice::Valeur<TParametreDateTime>(persistance.Commandes[3]), sms);
    EXPECT_EQ(TPersistanceParametresFactice::Valeur<TParametreCardinal>(persistance.Commandes[4]), 24u);
    EXPECT_EQ(TPersistanceParametresFactice::Valeur<TParametreCardinal>(persistance.Commandes[5]), 12u);

    // The copy has no persistence, so the replay cannot add to the list of commands it is reading.
    TParametresTemps copie;
    copie.Initialiser();
    TPublisherParametresFactice publisherCopie;
    copie.SetPublisher(&publisherCopie);
    persistance.RejouerSur(copie);
    EXPECT_EQ(copie.PremiereDate(), premiere);
    EXPECT_EQ(copie.DomaineVerrouillage(), verrou);
    EXPECT_TRUE(copie.ClotureAutomatique());
    EXPECT_EQ(copie.DateMajSMS(), sms);
    EXPECT_EQ(copie.PlacesParJour(), 24);
    EXPECT_EQ(copie.HeuresParJour(), 12);
    EXPECT_EQ(publisherCopie.Notices.size(), 1);  // the replayed first date
}

// The parameter is looked up and its type checked before a value is stored. An integer 30 is
// refused where a cardinal is expected, and since 30 differs from the default 20, a stray write
// would show.
TEST_F(ParametresTempsTest, ABadCommandLeavesTheBlockAsItWas) {
    TDictionnaireParametres vide;
    EXPECT_THROW(temps.ExecuterCommande(TParametresTemps::cCmdPlacesParJour, vide), EExceptionLectureFichier);
    TDictionnaireParametres autreType;
    autreType.Add(QString(), TParametresBase::CreerParametreInteger(30, QString()));
    EXPECT_THROW(temps.ExecuterCommande(TParametresTemps::cCmdPlacesParJour, autreType), EInvalidCast);
    EXPECT_THROW(temps.ExecuterCommande(TParametresTemps::cCmdPremiereDate, autreType), EInvalidCast);
    EXPECT_EQ(temps.PlacesParJour(), 20);
    EXPECT_TRUE(persistance.Commandes.empty());
    EXPECT_TRUE(publisher.Notices.isEmpty());
    temps.ExecuterCommande(6, autreType);  // no such command: nothing
    EXPECT_TRUE(persistance.Commandes.empty());
}

TEST_F(ParametresTempsTest, TheSqlTableHoldsOneRowOfSevenColumns) {
    // The export reaches the block through its interface.
    Ref<IGestionStructureParam> gestion = Supports<IGestionStructureParam>(static_cast<IInterface*>(&temps));
    ASSERT_TRUE(gestion);
    TStructureTable table(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(gestion->DeclarerStructureSQL(TypeStructuresTables(), table));
    EXPECT_EQ(table.NomTable(), "ORV_PARAM_BASES_TEMPS");
    EXPECT_EQ(gestion->NombreLignesSQL(), 1);

    temps.SetPremiereDate(EncodeDate(2026, 8, 31));
    TypeDomaine verrou;
    verrou.AjouterSemaine(1);
    verrou.AjouterSemaine(12);
    temps.SetDomaineVerrouillage(verrou);
    temps.SetDateMajSMS(EncodeDate(2026, 12, 1) + 0.5);
    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(table);
    // The dictionary reaches the columns of the table itself, so a row filled through it can be
    // read back from the table below.
    gestion->RemplirLigneSQL(champs, 1);

    struct Colonne {
        QString nom, declaration, valeur;
    };
    // The loop compares by position, so these rows follow the order of declaration. Weeks are
    // written with two digits and a comma: 1 and 12 give 01,12.
    const Colonne attendues[] = {
        {"PREMIEREDATE", "DATETIME", "'2026-08-31 00:00:00'"},
        {"DOMAINEVERROUILLAGE", "VARCHAR (160)", "'01,12'"},
        {"CLOTUREAUTOMATIQUE", "VARCHAR (3)", "'non'"},
        {"JOURSOUVRES", "VARCHAR (84)", "'lundi, mardi, mercredi, jeudi, vendredi, samedi'"},
        {"DATEMAJSMS", "DATETIME", "'2026-12-01 12:00:00'"},
        {"PLACESPARJOUR", "INTEGER", "20"},
        {"HEURESPARJOUR", "INTEGER", "10"},
    };
    ASSERT_EQ(table.NombreChamps(), 7);
    for (int i = 0; i < 7; ++i) {
        const TStructureChamp* champ = table.GetChampDepuisIndex(i);
        EXPECT_EQ(champ->Nom(), attendues[i].nom);
        EXPECT_EQ(champ->GetDeclaration(), attendues[i].declaration) << attendues[i].nom.toStdString();
        EXPECT_EQ(champ->GetValeur(), attendues[i].valeur) << attendues[i].nom.toStdString();
    }

    // A second fill replaces the values in the same columns, so nothing remains of the earlier
    // list of six days.
    temps.JoursOuvres()->SetValeur(JoursTemps({1, 3, 5}));
    gestion->RemplirLigneSQL(champs, 1);
    EXPECT_EQ(table.GetChampDepuisNom(u"JOURSOUVRES")->GetValeur(), "'lundi, mercredi, vendredi'");
}
