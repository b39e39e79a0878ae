// The gallery's pages of the main menu, the options tree and the value editor.
#pragma once

class QWidget;

namespace orv {
class TKXMainMenu;
class TKXPopupMenu;
}  // namespace orv

namespace galerie {

// The administration window's main-menu settings on AMenu, and its "Planning" drop-down
// (a shortcut, a separator), as the pages and the live capture show it.
void PreparerMenuPlanning(orv::TKXMainMenu& AMenu);

// The gallery's context menu in colour set AJeu's gradient: a title, a shortcut, a default
// item, a separator and a disabled item.
void RemplirMenuContextuel(orv::TKXPopupMenu& AMenu, int AJeu);

// The administration window's menu bar and one of its drop-downs, opened, with a title, a
// shortcut, a checked item without picture and a separator.
QWidget* PageMenuPrincipal();

// The tree of the iCal options: propagating, linked and radio nodes; its pieces can be
// reordered by drag or by the move buttons.
QWidget* PageArbreOptions();

// The value editor's frame for each kind, with and without choices.
QWidget* PageSaisieValeur();

}  // namespace galerie
