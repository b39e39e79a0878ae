// The build of a table's sorted indexes at the end of a load: every entry appended
// unchecked while the table is read, then each index sorted once, in parts on a few
// threads.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "xi/Xi.h"

namespace orv {

class TIndexComparaison_;

// The sorts at the end of a load (TChargementIndexes) run on Fils threads at most (the
// reading one among them), when the table has MinEntrees entries at least to sort, each
// index cut in parts of MinPartie entries at least; the indexes are the same, only the
// time taken differs.
struct TParallelismeChargement {
    int32_t Fils;
    int64_t MinEntrees;
    int32_t MinPartie;
    // The machine's threads, up to 8 (one for a load in series); from 50000 entries, in
    // parts of 4096 or more.
    static TParallelismeChargement ParDefaut();
};

// A table read into it from empty (a base load, an opening): its unique indexes take
// the articles unchecked and are each built once, by one sort, at the end, rather than
// searched at every creation. Lookups meanwhile still see every article read.
class TChargementIndexes {
public:
    // Begins on every sorted index. Requires: the table is empty.
    explicit TChargementIndexes(TXi* xi,
                                TParallelismeChargement parallelisme = TParallelismeChargement::ParDefaut());
    // Ends what Terminer did not (after a raised read), whatever it finds.
    ~TChargementIndexes();
    TChargementIndexes(const TChargementIndexes&) = delete;
    TChargementIndexes& operator=(const TChargementIndexes&) = delete;
    // Builds the indexes. False when one found a repeated unique key (or a refusal it
    // cannot vouch for): the table then holds what a search at each creation would have
    // refused, and must be read again without a load.
    bool Terminer();

private:
    // The sorts of the indexes' appended entries, in parts on a few threads. `echec`: what
    // the first index to fail raised (its parts and the later indexes' are dropped).
    void TrierEnParallele(std::exception_ptr& echec, const TIndexComparaison_*& indexEchec);
    std::vector<TIndexComparaison_*> FIndexes;
    TParallelismeChargement FParallelisme;
};

}  // namespace orv
