/*
 * Asks for the file name under which a base is to be saved, and hands that question, with the
 * creation parameters' editor, to the classes that call them. Until InstallerDialoguesServeur has
 * run, neither is plugged in from here.
 */
#include "server/DialoguesServeur.h"

#include <QApplication>

#include "basefiles/NetBaseClientServeurOV.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/settings/RegistreParametres.h"
#include "server/EcranLicenceServeur.h"
#include "server/FicheParametresAutorisations.h"
#include "server/GestionnaireFichier.h"
#include "server/GestionnaireFichierServeur.h"
#include "server/PasswordDlgSkinee.h"
#include "ui/kit/workspace/DialoguesFichiers.h"

namespace orv {

bool DemanderNomEnregistrementBase(const QString& ARepertoireInitial, const QString& ANomPropose,
                                   QString& ANomFichier) {
    // Emptied first, so that a cancelled dialog or a refused replacement leaves no former name
    // with the caller.
    ANomFichier.clear();
    const QString extension = QString::fromUtf16(cExtensionBase);
    const QString dossier = !ARepertoireInitial.isEmpty() ? ARepertoireInitial : RepertoireDerniereBase();
    const QString filtre = FiltreBases();
    QString nom = ANomPropose;
    // The question below is the only one: the dialog asks nothing before replacing a file.
    if (!TKXDialogueFichiers::ChoisirFichierPourSauvegarde(
            nom, filtre, extension, dossier, LoadResString(DialoguesServeur_RS_EnregistrerBaseSous),
            QString(), QFileDialog::DontConfirmOverwrite, QApplication::activeWindow()))
        return false;
    // Completed before the existence test, so that the question bears on the file really meant:
    // "Paris" is tested as "Paris.orv". A name that already has an extension, even another one, is
    // kept as typed.
    if (TPath::Extension(nom).isEmpty()) nom += extension;
    if (TFile::Exists(nom) && MessageSimple(true, LoadResString(DialoguesServeur_RS_BaseExiste), QString(),
                                            MS_Question, MS_BoutonsOuiNon) != MS_ReponseOui)
        return false;
    ANomFichier = nom;
    return true;
}

void InstallerDialoguesServeur() {
    TGestionnaireFichierServeur::DefinirEditeurParametresCreation(EditerParametresCreation);
    TNetBaseClientServeurOV::DefinirDemandeNomEnregistrement(DemanderNomEnregistrementBase);
}

}  // namespace orv
