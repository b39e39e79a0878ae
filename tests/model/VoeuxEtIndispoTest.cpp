// Wishes and unavailabilities drawn on the week grid: a course's ranges (its parent's
// for a child), a resource's over a week set (its class's for a part), a group's as the
// union over its members, several combined place by place.
#include <gtest/gtest.h>

#include "model/planning/Cours.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/VoeuxEtIndispo.h"
#include "support/FixtureRequetesRessources.h"

namespace orv {
namespace {

using G = TypeGenreRessource;
using test::SemainesRequetes;
constexpr TypeGenreDisponibilite Dispo = TypeGenreDisponibilite::GRDisponibilite;
constexpr TypeGenreDisponibilite Voeu = TypeGenreDisponibilite::GRVoeu;

TypeCacheCouleur Etat(bool h1, bool p1, bool h2 = false, bool p2 = false) {
    return {h1, p1, h2, p2};
}

TypeRessourceEx Ex(TypeGenreRessourceEx g, uint32_t n) {
    TypeRessourceEx r;
    r.Init(g, n);
    return r;
}

struct VoeuxEtIndispo : test::FixtureRequetesRessources {
    uint32_t PlageRessource(uint32_t r, TypeGenreDisponibilite g, int32_t debut, int32_t fin, TypeDomaine d) {
        auto* t = B->ObjetRequis<TXiDisponibiliteRessource>();
        TypeDisponibiliteRessource p;
        t->InitialiserArticle(&p);
        p.Genre = g;
        p.NumeroRessource = r;
        p.PlaceDebut = debut;
        p.PlaceFin = fin;
        p.DomaineDisponibilite = d;
        return t->AjouterArticle(p);
    }
    uint32_t PlageCours(uint32_t c, TypeGenreDisponibilite g, int32_t debut, int32_t fin) {
        auto* t = B->ObjetRequis<TXiDisponibiliteCours>();
        TypeDisponibiliteCours p;
        t->InitialiserArticle(&p);
        p.Genre = g;
        p.NumeroCours = c;
        p.PlaceDebut = debut;
        p.PlaceFin = fin;
        p.DomaineDisponibilite = SemainesRequetes(1, 2);
        return t->AjouterArticle(p);
    }
    void ViderPlagesCours() { B->ObjetRequis<TXiDisponibiliteCours>()->Vider(); }
};

TEST_F(VoeuxEtIndispo, CoursesFullWhereEachHasTheRangeAndChildrenTakeTheirParents) {
    ViderPlagesCours();
    ASSERT_FALSE(P.CoursEnfants.empty());
    const uint32_t pere = P.CoursParent, fils = P.CoursEnfants.at(0), autre = P.CoursPose;
    PlageCours(pere, Dispo, 2, 3);
    PlageCours(pere, Voeu, 10, 10);
    PlageCours(autre, Dispo, 3, 4);

    TVoeuxEtIndispoCours v(*B);
    v.RemplirVoeuxIndispoCours(std::vector<uint32_t>{fils});
    EXPECT_EQ(v.Domaine(), cDomainePlein);
    EXPECT_EQ(v.GetCacheCouleur(2), Etat(true, true));
    EXPECT_EQ(v.GetCacheCouleur(10), Etat(false, false, true, true));
    EXPECT_EQ(v.GetCacheCouleur(4), Etat(false, false));
    TVoeuxEtIndispoCours duPere(*B);
    duPere.RemplirVoeuxIndispoCours(std::vector<uint32_t>{pere});
    EXPECT_TRUE(v.IdentiqueA(duPere));

    v.RemplirVoeuxIndispoCours(std::vector<uint32_t>{pere, autre});
    EXPECT_EQ(v.GetCacheCouleur(2), Etat(true, false));  // only the parent has it
    EXPECT_EQ(v.GetCacheCouleur(3), Etat(true, true));   // both have it
    EXPECT_EQ(v.GetCacheCouleur(4), Etat(true, false));
}

TEST_F(VoeuxEtIndispo, AResourceRangeIsFullOnlyOverEveryWeekAsked) {
    const uint32_t prof = Nouvelle(G::Professeur, "P");
    PlageRessource(prof, Dispo, 0, 1, SemainesRequetes(1, 10));
    PlageRessource(prof, Voeu, 5, 5, SemainesRequetes(1, 4));
    PlageRessource(prof, Dispo, 7, 7, SemainesRequetes(20, 30));  // weeks apart from those asked
    TVoeuxEtIndispoRessource v(*B);
    const std::vector<TypeRessourceEx> ressources{Ex(TypeGenreRessourceEx::ProfesseurEx, prof)};
    v.RemplirVoeuxIndispoRessources(ressources, SemainesRequetes(2, 6));
    EXPECT_EQ(v.Domaine(), SemainesRequetes(2, 6));
    EXPECT_EQ(v.GetCacheCouleur(0), Etat(true, true));
    EXPECT_EQ(v.GetCacheCouleur(5), Etat(false, false, true, false));
    EXPECT_EQ(v.GetCacheCouleur(7), Etat(false, false));

    // A list starting with number 0 changes nothing but the week set.
    v.RemplirVoeuxIndispoRessources(std::vector<TypeRessourceEx>{Ex(TypeGenreRessourceEx::ProfesseurEx, 0),
                                                                  ressources[0]},
                                    SemainesRequetes(1, 1));
    EXPECT_EQ(v.Domaine(), SemainesRequetes(1, 1));
    EXPECT_EQ(v.GetCacheCouleur(0), Etat(true, true));
}

TEST_F(VoeuxEtIndispo, APartTakesItsClassesRangesAndAGroupTheUnionOfItsMembers) {
    const uint32_t classe = Nouvelle(G::Classe, "C");
    const uint32_t option = NouvellePartie(classe, G::Option, "Latin", "");
    PlageRessource(classe, Dispo, 4, 4, cDomainePlein);
    TVoeuxEtIndispoRessource v(*B);
    v.RemplirVoeuxIndispoRessources(std::vector<TypeRessourceEx>{Ex(TypeGenreRessourceEx::PartieEx, option)},
                                    SemainesRequetes(1, 5));
    EXPECT_EQ(v.GetCacheCouleur(4), Etat(true, true));

    const uint32_t autre = Nouvelle(G::Classe, "D");
    const uint32_t groupe = Nouvelle(G::Groupe, "G");
    Lier(groupe, classe);
    Lier(groupe, autre);
    PlageRessource(autre, Dispo, 4, 4, SemainesRequetes(3, 3));
    PlageRessource(classe, Dispo, 6, 6, SemainesRequetes(1, 2));
    PlageRessource(autre, Dispo, 6, 6, SemainesRequetes(3, 5));
    v.RemplirVoeuxIndispoRessources(std::vector<TypeRessourceEx>{Ex(TypeGenreRessourceEx::GroupeEx, groupe)},
                                    SemainesRequetes(1, 5));
    EXPECT_EQ(v.GetCacheCouleur(4), Etat(true, true));
    EXPECT_EQ(v.GetCacheCouleur(6), Etat(true, true));  // neither member alone covers the weeks
    EXPECT_EQ(v.GetCacheCouleur(5), Etat(false, false));

    TVoeuxEtIndispoCours cours(*B);
    EXPECT_THROW(v.Assign(cours), EInvalidCast);
    TVoeuxEtIndispoRessource copie(*B);
    copie.Assign(v);
    EXPECT_TRUE(copie.IdentiqueA(v));
}

}  // namespace
}  // namespace orv
