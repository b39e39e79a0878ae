// The communication component under every TCP and UDP link: it owns the order table,
// sends orders as packets (the frame codec, frames/CodecTrames.h, builds them), and on
// reception has the codec cut a connection's bytes into orders, reports the bad ones and
// dispatches each order to its handler. It runs on the main thread only.
#pragma once

#include <netinet/in.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "network/frames/BufferDynamique.h"
#include "network/frames/ChainesReseau.h"
#include "network/frames/CodecTrames.h"
#include "network/orders/TableOrdres.h"
#include "network/tcp/EnvoiHost.h"

namespace orv {

class TClassBlackListageClientServeur;
class TCommunicationIp;

// What a communication tells its owner and asks of it. One listener per component
// (DefinirEcouteurIp); none: nothing is told, activation and deactivation go ahead, host
// records leave zeroed and a server's record is taken. Every event has that default.
struct IEcouteurIp {
    virtual ~IEcouteurIp() = default;
    // A peer's bad data, after the blacklist scored it.
    virtual void OnMauvaisFormatEchangeDonnees(TCommunicationIp&, const sockaddr_in& /*aAdresse*/,
                                               const QString& /*aIdentMachine*/, const QString& /*aRaison*/) {
    }
    // False refuses an unforced activation or deactivation.
    virtual bool OnAvantActivation(TCommunicationIp&) { return true; }
    virtual void OnApresActivation(TCommunicationIp&) {}
    virtual bool OnAvantDesactivation(TCommunicationIp&) { return true; }
    virtual void OnApresDesactivation(TCommunicationIp&) {}

    // --- host records; the connection is the destination's or the sender's IdentConnexion
    virtual void OnRemplirHostClient(TCommunicationIp&, int32_t /*aConnexion*/, TypeEnvoiHostClient&) {}
    virtual void OnRemplirHostServeur(TCommunicationIp&, int32_t /*aConnexion*/, TypeEnvoiHostServeur&) {}
    virtual void OnReceptionHostClient(TCommunicationIp&, int32_t /*aConnexion*/,
                                       const TypeEnvoiHostClient&) {}
    // The record as it arrived (aOctets) and read; what the transport does with the answer
    // is its own (CommunicationTcpClient.h, CommunicationUdp.h).
    virtual bool OnReceptionHostServeur(TCommunicationIp&, int32_t /*aConnexion*/, QByteArrayView /*aOctets*/,
                                        const TypeEnvoiHostServeur&) {
        return true;
    }
};

class TCommunicationIp {
public:
    // Inactive, with the three orders of every component registered.
    TCommunicationIp();
    virtual ~TCommunicationIp();
    TCommunicationIp(const TCommunicationIp&) = delete;
    TCommunicationIp& operator=(const TCommunicationIp&) = delete;

    // --- the order table
    // Bounds clamped to TailleMaximaleOrdre; an identifier already there keeps its row.
    void AjouterOrdre(uint32_t aOrdreId, const QString& aNom, uint32_t aTailleMin, uint32_t aTailleMax,
                      TypeTraitementOrdre aTraitement);
    bool ChercherOrdre(uint32_t aOrdreId, TypeOrdreReseau& aOrdre) const;
    // The row's name, else the identifier in lower-case hexadecimal.
    QString NomOrdre(uint32_t aOrdreId) const;
    const TXiOrdreReseau& Ordres() const { return FOrdres; }

    // --- activation
    // False when already active, or when the listener's OnAvantActivation refuses
    // (unless forced).
    bool Activer(bool aForcer = false);
    // aMode: the cause sent with CM_DECONNEXION, 0 sends nothing. True when the
    // component ended inactive; False when it was not active.
    bool Desactiver(uint8_t aMode = 0, bool aForcer = false);
    bool Actif() const { return FActif; }

    // --- emission
    void EnvoyerOrdre(const TypeInfosEchange& aDestination, uint32_t aOrdreId, uint8_t aVersion = 0);
    void EnvoyerOrdre(const TypeInfosEchange& aDestination, uint32_t aOrdreId, const void* aParametre,
                      uint32_t aTaille, uint8_t aVersion = 0);
    void EnvoyerOrdreReseau(const TypeInfosEchange& aDestination, const TypeChaineCourte128& aClasse,
                            uint32_t aValeur, uint32_t aIdentInterlocuteur, const void* aDonnees,
                            uint32_t aTaille);
    void RepondreOrdreReseau(const TypeInfosEchange& aDestination, const TypeChaineCourte128& aClasse,
                             const void* aDonnees, uint32_t aTaille);
    // Packs the message and hands the packet to EnvoyerPaquet; nothing is sent when
    // packing fails.
    void EnvoyerMessage(const TypeInfosEchange& aDestination, const QByteArray& aMessage);
    // A built order message, traced as EnvoyerOrdre traces it, then packed and sent.
    void EnvoyerMessageOrdre(const TypeInfosEchange& aDestination, uint32_t aOrdreId,
                             const QByteArray& aMessage);
    // The codec's, under this component's cipher.
    static bool ConstruirePaquet(const uint8_t* aMessage, int64_t aTaille, QByteArray& aPaquet) {
        return ::orv::ConstruirePaquet(aMessage, aTaille, aPaquet);
    }
    QByteArray ChiffrerPaquet(const QByteArray& aPaquet, const TypeFormatFluxDonnees& aEmission) {
        return ::orv::ChiffrerPaquet(aPaquet, aEmission, FChiffreur);
    }

    // --- reception
    // Decodes and dispatches every complete packet of the connection's input while the
    // component is active and each handler answers True; the rest stays buffered.
    // True when a handler stopped the decoding short: packets may be left in aBuffer.
    bool TraiterDonneesRecues(TBufferDynamique& aBuffer, const sockaddr_in& aAdresseDistant,
                              const QString& aIdentMachine, const TypeFormatFluxDonnees& aFormatReception);
    // The connection an order really comes from, set in its header before any handler
    // sees it; the header's number here.
    virtual int32_t ConnexionEmettrice(const TypeInfosEchange& aInfosEchange) const {
        return aInfosEchange.IdentConnexion;
    }
    // Cuts one packet with the codec. True with an order (identifier 0 for a dropped
    // packet); False when the packet is incomplete (the input is kept) or bad (the input
    // is cleared and the fault reported). Raises only std::bad_alloc, after clearing the input.
    bool DecoderOrdre(TBufferDynamique& aBuffer, const sockaddr_in& aAdresseDistant,
                      const QString& aIdentMachine, const TypeFormatFluxDonnees& aFormatReception,
                      TypeOrdreDecode& aOrdre);
    // Dispatches one order; the handler's answer, True after a report.
    bool TraiterOrdreReseau(const sockaddr_in& aAdresseDistant, const QString& aIdentMachine,
                            const TypeInfosEchange& aInfosEchange, uint32_t aOrdreId,
                            const uint8_t* aParametre, uint32_t aTaille);

    // --- host records and disconnection orders (defined in tcp/EnvoiHost.cpp)
    void DemanderHost(const TypeInfosEchange& aDestination);
    void EnvoyerHostClient(const TypeInfosEchange& aDestination, const TypeEnvoiHostClient& aHost);
    void EnvoyerHostServeur(const TypeInfosEchange& aDestination, const TypeEnvoiHostServeur& aHost);
    // A zeroed record filled by OnRemplirHostClient, then sent.
    void EnvoyerHostClientRempli(const TypeInfosEchange& aDestination);
    // A zeroed record filled by OnRemplirHostServeur, its Host then set to this
    // machine's name (cut to 31 characters), then sent.
    void EnvoyerHostServeurRempli(const TypeInfosEchange& aDestination);
    // The server's answer to a client record of aTailleHostClient bytes: the 109-byte
    // old form to a 53-byte record, else the current form, filled as above.
    void RepondreHostClient(const TypeInfosEchange& aDestination, uint32_t aTailleHostClient);
    // The conversions of EnvoiHost.h; the older client forms get this component's
    // GenreProduit.
    bool ConvertirHostClient(const uint8_t* aOctets, uint32_t aTaille, TypeEnvoiHostClient& aHost) const;
    static bool ConvertirHostServeur(const uint8_t* aOctets, uint32_t aTaille, TypeEnvoiHostServeur& aHost);
    void SignalerReceptionHostClient(int32_t aConnexion, const TypeEnvoiHostClient& aHost);
    // The listener's OnReceptionHostServeur; True without listener.
    bool SignalerReceptionHostServeur(int32_t aConnexion, QByteArrayView aOctets,
                                      const TypeEnvoiHostServeur& aHost);
    // Sends CM_DECONNEXION. A caller that then ends the link lets the order leave first
    // (SocketTcp::FermerApresEnvoi), never by waiting here.
    void EnvoyerDeconnexion(const TypeInfosEchange& aDestination, uint8_t aMode, TDateTime aParametre = 0);

    // --- properties
    QString AdresseLocale = QStringLiteral("0.0.0.0");
    QString PortLocal = QStringLiteral("0");
    QString AdresseServeur = QStringLiteral("127.0.0.1");
    QString PortServeur = QStringLiteral("0");
    uint8_t Protocole = 3;  // 0 UDP, 1 TCP, 3 until a descendant sets it
    uint8_t GenreProduit = 0;
    QString VersionAttendue;
    QStringList VersionsAcceptees;
    QString NomProtocole() const;
    // True for an empty text, VersionAttendue, this program's own product name, or one
    // of VersionsAcceptees (exact comparisons).
    bool VersionAcceptee(const QString& aVersion) const;

    // The frame cipher of mode 2: AES-128 blocks of TChiffreurClientServeur unless another
    // is put in place (not owned); nullptr: packets of mode 2 can be neither sent nor read.
    void SetChiffreur(IChiffreurTrames* aChiffreur) { FChiffreur = aChiffreur; }
    IChiffreurTrames* Chiffreur() const { return FChiffreur; }

    // The end's blacklist, not owned; nullptr: nothing is scored. Every bad-format report
    // scores the peer's address; the TCP server also consults it before it serves a peer.
    TClassBlackListageClientServeur* BlackListage = nullptr;

    // The owner's listener, not owned; nullptr: nothing is told.
    void DefinirEcouteurIp(IEcouteurIp* aEcouteur) { FEcouteurIp = aEcouteur; }
    IEcouteurIp* EcouteurIp() const { return FEcouteurIp; }

    // A stable number naming the component in traces.
    uint32_t Identifiant() const { return FIdentifiant; }
    // The trace the transport writes to.
    static inline const QString cNomTraceDebug = QStringLiteral("DebugME");

protected:
    virtual QString PortUtilise() const = 0;
    // Reports a peer's bad data: a failed "EchangeDonnées" for its address on the
    // blacklist, then the listener's OnMauvaisFormatEchangeDonnees; descendants add their
    // own reaction.
    virtual void MauvaisFormatEchangeDonnees(const sockaddr_in& aAdresse, const QString& aIdentMachine,
                                             const QString& aRaison);
    virtual void AvantTraitementOrdre(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                                      uint32_t aOrdreId);
    // Sends a finished packet; the transport wraps it with ChiffrerPaquet for the
    // destination's connection.
    virtual void EnvoyerPaquet(const TypeInfosEchange& aDestination, const QByteArray& aPaquet);
    // Handlers of the three orders of every component; True here.
    virtual bool TraiterEnvoiHost(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                                  const uint8_t* aParametre, uint32_t aTaille);
    virtual bool TraiterDeconnexion(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                                    const uint8_t* aParametre, uint32_t aTaille);
    virtual bool TraiterDemandeHost(const sockaddr_in& aAdresse, const TypeInfosEchange& aInfosEchange,
                                    const uint8_t* aParametre, uint32_t aTaille);
    virtual bool ActiverCommunication();
    virtual bool DesactiverCommunication(uint8_t aMode);
    virtual TypeInfosEchange DestinationParDefaut() const { return {0, GE_TousConnectes}; }

    bool FActif = false;

private:
    TypeEnvoiHostServeur HostServeurRempli(const TypeInfosEchange& aDestination);
    bool TracerActif() const;

    TXiOrdreReseau FOrdres;
    std::unique_ptr<IChiffreurTrames> FChiffreurAES;
    IChiffreurTrames* FChiffreur = nullptr;
    IEcouteurIp* FEcouteurIp = nullptr;
    uint32_t FIdentifiant;
    TDecodeurTrames FDecodeur;
};

}  // namespace orv
