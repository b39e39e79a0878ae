/*
 * Checks the codes answered when a course's weeks, number of occurrences or duration are to be
 * changed, and the longest duration a course can take. For existence changes, a test describes the
 * change in a parameter object, puts the cursor on the course and reads back both the code and the
 * description, which the check may reduce to the weeks that really change. Duration checks receive
 * the course number and the caller directly. The first fixture works on a generated planning and
 * rewrites one simple course for its cases; the second places two courses of one teacher to limit
 * each other's growth.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/SatellitesCours.h"
#include "model/schema/BaseXiOV.h"
#include "placement/constraints/ControlesModificationCours.h"
#include "placement/model/SupCours.h"
#include "placement/ops/Parcours.h"
#include "support/FixturePoser.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Both ends are included, so (51, 51) is one week.
TypeDomaine SemainesControle(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// A generated planning whose first simple course is set for each case: placed at the
// second place of the third day, 4 places long, in weeks 1 to 4; weeks 50 to 52 locked.
class ControlesModificationCoursTest : public testing::Test {
protected:
    // Leaves Simple at 0 when the planning holds no simple course, which the assertion below
    // catches. The record written here is the starting point that the expected codes rely on: 4
    // places long, not mobile, and as many occurrences as weeks.
    void SetUp() override {
        Temps->SetDomaineVerrouillage(SemainesControle(50, 52));
        for (uint32_t n : P.Cours)
            if (Cours->GetPointeurArticleExistant(n)->ParenteCours == TypeParenteCours::CoursSimple) {
                Simple = n;
                break;
            }
        ASSERT_NE(Simple, 0u);
        ASSERT_NE(P.CoursParent, 0u);
        Ecrire(Simple, [&](TypeCours& c) {
            c.Etat = Pose;
            c.CoursMobile = false;
            c.Fractionnement = TypeGenreFractionnement::NonFractionnable;
            c.DomaineCours = c.DomainePotentiel = SemainesControle(1, 4);
            c.NombreSemaines = 4;
            // A place is the day index times the places per day plus the slot, both from 0. With
            // 20 places a day, day 2 and slot 1 give 41.
            c.Place = 2 * Temps->PlacesParJour() + 1;
            c.Duree = 4;
            c.Protection = TypeProtectionAcces::AccesLibre;
        });
    }
    // Changes a copy and writes it back, so the callback never touches the stored record directly.
    // A failed assertion here leaves only this helper, and the test carries on.
    void Ecrire(uint32_t ACours, const std::function<void(TypeCours&)>& AChanger) {
        TypeCours c = *Cours->GetPointeurArticleExistant(ACours);
        AChanger(c);
        ASSERT_TRUE(Cours->ModifierArticleSansControle(ACours, c));
    }
    // The check takes its course from the cursor, so the cursor must be placed first. Passing true
    // keeps the reduction, which means AParam may come back changed.
    int32_t Tester(uint32_t ACours, TypeParamModifExistenceCours& AParam) {
        Parcours.PositionnerCours(ACours);
        return TesterModificationExistenceCours(Parcours, AParam, true);
    }

    // Must stay the first member: the pointers and the cursor below are initialised from P.Base,
    // and members are built in declaration order.
    test::TPlanningGenere P = test::GenererPlanning(test::TDescriptionPlanning::Minuscule());
    TXiCours* Cours = P.Base->ObjetRequis<TXiCours>();
    TParametresTemps* Temps = P.Base->ObjetRequis<TParametresTemps>();
    TParcoursPlanning Parcours{*P.Base};
    uint32_t Simple = 0;
};

TEST_F(ControlesModificationCoursTest, WeekChangesAnswerTheirCodeAndComeBackReduced) {
    using Param = TypeParamModifExistenceCours;
    // An empty Cours function leaves the course as SetUp wrote it.
    struct Cas {
        const char* Nom;
        std::function<void(TypeCours&)> Cours;  // the simple course's record for the case
        std::function<void(Param&)> Changement;
        int32_t Code;
        TypeDomaine AjoutesRestants;  // DCAAjouter (else DPAAjouter when set) once reduced
        TypeDomaine EnlevesRestants;  // DCAEnlever (else DPAEnlever) once reduced
    };
    const auto S = SemainesControle;
    // Not placed, with no course weeks: 3 occurrences to fit in 6 potential weeks. Asking for 6
    // occurrences therefore still fits and 7 does not, while removing potential weeks 1 to 4
    // leaves 2 weeks for 3 occurrences and gives code 4.
    const auto mobile = [&](TypeCours& c) {
        c.Etat = APoser;
        c.CoursMobile = true;
        c.DomaineCours = cDomaineVide;
        c.DomainePotentiel = S(1, 6);
        c.NombreSemaines = 3;
    };
    // The weeks are first reduced to those that change something. Adding 3 to 6 to a course in 1
    // to 4 leaves 5 and 6, and removing 2 and 20 leaves 2. Adding 1 and 2 leaves nothing, hence
    // code 1. Removing every week gives 3, but is accepted with 0 when other weeks are added at
    // the same time. Refused weeks still come back in the description.
    const Cas cas[] = {
        {"every week removed", {}, [&](Param& r) { r.DCAEnlever = S(1, 4); }, 3, {}, S(1, 4)},
        {"every week removed for a replacement of the period",
         {},
         [&](Param& r) { r.DCAEnlever = S(1, 4), r.RemplacementPeriode = true; },
         2,
         {},
         S(1, 4)},
        {"every week replaced by others",
         {},
         [&](Param& r) { r.DCAEnlever = S(1, 4), r.DCAAjouter = S(10, 13); },
         0,
         S(10, 13),
         S(1, 4)},
        {"a week removed, one absent ignored",
         {},
         [&](Param& r) { r.DCAEnlever = S(2, 2) + S(20, 20); },
         0,
         {},
         S(2, 2)},
        {"weeks added, those present left out",
         {},
         [&](Param& r) { r.DCAAjouter = S(3, 6); },
         0,
         S(5, 6),
         {}},
        {"only weeks already there", {}, [&](Param& r) { r.DCAAjouter = S(1, 2); }, 1, {}, {}},
        {"a locked week", {}, [&](Param& r) { r.DCAAjouter = S(51, 51); }, 2, S(51, 51), {}},
        {"a locked course while locking is active",
         [](TypeCours& c) { c.Etat = Impose; },
         [&](Param& r) { r.DCAAjouter = S(6, 6), r.LeVerrouillageEstActif = true; },
         2,
         S(6, 6),
         {}},
        {"a locked course while locking is off",
         [](TypeCours& c) { c.Etat = Impose; },
         [&](Param& r) { r.DCAAjouter = S(6, 6); },
         0,
         S(6, 6),
         {}},
        {"the same number of occurrences", {}, [](Param& r) { r.NouvNbSeances = 4; }, 1, {}, {}},
        {"more than 999 occurrences", {}, [](Param& r) { r.NouvNbSeances = 1000; }, 2, {}, {}},
        {"fewer occurrences than the placed weeks", {}, [](Param& r) { r.NouvNbSeances = 3; }, 2, {}, {}},
        {"fewer occurrences than the weeks of a course not placed",
         [](TypeCours& c) { c.Etat = APoser; },
         [](Param& r) { r.NouvNbSeances = 2; },
         5,
         {},
         {}},
        {"a mobile course with enough potential weeks",
         mobile,
         [](Param& r) { r.NouvNbSeances = 6; },
         0,
         {},
         {}},
        {"a mobile course short of potential weeks",
         mobile,
         [](Param& r) { r.NouvNbSeances = 7; },
         4,
         {},
         {}},
        {"potential weeks removed below the occurrences",
         mobile,
         [&](Param& r) { r.DPAEnlever = S(1, 4); },
         4,
         {},
         S(1, 4)},
        {"every potential week removed", mobile, [&](Param& r) { r.DPAEnlever = S(1, 6); }, 3, {}, S(1, 6)},
        {"potential weeks added", mobile, [&](Param& r) { r.DPAAjouter = S(5, 8); }, 0, S(7, 8), {}},
        {"potential weeks of a course that is not mobile",
         {},
         [&](Param& r) { r.DPAAjouter = S(8, 8); },
         2,
         S(8, 8),
         {}},
    };
    // A copy and not a reference, since the cases overwrite the stored record.
    const TypeCours initial = *Cours->GetPointeurArticleExistant(Simple);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Restores the starting record before applying the case, so no case depends on the one
        // before it.
        Ecrire(Simple, [&](TypeCours& x) {
            x = initial;
            if (c.Cours) c.Cours(x);
        });
        TypeCours avant;
        // Copied byte by byte because the comparison below is too: a plain assignment need not
        // preserve padding bytes, and memcmp could then report a false difference.
        std::memcpy(&avant, Cours->GetPointeurArticleExistant(Simple), sizeof(TypeCours));
        Param r;
        c.Changement(r);
        EXPECT_EQ(Tester(Simple, r), c.Code);
        // Falls back to the potential weeks when the course weeks are empty. The reduced
        // description can only be read once the check has run.
        EXPECT_EQ(r.DCAAjouter.EstVide() ? r.DPAAjouter : r.DCAAjouter, c.AjoutesRestants);
        EXPECT_EQ(r.DCAEnlever.EstVide() ? r.DPAEnlever : r.DCAEnlever, c.EnlevesRestants);
        // The check never leaves a trace on the course.
        EXPECT_EQ(std::memcmp(&avant, Cours->GetPointeurArticleExistant(Simple), sizeof(TypeCours)), 0);
    }
}

TEST_F(ControlesModificationCoursTest, ParentsAndUnreducedDescriptionsAreLeftAlone) {
    // A parent's course weeks never change by themselves.
    const TypeCours pere = *Cours->GetPointeurArticleExistant(P.CoursParent);
    TypeParamModifExistenceCours r;
    // The same shape of change, all weeks swapped for others, is accepted for the simple course in
    // the table above; here the parent alone makes the difference.
    r.DCAEnlever = pere.DomaineCours;
    r.DCAAjouter = SemainesControle(40, 41);
    EXPECT_EQ(Tester(P.CoursParent, r), cModifExistenceRefusee);

    // Without keeping the reduction the description comes back as given.
    TypeParamModifExistenceCours d;
    d.DCAAjouter = SemainesControle(3, 6);
    const TypeParamModifExistenceCours donne = d;
    Parcours.PositionnerCours(Simple);
    EXPECT_EQ(TesterModificationExistenceCours(Parcours, d, false), cModifExistenceAutorisee);
    // Still weeks 3 to 6. With the reduction kept, only 5 and 6 would remain, as weeks 3 and 4 are
    // already the course's.
    EXPECT_EQ(d.DCAAjouter, donne.DCAAjouter);
    EXPECT_EQ(Parcours.CoursCourant(), Simple);
}

TEST_F(ControlesModificationCoursTest, DurationChecksRefuseInTheirOrder) {
    const int32_t jour = Temps->PlacesParJour();
    const TypeDomaine semaines = SemainesControle(1, 4);
    struct Cas {
        const char* Nom;
        uint32_t Cours;
        int32_t Duree;
        TypeDomaine Domaine;
        int32_t Code;
    };
    // The course is 4 places long in weeks 1 to 4. Weeks 30 and 31 miss it entirely: there a
    // length of 6 is too long while 3 is accepted, although shortening to 2 over its own weeks is
    // refused.
    const Cas cas[] = {
        {"no such course", 999999, 2, semaines, cModifDureeCoursInexistant},
        {"length 0", Simple, 0, semaines, cModifDureeHorsJournee},
        {"one more than a day", Simple, jour + 1, semaines, cModifDureeHorsJournee},
        {"shorter over its weeks", Simple, 2, semaines, cModifDureeFractionnement},
        {"longer where its weeks are not treated", Simple, 6, SemainesControle(30, 31),
         cModifDureeTropLongue},
        {"shorter where its weeks are not treated", Simple, 3, SemainesControle(30, 31),
         cModifDureeAutorisee},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(TesterModificationDureeCours(Parcours, c.Cours, c.Duree, true, c.Domaine, false,
                                               AppelantServeur()),
                  c.Code);
    }
    // The caller it is given decides, not whoever runs on the base: a consultant may not.
    EXPECT_EQ(TesterModificationDureeCours(Parcours, Simple, 2, true, semaines, false,
                                           TypeAppelant(0, AutoriseConsult)),
              cModifDureeDroitsInsuffisants);
    // A course protected against the user: after the length of the day, before the rest.
    auto* protections = P.Base->ObjetRequis<TXiProtectionCours>();
    std::vector<uint32_t> liste;
    // The numbers are collected first and the records deleted afterwards, so the course's own
    // Protection field, set below, is what the next checks meet.
    protections->ListerProtectionsDuCours(Simple, liste);
    for (uint32_t p : liste) protections->SupprimerArticle(p);
    Ecrire(Simple, [&](TypeCours& c) {
        c.Protection = TypeProtectionAcces::AccesProtege;
        c.Proprietaire = P.Utilisateurs.back();
    });
    // The same request of 2 places gave the splitting code in the table, so protection is tested
    // before splitting. With length 0 the day check answers first, even on a protected course.
    EXPECT_EQ(TesterModificationDureeCours(Parcours, Simple, 2, true, semaines, false, AppelantServeur()),
              cModifDureeCoursProtege);
    EXPECT_EQ(TesterModificationDureeCours(Parcours, Simple, 0, true, semaines, false, AppelantServeur()),
              cModifDureeHorsJournee);
}

// A teacher's two courses on the first day, in weeks 1 to 4: one at places 4 and 5, the
// other at places 8 and 9; a day has 20 places.
struct DureeMaxCoursTest : test::FixturePoser {
    DureeMaxCoursTest() : Parcours(*B) {
        const uint32_t prof = F.Professeur();
        Avant = F.CoursPlace(2, 4, S(1, 4));
        Cours = F.CoursPlace(2, 8, S(1, 4));
        F.Relier(Avant, prof, S(1, 4));
        F.Relier(Cours, prof, S(1, 4));
    }
    int32_t Max(uint32_t ACours, bool AParLeHaut, TypeDomaine ADomaine) {
        // ADomaine is passed by value, so the expected lengths depend on the weeks given at each
        // call and not on an earlier one.
        Parcours.PositionnerCours(ACours);
        return DureeMaxCours(Parcours, AParLeHaut, true, ADomaine);
    }
    TParcoursPlanning Parcours;
    uint32_t Avant = 0, Cours = 0;
};

// The course holds places 8 and 9. Growing upwards adds 6 and 7, which makes 4.
TEST_F(DureeMaxCoursTest, ACourseGrowsUpToItsNeighbourOrTheEndOfItsDay) {
    // Upwards it may take places 6 and 7 (place 5 is the other course's); downwards the
    // rest of the day.
    EXPECT_EQ(Max(Cours, true, S(1, 4)), 4);
    // From place 8 to place 19, the last of the day: 12 places.
    EXPECT_EQ(Max(Cours, false, S(1, 4)), 12);
    // The other course only meets it where their weeks meet.
    Changer(Avant, [](TypeCours& c) { c.DomaineCours = c.DomainePotentiel = S(10, 11); });
    // With the neighbour moved to weeks 10 and 11, nothing stops the course before place 0, so it
    // can cover places 0 to 9.
    EXPECT_EQ(Max(Cours, true, S(1, 4)), 10);
    // Weeks that miss the course keep it at its length; a course not placed takes the day.
    EXPECT_EQ(Max(F.Cours(3, S(1, 4)), true, S(1, 4)), 20);
    // Its own length, 2, is the answer here, and not 0.
    EXPECT_EQ(Max(Cours, false, S(20, 21)), 2);
    // The cursor stays where the caller put it.
    EXPECT_EQ(Parcours.CoursCourant(), Cours);
}

}  // namespace
}  // namespace orv
