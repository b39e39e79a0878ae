// The search for parts sharing students without a link, and the edits the screen of shared
// students makes on what it found, over the tiny generated planning.
#include <gtest/gtest.h>

#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/schema/BaseXiOV.h"
#include "placement/ops/PartieElevesEnCommun.h"
#include "support/ElevesEnCommunEssai.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

class PartieElevesEnCommunTest : public testing::Test {
protected:
    void SetUp() override {
        std::vector<uint32_t> td = TDDe(P.GrandeClasse);
        ASSERT_GE(td.size(), 2u);
        TD1 = td[0];
        TD2 = td[1];
        for (const uint32_t c : P.Classes)
            if (c != P.GrandeClasse) AutreClasse = c;
        ASSERT_NE(AutreClasse, 0u);
        // What the generator shares is not this test's concern: one student per part.
        Configuration().SetLienSelonAutresClasses(false);
        Configuration().SetGestionParEleves(true);
    }
    TBaseXiOV& B() { return *P.Base; }
    TParametresConfiguration& Configuration() { return *B().ObjetRequis<TParametresConfiguration>(); }
    std::vector<uint32_t> TDDe(uint32_t AClasse) {
        TypeEnsembleCardinal td;
        B().ObjetRequis<TRequetesClasses>()->TDDeClasse(AClasse, td);
        std::vector<uint32_t> v;
        for (int32_t i = 0; i < td.Count(); ++i) v.push_back(td[i]);
        return v;
    }
    // The pair rows (class lines left out) as (class, part 1, part 2).
    static std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> Paires(TElevesEnCommun& T) {
        std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> v;
        for (const uint32_t n : T.LignesParties()) {
            const TypePartieEleveEnCommun& p = *T.Paires().GetPointeurArticleExistant(n);
            if (p.NumeroPartie1 != 0) v.emplace_back(p.NumeroClasse, p.NumeroPartie1, p.NumeroPartie2);
        }
        return v;
    }

    test::TPlanningGenere P = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
    uint32_t TD1 = 0, TD2 = 0, AutreClasse = 0;
};

TEST_F(PartieElevesEnCommunTest, FindsUnlinkedPartsSharingStudentsAndNothingElse) {
    const std::vector<uint32_t> classes = ClassesDeLaBase(B());
    TElevesEnCommun t(B());
    test::DelierPartiesEssai(B(), TD1, TD2);
    EXPECT_FALSE(t.Chercher(classes, true));
    EXPECT_EQ(t.NombreLignesParties(), 0);

    const std::vector<uint32_t> partages = test::PartagerElevesEssai(B(), TD1, TD2, 2);
    ASSERT_TRUE(t.Chercher(classes, true));
    // The class line, then its pair, with one row per shared student.
    ASSERT_EQ(t.NombreLignesParties(), 2);
    EXPECT_EQ(Paires(t), (std::vector{std::tuple(P.GrandeClasse, TD1, TD2)}));
    EXPECT_EQ(t.Eleves().NombreArticles(), 2);
    t.AccederPaire(t.LignesParties()[0]);
    EXPECT_TRUE(t.EstLigneClasse());
    t.AccederPaire(t.LignesParties()[1]);
    EXPECT_EQ(t.EtatDuLienCourant(), TypeEtatDuLien::Bonhomme);
    EXPECT_EQ(t.TexteNombreElevesEnCommun(), u"2/2"_qs);
    // A row already there is refused.
    EXPECT_EQ(t.AjouterLignePaire(TD1, TD2, P.GrandeClasse), 0u);

    // Without all classes, only those that link their parts by students.
    TypeRessource r = *B().ObjetRequis<TXiRessource>()->GetPointeurArticleExistant(P.GrandeClasse);
    r.LiensSelonEleves = false;
    B().ObjetRequis<TXiRessource>()->ModifierArticle(P.GrandeClasse, &r);
    EXPECT_FALSE(ExisteElevesEnCommunSansLien(B(), classes));
    EXPECT_TRUE(ExisteElevesEnCommunSansLien(B(), classes, true));
    // Nor across classes: two TD of one class stand for the same class.
    Configuration().SetLienSelonAutresClasses(true);
    EXPECT_FALSE(t.Chercher(classes, false));

    // Linked, they may share.
    auto* liens = B().ObjetRequis<TXiLiensPartie>();
    TypeLiensPartie l;
    liens->InitialiserArticle(&l);
    l.NumeroRessource1 = TD1;
    l.NumeroRessource2 = TD2;
    liens->AjouterArticle(l);
    EXPECT_FALSE(ExisteElevesEnCommunSansLien(B(), classes, true));
}

TEST_F(PartieElevesEnCommunTest, PairsBetweenClassesComeFirstAndOnlyWhenTheBaseLinksAcrossClasses) {
    const std::vector<uint32_t> classes = ClassesDeLaBase(B());
    test::PartagerElevesEssai(B(), TD1, TD2, 1);
    test::PartagerElevesEssai(B(), P.GrandeClasse, AutreClasse, 1);
    TElevesEnCommun t(B());
    ASSERT_TRUE(t.Chercher(classes, true));
    EXPECT_EQ(Paires(t), (std::vector{std::tuple(P.GrandeClasse, TD1, TD2)}));

    Configuration().SetLienSelonAutresClasses(true);
    ASSERT_TRUE(t.Chercher(classes, true));
    const auto paires = Paires(t);
    ASSERT_GE(paires.size(), 2u);
    EXPECT_EQ(std::get<0>(paires.front()), 0u);
    EXPECT_EQ(std::get<0>(paires.back()), P.GrandeClasse);
    const uint32_t premiere = std::min(P.GrandeClasse, AutreClasse),
                   seconde = std::max(P.GrandeClasse, AutreClasse);
    EXPECT_NE(std::find(paires.begin(), paires.end(), std::tuple(0u, premiere, seconde)), paires.end());
    // The first row is the class line of the pairs between classes, the cursor on the pair under it.
    t.AccederPaire(t.LignesParties()[0]);
    EXPECT_TRUE(t.EstLigneClasse());
    EXPECT_EQ(t.Paire().NumeroClasse, 0u);

    // Between two classes, a link exists only over shared students.
    for (const uint32_t n : t.LignesParties()) {
        t.AccederPaire(n);
        if (!t.EstLigneClasse() && t.EntreDeuxClasses()) break;
    }
    ASSERT_TRUE(t.EntreDeuxClasses());
    ASSERT_TRUE(t.AccederElevePaire(0));
    t.BasculerCocheEleve(1);
    EXPECT_EQ(t.EtatDuLienCourant(), TypeEtatDuLien::Rien);
    EXPECT_FALSE(t.BasculerLien());
    EXPECT_EQ(t.EtatDuLienCourant(), TypeEtatDuLien::Rien);
}

TEST_F(PartieElevesEnCommunTest, TogglingStudentsAndLinksFollowsTheSharedStudents) {
    test::PartagerElevesEssai(B(), TD1, TD2, 2);
    TElevesEnCommun t(B());
    ASSERT_TRUE(t.Chercher(ClassesDeLaBase(B()), true));
    const uint32_t paire = t.PaireCourante();
    ASSERT_FALSE(t.EstLigneClasse());
    ASSERT_TRUE(t.AccederElevePaire(0));
    const uint32_t eleve = t.Eleve().NumeroEleve;

    // Twice the same column gives back the state found.
    t.BasculerCocheEleve(1);
    EXPECT_EQ(t.NombreElevesDansLesDeuxParties(), 1);
    EXPECT_EQ(t.PaireCourante(), paire);
    t.BasculerCocheEleve(1);
    EXPECT_EQ(t.NombreElevesDansLesDeuxParties(), 2);
    EXPECT_EQ(t.EtatDuLienCourant(), TypeEtatDuLien::Bonhomme);
    EXPECT_EQ(t.Eleve().NumeroEleve, eleve);

    // Every shared student out of one part: nothing left to resolve; one back: again.
    t.BasculerCocheEleve(2);
    ASSERT_TRUE(t.AccederElevePaire(1));
    t.BasculerCocheEleve(2);
    EXPECT_EQ(t.EtatDuLienCourant(), TypeEtatDuLien::Rien);
    EXPECT_FALSE(t.ExisteLienABonhomme());
    EXPECT_EQ(t.TexteNombreElevesEnCommun(), u"2/0"_qs);
    t.BasculerCocheEleve(2);
    EXPECT_EQ(t.EtatDuLienCourant(), TypeEtatDuLien::Bonhomme);
    EXPECT_TRUE(t.ExisteLienABonhomme());

    // The double click restores the link, and takes it away again.
    EXPECT_TRUE(t.BasculerLien());
    EXPECT_EQ(t.EtatDuLienCourant(), TypeEtatDuLien::Lien);
    EXPECT_FALSE(t.ExisteLienABonhomme());
    EXPECT_TRUE(t.BasculerLien());
    EXPECT_EQ(t.EtatDuLienCourant(), TypeEtatDuLien::Bonhomme);
    t.RetablirTousLesLiens();
    EXPECT_EQ(t.EtatDuLienCourant(), TypeEtatDuLien::Lien);
    EXPECT_FALSE(t.ExisteLienABonhomme());
}

TEST(PartieElevesEnCommun, TheReportCountsWhatChangedInTheSingularOrPlural) {
    TypeResultMiseEnConformite r;
    EXPECT_EQ(TexteRapportMiseEnConformite(r), QString());
    r.ANombreCoursDepositionnes = 2;
    r.ANombreGroupesModifies = 1;
    EXPECT_EQ(TexteRapportMiseEnConformite(r),
              u"Pour respecter la cohérence de l'affectation des étudiants dans les TD:\r\n\r\n"
              u"    - 2 cours ont été dépositionnés\r\n"
              u"    - 1 groupe a eu son contenu modifié\r\n"_qs);
    r = {};
    r.ANombreCoursDepositionnes = 1;
    r.ANombreCoursModifies = 3;
    EXPECT_TRUE(TexteRapportMiseEnConformite(r).endsWith(
        u"    - 1 cours a été dépositionné\r\n    - 3 cours ont eu leur contenu modifié\r\n"_qs));
}

// With no screen registered (service mode), the conformity changes nothing and the check
// still reports the pair.
TEST_F(PartieElevesEnCommunTest, WithoutAScreenTheConformityChangesNothingAndThePairIsStillReported) {
    test::PartagerElevesEssai(B(), TD1, TD2, 1);
    ASSERT_EQ(FabriqueEcranElevesEnCommun(), nullptr);
    const int32_t membres = B().ObjetRequis<TXiRelationRessourceEleve>()->NombreArticles();
    const int32_t liens = B().ObjetRequis<TXiLiensPartie>()->NombreArticles();
    bool modifie = true;
    EXPECT_TRUE(MettreEnConformiteGroupesEleves(B(), ClassesDeLaBase(B()), modifie));
    EXPECT_FALSE(modifie);
    EXPECT_EQ(B().ObjetRequis<TXiRelationRessourceEleve>()->NombreArticles(), membres);
    EXPECT_EQ(B().ObjetRequis<TXiLiensPartie>()->NombreArticles(), liens);
    EXPECT_TRUE(VerifierConformiteGroupesEleves(B(), ClassesDeLaBase(B())));
    TypeResultMiseEnConformite resultat;
    EXPECT_TRUE(VerifierElevesEnCommun(B(), ClassesDeLaBase(B()), true, resultat, nullptr));
}

}  // namespace
}  // namespace orv
