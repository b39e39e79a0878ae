// The server's dialogs for a person in front of the screen, and the one call that plugs
// them into the base-file manager and the served base: the time grid of a new base and the
// name a base is saved under (the identification and the administrator login are the
// window's view's). Without that call (service mode, offscreen) nobody is asked anything.
#pragma once

#include <QString>

#include "foundation/runtime/ResourceString.h"

ORV_RESOURCESTRING(DialoguesServeur_RS_EnregistrerBaseSous, u"Enregistrer la base sous");
ORV_RESOURCESTRING(DialoguesServeur_RS_BaseExiste, u"Cette base existe déjà, voulez-vous l'écraser ?");

namespace orv {

// The name a base is saved under: the kit's save dialog in ARepertoireInitial (empty: the
// folder of the last opened base), ANomPropose proposed; ".orv" appended to a name without
// extension; an existing file replaced only when the person says so. False when cancelled
// or not replaced, ANomFichier then empty; otherwise the full path.
bool DemanderNomEnregistrementBase(const QString& ARepertoireInitial, const QString& ANomPropose,
                                   QString& ANomFichier);

// Registers the time-grid form as the creation-parameters editor, the save dialog as the
// served base's asker, the kit's file dialogs as the base files' choice and the confirmation
// with options as the duplication's.
void InstallerDialoguesServeur();
// The kit's file dialogs alone, as the base files' choice.
void InstallerChoixFichiersFenetre();
// The confirmation with options alone, as the duplication's.
void InstallerConfirmationDuplicationFenetre();

}  // namespace orv
