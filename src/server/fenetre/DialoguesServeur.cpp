/*
 * Puts the server's file and confirmation questions to the person at the screen and registers them
 * as callbacks with the code that needs an answer. The questions never start on their own: the
 * Installer functions only hand over pointers, so they must run before the first command that has
 * something to ask. Each question defined here answers true to go on and false to give up, and
 * passes its result through reference parameters that a caller should read only after true.
 */
#include "server/fenetre/DialoguesServeur.h"

#include <QApplication>

#include "admin/entries/PanelTarquoMessage.h"
#include "basefiles/NetBaseClientServeurOV.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "foundation/settings/RegistreParametres.h"
#include "server/DuplicationPlanning.h"
#include "server/GestionnaireFichier.h"
#include "server/GestionnaireFichierServeur.h"
#include "server/fenetre/EcranLicenceServeur.h"
#include "server/fenetre/FicheParametresAutorisations.h"
#include "server/fenetre/PasswordDlgSkinee.h"
#include "ui/kit/workspace/DialoguesFichiers.h"

namespace orv {

namespace {

// The confirmation with options: the question heads the panel, the two boxes under the
// heading. The base's box counts only when the base has a file.
bool ConfirmerDansBoite(const QString& ATexte, const QString& AEnMemeTemps, bool ABaseActive,
                        TChoixDuplication& AChoix) {
    // The boxes work on local copies, so a refused confirmation leaves AChoix as the caller filled
    // it. Without an active base the second box starts false, whatever AChoix.Base holds.
    bool utilisateurs = AChoix.Utilisateurs;
    bool base = AChoix.Base && ABaseActive;
    if (ConfirmerAvecOptions(AEnMemeTemps, LoadResString(DuplicationPlanning_RS_RecupererUtilisateurs),
                             LoadResString(DuplicationPlanning_RS_CopierBase), true, true, false,
                             utilisateurs, base, ATexte, false) != MS_ReponseOui)
        return false;
    AChoix.Utilisateurs = utilisateurs;
    // ABaseActive is tested again because the box may come back true when there is no base to
    // copy.
    AChoix.Base = ABaseActive && base;
    return true;
}

// The kit's file dialogs for the base files' commands.
bool ChoisirFichierDansDialogue(TDemandeFichierBase& ADemande, QString& ANomFichier) {
    ANomFichier = ADemande.NomInitial;
    QFileDialog::Options options;
    // The flags gathered here reach whichever dialog is chosen below. A request with Options
    // returns from the tick-box save dialog before Enregistrement is tested.
    if (ADemande.LectureSeule) options |= QFileDialog::ReadOnly;
    if (!ADemande.Options.isEmpty())
        return TKXDialogueFichiers::ChoisirFichierPourSauvegardeAvecBoitesACocher(
            ANomFichier, ADemande.Filtre, ADemande.Extension, ADemande.TitreOptions, ADemande.Options,
            ADemande.Coches, ADemande.RepertoireInitial, ADemande.Titre, options, nullptr);
    // The kit's dialogs never change the current folder.
    if (ADemande.Enregistrement) {
        if (!ADemande.DemanderRemplacement) options |= QFileDialog::DontConfirmOverwrite;
        return TKXDialogueFichiers::ChoisirFichierPourSauvegarde(
            ANomFichier, ADemande.Filtre, ADemande.Extension, ADemande.RepertoireInitial, ADemande.Titre,
            QString(), options, nullptr);
    }
    return TKXDialogueFichiers::ChoisirFichier(ANomFichier, ADemande.Filtre, ADemande.Extension,
                                               ADemande.RepertoireInitial, ADemande.Titre, QString(), options,
                                               nullptr);
}

}  // namespace

bool DemanderNomEnregistrementBase(const QString& ARepertoireInitial, const QString& ANomPropose,
                                   QString& ANomFichier) {
    // Cleared first so that every false return leaves it empty. The other two parameters are
    // references read afterwards, so a caller must not pass one string both as a proposal and as
    // ANomFichier.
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
    // The extension goes on before the existence test. With "Essai" typed and "Essai.orv" on disk,
    // testing the bare name would find nothing and the question below would be skipped.
    if (TPath::Extension(nom).isEmpty()) nom += extension;
    if (TFile::Exists(nom) && MessageSimple(true, LoadResString(DialoguesServeur_RS_BaseExiste), QString(),
                                            MS_Question, MS_BoutonsOuiNon) != MS_ReponseOui)
        return false;
    ANomFichier = nom;
    return true;
}

void InstallerChoixFichiersFenetre() {
    DefinirChoixFichierBase(ChoisirFichierDansDialogue);
}

void InstallerConfirmationDuplicationFenetre() {
    DefinirConfirmationDuplication(ConfirmerDansBoite);
}

void InstallerDialoguesServeur() {
    TGestionnaireFichierServeur::DefinirEditeurParametresCreation(EditerParametresCreation);
    TNetBaseClientServeurOV::DefinirDemandeNomEnregistrement(DemanderNomEnregistrementBase);
    InstallerChoixFichiersFenetre();
    InstallerConfirmationDuplicationFenetre();
}

}  // namespace orv
