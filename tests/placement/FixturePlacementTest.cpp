/*
 * Checks the planning fixture that builds courses and resources for tests. It sizes a time grid,
 * adds one unplaced and one placed course, links the placed one to a teacher and a room group,
 * then reads rows back by the numbers their creation returned.
 */
#include <gtest/gtest.h>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "support/FixturePlacement.h"

namespace orv {
namespace {

// The fixture's base holds what a test adds and nothing drawn at random.
TEST(FixturePlacement, HoldsExactlyTheRowsATestAdds) {
    test::TFixturePlacement f(4, 10);
    TBaseXiOV& b = f.Base();
    EXPECT_EQ(f.Temps().PlacesParJour(), 10);
    EXPECT_EQ(f.Temps().NombrePlacesSemaine(), 40);
    EXPECT_EQ(b.ObjetRequis<TXiCours>()->NombreArticles(), 0);
    // The resource table need not start empty, so the test compares with this first count instead
    // of with zero.
    const int32_t ressources = b.ObjetRequis<TXiRessource>()->NombreArticles();

    const uint32_t prof = f.Professeur(), groupe = f.Salle(3);
    const TypeDomaine semaines = test::TFixturePlacement::Semaines(2, 5);
    const uint32_t libre = f.Cours(2, semaines);
    const uint32_t place = f.CoursPlace(3, f.Place(1, 4), semaines, TjsPose);
    const uint32_t r1 = f.Relier(place, prof);
    const uint32_t r2 = f.Relier(place, groupe, test::TFixturePlacement::Semaines(3, 3));
    EXPECT_EQ(b.ObjetRequis<TXiRessource>()->NombreArticles(), ressources + 2);
    EXPECT_EQ(b.ObjetRequis<TXiCours>()->NombreArticles(), 2);

    TypeCours c;
    b.ObjetRequis<TXiCours>()->LireArticle(libre, c);
    EXPECT_EQ(c.Etat, APoser);
    EXPECT_EQ(c.Place, f.Temps().PlaceIndefinie());
    // An unplaced course keeps its weeks in DomainePotentiel; the placed one below has them in
    // DomaineCours.
    EXPECT_EQ(c.DomainePotentiel, semaines);
    b.ObjetRequis<TXiCours>()->LireArticle(place, c);
    EXPECT_EQ(c.Etat, TjsPose);
    // Day 1, slot 4 on days of 10 slots: 1 * 10 + 4 = 14.
    EXPECT_EQ(c.Place, 14);
    EXPECT_EQ(c.DomaineCours, semaines);
    EXPECT_EQ(c.Duree, 3);

    TypeRelationCours rel;
    b.ObjetRequis<TXiRelationCours>()->LireArticle(r1, rel);
    EXPECT_EQ(rel.Genre, TypeGenreRessource::Professeur);
    // Linked without weeks of its own, the relation takes those of the course.
    EXPECT_EQ(rel.DomaineRelation, semaines);
    b.ObjetRequis<TXiRelationCours>()->LireArticle(r2, rel);
    EXPECT_EQ(rel.Genre, TypeGenreRessource::Salle);
    EXPECT_EQ(rel.DomaineRelation, test::TFixturePlacement::Semaines(3, 3));
    TypeRessource r;
    b.ObjetRequis<TXiRessource>()->LireArticle(groupe, r);
    EXPECT_EQ(r.NombreSalles, 3);
}

}  // namespace
}  // namespace orv
