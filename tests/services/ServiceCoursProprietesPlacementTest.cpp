/*
 * Checks how the service changes the mobility of a course, between fixed, mobile and cumulable,
 * and how it tells which changes are open. Mobile builds the starting courses, the array
 * operations are run on them, Echecs turns the result into a list of messages, and the stored
 * article is read back to see what changed or stayed. The last test only queries the rules and
 * modifies nothing through the service.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "model/interfaces/OperationTableau.h"
#include "model/parameters/ParametresTemps.h"
#include "services/courses/ServiceCours.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningServiceCours.h"

namespace orv {
namespace {

using test::SemainesRC;
// Passed to each array call here. The test of refusals depends on it: two refused courses in one
// array give two messages only if the first does not end the treatment.
constexpr auto cContinuerPlacement = TypeOptionOperationTableau::OOT_ContinuerSiErreur;

class ProprietesPlacementCoursTest : public testing::Test {
protected:
    // An unplaced mobile simple course: AOccurrences among its potential weeks.
    uint32_t Mobile(TypeDomaine APotentiel, int32_t AOccurrences, bool ACumulable = false) {
        // The number of occurrences is independent of the number of potential weeks and may even
        // exceed it, as in the test of the rules, which asks for 4 among 3 weeks. Being cumulable
        // takes both the mobile flag and Superposable.
        const uint32_t n = P.NouveauCours([&](TypeCours& c) {
            c.Etat = APoser;
            c.Place = P.Temps->PlaceIndefinie();
            c.CoursMobile = true;
            c.Fractionnement = ACumulable ? TypeGenreFractionnement::Superposable
                                          : TypeGenreFractionnement::NonFractionnable;
            c.DomainePotentiel = APotentiel;
            c.NombreSemaines = AOccurrences;
        });
        P.Relier(n, P.P.Professeurs.at(0), APotentiel);
        return n;
    }
    // The failures an array result reports, as their messages.
    static std::vector<QString> Echecs(const Ref<IResultat>& AResultat) {
        // A null result and a result that is not an error both give an empty list, so empty means
        // that no course was refused.
        std::vector<QString> m;
        if (AResultat && AResultat->EstErreur())
            for (const auto& r : AResultat->GetResultats()) m.push_back(r->GetMessage());
        return m;
    }
    const TypeCours& C(uint32_t n) const { return P.Article(n); }

    test::TPlanningServiceCours P;
};

TEST_F(ProprietesPlacementCoursTest, MobilityChangesRecomputeTheWeeks) {
    struct Cas {
        const char* Nom;
        // A function and not a number, so that each course is created on its own turn, not while
        // the table is being built.
        std::function<uint32_t()> Cours;
        bool Mobile;
        TypeDomaine DC, DP;
        TypeGenreFractionnement Fractionnement;
    };
    // In the last case, 6 potential weeks for 4 occurrences stay 1-6, the course weeks are empty
    // because it is mobile and unplaced, and Superposable gives way to SansSuperposition.
    const Cas cas[] = {
        // 4 occurrences among weeks 1-10 made fixed take the first four.
        {"mobile unplaced made fixed", [&] { return Mobile(SemainesRC(1, 10), 4); }, false, SemainesRC(1, 4),
         SemainesRC(1, 4), TypeGenreFractionnement::NonFractionnable},
        // A placed mobile course keeps its placed weeks.
        {"mobile placed made fixed",
         [&] {
             // Three occurrences placed on weeks 5-7 tell the two rules apart: taking the first
             // weeks of 1-10 would give 1-3.
             const uint32_t n = Mobile(SemainesRC(1, 10), 3);
             P.Modifier(n, [](TypeCours& c) {
                 c.Etat = Pose;
                 c.Place = 4;
                 c.DomaineCours = SemainesRC(5, 7);
             });
             return n;
         },
         false, SemainesRC(5, 7), SemainesRC(5, 7), TypeGenreFractionnement::NonFractionnable},
        // A cumulable course with as many potential weeks as occurrences stops cumulating.
        {"cumulable made mobile", [&] { return Mobile(SemainesRC(1, 6), 4, true); }, true, cDomaineVide,
         SemainesRC(1, 6), TypeGenreFractionnement::SansSuperposition},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Nom);
        const uint32_t n = k.Cours();
        EXPECT_TRUE(Echecs(P.Service->ModifierMobiliteTableau({n}, k.Mobile, cContinuerPlacement)).empty());
        // The change must keep the course under its number, and the reads below need the article
        // to exist.
        ASSERT_TRUE(P.Cours->ArticleExiste(n));
        EXPECT_EQ(C(n).CoursMobile, k.Mobile);
        EXPECT_EQ(C(n).DomaineCours, k.DC);
        EXPECT_EQ(C(n).DomainePotentiel, k.DP);
        EXPECT_EQ(C(n).Fractionnement, k.Fractionnement);
    }
}

TEST_F(ProprietesPlacementCoursTest, RefusalsCountTheCourseAsFailedAndChangeNothing) {
    const uint32_t mobile = Mobile(SemainesRC(1, 10), 4);
    const uint32_t pere = P.NouveauCours(), fils = Mobile(SemainesRC(1, 4), 4);
    P.Lier(pere, fils);
    // Copies taken before the calls, for comparison once the refusals have been returned.
    const TypeCours avantPere = C(pere), avantFils = C(fils);

    // Mobile again, and a child in the array: the same cancellation with errors.
    EXPECT_EQ(Echecs(P.Service->ModifierMobiliteTableau({mobile, fils}, true, cContinuerPlacement)),
              (std::vector<QString>{u"Erreur sur traitement comptabilisée dans les Echecs"_qs,
                                    u"Erreur sur traitement comptabilisée dans les Echecs"_qs}));
    // The child is refused because its parent carries the property, and the refusal must not reach
    // the parent either.
    EXPECT_EQ(C(pere).CoursMobile, avantPere.CoursMobile);
    EXPECT_EQ(C(fils).DomainePotentiel, avantFils.DomainePotentiel);

    // Cumulable asks for a fractionnable course.
    EXPECT_EQ(Echecs(P.Service->ModifierProprietesPlacementTableau(
                         {mobile}, false, TypeMobiliteCours::Cumulable, cContinuerPlacement))
                  .size(),
              1u);
    // Mobile made the course NonFractionnable, and the call passed false for fractionnable, which
    // contradicts Cumulable.
    EXPECT_EQ(C(mobile).Fractionnement, TypeGenreFractionnement::NonFractionnable);

    // Potential weeks all locked.
    P.Temps->SetDomaineVerrouillage(SemainesRC(1, 10));
    // The locked weeks 1-10 are exactly the potential weeks, so no week is left to act on and the
    // message differs from that of a counted failure.
    EXPECT_EQ(Echecs(P.Service->ModifierMobiliteTableau({mobile}, false, cContinuerPlacement)),
              std::vector<QString>{u"La modification demandée est inefficace sur le domaine"_qs});
    // Lifted so that the next refusal can come only from the missing right.
    P.Temps->SetDomaineVerrouillage(cDomaineVide);

    {
        // The call context applies as long as this object lives, hence the block around it.
        const test::TAppelEssai sansDroit(&P.B, 99u);
        EXPECT_EQ(Echecs(P.Service->ModifierMobiliteTableau({mobile}, false, cContinuerPlacement)),
                  std::vector<QString>{u"Droits insuffisants"_qs});
    }
    // Two of the refused calls asked for a fixed course, so a change let through by mistake would
    // show here.
    EXPECT_TRUE(C(mobile).CoursMobile);
}

TEST_F(ProprietesPlacementCoursTest, TheRulesOfPossibleMobilitiesFollowSplittingAndPlacedChildren) {
    using M = TypeMobiliteCours;
    // Not fractionnable and fixed: mobile only.
    const uint32_t fixe = P.CoursPlace(3, SemainesRC(1, 4));
    EXPECT_EQ(P.Service->MobilitesPossibles(fixe), TypeEnsembleMobilitesCours{M::Mobile});
    // The second argument says whether the course is to be fractionnable: cumulable is open with
    // true and closed with false. Fixed and not fractionnable is what the course already is, so
    // that is not a possible change.
    EXPECT_FALSE(P.Service->ProprietesPlacementModifiables(fixe, false, M::Determine));
    EXPECT_TRUE(P.Service->ProprietesPlacementModifiables(fixe, true, M::Cumulable));
    EXPECT_FALSE(P.Service->ProprietesPlacementModifiables(fixe, false, M::Cumulable));
    // Mobile: fixed when it has potential weeks enough for its occurrences.
    EXPECT_EQ(P.Service->MobilitesPossibles(Mobile(SemainesRC(1, 10), 4)),
              TypeEnsembleMobilitesCours{M::Determine});
    // Four occurrences cannot be fixed on three potential weeks, so the set is empty, whereas ten
    // weeks were enough just above.
    EXPECT_EQ(P.Service->MobilitesPossibles(Mobile(SemainesRC(1, 3), 4)), TypeEnsembleMobilitesCours{});

    // A cumulable family with two placed children on a common week: nothing is possible.
    const uint32_t pere = P.NouveauCours([](TypeCours& c) {
        c.CoursMobile = true;
        c.Fractionnement = TypeGenreFractionnement::Superposable;
        c.DomainePotentiel = SemainesRC(1, 10);
        c.NombreSemaines = 4;
    });
    // The children take weeks 1-2 and 2-3 on the same place, so week 2 is held twice, which only
    // overlapping allows.
    for (const TypeDomaine& s : {SemainesRC(1, 2), SemainesRC(2, 3)}) {
        const uint32_t f = P.CoursPlace(3, s, [](TypeCours& c) {
            c.CoursMobile = true;
            c.Fractionnement = TypeGenreFractionnement::Superposable;
        });
        P.Lier(pere, f);
    }
    EXPECT_EQ(P.Service->MobilitesPossibles(pere), TypeEnsembleMobilitesCours{});
    // Asking for a fractionnable course does not open the change either.
    EXPECT_FALSE(P.Service->ProprietesPlacementModifiables(pere, true, M::Mobile));
    // The present mobility is still reported: it is read from what the course is, not from what it
    // could become.
    EXPECT_EQ(P.Service->MobiliteCours(pere), M::Cumulable);
    EXPECT_TRUE(P.Service->EstCoursVariable(pere));
}

}  // namespace
}  // namespace orv
