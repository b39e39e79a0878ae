// The TCP form of the communication component: received bytes go to the frame decoder,
// packets leave in writes of at most 1024 bytes with a per-connection output queue, a
// keep-alive timer runs between sends, socket errors close the link, and the carriers
// of network orders and the disconnection order are handled here. The client component
// (one link) and the server component (many) derive from it and keep their links as
// TConnexionTcp records; everything runs on the main thread.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/runtime/Minuterie.h"
#include "network/orders/OrdreReseau.h"
#include "network/tcp/CommunicationIp.h"
#include "platform/Sockets.h"

namespace orv {

class TTraceSimple;

ORV_RESOURCESTRING(CommunicationTcp_RS_ReponseForcee, u" Réponse forcée sur requete non autorisée");
ORV_RESOURCESTRING(CommunicationTcp_RS_ClientInactif, u"Le client #%d n'est pas actif. On le déconnecte.");

inline constexpr int32_t cDelaiMaintienConnexion = 60000;     // ms without a send before a keep-alive
inline constexpr int32_t cDelaiInactiviteConnexion = 120000;  // ms of silence before a drop
inline constexpr int32_t cDelaiAvantLogin = 120000;  // ms a link not logged in may go without a whole frame
inline constexpr int64_t cTailleMaximaleFileEmission = 0xC800000;  // bytes queued before a drop
inline constexpr int32_t cTailleMessageAttente = 424;
inline const QString cNomTraceDeconnexionClientsMorts = QStringLiteral("DebugDeconnexionClientsMorts");

// Directions of a connection, as GetInfosConnexion takes them.
enum TypeSensEchange : uint8_t { SE_Emission = 0, SE_Reception = 1 };

class TCommunicationTcp;

// One link: its socket, its two byte queues and its modes. Queues are shared so that a
// read or a flush under way keeps them alive when the link is removed meanwhile. The
// target of its own timers, which it sends on to its component: it stays where it was
// made.
struct TConnexionTcp final : IEcouteurMinuterie {
    TConnexionTcp() = default;
    TConnexionTcp(const TConnexionTcp&) = delete;
    TConnexionTcp& operator=(const TConnexionTcp&) = delete;

    std::unique_ptr<platform::SocketTcp> Socket;
    std::shared_ptr<TBufferDynamique> BufferEmission = std::make_shared<TBufferDynamique>();
    std::shared_ptr<TBufferDynamique> BufferReception = std::make_shared<TBufferDynamique>();
    TypeInfosFluxDonnees InfosFluxDonnees;
    int32_t IdentConnexion = 0;
    QString IdentMachine;                         // the peer's machine name as known here
    std::unique_ptr<IMinuterie> TimerInactivite;  // only on links whose silence is watched
    // Only on a server's links, while not logged in: restarted whenever a read leaves no
    // frame unfinished, so that a peer silent or stuck mid-frame that long is dropped.
    std::unique_ptr<IMinuterie> TimerAvantLogin;
    // The component that started a timer here.
    TCommunicationTcp* Fin = nullptr;

    void Tick(IMinuterie& aMinuterie) override;
};

// What the shared read and write paths learn of a connection.
struct TypeInfosConnexionTcp {
    QString IdentMachine;
    std::shared_ptr<TBufferDynamique> Buffer;  // output (emission) or input (reception)
    TypeFormatFluxDonnees Format;              // that direction's mode
    int32_t IdentConnexion = 0;
};

// The answer to an order that must not be served: it carries one exception, which the
// waiting caller receives when the answer is executed.
class TOrdreDeclencherException : public TCommandeReseau {
    ORV_CLASSE(TOrdreDeclencherException, TCommandeReseau)
public:
    explicit TOrdreDeclencherException(bool ALibererAZero = false) : TCommandeReseau(ALibererAZero) {}
    // A serialisable exception travels as it is; any other as one with its message.
    explicit TOrdreDeclencherException(const std::exception& AException,
                                       IInterlocuteur* AInterlocuteur = nullptr);

    const Exception* ExceptionPortee() const { return FException.get(); }
    // Raises the exception carried (nothing when none).
    Ref<IResultat> Traiter() override;
    // The order's own parameters, then the exception as an object.
    void EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;
    void LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) override;

    // Declares the class so that a peer's answer can be read back.
    static void Declarer();

private:
    std::unique_ptr<Exception> FException;
};

class TCommunicationTcpClient;
class TCommunicationTcpServeur;
enum TypeGenreChangementClientsConnectes : uint8_t;

// What a TCP end tells its owner, the client's and the server's events included. One
// listener per end (DefinirEcouteur), none: nothing is told. Every event has a default,
// most owners hear a few.
struct IEcouteurTcp {
    virtual ~IEcouteurTcp() = default;
    // connection number, 0
    virtual void OnConnexion(TCommunicationTcp&, int32_t /*aIdent*/, int32_t) {}
    // connection number, server-side number
    virtual void OnDeconnexion(TCommunicationTcp&, int32_t /*aIdent*/, int32_t /*aIdentServeur*/) {}
    // requester's number or 0, number given
    virtual void OnAttributionIdentConnexion(TCommunicationTcp&, int32_t /*aJeton*/, int32_t /*aIdent*/) {}
    virtual void OnDeconnexionApplicatif(TCommunicationTcp&, int32_t /*aIdentConnexion*/, uint8_t /*aCause*/,
                                         TDateTime /*aParametre*/) {}
    virtual void OnReceptionOrdreReseau(TCommunicationTcp&, const sockaddr_in& /*aAdresse*/,
                                        const TypeInfosEchange& /*aDestination*/, const QString& /*aClasse*/,
                                        uint32_t /*aValeur*/, uint32_t /*aIdentInterlocuteur*/,
                                        const uint8_t* /*aDonnees*/, uint32_t /*aTaille*/) {}
    virtual void OnReceptionReponseOrdreReseau(TCommunicationTcp&, const TypeInfosEchange& /*aDestination*/,
                                               const QString& /*aClasse*/, const uint8_t* /*aDonnees*/,
                                               uint32_t /*aTaille*/) {}
    virtual void SurErreurSocket(TCommunicationTcp&, platform::SocketTcp*, platform::EvenementErreurSocket,
                                 int& /*aCode*/) {}
    virtual void OnChangementTraitementLong(TCommunicationTcp&, uint8_t /*aEtat*/, uint8_t /*aGenre*/,
                                            int32_t /*aIdentConnexion*/) {}

    // --- the client's
    // token, number
    virtual void OnReceptionIdentConnexion(TCommunicationTcpClient&, uint32_t /*aJeton*/,
                                           int32_t /*aIdentConnexion*/) {}
    virtual void OnReponseOrdreUtil(TCommunicationTcpClient&, int32_t /*aIdentConnexion*/,
                                    uint8_t /*aResultat*/, uint32_t /*aValeur*/) {}
    virtual void OnDebutRequete(TCommunicationTcpClient&, int32_t /*aIdentConnexion*/) {}
    virtual void OnFinRequete(TCommunicationTcpClient&, int32_t /*aIdentConnexion*/) {}

    // --- the server's
    virtual void SurChangementClientsConnectes(TCommunicationTcpServeur&, uint32_t /*aIdentProfilServeur*/,
                                               TypeGenreChangementClientsConnectes /*aGenre*/,
                                               int32_t /*aIdentConnexion*/) {}
    virtual void SurChangementClientsAContacter(TCommunicationTcpServeur&) {}
    // false refuses a new connection from the address.
    virtual bool OnDemandeCreationInfosDistant(const sockaddr_in&) { return true; }
    // connection number, server-side number
    virtual void OnClientDeconnecte(TCommunicationTcp&, int32_t /*aIdent*/, int32_t /*aIdentServeur*/) {}
};

class TCommunicationTcp : public TCommunicationIp, protected IEcouteurMinuterie {
public:
    // Timers come from aMinuteries (Qt timers when null; not owned).
    explicit TCommunicationTcp(IFabriqueMinuteries* aMinuteries = nullptr);
    ~TCommunicationTcp() override;

    // --- properties
    bool SocketCree() const { return FSocketCree; }
    QString IpServeur;           // not used by the transport itself
    uint8_t TraitementLong = 0;  // the long-processing state this component knows
    int CodeErreur() const { return FCodeErreur; }
    platform::EvenementErreurSocket ErreurEvenement() const { return FErreurEvenement; }
    // Set by the end: the keep-alive timer runs between sends.
    bool EnvoiMaintienConnexion = false;
    // 0 the client connects to its server, 1 it listens for it; the server ignores it.
    uint8_t ModeConnexion = 0;
    // Links silent for 120 s are dropped (links watched with SurveillerInactivite).
    bool DeconnecterClientsInactifs = false;
    // Bytes a connection may queue before it is dropped as a peer that does not read.
    int64_t TailleMaximaleFileEmission = cTailleMaximaleFileEmission;
    IMinuterie& TimerMaintien() { return *FTimerMaintien; }
    IFabriqueMinuteries& Minuteries() { return *FMinuteries; }
    // The "DebugME" trace, alive while a link or listener is up.
    TTraceSimple* TraceDebug() const { return FTraceDebug.get(); }

    // Not owned; it outlives the end or is cleared first.
    void DefinirEcouteur(IEcouteurTcp* aEcouteur) { FEcouteur = aEcouteur; }
    IEcouteurTcp* Ecouteur() const { return FEcouteur; }

    // --- emission
    // CM_ENVOYER_MESSAGE with the end's 424-byte record.
    void EnvoyerMessageAttente(const TypeInfosEchange& aDestination, const uint8_t* aMessage);
    // CM_REPONDRE_ORDRE_UTIL: the result byte, then the value (32 bits, little-endian).
    void EnvoyerReponseOrdreUtil(int32_t aIdentConnexion, uint8_t aResultat, uint32_t aValeur);
    // aGenre 2: the global state; 3: one client's state.
    void ChangerTraitementLong(uint8_t aEtat, uint8_t aGenre, int32_t aIdentConnexion);

    // --- the shared handlers of socket events
    // Reads what the socket has into its connection's input and decodes it.
    void LireDonnees(platform::SocketTcp* aSocket);
    // Flushes the connection's output queue (write-ready).
    void EcrireDonnees(platform::SocketTcp* aSocket);
    void ErreurSocket(platform::SocketTcp* aSocket, platform::EvenementErreurSocket aEvenement, int& aCode);
    // Sends a packet in writes of at most 1024 bytes; what the socket does not take is
    // queued behind what is already queued, so packets never overtake each other.
    void EnvoyerDonnees(platform::SocketTcp* aSocket, const void* aDonnees, int64_t aTaille);
    // The modes of a connection's link; false for a number without link (none here). The
    // ends set them once a login has set up a key, and tell them to their authorisation.
    virtual bool GetInfosFluxDonnees(int32_t, TypeInfosFluxDonnees&) { return false; }
    virtual void SetInfosFluxDonnees(int32_t, const TypeInfosFluxDonnees&) {}

protected:
    IEcouteurTcp* FEcouteur = nullptr;

    bool ActiverCommunication() override;
    bool DesactiverCommunication(uint8_t aMode) override;
    bool TraiterDeconnexion(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                            const uint8_t* aParametre, uint32_t aTaille) override;
    virtual bool TraiterEnvoiOrdreReseau(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                                         const uint8_t* aParametre, uint32_t aTaille);
    virtual bool TraiterReponseOrdreReseau(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                                           const uint8_t* aParametre, uint32_t aTaille);

    // --- what the descendants give
    // True when a state changed.
    virtual bool ChangerTraitementLongClient(uint8_t aEtat, int32_t aIdentConnexion) = 0;
    virtual bool ChangerTraitementLongGlobal(uint8_t aEtat) = 0;
    virtual void SignalerTraitementLong(uint8_t aEtat, uint8_t aGenre, int32_t aIdentConnexion);
    virtual void DiffuserTraitementLong(const TypeInfosEchange&, uint8_t, uint8_t) {}
    // The connection a socket belongs to; nullptr here.
    virtual TConnexionTcp* ConnexionDuSocket(platform::SocketTcp* aSocket);
    // False for a socket of no connection; the reception direction also restarts the
    // connection's inactivity timer.
    virtual bool GetInfosConnexion(platform::SocketTcp* aSocket, TypeSensEchange aSens,
                                   TypeInfosConnexionTcp& aInfos);
    // Whether the peer may be read (blacklisting gate).
    virtual bool AutoriserLecture(uint32_t aAdresseIPv4, const QString& aIdentMachine,
                                  int32_t aIdentConnexion) = 0;
    // A link is established: the last socket error is cleared.
    virtual void ConnexionSocket(platform::SocketTcp* aSocket);
    virtual void DeconnexionSocket(platform::SocketTcp*) {}
    virtual void SocketNonConnecte(platform::SocketTcp*) {}
    // Closes the link.
    virtual void GestionExceptionErreurCommunication(platform::SocketTcp* aSocket,
                                                     const std::exception& aException);
    // Closes the link of a socket; aMode: the disconnection cause.
    virtual void FermerConnexion(platform::SocketTcp*, uint8_t) {}
    // The keep-alive tick.
    virtual void MaintienConnexion() {}
    virtual void CreerSocket();
    virtual void LibererSocket();
    virtual uint8_t GenreClient() const = 0;
    virtual TypeInfosEchange DestinationTraitementLongGlobal(int32_t aIdentConnexion) const = 0;
    virtual TypeInfosEchange DestinationDiffusion() const = 0;
    virtual TypeInfosEchange DestinationPrincipale() const = 0;
    virtual TypeInfosEchange DestinationConnexion(int32_t aIdentConnexion) const = 0;

    // --- helpers of the descendants
    // The connection whose bytes are being decoded, 0 outside a read: the link an order
    // really came on, whatever number its header claims.
    int32_t IdentConnexionEnLecture() const { return FIdentConnexionEnLecture; }
    // Binds a socket's events to the shared handlers and to ConnexionSocket and
    // DeconnexionSocket.
    void BrancherSocket(platform::SocketTcp& aSocket);
    // The packet in the connection's emission mode, through EnvoyerDonnees.
    void EnvoyerPaquetConnexion(TConnexionTcp& aConnexion, const QByteArray& aPaquet);
    // Starts the connection's 120 s silence timer; its tick drops the link when
    // DeconnecterClientsInactifs is set.
    void SurveillerInactivite(TConnexionTcp& aConnexion);
    // The keep-alive and the resumption of receptions; a descendant with timers of its
    // own handles those, then passes the others on here.
    void Tick(IMinuterie& aMinuterie) override;
    // A tick of a connection's timer: the silence timer here; a descendant with timers
    // of its own on the links handles those, then passes the others on here.
    virtual void TickConnexion(TConnexionTcp& aConnexion, IMinuterie& aMinuterie);
    // The "DebugME" trace in the data folder, at the level the registry gives (value
    // "DebugME" under Software\Kestrany\Traces of the machine, 0 when absent); the
    // server's file unless another is given.
    void CreerTraceDebug(const QString& aFichier = {});
    void LibererTraceDebug();
    // The program's name in the data folder with aSuffixe.
    static QString FichierTraceDebug(const QString& aSuffixe = QStringLiteral(".DebugME.traces"));

private:
    friend struct TConnexionTcp;

    void SurTickInactivite(platform::SocketTcp* aSocket, int32_t aIdentConnexion);
    void RelancerMaintien();
    // Decodes what the connection's reception buffer holds; reads the socket first when
    // aLireSocket.
    void TraiterReception(platform::SocketTcp* aSocket, bool aLireSocket);
    void ReprendreReceptions();

    IFabriqueMinuteries* FMinuteries;
    std::unique_ptr<IMinuterie> FTimerMaintien;
    // Packets left behind a disconnection order are taken on the next turn of the loop:
    // the peer may send nothing more to wake the socket.
    std::unique_ptr<IMinuterie> FTimerReprise;
    std::vector<platform::SocketTcp*> FReceptionsAReprendre;
    bool FSocketCree = false;
    int32_t FIdentConnexionEnLecture = 0;
    int FCodeErreur = 0;
    platform::EvenementErreurSocket FErreurEvenement = platform::EvenementErreurSocket::General;
    std::unique_ptr<TTraceSimple> FTraceDebug;
};

}  // namespace orv
