// Installing the server as a service: the supervisor's login reaches the service only
// through the credential file its unit loads, never the unit, the command line or a trace.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/application/ServiceNT.h"
#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/Traces.h"
#include "platform/Fichiers.h"
#include "platform/ServiceManager.h"
#include "server/ApplicationServeur.h"
#include "server/IdentificationService.h"
#include "support/Isolation.h"
#include "support/MessagesSimplesTemoin.h"

using namespace orv;

namespace {

// Points the service manager at a temporary unit folder and collects the trace lines, so that a
// test can search every place a password might leak to. The folder, the tracer and the service's
// credentials are global state, hence the resets in TearDown.
class InstallationServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_unites.isValid());
        platform::ServiceManager::SetUnitFolder(m_unites.path());
        // Hooked before the application is created, so that the traces of its creation are
        // collected as well. The lambda holds the fixture's address, so TearDown has to unhook it
        // before the fixture goes.
        TraceurParDefaut()->SetOnTraceChangeEvent(
            [this](TCustomTraceur*, const QString& l) { m_traces << l; });
        m_app = CreerApplicationServeur();
    }
    void TearDown() override {
        TInstanceApplicationKestrany::Liberer();
        TraceurParDefaut()->SetOnTraceChangeEvent({});
        platform::ServiceManager::SetUnitFolder({});
        ServiceNT().SetIdentifiants({});
    }
    QString Unite() const {
        QFile f(m_unites.path() + "/" + ServiceNT().Identifiant() + ".service");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // A missing file gives "<absent>", which a comparison cannot confuse with an empty one.
    QByteArray Identifiants() const {
        QFile f(platform::ServiceManager::CredentialFile(ServiceNT().Identifiant()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }

    QTemporaryDir m_unites;
    QStringList m_traces;
    TApplicationServeur* m_app = nullptr;
    test::MessagesSimplesTemoin m_messages;
};

}  // namespace

TEST_F(InstallationServiceTest, TheLoginGoesToAPrivateCredentialFileTheUnitLoadsAndRemovalTakesItAway) {
    PreparerIdentifiantsService(u"ABC"_qs, u"motdepasse"_qs);
    m_app->InstallerServiceNTNomme(u"Serveur"_qs);
    const QString unite = Unite();
    ASSERT_FALSE(unite.isEmpty());
    const QString fichier = platform::ServiceManager::CredentialFile(ServiceNT().Identifiant());
    EXPECT_TRUE(unite.contains(u"\nLoadCredential=credentials:"_qs + fichier + u'\n')) << unite.toStdString();
    // 3 is the length of "ABC". The line break closes the file's line and is not part of the
    // password, as the reading below shows.
    EXPECT_EQ(Identifiants(), "3 ABCmotdepasse\n");
    // The mask drops Qt's separate owner bits, which lie above 0x0FFF, and keeps those of user,
    // group and others; equality then means that the last two have none.
    EXPECT_EQ(QFileInfo(fichier).permissions() & 0x0FFF,
              QFileDevice::ReadUser | QFileDevice::WriteUser);  // nobody but the owner
    // What the service reads there is the pair.
    QString clair, erreur;
    ASSERT_TRUE(LireIdentifiantsService(fichier, clair, erreur)) << erreur.toStdString();
    EXPECT_EQ(DecouperLoginService(clair).Login, u"ABC"_qs);
    EXPECT_EQ(DecouperLoginService(clair).MotDePasse, u"motdepasse"_qs);
    // Nowhere else.
    EXPECT_FALSE(unite.contains(u"motdepasse"_qs));
    EXPECT_FALSE(ServiceNT().LigneDeCommande().join(u' ').contains(u"motdepasse"_qs));
    EXPECT_FALSE(m_traces.join(u'\n').contains(u"motdepasse"_qs));
    EXPECT_FALSE(m_messages->Messages.join(u'\n').contains(u"motdepasse"_qs));
    EXPECT_TRUE(ServiceNT().Identifiants().isEmpty());  // not kept after the install

    m_app->DesinstallerServiceNTNomme(u"Serveur"_qs);
    EXPECT_TRUE(Unite().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fichier));
}

// Nothing is prepared here, so the install has to fall back on the file at
// CheminIdentifiantsService and copy its text into the unit's credential file.
TEST_F(InstallationServiceTest, WithoutAPreparedLoginTheProgramsOwnCredentialsFileIsTaken) {
    ASSERT_TRUE(EcrireIdentifiantsService(CheminIdentifiantsService(), u"3 XYZcle"_qs));
    m_app->InstallerServiceNTNomme(u"Serveur"_qs);
    EXPECT_EQ(Identifiants(), "3 XYZcle\n");
    EXPECT_FALSE(Unite().contains(u"XYZcle"_qs));
    EXPECT_FALSE(m_traces.join(u'\n').contains(u"XYZcle"_qs));
    m_app->DesinstallerServiceNTNomme(u"Serveur"_qs);
    // This file lies outside the fixture's temporary folder, so it is taken away by hand lest
    // another test find it.
    int erreur = 0;
    platform::SystemeFichiers::Courant().Supprimer(CheminIdentifiantsService(), erreur);
}
