#include "load/ChargementIndexes.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/runtime/ChargementSerie.h"
#include "foundation/runtime/FilsDeFond.h"
#include "xi/Hook.h"
#include "xi/IndexComparaison.h"

namespace orv {

TChargementIndexes::TChargementIndexes(TXi* xi, TParallelismeChargement parallelisme)
    : FParallelisme(parallelisme) {
    for (int32_t i = 0; i < xi->NombreHooks(); ++i)
        if (auto* index = dynamic_cast<TIndexComparaison_*>(xi->Hook(i))) FIndexes.push_back(index);
    for (TIndexComparaison_* index : FIndexes) index->DebuterChargement();
}

TChargementIndexes::~TChargementIndexes() {
    try {
        Terminer();
    } catch (const std::bad_alloc&) {
        // Out of memory while tearing down: the program ends, as a rethrow out of a
        // destructor would make it.
        std::terminate();
    } catch (...) {
        // the read's own failure is the one reported
    }
}

TParallelismeChargement TParallelismeChargement::ParDefaut() {
    // Below 50000 entries to sort in a table, starting threads (and each its collator)
    // costs about what they spare, on a loaded machine more. A load in series sorts on
    // its own thread.
    if (ChargementEnSerie()) return {1, 50000, 4096};
    return {int32_t(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)), 50000, 4096};
}

void TChargementIndexes::TrierEnParallele(std::exception_ptr& echec, const TIndexComparaison_*& indexEchec) {
    int64_t total = 0;
    for (TIndexComparaison_* index : FIndexes) total += index->NombreChargesATrier();
    const int32_t fils = FParallelisme.Fils;
    if (total < FParallelisme.MinEntrees || fils < 2) return;
    // Each index in parts as its share of the entries, so that the threads finish together.
    struct TTache {
        TIndexComparaison_* Index;
        int32_t Partie;
    };
    std::vector<TTache> taches;
    for (TIndexComparaison_* index : FIndexes) {
        const int32_t n = index->NombreChargesATrier();
        if (n == 0) continue;
        const int64_t part = (int64_t(fils) * n + total / 2) / total;
        const int32_t parties =
            int32_t(std::clamp<int64_t>(part, 1, std::max(1, n / std::max(1, FParallelisme.MinPartie))));
        for (int32_t k = 0, nb = index->PreparerTriCharges(parties); k < nb; ++k)
            taches.push_back({index, k});
    }
    // The reading thread takes parts too; what a part raises waits for the others to end,
    // and the first in part order is answered, whatever thread met it.
    std::vector<std::exception_ptr> echecs(taches.size());
    std::atomic<size_t> suivante{0};
    auto travailler = [&] {
        for (size_t t; (t = suivante.fetch_add(1)) < taches.size();) {
            try {
                taches[t].Index->TrierPartieCharges(taches[t].Partie);
            } catch (...) {
                echecs[t] = std::current_exception();
            }
        }
    };
    // On kept threads; a helper that has not begun when this thread is done is taken back.
    std::vector<std::unique_ptr<TTacheDeFond>> aides;
    for (size_t i = 1; i < std::min(taches.size(), size_t(fils)); ++i)
        aides.push_back(TTacheDeFond::Lancer(travailler));
    travailler();
    aides.clear();
    // Tasks follow the indexes' order: the indexes before the first that raised are sorted.
    for (size_t t = 0; t < taches.size(); ++t) {
        if (!echecs[t]) continue;
        echec = echecs[t];
        indexEchec = taches[t].Index;
        bool apres = false;
        for (TIndexComparaison_* index : FIndexes) {
            apres = apres || index == indexEchec;
            if (apres) index->AbandonnerTriCharges();
        }
        return;
    }
}

bool TChargementIndexes::Terminer() {
    // What a sort raised on a helper thread is raised where that index ends its load, as
    // its sort on this thread would, after the indexes before it have ended theirs.
    std::exception_ptr echec;
    const TIndexComparaison_* indexEchec = nullptr;
    TrierEnParallele(echec, indexEchec);
    bool sansDoublon = true;
    // Every index ends its load, even after one that found a repeated key.
    for (TIndexComparaison_* index : FIndexes) {
        if (index == indexEchec) std::rethrow_exception(echec);
        sansDoublon = index->TerminerChargement() && sansDoublon;
    }
    return sansDoublon;
}

}  // namespace orv
