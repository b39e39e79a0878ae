/*
 * Drives the course service through its interface on a small planning: placing a course for chosen
 * weeks, changing its state, unplacing it and swapping two courses. Each test builds its courses
 * directly in the base, calls the service, then reads the stored articles back, so the assertions
 * bear on what the base holds. Refusals come in two forms: a single operation yields a message
 * caught by MessageRefus, while an array operation hands back a result that is null when no course
 * failed. Placer overwrites Dest and Hors on each call, so they describe the latest placing only.
 */
#include <gtest/gtest.h>

#include "model/reference/Calendrier.h"
#include "services/courses/ServiceCoursCompactage.h"
#include "services/courses/ServiceCoursPlacement.h"
#include "support/PlanningServiceCours.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using test::SemainesRC;

// The course service is reached through the registry, as the rest of the server reaches it.
class PlacementServiceCoursTest : public testing::Test {
protected:
    const TypeCours& Cours(uint32_t n) { return P.Article(n); }
    // A course of the busy teacher, to be placed, over the weeks.
    uint32_t CoursDuProfesseurOccupe(TypeDomaine ASemaines) {
        return CoursDe(P.P.ProfesseurOccupe, ASemaines);
    }
    // The course starts unplaced, one place long, with its potential weeks and its teacher
    // relation covering the same weeks. Taking a different teacher from test to test decides
    // whether another course can stand in its way.
    uint32_t CoursDe(uint32_t AProfesseur, TypeDomaine ASemaines) {
        const uint32_t c = P.NouveauCours([&](TypeCours& k) {
            k.Etat = APoser;
            k.Duree = 1;
            k.Place = P.Temps->PlaceIndefinie();
            k.DomaineCours = ASemaines;
            k.DomainePotentiel = ASemaines;
            // As many occurrences as weeks leaves no spare week: SemainesRC(20, 29) asks for 10.
            // Placing on fewer weeks therefore has to deal with the remainder.
            k.NombreSemaines = ASemaines.NombreSemaines();
        });
        P.Relier(c, AProfesseur, ASemaines);
        return c;
    }
    // Places with the usual arguments: treated and self-blocking weeks all, lock inactive.
    void Placer(uint32_t ACours, int32_t APlace, TypeEtatCours AEtat, TypeDomaine ASemaines,
                bool ABleu = false, bool ARouge = false, bool ASupprimerHors = false) {
        // Both numbers start from a value that the tests do not expect back, so a Hors read as 0
        // afterwards was written by the service and is not a leftover.
        Dest = Hors = 99;
        // The false just after ARouge is the permission to place on public holidays. Placer never
        // grants it, which is why the holiday test calls the service directly for the accepted
        // case.
        Service->ModifierPlaceSurDomaine(ACours, Dest, Hors, APlace, AEtat, ASemaines, ABleu, ARouge, false,
                                         false, cDomainePlein, TypeDomaine(), ASupprimerHors);
    }

    test::TPlanningServiceCours P;
    // A reference into P, so P has to stay declared above it: members are initialised in the order
    // of their declaration.
    Ref<IServiceCours>& Service = P.Interface;
    TNumero<TXiCours> Dest, Hors;
};

// The new course has the same teacher as the one already on PlaceOccupee, in the same weeks, so
// the two cannot stand there together. ABleu does not override such a conflict, hence a refusal
// for both values in the loop; ARouge does, at the expense of the course in the way.
TEST_F(PlacementServiceCoursTest, APlaceTakenByABlockingCourseIsRefusedUnlessForcedOnRed) {
    const uint32_t c = CoursDuProfesseurOccupe(P.P.SemainesOccupees);
    const int32_t place = P.P.PlaceOccupee;
    for (bool bleu : {false, true}) {
        SCOPED_TRACE(bleu);
        EXPECT_EQ(test::MessageRefus([&] { Placer(c, place, Pose, P.P.SemainesOccupees, bleu); }),
                  u"Erreur sur traitement comptabilisée dans les Echecs"_qs);
        EXPECT_EQ(Cours(c).Etat, APoser);
    }
    // The refused calls left the course in APoser, so the same course serves for the forced one.
    // Dest equal to c shows that it kept its number.
    Placer(c, place, Pose, P.P.SemainesOccupees, false, true);
    EXPECT_EQ(Dest, c);
    EXPECT_EQ(Cours(c).Etat, Pose);
    EXPECT_EQ(Cours(c).Place, place);
    // The displaced course may end up unplaced or keep its place on other weeks. What must not
    // happen is that it is still placed and still shares a week with SemainesOccupees.
    EXPECT_FALSE(EtatCoursPlace(Cours(P.P.CoursOccupation).Etat) &&
                 !Cours(P.P.CoursOccupation).DomaineCours.EstDisjoint(P.P.SemainesOccupees));
}

// The teacher has no other course here, so the obstacle is an unavailability and not a blocking
// course. That is the kind of obstacle ABleu alone overrides, unlike the conflict of the previous
// test.
TEST_F(PlacementServiceCoursTest, ForcingOnBlueAloneAcceptsAPlaceImpossibleForAnotherReason) {
    const uint32_t c = CoursDe(P.Ressource(TypeGenreRessource::Professeur, u"Libre"_qs), SemainesRC(20, 21));
    TypeDisponibiliteCours indisponible;
    indisponible.Genre = TypeGenreDisponibilite::GRDisponibilite;
    indisponible.NumeroCours = c;
    // Start and end are the same, so the row closes place 5 alone, which is all that a course one
    // place long needs.
    indisponible.PlaceDebut = 5;
    indisponible.PlaceFin = 5;
    indisponible.DomaineDisponibilite = SemainesRC(20, 21);
    P.B.ObjetRequis<TXiDisponibiliteCours>()->AjouterArticle(indisponible);
    EXPECT_EQ(test::MessageRefus([&] { Placer(c, 5, Pose, SemainesRC(20, 21)); }),
              u"Erreur sur traitement comptabilisée dans les Echecs"_qs);
    EXPECT_EQ(Cours(c).Etat, APoser);
    Placer(c, 5, Pose, SemainesRC(20, 21), true);
    EXPECT_EQ(Cours(c).Etat, Pose);
    EXPECT_EQ(Cours(c).Place, 5);
}

TEST_F(PlacementServiceCoursTest, APublicHolidayBlocksAPlaceUnlessPlacingOnHolidaysIsAllowed) {
    TypeJourFerie ferie;
    // The holiday is a single day of week 20 while the course asks for weeks 20 and 21: one closed
    // week is enough to refuse the whole placing.
    ferie.DateDebut = ferie.DateFin = P.Date(20, 0);
    P.B.ObjetRequis<TXiJourFerie>()->AjouterArticle(ferie);
    const int32_t place = P.PlaceDuJour(0);
    // Each call takes a teacher of its own. Course d later goes to the place and weeks that c
    // already holds, and a shared teacher would get it refused for a conflict instead of the
    // holiday.
    const auto libre = [&] {
        return CoursDe(P.Ressource(TypeGenreRessource::Professeur, u"Libre"_qs), SemainesRC(20, 21));
    };
    const uint32_t c = libre();
    // ABleu lifts an unavailability but not a holiday, so both values must be refused.
    for (bool bleu : {false, true}) {
        SCOPED_TRACE(bleu);
        EXPECT_EQ(test::MessageRefus([&] { Placer(c, place, Pose, SemainesRC(20, 21), bleu); }),
                  u"Erreur sur traitement comptabilisée dans les Echecs"_qs);
    }
    Dest = Hors = 0;
    // Blue and red are both off, so the acceptance can come only from the holiday permission, the
    // true after them.
    Service->ModifierPlaceSurDomaine(c, Dest, Hors, place, Pose, SemainesRC(20, 21), false, false, true,
                                     false, cDomainePlein, TypeDomaine(), false);
    EXPECT_EQ(Cours(c).Etat, Pose);
    // Replacing a resource and moving in one call passes the choice on.
    const uint32_t d = libre();
    TNumero<TXiCours> dest;
    // Both resource numbers are 0, so no replacement is named and the outcome depends on the move.
    // The argument after the place is the holiday permission: false here, true in the next call.
    EXPECT_EQ(test::MessageRefus([&] {
                  Service->RemplacerRessourcesEtModifierPlace(d, dest, 0, 0, cDomainePlein, place, false,
                                                              false);
              }),
              u"Erreur sur traitement comptabilisée dans les Echecs"_qs);
    Service->RemplacerRessourcesEtModifierPlace(d, dest, 0, 0, cDomainePlein, place, true, false);
    EXPECT_EQ(Cours(d).Etat, Pose);
    EXPECT_EQ(Cours(d).Place, place);
}

TEST_F(PlacementServiceCoursTest, ACourseProtectedAgainstTheUserIsRefusedBeforeAnyEvaluation) {
    // The course must belong to someone other than the calling user, so a planning with a single
    // user would make the test meaningless.
    ASSERT_GE(P.P.Utilisateurs.size(), 2u);
    const uint32_t c = CoursDe(P.Ressource(TypeGenreRessource::Professeur, u"Libre"_qs), SemainesRC(20, 21));
    P.Modifier(c, [&](TypeCours& k) {
        k.Protection = TypeProtectionAcces::AccesProtege;
        k.Proprietaire = P.P.Utilisateurs.back();
    });
    // Forcing on red does not get past the protection. The message differs from the one for a
    // failed evaluation, which is how the test tells that rights are checked first.
    EXPECT_EQ(test::MessageRefus([&] { Placer(c, 2, Pose, SemainesRC(20, 21), false, true); }),
              u"Droits insuffisants"_qs);
    EXPECT_EQ(Cours(c).Etat, APoser);
}

TEST_F(PlacementServiceCoursTest, APlaceOutsideTheWeekOrACourseSwappedWithItselfIsRefused) {
    const uint32_t c = CoursDe(P.Ressource(TypeGenreRessource::Professeur, u"Libre"_qs), SemainesRC(20, 21));
    // Valid places run from 0 to NombrePlacesSemaine() - 1, and these two values lie just outside
    // each end. Forcing makes no difference, since the call itself is wrong and no obstacle is
    // being weighed.
    for (int32_t place : {-1, P.Temps->NombrePlacesSemaine()}) {
        SCOPED_TRACE(place);
        for (bool rouge : {false, true})
            EXPECT_EQ(test::MessageRefus([&] { Placer(c, place, Pose, SemainesRC(20, 21), false, rouge); }),
                      u"Contexte d'appel incorrect"_qs);
    }
    EXPECT_EQ(Cours(c).Etat, APoser);
    // The course is properly placed, so the only thing wrong with the swap is that both numbers
    // are the same.
    const uint32_t pose = P.CoursPlace(1, SemainesRC(30, 31));
    TNumero<TXiCours> pb;
    TNumero<TXiCours> pa;
    EXPECT_EQ(test::MessageRefus(
                  [&] { Service->Permuter(pose, pose, cDomainePlein, cDomainePlein, false, pa, pb); }),
              u"Contexte d'appel incorrect"_qs);
}

TEST_F(PlacementServiceCoursTest, PlacingOnSomeWeeksSplitsOffTheOthersOrDeletesThemWhenAsked) {
    for (bool supprimer : {false, true}) {
        SCOPED_TRACE(supprimer);
        // A new course and teacher for each turn: the first turn leaves a course on place 2 in
        // weeks 22-23, and with a shared teacher the second turn would run into it.
        const uint32_t c =
            CoursDe(P.Ressource(TypeGenreRessource::Professeur, u"Libre"_qs), SemainesRC(20, 29));
        Placer(c, 2, Pose, SemainesRC(22, 23), false, false, supprimer);
        ASSERT_NE(Dest, 0u);
        EXPECT_EQ(Cours(Dest).Etat, Pose);
        EXPECT_EQ(Cours(Dest).DomaineCours, SemainesRC(22, 23));
        // With deletion the course itself shrinks to weeks 22-23, keeps its number and stays a
        // simple course, so there is no second number. Without it, the other eight weeks, 20-21
        // and 24-29, live on in a separate course still to be placed.
        if (supprimer) {
            EXPECT_EQ(Hors, 0u);
            EXPECT_EQ(Dest, c);
            EXPECT_EQ(Cours(c).ParenteCours, TypeParenteCours::CoursSimple);
        } else {
            ASSERT_NE(Hors, 0u);
            EXPECT_EQ(Cours(Hors).Etat, APoser);
            EXPECT_EQ(Cours(Hors).DomainePotentiel, SemainesRC(20, 29) - SemainesRC(22, 23));
        }
    }
}

TEST_F(PlacementServiceCoursTest, ALockedCourseMovedAsPlacedStaysLocked) {
    const uint32_t c = CoursDuProfesseurOccupe(SemainesRC(20, 21));
    Placer(c, 1, Impose, SemainesRC(20, 21), false, true);
    // The moves below prove nothing unless the course is really locked first, so the test stops
    // here otherwise.
    ASSERT_EQ(Cours(c).Etat, Impose);
    // The state asked for is Pose, but a move does not unlock: the place changes from 1 to 2 and
    // Impose stays.
    Placer(c, 2, Pose, SemainesRC(20, 21), false, true);
    EXPECT_EQ(Cours(c).Place, 2);
    EXPECT_EQ(Cours(c).Etat, Impose);
    // asked as always placed, it is still imposed
    Placer(c, 3, TjsPose, SemainesRC(20, 21), false, true);
    EXPECT_EQ(Cours(c).Place, 3);
    EXPECT_EQ(Cours(c).Etat, Impose);
}

TEST_F(PlacementServiceCoursTest, StateChangesFollowTheTransitionTable) {
    using C = TypeChangementEtatCours;
    // Fills the refused cells of the table. EnEchec is also a real state, but no confusion arises,
    // because the final check reads Vers only where Refuse is false.
    const TypeEtatCours X = EnEchec;  // refused
    // Vers and Refuse are read with the same index, which is also the position in changements
    // below. The three orders must change together.
    struct Ligne {
        TypeEtatCours De;
        TypeEtatCours
            Vers[5];  // RendreNonPlacable, RendrePlacable, Verrouiller, VerrouillerJaune, Deverrouiller
        bool Refuse[5];
    };
    // One row for each starting state. Read across, Pose refuses both placeability changes,
    // becomes Impose when locked and TjsPose when locked in yellow, and refuses unlocking because
    // it carries no lock.
    const Ligne table[] = {
        {EnEchec, {NonPlacable, X, X, X, X}, {false, true, true, true, true}},
        {Impose, {X, X, X, TjsPose, Pose}, {true, true, true, false, false}},
        {TjsPose, {X, X, Impose, X, Pose}, {true, true, false, true, false}},
        {Pose, {X, X, Impose, TjsPose, X}, {true, true, false, false, true}},
        {APoser, {NonPlacable, X, X, X, X}, {false, true, true, true, true}},
        {NonPlacable, {X, APoser, X, X, X}, {true, false, true, true, true}},
    };
    const C changements[] = {C::RendreNonPlacable, C::RendrePlacable, C::Verrouiller, C::VerrouillerJaune,
                             C::Deverrouiller};
    for (const Ligne& l : table)
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(testing::Message() << int(l.De) << " by " << i);
            // A new course for each of the 30 combinations, so that no change starts from the
            // outcome of an earlier one. The lambda sets only the state, so even the unplaced
            // states start from a course built on place 3.
            const uint32_t c = P.CoursPlace(3, SemainesRC(30, 31), [&](TypeCours& k) { k.Etat = l.De; });
            TTableauNumeros<TXiCours> dest;
            const TCardinalDynArray cours{c};
            const auto option = TypeOptionOperationTableau::OOT_ContinuerSiErreur;
            Ref<IResultat> r;
            switch (changements[i]) {
                case C::RendreNonPlacable:
                    r = Service->RendreNonPlacableTableau(cours, dest, option);
                    break;
                case C::RendrePlacable:
                    r = Service->RendrePlacableTableau(cours, dest, option);
                    break;
                case C::Verrouiller:
                    r = Service->VerrouillerTableau(cours, option);
                    break;
                case C::VerrouillerJaune:
                    r = Service->VerrouillerJauneTableau(cours, option);
                    break;
                case C::Deverrouiller:
                    r = Service->DeverrouillerTableau(cours, option);
                    break;
            }
            // The array holds one course, so a result object means that this course was refused
            // and a null one that it was changed.
            EXPECT_EQ(bool(r), l.Refuse[i]);
            // A refusal must also leave the starting state untouched.
            EXPECT_EQ(Cours(c).Etat, l.Refuse[i] ? l.De : l.Vers[i]);
        }
}

TEST_F(PlacementServiceCoursTest, PlaceabilityOfAParentAppliesToEachChild) {
    const uint32_t pere = P.NouveauCours();
    // The children cover weeks 30-31 and 32-33 and are otherwise alike, which makes them
    // candidates for being folded back into their parent once treated.
    for (int semaine : {30, 32}) {
        const uint32_t f = P.NouveauCours([&](TypeCours& k) {
            k.Etat = APoser;
            k.Place = P.Temps->PlaceIndefinie();
            k.DomainePotentiel = k.DomaineCours = SemainesRC(semaine, semaine + 1);
            k.NombreSemaines = 2;
        });
        P.Lier(pere, f);
    }
    // The children were linked directly in the base, so the parent's own values have to be derived
    // from them before the service works on the family.
    TCompactageServiceCours(*P.Service).RecalculerCoursPere(pere);
    // Listed before the call, because the family may no longer exist afterwards.
    const std::vector<uint32_t> fils = P.Fils(pere);
    TTableauNumeros<TXiCours> dest;
    EXPECT_FALSE(Service->RendreNonPlacableTableau(TCardinalDynArray{pere}, dest,
                                                   TypeOptionOperationTableau::OOT_ContinuerSiErreur));
    ASSERT_EQ(dest.size(), 1);
    EXPECT_EQ(Cours(dest.first()).Etat, NonPlacable);
    for (uint32_t f : fils) {
        // A child folded into its parent has no article left to read, so only the surviving ones
        // are checked.
        if (P.Cours->ArticleExiste(f)) {
            EXPECT_EQ(Cours(f).Etat, NonPlacable);
        }
    }
}

TEST_F(PlacementServiceCoursTest, UnplacingLeavesLockedCoursesWhileLockingIsActiveAndResetsFailedOnes) {
    const uint32_t impose = P.CoursPlace(3, SemainesRC(30, 31), [](TypeCours& k) { k.Etat = Impose; });
    const uint32_t echec = P.NouveauCours([&](TypeCours& k) {
        k.Etat = EnEchec;
        k.Place = P.Temps->PlaceIndefinie();
        k.DomainePotentiel = SemainesRC(30, 31);
        k.NombreSemaines = 2;
    });
    // Placed, but wholly outside the treated weeks 30-31, so there is nothing to unplace and the
    // call counts it as an error.
    const uint32_t dehors = P.CoursPlace(4, SemainesRC(40, 41));
    // A parent whose first child is in the treated weeks and whose second is not: the
    // refusal of the second undoes the first.
    const uint32_t pere = P.NouveauCours();
    const uint32_t dedans = P.CoursPlace(3, SemainesRC(30, 31));
    const uint32_t horsDomaine = P.CoursPlace(4, SemainesRC(40, 41));
    P.Lier(pere, dedans);
    P.Lier(pere, horsDomaine);
    TCompactageServiceCours(*P.Service).RecalculerCoursPere(pere);
    // A copy, not a reference, so that it still holds the values from before the call when they
    // are compared at the end.
    const TypeCours avant = Cours(dedans);
    TTableauNumeros<TXiCours> dest;
    // The true after the array makes locking active. Carrying on after an error is what lets all
    // four courses be judged in one call.
    Ref<IResultat> r = Service->DepositionnerTableau(TCardinalDynArray{impose, echec, dehors, pere}, true,
                                                     SemainesRC(30, 31), 0, dest,
                                                     TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    ASSERT_TRUE(r);
    auto tableau = Supports<IResultatOperationTableau>(r);
    ASSERT_TRUE(tableau);
    // The two successes are impose and echec: a locked course that is left alone counts as
    // treated, not as failed. The two others are reported in the order of the array.
    EXPECT_EQ(tableau->NombreSucces(), 2);
    EXPECT_EQ(tableau->ArticlesEnErreur(), (TCardinalDynArray{dehors, pere}));
    EXPECT_EQ(Cours(impose).Etat, Impose);
    EXPECT_EQ(Cours(echec).Etat, APoser);
    EXPECT_EQ(Cours(dehors).Etat, Pose);
    EXPECT_EQ(P.Fils(pere), (std::vector<uint32_t>{dedans, horsDomaine}));
    EXPECT_EQ(Cours(dedans).Etat, Pose);
    // Place and weeks are compared as well as the state, since a course put back as Pose but
    // elsewhere would not be undone.
    EXPECT_EQ(Cours(dedans).Place, avant.Place);
    EXPECT_EQ(Cours(dedans).DomaineCours, avant.DomaineCours);
    EXPECT_EQ(Cours(pere).Etat, Pose);
}

TEST_F(PlacementServiceCoursTest, SwappingActsOnTheWeeksCommonToBothTreatedDomains) {
    // A duration of 1 keeps the courses on the neighbouring places 1 and 2 from overlapping.
    const uint32_t a = P.CoursPlace(1, SemainesRC(30, 35), [](TypeCours& k) { k.Duree = 1; });
    const uint32_t b = P.CoursPlace(2, SemainesRC(30, 35), [](TypeCours& k) { k.Duree = 1; });
    TNumero<TXiCours> pb;
    TNumero<TXiCours> pa;
    // Has to exist before the swap in order to witness its entries.
    test::TJournalCoursTemoin journal;
    // Weeks 32-35 and 30-33 have 32-33 in common, so only those change place. Both courses run
    // over weeks 30-35, so pa and pb name the parts that moved.
    Service->Permuter(a, b, SemainesRC(32, 35), SemainesRC(30, 33), false, pa, pb);
    std::vector<uint32_t> journalises;
    for (const auto& [operation, cours] : journal.Entrees)
        if (operation == TypeOperationUtilisateur::TO_CoursDroitsAcces) journalises.push_back(cours);
    // One access entry for each course, under the numbers passed in and in the order of the
    // arguments.
    EXPECT_EQ(journalises, (std::vector<uint32_t>{a, b}));
    ASSERT_NE(pa, 0u);
    ASSERT_NE(pb, 0u);
    EXPECT_EQ(Cours(pa).Place, 2);
    EXPECT_EQ(Cours(pa).DomaineCours, SemainesRC(32, 33));
    EXPECT_EQ(Cours(pb).Place, 1);
    EXPECT_EQ(Cours(pb).DomaineCours, SemainesRC(32, 33));
}

// Weeks 30 and 31 have nothing in common, so the rule of the previous test would leave nothing to
// swap. With one week on each side the weeks are exchanged along with the places: a goes from
// place 1, week 30 to place 2, week 31, and b the other way.
TEST_F(PlacementServiceCoursTest, SwappingTwoSingleDifferentWeeksMovesEachCourseIntoTheOthersWeek) {
    const uint32_t a = P.CoursPlace(1, SemainesRC(30, 30), [](TypeCours& k) { k.Duree = 1; });
    const uint32_t b = P.CoursPlace(2, SemainesRC(31, 31), [](TypeCours& k) { k.Duree = 1; });
    const uint32_t prof = P.Ressource(TypeGenreRessource::Professeur, u"Permute"_qs);
    P.Relier(a, prof, SemainesRC(30, 30));
    TNumero<TXiCours> pb;
    TNumero<TXiCours> pa;
    Service->Permuter(a, b, SemainesRC(30, 30), SemainesRC(31, 31), false, pa, pb);
    ASSERT_NE(pa, 0u);
    ASSERT_NE(pb, 0u);
    EXPECT_EQ(Cours(pa).Place, 2);
    EXPECT_EQ(Cours(pa).DomaineCours, SemainesRC(31, 31));
    EXPECT_EQ(Cours(pb).Place, 1);
    EXPECT_EQ(Cours(pb).DomaineCours, SemainesRC(30, 30));
    // The teacher's relation has to follow the course from week 30 to week 31, or the teacher
    // would stay booked in a week the course has left.
    EXPECT_EQ(P.Relations->DomaineRelationsRessourceCours(prof, pa), SemainesRC(31, 31));
}

TEST_F(PlacementServiceCoursTest, SwappingALockedCourseWhileLockingIsActiveIsRefusedWithoutChange) {
    const uint32_t a = P.CoursPlace(1, SemainesRC(30, 31), [](TypeCours& k) { k.Etat = Impose; });
    const uint32_t b = P.CoursPlace(2, SemainesRC(30, 31));
    TNumero<TXiCours> pb;
    TNumero<TXiCours> pa;
    // The true before pa makes locking active, and one locked course of the two is enough to
    // refuse the swap. Neither may have moved, hence the check of both places.
    EXPECT_EQ(
        test::MessageRefus([&] { Service->Permuter(a, b, cDomainePlein, cDomainePlein, true, pa, pb); }),
        u"Erreur sur traitement comptabilisée dans les Echecs"_qs);
    EXPECT_EQ(Cours(a).Place, 1);
    EXPECT_EQ(Cours(b).Place, 2);
    // A course without a place has nothing to exchange. Locking is off here, and the message is
    // the one for a wrong call, not for a counted failure.
    const uint32_t nonPose = P.NouveauCours();
    EXPECT_EQ(test::MessageRefus(
                  [&] { Service->Permuter(nonPose, b, cDomainePlein, cDomainePlein, false, pa, pb); }),
              u"Contexte d'appel incorrect"_qs);
}

}  // namespace
}  // namespace orv
