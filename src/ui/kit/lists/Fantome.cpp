/*
 * Places, sizes and paints the small floating windows of a list: the ghost that shows a selection
 * and the text bubble. CreerFantome or CreerBulle sets the style flags, PositionnerFantome
 * computes a position inside the screen area from the text and the point, and LibererFantome
 * destroys the window. Painting is more than drawing: for bubbles and raised windows it also fits
 * the window to its text, and for rounded ones it rebuilds the mask after a size change. Arrondi
 * and EnBulle steer both placement and painting, so they must be set before either.
 */
#include "ui/kit/lists/Fantome.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>

#include "ui/kit/lists/TarquoCustomAbstractList.h"
#include "ui/kit/skin/Couleurs.h"

namespace orv {

// Pure calculation: it returns the position, the width and, for a rounded bubble, the side, and
// moves nothing. The height is taken from ATaille as it stands.
TPlacementFantome CalculerPlacementFantome(QPoint APoint, const QRect& AZone, QSize ATaille,
                                           int ALargeurTexte, bool AArrondi, bool AEnBulle, bool ASansCadre,
                                           bool APourBulle) {
    TPlacementFantome r;
    const int L = AZone.left(), T = AZone.top(), W = AZone.width(), H = AZone.height();
    const int h = ATaille.height();
    const int quart = h * 3 / 4;  // a framed ghost sits three quarters of its height above the point
    QPoint p = APoint;
    if (AArrondi) {
        if (AEnBulle) p.ry() += 5;
        r.Largeur = ALargeurTexte + 26;
        const int w = r.Largeur;
        // A bubble keeps an x too far to the right, because the flip test further down needs the
        // unshifted point.
        int x;
        if (p.x() < L)
            x = L + 3;
        else if (p.x() <= L + W - w - 3 || APourBulle)
            x = p.x();
        else
            x = L + W - w - 3;
        int y;
        if (ASansCadre) {
            if (p.y() < T)
                y = T + 3;
            else if (p.y() > T + H - h - 3)
                y = T + H - h - 3;
            else
                y = p.y();
        } else {
            if (p.y() < T)
                y = T + quart;
            else if (p.y() > T + H - h)
                y = T + H - h - quart;
            else
                y = p.y() - quart;
        }
        if (APourBulle) {
            // Near the right edge the bubble flips to the left of the point.
            r.Inverse = x + w > L + W - 3;
            if (r.Inverse) x -= w;
            // The max keeps the bounds in order when the window is larger than the zone, in which
            // case its left or top edge wins.
            x = std::clamp(x, L + 3, std::max(L + 3, L + W - w - 3));
            y = std::clamp(y, T + 3, std::max(T + 3, T + H - h - 3));
        }
        r.Position = {x, y};
        return r;
    }
    r.Largeur = ALargeurTexte + 10;
    const int w = r.Largeur;
    const int droite = L + W, bas = T + H;
    int x = p.x() + 3;
    // In a zone ending at 800, a width of 100 and a point at 720 give 723, which would overflow,
    // so the window starts at 697.
    if (p.x() < L)
        x = L + 3;
    else if (x + w > droite)
        x = droite - w - 3;
    // With a height of 20, a framed window keeps 15 pixels from the top and bottom of the zone, a
    // frameless one 3.
    const int marge = ASansCadre ? 3 : quart;
    int y = ASansCadre ? p.y() + 3 : p.y() - quart;
    y = std::clamp(y, T + marge, std::max(T + marge, bas - h - marge));
    if (APourBulle) {
        // Catches a bubble wider than the zone: 900 in a zone of 0 to 800 got -103 above and is
        // brought back to 3.
        x = std::clamp(x, L + 3, std::max(L + 3, droite - w - 3));
        y = std::clamp(y, T + 3, std::max(T + 3, bas - h - 3));
    }
    r.Position = {x, y};
    return r;
}

TFantome::TFantome(QWidget* AOwner)
    : QWidget(AOwner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // Showing the window must not take the activation away from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(132, 23);
    FFond = palette().color(QPalette::Button);
    FCouleurTexte = palette().color(QPalette::ButtonText);
}

void TFantome::SetTexte(const QString& ATexte) {
    FTexte = ATexte;
    update();
}

void TFantome::SetCouleurs(const QColor& AFond, const QColor& ATexte) {
    FFond = AFond;
    FCouleurTexte = ATexte;
    update();
}

void TFantome::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Only flagged here: the mask is built at the end of painting, once the text has settled the
    // final size.
    if (Arrondi) RegionAFaire = true;
}

// The corner radius is at most 8, half of rayon. A bubble is a rounded body plus a triangular tail
// at the bottom, on the right when Inverse, on the left otherwise, so that it points back to the
// anchor.
void TFantome::ConstruireRegion() {
    const int w = width(), h = height();
    const int rayon = std::min({16, w, h});
    QPainterPath chemin;
    if (EnBulle) {
        if (Inverse) {
            chemin.addRoundedRect(QRectF(0, 0, w - 4, h - 4), rayon / 2.0, rayon / 2.0);
            chemin.addPolygon(QPolygonF({QPointF(w - 5, h - 13), QPointF(w, h), QPointF(w - 13, h - 5)}));
        } else {
            chemin.addRoundedRect(QRectF(5, 0, w - 4, h - 4), rayon / 2.0, rayon / 2.0);
            chemin.addPolygon(QPolygonF({QPointF(5, h - 13), QPointF(0, h), QPointF(13, h - 5)}));
        }
    } else {
        chemin.addRoundedRect(QRectF(0, 0, w + 1, h + 1), rayon / 2.0, rayon / 2.0);
    }
    // The body and tail are merged into one outline before it becomes the window's mask.
    setMask(QRegion(chemin.simplified().toFillPolygon().toPolygon()));
    RegionAFaire = false;
}

void TFantome::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), FFond);
    p.setPen(FCouleurTexte);
    p.setFont(font());
    const QFontMetrics fm(font());
    if (EnBulle || AvecRelief) {
        if (Arrondi) {
            // The text wraps within the current width less 27 pixels of margins; the height of
            // 10000 leaves the number of lines free. The max keeps a usable width in a very narrow
            // window.
            const QRect texte =
                fm.boundingRect(QRect(0, 0, std::max(1, width() - 27), 10000), Qt::TextWordWrap, FTexte);
            const QSize voulue(texte.width() + 6 + 21, texte.height() + 9);
            // Resizing only on a difference matters, since a resize asks for another paint.
            if (size() != voulue) {
                QRect g = geometry();
                // The edge on the anchor's side stays put. With left 100 and width 80, the right
                // edge is 179; narrowing an inverted bubble to 60 moves left to 120 and keeps 179.
                // AncreBas does the same for the bottom edge.
                if (Inverse)
                    g.setLeft(g.right() + 1 - voulue.width());
                else
                    g.setWidth(voulue.width());
                if (AncreBas)
                    g.setTop(g.bottom() + 1 - voulue.height());
                else
                    g.setHeight(voulue.height());
                setGeometry(g);
            }
            p.drawText(QRect(Inverse ? 11 : 16, 1, width(), height()), Qt::TextWordWrap, FTexte);
        } else {
            // The rectangular form is one line high, and its text is drawn from the baseline.
            const QSize voulue(LargeurTexteMultiLigne(fm, FTexte) + 6, fm.height() + 4);
            if (size() != voulue) resize(voulue);
            p.drawText(QPoint(3, 1 + fm.ascent()), FTexte);
            if (AvecRelief) {
                // Light top and left edges against dark right and bottom ones give the raised
                // look.
                p.setPen(Qt::white);
                p.drawLine(0, 0, width() - 1, 0);
                p.drawLine(0, 0, 0, height() - 1);
                p.setPen(FCouleurTexte);
                p.drawLine(width() - 1, 0, width() - 1, height() - 1);
                p.drawLine(0, height() - 1, width() - 1, height() - 1);
            } else {
                p.drawRect(rect().adjusted(0, 0, -1, -1));
            }
        }
    } else {
        const int largeur = fm.horizontalAdvance(FTexte);
        // Text that does not fit with 2 spare pixels is aligned left, so that its beginning stays
        // readable.
        const Qt::Alignment a =
            Qt::AlignVCenter | (width() >= largeur + 2 ? Qt::AlignHCenter : Qt::AlignLeft);
        p.drawText(rect(), int(a) | Qt::TextSingleLine, FTexte);
        if (!SansCadre) p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // Last, because the resizing above may have changed the size the mask must match.
    if (Arrondi && RegionAFaire) ConstruireRegion();
}

// No owner is given, so the caller must release the window with LibererFantome. It is green for a
// move and red otherwise.
TFantome* CreerFantome(TTarquoCustomAbstractList* AListe, bool ADeplacement) {
    auto* f = new TFantome();
    f->SetTexte(QStringLiteral("Sélection"));
    f->SansCadre = true;
    // Set before the resize, as resizeEvent flags the mask only for a rounded window.
    f->Arrondi = AListe->AspectSkinne();
    f->setFont(AListe->font());
    f->resize(AListe->DefaultColWidth() + (f->Arrondi ? 16 : 0), AListe->DefaultRowHeight());
    f->SetCouleurs(ADeplacement ? QColor(0, 128, 0) : QColor(255, 0, 0), Qt::white);
    return f;
}

// The text is left for the caller to set, and the window is released like a ghost. The font keeps
// the list's size but not its family, bold or italic.
TFantome* CreerBulle(TTarquoCustomAbstractList* AListe, bool AAncreBas) {
    auto* f = new TFantome();
    f->EnBulle = true;
    f->SansCadre = true;
    f->Arrondi = AListe->AspectSkinne();
    f->AncreBas = AAncreBas;
    QFont police = AListe->font();
    police.setFamily(QStringLiteral("Arial"));
    police.setBold(false);
    police.setItalic(false);
    f->setFont(police);
    if (f->Arrondi)
        f->resize(AListe->DefaultColWidth() + 21, AListe->DefaultRowHeight() + 5);
    else
        f->resize(AListe->DefaultColWidth(), AListe->DefaultRowHeight());
    f->SetCouleurs(f->Arrondi ? QColor(Qt::white) : VersQColor(0xE1FFFF), Qt::black);
    return f;
}

void PositionnerFantome(TFantome* AFantome, QPoint APointEcran, bool APourBulle) {
    if (!AFantome) return;
    QRect zone;
    // A rounded window is kept within the screen that holds the point, a rectangular one within
    // the whole virtual desktop. The fixed size serves only when there is no screen.
    if (AFantome->Arrondi) {
        const QScreen* ecran = QGuiApplication::screenAt(APointEcran);
        if (!ecran) ecran = QGuiApplication::primaryScreen();
        zone = ecran ? ecran->geometry() : QRect(0, 0, 1024, 768);
    } else {
        const QScreen* ecran = QGuiApplication::primaryScreen();
        zone = ecran ? ecran->virtualGeometry() : QRect(0, 0, 1024, 768);
    }
    const int texte = LargeurTexteMultiLigne(QFontMetrics(AFantome->font()), AFantome->Texte());
    const TPlacementFantome r =
        CalculerPlacementFantome(APointEcran, zone, AFantome->size(), texte, AFantome->Arrondi,
                                 AFantome->EnBulle, AFantome->SansCadre, APourBulle);
    // Set before the geometry, since a repaint that follows reads Inverse to choose the fixed edge
    // and the text offset. A plain ghost keeps its value.
    AFantome->Inverse = APourBulle ? r.Inverse : AFantome->Inverse;
    AFantome->setGeometry(QRect(r.Position, QSize(r.Largeur, AFantome->height())));
}

// Null is accepted, and the caller's pointer is reset, so a second call does nothing.
void LibererFantome(TFantome*& AFantome) {
    if (!AFantome) return;
    AFantome->hide();
    delete AFantome;
    AFantome = nullptr;
}

// Returns the widest line, 0 for an empty text. Lines are split on CR LF pairs only; a lone LF
// does not start a new one here.
int LargeurTexteMultiLigne(const QFontMetrics& AMetriques, const QString& ATexte) {
    int largeur = 0;
    for (const QString& ligne : ATexte.split(QStringLiteral("\r\n")))
        largeur = std::max(largeur, AMetriques.horizontalAdvance(ligne));
    return largeur;
}

}  // namespace orv
