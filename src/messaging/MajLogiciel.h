// The program's update check: it asks the maker's update service which version is current
// (the information service's DemanderURLMiseAJour operation), compares it with its own and
// tells the administrator, in the update window when a person is there and the window
// layer installed it (DefinirFicheMiseAJour), and in the returned notice otherwise. Nothing downloaded is
// ever run: the window saves the package over https, verified, into a folder the administrator chooses, and
// the notice says to install it with the system's package tools. So MAJAuto never asks the program to end.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "foundation/application/AttenteRetourAsynchrone.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Version.h"

namespace orv {

ORV_RESOURCESTRING(MajAuto_RS_Generique, u"Une erreur est survenue pendant la mise à jour du logiciel.");
ORV_RESOURCESTRING(MajAuto_RS_DemandeNonCreee, u"La demande xml au service web n' pas été créée. ");
ORV_RESOURCESTRING(MajAuto_RS_MessageServeur, u"Message du serveur : ");
ORV_RESOURCESTRING(MajAuto_RS_ReponseInvalide, u"La réponse xml n'est pas valide. ");
ORV_RESOURCESTRING(MajAuto_RS_ControleVersion,
                   u"Probleme de contrôle de version avant Mise à Jour du logiciel");
ORV_RESOURCESTRING(MajAuto_RS_NonProduite, u"Vous executez une version qui n'a pas été produite !");
ORV_RESOURCESTRING(MajAuto_RS_PasInternet, u"Vous n'êtes pas connecté à Internet.");
ORV_RESOURCESTRING(
    MajAuto_RS_Dns,
    u"Votre serveur DNS ne connaît pas l'adresse %s.\r\nVeuillez contacter votre administrateur réseau.");
ORV_RESOURCESTRING(
    MajAuto_RS_Indisponible,
    u"Ce service est momentanément indisponible.\r\nRéessayez ultérieurement ou contactez notre service "
    u"après-vente par e-mail (vous recevrez une réponse sous 24h00).\r\nMerci de votre compréhension.");
ORV_RESOURCESTRING(MajAuto_RS_Details, u"Détails : ");
ORV_RESOURCESTRING(MajAuto_RS_EchecTelechargement,
                   u"Une erreur est survenue lors du téléchargement de la nouvelle version du logiciel.");
ORV_RESOURCESTRING(MajAuto_RS_ConfigTest, u"CONFIG TEST DE LA MISE A JOUR AUTO : Voir Options Dynamiques");
ORV_RESOURCESTRING(MajAuto_RS_NouvelleVersion, u"Nouvelle mise à jour disponible : ");
ORV_RESOURCESTRING(MajAuto_RS_DisponibleDepuis, u"Une nouvelle mise à jour est disponible depuis le ");
ORV_RESOURCESTRING(MajAuto_RS_SurLeSite, u" sur le site ");
ORV_RESOURCESTRING(MajAuto_RS_MemeVersion,
                   u"Cette application est bien dans la même version que les autres applications : ");
ORV_RESOURCESTRING(MajAuto_RS_PeutEtrePlusRecente,
                   u"Une mise à jour plus récente est peut-être disponible sur le site KESTRANY.");
ORV_RESOURCESTRING(MajAuto_RS_Ameliorations, u"Voir les améliorations apportées par cette mise à jour");
ORV_RESOURCESTRING(MajAuto_RS_Titre, u"Mise à jour automatique");
ORV_RESOURCESTRING(MajAuto_RS_Alerte,
                   u"Me prévenir des mises à jour disponibles lors du lancement du logiciel");
ORV_RESOURCESTRING(MajAuto_RS_Telecharger, u"Télécharger la mise à jour");
ORV_RESOURCESTRING(MajAuto_RS_Fermer, u"Fermer");
ORV_RESOURCESTRING(MajAuto_RS_Indication, u" La mise à jour est toujours possible à partir de la commande ");
ORV_RESOURCESTRING(MajAuto_RS_CommandeAssistance, u"Assistance > Mettre à jour");
ORV_RESOURCESTRING(MajAuto_RS_EnTelechargement, u"Téléchargement de la mise à jour");
ORV_RESOURCESTRING(MajAuto_RS_Telecharge, u"Téléchargement terminé.");
ORV_RESOURCESTRING(MajAuto_RS_Enregistre, u"Mise à jour enregistrée");
ORV_RESOURCESTRING(MajAuto_RS_ServeurInaccessible, u"Accès au serveur de mise à jour impossible!");
ORV_RESOURCESTRING(
    MajAuto_RS_Installer,
    u"Le paquet de la mise à jour est enregistré dans %s. Installez-le avec les outils de paquets du "
    u"système.");
ORV_RESOURCESTRING(MajAuto_RS_EnregistrerBase,
                   u"Vous devez enregistrer la base avant de lancer la mise à jour de Orvelane.");

ORV_DECLARE_EXCEPTION(EExceptionControleVersion, Exception);
ORV_DECLARE_EXCEPTION(EExceptionControleVersionNonProduite, Exception);
ORV_DECLARE_EXCEPTION(EExceptionMauvaiseConnection, Exception);
ORV_DECLARE_EXCEPTION(EExceptionCreationXmlDemande, Exception);
ORV_DECLARE_EXCEPTION(EExceptionReceptionXml, Exception);
ORV_DECLARE_EXCEPTION(EExceptionEchecTelech, Exception);

enum TypeMajOptionRecherche : uint8_t { MajOR_VersionSuperieure, MajOR_VersionExacte };
using TypeMajOptionsRecherche = uint8_t;  // bit n for option n
constexpr TypeMajOptionsRecherche OptionMaj(TypeMajOptionRecherche AOption) {
    return TypeMajOptionsRecherche(1u << AOption);
}

// "MAJ Automatique" under "Session": "0" is off, anything else (none included) on.
bool MiseAJourAutomatiqueActive();
void EcrireMiseAJourAutomatique(bool AActive);
// The program's folder (or the one given) lies on a local disk of the machine: not a
// network, virtual or removable one.
bool ProgrammeSurDisqueLocal(const QString& ADossier = {});

// The update window's state and texts, kept without a display.
class TModeleMAJAuto {
public:
    static constexpr int ModeAJour = 3;  // nothing to install

    TModeleMAJAuto();
    // "Nouvelle mise à jour disponible : " and the offer's texts.
    void Proposer(const QString& AVersionCommerciale, const TypeVersion& AVersion, const QString& ADate,
                  const QString& AUrlDetail, const QString& AHote);
    // Mode 3: the program is up to date.
    void AJour(const QString& AProduit, const QString& AEdition, const TypeVersion& AVersion);
    void PreparerTelechargement();
    void DebutTelechargement();  // both buttons off
    void TelechargementTermine(const QString& AFichier);
    void EchecTelechargement();
    void Progression(int64_t AFait, int64_t AAttendu);
    // The detail link opens only an http address.
    bool LienOuvrable() const;

    int Mode = 0;
    QString Titre;
    QString LabelVersionDisponible;
    QString LabelDateMaj;
    bool LabelDateMajVisible = true;
    QString LienTexte;
    QString Lien;
    bool LienVisible = false;
    QString CaseAlerte;
    bool CaseAlerteVisible = true;
    bool AlerteMaj = false;
    QString Indication;
    bool IndicationVisible = true;
    QString BoutonTelecharger;
    bool BoutonTelechargerVisible = true;
    bool BoutonTelechargerActif = true;
    bool BoutonTelechargerFerme = false;  // its next click closes the window
    QString BoutonFermer;
    bool BoutonFermerActif = true;
    bool JaugeVisible = false;
    int Jauge = 0;  // percent
    QString LabelProgression;
    bool ProgressionVisible = false;
    bool ProgressionReussie = false;  // shown bold green
    bool Fermee = false;              // the window closes itself
};

class TMAJAuto {
public:
    TMAJAuto(bool ALancement, const TypeVersion& AVersion, TypeMajOptionsRecherche AOptionsRecherche);
    virtual ~TMAJAuto();

    // Asks the service; raises as the failures say (texts in the header above).
    void DemanderUrlMaj();
    // The update is to be offered: a newer version than the application's own.
    bool VersionAInstaller();
    // The whole check: asks, compares, fills the window's model and shows it when a
    // person is there. Nothing is ever installed: false.
    bool MettreAJour();
    // Saves the offered package into ADossier over https (verified); false without
    // exception when nothing came. The window's model follows.
    bool TelechargeLaVersion(const QString& ADossier);
    // The text for a connection failure: no connection, the maker's host unknown, the
    // generic text when the maker's site answers a forced check, else the service is down.
    static QString DiagnostiquerConnexion(const QString& ADetails);
    // The maker's site answers a request, whatever its status.
    static bool VerifierConnexionSite();
    // Told after each move of the download's gauge, so the window shows it.
    std::function<void()> SurProgression;

    // What the administrator is told (journaled by the caller when nobody sees the window).
    const QString& Avis() const { return FAvis; }
    TModeleMAJAuto& Modele() { return FModele; }
    const TypeVersion& VersionOfferte() const { return FSWVersion; }
    QString UrlServiceWeb() const { return FUrlServiceWeb; }

protected:
    // Shows the window over the model; its modal result (6 for yes). Nothing (0) without a
    // person to see it or without the window layer: the notice then tells it.
    virtual int AfficherFiche();

private:
    QString FUrlServiceWeb;
    TypeVersion FVersion;
    QString FSWUrlDetailMAJ;
    QString FSWUrlMAJ;
    QString FSWVersionCommerciale;
    QString FSWDateMAJ;
    TypeVersion FSWVersion;
    TypeMajOptionsRecherche FOptionsRecherche;
    bool FLancement;
    bool FTelechargementOK = false;
    QString FAvis;
    TModeleMAJAuto FModele;
    Ref<IAttenteRetourAsynchrone> FAttente;
};

// The update window over a check's model, which the window layer installs once at start-up;
// it answers the window's modal result (6 for yes).
using TFicheMiseAJour = int (*)(TMAJAuto& AMaj);
// Installs AFiche (nil: none, as in service mode).
void DefinirFicheMiseAJour(TFicheMiseAJour AFiche);

class TMajLogicielSW {
public:
    TMajLogicielSW() = delete;
    // The check; true only when an installation was started, which never happens here.
    // AAvis receives what the administrator was told (empty when nothing).
    static bool MAJAuto(bool AAutorisation, bool ALancement, const TypeVersion& AVersion,
                        TypeMajOptionsRecherche AOptionsRecherche, QString* AAvis = nullptr);
    static bool EnTest();
    // The maker's web host resolves.
    static bool InternetConnected();
    // The program folder ProgrammeSurDisqueLocal checks (tests name another).
    static void DefinirDossierProgramme(const QString& ADossier);
};

// The main window's commands. LancerMiseAJour refuses with an unsaved base (the message,
// false); otherwise the check on demand, an equal version meaning no update.
bool LancerMiseAJour(const TypeVersion& AVersion, bool ABaseNonEnregistree, QString* AAvis = nullptr);
void BasculerMiseAJourAutomatique();
// The check towards a newer controller found at start-up: allowed by the automatic update's
// switch, run as on demand, an equal version meaning no update.
bool MiseAJourVersControleur(const TypeVersion& AVersionPair, QString* AAvis = nullptr);

}  // namespace orv
