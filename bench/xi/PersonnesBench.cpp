// A table of person-like records holding texts, with a unique key on surname and first
// name in the French collation, beside the same work on a std::map keyed by collation
// sort keys.
#include <benchmark/benchmark.h>

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "bench/IterationsFigures.h"
#include "support/Planning.h"

using namespace orv;
using namespace orv::test;

namespace {

constexpr size_t kNombrePersonnes = orv::bench::TailleFigures<size_t>(100000, 1000);

struct TypePersonneBench {
    uint32_t Ident;
    QString Nom;
    QString Prenom;
    double Naissance;  // TDateTime
    int32_t Groupe;
    bool Actif;
};
using CleNomPrenom = TCle<Champ<&TypePersonneBench::Nom>, Champ<&TypePersonneBench::Prenom>>;

struct TXiPersonnesBench : TXiTypee<TypePersonneBench> {
    TXiPersonnesBench() { ParNom = CreerIndex<CleNomPrenom>(true); }
    TIndexComparaison<TypePersonneBench, CleNomPrenom>* ParNom;
};

// Distinct surnames of three syllables (some accented), each given to two first names;
// shuffled, as people are entered in no particular order.
std::vector<TypePersonneBench> GenererPersonnes(size_t nombre) {
    const std::vector<NomPersonne> noms = GenererNomsPersonnes(nombre);
    std::vector<TypePersonneBench> r(nombre);
    Lcg g{11};
    for (size_t i = 0; i < nombre; ++i) {
        auto& p = r[i];
        p.Ident = uint32_t(i + 1);
        p.Nom = noms[i].Nom;
        p.Prenom = noms[i].Prenom;
        p.Naissance = 20000 + g() % 20000;
        p.Groupe = int32_t(g() % 300);
        p.Actif = g() % 8 != 0;
    }
    for (size_t i = nombre; i > 1; --i) std::swap(r[i - 1], r[g() % i]);
    return r;
}

const std::vector<TypePersonneBench>& Personnes() {
    static const auto p = GenererPersonnes(kNombrePersonnes);
    return p;
}

std::unique_ptr<TXiPersonnesBench> TableRemplie(size_t nombre) {
    auto xi = std::make_unique<TXiPersonnesBench>();
    for (size_t i = 0; i < nombre; ++i) xi->Inserer(Personnes()[i]);
    return xi;
}

// The baseline: records in a vector, the key as the pair of collation sort keys.
QCollator& Collateur() {
    static QCollator c = [] {
        QCollator r(QLocale(QLocale::French, QLocale::France));
        r.setCaseSensitivity(Qt::CaseInsensitive);  // secondary strength: accents count
        return r;
    }();
    return c;
}
using CleTri = std::pair<QCollatorSortKey, QCollatorSortKey>;
CleTri Cle(const TypePersonneBench& p) {
    return {Collateur().sortKey(p.Nom), Collateur().sortKey(p.Prenom)};
}
struct TableStdPersonnes {
    std::vector<TypePersonneBench> articles;
    std::map<CleTri, uint32_t> parNom;
    void Inserer(const TypePersonneBench& p) {
        if (parNom.emplace(Cle(p), uint32_t(articles.size())).second) articles.push_back(p);
    }
};

void BM_Personnes_Insertion(benchmark::State& state) {
    for (auto _ : state) {
        TXiPersonnesBench xi;
        for (const auto& p : Personnes()) xi.Inserer(p);
        benchmark::DoNotOptimize(xi.NombreArticles());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kNombrePersonnes));
}
BENCHMARK(BM_Personnes_Insertion)->Unit(benchmark::kMillisecond);

void BM_Personnes_Insertion_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        TableStdPersonnes t;
        t.articles.reserve(kNombrePersonnes);
        for (const auto& p : Personnes()) t.Inserer(p);
        benchmark::DoNotOptimize(t.parNom.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kNombrePersonnes));
}
BENCHMARK(BM_Personnes_Insertion_Baseline)->Unit(benchmark::kMillisecond);

// 1,024 people to look for, their surnames written in capitals.
std::vector<TypePersonneBench> ClesCherchees() {
    std::vector<TypePersonneBench> cles(1024);
    Lcg g{5};
    for (auto& c : cles) {
        c = Personnes()[g() % kNombrePersonnes];
        c.Nom = c.Nom.toUpper();
    }
    return cles;
}

// A person found from its surname and first name, written in capitals.
void BM_Personnes_RechercheCle(benchmark::State& state) {
    auto xi = TableRemplie(kNombrePersonnes);
    const std::vector<TypePersonneBench> cles = ClesCherchees();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(xi->ParNom->ChercherPremier(cles[i++ & 1023]));
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_Personnes_RechercheCle);

void BM_Personnes_RechercheCle_Baseline(benchmark::State& state) {
    TableStdPersonnes t;
    for (const auto& p : Personnes()) t.Inserer(p);
    const std::vector<TypePersonneBench> cles = ClesCherchees();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(t.parNom.find(Cle(cles[i++ & 1023])));
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_Personnes_RechercheCle_Baseline);

// Five people change their first name (their key moves) inside a transaction that is
// rolled back, in a table of range(0) people: the cost follows the change.
void BM_Personnes_Changer5Annuler(benchmark::State& state) {
    const size_t taille = size_t(state.range(0));
    auto xi = TableRemplie(taille);
    Lcg g{3};
    for (auto _ : state) {
        xi->DebuterTransaction();
        for (int k = 0; k < 5; ++k) {
            const uint32_t n = 1 + g() % uint32_t(taille);
            TypePersonneBench p = *xi->GetPointeurArticle(n, TModeArticleAbsent::Exception);
            p.Prenom = QStringLiteral("Zoé");
            p.Groupe += 1;
            xi->Modifier(n, p);
        }
        xi->AnnulerTransaction();
    }
}
BENCHMARK(BM_Personnes_Changer5Annuler)->Apply([](benchmark::internal::Benchmark* b) {
    orv::bench::ArgsFigures(b, {1000, 100000});
});

// The same with a whole-copy snapshot of the standard containers.
void BM_Personnes_Changer5Annuler_Baseline(benchmark::State& state) {
    const size_t taille = size_t(state.range(0));
    TableStdPersonnes t;
    for (size_t i = 0; i < taille; ++i) t.Inserer(Personnes()[i]);
    Lcg g{3};
    for (auto _ : state) {
        TableStdPersonnes copie = t;
        for (int k = 0; k < 5; ++k) {
            const uint32_t n = g() % uint32_t(t.articles.size());
            TypePersonneBench& p = t.articles[n];
            t.parNom.erase(Cle(p));
            p.Prenom = QStringLiteral("Zoé");
            p.Groupe += 1;
            t.parNom.emplace(Cle(p), n);
        }
        t = std::move(copie);
    }
}
BENCHMARK(BM_Personnes_Changer5Annuler_Baseline)->Apply([](benchmark::internal::Benchmark* b) {
    orv::bench::ArgsFigures(b, {1000, 100000});
});

}  // namespace
