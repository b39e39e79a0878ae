// The loader of a table: what fills one in bulk, and only that, reaches the table's
// bulk protocols through it. Memory taken once for a known count, a record read where
// the table keeps it, articles set aside for records built on other threads, and
// creations whose hooks hear of them later, all at once, side by side.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "xi/Xi.h"

namespace orv {

class THookXi;

class TChargeurTable {
public:
    explicit TChargeurTable(TXi* ATable) : FTable(ATable) {}
    // Ends the deferred creations still open.
    ~TChargeurTable();
    TChargeurTable(const TChargeurTable&) = delete;
    TChargeurTable& operator=(const TChargeurTable&) = delete;

    TXi* Table() const { return FTable; }

    // Room for n more articles, for a table about to be filled in bulk: its memory is
    // taken once rather than grown article by article. Nothing observable changes.
    void Reserver(uint32_t n);
    // The record of an article not in the table yet, for a reader to fill where the table
    // will keep it: Inserer given this record takes the article as it stands, with no
    // copy. Answers the same article until it is inserted or given back; its record is
    // whatever it last held (a fresh one at first for a record with managed fields).
    void* PreparerArticle() {
        if (!FTable->FArticlePrepare) AllouerArticlePrepare();
        return FTable->ContenuArticle(FTable->FArticlePrepare);
    }
    // Gives the prepared article back, if any.
    void AbandonnerArticlePrepare();
    // Articles for a reader that builds their records on other threads, then inserts
    // them in order: ANombre articles taken at once into AArticles, their memory not
    // touched here, so that a large table's fresh pages are first written where the
    // records are built. Each is built by ConstruireArticleReserve, then inserted by
    // InsererArticleReserve or given back by AbandonnerArticleReserve.
    void ReserverArticles(uint32_t ANombre, std::vector<TArticleXi_*>& AArticles);
    // A fresh record in AArticle; touches nothing else of the table, so any thread may.
    void ConstruireArticleReserve(TArticleXi_* AArticle) const;
    // Inserer given the built article's record, which the table then keeps; 0 when a hook
    // refused, the article staying the caller's.
    uint32_t InsererArticleReserve(TArticleXi_* AArticle);
    // AConstruit: ConstruireArticleReserve was done.
    void AbandonnerArticleReserve(TArticleXi_* AArticle, bool AConstruit);
    // Creations whose hooks hear of them later, all at once (TerminerCreationsDifferees),
    // for a table read into in bulk: the reading thread then only numbers and keeps the
    // articles, and the hooks catch up side by side. Meanwhile the hooks are set aside:
    // the table's insertions refuse nothing, its lookups find none of them, and what the
    // hooks hear at the end is the table as it then stands (a record changed meanwhile as
    // changed, one deleted not at all). False, nothing changed, where a hook does not take
    // creations so, in a transaction, or with numbers to reuse.
    // Requires: the table is not emptied meanwhile, and no transaction opened meanwhile is
    // still open at the end.
    bool DebuterCreationsDifferees();
    // Tells each hook of the creations since DebuterCreationsDifferees, the hooks side by
    // side on a few threads, and gives them back to the table. Nothing when none were
    // deferred.
    void TerminerCreationsDifferees();

private:
    void AllouerArticlePrepare();

    TXi* FTable;
    bool FCreationsDifferees = false;
    uint32_t FPremierDiffere = 0;                          // the first article whose hooks have not heard
    std::vector<std::unique_ptr<THookXi>> FHooksDifferes;  // the table's, set aside
};

}  // namespace orv
