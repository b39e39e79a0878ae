/*
 * Exercises a typed in-memory table that hands out article numbers from 1, through googletest
 * cases that each build their own table of small records. Inserting returns the number that the
 * later calls take to read, modify or delete the article. Deleting a number below the highest puts
 * it in a sorted free list, and the next insert draws from that list before extending the range.
 * The cases also pin down status codes, the ways a missing article is reported, conversion between
 * rank and number, and buffer handling.
 */
#include <gtest/gtest.h>

#include "xi/XiType.h"

using namespace orv;

namespace {
struct TypeEssaiXi {
    uint32_t Cle;
    int32_t Valeur;
    bool Actif;
    double Poids;
};
using TXiEssaiXi = TXiTypee<TypeEssaiXi>;
// The values follow the declaration order of the struct fields, so reordering the fields would
// break this initializer. Poids is 0.0 in each record built here.
TypeEssaiXi RecXi(uint32_t cle, int32_t valeur = 0, bool actif = false) {
    return {cle, valeur, actif, 0.0};
}
std::vector<uint32_t> Libres(const TXi& xi) {
    return xi.NumerosLibres().Items();
}
}  // namespace

TEST(Xi, NumbersFollowTheWorkedExample) {
    TXiEssaiXi xi;
    EXPECT_EQ(xi.Inserer(RecXi(1)), 1u);
    EXPECT_EQ(xi.Inserer(RecXi(2)), 2u);
    EXPECT_EQ(xi.Inserer(RecXi(3)), 3u);
    EXPECT_TRUE(xi.Supprimer(2));
    EXPECT_EQ(Libres(xi), (std::vector<uint32_t>{2}));
    // The freed number 2 is reused instead of extending to 4, and this insert leaves status 1.
    EXPECT_EQ(xi.Inserer(RecXi(4)), 2u);
    EXPECT_EQ(xi.Statut(), 1);
}

TEST(Xi, DeletingTheHighestDropsTheFreeNumbersAboveTheNewHighest) {
    TXiEssaiXi xi;
    for (int i = 1; i <= 5; ++i) xi.Inserer(RecXi(i));
    xi.Supprimer(2);
    xi.Supprimer(4);
    EXPECT_EQ(Libres(xi), (std::vector<uint32_t>{2, 4}));
    // With 2 and 4 already free, removing 5 makes 3 the highest number. The free 4 now lies above
    // it and leaves the list, while 2 stays. The next inserts therefore take 2, then 4 as highest
    // plus one.
    xi.Supprimer(5);
    EXPECT_EQ(Libres(xi), (std::vector<uint32_t>{2}));
    EXPECT_EQ(xi.NumeroMax(), 3u);
    EXPECT_EQ(xi.Inserer(RecXi(6)), 2u);
    EXPECT_EQ(xi.Inserer(RecXi(7)), 4u);
}

TEST(Xi, DeletingEveryArticleStartsNumberingAgainAtOne) {
    TXiEssaiXi xi;
    xi.Inserer(RecXi(1));
    xi.Inserer(RecXi(2));
    xi.Supprimer(1);
    EXPECT_EQ(Libres(xi), (std::vector<uint32_t>{1}));
    xi.Supprimer(2);
    EXPECT_TRUE(Libres(xi).empty());
    EXPECT_EQ(xi.Inserer(RecXi(3)), 1u);
}

TEST(Xi, EmptyTableAnswersNothing) {
    TXiEssaiXi xi;
    EXPECT_TRUE(xi.ListeNumeros().empty());
    // 0 is the answer for a rank that has no article; numbering starts at 1, so it cannot clash
    // with a real number.
    EXPECT_EQ(xi.NumeroDeRangCreation(1), 0u);
    EXPECT_FALSE(xi.ArticleExiste(1));
    EXPECT_FALSE(xi.ArticleExiste(0));
    EXPECT_EQ(TXi::NombreArticles(nullptr), 0);
    EXPECT_EQ(xi.Inserer(RecXi(1)), 1u);
}

TEST(Xi, StatusesReportMissingNumbers) {
    TXiEssaiXi xi;
    xi.Inserer(RecXi(1));
    EXPECT_FALSE(xi.Supprimer(7));
    EXPECT_EQ(xi.Statut(), -3);
    EXPECT_FALSE(xi.Modifier(0, RecXi(1)));
    EXPECT_EQ(xi.Statut(), -4);
    EXPECT_TRUE(xi.Modifier(1, RecXi(1)));
    EXPECT_EQ(xi.Statut(), 0);
    // The largest 32-bit value would wrap to 0 if one were added to it, so it probes the bounds
    // check.
    EXPECT_FALSE(xi.Supprimer(0xFFFFFFFFu));
}

TEST(Xi, VerifierArticleAndLookupModes) {
    TXiEssaiXi xi;
    xi.Inserer(RecXi(10, 5));
    // The flag decides whether number 0 is accepted. It does not excuse a nonzero number, as the
    // null table with number 1 shows.
    EXPECT_NO_THROW(xi.VerifierArticle(0, true));
    EXPECT_THROW(xi.VerifierArticle(0, false), EExceptionArticleInexistant);
    EXPECT_THROW(TXi::VerifierArticle(nullptr, 1, true), EExceptionArticleInexistant);
    EXPECT_NO_THROW(TXi::VerifierArticle(nullptr, 0, true));
    EXPECT_EQ(xi.GetPointeurArticle(2, TModeArticleAbsent::Nul), nullptr);
    EXPECT_EQ(xi.GetPointeurArticle(2, TModeArticleAbsent::Vide)->Cle, 0u);
    EXPECT_EQ(xi.GetPointeurArticle(1, TModeArticleAbsent::Nul)->Valeur, 5);
    try {
        xi.GetPointeurArticle(2, TModeArticleAbsent::Exception);
        // Reached only if nothing was thrown; it fails the test and returns from it.
        FAIL();
    } catch (const EExceptionArticleInexistant& e) {
        EXPECT_EQ(e.Message(), u"Article inexistant");
        EXPECT_EQ(e.Numero(), 2u);
        EXPECT_EQ(e.Xi(), &xi);
    }
    TypeEssaiXi r;
    EXPECT_THROW(xi.LireArticle(3, r), EExceptionArticleInexistant);
}

TEST(Xi, ArticleInexistantNamesTheTableInDebugMode) {
    TXiEssaiXi xi;
    // The flag is global, so it is raised only around the construction. The message keeps its
    // class prefix after the reset, and other tests expect the text without one.
    OptionsLibrairies.debug = true;
    EExceptionArticleInexistant e(&xi, 4);
    OptionsLibrairies.debug = false;
    // The table's own class, not its parent's.
    EXPECT_EQ(e.Message(), u"TXiTypee Article inexistant");
}

TEST(Xi, EssayerLireArticleOnAFreedNumberGivesTheEmptyArticle) {
    TXiEssaiXi xi;
    xi.Inserer(RecXi(1, 11));
    xi.Inserer(RecXi(2, 22));
    xi.Supprimer(1);
    // Nonzero starting values make the checks below prove that a failed read overwrites the
    // record.
    TypeEssaiXi r = RecXi(9, 9, true);
    EXPECT_FALSE(xi.EssayerLireArticle(1, r));
    EXPECT_EQ(r.Cle, 0u);
    EXPECT_EQ(r.Valeur, 0);
    EXPECT_FALSE(r.Actif);
    EXPECT_TRUE(xi.EssayerLireArticle(2, r));
    EXPECT_EQ(r.Valeur, 22);
    EXPECT_FALSE(xi.EssayerLireArticle(0, r));
}

TEST(Xi, RankAndNumberConvertBothWaysWithFewAndManyFreeNumbers) {
    for (int libres : {3, 20}) {
        TXiEssaiXi xi;
        for (int i = 1; i <= 100; ++i) xi.Inserer(RecXi(i));
        // Frees 3, 7, 11 and so on in steps of 4, up to 79 for twenty deletions. Number 100 stays
        // live, so the free list never shrinks. With 3 free, number 4 has rank 3.
        for (int i = 0; i < libres; ++i) xi.Supprimer(uint32_t(3 + i * 4));
        const auto numeros = xi.ListeNumeros();
        ASSERT_EQ(int(numeros.size()), xi.NombreArticles());
        for (size_t r = 0; r < numeros.size(); ++r) {
            EXPECT_EQ(xi.NumeroDeRangCreation(uint32_t(r + 1)), numeros[r]) << libres << " " << r;
            EXPECT_EQ(xi.RangDeNumeroCreation(numeros[r]), r + 1);
        }
        EXPECT_EQ(xi.RangDeNumeroCreation(3), 0u);
        EXPECT_EQ(xi.NumeroDeRangCreation(uint32_t(numeros.size() + 1)), 0u);
        std::vector<uint32_t> filtres;
        xi.FiltrerArticlesExistants({7, 3, 1, 500}, filtres);
        EXPECT_EQ(filtres, (std::vector<uint32_t>{1}));
    }
}

TEST(Xi, ViderRemovesEverythingAndNumberingRestarts) {
    TXiEssaiXi xi;
    for (int i = 1; i <= 30; ++i) xi.Inserer(RecXi(i));
    xi.Supprimer(4);
    xi.Vider();
    EXPECT_EQ(xi.NombreArticles(), 0);
    EXPECT_FALSE(xi.ArticleExiste(1));
    EXPECT_EQ(xi.AllocateurArticles().NbElemsAlloues(), 0u);
    EXPECT_EQ(xi.Inserer(RecXi(1)), 1u);
}

TEST(Xi, BuffersComeZeroFilledOnRequest) {
    TXiEssaiXi xi;
    auto* t = static_cast<TypeEssaiXi*>(xi.AllouerTampon(true));
    EXPECT_EQ(t->Cle, 0u);
    // Dirties the buffer so that a recycled block would show 4 unless the next allocation clears
    // it.
    t->Cle = 4;
    xi.LibererTampon(t, true);
    auto* t2 = static_cast<TypeEssaiXi*>(xi.AllouerTampon(true));
    EXPECT_EQ(t2->Cle, 0u);
    xi.LibererTampon(t2, false);
}
