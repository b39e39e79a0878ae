// The search for base files over a tree of 100,000 files (1,000 folders of 100 files, one
// base in each folder), beside a bare walk of the same tree by the standard library that
// counts the same bases.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "admin/plannings/RechercheBase.h"
#include "bench/IterationsFigures.h"

namespace {

using namespace orv;

constexpr int cFichiersParDossier = 100;

// Three levels of folders, ANombreDossiers at the last; each holds one "*.orv" and the rest
// other files.
class TArbreRechercheBanc {
public:
    explicit TArbreRechercheBanc(int ACote) {
        const QString racine = Dossier.path();
        for (int a = 0; a < ACote; ++a)
            for (int b = 0; b < ACote; ++b)
                for (int c = 0; c < ACote; ++c) {
                    const QString d = racine + u"/niveau%1/sous%2/dossier%3"_qs.arg(a).arg(b).arg(c);
                    QDir().mkpath(d);
                    for (int f = 0; f < cFichiersParDossier; ++f) {
                        QFile fichier(f == 0 ? d + u"/Planning%1.orv"_qs.arg(c)
                                             : d + u"/document%1.txt"_qs.arg(f));
                        if (fichier.open(QIODevice::WriteOnly)) fichier.write("x");
                    }
                    ++Bases;
                }
    }
    QTemporaryDir Dossier;
    int Bases = 0;
};

const TArbreRechercheBanc& Arbre() {
    // 10 x 10 x 10 folders of 100 files: 100,000 files; the check's run walks 1,000.
    static const TArbreRechercheBanc arbre(bench::TailleFigures(10, 2));
    return arbre;
}

void BM_RechercheBase(benchmark::State& AState) {
    const TArbreRechercheBanc& arbre = Arbre();
    for (auto _ : AState) {
        TModeleRechercheBase m(arbre.Dossier.path());
        m.Rechercher();
        if (m.NbFichiersTrouves() != arbre.Bases) AState.SkipWithError("bases missed");
        benchmark::DoNotOptimize(m.LigneAffichee(0));
    }
    AState.SetItemsProcessed(AState.iterations() * arbre.Bases * cFichiersParDossier);
}
BENCHMARK(BM_RechercheBase)->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsFigures(10));

void BM_RechercheBase_Baseline(benchmark::State& AState) {
    const TArbreRechercheBanc& arbre = Arbre();
    const std::filesystem::path racine(arbre.Dossier.path().toStdString());
    for (auto _ : AState) {
        int bases = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(racine))
            if (e.is_regular_file() && e.path().extension() == ".orv") ++bases;
        if (bases != arbre.Bases) AState.SkipWithError("bases missed");
        benchmark::DoNotOptimize(bases);
    }
    AState.SetItemsProcessed(AState.iterations() * arbre.Bases * cFichiersParDossier);
}
BENCHMARK(BM_RechercheBase_Baseline)->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsFigures(10));

}  // namespace
