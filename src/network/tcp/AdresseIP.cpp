/*
 * Converts IPv4 addresses and ports between text, host values and network form, and builds the
 * network exceptions and client/server event topics. An address is held as a 32-bit value whose
 * bytes in memory are already in network order, whereas an end point's port is held in host order
 * and converted when it goes to a socket or a stream. The textual parsing overloads all end in the
 * QStringView one, so they accept the same forms. Machine-dependent questions are passed to the
 * platform functions.
 */
#include "network/tcp/AdresseIP.h"

#include <arpa/inet.h>

#include <QtEndian>
#include <array>
#include <cstring>

namespace orv {

QString NomProtocole(TypeDefinitionProtocole aProtocole) {
    // Any value other than DP_UDP is named TCP.
    return aProtocole == DP_UDP ? QStringLiteral("UDP") : QStringLiteral("TCP");
}

// --- addresses

TIPAddress TIPAddress::Loopback() {
    // The dereference relies on the literal being parseable, since Parse answers nullptr for bad
    // text.
    return *Parse(QStringLiteral("127.0.0.1"));
}

TIPAddress TIPAddress::Broadcast() {
    return *Parse(QStringLiteral("255.255.255.255"));
}

std::unique_ptr<TIPAddress> TIPAddress::Parse(const QString& aChaine) {
    uint32_t adresse = 0;
    if (!Parse(QStringView(aChaine), adresse)) return nullptr;
    return std::make_unique<TIPAddress>(adresse);
}

bool TIPAddress::Parse(QStringView aChaine, uint32_t& aAdresse) {
    aAdresse = 0;
    // The Latin-1 text without its spaces, on the stack while it fits ('?' stands for
    // what Latin-1 cannot hold, as a conversion would put).
    char court[64];
    QByteArray tas;
    char* texte = court;
    qsizetype taille = 0;
    for (const QChar c : aChaine)
        if (c != QLatin1Char(' ')) ++taille;
    // The terminating zero needs a place too: 63 characters still fit on the stack, 64 go to the
    // heap.
    if (taille >= qsizetype(sizeof court)) {
        tas.resize(taille + 1);
        texte = tas.data();
    }
    qsizetype i = 0;
    for (const QChar c : aChaine)
        if (c != QLatin1Char(' ')) texte[i++] = c.unicode() <= 0xFF ? char(c.unicode()) : '?';
    texte[i] = '\0';
    if (taille == 0) return false;
    // The system's conversion cannot tell this address from its failure value.
    if (std::strcmp(texte, "255.255.255.255") == 0) {
        aAdresse = 0xFFFFFFFFu;
        return true;
    }
    in_addr a{};
    if (::inet_aton(texte, &a) == 0) return false;
    aAdresse = a.s_addr;
    return true;
}

bool TIPAddress::Parse(const QString& aChaine, uint8_t& aIp1, uint8_t& aIp2, uint8_t& aIp3, uint8_t& aIp4) {
    aIp1 = aIp2 = aIp3 = aIp4 = 0;
    const std::unique_ptr<TIPAddress> a = Parse(aChaine);
    if (!a) return false;
    uint8_t octets[4];
    qToUnaligned(a->FAddress, octets);
    aIp1 = octets[0];
    aIp2 = octets[1];
    aIp3 = octets[2];
    aIp4 = octets[3];
    return true;
}

bool TIPAddress::TryParse(const QString& aChaine, Ref<IErreur>& aErreur) {
    QString normalise;
    return TryParse(aChaine, aErreur, normalise);
}

bool TIPAddress::TryParse(const QString& aChaine, Ref<IErreur>& aErreur, QString& aNormalise) {
    aErreur = {};
    // Cleared before the parse, so it is empty on failure; for the same reason aNormalise must not
    // be the same string object as aChaine.
    aNormalise.clear();
    const std::unique_ptr<TIPAddress> a = Parse(aChaine);
    if (!a) {
        aErreur = NouvelleErreur(Format(LoadResString(AdresseIP_RS_AdresseInvalide), {aChaine}));
        return false;
    }
    aNormalise = a->ToString();
    return true;
}

QString TIPAddress::EnChaine(uint32_t aAdresse) {
    uint8_t o[4];
    qToUnaligned(aAdresse, o);
    return QStringLiteral("%1.%2.%3.%4").arg(o[0]).arg(o[1]).arg(o[2]).arg(o[3]);
}

bool TIPAddress::IsLoopback() const {
    uint8_t o[4];
    qToUnaligned(FAddress, o);
    return o[0] == 127;
}

uint16_t TIPAddress::HostToNetworkOrder(uint16_t v) {
    // On a little-endian machine 8080 (0x1F90) becomes 0x901F; on a big-endian one the value is
    // unchanged.
    return qToBigEndian(v);
}
uint32_t TIPAddress::HostToNetworkOrder(uint32_t v) {
    return qToBigEndian(v);
}
uint64_t TIPAddress::HostToNetworkOrder(uint64_t v) {
    return qToBigEndian(v);
}

// --- end points

sockaddr_in TIPEndPoint::VersSockAddr() const {
    sockaddr_in r{};
    r.sin_family = AF_INET;
    // Only the port is converted; the address is already in network order, and swapping it would
    // reverse its octets.
    r.sin_port = htons(FPort);
    r.sin_addr.s_addr = FAddress.GetAddressBytes();
    return r;
}

QString TIPEndPoint::ToString() const {
    return FAddress.ToString() + QLatin1Char(':') + QString::number(FPort);
}

void TIPEndPoint::Serialiser(IFormatter* aFormatter, TypeClasseFormatSerialisation) {
    aFormatter->WriteCardinal(FAddress.GetAddressBytes());
    if (FAddress.AddressFamily() == cFamilleIPv4)
        aFormatter->WriteWord(TIPAddress::HostToNetworkOrder(FPort));
}

void TIPEndPoint::Deserialiser(IFormatter* aFormatter, TypeClasseFormatSerialisation) {
    uint32_t adresse = 0;
    aFormatter->ReadCardinal(adresse);
    FAddress = TIPAddress(adresse);
    uint16_t port = 0;
    aFormatter->ReadWord(port);
    // Undoes the conversion made by Serialiser, so that FPort is in host order again, as
    // VersSockAddr and ToString expect.
    FPort = TIPAddress::NetworkToHostOrder(port);
}

// --- the machine's network tables

QString NomMachineLocale() {
    return platform::NomMachineLocale();
}

QStringList AdressesLocales() {
    return platform::AdressesLocales();
}

bool PortService(const QString& aNom, const QString& aProtocole, uint16_t& aPortReseau) {
    const int port = platform::PortService(aNom, aProtocole);
    // A negative port means that the service was not found; aPortReseau then keeps the caller's
    // value.
    if (port < 0) return false;
    aPortReseau = TIPAddress::HostToNetworkOrder(uint16_t(port));
    return true;
}

int PortDeTexte(const QString& aPort, const QString& aProtocole) {
    const QString texte = aPort.trimmed();
    bool ok = false;
    const uint valeur = texte.toUInt(&ok);
    // Text that reads as a number is never looked up as a service name: "70000" gives -1 at once,
    // while "http" goes to the platform. Unlike PortService, the answer is in host order.
    if (ok) return valeur <= 0xFFFF ? int(valeur) : -1;
    return texte.isEmpty() ? -1 : platform::PortService(texte, aProtocole);
}

bool ProgrammeUtilisantPortTcp(uint16_t aPort, QString& aNom) {
    // The first argument selects the protocol: false for TCP, true for UDP.
    return platform::ProgrammeUtilisantPort(false, aPort, aNom);
}

bool ProgrammeUtilisantPortUdp(uint16_t aPort, QString& aNom) {
    return platform::ProgrammeUtilisantPort(true, aPort, aNom);
}

// --- exceptions

EConversionPortImpossible::EConversionPortImpossible(QString aPort)
    : EExceptionReseau(LoadResString(AdresseIP_RS_ConversionPortImpossible), {aPort}),
      FPort(std::move(aPort)) {}

namespace {
QString TexteActivationImpossible(TypeDefinitionProtocole aProtocole, int32_t aPortNum) {
    QString programme;
    // The range is checked before the narrowing to 16 bits, without which 65616 would be looked up
    // as port 80. The program is sought while the exception is being built, so the message names
    // whoever holds the port at that moment.
    const bool trouve = aPortNum > 0 && aPortNum <= 0xFFFF &&
                        (aProtocole == DP_UDP ? ProgrammeUtilisantPortUdp(uint16_t(aPortNum), programme)
                                              : ProgrammeUtilisantPortTcp(uint16_t(aPortNum), programme));
    if (trouve)
        return Format(LoadResString(AdresseIP_RS_ActivationImpossibleProgramme),
                      {NomProtocole(aProtocole), aPortNum, programme});
    return Format(LoadResString(AdresseIP_RS_ActivationImpossible), {NomProtocole(aProtocole), aPortNum});
}
}  // namespace

EActivationImpossible::EActivationImpossible(TypeDefinitionProtocole aProtocole, int32_t aPortNum)
    : EExceptionReseau(TexteActivationImpossible(aProtocole, aPortNum)),
      FProtocole(aProtocole),
      FPortNum(aPortNum) {}

// The base class is initialised before the members, so the message copies aAdrDistant before it is
// moved into FAdrDistant.
EErreurReseau::EErreurReseau(int32_t aCodeErreur, QString aAdrDistant)
    : EExceptionReseau(LoadResString(AdresseIP_RS_ErreurReseau),
                       {QStringLiteral("(%1)").arg(aCodeErreur), aAdrDistant}),
      FCodeErreur(aCodeErreur),
      FAdrDistant(std::move(aAdrDistant)) {}

// --- client/server events

namespace {
const std::array<QString, cNombreEvenementsClientServeur>& NomsEvenementsClientServeur() {
    // The position in this table is the event's numeric value, so names must stay in the order of
    // the enumeration; ECS_Reserve4 keeps place 4 occupied so that ECS_OnChangementStatut stays at
    // 5.
    static const std::array<QString, cNombreEvenementsClientServeur> noms = {
        QStringLiteral("ECS_OnRefusActivation"),
        QStringLiteral("ECS_QueryDesactivation"),
        QStringLiteral("ECS_OnChangementActivationTcp"),
        QStringLiteral("ECS_OnChangementBaseUtilisateurs"),
        QStringLiteral("ECS_Reserve4"),
        QStringLiteral("ECS_OnChangementStatut"),
        QStringLiteral("ECS_OnAvantExecutionRequete"),
        QStringLiteral("ECS_OnApresExecutionRequete"),
        QStringLiteral("ECS_OnErreurSocketTCP"),
        QStringLiteral("ECS_OnChangementClientsPresents"),
        QStringLiteral("ECS_OnChangementClientsConnectes"),
        QStringLiteral("ECS_OnChangementClientsAContacter"),
    };
    return noms;
}
}  // namespace

QStringList TPublisherClientServeur::EvenementClientServeur(TypeEvenementClientServeur aEvt) {
    // at() throws std::out_of_range for a value beyond the table.
    return {NomsEvenementsClientServeur().at(aEvt)};
}

void TPublisherClientServeur::NotifierEvenementClientServeur(TypeEvenementClientServeur aEvt, void* aArg) {
    // The list is kept in a local because the event is built from a pointer to its data, which
    // must stay valid during Notifier.
    const QStringList topic = EvenementClientServeur(aEvt);
    Notifier(TypeEvenement(topic.constData(), size_t(topic.size())), aArg);
}

// The inverse of EvenementClientServeur: an exact, case-sensitive search that gives the event's
// value, or -1 for an unknown name.
int TPublisherClientServeur::QuelEvenementClientServeur(const QString& aMorceauEvt) {
    const auto& noms = NomsEvenementsClientServeur();
    for (int i = 0; i < cNombreEvenementsClientServeur; ++i)
        if (noms[size_t(i)] == aMorceauEvt) return i;
    return -1;
}

}  // namespace orv
