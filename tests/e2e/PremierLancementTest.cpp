// The first end-to-end run: the controller's stand-in, the server program on the demo
// planning and orv-client, each a process of its own on loopback, in a temporary data
// folder. One suite per mode of the server: as a service, and on the desktop (offscreen).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "e2e/LancementServeur.h"
#include "placement/ops/OperationUtilisateur.h"

using namespace orv;
using namespace orv::test;

namespace {

void PlacerCoursDeBoutEnBout(bool AService) {
    TLancementServeur run(AService);
    ASSERT_NO_FATAL_FAILURE(run.Demarrer());
    EXPECT_TRUE(run.Erreurs.contains("Lancement de l'application")) << run.Erreurs.toStdString();
    EXPECT_TRUE(run.Erreurs.contains("Changement d'état DeconnecteDuControleur -> "))
        << run.Erreurs.toStdString();
    // The supervisor's password never reaches a trace.
    EXPECT_FALSE(run.Erreurs.contains(run.Demo.MotDePasseSuperviseur.toUtf8()));

    run.VerifierSortiePlacementDemo(run.PlacementDemo());

    // While the planning is served, each change is already on disk: the base file grew by
    // command sections, and the day's journal of course operations holds the creation and
    // the placement.
    QFile base(run.Base);
    ASSERT_TRUE(base.open(QIODevice::ReadOnly));
    EXPECT_GT(base.size(), run.TailleInitiale);
    ASSERT_TRUE(base.seek(run.TailleInitiale));
    EXPECT_TRUE(base.readAll().contains("CMD"));
    base.close();
    const QDir journaux(run.Dossier.filePath(u"Demo/Journaux"_qs));
    const QStringList jours = journaux.entryList({u"*-*-*.txt"_qs}, QDir::Files);
    ASSERT_EQ(jours.size(), 1) << journaux.path().toStdString();
    QFile jour(journaux.filePath(jours.front()));
    ASSERT_TRUE(jour.open(QIODevice::ReadOnly));
    const QString lignes = QString::fromUtf8(jour.readAll());
    for (TypeOperationUtilisateur op :
         {TypeOperationUtilisateur::TO_CoursCreation, TypeOperationUtilisateur::TO_CoursPlacement}) {
        const QString colonne = u'\t' + TOperationUtilisateur::IntituleOperation(op) + u'\t';
        EXPECT_TRUE(lignes.contains(colonne)) << lignes.toStdString();
    }

    ASSERT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
    EXPECT_TRUE(run.Erreurs.contains("Arrêt de l'application")) << run.Erreurs.toStdString();
    EXPECT_TRUE(QFileInfo::exists(run.Dossier.filePath(u"Demo_ancien.orv"_qs)));
    EXPECT_GT(QFileInfo(run.Base).size(), run.TailleInitiale);

    // Read afresh, the base holds the course where the engine put it, and the split-off
    // weeks unplaced.
    run.VerifierCoursPlace(run.Base);
}

}  // namespace

TEST(PremierLancementService, PlacesACourseFromTheClientAndKeepsItAcrossTheStop) {
    PlacerCoursDeBoutEnBout(true);
}

TEST(PremierLancementBureau, PlacesACourseFromTheClientAndKeepsItAcrossTheStop) {
    PlacerCoursDeBoutEnBout(false);
}
