#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "placement/constraints/ContrainteSeuil.h"
#include "placement/engine/DiagnosticPlaceCours.h"
#include "support/CousinsEssai.h"

using namespace orv;
using namespace orv::essai;

namespace {

// A maximum of hours per day: the cousins' durations on their day, against AMax.
class TContrainteSeuilEssai : public TContrainteSeuilStd {
public:
    TContrainteSeuilEssai(TContexteEval* AContexte, TRessourceEvaluee* ARessource, int32_t ASeuil)
        : TContrainteSeuilStd(AContexte, ARessource), FSeuilEssai(ASeuil) {}
    int32_t Seuil() override { return FSeuilEssai; }
    TypeSymptome Symptome() override { return DMaxHeureJourRessource; }

private:
    int32_t FSeuilEssai;
};

}  // namespace

TEST(ContrainteSeuil, ThresholdFindingsNameTheContributingCourses) {
    // A day of 10 slots, courses of 2 slots: start slots 0 to 8.
    auto* master = new TContexteMasterOV(5, 10, cDomainePlein);
    TContexteEval contexte(master, 1, 2);
    TRessourceCousineEssai a;
    TRessourceEvalueeEssai r;
    r.FCouvrantes = {&a};
    auto c1 = Cousin(&r, &a, 101, Semaines(1, 4), 3, TypeCoordGrille::Creer(1, 0));
    auto c2 = Cousin(&r, &a, 102, Semaines(3, 6), 2, TypeCoordGrille::Creer(1, 5));
    auto c3 = Cousin(&r, &a, 103, Semaines(1, 10), 4, TypeCoordGrille::Creer(7, 0));  // no such day
    auto c4 = Cousin(&r, &a, 104, Semaines(1, 10), 4, TypeCoordGrille::Creer(2, 0));
    r.DeclarerCousinage(c1.get(), TypeDependanceCousinage::cFixe);
    r.DeclarerCousinage(c2.get(), TypeDependanceCousinage::cFixe);
    r.DeclarerCousinage(c3.get(), TypeDependanceCousinage::cFixe);
    r.DeclarerCousinage(c4.get(), TypeDependanceCousinage::cNonPlace);  // not a kind the constraint walks

    TContrainteSeuilEssai contrainte(&contexte, &r, 4);
    ASSERT_TRUE(contrainte.Appliquer());
    EXPECT_EQ(contrainte.GrilleImpactee(c3.get()).EstVide(), true);
    EXPECT_EQ(contrainte.GrilleImpactee(c1.get()).NbCases(), 9);

    // Weeks 3 and 4 hold 3 + 2 hours on day 1, over the threshold of 4, at every start slot.
    TDiagnosticPlaceCours diag(Semaines(1, 52), false);
    contrainte.CalculerDiagnostic(TypeCoordGrille::Creer(1, 8), &diag);
    ASSERT_EQ(diag.NbElements(), 1);
    const TypeElementDiagnostic& e = diag.Element(0);
    EXPECT_EQ(e.Symptome, DMaxHeureJourRessource);
    EXPECT_EQ(e.Ressource, &r);
    EXPECT_EQ(e.Domaine, Semaines(3, 4));
    // The details, most recent first, are each put at the head of the blockers: the first
    // contribution comes out first, with its amount and its own weeks.
    const TypeNumerosEtDomaines genants = diag.GetGenants(e);
    ASSERT_EQ(genants.size(), 2);
    EXPECT_EQ(genants[0].Numero, 101u);
    EXPECT_EQ(genants[0].Domaine, Semaines(1, 4));
    EXPECT_EQ(genants[0].NbOccurrences, 3);
    EXPECT_EQ(genants[1].Numero, 102u);
    EXPECT_EQ(genants[1].Domaine, Semaines(3, 6));
    EXPECT_EQ(genants[1].NbOccurrences, 2);

    // Only the weeks still to diagnose; another day, or outside the grid, nothing.
    diag.ClearPourDomaine(Semaines(4, 20));
    contrainte.CalculerDiagnostic(TypeCoordGrille::Creer(1, 0), &diag);
    ASSERT_EQ(diag.NbElements(), 1);
    EXPECT_EQ(diag.Element(0).Domaine, Semaines(4, 4));
    diag.Clear();
    contrainte.CalculerDiagnostic(TypeCoordGrille::Creer(2, 0), &diag);
    contrainte.CalculerDiagnostic(TypeCoordGrille::Creer(1, 9), &diag);
    EXPECT_EQ(diag.NbElements(), 0);

    // A negative threshold behaves as 0: any count is a finding.
    TContrainteSeuilEssai negatif(&contexte, &r, -3);
    ASSERT_TRUE(negatif.Appliquer());
    negatif.CalculerDiagnostic(TypeCoordGrille::Creer(1, 3), &diag);
    ASSERT_EQ(diag.NbElements(), 1);
    EXPECT_EQ(diag.Element(0).Domaine, Semaines(1, 6));

    // Nothing counted: the constraint is dropped.
    TRessourceEvalueeEssai seule;
    TContrainteSeuilEssai vide(&contexte, &seule, 4);
    EXPECT_FALSE(vide.Appliquer());
}
