/*
 * Keeps a folder under a mutex and reads the environment variable afresh on each call while none
 * is set.
 */
#include "platform/FolderOverride.h"

#include <QMutexLocker>

namespace orv::platform {

void FolderOverride::Set(const QString& folder) {
    QMutexLocker l(&FMutex);
    FFolder = folder;
}

QString FolderOverride::Get() const {
    {
        QMutexLocker l(&FMutex);
        if (!FFolder.isEmpty()) return FFolder;
    }
    return qEnvironmentVariable(FEnvVar);
}

}  // namespace orv::platform
