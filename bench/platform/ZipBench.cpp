// A base of 200 MB with the folders of its documents zipped into one archive (read from the
// disk, compressed, the archive written in one step), beside zlib's deflate of the same
// bytes read the same way, at the same level: what the archive adds to the compression.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QTemporaryDir>
#include <cstdint>
#include <vector>

#include "bench/IterationsFigures.h"
#include "platform/Fichiers.h"
#include "platform/Zip.h"

using namespace orv;

namespace {

// Bytes like a base's: records of numbers, names and dates, repeated with variations, which
// deflate to about a third.
QByteArray OctetsBaseZip(int64_t ATaille, uint32_t AGraine) {
    QByteArray o;
    o.reserve(qsizetype(ATaille));
    uint32_t x = AGraine;
    static const char* const noms[] = {"Dupont", "Martin",     "Bernard", "Durand",        "Lefebvre",
                                       "Moreau", "Salle B204", "Amphi 1", "Mathématiques", "Physique"};
    while (o.size() < ATaille) {
        x = x * 1664525u + 1013904223u;
        const uint32_t n = x >> 8;
        o.append(noms[n % 10]);
        o.append(char(n & 0xFF));
        o.append(QByteArray::number(n % 100000));
        o.append(";2026-09-");
        o.append(QByteArray::number(1 + n % 28));
        o.append(char((n >> 5) & 0x7F));
    }
    o.resize(qsizetype(ATaille));
    return o;
}

struct TBaseZipBench {
    TBaseZipBench() {
        const int64_t base = bench::TailleFigures<int64_t>(150 << 20, 1 << 20);
        const int documents = bench::TailleFigures(500, 10);
        Ecrire(QStringLiteral("Ecole.orv"), OctetsBaseZip(base, 1));
        for (int i = 0; i < documents; ++i)
            Ecrire(QStringLiteral("Ecole/DocJoint/document%1.pdf").arg(i),
                   OctetsBaseZip(100 << 10, uint32_t(i + 2)));
    }
    void Ecrire(const QString& ANom, const QByteArray& AOctets) {
        int erreur = 0;
        auto& fs = platform::SystemeFichiers::Courant();
        const QString chemin = Dossier.filePath(ANom);
        fs.CreerDossiers(chemin.left(chemin.lastIndexOf(u'/')), 0700, erreur);
        fs.EcrireEnRemplacant(chemin, AOctets.constData(), AOctets.size(), 0600, erreur);
        Fichiers.push_back({ANom, chemin});
        Octets += AOctets.size();
    }
    QTemporaryDir Dossier;
    std::vector<std::pair<QString, QString>> Fichiers;  // stored name, path
    int64_t Octets = 0;
};

TBaseZipBench& BaseZipBench() {
    static TBaseZipBench b;
    return b;
}

void BM_ZipBaseEtDocuments(benchmark::State& AEtat) {
    TBaseZipBench& b = BaseZipBench();
    const QString archive = b.Dossier.filePath(QStringLiteral("Ecole(orv).zip"));
    for (auto _ : AEtat) {
        platform::TEcritureZip zip;
        for (const auto& [nom, chemin] : b.Fichiers) zip.AjouterFichier(nom, chemin);
        QString erreur;
        if (!zip.Enregistrer(archive, erreur)) AEtat.SkipWithError(erreur.toStdString().c_str());
    }
    AEtat.SetBytesProcessed(int64_t(AEtat.iterations()) * b.Octets);
}
BENCHMARK(BM_ZipBaseEtDocuments)->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsFigures(5));

// The baseline: each file read whole, then deflated raw at the same level.
void BM_DeflateMemesOctets(benchmark::State& AEtat) {
    TBaseZipBench& b = BaseZipBench();
    std::vector<unsigned char> sortie(1 << 20);
    for (auto _ : AEtat) {
        int64_t compresses = 0;
        for (const auto& f : b.Fichiers) {
            QByteArray octets;
            int erreur = 0;
            platform::SystemeFichiers::Courant().LireTout(f.second, octets, erreur);
            z_stream z{};
            deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
            z.next_in = reinterpret_cast<Bytef*>(octets.data());
            z.avail_in = uInt(octets.size());
            int r = Z_OK;
            while (r != Z_STREAM_END) {
                z.next_out = sortie.data();
                z.avail_out = uInt(sortie.size());
                r = deflate(&z, Z_FINISH);
                compresses += int64_t(sortie.size() - z.avail_out);
            }
            deflateEnd(&z);
        }
        benchmark::DoNotOptimize(compresses);
    }
    AEtat.SetBytesProcessed(int64_t(AEtat.iterations()) * b.Octets);
}
BENCHMARK(BM_DeflateMemesOctets)->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsFigures(5));

}  // namespace
