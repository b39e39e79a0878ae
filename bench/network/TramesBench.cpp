// Frames against the libraries they are made with: encoding and decoding one order of
// 1 KB, 64 KB and 16 MB, clear (beside zlib's compress2/uncompress of the same bytes) and
// ciphered (beside compress2 then AES-128-CBC, and the reverse), and decoding 10,000 small
// packets from one buffer beside uncompress of their bodies. A compression bomb (a packet of
// 200 KB inflating past the largest message) refused, beside inflating its body into a
// small window, with the resident memory the process keeps once it is refused.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <zlib.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/IterationsFigures.h"
#include "network/tcp/CommunicationIp.h"
#include "support/BombeCompression.h"

using namespace orv;

namespace {

// The same number is registered by TCommunicationBanc and passed to each encoding here. A packet
// carrying another one would not reach the handler that counts bytes.
constexpr uint32_t cOrdreBanc = 0x00070003;

// glibc serves large blocks with mmap until a large block has been freed, then from the
// heap: without this, whichever benchmark runs first pays a mapping per zlib stream and
// the figures depend on the order they run in.
const bool g_seuilMmapLeve = [] {
    // 20 MB is above the 16 MB of the largest run and below glibc's 32 MB ceiling (64-bit) for
    // raising its mmap threshold, so freeing this block moves the threshold past the buffers used
    // below. DoNotOptimize keeps the compiler from dropping the unused malloc and free as a pair.
    void* p = std::malloc(20 << 20);
    benchmark::DoNotOptimize(p);
    std::free(p);
    return true;
}();

// Order-like bytes: records of small numbers, dates and names, as deflate sees them in
// real traffic (neither all zeros nor noise).
QByteArray DonneesOrdre(int64_t taille) {
    static const char* const noms[] = {"Dupont", "Martin",   "Bernard",     "Salle B204", "Amphi 3",
                                       "Maths",  "Physique", "TD groupe 2", "Chimie",     "Anglais"};
    // The seed is fixed, so a given size yields the same bytes on each call: a benchmark and its
    // baseline compress identical input.
    std::mt19937 alea(42);
    QByteArray r;
    // The loop stops only once the size is reached, so the last record may overshoot. A record
    // takes at most 4 + 8 + 1 + 11 = 24 bytes, which the 64 spare bytes cover without a
    // reallocation.
    r.reserve(taille + 64);
    while (r.size() < taille) {
        const uint32_t n = alea() % 5000;
        r.append(reinterpret_cast<const char*>(&n), 4);
        // A day number plus a half-hour slot: a second draw giving 18 adds 18 / 48 = 0.375, which
        // is 09:00.
        const double date = 45000.0 + (alea() % 365) + (alea() % 48) / 48.0;
        r.append(reinterpret_cast<const char*>(&date), 8);
        const char* nom = noms[alea() % 10];
        // The name is preceded by its length in one byte, so a name added to the table must stay
        // short enough to fit in a char.
        r.append(char(std::strlen(nom)));
        r.append(nom);
    }
    // Cuts the last record wherever the requested size falls. The handler only counts bytes, so a
    // truncated record does no harm.
    r.resize(taille);
    return r;
}

// An endpoint without a socket. What it sends ends up in Paquet, and what it decodes is added up
// in Recus, so a benchmark can encode with it and then feed the packet back to the same object.
class TCommunicationBanc : public TCommunicationIp {
public:
    TCommunicationBanc() {
        AjouterOrdre(
            cOrdreBanc, QStringLiteral("BANC"), 0, 0xFFFFFFFF,
            [this](const sockaddr_in&, const TypeInfosEchange&, uint32_t, const uint8_t*, uint32_t n) {
                // n counts the order's parameter bytes alone, without any header; Decoder relies
                // on this when it compares the total with the size of its data.
                Recus += n;
                return true;
            });
        Activer();
    }
    QString PortUtilise() const override { return QStringLiteral("0"); }
    void EnvoyerPaquet(const TypeInfosEchange&, const QByteArray& p) override {
        // Each send replaces the previous packet, so a caller that needs several must copy or
        // append Paquet between sends. Emission left at its default gives the clear case.
        Paquet = ChiffrerPaquet(p, Emission);
    }
    TypeFormatFluxDonnees Emission;
    QByteArray Paquet;
    uint64_t Recus = 0;
};

// Used for both sending and receiving: the two ends need the same mode and key for the packet to
// decode.
TypeFormatFluxDonnees FluxChiffre() {
    TypeFormatFluxDonnees f;
    f.Mode = cModeFluxChiffre;
    f.Cle = QStringLiteral("Kx7mQ2pWz9rT4vB8nC3dF6gH1jL5sY0aE2uI7oP4kM9bV3cX8zN6qR1tW5yU0iO2");
    return f;
}

// The raw work: deflate, then (ciphered) AES-128-CBC under a fixed key and vector.
QByteArray CompresserBrut(const QByteArray& m) {
    // compressBound gives the worst case, so compress2 cannot run out of room even on bytes that
    // do not compress. n enters as the capacity and comes back as the size written, hence the
    // resize below.
    uLongf n = compressBound(uLong(m.size()));
    QByteArray r(qsizetype(n), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(r.data()), &n, reinterpret_cast<const Bytef*>(m.constData()),
              uLong(m.size()), Z_DEFAULT_COMPRESSION);
    r.resize(qsizetype(n));
    return r;
}
QByteArray AesBrut(const QByteArray& d, bool chiffrer) {
    static const unsigned char cle[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    static const unsigned char iv[16] = {};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_128_cbc(), nullptr, cle, iv, chiffrer ? 1 : 0);
    // CBC with OpenSSL's default padding adds 1 to 16 bytes when ciphering: 1,000 bytes become
    // 1,008, and 1,008 become 1,024. One spare block is therefore enough, and deciphering needs no
    // more.
    QByteArray r(d.size() + 16, Qt::Uninitialized);
    int n1 = 0, n2 = 0;
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(r.data()), &n1,
                     reinterpret_cast<const unsigned char*>(d.constData()), int(d.size()));
    // The final call writes the last block after the n1 bytes already produced. Only n1 + n2 is
    // the true length, which the inflating side needs to get the exact compressed stream.
    EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(r.data()) + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    r.resize(n1 + n2);
    return r;
}
// taille is a capacity, not the exact size: uncompress fails if it is too small. The array keeps
// that length whatever is inflated, so bytes beyond the real output hold nothing meaningful.
QByteArray DecompresserBrut(const QByteArray& c, int64_t taille) {
    QByteArray r(qsizetype(taille), Qt::Uninitialized);
    uLongf n = uLongf(taille);
    uncompress(reinterpret_cast<Bytef*>(r.data()), &n, reinterpret_cast<const Bytef*>(c.constData()),
               uLong(c.size()));
    return r;
}

// EnvoyerOrdre reaches EnvoyerPaquet before it returns, so Paquet holds the finished packet when
// DoNotOptimize reads it. Data generation and the key setup stay outside the timed loop.
void Encoder(benchmark::State& state, bool chiffre) {
    const QByteArray donnees = DonneesOrdre(state.range(0));
    TCommunicationBanc c;
    if (chiffre) c.Emission = FluxChiffre();
    for (auto _ : state) {
        c.EnvoyerOrdre({}, cOrdreBanc, donnees.constData(), uint32_t(donnees.size()));
        benchmark::DoNotOptimize(c.Paquet.data());
    }
    // Throughput is counted on the parameter bytes before compression, as in the baseline, so the
    // two rates compare directly whatever the compression ratio.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void EncoderBrut(benchmark::State& state, bool chiffre) {
    const QByteArray donnees = DonneesOrdre(state.range(0));
    for (auto _ : state) {
        QByteArray c = CompresserBrut(donnees);
        if (chiffre) c = AesBrut(c, true);
        benchmark::DoNotOptimize(c.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// One packet is encoded beforehand and decoded again on each iteration, so only the copy into the
// buffer and the decoding are timed.
void Decoder(benchmark::State& state, bool chiffre) {
    const QByteArray donnees = DonneesOrdre(state.range(0));
    TCommunicationBanc c;
    if (chiffre) c.Emission = FluxChiffre();
    c.EnvoyerOrdre({}, cOrdreBanc, donnees.constData(), uint32_t(donnees.size()));
    const QByteArray paquet = c.Paquet;
    // Must mirror the format set in Emission above; a ciphered packet read as clear would not give
    // the order back.
    const TypeFormatFluxDonnees reception = chiffre ? FluxChiffre() : TypeFormatFluxDonnees{};
    TBufferDynamique buffer;
    for (auto _ : state) {
        buffer.Put(paquet.constData(), paquet.size());
        c.TraiterDonneesRecues(buffer, sockaddr_in{}, QString(), reception);
    }
    // Each iteration must deliver the order exactly once: 3 iterations of 1,024 bytes must leave
    // 3,072 in Recus. Without this check, a decoder that rejected the packet would show up as a
    // very fast one.
    if (c.Recus != uint64_t(state.iterations()) * uint64_t(donnees.size()))
        state.SkipWithError("orders lost");
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void DecoderBrut(benchmark::State& state, bool chiffre) {
    const QByteArray donnees = DonneesOrdre(state.range(0));
    QByteArray c = CompresserBrut(donnees);
    if (chiffre) c = AesBrut(c, true);
    for (auto _ : state) {
        // Undoes the steps in reverse order, deciphering before inflating. The 15 extra bytes are
        // spare capacity, since the compressed input here is the bare data.
        QByteArray d = chiffre ? DecompresserBrut(AesBrut(c, false), donnees.size() + 15)
                               : DecompresserBrut(c, donnees.size() + 15);
        benchmark::DoNotOptimize(d.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void TaillesTrames(benchmark::internal::Benchmark* b) {
    orv::bench::ArgsFigures(b, {1 << 10, 64 << 10, 16 << 20});
    b->Unit(benchmark::kMicrosecond);
}

void BM_Trame_EncodageClair(benchmark::State& s) {
    Encoder(s, false);
}
void BM_Trame_EncodageClair_Baseline(benchmark::State& s) {
    EncoderBrut(s, false);
}
void BM_Trame_DecodageClair(benchmark::State& s) {
    Decoder(s, false);
}
void BM_Trame_DecodageClair_Baseline(benchmark::State& s) {
    DecoderBrut(s, false);
}
void BM_Trame_EncodageChiffre(benchmark::State& s) {
    Encoder(s, true);
}
void BM_Trame_EncodageChiffre_Baseline(benchmark::State& s) {
    EncoderBrut(s, true);
}
void BM_Trame_DecodageChiffre(benchmark::State& s) {
    Decoder(s, true);
}
void BM_Trame_DecodageChiffre_Baseline(benchmark::State& s) {
    DecoderBrut(s, true);
}
// The sizes are applied to each benchmark and its baseline alike, so each figure has a counterpart
// at the same size.
BENCHMARK(BM_Trame_EncodageClair)->Apply(TaillesTrames);
BENCHMARK(BM_Trame_EncodageClair_Baseline)->Apply(TaillesTrames);
BENCHMARK(BM_Trame_DecodageClair)->Apply(TaillesTrames);
BENCHMARK(BM_Trame_DecodageClair_Baseline)->Apply(TaillesTrames);
BENCHMARK(BM_Trame_EncodageChiffre)->Apply(TaillesTrames);
BENCHMARK(BM_Trame_EncodageChiffre_Baseline)->Apply(TaillesTrames);
BENCHMARK(BM_Trame_DecodageChiffre)->Apply(TaillesTrames);
BENCHMARK(BM_Trame_DecodageChiffre_Baseline)->Apply(TaillesTrames);

// 10,000 small orders (40 parameter bytes) received in one buffer.
constexpr int cNombrePetitsPaquets = 10000;

// The parameters take 40, 41 or 42 bytes in turn, and all the packets are put into the buffer at
// once: a single call to TraiterDonneesRecues has to find each packet's end and dispatch the
// orders one by one.
void BM_Trame_DecodagePetitsPaquets(benchmark::State& state) {
    TCommunicationBanc c;
    QByteArray flux;
    for (int i = 0; i < cNombrePetitsPaquets; ++i) {
        const QByteArray p = DonneesOrdre(40 + i % 3);
        c.EnvoyerOrdre({i, GE_Unique}, cOrdreBanc, p.constData(), uint32_t(p.size()));
        flux += c.Paquet;
    }
    TBufferDynamique buffer;
    for (auto _ : state) {
        buffer.Put(flux.constData(), flux.size());
        c.TraiterDonneesRecues(buffer, sockaddr_in{}, QString(), TypeFormatFluxDonnees{});
    }
    state.SetItemsProcessed(state.iterations() * cNombrePetitsPaquets);
}
BENCHMARK(BM_Trame_DecodagePetitsPaquets)->Unit(benchmark::kMillisecond);

void BM_Trame_DecodagePetitsPaquets_Baseline(benchmark::State& state) {
    std::vector<QByteArray> corps;
    for (int i = 0; i < cNombrePetitsPaquets; ++i) {
        // Builds the same messages as the benchmark above, with the same sender numbers and sizes.
        // The temporary from DonneesOrdre lives until the end of the full statement, so its
        // pointer stays valid during the call.
        const QByteArray m = ConstruireMessageOrdre(
            {i, GE_Unique}, cOrdreBanc,
            reinterpret_cast<const uint8_t*>(DonneesOrdre(40 + i % 3).constData()), uint32_t(40 + i % 3));
        corps.push_back(CompresserBrut(m));
    }
    char sortie[256];
    for (auto _ : state) {
        for (const QByteArray& c : corps) {
            // Reset for each body, because uncompress overwrites n with the size it produced; a
            // longer message following a shorter one would otherwise be refused for lack of room.
            uLongf n = sizeof sortie;
            uncompress(reinterpret_cast<Bytef*>(sortie), &n, reinterpret_cast<const Bytef*>(c.constData()),
                       uLong(c.size()));
            benchmark::DoNotOptimize(sortie);
        }
    }
    state.SetItemsProcessed(state.iterations() * cNombrePetitsPaquets);
}
BENCHMARK(BM_Trame_DecodagePetitsPaquets_Baseline)->Unit(benchmark::kMillisecond);

// The process's resident memory, in MB (0 where /proc cannot say).
double MegaOctetsResidents() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> champs = f.readAll().split(' ');
    // The second field of statm is the resident set in pages: 25,600 pages of 4,096 bytes give 100
    // MB.
    return champs.size() > 1 ? champs[1].toDouble() * double(::getpagesize()) / double(1 << 20) : 0;
}

void BM_Trame_BombeRefusee(benchmark::State& state) {
    // 0xC800000 is 209,715,200 bytes, or 200 MB; the final + 1 takes the message a single byte
    // over the limit, the tightest case to refuse.
    const QByteArray corps = test::DeflaterZerosBombe(15 + 0xC800000 + 1);
    char tete[6] = {1, 1};
    const uint32_t longueur = uint32_t(corps.size());
    // The head declares the compressed length at offset 2, so the packet itself is complete and
    // well framed: the refusal has to come from what the body inflates to.
    std::memcpy(tete + 2, &longueur, 4);
    const QByteArray paquet = QByteArray(tete, 6) + corps;
    TCommunicationBanc c;
    TBufferDynamique buffer;
    // Read after the bomb and its packet are built, so their own memory is in both figures and the
    // difference comes from the decoding.
    const double avant = MegaOctetsResidents();
    for (auto _ : state) {
        buffer.Put(paquet.constData(), paquet.size());
        c.TraiterDonneesRecues(buffer, sockaddr_in{}, QString(), TypeFormatFluxDonnees{});
    }
    if (c.Recus != 0) state.SkipWithError("the bomb was taken for an order");
    // What an idle server keeps after an attack: the link's buffers, nothing of the bomb.
    state.counters["rss_avant_Mo"] = avant;
    state.counters["rss_apres_Mo"] = MegaOctetsResidents();
    // Counts the inflated size rather than the 200 KB received, as the baseline does, so that both
    // rates measure the same work.
    state.SetBytesProcessed(state.iterations() * (15 + 0xC800000));
}
BENCHMARK(BM_Trame_BombeRefusee)->Unit(benchmark::kMillisecond);

void BM_Trame_BombeRefusee_Baseline(benchmark::State& state) {
    const QByteArray corps = test::DeflaterZerosBombe(15 + 0xC800000 + 1);
    char fenetre[1 << 16];
    for (auto _ : state) {
        z_stream z{};
        inflateInit(&z);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(corps.constData()));
        z.avail_in = uInt(corps.size());
        int r = Z_OK;
        // Ends on Z_STREAM_END or on an error. The window is rewound on each turn and its content
        // overwritten, so memory stays at 64 KB: 209,715,216 bytes take 3,200 full windows and a
        // last one of 16 bytes.
        while (r == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(fenetre);
            z.avail_out = sizeof fenetre;
            r = inflate(&z, Z_NO_FLUSH);
        }
        benchmark::DoNotOptimize(fenetre);
        inflateEnd(&z);
    }
    state.SetBytesProcessed(state.iterations() * (15 + 0xC800000));
}
BENCHMARK(BM_Trame_BombeRefusee_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
