// The rounded outline every window of the administration interface wears: the region of
// its rectangle with rounded corners (the top-left one square by default, radius 8),
// installed as the control's mask so that corners are cut off and clicks outside the curve
// fall through, and an optional border line along it in a colour that follows the enabled
// state. Radius and corners may follow the nearest rounded ancestor; changing them on a
// container pushes them down to the descendants that follow. The rounded panel is the
// simplest user.
#pragma once

#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/kit/skin/Couleurs.h"

class QPainter;

namespace orv {

enum TCoinsArrondisKind : uint8_t { akHautGauche, akBasGauche, akHautDroit, akBasDroit };
// Bit 0 top left, 1 bottom left, 2 top right, 3 bottom right: a corner in the set is rounded.
using TCoinsArrondis = uint8_t;
constexpr TCoinsArrondis Coin(TCoinsArrondisKind k) {
    return TCoinsArrondis(1u << k);
}
inline constexpr TCoinsArrondis CoinsArrondisDefaut =
    Coin(akBasGauche) | Coin(akHautDroit) | Coin(akBasDroit);

struct IArrondissable {
    // {0DFAF31E-B697-40A4-917B-A68180A263B6}
    virtual ~IArrondissable() = default;
    virtual int GetRayonCourbure() = 0;
    virtual void SetRayonCourbure(int ARayonCourbure) = 0;
    virtual bool GetParentRayonCourbure() = 0;
    virtual void SetParentRayonCourbure(bool AParentRayonCourbure) = 0;
    virtual TCoinsArrondis GetCoinsArrondis() = 0;
    virtual void SetCoinsArrondis(TCoinsArrondis ACoinsArrondis) = 0;
    virtual bool GetParentCoinsArrondis() = 0;
    virtual void SetParentCoinsArrondis(bool AParentCoinsArrondis) = 0;
    virtual bool GetBordure() = 0;
    virtual void SetBordure(bool ABordure) = 0;
    virtual int GetLargeurBordure() = 0;
    virtual void SetLargeurBordure(int ALargeurBordure) = 0;
    virtual TKXCouleurActive& GetCouleurBordure() = 0;
    virtual void SetCouleurBordure(const TKXCouleurActive& ACouleurBordure) = 0;
    virtual bool GetMAJRegion() = 0;
    virtual void SetMAJRegion(bool AMAJRegion) = 0;
    virtual void AppliquerArrondis(bool APourContour, QPainter* ACanvas, QRegion& Aregion, const QRect& ARect,
                                   bool APaint) = 0;
    virtual void InvalidateNC() = 0;
};

// Forms are built by code here, never read from a stream: the "while being read" cases of
// the parent links never arise.
class TKXCustomArrondi {
public:
    explicit TKXCustomArrondi(QWidget* AParent);
    virtual ~TKXCustomArrondi();
    TKXCustomArrondi(const TKXCustomArrondi&) = delete;
    TKXCustomArrondi& operator=(const TKXCustomArrondi&) = delete;

    int GetRayonCourbure() const { return FRayonCourbure; }
    void SetRayonCourbure(int ARayonCourbure);
    bool GetParentRayonCourbure() const { return FParentRayonCourbure; }
    void SetParentRayonCourbure(bool AParentRayonCourbure);
    TCoinsArrondis GetCoinsArrondis() const { return FCoinsArrondis; }
    void SetCoinsArrondis(TCoinsArrondis ACoinsArrondis);
    bool GetParentCoinsArrondis() const { return FParentCoinsArrondis; }
    void SetParentCoinsArrondis(bool AParentCoinsArrondis);
    bool GetBordure() const { return FBordure; }
    void SetBordure(bool ABordure);
    int GetLargeurBordure() const { return FLargeurBordure; }
    void SetLargeurBordure(int ALargeurBordure);
    TKXCouleurActive& GetCouleurBordure() { return FCouleurBordure; }
    void SetCouleurBordure(const TKXCouleurActive&) { Repeindre(); }
    bool GetMAJRegion() const { return FMAJregion; }
    // Marks the region stale and, outside a paint, installs it again at once.
    void SetMAJRegion(bool AMAJRegion);
    // Whether the outline cuts the owner's window (the default) or is only a border line
    // drawn along a region the owner paints (AppliquerArrondis without APourContour).
    void SetContourFenetre(bool AContour);
    // The rectangle the window outline follows; the owner's rectangle unless told.
    void SetZoneContour(std::function<QRect()> AZone) { FZoneContour = std::move(AZone); }
    // Computes and installs the window outline now when it is stale. The owner's resize and
    // show call it through the outline's own watch of its events, never a paint: a window
    // system that repaints while the region changes would otherwise show the window blank.
    void InstallerSiNecessaire();
    // The region the owner wears, installed or about to be.
    const QRegion& RegionInstallee() const { return FRegionInstallee; }

    // The region of a rectangle: radius cut to the smaller side when the rectangle is
    // smaller than twice the radius, an ellipse 2r + 1 wide at the rounded corners.
    static void CalculerRegion(QRegion& Aregion, const QRect& ARect, TCoinsArrondis ACoinsArrondis,
                               int ARayonCourbure);
    static int RayonEffectif(const QRect& ARect, int ARayonCourbure);
    void AppliquerArrondis(bool APourContour, QPainter* ACanvas, QRegion& Aregion, const QRect& ARect,
                           bool APaint);
    void InvalidateNC();

    // Whether the outline is being installed: calls meanwhile do nothing.
    bool InstallationEnCours() const { return FWindowRgn; }

protected:
    // Installs the region as the owner's mask. A platform may repaint while it does, which
    // calls AppliquerArrondis again: the guard makes that call do nothing.
    virtual void InstallerRegion(const QRegion& ARegion) { FParent->setMask(ARegion); }

private:
    class Surveillant;
    friend class Surveillant;
    QRect ZoneContour() const;
    void Repeindre();
    void EncadrerRegion(QPainter* ACanvas, const QRegion& ARegion, QColor ACouleur) const;

    int FRayonCourbure = 8;
    TCoinsArrondis FCoinsArrondis = CoinsArrondisDefaut;
    bool FBordure = false;
    int FLargeurBordure = 2;
    TKXCouleurActive FCouleurBordure;
    bool FParentRayonCourbure = true;
    bool FParentCoinsArrondis = true;
    bool FMAJregion = true;
    bool FWindowRgn = false;
    // Whether the outline is the owner's window outline (AppliquerArrondis with APourContour):
    // until the first such paint, or for a border-only outline, no mask is installed.
    bool FContour = true;
    QRegion FRegionInstallee;
    std::function<QRect()> FZoneContour;
    QWidget* FParent;
    std::unique_ptr<QObject> FSurveillant;
};

// Forwards IArrondissable to the outline a control owns.
#define ORV_ARRONDISSABLE_DELEGUE(a)                                                             \
    int GetRayonCourbure() override {                                                            \
        return a.GetRayonCourbure();                                                             \
    }                                                                                            \
    void SetRayonCourbure(int v) override {                                                      \
        a.SetRayonCourbure(v);                                                                   \
    }                                                                                            \
    bool GetParentRayonCourbure() override {                                                     \
        return a.GetParentRayonCourbure();                                                       \
    }                                                                                            \
    void SetParentRayonCourbure(bool v) override {                                               \
        a.SetParentRayonCourbure(v);                                                             \
    }                                                                                            \
    TCoinsArrondis GetCoinsArrondis() override {                                                 \
        return a.GetCoinsArrondis();                                                             \
    }                                                                                            \
    void SetCoinsArrondis(TCoinsArrondis v) override {                                           \
        a.SetCoinsArrondis(v);                                                                   \
    }                                                                                            \
    bool GetParentCoinsArrondis() override {                                                     \
        return a.GetParentCoinsArrondis();                                                       \
    }                                                                                            \
    void SetParentCoinsArrondis(bool v) override {                                               \
        a.SetParentCoinsArrondis(v);                                                             \
    }                                                                                            \
    bool GetBordure() override {                                                                 \
        return a.GetBordure();                                                                   \
    }                                                                                            \
    void SetBordure(bool v) override {                                                           \
        a.SetBordure(v);                                                                         \
    }                                                                                            \
    int GetLargeurBordure() override {                                                           \
        return a.GetLargeurBordure();                                                            \
    }                                                                                            \
    void SetLargeurBordure(int v) override {                                                     \
        a.SetLargeurBordure(v);                                                                  \
    }                                                                                            \
    TKXCouleurActive& GetCouleurBordure() override {                                             \
        return a.GetCouleurBordure();                                                            \
    }                                                                                            \
    void SetCouleurBordure(const TKXCouleurActive& v) override {                                 \
        a.SetCouleurBordure(v);                                                                  \
    }                                                                                            \
    bool GetMAJRegion() override {                                                               \
        return a.GetMAJRegion();                                                                 \
    }                                                                                            \
    void SetMAJRegion(bool v) override {                                                         \
        a.SetMAJRegion(v);                                                                       \
    }                                                                                            \
    void AppliquerArrondis(bool c, QPainter* p, QRegion& r, const QRect& rc, bool pa) override { \
        a.AppliquerArrondis(c, p, r, rc, pa);                                                    \
    }                                                                                            \
    void InvalidateNC() override {                                                               \
        a.InvalidateNC();                                                                        \
    }

// A panel with the rounded outline: "Arial" 8 black, no bevel, radius 8, the default corners,
// following its parent, no border line (width 1, grey set's Moyen1).
class TKXCustomPanelArrondi : public QWidget, public IArrondissable {
public:
    explicit TKXCustomPanelArrondi(QWidget* AOwner = nullptr);
    ORV_ARRONDISSABLE_DELEGUE(FArrondi)
    TKXCustomArrondi& Arrondi() { return FArrondi; }
    QString Caption;
    // The panel's colour; none: the parent's (ParentColor).
    std::optional<TColor> Color;
    const QRegion& Region() const { return FRegion; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QRegion FRegion;
    TKXCustomArrondi FArrondi;
};

using TKXPanelArrondi = TKXCustomPanelArrondi;

}  // namespace orv
