// Order messages and the order table. Everything two programs of the system say to each
// other is an order: a 32-bit identifier, a destination and a block of parameter bytes,
// sent as a 15-byte header followed by the parameters (little-endian, packed):
//
//   0  Version          1 byte   1 when written, ignored on reading
//   1  Reserve          1 byte   0 when written, ignored on reading
//   2  OrdreID          4 bytes  unsigned
//   6  IdentConnexion   4 bytes  signed: the destination connection, or 0
//   10 Genre            1 byte   TypeGenreEchange
//   11 TailleParametre  4 bytes  unsigned: the parameter bytes that follow
//
// Each communication component keeps one order table: the orders it answers, with their
// names, their bounds on the parameter size and their handlers.
#pragma once

#include <netinet/in.h>

#include <QString>
#include <cstdint>
#include <functional>

#include "xi/XiType.h"

namespace orv {

inline constexpr uint8_t VersionProtocole = 1;
// The largest parameter size an order may declare, and the largest packet body (200 MiB).
inline constexpr uint32_t TailleMaximaleOrdre = 0xC800000;

// Offsets and size of the order header.
inline constexpr int32_t cOffsetVersionOrdre = 0;
inline constexpr int32_t cOffsetReserveOrdre = 1;
inline constexpr int32_t cOffsetOrdreID = 2;
inline constexpr int32_t cOffsetIdentConnexion = 6;
inline constexpr int32_t cOffsetGenre = 10;
inline constexpr int32_t cOffsetTailleParametre = 11;
inline constexpr int32_t cTailleEnteteOrdre = 15;

// The identifiers. The upper half groups them by family: 0 host and presence, 4 login
// steps, 7 network orders, 9 user orders, 0xA disconnection, 0xC long processing, 0x11
// connection numbers.
inline constexpr uint32_t CM_DEMANDER_PRESENCE = 0x00000001;
inline constexpr uint32_t CM_SIGNALER_PRESENCE = 0x00000002;
inline constexpr uint32_t CM_DEMANDER_HOST = 0x00000003;
inline constexpr uint32_t CM_ENVOYER_HOST = 0x00000006;
inline constexpr uint32_t CM_ENVOYER_MESSAGE = 0x00000012;
inline constexpr uint32_t CM_DEMANDER_LOGIN = 0x00040001;
inline constexpr uint32_t CM_ANNULER_LOGIN = 0x00040002;
inline constexpr uint32_t CM_REPONDRE_LOGIN = 0x00040003;
inline constexpr uint32_t CM_DEMANDER_IDENTIFICATION = 0x00040101;
inline constexpr uint32_t CM_REPONDRE_IDENTIFICATION = 0x00040102;
inline constexpr uint32_t CM_DEMANDER_AUTHENTIFICATION = 0x00040103;
inline constexpr uint32_t CM_REPONDRE_AUTHENTIFICATION = 0x00040104;
inline constexpr uint32_t CM_ENVOYER_OrdreReseau = 0x00070003;
inline constexpr uint32_t CM_REPONDRE_OrdreReseau = 0x00070004;
inline constexpr uint32_t CM_DEBUT_REQUETE = 0x00070010;
inline constexpr uint32_t CM_FIN_REQUETE = 0x00070011;
inline constexpr uint32_t CM_REPONDRE_ORDRE_UTIL = 0x00090004;
inline constexpr uint32_t CM_DECONNEXION = 0x000A0001;
inline constexpr uint32_t CM_RECONNEXION = 0x000A0002;
inline constexpr uint32_t CM_ENVOYER_TRAITEMENT_LONG = 0x000C0001;
inline constexpr uint32_t CM_REPONDRE_TRAITEMENT_LONG = 0x000C0002;
inline constexpr uint32_t CM_TRAITEMENT_LONG_MODIFIE = 0x000C0003;
inline constexpr uint32_t CM_DEMANDER_IDENT_CONNEXION = 0x00110001;
inline constexpr uint32_t CM_ENVOYER_IDENT_CONNEXION = 0x00110002;

// The kind of a destination.
enum TypeGenreEchange : uint8_t {
    GE_TousConnectes = 0,      // every connected peer
    GE_TousLogues = 1,         // every logged-in peer
    GE_Unique = 2,             // the one connection IdentConnexion
    GE_TousConnectesSauf = 3,  // every connected peer but IdentConnexion
    GE_TousLoguesSauf = 4,     // every logged-in peer but IdentConnexion
    GE_Diffusion = 5,          // broadcast, UDP only
    GE_TousLoguesAvecBasePublieeDemandee = 6,
};

// The destination of an order (5 bytes on the wire); on reception, the connection it
// came on and the kind it was sent with.
struct TypeInfosEchange {
    int32_t IdentConnexion = 0;
    uint8_t Genre = GE_TousConnectes;  // a TypeGenreEchange, kept as the byte received
    friend bool operator==(const TypeInfosEchange&, const TypeInfosEchange&) = default;
};

// A handler: True lets the dispatch go on with the next message already received on the
// connection, False stops it there.
using TypeTraitementOrdre =
    std::function<bool(const sockaddr_in& aAdresseDistant, const TypeInfosEchange& aInfosEchange,
                       uint32_t aOrdreId, const uint8_t* aParametre, uint32_t aTaille)>;

// One row of the order table.
struct TypeOrdreReseau {
    uint32_t OrdreID = 0;
    QString Nom;
    uint32_t TailleMin = 0;               // in bytes
    uint32_t TailleMax = 0;               // in bytes
    TypeTraitementOrdre TraitementOrdre;  // may be empty
};

// The order table: one row per identifier, under a unique index on OrdreID.
class TXiOrdreReseau : public TXiTypee<TypeOrdreReseau> {
    using TParent = TXiTypee<TypeOrdreReseau>;
    ORV_CLASSE(TXiOrdreReseau, TParent)
public:
    TXiOrdreReseau();

    // Adds a row, each bound first clamped to TailleMaximaleOrdre (the bounds are not
    // compared with each other). An identifier already present keeps its first row;
    // answers whether this one was added.
    bool AjouterOrdre(uint32_t aOrdreId, const QString& aNom, uint32_t aTailleMin, uint32_t aTailleMax,
                      TypeTraitementOrdre aTraitement);
    // The stored row of the identifier, or nullptr; valid until the table changes.
    const TypeOrdreReseau* TrouverOrdre(uint32_t aOrdreId) const;
    // True and a copy of the row when the identifier is registered.
    bool ChercherOrdre(uint32_t aOrdreId, TypeOrdreReseau& aOrdre) const;
    // Calls the row's handler. False when the row has none, or when the handler raises:
    // the exception is swallowed and reported nowhere.
    static bool ExecuterTraitement(const TypeOrdreReseau& aOrdre, const sockaddr_in& aAdresseDistant,
                                   const TypeInfosEchange& aInfosEchange, uint32_t aOrdreId,
                                   const uint8_t* aParametre, uint32_t aTaille);

private:
    using TCleOrdre = TCle<Champ<&TypeOrdreReseau::OrdreID>>;
    TIndexComparaison<TypeOrdreReseau, TCleOrdre>* FIndexOrdreID;
};

}  // namespace orv
