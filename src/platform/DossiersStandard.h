// The user's standard folders: where the system keeps each kind of file for this user (the
// XDG folders, and the program's own folders under them, named after the application).
// No operation raises.
#pragma once

#include <QString>
#include <QStringList>

namespace orv::platform {

enum class DossierStandard {
    Bureau,
    Documents,
    Images,
    Configuration,             // the user's configuration, shared by programs
    Donnees,                   // the user's data, shared by programs
    DonneesApplication,        // the program's own data folder
    DonneesLocalesApplication  // the same, for what stays on this machine
};

// The user's folder of that kind; empty when the system names none.
QString DossierUtilisateur(DossierStandard genre);
// Every folder of that kind, the user's first, then those the machine shares.
QStringList DossiersDuGenre(DossierStandard genre);

}  // namespace orv::platform
