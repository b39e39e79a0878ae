/*
 * Holds the state of a small mark-and-caption control, measures and paints it, and turns input
 * into state changes. Mouse release, key release and caption accelerators go through Click to the
 * virtual Basculer; SetChecked and SetState then call the virtual NotifierChangement, where
 * OnClick fires. FState and FChecked are written together, with grayed counting as unchecked.
 * Sizes come from TailleNaturelle, pure virtual in the base, so the setters resize only once
 * construction and loading are over. The skinned classes take their colours and font just before
 * painting.
 */
#include "ui/kit/controls/CheckBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/skin/Graphiques.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {

namespace {

const TJeuxCouleurs& JeuGrisCBRB() {
    static const TJeuxCouleurs jeu = JeuCouleursPredefini(JeuGris);
    return jeu;
}

}  // namespace

TKXCustomCBRB::TKXCustomCBRB(QWidget* AOwner)
    : QWidget(AOwner),
      CouleurCadre(JeuGrisCBRB().CouleurMoyen1),
      CouleurInactif(JeuGrisCBRB().CouleurMoyen1),
      FCouleurCoche(JeuGrisCBRB().CouleurFoncee),
      FCouleurEnfonce(JeuGrisCBRB().CouleurMoyen1) {
    resize(93, 17);
    // Sized by its caption, a layout neither stretches nor squeezes it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(8);
    setFont(police);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    // Setting the font above sends a FontChange to changeEvent while the object is still only a
    // TKXCustomCBRB. The flag, true until here, keeps that event from reaching TailleNaturelle,
    // which has no body at this level.
    FEnCreation = false;
}

TKXCustomCBRB::~TKXCustomCBRB() {
    FEnDestruction = true;
}

void TKXCustomCBRB::ChangerEtat(bool AValue, bool ANotifier) {
    // A grayed box has FChecked false, so comparing FChecked alone would make SetChecked(false) do
    // nothing on it. With the second test that call goes on and moves the box from cbGrayed to
    // cbUnchecked.
    if (AValue == FChecked && FState != cbGrayed) return;
    FChecked = AValue;
    FState = AValue ? cbChecked : cbUnchecked;
    update();
    // Comes last so that a handler reads the new state; a handler that sets the same value again
    // stops at the first test instead of looping.
    if (ANotifier) NotifierChangement();
}

void TKXCustomCBRB::SetChecked(bool AValue) {
    ChangerEtat(AValue, true);
}

void TKXCustomCBRB::SetCheckedSansClic(bool AValue) {
    ChangerEtat(AValue, false);
}

void TKXCustomCBRB::SetState(TCheckBoxState AValue) {
    if (FEnDestruction) return;
    FState = AValue;
    FChecked = AValue == cbChecked;
    update();
    NotifierChangement();
}

void TKXCustomCBRB::SetAutoSize(bool A) {
    FAutoSize = A;
    setSizePolicy(A ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                  A ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    if (!FEnChargement && !FEnCreation) Redimensionner();
}

void TKXCustomCBRB::SetWordWrap(bool A) {
    if (A == FWordWrap) return;
    FWordWrap = A;
    if (!FEnChargement && !FEnCreation) Redimensionner();
}

void TKXCustomCBRB::SetTransparent(bool A) {
    FTransparent = A;
    update();
}

void TKXCustomCBRB::SetCaption(const QString& ACaption) {
    if (FEnDestruction) return;
    FCaption = ACaption;
    if (!FEnChargement && !FEnCreation) Redimensionner();
    update();
}

void TKXCustomCBRB::SetCouleurCoche(TColor A) {
    FCouleurCoche = A;
    update();
}

void TKXCustomCBRB::SetCouleurEnfonce(TColor A) {
    FCouleurEnfonce = A;
    update();
}

void TKXCustomCBRB::Loaded() {
    FEnChargement = false;
    // Setters called while loading skipped their resize; this one pass covers them. OnClick calls
    // withheld meanwhile are not made up for.
    Redimensionner();
}

void TKXCustomCBRB::Click() {
    Basculer();
}

bool TKXCustomCBRB::ToucheDialogue(int AKey, Qt::KeyboardModifiers AModifiers) {
    // A hidden control does not answer: a person could not see what the key changed.
    if (!isEnabled() || !isVisibleTo(window())) return false;
    const QKeySequence mnemonique = QKeySequence::mnemonic(FCaption);
    // mnemonic gives Alt plus the letter after the ampersand, and key() drops the Alt: with
    // "&Print" both P and Alt+P match, Shift+P and Ctrl+P do not. The empty test comes first
    // because a caption without an accelerator has no first key to read.
    if (mnemonique.isEmpty() || mnemonique[0].key() != Qt::Key(AKey) ||
        (AModifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    if (focusPolicy() != Qt::NoFocus) setFocus(Qt::ShortcutFocusReason);
    Click();
    return true;
}

bool TKXCustomCBRB::ToucheDialogueFiche(QWidget* AFiche, QKeyEvent* AEvent) {
    if (!AFiche || !AEvent) return false;
    // Without Q_OBJECT our classes have no meta-object of their own: findChildren<T> would
    // take every widget for one.
    for (QWidget* w : AFiche->findChildren<QWidget*>())
        if (auto* c = dynamic_cast<TKXCustomCBRB*>(w);
            c && c->ToucheDialogue(AEvent->key(), AEvent->modifiers()))
            return true;
    return false;
}

QSize TKXCustomCBRB::sizeHint() const {
    return FAutoSize ? TailleNaturelle() : QWidget::sizeHint();
}

void TKXCustomCBRB::Redimensionner() {
    if (!FAutoSize) return;
    resize(TailleNaturelle());
    // Tells a parent layout that sizeHint has changed; without it the layout could keep the old
    // size.
    updateGeometry();
    update();
}

int TKXCustomCBRB::HauteurLigne() const {
    return QFontMetrics(font()).boundingRect(QStringLiteral("W")).height();
}

QSize TKXCustomCBRB::TailleTexte(int ALargeur) const {
    const QFontMetrics mesure(font());
    if (!FWordWrap) return {mesure.horizontalAdvance(FCaption), HauteurLigne()};
    // Wrapping an empty caption keeps the width given: clearing the caption, setting the
    // width and restoring the caption is how a container re-wraps it.
    if (FCaption.isEmpty()) return {std::max(ALargeur, 0), HauteurLigne()};
    // The height passed is far beyond an ordinary caption, so the width alone decides the line
    // breaks. The result can be narrower than ALargeur, since lines break at words, or wider when
    // one word does not fit.
    const QRect r = FCaption.isEmpty() ? QRect()
                                       : mesure.boundingRect(0, 0, std::max(ALargeur, 1), 100000,
                                                             Qt::TextWordWrap, FCaption);
    return {r.width(), std::max(r.height(), HauteurLigne())};
}

bool TKXCustomCBRB::DoitDessinerFocus() const {
    return focusPolicy() != Qt::NoFocus && hasFocus();
}

void TKXCustomCBRB::PeindreFond(QPainter& APainter) {
    if (FTransparent) {
        TKXDessinerObjet::DoTrans(APainter, this, true);
        return;
    }
    // Without a colour of its own the control shows its parent's, as Qt draws it beneath.
    if (Color) APainter.fillRect(rect(), VersQColor(*Color));
}

void TKXCustomCBRB::PeindreCaption(QPainter& APainter, int AGauche) {
    const QSize texte = TailleTexte(width() - AGauche);
    const int yt = texte.height() < height() ? (height() - texte.height()) / 2 : 1;
    // A QRect built from two points includes both. With a width of 93 and AGauche 17 the text gets
    // x 17 to 86, or mirrored 6 to 75: 70 pixels either way.
    const QRect r = DroiteAGauche() ? QRect(QPoint(6, yt), QPoint(width() - AGauche - 1, height() - 2))
                                    : QRect(QPoint(AGauche, yt), QPoint(width() - 7, height() - 2));
    APainter.setPen(isEnabled() ? palette().color(QPalette::WindowText) : VersQColor(CouleurInactif));
    APainter.setBrush(Qt::NoBrush);
    int drapeaux = (DroiteAGauche() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextShowMnemonic;
    drapeaux |= FWordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    APainter.drawText(r, drapeaux, FCaption);
}

void TKXCustomCBRB::PeindreFocus(QPainter& APainter, int ADebut, int AFin) {
    if (!DoitDessinerFocus()) return;
    const QSize naturelle = TailleNaturelle();
    const int haut = height() < naturelle.height() ? 1 : (height() - naturelle.height()) / 2 + 2;
    const int bas = height() < naturelle.height() ? height() - 1 : (height() + naturelle.height()) / 2 - 2;
    APainter.save();
    APainter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
    APainter.setBrush(Qt::NoBrush);
    // With a 1-pixel pen drawRect reaches one pixel past the rectangle on the right and below, so
    // the subtractions put the lines on AFin and bas.
    APainter.drawRect(QRect(QPoint(ADebut, haut), QPoint(AFin - 1, bas - 1)));
    APainter.restore();
}

void TKXCustomCBRB::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Peindre(p);
}

void TKXCustomCBRB::keyPressEvent(QKeyEvent* e) {
    // Enter and Escape go on to the form, which knows its default and cancel buttons.
    const bool touchesFiche =
        e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape;
    // Buttons are asked before check boxes and radio buttons, so a button that takes the letter
    // wins. A key left over goes to QWidget, which passes it to the parent.
    if (!touchesFiche &&
        (TKXbsSkinButton::ToucheDialogueFiche(window(), e) || ToucheDialogueFiche(window(), e)))
        return;
    QWidget::keyPressEvent(e);
}

void TKXCustomCBRB::keyReleaseEvent(QKeyEvent* e) {
    QWidget::keyReleaseEvent(e);
    const bool touche = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // A held key sends repeated releases marked as auto-repeat; skipping them gives one toggle, on
    // the real release. Radio buttons answer false to EstCaseACocher and do not react here.
    if (EstCaseACocher() && touche && !e->isAutoRepeat() && hasFocus() && isEnabled()) {
        update();
        Click();
    }
}

void TKXCustomCBRB::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
        FEnfonce = true;
        if (focusPolicy() != Qt::NoFocus && isEnabled() && isVisible()) setFocus(Qt::MouseFocusReason);
    }
    update();
}

void TKXCustomCBRB::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    const bool clic = FEnfonce && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    FEnfonce = false;
    update();
    // Comes after the pressed look is cleared, so a handler run by Click, even one that opens a
    // dialog, finds Enfonce() false.
    if (clic && isEnabled()) Click();
}

void TKXCustomCBRB::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
}

void TKXCustomCBRB::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

void TKXCustomCBRB::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (FEnDestruction) return;
    if (e->type() == QEvent::FontChange && !FEnChargement && !FEnCreation) Redimensionner();
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange) update();
}

// --- Check box ---

TKXCustomCheckBox::TKXCustomCheckBox(QWidget* AOwner) : TKXCustomCBRB(AOwner) {}

void TKXCustomCheckBox::NotifierChangement() {
    if (!EnChargement() && OnClick) OnClick(this);
}

void TKXCustomCheckBox::Basculer() {
    // Click is public and tests nothing itself, so a call from code on a disabled box is stopped
    // here.
    if (!isEnabled()) return;
    switch (State()) {
        case cbUnchecked:
            SetState(AllowGrayed() ? cbGrayed : cbChecked);
            break;
        case cbChecked:
            SetState(cbUnchecked);
            break;
        case cbGrayed:
            SetState(cbChecked);
            break;
    }
    update();
}

QSize TKXCustomCheckBox::TailleNaturelle() const {
    // A text 50 wide and 13 high gives 50 + 11 + 2 + 12 = 75 by max(11, 15) + 4 = 19. With
    // WordWrap and no caption, what is subtracted for TailleTexte is added back below, so a width
    // of 93 stays 93.
    const int marge = Caption().isEmpty() ? 0 : 12;
    const QSize texte = TailleTexte(width() - LargeurCase - 2 - marge);
    return {texte.width() + LargeurCase + 2 + marge, std::max(HauteurCase, texte.height() + 2) + 4};
}

void TKXCustomCheckBox::Peindre(QPainter& APainter) {
    if (FEnPeinture) return;
    FEnPeinture = true;
    // The box is drawn in an image first because the hatching of the grayed mark works on an
    // image, not through a painter.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setFont(font());
        PeindreFond(p);
        // HauteurLigne() + 6 is the natural height of one line, so the box is centred on the first
        // line and stays there when the caption wraps. A line height of 13 gives (19 - 11) / 2 =
        // 4.
        const int y0 = (HauteurLigne() + 6 - HauteurCase) / 2;
        const bool actif = isEnabled();
        const int gauche = DroiteAGauche() ? width() - LargeurCase - 1 : 1;
        p.setPen(VersQColor(actif ? CouleurCadre : CouleurInactif));
        p.setBrush(Qt::NoBrush);
        p.drawRect(gauche, y0, LargeurCase - 1, HauteurCase - 1);
        const QRect interieur(gauche + 1, y0 + 1, LargeurCase - 2, HauteurCase - 2);
        if (Enfonce())
            p.fillRect(interieur, VersQColor(CouleurEnfonce()));
        else if (actif)
            p.fillRect(interieur, VersQColor(CouleurFondCase));
        if (State() != cbUnchecked) {
            const QRect coche(gauche + (LargeurCase - LargeurCoche) / 2,
                              y0 + (HauteurCase - HauteurCoche) / 2, LargeurCoche, HauteurCoche);
            const TColor couleur = actif ? CouleurCoche() : CouleurInactif;
            if (State() == cbChecked) {
                p.fillRect(coche, VersQColor(couleur));
            } else {
                // The painter must let go of the image before DessinerHachures changes it
                // directly. begin starts again with default settings, hence the font set once
                // more; PeindreCaption and PeindreFocus choose their own pens.
                p.end();
                TKXDessinerObjet::DessinerHachures(image, coche, 3, 1, couleur);
                p.begin(&image);
                p.setFont(font());
            }
        }
        PeindreCaption(p, LargeurCase + 6);
        const int naturelle = std::min(width(), TailleNaturelle().width());
        const int reduction = Caption().isEmpty() ? 0 : 6;
        if (DroiteAGauche())
            PeindreFocus(p, width() - naturelle + 5, width());
        else
            PeindreFocus(p, 0, naturelle + 1 - reduction);
    }
    APainter.drawImage(0, 0, image);
    FEnPeinture = false;
}

// --- Radio button ---

TKXCustomRadioButton::TKXCustomRadioButton(QWidget* AOwner) : TKXCustomCBRB(AOwner) {}

void TKXCustomRadioButton::NotifierChangement() {
    // Unchecking ends here, so the SetChecked(false) below cannot start a second round or fire the
    // other button's OnClick. SetCheckedSansClic does not come through this method and leaves the
    // rest of the group as it was.
    if (!Checked()) return;
    setFocusPolicy(Qt::StrongFocus);
    if (QWidget* parent = parentWidget())
        for (QObject* enfant : parent->children()) {
            auto* autre = dynamic_cast<TKXCustomRadioButton*>(enfant);
            if (!autre || autre == this || autre->GroupeIndex != GroupeIndex) continue;
            autre->SetChecked(false);
            // Out of the tab order: the group is entered at its checked button.
            autre->setFocusPolicy(Qt::ClickFocus);
        }
    // Fired after the group is settled, so a handler does not find two buttons checked. While
    // loading, the group is still updated and just the event is held back.
    if (!EnChargement() && OnClick) OnClick(this);
}

void TKXCustomRadioButton::Basculer() {
    if (!Checked()) SetChecked(true);
    update();
}

QSize TKXCustomRadioButton::TailleNaturelle() const {
    // The 12 is kept even without a caption, unlike in the check box. A text 50 wide gives 73, in
    // which PeindreCaption's rectangle, x 17 to 66, is exactly 50 wide.
    const QSize texte = TailleTexte(width() - DiametreCercle - 12);
    return {texte.width() + DiametreCercle + 12, std::max(DiametreCercle, texte.height() + 2) + 4};
}

void TKXCustomRadioButton::Peindre(QPainter& APainter) {
    PeindreFond(APainter);
    APainter.setRenderHint(QPainter::Antialiasing, true);
    const int y0 = (HauteurLigne() + 6 - DiametreCercle) / 2;
    const bool actif = isEnabled();
    const int gauche = DroiteAGauche() ? width() - DiametreCercle - 1 : 1;
    // The half pixel puts the 1-pixel pen on pixel centres, so antialiasing does not blur it: a
    // diameter of 10 plus the pen covers 11 pixels.
    const QRectF cercle(gauche + 0.5, y0 + 0.5, DiametreCercle - 1, DiametreCercle - 1);
    APainter.setPen(VersQColor(actif ? CouleurCadre : CouleurInactif));
    if (Enfonce())
        APainter.setBrush(VersQColor(CouleurEnfonce()));
    else if (actif)
        APainter.setBrush(VersQColor(CouleurFondCase));
    else
        APainter.setBrush(Qt::NoBrush);
    APainter.drawEllipse(cercle);
    if (State() == cbChecked) {
        const int o = (DiametreCercle - DiametrePoint) / 2;
        const QColor couleur = VersQColor(actif ? CouleurCoche() : CouleurInactif);
        APainter.setPen(couleur);
        APainter.setBrush(couleur);
        APainter.drawEllipse(QRectF(gauche + o + 0.5, y0 + o + 0.5, DiametrePoint - 1, DiametrePoint - 1));
    }
    APainter.setRenderHint(QPainter::Antialiasing, false);
    PeindreCaption(APainter, DiametreCercle + 6);
    const int naturelle = std::min(width(), TailleNaturelle().width());
    if (DroiteAGauche())
        PeindreFocus(APainter, width() - naturelle + 5, width());
    else
        PeindreFocus(APainter, 0, naturelle - 5);
}

void TKXCustomRadioButton::focusInEvent(QFocusEvent* e) {
    TKXCustomCBRB::focusInEvent(e);
    // Mouse focus is left out since it comes at the press, while the click is due at the release;
    // an accelerator does its own click in ToucheDialogue.
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason) Click();
}

// --- Skinned classes ---

TKXSkinCheckBox::TKXSkinCheckBox(QWidget* AOwner) : TKXCustomCheckBox(AOwner), FSkinnable(this) {
    FSkinnable.SetOnInitialiseSkinData([this](TKXbsSkinData* d) { AppliquerSkin(d); });
}

void TKXSkinCheckBox::paintEvent(QPaintEvent* e) {
    // Must precede the base painting: it may call AppliquerSkin, whose colours and font this paint
    // then already uses.
    FSkinnable.InitSiNecessaire();
    TKXCustomCheckBox::paintEvent(e);
}

void TKXSkinCheckBox::AppliquerSkin(TKXbsSkinData* ASkinData) {
    if (!ASkinData) return;
    const TJeuxCouleurs& jeu = ASkinData->SkinJeuxCouleurs();
    // An unset Color stays unset, so the control goes on showing its parent's background under a
    // skin.
    if (Color) Color = jeu.CouleurLight;
    SetCouleurCoche(jeu.CouleurFoncee);
    SetCouleurEnfonce(jeu.CouleurMoyen1);
    if (FSkinnable.GetUseSkinFont() && ASkinData->Police(1).Font != font())
        setFont(ASkinData->Police(1).Font);
}

TKXSkinRadioButton::TKXSkinRadioButton(QWidget* AOwner) : TKXCustomRadioButton(AOwner), FSkinnable(this) {
    FSkinnable.SetOnInitialiseSkinData([this](TKXbsSkinData* d) { AppliquerSkin(d); });
}

void TKXSkinRadioButton::paintEvent(QPaintEvent* e) {
    FSkinnable.InitSiNecessaire();
    TKXCustomRadioButton::paintEvent(e);
}

void TKXSkinRadioButton::AppliquerSkin(TKXbsSkinData* ASkinData) {
    if (!ASkinData) return;
    if (Color) Color = ASkinData->SkinJeuxCouleurs().CouleurLight;
    // The pressed colour is not taken from the skin here; it stays as the constructor or
    // SetCouleurEnfonce left it.
    SetCouleurCoche(ASkinData->SkinJeuxCouleurs().CouleurFoncee);
    if (FSkinnable.GetUseSkinFont() && ASkinData->Police(0).Font != font())
        setFont(ASkinData->Police(0).Font);
}

}  // namespace orv
