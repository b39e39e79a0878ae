// The courses table: its value texts and state rules, its defaults, searches and tests,
// and the operation context that stamps the courses written during a user operation.
#include <gtest/gtest.h>

#include "model/planning/Cours.h"
#include "model/planning/MemoCours.h"
#include "model/values/TexteMemoMisEnForme.h"
#include "support/BaseReferences.h"

using namespace orv;
using namespace orv::test;

TEST(CoursTextes, EveryValueGivesItsNameButTjsPoseIsSpelledOut) {
    const char16_t* const etats[] = {u"EnEchec", u"Impose", u"Toujours posé", u"Pose", u"APoser", u"NonPlacable"};
    for (int e = 0; e < 6; ++e) {
        QString t = QStringLiteral("avant");
        EtatCoursEnChaine(TypeEtatCours(e), t);
        EXPECT_EQ(t, QString::fromUtf16(etats[e])) << e;
    }
    QString t;
    RaisonEchecEnChaine(TypeRaisonEchec::TropDeCoursMemeMatiere, t);
    EXPECT_EQ(t, "TropDeCoursMemeMatiere");
    StatusExportationSemravelEnChaine(TypeStatusExportationSemravel::SSM_ExporterSeulementNotation, t);
    EXPECT_EQ(t, "SSM_ExporterSeulementNotation");
    ParenteCoursEnChaine(TypeParenteCours::CoursFils, t);
    EXPECT_EQ(t, "CoursFils");
    GenreFractionnementEnChaine(TypeGenreFractionnement::SansSuperposition, t);
    EXPECT_EQ(t, "SansSuperposition");
    ProtectionAccesEnChaine(TypeProtectionAcces::AccesProtege, t);
    EXPECT_EQ(t, "AccesProtege");
    GenreModifiantEnChaine(TypeGenreModifiant::dmRessource, t);
    EXPECT_EQ(t, "dmRessource");
}

TEST(CoursTextes, AValueOutOfRangeLeavesTheTextOrClearsItWhereSaid) {
    QString t = QStringLiteral("avant");
    EtatCoursEnChaine(TypeEtatCours(6), t);
    EXPECT_EQ(t, "avant");
    RaisonEchecEnChaine(TypeRaisonEchec(9), t);
    EXPECT_EQ(t, "avant");
    ParenteCoursEnChaine(TypeParenteCours(3), t);
    EXPECT_EQ(t, "avant");
    GenreModifiantEnChaine(TypeGenreModifiant(2), t);
    EXPECT_EQ(t, "");
}

TEST(CoursTextes, ACompactabilitySetJoinsItsMembersInValueOrder) {
    QString t = QStringLiteral("avant");
    EnsembleCompactabiliteEnChaine({}, t);
    EXPECT_EQ(t, "");
    EnsembleCompactabiliteEnChaine({TypeGenreCompactabilite::NonEvaluable, TypeGenreCompactabilite::NonIdentique}, t);
    EXPECT_EQ(t, "NonIdentique, NonEvaluable");
    EnsembleCompactabiliteEnChaine({TypeGenreCompactabilite::NonCompactable}, t);
    EXPECT_EQ(t, "NonCompactable");
}

TEST(EtatCours, TheDominantStateIsTheHigherRankAndTheSecondOnATie) {
    // Ranks: EnEchec 6, APoser 5, Pose 4, TjsPose 3, Impose 2, NonPlacable 1.
    const TypeEtatCours parRang[] = {NonPlacable, Impose, TjsPose, Pose, APoser, EnEchec};
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b) {
            SCOPED_TRACE(testing::Message() << a << " " << b);
            EXPECT_EQ(EtatCoursDominant(parRang[a], parRang[b]), parRang[a > b ? a : b]);
        }
}

TEST(EtatCours, TheOlderFormatNumbersStatesZeroOneThreeFourFiveFive) {
    const uint8_t attendus[] = {0, 1, 3, 4, 5, 5};
    for (int e = 0; e < 6; ++e) EXPECT_EQ(EtatCoursFormatAnterieur(TypeEtatCours(e)), attendus[e]) << e;
    for (int e = 0; e < 6; ++e) {
        EXPECT_EQ(EtatCoursPlace(TypeEtatCours(e)), e >= 1 && e <= 3) << e;
        EXPECT_EQ(EtatCoursVerrouille(TypeEtatCours(e)), e == 1 || e == 2) << e;
    }
}

TEST(MemoCours, AMemoIsShapedAsListsShowItAndAMissingOneGivesNothing) {
    TBaseReferences b({QStringLiteral("TXiMemoCours")});
    auto* memos = b.Table<TXiMemoCours>();
    TypeMemoCours m;
    m.Texte = QStringLiteral("Salle équipée\r\nvidéoprojecteur\nclé au secrétariat");
    const uint32_t n = memos->AjouterArticle(m);
    QString t;
    bool coupe = false;
    memos->LireMemoFormate(n, MemoSurUneLigne, QStringLiteral(" / "), 0, t, coupe);
    EXPECT_EQ(t, "Salle équipée / vidéoprojecteur / clé au secrétariat");
    memos->LireMemoFormate(n, MemoPremiereLigne, QString(), 0, t, coupe);
    EXPECT_EQ(t, "Salle équipée");
    EXPECT_TRUE(coupe);
    memos->LireMemoFormate(n, MemoLigneChoisie, QString(), 2, t, coupe);
    EXPECT_EQ(t, "clé au secrétariat");
    EXPECT_FALSE(coupe);
    t = QStringLiteral("avant");
    coupe = true;
    memos->LireMemoFormate(n + 1, MemoSurUneLigne, QStringLiteral(" / "), 0, t, coupe);
    EXPECT_EQ(t, "");
    EXPECT_FALSE(coupe);
}
