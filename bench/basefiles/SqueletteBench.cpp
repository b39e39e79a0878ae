// The skeleton of a 10 MB base file (ten data sections of 1 MB) built with its 32768-byte
// blocks and their SHA-256, beside OpenSSL's SHA-256 of the same bytes; and the stream a
// client whose copy differs by one record receives, minimal beside full.
#include <benchmark/benchmark.h>
#include <openssl/sha.h>

#include "basefiles/SqueletteNetFichier.h"
#include "bench/IterationsFigures.h"

using namespace orv;

namespace {

// Measures how a base file image is cut into hashed blocks, and how many bytes go to a client that
// is almost up to date. FichierSquelette builds the image in memory, and TFichierSquelette puts a
// reader over it and produces its skeleton. In the stream benchmarks the altered image plays the
// server and the plain one the client, whose serialised digests are compared with the server's
// skeleton to form the minimal stream. The construction pair reports throughput, the stream pair
// the size sent, as the octets counter.
constexpr int kSectionsSquelette = orv::bench::TailleFigures(10, 2);
// Past the record that AChange alters, at 500000.
constexpr int kTailleSectionSquelette = orv::bench::TailleFigures(1 << 20, 1 << 19);

// Shifting and masking puts the low byte first whatever the machine's byte order: 500000
// (0x0007A120) becomes 20 A1 07 00.
QByteArray Le32Squelette(uint32_t AValeur) {
    QByteArray o(4, '\0');
    for (int i = 0; i < 4; ++i) o[i] = char((AValeur >> (8 * i)) & 0xFF);
    return o;
}

// The prefix counts bytes and no terminator is written: "DATA" becomes 04 00 00 00 followed by its
// four letters.
QByteArray ChaineSquelette(const QByteArray& ATexte) {
    return Le32Squelette(uint32_t(ATexte.size())) + ATexte;
}

// A base file image with records of 40 bytes in each section; AChange alters one record.
QByteArray FichierSquelette(bool AChange) {
    QByteArray f = QByteArray::fromHex("48080101") + QByteArray(272, '\0');
    // This count must equal the number of DATA sections appended by the loop below; PARAM and CMD
    // are not included in it.
    f += Le32Squelette(kSectionsSquelette) + QByteArray(40, '\0');
    f += ChaineSquelette("PARAM") + Le32Squelette(0);
    for (int s = 0; s < kSectionsSquelette; ++s) {
        QByteArray contenu(kTailleSectionSquelette, '\0');
        // The s * 7 term makes the sections differ, and i / 40 shifts the pattern from one record
        // to the next. In section 0, byte 40 is (5240 + 0 + 1) & 0xFF = 121.
        for (int i = 0; i < kTailleSectionSquelette; ++i)
            contenu[i] = char((i * 131 + s * 7 + i / 40) & 0xFF);
        // 500000 is 40 * 12500, so exactly one whole record changes, in the middle section.
        // Replacing 40 bytes with 40 keeps every length and offset identical between the two
        // images.
        if (AChange && s == kSectionsSquelette / 2) contenu.replace(500000, 40, QByteArray(40, 'X'));
        f += ChaineSquelette("DATA") + ChaineSquelette("TABLE" + QByteArray::number(s)) +
             ChaineSquelette("TXi") + Le32Squelette(uint32_t(contenu.size())) + contenu;
    }
    f += ChaineSquelette("CMD") + ChaineSquelette("commande");
    return f;
}

struct TFichierSquelette {
    explicit TFichierSquelette(const QByteArray& AOctets) : Brut(TEncoding::UTF8(), true, &Memoire, false) {
        // The image is loaded before the reader is created, so the reader never sees an empty
        // stream.
        Memoire.Charger(AOctets);
        Lecteur.reset(static_cast<TNetDatabaseFormatter*>(Creer<TSupFormatterOrvMonoFichier>(&Brut)));
    }
    // Builds a new skeleton at each call and gives it to the caller, so a loop over it measures
    // the whole construction.
    std::unique_ptr<TSqueletteNetFichier> Squelette() {
        return Lecteur->ConstruireSquelette(Decoupeur.get());
    }
    // The order of the members matters: Brut takes the address of Memoire, and Lecteur is built on
    // Brut, so each must outlive the next.
    TMemoryStream Memoire;
    TBinaryFormatter Brut;
    Possede<TNetDatabaseFormatter> Lecteur;
    Ref<IDecoupeurDonneesBrutes> Decoupeur{Creer<TDecoupeurDonneesBrutesStandard>(cTailleBlocSquelette)};
};

void BM_ConstruireSquelette(benchmark::State& state) {
    TFichierSquelette fichier(FichierSquelette(false));
    for (auto _ : state) benchmark::DoNotOptimize(fichier.Squelette());
    state.SetBytesProcessed(state.iterations() * fichier.Memoire.Size());
}
BENCHMARK(BM_ConstruireSquelette)->Unit(benchmark::kMillisecond);

void BM_ConstruireSquelette_Baseline(benchmark::State& state) {
    const QByteArray octets = FichierSquelette(false);
    unsigned char empreinte[SHA256_DIGEST_LENGTH];
    for (auto _ : state) {
        // Hashes the image as one message, with no parsing and no division into blocks: what
        // remains is the bare cost of the digest.
        SHA256(reinterpret_cast<const unsigned char*>(octets.constData()), size_t(octets.size()), empreinte);
        benchmark::DoNotOptimize(empreinte);
    }
    state.SetBytesProcessed(state.iterations() * octets.size());
}
BENCHMARK(BM_ConstruireSquelette_Baseline)->Unit(benchmark::kMillisecond);

// The server's answer to a client whose copy lacks one changed record.
void BM_FluxUnEnregistrement(benchmark::State& state) {
    TFichierSquelette serveur(FichierSquelette(true));
    TFichierSquelette client(FichierSquelette(false));
    // Both skeletons and the client's list are prepared once, outside the measured time.
    const std::unique_ptr<TSqueletteNetFichier> squelette = serveur.Squelette();
    QByteArray liste;
    TUtilitairesSqueletteNetFichier::SerialiserEmpreintes(*client.Squelette(), liste);
    int64_t octets = 0;
    for (auto _ : state) {
        // The list is parsed again in every round, so the time includes reading the client's
        // request as well as answering it.
        uint32_t taille = 0;
        std::vector<TypeEmpreinteElementSquelette> empreintes;
        TUtilitairesSqueletteNetFichier::DeserialiserEmpreintes(liste, taille, empreintes);
        TMemoryStream entete;
        TBinaryFormatter fEntete(TEncoding::UTF8(), true, &entete, false);
        // The header elements go to a stream of their own, because FabriquerFluxMinimal takes them
        // as ready-made bytes.
        serveur.Lecteur->EcrireElements(*squelette, &fEntete, 3, {});
        TMemoryStream sortie;
        TBinaryFormatter f(TEncoding::UTF8(), true, &sortie, false);
        if (!TUtilitairesSqueletteNetFichier::FabriquerFluxMinimal(
                &f, serveur.Lecteur.get(), entete.Donnees(), {}, empreintes, *squelette, false))
            state.SkipWithError("no minimal stream");
        // Every round handles the same input, so the size from the last one stands for all.
        octets = sortie.Size();
    }
    state.counters["octets"] = double(octets);
}
BENCHMARK(BM_FluxUnEnregistrement)->Unit(benchmark::kMillisecond);

// The full stream: the path, then the whole file as a sized stream.
void BM_FluxUnEnregistrement_Baseline(benchmark::State& state) {
    TFichierSquelette serveur(FichierSquelette(true));
    int64_t octets = 0;
    for (auto _ : state) {
        TMemoryStream sortie;
        TBinaryFormatterWithSize f(TEncoding::UTF8(), true, &sortie, false);
        f.WriteString(QStringLiteral("/var/lib/planning/base.orv"));
        f.WriteStream(serveur.Memoire);
        // Includes the path and what the formatter adds, not just the bytes of the file.
        octets = sortie.Size();
    }
    state.counters["octets"] = double(octets);
}
BENCHMARK(BM_FluxUnEnregistrement_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
