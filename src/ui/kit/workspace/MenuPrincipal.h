// The administration window's main menu drawn by the kit: a menu bar whose drop-downs get a
// horizontal gradient, a bar on the left for pictures and check marks, flat windows with
// rounded corners, and items without action shown as centred section titles. The items are
// a model (TMenuItem); the view is a QMenuBar and QMenus painted from it.
#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

#include "ui/kit/skin/Menus.h"

class QMenuBar;
class QStyle;

namespace orv {

class TKXMainMenu {
public:
    TKXMainMenu();
    ~TKXMainMenu();
    TKXMainMenu(const TKXMainMenu&) = delete;
    TKXMainMenu& operator=(const TKXMainMenu&) = delete;

    // The entries of the menu bar; their sub-items are the drop-downs.
    TMenuItem Items;

    int MenuItemHeight = 21;
    int SeparatorHeight = 10;
    int BarWidth = 26;
    TColor BarColor;  // the platform's button face
    TColor Color = clWhite;
    TColor EndGradientColor = clBlack;
    TColor SeparatorColor = 0x808080;  // clGray
    TColor SelectedBorderColor;        // the platform's highlight
    TColor SelectedColor;              // the platform's highlight
    TColor SelectedFontColor = clWhite;
    TColor FontColor = clWhite;
    TColor BorderColor = clBlack;  // kept; nothing draws it
    TColor CheckedColor = clBlack;
    bool FlatMenu = false;
    QString FontName = QStringLiteral("Arial");
    int FontSize = 9;
    int FontCharset = 1;
    bool UseSystemFont = true;
    int RayonCourbure = 8;
    bool Degrade = true;
    QFont FontMenuTitre;  // Arial 8 bold
    // Called by the owner window around its menu loops; GererAnimationMenu by default.
    std::function<void(bool AEnterLoop)> NotifyEnterLoop;

    // Pictures of items by ImageIndex. Reads nil while the menu's own check-mark list is in
    // use; writing nil puts that list back.
    const QList<QImage>* Images() const { return FImages == &FListeCoche ? nullptr : FImages; }
    void SetImages(const QList<QImage>* AImages) { FImages = AImages ? AImages : &FListeCoche; }
    // The 16 x 16 check mark of items checked without a picture.
    const QImage& ImageCoche() const { return FListeCoche.front(); }

    enum class TypeElement : uint8_t { Barre, Titre, Separateur, Ordinaire };
    TypeElement Genre(const TMenuItem& AItem) const;

    QSize MesurerElement(const TMenuItem& AItem) const;
    // Paints an item into ARect (the item's own rectangle in its window); AFenetreBas is the
    // window's bottom, down to which the last visible item of a drop-down is extended.
    void DessinerElement(QPainter& ACanvas, const TMenuItem& AItem, QRect ARect, bool ASelected,
                         int AFenetreBas = -1) const;

    // Turns the menu animation off for a menu loop and back on after it, when it was on.
    void GererAnimationMenu(bool AEnterLoop);

    // The view: a menu bar with a drop-down per entry, built anew at each call (the parent
    // owns it; a main window takes it as its menu bar).
    QMenuBar* ConstruireBarre(QWidget* AParent);
    QMenuBar* Barre() const { return FBarre; }
    // The view takes the items' captions, visibility, enabled and checked states again.
    void ActualiserBarre();
    // The administration window's settings: a flat grey menu in black text.
    void ReglerMenuAdministration();

private:
    QFont PoliceElement(const TMenuItem& AItem) const;

    QList<QImage> FListeCoche;
    const QList<QImage>* FImages;
    bool FAnimationSauvee = false;
    std::unique_ptr<QStyle> FStyle;  // outlives the views
    QPointer<QMenuBar> FBarre;
};

}  // namespace orv
