/*
 * Checks which resources an evaluation context lists for a course, how it creates cousins for
 * them, and how a master context reports where a course stands. The fixture's helpers write
 * courses, relations and groups into a generated base, and Contexte then builds the context from
 * that base. Each test adds its course's relations before it builds the context whose resource
 * list it reads. Resources are then picked by position in that list, so its order is part of what
 * is checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/planning/RelationsCours.h"
#include "model/planning/RelationsRessource.h"
#include "model/queries/RequetesRessources.h"
#include "placement/engine/ContexteEvalCours.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

using Dep = TypeDependanceCousinage;

// Both bounds are included: (9, 9) is the single week 9, and (1, 8) without (3, 4) leaves 1 to 2
// and 5 to 8.
TypeDomaine SemainesEvc(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// The tiny generated planning (5 days of 20 places), to which each test adds its own
// courses and relations; one room of it stands for a group of rooms.
struct ContexteEvalCoursFixture : ::testing::Test {
    // P is generated first because every table pointer is then fetched from its base. ObjetRequis
    // is called once per table and the result kept for all the helpers.
    ContexteEvalCoursFixture() : P(test::GenererPlanning(test::TDescriptionPlanning::Minuscule(), 0)) {
        B = P.Base.get();
        Cours = B->ObjetRequis<TXiCours>();
        Relations = B->ObjetRequis<TXiRelationCours>();
        Ressources = B->ObjetRequis<TXiRessource>();
        Groupe = P.GroupesSalles.at(0);
        // The loop runs to the end, so Salle becomes the last room that is not the group. If the
        // planning had no other room, Salle would stay 0, the number the lookup in Contexte
        // returns for no group.
        for (uint32_t s : P.Salles)
            if (s != Groupe) Salle = s;
    }

    // Adds a course of 2 slots and returns its number. Only a state accepted by EtatCoursPlace
    // keeps APlace and gets its weeks in DomaineCours; for other states APlace is ignored and the
    // placed weeks stay empty, while the potential weeks are ADomaine in both cases.
    uint32_t NouveauCours(TypeEtatCours AEtat, int32_t APlace, const TypeDomaine& ADomaine) {
        TypeCours c;
        Cours->InitialiserArticle(&c);
        c.NumeroMatiere = P.Matieres.at(0);
        c.Duree = 2;
        c.Etat = AEtat;
        // The grid has 5 x 20 = 100 places, numbered 0 to 99, so 100 is one past the last and
        // means no place.
        c.Place = EtatCoursPlace(AEtat) ? APlace : 100;
        c.DomainePotentiel = ADomaine;
        c.DomaineCours = EtatCoursPlace(AEtat) ? ADomaine : TypeDomaine();
        c.NombreSemaines = ADomaine.NombreSemaines();
        return Cours->AjouterArticle(c);
    }
    // Links a resource to a course and returns the relation's number, which the tests later look
    // for in RelationsAssociees. The genre is read from the resource itself so that the relation
    // cannot disagree with it.
    uint32_t Relier(uint32_t ACours, uint32_t ARessource, const TypeDomaine& ADomaine) {
        TypeRelationCours r;
        Relations->InitialiserArticle(&r);
        r.NumeroCours = ACours;
        r.NumeroRessource = ARessource;
        r.Genre = Ressources->GetGenre(ARessource);
        r.DomaineRelation = ADomaine;
        return Relations->AjouterArticle(r);
    }
    // Creates a resource of genre Groupe. This is not the field Groupe, which holds the number of
    // a room standing for several rooms.
    uint32_t NouveauGroupe() {
        TypeRessource r;
        Ressources->InitialiserArticleDeGenre(r, TypeGenreRessource::Groupe);
        r.Nom = QStringLiteral("Groupe d'essai");
        return Ressources->AjouterArticle(r);
    }
    // Builds the context under test for a course of 2 slots, the duration NouveauCours gives.
    // AEvalue is the set of weeks handed to the master, the full domain unless a test narrows it.
    std::unique_ptr<TContexteEvalCours> Contexte(uint32_t ACours,
                                                 const TypeDomaine& AEvalue = cDomainePlein) {
        // The lookup passed last maps Salle to Groupe and any other room to 0, so the group is
        // known without any link in the base. It captures the fixture, which therefore has to
        // outlive the context.
        return std::make_unique<TContexteEvalCours>(
            new TContexteMasterOV(5, 20, AEvalue, B), ACours, 2, TypeDomaine(),
            [this](uint32_t ASalle) { return ASalle == Salle ? Groupe : 0u; });
    }
    // The downcast is unchecked and relies on the context having been built by Contexte or as a
    // TContexteEvalCours. An index past the end throws through at().
    static TRessourceEvalueeOV* Evaluee(const TContexteEval& AContexte, size_t AIndice) {
        return static_cast<TRessourceEvalueeOV*>(AContexte.FRessourcesEvaluees.at(AIndice));
    }

    // P holds the base; the pointers below are borrowed from it and stay valid only as long as it
    // does.
    test::TPlanningGenere P;
    TBaseXiOV* B;
    TXiCours* Cours;
    TXiRelationCours* Relations;
    TXiRessource* Ressources;
    uint32_t Groupe = 0, Salle = 0;
};

// The course is related to the room alone. The group is added after it with the room's relation
// number and weeks, but in another category: the room counts by superposition, the group by
// occurrences.
TEST_F(ContexteEvalCoursFixture, ARoomBringsItsGroupInByEcho) {
    const uint32_t c = NouveauCours(APoser, 0, SemainesEvc(1, 10));
    const uint32_t rSalle = Relier(c, Salle, SemainesEvc(3, 6));
    const auto ctx = Contexte(c);
    ASSERT_EQ(ctx->FRessourcesEvaluees.size(), 2u);
    const TRessourceEvalueeOV* salle = Evaluee(*ctx, 0);
    const TRessourceEvalueeOV* groupe = Evaluee(*ctx, 1);
    EXPECT_EQ(salle->FNumero, Salle);
    EXPECT_EQ(salle->DomainePresence, SemainesEvc(3, 6));
    EXPECT_EQ(salle->FDomainePresenceParEcho, cDomaineVide);
    EXPECT_EQ(salle->GetCategorie(), TypeCategorieCousinage::cParSuperposition);
    EXPECT_EQ(groupe->FNumero, Groupe);
    EXPECT_EQ(groupe->DomainePresence, SemainesEvc(3, 6));
    // The group has no relation of its own, so its whole presence, weeks 3 to 6, comes by echo.
    EXPECT_EQ(groupe->FDomainePresenceParEcho, SemainesEvc(3, 6));
    EXPECT_EQ(groupe->RelationsAssociees, TCardinalDynArray{rSalle});
    EXPECT_EQ(groupe->GetCategorie(), TypeCategorieCousinage::cParOccurrences);
}

// Here no lookup is passed to the constructor, so the group has to come from the links stored in
// the base through TRequetesSalles.
TEST_F(ContexteEvalCoursFixture, ByDefaultTheGroupOfARoomIsTheRoomQueriesAnswer) {
    auto* liens = B->ObjetRequis<TXiRelationRessources>();
    // The first argument is the whole and the second its member; GroupeDeSalle goes from the
    // member back to the whole, so swapping them would reverse the link.
    const auto lier = [&](uint32_t ATout, uint32_t AMembre) {
        TypeRelationRessources l;
        liens->InitialiserArticle(&l);
        l.GenreRessource1 = Ressources->GetGenre(ATout);
        l.NumeroRessource1 = ATout;
        l.GenreRessource2 = Ressources->GetGenre(AMembre);
        l.NumeroRessource2 = AMembre;
        liens->AjouterArticle(l);
    };
    const uint32_t c = NouveauCours(APoser, 0, SemainesEvc(1, 10));
    const uint32_t rSalle = Relier(c, Salle, SemainesEvc(3, 6));
    // No link exists yet, so the room is the only evaluated resource. The links come afterwards,
    // and a second context is built to take them into account.
    const auto sansLien = std::make_unique<TContexteEvalCours>(new TContexteMasterOV(5, 20, cDomainePlein, B),
                                                               c, 2, TypeDomaine());
    EXPECT_EQ(sansLien->FRessourcesEvaluees.size(), 1u);

    // A room linked to itself is passed over, whichever number comes first.
    lier(Salle, Salle);
    lier(Groupe, Salle);
    lier(P.Professeurs.at(0), Salle);  // a whole that is no room is no group
    auto* salles = B->ObjetRequis<TRequetesSalles>();
    EXPECT_EQ(salles->GroupeDeSalle(Salle), Groupe);
    EXPECT_EQ(salles->GroupeDeSalle(Groupe), 0u);
    const auto ctx = std::make_unique<TContexteEvalCours>(new TContexteMasterOV(5, 20, cDomainePlein, B), c,
                                                          2, TypeDomaine());
    ASSERT_EQ(ctx->FRessourcesEvaluees.size(), 2u);
    const TRessourceEvalueeOV* groupe = Evaluee(*ctx, 1);
    EXPECT_EQ(groupe->FNumero, Groupe);
    EXPECT_EQ(groupe->FDomainePresenceParEcho, SemainesEvc(3, 6));
    EXPECT_EQ(groupe->RelationsAssociees, TCardinalDynArray{rSalle});
}

// The relations are added as group room, teacher, group, room, yet the list reads teacher, room,
// group room. The resource of genre Groupe gets no entry, which is why four relations give three
// resources.
TEST_F(ContexteEvalCoursFixture, PlainResourcesComeFirstAndGroupsAreLeftOut) {
    const uint32_t c = NouveauCours(Pose, 22, SemainesEvc(1, 10));
    // The group room has its own relation for weeks 8 to 10 and also receives weeks 3 to 9 by echo
    // from the room. Its presence is the union, 3 to 10, and its echo part keeps only 3 to 7,
    // because 8 and 9 are already its own.
    const uint32_t rGroupe = Relier(c, Groupe, SemainesEvc(8, 10));
    const uint32_t rProf = Relier(c, P.Professeurs.at(1), SemainesEvc(1, 10));
    Relier(c, NouveauGroupe(), SemainesEvc(1, 10));
    const uint32_t rSalle = Relier(c, Salle, SemainesEvc(3, 9));
    const auto ctx = Contexte(c);

    ASSERT_EQ(ctx->FRessourcesEvaluees.size(), 3u);
    EXPECT_EQ(Evaluee(*ctx, 0)->FNumero, P.Professeurs.at(1));
    EXPECT_EQ(Evaluee(*ctx, 0)->RelationsAssociees, TCardinalDynArray{rProf});
    EXPECT_EQ(Evaluee(*ctx, 1)->FNumero, Salle);
    const TRessourceEvalueeOV* groupe = Evaluee(*ctx, 2);
    EXPECT_EQ(groupe->FNumero, Groupe);
    // In the order the course lists its relations: by genre, then resource (the group is the later room).
    EXPECT_EQ(groupe->RelationsAssociees, (TCardinalDynArray{rSalle, rGroupe}));
    EXPECT_EQ(groupe->DomainePresence, SemainesEvc(3, 10));
    EXPECT_EQ(groupe->FDomainePresenceParEcho, SemainesEvc(3, 7));  // echo weeks less its own
    EXPECT_EQ(ctx->FContenuCoursEvalue.Place, 22);
}

TEST_F(ContexteEvalCoursFixture, CousinsArePlacedWhereTheirCourseIs) {
    const uint32_t c = NouveauCours(APoser, 0, SemainesEvc(1, 10));
    Relier(c, P.Professeurs.at(1), SemainesEvc(1, 10));
    const uint32_t place = NouveauCours(TjsPose, 45, SemainesEvc(2, 3));
    const uint32_t libre = NouveauCours(EnEchec, 45, SemainesEvc(2, 3));
    auto ctx = Contexte(c);
    auto* r = Evaluee(*ctx, 0);
    TRessourceOV* prof = ctx->GetRessourceOV(P.Professeurs.at(1));

    TypeCours cours;
    Cours->LireArticle(place, cours);
    // With no weeks there is no cousin: the call returns null, and the list checked further down
    // holds only k.
    EXPECT_EQ(ctx->CreerCousinage(r, prof, 0, place, cDomaineVide, cours, Dep::cFixe), nullptr);
    TCousinageOV* k = ctx->CreerCousinage(r, prof, 9, place, SemainesEvc(2, 3), cours, Dep::cFixe);
    ASSERT_NE(k, nullptr);
    // Place 45 is 2 x 20 + 5, hence day 2, slot 5.
    EXPECT_EQ(k->CoordCousin, TypeCoordGrille::Creer(2, 5));
    EXPECT_EQ(k->DureeCousin, 2);
    EXPECT_EQ(k->FNumeroRelation, 9u);
    EXPECT_EQ(k->RessourceEvalueeOV(), r);
    EXPECT_EQ(k->RessourceCousineOV(), prof);

    Cours->LireArticle(libre, cours);
    // NouveauCours stored place 100 for this state and not the 45 passed to it, so the cousin has
    // no valid coordinate.
    TCousinageOV* n = ctx->CreerCousinage(r, prof, 0, libre, SemainesEvc(2, 3), cours, Dep::cNonPlace);
    EXPECT_TRUE(n->CoordCousin.EstInvalide());
    // Cousins are kept in one list per dependence type, so each of the two appears only under its
    // own.
    EXPECT_EQ(r->GetCousinages(Dep::cFixe), TCousinages{k});
    EXPECT_EQ(r->GetCousinages(Dep::cNonPlace), TCousinages{n});

    r->ClearCousinages();
    EXPECT_EQ(r->GetCousinages(Dep::cFixe).Count(), 0);
}

// The first 50 cousins fill one block and the 51st opens a second. The course serves as its own
// cousin here, since only the allocation counts.
TEST_F(ContexteEvalCoursFixture, CousinsComeFromBlocksOfFifty) {
    const uint32_t c = NouveauCours(APoser, 0, SemainesEvc(1, 10));
    Relier(c, P.Professeurs.at(1), SemainesEvc(1, 10));
    auto ctx = Contexte(c);
    auto* r = Evaluee(*ctx, 0);
    TRessourceOV* prof = ctx->GetRessourceOV(P.Professeurs.at(1));
    TypeCours cours;
    Cours->LireArticle(c, cours);
    for (int i = 0; i < 50; ++i) ctx->CreerCousinage(r, prof, 0, c, SemainesEvc(1, 1), cours, Dep::cFixe);
    EXPECT_EQ(ctx->AllocateurCousinages().NbBlocs(), 1u);
    ctx->CreerCousinage(r, prof, 0, c, SemainesEvc(1, 1), cours, Dep::cFixe);
    EXPECT_EQ(ctx->AllocateurCousinages().NbBlocs(), 2u);
    EXPECT_EQ(ctx->AllocateurCousinages().NbElemsAlloues(), 51u);
    EXPECT_EQ(ctx->AllocateurRessources().NbBlocs(), 1u);
    EXPECT_EQ(ctx->AllocateurRessourcesEvaluees().NbBlocs(), 1u);
}

// The course has no relation, so the allocator starts empty. The teacher and the class make 2
// elements; asking again for the teacher gives the same pointer, and the unknown number gives null
// without using an element.
TEST_F(ContexteEvalCoursFixture, ResourcesAreReadOnceAndMissingOnesGiveNothing) {
    const uint32_t c = NouveauCours(APoser, 0, SemainesEvc(1, 10));
    auto ctx = Contexte(c);
    TRessourceOV* a = ctx->GetRessourceOV(P.Professeurs.at(0));
    ASSERT_NE(a, nullptr);
    ctx->GetRessourceOV(P.Classes.at(0));
    EXPECT_EQ(ctx->GetRessourceOV(P.Professeurs.at(0)), a);
    EXPECT_EQ(ctx->GetRessourceOV(999999), nullptr);
    EXPECT_EQ(ctx->AllocateurRessources().NbElemsAlloues(), 2u);
}

// The TD is covered by itself and by any class, the teacher only by itself, and a null resource
// covers nothing.
TEST_F(ContexteEvalCoursFixture, PartsAreCoveredByClassesAndOthersOnlyByThemselves) {
    const uint32_t c = NouveauCours(APoser, 0, SemainesEvc(1, 10));
    Relier(c, P.TD.at(0), SemainesEvc(1, 10));
    Relier(c, P.Professeurs.at(1), SemainesEvc(1, 10));
    auto ctx = Contexte(c);
    const TRessourceEvalueeOV* prof = Evaluee(*ctx, 0);  // teachers come first among the relations
    const TRessourceEvalueeOV* td = Evaluee(*ctx, 1);
    ASSERT_EQ(td->FContenu.Genre, TypeGenreRessource::TD);
    const TRessourceOV* classe = ctx->GetRessourceOV(P.Classes.at(1));
    const TRessourceOV* autreProf = ctx->GetRessourceOV(P.Professeurs.at(2));
    EXPECT_TRUE(td->CouvertePar(classe));  // any class, not only its own
    EXPECT_TRUE(td->CouvertePar(ctx->GetRessourceOV(P.TD.at(0))));
    EXPECT_FALSE(td->CouvertePar(autreProf));
    EXPECT_FALSE(td->CouvertePar(nullptr));
    EXPECT_TRUE(prof->CouvertePar(ctx->GetRessourceOV(P.Professeurs.at(1))));
    EXPECT_FALSE(prof->CouvertePar(classe));
    EXPECT_FALSE(prof->CouvertePar(autreProf));
}

TEST_F(ContexteEvalCoursFixture, ResourceWeeksLeaveOutPotentialWeeksNotAsked) {
    const uint32_t c = NouveauCours(APoser, 0, SemainesEvc(1, 10));
    auto ctx = Contexte(c, SemainesEvc(1, 20));
    EXPECT_EQ(ctx->FDomaineModeleRessource, SemainesEvc(1, 20));
    // The potential weeks are 1 to 10 and those asked 1 to 4, so 5 to 10 are taken out of the
    // model 1 to 20. Weeks 11 to 20 stay because they were never potential weeks of the course.
    EXPECT_EQ(ctx->GetDomaineRessource(SemainesEvc(1, 4)), SemainesEvc(1, 4) + SemainesEvc(11, 20));
}

// Temporary placements win over the stored place in their weeks: with 3 to 4 moved to place 50,
// the stored place 30 answers only for the rest of the weeks asked.
TEST_F(ContexteEvalCoursFixture, PlacementsJoinTheTemporaryOnesToTheCoursesOwnPlace) {
    const uint32_t place = NouveauCours(Pose, 30, SemainesEvc(1, 10));
    const uint32_t libre = NouveauCours(APoser, 0, SemainesEvc(1, 6));
    TContexteMasterOV m(5, 20, cDomainePlein, B);
    m.Placer(place, 50, SemainesEvc(3, 4));
    const std::vector<uint32_t> lot{place};
    m.Deposer(lot, SemainesEvc(9, 9));
    m.Placer(libre, 60, SemainesEvc(2, 2));

    TypeDomaine nonPlace;
    TypeNumerosEtDomaines r = m.GetPlacements(place, SemainesEvc(1, 8), nonPlace);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].Numero, 50u);
    EXPECT_EQ(r[0].Domaine, SemainesEvc(3, 4));
    EXPECT_EQ(r[1].Numero, 30u);  // its own place in the weeks the operation left alone
    EXPECT_EQ(r[1].Domaine, SemainesEvc(1, 2) + SemainesEvc(5, 8));
    EXPECT_EQ(r[1].NbOccurrences, 0);
    EXPECT_EQ(nonPlace, cDomaineVide);  // lifted in week 9 only, not asked
    // The full year now includes week 9, so the lifted week shows up in nonPlace, which each call
    // fills anew.
    r = m.GetPlacements(place, cDomainePlein, nonPlace);
    EXPECT_EQ(nonPlace, SemainesEvc(9, 9));

    // This course has no stored place, so no second entry follows the temporary one.
    r = m.GetPlacements(libre, SemainesEvc(1, 4), nonPlace);
    ASSERT_EQ(r.size(), 1);  // the temporary entry only
    EXPECT_EQ(r[0].Numero, 60u);
    EXPECT_EQ(nonPlace, SemainesEvc(1, 4));
}

}  // namespace
}  // namespace orv
