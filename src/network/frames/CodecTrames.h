// The frame codec: pure functions from an order to the bytes of its packet and back,
// with no connection, no order table and no report. The communication components
// (CommunicationIp.h) send what these build and dispatch what they decode.
//
// Packet (little-endian, packed): Version (1 byte, 1), Format (1 byte), Taille (signed
// 32 bits, 0 to 0xC800000), then Taille bytes of body:
//   format 0 or 1  the order message deflated as one zlib stream (1 is written)
//   format 2       a cipher block whose clear content is a whole format-1 packet
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

#include "network/frames/BufferDynamique.h"
#include "network/frames/ChainesReseau.h"
#include "network/orders/TableOrdres.h"

namespace orv {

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

// The packet of a message: format 1, deflated at zlib's default level. False, and
// nothing in aPaquet, when compression fails or the message is too large.
bool ConstruirePaquet(const uint8_t* aMessage, int64_t aTaille, QByteArray& aPaquet);
// The packet as a direction emits it: a copy in mode 1, a format-2 packet in mode 2
// under aChiffreur. Raises when ciphering fails, the mode is neither, or mode 2 has no
// cipher.
QByteArray ChiffrerPaquet(const QByteArray& aPaquet, const TypeFormatFluxDonnees& aEmission,
                          IChiffreurTrames* aChiffreur);

// The order messages of the two carriers, built in place: a 1 MB call is not copied once
// more from the carrier into the message.
QByteArray ConstruireMessageEnvoiOrdreReseau(const TypeInfosEchange& aDestination,
                                             const TypeChaineCourte128& aClasse, uint32_t aValeur,
                                             uint32_t aIdentInterlocuteur, const uint8_t* aDonnees,
                                             uint32_t aTaille);
QByteArray ConstruireMessageReponseOrdreReseau(const TypeInfosEchange& aDestination,
                                               const TypeChaineCourte128& aClasse, const uint8_t* aDonnees,
                                               uint32_t aTaille);

// What cutting one packet out of the input gave.
enum class TypeIssueDecodage : uint8_t {
    Incomplet,  // not all there yet: the input is kept
    Ordre,      // an order, or a packet dropped quietly (identifier 0, no parameters)
    Mauvais,    // bad data: the input is cleared and the reason given
};

// Cuts packets out of a connection's input. It keeps one inflate stream and its output
// buffer from packet to packet (a reset costs less than a new stream, and a large buffer
// costs page faults every time it is made again); otherwise it holds nothing.
class TDecodeurTrames {
public:
    TDecodeurTrames();
    ~TDecodeurTrames();
    TDecodeurTrames(const TDecodeurTrames&) = delete;
    TDecodeurTrames& operator=(const TDecodeurTrames&) = delete;

    // One packet of aBuffer received in aReception's mode; aChiffreur deciphers mode 2
    // (nullptr: ciphered packets are dropped). On Mauvais, aRaison says why. Raises only
    // std::bad_alloc, after clearing the input.
    TypeIssueDecodage Decoder(TBufferDynamique& aBuffer, const TypeFormatFluxDonnees& aReception,
                              IChiffreurTrames* aChiffreur, TypeOrdreDecode& aOrdre, QString& aRaison);

    // A deflated body inflated into the kept buffer; the message shares it until its
    // reader lets it go. Raises Exception on a corrupt or oversized stream.
    QByteArray Inflater(const uint8_t* aCorps, int64_t aTaille);
    // The bytes of the output buffer kept for the next packet: never more than
    // cCapaciteConservee once a packet is done, a larger buffer being let go.
    int64_t CapaciteConservee() const;
    static constexpr int64_t cCapaciteConservee = 4 << 20;

private:
    struct TInflateur;
    std::unique_ptr<TInflateur> FInflateur;
};

}  // namespace orv
