// The subjects' and personalised subjects' tables on an empty served base: how an imported
// line finds, makes and changes a subject through the subject service, the codes of its
// refusals, the coefficient's hundredths; the personalised subjects a base's courses
// give; then a generated planning's subjects exported into an empty copy and back.
#include <gtest/gtest.h>

#include <QBuffer>
#include <set>

#include "exchange/formats/FormatsTexte.h"
#include "exchange/tables/ImportExportMatiere.h"
#include "exchange/tables/ImportExportPromotion.h"
#include "exchange/tables/TablesEssai.h"
#include "foundation/application/VueModele.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesCours.h"
#include "platform/CodePage.h"
#include "support/BaseServieVide.h"
#include "support/GenerateurPlanning.h"
#include "support/VueModeleEssai.h"

namespace orv {
namespace {

using TGenre = TypeGenreRessource;

// CoefficientEnCentiemes turns a decimal coefficient into whole hundredths; the cases fix which
// way it goes when the third decimal counts.
TEST(CoefficientsMatieres, HundredthsGoToTheNearestAndHalvesToTheEvenOne) {
    struct Cas {
        double Valeur;
        uint32_t Attendu;
    };
    // 0.125 is exact in binary, so 12.5 is a true half and goes to the even 12, where rounding
    // halves up would give 13. 13.5 goes to 14, even as well. The double nearest to 1.005 lies
    // just below it, so it gives 100 and not 101.
    for (const Cas& c :
         {Cas{2.5, 250}, Cas{1.005, 100}, Cas{0.125, 12}, Cas{0.135, 14}, Cas{100, 10000}, Cas{0, 0}})
        EXPECT_EQ(CoefficientEnCentiemes(c.Valeur), c.Attendu) << c.Valeur;
}

// Each test gets its own fixture and so its own empty base. Importer leaves its report and codes
// in members that the next call overwrites, so a test checks them before it imports again.
class MatieresTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(B.Creer()); }
    // The default type lets a plain Importer call run the subjects' import; the personalised one
    // is named at the call.
    template <class T = TImportMatiere>
    int Importer(const QStringList& ALignes) {
        auto import = TImportExport::Creer<T>(&B.Base());
        Codes.clear();
        // The result counts the accepted lines without the header: one good line gives 1, a
        // refused one 0. The callback keeps each validation code in the order it is raised.
        const int n = test::ImporterLignes(
            *import, ALignes, false,
            [&](TypeCodeValidationImportExport ACode, const void*, const EExceptionImportExport*, int,
                const QStringList&) { Codes.push_back(ACode); });
        Rapport = import->RecupererRapportFinal();
        return n;
    }
    // Gives 0 when no subject has the label, so tests check for 0 before they hand the number to
    // M, which dereferences the row.
    uint32_t Matiere(const QString& ALibelle) {
        auto& matieres = B.Table<TXiMatiere>();
        for (const uint32_t n : matieres.ListeNumeros())
            if (matieres.GetPointeurArticleExistant(n)->Libelle == ALibelle) return n;
        return 0;
    }
    // Called afresh after each import, so that an expectation reads the row as the table holds it
    // then.
    const TypeMatiere& M(uint32_t n) { return *B.Table<TXiMatiere>().GetPointeurArticleExistant(n); }
    QStringList Exporter(TypeExportAsciiAutomatique AType, const QStringList& AChemins) {
        QStringList l = test::ExporterTable(B.Base(), AType, AChemins).split(u"\r\n"_qs, Qt::SkipEmptyParts);
        // The title line goes, so a result compares as data lines only and an export without data
        // gives an empty list. SkipEmptyParts has already dropped the empty piece after the last
        // line end.
        if (!l.isEmpty()) l.removeFirst();
        return l;
    }

    test::TBaseServieVide B;
    QString Rapport;
    std::vector<int> Codes;
};

TEST_F(MatieresTest, AnIdentifierWithAnotherLabelIsRefusedWithItsCodeAndAloneUpdatesTheSubject) {
    ASSERT_EQ(Importer({u"ID_EXT;LIBELLE;CODE"_qs, u"M12;Mathématiques;MATH"_qs}), 1);
    const uint32_t m = Matiere(u"Mathématiques"_qs);
    ASSERT_NE(m, 0u);
    EXPECT_EQ(M(m).CouleurMatiere, TColor(0x808080));  // made grey
    EXPECT_EQ(M(m).Identifiant, u"M12"_qs);
    // M12 finds Mathématiques but the line says Physique: the disagreement refuses the whole line
    // rather than renaming the subject or making a second one.
    EXPECT_EQ(Importer({u"ID_EXT;LIBELLE;LIBLONG"_qs, u"M12;Physique;Long"_qs}), 0);
    EXPECT_EQ(Codes, (std::vector<int>{cCodeMatiereIntrouvable, CVIE_TupleRefuse}));
    EXPECT_EQ(M(m).Libelle, u"Mathématiques"_qs);
    // The long label came with the refused line, so it must not have been written before the
    // refusal.
    EXPECT_TRUE(M(m).NomComplet.isEmpty());
    // An empty label is not compared, so the identifier alone finds the subject; the same line
    // then replaces that identifier with M13.
    EXPECT_EQ(
        Importer({u"ID_EXT;LIBELLE;CODE;LIBLONG;NOUVEL_ID"_qs, u"M12;;;Mathématiques générales;M13"_qs}), 1);
    EXPECT_EQ(M(m).NomComplet, u"Mathématiques générales"_qs);
    EXPECT_EQ(M(m).Identifiant, u"M13"_qs);
    // Two fields changed but one modification is counted, by subject and not by field. The exact
    // comparison also shows that no creation was reported.
    EXPECT_EQ(Rapport, u"\r\n- Une modification a été apportée sur une matière"_qs);
    EXPECT_EQ(B.Table<TXiMatiere>().NombreArticles(), 1);
}

TEST_F(MatieresTest, ACoefficientIsStoredInHundredthsAndZeroChangesNothing) {
    // Must come before the first import, since the coefficient is only offered while this setting
    // is on.
    B.Table<TParametresConfiguration>().SetActivationCFA(true);
    // The decimal comma is read: 2,5 becomes 2.5, stored as 250.
    ASSERT_EQ(Importer({u"LIBELLE;COEFF"_qs, u"Chimie;2,5"_qs}), 1);
    const uint32_t m = Matiere(u"Chimie"_qs);
    EXPECT_EQ(M(m).CoeffCCCA, 250u);
    // The line is still accepted, but a zero coefficient counts as nothing to change and does not
    // erase the 250.
    ASSERT_EQ(Importer({u"LIBELLE;COEFF"_qs, u"Chimie;0"_qs}), 1);
    EXPECT_EQ(M(m).CoeffCCCA, 250u);
    // 250 hundredths come back with two decimals, 2,50, though 2,5 went in.
    EXPECT_EQ(Exporter(TypeExportAsciiAutomatique::teaMatiere, {u"MATIERE~NOM_MAT"_qs, u"COEFF"_qs}),
              QStringList{u"Chimie;2,50"_qs});
    // Without the activation the column is not declared.
    B.Table<TParametresConfiguration>().SetActivationCFA(false);
    // A new view is built after the setting changes, because the check is on the fields declared
    // for that setting.
    TViewExportBaseOV vue(true, &B.Base());
    ASSERT_TRUE(vue.SetTableActivePourExportAutomatique(TypeExportAsciiAutomatique::teaMatiere));
    EXPECT_EQ(vue.Table()->RechercherChampParNom(u"COEFF"_qs), nullptr);
}

TEST_F(MatieresTest, EachQualifyingPairGivesOnePersonalisedLineAndALineWithoutLabelOnlyEnsuresBoth) {
    // A personalised line without label makes the degree group and the subject only.
    ASSERT_EQ(Importer<TImportMatierePerso>({u"CLANOM;MATLIBELLE"_qs, u"L1;Histoire"_qs}), 1);
    std::vector<uint32_t> classes;
    B.Table<TXiRessource>().ListerRessourcesDeGenre(TGenre::Classe, classes);
    // The base began empty, so the only class is the one the line made and front() is L1.
    ASSERT_EQ(classes.size(), 1u);
    const uint32_t l1 = classes.front(), histoire = Matiere(u"Histoire"_qs);
    ASSERT_NE(histoire, 0u);
    EXPECT_TRUE(B.Table<TXiRelationRessourceMatiere>().ListerRelationsDeRessource(l1).empty());
    // With a label, the relation holds the personalised subject.
    ASSERT_EQ(
        Importer<TImportMatierePerso>({u"CLANOM;MATLIBELLE;LIBELLE"_qs, u"L1;Histoire;Hist. moderne"_qs}), 1);
    const auto relations = B.Table<TXiRelationRessourceMatiere>().ListerRelationsDeRessource(l1);
    ASSERT_EQ(relations.size(), 1u);
    // A personalised subject is itself a row of the subjects' table, so its label finds it as for
    // any other; the relation only holds its number.
    EXPECT_EQ(
        B.Table<TXiRelationRessourceMatiere>().GetPointeurArticleExistant(relations[0])->NumeroMatierePerso,
        Matiere(u"Hist. moderne"_qs));
    // The export gives a line per pair a course makes: none without courses.
    EXPECT_TRUE(Exporter(TypeExportAsciiAutomatique::teaMatieresPerso, {u"NUMERO"_qs}).isEmpty());
    // Histoire exists by now, so the refusal comes from the bracketed name alone, and the first
    // code raised is the promotion's.
    EXPECT_EQ(Importer<TImportMatierePerso>({u"CLANOM;MATLIBELLE"_qs, u"[G1];Histoire"_qs}), 0);
    EXPECT_EQ(Codes.front(), cCodePromotionIntrouvable);
}

// A generated planning's personalised subjects: one line per (resource, subject) pair that
// one of its courses makes; its subjects come back from an empty copy as they went.
TEST(MatieresAllerRetour, AGeneratedPlanningsSubjectsComeBackAndItsCoursesGiveThePersonalisedLines) {
    test::TPlanningGenere genere = test::GenererPlanning(test::TDescriptionPlanning::Minuscule(), 1);
    TBaseXiOV& source = *genere.Base;
    const QStringList colonnes = {u"MATIERE~NOM_MAT"_qs, u"MATIERE~Code_MAT"_qs, u"MATIERE~UID_MAT"_qs,
                                  u"LIBLONG"_qs, u"MHJ"_qs};
    const QString texte = test::ExporterTable(source, TypeExportAsciiAutomatique::teaMatiere, colonnes);
    QStringList lignes = texte.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    // One title line and one line per generated subject: a subject lost by the export would show
    // here, before the copy is involved.
    ASSERT_EQ(lignes.size(), int(genere.Matieres.size()) + 1);
    // The import needs its own field names over the same columns. The identifier stands before the
    // code although the request above names them the other way round.
    lignes[0] = u"LIBELLE;ID_EXT;CODE;LIBLONG;MHJ"_qs;  // in the view's order
    test::TBaseServieVide copie;
    ASSERT_NO_FATAL_FAILURE(copie.Creer());
    auto import = TImportExport::Creer<TImportMatiere>(&copie.Base());
    EXPECT_EQ(test::ImporterLignes(*import, lignes), int(lignes.size()) - 1);
    EXPECT_EQ(
        test::ExporterTable(copie.Base(), TypeExportAsciiAutomatique::teaMatiere, colonnes).toStdString(),
        texte.toStdString());

    TExportMatierePerso perso(&source);
    perso.DeclarerChamps();
    TOptionsFormatExportOV options;
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    // The target receives pointers to the buffer and the options, so both are declared before it
    // and outlive it.
    TCibleExportTxt cible(&tampon, TEncoding::UTF8(), u';', &options);
    perso.SetSurExportAutomatique(false);
    // The list is searched under a wait of the window, once.
    {
        test::TVueModeleInstallee fenetre;
        perso.InitialiserExport(cible);
        // The second call must reuse the list found by the first; a new search would add a second
        // entry to Attentes.
        perso.InitialiserExport(cible);
        EXPECT_EQ(fenetre->Attentes, QStringList{u"Recherche des matières personnalisées à exporter..."_qs});
    }
    // The pairs the courses make, counted apart.
    std::set<std::pair<uint32_t, uint32_t>> paires;
    auto& cours = *source.ObjetRequis<TXiCours>();
    for (const uint32_t k : cours.ListeNumeros()) {
        const TypeCours& c = *cours.GetPointeurArticleExistant(k);
        TCardinalDynArray r;
        source.ObjetRequis<TRequetesCours>()->GetRessourcesSurDomaine(k, cDomainePlein, {TGenre::Classe}, r);
        // A parent course whose family is not all of one subject gives no pair of its own; the
        // other courses of the table are each counted under their own subject.
        if (c.ParenteCours == TypeParenteCours::CoursPere &&
            !source.ObjetRequis<TRequetesCours>()->FamilleDeMemeMatiere(k))
            continue;
        // The set keeps one entry when several courses share a class and a subject, as the export
        // must give one line for them.
        for (const uint32_t n : r) paires.insert({n, c.NumeroMatiere});
    }
    // Without this, two empty lists would agree and the comparison below would prove nothing.
    ASSERT_FALSE(paires.empty());
    EXPECT_EQ(perso.ListeRessources().size(), paires.size());
}

}  // namespace
}  // namespace orv
