// The first end-to-end run: the controller's stand-in, the server program on the demo
// planning and orv-client, each a process of its own on loopback, in a temporary data
// folder. One suite per mode of the server: as a service, and on the desktop (offscreen).
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include "model/planning/Cours.h"
#include "model/users/CopieUtilisateur.h"
#include "peers/demo/PlanningDemo.h"
#include "placement/ops/OperationUtilisateur.h"
#include "server/IdentificationService.h"

using namespace orv;
using namespace orv::test;

namespace {

// A loopback port nobody listens on right now.
uint16_t PortLibrePremierLancement() {
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

// Reads what the process printed until ATexte shows, the process ends or the delay passes.
bool AttendreSortiePremierLancement(QProcess& AProcessus, QByteArray& ALu, const QByteArray& ATexte,
                                    bool AErreurs, int ADelai = 20000) {
    QElapsedTimer t;
    t.start();
    for (;;) {
        ALu += AErreurs ? AProcessus.readAllStandardError() : AProcessus.readAllStandardOutput();
        if (ALu.contains(ATexte)) return true;
        if (AProcessus.state() == QProcess::NotRunning || t.elapsed() > ADelai) return false;
        AProcessus.waitForReadyRead(100);
    }
}

class PremierLancement {
public:
    explicit PremierLancement(bool AService) : FService(AService) {}
    ~PremierLancement() {
        // Never leaves a process behind, whatever failed.
        for (QProcess* p : {&Serveur, &Controleur})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }

    QProcessEnvironment Environnement() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Everything the programs write goes into the run's folder.
        env.insert(u"HOME"_qs, Dossier.path());
        env.insert(u"XDG_CONFIG_HOME"_qs, Dossier.filePath(u"config"_qs));
        env.insert(u"XDG_DATA_HOME"_qs, Dossier.filePath(u"data"_qs));
        env.insert(u"ORV_REGISTRY_DIR"_qs, Dossier.filePath(u"registre"_qs));
        env.insert(u"CREDENTIALS_DIRECTORY"_qs, Dossier.path());
        if (FService)
            env.remove(u"QT_QPA_PLATFORM"_qs);
        else
            env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        return env;
    }

    // Writes the demo, starts the stand-in and the server and waits for the planning in service.
    void Demarrer() {
        ASSERT_TRUE(Dossier.isValid());
        PortControleur = PortLibrePremierLancement();
        PortDonnees = PortLibrePremierLancement();
        ASSERT_NE(PortControleur, 0);
        ASSERT_NE(PortDonnees, 0);
        Demo = LireDescriptionDemo(QStringLiteral(ORV_DEMO_DESCRIPTION), TypePresetDemo::Demo);
        QProcess demo;
        demo.start(QStringLiteral(ORV_DEMO), {u"--port"_qs, QString::number(PortDonnees), Dossier.path()});
        ASSERT_TRUE(demo.waitForFinished(60000));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
        Base = Dossier.filePath(u"Demo.orv"_qs);
        TailleInitiale = QFileInfo(Base).size();
        ASSERT_TRUE(EcrireIdentifiantsService(Dossier.filePath(u"credentials"_qs),
                                              FormerLoginService(u"SPR"_qs, Demo.MotDePasseSuperviseur)));

        Controleur.setProcessEnvironment(Environnement());
        Controleur.start(QStringLiteral(ORV_CONTROLEUR_STANDIN),
                         {u"--users"_qs, Dossier.filePath(u"Demo.profils"_qs), u"--port"_qs,
                          QString::number(PortControleur)});
        QByteArray lu;
        ASSERT_TRUE(AttendreSortiePremierLancement(Controleur, lu, "listening", false)) << lu.toStdString();

        QStringList arguments{u"-P"_qs,  u"Demo"_qs,      u"-CT"_qs,          QString::number(PortControleur),
                              u"-CA"_qs, u"127.0.0.1"_qs, u"-autosavebase"_qs};
        // A service writes its lines to stderr only when asked.
        if (FService) arguments << u"-svc"_qs << u"-console"_qs;
        Serveur.setProcessEnvironment(Environnement());
        Serveur.setWorkingDirectory(Dossier.path());
        Serveur.start(QStringLiteral(ORV_SERVEUR_BINAIRE), arguments);
        ASSERT_TRUE(AttendreSortiePremierLancement(Serveur, Erreurs, "-> ServeurActif", true, 30000))
            << Erreurs.toStdString();
    }

    // orv-client's placement demo; its output.
    QByteArray PlacementDemo() {
        QProcess client;
        client.start(QStringLiteral(ORV_CLIENT),
                     {u"--port"_qs, QString::number(PortDonnees), u"placement-demo"_qs});
        if (!client.waitForFinished(30000)) client.kill();
        EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
        return client.readAllStandardOutput();
    }

    // SIGTERM; the server's status, -1 when it did not end.
    int Arreter() {
        ::kill(pid_t(Serveur.processId()), SIGTERM);
        if (!Serveur.waitForFinished(30000)) return -1;
        Erreurs += Serveur.readAllStandardError();
        return Serveur.exitStatus() == QProcess::NormalExit ? Serveur.exitCode() : -1;
    }

    QTemporaryDir Dossier;
    QProcess Controleur, Serveur;
    QByteArray Erreurs;
    uint16_t PortControleur = 0, PortDonnees = 0;
    TDescriptionDemo Demo;
    QString Base;
    qint64 TailleInitiale = 0;

private:
    bool FService;
};

void PlacerCoursDeBoutEnBout(bool AService) {
    PremierLancement run(AService);
    ASSERT_NO_FATAL_FAILURE(run.Demarrer());
    EXPECT_TRUE(run.Erreurs.contains("Lancement de l'application")) << run.Erreurs.toStdString();
    EXPECT_TRUE(run.Erreurs.contains("Changement d'état DeconnecteDuControleur -> "))
        << run.Erreurs.toStdString();
    // The supervisor's password never reaches a trace.
    EXPECT_FALSE(run.Erreurs.contains(run.Demo.MotDePasseSuperviseur.toUtf8()));

    // Created on weeks 1-10, placed where the teacher is busy on weeks 3-4: the course goes
    // on the other weeks and the busy ones come back as a course of their own, which the
    // engine then refuses at that place with its class and its French text.
    const QByteArray sortie = run.PlacementDemo();
    EXPECT_TRUE(sortie.contains("logged in as DEMO")) << sortie.toStdString();
    EXPECT_TRUE(sortie.contains("created: subject")) << sortie.toStdString();
    const int place = run.Demo.Planning.Occupation.Place;
    EXPECT_TRUE(sortie.contains(QByteArray("placed at place ") + QByteArray::number(place)) &&
                sortie.contains("on weeks [1..2,5..10]"))
        << sortie.toStdString();
    EXPECT_TRUE(sortie.contains("split-off course")) << sortie.toStdString();
    EXPECT_TRUE(
        sortie.contains("refused: TResultatBaseAnnulationTraitementAvecErreur: Erreur sur traitement "
                        "comptabilisée dans les Echecs"))
        << sortie.toStdString();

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
    TBaseDemoLue lue = LireBaseDemo(run.Base);
    TXiCours& cours = *lue.Base->ObjetRequis<TXiCours>();
    TypeDomaine placees, separees;
    placees.AjouterIntervalle(1, 2);
    placees.AjouterIntervalle(5, 10);
    separees.AjouterIntervalle(3, 4);
    std::vector<uint32_t> numeros;
    cours.ListeNumerosParIdent(numeros);
    bool trouve = false, separe = false;
    for (uint32_t n : numeros) {
        TypeCours c;
        cours.LireArticle(n, c);
        if (c.NumeroMatiere == 0 || c.DomaineCours == TypeDomaine()) continue;
        if (EtatCoursPlace(c.Etat) && c.Place == place && c.DomaineCours == placees) {
            trouve = true;
            // Created by DEMO's own copy (a file read without its users base ties it to nobody).
            TypeCopieUtilisateur createur;
            EXPECT_EQ(c.GenreCreateur, TypeGenreModifiant::dmUtilisateur);
            ASSERT_TRUE(
                lue.Base->ObjetRequis<TXiCopieUtilisateur>()->EssayerLireArticle(c.Createur, &createur));
            EXPECT_EQ(createur.Nom, run.Demo.LoginDemo);
        }
        separe = separe || (!EtatCoursPlace(c.Etat) && c.DomaineCours == separees);
    }
    EXPECT_TRUE(trouve);
    EXPECT_TRUE(separe);
}

}  // namespace

TEST(PremierLancementService, PlacesACourseFromTheClientAndKeepsItAcrossTheStop) {
    PlacerCoursDeBoutEnBout(true);
}

TEST(PremierLancementBureau, PlacesACourseFromTheClientAndKeepsItAcrossTheStop) {
    PlacerCoursDeBoutEnBout(false);
}
