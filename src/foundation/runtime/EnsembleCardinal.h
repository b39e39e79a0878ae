// Sorted sets of numbers with value semantics: the elements are kept in a sorted
// array without duplicates, copies share that array until one of them changes it.
// TypeEnsembleCardinal (unsigned 32-bit, the sets of article numbers) is the template
// over uint32_t; a set of any other ordered trivially-copyable type is the same
// template over that type, ordered by its `<` (int32_t gives the signed twin). Elements
// of a class with its own copy (strings) are allowed too: they are passed by reference
// and the merges copy each one once.
//
// Positions given to operations are normalised: a negative position counts from the
// end; for a range, an after-end argument of 0 means the count.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <type_traits>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/IterateurTableau.h"

namespace orv {

template <class T>
class TypeEnsembleTrie : public TStockageTableau<T> {
    static_assert(std::is_trivially_copyable_v<T> || std::is_nothrow_move_constructible_v<T>,
                  "elements are copied as plain values, or moved without failing");
    using TStockage = TStockageTableau<T>;
    // The elements are sorted; the array holds 0 beyond the count.
    using TStockage::FCount, TStockage::FItems, TStockage::Ouvert, TStockage::Normaliser, TStockage::Plage,
        TStockage::VerifierPosition;

public:
    using typename TStockage::TTableau;
    // How an element is passed: plain values by value, the others by reference.
    using TArg = std::conditional_t<std::is_trivially_copyable_v<T>, T, const T&>;
    using TypeMethodeFiltre = std::function<bool(TArg)>;  // true keeps the element

    TypeEnsembleTrie() = default;
    TypeEnsembleTrie(std::initializer_list<T> AValeurs) { Assign(AValeurs); }

    TTableau GetItems(const TypeMethodeFiltre& AFiltre = {}) const { return GetItems(0, 0, AFiltre); }
    TTableau GetItems(int32_t ADebut, int32_t AApresFin, const TypeMethodeFiltre& AFiltre = {}) const {
        const auto [debut, fin] = Plage(ADebut, AApresFin);
        TTableau res;
        if (debut >= fin) return res;
        const T* s = FItems.constData();
        if (!AFiltre) return FItems.mid(debut, fin - debut);
        res.reserve(fin - debut);
        for (int32_t i = debut; i < fin; ++i)
            if (AFiltre(s[i])) res.append(s[i]);
        return res;
    }
    TypeEnsembleTrie Extract(const TypeMethodeFiltre& AFiltre = {}) const { return Extract(0, 0, AFiltre); }
    TypeEnsembleTrie Extract(int32_t ADebut, int32_t AApresFin, const TypeMethodeFiltre& AFiltre = {}) const {
        TypeEnsembleTrie res;
        res.FItems = GetItems(ADebut, AApresFin, AFiltre);
        res.FCount = int32_t(res.FItems.size());
        return res;
    }

    // Raises ERangeError outside the set.
    T GetItem(int32_t N) const { return this->ValeurVerifiee(N); }
    T operator[](int32_t N) const { return GetItem(N); }

    // Inserts X at its place; false when already present.
    bool Add(TArg X) {
        if (FCount > 0 && FItems.constData()[FCount - 1] < X) {
            InsererA(FCount, X);
            return true;
        }
        int32_t pos;
        if (FindPos(X, pos)) return false;
        InsererA(pos, X);
        return true;
    }
    // Becomes the union; answers the number of elements gained.
    int32_t Add(const TypeEnsembleTrie& AListe) {
        const int32_t avant = FCount;
        if (AListe.FCount > 0) *this = *this + AListe;
        return FCount - avant;
    }
    void Add(std::span<const T> AValeurs) { Add(DeValeurs(AValeurs)); }
    void Add(std::initializer_list<T> AValeurs) { Add(Ouvert(AValeurs)); }
    void AddNotSorted(std::span<const T> AValeurs) {
        for (TArg x : AValeurs) Add(x);
    }
    void AddNotSorted(std::initializer_list<T> AValeurs) { AddNotSorted(Ouvert(AValeurs)); }
    // The set becomes the set of the values; its capacity is their number.
    void Assign(std::span<const T> AValeurs) {
        TTableau t(qsizetype(AValeurs.size()));
        T* d = t.data();
        std::copy(AValeurs.begin(), AValeurs.end(), d);
        std::sort(d, d + AValeurs.size());
        T* fin = std::unique(d, d + AValeurs.size());
        std::fill(fin, d + AValeurs.size(), T{});
        FItems = std::move(t);
        FCount = int32_t(fin - d);
    }
    void Assign(std::initializer_list<T> AValeurs) { Assign(Ouvert(AValeurs)); }

    bool Remove(TArg X) {
        int32_t pos;
        if (!FindPos(X, pos)) return false;
        Delete(pos);
        return true;
    }
    // Becomes the difference; answers the number of elements lost.
    int32_t Remove(const TypeEnsembleTrie& AListe) {
        const int32_t avant = FCount;
        if (FCount > 0 && AListe.FCount > 0) *this = *this - AListe;
        return avant - FCount;
    }
    void Remove(std::span<const T> AValeurs) { Remove(DeValeurs(AValeurs)); }
    void Remove(std::initializer_list<T> AValeurs) { Remove(Ouvert(AValeurs)); }

    // Removes and answers the element at the position. Raises EListError outside the set.
    T Delete(int32_t APos) {
        const int32_t p = Normaliser(APos);
        VerifierPosition(p);
        T x = FItems.constData()[p];
        SupprimerA(p, 1);
        return x;
    }
    void Delete(int32_t ADebut, int32_t AApresFin) {
        const auto [debut, fin] = Plage(ADebut, AApresFin);
        if (debut < fin) SupprimerA(debut, fin - debut);
    }

    void Intersect(const TypeEnsembleTrie& AListe) { *this = *this * AListe; }
    void Intersect(std::span<const T> AValeurs) { Intersect(DeValeurs(AValeurs)); }
    void Intersect(std::initializer_list<T> AValeurs) { Intersect(Ouvert(AValeurs)); }

    bool Intersects(const TypeEnsembleTrie& AListe) const {
        const T *a = FItems.constData(), *b = AListe.FItems.constData();
        int32_t i = 0, j = 0;
        while (i < FCount && j < AListe.FCount) {
            if (a[i] < b[j])
                ++i;
            else if (b[j] < a[i])
                ++j;
            else
                return true;
        }
        return false;
    }
    bool Intersects(std::span<const T> AValeurs) const {
        return std::any_of(AValeurs.begin(), AValeurs.end(), [this](TArg x) { return Contains(x); });
    }
    bool Intersects(std::initializer_list<T> AValeurs) const { return Intersects(Ouvert(AValeurs)); }

    bool Contains(TArg X) const {
        int32_t pos;
        return FCount > 0 && Dichotomy(X, pos, 0);
    }
    bool FindPos(TArg X, int32_t& APos) const { return Dichotomy(X, APos, 0); }
    // Searches X over positions ABorneInf..Count()-1. AOuInserer receives its position,
    // or the position where it would be inserted.
    bool Dichotomy(TArg X, int32_t& AOuInserer, int32_t ABorneInf) const {
        // The first position not below X, one comparison per halving, then one test of
        // equality: half the comparisons of a three-way search.
        const T* s = FItems.constData();
        int32_t bas = ABorneInf, n = FCount - ABorneInf;
        while (n > 0) {
            const int32_t moitie = n / 2;
            if (s[bas + moitie] < X) {
                bas += moitie + 1;
                n -= moitie + 1;
            } else
                n = moitie;
        }
        AOuInserer = bas;
        return bas < FCount && !(X < s[bas]);
    }

    // Orders the smaller set first, then element by element.
    static int32_t CompareTotal(const TypeEnsembleTrie& AEns1, const TypeEnsembleTrie& AEns2) {
        if (AEns1.FCount != AEns2.FCount) return AEns1.FCount - AEns2.FCount;
        const T *a = AEns1.FItems.constData(), *b = AEns2.FItems.constData();
        for (int32_t i = 0; i < AEns1.FCount; ++i) {
            if (a[i] < b[i]) return -1;
            if (b[i] < a[i]) return 1;
        }
        return 0;
    }

    friend bool operator==(const TypeEnsembleTrie& A, const TypeEnsembleTrie& B) {
        return A.FCount == B.FCount &&
               std::equal(A.FItems.constData(), A.FItems.constData() + A.FCount, B.FItems.constData());
    }
    friend bool operator!=(const TypeEnsembleTrie& A, const TypeEnsembleTrie& B) { return !(A == B); }
    // Inclusion of the left set in the right one.
    friend bool operator<=(const TypeEnsembleTrie& A, const TypeEnsembleTrie& B) { return Inclus(A, B); }
    friend bool operator<(const TypeEnsembleTrie& A, const TypeEnsembleTrie& B) {
        return A.FCount < B.FCount && Inclus(A, B);
    }
    friend bool operator>=(const TypeEnsembleTrie& A, const TypeEnsembleTrie& B) { return B <= A; }
    friend bool operator>(const TypeEnsembleTrie& A, const TypeEnsembleTrie& B) { return B < A; }

    // The four set operators, each one merge of the two sorted arrays. The merges are
    // written without branches on the comparisons: article numbers interleave
    // unpredictably, and a mispredicted branch per element costs more than the merge.
    // The smaller element is chosen by masking its address (Choisir): given a plain
    // condition, compilers turn a choice between two records back into a branch.
    friend TypeEnsembleTrie operator+(const TypeEnsembleTrie& A, const TypeEnsembleTrie& B) {
        const T *a = A.FItems.constData(), *b = B.FItems.constData();
        const int32_t n1 = A.FCount, n2 = B.FCount;
        TypeEnsembleTrie res;
        res.FItems = TTableau(qsizetype(n1) + n2);
        T* const o0 = res.FItems.data();
        T* o = o0;
        int32_t i = 0, j = 0;
        while (i < n1 && j < n2) {
            const TArg x = a[i], y = b[j];
            *o++ = *Choisir(y < x, b + j, a + i);
            i += !(y < x);
            j += !(x < y);
        }
        o = std::copy(a + i, a + n1, o);
        o = std::copy(b + j, b + n2, o);
        res.Terminer(o);
        return res;
    }
    friend TypeEnsembleTrie operator*(const TypeEnsembleTrie& A, const TypeEnsembleTrie& B) {
        const T *a = A.FItems.constData(), *b = B.FItems.constData();
        const int32_t n1 = A.FCount, n2 = B.FCount;
        TypeEnsembleTrie res;
        res.FItems = TTableau(std::max(n1, n2));
        T* const o0 = res.FItems.data();
        T* o = o0;  // never ahead of min(i, j): the store below stays inside the array
        int32_t i = 0, j = 0;
        while (i < n1 && j < n2) {
            const TArg x = a[i], y = b[j];
            *o = x;
            o += int(!(x < y)) & int(!(y < x));  // both tests, no branch
            i += !(y < x);
            j += !(x < y);
        }
        res.Terminer(o);
        return res;
    }
    friend TypeEnsembleTrie operator-(const TypeEnsembleTrie& A, const TypeEnsembleTrie& B) {
        const T *a = A.FItems.constData(), *b = B.FItems.constData();
        const int32_t n1 = A.FCount, n2 = B.FCount;
        TypeEnsembleTrie res;
        res.FItems = TTableau(n1);
        T* const o0 = res.FItems.data();
        T* o = o0;
        if (int64_t(n1) * 16 < n2) {
            // Few elements against many: search each one, from where the last search ended.
            int32_t pos = 0;
            for (int32_t i = 0; i < n1; ++i)
                if (!B.Galop(a[i], pos)) *o++ = a[i];
        } else {
            int32_t i = 0, j = 0;
            while (i < n1 && j < n2) {
                const TArg x = a[i], y = b[j];
                *o = x;
                o += x < y;
                i += !(y < x);
                j += !(x < y);
            }
            o = std::copy(a + i, a + n1, o);
        }
        res.Terminer(o);
        return res;
    }
    friend TypeEnsembleTrie operator^(const TypeEnsembleTrie& A, const TypeEnsembleTrie& B) {
        const T *a = A.FItems.constData(), *b = B.FItems.constData();
        const int32_t n1 = A.FCount, n2 = B.FCount;
        TypeEnsembleTrie res;
        res.FItems = TTableau(qsizetype(n1) + n2);
        T* const o0 = res.FItems.data();
        T* o = o0;
        int32_t i = 0, j = 0;
        while (i < n1 && j < n2) {
            const TArg x = a[i], y = b[j];
            *o = *Choisir(y < x, b + j, a + i);
            o += int(x < y) | int(y < x);  // both tests, no branch
            i += !(y < x);
            j += !(x < y);
        }
        o = std::copy(a + i, a + n1, o);
        o = std::copy(b + j, b + n2, o);
        res.Terminer(o);
        return res;
    }

private:
    static const T* Choisir(bool ACondition, const T* ASi, const T* ASinon) {
        const uintptr_t masque = -uintptr_t(ACondition);
        return reinterpret_cast<const T*>((uintptr_t(ASi) & masque) | (uintptr_t(ASinon) & ~masque));
    }

    // Closes a merge written up to AFin. The branch-free merges store at their cursor
    // before deciding to keep it: the slot left there is cleared, so nothing past the
    // count holds an element (a string would stay referenced).
    void Terminer(T* AFin) {
        T* const debut = FItems.data();
        FCount = int32_t(AFin - debut);
        if (FCount < FItems.size()) *AFin = T{};
    }

    static TypeEnsembleTrie DeValeurs(std::span<const T> AValeurs) {
        TypeEnsembleTrie e;
        e.Assign(AValeurs);
        return e;
    }

    // Finds X from position APos on, first by doubling steps and then by halving
    // inside the last step, so that a walk over ascending values stays linear.
    bool Galop(TArg X, int32_t& APos) const {
        const T* s = FItems.constData();
        int64_t bas = APos, pas = 1;
        while (bas + pas - 1 < FCount && s[bas + pas - 1] < X) {
            bas += pas;
            pas *= 2;
        }
        int64_t h = std::min<int64_t>(bas + pas - 1, FCount - 1);
        while (bas <= h) {
            const int64_t milieu = (bas + h) / 2;
            if (s[milieu] < X)
                bas = milieu + 1;
            else if (X < s[milieu])
                h = milieu - 1;
            else {
                APos = int32_t(milieu);
                return true;
            }
        }
        APos = int32_t(bas);
        return false;
    }

    static bool Inclus(const TypeEnsembleTrie& A, const TypeEnsembleTrie& B) {
        if (B.FCount < A.FCount) return false;
        const T* a = A.FItems.constData();
        int32_t pos = 0;
        for (int32_t i = 0; i < A.FCount; ++i)
            if (!B.Galop(a[i], pos)) return false;
        return true;
    }

    // The storage grows by the growth rule when full; it is made private first when shared.
    // X is taken by value: it may be an element of this very storage.
    void InsererA(int32_t APos, T X) {
        if (FItems.size() == FCount) FItems.resize(CapaciteCroissance(FCount));
        T* d = FItems.data();
        std::move_backward(d + APos, d + FCount, d + FCount + 1);
        d[APos] = std::move(X);
        ++FCount;
    }
    void SupprimerA(int32_t APos, int32_t AN) {
        // Plain values left past the count are harmless, so cutting the tail of a shared
        // storage does not copy it; other elements are released at once.
        if (APos + AN < FCount || !std::is_trivially_copyable_v<T>) {
            T* d = FItems.data();
            std::move(d + APos + AN, d + FCount, d + APos);
            std::fill(d + FCount - AN, d + FCount, T{});
        }
        FCount -= AN;
    }
};

using TypeEnsembleCardinal = TypeEnsembleTrie<uint32_t>;

}  // namespace orv
