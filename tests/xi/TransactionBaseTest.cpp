#include <gtest/gtest.h>

#include <array>

#include "xi/BaseXi.h"

using namespace orv;

// Base transactions over tables that take their level at their first change inside
// one: whatever depth a table joins at, every level closes exactly its own changes.

namespace {

struct TypeJetonRejoint {
    uint32_t Ident;
    uint32_t Valeur;
};
ORV_RECORD(TypeJetonRejoint, ORV_CHAMP(Ident), ORV_CHAMP(Valeur));

class TXiJetonsRejoints : public TXiClientServeur<TypeJetonRejoint> {
    ORV_CLASSE(TXiJetonsRejoints, TXiClientServeur<TypeJetonRejoint>)
public:
    TXiJetonsRejoints() { ParValeur = CreerIndex<TCle<Champ<&TypeJetonRejoint::Valeur>>>(false); }
    uint32_t Ajouter(uint32_t valeur) {
        TypeJetonRejoint j{0, valeur};
        return AjouterArticle(j);
    }
    void Changer(uint32_t n, uint32_t valeur) {
        TypeJetonRejoint j{IdentParNumero(n), valeur};
        ModifierArticle(n, j);
    }
    TIndexComparaison_* ParValeur;
};
class TXiJetonsA : public TXiJetonsRejoints {
    ORV_CLASSE(TXiJetonsA, TXiJetonsRejoints)
};
class TXiJetonsB : public TXiJetonsRejoints {
    ORV_CLASSE(TXiJetonsB, TXiJetonsRejoints)
};

class TBaseJetonsRejoints : public TBaseXi {
public:
    TBaseJetonsRejoints() : TBaseXi(0) {}
    void DeclarerTables() override {
        A = AjouterTable(std::make_unique<TXiJetonsA>());
        B = AjouterTable(std::make_unique<TXiJetonsB>());
    }
    TXiJetonsA* A = nullptr;
    TXiJetonsB* B = nullptr;
};
static_assert(!TBaseXi::RedefinitFinsDeNiveau<TXiJetonsA>);

// What a rollback must give back, read through the public operations.
struct TEtatJetons {
    std::vector<uint32_t> numeros, valeurs, parValeur, libres;
    uint32_t dernierIdent;
    bool operator==(const TEtatJetons&) const = default;
};

TEtatJetons EtatJetons(const TXiJetonsRejoints& t) {
    TEtatJetons e;
    e.numeros = t.ListeNumeros();
    for (uint32_t n : e.numeros) e.valeurs.push_back(t.GetPointeurArticleExistant(n)->Valeur);
    t.ParValeur->ListeNumeros(e.parValeur);
    e.libres = t.NumerosLibres().Items();
    e.dernierIdent = t.DernierIdent();
    return e;
}

// A change of every kind: a modification (copy on write), a deletion and an insertion.
void ChangerJetons(TXiJetonsRejoints& t, uint32_t graine) {
    const std::vector<uint32_t> numeros = t.ListeNumeros();
    t.Changer(numeros.front(), graine);
    t.SupprimerArticle(numeros.back());
    t.Ajouter(graine + 1);
}

class TransactionBaseRejointe : public ::testing::Test {
protected:
    void SetUp() override {
        for (uint32_t v : {50u, 10u, 30u}) {
            base->A->Ajouter(v);
            base->B->Ajouter(v + 1);
        }
    }
    std::unique_ptr<TBaseJetonsRejoints> base = TBaseXi::Creer<TBaseJetonsRejoints>();
};

}  // namespace

TEST_F(TransactionBaseRejointe, ATableTakesNoLevelUntilItsFirstChangeButCountsAsInTransaction) {
    TypeTransactionBaseXi t;
    TSetupBaseXi::DebuterTransaction(*base, t);
    EXPECT_TRUE(base->A->EstEnTransaction());
    EXPECT_EQ(base->A->TransactionsEnAttente(), 0);
    base->A->Ajouter(7);
    EXPECT_NE(base->A->Transaction(), nullptr);
    EXPECT_EQ(base->B->Transaction(), nullptr);
    EXPECT_EQ(base->B->TransactionsEnAttente(), 0);
    t.Valider();
    EXPECT_FALSE(base->A->EstEnTransaction());
    EXPECT_FALSE(base->B->EstEnTransaction());
    EXPECT_EQ(base->A->NombreArticles(), 4);
}

// Three nested levels; table B changes in each, table A first in level d and again in
// the deeper ones. Each rollback, innermost first, gives back both tables as they were
// before its level opened.
TEST_F(TransactionBaseRejointe, RollingBackEachLevelRestoresATableFirstChangedAtAnyDepth) {
    for (int d = 1; d <= 3; ++d) {
        SCOPED_TRACE(d);
        std::array<TypeTransactionBaseXi, 3> niveaux;
        std::array<TEtatJetons, 3> avantA, avantB;
        for (int k = 0; k < 3; ++k) {
            avantA[k] = EtatJetons(*base->A);
            avantB[k] = EtatJetons(*base->B);
            TSetupBaseXi::DebuterTransaction(*base, niveaux[k]);
            ChangerJetons(*base->B, 100 + 10 * k);
            if (k + 1 >= d) ChangerJetons(*base->A, 200 + 10 * k);
        }
        for (int k = 2; k >= 0; --k) {
            niveaux[k].Annuler();
            EXPECT_EQ(EtatJetons(*base->A), avantA[k]) << "level " << k + 1;
            EXPECT_EQ(EtatJetons(*base->B), avantB[k]) << "level " << k + 1;
        }
        EXPECT_FALSE(base->A->EstEnTransaction());
        EXPECT_EQ(base->A->Transaction(), nullptr);
        EXPECT_EQ(base->A->TransactionsEnAttente(), 0);
    }
}

// A table changed only in the innermost level: its commits carry the change outward,
// and a rollback of any enclosing level takes it back.
TEST_F(TransactionBaseRejointe, AChangeCommittedFromAnInnerLevelGoesWithTheOuterRollback) {
    const TEtatJetons avant = EtatJetons(*base->A);
    for (int annule = 0; annule < 3; ++annule) {
        SCOPED_TRACE(annule);
        std::array<TypeTransactionBaseXi, 3> niveaux;
        for (auto& n : niveaux) TSetupBaseXi::DebuterTransaction(*base, n);
        ChangerJetons(*base->A, 300);
        const TEtatJetons change = EtatJetons(*base->A);
        for (int k = 2; k >= 0; --k) {
            k == annule ? niveaux[k].Annuler() : niveaux[k].Valider();
            EXPECT_EQ(EtatJetons(*base->A), k > annule ? change : avant) << "level " << k + 1;
        }
        EXPECT_FALSE(base->A->EstEnTransaction());
    }
}

// A joins in the outer level, B only in the innermost one, which commits; rolling back
// the middle level takes B's change back and leaves A's, which the outer commit keeps.
TEST_F(TransactionBaseRejointe, TwoTablesJoiningAtDifferentDepthsEachCloseTheirOwnLevels) {
    const TEtatJetons avantB = EtatJetons(*base->B);
    std::array<TypeTransactionBaseXi, 3> niveaux;
    TSetupBaseXi::DebuterTransaction(*base, niveaux[0]);
    ChangerJetons(*base->A, 400);
    const TEtatJetons changeA = EtatJetons(*base->A);
    TSetupBaseXi::DebuterTransaction(*base, niveaux[1]);
    TSetupBaseXi::DebuterTransaction(*base, niveaux[2]);
    ChangerJetons(*base->B, 500);
    niveaux[2].Valider();
    EXPECT_NE(EtatJetons(*base->B), avantB);
    niveaux[1].Annuler();
    EXPECT_EQ(EtatJetons(*base->B), avantB);
    EXPECT_EQ(EtatJetons(*base->A), changeA);
    EXPECT_EQ(base->B->Transaction(), nullptr);
    EXPECT_EQ(base->B->TransactionsEnAttente(), 1);  // still holds the outer level
    niveaux[0].Valider();
    EXPECT_EQ(EtatJetons(*base->A), changeA);
    EXPECT_EQ(EtatJetons(*base->B), avantB);
    EXPECT_FALSE(base->A->EstEnTransaction());
    EXPECT_FALSE(base->B->EstEnTransaction());
}

// A level opened on the table itself inside a base transaction goes above the base
// levels it had missed: it closes alone, and the base's rollback undoes the rest.
TEST_F(TransactionBaseRejointe, ALevelOpenedOnTheTableInsideABaseTransactionStaysAboveTheBaseLevels) {
    const TEtatJetons avant = EtatJetons(*base->A);
    TypeTransactionBaseXi externe, interne;
    TSetupBaseXi::DebuterTransaction(*base, externe);
    TSetupBaseXi::DebuterTransaction(*base, interne);
    base->A->DebuterTransaction();
    ChangerJetons(*base->A, 600);
    base->A->AnnulerTransaction();
    EXPECT_EQ(EtatJetons(*base->A), avant);
    ChangerJetons(*base->A, 700);
    interne.Valider();
    externe.Annuler();
    EXPECT_EQ(EtatJetons(*base->A), avant);
    EXPECT_FALSE(base->A->EstEnTransaction());
}
