// The administration window over the running main-window model, made only when a person is
// in front of the screen: in service mode and on the offscreen desktop the model runs alone.
#pragma once

namespace orv {

class TCommandesServeurPrincipal;
class TFormServeurPrincipalNouveau;
class TModeleServeurPrincipal;
class TRegistre;
struct TCompositionServeur;

// Makes the commands and the window over AModele, plugs the commands into the program's
// base files, services and dialogs, and shows the window. AComposition's lock locks it.
// The value "Traces" of ARegistre's key, above 0, starts the window's trace afresh:
// "OvServeur.Trace" in the traces folder under the data folder.
void InstallerFenetreServeurPrincipal(TModeleServeurPrincipal& AModele, TCompositionServeur& AComposition,
                                      TRegistre& ARegistre);
// Frees the window and the commands, before the model goes.
void LibererFenetreServeurPrincipal();
// Nil without a window.
TFormServeurPrincipalNouveau* FenetreServeurPrincipale();
TCommandesServeurPrincipal* CommandesServeurPrincipales();

}  // namespace orv
