/*
 * Keeps the elements in the first FCount slots of FItems and treats the slots after them as spare
 * room. Additions make room through PreparerAjout before writing and raise FCount; most removals
 * slide the survivors towards the front, blank the freed slots and then lower it. Both sorts share
 * one quicksort that sees positions only, so it can move either the strings or an index to them.
 * AddNoDup builds on the ordinal sort to find missing strings in a single merge pass.
 */
#include "foundation/ListeString.h"

#include <algorithm>

#include "foundation/Exception.h"

namespace orv {

namespace {

// Code unit by code unit as unsigned 16-bit values; a proper prefix comes first.
int ComparerOrdinal(const QString& X, const QString& Y) {
    // Only the common length is compared here; when it is equal the sizes decide, so "ab" precedes
    // "abc". Case is not folded: "Z" (5A) precedes "a" (61).
    const int n = int(std::min(X.size(), Y.size()));
    const char16_t* a = reinterpret_cast<const char16_t*>(X.utf16());
    const char16_t* b = reinterpret_cast<const char16_t*>(Y.utf16());
    for (int i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return X.size() < Y.size() ? -1 : (X.size() > Y.size() ? 1 : 0);
}

// The quicksort of the lists: not stable, and the exact order of equal elements
// follows from its pivot handling, so it is written out rather than taken from <algorithm>.
template <class Less, class Greater, class Swap>
void TriRapide(int L, int R, Less&& inferieur, Greater&& superieur, Swap&& echanger) {
    int I;
    do {
        I = L;
        int J = R;
        // The pivot is held as a position, not a value, because the callbacks accept positions
        // only.
        int P = (L + R) / 2;
        do {
            while (inferieur(I, P)) ++I;
            while (superieur(J, P)) --J;
            if (I <= J) {
                // The swap may move the pivot itself, and P must follow it or the scans would
                // compare with another element. With {c, a, b} the pivot a is at 1; swapping 0 and
                // 1 gives {a, c, b} and P becomes 0.
                echanger(I, J);
                if (P == I)
                    P = J;
                else if (P == J)
                    P = I;
                ++I;
                --J;
            }
        } while (I <= J);
        // Recurses into the left part and loops on the right one, which starts at I.
        if (L < J) TriRapide(L, J, inferieur, superieur, echanger);
        L = I;
    } while (I < R);
}

}  // namespace

void TypeListeString::Init() {
    FCount = 0;
    FItems = {};
}

// The old strings stay in their slots until overwritten or released, so readers must stop at
// FCount.
void TypeListeString::Clear() {
    FCount = 0;
}

TStringDynArray TypeListeString::Items() const {
    return FItems.mid(0, FCount);
}

// Afterwards the capacity equals the count. A caller that changes the array's length through the
// reference leaves FCount behind.
TStringDynArray& TypeListeString::_ItemsByRef() {
    if (FItems.size() != FCount) FItems.resize(FCount);
    return FItems;
}

void TypeListeString::SetItems(const TStringDynArray& ASource) {
    FItems = ASource;
    FCount = int(ASource.size());
}

// Changes the capacity, never FCount. A full list of 8 grows to 12 for one more element, but to 18
// for ten more, since max(12, 18) wins.
void TypeListeString::PreparerAjout(int ANombre) {
    if (FCount + ANombre <= FItems.size()) return;
    const int croissance = FCount < 8 ? 8 : FCount + FCount / 2;
    FItems.resize(std::max(croissance, FCount + ANombre));
}

int TypeListeString::Append(const QString& X) {
    PreparerAjout(1);
    FItems[FCount] = X;
    return FCount++;
}

void TypeListeString::Append(std::initializer_list<QString> X) {
    for (const QString& s : X) Append(s);
}

void TypeListeString::Append(const TStringDynArray& X) {
    for (const QString& s : X) Append(s);
}

void TypeListeString::Append(const TypeListeString& AListe) {
    // AListe may be this very list: walk a shared copy.
    const TypeListeString source = AListe;
    for (int i = 0; i < source.FCount; ++i) Append(source.FItems.at(i));
}

void TypeListeString::AddNoDup(std::initializer_list<QString> X) {
    AddNoDup(TStringDynArray(X));
}

// Merges two sorted copies, k moving forward only. For {b, d} and {c, b, a}: a is added, b is
// found, c is added before d is reached, giving {b, d, a, c}.
void TypeListeString::AddNoDup(const TStringDynArray& X) {
    TypeListeString liste = *this;
    // The merge compares with ComparerOrdinal, so both sorts must keep the default order. Sorting
    // the copy leaves this list's own order alone.
    liste.SortInPlace();
    TypeListeString elements;
    elements.Append(X);
    elements.SortInPlace();
    int k = 0;
    for (int i = 0; i < elements.FCount; ++i) {
        const QString& e = elements.FItems.at(i);
        while (k < liste.FCount && ComparerOrdinal(liste.GetValVerifie(k), e) < 0) ++k;
        if (k >= liste.FCount || liste.GetValVerifie(k) != e) Append(e);
    }
}

void TypeListeString::Insert(int APos, const QString& X) {
    Insert(APos, {X});
}

void TypeListeString::Insert(int APos, std::initializer_list<QString> X) {
    const int n = int(X.size());
    if (n == 0) return;
    APos = Normaliser(APos);
    PreparerAjout(n);
    // Goes from the end down so that no element is overwritten before it has moved: inserting two
    // at 1 in {a, b, c} sends c to 4, then b to 3.
    for (int i = FCount - 1; i >= APos; --i) FItems[i + n] = FItems.at(i);
    int i = APos;
    for (const QString& s : X) FItems[i++] = s;
    FCount += n;
}

void TypeListeString::Insert(int APos, const TypeListeString& AListe) {
    // Taken before any write, so a list can be inserted into itself.
    const TStringDynArray elements = AListe.Items();
    const int n = int(elements.size());
    if (n == 0) return;
    APos = Normaliser(APos);
    PreparerAjout(n);
    for (int i = FCount - 1; i >= APos; --i) FItems[i + n] = FItems.at(i);
    for (int i = 0; i < n; ++i) FItems[APos + i] = elements.at(i);
    FCount += n;
}

// Positions are used as given; negative ones are not counted from the end here.
void TypeListeString::MovePos(int APos1, int APos2) {
    if (APos1 == APos2) return;
    FItems.move(APos1, APos2);
}

QString TypeListeString::Delete(int APos) {
    APos = Normaliser(APos);
    QString x = FItems.at(APos);
    Delete(APos, APos + 1);
    return x;
}

// The range is half-open. With 5 elements, (-2, 0) becomes 3 to 5 and removes the last two; an
// empty or reversed range does nothing.
void TypeListeString::Delete(int ADebut, int AApresFin) {
    ADebut = Normaliser(ADebut);
    AApresFin = NormaliserApresFin(AApresFin);
    if (AApresFin <= ADebut) return;
    const int n = AApresFin - ADebut;
    for (int i = AApresFin; i < FCount; ++i) FItems[i - n] = FItems.at(i);
    for (int i = FCount - n; i < FCount; ++i) FItems[i] = QString();  // let the texts go
    FCount -= n;
}

// A single cursor follows the positions, so they must strictly increase: a repeated or smaller one
// is never met and blocks those after it. Negative positions are not normalised. Positions {0, 2}
// turn {a, b, c, d} into {b, d}.
void TypeListeString::Delete(std::initializer_list<int> APositions) {
    if (APositions.size() == 0) return;
    auto suivante = APositions.begin();
    int ecrit = 0;
    for (int i = 0; i < FCount; ++i) {
        if (suivante != APositions.end() && *suivante == i) {
            ++suivante;
            continue;
        }
        if (ecrit != i) FItems[ecrit] = FItems.at(i);
        ++ecrit;
    }
    for (int i = ecrit; i < FCount; ++i) FItems[i] = QString();
    FCount = ecrit;
}

// The answer is the position held before the removal; on a list of 3 without X it is -4.
int TypeListeString::RemoveOnce(const QString& X, bool AFromEnd) {
    const int pos = AFromEnd ? LastIndexOf(X, 0) : IndexOf(X, 0);
    if (pos >= 0) Delete(pos, pos + 1);
    return pos;
}

// Removes one occurrence per entry, so naming a string twice takes out up to two.
void TypeListeString::RemoveEvery(std::initializer_list<QString> X, bool AFromEnd) {
    for (const QString& s : X) RemoveOnce(s, AFromEnd);
}

// Survivors keep their order; ecrit trails i by the number dropped so far.
int TypeListeString::RemoveAll(const QString& X) {
    int ecrit = 0;
    for (int i = 0; i < FCount; ++i) {
        if (FItems.at(i) == X) continue;
        if (ecrit != i) FItems[ecrit] = FItems.at(i);
        ++ecrit;
    }
    const int retires = FCount - ecrit;
    for (int i = ecrit; i < FCount; ++i) FItems[i] = QString();
    FCount = ecrit;
    return retires;
}

void TypeListeString::Assign(std::initializer_list<QString> X) {
    FItems = TStringDynArray(X);
    FCount = int(X.size());
}

void TypeListeString::Assign(const TypeListeString& AListe) {
    TStringDynArray copie = AListe.Items();
    // Items may still share AListe's storage when there is no spare room, so the copy is forced
    // here.
    copie.detach();
    FItems = std::move(copie);
    FCount = AListe.FCount;
}

// On failure AIndex holds the negative not-found value, not a usable position.
bool TypeListeString::Find(const QString& X, int& AIndex) const {
    AIndex = IndexOf(X, 0);
    return AIndex >= 0;
}

int TypeListeString::IndexOf(const QString& X, int ADebut) const {
    // A start before the first element is clamped: -10 on 3 elements gives -7, then 0.
    for (int i = std::max(0, Normaliser(ADebut)); i < FCount; ++i) {
        if (FItems.at(i) == X) return i;
    }
    return NotFound();
}

// AApresFin is exclusive: 2 examines positions 1 and 0, and 0 examines the whole list.
int TypeListeString::LastIndexOf(const QString& X, int AApresFin) const {
    for (int i = std::min(FCount, NormaliserApresFin(AApresFin)) - 1; i >= 0; --i) {
        if (FItems.at(i) == X) return i;
    }
    return NotFound();
}

bool TypeListeString::IsEqual(std::initializer_list<QString> X) const {
    if (int(X.size()) != FCount) return false;
    int i = 0;
    for (const QString& s : X) {
        if (FItems.at(i++) != s) return false;
    }
    return true;
}

// Spare slots are left out, so lists of different capacity can be equal.
bool operator==(const TypeListeString& A, const TypeListeString& B) {
    if (A.FCount != B.FCount) return false;
    for (int i = 0; i < A.FCount; ++i) {
        if (A.FItems.at(i) != B.FItems.at(i)) return false;
    }
    return true;
}

TypeListeString operator+(const TypeListeString& A, const TypeListeString& B) {
    TypeListeString r;
    r.FItems.reserve(A.FCount + B.FCount);
    r.Append(A);
    r.Append(B);
    return r;
}

int TypeListeString::ComparerPositions(const TypeMethodeComparaisonListe& AComp, const QString& X,
                                       const QString& Y) const {
    return AComp ? AComp(X, Y) : ComparerOrdinal(X, Y);
}

void TypeListeString::SortInPlace(const TypeMethodeComparaisonListe& AComp) {
    if (FCount <= 1) return;
    QString* e = FItems.data();  // detaches once, before the walk
    TriRapide(
        0, FCount - 1, [&](int i, int p) { return ComparerPositions(AComp, e[i], e[p]) < 0; },
        [&](int j, int p) { return ComparerPositions(AComp, e[j], e[p]) > 0; },
        [&](int i, int j) { std::swap(e[i], e[j]); });
}

// Sorts positions by the strings they point to, without moving these: {c, a, b} gives {1, 2, 0},
// which ApplyIndex turns into {a, b, c}.
TIntegerDynArray TypeListeString::GetSort(const TypeMethodeComparaisonListe& AComp) const {
    TIntegerDynArray index(FCount);
    for (int i = 0; i < FCount; ++i) index[i] = i;
    if (FCount <= 1) return index;
    int* x = index.data();
    const QString* e = FItems.constData();
    TriRapide(
        0, FCount - 1, [&](int i, int p) { return ComparerPositions(AComp, e[x[i]], e[x[p]]) < 0; },
        [&](int j, int p) { return ComparerPositions(AComp, e[x[j]], e[x[p]]) > 0; },
        [&](int i, int j) { std::swap(x[i], x[j]); });
    return index;
}

// Built aside because FItems is still being read. A repeated position duplicates its element, an
// omitted one drops it.
void TypeListeString::ApplyIndex(const TIntegerDynArray& AIndex) {
    TStringDynArray nouveaux;
    nouveaux.reserve(AIndex.size());
    for (int i : AIndex) nouveaux.append(FItems.at(i));
    SetItems(nouveaux);
}

void TypeListeString::Grow(int ALength) {
    FItems.resize(std::max(0, ALength));
    if (ALength < FCount) FCount = std::max(0, ALength);
}

QString TypeListeString::GetValVerifie(int N) const {
    N = Normaliser(N);
    // The check follows normalisation: on 3 elements -1 reads position 2, while -4 becomes -1 and
    // raises.
    if (N < 0 || N >= FCount) throw ERangeError(SysConst_SRangeError);
    return FItems.at(N);
}

void TypeListeString::SetValVerifie(int N, const QString& X) {
    N = Normaliser(N);
    if (N < 0 || N >= FCount) throw ERangeError(SysConst_SRangeError);
    FItems[N] = X;  // QList detaches first when another list shares the storage
}

QString TypeListeString::Join(const QString& ASeparateur) const {
    QString r;
    for (int i = 0; i < FCount; ++i) {
        // Tests the text, not the index, so leading empty elements add no separator: {"", "a", "",
        // "b"} with ", " gives "a, , b".
        if (!r.isEmpty()) r += ASeparateur;
        r += FItems.at(i);
    }
    return r;
}

}  // namespace orv
