/*
 * Moves the process's folders into one temporary folder, then keeps what each test changes from
 * reaching the next. InstallerIsolation sets the environment first and registers the listener
 * last, so the redirected folders belong to the state that every snapshot holds. From then on the
 * listener stacks a snapshot at the start of each suite and each test, and restores and drops it
 * at the matching end.
 */
#include "support/Isolation.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/runtime/Extensions.h"
#include "foundation/types/MetaInfo.h"
#include "foundation/types/SerialisateursParametres.h"
#include "platform/Registry.h"
#include "platform/ServiceManager.h"

extern char** environ;

namespace orv::test {

namespace {

// Null until InstallerIsolation fills it. As a function static it is destroyed at normal exit, and
// QTemporaryDir then removes the folder.
std::unique_ptr<QTemporaryDir>& Dossier() {
    static std::unique_ptr<QTemporaryDir> d;
    return d;
}

std::map<std::string, std::string> Environnement() {
    std::map<std::string, std::string> r;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        // Split at the first equals sign only, as a value may hold others: "A=b=c" gives A the
        // value "b=c".
        const size_t egal = v.find('=');
        if (egal != std::string::npos) r[v.substr(0, egal)] = v.substr(egal + 1);
    }
    return r;
}

void RemettreEnvironnement(const std::map<std::string, std::string>& avant) {
    // Walks a fresh copy, since unsetenv changes environ itself. Variables added since the
    // snapshot go first; the second loop then rewrites changed and removed ones alike.
    for (const auto& [nom, valeur] : Environnement())
        if (!avant.contains(nom)) ::unsetenv(nom.c_str());
    for (const auto& [nom, valeur] : avant) ::setenv(nom.c_str(), valeur.c_str(), 1);
}

// What a test may change for the whole process, kept before it and put back after.
struct Etat {
    std::map<std::string, std::string> environnement = Environnement();
    TDictionnaireExtensions::Instantane extensions =
        TSingletonDictionnaireExtensions::Instance().Sauvegarder();
    TListeMetaInfo metaInfo = TSingletonMetaInfo::Sauvegarder();

    // Good for one call: the two registry snapshots are moved out. The folder overrides are not
    // saved but reset to empty.
    void Remettre() {
        RemettreEnvironnement(environnement);
        platform::Registry::SetFolder({});
        platform::ServiceManager::SetUnitFolder({});
        TSingletonDictionnaireExtensions::Instance().Restaurer(std::move(extensions));
        TSingletonMetaInfo::Restaurer(std::move(metaInfo));
    }
};

// Holds at most two states, the suite's below the test's. The test's is taken after
// SetUpTestSuite, so what that set up survives from one test to the next and goes at the suite's
// end.
class Gardien : public ::testing::EmptyTestEventListener {
    void OnTestSuiteStart(const ::testing::TestSuite&) override { m_etats.emplace_back(); }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { Depiler(); }
    void OnTestStart(const ::testing::TestInfo&) override { m_etats.emplace_back(); }
    void OnTestEnd(const ::testing::TestInfo&) override { Depiler(); }

    void Depiler() {
        m_etats.back().Remettre();
        m_etats.pop_back();
    }

    std::vector<Etat> m_etats;
};

}  // namespace

QString DossierProcessus() {
    return Dossier() ? Dossier()->path() : QString();
}

void InstallerIsolation() {
    Dossier() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/orv-test-XXXXXX"));
    if (!Dossier()->isValid()) {
        // Stops here rather than let tests run against the user's real folders.
        fprintf(stderr, "no temporary folder for the tests: %s\n", qPrintable(Dossier()->errorString()));
        ::exit(2);
    }
    const QString racine = Dossier()->path();
    for (const char* sous : {"home", "config", "data", "cache", "state", "tmp", "registre", "unites"})
        QDir(racine).mkpath(QString::fromLatin1(sous));
    const auto poser = [&](const char* nom, const char* sous) {
        ::setenv(nom, QDir(racine).filePath(QString::fromLatin1(sous)).toLocal8Bit().constData(), 1);
    };
    poser("HOME", "home");
    poser("XDG_CONFIG_HOME", "config");
    poser("XDG_DATA_HOME", "data");
    poser("XDG_CACHE_HOME", "cache");
    poser("XDG_STATE_HOME", "state");
    poser("ORV_REGISTRY_DIR", "registre");
    poser("ORV_SYSTEMD_UNIT_DIR", "unites");
    // The folder itself lives in the old temporary folder; what tests make goes in it.
    poser("TMPDIR", "tmp");

    // Declared once for the process by whichever reader needs them first: part of the
    // state every test starts from, so no test takes them away from the next.
    DeclarerMetaInfosSerialisateurs();

    ::testing::UnitTest::GetInstance()->listeners().Append(new Gardien);
}

VariableEnvironnement::VariableEnvironnement(const char* nom, const std::optional<QByteArray>& valeur)
    : m_nom(nom) {
    // Copied before the change below, since setenv may invalidate what getenv returned. Unset
    // stays nullopt, distinct from a variable set to empty.
    if (const char* v = ::getenv(nom)) m_avant = QByteArray(v);
    if (valeur)
        ::setenv(nom, valeur->constData(), 1);
    else
        ::unsetenv(nom);
}

// Uses the name pointer given at construction, so that string must outlive the object; a literal
// does.
VariableEnvironnement::~VariableEnvironnement() {
    if (m_avant)
        ::setenv(m_nom, m_avant->constData(), 1);
    else
        ::unsetenv(m_nom);
}

}  // namespace orv::test
