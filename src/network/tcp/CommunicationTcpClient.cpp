/*
 * Runs the client end of a TCP link to one server, either by connecting out or by listening until
 * the server connects. Activation creates the socket and queues, then socket events report the
 * link and incoming orders reach the handlers registered in the constructor. All traffic goes
 * through the single link FLien, so closing that connection deactivates the whole component. A
 * blocking send pumps the Qt event loop until a handler, a timeout or a lost link records a
 * result. Listeners and pumped events may destroy the component, so code that continues after them
 * tests a local copy of the shared flag FVivant. The login steps at the end keep the drawn mask
 * and challenge as members for later steps.
 */
#include "network/tcp/CommunicationTcpClient.h"

#include <QCoreApplication>
#include <QtEndian>
#include <cstring>

#include "foundation/application/ApplicationDB.h"
#include "foundation/application/ApplicationKestrany.h"
#include "network/frames/ChiffreurClientServeur.h"
#include "network/tcp/AdresseIP.h"
#include "network/tcp/TraceSimple.h"
#include "platform/Crypto.h"

namespace orv {

ORV_RESOURCESTRING(CommunicationTcpClient_RS_AleaIndisponible,
                   u"Le générateur aléatoire ne répond pas (%s).");

namespace {

// Bytes from the cryptographic generator; a mask or challenge of predictable bytes
// would be worse than none, so a failure raises.
void OctetsAleatoiresClient(void* aSortie, size_t aTaille) {
    platform::ErreurCrypto erreur;
    if (!platform::OctetsAleatoires(aSortie, aTaille, &erreur))
        throw Exception(LoadResString(CommunicationTcpClient_RS_AleaIndisponible), {erreur.Message});
}

// Raises on failure, because a returned 0 could not be told from a drawn 0. TirerMasque needs the
// result to stay below aBorne, otherwise its search would run past the 32 positions.
uint32_t EntierAleatoireClient(uint32_t aBorne) {
    platform::ErreurCrypto erreur;
    uint32_t valeur = 0;
    if (!platform::EntierAleatoire(aBorne, valeur, &erreur))
        throw Exception(LoadResString(CommunicationTcpClient_RS_AleaIndisponible), {erreur.Message});
    return valeur;
}

// The sign is tested while the value is still an int: once cast to 16 bits, -1 would pass for port
// 65535.
uint16_t PortClientTcp(const QString& aPort) {
    const int port = PortDeTexte(aPort);
    if (port < 0) throw EConversionPortImpossible(aPort);
    return uint16_t(port);
}

// Stops the wait loop in AttendreReponse. Without a live QCoreApplication there is no event loop
// to bring an answer, so that counts as ended, while a missing Kestrany application alone does
// not.
bool ApplicationTermineeClientTcp() {
    if (!QCoreApplication::instance() || QCoreApplication::closingDown()) return true;
    TApplicationKestrany* application = TInstanceApplicationKestrany::Instance();
    return application && application->Termine();
}

void TracerClientTcp(QStringView aTexte, std::initializer_list<FormatArg> aArguments) {
    TTraceSimple::FormatterEtTracer_2(TCommunicationIp::cNomTraceDebug, aTexte, aArguments);
}

}  // namespace

TCommunicationTcpClient::TCommunicationTcpClient(IFabriqueMinuteries* aMinuteries,
                                                 platform::PortSockets* aPort)
    : TCommunicationTcp(aMinuteries), FPort(aPort) {
    // Keep-alive is off unless the owner turns it on; LienEtabli reads this setting when it sets
    // the timer.
    EnvoiMaintienConnexion = false;
    AjouterOrdre(CM_ENVOYER_IDENT_CONNEXION, QStringLiteral("CM_ENVOYER_IDENT_CONNEXION"), 8, 16,
                 [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p,
                        uint32_t n) { return TraiterEnvoiIdentConnexion(i, p, n); });
    AjouterOrdre(CM_DEBUT_REQUETE, QStringLiteral("CM_DEBUT_REQUETE"), 0, 0,
                 [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t*, uint32_t) {
                     if (FEcouteur) FEcouteur->OnDebutRequete(*this, i.IdentConnexion);
                     return true;
                 });
    AjouterOrdre(CM_FIN_REQUETE, QStringLiteral("CM_FIN_REQUETE"), 0, 0,
                 [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t*, uint32_t) {
                     if (FEcouteur) FEcouteur->OnFinRequete(*this, i.IdentConnexion);
                     return true;
                 });
    // The sizes 5, 5 match what the handler reads, one result byte and a 32-bit value; change them
    // together.
    AjouterOrdre(CM_REPONDRE_ORDRE_UTIL, QStringLiteral("CM_REPONDRE_ORDRE_UTIL"), 5, 5,
                 [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p, uint32_t) {
                     return TraiterReponseOrdreUtil(i, p);
                 });
    // The wait succeeds whatever p[0] holds: success means that an answer came, and the caller
    // must read FResultatTraitementLong to learn what it says.
    AjouterOrdre(CM_REPONDRE_TRAITEMENT_LONG, QStringLiteral("CM_REPONDRE_TRAITEMENT_LONG"), 1, 1,
                 [this](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t* p, uint32_t) {
                     FResultatTraitementLong = p[0];
                     TerminerAttente(true);
                     return true;
                 });
    AjouterOrdre(CM_TRAITEMENT_LONG_MODIFIE, QStringLiteral("CM_TRAITEMENT_LONG_MODIFIE"),
                 cTailleMessageTraitementLongModifie, cTailleMessageTraitementLongModifie,
                 [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p, uint32_t) {
                     ChangerTraitementLong(p[0], 2, i.IdentConnexion);
                     return true;
                 });
}

// The flag falls first, so that calls still on the stack, which hold their own copy of the
// pointer, see that the object is going. The sockets are released here, while the members their
// callbacks reach still exist.
TCommunicationTcpClient::~TCommunicationTcpClient() {
    *FVivant = false;
    // The base's destructor would run only its own part of the deactivation.
    if (FActif) Desactiver(0, true);
    FSocketEcoute.reset();
    FLien.Socket.reset();
}

// --- activation

bool TCommunicationTcpClient::ActiverCommunication() {
    TracerClientTcp(
        u"TCommunicationTcpClient(%x).ActiverCommunication (port serveur = \"%s\", adresse "
        u"serveur = \"%s\") --->",
        {Identifiant(), PortServeur, AdresseServeur});
    CreerSocket();
    // The numbers of a former link must not be taken for those of the new one;
    // TraiterEnvoiIdentConnexion compares against FIdentConnexion to spot a repeat.
    FIdentConnexion = 0;
    FIdentConnexionServeur1 = 0;
    FIdentConnexionServeur2 = 0;
    // Stays false for a ModeConnexion other than 0 or 1, so such a value ends in the same cleanup
    // as a failed start.
    bool r = false;
    try {
        if (ModeConnexion == 0)
            r = ActiverConnexionServeur();
        else if (ModeConnexion == 1)
            r = ActiverEcoute();
    } catch (const Exception&) {
        // Failing to listen is reported below.
        r = false;
    }
    if (!r) {
        // Nothing of a failed start stays open.
        FSocketEcoute.reset();
        LibererSocket();
    }
    TracerClientTcp(u"TCommunicationTcpClient(%x).ActiverCommunication () <---", {Identifiant()});
    return r;
}

// A start that succeeds here does not yet mean a usable link: FConnecte stays false until the
// socket reports its connection through ConnexionSocket.
bool TCommunicationTcpClient::ActiverConnexionServeur() {
    const uint16_t port = PortClientTcp(PortServeur);
    QString adresse = AdresseServeur;
    adresse.remove(QLatin1Char(' '));
    Ref<IErreur> erreur;
    QString normalise;
    // Spaces are dropped for the address test, so "192.168. 1.10" can still be read as an address.
    // Text that does not parse is passed on as a host name, from the original string with just its
    // ends trimmed.
    const QString hote =
        TIPAddress::TryParse(adresse, erreur, normalise) ? normalise : AdresseServeur.trimmed();
    int code = 0;
    if (!FLien.Socket->Connecter(hote, port, code)) {
        ErreurSocket(FLien.Socket.get(), platform::EvenementErreurSocket::Connexion, code);
        return false;
    }
    return TCommunicationTcp::ActiverCommunication();
}

bool TCommunicationTcpClient::ActiverEcoute() {
    const uint16_t port = PortClientTcp(PortLocal);
    FSocketEcoute = std::make_unique<platform::ServeurTcp>(FPort);
    // Set before Ecouter, so that no connection can arrive without a handler.
    FSocketEcoute->OnAcceptation = [this](std::unique_ptr<platform::SocketTcp> s) {
        ConnexionAcceptee(std::move(s));
    };
    int code = 0;
    const QString adresse =
        AdresseLocale.trimmed() == QLatin1String("0.0.0.0") ? QString() : AdresseLocale.trimmed();
    if (!FSocketEcoute->Ecouter(adresse, port, code)) {
        // There is no link socket to name yet: in this mode one appears when the server connects.
        ErreurSocket(nullptr, platform::EvenementErreurSocket::General, code);
        return false;
    }
    return TCommunicationTcp::ActiverCommunication();
}

// The base goes first, while the socket still exists. The flow state is cleared so that a later
// link does not inherit it, and a pending wait ends as failed, since no answer can come over a
// closed link.
bool TCommunicationTcpClient::DesactiverCommunication(uint8_t aMode) {
    TracerClientTcp(u"TCommunicationTcpClient(%x).DesactiverCommunication () --->", {Identifiant()});
    const bool r = TCommunicationTcp::DesactiverCommunication(aMode);
    if (FLien.Socket) FLien.Socket->Fermer();
    LibererSocket();
    FSocketEcoute.reset();
    FLien.InfosFluxDonnees = TypeInfosFluxDonnees{};
    TerminerAttente(false);
    TracerClientTcp(u"TCommunicationTcpClient(%x).DesactiverCommunication () <---", {Identifiant()});
    return r;
}

void TCommunicationTcpClient::CreerSocket() {
    TCommunicationTcp::CreerSocket();
    FConnecte = false;
    // Fresh queues: nothing of a former link may leave on, or be read from, this one.
    FLien.BufferEmission = std::make_shared<TBufferDynamique>();
    FLien.BufferReception = std::make_shared<TBufferDynamique>();
    // When listening, FLien.Socket is left empty on purpose: ConnexionAcceptee takes an empty
    // pointer to mean that the place is free.
    if (ModeConnexion == 0) {
        FLien.Socket = std::make_unique<platform::SocketTcp>(FPort);
        BrancherSocket(*FLien.Socket);
    }
}

void TCommunicationTcpClient::LibererSocket() {
    FConnecte = false;
    FLien.Socket.reset();
    TCommunicationTcp::LibererSocket();
}

// Gives 0 when nothing is listening, as in the connecting mode or after deactivation.
uint16_t TCommunicationTcpClient::PortEcoute() const {
    return FSocketEcoute ? FSocketEcoute->PortEcoute() : 0;
}

// --- link events

void TCommunicationTcpClient::ConnexionAcceptee(std::unique_ptr<platform::SocketTcp> aSocket) {
    // Only the first connection of the server is served; a later one is closed here.
    if (FLien.Socket || !FActif) return;
    // Ownership moves into FLien before the events are wired, because ConnexionDuSocket recognises
    // a socket by comparing it with this pointer.
    FLien.Socket = std::move(aSocket);
    BrancherSocket(*FLien.Socket);
    // The base version is called by name: the override would also run LienEtabli, and the listener
    // would hear of the connection twice.
    TCommunicationTcp::ConnexionSocket(FLien.Socket.get());
    LienEtabli();
}

void TCommunicationTcpClient::ConnexionSocket(platform::SocketTcp* aSocket) {
    // An event from a socket that is not the current link, such as one already replaced, is
    // ignored.
    if (!ConnexionDuSocket(aSocket)) return;
    TracerClientTcp(u"TCommunicationTcpClient.ConnexionSocket() --->", {});
    TCommunicationTcp::ConnexionSocket(aSocket);
    LienEtabli();
    TracerClientTcp(u"TCommunicationTcpClient.ConnexionSocket() <---", {});
}

// Common end of both ways to get a link. FConnecte is set before the listener is told, so that it
// finds the link usable. The listener may deactivate or destroy the component, hence the two tests
// before the timer is touched.
void TCommunicationTcpClient::LienEtabli() {
    FConnecte = true;
    const std::shared_ptr<bool> vivant = FVivant;
    if (FEcouteur) FEcouteur->OnConnexion(*this, FIdentConnexion, 0);
    if (*vivant && FActif) TimerMaintien().SetActif(EnvoiMaintienConnexion);
}

// The component is deactivated before the listener hears of the loss, so a listener may activate
// it again from its callback. Both steps can destroy the object, so each is followed by a test.
// Deactivation may also free aSocket, which must not be used after it.
void TCommunicationTcpClient::DeconnexionSocket(platform::SocketTcp* aSocket) {
    if (!ConnexionDuSocket(aSocket)) return;
    TracerClientTcp(u"TCommunicationTcpClient.DeconnexionSocket() --->", {});
    FConnecte = false;
    const std::shared_ptr<bool> vivant = FVivant;
    if (FActif) Desactiver(0, true);
    if (!*vivant) return;
    if (FEcouteur) FEcouteur->OnDeconnexion(*this, FIdentConnexion, 0);
    if (!*vivant) return;
    LibererTraceDebug();
    TracerClientTcp(u"TCommunicationTcpClient.DeconnexionSocket() <---", {});
}

// Reached when an order is sent with no connected socket; it lets EnvoyerOrdreEtAttendre fail at
// once rather than run to its time limit.
void TCommunicationTcpClient::SocketNonConnecte(platform::SocketTcp*) {
    TerminerAttente(false);
}

void TCommunicationTcpClient::FermerConnexion(platform::SocketTcp* aSocket, uint8_t aMode) {
    if (ConnexionDuSocket(aSocket)) Desactiver(aMode, false);
}

void TCommunicationTcpClient::MauvaisFormatEchangeDonnees(const sockaddr_in& aAdresse,
                                                          const QString& aIdentMachine,
                                                          const QString& aRaison) {
    // The link is dropped before the base deals with the error, so no further data from this peer
    // is handled in between.
    Desactiver(0);
    TCommunicationTcp::MauvaisFormatEchangeDonnees(aAdresse, aIdentMachine, aRaison);
}

TConnexionTcp* TCommunicationTcpClient::ConnexionDuSocket(platform::SocketTcp* aSocket) {
    // The null test matters when no socket exists: a null argument would otherwise equal the empty
    // FLien.Socket and be taken for the link.
    return aSocket && aSocket == FLien.Socket.get() ? &FLien : nullptr;
}

// --- emission

void TCommunicationTcpClient::EnvoyerPaquet(const TypeInfosEchange& aDestination, const QByteArray& aPaquet) {
    // With a single peer, other kinds of destination have no meaning here and the packet is
    // dropped silently.
    if (aDestination.Genre != GE_Unique) return;
    platform::SocketTcp* socket = SocketCourante();
    if (!socket || !socket->EstConnecte()) {
        // Nothing will answer: a wait for this order must not last.
        SocketNonConnecte(socket);
        return;
    }
    EnvoyerPaquetConnexion(FLien, aPaquet);
}

void TCommunicationTcpClient::MaintienConnexion() {
    EnvoyerOrdre({FIdentConnexion, GE_Unique}, 0);
}

// Number 0 stands for the current link: with FIdentConnexion at 7, 0 gives 7 while 3 stays 3.
TypeInfosEchange TCommunicationTcpClient::DestinationConnexion(int32_t aIdentConnexion) const {
    return {aIdentConnexion ? aIdentConnexion : FIdentConnexion, GE_Unique};
}

TypeInfosEchange TCommunicationTcpClient::DestinationTraitementLongGlobal(int32_t aIdentConnexion) const {
    return DestinationConnexion(aIdentConnexion);
}

uint8_t TCommunicationTcpClient::GenreClient() const {
    return GP_Serveur;
}

// The connection number is ignored here and in the setter, as there is one link and so one flow
// state.
bool TCommunicationTcpClient::GetInfosFluxDonnees(int32_t, TypeInfosFluxDonnees& aInfos) {
    aInfos = FLien.InfosFluxDonnees;
    return true;
}

void TCommunicationTcpClient::SetInfosFluxDonnees(int32_t, const TypeInfosFluxDonnees& aInfos) {
    FLien.InfosFluxDonnees = aInfos;
}

bool TCommunicationTcpClient::ChangerTraitementLongClient(uint8_t aEtat, int32_t) {
    TraitementLong = aEtat;
    return true;
}

// On this end the global state is that of the server and is kept apart from TraitementLong, the
// client's own.
bool TCommunicationTcpClient::ChangerTraitementLongGlobal(uint8_t aEtat) {
    FTraitementLongServeur = aEtat;
    return true;
}

// --- waiting for an answer

void TCommunicationTcpClient::TerminerAttente(bool aOk) {
    // The first result wins: a time limit that fires after the answer, or a link lost just then,
    // cannot overturn it.
    if (FReponseRecue) return;
    FReponseRecue = true;
    FReponseOk = aOk;
}

// Waits by running the event loop, so other handlers, and even another blocking send, can run
// inside it. A delay of 0 sets no limit.
void TCommunicationTcpClient::AttendreReponse(int32_t aDelaiMs) {
    const std::shared_ptr<bool> vivant = FVivant;
    // The limit ends the wait, unless the component went meanwhile.
    struct TLimite final : IEcouteurMinuterie {
        TCommunicationTcpClient* Fin;
        std::shared_ptr<bool> Vivant;
        TLimite(TCommunicationTcpClient* aFin, std::shared_ptr<bool> aVivant)
            : Fin(aFin), Vivant(std::move(aVivant)) {}
        void Tick(IMinuterie&) override {
            if (*Vivant) Fin->TerminerAttente(false);
        }
    } cible(this, vivant);
    // Declared after cible so that it is destroyed before it; the timer must not outlive the
    // target it calls.
    std::unique_ptr<IMinuterie> limite;
    if (aDelaiMs != 0) {
        limite = Minuteries().CreerMinuterie(aDelaiMs, cible);
        limite->SetActif(true);
    }
    // WaitForMoreEvents sleeps until something happens, and the limit's own tick is what wakes a
    // silent link. The flag is tested first, because the members cannot be read once the component
    // is gone.
    while (*vivant && !FReponseRecue && !ApplicationTermineeClientTcp())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool TCommunicationTcpClient::EnvoyerOrdreEtAttendre(const TypeInfosEchange& aDestination, uint32_t aOrdreId,
                                                     int32_t aDelaiMs, uint8_t aVersion) {
    const std::shared_ptr<bool> vivant = FVivant;
    // An unanswered wait means that this call was made from inside another one's event loop. The
    // earlier answer is awaited first, since both share the same pair of flags.
    if (!FReponseRecue) AttendreReponse(0);
    if (!*vivant) return false;
    // Keeps the outer wait's result, which its caller has not read yet. If the outer order
    // succeeded and this one times out, this call returns false, then true is put back for the
    // outer one.
    const bool garde = FReponseOk;
    // Cleared before sending, because EnvoyerPaquet may record a failure during the send itself;
    // clearing afterwards would erase it and leave the wait hanging.
    FReponseRecue = false;
    FReponseOk = false;
    EnvoyerOrdre(aDestination, aOrdreId, aVersion);
    AttendreReponse(aDelaiMs);
    if (!*vivant) return false;
    // The application ended the loop first: the wait fails.
    if (!FReponseRecue) TerminerAttente(false);
    const bool r = FReponseOk;
    FReponseOk = garde;
    return r;
}

// --- handlers

bool TCommunicationTcpClient::TraiterEnvoiIdentConnexion(const TypeInfosEchange& aInfosEchange,
                                                         const uint8_t* aParametre, uint32_t aTaille) {
    // The payload is little-endian: token, number, and in the 16-byte form two server numbers at
    // offsets 8 and 12. Another size is ignored.
    if (aTaille != 8 && aTaille != 16) return true;
    const uint32_t jeton = qFromLittleEndian<uint32_t>(aParametre);
    const int32_t numero = qFromLittleEndian<int32_t>(aParametre + 4);
    // Token 0 concerns this link itself; another token leaves its numbers alone. With token 0 and
    // number 12, the 8-byte form sets both server numbers to 12. A number equal to the current one
    // is a repeat, so the listener is not told again and the host details are not sent again.
    if (jeton == 0) {
        FIdentConnexionServeur1 = aTaille == 16 ? qFromLittleEndian<int32_t>(aParametre + 8) : numero;
        FIdentConnexionServeur2 = aTaille == 16 ? qFromLittleEndian<int32_t>(aParametre + 12) : numero;
        if (numero == FIdentConnexion) return true;
        FIdentConnexion = aInfosEchange.IdentConnexion;
    }
    const std::shared_ptr<bool> vivant = FVivant;
    if (FEcouteur) FEcouteur->OnReceptionIdentConnexion(*this, jeton, numero);
    if (!*vivant) return false;
    // The trace file carries the number in its name, .DebugME_12.traces for 12, so it can be
    // opened no earlier than this.
    CreerTraceDebug(FichierTraceDebug(QStringLiteral(".DebugME_%1.traces").arg(numero)));
    if (FEcouteur) FEcouteur->OnAttributionIdentConnexion(*this, int32_t(jeton), numero);
    if (!*vivant) return false;
    // Sent after the numbers are stored, and only if the listeners left the component active.
    if (jeton == 0 && FActif) EnvoyerHostClientRempli(DestinationParDefaut());
    return FActif;
}

bool TCommunicationTcpClient::TraiterDemandeHost(const sockaddr_in&, const TypeInfosEchange&, const uint8_t*,
                                                 uint32_t) {
    EnvoyerHostClientRempli(DestinationParDefaut());
    return true;
}

bool TCommunicationTcpClient::TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange& aInfosEchange,
                                               const uint8_t* aParametre, uint32_t aTaille) {
    TypeEnvoiHostServeur host;
    // A host description that cannot be converted is skipped without ending the link.
    if (!ConvertirHostServeur(aParametre, aTaille, host)) return true;
    // The raw bytes go along as a view, not a copy: they are valid only as long as the receive
    // buffer behind aParametre.
    return SignalerReceptionHostServeur(
        aInfosEchange.IdentConnexion,
        QByteArrayView(reinterpret_cast<const char*>(aParametre), qsizetype(aTaille)), host);
}

bool TCommunicationTcpClient::TraiterReponseOrdreUtil(const TypeInfosEchange& aInfosEchange,
                                                      const uint8_t* aParametre) {
    // Both values stay in members for a caller blocked in EnvoyerOrdreEtAttendre to read. Bytes 01
    // 2C 01 00 00 give result 1 and value 300.
    FResultatReponseOrdreUtil = aParametre[0];
    FValeurReponseOrdreUtil = qFromLittleEndian<uint32_t>(aParametre + 1);
    TerminerAttente(true);
    if (FEcouteur)
        FEcouteur->OnReponseOrdreUtil(*this, aInfosEchange.IdentConnexion, FResultatReponseOrdreUtil,
                                      FValeurReponseOrdreUtil);
    return true;
}

// --- the steps sent to the server

void TCommunicationTcpClient::DemanderIdentConnexion(uint32_t aJeton, const sockaddr_in& aAdresse) {
    // The socket address as the peers lay it out: family (16 bits, little-endian), port
    // and address in network order, 8 bytes of zeros.
    uint8_t p[cTailleDemandeIdentConnexion] = {};
    qToLittleEndian(aJeton, p);
    qToLittleEndian(uint16_t(aAdresse.sin_family), p + 4);
    // Port and address are already in network order in sockaddr_in and are copied as they stand; a
    // conversion could swap them. Port 8080 goes out as 1F 90, while family 2 goes out as 02 00.
    std::memcpy(p + 6, &aAdresse.sin_port, 2);
    std::memcpy(p + 8, &aAdresse.sin_addr.s_addr, 4);
    EnvoyerOrdre(Destination(0), CM_DEMANDER_IDENT_CONNEXION, p, sizeof p);
}

// Fixed 8-byte payload: the value in bytes 0 to 3, aGenre in byte 4 and zeros in the last three.
void TCommunicationTcpClient::DemanderLogin(uint32_t aValeur, int32_t aIdentConnexion, uint8_t aGenre) {
    uint8_t p[8] = {};
    qToLittleEndian(aValeur, p);
    p[4] = aGenre;
    EnvoyerOrdre(Destination(aIdentConnexion), CM_DEMANDER_LOGIN, p, sizeof p);
}

void TCommunicationTcpClient::AnnulerLogin(int32_t aIdentConnexion) {
    EnvoyerOrdre(Destination(aIdentConnexion), CM_ANNULER_LOGIN);
}

// Sends a payload the caller has already built; DemanderIdentificationMasquee uses the same order
// but builds and encrypts its own.
void TCommunicationTcpClient::DemanderIdentification(int32_t aIdentConnexion, const void* aDonnees,
                                                     uint32_t aTaille) {
    EnvoyerOrdre(Destination(aIdentConnexion), CM_DEMANDER_IDENTIFICATION, aDonnees, aTaille);
}

void TCommunicationTcpClient::DemanderAuthentification(int32_t aIdentConnexion, const void* aDonnees,
                                                       uint32_t aTaille) {
    EnvoyerOrdre(Destination(aIdentConnexion), CM_DEMANDER_AUTHENTIFICATION, aDonnees, aTaille);
}

void TCommunicationTcpClient::TirerMasque() {
    // The k-th free position of 0..31, for k drawn among those left: 16 distinct
    // positions in random order.
    uint8_t hauts[16];
    OctetsAleatoiresClient(hauts, sizeof hauts);
    bool prise[32] = {};
    for (uint32_t i = 0; i < 16; ++i) {
        // The range shrinks with the free positions: 32 for the first draw, 17 for the last.
        uint32_t k = EntierAleatoireClient(32 - i);
        uint8_t position = 0;
        while (prise[position] || k-- != 0) ++position;
        prise[position] = true;
        // The low five bits hold the position and the top three are random filler. Position 9 with
        // a random byte B7 gives A0 + 09 = A9, and A9 & 31 is 9 again.
        FMasque[i] = uint8_t(position + (hauts[i] & 0xE0));
    }
}

void TCommunicationTcpClient::DemanderIdentificationMasquee(int32_t aIdentConnexion, uint8_t aValeur,
                                                            const TypeLoginCrypte& aLogin,
                                                            const TypeLoginCrypte& aLoginEtendu) {
    // Each call replaces FMasque, so a value hidden by MasquerValeur must use the mask from the
    // latest request sent, not one drawn since.
    TirerMasque();
    TChiffreurClientServeur chiffreur(aLogin, aLoginEtendu);
    const QByteArray bloc = chiffreur.Chiffrer(
        QByteArrayView(reinterpret_cast<const char*>(FMasque.data()), qsizetype(FMasque.size())));
    QByteArray p;
    p.reserve(1 + bloc.size());
    // aValeur travels unencrypted ahead of the block; only the mask is encrypted.
    p.append(char(aValeur));
    p.append(bloc);
    EnvoyerOrdre(Destination(aIdentConnexion), CM_DEMANDER_IDENTIFICATION, p.constData(), uint32_t(p.size()));
}

void TCommunicationTcpClient::DemanderAuthentificationChallenge(
    int32_t aIdentConnexion, const uint8_t (&aBloc)[32], const TypeLoginCrypte& aLogin,
    const TypeMotDePasseCrypte& aMotDePasse, const TypeLoginCrypte& aLoginEtendu,
    const TypeMotDePasseCrypte& aMotDePasseEtendu) {
    // The challenge stays in FChallenge after sending, and the next call overwrites it.
    OctetsAleatoiresClient(FChallenge.data(), FChallenge.size());
    // 32 bytes of aBloc, the size MasquerValeur fills, followed by the 16 of the challenge. They
    // are encrypted as one piece, here with the passwords as well as the logins.
    char clair[48];
    std::memcpy(clair, aBloc, 32);
    std::memcpy(clair + 32, FChallenge.data(), 16);
    TChiffreurClientServeur chiffreur(aLogin, aMotDePasse, aLoginEtendu, aMotDePasseEtendu);
    const QByteArray bloc = chiffreur.Chiffrer(QByteArrayView(clair, sizeof clair));
    EnvoyerOrdre(Destination(aIdentConnexion), CM_DEMANDER_AUTHENTIFICATION, bloc.constData(),
                 uint32_t(bloc.size()));
}

// Scatters the 16 bytes over a 32-byte block: random bytes fill it first, then byte i goes to the
// position in the low five bits of FMasque[i]. The positions must be distinct, as TirerMasque
// makes them, or one byte would overwrite another. Call it after the mask has been drawn.
void TCommunicationTcpClient::MasquerValeur(const uint8_t (&aValeur)[16], uint8_t (&aBloc)[32]) const {
    OctetsAleatoiresClient(aBloc, sizeof aBloc);
    for (int i = 0; i < 16; ++i) aBloc[FMasque[size_t(i)] & 31] = aValeur[i];
}

}  // namespace orv
