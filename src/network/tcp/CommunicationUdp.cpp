/*
 * Runs presence discovery over one UDP socket. A datagram goes from LireDatagrammes to
 * RecevoirDatagramme, which finds or creates the sender's peer and passes the bytes to the
 * inherited decoder; the registered handlers then answer through EnvoyerPaquet and
 * EnvoyerDatagramme. FPairs holds the peers, and the client and server classes each keep a side
 * table under the same numbers, filled by PairAjoute and emptied by PairRetire. Listener events
 * may remove peers or stop the component in the middle of a call, so several methods copy, look up
 * again or delay freeing what they use.
 */
#include "network/tcp/CommunicationUdp.h"

#include <arpa/inet.h>

#include <QHostAddress>
#include <QUdpSocket>
#include <algorithm>
#include <cstring>

#include "foundation/runtime/InformationApplication.h"
#include "network/tcp/AdresseIP.h"
#include "network/tcp/TraceSimple.h"

namespace orv {

namespace {

// How long an own broadcast is waited for before it stops being recognised, in days.
constexpr TDateTime cDureeEchoDiffusion = 2.0 / 86400.0;
// Bounds FEchos: broadcasts that are never heard back would otherwise pile up, since nothing else
// removes an expired entry while the component stays active.
constexpr size_t cNombreMaxEchosDiffusion = 16;

// Both sides are in network order, so the raw values compare directly. The port counts: two
// programs on one computer are two different peers.
bool MemeAdresse(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

QString TexteAdresse(const sockaddr_in& a) {
    char texte[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a.sin_addr, texte, sizeof texte);
    return QString::fromLatin1(texte);
}

void TracerUdp(QStringView aFormat, std::initializer_list<FormatArg> aArgs) {
    // Tested first so that no text is formatted while the trace is off.
    if (TTraceSimple::EstActif_2(TCommunicationIp::cNomTraceDebug, 1))
        TTraceSimple::FormatterEtTracer_2(TCommunicationIp::cNomTraceDebug, aFormat, aArgs);
}

}  // namespace

// --- presence request

QByteArray TypeDemandePresence::Octets() const {
    QByteArray r;
    r.append(char(GenreProcess));
    VersionAttendue.EcrireOctets(r);
    return r;
}

bool TypeDemandePresence::LireOctets(QByteArrayView AOctets) {
    // Byte 0 is the kind, byte 1 the length, bytes 2 to 11 the characters. The exact size makes
    // the slice below valid for whatever length byte arrives: 3 takes bytes 2 to 4, 200 is cut to
    // 10 and takes bytes 2 to 11.
    if (AOctets.size() != qsizetype(cTailleDemandePresence)) return false;
    TypeChaineCourteAnsi<10> version;
    // The bytes after the characters are not read: a length beyond 10 is cut to 10.
    version.DepuisChaineFixeAnsi(
        AOctets.sliced(2, std::min<qsizetype>(uint8_t(AOctets[1]), TypeChaineCourteAnsi<10>::Largeur)));
    GenreProcess = uint8_t(AOctets[0]);
    VersionAttendue = version;
    return true;
}

// ---------------------------------------------------------------------------
// TCommunicationUdp

TCommunicationUdp::TCommunicationUdp(IFabriqueMinuteries* aMinuteries)
    : FMinuteries(aMinuteries ? aMinuteries : &MinuteriesSysteme()) {
    Protocole = DP_UDP;
    // The carriers belong to the order table of every component, but nothing that
    // arrives over UDP is authenticated: they are read only far enough to be reported.
    auto ignorer = [this](bool aEnvoi) {
        // Captures aEnvoi by value because the handler outlives this constructor; the flag selects
        // which of the two carrier layouts is parsed.
        return [this, aEnvoi](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t* p,
                              uint32_t n) {
            TypeEnvoiOrdreReseau carrier;
            const bool lu =
                aEnvoi ? LireEnvoiOrdreReseau(p, n, carrier) : LireReponseOrdreReseau(p, n, carrier);
            // A carrier that cannot be parsed is still reported, with an empty class name.
            const QString classe = lu ? carrier.Classe.Vue().toString() : QString();
            TracerUdp(u"TCommunicationUdp(%x).Ordre réseau ignoré (%s)", {Identifiant(), classe});
            if (FEcouteur) FEcouteur->OnOrdreReseauIgnore(*this, classe);
            return true;
        };
    };
    AjouterOrdre(CM_ENVOYER_OrdreReseau, QStringLiteral("CM_ENVOYER_OrdreReseau"),
                 cTailleFixeEnvoiOrdreReseau, TailleMaximaleOrdre, ignorer(true));
    AjouterOrdre(CM_REPONDRE_OrdreReseau, QStringLiteral("CM_REPONDRE_OrdreReseau"),
                 cTailleFixeReponseOrdreReseau, TailleMaximaleOrdre, ignorer(false));
}

TCommunicationUdp::~TCommunicationUdp() {
    // Cleared directly rather than through SupprimerPair: the derived part is already destroyed
    // here, and SupprimerPair calls PairRetire and SignalerChangement, which are pure virtual at
    // this level. The listener therefore hears nothing about these peers.
    FPairs.clear();
    FermerSocket();
}

uint16_t TCommunicationUdp::PortEcoute() const {
    // Asks the socket rather than PortLocal: when port 0 was requested, this gives the port the
    // system picked.
    return FSocket ? FSocket->localPort() : 0;
}

// Returns a copy of the numbers, in ascending order, so a caller can remove peers while walking
// through it, as DesactiverCommunication does.
std::vector<int32_t> TCommunicationUdp::Pairs() const {
    std::vector<int32_t> r;
    for (const auto& [n, p] : FPairs) r.push_back(n);
    return r;
}

// aAdresse is left untouched when the peer is unknown.
bool TCommunicationUdp::AdressePair(int32_t aIdentConnexion, sockaddr_in& aAdresse) const {
    const TPair* p = ChercherPair(aIdentConnexion);
    if (p) aAdresse = p->Adresse;
    return p != nullptr;
}

// The pointer stays good while other peers come and go, because the map holds each peer through
// its own allocation. It dies with SupprimerPair on that number.
TCommunicationUdp::TPair* TCommunicationUdp::ChercherPair(int32_t aIdent) const {
    const auto i = FPairs.find(aIdent);
    return i == FPairs.end() ? nullptr : i->second.get();
}

// --- activation

bool TCommunicationUdp::ActiverCommunication() {
    TracerUdp(
        u"TCommunicationUdp(%x).ActiverCommunication (port local = \"%s\", adresse locale = \"%s\") --->",
        {Identifiant(), PortLocal, AdresseLocale});
    FDerniereErreur = 0;
    // A negative result means the text is no usable port. The exception leaves before
    // FermerSocket, so a socket that was already open stays open. Port 0 is accepted and lets the
    // system choose.
    const int port = PortDeTexte(PortLocal, QStringLiteral("udp"));
    if (port < 0) throw EConversionPortImpossible(PortLocal);
    FermerSocket();
    FSocket = std::make_unique<QUdpSocket>();
    // AnyIPv4 rather than Any: peers are stored as sockaddr_in, so only IPv4 senders can be
    // represented.
    const QHostAddress adresse = AdresseLocale.isEmpty() || AdresseLocale == u"0.0.0.0"
                                     ? QHostAddress(QHostAddress::AnyIPv4)
                                     : QHostAddress(AdresseLocale.trimmed());
    // A given port is shared: a second server on it must hear the first answer it. A
    // port the system picks is this socket's alone.
    const QAbstractSocket::BindMode partage =
        port == 0 ? QAbstractSocket::DontShareAddress
                  : QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint;
    if (!FSocket->bind(adresse, uint16_t(port), partage)) {
        // Error and text are copied out first, since the reset below destroys the socket that
        // holds them.
        const QAbstractSocket::SocketError erreur = FSocket->error();
        const QString texte = FSocket->errorString();
        FSocket.reset();
        FDerniereErreur = int(erreur);
        if (erreur == QAbstractSocket::AddressInUseError) throw EActivationImpossible(DP_UDP, port);
        throw EErreurReseau(int(erreur), texte);
    }
    // Qt sets SO_BROADCAST on every UDP socket it opens.
    QObject::connect(FSocket.get(), &QUdpSocket::readyRead, FSocket.get(), [this] { LireDatagrammes(); });
    FAdressesLocales = AdressesLocales();
    // Broadcasts noted for an earlier socket must not hide datagrams from this one.
    FEchos.clear();
    const bool r = TCommunicationIp::ActiverCommunication();
    // Comes last because Demarrer may broadcast at once: it needs the bound socket, and the server
    // side also reads its port from it.
    Demarrer();
    TracerUdp(u"TCommunicationUdp(%x).ActiverCommunication () <---", {Identifiant()});
    return r;
}

bool TCommunicationUdp::DesactiverCommunication(uint8_t aMode) {
    TracerUdp(u"TCommunicationUdp(%x).DesactiverCommunication () --->", {Identifiant()});
    // The order matters. Arreter stops the client's request timer first; the socket is closed
    // before the peers go, so anything a listener tries to send while hearing of the removals is
    // dropped by EnvoyerDatagramme.
    Arreter();
    const bool r = TCommunicationIp::DesactiverCommunication(aMode);
    FermerSocket();
    for (int32_t n : Pairs()) SupprimerPair(n);
    TracerUdp(u"TCommunicationUdp(%x).DesactiverCommunication () <---", {Identifiant()});
    return r;
}

void TCommunicationUdp::FermerSocket() {
    if (!FSocket) return;
    // Cuts the readyRead connection first, so a socket waiting for deleteLater cannot call
    // LireDatagrammes again. Releasing FSocket also leaves it null, which ends the loop there.
    FSocket->disconnect();
    FSocket->close();
    // A handler may stop the component while the socket is delivering its datagrams.
    if (FEnLecture)
        FSocket.release()->deleteLater();
    else
        FSocket.reset();
}

// --- reception

void TCommunicationUdp::LireDatagrammes() {
    static thread_local QByteArray tampon(cTailleMaxDatagramme, Qt::Uninitialized);
    // Saved and restored rather than set to false, so that a nested call does not clear the flag
    // while the outer loop is still using the socket.
    const bool enLecture = FEnLecture;
    FEnLecture = true;
    // FSocket is tested again on every turn because decoding the previous datagram may have closed
    // it.
    while (FSocket && FSocket->hasPendingDatagrams()) {
        QHostAddress hote;
        quint16 port = 0;
        // A datagram longer than the buffer is cut to cTailleMaxDatagramme; the rest of it is
        // lost.
        const qint64 n = FSocket->readDatagram(tampon.data(), cTailleMaxDatagramme, &hote, &port);
        if (n < 0) {
            FDerniereErreur = int(FSocket->error());
            break;
        }
        // toIPv4Address and port are in host order, while peers are stored and compared in network
        // order, hence the conversions.
        sockaddr_in emetteur{};
        emetteur.sin_family = AF_INET;
        emetteur.sin_addr.s_addr = htonl(hote.toIPv4Address());
        emetteur.sin_port = htons(port);
        RecevoirDatagramme(emetteur, tampon.constData(), n);
    }
    FEnLecture = enLecture;
}

bool TCommunicationUdp::EstEmissionPropre(const sockaddr_in& aEmetteur, const char* aOctets,
                                          int64_t aTaille) {
    // Only a sender with this socket's port and one of this computer's addresses can be the socket
    // itself; the others skip the byte comparison.
    if (ntohs(aEmetteur.sin_port) != PortEcoute() || !FAdressesLocales.contains(TexteAdresse(aEmetteur)))
        return false;
    // Another program on this computer may share the port (a second server): only the
    // copy of a datagram this socket broadcast is its own.
    const QByteArrayView octets(aOctets, aTaille);
    const TDateTime maintenant = FMinuteries->Maintenant();
    for (auto i = FEchos.begin(); i != FEchos.end(); ++i) {
        // Times are in days, so the limit is 2 seconds: a broadcast noted at 10:00:00 is no longer
        // recognised at 10:00:03. Expired entries are passed over here and leave when the queue is
        // full or at the next activation.
        if (maintenant - i->first > cDureeEchoDiffusion) continue;
        if (i->second == octets) {
            // One entry answers for one copy. The same packet broadcast twice is noted twice, and
            // each copy heard back uses up one note.
            FEchos.erase(i);
            return true;
        }
    }
    return false;
}

void TCommunicationUdp::RecevoirDatagramme(const sockaddr_in& aEmetteur, const char* aOctets,
                                           int64_t aTaille) {
    if (!FActif) return;
    // Tested before AccepterDatagramme, so on the server an own broadcast never reaches the
    // presence limitation, and before PairDe, so the component does not list itself as a peer.
    if (EstEmissionPropre(aEmetteur, aOctets, aTaille)) return;
    if (!AccepterDatagramme() || aTaille <= 0) return;
    TPair* pair = PairDe(aEmetteur);
    if (!pair) return;
    // Kept alive: a handler may remove the peer, or stop everything, while its bytes
    // are decoded.
    const std::shared_ptr<TBufferDynamique> entree = pair->Entree;
    if (!entree->Put(aOctets, aTaille)) return;
    // ConnexionEmettrice returns FIdentEnLecture during decoding. The earlier value is put back
    // afterwards so that a nested call leaves the outer datagram's sender in place. From the
    // decoding on, pair may be dangling; only entree is used.
    const int32_t precedent = FIdentEnLecture;
    FIdentEnLecture = pair->Ident;
    TraiterDonneesRecues(*entree, aEmetteur, QString(), TypeFormatFluxDonnees{});
    FIdentEnLecture = precedent;
    // A packet never spans two datagrams: what is left is a truncated one, and keeping
    // it would let any sender pile bytes up here and spoil its next datagram.
    entree->Clear();
}

TCommunicationUdp::TPair* TCommunicationUdp::PairDe(const sockaddr_in& aAdresse) {
    for (auto& [n, p] : FPairs)
        if (MemeAdresse(p->Adresse, aAdresse)) {
            // Any accepted datagram from the peer restarts its 20 s of silence, whatever it
            // contains.
            p->TimerInactivite->SetActif(true);
            return p.get();
        }
    // A refusal is not remembered: the listener is asked again at the sender's next datagram.
    if (FEcouteur && !FEcouteur->OnDemandeCreationInfosDistant(aAdresse)) return nullptr;
    auto pair = std::make_unique<TPair>();
    pair->Adresse = aAdresse;
    // Numbers only go up and are not reset by a new activation, so a number kept by the owner does
    // not come to mean another peer.
    pair->Ident = FIdentSuivant++;
    const int32_t ident = pair->Ident;
    pair->TimerInactivite = FMinuteries->CreerMinuterie(cDelaiInactivitePresence, *this);
    pair->TimerInactivite->SetActif(true);
    TPair& r = *pair;
    // Inserted before PairAjoute, because the server's version sends a host request to this number
    // at once and EnvoyerPaquet must find it in the table. The reference r survives the move,
    // which transfers only the pointer.
    FPairs.emplace(ident, std::move(pair));
    PairAjoute(r);
    SignalerChangement();
    // Looked up again because the listener told of the change may have removed the peer; the
    // result is then null and the caller drops the datagram.
    return ChercherPair(ident);
}

void TCommunicationUdp::SupprimerPair(int32_t aIdentConnexion) {
    const auto i = FPairs.find(aIdentConnexion);
    if (i == FPairs.end()) return;
    // Told while the entry is still in both tables, so the listener can still ask for the peer's
    // address.
    if (FEcouteur) FEcouteur->OnSuppressionConnexion(*this, aIdentConnexion);
    PairRetire(aIdentConnexion);
    // Taken out before it is freed: its timer may be the one ticking.
    std::unique_ptr<TPair> pair = std::move(i->second);
    FPairs.erase(i);
    if (pair->TimerInactivite) pair->TimerInactivite->SetActif(false);
    SignalerChangement();
}

void TCommunicationUdp::Tick(IMinuterie& aMinuterie) {
    for (const auto& [n, p] : FPairs)
        if (&aMinuterie == p->TimerInactivite.get()) {
            // The erased entry invalidates the loop's position, so the method must return at once.
            // The number is passed by value and outlives the entry.
            SupprimerPair(n);
            return;
        }
}

bool TCommunicationUdp::TraiterDeconnexion(const sockaddr_in&, const TypeInfosEchange& aInfosEchange,
                                           const uint8_t*, uint32_t) {
    SupprimerPair(aInfosEchange.IdentConnexion);
    return false;
}

// --- emission

void TCommunicationUdp::DemanderPresence() {
    TypeDemandePresence demande;
    demande.GenreProcess = GenreProcess;
    demande.VersionAttendue = VersionAttendue.left(10);
    const QByteArray o = demande.Octets();
    EnvoyerOrdre(DestinationDiffusion(), CM_DEMANDER_PRESENCE, o.constData(), uint32_t(o.size()));
}

void TCommunicationUdp::EnvoyerPaquet(const TypeInfosEchange& aDestination, const QByteArray& aPaquet) {
    switch (aDestination.Genre) {
        case GE_TousConnectes:
            for (const auto& [n, p] : FPairs) EnvoyerDatagramme(p->Adresse, aPaquet);
            break;
        case GE_Unique:
            // An unknown number sends nothing and reports nothing: the peer may have gone since
            // the caller took its number.
            if (const TPair* p = ChercherPair(aDestination.IdentConnexion))
                EnvoyerDatagramme(p->Adresse, aPaquet);
            break;
        case GE_Diffusion: {
            const int port = PortDeTexte(PortServeur, QStringLiteral("udp"));
            const QHostAddress hote(AdresseDiffusion.trimmed());
            // The address must be a literal IPv4 one, as QHostAddress resolves no names. Port 0,
            // valid for listening, is no destination.
            if (port <= 0 || hote.protocol() != QAbstractSocket::IPv4Protocol) {
                TracerUdp(u"TCommunicationUdp(%x).Diffusion impossible (%s:%s)",
                          {Identifiant(), AdresseDiffusion, PortServeur});
                break;
            }
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(hote.toIPv4Address());
            a.sin_port = htons(uint16_t(port));
            // What comes back to this socket from itself is recognised by its bytes.
            if (port == PortEcoute()) {
                // Noted before sending, dropping the oldest when full. A client on a port of its
                // own that broadcasts to another port notes nothing.
                if (FEchos.size() >= cNombreMaxEchosDiffusion) FEchos.pop_front();
                FEchos.emplace_back(FMinuteries->Maintenant(), aPaquet);
            }
            EnvoyerDatagramme(a, aPaquet);
            break;
        }
        default:
            break;
    }
}

void TCommunicationUdp::EnvoyerDatagramme(const sockaddr_in& aAdresse, const QByteArray& aOctets) {
    // Without a socket the datagram is silently dropped, which lets callers send during or after a
    // stop.
    if (!FSocket) return;
    const QHostAddress hote(ntohl(aAdresse.sin_addr.s_addr));
    if (FSocket->writeDatagram(aOctets, hote, ntohs(aAdresse.sin_port)) < 0) {
        // Discovery goes on: the next request or answer is another try. A datagram
        // that would block is not an error.
        if (FSocket->error() != QAbstractSocket::TemporaryError) {
            FDerniereErreur = int(FSocket->error());
            TracerUdp(u"TCommunicationUdp(%x).Erreur d'envoi %d (%s)",
                      {Identifiant(), FDerniereErreur, FSocket->errorString()});
        }
    }
}

// ---------------------------------------------------------------------------
// TCommunicationUdpClient

TCommunicationUdpClient::TCommunicationUdpClient(IFabriqueMinuteries* aMinuteries)
    : TCommunicationUdp(aMinuteries),
      FTimerPresence(Minuteries().CreerMinuterie(cDelaiDemandePresence, *this)) {
    GenreProcess = GP_Client;
    AjouterOrdre(CM_SIGNALER_PRESENCE, QStringLiteral("CM_SIGNALER_PRESENCE"), 0, 0,
                 [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t*, uint32_t) {
                     // Second step of discovery: a server that announces itself is asked for its
                     // host record, and TraiterEnvoiHost fills the entry when it comes.
                     if (FServeurs.count(i.IdentConnexion)) DemanderHost(DestinationDe(i.IdentConnexion));
                     return true;
                 });
}

TCommunicationUdpClient::~TCommunicationUdpClient() {
    FTimerPresence->SetActif(false);
}

void TCommunicationUdpClient::Tick(IMinuterie& aMinuterie) {
    // Timers are told apart by address: the request timer is handled here, the peers' silence
    // timers by the base class.
    if (&aMinuterie == FTimerPresence.get())
        DemanderPresence();
    else
        TCommunicationUdp::Tick(aMinuterie);
}

void TCommunicationUdpClient::PairAjoute(TPair& aPair) {
    // Visible stays false and the name, base and TCP port stay empty until the host record
    // arrives.
    TypeServeurIP s;
    s.Adresse = aPair.Adresse;
    s.IdentConnexion = aPair.Ident;
    FServeurs[aPair.Ident] = s;
}

void TCommunicationUdpClient::PairRetire(int32_t aIdent) {
    FServeurs.erase(aIdent);
}

void TCommunicationUdpClient::SignalerChangement() {
    if (FEcouteur) FEcouteur->SurChangementServeursPresents(*this);
}

void TCommunicationUdpClient::Demarrer() {
    FServeurs.clear();
    FTimerPresence->SetActif(true);
    // The first tick comes only after 5 s, so one request goes out immediately.
    DemanderPresence();
}

void TCommunicationUdpClient::Arreter() {
    FTimerPresence->SetActif(false);
}

bool TCommunicationUdpClient::TraiterDemandeHost(const sockaddr_in&, const TypeInfosEchange& aInfosEchange,
                                                 const uint8_t*, uint32_t) {
    if (FServeurs.count(aInfosEchange.IdentConnexion))
        EnvoyerHostClientRempli(DestinationDe(aInfosEchange.IdentConnexion));
    return true;
}

bool TCommunicationUdpClient::TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange& aInfosEchange,
                                               const uint8_t* aParametre, uint32_t aTaille) {
    const int32_t n = aInfosEchange.IdentConnexion;
    const auto i = FServeurs.find(n);
    if (i == FServeurs.end()) return true;
    TypeEnvoiHostServeur host;
    // An unreadable record changes nothing: the entry keeps what it had, including Visible.
    if (!ConvertirHostServeur(aParametre, aTaille, host)) return true;
    TypeServeurIP& s = i->second;
    s.Fichier = host.NomFichier.TexteBorne();
    s.Host = host.Host.TexteBorne().left(30);
    s.PortTCPEcoute = host.PortTCP;
    s.IdentifiantBase = host.IdentifiantBase.TexteBorne();
    s.VersionBase = host.VersionBase;
    // Set before the events below, so the owner finds a complete entry when it reads
    // ServeursPresents. The reference s is not used after them, since a handler may remove the
    // entry.
    s.Visible = true;
    const bool reste = SignalerReceptionHostServeur(
        n, QByteArrayView(reinterpret_cast<const char*>(aParametre), qsizetype(aTaille)), host);
    // The end may have stopped discovery on it (it connected over TCP).
    if (FActif) SignalerChangement();
    // False as soon as the handler asks to stop or the component is no longer active.
    return reste && FActif;
}

// ---------------------------------------------------------------------------
// TCommunicationUdpServeur

TCommunicationUdpServeur::TCommunicationUdpServeur(IFabriqueMinuteries* aMinuteries)
    : TCommunicationUdp(aMinuteries) {
    GenreProcess = GP_Serveur;
    AjouterOrdre(
        CM_DEMANDER_PRESENCE, QStringLiteral("CM_DEMANDER_PRESENCE"), cTailleDemandePresence,
        cTailleDemandePresence,
        [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p, uint32_t n) {
            TypeDemandePresence demande;
            // A request of the wrong size or from a peer no longer listed is dropped without an
            // answer.
            if (!FClients.count(i.IdentConnexion) ||
                !demande.LireOctets(QByteArrayView(reinterpret_cast<const char*>(p), qsizetype(n))))
                return true;
            // A refused version gets no reply at all, so that client never hears this server
            // announce itself.
            if (VersionAcceptee(demande.VersionAttendue.TexteBorne()))
                EnvoyerOrdre(DestinationDe(i.IdentConnexion), CM_SIGNALER_PRESENCE);
            return true;
        });
    AjouterOrdre(CM_SIGNALER_PRESENCE, QStringLiteral("CM_SIGNALER_PRESENCE"), 0, 0,
                 [this](const sockaddr_in& a, const TypeInfosEchange& i, uint32_t, const uint8_t*, uint32_t) {
                     // Every peer heard on this side has an entry in FClients, other servers
                     // included, so the answering server is looked up there.
                     const auto c = FClients.find(i.IdentConnexion);
                     if (c != FClients.end() && FEcouteur)
                         FEcouteur->SurDetectionServeurPresent(*this, a, c->second);
                     return true;
                 });
}

TCommunicationUdpServeur::~TCommunicationUdpServeur() = default;

void TCommunicationUdpServeur::PairAjoute(TPair& aPair) {
    TypeClientIP c;
    c.Adresse = aPair.Adresse;
    c.Proto = DP_UDP;
    // Each new sender starts unauthorised, with only its address known; the host request below is
    // what brings the rest, through TraiterEnvoiHost.
    c.Statut = NonAutorise;
    c.HeureConnexion = Minuteries().Maintenant();
    c.IdentConnexion = c.IdentConnexionParent = aPair.Ident;
    FClients[aPair.Ident] = c;
    DemanderHost(DestinationDe(aPair.Ident));
}

void TCommunicationUdpServeur::PairRetire(int32_t aIdent) {
    FClients.erase(aIdent);
}

void TCommunicationUdpServeur::SignalerChangement() {
    if (FEcouteur) FEcouteur->SurChangementClientsPresents(*this);
}

void TCommunicationUdpServeur::Demarrer() {
    FClients.clear();
    if (!ChercherAutresServeurs) return;
    // Whoever else listens on this port answers this request.
    PortServeur = QString::number(PortEcoute());
    // Replaces PortServeur with the port really bound, so the request goes to the socket's own
    // port. Bound to 5000, it broadcasts to 5000 and also hears itself; EnvoyerPaquet notes the
    // packet and EstEmissionPropre discards that copy, leaving the other listeners to answer.
    DemanderPresence();
}

bool TCommunicationUdpServeur::TraiterDemandeHost(const sockaddr_in&, const TypeInfosEchange& aInfosEchange,
                                                  const uint8_t*, uint32_t) {
    if (FClients.count(aInfosEchange.IdentConnexion))
        EnvoyerHostServeurRempli(DestinationDe(aInfosEchange.IdentConnexion));
    return true;
}

bool TCommunicationUdpServeur::TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange& aInfosEchange,
                                                const uint8_t* aParametre, uint32_t aTaille) {
    const int32_t n = aInfosEchange.IdentConnexion;
    const auto i = FClients.find(n);
    if (i == FClients.end()) return true;
    TypeEnvoiHostClient host;
    if (!ConvertirHostClient(aParametre, aTaille, host)) return true;
    // A program of another family is not listed.
    const QString nom = host.Version.NomApplication.TexteBorne();
    // A record without an application name is accepted. A named one is taken only if this
    // program's own information is available and bears the same name; otherwise the entry keeps
    // its initial values and no event is sent.
    if (!nom.isEmpty()) {
        const Ref<IInformationApplication> info = InformationApplication();
        if (!info || nom != info->GetVersion().NomApplication) return true;
    }
    TypeClientIP& c = i->second;
    c.GenreClient = host.GenreProcess;
    c.GenreProduit = host.GenreProduit;
    c.Host = host.Host.TexteBorne();
    c.Version = host.Version;
    // The entry is filled before either event, so a listener reading ClientsPresents sees the new
    // values.
    SignalerReceptionHostClient(n, host);
    SignalerChangement();
    return true;
}

}  // namespace orv
