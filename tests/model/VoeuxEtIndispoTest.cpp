// Wishes and unavailabilities drawn on the week grid: a course's ranges (its parent's
// for a child), a resource's over a week set (its class's for a part), a group's as the
// union over its members, several combined place by place.
#include <gtest/gtest.h>

#include "model/planning/Cours.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/VoeuxEtIndispo.h"
#include "support/FixtureRequetesRessources.h"

namespace orv {
namespace {

using GVi = TypeGenreRessource;
using test::SemainesRequetes;
constexpr TypeGenreDisponibilite cDispoVi = TypeGenreDisponibilite::GRDisponibilite;
constexpr TypeGenreDisponibilite cVoeuVi = TypeGenreDisponibilite::GRVoeu;

// The first pair is for unavailabilities and the second for wishes. In each pair, h says that the
// place is touched at all and p that it is covered in full, so (true, false) is a partial range.
TypeCacheCouleur EtatVi(bool h1, bool p1, bool h2 = false, bool p2 = false) {
    return {h1, p1, h2, p2};
}

TypeRessourceEx RessourceExVi(TypeGenreRessourceEx g, uint32_t n) {
    TypeRessourceEx r;
    r.Init(g, n);
    return r;
}

// The helpers write rows straight into the tables of the generated base, so each test sets out the
// exact ranges it checks.
struct VoeuxEtIndispo : test::FixtureRequetesRessources {
    // Both ends belong to the range: a range from 0 to 1 covers two places.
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
    // The weeks are the same for every course range, as the tests on courses compare places only.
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
    // A copy of the generated placed course, of that kind.
    uint32_t CopieDeCours(TypeParenteCours AParente) {
        auto* cours = B->ObjetRequis<TXiCours>();
        TypeCours c;
        cours->LireArticle(P.CoursPose, c);
        // The copy must not carry the identity of the course it was read from.
        c.Ident = 0;
        c.ParenteCours = AParente;
        return cours->AjouterArticle(c);
    }
    // The generated base may bring ranges of its own, and these would mix with the ones a test
    // adds.
    void ViderPlagesCours() { B->ObjetRequis<TXiDisponibiliteCours>()->Vider(); }
};

TEST_F(VoeuxEtIndispo, CoursesFullWhereEachHasTheRangeAndChildrenTakeTheirParents) {
    ViderPlagesCours();
    const uint32_t pere = CopieDeCours(TypeParenteCours::CoursPere),
                   fils = CopieDeCours(TypeParenteCours::CoursFils);
    auto* parentes = B->ObjetRequis<TXiRelationParenteCours>();
    TypeRelationParenteCours lien;
    parentes->InitialiserArticle(&lien);
    lien.NumeroCoursPere = pere;
    lien.NumeroCoursFils = fils;
    parentes->AjouterArticle(lien);
    const uint32_t autre = P.CoursPose;
    // The two courses overlap at place 3 only: 2 to 3 for the parent, 3 to 4 for the other. This
    // gives places held by one course and a place held by both.
    PlageCours(pere, cDispoVi, 2, 3);
    PlageCours(pere, cVoeuVi, 10, 10);
    PlageCours(autre, cDispoVi, 3, 4);

    TVoeuxEtIndispoCours v(*B);
    // The child has no range of its own, so everything read below comes from its parent through
    // the link added above.
    v.RemplirVoeuxIndispoCours(std::vector<uint32_t>{fils});
    EXPECT_EQ(v.Domaine(), cDomainePlein);
    EXPECT_EQ(v.GetCacheCouleur(2), EtatVi(true, true));
    EXPECT_EQ(v.GetCacheCouleur(10), EtatVi(false, false, true, true));
    EXPECT_EQ(v.GetCacheCouleur(4), EtatVi(false, false));
    TVoeuxEtIndispoCours duPere(*B);
    duPere.RemplirVoeuxIndispoCours(std::vector<uint32_t>{pere});
    EXPECT_TRUE(v.IdentiqueA(duPere));

    // The same object is filled again: the new result replaces the former one.
    v.RemplirVoeuxIndispoCours(std::vector<uint32_t>{pere, autre});
    EXPECT_EQ(v.GetCacheCouleur(2), EtatVi(true, false));  // only the parent has it
    EXPECT_EQ(v.GetCacheCouleur(3), EtatVi(true, true));   // both have it
    EXPECT_EQ(v.GetCacheCouleur(4), EtatVi(true, false));
}

TEST_F(VoeuxEtIndispo, AResourceRangeIsFullOnlyOverEveryWeekAsked) {
    const uint32_t prof = Nouvelle(GVi::Professeur, "P");
    // The weeks asked for are 2 to 6. Weeks 1 to 10 contain them all, so the place is full; weeks
    // 1 to 4 leave out 5 and 6, so the wish below is partial.
    PlageRessource(prof, cDispoVi, 0, 1, SemainesRequetes(1, 10));
    PlageRessource(prof, cVoeuVi, 5, 5, SemainesRequetes(1, 4));
    PlageRessource(prof, cDispoVi, 7, 7, SemainesRequetes(20, 30));  // weeks apart from those asked
    TVoeuxEtIndispoRessource v(*B);
    const std::vector<TypeRessourceEx> ressources{RessourceExVi(TypeGenreRessourceEx::ProfesseurEx, prof)};
    v.RemplirVoeuxIndispoRessources(ressources, SemainesRequetes(2, 6));
    EXPECT_EQ(v.Domaine(), SemainesRequetes(2, 6));
    EXPECT_EQ(v.GetCacheCouleur(0), EtatVi(true, true));
    EXPECT_EQ(v.GetCacheCouleur(5), EtatVi(false, false, true, false));
    EXPECT_EQ(v.GetCacheCouleur(7), EtatVi(false, false));

    // A list starting with number 0 changes nothing but the week set.
    v.RemplirVoeuxIndispoRessources(
        std::vector<TypeRessourceEx>{RessourceExVi(TypeGenreRessourceEx::ProfesseurEx, 0), ressources[0]},
        SemainesRequetes(1, 1));
    EXPECT_EQ(v.Domaine(), SemainesRequetes(1, 1));
    // Place 0 still shows the former fill, though the second resource of the list is a valid one:
    // the number 0 at the head stops the work before any resource is read.
    EXPECT_EQ(v.GetCacheCouleur(0), EtatVi(true, true));
}

TEST_F(VoeuxEtIndispo, APartTakesItsClassesRangesAndAGroupTheUnionOfItsMembers) {
    const uint32_t classe = Nouvelle(GVi::Classe, "C");
    const uint32_t option = NouvellePartie(classe, GVi::Option, "Latin", "");
    // The range is put on the class alone, so the part can only show it by taking it from its
    // class.
    PlageRessource(classe, cDispoVi, 4, 4, cDomainePlein);
    TVoeuxEtIndispoRessource v(*B);
    v.RemplirVoeuxIndispoRessources(
        std::vector<TypeRessourceEx>{RessourceExVi(TypeGenreRessourceEx::PartieEx, option)},
        SemainesRequetes(1, 5));
    EXPECT_EQ(v.GetCacheCouleur(4), EtatVi(true, true));

    const uint32_t autre = Nouvelle(GVi::Classe, "D");
    const uint32_t groupe = Nouvelle(GVi::Groupe, "G");
    Lier(groupe, classe);
    Lier(groupe, autre);
    PlageRessource(autre, cDispoVi, 4, 4, SemainesRequetes(3, 3));
    // At place 6 one class has weeks 1 to 2 and the other weeks 3 to 5. Together they make up the
    // five weeks asked for, so the weeks are joined before the place is judged full.
    PlageRessource(classe, cDispoVi, 6, 6, SemainesRequetes(1, 2));
    PlageRessource(autre, cDispoVi, 6, 6, SemainesRequetes(3, 5));
    v.RemplirVoeuxIndispoRessources(
        std::vector<TypeRessourceEx>{RessourceExVi(TypeGenreRessourceEx::GroupeEx, groupe)},
        SemainesRequetes(1, 5));
    EXPECT_EQ(v.GetCacheCouleur(4), EtatVi(true, true));
    EXPECT_EQ(v.GetCacheCouleur(6), EtatVi(true, true));  // neither member alone covers the weeks
    EXPECT_EQ(v.GetCacheCouleur(5), EtatVi(false, false));

    TVoeuxEtIndispoCours cours(*B);
    // Courses and resources have separate types for their results, and copying one into the other
    // raises instead of leaving a mixed state.
    EXPECT_THROW(v.Assign(cours), EInvalidCast);
    TVoeuxEtIndispoRessource copie(*B);
    copie.Assign(v);
    EXPECT_TRUE(copie.IdentiqueA(v));
}

}  // namespace
}  // namespace orv
