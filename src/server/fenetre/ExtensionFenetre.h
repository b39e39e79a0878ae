// The windowed program's extension of the server: the kit's forms and objects, the dialogs
// and the administration window, installed before the start-up (a service never calls it).
#pragma once

namespace orv {

void InstallerExtensionFenetre();

}  // namespace orv
