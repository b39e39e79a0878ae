/*
 * Tests a list of week sets and the function that redistributes them into layers. Each week goes
 * into as many layers as there are sets holding it, filling the first layer first, so every layer
 * is contained in the one before and the total count of weeks is unchanged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "placement/model/ListeDomaine.h"

namespace orv {
namespace {

TypeDomaine SemainesLd(std::initializer_list<int> ASemaines) {
    TypeDomaine d;
    for (int s : ASemaines) d.AjouterSemaine(unsigned(s));
    return d;
}

TEST(ListeDomaine, RepartirSemainesLayersTheWeeks) {
    struct Cas {
        std::vector<TypeDomaine> Liste, Attendu;
    };
    // In the first case week 2 occurs twice and weeks 1 and 3 once: the first layer takes all
    // three, the second only week 2.
    const Cas cas[] = {
        {{SemainesLd({1, 2}), SemainesLd({2, 3})}, {SemainesLd({1, 2, 3}), SemainesLd({2})}},
        {{SemainesLd({1}), SemainesLd({2})}, {SemainesLd({1, 2})}},
        {{SemainesLd({1, 2}), SemainesLd({1})}, {SemainesLd({1, 2}), SemainesLd({1})}},
        // Three sets sharing week 5: three layers; an empty set adds nothing.
        {{SemainesLd({5, 6}), TypeDomaine(), SemainesLd({4, 5}), SemainesLd({5})},
         {SemainesLd({4, 5, 6}), SemainesLd({5}), SemainesLd({5})}},
        // At most one set: copied, even empty.
        {{TypeDomaine()}, {TypeDomaine()}},
        {{}, {}},
    };
    for (const Cas& c : cas) {
        TypeListeDomaine liste, resultat, attendu;
        liste.Assign(std::span<const TypeDomaine>(c.Liste));
        attendu.Assign(std::span<const TypeDomaine>(c.Attendu));
        resultat.Append(SemainesLd({40}));  // what it held before goes
        RepartirSemaines(liste, resultat);
        EXPECT_EQ(resultat, attendu) << c.Liste.size();
    }
}

TEST(ListeDomaine, SearchesAndIndexedAccess) {
    TypeListeDomaine liste{SemainesLd({1}), SemainesLd({2}), SemainesLd({1})};
    // A failed search gives -(count + 1), here -4 for 3 items, so callers must test for a negative
    // result and not for -1.
    EXPECT_EQ(liste.IndexOf(SemainesLd({9})), -4);
    EXPECT_EQ(liste.LastIndexOf(SemainesLd({1})), 2);
    EXPECT_EQ(liste.IndexOf(SemainesLd({1}), 1), 2);
    // Equal sets are those with the same valid weeks.
    EXPECT_TRUE(liste.Contains(TypeDomaine::DepuisImage(SemainesLd({2}).Image() | (int64_t(1) << 60))));
    liste.SetVal(1, SemainesLd({7}));
    EXPECT_EQ(liste[1], SemainesLd({7}));
    EXPECT_EQ(liste.Count(), 3);
    EXPECT_THROW(liste[3], ERangeError);
    EXPECT_THROW(liste[-1], ERangeError);
    // Writing at the count does not extend the list.
    EXPECT_THROW(liste.SetVal(3, TypeDomaine()), ERangeError);
    EXPECT_EQ(liste.RemoveAll(SemainesLd({1})), 2);
    EXPECT_TRUE(liste.IsEqual({SemainesLd({7})}));
}

}  // namespace
}  // namespace orv
