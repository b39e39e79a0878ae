/*
 * Checks how a course's diagnostic is sorted into categories and how the value of a place is built
 * and compared. Findings are added with their weeks, then read one week at a time as a mask of
 * four category bits. Values are added per kind and week, and an estimate weighs them with
 * coefficients shared by the whole class. Since those coefficients outlive any one object, the
 * value tests run in a fixture that resets the engine state around each of them.
 */
#include <gtest/gtest.h>

#include "placement/engine/DiagnosticPlaceCours.h"
#include "placement/engine/EtatMoteur.h"

namespace orv {
namespace {

TypeDomaine SemainesDPC(int32_t a, int32_t b) {
    TypeDomaine d;
    d.AjouterIntervalle(a, b);
    return d;
}

struct CasCategories {
    const char* Nom;
    std::initializer_list<TypeSymptome> Symptomes;  // each over weeks 1 to 5
    // Passed to the diagnostic's constructor; in the rows below it decides whether a soft lock
    // also sets category 3.
    bool Manuel;
    uint32_t Attendu;  // bit i: category i
};

TEST(DiagnosticPlaceCours, SortsTheSymptomsOfAWeekIntoFourCategories) {
    // One symptom can set two bits: 0b1010 is categories 1 and 3, as for a protected course. A
    // wish sets none. The soft lock appears twice because its mask depends on who placed the
    // course.
    const CasCategories cas[] = {
        {"a resource's wish only", {DVoeuRessource}, false, 0},
        {"nothing", {}, false, 0},
        {"soft lock, user's place", {DOccupeVerrouilleSouple}, true, 0b1010},
        {"soft lock, engine's place", {DOccupeVerrouilleSouple}, false, 0b0010},
        {"holiday and occupation", {DJourFerie, DOccupe}, false, 0b0110},
        {"protected course", {DOccupeProtege}, false, 0b1010},
        {"limits", {DMaxHeureHebdoMatiere, DPauses}, false, 0b0001},
        {"out of the grid", {DHorsGrille}, true, 0b0010},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TDiagnosticPlaceCours d(cDomainePlein, c.Manuel);
        for (TypeSymptome s : c.Symptomes) d.Ajouter(TypeElementDiagnostic::PourCours(s, SemainesDPC(1, 5)));
        const TypeCategoriesSymptomes r = d.CategoriserSymptomes(3);
        EXPECT_EQ(r.Count(), 4);
        EXPECT_EQ(r.Bits, c.Attendu);
        // The shift binds tighter than the &, so this reads bit i of the expected mask.
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(r[i], (c.Attendu >> i & 1u) != 0) << i;
        EXPECT_EQ(d.CategoriserSymptomes(6).Bits, 0u);
    }
}

TEST(DiagnosticPlaceCours, OnlyTheFindingsOfTheWeekCount) {
    TDiagnosticPlaceCours d(cDomainePlein, false);
    d.Ajouter(TypeElementDiagnostic::PourCours(DOccupe, SemainesDPC(1, 2)));
    d.Ajouter(TypeElementDiagnostic::PourCours(DGroupeSature, SemainesDPC(2, 3)));
    // DerniereCategorie gives the highest category set. Week 2 holds both findings, and the
    // saturated group brings category 3 above the occupation's category 1; with no bit set the
    // answer is -1.
    EXPECT_EQ(d.CategoriserSymptomes(1).DerniereCategorie(), 1);
    EXPECT_EQ(d.CategoriserSymptomes(2).DerniereCategorie(), 3);
    EXPECT_EQ(d.CategoriserSymptomes(3).Bits, 0b1010u);
    EXPECT_EQ(d.CategoriserSymptomes(4).DerniereCategorie(), -1);
    // Weeks 0 and 56 hold no finding and give an empty mask rather than an error.
    EXPECT_EQ(d.CategoriserSymptomes(0).Bits, 0u);
    EXPECT_EQ(d.CategoriserSymptomes(56).Bits, 0u);
}

// The reset before each test gives the zero coefficients that the first test expects; the one
// after keeps declared coefficients from leaking into other tests.
class ValeurPlaceCours : public ::testing::Test {
protected:
    void SetUp() override { TEtatMoteurPlacement::Instance().Reinitialiser(); }
    void TearDown() override { TEtatMoteurPlacement::Instance().Reinitialiser(); }
};

TEST_F(ValeurPlaceCours, CoefficientsAreClassWideAndZeroUntilDeclared) {
    TValeurPlaceCours v;
    v.AjouterValeur(7, GVP_VoeuxCours, SemainesDPC(1, 1));
    // The raw value is kept even though its coefficient is still 0; only the estimate comes out as
    // 0.
    EXPECT_EQ(v.Valeurs(GVP_VoeuxCours)[1], 7);
    EXPECT_EQ(v.EstimerAncienneValeur({})[1], 0);

    TValeurPlaceCours::DeclarerCoefs(5, 3, 2, 1);
    // Indexed by kind, not by argument: the first argument, 5, lands at index 1 and the second, 3,
    // at index 0. The last argument serves both kinds 5 and 6.
    const int32_t attendus[] = {3, 5, 0, 0, 2, 1, 1, 0};
    for (int32_t g = 0; g < cNombreGenresValPlace; ++g)
        EXPECT_EQ(TValeurPlaceCours::Coef(TypeGenreValPlace(g)), attendus[g]) << g;
    TValeurPlaceCours::DeclarerCoefs(9, 9, 9, 9);
    TEtatMoteurPlacement::Instance().Reinitialiser();
    EXPECT_EQ(TValeurPlaceCours::Coef(GVP_VoeuxCours), 0);
    EXPECT_EQ(TValeurPlaceCours::Coef(GVP_AncienneValeurEvalRess), 0);
}

TEST_F(ValeurPlaceCours, OneValueCountsInTheEstimateOnlyWhenPositiveManyValuesWhateverTheirSign) {
    TValeurPlaceCours::DeclarerCoefs(5, 3, 2, 1);
    TValeurPlaceCours v;
    v.AjouterValeur(-4, GVP_VoeuxCours, SemainesDPC(1, 2));
    EXPECT_EQ(v.Valeurs(GVP_VoeuxCours)[1], -4);
    EXPECT_EQ(v.Valeurs(GVP_VoeuxCours)[2], -4);
    EXPECT_EQ(v.Valeurs(GVP_VoeuxCours)[3], 0);
    // The negative value is stored but left out of the estimate, which stays at 0 instead of -4 *
    // 5 = -20.
    EXPECT_EQ(v.EstimerAncienneValeur({})[1], 0);
    EXPECT_EQ(v.EstimerAncienneValeur({})[2], 0);

    TypeIntegerParSemaine moins4;
    moins4.Valeurs.fill(-4);
    v.AjouterValeurs(moins4, GVP_VoeuxCours, SemainesDPC(1, 2));
    // The stored value sums both calls, -4 - 4 = -8, but the estimate holds only the second: -4 *
    // 5 = -20.
    EXPECT_EQ(v.Valeurs(GVP_VoeuxCours)[1], -8);
    EXPECT_EQ(v.EstimerAncienneValeur({})[1], -20);
    EXPECT_EQ(v.EstimerAncienneValeur({})[2], -20);
    EXPECT_EQ(v.EstimerAncienneValeur({})[3], 0);

    v.AjouterValeur(2, GVP_VoeuxRessource, SemainesDPC(2, 2));
    // The resource's wish adds 2 * 3 = 6 to the -20 already there.
    EXPECT_EQ(v.EstimerAncienneValeur({})[2], -14);
    // A kind with coefficient 0 never reaches the estimate.
    v.AjouterValeurs(moins4, GVP_IndisposDuresCours, cDomainePlein);
    EXPECT_EQ(v.Valeurs(GVP_IndisposDuresCours)[52], -4);
    EXPECT_EQ(v.EstimerAncienneValeur({})[52], 0);
    v.Clear();
    EXPECT_EQ(v.Valeurs(GVP_VoeuxCours)[1], 0);
    EXPECT_EQ(v.EstimerAncienneValeur({})[2], 0);
}

// A second kind of place value, there only to give Comparer an argument of the wrong type.
class TAutreValeurPlace : public TValeurPlace {
public:
    void Clear() override {}
    int32_t Comparer(const TValeurPlace&, const TValeurPlace&, const TypeDomaine&) const override {
        return 0;
    }
    QString Dump(const TypeDomaine&) const override { return {}; }
};

TEST_F(ValeurPlaceCours, ComparerSumsTheEstimateDifferencesOverTheWeeksGiven) {
    TValeurPlaceCours::DeclarerCoefs(1, 1, 1, 1);
    TValeurPlaceCours a, b;
    a.AjouterValeur(10, GVP_VoeuxCours, SemainesDPC(1, 3));
    b.AjouterValeur(10, GVP_VoeuxCours, SemainesDPC(1, 3));
    EXPECT_EQ(a.Comparer(a, b, cDomainePlein), 0);
    b.AjouterValeur(4, GVP_VoeuxCours, SemainesDPC(2, 5));
    // The result is the second value minus the first: 0 + 4 + 4 over weeks 1 to 3. Swapped over
    // weeks 3 to 52, only weeks 3, 4 and 5 differ, giving -12.
    EXPECT_EQ(a.Comparer(a, b, SemainesDPC(1, 3)), 8);
    EXPECT_EQ(TValeurPlaceCours::ComparerCours(b, a, SemainesDPC(3, 52)), -12);
    EXPECT_EQ(a.Comparer(a, b, cDomaineVide), 0);
    const TAutreValeurPlace autre;
    // Either argument of another type makes the comparison throw, whichever side it is on.
    EXPECT_THROW(a.Comparer(a, autre, cDomainePlein), EInvalidCast);
    EXPECT_THROW(a.Comparer(autre, a, cDomainePlein), EInvalidCast);
}

}  // namespace
}  // namespace orv
