/*
 * Checks which steps an evaluator runs, and in what order, when it builds an evaluation for a
 * course. Fake initialisers, kinds of constraints, constraints and contexts each write a line into
 * one shared journal, and the tests compare that journal with an exact sequence. The fixture
 * empties the journal first, because it outlives each test. The tests on several courses also
 * follow who owns the master: EvaluerMulti must leave it alive for its caller, even when a course
 * makes it throw.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "placement/engine/ContexteEvalCours.h"
#include "placement/engine/DiagnosticPlaceCours.h"
#include "placement/engine/Evaluateur.h"
#include "placement/engine/Evaluation.h"
#include "support/FixturePlacement.h"
#include "xi/Xi.h"

namespace orv {
namespace {

// What the recipe did, in order.
QStringList& JournalEvr() {
    // Built on first use and kept until the program ends, so what destructors write as one test
    // closes stays here until the next fixture clears it.
    static QStringList j;
    return j;
}

struct ContrainteEvr : TContrainte {
    ContrainteEvr(TContexteEval* C, QString N, bool G) : TContrainte(C), Nom(std::move(N)), Garder(G) {}
    // Records when the constraint is released, which shows that a dropped one goes before the next
    // is applied.
    ~ContrainteEvr() override { JournalEvr() << "liberer " + Nom; }
    bool Appliquer() override {
        JournalEvr() << "appliquer " + Nom;
        // False makes the evaluation drop the constraint; true keeps it, and then no release is
        // logged while the evaluation lives.
        return Garder;
    }
    void CalculerDiagnostic(const TypeCoordGrille&, TDiagnosticPlace*) override {}
    QString Nom;
    bool Garder;
};

// A kind of constraint that makes the named constraints; a name ending in "-" is dropped
// by its Appliquer.
struct MetaEvr : TMetaContrainte {
    MetaEvr(QString N, QStringList C) : Nom(std::move(N)), Contraintes(std::move(C)) {}
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override {
        JournalEvr() << "generer " + Nom;
        TypeListeContraintes liste;
        // Counts the constraints added, and the list is cut to that count below. With no names, as
        // for kind C, n stays 0 and an empty list is returned, though the call is still logged.
        int32_t n = 0;
        for (const QString& c : Contraintes)
            AjouterALaListe(std::make_unique<ContrainteEvr>(AContexte, c, !c.endsWith('-')), liste, n);
        liste.resize(size_t(n));
        return liste;
    }
    QString Nom;
    QStringList Contraintes;
};

struct InitialiseurEvr : TInitialiseurContexte {
    void Appliquer(TContexteMaster*) override { JournalEvr() << "initialiser"; }
    // The recipe lists the address of this function and not an object, so the evaluator makes its
    // own initialiser.
    static std::unique_ptr<TInitialiseurContexte> Creer() { return std::make_unique<InitialiseurEvr>(); }
};

struct EvaluationEvr : TEvaluation {
    using TEvaluation::TEvaluation;
    std::unique_ptr<TValeurPlace> CreerValeurPlace() override {
        return std::make_unique<TValeurPlaceCours>();
    }
    std::unique_ptr<TDiagnosticPlace> CreerDiagnosticPlace() override {
        return std::make_unique<TDiagnosticPlaceCours>(FContexte->FDomaineEvalue, false);
    }
};

struct EvaluateurEvr : TEvaluateur {
    using TEvaluateur::TEvaluateur;
    std::unique_ptr<TContexteEval> CreerContexte(uint32_t ACours, TContexteMaster* AMaster, uint32_t ADuree,
                                                 const TypeDomaine& ASelf) override {
        // Logs the arguments as received: course 7, duration 2 and own weeks 1 to 2 give "contexte
        // 7 2 2", the last figure being a count of weeks.
        JournalEvr()
            << QStringLiteral("contexte %1 %2 %3").arg(ACours).arg(ADuree).arg(ASelf.NombreSemaines());
        // EvaluerMulti passes a duration of 0, which is replaced by 3 slots after the 0 has been
        // logged.
        return std::make_unique<TContexteEval>(AMaster, ACours, TypeHoraire(ADuree == 0 ? 3 : ADuree));
    }
    std::unique_ptr<TEvaluation> CreerEvaluationPourContexte(
        std::unique_ptr<TContexteEval> AContexte) override {
        return std::make_unique<EvaluationEvr>(std::move(AContexte));
    }
    void DeclarerCousinages(TContexteEval*) override { JournalEvr() << "cousins"; }
};

struct EvaluateurFixture : ::testing::Test {
    EvaluateurFixture() { JournalEvr().clear(); }
    // Returns a raw pointer to a new master of 5 days by 20 slots. A test either passes it
    // straight to CreerEvaluation or wraps it in a unique_ptr before EvaluerMulti.
    static TContexteMaster* Master() { return new TContexteMasterOV(5, 20, cDomainePlein); }
};

// Generation runs through all the kinds first, then cousins are declared once, and only then is
// the first constraint applied. Mixing these phases would change the journal.
TEST_F(EvaluateurFixture, EveryConstraintIsGeneratedBeforeTheCousinsAreDeclared) {
    const MetaEvr a(QStringLiteral("A"), {"a1", "a2-", "a3"}), b(QStringLiteral("B"), {"b1"}),
        c(QStringLiteral("C"), {});
    const TInitialiseurContexteClass initialiseurs[] = {&InitialiseurEvr::Creer};
    const TMetaContrainteClass metas[] = {&a, &b, &c};
    EvaluateurEvr e(initialiseurs, metas);

    TypeDomaine self;
    self.AjouterIntervalle(1, 2);
    const std::unique_ptr<TEvaluation> ev = e.CreerEvaluation(7, Master(), 2, self);
    // Only a2- is released at this point: a1, a3 and b1 still belong to ev.
    EXPECT_EQ(JournalEvr(),
              (QStringList{"initialiser", "contexte 7 2 2", "generer A", "generer B", "generer C", "cousins",
                           "appliquer a1", "appliquer a2-", "liberer a2-", "appliquer a3", "appliquer b1"}));
    // The kept ones, in the order of the kinds, then of generation.
    ASSERT_EQ(ev->NbContraintesAppliquees(), 3);
    // The cast holds because MetaEvr makes nothing but ContrainteEvr objects.
    EXPECT_EQ(static_cast<ContrainteEvr*>(ev->Contrainte(0))->Nom, "a1");
    EXPECT_EQ(static_cast<ContrainteEvr*>(ev->Contrainte(1))->Nom, "a3");
    EXPECT_EQ(static_cast<ContrainteEvr*>(ev->Contrainte(2))->Nom, "b1");
    EXPECT_EQ(ev->FContexte->FCoursEvalue, 7u);
}

TEST_F(EvaluateurFixture, AnEmptyRecipeOnlyEverFindsPlacesOutsideTheGrid) {
    EvaluateurEvr e({}, {});
    const std::unique_ptr<TEvaluation> ev = e.CreerEvaluation(1, Master(), 3, {});
    EXPECT_EQ(ev->NbContraintesAppliquees(), 0);
    EXPECT_EQ(JournalEvr(), (QStringList{"contexte 1 3 0", "cousins"}));

    TDiagnosticPlaceCours diag(cDomainePlein, false);
    // Three slots from slot 17 fill 17, 18 and 19, the last of the day; from 18 they would need
    // slot 20.
    EXPECT_TRUE(ev->GetDiagnosticPlace(TypeCoordGrille::Creer(4, 17), &diag, false));
    EXPECT_EQ(diag.NbElements(), 0);
    EXPECT_FALSE(
        ev->GetDiagnosticPlace(TypeCoordGrille::Creer(4, 18), &diag, false));  // the run would leave the day
    ASSERT_EQ(diag.NbElements(), 1);
    EXPECT_EQ(diag.Element(0).Symptome, DHorsGrille);
}

// The initialiser runs once for the whole list, while the other steps repeat for each course.
// Constraint a1 of course 4 is released before the context of course 5 is made.
TEST_F(EvaluateurFixture, EvaluatingSeveralCoursesKeepsTheMaster) {
    const MetaEvr a(QStringLiteral("A"), {"a1"});
    const TInitialiseurContexteClass initialiseurs[] = {&InitialiseurEvr::Creer};
    const TMetaContrainteClass metas[] = {&a};
    EvaluateurEvr e(initialiseurs, metas);
    std::unique_ptr<TContexteMaster> master(Master());
    const std::vector<uint32_t> cours{4, 5};
    e.EvaluerMulti(cours, master.get());
    EXPECT_EQ(JournalEvr(), (QStringList{"initialiser", "contexte 4 0 0", "generer A", "cousins",
                                         "appliquer a1", "liberer a1", "contexte 5 0 0", "generer A",
                                         "cousins", "appliquer a1", "liberer a1"}));
    // 5 days of 20 slots make 100 cells.
    EXPECT_EQ(master->GrilleMaster().NbCases(), 100);  // still alive and ours
}

// Course contexts over a planning base, on a master that tells when it goes.
struct EvaluateurCoursEvr : EvaluateurEvr {
    using EvaluateurEvr::EvaluateurEvr;
    // Ignores the duration received and uses 2 slots, the length of the course the test creates.
    // The cast needs a master derived from TContexteMasterOV, as MasterTemoin is.
    std::unique_ptr<TContexteEval> CreerContexte(uint32_t ACours, TContexteMaster* AMaster, uint32_t,
                                                 const TypeDomaine& ASelf) override {
        return std::make_unique<TContexteEvalCours>(static_cast<TContexteMasterOV*>(AMaster), ACours, 2,
                                                    ASelf);
    }
};

struct MasterTemoin : TContexteMasterOV {
    MasterTemoin(TBaseXiOV* ABase, bool* ADetruit)
        : TContexteMasterOV(5, 20, cDomainePlein, ABase), Detruit(ADetruit) {}
    // Writes through a pointer to the test's flag, so the flag must outlive the master. The test
    // declares it first for that reason.
    ~MasterTemoin() override { *Detruit = true; }
    bool* Detruit;
};

TEST_F(EvaluateurFixture, AMissingCourseLeavesTheMasterToItsOwner) {
    test::TFixturePlacement f;
    const uint32_t cours = f.Cours(2, test::TFixturePlacement::Semaines(1, 10));
    f.Relier(cours, f.Professeur());
    const MetaEvr a(QStringLiteral("A"), {"a1"});
    const TMetaContrainteClass metas[] = {&a};
    EvaluateurCoursEvr e({}, metas);
    bool detruit = false;
    std::unique_ptr<TContexteMaster> master(new MasterTemoin(&f.Base(), &detruit));

    // The first number exists in the base; the second, 1000 higher, was never created there.
    const std::vector<uint32_t> liste{cours, cours + 1000};
    EXPECT_THROW(e.EvaluerMulti(liste, master.get()), EExceptionArticleInexistant);
    EXPECT_FALSE(detruit);
    // Still usable for the next run.
    const std::vector<uint32_t> seul{cours};
    e.EvaluerMulti(seul, master.get());
    EXPECT_FALSE(detruit);
    // Shows that the flag does turn true when the master goes, without which the earlier false
    // values would prove nothing.
    master.reset();
    EXPECT_TRUE(detruit);
}

}  // namespace
}  // namespace orv
