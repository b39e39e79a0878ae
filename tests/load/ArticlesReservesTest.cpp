#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "load/ChargeurTable.h"
#include "xi/XiClientServeur.h"

using namespace orv;

namespace {

// Jeton: shared by the records a test builds, so that its count shows those still alive.
struct TNomReserve {
    QString Nom;
    std::shared_ptr<int> Jeton;
};
using CleNomReserve = TCle<Champ<&TNomReserve::Nom>>;

struct TXiNomsReserves : TXiTypee<TNomReserve> {
    TXiNomsReserves() { ParNom = CreerIndex<CleNomReserve>(true); }
    TIndexComparaison<TNomReserve, CleNomReserve>* ParNom;
};

}  // namespace

// Articles set aside are built elsewhere, then inserted or given back: each record built
// is destroyed once, the refused one included, and the article the table had prepared
// stays the prepared one.
TEST(ArticlesReserves, SetAsideBuiltInsertedOrGivenBackLeaveNoRecordBehind) {
    const auto jeton = std::make_shared<int>(0);
    {
        TXiNomsReserves xi;
        TChargeurTable chargeur(&xi);
        void* prepare = chargeur.PreparerArticle();
        std::vector<TArticleXi_*> articles;
        chargeur.ReserverArticles(4, articles);
        ASSERT_EQ(articles.size(), 4u);
        const char16_t* noms[] = {u"a", u"b", u"A"};
        for (int i = 0; i < 3; ++i) {
            chargeur.ConstruireArticleReserve(articles[size_t(i)]);
            auto* record = static_cast<TNomReserve*>(xi.ContenuArticle(articles[size_t(i)]));
            EXPECT_TRUE(record->Nom.isNull() && !record->Jeton);  // a fresh record
            *record = {QString::fromUtf16(noms[i]), jeton};
        }
        EXPECT_EQ(jeton.use_count(), 4);

        EXPECT_EQ(chargeur.InsererArticleReserve(articles[0]), 1u);
        EXPECT_EQ(chargeur.InsererArticleReserve(articles[1]), 2u);
        EXPECT_EQ(chargeur.InsererArticleReserve(articles[2]), 0u);  // the same name: refused
        EXPECT_EQ(chargeur.PreparerArticle(), prepare);
        chargeur.AbandonnerArticleReserve(articles[2], true);
        chargeur.AbandonnerArticleReserve(articles[3], false);
        EXPECT_EQ(jeton.use_count(), 3);
        EXPECT_EQ(xi.AllocateurArticles().NbElemsAlloues(), 3u);  // two articles and the prepared one
        EXPECT_EQ(xi.ParNom->ChercherPremier(TNomReserve{u"B"_qs, {}}), 2u);
        EXPECT_EQ(static_cast<const TNomReserve*>(xi.ContenuArticle(xi.Article(1)))->Nom, u"a");
    }
    EXPECT_EQ(jeton.use_count(), 1);
}
