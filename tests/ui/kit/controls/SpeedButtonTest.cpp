// The speed button: its glyph strip, the layout of glyph and caption, disabled captions,
// dialog keys, groups, and a strip of its four states.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "support/Goldens.h"
#include "ui/kit/controls/SpeedButton.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {
namespace {

// The fill colour plays no part in the checks; the callers need the size, from which the button
// works out its glyph count and layout.
QImage Bande(int l, int h) {
    QImage i(l, h, QImage::Format_RGB32);
    i.fill(Qt::darkGreen);
    return i;
}

TEST(SpeedButton, BandeEtValeursRefusees) {
    TTarquoSpeedButton b;
    // A count above the limit is brought down to 4.
    b.SetNumGlyphs(7);
    EXPECT_EQ(b.NumGlyphs(), 4);
    b.SetGlyph(Bande(64, 16));
    EXPECT_EQ(b.NumGlyphs(), 4);
    // The count is width over height when that divides evenly: 64 / 16 = 4 is taken, while 80 / 16
    // = 5 is more than four and falls back to a single image.
    b.SetGlyph(Bande(80, 16));
    EXPECT_EQ(b.NumGlyphs(), 1);  // ratio 5
    b.SetNumGlyphs(2);
    b.SetGlyph(Bande(50, 16));
    EXPECT_EQ(b.NumGlyphs(), 2);  // not a whole multiple: unchanged
    b.SetCaptionHorizMargin(6);
    // A negative caption margin is refused and the earlier 6 stays, whereas the glyph's vertical
    // margin accepts -1.
    b.SetCaptionHorizMargin(-5);
    EXPECT_EQ(b.CaptionHorizMargin(), 6);
    b.SetGlyphVertMargin(-1);
    EXPECT_EQ(b.GlyphVertMargin(), -1);
}

TEST(SpeedButton, DispositionGlypheEtLegende) {
    TTarquoSpeedButton b;
    b.resize(120, 30);
    b.SetGlyph(Bande(64, 16));  // four images 16 wide
    b.Caption = "Valider";
    // Pointers to the four setters let one loop give all the margins the same value of 3.
    for (auto marge : {&TTarquoSpeedButton::SetGlyphHorizMargin, &TTarquoSpeedButton::SetCaptionHorizMargin,
                       &TTarquoSpeedButton::SetGlyphVertMargin, &TTarquoSpeedButton::SetCaptionVertMargin})
        (b.*marge)(3);
    b.GlyphAlign = b.CaptionAlign = baLeft;
    b.Layout = blGlyphLeft;
    TDispositionBouton d = b.CalculerDispositionBouton(b.rect());
    EXPECT_EQ(d.Glyphe.x(), 3);
    // The caption starts after the margin, one glyph image and a gap of 4: 3 + 16 + 4 = 23. The
    // image is 16 wide because the 64-pixel strip holds four.
    EXPECT_EQ(d.Legende.left(), 3 + 16 + 4);

    b.SetGlyphHorizMargin(5);
    b.SetCaptionHorizMargin(7);
    b.GlyphAlign = baLeft;
    b.CaptionAlign = baRight;
    // Once glyph and caption are aligned to opposite sides, the layout no longer moves them
    // horizontally: the glyph stays at 5 and the caption ends at 120 - 7 = 113 in all five
    // layouts.
    for (TTarquoButtonLayout l : {blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom, blGlyphCenter}) {
        b.Layout = l;
        d = b.CalculerDispositionBouton(b.rect());
        EXPECT_EQ(d.Glyphe.x(), 5) << int(l);
        // Left plus width is used because QRect::right() gives the last pixel inside, one less
        // than the edge.
        EXPECT_EQ(d.Legende.left() + d.Legende.width(), 120 - 7) << int(l);
    }
}

// Counts the exact matches of a colour in a zone. QRect's bottom and right are inclusive, hence
// the <= in both loops; the zone must lie within the image.
int PixelsDeCouleur(const QImage& i, const QRect& zone, QColor c) {
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) n += i.pixelColor(x, y) == c;
    return n;
}

TEST(SpeedButton, LegendeInactiveDessineeUneFoisSansRelief) {
    TTarquoSpeedButton b;
    b.resize(90, 24);
    b.Caption = "Fermer";
    // An opaque button without border or outer bevel keeps those colours out of the count, leaving
    // the background and the caption.
    b.Transparent = false;
    b.BorderStyleSingle = false;
    b.BevelOuterWidth = 0;
    b.setEnabled(false);
    // Unsmoothed, the caption holds its pens' colours only: a smoothed edge could take the
    // shadow's grey by chance.
    QFont police = b.font();
    police.setStyleStrategy(QFont::NoAntialias);
    b.setFont(police);
    // The zone is widened around the caption so that a copy shifted by a pixel for the relief is
    // counted too.
    const QRect zone = b.CalculerDispositionBouton(b.rect()).Legende.adjusted(-1, -1, 2, 2);
    const QImage enRelief = b.grab().toImage();
    EXPECT_EQ(PixelsDeCouleur(enRelief, zone, Qt::black), 0);
    EXPECT_GT(PixelsDeCouleur(enRelief, zone, VersQColor(b.BevelOuterLightColor)), 0);
    // WithFontDisabled was on for the first image, where the caption showed the light bevel colour
    // and no black. Off, it is drawn in black and without the shadow colour.
    b.WithFontDisabled = false;
    const QImage plat = b.grab().toImage();
    EXPECT_GT(PixelsDeCouleur(plat, zone, Qt::black), 0);
    EXPECT_EQ(PixelsDeCouleur(plat, zone, VersQColor(b.BevelOuterShadowColor)), 0);
}

TEST(SpeedButton, ToucheDialogue) {
    QWidget fiche;
    auto* ok = new TTarquoSpeedButton(&fiche);
    auto* annuler = new TTarquoSpeedButton(&fiche);
    int clicsOk = 0, clicsAnnuler = 0;
    ok->Default = true;
    ok->OnClick = [&] { ++clicsOk; };
    annuler->Cancel = true;
    annuler->OnClick = [&] { ++clicsAnnuler; };
    QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent majEntree(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    // The form's key handler looks for the button that answers the key, Default for Return and
    // Cancel for Escape, clicks it and tells whether one took the key.
    EXPECT_TRUE(TTarquoSpeedButton::ToucheDialogueFiche(&fiche, &entree));
    EXPECT_TRUE(TTarquoSpeedButton::ToucheDialogueFiche(&fiche, &echap));
    EXPECT_FALSE(TTarquoSpeedButton::ToucheDialogueFiche(&fiche, &majEntree));
    // A disabled default button no longer answers Return. The counters, read after all the calls,
    // show that neither this key nor Shift+Return caused a click.
    ok->setEnabled(false);
    EXPECT_FALSE(TTarquoSpeedButton::ToucheDialogueFiche(&fiche, &entree));
    EXPECT_EQ(clicsOk, 1);
    EXPECT_EQ(clicsAnnuler, 1);
}

TEST(SpeedButton, GroupeExclusif) {
    QWidget fiche;
    fiche.resize(100, 30);
    auto* a = new TTarquoSpeedButton(&fiche);
    auto* b = new TTarquoSpeedButton(&fiche);
    b->move(30, 0);
    // Sharing a non-zero group index makes the two buttons exclusive: pressing b later releases a.
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    fiche.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_TRUE(a->Down());
    QTest::mouseClick(a, Qt::LeftButton);  // AllowAllUp off: stays down
    EXPECT_TRUE(a->Down());
    EXPECT_EQ(a->Etat(), bsExclusive);
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    b->SetAllowAllUp(true);
    EXPECT_TRUE(a->AllowAllUp());  // the group takes it
    // With AllowAllUp now on, a click on the pressed button releases it and leaves the whole group
    // up.
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(b->Down());
    fiche.close();
}

TEST(SpeedButton, BandeDesQuatreEtats) {
    QWidget bande;
    bande.resize(4 * 40, 28);
    bande.setAutoFillBackground(true);
    const QImage glyphe = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, "GalerieBoutonRapide")->Image;
    for (int k = 0; k < 4; ++k) {
        auto* b = new TTarquoSpeedButton(&bande);
        // Buttons 38 wide placed every 40 pixels leave a gap of 2 between them in the image.
        b->setGeometry(k * 40, 0, 38, 28);
        b->SetGlyphTransparentColor(clFuchsia);
        b->SetGlyph(glyphe);
        b->Transparent = false;
        b->BevelInnerWidth = 1;
        if (k == 1) b->setEnabled(false);
        // Each pressed button has a group of its own, 2 or 3; in a shared group, pressing the last
        // one would release the one before.
        if (k >= 2) b->SetGroupIndex(k);
        if (k >= 2) b->SetDown(true);
    }
    EXPECT_TRUE(test::ComparerAuGolden(bande.grab().toImage(), ORV_GOLDENS_DIR, "speed-buttons"));
}

}  // namespace
}  // namespace orv
