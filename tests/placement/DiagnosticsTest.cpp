/*
 * Checks the tables that record, for each place, why weeks are unusable and what the place is
 * worth. A TDiagnostic holds causes and their weekly summaries; TDiagnostics keeps one for the
 * course, one per resource and unions of them, and answers through filters on the course's weeks.
 * TValPlaces holds the values and the impossible weeks, and passes its causes on to the
 * TDiagnostics it is given. Initialiser must come before causes are added for a course, since it
 * also drops those of the previous one.
 */
#include <gtest/gtest.h>

#include "foundation/types/MethodesMathematique.h"
#include "model/planning/Ressource.h"
#include "placement/engine/Diagnostics.h"
#include "placement/engine/EtatMoteur.h"
#include "placement/model/TableauDomaine.h"
#include "support/GenerateurPlanning.h"

using namespace orv;

namespace {

TypeDomaine SemainesDiagnostics(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

constexpr auto cPourCours = TypeGenreDiagnostic::DiagnoPourCours;
constexpr auto cPourRessource = TypeGenreDiagnostic::DiagnoPourRessource;
// Asks for weeks without any filter; the other values cut the answer by the course's weeks or its
// potential weeks.
constexpr auto cTout = TypeGenreDomaine::DToutDomaine;

// A small generated planning: its first teacher and first room are live resources.
class DiagnosticsPlanning : public ::testing::Test {
protected:
    // Generated once and shared by the tests of the fixture, so whatever one test changes in the
    // planning, such as the cursor of the resources table, is seen by those that run after it.
    static void SetUpTestSuite() {
        FPlanning = new test::TPlanningGenere(test::GenererPlanning(test::TDescriptionPlanning::Minuscule()));
    }
    static void TearDownTestSuite() {
        delete FPlanning;
        FPlanning = nullptr;
    }
    static inline test::TPlanningGenere* FPlanning = nullptr;
};

}  // namespace

TEST(Diagnostics, EachCauseGrowsItsOwnSummary) {
    struct Cas {
        TypeDiagnostic Cause;
        // The first three name the summary the cause must feed. Propre tells whether its weeks can
        // be found again by cause: a wish feeds no summary but is still found that way.
        bool Tolere, Ferie, Bloquant, Propre;
    };
    const Cas cas[] = {
        {DAucune, false, false, false, false},
        {DVoeuCours, false, false, false, true},
        {DVoeuRessource, false, false, false, true},
        {DIndispoCours, true, false, false, true},
        {DMaxHeureHebdoMatiere, true, false, false, true},
        {DPauses, true, false, false, true},
        {DJourFerie, false, true, false, true},
        {DOccupe, false, false, true, true},
        {DHorsGrille, false, false, true, true},
        {DIndispoRessource, false, false, true, true},
    };
    const TypeDomaine semaines = SemainesDiagnostics(3, 5);
    for (const Cas& c : cas) {
        TDiagnostic d(4);
        d.Ajouter(2, semaines, c.Cause);
        d.Ajouter(9, semaines, c.Cause);  // beyond the table
        EXPECT_EQ(d.DomaineTolere(2), c.Tolere ? semaines : cDomaineVide) << c.Cause;
        EXPECT_EQ(d.DomaineFerie(2), c.Ferie ? semaines : cDomaineVide) << c.Cause;
        EXPECT_EQ(d.DomaineBloquant(2), c.Bloquant ? semaines : cDomaineVide) << c.Cause;
        // Recorded on weeks 3 to 5 and asked over 4 to 9, the cause answers 4 to 5; asked over 5
        // to 6 below, week 5 is enough to name it.
        EXPECT_EQ(d.DomaineParDiagnostics(2, TypeDiagnostics{c.Cause}, SemainesDiagnostics(4, 9)),
                  c.Propre ? SemainesDiagnostics(4, 5) : cDomaineVide)
            << c.Cause;
        EXPECT_EQ(d.DiagnosticsParDomaine(2, SemainesDiagnostics(5, 6)),
                  c.Propre ? TypeDiagnostics{c.Cause} : TypeDiagnostics{})
            << c.Cause;
        EXPECT_TRUE(d.DomaineProbleme(1).EstVide());
    }
}

TEST(Diagnostics, FusionAddsTheProblemWeeksOfEachPlace) {
    TDiagnostic d(3);
    d.Ajouter(0, SemainesDiagnostics(1, 2), DOccupe);
    d.Ajouter(0, SemainesDiagnostics(7, 7), DJourFerie);
    d.Ajouter(1, SemainesDiagnostics(4, 4), DVoeuCours);
    d.Ajouter(2, SemainesDiagnostics(9, 9), DPauses);
    TTableauDomaine t(2);  // shorter than the table
    t.SetDomaine(0, SemainesDiagnostics(20, 20));
    d.Fusionner(t);
    // Merging adds to what the table already holds: week 20 stays, joined by the blocking weeks 1
    // and 2 and the holiday in week 7.
    EXPECT_EQ(t.GetDomaine(0),
              SemainesDiagnostics(1, 2) + SemainesDiagnostics(7, 7) + SemainesDiagnostics(20, 20));
    // Place 1 only holds a wish, which is not a problem week.
    EXPECT_TRUE(t.GetDomaine(1).EstVide());
}

TEST_F(DiagnosticsPlanning, ResourceCausesGoToTheirUnionsAndRoomsStayOutOfOne) {
    const uint32_t prof = FPlanning->Professeurs.at(0), salle = FPlanning->Salles.at(0);
    // If the room were a teacher too, the check on the union without rooms would prove nothing.
    ASSERT_NE(FPlanning->Base->Objet<TXiRessource>()->GetGenre(salle), TypeGenreRessource::Professeur);
    TDiagnostics d(10, FPlanning->Base.get());
    d.Initialiser(false);
    d.Ajouter(3, SemainesDiagnostics(1, 2), DOccupe, cPourRessource, prof, 7);
    d.Ajouter(3, SemainesDiagnostics(5, 5), DOccupe, cPourRessource, salle, 8);
    d.Ajouter(3, SemainesDiagnostics(9, 9), DIndispoCours, cPourCours, 0, 0);
    d.Ajouter(3, SemainesDiagnostics(11, 11), DOccupe, cPourRessource, 999999, 7);  // no such resource
    d.Ajouter(3, cDomaineVide, DOccupe, cPourRessource, prof, 9);                   // no week

    // Blocking weeks of the course include those of the teacher and of the room, although the
    // course itself is blocked nowhere.
    EXPECT_EQ(d.DomaineBloquantCours(3, cTout), SemainesDiagnostics(1, 2) + SemainesDiagnostics(5, 5));
    EXPECT_EQ(d.DomaineTolereCours(3, cTout), SemainesDiagnostics(9, 9));
    EXPECT_EQ(d.DomaineTolereCoursSeul(3, cTout), SemainesDiagnostics(9, 9));
    // Here only the course's own causes count: the resources' weeks 1, 2 and 5 are missing.
    EXPECT_EQ(d.DomaineProblemeCours(3, cTout), SemainesDiagnostics(9, 9));
    EXPECT_EQ(d.DomaineBloquant(3, prof, 7, cTout), SemainesDiagnostics(1, 2));
    EXPECT_EQ(d.DomaineBloquant(3, salle, 8, cTout), SemainesDiagnostics(5, 5));
    EXPECT_TRUE(d.DomaineProbleme(3, 999999, 7, cTout).EstVide());
    // An empty set of weeks does not even create a diagnostic for the pair of resource and number.
    // With the unknown resource dropped as well, two entries remain.
    EXPECT_EQ(d.DiagnosticRessource(prof, 9, false), nullptr);
    EXPECT_EQ(d.FTableDiagnosticsRessources.size(), 2u);
    // The room's week 5 is kept out of this union, which holds the teacher's weeks only.
    EXPECT_EQ(d.FCumulDiagnosticsRessourcesSansSalle.ODiagnostic->DomaineBloquant(3),
              SemainesDiagnostics(1, 2));
    EXPECT_EQ(d.DiagnosticsCumulRessourcesParDomaine(3, cDomainePlein), TypeDiagnostics{DOccupe});
    EXPECT_EQ(d.DiagnosticsCumulSurDomainePlaceParDomaine(3, SemainesDiagnostics(9, 11)),
              TypeDiagnostics{DIndispoCours});
    // DOccupe is asked for too but came only from resources, so the course's own table answers
    // with week 9 alone.
    EXPECT_EQ(d.DomaineParDiagnosticsCours(3, TypeDiagnostics{DIndispoCours, DOccupe}, cDomainePlein),
              SemainesDiagnostics(9, 9));

    // Filters by the course's weeks.
    d.FDomaineCours = SemainesDiagnostics(2, 5);
    d.FDomainePotentiel = SemainesDiagnostics(1, 1);
    // Blocking weeks are 1, 2 and 5. The course's weeks 2 to 5 keep 2 and 5, and the weeks outside
    // them leave 1. The potential weeks form a separate filter, here week 1.
    EXPECT_EQ(d.DomaineBloquantCours(3, TypeGenreDomaine::DDomaineCours),
              SemainesDiagnostics(2, 2) + SemainesDiagnostics(5, 5));
    EXPECT_EQ(d.DomaineBloquantCours(3, TypeGenreDomaine::DHorsDomaineCours), SemainesDiagnostics(1, 1));
    EXPECT_EQ(d.DomaineBloquantCours(3, TypeGenreDomaine::DDomainePotentiel), SemainesDiagnostics(1, 1));
    EXPECT_EQ(d.DomaineBloquantCours(3, SemainesDiagnostics(2, 40)),
              SemainesDiagnostics(2, 2) + SemainesDiagnostics(5, 5));

    // A new course drops every resource diagnostic.
    d.Initialiser(false);
    EXPECT_TRUE(d.FTableDiagnosticsRessources.empty());
    EXPECT_TRUE(d.DomaineBloquantCours(3, cTout).EstVide());
}

TEST_F(DiagnosticsPlanning, AParentCourseKeepsOneDiagnosticPerResource) {
    const uint32_t prof = FPlanning->Professeurs.at(0);
    TDiagnostics d(4, FPlanning->Base.get());
    // With true, the last number no longer tells diagnostics apart: 11 and 12 share one entry, and
    // asking with 99 finds it too.
    d.Initialiser(true);
    d.Ajouter(0, SemainesDiagnostics(1, 1), DOccupe, cPourRessource, prof, 11);
    d.Ajouter(0, SemainesDiagnostics(2, 2), DOccupe, cPourRessource, prof, 12);
    EXPECT_EQ(d.FTableDiagnosticsRessources.size(), 1u);
    EXPECT_EQ(d.DomaineBloquant(0, prof, 99, cTout), SemainesDiagnostics(1, 2));

    // Resource 0 stands for the article at the resources table's cursor.
    TXiRessource* ressources = FPlanning->Base->Objet<TXiRessource>();
    // The cursor must stand on the teacher before the next call, or resource 0 would be credited
    // to another article or to none.
    ASSERT_TRUE(ressources->GestionCourant()->Acceder(prof));
    d.Ajouter(0, SemainesDiagnostics(3, 3), DOccupe, cPourRessource, 0, 0);
    EXPECT_EQ(d.DomaineBloquant(0, prof, 0, cTout), SemainesDiagnostics(1, 3));
}

TEST(Diagnostics, TheSharedTableLivesFromItsCreationToItsReleaseOrAReset) {
    // Relies on no earlier test leaving a shared table behind; it is global to the program.
    EXPECT_EQ(DiagnosticsPartages(), nullptr);
    TDiagnostics* d = CreerDiagnosticsPartages(100);
    ASSERT_EQ(DiagnosticsPartages(), d);
    EXPECT_EQ(d->FNombrePlaces, 100u);
    LibererDiagnosticsPartages();
    EXPECT_EQ(DiagnosticsPartages(), nullptr);
    CreerDiagnosticsPartages(5);
    // Resetting the engine state also destroys the table, so no explicit release is needed here.
    TEtatMoteurPlacement::Instance().Reinitialiser();
    EXPECT_EQ(DiagnosticsPartages(), nullptr);
}

TEST_F(DiagnosticsPlanning, AWeekIsFreeWhenSomePlaceIsNeitherBlockedNorAHolidayOutsideRooms) {
    const uint32_t prof = FPlanning->Professeurs.at(0), salle = FPlanning->Salles.at(0);
    TDiagnostics d(3, FPlanning->Base.get());
    d.Initialiser(false);
    for (uint32_t p = 0; p < 3; ++p) {
        d.Ajouter(p, SemainesDiagnostics(1, 1), DOccupe, cPourRessource, prof, 1);
        d.Ajouter(p, SemainesDiagnostics(2, 2), DJourFerie, cPourCours, 0, 0);
        d.Ajouter(p, SemainesDiagnostics(3, 3), DOccupe, cPourRessource, salle, 2);  // rooms do not count
        d.Ajouter(p, SemainesDiagnostics(4, 4), DPauses, cPourCours, 0, 0);          // tolerated
    }
    d.Ajouter(1, SemainesDiagnostics(5, 5), DOccupe, cPourCours, 0, 0);  // one place only
    // Week 1 is blocked and week 2 a holiday at all three places, so both drop out. Week 3 is
    // blocked by the room only, week 4 is merely tolerated against, week 5 is still open at places
    // 0 and 2, and week 6 has no cause at all.
    EXPECT_EQ(d.DomaineUnePlaceLibre(SemainesDiagnostics(1, 6), cTout), SemainesDiagnostics(3, 6));
    d.FDomaineCours = SemainesDiagnostics(4, 4);
    EXPECT_EQ(d.DomaineUnePlaceLibre(SemainesDiagnostics(1, 6), TypeGenreDomaine::DDomaineCours),
              SemainesDiagnostics(4, 4));
}

TEST(ValPlaces, BestWeeksGiveTheVerdictOfThePlace) {
    struct Cas {
        int32_t Requises;
        TypeDomaine Meilleur, Impossible;
        bool Possible;
    };
    // A place is possible when it has enough best weeks, at least one of them, and none among the
    // impossible weeks. Requiring 0 weeks therefore does not rescue an empty choice.
    const Cas cas[] = {
        {3, SemainesDiagnostics(1, 2), cDomaineVide, false},               // too few weeks
        {2, SemainesDiagnostics(1, 2), cDomaineVide, true},                //
        {1, SemainesDiagnostics(1, 2), SemainesDiagnostics(2, 3), false},  // meets the impossible weeks
        {0, cDomaineVide, cDomaineVide, false},                            // nothing chosen
        {1, SemainesDiagnostics(1, 2), SemainesDiagnostics(3, 3), true},
    };
    // The rows all write to place 1, so each call must replace the previous verdict rather than
    // add to it.
    TValPlaces v(4);
    for (const Cas& c : cas) {
        v.SetMeilleurDomaine(1, c.Requises, c.Meilleur, c.Impossible);
        EXPECT_EQ(v.PlacePossible(1), c.Possible) << c.Requises;
        EXPECT_EQ(v.MeilleurDomaine(1), c.Meilleur);
    }
    // Places run from 0 to 3. Index 4, and -1 once converted to unsigned, give no verdict and a
    // value of 0 instead of reading past the table.
    EXPECT_FALSE(v.PlacePossible(4));
    EXPECT_FALSE(v.PlacePossible(0xFFFFFFFFu));
    EXPECT_EQ(v.ValeurPlace(4, 1), 0);
    // Both sets are kept within the evaluated weeks.
    v.FDomaineEvaluation = SemainesDiagnostics(1, 1);
    v.SetMeilleurDomaine(2, 1, SemainesDiagnostics(1, 2), SemainesDiagnostics(2, 2));
    // Cut to week 1, the best weeks still meet the one required, and the impossible week 2
    // vanishes. Without the cut, week 2 would be in both sets and the place would be refused.
    EXPECT_TRUE(v.PlacePossible(2));
    EXPECT_EQ(v.MeilleurDomaine(2), SemainesDiagnostics(1, 1));
    // Init widens the evaluated weeks back to all of them and forgets the verdicts.
    v.Init();
    EXPECT_EQ(v.FDomaineEvaluation, cDomainePlein);
    EXPECT_FALSE(v.PlacePossible(2));
}

TEST_F(DiagnosticsPlanning, ForbiddingRecordsCausesAndWishesNeverMakeAPlaceImpossible) {
    const uint32_t prof = FPlanning->Professeurs.at(0);
    TDiagnostics diag(4, FPlanning->Base.get());
    diag.Initialiser(false);
    TValPlaces v(4);
    // A wish is recorded as a cause, but its weeks 1 and 2 do not appear among the impossible
    // weeks below.
    v.Interdire(2, SemainesDiagnostics(1, 3), DVoeuRessource, cPourRessource, &diag, prof, 1);
    v.Interdire(2, SemainesDiagnostics(3, 4), DOccupe, cPourRessource, &diag, prof, 1);
    // With no diagnostics to write to, the week still becomes impossible; only the recording is
    // skipped, which is why diag shows no holiday at the end.
    v.Interdire(2, SemainesDiagnostics(6, 6), DJourFerie, cPourCours, nullptr, 0, 0);
    EXPECT_EQ(v.DomaineImpossible(2), SemainesDiagnostics(3, 4) + SemainesDiagnostics(6, 6));
    // Week 3 carries both causes, since a later call adds to the causes of a week instead of
    // replacing them.
    EXPECT_EQ(v.DiagnosticsALaPlace(2, SemainesDiagnostics(3, 3)),
              (TypeDiagnostics{DVoeuRessource, DOccupe}));
    EXPECT_EQ(v.DiagnosticsALaPlace(2, SemainesDiagnostics(1, 2)), TypeDiagnostics{DVoeuRessource});
    EXPECT_EQ(diag.DomaineBloquant(2, prof, 1, cTout), SemainesDiagnostics(3, 4));
    EXPECT_EQ(diag.DomaineParDiagnosticsRessource(2, prof, 1, TypeDiagnostics{DVoeuRessource}, cDomainePlein),
              SemainesDiagnostics(1, 3));
    EXPECT_TRUE(diag.DomaineFerieCours(2, cTout).EstVide());
}

TEST_F(DiagnosticsPlanning, WeightingSaturatesAndMarksTheWeeksThatBecomeImpossible) {
    constexpr int32_t plus = TMethodesMathematique::PlusInfini, moins = TMethodesMathematique::MoinsInfini;
    TDiagnostics diag(2, FPlanning->Base.get());
    diag.Initialiser(false);
    TValPlaces v(2);
    v.Ponderer(0, SemainesDiagnostics(1, 4), 10, DIndispoCours, cPourCours, &diag, 0, 0);
    // Plus infinity absorbs: the 10 already there and the -50 that follows leave week 1 unchanged.
    v.Ponderer(0, SemainesDiagnostics(1, 1), plus, DIndispoCours, cPourCours, &diag, 0, 0);
    v.Ponderer(0, SemainesDiagnostics(1, 1), -50, DIndispoCours, cPourCours, &diag, 0, 0);  // absorbed
    v.Ponderer(0, SemainesDiagnostics(2, 3), moins, DIndispoCours, cPourCours, &diag, 0, 0);
    EXPECT_EQ(v.ValeurPlace(0, 1), plus);
    EXPECT_EQ(v.ValeurPlace(0, 4), 10);
    EXPECT_EQ(v.DomaineImpossible(0), SemainesDiagnostics(2, 3));
    // The cause came with weeks 1 to 4, but only weeks 2 and 3, which reached minus infinity, are
    // recorded.
    EXPECT_EQ(diag.DomaineTolereCoursSeul(0, cTout), SemainesDiagnostics(2, 3));
    EXPECT_TRUE(v.DiagnosticsALaPlace(0, cDomainePlein).EstVide());  // causes per week untouched

    // Weeks already impossible change nothing and record nothing.
    const int32_t avant = v.ValeurPlace(0, 2);
    v.Ponderer(0, SemainesDiagnostics(2, 2), 5, DOccupe, cPourCours, &diag, 0, 0);
    EXPECT_EQ(v.ValeurPlace(0, 2), avant);
    EXPECT_TRUE(diag.DomaineBloquantCours(0, cTout).EstVide());

    // A sum below minus infinity saturates too.
    v.Ponderer(1, SemainesDiagnostics(7, 7), -2000000000, DOccupe, cPourCours, &diag, 0, 0);
    v.Ponderer(1, SemainesDiagnostics(7, 7), -2000000000, DOccupe, cPourCours, &diag, 0, 0);
    EXPECT_EQ(v.DomaineImpossible(1), SemainesDiagnostics(7, 7));
    EXPECT_EQ(diag.DomaineBloquantCours(1, cTout), SemainesDiagnostics(7, 7));

    // New values add with the same saturation, without marking anything impossible.
    TypeIntegerParSemaine valeurs;
    valeurs[4] = moins;
    valeurs[5] = 3;
    v.IntegrerNouvelleValeur(0, valeurs, SemainesDiagnostics(4, 5));
    // Week 4 held 10, which minus infinity absorbs; week 5 held 0 and becomes 3.
    EXPECT_EQ(v.ValeurPlace(0, 4), moins);
    EXPECT_EQ(v.ValeurPlace(0, 5), 3);
    EXPECT_EQ(v.DomaineImpossible(0), SemainesDiagnostics(2, 3));
}

TEST(ValPlaces, MergingTheCalculatorSkipsImpossibleWeeksAndPlacesWhereTheCourseDoesNotFit) {
    // A morning of four places: a course of 2 places at its start is worth -3360.
    TEvalRess calculateur(1, 8, {4});
    calculateur.Initialiser(TypeGenreRessource::Professeur);
    const TypePonderationsCalculateur p = TypePonderationsCalculateur::ParDefaut();
    TValPlaces v(4);
    v.Interdire(1, SemainesDiagnostics(2, 2), DOccupe, cPourCours, nullptr, 0, 0);
    v.Interdire(2, cDomainePlein, DOccupe, cPourCours, nullptr, 0, 0);
    v.FusionnerEval(calculateur, SemainesDiagnostics(1, 2), 2, p);
    for (uint32_t place = 0; place < 4; ++place)
        for (int w = 1; w <= 2; ++w) {
            // Place 0 takes both weeks and place 1 only week 1, as its week 2 is forbidden. Place
            // 2 is forbidden in all weeks, and at place 3 a course of 2 places would run past the
            // fourth. Skipped cells keep 0.
            const bool attendu = place == 0 || (place == 1 && w == 1);
            EXPECT_EQ(v.ValeurPlace(place, w),
                      attendu ? calculateur.ValeurDeLaPlace(int32_t(place), w, 2, p) : 0)
                << place << " " << w;
        }
    // A fixed number, so that the loop above cannot pass merely because both sides are 0.
    EXPECT_EQ(v.ValeurPlace(0, 1), -3360);
}
