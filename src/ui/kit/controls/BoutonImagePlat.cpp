/*
 * Composes the current state's picture and the caption into a cached image, FImageEtat, and paints
 * the widget from that cache. SetImage supplies the strip FBande and sizes the button from it.
 * Mouse, hover, enable and down changes alter flags that IndexRendu turns into a strip position,
 * then call Reconstruire to refresh the cache. Transparency changes only drop the cache, and the
 * next paint rebuilds it. Buttons sharing a parent and a non-zero GroupIndex are kept consistent
 * by PrevenirGroupe.
 */
#include "ui/kit/controls/BoutonImagePlat.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/kit/controls/OutilsSkin.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

TKXFlatBoutonImage::TKXFlatBoutonImage(QWidget* AOwner) : QWidget(AOwner) {
    resize(20, 20);
}

void TKXFlatBoutonImage::SetImage(const TGraphique* AImage) {
    if (AImage && !AImage->Image.isNull()) {
        if (AImage->Classe == TClasseGraphique::Png && FTransparent)
            FBande = TKXPngImage::InitTransparentBitmap(AImage->Image, FTransparentColor);
        else
            FBande = AImage->Image;
        // Integer division drops leftover columns: a strip 125 pixels wide and 20 high gives a 20
        // by 20 button.
        resize(FBande.width() / 6, FBande.height());
    } else {
        FBande = QImage();
    }
    // The old cache has the previous strip's size; dropping it makes Reconstruire allocate one at
    // the new size.
    FImageEtat = QImage();
    Reconstruire();
}

void TKXFlatBoutonImage::ChargerImage(const QString& ANomRessource) {
    const auto g = ChargerGraphiqueRessource(TClasseGraphique::Png, ANomRessource);
    SetImage(g.get());
}

void TKXFlatBoutonImage::ChargerBitmap(const QString& ANomRessource) {
    const auto g = ChargerGraphiqueRessource(TClasseGraphique::Bitmap, ANomRessource);
    SetImage(g.get());
}

void TKXFlatBoutonImage::RafraichirImage() {
    if (FBande.isNull()) return SetImage(nullptr);
    TGraphique g;
    g.Classe = TClasseGraphique::Bitmap;  // already laid over its transparent colour
    g.Image = FBande;
    SetImage(&g);
}

// The tests run in priority order: disabled hides every other state, and down wins over pressed. A
// down button under the pointer gives 5, while an up one gives 4.
int TKXFlatBoutonImage::IndexRendu() const {
    if (!isEnabled()) return 1;
    if (FDown) return FSurvol ? 5 : 3;
    if (FPresse) return 2;
    return FSurvol ? 4 : 0;
}

void TKXFlatBoutonImage::Reconstruire() {
    if (FBande.isNull()) {
        update();
        return;
    }
    if (FImageEtat.isNull()) FImageEtat = QImage(size(), QImage::Format_RGB32);
    const int w = FImageEtat.width(), h = FImageEtat.height();
    QPainter p(&FImageEtat);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Each rendering is as wide as the cache: with w = 20, the hot state (4) is copied from x =
    // 80.
    p.drawImage(QRect(0, 0, w, h), FBande, QRect(IndexRendu() * w, 0, w, h));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!FCaption.isEmpty()) {
        p.setFont(font());
        TKXEcrireTexte::AfficherChaineDansCanvas(p, QRect(0, 0, w, h), Qt::AlignCenter | Qt::TextSingleLine,
                                                 FCaption);
    }
    update();
}

void TKXFlatBoutonImage::paintEvent(QPaintEvent*) {
    if (FImageEtat.isNull()) Reconstruire();
    if (FImageEtat.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, FTransparent ? SansCouleurTransparente(FImageEtat, FTransparentColor) : FImageEtat);
}

void TKXFlatBoutonImage::SetDown(bool ADown) {
    // Setting down needs a group; any other call can only release the button. A release from here
    // ignores AllowAllUp and does not involve the group.
    if (GroupIndex != 0 && ADown) {
        if (FDown) return;
        FDown = true;
        Reconstruire();
        PrevenirGroupe();
    } else if (FDown) {
        FDown = false;
        Reconstruire();
    }
}

void TKXFlatBoutonImage::SetAllowAllUp(bool AAllowAllUp) {
    if (AAllowAllUp == FAllowAllUp) return;
    FAllowAllUp = AAllowAllUp;
    PrevenirGroupe();
}

void TKXFlatBoutonImage::SetCaption(const QString& ACaption) {
    if (ACaption == FCaption) return;
    FCaption = ACaption;
    Reconstruire();
}

void TKXFlatBoutonImage::SetTransparentColor(TColor AColor) {
    FTransparentColor = AColor;
    FImageEtat = QImage();
    update();
}

void TKXFlatBoutonImage::SetTransparent(bool ATransparent) {
    if (ATransparent == FTransparent) return;
    FTransparent = ATransparent;
    FImageEtat = QImage();
    update();
}

void TKXFlatBoutonImage::PrevenirGroupe() {
    if (GroupIndex == 0 || !parentWidget()) return;
    // At most one button of a group is down, and they share one AllowAllUp.
    for (QObject* o : parentWidget()->children()) {
        // The other members' fields are written directly: going through their setters would make
        // each of them notify the group in turn.
        auto* b = dynamic_cast<TKXFlatBoutonImage*>(o);
        if (!b || b == this || b->GroupIndex != GroupIndex) continue;
        if (FDown && b->FDown) {
            b->FDown = false;
            b->Reconstruire();
        }
        b->FAllowAllUp = FAllowAllUp;
    }
}

// In a group, a down button comes up only with AllowAllUp; otherwise it stays down, yet OnClick
// still fires. OnClick runs last, so the handler sees the final state of the whole group.
void TKXFlatBoutonImage::Click() {
    if (GroupIndex == 0)
        FDown = false;
    else if (!FDown)
        FDown = true;
    else if (FAllowAllUp)
        FDown = false;
    Reconstruire();
    PrevenirGroupe();
    if (OnClick) OnClick();
}

void TKXFlatBoutonImage::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && isEnabled() && !FDown) {
        FPresse = true;
        FSurvol = false;
        Reconstruire();
        FSuivi = true;
    }
    // The button's presses are its own, never its container's.
    e->accept();
}

void TKXFlatBoutonImage::mouseReleaseEvent(QMouseEvent* e) {
    // Saved before it is cleared, because the click test below still needs to know that a press
    // was tracked.
    const bool suivi = FSuivi;
    if (FSuivi) {
        FSuivi = false;
        FPresse = false;
        Reconstruire();
    }
    // A click is a press and release over the button; a down button clicks without a press
    // being tracked (a group member coming up).
    if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()) &&
        (suivi || FDown))
        Click();
    e->accept();
}

void TKXFlatBoutonImage::enterEvent(QEnterEvent* e) {
    FSurvol = true;
    Reconstruire();
    if (OnMouseEnter) OnMouseEnter();
    QWidget::enterEvent(e);
}

void TKXFlatBoutonImage::leaveEvent(QEvent* e) {
    FSurvol = false;
    Reconstruire();
    if (OnMouseLeave) OnMouseLeave();
    QWidget::leaveEvent(e);
}

void TKXFlatBoutonImage::changeEvent(QEvent* e) {
    // The disabled picture is baked into the cache, so a plain repaint would still show the old
    // state.
    if (e->type() == QEvent::EnabledChange) Reconstruire();
    QWidget::changeEvent(e);
}

}  // namespace orv
