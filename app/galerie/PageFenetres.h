// The gallery's page of the kit's windows: each kind opens from a button of its own, on the
// desktop, as a person meets it (menus, message boxes, wait form, balloon, help sheet,
// selection pop-up, rounded form, a skinned edit's menu, the main menu's drop-down and a tab
// strip's popup).
#pragma once

class QWidget;

namespace orv {
class TKXbsSkinData;
}

namespace galerie {

// AJeu: the colour set of the page; ASkin: the gallery's skin data (none: unskinned).
QWidget* PageFenetres(int AJeu, orv::TKXbsSkinData* ASkin);

}  // namespace galerie
