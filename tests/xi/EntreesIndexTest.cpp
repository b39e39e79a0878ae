#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "xi/EntreesIndex.h"

using namespace orv;

namespace {

using EntreesPrefixees = TEntreesIndex<true>;
using EntreeModele = std::pair<uint32_t, uint64_t>;

// What the list holds, read through its ranks, its copies and its blocks; fails on a
// block that is empty, overfull, or whose head or start rank is out of date.
std::vector<EntreeModele> LireEntrees(const EntreesPrefixees& l) {
    std::vector<EntreeModele> r;
    int32_t rang = 0;
    for (int32_t b = 0; b < l.NombreBlocs(); ++b) {
        const auto& bloc = l.GetBloc(b);
        EXPECT_GT(bloc.Taille(), 0);
        EXPECT_LE(bloc.Taille(), EntreesPrefixees::kTailleBloc);
        EXPECT_EQ(l.Debut(b), rang);
        EXPECT_EQ(l.Tetes()[b].Numero, bloc.Numeros.front());
        EXPECT_EQ(l.Tetes()[b].Prefixe, bloc.Prefixes.front());
        for (int32_t j = 0; j < bloc.Taille(); ++j)
            r.emplace_back(bloc.Numeros[size_t(j)], bloc.Prefixes[size_t(j)]);
        rang += bloc.Taille();
    }
    EXPECT_EQ(rang, l.Count());
    return r;
}

// Random insertions, removals, moves, clears and assignments in random nested levels,
// over thousands of entries so that blocks split, join and vanish: the list always
// equals a plain vector doing the same, and every rollback gives back its level's start.
TEST(EntreesIndex, RandomChangesInNestedLevelsMatchAVectorAndRollBackExactly) {
    std::mt19937 gen(2024);
    EntreesPrefixees l;
    std::vector<EntreeModele> modele;
    std::vector<std::vector<EntreeModele>> pile;
    uint32_t suivant = 1;
    for (int pas = 0; pas < 40000; ++pas) {
        const int choix = int(gen() % 1000);
        const int32_t n = int32_t(modele.size());
        if (choix < 8) {
            pile.push_back(modele);
            l.InitTrans();
        } else if (choix < 14 && !pile.empty()) {
            l.Rollback();
            modele = pile.back();
            pile.pop_back();
            ASSERT_EQ(LireEntrees(l), modele) << pas;
        } else if (choix < 20 && !pile.empty()) {
            l.Commit();
            pile.pop_back();
        } else if (choix < 25) {
            l.Clear();
            modele.clear();
        } else if (choix < 30) {
            std::vector<uint32_t> numeros;
            std::vector<uint64_t> prefixes;
            modele.clear();
            for (int k = int(gen() % 2000); k > 0; --k) {
                modele.emplace_back(suivant++, gen());
                numeros.push_back(modele.back().first);
                prefixes.push_back(modele.back().second);
            }
            l.Assign(numeros.data(), prefixes.data(), int32_t(numeros.size()));
        } else if (choix < 600 || n < 50) {
            // Runs of neighbours, as keys entered in order, and scattered places.
            const int32_t i = choix % 3 == 0 ? n : int32_t(gen() % uint32_t(n + 1));
            const EntreeModele e{suivant++, gen()};
            l.Insert(i, e.first, e.second);
            modele.insert(modele.begin() + i, e);
        } else if (choix < 900) {
            const int32_t i = int32_t(gen() % uint32_t(n));
            ASSERT_EQ(l.Delete(i), modele[size_t(i)].first);
            modele.erase(modele.begin() + i);
        } else {
            const int32_t de = int32_t(gen() % uint32_t(n)), vers = int32_t(gen() % uint32_t(n));
            l.MovePos(de, vers);
            const EntreeModele e = modele[size_t(de)];
            modele.erase(modele.begin() + de);
            modele.insert(modele.begin() + vers, e);
        }
        ASSERT_EQ(l.Count(), int32_t(modele.size()));
        if (!modele.empty()) {
            const int32_t i = int32_t(gen() % modele.size());
            ASSERT_EQ(l[i], modele[size_t(i)].first) << pas;
            ASSERT_EQ(l.Prefixe(i), modele[size_t(i)].second) << pas;
        }
        if (pas % 500 == 0) {
            ASSERT_EQ(LireEntrees(l), modele) << pas;
            const int32_t debut = int32_t(gen() % (modele.size() + 1));
            const int32_t fin = debut + int32_t(gen() % (modele.size() - size_t(debut) + 1));
            std::vector<uint32_t> copie{7}, attendu{7};
            l.Copier(debut, fin, copie);
            for (int32_t i = debut; i < fin; ++i) attendu.push_back(modele[size_t(i)].first);
            ASSERT_EQ(copie, attendu);
        }
    }
    while (!pile.empty()) {
        l.Rollback();
        ASSERT_EQ(LireEntrees(l), pile.back());
        pile.pop_back();
    }
    EXPECT_FALSE(l.EnTransaction());
}

// Without prefixes the list holds the numbers alone, and a clear inside a level still
// rolls back to every block.
TEST(EntreesIndex, WithoutPrefixesEntriesAreNumbersAlone) {
    TEntreesIndex<false> l;
    std::vector<uint32_t> attendu;
    for (uint32_t i = 0; i < 3 * TEntreesIndex<false>::kTailleBloc; ++i) {
        l.Insert(int32_t(i / 2), i + 1, 99);
        attendu.insert(attendu.begin() + i / 2, i + 1);
    }
    EXPECT_GT(l.NombreBlocs(), 1);
    for (int32_t b = 0; b < l.NombreBlocs(); ++b) EXPECT_TRUE(l.GetBloc(b).Prefixes.empty());
    EXPECT_EQ(l.Prefixe(500), 0u);
    l.InitTrans();
    l.Delete(3);
    l.Clear();
    l.Insert(0, 5000, 0);
    l.Rollback();
    EXPECT_EQ(l.Items(), attendu);
}

}  // namespace
