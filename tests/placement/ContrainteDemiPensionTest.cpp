/*
 * Checks the half-board constraint, which reports a start when the course would leave a resource
 * no stretch long enough for lunch inside the window. Each test builds a small planning with the
 * half-board settings, makes a context for its course, and obtains the constraint from the
 * family's generator or directly. A constraint has to be applied before its findings or stretches
 * are read.
 */
#include <gtest/gtest.h>

#include "model/parameters/ParametresDemiPension.h"
#include "placement/constraints/ContrainteDemiPension.h"
#include "placement/constraints/FamillesContraintes.h"
#include "support/ContexteGenresContraintes.h"

namespace orv {
namespace {

using test::TFixturePlacement;

TypeDomaine SemDemiPension(int a, int b) {
    return TFixturePlacement::Semaines(a, b);
}

// Lunch between slots 10 and 14 with a service of 2 slots, for teachers and classes; a
// course of 2 slots of a class.
struct DemiPensionEssai {
    TFixturePlacement F;
    uint32_t Classe = 0, Cours = 0;

    // Of the resources used here only teachers and classes are subject to half board, so the class
    // linked to the course is enough to produce one constraint.
    DemiPensionEssai() {
        F.DemiPensionActive(10, 14);
        F.DemiPension().SetDuree(2);
        TypeGenresRessourcesEx genres;
        genres.Inclure(TypeGenreRessourceEx::ProfesseurEx);
        genres.Inclure(TypeGenreRessourceEx::ClasseEx);
        F.DemiPension().SetGenresRessources(genres);
        Classe = F.Classe();
        Cours = F.Cours(2, SemDemiPension(1, 52));
        F.Relier(Cours, Classe);
    }
};

// A start passes if 2 free slots remain on one side. A course at 12 covers 12 and 13 and leaves
// only slot 14 after it, so all depends on the time before: a neighbour in 10 leaves slot 11
// alone, which is too short, while one in 8 and 9 leaves 10 and 11.
TEST(ContrainteDemiPension, WorkedExamples) {
    struct Cas {
        const char* Nom;
        int Horaire;                     // the start probed, on day 1
        int CousinHoraire, CousinDuree;  // on day 1 in weeks 1 to 3; -1 for none
        bool Constat;
    };
    const Cas cas[] = {
        {"12 sans voisin: 3 avant, 1 apres", 12, -1, 0, false},
        {"12, un cours en 10", 12, 10, 1, true},
        {"12, un cours en 11", 12, 11, 1, true},
        {"12, un cours hors de la fenetre", 12, 8, 2, false},
        {"12, un cours un autre jour", 12, -2, 1, false},
        {"10: rien avant, 3 apres", 10, -1, 0, false},
        {"10, un cours en 13", 10, 13, 1, true},
        {"13: rien apres, 4 avant", 13, -1, 0, false},
        {"13, un cours en 11", 13, 11, 1, true},
        {"5: hors de la fenetre", 5, 11, 1, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Every case gets its own planning, so no cousin carries over to the next.
        DemiPensionEssai e;
        auto contexte = test::ContexteDuCours(e.F, e.Cours);
        TRessourceEvalueeOV* r = test::Evaluee(*contexte, e.Classe);
        if (c.CousinHoraire != -1) {
            // -2 is a marker and not a slot: the cousin goes to day 2, slot 11, while the probe
            // stays on day 1.
            const int jour = c.CousinHoraire == -2 ? 2 : 1;
            const int horaire = c.CousinHoraire == -2 ? 11 : c.CousinHoraire;
            const uint32_t cousin =
                e.F.CoursPlace(c.CousinDuree, e.F.Place(jour, horaire), SemDemiPension(1, 3));
            e.F.Relier(cousin, e.Classe);
            // The context was built before this course existed, so the cousin has to be declared
            // to it by hand.
            test::DeclarerCousin(*contexte, r, cousin);
        }
        TypeListeContraintes liste = MetaContrainteDemiPension()->GenererContraintes(contexte.get());
        ASSERT_EQ(liste.size(), 1u);
        ASSERT_TRUE(liste[0]->Appliquer());
        // The probe covers weeks 2 to 6 and the cousin 1 to 3, so a finding holds their common
        // weeks, 2 and 3.
        EXPECT_EQ(
            test::SemainesDe(test::Constats(*liste[0], 1, c.Horaire, SemDemiPension(2, 6)), DDemiPension),
            c.Constat ? SemDemiPension(2, 3) : TypeDomaine());
    }
}

TEST(ContrainteDemiPension, StretchesBeforeAndAfterAStart) {
    DemiPensionEssai e;
    auto contexte = test::ContexteDuCours(e.F, e.Cours);
    TContrainteDemiPension c(contexte.get(), test::Evaluee(*contexte, e.Classe));
    ASSERT_TRUE(c.Appliquer());
    // Starts 9 to 14 are concerned: a run of 2 from 9 reaches slot 10.
    EXPECT_EQ(c.FGrilleDP.FCoordDebut.Horaire, 9);
    EXPECT_EQ(c.FGrilleDP.FCoordFin.Horaire, 14);
    EXPECT_EQ(c.FOccupationDP->GetDureeAvant(TypeCoordGrille::Creer(1, 12))[5], 3);
    EXPECT_EQ(c.FOccupationDP->GetDureeApres(TypeCoordGrille::Creer(1, 12))[5], 1);
    // A start outside the concerned grid reads as a stretch of 0.
    EXPECT_EQ(c.FOccupationDP->GetDureeAvant(TypeCoordGrille::Creer(1, 8))[5], 0);  // outside
}

// The class and the teacher give two constraints. The settings change while the context stays the
// same, which shows that the generator reads them at each call.
TEST(ContrainteDemiPension, OnlyWithHalfBoardOnAndAWindow) {
    DemiPensionEssai e;
    const uint32_t prof = e.F.Professeur();
    e.F.Relier(e.Cours, prof);
    e.F.Relier(e.Cours, e.F.Salle());  // rooms are not concerned
    auto contexte = test::ContexteDuCours(e.F, e.Cours);
    EXPECT_EQ(MetaContrainteDemiPension()->GenererContraintes(contexte.get()).size(), 2u);
    // The end now equals the start, 10, so there is no window left.
    e.F.DemiPension().SetFin(10);
    EXPECT_TRUE(MetaContrainteDemiPension()->GenererContraintes(contexte.get()).empty());
    // The window is restored first, so that only the switch can explain the empty list that
    // follows.
    e.F.DemiPension().SetFin(14);
    e.F.DemiPension().SetActivation(false);
    EXPECT_TRUE(MetaContrainteDemiPension()->GenererContraintes(contexte.get()).empty());
}

}  // namespace
}  // namespace orv
