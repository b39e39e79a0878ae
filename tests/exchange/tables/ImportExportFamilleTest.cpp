// The families' table: the kinds of object read by name, the lines its export writes, how
// an imported line makes families and sub-families or gives a family the kinds it lacks,
// and a generated planning's families carried into an empty copy, on an empty served base.
#include <gtest/gtest.h>

#include <QBuffer>

#include "exchange/planning/OptionsFormatOV.h"
#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ImportExportFamille.h"
#include "exchange/tables/TablesEssai.h"
#include "model/planning/Famille.h"
#include "support/BaseServieVide.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

using TGF = TypeGenreFamilles;

// The families' export of AChemins (every field when empty), from the export dialog's view:
// the table has no automatic run.
QString ExporterFamilles(TBaseXiOV& ABase, const QStringList& AChemins = {}) {
    // The steps depend on each other: the table is made active first, since the fields are then
    // chosen on its view and the correspondence is built from that choice.
    TViewExportBaseOV vue(false, &ABase);
    vue.SetTableActive(vue.PositionTable(u"Familles"_qs));
    vue.SetNombreDeLignes(true);
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and the next line returns an empty text before the pointer is used.
    EXPECT_NE(vue.ViewTable(), nullptr);
    if (!vue.ViewTable()) return {};
    if (AChemins.isEmpty()) vue.ViewTable()->SetChoixTous(true);
    for (const QString& c : AChemins) vue.ViewTable()->SetExportChampParNom(c);
    TViewExportCibleOV cible;
    cible.FEncodage = TypeEncodageFichier::TEF_Utf8;
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the export target before octets is read, so that whatever it
        // still writes on closing is in the array.
        auto c = cible.InitCibleExport(&tampon, vue.ViewTable(), false);
        auto correspondance = vue.CreerCorrespondanceExport();
        static_cast<TExport*>(vue.Table())->LancerExport(*c, *correspondance, {}, {});
    }
    // Skips the three bytes of the UTF-8 byte order mark at the head of the output, which would
    // otherwise stick to the first column name.
    return QString::fromUtf8(octets.mid(3));
}

TEST(GenresFamille, KindsAreReadByNameWithoutCaseNorAccentsAndAnUnknownOneIsNamed) {
    struct TCas {
        const char16_t* Valeur;
        std::vector<TGF> Genres;
        const char16_t* Message;  // null: accepted
    };
    // The cases cover capitals, accents and spaces around the commas. In the last one only the two
    // unknown names are reported, one per line, and the valid "Cours" between them does not save
    // the value.
    const TCas cas[] = {
        {u"salles", {TGF::GF_Salles}, nullptr},
        {u"Etudiants, MATIERES", {TGF::GF_Eleves, TGF::GF_Matieres}, nullptr},
        {u" Étudiants ,Cours", {TGF::GF_Eleves, TGF::GF_Cours}, nullptr},
        {u"Salle", {}, u"La valeur \"Salle\" ne correspond pas à un utilisateur de famille"},
        {u"Salle,Cours,Prof",
         {},
         u"La valeur \"Salle\" ne correspond pas à un utilisateur de famille\r\n"
         u"La valeur \"Prof\" ne correspond pas à un utilisateur de famille"},
    };
    for (const TCas& c : cas) {
        const QString valeur = QString::fromUtf16(c.Valeur);
        // A new field for each case, so that kinds read from one value cannot be counted with the
        // next.
        TChampImportListeGenre champ(u"genres"_qs, true);
        TOptionsFormatImportOV options;
        if (!c.Message) {
            ASSERT_NO_THROW(champ.SetFrom(valeur, options, false)) << valeur.toStdString();
            // Fatal on purpose: the loop below reads by index and relies on this count.
            ASSERT_EQ(champ.NbValeurs(), int(c.Genres.size())) << valeur.toStdString();
            for (size_t i = 0; i < c.Genres.size(); ++i)
                EXPECT_EQ(champ.GetGenreFamille(int(i)), c.Genres[i]);
            // Reading one past the last kind is allowed and gives GF_Professeurs, so callers must
            // go by NbValeurs and not by the kind returned.
            EXPECT_EQ(champ.GetGenreFamille(int(c.Genres.size())), TGF::GF_Professeurs);
            continue;
        }
        try {
            champ.SetFrom(valeur, options, false);
            // Reached only if SetFrom accepted a value it should have refused. Another type of
            // exception would not be caught here and would fail the test by itself.
            ADD_FAILURE() << valeur.toStdString();
        } catch (const EExceptionImportStatut& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf16(c.Message));
            EXPECT_EQ(e.Solution(), SEI_PasDeSolution);
        }
    }
}

class FamillesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(B.Creer()); }
    // Returns the number of accepted lines, header excluded, and replaces Rapport, which therefore
    // describes the last import only.
    int Importer(const QStringList& ALignes, bool ASimulation = false) {
        auto import = TImportExport::Creer<TImportFamille>(&B.Base());
        const int n = test::ImporterLignes(*import, ALignes, ASimulation);
        Rapport = import->RecupererRapportFinal();
        return n;
    }
    // Goes through the whole table comparing exact names, and returns 0 when no family matches, so
    // the tests treat 0 as "not found".
    uint32_t Famille(const QString& ANom) {
        auto& familles = B.Table<TXiFamille>();
        for (const uint32_t n : familles.ListeNumeros())
            if (familles.GetPointeurArticleExistant(n)->Nom == ANom) return n;
        return 0;
    }

    test::TBaseServieVide B;
    QString Rapport;
};

TEST_F(FamillesTest, LinesMakeFamiliesForEachKindAndTheirSubFamiliesOnce) {
    // The two Niveau lines share one family: the first makes it with both kinds and "Rez", the
    // second finds it and adds "Etage 1". The kinds it does not repeat are kept.
    ASSERT_EQ(Importer({u"FAMILLES;genres;Rub"_qs, u"Niveau;Salles,Cours;Rez"_qs, u"Niveau;Salles;Etage 1"_qs,
                        u"Usage;Enseignants;"_qs}),
              3);
    const uint32_t niveau = Famille(u"Niveau"_qs);
    ASSERT_NE(niveau, 0u);
    const TypeFamille& f = *B.Table<TXiFamille>().GetPointeurArticleExistant(niveau);
    EXPECT_TRUE(f.Genres.Contient(TGF::GF_Salles));
    EXPECT_TRUE(f.Genres.Contient(TGF::GF_Cours));
    EXPECT_EQ(B.Table<TXiSousFamille>().SousFamillesDeFamille(niveau).size(), 2u);
    // Three lines but two families, Niveau and Usage: a family found again is not counted as
    // added.
    EXPECT_TRUE(Rapport.contains(u"2 familles ont été ajoutées"_qs)) << Rapport.toStdString();
    // A family without sub-families gives no line.
    const QString texte = ExporterFamilles(B.Base());
    EXPECT_FALSE(texte.contains(u"Usage"_qs)) << texte.toStdString();
    // The header and one line for each of Niveau's two sub-families.
    EXPECT_EQ(texte.split(u"\r\n"_qs, Qt::SkipEmptyParts).size(), 3) << texte.toStdString();
}

TEST_F(FamillesTest, AFamilyOfTheStudentsGainsTheCoursesAndNothingIsMade) {
    TRechercheCreationOV recherche(B.Base());
    bool cree = false;
    // The family is made directly, with the students as its only kind, so that the import finds it
    // by name and has just the courses to add.
    const uint32_t famille = recherche.TrouverOuCreerFamille(u"Filière"_qs, TGF::GF_Eleves, cree);
    ASSERT_NE(famille, 0u);
    ASSERT_EQ(Importer({u"FAMILLES;genres"_qs, u"Filière;Étudiants,Cours"_qs}), 1);
    EXPECT_EQ(B.Table<TXiFamille>().NombreArticles(), 1);
    EXPECT_TRUE(B.Table<TXiFamille>().GetPointeurArticleExistant(famille)->Genres.Contient(TGF::GF_Cours));
    // The stem "ajout" matches every form of the word, so no addition of any sort may be reported,
    // not even for the kind gained.
    EXPECT_FALSE(Rapport.contains(u"ajout"_qs)) << Rapport.toStdString();
}

TEST_F(FamillesTest, AnUnknownKindRefusesTheLineBeforeAnythingIsMade) {
    // Only the plural "Salles" is a kind. The family and sub-family on the line are valid, which
    // shows that the kinds are checked before either is made.
    EXPECT_EQ(Importer({u"FAMILLES;genres;Rub"_qs, u"Niveau;Salle;Rez"_qs}), 0);
    EXPECT_EQ(B.Table<TXiFamille>().NombreArticles(), 0);
}

TEST_F(FamillesTest, ADryRunAcceptsTheLinesAndCreatesNothing) {
    EXPECT_EQ(Importer({u"FAMILLES;genres;Rub"_qs, u"Niveau;Salles;Rez"_qs}, true), 1);
    // The accepted line would have made a family and a sub-family; the empty table shows that the
    // dry run stopped short of that.
    EXPECT_EQ(B.Table<TXiFamille>().NombreArticles(), 0);
}

// A generated planning's families, exported and imported into an empty copy, export the same.
TEST(FamillesAllerRetour, AGeneratedPlanningsFamiliesExportedIntoAnEmptyCopyExportTheSame) {
    test::TPlanningGenere genere = test::GenererPlanning(test::TDescriptionPlanning::Minuscule(), 1);
    const QStringList colonnes = {u"FAMILLES"_qs, u"genres"_qs, u"Rub"_qs};
    const QString texte = ExporterFamilles(*genere.Base, colonnes);
    QStringList lignes = texte.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    // Asks for at least two lines beside the header, so that the comparison at the end bears on
    // real content.
    ASSERT_GT(lignes.size(), 2);
    lignes[0] = u"FAMILLES;genres;Rub"_qs;
    test::TBaseServieVide copie;
    ASSERT_NO_FATAL_FAILURE(copie.Creer());
    auto import = TImportExport::Creer<TImportFamille>(&copie.Base());
    EXPECT_EQ(test::ImporterLignes(*import, lignes), int(lignes.size()) - 1);
    // Comparing the full texts checks names, kinds and sub-families at once, along with the order
    // in which they are written.
    EXPECT_EQ(ExporterFamilles(copie.Base(), colonnes).toStdString(), texte.toStdString());
}

}  // namespace
}  // namespace orv
