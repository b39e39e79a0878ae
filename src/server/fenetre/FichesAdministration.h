// The administration screens in the window: the screen each display of its tabs shows, the
// dialogs its commands open, and the context the screens read the window through.
//
// Main thread only.
#pragma once

#include <QString>

#include "ui/kit/workspace/GroupesDeTravail.h"

namespace orv {

class TCommandesServeurPrincipal;
class TKxServeurDonnees;
class TFormServeurPrincipalNouveau;
class TModeleServeurPrincipal;

// The screen of a display of a tab; empty for a display that shows none.
TClasseFiche ClasseFicheAdministration(const QString& AOnglet, const QString& AAffichage);
// The developer menu's base comparison: the images of the served base (in memory and read
// back) and of every logged-in client's copy, in the day's folder under ADossier (the
// comparison folder), which is then opened; that folder.
QString ComparerBases(TKxServeurDonnees& AServeur, const QString& ADossier);
// The commands that open an administration dialog.
void EnregistrerEcransAdministration(TCommandesServeurPrincipal& ACommandes);
// The process-wide context of the screens (ContexteAdministration()) over the window's model;
// AFenetre may be nil (no window yet).
void RemplirContexteAdministration(TModeleServeurPrincipal& AModele, TCommandesServeurPrincipal& ACommandes,
                                   TFormServeurPrincipalNouveau* AFenetre);

}  // namespace orv
