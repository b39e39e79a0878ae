// Keeps each test to itself. Every test process gets one temporary folder, removed at
// exit, where the home folder, the XDG folders, the temporary folder, the registry and
// the service units point: no test writes outside it, and the programs a test starts
// inherit it. After each test (and each test suite) the process-wide state it changed
// is put back: the environment, the folder overrides, the extensions registry and the
// meta-information registry (classes, types, aliases). The test main installs this.
#pragma once

#include <QString>
#include <optional>

namespace orv::test {

// The test process's own folder.
QString DossierProcessus();

// Points the folders at the process's folder and registers the listener that puts the
// shared state back. Call once, after InitGoogleTest and before the tests run.
void InstallerIsolation();

// An environment variable set (or removed, for nullopt) for a scope, then put back.
class VariableEnvironnement {
public:
    VariableEnvironnement(const char* nom, const std::optional<QByteArray>& valeur);
    ~VariableEnvironnement();
    VariableEnvironnement(const VariableEnvironnement&) = delete;
    VariableEnvironnement& operator=(const VariableEnvironnement&) = delete;

private:
    const char* m_nom;
    std::optional<QByteArray> m_avant;
};

}  // namespace orv::test
