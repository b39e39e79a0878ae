/*
 * Exercises the sorted indexes of a table of courses: insertions, changes of key, deletions and
 * transactions go through the table, and the resulting order is read back from the index as a list
 * of article numbers. Expected orders come from literal lists, from a std::map of key to article,
 * or from a stable sort with the same key. Numbers and ranks start at 1, and 0 reports a refused
 * insertion or a failed search. Entries of a non-unique index may wait until a read such as Nombre
 * places them, so the order of the reads matters in several tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "xi/XiType.h"

using namespace orv;

namespace {
// Cours fills this aggregate by position, so reordering the fields would silently change what each
// test inserts.
struct TypeCours {
    uint32_t Numero;
    uint32_t Matiere;
    int32_t Duree;
    bool DansDomaine;
};
using CleNumero = TCle<Champ<&TypeCours::Numero>>;
using CleMatiereDuree = TCle<Champ<&TypeCours::Matiere>, Desc<&TypeCours::Duree>>;
using TXiCours = TXiTypee<TypeCours>;
// Fields left out are zero, so a test gives only those its key or filter reads; the article number
// comes from the table, not from numero.
TypeCours Cours(uint32_t numero, uint32_t matiere = 0, int32_t duree = 0, bool dansDomaine = false) {
    return {numero, matiere, duree, dansDomaine};
}
}  // namespace

TEST(IndexComparaison, UniqueKeyRefusesADuplicateInsertionWithoutConsumingTheFreeNumber) {
    TXiCours xi;
    auto* unique = xi.CreerIndex<CleNumero>(true);
    xi.Inserer(Cours(10, 1));
    xi.Inserer(Cours(20, 2));
    xi.Inserer(Cours(30, 3));
    xi.Supprimer(2);
    // Key 10 already belongs to article 1. The refusal must leave number 2, freed by the deletion,
    // available: the next accepted insertion takes it and also clears HookRefus.
    EXPECT_EQ(xi.Inserer(Cours(10, 9)), 0u);
    EXPECT_EQ(xi.Statut(), -2);
    EXPECT_EQ(xi.HookRefus(), unique);
    EXPECT_EQ(xi.NumerosLibres().Items(), (std::vector<uint32_t>{2}));
    EXPECT_EQ(xi.GetPointeurArticle(1, TModeArticleAbsent::Exception)->Matiere, 1u);
    EXPECT_EQ(xi.Inserer(Cours(15)), 2u);
    EXPECT_EQ(xi.HookRefus(), nullptr);
    // Article 2 now holds key 15, between 10 and 30, so numbers and keys happen to rise together.
    EXPECT_EQ(unique->ListeNumeros(), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(IndexComparaison, UniqueKeyRefusesAModificationOntoAnotherKey) {
    TXiCours xi;
    auto* unique = xi.CreerIndex<CleNumero>(true);
    xi.Inserer(Cours(10));
    xi.Inserer(Cours(20));
    // A refused change leaves the stored record whole: article 2 keeps Numero 20 and does not take
    // Matiere 5 either.
    EXPECT_FALSE(xi.Modifier(2, Cours(10, 5)));
    EXPECT_EQ(xi.Statut(), -5);
    EXPECT_EQ(xi.HookRefus(), unique);
    EXPECT_EQ(xi.GetPointeurArticle(2, TModeArticleAbsent::Exception)->Numero, 20u);
    // Key 5 puts article 2 ahead of article 1, which holds 10; later, key 1 puts article 1 back in
    // front.
    EXPECT_TRUE(xi.Modifier(2, Cours(5)));
    EXPECT_EQ(unique->ListeNumeros(), (std::vector<uint32_t>{2, 1}));
    EXPECT_TRUE(xi.Modifier(2, Cours(5, 7)));  // same key, other fields
    EXPECT_EQ(unique->ListeNumeros(), (std::vector<uint32_t>{2, 1}));
    EXPECT_TRUE(xi.Modifier(1, Cours(1)));
    EXPECT_EQ(unique->ListeNumeros(), (std::vector<uint32_t>{1, 2}));
}

TEST(IndexComparaison, AUniqueEntryMovesPastItsNeighboursBothWaysWhenItsKeyChanges) {
    // Article n starts with key 10 * n, and cle is its new key. For example article 3 going from
    // 30 to 45 passes article 4 (40) and stops before article 5 (50), giving 1, 2, 4, 3, 5, 6, 7.
    struct Cas {
        const char* nom;
        uint32_t article;
        uint32_t cle;
    } cas[] = {
        {"forwards past one", 3, 45},   {"forwards past several", 2, 65},  {"forwards to the end", 1, 99},
        {"backwards past one", 5, 35},  {"backwards past several", 6, 15}, {"backwards to the front", 7, 1},
        {"new key, same place", 4, 41},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TXiCours xi;
        auto* index = xi.CreerIndex<CleNumero>(true);
        std::map<uint32_t, uint32_t> parCle;  // the expected order: key -> article
        for (uint32_t n = 1; n <= 7; ++n) {
            ASSERT_EQ(xi.Inserer(Cours(10 * n)), n);
            parCle[10 * n] = n;
        }
        ASSERT_TRUE(xi.Modifier(c.article, Cours(c.cle)));
        // The old key has to leave the model, or the article would be expected at two places.
        parCle.erase(10 * c.article);
        parCle[c.cle] = c.article;
        std::vector<uint32_t> attendu;
        for (const auto& [cle, n] : parCle) attendu.push_back(n);

        EXPECT_EQ(index->ListeNumeros(), attendu);
        EXPECT_NO_THROW(index->VerifierTri());
        // Ranks count from 1 while the vector counts from 0, hence the + 1.
        const int32_t rangDeplace =
            int32_t(std::find(attendu.begin(), attendu.end(), c.article) - attendu.begin()) + 1;
        EXPECT_EQ(index->RangDeNumero(c.article), rangDeplace);
        // Ranks are asked downwards and numbers upwards, so no answer may depend on the lookup
        // made just before it.
        for (int32_t r = 7; r >= 1; --r) EXPECT_EQ(index->RangDeNumero(attendu[size_t(r - 1)]), r);
        for (int32_t r = 1; r <= 7; ++r) EXPECT_EQ(index->NumeroDeRang(r), attendu[size_t(r - 1)]);
    }
}

TEST(IndexComparaison, NonUniqueEntriesArePlacedInKeyOrderThenByNumber) {
    TXiCours xi;
    auto* index = xi.CreerIndex<CleMatiereDuree>(false);
    xi.Inserer(Cours(1, 2, 60));
    xi.Inserer(Cours(2, 1, 30));
    xi.Inserer(Cours(3, 2, 90));
    xi.Inserer(Cours(4, 1, 30));
    xi.Inserer(Cours(5, 2, 60));
    // The insertions have only queued their entries. Nombre merges them, so the pending count has
    // to be read before it to give 5 and after it to give 0.
    EXPECT_EQ(index->NombreEnAttente(), 5);
    EXPECT_EQ(index->Nombre(), 5);
    EXPECT_EQ(index->NombreEnAttente(), 0);
    // Matiere ascending, Duree descending, ties by number.
    EXPECT_EQ(index->ListeNumeros(), (std::vector<uint32_t>{2, 4, 3, 1, 5}));
    // The final 1 limits the comparison to the first field of the key: articles 1, 3 and 5 match
    // Matiere 2 whatever their Duree. Without it both fields count, so only 1 and 5 match (2, 60).
    EXPECT_EQ(index->NombreCle(Cours(0, 2), 1), 3);
    EXPECT_EQ(index->ListeNumerosCle(Cours(0, 2, 60)), (std::vector<uint32_t>{1, 5}));
    EXPECT_EQ(index->ChercherPremier(Cours(0, 1, 30)), 2u);
    EXPECT_EQ(index->ChercherPremier(Cours(0, 1, 31)), 0u);
    EXPECT_EQ(index->NombreCle(Cours(0, 3), 1), 0);
}

TEST(IndexComparaison, LargeBurstsOfPendingEntriesMergeIntoPlacedOnes) {
    TXiCours xi;
    auto* index = xi.CreerIndex<CleMatiereDuree>(false);
    std::mt19937 gen(7);
    for (int tour = 0; tour < 3; ++tour) {
        // With at most 50 * 4 = 200 distinct keys for 500 insertions, ties are certain. The two
        // draws may be evaluated in either order, which is harmless because the expected order is
        // computed from the stored records.
        for (int i = 0; i < 500; ++i) xi.Inserer(Cours(0, gen() % 50, int32_t(gen() % 4)));
        // This option is global, so it is cleared after each merge; EXPECT_NO_THROW lets the loop
        // go on to that line even when the merge throws.
        OptionsLibrairies.xi.verifindexes = true;
        EXPECT_NO_THROW(index->Nombre());
        OptionsLibrairies.xi.verifindexes = false;
    }
    auto numeros = xi.ListeNumeros();
    // Stability keeps equal keys in the order of the list, which must therefore start in ascending
    // number to match the index's tie rule.
    std::stable_sort(numeros.begin(), numeros.end(), [&](uint32_t a, uint32_t b) {
        return CleMatiereDuree::Comparer(*xi.GetPointeurArticle(a, TModeArticleAbsent::Exception),
                                         *xi.GetPointeurArticle(b, TModeArticleAbsent::Exception), 0) < 0;
    });
    EXPECT_EQ(index->ListeNumeros(), numeros);
}

TEST(IndexComparaison, PositionAboveEveryKeyIsNombrePlusOne) {
    TXiCours xi;
    auto* index = xi.CreerIndex<CleNumero>(true);
    for (uint32_t n : {5u, 1u, 3u}) xi.Inserer(Cours(n));
    // Starts true so that the first search has to write false into it.
    bool egal = true;
    // With keys 1, 3 and 5 placed, 9 would go fourth, 3 is found at rank 2, and 0 would go first;
    // egal tells a found key from a mere insertion place.
    EXPECT_EQ(index->Position(Cours(9), 0, egal), 4);
    EXPECT_FALSE(egal);
    EXPECT_EQ(index->Position(Cours(3), 0, egal), 2);
    EXPECT_TRUE(egal);
    EXPECT_EQ(index->Position(Cours(0), 0, egal), 1);
    EXPECT_FALSE(egal);
}

TEST(IndexComparaison, BooleanFilterMovesArticlesInAndOut) {
    TXiCours xi;
    // The first flag makes the index unique and the second inverts the filter: dans keeps the
    // articles whose boolean is true, hors those where it is false.
    auto* dans =
        xi.CreerIndex<CleNumero>(DeclIndexParChampBooleen<TypeCours, &TypeCours::DansDomaine>(true, false));
    auto* hors =
        xi.CreerIndex<CleNumero>(DeclIndexParChampBooleen<TypeCours, &TypeCours::DansDomaine>(false, true));
    xi.Inserer(Cours(1, 0, 0, true));
    xi.Inserer(Cours(2, 0, 0, false));
    xi.Inserer(Cours(3, 0, 0, true));
    EXPECT_EQ(dans->ListeNumeros(), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(hors->ListeNumeros(), (std::vector<uint32_t>{2}));
    // The key stays the same and only the boolean changes, which is enough to take the entry out
    // of one index and add it to the other.
    xi.Modifier(1, Cours(1, 0, 0, false));
    xi.Modifier(2, Cours(2, 0, 0, true));
    EXPECT_EQ(dans->ListeNumeros(), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(hors->ListeNumeros(), (std::vector<uint32_t>{1}));
    // Unique only among the articles the filter keeps.
    EXPECT_EQ(xi.Inserer(Cours(1, 0, 0, true)), 4u);
    // Key 1 was accepted just before because article 1 had left dans, and hors allows repeats. Key
    // 3 is still held in dans by article 3, so this one is refused.
    EXPECT_EQ(xi.Inserer(Cours(3, 0, 0, true)), 0u);
}

TEST(IndexComparaison, OffsetFilterServesFieldsKnownByPosition) {
    TXiCours xi;
    auto filtre = TFiltreChampBool::Creer(offsetof(TypeCours, DansDomaine), false, true);
    // The declaration is read in its own statement because the next one moves filtre away, and
    // arguments of a call have no fixed evaluation order.
    const TypeDeclaration decl = filtre->Declaration();
    auto* index = xi.CreerIndex<CleNumero>(decl, std::move(filtre));
    xi.Inserer(Cours(1, 0, 0, true));
    xi.Inserer(Cours(2, 0, 0, false));
    EXPECT_EQ(index->ListeNumeros(), (std::vector<uint32_t>{2}));
}

TEST(IndexComparaison, WalkEndsWhenItsCurrentArticleIsDeleted) {
    TXiCours xi;
    auto* index = xi.CreerIndex<CleNumero>(true);
    for (uint32_t n = 1; n <= 5; ++n) xi.Inserer(Cours(n * 10));
    TypeParcoursIndexType<TypeCours> p;
    p.InitAuPremier(index);
    std::vector<uint32_t> vus;
    while (p.Suivant()) {
        vus.push_back(p.Article().Numero);
        // p.Numero is the article number, not the key: article 2 has key 20. Once it is gone the
        // walk has no place to continue from, so 30, 40 and 50 are not visited.
        if (p.Numero == 2) xi.Supprimer(2);
    }
    EXPECT_EQ(vus, (std::vector<uint32_t>{10, 20}));
}

TEST(IndexComparaison, WalkResumesAfterTheNewPlaceOfAMovedArticle) {
    TXiCours xi;
    auto* index = xi.CreerIndex<CleNumero>(true);
    for (uint32_t n = 1; n <= 5; ++n) xi.Inserer(Cours(n * 10));
    TypeParcoursIndex p;
    // The cast turns the temporary into something whose address can be taken; it lives only until
    // the end of this full expression. The key sets where the walk starts, not where it stops.
    EXPECT_TRUE(p.InitSurCle(index, &static_cast<const TypeCours&>(Cours(20)), 0));
    std::vector<uint32_t> vus;
    TypeCours r;
    while (p.SuivantAvecDonnees(&r)) {
        vus.push_back(r.Numero);
        // The move puts article 2 between keys 40 and 50. The walk continues from there, so it
        // gives 50 next and skips 30 and 40.
        if (r.Numero == 20) xi.Modifier(p.Numero, Cours(45));
    }
    EXPECT_EQ(vus, (std::vector<uint32_t>{20, 50}));
}

TEST(IndexComparaison, RangDeNumeroAndNumeroDeRangAgree) {
    TXiCours xi;
    auto* index = xi.CreerIndex<CleMatiereDuree>(false);
    // The key takes at most 7 * 3 = 21 values over 50 articles, so ranks must also be exact among
    // tied entries.
    for (uint32_t i = 0; i < 50; ++i) xi.Inserer(Cours(i, i % 7, int32_t(i % 3)));
    for (int32_t r = 1; r <= index->Nombre(); ++r) EXPECT_EQ(index->RangDeNumero(index->NumeroDeRang(r)), r);
    for (int32_t r = index->Nombre(); r >= 1; --r) EXPECT_EQ(index->RangDeNumero(index->NumeroDeRang(r)), r);
    // An unknown number has rank 0, and ranks just outside 1 to 50 give number 0 instead of
    // raising.
    EXPECT_EQ(index->RangDeNumero(999), 0);
    EXPECT_EQ(index->NumeroDeRang(0), 0u);
    EXPECT_EQ(index->NumeroDeRang(51), 0u);
}

TEST(IndexComparaison, TrierNumerosKeepsLiveIndexedNumbersInEntryOrder) {
    TXiCours xi;
    auto* index =
        xi.CreerIndex<CleNumero>(DeclIndexParChampBooleen<TypeCours, &TypeCours::DansDomaine>(false, false));
    xi.Inserer(Cours(30, 0, 0, true));
    xi.Inserer(Cours(10, 0, 0, true));
    xi.Inserer(Cours(20, 0, 0, false));
    std::vector<uint32_t> r;
    // Article 3 is rejected by the filter, 9 does not exist and the second 2 is dropped because of
    // the true; key 10 then puts article 2 before article 1. With false the repeat stays, and r is
    // replaced, not appended to.
    index->TrierNumeros({1, 2, 3, 9, 2}, r, true);
    EXPECT_EQ(r, (std::vector<uint32_t>{2, 1}));
    index->TrierNumeros({1, 2, 2}, r, false);
    EXPECT_EQ(r, (std::vector<uint32_t>{2, 2, 1}));
}

TEST(IndexComparaison, RollbackRestoresPlacedAndPendingEntries) {
    TXiCours xi;
    auto* index = xi.CreerIndex<CleMatiereDuree>(false);
    for (uint32_t i = 1; i <= 10; ++i) xi.Inserer(Cours(i, i % 3));
    // Places the first ten entries, so that the two inserted next are the only ones pending when
    // the transaction starts.
    index->Nombre();
    xi.Inserer(Cours(11, 1));
    xi.Inserer(Cours(12, 0));
    EXPECT_EQ(index->NombreEnAttente(), 2);
    xi.DebuterTransaction();
    xi.Supprimer(3);
    xi.Modifier(4, Cours(4, 2));
    xi.Inserer(Cours(13, 0));
    // Counting inside the transaction merges the pending entries (12 - 1 + 1 = 12), so the
    // rollback has to undo that merge as well as the changes to the articles.
    EXPECT_EQ(index->Nombre(), 12);
    xi.AnnulerTransaction();
    // Read before ListeNumeros, whose result covers the pending entries too.
    EXPECT_EQ(index->NombreEnAttente(), 2);
    EXPECT_EQ(index->NombrePlaces(), 10);
    EXPECT_EQ(index->ListeNumeros(), (std::vector<uint32_t>{3, 6, 9, 12, 1, 4, 7, 10, 11, 2, 5, 8}));
}

namespace {
// A comparison that can be turned around after entries are placed, to break the order.
struct Bascule {
    int mode = 0;  // 0: by Numero, 1: reversed, 2: all equal
};
// donnees is the Bascule given when the index was created. Its mode is read at each call, so
// changing it later affects an index already built.
int32_t ComparerBascule(const void* donnees, const void* a, const void* b, int32_t) {
    const int mode = static_cast<const Bascule*>(donnees)->mode;
    if (mode == 2) return 0;
    const auto& x = *static_cast<const TypeCours*>(a);
    const auto& y = *static_cast<const TypeCours*>(b);
    // Compared rather than subtracted: unsigned 1 - 2 would wrap around instead of going negative.
    const int32_t c = x.Numero < y.Numero ? -1 : (x.Numero > y.Numero ? 1 : 0);
    return mode == 1 ? -c : c;
}
// Gives the value that ranks entries of equal key before their numbers do.
int32_t DeclParDuree(const void*, const void* r) {
    return static_cast<const TypeCours*>(r)->Duree;
}
}  // namespace

TEST(IndexComparaison, VerifierTriNamesEachKindOfDisorder) {
    struct Cas {
        const char* nom;
        bool unique;
        bool parDuree;
        std::vector<TypeCours> cours;
        int mode;
        const char16_t* message;
    };
    // Each case is placed in order of Numero, then judged under its mode. In "declarations" all
    // keys become equal while the Duree values read 2 then 1; in "numbers" the articles stand as
    // 2, 1, which breaks the tie rule.
    const Cas cas[] = {
        {"keys", true, false, {Cours(1), Cours(2)}, 1, u"Erreur de tri !"},
        {"duplicates", true, false, {Cours(1), Cours(2)}, 2, u"Erreur de tri (doublon) !"},
        {"declarations",
         false,
         true,
         {Cours(1, 0, 2), Cours(2, 0, 1)},
         2,
         u"Erreur de tri (mode indexation) !"},
        {"numbers",
         false,
         false,
         {Cours(2), Cours(1)},
         2,
         u"Erreur de tri (numéros articles sur tri non unique)"},
    };
    for (const auto& c : cas) {
        TXiCours xi;
        Bascule bascule;
        const TypeDeclaration decl =
            c.parDuree ? TypeDeclaration{&DeclParDuree, nullptr} : DeclIndexSansFiltre(c.unique);
        auto* index = xi.CreerHook<TIndexComparaison<TypeCours>>(
            nullptr, decl, TComparaisonRoutine{&ComparerBascule, &bascule});
        for (const auto& r : c.cours) xi.Inserer(r);
        EXPECT_NO_THROW(index->VerifierTri()) << c.nom;
        // Entries must be placed while the routine still orders by Numero. Merged after the
        // switch, those of "numbers" would be sorted by number and show no disorder.
        index->Nombre();
        bascule.mode = c.mode;
        try {
            index->VerifierTri();
            // Reached only if VerifierTri did not throw.
            ADD_FAILURE() << c.nom;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf16(c.message)) << c.nom;
        }
    }
}

TEST(IndexComparaison, RollbackNeverLeavesAPendingEntryWithoutItsArticle) {
    // A pending entry must always have its article, or the next merge would raise.
    TXiCours xi;
    auto* index = xi.CreerIndex<CleNumero>(false);
    xi.Inserer(Cours(1));
    xi.DebuterTransaction();
    xi.Inserer(Cours(2));
    // Article 2 both appears and disappears within the transaction: undoing the deletion must not
    // leave behind an entry for an article that undoing the insertion removes.
    xi.Supprimer(2);
    xi.AnnulerTransaction();
    EXPECT_NO_THROW(index->Nombre());
    EXPECT_EQ(index->ListeNumeros(), (std::vector<uint32_t>{1}));
}

TEST(IndexComparaison, ToStringGivesClassAndDescription) {
    TXiCours xi;
    auto* index = xi.CreerIndex<CleNumero>(true);
    EXPECT_EQ(index->ToString(), u"TIndexComparaison");
    EXPECT_EQ(xi.IndexCreation()->ToString(), u"TIndexCreation_");
}

TEST(IndexCreation, WalksLiveNumbersInAscendingOrder) {
    TXiCours xi;
    for (uint32_t i = 1; i <= 6; ++i) xi.Inserer(Cours(i));
    xi.Supprimer(2);
    xi.Supprimer(5);
    TypeParcoursIndex p;
    p.InitAuPremier(xi.IndexCreation());
    std::vector<uint32_t> vus;
    while (p.Suivant()) vus.push_back(p.Numero);
    EXPECT_EQ(vus, (std::vector<uint32_t>{1, 3, 4, 6}));
    // Ranks count live articles only: 4 comes third after 1 and 3, and the deleted 5 has none.
    EXPECT_EQ(xi.IndexCreation()->RangDeNumero(4), 3);
    EXPECT_EQ(xi.IndexCreation()->RangDeNumero(5), 0);
}

TEST(IndexComparaison, AUniqueKeyCreatedInAnyOrderStaysSortedThroughChangesAndTransactions) {
    // Many more articles than a run of recent entries holds, in a scrambled key order,
    // repeated keys refused as they come; then changes, lookups before any listing, and
    // a rolled-back and a committed transaction. The index must list the articles as a
    // map key -> article orders them.
    TXiCours xi;
    auto* index = xi.CreerIndex<CleNumero>(true);
    std::map<uint32_t, uint32_t> attendu;
    std::mt19937 alea(36);
    auto verifier = [&](const char* etape) {
        SCOPED_TRACE(etape);
        std::vector<uint32_t> ordre;
        for (const auto& [cle, n] : attendu) ordre.push_back(n);
        EXPECT_EQ(index->ListeNumeros(), ordre);
        EXPECT_NO_THROW(index->VerifierTri());
    };
    // Adds to the table and to the model together. A failed ASSERT leaves only this lambda, so the
    // test goes on to its next step.
    auto inserer = [&](int nombre) {
        for (int i = 0; i < nombre; ++i) {
            const uint32_t cle = alea() % 12000;
            const uint32_t n = xi.Inserer(Cours(cle));
            // The model is consulted before the key is added to it, so it tells whether the key
            // was already taken when the insertion ran.
            if (attendu.count(cle)) {
                ASSERT_EQ(n, 0u) << cle;
                EXPECT_EQ(xi.HookRefus(), index);
            } else {
                ASSERT_NE(n, 0u) << cle;
                attendu[cle] = n;
            }
        }
    };
    inserer(6000);
    // Lookups and a change while recent entries still wait.
    inserer(100);
    for (const auto& [cle, n] : attendu) {
        const TypeCours c = Cours(cle);
        ASSERT_EQ(index->ChercherPremier(&c, 0), n) << cle;
    }
    inserer(100);
    {
        // Copies the pair rather than referring to it, since n is still needed after erase has
        // destroyed the map node.
        const auto [cle, n] = *attendu.begin();
        const uint32_t prise = attendu.rbegin()->first;
        EXPECT_FALSE(xi.Modifier(n, Cours(prise)));
        // 20000 lies above every drawn key (at most 11999), so it is free and takes the article
        // from first place to last; later draws cannot collide with it.
        ASSERT_TRUE(xi.Modifier(n, Cours(20000)));
        attendu.erase(cle);
        attendu[20000] = n;
    }
    inserer(100);
    {
        const auto it = std::next(attendu.begin(), int(attendu.size() / 2));
        ASSERT_TRUE(xi.Supprimer(it->second));
        attendu.erase(it);
    }
    verifier("after creations and changes");

    inserer(100);
    // inserer also records in the model the insertions about to be cancelled, so this copy is what
    // puts the model back after the rollback.
    const auto avant = attendu;
    xi.DebuterTransaction();
    inserer(300);
    xi.AnnulerTransaction();
    attendu = avant;
    verifier("after a rollback");

    inserer(100);
    xi.DebuterTransaction();
    inserer(300);
    xi.ValiderTransaction();
    inserer(300);
    verifier("after a commit");
}
