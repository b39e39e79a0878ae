/*
 * Gives a widget a rounded outline: a region computed from its rectangle, radius and corner set is
 * installed as the widget's mask, and a border line may be painted along it. Setters mark the
 * region stale through one shared flag, then try to install it and request a repaint. An event
 * filter on the owner does the same on resize, and retries a pending installation on show, so
 * painting never touches the mask. Radius and corner changes also travel down to descendants that
 * follow their parent, while turning a link on copies the nearest rounded ancestor's value.
 */
#include "ui/kit/controls/Arrondi.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include "ui/kit/skin/JeuxCouleurs.h"
#include "ui/kit/skin/Menus.h"

namespace orv {

namespace {

// The search starts above AControle and passes through widgets that are not rounded. A null
// control or a chain without a rounded widget gives nullptr.
IArrondissable* ArrondissableAncetre(QWidget* AControle) {
    for (QWidget* w = AControle ? AControle->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* a = dynamic_cast<IArrondissable*>(w)) return a;
    return nullptr;
}

// Pushes a value to the descendants that follow their parent; one that does not is skipped
// with its subtree, one that is not rounded is searched through.
template <class Suit, class Donne>
void PousserAuxFils(QWidget* AControle, const Suit& suit, const Donne& donne) {
    for (QObject* o : AControle->children()) {
        auto* fils = qobject_cast<QWidget*>(o);
        if (!fils) continue;
        // No recursion below a rounded child: a setter that delegates to TKXCustomArrondi pushes
        // the value on to its own descendants.
        if (auto* a = dynamic_cast<IArrondissable*>(fils)) {
            if (suit(*a)) donne(*a);
        } else {
            PousserAuxFils(fils, suit, donne);
        }
    }
}

}  // namespace

// Watches the owner's resizes and shows: the outline is installed there, before the window
// system is asked to paint, and not from the owner's paint.
class TKXCustomArrondi::Surveillant : public QObject {
public:
    explicit Surveillant(TKXCustomArrondi& AArrondi) : FArrondi(AArrondi) {}
    bool eventFilter(QObject*, QEvent* AEvent) override {
        switch (AEvent->type()) {
            case QEvent::Resize:
                // Qt sends the resize event once the geometry has changed, so the owner's
                // rectangle already has its new size here.
                FArrondi.FMAJregion = true;
                FArrondi.InstallerSiNecessaire();
                break;
            case QEvent::Show:
            case QEvent::Polish:
                FArrondi.InstallerSiNecessaire();
                break;
            default:
                break;
        }
        // The event is only observed; returning true would keep it from the owner's own handlers.
        return false;
    }

private:
    TKXCustomArrondi& FArrondi;
};

TKXCustomArrondi::TKXCustomArrondi(QWidget* AParent) : FCouleurBordure(AParent), FParent(AParent) {
    const TColor gris = JeuCouleursPredefini(JeuGris).CouleurMoyen1;
    FCouleurBordure.SetParent(nullptr);
    FCouleurBordure.SetCouleurActive(gris);
    FCouleurBordure.SetCouleurInactive(gris);
    FCouleurBordure.SetParent(AParent);
    if (AParent) {
        FSurveillant = std::make_unique<Surveillant>(*this);
        AParent->installEventFilter(FSurveillant.get());
    }
}

// The owner must still be alive here. An outline held as a member of its widget meets this, since
// members are destroyed before the QWidget base.
TKXCustomArrondi::~TKXCustomArrondi() {
    if (FParent && FSurveillant) FParent->removeEventFilter(FSurveillant.get());
    FSurveillant.reset();
    FParent = nullptr;
    FCouleurBordure.SetParent(nullptr);
}

QRect TKXCustomArrondi::ZoneContour() const {
    return FZoneContour ? FZoneContour() : FParent->rect();
}

// Leaving window mode removes the mask. The flag stays set, because installation stops at
// FContour, so the next border-only paint computes its region afresh.
void TKXCustomArrondi::SetContourFenetre(bool AContour) {
    FContour = AContour;
    if (!AContour && FParent && !FRegionInstallee.isEmpty()) {
        FParent->clearMask();
        FRegionInstallee = QRegion();
    }
    FMAJregion = true;
    InstallerSiNecessaire();
}

void TKXCustomArrondi::SetMAJRegion(bool AMAJRegion) {
    FMAJregion = AMAJRegion;
    if (AMAJRegion) InstallerSiNecessaire();
}

// Each early exit up to the empty-zone test leaves the region stale, so a later event or setter
// tries again.
void TKXCustomArrondi::InstallerSiNecessaire() {
    // Inside a paint (a painter open on the owner), the next resize or show installs it.
    if (!FParent || !FContour || !FMAJregion || FWindowRgn || FParent->paintingActive()) return;
    const QRect zone = ZoneContour();
    if (zone.isEmpty()) return;
    QRegion region;
    CalculerRegion(region, zone, FCoinsArrondis, FRayonCourbure);
    FMAJregion = false;
    // The actual mask is compared too, so a mask changed elsewhere is replaced even when the
    // computed region is the same.
    if (region == FRegionInstallee && FParent->mask() == region) return;
    FRegionInstallee = region;
    FWindowRgn = true;
    InstallerRegion(region);
    FWindowRgn = false;
}

void TKXCustomArrondi::Repeindre() {
    if (!FParent) return;
    InstallerSiNecessaire();
    FParent->update();
}

// Setting the current radius returns before the link to the parent is cut.
void TKXCustomArrondi::SetRayonCourbure(int ARayonCourbure) {
    if (ARayonCourbure == FRayonCourbure) return;
    // An explicit radius detaches the control from its parent; so does one pushed down.
    FParentRayonCourbure = false;
    FRayonCourbure = ARayonCourbure;
    if (FParent)
        PousserAuxFils(
            FParent, [](IArrondissable& a) { return a.GetParentRayonCourbure(); },
            [&](IArrondissable& a) { a.SetRayonCourbure(ARayonCourbure); });
    FMAJregion = true;
    Repeindre();
}

void TKXCustomArrondi::SetParentRayonCourbure(bool AParentRayonCourbure) {
    FParentRayonCourbure = AParentRayonCourbure;
    if (!AParentRayonCourbure) return;
    if (IArrondissable* a = ArrondissableAncetre(FParent)) {
        // The field is written directly because SetRayonCourbure would clear the link that was
        // just set.
        FRayonCourbure = a->GetRayonCourbure();
        FMAJregion = true;
        Repeindre();
    }
}

void TKXCustomArrondi::SetCoinsArrondis(TCoinsArrondis ACoinsArrondis) {
    if (ACoinsArrondis == FCoinsArrondis) return;
    // A set pushed down by the parent is the parent's: the control keeps following.
    if (FParentCoinsArrondis)
        if (IArrondissable* a = ArrondissableAncetre(FParent); a && a->GetCoinsArrondis() != ACoinsArrondis)
            FParentCoinsArrondis = false;
    // Stored before the push: each following child compares the new set with its nearest rounded
    // ancestor's, and would stop following if it still read the old one.
    FCoinsArrondis = ACoinsArrondis;
    if (FParent)
        PousserAuxFils(
            FParent, [](IArrondissable& a) { return a.GetParentCoinsArrondis(); },
            [&](IArrondissable& a) { a.SetCoinsArrondis(ACoinsArrondis); });
    FMAJregion = true;
    Repeindre();
}

void TKXCustomArrondi::SetParentCoinsArrondis(bool AParentCoinsArrondis) {
    FParentCoinsArrondis = AParentCoinsArrondis;
    if (!AParentCoinsArrondis) return;
    if (IArrondissable* a = ArrondissableAncetre(FParent)) {
        FCoinsArrondis = a->GetCoinsArrondis();
        FMAJregion = true;
        Repeindre();
    }
}

void TKXCustomArrondi::SetBordure(bool ABordure) {
    if (ABordure == FBordure) return;
    FBordure = ABordure;
    FMAJregion = true;
    Repeindre();
}

void TKXCustomArrondi::SetLargeurBordure(int ALargeurBordure) {
    if (ALargeurBordure == FLargeurBordure) return;
    FLargeurBordure = ALargeurBordure;
    FMAJregion = true;
    Repeindre();
}

// With radius 8, a 10 by 40 rectangle gives 10, its smaller side, because 10 < 16; a 16 by 16 one
// keeps 8.
int TKXCustomArrondi::RayonEffectif(const QRect& ARect, int ARayonCourbure) {
    if (ARect.width() < 2 * ARayonCourbure || ARect.height() < 2 * ARayonCourbure)
        return std::min(ARect.width(), ARect.height());
    return ARayonCourbure;
}

void TKXCustomArrondi::CalculerRegion(QRegion& Aregion, const QRect& ARect, TCoinsArrondis ACoinsArrondis,
                                      int ARayonCourbure) {
    // The set lists rounded corners, while the flags passed are true for corners outside it. The
    // default set is 2 + 4 + 8 = 14, so only the top-left flag is true.
    Aregion = RegionArrondie(ARect, ARayonCourbure, !(ACoinsArrondis & Coin(akHautGauche)),
                             !(ACoinsArrondis & Coin(akBasGauche)), !(ACoinsArrondis & Coin(akHautDroit)),
                             !(ACoinsArrondis & Coin(akBasDroit)));
}

void TKXCustomArrondi::EncadrerRegion(QPainter* ACanvas, const QRegion& ARegion, QColor ACouleur) const {
    if (!ACanvas) return;
    const int l = FLargeurBordure;
    // A point is interior when its neighbours at distance l on all four sides are in the region
    // too. For a 100 by 50 rectangle at the origin and l = 2, that leaves x 2 to 97 and y 2 to 47,
    // hence a band 2 pixels thick.
    const QRegion interieur = ARegion & ARegion.translated(l, 0) & ARegion.translated(-l, 0) &
                              ARegion.translated(0, l) & ARegion.translated(0, -l);
    // The clip replaces the caller's, so the painter's state is saved and restored around it.
    ACanvas->save();
    ACanvas->setClipRegion(ARegion - interieur);
    ACanvas->fillRect(ARegion.boundingRect(), ACouleur);
    ACanvas->restore();
}

void TKXCustomArrondi::AppliquerArrondis(bool APourContour, QPainter* ACanvas, QRegion& Aregion,
                                         const QRect& ARect, bool) {
    if (FWindowRgn || !FParent) return;
    const QColor couleur = VersQColor(FCouleurBordure.GetCouleur(FParent->isEnabled()));
    if (APourContour) {
        // The installed outline; one still to install (a paint before any resize or show)
        // is only computed, for the border line: its installation waits for the next resize
        // or show, out of the paint.
        if (FMAJregion || FRegionInstallee.isEmpty())
            CalculerRegion(Aregion, ARect, FCoinsArrondis, FRayonCourbure);
        else
            Aregion = FRegionInstallee;
        if (FBordure && FLargeurBordure != 0) EncadrerRegion(ACanvas, Aregion, couleur);
    } else if (FBordure && FLargeurBordure != 0) {
        // Here Aregion is the caller's cache: it is refilled only when stale, so the caller must
        // pass the same object at each paint. The window branch leaves the flag set, as its mask
        // is still to be installed.
        if (FMAJregion) {
            CalculerRegion(Aregion, ARect, FCoinsArrondis, FRayonCourbure);
            FMAJregion = false;
        }
        EncadrerRegion(ACanvas, Aregion, couleur);
    }
}

void TKXCustomArrondi::InvalidateNC() {
    if (FParent) FParent->update();
}

// --- The rounded panel ---

TKXCustomPanelArrondi::TKXCustomPanelArrondi(QWidget* AOwner) : QWidget(AOwner), FArrondi(this) {
    QFont police(QStringLiteral("Arial"));
    police.setPointSize(8);
    setFont(police);
    FArrondi.SetLargeurBordure(1);
    FArrondi.SetMAJRegion(true);
    // Radius and corners follow the nearest rounded ancestor from the start.
    if (auto* a = dynamic_cast<IArrondissable*>(parentWidget())) {
        // Both links are true by default; setting them again is what copies the ancestor's present
        // values.
        FArrondi.SetParentRayonCourbure(true);
        FArrondi.SetParentCoinsArrondis(true);
        (void)a;
    }
}

void TKXCustomPanelArrondi::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor fond = Color ? VersQColor(*Color) : palette().color(backgroundRole());
    p.fillRect(rect(), fond);
    if (!Caption.isEmpty()) {
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, Caption);
    }
    // Drawn last, so that the background and caption do not cover the border line.
    FArrondi.AppliquerArrondis(true, &p, FRegion, rect(), true);
}

void TKXCustomPanelArrondi::resizeEvent(QResizeEvent* e) {
    // The event filter ran before this handler, so this pass normally finds region and mask
    // unchanged and installs nothing.
    FArrondi.SetMAJRegion(true);
    QWidget::resizeEvent(e);
}

}  // namespace orv
