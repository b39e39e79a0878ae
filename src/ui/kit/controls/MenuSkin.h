// The popup menu coloured from the skin of the control it pops up for.
#pragma once

#include "ui/kit/skin/Menus.h"

namespace orv {

class TKXSkinPopupMenu : public TKXPopupMenu {
public:
    explicit TKXSkinPopupMenu(QWidget* AOwner = nullptr) : FOwner(AOwner) {}
    // Takes the colours of the skin found from the control (the popup component, else the
    // owner); whether a skin was found.
    bool AppliquerSkin();
    void Popup(int x, int y) override;

private:
    QWidget* FOwner;
};

}  // namespace orv
