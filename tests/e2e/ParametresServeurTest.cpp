// The server's network settings as the program takes them: without the controller on the
// command line, the registry's settings (the server's key, subkey "\Connexion") decide
// how the controller is reached. Each program is a process of its own on loopback.
#include <gtest/gtest.h>

#include "LancementServeur.h"
#include "platform/Registry.h"

using namespace orv;
using namespace orv::test;
using platform::Registry;
using platform::RegistryRoot;

TEST(ParametresServeur, WithoutTheControllerOnTheCommandLineTheRegistryReachesIt) {
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.PreparerDemoEtControleur());

    // Written where the server reads its registry: the run's folder.
    const QString clef = u"Software\\Kestrany\\Orvelane\\Serveur\\Connexion"_qs;
    Registry::SetFolder(run.Dossier.filePath(u"registre"_qs));
    EXPECT_EQ(Registry::WriteInteger(RegistryRoot::LocalMachine, clef, u"Activer Recherche UDP"_qs, 0), 0);
    EXPECT_EQ(
        Registry::WriteString(RegistryRoot::LocalMachine, clef, u"Parametres Ip Fixe"_qs, u"127.0.0.1"_qs),
        0);
    EXPECT_EQ(Registry::WriteString(RegistryRoot::LocalMachine, clef, u"Port TCP Controleur"_qs,
                                    QString::number(run.PortControleur)),
              0);
    Registry::SetFolder(QString());

    // No -CT, -CU or -CA: the planning alone.
    ASSERT_NO_FATAL_FAILURE(run.DemarrerServeurAvec({u"-P"_qs, u"Demo"_qs, u"-autosavebase"_qs}));
    // Joined at once at the fixed address, with no search over UDP.
    EXPECT_TRUE(run.Erreurs.contains("DeconnecteDuControleur -> ControleurTrouve"))
        << run.Erreurs.toStdString();
    EXPECT_FALSE(run.Erreurs.contains("EnRechercheDuControleur")) << run.Erreurs.toStdString();
    EXPECT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();

    // The settings are written back on the way out, the port the registry gave kept.
    Registry::SetFolder(run.Dossier.filePath(u"registre"_qs));
    QString port, sauvegarde;
    EXPECT_EQ(Registry::ReadString(RegistryRoot::CurrentUser, clef, u"Port TCP Controleur"_qs, port), 0);
    EXPECT_EQ(port, QString::number(run.PortControleur));
    EXPECT_EQ(Registry::ReadString(RegistryRoot::LocalMachine, clef, u"Derniere Sauvegarde"_qs, sauvegarde),
              0);
    Registry::SetFolder(QString());
}
