// The gallery's pages of the main menu, the options tree and the value editor.
#pragma once

class QWidget;

namespace galerie {

// The administration window's menu bar and one of its drop-downs, opened, with a title, a
// shortcut, a checked item without picture and a separator.
QWidget* PageMenuPrincipal();

// The tree of the iCal options: propagating, linked and radio nodes; its pieces can be
// reordered by drag or by the move buttons.
QWidget* PageArbreOptions();

// The value editor's frame for each kind, with and without choices.
QWidget* PageSaisieValeur();

}  // namespace galerie
