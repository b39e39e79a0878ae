/*
 * Checks what a place's diagnostic stores and how it is read back. Adding a finding returns its
 * index, and that index is then used to attach blockers, which live in a pooled allocator and are
 * read back through the finding. Beside the findings the diagnostic keeps a set of symptoms, which
 * decides whether the place is possible; some ways of adding fill both, one fills only the
 * findings. Clear empties everything but keeps the memory for the next place. The table test fixes
 * the symptom sets on which categories and classes rest.
 */
#include <gtest/gtest.h>

#include "placement/engine/DiagnosticPlace.h"
#include "placement/engine/DiagnosticPlaceCours.h"
#include "placement/engine/RessourceEvaluee.h"

namespace orv {
namespace {

// Both ends are included, so equal bounds give a single week.
TypeDomaine SemainesDP(int32_t a, int32_t b) {
    TypeDomaine d;
    d.AjouterIntervalle(a, b);
    return d;
}

// A course diagnostic that shows its blocker allocator.
class TDiagnosticTemoin : public TDiagnosticPlaceCours {
public:
    using TDiagnosticPlaceCours::TDiagnosticPlaceCours;
    const TAllocateurRawObjects& Allocateur() const { return *FAllocateurGenants; }
};

// The three columns of the table, each read as the set of symptoms it gives, against the
// lists the placement rules are written with.
TEST(Symptome, TableColumnsGiveTheFreeTheCategoryAndTheClassSets) {
    EXPECT_EQ(SymptomesLibres(), (TypeSymptomes{DAucune, DVoeuCours, DVoeuRessource}));
    const TypeSymptomes tolere{DIndispoCours,
                               DMatieresIncompatibles,
                               DMaxHeureJourMatiere,
                               DMaxHeureHebdoMatiere,
                               DMaxHeureJourRessource,
                               DMaxHeureHebdoRessource,
                               DMaxJoursAnnuelsRessource,
                               DMaxJoursTravailles,
                               DMaxDemiJoursTravailles,
                               DPauses};
    const TypeSymptomes bloquant{DOccupe,
                                 DOccupeVerrouille,
                                 DOccupeVerrouilleSouple,
                                 DOccupeProtege,
                                 DGroupeSature,
                                 DEspacementCours,
                                 DIndispoRessource,
                                 DDemiPension,
                                 DHorsGrille,
                                 DSitesHeureTransition,
                                 DSitesDureeTrajet,
                                 DSitesNbTransitions,
                                 DSitesInterdiction,
                                 DSitesIncoherence};
    EXPECT_EQ(SymptomesDeCategorie(0, false), tolere);
    EXPECT_EQ(SymptomesDeCategorie(1, false), bloquant);
    EXPECT_EQ(SymptomesDeCategorie(2, true), TypeSymptomes{DJourFerie});
    // Category 3 repeats symptoms that are already in category 1, so such a symptom sets both
    // bits. The second argument matters here: true adds the soft lock to the set.
    EXPECT_EQ(SymptomesDeCategorie(3, false),
              (TypeSymptomes{DOccupeVerrouille, DOccupeProtege, DGroupeSature}));
    EXPECT_EQ(SymptomesDeCategorie(3, true),
              (TypeSymptomes{DOccupeVerrouille, DOccupeVerrouilleSouple, DOccupeProtege, DGroupeSature}));
    // Unlike the categories, the classes do not overlap: each symptom listed in this test falls in
    // one class.
    EXPECT_EQ(SymptomesDeClasse(TypeClasseSymptome::Tolere), tolere);
    EXPECT_EQ(SymptomesDeClasse(TypeClasseSymptome::Bloquant), bloquant);
    EXPECT_EQ(SymptomesDeClasse(TypeClasseSymptome::Ferie), TypeSymptomes{DJourFerie});
    EXPECT_EQ(SymptomesDeClasse(TypeClasseSymptome::SemainesPropres),
              (TypeSymptomes{DVoeuCours, DVoeuRessource}));
    EXPECT_EQ(SymptomesDeClasse(TypeClasseSymptome::Ignore), TypeSymptomes{DAucune});
    // The text does not follow the order in which the symptoms were given.
    EXPECT_EQ((TypeSymptomes{DJourFerie, DOccupe}).Dump(), QStringLiteral("[DOccupe, DJourFerie]"));
    EXPECT_EQ(TypeSymptomes{}.Dump(), QStringLiteral("[]"));
    EXPECT_EQ(NomValeurEnumeration(DPauses), QStringLiteral("DPauses"));
}

TEST(DiagnosticPlace, OnlyWishesLeaveThePlacePossible) {
    TDiagnosticPlaceCours d(cDomainePlein, false);
    d.Ajouter(TypeElementDiagnostic::PourCours(DVoeuCours, SemainesDP(1, 3)));
    d.Ajouter(TypeElementDiagnostic::PourCours(DVoeuRessource, SemainesDP(4, 5)));
    EXPECT_TRUE(d.PlacePossible());
    d.Ajouter(TypeElementDiagnostic::PourCours(DJourFerie, SemainesDP(9, 9)));
    // A holiday in week 9 alone is enough: the verdict covers the place as a whole, not week by
    // week.
    EXPECT_FALSE(d.PlacePossible());
    EXPECT_EQ(d.Dump(QStringLiteral("  ")), QStringLiteral("[DVoeuCours, DVoeuRessource, DJourFerie]"));
    d.Clear();
    EXPECT_TRUE(d.PlacePossible());
    EXPECT_EQ(d.NbElements(), 0);
}

TEST(DiagnosticPlace, AjouterSurDomaineKeepsTheCommonWeeksAndLeavesTheSymptomsAlone) {
    TDiagnosticPlaceCours d(cDomainePlein, false);
    const auto occupe = TypeElementDiagnostic::PourCours(DOccupe, SemainesDP(1, 10));
    // No week in common: nothing is stored, and -1 comes back in place of an index.
    EXPECT_EQ(d.AjouterSurDomaine(occupe, SemainesDP(20, 30)), -1);
    EXPECT_EQ(d.NbElements(), 0);
    d.AjouterGenant(-1, 77, SemainesDP(1, 2), 1);  // the -1 passed on does nothing

    EXPECT_EQ(d.AjouterSurDomaine(occupe, SemainesDP(8, 30)), 0);
    // Weeks 1 to 10 and 8 to 30 share 8 to 10, and only those are stored.
    EXPECT_EQ(d.Element(0).Domaine, SemainesDP(8, 10));
    EXPECT_EQ(d.Element(0).Symptome, DOccupe);
    // The finding exists, yet the symptom set stays empty and the place stays possible. Code that
    // needs to see such findings must read them by week, as the calls below do.
    EXPECT_TRUE(d.Symptomes().EstVide());
    EXPECT_TRUE(d.PlacePossible());
    // Categories read the findings themselves.
    EXPECT_TRUE(d.CategoriserSymptomes(9)[1]);
    EXPECT_EQ(d.TousSymptomes(SemainesDP(10, 10)), TypeSymptomes{DOccupe});
    EXPECT_TRUE(d.TousSymptomes(SemainesDP(11, 52)).EstVide());
}

TEST(DiagnosticPlace, CompletWhenNoWeekIsLeftToDiagnose) {
    TDiagnosticPlaceCours d(SemainesDP(1, 4), false);
    EXPECT_FALSE(d.Complet());
    d.ClearPourDomaine(cDomaineVide);
    EXPECT_TRUE(d.Complet());
    // Clear brings back the weeks given at construction, undoing the empty set from
    // ClearPourDomaine. Reinitialiser takes the weeks to diagnose as its argument.
    d.Clear();
    EXPECT_EQ(d.DomaineDiag(), SemainesDP(1, 4));
    d.Reinitialiser(cDomaineVide);
    EXPECT_TRUE(d.Complet());
    EXPECT_TRUE(TDiagnosticPlaceCours(cDomaineVide, true).Complet());
}

TEST(DiagnosticPlace, FindingsGrowByTenAndClearKeepsTheirRoom) {
    TDiagnosticPlaceCours d(cDomainePlein, false);
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(d.Ajouter(TypeElementDiagnostic::PourCours(DOccupe, SemainesDP(1, 1))), i);
    // The eleventh finding overflows the first ten slots and takes the room to 20.
    EXPECT_EQ(d.ElementsAlloues(), 20);
    d.Clear();
    EXPECT_EQ(d.NbElements(), 0);
    EXPECT_EQ(d.ElementsAlloues(), 20);
    // Adding a finding of the diagnostic itself copies it before the array grows.
    for (int32_t i = 0; i < 10; ++i)
        d.Ajouter(TypeElementDiagnostic::PourCours(DPauses, SemainesDP(i + 1, i + 1)));
    // The array is full at 20 when i reaches 10, so the reference passed in points into the array
    // that must grow. Without the copy it would dangle.
    for (int32_t i = 0; i < 11; ++i) d.Ajouter(d.Element(i));
    // Index 10 is itself the copy of finding 0, so index 20, copied from it, also holds week 1.
    // Index 19 is the copy of finding 9, week 10.
    EXPECT_EQ(d.Element(20).Domaine, SemainesDP(1, 1));
    EXPECT_EQ(d.Element(19).Domaine, SemainesDP(10, 10));
    EXPECT_EQ(d.TousElements().size(), 21);
    EXPECT_EQ(d.ElementsAlloues(), 21);
}

TEST(DiagnosticPlace, BlockersComeMostRecentFirstAndGoBackToTheirBlocksOnClear) {
    TDiagnosticTemoin d(cDomainePlein, false);
    // Only the address is compared; there is no object behind it, so this pointer must not be
    // followed.
    auto* ressource = reinterpret_cast<TRessourceEvaluee*>(uintptr_t(0x40));
    const int32_t r = d.Ajouter(TypeElementDiagnostic::PourRessource(DOccupe, ressource, SemainesDP(1, 8)));
    d.AjouterGenant(r, 11, SemainesDP(1, 2), 3);
    d.AjouterGenant(r, 12, SemainesDP(5, 6), 1);
    TCousinage cousin;  // a cousin with no evaluated resource: the finding is the course's
    cousin.NumeroCousin = 13;
    cousin.DomaineCousinage = SemainesDP(7, 9);
    // The cousin's weeks 7 to 9 are cut to week 7, and the cousin itself becomes the blocker of
    // the new finding.
    const int32_t c = d.AjouterCousinageSurDomaine(DOccupeProtege, cousin, SemainesDP(7, 7));
    EXPECT_TRUE(d.Element(c).EstSymptomeCours());
    EXPECT_FALSE(d.Element(r).EstSymptomeCours());
    // The same cousin, now with a resource, gives a resource finding; with no weeks passed, its
    // full 7 to 9 are kept for both the finding and the blocker.
    cousin.RessourceEvaluee = ressource;
    const int32_t c2 = d.AjouterCousinage(DOccupe, cousin);
    EXPECT_EQ(d.Element(c2).Ressource, ressource);
    EXPECT_EQ(d.Element(c2).Domaine, SemainesDP(7, 9));
    ASSERT_EQ(d.GetGenants(d.Element(c2)).size(), 1);
    EXPECT_EQ(d.GetGenants(d.Element(c2))[0].Domaine, SemainesDP(7, 9));
    // Only the cousin added over week 7 carries this symptom, so AjouterCousinageSurDomaine does
    // fill the symptom set, unlike AjouterSurDomaine.
    EXPECT_TRUE(d.Symptomes().Contient(DOccupeProtege));

    const TypeNumerosEtDomaines g = d.GetGenants(d.Element(r));
    ASSERT_EQ(g.size(), 2);
    EXPECT_EQ(d.Element(r).NombreGenants, 2);
    // Blocker 12 was attached after 11 and comes out first, each with its own weeks and
    // occurrences.
    EXPECT_EQ(g[0].Numero, 12u);
    EXPECT_EQ(g[0].Domaine, SemainesDP(5, 6));
    EXPECT_EQ(g[0].NbOccurrences, 1);
    EXPECT_EQ(g[1].Numero, 11u);
    EXPECT_EQ(g[1].NbOccurrences, 3);
    const TypeNumerosEtDomaines gc = d.GetGenants(d.Element(c));
    ASSERT_EQ(gc.size(), 1);
    EXPECT_EQ(gc[0].Numero, 13u);
    EXPECT_EQ(gc[0].NbOccurrences, 1);

    // Thousands of coordinates later, the blockers still live in the first blocks.
    const uint32_t blocs = d.Allocateur().NbBlocs();
    for (int32_t k = 0; k < 1000; ++k) {
        d.Clear();
        EXPECT_EQ(d.Allocateur().NbElemsAlloues(), 0u);
        EXPECT_EQ(d.Allocateur().NbBlocs(), blocs);
        const int32_t i = d.Ajouter(TypeElementDiagnostic::PourCours(DOccupe, SemainesDP(1, 1)));
        for (int32_t n = 0; n < 3; ++n) d.AjouterGenant(i, uint32_t(n), SemainesDP(1, 1), 1);
    }
    EXPECT_EQ(d.Allocateur().NbBlocs(), blocs);
    EXPECT_EQ(d.GetGenants(d.Element(0)).size(), 3);
    // A copy of a finding with blockers enters without them.
    const int32_t copie = d.Ajouter(d.Element(0));
    EXPECT_EQ(d.Element(copie).NombreGenants, 0);
    EXPECT_TRUE(d.GetGenants(d.Element(copie)).isEmpty());
}

TEST(DiagnosticPlace, TousElementsOverWeeksReducesEachFindingToTheCommonWeeks) {
    TDiagnosticPlaceCours d(cDomainePlein, false);
    d.Ajouter(TypeElementDiagnostic::PourCours(DOccupe, SemainesDP(1, 4)));
    d.Ajouter(TypeElementDiagnostic::PourCours(DPauses, SemainesDP(10, 12)));
    d.Ajouter(TypeElementDiagnostic::PourCours(DJourFerie, SemainesDP(3, 11)));
    const TypeListeDiagnostics e = d.TousElements(SemainesDP(4, 10));
    ASSERT_EQ(e.size(), 3);
    // Each finding is cut to weeks 4 to 10 and the order of adding is kept: 1 to 4 leaves week 4,
    // 10 to 12 leaves week 10, and 3 to 11 leaves 4 to 10.
    EXPECT_EQ(e[0].Domaine, SemainesDP(4, 4));
    EXPECT_EQ(e[1].Domaine, SemainesDP(10, 10));
    EXPECT_EQ(e[2].Domaine, SemainesDP(4, 10));
    // The last finding ends at week 12, so none has a week left, and such findings are dropped
    // rather than returned empty.
    ASSERT_EQ(d.TousElements(SemainesDP(13, 52)).size(), 0);
    // Being out of the grid does not depend on the week or on a resource, so the finding covers
    // all weeks and belongs to the course.
    d.SetSymptomeHorsGrille();
    EXPECT_EQ(d.Element(3).Symptome, DHorsGrille);
    EXPECT_EQ(d.Element(3).Domaine, cDomainePlein);
    EXPECT_TRUE(d.Element(3).EstSymptomeCours());
}

}  // namespace
}  // namespace orv
