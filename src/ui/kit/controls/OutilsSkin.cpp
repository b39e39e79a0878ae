/*
 * Paints the pieces skinned controls are made of: the parent's background, a glyph with its
 * caption, a dotted rectangle and a skin element's state, and also computes a control's outline
 * region. The functions keep no state and draw on the caller's painter. DessinerGlypheEtTexte
 * measures its two parts and leaves their placing to CalculerPositionsGlypheTexte. Glyphs and skin
 * states both pass through SansCouleurTransparente before they are drawn.
 */
#include "ui/kit/controls/OutilsSkin.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

#include "ui/kit/skin/FichierSkin.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

QImage SansCouleurTransparente(const QImage& AImage, TColor ACouleur) {
    return ImageSansCouleurTransparente(AImage, ACouleur);
}

// Expects a painter whose origin is the control's top left corner. Only the part of the control
// inside its parent is rendered: for a control at x = -5 the zone starts at 0, so the pixmap is
// drawn 5 pixels in.
void DessinerFondParent(QPainter& ACanvas, QWidget* AControle) {
    QWidget* parent = AControle ? AControle->parentWidget() : nullptr;
    if (!parent) return;
    // The parent renders itself alone: with its children it would draw this control again.
    const QRect zone = AControle->geometry() & parent->rect();
    if (zone.isEmpty()) return;
    QPixmap fond(zone.size());
    fond.fill(Qt::transparent);
    parent->render(&fond, QPoint(), QRegion(zone), QWidget::DrawWindowBackground);
    ACanvas.drawPixmap(zone.topLeft() - AControle->pos(), fond);
}

// Places glyph and text for a margin M and a spacing S; M = -1 centres the pair as one block. With
// R 100 × 20 at the origin, a 16 × 16 glyph, a 40 × 12 text, S = 4 and the glyph on the left, the
// block is 60 wide: glyph at (20, 2), text at (40, 4). With M = 5 they move to x = 5 and x = 25.
// In the centred cases an odd total is halved downwards, which makes the gap one pixel less than
// S.
TPositionsGlypheTexte CalculerPositionsGlypheTexte(const QRect& R, QSize AGlyphe, QSize ATexte, int M,
                                                   TButtonLayout ALayout, int S) {
    const int cx = R.left() + R.width() / 2, cy = R.top() + R.height() / 2;
    const int GW = AGlyphe.width(), GH = AGlyphe.height(), TW = ATexte.width(), TH = ATexte.height();
    // Exclusive edges, one more than QRect::right() and bottom() give, so that subtracting size
    // and margin leaves exactly M pixels free.
    const int right = R.left() + R.width(), bottom = R.top() + R.height();
    TPositionsGlypheTexte p;
    switch (ALayout) {
        case blGlyphLeftSkin:
            if (M != -1) {
                p.Glyphe = {R.left() + M, cy - GH / 2};
                p.Texte = {R.left() + M + GW + S, cy - TH / 2};
            } else {
                p.Glyphe = {cx - (GW + TW + S) / 2, cy - GH / 2};
                p.Texte = {cx + (GW + TW + S) / 2 - TW, cy - TH / 2};
            }
            break;
        case blGlyphRightSkin:
            if (M != -1) {
                p.Glyphe = {right - GW - M, cy - GH / 2};
                p.Texte = {p.Glyphe.x() - S - TW, cy - TH / 2};
            } else {
                p.Glyphe = {cx + (GW + TW + S) / 2 - GW, cy - GH / 2};
                p.Texte = {cx - (GW + TW + S) / 2, cy - TH / 2};
            }
            break;
        case blGlyphTopSkin:
            if (M != -1) {
                p.Glyphe = {cx - GW / 2, R.top() + M};
                p.Texte = {cx - TW / 2, p.Glyphe.y() + GH + S};
            } else {
                p.Glyphe = {cx - GW / 2, cy - (TH + GH + S) / 2};
                p.Texte = {cx - TW / 2, cy + (TH + GH + S) / 2 - TH};
            }
            break;
        case blGlyphBottomSkin:
            if (M != -1) {
                p.Glyphe = {cx - GW / 2, bottom - GH - M};
                p.Texte = {cx - TW / 2, p.Glyphe.y() - S - TH};
            } else {
                p.Glyphe = {cx - GW / 2, cy + (TH + GH + S) / 2 - GH};
                p.Texte = {cx - TW / 2, cy - (TH + GH + S) / 2};
            }
            break;
    }
    return p;
}

void DessinerGlypheEtTexte(QPainter& ACanvas, const QRect& ARect, int AMarge, bool AEnfonce, int AEtatGlyphe,
                           int ANumGlyphs, const QImage& AGlyphes, const QString& ACaption,
                           TButtonLayout ALayout, int ASpacing) {
    QSize glyphe;
    // The states lie side by side at equal widths: a 64-pixel strip of 4 glyphs gives 16 each.
    if (!AGlyphes.isNull() && ANumGlyphs > 0)
        glyphe = QSize(AGlyphes.width() / ANumGlyphs, AGlyphes.height());
    const QFontMetrics fm(ACanvas.font());
    // The width leaves out the mnemonic's ampersand; the height comes from the font, so it is the
    // same whatever letters the caption has.
    const QRect mesure = fm.boundingRect(QRect(), Qt::TextShowMnemonic, ACaption);
    const QSize texte = ACaption.isEmpty() ? QSize() : QSize(mesure.width(), fm.height());
    TPositionsGlypheTexte p = CalculerPositionsGlypheTexte(ARect, glyphe, texte, AMarge, ALayout, ASpacing);
    // Applied after the layout, so a pressed button shifts glyph and caption together.
    const QPoint decalage = AEnfonce ? QPoint(1, 1) : QPoint();
    if (!glyphe.isEmpty()) {
        // States count from 1, and one out of range takes the nearest: state 3 of 16-pixel glyphs
        // is copied from x = 32. A non-empty glyph implies ANumGlyphs is at least 1, which clamp
        // needs for its bounds.
        const int etat = std::clamp(AEtatGlyphe, 1, ANumGlyphs);
        QImage rendu = AGlyphes.copy((etat - 1) * glyphe.width(), 0, glyphe.width(), glyphe.height());
        ACanvas.drawImage(p.Glyphe + decalage, SansCouleurTransparente(rendu, clFuchsia));
    }
    if (!ACaption.isEmpty())
        ACanvas.drawText(QRect(p.Texte + decalage, texte).adjusted(-1, 0, 1, 0),
                         Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, ACaption);
}

void DessinerRectanglePointille(QPainter& ACanvas, const QRect& ARect, TColor ACouleur, bool APremierPoint) {
    if (ARect.isEmpty()) return;
    ACanvas.save();
    ACanvas.setPen(QPen(VersQColor(ACouleur), 1));
    const int l = ARect.left(), t = ARect.top(), r = ARect.right(), b = ARect.bottom();
    bool allume = APremierPoint;
    // Toggles on every pixel, drawn or not, so the alternation carries on round the corners.
    auto point = [&](int x, int y) {
        if (allume) ACanvas.drawPoint(x, y);
        allume = !allume;
    };
    // Each side stops short of its last corner, which the next side draws. A 4 × 3 rectangle thus
    // takes 3 + 2 + 3 + 2 = 10 steps; from 2 × 2 up the count is even, so the pattern joins up
    // where it began.
    for (int x = l; x < r; ++x) point(x, t);
    for (int y = t; y < b; ++y) point(r, y);
    for (int x = r; x > l; --x) point(x, b);
    for (int y = b; y > t; --y) point(l, y);
    if (r == l || b == t) point(r, b);  // a line: its last pixel
    ACanvas.restore();
}

QRegion CreerRegionControle(QSize ATaille, TGenreRegionControle AGenre) {
    const int W = ATaille.width(), H = ATaille.height();
    if (AGenre == TGenreRegionControle::Encoche) {
        // Rectangles as (left, top, right, bottom), right and bottom exclusive.
        const int coupes[10][4] = {{0, 0, 2, 1},
                                   {0, 1, 1, 2},
                                   {0, H - 2, 1, H - 1},
                                   {0, H - 1, 2, H},
                                   {W - 3, 0, W, 1},
                                   {W - 2, 0, W, 2},
                                   {W - 1, 0, W, 3},
                                   {W - 1, H - 3, W, H - 2},
                                   {W - 2, H - 2, W, H - 1},
                                   {W - 3, H - 1, W, H}};
        QRegion r(0, 0, W, H);
        // Turns exclusive edges into a width and height: for W = 50, {47, 0, 50, 1} removes pixels
        // 47 to 49 of the top row. The left corners lose 3 pixels each, the right ones 6.
        for (const auto& c : coupes) r -= QRegion(c[0], c[1], c[2] - c[0], c[3] - c[1]);
        return r;
    }
    // A rounded rectangle from (0, 0) to (W + 1, H + 1) with a 5 × 5 corner ellipse: the
    // corner pixels a 2-pixel radius leaves out.
    QRegion r(0, 0, W, H);
    // Three pixels in an L: two on the edge row, one below; the next lines mirror it into the
    // other corners.
    const QRegion coin = QRegion(0, 0, 2, 1) + QRegion(0, 1, 1, 1);
    r -= coin;
    r -= QRegion(W - 2, 0, 2, 1) + QRegion(W - 1, 1, 1, 1);
    r -= QRegion(0, H - 1, 2, 1) + QRegion(0, H - 2, 1, 1);
    r -= QRegion(W - 2, H - 1, 2, 1) + QRegion(W - 1, H - 2, 1, 1);
    return r;
}

void DessinerEtatElement(QPainter& ACanvas, const QImage& AImage, const TElementSkin& AElement,
                         const QRect& ASource, const QRect& ACible) {
    if (AImage.isNull() || ASource.isEmpty() || ACible.isEmpty()) return;
    // The key colour goes before any scaling, which could otherwise blend it into its neighbours.
    // From here on, coordinates are relative to this state, not to the whole image.
    const QImage etat = SansCouleurTransparente(AImage.copy(ASource), AElement.CouleurTransparente);
    switch (AElement.Remplissage) {
        case TypeRemplissageSkin::Etirer:
            ACanvas.drawImage(ACible, etat);
            break;
        case TypeRemplissageSkin::Paver:
            ACanvas.drawTiledPixmap(ACible, QPixmap::fromImage(etat));
            break;
        case TypeRemplissageSkin::NeufParties: {
            const QMargins m = AElement.Marges;
            // The cuts that split the state, and below the target, into three columns and three
            // rows. A state 20 wide with margins 4 and 6 is cut at 0, 4, 14, 20; a target 100 wide
            // at x = 10 is cut at 10, 14, 104, 110. The outer columns keep their width and the
            // middle one stretches from 10 to 90.
            const int sx[4] = {0, m.left(), etat.width() - m.right(), etat.width()};
            const int sy[4] = {0, m.top(), etat.height() - m.bottom(), etat.height()};
            const int dx[4] = {ACible.left(), ACible.left() + m.left(),
                               ACible.left() + ACible.width() - m.right(), ACible.left() + ACible.width()};
            const int dy[4] = {ACible.top(), ACible.top() + m.top(),
                               ACible.top() + ACible.height() - m.bottom(), ACible.top() + ACible.height()};
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    // The - 1 is there because a QRect built from two points includes the second.
                    const QRect s(QPoint(sx[i], sy[j]), QPoint(sx[i + 1] - 1, sy[j + 1] - 1));
                    const QRect d(QPoint(dx[i], dy[j]), QPoint(dx[i + 1] - 1, dy[j + 1] - 1));
                    // A zero margin, or a target with no room between its margins, gives empty
                    // parts, which are skipped.
                    if (!s.isEmpty() && !d.isEmpty()) ACanvas.drawImage(d, etat, s);
                }
            break;
        }
    }
}

}  // namespace orv
