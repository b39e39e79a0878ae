// The kit's own check box and radio button: a small square or circle painted in the kit's
// colours, with an optionally wrapped caption. One base holds the state, the keys, the mouse
// and the notification rules; the check box and the radio button add their geometry and
// painting; the skinned classes follow the skin.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "ui/kit/skin/Couleurs.h"
#include "ui/kit/skin/SkinData.h"

namespace orv {

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TKXCustomCBRB : public QWidget {
public:
    explicit TKXCustomCBRB(QWidget* AOwner = nullptr);
    ~TKXCustomCBRB() override;

    bool Checked() const { return FChecked; }
    // Same value on a box that is not grayed: nothing. Otherwise changes, repaints, notifies.
    void SetChecked(bool AValue);
    // The same without notifying: sets up a choice without firing its event.
    void SetCheckedSansClic(bool AValue);
    TCheckBoxState State() const { return FState; }
    // Always notifies, even with the current state.
    void SetState(TCheckBoxState AValue);
    bool AllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool A) { FAllowGrayed = A; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool A);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool A);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool A);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& ACaption);

    TColor CouleurCoche() const { return FCouleurCoche; }
    void SetCouleurCoche(TColor A);
    TColor CouleurEnfonce() const { return FCouleurEnfonce; }
    void SetCouleurEnfonce(TColor A);
    TColor CouleurCadre;
    TColor CouleurFondCase = 0xFFFFFF;
    TColor CouleurInactif;
    // The background when not transparent; null follows the parent's.
    std::optional<TColor> Color;

    // The control's own change event.
    std::function<void(QObject*)> OnClick;

    // Reading a stored form: no event fires and no resize runs until Loaded.
    void CommencerChargement() { FEnChargement = true; }
    void Loaded();
    bool EnChargement() const { return FEnChargement; }

    // The click: Basculer, then the platform's click handling.
    void Click();
    // The caption's accelerator, with or without Alt, on an enabled control: it takes the
    // focus when it can, then clicks. Whether the key was taken.
    bool ToucheDialogue(int AKey, Qt::KeyboardModifiers AModifiers);
    // The first check box or radio button of AFiche that takes the key.
    static bool ToucheDialogueFiche(QWidget* AFiche, QKeyEvent* AEvent);
    // The caption's size when AutoSize is on, so that layouts give it its room.
    QSize sizeHint() const override;
    // Sizes the control to its caption when AutoSize is on.
    void Redimensionner();
    bool Enfonce() const { return FEnfonce; }
    // The size the caption asks for: mark, gap and text, wrapped in the width when WordWrap.
    virtual QSize TailleNaturelle() const = 0;

protected:
    virtual bool DoitDessinerFocus() const;
    virtual void NotifierChangement() {}
    virtual void Basculer() {}
    virtual bool EstCaseACocher() const = 0;
    virtual void Peindre(QPainter& APainter) = 0;

    void paintEvent(QPaintEvent*) override;
    // A key the control does not use may be another control's accelerator.
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void changeEvent(QEvent*) override;

    // The height of "W" in the control's font.
    int HauteurLigne() const;
    // The caption's text size, wrapped in ALargeur when WordWrap.
    QSize TailleTexte(int ALargeur) const;
    void PeindreFond(QPainter& APainter);
    // The caption from AGauche (left to right) or up to Width - AGauche (right to left).
    void PeindreCaption(QPainter& APainter, int AGauche);
    void PeindreFocus(QPainter& APainter, int ADebut, int AFin);
    bool DroiteAGauche() const { return layoutDirection() == Qt::RightToLeft; }

    bool FEnCreation = true;
    bool FEnDestruction = false;

private:
    void ChangerEtat(bool AValue, bool ANotifier);

    bool FAutoSize = true;
    bool FWordWrap = false;
    bool FChecked = false;
    bool FAllowGrayed = false;
    TCheckBoxState FState = cbUnchecked;
    TColor FCouleurCoche;
    TColor FCouleurEnfonce;
    bool FTransparent = false;
    bool FEnfonce = false;
    bool FEnChargement = false;
    QString FCaption;
};

class TKXCustomCheckBox : public TKXCustomCBRB {
public:
    explicit TKXCustomCheckBox(QWidget* AOwner = nullptr);
    int HauteurCase = 11;
    int LargeurCase = 11;
    int HauteurCoche = 7;
    int LargeurCoche = 7;

protected:
    // Fires OnClick unless loading.
    void NotifierChangement() override;
    // Unchecked → grayed (when allowed) or checked; checked → unchecked; grayed → checked.
    void Basculer() override;
    bool EstCaseACocher() const override { return true; }
    QSize TailleNaturelle() const override;
    void Peindre(QPainter& APainter) override;

private:
    bool FEnPeinture = false;
};

class TKXCustomRadioButton : public TKXCustomCBRB {
public:
    explicit TKXCustomRadioButton(QWidget* AOwner = nullptr);
    // Radio buttons of one parent with the same value exclude each other.
    int GroupeIndex = 0;
    int DiametreCercle = 11;
    int DiametrePoint = 5;

protected:
    // Once checked: takes the tab stop, unchecks its group, fires OnClick unless loading.
    void NotifierChangement() override;
    void Basculer() override;
    bool EstCaseACocher() const override { return false; }
    QSize TailleNaturelle() const override;
    void Peindre(QPainter& APainter) override;
    // Tabbing into a group checks the button that receives the focus.
    void focusInEvent(QFocusEvent*) override;
};

class TKXSkinCheckBox : public TKXCustomCheckBox, public ISkinnable {
public:
    explicit TKXSkinCheckBox(QWidget* AOwner = nullptr);
    ORV_SKINNABLE_DELEGUE(FSkinnable)

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void AppliquerSkin(TKXbsSkinData* ASkinData);
    TKXCustomSkinnable FSkinnable;
};

class TKXSkinRadioButton : public TKXCustomRadioButton, public ISkinnable {
public:
    explicit TKXSkinRadioButton(QWidget* AOwner = nullptr);
    ORV_SKINNABLE_DELEGUE(FSkinnable)

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void AppliquerSkin(TKXbsSkinData* ASkinData);
    TKXCustomSkinnable FSkinnable;
};

}  // namespace orv
