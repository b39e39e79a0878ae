// The server program's start-up with the controller: what Lancer adds after the title
// (the base-file manager, the served base's instantiator, the stream handlers, the
// main-window model with its data server) and how the stop undoes it.
#pragma once

#include <QString>

namespace orv {

class TApplicationServeur;
class TModeleServeurPrincipal;
class TFicheGlobales;

// Plugs the start-up into the application's composition. In desktop mode, or with the
// "console" switch, every journal entry and state-change trace is also written to
// stderr as one line.
void InstallerDemarrageServeur(TApplicationServeur& AApplication);

// The running main-window model; nil before Lancer and after the stop.
TModeleServeurPrincipal* ModeleServeurCourant();
// The process's globals data module, made with the main-window model; nil outside.
TFicheGlobales* FicheGlobalesServeur();

// The closing of elapsed weeks of the served base: armed (and run) after a read of a
// base whose automatic closing is on. Nothing without the data module or a base.
void ArmerClotureAutomatique();

}  // namespace orv
