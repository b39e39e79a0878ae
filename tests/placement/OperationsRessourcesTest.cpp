#include <gtest/gtest.h>

#include "model/planning/RelationsRessource.h"
#include "model/reference/Personnel.h"
#include "placement/ops/Occupation.h"
#include "placement/ops/OperationsRessources.h"
#include "support/FixturePoser.h"

namespace orv {
namespace {

using G = TypeGenreRessource;

struct OperationsRessourcesTest : test::FixturePoser {
    OperationsRessourcesTest() : Parcours(*B), Occupation(Parcours), Operations(Occupation) {}

    // A group of ANombreSalles rooms with AMembres member rooms.
    uint32_t Groupe(int32_t ANombreSalles, int AMembres) {
        const uint32_t g = F.Salle(ANombreSalles);
        for (int i = 0; i < AMembres; ++i) Lier(g, F.Salle());
        return g;
    }
    void AttacherPersonnel(uint32_t ASalle) {
        auto* personnels = B->ObjetRequis<TXiPersonnel>();
        TypePersonnel p;
        personnels->InitialiserArticle(&p);
        p.Nom = QStringLiteral("Appariteur");
        TypeRelationLogisticienSalle r;
        r.NumeroLogisticien = personnels->AjouterArticle(p);
        r.NumeroSalle = ASalle;
        B->ObjetRequis<TXiRelationLogisticienSalle>()->AjouterArticle(r);
    }

    TParcoursPlanning Parcours;
    TOccupationRessource Occupation;
    TOperationsRessources Operations;
};

TEST_F(OperationsRessourcesTest, ComposantesDUnGroupe) {
    const uint32_t groupe = F.Ressource(G::Groupe);
    const uint32_t classe = F.Classe();
    const uint32_t td = F.TD();
    const uint32_t autre = F.Classe();
    Lier(groupe, td);
    Lier(groupe, autre);
    Lier(groupe, classe);
    Lier(groupe, F.Salle());
    EXPECT_EQ(TGroupe::ListeComposantesDeGroupeNumero(Parcours, groupe).Count(), 3);
    const TypeEnsembleRessourceEx ex =
        TGroupe::ListeComposantesExDeGroupeEx(Parcours, Ressources->GetRessourceEx(groupe));
    ASSERT_EQ(ex.Count(), 3);
    EXPECT_EQ(ex[0].Numero, classe);
    EXPECT_EQ(ex[0].Genre, TypeGenreRessourceEx::ClasseEx);
    EXPECT_EQ(ex[2].Genre, TypeGenreRessourceEx::PartieEx);
    // Not a group: nothing.
    EXPECT_EQ(TGroupe::ListeComposantesDeGroupeNumero(Parcours, classe).Count(), 0);
    EXPECT_EQ(TGroupe::ListeComposantesExDeGroupeEx(Parcours, Ressources->GetRessourceEx(classe)).Count(), 0);
}

TEST_F(OperationsRessourcesTest, VerifierNombreSallesDUneSalleSimple) {
    const uint32_t salle = F.Salle();
    const uint32_t gardee = F.Salle();
    AttacherPersonnel(gardee);
    const uint32_t groupe = Groupe(2, 2);
    const uint32_t membre = Parcours.ListerSallesLiees(groupe).front();
    const struct {
        uint32_t Salle;
        int32_t Nombre, Code;
    } cas[] = {
        {9999, 2, vnsRessourceErronee},   {F.Professeur(), 1, vnsRessourceErronee},
        {salle, 1, vnsAccepte},           {salle, 0, vnsAccepte},
        {salle, 3, vnsSalleDevientGroupe}, {gardee, 2, vnsPersonnelAttache},
        {membre, 2, vnsSalleDansGroupe},  {membre, 1, vnsAccepte},
    };
    for (const auto& c : cas) EXPECT_EQ(Operations.VerifierNombreSalles(c.Salle, c.Nombre), c.Code) << c.Salle;
    EXPECT_TRUE(Operations.SalleSimpleDansGroupe(membre));
    EXPECT_FALSE(Operations.SalleSimpleDansGroupe(salle));
}

TEST_F(OperationsRessourcesTest, VerifierNombreSallesDUnGroupe) {
    const uint32_t g = Groupe(3, 2);
    EXPECT_EQ(Operations.VerifierNombreSalles(g, 3), vnsAccepte);
    EXPECT_EQ(Operations.VerifierNombreSalles(g, 5), vnsGroupeAgrandi);
    EXPECT_EQ(Operations.VerifierNombreSalles(g, 2), vnsGroupeReduit);
    EXPECT_EQ(Operations.VerifierNombreSalles(g, 1), vnsGroupeNonVide);
    // Three rooms of the group in one course: two are too few.
    const uint32_t c = F.CoursPlace(1, 0, S(1, 4));
    for (int i = 0; i < 3; ++i) F.Relier(c, g);
    EXPECT_EQ(Operations.VerifierNombreSalles(g, 2), vnsNombreTropFaible);
    const TypeCurseursPlanning avant = Parcours.Curseurs();
    Operations.VerifierNombreSalles(g, 2);
    EXPECT_EQ(Parcours.Curseurs(), avant);
}

TEST_F(OperationsRessourcesTest, GroupeDevenantSalleSimple) {
    // One member room: the group may shrink unless its courses need two rooms at once.
    const uint32_t libre = Groupe(2, 1);
    EXPECT_EQ(Operations.VerifierNombreSalles(libre, 1), vnsGroupeDevientSalle);

    const uint32_t tourAtour = Groupe(2, 1);
    F.Relier(F.CoursPlace(1, 0, S(1, 4)), tourAtour);
    F.Relier(F.CoursPlace(1, 0, S(5, 8)), tourAtour);
    F.Relier(F.CoursPlace(1, 1, S(1, 4)), tourAtour);
    EXPECT_EQ(Operations.VerifierNombreSalles(tourAtour, 1), vnsGroupeDevientSalle);

    const uint32_t ensemble = Groupe(2, 1);
    F.Relier(F.CoursPlace(2, 10, S(3, 3)), ensemble);
    F.Relier(F.CoursPlace(1, 11, S(1, 3)), ensemble);
    EXPECT_EQ(Operations.VerifierNombreSalles(ensemble, 1), vnsPlusDUneSalleSimultanee);

    const uint32_t double_ = Groupe(2, 1);
    const uint32_t c = F.CoursPlace(1, 0, S(1, 4));
    F.Relier(c, double_);
    F.Relier(c, double_, S(2, 2));
    EXPECT_EQ(Operations.VerifierNombreSalles(double_, 1), vnsPlusDUneSalleUtilisee);
}

TEST(OperationsRessources, CorrespondanceDesCodesAuxResultats) {
    const struct {
        int32_t Code;
        bool Modifie;
        const char* Resultat;
    } cas[] = {
        {0, true, ""},
        {1, true, ""},
        {2, true, ""},
        {3, true, ""},
        {4, true, ""},
        {5, false, "TResultatBaseRessourceDansGroupe"},
        {6, false, "TResultatBaseRessourceErronnee"},
        {7, false, "TResultatBaseNombreSallesTropFaible"},
        {8, false, "TResultatBasePlusDUneSalleUtilisee"},
        {9, false, "TResultatBasePlusDUneSalleSimultanee"},
        {10, false, "TResultatBaseGroupeDeSalleNonVide"},
        {11, false, ""},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(VerificationNombreSallesModifie(c.Code), c.Modifie) << c.Code;
        EXPECT_STREQ(ResultatVerificationNombreSalles(c.Code), c.Resultat) << c.Code;
    }
}

}  // namespace
}  // namespace orv
