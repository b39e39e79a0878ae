/*
 * Checks a limiter that accepts or refuses presence datagrams according to how many arrive within
 * one calendar second. Time comes from a clock function reading a fixture member, so a test sets
 * the time with A, sends a burst with Datagrammes and inspects the answers, the limiting state and
 * the recorded events without ever waiting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "network/tcp/LimitationDemandeDePresence.h"

using namespace orv;

namespace {

struct LimitationPresence : ::testing::Test {
    void SetUp() override {
        // The function reads the member at each call, so a later change of time takes effect
        // without installing the clock again.
        limitation.SetHorloge([this] { return maintenant; });
    }
    void A(int heures, int minutes, int secondes, int ms) {
        maintenant = EncodeDate(2026, 12, 13) + EncodeTime(heures, minutes, secondes, ms);
    }
    // The answers to n datagrams at the current time.
    std::vector<bool> Datagrammes(int n) {
        std::vector<bool> r;
        for (int i = 0; i < n; ++i) r.push_back(limitation.AutoriserSignalerPresence());
        return r;
    }

    TDateTime maintenant = 0;
    TClassLimitationDemandeDePresence limitation;
};

TEST_F(LimitationPresence, TheSeventhDatagramOfOneSecondStartsATenSecondRefusalAndIsAccepted) {
    A(9, 0, 0, 100);
    EXPECT_EQ(Datagrammes(7), std::vector<bool>(7, true));
    EXPECT_TRUE(limitation.EnLimitation());
    EXPECT_EQ(Datagrammes(2), std::vector<bool>(2, false));
    // The refusal started at 9:00:00.100 and its end is exclusive: at exactly ten seconds it still
    // holds, and one millisecond later the next datagram is accepted and ends it.
    A(9, 0, 10, 100);  // ten seconds on: still refused
    EXPECT_FALSE(limitation.AutoriserSignalerPresence());
    A(9, 0, 10, 101);
    EXPECT_TRUE(limitation.AutoriserSignalerPresence());
    EXPECT_FALSE(limitation.EnLimitation());
    // ASSERT stops here if the list is empty, as front() would then be undefined. The event
    // carries the time of the seventh datagram, when the refusal began.
    ASSERT_EQ(limitation.Evenements().size(), 1u);
    EXPECT_EQ(limitation.Evenements().front(), EncodeDate(2026, 12, 13) + EncodeTime(9, 0, 0, 100));
}

TEST_F(LimitationPresence, EachCalendarSecondCountsAfresh) {
    // Six in the second's last moments and six in the next one's first: no refusal.
    A(9, 0, 0, 990);
    EXPECT_EQ(Datagrammes(6), std::vector<bool>(6, true));
    A(9, 0, 1, 0);
    EXPECT_EQ(Datagrammes(6), std::vector<bool>(6, true));
    // The same second of the next minute is another second.
    A(9, 1, 1, 0);
    // Seconds field 1 comes up again a minute later; were it compared alone, these six would add
    // to the previous six and pass the limit.
    EXPECT_EQ(Datagrammes(6), std::vector<bool>(6, true));
    EXPECT_FALSE(limitation.EnLimitation());
    EXPECT_TRUE(limitation.ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence().isEmpty());
}

TEST_F(LimitationPresence, TheTwentyNewestRefusalsAreReportedNewestFirst) {
    for (int i = 0; i < 22; ++i) {
        // After a refusal the first datagram only ends it: the burst needs one more.
        A(10, i, 0, 0);
        // From the second minute on, one datagram ends the old refusal and the other seven start a
        // new one. In the first minute the seventh starts it and the eighth is refused.
        Datagrammes(8);
    }
    ASSERT_EQ(limitation.Evenements().size(), 20u);
    const QString texte = limitation.ProduireChainePourAffichageEvenementLimitationDemandeDePresence();
    EXPECT_TRUE(texte.startsWith(QStringLiteral("13/12/2026 10:21:00;13/12/2026 10:20:00;")));
    // The 22 refusals run from 10:00 to 10:21; keeping twenty drops 10:00 and 10:01, so 10:02 is
    // the oldest left.
    EXPECT_TRUE(texte.endsWith(QStringLiteral("13/12/2026 10:02:00;")));
    EXPECT_EQ(texte.count(u';'), 20);

    const QString html = limitation.ProduireChainePourAffichageHTMLEvenementLimitationDemandeDePresence();
    EXPECT_TRUE(
        html.startsWith(QStringLiteral("<BR><TABLE cellspacing=\"0\" cellpadding=\"0\" width=300px>")));
    EXPECT_TRUE(html.endsWith(QStringLiteral("</TABLE><BR>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Saturation du serveur sur le réseau local")));
    EXPECT_TRUE(html.contains(QStringLiteral("13/12/2026</TD><TD class=\"contenuborddroit\">10:21:00")));
    // One row more than the twenty events.
    EXPECT_EQ(html.count(QStringLiteral("<TR>")), 21);
}

}  // namespace
