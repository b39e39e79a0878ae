// The university-sized planning of the generator: building it (time and peak memory),
// reading resources and courses by number, inserting the courses and the resources with
// all their keys, and listing a course's relations by genre and weeks; each beside the
// same work on plain standard containers holding the same records.
#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "bench/IterationsFigures.h"
#include "bench/PlanningFigures.h"
#include "model/planning/Cours.h"
#include "model/planning/Eleve.h"
#include "model/planning/Matiere.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsCours.h"
#include "model/planning/Ressource.h"
#include "support/GenerateurPlanning.h"
#include "support/PicMemoire.h"
#include "support/Planning.h"

using namespace orv;
using namespace orv::test;

namespace orv::bench_universite {

// --- the university planning, built once for the reading benchmarks ---

const TPlanningGenere& Universite() {
    // A function-local static is built on the first call and returned by reference afterwards. The
    // benchmarks here therefore call this before their timed loop, so that generating the planning
    // does not count in the first iteration.
    static const TPlanningGenere p = GenererPlanning(orv::bench::UniversiteFigures());
    return p;
}

// T is named by the caller because the table pointer gives X but not the record type. Numbers
// without a record are skipped, so a record's place in the vector equals its number minus one only
// while the numbering has no gap: with numbers 1, 2 and 4 present, record 4 lands at index 2.
template <class T, class X>
std::vector<T> Enregistrements(X* ATable) {
    std::vector<T> r;
    r.reserve(size_t(ATable->NombreArticles()));
    // Record numbers start at 1 and NumeroMax is itself read, hence the inclusive bound.
    for (uint32_t n = 1; n <= ATable->NumeroMax(); ++n) {
        T e;
        if (ATable->EssayerLireArticle(n, e)) r.push_back(e);
    }
    return r;
}

// The records of the main tables, as the std::vector baseline holds them.
struct TEnregistrementsUniv {
    std::vector<TypeRessource> Ressources;
    std::vector<TypeMatiere> Matieres;
    std::vector<TypeEleve> Eleves;
    std::vector<TypeRelationRessourceEleve> Membres;
    std::vector<TypeCours> Cours;
    std::vector<TypeRelationCours> Relations;
    std::vector<TypeRelationParenteCours> Parentes;
};

// The lambda runs once, on the first call, and itself triggers Universite() if nothing has built
// it yet. The vectors are then shared by the baselines as const, so a benchmark that needs changed
// records takes its own copy.
const TEnregistrementsUniv& EnregistrementsUniv() {
    static const TEnregistrementsUniv e = [] {
        const TBaseXiOV& b = *Universite().Base;
        TEnregistrementsUniv r;
        r.Ressources = Enregistrements<TypeRessource>(b.ObjetRequis<TXiRessource>());
        r.Matieres = Enregistrements<TypeMatiere>(b.ObjetRequis<TXiMatiere>());
        r.Eleves = Enregistrements<TypeEleve>(b.ObjetRequis<TXiEleve>());
        r.Membres = Enregistrements<TypeRelationRessourceEleve>(b.ObjetRequis<TXiRelationRessourceEleve>());
        r.Cours = Enregistrements<TypeCours>(b.ObjetRequis<TXiCours>());
        r.Relations = Enregistrements<TypeRelationCours>(b.ObjetRequis<TXiRelationCours>());
        r.Parentes = Enregistrements<TypeRelationParenteCours>(b.ObjetRequis<TXiRelationParenteCours>());
        return r;
    }();
    return e;
}

// Each vector gets its full capacity before it is filled, so no push_back reallocates and the peak
// measured on this copy holds no half-grown buffers. The source comes from the static, which the
// caller fills beforehand to keep the extraction out of the measure.
TEnregistrementsUniv CopierEnregistrementsUniv() {
    const TEnregistrementsUniv& s = EnregistrementsUniv();
    TEnregistrementsUniv r;
    r.Ressources.reserve(s.Ressources.size());
    r.Matieres.reserve(s.Matieres.size());
    r.Eleves.reserve(s.Eleves.size());
    r.Membres.reserve(s.Membres.size());
    r.Cours.reserve(s.Cours.size());
    r.Relations.reserve(s.Relations.size());
    r.Parentes.reserve(s.Parentes.size());
    for (const auto& e : s.Ressources) r.Ressources.push_back(e);
    for (const auto& e : s.Matieres) r.Matieres.push_back(e);
    for (const auto& e : s.Eleves) r.Eleves.push_back(e);
    for (const auto& e : s.Membres) r.Membres.push_back(e);
    for (const auto& e : s.Cours) r.Cours.push_back(e);
    for (const auto& e : s.Relations) r.Relations.push_back(e);
    for (const auto& e : s.Parentes) r.Parentes.push_back(e);
    return r;
}

// --- building the university planning ---

void BM_PlanningUniversite_Construction(benchmark::State& state) {
    // The planning lives inside the loop body, so its destruction at the end of each iteration is
    // part of the measured time, as is the destruction of the copied vectors in the baseline.
    for (auto _ : state) {
        TPlanningGenere p = GenererPlanning(orv::bench::UniversiteFigures());
        benchmark::DoNotOptimize(p.Base.get());
    }
    // The peak is taken on a construction of its own after the timed loop, so it adds nothing to
    // the reported time. Dividing by 1e6 gives decimal megabytes: 250,000,000 bytes are shown as
    // 250.
    state.counters["pic_Mo"] = double(PicMemoireOctets([] {
                                   TPlanningGenere p = GenererPlanning(orv::bench::UniversiteFigures());
                                   benchmark::DoNotOptimize(p.Base.get());
                               })) /
                               1e6;
}
// A fixed iteration count replaces the library's own search for one, which would otherwise rerun
// this long construction while it looks for a suitable number.
BENCHMARK(BM_PlanningUniversite_Construction)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(3));

void BM_PlanningUniversite_Construction_Baseline(benchmark::State& state) {
    // Called for its side effect: it fills the static records now. Without it the first timed
    // iteration would also pay for generating the planning and reading all its tables.
    EnregistrementsUniv();
    for (auto _ : state) {
        TEnregistrementsUniv r = CopierEnregistrementsUniv();
        benchmark::DoNotOptimize(r.Cours.data());
    }
    state.counters["pic_Mo"] = double(PicMemoireOctets([] {
                                   TEnregistrementsUniv r = CopierEnregistrementsUniv();
                                   benchmark::DoNotOptimize(r.Cours.data());
                               })) /
                               1e6;
}
BENCHMARK(BM_PlanningUniversite_Construction_Baseline)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(orv::bench::IterationsFigures(3));

// --- reading by number ---

template <class T, class X>
void LireArticlesUniv(benchmark::State& state, X* ATable) {
    // The table must hold at least one record, since the modulo below would otherwise divide by
    // zero. The bound is read once, which is valid because nothing is inserted during the loop.
    const uint32_t max = ATable->NumeroMax();
    // Both readers start the generator from 11 and so follow the same draws. With ten records and
    // no gap in the numbers, a draw of 25 reads number 6 here and index 5 in the vector, which is
    // the same sixth record.
    Lcg g{11};
    T lu;
    for (auto _ : state) {
        // The modulo gives 0 to max - 1, and adding 1 shifts it to the record numbers 1 to max.
        ATable->LireArticle(1 + g() % max, lu);
        benchmark::DoNotOptimize(lu);
    }
    // One record is read per iteration, so the items per second reported are reads per second.
    state.SetItemsProcessed(int64_t(state.iterations()));
}
// The assignment copies the whole record into lu, texts included, so the baseline also ends with a
// record of its own instead of a reference into the vector. Indices start at 0, so the draw needs
// no shift, and the vector must not be empty.
template <class T>
void LireVecteurUniv(benchmark::State& state, const std::vector<T>& AVecteur) {
    const uint32_t max = uint32_t(AVecteur.size());
    Lcg g{11};
    T lu;
    for (auto _ : state) {
        lu = AVecteur[g() % max];
        benchmark::DoNotOptimize(lu);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

// The table is looked up while the arguments are evaluated, so a first-time generation of the
// planning happens before the timed loop starts.
void BM_PlanningUniversite_LireArticleRessource(benchmark::State& state) {
    LireArticlesUniv<TypeRessource>(state, Universite().Base->ObjetRequis<TXiRessource>());
}
BENCHMARK(BM_PlanningUniversite_LireArticleRessource);
void BM_PlanningUniversite_LireArticleRessource_Baseline(benchmark::State& state) {
    LireVecteurUniv(state, EnregistrementsUniv().Ressources);
}
BENCHMARK(BM_PlanningUniversite_LireArticleRessource_Baseline);

void BM_PlanningUniversite_LireArticleCours(benchmark::State& state) {
    LireArticlesUniv<TypeCours>(state, Universite().Base->ObjetRequis<TXiCours>());
}
BENCHMARK(BM_PlanningUniversite_LireArticleCours);
void BM_PlanningUniversite_LireArticleCours_Baseline(benchmark::State& state) {
    LireVecteurUniv(state, EnregistrementsUniv().Cours);
}
BENCHMARK(BM_PlanningUniversite_LireArticleCours_Baseline);

// --- inserting the courses (16 keys) and the resources (26 keys) ---

// The university planning without students nor courses: what the courses refer to is
// there, numbered as in the full one (the generator makes them first, from the same draws).
TBaseXiOV& BaseSansCoursUniv() {
    // The planning is const but the base is reached through its pointer, which does not pass the
    // const on, so callers receive a base they can modify. Both insertion benchmarks work on this
    // same base, and each leaves its table filled with the records of its last iteration.
    static const TPlanningGenere p = [] {
        TDescriptionPlanning d = orv::bench::UniversiteFigures();
        // These sizes are changed in a local copy of the figures, so the full planning is not
        // affected.
        d.Tailles.Eleves = 0;
        d.Tailles.ElevesGrandeClasse = 0;
        d.Tailles.Cours = 0;
        return GenererPlanning(d);
    }();
    return *p.Base;
}

// After the inserts, one search per key: the table's keys take rows in unsorted and merge
// them at their first search, so that the work is the same as sorted maps'.
template <class T>
uint32_t ChercherSurChaqueCleUniv(TXiClientServeur<T>& AXi, const T& ACle) {
    // Hooks that are not comparison indexes fail the cast and are skipped. The sum has no meaning
    // of its own: it gives the caller one value that depends on every search, which DoNotOptimize
    // then keeps alive.
    uint32_t total = 0;
    for (int32_t i = 0; i < AXi.NombreHooks(); ++i)
        if (auto* index = dynamic_cast<TIndexComparaison_*>(AXi.Hook(i)))
            total += index->ChercherPremier(&ACle, 0);
    return total;
}

// The records are taken by value because their Ident is cleared here, and the shared vectors of
// EnregistrementsUniv must keep theirs for the other benchmarks.
template <class T, class X>
void InsererUniv(benchmark::State& state, X* ATable, std::vector<T> AEnregistrements) {
    for (auto& e : AEnregistrements) e.Ident = 0;
    for (auto _ : state) {
        // Emptying the table is kept out of the time, but it has to happen in every iteration:
        // otherwise the records of successive iterations would pile up and each pass would insert
        // into a larger table.
        state.PauseTiming();
        ATable->Vider();
        state.ResumeTiming();
        // Each record is inserted through a fresh copy, so whatever AjouterArticle writes into it
        // does not reach the vector and the next iteration starts again with Ident at 0.
        for (T e : AEnregistrements) ATable->AjouterArticle(e);
        // The middle record serves as the search key, index 250 for 501 records, so the vector
        // must not be empty. These searches stay inside the timed part because they make the keys
        // finish their pending work.
        benchmark::DoNotOptimize(
            ChercherSurChaqueCleUniv<T>(*ATable, AEnregistrements[AEnregistrements.size() / 2]));
    }
    // Items are records, not iterations: 3 iterations over 1,000 records count as 3,000, which
    // makes the rate comparable with that of InsererStdUniv.
    state.SetItemsProcessed(int64_t(state.iterations() * AEnregistrements.size()));
}

void BM_PlanningUniversite_InsertionCours(benchmark::State& state) {
    // A copy, so that clearing the memo numbers leaves the shared records as they were.
    std::vector<TypeCours> cours = EnregistrementsUniv().Cours;
    for (auto& c : cours) c.NumeroMemo = 0;  // the base without courses holds no memo
    InsererUniv(state, BaseSansCoursUniv().ObjetRequis<TXiCours>(), std::move(cours));
}
BENCHMARK(BM_PlanningUniversite_InsertionCours)->Unit(benchmark::kMillisecond);

void BM_PlanningUniversite_InsertionRessources(benchmark::State& state) {
    InsererUniv(state, BaseSansCoursUniv().ObjetRequis<TXiRessource>(), EnregistrementsUniv().Ressources);
}
BENCHMARK(BM_PlanningUniversite_InsertionRessources)->Unit(benchmark::kMillisecond);

// The baseline: a key is a list of numbers and texts compared in the same collation, then
// the record number, in a std::multimap per key over a vector of the records.
struct CleUniv {
    // All four numbers take part in every comparison. A key that uses fewer leaves the rest at 0,
    // where they tie and decide nothing.
    std::array<int64_t, 4> v{};
    std::array<QString, 3> t;
    size_t nt = 0;  // texts the key compares
    uint32_t n = 0;
};
// Numbers are compared first and texts only when all four tie: {2, 0, 0, 0} comes before {3, 0, 0,
// 0} whatever their texts. The count of texts is taken from x alone, so both keys must have the
// same shape. That holds because each multimap receives its keys from a single key function.
int ComparerChampsUniv(const CleUniv& x, const CleUniv& y) {
    for (size_t i = 0; i < x.v.size(); ++i)
        if (x.v[i] != y.v[i]) return x.v[i] < y.v[i] ? -1 : 1;
    for (size_t i = 0; i < x.nt; ++i)
        if (const int c = AnsiCompareText(x.t[i], y.t[i])) return c;
    return 0;
}
struct ComparerCleUniv {
    // Equal fields fall back on the record number, so rows 4 and 9 with the same subject are kept
    // as 4 then 9. As each record has its own number, two entries of one map are never equivalent.
    bool operator()(const CleUniv& x, const CleUniv& y) const {
        if (const int c = ComparerChampsUniv(x, y)) return c < 0;
        return x.n < y.n;
    }
};

// ACles decides how many multimaps are maintained, one per key function, and every record is
// entered in each of them before it joins the vector.
template <class T>
void InsererStdUniv(benchmark::State& state, const std::vector<T>& AEnregistrements,
                    const std::vector<std::function<CleUniv(const T&)>>& ACles) {
    for (auto _ : state) {
        // The vector and the maps are declared inside the loop, so each iteration starts empty and
        // its time includes freeing them.
        std::vector<T> articles;
        articles.reserve(AEnregistrements.size());
        std::vector<std::multimap<CleUniv, uint32_t, ComparerCleUniv>> cles(ACles.size());
        for (const T& e : AEnregistrements) {
            // The record is appended after its keys are made, so its number is the current size
            // plus one: the first record gets 1, as in the tables.
            const uint32_t n = uint32_t(articles.size() + 1);
            for (size_t k = 0; k < ACles.size(); ++k) {
                CleUniv c = ACles[k](e);
                // The key functions leave n at 0, so it must be set before the key enters the map,
                // where it can no longer change and is part of the order.
                c.n = n;
                cles[k].emplace(std::move(c), n);
            }
            articles.push_back(e);
        }
        benchmark::DoNotOptimize(cles.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations() * AEnregistrements.size()));
}

// A purely numeric key: NUniv(5) gives {5, 0, 0, 0}, and nt stays 0 so that no text is compared.
CleUniv NUniv(int64_t a, int64_t b = 0, int64_t c = 0, int64_t d = 0) {
    CleUniv r;
    r.v = {a, b, c, d};
    return r;
}
// One number followed by texts, in the order in which they are compared. At most three texts fit
// in the array. With a first value of 2, a name and a code, the key holds {2, 0, 0, 0} and two
// texts, and nt is 2. Passing 0 for every record makes the order depend on the texts alone.
CleUniv TUniv(int64_t a, std::initializer_list<QString> textes) {
    CleUniv r;
    r.v[0] = a;
    for (const QString& t : textes) r.t[r.nt++] = t;
    return r;
}

void BM_PlanningUniversite_InsertionCours_Baseline(benchmark::State& state) {
    using C = TypeCours;
    // Each function stands for one key, and its argument order is the sort order. In the first,
    // negating DansDomaine puts courses with the flag set before the others, since true gives 0
    // and false gives 1.
    const std::vector<std::function<CleUniv(const C&)>> cles = {
        [](const C& c) { return NUniv(!c.DansDomaine, c.Etat, int64_t(c.ParenteCours)); },
        [](const C& c) { return NUniv(c.NumeroMatiere); },
        [](const C& c) { return NUniv(c.Place); },
        [](const C& c) { return NUniv(c.DernierModifiant); },
        [](const C& c) { return NUniv(int64_t(c.ParenteCours)); },
        [](const C& c) { return NUniv(c.Proprietaire, int64_t(c.Protection)); },
        [](const C& c) { return NUniv(c.NumeroMemo); },
        [](const C& c) { return NUniv(int64_t(c.GenreCreateur), c.Createur); },
        [](const C& c) { return NUniv(int64_t(c.GenreDernierModifiant), c.DernierModifiant); },
        [](const C& c) { return NUniv(c.NumeroCoursCopie); },
        [](const C& c) { return NUniv(c.NumeroPonderation); },
        [](const C& c) { return NUniv(c.NumeroPonderationT2); },
        [](const C& c) { return NUniv(c.NumeroRegroupement); },
        [](const C& c) { return NUniv(c.NumeroRessourceEchec); },
        [](const C& c) { return NUniv(c.NumeroSite); },
        [](const C& c) { return NUniv(c.NumeroTypologie); },
    };
    InsererStdUniv(state, EnregistrementsUniv().Cours, cles);
}
BENCHMARK(BM_PlanningUniversite_InsertionCours_Baseline)->Unit(benchmark::kMillisecond);

void BM_PlanningUniversite_InsertionRessources_Baseline(benchmark::State& state) {
    using R = TypeRessource;
    // The lambdas below capture this helper by value, so each std::function carries its own copy.
    auto g = [](const R& r) { return int64_t(r.Genre); };
    const std::vector<std::function<CleUniv(const R&)>> cles = {
        [=](const R& r) { return NUniv(g(r)); },
        [=](const R& r) {
            // The genre comes first, so that resources of one genre are contiguous. The later
            // texts separate homonyms: two equal surnames are ordered by first name, then by code.
            return TUniv(g(r), {r.Nom, r.Prenom, r.Code});
        },
        [=](const R& r) {
            return TUniv(g(r), {r.Code, r.Nom});
        },
        [=](const R& r) {
            return TUniv(g(r), {r.Prenom, r.Nom});
        },
        [=](const R& r) { return TUniv(g(r), {r.Email}); },
        [=](const R& r) { return TUniv(0, {r.Nom}); },
        [=](const R& r) {
            return TUniv(g(r), {r.Nom, r.Code});
        },
        [=](const R& r) { return NUniv(g(r), r.Ident); },
        [=](const R& r) { return TUniv(g(r), {r.Code}); },
        [=](const R& r) { return TUniv(0, {r.Identifiant}); },
        [=](const R& r) { return TUniv(0, {r.IdentifiantCAS}); },
        [=](const R& r) { return TUniv(g(r), {r.Identifiant}); },
        [=](const R& r) { return TUniv(g(r), {r.IdentifiantCAS}); },
        [=](const R& r) { return NUniv(r.Proprietaire); },
        [=](const R& r) { return NUniv(r.Adresse.Ville); },
        [=](const R& r) { return NUniv(r.Adresse.NumeroPays); },
        [=](const R& r) { return TUniv(0, {r.IdentifiantConnexion}); },
        [=](const R& r) { return TUniv(g(r), {r.Telephone.Portable.Indicatif}); },
        [=](const R& r) {
            // The number leads, and name and code order the resources that share it: two resources
            // with 30 sort by name, both before one with 31.
            return TUniv(r.EffectifSaisi, {r.Nom, r.Code});
        },
        [=](const R& r) {
            return TUniv(r.TauxOccupation1, {r.Nom, r.Code});
        },
        [=](const R& r) { return NUniv(r.NumeroCalendrier); },
        [=](const R& r) { return NUniv(r.NumeroCivilite); },
        [=](const R& r) { return NUniv(r.CoutHoraireDefaut); },
        [=](const R& r) { return NUniv(r.Adresse.NumeroProvince); },
        [=](const R& r) { return NUniv(r.NumeroSite); },
        [=](const R& r) { return NUniv(r.NumeroStatut); },
    };
    InsererStdUniv(state, EnregistrementsUniv().Ressources, cles);
}
BENCHMARK(BM_PlanningUniversite_InsertionRessources_Baseline)->Unit(benchmark::kMillisecond);

// --- a course's relations by genre and weeks, on the busiest course ---

const TypeListeGenreRessource cGenresUniv{TypeGenreRessource::Professeur, TypeGenreRessource::TD,
                                          TypeGenreRessource::Salle};

// Shared by the table query and its baseline, so that both are asked about the same weeks.
TypeDomaine SemainesUniv() {
    TypeDomaine d;
    d.AjouterIntervalle(10, 20);
    return d;
}

// The course, the genres and the weeks are fixed before the loop, and the same list is handed to
// each call, so an iteration times the query itself. The counter is read from the last answer, and
// the baseline publishes one of the same name, which lets the two results be compared.
void BM_PlanningUniversite_RelationsDuCoursParGenresEtDomaine(benchmark::State& state) {
    auto* relations = Universite().Base->ObjetRequis<TXiRelationCours>();
    const uint32_t cours = Universite().CoursCharge;
    const TypeDomaine semaines = SemainesUniv();
    std::vector<uint32_t> liste;
    for (auto _ : state) {
        relations->ListerRelationsDuCoursParGenresEtDomaine(cours, cGenresUniv, semaines, liste);
        benchmark::DoNotOptimize(liste.data());
    }
    state.counters["relations"] = double(liste.size());
}
BENCHMARK(BM_PlanningUniversite_RelationsDuCoursParGenresEtDomaine);

void BM_PlanningUniversite_RelationsDuCoursParGenresEtDomaine_Baseline(benchmark::State& state) {
    const auto& relations = EnregistrementsUniv().Relations;
    const uint32_t cours = Universite().CoursCharge;
    const TypeDomaine semaines = SemainesUniv();
    std::vector<uint32_t> liste;
    for (auto _ : state) {
        // Clearing keeps the capacity, so after the first pass the list is refilled without
        // allocating. Without it, the matches of every iteration would add up.
        liste.clear();
        // The course number is tested first, so genre and weeks are examined only for the
        // relations of that one course. A relation is kept as soon as it shares one week with the
        // requested ones; it need not cover them all.
        for (const TypeRelationCours& r : relations)
            if (r.NumeroCours == cours && cGenresUniv.Contient(r.Genre) &&
                !r.DomaineRelation.EstDisjoint(semaines))
                liste.push_back(r.Ident);
        benchmark::DoNotOptimize(liste.data());
    }
    state.counters["relations"] = double(liste.size());
}
BENCHMARK(BM_PlanningUniversite_RelationsDuCoursParGenresEtDomaine_Baseline);

}  // namespace orv::bench_universite
