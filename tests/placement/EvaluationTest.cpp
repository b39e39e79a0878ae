/*
 * Checks how an evaluation chooses the weeks for a place and what it reports about a place of the
 * grid. EvaluationEssai builds an evaluation with a single constraint, which supplies both fixed
 * findings and a week evaluator that spies on the calls it gets. MeilleurDomaine is then compared
 * on three sides: the weeks chosen, the weeks returned as impossible, and the journal of what the
 * spy was asked. The constraint and the spy hold only a pointer to that journal, so it must
 * outlive the evaluation.
 */
#include <gtest/gtest.h>

#include <map>

#include "placement/engine/Contexte.h"
#include "placement/engine/DiagnosticPlaceCours.h"
#include "placement/engine/Evaluation.h"

using namespace orv;

namespace {

// Both ends are included: 5 and 6 give two weeks.
TypeDomaine SemainesEvaluation(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// What the week evaluators were asked, in order.
struct TJournalEvaluation {
    std::vector<int32_t> Acceptees;
    // One entry for each time the evaluators are told that nothing was chosen, holding the weeks
    // passed with that call.
    std::vector<TypeDomaine> Residus;
};

// A week evaluator that accepts every week and weighs each by a table.
class TEvaluateurEspion : public TEvaluateurDomaine {
public:
    TEvaluateurEspion(TJournalEvaluation* AJournal, int32_t ACoef, std::map<int32_t, int32_t> AValeurs)
        : FJournal(AJournal), FCoef(ACoef), FValeurs(std::move(AValeurs)) {}
    int32_t Coef() override { return FCoef; }
    int32_t ValeurSemaine(int32_t ASemaine) override {
        auto it = FValeurs.find(ASemaine);
        // A week absent from the table weighs 0, and looking it up with find does not add it to
        // the table.
        return it == FValeurs.end() ? 0 : it->second;
    }
    // Ignores the other arguments and accepts, so when the walk over the weeks stops early it is
    // by the evaluation's own rules and not by a refusal.
    TypeAcceptationSemaine AccepterSemaine(int32_t ASemaine, bool, const TypeDomaine&) override {
        FJournal->Acceptees.push_back(ASemaine);
        return cSemaineAcceptee;
    }
    void CompleterDiagnosticToutRefuseCauseResidu(const TypeDomaine& ADomaineTeste) override {
        FJournal->Residus.push_back(ADomaineTeste);
    }

private:
    TJournalEvaluation* FJournal;
    int32_t FCoef;
    std::map<int32_t, int32_t> FValeurs;
};

// Course findings at day 0 only, and a spying week evaluator.
class TContrainteFixe : public TContrainte {
public:
    TContrainteFixe(TContexteEval* AContexte, std::vector<std::pair<TypeSymptome, TypeDomaine>> AConstats,
                    TJournalEvaluation* AJournal, int32_t ACoef, std::map<int32_t, int32_t> AValeurs)
        : TContrainte(AContexte),
          FConstats(std::move(AConstats)),
          FJournal(AJournal),
          FCoef(ACoef),
          FValeurs(std::move(AValeurs)) {}
    bool Appliquer() override { return true; }
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override {
        // Other days get no finding, which gives the tests free places to compare with day 0.
        if (ACoord.Jour != 0) return;
        // Each finding is cut down to the weeks under diagnosis: one on weeks 1 to 3, diagnosed
        // over 2 to 10, is added for 2 to 3. When the two sets share no week nothing is added, so
        // no finding has an empty set of weeks.
        for (const auto& [symptome, semaines] : FConstats)
            if (!(semaines * ADiagCible->DomaineDiag()).EstVide())
                ADiagCible->Ajouter(
                    TypeElementDiagnostic::PourCours(symptome, semaines * ADiagCible->DomaineDiag()));
    }
    std::unique_ptr<TEvaluateurDomaine> GetEvaluateurDomaine() override {
        // Hands over a copy of the weights, so the constraint keeps its own table, while the
        // journal is shared.
        return std::make_unique<TEvaluateurEspion>(FJournal, FCoef, FValeurs);
    }

private:
    std::vector<std::pair<TypeSymptome, TypeDomaine>> FConstats;
    TJournalEvaluation* FJournal;
    int32_t FCoef;
    std::map<int32_t, int32_t> FValeurs;
};

class TEvaluationEssai : public TEvaluation {
public:
    TEvaluationEssai(std::unique_ptr<TContexteEval> AContexte, bool AManuel)
        : TEvaluation(std::move(AContexte)), FManuel(AManuel) {}
    std::unique_ptr<TValeurPlace> CreerValeurPlace() override {
        return std::make_unique<TValeurPlaceCours>();
    }
    std::unique_ptr<TDiagnosticPlace> CreerDiagnosticPlace() override {
        // The flag goes into each diagnostic made here. It decides whether a soft lock can be
        // forced, as two rows of the worked examples show.
        return std::make_unique<TDiagnosticPlaceCours>(cDomainePlein, FManuel);
    }

private:
    bool FManuel;
};

// An evaluation of one course of 3 slots on a 5 x 20 grid, whose one constraint
// gives the findings at day 0 and adds a spy weighing weeks by AValeurs x
// ACoef.
std::unique_ptr<TEvaluationEssai> EvaluationEssai(std::vector<std::pair<TypeSymptome, TypeDomaine>> AConstats,
                                                  TJournalEvaluation* AJournal, bool AManuel = false,
                                                  TypeDomaine ADomaineEvalue = cDomainePlein,
                                                  int32_t ACoef = 0,
                                                  std::map<int32_t, int32_t> AValeurs = {}) {
    // ADomaineEvalue limits the weeks the evaluation may choose from; the context then takes
    // course 1 with a length of 3 slots.
    auto* master = new TContexteMasterOV(5, 20, ADomaineEvalue);
    auto eval = std::make_unique<TEvaluationEssai>(std::make_unique<TContexteEval>(master, 1, 3), AManuel);
    // The constraint needs the context, which has already moved into the evaluation, so it is
    // fetched back from there. Finaliser comes after the constraint has been added.
    eval->AjouterContrainte(std::make_unique<TContrainteFixe>(eval->FContexte.get(), std::move(AConstats),
                                                              AJournal, ACoef, std::move(AValeurs)));
    eval->Finaliser();
    return eval;
}

// Day 0 is the day with findings, and slots 4 to 6 fit well inside the 20 of the day.
const TypeCoordGrille cCoordEssai = TypeCoordGrille::Creer(0, 4);

}  // namespace

// Each row runs one request at the same place. Weeks are tried from the best category, and the
// walk stops at the first week of another category. With a finding on weeks 5 to 6 and a request
// for 1 to 6, the spy is asked about 1 to 4 only, and those are chosen.
TEST(Evaluation, BestWeekSetWorkedExamples) {
    struct Cas {
        const char* Nom;
        std::vector<std::pair<TypeSymptome, TypeDomaine>> Constats;
        bool Manuel;
        TypeDomaine Evalue, Demande;
        // Whether the evaluators are to be told when no week can be chosen. The two rows with a
        // hard lock differ only in this flag: one expects a call, the other none.
        bool Residu;
        // In these rows Impossible holds the requested and evaluated weeks that have a finding,
        // even when they were chosen by force: the soft lock on weeks 1 to 2 appears in both sets.
        TypeDomaine Choisi, Impossible;
        std::vector<int32_t> Demandees;  // the weeks the spy was asked, in order
        std::vector<TypeDomaine> Residus;
    };
    const TypeDomaine w1_10 = SemainesEvaluation(1, 10);
    // In the last row only weeks 2 to 3 are evaluated and both are refused. The residue is the
    // request without them, 1 to 4 less 2 to 3, so weeks 1 and 4.
    const Cas cas[] = {
        {"all free", {}, false, cDomainePlein, w1_10, true, w1_10, {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {}},
        {"free weeks, then category 0 ends the walk",
         {{DIndispoCours, SemainesEvaluation(5, 6)}},
         false,
         cDomainePlein,
         SemainesEvaluation(1, 6),
         true,
         SemainesEvaluation(1, 4),
         SemainesEvaluation(5, 6),
         {1, 2, 3, 4},
         {}},
        {"best category only",
         {{DIndispoCours, SemainesEvaluation(1, 3)}, {DOccupe, SemainesEvaluation(4, 4)}},
         false,
         cDomainePlein,
         SemainesEvaluation(1, 4),
         true,
         SemainesEvaluation(1, 3),
         SemainesEvaluation(1, 4),
         {1, 2, 3},
         {}},
        {"nothing can be forced, residue told",
         {{DOccupeVerrouille, SemainesEvaluation(1, 3)}},
         false,
         cDomainePlein,
         SemainesEvaluation(1, 3),
         true,
         cDomaineVide,
         SemainesEvaluation(1, 3),
         {},
         {cDomaineVide}},
        {"nothing can be forced, residue not asked",
         {{DOccupeVerrouille, SemainesEvaluation(1, 3)}},
         false,
         cDomainePlein,
         SemainesEvaluation(1, 3),
         false,
         cDomaineVide,
         SemainesEvaluation(1, 3),
         {},
         {}},
        {"a requested week outside the evaluated weeks",
         {},
         false,
         cDomainePlein - SemainesEvaluation(20, 20),
         SemainesEvaluation(19, 21),
         true,
         SemainesEvaluation(19, 19) + SemainesEvaluation(21, 21),
         {},
         {19, 21},
         {}},
        {"soft lock can be forced outside manual placement",
         {{DOccupeVerrouilleSouple, SemainesEvaluation(1, 2)}},
         false,
         cDomainePlein,
         SemainesEvaluation(1, 2),
         true,
         SemainesEvaluation(1, 2),
         SemainesEvaluation(1, 2),
         {1, 2},
         {}},
        {"soft lock cannot be forced in manual placement",
         {{DOccupeVerrouilleSouple, SemainesEvaluation(1, 2)}},
         true,
         cDomainePlein,
         SemainesEvaluation(1, 3),
         true,
         SemainesEvaluation(3, 3),
         SemainesEvaluation(1, 2),
         {3},
         {}},
        {"refused weeks leave the residue of the request",
         {{DOccupeProtege, SemainesEvaluation(2, 3)}},
         true,
         SemainesEvaluation(2, 3),
         SemainesEvaluation(1, 4),
         true,
         cDomaineVide,
         SemainesEvaluation(2, 3),
         {},
         {SemainesEvaluation(1, 1) + SemainesEvaluation(4, 4)}},
    };
    for (const Cas& c : cas) {
        // A new journal and evaluation for each row keep one row's calls out of the next.
        TJournalEvaluation journal;
        auto eval = EvaluationEssai(c.Constats, &journal, c.Manuel, c.Evalue);
        // Week 50 is in no request. It must be gone afterwards, which shows that the parameter is
        // overwritten and not added to.
        TypeDomaine impossible = SemainesEvaluation(50, 50);
        EXPECT_EQ(eval->MeilleurDomaine(cCoordEssai, c.Demande, c.Residu, impossible), c.Choisi) << c.Nom;
        EXPECT_EQ(impossible, c.Impossible) << c.Nom;
        EXPECT_EQ(journal.Acceptees, c.Demandees) << c.Nom;
        EXPECT_EQ(journal.Residus, c.Residus) << c.Nom;
    }
}

// Week 5 totals 4294967294 and week 2 totals 2147483647, while the others stay at 0. Cut to 32
// signed bits, the total of week 5 would read -2 and put it last instead of first.
TEST(Evaluation, WeeksAreTriedFromTheBestSixtyFourBitTotalDown) {
    TJournalEvaluation journal;
    // The spy weighs with the largest coefficient too: week 5, of category 0,
    // totals -2 x 2147483647 + 4 x 2147483647, which only 64 bits hold, and comes
    // first.
    auto eval = EvaluationEssai({{DIndispoCours, SemainesEvaluation(5, 5)}}, &journal, false, cDomainePlein,
                                2147483647, {{5, 4}, {2, 1}});
    TypeDomaine impossible;
    EXPECT_EQ(eval->MeilleurDomaine(cCoordEssai, SemainesEvaluation(1, 5), true, impossible),
              SemainesEvaluation(5, 5));
    EXPECT_TRUE(impossible.EstVide());
    // Week 5 set the reference category; week 2, free, then ends the selection.
    EXPECT_EQ(journal.Acceptees, (std::vector<int32_t>{5}));

    // Elsewhere no finding: the weeks come by total, ascending within a total,
    // and the week evaluators, built once, start afresh.
    journal = {};
    // Without a finding, week 5 totals 8589934588 and week 2 still 2147483647, ahead of 1, 3 and 4
    // at 0. All five are free, so no change of category stops the walk and all are chosen.
    EXPECT_EQ(eval->MeilleurDomaine(TypeCoordGrille::Creer(1, 0), SemainesEvaluation(1, 5), true, impossible),
              SemainesEvaluation(1, 5));
    EXPECT_EQ(journal.Acceptees, (std::vector<int32_t>{5, 2, 1, 3, 4}));
    // One is the spy; the other does not come from the constraint. The count is read after two
    // calls, so a second build would show here.
    EXPECT_EQ(eval->GetEvaluateursDomaines().size(), 2u);
}

TEST(Evaluation, ACoordinateOutsideTheEvaluatedGridIsOneOffGridFinding) {
    TJournalEvaluation journal;
    auto eval = EvaluationEssai({{DOccupe, SemainesEvaluation(1, 1)}}, &journal);
    TDiagnosticPlaceCours diag(cDomainePlein, false);
    // A course of 3 slots may start at slot 17 at the latest.
    EXPECT_FALSE(eval->GetDiagnosticPlace(TypeCoordGrille::Creer(0, 18), &diag, false));
    ASSERT_EQ(diag.NbElements(), 1);
    EXPECT_EQ(diag.Element(0).Symptome, DHorsGrille);
    // The finding covers all the weeks of the diagnostic, and the constraint's own finding on week
    // 1 is not added to it.
    EXPECT_EQ(diag.Element(0).Domaine, cDomainePlein);

    // A complete diagnostic is asked nothing.
    EXPECT_FALSE(eval->GetDiagnosticPlacePourDomaine(TypeCoordGrille::Creer(0, 18), &diag, cDomaineVide));
    EXPECT_EQ(diag.NbElements(), 0);

    // True means that the place lies in the grid, not that it is free: the finding on week 1 is
    // there.
    EXPECT_TRUE(eval->GetDiagnosticPlace(TypeCoordGrille::Creer(0, 17), &diag, false));
    EXPECT_EQ(diag.Symptomes(), TypeSymptomes{DOccupe});
    EXPECT_EQ(eval->Dump(&diag, u"> "_qs, TypeCoordGrille::Creer(1, 2)), u"> <1, 2> -- ok"_qs);

    // Only day 0 has a finding: the other four days keep their 18 start slots.
    const TMappingIntegerInteger parJour = eval->PlacesPossiblesParJour(&diag);
    // A day of 20 slots has 20 - 3 + 1 = 18 starts for 3 slots. Day 0 has a finding at each start,
    // and is left out of the map instead of being given a 0.
    EXPECT_EQ(parJour.Count(), 4);
    EXPECT_FALSE(parJour.HasKey(0));
    EXPECT_EQ(parJour.GetValue(4), 18);
}
