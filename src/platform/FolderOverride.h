// Where a layer keeps its files when not in the usual place: a folder set by the
// program (tests use it), else the folder an environment variable names.
#pragma once

#include <QMutex>
#include <QString>

namespace orv::platform {

class FolderOverride {
public:
    explicit FolderOverride(const char* envVar) : FEnvVar(envVar) {}
    FolderOverride(const FolderOverride&) = delete;
    FolderOverride& operator=(const FolderOverride&) = delete;

    // An empty folder lets the environment variable, then the usual place, apply.
    void Set(const QString& folder);
    // The folder set, else the environment variable's value; empty when neither is.
    QString Get() const;

private:
    const char* FEnvVar;
    mutable QMutex FMutex;
    QString FFolder;
};

}  // namespace orv::platform
