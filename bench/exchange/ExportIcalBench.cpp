// The automatic iCal export of every teacher of the university planning, beside writing the
// same number of files of the same sizes with QFile: the cost of building the calendars
// over the cost of the disk. Calendars per second are the items processed.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "bench/PlanningFigures.h"
#include "exchange/auto/ExportIcal.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"

namespace orv {
namespace {

test::TPlanningGenere& PlanningIcal() {
    static test::TPlanningGenere p = [] {
        test::TPlanningGenere g = test::GenererPlanning(bench::UniversiteFigures());
        g.Base->ObjetRequis<TParametresLibelleHeure>()->InitialiserValeurs();
        return g;
    }();
    return p;
}

std::vector<uint32_t> ProfesseursIcal(TBaseXiOV& ABase) {
    std::vector<uint32_t> r;
    auto* ressources = ABase.ObjetRequis<TXiRessource>();
    for (uint32_t n : ressources->Numeros())
        if (ressources->GetPointeurArticleExistant(n)->Genre == TypeGenreRessource::Professeur)
            r.push_back(n);
    return r;
}

// The sizes of the files one export writes, in order.
std::vector<qint64> TaillesExport(const QStringList& AFichiers) {
    std::vector<qint64> tailles;
    for (const QString& f : AFichiers) tailles.push_back(QFile(f).size());
    return tailles;
}

void BM_ExportIcal_TousLesEnseignants(benchmark::State& state) {
    TBaseXiOV& base = *PlanningIcal().Base;
    const std::vector<uint32_t> profs = ProfesseursIcal(base);
    const TRenduCoursOV rendu;
    QTemporaryDir dossier;
    for (auto _ : state) {
        TExportIcalOV e(base, cMasqueDomaine, rendu, rendu, dossier.path(), false, false, false);
        if (!e.GenererICALTableauRessource(profs, FiltreDe(impAvecClassePourClasse), false, true))
            state.SkipWithError("export refused");
        benchmark::DoNotOptimize(e.FichiersEcrits.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(profs.size()));
}
BENCHMARK(BM_ExportIcal_TousLesEnseignants)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportIcal_TousLesEnseignants_Baseline(benchmark::State& state) {
    TBaseXiOV& base = *PlanningIcal().Base;
    const std::vector<uint32_t> profs = ProfesseursIcal(base);
    const TRenduCoursOV rendu;
    QTemporaryDir dossier;
    // One export first, for the files' count and sizes.
    TExportIcalOV e(base, cMasqueDomaine, rendu, rendu, dossier.path(), false, false, false);
    e.GenererICALTableauRessource(profs, FiltreDe(impAvecClassePourClasse), false, true);
    const std::vector<qint64> tailles = TaillesExport(e.FichiersEcrits);
    for (auto _ : state) {
        for (size_t i = 0; i < tailles.size(); ++i) {
            QFile f(dossier.filePath(QString::number(i) + u".ics"_qs));
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) state.SkipWithError("cannot write");
            f.write(QByteArray(tailles[i], 'x'));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(tailles.size()));
}
BENCHMARK(BM_ExportIcal_TousLesEnseignants_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orv
