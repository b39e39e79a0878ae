/*
 * Decides, for the server's main window, what each command looks like and what it does when run. A
 * fixed caption table supplies the starting text, Etat adjusts it from the model's state, and
 * Executer asks Etat again before acting, so display and execution obey the same conditions. The
 * work itself lies elsewhere: in the model, in the Operations hooks and in the screens stored
 * through EnregistrerEcran, and a command whose hook or screen is missing is normally shown
 * disabled. Affichage gathers the window's texts and flags from the same model. Most commands pass
 * a login check before they act, and many end by refreshing the view.
 */
#include "server/CommandesServeurPrincipal.h"

#include <array>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/runtime/MessageSimple.h"
#include "messaging/MajLogiciel.h"
#include "model/parameters/ParametresTaches.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "server/ModeleServeurPrincipal.h"
#include "server/TachesAutomatiquesServeur.h"
#include "server/VueServeurPrincipal.h"

namespace orv {

namespace {

using C = TypeCommandeServeur;
using TEtat = TModeleServeurPrincipal::TypeEtat;

// One row of the caption table. The pointers refer to string literals, so the rows own nothing and
// can be constexpr; an empty Bulle means the command has no hint.
struct TLibelleCommande {
    C Commande;
    const char16_t* Libelle;
    const char16_t* Bulle;
};

// The captions of the items and buttons before any state applies.
constexpr TLibelleCommande cLibelles[] = {
    {C::OuvrirFermerPlanning, u"Ouvrir un planning", u"Ouvrir un planning"},
    {C::DupliquerPlanning, u"Dupliquer le planning courant", u"Dupliquer le planning courant"},
    {C::CreerRaccourci, u"Créer un raccourci vers le planning courant", u""},
    {C::OuvrirBase, u"Ouvrir une base", u"Ouvrir une base"},
    {C::RouvrirBase, u"Rouvrir une base", u""},
    {C::NouvelleBase, u"Nouvelle base...", u"Nouvelle base"},
    {C::NouvelleBaseVide, u"Vide...", u""},
    {C::NouvelleBaseAncienne, u"A partir d'une ancienne base...", u""},
    {C::Enregistrer, u"Enregistrer", u""},
    {C::EnregistrerSous, u"Enregistrer sous ...", u""},
    {C::CreerCopieBase, u"Créer une copie de la base...", u""},
    {C::ArchiverCompacterBase, u"Archiver et compacter une base...", u""},
    {C::RecupererBaseCompactee, u"Récupérer une base compactée...", u""},
    {C::RechercherBase, u"Rechercher une base", u""},
    {C::ConvertirBase, u"Convertir une base", u""},
    {C::VerifierBase, u"Vérifier la base", u""},
    {C::CreerServiceWindows, u"Créer le service système associé", u""},
    {C::SupprimerServiceWindows, u"Supprimer le service système associé", u""},
    {C::SupprimerTousServicesWindows, u"Supprimer tous les services système %s", u""},
    {C::Quitter, u"Quitter", u""},
    {C::ImportExport, u"Import/Export", u""},
    {C::ExportSemravel, u"Export automatique", u""},
    {C::ExportSemravelHeberge, u"Export automatique", u""},
    {C::ImportAutoTexte, u"Importer automatiquement un fichier texte", u""},
    {C::ExportAutoTexte, u"Exporter automatiquement un fichier texte", u""},
    {C::ExportAutoSQL, u"Export automatisé au format SQL...", u""},
    {C::ExportAutoICal, u"Export automatisé au format iCal", u""},
    {C::ConnexionControleur, u"Arrêter la recherche du contrôleur", u""},
    {C::ModifierMotDePasse, u"Modifier le mot de passe ...", u""},
    {C::VerrouillageAutomatique, u"Désactiver le verrouillage automatique de l'application", u""},
    {C::MessagerieElectronique, u"Messagerie électronique", u""},
    {C::GererProfilsMessagerie, u"Gérer les profils de messagerie", u""},
    {C::PoserQuestion, u"Poser une question au service d'assistance de KESTRANY", u""},
    {C::MettreAJour, u"Mettre à jour Orvelane", u""},
    {C::MiseAJourAutomatique, u"Activer la mise à jour automatique", u""},
    {C::JournalEvenements, u"Ouvrir le journal d'évènements du serveur Orvelane", u""},
    {C::APropos, u"A propos ...", u""},
    {C::AProposBase, u"A propos de %s", u""},
    {C::OptionsDebug, u"Options debug", u""},
    {C::DeclencherException, u"Déclencher une exception", u""},
    {C::ComparaisonBases, u"Comparaison bases", u""},
    {C::TestServicesBasesUtilisateurs, u"Test services bases utilisateurs", u""},
    {C::ActiverVerificateurBase, u"Vérificateur de la base actif", u""},
    {C::VerifierBaseManuellement, u"Vérifier la base maintenant", u""},
    {C::CorrigerBaseManuellement, u"Corriger la base maintenant", u""},
    {C::BoutonNouvelleBase, u"Nouvelle base", u"Nouvelle base"},
    {C::BoutonOuvrirBase, u"Ouvrir", u"Ouvrir une base"},
    {C::MettreEnService, u"Mettre en service ce planning", u""},
    {C::AfficherConnectes, u"Afficher les utilisateurs", u""},
    {C::Sauvegarde, u"Modifier les paramètres", u""},
    {C::MFiche, u"", u""},
    {C::Verrou, u"",
     u"Permet le verrouillage de l'application.\r\nIl sera ensuite indispensable de saisir vos code et mot "
     u"de passe.\r\nCe verrouillage est automatique après 3 minutes d'inactivité."},
};
// This compares the number of rows only. A new command needs its own row, and a command listed
// twice would still pass while leaving another one with empty texts.
static_assert(std::size(cLibelles) == cNombreCommandesServeur, "one caption per command");

// Each command's caption and hint as shared strings, made once: a state copies them
// without allocating, since every refresh asks every command.
struct TTextesCommande {
    QString Libelle, Bulle;
};
// The table is built at the first call and then lives until the program ends, so the returned
// reference stays valid. The command is used directly as an index and must therefore be a real
// command, below cNombreCommandesServeur.
const TTextesCommande& TextesDe(C ACommande) {
    static const std::array<TTextesCommande, cNombreCommandesServeur> textes = [] {
        std::array<TTextesCommande, cNombreCommandesServeur> t;
        // Each row is stored at its command's enum value, so the order of cLibelles has no
        // importance.
        for (const TLibelleCommande& l : cLibelles)
            t[size_t(l.Commande)] = {QString::fromUtf16(l.Libelle), QString::fromUtf16(l.Bulle)};
        return t;
    }();
    return textes[size_t(ACommande)];
}

// The file name without its folder and without a final ".orv" in any case: "Ecole.ORV" gives
// "Ecole", while a name with another extension is kept whole.
QString NomBaseAffiche(const QString& AChemin) {
    QString nom = TPath::NomFichier(AChemin);
    if (nom.endsWith(QStringLiteral(".orv"), Qt::CaseInsensitive)) nom.chop(4);
    return nom;
}

// The product name comes from the registered application information when there is one, otherwise
// from the resource string, so callers need no test of their own.
QString NomApplication() {
    if (const auto info = ExtensionEnregistree<IInformationApplication>()) return info->NomProduit();
    return LoadResString(ModeleServeurPrincipal_RS_NomApplication);
}

}  // namespace

TCommandesServeurPrincipal::TCommandesServeurPrincipal(TModeleServeurPrincipal& AModele) : FModele(AModele) {}

// A later call for the same command replaces its screen. Etat tests whether the stored function is
// empty, so for commands that depend on a screen, registering one is what makes them available.
void TCommandesServeurPrincipal::EnregistrerEcran(TypeCommandeServeur ACommande,
                                                  std::function<void()> AEcran) {
    FEcrans[size_t(ACommande)] = std::move(AEcran);
}

// Gives the starting caption, not the one for the current state: placeholders such as the "%s" of
// AProposBase are still in it. Etat returns the adjusted text.
QString TCommandesServeurPrincipal::Libelle(TypeCommandeServeur ACommande) {
    return TextesDe(ACommande).Libelle;
}

// --- what the states read

bool TCommandesServeurPrincipal::SaisieEnCours() const {
    // The hook is optional; when it is not set, no input is considered in progress and the
    // commands that wait for it go ahead.
    return Operations.SaisieEnCours && Operations.SaisieEnCours();
}
bool TCommandesServeurPrincipal::PlanningEnService() const {
    // Profile identifier 0 stands for no planning open.
    return FModele.IdentProfilServeurEnService() != 0;
}
bool TCommandesServeurPrincipal::BaseChargee() const {
    return FModele.BaseEstChargee();
}
bool TCommandesServeurPrincipal::ServeurActif() const {
    return FModele.ServeurDonnees().Actif();
}
bool TCommandesServeurPrincipal::LienTcpActif() const {
    return FModele.LienControleur().TcpActif();
}
bool TCommandesServeurPrincipal::DepuisConnexionPrete() const {
    // Relies on the declaration order of the model's states: ConnexionPrete and whatever is
    // declared after it count as connected. Inserting or moving a state in that enum changes the
    // result here.
    return FModele.Etat() >= TEtat::ConnexionPrete;
}
// The common condition for commands on the planning's base: a planning is open and the exclusive
// mode is not held.
bool TCommandesServeurPrincipal::P() const {
    return PlanningEnService() && !FModele.ModeExclusifTenu();
}
// P with the data server stopped as well. Commands that replace or rewrite the base use it, so
// they are disabled while the server is active.
bool TCommandesServeurPrincipal::S() const {
    return P() && !ServeurActif();
}

int TCommandesServeurPrincipal::Message(const QString& ATitre, const QString& ATexte, int AGenre,
                                        int ABoutons) const {
    return FModele.Message(ATitre, ATexte, AGenre, ABoutons);
}

// Works out one command's caption, hint, visibility, enabled flag and check mark from the current
// state. It starts from the shared texts and overwrites them where the state calls for it; a field
// that a case does not set keeps the default of TEtatCommande. Executer relies on Actif to know
// that the hooks it calls without testing are set, so a hook condition removed here must be added
// there.
TEtatCommande TCommandesServeurPrincipal::Etat(TypeCommandeServeur ACommande) const {
    TEtatCommande e;
    const TTextesCommande& textes = TextesDe(ACommande);
    e.Libelle = textes.Libelle;
    e.Bulle = textes.Bulle;
    // True when a screen is registered for this command.
    const bool ecran = bool(FEcrans[size_t(ACommande)]);
    const bool planning = PlanningEnService(), base = BaseChargee(), tcp = LienTcpActif();
    const bool p = P(), s = S();
    switch (ACommande) {
        case C::OuvrirFermerPlanning:
            // The same command opens or closes, so its text follows the current state: with a
            // planning open it offers the closing.
            if (planning) {
                e.Libelle = QStringLiteral("Fermer le planning courant");
                e.Bulle = e.Libelle;
            }
            e.Actif = DepuisConnexionPrete();
            break;
        case C::DupliquerPlanning:
            e.Visible = planning && tcp;
            e.Actif = e.Visible && bool(Operations.DupliquerPlanning);
            break;
        case C::CreerRaccourci:
            e.Visible = planning;
            // Not available when the program runs in service mode, even with a planning open and a
            // screen registered.
            e.Actif = planning && !FModele.ModeService() && ecran;
            break;
        case C::OuvrirBase:
        case C::RouvrirBase:
        case C::NouvelleBase:
        case C::NouvelleBaseVide:
        case C::ConvertirBase:
            e.Visible = p;
            // The shared rule for these five commands. Three of them also need their own hook, so
            // the lines below narrow the result; RouvrirBase and NouvelleBase keep plain S.
            e.Actif = s;
            if (ACommande == C::NouvelleBaseVide) e.Actif = s && bool(Operations.NouvelleBase);
            if (ACommande == C::ConvertirBase) e.Actif = s && bool(Operations.ConvertirUneBase);
            if (ACommande == C::OuvrirBase) e.Actif = s && bool(Operations.ChoisirFichierBase);
            break;
        case C::NouvelleBaseAncienne:
        case C::RechercherBase:
        case C::RecupererBaseCompactee:
            e.Visible = p;
            e.Actif = s && ecran;
            break;
        case C::Enregistrer:
            e.Visible = p;
            e.Actif = s && base;
            break;
        case C::EnregistrerSous:
            e.Visible = p;
            e.Actif = s && base && bool(Operations.EnregistrerSous);
            break;
        case C::CreerCopieBase:
            e.Visible = p;
            // Uses p rather than s: a copy can be made while the data server is active, unlike
            // Enregistrer and EnregistrerSous.
            e.Actif = p && base && bool(Operations.CreerCopieBase);
            break;
        case C::ArchiverCompacterBase:
            e.Visible = p;
            e.Actif = s && ecran;
            break;
        case C::VerifierBase:
            e.Visible = p;
            e.Actif = p && bool(Operations.Verifier);
            break;
        case C::CreerServiceWindows:
            e.Visible = planning;
            // The hook is tested before it is called, and without it the service state is unknown,
            // so the command stays disabled. Creation needs the service absent and the removal
            // below needs it present, so the two are not enabled together as long as the hook
            // gives the same answer.
            e.Actif = planning && Operations.ServiceInstalle && !Operations.ServiceInstalle() &&
                      bool(Operations.InstallerService);
            break;
        case C::SupprimerServiceWindows:
            e.Visible = planning;
            e.Actif = planning && Operations.ServiceInstalle && Operations.ServiceInstalle() &&
                      bool(Operations.DesinstallerService);
            break;
        case C::SupprimerTousServicesWindows:
            // Fills the "%s" of the table's caption, giving "Supprimer tous les services système
            // OV".
            e.Libelle = Format(e.Libelle, {QStringLiteral("OV")});
            e.Visible = planning;
            e.Actif = planning && Operations.ServicesFamilleExistent &&
                      Operations.ServicesFamilleExistent() && bool(Operations.DesinstallerServicesFamille);
            break;
        case C::Quitter:
            e.Actif = true;
            break;
        case C::ExportSemravel:
        case C::ExportSemravelHeberge:
            e.Visible = p;
            e.Actif = p && ecran;
            break;
        case C::ImportAutoTexte:
            e.Visible = p;
            e.Actif = p && ecran;
            break;
        case C::ExportAutoTexte:
        case C::ExportAutoSQL:
        case C::ExportAutoICal:
            e.Actif = ecran;
            break;
        case C::ImportExport:
            e.Visible = p;
            e.Actif = p && ecran;
            break;
        case C::ConnexionControleur:
            // Three captions for one command: stop the connection when the TCP link is up, stop
            // the search when only UDP is active, otherwise start again. TCP is tested first, so
            // it wins when both are active.
            e.Libelle = tcp ? QStringLiteral("Arrêter la connexion au contrôleur")
                        : FModele.LienControleur().UdpActif()
                            ? QStringLiteral("Arrêter la recherche du contrôleur")
                            : QStringLiteral("Relancer la connexion au contrôleur");
            e.Actif = true;
            break;
        case C::ModifierMotDePasse:
            e.Actif = tcp && ecran;
            break;
        case C::VerrouillageAutomatique:
            // The caption names what a click will do, hence the opposite of the current setting:
            // it reads "Désactiver" while automatic locking is on.
            e.Libelle =
                FModele.VerrouillageAutomatique()
                    ? QStringLiteral("Désactiver le verrouillage automatique de l'application")
                    : QStringLiteral(
                          "Activer le verrouillage automatique de l'application (3 min. d'inactivité)");
            e.Actif = true;
            break;
        case C::MessagerieElectronique:
        case C::JournalEvenements:
        case C::APropos:
            e.Actif = ecran;
            break;
        case C::GererProfilsMessagerie:
        case C::PoserQuestion:
            e.Actif = tcp && ecran;
            break;
        case C::MettreAJour:
        case C::MiseAJourAutomatique:
            // Offered only once the automatic update is.
            e.Visible = ecran;
            e.Actif = ecran && DepuisConnexionPrete();
            // MettreAJour shares this case but keeps its caption; only the toggle changes its
            // wording.
            if (ACommande == C::MiseAJourAutomatique && MiseAJourAutomatiqueActive())
                e.Libelle = QStringLiteral("Désactiver la mise à jour automatique");
            break;
        case C::AProposBase:
            e.Visible = base;
            // Without a loaded base there is no name to insert, so the "%s" stays in the caption,
            // but the item is then hidden.
            if (base) e.Libelle = Format(e.Libelle, {TPath::NomFichier(FModele.CheminBase())});
            e.Actif = base && ecran;
            break;
        case C::OptionsDebug:
        case C::ComparaisonBases:
            // The internal menu's commands are hidden unless the hook exists and agrees. Actif
            // starts from Visible, so a hidden command cannot be run through Executer either.
            e.Visible = Operations.MenuInterneVisible && Operations.MenuInterneVisible();
            e.Actif = e.Visible && ecran;
            break;
        case C::DeclencherException:
            e.Visible = Operations.MenuInterneVisible && Operations.MenuInterneVisible();
            e.Actif = e.Visible && bool(Operations.DeclencherException);
            break;
        case C::TestServicesBasesUtilisateurs:
            e.Visible = Operations.MenuInterneVisible && Operations.MenuInterneVisible();
            e.Actif = e.Visible && bool(Operations.TestServicesBasesUtilisateurs);
            break;
        case C::ActiverVerificateurBase:
            e.Visible = Operations.MenuInterneVisible && Operations.MenuInterneVisible();
            e.Actif = e.Visible && base && bool(Operations.ActiverVerificateurBase);
            break;
        case C::VerifierBaseManuellement:
        case C::CorrigerBaseManuellement:
            e.Visible = Operations.MenuInterneVisible && Operations.MenuInterneVisible();
            e.Actif = e.Visible && base && bool(Operations.VerifierBaseManuellement);
            break;
        case C::BoutonNouvelleBase:
            // The two buttons do not follow P and S: they need the TCP link to the controller and
            // do not look at the exclusive mode. With a planning open, the server stopped and the
            // link down, the OuvrirBase item can be enabled while its button is not.
            e.Actif = planning && tcp && !ServeurActif() && bool(Operations.NouvelleBase);
            break;
        case C::BoutonOuvrirBase:
            e.Actif = planning && tcp && !ServeurActif() && bool(Operations.ChoisirFichierBase);
            break;
        case C::MettreEnService:
            // Stopping stays possible whatever the base or the link has become; only starting
            // needs a loaded base and the TCP link.
            if (ServeurActif()) {
                e.Libelle = QStringLiteral("Arrêter la mise en service");
                e.Actif = true;
            } else
                e.Actif = base && tcp;
            break;
        case C::AfficherConnectes:
            e.Actif = ServeurActif() && ecran;
            break;
        case C::Sauvegarde:
            e.Actif = planning && base && ecran;
            break;
        case C::MFiche:
            e.Actif = ecran;
            break;
        case C::Verrou:
            // The table's hint ends with the sentence on the 3 minutes of inactivity, which no
            // longer holds when automatic locking is off, so a shorter text takes its place.
            if (!FModele.VerrouillageAutomatique())
                e.Bulle = QStringLiteral(
                    "Permet le verrouillage de l'application.\r\nIl sera ensuite indispensable de saisir vos "
                    "code et mot de passe.");
            e.Coche = FModele.Verrouille();
            e.Actif = true;
            break;
        case C::Nombre:
            break;
    }
    return e;
}

// The state at position i is that of the command whose enum value is i, so callers can index the
// result by command.
std::vector<TEtatCommande> TCommandesServeurPrincipal::Etats() const {
    std::vector<TEtatCommande> etats;
    etats.reserve(size_t(cNombreCommandesServeur));
    for (int c = 0; c < cNombreCommandesServeur; ++c) etats.push_back(Etat(C(c)));
    return etats;
}

// Builds a full snapshot of the window's texts and flags from the model. TexteEtat and
// TextePlanning must be filled before Titre, which is made from them.
TAffichageServeur TCommandesServeurPrincipal::Affichage() const {
    TAffichageServeur a;
    const bool planning = PlanningEnService(), base = BaseChargee();
    a.Verrouille = FModele.Verrouille();
    if (!DepuisConnexionPrete()) {
        const TEtat etat = FModele.Etat();
        // Searching and connecting share one text. Any other state before ConnexionPrete is shown
        // as disconnected, with the reason added when the model has one.
        const bool recherche = etat == TEtat::EnRechercheDuControleur || etat == TEtat::EnCoursDeConnexion;
        a.TexteEtat = recherche ? LoadResString(CommandesServeur_RS_EnRecherche)
                                : LoadResString(CommandesServeur_RS_Deconnecte);
        // Disconnected, the window says why.
        if (!recherche && !FModele.RaisonDeconnexion().isEmpty())
            a.TexteEtat += QStringLiteral(" : ") + FModele.RaisonDeconnexion();
    } else {
        a.TitreNoir = true;
        a.TexteEtat = LoadResString(CommandesServeur_RS_Connecte);
        a.TextePlanning = planning ? (ServeurActif() ? LoadResString(CommandesServeur_RS_PlanningEnService)
                                                     : LoadResString(CommandesServeur_RS_PlanningOuvert))
                                   : LoadResString(CommandesServeur_RS_AucunPlanningOuvert);
    }
    // TextePlanning is set only once connected, so the title ends with the planning's situation
    // when connected and with the connection's state otherwise.
    a.Titre = LoadResString(CommandesServeur_RS_Serveur) + u' ' +
              LoadResString(CommandesServeur_RS_Orvelane) + QStringLiteral(" - ") +
              (a.TextePlanning.isEmpty() ? a.TexteEtat : a.TextePlanning);
    TypeProfilServeur profil;
    // The open planning's profile may fail to be read; the application title then falls back to
    // the product name, as it does with no planning, and NomPlanning and NomBase are not set.
    if (planning && FModele.LireProfil(FModele.IdentProfilServeurEnService(), profil)) {
        a.NomPlanning = profil.Nom;
        a.TitreApplication = profil.Nom;
        if (base) a.NomBase = NomBaseAffiche(FModele.CheminBase());
    } else
        a.TitreApplication = NomApplication();
    if (planning && base) {
        a.TachesVisibles = true;
        // The task settings can be absent even with a base loaded. Backup and archiving are then
        // shown as disabled, with the same texts as when their flags are off.
        if (const TParametresTaches* taches = FModele.Taches().Bloc()) {
            const TypeParametresSauvegarde& sa = taches->SauvegardeServeur();
            const TypeParametresArchivage& ar = taches->ArchivageServeur();
            a.SauvegardeActive = sa.SauvegardeActive;
            a.ArchivageActif = ar.ArchivageActif;
            a.Sauvegarde =
                sa.SauvegardeActive ? sa.RepertoireSauvegarde : LoadResString(CommandesServeur_RS_Desactivee);
            a.Archivage =
                ar.ArchivageActif ? ar.RepertoireArchivage : LoadResString(CommandesServeur_RS_Desactive);
        } else {
            a.Sauvegarde = LoadResString(CommandesServeur_RS_Desactivee);
            a.Archivage = LoadResString(CommandesServeur_RS_Desactive);
        }
    }
    // The caption: the application's name and version, and the administrator at work.
    a.Legende = NomApplication();
    if (const auto info = ExtensionEnregistree<IInformationApplication>())
        a.Legende = info->NomProduit() + u' ' + info->LibelleVersionCourante(3, 1, 0);
    // User number 0 means that no administrator is logged in, and the caption then stops at the
    // application's name and version.
    if (const uint32_t n = FModele.UtilisateurCourant()) {
        TypeUtilisateur u;
        if (TBaseXiUtilisateurs* users = GetBaseXiUtilisateurs();
            users && users->Utilisateurs()->EssayerLireArticle(n, &u)) {
            // The added space would remain when one of the two names is missing, so the result is
            // trimmed: an empty first name with "Martin" gives "Martin". When both are empty the
            // login is shown instead.
            QString identite = (u.Prenom + u' ' + u.Nom).trimmed();
            if (identite.isEmpty()) identite = u.LoginUtilisateur.VersChaine();
            a.Legende +=
                QStringLiteral(" - ") + identite + u' ' + LoadResString(CommandesServeur_RS_Connecte2);
        }
    }
    a.OngletsAdministration = DepuisConnexionPrete();
    a.PagesDisponibles = LienTcpActif();
    a.RecapitulatifBase = base;
    return a;
}

// --- commands

bool TCommandesServeurPrincipal::Verifier(bool ASuperUtilisateurSeul, bool ADemandeInteractive) {
    // Only ever raises the flag. A caller passing false leaves it as it was and does not clear it.
    if (ADemandeInteractive) FModele.DemandeInteractive = true;
    // A check reserved for the super-user is not tied to a planning, so profile 0 is passed;
    // otherwise the check is made for the planning now open.
    return FModele.VerifierLoginAdministrateur(
        ASuperUtilisateurSeul, ASuperUtilisateurSeul ? 0 : FModele.IdentProfilServeurEnService(), false,
        true);
}

// The presence of at least one planning is checked before the login, so nobody is asked to
// identify themselves for nothing. The login then covers both closing and opening.
void TCommandesServeurPrincipal::OuvrirOuFermerPlanning() {
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    if (!base || base->ProfilsServeur()->NombreArticles() == 0) {
        Message(LoadResString(CommandesServeur_RS_AucunPlanningTitre),
                LoadResString(CommandesServeur_RS_AucunPlanning), MS_Erreur, MS_BoutonsOK);
        return;
    }
    if (!Verifier()) return;
    if (PlanningEnService()) {
        FModele.FermerPlanning();
        return;
    }
    if (!Operations.ChoisirPlanning) return;
    // A result of 0 means that nothing was chosen. Any other value is the number of the profile's
    // record, which is read to obtain the identifier OuvrirPlanning expects; if the record cannot
    // be read, nothing is opened.
    if (const uint32_t numero = Operations.ChoisirPlanning()) {
        TypeProfilServeur p;
        if (base->ProfilsServeur()->EssayerLireArticle(numero, &p)) FModele.OuvrirPlanning(p.Ident, false);
    }
}

// Starts or stops the data server, according to its current state. It does not go through
// Verifier, so it sets the interactive flag itself.
void TCommandesServeurPrincipal::MettreEnServiceOuArreter() {
    FModele.DemandeInteractive = true;
    if (ServeurActif()) {
        // The stop request asks its confirmation.
        FModele.ServeurDonnees().FermerCommunications(2, 0, false);
        return;
    }
    if (!LienTcpActif()) {
        Message(QString(), LoadResString(CommandesServeur_RS_SansControleur), MS_Erreur, MS_BoutonsOK);
        return;
    }
    TypeProfilServeur p;
    // The profile's contents are not used here. The read only confirms that the open planning
    // still has a profile before activation is requested.
    if (!FModele.LireProfil(FModele.IdentProfilServeurEnService(), p)) {
        Message(QString(), LoadResString(CommandesServeur_RS_PlanningInconnu), MS_Erreur, MS_BoutonsOK);
        return;
    }
    // The activation is requested by a change of state; this method does not start the server
    // itself. The refresh follows at once because Executer returns without one after this command.
    FModele.ChangerEtat(TEtat::ServeurAActiver);
    VueServeurPrincipal().ActualiserAffichage(false);
}

// Refuses the installation, with a message, when no base is loaded or when the base or an active
// backup or archive folder is on a network drive. InstallerService is called untested at the end,
// because Etat enabled the command only with that hook set.
void TCommandesServeurPrincipal::CreerService() {
    const QString chemin = FModele.CheminBase();
    if (!BaseChargee() || chemin.isEmpty()) {
        Message(LoadResString(CommandesServeur_RS_CreationServiceTerminee),
                LoadResString(CommandesServeur_RS_ServiceSansBase), MS_Erreur, MS_BoutonsOK);
        return;
    }
    // An empty path, or a missing SurLecteurReseau hook, counts as not being on the network and so
    // does not block the installation.
    const auto reseau = [this](const QString& c) {
        return !c.isEmpty() && Operations.SurLecteurReseau && Operations.SurLecteurReseau(c);
    };
    if (reseau(chemin)) {
        Message(LoadResString(CommandesServeur_RS_CreationServiceImpossible),
                LoadResString(CommandesServeur_RS_ServiceBaseReseau), MS_Erreur, MS_BoutonsOK);
        return;
    }
    if (const TParametresTaches* taches = FModele.Taches().Bloc()) {
        const TypeParametresSauvegarde& sa = taches->SauvegardeServeur();
        const TypeParametresArchivage& ar = taches->ArchivageServeur();
        // A folder matters only if its task is active: a network backup folder with
        // SauvegardeActive off does not prevent the service. Without task settings there is no
        // folder to check.
        if ((sa.SauvegardeActive && reseau(sa.RepertoireSauvegarde)) ||
            (ar.ArchivageActif && reseau(ar.RepertoireArchivage))) {
            Message(LoadResString(CommandesServeur_RS_CreationServiceImpossible),
                    LoadResString(CommandesServeur_RS_ServiceRepertoiresReseau), MS_Erreur, MS_BoutonsOK);
            return;
        }
    }
    Operations.InstallerService();
}

// Operations.Verifier is the base check, not this class's login check. Called with false it
// reports whether defects exist; with true, after the user agrees, it repairs them. The save comes
// after the repair so that the corrected base is what gets written.
void TCommandesServeurPrincipal::VerifierLaBase() {
    if (Operations.Verifier(false)) {
        const QString texte = LoadResString(CommandesServeur_RS_DefautsDetectes) + QStringLiteral("\r\n") +
                              LoadResString(CommandesServeur_RS_Reparer);
        if (Message(QString(), texte, MS_Question, MS_BoutonsOuiNon) == MS_ReponseOui) {
            Operations.Verifier(true);
            FModele.OperationsBase().Enregistrer();
        }
    } else
        Message(QString(), LoadResString(CommandesServeur_RS_AucunDefaut), MS_Information, MS_BoutonsOK);
}

// Runs a command after checking its state afresh, which also guarantees the hooks that the cases
// below call directly. Cases ending in break refresh the view, even when the login was refused;
// those ending in return do not.
void TCommandesServeurPrincipal::Executer(TypeCommandeServeur ACommande) {
    // A disabled item runs nothing, whatever calls it.
    if (!Etat(ACommande).Actif) return;
    // Tells whether the removal must be refused because the program itself is running in service
    // mode, and shows the reason. The callers test the login first, so the message appears only to
    // someone who passed it.
    const auto suppressionEnService = [this] {
        if (!FModele.ModeService()) return false;
        Message(LoadResString(CommandesServeur_RS_SuppressionServiceImpossible),
                Format(LoadResString(CommandesServeur_RS_SuppressionEnService), {NomApplication()}),
                MS_Erreur, MS_BoutonsOK);
        return true;
    };
    switch (ACommande) {
        case C::OuvrirFermerPlanning:
            if (!SaisieEnCours()) OuvrirOuFermerPlanning();
            return;
        case C::DupliquerPlanning:
            if (!SaisieEnCours() && PlanningEnService() && Verifier())
                Operations.DupliquerPlanning(FModele.IdentProfilServeurEnService());
            return;
        case C::OuvrirBase:
        case C::BoutonOuvrirBase:
            if (Verifier()) {
                const QString chemin = Operations.ChoisirFichierBase();
                // An empty path means that no file was chosen, and the current base is left alone.
                if (!chemin.isEmpty()) FModele.ChargerBase(chemin);
            }
            break;
        case C::NouvelleBaseVide:
        case C::BoutonNouvelleBase:
            // Only the button checks for input in progress; the menu item goes straight to the
            // login. Either refusal leaves without a refresh.
            if ((ACommande == C::BoutonNouvelleBase && SaisieEnCours()) || !Verifier()) return;
            // When no new base results, the base associated with the open planning is loaded
            // again, provided its profile can be read and names one.
            if (!Operations.NouvelleBase()) {
                TypeProfilServeur p;
                if (FModele.LireProfil(FModele.IdentProfilServeurEnService(), p) && !p.BaseAssociee.isEmpty())
                    FModele.ChargerBase(p.BaseAssociee);
            }
            break;
        case C::Enregistrer:
            if (Verifier()) FModele.OperationsBase().Enregistrer();
            return;
        case C::EnregistrerSous:
            if (Verifier()) Operations.EnregistrerSous();
            return;
        case C::CreerCopieBase:
            if (Verifier()) Operations.CreerCopieBase();
            return;
        case C::ConvertirBase:
            // When the conversion returns false, the planning's associated base is replaced by an
            // empty path. A refused login stops before the conversion and leaves the association
            // unchanged.
            if (Verifier() && !Operations.ConvertirUneBase())
                FModele.ModifierBaseAssociee(FModele.IdentProfilServeurEnService(), QString(), false);
            break;
        case C::VerifierBase:
            if (Verifier()) VerifierLaBase();
            return;
        case C::CreerServiceWindows:
            if (Verifier()) CreerService();
            break;
        case C::SupprimerServiceWindows:
            if (Verifier() && !suppressionEnService()) Operations.DesinstallerService();
            break;
        case C::SupprimerTousServicesWindows:
            if (Verifier() && !suppressionEnService()) Operations.DesinstallerServicesFamille();
            break;
        case C::Quitter:
            // Etat enables this command unconditionally, so its hook has to be tested here.
            if (Verifier() && Operations.Quitter) Operations.Quitter();
            return;
        case C::ConnexionControleur:
            if (Verifier()) FModele.ArreterOuRelancerConnexionControleur();
            break;
        case C::VerrouillageAutomatique:
            FModele.SetVerrouillageAutomatique(!FModele.VerrouillageAutomatique());
            break;
        case C::MettreEnService:
            if (!SaisieEnCours()) MettreEnServiceOuArreter();
            return;
        case C::Verrou:
            if (SaisieEnCours()) return;
            // Locking is immediate, whereas a locked application only gets the login check. Its
            // result is not needed, since the refresh that follows shows the state reached.
            if (FModele.Verrouille())
                Verifier();
            else
                FModele.Verrouiller(true);
            break;
        case C::DeclencherException:
            Operations.DeclencherException();
            return;
        case C::TestServicesBasesUtilisateurs:
            if (Verifier(true)) Operations.TestServicesBasesUtilisateurs();
            return;
        case C::VerifierBaseManuellement:
        case C::CorrigerBaseManuellement:
            // The two commands share one hook: true asks for the correction, false for the check
            // alone. No login is asked for here.
            Operations.VerifierBaseManuellement(ACommande == C::CorrigerBaseManuellement);
            return;
        case C::ActiverVerificateurBase:
            Operations.ActiverVerificateurBase();
            return;
        // Commands without a case of their own arrive here, including RouvrirBase and
        // NouvelleBase, which Etat can enable without a screen; the test on FEcrans then stops
        // them.
        default: {
            // A screen another part brought: its check, then the screen.
            const bool superUtilisateur =
                ACommande == C::ExportSemravel || ACommande == C::ExportSemravelHeberge ||
                ACommande == C::ImportAutoTexte || ACommande == C::ExportAutoTexte ||
                ACommande == C::ExportAutoSQL || ACommande == C::ExportAutoICal ||
                ACommande == C::GererProfilsMessagerie;
            const bool sansVerification = ACommande == C::ModifierMotDePasse ||
                                          ACommande == C::MessagerieElectronique ||
                                          ACommande == C::JournalEvenements || ACommande == C::APropos ||
                                          ACommande == C::AProposBase || ACommande == C::MFiche;
            // The new base from an old one asks its login without setting the interactive flag.
            if (!FEcrans[size_t(ACommande)]) return;
            // ExportAutoSQL, for example, needs the super-user and ImportExport an administrator
            // of the open planning, while APropos opens with no check at all.
            if (!sansVerification && !Verifier(superUtilisateur, ACommande != C::NouvelleBaseAncienne))
                return;
            FEcrans[size_t(ACommande)]();
            break;
        }
    }
    VueServeurPrincipal().ActualiserAffichage(false);
}

// Describes the logged-in administrator as a caller with modification rights. When nobody is
// logged in, or the user base or the user's record is unavailable, the result is caller 0 with
// consultation rights only.
TypeAppelant TCommandesServeurPrincipal::AppelantAdministrateur() const {
    TypeUtilisateur u;
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    if (const uint32_t n = FModele.UtilisateurCourant();
        n && base && base->Utilisateurs()->EssayerLireArticle(n, &u))
        return TypeAppelant(u.Ident, AutoriseModif, u.LoginUtilisateur);
    return TypeAppelant(0, AutoriseConsult);
}

// Loads a base whose path is already known, which Executer cannot receive, so the enabled test and
// the login are repeated here. A file that no longer exists is skipped without a message, but the
// view is still refreshed.
void TCommandesServeurPrincipal::RouvrirBase(const QString& AChemin) {
    if (!Etat(C::RouvrirBase).Actif || !Verifier()) return;
    if (TFile::Exists(AChemin)) FModele.ChargerBase(AChemin);
    VueServeurPrincipal().ActualiserAffichage(false);
}

}  // namespace orv
