// Non-blocking IPv4 TCP sockets for the transport, watched by QSocketNotifier on the
// main thread: connect, disconnect, read-ready, write-ready and errors arrive there as
// callbacks. Every send and receive goes through a small port, so tests can see the
// size of each send call on a real socket and make one take less or fail.
//
// Error codes are those the network layer reports to users and peers (the classic
// socket error numbers: 10061 refused, 10054 reset...), mapped from errno and from
// getaddrinfo's codes. Also here: the system's network tables (machine name, local
// addresses, services database, which program holds a port).
//
// Requires: a QCoreApplication; use each object on the thread that runs its loop.
#pragma once

#include <netinet/in.h>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace orv::platform {

// --- error codes
inline constexpr int cSocketErreurAucune = 0;
inline constexpr int cSocketErreurAcces = 10013;
inline constexpr int cSocketErreurArgument = 10022;
inline constexpr int cSocketErreurTropDeFichiers = 10024;
inline constexpr int cSocketErreurBloquerait = 10035;
inline constexpr int cSocketErreurEnCours = 10036;
inline constexpr int cSocketErreurDejaEnCours = 10037;
inline constexpr int cSocketErreurPasUnSocket = 10038;
inline constexpr int cSocketErreurAdresseUtilisee = 10048;
inline constexpr int cSocketErreurAdresseIndisponible = 10049;
inline constexpr int cSocketErreurReseauHorsService = 10050;
inline constexpr int cSocketErreurReseauInaccessible = 10051;
inline constexpr int cSocketErreurConnexionAbandonnee = 10053;
inline constexpr int cSocketErreurConnexionReinitialisee = 10054;
inline constexpr int cSocketErreurPlusDeTampons = 10055;
inline constexpr int cSocketErreurNonConnecte = 10057;
inline constexpr int cSocketErreurFerme = 10058;
inline constexpr int cSocketErreurDelaiDepasse = 10060;
inline constexpr int cSocketErreurConnexionRefusee = 10061;
inline constexpr int cSocketErreurHoteInaccessible = 10065;
inline constexpr int cSocketErreurHoteInconnu = 11001;
inline constexpr int cSocketErreurEssayerPlusTard = 11002;
inline constexpr int cSocketErreurIrrecuperable = 11003;
inline constexpr int cSocketErreurPasDeDonnees = 11004;

// The code of an errno value (0 for 0); an errno with no counterpart keeps its value.
int CodeErreurSocket(int aErrno);
// The code of a getaddrinfo result (EAI_*); EAI_SYSTEM uses aErrno.
int CodeErreurResolution(int aCodeGai, int aErrno = 0);

// Where an error was met.
enum class EvenementErreurSocket : uint8_t {
    General = 0,
    Envoi = 1,
    Reception = 2,
    Connexion = 3,
    Deconnexion = 4,
    Acceptation = 5,
    Recherche = 6,
};

// --- the port

// The send and receive calls of the sockets.
class PortSockets {
public:
    virtual ~PortSockets() = default;
    // At most aTaille bytes from aOctets: the count taken, 0 when the socket would block,
    // -1 with aErreur (an errno value) on failure. Never raises SIGPIPE.
    virtual int64_t Envoyer(int aDescripteur, const void* aOctets, int64_t aTaille, int& aErreur);
    // At most aTaille bytes: the count read (0 at the end of the stream), -1 with aErreur.
    virtual int64_t Recevoir(int aDescripteur, void* aOctets, int64_t aTaille, int& aErreur);
    // A waiting connection of a listener, non-blocking: its descriptor, or -1 with
    // aErreur (EAGAIN when none waits).
    virtual int Accepter(int aDescripteur, int& aErreur);
};

// The system's calls; shared by every socket that is given no port.
PortSockets& PortSocketsSysteme();

// A port over the system's that records the size of every send call and follows a
// script for the next ones: each entry of Script caps what one call takes (the rest
// stays unsent, as a full socket would leave it), or fails it with ErreurScriptee when
// negative. Calls beyond the script go to the system unchanged.
class PortSocketsFactice : public PortSockets {
public:
    int64_t Envoyer(int aDescripteur, const void* aOctets, int64_t aTaille, int& aErreur) override;

    // Fails while ErreursAcceptation holds entries, one errno per call, as a listener
    // out of descriptors sees; then the system's.
    int Accepter(int aDescripteur, int& aErreur) override;

    std::vector<int64_t> Envois;         // bytes asked by each send call, in order
    std::deque<int64_t> Script;          // per call: cap in bytes, or negative to fail
    int ErreurScriptee = 104;            // ECONNRESET
    std::deque<int> ErreursAcceptation;  // errno of each next accept call
    int Acceptations = 0;                // accept calls made
};

// --- a connection

class SocketTcp {
public:
    // Unconnected, on the given port (the system's when null; not owned).
    explicit SocketTcp(PortSockets* aPort = nullptr);
    // A connected socket for an accepted descriptor (owned from now on).
    SocketTcp(int aDescripteur, PortSockets* aPort);
    // Closes without any event.
    ~SocketTcp();
    SocketTcp(const SocketTcp&) = delete;
    SocketTcp& operator=(const SocketTcp&) = delete;

    // Starts connecting to aHote (dotted IPv4 text or a host name, resolved here) on
    // aPort. False with aCode when it fails at once; otherwise OnConnecte, or OnErreur
    // (Connexion) then OnDeconnecte, follows from the loop.
    bool Connecter(const QString& aHote, uint16_t aPort, int& aCode);
    // Closes the descriptor; no event follows. Safe to call from any callback.
    void Fermer();
    // Ends the link without dropping what was sent: the peer sees the end of the stream
    // after those bytes, and the descriptor is closed aDelaiMs later from the loop (a
    // close over unread input would reset the link). No event follows.
    void FermerApresEnvoi(int aDelaiMs = 100);

    bool EstOuvert() const { return m_fd >= 0; }
    bool EstConnecte() const { return m_fd >= 0 && m_connecte; }
    int Descripteur() const { return m_fd; }

    // As PortSockets::Envoyer, with the error given as a code. Taking less than asked
    // (or nothing) arms one OnEcriture for when the socket takes more.
    int64_t Envoyer(const void* aOctets, int64_t aTaille, int& aCode);
    // As PortSockets::Recevoir, with the error given as a code.
    int64_t Recevoir(void* aOctets, int64_t aTaille, int& aCode);
    // Bytes waiting to be read; 0 when none or unknown. Within a read event and until
    // the first Recevoir, the count the event found, without asking the system again.
    int64_t OctetsEnAttente() const;

    // Both in network order; zero when unknown. The peer's is asked once per connection:
    // readers ask it on every read.
    sockaddr_in AdresseDistante() const;
    sockaddr_in AdresseLocale() const;
    // Dotted text of the peer's address ("" when unknown).
    QString TexteAdresseDistante() const;

    void SetPort(PortSockets* aPort) { m_port = aPort ? aPort : &PortSocketsSysteme(); }

    // Callbacks may close or destroy the socket.
    std::function<void()> OnConnecte;
    // Bytes wait. A callback that reads nothing puts the read events to sleep until
    // the next Recevoir, rather than being woken again at once.
    std::function<void()> OnLecture;
    std::function<void()> OnEcriture;    // the socket takes bytes again
    std::function<void()> OnDeconnecte;  // the peer closed, or an error ended the link
    // aCode may be set to 0 by the callee to show the error was handled.
    std::function<void(EvenementErreurSocket, int& aCode)> OnErreur;

private:
    void Surveiller();
    void SurLisible();
    void SurInscriptible();
    // Reports the error, closes and reports the end of the link.
    void Rompre(EvenementErreurSocket aEvenement, int aCode);
    static void Appeler(const std::function<void()>& aRappel);

    PortSockets* m_port;
    int m_fd = -1;
    bool m_connecte = false;
    bool m_connexionEnCours = false;
    bool m_lu = false;                // Recevoir was called during the current read event
    int64_t m_enAttenteLecture = -1;  // bytes the current read event found; -1 once read or outside one
    mutable sockaddr_in m_adresseDistante{};
    mutable bool m_adresseDistanteConnue = false;  // for this connection; reset when it closes
    std::unique_ptr<QSocketNotifier> m_lecture;
    std::unique_ptr<QSocketNotifier> m_ecriture;
    std::shared_ptr<bool> m_vivant;  // false once destroyed: callbacks check it on return
};

// --- a listener

class ServeurTcp {
public:
    explicit ServeurTcp(PortSockets* aPort = nullptr);
    ~ServeurTcp();
    ServeurTcp(const ServeurTcp&) = delete;
    ServeurTcp& operator=(const ServeurTcp&) = delete;

    // Listens on aAdresse (dotted IPv4 text, empty for any) and aPort (0: the system
    // chooses). False with aCode on failure (10048 when the port is taken).
    bool Ecouter(const QString& aAdresse, uint16_t aPort, int& aCode);
    void Fermer();
    bool EstOuvert() const { return m_fd >= 0; }
    // The port listened on, host order; 0 when closed.
    uint16_t PortEcoute() const;

    // How long accepting pauses when the process is out of descriptors (EMFILE,
    // ENFILE, ENOBUFS, ENOMEM): the waiting connection stays queued and would wake the
    // listener again at once, so it is left alone for a while rather than spun on.
    int PauseSaturationMs = 100;
    bool EnPause() const { return m_enPause; }

    // Each accepted connection, connected, on this listener's port. Without a callback
    // the connection is closed at once.
    std::function<void(std::unique_ptr<SocketTcp>)> OnAcceptation;
    std::function<void(EvenementErreurSocket, int& aCode)> OnErreur;

private:
    void SurAcceptation();
    void Reprendre();

    PortSockets* m_port;
    int m_fd = -1;
    bool m_enPause = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::shared_ptr<bool> m_vivant;
};

// --- the system's network tables

// The local machine's name; empty when the system refuses.
QString NomMachineLocale();
// The dotted texts of the machine's IPv4 addresses, interface order.
QStringList AdressesLocales();
// The services-database port of a name for "tcp" or "udp", host order; -1 when none.
int PortService(const QString& aNom, const QString& aProtocole);
// The name of the program that holds a local port, IPv4 or IPv6 (aUdp: the UDP tables,
// else TCP); connections in TIME_WAIT hold nothing. False when no socket or no visible
// process holds it.
bool ProgrammeUtilisantPort(bool aUdp, uint16_t aPort, QString& aNom);

}  // namespace orv::platform
