// The calendar, its popup and the date edit: bounds and the month list, the grid's first
// row, forbidden days drawn and refused, the typing rules of the date edit, and the picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "support/Goldens.h"
#include "ui/kit/controls/Calendrier.h"

namespace orv {
namespace {

TEST(Calendrier, TraductionDesMasques) {
    const std::pair<const char*, const char*> cas[] = {
        {"!90:00;1; ", "09:99; "},
        {"!99/99/0000;1; ", "00/00/9999; "},
        {"000-L;0;_", "999-A;_"},
        {"\\D00", "\\D99"},  // a literal that is a letter here stays a literal
    };
    for (const auto& [stocke, ici] : cas) EXPECT_EQ(TraduireMasque(stocke), ici) << stocke;
}

TEST(Calendrier, BornesEtListeDesMois) {
    TKXbsSkinMonthCalendar c;
    c.SetDate(EncodeDate(2026, 5, 5));
    c.SetDateMin(EncodeDate(2026, 3, 10));
    c.SetDateMax(EncodeDate(2026, 6, 20));
    EXPECT_EQ(c.MoisListes(), (std::array<int, 12>{3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_EQ(c.BoiteMois()->count(), 4);
    EXPECT_EQ(c.BoiteMois()->itemText(0), "mars");
    EXPECT_EQ(c.BoiteMois()->currentIndex(), 2);  // May
    c.SetDate(EncodeDate(2026, 1, 2));
    EXPECT_EQ(c.Date(), EncodeDate(2026, 3, 10));
    c.SetDate(EncodeDate(2027, 1, 2));
    EXPECT_EQ(c.Date(), EncodeDate(2026, 6, 20));
    c.SetDateMax(EncodeDate(2026, 4, 1));
    EXPECT_EQ(c.Date(), EncodeDate(2026, 4, 1));
    // Another year lists every month.
    c.SetDateMin(0);
    c.SetDateMax(0);
    c.SetDate(EncodeDate(2025, 11, 30));
    EXPECT_EQ(c.BoiteMois()->count(), 12);
    EXPECT_EQ(c.BoiteMois()->currentIndex(), 10);
    // Choosing a month or a year moves the date, its day clamped; years out of range are ignored.
    int clics = 0;
    c.OnClick = [&] { ++clics; };
    c.BoiteMois()->setCurrentIndex(1);
    EXPECT_EQ(c.Date(), EncodeDate(2025, 2, 28));
    c.BoiteAnnee()->setValue(2024);
    EXPECT_EQ(c.Date(), EncodeDate(2024, 2, 28));
    c.BoiteAnnee()->setValue(1700);
    EXPECT_EQ(c.Date(), EncodeDate(2024, 2, 28));
    EXPECT_EQ(clics, 2);
}

TEST(Calendrier, PremiereLigneDuLundi) {
    TKXbsSkinMonthCalendar c;
    c.resize(200, 150);
    c.SetDate(EncodeDate(2026, 3, 15));  // 1 March 2026 is a Sunday
    (void)c.grab();                      // the grid's geometry comes from painting
    // The first cell (Monday) of the first row is 23 February; the 1st is in the last column.
    const int cw = (200 - 4) / 7;
    int ligne = -1;
    for (int y = 0; y < 150 && ligne < 0; ++y)
        if (c.DateAuPoint(QPoint(2 + cw / 2, y)) != 0) ligne = y;
    ASSERT_GE(ligne, 0);
    EXPECT_EQ(c.DateAuPoint(QPoint(2 + cw / 2, ligne)), EncodeDate(2026, 2, 23));
    EXPECT_EQ(c.DateAuPoint(QPoint(2 + 6 * cw + cw / 2, ligne)), EncodeDate(2026, 3, 1));
    c.SetDate(EncodeDate(2026, 6, 10));  // 1 June 2026 is a Monday
    EXPECT_EQ(c.DateAuPoint(QPoint(2 + cw / 2, ligne)), EncodeDate(2026, 6, 1));
    EXPECT_EQ(c.DateAuPoint(QPoint(-1, ligne)), 0);
}

TEST(Calendrier, JoursEtPeriodesInterdits) {
    TKXbsSkinMonthCalendar c;
    c.AjouterPeriodeInterdite(EncodeDate(2026, 5, 1) + 14.0 / 24, EncodeDate(2026, 5, 3) + 8.0 / 24);
    for (int j = 1; j <= 3; ++j) EXPECT_TRUE(c.EstDateInterdite(EncodeDate(2026, 5, j))) << j;
    EXPECT_FALSE(c.EstDateInterdite(EncodeDate(2026, 5, 4)));
    EXPECT_FALSE(c.EstDateInterdite(EncodeDate(2026, 4, 30)));
    c.AjouterJourInterdit(0);  // Sundays
    EXPECT_TRUE(c.EstDateInterdite(EncodeDate(2026, 5, 10)));
    const TDateTime dates[] = {EncodeDate(2026, 7, 14) + 0.5};
    c.DefinirDatesInterdites(dates);
    EXPECT_FALSE(c.EstDateInterdite(EncodeDate(2026, 5, 2)));
    EXPECT_TRUE(c.EstDateInterdite(EncodeDate(2026, 7, 14)));

    // A click on a forbidden day does nothing; on an allowed one it takes the day.
    c.resize(200, 150);
    c.SetDate(EncodeDate(2026, 5, 20));
    c.show();
    (void)c.grab();
    int nombre = 0;
    c.OnNumberClick = [&] { ++nombre; };
    const int cw = (200 - 4) / 7;
    int y = -1;
    for (int yy = 0; yy < 150 && y < 0; ++yy)
        if (c.DateAuPoint(QPoint(2 + 6 * cw + cw / 2, yy)) == EncodeDate(2026, 5, 10)) y = yy;
    ASSERT_GE(y, 0);
    QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(2 + 6 * cw + cw / 2, y + 2));
    EXPECT_EQ(c.Date(), EncodeDate(2026, 5, 20));
    EXPECT_EQ(nombre, 0);
    QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(2 + 5 * cw + cw / 2, y + 2));  // Saturday 9 May
    EXPECT_EQ(c.Date(), EncodeDate(2026, 5, 9));
    EXPECT_EQ(nombre, 1);
}

TEST(Calendrier, TexteDeLaDateSaisie) {
    TKXbsSkinDateEdit e;
    e.AjouterDateInterdite(EncodeDate(2020, 1, 15));
    const std::pair<const char*, bool> cas[] = {
        {"  /  /    ", true},  {"5 /  /    ", true},  {"9 /  /    ", true},  {"45/  /    ", false},
        {"31/1 /    ", true},  {"31/2 /    ", true},  {"12/13/    ", false}, {"12/3 /    ", true},
        {"12/01/2   ", true},  {"32/01/2020", false}, {"29/02/2021", false}, {"29/02/2020", true},
        {"15/01/2020", false}, {"16/01/2020", true},  {"00/01/2020", false}, {"01/01/0000", false},
    };
    for (const auto& [texte, attendu] : cas) EXPECT_EQ(e.TexteAcceptable(texte), attendu) << texte;
}

TEST(Calendrier, FrappeDansLaDate) {
    TKXbsSkinDateEdit e;
    e.show();
    e.setFocus();
    e.setCursorPosition(0);
    QTest::keyClicks(&e, "4");
    EXPECT_EQ(e.displayText(), "4 /  /    ");
    QTest::keyClicks(&e, "5");  // 45 refused
    EXPECT_EQ(e.displayText(), "4 /  /    ");
    e.clear();
    e.setCursorPosition(0);
    QTest::keyClicks(&e, "29/02/2021");
    EXPECT_EQ(e.displayText(), "29/02/202 ");
    e.clear();
    e.setCursorPosition(0);
    QTest::keyClicks(&e, "29022020");
    EXPECT_EQ(e.Date(), EncodeDate(2020, 2, 29));
}

TEST(Calendrier, LeCalendrierDeroulantSeCacheQuandLePointeurEstDehors) {
    TKXbsSkinPopupMonthCalendar p;
    p.setGeometry(100, 100, 200, 150);
    p.show();
    QPoint pointeur(150, 150);
    p.PositionPointeur = [&] { return pointeur; };
    QEvent desactivation(QEvent::WindowDeactivate);
    QApplication::sendEvent(&p, &desactivation);
    EXPECT_TRUE(p.isVisible());
    pointeur = QPoint(10, 10);
    QApplication::sendEvent(&p, &desactivation);
    EXPECT_FALSE(p.isVisible());
}

TEST(Calendrier, LaDateSaisieSuitSonCalendrierEtSesBornes) {
    TKXbsSkinDateEdit e;
    e.SetMinDate(EncodeDate(2026, 3, 10));
    e.AjouterJourInterdit(0);
    EXPECT_EQ(e.Calendrier()->DateMin(), EncodeDate(2026, 3, 10));
    EXPECT_EQ(e.Calendrier()->JoursInterdits(), 1);
    EXPECT_TRUE(e.EstDateInterdite(EncodeDate(2026, 3, 9)));
    EXPECT_TRUE(e.EstDateInterdite(EncodeDate(2026, 3, 15)));  // a Sunday
    // A change handler corrects the date without being told again.
    int appels = 0;
    e.OnDateChange = [&] {
        ++appels;
        e.SetDateSansEvenement(EncodeDate(2026, 3, 16));
    };
    e.SetDate(EncodeDate(2026, 3, 18));
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(e.Date(), EncodeDate(2026, 3, 16));
    EXPECT_TRUE(e.OnDateChange);
    // A day taken in the dropped calendar becomes the edit's date and closes it.
    e.OnDateChange = {};
    e.show();
    e.OuvrirCalendrier();
    EXPECT_TRUE(e.Calendrier()->isVisible());
    EXPECT_EQ(e.Calendrier()->Date(), EncodeDate(2026, 3, 16));
    e.Calendrier()->SetDate(EncodeDate(2026, 3, 20));
    e.Calendrier()->OnNumberClick();
    EXPECT_EQ(e.displayText(), "20/03/2026");
    EXPECT_FALSE(e.Calendrier()->isVisible());
}

TEST(Calendrier, Golden) {
    TKXbsSkinMonthCalendar c;
    c.Aujourdhui = [] { return EncodeDate(2026, 3, 4); };
    c.resize(200, 150);
    c.SetDate(EncodeDate(2026, 3, 15));
    c.AjouterJourInterdit(6);  // Saturdays
    c.AjouterPeriodeInterdite(EncodeDate(2026, 3, 18), EncodeDate(2026, 3, 19));
    EXPECT_TRUE(test::ComparerAuGolden(c.grab().toImage(), ORV_GOLDENS_DIR, "calendrier"));
}

}  // namespace
}  // namespace orv
