// Reading a 50 MB document through the external-files service (its row, the file loaded
// whole, its size and MD5 digest checked), beside reading the same file and hashing it
// with OpenSSL directly.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "bench/IterationsFigures.h"
#include "foundation/runtime/Chemins.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/FichierExterne.h"
#include "services/documents/ServiceFichierExterne.h"
#include "support/BaseReferences.h"
#include "support/FichiersExternesFactices.h"

namespace orv {
namespace {

// Times the reading of a large document with its digest, through the service and then by hand. A
// shared fixture writes the file once and records its row with the size and MD5 of the same bytes,
// so the service's checks agree with what is on disk. Both benchmarks read that one file and
// report their speed from this constant, which is smaller when the figures are reduced.
constexpr int64_t cTailleDocumentBench = orv::bench::TailleFigures<int64_t>(50 * 1024 * 1024, 1024 * 1024);

struct TPosteBenchFichierExterne {
    TPosteBenchFichierExterne() {
        auto* configuration = Creer<test::TConfigurationFichierExterneFactice>(Dossier.path());
        configuration->Declarer(GFEX_DocumentJoint, u"DocJoint"_qs);
        // The table gets its configuration before the service is created on it. Table() can be
        // used here because b is initialised before the constructor body runs.
        Table()->SetInstanciateurConfiguration(
            Creer<test::TInstanciateurConfigurationFactice>(configuration));
        Service = CreerServiceInvocable<TServiceFichierExterne>(&Liste, Table(), nullptr, b.Base.get());
        QByteArray octets(cTailleDocumentBench, Qt::Uninitialized);
        // The array starts uninitialised, so each byte has to be set. The pattern is the same on
        // every run: i = 1 gives 131 >> 7 = 1, and i = 43 gives 5633 >> 7 = 44. The index is
        // 64-bit because the product passes 6.8 billion at 50 MB, more than 32 bits hold.
        for (int64_t i = 0; i < cTailleDocumentBench; ++i) octets[qsizetype(i)] = char((i * 131) >> 7);
        // The file put in place and its row made alone: this base has no transactions.
        Chemin = Dossier.filePath(u"DocJoint/grand.bin"_qs);
        // The folder has to exist first, as QFile does not create missing parents when it opens a
        // file.
        TDirectory::CreateDirectory(Dossier.filePath(u"DocJoint"_qs));
        QFile f(Chemin);
        if (f.open(QIODevice::WriteOnly)) f.write(octets);
        f.close();
        TMemoryStream flux;
        flux.Charger(octets);
        Service->CreerEnregistrement(u"grand.bin"_qs, GFEX_DocumentJoint, flux.Size(),
                                     EmpreinteMD5FluxHexa(flux), Numero);
    }
    // The list is emptied while the base it serves still exists, since members are destroyed only
    // after this body.
    ~TPosteBenchFichierExterne() { Liste.Vider(); }
    TXiFichierExterne* Table() const { return b.Table<TXiFichierExterne>(); }

    QTemporaryDir Dossier;
    test::TBaseReferences b{{u"TXiFichierExterne"_qs}};
    TListeProxiesServicesInvocables Liste;
    TServiceFichierExterne* Service = nullptr;
    uint32_t Numero = 0;
    QString Chemin;
};

// Built on the first call and then reused, so the document is generated and written once for both
// benchmarks, outside their timed loops.
TPosteBenchFichierExterne& PosteBenchFichierExterne() {
    static TPosteBenchFichierExterne poste;
    return poste;
}

void BM_ServiceFichierExterne_GetStreamFichier(benchmark::State& state) {
    TPosteBenchFichierExterne& p = PosteBenchFichierExterne();
    for (auto _ : state) {
        TFluxSerialisable* flux = nullptr;
        p.Service->GetStreamFichier(p.Numero, flux);
        // The stream is handed to an owner limited to the iteration, so the loaded documents do
        // not pile up in memory from one read to the next.
        const Possede<TFluxSerialisable> garde(flux);
        benchmark::DoNotOptimize(flux->Flux().Memory());
    }
    state.SetBytesProcessed(state.iterations() * cTailleDocumentBench);
}
BENCHMARK(BM_ServiceFichierExterne_GetStreamFichier)->Unit(benchmark::kMillisecond);

// The file read whole into memory with Qt, then its MD5 digest by OpenSSL.
void BM_ServiceFichierExterne_GetStreamFichier_Baseline(benchmark::State& state) {
    TPosteBenchFichierExterne& p = PosteBenchFichierExterne();
    for (auto _ : state) {
        QFile f(p.Chemin);
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("fichier illisible");
            // SkipWithError only records the failure, so the loop has to be left explicitly.
            break;
        }
        const QByteArray octets = f.readAll();
        // EVP_MAX_MD_SIZE has room for the largest digest OpenSSL produces. MD5 fills 16 bytes of
        // it, and longueur receives that count.
        unsigned char empreinte[EVP_MAX_MD_SIZE];
        unsigned int longueur = 0;
        EVP_Digest(octets.constData(), size_t(octets.size()), empreinte, &longueur, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(empreinte);
    }
    state.SetBytesProcessed(state.iterations() * cTailleDocumentBench);
}
BENCHMARK(BM_ServiceFichierExterne_GetStreamFichier_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
