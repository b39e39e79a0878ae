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
    // The caption colour of a tab: a disabled control or page shows the skin's colours; an
    // enabled one the font colour of its state in the skin's "tab" element ("normal",
    // "survol", "actif", "focus"), the control's font colour where the skin gives none.
    QColor CouleurTexteOnglet(int AIndex, bool ASurvol = false) const;
    // Whether the control or its tab band has the focus.
    bool AFocus() const;
    // The fill of a tab.
    QColor CouleurOnglet(int AIndex, bool ASurvol) const;
    // The captions' font before their bold: with UseSkinFont, the skin's "tab" element's font
    // (its defaults, Arial 8, when the skin has none), or Arial at 12 px without skin data;
    // otherwise the control's own font.
    QFont PoliceOnglet() const;
    virtual void InitialiserCouleursSkin(TKXbsSkinData* ASkinData);
    // A new skin: with skin data and UseSkinFont the control takes the skin's tab font 2 px
    // taller and the tabs 6 px more than the skin font's height; the font colour becomes the
    // skin's ordinary tab text colour; then the tabs and the panel of arrows are laid out again.
    void ChangerSkinData(TKXbsSkinData* ASkinData);

    // The tabs' height; 0 leaves it to the platform.
    int HauteurOnglet() const { return FHauteurOnglet; }
    // The panel of arrows shown at the band's end while the tabs do not fit on one line (at
    // the right for tabs at the top or bottom, at the bottom for tabs at the left or right);
    // null otherwise.
    QWidget* PanneauDefilement() const { return FPanneauDefilement; }
    // The first tab shown at the band's start (left, or top for vertical tabs); the arrows
    // move it by one.
    int PremierOngletVisible() const { return FPremierOnglet; }
    void DefilerOnglets(int ADelta);
    // Whether the arrow of that direction (-1 or 1) has a tab to show.
    bool PeutDefiler(int ADelta) const;
    // The skin's picture tiled on the pages: the "fond" state of its "tab" element; null
    // when the skin has none.
    QImage ImageFondPages() const;
    // The pages' area with its rounded corners, and the same inside its outline.
    QRegion RegionPages() const;
    QRegion RegionInterieurePages() const;
    // Lays out the tab band, the pages and the panel of arrows, shown or not.
    void Disposer();

protected:
    bool event(QEvent*) override;
    void changeEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void tabInserted(int AIndex) override;
    void tabRemoved(int AIndex) override;

private:
    bool OngletsVerticaux() const { return tabPosition() == West || tabPosition() == East; }
    // The band's room along its length, less the panel of arrows.
    int LongueurUtile() const;
    // Moves the first visible tab so that the current one shows whole.
    void MontrerOngletCourant();
    QRect ZonePages() const;

    TKXCustomArrondi FArrondi;
    TKXCustomSkinnable FSkinnable;
    QRegion FRegion;
    QWidget* FPanneauDefilement = nullptr;
    int FPremierOnglet = 0;
    int FHauteurOnglet = 0;
    bool FEnDisposition = false;
};

}  // namespace orv
