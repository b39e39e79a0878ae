/*
 * Keeps the undo chain of a transactional collection: records run newest first through Next, and
 * each open level marks where its own begin. A full backup owns a malloc'ed array until its
 * Position becomes -1, which every path that frees or restores that array sets.
 */
#include "xi/CollectionTransactionnelle.h"

namespace orv {

template class TCollection_Transactionnelle<uint32_t>;
template class TCollection_Transactionnelle<TArticleXi_*>;

TJournalRollback::~TJournalRollback() {
    while (FOp) {
        TypeOpRollback* r = FOp;
        FOp = r->Next;
        LibererOp(r);
    }
    FNiveaux.clear();
}

void TJournalRollback::LibererOp(TypeOpRollback* r) {
    // A Position of 0 is still a live backup, of an empty collection; only -1 means the array is
    // gone, which prevents a second free.
    if (r->Genre == TypeGenreRollback::opRestore && r->Position >= 0) {
        std::free(reinterpret_cast<void*>(uintptr_t(r->Valeur)));
        r->Position = -1;
        --FNbBackups;
    }
    Liberer(r);
}

void TJournalRollback::SauverTout(int32_t count, void* items) {
    auto* r = static_cast<TypeOpRollback*>(Allouer());
    r->Genre = TypeGenreRollback::opRestore;
    r->Next = FOp;
    r->Position = count;
    r->Valeur = uint64_t(reinterpret_cast<uintptr_t>(items));
    FOp = r;
    // From here Enregistrer adds nothing for this level, since restoring the array undoes any
    // later change.
    FNiveaux.back().FullBackup = r;
    ++FNbBackups;
}

void TJournalRollback::CommitNiveau() {
    TTransaction& courant = FNiveaux.back();
    if (courant.FullBackup) {
        TTransaction& englobant = FNiveaux[FNiveaux.size() - 2];
        if (!englobant.FullBackup) {
            // The enclosing level's older records stay below the backup, so its rollback restores
            // the array first, then undoes them.
            englobant.FullBackup = courant.FullBackup;
        } else {
            // The enclosing backup restores an older state: this one is useless.
            TypeOpRollback* r = courant.FullBackup;
            std::free(reinterpret_cast<void*>(uintptr_t(r->Valeur)));
            // The spent record stays chained; rollback skips it.
            r->Position = -1;
            --FNbBackups;
        }
    }
    FNiveaux.pop_back();
}

void TJournalRollback::TerminerTrans() {
    TTransaction& courant = FNiveaux.back();
    if (courant.FullBackup && courant.FullBackup->Position >= 0) {
        std::free(reinterpret_cast<void*>(uintptr_t(courant.FullBackup->Valeur)));
        courant.FullBackup->Position = -1;
        --FNbBackups;
    }
    FNiveaux.pop_back();
}

TJournalRollback* TJournalRollback::Nouveau() {
    return new TJournalRollback;
}

void TJournalRollback::LibererRecords() {
    while (FOp) {
        TypeOpRollback* r = FOp;
        FOp = r->Next;
        LibererOp(r);
    }
    // A few small blocks are kept; what a long level took goes back to the heap.
    if (PlusDeTroisBlocs()) Clear();
}

void TEnsemble_Transactionnel::AssignSorted(const uint32_t* valeurs, int32_t nombre) {
    // Inside a level this leaves a full backup, so the insertions below journal nothing. Given 3,
    // 3, 7 the set holds 3, 7; given 3, 7, 5 it throws, still holding 3, 7.
    Clear();
    for (int32_t i = 0; i < nombre; ++i) {
        if (i > 0 && valeurs[i] < valeurs[i - 1]) throw ERangeError(XiTransac_RS_ListeNonTriee);
        if (i > 0 && valeurs[i] == valeurs[i - 1]) continue;
        InsererA(FCount, valeurs[i]);
    }
}

}  // namespace orv
