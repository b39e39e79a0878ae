// The communication component under every TCP and UDP link: it owns the order table,
// turns an order into a compressed (and, where the connection asks, ciphered) packet,
// and on reception cuts a connection's bytes into packets, checks and inflates them and
// dispatches each order to its handler. It runs on the main thread only.
//
// Packet (little-endian, packed): Version (1 byte, 1), Format (1 byte), Taille (signed
// 32 bits, 0 to 0xC800000), then Taille bytes of body:
//   format 0 or 1  the order message deflated as one zlib stream (1 is written)
//   format 2       a cipher block whose clear content is a whole format-1 packet
#pragma once

#include <netinet/in.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "network/BufferDynamique.h"
#include "network/ChainesReseau.h"
#include "network/OrdresReseau.h"
#include "network/tcp/EnvoiHost.h"

namespace orv {

class TClassBlackListageClientServeur;

ORV_RESOURCESTRING(CommunicationIp_RS_TailleErronee, u"Taille erronée !");
ORV_RESOURCESTRING(CommunicationIp_RS_VersionNonSupportee, u"Version %d non supportée");
ORV_RESOURCESTRING(CommunicationIp_RS_FormatInconnu, u"Format %d inconnu");
ORV_RESOURCESTRING(CommunicationIp_RS_ExceptionDecodage, u"Exception (%s) pendant le décodége de l'ordre");
ORV_RESOURCESTRING(CommunicationIp_RS_OrdreNonTrouve, u"Ordre réseau (0x%x) non trouvé");
ORV_RESOURCESTRING(CommunicationIp_RS_OrdreZeroNonTrouve, u"Ordre réseau (%d) non trouvé");
ORV_RESOURCESTRING(CommunicationIp_RS_TailleHorsBornes,
                   u"Taille erronée (%d hors de [%d,%d])pour ordre %s (0x%x)");
ORV_RESOURCESTRING(CommunicationIp_RS_FluxCorrompu, u"Flux compressé corrompu");
ORV_RESOURCESTRING(CommunicationIp_RS_MessageTropCourt, u"Message d'ordre trop court (%d octets)");
ORV_RESOURCESTRING(CommunicationIp_RS_ModeFluxInconnu, u"Mode de flux %d inconnu");

// Packet formats.
inline constexpr uint8_t cFormatPaquetClair0 = 0;
inline constexpr uint8_t cFormatPaquetClair = 1;
inline constexpr uint8_t cFormatPaquetChiffre = 2;
inline constexpr int32_t cTailleEntetePaquet = 6;

// Modes of a direction of a connection.
inline constexpr uint8_t cModeFluxClair = 1;
inline constexpr uint8_t cModeFluxChiffre = 2;
// Known to the server end's authorisation of requests only: no end of this system sets
// it and the transport cannot emit in it.
inline constexpr uint8_t cModeFluxReserve3 = 3;

// One direction of a connection: clear or ciphered under its key text.
struct TypeFormatFluxDonnees {
    uint8_t Mode = cModeFluxClair;
    TypeChaineCourte60 Cle;  // empty while clear
};

// The modes of a connection: index 0 what this side emits, 1 what it receives. Set by
// the ends once a login has set up a key; the transport only reads them.
struct TypeInfosFluxDonnees {
    TypeFormatFluxDonnees Format[2];
};

// How the codec ciphers packets in mode 2: the frame cipher's block operations under a
// key text. Sizes and failures are those of the frame cipher: TailleApresDechiffrement
// raises when a block's head does not add up, TryDechiffrer answers false (writing
// nothing) on a wrong key or damaged data.
class IChiffreurTrames {
public:
    virtual ~IChiffreurTrames() = default;
    virtual int32_t TailleApresChiffrement(int32_t n) = 0;
    virtual int32_t TailleApresDechiffrement(const uint8_t* aBloc, int32_t aTaille) = 0;
    virtual void Chiffrer(const QString& aCle, const uint8_t* aClair, int32_t n, uint8_t* aDestination,
                          int32_t aTailleSortie) = 0;
    virtual bool TryDechiffrer(const QString& aCle, const uint8_t* aBloc, int32_t aTaille,
                               uint8_t* aDestination, int32_t n) = 0;
};

// The frame cipher of the product: TChiffreurClientServeur under the direction's key
// text. The cipher of the last key texts is kept, as a connection keeps its keys.
std::unique_ptr<IChiffreurTrames> CreerChiffreurTramesAES();

// An order cut out of the input: identifier 0 and no parameters for a dropped packet.
struct TypeOrdreDecode {
    uint32_t OrdreID = 0;
    TypeInfosEchange InfosEchange;
    QByteArray Message;  // the inflated message; the parameters follow its header
    uint32_t TailleParametre = 0;
    const uint8_t* Parametre() const {
        if (Message.size() < cTailleEnteteOrdre) return nullptr;
        return reinterpret_cast<const uint8_t*>(Message.constData()) + cTailleEnteteOrdre;
    }
};

// The parameters of CM_ENVOYER_OrdreReseau (277 + n bytes) and CM_REPONDRE_OrdreReseau
// (262 + n bytes), which carry a network order object as the bytes its formatter wrote.
struct TypeEnvoiOrdreReseau {
    TypeInfosEchange Destination;  // copy of the message's destination
    TypeChaineCourte128 Classe;    // the object's class name
    uint32_t Valeur = 0;           // passed through untouched
    uint32_t IdentInterlocuteur = 0;
    const uint8_t* Donnees = nullptr;  // inside the parameters read
    uint32_t Taille = 0;
};
inline constexpr uint32_t cTailleFixeEnvoiOrdreReseau = 277;
inline constexpr uint32_t cTailleFixeReponseOrdreReseau = 262;

// Parameters of the carriers; readers answer false when the version is not 1 or the
// declared data run past the parameters.
QByteArray ConstruireEnvoiOrdreReseau(const TypeInfosEchange& aDestination,
                                      const TypeChaineCourte128& aClasse, uint32_t aValeur,
                                      uint32_t aIdentInterlocuteur, const uint8_t* aDonnees,
                                      uint32_t aTaille);
bool LireEnvoiOrdreReseau(const uint8_t* aParametre, uint32_t aTaille, TypeEnvoiOrdreReseau& aEnvoi);
QByteArray ConstruireReponseOrdreReseau(const TypeChaineCourte128& aClasse, const uint8_t* aDonnees,
                                        uint32_t aTaille);
bool LireReponseOrdreReseau(const uint8_t* aParametre, uint32_t aTaille, TypeEnvoiOrdreReseau& aReponse);

// Reads an inflated order message: its header and where its parameters lie. Raises
// Exception when it is shorter than a header or declares parameters beyond its end.
void LireMessageOrdre(QByteArray aMessage, TypeOrdreDecode& aOrdre);

// The order message: header then parameters.
QByteArray ConstruireMessageOrdre(const TypeInfosEchange& aDestination, uint32_t aOrdreId,
                                  const uint8_t* aParametre, uint32_t aTaille, uint8_t aVersion = 0);

class TCommunicationIp {
public:
    using TypeEvenementMauvaisFormat = std::function<void(
        const sockaddr_in& aAdresse, const QString& aIdentMachine, const QString& aRaison)>;
    using TypeEvenementAvant = std::function<bool(TCommunicationIp& aSender)>;
    using TypeEvenementApres = std::function<void(TCommunicationIp& aSender)>;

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
    // False when already active, or when OnAvantActivation refuses (unless forced).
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
    // The format-1 packet of a message, deflated at zlib's default level. False, and
    // nothing in aPaquet, when compression fails.
    static bool ConstruirePaquet(const uint8_t* aMessage, int64_t aTaille, QByteArray& aPaquet);
    // The packet as a direction emits it: a copy in mode 1, a format-2 packet in mode 2.
    // Raises when ciphering fails or the mode is neither.
    QByteArray ChiffrerPaquet(const QByteArray& aPaquet, const TypeFormatFluxDonnees& aEmission);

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
    // Cuts one packet. True with an order (identifier 0 for a dropped packet); False when
    // the packet is incomplete (the input is kept) or bad (the input is cleared and the
    // fault reported). Raises only std::bad_alloc, after clearing the input.
    bool DecoderOrdre(TBufferDynamique& aBuffer, const sockaddr_in& aAdresseDistant,
                      const QString& aIdentMachine, const TypeFormatFluxDonnees& aFormatReception,
                      TypeOrdreDecode& aOrdre);
    // Dispatches one order; the handler's answer, True after a report.
    bool TraiterOrdreReseau(const sockaddr_in& aAdresseDistant, const QString& aIdentMachine,
                            const TypeInfosEchange& aInfosEchange, uint32_t aOrdreId,
                            const uint8_t* aParametre, uint32_t aTaille);

    // --- host records and disconnection orders (defined in tcp/EnvoiHost.cpp)
    // The connection is the destination's IdentConnexion.
    using TypeEvenementRemplirHostClient =
        std::function<void(TCommunicationIp& aSender, int32_t aConnexion, TypeEnvoiHostClient& aHost)>;
    using TypeEvenementRemplirHostServeur =
        std::function<void(TCommunicationIp& aSender, int32_t aConnexion, TypeEnvoiHostServeur& aHost)>;
    using TypeEvenementReceptionHostClient =
        std::function<void(TCommunicationIp& aSender, int32_t aConnexion, const TypeEnvoiHostClient& aHost)>;
    using TypeEvenementReceptionHostServeur =
        std::function<bool(TCommunicationIp& aSender, int32_t aConnexion, QByteArrayView aOctets,
                           const TypeEnvoiHostServeur& aHost)>;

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
    // OnReceptionHostServeur's answer; True when it is unassigned.
    bool SignalerReceptionHostServeur(int32_t aConnexion, QByteArrayView aOctets,
                                      const TypeEnvoiHostServeur& aHost);
    // Sends CM_DECONNEXION. A caller that then ends the link lets the order leave first
    // (SocketTcp::FermerApresEnvoi), never by waiting here.
    void EnvoyerDeconnexion(const TypeInfosEchange& aDestination, uint8_t aMode, TDateTime aParametre = 0);

    TypeEvenementRemplirHostClient OnRemplirHostClient;
    TypeEvenementRemplirHostServeur OnRemplirHostServeur;
    TypeEvenementReceptionHostClient OnReceptionHostClient;
    TypeEvenementReceptionHostServeur OnReceptionHostServeur;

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

    TypeEvenementMauvaisFormat OnMauvaisFormatEchangeDonnees;
    TypeEvenementAvant OnAvantActivation;
    TypeEvenementApres OnApresActivation;
    TypeEvenementAvant OnAvantDesactivation;
    TypeEvenementApres OnApresDesactivation;

    // A stable number naming the component in traces.
    uint32_t Identifiant() const { return FIdentifiant; }
    // The trace the transport writes to.
    static inline const QString cNomTraceDebug = QStringLiteral("DebugME");

protected:
    virtual QString PortUtilise() const = 0;
    // Reports a peer's bad data: a failed "EchangeDonnées" for its address on the
    // blacklist, then OnMauvaisFormatEchangeDonnees; descendants add their own reaction.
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
    QByteArray Inflater(const uint8_t* aCorps, int64_t aTaille);
    bool TracerActif() const;

    TXiOrdreReseau FOrdres;
    std::unique_ptr<IChiffreurTrames> FChiffreurAES;
    IChiffreurTrames* FChiffreur = nullptr;
    uint32_t FIdentifiant;
    struct TInflateur;
    std::unique_ptr<TInflateur> FInflateur;  // kept between packets: a reset costs less than a new stream
};

}  // namespace orv
