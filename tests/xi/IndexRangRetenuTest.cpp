// Searches that start from the rank an index remembers (the entry found or placed last,
// or the place after it) must answer exactly as a full search would, wherever that rank
// points.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "xi/XiType.h"

using namespace orv;

namespace {
struct TypeSeanceRang {
    uint32_t Groupe;
    int32_t Jour;
};
using CleGroupeJourRang = TCle<Champ<&TypeSeanceRang::Groupe>, Champ<&TypeSeanceRang::Jour>>;
using TXiSeanceRang = TXiTypee<TypeSeanceRang>;

// What Position must answer, from the index's own order.
int32_t PositionAttendueRang(TXiSeanceRang& xi, const std::vector<uint32_t>& ordre, const TypeSeanceRang& cle,
                             int32_t nbChamps, bool& egal) {
    for (size_t r = 0; r < ordre.size(); ++r) {
        const int32_t c = CleGroupeJourRang::Comparer(
            *xi.GetPointeurArticle(ordre[r], TModeArticleAbsent::Exception), cle, nbChamps);
        if (c >= 0) {
            egal = c == 0;
            return int32_t(r) + 1;
        }
    }
    egal = false;
    return int32_t(ordre.size()) + 1;
}

// Every key around those stored, on one field and on both, after the index was left
// remembering each rank in turn.
void VerifierPositionsRang(TXiSeanceRang& xi, TIndexComparaison<TypeSeanceRang, CleGroupeJourRang>* index) {
    const std::vector<uint32_t> ordre = index->ListeNumeros();
    for (const uint32_t retenu : ordre) {
        for (uint32_t groupe = 0; groupe <= 4; ++groupe) {
            for (int32_t jour = 0; jour <= 4; ++jour) {
                for (const int32_t nbChamps : {1, 0}) {
                    ASSERT_NE(index->RangDeNumero(retenu), 0);  // the rank remembered
                    const TypeSeanceRang cle{groupe, jour};
                    bool egal = false, egalAttendu = false;
                    const int32_t p = index->Position(cle, nbChamps, egal);
                    ASSERT_EQ(p, PositionAttendueRang(xi, ordre, cle, nbChamps, egalAttendu))
                        << "remembered " << retenu << ", key " << groupe << "/" << jour << ", fields "
                        << nbChamps;
                    ASSERT_EQ(egal, egalAttendu);
                }
            }
        }
    }
}
}  // namespace

TEST(IndexRangRetenu, PositionFromAnyRememberedRankMatchesAFullSearch) {
    for (const bool unique : {false, true}) {
        SCOPED_TRACE(unique ? "unique" : "non-unique");
        TXiSeanceRang xi;
        auto* index = xi.CreerIndex<CleGroupeJourRang>(unique);
        // Groups 1 and 3 repeat on one field; without uniqueness, (3, 2) repeats whole.
        for (const TypeSeanceRang s :
             std::vector<TypeSeanceRang>{{3, 2}, {1, 1}, {3, 1}, {1, 3}, {2, 2}, {3, 3}})
            ASSERT_NE(xi.Inserer(s), 0u);
        if (!unique) {
            ASSERT_NE(xi.Inserer(TypeSeanceRang{3, 2}), 0u);
        }
        VerifierPositionsRang(xi, index);
    }
}

TEST(IndexRangRetenu, AnEntryJustMergedAfterEqualKeysIsNotTakenForTheFirst) {
    TXiSeanceRang xi;
    auto* index = xi.CreerIndex<CleGroupeJourRang>(false);
    for (const TypeSeanceRang s : std::vector<TypeSeanceRang>{{1, 1}, {2, 2}, {2, 2}, {3, 3}}) xi.Inserer(s);
    ASSERT_EQ(index->Nombre(), 4);
    // Pending, then placed after the two equal keys by the next query.
    const uint32_t dernier = xi.Inserer(TypeSeanceRang{2, 2});
    bool egal = false;
    EXPECT_EQ(index->Position(TypeSeanceRang{2, 2}, 0, egal), 2);
    EXPECT_TRUE(egal);
    EXPECT_EQ(index->RangDeNumero(dernier), 4);
    VerifierPositionsRang(xi, index);
}

TEST(IndexRangRetenu, RemovingTheLastEntryOrAnyOtherKeepsTheIndexInOrder) {
    for (const bool dansTransaction : {false, true}) {
        SCOPED_TRACE(dansTransaction ? "in a transaction, rolled back" : "outside transactions");
        TXiSeanceRang xi;
        auto* unique = xi.CreerIndex<CleGroupeJourRang>(true);
        auto* multiple = xi.CreerIndex<CleGroupeJourRang>(false);
        for (int32_t jour : {5, 1, 4, 2, 3}) xi.Inserer(TypeSeanceRang{1, jour});
        const std::vector<uint32_t> avant = unique->ListeNumeros();
        ASSERT_EQ(avant, (std::vector<uint32_t>{2, 4, 5, 3, 1}));
        if (dansTransaction) xi.DebuterTransaction();
        // The last entry (not the article created last), then the article created last,
        // then one in the middle; the rank remembered points elsewhere each time.
        for (const uint32_t n : {1u, 5u, 4u}) {
            ASSERT_NE(unique->RangDeNumero(2), 0);
            ASSERT_NE(multiple->RangDeNumero(2), 0);
            ASSERT_TRUE(xi.Supprimer(n));
        }
        EXPECT_EQ(unique->ListeNumeros(), (std::vector<uint32_t>{2, 3}));
        EXPECT_EQ(multiple->ListeNumeros(), (std::vector<uint32_t>{2, 3}));
        EXPECT_NO_THROW(unique->VerifierTri());
        EXPECT_NO_THROW(multiple->VerifierTri());
        if (dansTransaction) {
            xi.AnnulerTransaction();
            EXPECT_EQ(unique->ListeNumeros(), avant);
            EXPECT_EQ(multiple->ListeNumeros(), avant);
        }
    }
}

// A new entry goes where the last search found no equal key when its neighbours there
// confirm it, else where a full search puts it: both must give the same order.
TEST(IndexRangRetenu, AnEntryPlacedWhereTheLastSearchLookedEndsAsAFullSearchPutsIt) {
    TXiSeanceRang xi;
    auto* index = xi.CreerIndex<CleGroupeJourRang>(false);
    for (const TypeSeanceRang s : std::vector<TypeSeanceRang>{{1, 1}, {2, 2}, {2, 2}, {3, 1}, {3, 3}})
        xi.Inserer(s);
    auto ordreAttendu = [&] {
        std::vector<uint32_t> numeros = xi.ListeNumeros();
        std::stable_sort(numeros.begin(), numeros.end(), [&](uint32_t a, uint32_t b) {
            return CleGroupeJourRang::Comparer(*xi.GetPointeurArticle(a, TModeArticleAbsent::Exception),
                                               *xi.GetPointeurArticle(b, TModeArticleAbsent::Exception),
                                               0) < 0;
        });
        return numeros;
    };
    for (uint32_t groupeVu = 0; groupeVu <= 4; ++groupeVu)
        for (int32_t jourVu = 0; jourVu <= 3; ++jourVu)
            for (uint32_t groupe = 0; groupe <= 4; ++groupe)
                for (int32_t jour = 0; jour <= 3; ++jour) {
                    bool egal;
                    index->Position(TypeSeanceRang{groupeVu, jourVu}, 0, egal);
                    const uint32_t n = xi.Inserer(TypeSeanceRang{groupe, jour});
                    ASSERT_EQ(index->ListeNumeros(), ordreAttendu())
                        << "looked at " << groupeVu << "/" << jourVu << ", created " << groupe << "/" << jour;
                    ASSERT_TRUE(xi.Supprimer(n));
                }
}
