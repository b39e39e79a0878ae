// IPv4 addresses and end points, the lookups in the machine's network tables, the
// exceptions the transport raises when it cannot open a port or meets a network error,
// and the publisher on which the ends announce client/server events.
#pragma once

#include <netinet/in.h>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "foundation/runtime/Exception.h"
#include "foundation/types/Publisher.h"
#include "foundation/types/Resultat.h"
#include "platform/Sockets.h"

namespace orv {

ORV_RESOURCESTRING(AdresseIP_RS_AdresseInvalide, u"la chaîne %s n'est pas une adresse valide");
ORV_RESOURCESTRING(AdresseIP_RS_ConversionPortImpossible,
                   u"Impossible d'activer l'application sur le port '%s'. Vérifier votre configuration "
                   u"réseau ou essayer avec le n° de port correspondant.");
ORV_RESOURCESTRING(
    AdresseIP_RS_ActivationImpossibleProgramme,
    u"Impossible d'activer l'application sur le port %s %d car l'application %s utilise ce port.");
ORV_RESOURCESTRING(AdresseIP_RS_ActivationImpossible,
                   u"Impossible d'activer l'application sur le port %s %d. Vérifier qu'il n'est pas déjà "
                   u"utilisé par une autre application.");
ORV_RESOURCESTRING(AdresseIP_RS_ErreurReseau,
                   u"Une erreur réseau est survenue (\"%s\" sur le socket \"%s\").");

// The transport protocol of a link, as TCommunicationIp::Protocole holds it.
enum TypeDefinitionProtocole : uint8_t { DP_UDP = 0, DP_TCP = 1 };
QString NomProtocole(TypeDefinitionProtocole aProtocole);

inline constexpr uint16_t cFamilleIPv4 = 2;

class TIPAddress {
public:
    // aAdresse as it lies in a socket address (network order).
    explicit TIPAddress(uint32_t aAdresse = 0) : FAddress(aAdresse) {}

    static TIPAddress Any() { return TIPAddress(0); }
    static TIPAddress Loopback();
    static TIPAddress Broadcast();

    // Spaces removed first; "255.255.255.255" is the all-ones address, any other text
    // goes through the system's dotted-decimal conversion. Null when refused.
    static std::unique_ptr<TIPAddress> Parse(const QString& aChaine);
    // The same rules without allocating: the address in network order, false when refused.
    static bool Parse(QStringView aChaine, uint32_t& aAdresse);
    // The four bytes in the order written; all 0 and false when the text does not parse.
    static bool Parse(const QString& aChaine, uint8_t& aIp1, uint8_t& aIp2, uint8_t& aIp3, uint8_t& aIp4);
    // aErreur nil on success, else an error naming the text; never raises.
    static bool TryParse(const QString& aChaine, Ref<IErreur>& aErreur);
    // The same, with the normalised text of the address.
    static bool TryParse(const QString& aChaine, Ref<IErreur>& aErreur, QString& aNormalise);

    static QString EnChaine(uint32_t aAdresse);
    QString ToString() const { return EnChaine(FAddress); }
    static bool Equal(const TIPAddress* a, const TIPAddress* b) {
        return a && b && a->FAddress == b->FAddress;
    }
    uint32_t GetAddressBytes() const { return FAddress; }
    bool IsLoopback() const;
    uint16_t AddressFamily() const { return FAddressFamily; }

    static uint16_t HostToNetworkOrder(uint16_t v);
    static uint32_t HostToNetworkOrder(uint32_t v);
    static uint64_t HostToNetworkOrder(uint64_t v);
    static uint16_t NetworkToHostOrder(uint16_t v) { return HostToNetworkOrder(v); }
    static uint32_t NetworkToHostOrder(uint32_t v) { return HostToNetworkOrder(v); }
    static uint64_t NetworkToHostOrder(uint64_t v) { return HostToNetworkOrder(v); }

private:
    uint16_t FAddressFamily = cFamilleIPv4;
    uint32_t FAddress;  // network order
};

// An address and a port. Wire form: the address (32 bits, as in a socket address), then
// the port in network order (16 bits).
class TIPEndPoint : public TObjetSerialisable {
    ORV_CLASSE(TIPEndPoint, TObjetSerialisable)
public:
    explicit TIPEndPoint(bool aLibererAZero = false) : TObjetSerialisable(aLibererAZero) {}
    TIPEndPoint(const TIPAddress& aAdresse, uint16_t aPort)
        : TObjetSerialisable(false), FAddress(aAdresse), FPort(aPort) {}
    TIPEndPoint(uint32_t aAdresse, uint16_t aPort) : TIPEndPoint(TIPAddress(aAdresse), aPort) {}

    const TIPAddress& Address() const { return FAddress; }
    uint16_t Port() const { return FPort; }  // host order
    sockaddr_in VersSockAddr() const;
    // "a.b.c.d:port".
    QString ToString() const;

    void Serialiser(IFormatter* aFormatter, TypeClasseFormatSerialisation aFormat) override;
    void Deserialiser(IFormatter* aFormatter, TypeClasseFormatSerialisation aFormat) override;

private:
    TIPAddress FAddress;
    uint16_t FPort = 0;
};

// --- the machine's network tables
QString NomMachineLocale();
QStringList AdressesLocales();
// The services-database port for a name and "tcp" or "udp", in network order; false
// when there is none.
bool PortService(const QString& aNom, const QString& aProtocole, uint16_t& aPortReseau);
// A port text as the components take it: a decimal number, else a service name for
// aProtocole (blanks around either ignored). Host order; -1 when it is neither.
int PortDeTexte(const QString& aPort, const QString& aProtocole = QStringLiteral("tcp"));
bool ProgrammeUtilisantPortTcp(uint16_t aPort, QString& aNom);
bool ProgrammeUtilisantPortUdp(uint16_t aPort, QString& aNom);

// --- exceptions: each builds its message from its fields when created.
class EExceptionReseau : public Exception {
    ORV_CLASSE_EXCEPTION(EExceptionReseau, Exception)
    using Exception::Exception;
};

class EConversionPortImpossible : public EExceptionReseau {
    ORV_CLASSE_EXCEPTION(EConversionPortImpossible, EExceptionReseau)
    explicit EConversionPortImpossible(QString aPort);
    const QString& Port() const { return FPort; }

private:
    QString FPort;
};

class EActivationImpossible : public EExceptionReseau {
    ORV_CLASSE_EXCEPTION(EActivationImpossible, EExceptionReseau)
    // Names the program that holds the port when the system tells.
    EActivationImpossible(TypeDefinitionProtocole aProtocole, int32_t aPortNum);
    TypeDefinitionProtocole Protocole() const { return FProtocole; }
    int32_t PortNum() const { return FPortNum; }

private:
    TypeDefinitionProtocole FProtocole;
    int32_t FPortNum;
};

class EErreurReseau : public EExceptionReseau {
    ORV_CLASSE_EXCEPTION(EErreurReseau, EExceptionReseau)
    EErreurReseau(int32_t aCodeErreur, QString aAdrDistant);
    int32_t CodeErreur() const { return FCodeErreur; }
    const QString& AdrDistant() const { return FAdrDistant; }

private:
    int32_t FCodeErreur;
    QString FAdrDistant;
};

// --- client/server events
enum TypeEvenementClientServeur : uint8_t {
    ECS_OnRefusActivation = 0,
    ECS_QueryDesactivation = 1,
    ECS_OnChangementActivationTcp = 2,
    ECS_OnChangementBaseUtilisateurs = 3,
    ECS_Reserve4 = 4,
    ECS_OnChangementStatut = 5,
    ECS_OnAvantExecutionRequete = 6,
    ECS_OnApresExecutionRequete = 7,
    ECS_OnErreurSocketTCP = 8,
    ECS_OnChangementClientsPresents = 9,
    ECS_OnChangementClientsConnectes = 10,
    ECS_OnChangementClientsAContacter = 11,
};
inline constexpr int cNombreEvenementsClientServeur = 12;

// The argument of ECS_OnErreurSocketTCP.
struct TypeMsgErreurSocketTCP {
    platform::EvenementErreurSocket ErrorEvent = platform::EvenementErreurSocket::General;
    QString Adresse;
};

class TPublisherClientServeur : public TPublisher {
public:
    // The one-word topic: the enumeration name of the event.
    static QStringList EvenementClientServeur(TypeEvenementClientServeur aEvt);
    void NotifierEvenementClientServeur(TypeEvenementClientServeur aEvt, void* aArg = nullptr);
    // The event of that name (exact case); -1 when none.
    static int QuelEvenementClientServeur(const QString& aMorceauEvt);
};

}  // namespace orv
