/*
 * Checks the sorted page set, the documents that own such sets, and the list that files pages
 * under named documents. The set is tested first, for order, growth, shared copies, ranges and set
 * operations, because documents and lists report their pages through it. The list tests then
 * follow a page from AjouterPage into its named document and into the single document holding them
 * all, and check the printed range kept beside them. Small helpers turn sets into plain number
 * lists for comparison.
 */
#include <gtest/gtest.h>

#include "exchange/print/Documents.h"
#include "foundation/runtime/Exception.h"

namespace orv {
namespace {

std::vector<int> Numeros(const TypeEnsemblePages& AEns) {
    std::vector<int> r;
    for (const TPage& p : AEns) r.push_back(p.FNumeroPage);
    return r;
}

// Goes through Add, so the numbers may be given in any order and repeats are dropped.
TypeEnsemblePages Ensemble(std::initializer_list<int> ANumeros) {
    TypeEnsemblePages e;
    for (int n : ANumeros) e.Add(TPage::Init(n));
    return e;
}

TEST(EnsemblePages, KeepsPagesSortedOnceEachAndGrowsByTheRule) {
    TypeEnsemblePages e;
    EXPECT_TRUE(e.Add(TPage::Init(3)));
    EXPECT_TRUE(e.Add(TPage::Init(1)));
    EXPECT_TRUE(e.Add(TPage::Init(2, poLandscape)));
    // Pages are matched by number alone: page 2 is refused here whatever its orientation.
    EXPECT_FALSE(e.Add(TPage::Init(2)));
    EXPECT_EQ(Numeros(e), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(e.Element(1).FOrientation, poLandscape);  // the first one stays
    EXPECT_EQ(e.Capacite(), 8);
    for (int n = 4; n <= 9; ++n) e.Add(TPage::Init(n));
    // The first allocation holds 8; the ninth page makes it grow by half.
    EXPECT_EQ(e.Capacite(), 12);  // 8 + 8 div 2
    int pos;
    EXPECT_FALSE(e.FindPos(TPage::Init(12), pos));
    // When the page is absent, pos is where it would be inserted: 9, after the last of nine.
    EXPECT_EQ(pos, 9);
    EXPECT_TRUE(e.FindPos(TPage::Init(4), pos));
    EXPECT_EQ(pos, 3);
    EXPECT_THROW(e.Element(9), ERangeError);
    // Negative indexes count from the end, while one past the last throws.
    EXPECT_EQ(e.Element(-1).FNumeroPage, 9);
}

TEST(EnsemblePages, CopiesShareTheArrayUntilOneChanges) {
    TypeEnsemblePages a = Ensemble({1, 2});
    TypeEnsemblePages b = a;
    // Equal pointers show that copying, and reading the pointer, do not split the array; the first
    // change does.
    EXPECT_EQ(a.Donnees(), b.Donnees());
    b.Add(TPage::Init(5));
    EXPECT_NE(a.Donnees(), b.Donnees());
    EXPECT_EQ(Numeros(a), (std::vector<int>{1, 2}));
    EXPECT_EQ(Numeros(b), (std::vector<int>{1, 2, 5}));
    TypeEnsemblePages c = a;
    c.Delete(0);
    EXPECT_EQ(Numeros(a), (std::vector<int>{1, 2}));
}

TEST(EnsemblePages, DeletesRangesCountedFromEitherEnd) {
    const struct {
        const char* Nom;
        int Debut, ApresFin;
        std::vector<int> Reste;
    } cas[] = {
        {"the last two", -2, 0, {1, 2, 3}},
        {"the middle", 1, 3, {1, 4, 5}},
        {"an empty range", 3, 2, {1, 2, 3, 4, 5}},
        {"everything", 0, 0, {}},
    };
    for (const auto& c : cas) {
        TypeEnsemblePages e = Ensemble({1, 2, 3, 4, 5});
        // ApresFin is excluded, and zero or less counts from the end. With five pages, (-2, 0) is
        // indexes 3 to 4, (1, 3) removes pages 2 and 3, and (0, 0) runs from the start to the end.
        e.Delete(c.Debut, c.ApresFin);
        EXPECT_EQ(Numeros(e), c.Reste) << c.Nom;
    }
}

TEST(EnsemblePages, SetOperationsAndComparisonsWalkBothSets) {
    const TypeEnsemblePages a = Ensemble({1, 3, 5}), b = Ensemble({3, 4, 5, 6});
    EXPECT_EQ(Numeros(a + b), (std::vector<int>{1, 3, 4, 5, 6}));
    EXPECT_EQ(Numeros(a - b), (std::vector<int>{1}));
    EXPECT_EQ(Numeros(a * b), (std::vector<int>{3, 5}));
    EXPECT_TRUE(a.Intersects(b));
    EXPECT_TRUE(Ensemble({3, 5}) <= a);
    EXPECT_FALSE(b <= a);
    EXPECT_EQ(TypeEnsemblePages::CompareTotal(a, b), -1);  // counts differ
    // With equal counts the first difference decides: 3 against 2 at the second place gives 1.
    EXPECT_EQ(TypeEnsemblePages::CompareTotal(a, Ensemble({1, 2, 5})), 1);
    EXPECT_TRUE(a == Ensemble({5, 3, 1}));
    TypeEnsemblePages c = b;
    EXPECT_EQ(c.Remove(a), 2);
    // Indexes 1 up to 4 - 1 = 3, excluded. That b still has pages 4 and 5 also shows that removing
    // from its copy c left it intact.
    EXPECT_EQ(Numeros(b.Extract(1, -1)), (std::vector<int>{4, 5}));
}

TEST(ListeDocuments, FilesEachPageOnceUnderItsDocumentAndTheSingleOne) {
    TListeDocuments l;
    EXPECT_TRUE(l.AjouterPage(QStringLiteral("Dupont"), 4, poPortrait));
    // Page 4 is already filed, so it is refused and no Martin document is created, as the null
    // lookup below confirms.
    EXPECT_FALSE(l.AjouterPage(QStringLiteral("Martin"), 4, poPortrait));
    EXPECT_TRUE(l.AjouterPage(QStringLiteral("  "), 5, poLandscape));
    // Names are trimmed, so this page joins Dupont; a blank name falls back to DocumentSansNom.
    EXPECT_TRUE(l.AjouterPage(QStringLiteral(" Dupont "), 6, poPortrait));
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.GetValeur(0)->Nom(), u"Dupont");
    EXPECT_EQ(Numeros(l.GetValeur(0)->Pages()), (std::vector<int>{4, 6}));
    EXPECT_EQ(l.GetValeur(1)->Nom(), u"DocumentSansNom");
    EXPECT_EQ(l.DocumentParNom(QStringLiteral("Martin")), nullptr);
    EXPECT_EQ(Numeros(l.DocumentUnique().Pages()), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(l.NombrePagesTotal(), 3);
    // Dupont has two pages, so this count of one is that of DocumentSansNom, although the last
    // page added went to Dupont.
    EXPECT_EQ(l.NombrePagesDocumentCourant(), 1);
    // The range starts at 1 even though the lowest page filed is 4.
    EXPECT_EQ(l.NumeroPremierePage(), 1);
    EXPECT_EQ(l.NumeroDernierePage(), 6);
    EXPECT_EQ(l.GetValeur(2), nullptr);
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.NumeroDernierePage(), 0);
    EXPECT_EQ(l.DocumentUnique().Pages().Count(), 0);
}

TEST(ListeDocuments, ThePageRangeStaysWithinThePagesAndInOrder) {
    TListeDocuments l;
    for (int n = 1; n <= 10; ++n) l.AjouterPage(QStringLiteral("A"), n, poPortrait);
    l.SetPremierePage(0);
    l.SetDernierePage(15);
    EXPECT_EQ(l.NumeroPremierePage(), 1);
    EXPECT_EQ(l.NumeroDernierePage(), 10);
    l.SetDernierePage(5);
    // The bound set last wins and drags the other along: first page 8 lifts the last from 5 to 8,
    // then last page 3 pulls the first down to 3.
    l.SetPremierePage(8);
    EXPECT_EQ(l.NumeroPremierePage(), 8);
    EXPECT_EQ(l.NumeroDernierePage(), 8);
    l.SetDernierePage(3);
    EXPECT_EQ(l.NumeroPremierePage(), 3);
}

TEST(Document, AsciiNamesAreSafeForFilesAndJobs) {
    const struct {
        const char16_t* Nom;
        const char16_t* Ascii;
    } cas[] = {
        {u"Emploi du temps", u"Emploi_du_temps"},
        {u"Été 2012/13 : L1", u"Ete_201213__L1"},
        {u"?*,\"~/\\<>:|", u""},
    };
    // Accents are stripped, each space becomes an underscore and forbidden characters vanish, so
    // the spaces around the colon leave two underscores. A name made of forbidden characters alone
    // ends up empty.
    for (const auto& c : cas)
        EXPECT_EQ(TDocument(QString::fromUtf16(c.Nom)).NomEnAscii(), QString::fromUtf16(c.Ascii));
    TDocument sansNom;
    TDocument autre(QStringLiteral("B"));
    autre.AjouterPage(2, poPortrait);
    // A document without a name takes that of the one added, along with its pages; a null pointer
    // is refused.
    EXPECT_TRUE(sansNom.Add(&autre));
    EXPECT_FALSE(sansNom.Add(nullptr));
    EXPECT_EQ(sansNom.Nom(), u"B");
    EXPECT_TRUE(sansNom.Pages().Contains(2));
}

}  // namespace
}  // namespace orv
