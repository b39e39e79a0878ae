#include <gtest/gtest.h>

#include "foundation/types/Resultat.h"
#include "model/parameters/ParametresIndispoParDefaut.h"
#include "model/parameters/ParametresModificationTraduction.h"
#include "model/parameters/ParametresProprietes.h"
#include "model/parameters/ParametresSite.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/parameters/ParametresTemps.h"
#include "model/sql/StructureTable.h"
#include "support/BlocParametresBranche.h"

using namespace orv;
using namespace orv::test;

namespace {

using PersistanceBloc = TPersistanceParametresFactice;

// Builds the parameters of a command by hand, which allows incomplete or out-of-range commands.
TDictionnaireParametres DictionnaireCommande(
    std::initializer_list<std::pair<const char*, Ref<ICustomParametre>>> AValeurs) {
    TDictionnaireParametres d;
    for (const auto& [nom, p] : AValeurs) d.Add(QString::fromLatin1(nom), p);
    return d;
}

Ref<ICustomParametre> ParametreEntier(int32_t AValeur) {
    return TParametresBase::CreerParametreInteger(AValeur, {});
}

}  // namespace

// --- Default unavailabilities

TEST(ParametresIndispoParDefaut, EverySetRecordsItsPlacesByNumberEvenWhenUnchanged) {
    BlocBranche<TParametresIndispoParDefaut> b;
    b.bloc.SetEnseignantVoeu({7, 2});
    // The same set as the line before, since order does not count in a set. It is recorded all the
    // same: these setters do not compare with the current value.
    b.bloc.SetEnseignantVoeu({2, 7});
    ASSERT_EQ(b.persistance.Commandes.size(), 2u);
    EXPECT_EQ(b.persistance.Preparations, 2);
    for (const auto& c : b.persistance.Commandes) {
        EXPECT_EQ(c.Numero, 1);
        // A set is written as a count followed by numbered places in ascending order: {7, 2} gives
        // NombrePlaces 2, Place0 2 and Place1 7.
        EXPECT_EQ(PersistanceBloc::Valeur<TParametreInteger>(c, "NombrePlaces"), 2);
        EXPECT_EQ(PersistanceBloc::Valeur<TParametreInteger>(c, "Place0"), 2);
        EXPECT_EQ(PersistanceBloc::Valeur<TParametreInteger>(c, "Place1"), 7);
    }
    TParametresIndispoParDefaut copie;
    copie.Initialiser();
    b.RejouerSur(copie);
    EXPECT_EQ(copie.EnseignantVoeu(), (TypeEnsembleInteger{2, 7}));
    // The command number selects the set to fill, so replaying command 1 must leave this one
    // empty.
    EXPECT_EQ(copie.EnseignantIndispo(), TypeEnsembleInteger());
}

TEST(ParametresIndispoParDefaut, ReplayingPlacesGivesTheSortedSetAndAMissingPlaceChangesNothing) {
    TParametresIndispoParDefaut bloc;
    bloc.Initialiser();
    // The places are given in descending order on purpose: replay must not depend on the order in
    // which they were recorded.
    auto d = DictionnaireCommande({{"NombrePlaces", ParametreEntier(2)},
                                   {"Place0", ParametreEntier(5)},
                                   {"Place1", ParametreEntier(3)}});
    bloc.ExecuterCommande(0, d);
    EXPECT_EQ(bloc.EnseignantIndispo(), (TypeEnsembleInteger{3, 5}));

    // Announces three places but holds Place0 and Place1, so the read of Place2 fails after two
    // successes.
    auto incomplet = DictionnaireCommande({{"NombrePlaces", ParametreEntier(3)},
                                           {"Place0", ParametreEntier(1)},
                                           {"Place1", ParametreEntier(2)}});
    // Written as try and catch because the message is checked as well as the type.
    try {
        bloc.ExecuterCommande(0, incomplet);
        ADD_FAILURE() << "a missing place did not raise";
    } catch (const EExceptionLectureFichier& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nom de paramètres inconnu"));
    }
    // The old set survives whole, so it may be replaced only once all the announced places have
    // been read. Filling it on the way would leave {1, 2} or a mixture.
    EXPECT_EQ(bloc.EnseignantIndispo(), (TypeEnsembleInteger{3, 5}));
}

TEST(ParametresIndispoParDefaut, GenresGetTheirOwnSets) {
    TParametresIndispoParDefaut bloc;
    bloc.Initialiser();
    bloc.SetEnseignantIndispo({1});
    bloc.SetEnseignantVoeu({2});
    bloc.SetPromotionIndispo({3});
    bloc.SetPromotionVoeu({4});
    // The four sets hold different numbers, so a mix-up between teacher and class, or between the
    // two sorts of set, shows at once. Rooms and groups have no defaults and expect empty sets.
    const struct {
        TypeGenreRessource genre;
        TypeEnsembleInteger indispos, voeux;
    } cas[] = {
        {TypeGenreRessource::Professeur, {1}, {2}},
        {TypeGenreRessource::Classe, {3}, {4}},
        {TypeGenreRessource::Salle, {}, {}},
        {TypeGenreRessource::Groupe, {}, {}},
    };
    for (const auto& c : cas) {
        // Starting from 99 shows that the output is overwritten even for a genre that has no set.
        TypeEnsembleInteger indispos{99}, voeux{99};
        bloc.IndisposParDefautDuGenre(c.genre, indispos);
        bloc.VoeuxParDefautDuGenre(c.genre, voeux);
        EXPECT_EQ(indispos, c.indispos) << GenreRessourceEnTexte(c.genre).toStdString();
        EXPECT_EQ(voeux, c.voeux) << GenreRessourceEnTexte(c.genre).toStdString();
    }
}

TEST(ParametresIndispoParDefaut, TheSqlTableHasOneRowPerPlaceOfAnySetAscending) {
    TParametresIndispoParDefaut bloc;
    bloc.Initialiser();
    TStructureTable table(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(bloc.DeclarerStructureSQL({}, table));
    EXPECT_EQ(table.NomTable(), QStringLiteral("ORV_PARAM_BASES_INDISPODEFAUT"));
    EXPECT_EQ(NomsColonnesBloc(table), (QStringList{"PLACE", "ENSEIGNANT_INDISPO", "ENSEIGNANT_VOEU",
                                                    "PROMOTION_INDISPO", "PROMOTION_VOEU"}));
    EXPECT_EQ(bloc.NombreLignesSQL(), 0);

    // The rows are the union of the sets: {8, 2}, {2, 15} and {-1} give -1, 2, 8 and 15. Place 2
    // belongs to two sets and so has one row with two 'oui'. The negative place is kept like the
    // others and sorts first.
    bloc.SetEnseignantIndispo({8, 2});
    bloc.SetPromotionVoeu({2, 15});
    bloc.SetEnseignantVoeu({-1});
    EXPECT_EQ(LignesSQLBloc(bloc, table),
              (QStringList{"-1|'non'|'oui'|'non'|'non'", "2|'oui'|'non'|'non'|'oui'",
                           "8|'oui'|'non'|'non'|'non'", "15|'non'|'non'|'non'|'oui'"}));
}

// --- Label translations

TEST(ParametresModificationTraduction, ATranslationIsRecordedOnAChangeAndAlwaysPublished) {
    BlocBranche<TParametresModificationTraduction> b;
    EXPECT_TRUE(b.bloc.AvecRemplacement());
    // Removing an absent translation changes nothing, so no command is recorded, but a notice is
    // still published.
    b.bloc.SetTraductions("Cours", "");  // nothing to remove
    b.bloc.SetTraductions("Cours", "Séance");
    b.bloc.SetTraductions("Cours", "Séance");
    b.bloc.SetTraductions("Cours", "séance");  // case counts
    EXPECT_EQ(b.bloc.GetTraductions("Cours"), QStringLiteral("séance"));
    // Codes are case-sensitive, and an unknown code gives an empty string.
    EXPECT_EQ(b.bloc.GetTraductions("cours"), QString());
    b.bloc.SetTraductions("Cours", "");
    EXPECT_EQ(b.bloc.GetTraductions("Cours"), QString());
    // Five calls to SetTraductions give five notices but three commands: the first Séance, the
    // change to séance and the removal. The removal of nothing and the repeated Séance are not
    // recorded.
    EXPECT_EQ(b.publisher.Notices.size(), 5);
    EXPECT_EQ(b.publisher.Notices.back(),
              QStringLiteral("TParametresModificationTraduction/ApresModification/TRADUCTION"));
    ASSERT_EQ(b.persistance.Commandes.size(), 3u);
    EXPECT_EQ(b.persistance.Preparations, 3);
    EXPECT_EQ(PersistanceBloc::Valeur<TParametreString>(b.persistance.Commandes[2], "AClef"),
              QStringLiteral("Cours"));
    // A removal has no command of its own; it is recorded as a translation to the empty string.
    EXPECT_EQ(PersistanceBloc::Valeur<TParametreString>(b.persistance.Commandes[2], "ATraduction"),
              QString());

    b.publisher.Notices.clear();
    // The flag is already true, so this call publishes nothing. Unlike the translations, the flag
    // announces itself on a change alone, hence the single notice expected below.
    b.bloc.SetAvecRemplacement(true);
    b.bloc.SetAvecRemplacement(false);
    EXPECT_EQ(b.publisher.Notices,
              QStringList{"TParametresModificationTraduction/ApresModification/AVECREMPLA"});
}

TEST(ParametresModificationTraduction, TheMarkerStopsTheGroupedPairsYetAllSeventeenTextsAreRecorded) {
    BlocBranche<TParametresModificationTraduction> b;
    b.bloc.SetTraductions("Salle", "Local");
    // Taken in order: Cours is added, Salle with an empty text removes the earlier Local, and FIN
    // stops the reading because it matches the marker "fin" without regard to case. Groupe comes
    // after it and is not applied.
    TParametresModificationTraduction::TypePaires paires{{{"Cours", "Séance"},
                                                          {"Salle", ""},
                                                          {"FIN", "x"},
                                                          {"Groupe", "Équipe"},
                                                          {"", ""},
                                                          {"", ""},
                                                          {"", ""},
                                                          {"", ""}}};
    b.bloc.SetTraductionsGroupees("fin", paires);
    EXPECT_EQ(b.bloc.Traductions(), (TypeTraductions{{"Cours", "Séance"}}));
    // One command for the single translation and one for the whole group, whatever the number of
    // pairs applied.
    ASSERT_EQ(b.persistance.Commandes.size(), 2u);
    const auto& commande = b.persistance.Commandes[1];
    EXPECT_EQ(commande.Numero, 2);
    // 17 is the marker plus eight pairs of two texts: 1 + 8 × 2.
    EXPECT_EQ(commande.Parametres.size(), 17);
    EXPECT_EQ(PersistanceBloc::Valeur<TParametreString>(commande, "AChaineNonUtilisee"),
              QStringLiteral("fin"));
    // The pairs are numbered from 1, so Groupe, the fourth, is AClef4. It is recorded although the
    // marker kept it from being applied.
    EXPECT_EQ(PersistanceBloc::Valeur<TParametreString>(commande, "AClef4"), QStringLiteral("Groupe"));
    EXPECT_EQ(PersistanceBloc::Valeur<TParametreString>(commande, "ATraduction8"), QString());
    EXPECT_EQ(b.publisher.Notices.size(), 2);

    TParametresModificationTraduction copie;
    copie.Initialiser();
    // The command carries the pairs after the marker too, so replay has to stop at the same place
    // to end with Cours alone.
    b.RejouerSur(copie);
    EXPECT_EQ(copie.Traductions(), b.bloc.Traductions());
}

TEST(ParametresModificationTraduction, OnlyPlainLabelCodesBecomeSqlColumns) {
    TParametresModificationTraduction bloc;
    bloc.Initialiser();
    bloc.SetAvecRemplacement(false);
    bloc.SetTraductions("Cours", "Séance");
    bloc.SetTraductions("salle", "Local");
    bloc.SetTraductions("COURS", "Doublon");           // same column name as "Cours"
    bloc.SetTraductions("x; DROP TABLE y", "piège");   // not an identifier
    bloc.SetTraductions("Élève", "Apprenant");         // accented capital
    bloc.SetTraductions("avecremplacement", "Autre");  // the flag's own column
    TStructureTable table(TypeFormatSpecifiqueSQL::FSSQL_MySQL);
    ASSERT_TRUE(bloc.DeclarerStructureSQL({}, table));
    EXPECT_EQ(table.NomTable(), QStringLiteral("ORV_PARAM_BASES_MODIFTRADUC"));
    // Column names are the codes in capitals, after the column of the flag. A code gets none if it
    // is not a plain identifier or if its name is already taken.
    EXPECT_EQ(NomsColonnesBloc(table), (QStringList{"AVECREMPLACEMENT", "COURS", "SALLE"}));
    // A translation has no bound: its column holds any length.
    EXPECT_EQ(table.GetChampDepuisIndex(1)->GetDeclaration(), QStringLiteral("LONGTEXT"));
    // Listed in code-unit order: C, a, x, É. Cours is here because COURS, set later but sorting
    // before it, holds the shared column.
    EXPECT_EQ(bloc.CodesSansColonneSQL(),
              (QStringList{"Cours", "avecremplacement", "x; DROP TABLE y", "Élève"}));
    // Each column holds the translation of the code it was named after.
    EXPECT_EQ(LignesSQLBloc(bloc, table), QStringList{"'non'|'Doublon'|'Local'"});
    // Every code is still kept for replay.
    EXPECT_EQ(bloc.Traductions().size(), 6);
}

// --- Sites

TEST(ParametresSite, BreaksDefaultToTheMiddleAndTheEndOfTheDay) {
    // The expected positions fit these rules: break 2 is half the places but at least 3, and break
    // 3 is the places less one but at least 5. For 20 places that gives 10 and 19; for 4 places, 2
    // and 3 are raised to 3 and 5.
    const struct {
        int32_t places, pause2, pause3;
    } cas[] = {{20, 10, 19}, {4, 3, 5}, {1, 3, 5}, {144, 72, 143}};
    for (const auto& c : cas) {
        // Declared before the site that receives its address, so that it outlives it.
        TParametresTemps temps;
        temps.Initialiser();
        temps.SetPlacesParJour(c.places);
        TParametresSite site(&temps);
        site.Initialiser();
        EXPECT_EQ(site.PositionPause(1), 1) << c.places;
        EXPECT_EQ(site.PositionPause(2), c.pause2) << c.places;
        EXPECT_EQ(site.PositionPause(3), c.pause3) << c.places;
        // A number past the three breaks gives the last place of the day, with no minimum: 0 for a
        // day of one place.
        EXPECT_EQ(site.PositionPause(4), c.places - 1) << c.places;
        EXPECT_EQ(site.MaxChangements(TypeGenreRessource::Professeur), 3);
        // A genre without a limit of its own gets the number of places in the day.
        EXPECT_EQ(site.MaxChangements(TypeGenreRessource::Salle), c.places);
    }
}

TEST(ParametresSite, ChangesRecordTheBreakOrGenreBesideTheValueAndReplay) {
    TParametresTemps temps;
    temps.Initialiser();
    BlocBranche<TParametresSite> b(&temps);
    b.bloc.SetActivation(TypeGenreActivation::SurPauses);
    b.bloc.SetPause2Active(true);
    b.bloc.SetPause3Position(17);
    b.bloc.SetMaxChangementEleves(1);
    b.bloc.SetMaxChangementProf(3);  // unchanged
    // Five setters but four commands: the limit for teachers was already 3.
    ASSERT_EQ(b.persistance.Commandes.size(), 4u);
    const auto& pause = b.persistance.Commandes[1];
    EXPECT_EQ(pause.Numero, 1);
    // The three breaks share their commands, and PAU tells which one is meant. GRES plays the same
    // part for the limits below.
    EXPECT_EQ(PersistanceBloc::Valeur<TParametreInteger>(pause, "PAU"), 2);
    EXPECT_TRUE(PersistanceBloc::Valeur<TParametreBooleen>(pause, "ACT"));
    EXPECT_EQ(PersistanceBloc::Valeur<TParametreInteger>(b.persistance.Commandes[2], "POS"), 17);
    EXPECT_EQ(PersistanceBloc::Valeur<TParametreCardinal>(b.persistance.Commandes[3], "GRES"), 1u);
    EXPECT_EQ(PersistanceBloc::Valeur<TParametreInteger>(b.persistance.Commandes[3], "MAX"), 1);

    TParametresSite copie(&temps);
    copie.Initialiser();
    b.RejouerSur(copie);
    EXPECT_TRUE(copie.EstActive());
    EXPECT_TRUE(copie.EstSurPauses());
    EXPECT_FALSE(copie.PauseActive(1));
    EXPECT_TRUE(copie.PauseActive(2));
    // Breaks are numbered from 1; 0 reads as inactive and does not fail.
    EXPECT_FALSE(copie.PauseActive(0));
    EXPECT_EQ(copie.PositionPause(3), 17);
    // The one limit for pupils answers for these four genres.
    for (auto genre : {TypeGenreRessource::Groupe, TypeGenreRessource::Classe, TypeGenreRessource::TD,
                       TypeGenreRessource::Option})
        EXPECT_EQ(copie.MaxChangements(genre), 1);

    // A break or genre past the known ones is ignored.
    auto d = DictionnaireCommande({{"PAU", ParametreEntier(4)}, {"POS", ParametreEntier(2)}});
    copie.ExecuterCommande(2, d);
    auto g = DictionnaireCommande({{"GRES", TParametresBase::CreerParametreCardinal(2, {})}});
    copie.ExecuterCommande(3, g);
    EXPECT_EQ(copie.PositionPause(3), 17);
}

TEST(ParametresSite, TheSqlRowNamesTheModeAndListsTheBreaks) {
    TParametresTemps temps;
    temps.Initialiser();
    TParametresSite site(&temps);
    site.Initialiser();
    site.SetActivation(TypeGenreActivation::ToutMoment);
    site.SetPause1Active(true);
    TStructureTable table(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(site.DeclarerStructureSQL({}, table));
    EXPECT_EQ(table.NomTable(), QStringLiteral("ORV_PARAM_BASES_SITE"));
    EXPECT_EQ(
        NomsColonnesBloc(table),
        (QStringList{"ACTIVATION", "PAUSE1ACTIVATION", "PAUSE1POSITION", "PAUSE2ACTIVATION", "PAUSE2POSITION",
                     "PAUSE3ACTIVATION", "PAUSE3POSITION", "MAXCHANGEMENTPROF", "MAXCHANGEMENTELEVES"}));
    // The mode is written by name and the flags as 'oui' or 'non'. Positions 10 and 19 are those
    // of a day of 20 places in the table of cases above, and both limits are at their initial 3.
    EXPECT_EQ(LignesSQLBloc(site, table), QStringList{"'ToutMoment'|'oui'|1|'non'|10|'non'|19|3|3"});
}

// --- Teacher statuses

TEST(ParametresStatutProfesseur, SettingsUseCommandsTwoToEightAndReplay) {
    BlocBranche<TParametresStatutProfesseur> b;
    EXPECT_EQ(b.bloc.NbMoisParDefaut(), 12);
    EXPECT_EQ(b.bloc.SeuilHSA(), 143500);
    EXPECT_TRUE(b.bloc.MontantsAnnuels());
    b.bloc.SetNbMoisParDefaut(10);
    b.bloc.SetT3Min(18450);  // unchanged
    b.bloc.SetMaxHSA(1);
    std::vector<int32_t> numeros;
    for (const auto& c : b.persistance.Commandes) numeros.push_back(c.Numero);
    // Setting T3Min to the value it already has records nothing, which leaves command 2 for the
    // months and command 8 for MaxHSA.
    EXPECT_EQ(numeros, (std::vector<int32_t>{2, 8}));
    TParametresStatutProfesseur copie;
    copie.Initialiser();
    b.RejouerSur(copie);
    EXPECT_EQ(copie.NbMoisParDefaut(), 10);
    EXPECT_EQ(copie.MaxHSA(), 1);
    // 0 and 1 are not this block's commands.
    auto d = DictionnaireCommande({{"", ParametreEntier(5)}});
    copie.ExecuterCommande(0, d);
    copie.ExecuterCommande(1, d);
    EXPECT_EQ(copie.NbMoisParDefaut(), 10);

    TStructureTable table(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(copie.DeclarerStructureSQL({}, table));
    EXPECT_EQ(table.NomTable(), QStringLiteral("ORV_PARAM_BASES_STATUTENS"));
    EXPECT_EQ(NomsColonnesBloc(table), (QStringList{"NBMOISPARDEFAUT", "T3MIN", "CYCLET1", "SEUILHSS",
                                                    "MAXHSS", "SEUILHSA", "MAXHSA"}));
    // The first and last values are the two replayed changes; the five between them are initial
    // values.
    EXPECT_EQ(LignesSQLBloc(copie, table), QStringList{"10|18450|3|3500|300|143500|1"});
}

// --- Properties and the former header

TEST(ParametresProprietes, PropertiesChangeWithoutCommandsAndNeitherBlockHasAnSqlTable) {
    BlocBranche<TParametresProprietes> b;
    b.bloc.SetCarteIdentite("carte");
    b.bloc.SetCarteIdentite("carte");
    b.bloc.SetDateEnregistrement(41312.5);
    EXPECT_EQ(b.bloc.CarteIdentite(), QStringLiteral("carte"));
    EXPECT_EQ(b.bloc.DateEnregistrement(), 41312.5);
    // Three calls but two preparations, as the second "carte" changes nothing. The changes are
    // prepared yet leave no command, so there would be nothing to replay.
    EXPECT_EQ(b.persistance.Preparations, 2);
    EXPECT_TRUE(b.persistance.Commandes.empty());
    // Initialising again also serves as a reset: both values return to empty and 0.
    b.bloc.Initialiser();
    EXPECT_EQ(b.bloc.CarteIdentite(), QString());
    EXPECT_EQ(b.bloc.DateEnregistrement(), 0);

    // The same table is offered to both blocks, so the final count of 0 shows that neither added a
    // column before returning false.
    TStructureTable table(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    EXPECT_FALSE(b.bloc.DeclarerStructureSQL({}, table));
    TParametresEtablissementEntete entete;
    entete.Initialiser();
    EXPECT_FALSE(entete.DeclarerStructureSQL({}, table));
    EXPECT_EQ(table.NombreChamps(), 0);
}
