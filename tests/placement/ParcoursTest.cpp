/*
 * Exercises the planning walker, which holds cursors on the current resource, course and relation
 * and calls back for each record it visits. A callback reads the cursors to learn where it is, and
 * returns true to stop the walk or false to go on. Many walks start from the resource or course
 * cursor, so a test positions it first. The tests cover week filters, grouped room relations,
 * links between classes and parts, cursor restoration, and the per-base counter that suspends
 * course compaction.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/Eleve.h"
#include "model/planning/RelationRessourceEleve.h"
#include "placement/ops/Parcours.h"
#include "support/FabriqueRessources.h"
#include "support/FixturePoser.h"

namespace orv {
namespace {

using G = TypeGenreRessource;

// Wraps the walks in helpers that return vectors, so that the order and number of visits can be
// compared in one line.
struct ParcoursTest : test::FixturePoser {
    ParcoursTest() : Parcours(*B) {}

    // Empties the weeks of an existing relation while keeping the relation itself, which is the
    // case that the flag accepting empty weeks is meant for.
    void ViderSemainesRelation(uint32_t ARelation) {
        TypeRelationCours r;
        RelationsCours->LireArticle(ARelation, r);
        r.DomaineRelation = {};
        RelationsCours->ModifierArticle(ARelation, r);
    }
    // The (course, relation) pairs a walk over the current resource visits.
    struct Visite {
        uint32_t Cours, Relation;
        // Lets the tests compare whole vectors of visits; both the course and the relation must
        // match.
        bool operator==(const Visite&) const = default;
    };
    // Walks from the current resource, so the caller must position it beforehand. The callback
    // returns false every time, so the walk runs to its end and the vector holds each visit in
    // order.
    std::vector<Visite> CoursVisites(TypeDomaine ADomaine, bool ASansFiltre = false,
                                     bool AAccepterVide = false, bool ASansRegroupement = false) {
        std::vector<Visite> v;
        Parcours.ParcourirCoursDeRessource(
            [&v](TParcoursPlanning& p, void*) {
                v.push_back({p.CoursCourant(), p.RelationCoursCourante()});
                return false;
            },
            nullptr, ADomaine, ASansFiltre, AAccepterVide, ASansRegroupement);
        return v;
    }
    // Unlike CoursVisites, this sets the resource cursor itself.
    std::vector<uint32_t> Composantes(uint32_t ARessource, bool AAvecPartiesLiees = false) {
        Parcours.PositionnerRessource(ARessource);
        std::vector<uint32_t> v;
        // push_back returns nothing, so the comma expression records the component and then yields
        // false to continue.
        Parcours.ParcourirComposantesRessource(
            [&v](TParcoursPlanning& p, void*) { return v.push_back(p.RessourceCourante()), false; }, nullptr,
            AAvecPartiesLiees);
        return v;
    }

    TParcoursPlanning Parcours;
};

TEST_F(ParcoursTest, CoursDeRessourceFiltresParSemaines) {
    const uint32_t prof = F.Professeur();
    const uint32_t c1 = F.Cours(1, S(1, 10));
    const uint32_t c2 = F.Cours(1, S(20, 30));
    const uint32_t c3 = F.Cours(1, S(1, 30));
    const uint32_t r1 = F.Relier(c1, prof);
    const uint32_t r2 = F.Relier(c2, prof);
    const uint32_t r3 = F.Relier(c3, prof, S(25, 30));
    // c3 runs in weeks 1 to 30, yet its relation now has no weeks. It therefore drops out of the
    // week filters below, even the one for the full year.
    ViderSemainesRelation(r3);
    Parcours.PositionnerRessource(prof);

    EXPECT_EQ(CoursVisites(S(5, 5)), (std::vector<Visite>{{c1, r1}}));
    EXPECT_EQ(CoursVisites(S(1, 52)), (std::vector<Visite>{{c1, r1}, {c2, r2}}));
    // empty weeks: nothing without a flag; with AAccepterVide only the relation without weeks
    EXPECT_TRUE(CoursVisites({}).empty());
    // The callback would return true at its first call, so a false result shows that it is not
    // called at all.
    EXPECT_FALSE(
        Parcours.ParcourirCoursDeRessource([](TParcoursPlanning&, void*) { return true; }, nullptr, {}));
    EXPECT_EQ(CoursVisites({}, false, true), (std::vector<Visite>{{c3, r3}}));
    // Without filtering, the three relations are visited whatever their weeks, even with an empty
    // filter.
    EXPECT_EQ(CoursVisites({}, true).size(), 3u);
    // the course's potential weeks must meet the relation's and the filter together
    Changer(c1, [](TypeCours& c) { c.DomainePotentiel = S(40, 45); });
    // c1 may now only take place in weeks 40 to 45, and its relation has none of them. The filter
    // for the year overlaps each of the two separately, which is not enough.
    EXPECT_TRUE(CoursVisites(S(1, 52)) == (std::vector<Visite>{{c2, r2}}));
}

// A resource counting three rooms can be linked several times to one course, once for each room
// used. The walks treat such a run of relations as one visit, unless the last flag asks for them
// separately.
TEST_F(ParcoursTest, SalleMultipleRegroupeSesRelations) {
    const uint32_t salles = F.Salle(3);
    const uint32_t c = F.Cours(1, S(1, 30));
    F.Relier(c, salles, S(1, 2));
    F.Relier(c, salles, S(10, 10));
    const uint32_t derniere = F.Relier(c, salles, S(20, 21));
    Parcours.PositionnerRessource(salles);

    EXPECT_EQ(CoursVisites(S(1, 52)), (std::vector<Visite>{{c, derniere}}));
    EXPECT_EQ(CoursVisites(S(1, 52), false, false, true).size(), 3u);
    // the run qualifies on the union of its weeks
    EXPECT_EQ(CoursVisites(S(21, 21)).size(), 1u);
    // The list goes through the same grouping, so the course appears once and not three times.
    EXPECT_EQ(Parcours.ListerCoursDeRessource(salles, S(1, 52)), std::vector<uint32_t>{c});

    // from the course's side too: one visit, on the run's last relation
    Parcours.PositionnerCours(c);
    std::vector<uint32_t> relations;
    Parcours.ParcourirRessourcesDuCours(
        [&relations](TParcoursPlanning& p, void*) {
            return relations.push_back(p.RelationCoursCourante()), false;
        },
        nullptr, cDomainePlein);
    EXPECT_EQ(relations, std::vector<uint32_t>{derniere});
    relations.clear();
    // The walk limited to one genre must group in the same way as the walk over all of the
    // course's resources.
    Parcours.ParcourirRessourcesDuCoursDeGenre(
        G::Salle,
        [&relations](TParcoursPlanning& p, void*) {
            return relations.push_back(p.RelationCoursCourante()), false;
        },
        nullptr, cDomainePlein);
    EXPECT_EQ(relations, std::vector<uint32_t>{derniere});

    // The table is indexed from 0 for week 1: entry 0 is week 1 and entry 9 is week 10, both taken
    // by one room. Entry 2 is week 3, which none of the three relations covers.
    const TypeOccupationsParSemaine occ = Parcours.OccupationsSalleParSemaine(salles, c);
    EXPECT_EQ(occ[0], 1);
    EXPECT_EQ(occ[9], 1);
    EXPECT_EQ(occ[2], 0);
}

TEST_F(ParcoursTest, UnRappelQuiArreteRemetLesCurseurs) {
    const uint32_t prof = F.Professeur();
    const uint32_t autre = F.Professeur();
    std::vector<uint32_t> cours;
    for (int i = 0; i < 3; ++i) {
        cours.push_back(F.Cours(1, S(1, 5)));
        F.Relier(cours.back(), prof);
    }
    Parcours.PositionnerRessource(prof);
    // A teacher's number serves as the course cursor here; it is only compared before and after,
    // so it need not belong to a course.
    Parcours.PositionnerCours(autre);
    const TypeCurseursPlanning avant = Parcours.Curseurs();

    int appels = 0;
    const bool r = Parcours.ParcourirCoursDeRessource(
        [&appels](TParcoursPlanning& p, void*) {
            p.PositionnerRessource(9999);  // a callback may move any cursor
            // Stops at the second of three courses, so a walk that ignored the answer would be
            // seen in the call count.
            return ++appels == 2;
        },
        nullptr, cDomainePlein);
    EXPECT_TRUE(r);
    EXPECT_EQ(appels, 2);
    // The cursors come back even after an early stop, and even though the callback moved one of
    // them.
    EXPECT_EQ(Parcours.Curseurs(), avant);

    // the last callback's answer is the walk's
    EXPECT_FALSE(Parcours.ParcourirCoursDesRessources({prof, 12345}, cDomainePlein, nullptr,
                                                      [](TParcoursPlanning&, void*) { return false; }));
    EXPECT_EQ(Parcours.Curseurs(), avant);
}

// The links are laid out so that each flag has something to add: td1 is tied to td2 in its own
// class and to tdAutre in another, and the group holds both classes. What counts as a component
// depends on the genre of the resource.
TEST_F(ParcoursTest, ComposantesSelonLeGenre) {
    const uint32_t prof = F.Professeur();
    const uint32_t classe = F.Classe();
    const uint32_t td1 = Partie(classe);
    const uint32_t td2 = Partie(classe);
    const uint32_t opt = Partie(classe, G::Option, {});
    const uint32_t autreClasse = F.Classe();
    const uint32_t tdAutre = Partie(autreClasse);
    LierParties(td1, tdAutre);
    LierParties(td2, td1);
    const uint32_t groupe = F.Ressource(G::Groupe);
    Lier(groupe, classe);
    Lier(groupe, autreClasse);

    int appels = 0;
    Parcours.PositionnerRessource(prof);
    // A teacher has no components. The callback returns true, so the false result and the zero
    // count both show that it was not called.
    EXPECT_FALSE(Parcours.ParcourirComposantesRessource(
        [&appels](TParcoursPlanning&, void*) { return ++appels, true; }, nullptr));
    EXPECT_EQ(appels, 0);

    EXPECT_EQ(Composantes(classe), (std::vector<uint32_t>{td1, td2, opt}));
    // With the flag, tdAutre joins the class's three parts because it is linked to td1, one of
    // them.
    EXPECT_EQ(Composantes(classe, true), (std::vector<uint32_t>{td1, td2, opt, tdAutre}));
    // A group yields its classes and does not go down to their parts.
    EXPECT_EQ(Composantes(groupe), (std::vector<uint32_t>{classe, autreClasse}));
    // a part: itself, then its linked parts of the same class (any class with the flag)
    EXPECT_EQ(Composantes(td1), (std::vector<uint32_t>{td1, td2}));
    EXPECT_EQ(Composantes(td1, true), (std::vector<uint32_t>{td1, td2, tdAutre}));
    Parcours.PositionnerRessource(classe);
    // The count works on the current resource and matches the walk without the flag: td1, td2 and
    // opt.
    EXPECT_EQ(Parcours.NombreComposantesRessource(), 3);

    EXPECT_EQ(Parcours.PartiesLieesDeRessource(classe), std::vector<uint32_t>{tdAutre});
    EXPECT_EQ(Parcours.NombreMembresDeGroupe(groupe), 2);
    Parcours.PositionnerRessource(classe);
    EXPECT_TRUE(Parcours.EstMembreDuGroupe(groupe));
    // Moves the cursor from the part to the class it belongs to, so the next line checks the
    // position as well as the answer.
    EXPECT_TRUE(Parcours.PositionnerSurRessourceDeRattachement(td1));
    EXPECT_EQ(Parcours.RessourceCourante(), classe);
}

TEST_F(ParcoursTest, PresenceDUneRessourceDansUnCours) {
    const uint32_t classe = F.Classe();
    const uint32_t td = Partie(classe);
    const uint32_t c = F.CoursPlace(1, 0, S(1, 20));
    F.Relier(c, td, S(1, 4));
    F.Relier(c, classe, S(10, 12));
    // Cuts the course's own weeks to 1 to 11, one week short of the class's relation, so that
    // using them or not gives a different result.
    Changer(c, [](TypeCours& x) { x.DomaineCours = S(1, 11); });

    struct Cas {
        bool DomaineCours, Composantes, Rattachement;
        TypeDomaine Attendu;
    };
    // The part's own relation gives weeks 1 to 4. Adding the class it belongs to brings weeks 10
    // to 12. Taking the course's weeks into account as well removes week 12, leaving 1 to 4 and 10
    // to 11.
    for (const Cas& k : {Cas{false, false, false, S(1, 4)}, Cas{false, false, true, S(1, 4) + S(10, 12)},
                         Cas{true, false, true, S(1, 4) + S(10, 11)}}) {
        EXPECT_EQ(
            Parcours.DomainePresenceRessourceDansCours(td, c, k.DomaineCours, k.Composantes, k.Rattachement),
            k.Attendu)
            << k.DomaineCours << k.Composantes << k.Rattachement;
    }
    EXPECT_TRUE(Parcours.RessourcePresenteDansCours(td, c, S(3, 3), false));
    EXPECT_FALSE(Parcours.RessourcePresenteDansCours(td, c, S(5, 9), false));
    // The class's relation covers week 12, but the course now stops at week 11.
    EXPECT_FALSE(Parcours.RessourcePresenteDansCours(classe, c, S(12, 12), true));
    // The part and its class are linked separately and both count, although one is contained in
    // the other.
    EXPECT_EQ(Parcours.NombrePromotionsDuCours(c), 2);
}

TEST_F(ParcoursTest, PartiesDUneClasseParPartitionEtLiensPourLExport) {
    const uint32_t classe = F.Classe();
    const uint32_t a1 = Partie(classe, G::TD, QStringLiteral("A"));
    const uint32_t a2 = Partie(classe, G::TD, QStringLiteral("A"));
    const uint32_t b1 = Partie(classe, G::TD, QStringLiteral("B"));
    const uint32_t opt = Partie(classe, G::Option, {});
    // The walker takes a partition by number, so it is looked up from the class and the name.
    const uint32_t partitionA =
        B->ObjetRequis<TXiPartition>()->ChercherPartition(classe, QStringLiteral("A"));
    LierParties(b1, a1);

    std::vector<uint32_t> liees;
    // a1 and a2 are in the excluded partition A, which leaves b1. The return value is the number
    // found.
    EXPECT_EQ(Parcours.ListerRessourcesLieesHorsPartition(classe, G::TD, partitionA, liees), 1);
    EXPECT_EQ(liees, std::vector<uint32_t>{b1});
    // Partition 0 excludes none, so a1, a2 and b1 all count. The option does not, because TD is
    // asked for.
    EXPECT_EQ(Parcours.ListerRessourcesLieesHorsPartition(classe, G::TD, 0, liees), 3);
    // Emptied so that the exact comparison below sees the results of the next call alone.
    liees.clear();
    // a part asked with its own genre: itself, then its linked parts
    Parcours.ListerRessourcesLieesHorsPartition(b1, G::TD, 0, liees);
    EXPECT_EQ(liees, (std::vector<uint32_t>{b1, a1}));

    uint32_t unique = 0;
    // Succeeds only when there is exactly one match: the class has one option, but three TD parts.
    EXPECT_TRUE(Parcours.UniqueRessourceLieeDeGenre(classe, G::Option, unique));
    EXPECT_EQ(unique, opt);
    EXPECT_FALSE(Parcours.UniqueRessourceLieeDeGenre(classe, G::TD, unique));
    // The link was created from b1 to a1 and is found when asked the other way round. A part is
    // also linked to its class, whereas a2 and b1 merely share that class, which does not link
    // them.
    EXPECT_TRUE(Parcours.RessourcesLiees(a1, b1));
    EXPECT_TRUE(Parcours.RessourcesLiees(a2, classe));
    EXPECT_FALSE(Parcours.RessourcesLiees(a2, b1));

    // the links of the fixture are shown and extracted
    EXPECT_EQ(Parcours.NombreRelationsPourExport(G::TD, 2, false), 3);
    EXPECT_EQ(Parcours.NombreRelationsPourExport(G::TD, 1, false), 0);
    // Three TD parts and one option make 4.
    EXPECT_EQ(Parcours.NombreRelationsPourExport(G::Classe, 2, true), 0 + 3 + 1);
    // Ranks start at 1: with four relations counted above, rank 4 is the last and rank 5 fails.
    ASSERT_TRUE(Parcours.PositionnerSurRelationPourExport(G::Classe, 2, 4));
    EXPECT_FALSE(Parcours.PositionnerSurRelationPourExport(G::Classe, 2, 5));
}

// Suspension is a counter and not a switch, so nested suspensions each need their own resume. It
// belongs to one base, and the second fixture provides another base to check that.
TEST_F(ParcoursTest, LaSuspensionDuCompactageSeCompteParBaseEtNeDescendPasSousZero) {
    test::TFixturePlacement autre;
    ASSERT_FALSE(CompactageCoursSuspendu(*B));
    SuspendreCompactageCours(*B);
    SuspendreCompactageCours(*B);
    // Two suspensions and one resume leave the level at 1, so compaction is still suspended.
    ReprendreCompactageCours(*B);
    EXPECT_TRUE(CompactageCoursSuspendu(*B));
    // Another base's courses are compacted meanwhile.
    EXPECT_FALSE(CompactageCoursSuspendu(autre.Base()));
    ReprendreCompactageCours(*B);
    // One resume too many. If the level went down to -1, the next suspension would only bring it
    // back to 0 and have no effect, which the check after it would reveal.
    ReprendreCompactageCours(*B);
    EXPECT_FALSE(CompactageCoursSuspendu(*B));
    SuspendreCompactageCours(*B);
    EXPECT_TRUE(CompactageCoursSuspendu(*B));
    ReprendreCompactageCours(*B);
    EXPECT_EQ(NiveauSuspensionCompactageCours(*B), 0);
}

// From a room group, the walk covers the group's own courses and then those of each member room.
// It starts from the resource cursor and moves it to the room being visited.
TEST_F(ParcoursTest, CoursDuGroupeDeSallesEtDeChacuneDeSesSalles) {
    const uint32_t groupe = F.Ressource(G::Salle);
    const uint32_t s1 = F.Ressource(G::Salle);
    const uint32_t s2 = F.Ressource(G::Salle);
    const uint32_t autre = F.Ressource(G::Salle);
    Lier(groupe, s1);
    Lier(groupe, s2);
    Lier(groupe, groupe);  // a room related to itself is not one of its rooms twice
    const uint32_t dansGroupe = F.Cours(1, S(1, 10));
    const uint32_t dansS1 = F.Cours(1, S(1, 10));
    const uint32_t dansS2 = F.Cours(1, S(20, 30));
    const uint32_t ailleurs = F.Cours(1, S(1, 10));
    const uint32_t rg = F.Relier(dansGroupe, groupe);
    const uint32_t r1 = F.Relier(dansS1, s1);
    const uint32_t r2 = F.Relier(dansS2, s2);
    F.Relier(ailleurs, autre);

    std::vector<Visite> vus;
    std::vector<uint32_t> ressources;
    // Builds a callback that records each visit and stops at course AArret; 0 matches no course,
    // so it means no stop. AArret is captured by value because the returned callback outlives this
    // call, while the vectors are captured by reference and must be cleared between walks.
    auto visiter = [&](uint32_t AArret) {
        return [&vus, &ressources, AArret](TParcoursPlanning& p, void*) {
            vus.push_back({p.CoursCourant(), p.RelationCoursCourante()});
            ressources.push_back(p.RessourceCourante());
            return p.CoursCourant() == AArret;
        };
    };
    Parcours.PositionnerRessource(groupe);
    EXPECT_FALSE(Parcours.ParcourirCoursDuGroupeDeSalles(visiter(0), nullptr, S(1, 52)));
    // the group and each of its rooms once, by number, never the room outside it
    EXPECT_EQ(vus, (std::vector<Visite>{{dansGroupe, rg}, {dansS1, r1}, {dansS2, r2}}));
    // During the walk the resource cursor names the room whose course is visited, not the group it
    // started from.
    EXPECT_EQ(ressources, (std::vector<uint32_t>{groupe, s1, s2}));
    EXPECT_EQ(Parcours.RessourceCourante(), groupe);
    // The course cursor was not set in this test, so restoring it means going back to 0.
    EXPECT_EQ(Parcours.CoursCourant(), 0u);

    // the weeks filter each room's courses; a callback that stops ends the whole walk
    vus.clear();
    EXPECT_FALSE(Parcours.ParcourirCoursDuGroupeDeSalles(visiter(0), nullptr, S(25, 25)));
    // Week 25 falls only within weeks 20 to 30 of dansS2.
    EXPECT_EQ(vus, (std::vector<Visite>{{dansS2, r2}}));
    vus.clear();
    EXPECT_TRUE(Parcours.ParcourirCoursDuGroupeDeSalles(visiter(dansS1), nullptr, S(1, 52)));
    // The group's course and then dansS1 are visited; the stop there also prevents the move on to
    // s2.
    EXPECT_EQ(vus.size(), 2u);
    EXPECT_EQ(Parcours.RessourceCourante(), groupe);

    // a room that groups none: only its own courses
    vus.clear();
    Parcours.PositionnerRessource(autre);
    Parcours.ParcourirCoursDuGroupeDeSalles(visiter(0), nullptr, S(1, 52));
    EXPECT_EQ(vus.size(), 1u);
    EXPECT_EQ(vus.front().Cours, ailleurs);
}

// Lists a class's courses for one student, whose presence depends on the date of joining. The
// courses are chosen to fall before that date, after it, and nowhere yet, the last one being
// unplaced.
TEST_F(ParcoursTest, ListeDesCoursDUneRessourcePourUnEleve) {
    auto* eleves = B->ObjetRequis<TXiEleve>();
    auto* membres = B->ObjetRequis<TXiRelationRessourceEleve>();
    const uint32_t classe = F.Classe();
    const uint32_t debut = F.CoursPlace(1, F.Place(0, 3), S(1, 10));
    const uint32_t fin = F.CoursPlace(1, F.Place(1, 3), S(20, 30));
    const uint32_t nonPlace = F.Cours(1, S(1, 30));
    for (uint32_t c : {debut, fin, nonPlace}) F.Relier(c, classe);
    const uint32_t arrive = test::AjouterEleve(eleves, QStringLiteral("arrive en semaine 15"));
    const uint32_t absent = test::AjouterEleve(eleves, QStringLiteral("pas dans la classe"));
    TypeRelationRessourceEleve m;
    membres->InitialiserArticle(&m);
    m.NumeroEleve = arrive;
    m.NumeroRessource = classe;
    m.GenreRessource = G::Classe;
    // 7 * 14 = 98 days after the first date is the start of week 15, and 2 more days put the entry
    // inside that week.
    m.DateEntree = F.Temps().PremiereDate() + 7 * 14 + 2;
    membres->AjouterArticle(m);

    using L = std::vector<uint32_t>;
    const TypeDomaine annee = S(1, 52);
    EXPECT_EQ(Parcours.ListerCoursDeRessource(classe, annee), (L{debut, fin, nonPlace}));
    // The final flag keeps only placed courses, so nonPlace drops out.
    EXPECT_EQ(Parcours.ListerCoursDeRessource(classe, annee, false, false, false, false, 0, true),
              (L{debut, fin}));
    // the student is there from week 15: never in the first course, not in an unplaced one
    // (no weeks taken yet) unless empty weeks are accepted
    EXPECT_EQ(Parcours.ListerCoursDeRessource(classe, annee, false, false, false, true, arrive), (L{fin}));
    // The second flag after the weeks accepts empty results. debut has no week left in common with
    // the student and nonPlace has none taken yet, so both return to the list.
    EXPECT_EQ(Parcours.ListerCoursDeRessource(classe, annee, false, true, false, true, arrive),
              (L{debut, fin, nonPlace}));
    // Without a student, nonPlace stays because its possible weeks 1 to 30 meet the filter.
    EXPECT_EQ(Parcours.ListerCoursDeRessource(classe, S(1, 10)), (L{debut, nonPlace}));
    // The filter ends at week 10 and the student arrives in week 15, so no week is left.
    EXPECT_TRUE(Parcours.ListerCoursDeRessource(classe, S(1, 10), false, false, false, true, arrive).empty());
    // A student without a membership in the class has no weeks there, and therefore no courses.
    EXPECT_TRUE(Parcours.ListerCoursDeRessource(classe, annee, false, false, false, true, absent).empty());
    // without the filter the student changes nothing
    EXPECT_EQ(Parcours.ListerCoursDeRessource(classe, annee, true, false, false, true, absent).size(), 3u);
}

}  // namespace
}  // namespace orv
