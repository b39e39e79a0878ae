// A courses-like planning table: 100,000 rows with two texts held by value and 16 keys
// that are not unique, as the courses table declares them, beside the same work on 16
// std::multimaps over a vector of records.
#include <benchmark/benchmark.h>

#include <QString>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "bench/IterationsFigures.h"
#include "support/Planning.h"
#include "xi/XiClientServeur.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_cours16 {

constexpr size_t kNombre = orv::bench::TailleFigures<size_t>(100000, 1000);

// The generator leaves Ident at 0; in the baseline, Inserer sets it to the row's number. The two
// strings mean that a record cannot be copied as plain bytes.
struct TypeCours16 {
    uint32_t Ident;
    uint32_t Matiere;       // 1..400
    uint32_t Professeur;    // 1..1500
    uint32_t Salle;         // 1..300
    uint32_t Classe;        // 1..200
    uint32_t Typologie;     // 1..12
    uint32_t Ponderation;   // 1..5
    uint32_t Site;          // 1..4
    uint32_t Regroupement;  // 0..50
    uint32_t Createur;      // 1..80
    uint32_t Modificateur;  // 1..80
    uint32_t Parente;       // 0..1000
    uint64_t Semaines;      // week set
    int32_t Place;          // 0..119
    int32_t Duree;          // in minutes
    uint8_t Etat;           // 0..4
    bool DansDomaine;
    QString Libelle;
    QString Memo;
};
// The fields are listed in the order of the struct, and each of them appears.
ORV_RECORD(TypeCours16, ORV_CHAMP(Ident), ORV_CHAMP(Matiere), ORV_CHAMP(Professeur), ORV_CHAMP(Salle),
           ORV_CHAMP(Classe), ORV_CHAMP(Typologie), ORV_CHAMP(Ponderation), ORV_CHAMP(Site),
           ORV_CHAMP(Regroupement), ORV_CHAMP(Createur), ORV_CHAMP(Modificateur), ORV_CHAMP(Parente),
           ORV_CHAMP(Semaines), ORV_CHAMP(Place), ORV_CHAMP(Duree), ORV_CHAMP(Etat), ORV_CHAMP(DansDomaine),
           ORV_CHAMP(Libelle), ORV_CHAMP(Memo));

using C = TypeCours16;
using K01 = TCle<Champ<&C::Matiere>>;
using K02 = TCle<Champ<&C::Professeur>>;
using K03 = TCle<Champ<&C::Salle>>;
using K04 = TCle<Champ<&C::Classe>>;
using K05 = TCle<Desc<&C::DansDomaine>, Champ<&C::Etat>, Champ<&C::Parente>>;
using K06 = TCle<Champ<&C::Typologie>>;
using K07 = TCle<Champ<&C::Ponderation>>;
using K08 = TCle<Champ<&C::Site>>;
using K09 = TCle<Champ<&C::Regroupement>>;
using K10 = TCle<Champ<&C::Createur>>;
using K11 = TCle<Champ<&C::Modificateur>>;
using K12 = TCle<Champ<&C::Place>, Champ<&C::Duree>>;
using K13 = TCle<Champ<&C::Matiere>, Champ<&C::Duree>>;
using K14 = TCle<Champ<&C::Classe>, Champ<&C::Place>>;
using K15 = TCle<Champ<&C::Libelle>>;
using K16 = TCle<Champ<&C::Semaines>>;

class TXiCours16 : public TXiClientServeur<TypeCours16> {
    ORV_CLASSE(TXiCours16, TXiClientServeur<TypeCours16>)
public:
    TXiCours16() {
        // The order matters: position k here must describe the same fields as case k of CleDe, so
        // that the table and the baseline maintain and search the same sixteen keys.
        Cles = {
            CreerIndex<K01>(false), CreerIndex<K02>(false), CreerIndex<K03>(false), CreerIndex<K04>(false),
            CreerIndex<K05>(false), CreerIndex<K06>(false), CreerIndex<K07>(false), CreerIndex<K08>(false),
            CreerIndex<K09>(false), CreerIndex<K10>(false), CreerIndex<K11>(false), CreerIndex<K12>(false),
            CreerIndex<K13>(false), CreerIndex<K14>(false), CreerIndex<K15>(false), CreerIndex<K16>(false)};
        // Cles[1] holds the index made for K02. The static_cast is not checked at run time, so
        // moving K02 in the list means changing this position as well.
        ParProfesseur = static_cast<TIndexComparaison<C, K02>*>(Cles[1]);
    }
    std::array<TIndexComparaison_*, 16> Cles;
    TIndexComparaison<C, K02>* ParProfesseur;
};

std::vector<TypeCours16> GenererCours16(size_t nombre) {
    static const char16_t* const matieres[] = {u"Mathématiques", u"Français", u"Anglais", u"Économie",
                                               u"Droit",         u"Physique", u"Chimie",  u"Génie civil"};
    // The fixed seed gives the same rows in each run. The values come from one sequence, so adding
    // or removing a draw changes those that follow.
    Lcg g{7};
    std::vector<TypeCours16> r(nombre);
    for (size_t i = 0; i < nombre; ++i) {
        auto& c = r[i];
        c.Ident = 0;
        c.Matiere = 1 + g() % 400;
        c.Professeur = 1 + g() % 1500;
        c.Salle = 1 + g() % 300;
        c.Classe = 1 + g() % 200;
        c.Typologie = 1 + g() % 12;
        c.Ponderation = 1 + g() % 5;
        c.Site = 1 + g() % 4;
        c.Regroupement = g() % 51;
        c.Createur = 1 + g() % 80;
        c.Modificateur = 1 + g() % 80;
        c.Parente = g() % 1001;
        c.Semaines = (uint64_t(g()) << 32) | g();
        c.Place = int32_t(g() % 120);
        // Durations are multiples of 30, from 30 to 180 minutes.
        c.Duree = int32_t(30 + 30 * (g() % 6));
        c.Etat = uint8_t(g() % 5);
        // True for about three rows in four, as g() % 4 is zero for the remaining one.
        c.DansDomaine = g() % 4 != 0;
        // Matiere 10 and Classe 25 give "Anglais groupe 25". Eight names and 200 classes make at
        // most 1,600 labels, so at full size many rows share the same text key.
        c.Libelle = QString::fromUtf16(matieres[c.Matiere % 8]) + QStringLiteral(" groupe %1").arg(c.Classe);
        // About one row in three gets a memo; the others keep a null string.
        if (g() % 3 == 0) c.Memo = QStringLiteral("Salle équipée, prévoir %1 postes").arg(c.Salle % 40);
    }
    return r;
}

const std::vector<TypeCours16>& Cours16() {
    // Generated on the first call and then shared, so the table and the baseline are filled from
    // the same rows.
    static const auto c = GenererCours16(kNombre);
    return c;
}

std::unique_ptr<TXiCours16> TableCours16() {
    auto xi = std::make_unique<TXiCours16>();
    // Each row is copied first, so nothing the call does to its argument reaches the shared
    // source.
    for (TypeCours16 c : Cours16()) xi->AjouterArticle(c);
    return xi;
}

// First search on every key: each merges what it took in since the last one.
uint32_t ChercherSurChaqueCle(TXiCours16& xi) {
    uint32_t total = 0;
    // The values searched for are those of a row that was inserted, so each key has a match.
    // Returning the sum keeps the searches from being optimised away.
    const TypeCours16& cle = Cours16()[kNombre / 2];
    for (TIndexComparaison_* index : xi.Cles) total += index->ChercherPremier(&cle, 0);
    return total;
}

// --- the baseline: records in a vector, each key in a std::multimap ---

// The key's fields, then the number: equal keys in ascending number, as the table keeps
// them, so that the first match is the lowest number and a row's entry is found directly.
struct CleStd {
    // A key uses the parts it needs; the others stay at 0 or empty and compare as equal. n is the
    // row's number and remains 0 in a key made for searching.
    uint64_t a = 0, b = 0, c = 0;
    QString t;
    uint32_t n = 0;
};
// Compares the fields without the number, so that a result of 0 means equal keys even for
// different rows. The text is compared only when the three numbers are equal.
int ComparerChampsStd(const CleStd& x, const CleStd& y) {
    if (x.a != y.a) return x.a < y.a ? -1 : 1;
    if (x.b != y.b) return x.b < y.b ? -1 : 1;
    if (x.c != y.c) return x.c < y.c ? -1 : 1;
    return AnsiCompareText(x.t, y.t);
}
// The number breaks ties between equal fields. Since each row has its own number, no two entries
// of one map are equivalent.
struct ComparerCleStd {
    bool operator()(const CleStd& x, const CleStd& y) const {
        if (const int c = ComparerChampsStd(x, y)) return c < 0;
        return x.n < y.n;
    }
};

CleStd CleNombres(uint64_t a, uint64_t b = 0, uint64_t c = 0) {
    CleStd r;
    r.a = a;
    r.b = b;
    r.c = c;
    return r;
}
CleStd CleTexte(const QString& t) {
    CleStd r;
    r.t = t;
    return r;
}

// Builds key k of a record, where case k stands for the table's key k + 1: case 0 matches K01 and
// case 14 matches K15. The number n is left at 0 for the caller to set.
CleStd CleDe(int k, const TypeCours16& r) {
    switch (k) {
        case 0:
            return CleNombres(r.Matiere);
        case 1:
            return CleNombres(r.Professeur);
        case 2:
            return CleNombres(r.Salle);
        case 3:
            return CleNombres(r.Classe);
        case 4:
            // K05 sorts DansDomaine in descending order. Negating it does the same in an ascending
            // map: true becomes 0 and comes before false, which becomes 1.
            return CleNombres(uint64_t(!r.DansDomaine), r.Etat, r.Parente);
        case 5:
            return CleNombres(r.Typologie);
        case 6:
            return CleNombres(r.Ponderation);
        case 7:
            return CleNombres(r.Site);
        case 8:
            return CleNombres(r.Regroupement);
        case 9:
            return CleNombres(r.Createur);
        case 10:
            return CleNombres(r.Modificateur);
        case 11:
            // Adding 2^32 before the conversion keeps signed values in order: -1 becomes
            // 4,294,967,295 and 0 becomes 4,294,967,296. A direct conversion would place -1 after
            // all the positive values.
            return CleNombres(uint64_t(int64_t(r.Place) + (1ll << 32)),
                              uint64_t(int64_t(r.Duree) + (1ll << 32)));
        case 12:
            return CleNombres(r.Matiere, uint64_t(int64_t(r.Duree) + (1ll << 32)));
        case 13:
            return CleNombres(r.Classe, uint64_t(int64_t(r.Place) + (1ll << 32)));
        case 14:
            return CleTexte(r.Libelle);
        // Reached with k = 15, the last key, on the week set.
        default:
            return CleNombres(r.Semaines);
    }
}

struct TableStd16 {
    // The blank record at index 0 makes a row's number its index and leaves 0 free to mean that
    // nothing was found.
    std::vector<TypeCours16> articles{TypeCours16{}};  // numbered from 1
    std::array<std::multimap<CleStd, uint32_t, ComparerCleStd>, 16> cles;

    static CleStd CleArticle(int k, const TypeCours16& r, uint32_t n) {
        CleStd cle = CleDe(k, r);
        cle.n = n;
        return cle;
    }
    uint32_t Inserer(TypeCours16 r) {
        // The size before the insertion is the new number: the first row finds the blank record
        // alone and becomes 1. The keys are built from r before it is moved into the vector.
        const uint32_t n = uint32_t(articles.size());
        r.Ident = n;
        for (int k = 0; k < 16; ++k) cles[size_t(k)].emplace(CleArticle(k, r, n), n);
        articles.push_back(std::move(r));
        return n;
    }
    // n must be the number of an existing row. A key whose fields did not change is left alone, so
    // the cost depends on how many keys the change touches.
    void Modifier(uint32_t n, const TypeCours16& r) {
        for (int k = 0; k < 16; ++k) {
            const CleStd avant = CleArticle(k, articles[n], n), apres = CleArticle(k, r, n);
            if (ComparerChampsStd(avant, apres) == 0) continue;
            auto& m = cles[size_t(k)];
            // avant carries the row's number, so this removes that row's entry and not those of
            // other rows with the same fields.
            m.erase(avant);
            m.emplace(apres, n);
        }
        // The stored record is replaced last, because the loop reads the old values from it to
        // find the entries to remove.
        articles[n] = r;
    }
    // The lowest number with that key; 0 when none.
    uint32_t ChercherPremier(int k, const CleStd& cle) const {
        // The searched key has n = 0, below any row number, so lower_bound lands on the lowest row
        // with those fields: with rows 12 and 40 for one teacher, it finds 12. The fields are
        // compared again because the position may belong to the next key.
        auto it = cles[size_t(k)].lower_bound(cle);
        return it != cles[size_t(k)].end() && ComparerChampsStd(it->first, cle) == 0 ? it->second : 0;
    }
};

std::unique_ptr<TableStd16> TableStdCours16() {
    auto t = std::make_unique<TableStd16>();
    // One more than the rows, for the blank record at index 0.
    t->articles.reserve(kNombre + 1);
    for (const auto& c : Cours16()) t->Inserer(c);
    return t;
}

void BM_Cours16_Insertion(benchmark::State& state) {
    for (auto _ : state) {
        // The table is created and destroyed in each iteration, so releasing it counts in the
        // time, as it does in the baseline.
        TXiCours16 xi;
        for (TypeCours16 c : Cours16()) xi.AjouterArticle(c);
        benchmark::DoNotOptimize(xi.NombreArticles());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kNombre));
}
BENCHMARK(BM_Cours16_Insertion)->Unit(benchmark::kMillisecond);

void BM_Cours16_Insertion_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        TableStd16 t;
        t.articles.reserve(kNombre + 1);
        for (const auto& c : Cours16()) t.Inserer(c);
        benchmark::DoNotOptimize(t.articles.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kNombre));
}
BENCHMARK(BM_Cours16_Insertion_Baseline)->Unit(benchmark::kMillisecond);

// One course moves to another teacher and another place: three of its keys change.
void BM_Cours16_Modification(benchmark::State& state) {
    auto xi = TableCours16();
    // Searching each key once makes it merge the rows taken in during filling, so that work is
    // done before the timing starts.
    ChercherSurChaqueCle(*xi);
    // The baseline uses the same seed and draws in the same order, so both change the same rows to
    // the same values.
    Lcg g{3};
    for (auto _ : state) {
        const uint32_t n = 1 + g() % uint32_t(kNombre);
        // The changes are made on a copy, and the stored row is altered through ModifierArticle,
        // which has the keys to keep up to date. No row is deleted, so the drawn number is that of
        // an existing one.
        TypeCours16 c = *xi->GetPointeurArticleExistant(n);
        c.Professeur = 1 + g() % 1500;
        c.Place = int32_t(g() % 120);
        xi->ModifierArticle(n, c);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_Cours16_Modification);

void BM_Cours16_Modification_Baseline(benchmark::State& state) {
    auto t = TableStdCours16();
    Lcg g{3};
    for (auto _ : state) {
        const uint32_t n = 1 + g() % uint32_t(kNombre);
        TypeCours16 c = t->articles[n];
        // Professeur is part of key 1, and Place of keys 11 and 13; Modifier skips the other
        // thirteen.
        c.Professeur = 1 + g() % 1500;
        c.Place = int32_t(g() % 120);
        t->Modifier(n, c);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_Cours16_Modification_Baseline);

// A teacher's first course, read into a record.
void BM_Cours16_LectureParCle(benchmark::State& state) {
    auto xi = TableCours16();
    ChercherSurChaqueCle(*xi);
    Lcg g{5};
    // Only Professeur is set in the search record, as it is the single field of K02.
    TypeCours16 cle{}, lu;
    for (auto _ : state) {
        cle.Professeur = 1 + g() % 1500;
        const uint32_t n = xi->ParProfesseur->ChercherPremier(cle);
        // A search without a match returns 0, in which case nothing is read and lu keeps the
        // previous row.
        if (n) xi->LireArticle(n, lu);
        benchmark::DoNotOptimize(lu.Duree);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_Cours16_LectureParCle);

void BM_Cours16_LectureParCle_Baseline(benchmark::State& state) {
    auto t = TableStdCours16();
    Lcg g{5};
    TypeCours16 lu;
    for (auto _ : state) {
        // Key 1 is the teacher's key, the counterpart of ParProfesseur, and the same seed asks for
        // the same teachers.
        const uint32_t n = t->ChercherPremier(1, CleNombres(1 + g() % 1500));
        // Copies the whole record, as the table's version does; the two strings share their text
        // with the stored row.
        if (n) lu = t->articles[n];
        benchmark::DoNotOptimize(lu.Duree);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_Cours16_LectureParCle_Baseline);

// The first search on each of the 16 keys right after the bulk insertion: the keys merge
// the 100,000 rows they took in without sorting.
void BM_Cours16_PremiereRecherche(benchmark::State& state) {
    for (auto _ : state) {
        // A search merges the rows a key has taken in, so a first search can be measured only once
        // per table. A new one is filled for each iteration with the timer stopped.
        state.PauseTiming();
        auto xi = TableCours16();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ChercherSurChaqueCle(*xi));
        state.PauseTiming();
        // Released while the timer is stopped, so that destroying 100,000 rows does not count as
        // searching.
        xi.reset();
        state.ResumeTiming();
    }
    // One item is one search, and each iteration makes one on each of the 16 keys.
    state.SetItemsProcessed(int64_t(state.iterations() * 16));
}
BENCHMARK(BM_Cours16_PremiereRecherche)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

void BM_Cours16_PremiereRecherche_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto t = TableStdCours16();
        state.ResumeTiming();
        // The same row as in ChercherSurChaqueCle supplies the values. The multimaps were sorted
        // as they were filled, so here the time covers the lookups and building their keys, with
        // no merge.
        const TypeCours16& cle = Cours16()[kNombre / 2];
        uint32_t total = 0;
        for (int k = 0; k < 16; ++k) total += t->ChercherPremier(k, CleDe(k, cle));
        benchmark::DoNotOptimize(total);
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * 16));
}
BENCHMARK(BM_Cours16_PremiereRecherche_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(5));

}  // namespace orv::bench_cours16
