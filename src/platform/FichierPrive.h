// A file of the program's own folders opened as a QFile: created 0600 (less the umask) when
// missing, kept as it is otherwise. Its reads and writes are Qt's, not the current file
// system's: new code opens a FluxFichier with cDroitsFichierPrive instead.
#pragma once

#include <QFile>
#include <memory>

#include "platform/Fichiers.h"

namespace orv::platform {

// Null when the file cannot be opened or created.
inline std::unique_ptr<QFile> OuvrirFichierPrive(const QString& chemin, QIODevice::OpenMode mode) {
    SystemeFichiers& systeme = SystemeFichiers::Courant();
    int erreur = 0;
    const int fd = systeme.OuvrirOuCreer(chemin, cDroitsFichierPrive, erreur);
    if (fd < 0) return nullptr;
    auto fichier = std::make_unique<QFile>();
    if (!fichier->open(fd, mode, QFileDevice::AutoCloseHandle)) {
        systeme.Fermer(fd);
        return nullptr;
    }
    return fichier;
}

}  // namespace orv::platform
