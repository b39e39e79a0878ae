// Building, laying out and painting a dialog box with two buttons and a content frame, as
// every simple message does, beside a QDialog with a QDialogButtonBox of the same buttons.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPixmap>
#include <QVBoxLayout>

#include "support/ApplicationKitBanc.h"
#include "ui/kit/forms/BoiteDeDialogue.h"

namespace {

using namespace orv;

class CadreMessage : public TKXFrame {
    ORV_CLASSE(CadreMessage, TKXFrame)

public:
    // The frame takes 300 x 60, the size the baseline fixes for its content widget, so both
    // dialogs lay out the same content area.
    explicit CadreMessage(QWidget* AOwner = nullptr) : TKXFrame(AOwner) { resize(300, 60); }
};

void BM_BoiteDeDialogue_ConstruireEtPeindre(benchmark::State& state) {
    test::ApplicationKitBanc();
    for (auto _ : state) {
        // The dialog receives the frame's class, not an instance. Being local to the loop body, it
        // is also destroyed within the measured time.
        TKXCustomBoiteDeDialogue d(nullptr, Boutons({KXBYes, KXBNo}), QStringLiteral("Confirmation"),
                                   &ClasseCadre<CadreMessage>(), QImage(), nullptr);
        // Grabbing renders the dialog into a pixmap without showing it, so no window system
        // exposure enters the time.
        benchmark::DoNotOptimize(d.grab());
    }
}
BENCHMARK(BM_BoiteDeDialogue_ConstruireEtPeindre)->Unit(benchmark::kMillisecond);

void BM_BoiteDeDialogue_ConstruireEtPeindre_Baseline(benchmark::State& state) {
    test::ApplicationKitBanc();
    for (auto _ : state) {
        QDialog d;
        // The layout, content and button box belong to the dialog, whose destructor frees them at
        // the end of each iteration.
        auto* disposition = new QVBoxLayout(&d);
        auto* contenu = new QWidget(&d);
        contenu->setFixedSize(300, 60);
        disposition->addWidget(contenu);
        auto* boutons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No, &d);
        disposition->addWidget(boutons);
        d.setWindowTitle(QStringLiteral("Confirmation"));
        // Fits the dialog to its layout's size hint before it is painted.
        d.adjustSize();
        benchmark::DoNotOptimize(d.grab());
    }
}
BENCHMARK(BM_BoiteDeDialogue_ConstruireEtPeindre_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
