// The colour dialog of the administration screens (Qt's own, with twelve custom colours) and
// the emptying of a popup menu that two screens rebuild at each opening.
#pragma once

#include <array>

#include "ui/kit/skin/Couleurs.h"

class QWidget;

namespace orv {

class TKXbsSkinData;
class TKXPopupMenu;

class TKXbsSkinColorDialog {
public:
    TColor Color = clBlack;
    TKXbsSkinData* SkinData = nullptr;  // not owned
    std::array<TColor, 12> CouleursPersonnalisees;

    TKXbsSkinColorDialog() { CouleursPersonnalisees.fill(0xFFFFFF); }
    // Shows the dialog; true, with Color and the custom colours updated, when a colour was
    // chosen.
    bool Execute(QWidget* AParent = nullptr);
};

// Removes and frees the menu's items, the first one each time; nothing for an empty menu.
void ViderMenuPopup(TKXPopupMenu& AMenu);

}  // namespace orv
