// The sorts of an index's entries that are the same for every key, compiled once in
// IndexComparaison.cpp: the entry order of an index on a routine, the sort by codes of a
// key of integers, and the entries and runs of a load's sort in parts.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "xi/ComparaisonsIndex.h"
#include "xi/MergeSort.h"
#include "xi/Xi.h"

namespace orv {

// The entry order of an index on a routine, reached through the index: the sort of
// pending entries is compiled once for every such index, and a comparison costs one
// indirect call beside the records it reaches. Where the key's order is a
// routine, the sort calls it straight on the two records (OffsetContenu into each
// article), and the index only orders the entries of equal keys (Comparer).
struct TOrdreEntrees {
    int32_t (*Comparer)(const void* index, const TArticleXi_* a, const TArticleXi_* b);
    const void* Index;
    TComparaisonRoutine::TComparer Routine = nullptr;
    const void* Donnees = nullptr;
    uint32_t OffsetContenu = 0;
    int32_t operator()(const TArticleXi_* a, const TArticleXi_* b) const {
        if (Routine && a != b) {
            const char* ra = reinterpret_cast<const char*>(a) + OffsetContenu;
            const char* rb = reinterpret_cast<const char*>(b) + OffsetContenu;
            if (const int32_t c = Routine(Donnees, ra, rb, 0)) return c;
        }
        return Comparer(Index, a, b);
    }
};
extern template class TMergeSort<TArticleXi_*, TOrdreEntrees>;

// An entry of the sort of a key of integers: the key's code (TCle::Code) and its article.
struct TEntreeCodee {
    uint64_t Code;
    TArticleXi_* Article;
};
// Sorts entrees[0..nombre) by code, stably, in one pass per byte in which the codes differ,
// `tampon` (room for as many) serving the passes; answers where the sorted entries are,
// entrees or tampon.
TEntreeCodee* TrierEntreesCodees(TEntreeCodee* entrees, TEntreeCodee* tampon, size_t nombre);

// The entries of a load's sort, the same for every key: declared outside the index
// template, so that their containers are compiled once, not once for each of the
// planning's keys.

// A unique entry appended by a load, with the sort prefix of its key.
struct TEntreeChargeeIndex {
    uint32_t Numero;
    uint64_t Prefixe;
};
// An appended entry while the load sorts them: beside its prefix, the suite of that
// prefix (where the key's text has one and the prefix is complete) and its record, so
// that most comparisons reach no record and the others no slot.
struct TEntreeTrieeIndex {
    uint64_t Prefixe;
    uint64_t Suite;
    const void* Record;
    uint32_t Numero;
};
// A run of the appended entries being sorted: [Debut, Fin) of its level's array, and
// whether its sort or merges met two equal keys.
struct TPartieTriIndex {
    int32_t Debut;
    int32_t Fin;
    bool Repetee;
};
// The runs of one level of the merges: the parts sorted first, then each level's runs
// merged two by two (the last alone, copied) into the next, alternately in FTriees and
// FFusion, until one run holds everything. A run is merged by the thread that ends the
// second of its two halves: the first to end notes it in Arrivees and stops there.
struct TNiveauTriIndex {
    std::vector<TPartieTriIndex> Parties;
    std::unique_ptr<std::atomic<uint8_t>[]> Arrivees;
};

}  // namespace orv

extern template class std::vector<orv::TEntreeChargeeIndex>;
extern template class std::vector<orv::TEntreeTrieeIndex>;
extern template class std::vector<orv::TPartieTriIndex>;
