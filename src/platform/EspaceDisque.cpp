#include "platform/EspaceDisque.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace orv::platform {

int64_t EspaceDisqueLibre(const QString& APath) {
    // A folder not made yet is on the volume of its nearest existing parent.
    QString chemin = QFileInfo(APath).absoluteFilePath();
    while (!chemin.isEmpty() && !QFileInfo::exists(chemin)) {
        const QString parent = QFileInfo(chemin).absolutePath();
        if (parent == chemin) break;
        chemin = parent;
    }
    const QStorageInfo volume(chemin);
    return volume.isValid() && volume.isReady() ? int64_t(volume.bytesAvailable()) : 0;
}

}  // namespace orv::platform
