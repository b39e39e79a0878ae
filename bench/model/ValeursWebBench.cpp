// The web value texts the front end and the server exchange for every value of every web
// document: 10^6 conversions each way of week sets (short form), sets of cardinals and
// date-times, beside QString::number and toUInt / toULongLong of the same numbers.
#include <benchmark/benchmark.h>

#include <QString>
#include <vector>

#include "bench/IterationsFigures.h"
#include "model/values/HttpChaine.h"
#include "support/Planning.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_valeurs_web {

// The size_t argument gives the constant the same type as the index in Boucle.
constexpr size_t kConversions = orv::bench::TailleFigures<size_t>(1000000, 1000);
// A million conversions go round the pool a little over 244 times. The generators below must
// return exactly this many values, because Boucle indexes modulo kPool.
constexpr size_t kPool = 4096;  // distinct values, cycled

// Week sets as courses have them: one to three runs of weeks.
std::vector<TypeDomaine> Domaines() {
    Lcg g{7};
    std::vector<TypeDomaine> r(kPool);
    for (TypeDomaine& d : r) {
        const int runs = 1 + int(g() % 3);
        for (int k = 0; k < runs; ++k) {
            // Runs start in weeks 1 to 52 and are cut at 52: a start of 50 with 7 more weeks would
            // reach 57 and ends at 52. Runs may overlap or touch, so a set can end up with fewer
            // separate runs than were drawn.
            const int debut = 1 + int(g() % 52);
            d.AjouterIntervalle(debut, std::min(52, debut + int(g() % 10)));
        }
    }
    return r;
}

// Six article numbers, some of them consecutive.
std::vector<TypeEnsembleCardinal> Ensembles() {
    Lcg g{11};
    std::vector<TypeEnsembleCardinal> r(kPool);
    for (TypeEnsembleCardinal& e : r) {
        uint32_t v = 1 + g() % 50000;
        // The step is 1 about half the time, which makes consecutive numbers, and otherwise 1 to
        // 500. It is never 0, so the six numbers are distinct and increasing.
        for (int k = 0; k < 6; ++k) {
            e.Add(v);
            v += 1 + (g() % 2) * (g() % 500);
        }
    }
    return r;
}

std::vector<TDateTime> Dates() {
    Lcg g{13};
    std::vector<TDateTime> r(kPool);
    // Days stop at 28 so that every month drawn has the day, February included. The time is added
    // as a fraction of a day, in whole seconds.
    for (TDateTime& d : r)
        d = EncodeDate(2010 + int(g() % 10), 1 + int(g() % 12), 1 + int(g() % 28)) +
            EncodeTime(int(g() % 24), int(g() % 60), int(g() % 60), 0);
    return r;
}

// The difference is in days, so it is multiplied by 86,400: one second past midnight on 2 January
// 2000 gives 86401. Rounding is needed because a second is not an exact binary fraction of a day,
// and truncating could lose one. The dates of the pool, from 2010 on, keep the result positive.
uint32_t SecondesDepuis2000(TDateTime d) {
    return uint32_t(std::llround((d - EncodeDate(2000, 1, 1)) * 86400));
}

// One round is kConversions calls, cycling through the pool. The caller builds the values as an
// argument, so before the timed loop starts. Each result goes through DoNotOptimize, without which
// the compiler could drop a conversion whose result is unused.
template <class T, class F>
void Boucle(benchmark::State& state, const std::vector<T>& AValeurs, F AConvertir) {
    for (auto _ : state)
        for (size_t i = 0; i < kConversions; ++i) benchmark::DoNotOptimize(AConvertir(AValeurs[i % kPool]));
    state.SetItemsProcessed(int64_t(state.iterations() * kConversions));
}

// Prepares the input of the reading benchmarks outside the timing. The order is kept, so text i is
// that of value i and the pool keeps its size.
template <class T, class F>
std::vector<QString> Textes(const std::vector<T>& AValeurs, F AEcrire) {
    std::vector<QString> r;
    for (const T& v : AValeurs) r.push_back(AEcrire(v));
    return r;
}

// --- Week sets

void BM_ValeursWeb_DomaineEcrire(benchmark::State& state) {
    Boucle(state, Domaines(), [](TypeDomaine d) { return THttpChaine::TypeDomaineToStringCourte(d); });
}
BENCHMARK(BM_ValeursWeb_DomaineEcrire)->Unit(benchmark::kMillisecond);

// The baseline writes the whole set as one integer, its bit image, with no runs to look for.
void BM_ValeursWeb_DomaineEcrire_Baseline(benchmark::State& state) {
    Boucle(state, Domaines(), [](TypeDomaine d) { return QString::number(uint64_t(d.Image())); });
}
BENCHMARK(BM_ValeursWeb_DomaineEcrire_Baseline)->Unit(benchmark::kMillisecond);

// The texts are written by the same short form that is then read back. Returning the image of the
// set gives the loop a plain integer to keep.
void BM_ValeursWeb_DomaineLire(benchmark::State& state) {
    Boucle(state, Textes(Domaines(), [](TypeDomaine d) { return THttpChaine::TypeDomaineToStringCourte(d); }),
           [](const QString& t) { return THttpChaine::StringCourteToTypeDomaine(t).Image(); });
}
BENCHMARK(BM_ValeursWeb_DomaineLire)->Unit(benchmark::kMillisecond);

void BM_ValeursWeb_DomaineLire_Baseline(benchmark::State& state) {
    Boucle(state, Textes(Domaines(), [](TypeDomaine d) { return QString::number(uint64_t(d.Image())); }),
           [](const QString& t) { return t.toULongLong(); });
}
BENCHMARK(BM_ValeursWeb_DomaineLire_Baseline)->Unit(benchmark::kMillisecond);

// --- Sets of cardinals: the baseline writes and reads the six numbers one by one.

void BM_ValeursWeb_EnsembleCardinalEcrire(benchmark::State& state) {
    Boucle(state, Ensembles(),
           [](const TypeEnsembleCardinal& e) { return THttpChaine::EnsembleCardinalToString(e); });
}
BENCHMARK(BM_ValeursWeb_EnsembleCardinalEcrire)->Unit(benchmark::kMillisecond);

// Returns the total length of the six texts, so that each of them is used and none can be
// optimised away.
void BM_ValeursWeb_EnsembleCardinalEcrire_Baseline(benchmark::State& state) {
    Boucle(state, Ensembles(), [](const TypeEnsembleCardinal& e) {
        qsizetype n = 0;
        for (uint32_t v : e) n += QString::number(v).size();
        return n;
    });
}
BENCHMARK(BM_ValeursWeb_EnsembleCardinalEcrire_Baseline)->Unit(benchmark::kMillisecond);

void BM_ValeursWeb_EnsembleCardinalLire(benchmark::State& state) {
    Boucle(state,
           Textes(Ensembles(),
                  [](const TypeEnsembleCardinal& e) { return THttpChaine::EnsembleCardinalToString(e); }),
           [](const QString& t) {
               // A new set for each text, so that no conversion finds the numbers of the previous
               // one. Building the set is part of the time.
               TypeEnsembleCardinal e;
               THttpChaine::StringToEnsembleCardinal(t, e);
               return e.Count();
           });
}
BENCHMARK(BM_ValeursWeb_EnsembleCardinalLire)->Unit(benchmark::kMillisecond);

void BM_ValeursWeb_EnsembleCardinalLire_Baseline(benchmark::State& state) {
    // The numbers are kept as separate texts from the start, so the baseline pays for parsing
    // alone and not for splitting a text.
    std::vector<QStringList> textes;
    for (const TypeEnsembleCardinal& e : Ensembles()) {
        QStringList l;
        for (uint32_t v : e) l << QString::number(v);
        textes.push_back(l);
    }
    // The sum makes every parsed number count towards the result.
    Boucle(state, textes, [](const QStringList& l) {
        uint32_t s = 0;
        for (const QString& t : l) s += t.toUInt();
        return s;
    });
}
BENCHMARK(BM_ValeursWeb_EnsembleCardinalLire_Baseline)->Unit(benchmark::kMillisecond);

// --- Date-times: the baseline writes and reads the same moment as a count of seconds.

void BM_ValeursWeb_DateHeureEcrire(benchmark::State& state) {
    Boucle(state, Dates(), [](TDateTime d) { return THttpChaine::TDateTimeToString(d, true); });
}
BENCHMARK(BM_ValeursWeb_DateHeureEcrire)->Unit(benchmark::kMillisecond);

// SecondesDepuis2000 runs inside the lambda, so its subtraction and rounding are counted along
// with the formatting. In the reading baseline it runs beforehand, while the texts are prepared.
void BM_ValeursWeb_DateHeureEcrire_Baseline(benchmark::State& state) {
    Boucle(state, Dates(), [](TDateTime d) { return QString::number(SecondesDepuis2000(d)); });
}
BENCHMARK(BM_ValeursWeb_DateHeureEcrire_Baseline)->Unit(benchmark::kMillisecond);

void BM_ValeursWeb_DateHeureLire(benchmark::State& state) {
    Boucle(state, Textes(Dates(), [](TDateTime d) { return THttpChaine::TDateTimeToString(d, true); }),
           [](const QString& t) { return THttpChaine::StringToTDateTime(t, true); });
}
BENCHMARK(BM_ValeursWeb_DateHeureLire)->Unit(benchmark::kMillisecond);

void BM_ValeursWeb_DateHeureLire_Baseline(benchmark::State& state) {
    Boucle(state, Textes(Dates(), [](TDateTime d) { return QString::number(SecondesDepuis2000(d)); }),
           [](const QString& t) { return t.toUInt(); });
}
BENCHMARK(BM_ValeursWeb_DateHeureLire_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace orv::bench_valeurs_web
