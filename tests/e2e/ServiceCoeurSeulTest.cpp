// The service on the server's core alone: the program built without the window library
// starts as a service over the controller's stand-in, puts the planning in service, lets
// the demo's user log in and answers its placement call as the windowed program does.
#include <gtest/gtest.h>

#include "LancementServeur.h"

using namespace orv;
using namespace orv::test;

TEST(ServiceCoeurSeul, TheCoreAloneServesAPlanningAndAnswersAClientsCall) {
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.PreparerDemoEtControleur());
    // As DemarrerServeur starts the windowed program, with the core's program.
    run.Serveur.setProcessEnvironment(run.Environnement());
    run.Serveur.setWorkingDirectory(run.Dossier.path());
    run.Serveur.start(QStringLiteral(ORV_SERVEUR_COEUR_BINAIRE),
                      {u"-P"_qs, u"Demo"_qs, u"-CT"_qs, QString::number(run.PortControleur), u"-CA"_qs,
                       u"127.0.0.1"_qs, u"-autosavebase"_qs, u"-svc"_qs, u"-console"_qs});
    ASSERT_TRUE(AttendreSortieLancement(run.Serveur, run.Erreurs, "-> ServeurActif", true, 30000))
        << run.Erreurs.toStdString();

    run.VerifierSortiePlacementDemo(run.PlacementDemo());
    ASSERT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
    // The placement was committed to the base the service saved on its way out.
    run.VerifierCoursPlace(run.Base);
}
