// Transactional collections: growable arrays of 32-bit values or article references
// that, while a level is open, journal what undoes each change, and commit a level
// into the enclosing one or roll it back exactly. Emptying a collection inside a level
// keeps the whole array once instead of journaling every removal. The tables' slot
// lists and free-number sets and the indexes' lists are such collections.
#pragma once

#include <QString>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"
#include "xi/Allocateur.h"

namespace orv {

ORV_RESOURCESTRING(XiTransac_RS_ListeNonTriee,
                   u"Liste non triée en argument de TEnsemble_Transactionnel.AssignSorted");

enum class TypeGenreRollback : uint8_t { opInsert, opDel, opMove, opRestore, opSet };

// One undo record. For opRestore, Position holds the saved count (-1 once consumed or
// freed) and Valeur the saved array.
struct TypeOpRollback {
    TypeGenreRollback Genre;
    TypeOpRollback* Next;  // the record before this one
    int32_t Position;
    uint64_t Valeur;
};

// The undo records of one collection, with its stack of open levels. Records come from
// the journal's own block allocator.
class TJournalRollback : public TAllocateurParBloc {
public:
    struct TTransaction {
        TypeOpRollback* PrevOp;      // newest record when the level was opened
        TypeOpRollback* FullBackup;  // the level's full backup, or nullptr
    };

    TJournalRollback() : TAllocateurParBloc(sizeof(TypeOpRollback), 3) {}
    ~TJournalRollback() override;

    void InitNewTrans() { FNiveaux.push_back({FOp, nullptr}); }
    // Journals one undo step, unless the innermost level already keeps a full backup.
    void Enregistrer(TypeGenreRollback genre, int32_t position, uint64_t valeur) {
        if (FNiveaux.back().FullBackup) return;
        auto* r = static_cast<TypeOpRollback*>(Allouer());
        r->Genre = genre;
        r->Next = FOp;
        r->Position = position;
        r->Valeur = valeur;
        FOp = r;
    }
    bool CourantAvecBackup() const { return FNiveaux.back().FullBackup != nullptr; }
    // Takes over `items` (malloc'ed) as the innermost level's full backup.
    void SauverTout(int32_t count, void* items);
    // Closes the innermost level, its records now belonging to the enclosing one.
    void CommitNiveau();
    // Closes the innermost level, freeing its full backup when not consumed.
    void TerminerTrans();
    // After the last level: every record given back, for the journal to serve the next
    // outermost level without reaching the heap; the blocks of a large one are freed.
    void Recycler() {
        FNiveaux.clear();
        // Most levels journal a change or two and keep the few blocks they had: their
        // records go back here, without a call each.
        while (FOp) {
            TypeOpRollback* r = FOp;
            FOp = r->Next;
            if (r->Genre == TypeGenreRollback::opRestore)
                LibererOp(r);
            else
                Liberer(r);
        }
        if (PlusDeTroisBlocs()) LibererRecords();
    }
    // A journal for a collection that has none at hand.
    static TJournalRollback* Nouveau();

    uint32_t NbTrans() const { return uint32_t(FNiveaux.size()); }
    uint32_t NbBackups() const { return FNbBackups; }

    uint32_t FNbBackups = 0;
    TypeOpRollback* FOp = nullptr;  // newest record
    std::vector<TTransaction> FNiveaux;

    // Gives one record back, freeing the array of a live full backup.
    void LibererOp(TypeOpRollback* r);

private:
    bool PlusDeTroisBlocs() const {
        const TypeBlocMemoire* b = FDernierBloc;
        for (int i = 0; i < 3 && b; ++i) b = b->BlocPrecedent;
        return b != nullptr;
    }
    void LibererRecords();
};

template <class T>
class TCollection_Transactionnelle {
    static_assert(sizeof(T) <= sizeof(uint64_t) && std::is_trivially_copyable_v<T>);

public:
    TCollection_Transactionnelle() = default;
    ~TCollection_Transactionnelle() {
        delete FJournal;
        delete FJournalLibre;
        std::free(FItems);
    }
    TCollection_Transactionnelle(const TCollection_Transactionnelle&) = delete;
    TCollection_Transactionnelle& operator=(const TCollection_Transactionnelle&) = delete;

    int32_t Count() const { return FCount; }
    int32_t Capacity() const { return FCapacity; }
    const T* begin() const { return FItems; }
    const T* end() const { return FItems + FCount; }
    T operator[](int32_t i) const { return FItems[i]; }
    bool EnTransaction() const { return FJournal != nullptr || FNiveauxEnAttente > 0; }
    const TJournalRollback* Journal() const { return FJournal; }

    // Requires: 0 <= p <= Count.
    void InsererA(int32_t p, T v) {
        ORV_REQUIRE(0 <= p && p <= FCount);
        if (FCount == FCapacity) Agrandir();
        if (p < FCount) std::memmove(FItems + p + 1, FItems + p, size_t(FCount - p) * sizeof(T));
        FItems[p] = v;
        ++FCount;
        if (Journalise()) FJournal->Enregistrer(TypeGenreRollback::opDel, p, Bits(v));
    }
    // Requires: 0 <= p < Count.
    T Delete(int32_t p) {
        ORV_REQUIRE(0 <= p && p < FCount);
        const T v = FItems[p];
        --FCount;
        if (p < FCount) std::memmove(FItems + p, FItems + p + 1, size_t(FCount - p) * sizeof(T));
        FItems[FCount] = T{};
        if (Journalise()) FJournal->Enregistrer(TypeGenreRollback::opInsert, p, Bits(v));
        return v;
    }
    // Removes the values at `positions` (ascending, distinct, each below Count) in one
    // pass. Journaled as the same removals made one by one from the lowest, so that a
    // rollback puts each back where it was.
    void RetirerPositions(const std::vector<int32_t>& positions) {
        if (positions.empty()) return;
        ORV_REQUIRE(positions.front() >= 0 && positions.back() < FCount);
        if (Journalise())
            for (size_t k = 0; k < positions.size(); ++k)
                FJournal->Enregistrer(TypeGenreRollback::opInsert, positions[k] - int32_t(k),
                                      Bits(FItems[positions[k]]));
        int32_t ecrit = positions.front();
        size_t k = 0;
        for (int32_t lu = ecrit; lu < FCount; ++lu) {
            if (k < positions.size() && positions[k] == lu) {
                ++k;
                continue;
            }
            FItems[ecrit++] = FItems[lu];
        }
        for (int32_t i = ecrit; i < FCount; ++i) FItems[i] = T{};
        FCount = ecrit;
    }
    // Moves the value at `from` to `to`, shifting the values between by one.
    // Requires: 0 <= from, to < Count.
    void Deplacer(int32_t from, int32_t to) {
        ORV_REQUIRE(0 <= from && from < FCount && 0 <= to && to < FCount);
        if (from == to) return;
        const T v = FItems[from];
        if (from < to)
            std::memmove(FItems + from, FItems + from + 1, size_t(to - from) * sizeof(T));
        else
            std::memmove(FItems + to + 1, FItems + to, size_t(from - to) * sizeof(T));
        FItems[to] = v;
        if (Journalise()) FJournal->Enregistrer(TypeGenreRollback::opMove, to, uint64_t(from));
    }
    // Inside a level the first clear keeps the array as the level's full backup.
    void Clear() {
        if (!Journalise()) {
            FCount = 0;
            return;
        }
        if (!FJournal->CourantAvecBackup())
            FJournal->SauverTout(FCount, FItems);
        else
            std::free(FItems);
        FItems = nullptr;
        FCount = FCapacity = 0;
    }
    // Not journaled: resizes the array, cutting the count to it.
    void Grow(int32_t longueur) {
        Reallouer(longueur);
        if (FCount > longueur) FCount = longueur;
    }
    // Not journaled: room for at least `capacite` values, the values kept.
    void Reserver(int32_t capacite) {
        if (capacite > FCapacity) Reallouer(capacite);
    }
    std::vector<T> Items() const { return std::vector<T>(FItems, FItems + FCount); }
    bool IsEqual(const T* valeurs, int32_t nombre) const {
        return nombre == FCount &&
               (nombre == 0 || std::memcmp(valeurs, FItems, size_t(nombre) * sizeof(T)) == 0);
    }

    // Most levels change nothing (an index of a table changed elsewhere): a level is only
    // counted until its first change, which gives it its place in the journal.
    void InitTrans() { ++FNiveauxEnAttente; }
    // Requires (Commit, Rollback): a level opened by InitTrans.
    void Commit() {
        if (FNiveauxEnAttente > 0) {
            --FNiveauxEnAttente;
            return;
        }
        ORV_REQUIRE(FJournal != nullptr);
        if (FJournal->NbTrans() == 1) {
            Ranger(std::exchange(FJournal, nullptr));
        } else {
            FJournal->CommitNiveau();
        }
    }
    void Rollback() {
        if (FNiveauxEnAttente > 0) {
            --FNiveauxEnAttente;  // it journaled nothing, so nothing to undo
            return;
        }
        ORV_REQUIRE(FJournal != nullptr);
        TJournalRollback* j = FJournal;
        FJournal = nullptr;  // undo steps are not journaled
        TJournalRollback::TTransaction& niveau = j->FNiveaux.back();
        if (niveau.FullBackup) {
            while (j->FOp != niveau.FullBackup) {
                TypeOpRollback* r = j->FOp;
                j->FOp = r->Next;
                j->LibererOp(r);
            }
        }
        while (j->FOp != niveau.PrevOp) {
            TypeOpRollback* r = j->FOp;
            j->FOp = r->Next;
            if (r->Genre == TypeGenreRollback::opRestore) {
                if (r->Position >= 0) {
                    std::free(FItems);
                    FItems = reinterpret_cast<T*>(uintptr_t(r->Valeur));
                    FCount = FCapacity = r->Position;
                    r->Position = -1;
                    --j->FNbBackups;
                }
                niveau.FullBackup = nullptr;
            } else {
                AppliquerAnnulation(r->Genre, r->Position, r->Valeur);
            }
            j->LibererOp(r);
        }
        if (j->NbTrans() == 1) {
            Ranger(j);
        } else {
            j->TerminerTrans();
            FJournal = j;
        }
    }

protected:
    static uint64_t Bits(T v) {
        uint64_t b = 0;
        std::memcpy(&b, &v, sizeof(T));
        return b;
    }
    static T DeBits(uint64_t b) {
        T v;
        std::memcpy(&v, &b, sizeof(T));
        return v;
    }
    void SetValJ(int32_t p, T v) {
        ORV_REQUIRE(0 <= p && p < FCount);
        if (Journalise()) FJournal->Enregistrer(TypeGenreRollback::opSet, p, Bits(FItems[p]));
        FItems[p] = v;
    }
    void AppliquerAnnulation(TypeGenreRollback genre, int32_t position, uint64_t valeur) {
        switch (genre) {
            case TypeGenreRollback::opInsert:
                InsererA(position, DeBits(valeur));
                break;
            case TypeGenreRollback::opDel:
                Delete(position);
                break;
            case TypeGenreRollback::opMove:
                Deplacer(position, int32_t(valeur));
                break;
            case TypeGenreRollback::opSet:
                FItems[position] = DeBits(valeur);
                break;
            case TypeGenreRollback::opRestore:
                break;
        }
    }
    // Whether a change is journaled; the levels still only counted take their place in
    // the journal first, innermost last, all beginning at this change.
    bool Journalise() {
        if (FNiveauxEnAttente > 0) OuvrirNiveauxEnAttente();
        return FJournal != nullptr;
    }
    void OuvrirNiveauxEnAttente() {
        if (!FJournal)
            FJournal = FJournalLibre ? std::exchange(FJournalLibre, nullptr) : TJournalRollback::Nouveau();
        for (; FNiveauxEnAttente > 0; --FNiveauxEnAttente) FJournal->InitNewTrans();
    }
    // The journal of a closed outermost level, kept for the next one.
    void Ranger(TJournalRollback* j) {
        j->Recycler();
        delete FJournalLibre;
        FJournalLibre = j;
    }
    void Agrandir() { Reallouer(FCapacity == 0 ? 20 : FCapacity + FCapacity / 2 + 1); }
    void Reallouer(int32_t capacite) {
        if (capacite == 0) {
            std::free(FItems);
            FItems = nullptr;
        } else {
            void* p = std::realloc(FItems, size_t(capacite) * sizeof(T));
            if (!p) throw std::bad_alloc();
            FItems = static_cast<T*>(p);
        }
        FCapacity = capacite;
    }

    int32_t FCount = 0;
    int32_t FCapacity = 0;
    T* FItems = nullptr;
    TJournalRollback* FJournal = nullptr;       // nullptr until a level journals a change
    int32_t FNiveauxEnAttente = 0;              // innermost levels opened that journaled nothing yet
    TJournalRollback* FJournalLibre = nullptr;  // empty, for the next outermost level
};

// The two collections of the tables, article numbers and slots, compile once, in
// CollectionTransactionnelle.cpp.
struct TArticleXi_;
extern template class TCollection_Transactionnelle<uint32_t>;
extern template class TCollection_Transactionnelle<TArticleXi_*>;

class TCollection_Transactionnelle_Cardinal : public TCollection_Transactionnelle<uint32_t> {
public:
    virtual ~TCollection_Transactionnelle_Cardinal() = default;
    virtual void Retirer(uint32_t valeur) = 0;
    uint32_t GetVal(int32_t position) const { return FItems[position]; }
};

// A list in caller order.
class TListe_Transactionnelle : public TCollection_Transactionnelle_Cardinal {
public:
    void Append(uint32_t v) { InsererA(FCount, v); }
    void Insert(int32_t p, uint32_t v) { InsererA(p, v); }
    void MovePos(int32_t p1, int32_t p2) { Deplacer(p1, p2); }
    void SetVal(int32_t p, uint32_t v) { SetValJ(p, v); }
    bool Contains(uint32_t v) const {
        for (int32_t i = 0; i < FCount; ++i)
            if (FItems[i] == v) return true;
        return false;
    }
    // Answers the number of values removed.
    int32_t RemoveAll(uint32_t v) {
        int32_t n = 0;
        for (int32_t i = FCount - 1; i >= 0; --i)
            if (FItems[i] == v) {
                Delete(i);
                ++n;
            }
        return n;
    }
    void Retirer(uint32_t v) override { RemoveAll(v); }
    void Assign(const uint32_t* valeurs, int32_t nombre) {
        Clear();
        if (FCapacity < nombre) Reallouer(nombre + 20);
        for (int32_t i = 0; i < nombre; ++i) Append(valeurs[i]);
    }
};

// A set kept in ascending order without duplicates.
class TEnsemble_Transactionnel : public TCollection_Transactionnelle_Cardinal {
public:
    // Bisection: answers whether v is present, and its position or where it would go.
    bool PositionOuInsertion(uint32_t v, int32_t& position) const {
        int32_t lo = 0, hi = FCount;
        while (lo < hi) {
            const int32_t mid = int32_t((uint32_t(lo) + uint32_t(hi)) >> 1);
            if (FItems[mid] < v)
                lo = mid + 1;
            else
                hi = mid;
        }
        position = lo;
        return lo < FCount && FItems[lo] == v;
    }
    bool Add(uint32_t v) {
        // Ascending arrivals are the common case: append without a search.
        if (FCount == 0 || FItems[FCount - 1] < v) {
            InsererA(FCount, v);
            return true;
        }
        int32_t p;
        if (PositionOuInsertion(v, p)) return false;
        InsererA(p, v);
        return true;
    }
    bool Contains(uint32_t v) const {
        int32_t p;
        return PositionOuInsertion(v, p);
    }
    // Position of v, or -1 when absent.
    int32_t Find(uint32_t v) const {
        int32_t p;
        return PositionOuInsertion(v, p) ? p : -1;
    }
    bool Remove(uint32_t v) {
        int32_t p;
        if (!PositionOuInsertion(v, p)) return false;
        Delete(p);
        return true;
    }
    void Retirer(uint32_t v) override { Remove(v); }
    // Raises ERangeError at the first value below its predecessor.
    void AssignSorted(const uint32_t* valeurs, int32_t nombre);
    uint32_t First() const { return FItems[0]; }
    uint32_t Last() const { return FItems[FCount - 1]; }
};

// The slots of a table: slot n-1 holds article n, or nullptr.
class TListeArticlesXi : public TCollection_Transactionnelle<TArticleXi_*> {
public:
    TArticleXi_* GetVal(int32_t p) const { return FItems[p]; }
    void SetVal(int32_t p, TArticleXi_* v) { SetValJ(p, v); }
    void Append(TArticleXi_* v) {
        // A read appends every article: with room and no journal, a push is all it takes.
        if (FCount < FCapacity && !EnTransaction())
            FItems[FCount++] = v;
        else
            InsererA(FCount, v);
    }
};

}  // namespace orv
