// The served base loaded end to end from the university planning's base file (header,
// parameter section, every planning table's net form, publication with its local
// services), beside a plain read of the same file's bytes; both cold, the file dropped
// from the page cache first.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/runtime/Extensions.h"
#include "model/schema/BaseXiOV.h"
#include "services/InstanciateurBaseServeur.h"
#include "support/GenerateurPlanning.h"
#include "support/NetBaseFactice.h"

using namespace orv;
using namespace orv::test;

namespace {

// The university planning written once to its base file.
struct TFichierUniversite {
    QTemporaryDir Dossier;
    QString Chemin;
    QString Erreur;
    int64_t Taille = 0;

    TFichierUniversite() {
        DefinirInformationApplication(TypeVersion{10, 0, 5});
        Chemin = Dossier.filePath(u"Universite.orv"_qs);
        try {
            TPlanningGenere p = GenererPlanning(TDescriptionPlanning::Universite(), 1);
            Ref<TInstanciateurBaseServeur> instanciateur(Creer<TInstanciateurBaseServeur>(nullptr));
            // A copy number: written and read back, never published.
            TSupNetBaseServeur net(1, nullptr, Ref<IPersonnalisationNetBase>(instanciateur.get()), 0, p.Base.get());
            net.SetVersion(TypeVersion{10, 0, 5}, true);
            Ref<IErreur> resultat;
            net.CreerBase(Chemin, {}, resultat, 0, 0, nullptr, nullptr);
            net.Fermer(false, 0, nullptr, 0);
        } catch (const std::exception& e) {
            Erreur = MessageDe(e);
        }
        Taille = QFileInfo(Chemin).size();
    }
};

TFichierUniversite& FichierUniversite() {
    static TFichierUniversite f;
    return f;
}

void OublierCacheChargement(const QString& AChemin) {
    const int fd = ::open(QFile::encodeName(AChemin).constData(), O_RDONLY);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void BM_ChargementBaseServie(benchmark::State& state) {
    TFichierUniversite& f = FichierUniversite();
    if (!f.Erreur.isEmpty() || f.Taille == 0) {
        state.SkipWithError(("fichier non écrit : " + f.Erreur).toStdString().c_str());
        return;
    }
    Ref<TInstanciateurBaseServeur> instanciateur(Creer<TInstanciateurBaseServeur>(nullptr));
    ListeNetBasesGlobale().SetInstanciateurBase(instanciateur.get());
    for (auto _ : state) {
        state.PauseTiming();
        OublierCacheChargement(f.Chemin);
        state.ResumeTiming();
        auto* base = dynamic_cast<TNetBase*>(ListeNetBasesGlobale().Instancier(0));
        Ref<IErreur> resultat;
        base->LireFichierBase(f.Chemin, {}, resultat);
        benchmark::DoNotOptimize(instanciateur->GetBasePubliee());
        state.PauseTiming();
        LibererNetBase(0);
        state.ResumeTiming();
    }
    ListeNetBasesGlobale().SetInstanciateurBase(nullptr);
    state.SetBytesProcessed(state.iterations() * f.Taille);
    state.counters["octets"] = double(f.Taille);
}
BENCHMARK(BM_ChargementBaseServie)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ChargementBaseServie_Baseline(benchmark::State& state) {
    TFichierUniversite& f = FichierUniversite();
    for (auto _ : state) {
        state.PauseTiming();
        OublierCacheChargement(f.Chemin);
        state.ResumeTiming();
        QFile fichier(f.Chemin);
        if (!fichier.open(QIODevice::ReadOnly)) {
            state.SkipWithError("lecture impossible");
            return;
        }
        benchmark::DoNotOptimize(fichier.readAll().size());
    }
    state.SetBytesProcessed(state.iterations() * f.Taille);
}
BENCHMARK(BM_ChargementBaseServie_Baseline)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
