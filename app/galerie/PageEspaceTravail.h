// The gallery's page of the workspace and its tab strip.
#pragma once

class QWidget;

namespace galerie {

// The main window's work group with its tabs and displays under a tab strip, a switch for
// the grey mode, one for refusing activations, and a log of what the strip announces.
QWidget* PageEspaceTravail(int AJeu);

// The reopen submenu over a registry of the gallery's own (a temporary folder): twelve
// remembered bases, one of them gone, with and without dates, and the count dialog.
QWidget* PageReouverture(int AJeu);

}  // namespace galerie
