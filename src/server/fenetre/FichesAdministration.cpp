/*
 * Ties the administration screens to the running server window. ClasseFicheAdministration turns a
 * tab and display name into a screen constructor, EnregistrerEcransAdministration gives the
 * window's commands the action that opens each screen, and RemplirContexteAdministration fills the
 * shared administration context with callbacks into the model, the commands and the window. The
 * callbacks ask for their answer when called instead of storing it, so they follow the current
 * state, but they hold references that must stay valid. Control also comes back the other way: the
 * planning context menu filled here executes the window's commands.
 */
#include "server/fenetre/FichesAdministration.h"

#include <QApplication>
#include <QMenu>

#include "admin/about/APropos.h"
#include "admin/connected/ListeUtilisateursConnectes.h"
#include "admin/frame/ContexteAdministration.h"
#include "admin/options/FicheParametrageKestrany.h"
#include "admin/plannings/GestionConflitsBase.h"
#include "admin/plannings/ListeProfilsServeur.h"
#include "admin/plannings/RechercheBase.h"
#include "admin/scheduled/ArchivageEtSauvegarde.h"
#include "admin/scheduled/ExportationsAutomatiques.h"
#include "admin/scheduled/FichesParametresAuto.h"
#include "admin/users/EcranMotDePasse.h"
#include "admin/users/FicheListeUtilisateurs.h"
#include "admin/users/FicheListesAffectationUtilisateurs.h"
#include "admin/users/FicheProfilsUtilisateurs.h"
#include "messaging/ParametresInternet.h"
#include "messaging/ProfilsMessagerie.h"
#include "messaging/forms/FicheGestionProfilsMessagerie.h"
#include "messaging/forms/FicheParametresInternet.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/invocation/OrdresComparaisonBases.h"
#include "network/users/ProfilsServeurPoste.h"
#include "persistance/NetBase.h"
#include "platform/Shell.h"
#include "server/ApplicationServeur.h"
#include "server/ArchivageZip.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/DemarrageServeur.h"
#include "server/GestionnaireFichier.h"
#include "server/ModeleServeurPrincipal.h"
#include "server/ServicesAdministrationServeur.h"
#include "server/TachesAutomatiquesServeur.h"
#include "server/VueServeurPrincipal.h"
#include "server/fenetre/EcransSecuriteClientServeur.h"
#include "server/fenetre/FenetreServeurPrincipal.h"
#include "server/fenetre/FicheExportICALAuto.h"
#include "server/fenetre/FicheParametresServeur.h"
#include "server/fenetre/NouvelleBaseAncienne.h"

namespace orv {

namespace {

// The two names together are the key of a row. They point to literals, which last as long as the
// program, so nothing has to own them.
struct TFicheAffichage {
    const char16_t* Onglet;
    const char16_t* Affichage;
    TClasseFiche Classe;
};

// Built at the first call and kept, so the returned reference stays valid. Both names are needed
// to find a row: LISTE alone occurs under three tabs.
const std::vector<TFicheAffichage>& Fiches() {
    static const std::vector<TFicheAffichage> t = {
        // One row per display that shows a screen: tab, display, the screen's constructor.
        {u"PLANGS", u"LISTE",
         [](QWidget* AOwner) -> QWidget* { return new TFrameListeProfilsServeur(AOwner); }},
        {u"UTLS", u"LST_PRF_UTIL",
         [](QWidget* AOwner) -> QWidget* { return new TFicheProfilsUtilisateurs(AOwner); }},
        {u"UTLS", u"AFF_UTL",
         [](QWidget* AOwner) -> QWidget* { return new TFicheListesAffectationUtilisateurs(AOwner); }},
        {u"UTLS", u"GST_CONFLITBASE", [](QWidget* AOwner) { return new TFicheGestionConflitsBase(AOwner); }},
        {u"UTLS", u"LST_UTIL",
         [](QWidget* AOwner) -> QWidget* { return new TFicheListeUtilisateurs(AOwner); }},
        {u"PRM_CNX", u"LISTE",
         [](QWidget* AOwner) -> QWidget* {
             // The window is looked up when the screen is created, from its owner. If there is
             // none, the frame gets null pointers, which it accepts, and shows its default values.
             TFormServeurPrincipalNouveau* f = TFormServeurPrincipalNouveau::FenetreDe(AOwner);
             return new TFicheParametresServeur(AOwner, f ? &f->Modele() : nullptr,
                                                f ? &f->Commandes() : nullptr);
         }},
        {u"PRM_SECR", u"LISTE",
         [](QWidget* AOwner) -> QWidget* { return new TFicheParametreSecuriteClientServeur(AOwner); }},
        {u"PRM_SECR", u"RECAPITULATIF",
         [](QWidget* AOwner) -> QWidget* { return new TFichePanneauControleSecuriteClientServeur(AOwner); }},
    };
    return t;
}

// The window's command each planning command of the application's context menu stands for.
TypeCommandeServeur CommandeDuMenuPlanning(TypeCommandePlanning ACommande) {
    using P = TypeCommandePlanning;
    using S = TypeCommandeServeur;
    // Some pairs differ in name: OuvrirPlanning maps to the command that both opens and closes,
    // NouvelleBase to the empty base and not to the one made from an old base, and
    // ExportAutomatique to the plain Semravel export, not the hosted one.
    switch (ACommande) {
        case P::Dupliquer:
            return S::DupliquerPlanning;
        case P::CreerRaccourci:
            return S::CreerRaccourci;
        case P::OuvrirPlanning:
            return S::OuvrirFermerPlanning;
        case P::OuvrirBase:
            return S::OuvrirBase;
        case P::RouvrirBase:
            return S::RouvrirBase;
        case P::RecupererBaseCompactee:
            return S::RecupererBaseCompactee;
        case P::NouvelleBase:
            return S::NouvelleBaseVide;
        case P::Enregistrer:
            return S::Enregistrer;
        case P::EnregistrerSous:
            return S::EnregistrerSous;
        case P::CreerCopieBase:
            return S::CreerCopieBase;
        case P::ArchiverCompacter:
            return S::ArchiverCompacterBase;
        case P::ExportAutomatique:
            return S::ExportSemravel;
        case P::CreerService:
            return S::CreerServiceWindows;
        case P::SupprimerService:
            return S::SupprimerServiceWindows;
        case P::SupprimerTousServices:
            return S::SupprimerTousServicesWindows;
        case P::ExporterFichierTexte:
            return S::ExportAutoTexte;
        case P::Separateur:
            break;
    }
    // Reached for a separator, and for a value outside the list. Nombre stands for "no command"
    // here, and the menu code below turns it into a separator line.
    return S::Nombre;
}

}  // namespace

// Both names must match exactly, case included. PRM_CNX with LISTE gives the connection tab;
// PRM_CNX with RECAPITULATIF matches no row and gives an empty class, which the caller must test
// before using it.
TClasseFiche ClasseFicheAdministration(const QString& AOnglet, const QString& AAffichage) {
    for (const TFicheAffichage& f : Fiches())
        if (AOnglet == QString::fromUtf16(f.Onglet) && AAffichage == QString::fromUtf16(f.Affichage))
            return f.Classe;
    return {};
}

QString ComparerBases(TKxServeurDonnees& AServeur, const QString& ADossier) {
    // Every logged-in client hears the data server's interlocutor 1.
    TOrdreDemanderEnregistrementBaseClientEtServeur ordre(ADossier, true,
                                                          AServeur.InterlocuteurTenu(1).get());
    ordre.Executer(TComportementLocal::Classe(), 0);
    // The folder opened and returned is the one the order holds after it has run, not ADossier, so
    // this has to follow Executer.
    platform::Shell::Open(ordre.FDossier);
    return ordre.FDossier;
}

// Opens nothing itself: each action runs when its command is executed. Actions that need the model
// ask for the current one at that moment and test it for null, so registration does not depend on
// a model being there. Those that capture ACommandes do so by reference, so it must still exist
// when they run.
void EnregistrerEcransAdministration(TCommandesServeurPrincipal& ACommandes) {
    ACommandes.EnregistrerEcran(TypeCommandeServeur::APropos, [] { AfficherAPropos(); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::AProposBase, [] { AfficherAProposBase(); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::Sauvegarde, [] { AfficherArchivageEtSauvegarde(); });
    // "Paramètres de connexion": the SMTP settings, saved once validated.
    ACommandes.EnregistrerEcran(TypeCommandeServeur::MessagerieElectronique, [] {
        // A local copy, loaded again at each opening: giving up the dialog leaves the saved
        // settings as they were.
        TypeParametresSmtp parametres;
        ChargerParametresSmtp(parametres);
        if (TDemandeParametresInternet::EditerParametres(parametres, nullptr))
            EnregistrerParametresSmtp(parametres);
    });
    // The controller's messaging profiles; nothing without its link.
    ACommandes.EnregistrerEcran(TypeCommandeServeur::GererProfilsMessagerie,
                                [] { GererProfilsMessagerie(); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ExportSemravel,
                                [] { AfficherExportationAutoSemravel(false); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ExportSemravelHeberge,
                                [] { AfficherExportationAutoSemravel(true); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ExportAutoSQL, [] { AfficherExportAutoSQL(); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ExportAutoICal, [] { AfficherExportICALAuto(); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ExportAutoTexte,
                                [] { OuvrirParametresExportAutomatique(); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ImportAutoTexte,
                                [] { OuvrirParametresImportAutomatique(); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::CreerRaccourci, [] {
        // The callback is tested first because the context may not have been filled when the
        // command runs; the profile number is then 0.
        const TContexteAdministration& c = ContexteAdministration();
        TFrameListeProfilsServeur::CreerRaccourciPlanning(
            c.IdentProfilServeurEnService ? c.IdentProfilServeurEnService() : 0);
    });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ComparaisonBases, [] {
        if (TModeleServeurPrincipal* modele = ModeleServeurCourant())
            ComparerBases(modele->ServeurDonnees(), DossierComparaisonBases());
    });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::OptionsDebug, [] { AfficherOptionsDynamiques(); });
    // The data server's connected clients, refreshed while the window is up.
    ACommandes.EnregistrerEcran(TypeCommandeServeur::AfficherConnectes, [] {
        TModeleServeurPrincipal* modele = ModeleServeurCourant();
        if (!modele) return;
        const Ref<IServeur> serveur(&modele->ServeurDonnees());
        // The action and the list are given the same server. The trace callback keeps the model as
        // a bare pointer, so the model must last as long as the list can report a line.
        AfficherUtilisateursConnectes(Ref<IActionAffichageUtilisateurConnecte>(
                                          Creer<TActionUtilisateursConnectesServeur>(serveur, true)),
                                      serveur, [modele](const QString& ALigne) { modele->Tracer(ALigne); });
    });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ModifierMotDePasse,
                                [] { ModifierMotDePasse(QApplication::activeWindow()); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ArchiverCompacterBase, [&ACommandes] {
        // The call takes this text for both directions. When archiving, its content afterwards is
        // not used; when restoring, as in RecupererBaseCompactee below, it names the base to open.
        QString base;
        TModuleZip::ArchiverOuRecupererBase(true, base, ACommandes.AppelantAdministrateur());
    });
    // A new base from an old one: the old base chosen and read, prepared by the dialog,
    // saved under a new name; the planning loses its base unless that saving was done.
    ACommandes.EnregistrerEcran(TypeCommandeServeur::NouvelleBaseAncienne, [&ACommandes] {
        TModeleServeurPrincipal* modele = ModeleServeurCourant();
        const TypeAppelant appelant = ACommandes.AppelantAdministrateur();
        // The tests run from left to right: without a model nothing is closed, and if the closing
        // is refused no file is asked for.
        if (!modele || !FermerBaseAvecConfirmation(appelant) || !ACommandes.Operations.ChoisirFichierBase)
            return;
        const QString chemin = ACommandes.Operations.ChoisirFichierBase();
        // An empty path or a failed load leaves here, before the state is changed and without
        // reaching the final steps that detach the planning from its base.
        if (chemin.isEmpty() || !modele->ChargerBase(chemin)) return;
        // The server is put in its inactive state while the base is being prepared. Only a
        // completed save, below, moves it on to ServeurAActiver.
        modele->ChangerEtat(TModeleServeurPrincipal::ServeurInactif);
        TNetBase* base = NetBaseCouranteFichier();
        if (base && AfficherNouvelleBaseAncienne(base, appelant)) {
            VueServeurPrincipal().ActualiserAffichage(false);
            if (CreerGestionnaireFichier(QString(), base, appelant)->EnregistrerSous(QString())) {
                modele->ChangerEtat(TModeleServeurPrincipal::ServeurAActiver);
                return;
            }
        }
        // Reached when there is no base, when the dialog was not validated or when the save was
        // not done. The base is closed first and then the planning's link to it is emptied; the
        // state stays at ServeurInactif.
        if (base) CreerGestionnaireFichier(QString(), base, appelant)->Fermer(false);
        modele->ModifierBaseAssociee(modele->IdentProfilServeurEnService(), QString(), false);
    });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::RechercherBase, [] { AfficherRechercheBase(); });
    // The restored base is opened as any other the window opens.
    ACommandes.EnregistrerEcran(TypeCommandeServeur::RecupererBaseCompactee, [&ACommandes] {
        QString base;
        TModeleServeurPrincipal* modele = ModeleServeurCourant();
        // The model is tested last, so the restoring itself goes ahead without one and only the
        // opening is left out.
        if (TModuleZip::ArchiverOuRecupererBase(false, base, ACommandes.AppelantAdministrateur()) && modele)
            modele->ChargerBase(base);
    });
}

// Assigns over whatever callbacks the context held, so a second call ties it to the new objects.
// The context is shared and keeps references to AModele and ACommandes: both must outlive any use
// of these callbacks.
void RemplirContexteAdministration(TModeleServeurPrincipal& AModele, TCommandesServeurPrincipal& ACommandes,
                                   TFormServeurPrincipalNouveau* AFenetre) {
    TContexteAdministration& c = ContexteAdministration();
    c.UtilisateurConnecte = [&AModele] { return AModele.UtilisateurCourant(); };
    c.IdentProfilServeurEnService = [&AModele] { return AModele.IdentProfilServeurEnService(); };
    c.ModeService = [&AModele] { return AModele.ModeService(); };
    c.ServiceInstalle = [&ACommandes] {
        // The operation is itself an optional callback. It is looked up at each call, so one
        // supplied later is taken into account, and a missing one answers no. SurLecteurReseau
        // below works the same way.
        return ACommandes.Operations.ServiceInstalle && ACommandes.Operations.ServiceInstalle();
    };
    c.ProfilSurCePoste = [](const TypeProfilServeur& AProfil) { return ProfilHebergeSurCePoste(AProfil); };
    c.OuvrirPlanning = [&AModele](uint32_t AIdent, bool ADemanderBase) {
        return AModele.OuvrirPlanning(AIdent, ADemanderBase);
    };
    // The served base (the one the window's base commands work on), once loaded.
    c.Base = []() -> TNetBase* {
        TNetBase* base = NetBaseCouranteFichier();
        // A base that exists but is not loaded is reported as null, which leaves callers a single
        // test to make.
        return base && base->EstChargee() ? base : nullptr;
    };
    c.SelectionnerPlanning = [&ACommandes](uint32_t AIdent) { ACommandes.SelectionnerPlanning(AIdent); };
    c.CreerRaccourciVersPlanning = [](uint32_t ANumeroProfil) {
        try {
            // The lambda's return type is deduced from both of its returns, so this call has to
            // give the same type as the literal 1 below, an int.
            return GetApplicationServeur().CreerRaccourciVersPlanning(ANumeroProfil);
        } catch (const std::bad_alloc&) {
            // Running out of memory is passed on and not reported as a shortcut that was not made.
            // Handlers are tried in order, so this one stands first.
            throw;
        } catch (const Exception&) {
            // No server application, or the profile is gone: the shortcut was not made.
            return 1;
        }
    };
    c.MenuContextuelPlanning = [&ACommandes](QMenu& AMenu) {
        // Declared outside the try block so that only the lookup is covered: an exception thrown
        // while the menu is being filled is not mistaken for a missing application.
        const TListeEntreesMenuPlanning* entrees = nullptr;
        try {
            entrees = &GetApplicationServeur().MenuContextuelPlanning();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const Exception&) {
            // No server application (none made yet, or another kind): no planning commands.
            return;
        }
        for (const TEntreeMenuPlanning& e : *entrees) {
            const TypeCommandeServeur commande = CommandeDuMenuPlanning(e.Commande);
            if (commande == TypeCommandeServeur::Nombre) {
                AMenu.addSeparator();
                continue;
            }
            // The state is read once, as the menu is filled. A hidden command still gets its
            // action, only an invisible one.
            const TEtatCommande etat = ACommandes.Etat(commande);
            QAction* a = AMenu.addAction(e.Libelle);
            a->setVisible(etat.Visible);
            a->setEnabled(etat.Actif);
            // The command is captured by value because the loop variable is gone by the time the
            // user clicks. ACommandes is captured by reference and must outlive the menu's
            // actions.
            QObject::connect(a, &QAction::triggered,
                             [&ACommandes, commande] { ACommandes.Executer(commande); });
        }
    };
    c.Appelant = [&ACommandes] { return ACommandes.AppelantAdministrateur(); };
    c.SurLecteurReseau = [&ACommandes](const QString& AChemin) {
        return ACommandes.Operations.SurLecteurReseau && ACommandes.Operations.SurLecteurReseau(AChemin);
    };
    c.ReplanifierSauvegardeEtArchivage = [&AModele] {
        AModele.Taches().ProgrammerTimerSauvegarde(true);
        AModele.Taches().ProgrammerTimerArchivage(true);
    };
    c.OuvrirBase = [&AModele](const QString& AChemin) {
        // Succeeds only if the load reports success and the model then really has a loaded base.
        return AModele.ChargerBase(AChemin) && AModele.BaseEstChargee();
    };
    c.SuspendreVerrouillageAutomatique = [&AModele](bool ASuspendre) {
        AModele.SuspendreVerrouillageAutomatique(ASuspendre);
    };
    c.ActualiserFenetre = [AFenetre] {
        // Without a window the refresh does nothing. The pointer is a plain copy that does not
        // notice the window's destruction, so a window given here must outlive the callback's use.
        if (AFenetre) AFenetre->RafraichirAffichageCourant();
    };
}

}  // namespace orv
