// The gallery's pages of a sample help sheet and of the server's selection pop-up.
#pragma once

class QWidget;

namespace galerie {

// The program's sample help sheet read from its resources, with the title the help service
// reads for it.
QWidget* PageFicheAide();

// The selection pop-up over a few rows, sized to them, its first row selected; a button
// shows it live and a line tells what it answered.
QWidget* PageFicheSelection();
// Opens the selection pop-up over the gallery's rows; its modal result.
int OuvrirFicheSelection(QWidget* AParent);

}  // namespace galerie
