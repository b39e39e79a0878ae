/*
 * Tests block allocators first, then collections that can undo their changes. The allocators carve
 * equal elements out of growing blocks and hand freed ones out again before new room; one variant
 * can also finalise them. InitTrans opens a level on a collection, and Commit or Rollback closes
 * the innermost one: a commit leaves its changes to the level outside, a rollback undoes them. A
 * Clear is journaled as a backup of the contents. The journal appears with the first change and
 * goes with the last level.
 */
#include <gtest/gtest.h>

#include <vector>

#include "xi/Allocateur.h"
#include "xi/CollectionTransactionnelle.h"
#include "xi/StockageEntreesIndex.h"

using namespace orv;

TEST(AllocateurParBloc, BlocksGrowByHalfPlusOneAndFreedElementsAreReused) {
    TAllocateurParBloc a(24, 10);
    std::vector<void*> elements;
    for (int i = 0; i < 10; ++i) elements.push_back(a.Allouer());
    EXPECT_EQ(a.NbBlocs(), 1u);
    // Each block has n + n / 2 + 1 elements, in whole division: 10, then 10 + 5 + 1 = 16, then 16
    // + 8 + 1 = 25.
    EXPECT_EQ(a.NbElementsProchaineAlloc(), 16u);
    elements.push_back(a.Allouer());
    EXPECT_EQ(a.NbBlocs(), 2u);
    EXPECT_EQ(a.NbElementsProchaineAlloc(), 25u);
    void* libere = elements[3];
    a.Liberer(libere);
    EXPECT_EQ(a.NbElemsAlloues(), 10u);
    EXPECT_EQ(a.Allouer(), libere);
    a.Clear();
    EXPECT_EQ(a.NbBlocs(), 0u);
    EXPECT_EQ(a.NbElementsProchaineAlloc(), 10u);
}

TEST(AllocateurParBloc, FirstBlockSizesFollowTheGrowthRule) {
    // The + 1 is what lets a first size of 1 grow at all: 1 + 0 + 1 = 2, then 4, then 7.
    const struct {
        uint32_t premier;
        std::vector<uint32_t> suite;
    } cas[] = {{10, {10, 16, 25, 38}}, {5, {5, 8, 13}}, {3, {3, 5, 8}}, {1, {1, 2, 4, 7}}};
    for (const auto& c : cas) {
        TAllocateurParBloc a(8, c.premier);
        for (uint32_t attendu : c.suite) {
            EXPECT_EQ(a.NbElementsProchaineAlloc(), attendu) << c.premier;
            // Fills the current block exactly, so the next round's first element opens the next
            // block.
            for (uint32_t i = 0; i < attendu; ++i) a.Allouer();
        }
    }
}

TEST(AllocateurParBloc, ReservingSizesTheNextBlockFromWhatTheCurrentOneStillHolds) {
    const struct {
        uint32_t alloues, liberes, reserve;
        uint32_t prochaine;  // NbElementsProchaineAlloc after Reserver
    } cas[] = {
        {0, 0, 100, 100},  // fresh: one block for all
        {0, 0, 4, 10},     // fewer than the first block: unchanged
        {4, 0, 40, 34},    // 6 left in the block, 34 more in the next
        {4, 0, 20, 16},    // the growth already covers the 14 more
        {4, 0, 6, 16},     // the block still holds them
        {4, 1, 50, 16},    // freed elements come first: left as it grows
    };
    for (const auto& c : cas) {
        TAllocateurParBloc a(8, 10);
        std::vector<void*> e;
        for (uint32_t i = 0; i < c.alloues; ++i) e.push_back(a.Allouer());
        for (uint32_t i = 0; i < c.liberes; ++i) a.Liberer(e[i]);
        a.Reserver(c.reserve);
        EXPECT_EQ(a.NbElementsProchaineAlloc(), c.prochaine) << c.alloues << ' ' << c.reserve;
        const uint32_t blocs = a.NbBlocs();
        // After a reservation the elements asked for may open one more block at most. With freed
        // elements the next block is not resized, so that limit is not checked.
        if (c.liberes == 0) {
            for (uint32_t i = 0; i < c.reserve; ++i) a.Allouer();
            EXPECT_LE(a.NbBlocs(), blocs + 1) << c.alloues << ' ' << c.reserve;
        }
    }
}

namespace {
void CompterFinalisation(void*, void* donnees) {
    ++*static_cast<int*>(donnees);
}
}  // namespace

TEST(AllocateurRawObjects, ClearFinalisesOnlyLiveObjectsWhenCleanupIsNeeded) {
    int finalises = 0;
    // Only the second flag differs from the next test: it turns on finalising. Seven objects need
    // two blocks, of 3 and 5.
    TAllocateurRawObjects a(40, false, true, 3, &CompterFinalisation, &finalises);
    std::vector<void*> objets;
    for (int i = 0; i < 7; ++i) objets.push_back(a.AllouerObjet());
    a.DetruireObjet(objets[2]);
    EXPECT_EQ(finalises, 1);
    a.Clear();
    // One from DetruireObjet and six from Clear; the freed element is not finalised twice.
    EXPECT_EQ(finalises, 7);
    EXPECT_EQ(a.NbElemsAlloues(), 0u);
}

TEST(AllocateurRawObjects, WithoutFlagsElementsGoBackUntouchedAndClearVisitsNothing) {
    int finalises = 0;
    TAllocateurRawObjects a(40, false, false, 3, &CompterFinalisation, &finalises);
    auto* o = static_cast<uint8_t*>(a.AllouerObjet());
    for (int i = 0; i < 40; ++i) EXPECT_EQ(o[i], 0);
    o[20] = 0xAB;
    a.DetruireObjet(o);
    EXPECT_EQ(o[20], 0xAB);
    // A live object is there again, so the zero count shows that Clear skips it, not that it found
    // nothing.
    a.AllouerObjet();
    a.Clear();
    EXPECT_EQ(finalises, 0);
}

// --- transactional collections ---

namespace {
std::vector<uint32_t> Contenu(const TCollection_Transactionnelle<uint32_t>& c) {
    return c.Items();
}
}  // namespace

TEST(CollectionTransactionnelle, RollbackUndoesInsertDeleteMoveAndSetExactly) {
    TListe_Transactionnelle l;
    for (uint32_t v : {1u, 2u, 3u, 4u, 5u}) l.Append(v);
    const auto avant = Contenu(l);
    l.InitTrans();
    // Positions hold only at the moment of each step: Insert gives 9 1 2 3 4 5, so Delete(3)
    // removes the 3. The undo must therefore run from the last step to the first.
    l.Insert(0, 9);
    l.Delete(3);
    l.MovePos(0, 4);
    l.MovePos(3, 1);
    l.SetVal(2, 77);
    l.RemoveAll(5);
    l.Append(8);
    EXPECT_NE(Contenu(l), avant);
    l.Rollback();
    EXPECT_EQ(Contenu(l), avant);
    EXPECT_FALSE(l.EnTransaction());
}

TEST(CollectionTransactionnelle, ClearAddClearThenRollbackBringsBackTheValuesBeforeTheFirstClear) {
    TListe_Transactionnelle l;
    for (uint32_t v : {4u, 5u, 6u}) l.Append(v);
    l.InitTrans();
    l.Append(7);
    l.Clear();
    l.Append(1);
    l.Append(2);
    l.Clear();
    l.Append(3);
    // The second Clear throws away only 1 and 2, added after the backup, so it needs none of its
    // own. The 7 was there when the backup was made, and its Append still has to be undone once
    // the backup is restored.
    EXPECT_EQ(l.Journal()->NbBackups(), 1u);
    l.Rollback();
    EXPECT_EQ(Contenu(l), (std::vector<uint32_t>{4, 5, 6}));
}

TEST(CollectionTransactionnelle, NestedClearsKeepTheOuterBackupAndFreeTheInnerOneOnCommit) {
    TListe_Transactionnelle l;
    for (uint32_t v : {1u, 2u}) l.Append(v);
    l.InitTrans();
    l.Clear();
    l.Append(3);
    l.InitTrans();
    l.Append(4);
    l.Clear();
    l.Append(5);
    // The outer backup holds 1 2 and the inner 3 4. Once the inner level is committed, only a
    // return to 1 2 remains possible, so the inner backup goes.
    EXPECT_EQ(l.Journal()->NbBackups(), 2u);
    l.Commit();
    EXPECT_EQ(l.Journal()->NbBackups(), 1u);
    EXPECT_EQ(Contenu(l), (std::vector<uint32_t>{5}));
    l.Rollback();
    EXPECT_EQ(Contenu(l), (std::vector<uint32_t>{1, 2}));
}

TEST(CollectionTransactionnelle, InnerBackupGoesToAnOuterLevelWithoutOne) {
    TListe_Transactionnelle l;
    for (uint32_t v : {1u, 2u, 3u}) l.Append(v);
    l.InitTrans();
    l.Delete(0);  // journaled in the outer level before the inner one
    l.InitTrans();
    l.Append(9);
    l.Clear();
    l.Append(6);
    // The outer level has a journaled Delete but no backup, so it takes over the inner one, 2 3 9.
    // Rolling back restores that, undoes the Append of 9 and then the Delete: 2 3, then 1 2 3.
    l.Commit();
    l.Append(7);
    EXPECT_EQ(Contenu(l), (std::vector<uint32_t>{6, 7}));
    l.Rollback();
    EXPECT_EQ(Contenu(l), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(l.Journal(), nullptr);
}

TEST(CollectionTransactionnelle, InnerRollbackKeepsOuterChanges) {
    TEnsemble_Transactionnel e;
    e.Add(10);
    e.InitTrans();
    e.Add(5);
    e.InitTrans();
    e.Add(7);
    e.Remove(10);
    e.Clear();
    e.Add(1);
    e.Rollback();
    EXPECT_EQ(Contenu(e), (std::vector<uint32_t>{5, 10}));
    e.Commit();
    EXPECT_EQ(Contenu(e), (std::vector<uint32_t>{5, 10}));
    EXPECT_FALSE(e.EnTransaction());
}

// Levels that journal nothing yet are only counted: the first change gives each its
// place, and commits and rollbacks still close exactly their own level.
TEST(CollectionTransactionnelle, LevelsOpenedBeforeTheFirstChangeCloseExactlyTheirOwn) {
    struct Cas {
        const char* Nom;
        void (*Etapes)(TListe_Transactionnelle&);
        std::vector<uint32_t> Attendu;
    };
    const Cas cas[] = {
        {"change in the inner of two, inner committed, outer rolled back",
         [](TListe_Transactionnelle& l) {
             l.InitTrans(), l.InitTrans(), l.Append(3), l.Commit(), l.Rollback();
         },
         {1, 2}},
        {"inner rolled back before any change, then a change in the outer kept",
         [](TListe_Transactionnelle& l) {
             l.InitTrans(), l.InitTrans(), l.Rollback(), l.Append(3), l.Commit();
         },
         {1, 2, 3}},
        {"change in the inner rolled back, outer committed",
         [](TListe_Transactionnelle& l) {
             l.InitTrans(), l.InitTrans(), l.Delete(0), l.Rollback(), l.Commit();
         },
         {1, 2}},
        {"two levels opened over a journaled one, the innermost rolled back",
         [](TListe_Transactionnelle& l) {
             // The middle level has journaled nothing when the innermost changes a value. The
             // rollback must undo SetVal alone, and the two commits then close the middle and the
             // first level, keeping the 3.
             l.InitTrans(), l.Append(3), l.InitTrans(), l.InitTrans(), l.SetVal(0, 9), l.Rollback();
             l.Commit(), l.Commit();
         },
         {1, 2, 3}},
        {"cleared in a level opened over one that changed nothing, rolled back",
         [](TListe_Transactionnelle& l) {
             // The backup is made in the inner level; its commit must carry it to the outer level,
             // which had journaled nothing.
             l.InitTrans(), l.InitTrans(), l.Clear(), l.Append(7), l.Commit(), l.Rollback();
         },
         {1, 2}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TListe_Transactionnelle l;
        l.Append(1), l.Append(2);
        c.Etapes(l);
        EXPECT_EQ(Contenu(l), c.Attendu);
        EXPECT_FALSE(l.EnTransaction());
        EXPECT_EQ(l.Journal(), nullptr);
    }
}

// The pushes that skip the journal outside levels must see a level that is only counted.
TEST(CollectionTransactionnelle, PushesWithRoomAreJournaledInALevelThatChangedNothingYet) {
    TListeArticlesXi articles;
    articles.Reserver(8);
    TEntreesEnAttente enAttente;
    enAttente.Reserver(8);
    TEntreesPlates plates;
    plates.Reserver(8);
    TArticleXi_ a{};
    articles.InitTrans(), enAttente.InitTrans(), plates.InitTrans();
    articles.Append(&a);
    enAttente.Ajouter(5);
    plates.Insert(0, 6, 0);
    articles.Rollback(), enAttente.Rollback(), plates.Rollback();
    EXPECT_EQ(articles.Count(), 0);
    EXPECT_EQ(enAttente.Count(), 0);
    EXPECT_EQ(plates.Count(), 0);
}

TEST(EntreesEnAttente, TrouverTriesTheLastEntryFirstAndAnswersAsFind) {
    TEntreesEnAttente e;
    EXPECT_EQ(e.Trouver(3), -1);
    for (uint32_t v : {9u, 2u, 5u, 7u}) e.Ajouter(v);
    // Neither order nor presence is assumed: the entries are unsorted, and 0 to 10 also asks for
    // missing values, where both must give the same answer.
    for (uint32_t v = 0; v <= 10; ++v) EXPECT_EQ(e.Trouver(v), e.Find(v)) << v;
}

TEST(CollectionTransactionnelle, CommitOfTheLastLevelFreesTheJournal) {
    TListe_Transactionnelle l;
    l.InitTrans();
    l.Append(1);
    l.Clear();
    l.Append(2);
    l.Commit();
    EXPECT_EQ(l.Journal(), nullptr);
    l.Append(3);
    EXPECT_EQ(Contenu(l), (std::vector<uint32_t>{2, 3}));

    // The emptied journal serves the next levels: nothing of an earlier level (records,
    // backups, a long level's blocks) leaks into a later rollback.
    for (uint32_t v = 0; v < 100; ++v) {
        l.InitTrans();
        for (uint32_t k = 0; k < v; ++k) l.Append(k);
        // Removes a 2 older than the level, so the rollback has to put back as well as take away.
        // The level grows to 99 appended values.
        l.Delete(0);
        l.Rollback();
        ASSERT_EQ(Contenu(l), (std::vector<uint32_t>{2, 3}));
    }
    l.InitTrans();
    l.Insert(0, 5);
    l.Clear();
    l.Append(6);
    // One backup, of 5 2 3: those of earlier levels are gone.
    EXPECT_EQ(l.Journal()->NbBackups(), 1u);
    l.Rollback();
    EXPECT_EQ(Contenu(l), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(l.Journal(), nullptr);
}

TEST(EnsembleTransactionnel, KeepsValuesSortedAndUnique) {
    TEnsemble_Transactionnel e;
    EXPECT_TRUE(e.Add(5));
    EXPECT_TRUE(e.Add(2));
    EXPECT_TRUE(e.Add(9));
    EXPECT_FALSE(e.Add(5));
    EXPECT_EQ(Contenu(e), (std::vector<uint32_t>{2, 5, 9}));
    EXPECT_EQ(e.Find(9), 2);
    EXPECT_LT(e.Find(4), 0);
    EXPECT_TRUE(e.Remove(2));
    EXPECT_FALSE(e.Remove(2));
    EXPECT_TRUE(e.Contains(5));
}

TEST(EnsembleTransactionnel, AssignSortedDropsRepeatsAndRefusesUnsortedInput) {
    TEnsemble_Transactionnel e;
    const uint32_t tries[] = {1, 1, 3, 4, 4, 4};
    e.AssignSorted(tries, 6);
    EXPECT_EQ(Contenu(e), (std::vector<uint32_t>{1, 3, 4}));
    // Equal neighbours are merged, but a step down from 3 to 2 is refused.
    const uint32_t desordre[] = {1, 3, 2};
    try {
        e.AssignSorted(desordre, 3);
        FAIL();
    } catch (const ERangeError& x) {
        EXPECT_EQ(x.Message(), u"Liste non triée en argument de TEnsemble_Transactionnel.AssignSorted");
    }
}
