// Stable, adaptive merge sort (TimSort) used to place the pending entries of indexes:
// they often arrive nearly sorted, so runs are found and merged with galloping.
// The comparison answers <0, 0 or >0; an inconsistent one is reported, not trusted.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

// Sorts a range of an array in place: cuts it from left to right into runs already in order and
// merges them, equal elements keeping their order. SortRange checks its bounds, finishes a short
// range by insertion alone, and otherwise pushes runs on a stack, merging neighbours as it goes
// and then until one is left. A merge first trims the ends already in place, then saves the
// shorter side in a buffer and fills the space this frees. The array pointer, stack, buffer and
// galloping threshold are shared members, so one object runs one sort at a time.
ORV_RESOURCESTRING(XiTri_RS_FromSupTo, u"fromIndex > toIndex");
ORV_RESOURCESTRING(XiTri_RS_FromNegatif, u"fromIndex < 0");
ORV_RESOURCESTRING(XiTri_RS_ToSupLongueur, u"toIndex > arrayLen");
ORV_RESOURCESTRING(XiTri_RS_ContratViole, u"Comparison method violates its general contract!");

template <class T, class TComparaison>
class TMergeSort {
    // Elements travel through the buffer and within the array by memmove, which is valid only for
    // trivially copyable types.
    static_assert(std::is_trivially_copyable_v<T>);
    static constexpr int32_t kMinMerge = 32;
    static constexpr int32_t kMinGallop = 7;
    static constexpr int32_t kTailleTampon = 256;

public:
    explicit TMergeSort(TComparaison cmp) : FCmp(cmp) {}

    // Sorts items[0..high].
    void Sort(T* items, int32_t high) { SortRange(items, high, high + 1, 0); }
    // Sorts items[fromIndex..toIndex-1] of an array whose last index is high.
    void SortRange(T* items, int32_t high, int32_t toIndex, int32_t fromIndex) {
        if (fromIndex > toIndex) throw Exception(XiTri_RS_FromSupTo);
        if (fromIndex < 0) throw Exception(XiTri_RS_FromNegatif);
        if (toIndex > high + 1) throw Exception(XiTri_RS_ToSupLongueur);
        a = items;
        int32_t lo = fromIndex;
        const int32_t hi = toIndex;
        int32_t reste = hi - lo;
        // An empty range (Sort with high = -1) or a single element ends here, after the bounds
        // checks.
        if (reste < 2) return;
        if (reste < kMinMerge) {
            const int32_t run = CompterRun(lo, hi);
            TriInsertion(lo, hi, lo + run);
            return;
        }
        // The threshold and the stack must restart here: a sort ended by an exception leaves its
        // runs stacked, and they describe another array.
        FMinGallop = kMinGallop;
        FBases.clear();
        FLongueurs.clear();
        const int32_t minRun = LongueurRunMin(reste);
        do {
            int32_t run = CompterRun(lo, hi);
            if (run < minRun) {
                // A natural run that is too short is extended to minRun, or to whatever is left at
                // the end of the range.
                const int32_t force = reste <= minRun ? reste : minRun;
                TriInsertion(lo, lo + force, lo + run);
                run = force;
            }
            FBases.push_back(lo);
            FLongueurs.push_back(run);
            FusionnerSelonInvariants();
            lo += run;
            reste -= run;
        } while (reste != 0);
        while (FLongueurs.size() > 1) {
            int32_t n = int32_t(FLongueurs.size()) - 2;
            // Merging the middle run with the smaller of its neighbours keeps the merged lengths
            // balanced; only adjacent runs may merge, or equal elements would change order.
            if (n > 0 && FLongueurs[n - 1] < FLongueurs[n + 1]) --n;
            FusionnerA(n);
        }
    }

private:
    int Cmp(const T& x, const T& y) { return FCmp(x, y); }

    // Halves n until it is below 32 and adds 1 if a set bit was shifted out, so that n divided by
    // the result is at or just under a power of two. 100 gives 25, hence four runs; 65 gives 17,
    // hence 17, 17, 17 and 14.
    static int32_t LongueurRunMin(int32_t n) {
        int32_t r = 0;
        while (n >= kMinMerge) {
            r |= n & 1;
            n >>= 1;
        }
        return n + r;
    }
    // Length of the run starting at lo; a strictly descending run is reversed.
    int32_t CompterRun(int32_t lo, int32_t hi) {
        int32_t runHi = lo + 1;
        if (runHi == hi) return 1;
        // Descending must be strict: reversing a run that held equal elements would swap their
        // order.
        if (Cmp(a[runHi++], a[lo]) < 0) {
            while (runHi < hi && Cmp(a[runHi], a[runHi - 1]) < 0) ++runHi;
            for (int32_t i = lo, j = runHi - 1; i < j; ++i, --j) std::swap(a[i], a[j]);
        } else {
            while (runHi < hi && Cmp(a[runHi], a[runHi - 1]) >= 0) ++runHi;
        }
        return runHi - lo;
    }
    // Extends the sorted prefix [lo, debut) to [lo, hi) by insertion with bisection.
    void TriInsertion(int32_t lo, int32_t hi, int32_t debut) {
        if (debut == lo) ++debut;
        for (; debut < hi; ++debut) {
            const T pivot = a[debut];
            int32_t gauche = lo, droite = debut;
            while (gauche < droite) {
                const int32_t mid = int32_t(uint32_t(gauche + droite) >> 1);
                // On equality the search goes right, so the pivot lands after its equals:
                // inserting 2 into 1 2 3 gives index 2.
                if (Cmp(pivot, a[mid]) < 0)
                    droite = mid;
                else
                    gauche = mid + 1;
            }
            std::memmove(a + gauche + 1, a + gauche, size_t(debut - gauche) * sizeof(T));
            a[gauche] = pivot;
        }
    }
    // Merges until, from the top of the stack down, each length exceeds the next and the sum of
    // the next two, which keeps the stack shallow. With 30, 20, 25: 30 <= 45, and 30 is not below
    // 25, so 20 and 25 merge; then 30 <= 45 merges again into 75.
    void FusionnerSelonInvariants() {
        auto& L = FLongueurs;
        while (L.size() > 1) {
            int32_t n = int32_t(L.size()) - 2;
            if ((n > 0 && L[n - 1] <= L[n] + L[n + 1]) || (n > 1 && L[n - 2] <= L[n] + L[n - 1])) {
                if (L[n - 1] < L[n + 1]) --n;
            } else if (L[n] > L[n + 1]) {
                break;
            }
            FusionnerA(n);
        }
    }
    void FusionnerA(int32_t i) {
        int32_t base1 = FBases[i], len1 = FLongueurs[i];
        const int32_t base2 = FBases[i + 1];
        int32_t len2 = FLongueurs[i + 1];
        // The stack takes the full merged length now, because trimming changes len1 and len2
        // below. When i is third from the top, the erasures also move the last run down one place.
        FLongueurs[i] = len1 + len2;
        FBases.erase(FBases.begin() + i + 1);
        FLongueurs.erase(FLongueurs.begin() + i + 1);
        // Left elements not greater than the first right element are already in place. Those
        // remaining are all greater than it.
        const int32_t k = GallopDroite(a[base2], a, base1, len1, 0);
        base1 += k;
        len1 -= k;
        if (len1 == 0) return;
        // Right elements not less than the last left element are in place too, so that left
        // element will end the merged zone. Both merges rely on these two facts.
        len2 = GallopGauche(a[base1 + len1 - 1], a, base2, len2, len2 - 1);
        if (len2 == 0) return;
        if (len1 <= len2)
            FusionBasse(base1, len1, base2, len2);
        else
            FusionHaute(base1, len1, base2, len2);
    }
    // Position where cle goes in t[base..base+len-1], searched from hint by doubling
    // steps then bisection: before the elements equal to it (Gauche), or after them
    // (Droite).
    int32_t GallopGauche(const T& cle, const T* t, int32_t base, int32_t len, int32_t hint) {
        return Gallop<false>(cle, t, base, len, hint);
    }
    int32_t GallopDroite(const T& cle, const T* t, int32_t base, int32_t len, int32_t hint) {
        return Gallop<true>(cle, t, base, len, hint);
    }
    // ADroite: an element equal to cle stays to its left.
    template <bool ADroite>
    int32_t Gallop(const T& cle, const T* t, int32_t base, int32_t len, int32_t hint) {
        // True when cle belongs after element i; the two variants differ only on equality.
        const auto apres = [&](int32_t i) {
            const int c = Cmp(cle, t[base + i]);
            return ADroite ? c >= 0 : c > 0;
        };
        int32_t lastOfs = 0, ofs = 1;
        if (apres(hint)) {
            const int32_t maxOfs = len - hint;
            while (ofs < maxOfs && apres(hint + ofs)) {
                lastOfs = ofs;
                // Steps grow as 1, 3, 7, 15; one that wraps to a non-positive value is replaced by
                // the limit.
                ofs = (ofs << 1) + 1;
                if (ofs <= 0) ofs = maxOfs;
            }
            if (ofs > maxOfs) ofs = maxOfs;
            lastOfs += hint;
            ofs += hint;
        } else {
            const int32_t maxOfs = hint + 1;
            while (ofs < maxOfs && !apres(hint - ofs)) {
                lastOfs = ofs;
                ofs = (ofs << 1) + 1;
                if (ofs <= 0) ofs = maxOfs;
            }
            if (ofs > maxOfs) ofs = maxOfs;
            // Going left, the larger step gives the lower bound, so the two offsets swap roles as
            // they become positions.
            const int32_t tmp = lastOfs;
            lastOfs = hint - ofs;
            ofs = hint - tmp;
        }
        // The element at lastOfs is known to come before cle, or lastOfs is -1, so bisection
        // starts one further; ofs is known to be far enough, or is len.
        ++lastOfs;
        while (lastOfs < ofs) {
            const int32_t m = lastOfs + ((ofs - lastOfs) >> 1);
            if (apres(m))
                lastOfs = m + 1;
            else
                ofs = m;
        }
        return ofs;
    }
    // Grows by doubling from 256 (300 elements give 512) and is kept for later merges. Growing may
    // move the buffer, so a pointer from an earlier call must not be reused.
    T* Tampon(int32_t n) {
        if (int32_t(FTampon.size()) < n) {
            size_t taille = kTailleTampon;
            while (taille < size_t(n)) taille <<= 1;
            FTampon.resize(taille);
        }
        return FTampon.data();
    }
    static void Copier(T* dest, const T* src, int32_t n) { std::memmove(dest, src, size_t(n) * sizeof(T)); }

    // Merges forward with the left run saved. dest + len1 == c2 holds throughout, so writes never
    // reach an unread right element.
    void FusionBasse(int32_t base1, int32_t len1, int32_t base2, int32_t len2) {
        T* tmp = Tampon(len1);
        Copier(tmp, a + base1, len1);
        int32_t c1 = 0, c2 = base2, dest = base1;
        a[dest++] = a[c2++];
        if (--len2 == 0) {
            Copier(a + dest, tmp + c1, len1);
            return;
        }
        // The last left element follows the whole right run, so the rest moves without
        // comparisons.
        if (len1 == 1) {
            Copier(a + dest, a + c2, len2);
            a[dest + len2] = tmp[c1];
            return;
        }
        int32_t minGallop = FMinGallop;
        for (;;) {
            int32_t n1 = 0, n2 = 0;
            do {
                // On a tie the left element goes first, which keeps the sort stable.
                if (Cmp(a[c2], tmp[c1]) < 0) {
                    a[dest++] = a[c2++];
                    ++n2;
                    n1 = 0;
                    if (--len2 == 0) goto fin;
                } else {
                    a[dest++] = tmp[c1++];
                    ++n1;
                    n2 = 0;
                    // Stops with one left element in hand, since its place at the end is already
                    // known.
                    if (--len1 == 1) goto fin;
                }
            } while ((n1 | n2) < minGallop);
            // One side has won minGallop times in a row (one counter is always 0, so n1 | n2 is
            // the streak). Whole blocks are now located by galloping, for as long as either block
            // reaches kMinGallop elements.
            do {
                n1 = GallopDroite(a[c2], tmp, c1, len1, 0);
                if (n1 != 0) {
                    Copier(a + dest, tmp + c1, n1);
                    dest += n1;
                    c1 += n1;
                    len1 -= n1;
                    if (len1 <= 1) goto fin;
                }
                a[dest++] = a[c2++];
                if (--len2 == 0) goto fin;
                n2 = GallopGauche(tmp[c1], a, c2, len2, 0);
                if (n2 != 0) {
                    Copier(a + dest, a + c2, n2);
                    dest += n2;
                    c2 += n2;
                    len2 -= n2;
                    if (len2 == 0) goto fin;
                }
                a[dest++] = tmp[c1++];
                if (--len1 == 1) goto fin;
                // Each galloping round makes the next entry easier; leaving the mode adds 2 below,
                // making it harder on data where it does not pay.
                --minGallop;
            } while (n1 >= kMinGallop || n2 >= kMinGallop);
            if (minGallop < 0) minGallop = 0;
            minGallop += 2;
        }
    fin:
        FMinGallop = minGallop < 1 ? 1 : minGallop;
        if (len1 == 1) {
            Copier(a + dest, a + c2, len2);
            a[dest + len2] = tmp[c1];
        } else if (len1 == 0) {
            // With a consistent comparison the last left element cannot be consumed before the
            // right run ends. At this point the saved elements are all back in the array, though
            // not necessarily in order.
            throw Exception(XiTri_RS_ContratViole);
        } else {
            Copier(a + dest, tmp + c1, len1);
        }
    }
    // Mirror of FusionBasse: saves the right run and fills from the end backwards, with dest -
    // len2 == c1 keeping writes clear of unread left elements.
    void FusionHaute(int32_t base1, int32_t len1, int32_t base2, int32_t len2) {
        T* tmp = Tampon(len2);
        Copier(tmp, a + base2, len2);
        int32_t c1 = base1 + len1 - 1, c2 = len2 - 1, dest = base2 + len2 - 1;
        a[dest--] = a[c1--];
        if (--len1 == 0) {
            Copier(a + dest - (len2 - 1), tmp, len2);
            return;
        }
        if (len2 == 1) {
            dest -= len1;
            c1 -= len1;
            Copier(a + dest + 1, a + c1 + 1, len1);
            a[dest] = tmp[c2];
            return;
        }
        int32_t minGallop = FMinGallop;
        for (;;) {
            int32_t n1 = 0, n2 = 0;
            do {
                // Filling backwards, a tie places the right element first, that is, after its left
                // equal.
                if (Cmp(tmp[c2], a[c1]) < 0) {
                    a[dest--] = a[c1--];
                    ++n1;
                    n2 = 0;
                    if (--len1 == 0) goto fin;
                } else {
                    a[dest--] = tmp[c2--];
                    ++n2;
                    n1 = 0;
                    if (--len2 == 1) goto fin;
                }
            } while ((n1 | n2) < minGallop);
            do {
                // Counts the left elements greater than the key: for 1 4 6 9 and key 5 the
                // position is 2, so n1 = 2 and 6 and 9 move.
                n1 = len1 - GallopDroite(tmp[c2], a, base1, len1, len1 - 1);
                if (n1 != 0) {
                    dest -= n1;
                    c1 -= n1;
                    len1 -= n1;
                    Copier(a + dest + 1, a + c1 + 1, n1);
                    if (len1 == 0) goto fin;
                }
                a[dest--] = tmp[c2--];
                if (--len2 == 1) goto fin;
                n2 = len2 - GallopGauche(a[c1], tmp, 0, len2, len2 - 1);
                if (n2 != 0) {
                    dest -= n2;
                    c2 -= n2;
                    len2 -= n2;
                    Copier(a + dest + 1, tmp + c2 + 1, n2);
                    if (len2 <= 1) goto fin;
                }
                a[dest--] = a[c1--];
                if (--len1 == 0) goto fin;
                --minGallop;
            } while (n1 >= kMinGallop || n2 >= kMinGallop);
            if (minGallop < 0) minGallop = 0;
            minGallop += 2;
        }
    fin:
        FMinGallop = minGallop < 1 ? 1 : minGallop;
        // The one saved element left is the first of the right run, smaller than the remaining
        // left elements: they shift up by one and it goes before them.
        if (len2 == 1) {
            dest -= len1;
            c1 -= len1;
            Copier(a + dest + 1, a + c1 + 1, len1);
            a[dest] = tmp[c2];
        } else if (len2 == 0) {
            throw Exception(XiTri_RS_ContratViole);
        } else {
            Copier(a + dest - (len2 - 1), tmp, len2);
        }
    }

    TComparaison FCmp;
    // The caller's array, not owned; set by SortRange before any other step reads it.
    T* a = nullptr;
    // Carried from one merge to the next within a sort, never below 1 at the end of a merge.
    int32_t FMinGallop = kMinGallop;
    // Parallel vectors, pushed and erased together: entry i starts at FBases[i] and ends where
    // entry i + 1 starts.
    std::vector<int32_t> FBases, FLongueurs;  // stack of pending runs
    std::vector<T> FTampon;
};

}  // namespace orv
