// Containers and titles of the administration screens: the group box (a rounded frame with
// its caption above, or a working check box as caption), the skinned panel (follows the skin,
// reports its resizes and paints) and the bullet title (a bullet, the caption and a rule).
// Group boxes and skinned panels can pass their enabled state down to their descendants.
#pragma once

#include <QFrame>
#include <QImage>
#include <functional>
#include <optional>

#include "ui/kit/controls/Arrondi.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/TransmetteurActivation.h"
#include "ui/kit/skin/SkinData.h"

namespace orv {

class TKXCustomGroupBox : public QWidget, public IArrondissable, public ITransmetteurActivable {
public:
    explicit TKXCustomGroupBox(QWidget* AOwner = nullptr);
    ORV_ARRONDISSABLE_DELEGUE(FArrondi)
    ORV_TRANSMETTEUR_DELEGUE(FTransmetteur)

    // Changing Enabled also changes the descendants.
    bool GestionActivation = true;
    TColor CouleurTitreInactif;
    // The background; none: the parent's.
    std::optional<TColor> Color;

    int BorderWidth() const { return FBorderWidth; }
    // Never below the outline's border width + round(0.3 × its radius), so that the content
    // stays clear of the rounded corners.
    void SetBorderWidth(int AValeur);
    void SetEnabled(bool AValeur);
    virtual QString Caption() const { return FCaption; }
    virtual void SetCaption(const QString& ACaption);
    // The caption line's height ("W" in the font).
    int HauteurTitre() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    // The content's margins: the border on each side, the caption line above.
    virtual void AjusterMarges();
    TKXCustomArrondi FArrondi;
    TKXTransmetteurActivation FTransmetteur;

private:
    int FBorderWidth = 10;
    QString FCaption;
};

using TKXGroupBox = TKXCustomGroupBox;

class TKXSkinGroupBox : public TKXCustomGroupBox, public ISkinnable {
public:
    explicit TKXSkinGroupBox(QWidget* AOwner = nullptr);
    ORV_SKINNABLE_DELEGUE(FSkinnable)

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void AppliquerSkin(TKXbsSkinData* ASkinData);
    TKXCustomSkinnable FSkinnable;
};

// A group box whose caption is a check box.
class TKXCustomCheckBoxGroupBox : public TKXCustomGroupBox {
public:
    explicit TKXCustomCheckBoxGroupBox(QWidget* AOwner = nullptr);
    QString Caption() const override { return FCheckBox->Caption(); }
    void SetCaption(const QString& ACaption) override;
    bool CBChecked() const { return FCheckBox->Checked(); }
    void SetCBChecked(bool A) { FCheckBox->SetChecked(A); }
    TCheckBoxState CBState() const { return FCheckBox->State(); }
    void SetCBState(TCheckBoxState A) { FCheckBox->SetState(A); }
    bool CBAllowGrayed() const { return FCheckBox->AllowGrayed(); }
    void SetCBAllowGrayed(bool A) { FCheckBox->SetAllowGrayed(A); }
    void SetOnCBClick(std::function<void(QObject*)> A) { FCheckBox->OnClick = std::move(A); }
    TKXCustomCheckBox* CheckBox() const { return FCheckBox; }

protected:
    void AjusterMarges() override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;
    void PlacerCheckBox();
    TKXCustomCheckBox* FCheckBox;
};

class TKXSkinCheckBoxGroupBox : public TKXCustomCheckBoxGroupBox, public ISkinnable {
public:
    explicit TKXSkinCheckBoxGroupBox(QWidget* AOwner = nullptr);
    ORV_SKINNABLE_DELEGUE(FSkinnable)

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void AppliquerSkin(TKXbsSkinData* ASkinData);
    TKXCustomSkinnable FSkinnable;
};

// A plain panel that follows the skin and tells of its resizes and paints.
class TKXCustomSkinPanel : public QFrame, public ISkinnable, public ITransmetteurActivable {
public:
    explicit TKXCustomSkinPanel(QWidget* AOwner = nullptr);
    ORV_SKINNABLE_DELEGUE(FSkinnable)
    ORV_TRANSMETTEUR_DELEGUE(FTransmetteur)

    bool GestionActivation = false;
    std::optional<TColor> Color;
    std::function<void(QObject*)> OnPreResize, OnPostResize, OnPaint, OnChangementAffichage;
    std::function<void(TKXbsSkinData*)> OnPostInitSkinData;
    void SetEnabled(bool AValeur);
    // Reading a stored form: no resize event until Loaded.
    void CommencerChargement() { FEnChargement = true; }
    void Loaded() { FEnChargement = false; }

protected:
    virtual void AppliquerSkin(TKXbsSkinData* ASkinData);
    virtual void AvantRedimensionnement();
    virtual void ApresRedimensionnement();
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    TKXCustomSkinnable FSkinnable;
    TKXTransmetteurActivation FTransmetteur;
    bool FEnChargement = false;
};

using TKXSkinPanel = TKXCustomSkinPanel;

// A title: a bullet, the caption at the bottom and a rule after it.
class TKXCustomPuceTitre : public QWidget {
public:
    explicit TKXCustomPuceTitre(QWidget* AOwner = nullptr);
    // The height follows the bullet, the text line and the second picture.
    bool VertAutoSize = true;
    TColor CouleurTrait;
    int LargeurTrait = 1;
    QImage Picture;
    QImage ImageSecondaire;
    bool Transparent = false;
    std::optional<TColor> Color;
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& ACaption);

    virtual int LargeurPuce() { return Picture.width(); }
    virtual int HauteurPuce() { return Picture.height(); }
    virtual QImage GraphiquePuce() { return Picture; }
    // The height VertAutoSize gives.
    int HauteurAutomatique();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString FCaption;
};

using TKXPuceTitre = TKXCustomPuceTitre;

class TKXSkinPuceTitre : public TKXCustomPuceTitre, public ISkinnable {
public:
    explicit TKXSkinPuceTitre(QWidget* AOwner = nullptr);
    ORV_SKINNABLE_DELEGUE(FSkinnable)
    QString NomElement = QStringLiteral("puce");
    // 8 × 8 without a bullet element in the skin.
    int LargeurPuce() override;
    int HauteurPuce() override;
    // The skin's bullet, or a grey disc.
    QImage GraphiquePuce() override;

protected:
    virtual void AppliquerSkin(TKXbsSkinData* ASkinData);
    void paintEvent(QPaintEvent*) override;

private:
    void ChercherElement();
    TKXCustomSkinnable FSkinnable;
    bool FElementCherche = false;
    QRect FZoneElement;
    const QImage* FBitmapElement = nullptr;
};

// The rounded panel in the skin's colours, from its first paint.
class TKXSkinPanelArrondi : public TKXCustomPanelArrondi, public ISkinnable {
public:
    explicit TKXSkinPanelArrondi(QWidget* AOwner = nullptr);
    ORV_SKINNABLE_DELEGUE(FSkinnable)

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void AppliquerSkin(TKXbsSkinData* ASkinData);
    TKXCustomSkinnable FSkinnable;
};

}  // namespace orv
