// The two bare ends over TCP: the server end, which listens, numbers its clients and
// executes the orders they send, answering each on its own connection; and the client
// end, which connects to one server, keeps the orders it sent pending until their
// answers arrive and tells its server interlocutors when its link is ready or lost.
// The login steps, the relaying between partner ends and UDP discovery build on these.
#pragma once

#include "foundation/types/MotDePasse.h"
#include "network/ends/KxClientServeur.h"
#include "network/ends/Serveur.h"
#include "network/services/Interlocuteurs.h"
#include "network/tcp/CommunicationTcpClient.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "network/tcp/CommunicationUdp.h"

namespace orv {

ORV_RESOURCESTRING(KxExtremites_RS_GenreNonAdmis, u"Genre d'application non admis");
ORV_RESOURCESTRING(KxExtremites_RS_DetailGenreNonAdmis,
                   u"Connexion #%d (genre %d, adresse %s, compte \"%s\") traitée comme un client : %s");
ORV_RESOURCESTRING(KxExtremites_RS_AdresseNonAdmise, u"adresse non admise pour ce genre d'application");
ORV_RESOURCESTRING(KxExtremites_RS_CompteNonAdmis, u"compte non admis pour ce genre d'application");

class TBaseXiUtilisateurs;

// The argument of ECS_OnChangementClientsConnectes, published by the server end.
struct TypeChangementClientsConnectes {
    TypeGenreChangementClientsConnectes Genre = GCCC_Initialisation;
    uint32_t IdentProfilServeur = 0;
    int32_t IdentConnexion = 0;
};

// Interface references do not count the end: its creator owns it (TObjetInterfacable(false)).
class TKxServeur : public TKxClientServeur, public virtual IServeur {
    ORV_INTERFACES(TKxClientServeur, IServeur)
    friend class TKxClient;  // relays the controller's messages to this end's clients

public:
    // AAutorisation: see TKxClientServeur.
    TKxServeur(IFabriqueMinuteries* AMinuteries, IAutorisationOrdres& AAutorisation);
    ~TKxServeur() override;
    TCommunicationTcpServeur& CommunicationTcpServeur() const;
    TCommunicationUdpServeur& CommunicationUdpServeur() const;
    // The listener's port once TCP is open; 0 before.
    uint16_t PortEcoute() const;
    // The discovery socket's port once UDP is open; 0 before.
    uint16_t PortEcouteUdp() const { return CommunicationUdpServeur().PortEcoute(); }

    // --- IServeur
    bool Actif() override { return UdpActif() || TcpActif(); }
    void DefinirVersionAttendue(const QString& AVersion) override {
        TKxClientServeur::DefinirVersionAttendue(AVersion);
    }
    TPublisherClientServeur& Publisher() override { return TKxClientServeur::Publisher(); }
    uint32_t GetIdentProfilServeur() override { return IdentProfilServeur(); }
    void SetIdentProfilServeur(uint32_t AIdent) override { TKxClientServeur::SetIdentProfilServeur(AIdent); }
    bool GetDeconnecterClientsInactifs() override { return CommunicationTcp()->DeconnecterClientsInactifs; }
    void SetDeconnecterClientsInactifs(bool AValeur) override {
        CommunicationTcp()->DeconnecterClientsInactifs = AValeur;
    }
    bool GetAvecUdp() override { return FAvecUdp; }
    void SetAvecUdp(bool AValeur) override { FAvecUdp = AValeur; }
    bool GetAvecTcp() override { return FAvecTcp; }
    void SetAvecTcp(bool AValeur) override { FAvecTcp = AValeur; }
    QString GetPortUdpLocal() override {
        return CommunicationUdp() ? CommunicationUdp()->PortLocal : QString();
    }
    void SetPortUdpLocal(const QString& APort) override { DefinirPortUdpLocal(APort); }
    QString GetPortTcpLocal() override { return CommunicationTcp()->PortLocal; }
    void SetPortTcpLocal(const QString& APort) override { DefinirPortTcpLocal(APort); }
    QString GetPortUdpServeur() override { return FPortUdpServeur; }
    void SetPortUdpServeur(const QString& APort) override;
    QString GetPortTcpServeur() override { return FPortTcpServeur; }
    void SetPortTcpServeur(const QString& APort) override;
    const TXiClientConnecte& ClientsConnectes() override {
        return CommunicationTcpServeur().ClientsConnectes();
    }
    std::vector<TypeClientIP> ClientsPresents() override;
    std::vector<TypeClientAContacter> ClientsAContacter() override {
        return CommunicationTcpServeur().ClientsAContacter();
    }
    void AjouterClientAContacter(const QString& AAdresse, const QString& APort,
                                 const QString& ANom) override {
        CommunicationTcpServeur().AjouterClientAContacter(AAdresse, APort, ANom);
    }
    void EffacerBlacklist() override;
    bool Ouvrir() override;
    void Desactiver(uint8_t AMode) override { FermerCommunications(AMode, 0, true); }
    void ReinitialiserPorts() override;
    void DeconnecterClient(int32_t AIdentConnexion, uint8_t ACause) override {
        CommunicationTcpServeur().DeconnecterClient(AIdentConnexion, ACause);
    }
    void EnvoyerMessageClient(int32_t AIdentConnexion, const QString& ATexte) override;
    void DefinirIdentConnexionServeur(int32_t AIdentConnexion, int32_t AValeur) override;
    bool LireClient(int32_t AIdentConnexion, TypeClientIP& AClient) override {
        return CommunicationTcpServeur().ChercherClient(AIdentConnexion, AClient);
    }
    bool ExisteClientLogue(uint32_t AIdentProfilServeur) override;
    // Stored on the record; the published base or none, asked on a relayed connection,
    // is also told to its primary connection (TCommandeModificationChargementBase).
    void DefinirBaseDemandee(int32_t AIdentConnexion, uint8_t AGenre, const QString& ANom) override;

    // The blacklist this end made at creation, with the five events of a server end,
    // and gave both communications; the security settings tune it by their level.
    TClassBlackListageClientServeur* BlackListage() const { return FBlackListage.get(); }

    // The number the partner's peer knows a connection by; 0 when it has no record.
    int32_t IdentConnexionPartenaire(int32_t AIdentConnexion) const;
    // CM_REPONDRE_LOGIN: the statut, then the result.
    void RepondreLogin(int32_t AIdentConnexion, uint8_t AStatut, uint8_t AResultat);
    // CM_RECONNEXION.
    void DemanderReconnexion(int32_t AIdentConnexion);
    // Scores a result of AEvenement on the blacklist its TCP server consults, for the
    // address and machine name of the client's link: a relayed connection's carrier's.
    void EnregistrerEvenementClient(const TypeClientIP& AClient, const char16_t* AEvenement, bool AEchec);
    // Sets AClient.GenreAdmis: whether the logged-in client gets the powers of the kind it
    // declared (a server, an HTTP server, a relay, a web service). Its address (its
    // carrier's for a relayed connection) must be in that kind's list, and its account (the
    // record's user) one the settings name for that kind, or, where they name none, one
    // that may administer (AdminPotentiel). A refusal is journaled; the client keeps a
    // client's powers.
    void AdmettreGenre(TypeClientIP& AClient);

protected:
    // A new connection learns its number at once.
    void TraiterConnexion(int32_t AIdentConnexion) override;
    // So does one relayed through a client's link, under the number its carrier asked with.
    void TraiterConnexionRelayee(uint32_t AJeton, int32_t AIdentConnexion) override;
    // A logged-in client's message for nobody in particular goes to the other sessions
    // of its own login; the sender is the link it came on, whatever the record says.
    void TraiterMessageRecu(const TypeMessageAttente& AMessage, int32_t AOrigine) override;
    // Sends the message to every client whose login is the message's sender's, except
    // the connections carried by AOrigine.
    void DiffuserMessageAuLogin(const TypeMessageAttente& AMessage, int32_t AOrigine);

    // CM_DEMANDER_LOGIN (8 bytes: requested profile, requested statut, 3 zeros): decided
    // here, then written on the record and answered. A sender without record is ignored.
    virtual void TraiterDemandeLogin(int32_t AOrigine, const uint8_t* AOctets);
    // CM_ANNULER_LOGIN: the record loses its login, statut and requested base.
    virtual void TraiterAnnulationLogin(int32_t AOrigine);
    // The decision on the record AClient for AIdentProfil (0: none) and the requested
    // AStatut; gives the statut and result to answer. The record takes the working
    // statut where the decision stores it.
    virtual void DeciderLogin(TypeClientIP& AClient, uint32_t AIdentProfil, uint8_t& AStatut,
                              uint8_t& AResultat);
    // Runs InterventionAutoriseLogin, writes the outcome on the record (a refused or
    // pending one without its login) and sends CM_REPONDRE_LOGIN.
    void ConclureLogin(TypeClientIP& AClient, uint8_t AStatut, uint8_t AResultat);
    // The record both communications answer CM_DEMANDER_HOST with: the TCP port, then
    // RemplirHost, then the server profile.
    void RemplirHostServeur(TCommunicationIp& ACommunication, TypeEnvoiHostServeur& AHost) override;
    // The users base logins are decided against: the process's.
    virtual TBaseXiUtilisateurs* BaseUtilisateursLogin() const;

private:
    // The UDP server's changes of clients present, told to this end's hearers.
    struct TEcouteurUdpServeur : IEcouteurUdp {
        explicit TEcouteurUdpServeur(TKxServeur& AFin) : Fin(AFin) {}
        void SurChangementClientsPresents(TCommunicationUdp&) override;
        TKxServeur& Fin;
    };

    std::unique_ptr<TClassBlackListageClientServeur> FBlackListage;
    TEcouteurUdpServeur FEcouteurUdp{*this};

    // The TCP server's changes of connected clients, told to this end's hearers.
    struct TEcouteurTcpServeur : TEcouteurTcpExtremite {
        explicit TEcouteurTcpServeur(TKxServeur& AFin) : TEcouteurTcpExtremite(AFin), Serveur(AFin) {}
        void SurChangementClientsConnectes(TCommunicationTcpServeur&, uint32_t AProfil,
                                           TypeGenreChangementClientsConnectes AGenre,
                                           int32_t AIdent) override;
        TKxServeur& Serveur;
    };
    bool FAvecUdp = true, FAvecTcp = true;
    QString FPortUdpServeur, FPortTcpServeur;
    QString FPremierPortUdpServeur, FPremierPortTcpServeur;
};

// Results of the login steps, one byte on the wire.
enum TypeResultatReponseLogin : uint8_t {
    LoginOk = 0,
    UtilisateurDejaLogue = 1,
    LoginDejaConnecte = 2,
    MotDePasseIncorrect = 3,
    LoginInconnu = 4,
    GroupeInconnu = 5,
    ConnexionInternetInterdite = 7,
    ConnexionRefusee = 8,
};

// What a peer must share with this system to log in, and which nothing else fixes: the
// client end, the data server's relay and any controller (ours is tests/peers/controller)
// all follow these values.
//
// Credentials of the data server's own link to its controller. The identification goes
// with the flag 0 (cDrapeauIdentificationLienControleur) as its first byte; its login is
// the guest's, "INV" with an empty password, its extended login the supervisor's with
// the supervisor's password; once authenticated the link asks to be let in as a guest
// (DemandeInvite). A controller deciding by the users base then grants modification on
// the supervisor's behalf (the guest's login, a program able to administer behind it).
//
// Login key texts (TChiffreurClientServeur, built at run time, never kept or traced):
//   identification:  login + U+001E + extended login
//   authentication:  login + U+001F + password + U+001E + extended login + U+001F
//                    + extended password
// Passwords go in as their users base stores them (upper case), an empty one as nothing
// at all, so the guest's pair is "INV" U+001F and nothing more. The AES-128 key is the
// MD5 of the text's UTF-8 bytes.
//
// Identification request: byte 0 the flag (a client's program sends the statut it will
// ask for, the data server's link 0), then the 16-byte mask ciphered under the
// identification key; each mask byte's low 5 bits name a distinct position of 0..31,
// its high 3 bits are noise. Authentication request: 48 bytes
// ciphered under the authentication key: 32 bytes of noise in which byte i of the proof
// sits at position mask[i] & 31, then 16 bytes of the client's own challenge. The proof
// is the MD5 of the 16 challenge bytes that the identification answer carried
// (TChiffreurClientServeur::PreuveChallenge).
//
// Identification answer: byte 0 user kind, 4-7 user, 8-75 encrypted login, 76-79
// extended identifier, 80 result, from 82 the 16-byte challenge ciphered under the
// authentication key. Authentication answer: byte 0 result, 4 user kind, 8-11 user,
// 12-15 extended identifier (the three user fields the data server copies onto its
// record of a relayed client), 44-165 the key text (a TypeChaineCourte60), 168-171 the
// size of the key block, from 172 the key text ciphered under the authentication key.
// Refusals stop at 174 bytes, zeros after the result.
//
// Scrambler seeds of logins and passwords in records and on the wire (the four words of
// GrainesCryptageParDefaut): 0x4B7A, 0xE319, 0x2D86, 0x9C51; an installation that sets
// its own must give its controller the same.
//
// How our controller's stand-in decides (a real controller may decide otherwise):
// - identification: the pair whose key text deciphers the mask names the client; it
//   tries each user's login with no extended login, then the guest's login with each
//   other user's login as extended login. The record keeps both logins; the answer
//   names the extended login's user when there is one (the user the login is decided
//   for), else the login's. No pair: result 4 (unknown login).
// - authentication: the proof must be found at the mask's positions, deciphered under
//   the passwords the users base holds for both logins; otherwise result 3.
// - login: refused (MotDePasseIncorrect) before a successful authentication; otherwise
//   the server end's own decision on the record (TKxServeur::DeciderLogin), with no
//   other exception. A test that wants another answer forces it.
inline constexpr uint32_t cTailleMinReponseIdentification = 82;
inline constexpr uint32_t cTailleMaxReponseIdentification = 582;
inline constexpr uint32_t cTailleMinReponseAuthentification = 174;
inline constexpr uint32_t cTailleMaxReponseAuthentification = 674;
inline constexpr uint32_t cOffsetResultatIdentification = 80;
inline constexpr uint32_t cOffsetChallengeIdentification = 82;
inline constexpr uint32_t cOffsetCleAuthentification = 44;
inline constexpr uint32_t cOffsetTailleBlocCle = 168;
inline constexpr uint32_t cOffsetBlocCle = 172;
inline constexpr uint32_t cTailleCleTexte = 122;  // a TypeChaineCourte60 as it travels

// Where the data server finds the controller unless told otherwise.
inline constexpr char16_t cPortControleurParDefaut[] = u"49300";
inline constexpr char16_t cAdresseControleurParDefaut[] = u"127.0.0.1";
inline constexpr uint8_t cGenreProduitServeurDonnees = 4;
inline constexpr char16_t cVersionAttendueControleur[] = u"OV";
// The first byte of the link's identification, as the controller expects it.
inline constexpr uint8_t cDrapeauIdentificationLienControleur = 0;

class TKxClient : public TKxClientServeur {
public:
    // AAutorisation decides on the orders its server sends (see TKxClientServeur; the
    // program's link to the controller and a client's take TAutorisationOrdresLienServeur).
    // AEvenements, when given, carries the client-communication event to the server
    // interlocutors; it must outlive the end.
    TKxClient(IFabriqueMinuteries* AMinuteries, IAutorisationOrdres& AAutorisation,
              TMulticastEventsManager* AEvenements = nullptr);
    ~TKxClient() override;
    TCommunicationTcpClient& CommunicationTcpClient() const;
    TCommunicationUdpClient& CommunicationUdpClient() const;
    // The number the server gave this link; 0 until the link is ready.
    int32_t IdentConnexion() const;
    int32_t IdentConnexionPropre() const { return IdentConnexion(); }
    // The data server's link to the controller: ports "49300" (UDP and TCP), address
    // 127.0.0.1, a data server of product kind 4 expecting "OV", which identifies with
    // the flag 0 and asks to be let in as a guest once authenticated.
    void ConfigurerLienControleur();

    // --- the login of the own link (AIdentConnexion 0) or a relayed one
    // Keeps the statut and credentials for a reconnection when the connection is the own.
    void DemanderIdentification(int32_t AIdentConnexion, uint8_t AStatut, const TypeLoginCrypte& ALogin,
                                const TypeMotDePasseCrypte& AMotDePasse, const TypeLoginCrypte& ALoginEtendu,
                                const TypeMotDePasseCrypte& AMotDePasseEtendu);
    void DemanderLogin(int32_t AIdentConnexion, uint8_t AStatut);
    void AnnulerLogin(int32_t AIdentConnexion);
    // For a client of the partner: the controller numbers it.
    void DemanderIdentConnexion(int32_t AIdentConnexion, const sockaddr_in& AAdresse);

    uint8_t StatutDemande = DemandeModif;
    uint8_t StatutLogin = DemandeModif;  // sent with the login request after authentication
    TypeLoginCrypte LoginCrypte, LoginEtenduCrypte;
    TypeMotDePasseCrypte MotDePasseCrypte, MotDePasseEtenduCrypte;
    uint8_t GenreUtilisateur = 0;
    uint32_t IdentUtilisateur = 0, IdentEtendu = 0;
    uint8_t StatutConnexion = NonAutorise;  // granted by the last login answer
    // Whether LoginOk fetches the whole users base (the program's links do).
    bool RecupererBaseApresLogin = true;
    // A server heard over UDP is joined over TCP at once, and discovery stops.
    bool ConnexionTcpAutomatique = true;
    TypeEnvoiHostServeur HostServeur;  // the last server record received

    // The version record of the server, from its host record; cleared when TCP stops.
    TypeVersion VersionServeur;
    // The end's own judgement of the server's version: the controller's
    // (VersionControleurAcceptee) once ConfigurerLienControleur ran; otherwise its first
    // three numbers must be the application's (any version when the application has none).
    bool VersionServeurAcceptee(const TypeVersion& AVersion) const;
    // Stores the version, then the listener decides (OnVerifierVersionServeur).
    bool VerifierVersionServeur(const TypeVersion& AVersion);

protected:
    bool AvecOrdresEnAttente() const override { return true; }
    void TraiterCommunicationPrete(int32_t AIdentConnexion) override;
    void TraiterDeconnexion(int32_t AIdentConnexion) override;
    // From the server: to one client of the partner, to the sessions of a login among
    // them, or, without partner, shown here.
    void TraiterMessageRecu(const TypeMessageAttente& AMessage, int32_t AOrigine) override;
    // The own record, then the listener's RemplirHostClient.
    void RemplirHostClient(TCommunicationIp& ACommunication, TypeEnvoiHostClient& AHost) override;
    // Over TCP: the version checked (a refused one closes the link), the record kept,
    // then SurReceptionHostServeur. Over UDP: TraiterHostServeur, true when not handled.
    bool ReceptionHostServeur(TCommunicationIp& ACommunication, int32_t AIdentConnexion,
                              const TypeEnvoiHostServeur& AHost) override;

private:
    // The UDP client's changes of servers present, told to this end's hearers.
    struct TEcouteurUdpClient : IEcouteurUdp {
        explicit TEcouteurUdpClient(TKxClient& AFin) : Fin(AFin) {}
        void SurChangementServeursPresents(TCommunicationUdp&) override;
        TKxClient& Fin;
    };
    TEcouteurUdpClient FEcouteurUdp{*this};

    // The client's own TCP events: its number, the controller's answers to relay, request
    // brackets; orders and answers that arrive go through this end's relay.
    struct TEcouteurTcpClient : TEcouteurTcpExtremite {
        explicit TEcouteurTcpClient(TKxClient& AFin) : TEcouteurTcpExtremite(AFin), Client(AFin) {}
        void OnReceptionIdentConnexion(TCommunicationTcpClient&, uint32_t AJeton, int32_t AIdent) override;
        void OnReponseOrdreUtil(TCommunicationTcpClient&, int32_t AIdent, uint8_t AResultat,
                                uint32_t AValeur) override;
        void OnDebutRequete(TCommunicationTcpClient&, int32_t) override;
        void OnFinRequete(TCommunicationTcpClient&, int32_t) override;
        void OnReceptionOrdreReseau(TCommunicationTcp&, const sockaddr_in&, const TypeInfosEchange& AOrigine,
                                    const QString& AClasse, uint32_t AValeur, uint32_t AInterlocuteur,
                                    const uint8_t* ADonnees, uint32_t ATaille) override;
        void OnReceptionReponseOrdreReseau(TCommunicationTcp&, const TypeInfosEchange& ADestination,
                                           const QString& AClasse, const uint8_t* ADonnees,
                                           uint32_t ATaille) override;
        TKxClient& Client;
    };

    // The server end this one relays for; nullptr without partner.
    TKxServeur* PartenaireServeur() const;
    bool EstPropre(int32_t AIdentConnexion) const {
        return AIdentConnexion == 0 || AIdentConnexion == IdentConnexion();
    }
    void TraiterReponseIdentification(int32_t AIdentConnexion, const uint8_t* AOctets, uint32_t ATaille);
    void TraiterReponseAuthentification(int32_t AIdentConnexion, const uint8_t* AOctets, uint32_t ATaille);
    void TraiterReponseLogin(int32_t AIdentConnexion, uint8_t AStatut, uint8_t AResultat);
    void TraiterIdentConnexion(uint32_t AJeton, int32_t AIdentConnexion);
    void RecevoirOrdre(const TypeInfosEchange& AOrigine, const QString& AClasse, uint32_t AValeur,
                       uint32_t AInterlocuteur, const uint8_t* ADonnees, uint32_t ATaille);
    void RecevoirReponseRelayee(const TypeInfosEchange& ADestination, const QString& AClasse,
                                const uint8_t* ADonnees, uint32_t ATaille);
    void Relayer(int32_t AIdentConnexion, uint32_t AOrdreId, const uint8_t* AOctets, uint32_t ATaille);
    // A server's record, over UDP (AServeurUdp: its entry) or TCP (0). True: handled.
    bool TraiterHostServeur(int32_t AServeurUdp, const TypeEnvoiHostServeur& AHost);

    // Closes the links once the handler that refused the server's version has returned.
    struct TFermetureDifferee : IEcouteurMinuterie {
        explicit TFermetureDifferee(TKxClient& AFin) : Fin(AFin) {}
        void Tick(IMinuterie& AMinuterie) override;
        TKxClient& Fin;
    };

    TMulticastEventsManager* FEvenements;
    TFermetureDifferee FFermetureDifferee{*this};
    std::unique_ptr<IMinuterie> FDiffere;  // the closing that a refused version defers
    bool FVersionControleur = false;       // the server is judged as a controller
};

// The data server's judgement of the controller's version record: never a program of
// its own name (that is another data server), and the first three numbers 10.0.5.
bool VersionControleurAcceptee(const TypeVersion& AVersion);

}  // namespace orv
