// The gallery's page of the kit's grid.
#pragma once

class QWidget;

namespace galerie {

// A 100,000-row skinned list with its owner's callbacks, switches for the editing protocol,
// its levels and tool buttons, and a log of the owner's requests and confirmations.
QWidget* PageListes();

}  // namespace galerie
