// TypeListeString: the ordered list of strings with value semantics that travels
// wherever a handful of texts goes together (event paths, converter names, enumeration
// names). Copying a list shares its storage until one side changes it.
//
// Positions are 0-based; where a position is "normalised", a negative one counts from
// the end (-1 is the last element), and an after-end position of 0 means the count.
// A search that finds nothing answers the complement of the count (-count - 1).
// Only GetValVerifie and SetValVerifie check positions; elsewhere a position outside
// the list is outside the contract.
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <initializer_list>

namespace orv {

using TStringDynArray = QList<QString>;
using TIntegerDynArray = QList<int32_t>;

class TypeListeString {
public:
    // Orders two strings: negative, zero or positive.
    using TypeMethodeComparaisonListe = std::function<int(const QString& X, const QString& Y)>;

    // Forward walk over the elements present when it was made. Current() answers the
    // element at the current position and then advances.
    class TIterateurFwd {
    public:
        TIterateurFwd(const TStringDynArray& items, int count) : FItems(items), FLimIndex(count) {}
        bool MoveNext() const { return FIndexCourant != FLimIndex; }
        QString Current() { return FItems.at(FIndexCourant++); }

    private:
        TStringDynArray FItems;
        int FLimIndex;
        int FIndexCourant = 0;
    };

    // Backward walk, starting after the last element.
    class TIterateurRev {
    public:
        TIterateurRev(const TStringDynArray& items, int count) : FItems(items), FIndexCourant(count) {}
        bool MoveNext() { return FIndexCourant-- != 0; }
        const QString& Current() const { return FItems.at(FIndexCourant); }
        TIterateurRev GetEnumerator() const { return *this; }

        // Range-for over the reverse walk.
        struct Sentinel {};
        struct Pas {
            TIterateurRev* it;
            bool fin;
            const QString& operator*() const { return it->Current(); }
            Pas& operator++() {
                fin = !it->MoveNext();
                return *this;
            }
            bool operator!=(Sentinel) const { return !fin; }
        };
        Pas begin() { return Pas{this, !MoveNext()}; }
        Sentinel end() const { return {}; }

    private:
        TStringDynArray FItems;
        int FIndexCourant;
    };

    TypeListeString() = default;

    void Init();   // count 0, storage released
    void Clear();  // count 0, storage kept

    int Count() const { return FCount; }
    int Capacity() const { return int(FItems.size()); }

    TIterateurFwd GetEnumerator() const { return TIterateurFwd(FItems, FCount); }
    TIterateurRev Rev() const { return TIterateurRev(FItems, FCount); }
    // Range-for over the elements.
    auto begin() const { return FItems.cbegin(); }
    auto end() const { return FItems.cbegin() + FCount; }

    const QString& GetVal(int N) const { return FItems.at(N); }  // unchecked
    const QString& operator[](int N) const { return FItems.at(N); }
    TStringDynArray Items() const;   // a new array holding exactly the elements
    TStringDynArray& _ItemsByRef();  // storage shrunk to the count, not copied
    void SetItems(const TStringDynArray& ASource);

    int Append(const QString& X);  // answers the new element's position
    void Append(std::initializer_list<QString> X);
    void Append(const TStringDynArray& X);
    void Append(const TypeListeString& AListe);
    // Appends, in increasing ordinal order, each string the list does not hold.
    void AddNoDup(std::initializer_list<QString> X);
    void AddNoDup(const TStringDynArray& X);

    void Insert(int APos, const QString& X);
    void Insert(int APos, std::initializer_list<QString> X);
    void Insert(int APos, const TypeListeString& AListe);
    // Moves the element at APos1 to APos2, shifting those in between.
    void MovePos(int APos1, int APos2);

    QString Delete(int APos);  // answers the removed element
    void Delete(int ADebut, int AApresFin);
    void Delete(std::initializer_list<int> APositions);  // increasing positions

    int RemoveOnce(const QString& X, bool AFromEnd = false);  // position, or not-found
    void RemoveEvery(std::initializer_list<QString> X, bool AFromEnd = false);
    int RemoveAll(const QString& X);  // how many were removed

    void Assign(std::initializer_list<QString> X);
    void Assign(const TypeListeString& AListe);  // a copy with its own storage

    bool Contains(const QString& X) const { return IndexOf(X, 0) >= 0; }
    bool Find(const QString& X, int& AIndex) const;
    int IndexOf(const QString& X, int ADebut = 0) const;
    int LastIndexOf(const QString& X, int AApresFin = 0) const;
    bool IsEqual(std::initializer_list<QString> X) const;

    friend bool operator==(const TypeListeString& A, const TypeListeString& B);
    friend bool operator!=(const TypeListeString& A, const TypeListeString& B) { return !(A == B); }
    friend TypeListeString operator+(const TypeListeString& A, const TypeListeString& B);

    // Without a method, strings are ordered code unit by code unit (ordinal).
    void SortInPlace(const TypeMethodeComparaisonListe& AComp = {});
    // The positions of the elements in sorted order; the list is unchanged.
    TIntegerDynArray GetSort(const TypeMethodeComparaisonListe& AComp = {}) const;
    // The list becomes the elements at the given positions, in that order.
    void ApplyIndex(const TIntegerDynArray& AIndex);
    // Sets the capacity; when below the count, the count follows it.
    void Grow(int ALength);

    // Checked read and write; a position outside the list raises ERangeError.
    QString GetValVerifie(int N) const;
    void SetValVerifie(int N, const QString& X);

    // The elements joined, a separator before each element once the text is not empty.
    QString Join(const QString& ASeparateur) const;
    QString JoinComma() const { return Join(QStringLiteral(", ")); }

private:
    int NotFound() const { return ~FCount; }
    int Normaliser(int APos) const { return APos < 0 ? APos + FCount : APos; }
    int NormaliserApresFin(int APos) const { return APos <= 0 ? APos + FCount : APos; }
    void PreparerAjout(int ANombre);  // makes room for ANombre more elements
    int ComparerPositions(const TypeMethodeComparaisonListe& AComp, const QString& X, const QString& Y) const;

    int FCount = 0;
    TStringDynArray FItems;  // its length is the capacity; shared until written
};

}  // namespace orv
