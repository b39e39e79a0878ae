/*
 * Builds the server's main window and ties it to the model, the commands and the composition
 * through callbacks. The commands receive functions that open dialogs, save, verify or manage the
 * service; the model receives functions that refresh the window. Those that use the window read
 * g_fenetre when they run, not when they are set, so they can be set before it exists and do
 * nothing to it once it is released. The two globals make this a single-window design:
 * InstallerFenetreServeurPrincipal fills them and LibererFenetreServeurPrincipal empties them.
 */
#include "server/InstallationFenetreServeur.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <stdexcept>

#include "admin/SelectionPlanning.h"
#include "basefiles/SauvegardeNetBaseOV.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/settings/RegistreParametres.h"
#include "model/interfaces/ContexteAppel.h"
#include "netforms/NetBaseOV.h"
#include "persistance/Verification.h"
#include "server/ApplicationServeur.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/FenetreServeurPrincipal.h"
#include "server/GestionnaireFichier.h"
#include "server/ModeleServeurPrincipal.h"
#include "ui/kit/workspace/DialoguesFichiers.h"

namespace orv {

namespace {

// The window is built on a reference to this object, so the commands must be created before it and
// destroyed after it.
std::unique_ptr<TCommandesServeurPrincipal> g_commandes;
TFormServeurPrincipalNouveau* g_fenetre = nullptr;  // owned by itself (deleted on release)

// "%s (*%s)|*%s" with "Bases" and ".orv" twice.
QString FiltreBases() {
    return QStringLiteral("Bases (*.orv)|*.orv");
}

// The folder of the last opened base, else the examples folder beside the program.
QString DossierDerniereBase() {
    const QString derniere = LireBaseMemorisee(1).trimmed();
    // The memorised entry is the full path of a base file; the dialogs want only its folder.
    if (!derniere.isEmpty()) return TPath::Dossier(derniere);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Exemples"));
}

// True when defects were found (and corrected with ACorriger).
bool VerifierBaseServie(bool ACorriger) {
    TNetBaseOV* base = GetNetBaseOV();
    IVerifiable* verifiable = base && base->EstChargee() ? base->GetVerifiable() : nullptr;
    // False also covers the cases with nothing to verify: no base, a base not loaded yet, or one
    // without a verifier. A caller cannot tell these from a base without defects.
    if (!verifiable) return false;
    TypeOptionsVerification options{OV_InvocationManuelle};
    // OV_InvocationManuelle is kept in both cases; ACorriger only adds the correction option.
    if (ACorriger) options = TypeOptionsVerification{OV_AvecCorrection, OV_InvocationManuelle};
    Ref<IErreur> erreur;
    verifiable->Verifier(Ref<IOptionsVerification>(Creer<TImplOptionsVerification>(options)).get(), erreur);
    // The verifier reports through the error reference: one that is still empty after the call
    // means that no defect was found.
    return bool(erreur);
}

}  // namespace

void InstallerFenetreServeurPrincipal(TModeleServeurPrincipal& AModele, TCompositionServeur& AComposition) {
    g_commandes = std::make_unique<TCommandesServeurPrincipal>(AModele);
    // A reference into the object g_commandes owns, so the functions set below live as long as the
    // commands do.
    TOperationsCommandesServeur& o = g_commandes->Operations;
    // The plannings no other server has loaded, under the title panel's planning.
    o.ChoisirPlanning = [] {
        QRect zone;
        // The label's rectangle is turned into screen coordinates so that the selection can be
        // placed against it. Without a window the rectangle stays null.
        if (g_fenetre)
            zone = QRect(g_fenetre->LabelNomPlanning->mapToGlobal(QPoint(0, 0)),
                         g_fenetre->LabelNomPlanning->size());
        return ChoisirPlanning(zone, 0, true, false);
    };
    o.ChoisirFichierBase = [] {
        QString nom;
        // A cancelled dialog gives an empty string, which is how the caller learns that no file
        // was chosen.
        if (!TKXDialogueFichiers::ChoisirFichier(nom, FiltreBases(), QStringLiteral("orv"),
                                                 DossierDerniereBase(), QString(), QString(),
                                                 QFileDialog::Options(), g_fenetre))
            return QString();
        return nom;
    };
    o.EnregistrerSous = [] {
        // A manager is made for this one call, on the base currently served. The empty name leaves
        // the choice of the file to EnregistrerSous. With no base the answer is false and no
        // manager is made.
        TNetBase* base = NetBaseCouranteFichier();
        return base &&
               CreerGestionnaireFichier(QString(), base, AppelantServeur())->EnregistrerSous(QString());
    };
    o.CreerCopieBase = [] {
        QString nom;
        if (!TKXDialogueFichiers::ChoisirFichierPourSauvegarde(nom, FiltreBases(), QStringLiteral(".orv"),
                                                               DossierDerniereBase(), QString(), QString(),
                                                               QFileDialog::Options(), g_fenetre))
            return false;
        return CreerCopieBase(AppelantServeur(), nom);
    };
    o.Verifier = VerifierBaseServie;
    o.ServiceInstalle = [] { return TApplicationKestrany::ServiceNTEstInstalle(); };
    o.ServicesFamilleExistent = [] { return TServiceControlManager::IlExisteUnServiceKestrany(); };
    o.InstallerService = [] {
        ApplicationCourante().InstallerServiceNT();
        // Success is judged by asking again whether the service is installed, not by the install
        // call itself. The uninstall below does the same with the opposite answer.
        return TApplicationKestrany::ServiceNTEstInstalle();
    };
    o.DesinstallerService = [] {
        ApplicationCourante().DesinstallerServiceNT();
        return !TApplicationKestrany::ServiceNTEstInstalle();
    };
    o.DesinstallerServicesFamille = [] {
        QString message;
        TServiceControlManager::DesinstallerServicesKestrany(QStringLiteral("OV"), message);
        return true;
    };
    o.Quitter = [] {
        if (g_fenetre) g_fenetre->close();
    };

    // Created only now because its constructor needs the commands. The callbacks given to the
    // model come after it, so none of them is set before there is a window to refresh.
    g_fenetre = new TFormServeurPrincipalNouveau(AModele, *g_commandes);
    g_fenetre->SurTrace = AModele.SurTrace;
    // The test on g_fenetre lets the model go on calling after the window has been released; the
    // same holds for the next two callbacks.
    AModele.ActualiserAffichage = [](bool AImmediat) {
        if (g_fenetre) g_fenetre->ActualiserAffichage(AImmediat);
    };
    AModele.RafraichirAffichageCourant = [] {
        if (g_fenetre) g_fenetre->RafraichirAffichageCourant();
    };
    AModele.ApresEtape = [] {
        if (g_fenetre) g_fenetre->MettreAJourMenus();
    };
    // The model is captured by reference, so it must outlive the composition's use of this
    // callback.
    AComposition.Verrouiller = [&AModele] { AModele.Verrouiller(true); };
    g_fenetre->show();
    g_fenetre->AfficherOnglet(QStringLiteral("PRM_CNX"), QStringLiteral("LISTE"), true);
}

void LibererFenetreServeurPrincipal() {
    // The window goes first, since it refers to the commands. Deleting a null pointer does
    // nothing, so a second call, or one without a window installed, is harmless.
    delete g_fenetre;
    g_fenetre = nullptr;
    g_commandes.reset();
}

// Null before the installation and after the release; callers must test it. The same goes for the
// commands below.
TFormServeurPrincipalNouveau* FenetreServeurPrincipale() {
    return g_fenetre;
}

TCommandesServeurPrincipal* CommandesServeurPrincipales() {
    return g_commandes.get();
}

}  // namespace orv
