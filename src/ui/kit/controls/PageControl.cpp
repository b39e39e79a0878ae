/*
 * Draws and lays out a tab control whose band, overflow arrows and pages take their colours, fonts
 * and shapes from the skin. The bar and the arrows are helper widgets that hold only a pointer to
 * the page control and ask it for what they paint. Changes of size, tabs, font or skin end in
 * Disposer, which places the band, the pages and the arrow panel after the Qt base class has done
 * its own layout. Scrolling changes FPremierOnglet first, then Disposer shifts the whole bar to
 * match. Each page paints its own background, clipped to the region inside the outline.
 */
#include "ui/kit/controls/PageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// The width of each arrow of the overflow panel: the pack's default item height, which is
// not given; that of the kit's scroll bar arrows.
constexpr int HauteurElementParDefaut = 16;
// The overflow panel: the two arrows and 2 pixels.
constexpr int LargeurPanneauDefilement = 2 * HauteurElementParDefaut + 2;

// The kit's tab bar: each tab in its shape, filled as the page control says. It never scrolls
// its tabs itself: the page control gives it the room of every tab and moves it.
class TBarreOngletsKX : public QTabBar {
public:
    explicit TBarreOngletsKX(TKXbsSkinPageControl* APages) : QTabBar(APages), FPages(APages) {
        // Hover is shown without a button held down, so move events are needed at all times.
        setMouseTracking(true);
        setDrawBase(false);
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideNone);
        // Disposer may make the bar longer than its tabs; they must keep their own size instead of
        // stretching to fill it.
        setExpanding(false);
    }
    // The tabs are measured again: their height may have changed without the font.
    void Remesurer() { setIconSize(iconSize()); }

protected:
    // Only the thickness across the band is replaced; the length along it stays the one Qt
    // measures from the caption and the bar's font.
    QSize tabSizeHint(int AIndex) const override {
        QSize taille = QTabBar::tabSizeHint(AIndex);
        // Vertical tabs are turned: their height is across the band.
        if (FPages->HauteurOnglet() > 0) {
            if (Vertical())
                taille.setWidth(FPages->HauteurOnglet());
            else
                taille.setHeight(FPages->HauteurOnglet());
        }
        return taille;
    }
    bool Vertical() const { return shape() == RoundedWest || shape() == RoundedEast; }
    void paintEvent(QPaintEvent* e) override {
        if (!FPages->KXMode) {
            QTabBar::paintEvent(e);
            return;
        }
        QPainter p(this);
        // The whole band is filled first because the rounded corner of each tab leaves some of it
        // uncovered.
        p.fillRect(rect(), VersQColor(FPages->CouleurFond.value_or(0xF0F0F0)));
        // The hovered tab is worked out afresh at each paint and not stored; with the cursor off
        // the tabs it is -1, which matches no index.
        const int survol = tabAt(mapFromGlobal(QCursor::pos()));
        // The current tab last, above its neighbours.
        for (int passe = 0; passe < 2; ++passe)
            for (int i = 0; i < count(); ++i) {
                if ((i == currentIndex()) != (passe == 1)) continue;
                const QRect r = tabRect(i);
                p.save();
                // A vertical tab is drawn as a horizontal one turned by a quarter: reading
                // upwards at the left, downwards at the right.
                QSize taille = r.size();
                // After the turn, x runs up the screen and y to the right. A tab 24 wide and 80
                // high is then drawn as one of 80 × 24, so all the drawing below uses the same
                // horizontal coordinates for the three cases.
                if (shape() == RoundedWest) {
                    p.translate(r.left(), r.bottom() + 1);
                    p.rotate(-90);
                    taille.transpose();
                } else if (shape() == RoundedEast) {
                    p.translate(r.right() + 1, r.top());
                    p.rotate(90);
                    taille.transpose();
                } else {
                    p.translate(r.topLeft());
                }
                // The clip is set after the turn, so the rounded corner turns with the tab. It
                // also bounds the focus outline and the caption until restore() drops it.
                p.setClipRegion(TKXbsSkinPageControl::RegionOnglet(taille, FPages->KXRayonCourbure));
                p.fillRect(QRect(QPoint(), taille), FPages->CouleurOnglet(i, i == survol));
                if (i == currentIndex() && FPages->AFocus()) {
                    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
                    // The right end is held back by the radius to keep the dots clear of the
                    // rounded corner: for 80 × 24 and radius 7 the rectangle runs from (2, 2) to
                    // (73, 22), and the pen adds a pixel to the right and below.
                    p.drawRect(QRect(QPoint(2, 2),
                                     QPoint(taille.width() - FPages->KXRayonCourbure, taille.height() - 2)));
                }
                QFont police = FPages->PoliceOnglet();
                // A tab without a page counts as enabled. Bold marks the current and the hovered
                // tab, but never a disabled one.
                const bool actif = FPages->isEnabled() && isTabEnabled(i) &&
                                   (!FPages->widget(i) || FPages->widget(i)->isEnabled());
                police.setBold(actif && (i == currentIndex() || i == survol));
                p.setFont(police);
                p.setPen(FPages->CouleurTexteOnglet(i, i == survol));
                p.drawText(QRect(QPoint(), taille), Qt::AlignCenter | Qt::TextSingleLine, tabText(i));
                p.restore();
            }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        QTabBar::mouseMoveEvent(e);
        // The paint reads the cursor itself, so a repaint is all it takes to move the highlight
        // from one tab to the next.
        update();
    }
    void leaveEvent(QEvent* e) override {
        QTabBar::leaveEvent(e);
        update();
    }

private:
    TKXbsSkinPageControl* FPages;
};

// The two arrows of the overflow panel, each as long as the pack's default item height: side
// by side for tabs at the top or bottom (left: previous tab), one above the other for tabs at
// the left or right (top: previous tab).
class TFlechesOnglets : public QWidget {
public:
    TFlechesOnglets(QWidget* AParent, TKXbsSkinPageControl* APages) : QWidget(AParent), FPages(APages) {}

protected:
    bool Vertical() const {
        return FPages->tabPosition() == QTabWidget::West || FPages->tabPosition() == QTabWidget::East;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        const QColor fond = VersQColor(FPages->CouleurFond.value_or(0xF0F0F0));
        const QColor active = VersQColor(FPages->CouleurOngletActif.value_or(0xB59385));
        const QColor inactive = VersQColor(FPages->CouleurOngletInactif.value_or(0xD2BDB6));
        const bool vertical = Vertical();
        // The loop value is both the direction asked of PeutDefiler and the sign that mirrors the
        // arrow.
        for (int sens : {-1, 1}) {
            const int debut = sens < 0 ? 0 : HauteurElementParDefaut;
            const QRect r = vertical ? QRect(0, debut, width(), HauteurElementParDefaut)
                                     : QRect(debut, 0, HauteurElementParDefaut, height());
            const QColor couleur = FPages->PeutDefiler(sens) ? active : inactive;
            p.fillRect(r, fond);
            p.setPen(couleur);
            p.setBrush(Qt::NoBrush);
            // With antialiasing, half a pixel inwards puts the one-pixel line on pixel centres,
            // which keeps it sharp and inside the arrow's square.
            p.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
            const QPointF c = QRectF(r).center();
            // Towards the next tab the tip is at (3, 0) and the base at x = -2; the other
            // direction mirrors x. Swapping x and y then turns right into down and left into up.
            QPolygonF fleche({QPointF(sens * 3, 0), QPointF(-sens * 2, -4), QPointF(-sens * 2, 4)});
            if (vertical)
                for (QPointF& pt : fleche) pt = QPointF(pt.y(), pt.x());
            p.setPen(Qt::NoPen);
            p.setBrush(couleur);
            p.drawPolygon(fleche.translated(c));
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const qreal position = Vertical() ? e->position().y() : e->position().x();
        // A press on an arrow drawn as inactive does nothing, since DefilerOnglets asks
        // PeutDefiler again.
        FPages->DefilerOnglets(position < HauteurElementParDefaut ? -1 : 1);
    }

private:
    TKXbsSkinPageControl* FPages;
};

}  // namespace

TKXbsSkinTabSheet::TKXbsSkinTabSheet(QWidget* AOwner) : QWidget(AOwner) {
    SetBorderWidth(5);
}

// The search climbs through all ancestors because QTabWidget puts its pages inside a stacked
// widget, so the page control is not the direct parent. It gives null for a sheet outside any page
// control.
TKXbsSkinPageControl* TKXbsSkinTabSheet::PageControl() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* pages = dynamic_cast<TKXbsSkinPageControl*>(w)) return pages;
    return nullptr;
}

void TKXbsSkinTabSheet::SetBorderWidth(int AValeur) {
    int minimum = 0;
    // With an outline of 2 and a radius of 7 the minimum is 2 + round(2.1) = 4, so 5 is kept; a
    // radius of 20 gives 2 + 6 = 8 and raises it to 8. The raised value is the one stored, and the
    // minimum is read only at the time of the call.
    if (TKXbsSkinPageControl* pages = PageControl())
        minimum = pages->GetLargeurBordure() + int(std::nearbyint(0.3 * pages->GetRayonCourbure()));
    FBorderWidth = std::max(AValeur, minimum);
    setContentsMargins(FBorderWidth, FBorderWidth, FBorderWidth, FBorderWidth);
}

void TKXbsSkinTabSheet::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The caption's colour and boldness depend on the page being enabled, but they are painted by
    // the bar, which must be told.
    if (e->type() == QEvent::EnabledChange)
        if (TKXbsSkinPageControl* pages = PageControl()) pages->tabBar()->update();
    // Another parent can mean another page control, or none, and so another minimum.
    if (e->type() == QEvent::ParentChange) SetBorderWidth(FBorderWidth);
}

void TKXbsSkinTabSheet::paintEvent(QPaintEvent*) {
    // The region is in the page control's coordinates while this painter uses the page's. For a
    // page at (0, 24) in the control it is moved by (0, -24).
    TKXbsSkinPageControl* pages = PageControl();
    QPainter p(this);
    // Inside the outline only, which the page control draws beneath.
    if (pages && pages->GetKXSkinData())
        p.setClipRegion(pages->RegionInterieurePages().translated(-mapTo(pages, QPoint())));
    const QImage tuile = pages ? pages->ImageFondPages() : QImage();
    if (!tuile.isNull())
        p.drawTiledPixmap(rect(), QPixmap::fromImage(tuile));
    else
        p.fillRect(rect(), VersQColor(pages && pages->CouleurFond ? *pages->CouleurFond : 0xF0F0F0));
}

TKXbsSkinPageControl::TKXbsSkinPageControl(QWidget* AOwner)
    : QTabWidget(AOwner), FArrondi(this), FSkinnable(this) {
    // The outline is the pages' border line only: the window keeps its rectangle.
    FArrondi.SetContourFenetre(false);
    // The bar has to be replaced before any tab is added, as Qt requires. ChangerSkinData casts
    // tabBar() to this class without a check, so no other bar may be installed.
    setTabBar(new TBarreOngletsKX(this));
    setDocumentMode(true);
    FArrondi.SetRayonCourbure(7);
    FArrondi.SetCoinsArrondis(CoinsArrondisDefaut);
    FArrondi.SetParentRayonCourbure(false);
    FArrondi.SetParentCoinsArrondis(false);
    FArrondi.SetBordure(true);
    FArrondi.SetLargeurBordure(2);
    FArrondi.SetMAJRegion(true);
    // The order matters to the arrow panel: ChangerSkinData lays it out with the colours still in
    // place from before, then InitialiserCouleursSkin gives it the new ones.
    FSkinnable.SetOnInitialiseSkinData([this](TKXbsSkinData* d) {
        ChangerSkinData(d);
        InitialiserCouleursSkin(d);
    });
    connect(tabBar(), &QTabBar::currentChanged, this, [this] { MontrerOngletCourant(); });
}

TKXbsSkinTabSheet* TKXbsSkinPageControl::AjouterPage(const QString& ACaption) {
    auto* page = new TKXbsSkinTabSheet(this);
    addTab(page, ACaption);
    // Passing the same width again takes the minimum anew now that the page sits in the control.
    page->SetBorderWidth(page->BorderWidth());
    return page;
}

QRegion TKXbsSkinPageControl::RegionOnglet(const QSize& ATaille, int ARayon) {
    const int w = ATaille.width(), h = ATaille.height(), r = ARayon;
    // Three pieces make the shape: the full height up to the corner's columns, a circle at the top
    // right, and the columns below that circle. For 80 × 24 and radius 7 they are 73 × 24 at (0,
    // 0), 14 × 14 at (66, 0) and 7 × 17 at (73, 7).
    QRegion region(0, 0, std::max(0, w - r), h);
    region += QRegion(w - 2 * r, 0, 2 * r, 2 * r, QRegion::Ellipse);
    if (r < h) region += QRegion(w - r, r, r, h - r);
    return region;
}

bool TKXbsSkinPageControl::AFocus() const {
    return hasFocus() || tabBar()->hasFocus();
}

QColor TKXbsSkinPageControl::CouleurTexteOnglet(int AIndex, bool ASurvol) const {
    const bool actif = AIndex == currentIndex();
    const bool pageActive = widget(AIndex) ? widget(AIndex)->isEnabled() : true;
    if (!isEnabled() || !pageActive || !tabBar()->isTabEnabled(AIndex)) {
        // Each colour stays unset until a skin applies; the palette's disabled text colour is used
        // until then.
        const std::optional<TColor>& c = actif ? CouleurTexteActifInactive : CouleurTexteInactifInactive;
        return c ? VersQColor(*c) : palette().color(QPalette::Disabled, QPalette::WindowText);
    }
    // The ordinary colour is the control's font colour, which a skin change sets.
    const QColor ordinaire = palette().color(QPalette::WindowText);
    // Hovering changes nothing on the current tab. A skin without "focus" gives the focused tab
    // the ordinary colour, not that of "actif".
    const QString etat = actif     ? (AFocus() ? QStringLiteral("focus") : QStringLiteral("actif"))
                         : ASurvol ? QStringLiteral("survol")
                                   : QString();
    if (etat.isEmpty()) return ordinaire;
    TKXbsSkinData* donnees = FSkinnable.GetKXSkinData();
    const TElementSkin* onglet = donnees ? donnees->Element(QStringLiteral("tab")) : nullptr;
    if (!onglet || !onglet->CouleursTexte.contains(etat)) return ordinaire;
    return VersQColor(onglet->CouleursTexte.value(etat));
}

QColor TKXbsSkinPageControl::CouleurOnglet(int AIndex, bool ASurvol) const {
    const bool actif = AIndex == currentIndex();
    // Once the skin has set the inactive colour, a hovered tab and an idle one have the same fill;
    // only without it does hovering show here. Likewise focus alters the current tab's fill only
    // while CouleurOngletActif is unset.
    if (ASurvol && !actif) return VersQColor(CouleurOngletInactif.value_or(0xD2BDB6));
    if (actif) return VersQColor(CouleurOngletActif.value_or(AFocus() ? 0xB59385 : 0xD2BDB6));
    return CouleurOngletInactif ? VersQColor(*CouleurOngletInactif) : palette().color(QPalette::Button);
}

QFont TKXbsSkinPageControl::PoliceOnglet() const {
    if (!FSkinnable.GetUseSkinFont()) return font();
    QFont police = font();
    police.setItalic(false);
    police.setUnderline(false);
    police.setStrikeOut(false);
    TKXbsSkinData* donnees = FSkinnable.GetKXSkinData();
    if (!donnees) {
        police.setFamily(QStringLiteral("Arial"));
        police.setBold(false);
        police.setPixelSize(12);
        return police;
    }
    const TElementSkin* onglet = donnees->Element(QStringLiteral("tab"));
    // The default element must live as long as the pointer that may refer to it, hence a local of
    // the function and not of the if.
    const TElementSkin parDefaut;
    if (!onglet) onglet = &parDefaut;
    police.setFamily(onglet->Police);
    police.setPointSize(onglet->TaillePolice);
    police.setBold(onglet->Gras);
    return police;
}

void TKXbsSkinPageControl::InitialiserCouleursSkin(TKXbsSkinData* ASkinData) {
    if (!ASkinData) return;
    const TJeuxCouleurs& jeu = ASkinData->SkinJeuxCouleurs();
    CouleurFond = jeu.CouleurLight;
    CouleurOngletActif = jeu.CouleurFoncee;
    CouleurOngletInactif = jeu.CouleurMoyen1;
    // The two colours are crossed: a disabled caption takes the fill of the other kind of tab, so
    // it does not get the same colour as its own background.
    CouleurTexteActifInactive = jeu.CouleurMoyen1;
    CouleurTexteInactifInactive = jeu.CouleurFoncee;
    FArrondi.GetCouleurBordure().SetCouleurActive(jeu.CouleurFoncee);
    FArrondi.GetCouleurBordure().SetCouleurInactive(jeu.CouleurFoncee);
    if (FPanneauDefilement) {
        QPalette palette = FPanneauDefilement->palette();
        palette.setColor(QPalette::Window, VersQColor(*CouleurFond));
        FPanneauDefilement->setPalette(palette);
    }
    update();
}

void TKXbsSkinPageControl::ChangerSkinData(TKXbsSkinData* ASkinData) {
    // Without the skin's font, the pack's default font is the control's own, left as it is.
    FHauteurOnglet = 0;
    if (ASkinData && FSkinnable.GetUseSkinFont()) {
        const TElementSkin* onglet = ASkinData->Element(QStringLiteral("tab"));
        const TElementSkin parDefaut;
        if (!onglet) onglet = &parDefaut;
        // The skin font's height in pixels (negative where the platform counts it).
        const int pixels = int(std::lround(onglet->TaillePolice * logicalDpiY() / 72.0));
        QFont police(onglet->Police);
        police.setBold(onglet->Gras);
        // For 8 points at 96 dpi, 10.67 rounds to 11 pixels: the bar measures its tabs with a font
        // of 13 pixels and they become 17 high. PoliceOnglet draws the captions at the size in
        // points, without the 2 extra pixels.
        police.setPixelSize(pixels + 2);
        // On the tab band alone: set on the control, it reached every page's contents, which
        // then drew larger than their form.
        tabBar()->setFont(police);
        FHauteurOnglet = 6 + pixels;
    }
    // The font colour: the skin's ordinary tab text colour; the control's own without one.
    const TElementSkin* onglet = ASkinData ? ASkinData->Element(QStringLiteral("tab")) : nullptr;
    if (onglet && onglet->CouleursTexte.contains(QStringLiteral("normal"))) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText,
                         VersQColor(onglet->CouleursTexte.value(QStringLiteral("normal"))));
        setPalette(palette);
    }
    // This must come before Disposer, which reads the bar's size hint: the hint depends on
    // FHauteurOnglet, and Qt does not know when that changes.
    static_cast<TBarreOngletsKX*>(tabBar())->Remesurer();
    Disposer();
    if (QWidget* page = currentWidget()) page->update();
}

QImage TKXbsSkinPageControl::ImageFondPages() const {
    TKXbsSkinData* donnees = FSkinnable.GetKXSkinData();
    const TElementSkin* onglet = donnees ? donnees->Element(QStringLiteral("tab")) : nullptr;
    const QImage* image = onglet ? donnees->ImageSkin(onglet->Image) : nullptr;
    const QRect zone = onglet ? onglet->Etats.value(QStringLiteral("fond")) : QRect();
    // QImage::copy would fill the part outside the picture with blank pixels, so a rectangle that
    // does not fit entirely is refused. The page then falls back to its plain colour.
    if (!image || zone.isEmpty() || !image->rect().contains(zone)) return {};
    return image->copy(zone);
}

QRect TKXbsSkinPageControl::ZonePages() const {
    // The stacked widget is QTabWidget's own child; looking among direct children only avoids
    // finding one that belongs to a page's contents.
    if (auto* pile = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        return pile->geometry();
    QRect zone = rect();
    zone.setTop(tabBar()->geometry().bottom() + 1);
    return zone;
}

int TKXbsSkinPageControl::LongueurUtile() const {
    return (OngletsVerticaux() ? height() : width()) - LargeurPanneauDefilement;
}

namespace {

// Where tab AIndex starts and ends along the band.
int DebutOnglet(const QTabBar* ABarre, int AIndex, bool AVertical) {
    // These are the bar's own coordinates, so the distance between two tabs does not depend on how
    // far Disposer has shifted the bar.
    const QRect r = ABarre->tabRect(AIndex);
    return AVertical ? r.y() : r.x();
}
int FinOnglet(const QTabBar* ABarre, int AIndex, bool AVertical) {
    const QRect r = ABarre->tabRect(AIndex);
    // QRect's right and bottom are the last pixel inside, hence the 1 added to get the end.
    return AVertical ? r.bottom() + 1 : r.right() + 1;
}

}  // namespace

bool TKXbsSkinPageControl::PeutDefiler(int ADelta) const {
    // Going back needs only a hidden tab before the first one. Going forward needs the rest not to
    // fit: with tabs ending at 400 and room for 266, a first tab starting at 0 leaves 400 and can
    // move on, one starting at 150 leaves 250 and cannot.
    if (ADelta < 0) return FPremierOnglet > 0;
    if (!FPanneauDefilement || count() == 0) return false;
    const bool v = OngletsVerticaux();
    return FinOnglet(tabBar(), count() - 1, v) - DebutOnglet(tabBar(), FPremierOnglet, v) > LongueurUtile();
}

void TKXbsSkinPageControl::DefilerOnglets(int ADelta) {
    if (ADelta == 0 || !PeutDefiler(ADelta)) return;
    // One tab per call, whatever the size of ADelta.
    FPremierOnglet += ADelta < 0 ? -1 : 1;
    Disposer();
}

void TKXbsSkinPageControl::MontrerOngletCourant() {
    const int courant = currentIndex();
    if (courant < 0) return;
    // This first layout creates or removes the arrow panel, which the next test relies on; the
    // second one, at the end, applies the new first tab.
    Disposer();
    if (!FPanneauDefilement) return;
    const QTabBar* barre = tabBar();
    const bool v = OngletsVerticaux();
    FPremierOnglet = std::min(FPremierOnglet, courant);
    // Tabs are dropped from the start until the current one ends within the room. With tabs of
    // 100, room for 266 and the fourth one current, 400 and 300 are too long and 200 fits, so the
    // third tab comes first. A current tab longer than the room ends up first itself.
    while (FPremierOnglet < courant &&
           FinOnglet(barre, courant, v) - DebutOnglet(barre, FPremierOnglet, v) > LongueurUtile())
        ++FPremierOnglet;
    Disposer();
}

void TKXbsSkinPageControl::Disposer() {
    // The changes below can raise events that lead back here; a nested call returns at once. The
    // flag is cleared only on the last line, so no return may be added in between.
    if (FEnDisposition) return;
    FEnDisposition = true;
    QTabBar* barre = tabBar();
    const bool vertical = OngletsVerticaux();
    const QSize voulue = barre->sizeHint();
    const int longueur = vertical ? voulue.height() : voulue.width();
    const int etendue = vertical ? height() : width();
    // The tabs are compared with the whole band, not with LongueurUtile: 280 pixels of tabs in a
    // width of 300 need no arrows, though only 266 would remain beside them.
    const bool deborde = count() > 0 && longueur > etendue;
    if (deborde && !FPanneauDefilement) {
        // The platform's own scroll arrows are never used: the bar does not scroll itself.
        FPanneauDefilement = new QWidget(this);
        FPanneauDefilement->setAutoFillBackground(true);
        new TFlechesOnglets(FPanneauDefilement, this);
    } else if (!deborde && FPanneauDefilement) {
        delete FPanneauDefilement;
        // The pointer also tells PeutDefiler and MontrerOngletCourant whether the tabs overflow,
        // so it must not outlive the panel.
        FPanneauDefilement = nullptr;
    }
    if (!deborde) FPremierOnglet = 0;
    // Removed tabs can leave the index past the end. The inner max keeps the upper bound at 0
    // without tabs, as std::clamp needs bounds in order.
    FPremierOnglet = std::clamp(FPremierOnglet, 0, std::max(count() - 1, 0));
    // The band's thickness across it.
    const int epaisseur = vertical ? voulue.width() : voulue.height();
    // Room for every tab, the first visible one at the band's start.
    const int decalage = FPremierOnglet > 0
                             ? DebutOnglet(barre, FPremierOnglet, vertical) - DebutOnglet(barre, 0, vertical)
                             : 0;
    // A bar moved back by the shift must be that much longer to reach the band's end: for 400 of
    // tabs, a band of 300 and a shift of 150 it is 450 long and covers -150 to 300.
    const int longueurBarre = std::max(longueur, etendue + decalage);
    QStackedWidget* pile = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QRect panneau;
    if (vertical) {
        const int x = tabPosition() == East ? width() - epaisseur : 0;
        barre->setGeometry(x, -decalage, epaisseur, longueurBarre);
        if (pile)
            pile->setGeometry(tabPosition() == East ? 0 : epaisseur, 0, std::max(width() - epaisseur, 0),
                              height());
        // At the band's bottom end: the right edge would lie over the pages for tabs at the left.
        panneau = QRect(x, height() - LargeurPanneauDefilement, epaisseur, LargeurPanneauDefilement);
    } else {
        const int y = tabPosition() == South ? height() - epaisseur : 0;
        barre->setGeometry(-decalage, y, longueurBarre, epaisseur);
        if (pile)
            pile->setGeometry(0, tabPosition() == South ? 0 : epaisseur, width(),
                              std::max(height() - epaisseur, 0));
        panneau = QRect(width() - LargeurPanneauDefilement, y, LargeurPanneauDefilement, epaisseur);
    }
    if (FPanneauDefilement) {
        QPalette palette = FPanneauDefilement->palette();
        palette.setColor(QPalette::Window, VersQColor(CouleurFond.value_or(0xF0F0F0)));
        FPanneauDefilement->setPalette(palette);
        FPanneauDefilement->setGeometry(panneau);
        // The first 2 of the panel's 34 pixels stay plain and separate the tabs from the arrows.
        const QRect fleches = vertical ? QRect(0, 2, epaisseur, 2 * HauteurElementParDefaut)
                                       : QRect(2, 0, 2 * HauteurElementParDefaut, epaisseur);
        for (QWidget* f : FPanneauDefilement->findChildren<QWidget*>()) f->setGeometry(fleches);
        // The bar runs on beneath the panel, which must lie above it to be seen and to get the
        // clicks.
        FPanneauDefilement->raise();
        FPanneauDefilement->show();
        FPanneauDefilement->update();
    }
    barre->update();
    FEnDisposition = false;
}

bool TKXbsSkinPageControl::event(QEvent* e) {
    const bool traite = QTabWidget::event(e);
    // QTabWidget places the bar and the pages itself on this event, so Disposer has to come after
    // it to have the last word. The handlers below keep the same order for the same reason.
    if (e->type() == QEvent::LayoutRequest) Disposer();
    return traite;
}

void TKXbsSkinPageControl::changeEvent(QEvent* e) {
    QTabWidget::changeEvent(e);
    if (e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange) Disposer();
}

void TKXbsSkinPageControl::showEvent(QShowEvent* e) {
    QTabWidget::showEvent(e);
    Disposer();
}

void TKXbsSkinPageControl::tabInserted(int AIndex) {
    QTabWidget::tabInserted(AIndex);
    Disposer();
}

void TKXbsSkinPageControl::tabRemoved(int AIndex) {
    QTabWidget::tabRemoved(AIndex);
    Disposer();
}

void TKXbsSkinPageControl::paintEvent(QPaintEvent* e) {
    FSkinnable.InitSiNecessaire();
    if (!FSkinnable.GetKXSkinData()) {
        QTabWidget::paintEvent(e);
        return;
    }
    // The outline rounds the pages' area by painting and clipping, not by a mask: a mask of
    // that area would cut off the tab band beside it.
    QPainter p(this);
    const QRect client = ZonePages();
    FRegion = RegionPages();
    // The fill is clipped so that the corners outside the outline keep what lies behind; the clip
    // is dropped before the outline itself is drawn.
    p.save();
    p.setClipRegion(FRegion);
    p.fillRect(client, VersQColor(CouleurFond.value_or(0xF0F0F0)));
    p.restore();
    FArrondi.SetMAJRegion(false);
    FArrondi.AppliquerArrondis(false, &p, FRegion, client, true);
}

QRegion TKXbsSkinPageControl::RegionPages() const {
    QRegion region;
    TKXCustomArrondi::CalculerRegion(region, ZonePages(), FArrondi.GetCoinsArrondis(),
                                     FArrondi.GetRayonCourbure());
    return region;
}

QRegion TKXbsSkinPageControl::RegionInterieurePages() const {
    const QRegion r = RegionPages();
    const int l = FArrondi.GetBordure() ? FArrondi.GetLargeurBordure() : 0;
    // A pixel stays only if those at distance l to its left, right, top and bottom are in the
    // region too, which trims the rounded corners as well as the sides. Columns 0 to 99 with l = 2
    // become 2 to 97; without an outline the region is unchanged.
    return r & r.translated(l, 0) & r.translated(-l, 0) & r.translated(0, l) & r.translated(0, -l);
}

void TKXbsSkinPageControl::resizeEvent(QResizeEvent* e) {
    FArrondi.SetMAJRegion(true);
    QTabWidget::resizeEvent(e);
    Disposer();
}

}  // namespace orv
