/*
 * Runs non-blocking IPv4 TCP connections and listeners from the Qt event loop, and answers
 * questions from the system's network tables. SocketTcp::Connecter starts a connection whose
 * outcome SurInscriptible reports; afterwards SurLisible announces data, which the owner takes
 * with Recevoir, and Envoyer asks for a writable event when it could not send everything.
 * ServeurTcp wraps accepted descriptors in SocketTcp objects and gives them to OnAcceptation.
 * Sending, receiving and accepting go through a PortSockets, which PortSocketsFactice replaces
 * with scripted outcomes. Callbacks may destroy the object that calls them, so both classes share
 * a flag, m_vivant, that outlives them and is tested before members are used again.
 */
#include "platform/Sockets.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstring>

namespace orv::platform {

// --- error codes

int CodeErreurSocket(int aErrno) {
    // Several errno values share one code, so the mapping cannot be reversed. A value without a
    // case is returned unchanged.
    switch (aErrno) {
        case 0:
            return cSocketErreurAucune;
        case EACCES:
        case EPERM:
            return cSocketErreurAcces;
        case EINVAL:
            return cSocketErreurArgument;
        case EMFILE:
        case ENFILE:
            return cSocketErreurTropDeFichiers;
        // EWOULDBLOCK has the same value as EAGAIN on Linux, so a label for it would be a
        // duplicate case.
        case EAGAIN:
            return cSocketErreurBloquerait;
        case EINPROGRESS:
            return cSocketErreurEnCours;
        case EALREADY:
            return cSocketErreurDejaEnCours;
        case EBADF:
        case ENOTSOCK:
            return cSocketErreurPasUnSocket;
        case EADDRINUSE:
            return cSocketErreurAdresseUtilisee;
        case EADDRNOTAVAIL:
            return cSocketErreurAdresseIndisponible;
        case ENETDOWN:
            return cSocketErreurReseauHorsService;
        case ENETUNREACH:
            return cSocketErreurReseauInaccessible;
        case ECONNABORTED:
            return cSocketErreurConnexionAbandonnee;
        case ECONNRESET:
            return cSocketErreurConnexionReinitialisee;
        case ENOBUFS:
        case ENOMEM:
            return cSocketErreurPlusDeTampons;
        case ENOTCONN:
            return cSocketErreurNonConnecte;
        case EPIPE:
        case ESHUTDOWN:
            return cSocketErreurFerme;
        case ETIMEDOUT:
            return cSocketErreurDelaiDepasse;
        case ECONNREFUSED:
            return cSocketErreurConnexionRefusee;
        case EHOSTUNREACH:
        case EHOSTDOWN:
            return cSocketErreurHoteInaccessible;
        default:
            return aErrno;
    }
}

int CodeErreurResolution(int aCodeGai, int aErrno) {
    switch (aCodeGai) {
        case 0:
            return cSocketErreurAucune;
        case EAI_NONAME:
#ifdef EAI_NODATA
        case EAI_NODATA:
#endif
        case EAI_ADDRFAMILY:
            return cSocketErreurHoteInconnu;
        case EAI_AGAIN:
            return cSocketErreurEssayerPlusTard;
        case EAI_FAIL:
            return cSocketErreurIrrecuperable;
        case EAI_MEMORY:
            return cSocketErreurPlusDeTampons;
        case EAI_SERVICE:
        case EAI_SOCKTYPE:
        case EAI_FAMILY:
        case EAI_BADFLAGS:
            return cSocketErreurArgument;
        // Here the resolver says that the reason is in errno, so the caller must pass the errno
        // read right after the failure. For the other codes aErrno is ignored.
        case EAI_SYSTEM:
            return CodeErreurSocket(aErrno);
        default:
            return cSocketErreurPasDeDonnees;
    }
}

// Packets leave in writes of 1 KB: with Nagle's algorithm each write after the first
// waits for the peer's delayed acknowledgement, and a 1 MB packet took tens of ms.
static void EnvoyerSansDelai(int aDescripteur) {
    const int un = 1;
    ::setsockopt(aDescripteur, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
}

// --- the port

int64_t PortSockets::Envoyer(int aDescripteur, const void* aOctets, int64_t aTaille, int& aErreur) {
    for (;;) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE,
        // which would end the process by default. MSG_DONTWAIT keeps the call from blocking
        // whatever the descriptor's own mode.
        const ssize_t n = ::send(aDescripteur, aOctets, size_t(aTaille), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        // A full send buffer is no error: 0 tells the caller to keep the bytes and try later.
        // aErreur is written only when -1 is returned.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        aErreur = errno;
        return -1;
    }
}

int64_t PortSockets::Recevoir(int aDescripteur, void* aOctets, int64_t aTaille, int& aErreur) {
    for (;;) {
        const ssize_t n = ::recv(aDescripteur, aOctets, size_t(aTaille), MSG_DONTWAIT);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        // Unlike Envoyer, "nothing to read yet" is returned as -1 with EAGAIN, because 0 from recv
        // already means the end of the stream.
        aErreur = errno;
        return -1;
    }
}

int PortSockets::Accepter(int aDescripteur, int& aErreur) {
    // On Linux an accepted socket does not inherit the listener's non-blocking mode, so both flags
    // are asked for again. Setting them in the same call leaves no moment when a child process
    // could inherit the descriptor.
    const int fd = ::accept4(aDescripteur, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        aErreur = errno;
    else
        EnvoyerSansDelai(fd);
    return fd;
}

// One shared instance serves the sockets and listeners that are given no port of their own.
PortSockets& PortSocketsSysteme() {
    static PortSockets port;
    return port;
}

// Envois records the size asked for, not the size sent. Each call uses up one entry of Script:
// with {3, -1}, a send of 10 bytes passes at most 3 to the system, the next fails with
// ErreurScriptee, and later ones go through unchanged.
int64_t PortSocketsFactice::Envoyer(int aDescripteur, const void* aOctets, int64_t aTaille, int& aErreur) {
    Envois.push_back(aTaille);
    if (Script.empty()) return PortSockets::Envoyer(aDescripteur, aOctets, aTaille, aErreur);
    const int64_t plafond = Script.front();
    Script.pop_front();
    if (plafond < 0) {
        aErreur = ErreurScriptee;
        return -1;
    }
    return PortSockets::Envoyer(aDescripteur, aOctets, std::min(aTaille, plafond), aErreur);
}

// A scripted error is returned without calling accept, so a real connection stays in the backlog
// and can be taken once the script is empty.
int PortSocketsFactice::Accepter(int aDescripteur, int& aErreur) {
    ++Acceptations;
    if (ErreursAcceptation.empty()) return PortSockets::Accepter(aDescripteur, aErreur);
    aErreur = ErreursAcceptation.front();
    ErreursAcceptation.pop_front();
    return -1;
}

// --- a connection

namespace {

// aCode is written only on failure. The socket is non-blocking from its creation, so connect
// returns at once instead of waiting for the peer.
int NouveauSocketTcp(int& aCode) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        aCode = CodeErreurSocket(errno);
    else
        EnvoyerSansDelai(fd);
    return fd;
}

// Resolves an IPv4 text or a host name; the first IPv4 address.
bool ResoudreIPv4(const QString& aHote, in_addr& aAdresse, int& aCode) {
    const QByteArray hote = aHote.toUtf8();
    // A numeric address is tried first and needs no resolver. A host name goes to getaddrinfo,
    // which blocks the calling thread until it answers.
    if (::inet_pton(AF_INET, hote.constData(), &aAdresse) == 1) return true;
    addrinfo indices{};
    indices.ai_family = AF_INET;
    indices.ai_socktype = SOCK_STREAM;
    addrinfo* resultat = nullptr;
    const int r = ::getaddrinfo(hote.constData(), nullptr, &indices, &resultat);
    if (r != 0 || !resultat) {
        aCode = r != 0 ? CodeErreurResolution(r, errno) : cSocketErreurHoteInconnu;
        return false;
    }
    // The address is copied out before the list is freed. The cast holds because the hints ask for
    // AF_INET alone.
    aAdresse = reinterpret_cast<const sockaddr_in*>(resultat->ai_addr)->sin_addr;
    ::freeaddrinfo(resultat);
    return true;
}

}  // namespace

SocketTcp::SocketTcp(PortSockets* aPort)
    : m_port(aPort ? aPort : &PortSocketsSysteme()), m_vivant(std::make_shared<bool>(true)) {}

// Takes over a descriptor that is already connected, and Fermer will close it. OnConnecte is not
// called for such a socket.
SocketTcp::SocketTcp(int aDescripteur, PortSockets* aPort) : SocketTcp(aPort) {
    m_fd = aDescripteur;
    m_connecte = true;
    Surveiller();
}

// Callbacks in progress hold their own reference to the flag, so after this object is gone they
// read false instead of touching its members.
SocketTcp::~SocketTcp() {
    *m_vivant = false;
    Fermer();
}

void SocketTcp::Surveiller() {
    m_lecture = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_lecture.get(), &QSocketNotifier::activated, m_lecture.get(), [this] { SurLisible(); });
    m_ecriture = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Write);
    // A connected socket is writable nearly all the time, so this notifier would fire without end
    // if left on. It starts enabled only to learn the outcome of a connection, which is why
    // m_connexionEnCours must be set before this method runs.
    m_ecriture->setEnabled(m_connexionEnCours);
    QObject::connect(m_ecriture.get(), &QSocketNotifier::activated, m_ecriture.get(),
                     [this] { SurInscriptible(); });
}

// Drops any earlier connection first. True means only that the attempt has started: success
// arrives through OnConnecte and a later failure through OnErreur.
bool SocketTcp::Connecter(const QString& aHote, uint16_t aPort, int& aCode) {
    Fermer();
    aCode = cSocketErreurAucune;
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(aPort);
    if (!ResoudreIPv4(aHote, adresse.sin_addr, aCode)) return false;
    const int fd = NouveauSocketTcp(aCode);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0 &&
        errno != EINPROGRESS) {
        // Read before close, which may change errno.
        aCode = CodeErreurSocket(errno);
        ::close(fd);
        return false;
    }
    // Even an immediate success is reported from the loop, as every other outcome is.
    m_fd = fd;
    m_connexionEnCours = true;
    Surveiller();
    return true;
}

// Can be called at any time and more than once, and calls no callback: those who need OnDeconnecte
// call it themselves afterwards.
void SocketTcp::Fermer() {
    // Deleting a notifier from inside its own signal is not allowed: hand it to the loop.
    for (auto* n : {&m_lecture, &m_ecriture})
        if (*n) {
            (*n)->setEnabled(false);
            n->release()->deleteLater();
        }
    // The notifiers are off by now. Closing first would leave them watching a number that the
    // system may already have given to another descriptor.
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_connecte = false;
    m_connexionEnCours = false;
    m_adresseDistanteConnue = false;
    m_enAttenteLecture = -1;
}

// Ends the sending side but keeps the descriptor open for aDelaiMs, so queued bytes can still
// reach the peer. Closing at once with unread input can make TCP reset the connection and lose
// them. Without a connection or an event loop to run the timer, it is a plain Fermer.
void SocketTcp::FermerApresEnvoi(int aDelaiMs) {
    const int fd = m_fd;
    if (fd < 0 || !m_connecte || !QCoreApplication::instance()) {
        Fermer();
        return;
    }
    m_fd = -1;  // kept open past Fermer, for the timer
    ::shutdown(fd, SHUT_WR);
    Fermer();
    // The lambda holds only the descriptor and the timer belongs to the application, so this
    // object may be destroyed or reconnected before the delay ends.
    QTimer::singleShot(aDelaiMs, QCoreApplication::instance(), [fd] { ::close(fd); });
}

// Returns how many bytes were accepted, possibly 0, or -1 with aCode set. The rest is not kept
// here: the caller sends it again when OnEcriture comes.
int64_t SocketTcp::Envoyer(const void* aOctets, int64_t aTaille, int& aCode) {
    aCode = cSocketErreurAucune;
    if (!EstConnecte()) {
        aCode = cSocketErreurNonConnecte;
        return -1;
    }
    int erreur = 0;
    int64_t n = m_port->Envoyer(m_fd, aOctets, aTaille, erreur);
    if (n < 0) {
        // The system port already turns a full buffer into 0, but a scripted port can return
        // EAGAIN as an error, and both must end the same way.
        if (erreur != EAGAIN && erreur != EWOULDBLOCK) {
            aCode = CodeErreurSocket(erreur);
            return -1;
        }
        n = 0;
    }
    // If 4000 of 10000 bytes were taken, the caller gets 4000 and the write notifier is armed, so
    // SurInscriptible calls OnEcriture once there is room.
    if (n < aTaille && m_ecriture) m_ecriture->setEnabled(true);
    return n;
}

int64_t SocketTcp::Recevoir(void* aOctets, int64_t aTaille, int& aCode) {
    aCode = cSocketErreurAucune;
    if (m_fd < 0) {
        aCode = cSocketErreurNonConnecte;
        return -1;
    }
    // Tells SurLisible that its reader did try to read. The remembered count is dropped because
    // this read makes it stale.
    m_lu = true;
    m_enAttenteLecture = -1;
    // SurLisible may have silenced the notifier after a reader took nothing; reading is what wakes
    // it again.
    if (m_lecture && !m_lecture->isEnabled()) m_lecture->setEnabled(true);
    int erreur = 0;
    const int64_t n = m_port->Recevoir(m_fd, aOctets, aTaille, erreur);
    // To the caller 0 means no bytes now, whether the stream has ended or is just idle. The end
    // itself is announced by SurLisible through OnDeconnecte.
    if (n >= 0) return n;
    if (erreur == EAGAIN || erreur == EWOULDBLOCK) return 0;
    aCode = CodeErreurSocket(erreur);
    return -1;
}

int64_t SocketTcp::OctetsEnAttente() const {
    // While OnLecture runs, the count SurLisible has just obtained is reused, which saves a second
    // system call until Recevoir drops it.
    if (m_enAttenteLecture >= 0 && m_fd >= 0) return m_enAttenteLecture;
    int n = 0;
    if (m_fd < 0 || ::ioctl(m_fd, FIONREAD, &n) != 0) return 0;
    return n;
}

sockaddr_in SocketTcp::AdresseDistante() const {
    // A zeroed address, whose family is not AF_INET, stands for "none"; TexteAdresseDistante tests
    // the family and gives an empty text.
    if (m_fd < 0) return sockaddr_in{};
    if (m_adresseDistanteConnue) return m_adresseDistante;
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (::getpeername(m_fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) return sockaddr_in{};
    // A connected socket's peer never changes; one still connecting has none yet.
    if (m_connecte) {
        m_adresseDistante = a;
        m_adresseDistanteConnue = true;
    }
    return a;
}

sockaddr_in SocketTcp::AdresseLocale() const {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) return sockaddr_in{};
    return a;
}

QString SocketTcp::TexteAdresseDistante() const {
    const sockaddr_in a = AdresseDistante();
    if (a.sin_family != AF_INET) return {};
    char texte[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a.sin_addr, texte, sizeof texte);
    return QString::fromLatin1(texte);
}

// Nothing of this object is used after the call. A caller that goes on must hold m_vivant and test
// it first, as SurLisible does.
void SocketTcp::Appeler(const std::function<void()>& aRappel) {
    // A copy: the callee may destroy this socket, and its callbacks with it.
    if (const auto rappel = aRappel) rappel();
}

// Reports the error while the descriptor is still open, so the handler can still ask for
// addresses, then closes and reports the disconnection. A failed connection attempt takes this
// path too, so OnDeconnecte can follow without any OnConnecte before it.
void SocketTcp::Rompre(EvenementErreurSocket aEvenement, int aCode) {
    const std::shared_ptr<bool> vivant = m_vivant;
    if (OnErreur) {
        const auto surErreur = OnErreur;
        surErreur(aEvenement, aCode);
        if (!*vivant) return;
    }
    // A handler that already called Fermer gets no OnDeconnecte.
    const bool etaitOuvert = m_fd >= 0;
    Fermer();
    if (etaitOuvert) Appeler(OnDeconnecte);
}

void SocketTcp::SurLisible() {
    // While a connection is being made, its outcome is left to SurInscriptible.
    if (!m_connecte || m_fd < 0) return;
    const int64_t enAttente = OctetsEnAttente();
    if (enAttente > 0) {
        const std::shared_ptr<bool> vivant = m_vivant;
        // Lowered before the callback and raised by Recevoir, so afterwards it shows whether the
        // reader read at all.
        m_lu = false;
        m_enAttenteLecture = enAttente;
        Appeler(OnLecture);
        if (*vivant) m_enAttenteLecture = -1;
        // A reader that takes nothing (a refused peer) would be woken again at once,
        // forever: the socket stays quiet until the next Recevoir.
        if (*vivant && !m_lu && m_lecture) m_lecture->setEnabled(false);
        return;
    }
    // Readable with nothing waiting: the end of the stream, or an error.
    char octet;
    // MSG_PEEK leaves the byte in place. A positive result means that data arrived after the count
    // was taken, and the reader must still find all of it.
    const ssize_t n = ::recv(m_fd, &octet, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n > 0) {
        Appeler(OnLecture);
    } else if (n == 0) {
        // Closed before the callback, so that a handler may call Connecter at once; closing
        // afterwards would end the new connection.
        Fermer();
        Appeler(OnDeconnecte);
    } else if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
        Rompre(EvenementErreurSocket::Reception, CodeErreurSocket(errno));
    }
}

void SocketTcp::SurInscriptible() {
    if (m_fd < 0) return;
    // Each arming gives one event. If the next Envoyer is again only partly accepted, it arms the
    // notifier once more.
    if (m_ecriture) m_ecriture->setEnabled(false);
    if (m_connexionEnCours) {
        int erreur = 0;
        socklen_t n = sizeof erreur;
        // Writable only means that the attempt is over. SO_ERROR tells how it ended, with 0 for
        // success.
        if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &erreur, &n) != 0) erreur = errno;
        m_connexionEnCours = false;
        if (erreur != 0) {
            Rompre(EvenementErreurSocket::Connexion, CodeErreurSocket(erreur));
            return;
        }
        m_connecte = true;
        Appeler(OnConnecte);
        return;
    }
    Appeler(OnEcriture);
}

// --- a listener

ServeurTcp::ServeurTcp(PortSockets* aPort)
    : m_port(aPort ? aPort : &PortSocketsSysteme()), m_vivant(std::make_shared<bool>(true)) {}

ServeurTcp::~ServeurTcp() {
    *m_vivant = false;
    Fermer();
}

// An empty address listens on all interfaces; otherwise it must be a numeric IPv4 address, as
// names are not resolved here. With port 0 the system picks a free port, which PortEcoute then
// returns.
bool ServeurTcp::Ecouter(const QString& aAdresse, uint16_t aPort, int& aCode) {
    Fermer();
    aCode = cSocketErreurAucune;
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(aPort);
    adresse.sin_addr.s_addr = htonl(INADDR_ANY);
    if (!aAdresse.isEmpty() &&
        ::inet_pton(AF_INET, aAdresse.toLatin1().constData(), &adresse.sin_addr) != 1) {
        aCode = cSocketErreurAdresseIndisponible;
        return false;
    }
    const int fd = NouveauSocketTcp(aCode);
    if (fd < 0) return false;
    // Must be set before bind. It lets a restarted server take its port again while old
    // connections are still in TIME_WAIT.
    const int oui = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        aCode = CodeErreurSocket(errno);
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { SurAcceptation(); });
    return true;
}

// Connections already handed over are not affected, since each SocketTcp owns its descriptor. The
// pause is cleared too, so a later Ecouter accepts from the start.
void ServeurTcp::Fermer() {
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier.release()->deleteLater();
    }
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_enPause = false;
}

uint16_t ServeurTcp::PortEcoute() const {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) return 0;
    return ntohs(a.sin_port);
}

void ServeurTcp::SurAcceptation() {
    const std::shared_ptr<bool> vivant = m_vivant;
    // Takes every waiting connection until accept reports EAGAIN. The conditions are tested again
    // on each round because a callback may destroy, close or pause the listener, and *vivant comes
    // first since the others read members.
    while (*vivant && m_fd >= 0 && !m_enPause) {
        int erreur = 0;
        const int fd = m_port->Accepter(m_fd, erreur);
        if (fd < 0) {
            // The call was interrupted or that client gave up while queued; the next one may be
            // fine.
            if (erreur == EINTR || erreur == ECONNABORTED) continue;
            if (erreur == EAGAIN || erreur == EWOULDBLOCK) return;
            if (erreur == EMFILE || erreur == ENFILE || erreur == ENOBUFS || erreur == ENOMEM) {
                // The connection stays in the backlog and the notifier would fire again
                // at once: stop listening for a while so that others may free descriptors.
                m_enPause = true;
                if (m_notifier) m_notifier->setEnabled(false);
                const std::weak_ptr<bool> temoin = m_vivant;
                // The timer is tied to the notifier, which Fermer discards, and the witness covers
                // a destroyed listener, so neither is resumed by a late timer.
                QTimer::singleShot(PauseSaturationMs, m_notifier.get(), [this, temoin] {
                    if (const auto v = temoin.lock(); v && *v) Reprendre();
                });
            }
            // Comes after the pause is set up and just before the return, so the handler may close
            // or destroy the listener.
            if (const auto surErreur = OnErreur) {
                int code = CodeErreurSocket(erreur);
                surErreur(EvenementErreurSocket::Acceptation, code);
            }
            return;
        }
        // Owned from here on: with no OnAcceptation set, the connection is closed at the end of
        // the round.
        auto socket = std::make_unique<SocketTcp>(fd, m_port);
        // A copy: the callee may destroy this listener, and its callbacks with it.
        if (const auto surAcceptation = OnAcceptation) surAcceptation(std::move(socket));
    }
}

void ServeurTcp::Reprendre() {
    // Cleared first, since the loop in SurAcceptation does not run while it is set.
    m_enPause = false;
    if (m_fd < 0 || !m_notifier) return;
    m_notifier->setEnabled(true);
    // What queued during the pause is taken now, not at the next arrival.
    SurAcceptation();
}

// --- the system's network tables

QString NomMachineLocale() {
    char nom[256] = {};
    // The last byte is held back and stays zero, because a truncated name may come without its
    // terminator.
    if (::gethostname(nom, sizeof nom - 1) != 0) return {};
    return QString::fromLocal8Bit(nom);
}

QStringList AdressesLocales() {
    QStringList r;
    ifaddrs* liste = nullptr;
    if (::getifaddrs(&liste) != 0) return r;
    for (ifaddrs* i = liste; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        char texte[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr, texte,
                    sizeof texte);
        const QString t = QString::fromLatin1(texte);
        if (!r.contains(t)) r.append(t);
    }
    ::freeifaddrs(liste);
    return r;
}

// Looks a service name up in the system's services database: "http" with "tcp" normally gives 80.
// An unknown name or a failed lookup gives -1.
int PortService(const QString& aNom, const QString& aProtocole) {
    const QByteArray nom = aNom.toLatin1();
    const QByteArray protocole = aProtocole.toLatin1();
    servent resultat{};
    servent* trouve = nullptr;
    char tampon[1024];
    if (::getservbyname_r(nom.constData(), protocole.constData(), &resultat, tampon, sizeof tampon,
                          &trouve) != 0 ||
        !trouve)
        return -1;
    // The port is stored in network byte order. The number is copied out, so nothing refers to the
    // local buffer after the return.
    return ntohs(uint16_t(trouve->s_port));
}

namespace {

// The inode of the first socket of a /proc/net table whose local port is aPort; lines
// with inode 0 (connections in TIME_WAIT, which no process holds) are passed over.
QByteArray InodePortTableSockets(const QString& aTable, uint16_t aPort) {
    // The table: "sl local_address rem_address st ... uid timeout inode", the local port
    // in hexadecimal after the colon.
    QFile table(aTable);
    if (!table.open(QIODevice::ReadOnly)) return {};
    // Skips the line of column titles.
    table.readLine();
    while (!table.atEnd()) {
        // simplified folds runs of spaces into one, so the columns keep fixed positions: 1 is the
        // local address and 9 the inode.
        const QList<QByteArray> champs = table.readLine().simplified().split(' ');
        if (champs.size() < 10) continue;
        const QByteArray& local = champs[1];
        const qsizetype deuxPoints = local.lastIndexOf(':');
        bool ok = false;
        // For "0100007F:1F90" the part after the colon is hexadecimal 1F90, port 8080. A failed
        // conversion returns 0, so ok is tested as well, or a malformed line would match port 0.
        if (deuxPoints < 0 || local.mid(deuxPoints + 1).toUInt(&ok, 16) != aPort || !ok) continue;
        if (champs[9] == "0") continue;
        return champs[9];
    }
    return {};
}

}  // namespace

// Works in two steps: the port gives a socket inode from the network tables, then the open
// descriptors of each process are searched for a link to that inode. Descriptors that the caller
// may not read are passed over, so false can also mean that the owner is out of sight.
bool ProgrammeUtilisantPort(bool aUdp, uint16_t aPort, QString& aNom) {
    aNom.clear();
    // A socket bound to both families shows in the IPv6 table only.
    const QString base = aUdp ? QStringLiteral("/proc/net/udp") : QStringLiteral("/proc/net/tcp");
    QByteArray inode = InodePortTableSockets(base, aPort);
    if (inode.isEmpty()) inode = InodePortTableSockets(base + QLatin1Char('6'), aPort);
    if (inode.isEmpty()) return false;
    const QString cible = QStringLiteral("socket:[%1]").arg(QString::fromLatin1(inode));
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.isEmpty() || !pid.at(0).isDigit()) continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        // These links point to names such as "socket:[1234]" that exist nowhere as files, and Qt
        // lists such broken links only under QDir::System.
        for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            char lien[64] = {};
            const QByteArray chemin = fds.filePath(fd).toLocal8Bit();
            const ssize_t n = ::readlink(chemin.constData(), lien, sizeof lien - 1);
            // readlink adds no terminator, so the length goes with the text. A longer target is
            // cut at 63 bytes and cannot equal the much shorter name sought.
            if (n <= 0 || QLatin1StringView(lien, n) != cible) continue;
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
            if (!comm.open(QIODevice::ReadOnly)) return false;
            // The kernel cuts this name to 15 characters and ends it with a newline, which trimmed
            // removes.
            aNom = QString::fromLocal8Bit(comm.readAll()).trimmed();
            return !aNom.isEmpty();
        }
    }
    return false;
}

}  // namespace orv::platform
