// External files: the size and digest check of a 100 MB file, beside OpenSSL's MD5 of the
// same bytes already in memory (and, for reference, its loading into a stream); the scan for missing files of
// a kind over 10,000 files in 100 folders, beside a plain std::filesystem walk of the same tree.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>

#include "bench/IterationsFigures.h"
#include "foundation/runtime/Empreintes.h"
#include "model/planning/FichierExterne.h"
#include "support/BaseReferences.h"
#include "support/FichiersExternesFactices.h"

using namespace orv;

namespace orv::bench_fichier_externe {

// The file benchmarks and the digest baseline use this one length for both the bytes they process
// and the rate they report, so their throughputs compare directly.
constexpr int64_t kTailleGrosFichier = orv::bench::TailleFigures<int64_t>(100 * 1024 * 1024, 1024 * 1024);
constexpr int kDossiers = orv::bench::TailleFigures(100, 10);
constexpr int kFichiersParDossier = orv::bench::TailleFigures(100, 10);

// A xorshift generator with a fixed seed, so each call returns the same bytes and the baseline
// digests exactly what the other benchmarks write to disk. The seed must not be zero, since shifts
// and XORs would then yield zero forever. The buffer can start uninitialized because the loop
// writes every byte.
QByteArray Contenu() {
    QByteArray octets(kTailleGrosFichier, Qt::Uninitialized);
    uint32_t x = 2463534242u;
    for (char& c : octets) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return octets;
}

// A table over a temporary folder whose kind 1 lives in "DocJoint".
struct TFixture {
    TFixture() {
        config = Creer<test::TConfigurationFichierExterneFactice>(dossier.filePath("base"));
        config->Declarer(1, "DocJoint");
        table->SetInstanciateurConfiguration(Creer<test::TInstanciateurConfigurationFactice>(config.get()));
        QDir().mkpath(dossier.filePath("base/DocJoint"));
    }
    // With ecrire false only the table entry is made, which is how a missing file is simulated.
    // The returned number is what the benchmarks later pass to the table.
    uint32_t Ajouter(const QString& chemin, const QByteArray& contenu, bool ecrire) {
        if (ecrire) {
            // Opening a file for writing does not create its parent folders: "d3/f7.txt" needs
            // base/DocJoint/d3 first.
            QDir().mkpath(QFileInfo(dossier.filePath("base/DocJoint/" + chemin)).path());
            QFile f(dossier.filePath("base/DocJoint/" + chemin));
            f.open(QIODevice::WriteOnly);
            f.write(contenu);
        }
        TypeFichierExterne e;
        table->InitialiserArticle(&e);
        e.Genre = 1;
        e.CheminRelatif = TXiFichierExterne::CheminStocke(chemin);
        // Size and digest come from the bytes in memory, not from the file read back, so a later
        // check really compares the disk with what was meant to be written.
        e.Taille = contenu.size();
        TypeEmpreinteMD5 md5;
        EmpreinteMD5Octets(contenu, md5);
        e.Checksum = EmpreinteMD5VersHexa(md5);
        return table->AjouterArticle(e);
    }

    // Declaration order matters: table is obtained from b, so b must come first. Destruction runs
    // in reverse, so the temporary folder is removed last.
    QTemporaryDir dossier;
    test::TBaseReferences b{{"TXiFichierExterne"}};
    TXiFichierExterne* table = b.Table<TXiFichierExterne>();
    Ref<test::TConfigurationFichierExterneFactice> config;
};

// The content loaded into a new stream and checked.
void BM_FichierExterne_ChargerContenu(benchmark::State& state) {
    TFixture f;
    const uint32_t n = f.Ajouter("gros.bin", Contenu(), true);
    for (auto _ : state) {
        Possede<TFluxSerialisable> flux = f.table->ChargerContenu(n);
        // The stream is destroyed at the end of each iteration, so its release is timed along with
        // the loading.
        benchmark::DoNotOptimize(flux->Flux().Memory());
    }
    state.SetBytesProcessed(state.iterations() * kTailleGrosFichier);
}
BENCHMARK(BM_FichierExterne_ChargerContenu)->Unit(benchmark::kMillisecond);

// The file checked against its size and digest.
void BM_FichierExterne_VerifierPresence(benchmark::State& state) {
    TFixture f;
    const uint32_t n = f.Ajouter("gros.bin", Contenu(), true);
    bool present = false;
    for (auto _ : state) {
        f.table->VerifierPresence(n, present);
        benchmark::DoNotOptimize(present);
    }
    // Only the last result is tested; a mismatch marks the run as failed instead of reporting a
    // time for a check that did not succeed.
    if (!present) state.SkipWithError("the file does not match");
    state.SetBytesProcessed(state.iterations() * kTailleGrosFichier);
}
BENCHMARK(BM_FichierExterne_VerifierPresence)->Unit(benchmark::kMillisecond);

void BM_FichierExterne_VerifierPresence_Baseline(benchmark::State& state) {
    const QByteArray octets = Contenu();
    unsigned char md5[EVP_MAX_MD_SIZE];
    unsigned int taille = 0;
    for (auto _ : state) {
        EVP_Digest(octets.constData(), size_t(octets.size()), md5, &taille, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(md5);
    }
    state.SetBytesProcessed(state.iterations() * kTailleGrosFichier);
}
BENCHMARK(BM_FichierExterne_VerifierPresence_Baseline)->Unit(benchmark::kMillisecond);

// 10,000 files on disk; the table expects them and 100 more that are missing.
struct TArbre : TFixture {
    // The base constructor has already run, so Ajouter is usable here. The files are empty, which
    // keeps the tree cheap to build.
    TArbre() {
        for (int d = 0; d < kDossiers; ++d) {
            for (int i = 0; i < kFichiersParDossier; ++i)
                Ajouter(QStringLiteral("d%1/f%2.txt").arg(d).arg(i), QByteArray(), true);
            Ajouter(QStringLiteral("d%1/absent.txt").arg(d), QByteArray(), false);
        }
    }
};

void BM_FichierExterne_FichiersAbsents(benchmark::State& state) {
    TArbre arbre;
    std::vector<uint32_t> absents;
    for (auto _ : state) {
        arbre.table->FichiersAbsents(1, absents);
        benchmark::DoNotOptimize(absents.data());
    }
    // One entry per folder has no file, so 100 folders give 100 missing. As the vector is reused
    // between iterations, results piling up from call to call would show here too.
    if (absents.size() != size_t(kDossiers)) state.SkipWithError("wrong count of missing files");
}
BENCHMARK(BM_FichierExterne_FichiersAbsents)->Unit(benchmark::kMillisecond);

void BM_FichierExterne_FichiersAbsents_Baseline(benchmark::State& state) {
    TArbre arbre;
    const std::filesystem::path racine = arbre.dossier.filePath("base/DocJoint").toStdString();
    for (auto _ : state) {
        size_t fichiers = 0;
        // Each regular file adds 1 when its path relative to the root is not empty, which makes
        // the walk compute that path for every file.
        for (const auto& e : std::filesystem::recursive_directory_iterator(racine))
            if (e.is_regular_file()) fichiers += e.path().lexically_relative(racine).native().size() > 0;
        benchmark::DoNotOptimize(fichiers);
    }
}
BENCHMARK(BM_FichierExterne_FichiersAbsents_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace orv::bench_fichier_externe
