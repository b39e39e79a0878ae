#include <gtest/gtest.h>

#include <map>
#include <random>

#include "xi/XiType.h"

using namespace orv;

namespace {
struct TypeEssai {
    uint32_t Cle;
    int32_t Valeur;
    bool Actif;
};
using CleUnique = TCle<Champ<&TypeEssai::Cle>>;
using CleValeur = TCle<Champ<&TypeEssai::Valeur>>;

// A table with a unique, a non-unique and a filtered index.
struct TXiEssai : TXiTypee<TypeEssai> {
    TXiEssai() {
        Unique = CreerIndex<CleUnique>(true);
        NonUnique = CreerIndex<CleValeur>(false);
        Filtre = CreerIndex<CleValeur>(DeclIndexParChampBooleen<TypeEssai, &TypeEssai::Actif>(false, false));
    }
    TIndexComparaison<TypeEssai, CleUnique>* Unique;
    TIndexComparaison<TypeEssai, CleValeur>* NonUnique;
    TIndexComparaison<TypeEssai, CleValeur>* Filtre;
};

// Everything a rollback must restore, read through the public operations.
struct Etat {
    std::vector<uint32_t> numeros, libres, unique, nonUnique, filtre;
    std::vector<int32_t> valeurs;
    int32_t nombre;
    bool operator==(const Etat&) const = default;
};
Etat Lire(TXiEssai& xi) {
    Etat e;
    e.numeros = xi.ListeNumeros();
    e.libres = xi.NumerosLibres().Items();
    for (uint32_t n : e.numeros)
        e.valeurs.push_back(xi.GetPointeurArticle(n, TModeArticleAbsent::Exception)->Valeur);
    e.unique = xi.Unique->ListeNumeros();
    e.nonUnique = xi.NonUnique->ListeNumeros();
    e.filtre = xi.Filtre->ListeNumeros();
    e.nombre = xi.NombreArticles();
    return e;
}
TypeEssai Rec(uint32_t cle, int32_t valeur = 0, bool actif = false) {
    return {cle, valeur, actif};
}
}  // namespace

TEST(TransactionXi, LevelWithoutChangeIsOnlyACounter) {
    TXiEssai xi;
    xi.Inserer(Rec(1));
    xi.DebuterTransaction();
    EXPECT_TRUE(xi.EstEnTransaction());
    EXPECT_EQ(xi.Transaction(), nullptr);
    xi.ValiderTransaction();
    EXPECT_FALSE(xi.EstEnTransaction());
}

TEST(TransactionXi, RollbackOfAnInsertionGivesTheFreeNumberBack) {
    TXiEssai xi;
    for (uint32_t i = 1; i <= 4; ++i) xi.Inserer(Rec(i, int32_t(i % 2), true));
    xi.Supprimer(2);
    const Etat avant = Lire(xi);
    xi.DebuterTransaction();
    EXPECT_EQ(xi.Inserer(Rec(9, 1, true)), 2u);
    xi.AnnulerTransaction();
    EXPECT_EQ(Lire(xi), avant);
    EXPECT_EQ(avant.libres, (std::vector<uint32_t>{2}));
    EXPECT_EQ(xi.AllocateurArticles().NbElemsAlloues(), 3u);
}

TEST(TransactionXi, RepeatedModificationsMakeOneBackupAndRollbackRestoresTheFirstContents) {
    TXiEssai xi;
    xi.Inserer(Rec(1, 10));
    xi.DebuterTransaction();
    for (int v : {11, 12, 13}) xi.Modifier(1, Rec(1, v));
    EXPECT_EQ(xi.AllocateurBackups().NbElemsAlloues(), 1u);
    xi.AnnulerTransaction();
    EXPECT_EQ(xi.GetPointeurArticle(1, TModeArticleAbsent::Exception)->Valeur, 10);
    EXPECT_EQ(xi.AllocateurBackups().NbElemsAlloues(), 0u);
    EXPECT_EQ(xi.NonUnique->ChercherPremier(Rec(0, 10)), 1u);
}

TEST(TransactionXi, ArticleCreatedAndDeletedInTheLevelGoesBackAtOnce) {
    TXiEssai xi;
    xi.DebuterTransaction();
    const uint32_t n = xi.Inserer(Rec(1));
    xi.Modifier(n, Rec(1, 5));
    EXPECT_EQ(xi.AllocateurBackups().NbElemsAlloues(), 0u);
    xi.Supprimer(n);
    EXPECT_EQ(xi.AllocateurArticles().NbElemsAlloues(), 0u);
    xi.ValiderTransaction();
    EXPECT_EQ(xi.NombreArticles(), 0);
}

TEST(TransactionXi, PendingLevelsFoldIntoTheMaterialisedOne) {
    struct Cas {
        const char* nom;
        std::vector<char> fins;  // 'V' commit, 'A' rollback
        int32_t valeur;
        bool enTransaction;
    };
    const Cas cas[] = {
        {"three commits", {'V', 'V', 'V'}, 2, false},
        {"rollback then two commits", {'A', 'V', 'V'}, 1, false},
        {"one rollback", {'A'}, 1, true},
    };
    for (const auto& c : cas) {
        TXiEssai xi;
        xi.Inserer(Rec(1, 1));
        for (int i = 0; i < 3; ++i) xi.DebuterTransaction();
        xi.Modifier(1, Rec(1, 2));
        for (char f : c.fins) f == 'V' ? xi.ValiderTransaction() : xi.AnnulerTransaction();
        EXPECT_EQ(xi.GetPointeurArticle(1, TModeArticleAbsent::Exception)->Valeur, c.valeur) << c.nom;
        EXPECT_EQ(xi.EstEnTransaction(), c.enTransaction) << c.nom;
        EXPECT_EQ(xi.Transaction(), nullptr) << c.nom;
        if (c.enTransaction) {
            EXPECT_EQ(xi.TransactionsEnAttente(), 2) << c.nom;
        }
    }
}

TEST(TransactionXi, OuterRollbackAfterInnerCommitRestoresContentsFromBeforeTheOuterLevel) {
    TXiEssai xi;
    xi.Inserer(Rec(1, 1));
    xi.DebuterTransaction();
    xi.Modifier(1, Rec(1, 2));
    xi.DebuterTransaction();
    xi.Modifier(1, Rec(1, 3));
    xi.ValiderTransaction();
    EXPECT_EQ(xi.GetPointeurArticle(1, TModeArticleAbsent::Exception)->Valeur, 3);
    xi.AnnulerTransaction();
    EXPECT_EQ(xi.GetPointeurArticle(1, TModeArticleAbsent::Exception)->Valeur, 1);
    EXPECT_EQ(xi.AllocateurBackups().NbElemsAlloues(), 0u);
}

TEST(TransactionXi, InnerBackupMovesOutAndMarkEndsAsBeforeTheOuterLevel) {
    TXiEssai xi;
    xi.Inserer(Rec(1, 1));
    const int32_t marque = xi.Article(1)->FMarqueTransaction;
    xi.DebuterTransaction();
    xi.DebuterTransaction();
    xi.Inserer(Rec(2));  // materialises both levels at once
    xi.DebuterTransaction();
    xi.Modifier(1, Rec(1, 2));
    xi.ValiderTransaction();
    EXPECT_EQ(xi.AllocateurBackups().NbElemsAlloues(), 1u);
    xi.ValiderTransaction();
    xi.ValiderTransaction();
    EXPECT_EQ(xi.Article(1)->FMarqueTransaction, marque);
    EXPECT_EQ(xi.Article(2)->FMarqueTransaction, -2);
    EXPECT_EQ(xi.AllocateurBackups().NbElemsAlloues(), 0u);
    EXPECT_EQ(xi.GetPointeurArticle(1, TModeArticleAbsent::Exception)->Valeur, 2);
}

TEST(TransactionXi, DeletionInInnerLevelOfAnArticleCreatedInTheOuterGoesBackAtInnerCommit) {
    TXiEssai xi;
    xi.DebuterTransaction();
    const uint32_t n = xi.Inserer(Rec(1));
    xi.DebuterTransaction();
    xi.Supprimer(n);
    EXPECT_EQ(xi.AllocateurArticles().NbElemsAlloues(), 1u);  // kept for the inner rollback
    xi.ValiderTransaction();
    EXPECT_EQ(xi.AllocateurArticles().NbElemsAlloues(), 0u);
    xi.ValiderTransaction();
}

TEST(TransactionXi, EmptyingInsideALevelAndRollingBackRestoresEverything) {
    TXiEssai xi;
    for (uint32_t i = 1; i <= 40; ++i) xi.Inserer(Rec(i, int32_t(i % 5), i % 3 == 0));
    xi.Supprimer(7);
    xi.Supprimer(20);
    xi.NonUnique->Nombre();
    for (uint32_t i = 41; i <= 45; ++i) xi.Inserer(Rec(i, 2, true));  // left pending
    const Etat avant = Lire(xi);
    xi.DebuterTransaction();
    xi.Modifier(3, Rec(3, 99));
    xi.Vider();
    xi.Inserer(Rec(500, 1));
    xi.AnnulerTransaction();
    EXPECT_EQ(Lire(xi), avant);
}

TEST(TransactionXi, RefusedChangeMaterialisesNoLevel) {
    TXiEssai xi;
    xi.Inserer(Rec(1));
    xi.DebuterTransaction();
    EXPECT_EQ(xi.Inserer(Rec(1)), 0u);
    EXPECT_EQ(xi.Transaction(), nullptr);
    xi.AnnulerTransaction();
}

TEST(TransactionXi, DestroyingATableRollsItsLevelsBack) {
    auto xi = std::make_unique<TXiEssai>();
    xi->Inserer(Rec(1));
    xi->DebuterTransaction();
    xi->Inserer(Rec(2));
    xi->DebuterTransaction();
    xi->Modifier(1, Rec(1, 4));
    xi.reset();  // must neither leak nor crash (checked under sanitizers)
}

// Random changes in random nested levels: every rollback gives back exactly the state
// seen when its level began, every commit keeps the state.
TEST(TransactionXi, RandomNestedLevelsRollBackExactly) {
    std::mt19937 gen(12345);
    for (int tour = 0; tour < 30; ++tour) {
        TXiEssai xi;
        for (uint32_t i = 1; i <= 30; ++i) xi.Inserer(Rec(i, int32_t(gen() % 6), gen() % 2));
        std::vector<Etat> pile;
        uint32_t cle = 1000;
        for (int pas = 0; pas < 300; ++pas) {
            const int choix = int(gen() % 100);
            if (choix < 12) {
                pile.push_back(Lire(xi));
                xi.DebuterTransaction();
            } else if (choix < 22 && !pile.empty()) {
                xi.AnnulerTransaction();
                ASSERT_EQ(Lire(xi), pile.back()) << tour << " " << pas;
                pile.pop_back();
            } else if (choix < 30 && !pile.empty()) {
                xi.ValiderTransaction();
                pile.pop_back();
            } else if (choix < 55) {
                xi.Inserer(Rec(gen() % 3 == 0 ? gen() % 40 : ++cle, int32_t(gen() % 6), gen() % 2));
            } else if (choix < 75) {
                const auto numeros = xi.ListeNumeros();
                if (!numeros.empty()) {
                    const uint32_t n = numeros[gen() % numeros.size()];
                    TypeEssai r = *xi.GetPointeurArticle(n, TModeArticleAbsent::Exception);
                    r.Valeur = int32_t(gen() % 6);
                    r.Actif = gen() % 2;
                    if (gen() % 4 == 0) r.Cle = uint32_t(gen() % 40);
                    xi.Modifier(n, r);
                }
            } else if (choix < 97) {
                const auto numeros = xi.ListeNumeros();
                if (!numeros.empty()) xi.Supprimer(numeros[gen() % numeros.size()]);
            } else if (choix < 98) {
                xi.Vider();
            } else {
                xi.NonUnique->Nombre();  // places pending entries inside the level
            }
        }
        while (!pile.empty()) {
            xi.AnnulerTransaction();
            ASSERT_EQ(Lire(xi), pile.back()) << tour;
            pile.pop_back();
        }
        EXPECT_FALSE(xi.EstEnTransaction());
        EXPECT_EQ(xi.AllocateurBackups().NbElemsAlloues(), 0u);
        EXPECT_EQ(xi.AllocateurArticles().NbElemsAlloues(), uint32_t(xi.NombreArticles()));
    }
}
