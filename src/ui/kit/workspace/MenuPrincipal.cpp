/*
 * Turns a tree of TMenuItem into a Qt menu bar with drop-downs that the menu measures and paints
 * itself. ConstruireBarre creates one action per item and stores the item's address in it; the
 * style and the paint events use that link to reach MesurerElement and DessinerElement. Clicks run
 * the item's OnClick, and ActualiserBarre copies captions and states onto the existing actions.
 * The widgets keep plain pointers to the items, the menu and its style, so all of these must
 * outlive the bar. Adding or removing items calls for a new ConstruireBarre.
 */
#include "ui/kit/workspace/MenuPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>

#include "ui/kit/skin/Graphiques.h"

namespace orv {

namespace {

// Reads back what AttacherAction stored, and both must use quintptr. An action without data yields
// 0, hence nil, and callers skip it.
const TMenuItem* ElementDe(const QAction* AAction) {
    return AAction ? reinterpret_cast<const TMenuItem*>(AAction->data().value<quintptr>()) : nullptr;
}

// The item a style option stands for: the widget's action with that text.
const TMenuItem* ElementSelonTexte(const QWidget* AWidget, const QString& ATexte) {
    if (!AWidget) return nullptr;
    // A style option does not carry its action, so the text serves as the key; the first action
    // that matches wins.
    for (const QAction* a : AWidget->actions())
        if (const TMenuItem* item = ElementDe(a); item && a->text() == ATexte) return item;
    return nullptr;
}

// Pixels on each side of an entry's text in the menu bar.
constexpr int cMargeEntreeBarre = 7;

bool EstPremier(const TMenuItem& AItem) {
    return AItem.Parent && !AItem.Parent->Items.empty() && AItem.Parent->Items.front().get() == &AItem;
}

// Sizes come from the menu's own measure; the drop-downs' 4-px top margin stands for the
// first item's extra height.
class StyleMenuPrincipal : public TStyleMenuKit {
public:
    explicit StyleMenuPrincipal(const TKXMainMenu* AMenu) : FMenu(AMenu) {}
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuItem || type == CT_MenuBarItem)
            if (const auto* o = qstyleoption_cast<const QStyleOptionMenuItem*>(option))
                if (const TMenuItem* item = ElementSelonTexte(widget, o->text)) {
                    QSize s = FMenu->MesurerElement(*item);
                    // With MenuItemHeight 17 the first item measures 21; 17 is reported here, and
                    // the 4-px margin gives the rest back when paintEvent stretches the item to
                    // the top.
                    if (type == CT_MenuItem && EstPremier(*item)) s.rheight() -= 4;
                    // An entry of the bar is measured to its text; the bar itself sets the
                    // entries apart, which Qt's bar with no margin of its own does not.
                    if (type == CT_MenuBarItem) s.rwidth() += 2 * cMargeEntreeBarre;
                    return s;
                }
        return TStyleMenuKit::sizeFromContents(type, option, size, widget);
    }
    // The menu bar, like the drop-downs, has no frame, margin or spacing of its own.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
            case PM_MenuBarPanelWidth:
            case PM_MenuBarItemSpacing:
            case PM_MenuBarHMargin:
            case PM_MenuBarVMargin:
                return 0;
            default:
                return TStyleMenuKit::pixelMetric(metric, option, widget);
        }
    }

private:
    const TKXMainMenu* FMenu;
};

class DeroulantePrincipale : public QMenu {
public:
    DeroulantePrincipale(const TKXMainMenu* AMenu, QStyle* AStyle, QWidget* AParent)
        : QMenu(AParent), FMenu(AMenu) {
        // QWidget::setStyle does not take ownership: the style belongs to the menu and is shared
        // by the bar and its drop-downs.
        setStyle(AStyle);
        setContentsMargins(0, 4, 0, 0);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), VersQColor(FMenu->Degrade ? FMenu->EndGradientColor : FMenu->Color));
        const QList<QAction*> liste = actions();
        bool premier = true;
        for (QAction* a : liste) {
            const TMenuItem* item = ElementDe(a);
            if (!item || !a->isVisible()) continue;
            QRect r = actionGeometry(a);
            // The first visible item covers the top margin.
            if (premier) r.setTop(0);
            premier = false;
            // height() - 1 is the last pixel row, as QRect's bottom is inclusive; the last visible
            // item is stretched down to it.
            FMenu->DessinerElement(p, *item, r, a == activeAction(), height() - 1);
        }
    }
    void resizeEvent(QResizeEvent* e) override {
        QMenu::resizeEvent(e);
        // The mask depends on the window's size, so it is made again at each resize, and cleared
        // when the corners are no longer to be rounded.
        if (FMenu->FlatMenu && FMenu->RayonCourbure > 0)
            setMask(RegionArrondie(rect(), FMenu->RayonCourbure, true));
        else
            clearMask();
    }

private:
    const TKXMainMenu* FMenu;
};

class BarrePrincipale : public QMenuBar {
public:
    BarrePrincipale(const TKXMainMenu* AMenu, QStyle* AStyle, QWidget* AParent)
        : QMenuBar(AParent), FMenu(AMenu) {
        setStyle(AStyle);
        // A native bar, as on macOS, would be drawn by the system and would bypass paintEvent.
        setNativeMenuBar(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), VersQColor(FMenu->Color));
        for (QAction* a : actions())
            if (const TMenuItem* item = ElementDe(a); item && a->isVisible())
                FMenu->DessinerElement(p, *item, actionGeometry(a), a == activeAction());
    }

private:
    const TKXMainMenu* FMenu;
};

void AttacherAction(QAction* AAction, const TMenuItem& AItem) {
    AAction->setData(QVariant::fromValue(quintptr(&AItem)));
    AAction->setVisible(AItem.Visible);
    AAction->setEnabled(AItem.Enabled);
}

// Calls itself for each item that has children, so sub-menus may nest to any depth. Each sub-menu
// is a child of the menu that opens it and is deleted with it.
void RemplirDeroulante(const TKXMainMenu* AMenu, QStyle* AStyle, QMenu* AVue, const TMenuItem& AParent) {
    for (const auto& enfant : AParent.Items) {
        TMenuItem* item = enfant.get();
        QAction* a = nullptr;
        if (item->EstSeparateur()) {
            a = AVue->addSeparator();
        } else if (!item->Items.empty()) {
            auto* sous = new DeroulantePrincipale(AMenu, AStyle, AVue);
            sous->setTitle(item->Caption);
            RemplirDeroulante(AMenu, AStyle, sous, *item);
            a = AVue->addMenu(sous);
        } else {
            // Qt shows what follows the tab character in the shortcut column. It is text only: no
            // key is bound here.
            a = AVue->addAction(item->ShortCut.isEmpty() ? item->Caption
                                                         : item->Caption + u'\t' + item->ShortCut);
            // Whether there is a handler is decided now, so one given to an item that had none
            // needs a rebuilt bar. The lambda reads OnClick at each click, so a replaced handler
            // is followed.
            if (item->OnClick) QObject::connect(a, &QAction::triggered, AVue, [item] { item->OnClick(); });
        }
        AttacherAction(a, *item);
    }
}

// The check mark of a checked item without picture: black on a white ground made transparent.
QImage DessinerCoche() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(4, 8, 7, 11);
    p.drawLine(7, 11, 12, 4);
    return image;
}

QImage Grisee(const QImage& AImage) {
    QImage gris = AImage.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < gris.height(); ++y)
        for (int x = 0; x < gris.width(); ++x) {
            const QRgb c = gris.pixel(x, y);
            // One third of the pixel's own grey and two thirds of mid-grey: black (0) becomes 85
            // and white (255) becomes 170, so the picture loses contrast. Alpha is kept, leaving
            // the outline unchanged.
            const int g = (qGray(c) + 0x80 * 2) / 3;
            gris.setPixel(x, y, qRgba(g, g, g, qAlpha(c)));
        }
    return gris;
}

}  // namespace

// Members are initialised in the order of their declaration, so SelectedBorderColor must be
// declared before SelectedColor, which copies it. The palette is read once: a later change of
// system colours does not reach the menu.
TKXMainMenu::TKXMainMenu()
    : BarColor(DeQColor(QApplication::palette().color(QPalette::Button))),
      SelectedBorderColor(DeQColor(QApplication::palette().color(QPalette::Highlight))),
      SelectedColor(SelectedBorderColor),
      FListeCoche{DessinerCoche()},
      FImages(&FListeCoche),
      FStyle(new StyleMenuPrincipal(this)) {
    FontMenuTitre = QFont(QStringLiteral("Arial"));
    FontMenuTitre.setPointSize(8);
    FontMenuTitre.setBold(true);
    // This default can be replaced; the drop-downs read NotifyEnterLoop each time they open or
    // close.
    NotifyEnterLoop = [this](bool AEnterLoop) { GererAnimationMenu(AEnterLoop); };
}

TKXMainMenu::~TKXMainMenu() {
    // The bar goes first, while the menu and the style its widgets point to still exist.
    delete FBarre.data();
}

TKXMainMenu::TypeElement TKXMainMenu::Genre(const TMenuItem& AItem) const {
    // The bar test comes first, so an entry directly under the root counts as a bar entry whatever
    // its caption.
    if (AItem.Parent == &Items) return TypeElement::Barre;
    if (AItem.EstSeparateur()) return TypeElement::Separateur;
    if (AItem.EstTitre()) return TypeElement::Titre;
    return TypeElement::Ordinaire;
}

QFont TKXMainMenu::PoliceElement(const TMenuItem& AItem) const {
    // Titles return early and so ignore both the system font and Default.
    if (Genre(AItem) == TypeElement::Titre) return FontMenuTitre;
    QFont f;
    if (UseSystemFont) {
        TColor couleur;
        // The system's text colour is received but not used; DessinerElement takes its colours
        // from the menu's own fields.
        TMenuUtilitaires::Menu_GetSystemFont(f, couleur);
    } else {
        f = QFont(FontName);
        f.setPointSize(FontSize);
    }
    // Measuring and drawing share this method, so a bold default item is also measured in bold.
    if (AItem.Default) f.setBold(true);
    return f;
}

QSize TKXMainMenu::MesurerElement(const TMenuItem& AItem) const {
    const TypeElement genre = Genre(AItem);
    // The menu bar's entries keep one height: the extra 4 px belong to drop-downs.
    int h = genre == TypeElement::Separateur ? SeparatorHeight : MenuItemHeight;
    if (genre != TypeElement::Barre && EstPremier(AItem)) h += 4;
    const QFontMetrics m(PoliceElement(AItem));
    if (genre == TypeElement::Barre) return {m.horizontalAdvance(AItem.Caption), h};
    // A caption of 80 px and a shortcut of 30 with BarWidth 18 give 80 + 30 + 18 + 40 = 168.
    return {m.horizontalAdvance(AItem.Caption) + m.horizontalAdvance(AItem.ShortCut) + BarWidth + 40, h};
}

void TKXMainMenu::DessinerElement(QPainter& ACanvas, const TMenuItem& AItem, QRect ARect, bool ASelected,
                                  int AFenetreBas) const {
    const TypeElement genre = Genre(AItem);
    const bool barre = genre == TypeElement::Barre;
    // The item's own bitmap goes before the image list, and an index outside the list means no
    // picture.
    const QImage* image = nullptr;
    if (!AItem.Bitmap.isNull())
        image = &AItem.Bitmap;
    else if (Images() && AItem.ImageIndex >= 0 && AItem.ImageIndex < FImages->size())
        image = &(*FImages)[AItem.ImageIndex];
    int f = barre ? 0 : BarWidth;
    // The left column widens for a large picture: 24 px wide with BarWidth 18 makes it 26.
    if (!barre && image && image->width() + 2 > f) f = image->width() + 2;

    // The last visible item of a drop-down reaches the window's bottom, so the gradient does.
    if (!barre && !ASelected && TMenuUtilitaires::IsLastMenuVisible(AItem))
        ARect.setBottom(AFenetreBas >= 0 ? AFenetreBas : ARect.bottom() + 10);
    const bool degrade = Degrade && !barre;
    // Paints the background of one rectangle. The gradient is drawn from the origin, hence the
    // translation to the rectangle's corner; otherwise a column f wide gets BarColor and the rest
    // Color. In the bar f is 0, so only Color shows.
    auto fond = [&](const QRect& r) {
        if (degrade) {
            ACanvas.save();
            ACanvas.translate(r.topLeft());
            TKXDessinerObjet::DrawGradient(ACanvas, QRect(0, 0, r.width(), r.height()),
                                           {Color, EndGradientColor}, true);
            ACanvas.restore();
            return;
        }
        ACanvas.fillRect(QRect(r.left(), r.top(), f, r.height()), VersQColor(BarColor));
        ACanvas.fillRect(QRect(r.left() + f, r.top(), r.width() - f, r.height()), VersQColor(Color));
    };
    QRect r = ARect;
    // The first visible item of a drop-down starts 4 px lower, over the background.
    if (!barre && AItem.Parent &&
        AItem.Parent->Items[size_t(TMenuUtilitaires::GetFirstVisibleMenuIndex(*AItem.Parent))].get() ==
            &AItem) {
        fond(QRect(ARect.left(), ARect.top(), ARect.width(), 4));
        // A first item covering rows 0 to 20 gets background on rows 0 to 3, and its highlight,
        // text and picture use the 17 rows from row 4.
        r.setTop(r.top() + 4);
    }
    // Each way out below must restore the painter, as it is shared by the other items of the same
    // paint event.
    ACanvas.save();
    if (genre == TypeElement::Separateur) {
        fond(r);
        TMenuUtilitaires::Menu_DrawLineItem(ACanvas, r, true, f, SeparatorColor);
        ACanvas.restore();
        return;
    }
    const bool titre = genre == TypeElement::Titre;
    // Disabled items and titles keep the plain background even when they are the active action.
    if (ASelected && AItem.Enabled && !titre) {
        TMenuUtilitaires::Menu_DrawBackGround(ACanvas, r, SelectedColor);
        TMenuUtilitaires::Menu_DrawBorder(ACanvas, r, SelectedBorderColor);
    } else {
        fond(r);
    }
    ACanvas.setFont(PoliceElement(AItem));
    if (titre) {
        QString texte = AItem.Caption;
        // Titles are drawn without mnemonic handling, so an ampersand left in would appear as a
        // character.
        texte.remove(u'&');
        ACanvas.setPen(VersQColor(FontColor));
        ACanvas.drawText(QRect(r.left() + f, r.top(), r.width() - f, r.height()),
                         Qt::AlignCenter | Qt::TextSingleLine, texte);
        ACanvas.restore();
        return;
    }
    // Disabled is tested before selected, so a disabled item under the mouse stays grey.
    const TColor couleur = !AItem.Enabled ? 0x808080 : ASelected ? SelectedFontColor : FontColor;
    ACanvas.setPen(VersQColor(couleur));
    const int format = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    // A bar entry is measured to its text alone: its caption is centred in what the bar gives.
    if (barre)
        ACanvas.drawText(r, format | Qt::AlignHCenter, AItem.Caption);
    else
        ACanvas.drawText(QRect(r.left() + f + 4, r.top(), r.width() - f - 4, r.height()),
                         format | Qt::AlignLeft, AItem.Caption);
    if (!AItem.ShortCut.isEmpty()) {
        const int l = ACanvas.fontMetrics().horizontalAdvance(AItem.ShortCut);
        // QRect's right() is the last pixel inside, hence the + 1. In a row 168 wide starting at
        // 0, a 30-px shortcut starts at 167 + 1 - 16 - 30 = 122, leaving 16 px free.
        ACanvas.drawText(QRect(r.right() + 1 - 16 - l, r.top(), l, r.height()), format, AItem.ShortCut);
    }
    if (barre) {
        ACanvas.restore();
        return;
    }
    const int x = r.left() + 4;
    if (AItem.Checked) {
        // A checked item shows its state in one of three ways: a coloured ground around its own
        // bitmap, a framed ground behind a list picture, or the check mark when it has no picture.
        // The grounds are painted before the picture, which would otherwise be covered.
        if (!AItem.Bitmap.isNull()) {
            ACanvas.fillRect(
                QRect(QPoint(x - 2, r.top() + 1), QPoint(x + AItem.Bitmap.width() + 1, r.bottom() - 1)),
                VersQColor(CheckedColor));
        } else if (image) {
            ACanvas.fillRect(QRect(QPoint(x - 2, r.top() + 1), QPoint(x + 16, r.top() + 19)), Qt::black);
            // One pixel smaller on each side than the black square, 17 against 19, which leaves a
            // black frame.
            ACanvas.fillRect(QRect(QPoint(x - 1, r.top() + 2), QPoint(x + 15, r.top() + 18)),
                             VersQColor(CheckedColor));
        } else {
            ACanvas.drawImage(x, r.top() + 3, AItem.Enabled ? ImageCoche() : Grisee(ImageCoche()));
        }
    }
    if (image) {
        // Only list pictures are greyed; an item's own bitmap is drawn as it is, even when
        // disabled.
        const bool gris = !AItem.Enabled && image != &AItem.Bitmap;
        ACanvas.drawImage(x, r.top() + (r.height() - image->height()) / 2, gris ? Grisee(*image) : *image);
    }
    ACanvas.restore();
}

void TKXMainMenu::GererAnimationMenu(bool AEnterLoop) {
    if (AEnterLoop) {
        // The setting belongs to the whole application, so it is remembered and switched back on
        // only if it was on before. There is one saved value: each entry must be matched by its
        // leave before the next entry.
        FAnimationSauvee = QApplication::isEffectEnabled(Qt::UI_AnimateMenu);
        if (FAnimationSauvee) QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    } else if (FAnimationSauvee) {
        QApplication::setEffectEnabled(Qt::UI_AnimateMenu, true);
    }
}

QMenuBar* TKXMainMenu::ConstruireBarre(QWidget* AParent) {
    // Deleting the former bar also removes its actions, drop-downs and connections, so pointers to
    // it from an earlier call are no longer valid.
    delete FBarre.data();
    auto* barre = new BarrePrincipale(this, FStyle.get(), AParent);
    for (const auto& entree : Items.Items) {
        TMenuItem* item = entree.get();
        QAction* a = nullptr;
        if (item->Items.empty()) {
            a = barre->addAction(item->Caption);
            // An entry without children acts as a button; one with children only opens its
            // drop-down.
            if (item->OnClick) QObject::connect(a, &QAction::triggered, barre, [item] { item->OnClick(); });
        } else {
            auto* vue = new DeroulantePrincipale(this, FStyle.get(), barre);
            vue->setTitle(item->Caption);
            RemplirDeroulante(this, FStyle.get(), vue, *item);
            // The owner's menu loop: the animation stays off while a drop-down is open.
            QObject::connect(vue, &QMenu::aboutToShow, barre, [this] {
                if (NotifyEnterLoop) NotifyEnterLoop(true);
            });
            QObject::connect(vue, &QMenu::aboutToHide, barre, [this] {
                if (NotifyEnterLoop) NotifyEnterLoop(false);
            });
            a = barre->addMenu(vue);
        }
        // For a drop-down, this is the action that addMenu returned, so the entry in the bar is
        // linked to its item too.
        AttacherAction(a, *item);
    }
    FBarre = barre;
    return barre;
}

namespace {

void ActualiserActions(const QList<QAction*>& AActions) {
    for (QAction* a : AActions) {
        if (const TMenuItem* item = ElementDe(a)) {
            // The text must follow the caption, as ElementSelonTexte finds items by it when
            // measuring. Separators keep the text Qt gave them.
            if (!item->EstSeparateur()) a->setText(item->Caption);
            a->setVisible(item->Visible);
            a->setEnabled(item->Enabled);
        }
        if (QMenu* m = a->menu()) {
            if (const TMenuItem* item = ElementDe(a)) m->setTitle(item->Caption);
            // Goes down into sub-menus even when the action itself has no item.
            ActualiserActions(m->actions());
        }
    }
}

}  // namespace

void TKXMainMenu::ReglerMenuAdministration() {
    MenuItemHeight = 17;
    BarWidth = 18;
    // With BarColor equal to Color, the left column does not stand out from the rest of the row.
    BarColor = Color = BorderColor = CheckedColor = 0xECECEC;
    SeparatorColor = SelectedBorderColor = SelectedColor = 0x818181;
    FontColor = clBlack;
    // Has an effect only while Degrade is set, which this method leaves as it was; likewise
    // FlatMenu rounds the corners only with a positive RayonCourbure.
    EndGradientColor = 0xCBCBCB;
    FlatMenu = true;
}

void TKXMainMenu::ActualiserBarre() {
    // Does nothing before the first ConstruireBarre, which reads the items' current state anyway.
    if (FBarre) ActualiserActions(FBarre->actions());
}

}  // namespace orv
