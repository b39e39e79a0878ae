// Two rules on the server profiles of the users base: the TCP port a new profile gets, and
// whether a profile is hosted on this computer. The administration window asks them when
// it creates or duplicates a planning and when it chooses which plannings it may open.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace orv {

class TXiProfilServeur;
struct TypeProfilServeur;

// The port for a new profile among profiles listening on APorts (each a number or a TCP
// service name of the system's services database; one that is neither, or out of 1 to
// 65535, is not counted). ADefaut without any port counted. Otherwise one above the
// highest (counted from 49152, never below it) while the highest is not 65535; else one
// below the lowest when the lowest is above 49152; else the first port from the lowest up
// that none uses (0 when every one is taken).
int32_t PortTcpLibre(const QStringList& APorts, int32_t ADefaut);
// The same over every profile of the table (PortTcpEcoute).
int32_t PortTcpLibre(const TXiProfilServeur& AProfils, int32_t ADefaut);
// The port a profile's text names: its number, or its TCP service's; -1 for neither.
int32_t PortDuTexte(const QString& APort);

// Whether AProfil is hosted on the computer named ANomMachine with the IPv4 addresses
// AAdresses (dotted texts): for one of the addresses, the profile names no host, or names
// this computer (any case) and that address. False when the computer has no address.
bool ProfilHebergeSur(const TypeProfilServeur& AProfil, const QString& ANomMachine,
                      const QStringList& AAdresses);
// The same on this computer: its name and its addresses as the system gives them.
bool ProfilHebergeSurCePoste(const TypeProfilServeur& AProfil);
// The same for the profile number ANumero of the table; False when it is not there.
bool ProfilHebergeSurCePoste(const TXiProfilServeur& AProfils, uint32_t ANumero);

}  // namespace orv
