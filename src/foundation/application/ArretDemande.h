// What ends the event loops of its own that run when the application is asked to stop (a
// modal window's), so that a window left open never holds the stop up.
#pragma once

#include <functional>

namespace orv {

// Called in the main thread once the application's loop was asked to end; empty: none.
void DefinirSurArretDemande(std::function<void()> ASurArret);

}  // namespace orv
