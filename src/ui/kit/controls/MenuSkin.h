// The popup menu coloured from the skin of the control it pops up for.
#pragma once

#include <QPoint>
#include <memory>

#include "ui/kit/skin/Menus.h"

namespace orv {

class TKXSkinPopupMenu : public TKXPopupMenu {
public:
    explicit TKXSkinPopupMenu(QWidget* AOwner = nullptr) : FOwner(AOwner) {}
    // Takes the colours of the skin found from the control (the popup component, else the
    // owner); whether a skin was found.
    bool AppliquerSkin();
    void Popup(int x, int y) override;
    // Shows a platform menu's actions as this kind of menu, skinned from AComposant, without
    // waiting for it to close: the screens that fill a QMenu get the kit's look all the same.
    // The menu is kept in AGarde until the next one; its view comes back.
    static QMenu* MontrerActions(QMenu& AMenu, QWidget* AComposant, QPoint AEcran,
                                 std::unique_ptr<TKXSkinPopupMenu>& AGarde);

private:
    QWidget* FOwner;
};

}  // namespace orv
