// The weighting service on a generated planning in service: the bounds of a fraction as
// one table, the unique fraction, and the weightings that cannot be deleted: the default
// one and one a course names, if only as its T2 weighting.
#include <gtest/gtest.h>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Cours.h"
#include "model/planning/ReferencesCours.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::MessageRefus;

// S comes first because the tables and the service are initialised from it, in declaration order.
// Each test has its own planning.
class ServicePonderationTest : public testing::Test {
protected:
    // A new weighting, 0 when refused.
    uint32_t Nouvelle(int32_t ANumerateur, int32_t ADenominateur) {
        TNumero<TXiPonderation> n;
        try {
            Ponderations->CreerPonderation(ANumerateur, ADenominateur, n);
        } catch (const Exception&) {
            // A refusal must also leave the number at 0, so a caller cannot take it for a created
            // row.
            EXPECT_EQ(n, 0u);
            return 0;
        }
        return n;
    }
    // The pointer to member lets the caller choose which weighting field of the course to set. The
    // row is copied, changed and written back, without going through a service.
    void Nommer(uint32_t ACours, uint32_t TypeCours::*AChamp, uint32_t APonderation) {
        TypeCours c = *Cours->GetPointeurArticleExistant(ACours);
        c.*AChamp = APonderation;
        Cours->ModifierArticle(ACours, c);
    }

    test::TPlanningServicesCours S;
    TXiPonderation* Table = S.Base().ObjetRequis<TXiPonderation>();
    TXiCours* Cours = S.Base().ObjetRequis<TXiCours>();
    Ref<IServicePonderation> Ponderations = ServiceDeLaBaseRequis<IServicePonderation>(*S.Liste());
};

TEST_F(ServicePonderationTest, AFractionIsBoundedByItsTermsAndItsValue) {
    struct Cas {
        int32_t Numerateur, Denominateur;
        bool Acceptee;
    };
    // The value goes up to 10 inclusive and each term up to 999999. 999999/100000 is 9.99999 and
    // passes; 1000000/100000 is exactly 10, so its numerator alone refuses it. -3/-1 is worth 3,
    // but its signs refuse it.
    for (const Cas c : {Cas{999999, 100000, true}, Cas{10, 1, true}, Cas{1, 999999, true},
                        Cas{1000000, 100000, false}, Cas{11, 1, false}, Cas{1, 1000000, false},
                        Cas{0, 0, false}, Cas{5, 0, false}, Cas{-3, -1, false}}) {
        SCOPED_TRACE(testing::Message() << c.Numerateur << '/' << c.Denominateur);
        // Counted again for each case, since the accepted ones stay in the table.
        const int32_t avant = Table->NombreArticles();
        const QString refus = MessageRefus([&] {
            TNumero<TXiPonderation> n;
            Ponderations->CreerPonderation(c.Numerateur, c.Denominateur, n);
        });
        EXPECT_EQ(refus.isEmpty(), c.Acceptee);
        if (!c.Acceptee) {
            // Every refusal of this table bears the same general text, whichever bound is crossed.
            EXPECT_EQ(refus, u"Erreur sur traitement comptabilisée dans les Echecs"_qs);
        }
        EXPECT_EQ(Table->NombreArticles(), avant + (c.Acceptee ? 1 : 0));
    }
    // The same bounds on a change, which leaves the row as it was.
    const uint32_t n = Nouvelle(3, 7);
    ASSERT_NE(n, 0u);
    EXPECT_FALSE(MessageRefus([&] { Ponderations->ModifierPonderation(n, 11, 1); }).isEmpty());
    EXPECT_FALSE(MessageRefus([&] { Ponderations->ModifierPonderation(n, 1, 0); }).isEmpty());
    // After the two refused changes, the numerator is still the 3 of the creation.
    EXPECT_EQ(Table->GetPointeurArticleExistant(n)->Numerateur, 3);
    Ponderations->ModifierPonderation(n, 9, 7);
    EXPECT_EQ(Table->GetPointeurArticleExistant(n)->Numerateur, 9);
}

TEST_F(ServicePonderationTest, AFractionExistsOnce) {
    // The generated planning already has 3/2.
    ASSERT_NE(Table->ChercherFraction(3, 2), 0u);
    EXPECT_EQ(Nouvelle(3, 2), 0u);
    ASSERT_NE(Nouvelle(9, 4), 0u);
    // The first 9/4 was accepted just above, so this refusal comes from the duplicate and not from
    // the bounds.
    EXPECT_EQ(Nouvelle(9, 4), 0u);
    // The same value under another pair is another weighting.
    EXPECT_NE(Nouvelle(6, 4), 0u);
}

TEST_F(ServicePonderationTest, TheDefaultOneAndOneACourseNamesStay) {
    const uint32_t defaut = Table->PonderationParDefaut();
    ASSERT_NE(defaut, 0u);
    // The default weighting is worth 1, which the comparison expects exactly.
    EXPECT_EQ(Table->GetValeur(defaut), 1.0);
    EXPECT_EQ(MessageRefus([&] { Ponderations->SupprimerPonderation(defaut); }),
              u"Le traitement n'est pas autorisé sur un article par défaut"_qs);
    // The default one is protected against a change as well as a deletion.
    EXPECT_FALSE(MessageRefus([&] { Ponderations->ModifierPonderation(defaut, 1, 2); }).isEmpty());

    // Two new weightings: one the course will name, and one nothing refers to.
    const uint32_t t2 = Nouvelle(2, 3), libre = Nouvelle(4, 5), cours = S.P.Cours.at(0);
    Nommer(cours, &TypeCours::NumeroPonderationT2, t2);
    EXPECT_EQ(MessageRefus([&] { Ponderations->SupprimerPonderation(t2); }),
              u"L'élement est déjà affecté"_qs);
    // The free one stands between two that are refused, so its deletion shows that the call went
    // on past the first failure. The result is not null because members failed.
    const Ref<IResultat> r = Ponderations->SupprimerTableauPonderations(
        {t2, libre, defaut}, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(r);
    EXPECT_TRUE(Table->ArticleExiste(t2));
    EXPECT_FALSE(Table->ArticleExiste(libre));
    EXPECT_TRUE(Table->ArticleExiste(defaut));
    // Once the course names the default weighting instead, nothing holds t2 and the same deletion
    // succeeds.
    Nommer(cours, &TypeCours::NumeroPonderationT2, defaut);
    Ponderations->SupprimerPonderation(t2);
    EXPECT_FALSE(Table->ArticleExiste(t2));

    test::TBaseUtilisateursEssai utilisateurs;
    // Connected last, because from here on the service refuses changes for lack of rights.
    utilisateurs.ConnecterConsultation(&S.Base());
    TNumero<TXiPonderation> n;
    EXPECT_EQ(MessageRefus([&] { Ponderations->CreerPonderation(1, 4, n); }), u"Droits insuffisants"_qs);
}

}  // namespace
}  // namespace orv
