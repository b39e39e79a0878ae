/*
 * Maps the program's folder kinds to Qt's standard locations in one place, so that the writable
 * folder and the full list of a kind rest on the same location.
 */
#include "platform/DossiersStandard.h"

#include <QStandardPaths>

namespace orv::platform {

namespace {

QStandardPaths::StandardLocation Emplacement(DossierStandard genre) {
    switch (genre) {
        case DossierStandard::Bureau:
            return QStandardPaths::DesktopLocation;
        case DossierStandard::Documents:
            return QStandardPaths::DocumentsLocation;
        case DossierStandard::Images:
            return QStandardPaths::PicturesLocation;
        case DossierStandard::Configuration:
            return QStandardPaths::GenericConfigLocation;
        case DossierStandard::Donnees:
            return QStandardPaths::GenericDataLocation;
        case DossierStandard::DonneesApplication:
            return QStandardPaths::AppDataLocation;
        case DossierStandard::DonneesLocalesApplication:
            return QStandardPaths::AppLocalDataLocation;
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return QStandardPaths::GenericDataLocation;
}

}  // namespace

QString DossierUtilisateur(DossierStandard genre) {
    // Qt only names the folder: it may not exist yet, and a caller that writes there has to create
    // it.
    return QStandardPaths::writableLocation(Emplacement(genre));
}

QStringList DossiersDuGenre(DossierStandard genre) {
    return QStandardPaths::standardLocations(Emplacement(genre));
}

}  // namespace orv::platform
