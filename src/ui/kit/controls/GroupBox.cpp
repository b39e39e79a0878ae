/*
 * Paints framed group boxes, panels and bullet titles, with grey defaults that a skin can replace.
 * The skinned classes share one scheme: the constructor registers AppliquerSkin as a callback, and
 * paintEvent asks for initialisation before the base class draws, so the colours are ready in
 * time. Group boxes reserve room for their caption through the content margins, which depend on
 * the font and the frame. The bullet title computes its whole layout at each paint.
 */
#include "ui/kit/controls/GroupBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {

namespace {

const TJeuxCouleurs& JeuGrisGroupe() {
    // Built at the first call, so constructors can use it without depending on the order in which
    // global objects are initialised.
    static const TJeuxCouleurs jeu = JeuCouleursPredefini(JeuGris);
    return jeu;
}

QFont PoliceArial8() {
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(8);
    return police;
}

// Copies a skin font property by property, each only when it differs.
void AppliquerPoliceSkin(QWidget* AControle, const QFont& ASkin) {
    QFont police = AControle->font();
    if (police.family() != ASkin.family()) police.setFamily(ASkin.family());
    // A font sized in pixels reports -1 as its point size, and such a value must not be copied.
    if (police.pointSize() != ASkin.pointSize() && ASkin.pointSize() > 0)
        police.setPointSize(ASkin.pointSize());
    if (police.bold() != ASkin.bold()) police.setBold(ASkin.bold());
    if (police.italic() != ASkin.italic()) police.setItalic(ASkin.italic());
    // Setting a font sends a change event that recomputes margins, so an unchanged font is left
    // alone. This matters because skins are applied from within painting.
    if (police != AControle->font()) AControle->setFont(police);
}

// A rounded rectangle with only the corners of the set rounded.
QPainterPath CheminArrondi(const QRectF& R, TCoinsArrondis ACoins, qreal ARayon) {
    // The outline runs clockwise from the top edge. A square corner has radius 0: the two lines
    // then meet at the corner itself and the arc is skipped. Each arc's box is twice the radius
    // wide, and the sweep of -90 degrees turns clockwise.
    QPainterPath p;
    auto coin = [&](TCoinsArrondisKind k) { return (ACoins & Coin(k)) ? ARayon : 0.0; };
    const qreal hg = coin(akHautGauche), hd = coin(akHautDroit), bd = coin(akBasDroit),
                bg = coin(akBasGauche);
    p.moveTo(R.left() + hg, R.top());
    p.lineTo(R.right() - hd, R.top());
    if (hd > 0) p.arcTo(QRectF(R.right() - 2 * hd, R.top(), 2 * hd, 2 * hd), 90, -90);
    p.lineTo(R.right(), R.bottom() - bd);
    if (bd > 0) p.arcTo(QRectF(R.right() - 2 * bd, R.bottom() - 2 * bd, 2 * bd, 2 * bd), 0, -90);
    p.lineTo(R.left() + bg, R.bottom());
    if (bg > 0) p.arcTo(QRectF(R.left(), R.bottom() - 2 * bg, 2 * bg, 2 * bg), 270, -90);
    p.lineTo(R.left(), R.top() + hg);
    if (hg > 0) p.arcTo(QRectF(R.left(), R.top(), 2 * hg, 2 * hg), 180, -90);
    p.closeSubpath();
    return p;
}

}  // namespace

// --- Group box ---

TKXCustomGroupBox::TKXCustomGroupBox(QWidget* AOwner)
    : QWidget(AOwner),
      CouleurTitreInactif(JeuGrisGroupe().CouleurMoyen1),
      FArrondi(this),
      FTransmetteur(this) {
    // The frame is drawn inside the box: its window keeps its rectangle.
    FArrondi.SetContourFenetre(false);
    setFont(PoliceArial8());
    FArrondi.GetCouleurBordure().SetCouleurActive(JeuGrisGroupe().CouleurMoyen1);
    FArrondi.GetCouleurBordure().SetCouleurInactive(JeuGrisGroupe().CouleurMoyen1);
    FArrondi.SetRayonCourbure(8);
    // The top-left corner, where the caption starts, stays square.
    FArrondi.SetCoinsArrondis(CoinsArrondisDefaut);
    FArrondi.SetParentRayonCourbure(true);
    FArrondi.SetParentCoinsArrondis(true);
    FArrondi.SetBordure(true);
    FArrondi.SetLargeurBordure(1);
    // Comes last, because the smallest allowed width is computed from the radius and the edge
    // width set above.
    SetBorderWidth(10);
}

// Keeps the contents clear of the curved corners. With an edge of 1 and a radius of 8, 8 * 0.3 =
// 2.4 rounds to 2 and the minimum is 3: a request for 1 gives 3, and the default of 10 stands.
void TKXCustomGroupBox::SetBorderWidth(int AValeur) {
    // Half to even, as the platform rounds.
    const int minimum =
        FArrondi.GetLargeurBordure() + int(std::nearbyint(double(FArrondi.GetRayonCourbure()) * 0.3));
    FBorderWidth = std::max(AValeur, minimum);
    AjusterMarges();
}

void TKXCustomGroupBox::SetEnabled(bool AValeur) {
    setEnabled(AValeur);
    // The box's own state changes first; its descendants follow only when GestionActivation asks
    // for it.
    if (GestionActivation) FTransmetteur.MAJActivationDesDescandants(AValeur);
}

void TKXCustomGroupBox::SetCaption(const QString& ACaption) {
    FCaption = ACaption;
    update();
}

// The height of a capital letter serves as the caption line. Margins and painting both use it, so
// the frame and the contents stay in step.
int TKXCustomGroupBox::HauteurTitre() const {
    return QFontMetrics(font()).boundingRect(QStringLiteral("W")).height();
}

void TKXCustomGroupBox::AjusterMarges() {
    setContentsMargins(FBorderWidth, FBorderWidth + HauteurTitre(), FBorderWidth, FBorderWidth);
}

void TKXCustomGroupBox::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The caption height follows the font, so the room reserved above the contents must be
    // computed again.
    if (e->type() == QEvent::FontChange) AjusterMarges();
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::PaletteChange) update();
}

void TKXCustomGroupBox::resizeEvent(QResizeEvent* e) {
    FArrondi.SetMAJRegion(true);
    QWidget::resizeEvent(e);
}

void TKXCustomGroupBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // With a caption height of 9, the frame's top lies at 9 / 2 + 3 = 7. The added half pixel
    // centres a one-pixel pen on the pixel grid, and the bottom and right edges then fall on the
    // last row and column.
    const int h = HauteurTitre();
    if (Color) p.fillRect(rect(), VersQColor(*Color));
    // The frame's top edge passes at mid-height of the caption line.
    const QRectF cadre(0.5, h / 2 + 3 + 0.5, width() - 1, height() - (h / 2 + 3) - 1);
    const TCoinsArrondis coins = FArrondi.GetCoinsArrondis();
    // The radius is worked out for the frame's rectangle, which is shorter than the widget.
    const int rayon = TKXCustomArrondi::RayonEffectif(cadre.toRect(), FArrondi.GetRayonCourbure());
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(
        QPen(VersQColor(FArrondi.GetCouleurBordure().GetCouleur(isEnabled())), FArrondi.GetLargeurBordure()));
    p.setBrush(Qt::NoBrush);
    p.drawPath(CheminArrondi(cadre, coins, rayon));
    // Smoothing serves only the curved frame; the fill behind the caption needs sharp edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The qualified call reads the caption of this class. The check box variant gives its caption
    // to the check box and leaves this one alone, so the text is not painted twice.
    const QString titre = TKXCustomGroupBox::Caption();
    if (titre.isEmpty()) return;
    const QFontMetrics mesure(font());
    const int largeur = mesure.horizontalAdvance(titre);
    // In a right-to-left layout the caption sits against the right edge.
    const QRect zone = layoutDirection() == Qt::RightToLeft ? QRect(width() - largeur, 0, largeur, h + 1)
                                                            : QRect(0, 0, largeur, h + 1);
    // The caption interrupts the frame's top edge.
    p.fillRect(zone, Color ? VersQColor(*Color) : palette().color(backgroundRole()));
    p.setPen(isEnabled() ? QColor(Qt::black) : VersQColor(CouleurTitreInactif));
    p.drawText(zone, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, titre);
}

TKXSkinGroupBox::TKXSkinGroupBox(QWidget* AOwner) : TKXCustomGroupBox(AOwner), FSkinnable(this) {
    FSkinnable.SetOnInitialiseSkinData([this](TKXbsSkinData* d) { AppliquerSkin(d); });
}

void TKXSkinGroupBox::AppliquerSkin(TKXbsSkinData* ASkinData) {
    if (!ASkinData) return;
    // Only the active edge follows the skin; a disabled box keeps the inactive colour set by the
    // constructor.
    FArrondi.GetCouleurBordure().SetCouleurActive(ASkinData->SkinJeuxCouleurs().CouleurMoyen1);
    if (FSkinnable.GetUseSkinFont()) AppliquerPoliceSkin(this, ASkinData->Police(4).Font);
    update();
}

void TKXSkinGroupBox::paintEvent(QPaintEvent* e) {
    FSkinnable.InitSiNecessaire();
    TKXCustomGroupBox::paintEvent(e);
}

// --- Group box with a check box as caption ---

TKXCustomCheckBoxGroupBox::TKXCustomCheckBoxGroupBox(QWidget* AOwner)
    : TKXCustomGroupBox(AOwner), FCheckBox(new TKXCustomCheckBox(this)) {
    FCheckBox->setFocusPolicy(Qt::NoFocus);
    FCheckBox->setFont(font());
    FCheckBox->SetCaption(objectName());
    // A double click on the caption toggles once, by its first click.
    FCheckBox->installEventFilter(this);
    // The base constructor set the margins before the check box existed, so they are computed
    // again now that its height counts.
    AjusterMarges();
    PlacerCheckBox();
}

// The caption belongs to the check box here. It is placed again because its position in a
// right-to-left layout depends on its width.
void TKXCustomCheckBoxGroupBox::SetCaption(const QString& ACaption) {
    FCheckBox->SetCaption(ACaption);
    PlacerCheckBox();
    update();
}

void TKXCustomCheckBoxGroupBox::AjusterMarges() {
    TKXCustomGroupBox::AjusterMarges();
    if (!FCheckBox) return;
    // The caption line is as high as the check box's box.
    const int manque = FCheckBox->HauteurCase - HauteurTitre();
    // Only the missing height is added at the top: a check box of 13 with a caption line of 9 adds
    // 4.
    if (manque > 0) {
        const QMargins m = contentsMargins();
        setContentsMargins(m.left(), m.top() + manque, m.right(), m.bottom());
    }
}

void TKXCustomCheckBoxGroupBox::PlacerCheckBox() {
    const int x = layoutDirection() == Qt::RightToLeft ? width() - FCheckBox->width() : 0;
    FCheckBox->move(x, 0);
    // Children added later are stacked above earlier ones and could cover the caption.
    FCheckBox->raise();
}

void TKXCustomCheckBoxGroupBox::resizeEvent(QResizeEvent* e) {
    TKXCustomGroupBox::resizeEvent(e);
    PlacerCheckBox();
}

bool TKXCustomCheckBoxGroupBox::eventFilter(QObject* AObjet, QEvent* AEvent) {
    // Returning true ends the event here, before the check box can treat it as another press.
    if (AObjet == FCheckBox && AEvent->type() == QEvent::MouseButtonDblClick) return true;
    return TKXCustomGroupBox::eventFilter(AObjet, AEvent);
}

TKXSkinCheckBoxGroupBox::TKXSkinCheckBoxGroupBox(QWidget* AOwner)
    : TKXCustomCheckBoxGroupBox(AOwner), FSkinnable(this) {
    FSkinnable.SetOnInitialiseSkinData([this](TKXbsSkinData* d) { AppliquerSkin(d); });
}

void TKXSkinCheckBoxGroupBox::AppliquerSkin(TKXbsSkinData* ASkinData) {
    if (!ASkinData) return;
    const TJeuxCouleurs& jeu = ASkinData->SkinJeuxCouleurs();
    Color = jeu.CouleurLight;
    // The check box gets the same background as the group, so it does not show as a patch on the
    // frame.
    FCheckBox->Color = jeu.CouleurLight;
    FCheckBox->SetCouleurCoche(jeu.CouleurFoncee);
    FCheckBox->SetCouleurEnfonce(jeu.CouleurMoyen1);
    FArrondi.GetCouleurBordure().SetCouleurActive(jeu.CouleurMoyen1);
    // The caption's font follows the skin whatever UseSkinFont says.
    AppliquerPoliceSkin(this, ASkinData->Police(1).Font);
    // The constructor gave the check box a font of its own, so it must be handed the new one
    // explicitly.
    FCheckBox->setFont(font());
    update();
}

void TKXSkinCheckBoxGroupBox::paintEvent(QPaintEvent* e) {
    FSkinnable.InitSiNecessaire();
    TKXCustomCheckBoxGroupBox::paintEvent(e);
}

// --- Skinned panel ---

TKXCustomSkinPanel::TKXCustomSkinPanel(QWidget* AOwner)
    : QFrame(AOwner), FSkinnable(this), FTransmetteur(this) {
    FSkinnable.SetOnInitialiseSkinData([this](TKXbsSkinData* d) { AppliquerSkin(d); });
}

void TKXCustomSkinPanel::SetEnabled(bool AValeur) {
    setEnabled(AValeur);
    if (GestionActivation) FTransmetteur.MAJActivationDesDescandants(AValeur);
}

void TKXCustomSkinPanel::AppliquerSkin(TKXbsSkinData* ASkinData) {
    if (!ASkinData) return;
    Color = ASkinData->SkinJeuxCouleurs().CouleurLight;
    update();
    // Called after Color is set, so that the owner can replace the skin's choice.
    if (OnPostInitSkinData) OnPostInitSkinData(ASkinData);
}

void TKXCustomSkinPanel::AvantRedimensionnement() {
    if (OnPreResize) OnPreResize(this);
}

void TKXCustomSkinPanel::ApresRedimensionnement() {
    if (OnPostResize) OnPostResize(this);
}

bool TKXCustomSkinPanel::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::Resize: {
            // Around the panel's own handling of the new size, never while it is read.
            if (!FEnChargement) AvantRedimensionnement();
            // The result is kept so that the second callback can run after the base class and the
            // event still return its answer.
            const bool r = QFrame::event(e);
            if (!FEnChargement) ApresRedimensionnement();
            return r;
        }
        case QEvent::Show:
        case QEvent::Hide: {
            // The base class handles the event first, and the callback is told afterwards.
            const bool r = QFrame::event(e);
            if (OnChangementAffichage) OnChangementAffichage(this);
            return r;
        }
        case QEvent::ParentChange:
            // A change of parent starts the skin initialisation without waiting for the next
            // paint.
            FSkinnable.InitSiNecessaire();
            return QFrame::event(e);
        default:
            return QFrame::event(e);
    }
}

void TKXCustomSkinPanel::paintEvent(QPaintEvent* e) {
    FSkinnable.InitSiNecessaire();
    // The painter lives only in this block. It must be closed before QFrame paints, since a widget
    // accepts one active painter at a time.
    if (Color) {
        QPainter p(this);
        p.fillRect(rect(), VersQColor(*Color));
    }
    QFrame::paintEvent(e);
    // Runs last, so the owner draws over the background and the frame.
    if (OnPaint) OnPaint(this);
}

// --- Bullet title ---

TKXCustomPuceTitre::TKXCustomPuceTitre(QWidget* AOwner)
    : QWidget(AOwner), CouleurTrait(JeuGrisGroupe().CouleurMoyen1) {
    setFont(PoliceArial8());
}

void TKXCustomPuceTitre::SetCaption(const QString& ACaption) {
    FCaption = ACaption;
    update();
}

int TKXCustomPuceTitre::HauteurAutomatique() {
    const int h = QFontMetrics(font()).boundingRect(QStringLiteral("W")).height();
    // The tallest of the bullet, the text and the second image decides, plus 3 pixels. A bullet of
    // 8, a text of 9 and no image give 12.
    return std::max({HauteurPuce(), h, ImageSecondaire.height()}) + 3;
}

void TKXCustomPuceTitre::paintEvent(QPaintEvent*) {
    if (VertAutoSize && height() != HauteurAutomatique()) {
        // The new height comes with the next paint.
        resize(width(), HauteurAutomatique());
        return;
    }
    // An image without pixels is null, and no painter could be opened on it.
    if (width() <= 0 || height() <= 0) return;
    // Everything is composed in a transparent image and drawn onto the widget in one step at the
    // end.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(font());
    const int h = QFontMetrics(font()).boundingRect(QStringLiteral("W")).height();
    const int tw = QFontMetrics(font()).horizontalAdvance(FCaption);
    // The text stands on the bottom edge, and ym is the middle of its line, on which the bullet
    // and the second image are centred. With a height of 12 and a text height of 9, ym is 12 - 4 =
    // 8, and a bullet of 8 covers rows 4 to 11.
    const int ym = height() - h / 2;
    const int lp = LargeurPuce(), hp = HauteurPuce();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRect puce, texte, second, trait;
    if (!rtl) {
        // A QRect made of two points includes both, hence the -1. A bullet 8 wide takes columns 0
        // to 13, gap included, and the text starts at 14.
        puce = QRect(QPoint(0, ym - hp / 2), QPoint(lp + 6 - 1, ym + hp / 2 - 1));
        texte = QRect(puce.right() + 1, height() - h, tw, h);
        if (!ImageSecondaire.isNull())
            second = QRect(QPoint(texte.right() + 1 + 4, ym - ImageSecondaire.height() / 2),
                           ImageSecondaire.size());
        // The line starts 2 pixels after the last element. A text 40 wide starting at 14 ends at
        // 53, so the line begins at 56.
        const int debut = (second.isNull() ? texte.right() + 1 : second.right() + 1) + 2;
        trait = QRect(QPoint(debut, height() - LargeurTrait - 3), QPoint(width() - 1, height() - 3 - 1));
    } else {
        puce = QRect(QPoint(width() - lp - 6, ym - hp / 2), QPoint(width() - 2, ym + hp / 2 - 1));
        // A text too long for the space is held at the left edge, and its rectangle is shortened
        // to match.
        const int gauche = std::max(0, puce.left() - tw);
        texte = QRect(gauche, height() - h, puce.left() - gauche, h);
        if (!ImageSecondaire.isNull()) {
            second = QRect(QPoint(std::max(0, texte.left() - ImageSecondaire.width() - 4),
                                  ym - ImageSecondaire.height() / 2),
                           ImageSecondaire.size());
            trait = QRect(QPoint(0, height() - LargeurTrait - 3),
                          QPoint(second.left() - 2 - 1, height() - 3 - 1));
        } else {
            trait = QRect(QPoint(0, height() - LargeurTrait - 3), QPoint(texte.left() - 5 - 1, height() - 1));
        }
    }
    if (Transparent)
        ;  // Qt paints the parent beneath
    else if (Color)
        p.fillRect(image.rect(), VersQColor(*Color));
    p.drawImage(puce.topLeft(), GraphiquePuce());
    if (!second.isNull()) p.drawImage(second.topLeft(), ImageSecondaire);
    // When the text or image reaches the far edge no room is left, the rectangle comes out
    // inverted and nothing is drawn.
    if (trait.isValid()) p.fillRect(trait, VersQColor(CouleurTrait));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(texte, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom | Qt::TextSingleLine,
               FCaption);
    // Painting on the image must be finished before the image is drawn elsewhere.
    p.end();
    QPainter(this).drawImage(0, 0, image);
}

TKXSkinPuceTitre::TKXSkinPuceTitre(QWidget* AOwner) : TKXCustomPuceTitre(AOwner), FSkinnable(this) {
    FSkinnable.SetOnInitialiseSkinData([this](TKXbsSkinData* d) { AppliquerSkin(d); });
}

// Finds the bullet's picture in the skin once and remembers it. The size methods and the drawing
// all call this first, so their order does not matter.
void TKXSkinPuceTitre::ChercherElement() {
    if (FElementCherche) return;
    TKXbsSkinData* skin = FSkinnable.GetKXSkinData();
    // The search is not marked as done while no skin is installed, so a later call tries again.
    if (!skin || !skin->SkinInstalle()) return;
    // Marked before the lookup, so that an element missing from the skin is not searched for at
    // every paint.
    FElementCherche = true;
    const TElementSkin* e = skin->Element(NomElement);
    if (!e || e->Etats.isEmpty()) return;
    // The "normal" state is preferred. The test above guarantees that a first state exists to fall
    // back on.
    FZoneElement = e->Etats.value(QStringLiteral("normal"), e->Etats.first());
    FBitmapElement = skin->ImageSkin(e->Image);
}

int TKXSkinPuceTitre::LargeurPuce() {
    ChercherElement();
    // The same condition decides the size here and the picture in GraphiquePuce, so the layout
    // matches what is drawn. Without a picture the bullet is a disc of 8 by 8.
    return FBitmapElement && !FZoneElement.isEmpty() ? FZoneElement.width() : 8;
}

int TKXSkinPuceTitre::HauteurPuce() {
    ChercherElement();
    return FBitmapElement && !FZoneElement.isEmpty() ? FZoneElement.height() : 8;
}

QImage TKXSkinPuceTitre::GraphiquePuce() {
    ChercherElement();
    // The skin's bitmap may hold more than the bullet, so only the zone found for it is cut out.
    if (FBitmapElement && !FZoneElement.isEmpty()) return FBitmapElement->copy(FZoneElement);
    QImage disque(LargeurPuce(), HauteurPuce(), QImage::Format_ARGB32_Premultiplied);
    disque.fill(Qt::transparent);
    QPainter p(&disque);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(VersQColor(JeuGrisGroupe().CouleurMoyen1));
    p.drawEllipse(disque.rect());
    return disque;
}

void TKXSkinPuceTitre::AppliquerSkin(TKXbsSkinData* ASkinData) {
    if (!ASkinData) return;
    ChercherElement();
    Color = ASkinData->SkinJeuxCouleurs().CouleurLight;
    CouleurTrait = ASkinData->SkinJeuxCouleurs().CouleurMoyen1;
    // Changing the font may change the automatic height, which the next paint then corrects.
    if (FSkinnable.GetUseSkinFont()) AppliquerPoliceSkin(this, ASkinData->Police(2).Font);
    update();
}

void TKXSkinPuceTitre::paintEvent(QPaintEvent* e) {
    FSkinnable.InitSiNecessaire();
    TKXCustomPuceTitre::paintEvent(e);
}

// --- Skinned rounded panel ---

TKXSkinPanelArrondi::TKXSkinPanelArrondi(QWidget* AOwner) : TKXCustomPanelArrondi(AOwner), FSkinnable(this) {
    FSkinnable.SetOnInitialiseSkinData([this](TKXbsSkinData* d) { AppliquerSkin(d); });
}

void TKXSkinPanelArrondi::AppliquerSkin(TKXbsSkinData* ASkinData) {
    if (!ASkinData) return;
    Color = ASkinData->SkinJeuxCouleurs().CouleurLight;
    // Both states take the same dark colour, so the edge looks the same when the panel is
    // disabled.
    Arrondi().GetCouleurBordure().SetCouleurActive(ASkinData->SkinJeuxCouleurs().CouleurFoncee);
    Arrondi().GetCouleurBordure().SetCouleurInactive(ASkinData->SkinJeuxCouleurs().CouleurFoncee);
}

void TKXSkinPanelArrondi::paintEvent(QPaintEvent* e) {
    // The skin's colours apply before the first paint.
    FSkinnable.InitSiNecessaire();
    TKXCustomPanelArrondi::paintEvent(e);
}

}  // namespace orv
