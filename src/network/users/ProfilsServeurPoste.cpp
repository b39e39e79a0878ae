/*
 * Picks a TCP port for a new server profile and decides whether a profile is hosted on a given
 * computer. Overloads that take the profile table or ask the system for its name and addresses
 * only gather values, then pass them to the versions working on plain arguments.
 */
#include "network/users/ProfilsServeurPoste.h"

#include <arpa/inet.h>

#include <algorithm>
#include <set>

#include "model/users/TablesUtilisateurs.h"
#include "platform/Sockets.h"

namespace orv {

namespace {

constexpr int32_t cPremierPortDynamique = 49152;
constexpr int32_t cDernierPort = 65535;

// The address as the profile keeps it: the four bytes in network order, as the socket
// address holds them.
bool AdresseEgale(const TypeAdresseIPv4& AAdresse, const QString& ATexte) {
    in_addr a{};
    // Anything but 1 means the text is no IPv4 address, so it never matches.
    if (::inet_pton(AF_INET, ATexte.toLatin1().constData(), &a) != 1) return false;
    return a.s_addr == AAdresse.Adresse;
}

}  // namespace

int32_t PortDuTexte(const QString& APort) {
    const QString texte = APort.trimmed();
    if (texte.isEmpty()) return -1;
    bool nombre = false;
    const int port = texte.toInt(&nombre);
    // A number is returned without a range check; PortTcpLibre does that itself.
    if (nombre) return port;
    return platform::PortService(texte, QStringLiteral("tcp"));
}

int32_t PortTcpLibre(const QStringList& APorts, int32_t ADefaut) {
    std::set<int32_t> utilises;
    for (const QString& texte : APorts) {
        const int32_t port = PortDuTexte(texte);
        if (port >= 1 && port <= cDernierPort) utilises.insert(port);
    }
    if (utilises.empty()) return ADefaut;
    const int32_t plusBas = *utilises.begin();
    // Port 8080 alone gives 49153, as the highest is raised to 49152 first. Ports 50000 and 65535
    // give 49999; 8080 and 65535 give 8081, found by the loop.
    const int32_t plusHaut = std::max(*utilises.rbegin(), cPremierPortDynamique);
    if (plusHaut != cDernierPort) return plusHaut + 1;
    if (plusBas > cPremierPortDynamique) return plusBas - 1;
    for (int32_t port = plusBas; port <= cDernierPort; ++port)
        if (!utilises.count(port)) return port;
    return 0;
}

int32_t PortTcpLibre(const TXiProfilServeur& AProfils, int32_t ADefaut) {
    QStringList ports;
    TypeProfilServeur profil;
    // Records that cannot be read are skipped.
    for (const uint32_t n : AProfils.ListeNumeros())
        if (AProfils.EssayerLireArticle(n, &profil)) ports.append(profil.PortTcpEcoute);
    return PortTcpLibre(ports, ADefaut);
}

bool ProfilHebergeSur(const TypeProfilServeur& AProfil, const QString& ANomMachine,
                      const QStringList& AAdresses) {
    for (const QString& adresse : AAdresses) {
        // Kept inside the loop so that a computer without addresses hosts nothing, not even a
        // profile that names no host.
        if (AProfil.PosteHote.isEmpty()) return true;
        if (AProfil.PosteHote.compare(ANomMachine, Qt::CaseInsensitive) == 0 &&
            AdresseEgale(AProfil.AdresseHote, adresse))
            return true;
    }
    return false;
}

bool ProfilHebergeSurCePoste(const TypeProfilServeur& AProfil) {
    return ProfilHebergeSur(AProfil, platform::NomMachineLocale(), platform::AdressesLocales());
}

bool ProfilHebergeSurCePoste(const TXiProfilServeur& AProfils, uint32_t ANumero) {
    TypeProfilServeur profil;
    return AProfils.EssayerLireArticle(ANumero, &profil) && ProfilHebergeSurCePoste(profil);
}

}  // namespace orv
