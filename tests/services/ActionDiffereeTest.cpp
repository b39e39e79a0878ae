/*
 * Runs delayed actions on a virtual clock that moves only when Avancer is called, so a wait of
 * days is checked to the millisecond at once. A deferred action restarts its delay at each
 * request, while the weekly closing arms itself again each time it fires. The last test needs no
 * clock and checks the names given to kinds of family.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/DateHeure.h"
#include "services/frame/ActionDifferee.h"

namespace orv {
namespace {

class TActionCompteeTest : public TActionDifferee {
public:
    using TActionDifferee::TActionDifferee;
    int Executions = 0;

protected:
    void ExecuterAction() override { ++Executions; }
};

TEST(ActionDifferee, ABurstOfRequestsRunsOnceADelayAfterTheLast) {
    TMinuteriesVirtuelles horloge;
    TActionCompteeTest action(100, &horloge);
    EXPECT_FALSE(action.EnAttente());
    action.ArmerLancement();
    horloge.Avancer(60);
    action.ArmerLancement();
    horloge.Avancer(60);
    action.ArmerLancement();
    // The last request came at 120 ms, so the action is due at 220; this stops at 219.
    horloge.Avancer(99);
    EXPECT_EQ(action.Executions, 0);
    horloge.Avancer(1);
    EXPECT_EQ(action.Executions, 1);
    EXPECT_FALSE(action.EnAttente());
    horloge.Avancer(1000);
    EXPECT_EQ(action.Executions, 1);
}

// 7 December 2026 is a Monday: the planning's week 1 starts then.
const TDateTime cPremiereDateCloture = EncodeDate(2026, 12, 7);

TEST(ClotureAutomatique, FiresAtOneInTheMorningOfTheNextPlanningWeek) {
    struct {
        const char* Nom;
        TDateTime Maintenant;
        TDateTime Attendu;
    } const cas[] = {
        {"next week starts tomorrow", EncodeDate(2026, 12, 13) + 15.0 / 24,
         EncodeDate(2026, 12, 14) + 1.0 / 24},
        {"next week starts in six days", EncodeDate(2026, 12, 8) + 10.0 / 24,
         EncodeDate(2026, 12, 14) + 1.0 / 24},
        {"before the first date: week 1", EncodeDate(2026, 11, 20), EncodeDate(2026, 12, 7) + 1.0 / 24},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TMinuteriesVirtuelles horloge(c.Maintenant);
        int clotures = 0;
        TClotureAutomatique cloture([&] { ++clotures; }, [] { return cPremiereDateCloture; }, &horloge);
        // Closes once straight away, then arms the timer for the next week.
        cloture.CloturerEtReprogrammer();
        EXPECT_EQ(clotures, 1);
        EXPECT_TRUE(cloture.Arme());
        // Dates count in days, hence the factor. From Sunday 15:00 to Monday 01:00 is 10 hours, or
        // 36000000 ms; rounding removes the error of the fractions.
        const int64_t attenduMs = std::llround((c.Attendu - c.Maintenant) * 86400000.0);
        horloge.Avancer(attenduMs - 1);
        EXPECT_EQ(clotures, 1);
        horloge.Avancer(1);
        EXPECT_EQ(clotures, 2);
        // Re-armed from its own firing for the week after.
        EXPECT_TRUE(cloture.Arme());
        EXPECT_EQ(cloture.DelaiMs(), 7 * 86400000);
    }
}

TEST(FamillesUtilitaires, KindsOfFamilyHaveTheirNamesAndOtherValuesLeaveTheText) {
    QString texte = u"inchangé"_qs;
    LibelleGenreFamille(5, texte);
    EXPECT_EQ(texte, u"Cursus");
    LibelleGenreFamille(3, texte);
    EXPECT_EQ(texte, u"Étudiants");
    // 9 has no name, so the text of the call before stays.
    LibelleGenreFamille(9, texte);
    EXPECT_EQ(texte, u"Étudiants");
}

}  // namespace
}  // namespace orv
