// Binary formatter against a plain memcpy of the same bytes: 10^6 mixed fixed-size
// values, and 10^5 short strings, each written then read back; and 10^5 names with
// accented letters read, against the same bytes decoded by the UTF-8 encoding object.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "bench/IterationsFigures.h"
#include "foundation/types/BinaryFormatter.h"

using namespace orv;

namespace {

// in groups of five: Integer, Double, Word, Boolean, Int64
constexpr int NombreValeurs = orv::bench::TailleFigures(1000000, 1000);
// The string benchmarks write and read exactly this many strings, so the counted read loops stop
// where the data ends.
constexpr int NombreChaines = orv::bench::TailleFigures(100000, 1000);
// One group of five values takes 23 bytes, the packed size without padding; the baseline's buffer
// and the byte rates are derived from it.
constexpr int64_t OctetsParGroupe = 4 + 8 + 2 + 1 + 8;

// Writes then reads back the values through `f`, a formatter over `flux`.
template <class F>
void EcrireLire(benchmark::State& state, F& f, TMemoryStream& flux) {
    for (auto _ : state) {
        // The stream is emptied first, so each iteration writes the same bytes from the start
        // instead of appending to the last round.
        flux.Clear();
        for (int i = 0; i < NombreValeurs / 5; ++i) {
            f.WriteInteger(i);
            f.WriteDouble(i * 0.5);
            // The cast keeps the low 16 bits, so 65536 is written as 0; the baseline does the
            // same.
            f.WriteWord(uint16_t(i));
            f.WriteBoolean(i & 1);
            // The shift pushes larger values past 32 bits: 5000 << 20 is 5242880000.
            f.WriteInt64(int64_t(i) << 20);
        }
        // Reading starts where writing began; without the rewind it would start at the end of the
        // data.
        flux.SetPosition(0);
        int64_t somme = 0;
        for (int i = 0; i < NombreValeurs / 5; ++i) {
            int32_t a = 0;
            double b = 0;
            uint16_t c = 0;
            bool d = false;
            int64_t e = 0;
            // The reads must follow the order and types of the writes, since they simply take the
            // next value from the stream.
            f.ReadInteger(a);
            f.ReadDouble(b);
            f.ReadWord(c);
            f.ReadBoolean(d);
            f.ReadInt64(e);
            // Each value read goes into the sum, so that none of the reads can be dropped. For i =
            // 3 the group adds 3 + 1 + 3 + 1 + 3145728 = 3145736, the 1.5 being cut to 1.
            somme += a + int64_t(b) + c + d + e;
        }
        benchmark::DoNotOptimize(somme);
    }
    // The factor 2 counts each byte once written and once read. With 1000000 values that is 200000
    // groups, or 4600000 bytes each way.
    state.SetBytesProcessed(state.iterations() * 2 * OctetsParGroupe * (NombreValeurs / 5));
}

void BM_BinaryFormatter_WriteRead(benchmark::State& state) {
    TMemoryStream flux;
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    // F is deduced here as the concrete TBinaryFormatter, whereas the interface variant
    // instantiates the same loop for IFormatter.
    EcrireLire(state, f, flux);
}
BENCHMARK(BM_BinaryFormatter_WriteRead)->Unit(benchmark::kMillisecond);

// As callers that hold an IFormatter see it: one virtual call per value.
void BM_BinaryFormatter_Interface_WriteRead(benchmark::State& state) {
    TMemoryStream flux;
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    IFormatter* i = &f;
    benchmark::DoNotOptimize(i);  // no devirtualisation
    EcrireLire(state, *i, flux);
}
BENCHMARK(BM_BinaryFormatter_Interface_WriteRead)->Unit(benchmark::kMillisecond);

// The same bytes moved by memcpy, value by value, into and out of a buffer.
void BM_BinaryFormatter_WriteRead_Baseline(benchmark::State& state) {
    // The buffer is sized for all groups before the timing starts, so the baseline pays no
    // allocation or growth in its loop, and the copies below need no bounds test.
    std::vector<char> tampon(static_cast<size_t>(OctetsParGroupe * (NombreValeurs / 5)));
    for (auto _ : state) {
        char* p = tampon.data();
        for (int i = 0; i < NombreValeurs / 5; ++i) {
            int32_t a = i;
            double b = i * 0.5;
            uint16_t c = uint16_t(i);
            uint8_t d = i & 1;
            int64_t e = int64_t(i) << 20;
            std::memcpy(p, &a, 4), p += 4;
            std::memcpy(p, &b, 8), p += 8;
            std::memcpy(p, &c, 2), p += 2;
            std::memcpy(p, &d, 1), p += 1;
            std::memcpy(p, &e, 8), p += 8;
        }
        // A compiler barrier between the writing half and the reading half.
        benchmark::ClobberMemory();
        const char* q = tampon.data();
        int64_t somme = 0;
        for (int i = 0; i < NombreValeurs / 5; ++i) {
            int32_t a = 0;
            double b = 0;
            uint16_t c = 0;
            uint8_t d;
            int64_t e = 0;
            std::memcpy(&a, q, 4), q += 4;
            std::memcpy(&b, q, 8), q += 8;
            std::memcpy(&c, q, 2), q += 2;
            std::memcpy(&d, q, 1), q += 1;
            std::memcpy(&e, q, 8), q += 8;
            somme += a + int64_t(b) + c + d + e;
        }
        benchmark::DoNotOptimize(somme);
    }
    state.SetBytesProcessed(state.iterations() * 2 * OctetsParGroupe * (NombreValeurs / 5));
}
BENCHMARK(BM_BinaryFormatter_WriteRead_Baseline)->Unit(benchmark::kMillisecond);
// The same baseline is registered a second time under another name, so that the interface
// benchmark also has a partner whose name ends in _Baseline.
BENCHMARK(BM_BinaryFormatter_WriteRead_Baseline)
    ->Name("BM_BinaryFormatter_Interface_WriteRead_Baseline")
    ->Unit(benchmark::kMillisecond);

QStringList Chaines() {
    QStringList r;
    // The strings are plain ASCII, from \"salle 0\" at 7 bytes to \"salle 99999\" at 11 when there
    // are 100000 of them.
    for (int i = 0; i < NombreChaines; ++i) r << QStringLiteral("salle %1").arg(i);
    return r;
}

void BM_BinaryFormatter_Strings_WriteRead(benchmark::State& state) {
    const QStringList chaines = Chaines();
    TMemoryStream flux;
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    int64_t octets = 0;
    for (auto _ : state) {
        flux.Clear();
        for (const QString& s : chaines) f.WriteString(s);
        // The size is taken from the stream after writing, so the byte rate follows what the
        // formatter really wrote, whatever it adds around the text.
        octets = flux.Size();
        flux.SetPosition(0);
        // One string is reused for all the reads of an iteration.
        QString s;
        int64_t total = 0;
        for (int i = 0; i < NombreChaines; ++i) {
            f.ReadString(s);
            total += s.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * 2 * octets);
}
BENCHMARK(BM_BinaryFormatter_Strings_WriteRead)->Unit(benchmark::kMillisecond);

// The same UTF-8 bytes with their counts, copied by memcpy (no text conversion).
void BM_BinaryFormatter_Strings_WriteRead_Baseline(benchmark::State& state) {
    std::vector<QByteArray> utf8;
    for (const QString& s : Chaines()) utf8.push_back(s.toUtf8());
    int64_t octets = 0;
    // Each string is laid out as a 4-byte count followed by its bytes, so \"salle 0\" takes 11
    // bytes.
    for (const QByteArray& u : utf8) octets += 4 + u.size();
    std::vector<char> tampon(static_cast<size_t>(octets));
    // A fixed scratch buffer that every string is copied into; it must hold the longest one, so
    // longer texts in Chaines would need a larger size here.
    std::vector<char> lu(64);
    for (auto _ : state) {
        char* p = tampon.data();
        for (const QByteArray& u : utf8) {
            int32_t n = int32_t(u.size());
            std::memcpy(p, &n, 4), p += 4;
            std::memcpy(p, u.constData(), size_t(n)), p += n;
        }
        benchmark::ClobberMemory();
        const char* q = tampon.data();
        int64_t total = 0;
        for (int i = 0; i < NombreChaines; ++i) {
            int32_t n;
            std::memcpy(&n, q, 4), q += 4;
            // The count just read gives both the length to copy and the step to the next string.
            std::memcpy(lu.data(), q, size_t(n)), q += n;
            total += n;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * 2 * octets);
}
BENCHMARK(BM_BinaryFormatter_Strings_WriteRead_Baseline)->Unit(benchmark::kMillisecond);

// Names as a base of French students holds them.
QStringList NomsAccentues() {
    const QString noms[] = {u"Hélène"_qs, u"François"_qs, u"Zoé"_qs, u"Gaëlle Lefèvre"_qs,
                            u"Amphithéâtre Descartes"_qs};
    QStringList r;
    // The five names are repeated in turn: index 7 gives the third one. Most hold two-byte
    // letters, so \"Hélène\" has 6 characters but 8 bytes in UTF-8.
    for (int i = 0; i < NombreChaines; ++i) r << noms[i % std::size(noms)];
    return r;
}

void BM_BinaryFormatter_AccentedStrings_Read(benchmark::State& state) {
    TMemoryStream flux;
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    // The names are written once, before the timing starts; the loop only rewinds and reads.
    for (const QString& s : NomsAccentues()) f.WriteString(s);
    for (auto _ : state) {
        flux.SetPosition(0);
        int64_t total = 0;
        for (int i = 0; i < NombreChaines; ++i) {
            // A new string for each read, as the baseline also gets a new one from each GetString.
            QString s;
            f.ReadString(s);
            total += s.size();
        }
        benchmark::DoNotOptimize(total);
    }
    // There is no factor 2 here, as the loop only reads.
    state.SetBytesProcessed(state.iterations() * flux.Size());
}
BENCHMARK(BM_BinaryFormatter_AccentedStrings_Read)->Unit(benchmark::kMillisecond);

void BM_BinaryFormatter_AccentedStrings_Read_Baseline(benchmark::State& state) {
    std::vector<QByteArray> utf8;
    int64_t octets = 0;
    for (const QString& s : NomsAccentues()) {
        utf8.push_back(s.toUtf8());
        // The 4 bytes per name stand for a length count and enter only the byte rate; the loop
        // below decodes the text alone.
        octets += 4 + utf8.back().size();
    }
    const TEncoding* encodage = TEncoding::UTF8();
    for (auto _ : state) {
        int64_t total = 0;
        for (const QByteArray& u : utf8) total += encodage->GetString(u).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * octets);
}
BENCHMARK(BM_BinaryFormatter_AccentedStrings_Read_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
