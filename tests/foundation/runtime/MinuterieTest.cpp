/*
 * Checks that a timer target can tell its timers apart and destroy them from inside their own
 * tick. TDeuxMinuteries owns both timers, records each tick and then resets the ones a test has
 * chosen. One test drives it with a virtual clock moved by hand, the other with a real system
 * timer and the event loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/runtime/Minuterie.h"
#include "support/BoucleEvenements.h"

namespace orv {
namespace {

// Owns two timers and lets a test say what each tick does to them.
struct TDeuxMinuteries final : IEcouteurMinuterie {
    std::unique_ptr<IMinuterie> A, B;
    std::vector<char> Ticks;  // 'A' or 'B', in order
    bool DetruireSoiAuTick = false;
    bool DetruireAutreAuTick = false;

    void Tick(IMinuterie& aMinuterie) override {
        // The sender must be identified before the resets, because the reference dangles once its
        // owner is reset.
        const bool estA = &aMinuterie == A.get();
        Ticks.push_back(estA ? 'A' : 'B');
        std::unique_ptr<IMinuterie>& soi = estA ? A : B;
        std::unique_ptr<IMinuterie>& autre = estA ? B : A;
        if (DetruireAutreAuTick) autre.reset();
        if (DetruireSoiAuTick) soi.reset();
    }
};

// A is due at 100, 200 and 300 ms, B at 150 and 300. At 300 both are due and A ticks first, giving
// A B A A B.
TEST(Minuterie, TheTargetTellsItsTimersApartAndMayDestroyThemInATick) {
    struct Cas {
        bool Soi, Autre;
        std::vector<char> Attendu;
    };
    // A at 100 ms, B at 150 ms, over 350 ms.
    for (const Cas& c : {Cas{false, false, {'A', 'B', 'A', 'A', 'B'}}, Cas{true, false, {'A', 'B'}},
                         Cas{false, true, {'A', 'A', 'A'}}, Cas{true, true, {'A'}}}) {
        SCOPED_TRACE(testing::Message() << "soi " << c.Soi << ", autre " << c.Autre);
        // Declared before the target, so the timers are destroyed before their clock.
        TMinuteriesVirtuelles horloge;
        TDeuxMinuteries cible;
        cible.A = horloge.CreerMinuterie(100, cible);
        cible.B = horloge.CreerMinuterie(150, cible);
        cible.A->SetActif(true);
        cible.B->SetActif(true);
        cible.DetruireSoiAuTick = c.Soi;
        cible.DetruireAutreAuTick = c.Autre;
        horloge.Avancer(350);
        EXPECT_EQ(cible.Ticks, c.Attendu);
        EXPECT_EQ(horloge.MaintenantMs(), 350);
    }
}

TEST(Minuterie, ASystemTimerMayBeDestroyedByItsOwnTick) {
    test::AssurerApplication();
    TDeuxMinuteries cible;
    cible.A = MinuteriesSysteme().CreerMinuterie(1, cible);
    cible.DetruireSoiAuTick = true;
    cible.A->SetActif(true);
    ASSERT_TRUE(test::AttendreQue([&] { return !cible.A; }));
    EXPECT_EQ(cible.Ticks, std::vector<char>{'A'});
}

}  // namespace
}  // namespace orv
