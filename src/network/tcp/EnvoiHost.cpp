/*
 * Converts the identification records that two programs exchange, and the parameters of a
 * disconnection, to and from fixed byte layouts, and sends them as orders of TCommunicationIp. On
 * the way out, the listener FEcouteurIp fills a record, Octets or OctetsAnciens lays it out, and
 * EnvoyerOrdre sends it. On the way in, the free Convertir functions pick a layout by its size
 * alone and produce the current form, which the Signaler methods hand to the listener. The
 * admission functions then map a kind of program to its address list or privilege.
 */
#include "network/tcp/EnvoiHost.h"

#include <QtEndian>
#include <cstring>

#include "foundation/application/ApplicationDB.h"
#include "network/tcp/BlackListageClientServeur.h"
#include "network/tcp/CommunicationIp.h"
#include "platform/Sockets.h"

namespace orv {

namespace {

void AjouterEntierEnvoiHost(QByteArray& d, uint32_t n) {
    char le[4];
    qToLittleEndian(n, le);
    d.append(le, 4);
}

void AjouterMotEnvoiHost(QByteArray& d, uint16_t n) {
    char le[2];
    qToLittleEndian(n, le);
    d.append(le, 2);
}

// No bounds check here: the caller must already have matched the record's size to a layout that
// holds offset + 4 bytes. The offset need not be aligned, since the layouts are packed.
uint32_t EntierEnvoiHost(QByteArrayView o, qsizetype offset) {
    return qFromLittleEndian<uint32_t>(o.data() + offset);
}

uint16_t MotEnvoiHost(QByteArrayView o, qsizetype offset) {
    return qFromLittleEndian<uint16_t>(o.data() + offset);
}

// A peer's short string: its length byte may run past the width, which would make the
// text raise wherever it is read; it is cut to the width and the tail zeroed.
template <int N>
TypeChaineCourteAnsi<N> ChaineEnvoiHost(QByteArrayView o, qsizetype offset) {
    TypeChaineCourteAnsi<N> brute;
    brute.LireOctets(o.sliced(offset));
    return TypeChaineCourteAnsi<N>::DepuisChaineAnsi(brute.Vue());
}

TypeNetVersion VersionEnvoiHost(QByteArrayView o, qsizetype offset) {
    TypeNetVersion v;
    v.LireOctets(o.sliced(offset));
    // The application name gets the same cut as the other short strings, so its length byte can't
    // exceed its width; the version numbers stay as received.
    v.NomApplication = TypeChaineCourte255Ansi::DepuisChaineAnsi(v.NomApplication.Vue());
    return v;
}

// The four numbers of the oldest layouts, which carry no application name.
TypeNetVersion NumerosEnvoiHost(QByteArrayView o, qsizetype offset) {
    TypeNetVersion v;
    v.NoVersion = EntierEnvoiHost(o, offset);
    v.NoSousVersion = EntierEnvoiHost(o, offset + 4);
    v.NoRelease = EntierEnvoiHost(o, offset + 8);
    v.NoSousRelease = EntierEnvoiHost(o, offset + 12);
    return v;
}

// The machine's name as the rest of the transport knows it, from the platform layer.
QString NomMachineEnvoiHost() {
    return platform::NomMachineLocale();
}

}  // namespace

// --- records

void TypeEnvoiHostClient::EcrireOctets(QByteArray& ADestination) const {
    // The order of these calls is the wire layout: 1 + 1 + 32 + 272 = 306 bytes.
    // ConvertirHostClient reads at the offsets that follow from it, so the two must change
    // together.
    ADestination.append(char(GenreProcess));
    ADestination.append(char(GenreProduit));
    Host.EcrireOctets(ADestination);
    Version.EcrireOctets(ADestination);
}

QByteArray TypeEnvoiHostClient::Octets() const {
    QByteArray r;
    r.reserve(cTailleHostClient);
    EcrireOctets(r);
    return r;
}

void TypeEnvoiHostServeur::EcrireOctets(QByteArray& ADestination) const {
    NomFichier.EcrireOctets(ADestination);
    Host.EcrireOctets(ADestination);
    // Packed, with no padding: the port starts at 51 + 32 = 83, an odd offset, which is why it is
    // appended byte by byte.
    AjouterMotEnvoiHost(ADestination, PortTCP);
    VersionBase.EcrireOctets(ADestination);
    AjouterEntierEnvoiHost(ADestination, IdentProfilServeur);
    IdentifiantBase.EcrireOctets(ADestination);
}

QByteArray TypeEnvoiHostServeur::Octets() const {
    QByteArray r;
    r.reserve(cTailleHostServeur);
    EcrireOctets(r);
    return r;
}

// The layout adds up to 51 + 32 + 2 + 4 + 16 + 4 = 109 bytes, the size by which
// ConvertirHostServeur recognises it.
QByteArray TypeEnvoiHostServeur::OctetsAnciens() const {
    QByteArray r;
    r.reserve(cTailleHostServeurAncien);
    NomFichier.EcrireOctets(r);
    Host.EcrireOctets(r);
    AjouterMotEnvoiHost(r, PortTCP);
    // Fills bytes 85 to 88, which ConvertirHostServeur skips; without them the version numbers
    // would not start at 89.
    r.append(4, '\0');
    for (uint32_t n :
         {VersionBase.NoVersion, VersionBase.NoSousVersion, VersionBase.NoRelease, VersionBase.NoSousRelease})
        AjouterEntierEnvoiHost(r, n);
    AjouterEntierEnvoiHost(r, IdentProfilServeur);
    return r;
}

// The record is built in a local and assigned at the end, so AHost receives either a whole
// conversion or a default record, never a mix with its former content.
bool ConvertirHostClient(QByteArrayView AOctets, uint8_t AGenreProduitLocal, TypeEnvoiHostClient& AHost) {
    TypeEnvoiHostClient r;
    const auto o = AOctets;
    switch (o.size()) {
        case cTailleHostClient:
            r.GenreProcess = uint8_t(o[0]);
            r.GenreProduit = uint8_t(o[1]);
            // Host follows the two kind bytes, and Version starts at 2 + 32 = 34, ending at 34 +
            // 272 = 306.
            r.Host = ChaineEnvoiHost<31>(o, 2);
            r.Version = VersionEnvoiHost(o, 34);
            break;
        case cTailleHostClientSansProduit:
            r.GenreProcess = uint8_t(o[0]);
            r.GenreProduit = AGenreProduitLocal;
            // Without the product byte each later field moves down by one: Host at 1, Version at
            // 33, ending at 33 + 272 = 305.
            r.Host = ChaineEnvoiHost<31>(o, 1);
            r.Version = VersionEnvoiHost(o, 33);
            break;
        case cTailleHostClientAncien:
            r.GenreProcess = uint8_t(o[0]);
            r.GenreProduit = AGenreProduitLocal;
            // Here the layout is 1 + 32 + 4 + 16 = 53 bytes, so the version numbers fill 37 to 52
            // and the application name stays at its default.
            r.Host = ChaineEnvoiHost<31>(o, 1);
            // 33..36 held a value nothing reads any more.
            r.Version = NumerosEnvoiHost(o, 37);
            break;
        default:
            AHost = TypeEnvoiHostClient();
            return false;
    }
    AHost = r;
    return true;
}

bool ConvertirHostServeur(QByteArrayView AOctets, TypeEnvoiHostServeur& AHost) {
    TypeEnvoiHostServeur r;
    const auto o = AOctets;
    // Unknown sizes leave before any read. The smallest size accepted, 108, covers the two strings
    // read next, which end at byte 82 in all five layouts.
    switch (o.size()) {
        case cTailleHostServeur:
        case cTailleHostServeurSansIdentifiant:
        case cTailleHostServeur360:
        case cTailleHostServeurAncien:
        case cTailleHostServeur108:
            break;
        default:
            AHost = TypeEnvoiHostServeur();
            return false;
    }
    r.NomFichier = ChaineEnvoiHost<50>(o, 0);
    r.Host = ChaineEnvoiHost<31>(o, 51);
    switch (o.size()) {
        case cTailleHostServeur:
            // The identifier fills the last 41 bytes, 361 to 401. What comes before is laid out as
            // in the 361-byte record, hence the fall through.
            r.IdentifiantBase = ChaineEnvoiHost<40>(o, 361);
            [[fallthrough]];
        case cTailleHostServeurSansIdentifiant:
            r.PortTCP = MotEnvoiHost(o, 83);
            r.VersionBase = VersionEnvoiHost(o, 85);
            r.IdentProfilServeur = EntierEnvoiHost(o, 357);
            break;
        case cTailleHostServeur360:
            // The port sits at 84 and the version at 88, which leaves byte 83 and bytes 86 and 87
            // unread. The version ends the record (88 + 272 = 360), so IdentProfilServeur stays 0.
            r.PortTCP = MotEnvoiHost(o, 84);
            r.VersionBase = VersionEnvoiHost(o, 88);
            break;
        case cTailleHostServeurAncien:
            // This is the form OctetsAnciens writes: port at 83, four skipped bytes, numbers at 89
            // to 104, profile at 105 to 108.
            r.PortTCP = MotEnvoiHost(o, 83);
            r.VersionBase = NumerosEnvoiHost(o, 89);
            r.IdentProfilServeur = EntierEnvoiHost(o, 105);
            break;
        case cTailleHostServeur108:
            // The port is at 84 and the four numbers at 92, ending at 92 + 16 = 108; there is no
            // profile number, which stays 0.
            r.PortTCP = MotEnvoiHost(o, 84);
            r.VersionBase = NumerosEnvoiHost(o, 92);
            break;
    }
    AHost = r;
    return true;
}

bool AutoriserGenreClient(TClassBlackListageClientServeur& ABlackListage, uint8_t AGenre,
                          const TypeEnvoiHostClient& AHost, const QString& AAdresse) {
    // The event name must stay equal to the "IdentificationMachine" that
    // AppliquerParametresBlackListe declares. The scoring gives no answer used here: the address
    // list alone decides the result.
    ABlackListage.EnregistrerResultatEvenement(LoadResString(EnvoiHost_RS_EvenementIdentificationMachine),
                                               AAdresse, AHost.Host.TexteBorne(), true,
                                               LoadResString(EnvoiHost_RS_IdentificationMachine));
    return AdresseAdmisePourGenre(ABlackListage, AGenre, AAdresse);
}

uint32_t PrivilegeDuGenre(uint8_t AGenre) {
    switch (AGenre) {
        case GP_Serveur:
            return cPrivilegeServeur;
        case GP_Client:
            return cPrivilegeClient;
        case GP_ServeurHttp:
            return cPrivilegeServeurHttp;
        case GP_Relais:
            return cPrivilegeRelais;
        case GP_ServiceWeb:
            return cPrivilegeServiceWeb;
        default:
            return 0;
    }
}

bool AdresseAdmisePourGenre(TClassBlackListageClientServeur& ABlackListage, uint8_t AGenre,
                            const QString& AAdresse) {
    // A kind outside the five has no list, so the default branch refuses it.
    switch (AGenre) {
        case GP_Serveur:
            return ABlackListage.EstUneIPServeurAutorise(AAdresse);
        case GP_Client:
            return ABlackListage.EstUneIPClientAutorise(AAdresse);
        case GP_ServeurHttp:
            return ABlackListage.EstUneIPServeurHttpAutorise(AAdresse);
        case GP_Relais:
            return ABlackListage.EstUneIPRelaisAutorise(AAdresse);
        case GP_ServiceWeb:
            return ABlackListage.EstUneIPServiceWebAutorise(AAdresse);
        default:
            return false;
    }
}

QByteArray TypeDeconnexion::Octets() const {
    // Zero-filling first leaves bytes 1 to 7 at zero; the mode takes byte 0 and the double bytes 8
    // to 15.
    QByteArray r(TailleOctets, '\0');
    r[0] = char(Mode);
    qToLittleEndian(Parametre, r.data() + 8);
    return r;
}

bool TypeDeconnexion::LireOctets(QByteArrayView AOctets) {
    // The size is tested before either field is touched, so a refused order leaves the former
    // values in place.
    if (AOctets.size() != TailleOctets) return false;
    Mode = uint8_t(AOctets[0]);
    Parametre = qFromLittleEndian<double>(AOctets.data() + 8);
    return true;
}

// --- the operations of every component on these orders

void TCommunicationIp::DemanderHost(const TypeInfosEchange& ADestination) {
    EnvoyerOrdre(ADestination, CM_DEMANDER_HOST);
}

void TCommunicationIp::EnvoyerHostClient(const TypeInfosEchange& ADestination,
                                         const TypeEnvoiHostClient& AHost) {
    const QByteArray o = AHost.Octets();
    EnvoyerOrdre(ADestination, CM_ENVOYER_HOST, o.constData(), uint32_t(o.size()));
}

void TCommunicationIp::EnvoyerHostServeur(const TypeInfosEchange& ADestination,
                                          const TypeEnvoiHostServeur& AHost) {
    const QByteArray o = AHost.Octets();
    EnvoyerOrdre(ADestination, CM_ENVOYER_HOST, o.constData(), uint32_t(o.size()));
}

void TCommunicationIp::EnvoyerHostClientRempli(const TypeInfosEchange& ADestination) {
    TypeEnvoiHostClient host;
    // Without a listener the default record is sent as it stands, with both kinds at 0.
    if (FEcouteurIp) FEcouteurIp->OnRemplirHostClient(*this, ADestination.IdentConnexion, host);
    EnvoyerHostClient(ADestination, host);
}

TypeEnvoiHostServeur TCommunicationIp::HostServeurRempli(const TypeInfosEchange& ADestination) {
    TypeEnvoiHostServeur host;
    if (FEcouteurIp) FEcouteurIp->OnRemplirHostServeur(*this, ADestination.IdentConnexion, host);
    // The machine name is this machine's, whatever the handler put there.
    host.Host = NomMachineEnvoiHost();
    return host;
}

void TCommunicationIp::EnvoyerHostServeurRempli(const TypeInfosEchange& ADestination) {
    EnvoyerHostServeur(ADestination, HostServeurRempli(ADestination));
}

void TCommunicationIp::RepondreHostClient(const TypeInfosEchange& ADestination, uint32_t ATailleHostClient) {
    // The size of the client's record shows which form it can read: 53 bytes gets the 109-byte
    // answer, while 305 and 306 get the full 402 bytes.
    if (TailleReponseHostServeur(ATailleHostClient) == cTailleHostServeur) {
        EnvoyerHostServeurRempli(ADestination);
        return;
    }
    const QByteArray o = HostServeurRempli(ADestination).OctetsAnciens();
    EnvoyerOrdre(ADestination, CM_ENVOYER_HOST, o.constData(), uint32_t(o.size()));
}

bool TCommunicationIp::ConvertirHostClient(const uint8_t* AOctets, uint32_t ATaille,
                                           TypeEnvoiHostClient& AHost) const {
    // The qualified name is needed, because the member of the same name hides the free function. A
    // null pointer becomes a length of 0, which matches no layout, so it gives false and a default
    // record. GenreProduit stands in for the product kind that older layouts lack.
    return ::orv::ConvertirHostClient(
        QByteArrayView(reinterpret_cast<const char*>(AOctets), AOctets ? qsizetype(ATaille) : 0),
        GenreProduit, AHost);
}

bool TCommunicationIp::ConvertirHostServeur(const uint8_t* AOctets, uint32_t ATaille,
                                            TypeEnvoiHostServeur& AHost) {
    return ::orv::ConvertirHostServeur(
        QByteArrayView(reinterpret_cast<const char*>(AOctets), AOctets ? qsizetype(ATaille) : 0), AHost);
}

void TCommunicationIp::SignalerReceptionHostClient(int32_t AConnexion, const TypeEnvoiHostClient& AHost) {
    if (FEcouteurIp) FEcouteurIp->OnReceptionHostClient(*this, AConnexion, AHost);
}

bool TCommunicationIp::SignalerReceptionHostServeur(int32_t AConnexion, QByteArrayView AOctets,
                                                    const TypeEnvoiHostServeur& AHost) {
    // With no listener the answer is true; otherwise the listener decides. It gets the received
    // bytes beside the converted record, so it can still tell which layout came in.
    return !FEcouteurIp || FEcouteurIp->OnReceptionHostServeur(*this, AConnexion, AOctets, AHost);
}

void TCommunicationIp::EnvoyerDeconnexion(const TypeInfosEchange& ADestination, uint8_t AMode,
                                          TDateTime AParametre) {
    // The parameter travels for every mode, whether or not the mode gives it a meaning.
    const QByteArray o = TypeDeconnexion{AMode, AParametre}.Octets();
    EnvoyerOrdre(ADestination, CM_DECONNEXION, o.constData(), uint32_t(o.size()));
}

}  // namespace orv
