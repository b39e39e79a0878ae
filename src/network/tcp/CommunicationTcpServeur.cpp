/*
 * Keeps the server end of the TCP links: it accepts connections on a listening port, dials the
 * peers of a contact list on a ten-second timer, and lets an admitted carrier open numbered
 * connections over its own link. Both ways in, accepting and dialling, meet in CreerConnexion, and
 * every connection, direct or relayed, ends in SupprimerClient. The table owns the records and
 * keeps its indexes by socket and by parent in step with them. Callbacks to the listener and
 * failed sends can remove records, so the code carries numbers across such calls and looks the
 * record up again. Outgoing packets are turned into a list of direct links first, and a global
 * long-processing state is recomputed from the records at each notice.
 */
#include "network/tcp/CommunicationTcpServeur.h"

#include <arpa/inet.h>

#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "foundation/application/ApplicationDB.h"
#include "foundation/application/JournauxEvenements.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/tcp/BlackListageClientServeur.h"
#include "network/tcp/TraceSimple.h"

namespace orv {

// Gives the dotted text of an IPv4 address. The buffer has room for the longest such text and its
// terminator, and it starts zeroed, so a conversion that writes nothing yields an empty string.
QString TexteAdresseServeurTcp(const sockaddr_in& aAdresse) {
    char texte[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &aAdresse.sin_addr, texte, sizeof texte);
    return QString::fromLatin1(texte);
}

namespace {

// Bytes in a long-processing state, received or broadcast. The code here uses only the first byte,
// the state itself; the broadcast leaves the other 402 at zero.
constexpr uint32_t cTailleEtatTraitementLongServeur = 403;
// Period of the timer that drives ContacterClients, hence also the longest wait before a freed
// contact is dialled again.
constexpr int32_t cDelaiContactServeurMs = 10000;

// The four octets of an address, first first, for the traces.
std::array<int, 4> OctetsAdresseServeurTcp(const sockaddr_in& aAdresse) {
    const auto* o = reinterpret_cast<const uint8_t*>(&aAdresse.sin_addr.s_addr);
    return {o[0], o[1], o[2], o[3]};
}

// Tells whether the debug trace is listening, so that TracerServeurTcp can skip the formatting
// when it is not.
bool TraceServeurTcpActive() {
    return TTraceSimple::EstActif_2(TCommunicationIp::cNomTraceDebug, 1);
}

// Only the formatting is saved when the trace is off: the caller has built the arguments by then,
// so keep costly expressions out of them.
void TracerServeurTcp(QStringView aFormat, std::initializer_list<FormatArg> aArgs) {
    if (TraceServeurTcpActive())
        TTraceSimple::FormatterEtTracer_2(TCommunicationIp::cNomTraceDebug, aFormat, aArgs);
}

}  // namespace

// ---------------------------------------------------------------------------
// The table of connections

TXiClientConnecte::TEntree* TXiClientConnecte::Chercher(int32_t aIdentConnexion) const {
    // The table keeps ownership. The pointer holds until the entry taken out by Retirer is
    // destroyed, so it must not be kept across a call that may remove clients.
    const auto i = FEntrees.find(aIdentConnexion);
    return i == FEntrees.end() ? nullptr : i->second.get();
}

// Goes from socket to number, then from number to record, so a socket has to be in the index. The
// socket of a contact still being dialled is not, and gives null.
TXiClientConnecte::TEntree* TXiClientConnecte::ChercherParSocket(const platform::SocketTcp* aSocket) const {
    const auto i = FParSocket.find(aSocket);
    return i == FParSocket.end() ? nullptr : Chercher(i->second);
}

// There is no index for the server's own numbers: this walks the whole table and returns the first
// record that matches.
TXiClientConnecte::TEntree* TXiClientConnecte::ChercherParIdentServeur(int32_t aIdentConnexionServeur) const {
    for (const auto& [n, e] : FEntrees)
        if (e->Client.IdentConnexionServeur == aIdentConnexionServeur) return e.get();
    return nullptr;
}

// Address and port are both compared as stored, in network order, so neither needs converting. Two
// clients behind the same address are told apart by their port.
TXiClientConnecte::TEntree* TXiClientConnecte::ChercherParAdresse(const sockaddr_in& aAdresse) const {
    for (const auto& [n, e] : FEntrees)
        if (e->Client.Adresse.sin_addr.s_addr == aAdresse.sin_addr.s_addr &&
            e->Client.Adresse.sin_port == aAdresse.sin_port)
            return e.get();
    return nullptr;
}

// Returns a copy of the direct children only, not their own children. SupprimerClient relies on
// the copy: it removes each child while walking the list, which alters the set behind it.
std::vector<int32_t> TXiClientConnecte::Relayes(int32_t aParent) const {
    const auto i = FRelayes.find(aParent);
    if (i == FRelayes.end()) return {};
    return {i->second.begin(), i->second.end()};
}

// Counts all the connections below a link, at any depth, without the link itself. If 1 carries 2
// and 3, and 3 carries 4, visiting 1 adds two, visiting 3 adds one, and 2 and 4 add nothing: the
// result is 3.
int32_t TXiClientConnecte::NombreRelayesSous(int32_t aLien) const {
    int32_t nombre = 0;
    std::vector<int32_t> aVoir{aLien};
    while (!aVoir.empty()) {
        const auto i = FRelayes.find(aVoir.back());
        aVoir.pop_back();
        // A connection that relays nobody has no key in the map, because Retirer drops a set as
        // soon as it is empty.
        if (i == FRelayes.end()) continue;
        nombre += int32_t(i->second.size());
        aVoir.insert(aVoir.end(), i->second.begin(), i->second.end());
    }
    return nombre;
}

// A snapshot of the numbers, so that callers can remove records while they loop. A number taken
// from it may be gone by the time it is used when the loop removes or calls out.
std::vector<int32_t> TXiClientConnecte::Numeros() const {
    std::vector<int32_t> r;
    r.reserve(FEntrees.size());
    for (const auto& [n, e] : FEntrees) r.push_back(n);
    return r;
}

// Takes ownership and fills the three maps. The number, the parent and the socket must be set
// beforehand, since the indexes are built from them and Retirer uses the same fields to undo them.
TXiClientConnecte::TEntree& TXiClientConnecte::Inserer(std::unique_ptr<TEntree> aEntree) {
    // Taken before the pointer is moved away. The record itself does not move in memory, so the
    // reference stays good once the map owns it.
    TEntree& e = *aEntree;
    const int32_t n = e.Client.IdentConnexion;
    if (e.Lien.Socket) FParSocket[e.Lien.Socket.get()] = n;
    // A direct link is its own parent, as CreerConnexion sets it, and must not appear among its
    // own children: SupprimerClient would then call itself on the same number.
    if (e.Client.IdentConnexionParent != n) FRelayes[e.Client.IdentConnexionParent].insert(n);
    FEntrees[n] = std::move(aEntree);
    return e;
}

// Takes the record out of the three maps and hands it to the caller, who decides when it is
// destroyed and its socket with it. Null when the number is unknown.
std::unique_ptr<TXiClientConnecte::TEntree> TXiClientConnecte::Retirer(int32_t aIdentConnexion) {
    const auto i = FEntrees.find(aIdentConnexion);
    if (i == FEntrees.end()) return nullptr;
    std::unique_ptr<TEntree> e = std::move(i->second);
    FEntrees.erase(i);
    // The socket is still alive here, held by the entry just moved out, so its address is a valid
    // key to erase.
    if (e->Lien.Socket) FParSocket.erase(e->Lien.Socket.get());
    const int32_t parent = e->Client.IdentConnexionParent;
    // Only a relayed connection sits in its parent's set. The set may be missing, and it goes when
    // its last child leaves.
    if (const auto r = FRelayes.find(parent); parent != aIdentConnexion && r != FRelayes.end()) {
        r->second.erase(aIdentConnexion);
        if (r->second.empty()) FRelayes.erase(r);
    }
    return e;
}

// ---------------------------------------------------------------------------
// The component

TCommunicationTcpServeur::TCommunicationTcpServeur(IFabriqueMinuteries* aMinuteries,
                                                   platform::PortSockets* aPort)
    : TCommunicationTcp(aMinuteries),
      FPort(aPort),
      FTimerContact(Minuteries().CreerMinuterie(cDelaiContactServeurMs, *this)) {
    // The handler reads the four bytes of the token without testing the size, and reads the
    // address only from 20 bytes on, which is where the two sizes come from.
    AjouterOrdre(CM_DEMANDER_IDENT_CONNEXION, QStringLiteral("CM_DEMANDER_IDENT_CONNEXION"), 4, 20,
                 [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p,
                        uint32_t n) { return TraiterDemandeIdentConnexion(i, p, n); });
    AjouterOrdre(CM_ENVOYER_TRAITEMENT_LONG, QStringLiteral("CM_ENVOYER_TRAITEMENT_LONG"),
                 cTailleEtatTraitementLongServeur, cTailleEtatTraitementLongServeur,
                 [this](const sockaddr_in&, const TypeInfosEchange& i, uint32_t, const uint8_t* p,
                        uint32_t n) { return TraiterEnvoiTraitementLong(i, p, n); });
}

TCommunicationTcpServeur::~TCommunicationTcpServeur() {
    // Whoever listens may be gone already: nothing is announced from here on.
    DefinirEcouteur(nullptr);
    if (Actif()) Desactiver(0, true);
    // DesactiverCommunication leaves this flag lowered, so it is raised again: Notifier must not
    // recompute the long processing while the object is being destroyed.
    FDesactivation = true;
    SupprimerTousLesClients();
    FContacts.clear();
}

// --- activation

bool TCommunicationTcpServeur::ActiverCommunication() {
    TracerServeurTcp(
        u"TCommunicationTcpServeur(%x).ActiverCommunication (port serveur = \"%s\", adresse serveur = "
        u"\"%s\") --->",
        {Identifiant(), PortLocal, AdresseLocale});
    CreerSocket();
    // Starts from an empty table before the listener is told of the initialisation, so that no
    // number from an earlier activation is still found.
    SupprimerTousLesClients();
    Notifier(GCCC_Initialisation, 0, 0);
    // A negative result means that the text is no port. It is tested before the listening socket
    // exists, so only CreerSocket has to be undone before the exception leaves.
    const int port = PortDeTexte(PortLocal);
    if (port < 0) {
        LibererSocket();
        throw EConversionPortImpossible(PortLocal);
    }
    bool actif = false;
    try {
        FEcoute = std::make_unique<platform::ServeurTcp>(FPort);
        // The socket comes with its ownership: SurAcceptation either hands it on to a record or
        // drops it, which closes it.
        FEcoute->OnAcceptation = [this](std::unique_ptr<platform::SocketTcp> s) {
            SurAcceptation(std::move(s));
        };
        FEcoute->OnErreur = [this](platform::EvenementErreurSocket e, int& code) {
            ErreurSocket(nullptr, e, code);
        };
        const QString adresse = AdresseLocale == QStringLiteral("0.0.0.0") ? QString() : AdresseLocale;
        int code = 0;
        if (!FEcoute->Ecouter(adresse, uint16_t(port), code)) throw EActivationImpossible(DP_TCP, port);
        // The base is activated only once the port is really open, so a port that cannot be opened
        // leaves it untouched.
        actif = TCommunicationTcp::ActiverCommunication();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A standard exception from the block, other than a lack of memory, ends here: the
        // listening socket goes, CreerSocket is undone, and the caller sees one kind of error
        // carrying the port.
        FEcoute.reset();
        LibererSocket();
        throw EActivationImpossible(DP_TCP, port);
    }
    if (actif) {
        // The contact list is dialled only while the component is active; DesactiverCommunication
        // stops the timer again.
        FTimerContact->SetActif(true);
        CreerTraceDebug();
    } else {
        FEcoute.reset();
        SupprimerTousLesClients();
    }
    TracerServeurTcp(u"TCommunicationTcpServeur(%x).ActiverCommunication () <---", {Identifiant()});
    return actif;
}

bool TCommunicationTcpServeur::DesactiverCommunication(uint8_t aMode) {
    TracerServeurTcp(u"TCommunicationTcpServeur(%x).DesactiverCommunication () --->", {Identifiant()});
    const bool r = TCommunicationTcp::DesactiverCommunication(aMode);
    if (r) LibererTraceDebug();
    LibererSocket();
    FTimerContact->SetActif(false);
    // While this is raised, Notifier leaves the global long-processing state alone, which would
    // otherwise be recomputed from a table that is being emptied.
    FDesactivation = true;
    SupprimerTousLesClients();
    // Lowered before the final notice on purpose: Notifier then recomputes on an empty table,
    // finds nobody busy, and asks for a state still raised to go back to 0.
    FDesactivation = false;
    Notifier(GCCC_Finalisation, 0, 0);
    FEcoute.reset();
    TracerServeurTcp(u"TCommunicationTcpServeur(%x).DesactiverCommunication () <---", {Identifiant()});
    return r;
}

void TCommunicationTcpServeur::SupprimerTousLesClients() {
    // Direct links first: each takes those it relays with it.
    for (int32_t n : FClients.Numeros()) {
        // Looked up at each turn because the removal of an earlier link may have taken this number
        // with it.
        const TXiClientConnecte::TEntree* e = FClients.Chercher(n);
        if (e && e->Client.EstDirect()) SupprimerClient(n, false);
    }
    // Takes whatever the first pass left. SupprimerClient ignores a number that is already gone,
    // and with false no suppression notice goes out for each client.
    for (int32_t n : FClients.Numeros()) SupprimerClient(n, false);
}

// --- accepting

bool TCommunicationTcpServeur::AutoriserNouveauClient(const sockaddr_in& aAdresse) {
    // The blacklist is asked first, and its refusal ends the matter without consulting the
    // listener. With no blacklist the listener decides alone, and with neither the client is
    // accepted.
    if (BlackListage) {
        TDateTime delai = 0;
        if (!BlackListage->AutoriserEvenement(aAdresse.sin_addr, QString(), delai)) return false;
    }
    return !FEcouteur || FEcouteur->OnDemandeCreationInfosDistant(aAdresse);
}

void TCommunicationTcpServeur::EnregistrerEvenement(const sockaddr_in& aAdresse, const QString& aMachine,
                                                    bool aEchec, const QString& aRaison) {
    // Without a blacklist nothing is recorded. aEchec is true for the events that count against
    // the address, and aMachine may be empty when the peer has not named itself yet.
    if (BlackListage)
        BlackListage->EnregistrerResultatEvenement(
            LoadResString(CommunicationTcpServeur_RS_EvenementConnexion), aAdresse.sin_addr, aMachine, aEchec,
            aRaison);
}

// Entry point of each connection taken by the listening socket. The base's hook runs even for a
// client that is refused just after.
void TCommunicationTcpServeur::SurAcceptation(std::unique_ptr<platform::SocketTcp> aSocket) {
    TracerServeurTcp(u"TCommunicationTcpServeur.ConnexionSocket () --->", {});
    TCommunicationTcp::ConnexionSocket(aSocket.get());
    // Copied while the socket is still held here: it is moved into the record below.
    const sockaddr_in adresse = aSocket->AdresseDistante();
    if (!FActif || !AutoriserNouveauClient(adresse)) {
        aSocket.reset();  // closed, no record
    } else {
        CreerConnexion(std::move(aSocket), adresse, false);
    }
    TracerServeurTcp(u"TCommunicationTcpServeur.ConnexionSocket () <---", {});
}

// Builds the record of a direct link, whether accepted or dialled (aContacte), and returns its
// number, or 0 when the blacklist refuses it. The order matters: record complete, inserted in the
// table, timers started, then the calls that may disconnect it.
int32_t TCommunicationTcpServeur::CreerConnexion(std::unique_ptr<platform::SocketTcp> aSocket,
                                                 const sockaddr_in& aAdresse, bool aContacte) {
    auto entree = std::make_unique<TXiClientConnecte::TEntree>();
    // ClientContacte reads this counter just before the call and counts on the next record taking
    // that very value, so nothing may draw a number in between.
    const int32_t n = FProchainIdentConnexion++;
    TypeClientIP& c = entree->Client;
    c.Adresse = aAdresse;
    c.AvecSocket = true;
    c.ConnexionPrete = true;
    c.IdentConnexion = n;
    // Being its own parent is what marks a direct link; ConnexionDirecte stops climbing there.
    c.IdentConnexionParent = n;
    c.HeureConnexion = Minuteries().Maintenant();
    entree->Lien.IdentConnexion = n;
    entree->Lien.Socket = std::move(aSocket);
    platform::SocketTcp& socket = *entree->Lien.Socket;
    BrancherSocket(socket);
    // The link is already up when it gets here, so the connected event has nothing left to start.
    socket.OnConnecte = nullptr;
    // Inserted before the checks below, because DeconnecterClient finds a client only through the
    // table.
    TXiClientConnecte::TEntree& e = FClients.Inserer(std::move(entree));
    SurveillerInactivite(e.Lien);
    SurveillerLogin(e.Lien);

    const auto o = OctetsAdresseServeurTcp(aAdresse);
    if (aContacte)
        TracerServeurTcp(u"Client contacté (adresse:%d.%d.%d.%d)", {o[0], o[1], o[2], o[3]});
    else
        TracerServeurTcp(u"Connexion tcp acceptée (cnx #%d, adresse:%d.%d.%d.%d)",
                         {n, o[0], o[1], o[2], o[3]});

    // Asked again now that a record exists: a refusal at this point can tell the client the reason
    // before the link closes, which SurAcceptation cannot do. DeconnecterClient destroys the
    // record, so e must not be used after it.
    if (BlackListage) {
        TDateTime delai = 0;
        if (!BlackListage->AutoriserEvenement(aAdresse.sin_addr, QString(), delai)) {
            DeconnecterClient(n, MDA_AdresseIpInterdite, 0);
            return 0;
        }
    }
    // A new link is entered as a failure from the start, and the flag set on the record below
    // keeps the memory that this was done.
    EnregistrerEvenement(aAdresse, QString(), true,
                         LoadResString(aContacte ? CommunicationTcpServeur_RS_ConnexionContact
                                                 : CommunicationTcpServeur_RS_ConnexionClient));
    e.Client.PointsBlackListageConnexionARecuperer = true;
    // A direct link is announced with 0 in place of a token; a relayed one passes the token of its
    // request. The listener is tested before each call, as the previous one may have changed it.
    if (FEcouteur) FEcouteur->OnConnexion(*this, n, 0);
    if (FEcouteur) FEcouteur->OnAttributionIdentConnexion(*this, 0, n);
    if (!aContacte) {
        // A handler may have closed it meanwhile.
        if (const TXiClientConnecte::TEntree* r = FClients.Chercher(n))
            Notifier(GCCC_Creation, r->Client.IdentProfilServeur, n);
    }
    return n;
}

// --- queries and changes

bool TCommunicationTcpServeur::ChercherClient(int32_t aIdentConnexion, TypeClientIP& aClient) const {
    // Hands out a copy, so the caller can keep it while the table changes. When the result is
    // false, aClient is left as it was; the three lookups below behave the same way.
    const TXiClientConnecte::TEntree* e = FClients.Chercher(aIdentConnexion);
    if (e) aClient = e->Client;
    return e;
}

bool TCommunicationTcpServeur::ChercherClientParAdresse(const sockaddr_in& aAdresse,
                                                        TypeClientIP& aClient) const {
    const TXiClientConnecte::TEntree* e = FClients.ChercherParAdresse(aAdresse);
    if (e) aClient = e->Client;
    return e;
}

bool TCommunicationTcpServeur::ChercherClientParSocket(const platform::SocketTcp* aSocket,
                                                       TypeClientIP& aClient) const {
    const TXiClientConnecte::TEntree* e = FClients.ChercherParSocket(aSocket);
    if (e) aClient = e->Client;
    return e;
}

bool TCommunicationTcpServeur::ChercherClientParIdentServeur(int32_t aIdentConnexionServeur,
                                                             TypeClientIP& aClient) const {
    const TXiClientConnecte::TEntree* e = FClients.ChercherParIdentServeur(aIdentConnexionServeur);
    if (e) aClient = e->Client;
    return e;
}

// Climbs from parent to parent up to the link that has the socket. With 7 relayed by 4, and 4
// relayed by direct link 1, it goes 7, 4, 1 and returns 1; a direct link returns itself. The
// result is 0 when a number on the way is not in the table.
int32_t TCommunicationTcpServeur::ConnexionDirecte(int32_t aIdentConnexion) const {
    // Bounded by the table's size: a loop of parents can only come from a fault here.
    int32_t n = aIdentConnexion;
    for (int pas = 0; pas <= FClients.Nombre(); ++pas) {
        const TXiClientConnecte::TEntree* e = FClients.Chercher(n);
        if (!e) return 0;
        if (e->Client.EstDirect()) return n;
        n = e->Client.IdentConnexionParent;
    }
    return 0;
}

// Replaces the whole record with the caller's copy, except for the fields put back below, which
// the table's indexes and the routing depend on. A caller therefore starts from a copy got through
// a lookup, changes it and gives it back.
bool TCommunicationTcpServeur::ModifierClient(int32_t aIdentConnexion, const TypeClientIP& aClient) {
    TXiClientConnecte::TEntree* e = FClients.Chercher(aIdentConnexion);
    if (!e) return false;
    const TypeClientIP ancien = e->Client;
    e->Client = aClient;
    // What identifies the record and its link is the component's, not the caller's.
    e->Client.IdentConnexion = ancien.IdentConnexion;
    // FRelayes is keyed by the parent: a new value here would leave the child in the old parent's
    // set, and Retirer would look for it in the wrong one.
    e->Client.IdentConnexionParent = ancien.IdentConnexionParent;
    e->Client.AvecSocket = ancien.AvecSocket;
    e->Client.JetonRelais = ancien.JetonRelais;
    e->Lien.IdentMachine = e->Client.Host;
    // The copy may have logged the client in or out, so the login timer has to follow. The notice
    // after it recomputes the long processing, which depends on the login too.
    SuivreLogin(*e);
    Notifier(GCCC_Modification, e->Client.IdentProfilServeur, aIdentConnexion);
    return true;
}

void TCommunicationTcpServeur::SurveillerLogin(TConnexionTcp& aConnexion) {
    // The timer below reports to the connection, which reaches this component through Fin, so it
    // is set before the timer starts.
    aConnexion.Fin = this;
    aConnexion.TimerAvantLogin = Minuteries().CreerMinuterie(cDelaiAvantLogin, aConnexion);
    aConnexion.TimerAvantLogin->SetActif(true);
}

// One method serves all the timers, told apart by address; those that are not this class's go to
// the base.
void TCommunicationTcpServeur::Tick(IMinuterie& aMinuterie) {
    if (&aMinuterie == FTimerContact.get())
        ContacterClients();
    else
        TCommunicationTcp::Tick(aMinuterie);
}

void TCommunicationTcpServeur::TickConnexion(TConnexionTcp& aConnexion, IMinuterie& aMinuterie) {
    // Passes the number instead of the connection, since the tick may end by destroying that
    // connection.
    if (&aMinuterie == aConnexion.TimerAvantLogin.get())
        SurTickAvantLogin(aConnexion.IdentConnexion);
    else
        TCommunicationTcp::TickConnexion(aConnexion, aMinuterie);
}

// Stops the login timer for a logged-in client and starts it for one that is not.
void TCommunicationTcpServeur::SuivreLogin(TXiClientConnecte::TEntree& aEntree) {
    IMinuterie* t = aEntree.Lien.TimerAvantLogin.get();
    // Relayed connections get no such timer when they are created: they live and die with the link
    // that carries them.
    if (!t) return;
    if (aEntree.Client.EstLogue())
        t->SetActif(false);
    else if (!t->Actif())
        t->SetActif(true);
}

void TCommunicationTcpServeur::SurTickAvantLogin(int32_t aIdentConnexion) {
    const TXiClientConnecte::TEntree* e = FClients.Chercher(aIdentConnexion);
    // The setting is read when the timer fires, so a change made meanwhile applies to links
    // already open. The login is tested again as well.
    if (!DeconnecterClientsNonLogues || !e || e->Client.EstLogue()) return;
    TTraceSimple::FormatterEtTracer_2(cNomTraceDeconnexionClientsMorts,
                                      LoadResString(CommunicationTcpServeur_RS_ClientNonLogue),
                                      {aIdentConnexion});
    // With cause 0 no order is sent and the link is closed at once, without waiting for queued
    // data.
    DeconnecterClient(aIdentConnexion, 0);
}

// The kind stored here decides whether a packet for GE_TousLoguesAvecBasePublieeDemandee reaches
// this client, see EstDestinataire.
bool TCommunicationTcpServeur::ChangerBaseDemandee(int32_t aIdentConnexion, uint8_t aGenreBaseDemandee,
                                                   const QString& aStrBaseDemandee) {
    TXiClientConnecte::TEntree* e = FClients.Chercher(aIdentConnexion);
    if (!e) return false;
    e->Client.GenreBaseDemandee = aGenreBaseDemandee;
    e->Client.StrBaseDemandee = aStrBaseDemandee;
    Notifier(GCCC_Modification, e->Client.IdentProfilServeur, aIdentConnexion);
    return true;
}

// Looks for a client of this kind and profile whose status is in aStatuts, a mask with one bit for
// each status: 5, binary 101, accepts statuses 0 and 2.
bool TCommunicationTcpServeur::ExisteClientAvecStatut(uint8_t aGenreClient, uint32_t aIdentProfilServeur,
                                                      uint32_t aStatuts) const {
    for (int32_t n : FClients.Numeros()) {
        const TypeClientIP& c = FClients.Chercher(n)->Client;
        // The bound comes before the shift because shifting a 32-bit value by 32 or more is
        // undefined; a status beyond 31 never matches.
        if (c.GenreClient == aGenreClient && c.IdentProfilServeur == aIdentProfilServeur && c.Statut < 32 &&
            (aStatuts >> c.Statut) & 1u)
            return true;
    }
    return false;
}

uint8_t TCommunicationTcpServeur::GenreClient(int32_t aIdentConnexion) const {
    const TXiClientConnecte::TEntree* e = FClients.Chercher(aIdentConnexion);
    return e ? e->Client.GenreClient : uint8_t(GP_Inconnu);
}

// The modes belong to the link and not to the copied record, so ModifierClient cannot change them;
// they go through this pair. An unknown number leaves aInfos untouched.
bool TCommunicationTcpServeur::GetInfosFluxDonnees(int32_t aIdentConnexion, TypeInfosFluxDonnees& aInfos) {
    const TXiClientConnecte::TEntree* e = FClients.Chercher(aIdentConnexion);
    if (e) aInfos = e->Lien.InfosFluxDonnees;
    return e;
}

void TCommunicationTcpServeur::SetInfosFluxDonnees(int32_t aIdentConnexion,
                                                   const TypeInfosFluxDonnees& aInfos) {
    if (TXiClientConnecte::TEntree* e = FClients.Chercher(aIdentConnexion)) e->Lien.InfosFluxDonnees = aInfos;
}

TConnexionTcp* TCommunicationTcpServeur::ConnexionDuSocket(platform::SocketTcp* aSocket) {
    TXiClientConnecte::TEntree* e = FClients.ChercherParSocket(aSocket);
    return e ? &e->Lien : nullptr;
}

void TCommunicationTcpServeur::Notifier(TypeGenreChangementClientsConnectes aGenre,
                                        uint32_t aIdentProfilServeur, int32_t aIdentConnexion) {
    if (FEcouteur)
        FEcouteur->SurChangementClientsConnectes(*this, aIdentProfilServeur, aGenre, aIdentConnexion);
    // A client that leaves during its long processing releases it.
    if (!FDesactivation) RecalculerTraitementLong();
}

// --- disconnection

void TCommunicationTcpServeur::DeconnecterClient(int32_t aIdentConnexion, uint8_t aCause,
                                                 TDateTime aParametre) {
    if (!FClients.Chercher(aIdentConnexion)) return;
    // The order must leave while the record and its socket still exist. For a relayed connection
    // it travels over the link that carries it.
    if (aCause != 0) EnvoyerDeconnexion({aIdentConnexion, GE_Unique}, aCause, aParametre);
    // Sending may have dropped the link already.
    TXiClientConnecte::TEntree* e = FClients.Chercher(aIdentConnexion);
    if (!e) return;
    // Both values are copied now, since SupprimerClient destroys the record before the listener is
    // told. A relayed connection has no socket: its record goes and the link that carries it stays
    // open.
    const bool direct = e->Lien.Socket != nullptr;
    const int32_t serveur = e->Client.IdentConnexionServeur;
    // A closed socket reports nothing more: the record goes now, as it would when the
    // peer's end of the link is seen. An order just sent leaves before the link ends.
    if (direct) {
        if (aCause != 0)
            e->Lien.Socket->FermerApresEnvoi();
        else
            e->Lien.Socket->Fermer();
    }
    SupprimerClient(aIdentConnexion, true);
    // Called after the removal, so the listener can no longer find the number in the table; that
    // is why the server's number is passed along.
    if (direct && FEcouteur) FEcouteur->OnDeconnexion(*this, aIdentConnexion, serveur);
}

void TCommunicationTcpServeur::FermerConnexion(platform::SocketTcp* aSocket, uint8_t aMode) {
    // A socket without a record is ignored. The mode given becomes the cause, so 0 closes without
    // sending an order.
    if (const TXiClientConnecte::TEntree* e = FClients.ChercherParSocket(aSocket))
        DeconnecterClient(e->Client.IdentConnexion, aMode, 0);
}

// Reached when a link or an attempt ends from outside. The table is searched first: once a contact
// is linked, its socket belongs to a record and the contact only remembers the address.
void TCommunicationTcpServeur::DeconnexionSocket(platform::SocketTcp* aSocket) {
    TracerServeurTcp(u"TCommunicationTcpServeur.DeconnexionSocket() --->", {});
    TXiClientConnecte::TEntree* e = FClients.ChercherParSocket(aSocket);
    if (e) {
        // Both numbers are kept because the removal below destroys the record they come from.
        const int32_t n = e->Client.IdentConnexion;
        const int32_t serveur = e->Client.IdentConnexionServeur;
        if (e->Client.ConnexionPrete) {
            SupprimerClient(n, true);
        } else {
            // A connection that is not ready keeps its record, marked as without a socket, and the
            // listener gets a modification instead of a suppression.
            e->Client.AvecSocket = false;
            Notifier(GCCC_Modification, e->Client.IdentProfilServeur, n);
        }
        if (FEcouteur) FEcouteur->OnDeconnexion(*this, n, serveur);
    } else if (TContact* c = ContactDuSocket(aSocket)) {
        // An attempt that ended without a link is retried at the next tick.
        if (c->Donnees.CnxEnCours) {
            c->Donnees.CnxEnCours = false;
            SignalerClientsAContacter();
        }
    }
    TracerServeurTcp(u"TCommunicationTcpServeur.DeconnexionSocket() <---", {});
}

// The one way out of the table. Relayed connections go first, at any depth, so no child outlives
// its parent; they raise no suppression notice of their own, only the connection asked for does
// when aNotifier is true. OnClientDeconnecte is called for each of them.
void TCommunicationTcpServeur::SupprimerClient(int32_t aIdentConnexion, bool aNotifier) {
    if (!FClients.Chercher(aIdentConnexion)) return;
    TracerServeurTcp(u"TCommunicationTcpServeur.ClientNumeroDeconnecte() --->", {});
    for (int32_t relaye : FClients.Relayes(aIdentConnexion)) SupprimerClient(relaye, false);
    // Out of the table before anything is called, so that no callback finds it half gone;
    // its socket closes when the entry is dropped at the end.
    const std::unique_ptr<TXiClientConnecte::TEntree> e = FClients.Retirer(aIdentConnexion);
    TracerServeurTcp(u"Suppression du client #%d --->", {aIdentConnexion});
    // The reference stays usable to the end because e still owns the record although the table no
    // longer knows it.
    const TypeClientIP& c = e->Client;
    if (c.GenreClient == GP_Serveur) LibererProfilServeur(c);
    if (FEcouteur) FEcouteur->OnClientDeconnecte(*this, aIdentConnexion, c.IdentConnexionServeur);
    bool contactLibere = false;
    for (const auto& contact : FContacts) {
        if (contact->Donnees.IdentConnexion != aIdentConnexion) continue;
        // A zero number with no attempt under way is what ContacterClients looks for, so the peer
        // is dialled again at the next tick.
        contact->Donnees.IdentConnexion = 0;
        contact->Donnees.CnxEnCours = false;
        // The socket is about to be destroyed, and ContactDuSocket compares addresses: a later
        // socket created at the same address would be taken for this contact's.
        contact->WinSocket = nullptr;
        contactLibere = true;
    }
    // Told once and after the loop, as a handler may change the contact list and spoil the
    // iteration.
    if (contactLibere) SignalerClientsAContacter();
    if (aNotifier) Notifier(GCCC_Suppression, c.IdentProfilServeur, aIdentConnexion);
    TracerServeurTcp(u"TCommunicationTcpServeur.ClientNumeroDeconnecte() <---", {});
}

// Tells the users base that a server is gone. Nothing is done when the base or its profiles are
// missing, when the client had no profile, when the profile is not found, or when it is not marked
// Charge.
void TCommunicationTcpServeur::LibererProfilServeur(const TypeClientIP& aClient) {
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    TXiProfilServeur* profils = base ? base->ProfilsServeur() : nullptr;
    if (!profils || aClient.IdentProfilServeur == 0) return;
    const uint32_t numero = profils->NumeroParIdent(aClient.IdentProfilServeur);
    TypeProfilServeur profil;
    if (numero == 0 || !profils->EssayerLireArticle(numero, &profil) || !profil.Charge) return;
    // A failure of the service must not get out: SupprimerClient would stop halfway, without
    // telling the listener or freeing the contact. Only a lack of memory passes.
    try {
        // On a data server the list holds the controller's remote proxy.
        AppelerServiceBaseUtilisateurs<&IServiceProfilServeur::ModifierPlanningCharge>(
            base->ProxiesServices(), numero, int32_t(0x7FFFFFFF), false, QString());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& ex) {
        // The link is gone either way; the users base is told again at the next load.
        TracerServeurTcp(LoadResString(CommunicationTcpServeur_RS_ExceptionCommunication),
                         {QStringLiteral("ModifierPlanningCharge"), QString::fromUtf8(ex.what())});
    }
}

// --- clients to contact

std::vector<TypeClientAContacter> TCommunicationTcpServeur::ClientsAContacter() const {
    // Copies of the data alone: the sockets stay with the component.
    std::vector<TypeClientAContacter> r;
    r.reserve(FContacts.size());
    for (const auto& c : FContacts) r.push_back(c->Donnees);
    return r;
}

void TCommunicationTcpServeur::SignalerClientsAContacter() {
    if (FEcouteur) FEcouteur->SurChangementClientsAContacter(*this);
}

TCommunicationTcpServeur::TContact* TCommunicationTcpServeur::ContactDuSocket(
    const platform::SocketTcp* aSocket) {
    // Idle contacts hold a null WinSocket, so a null argument would match the first of them
    // without the test on aSocket.
    for (const auto& c : FContacts)
        if (aSocket && c->WinSocket == aSocket) return c.get();
    return nullptr;
}

// Only puts the peer on the list: it is dialled by the next tick of the contact timer, not here.
void TCommunicationTcpServeur::AjouterClientAContacter(const QString& aAdresse, const QString& aPort,
                                                       const QString& aNom) {
    auto c = std::make_unique<TContact>();
    c->Donnees.Adresse = aAdresse;
    c->Donnees.Port = aPort;
    c->Donnees.Nom = aNom;
    FContacts.push_back(std::move(c));
    SignalerClientsAContacter();
}

void TCommunicationTcpServeur::SupprimerClientsAContacter() {
    // Attempts under way end with their sockets. Links already made go on, since ClientContacte
    // gave their sockets to the table.
    FContacts.clear();
}

// Starts an attempt for each contact that has neither a link nor an attempt under way. Connecter
// only starts it: the outcome comes later through ClientContacte, ErreurClientAContacter or
// DeconnexionSocket.
void TCommunicationTcpServeur::ContacterClients() {
    bool lance = false;
    for (const auto& c : FContacts) {
        if (c->Donnees.CnxEnCours || c->Donnees.IdentConnexion != 0) continue;
        const int port = PortDeTexte(c->Donnees.Port);
        if (port < 0) {
            // Said once: the text will not get better at the next tick.
            if (!c->PortSignale) SignalerPortContactInvalide(c->Donnees);
            c->PortSignale = true;
            continue;
        }
        QString hote = c->Donnees.Adresse;
        hote.remove(QLatin1Char(' '));
        // A fresh socket per attempt: the last one may still be winding down.
        c->Socket = std::make_unique<platform::SocketTcp>(FPort);
        platform::SocketTcp* s = c->Socket.get();
        // Kept beside the owning pointer because it must outlast it: once the socket has moved
        // into a record, this still leads back to the contact.
        c->WinSocket = s;
        // The handlers capture the bare pointer. It stays valid while they can run, as the socket
        // that calls them is the one they point to, whether the contact or a record owns it.
        s->OnConnecte = [this, s] { ClientContacte(s); };
        s->OnLecture = [this, s] { LireDonnees(s); };
        s->OnEcriture = [this, s] { EcrireDonnees(s); };
        s->OnDeconnecte = [this, s] { DeconnexionSocket(s); };
        s->OnErreur = [this, s](platform::EvenementErreurSocket e, int& code) {
            // The same socket reports errors before and after the link is made. Before, only the
            // contact is concerned; once the socket has a record, the error is that of an ordinary
            // link.
            if (FClients.ChercherParSocket(s))
                ErreurSocket(s, e, code);
            else
                ErreurClientAContacter(s, code);
        };
        int code = 0;
        // When the start itself fails, the contact stays unmarked and is dialled again at the next
        // tick.
        if (s->Connecter(hote, uint16_t(port), code)) {
            c->Donnees.CnxEnCours = true;
            lance = true;
        }
    }
    // One notice for the whole round, after the loop: three attempts started give one call, and a
    // handler that edits the list does not disturb the iteration.
    if (lance) SignalerClientsAContacter();
}

void TCommunicationTcpServeur::SignalerPortContactInvalide(const TypeClientAContacter& aContact) {
    // The exception is built but not thrown, just to get the same text as ActiverCommunication
    // gives for an unusable port.
    const QString texte = EConversionPortImpossible(aContact.Port).Message();
    TracerServeurTcp(u"%s (%s)", {texte, aContact.Nom});
    if (Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
        journaux->AjouterEvenement(QStringLiteral("Base"), LoadResString(CommunicationTcpServeur_RS_Anomalie),
                                   QStringLiteral("ContacterClients"),
                                   Format(LoadResString(CommunicationTcpServeur_RS_ContactInjoignable),
                                          {aContact.Nom, aContact.Adresse, texte}),
                                   1);
}

void TCommunicationTcpServeur::ErreurClientAContacter(platform::SocketTcp* aSocket, int& aCode) {
    // The code comes by reference and is cleared, so whoever raised the error reads 0 afterwards:
    // a peer that does not answer is an expected case, retried at the next tick.
    aCode = 0;
    if (TContact* c = ContactDuSocket(aSocket)) {
        c->Donnees.CnxEnCours = false;
        SignalerClientsAContacter();
    }
}

void TCommunicationTcpServeur::ClientContacte(platform::SocketTcp* aSocket) {
    TracerServeurTcp(u"TCommunicationTcpServeur.ClientContacte () --->", {});
    TContact* c = ContactDuSocket(aSocket);
    // Proceeds only while the contact still owns the socket, that is before it has been handed to
    // a record.
    if (c && c->Socket.get() == aSocket) {
        TCommunicationTcp::ConnexionSocket(aSocket);
        const sockaddr_in adresse = aSocket->AdresseDistante();
        if (!AutoriserNouveauClient(adresse)) {
            // Closed and no longer in progress, so the next tick tries again rather than
            // leaving the attempt marked for ever.
            aSocket->Fermer();
            c->Donnees.CnxEnCours = false;
        } else {
            c->Donnees.CnxEnCours = false;
            // Numbered first, so that a refusal at creation finds and frees the contact.
            c->Donnees.IdentConnexion = FProchainIdentConnexion;
            // The move empties c->Socket while WinSocket keeps the address. If the counter stood
            // at 12, the contact is marked 12 before the call; when the new client 12 is dropped
            // inside it, SupprimerClient finds that mark and clears WinSocket, so the lookup below
            // finds no contact and writes no dead number.
            const int32_t n = CreerConnexion(std::move(c->Socket), adresse, true);
            // Looked up again: the notices of a refusal may have rebuilt the list.
            if (TContact* r = ContactDuSocket(aSocket)) r->Donnees.IdentConnexion = n;
        }
        SignalerClientsAContacter();
    }
    TracerServeurTcp(u"TCommunicationTcpServeur.ClientContacte () <---", {});
}

// --- routing

bool TCommunicationTcpServeur::EstDestinataire(const TypeClientIP& aClient, uint8_t aGenre) {
    // The high bit is masked off, so a kind selects the same clients with or without it. The
    // "Sauf" kinds are treated like their plain forms here: the exclusion is made in
    // Destinataires.
    switch (aGenre & 0x7F) {
        case GE_TousConnectes:
        case GE_TousConnectesSauf:
            return true;
        case GE_TousLogues:
        case GE_TousLoguesSauf:
            return aClient.EstLogue();
        case GE_TousLoguesAvecBasePublieeDemandee:
            return aClient.EstLogue() && aClient.GenreBaseDemandee == GBD_BasePubliee;
        default:
            return false;
    }
}

// Turns a destination into the numbers of direct links, the only ones with a socket to write to.
// An empty list means that the packet goes nowhere, without an error.
std::vector<int32_t> TCommunicationTcpServeur::Destinataires(const TypeInfosEchange& aDestination) const {
    std::vector<int32_t> r;
    switch (aDestination.Genre) {
        case GE_Unique:
            // A relayed number is replaced by the link that carries it: a packet for 7, relayed
            // under link 1, is written on 1. An unknown number gives 0 and is left out.
            if (const int32_t n = ConnexionDirecte(aDestination.IdentConnexion)) r.push_back(n);
            break;
        case GE_TousConnectes:
        case GE_TousLogues:
        case GE_TousConnectesSauf:
        case GE_TousLoguesSauf:
        case GE_TousLoguesAvecBasePublieeDemandee:
            for (int32_t n : FClients.Numeros()) {
                const TypeClientIP& c = FClients.Chercher(n)->Client;
                // The link named in the destination is skipped for all the group kinds, and 0
                // skips nobody. Relayed connections are not listed, so a carrier gets the packet
                // once however many it relays, and it is the carrier's own login that is tested.
                if (c.EstDirect() && n != aDestination.IdentConnexion &&
                    EstDestinataire(c, aDestination.Genre))
                    r.push_back(n);
            }
            break;
        default:  // GE_Diffusion is UDP's; others name nobody
            break;
    }
    return r;
}

void TCommunicationTcpServeur::EnvoyerPaquet(const TypeInfosEchange& aDestination,
                                             const QByteArray& aPaquet) {
    for (int32_t n : Destinataires(aDestination)) {
        // Looked up each time: a failed send drops its link, and maybe others with it.
        TXiClientConnecte::TEntree* e = FClients.Chercher(n);
        if (e && e->Lien.Socket) EnvoyerPaquetConnexion(e->Lien, aPaquet);
    }
}

// --- senders

void TCommunicationTcpServeur::EnvoyerReconnexion(int32_t aIdentConnexion) {
    EnvoyerOrdre({aIdentConnexion, GE_Unique}, CM_RECONNEXION);
}

void TCommunicationTcpServeur::EnvoyerReponseLogin(int32_t aIdentConnexion, const uint8_t aReponse[2]) {
    EnvoyerOrdre({aIdentConnexion, GE_Unique}, CM_REPONDRE_LOGIN, aReponse, 2);
}

void TCommunicationTcpServeur::EnvoyerIdentConnexion(int32_t aIdentConnexion, uint32_t aValeur1,
                                                     uint32_t aValeur2, uint32_t aValeur3,
                                                     uint32_t aValeur4) {
    // Four values of four bytes at offsets 0, 4, 8 and 12, written little-endian whatever the
    // host: 1 becomes 01 00 00 00.
    uint8_t p[16];
    qToLittleEndian(aValeur1, p);
    qToLittleEndian(aValeur2, p + 4);
    qToLittleEndian(aValeur3, p + 8);
    qToLittleEndian(aValeur4, p + 12);
    EnvoyerOrdre({aIdentConnexion, GE_Unique}, CM_ENVOYER_IDENT_CONNEXION, p, sizeof p);
}

void TCommunicationTcpServeur::EnvoyerDebutRequete() {
    // The number 0 excludes nobody from the group, so all the direct links that are logged in get
    // the order.
    EnvoyerOrdre({0, GE_TousLogues}, CM_DEBUT_REQUETE);
}

void TCommunicationTcpServeur::EnvoyerFinRequete() {
    EnvoyerOrdre({0, GE_TousLogues}, CM_FIN_REQUETE);
}

void TCommunicationTcpServeur::EnvoyerReponseTraitementLong(const TypeInfosEchange& aDestination,
                                                            uint8_t aEtat) {
    EnvoyerOrdre(aDestination, CM_REPONDRE_TRAITEMENT_LONG, &aEtat, 1);
}

// --- orders handled here

int32_t TCommunicationTcpServeur::ConnexionEmettrice(const TypeInfosEchange& aInfosEchange) const {
    // Finds which connection really sent an order. With no read under way the number given is
    // taken; otherwise it is kept only if the link being read carries it. While link 1 is read, 7
    // relayed under 1 stays 7, but 9 relayed under 2 becomes 1.
    const int32_t lien = IdentConnexionEnLecture();
    if (lien == 0) return aInfosEchange.IdentConnexion;
    if (aInfosEchange.IdentConnexion != 0 && ConnexionDirecte(aInfosEchange.IdentConnexion) == lien)
        return aInfosEchange.IdentConnexion;
    return lien;
}

bool TCommunicationTcpServeur::TraiterDemandeHost(const sockaddr_in&, const TypeInfosEchange& aInfosEchange,
                                                  const uint8_t*, uint32_t) {
    EnvoyerHostServeurRempli({aInfosEchange.IdentConnexion, GE_Unique});
    return true;
}

bool TCommunicationTcpServeur::TraiterEnvoiHost(const sockaddr_in&, const TypeInfosEchange& aInfosEchange,
                                                const uint8_t* aParametre, uint32_t aTaille) {
    const int32_t n = aInfosEchange.IdentConnexion;
    TXiClientConnecte::TEntree* e = FClients.Chercher(n);
    // The client may have gone before its order was handled; there is nothing left to update, and
    // the order counts as treated.
    if (!e) return true;
    const bool relaye = !e->Client.EstDirect();
    TypeEnvoiHostClient host;
    // The record changes only if the conversion works, the kind lies between GP_Serveur and
    // GP_ServiceWeb, and the application is accepted. Otherwise it stays as it was, and a direct
    // client is still answered below.
    if (ConvertirHostClient(aParametre, aTaille, host) && host.GenreProcess >= GP_Serveur &&
        host.GenreProcess <= GP_ServiceWeb && VersionAcceptee(host.Version.NomApplication.TexteBorne())) {
        // A relayed connection's kind is checked as a direct one's, against the address of
        // the link that carries it: the address its carrier names for it is only a claim.
        const TXiClientConnecte::TEntree* direct = relaye ? FClients.Chercher(ConnexionDirecte(n)) : e;
        const bool autorise =
            !BlackListage || (direct && AutoriserGenreClient(*BlackListage, host.GenreProcess, host,
                                                             TexteAdresseServeurTcp(direct->Client.Adresse)));
        if (!autorise) {
            // The client is told the reason and removed, so e is dead from here on. This is the
            // one path that returns false.
            DeconnecterClient(n, MDA_AdresseIpInterditeACeTypeDeClient, 0);
            return false;
        }
        // Powers granted for one kind are not another's.
        if (e->Client.GenreClient != host.GenreProcess) e->Client.GenreAdmis = false;
        e->Client.GenreClient = host.GenreProcess;
        e->Client.GenreProduit = host.GenreProduit;
        e->Client.Host = host.Host.TexteBorne();
        e->Client.Version = host.Version;
        e->Lien.IdentMachine = e->Client.Host;
        Notifier(GCCC_Modification, e->Client.IdentProfilServeur, n);
        SignalerReceptionHostClient(n, host);
    }
    // Looked up again because the two notices above may have removed the client. Only a direct
    // link is answered; a relayed connection gets no reply from here.
    if (!relaye && FClients.Chercher(n)) RepondreHostClient({n, GE_Unique}, aTaille);
    return true;
}

bool TCommunicationTcpServeur::TraiterDeconnexion(const sockaddr_in& aAdresse,
                                                  const TypeInfosEchange& aInfosEchange,
                                                  const uint8_t* aParametre, uint32_t aTaille) {
    // An order to disconnect a connection that is no longer in the table is taken as done.
    if (!FClients.Chercher(aInfosEchange.IdentConnexion)) return true;
    return TCommunicationTcp::TraiterDeconnexion(aAdresse, aInfosEchange, aParametre, aTaille);
}

// Creates the record of a client that reaches this server through another connection. The new
// record has no socket and starts no timers; its traffic goes through the direct link above the
// asker.
bool TCommunicationTcpServeur::TraiterDemandeIdentConnexion(const TypeInfosEchange& aInfosEchange,
                                                            const uint8_t* aParametre, uint32_t aTaille) {
    TracerServeurTcp(u"TCommunicationTcpServeur.TraiterDemandeIdentConnexion () --->", {});
    // The asker is the link the order was read on, or a connection that link carries:
    // the records it creates carry addresses that blacklisting trusts.
    const int32_t parent = aInfosEchange.IdentConnexion;
    const TXiClientConnecte::TEntree* p = FClients.Chercher(parent);
    // Only a carrier admitted as a relay or a server with its login: what it declared
    // proves nothing.
    const bool relais = p && p->Client.EstLogue() && p->Client.GenreAdmis &&
                        (p->Client.GenreClient == GP_Relais || p->Client.GenreClient == GP_Serveur);
    // What the direct link carries in all: a relayed data server may ask in turn.
    if (!relais || FClients.NombreRelayesSous(ConnexionDirecte(parent)) >= MaximumConnexionsRelayees) {
        // A refusal sends nothing back to the asker. It is recorded as a failure against the
        // asker's address when the asker is known, and the order counts as treated.
        if (p)
            EnregistrerEvenement(p->Client.Adresse, p->Client.Host, true,
                                 LoadResString(CommunicationTcpServeur_RS_IdentConnexionRefusee));
        TracerServeurTcp(u"TCommunicationTcpServeur.TraiterDemandeIdentConnexion () <---", {});
        return true;
    }
    const uint32_t jeton = qFromLittleEndian<uint32_t>(aParametre);
    sockaddr_in adresse{};
    if (aTaille >= 20) {
        // Family little-endian, then port and address as they travel: network order.
        adresse.sin_family = sa_family_t(qFromLittleEndian<uint16_t>(aParametre + 4));
        // Copied without swapping, since the field is kept in network order: the bytes 1F 90 are
        // port 8080.
        std::memcpy(&adresse.sin_port, aParametre + 6, 2);
        std::memcpy(&adresse.sin_addr.s_addr, aParametre + 8, 4);
    }
    auto entree = std::make_unique<TXiClientConnecte::TEntree>();
    const int32_t n = FProchainIdentConnexion++;
    TypeClientIP& c = entree->Client;
    c.Adresse = adresse;
    c.ConnexionPrete = true;
    c.IdentConnexion = n;
    // The parent is the asker itself, which may be relayed too, and not the direct link: removing
    // the asker then removes this client as well.
    c.IdentConnexionParent = parent;
    c.JetonRelais = jeton;
    c.HeureConnexion = Minuteries().Maintenant();
    // The new client starts under its carrier's profile. It is read before the insertion and the
    // callbacks, while p is sure to be valid.
    c.IdentProfilServeur = p->Client.IdentProfilServeur;
    entree->Lien.IdentConnexion = n;
    FClients.Inserer(std::move(entree));
    const auto o = OctetsAdresseServeurTcp(adresse);
    TracerServeurTcp(u"Client #%d connecté à travers un intermédiaire (adresse:%d.%d.%d.%d)",
                     {n, o[0], o[1], o[2], o[3]});
    // The token comes back with the new number, which lets the listener match the answer to the
    // request. The record is looked up again afterwards, as the listener may have removed it.
    if (FEcouteur) FEcouteur->OnAttributionIdentConnexion(*this, int32_t(jeton), n);
    if (const TXiClientConnecte::TEntree* r = FClients.Chercher(n))
        Notifier(GCCC_Creation, r->Client.IdentProfilServeur, n);
    TracerServeurTcp(u"TCommunicationTcpServeur.TraiterDemandeIdentConnexion () <---", {});
    return true;
}

bool TCommunicationTcpServeur::TraiterEnvoiTraitementLong(const TypeInfosEchange& aInfosEchange,
                                                          const uint8_t* aParametre, uint32_t aTaille) {
    const int32_t n = aInfosEchange.IdentConnexion;
    if (!FClients.Chercher(n) || aTaille != cTailleEtatTraitementLongServeur) return true;
    const uint8_t etat = aParametre[0];
    // Asking for the state already in force changes nothing and is answered 0: while the global
    // state is 1, a client that sends 1 gets 0, and one that sends 0 goes on to the change below.
    if (etat == TraitementLong) {
        EnvoyerReponseTraitementLong({n, GE_Unique}, 0);
        return true;
    }
    ChangerTraitementLong(etat, 3, n);
    // One client's change may or may not move the global state, as others may still be busy. It is
    // settled before the client gets its answer.
    RecalculerTraitementLong();
    EnvoyerReponseTraitementLong({n, GE_Unique}, etat);
    return true;
}

bool TCommunicationTcpServeur::ChangerTraitementLongClient(uint8_t aEtat, int32_t aIdentConnexion) {
    TXiClientConnecte::TEntree* e = FClients.Chercher(aIdentConnexion);
    // Returns true only for a real change. A non-zero state counts as raised, so going from 1 to 2
    // is no change.
    if (!e || e->Client.TraitementLongEnCours == (aEtat != 0)) return false;
    e->Client.TraitementLongEnCours = aEtat != 0;
    return true;
}

bool TCommunicationTcpServeur::ChangerTraitementLongGlobal(uint8_t aEtat) {
    // Reports a change only when the value differs, compared as it is and not reduced to yes or no
    // as for a client.
    if (TraitementLong == aEtat) return false;
    TraitementLong = aEtat;
    return true;
}

// The global state is raised while at least one logged-in client is in long processing. A client
// that logs out with its flag still up no longer counts, which is why ModifierClient ends in a
// notice.
void TCommunicationTcpServeur::RecalculerTraitementLong() {
    bool enCours = false;
    for (int32_t n : FClients.Numeros()) {
        const TypeClientIP& c = FClients.Chercher(n)->Client;
        if (c.EstLogue() && c.TraitementLongEnCours) {
            enCours = true;
            break;
        }
    }
    // Asks for a change only on a difference, so the repeated calls from Notifier cost nothing but
    // the walk through the table. The 0 says that no single connection is the cause.
    if (uint8_t(enCours) != TraitementLong) ChangerTraitementLong(uint8_t(enCours), 2, 0);
}

void TCommunicationTcpServeur::DiffuserTraitementLong(const TypeInfosEchange& aDestination, uint8_t aEtat,
                                                      uint8_t aGenre) {
    // Only genre 2, the one RecalculerTraitementLong uses, is broadcast. A client's own change,
    // passed with 3, reaches the others only if it moves the global state.
    if (aGenre != 2 || !FActif) return;
    // The full size is sent with all bytes zero but the first, which holds the state.
    QByteArray p(int(cTailleEtatTraitementLongServeur), '\0');
    p[0] = char(aEtat);
    EnvoyerOrdre(aDestination, CM_TRAITEMENT_LONG_MODIFIE, p.constData(), uint32_t(p.size()));
}

// --- gates

bool TCommunicationTcpServeur::AutoriserLecture(uint32_t aAdresseIPv4, const QString& aIdentMachine,
                                                int32_t aIdentConnexion) {
    if (!BlackListage) return true;
    TDateTime delai = 0;
    if (BlackListage->AutoriserEvenement(in_addr{aAdresseIPv4}, aIdentMachine, delai)) return true;
    // The delay is added to the present time, so the client is told the moment the ban ends and
    // not its length. Reading is refused even when no record matches the number.
    if (FClients.Chercher(aIdentConnexion))
        DeconnecterClient(aIdentConnexion, MDA_AdresseIpBlacklistee, Minuteries().Maintenant() + delai);
    return false;
}

void TCommunicationTcpServeur::GestionExceptionErreurCommunication(platform::SocketTcp* aSocket,
                                                                   const std::exception& aException) {
    // The base deals with the exception first; the journal entry comes on top and is skipped when
    // there is no journal.
    TCommunicationTcp::GestionExceptionErreurCommunication(aSocket, aException);
    if (Ref<IJournauxEvenements> journaux = GetJournauxEvenements()) {
        // An exception of the program's own type gives its class name and message; any other is
        // entered under the plain name "Exception" with its text read as UTF-8.
        const auto* e = dynamic_cast<const Exception*>(&aException);
        const QString classe = QString::fromLatin1(e ? e->ClassName() : "Exception");
        const QString message = e ? e->Message() : QString::fromUtf8(aException.what());
        journaux->AjouterEvenement(
            QStringLiteral("Base"), LoadResString(CommunicationTcpServeur_RS_Anomalie),
            QStringLiteral("GestionExceptionErreurCommunication"),
            Format(LoadResString(CommunicationTcpServeur_RS_ExceptionCommunication), {classe, message}), 1);
    }
}

// --- what the transport asks

uint8_t TCommunicationTcpServeur::GenreClient() const {
    return GP_Serveur;
}

TypeInfosEchange TCommunicationTcpServeur::DestinationTraitementLongGlobal(int32_t) const {
    // The global state concerns only clients that are logged in, and the connection number is
    // ignored because the state is the same for all of them.
    return {0, GE_TousLogues};
}

TypeInfosEchange TCommunicationTcpServeur::DestinationDiffusion() const {
    // Unlike the long-processing state, a general broadcast also reaches the links that have not
    // logged in yet.
    return {0, GE_TousConnectes};
}

TypeInfosEchange TCommunicationTcpServeur::DestinationPrincipale() const {
    return {0, GE_TousConnectes};
}

TypeInfosEchange TCommunicationTcpServeur::DestinationConnexion(int32_t aIdentConnexion) const {
    return {aIdentConnexion, GE_Unique};
}

}  // namespace orv
