// The rooms' table: the lines its export writes, how an imported line finds, makes and
// changes a room and its group through the services, and a generated planning's rooms
// carried into an empty copy, on an empty served base.
#include <gtest/gtest.h>

#include <QBuffer>

#include "exchange/planning/OptionsFormatOV.h"
#include "exchange/tables/ImportExportSalle.h"
#include "exchange/tables/TablesEssai.h"
#include "model/parameters/ParametresSite.h"
#include "model/planning/Partition.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "support/BaseServieVide.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

using TGenre = TypeGenreRessource;

// Each test starts from its own empty base B. Importer runs lines through the rooms' import and
// keeps the report of that run in Rapport, Salle and R read the result from the tables, and Export
// gives the text back with its header.
class SallesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(B.Creer()); }
    int Importer(const QStringList& ALignes, bool ASimulation = false) {
        // A new import object for each call keeps the reports apart: importing the same lines
        // twice has to give a second report without additions.
        auto import = TImportExport::Creer<TImportSalle>(&B.Base());
        const int n = test::ImporterLignes(*import, ALignes, ASimulation);
        Rapport = import->RecupererRapportFinal();
        return n;
    }
    // Groups of rooms are stored under the same genre as rooms, so this list holds both: a room
    // made with its group counts for two.
    std::vector<uint32_t> Salles() {
        std::vector<uint32_t> l;
        B.Table<TXiRessource>().ListerRessourcesDeGenre(TGenre::Salle, l);
        return l;
    }
    // Finds a group as well as a room, by exact name, and returns 0 when there is none. R
    // dereferences its pointer unchecked, so a 0 must not be passed to it.
    uint32_t Salle(const QString& ANom) {
        for (const uint32_t n : Salles())
            if (R(n).Nom == ANom) return n;
        return 0;
    }
    const TypeRessource& R(uint32_t n) { return *B.Table<TXiRessource>().GetPointeurArticleExistant(n); }
    QString Export(const QStringList& AChemins, TypeFormatExportListe AListe = tfelEnListe) {
        return test::ExporterTable(B.Base(), TypeExportAsciiAutomatique::teaSalle, AChemins, AListe);
    }

    test::TBaseServieVide B;
    QString Rapport;
};

TEST_F(SallesTest, OneValuePerLineNumbersEachRoomsFamilyLinesUnderTheRoomsNumber) {
    // Commas separate the families within the field, and each value is written as the family
    // between angle brackets, then the sub-family. B3 leaves the field empty.
    ASSERT_EQ(
        Importer({u"NOM;CAPACITE;FAMILLES"_qs, u"A12;30;<Etage> 1,<Aile> Nord,<Usage> TP"_qs, u"B3;12;"_qs}),
        2);
    EXPECT_TRUE(Rapport.contains(u"2 salles ont été ajoutées"_qs)) << Rapport.toStdString();
    // The output follows the table's own order, not that of the request: the family column comes
    // before the capacity. The families come out as Aile, Etage, Usage although they were read as
    // Etage, Aile, Usage.
    const QStringList lignes =
        Export({u"NUMERO"_qs, u"NOM"_qs, u"CAPACITE"_qs, u"FAMILLES"_qs}, tfelUneParLigne)
            .split(u"\r\n"_qs, Qt::SkipEmptyParts);
    // The following lines keep the room's values as its first read them, each with its family.
    EXPECT_EQ(lignes,
              (QStringList{u"NUMERO;NOM;FAMILLE;CAPA"_qs, u"1.001;A12;<Aile>Nord;30"_qs,
                           u"1.002;A12;<Etage>1;30"_qs, u"1.003;A12;<Usage>TP;30"_qs, u"2.001;B3;;12"_qs}));
    // Without the families, one line each, still numbered with its sub-line.
    EXPECT_EQ(Export({u"NUMERO"_qs, u"NOM"_qs}, tfelUneParLigne),
              u"NUMERO;NOM\r\n1.001;A12\r\n2.001;B3\r\n"_qs);
}

TEST_F(SallesTest, OccupationColumnsAreOfferedOnlyOutsideAutomaticRunsAndStayEmpty) {
    const TListeViewImportExportChamps automatique = TExportSalle::ConstruireListeViewChamps(true);
    const TListeViewImportExportChamps client = TExportSalle::ConstruireListeViewChamps(false);
    // Both lists have 18 rows: an automatic run blanks the occupation rows instead of removing
    // them, so the rows after them keep the same positions in both modes.
    ASSERT_EQ(automatique.size(), 18u);
    ASSERT_EQ(client.size(), 18u);
    // Rows 9 to 14 are the six occupation columns; a blank one is known by its empty NomRef and
    // its zero TailleFixe.
    for (size_t i = 9; i <= 14; ++i) {
        EXPECT_TRUE(automatique[i].NomRef.isEmpty() && automatique[i].TailleFixe == 0);
        EXPECT_FALSE(client[i].NomRef.isEmpty());
    }
    EXPECT_EQ(client[9].NomRef, u"AN_TAUX"_qs);
    ASSERT_EQ(Importer({u"NOM"_qs, u"A12"_qs}), 1);
    // A client's export: the extracted rooms, the occupations empty.
    TViewExportBaseOV vue(false, &B.Base());
    // The table is chosen first because the fields are then looked up and ticked through the
    // active table's view.
    vue.SetTableActive(vue.PositionTable(u"Salles"_qs));
    vue.SetNombreDeLignes(true);
    for (const char16_t* c : {u"NOM", u"AN_TAUX", u"PER_VOL"}) {
        // A negative position means that the table has no such field; the test stops there instead
        // of ticking a missing one.
        ASSERT_GE(vue.ViewTable()->GetPositionChampParNom(QString::fromUtf16(c)), 0);
        vue.ViewTable()->SetExportChampParNom(QString::fromUtf16(c));
    }
    TViewExportCibleOV cible;
    cible.FEncodage = TypeEncodageFichier::TEF_Utf8;
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    {
        // The inner block ends the life of the target and of the correspondence before the bytes
        // are read, so anything written at their destruction is already in the buffer.
        auto c = cible.InitCibleExport(&tampon, vue.ViewTable(), false);
        auto correspondance = vue.CreerCorrespondanceExport();
        static_cast<TExport*>(vue.Table())->LancerExport(*c, *correspondance, {}, {});
    }
    // The first three bytes are the length of a UTF-8 byte order mark and are skipped before the
    // comparison. The two semicolons that end the A12 line are the empty rate and volume.
    EXPECT_EQ(QString::fromUtf8(octets.mid(3)), u"NOM;OCCTAUX;OCCPEVOL\r\nA12;;\r\n"_qs);
    // The same field looked up in a view opened for automatic runs is not found, since its row is
    // blank there.
    TViewExportBaseOV automatiqueVue(true, &B.Base());
    ASSERT_TRUE(automatiqueVue.SetTableActivePourExportAutomatique(TypeExportAsciiAutomatique::teaSalle));
    EXPECT_LT(automatiqueVue.ViewTable()->GetPositionChampParNom(u"AN_TAUX"_qs), 0);
}

TEST_F(SallesTest, TheSiteFieldExistsOnlyWhileSitesAreManaged) {
    // Builds both objects anew on each call, so their fields reflect the activation in force at
    // that moment. The first value tells whether the export has the field, the second whether the
    // import has it.
    const auto champs = [&] {
        auto exportation = TImportExport::Creer<TExportSalle>(&B.Base());
        auto import = TImportExport::Creer<TImportSalle>(&B.Base());
        return std::pair{exportation->GetChampParPath(u"SITE"_qs) != nullptr,
                         !import->GetPathChampParNomRef(u"SITE"_qs).isEmpty()};
    };
    auto& sites = B.Table<TParametresSite>();
    sites.SetActivation(TypeGenreActivation::Aucune);
    EXPECT_EQ(champs(), std::pair(false, false));
    sites.SetActivation(TypeGenreActivation::ToutMoment);
    EXPECT_EQ(champs(), std::pair(true, true));
    // No site exists yet, so the line has to make Nord as well as the room; the report mentions it
    // and the room keeps its number.
    ASSERT_EQ(Importer({u"NOM;SITE"_qs, u"A12;Nord"_qs}), 1);
    EXPECT_TRUE(Rapport.contains(u"site"_qs)) << Rapport.toStdString();
    EXPECT_NE(R(Salle(u"A12"_qs)).NumeroSite, 0u);
    EXPECT_EQ(Export({u"NOM"_qs, u"SITE"_qs}), u"NOM;SITE\r\nA12;Nord\r\n"_qs);
}

TEST_F(SallesTest, ARoomInAGroupIsMadeWithItsGroupAndLinkedAndFoundAgain) {
    // Name and code both use the form with the group in angle brackets: the first gives Bâtiment A
    // and A12, the second gives BA to the group and S12 to the room.
    const QStringList lignes = {u"NOM;CODE"_qs, u"<Bâtiment A>A12;<BA>S12"_qs};
    ASSERT_EQ(Importer(lignes), 1);
    const uint32_t salle = Salle(u"A12"_qs), groupe = Salle(u"Bâtiment A"_qs);
    ASSERT_NE(salle, 0u);
    ASSERT_NE(groupe, 0u);
    EXPECT_EQ(R(salle).Code, u"S12"_qs);
    EXPECT_EQ(R(groupe).Code, u"BA"_qs);
    // The group is a row of the same table as its room, here with a room count above one.
    EXPECT_GT(R(groupe).NombreSalles, 1);
    EXPECT_EQ(B.Table<TRequetesSalles>().GroupeDeSalle(salle), groupe);
    EXPECT_TRUE(Rapport.contains(u"Un groupe de salles a été ajouté"_qs)) << Rapport.toStdString();
    // A created room gets an empty long label.
    EXPECT_NE(B.Table<TXiLibelleSalle>().ChercherLibelleDeSalle(salle), 0u);
    // The same line a second time must find the room and its group: still two rows, the same
    // number for A12.
    ASSERT_EQ(Importer(lignes), 1);
    EXPECT_EQ(Salles().size(), 2u);
    EXPECT_EQ(Salle(u"A12"_qs), salle);
    // The two stems cover the singular and plural, masculine and feminine forms of "added" and
    // "modified", so the second import reported no change at all.
    EXPECT_FALSE(Rapport.contains(u"ajout"_qs) || Rapport.contains(u"modifi"_qs)) << Rapport.toStdString();
    // The room is written under its own name, without its group in front, and the group has a line
    // of its own. CODE comes first although NOM was asked for first.
    EXPECT_EQ(Export({u"NOM"_qs, u"CODE"_qs}), u"CODE;NOM\r\nS12;A12\r\nBA;Bâtiment A\r\n"_qs);
}

// A room found by its identifier is taken unless both its name and its code differ from
// the line's; the one that differs is then written.
TEST_F(SallesTest, ARoomFoundByIdentifierIsRefusedOnlyWhenNameAndCodeBothDiffer) {
    struct TCas {
        const char16_t* Ligne;
        int Acceptees;
        const char16_t *Nom, *Code;
    };
    // Each line meets a room named A12 with code S12. B12;S99 differs on both and is refused,
    // B12;S12 renames it, A12;S13 changes its code, and the empty fields count as no difference.
    const TCas cas[] = {
        {u"u-1;B12;S99", 0, u"A12", u"S12"},
        {u"u-1;B12;S12", 1, u"B12", u"S12"},
        {u"u-1;A12;S13", 1, u"A12", u"S13"},
        {u"u-1;;", 1, u"A12", u"S12"},
    };
    for (const TCas& c : cas) {
        // Each case has a base of its own, so a rename in one case does not change what the next
        // one starts from.
        test::TBaseServieVide base;
        ASSERT_NO_FATAL_FAILURE(base.Creer());
        auto premiere = TImportExport::Creer<TImportSalle>(&base.Base());
        ASSERT_EQ(test::ImporterLignes(*premiere, {u"ID_EXT;NOM;CODE"_qs, u"u-1;A12;S12"_qs}), 1);
        auto import = TImportExport::Creer<TImportSalle>(&base.Base());
        const QString ligne = QString::fromUtf16(c.Ligne);
        EXPECT_EQ(test::ImporterLignes(*import, {u"ID_EXT;NOM;CODE"_qs, ligne}), c.Acceptees)
            << ligne.toStdString();
        std::vector<uint32_t> salles;
        base.Table<TXiRessource>().ListerRessourcesDeGenre(TGenre::Salle, salles);
        // A refused line must not make a second room either, so there is one room in every case.
        ASSERT_EQ(salles.size(), 1u) << ligne.toStdString();
        const TypeRessource& r = *base.Table<TXiRessource>().GetPointeurArticleExistant(salles.front());
        EXPECT_EQ(r.Nom, QString::fromUtf16(c.Nom)) << ligne.toStdString();
        EXPECT_EQ(r.Code, QString::fromUtf16(c.Code)) << ligne.toStdString();
    }
}

TEST_F(SallesTest, ANewIdentifierRenamesAndTheLinesOwnNeverReplacesOne) {
    ASSERT_EQ(Importer({u"ID_EXT;NOM"_qs, u"u-1;A12"_qs}), 1);
    const uint32_t salle = Salle(u"A12"_qs);
    EXPECT_EQ(R(salle).Identifiant, u"u-1"_qs);
    // Another identifier alone finds the room by name and keeps its own.
    ASSERT_EQ(Importer({u"ID_EXT;NOM"_qs, u"u-2;A12"_qs}), 1);
    EXPECT_EQ(Salles().size(), 1u);
    EXPECT_EQ(R(salle).Identifiant, u"u-1"_qs);
    // Without a name in the header, the room is found by u-1 alone, and NEW_ID then replaces that
    // identifier.
    ASSERT_EQ(Importer({u"ID_EXT;NEW_ID"_qs, u"u-1;u-3"_qs}), 1);
    EXPECT_EQ(R(salle).Identifiant, u"u-3"_qs);
    EXPECT_TRUE(Rapport.contains(u"Une salle a été modifiée"_qs)) << Rapport.toStdString();
    // A room without identifier receives the line's.
    ASSERT_EQ(Importer({u"NOM"_qs, u"B3"_qs}), 1);
    ASSERT_EQ(Importer({u"ID_EXT;NOM"_qs, u"u-4;B3"_qs}), 1);
    EXPECT_EQ(R(Salle(u"B3"_qs)).Identifiant, u"u-4"_qs);
}

// NOMBRE 1 and CAPACITE 0 are their fields' defaults: never written over a room's values.
TEST_F(SallesTest, TheRoomCountAndCapacityChangeOnlyWhenGivenAndWithinBounds) {
    // The starting values, 40 and 3, both differ from the defaults, so a default written by
    // mistake would be seen.
    ASSERT_EQ(Importer({u"NOM;CAPACITE;NOMBRE"_qs, u"A12;40;3"_qs}), 1);
    const uint32_t salle = Salle(u"A12"_qs);
    struct TCas {
        const char16_t* Ligne;
        int Acceptees, Capacite, Nombre;
    };
    const TCas cas[] = {
        {u"A12;0;1", 1, 40, 3},    // neither is filled
        {u"A12;25;1", 1, 25, 3},   // the capacity alone
        {u"A12;0;100", 1, 25, 3},  // beyond the bound: corrected to the default, so not filled
        {u"A12;;0", 1, 25, 0},     // 0 is a count like another
    };
    // The cases run in order on the same room, and the expected values carry over: the 25 written
    // by the second line is still there after the last two.
    for (const TCas& c : cas) {
        const QString ligne = QString::fromUtf16(c.Ligne);
        EXPECT_EQ(Importer({u"NOM;CAPACITE;NOMBRE"_qs, ligne}), c.Acceptees) << ligne.toStdString();
        EXPECT_EQ(R(salle).EffectifSaisi, c.Capacite) << ligne.toStdString();
        EXPECT_EQ(R(salle).NombreSalles, c.Nombre) << ligne.toStdString();
    }
    // Read without correction, 100 is refused by the field itself.
    auto import = TImportExport::Creer<TImportSalle>(&B.Base());
    TOptionsFormatImportOV options;
    // The field is reached through its path, looked up by its reference name, as the object needed
    // here is the one that checks its own bounds.
    TChampImport* nombre = import->GetChampParPath(import->GetPathChampParNomRef(u"NOMBRE"_qs));
    ASSERT_NE(nombre, nullptr);
    // With correction switched off, a value out of bounds throws instead of falling back to the
    // default. 100 throws and 99 passes, so 99 is the highest count accepted.
    EXPECT_THROW(nombre->SetFrom(u"100"_qs, options, false), EExceptionImportExportHorsBornes);
    EXPECT_NO_THROW(nombre->SetFrom(u"99"_qs, options, false));
}

TEST_F(SallesTest, ADryRunAcceptsTheLinesAndCreatesNothing) {
    // The dry run counts two lines just as a real import would. The empty list afterwards covers
    // the group too, since groups are listed with the rooms.
    EXPECT_EQ(Importer({u"NOM"_qs, u"<Bâtiment A>A12"_qs, u"B3"_qs}, true), 2);
    EXPECT_TRUE(Salles().empty());
}

// A generated planning's rooms, exported and imported into an empty copy, export the same.
TEST(SallesAllerRetour, AGeneratedPlanningsRoomsExportedIntoAnEmptyCopyExportTheSame) {
    test::TPlanningGenere genere = test::GenererPlanning(test::TDescriptionPlanning::Minuscule(), 1);
    // In the order of the table's rows, which the export's columns follow.
    const QStringList colonnes = {u"CODE"_qs,     u"NOM"_qs,    u"LIBLONG"_qs, u"FAMILLES"_qs,
                                  u"CAPACITE"_qs, u"NOMBRE"_qs, u"ID_EXT"_qs,  u"AVECRESA"_qs};
    const QString texte = test::ExporterTable(*genere.Base, TypeExportAsciiAutomatique::teaSalle, colonnes);
    QStringList lignes = texte.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    // More than two lines means the header and at least two rooms, so the comparison below has
    // something to compare.
    ASSERT_GT(lignes.size(), 2);
    ASSERT_TRUE(texte.contains(u'<')) << "the generated rooms have families";
    // The export's header uses other names than the import's fields, for instance CAPA for
    // CAPACITE. The requested names can replace it as they stand because the list is already in
    // the order of the output columns.
    lignes[0] = colonnes.join(u';');
    test::TBaseServieVide copie;
    ASSERT_NO_FATAL_FAILURE(copie.Creer());
    auto import = TImportExport::Creer<TImportSalle>(&copie.Base());
    EXPECT_EQ(test::ImporterLignes(*import, lignes), int(lignes.size()) - 1);
    // Both texts come from the same export code, so this shows that nothing was lost between the
    // two bases for these columns.
    EXPECT_EQ(test::ExporterTable(copie.Base(), TypeExportAsciiAutomatique::teaSalle, colonnes).toStdString(),
              texte.toStdString());
}

}  // namespace
}  // namespace orv
