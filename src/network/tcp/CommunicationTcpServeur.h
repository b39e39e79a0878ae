// The TCP component of a server end: it listens on one port, keeps one record per
// connection (numbered 1, 2, ... for the component's life), opens links itself towards a
// list of clients to contact, accepts connections relayed through an intermediary
// program, and routes each outgoing packet to the connections its exchange kind names.
// Login and the end's own orders belong to the server end; this component only gives
// it the records and the senders. Main thread only.
#pragma once

#include <netinet/in.h>

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "foundation/types/LoginCrypte.h"
#include "foundation/types/MotDePasse.h"
#include "network/tcp/AdresseIP.h"
#include "network/tcp/CommunicationTcp.h"

namespace orv {

class TClassBlackListageClientServeur;

ORV_RESOURCESTRING(CommunicationTcpServeur_RS_EvenementConnexion, u"Connexion");
ORV_RESOURCESTRING(CommunicationTcpServeur_RS_ConnexionClient, u"Connexion Client");
ORV_RESOURCESTRING(CommunicationTcpServeur_RS_ConnexionContact, u"Connexion");
ORV_RESOURCESTRING(CommunicationTcpServeur_RS_IdentConnexionRefusee,
                   u"Demande d'identifiant de connexion refusée");
ORV_RESOURCESTRING(CommunicationTcpServeur_RS_ExceptionCommunication, u"Exception %s : %s");
ORV_RESOURCESTRING(CommunicationTcpServeur_RS_Anomalie, u"Anomalie");
ORV_RESOURCESTRING(CommunicationTcpServeur_RS_ContactInjoignable, u"Client à contacter \"%s\" (%s) : %s");
ORV_RESOURCESTRING(CommunicationTcpServeur_RS_ClientNonLogue,
                   u"Le client #%d ne s'est pas connecté dans le délai. On le déconnecte.");

enum TypeGenreChangementClientsConnectes : uint8_t {
    GCCC_Initialisation = 0,
    GCCC_Finalisation = 1,
    GCCC_Creation = 2,
    GCCC_Modification = 3,
    GCCC_Suppression = 4,
};

enum TypeGenreBaseDemandee : uint8_t {
    GBD_Nul = 0,
    GBD_BasePubliee = 1,
    GBD_BaseAnneePrecedente = 2,
    GBD_BaseArchive = 3,
    GBD_BaseSauvegarde = 4,
};

// A peer's IPv4 address in dotted form.
QString TexteAdresseServeurTcp(const sockaddr_in& aAdresse);

// Statuses below this one mean logged in.
inline constexpr uint8_t cStatutPremierNonLogue = DemandeModif;

// Relayed connections one direct link may carry in all, through relays behind it too: a
// relay that asks for more is refused, so that no peer can fill the table.
inline constexpr int32_t cMaximumConnexionsRelayeesParDefaut = 4096;

struct TypeInfosFichierTransfere {
    uint32_t Taille = 0;  // bytes
    uint32_t NbRecu = 0;  // bytes so far
};

// What the server knows of one connection. The link itself (socket, byte queues,
// stream modes, inactivity timer) stays with the component; this is the part the end
// reads and changes through ChercherClient and ModifierClient.
struct TypeClientIP {
    sockaddr_in Adresse{};    // the peer's, network order; zero for a relayed peer of unknown address
    uint8_t GenreClient = 0;  // TypeGenreProcess of the peer, from its host record
    uint8_t GenreProduit = 0;
    QString Host;  // the peer's machine name
    TypeNetVersion Version;
    bool AvecSocket = false;  // false for a relayed connection
    bool ConnexionPrete = false;
    int32_t IdentConnexion = 0;
    int32_t IdentConnexionParent = 0;   // itself for a direct link
    int32_t IdentConnexionServeur = 0;  // the number a relaying program knows it by
    uint32_t JetonRelais = 0;           // relayed: the number its carrier asked under
    uint32_t IdentEtendu = 0;
    uint32_t IdentProfilServeur = 0;
    uint8_t Proto = DP_TCP;
    uint8_t Statut = NonAutorise;  // a TypeStatutConnection
    bool EnService = false;
    uint8_t GenreUtilisateur = 0;
    uint32_t IdentUtilisateur = 0;
    uint8_t ModeDeLogin = 0;
    TypeLoginCrypte Login, LoginEtendu;
    TypeMotDePasseCrypte MotDePasse, MotDePasseEtendu;
    TDateTime HeureConnexion = 0;
    TypeInfosFichierTransfere InfosReceptionFichier, InfosEmissionFichier;
    bool TraitementLongEnCours = false;
    uint8_t GenreBaseDemandee = GBD_Nul;
    QString StrIdentiteClient, StrBaseDemandee;
    uint32_t NbEchecsConnexionConsecutifs = 0, NbEchecsConnexionTotal = 0;
    std::array<uint8_t, 16> Challenge{};
    std::array<uint8_t, 16> Masque{};
    int32_t NbRequetesHttpEnCours = 0, NbReponsesHttpEnAttente = 0;
    bool PointsBlackListageConnexionARecuperer = false;
    // The powers of its declared kind (signing web entries for others, carrying relayed
    // connections, the web front end's guest rule) were granted with its login: its
    // address is in that kind's list and its account one the security settings admit
    // (TKxServeur::AdmettreGenre). False: it acts as a client, whatever it declared.
    bool GenreAdmis = false;

    bool EstLogue() const { return Statut < cStatutPremierNonLogue; }
    bool EstDirect() const { return IdentConnexionParent == IdentConnexion; }
};

// A program the server connects to itself (a controller in listen mode, a relay).
struct TypeClientAContacter {
    QString Adresse;  // dotted IPv4 or a host name; spaces are ignored
    QString Port;     // a number or a service name
    QString Nom;
    int32_t IdentConnexion = 0;  // 0 while not connected
    bool CnxEnCours = false;     // an attempt is under way
};

// The connections, by number, with the lookups the component and the end need.
class TXiClientConnecte {
public:
    struct TEntree {
        TConnexionTcp Lien;
        TypeClientIP Client;
    };

    TEntree* Chercher(int32_t aIdentConnexion) const;
    TEntree* ChercherParSocket(const platform::SocketTcp* aSocket) const;
    TEntree* ChercherParIdentServeur(int32_t aIdentConnexionServeur) const;
    TEntree* ChercherParAdresse(const sockaddr_in& aAdresse) const;
    // The connections relayed through aParent (same parent, other number).
    std::vector<int32_t> Relayes(int32_t aParent) const;
    // Every connection aLien carries, through its relayed ones too.
    int32_t NombreRelayesSous(int32_t aLien) const;
    std::vector<int32_t> Numeros() const;
    int Nombre() const { return int(FEntrees.size()); }

    TEntree& Inserer(std::unique_ptr<TEntree> aEntree);
    // The entry taken out; its socket closes when it is dropped.
    std::unique_ptr<TEntree> Retirer(int32_t aIdentConnexion);

private:
    std::map<int32_t, std::unique_ptr<TEntree>> FEntrees;
    std::unordered_map<const platform::SocketTcp*, int32_t> FParSocket;
    // Parent to relayed numbers; a parent's set goes once it is empty.
    std::map<int32_t, std::set<int32_t>> FRelayes;
};

class TCommunicationTcpServeur : public TCommunicationTcp {
public:
    // Timers come from aMinuteries (Qt's when null); sockets use aPort (the system's
    // when null). Neither is owned.
    explicit TCommunicationTcpServeur(IFabriqueMinuteries* aMinuteries = nullptr,
                                      platform::PortSockets* aPort = nullptr);
    ~TCommunicationTcpServeur() override;

    // --- properties
    // The listener's port, host order; 0 while inactive.
    uint16_t PortEcoute() const { return FEcoute ? FEcoute->PortEcoute() : 0; }
    int32_t ProchainIdentConnexion() const { return FProchainIdentConnexion; }
    const TXiClientConnecte& ClientsConnectes() const { return FClients; }
    std::vector<TypeClientAContacter> ClientsAContacter() const;
    IMinuterie& TimerContact() { return *FTimerContact; }
    // BlackListage (TCommunicationIp) scores connections and refuses abusive addresses;
    // none: every address is served and nothing is scored.
    int32_t MaximumConnexionsRelayees = cMaximumConnexionsRelayeesParDefaut;  // per direct link
    // A direct link that has not logged in and goes 120 s without a whole frame (silent,
    // or stuck mid-frame) is dropped. A component that plays another program, whose
    // peers may wait longer before their login, turns it off.
    bool DeconnecterClientsNonLogues = true;

    // --- queries and changes on connections; false when the number has no record
    bool ChercherClient(int32_t aIdentConnexion, TypeClientIP& aClient) const;
    bool ChercherClientParAdresse(const sockaddr_in& aAdresse, TypeClientIP& aClient) const;
    bool ChercherClientParSocket(const platform::SocketTcp* aSocket, TypeClientIP& aClient) const;
    bool ChercherClientParIdentServeur(int32_t aIdentConnexionServeur, TypeClientIP& aClient) const;
    // The direct link that carries a connection (itself for a direct link); 0 when none.
    int32_t ConnexionDirecte(int32_t aIdentConnexion) const;
    // Stores the record (its number, parent and link stay) and notifies the change.
    bool ModifierClient(int32_t aIdentConnexion, const TypeClientIP& aClient);
    bool ChangerBaseDemandee(int32_t aIdentConnexion, uint8_t aGenreBaseDemandee,
                             const QString& aStrBaseDemandee);
    // Whether a connection of that kind and profile has one of the statuses (bit n for
    // status n).
    bool ExisteClientAvecStatut(uint8_t aGenreClient, uint32_t aIdentProfilServeur, uint32_t aStatuts) const;
    // The peer's kind; 0 for a number without record.
    uint8_t GenreClient(int32_t aIdentConnexion) const;
    bool GetInfosFluxDonnees(int32_t aIdentConnexion, TypeInfosFluxDonnees& aInfos) override;
    void SetInfosFluxDonnees(int32_t aIdentConnexion, const TypeInfosFluxDonnees& aInfos) override;

    // --- disconnection
    // aCause ≠ 0 sends CM_DECONNEXION first, which leaves before the link ends. A direct
    // link is closed and its record removed with those relayed through it; a relayed one
    // only loses its record.
    void DeconnecterClient(int32_t aIdentConnexion, uint8_t aCause = 0, TDateTime aParametre = 0);
    // Removes a record and, first, every record relayed through it, recursively.
    void SupprimerClient(int32_t aIdentConnexion, bool aNotifier);

    // --- clients to contact, tried every 10 s while active
    void AjouterClientAContacter(const QString& aAdresse, const QString& aPort, const QString& aNom);
    void SupprimerClientsAContacter();
    // The tick of TimerContact: an attempt for every client with none under way and no
    // connection.
    void ContacterClients();

    // --- senders, to (connection, GE_Unique) unless said
    void EnvoyerReconnexion(int32_t aIdentConnexion);
    void EnvoyerReponseLogin(int32_t aIdentConnexion, const uint8_t aReponse[2]);
    // CM_ENVOYER_IDENT_CONNEXION: requester's token, number given, two further numbers.
    void EnvoyerIdentConnexion(int32_t aIdentConnexion, uint32_t aValeur1, uint32_t aValeur2,
                               uint32_t aValeur3, uint32_t aValeur4);
    // To (0, GE_TousLogues).
    void EnvoyerDebutRequete();
    void EnvoyerFinRequete();
    void EnvoyerReponseTraitementLong(const TypeInfosEchange& aDestination, uint8_t aEtat);

    // What EnvoyerPaquet reaches for a destination: the direct links a packet leaves on.
    std::vector<int32_t> Destinataires(const TypeInfosEchange& aDestination) const;
    // Whether a connection is one of a kind's recipients (only the low 7 bits count).
    static bool EstDestinataire(const TypeClientIP& aClient, uint8_t aGenre);

protected:
    QString PortUtilise() const override { return PortLocal; }
    bool ActiverCommunication() override;
    bool DesactiverCommunication(uint8_t aMode) override;
    void EnvoyerPaquet(const TypeInfosEchange& aDestination, const QByteArray& aPaquet) override;

    bool TraiterDemandeHost(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                            const uint8_t* aParametre, uint32_t aTaille) override;
    bool TraiterEnvoiHost(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                          const uint8_t* aParametre, uint32_t aTaille) override;
    bool TraiterDeconnexion(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                            const uint8_t* aParametre, uint32_t aTaille) override;
    bool TraiterDemandeIdentConnexion(const TypeInfosEchange& aInfosEchange, const uint8_t* aParametre,
                                      uint32_t aTaille);
    bool TraiterEnvoiTraitementLong(const TypeInfosEchange& aInfosEchange, const uint8_t* aParametre,
                                    uint32_t aTaille);

    bool ChangerTraitementLongClient(uint8_t aEtat, int32_t aIdentConnexion) override;
    bool ChangerTraitementLongGlobal(uint8_t aEtat) override;
    void DiffuserTraitementLong(const TypeInfosEchange& aDestination, uint8_t aEtat, uint8_t aGenre) override;
    TConnexionTcp* ConnexionDuSocket(platform::SocketTcp* aSocket) override;
    bool AutoriserLecture(uint32_t aAdresseIPv4, const QString& aIdentMachine,
                          int32_t aIdentConnexion) override;
    void DeconnexionSocket(platform::SocketTcp* aSocket) override;
    void GestionExceptionErreurCommunication(platform::SocketTcp* aSocket,
                                             const std::exception& aException) override;
    void FermerConnexion(platform::SocketTcp* aSocket, uint8_t aMode) override;
    uint8_t GenreClient() const override;
    TypeInfosEchange DestinationTraitementLongGlobal(int32_t aIdentConnexion) const override;
    TypeInfosEchange DestinationDiffusion() const override;
    TypeInfosEchange DestinationPrincipale() const override;
    TypeInfosEchange DestinationConnexion(int32_t aIdentConnexion) const override;

    // The connection an order came from: the number its header names when the link it
    // was read on carries that connection, else the link itself, so that no peer acts
    // in another's name.
    int32_t ConnexionEmettrice(const TypeInfosEchange& aInfosEchange) const override;

private:
    struct TContact {
        TypeClientAContacter Donnees;
        std::unique_ptr<platform::SocketTcp> Socket;  // while connecting; the record owns it after
        platform::SocketTcp* WinSocket = nullptr;     // the attempt's socket, for lookups
        bool PortSignale = false;                     // its bad port was reported
    };

    void SurAcceptation(std::unique_ptr<platform::SocketTcp> aSocket);
    // Starts the link's delay to log in (cDelaiAvantLogin); stopped once it is logged in,
    // started again when it no longer is. Whatever DeconnecterClientsInactifs says: a
    // peer that never logs in holds a record and a socket for nothing.
    void SurveillerLogin(TConnexionTcp& aConnexion);
    void SuivreLogin(TXiClientConnecte::TEntree& aEntree);
    void SurTickAvantLogin(int32_t aIdentConnexion);
    // TimerContact's tick; the others go to TCommunicationTcp.
    void Tick(IMinuterie& aMinuterie) override;
    // The delay to log in; the other timers of a link go to TCommunicationTcp.
    void TickConnexion(TConnexionTcp& aConnexion, IMinuterie& aMinuterie) override;
    // Step shared by accepted and contacted links; the new number, 0 when refused.
    int32_t CreerConnexion(std::unique_ptr<platform::SocketTcp> aSocket, const sockaddr_in& aAdresse,
                           bool aContacte);
    bool AutoriserNouveauClient(const sockaddr_in& aAdresse);
    void ClientContacte(platform::SocketTcp* aSocket);
    void ErreurClientAContacter(platform::SocketTcp* aSocket, int& aCode);
    // Journals a contact whose port is neither a number nor a tcp service.
    void SignalerPortContactInvalide(const TypeClientAContacter& aContact);
    TContact* ContactDuSocket(const platform::SocketTcp* aSocket);
    void SignalerClientsAContacter();
    void Notifier(TypeGenreChangementClientsConnectes aGenre, uint32_t aIdentProfilServeur,
                  int32_t aIdentConnexion);
    void SupprimerTousLesClients();
    void EnregistrerEvenement(const sockaddr_in& aAdresse, const QString& aMachine, bool aEchec,
                              const QString& aRaison);
    // The server profile is told its planning is no longer loaded when a data server
    // whose planning was loaded leaves.
    void LibererProfilServeur(const TypeClientIP& aClient);
    void RecalculerTraitementLong();

    platform::PortSockets* FPort;
    std::unique_ptr<platform::ServeurTcp> FEcoute;
    TXiClientConnecte FClients;
    std::vector<std::unique_ptr<TContact>> FContacts;
    int32_t FProchainIdentConnexion = 1;
    std::unique_ptr<IMinuterie> FTimerContact;
    bool FDesactivation = false;  // no notification of each removal while everything goes
};

}  // namespace orv
