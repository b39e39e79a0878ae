// The automatic iCal export of every teacher and of every student of the university planning,
// each beside writing the same number of files of the same sizes with QFile: the cost of
// building the calendars over the cost of the disk. Calendars per second are the items
// processed.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "bench/PlanningFigures.h"
#include "exchange/auto/ExportIcal.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/planning/Eleve.h"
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

std::vector<uint32_t> ElevesIcal(TBaseXiOV& ABase) {
    std::vector<uint32_t> r;
    for (uint32_t n : ABase.ObjetRequis<TXiEleve>()->Numeros()) r.push_back(n);
    return r;
}

// The sizes of the files one export writes, in order.
std::vector<qint64> TaillesExport(const QStringList& AFichiers) {
    std::vector<qint64> tailles;
    for (const QString& f : AFichiers) tailles.push_back(QFile(f).size());
    return tailles;
}

// One export of the numbers into the folder, as the automatic run makes it.
bool Exporter(TBaseXiOV& ABase, const std::vector<uint32_t>& ANumeros, bool AEleves, const QString& ADossier,
              QStringList* AFichiers = nullptr) {
    const TRenduCoursOV rendu;
    TExportIcalOV e(ABase, cMasqueDomaine, rendu, rendu, ADossier, false, false, false);
    e.FEstEleve = AEleves;
    const bool ok = e.GenererICALTableauRessource(ANumeros, FiltreDe(impAvecClassePourClasse), false, true);
    benchmark::DoNotOptimize(e.FichiersEcrits.size());
    if (AFichiers) *AFichiers = e.FichiersEcrits;
    return ok;
}

void ExporterIcal(benchmark::State& state, const std::vector<uint32_t>& ANumeros, bool AEleves) {
    TBaseXiOV& base = *PlanningIcal().Base;
    QTemporaryDir dossier;
    for (auto _ : state)
        if (!Exporter(base, ANumeros, AEleves, dossier.path())) state.SkipWithError("export refused");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(ANumeros.size()));
}

// Writes as many files of the sizes one export writes.
void EcrireFichiersBaseline(benchmark::State& state, const std::vector<uint32_t>& ANumeros, bool AEleves) {
    TBaseXiOV& base = *PlanningIcal().Base;
    QTemporaryDir dossier;
    // One export first, for the files' count and sizes.
    QStringList fichiers;
    Exporter(base, ANumeros, AEleves, dossier.path(), &fichiers);
    const std::vector<qint64> tailles = TaillesExport(fichiers);
    for (auto _ : state) {
        for (size_t i = 0; i < tailles.size(); ++i) {
            QFile f(dossier.filePath(QString::number(i) + u".ics"_qs));
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) state.SkipWithError("cannot write");
            f.write(QByteArray(tailles[i], 'x'));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(tailles.size()));
}

void BM_ExportIcal_TousLesEnseignants(benchmark::State& state) {
    ExporterIcal(state, ProfesseursIcal(*PlanningIcal().Base), false);
}
BENCHMARK(BM_ExportIcal_TousLesEnseignants)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportIcal_TousLesEnseignants_Baseline(benchmark::State& state) {
    EcrireFichiersBaseline(state, ProfesseursIcal(*PlanningIcal().Base), false);
}
BENCHMARK(BM_ExportIcal_TousLesEnseignants_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportIcal_TousLesEtudiants(benchmark::State& state) {
    ExporterIcal(state, ElevesIcal(*PlanningIcal().Base), true);
}
BENCHMARK(BM_ExportIcal_TousLesEtudiants)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportIcal_TousLesEtudiants_Baseline(benchmark::State& state) {
    EcrireFichiersBaseline(state, ElevesIcal(*PlanningIcal().Base), true);
}
BENCHMARK(BM_ExportIcal_TousLesEtudiants_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orv
