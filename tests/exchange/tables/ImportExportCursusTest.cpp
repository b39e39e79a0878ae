// The curricula and modules' table: the lines and numbers its export writes, the labels and
// contributions an import makes from them, and a generated planning's programmes carried
// into an empty copy.
#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ImportExportCursus.h"
#include "exchange/tables/TablesEssai.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Cursus.h"
#include "model/planning/MatiereCursus.h"
#include "support/BaseServieVide.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// These are the names by which the fields are asked for, not the titles the export writes: CURNOM
// comes out under CUR_NOM. TYPE_TD1 belongs to the course type made in SetUp.
const QStringList cColonnesCursus = {u"NUMERO"_qs,          u"CURNOM"_qs,  u"MODNOM"_qs,  u"NATURE"_qs,
                                     u"MATIERE~NOM_MAT"_qs, u"MATECTS"_qs, u"TYPE_TD1"_qs};

// The text is returned whole, titles' line included, so that the tests can compare or read the
// titles.
QString ExporterCursus(TBaseXiOV& ABase, const QStringList& AChemins = cColonnesCursus) {
    return test::ExporterTable(ABase, TypeExportAsciiAutomatique::teaCursus, AChemins);
}

class CursusTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(B.Creer());
        // Modules and curricula are switched on before anything is imported or exported; the round
        // trip does the same for both of its bases.
        B.Table<TParametresConfiguration>().SetModulesEtCursusActives(true);
        TRechercheCreationOV recherche(B.Base());
        bool cree = false;
        // The type has to exist before the table is used, because the columns of hours are drawn
        // from the course types in the base.
        TD1 = recherche.TrouverOuCreerTypologieCours(u"TD~1"_qs, cree);
        ASSERT_NE(TD1, 0u);
    }
    // Each call makes a new importer and replaces Rapport, which therefore tells of the last
    // import only.
    int Importer(const QStringList& ALignes) {
        auto import = TImportExport::Creer<TImportCursusEtModules>(&B.Base());
        const int n = test::ImporterLignes(*import, ALignes);
        Rapport = import->RecupererRapportFinal();
        return n;
    }
    test::TBaseServieVide B;
    uint32_t TD1 = 0;
    QString Rapport;
};

TEST_F(CursusTest, ACourseTypeGivesAColumnWithoutItsTilde) {
    // The list is built for a given base, since part of its fields comes from that base's course
    // types. The display name keeps the tilde and only the reference name loses it.
    const TListeViewImportExportChamps lignes = TImportCursusEtModules::ConstruireListeViewChamps(&B.Base());
    const auto td = std::find_if(lignes.begin(), lignes.end(), [](const TypeViewImportExportChamp& c) {
        return c.NomAffichage == u"TD~1";
    });
    ASSERT_NE(td, lignes.end());
    EXPECT_EQ(td->NomRef, u"TYPE_TD1"_qs);
    EXPECT_EQ(td->TailleFixe, 8);
}

TEST_F(CursusTest, LinesFollowCurriculaModulesAndLabelsAndTheUnattachedComeLast) {
    // The line of B Master with Tronc and no subject only ties the existing module to a second
    // curriculum. Thèse has no module and hangs from the curriculum itself, C Doctorat has nothing
    // under it, and Libre belongs to no curriculum.
    ASSERT_EQ(
        Importer({u"CURNOM;CURCODE;MODNOM;MODCODE;MATNOM;NATURE;MATECTS;TYPE_TD1"_qs,
                  u"A Licence;L;Tronc;T;Algèbre;Obligatoire;6;10h00"_qs,
                  // The label test lowers A to Z only.
                  u"A Licence;L;Tronc;T;Options;oBLIGATOIRE à CHOIX;4;"_qs,
                  u"A Licence;L;Tronc;T;Chinois;Au choix;2;"_qs, u"A Licence;L;Tronc;T;Russe;AuChoix;2;"_qs,
                  u"B Master;M;Tronc;T;;;;"_qs, u"B Master;M;;;Thèse;Obligatoire;30;"_qs,
                  u"C Doctorat;D;;;;;;"_qs, u";;Libre;LB;;;;"_qs}),
        8);
    // The number is made of the ranks of curriculum, module and subject. Tronc's four subjects
    // come out again under B Master as 2.1.1 to 2.1.4, and Thèse follows the modules as 2.2.1. An
    // empty curriculum still gives one line, 3.1.1, and the lone module comes last as 4.1.1. Au
    // choix and AuChoix are both read, and written back as AuChoix.
    EXPECT_EQ(ExporterCursus(B.Base()).toStdString(),
              "NUMERO;CUR_NOM;MOD_NOM;LIBELLE_MAT;MAT_ECTS;NATURE;TD~1\r\n"
              "1.1.1;A Licence;Tronc;Algèbre;6,00;Obligatoire;10h00\r\n"
              "1.1.2;A Licence;Tronc;Options;4,00;Obligatoire à choix;0h00\r\n"
              "1.1.3;A Licence;Tronc;Chinois;2,00;AuChoix;0h00\r\n"
              "1.1.4;A Licence;Tronc;Russe;2,00;AuChoix;0h00\r\n"
              "2.1.1;B Master;Tronc;Algèbre;6,00;Obligatoire;10h00\r\n"
              "2.1.2;B Master;Tronc;Options;4,00;Obligatoire à choix;0h00\r\n"
              "2.1.3;B Master;Tronc;Chinois;2,00;AuChoix;0h00\r\n"
              "2.1.4;B Master;Tronc;Russe;2,00;AuChoix;0h00\r\n"
              "2.2.1;B Master;;Thèse;30,00;Obligatoire;0h00\r\n"
              "3.1.1;C Doctorat;;;0,00;;0h00\r\n"
              "4.1.1;;Libre;;0,00;;0h00\r\n");
    // The elective subjects bear the label; the compulsory one none.
    auto& matieres = B.Table<TXiMatiereCursus>();
    int auChoix = 0;
    for (const uint32_t m : matieres.ListeNumeros()) {
        const TypeMatiereCursus& e = *matieres.GetPointeurArticleExistant(m);
        // Elective and labelled must go together, in both directions.
        EXPECT_EQ(e.Nature == TypeNatureApport::NA_AuChoix, e.NumeroLibelle != 0);
        auChoix += e.NumeroLibelle != 0;
    }
    // These are Chinois and Russe. They are exported under two curricula but counted once each,
    // since the module that holds them is shared.
    EXPECT_EQ(auChoix, 2);
    // The wording depends on the number of modules added, so either the singular or the plural is
    // accepted.
    EXPECT_TRUE(Rapport.contains(u"Un module a été ajouté"_qs) || Rapport.contains(u"modules ont été"_qs))
        << Rapport.toStdString();
}

TEST_F(CursusTest, AnElectiveWithoutALabelLineGoesInAsCompulsory) {
    // No line of the nature Obligatoire à choix comes before the subject, so there is no label to
    // tie it to. With no module named either, it is attached to the curriculum.
    ASSERT_EQ(Importer({u"CURNOM;MATNOM;NATURE"_qs, u"A;Chimie;Au choix"_qs}), 1);
    auto& matieres = B.Table<TXiMatiereCursus>();
    ASSERT_EQ(matieres.NombreArticles(), 1);
    const TypeMatiereCursus& e = *matieres.GetPointeurArticleExistant(matieres.ListeNumeros().front());
    EXPECT_EQ(e.Nature, TypeNatureApport::NA_Obligatoire);
    EXPECT_EQ(e.NumeroLibelle, 0u);
    EXPECT_EQ(e.GenreApport, TypeGenreApport::ApportCursus);
}

// An export's lines with their columns in the order of their names, so that two bases
// whose course types were made in another order compare.
QStringList ColonnesTriees(const QString& ATexte) {
    QStringList lignes = ATexte.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    // The titles are read from the first line just below, so an empty text has to leave here.
    if (lignes.isEmpty()) return lignes;
    const QStringList entete = lignes[0].split(u';');
    std::vector<int> ordre(size_t(entete.size()));
    std::iota(ordre.begin(), ordre.end(), 0);
    // The order is worked out once from the titles and then applied to every line, titles
    // included, so each cell stays under its own title. The order of the lines themselves is not
    // changed and still counts in the comparison.
    std::sort(ordre.begin(), ordre.end(), [&](int a, int b) { return entete[a] < entete[b]; });
    for (QString& l : lignes) {
        const QStringList cellules = l.split(u';');
        QStringList triees;
        // A line shorter than the titles gives an empty cell here instead of an access out of
        // range.
        for (const int i : ordre) triees << cellules.value(i);
        l = triees.join(u';');
    }
    return lignes;
}

// A generated planning's programmes (its labelled subjects elective), exported and
// imported into an empty copy, export the same.
TEST(CursusAllerRetour, AGeneratedPlanningsProgrammesExportedIntoAnEmptyCopyExportTheSame) {
    test::TPlanningGenere genere = test::GenererPlanning(test::TDescriptionPlanning::Minuscule(), 1);
    // The base belongs to genere, which must live as long as this reference is used.
    TBaseXiOV& source = *genere.Base;
    source.ObjetRequis<TParametresConfiguration>()->SetModulesEtCursusActives(true);
    auto& matieres = *source.ObjetRequis<TXiMatiereCursus>();
    for (const uint32_t m : matieres.ListeNumeros()) {
        TypeMatiereCursus e = *matieres.GetPointeurArticleExistant(m);
        // The import gives labels to elective subjects, so a labelled subject left with another
        // nature would not come back the same from the copy.
        if (e.NumeroLibelle) {
            e.Nature = TypeNatureApport::NA_AuChoix;
            matieres.Modifier(m, &e);
        }
    }
    // With no subject at all, the comparison at the end would prove little.
    ASSERT_GT(matieres.NombreArticles(), 0);
    QStringList chemins = {u"CURCODE"_qs, u"CURNOM"_qs,          u"MODCODE"_qs, u"MODNOM"_qs,
                           u"NATURE"_qs,  u"MATIERE~NOM_MAT"_qs, u"MATECTS"_qs};
    // The export writes display titles while the import expects field names, so each title is
    // mapped to its field: the path MATIERE~NOM_MAT is written as LIBELLE_MAT and read back as
    // MATNOM.
    std::map<QString, QString> champs = {{u"CUR_CODE"_qs, u"CURCODE"_qs}, {u"CUR_NOM"_qs, u"CURNOM"_qs},
                                         {u"MOD_CODE"_qs, u"MODCODE"_qs}, {u"MOD_NOM"_qs, u"MODNOM"_qs},
                                         {u"NATURE"_qs, u"NATURE"_qs},    {u"LIBELLE_MAT"_qs, u"MATNOM"_qs},
                                         {u"MAT_ECTS"_qs, u"MATECTS"_qs}};
    auto& types = *source.ObjetRequis<TXiTypologieCours>();
    // The columns of hours depend on the base, so they are added from its types. A type TD~1 is
    // asked for as TYPE_TD1 and its title, TD~1, is mapped to that same name. The name is copied
    // first because remove changes the string it is called on.
    for (const uint32_t t : types.ListeNumeros()) {
        const QString nom = types.GetPointeurArticleExistant(t)->Nom;
        chemins << u"TYPE_"_qs + QString(nom).remove(u'~');
        champs[nom] = chemins.back();
    }
    const QString texte = ExporterCursus(source, chemins);
    EXPECT_TRUE(test::ConformeAuGoldenTable(texte, u"cursus.txt"_qs));
    QStringList lignes = texte.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_GT(lignes.size(), 1);
    QStringList entete = lignes[0].split(u';');
    // A title missing from the map stops the test with its name, before at() would throw.
    for (QString& c : entete) {
        ASSERT_TRUE(champs.count(c)) << c.toStdString();
        c = champs.at(c);
    }
    lignes[0] = entete.join(u';');
    test::TBaseServieVide copie;
    ASSERT_NO_FATAL_FAILURE(copie.Creer());
    copie.Table<TParametresConfiguration>().SetModulesEtCursusActives(true);
    TRechercheCreationOV recherche(copie.Base());
    // The copy needs the same course types before the import, or the TYPE_ columns would match no
    // field there. They may be listed in another order, which is why the columns are sorted before
    // comparing.
    for (const uint32_t t : types.ListeNumeros()) {
        bool cree = false;
        recherche.TrouverOuCreerTypologieCours(types.GetPointeurArticleExistant(t)->Nom, cree);
    }
    auto import = TImportExport::Creer<TImportCursusEtModules>(&copie.Base());
    // Every line but the titles' one must be imported.
    EXPECT_EQ(test::ImporterLignes(*import, lignes), int(lignes.size()) - 1);
    EXPECT_EQ(ColonnesTriees(ExporterCursus(copie.Base(), chemins)), ColonnesTriees(texte));
}

}  // namespace
}  // namespace orv
