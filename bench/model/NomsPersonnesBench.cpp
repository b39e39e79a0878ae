// A unique key on 100,000 person names ("Surname First-name"), case ignored and accents
// kept, looked up three ways beside the table's own key: the ICU collator called on every
// comparison, collation sort keys computed once and compared as bytes, and plain
// std::string comparison (the floor: it ignores neither case nor the collation).
#include <benchmark/benchmark.h>

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/IterationsFigures.h"
#include "support/Planning.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_noms_personnes {

constexpr size_t kNombre = orv::bench::TailleFigures<size_t>(100000, 1000);

struct TypeNomPersonne {
    uint32_t Ident;
    QString Nom;  // "Surname First-name"
};
using CleNom = TCle<Champ<&TypeNomPersonne::Nom>>;

struct TXiNomsPersonnes : TXiTypee<TypeNomPersonne> {
    TXiNomsPersonnes() { ParNom = CreerIndex<CleNom>(true); }
    TIndexComparaison<TypeNomPersonne, CleNom>* ParNom;
};

// The shared people's names as "Surname First-name", shuffled.
std::vector<QString> GenererNoms(size_t nombre) {
    std::vector<QString> r;
    r.reserve(nombre);
    for (const NomPersonne& p : GenererNomsPersonnes(nombre))
        r.push_back(p.Nom + QLatin1Char(' ') + p.Prenom);
    Lcg g{17};
    for (size_t i = nombre; i > 1; --i) std::swap(r[i - 1], r[g() % i]);
    return r;
}

const std::vector<QString>& Noms() {
    static const auto n = GenererNoms(kNombre);
    return n;
}

// 1,024 names to look for, each written as stored and in capitals.
const std::vector<QString>& NomsCherches(bool majuscules) {
    static const auto tels = [] {
        std::vector<QString> r(1024);
        Lcg g{5};
        for (auto& n : r) n = Noms()[g() % kNombre];
        return r;
    }();
    static const auto capitales = [] {
        std::vector<QString> r = tels;
        for (auto& n : r) n = n.toUpper();
        return r;
    }();
    return majuscules ? capitales : tels;
}

QCollator& Collateur() {
    static QCollator c = [] {
        QCollator r(QLocale(QLocale::French, QLocale::France));
        r.setCaseSensitivity(Qt::CaseInsensitive);  // accents still count
        return r;
    }();
    return c;
}

std::unique_ptr<TXiNomsPersonnes> TableNoms() {
    auto xi = std::make_unique<TXiNomsPersonnes>();
    uint32_t ident = 0;
    for (const QString& n : Noms()) xi->Inserer(TypeNomPersonne{++ident, n});
    return xi;
}

void BM_NomUnique_Insertion(benchmark::State& state) {
    for (auto _ : state) {
        auto xi = TableNoms();
        benchmark::DoNotOptimize(xi->NombreArticles());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kNombre));
}
BENCHMARK(BM_NomUnique_Insertion)->Unit(benchmark::kMillisecond);

void BM_NomUnique_Insertion_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        std::map<std::string, uint32_t> m;
        uint32_t ident = 0;
        for (const QString& n : Noms()) m.emplace(n.toStdString(), ++ident);
        benchmark::DoNotOptimize(m.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kNombre));
}
BENCHMARK(BM_NomUnique_Insertion_Baseline)->Unit(benchmark::kMillisecond);

// The table's unique key, the name written in capitals (argument 1) or as stored (0).
void BM_NomUnique_Recherche(benchmark::State& state) {
    auto xi = TableNoms();
    const auto& cles = NomsCherches(state.range(0) != 0);
    TypeNomPersonne cle{};
    size_t i = 0;
    for (auto _ : state) {
        cle.Nom = cles[i++ & 1023];
        benchmark::DoNotOptimize(xi->ParNom->ChercherPremier(cle));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_NomUnique_Recherche)->ArgName("majuscules")->Arg(1)->Arg(0);

// The ICU collator on every comparison of a binary search.
void BM_NomUnique_RechercheCollateur(benchmark::State& state) {
    std::vector<QString> tries = Noms();
    std::sort(tries.begin(), tries.end(),
              [](const QString& a, const QString& b) { return Collateur().compare(a, b) < 0; });
    const auto& cles = NomsCherches(true);
    size_t i = 0;
    for (auto _ : state) {
        const QString& cle = cles[i++ & 1023];
        auto it = std::lower_bound(tries.begin(), tries.end(), cle, [](const QString& a, const QString& b) {
            return Collateur().compare(a, b) < 0;
        });
        benchmark::DoNotOptimize(it);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_NomUnique_RechercheCollateur);

// Sort keys kept beside the names; the name looked for gets its own once.
void BM_NomUnique_RechercheClesDeTri(benchmark::State& state) {
    std::vector<QCollatorSortKey> tries;
    tries.reserve(kNombre);
    for (const QString& n : Noms()) tries.push_back(Collateur().sortKey(n));
    std::sort(tries.begin(), tries.end());
    const auto& cles = NomsCherches(true);
    size_t i = 0;
    for (auto _ : state) {
        const QCollatorSortKey cle = Collateur().sortKey(cles[i++ & 1023]);
        benchmark::DoNotOptimize(std::lower_bound(tries.begin(), tries.end(), cle));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_NomUnique_RechercheClesDeTri);

// Plain byte comparison of UTF-8 names, looked for as stored.
void BM_NomUnique_Recherche_Baseline(benchmark::State& state) {
    std::vector<std::string> tries;
    tries.reserve(kNombre);
    for (const QString& n : Noms()) tries.push_back(n.toStdString());
    std::sort(tries.begin(), tries.end());
    std::vector<std::string> cles;
    for (const QString& n : NomsCherches(false)) cles.push_back(n.toStdString());
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(std::lower_bound(tries.begin(), tries.end(), cles[i++ & 1023]));
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_NomUnique_Recherche_Baseline);

}  // namespace orv::bench_noms_personnes
