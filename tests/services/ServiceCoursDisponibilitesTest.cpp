/*
 * Checks how availability entries are added to and removed from courses, given as days and places
 * or as ranges of the weekly grid. The fixture wraps a generated planning: CoursSimple picks
 * courses to work on, Proteger puts one out of the user's reach, and Entrees reads back the stored
 * ranges for comparison. The tests usually clear a course's entries first, call the service, then
 * compare both the outcome code and the ranges. Refusals must leave the entries as they were, and
 * the array calls must also count what happened to each course.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "model/interfaces/OperationTableau.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/planning/SatellitesCours.h"
#include "model/queries/RequetesCours.h"
#include "services/courses/ServiceCours.h"
#include "support/ContexteAppelEssai.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

using RMIC = TypeResultatModificationDisponibilite;
constexpr auto cGenreDispoCours = TypeGenreDisponibilite::GRDisponibilite;

TypeDomaine SemainesDispoCours(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// A generated planning (20 places a day) in service, and the entries its courses carry.
class ServiceCoursDisponibilitesTest : public testing::Test {
protected:
    // (kind, first place, last place) of every entry of the course, sorted.
    std::vector<std::tuple<int, int, int>> Entrees(uint32_t ACours) const {
        // The weeks of an entry are not part of the tuple, so comparisons made through this method
        // say nothing about them.
        std::vector<std::tuple<int, int, int>> v;
        auto* t = S.Base().ObjetRequis<TXiDisponibiliteCours>();
        for (uint32_t n : t->Numeros()) {
            const TypeDisponibiliteCours& d = *t->GetPointeurArticleExistant(n);
            if (d.NumeroCours == ACours) v.emplace_back(int(d.Genre), d.PlaceDebut, d.PlaceFin);
        }
        // Sorting makes the comparison independent of the order in which the table lists its
        // entries.
        std::sort(v.begin(), v.end());
        return v;
    }
    // ARang counts simple courses from 0, in the planning's order. The counter moves only when the
    // course is simple, since && stops before it otherwise. When there are too few simple courses
    // the result is 0.
    uint32_t CoursSimple(size_t ARang = 0) const {
        size_t rang = 0;
        for (uint32_t n : S.P.Cours)
            if (Cours->GetPointeurArticleExistant(n)->ParenteCours == TypeParenteCours::CoursSimple &&
                rang++ == ARang)
                return n;
        return 0;
    }
    // Protected against the connected user: owned by the other one, with no protection
    // naming the connected user or their group.
    void Proteger(uint32_t ACours) {
        auto* protections = S.Base().ObjetRequis<TXiProtectionCours>();
        std::vector<uint32_t> liste;
        // The numbers are collected into a list before any deletion, so the table is not changed
        // while it is being listed.
        protections->ListerProtectionsDuCours(ACours, liste);
        for (uint32_t p : liste) protections->SupprimerArticle(p);
        // Works on a copy, handed back through ModifierArticle, so that the change goes through
        // the table and not straight into its stored record.
        TypeCours c = *Cours->GetPointeurArticleExistant(ACours);
        c.Protection = TypeProtectionAcces::AccesProtege;
        c.Proprietaire = S.P.Utilisateurs.back();
        Cours->ModifierArticle(ACours, c);
    }

    test::TPlanningServicesCours S;
    // Initialised from S, so it must stay declared after it.
    TXiCours* Cours = S.Base().ObjetRequis<TXiCours>();
    const int D = int(TypeGenreDisponibilite::GRDisponibilite);
};

TEST_F(ServiceCoursDisponibilitesTest, DaysAndPlacesBecomeGridRangesOnTheCourseOrItsParent) {
    // The expected ranges below are worked out for 20 places a day; with another grid they would
    // all be wrong, so the test stops here.
    ASSERT_EQ(S.Base().ObjetRequis<TParametresTemps>()->PlacesParJour(), 20);
    ASSERT_FALSE(S.P.CoursEnfants.empty());
    struct Cas {
        int32_t Jour1, Jour2, Place1, Place2;
        std::vector<std::tuple<int, int, int>> Attendu;
    };
    // A grid place is the day times 20 plus the place in the day, both counted from 0. Day 1 with
    // places 2 to 5 gives 22 to 25, day 2 gives 42 to 45 and day 3 gives 62 to 65. Whole days
    // touch each other, so days 1 to 3 join into 20 to 79.
    const std::vector<Cas> cas{
        {1, 3, 2, 5, {{D, 22, 25}, {D, 42, 45}, {D, 62, 65}}},
        {1, 3, 0, 19, {{D, 20, 79}}},  // whole days: one range
        {2, 2, 5, 7, {{D, 45, 47}}},
        {3, 1, 2, 5, {}},  // days in reverse: nothing
    };
    for (const Cas& c : cas) {
        // Names the case by a number: places from 2 on days 1 to 3 give 213.
        SCOPED_TRACE(c.Place1 * 100 + c.Jour1 * 10 + c.Jour2);
        const uint32_t n = CoursSimple();
        // The cases share one course, so the entries left by the previous case have to go first.
        S.Service->SupprimerDisponibilitesDuGenre(n, cGenreDispoCours);
        // Starts at an error, so that RMI_OK can only come from the call.
        RMIC r = RMIC::RMI_Erreur;
        S.Service->AjouterUneDisponibilite(n, cGenreDispoCours, SemainesDispoCours(1, 10), c.Jour1, c.Jour2,
                                           c.Place1, c.Place2, r);
        EXPECT_EQ(r, RMIC::RMI_OK);
        EXPECT_EQ(Entrees(n), c.Attendu);
    }

    // A child's entry goes to its parent; removing through the child takes it off again.
    const uint32_t fils = S.P.CoursEnfants.front();
    const uint32_t pere = S.Base().ObjetRequis<TRequetesCours>()->GetCoursPereOuLuiMeme(fils);
    // The checks below expect an empty child and a changed parent, which makes sense only if they
    // are two courses.
    ASSERT_NE(pere, fils);
    const auto avant = Entrees(pere);
    RMIC r = RMIC::RMI_Erreur;
    S.Service->AjouterUneDisponibilite(fils, cGenreDispoCours, SemainesDispoCours(1, 52), 4, 4, 0, 1, r);
    EXPECT_EQ(r, RMIC::RMI_OK);
    EXPECT_TRUE(Entrees(fils).empty());
    auto attendu = avant;
    // Day 4 starts at 4 x 20 = 80, so places 0 and 1 become 80 and 81.
    attendu.emplace_back(D, 80, 81);
    std::sort(attendu.begin(), attendu.end());
    EXPECT_EQ(Entrees(pere), attendu);
    S.Service->EnleverUneDisponibilite(fils, cGenreDispoCours, SemainesDispoCours(1, 52), 4, 4, 0, 1, r);
    EXPECT_EQ(r, RMIC::RMI_OK);
    EXPECT_EQ(Entrees(pere), avant);
}

TEST_F(ServiceCoursDisponibilitesTest, RemovingCutsTheStoredRangesDayByDay) {
    const uint32_t n = CoursSimple();
    S.Service->SupprimerDisponibilitesDuGenre(n, cGenreDispoCours);
    S.Service->AjouterDisponibilite(n, 20, 79, SemainesDispoCours(1, 10), cGenreDispoCours);
    EXPECT_EQ(Entrees(n), (std::vector<std::tuple<int, int, int>>{{D, 20, 79}}));
    RMIC r = RMIC::RMI_Erreur;
    // Takes 20-29 and 40-49 out of 20-79. What remains is 30-39, and 50-79 in one piece because
    // the rest of day 2 runs straight into day 3.
    S.Service->EnleverUneDisponibilite(n, cGenreDispoCours, SemainesDispoCours(1, 10), 1, 2, 0, 9, r);
    EXPECT_EQ(r, RMIC::RMI_OK);
    EXPECT_EQ(Entrees(n), (std::vector<std::tuple<int, int, int>>{{D, 30, 39}, {D, 50, 79}}));
    S.Service->EnleverDisponibilite(n, 50, 79, SemainesDispoCours(1, 10), cGenreDispoCours);
    EXPECT_EQ(Entrees(n), (std::vector<std::tuple<int, int, int>>{{D, 30, 39}}));
    S.Service->SupprimerDisponibilitesDuGenre(n, cGenreDispoCours);
    EXPECT_TRUE(Entrees(n).empty());
}

TEST_F(ServiceCoursDisponibilitesTest, RefusalsWriteTheirOutcomeAndChangeNothing) {
    const uint32_t protege = CoursSimple(0), libre = CoursSimple(1);
    Proteger(protege);
    S.Service->SupprimerDisponibilitesDuGenre(libre, cGenreDispoCours);
    // Taken after the set-up, so the final comparison covers the three refused calls and nothing
    // else.
    const auto avant = std::pair(Entrees(protege), Entrees(libre));
    // Starts at RMI_OK, so the refusal has to write its own code; it is reset before each of the
    // following calls for the same reason.
    RMIC r = RMIC::RMI_OK;
    EXPECT_EQ(test::MessageRefus([&] {
                  S.Service->AjouterUneDisponibilite(protege, cGenreDispoCours, cDomainePlein, 0, 0, 0, 3, r);
              }),
              u"Erreur sur traitement comptabilisée dans les Echecs"_qs);
    EXPECT_EQ(r, RMIC::RMI_Protege);

    // Every potential week locked: outside the course.
    auto* temps = S.Base().ObjetRequis<TParametresTemps>();
    temps->SetDomaineVerrouillage(cDomainePlein);
    r = RMIC::RMI_OK;
    EXPECT_EQ(test::MessageRefus([&] {
                  S.Service->EnleverUneDisponibilite(libre, cGenreDispoCours, cDomainePlein, 0, 0, 0, 3, r);
              }),
              u"La modification demandée est inefficace sur le domaine"_qs);
    EXPECT_EQ(r, RMIC::RMI_Erreur);
    // The lock is lifted before the next case, which must be refused for the missing right and not
    // for locked weeks.
    temps->SetDomaineVerrouillage(cDomaineVide);

    {
        const test::TAppelEssai sansDroit(&S.Base(), 99u);
        r = RMIC::RMI_OK;
        EXPECT_EQ(test::MessageRefus([&] {
                      S.Service->AjouterUneDisponibilite(libre, cGenreDispoCours, cDomainePlein, 0, 0, 0, 3,
                                                         r);
                  }),
                  u"Droits insuffisants"_qs);
        EXPECT_EQ(r, RMIC::RMI_Erreur);
    }
    EXPECT_EQ(std::pair(Entrees(protege), Entrees(libre)), avant);
}

TEST_F(ServiceCoursDisponibilitesTest, AnArrayCountsEachOutcomeAndAProtectedCourseIsAnErrorAndACancellation) {
    const uint32_t a = CoursSimple(0), b = CoursSimple(1), c = CoursSimple(2);
    // CoursSimple gives 0 when it runs out, so a third course that is not 0 means the first two
    // exist as well.
    ASSERT_NE(c, 0u);
    for (uint32_t n : {a, b, c}) S.Service->SupprimerDisponibilitesDuGenre(n, cGenreDispoCours);
    Proteger(b);
    const auto avantB = Entrees(b);
    // Starting at -1 shows that the call sets all three counters, including those that end at 0.
    int32_t total = -1, partiel = -1, proteges = -1;
    // Days 0 and 1 with places 2 and 3 become 2-3 and 22-23 on the two free courses, while the
    // protected one in the middle does not stop the third.
    const Ref<IResultat> r = S.Service->AjouterUneDisponibiliteTableau(
        {a, b, c}, cGenreDispoCours, cDomainePlein, 0, 1, 2, 3, total, partiel, proteges,
        TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    EXPECT_EQ(std::tuple(total, partiel, proteges), std::tuple(2, 0, 1));
    ASSERT_TRUE(r);
    const auto tableau = Supports<IResultatOperationTableau>(r);
    ASSERT_TRUE(tableau);
    EXPECT_EQ(tableau->NombreSucces(), 2);
    EXPECT_EQ(tableau->ArticlesEnErreur(), TCardinalDynArray{b});
    EXPECT_EQ(tableau->ArticlesAnnules(), TCardinalDynArray{b});
    EXPECT_EQ(Entrees(a), (std::vector<std::tuple<int, int, int>>{{D, 2, 3}, {D, 22, 23}}));
    EXPECT_EQ(Entrees(b), avantB);

    // Removal counts the same way; the first failure aborts the array when asked.
    EXPECT_FALSE(S.Service->EnleverUneDisponibiliteTableau(
        {a, c}, cGenreDispoCours, cDomainePlein, 0, 1, 2, 3, total, partiel, proteges,
        TypeOptionOperationTableau::OOT_ContinuerSiErreur));
    // With no protected course in the array the call returns no result object, and the counter of
    // protected courses is written back to 0.
    EXPECT_EQ(std::tuple(total, partiel, proteges), std::tuple(2, 0, 0));
    EXPECT_TRUE(Entrees(a).empty());
    // The protected course comes first and the error cancels the array, so the free course behind
    // it must end without any entry.
    EXPECT_THROW(S.Service->AjouterUneDisponibiliteTableau({b, a}, cGenreDispoCours, cDomainePlein, 0, 1, 2,
                                                           3, total, partiel, proteges,
                                                           TypeOptionOperationTableau::OOT_AnnulerSiErreur),
                 EResultat);
    EXPECT_TRUE(Entrees(a).empty());
}

}  // namespace
}  // namespace orv
