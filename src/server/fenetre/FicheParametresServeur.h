// The connection tab's frame: how the server reaches the controller (the UDP search on a
// port, or a direct TCP connection to an address and port), the button that connects or
// disconnects, and the address and port at which clients reach this server directly. It
// reads and writes the window's current network parameter set; the registry set is written
// when the frame goes. What it shows is a pure function of the window's state
// (AffichageParametresServeur), tested without a display.
//
// Main thread only.
#pragma once

#include <QLabel>
#include <QString>
#include <cstdint>
#include <functional>

#include "foundation/runtime/ResourceString.h"
#include "ui/kit/forms/Cadre.h"

ORV_RESOURCESTRING(ParametresServeur_RS_Titre, u"Paramètres de connexion");
ORV_RESOURCESTRING(ParametresServeur_RS_Deconnecter,
                   u"Pour modifier les paramètres le serveur doit être déconnecté du contrôleur.");
ORV_RESOURCESTRING(ParametresServeur_RS_RechercheUdp, u"Recherche automatique du contrôleur");
ORV_RESOURCESTRING(ParametresServeur_RS_PortUdp, u"Saisissez le port d'écoute UDP du contrôleur :");
ORV_RESOURCESTRING(ParametresServeur_RS_ConnexionDirecte, u"Connexion directe au contrôleur");
ORV_RESOURCESTRING(ParametresServeur_RS_AdresseControleur, u"Saisissez l'adresse du contrôleur :");
ORV_RESOURCESTRING(ParametresServeur_RS_AdresseIP, u"Adresse IP");
ORV_RESOURCESTRING(ParametresServeur_RS_PortTCP, u"Port TCP");
ORV_RESOURCESTRING(ParametresServeur_RS_PourConnexionDirecte, u"Pour une connexion directe au serveur ");
ORV_RESOURCESTRING(ParametresServeur_RS_AdresseServeur, u"Adresse du serveur :");
ORV_RESOURCESTRING(ParametresServeur_RS_AdresseIPServeur, u"Adresse IP :");
ORV_RESOURCESTRING(ParametresServeur_RS_PortTCPServeur, u"Port TCP :");
ORV_RESOURCESTRING(ParametresServeur_RS_Defaut, u"Valeurs par défaut");
ORV_RESOURCESTRING(ParametresServeur_RS_SeConnecter, u"Se connecter");
ORV_RESOURCESTRING(ParametresServeur_RS_SeDeconnecter, u"Se déconnecter");
ORV_RESOURCESTRING(
    ParametresServeur_RS_TexteBaseChargee,
    u"A saisir dans les paramètres de connexion du client pour une connexion directe au serveur.");
ORV_RESOURCESTRING(
    ParametresServeur_RS_TexteSansBase,
    u"Vous devez charger un planning pour connaître les paramètres qui permettent de s'y connecter "
    u"directement.");

namespace orv {

class TKXGaugeInfinie;
class TKXSkinGroupBox;
class TKXSkinPanelTitre;
class TKXSkinRadioButton;
class TKXbsSkinButton;
class TKXbsSkinEdit;
class TModeleServeurPrincipal;
class TCommandesServeurPrincipal;
struct TParametresLienControleur;

// What the frame is shown from.
struct TEtatParametresServeur {
    uint8_t Etat = 0;       // the window's start-up state (TModeleServeurPrincipal::TypeEtat)
    bool Connecte = false;  // the controller link's TCP channel is active
    bool BaseChargee = false;
    QString TexteRecherche;  // the window's status text
    bool RechercheUdp = true;
    QString PortUdp, PortTcp, Adresse;  // the current set's
    uint32_t AdresseServeur = 0;        // the served planning's host, network order; 0 = unknown
    QString AdresseMachine;             // this machine's first address but loopback; empty: none
    QString PortServeur;                // its listening TCP port
};

// What the frame shows.
struct TAffichageParametresServeur {
    QString Titre;                 // LabelTitre
    QString BtnConnecter;          // always enabled
    bool RechercheClaire = false;  // PanelRecherche in the skin's light colour
    bool JaugeVisible = false;
    bool RadiosActifs = false;
    bool UdpActif = false;  // the UDP port entry
    bool TcpActif = false;  // the address and TCP port entries
    bool DefautActif = false;
    bool AdressesVisibles = false;  // the five labels of KXGroupBoxServeur
    int HautTexte = 20;             // LabelServeurTexte's top
    QString TexteServeur;
    QString AdresseServeur;  // "%d.%d.%d.%d": the profile's host, else this machine's; empty when neither
    QString PortServeur;
};
TAffichageParametresServeur AffichageParametresServeur(const TEtatParametresServeur& AEtat);

// An address typed for the controller: kept as typed when it parses as an IP address,
// otherwise passed through the mask "!000\.000\.000\.000;1;_" and its blanks removed.
QString AdresseControleurSaisie(const QString& ATexte);

class TFicheParametresServeur : public TKXFrame {
public:
    // Over the running window's model and commands; both may be nil (nothing to show).
    explicit TFicheParametresServeur(QWidget* AOwner = nullptr, TModeleServeurPrincipal* AModele = nullptr,
                                     TCommandesServeurPrincipal* ACommandes = nullptr);
    ~TFicheParametresServeur() override;

    // The window's state read again and shown.
    void Actualiser();
    TEtatParametresServeur EtatCourant() const;
    // The user's edits on the current set.
    void ChoisirRechercheUdp(bool AUdp);
    void SaisirAdresse(const QString& ATexte);
    void SaisirPort(bool AUdp, const QString& APort);
    void ValeursParDefaut();
    void Connecter();

    TKXSkinPanelTitre* PanelTitreListe = nullptr;
    TKXSkinRadioButton* RBRechercheUDP = nullptr;
    TKXSkinRadioButton* RBRechercheTCP = nullptr;
    TKXSkinGroupBox* PanelUDP = nullptr;
    TKXbsSkinEdit* PanelSaisiePortUDP = nullptr;
    TKXSkinGroupBox* PanelTCP = nullptr;
    TKXbsSkinEdit* PanelSaisieAdresseIP = nullptr;
    TKXbsSkinEdit* PanelSaisiePortTCP = nullptr;
    TKXbsSkinButton* BtnDefaut = nullptr;
    TKXbsSkinButton* BtnConnecter = nullptr;
    QWidget* PanelRecherche = nullptr;
    QLabel* LabelCommentaire = nullptr;
    QLabel* LabelTitre = nullptr;
    TKXGaugeInfinie* JaugeRecherche = nullptr;
    TKXSkinGroupBox* KXGroupBoxServeur = nullptr;
    QLabel* LabelServeurAdresse = nullptr;
    QLabel* LabelServeurAdresseIP = nullptr;
    QLabel* LabelServeurIP = nullptr;
    QLabel* LabelServeurPortTCP = nullptr;
    QLabel* LabelServeurPort = nullptr;
    QLabel* LabelServeurTexte = nullptr;

protected:
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    void ModifierParametres(const std::function<void(TParametresLienControleur&)>& AChangement);

    TModeleServeurPrincipal* FModele;
    TCommandesServeurPrincipal* FCommandes;
};

}  // namespace orv
