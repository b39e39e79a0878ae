// The gallery's page of the file and folder dialogs.
#pragma once

class QWidget;

namespace galerie {

// Buttons that open the open, save, folder and zip-save dialogs over a temporary folder,
// with what each answered, above the zip-save dialog shown in place so its added panels show.
QWidget* PageDialoguesFichiers();

}  // namespace galerie
