// Ordered lists with value semantics, the lists the layers pass around (objects,
// article numbers, texts): copies share their storage until one of them changes an
// element, so a list is passed and returned like a number. TypeListeObjet holds
// object references and compares them by address; TypeListeCardinal (ListeCardinal.h)
// is the same template over uint32_t.
//
// Positions are 0-based. A negative position counts from the end (-1 is the last
// element); an after-end argument of 0 means the count. A search that fails answers
// the not-found value, the complement of the count (-count - 1).
#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/IterateurTableau.h"

namespace orv {

// The default order and equality of list elements: numbers by value, object
// references by address taken as an unsigned number.
template <class T>
struct TOrdreListe {
    static int32_t Comparer(const T& A, const T& B) { return A < B ? -1 : (B < A ? 1 : 0); }
};
template <class T>
struct TOrdreListe<T*> {
    static int32_t Comparer(const T* A, const T* B) {
        const auto a = reinterpret_cast<uintptr_t>(A), b = reinterpret_cast<uintptr_t>(B);
        return a < b ? -1 : (b < a ? 1 : 0);
    }
};

// The sort of the lists: a quicksort over positions L..R that keeps track of the
// pivot's position while swapping. Not stable; callers may depend on the exact order
// it gives to equal elements, so it is not to be replaced by another sort.
template <class E, class Cmp>
void TriRapideListe(E* A, int32_t L, int32_t R, const Cmp& ACmp) {
    int32_t I;
    do {
        I = L;
        int32_t J = R, P = int32_t((uint32_t(L) + uint32_t(R)) / 2);
        do {
            while (ACmp(A[I], A[P]) < 0) ++I;
            while (ACmp(A[J], A[P]) > 0) --J;
            if (I <= J) {
                if (I != J) std::swap(A[I], A[J]);
                if (P == I)
                    P = J;
                else if (P == J)
                    P = I;
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J) TriRapideListe(A, L, J, ACmp);
        L = I;
    } while (I < R);
}

template <class T, class Ordre = TOrdreListe<T>>
class TypeListeValeurs : public TStockageTableau<T> {
    using TParam = std::conditional_t<std::is_trivially_copyable_v<T> && sizeof(T) <= 16, T, const T&>;
    using TStockage = TStockageTableau<T>;
    using TStockage::FCount, TStockage::FItems, TStockage::Ouvert, TStockage::Normaliser,
        TStockage::NormaliserApresFin, TStockage::Plage, TStockage::VerifierPosition;

public:
    using typename TStockage::TTableau;
    using TypeMethodeComparaisonListe = std::function<int32_t(TParam, TParam)>;

    TypeListeValeurs() = default;
    TypeListeValeurs(std::initializer_list<T> AValeurs) { Assign(AValeurs); }

    // The element at the normalised position; raises ERangeError outside the list.
    T GetValVerifie(int32_t N) const requires(!std::is_pointer_v<T>) { return this->ValeurVerifiee(N); }

    void SetItems(const TTableau& ASource) {
        FItems = ASource;
        FCount = int32_t(ASource.size());
    }

    // Adds at the end; answers the new element's position.
    int32_t Append(TParam X) {
        T x = X;  // X may live in this list's storage
        Reserver(FCount + 1);
        FItems.data()[FCount] = std::move(x);
        return FCount++;
    }
    void Append(std::span<const T> AValeurs) { Insert(FCount, AValeurs); }
    void Append(std::initializer_list<T> AValeurs) { Append(Ouvert(AValeurs)); }
    void Append(const TypeListeValeurs& AListe) { Insert(FCount, AListe); }

    // Appends, in increasing order, each value that the list does not hold.
    void AddNoDup(std::span<const T> AValeurs) {
        TypeListeValeurs liste = *this;
        liste.SortInPlace();
        TypeListeValeurs valeurs;
        valeurs.Assign(AValeurs);
        valeurs.SortInPlace();
        int32_t k = 0;
        for (int32_t i = 0; i < valeurs.FCount; ++i) {
            TParam x = valeurs.GetVal(i);
            while (k < liste.FCount && Ordre::Comparer(liste.GetVal(k), x) < 0) ++k;
            if (k >= liste.FCount || !(liste.GetVal(k) == x)) Append(x);
        }
    }
    void AddNoDup(std::initializer_list<T> AValeurs) { AddNoDup(Ouvert(AValeurs)); }

    // Inserts before the normalised position, shifting the following elements.
    // Raises EListError when the position is outside 0..Count().
    void Insert(int32_t APos, TParam X) {
        const T x = X;  // X may live in this list's storage
        APos = PositionInsertion(APos);
        Reserver(FCount + 1);
        T* d = FItems.data();
        std::move_backward(d + APos, d + FCount, d + FCount + 1);
        d[APos] = std::move(x);
        ++FCount;
    }
    void Insert(int32_t APos, std::span<const T> AValeurs) {
        APos = PositionInsertion(APos);
        if (AValeurs.empty()) return;
        const TTableau copie(AValeurs.begin(), AValeurs.end());  // the values may live in this list
        const int32_t n = int32_t(copie.size());
        Reserver(FCount + n);
        T* d = FItems.data();
        std::move_backward(d + APos, d + FCount, d + FCount + n);
        std::copy(copie.constBegin(), copie.constEnd(), d + APos);
        FCount += n;
    }
    void Insert(int32_t APos, std::initializer_list<T> AValeurs) { Insert(APos, Ouvert(AValeurs)); }
    void Insert(int32_t APos, const TypeListeValeurs& AListe) {
        const TTableau items = AListe.FItems;  // keeps the other list's elements if it is this one
        Insert(APos, std::span<const T>(items.constData(), size_t(AListe.FCount)));
    }

    // Moves the element at APos1 to APos2, shifting those in between. Positions are
    // taken as given; EListError when one is outside the list.
    void MovePos(int32_t APos1, int32_t APos2) {
        VerifierPosition(APos1);
        VerifierPosition(APos2);
        if (APos1 == APos2) return;
        T* d = FItems.data();
        if (APos1 < APos2)
            std::rotate(d + APos1, d + APos1 + 1, d + APos2 + 1);
        else
            std::rotate(d + APos2, d + APos1, d + APos1 + 1);
    }

    // Removes and answers the element at the normalised position; EListError outside.
    T Delete(int32_t APos) {
        APos = Normaliser(APos);
        VerifierPosition(APos);
        T x = FItems.constData()[APos];
        Supprimer(APos, 1);
        return x;
    }
    // Removes ADebut up to before AApresFin; nothing when the range is empty.
    void Delete(int32_t ADebut, int32_t AApresFin) {
        const auto [debut, fin] = Plage(ADebut, AApresFin);
        if (debut < fin) Supprimer(debut, fin - debut);
    }
    // Removes the listed positions, which must be increasing and inside the list
    // (EListError otherwise, before anything is removed).
    void Delete(std::span<const int32_t> APositions) {
        int32_t prec = -1;
        for (int32_t p : APositions) {
            if (p <= prec || p >= FCount) throw EListError(RTLConsts_SListIndexError, {p});
            prec = p;
        }
        if (APositions.empty()) return;
        T* d = FItems.data();
        int32_t o = APositions.front();
        size_t k = 0;
        for (int32_t i = o; i < FCount; ++i) {
            if (k < APositions.size() && APositions[k] == i) {
                ++k;
                continue;
            }
            d[o++] = std::move(d[i]);
        }
        std::fill(d + o, d + FCount, T{});
        FCount = o;
    }
    void Delete(std::initializer_list<int32_t> APositions) {
        Delete(std::span<const int32_t>(APositions.begin(), APositions.size()));
    }

    // Removes the first occurrence (the last with AFromEnd); answers its position or
    // the not-found value.
    int32_t RemoveOnce(TParam X, bool AFromEnd = false) {
        const int32_t pos = AFromEnd ? LastIndexOf(X) : IndexOf(X);
        if (pos >= 0) Supprimer(pos, 1);
        return pos;
    }
    void RemoveEvery(std::span<const T> AValeurs, bool AFromEnd = false) {
        const TTableau copie(AValeurs.begin(), AValeurs.end());
        for (const T& x : copie) RemoveOnce(x, AFromEnd);
    }
    void RemoveEvery(std::initializer_list<T> AValeurs, bool AFromEnd = false) {
        RemoveEvery(Ouvert(AValeurs), AFromEnd);
    }
    // Removes every occurrence; answers how many were removed.
    int32_t RemoveAll(TParam X) {
        const int32_t premier = IndexOf(X);
        if (premier < 0) return 0;
        const T x = X;
        T* d = FItems.data();
        int32_t o = premier;
        for (int32_t i = premier + 1; i < FCount; ++i)
            if (!(d[i] == x)) d[o++] = std::move(d[i]);
        std::fill(d + o, d + FCount, T{});
        const int32_t n = FCount - o;
        FCount = o;
        return n;
    }

    void Assign(std::span<const T> AValeurs) {
        FItems = TTableau(AValeurs.begin(), AValeurs.end());
        FCount = int32_t(FItems.size());
    }
    void Assign(std::initializer_list<T> AValeurs) { Assign(Ouvert(AValeurs)); }
    void Assign(const TypeListeValeurs& AListe) {
        FItems = AListe.Items();
        FCount = AListe.FCount;
    }

    bool Contains(TParam X) const { return IndexOf(X) >= 0; }
    bool Find(TParam X, int32_t& AIndex) const {
        AIndex = IndexOf(X);
        return AIndex >= 0;
    }
    int32_t IndexOf(TParam X, int32_t ADebut = 0) const {
        const T* s = FItems.constData();
        for (int32_t i = std::max(Normaliser(ADebut), 0); i < FCount; ++i)
            if (s[i] == X) return i;
        return ~FCount;
    }
    int32_t LastIndexOf(TParam X, int32_t AApresFin = 0) const {
        const T* s = FItems.constData();
        for (int32_t i = std::min(NormaliserApresFin(AApresFin), FCount) - 1; i >= 0; --i)
            if (s[i] == X) return i;
        return ~FCount;
    }
    friend bool operator==(const TypeListeValeurs& A, const TypeListeValeurs& B) {
        return A.IsEqual(std::span<const T>(B.FItems.constData(), size_t(B.FCount)));
    }
    friend bool operator!=(const TypeListeValeurs& A, const TypeListeValeurs& B) { return !(A == B); }
    friend TypeListeValeurs operator+(const TypeListeValeurs& A, const TypeListeValeurs& B) {
        TypeListeValeurs res;
        res.FItems.resize(qsizetype(A.FCount) + B.FCount);
        T* d = res.FItems.data();
        d = std::copy(A.FItems.constData(), A.FItems.constData() + A.FCount, d);
        std::copy(B.FItems.constData(), B.FItems.constData() + B.FCount, d);
        res.FCount = A.FCount + B.FCount;
        return res;
    }

    // Sorts by AComp, or by the default order without one. Not stable.
    void SortInPlace(const TypeMethodeComparaisonListe& AComp = {}) {
        if (FCount <= 1) return;
        T* d = FItems.data();
        if (AComp)
            TriRapideListe(d, 0, FCount - 1, AComp);
        else
            TriRapideListe(d, 0, FCount - 1, [](TParam A, TParam B) { return Ordre::Comparer(A, B); });
    }
    // The positions of the elements in sorted order; the list is unchanged.
    TIntegerDynArray GetSort(const TypeMethodeComparaisonListe& AComp = {}) const {
        TIntegerDynArray index(FCount);
        for (int32_t i = 0; i < FCount; ++i) index[i] = i;
        if (FCount <= 1) return index;
        const T* s = FItems.constData();
        if (AComp)
            TriRapideListe(index.data(), 0, FCount - 1,
                           [&](int32_t A, int32_t B) { return AComp(s[A], s[B]); });
        else
            TriRapideListe(index.data(), 0, FCount - 1,
                           [&](int32_t A, int32_t B) { return Ordre::Comparer(s[A], s[B]); });
        return index;
    }
    // The list becomes the elements at the given positions, in that order (EListError
    // when one is outside the list, before anything changes).
    void ApplyIndex(std::span<const int32_t> AIndex) {
        for (int32_t p : AIndex) VerifierPosition(p);
        TTableau res;
        res.reserve(qsizetype(AIndex.size()));
        const T* s = FItems.constData();
        for (int32_t p : AIndex) res.append(s[p]);
        FItems = std::move(res);
        FCount = int32_t(FItems.size());
    }
    void ApplyIndex(std::initializer_list<int32_t> AIndex) {
        ApplyIndex(std::span<const int32_t>(AIndex.begin(), AIndex.size()));
    }
    void ApplyIndex(const TIntegerDynArray& AIndex) {
        ApplyIndex(std::span<const int32_t>(AIndex.constData(), size_t(AIndex.size())));
    }

private:
    int32_t PositionInsertion(int32_t APos) const {
        const int32_t p = Normaliser(APos);
        if (p < 0 || p > FCount) throw EListError(RTLConsts_SListIndexError, {APos});
        return p;
    }

    // Makes room for ACount elements as if they had been added one by one (the
    // capacity grows by the growth rule each time it is full), and makes the storage
    // private to this list.
    void Reserver(int32_t ACount) {
        int32_t capacite = int32_t(FItems.size());
        while (capacite < ACount) capacite = CapaciteCroissance(capacite);
        if (capacite != FItems.size())
            FItems.resize(capacite);
        else
            FItems.detach();
    }
    void Supprimer(int32_t APos, int32_t AN) {
        T* d = FItems.data();
        std::move(d + APos + AN, d + FCount, d + APos);
        std::fill(d + FCount - AN, d + FCount, T{});
        FCount -= AN;
    }
};

// Object references of any class, compared by address.
using TypeListeObjet = TypeListeValeurs<void*>;

// Greatest common divisor of two unsigned numbers; gcd(A, 0) = A, gcd(A, 1) = 1.
uint32_t PlusGrandCommunDiviseur(uint32_t A, uint32_t B);
// Divides both by their greatest common divisor, taken on their unsigned values.
// Raises EDivByZero when both are zero.
void SimplifierFraction(int32_t& ANumerateur, int32_t& ADenominateur);
TCardinalDynArray CreerTableauCardinal(std::initializer_list<uint32_t> AValeurs);
TCardinalDynArray CreerTableauCardinal(std::span<const uint32_t> AValeurs);

// Called by the start-up and shutdown of units ("Initialisation du module X.");
// does nothing.
void TracerModule(const QString& ATexte);

}  // namespace orv
