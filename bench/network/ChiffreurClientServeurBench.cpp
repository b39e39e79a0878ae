// The frame cipher at 1 KB, 64 KB and 16 MB, each direction beside raw AES-128-CBC of
// the same bytes through OpenSSL's EVP (the baseline has no digest, no head and no
// scratch copy, which the frame cipher adds).
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <QByteArray>
#include <cstdint>

#include "bench/IterationsFigures.h"
#include "network/frames/ChiffreurClientServeur.h"

using namespace orv;

namespace {

// Times the frame cipher and bare AES-128-CBC on identical clear bytes, in both directions. The
// four benchmarks share one list of sizes and one repeatable byte generator, so their figures can
// be compared size by size. Buffers are allocated before the loops, and decryption first encrypts
// its input once outside the measure, leaving only the cipher calls in the timed part. Throughput
// is counted in clear bytes in each case, whatever padding or framing adds.
QByteArray ClairBenchChiffreur(int64_t n) {
    QByteArray r(qsizetype(n), Qt::Uninitialized);
    for (qsizetype i = 0; i < r.size(); ++i) r[i] = char(i * 31 + (i >> 7));
    return r;
}

void TailleBenchChiffreur(benchmark::internal::Benchmark* b) {
    // The largest size, 16,777,216 bytes, still fits the 32-bit lengths that the cipher calls
    // take.
    orv::bench::ArgsFigures(b, {1024, 64 * 1024, 16 * 1024 * 1024});
}

void BM_ChiffreurClientServeur_Chiffrer(benchmark::State& state) {
    const QByteArray clair = ClairBenchChiffreur(state.range(0));
    TChiffreurClientServeur c(u"clé de bench");
    // The block is larger than the clear bytes, so its size comes from the cipher's own
    // calculation.
    QByteArray bloc(TChiffreurClientServeur::TailleApresChiffrement(int32_t(clair.size())),
                    Qt::Uninitialized);
    for (auto _ : state) {
        c.Chiffrer(clair.constData(), int32_t(clair.size()), bloc.data(), int32_t(bloc.size()));
        benchmark::DoNotOptimize(bloc.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChiffreurClientServeur_Chiffrer)->Apply(TailleBenchChiffreur);

void BM_ChiffreurClientServeur_Dechiffrer(benchmark::State& state) {
    const QByteArray clair = ClairBenchChiffreur(state.range(0));
    TChiffreurClientServeur c(u"clé de bench");
    const QByteArray bloc = c.Chiffrer(clair);
    // Exactly the clear size, which is also the capacity given to TryDechiffrer.
    QByteArray sortie(clair.size(), Qt::Uninitialized);
    for (auto _ : state) {
        if (!c.TryDechiffrer(bloc.constData(), int32_t(bloc.size()), sortie.data(), int32_t(clair.size())))
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(sortie.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ChiffreurClientServeur_Dechiffrer)->Apply(TailleBenchChiffreur);

// Raw EVP AES-128-CBC with PKCS#7 over the same bytes.
void AesBrutBench(benchmark::State& state, bool chiffrer) {
    const QByteArray clair = ClairBenchChiffreur(state.range(0));
    const unsigned char cle[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const unsigned char vecteur[16] = {};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // PKCS#7 adds 1 to 16 bytes, and a full block when the input is already a multiple of 16:
    // 1,024 clear bytes give 1,040.
    QByteArray chiffre(clair.size() + 16, Qt::Uninitialized);
    int n1 = 0, n2 = 0;
    // This first encryption runs in both directions: decryption needs its result as input, while
    // encryption uses only its length, to size the output.
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, cle, vecteur);
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(chiffre.data()), &n1,
                      reinterpret_cast<const unsigned char*>(clair.constData()), int(clair.size()));
    // The final call writes the padded last block after the n1 bytes already produced, so the true
    // length is n1 + n2.
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(chiffre.data()) + n1, &n2);
    chiffre.truncate(n1 + n2);
    // The extra block leaves the room that EVP may need beyond its input length when decrypting.
    QByteArray sortie(chiffre.size() + 16, Qt::Uninitialized);
    const QByteArray& source = chiffrer ? clair : chiffre;
    for (auto _ : state) {
        // The final call ends an operation, so each pass starts again with the key and initial
        // vector; that setup is part of the measured time.
        EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, cle, vecteur, chiffrer ? 1 : 0);
        EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(sortie.data()), &n1,
                         reinterpret_cast<const unsigned char*>(source.constData()), int(source.size()));
        // When decrypting, the final call also checks the padding and returns 1 only if it is well
        // formed.
        if (EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(sortie.data()) + n1, &n2) != 1)
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(sortie.data());
    }
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_ChiffreurClientServeur_Chiffrer_Baseline(benchmark::State& state) {
    AesBrutBench(state, true);
}
BENCHMARK(BM_ChiffreurClientServeur_Chiffrer_Baseline)->Apply(TailleBenchChiffreur);

void BM_ChiffreurClientServeur_Dechiffrer_Baseline(benchmark::State& state) {
    AesBrutBench(state, false);
}
BENCHMARK(BM_ChiffreurClientServeur_Dechiffrer_Baseline)->Apply(TailleBenchChiffreur);

}  // namespace
