// A Confirmation box opened, painted on the display and closed, beside a QMessageBox with the
// same texts and buttons. Run by hand on a display (a desktop, or Xvfb with openbox):
//
//   QT_QPA_PLATFORM=xcb DISPLAY=:N bench_ui_kit_live --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true   (one command line)
//
// Elsewhere (the run check) the boxes paint offscreen. An iteration ends once the box's
// window has received its first paint, so the window system's round trips are in the figure.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QInputDevice>
#include <QMessageBox>
#include <QWindow>

#include "ui/kit/forms/MessagesNCheckBox.h"
#include "ui/kit/skin/Polices.h"

namespace {

using namespace orv;

void Application() {
    static int argc = 1;
    static char nom[] = "bench_ui_kit_live";
    static char* argv[] = {nom, nullptr};
    if (QApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    (void)QInputDevice::devices();
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        static QApplication app(argc, argv);
    } else {
        // Never destroyed: on a display, Qt's post routines at exit outlive what they use.
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
    }
    InstallerPolicesKit();
}

// Counts the paints a window receives.
class Peintures : public QObject {
public:
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++n;
        return false;
    }
};

// Shows the window and serves the events until it has painted (10 s at most), then closes it.
bool MontrerEtPeindre(QWidget& AFenetre, benchmark::State& state) {
    Peintures p;
    AFenetre.installEventFilter(&p);
    AFenetre.show();
    const QDeadlineTimer limite(10000);
    while (p.n == 0 && !limite.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    AFenetre.removeEventFilter(&p);
    AFenetre.close();
    QCoreApplication::processEvents();
    if (p.n == 0) state.SkipWithError("the window never painted");
    return p.n != 0;
}

void BM_BoiteMessageLive(benchmark::State& state) {
    Application();
    for (auto _ : state) {
        TKXConfirmationNCheckBox boite(nullptr, Boutons({KXBYes, KXBNo}), nullptr);
        INCheckBoxable* c = NCheckBoxable(&boite);
        c->SetTitreMessage(QStringLiteral("Suppression"));
        c->SetTexteMessage(QStringLiteral("Supprimer les cours sélectionnés ?"));
        if (!MontrerEtPeindre(boite, state)) break;
    }
}
BENCHMARK(BM_BoiteMessageLive)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BoiteMessageLive_Baseline(benchmark::State& state) {
    Application();
    for (auto _ : state) {
        QMessageBox boite(QMessageBox::Question, QStringLiteral("Confirmation"),
                          QStringLiteral("Suppression\n\nSupprimer les cours sélectionnés ?"),
                          QMessageBox::Yes | QMessageBox::No);
        if (!MontrerEtPeindre(boite, state)) break;
    }
}
BENCHMARK(BM_BoiteMessageLive_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
