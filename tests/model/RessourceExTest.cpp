/*
 * Checks the order, equality, text forms and set operations of small value types: resources made
 * of a kind and a number, and pairs that add a week set to a number or a resource. Small builders
 * wrap the Init calls so that values can be written inside tables and lists. Hand-written cases
 * fix the exact order and the edge values, while a typed test draws random sets from a seeded
 * generator and compares the trie set with the standard algorithms on sorted vectors. The last
 * tests cover date texts and the choice between two levelled values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "model/values/CardinalDomaine.h"
#include "model/values/RessourceEx.h"

using namespace orv;

namespace {

using G = TypeGenreRessourceEx;

TypeRessourceEx Ressource(G genre, uint32_t numero) {
    TypeRessourceEx r;
    r.Init(genre, numero);
    return r;
}

// Weeks are numbered from 1, and an empty list gives the empty week set.
TypeDomaine SemainesRex(std::initializer_list<unsigned> semaines) {
    TypeDomaine d;
    for (unsigned s : semaines) d.AjouterSemaine(s);
    return d;
}

TypeCardinalDomaine CardinalDomaine(uint32_t numero, TypeDomaine domaine) {
    TypeCardinalDomaine c;
    c.Init(numero, domaine);
    return c;
}

TypeRessourceExDomaine RessourceDomaine(TypeRessourceEx r, TypeDomaine domaine) {
    TypeRessourceExDomaine c;
    c.Init(r, domaine);
    return c;
}

// Random elements of each kind over a small range, so that sets overlap and one number
// often comes with several week sets.
struct TireurRex {
    // The seed is fixed, so a failure comes back on the next run with the same library. Adding or
    // moving a draw changes all the values that follow it.
    std::mt19937 rng{17};
    uint32_t Numero() { return std::uniform_int_distribution<uint32_t>(0, 30)(rng); }
    // The images drawn are 0, 2, 4 and 6, that is no week, week 1, week 2 or both. The shift keeps
    // bit 0 clear, because it stands for no week.
    TypeDomaine Domaine() {
        return TypeDomaine::DepuisImage(int64_t(std::uniform_int_distribution<int>(0, 3)(rng)) << 1);
    }
    // Kinds run from 0 to 8, InvalideEx included. The second draw sets the top bit for odd values,
    // so some numbers exceed the signed range and would sort wrongly under a signed comparison.
    void Tirer(TypeRessourceEx& r) {
        r.Init(G(std::uniform_int_distribution<int>(0, 8)(rng)), Numero() | (Numero() & 1u) << 31);
    }
    void Tirer(TypeCardinalDomaine& c) { c.Init(Numero(), Domaine()); }
    void Tirer(TypeRessourceExDomaine& c) {
        TypeRessourceEx r;
        Tirer(r);
        c.Init(r, Domaine());
    }
};

template <class T>
struct EnsemblesValeursTest : ::testing::Test {};
using TypesElements = ::testing::Types<TypeRessourceEx, TypeCardinalDomaine, TypeRessourceExDomaine>;
// The typed tests run once for each of the three element types, and TireurRex needs a Tirer
// overload for every type listed.
TYPED_TEST_SUITE(EnsemblesValeursTest, TypesElements);

// Sorting and the standard algorithms go through the element's own operator<, so the expected
// results follow the same order as the set under test.
template <class T>
struct ParOrdre {
    bool operator()(const T& a, const T& b) const { return a < b; }
};

}  // namespace

TEST(RessourceEx, OrdersByKindThenUnsignedNumber) {
    // The array is in strictly ascending order, so comparing two indexes gives the expected result
    // for each pair. 0x80000000 after 2 shows that numbers compare as unsigned, and GroupeEx 1
    // after it shows that the kind comes first.
    const TypeRessourceEx ordre[] = {
        Ressource(G::ProfesseurEx, 0),          Ressource(G::ProfesseurEx, 2),
        Ressource(G::ProfesseurEx, 0x80000000), Ressource(G::GroupeEx, 1),
        Ressource(G::PersonnelEx, 0xFFFFFFFF),  Ressource(G::InvalideEx, 0),
    };
    for (size_t i = 0; i < std::size(ordre); ++i)
        for (size_t j = 0; j < std::size(ordre); ++j) {
            EXPECT_EQ(ordre[i] < ordre[j], i < j) << i << " " << j;
            EXPECT_EQ(ordre[i] == ordre[j], i == j) << i << " " << j;
        }

    TypeEnsembleRessourceEx e;
    // The input is shuffled and holds ordre[1] twice; the set must sort it and keep six elements.
    e.AddNotSorted({ordre[4], ordre[1], ordre[5], ordre[0], ordre[3], ordre[2], ordre[1]});
    EXPECT_TRUE(e.IsEqual(std::span<const TypeRessourceEx>(ordre)));
}

TEST(RessourceEx, InvalidWhenNumberIsZeroOrKindIsInvalid) {
    const struct {
        TypeRessourceEx r;
        bool invalide;
    } cas[] = {
        {Ressource(G::ProfesseurEx, 0), true},
        {Ressource(G::InvalideEx, 5), true},
        {Ressource(G::ProfesseurEx, 1), false},
        {Ressource(G::PersonnelEx, 7), false},
        {TypeRessourceEx{}, true},
    };
    for (const auto& c : cas) EXPECT_EQ(c.r.EstInvalide(), c.invalide) << int(c.r.Genre) << " " << c.r.Numero;
    // Starting from a valid resource shows that InitInvalide resets both the kind and the number.
    TypeRessourceEx r = Ressource(G::SalleEx, 3);
    r.InitInvalide();
    EXPECT_EQ(r.Genre, G::InvalideEx);
    EXPECT_EQ(r.Numero, 0u);
}

TEST(RessourceEx, KindSetsAsTextAndAsCardinal) {
    // The text follows the order of the kinds, not the order in which they were listed.
    EXPECT_EQ(GenresRessourcesExEnString({G::PersonnelEx, G::ProfesseurEx, G::SalleEx}),
              "ProfesseurEx, SalleEx, PersonnelEx");
    EXPECT_EQ(GenresRessourcesExEnString({}), "");
    EXPECT_EQ(GenresRessourcesExEnString({G::InvalideEx}), "InvalideEx");
    EXPECT_EQ(GenreRessourceExEnString(G::ResponsableEx), "ResponsableEx");
    // 9 is one past the last kind and gives an empty text.
    EXPECT_EQ(GenreRessourceExEnString(G(9)), "");

    // Each kind is the bit at its own position: PersonnelEx is 7 and InvalideEx is 8, so together
    // they give 0x80 + 0x100 = 0x180. The loop reads every case in both directions.
    const struct {
        TypeGenresRessourcesEx genres;
        uint32_t cardinal;
    } cas[] = {
        {{}, 0},
        {{G::ProfesseurEx}, 0x1},
        {{G::GroupeEx, G::EleveEx}, 0x22},
        {{G::PersonnelEx, G::InvalideEx}, 0x180},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(TMethodesGenresRessources::GenresRessourcesExEnCardinal(c.genres), c.cardinal);
        EXPECT_EQ(TMethodesGenresRessources::CardinalEnGenresRessourcesEx(c.cardinal), c.genres)
            << c.cardinal;
    }
    // Only the nine kinds are read from the number.
    EXPECT_EQ(TMethodesGenresRessources::CardinalEnGenresRessourcesEx(0xFFFFFE01),
              TypeGenresRessourcesEx({G::ProfesseurEx}));
}

TEST(RessourceEx, PairsWithWeekSetsOrderByTheirWeeksAfterTheirKey) {
    const TypeDomaine s1 = SemainesRex({1}), s2 = SemainesRex({2}), s12 = SemainesRex({1, 2});
    // One number with two week sets is two elements, ordered by their week sets.
    TypeEnsembleCardinalDomaine e;
    EXPECT_TRUE(e.Add(CardinalDomaine(5, s12)));
    EXPECT_TRUE(e.Add(CardinalDomaine(5, s2)));
    EXPECT_TRUE(e.Add(CardinalDomaine(5, s1)));
    EXPECT_TRUE(e.Add(CardinalDomaine(4, s12)));
    // The pair is already present, so Add returns false and the set keeps its four elements.
    EXPECT_FALSE(e.Add(CardinalDomaine(5, s2)));
    EXPECT_TRUE(e.IsEqual(
        {CardinalDomaine(4, s12), CardinalDomaine(5, s1), CardinalDomaine(5, s2), CardinalDomaine(5, s12)}));

    // Bits outside weeks 1 to 52 are no weeks: the same element.
    const TypeDomaine avecBitsParasites = TypeDomaine::DepuisImage(s1.Image() | 1 | int64_t(1) << 60);
    // Bits 0 and 60 are set on top of week 1 and must not count in comparisons; otherwise the set
    // would hold two elements that mean the same weeks.
    EXPECT_TRUE(CardinalDomaine(5, avecBitsParasites) == CardinalDomaine(5, s1));
    EXPECT_FALSE(e.Add(CardinalDomaine(5, avecBitsParasites)));

    const TypeRessourceEx prof = Ressource(G::ProfesseurEx, 9), salle = Ressource(G::SalleEx, 1);
    TypeEnsembleRessourceExDomaine r;
    // ProfesseurEx 9 must come before SalleEx 1: the resource decides first, by kind and then
    // number, and the weeks only separate equal resources.
    r.AddNotSorted({RessourceDomaine(salle, s1), RessourceDomaine(prof, s12), RessourceDomaine(prof, s1)});
    EXPECT_TRUE(
        r.IsEqual({RessourceDomaine(prof, s1), RessourceDomaine(prof, s12), RessourceDomaine(salle, s1)}));
    EXPECT_TRUE(r.Contains(RessourceDomaine(prof, avecBitsParasites)));
    EXPECT_FALSE(r.Contains(RessourceDomaine(prof, s2)));
}

// Every operator against the standard set algorithms on the same elements.
TYPED_TEST(EnsemblesValeursTest, OperatorsAgreeWithStandardSetsOnRandomSets) {
    using T = TypeParam;
    using E = TypeEnsembleTrie<T>;
    TireurRex tireur;
    auto tirer = [&](int n) {
        std::vector<T> v(static_cast<size_t>(n));
        for (T& x : v) tireur.Tirer(x);
        return v;
    };
    // The sort has to come first, because std::unique only drops neighbours that are equal. The
    // standard set algorithms also need sorted input.
    auto trie = [](std::vector<T> v) {
        std::sort(v.begin(), v.end(), ParOrdre<T>());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    };
    for (int essai = 0; essai < 40; ++essai) {
        // Sizes before duplicates are removed grow from 0 to 273 for a and from 3 to 198 for b, so
        // the first round has an empty left operand.
        const std::vector<T> va = trie(tirer(essai * 7)), vb = trie(tirer(essai * 5 + 3));
        E a, b;
        // Adding an empty list must leave the set empty. After that, a is filled one element at a
        // time and b in one go from a sorted list, which covers two ways of building a set.
        a.AddNotSorted(std::span<const T>(tirer(0)));
        for (const T& x : va) a.Add(x);
        b.Assign(std::span<const T>(vb));
        ASSERT_TRUE(a.IsEqual(std::span<const T>(va))) << essai;

        // The algorithms are overloaded templates and can't be passed by name, so each caller
        // wraps one in a generic lambda that forwards the iterators.
        auto attendu = [&](auto algo) {
            std::vector<T> r;
            algo(va.begin(), va.end(), vb.begin(), vb.end(), std::back_inserter(r), ParOrdre<T>());
            return r;
        };
        EXPECT_TRUE(
            (a + b).IsEqual(std::span<const T>(attendu([](auto... x) { return std::set_union(x...); }))))
            << essai;
        EXPECT_TRUE((a * b).IsEqual(
            std::span<const T>(attendu([](auto... x) { return std::set_intersection(x...); }))))
            << essai;
        EXPECT_TRUE(
            (a - b).IsEqual(std::span<const T>(attendu([](auto... x) { return std::set_difference(x...); }))))
            << essai;
        EXPECT_TRUE((a ^ b).IsEqual(
            std::span<const T>(attendu([](auto... x) { return std::set_symmetric_difference(x...); }))))
            << essai;
        // std::includes takes the larger range first, so this asks whether a is contained in b.
        const bool inclus = std::includes(vb.begin(), vb.end(), va.begin(), va.end(), ParOrdre<T>());
        EXPECT_EQ(a <= b, inclus) << essai;
        EXPECT_EQ(a * b <= a, true) << essai;
        EXPECT_EQ(a.Intersects(b), !attendu([](auto... x) { return std::set_intersection(x...); }).empty())
            << essai;
        for (const T& x : vb)
            EXPECT_EQ(a.Contains(x), std::binary_search(va.begin(), va.end(), x, ParOrdre<T>()));

        // A copy changed afterwards leaves the original as it was.
        E c = a;
        T nouveau;
        // The drawn element may already be in the set, in which case Add changes nothing; the
        // Delete after it makes sure there is a change. Even when a is empty, c has an element by
        // then.
        tireur.Tirer(nouveau);
        c.Add(nouveau);
        c.Delete(0, 1);
        EXPECT_TRUE(a.IsEqual(std::span<const T>(va))) << essai;
    }
}

TEST(RessourceEx, DateTextsCountDaysFromOne) {
    const TDateTime premiere = EncodeDate(2012, 8, 27);  // the Monday of week 1
    TypeDomaine s3, s1et3;
    s3.AjouterSemaine(3);
    s1et3.AjouterSemaine(1);
    s1et3.AjouterSemaine(3);
    // Week 3 starts 14 days after 27 August, on 10 September, and the range runs from Monday to
    // Friday. Month and year are written once, after the second date, when both dates share them.
    EXPECT_EQ(TMethodesDomaineOV::ToStrDateOV(s3, 1, premiere, 5, u"audu jjjj dd mmmm yyyy"),
              "du lundi 10 au vendredi 14 septembre 2012");
    // Only the first week of the set counts here: day 2 of week 1 is 28 August, and week 3 is
    // ignored.
    EXPECT_EQ(TMethodesDomaineOV::ToStrDatePremiereSemaineOV(s1et3, 2, premiere, u"le jjjj dd mmmm yyyy"),
              "le mardi 28 août 2012");
    EXPECT_EQ(TMethodesDomaineOV::ToStrDatesOV(s1et3, 1, premiere, 5, u"audu jjjj dd mmmm yyyy"),
              "du lundi 27 au vendredi 31 août 2012 - du lundi 10 au vendredi 14 septembre 2012");
    // The dates stay within the year from the first date: week 52's Sunday is its last day.
    TypeDomaine s52;
    s52.AjouterSemaine(52);
    // Week 52 starts 51 × 7 = 357 days after the first Monday, on 19 August 2013. In the
    // all-figures form the parts are joined by slashes and both dates are written in full.
    EXPECT_EQ(TMethodesDomaineOV::ToStrDateOV(s52, 1, premiere, 7, u"audu dd mm yyyy"),
              "du 19/08/2013 au 25/08/2013");
    // An empty week set has no date to show and gives a question mark.
    EXPECT_EQ(TMethodesDomaineOV::ToStrDateOV({}, 1, premiere, 5, u"dd mm"), "?");
}

TEST(RessourceEx, RetenirPlusFortKeepsTheHigherLevelThenTheHigherValue) {
    const struct {
        // The level decides before the value: {2, 10} wins over {1, 30} from either side. At equal
        // levels the higher value stays, also below zero, where -5 beats -7.
        TypeNiveauValeur resultat, autre, attendu;
    } cas[] = {
        {{1, 30}, {2, 10}, {2, 10}}, {{2, 10}, {1, 30}, {2, 10}}, {{1, 10}, {1, 30}, {1, 30}},
        {{1, 30}, {1, 10}, {1, 30}}, {{0, -5}, {0, -7}, {0, -5}},
    };
    for (const auto& c : cas) {
        // RetenirPlusFort writes its answer into its first argument, so it works on a copy of the
        // constant case.
        TypeNiveauValeur r = c.resultat;
        RetenirPlusFort(r, c.autre);
        EXPECT_EQ(r.Niveau, c.attendu.Niveau);
        EXPECT_EQ(r.Valeur, c.attendu.Valeur);
    }
}
