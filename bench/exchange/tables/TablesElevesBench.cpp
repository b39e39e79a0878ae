// The students' table importing 10,000 lines into an empty served base that holds those
// students: the real run finds each student by name, first name and birth date, changes
// its e-mail through the students' service and finds its membership of its class already
// made; the baseline is the dry run of the same lines, which reads and converts every value
// and validates nothing.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <memory>

#include "bench/IterationsFigures.h"
#include "exchange/formats/FormatsTexte.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "exchange/tables/ImportExportEleve.h"
#include "platform/CodePage.h"
#include "support/BaseServieVide.h"

namespace orv {
namespace {

constexpr int kNbEleves = orv::bench::TailleFigures(10000, 50);
constexpr int kNbClasses = 20;
const char16_t* const kChampsEleves[] = {u"NOM", u"PRENOM", u"DATEDENAIS", u"EMAIL", u"PROMOTION"};

QByteArray NomClasse(int i) {
    return "Classe " + QByteArray::number(i % kNbClasses);
}

// The lines an import reads: name, first name, birth date, an e-mail of that version, class.
QByteArray LignesEleves(int AVersion) {
    QByteArray t = "\xEF\xBB\xBF";
    for (int i = 0; i < kNbEleves; ++i)
        t += "Nom" + QByteArray::number(i) + ";Pr\xC3\xA9nom" + QByteArray::number(i % 7) + ";" +
             QByteArray::number(1 + i % 28).rightJustified(2, '0') + "/0" + QByteArray::number(1 + i % 9) +
             "/2004;e" + QByteArray::number(i) + "." + QByteArray::number(AVersion) + "@exemple.fr;" +
             NomClasse(i) + "\r\n";
    return t;
}

int ImporterEleves(TBaseXiOV& ABase, const QByteArray& ALignes, bool ASimulation) {
    QByteArray octets = ALignes;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::ReadOnly);
    TOptionsFormatImportOV options;
    TSourceImportTxt source(&tampon, u';', 0, &options, TEncoding::UTF8());
    auto import = TImportExport::Creer<TImportEleve>(&ABase);
    std::unique_ptr<TCorrespondanceImport> correspondance;
    source.InitialiserCorrespondance(correspondance);
    int k = 1;
    for (const char16_t* champ : kChampsEleves)
        correspondance->Associer(
            QString::number(k++),
            import->GetChampParPath(import->GetPathChampParNomRef(QString::fromUtf16(champ))));
    import->SetEnSimulation(ASimulation);
    return import->LancerImport(source, *correspondance, {});
}

// The served base with the students, each already in its class (a first real run).
struct BancEleves {
    BancEleves() {
        B.Creer();
        ImporterEleves(B.Base(), LignesEleves(0), false);
    }
    test::TBaseServieVide B;
};

BancEleves& BancDesEleves() {
    static BancEleves b;
    return b;
}

// Each run changes every student's e-mail, so that each line calls the service.
void BM_ImportEleves_Reel(benchmark::State& state) {
    TBaseXiOV& base = BancDesEleves().B.Base();
    int version = 0, n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QByteArray lignes = LignesEleves(++version);
        state.ResumeTiming();
        n = ImporterEleves(base, lignes, false);
    }
    if (n != kNbEleves) state.SkipWithError("lines refused");
    state.SetItemsProcessed(state.iterations() * kNbEleves);
}
BENCHMARK(BM_ImportEleves_Reel)->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsFigures(5));

void BM_ImportEleves_Reel_Baseline(benchmark::State& state) {
    TBaseXiOV& base = BancDesEleves().B.Base();
    const QByteArray lignes = LignesEleves(1);
    int n = 0;
    for (auto _ : state) n = ImporterEleves(base, lignes, true);
    if (n != kNbEleves) state.SkipWithError("lines refused");
    state.SetItemsProcessed(state.iterations() * kNbEleves);
}
BENCHMARK(BM_ImportEleves_Reel_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::IterationsFigures(5));

}  // namespace
}  // namespace orv
