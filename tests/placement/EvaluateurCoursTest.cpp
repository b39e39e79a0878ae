/*
 * Checks how a course evaluator is assembled from kinds of constraints and how an evaluation then
 * picks a place and weeks for one course. The fixture builds a small grid in which a teacher links
 * the evaluated course to others, called cousins, whose placements restrict it. Courses, links and
 * settings are prepared first, then an evaluation is created and questioned about cousins,
 * diagnostics, candidate ranking and the best place. The last test uses its own one-day grid,
 * where no place is free of conflict.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "placement/constraints/FamillesContraintes.h"
#include "placement/engine/ContexteEvalCours.h"
#include "placement/engine/EvaluateurCours.h"
#include "support/FixturePlacement.h"

namespace orv {
namespace {

using test::TFixturePlacement;
using Dep = TypeDependanceCousinage;
using Fam = TypeFamilleContrainte;

// Translates the evaluator's constraint kinds into comparable enum values, keeping their order,
// which the recipe tests rely on.
std::vector<Fam> FamillesDe(const TEvaluateurCours& AEvaluateur) {
    std::vector<Fam> familles;
    for (TMetaContrainteClass meta : AEvaluateur.MetaContraintes()) {
        Fam f{};
        // A kind with no family fails the test but does not stop the loop; the value-initialised f
        // is then still pushed, so sizes stay comparable.
        EXPECT_TRUE(FamilleDeMetaContrainte(meta, f));
        familles.push_back(f);
    }
    return familles;
}

TEST(EvaluateurCours, RecipesListTheKindsInTableOrder) {
    const auto complet = TEvaluateurCours::CreateComplet({}, true, false);
    ASSERT_EQ(complet->MetaContraintes().size(), 20u);
    // Position and enum value must coincide, so inserting a family in the enum without matching
    // the recipe's order fails here.
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(int(FamillesDe(*complet)[i]), int(i));
    EXPECT_TRUE(complet->FPourPlacementManuel);
    EXPECT_FALSE(complet->FProtegerFilsVerrouilles);

    const TMetaContrainteClass exclue[] = {MetaContrainteJourFerie()};
    // The evaluator is a temporary that lives until the end of this statement; the families are
    // returned by value and remain usable after it.
    const std::vector<Fam> sansFerie = FamillesDe(*TEvaluateurCours::CreateComplet(exclue, false, false));
    ASSERT_EQ(sansFerie.size(), 19u);
    EXPECT_EQ(std::find(sansFerie.begin(), sansFerie.end(), Fam::fcJourFerie), sansFerie.end());
    // Excluding one kind must close the gap without reordering the other 19.
    EXPECT_TRUE(std::is_sorted(sansFerie.begin(), sansFerie.end()));

    std::vector<Fam> urgence;
    // The first 14 families in enum order, values 0 to 13, followed by two picked from further on.
    for (int i = 0; i < 14; ++i) urgence.push_back(Fam(i));
    urgence.push_back(Fam::fcEspacementCours);
    urgence.push_back(Fam::fcRecreation);
    EXPECT_EQ(FamillesDe(*TEvaluateurCours::CreateUrgence(false, false)), urgence);
    EXPECT_EQ(FamillesDe(*TEvaluateurCours::CreateSuperposition(false, false)),
              (std::vector<Fam>{Fam::fcSuperposition, Fam::fcPicOccupation}));
}

// A 5 x 10 grid; the evaluated course (2 slots, weeks 1 to 10) has a teacher.
struct EvaluateurCoursFixture : ::testing::Test {
    // The evaluated course starts without a place; tests that need it placed do so through
    // Modifier.
    EvaluateurCoursFixture() {
        Prof = F.Professeur();
        Evalue = F.Cours(2, TFixturePlacement::Semaines(1, 10));
        F.Relier(Evalue, Prof);
    }
    TXiCours& TableCours() { return *F.Base().ObjetRequis<TXiCours>(); }
    // Reads the row, lets the callback change it and writes it back, so fields the callback leaves
    // alone keep their values.
    void Modifier(uint32_t ACours, const std::function<void(TypeCours&)>& AModif) {
        TypeCours c;
        TableCours().LireArticle(ACours, c);
        AModif(c);
        TableCours().ModifierArticle(ACours, c);
    }
    // Tests that change courses, links or settings do so before calling this, and build a new
    // evaluation after a further change. The default domain covers the full range of weeks.
    std::unique_ptr<TEvaluationCours> Evaluation(const TypeDomaine& ADomaine = cDomainePlein) {
        return TEvaluateurCours::CreerEvaluationMaster(
            Evalue, ADomaine, {}, TypePonderationsCalculateur::ParDefaut(), false, false, &F.Base());
    }
    // Returns null when the resource is not evaluated. The cast is unchecked, so it holds only
    // while the context contains TRessourceEvalueeOV objects. The result belongs to the
    // evaluation's context and must not be used after it.
    static TRessourceEvaluee* Evaluee(TEvaluation& AEval, uint32_t ARessource) {
        for (TRessourceEvaluee* r : AEval.FContexte->FRessourcesEvaluees)
            if (static_cast<TRessourceEvalueeOV*>(r)->FNumero == ARessource) return r;
        return nullptr;
    }
    // Lists cousin numbers in stored order and keeps duplicates, so a course with two placements
    // would appear twice.
    static std::vector<uint32_t> Cousins(TRessourceEvaluee* ARessource, Dep ADependance) {
        std::vector<uint32_t> n;
        const TCousinages c = ARessource->GetCousinages(ADependance);
        for (int32_t i = 0; i < c.Count(); ++i) n.push_back(c.GetVal(i)->NumeroCousin);
        return n;
    }

    // Five days of ten slots; F.Place(1, 0) and TypeCoordGrille::Creer(1, 0) both mean day 1, slot
    // 0.
    TFixturePlacement F{5, 10};
    uint32_t Prof = 0, Evalue = 0;
};

TEST_F(EvaluateurCoursFixture, CousinsComeFromTheCoursesOfTheResource) {
    const uint32_t place = F.CoursPlace(2, F.Place(1, 0), TFixturePlacement::Semaines(5, 20));
    F.Relier(place, Prof);
    const uint32_t pere = F.CoursPlace(2, F.Place(2, 0), TFixturePlacement::Semaines(1, 10));
    F.Relier(pere, Prof);
    // Being a parent is the only reason to leave this course out: its weeks and its teacher match
    // those of the evaluated course.
    Modifier(pere, [](TypeCours& c) { c.ParenteCours = TypeParenteCours::CoursPere; });
    const uint32_t ailleurs = F.CoursPlace(2, F.Place(3, 0), TFixturePlacement::Semaines(30, 40));
    F.Relier(ailleurs, Prof);

    auto eval = Evaluation(TFixturePlacement::Semaines(1, 10));
    TRessourceEvaluee* prof = Evaluee(*eval, Prof);
    ASSERT_NE(prof, nullptr);
    // The placed course in the shared weeks; the parent course and the course outside the
    // weeks evaluated are no cousins; the evaluated course stands for itself.
    EXPECT_EQ(Cousins(prof, Dep::cFixe), std::vector<uint32_t>{place});
    // The cousin's weeks 5 to 20 are cut to the evaluated weeks 1 to 10, which leaves 5 to 10.
    EXPECT_EQ(prof->GetCousinages(Dep::cFixe).GetVal(0)->DomaineCousinage,
              TFixturePlacement::Semaines(5, 10));
    EXPECT_EQ(prof->GetCousinages(Dep::cFixe).GetVal(0)->CoordCousin, TypeCoordGrille::Creer(1, 0));
    EXPECT_EQ(Cousins(prof, Dep::cSynchroneSelf), std::vector<uint32_t>{Evalue});
    EXPECT_TRUE(Cousins(prof, Dep::cNonPlace).empty());

    // The superposition finds the placed course at day 1 in weeks 5 to 10 only.
    std::unique_ptr<TDiagnosticPlace> diag = eval->CreerDiagnosticPlace();
    // A 2-slot course starting at slot 1 takes slots 1 and 2, and the cousin takes 0 and 1, so
    // they collide on slot 1.
    eval->GetDiagnosticPlace(TypeCoordGrille::Creer(1, 1), diag.get(), false);
    EXPECT_TRUE(diag->Symptomes().Contient(DOccupe));
    EXPECT_EQ(eval->GetGenantsDirects(TypeCoordGrille::Creer(1, 1), cDomainePlein).size(), 1);
    // Reuses the same diagnostic object, so the call must clear the earlier symptom. Day 2, slot 0
    // is where the parent course sits, which shows that it does not get in the way.
    eval->GetDiagnosticPlace(TypeCoordGrille::Creer(2, 0), diag.get(), false);
    EXPECT_TRUE(diag->Symptomes().EstVide());
}

// A cousin constraint on every resource that also walks the courses outside the weeks.
class TContrainteHorsDomaineEssai : public TContrainteCousins {
public:
    using TContrainteCousins::TContrainteCousins;
    // Declaring cHorsDomaine is the whole point of this class: the dependencies that constraints
    // declare decide which cousins are collected. The two overrides below can therefore stay
    // empty.
    TypeDependancesCousinages DependancesGerees() const override { return {Dep::cFixe, Dep::cHorsDomaine}; }
    void ContribuerCousinageFixe(TCousinage*) override {}
    void CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace*) override {}
};
// Builds one trial constraint per evaluated resource, so the teacher is sure to have one that asks
// for courses outside the weeks.
class TMetaHorsDomaineEssai : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override {
        TypeListeContraintes liste;
        for (TRessourceEvaluee* r : AContexte->FRessourcesEvaluees)
            liste.push_back(std::make_unique<TContrainteHorsDomaineEssai>(AContexte, r));
        return liste;
    }
};

TEST_F(EvaluateurCoursFixture, CoursesOutsideTheWeeksAreCousinsOnlyForConstraintsThatWalkThem) {
    const uint32_t ailleurs = F.CoursPlace(2, F.Place(3, 0), TFixturePlacement::Semaines(30, 40));
    F.Relier(ailleurs, Prof);
    const TMetaHorsDomaineEssai hors;
    // Both rounds use the same base and the same weeks; only the constraint kind differs, so it
    // alone explains the difference in cousins.
    for (const bool avec : {false, true}) {
        const TMetaContrainteClass metas[] = {avec ? static_cast<TMetaContrainteClass>(&hors)
                                                   : MetaContrainteSuperposition()};
        TEvaluateurCours evaluateur(metas, false, false);
        // The context is handed over to the evaluation, which is why it is created with new and
        // not deleted here.
        auto eval = evaluateur.CreerEvaluation(
            Evalue, new TContexteMasterOV(5, 10, TFixturePlacement::Semaines(1, 10), &F.Base()), 0,
            TypeDomaine());
        // Weeks 30 to 40 do not meet weeks 1 to 10, so the course is listed only when a constraint
        // declares that dependency.
        EXPECT_EQ(Cousins(Evaluee(*eval, Prof), Dep::cHorsDomaine),
                  avec ? std::vector<uint32_t>{ailleurs} : std::vector<uint32_t>{});
    }
}

TEST_F(EvaluateurCoursFixture, SeveralPlacementsOfOneCousinShareTheWeeksWithoutOverlap) {
    const uint32_t autre = F.CoursPlace(1, F.Place(0, 0), TFixturePlacement::Semaines(1, 10));
    F.Relier(autre, Prof);
    // The unique_ptr holds the context until release() hands it to the evaluation below.
    auto master = std::make_unique<TContexteMasterOV>(5, 10, TFixturePlacement::Semaines(1, 10), &F.Base());
    // Moved in memory to day 4 in weeks 3 and 4: the base's place keeps the other weeks.
    TypeDomaine deplace = TFixturePlacement::Semaines(3, 4);
    // Changes the context, not the base: the course is now on day 4 in weeks 3 and 4 and still on
    // day 0 in weeks 1, 2 and 5 to 10.
    master->Placer(autre, uint32_t(F.Place(4, 0)), deplace);
    auto evaluateur = TEvaluateurCours::CreateSuperposition(false, false);
    auto eval = evaluateur->CreerEvaluation(Evalue, master.release(), 0, TypeDomaine());
    TRessourceEvaluee* prof = Evaluee(*eval, Prof);
    const TCousinages fixes = prof->GetCousinages(Dep::cFixe);
    // Stops the test here if the count differs, because the lines below read entries 0 and 1.
    ASSERT_EQ(fixes.Count(), 2);
    TypeDomaine total;
    for (int32_t i = 0; i < 2; ++i) {
        // Each entry is compared with the union of those before it, then added. Disjoint parts
        // whose union is weeks 1 to 10 mean that no week is lost or counted twice.
        EXPECT_TRUE(fixes.GetVal(i)->DomaineCousinage.EstDisjoint(total));
        total = total + fixes.GetVal(i)->DomaineCousinage;
    }
    EXPECT_EQ(total, TFixturePlacement::Semaines(1, 10));
    // The placement made in memory comes before the one read from the base.
    EXPECT_EQ(fixes.GetVal(0)->CoordCousin, TypeCoordGrille::Creer(4, 0));
    EXPECT_EQ(fixes.GetVal(0)->DomaineCousinage, deplace);
}

TEST_F(EvaluateurCoursFixture, BestPlaceAvoidsOccupiedSlots) {
    // The teacher is busy on day 0 from slot 0 to 4 in every week: starts 0 to 4 clash.
    const uint32_t occupe = F.CoursPlace(5, F.Place(0, 0), TFixturePlacement::Semaines(1, 52));
    // Start 4 clashes too, although the busy course ends on that slot: a 2-slot course starting
    // there takes slots 4 and 5.
    F.Relier(occupe, Prof);
    F.DemiPension().SetRegroupementAutourDP(false);  // the earliest slot of a day wins a tie
    auto eval = Evaluation();
    TypeCoordGrille coord;
    TypeDomaine semaines;
    ASSERT_TRUE(eval->MeilleurePlaceCours(TFixturePlacement::Semaines(1, 10), 10, {}, coord, semaines));
    // Day 0 is free from slot 5 on, yet the expected winner is the first slot of day 1.
    EXPECT_EQ(coord, TypeCoordGrille::Creer(1, 0));
    EXPECT_EQ(semaines, TFixturePlacement::Semaines(1, 10));
    EXPECT_EQ(eval->FNbSemainesMobiles, 0) << "reset on exit";

    // No weeks asked: nothing, the undefined coordinate and no weeks.
    EXPECT_FALSE(eval->MeilleurePlaceCours(TypeDomaine(), 10, {}, coord, semaines));
    // Both outputs still held the previous answer, so a failed search has to overwrite them and
    // not just return false.
    EXPECT_TRUE(coord.EstInvalide());
    EXPECT_TRUE(semaines.EstVide());

    // The tables get every coordinate's weeks.
    TypeDomaineParPlace parCoord, impossibles;
    // Both tables are sized to the context's grid before the search fills them.
    parCoord.Init(eval->FContexte->GrilleMaster());
    impossibles.Init(eval->FContexte->GrilleMaster());
    eval->MeilleurePlaceCours(TFixturePlacement::Semaines(1, 10), 10, false, {}, coord, semaines, &parCoord,
                              &impossibles, nullptr);
    // Nothing occupies day 3, so all ten weeks asked are recorded there, although another
    // coordinate wins.
    EXPECT_EQ(parCoord.GetDomaine(TypeCoordGrille::Creer(3, 3)), TFixturePlacement::Semaines(1, 10));
}

TEST_F(EvaluateurCoursFixture, CandidatesCompareByConflictWeeksTotalClassThenTime) {
    auto eval = Evaluation();
    // Marks the total as already computed, so that the comparison uses the number given instead of
    // working it out from the place.
    auto candidat = [](bool AConflit, int32_t ASemaines, int32_t ATotal, int32_t AClasse, int32_t AEcart) {
        TypeCandidatPlace c;
        c.Conflit = AConflit;
        c.NbSemaines = ASemaines;
        c.Total = ATotal;
        c.TotalCalcule = true;
        c.Classe = AClasse;
        c.Ecart = AEcart;
        return c;
    };
    struct Cas {
        const char* Nom;
        TypeCandidatPlace Candidat, Meilleur;
        bool Gagne;
    };
    // In the rows won by one criterion, the criteria ranked below it favour the loser, which
    // proves the order. More weeks, a higher total and a higher class win, but a smaller time term
    // wins.
    const Cas cas[] = {
        {"no conflict first", candidat(false, 1, 0, 0, 9), candidat(true, 9, 9, 2, 0), true},
        {"then more weeks", candidat(false, 3, 0, 0, 9), candidat(false, 2, 9, 2, 0), true},
        {"then the total", candidat(false, 3, 5, 0, 9), candidat(false, 3, 4, 2, 0), true},
        {"then the class", candidat(false, 3, 5, 1, 9), candidat(false, 3, 5, 0, 0), true},
        {"then the time term", candidat(false, 3, 5, 1, 2), candidat(false, 3, 5, 1, 3), true},
        {"a tie keeps the first", candidat(false, 3, 5, 1, 2), candidat(false, 3, 5, 1, 2), false},
        {"fewer weeks lose", candidat(false, 2, 9, 2, 0), candidat(false, 3, 0, 0, 9), false},
    };
    for (const Cas& c : cas) {
        // Works on copies because the comparison may fill in the totals of both candidates.
        TypeCandidatPlace a = c.Candidat, b = c.Meilleur;
        EXPECT_EQ(eval->CandidatMeilleur(a, b), c.Gagne) << c.Nom;
    }
    // Totals are computed only on a tie of conflict and weeks, from the place values.
    TypeCandidatPlace a = candidat(false, 3, 0, 0, 0), b = candidat(false, 3, 0, 0, 0);
    a.TotalCalcule = b.TotalCalcule = false;
    // 77 is a marker: it must be replaced once the totals are really computed, which the 0
    // expected below confirms.
    a.Total = b.Total = 77;
    a.Coord = b.Coord = TypeCoordGrille::Creer(0, 0);
    a.Domaine = b.Domaine = TFixturePlacement::Semaines(1, 3);
    eval->CandidatMeilleur(a, b);
    EXPECT_TRUE(a.TotalCalcule && b.TotalCalcule);
    EXPECT_EQ(a.Total, 0);
    // One candidate has a conflict and the other has none, so the first criterion settles it and
    // neither total may be computed.
    TypeCandidatPlace c = candidat(true, 3, 0, 0, 0), d = candidat(false, 3, 0, 0, 0);
    c.TotalCalcule = d.TotalCalcule = false;
    eval->CandidatMeilleur(c, d);
    EXPECT_FALSE(c.TotalCalcule || d.TotalCalcule);
}

TEST_F(EvaluateurCoursFixture, TiesGoToPreferredThenCurrentThenNearerTheHalfDay) {
    TParametresDemiPension& dp = F.DemiPension();
    struct Cas {
        bool Regroupement;
        bool Actuelle;     // the course sits at day 2, slot 6
        bool Prioritaire;  // day 3, slot 7 is preferred
        TypeCoordGrille Attendu;
    };
    // The third row has both a current and a preferred place, so it shows that the preferred one
    // wins. In the last row, start 3 plus 2 slots ends exactly at slot 5.
    const Cas cas[] = {
        {false, false, false, TypeCoordGrille::Creer(0, 0)},
        {false, true, false, TypeCoordGrille::Creer(2, 6)},
        {false, true, true, TypeCoordGrille::Creer(3, 7)},
        // Around the half-day at slot 5: a 2-slot course ending at 5 starts at 3.
        {true, false, false, TypeCoordGrille::Creer(0, 3)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Attendu.Dump().toStdString());
        dp.SetRegroupementAutourDP(c.Regroupement);
        dp.SetPlaceDemiJournee(5);
        Modifier(Evalue, [&](TypeCours& co) {
            // State, place and weeks are set in both cases, because the rows share one course and
            // a placement from an earlier row would otherwise remain.
            co.Etat = c.Actuelle ? Pose : APoser;
            co.Place = c.Actuelle ? F.Place(2, 6) : F.Temps().PlaceIndefinie();
            co.DomaineCours = c.Actuelle ? co.DomainePotentiel : TypeDomaine();
        });
        // Built anew for each row, after the settings and the course have changed.
        auto eval = Evaluation();
        TypeEnsembleCardinal prioritaires;
        if (c.Prioritaire) prioritaires.Add(uint32_t(F.Place(3, 7)));
        TypeCoordGrille coord;
        TypeDomaine semaines;
        ASSERT_TRUE(
            eval->MeilleurePlaceCours(TFixturePlacement::Semaines(1, 10), 10, prioritaires, coord, semaines));
        EXPECT_EQ(coord, c.Attendu);
    }
}

TEST_F(EvaluateurCoursFixture, MobileCourseTakesTheWeeksAskedAmongTheFreeOnes) {
    // A mobile course has more possible weeks than it needs; here the number to place is set apart
    // from the weeks allowed.
    Modifier(Evalue, [](TypeCours& c) {
        c.CoursMobile = true;
        c.NombreSemaines = 10;
    });
    // The teacher is busy on weeks 1 and 2 all day long on day 0.
    const uint32_t occupe = F.CoursPlace(10, F.Place(0, 0), TFixturePlacement::Semaines(1, 2));
    F.Relier(occupe, Prof);
    F.DemiPension().SetRegroupementAutourDP(false);
    auto eval = Evaluation();
    TypeCoordGrille coord;
    TypeDomaine semaines;
    ASSERT_TRUE(eval->MeilleurePlaceCours(TFixturePlacement::Semaines(1, 10), 3, {}, coord, semaines));
    EXPECT_EQ(semaines.NombreSemaines(), 3);
    EXPECT_EQ(coord, TypeCoordGrille::Creer(0, 0));
    // Weeks 1 and 2 are taken on day 0, so weeks 3 to 10 are free there. Three are enough, and the
    // earliest three are chosen.
    EXPECT_EQ(semaines, TFixturePlacement::Semaines(3, 5));
    // Outside a search, the course's own number of weeks.
    TypeDomaine impossible;
    EXPECT_EQ(eval->MeilleurDomaine(TypeCoordGrille::Creer(1, 0), TFixturePlacement::Semaines(1, 10), false,
                                    impossible)
                  .NombreSemaines(),
              10);

    int32_t memePlace = 0, total = 0;
    // Four sessions asked over ten weeks fit at a single place, so the same-place count and the
    // total are both 4.
    EXPECT_TRUE(eval->NbSeancesPlacables(TFixturePlacement::Semaines(1, 10), 4, memePlace, total));
    EXPECT_EQ(memePlace, 4);
    EXPECT_EQ(total, 4);
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

TEST(EvaluateurCoursConflit, EveryPlaceInConflictGivesTheWeeksButNoPlace) {
    // One day of 2 slots, fully taken by another course of the teacher.
    test::TFixturePlacement f(1, 2);
    const uint32_t prof = f.Professeur();
    const uint32_t evalue = f.Cours(2, test::TFixturePlacement::Semaines(1, 4));
    f.Relier(evalue, prof);
    // Takes both slots of the only day in every week, so no choice of weeks avoids it.
    const uint32_t verrou = f.CoursPlace(2, 0, cDomainePlein);
    f.Relier(verrou, prof);
    auto eval = TEvaluateurCours::CreerEvaluationMaster(
        evalue, cDomainePlein, {}, TypePonderationsCalculateur::ParDefaut(), false, false, &f.Base());
    TypeCoordGrille coord;
    TypeDomaine semaines;
    // The search returns false with an invalid coordinate, but still fills in weeks, so a caller
    // must not read those weeks as a success.
    EXPECT_FALSE(eval->MeilleurePlaceCours(test::TFixturePlacement::Semaines(1, 4), 4, {}, coord, semaines));
    EXPECT_TRUE(coord.EstInvalide());
    TypeDomaine impossible;
    // A 2-slot course in a 2-slot day can only start at slot 0, so the weeks reported must be
    // those of that one coordinate.
    EXPECT_EQ(semaines, eval->MeilleurDomaine(TypeCoordGrille::Creer(0, 0),
                                              test::TFixturePlacement::Semaines(1, 4), false, impossible));
    // The weeks proposed overlap the impossible ones, which is why no place was returned.
    EXPECT_FALSE(semaines.EstDisjoint(impossible));
}

}  // namespace
}  // namespace orv
