// Cold start of the server program to the planning in service, with the controller's
// stand-in on loopback, on the demo and the university presets; each beside the same
// program up to its first journal line (process start and the application's objects).
#include <benchmark/benchmark.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

#include "server/IdentificationService.h"

namespace {

uint16_t PortLibreDemarrageBanc() {
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

bool AttendreLigneDemarrageBanc(QProcess& AProcessus, const QByteArray& ATexte, int ADelai = 120000) {
    QByteArray lu;
    QElapsedTimer t;
    t.start();
    for (;;) {
        lu += AProcessus.readAllStandardError();
        if (lu.contains(ATexte)) return true;
        if (AProcessus.state() == QProcess::NotRunning || t.elapsed() > ADelai) return false;
        AProcessus.waitForReadyRead(20);
    }
}

// The demo's files of a preset and the stand-in serving them, made once per benchmark.
class TBancDemarrage {
public:
    explicit TBancDemarrage(const char* APreset) {
        static int argc = 1;
        static char nom[] = "bench_server";
        static char* argv[] = {nom, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
        const uint16_t portDonnees = PortLibreDemarrageBanc();
        PortControleur = PortLibreDemarrageBanc();
        QProcess demo;
        demo.start(QStringLiteral(ORV_DEMO), {QStringLiteral("--preset"), QString::fromLatin1(APreset),
                                              QStringLiteral("--port"), QString::number(portDonnees),
                                              Dossier.path()});
        if (!demo.waitForFinished(300000) || demo.exitCode() != 0) return;
        orv::EcrireIdentifiantsService(Dossier.filePath(QStringLiteral("credentials")),
                                       orv::FormerLoginService(QStringLiteral("SPR"), QStringLiteral("demo-spr")));
        Environnement = QProcessEnvironment::systemEnvironment();
        Environnement.insert(QStringLiteral("HOME"), Dossier.path());
        Environnement.insert(QStringLiteral("ORV_REGISTRY_DIR"), Dossier.filePath(QStringLiteral("registre")));
        Environnement.insert(QStringLiteral("CREDENTIALS_DIRECTORY"), Dossier.path());
        Environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Controleur.setProcessEnvironment(Environnement);
        Controleur.start(QStringLiteral(ORV_CONTROLEUR_STANDIN),
                         {QStringLiteral("--users"), Dossier.filePath(QStringLiteral("Demo.profils")),
                          QStringLiteral("--port"), QString::number(PortControleur)});
        Controleur.waitForReadyRead(10000);
        Pret = Controleur.state() == QProcess::Running;
    }
    ~TBancDemarrage() {
        Controleur.terminate();
        if (!Controleur.waitForFinished(10000)) Controleur.kill();
    }

    // One start of the server to ALigne; false when it did not get there.
    bool Demarrer(QProcess& AServeur, const QByteArray& ALigne) {
        AServeur.setProcessEnvironment(Environnement);
        AServeur.setWorkingDirectory(Dossier.path());
        AServeur.start(QStringLiteral(ORV_SERVEUR_BINAIRE),
                       {QStringLiteral("-P"), QStringLiteral("Demo"), QStringLiteral("-CT"),
                        QString::number(PortControleur), QStringLiteral("-CA"), QStringLiteral("127.0.0.1")});
        return AttendreLigneDemarrageBanc(AServeur, ALigne);
    }
    static void Arreter(QProcess& AServeur) {
        ::kill(pid_t(AServeur.processId()), SIGTERM);
        if (!AServeur.waitForFinished(60000)) AServeur.kill();
    }

    QTemporaryDir Dossier;
    QProcess Controleur;
    QProcessEnvironment Environnement;
    uint16_t PortControleur = 0;
    bool Pret = false;
};

void DemarrerJusquA(benchmark::State& AState, const char* APreset, const QByteArray& ALigne) {
    TBancDemarrage banc(APreset);
    if (!banc.Pret) {
        AState.SkipWithError("the demo or the stand-in did not start");
        return;
    }
    for (auto _ : AState) {
        QProcess serveur;
        const bool atteint = banc.Demarrer(serveur, ALigne);
        AState.PauseTiming();
        TBancDemarrage::Arreter(serveur);
        AState.ResumeTiming();
        if (!atteint) {
            AState.SkipWithError("the server did not reach the line");
            break;
        }
    }
}

const QByteArray cLigneServeurActif = QByteArrayLiteral("-> ServeurActif");
const QByteArray cLigneLancement = QByteArrayLiteral("Lancement de l'application");

void BM_DemarrageServeur_Demo(benchmark::State& state) {
    DemarrerJusquA(state, "demo", cLigneServeurActif);
}
BENCHMARK(BM_DemarrageServeur_Demo)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DemarrageServeur_Demo_Baseline(benchmark::State& state) {
    DemarrerJusquA(state, "demo", cLigneLancement);
}
BENCHMARK(BM_DemarrageServeur_Demo_Baseline)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DemarrageServeur_Universite(benchmark::State& state) {
    DemarrerJusquA(state, "university", cLigneServeurActif);
}
BENCHMARK(BM_DemarrageServeur_Universite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DemarrageServeur_Universite_Baseline(benchmark::State& state) {
    DemarrerJusquA(state, "university", cLigneLancement);
}
BENCHMARK(BM_DemarrageServeur_Universite_Baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
