// An in-place text input started over a list cell and ended by Enter, beside showing,
// focusing and hiding a plain QLineEdit over the same cell.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "support/ApplicationKitBanc.h"
#include "ui/kit/lists/SaisiesEnPlace.h"
#include "ui/kit/lists/TarquoStringList.h"

namespace {

using namespace orv;

// A shown list of three columns and ten rows.
struct ListeSaisieBanc {
    // The owner is declared before the list that receives its address, so it is destroyed after
    // the list and the pointer never dangles.
    TEvenementsListe proprietaire;
    TTarquoStringList liste;
    ListeSaisieBanc() {
        liste.SetEvenements(&proprietaire);
        liste.SetFixedCols(0);
        for (int c = 0; c < 3; ++c)
            liste.AjouterColonneAvecMethodes(QStringLiteral("C%1").arg(c), 100, {}, {}, {}, {}, QString());
        liste.DefinirNombreLignes(10, 0, 0);
        liste.resize(400, 300);
        liste.show();
    }
};

void BM_SaisieEnPlaceCellule(benchmark::State& state) {
    test::ApplicationKitBanc();
    ListeSaisieBanc banc;
    for (auto _ : state) {
        // The timer is queued before the call to SaisirTexteDansCellule because its lambda can run
        // only while events are being served, which in this iteration happens inside that call.
        QTimer::singleShot(0, [] {
            // The cast gives null when no line edit is registered, and then no key is sent.
            if (auto* e = dynamic_cast<QLineEdit*>(ControleDynamiqueEnregistre())) {
                // The event can live on the stack because sendEvent delivers it before returning
                // and takes no ownership of it.
                QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(e, &entree);
            }
        });
        // The text and the end key are set afresh so that each entry starts from the same state.
        QString texte = QStringLiteral("valeur");
        TypeToucheDeValidation fin = tvAucune;
        benchmark::DoNotOptimize(SaisirTexteDansCellule(&banc.liste, 1, 3, 0, false, false, {}, fin, texte));
    }
}
BENCHMARK(BM_SaisieEnPlaceCellule)->Unit(benchmark::kMicrosecond);

void BM_SaisieEnPlaceCellule_Baseline(benchmark::State& state) {
    test::ApplicationKitBanc();
    ListeSaisieBanc banc;
    for (auto _ : state) {
        // As a child of the viewport, the edit takes the cell's rectangle in viewport coordinates.
        // Its construction and destruction count in each iteration.
        QLineEdit edit(banc.liste.viewport());
        edit.setFrame(false);
        edit.setText(QStringLiteral("valeur"));
        edit.setGeometry(banc.liste.RectCellule(1, 3));
        edit.show();
        edit.setFocus();
        QCoreApplication::processEvents();
        edit.hide();
        benchmark::DoNotOptimize(edit.text());
    }
}
BENCHMARK(BM_SaisieEnPlaceCellule_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace
