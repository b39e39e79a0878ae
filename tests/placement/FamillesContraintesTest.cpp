/*
 * Checks the table that describes the kinds of constraints, then how two of them, overlap and peak
 * occupation, turn cousins into findings. The fixture links one course of 3 slots to a teacher and
 * to a group of rooms, and builds an evaluation context on a small planning base. A test declares
 * cousins by hand, creates the constraint, applies it and then asks for a diagnostic at a given
 * start. That order matters: a cousin declared later calls for a new constraint, as the peak test
 * does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "model/planning/Cours.h"
#include "placement/constraints/FamillesContraintes.h"
#include "placement/engine/ContexteEvalCours.h"
#include "placement/engine/DiagnosticPlaceCours.h"
#include "support/FixturePlacement.h"

namespace orv {
namespace {

using test::TFixturePlacement;
using Dep = TypeDependanceCousinage;

// Follows each row from kind to meta-constraint and back. The totals at the end are fixed figures,
// so adding a kind or changing one of the summed flags means updating them here.
TEST(FamillesContraintes, TableListsTwentyKindsEachWithItsOwnMetaConstraint) {
    const auto& table = TableFamillesContraintes();
    std::set<TMetaContrainteClass> metas;
    int32_t urgentes = 0, superposition = 0;
    for (int32_t i = 0; i < cNbFamillesContraintes; ++i) {
        const TypeDescriptionFamille& d = table[size_t(i)];
        // A row's position must equal the number of its kind.
        EXPECT_EQ(int32_t(d.Famille), i);
        const TMetaContrainteClass meta = MetaContrainteFamille(d.Famille);
        ASSERT_NE(meta, nullptr);
        EXPECT_EQ(MetaContrainteFamille(d.Famille), meta) << "one instance per kind";
        // The set keeps distinct pointers, so two kinds sharing a meta-constraint would leave
        // fewer than 20 entries.
        metas.insert(meta);
        TypeFamilleContrainte retrouvee{};
        ASSERT_TRUE(FamilleDeMetaContrainte(meta, retrouvee));
        EXPECT_EQ(retrouvee, d.Famille);
        urgentes += d.Urgence;
        superposition += d.Superposition;
    }
    EXPECT_EQ(metas.size(), 20u);
    EXPECT_EQ(urgentes, 16);
    EXPECT_EQ(superposition, 2);
    TypeFamilleContrainte f{};
    // A null meta-constraint belongs to no kind and must be answered with false.
    EXPECT_FALSE(FamilleDeMetaContrainte(nullptr, f));
    // The rows the evaluator and the threshold kinds rely on.
    EXPECT_EQ(DescriptionFamille(TypeFamilleContrainte::fcPicOccupation).Cousins,
              (TypeDependancesCousinages{Dep::cFixe, Dep::cSynchrone, Dep::cSynchroneSelf}));
    EXPECT_TRUE(DescriptionFamille(TypeFamilleContrainte::fcDJT).Symptomes.Contient(DMaxDemiJoursTravailles));
    EXPECT_TRUE(DescriptionFamille(TypeFamilleContrainte::fcMaxHoraireJourMatiere).ValeurPlace);
}

// A course evaluated for 3 slots of a 5 x 10 grid, with a teacher and a group of 3 rooms;
// cousins are declared by hand as the evaluator would.
struct FamillesContraintesFixture : ::testing::Test {
    FamillesContraintesFixture() {
        Prof = F.Professeur();
        Groupe = F.Salle(3);
        Evalue = F.Cours(3, cDomainePlein);
        F.Relier(Evalue, Prof);
        F.Relier(Evalue, Groupe);
        // Comes last, once the course exists and is linked to both resources, since the tests look
        // those resources up in the context.
        NouveauContexte();
    }
    // Replaces the context and with it the cousins declared so far. Courses already placed stay in
    // the base, but the tests declare cousins afresh in each new context. Pointers obtained from
    // Evaluee or Cousin before this call must not be used after it.
    void NouveauContexte() {
        Contexte =
            std::make_unique<TContexteEvalCours>(new TContexteMasterOV(5, 10, cDomainePlein, &F.Base()),
                                                 Evalue, 3, TypeDomaine(), [](uint32_t) { return 0u; });
    }
    // Searches the resources of the current context by number and returns null for one the
    // evaluated course does not use.
    TRessourceEvalueeOV* Evaluee(uint32_t ARessource) {
        for (TRessourceEvaluee* r : Contexte->FRessourcesEvaluees) {
            auto* ov = static_cast<TRessourceEvalueeOV*>(r);
            if (ov->FNumero == ARessource) return ov;
        }
        return nullptr;
    }
    // Another course of ADuree at (AJour, AHoraire) in ASemaines, declared a cousin of ARessource.
    TCousinageOV* Cousin(uint32_t ARessource, int32_t ADuree, int32_t AJour, int32_t AHoraire,
                         const TypeDomaine& ASemaines, TypeEtatCours AEtat = Pose,
                         TypeProtectionAcces AProtection = TypeProtectionAcces::AccesLibre,
                         Dep ADependance = Dep::cFixe) {
        // The course is really placed in the base, then its content is read back to describe the
        // cousin.
        const uint32_t cours = F.CoursPlace(ADuree, F.Place(AJour, AHoraire), ASemaines, AEtat);
        TypeCours contenu;
        F.Base().ObjetRequis<TXiCours>()->LireArticle(cours, contenu);
        // Changes only the local copy passed to CreerCousinage; the course in the base keeps its
        // own protection.
        contenu.Protection = AProtection;
        return Contexte->CreerCousinage(Evaluee(ARessource), Contexte->GetRessourceOV(ARessource), 0, cours,
                                        ASemaines, contenu, ADependance);
    }
    static TypeDomaine Semaine(int32_t ASemaine) { return TFixturePlacement::Semaines(ASemaine, ASemaine); }

    // Same 5 by 10 grid as the master. It is declared before Contexte and so destroyed after it,
    // which matters because the master is given a pointer to this base.
    TFixturePlacement F{5, 10};
    uint32_t Prof = 0, Groupe = 0, Evalue = 0;
    std::unique_ptr<TContexteEvalCours> Contexte;
};

// The context holds both a teacher and a group, yet each kind makes a single constraint: overlap
// for the teacher, peak occupation for the group.
TEST_F(FamillesContraintesFixture, MetaConstraintsGenerateForTheirCategoryOfResource) {
    const TypeListeContraintes superposition =
        MetaContrainteSuperposition()->GenererContraintes(Contexte.get());
    ASSERT_EQ(superposition.size(), 1u);
    EXPECT_EQ(static_cast<TContrainteRessource*>(superposition[0].get())->FRessource, Evaluee(Prof));
    const TypeListeContraintes pic = MetaContraintePicOccupation()->GenererContraintes(Contexte.get());
    ASSERT_EQ(pic.size(), 1u);
    EXPECT_EQ(static_cast<TContrainteRessource*>(pic[0].get())->FRessource, Evaluee(Groupe));
}

// Runs one cousin through four pairs of state and protection, and checks the symptom, the weeks
// and the record of the cousin in the way at each start.
TEST_F(FamillesContraintesFixture, SuperpositionNamesEachOverlappingCousinWithItsLockOrProtection) {
    struct Cas {
        TypeEtatCours Etat;
        TypeProtectionAcces Protection;
        TypeSymptome Attendu;
    };
    const Cas cas[] = {
        {Pose, TypeProtectionAcces::AccesLibre, DOccupe},
        {Pose, TypeProtectionAcces::AccesProtege, DOccupeProtege},
        {TjsPose, TypeProtectionAcces::AccesLibre, DOccupeVerrouilleSouple},
        {Impose, TypeProtectionAcces::AccesProtege, DOccupeVerrouille},  // the lock wins
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(int(c.Attendu));
        // Without a new context, the cousins of earlier rows would still be there and add their
        // own findings.
        NouveauContexte();
        // A cousin of 2 slots at day 1, slot 5, weeks 3 to 6.
        TCousinageOV* cousin = Cousin(Prof, 2, 1, 5, TFixturePlacement::Semaines(3, 6), c.Etat, c.Protection);
        TContrainteSuperpositionCours contrainte(Contexte.get(), Evaluee(Prof));
        ASSERT_TRUE(contrainte.Appliquer());
        // Starts 3 to 6 of day 1 overlap it (3 slots evaluated); 2 and 7 do not.
        for (int32_t h = 0; h < 8; ++h) {
            TDiagnosticPlaceCours diag(TFixturePlacement::Semaines(1, 10), false);
            contrainte.CalculerDiagnostic(TypeCoordGrille::Creer(1, h), &diag);
            // The cousin fills slots 5 and 6. Start 3 covers 3 to 5 and start 6 covers 6 to 8, so
            // both touch it; start 2 ends at slot 4 and start 7 begins after it.
            const bool touche = h >= 3 && h <= 6;
            ASSERT_EQ(diag.NbElements(), touche ? 1 : 0) << "slot " << h;
            // The context also records, for each start and cousin, the weeks in which that cousin
            // is in the way. The record must stay empty at the starts that miss it.
            EXPECT_EQ(
                Contexte->FGenantsDirects->GetDomaine(TypeCoordGrille::Creer(1, h), cousin->NumeroCousin),
                touche ? TFixturePlacement::Semaines(3, 6) : TypeDomaine());
            if (!touche) continue;
            EXPECT_EQ(diag.Element(0).Symptome, c.Attendu);
            EXPECT_EQ(diag.Element(0).Domaine, TFixturePlacement::Semaines(3, 6));
        }
        // Weeks to diagnose that miss the cousin's: nothing.
        TDiagnosticPlaceCours ailleurs(TFixturePlacement::Semaines(20, 30), false);
        contrainte.CalculerDiagnostic(TypeCoordGrille::Creer(1, 4), &ailleurs);
        EXPECT_EQ(ailleurs.NbElements(), 0);
    }
}

TEST_F(FamillesContraintesFixture, SuperpositionWithoutCousinFindsNothing) {
    TContrainteSuperpositionCours contrainte(Contexte.get(), Evaluee(Prof));
    contrainte.Appliquer();
    TDiagnosticPlaceCours diag(cDomainePlein, false);
    // One diagnostic serves all eight starts, so a finding at any of them would show in the count
    // below.
    for (int32_t h = 0; h < 8; ++h) contrainte.CalculerDiagnostic(TypeCoordGrille::Creer(0, h), &diag);
    EXPECT_EQ(diag.NbElements(), 0);
}

TEST_F(FamillesContraintesFixture, GroupOfRoomsIsSaturatedWhenTheCourseWouldExceedItsRooms) {
    // The evaluated course counts through its own synchronous cousin over all its weeks.
    const auto self = [&] {
        TypeCours contenu = Contexte->FContenuCoursEvalue;
        Contexte->CreerCousinage(Evaluee(Groupe), Contexte->GetRessourceOV(Groupe), 0, Evalue, cDomainePlein,
                                 contenu, Dep::cSynchroneSelf);
    };
    struct Cas {
        int32_t Autres;  // other courses at day 2, slot 4, week 5
        int32_t Findings;
    };
    // With 3 other courses the evaluated one makes 4, over the 3 rooms; with 2 it makes 3, which
    // just fits. The limit itself is therefore allowed.
    for (const Cas c : {Cas{3, 1}, Cas{2, 0}}) {
        SCOPED_TRACE(c.Autres);
        NouveauContexte();
        self();
        for (int32_t i = 0; i < c.Autres; ++i) Cousin(Groupe, 1, 2, 4, Semaine(5));
        TContraintePicOccupation contrainte(Contexte.get(), Evaluee(Groupe));
        ASSERT_TRUE(contrainte.Appliquer());
        // The threshold is the size given to F.Salle(3) in the fixture.
        EXPECT_EQ(contrainte.Seuil(), 3);
        TDiagnosticPlaceCours diag(cDomainePlein, false);
        // Start 3 covers slots 3 to 5, and so slot 4, where the other courses are.
        contrainte.CalculerDiagnostic(TypeCoordGrille::Creer(2, 3), &diag);
        ASSERT_EQ(diag.NbElements(), c.Findings);
        if (c.Findings == 0) continue;
        EXPECT_EQ(diag.Element(0).Symptome, DGroupeSature);
        // The evaluated course counts in all weeks, but only week 5 goes over the limit.
        EXPECT_EQ(diag.Element(0).Domaine, Semaine(5));
        // The three are the other courses; the evaluated course's own cousin is not listed as
        // being in its way.
        EXPECT_EQ(diag.GetGenants(diag.Element(0)).size(), 3u);
        // A start whose 3 slots miss slot 4 is free.
        diag.Clear();
        contrainte.CalculerDiagnostic(TypeCoordGrille::Creer(2, 5), &diag);
        EXPECT_EQ(diag.NbElements(), 0);
    }
}

// Here the evaluated course has no cousin of its own, so the four others must exceed the 3 rooms
// by themselves. Slots 2 and 3 are over in the same week and merge into one finding.
TEST_F(FamillesContraintesFixture, PeakOverConsecutiveSlotsGivesOneFindingPerRunOfWeeks) {
    // Four 2-slot courses at day 0, slot 2: slots 2 and 3 are over 3 rooms in week 7. A fifth
    // at slot 3 in week 8 makes slot 3 differ: two findings.
    for (int i = 0; i < 4; ++i) Cousin(Groupe, 2, 0, 2, Semaine(7));
    TContraintePicOccupation contrainte(Contexte.get(), Evaluee(Groupe));
    contrainte.Appliquer();
    TDiagnosticPlaceCours diag(cDomainePlein, false);
    contrainte.CalculerDiagnostic(TypeCoordGrille::Creer(0, 2), &diag);
    ASSERT_EQ(diag.NbElements(), 1);
    EXPECT_EQ(diag.Element(0).Domaine, Semaine(7));

    // Four courses are needed for week 8 to go over as well, since three would still fit. Slot 2
    // stays over in week 7 alone, while slot 3 is now over in weeks 7 and 8.
    for (int i = 0; i < 4; ++i) Cousin(Groupe, 1, 0, 3, Semaine(8));
    // The first constraint was applied before these cousins existed, so a second one is built to
    // take them into account.
    TContraintePicOccupation deux(Contexte.get(), Evaluee(Groupe));
    deux.Appliquer();
    diag.Clear();
    // Start 1 covers slots 1 to 3: nothing at slot 1, week 7 at slot 2, weeks 7 and 8 at slot 3.
    // The set of weeks changes between the last two, hence two findings in slot order.
    deux.CalculerDiagnostic(TypeCoordGrille::Creer(0, 1), &diag);
    ASSERT_EQ(diag.NbElements(), 2);
    EXPECT_EQ(diag.Element(0).Domaine, Semaine(7));
    EXPECT_EQ(diag.Element(1).Domaine, Semaine(7) + Semaine(8));
    // At the end of the day the slots past the grid are not read.
    diag.Clear();
    // Three slots from 9 would run to 11, but the day ends at 9, so only that slot counts and it
    // is free.
    deux.CalculerDiagnostic(TypeCoordGrille::Creer(0, 9), &diag);
    EXPECT_EQ(diag.NbElements(), 0);
}

}  // namespace
}  // namespace orv
