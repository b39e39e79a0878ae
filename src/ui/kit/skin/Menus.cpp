/*
 * Shows popup menus whose items are measured and painted here rather than by the platform style. A
 * tree of TMenuItem describes the menu; each opening turns it into a new QMenu whose actions carry
 * pointers back to the items, and the view and its style call TKXPopupMenu to draw and size them.
 * Context menus add a layer above: a list of entries with group and rank, sorted and copied into
 * the item tree by the hook that runs just before the popup opens. Since the view refers to the
 * items directly, the tree must not change while the menu is showing.
 */
#include "ui/kit/skin/Menus.h"

#include <QApplication>
#include <QCollator>
#include <QFontMetrics>
#include <QLocale>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <cmath>

#include "ui/kit/skin/Graphiques.h"
#include "ui/kit/skin/JeuxCouleurs.h"
#include "ui/kit/skin/Polices.h"
#include "ui/kit/skin/SkinData.h"

namespace orv {

// The parent owns the new item; the returned pointer is only a handle. It stays valid when Items
// grows, since only the unique_ptr moves and not the item, and it dies when the parent's list is
// cleared.
TMenuItem* TMenuItem::Ajouter(const QString& ACaption, std::function<void()> AOnClick) {
    auto item = std::make_unique<TMenuItem>();
    item->Caption = ACaption;
    item->OnClick = std::move(AOnClick);
    item->Parent = this;
    Items.push_back(std::move(item));
    return Items.back().get();
}

// --- Drawing helpers ---

void TMenuUtilitaires::Menu_DrawWindowBorder(QPainter& ACanvas, const QRect& AFenetre, TColor ABorderColor,
                                             TColor ASecondeCouleur) {
    // The window's rectangle with its top raised by one and its right and bottom lowered by
    // one (right and bottom exclusive): the outer frame's top row falls outside the window.
    const int l = AFenetre.left(), t = AFenetre.top() - 1;
    const int r = AFenetre.left() + AFenetre.width() - 1, b = AFenetre.top() + AFenetre.height() - 1;
    // A frame over the pixels x1..x2, y1..y2, both inclusive.
    auto cadre = [&](int x1, int y1, int x2, int y2) {
        // The first corner is repeated at the end so that the polyline closes the frame.
        const QPoint coins[] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
        ACanvas.drawPolyline(coins, 5);
    };
    ACanvas.save();
    ACanvas.setBrush(Qt::NoBrush);
    ACanvas.setPen(VersQColor(ABorderColor));
    // For a window of 100 by 50 at the origin, this frame covers columns 0 to 98 and rows -1 to
    // 48, the second one columns 1 to 97 and rows 0 to 47. That leaves column 99 and row 49 to the
    // last polyline.
    cadre(l, t, r - 1, b - 1);
    ACanvas.setPen(VersQColor(ASecondeCouleur));
    cadre(l + 1, t + 1, r - 2, b - 2);
    // The last row and column, which the frames leave: bottom, right edge, back along the top.
    const int dx = AFenetre.left() + AFenetre.width() - 1, dy = AFenetre.top() + AFenetre.height() - 1;
    const QPoint ligne[] = {QPoint(l, dy), QPoint(dx, dy), QPoint(dx, AFenetre.top()),
                            QPoint(l, AFenetre.top())};
    ACanvas.drawPolyline(ligne, 4);
    ACanvas.restore();
}

void TMenuUtilitaires::Menu_GetSystemFont(QFont& AFont, TColor& ACouleur) {
    // The desktop's menu font differs from one machine to the next (and the platform themes of
    // Linux desktops give their own): the kit's menus take the kit's default font.
    AFont = PoliceDefautKit();
    // Only the colour follows the application: it is the active text colour of the palette for
    // QMenu, converted to the byte order of TColor.
    const QColor c = QApplication::palette("QMenu").color(QPalette::Active, QPalette::WindowText);
    ACouleur = TUtilitairesCouleur::SetRGB(c.red(), c.green(), c.blue());
}

void TMenuUtilitaires::Menu_DrawBackGround(QPainter& ACanvas, const QRect& ARect, TColor AColor) {
    ACanvas.fillRect(ARect, VersQColor(AColor));
}

void TMenuUtilitaires::Menu_DrawBorder(QPainter& ACanvas, const QRect& ARect, TColor AColor) {
    ACanvas.save();
    ACanvas.setPen(VersQColor(AColor));
    ACanvas.setBrush(Qt::NoBrush);
    // With a one-pixel pen, drawRect covers one pixel more than the rectangle's width and height,
    // so the rectangle is shrunk to keep the right and bottom edges inside ARect.
    ACanvas.drawRect(ARect.adjusted(0, 0, -1, -1));
    ACanvas.restore();
}

void TMenuUtilitaires::Menu_DrawLineItem(QPainter& ACanvas, const QRect& ARect, bool AGaucheADroite,
                                         int ABarWidth, TColor AColor) {
    // The line runs at mid-height and keeps clear of the image column, which is on the right when
    // the menu reads right to left. With a width of 200 and a bar of 10 it goes from x = 14 to
    // 198, or from 2 to 186 when mirrored.
    const int y = ARect.top() + ARect.height() / 2;
    ACanvas.save();
    ACanvas.setPen(VersQColor(AColor));
    if (AGaucheADroite)
        ACanvas.drawLine(ARect.left() + ABarWidth + 4, y, ARect.left() + ARect.width() - 2, y);
    else
        ACanvas.drawLine(ARect.left() + 2, y, ARect.left() + ARect.width() - ABarWidth - 4, y);
    ACanvas.restore();
}

int TMenuUtilitaires::GetFirstVisibleMenuIndex(const TMenuItem& AItem) {
    for (int i = 0; i < AItem.Nombre(); ++i)
        if (AItem.Items[size_t(i)]->Visible) return i;
    // 0 is also the answer when nothing is visible or the list is empty, so the caller can't take
    // the index as proof that such an item exists.
    return 0;
}

int TMenuUtilitaires::GetLastVisibleMenuIndex(const TMenuItem& AItem) {
    for (int i = AItem.Nombre() - 1; i >= 0; --i)
        if (AItem.Items[size_t(i)]->Visible) return i;
    // Same convention as GetFirstVisibleMenuIndex: 0 when no item is visible.
    return 0;
}

bool TMenuUtilitaires::IsLastMenuVisible(const TMenuItem& AItem) {
    // A hidden item is never the last visible one, and a visible item without a parent has no
    // siblings to compare with, so Visible itself is the answer in both cases.
    if (!AItem.Visible || !AItem.Parent) return AItem.Visible;
    const auto& freres = AItem.Parent->Items;
    bool apres = false;
    // Only siblings placed after the item count. Hidden ones are passed over, so an item followed
    // by nothing but hidden items still qualifies.
    for (const auto& f : freres) {
        if (f.get() == &AItem) {
            apres = true;
            continue;
        }
        if (apres && f->Visible) return false;
    }
    return true;
}

QRegion RegionArrondie(const QRect& ARect, int ARayon, bool AHautGaucheCarre, bool ABasGaucheCarre,
                       bool AHautDroitCarre, bool ABasDroitCarre) {
    const int w = ARect.width(), h = ARect.height();
    if (w <= 0 || h <= 0) return {};
    int r = ARayon;
    if (w < 2 * r || h < 2 * r) r = std::min(w, h);
    // Inset of row k (0 at the edge) of a corner of radius r: pixels whose centre lies
    // outside the (2r + 1)-wide ellipse are cut.
    auto retrait = [&](int k) {
        if (r <= 0 || k >= r) return 0;
        const double a = r + 0.5, dy = r - k;
        const double demi = std::sqrt(std::max(0.0, a * a - dy * dy));
        // With a radius of 4 the half-width is measured against 4.5, and rows 0 to 3 are inset by
        // 2, 1, 0 and 0 pixels. The tiny 1e-9 stops rounding noise from pushing an exact whole
        // number up to the next pixel.
        return std::max(0, int(std::ceil(r - demi - 1e-9)));
    };
    QRegion region;
    for (int y = 0; y < h; ++y) {
        int gauche = 0, droite = 0;
        const int depuisHaut = y, depuisBas = h - 1 - y;
        if (depuisHaut < r) {
            if (!AHautGaucheCarre) gauche = std::max(gauche, retrait(depuisHaut));
            if (!AHautDroitCarre) droite = std::max(droite, retrait(depuisHaut));
        }
        // Once the radius has been replaced for a small shape, a row can lie in a top and a bottom
        // corner at once; the larger cut then wins, hence the max.
        if (depuisBas < r) {
            if (!ABasGaucheCarre) gauche = std::max(gauche, retrait(depuisBas));
            if (!ABasDroitCarre) droite = std::max(droite, retrait(depuisBas));
        }
        // A row whose two cuts meet or cross has no pixel left and adds nothing to the region.
        if (gauche + droite < w)
            region += QRect(ARect.left() + gauche, ARect.top() + y, w - gauche - droite, 1);
    }
    return region;
}

// --- The kit's menu style ---

TStyleMenuKit::TStyleMenuKit() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

// These margins are zeroed so that the items fill the popup from edge to edge. The only margin
// left is the 4 pixels at the top that VueMenuKX sets itself.
int TStyleMenuKit::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
        case PM_MenuPanelWidth:
        case PM_MenuHMargin:
        case PM_MenuVMargin:
        case PM_MenuDesktopFrameWidth:
            return 0;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int TStyleMenuKit::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* retour) const {
    // 0 makes the menu disappear at once instead of fading out.
    if (hint == SH_Menu_FadeOutOnHide) return 0;
    return QProxyStyle::styleHint(hint, option, widget, retour);
}

// --- The popup menu ---

namespace {

// Reads back the pointer that RemplirVue stored as a quintptr. An action without data yields null,
// which callers must test; a non-null pointer is good only as long as the item tree it came from.
TMenuItem* ItemDe(const QAction* a) {
    return a ? reinterpret_cast<TMenuItem*>(a->data().value<quintptr>()) : nullptr;
}

// Item sizes come from the menu's own measure.
class StyleMenuKX : public TStyleMenuKit {
public:
    // Keeps a plain pointer to the menu that owns this style, so heights and fonts are read afresh
    // at each measure.
    explicit StyleMenuKX(const TKXPopupMenu* AMenu) : FMenu(AMenu) {}
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuItem)
            if (const auto* o = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                // The item itself, as drawn: a stand-in made from the text alone would be
                // measured as a title, in the titles' font, narrower than the items' own.
                if (widget)
                    for (const QAction* a : widget->actions())
                        if (const TMenuItem* item = ItemDe(a); item && a->text() == o->text) {
                            // The first item's extra 4 px are the view's top margin.
                            QSize s = FMenu->MesurerItem(*item);
                            // With an item height of 20, MesurerItem gives 24 for the first item.
                            // 20 is returned here, the view's margin supplies the other 4, and
                            // paintEvent joins them again; without the subtraction the 4 pixels
                            // would be counted twice.
                            if (item->Parent && item->Parent->Items.front().get() == item) s.rheight() -= 4;
                            return s;
                        }
                // Reached when no action of the widget matches. The item is rebuilt from the text:
                // "Open\tCtrl+O" gives the caption "Open" and the shortcut "Ctrl+O". Without a
                // tab, indexOf returns -1 and left(-1) keeps the whole text.
                TMenuItem modele;
                const qsizetype tab = o->text.indexOf(u'\t');
                modele.Caption = o->menuItemType == QStyleOptionMenuItem::Separator && o->text.isEmpty()
                                     ? QStringLiteral("-")
                                     : o->text.left(tab);
                if (tab >= 0) modele.ShortCut = o->text.mid(tab + 1);
                return FMenu->MesurerItem(modele);
            }
        return TStyleMenuKit::sizeFromContents(type, option, size, widget);
    }

private:
    const TKXPopupMenu* FMenu;
};

class VueMenuKX : public QMenu {
public:
    VueMenuKX(const TKXPopupMenu* AMenu, QStyle* AStyle, QWidget* AParent) : QMenu(AParent), FMenu(AMenu) {
        // setStyle doesn't take ownership, so the style must outlive every view that uses it; the
        // destructor of TKXPopupMenu sees to that order.
        setStyle(AStyle);
        // The first item is 4 pixels taller, drawn over the menu's top margin.
        setContentsMargins(0, 4, 0, 0);
        if (AMenu->BiDiRightToLeft) setLayoutDirection(Qt::RightToLeft);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Covers whatever the items leave bare; with a gradient it takes the end colour.
        p.fillRect(rect(), VersQColor(FMenu->Degrade ? FMenu->EndGradientColor : FMenu->Color));
        const QList<QAction*> liste = actions();
        for (qsizetype i = 0; i < liste.size(); ++i) {
            const TMenuItem* item = ItemDe(liste[i]);
            if (!item || !liste[i]->isVisible()) continue;
            QRect r = actionGeometry(liste[i]);
            // Extends the first item over the top margin, so that DessinerItem receives the full
            // height that MesurerItem announced, 4 extra pixels included.
            if (i == 0) r.setTop(r.top() - 4);
            FMenu->DessinerItem(p, *item, r, liste[i] == activeAction());
        }
        // No outline of its own: the window is its items (BorderColor frames nothing here).
    }
    void resizeEvent(QResizeEvent* e) override {
        QMenu::resizeEvent(e);
        // The mask depends on the size, so it is rebuilt at each resize, and removed if the menu
        // is no longer flat or rounded. The last argument keeps the top left corner square.
        if (FMenu->FlatMenu && FMenu->RayonCourbure > 0)
            setMask(RegionArrondie(rect(), FMenu->RayonCourbure, true));
        else
            clearMask();
    }

private:
    const TKXPopupMenu* FMenu;
};

// Creates one action per item, hidden ones included, in the order of Items, and calls itself for
// submenus. Action 0 is therefore the first item, which the 4-pixel handling in paintEvent relies
// on.
void RemplirVue(const TKXPopupMenu* AMenu, QStyle* AStyle, QMenu* AVue, const TMenuItem& AParent) {
    for (const auto& enfant : AParent.Items) {
        TMenuItem* item = enfant.get();
        QAction* a = nullptr;
        if (item->EstSeparateur()) {
            a = AVue->addSeparator();
        } else if (!item->Items.empty()) {
            // Parented to the view that contains it, so deleting the top view deletes the submenus
            // too.
            auto* sous = new VueMenuKX(AMenu, AStyle, AVue);
            sous->setTitle(item->Caption);
            RemplirVue(AMenu, AStyle, sous, *item);
            a = AVue->addMenu(sous);
        } else {
            // The tab separates caption and shortcut, as sizeFromContents expects. The shortcut is
            // only text here: no key sequence is registered on the action.
            a = AVue->addAction(item->ShortCut.isEmpty() ? item->Caption
                                                         : item->Caption + u'\t' + item->ShortCut);
            // The lambda holds the raw item pointer, so the item must still exist when the action
            // fires. Using AVue as context ends the connection with the view. An item that has
            // children never gets here, so its own OnClick isn't connected.
            if (item->OnClick) QObject::connect(a, &QAction::triggered, AVue, [item] { item->OnClick(); });
        }
        // Done for separators and submenus as well, because painting and measuring find the item
        // through this value alone.
        a->setData(QVariant::fromValue(quintptr(item)));
        a->setVisible(item->Visible);
        a->setEnabled(item->Enabled);
    }
}

}  // namespace

// The style only stores the pointer it is given, so nothing is read from the menu before its
// construction ends.
TKXPopupMenu::TKXPopupMenu()
    : BarColor(DeQColor(QApplication::palette().color(QPalette::Button))), FStyle(new StyleMenuKX(this)) {
    FontMenuTitre = QFont(QStringLiteral("Arial"));
    FontMenuTitre.setPointSize(8);
    FontMenuTitre.setBold(true);
}

TKXPopupMenu::~TKXPopupMenu() {
    // The view refers to this menu and to FStyle, so it has to go before the members are
    // destroyed.
    delete FVue.data();
}

QFont TKXPopupMenu::PoliceItem(const TMenuItem& AItem, bool ASelected) const {
    if (AItem.EstTitre()) return FontMenuTitre;
    QFont f;
    if (UseSystemFont) {
        TColor couleur;
        TMenuUtilitaires::Menu_GetSystemFont(f, couleur);
    } else {
        f = QFont(FontName);
        f.setPointSize(FontSize);
    }
    // The hook takes precedence over Default: when it is set, an enabled item that isn't selected
    // gets the font the hook returns, without the automatic bold. Titles have already left with
    // their own font.
    if (!ASelected && AItem.Enabled && OnCustomStyleColorNonSelected)
        f = OnCustomStyleColorNonSelected(AItem, f);
    else if (AItem.Default)
        f.setBold(true);
    return f;
}

QSize TKXPopupMenu::MesurerItem(const TMenuItem& AItem) const {
    int h = AItem.EstSeparateur() ? SeparatorHeight : MenuItemHeight;
    if (AItem.Parent && !AItem.Parent->Items.empty() && AItem.Parent->Items.front().get() == &AItem) h += 4;
    const QFontMetrics m(PoliceItem(AItem, false));
    // The same replacement is made in DessinerItem, so OnCustomText should give the same answer
    // both times for the text to fit.
    const QString texte = OnCustomText ? OnCustomText(AItem) : AItem.Caption;
    const int w =
        (AItem.EstSeparateur() ? 0 : m.horizontalAdvance(texte) + m.horizontalAdvance(AItem.ShortCut)) +
        BarWidth + 20;
    return {w, h};
}

void TKXPopupMenu::DessinerItem(QPainter& APainter, const TMenuItem& AItem, QRect ARect,
                                bool ASelected) const {
    const bool gaucheADroite = !BiDiRightToLeft;
    // A bitmap wider than the bar widens the column for this item: 16 pixels of image need 18,
    // even if BarWidth is 10.
    const int b = std::max(BarWidth, AItem.Bitmap.isNull() ? 0 : AItem.Bitmap.width() + 2);
    const bool premier =
        AItem.Parent && !AItem.Parent->Items.empty() && AItem.Parent->Items.front().get() == &AItem;
    // Everything drawn at the origin, off screen, then copied.
    const QPoint origine = ARect.topLeft();
    QImage tampon(ARect.size(), QImage::Format_RGB32);
    tampon.fill(VersQColor(Color));
    QPainter p(&tampon);
    QRect r(0, 0, ARect.width(), ARect.height());
    // Only the size of the zone is used; the gradient starts at the buffer's origin.
    auto degrade = [&](const QRect& zone) {
        TKXDessinerObjet::DrawGradient(p, QRect(0, 0, zone.width(), zone.height()), {Color, EndGradientColor},
                                       true);
    };
    if (premier) {
        if (Degrade) degrade(r);
        // From here on r leaves out the 4 rows of the top margin: in a 24-pixel item it covers
        // rows 4 to 23. Those rows already hold the gradient, or else the plain Color the buffer
        // was filled with.
        r.setTop(r.top() + 4);
    }
    const QRect barre = gaucheADroite ? QRect(r.left(), r.top(), b, r.height())
                                      : QRect(r.right() + 1 - b, r.top(), b, r.height());
    auto fond = [&] {
        if (Degrade) {
            p.save();
            p.setClipRect(r);
            // The gradient is laid over the height from the buffer's top, not from r, and clipped
            // to r. On the first item it therefore lines up with the one already drawn behind the
            // margin.
            degrade(QRect(0, 0, r.width(), r.bottom() + 1));
            p.restore();
        } else {
            TMenuUtilitaires::Menu_DrawBackGround(p, r, Color);
            TMenuUtilitaires::Menu_DrawBackGround(p, barre, BarColor);
        }
    };
    if (AItem.EstSeparateur()) {
        fond();
        TMenuUtilitaires::Menu_DrawLineItem(p, r, gaucheADroite, b, SeparatorColor);
    } else {
        const bool titre = AItem.EstTitre();
        // Titles and disabled items keep the normal background even under the mouse.
        if (ASelected && AItem.Enabled && !titre) {
            TMenuUtilitaires::Menu_DrawBackGround(p, r, SelectedColor);
            TMenuUtilitaires::Menu_DrawBorder(p, r, SelectedBorderColor);
        } else {
            fond();
        }
        QString texte = OnCustomText ? OnCustomText(AItem) : AItem.Caption;
        p.setFont(PoliceItem(AItem, ASelected));
        if (titre) {
            // Titles are drawn without Qt::TextShowMnemonic, so an ampersand left in the text
            // would appear as a character.
            texte.remove(u'&');
            p.setPen(VersQColor(FontColor));
            p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, texte);
        } else {
            TColor couleur = FontColor;
            // The order matters: a disabled item stays grey even when selected, and the colour
            // hook is asked only for enabled, unselected items.
            if (!AItem.Enabled)
                couleur = 0x808080;
            else if (ASelected)
                couleur = SelectedFontColor;
            else if (OnCustomFontColorNonSelected)
                couleur = OnCustomFontColorNonSelected(AItem);
            p.setPen(VersQColor(couleur));
            const QRect zone = gaucheADroite ? QRect(r.left() + b + 4, r.top(), r.width() - b - 4, r.height())
                                             : QRect(r.left(), r.top() + 4, r.width() - b, r.height() - 4);
            const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic |
                              (gaucheADroite ? Qt::AlignLeft : Qt::AlignRight);
            p.drawText(zone, flags, texte);
            if (!AItem.ShortCut.isEmpty()) {
                const int l = p.fontMetrics().horizontalAdvance(AItem.ShortCut);
                // Leaves 16 pixels between the shortcut and the edge: with a width of 150 and a
                // shortcut of 40, it starts at x = 94 when reading left to right.
                const int x = gaucheADroite ? r.right() + 1 - l - 16 : r.left() + 16;
                p.drawText(QRect(x, r.top(), l, r.height()), Qt::AlignVCenter | Qt::TextSingleLine,
                           AItem.ShortCut);
            }
            // Image column.
            const int x = gaucheADroite ? r.left() + 4 : r.right() + 1 - 20;
            // The item's own bitmap comes first, then the shared list if ImageIndex lies within
            // it; -1 or an index past the end means no image.
            const QImage* image = !AItem.Bitmap.isNull() ? &AItem.Bitmap
                                  : AItem.ImageIndex >= 0 && AItem.ImageIndex < ImageList.size()
                                      ? &ImageList[AItem.ImageIndex]
                                      : nullptr;
            // The check mark takes three forms: a coloured ground behind the item's own bitmap, a
            // framed square behind an image of the list, or a drawn tick when there is no image.
            if (AItem.Checked) {
                if (!AItem.Bitmap.isNull()) {
                    p.fillRect(QRect(QPoint(x - 2, r.top() + 1),
                                     QPoint(x + AItem.Bitmap.width() + 1, r.bottom() - 1)),
                               VersQColor(CheckedColor));
                } else if (image) {
                    // A black square of 19 pixels covered by one of 17 leaves a one-pixel frame.
                    p.fillRect(QRect(QPoint(x - 2, r.top() + 1), QPoint(x + 16, r.top() + 19)), Qt::black);
                    p.fillRect(QRect(QPoint(x - 1, r.top() + 2), QPoint(x + 15, r.top() + 18)),
                               VersQColor(CheckedColor));
                } else {
                    p.setPen(QPen(VersQColor(couleur), 2));
                    p.drawLine(x + 2, r.top() + 9, x + 5, r.top() + 12);
                    p.drawLine(x + 5, r.top() + 12, x + 11, r.top() + 5);
                }
            }
            if (image) {
                TGraphique g;
                g.Image = *image;
                g.Transparent = true;
                QImage affichable = g.ImageAffichable();
                if (!AItem.Enabled) p.setOpacity(0.4);
                // The item's own bitmap is centred in the height; an image of the list sits 3
                // pixels down, which is 2 pixels inside the checked square.
                const int y =
                    image == &AItem.Bitmap ? r.top() + (r.height() - image->height()) / 2 : r.top() + 3;
                p.drawImage(x, y, affichable);
                p.setOpacity(1);
            }
        }
    }
    // Painting on the buffer must be finished before the buffer is copied to the target.
    p.end();
    APainter.drawImage(origine, tampon);
}

QMenu* TKXPopupMenu::ConstruireVue(QWidget* AParent) {
    // At most one view exists per menu: building a new one destroys the last, so a pointer
    // returned earlier must not be kept.
    delete FVue.data();
    auto* vue = new VueMenuKX(this, FStyle.get(), AParent);
    RemplirVue(this, FStyle.get(), vue, Items);
    FVue = vue;
    return vue;
}

void TKXPopupMenu::Popup(int x, int y) {
    // Must come before ConstruireVue, because the hook may rebuild Items, as TMenuContextuel does,
    // and the view is made from them.
    if (OnInitBeforePopup) OnInitBeforePopup();
    QMenu* vue = ConstruireVue();
    // The effect is a setting of the whole application, so its state is saved here and put back
    // once exec, which blocks until the menu closes, has returned.
    const bool animation = QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    vue->exec(QPoint(x, y));
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, animation);
    if (OnPopupClosed) OnPopupClosed();
}

// --- Context menus ---

QString TMenuContextuelItem::Libelle() const {
    // The entry's own caption wins; the linked item's is used only when that is empty. With
    // neither, the label is empty.
    return FCaption.isEmpty() && FMenuItem ? FMenuItem->Caption : FCaption;
}

// The entry only refers to AMenuItem and doesn't own it, so the item has to live as long as the
// entry is used to build menus.
TMenuContextuelItem* TListeMenuContextuelItem::Ajouter(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang,
                                                       const QString& ACaption, int AImageInd,
                                                       int AImageEna) {
    auto e = std::make_unique<TMenuContextuelItem>();
    e->FMenuItem = AMenuItem;
    e->FGroupe = AGroupe;
    e->FRang = ARang;
    e->FCaption = ACaption;
    e->FImageInd = AImageInd;
    e->FImageEna = AImageEna;
    Items.push_back(std::move(e));
    return Items.back().get();
}

TMenuContextuelItem* TListeMenuContextuelItem::AjouterDeployable(const QString& ACaptionMenuDeployable,
                                                                 uint32_t AGroupe, uint32_t ARang,
                                                                 const QString& ACaption, int AImageInd,
                                                                 int AImageEna) {
    TMenuContextuelItem* e =
        Ajouter(nullptr, AGroupe, ARang, ACaption.isEmpty() ? ACaptionMenuDeployable : ACaption, AImageInd,
                AImageEna);
    // The mere presence of this list, even empty, makes AjouterEntree treat the entry as a
    // submenu.
    e->FListeSousMenusAssocies = std::make_unique<TListeMenuContextuelItem>();
    return e;
}

namespace {

// Sorts pointers and leaves the list as it was. They are valid only until an entry is removed from
// the list.
std::vector<TMenuContextuelItem*> Triees(const TListeMenuContextuelItem& AListe) {
    std::vector<TMenuContextuelItem*> r;
    for (const auto& e : AListe.Items) r.push_back(e.get());
    QCollator collation{QLocale(QLocale::French, QLocale::France)};
    collation.setCaseSensitivity(Qt::CaseInsensitive);
    // Group first, then rank, then label: group 1 rank 5 comes before group 2 rank 0. French
    // collation places accented letters beside their base letters, and the stable sort keeps
    // complete ties in the order they were added.
    std::stable_sort(r.begin(), r.end(), [&](const TMenuContextuelItem* a, const TMenuContextuelItem* b) {
        if (a->FGroupe != b->FGroupe) return a->FGroupe < b->FGroupe;
        if (a->FRang != b->FRang) return a->FRang < b->FRang;
        return collation.compare(a->Libelle(), b->Libelle()) < 0;
    });
    return r;
}

// The sublists are owned by their entry, so they are duplicated down to the last level; the
// TMenuItem pointers inside remain shared with the source.
std::unique_ptr<TListeMenuContextuelItem> CopieListe(const TListeMenuContextuelItem& AListe) {
    auto r = std::make_unique<TListeMenuContextuelItem>();
    r->ImageList = AListe.ImageList;
    for (const auto& e : AListe.Items) {
        TMenuContextuelItem* c =
            r->Ajouter(e->FMenuItem, e->FGroupe, e->FRang, e->FCaption, e->FImageInd, e->FImageEna);
        if (e->FListeSousMenusAssocies) c->FListeSousMenusAssocies = CopieListe(*e->FListeSousMenusAssocies);
    }
    return r;
}

}  // namespace

TMenuContextuel::TMenuContextuel(TKXPopupMenu* APopupMenu) : FPopupMenu(APopupMenu) {
    // Every opening rebuilds the items from FListe. The lambda captures this, so the object must
    // outlive any later opening of the popup.
    FPopupMenu->OnInitBeforePopup = [this] { Construire(); };
    FPopupMenu->MenuItemHeight = 20;
    FPopupMenu->SeparatorHeight = 10;
}

TMenuContextuelItem* TMenuContextuel::AjouterMenuItem(TMenuItem* AMenuItem, uint32_t AGroupe,
                                                      uint32_t ARang) {
    // Rank 0 stands for "after those already there": with three entries in the list, the new one
    // gets rank 3. The count covers all groups, which still increases within each.
    return FListe.Ajouter(AMenuItem, AGroupe, ARang == 0 ? uint32_t(FListe.Nombre()) : ARang);
}

void TMenuContextuel::AjouterGroupes(const QList<uint32_t>& AGroupes,
                                     const TListeMenuContextuelItem& AAutre) {
    for (const auto& e : AAutre.Items) {
        if (!AGroupes.contains(e->FGroupe)) continue;
        TMenuContextuelItem* c =
            FListe.Ajouter(e->FMenuItem, e->FGroupe, e->FRang, e->FCaption, e->FImageInd, e->FImageEna);
        if (e->FListeSousMenusAssocies) c->FListeSousMenusAssocies = CopieListe(*e->FListeSousMenusAssocies);
    }
    // An image list already in place is kept; the other's is taken only when there is none.
    if (!FListe.ImageList) FListe.ImageList = AAutre.ImageList;
}

void TMenuContextuel::ViderMenu() {
    FPopupMenu->Items.Items.clear();
    FListe.Items.clear();
}

// An item is shown only if its ancestors are both visible and enabled; its own Enabled isn't
// looked at, so a disabled item can still be visible.
bool TMenuContextuel::EstVisible(const TMenuItem& AItem) {
    if (!AItem.Visible) return false;
    for (const TMenuItem* a = AItem.Parent; a; a = a->Parent)
        if (a->Parent && (!a->Visible || !a->Enabled)) return false;  // the root holds no state
    return true;
}

TMenuItem* TMenuContextuel::CreerMenuItem(TMenuItem& AParent) {
    return AParent.Ajouter(QString());
}

void TMenuContextuel::CopierMenuItem(const TMenuItem& ASource, TMenuItem& ACible) {
    ACible.Caption = ASource.Caption;
    ACible.ShortCut = ASource.ShortCut;
    ACible.OnClick = ASource.OnClick;
    // Worked out on the source, since the copy has other parents. The children of a disabled
    // source item thus come out hidden.
    ACible.Visible = EstVisible(ASource);
    ACible.Enabled = ASource.Enabled;
    ACible.Checked = ASource.Checked;
    ACible.Default = ASource.Default;
    ACible.Bitmap = ASource.Bitmap;
    ACible.ImageIndex = ASource.ImageIndex;
    ACible.Tag = ASource.Tag;
    // Children are copied at every depth; their Parent is set by Ajouter and points into the new
    // tree.
    for (const auto& s : ASource.Items) CopierMenuItem(*s, *CreerMenuItem(ACible));
}

void TMenuContextuel::AppliquerCouleursDegrade(TKXPopupMenu& AMenu, const TJeuxCouleurs& AJeu) {
    // Shifts below half a point round away in whole-number HSL.
    AMenu.Color = TUtilitairesCouleur::DecalerHSL(AJeu.CouleurLight, -0.3, -0.07);
    AMenu.EndGradientColor = TUtilitairesCouleur::DecalerHSL(AJeu.CouleurMoyen1, 0.3, 0.07);
    AMenu.Degrade = true;
    // With Degrade on, DessinerItem paints the gradient in place of the bar, so BarWidth only
    // reserves room and BarColor isn't seen.
    AMenu.BarWidth = 10;
    AMenu.BarColor = AMenu.SelectedBorderColor = AJeu.CouleurMoyen1;
    AMenu.SelectedColor = AMenu.SeparatorColor = AJeu.CouleurFoncee;
}

void TMenuContextuel::AjouterEntree(TMenuContextuelItem& AEntree) {
    TMenuItem* item = CreerMenuItem(FPopupMenu->Items);
    bool actif = true;
    if (AEntree.FListeSousMenusAssocies) {
        bool visible = false, unActif = false;
        bool premier = true;
        uint32_t groupe = 0;
        for (TMenuContextuelItem* s : Triees(*AEntree.FListeSousMenusAssocies)) {
            if (!premier && s->FGroupe != groupe) CreerMenuItem(*item)->Caption = QStringLiteral("-");
            premier = false;
            groupe = s->FGroupe;
            TMenuItem* sous = CreerMenuItem(*item);
            if (s->FMenuItem) {
                CopierMenuItem(*s->FMenuItem, *sous);
                // A submenu is visible as soon as one linked item is, and active as soon as one is
                // enabled. Entries without a linked item count for neither.
                visible = visible || EstVisible(*s->FMenuItem);
                unActif = unActif || s->FMenuItem->Enabled;
            }
            // Set after the copy, so that the entry's own caption replaces the one taken from the
            // source.
            sous->Caption = s->Libelle();
            if (s->FImageInd != -1) sous->ImageIndex = s->FImageInd;
            if (sous->ImageIndex != -1 && !sous->Enabled && s->FImageEna != -1)
                sous->ImageIndex = s->FImageEna;
        }
        item->Visible = visible;
        actif = unActif;
        // The submenu stays enabled so that it can still be opened when all its entries are
        // disabled; actif then affects only the choice of image.
        item->Enabled = true;
    } else if (AEntree.FMenuItem) {
        CopierMenuItem(*AEntree.FMenuItem, *item);
        actif = item->Enabled;
    }
    item->Caption = AEntree.Libelle();
    item->ImageIndex = AEntree.FImageInd != -1 ? AEntree.FImageInd
                       : AEntree.FMenuItem     ? AEntree.FMenuItem->ImageIndex
                                               : -1;
    // The inactive image replaces the normal one only if there was one: with FImageInd 4 and
    // FImageEna 9, a disabled entry shows 9.
    if (item->ImageIndex != -1 && !actif && AEntree.FImageEna != -1) item->ImageIndex = AEntree.FImageEna;
}

void TMenuContextuel::Construire() {
    FPopupMenu->Items.Items.clear();
    // The order is settled before the hook runs: entries that it adds wait for the next opening,
    // and it must not remove any, since these are plain pointers into the list.
    const std::vector<TMenuContextuelItem*> entrees = Triees(FListe);
    if (OnAvantConstruction) OnAvantConstruction(*this);
    if (FPopupMenu->ImageList.isEmpty() && FListe.ImageList) FPopupMenu->ImageList = *FListe.ImageList;
    // Without this flag, a first group other than 0 would put a separator at the top of the menu.
    bool premier = true;
    uint32_t groupe = 0;
    for (TMenuContextuelItem* e : entrees) {
        if (!premier && e->FGroupe != groupe) CreerMenuItem(FPopupMenu->Items)->Caption = QStringLiteral("-");
        premier = false;
        groupe = e->FGroupe;
        AjouterEntree(*e);
    }
    if (OnApresConstruction) OnApresConstruction(*FPopupMenu);
    TKXbsSkinData* skin = nullptr;
    // Done last and at each opening, so the colours follow the current skin and override those a
    // hook may have set. Without a component or a skin, the menu keeps its own.
    if (FPopupMenu->PopupComponent && TOutilSkinnable::ChercherSkinData(FPopupMenu->PopupComponent, skin))
        AppliquerCouleursDegrade(*FPopupMenu, skin->SkinJeuxCouleurs());
}

}  // namespace orv
