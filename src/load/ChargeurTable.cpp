/*
 * Fills a table in bulk by working directly on its article allocator, its hook list and its one
 * prepared article. Articles reserved in a batch are built apart, then lent to the prepared slot
 * in turn for their insertion. Deferring creations moves the hooks out of the table; ending the
 * deferral puts them back, then tells each the runs of live articles numbered since.
 */
#include "load/ChargeurTable.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/runtime/FilsDeFond.h"
#include "load/ChargementIndexes.h"
#include "xi/Hook.h"
#include "xi/HookChargement.h"

namespace orv {

TChargeurTable::~TChargeurTable() {
    TerminerCreationsDifferees();
}

void TChargeurTable::Reserver(uint32_t n) {
    // Added in 64 bits, then capped: 4,000,000,000 + 500,000,000 would wrap to 205,032,704 in 32
    // bits, where the cap gives 2,147,483,647.
    const uint64_t slots = uint64_t(FTable->NumeroMax()) + n;
    FTable->FArticles.Reserver(int32_t(std::min<uint64_t>(slots, uint64_t(INT32_MAX))));
    FTable->FAllocateurArticles.Reserver(n);
    for (auto& h : FTable->FHooks)
        if (auto* c = dynamic_cast<THookChargeable*>(h.get())) c->Reserver(n);
}

void TChargeurTable::AllouerArticlePrepare() {
    auto* a = static_cast<TArticleXi_*>(FTable->FAllocateurArticles.Allouer());
    a->FMarqueTransaction = 0;
    a->FNumeroArticle = 0;
    if (FTable->FDescription.AFinaliser) FTable->FDescription.Construire(FTable->ContenuArticle(a), nullptr);
    FTable->FArticlePrepare = a;
}

void TChargeurTable::AbandonnerArticlePrepare() {
    // The slot is emptied before the article is destroyed, so the next PreparerArticle allocates
    // another.
    if (FTable->FArticlePrepare) FTable->DetruireArticle(std::exchange(FTable->FArticlePrepare, nullptr));
}

void TChargeurTable::ReserverArticles(uint32_t ANombre, std::vector<TArticleXi_*>& AArticles) {
    TAllocateurRawObjects& allocateur = FTable->FAllocateurArticles;
    AArticles.clear();
    AArticles.reserve(ANombre);
    while (AArticles.size() < ANombre) {
        // With 10 wanted and 3 already taken singly, a run of 7 is asked for; once one is found it
        // completes the batch.
        const uint32_t reste = ANombre - uint32_t(AArticles.size());
        if (char* suite = allocateur.AllouerSuite(reste)) {
            for (uint32_t i = 0; i < reste; ++i)
                AArticles.push_back(reinterpret_cast<TArticleXi_*>(suite + size_t(i) * allocateur.Pas()));
            return;
        }
        // Recycled elements, or the rest of a block too short for the others.
        AArticles.push_back(static_cast<TArticleXi_*>(allocateur.Allouer()));
    }
}

void TChargeurTable::ConstruireArticleReserve(TArticleXi_* AArticle) const {
    FTable->FAllocateurArticles.MarquerElement(AArticle);
    AArticle->FMarqueTransaction = 0;
    AArticle->FNumeroArticle = 0;
    if (FTable->FDescription.AFinaliser)
        FTable->FDescription.Construire(FTable->ContenuArticle(AArticle), nullptr);
}

uint32_t TChargeurTable::InsererArticleReserve(TArticleXi_* AArticle) {
    // Inserer keeps the prepared article: the reserved one stands in for it meanwhile.
    struct TRemise {
        TXi* Xi;
        TArticleXi_* Prepare;
        // Runs however Inserer ends, a raise included, so the article prepared before is never
        // lost.
        ~TRemise() { Xi->FArticlePrepare = Prepare; }
    } remise{FTable, std::exchange(FTable->FArticlePrepare, AArticle)};
    return FTable->Inserer(FTable->ContenuArticle(AArticle));
}

void TChargeurTable::AbandonnerArticleReserve(TArticleXi_* AArticle, bool AConstruit) {
    if (AConstruit) {
        FTable->DetruireArticle(AArticle);
        return;
    }
    FTable->FAllocateurArticles.MarquerElement(AArticle);
    FTable->FAllocateurArticles.Liberer(AArticle);
}

bool TChargeurTable::DebuterCreationsDifferees() {
    if (FCreationsDifferees) return true;
    // New articles must be numbered in sequence from FNombreArticles + 1; a reused number would
    // fall below FPremierDiffere and its creation go untold.
    if (FTable->EstEnTransaction() || FTable->FNumerosLibres.Count() > 0) return false;
    for (const auto& h : FTable->FHooks) {
        const auto* c = dynamic_cast<const THookChargeable*>(h.get());
        if (!c || !c->AccepteCreationsDifferees()) return false;
    }
    FCreationsDifferees = true;
    FPremierDiffere = FTable->FNombreArticles + 1;
    // The table tells no hook while they are set aside: its insertions need no test.
    FHooksDifferes = std::move(FTable->FHooks);
    FTable->FHooks.clear();
    return true;
}

void TChargeurTable::TerminerCreationsDifferees() {
    if (!FCreationsDifferees) return;
    // Dropped first, so that the destructor's call after an explicit one does nothing.
    FCreationsDifferees = false;
    // Every hook set aside took deferred creations; those added meanwhile come after,
    // told of nothing.
    std::vector<THookChargeable*> hooks;
    // Taken before the vectors move: the hooks themselves stay where they are, so these pointers
    // hold.
    for (const auto& h : FHooksDifferes) hooks.push_back(dynamic_cast<THookChargeable*>(h.get()));
    std::vector<std::unique_ptr<THookXi>> ajoutes = std::move(FTable->FHooks);
    FTable->FHooks = std::move(FHooksDifferes);
    FHooksDifferes.clear();
    for (auto& h : ajoutes) FTable->FHooks.push_back(std::move(h));
    const uint32_t premier = FPremierDiffere, dernier = FTable->NumeroMax();
    if (premier > dernier || hooks.empty()) return;
    // The runs of live articles: all of them, but for a deletion meanwhile.
    std::vector<std::pair<uint32_t, uint32_t>> suites;
    if (FTable->FNombreArticles == dernier && FTable->FNumerosLibres.Count() == 0) {
        suites.emplace_back(premier, dernier);
    } else {
        // With 101 to 106 created and 104 deleted, the runs are 101-103 and 105-106.
        for (uint32_t n = premier; n <= dernier; ++n)
            if (FTable->ArticleExiste(n)) {
                if (suites.empty() || suites.back().second != n - 1)
                    suites.emplace_back(n, n);
                else
                    suites.back().second = n;
            }
    }
    // Hands each hook to a single thread, which tells it the runs in ascending order.
    std::atomic<size_t> suivant{0};
    const auto travailler = [&] {
        for (size_t i; (i = suivant.fetch_add(1, std::memory_order_relaxed)) < hooks.size();)
            for (const auto& [debut, fin] : suites) hooks[i]->CreerDifferees(debut, fin);
    };
    // A few creations are told on this thread; more, by the kept threads too, a hook each,
    // as a load sorts its indexes.
    const TParallelismeChargement parallelisme = TParallelismeChargement::ParDefaut();
    // Counts one entry per number and hook: at a threshold of 50000, 20000 numbers stay on this
    // thread for 2 hooks (40000) but are shared for 3 (60000).
    const uint64_t travail = uint64_t(dernier - premier + 1) * hooks.size();
    const size_t fils =
        travail < uint64_t(parallelisme.MinEntrees) ? 1 : std::min(hooks.size(), size_t(parallelisme.Fils));
    // Declared after the locals the helpers use by reference, so it is destroyed before them even
    // if this thread's own share raises.
    std::vector<std::unique_ptr<TTacheDeFond>> aides;
    for (size_t i = 1; i < fils; ++i) aides.push_back(TTacheDeFond::Lancer(travailler));
    travailler();
    aides.clear();
}

}  // namespace orv
