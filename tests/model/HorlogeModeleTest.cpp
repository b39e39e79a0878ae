/*
 * Checks that a fixed clock replaces the model's time for its scope, that such clocks nest, and
 * that emptying the caches calls each registered routine.
 */
#include <gtest/gtest.h>

#include "model/parameters/JourOV.h"
#include "model/schema/HorlogeModele.h"

using namespace orv;

namespace {

int gVidagesA = 0;
int gVidagesB = 0;

}  // namespace

TEST(HorlogeModele, AFixedClockHoldsForItsScopeThenTheFormerOneComesBack) {
    const TDateTime mardi = EncodeDate(2026, 9, 8) + EncodeTime(17, 30, 0, 0);
    {
        THorlogeFixe horloge(mardi);
        EXPECT_DOUBLE_EQ(MaintenantParametres(), mardi);
        EXPECT_DOUBLE_EQ(AujourdhuiParametres(), EncodeDate(2026, 9, 8));
        {
            THorlogeFixe autre(mardi + 30);
            EXPECT_DOUBLE_EQ(MaintenantParametres(), mardi + 30);
        }
        EXPECT_DOUBLE_EQ(MaintenantParametres(), mardi);
        horloge.Definir(mardi + 7);
        EXPECT_DOUBLE_EQ(AujourdhuiParametres(), EncodeDate(2026, 9, 15));
    }
    // The system's clock again.
    const TDateTime avant = Now();
    const TDateTime maintenant = MaintenantParametres();
    EXPECT_GE(maintenant, avant);
    // Dates count in days, so this allows a day at most and rules out a leftover fixed time.
    EXPECT_LT(maintenant - avant, 1.0);
}

TEST(HorlogeModele, EmptyingTheCachesRunsEachRegisteredRoutineOnce) {
    gVidagesA = gVidagesB = 0;
    InscrireCacheModele([] { ++gVidagesA; });
    // A null routine must be ignored, since calling it would crash.
    InscrireCacheModele(nullptr);
    // Kept in one variable so that both registrations pass the same address.
    static void (*const b)() = [] { ++gVidagesB; };
    InscrireCacheModele(b);
    InscrireCacheModele(b);
    ViderCachesModele();
    EXPECT_EQ(gVidagesA, 1);
    EXPECT_EQ(gVidagesB, 1);
    ViderCachesModele();
    EXPECT_EQ(gVidagesB, 2);
}
