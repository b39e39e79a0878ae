#include "ui/kit/controls/PageControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace orv {

namespace {

// The kit's tab bar: each tab in its shape, filled as the page control says.
class TBarreOngletsKX : public QTabBar {
public:
    explicit TBarreOngletsKX(TKXbsSkinPageControl* APages) : QTabBar(APages), FPages(APages) {
        setMouseTracking(true);
        setDrawBase(false);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!FPages->KXMode) {
            QTabBar::paintEvent(e);
            return;
        }
        QPainter p(this);
        p.fillRect(rect(), VersQColor(FPages->CouleurFond.value_or(0xF0F0F0)));
        const int survol = tabAt(mapFromGlobal(QCursor::pos()));
        // The current tab last, above its neighbours.
        for (int passe = 0; passe < 2; ++passe)
            for (int i = 0; i < count(); ++i) {
                if ((i == currentIndex()) != (passe == 1)) continue;
                const QRect r = tabRect(i);
                p.save();
                p.translate(r.topLeft());
                p.setClipRegion(TKXbsSkinPageControl::RegionOnglet(r.size(), FPages->KXRayonCourbure));
                p.fillRect(QRect(QPoint(), r.size()), FPages->CouleurOnglet(i, i == survol));
                if (i == currentIndex() && FPages->hasFocus()) {
                    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
                    p.drawRect(
                        QRect(QPoint(2, 2), QPoint(r.width() - FPages->KXRayonCourbure, r.height() - 2)));
                }
                QFont police = FPages->PoliceOnglet();
                police.setBold(i == currentIndex() || (i == survol && isTabEnabled(i)));
                p.setFont(police);
                p.setPen(FPages->CouleurTexteOnglet(i));
                p.drawText(QRect(QPoint(), r.size()), Qt::AlignCenter | Qt::TextSingleLine, tabText(i));
                p.restore();
            }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        QTabBar::mouseMoveEvent(e);
        update();
    }
    void leaveEvent(QEvent* e) override {
        QTabBar::leaveEvent(e);
        update();
    }

private:
    TKXbsSkinPageControl* FPages;
};

}  // namespace

TKXbsSkinTabSheet::TKXbsSkinTabSheet(QWidget* AOwner) : QWidget(AOwner) {
    SetBorderWidth(5);
}

TKXbsSkinPageControl* TKXbsSkinTabSheet::PageControl() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* pages = dynamic_cast<TKXbsSkinPageControl*>(w)) return pages;
    return nullptr;
}

void TKXbsSkinTabSheet::SetBorderWidth(int AValeur) {
    int minimum = 0;
    if (TKXbsSkinPageControl* pages = PageControl())
        minimum = pages->GetLargeurBordure() + int(std::nearbyint(0.3 * pages->GetRayonCourbure()));
    FBorderWidth = std::max(AValeur, minimum);
    setContentsMargins(FBorderWidth, FBorderWidth, FBorderWidth, FBorderWidth);
}

void TKXbsSkinTabSheet::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        if (TKXbsSkinPageControl* pages = PageControl()) pages->tabBar()->update();
    if (e->type() == QEvent::ParentChange) SetBorderWidth(FBorderWidth);
}

void TKXbsSkinTabSheet::paintEvent(QPaintEvent*) {
    TKXbsSkinPageControl* pages = PageControl();
    QPainter(this).fillRect(rect(), VersQColor(pages && pages->CouleurFond ? *pages->CouleurFond : 0xF0F0F0));
}

TKXbsSkinPageControl::TKXbsSkinPageControl(QWidget* AOwner)
    : QTabWidget(AOwner), FArrondi(this), FSkinnable(this) {
    setTabBar(new TBarreOngletsKX(this));
    setDocumentMode(true);
    FArrondi.SetRayonCourbure(7);
    FArrondi.SetCoinsArrondis(CoinsArrondisDefaut);
    FArrondi.SetParentRayonCourbure(false);
    FArrondi.SetParentCoinsArrondis(false);
    FArrondi.SetBordure(true);
    FArrondi.SetLargeurBordure(2);
    FArrondi.SetMAJRegion(true);
    FSkinnable.SetOnInitialiseSkinData([this](TKXbsSkinData* d) { InitialiserCouleursSkin(d); });
}

TKXbsSkinTabSheet* TKXbsSkinPageControl::AjouterPage(const QString& ACaption) {
    auto* page = new TKXbsSkinTabSheet(this);
    addTab(page, ACaption);
    page->SetBorderWidth(page->BorderWidth());
    return page;
}

QRegion TKXbsSkinPageControl::RegionOnglet(const QSize& ATaille, int ARayon) {
    const int w = ATaille.width(), h = ATaille.height(), r = ARayon;
    QRegion region(0, 0, std::max(0, w - r), h);
    region += QRegion(w - 2 * r, 0, 2 * r, 2 * r, QRegion::Ellipse);
    if (r < h) region += QRegion(w - r, r, r, h - r);
    return region;
}

QColor TKXbsSkinPageControl::CouleurTexteOnglet(int AIndex) const {
    const bool actif = AIndex == currentIndex();
    const bool pageActive = widget(AIndex) ? widget(AIndex)->isEnabled() : true;
    if (!isEnabled() || !pageActive || !tabBar()->isTabEnabled(AIndex)) {
        const std::optional<TColor>& c = actif ? CouleurTexteActifInactive : CouleurTexteInactifInactive;
        return c ? VersQColor(*c) : palette().color(QPalette::Disabled, QPalette::WindowText);
    }
    return palette().color(QPalette::WindowText);
}

QColor TKXbsSkinPageControl::CouleurOnglet(int AIndex, bool ASurvol) const {
    const bool actif = AIndex == currentIndex();
    if (ASurvol && !actif) return VersQColor(CouleurOngletInactif.value_or(0xD2BDB6));
    if (actif) return VersQColor(CouleurOngletActif.value_or(hasFocus() ? 0xB59385 : 0xD2BDB6));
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
    CouleurTexteActifInactive = jeu.CouleurMoyen1;
    CouleurTexteInactifInactive = jeu.CouleurFoncee;
    FArrondi.GetCouleurBordure().SetCouleurActive(jeu.CouleurFoncee);
    FArrondi.GetCouleurBordure().SetCouleurInactive(jeu.CouleurFoncee);
    update();
}

void TKXbsSkinPageControl::paintEvent(QPaintEvent* e) {
    FSkinnable.InitSiNecessaire();
    if (!FSkinnable.GetKXSkinData()) {
        QTabWidget::paintEvent(e);
        return;
    }
    QPainter p(this);
    QRect client = rect();
    client.setTop(tabBar()->geometry().bottom() + 1);
    p.fillRect(client, VersQColor(CouleurFond.value_or(0xF0F0F0)));
    FArrondi.AppliquerArrondis(true, &p, FRegion, client, true);
}

void TKXbsSkinPageControl::resizeEvent(QResizeEvent* e) {
    FArrondi.SetMAJRegion(true);
    QTabWidget::resizeEvent(e);
}

}  // namespace orv
