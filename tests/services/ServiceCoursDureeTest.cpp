/*
 * Checks how changing a course's length through the course service moves its start, splits it by
 * weeks, or is refused. The fixture puts one simple course in a known state written straight to
 * the table, so the expected places can be computed from PlaceInitiale. Modifier runs the change
 * and fills the list of resulting courses, Echec turns the returned result into a message to
 * compare, and Lire reads back what was stored. The first two tests loop over cases on that same
 * course, so each case relies on the course being simple and in its starting state when it begins.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "model/interfaces/OperationTableau.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Cours.h"
#include "model/queries/RequetesCours.h"
#include "services/courses/ServiceCours.h"
#include "support/PlanningServicesCours.h"

namespace orv {
namespace {

// With this option the refusals tested below come back in the returned result, which is where
// Echec looks for them.
constexpr auto cContinuerDuree = TypeOptionOperationTableau::OOT_ContinuerSiErreur;

// Both bounds are included: 1 to 4 gives four weeks, which matches the NombreSemaines of 4 set in
// SetUp.
TypeDomaine SemainesDuree(int ADebut, int AFin) {
    TypeDomaine d;
    d.AjouterIntervalle(ADebut, AFin);
    return d;
}

// A generated planning in service whose first simple course is placed at the sixth place
// of the second day, 4 places long, in weeks 1 to 4.
class ServiceCoursDureeTest : public testing::Test {
protected:
    void SetUp() override {
        for (uint32_t n : S.P.Cours)
            if (Lire(n).ParenteCours == TypeParenteCours::CoursSimple) {
                Simple = n;
                break;
            }
        // Zero is the initial value of Simple, so it still means that the planning held no simple
        // course.
        ASSERT_NE(Simple, 0u);
        TypeCours c = Lire(Simple);
        c.Etat = Pose;
        c.CoursMobile = false;
        c.DomaineCours = c.DomainePotentiel = SemainesDuree(1, 4);
        // Must agree with the number of weeks in DomaineCours, here 1 to 4.
        c.NombreSemaines = 4;
        c.Place = PlaceInitiale;
        c.Duree = 4;
        ASSERT_TRUE(Cours->ModifierArticleSansControle(Simple, c));
    }
    const TypeCours& Lire(uint32_t n) const { return *Cours->GetPointeurArticleExistant(n); }
    // Passes the course as a list of one. ADest receives the resulting course, whose number
    // differs from ACours when the change splits off a part.
    Ref<IResultat> Modifier(uint32_t ACours, int32_t ADuree, bool AParLeHaut, TypeDomaine ADomaine,
                            TTableauNumeros<TXiCours>& ADest) {
        return S.Service->ModifierDureeTableau({ACours}, ADuree, AParLeHaut, false, ADomaine, ADest,
                                               cContinuerDuree);
    }
    // Gives a null string when there is no result or the result is not an error, the first message
    // otherwise, and "?" for an error that carries no message, so that such an error still differs
    // from success.
    static QString Echec(const Ref<IResultat>& AResultat) {
        if (!AResultat || !AResultat->EstErreur()) return {};
        const TypeTableauResultats r = AResultat->GetResultats();
        return r.empty() ? u"?"_qs : r.front()->GetMessage();
    }

    // Members are initialised in declaration order: S must come before the table and parameters
    // taken from its base, and PlacesParJour before PlaceInitiale, which is computed from it.
    test::TPlanningServicesCours S;
    test::TJournalCoursTemoin Journal;
    TXiCours* Cours = S.Base().ObjetRequis<TXiCours>();
    const int32_t PlacesParJour = S.Base().ObjetRequis<TParametresTemps>()->PlacesParJour();
    const int32_t PlaceInitiale = PlacesParJour + 5;
    uint32_t Simple = 0;
};

TEST_F(ServiceCoursDureeTest, ALengthChangesOverTheCourseOrTheSplitPartOfIt) {
    struct Cas {
        const char* Nom;
        int32_t Duree;
        bool ParLeHaut;
        TypeDomaine Domaine;
        int32_t Place;  // of the resulting course
        bool Scindee;   // the resulting course is a part split off the course
    };
    // With the top moving, the end stays at PlaceInitiale + 4, so a length of 2 starts at +2 and a
    // length of 3 at +1. Weeks 1 to 52 cover the whole course and cause no split, while weeks 1 to
    // 2 cover only half of it. The splitting case has to stay last, because it leaves Simple as a
    // parent that is not restored.
    const Cas cas[] = {
        {"shortened from the top keeps its end", 2, true, SemainesDuree(1, 4), PlaceInitiale + 2, false},
        {"shortened from the bottom keeps its start", 2, false, SemainesDuree(1, 52), PlaceInitiale, false},
        {"half of its weeks", 3, true, SemainesDuree(1, 2), PlaceInitiale + 1, true},
    };
    // A copy, not the reference Lire returns, so it keeps the starting values while the stored
    // article changes.
    const TypeCours initial = Lire(Simple);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TTableauNumeros<TXiCours> dest;
        EXPECT_EQ(Echec(Modifier(Simple, c.Duree, c.ParLeHaut, c.Domaine, dest)), QString());
        ASSERT_EQ(dest.size(), 1);
        const TypeCours& r = Lire(dest[0]);
        EXPECT_EQ(r.Duree, c.Duree);
        EXPECT_EQ(r.Place, c.Place);
        EXPECT_EQ(dest[0] != Simple, c.Scindee);
        if (c.Scindee) {
            // The other weeks keep the former length and place, under the same parent.
            EXPECT_EQ(r.DomaineCours, c.Domaine);
            TCardinalDynArray fils;
            S.Base().ObjetRequis<TRequetesCours>()->GetCoursFils(Simple, fils);
            ASSERT_EQ(fils.size(), 2);
            // The child that is not the resulting course holds the weeks left out of the change.
            const uint32_t autre = fils[0] == dest[0] ? fils[1] : fils[0];
            EXPECT_EQ(Lire(autre).Duree, 4);
            EXPECT_EQ(Lire(autre).Place, PlaceInitiale);
        }
        // The last journal entry names the resulting course, which after a split is the new part
        // and not Simple.
        EXPECT_EQ(Journal.Entrees.back(),
                  std::make_pair(TypeOperationUtilisateur::TO_CoursDuree, uint32_t(dest[0])));
        // Puts back length and place for the next case. After a split the course is no longer
        // simple, and writing the old article over it would contradict its children.
        if (Lire(Simple).ParenteCours == TypeParenteCours::CoursSimple) {
            ASSERT_TRUE(Cours->ModifierArticleSansControle(Simple, initial));
        }
    }
}

TEST_F(ServiceCoursDureeTest, LengthsOutsideADayOrWeeksOutsideTheCourseAreRefused) {
    const QString horsDomaine = u"La modification demandée est inefficace sur le domaine"_qs;
    struct Cas {
        const char* Nom;
        int32_t Duree;
        TypeDomaine Domaine;
    };
    // The last length is valid in itself, but the end is fixed at PlacesParJour + 9, so growing
    // from the top by that much would start the course at place 9, in the first day.
    const Cas cas[] = {
        {"length 0", 0, SemainesDuree(1, 4)},
        {"one more than a day", PlacesParJour + 1, SemainesDuree(1, 4)},
        {"weeks the course does not take", 2, SemainesDuree(10, 12)},
        {"longer than the day leaves it", PlacesParJour, SemainesDuree(1, 4)},
    };
    const TypeCours initial = Lire(Simple);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TTableauNumeros<TXiCours> dest;
        EXPECT_EQ(Echec(Modifier(Simple, c.Duree, true, c.Domaine, dest)), horsDomaine);
        // A refusal leaves the course as it was, which is also why this loop needs no restoring
        // step.
        EXPECT_EQ(Lire(Simple).Duree, initial.Duree);
        EXPECT_EQ(Lire(Simple).Place, initial.Place);
    }
}

TEST_F(ServiceCoursDureeTest, AParentChangesEachChild) {
    const uint32_t pere = S.P.CoursParent;
    ASSERT_NE(pere, 0u);
    TCardinalDynArray fils;
    S.Base().ObjetRequis<TRequetesCours>()->GetCoursFils(pere, fils);
    ASSERT_GE(fils.size(), 2);
    const TypeCours p = Lire(pere);
    // Picks a length that differs from the current one and stays above zero: 4 becomes 3, and 1
    // becomes 2.
    const int32_t duree = p.Duree > 1 ? p.Duree - 1 : 2;
    TTableauNumeros<TXiCours> dest;
    EXPECT_EQ(Echec(S.Service->ModifierDureeTableau({pere}, duree, false, false, cDomainePlein, dest,
                                                    cContinuerDuree)),
              QString());
    // The parent yields one resulting course, not one per child; its children are then read again
    // from that number.
    ASSERT_EQ(dest.size(), 1);
    TCardinalDynArray apres;
    S.Base().ObjetRequis<TRequetesCours>()->GetCoursFils(dest[0], apres);
    for (uint32_t f : apres) EXPECT_EQ(Lire(f).Duree, duree);
    EXPECT_EQ(Lire(dest[0]).Duree, duree);
}

}  // namespace
}  // namespace orv
