/*
 * Joins the main-window model to the desktop: it builds the commands, fills their operations with
 * lambdas that reach the base files, the Windows service and the dialogs, then creates the window
 * over both. The lambdas read the file's static pointers when they run, so they can be set before
 * the window exists. Several of them capture the model by reference, so it has to outlive the
 * commands and the window. Release undoes the installation in an order that lets nothing keep a
 * pointer to an object already freed.
 */
#include "server/fenetre/InstallationFenetreServeur.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <stdexcept>

#include "admin/frame/ContexteAdministration.h"
#include "admin/plannings/EcranPartieElevesEnCommun.h"
#include "admin/selection/SelectionPlanning.h"
#include "basefiles/SauvegardeNetBaseOV.h"
#include "foundation/application/ArretDemande.h"
#include "foundation/application/ServiceNT.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/settings/KxRegistre.h"
#include "foundation/settings/RegistreParametres.h"
#include "messaging/MajLogiciel.h"
#include "messaging/forms/VuesMessagerie.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "netforms/NetBaseOV.h"
#include "network/tcp/RecupererBaseUtilisateurs.h"
#include "network/tcp/TraceSimple.h"
#include "persistance/Verification.h"
#include "server/ApplicationServeur.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/DuplicationPlanning.h"
#include "server/GestionnaireFichier.h"
#include "server/GestionnaireFichierServeur.h"
#include "server/ModeleServeurPrincipal.h"
#include "server/fenetre/CourrierAssistance.h"
#include "server/fenetre/FenetreServeurPrincipal.h"
#include "server/fenetre/FichesAdministration.h"
#include "server/fenetre/MenuKestrany.h"
#ifdef ORV_BANC_ESSAIS_INTEGRE
#include "server/banc/TestServicesBaseUtilisateurs.h"
#endif
#include "ui/kit/forms/GestionMessageSimpleSkin.h"
#include "ui/kit/workspace/DialoguesFichiers.h"

namespace orv {

namespace {

// Owns the commands; the window is built on a reference to them, so they are reset only after it
// is deleted.
std::unique_ptr<TCommandesServeurPrincipal> g_commandes;
TFabriqueEcranElevesEnCommun g_fabriqueElevesEnCommun;
TFormServeurPrincipalNouveau* g_fenetre = nullptr;  // owned by itself (deleted on release)
TTraceSimple* g_trace = nullptr;                    // "TraceEvents", while active

// The served base's verifier; nil without a loaded base.
IVerifiable* VerificateurServi() {
    // Looked up again at each use and not stored, so that a verifier is not carried over from a
    // base that has since been closed or replaced.
    TNetBaseOV* base = GetNetBaseOV();
    return base && base->EstChargee() ? base->GetVerifiable() : nullptr;
}

// True when defects were found (and corrected with ACorriger).
bool VerifierBaseServie(bool ACorriger) {
    IVerifiable* verifiable = VerificateurServi();
    // With no base the answer is false, the same as for a base without defects.
    if (!verifiable) return false;
    TypeOptionsVerification options{OV_InvocationManuelle};
    if (ACorriger) options = TypeOptionsVerification{OV_AvecCorrection, OV_InvocationManuelle};
    Ref<IErreur> erreur;
    // The temporary Ref holds the options until the end of the full statement, so the raw pointer
    // stays valid throughout the verification.
    verifiable->Verifier(Ref<IOptionsVerification>(Creer<TImplOptionsVerification>(options)).get(), erreur);
    // The reference starts out null, so a non-null one means that the verification reported
    // something.
    return bool(erreur);
}

}  // namespace

void InstallerFenetreServeurPrincipal(TModeleServeurPrincipal& AModele, TCompositionServeur& AComposition,
                                      TRegistre& ARegistre) {
    // Each start begins a fresh trace, at the level the settings give.
    if (const int32_t niveau = ARegistre.LireMachineClefInt(QStringLiteral("Traces"), 0); niveau > 0) {
        const QString dossier =
            TPath::Make(ContexteProcessus() ? ContexteProcessus()->RepertoireDonnees() : QString(),
                        QStringLiteral("traces"));
        // The folder is created before the trace is given a file in it.
        TDirectory::CreateDirectory(dossier);
        g_trace =
            TTraceSimple::Creer(QStringLiteral("TraceEvents"),
                                TPath::Make(dossier, QStringLiteral("OvServeur.Trace")), true, 1, false);
        // Cleared before it is activated, so that lines of an earlier run do not mix with the new
        // ones.
        g_trace->Effacer();
        g_trace->Activer(niveau);
    }
    // The messaging engines show their windows from now on.
    InstallerVuesMessagerie();
    g_commandes = std::make_unique<TCommandesServeurPrincipal>(AModele);
    // The operations belong to the commands object. No window exists yet at this point, which is
    // why the lambdas test or pass g_fenetre when they are called and do not capture it.
    TOperationsCommandesServeur& o = g_commandes->Operations;
    // The plannings no other server has loaded, under the title panel's planning.
    o.ChoisirPlanning = [] {
        // Stays a null rectangle when there is no window; otherwise it is the label's area in
        // screen coordinates, since mapToGlobal converts its top left corner.
        QRect zone;
        if (g_fenetre)
            zone = QRect(g_fenetre->LabelNomPlanning->mapToGlobal(QPoint(0, 0)),
                         g_fenetre->LabelNomPlanning->size());
        return ChoisirPlanning(zone, 0, true, false);
    };
    o.ChoisirFichierBase = [] {
        // A cancelled dialog gives an empty string, which stands for no choice.
        QString nom;
        if (!TKXDialogueFichiers::ChoisirFichier(nom, FiltreBases(), QStringLiteral("orv"),
                                                 RepertoireDerniereBase(), QString(), QString(),
                                                 QFileDialog::Options(), g_fenetre))
            return QString();
        return nom;
    };
    o.EnregistrerSous = [] {
        TNetBase* base = NetBaseCouranteFichier();
        // The test on the base comes first, so without one the result is false and no file manager
        // is created.
        return base && CreerGestionnaireFichier(QString(), base, g_commandes->AppelantAdministrateur())
                           ->EnregistrerSous(QString());
    };
    o.CreerCopieBase = [] {
        QString nom;
        if (!TKXDialogueFichiers::ChoisirFichierPourSauvegarde(nom, FiltreBases(), QStringLiteral(".orv"),
                                                               RepertoireDerniereBase(), QString(), QString(),
                                                               QFileDialog::Options(), g_fenetre))
            return false;
        // Reached only once a name was chosen; a cancelled dialog has already returned false.
        return CreerCopieBase(g_commandes->AppelantAdministrateur(), nom);
    };
    o.Verifier = VerifierBaseServie;
    o.ServiceInstalle = [] { return TApplicationKestrany::ServiceNTEstInstalle(); };
    o.ServicesFamilleExistent = [] { return TServiceControlManager::IlExisteUnServiceKestrany(); };
    o.InstallerService = [] {
        // Success is judged by asking again whether the service is installed, not by anything the
        // installation call returns. The removal below uses the same test, negated.
        ApplicationCourante().InstallerServiceNT();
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
    o.NouvelleBase = [] {
        return NouvelleBase<TGestionnaireFichierServeur>(g_commandes->AppelantAdministrateur());
    };
    o.ConvertirUneBase = [] {
        return ConvertirUneBase<TGestionnaireFichierServeur>(g_commandes->AppelantAdministrateur());
    };
    o.DupliquerPlanning = [&AModele](uint32_t AIdent) {
        // Without a users base the command does nothing. The callback passed along lets the
        // duplication change the base associated with a profile through the model.
        if (TBaseXiUtilisateurs* utilisateurs = GetBaseXiUtilisateurs())
            DupliquerPlanning(AIdent, *utilisateurs, NetBaseCouranteFichier(),
                              g_commandes->AppelantAdministrateur(), AModele.IdentConnexionControleur(),
                              [&AModele](uint32_t AProfil, const QString& ABase, bool ACopie) {
                                  return AModele.ModifierBaseAssociee(AProfil, ABase, ACopie);
                              });
    };
    o.SurLecteurReseau = [](const QString& AChemin) { return EstSurLecteurReseau(AChemin); };
    o.MenuInterneVisible = [] { return TMenuKestrany::EstVisible(); };
    o.DeclencherException = [] { DeclencherException(); };
    // Unlike the Verifier operation, which only returns whether defects were found, this one goes
    // through the internal menu, which shows the outcome. A null verifier may be passed: both
    // actions return at once on it.
    o.VerifierBaseManuellement = [](bool ACorriger) {
        IVerifiable* verifiable = VerificateurServi();
        if (ACorriger)
            TMenuKestrany::CorrigerBase(verifiable);
        else
            TMenuKestrany::VerifierBaseManuellement(verifiable);
    };
    o.ActiverVerificateurBase = [] {
        IVerifiable* verifiable = VerificateurServi();
        // The action belongs to the window, so without a window there is no check mark to work on
        // and nothing is switched.
        if (QAction* action =
                g_fenetre ? g_fenetre->Action(TypeCommandeServeur::ActiverVerificateurBase) : nullptr) {
            action->setCheckable(true);
            TMenuKestrany::ActiverDesactiverVerificateurBase(action, verifiable);
        }
    };
#ifdef ORV_BANC_ESSAIS_INTEGRE
    // The bench of test builds; it works on a copy of the users base only.
    o.TestServicesBasesUtilisateurs = [&AModele] {
        TContexteTestsBaseUtilisateurs contexte;
        contexte.Base = GetBaseXiUtilisateurs();
        contexte.IdentConnexion = AModele.IdentConnexionControleur();
        LancerTestsServicesBaseUtilisateurs(contexte);
    };
#endif
    o.Quitter = [] {
        // Quitting goes through the window's close, so its close event is handled as when a person
        // closes it.
        if (g_fenetre) g_fenetre->close();
    };

    EnregistrerEcransAdministration(*g_commandes);
    // The question to the support service: with a base open, a base goes zipped beside it
    // with the controller's profiles file; without one, the question alone.
    g_commandes->EnregistrerEcran(TypeCommandeServeur::PoserQuestion, [&AModele] {
        // Tested when the command runs, so the same menu entry follows the base being opened or
        // closed.
        if (!TCourrierAssistanceClientServeurOV::BaseChargee()) {
            TCourrierAssistanceOV::Lancer();
            return;
        }
        TCourrierAssistanceClientServeurOV::Lancer(
            g_commandes->AppelantAdministrateur(),
            AModele.LienControleur().InterlocuteurTenu(cInterlocuteurBaseUtilisateurs).get());
    });
    // The program's own update: the check on demand (refused over an unsaved base), and
    // the switch of the check at start.
    g_commandes->EnregistrerEcran(TypeCommandeServeur::MettreAJour, [&AModele] {
        QString avis;
        Ref<IInformationApplication> info = InformationApplication();
        // The unsaved state is read at the moment of the request. A notice left in avis goes to
        // the model's trace, and an empty one is not traced.
        LancerMiseAJour(info ? info->Version() : TypeVersion(), AModele.BaseEstModifiee(), &avis);
        if (!avis.isEmpty()) AModele.Tracer(avis);
    });
    g_commandes->EnregistrerEcran(TypeCommandeServeur::MiseAJourAutomatique,
                                  [] { BasculerMiseAJourAutomatique(); });
    // Built after the commands because it takes a reference to them, and before the context, which
    // is given its pointer.
    g_fenetre = new TFormServeurPrincipalNouveau(AModele, *g_commandes);
    RemplirContexteAdministration(AModele, *g_commandes, g_fenetre);
    // Each line goes to the model, and also to the trace file when one was started above.
    g_fenetre->SurTrace = [&AModele](const QString& ALigne) {
        AModele.Tracer(ALigne);
        if (g_trace) g_trace->Tracer(ALigne);
    };
    // Captures the model alone, so this hook does not depend on the window pointer.
    AComposition.Verrouiller = [&AModele] { AModele.Verrouiller(true); };
    // A stop asked while a dialog shows closes it, as its Cancel would, so the stop goes on.
    DefinirSurArretDemande([] {
        // Hidden dialogs are left alone; reject ends a visible modal one with the Rejected result,
        // so the code waiting on it resumes.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialogue = qobject_cast<QDialog*>(w); dialogue && dialogue->isVisible())
                dialogue->reject();
    });
    g_fenetre->show();
    g_fenetre->AfficherOnglet(QStringLiteral("PRM_CNX"), QStringLiteral("LISTE"), true);
    // A person at the display resolves the parts sharing students on their screen; offscreen
    // no one would see it, and the verification reports the pairs instead.
    if (AffichageDisponible()) DefinirFabriqueEcranElevesEnCommun(&g_fabriqueElevesEnCommun);
}

void LibererFenetreServeurPrincipal() {
    // Withdrawn first, so that a stop asked during the release no longer goes through the dialogs.
    DefinirSurArretDemande({});
    // Removed only if it is still the one installed here; a factory set by other code since then
    // is left in place.
    if (FabriqueEcranElevesEnCommun() == &g_fabriqueElevesEnCommun)
        DefinirFabriqueEcranElevesEnCommun(nullptr);
    // Emptied before the window is deleted, because it was filled with that window and the
    // commands.
    ContexteAdministration() = {};
    delete g_fenetre;
    g_fenetre = nullptr;
    // Freed after the window, whose trace hook writes to it, and set to null so that a later test
    // finds no trace.
    if (g_trace) TTraceSimple::Liberer(g_trace);
    g_trace = nullptr;
    // Last of the objects made here, now that neither the window nor the context refers to it.
    g_commandes.reset();
    RetirerVuesMessagerie();
}

// The caller does not own the result and should not keep it past the release, which deletes the
// window.
TFormServeurPrincipalNouveau* FenetreServeurPrincipale() {
    return g_fenetre;
}

TCommandesServeurPrincipal* CommandesServeurPrincipales() {
    return g_commandes.get();
}

}  // namespace orv
