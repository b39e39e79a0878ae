// Verification of a base of 10^5 courses referencing teachers and subjects: time per
// article, and the longest stretch the verifier runs without asking whether the user
// is waiting (the moments it may give way to the message loop).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/IterationsFigures.h"
#include "persistance/Verification.h"
#include "xi/BaseXi.h"

using namespace orv;

namespace {

// Serves for teachers and subjects alike, as both tables only need to be targets for references.
struct TypeProfVerif {
    uint32_t Ident;
    uint32_t Code;
};
// The fields are declared by name, and DeclarerReferences finds the course fields by those same
// names: renaming a member means changing the string there too.
ORV_RECORD(TypeProfVerif, ORV_CHAMP(Ident), ORV_CHAMP(Code));

struct TypeCoursVerif {
    uint32_t Ident;
    uint32_t Professeur;  // number, mandatory
    uint32_t Matiere;     // ident, optional
    int32_t Duree;
};
ORV_RECORD(TypeCoursVerif, ORV_CHAMP(Ident), ORV_CHAMP(Professeur), ORV_CHAMP(Matiere), ORV_CHAMP(Duree));

class TXiProfVerif : public TXiClientServeur<TypeProfVerif> {
    ORV_CLASSE(TXiProfVerif, TXiClientServeur<TypeProfVerif>)
public:
};

class TXiCoursVerif : public TXiClientServeur<TypeCoursVerif> {
    ORV_CLASSE(TXiCoursVerif, TXiClientServeur<TypeCoursVerif>)
public:
    // The two tables are borrowed: the base owns them, and they must exist before this one is
    // built.
    TXiCoursVerif(TXiProfVerif* profs, TXiProfVerif* matieres) : FProfs(profs), FMatieres(matieres) {}
    void DeclarerReferences() override {
        // A teacher is referenced by article number and must exist (false); a subject is
        // referenced by ident and may be absent (true), in which case the field holds 0.
        DeclarerReferencesParChamp(u"Professeur", FProfs, false);
        DeclarerReferencesParIdentParChamp(u"Matiere", FMatieres, true);
    }
    TXiProfVerif* FProfs;
    TXiProfVerif* FMatieres;
};

// A business rule: a course lasts.
class TVerifDuree : public TVerificationArticle {
    ORV_CLASSE(TVerifDuree, TVerificationArticle)
public:
    void Tester(uint32_t n, TOptionsVerificationArticle*, Ref<IErreur>& e) override {
        // Cleared first, so that a valid course leaves no error behind from an earlier article.
        e = nullptr;
        // The cast holds because this rule is added only by TVerificateurCours, which is created
        // on the course table. The generated durations run from 30 to 180, so the rule is
        // evaluated but does not fire.
        if (static_cast<TXiCoursVerif*>(FXiObj)->GetPointeurArticleExistant(n)->Duree <= 0)
            GenerationErreurStandard(QStringLiteral("Durée nulle"), n, e);
    }
};

class TVerificateurCours : public TVerificateurTable {
    ORV_CLASSE(TVerificateurCours, TVerificateurTable)
public:
    using TVerificateurTable::TVerificateurTable;
    void Initialiser() override {
        TVerificateurTable::Initialiser();
        AjouterVerificationArticle(std::make_unique<TVerifDuree>());
    }
};

// The smaller size must stay at 10,000 or more: one course in 10,000 is damaged, and the benchmark
// reports an error if the verifier finds none.
constexpr uint32_t kNombreCours = orv::bench::TailleFigures<uint32_t>(100000, 10000);
constexpr uint32_t kNombreProfs = 1500;
constexpr uint32_t kNombreMatieres = 400;

// 10^5 courses, one in 10^4 pointing to a teacher that does not exist.
class TBaseVerifiee : public TBaseXi {
public:
    TBaseVerifiee() : TBaseXi(0) {}
    void DeclarerTables() override {
        // The two referenced tables come first, since the course table receives their pointers in
        // its constructor.
        profs = AjouterTable(std::make_unique<TXiProfVerif>());
        matieres = AjouterTable(std::make_unique<TXiProfVerif>());
        cours = AjouterTable(std::make_unique<TXiCoursVerif>(profs, matieres));
    }
    TXiProfVerif* profs = nullptr;
    TXiProfVerif* matieres = nullptr;
    TXiCoursVerif* cours = nullptr;
};

class TVerificateurBench : public TVerificateurBase {
    ORV_CLASSE(TVerificateurBench, TVerificateurBase)
public:
    explicit TVerificateurBench(TBaseVerifiee* base) : TVerificateurBase(base, false, {OV_AvecMessage}) {}
    // Only the courses get a verifier; the other two tables take part as targets of their
    // references.
    void DeclarerVerificateurs() override {
        AjouterVerificateurTable(TVerificateurTable::CreerVerificateur<TVerificateurCours>(
            FBaseXi, static_cast<TBaseVerifiee*>(FBaseXi)->cours, true));
    }
};

struct BaseBench {
    // Must stay the first member: the references below are bound through it, in declaration order.
    std::unique_ptr<TBaseVerifiee> base = TBaseXi::Creer<TBaseVerifiee>();
    TXiProfVerif& profs = *base->profs;
    TXiProfVerif& matieres = *base->matieres;
    TXiCoursVerif& cours = *base->cours;
    BaseBench() {
        for (uint32_t i = 1; i <= kNombreProfs; ++i) {
            TypeProfVerif p{0, i};
            profs.AjouterArticle(p);
        }
        for (uint32_t i = 1; i <= kNombreMatieres; ++i) {
            TypeProfVerif m{0, i};
            matieres.AjouterArticle(m);
        }
        // A linear congruential generator with a fixed start, so each run verifies the same base.
        uint64_t etat = 42;
        for (uint32_t i = 1; i <= kNombreCours; ++i) {
            etat = etat * 6364136223846793005ull + 1442695040888963407ull;
            // Keeps the high 31 bits, as the low bits of such a generator repeat with short
            // periods and would show through the small moduli below.
            const uint32_t x = uint32_t(etat >> 33);
            // For x = 2,999: teacher 1 + 1,499 = 1,500, subject 2,999 % 401 = 192 and duration 30
            // + 30 * 5 = 180. Teachers stay within 1 to 1,500, while subjects start at 0, which
            // means none.
            TypeCoursVerif c{cours.ProchainIdent(), 1 + x % kNombreProfs, x % (kNombreMatieres + 1),
                             int32_t(30 + 30 * (x % 6))};
            // Teacher 1,501 is one past the last, so courses 10,000, 20,000 and so on carry a
            // reference that cannot be resolved.
            if (i % 10000 == 0) c.Professeur = kNombreProfs + 1;
            cours.Inserer(c);
        }
    }
};

BaseBench& Base() {
    // Built on the first call and shared by both benchmarks, which thus walk the same articles;
    // the construction falls outside the timed loops.
    static BaseBench b;
    return b;
}

// The moments the verifier asks whether user input waits.
using Horloge = std::chrono::steady_clock;
Horloge::time_point g_dernier;
Horloge::duration g_ecartMax;
// Stands in for the test of pending input: it measures the time since the previous call and
// answers false, so the verifier never has a reason to give way.
bool EntreeEnAttente() {
    const auto t = Horloge::now();
    g_ecartMax = std::max(g_ecartMax, t - g_dernier);
    g_dernier = t;
    return false;
}

void BM_VerificationBase(benchmark::State& state) {
    BaseBench& b = Base();
    auto v = TVerificateurBase::CreerVerificateur<TVerificateurBench>(b.base.get());
    TEtatInteractif::SetTests(&EntreeEnAttente, nullptr);
    Horloge::duration ecartMax{};
    size_t taille = 0;
    for (auto _ : state) {
        v->SetVerificationActive(true);
        // Both are restarted for each pass, so the time spent between two passes is not taken for
        // a stretch of the verifier.
        g_ecartMax = {};
        g_dernier = Horloge::now();
        Ref<IErreur> e;
        v->Verifier(nullptr, e);
        EntreeEnAttente();  // the stretch after the last test, up to the loop
        ecartMax = std::max(ecartMax, g_ecartMax);
        // A null error means that nothing was reported and counts as 0, which the check after the
        // loop turns into a failure, since the base does contain damaged courses.
        taille = e ? size_t(e->NombreResultats()) : 0;
        benchmark::DoNotOptimize(e);
    }
    // The test is global to the process and is removed here, so that code run later does not call
    // this benchmark's probe.
    TEtatInteractif::SetTests(nullptr, nullptr);
    if (taille == 0) state.SkipWithError("the damaged articles were not reported");
    state.SetItemsProcessed(int64_t(state.iterations()) * kNombreCours);
    // An inverted rate gives time per article: 100,000 courses verified in 50 ms show as 500 ns.
    state.counters["par_article"] =
        benchmark::Counter(double(kNombreCours) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ecart_max_us"] =
        double(std::chrono::duration_cast<std::chrono::microseconds>(ecartMax).count());
}
BENCHMARK(BM_VerificationBase)->Unit(benchmark::kMillisecond);

// The same walk and the same checks, without options, reports or verifier objects.
void BM_VerificationBase_Baseline(benchmark::State& state) {
    BaseBench& b = Base();
    for (auto _ : state) {
        size_t fautifs = 0, reglesViolees = 0;
        for (uint32_t n : b.cours.Numeros()) {
            const TypeCoursVerif* c = b.cours.GetPointeurArticleExistant(n);
            // A course with an invalid reference is not tested for its duration, so it is counted
            // once at most.
            if (!b.cours.ListeReferencesInvalides(c).empty())
                ++fautifs;
            else if (c->Duree <= 0)
                ++reglesViolees;
        }
        // Without a use of the two counters, the compiler could drop part of the walk being
        // measured.
        benchmark::DoNotOptimize(fautifs);
        benchmark::DoNotOptimize(reglesViolees);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kNombreCours);
    state.counters["par_article"] =
        benchmark::Counter(double(kNombreCours) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VerificationBase_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
