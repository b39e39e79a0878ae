// The people reference lists: their unique keys (texts compared without case), the
// lists that may not be deleted while another table names them, and their lookups.
#include <gtest/gtest.h>

#include <functional>

#include "model/reference/ListesPersonnes.h"
#include "model/reference/Personnel.h"
#include "support/BaseReferences.h"

using namespace orv;

namespace {

// Names the tables the tests below fetch with Table<X>(), among them those that refer to each
// other: places name a country, staff name a civility.
test::TBaseReferences BaseListesPersonnes() {
    return test::TBaseReferences({"TXiCivilite", "TXiPays", "TXiLieu", "TXiProvince", "TXiModaliteAdmission",
                                  "TXiProfession", "TXiSituation", "TXiPersonnel"});
}

// The record is taken by value, so a caller can write it in place as a temporary. Its leading
// number is passed as 0; the number of the new row is the one returned.
template <class X, class T>
uint32_t AjouterListe(X* AXi, T ARecord) {
    return AXi->AjouterArticle(ARecord);
}

}  // namespace

TEST(ListesPersonnes, EachListRefusesASecondRowWithTheSameLabelInAnyCase) {
    // The lambdas below hold b by reference, so it has to outlive the array of cases.
    test::TBaseReferences b = BaseListesPersonnes();
    // Each case adds a first row, then tries a second one: (label, whether it is taken).
    struct Cas {
        const char* liste;
        std::function<uint32_t(const QString&)> ajouter;
    };
    const Cas cas[] = {
        {"civilities",
         [&](const QString& t) {
             return AjouterListe(b.Table<TXiCivilite>(), TypeCivilite{0, t});
         }},
        {"countries by name",
         [&](const QString& t) {
             // Name and nationality are both built from t, so the try with an added "s" differs
             // from the first row in both unique texts, while the code "FR" stays the same.
             return AjouterListe(b.Table<TXiPays>(), TypePays{0, "FR", t, t + "-nat"});
         }},
        {"countries by nationality",
         [&](const QString& t) {
             return AjouterListe(b.Table<TXiPays>(), TypePays{0, "FR", t + "-pays", t});
         }},
        {"places",
         [&](const QString& t) {
             // The second 0 is the country: a place may have none, so this case needs no country
             // row first.
             return AjouterListe(b.Table<TXiLieu>(), TypeLieu{0, 0, t});
         }},
        {"provinces",
         [&](const QString& t) {
             return AjouterListe(b.Table<TXiProvince>(), TypeProvince{0, t});
         }},
        {"admission modes",
         [&](const QString& t) {
             return AjouterListe(b.Table<TXiModaliteAdmission>(), TypeModaliteAdmission{0, t});
         }},
        {"professions",
         [&](const QString& t) {
             return AjouterListe(b.Table<TXiProfession>(), TypeProfession{0, t});
         }},
        {"situations",
         [&](const QString& t) {
             return AjouterListe(b.Table<TXiSituation>(), TypeSituation{0, t});
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.liste);
        // The case's own name goes into the label because the two country cases fill the same
        // table and must not clash with each other.
        const QString premier = QStringLiteral("Élan %1").arg(QString::fromLatin1(c.liste));
        EXPECT_NE(c.ajouter(premier), 0u);
        // A refused row must leave nothing behind: the two country cases each add two accepted
        // rows, which makes the 4 countries counted at the end.
        EXPECT_THROW(c.ajouter(premier.toUpper()), EExceptionCreationImpossible);
        EXPECT_NE(c.ajouter(premier + "s"), 0u);
    }
    // Country codes may repeat: every country above is "FR".
    EXPECT_EQ(b.Table<TXiPays>()->NombreArticles(), 4);
}

TEST(ListesPersonnes, AListNamedByAnotherTableCannotBeDeleted) {
    test::TBaseReferences b = BaseListesPersonnes();
    auto* pays = b.Table<TXiPays>();
    auto* lieux = b.Table<TXiLieu>();
    auto* civilites = b.Table<TXiCivilite>();
    auto* personnels = b.Table<TXiPersonnel>();

    const uint32_t france = AjouterListe(pays, TypePays{0, "FR", "France", QString::fromUtf8("française")});
    const uint32_t suisse = AjouterListe(pays, TypePays{0, "CH", "Suisse", "suisse"});
    const uint32_t lyon = AjouterListe(lieux, TypeLieu{0, france, "Lyon"});
    const uint32_t geneve = AjouterListe(lieux, TypeLieu{0, suisse, QString::fromUtf8("Genève")});
    const uint32_t paris = AjouterListe(lieux, TypeLieu{0, france, "Paris"});
    // Country 0 stands for no country and is accepted, and LieuxDuPays(0) finds such places; a
    // number other than 0 has to be an existing row, which is why 99 is refused further down.
    const uint32_t nulle = AjouterListe(lieux, TypeLieu{0, 0, "Nulle part"});
    // The comparison covers the order too: Lyon was added before Paris, and Genève, added between
    // them, belongs to the other country and is left out.
    EXPECT_EQ(lieux->LieuxDuPays(france), (std::vector<uint32_t>{lyon, paris}));
    EXPECT_EQ(lieux->LieuxDuPays(0), (std::vector<uint32_t>{nulle}));
    EXPECT_THROW(AjouterListe(lieux, TypeLieu{0, 99, "Ailleurs"}), EExceptionReferencementInvalide);

    // The table refuses to delete a country its places name; the screens ask first.
    EXPECT_THROW(pays->SupprimerArticle(suisse), EExceptionReferencementArticleSurSuppression);
    // Genève is the only place naming Suisse, so once it is gone the deletion that has just been
    // refused goes through.
    lieux->SupprimerArticle(geneve);
    EXPECT_NO_THROW(pays->SupprimerArticle(suisse));

    // A civility stays while a member of staff has it; then it may go.
    const uint32_t madame = AjouterListe(civilites, TypeCivilite{0, "Madame"});
    TypePersonnel p;
    p.Nom = "Durand";
    p.NumeroCivilite = madame;
    const uint32_t durand = personnels->AjouterArticle(p);
    // EstSupprimable gives the answer without trying the deletion. Being in use blocks only the
    // deletion: the row may still be modified.
    EXPECT_FALSE(civilites->EstSupprimable(madame));
    EXPECT_TRUE(civilites->EstModifiable(madame));
    personnels->SupprimerArticle(durand);
    EXPECT_TRUE(civilites->EstSupprimable(madame));
}

TEST(ListesPersonnes, NamesOfRowsAreEmptyForNumbersThatAreNotRows) {
    test::TBaseReferences b = BaseListesPersonnes();
    // The country comes first because the place added next refers to its number.
    const uint32_t france =
        AjouterListe(b.Table<TXiPays>(), TypePays{0, "FR", "France", QString::fromUtf8("française")});
    const uint32_t lyon = AjouterListe(b.Table<TXiLieu>(), TypeLieu{0, france, "Lyon"});
    const uint32_t mme = AjouterListe(b.Table<TXiCivilite>(), TypeCivilite{0, "Mme"});
    EXPECT_EQ(b.Table<TXiPays>()->NomPays(france), "France");
    EXPECT_EQ(b.Table<TXiLieu>()->LibelleLieu(lyon), "Lyon");
    EXPECT_EQ(b.Table<TXiCivilite>()->NomCivilite(mme), "Mme");
    // 0 is no row number, and 7 matches none of the single rows added to these tables. The lookups
    // answer with an empty text instead of raising, so callers can pass a reference that was left
    // unset.
    for (uint32_t n : {0u, 7u}) {
        EXPECT_TRUE(b.Table<TXiPays>()->NomPays(n).isEmpty());
        EXPECT_TRUE(b.Table<TXiLieu>()->LibelleLieu(n).isEmpty());
        EXPECT_TRUE(b.Table<TXiCivilite>()->NomCivilite(n).isEmpty());
    }
}
