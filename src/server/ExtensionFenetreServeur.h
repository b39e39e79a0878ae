// What the window library adds to the server: the kit's forms and objects of the
// application, the dialogs of the base files and the administration window over the model.
// The windowed program installs it before the start-up; a service, and the core's program,
// run without it, headless: the model's view journals, and questions take their caller's
// answer for nobody.
#pragma once

#include <QString>
#include <memory>

class QWidget;

namespace orv {

struct IGestionMessageSimple;
class TModeleServeurPrincipal;
class TRegistre;
struct TCompositionServeur;

class IExtensionFenetreServeur {
public:
    virtual ~IExtensionFenetreServeur() = default;

    // At the first initialisation, before the message handlers: the kit's faces and, with
    // APersonne (someone in front of the screen), the skinned wait form and the window's view
    // of the runs. The handler of skinned message boxes with APersonne; nil otherwise.
    virtual IGestionMessageSimple* InstallerMessages(bool APersonne) = 0;
    // With the application's singletons: the image cache with the colour-blind variants of
    // the server's pictures, the hints, the help sheets and the selection pop-up.
    virtual void InstallerObjets() = 0;
    // The skin, after the settings.
    virtual void InstallerSkin() = 0;
    // Once the print definitions are registered: their printing side (the system's printers,
    // the common options and the printing forms).
    virtual void InstallerImpression() = 0;
    // At launch: the server's pictures and the lettered ones, into the image cache.
    virtual void EnregistrerImages() = 0;
    // A message in a wait window, returning once it is closed.
    virtual void AfficherMessageAttente(const QString& ATexte, const QString& AMessage) = 0;
    // The selection pop-up; nil outside a widget application.
    virtual QWidget* FicheSelection() const = 0;
    // For a person in front of the screen: the dialogs of the base files and the served base,
    // then the administration window over the model.
    virtual void InstallerDialogues() = 0;
    virtual void InstallerFenetrePrincipale(TModeleServeurPrincipal& AModele,
                                            TCompositionServeur& AComposition, TRegistre& ARegistre) = 0;
    virtual void LibererFenetrePrincipale() = 0;
    // At the end: what InstallerMessages, InstallerObjets and InstallerSkin added.
    virtual void Liberer() = 0;
};

// Installs the window's extension of the process (nil: none, the server runs headless).
void InstallerExtensionFenetreServeur(std::unique_ptr<IExtensionFenetreServeur> AExtension);
// Nil when the server runs headless.
IExtensionFenetreServeur* ExtensionFenetreServeur();

}  // namespace orv
