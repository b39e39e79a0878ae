/*
 * Paints a push button from a strip of state pictures and a caption, and turns mouse and dialog
 * keys into clicks. FEtat is the state shown, FDown the lasting position of a grouped button, and
 * FDragging marks a press still in progress. A paint reconciles FEtat with the enabled flag, gets
 * the layout and the state's picture, then draws face, glyph, caption and frame. The mouse
 * handlers change FEtat while the button is held and end in Click, which the key path reaches
 * directly. Buttons with one parent and the same non-zero group index keep in step by telling
 * their siblings.
 */
#include "ui/kit/controls/SpeedButton.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/kit/skin/Graphiques.h"

namespace orv {

namespace {

TColor CouleurSystemeBouton(QPalette::ColorRole ARole) {
    return DeQColor(QApplication::palette().color(ARole));
}

int Justification(TAlignmentTexte a) {
    return a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
}

}  // namespace

TTarquoSpeedButton::TTarquoSpeedButton(QWidget* AParent) : QWidget(AParent) {
    resize(23, 22);
    // A click leaves the focus where it was, so the Default and Cancel keys have to be offered to
    // the button through ToucheDialogueFiche.
    setFocusPolicy(Qt::NoFocus);
    ColorBtn.fill(CouleurSystemeBouton(QPalette::Button));
    BevelOuterLightColor = BevelInnerLightColor = CouleurSystemeBouton(QPalette::Light);
    BevelOuterShadowColor = BevelInnerShadowColor = CouleurSystemeBouton(QPalette::Dark);
}

void TTarquoSpeedButton::SetGlyph(const QImage& AGlyph) {
    FGlyph = AGlyph.convertToFormat(QImage::Format_RGB32);
    // A 64 x 16 strip gives 4 pictures; 80 x 16 gives 5 and so falls back to 1. A width that is no
    // whole multiple, such as 40 x 16, keeps the earlier count, so SetNumGlyphs belongs after
    // SetGlyph.
    if (FGlyph.height() > 0 && FGlyph.width() % FGlyph.height() == 0) {
        const int rapport = FGlyph.width() / FGlyph.height();
        FNumGlyphs = rapport > 0 && rapport < 5 ? rapport : 1;
    }
    update();
}

void TTarquoSpeedButton::SetNumGlyphs(int ANumGlyphs) {
    // ImageEtat and the layout divide by this count, so 0 must not get in.
    FNumGlyphs = std::clamp(ANumGlyphs, 1, 4);
    update();
}

void TTarquoSpeedButton::SetGlyphTransparentColor(TColor AColor) {
    FTransparentColor = AColor;
    update();
}

QImage TTarquoSpeedButton::ImageEtat(TTarquoButtonState AEtat) const {
    if (FGlyph.isNull()) return {};
    if (AEtat == bsDown && FNumGlyphs < 3) AEtat = bsUp;
    const int l = FGlyph.width() / FNumGlyphs, h = FGlyph.height();
    // The state's value is its cell number. A state past the end of the strip takes cell 0: with
    // three pictures, bsExclusive (3) shows the up one.
    const int cellule = int(AEtat) < FNumGlyphs ? int(AEtat) : 0;
    QImage image = FGlyph.copy(cellule * l, 0, l, h);
    const uint32_t transparent = TUtilitairesCouleur::GetRGB(FTransparentColor);
    const QRgb face = VersQColor(CouleurSystemeBouton(QPalette::Button)).rgb(),
               lumiere = VersQColor(CouleurSystemeBouton(QPalette::Light)).rgb(),
               ombre = VersQColor(CouleurSystemeBouton(QPalette::Dark)).rgb();
    if (AEtat == bsDisabled && FNumGlyphs == 1) {
        // A monochrome copy drawn twice on the face: lit, offset by (1, 1), then in shadow.
        QImage r(l, h, QImage::Format_ARGB32);
        r.fill(Qt::transparent);
        // The shadow goes last and wins where the two overlap. Pixel (3, 3) puts light at (4, 4)
        // and shadow at (3, 3); light that would leave the cell at the right or bottom is dropped.
        for (int pass = 0; pass < 2; ++pass)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < l; ++x) {
                    const QRgb p = image.pixel(x, y);
                    if ((p & 0xFFFFFF) == transparent || qGray(p) > 192) continue;
                    const int dx = x + (pass == 0), dy = y + (pass == 0);
                    if (dx < l && dy < h) r.setPixel(dx, dy, pass == 0 ? lumiere : ombre);
                }
        return r;
    }
    QImage r = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x) {
            const QRgb p = r.pixel(x, y) & 0xFFFFFF;
            // A disabled picture with its own cell is redrawn in palette colours: white becomes
            // the light one, 808080 the shadow, and after those tests the transparent colour
            // becomes the opaque face.
            if (AEtat == bsDisabled) {
                if (p == 0xFFFFFF)
                    r.setPixel(x, y, lumiere);
                else if (p == 0x808080)
                    r.setPixel(x, y, ombre);
                else if (p == transparent)
                    r.setPixel(x, y, face);
            } else if (p == transparent) {
                // Alpha 0 lets what lies behind the glyph show through, which is why the copy was
                // made ARGB32.
                r.setPixel(x, y, 0);
            }
        }
    return r;
}

// When glyph and caption share an alignment they form a pair arranged by Layout; otherwise Layout
// plays no part and each goes to its own side. The examples below take a width of 100, a glyph 16
// wide, a caption 40 wide, and margins and spacing of 4.
TDispositionBouton TTarquoSpeedButton::CalculerDispositionBouton(const QRect& AClient) const {
    const int w = AClient.width(), h = AClient.height();
    const int ghm = FGlyphHorizMargin, gvm = FGlyphVertMargin, chm = FCaptionHorizMargin,
              cvm = FCaptionVertMargin;
    const bool glyphe = !FGlyph.isNull();
    const int gw = glyphe ? FGlyph.width() / FNumGlyphs : 0, gh = glyphe ? FGlyph.height() : 0;
    TTarquoButtonLayout disposition = Layout;
    // Right-to-left swaps just the glyph-left and glyph-right layouts; GlyphAlign and CaptionAlign
    // keep their physical sides.
    if (layoutDirection() == Qt::RightToLeft) {
        if (disposition == blGlyphLeft)
            disposition = blGlyphRight;
        else if (disposition == blGlyphRight)
            disposition = blGlyphLeft;
    }
    const bool horizontal = disposition == blGlyphLeft || disposition == blGlyphRight;
    const int drapeaux = (WordWrap ? Qt::TextWordWrap : Qt::TextSingleLine) | Justification(CaptionAlignment);
    const QFontMetrics m(font());
    auto mesurer = [&](int largeur) {
        return m.boundingRect(QRect(0, 0, std::max(largeur, 1), 10000), drapeaux, Caption).size();
    };
    // QRect corners are inclusive, hence the - 1: from 4 to 95 is 92 wide.
    QRect zone(QPoint(chm, cvm), QPoint(w - chm - 1, h - cvm - 1));
    int dispoL = zone.width(), dispoH = zone.height();
    QSize texte = Caption.isEmpty() ? QSize() : mesurer(zone.width());
    const int sH = Spacing == -1 ? chm : Spacing, sV = Spacing == -1 ? cvm : Spacing;
    const bool memeAlignement = GlyphAlign == CaptionAlign;
    if (!Caption.isEmpty() && glyphe) {
        if (memeAlignement) {
            // The glyph takes its share of the caption's room: 100 - 4 - 4 - 4 - 16 leaves 72.
            // With blGlyphCenter the two overlap, so nothing is taken.
            if (horizontal)
                dispoL = w - chm - ghm - sH - gw;
            else if (disposition != blGlyphCenter)
                dispoH = h - cvm - gvm - sV - gh;
        } else {
            // Here the zone loses the glyph's side: with the glyph on the left it runs from 24 to
            // 95, again 72 wide. A centred glyph takes nothing away.
            switch (GlyphAlign) {
                case baLeft:
                    zone.setLeft(ghm + sH + gw);
                    break;
                case baRight:
                    zone.setRight(w - ghm - sH - gw - 1);
                    break;
                case baTop:
                    zone.setTop(gvm + sV + gh);
                    break;
                case baBottom:
                    zone.setBottom(h - gvm - sV - gh - 1);
                    break;
                case baCenter:
                    break;
            }
            dispoL = zone.width(), dispoH = zone.height();
            // Wrapped text has to be measured again in the narrower zone, where it may need more
            // lines.
            if (texte.width() > zone.width() || texte.height() > zone.height()) texte = mesurer(zone.width());
        }
    }
    // Text too large is cut to the room left, and a negative room counts as 0.
    texte =
        QSize(std::min(texte.width(), std::max(dispoL, 0)), std::min(texte.height(), std::max(dispoH, 0)));
    const int tw = texte.width(), th = texte.height();
    QPoint g, c;
    if (memeAlignement) {
        const bool vides = Caption.isEmpty() || !glyphe;
        int espace = vides ? 0 : horizontal ? sH : sV;
        const int taille = horizontal ? w : h;
        const int somme = horizontal ? gw + tw : gh + th;
        int marge;
        if (Spacing == -1 && !vides) {
            marge = (taille - somme) / 3;
            espace = chm;
        } else {
            // (100 - 60 + 1) / 2 puts the glyph at 20 and the caption at 20 + 16 + 4 = 40, which
            // leaves 20 free on both sides.
            marge = (taille - (somme + espace) + 1) / 2;
        }
        // Both start centred; the layout then sets one axis and the other stays centred.
        g = QPoint((w - gw + 1) / 2, (h - gh + 1) / 2);
        c = QPoint((w - tw + 1) / 2, (h - th + 1) / 2);
        switch (disposition) {
            case blGlyphLeft:
                g.rx() = marge, c.rx() = g.x() + gw + espace;
                break;
            case blGlyphRight:
                g.rx() = w - marge - gw, c.rx() = g.x() - espace - tw;
                break;
            case blGlyphTop:
                g.ry() = marge, c.ry() = g.y() + gh + espace;
                break;
            case blGlyphBottom:
                g.ry() = h - marge - gh, c.ry() = g.y() - espace - th;
                break;
            case blGlyphCenter:
                break;
        }
        // The pair moves as a whole to the caption's side.
        int dx = 0, dy = 0;
        // The one lying further out gets its own margin from the edge; if they are level, the
        // larger margin holds. To the left, dx = 4 - 20 = -16 brings the glyph to 4 and the
        // caption to 24.
        switch (CaptionAlign) {
            case baLeft:
                if (!glyphe || c.x() < g.x())
                    dx = chm - c.x();
                else if (Caption.isEmpty() || g.x() < c.x())
                    dx = ghm - g.x();
                else
                    dx = std::max(ghm, chm) - g.x();
                break;
            case baRight: {
                const int dg = g.x() + gw, dc = c.x() + tw;
                if (!glyphe || dc > dg)
                    dx = w - chm - dc;
                else if (Caption.isEmpty() || dg > dc)
                    dx = w - ghm - dg;
                else
                    dx = w - std::max(ghm, chm) - dg;
                break;
            }
            case baTop:
                if (!glyphe || c.y() < g.y())
                    dy = cvm - c.y();
                else if (Caption.isEmpty() || g.y() < c.y())
                    dy = gvm - g.y();
                else
                    dy = std::max(gvm, cvm) - g.y();
                break;
            case baBottom: {
                const int bg = g.y() + gh, bc = c.y() + th;
                if (!glyphe || bc > bg)
                    dy = h - cvm - bc;
                else if (Caption.isEmpty() || bg > bc)
                    dy = h - gvm - bg;
                else
                    dy = h - std::max(gvm, cvm) - bg;
                break;
            }
            case baCenter:
                break;
        }
        g += QPoint(dx, dy);
        c += QPoint(dx, dy);
    } else {
        // Each starts centred, then its side replaces one coordinate: a caption on the right
        // begins at 100 - 4 - 40 = 56, a glyph on the left at 4.
        g = QPoint((w - gw + 1) / 2, (h - gh + 1) / 2);
        c = QPoint((w - tw + 1) / 2, (h - th + 1) / 2);
        switch (CaptionAlign) {
            case baLeft:
                c.rx() = chm;
                break;
            case baRight:
                c.rx() = w - chm - tw;
                break;
            case baTop:
                c.ry() = cvm;
                break;
            case baBottom:
                c.ry() = h - cvm - th;
                break;
            case baCenter:
                break;
        }
        switch (GlyphAlign) {
            case baLeft:
                g.rx() = ghm;
                break;
            case baRight:
                g.rx() = w - ghm - gw;
                break;
            case baTop:
                g.ry() = gvm;
                break;
            case baBottom:
                g.ry() = h - gvm - gh;
                break;
            case baCenter:
                break;
        }
    }
    // The work above counts from 0; a flat button's client area begins at (1, 1), so its corner is
    // added here.
    return {g + AClient.topLeft(), QRect(c + AClient.topLeft(), QSize(tw, th))};
}

// Runs at the start of a paint and on an enable change. Disabling ends a drag, so the release that
// follows does not click.
void TTarquoSpeedButton::MettreAJourEtat() {
    if (!isEnabled()) {
        FEtat = bsDisabled;
        FDragging = false;
    } else if (FEtat == bsDisabled) {
        FEtat = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
    }
}

void TTarquoSpeedButton::paintEvent(QPaintEvent*) {
    MettreAJourEtat();
    QPainter p(this);
    QRect r = rect();
    if (!Transparent) p.fillRect(r, VersQColor(ColorBtn[FEtat]));
    QRect client = Flat ? r.adjusted(1, 1, -1, -1) : r;
    const bool enfonce = FEtat == bsDown || FEtat == bsExclusive;
    // The layout is computed unshifted and this offset added to both glyph and caption, so they
    // sink together: by 1 pixel with the default widths 1 and 0.
    const int decalage = enfonce ? BevelInnerWidth + BevelOuterWidth : 0;
    const TDispositionBouton d = CalculerDispositionBouton(client);
    const QPoint offset(decalage, decalage);
    const QImage image = ImageEtat(FEtat);
    if (!image.isNull()) {
        p.drawImage(d.Glyphe + offset, image);
        if (Caption.isEmpty() && Default) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawRect(QRect(d.Glyphe + offset, image.size()).adjusted(-1, -1, 0, 0));
        }
    }
    if (!Caption.isEmpty()) {
        const int drapeaux = Qt::AlignVCenter | Justification(CaptionAlignment) | Qt::TextShowMnemonic |
                             (WordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
        const QRect texte = d.Legende.translated(offset);
        p.setFont(font());
        // The dark text goes last, over the light copy, for an engraved look; the dotted Default
        // frame is left out in this branch.
        if (FEtat == bsDisabled && WithFontDisabled) {
            p.setPen(VersQColor(BevelOuterLightColor));
            p.drawText(texte.translated(1, 1), drapeaux, Caption);
            p.setPen(VersQColor(BevelOuterShadowColor));
            p.drawText(texte, drapeaux, Caption);
        } else {
            p.setPen(VersQColor(FontColor));
            p.drawText(texte, drapeaux, Caption);
            if (Default) {
                p.setPen(QPen(Qt::black, 1, Qt::DotLine));
                p.drawRect(texte.adjusted(-1, 0, 0, -1));
            }
        }
    }
    // Frame: border, outer bevel, inner bevel; pressed exchanges light and shadow.
    const bool cadreEnfonce = enfonce;
    // A flat button has a frame when pressed, or under the mouse while enabled.
    const bool cadre = !Flat || enfonce || (FMouseInControl && FEtat != bsDisabled);
    if (!cadre) return;
    // Zone is taken by reference and shrinks by a pixel a turn, so the next bevel starts inside
    // the last one.
    auto biseau = [&](QRect& zone, int largeur, QColor clair, QColor sombre) {
        for (int i = 0; i < largeur; ++i) {
            p.setPen(cadreEnfonce ? sombre : clair);
            p.drawLine(zone.topLeft(), zone.topRight());
            p.drawLine(zone.topLeft(), zone.bottomLeft());
            p.setPen(cadreEnfonce ? clair : sombre);
            p.drawLine(zone.bottomLeft(), zone.bottomRight());
            p.drawLine(zone.topRight(), zone.bottomRight());
            zone.adjust(1, 1, -1, -1);
        }
    };
    QRect zone = r.adjusted(0, 0, -1, -1);
    if (BorderStyleSingle) biseau(zone, 1, Qt::white, Qt::black);
    if (BevelOuterWidth > 0)
        biseau(zone, BevelOuterWidth, VersQColor(BevelOuterLightColor), VersQColor(BevelOuterShadowColor));
    if (BevelInnerWidth > 0)
        biseau(zone, BevelInnerWidth, VersQColor(BevelInnerLightColor), VersQColor(BevelInnerShadowColor));
}

void TTarquoSpeedButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !isEnabled()) return;
    // A button already down keeps its exclusive look, yet the drag starts, so that the release can
    // raise it.
    if (!FDown) {
        FEtat = bsDown;
        update();
    }
    FDragging = true;
}

void TTarquoSpeedButton::mouseMoveEvent(QMouseEvent* e) {
    if (!FDragging) return;
    // Qt keeps sending moves from outside while the mouse button is held: leaving shows the up
    // state, coming back the pressed one. A grouped button that is down stays exclusive.
    const TTarquoButtonState nouveau = rect().contains(e->position().toPoint())
                                           ? (FDown ? bsExclusive : bsDown)
                                           : (FDown ? bsExclusive : bsUp);
    if (nouveau != FEtat) {
        FEtat = nouveau;
        update();
    }
}

void TTarquoSpeedButton::mouseReleaseEvent(QMouseEvent* e) {
    if (!FDragging || e->button() != Qt::LeftButton) return;
    FDragging = false;
    const bool dedans = rect().contains(e->position().toPoint());
    if (FGroupIndex == 0) {
        FEtat = bsUp;
        FMouseInControl = false;
        update();
        if (dedans) Click();
    } else if (dedans) {
        // Comes before Click, so that OnClick reads the new Down. If SetDown refuses the change,
        // the click is still sent.
        SetDown(!FDown);
        if (FDown) update();
        Click();
    } else {
        if (FDown) FEtat = bsExclusive;
        update();
    }
    // Enter and leave are ignored during a drag, so the hover flag is read again from the cursor.
    FMouseInControl = rect().contains(mapFromGlobal(QCursor::pos()));
}

void TTarquoSpeedButton::mouseDoubleClickEvent(QMouseEvent* e) {
    if (FDown && OnDblClick) OnDblClick();
    // The base handler calls mousePressEvent, so the second click of a double click counts as a
    // press.
    QWidget::mouseDoubleClickEvent(e);
}

void TTarquoSpeedButton::enterEvent(QEnterEvent*) {
    if (!FDragging) {
        FMouseInControl = true;
        if (Flat) update();
    }
}

void TTarquoSpeedButton::leaveEvent(QEvent*) {
    if (!FDragging) {
        FMouseInControl = false;
        if (Flat) update();
    }
}

void TTarquoSpeedButton::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        FEtat = isEnabled() ? bsUp : bsDisabled;
        MettreAJourEtat();
        update();
    }
    QWidget::changeEvent(e);
}

void TTarquoSpeedButton::Click() {
    // A window that is no QDialog ignores ModalResult, and 0 leaves the dialog open. Down is not
    // touched here, so a key click does not toggle a grouped button.
    if (ModalResult != 0)
        if (auto* dialogue = qobject_cast<QDialog*>(window())) dialogue->done(ModalResult);
    if (OnClick) OnClick();
}

bool TTarquoSpeedButton::ToucheDialogue(int AKey, Qt::KeyboardModifiers AModifiers) {
    const bool touche =
        ((AKey == Qt::Key_Return || AKey == Qt::Key_Enter) && Default) || (AKey == Qt::Key_Escape && Cancel);
    if (!touche || (AModifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) || !isEnabled())
        return false;
    Click();
    return true;
}

bool TTarquoSpeedButton::ToucheDialogueFiche(QWidget* AFiche, QKeyEvent* AEvent) {
    // The search below stops at the first button that takes the key, so with two Default buttons
    // just one is clicked.
    if (!AFiche || !AEvent) return false;
    // Without Q_OBJECT our classes have no meta-object of their own: findChildren<T> would
    // take every widget for one.
    for (QWidget* w : AFiche->findChildren<QWidget*>())
        if (auto* b = dynamic_cast<TTarquoSpeedButton*>(w);
            b && b->ToucheDialogue(AEvent->key(), AEvent->modifiers()))
            return true;
    return false;
}

void TTarquoSpeedButton::SetGroupIndex(int AGroupIndex) {
    FGroupIndex = AGroupIndex;
    if (FGroupIndex == 0) FDown = false;
    PrevenirGroupe();
}

void TTarquoSpeedButton::SetAllowAllUp(bool AAllowAllUp) {
    FAllowAllUp = AAllowAllUp;
    PrevenirGroupe();
}

void TTarquoSpeedButton::SetDown(bool ADown) {
    if (FGroupIndex == 0) ADown = false;
    if (ADown == FDown) return;
    // A down button goes up only when the group allows all up.
    if (FDown && !ADown && !FAllowAllUp) return;
    FDown = ADown;
    if (isEnabled()) FEtat = FDown ? bsExclusive : bsUp;
    update();
    // Going up asks nothing of the siblings; going down must raise the one that was down.
    if (FDown) PrevenirGroupe();
}

void TTarquoSpeedButton::PrevenirGroupe() {
    if (FGroupIndex == 0 || !parentWidget()) return;
    // Direct children of one parent are searched, so the same index under another parent is a
    // separate group.
    for (QObject* o : parentWidget()->children())
        if (auto* b = dynamic_cast<TTarquoSpeedButton*>(o); b && b != this) b->GroupeChange(this);
}

// Writes FDown itself, since SetDown would refuse to raise the button when AllowAllUp is false. It
// tells no one in turn, so the notice cannot loop. The source's AllowAllUp is copied even when
// neither is down, which keeps the setting common to the group.
void TTarquoSpeedButton::GroupeChange(TTarquoSpeedButton* ASource) {
    if (ASource->FGroupIndex != FGroupIndex) return;
    if (ASource->FDown && FDown) {
        FDown = false;
        FEtat = bsUp;
        update();
    }
    FAllowAllUp = ASource->FAllowAllUp;
}

}  // namespace orv
