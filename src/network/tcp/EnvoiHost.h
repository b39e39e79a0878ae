// Host records, which two programs exchange to say who they are (CM_ENVOYER_HOST), and
// the parameters of CM_DECONNEXION. The records cross the wire as packed little-endian
// byte layouts; older versions of the family sent shorter layouts, which are told apart
// by their size alone and converted to the current forms on reception.
//
// Client record, 306 bytes: GenreProcess (1), GenreProduit (1), Host (32), Version (272).
// Server record, 402 bytes: NomFichier (51), Host (32), PortTCP (2), VersionBase (272),
//                           IdentProfilServeur (4), IdentifiantBase (41).
// Disconnection, 16 bytes: cause (1), 7 unused bytes, a TDateTime parameter (8).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"
#include "network/frames/ChainesReseau.h"

namespace orv {

class TClassBlackListageClientServeur;

ORV_RESOURCESTRING(EnvoiHost_RS_EvenementIdentificationMachine, u"IdentificationMachine");
ORV_RESOURCESTRING(EnvoiHost_RS_IdentificationMachine, u"Identification machine");

using TypeChaineCourte31Ansi = TypeChaineCourteAnsi<31>;  // 32 bytes: a machine name
using TypeChaineCourte40Ansi = TypeChaineCourteAnsi<40>;  // 41 bytes: a base identifier
using TypeChaineCourte50Ansi = TypeChaineCourteAnsi<50>;  // 51 bytes: a base name

// Sizes of the client records a peer may send.
inline constexpr uint32_t cTailleHostClient = 306;
inline constexpr uint32_t cTailleHostClientSansProduit = 305;
inline constexpr uint32_t cTailleHostClientAncien = 53;
// Sizes of the server records a peer may send.
inline constexpr uint32_t cTailleHostServeur = 402;
inline constexpr uint32_t cTailleHostServeurSansIdentifiant = 361;
inline constexpr uint32_t cTailleHostServeur360 = 360;
inline constexpr uint32_t cTailleHostServeurAncien = 109;
inline constexpr uint32_t cTailleHostServeur108 = 108;

// Who a program is, as it tells a server.
struct TypeEnvoiHostClient {
    uint8_t GenreProcess = 0;     // a TypeGenreProcess, kept as the byte received
    uint8_t GenreProduit = 0;     // product kind of the sender
    TypeChaineCourte31Ansi Host;  // the machine name
    TypeNetVersion Version;       // of the sending program

    // Appends the 306 bytes.
    void EcrireOctets(QByteArray& ADestination) const;
    QByteArray Octets() const;
    friend bool operator==(const TypeEnvoiHostClient&, const TypeEnvoiHostClient&) = default;
};

// Who a server is and which base it serves, as it tells its clients.
struct TypeEnvoiHostServeur {
    TypeChaineCourte50Ansi NomFichier;  // the base served
    TypeChaineCourte31Ansi Host;        // the machine name
    uint16_t PortTCP = 0;
    TypeNetVersion VersionBase;
    uint32_t IdentProfilServeur = 0;
    TypeChaineCourte40Ansi IdentifiantBase;

    // Appends the 402 bytes.
    void EcrireOctets(QByteArray& ADestination) const;
    QByteArray Octets() const;
    // The 109-byte form that clients of the oldest layout read: no application name,
    // no base identifier.
    QByteArray OctetsAnciens() const;
    friend bool operator==(const TypeEnvoiHostServeur&, const TypeEnvoiHostServeur&) = default;
};

// A client record of 306, 305 or 53 bytes in its current form; true then. The older
// forms carry no product kind: they get AGenreProduitLocal, the receiver's own. Texts
// whose length byte runs past their width are cut to it. Any other size: false and an
// all-zero record.
bool ConvertirHostClient(QByteArrayView AOctets, uint8_t AGenreProduitLocal, TypeEnvoiHostClient& AHost);
// A server record of 402, 361, 360, 109 or 108 bytes in its current form, the fields
// the older forms lack zero or empty; true then. Any other size: false and an all-zero
// record.
bool ConvertirHostServeur(QByteArrayView AOctets, TypeEnvoiHostServeur& AHost);

// The size of the record a server answers a client record of ATailleHostClient bytes
// with: the oldest clients read only the 109-byte form.
inline uint32_t TailleReponseHostServeur(uint32_t ATailleHostClient) {
    return ATailleHostClient == cTailleHostClientAncien ? cTailleHostServeurAncien : cTailleHostServeur;
}

// Whether a server accepts a program of kind AGenre (GP_Serveur to GP_ServiceWeb) from
// AAdresse. The identification is scored first, as one use of the "IdentificationMachine"
// event (its Malus: identifying is what a scanning peer does over and over) under the
// record's machine name; then the address list of that kind decides. Other kinds: false.
bool AutoriserGenreClient(TClassBlackListageClientServeur& ABlackListage, uint8_t AGenre,
                          const TypeEnvoiHostClient& AHost, const QString& AAdresse);
// The address list of kind AGenre (GP_Serveur to GP_ServiceWeb) alone, nothing scored;
// other kinds: false.
bool AdresseAdmisePourGenre(TClassBlackListageClientServeur& ABlackListage, uint8_t AGenre,
                            const QString& AAdresse);
// The privilege of a kind's address list (cPrivilegeServeur to cPrivilegeClient); 0 for
// another kind.
uint32_t PrivilegeDuGenre(uint8_t AGenre);

// Why a link is closed, sent with CM_DECONNEXION.
enum TypeModeDeconnexionApplicatif : uint8_t {
    MDA_Aucun = 0,
    MDA_Silencieux = 1,
    MDA_DeconnexionParAdministrateur = 2,
    MDA_Reserve3 = 3,  // never sent
    MDA_ArretFonctionServeur = 4,
    MDA_VersionsIncompatibles = 5,
    MDA_AdresseIpInterdite = 6,
    MDA_AdresseIpInterditeACeTypeDeClient = 7,
    MDA_AdresseIpBlacklistee = 8,  // the parameter is the end of the blacklisting
    MDA_DeconnexionParAdministrateurAvantRedemarrage = 9,
};
inline constexpr int NombreModesDeconnexionApplicatif = MDA_DeconnexionParAdministrateurAvantRedemarrage + 1;

// The parameters of CM_DECONNEXION.
struct TypeDeconnexion {
    static constexpr uint32_t TailleOctets = 16;

    uint8_t Mode = MDA_Aucun;  // a TypeModeDeconnexionApplicatif, kept as the byte received
    TDateTime Parametre = 0;   // the end of the blacklisting for MDA_AdresseIpBlacklistee

    // The 16 bytes, the unused ones zero.
    QByteArray Octets() const;
    // Reads the 16 bytes (the unused ones are ignored); false, nothing changed, for
    // another size.
    bool LireOctets(QByteArrayView AOctets);
};

}  // namespace orv
