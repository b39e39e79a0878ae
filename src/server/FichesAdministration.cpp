/*
 * Wires the administration screens to the main server window. It looks up screen constructors by
 * tab and display name, registers the dialogs behind the window's commands, and fills the shared
 * context through which the screens reach the model, the commands and the window. That context
 * holds callbacks that keep references to the model and the commands, so both must outlive any use
 * of it. Planning commands from the context menu are first translated into window commands, so
 * their state and execution go through TCommandesServeurPrincipal too.
 */
#include "server/FichesAdministration.h"

#include <QApplication>
#include <QMenu>

#include "admin/APropos.h"
#include "admin/ArchivageEtSauvegarde.h"
#include "admin/ContexteAdministration.h"
#include "admin/EcranMotDePasse.h"
#include "admin/ExportationsAutomatiques.h"
#include "admin/FicheListeUtilisateurs.h"
#include "admin/FicheListesAffectationUtilisateurs.h"
#include "admin/FicheProfilsUtilisateurs.h"
#include "admin/GestionConflitsBase.h"
#include "admin/ListeProfilsServeur.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/users/ProfilsServeurPoste.h"
#include "persistance/NetBase.h"
#include "server/ApplicationServeur.h"
#include "server/ArchivageZip.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/DemarrageServeur.h"
#include "server/FenetreServeurPrincipal.h"
#include "server/FicheExportICALAuto.h"
#include "server/GestionnaireFichier.h"
#include "server/ModeleServeurPrincipal.h"
#include "server/TachesAutomatiquesServeur.h"

namespace orv {

namespace {

// The row doesn't own its two names: they point at string literals, which live as long as the
// program. Classe builds the screen with the given parent widget.
struct TFicheAffichage {
    const char16_t* Onglet;
    const char16_t* Affichage;
    TClasseFiche Classe;
};

// Built on the first call and kept until the program ends. The lookup stops at the first match, so
// a second row with the same pair of names would not be reached.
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
    };
    return t;
}

// The window's command each planning command of the application's context menu stands for.
TypeCommandeServeur CommandeDuMenuPlanning(TypeCommandePlanning ACommande) {
    using P = TypeCommandePlanning;
    using S = TypeCommandeServeur;
    // There is no default case, so a command added to the enumeration but not here leaves the
    // switch and comes back as Nombre. The menu then shows a separator in its place.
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
        // A separator has no command of its own; Nombre serves as the "no command" answer.
        case P::Separateur:
            break;
    }
    return S::Nombre;
}

}  // namespace

// Both names must match exactly, case included: "UTLS" with "LISTE" finds nothing, since LISTE
// belongs to PLANGS. The result is then empty, and the caller must test it before calling it.
TClasseFiche ClasseFicheAdministration(const QString& AOnglet, const QString& AAffichage) {
    for (const TFicheAffichage& f : Fiches())
        if (AOnglet == QString::fromUtf16(f.Onglet) && AAffichage == QString::fromUtf16(f.Affichage))
            return f.Classe;
    return {};
}

// The actions only run when their command does. Those that need the caller ask ACommandes for it
// at that moment, so a user who changed after registration is taken into account.
void EnregistrerEcransAdministration(TCommandesServeurPrincipal& ACommandes) {
    ACommandes.EnregistrerEcran(TypeCommandeServeur::APropos, [] { AfficherAPropos(); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::AProposBase, [] { AfficherAProposBase(); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::Sauvegarde, [] { AfficherArchivageEtSauvegarde(); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ExportSemravel,
                                [] { AfficherExportationAutoSemravel(false); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ExportSemravelHeberge,
                                [] { AfficherExportationAutoSemravel(true); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ExportAutoSQL, [] { AfficherExportAutoSQL(); });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ExportAutoICal, [] { AfficherExportICALAuto(); });
    // The context is read when the command runs, so registration may come before
    // RemplirContexteAdministration. While the callback is still unset, the profile number passed
    // is 0.
    ACommandes.EnregistrerEcran(TypeCommandeServeur::CreerRaccourci, [] {
        const TContexteAdministration& c = ContexteAdministration();
        TFrameListeProfilsServeur::CreerRaccourciPlanning(
            c.IdentProfilServeurEnService ? c.IdentProfilServeurEnService() : 0);
    });
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ModifierMotDePasse,
                                [] { ModifierMotDePasse(QApplication::activeWindow()); });
    // The first argument true archives, and false, used by the next command, restores. The path
    // variable is only there for the signature: nothing reads it after an archiving.
    ACommandes.EnregistrerEcran(TypeCommandeServeur::ArchiverCompacterBase, [&ACommandes] {
        QString base;
        TModuleZip::ArchiverOuRecupererBase(true, base, ACommandes.AppelantAdministrateur());
    });
    // The restored base is opened as any other the window opens.
    ACommandes.EnregistrerEcran(TypeCommandeServeur::RecupererBaseCompactee, [&ACommandes] {
        QString base;
        TModeleServeurPrincipal* modele = ModeleServeurCourant();
        // The restoration runs first and the model is tested last, so without a current model the
        // base is restored but not loaded.
        if (TModuleZip::ArchiverOuRecupererBase(false, base, ACommandes.AppelantAdministrateur()) && modele)
            modele->ChargerBase(base);
    });
}

// Assigns the callbacks of the single shared context, so a second call replaces those of the
// first. AFenetre may be null; AModele and ACommandes are captured by reference.
void RemplirContexteAdministration(TModeleServeurPrincipal& AModele, TCommandesServeurPrincipal& ACommandes,
                                   TFormServeurPrincipalNouveau* AFenetre) {
    TContexteAdministration& c = ContexteAdministration();
    c.UtilisateurConnecte = [&AModele] { return AModele.UtilisateurCourant(); };
    c.IdentProfilServeurEnService = [&AModele] { return AModele.IdentProfilServeurEnService(); };
    c.ModeService = [&AModele] { return AModele.ModeService(); };
    c.ProfilSurCePoste = [](const TypeProfilServeur& AProfil) { return ProfilHebergeSurCePoste(AProfil); };
    c.OuvrirPlanning = [&AModele](uint32_t AIdent, bool ADemanderBase) {
        return AModele.ChargerPlanning(AIdent, ADemanderBase);
    };
    // The served base (the one the window's base commands work on), once loaded.
    c.Base = []() -> TNetBase* {
        // Asked again at each call, because the base under number 0 can be freed and replaced
        // between two calls. A screen should not keep the pointer.
        TNetBase* base = NetBaseCouranteFichier();
        return base && base->EstChargee() ? base : nullptr;
    };
    c.SelectionnerPlanning = [&ACommandes](uint32_t AIdent) { ACommandes.SelectionnerPlanning(AIdent); };
    c.CreerRaccourciVersPlanning = [](uint32_t ANumeroProfil) {
        try {
            return GetApplicationServeur().CreerRaccourciVersPlanning(ANumeroProfil);
        } catch (const std::bad_alloc&) {
            // Handlers are tried in order, so this one comes first to let a lack of memory through
            // instead of reporting it as a shortcut that was not made.
            throw;
        } catch (const Exception&) {
            // No server application, or the profile is gone: the shortcut was not made.
            return 1;
        }
    };
    c.MenuContextuelPlanning = [&ACommandes](QMenu& AMenu) {
        // A pointer set inside the try keeps the handlers around the fetch alone: an exception
        // raised while the menu is being built is not taken for a missing server application.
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
            // Visibility and activity are read while the menu is being filled, so it must be
            // filled anew each time it is shown.
            const TEtatCommande etat = ACommandes.Etat(commande);
            QAction* a = AMenu.addAction(e.Libelle);
            a->setVisible(etat.Visible);
            a->setEnabled(etat.Actif);
            // The command is captured by value, because the loop variable is gone when the user
            // clicks; ACommandes is captured by reference and must outlive the menu's actions.
            QObject::connect(a, &QAction::triggered,
                             [&ACommandes, commande] { ACommandes.Executer(commande); });
        }
    };
    c.Appelant = [&ACommandes] { return ACommandes.AppelantAdministrateur(); };
    c.SurLecteurReseau = [&ACommandes](const QString& AChemin) {
        // An operation that was never set counts as "not on a network drive".
        return ACommandes.Operations.SurLecteurReseau && ACommandes.Operations.SurLecteurReseau(AChemin);
    };
    c.ReplanifierSauvegardeEtArchivage = [&AModele] {
        AModele.Taches().ProgrammerTimerSauvegarde(true);
        AModele.Taches().ProgrammerTimerArchivage(true);
    };
    c.ActualiserFenetre = [AFenetre] {
        if (AFenetre) AFenetre->RafraichirAffichageCourant();
    };
}

}  // namespace orv
