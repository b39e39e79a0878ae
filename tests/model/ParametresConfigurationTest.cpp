/*
 * Follows the configuration block from its defaults through its setters to replay and to its SQL
 * row. The defaults depend on the day and on the path of the base, so the fixture fixes the clock
 * and sets the path before it initialises the block. Setters differ in when they record a command
 * and when they publish a notice, and the tests pin down those differences. Recorded commands are
 * then run on a second block, whose getters must give the same values.
 */
#include <gtest/gtest.h>

#include "foundation/types/Resultat.h"
#include "model/parameters/HorlogeParametres.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/sql/StructureTable.h"
#include "support/ParametresBaseFactices.h"

using namespace orv;
using namespace orv::test;

namespace {

using PersistanceConfiguration = TPersistanceParametresFactice;

struct ParametresConfigurationTest : ::testing::Test {
    ParametresConfigurationTest() {
        // Fixes the time at 18:00 on 7 February 2013, as 0.75 is three quarters of a day. The
        // clock is shared by the whole program, so the previous one is kept and put back by the
        // destructor; otherwise later tests would run on this date.
        ancienneHorloge = DefinirHorlogeParametres([] { return EncodeDate(2013, 2, 7) + 0.75; });
        persistance.Chemin = QStringLiteral("/bases/Lycee 2013 .orv");
        bloc.SetPersistance(&persistance);
        bloc.SetPublisher(&publisher);
        // Comes after SetPersistance because the default HTML file name is built from the path the
        // persistence gives. Initialised earlier, the block would get the name without a base
        // folder.
        bloc.Initialiser();
    }
    ~ParametresConfigurationTest() override {
        bloc.SetPersistance(nullptr);
        DefinirHorlogeParametres(ancienneHorloge);
    }
    // Every recorded command replayed on a fresh block.
    void Rejouer(TParametresConfiguration& ACopie) { persistance.RejouerSur(ACopie); }
    TypeHorlogeParametres ancienneHorloge;
    PersistanceConfiguration persistance;
    TPublisherParametresFactice publisher;
    TParametresConfiguration bloc;
};

}  // namespace

TEST_F(ParametresConfigurationTest, InitialiserGivesTheDefaults) {
    // The default keeps its plus sign, although the setter removes one. A block that was never
    // changed therefore holds "+33", while one set to "+41" holds "41".
    EXPECT_EQ(bloc.IndicatifSMSDefaut(), QStringLiteral("+33"));
    EXPECT_EQ(bloc.JoursConservationJournaux(), 5u);
    EXPECT_TRUE(bloc.GestionParEleves());
    EXPECT_TRUE(bloc.GestionDesStages());
    EXPECT_TRUE(bloc.OldEffectifDesCoursCalcule());
    EXPECT_FALSE(bloc.ActivationCFA());
    EXPECT_EQ(bloc.DeviseCoutHoraire(), 0);
    // The day number drops the time of day, so the clock's 0.75 does not show in either date.
    const auto aujourdhui = uint32_t(JourEntier(EncodeDate(2013, 2, 7)));
    EXPECT_EQ(bloc.DatesFormateursDebut(), aujourdhui);
    EXPECT_EQ(bloc.DatesFormateursDernierEnr(), aujourdhui);
    EXPECT_EQ(bloc.NomFichierCompletHTML(),
              TNomFichierCompletHTML::FichierCompletParDefaut(QStringLiteral("/bases/Lycee 2013 .orv")));
    EXPECT_TRUE(bloc.NomFichierCompletHTML().endsWith(QStringLiteral("Dossier_HTML/Lycee 2013/index.htm")));
    // Defaults are written directly.
    EXPECT_TRUE(persistance.Commandes.empty());
    EXPECT_TRUE(publisher.Notices.isEmpty());
}

TEST(ParametresConfiguration, InitialiserWithoutPersistenceNamesNoBase) {
    TParametresConfiguration bloc;
    bloc.Initialiser();
    // With no persistence there is no path to read, and the name is the one built for an empty
    // base name.
    EXPECT_EQ(bloc.NomFichierCompletHTML(), TNomFichierCompletHTML::FichierCompletParDefaut(QString()));
}

TEST_F(ParametresConfigurationTest, TheSmsPrefixIsStoredWithoutItsPlusSign) {
    bloc.SetIndicatifSMSDefaut(QStringLiteral("+41"));
    EXPECT_EQ(bloc.IndicatifSMSDefaut(), QStringLiteral("41"));
    ASSERT_EQ(persistance.Commandes.size(), 1u);
    // The command carries the text after the plus sign is removed, so a replay gives the stored
    // value again.
    EXPECT_EQ(persistance.Commandes[0].Numero, 10);
    EXPECT_EQ(PersistanceConfiguration::Valeur<TParametreString>(persistance.Commandes[0]),
              QStringLiteral("41"));
    // The comparison is made with the stored form: "41" equals what "+41" left behind, and no
    // second command appears.
    bloc.SetIndicatifSMSDefaut(QStringLiteral("41"));
    EXPECT_EQ(persistance.Commandes.size(), 1u);
    // One plus sign at the very start is removed and no more: "++1" keeps its second one, and the
    // one that ends "33+" stays.
    EXPECT_EQ(SupprimerPlusInitial(QStringLiteral("++1")), QStringLiteral("+1"));
    EXPECT_EQ(SupprimerPlusInitial(QStringLiteral("33+")), QStringLiteral("33+"));
}

TEST_F(ParametresConfigurationTest, SwitchesRecordAndPublishAsEachOneAnnounces) {
    // The same values as the defaults: only the head-count switch publishes.
    bloc.SetGestionEffectifSaisi(false);
    bloc.SetGestionParEleves(true);
    bloc.SetGestionDesStages(true);
    EXPECT_TRUE(persistance.Commandes.empty());
    EXPECT_EQ(publisher.Notices, QStringList{"TParametresConfiguration/ApresModification/GESTEFFECTIF"});

    publisher.Notices.clear();
    // This switch does not compare with its present value: two identical calls give two notices
    // and, below, two commands numbered 3.
    bloc.SetActivationCFA(true);
    bloc.SetActivationCFA(true);
    bloc.SetGestionParEleves(false);
    bloc.SetGestionDesStages(false);
    bloc.SetGestionEffectifSaisi(true);
    EXPECT_EQ(publisher.Notices, (QStringList{"TParametresConfiguration/ApresModification/ACTCFA",
                                              "TParametresConfiguration/ApresModification/ACTCFA",
                                              "TParametresConfiguration/ApresModification/GESTELEVES",
                                              "TParametresConfiguration/ApresModification/GESTSTAGES",
                                              "TParametresConfiguration/ApresModification/GESTEFFECTIF"}));
    std::vector<int32_t> numeros;
    for (const auto& c : persistance.Commandes) numeros.push_back(c.Numero);
    // Five setter calls give five commands, in the order of the calls. The head-count switch is
    // number 7 and is recorded here because its value changes, whereas its earlier call with the
    // default published a notice and recorded nothing.
    EXPECT_EQ(numeros, (std::vector<int32_t>{3, 3, 6, 11, 7}));
    // The count covers the whole test, since clearing the notices does not reset it. The first
    // three calls, which changed nothing, prepared nothing.
    EXPECT_EQ(persistance.Preparations, 5);
}

TEST_F(ParametresConfigurationTest, RecordedCommandsReplayToTheSameValues) {
    bloc.SetLienSelonAutresClasses(true);
    bloc.SetModulesEtCursusActives(true);
    bloc.SetSuiviModificationPageHTML(true);
    // This switch, like the pupil and internship ones below, is set against its default, so a
    // command lost in replay would show as the default value.
    bloc.SetActivationCFA(true);
    bloc.SetNomEtablissementSPR(QStringLiteral("Lycée d'Été"));
    bloc.SetNomFichierCompletHTML(QStringLiteral("/ailleurs/page.htm"));
    bloc.SetGestionParEleves(false);
    bloc.SetGestionEffectifSaisi(true);
    bloc.SetConserverTrace(true);
    bloc.SetJoursConservationJournaux(30);
    bloc.SetIndicatifSMSDefaut(QStringLiteral("+41"));
    bloc.SetGestionDesStages(false);
    bloc.SetDeviseCoutHoraire(4);
    bloc.SetDatesFormateurs(1, 2);  // no command
    // One command for each of the thirteen setters above SetDatesFormateurs, which stores its two
    // dates without recording them.
    EXPECT_EQ(persistance.Commandes.size(), 13u);

    TParametresConfiguration copie;
    copie.Initialiser();
    // The copy has no persistence of its own, so replaying on it adds nothing to the list of
    // commands being read.
    Rejouer(copie);
    EXPECT_TRUE(copie.LienSelonAutresClasses());
    EXPECT_TRUE(copie.ModulesEtCursusActives());
    EXPECT_TRUE(copie.SuiviModificationPageHTML());
    EXPECT_TRUE(copie.ActivationCFA());
    EXPECT_EQ(copie.NomEtablissementSPR(), QStringLiteral("Lycée d'Été"));
    // Stored as given, even outside the data folder; the check refuses it when written.
    EXPECT_EQ(copie.NomFichierCompletHTML(), QStringLiteral("/ailleurs/page.htm"));
    EXPECT_FALSE(copie.GestionParEleves());
    EXPECT_TRUE(copie.GestionEffectifSaisi());
    EXPECT_TRUE(copie.ConserverTrace());
    EXPECT_EQ(copie.JoursConservationJournaux(), 30u);
    EXPECT_EQ(copie.IndicatifSMSDefaut(), QStringLiteral("41"));
    EXPECT_FALSE(copie.GestionDesStages());
    EXPECT_EQ(copie.DeviseCoutHoraire(), 4);
    // The dates are not among the commands, so the copy keeps the day number it got from the fixed
    // clock instead of 1.
    EXPECT_NE(copie.DatesFormateursDebut(), 1u);
}

TEST_F(ParametresConfigurationTest, ACommandLackingItsValueRaisesAndChangesNothing) {
    TDictionnaireParametres d;
    // The dictionary is not empty, but its one name belongs to no command, so each lookup fails on
    // the name.
    d.Add(QStringLiteral("AUTRE"), TParametresBase::CreerParametreBooleen(true, QStringLiteral("AUTRE")));
    // Covers the thirteen command numbers, 0 to 12. A number that does not raise is reported
    // without stopping the loop.
    for (uint32_t numero = 0; numero <= 12; ++numero) {
        try {
            bloc.ExecuterCommande(numero, d);
            ADD_FAILURE() << "command " << numero << " did not raise";
        } catch (const EExceptionLectureFichier& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Nom de paramètres inconnu"));
        }
    }
    EXPECT_FALSE(bloc.ActivationCFA());
    // Zero shows that a command reads its value before the block prepares to change. With the
    // opposite order, a faulty command would leave a preparation with no change behind it.
    EXPECT_EQ(persistance.Preparations, 0);
    EXPECT_TRUE(persistance.Commandes.empty());
    EXPECT_TRUE(publisher.Notices.isEmpty());
}

TEST_F(ParametresConfigurationTest, TheSqlRowHoldsEveryParameterWithTheCurrencyText) {
    TStructureTable table(TypeFormatSpecifiqueSQL::FSSQL_MySQL);
    ASSERT_TRUE(bloc.DeclarerStructureSQL({}, table));
    EXPECT_EQ(table.NomTable(), QStringLiteral("ORV_PARAM_BASES_CONFIG"));
    QStringList noms;
    // The order of the columns is compared as well as their names.
    for (int32_t i = 0; i < table.NombreChamps(); ++i) noms << table.GetChampDepuisIndex(i)->Nom();
    EXPECT_EQ(noms, (QStringList{
                        "LIENSELONAUTRESCLASSES", "MODULESETCURSUSACTIVES", "SUIVIMODIFICATIONPAGEHTML",
                        "ACTIVATIONCFA", "NOMETABLISSEMENTSPR", "NOMFICHIERCOMPLETHTML", "CONSERVERTRACE",
                        "JOURSCONSERVATIONJOURNAUX", "OLDEFFECTIFDESCOURSCALCULE", "DATESFORMATEURSDEBUT",
                        "DATESFORMATEURSDERNIERENR", "GESTIONPARELEVES", "GESTIONEFFECTIFSAISI",
                        "INDICATIFSMSDEFAUT", "BASECONSULTABLE", "GESTIONDESSTAGES", "DEVISECOUTHORAIRE"}));
    // A name the user typed has no bound; the currency's text is one of five.
    EXPECT_EQ(table.GetChampDepuisNom(u"NOMETABLISSEMENTSPR")->GetDeclaration(), QStringLiteral("LONGTEXT"));
    EXPECT_EQ(table.GetChampDepuisNom(u"DEVISECOUTHORAIRE")->GetDeclaration(),
              QStringLiteral("VARCHAR (50)"));

    TDictionnaireStructureChamp champs;
    // The columns have to exist before the row is filled, because values are then found by column
    // name.
    champs.AjouterColonnes(table);
    EXPECT_EQ(bloc.NombreLignesSQL(), 1);
    bloc.RemplirLigneSQL(champs, 1);
    // Currency 0 is written as its text, not as its number. Text comes quoted, numbers such as 5
    // come bare, and booleans become 'oui' or 'non'.
    EXPECT_EQ(champs.GetItem("DEVISECOUTHORAIRE")->GetValeur(), QStringLiteral("'€'"));
    EXPECT_EQ(champs.GetItem("JOURSCONSERVATIONJOURNAUX")->GetValeur(), QStringLiteral("5"));
    EXPECT_EQ(champs.GetItem("INDICATIFSMSDEFAUT")->GetValeur(), QStringLiteral("'+33'"));
    EXPECT_EQ(champs.GetItem("GESTIONPARELEVES")->GetValeur(), QStringLiteral("'oui'"));
    EXPECT_EQ(champs.GetItem("ACTIVATIONCFA")->GetValeur(), QStringLiteral("'non'"));

    bloc.SetDeviseCoutHoraire(7);  // no text
    // The same columns are filled a second time, so a currency without text has to write an empty
    // string. If it wrote nothing, the euro sign of the previous row would remain.
    bloc.RemplirLigneSQL(champs, 1);
    EXPECT_EQ(champs.GetItem("DEVISECOUTHORAIRE")->GetValeur(), QStringLiteral("''"));
}
