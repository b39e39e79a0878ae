// Where a sorted index keeps its entries: the entries not yet placed, those created
// lately outside transactions, and the placed ones in one flat array (with their sort
// prefixes beside them), all journaled by the transactions as the other collections are.
#pragma once

#include <cstdint>
#include <vector>

#include "xi/CollectionTransactionnelle.h"
#include "xi/ComparaisonsIndex.h"

namespace orv {

// The entries of an index not yet placed: article numbers in ascending order. A new
// article's number is most often above every other, and then goes at the end.
class TEntreesEnAttente : public TEnsemble_Transactionnel {
public:
    [[gnu::always_inline]] void Ajouter(uint32_t n) {
        if (!EssayerAjouterEnFin(n)) Add(n);
    }
    // The push alone: false, nothing done, where it does not apply.
    [[gnu::always_inline]] bool EssayerAjouterEnFin(uint32_t n) {
        if ((FCount > 0 && FItems[FCount - 1] >= n) || FCount >= FCapacity || EnTransaction()) return false;
        FItems[FCount++] = n;
        return true;
    }
    // Position of n, or -1. The article created last, at the end, is often the one
    // changed or removed next: it is tried before the bisection.
    int32_t Trouver(uint32_t n) const {
        if (FCount > 0 && FItems[FCount - 1] == n) return FCount - 1;
        return Find(n);
    }
};

// An entry created outside a transaction and not yet placed: its article, its sort
// prefix, and the place it goes to, before the placed entry now at that 0-based rank.
struct TEntreeRecente {
    uint32_t Numero;
    int32_t Place;
    uint64_t Prefixe;
};

// The placed entries of an index held in one flat array of numbers, where a search
// reaches every entry in one step and a transaction journals as the other collections
// do; when the key has a sort prefix beside the blocks' (TComparaisonRoutine), a second
// array holds them, changed and journaled alike. Same calls as TEntreesIndex.
class TEntreesPlates : public TListe_Transactionnelle {
public:
    // Whether the prefixes are kept. Requires: empty, outside transactions.
    void AvecPrefixes(bool avec) {
        ORV_REQUIRE(FCount == 0 && !EnTransaction());
        FAvecPrefixes = avec;
    }
    bool GardePrefixes() const { return FAvecPrefixes; }
    // The prefixes in entry order, or nullptr when not kept (or none yet).
    const uint64_t* Prefixes() const { return FAvecPrefixes ? FPrefixes.begin() : nullptr; }
    uint64_t Prefixe(int32_t i) const { return FAvecPrefixes ? FPrefixes[i] : 0; }

    // Inlined: an append outside transactions, with room left, is a push.
    [[gnu::always_inline]] void Insert(int32_t i, uint32_t numero, uint64_t prefixe) {
        if (EssayerAjouterEnFin(i, numero, prefixe)) return;
        InsererA(i, numero);
        if (FAvecPrefixes) FPrefixes.InsererA(i, prefixe);
    }
    // The push alone: false, nothing done, where it does not apply.
    [[gnu::always_inline]] bool EssayerAjouterEnFin(int32_t i, uint32_t numero, uint64_t prefixe) {
        if (i != FCount || FCount >= FCapacity || EnTransaction()) return false;
        if (!FAvecPrefixes) {
            FItems[FCount++] = numero;
            return true;
        }
        if (FPrefixes.FCount >= FPrefixes.FCapacity || FPrefixes.EnTransaction()) return false;
        FItems[FCount++] = numero;
        FPrefixes.FItems[FPrefixes.FCount++] = prefixe;
        return true;
    }
    uint32_t Delete(int32_t i) {
        if (FAvecPrefixes) FPrefixes.Delete(i);
        return TListe_Transactionnelle::Delete(i);
    }
    // The entries at `positions` (ascending, distinct) removed in one pass.
    void RetirerPositions(const std::vector<int32_t>& positions) {
        if (FAvecPrefixes) FPrefixes.RetirerPositions(positions);
        TListe_Transactionnelle::RetirerPositions(positions);
    }
    // Moves the entry at `de` to rank `vers`, with the prefix of its new key.
    void MovePos(int32_t de, int32_t vers, uint64_t prefixe) {
        Deplacer(de, vers);
        if (!FAvecPrefixes) return;
        FPrefixes.Deplacer(de, vers);
        if (FPrefixes[vers] != prefixe) FPrefixes.SetValJ(vers, prefixe);
    }
    void Clear() {
        TListe_Transactionnelle::Clear();
        FPrefixes.Clear();
    }
    // Emptying journals the whole list once inside a level, so the values that follow are
    // copied as one block, as they would be appended unjournaled.
    void Assign(const uint32_t* numeros, const uint64_t* prefixes, int32_t nombre) {
        TListe_Transactionnelle::Clear();
        FPrefixes.Clear();
        CopierBloc(*this, numeros, nombre);
        if (FAvecPrefixes) CopierBloc(FPrefixes, prefixes, nombre);
    }
    void Reserver(int32_t capacite) {
        TListe_Transactionnelle::Reserver(capacite);
        if (FAvecPrefixes) FPrefixes.Reserver(capacite);
    }
    void InitTrans() {
        TListe_Transactionnelle::InitTrans();
        if (FAvecPrefixes) FPrefixes.InitTrans();
    }
    void Commit() {
        TListe_Transactionnelle::Commit();
        if (FAvecPrefixes) FPrefixes.Commit();
    }
    void Rollback() {
        TListe_Transactionnelle::Rollback();
        if (FAvecPrefixes) FPrefixes.Rollback();
    }
    // The numbers of ranks [debut, fin) appended to `numeros`.
    void Copier(int32_t debut, int32_t fin, std::vector<uint32_t>& numeros) const {
        ORV_REQUIRE(0 <= debut && debut <= fin && fin <= FCount);
        numeros.insert(numeros.end(), FItems + debut, FItems + fin);
    }
    // Places the entries, in ascending order of place, in one pass from the end; not
    // journaled (outside transactions only).
    void InsererRecentes(const std::vector<TEntreeRecente>& recentes) {
        ORV_REQUIRE(!EnTransaction());
        InsererRecentesDans(*this, recentes, &TEntreeRecente::Numero);
        if (FAvecPrefixes) InsererRecentesDans(FPrefixes, recentes, &TEntreeRecente::Prefixe);
    }

private:
    class TPrefixesPlats : public TCollection_Transactionnelle<uint64_t> {
        friend class TEntreesPlates;
    };
    template <class C, class V>
    static void CopierBloc(C& c, const V* valeurs, int32_t nombre) {
        if (c.FCapacity < nombre) c.Reallouer(nombre + 20);
        if (nombre > 0) std::memcpy(c.FItems, valeurs, size_t(nombre) * sizeof(V));
        c.FCount = nombre;
    }
    template <class C, class V>
    static void InsererRecentesDans(C& c, const std::vector<TEntreeRecente>& recentes,
                                    V TEntreeRecente::*valeur) {
        const int32_t m = int32_t(recentes.size());
        const int32_t nombre = c.FCount;
        if (c.FCapacity - nombre < m) c.Reallouer(std::max(nombre + m, c.FCapacity + c.FCapacity / 2 + 1));
        int32_t source = nombre, cible = nombre + m;
        for (int32_t k = m - 1; k >= 0; --k) {
            const int32_t p = recentes[size_t(k)].Place;
            ORV_REQUIRE(0 <= p && p <= source);
            cible -= source - p;
            std::memmove(c.FItems + cible, c.FItems + p, size_t(source - p) * sizeof(*c.FItems));
            c.FItems[--cible] = recentes[size_t(k)].*valeur;
            source = p;
        }
        c.FCount = nombre + m;
    }

    TPrefixesPlats FPrefixes;  // empty unless FAvecPrefixes
    bool FAvecPrefixes = false;
};

}  // namespace orv
