// The message loop's own cost: one pass with nothing to do, and how long a posted event
// waits before it is served, each beside Qt's bare loop.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include "foundation/application/ApplicationKestrany.h"

using namespace orv;

namespace {

class TAppBench : public TApplicationKestrany {
    ORV_CLASSE(TAppBench, TApplicationKestrany)
};

TAppBench& Application() {
    static TAppBench* app = [] {
        auto* a = CreerApplication<TAppBench>();
        a->Initialiser();  // makes the Qt application and hooks the idle notification
        return a;
    }();
    return *app;
}

// Counts the events it receives.
class TCible : public QObject {
public:
    int recus = 0;
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            ++recus;
            return true;
        }
        return QObject::event(e);
    }
};

void BM_MessageLoop_EmptyPass(benchmark::State& state) {
    auto& app = Application();
    for (auto _ : state) app.TraiterMessages(false);
}
BENCHMARK(BM_MessageLoop_EmptyPass);

void BM_MessageLoop_EmptyPass_Baseline(benchmark::State& state) {
    Application();
    for (auto _ : state) QCoreApplication::processEvents(QEventLoop::AllEvents);
}
BENCHMARK(BM_MessageLoop_EmptyPass_Baseline);

// From posting to the handler's return, through one pass of the loop.
void BM_MessageLoop_PostedEvent(benchmark::State& state) {
    auto& app = Application();
    TCible cible;
    for (auto _ : state) {
        QCoreApplication::postEvent(&cible, new QEvent(QEvent::User));
        app.TraiterMessages(false);
    }
    if (cible.recus != int(state.iterations())) state.SkipWithError("events lost");
}
BENCHMARK(BM_MessageLoop_PostedEvent);

void BM_MessageLoop_PostedEvent_Baseline(benchmark::State& state) {
    Application();
    TCible cible;
    for (auto _ : state) {
        QCoreApplication::postEvent(&cible, new QEvent(QEvent::User));
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (cible.recus != int(state.iterations())) state.SkipWithError("events lost");
}
BENCHMARK(BM_MessageLoop_PostedEvent_Baseline);

}  // namespace
