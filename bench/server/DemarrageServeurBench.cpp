// Cold start of the server program to the planning in service, with the controller's
// stand-in on loopback, on the demo and the university presets; each beside the same
// program up to its first journal line (process start and the application's objects).
// A placement from a client through the data server on the university preset, beside the
// same call of the course service in process.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "bench/IterationsFigures.h"
#include "bench/PlanningFigures.h"
#include "foundation/types/Proxies.h"
#include "model/interfaces/IServiceCours.h"
#include "network/invocation/InvocationServices.h"
#include "peers/client/ClientEssai.h"
#include "server/IdentificationService.h"
#include "server/ServicesAdministrationServeur.h"
#include "services/registry/ProxiesServicesLocauxOV.h"
#include "support/PlanningServicesCours.h"

namespace {

// Two free loopback ports, told apart: both are held while the second is chosen, since a
// port just let go may be handed out again at once.
std::pair<uint16_t, uint16_t> DeuxPortsLibres() {
    QTcpServer a, b;
    const bool ok = a.listen(QHostAddress::LocalHost, 0) && b.listen(QHostAddress::LocalHost, 0);
    return ok ? std::pair<uint16_t, uint16_t>{a.serverPort(), b.serverPort()}
              : std::pair<uint16_t, uint16_t>{};
}

// ALu: what the process printed meanwhile. The delay is generous: a sanitized server
// loads the university preset in a minute or two on a busy machine.
bool AttendreLigneDemarrageBanc(QProcess& AProcessus, const QByteArray& ATexte, QByteArray& ALu,
                                int ADelai = 300000) {
    QByteArray& lu = ALu;
    lu.clear();
    QElapsedTimer t;
    t.start();
    for (;;) {
        lu += AProcessus.readAllStandardError();
        if (lu.contains(ATexte)) return true;
        if (AProcessus.state() == QProcess::NotRunning || t.elapsed() > ADelai) return false;
        AProcessus.waitForReadyRead(20);
    }
}

// The demo's files of a preset and the stand-in serving them; one per preset and process
// (BancDemarrage), as generating the university preset costs more than its benchmarks.
class TBancDemarrage {
public:
    explicit TBancDemarrage(const char* APreset) {
        static int argc = 1;
        static char nom[] = "bench_server";
        static char* argv[] = {nom, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
        std::tie(PortDonnees, PortControleur) = DeuxPortsLibres();
        QProcess demo;
        demo.start(QStringLiteral(ORV_DEMO),
                   {QStringLiteral("--preset"), QString::fromLatin1(APreset), QStringLiteral("--port"),
                    QString::number(PortDonnees), Dossier.path()});
        if (!demo.waitForFinished(300000) || demo.exitCode() != 0) return;
        orv::EcrireIdentifiantsService(
            Dossier.filePath(QStringLiteral("credentials")),
            orv::FormerLoginService(QStringLiteral("SPR"), QStringLiteral("demo-spr")));
        Environnement = QProcessEnvironment::systemEnvironment();
        Environnement.insert(QStringLiteral("HOME"), Dossier.path());
        Environnement.insert(QStringLiteral("ORV_REGISTRY_DIR"),
                             Dossier.filePath(QStringLiteral("registre")));
        Environnement.insert(QStringLiteral("CREDENTIALS_DIRECTORY"), Dossier.path());
        Environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        Controleur.setProcessEnvironment(Environnement);
        Controleur.start(QStringLiteral(ORV_CONTROLEUR_STANDIN),
                         {QStringLiteral("--users"), Dossier.filePath(QStringLiteral("Demo.profils")),
                          QStringLiteral("--port"), QString::number(PortControleur)});
        Controleur.waitForReadyRead(10000);
        FFichiers = true;
    }
    ~TBancDemarrage() {
        Controleur.terminate();
        if (!Controleur.waitForFinished(10000)) Controleur.kill();
    }

    // One start of the server to ALigne; false when it did not get there (Sortie then
    // tells why).
    bool Demarrer(QProcess& AServeur, const QByteArray& ALigne) {
        AServeur.setProcessEnvironment(Environnement);
        AServeur.setWorkingDirectory(Dossier.path());
        AServeur.start(QStringLiteral(ORV_SERVEUR_BINAIRE),
                       {QStringLiteral("-P"), QStringLiteral("Demo"), QStringLiteral("-CT"),
                        QString::number(PortControleur), QStringLiteral("-CA"), QStringLiteral("127.0.0.1")});
        return AttendreLigneDemarrageBanc(AServeur, ALigne, Sortie);
    }
    // The reason of a failed start, with the end of what the server printed.
    std::string Echec(const char* ARaison) const {
        return std::string(ARaison) + ": " + Sortie.right(600).toStdString();
    }
    static void Arreter(QProcess& AServeur) {
        // A server that never started has no process: kill(0) would end this one's group.
        if (AServeur.processId() <= 0) return;
        ::kill(pid_t(AServeur.processId()), SIGTERM);
        if (!AServeur.waitForFinished(60000)) AServeur.kill();
    }

    // The files are there and the stand-in still runs.
    bool Pret() const { return FFichiers && Controleur.state() == QProcess::Running; }

    QTemporaryDir Dossier;
    QProcess Controleur;
    QProcessEnvironment Environnement;
    uint16_t PortControleur = 0, PortDonnees = 0;
    QByteArray Sortie;  // what the server printed during the last Demarrer

private:
    bool FFichiers = false;
};

// The bench of APreset, made at its first use in the process; the benchmarks that start
// the server on one preset share its files and its stand-in.
TBancDemarrage& BancDemarrage(const std::string& APreset) {
    static std::map<std::string, std::unique_ptr<TBancDemarrage>> bancs;
    std::unique_ptr<TBancDemarrage>& banc = bancs[APreset];
    if (!banc) banc = std::make_unique<TBancDemarrage>(APreset.c_str());
    return *banc;
}

void DemarrerJusquA(benchmark::State& AState, const char* APreset, const QByteArray& ALigne) {
    TBancDemarrage& banc = BancDemarrage(APreset);
    if (!banc.Pret()) {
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
            AState.SkipWithError(banc.Echec("the server did not reach the line").c_str());
            break;
        }
    }
}

// The university preset of the demo; under the run check, the demo one (the server's start
// on the university preset costs minutes under the sanitizers).
const char* const cPresetUniversite = orv::bench::TailleFigures("university", "demo");

const QByteArray cLigneServeurActif = QByteArrayLiteral("-> ServeurActif");
const QByteArray cLigneLancement = QByteArrayLiteral("Lancement de l'application");

void BM_DemarrageServeur_Demo(benchmark::State& state) {
    DemarrerJusquA(state, "demo", cLigneServeurActif);
}
BENCHMARK(BM_DemarrageServeur_Demo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

void BM_DemarrageServeur_Demo_Baseline(benchmark::State& state) {
    DemarrerJusquA(state, "demo", cLigneLancement);
}
BENCHMARK(BM_DemarrageServeur_Demo_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

void BM_DemarrageServeur_Universite(benchmark::State& state) {
    DemarrerJusquA(state, cPresetUniversite, cLigneServeurActif);
}
BENCHMARK(BM_DemarrageServeur_Universite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(3));

void BM_DemarrageServeur_Universite_Baseline(benchmark::State& state) {
    DemarrerJusquA(state, cPresetUniversite, cLigneLancement);
}
BENCHMARK(BM_DemarrageServeur_Universite_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(3));

// The university planning in service and a client logged in as DEMO holding the course
// service's proxy, with one course of its own created (weeks 1 to 10) to move about.
struct TPlacementClientBanc {
    TPlacementClientBanc() : Banc(BancDemarrage(cPresetUniversite)) {
        if (!Banc.Pret()) {
            Raison = "the demo or the stand-in did not start";
            return;
        }
        if (!Banc.Demarrer(Serveur, cLigneServeurActif)) {
            Raison = Banc.Echec("the server did not reach the line");
            return;
        }
        Raison = "the client could not reach the course service";
        Client = std::make_unique<orv::test::TClientEssai>(Banc.PortDonnees);
        if (!Client->Connecter()) return;
        const auto login = Client->Loguer(QStringLiteral("DEMO"), QStringLiteral("demo"));
        if (!login || login->second != 0) return;
        try {
            Preparer();
        } catch (const std::exception& e) {
            Raison += std::string(": ") + e.what();
        }
    }
    // The proxies, then the course to move about.
    void Preparer() {
        using namespace orv;
        ChargerProxiesDistants(
            Services, CreerInvocateurReseauDefaut(Client->Interlocuteur(), cTypeClientInterlocuteurServeur));
        auto* publiee =
            dynamic_cast<TProxyServiceInvocable*>(Services.GetProxy(IServiceBasePubliee::IID).get());
        if (!publiee) return;
        const TGUID base = AppelerDistant<&IServiceBasePubliee::IdentifiantReseauBasePubliee>(*publiee);
        ChargerProxiesDistants(ServicesBase, CreerInvocateurReseau(Client->Interlocuteur(), base,
                                                                   cTypeClientInterlocuteurServeur));
        Cours = dynamic_cast<TProxyServiceInvocable*>(ServicesBase.GetProxy(IServiceCours::IID).get());
        if (!Cours) return;
        Semaines.AjouterIntervalle(1, 10);
        const TCardinalDynArray ressources{2, 9, 21};
        AppelerDistant<&IServiceCours::Creer>(
            *Cours, 1u, 2, ressources, TDynArray<TypeDomaine>(ressources.size(), Semaines), false, Semaines,
            Semaines, int32_t(Semaines.NombreSemaines()), false, false, TypeOptionsOrdreCours(), Cree);
        Pret = Cree != 0;
    }
    ~TPlacementClientBanc() {
        // The proxies call through the client's interlocutor: they go before it.
        Cours = nullptr;
        ServicesBase.Vider();
        Services.Vider();
        Client.reset();
        if (Serveur.state() != QProcess::NotRunning) TBancDemarrage::Arreter(Serveur);
    }

    TBancDemarrage& Banc;
    QProcess Serveur;
    std::unique_ptr<orv::test::TClientEssai> Client;
    orv::TListeProxiesServicesInvocables Services, ServicesBase;
    orv::TProxyServiceInvocable* Cours = nullptr;
    orv::TypeDomaine Semaines;
    uint32_t Cree = 0;
    bool Pret = false;
    std::string Raison;  // why it is not ready
};

// One move to APlace on all its weeks: placed, or refused by the engine (counted).
template <class F>
void DeplacerCoursBanc(benchmark::State& AState, F&& APlacer) {
    int refus = 0, place = 0;
    for (auto _ : AState) {
        try {
            APlacer(place);
        } catch (const std::exception&) {
            ++refus;
        }
        place = (place + 1) % 8;
    }
    AState.counters["refus"] = refus;
}

void BM_PlacementClientServeur_Universite(benchmark::State& state) {
    TPlacementClientBanc b;
    if (!b.Pret) {
        state.SkipWithError(b.Raison.c_str());
        return;
    }
    DeplacerCoursBanc(state, [&](int APlace) {
        uint32_t dest = 0, hors = 0;
        orv::AppelerDistant<&orv::IServiceCours::ModifierPlaceSurDomaine>(
            *b.Cours, b.Cree, dest, hors, APlace, orv::Pose, b.Semaines, false, false, false, false,
            b.Semaines, orv::TypeDomaine(), false);
    });
}
BENCHMARK(BM_PlacementClientServeur_Universite)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(40));

// The same move of a course of the generated university planning, in process.
void BM_PlacementClientServeur_Universite_Baseline(benchmark::State& state) {
    using namespace orv;
    test::TPlanningServicesCours p(orv::bench::UniversiteFigures());
    TypeDomaine semaines;
    semaines.AjouterIntervalle(1, 10);
    TNumero<TXiCours> cree;
    const TCardinalDynArray ressources{2, 9, 21};
    p.Service->Creer(1, 2, ressources, TDynArray<TypeDomaine>(ressources.size(), semaines), false, semaines,
                     semaines, int32_t(semaines.NombreSemaines()), false, false, TypeOptionsOrdreCours(),
                     cree);
    DeplacerCoursBanc(state, [&](int APlace) {
        TNumero<TXiCours> dest, hors;
        p.Service->ModifierPlaceSurDomaine(cree, dest, hors, APlace, Pose, semaines, false, false, false,
                                           false, semaines, TypeDomaine(), false);
    });
}
BENCHMARK(BM_PlacementClientServeur_Universite_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(40));

}  // namespace
