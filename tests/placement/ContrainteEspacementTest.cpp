/*
 * Checks three constraint kinds: the minimum spacing between courses, the attraction between
 * tutorial groups of one partition, and the value of a place. Each test fills a base, builds a
 * context, declares cousins where it needs them, generates the constraints and applies them before
 * reading findings or values. The two kinds that give values also need place values switched on in
 * the master. A last test runs a complete evaluation, where the kinds are reached through the
 * evaluator.
 */
#include <gtest/gtest.h>

#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Partition.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/SatellitesCours.h"
#include "placement/constraints/ContrainteEspacement.h"
#include "placement/constraints/FamillesContraintes.h"
#include "placement/engine/EvaluateurCours.h"
#include "support/ContexteGenresContraintes.h"

namespace orv {
namespace {

using test::TFixturePlacement;

TypeDomaine SemEspacement(int a, int b) {
    return TFixturePlacement::Semaines(a, b);
}

TEST(ContrainteEspacement, SpacingOfTwoAroundACousin) {
    // A teacher spacing of 2 and a cousin at slots 5 and 6: a course of 1 slot may not
    // start at 3, 4, 7 or 8; at 2 or 9 it may (5 and 6 are the cousin's own slots).
    const std::pair<int, bool> cas[] = {{2, false}, {3, true}, {4, true}, {5, false},
                                        {6, false}, {7, true}, {8, true}, {9, false}};
    TFixturePlacement f;
    // Only teachers get a spacing, although the class is linked to the same two courses, so one
    // constraint is expected and not two.
    f.DemiPension().SetEspacementMinimumProfesseur(2);
    const uint32_t prof = f.Professeur(), classe = f.Classe();
    const uint32_t cours = f.Cours(1, SemEspacement(1, 52));
    f.Relier(cours, prof);
    f.Relier(cours, classe);
    const uint32_t cousin = f.CoursPlace(2, f.Place(2, 5), SemEspacement(3, 6));
    f.Relier(cousin, prof);
    f.Relier(cousin, classe);
    auto contexte = test::ContexteDuCours(f, cours);
    // The cousin is declared for both resources, so the class's lack of findings comes from its
    // settings and not from a missing neighbour.
    test::DeclarerCousin(*contexte, test::Evaluee(*contexte, prof), cousin);
    test::DeclarerCousin(*contexte, test::Evaluee(*contexte, classe), cousin);
    // The class has no spacing of its own: only the teacher's constraint.
    TypeListeContraintes liste = MetaContrainteEspacementCours()->GenererContraintes(contexte.get());
    ASSERT_EQ(liste.size(), 1u);
    ASSERT_TRUE(liste[0]->Appliquer());
    for (auto [horaire, constat] : cas) {
        SCOPED_TRACE(horaire);
        // The probe covers weeks 1 to 4, but the finding carries all the cousin's weeks, 3 to 6,
        // not just the common ones. On day 1, where there is no cousin, no slot gives a finding.
        const test::TypeConstats c = test::Constats(*liste[0], 2, horaire, SemEspacement(1, 4));
        EXPECT_EQ(test::SemainesDe(c, DEspacementCours), constat ? SemEspacement(3, 6) : TypeDomaine());
        EXPECT_TRUE(test::Constats(*liste[0], 1, horaire).empty());
    }
    // The class's own constraint, with no spacing for classes, records nothing.
    TContrainteEspacementCours pourClasse(contexte.get(), test::Evaluee(*contexte, classe));
    // Without a spacing Appliquer answers false, and asking for findings afterwards is still
    // allowed and gives none.
    EXPECT_FALSE(pourClasse.Appliquer());
    EXPECT_EQ(pourClasse.FEspacement, 0);
    EXPECT_TRUE(test::Constats(pourClasse, 2, 4).empty());
    // No spacing at all: no constraint.
    f.DemiPension().SetEspacementMinimumProfesseur(0);
    EXPECT_TRUE(MetaContrainteEspacementCours()->GenererContraintes(contexte.get()).empty());
}

// A class with one partition of tutorial groups; the evaluated course is the first group's.
struct PartitionEssai {
    TFixturePlacement F;
    uint32_t Classe = 0;
    std::vector<uint32_t> Groupes;
    uint32_t Cours = 0;

    // Each tutorial group is tied to the partition by its own relation record, and the partition
    // to the class. The evaluated course takes Groupes[0], so at least one group must be asked
    // for.
    explicit PartitionEssai(int ANombreGroupes) {
        Classe = F.Classe();
        TypePartition p;
        p.Nom = QStringLiteral("Groupes");
        p.NumeroClasse = Classe;
        const uint32_t partition = F.Base().ObjetRequis<TXiPartition>()->AjouterArticle(p);
        for (int i = 0; i < ANombreGroupes; ++i) {
            Groupes.push_back(F.TD());
            TypeRelationRessourcePartition r;
            r.NumeroRessource = Groupes.back();
            r.NumeroPartition = partition;
            F.Base().ObjetRequis<TXiRelationRessourcePartition>()->AjouterArticle(r);
        }
        Cours = F.Cours(2, SemEspacement(1, 52));
        F.Relier(Cours, Groupes[0]);
    }
    // Passing false leaves place values off in the master, which lets a test check that the
    // generator then returns nothing.
    std::unique_ptr<TContexteEvalCours> Contexte(bool AValeurs = true) {
        auto c = test::ContexteDuCours(F, Cours);
        if (AValeurs)
            static_cast<TContexteMasterOV*>(c->ContexteMaster())
                ->ActiverValeursPlaces(TypePonderationsCalculateur::ParDefaut());
        return c;
    }
};

// One group has a course in weeks 2 to 5 and another in 4 to 8, so weeks 4 and 5 count 2 and the
// other weeks from 2 to 8 count 1. The 3-slot course and the outside group's course cover the
// whole year; had either been counted, weeks 1 and 9 would not be 0.
TEST(ContrainteEspacement, TutorialGroupsOfOnePartitionAttractEachOther) {
    PartitionEssai p(3);
    // Same duration: counted at its place in its weeks; another duration, or another
    // partition's group, not at all.
    p.F.Relier(p.F.CoursPlace(2, p.F.Place(1, 3), SemEspacement(2, 5)), p.Groupes[1]);
    p.F.Relier(p.F.CoursPlace(2, p.F.Place(1, 3), SemEspacement(4, 8)), p.Groupes[2]);
    p.F.Relier(p.F.CoursPlace(3, p.F.Place(1, 3), SemEspacement(1, 52)), p.Groupes[2]);
    p.F.Relier(p.F.CoursPlace(2, p.F.Place(1, 3), SemEspacement(1, 52)), p.F.TD());
    EXPECT_TRUE(MetaContrainteSuperposerTD()->GenererContraintes(p.Contexte(false).get()).empty());
    auto contexte = p.Contexte();
    TypeListeContraintes liste = MetaContrainteSuperposerTD()->GenererContraintes(contexte.get());
    ASSERT_EQ(liste.size(), 1u);
    ASSERT_TRUE(liste[0]->Appliquer());
    TValeurPlaceCours v;
    liste[0]->CalculerValeur(TypeCoordGrille::Creer(1, 3), &v);
    // The array starts at week 1, hence the w - 1 below.
    const int attendu[] = {0, 1, 1, 2, 2, 1, 1, 1, 0};  // weeks 1 to 9
    for (int w = 1; w <= 9; ++w) EXPECT_EQ(v.Valeurs(GVP_NbTDMemeDuree)[w], attendu[w - 1]) << w;
    TValeurPlaceCours ailleurs;
    liste[0]->CalculerValeur(TypeCoordGrille::Creer(1, 4), &ailleurs);
    // Slot 4 overlaps the other groups' courses but is not their start, and only the same start
    // counts.
    EXPECT_EQ(ailleurs.Valeurs(GVP_NbTDMemeDuree)[4], 0);
}

// The second group does have a course of the same duration, but an unplaced one attracts nothing,
// so Appliquer answers false.
TEST(ContrainteEspacement, NoAttractionWithoutAnotherPlacedGroup) {
    PartitionEssai p(2);
    p.F.Relier(p.F.Cours(2, SemEspacement(1, 52)), p.Groupes[1]);  // not placed
    auto contexte = p.Contexte();
    TContrainteSuperposerTD c(contexte.get(), test::Evaluee(*contexte, p.Groupes[0]));
    EXPECT_FALSE(c.Appliquer());
}

// The expected values come from a calculator filled by hand with the same cousin and the same
// unavailability; the constraint has to give its result at every start and week tried.
TEST(ContrainteEspacement, PlaceValueIsTheCalculatorsWithCousinsAndHardUnavailabilities) {
    TFixturePlacement f;
    const uint32_t prof = f.Professeur();
    const uint32_t cours = f.Cours(2, SemEspacement(1, 52));
    f.Relier(cours, prof);
    const uint32_t cousin = f.CoursPlace(2, f.Place(0, 6), SemEspacement(1, 3));
    f.Relier(cousin, prof);
    // Both records start at slot 10 in week 2, the unavailability ending at 12 and the wish at 15.
    // Only the first is given to the expected calculator, so the wish must not affect the value.
    for (auto [genre, fin] :
         {std::pair{TypeGenreDisponibilite::GRDisponibilite, 12}, {TypeGenreDisponibilite::GRVoeu, 15}}) {
        TypeDisponibiliteRessource d;
        d.Genre = genre;
        d.NumeroRessource = prof;
        d.PlaceDebut = f.Place(0, 10);
        d.PlaceFin = f.Place(0, fin);
        d.DomaineDisponibilite = SemEspacement(2, 2);
        f.Base().ObjetRequis<TXiDisponibiliteRessource>()->AjouterArticle(d);
    }
    auto contexte = test::ContexteDuCours(f, cours);
    auto* master = static_cast<TContexteMasterOV*>(contexte->ContexteMaster());
    EXPECT_TRUE(MetaContrainteValeurPlace()->GenererContraintes(contexte.get()).empty());
    // Generation returned nothing just above; the weights have to be set before the constraint
    // exists.
    master->ActiverValeursPlaces(TypePonderationsCalculateur::ParDefaut());
    TRessourceEvalueeOV* r = test::Evaluee(*contexte, prof);
    test::DeclarerCousin(*contexte, r, cousin);
    TypeListeContraintes liste = MetaContrainteValeurPlace()->GenererContraintes(contexte.get());
    ASSERT_EQ(liste.size(), 1u);
    ASSERT_TRUE(liste[0]->Appliquer());

    TEvalRess attendu(f.Temps(), f.DemiPension());
    attendu.Initialiser(TypeGenreRessource::Professeur);
    attendu.AjouterIndisponibilite(f.Place(0, 10), f.Place(0, 12), SemEspacement(2, 2));
    attendu.AjouterCousin(f.Place(0, 6), 2, SemEspacement(1, 3));
    // Start 8 comes right after the cousin in slots 6 and 7, and start 13 right after the
    // unavailability, inside the wish.
    for (int horaire : {0, 3, 8, 13, 16}) {
        TValeurPlaceCours v;
        liste[0]->CalculerValeur(TypeCoordGrille::Creer(0, horaire), &v);
        // Week 1 has the cousin alone, week 2 the cousin and the unavailability, and week 4
        // neither.
        for (int w : {1, 2, 4})
            EXPECT_EQ(v.Valeurs(GVP_AncienneValeurEvalRess)[w],
                      attendu.ValeurDeLaPlace(f.Place(0, horaire), w, 2, master->PonderationsCalculateur))
                << horaire << " " << w;
    }
}

}  // namespace
}  // namespace orv

namespace orv {
namespace {

// The kinds take part in a complete evaluation through the family table: findings of an
// unavailability, a spacing and a public holiday, each at its own place.
TEST(ContrainteEspacement, KindsJoinTheCompleteEvaluation) {
    TFixturePlacement f;
    f.DemiPension().SetEspacementMinimumProfesseur(2);
    const uint32_t prof = f.Professeur();
    const uint32_t cours = f.Cours(1, SemEspacement(1, 52));
    f.Relier(cours, prof);
    const uint32_t autre = f.CoursPlace(2, f.Place(1, 0), SemEspacement(1, 52));
    f.Relier(autre, prof);
    TypeDisponibiliteCours d;
    d.Genre = TypeGenreDisponibilite::GRDisponibilite;
    d.NumeroCours = cours;
    d.PlaceDebut = f.Place(0, 0);
    d.PlaceFin = f.Place(0, 19);
    d.DomaineDisponibilite = SemEspacement(1, 52);
    f.Base().ObjetRequis<TXiDisponibiliteCours>()->AjouterArticle(d);
    // The evaluation is created once all the courses and the unavailability are in the base.
    auto eval = TEvaluateurCours::CreerEvaluationMaster(
        cours, cDomainePlein, {}, TypePonderationsCalculateur::ParDefaut(), false, false, &f.Base());
    auto diag = eval->CreerDiagnosticPlace();
    // The other course covers slots 0 and 1 of day 1. Start 1 falls on it, start 3 leaves only
    // slot 2 free where 2 slots are needed, and start 6 leaves slots 2 to 5. Day 0 is unavailable
    // to the course from its first slot to its last.
    const std::tuple<int, int, TypeSymptomes> cas[] = {
        {0, 5, {DIndispoCours}}, {1, 1, {DOccupe}}, {1, 3, {DEspacementCours}}, {1, 6, {}}};
    for (const auto& [jour, horaire, symptomes] : cas) {
        // One diagnostic object serves all the cases, so it is emptied before each place to keep
        // earlier symptoms out of the comparison.
        diag->Clear();
        eval->GetDiagnosticPlace(TypeCoordGrille::Creer(jour, horaire), diag.get(), false);
        EXPECT_EQ(diag->Symptomes(), symptomes) << jour << " " << horaire;
    }
}

}  // namespace
}  // namespace orv
