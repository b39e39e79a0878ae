// The UDP form of the communication component, used for discovery only: clients
// broadcast presence requests every 5 s, servers answer, both sides exchange their host
// records, and each side keeps a table of the peers it hears, dropping a peer after 20 s
// of silence. Frames are those of every component, one or more per datagram. Network
// order carriers are registered but never executed here: over UDP nothing is
// authenticated, so nothing but discovery may happen. Main thread only.
#pragma once

#include <netinet/in.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/runtime/Minuterie.h"
#include "network/tcp/CommunicationIp.h"
#include "network/tcp/CommunicationTcpServeur.h"
#include "network/tcp/LimitationDemandeDePresence.h"

class QUdpSocket;

namespace orv {

inline constexpr int32_t cTailleMaxDatagramme = 20482;      // bytes read from one datagram
inline constexpr int32_t cDelaiDemandePresence = 5000;      // ms between a client's presence requests
inline constexpr int32_t cDelaiInactivitePresence = 20000;  // ms of silence before a peer is dropped
inline constexpr uint32_t cTailleDemandePresence = 12;      // CM_DEMANDER_PRESENCE parameters
inline constexpr char16_t cAdresseDiffusionParDefaut[] = u"255.255.255.255";

// The parameters of CM_DEMANDER_PRESENCE: the sender's process kind, then the version
// text it expects as a short string of at most 10 characters.
struct TypeDemandePresence {
    uint8_t GenreProcess = 0;
    TypeChaineCourteAnsi<10> VersionAttendue;

    // The 12 bytes.
    QByteArray Octets() const;
    // False, nothing changed, unless exactly 12 bytes.
    bool LireOctets(QByteArrayView AOctets);
};

// One server a client hears.
struct TypeServeurIP {
    sockaddr_in Adresse{};  // its address and UDP port, network order
    int32_t IdentConnexion = 0;
    uint16_t PortTCPEcoute = 0;  // from its host record
    QString Host;                // its machine name, 30 characters at most
    QString Fichier;             // the base it serves
    QString IdentifiantBase;
    uint32_t ClientsConsult = 0, ClientsModifs = 0;
    TypeNetVersion VersionBase;
    bool Visible = false;  // its host record arrived
};

class TCommunicationUdp;
class TCommunicationUdpServeur;

// What a UDP end tells its owner. One listener per end (DefinirEcouteur), none: nothing is
// told. Every event has a default, most owners hear only one or two.
struct IEcouteurUdp {
    virtual ~IEcouteurUdp() = default;
    // false refuses a new peer.
    virtual bool OnDemandeCreationInfosDistant(const sockaddr_in&) { return true; }
    virtual void OnSuppressionConnexion(TCommunicationUdp&, int32_t /*aIdentConnexion*/) {}
    // A network order carrier that arrived over UDP and was dropped unread.
    virtual void OnOrdreReseauIgnore(TCommunicationUdp&, const QString& /*aClasse*/) {}
    // Client side: the servers present changed (an entry, or its host record).
    virtual void SurChangementServeursPresents(TCommunicationUdp&) {}
    // Server side: the clients present changed.
    virtual void SurChangementClientsPresents(TCommunicationUdp&) {}
    // Server side, with ChercherAutresServeurs: another server answered on this port.
    virtual void SurDetectionServeurPresent(TCommunicationUdpServeur&, const sockaddr_in&,
                                            const TypeClientIP&) {}
};

class TCommunicationUdp : public TCommunicationIp, protected IEcouteurMinuterie {
public:
    // Timers come from aMinuteries (Qt's when null; not owned).
    explicit TCommunicationUdp(IFabriqueMinuteries* aMinuteries = nullptr);
    ~TCommunicationUdp() override;

    // The port the socket is bound to, host order; 0 while inactive.
    uint16_t PortEcoute() const;
    // Where GE_Diffusion goes, at PortServeur.
    QString AdresseDiffusion = QString::fromUtf16(cAdresseDiffusionParDefaut);
    uint8_t GenreProcess = 0;  // a TypeGenreProcess, sent with presence requests
    int DerniereErreur() const { return FDerniereErreur; }

    static TypeInfosEchange DestinationDe(int32_t aIdentConnexion) { return {aIdentConnexion, GE_Unique}; }
    static TypeInfosEchange DestinationDiffusion() { return {0, GE_Diffusion}; }

    // One datagram as the socket delivers it: own broadcasts, refused and empty
    // datagrams are dropped; the rest goes to its peer's input and is decoded.
    void RecevoirDatagramme(const sockaddr_in& aEmetteur, const char* aOctets, int64_t aTaille);
    // Broadcasts CM_DEMANDER_PRESENCE with the process kind and VersionAttendue.
    void DemanderPresence();
    // Removes a peer: the end is told the connection is gone, then the change event.
    void SupprimerPair(int32_t aIdentConnexion);
    std::vector<int32_t> Pairs() const;
    bool AdressePair(int32_t aIdentConnexion, sockaddr_in& aAdresse) const;

    // Not owned; it outlives the end or is cleared first.
    void DefinirEcouteur(IEcouteurUdp* aEcouteur) { FEcouteur = aEcouteur; }
    IEcouteurUdp* Ecouteur() const { return FEcouteur; }

protected:
    struct TPair {
        sockaddr_in Adresse{};
        int32_t Ident = 0;
        std::shared_ptr<TBufferDynamique> Entree = std::make_shared<TBufferDynamique>(512);
        std::unique_ptr<IMinuterie> TimerInactivite;
    };

    QString PortUtilise() const override { return PortLocal; }
    bool ActiverCommunication() override;
    bool DesactiverCommunication(uint8_t aMode) override;
    void EnvoyerPaquet(const TypeInfosEchange& aDestination, const QByteArray& aPaquet) override;
    bool TraiterDeconnexion(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                            const uint8_t* aParametre, uint32_t aTaille) override;
    // The peer a datagram came from: every order of it answers to that peer.
    int32_t ConnexionEmettrice(const TypeInfosEchange&) const override { return FIdentEnLecture; }

    // --- what each side adds
    virtual bool AccepterDatagramme() { return true; }
    // A new peer was added to the table (its side record is made here).
    virtual void PairAjoute(TPair& aPair) = 0;
    // A peer is about to leave the table.
    virtual void PairRetire(int32_t aIdent) = 0;
    virtual void SignalerChangement() = 0;
    // Starts listening, once the socket is bound.
    virtual void Demarrer() {}
    virtual void Arreter() {}

    TPair* ChercherPair(int32_t aIdent) const;
    // A peer's silence timer: the peer goes. A descendant with timers of its own handles
    // those, then passes the others on here.
    void Tick(IMinuterie& aMinuterie) override;
    void EnvoyerDatagramme(const sockaddr_in& aAdresse, const QByteArray& aOctets);
    IFabriqueMinuteries& Minuteries() const { return *FMinuteries; }
    IEcouteurUdp* FEcouteur = nullptr;

private:
    // The entry of a sender, its timer restarted; created when allowed; nullptr else.
    TPair* PairDe(const sockaddr_in& aAdresse);
    void LireDatagrammes();
    // The copy of a datagram this socket broadcast to its own port.
    bool EstEmissionPropre(const sockaddr_in& aEmetteur, const char* aOctets, int64_t aTaille);
    void FermerSocket();

    IFabriqueMinuteries* FMinuteries;
    std::unique_ptr<QUdpSocket> FSocket;
    std::map<int32_t, std::unique_ptr<TPair>> FPairs;
    int32_t FIdentSuivant = 1;
    int32_t FIdentEnLecture = 0;
    int FDerniereErreur = 0;
    bool FEnLecture = false;                              // the socket is delivering datagrams
    QStringList FAdressesLocales;                         // read at activation
    std::deque<std::pair<TDateTime, QByteArray>> FEchos;  // own broadcasts not yet heard back
};

// The client side: the servers heard, refreshed by presence requests every 5 s.
class TCommunicationUdpClient : public TCommunicationUdp {
public:
    explicit TCommunicationUdpClient(IFabriqueMinuteries* aMinuteries = nullptr);
    ~TCommunicationUdpClient() override;

    const std::map<int32_t, TypeServeurIP>& ServeursPresents() const { return FServeurs; }
    IMinuterie& TimerPresence() { return *FTimerPresence; }

    // A server's host record, once its entry is visible, goes to OnReceptionHostServeur
    // with the entry's number; the listener hears SurChangementServeursPresents.

protected:
    void PairAjoute(TPair& aPair) override;
    void PairRetire(int32_t aIdent) override;
    void SignalerChangement() override;
    void Demarrer() override;
    void Arreter() override;
    bool TraiterDemandeHost(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                            const uint8_t* aParametre, uint32_t aTaille) override;
    bool TraiterEnvoiHost(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                          const uint8_t* aParametre, uint32_t aTaille) override;
    // TimerPresence's tick: a presence request.
    void Tick(IMinuterie& aMinuterie) override;

private:
    std::map<int32_t, TypeServeurIP> FServeurs;
    std::unique_ptr<IMinuterie> FTimerPresence;
};

// The server side: the clients heard, answered within the presence limitation.
class TCommunicationUdpServeur : public TCommunicationUdp {
public:
    explicit TCommunicationUdpServeur(IFabriqueMinuteries* aMinuteries = nullptr);
    ~TCommunicationUdpServeur() override;

    const std::map<int32_t, TypeClientIP>& ClientsPresents() const { return FClients; }
    TClassLimitationDemandeDePresence& Limitation() { return FLimitation; }

    // Set: at start the server asks who else listens on its port, and another server's
    // answer goes to the listener's SurDetectionServeurPresent.
    bool ChercherAutresServeurs = false;

protected:
    bool AccepterDatagramme() override { return FLimitation.AutoriserSignalerPresence(); }
    void PairAjoute(TPair& aPair) override;
    void PairRetire(int32_t aIdent) override;
    void SignalerChangement() override;
    void Demarrer() override;
    bool TraiterDemandeHost(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                            const uint8_t* aParametre, uint32_t aTaille) override;
    bool TraiterEnvoiHost(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                          const uint8_t* aParametre, uint32_t aTaille) override;

private:
    std::map<int32_t, TypeClientIP> FClients;
    TClassLimitationDemandeDePresence FLimitation;
};

}  // namespace orv
