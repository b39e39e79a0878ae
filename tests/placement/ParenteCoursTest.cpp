/*
 * Checks how a course finds its parent, children and siblings, and what follows from that kinship:
 * the weeks they share, the comparison of two courses and protection. The fixture holds one
 * planning cursor and a kinship object built on it, so a test first places the cursor with
 * PositionnerCours, then asks questions that depend on it; other calls take a course number
 * instead. Courses are created through F, tied together with Filiation and edited with Changer
 * before the expectations read them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/planning/SatellitesCours.h"
#include "model/users/CopieUtilisateur.h"
#include "placement/model/ParenteCours.h"
#include "support/FixturePoser.h"

namespace orv {
namespace {

struct ParenteCoursTest : test::FixturePoser {
    ParenteCoursTest() : Parcours(*B), Parente(Parcours) {}

    // Collects course numbers in the order of the walk, reading each from the cursor handed to the
    // callback. AOption adds the starting family member: the parent ahead of its children, or the
    // current course at its place among its siblings.
    std::vector<uint32_t> Visites(bool AFreres, bool AOption) {
        std::vector<uint32_t> v;
        // The comma expression records the course, then returns false, the answer that lets the
        // walk go on to the next one.
        const auto noter = [&v](TParcoursPlanning& p, void*) { return v.push_back(p.CoursCourant()), false; };
        if (AFreres)
            Parente.ParcourirCoursFreres(noter, nullptr, AOption);
        else
            Parente.ParcourirCoursFils(noter, nullptr, AOption);
        return v;
    }

    // Must stay declared before Parente: members are built in declaration order, and Parente is
    // constructed from this cursor.
    TParcoursPlanning Parcours;
    TParenteCours Parente;
};

TEST_F(ParenteCoursTest, NavigationEntrePereEtFils) {
    const uint32_t pere = F.Cours(1, S(1, 20));
    const uint32_t f1 = F.CoursPlace(1, 3, S(1, 5));
    const uint32_t f2 = F.Cours(1, S(6, 10));
    const uint32_t f3 = F.CoursPlace(1, 4, S(11, 12));
    Filiation(pere, f1);
    Filiation(pere, f2);
    Filiation(pere, f3);
    const uint32_t simple = F.Cours(1, S(1, 3));
    Changer(simple, [](TypeCours& c) { c.ParenteCours = TypeParenteCours::CoursSimple; });
    const uint32_t orphelin = F.Cours(1, S(1, 3));
    // Marked as a child but never tied by Filiation, so the search for its parent ends on number 0
    // and the cursor stays put.
    Changer(orphelin, [](TypeCours& c) { c.ParenteCours = TypeParenteCours::CoursFils; });

    Parcours.PositionnerCours(simple);
    EXPECT_FALSE(Parente.PositionnerSurCoursPere());
    EXPECT_EQ(Parcours.CoursCourant(), simple);
    Parcours.PositionnerCours(pere);
    // A parent counts as its own parent course: the call succeeds without moving.
    EXPECT_TRUE(Parente.PositionnerSurCoursPere());
    EXPECT_EQ(Parcours.CoursCourant(), pere);
    Parcours.PositionnerCours(f2);
    EXPECT_TRUE(Parente.PositionnerSurCoursPere());
    EXPECT_EQ(Parcours.CoursCourant(), pere);
    Parcours.PositionnerCours(orphelin);
    EXPECT_EQ(Parente.NumeroCoursPereCourant(), 0u);
    EXPECT_FALSE(Parente.PositionnerSurCoursPere());
    EXPECT_EQ(Parcours.CoursCourant(), orphelin);

    // walks put the cursor back on the course they started from
    Parcours.PositionnerCours(pere);
    EXPECT_EQ(Visites(false, true), (std::vector<uint32_t>{pere, f1, f2, f3}));
    EXPECT_EQ(Parcours.CoursCourant(), pere);
    EXPECT_TRUE(Visites(true, false).empty());  // a parent has no siblings
    Parcours.PositionnerCours(simple);
    EXPECT_TRUE(Visites(true, true).empty());
    Parcours.PositionnerCours(f2);
    EXPECT_EQ(Visites(true, false), (std::vector<uint32_t>{f1, f3}));
    EXPECT_EQ(Visites(true, true), (std::vector<uint32_t>{f1, f2, f3}));
    EXPECT_EQ(Parcours.CoursCourant(), f2);

    // The cursor is on f2, which is not placed, so its weeks 6 to 10 are missing from the union of
    // f1 and f3.
    EXPECT_EQ(Parente.DomaineCoursFreresPlaces(), S(1, 5) + S(11, 12));
    EXPECT_EQ(Parente.DomaineCoursFilsPlaces(pere), S(1, 5) + S(11, 12));
    EXPECT_EQ(Parente.DomainePotentielCoursPere(), S(1, 20));
    EXPECT_EQ(Parente.NombreSemainesCoursFreres(), 5 + 2);
    Parcours.PositionnerCours(pere);
    // These counts start from the cursor, hence the move to the parent: f1 and f3 are placed, f2
    // is not.
    EXPECT_EQ(Parente.NombreCoursFilsPlaces(), 2);
    EXPECT_EQ(Parente.NombreCoursFilsNonPlaces(), 1);
    // A child lists the single relation to its parent, a parent one relation per child.
    EXPECT_EQ(TRelationParenteCours::Liste(Parcours, f1).size(), 1u);
    EXPECT_EQ(TRelationParenteCours::Liste(Parcours, pere).size(), 3u);
}

TEST_F(ParenteCoursTest, FilsMobilesPrennentLesSemainesLibresDuPere) {
    const uint32_t pere = F.Cours(1, S(1, 20));
    const uint32_t place = F.CoursPlace(1, 3, S(1, 5));
    const uint32_t libre = F.Cours(1, S(6, 6));
    for (uint32_t c : {pere, place, libre}) Changer(c, [](TypeCours& x) { x.CoursMobile = true; });
    Filiation(pere, place);
    Filiation(pere, libre);

    // not mobile: nothing moves, cursor included
    const uint32_t fixe = F.Cours(1, S(1, 2));
    Parcours.PositionnerCours(fixe);
    Parente.MettreAJourDomainesPotentielsDesFils(fixe);
    EXPECT_EQ(Parcours.CoursCourant(), fixe);

    // Called on one child, the update reaches its sibling too. The parent's weeks 1 to 20 less the
    // placed weeks 1 to 5 leave 6 to 20 free; libre holds nothing back, being unplaced.
    Parente.MettreAJourDomainesPotentielsDesFils(libre);
    EXPECT_EQ(Lire(libre).DomainePotentiel, S(6, 20));
    EXPECT_EQ(Lire(place).DomainePotentiel, S(1, 20));  // its own placed weeks plus the free ones
}

TEST_F(ParenteCoursTest, ComparaisonParNiveaux) {
    const uint32_t a = F.CoursPlace(2, 5, S(1, 4));
    const uint32_t b = F.Cours(2, S(1, 4));
    const uint16_t tout = 0x7FFF;
    // An unknown course number compares as no difference.
    EXPECT_EQ(Parente.ComparerCours(a, 999, tout), 0u);
    // only the place differs and B is not placed; states APoser and Pose differ though
    EXPECT_EQ(Parente.ComparerCours(a, b, cComparerPlace), 0u);

    struct Cas {
        const char* Nom;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*Changer)(TypeCours&);
        uint16_t Criteres;
        uint32_t Attendu;
    };
    // Each case alters a copy of a's duration and place. For the weeks, a holds 1 to 4: 4 to 8
    // meets it in week 4 and counts as a difference, while 5 to 8 shares no week and gives 0.
    const Cas cas[] = {
        {"duree", [](TypeCours& c) { c.Duree = 3; }, tout, cNiveauStructureDifferente},
        {"typologie", [](TypeCours& c) { c.NumeroTypologie += 1; }, tout, cNiveauAttributsDifferents},
        {"mobilite hors criteres", [](TypeCours& c) { c.CoursMobile = true; }, cComparerDuree, 0},
        {"mobilite", [](TypeCours& c) { c.CoursMobile = true; }, tout, cNiveauAttributsDifferents},
        {"etat place", [](TypeCours& c) { c.Etat = Impose; }, cComparerEtat, 0},
        {"etat non place", [](TypeCours& c) { c.Etat = APoser; }, cComparerEtat, cNiveauPlacementDifferent},
        {"place", [](TypeCours& c) { c.Place = 6; }, tout, cNiveauPlacementDifferent},
        {"semaines qui se rencontrent", [](TypeCours& c) { c.DomaineCours = S(4, 8); }, cComparerDomaine,
         cNiveauPlacementDifferent},
        {"semaines disjointes", [](TypeCours& c) { c.DomaineCours = S(5, 8); }, cComparerDomaine, 0},
        // the first difference found stops the others
        {"duree puis place", [](TypeCours& c) { c.Duree = 1, c.Place = 9; }, tout,
         cNiveauStructureDifferente},
    };
    for (const Cas& k : cas) {
        // A fresh course per case keeps changes from piling up; weeks 10 to 12 are disjoint from
        // a's, so they add no difference of their own.
        const uint32_t autre = F.CoursPlace(2, 5, S(10, 12));
        Changer(autre, k.Changer);
        EXPECT_EQ(Parente.ComparerCours(a, autre, k.Criteres), k.Attendu) << k.Nom;
    }
}

TEST_F(ParenteCoursTest, ComparaisonDesRessourcesDUnCoursMobile) {
    const uint32_t prof = F.Professeur();
    const uint32_t salle = F.Salle();
    const uint32_t a = F.Cours(1, S(1, 10));
    const uint32_t b = F.Cours(1, S(1, 10));
    Changer(b, [](TypeCours& c) { c.CoursMobile = true; });
    F.Relier(a, prof, S(1, 4));
    F.Relier(a, salle);
    F.Relier(b, prof, S(1, 4));
    const uint32_t rb = F.Relier(b, salle);
    EXPECT_EQ(Parente.ComparerCours(a, b, cComparerRessources), 0u);

    TypeRelationCours r;
    // The relation is read whole first, so that writing it back changes its weeks alone.
    RelationsCours->LireArticle(rb, r);
    r.DomaineRelation = S(1, 9);
    RelationsCours->ModifierArticle(rb, r);
    // Relation weeks are compared because the second course, b, is mobile; swapping the arguments
    // puts a in that role.
    EXPECT_EQ(Parente.ComparerCours(a, b, cComparerRessources), cNiveauStructureDifferente);
    // the same difference on a course that is not mobile is not looked at
    EXPECT_EQ(Parente.ComparerCours(b, a, cComparerRessources), 0u);

    F.Relier(a, F.Professeur());
    EXPECT_EQ(Parente.ComparerCours(a, b, cComparerRessources), cNiveauStructureDifferente);
    // With the cursor on b's room relation, the counterpart in a is the relation to the same room.
    Parcours.Curseurs().RelationCours = rb;
    EXPECT_TRUE(Parente.PositionnerSurRelationHomologue(a));
    EXPECT_EQ(Parcours.RelationCoursCourante(), Parcours.PremiereRelationRessourceCours(salle, a));
}

TEST_F(ParenteCoursTest, ProtectionSelonProprietaireEtEnregistrements) {
    auto* copies = B->ObjetRequis<TXiCopieUtilisateur>();
    TypeCopieUtilisateur u;
    copies->InitialiserArticle(&u);
    u.Nom = QStringLiteral("Proprio");
    const uint32_t proprio = copies->AjouterArticle(u);
    u.Nom = QStringLiteral("Autre");
    const uint32_t autre = copies->AjouterArticle(u);
    u.Nom = QStringLiteral("Nomme");
    const uint32_t nomme = copies->AjouterArticle(u);

    const uint32_t pere = F.Cours(1, S(1, 4));
    const uint32_t fils = F.Cours(1, S(1, 4));
    Filiation(pere, fils);
    for (uint32_t c : {pere, fils})
        Changer(c, [proprio](TypeCours& x) {
            x.Protection = TypeProtectionAcces::AccesProtege;
            x.Proprietaire = proprio;
        });
    TypeProtectionCours p;
    // Only the parent gets a record naming a user; the child has none of its own.
    p.NumeroCours = pere;
    p.Administre = {TypeGenreAdministre::User, nomme};
    B->ObjetRequis<TXiProtectionCours>()->AjouterArticle(p);

    EXPECT_FALSE(Parente.CoursEstProtegePour(fils, proprio));
    EXPECT_TRUE(Parente.CoursEstProtegePour(fils, autre));
    EXPECT_FALSE(Parente.CoursEstProtegePour(fils, nomme));  // named on the parent
    // The child's own protection decides: once it is free, others get in although the parent is
    // still protected.
    Changer(fils, [](TypeCours& x) { x.Protection = TypeProtectionAcces::AccesLibre; });
    EXPECT_FALSE(Parente.CoursEstProtegePour(fils, autre));
    // A course number that does not exist is reported as not protected.
    EXPECT_FALSE(Parente.CoursEstProtege(12345));
}

}  // namespace
}  // namespace orv
