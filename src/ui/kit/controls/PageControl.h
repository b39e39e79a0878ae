// The skinned page control: flat tabs with a rounded top-right corner in the skin's colours,
// a client area with a rounded outline, and pages whose border keeps their content clear of
// that outline.
#pragma once

#include <QTabBar>
#include <QTabWidget>

#include "ui/kit/controls/Arrondi.h"
#include "ui/kit/skin/SkinData.h"

namespace orv {

class TKXbsSkinPageControl;

class TKXbsSkinTabSheet : public QWidget {
public:
    explicit TKXbsSkinTabSheet(QWidget* AOwner = nullptr);
    int BorderWidth() const { return FBorderWidth; }
    // Never below the page control's outline width + round(0.3 × its radius).
    void SetBorderWidth(int AValeur);
    TKXbsSkinPageControl* PageControl() const;

protected:
    void changeEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    int FBorderWidth = 5;
};

class TKXbsSkinPageControl : public QTabWidget, public IArrondissable, public ISkinnable {
public:
    explicit TKXbsSkinPageControl(QWidget* AOwner = nullptr);
    ORV_ARRONDISSABLE_DELEGUE(FArrondi)
    ORV_SKINNABLE_DELEGUE(FSkinnable)

    // The kit draws the tabs; false leaves them to the platform.
    bool KXMode = true;
    int KXRayonCourbure = 7;
    TKXCustomArrondi& Arrondi() { return FArrondi; }

    // Unset until the skin applies: the values without skin stand in.
    std::optional<TColor> CouleurFond, CouleurOngletInactif, CouleurOngletActif, CouleurTexteActifInactive,
        CouleurTexteInactifInactive;

    // Adds a page with its caption.
    TKXbsSkinTabSheet* AjouterPage(const QString& ACaption);
    // The shape of a tab: square but for its top-right corner, rounded with radius R.
    static QRegion RegionOnglet(const QSize& ATaille, int ARayon);
    // The caption colour of a tab: a disabled control or page shows the skin's colours.
    QColor CouleurTexteOnglet(int AIndex) const;
    // The fill of a tab.
    QColor CouleurOnglet(int AIndex, bool ASurvol) const;
    // The captions' font before their bold: with UseSkinFont, the skin's "tab" element's font
    // (its defaults, Arial 8, when the skin has none), or Arial at 12 px without skin data;
    // otherwise the control's own font.
    QFont PoliceOnglet() const;
    virtual void InitialiserCouleursSkin(TKXbsSkinData* ASkinData);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    TKXCustomArrondi FArrondi;
    TKXCustomSkinnable FSkinnable;
    QRegion FRegion;
};

}  // namespace orv
