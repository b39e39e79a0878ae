// The server program's start-up with the controller: what Lancer adds after the title
// (the base-file manager, the served base's instantiator, the stream handlers, the
// main-window model with its data server) and how the stop undoes it.
#pragma once

#include <QString>

namespace orv {

class TApplicationServeur;
class TModeleServeurPrincipal;

// Plugs the start-up into the application's composition. In desktop mode, or with the
// "console" switch, every journal entry and state-change trace is also written to
// stderr as one line.
void InstallerDemarrageServeur(TApplicationServeur& AApplication);

// The running main-window model; nil before Lancer and after the stop.
TModeleServeurPrincipal* ModeleServeurCourant();

}  // namespace orv
