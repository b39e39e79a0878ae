/*
 * Paints a panel as nested frames around a filled interior with a one-line caption, in colours
 * that can be set separately for each bevel and for the disabled state. The frames share one
 * rectangle that shrinks as they are drawn, so their order in paintEvent is their order from the
 * outside in. Resizing is wrapped in two hooks, and a change of the enabled state is passed on to
 * the children.
 */
#include "ui/kit/controls/PanneauBiseaute.h"

#include <QApplication>
#include <QPainter>

namespace orv {

namespace {
TColor CouleurSystemePanneau(QPalette::ColorRole ARole) {
    // The colour is read once from the application's palette, so a panel does not follow later
    // palette changes.
    return DeQColor(QApplication::palette().color(ARole));
}
}  // namespace

TTarquoCustomPanel::TTarquoCustomPanel(QWidget* AParent) : QWidget(AParent) {
    resize(185, 41);
    BevelInnerLightColor = BevelOuterLightColor = CouleurSystemePanneau(QPalette::Light);
    BevelInnerShadowColor = BevelOuterShadowColor = CouleurSystemePanneau(QPalette::Dark);
    DisabledColor = Color = CouleurSystemePanneau(QPalette::Button);
    setContentsMargins(1, 1, 1, 1);
}

int TTarquoCustomPanel::SommeBordure() const {
    // With a border of 2, both bevels of width 1 and the single line, the sum is 2 + 1 + 1 + 1 =
    // 5, the thickness paintEvent draws.
    return FBorderWidth + (FBevelOuter != bvNone ? FBevelWidth : 0) +
           (FBevelInner != bvNone ? FBevelWidth : 0) + (FBorderStyleSingle ? 1 : 0);
}

QRect TTarquoCustomPanel::ZoneEnfants() const {
    return contentsRect();
}

TColor TTarquoCustomPanel::CouleurFond() const {
    // clNone stands for no separate disabled colour.
    return !isEnabled() && DisabledColor != clNone ? DisabledColor : Color;
}

void TTarquoCustomPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    auto cadre = [&](int largeur, QColor hautGauche, QColor basDroite) {
        // Each turn draws a ring one pixel thick and shrinks r, so the next call starts inside it;
        // 185 × 41 becomes 183 × 39. The bottom and right lines come last and own the corners they
        // share.
        for (int i = 0; i < largeur && r.width() > 0 && r.height() > 0; ++i) {
            p.fillRect(QRect(r.left(), r.top(), r.width(), 1), hautGauche);
            p.fillRect(QRect(r.left(), r.top(), 1, r.height()), hautGauche);
            p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), basDroite);
            p.fillRect(QRect(r.right(), r.top(), 1, r.height()), basDroite);
            r.adjust(1, 1, -1, -1);
        }
    };
    auto biseau = [&](TBevelCut coupe, TColor clair, TColor sombre) {
        if (coupe == bvNone) return;
        const QColor c = VersQColor(clair), s = VersQColor(sombre);
        if (coupe == bvLowered)
            cadre(FBevelWidth, s, c);
        else
            cadre(FBevelWidth, c, s);
    };
    if (FBorderStyleSingle) cadre(1, Qt::black, Qt::black);
    biseau(FBevelOuter, BevelOuterLightColor, BevelOuterShadowColor);
    cadre(FBorderWidth, VersQColor(Color), VersQColor(Color));
    biseau(FBevelInner, BevelInnerLightColor, BevelInnerShadowColor);
    p.fillRect(r, VersQColor(CouleurFond()));
    const QString texte = CaptionAffichee();
    const int hauteur = p.fontMetrics().height();
    // The caption is left out unless the interior is taller than a line of text.
    if (!texte.isEmpty() && r.height() > hauteur) {
        const QRect ligne(r.left(), r.top() + (r.height() - hauteur) / 2, r.width(), hauteur);
        const int h = Alignment == taLeftJustifyP    ? Qt::AlignLeft
                      : Alignment == taRightJustifyP ? Qt::AlignRight
                                                     : Qt::AlignHCenter;
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(ligne, h | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextExpandTabs, texte);
    }
}

void TTarquoCustomPanel::resizeEvent(QResizeEvent* e) {
    // While Chargement is set, neither hook runs.
    if (!Chargement) DoPreResize();
    QWidget::resizeEvent(e);
    if (!Chargement) DoPostResize();
}

void TTarquoCustomPanel::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) {
        // Every child takes the panel's new state.
        for (QObject* o : children())
            if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(isEnabled());
        update();
    }
    QWidget::changeEvent(e);
}

}  // namespace orv
