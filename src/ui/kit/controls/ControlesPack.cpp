/*
 * Gives some of the skinned Qt controls their own painting and colours on top of the shared
 * template. The template calls ElementLu once the skin element has been looked up; there the gauge
 * builds its private picture and the slider sets its background. The paint methods initialise the
 * skin first, then draw from the picture, or leave the work to Qt's painting when there is none.
 */
#include "ui/kit/controls/ControlesPack.h"

#include <QPainter>

namespace orv {

QRect TKXbsSkinScrollBar::RectangleInactif() const {
    const TElementSkin* e = ElementSkin();
    if (!e) return {};
    const QRect r = e->Etats.value(QStringLiteral("inactif"));
    return r.isEmpty() ? e->Etats.value(QStringLiteral("normal")) : r;
}

void TKXbsSkinScrollBar::paintEvent(QPaintEvent* e) {
    FSkinnable.InitSiNecessaire();
    const TElementSkin* element = ElementSkin();
    const QImage* image = element ? FSkinData->ImageSkin(element->Image) : nullptr;
    // Disabled, the whole bar is drawn from the disabled picture.
    if (!isEnabled() && image && element->Remplissage != TypeRemplissageSkin::Paver) {
        QPainter p(this);
        DessinerEtatElement(p, *image, *element, RectangleInactif(), rect());
        return;
    }
    QScrollBar::paintEvent(e);
}

TKXbsSkinGauge::TKXbsSkinGauge(QWidget* AParent)
    : TKXbsSkinPack<QProgressBar>(QStringLiteral("gauge"), AParent) {
    resize(width(), 17);
    setTextVisible(false);
}

void TKXbsSkinGauge::ElementLu() {
    FImage = QImage();
    const TElementSkin* e = ElementSkin();
    const QImage* image = e ? FSkinData->ImageSkin(e->Image) : nullptr;
    if (!image) return;
    QImage progression = image->copy(e->Etats.value(QStringLiteral("actif")));
    // A copy, because the picture belongs to the skin and must not change for its other users. The
    // dominant colour is read from the "actif" part, but the recolouring is given the whole
    // picture.
    FImage = image->copy();
    const TColor dominante = TUtilitairesCouleur::CouleurDominante(progression);
    TKXbsSkinData::ChangerCouleurImages({&FImage}, dominante, false, FKXCouleur);
}

void TKXbsSkinGauge::SetKXCouleur(TColor ACouleur) {
    if (ACouleur == FKXCouleur) return;
    // FKXCouleur still names the colour now in the picture, so it is replaced after the
    // recolouring, not before.
    if (!FImage.isNull()) TKXbsSkinData::ChangerCouleurImages({&FImage}, FKXCouleur, false, ACouleur);
    FKXCouleur = ACouleur;
    update();
}

void TKXbsSkinGauge::paintEvent(QPaintEvent* e) {
    FSkinnable.InitSiNecessaire();
    const TElementSkin* element = ElementSkin();
    if (!element || FImage.isNull()) return QProgressBar::paintEvent(e);
    QPainter p(this);
    DessinerEtatElement(p, FImage, *element, element->Etats.value(QStringLiteral("normal")), rect());
    const int etendue = maximum() - minimum();
    if (etendue <= 0) return;
    // The product is taken in 64 bits because width times value can overflow an int. A width of
    // 200 with value 30 in 0 to 120 gives 50; a reset bar, whose value lies below the minimum,
    // draws no progress.
    const int largeur = int(qint64(width()) * (value() - minimum()) / etendue);
    if (largeur > 0)
        DessinerEtatElement(p, FImage, *element, element->Etats.value(QStringLiteral("actif")),
                            QRect(0, 0, largeur, height()));
}

TKXbsSkinPanelEdit::TKXbsSkinPanelEdit(QWidget* AParent) : TKXbsSkinPanel(AParent) {
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(8);
    police.setBold(true);
    setFont(police);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
}

void TKXbsSkinPanelEdit::RectEdition(uint8_t, QRect& ARect) {
    ARect = contentsRect().adjusted(2, 1, -2, -1);
}

void TKXbsSkinSlider::ElementLu() {
    if (!FSkinData) return;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, VersQColor(FSkinData->SkinJeuxCouleurs().CouleurLight));
    setPalette(palette);
    // Without this Qt does not fill the widget with the Window colour set above.
    setAutoFillBackground(true);
}

}  // namespace orv
