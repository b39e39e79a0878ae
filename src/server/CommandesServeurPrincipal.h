// What the administration window offers, without its widgets: every command of its menus and
// buttons with the state it shows (visible, enabled, caption, hint), the texts of its title
// panel and of its caption, which tabs may be shown, and each command's run with its rights
// check and its refusals. The window reads the states after every step of the model and
// runs a command when a person picks it; tests do the same without a window.
//
// A command whose screen another part of the program brings is offered only once that part
// registered the screen (EnregistrerEcran): until then its item stays disabled.
//
// Main thread only.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/runtime/ResourceString.h"
#include "model/interfaces/ContexteAppel.h"

namespace orv {

class TModeleServeurPrincipal;

ORV_RESOURCESTRING(CommandesServeur_RS_AucunPlanningTitre, u"Aucun planning existant !");
ORV_RESOURCESTRING(CommandesServeur_RS_AucunPlanning,
                   u"Vous devez d'abord créer un planning dans l'onglet correspondant.");
ORV_RESOURCESTRING(CommandesServeur_RS_PlanningInconnu,
                   u"Ce planning est inconnu, il est impossible de publier la base.");
ORV_RESOURCESTRING(CommandesServeur_RS_SansControleur,
                   u"Serveur Orvelane ne peut pas mettre en service la base si il n'est pas connecté à "
                   u"Contrôleur Orvelane.");
ORV_RESOURCESTRING(CommandesServeur_RS_DefautsDetectes, u"Des défauts ont été détectés !");
ORV_RESOURCESTRING(CommandesServeur_RS_Reparer, u"Voulez-vous réparer la base ?");
ORV_RESOURCESTRING(CommandesServeur_RS_AucunDefaut, u"Aucun défaut n'a été détecté !");
ORV_RESOURCESTRING(CommandesServeur_RS_CreationServiceTerminee, u"Création du service système terminée");
ORV_RESOURCESTRING(CommandesServeur_RS_CreationServiceImpossible, u"Création du service système impossible");
ORV_RESOURCESTRING(CommandesServeur_RS_ServiceSansBase,
                   u"Exécution comme service système impossible ! Vous devez ouvrir la base que vous "
                   u"souhaitez servir.");
ORV_RESOURCESTRING(CommandesServeur_RS_ServiceBaseReseau,
                   u"Exécution comme service système impossible ! Vous ne pouvez pas utiliser le service "
                   u"système si la base à servir est sur un lecteur réseau.");
ORV_RESOURCESTRING(CommandesServeur_RS_ServiceRepertoiresReseau,
                   u"Exécution comme service système impossible ! Vous ne pouvez pas utiliser le service "
                   u"système si les répertoires de sauvegarde et/ou d'archivage sont sur un lecteur réseau.");
ORV_RESOURCESTRING(CommandesServeur_RS_SuppressionServiceImpossible,
                   u"Suppression de services système impossible");
ORV_RESOURCESTRING(CommandesServeur_RS_SuppressionEnService,
                   u"Cette commande nécessite que %0:s ne soit pas démarré en tant que service système. "
                   u"Lancez %0:s depuis le menu des applications et réactivez la commande.");
ORV_RESOURCESTRING(CommandesServeur_RS_Serveur, u"Serveur");
ORV_RESOURCESTRING(CommandesServeur_RS_Orvelane, u"Orvelane");
ORV_RESOURCESTRING(CommandesServeur_RS_EnRecherche, u"En recherche du contrôleur");
ORV_RESOURCESTRING(CommandesServeur_RS_Deconnecte, u"Déconnecté");
ORV_RESOURCESTRING(CommandesServeur_RS_Connecte, u"Connecté au contrôleur");
ORV_RESOURCESTRING(CommandesServeur_RS_PlanningEnService, u"Planning en service");
ORV_RESOURCESTRING(CommandesServeur_RS_PlanningOuvert, u"Planning ouvert");
ORV_RESOURCESTRING(CommandesServeur_RS_AucunPlanningOuvert, u"Aucun planning ouvert");
ORV_RESOURCESTRING(CommandesServeur_RS_Desactivee, u"Désactivée");
ORV_RESOURCESTRING(CommandesServeur_RS_Desactive, u"Désactivé");
ORV_RESOURCESTRING(CommandesServeur_RS_Connecte2, u"connecté");

// Every command of the window, in the order of its menus, then its buttons.
enum class TypeCommandeServeur : uint8_t {
    // planning and base
    OuvrirFermerPlanning,
    DupliquerPlanning,
    CreerRaccourci,
    OuvrirBase,
    RouvrirBase,
    NouvelleBase,  // the sub-menu
    NouvelleBaseVide,
    NouvelleBaseAncienne,
    Enregistrer,
    EnregistrerSous,
    CreerCopieBase,
    ArchiverCompacterBase,
    RecupererBaseCompactee,
    RechercherBase,
    ConvertirBase,
    VerifierBase,
    CreerServiceWindows,
    SupprimerServiceWindows,
    SupprimerTousServicesWindows,
    Quitter,
    // import, export and scheduled work
    ImportExport,
    ExportSemravel,
    ExportSemravelHeberge,
    ImportAutoTexte,
    ExportAutoTexte,
    ExportAutoSQL,
    ExportAutoICal,
    // connection and preferences
    ConnexionControleur,
    ModifierMotDePasse,
    VerrouillageAutomatique,
    // internet, assistance, about
    MessagerieElectronique,
    GererProfilsMessagerie,
    PoserQuestion,
    MettreAJour,
    MiseAJourAutomatique,
    JournalEvenements,
    APropos,
    AProposBase,
    // internal use
    OptionsDebug,
    DeclencherException,
    ComparaisonBases,
    TestServicesBasesUtilisateurs,
    ActiverVerificateurBase,
    VerifierBaseManuellement,
    CorrigerBaseManuellement,
    // buttons
    BoutonNouvelleBase,
    BoutonOuvrirBase,
    MettreEnService,
    AfficherConnectes,
    Sauvegarde,
    MFiche,
    Verrou,
    Nombre
};
inline constexpr int cNombreCommandesServeur = int(TypeCommandeServeur::Nombre);

struct TEtatCommande {
    bool Visible = true;
    bool Actif = false;
    bool Coche = false;
    QString Libelle;
    QString Bulle;
    bool operator==(const TEtatCommande&) const = default;
};

// The texts and switches of the window's title panel, caption and tabs.
struct TAffichageServeur {
    QString Titre;           // "Serveur Orvelane - " and the planning text, else the status text
    bool TitreNoir = false;  // from the ready connection on; else the workspace's light colour
    QString TexteEtat;
    QString TextePlanning;  // empty before the ready connection
    QString NomPlanning;
    QString NomBase;  // the base file's name without ".orv"; empty hides it
    bool TachesVisibles = false;
    bool SauvegardeActive = false, ArchivageActif = false;
    QString Sauvegarde, Archivage;  // a folder, or "Désactivée" and "Désactivé"
    QString Legende;                // the window caption
    QString TitreApplication;
    bool OngletsAdministration = false;  // "PLANGS", "UTLS" and "PRM_SECR"
    bool PagesDisponibles = false;       // any page but "PRM_CNX" (the controller's TCP link)
    bool RecapitulatifBase = false;      // the display "GST_CONFLITBASE" (a loaded base)
    bool Verrouille = false;
    bool operator==(const TAffichageServeur&) const = default;
};

// The operations the commands run on the base files, the services and the screens; each
// unset one leaves its command disabled.
struct TOperationsCommandesServeur {
    std::function<uint32_t()> ChoisirPlanning;    // the planning choice list; 0 cancels
    std::function<QString()> ChoisirFichierBase;  // the open dialog; empty when cancelled
    std::function<bool()> NouvelleBase;           // false: nothing made
    std::function<bool()> ConvertirUneBase;       // false: no base converted
    std::function<bool()> CreerCopieBase;
    std::function<bool()> EnregistrerSous;
    // The verification of the served base: true when defects were found (and corrected
    // when ACorriger).
    std::function<bool(bool ACorriger)> Verifier;
    std::function<void(uint32_t AIdentPlanning)> DupliquerPlanning;
    std::function<bool()> ServiceInstalle;
    std::function<bool()> ServicesFamilleExistent;
    std::function<bool()> InstallerService;
    std::function<bool()> DesinstallerService;
    std::function<bool()> DesinstallerServicesFamille;
    std::function<bool(const QString& AChemin)> SurLecteurReseau;
    std::function<bool()> MenuInterneVisible;
    std::function<void()> DeclencherException;
    std::function<void()> TestServicesBasesUtilisateurs;
    std::function<void(bool ACorriger)> VerifierBaseManuellement;
    std::function<void()> ActiverVerificateurBase;
    std::function<void()> Quitter;
    std::function<bool()> SaisieEnCours;  // an in-place input is pending: buttons do nothing
};

class TCommandesServeurPrincipal {
public:
    explicit TCommandesServeurPrincipal(TModeleServeurPrincipal& AModele);

    TOperationsCommandesServeur Operations;
    // The screen of a command another part brings (users, backup settings, exports, mail…).
    void EnregistrerEcran(TypeCommandeServeur ACommande, std::function<void()> AEcran);

    // The caption a command's item has before any state applies.
    static QString Libelle(TypeCommandeServeur ACommande);
    TEtatCommande Etat(TypeCommandeServeur ACommande) const;
    // Every command's state, in the order of TypeCommandeServeur.
    std::vector<TEtatCommande> Etats() const;
    TAffichageServeur Affichage() const;
    // Runs the command: its rights check, then its work or its refusal.
    void Executer(TypeCommandeServeur ACommande);
    // An item of "Rouvrir une base": the check, then that base when its file still exists.
    void RouvrirBase(const QString& AChemin);
    // The administrator at the window, as the caller of the base commands he runs: the
    // base-file manager works on his behalf. Nobody (ident 0, consulting) without one.
    TypeAppelant AppelantAdministrateur() const;
    // The planning selected in the window's list of plannings: its ident, 0 for none.
    uint32_t PlanningSelectionne() const { return FPlanningSelectionne; }
    void SelectionnerPlanning(uint32_t AIdent) { FPlanningSelectionne = AIdent; }

private:
    // The window's rights check with the planning in service, DemandeInteractive set first.
    bool Verifier(bool ASuperUtilisateurSeul = false, bool ADemandeInteractive = true);
    bool SaisieEnCours() const;
    bool PlanningEnService() const;
    bool BaseChargee() const;
    bool ServeurActif() const;
    bool LienTcpActif() const;
    bool DepuisConnexionPrete() const;
    // P: a planning in service and nobody holds the exclusive mode; S: P and the data
    // server stopped.
    bool P() const;
    bool S() const;
    int Message(const QString& ATitre, const QString& ATexte, int AGenre, int ABoutons) const;
    void CreerService();
    void MettreEnServiceOuArreter();
    void OuvrirOuFermerPlanning();
    void VerifierLaBase();

    TModeleServeurPrincipal& FModele;
    std::array<std::function<void()>, cNombreCommandesServeur> FEcrans;
    uint32_t FPlanningSelectionne = 0;
};

}  // namespace orv
