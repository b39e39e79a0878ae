// Owner-drawn popup menus: a coloured bar for images, a background colour or gradient,
// titles in their own font, a flat outline with rounded corners (the top-left one square)
// and no animation. The menu's items are a model (TMenuItem); the view is a QMenu drawn
// through a QProxyStyle and masked by the rounded region. TMenuContextuel builds such a
// menu at every opening from declared entries that point at existing items, grouped, ranked
// and coloured from the skin of the control that was clicked.
#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QRegion>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "ui/kit/skin/Couleurs.h"

class QStyle;
class QPainter;
class QWidget;

namespace orv {

class TKXbsSkinData;
class TKXPopupMenu;

// A menu item: "-" is a separator; an item with no click handler, another caption and no
// sub-items is a title. Items of a kind of their own (the information feed's) derive from it.
class TMenuItem {
public:
    TMenuItem() = default;
    virtual ~TMenuItem() = default;
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;
    QString Caption;
    QString ShortCut;
    std::function<void()> OnClick;
    bool Visible = true;
    bool Enabled = true;
    bool Checked = false;
    bool Default = false;
    int ImageIndex = -1;
    QImage Bitmap;
    int Tag = 0;
    TMenuItem* Parent = nullptr;
    std::vector<std::unique_ptr<TMenuItem>> Items;

    TMenuItem* Ajouter(const QString& ACaption, std::function<void()> AOnClick = {});
    bool EstSeparateur() const { return Caption == u"-"; }
    bool EstTitre() const { return !OnClick && !EstSeparateur() && Items.empty(); }
    int Nombre() const { return int(Items.size()); }
};

class TMenuUtilitaires {
public:
    TMenuUtilitaires() = delete;
    // The outline of a flat menu window painted over its own pixels (AFenetre: the window's
    // rectangle in its coordinates), the top row being left to the bar it drops from.
    static void Menu_DrawWindowBorder(QPainter& ACanvas, const QRect& AFenetre, TColor ABorderColor,
                                      TColor ASecondeCouleur);
    // The platform's menu font and the palette's menu text colour.
    static void Menu_GetSystemFont(QFont& AFont, TColor& ACouleur);
    static void Menu_DrawBackGround(QPainter& ACanvas, const QRect& ARect, TColor AColor);
    static void Menu_DrawBorder(QPainter& ACanvas, const QRect& ARect, TColor AColor);
    static void Menu_DrawLineItem(QPainter& ACanvas, const QRect& ARect, bool AGaucheADroite, int ABarWidth,
                                  TColor AColor);
    static int GetFirstVisibleMenuIndex(const TMenuItem& AItem);
    static int GetLastVisibleMenuIndex(const TMenuItem& AItem);
    static bool IsLastMenuVisible(const TMenuItem& AItem);
};

// The region of a rectangle with rounded corners, the top-left one square: an ellipse
// (2r + 1) wide and high at the other three, r cut to the smaller side when the rectangle is
// smaller than 2r.
QRegion RegionArrondie(const QRect& ARect, int ARayon, bool AHautGaucheCarre, bool ABasGaucheCarre = false,
                       bool AHautDroitCarre = false, bool ABasDroitCarre = false);

// The base style of the kit's owner-drawn menus, pop-up and main alike: Fusion underneath,
// no panel, margin or frame around the items (the menus paint their whole window and their
// own outline) and no fade when a menu hides. Each menu adds its items' measure.
class TStyleMenuKit : public QProxyStyle {
public:
    TStyleMenuKit();
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* retour) const override;
};

// Qt keeps a popup menu on its screen by itself: PositionnementLikeBarMenu only changes
// nothing here. The check mark without image is drawn, not taken from an image list.
class TKXPopupMenu {
public:
    TKXPopupMenu();
    virtual ~TKXPopupMenu();
    TKXPopupMenu(const TKXPopupMenu&) = delete;
    TKXPopupMenu& operator=(const TKXPopupMenu&) = delete;

    TMenuItem Items;

    bool OwnerDraw() const { return true; }
    void SetOwnerDraw(bool) {}  // always owner-drawn
    int MenuItemHeight = 21;
    int SeparatorHeight = 21;
    int BarWidth = 20;
    TColor BarColor;  // the platform's button face
    TColor Color = 0x008000;
    TColor EndGradientColor = clBlack;
    TColor SeparatorColor = 0xFF0000;
    TColor CheckedColor = clBlack;
    TColor SelectedBorderColor = clFuchsia;
    TColor SelectedColor = clRed;
    TColor SelectedFontColor = clWhite;
    TColor FontColor = clBlack;
    TColor BorderColor = 0x00FFFF;
    bool FlatMenu = true;
    QString FontName = QStringLiteral("Arial");
    int FontSize = 9;
    int FontCharset = 1;
    bool UseSystemFont = true;
    int RayonCourbure = 8;
    bool Degrade = true;
    bool PositionnementLikeBarMenu = false;
    bool BiDiRightToLeft = false;
    QFont FontMenuTitre;
    // Only "no animation" can be set.
    int MenuAnimation() const { return 0; }
    void SetMenuAnimation(int) {}
    std::function<void()> OnInitBeforePopup;
    std::function<void()> OnPopupClosed;
    std::function<QString(const TMenuItem&)> OnCustomText;
    std::function<TColor(const TMenuItem&)> OnCustomFontColorNonSelected;
    std::function<QFont(const TMenuItem&, QFont)> OnCustomStyleColorNonSelected;
    QList<QImage> ImageList;  // images by number

    // Height and width of an item as drawn.
    QSize MesurerItem(const TMenuItem& AItem) const;
    // Draws an item into its rectangle.
    void DessinerItem(QPainter& APainter, const TMenuItem& AItem, QRect ARect, bool ASelected) const;
    // The view of the items, built anew (owned by this menu until the next one).
    QMenu* ConstruireVue(QWidget* AParent = nullptr);
    QMenu* Vue() const { return FVue; }
    // Builds and shows the menu at a screen point; returns when it closes.
    virtual void Popup(int x, int y);
    // The component that was clicked when the menu opened.
    QWidget* PopupComponent = nullptr;

private:
    QFont PoliceItem(const TMenuItem& AItem, bool ASelected) const;
    // The style of the views: it outlives them (they are destroyed first).
    std::unique_ptr<QStyle> FStyle;
    QPointer<QMenu> FVue;
};

// A declared entry of a context menu.
class TMenuContextuelItem {
public:
    TMenuItem* FMenuItem = nullptr;  // nil for a deployable entry
    uint32_t FGroupe = 0;
    QString FCaption;
    int FImageInd = -1;
    int FImageEna = -1;
    uint32_t FRang = 0;
    std::unique_ptr<class TListeMenuContextuelItem> FListeSousMenusAssocies;
    QString Libelle() const;
};

class TListeMenuContextuelItem {
public:
    std::vector<std::unique_ptr<TMenuContextuelItem>> Items;
    QList<QImage>* ImageList = nullptr;
    TMenuContextuelItem* Ajouter(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang,
                                 const QString& ACaption = {}, int AImageInd = -1, int AImageEna = -1);
    TMenuContextuelItem* AjouterDeployable(const QString& ACaptionMenuDeployable, uint32_t AGroupe,
                                           uint32_t ARang, const QString& ACaption = {}, int AImageInd = -1,
                                           int AImageEna = -1);
    int Nombre() const { return int(Items.size()); }
};

class TMenuContextuel {
public:
    // Rebuilds APopupMenu's items at every opening (20-px items, 10-px separators).
    explicit TMenuContextuel(TKXPopupMenu* APopupMenu);
    virtual ~TMenuContextuel() = default;

    // A rank of 0 puts the entry after all those declared.
    TMenuContextuelItem* AjouterMenuItem(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang);
    // Copies the entries of those groups from another list.
    void AjouterGroupes(const QList<uint32_t>& AGroupes, const TListeMenuContextuelItem& AAutre);
    void ViderMenu();
    TListeMenuContextuelItem& Liste() { return FListe; }
    TKXPopupMenu* PopupMenu() const { return FPopupMenu; }

    std::function<void(TMenuContextuel&)> OnAvantConstruction;
    std::function<void(TKXPopupMenu&)> OnApresConstruction;
    // Builds the items now (what opening the menu does).
    void Construire();

    // The gradient colours of context menus from a colour set's Light and Moyen1 shades.
    static void AppliquerCouleursDegrade(TKXPopupMenu& AMenu, const struct TJeuxCouleurs& AJeu);

protected:
    virtual void CopierMenuItem(const TMenuItem& ASource, TMenuItem& ACible);
    virtual bool EstVisible(const TMenuItem& AItem);
    virtual TMenuItem* CreerMenuItem(TMenuItem& AParent);

private:
    void AjouterEntree(TMenuContextuelItem& AEntree);
    TKXPopupMenu* FPopupMenu;
    TListeMenuContextuelItem FListe;
};

}  // namespace orv
