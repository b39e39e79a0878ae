/*
 * Checks nested transactions on an object whose state is backed up lazily: opening a level is
 * merely counted, and the first change inside it saves a copy that Rollback restores and Commit
 * drops or leaves to the outer level. The test account reads through Etat() and writes through
 * EtatModifiable(), the call that triggers the backup. Static counters of live accounts and
 * released backups make the hidden copies observable. The last test drives the same protocol
 * through a collection that owns its objects.
 */
#include <gtest/gtest.h>

#include <QString>

#include "foundation/runtime/ObjetTransactionnel.h"

using namespace orv;
using namespace orv::literals;
using namespace Qt::StringLiterals;

namespace {

struct EtatCompte {
    int solde = 0;
    QString libelle;
};

// A transactional account that counts how its backups and empty rollbacks end.
class TCompte : public TObjetTransactionnelEtat<TCompte, EtatCompte> {
public:
    static inline int sauvegardesLiberees = 0;
    // Static because a backup is itself a TCompte: the account under test counts too, so 1 means
    // one account and no backup.
    static inline int sauvegardesVivantes = 0;
    int annulationsSansSauvegarde = 0;

    TCompte() { ++sauvegardesVivantes; }
    ~TCompte() override { --sauvegardesVivantes; }

    int Solde() const { return Etat().solde; }
    void Crediter(int montant) { EtatModifiable().solde += montant; }
    void Nommer(const QString& libelle) { EtatModifiable().libelle = libelle; }

    void AnnulerSansSauvegarde() override { ++annulationsSansSauvegarde; }
    void AvantLiberationSauvegarde() override { ++sauvegardesLiberees; }
};

class ObjetTransactionnel : public ::testing::Test {
protected:
    // The live count needs no reset, since destructors bring it back down when a test's accounts
    // go.
    void SetUp() override { TCompte::sauvegardesLiberees = 0; }
};

}  // namespace

TEST_F(ObjetTransactionnel, LevelsThatChangeNothingAreOnlyCounted) {
    TCompte c;
    for (int i = 0; i < 3; ++i) c.InitTransaction();
    EXPECT_EQ(c.NiveauTransaction(), 3);
    EXPECT_EQ(TCompte::sauvegardesVivantes, 1);
    for (int i = 0; i < 3; ++i) c.Commit();
    EXPECT_FALSE(c.EnTransaction());
    EXPECT_EQ(c.Backup(), nullptr);
    EXPECT_EQ(c.annulationsSansSauvegarde, 0);
}

TEST_F(ObjetTransactionnel, RollbackWithNoLevelOpenOnlyCallsAnnulerSansSauvegarde) {
    TCompte c;
    // Credited outside any level, so no backup holds the earlier 0 and the rollback has nothing to
    // restore.
    c.Crediter(5);
    c.Rollback();
    EXPECT_EQ(c.annulationsSansSauvegarde, 1);
    EXPECT_EQ(c.Solde(), 5);
    EXPECT_FALSE(c.EnTransaction());
}

TEST_F(ObjetTransactionnel, FirstChangeInALevelBacksUpOnceAndRollbackRestores) {
    TCompte c;
    c.Crediter(10);
    c.InitTransaction();
    c.Crediter(1);
    c.Nommer(u"courant"_s);
    EXPECT_EQ(TCompte::sauvegardesVivantes, 2);  // one backup for the whole level
    c.Rollback();
    EXPECT_EQ(c.Solde(), 10);
    // The name and the balance were changed by separate calls, yet one backup restores both
    // because it holds the whole state.
    EXPECT_TRUE(c.Etat().libelle.isEmpty());
    EXPECT_FALSE(c.EnTransaction());
    EXPECT_EQ(TCompte::sauvegardesLiberees, 1);
    EXPECT_EQ(TCompte::sauvegardesVivantes, 1);
}

TEST_F(ObjetTransactionnel, NestedLevelsCommitAndRollBackOnTheChain) {
    TCompte c;
    c.InitTransaction();
    c.InitTransaction();
    c.Crediter(1);  // backup shared by the two levels: its count is 1
    c.InitTransaction();
    c.InitTransaction();
    // Two levels stand behind the first backup, and two more were opened since without a change.
    EXPECT_EQ(c.NiveauTransaction(), 2 + 1 + 1);
    c.Crediter(2);  // a second backup for the innermost level
    EXPECT_EQ(c.NiveauTransaction(), 4);
    c.Rollback();
    EXPECT_EQ(c.Solde(), 1);
    c.Commit();  // the level that did not change it
    c.Commit();  // the level of the first change: the outer one keeps the backup
    EXPECT_EQ(c.NiveauTransaction(), 1);
    EXPECT_EQ(c.Solde(), 1);
    // Closes the last level, whose backup dates from before the first credit, hence 0 and not 1.
    c.Rollback();
    EXPECT_EQ(c.Solde(), 0);
    EXPECT_FALSE(c.EnTransaction());
    EXPECT_EQ(TCompte::sauvegardesVivantes, 1);
}

TEST_F(ObjetTransactionnel, CommitOfTheOutermostChangedLevelKeepsTheChange) {
    TCompte c;
    c.InitTransaction();
    c.Crediter(7);
    c.Commit();
    EXPECT_EQ(c.Solde(), 7);
    EXPECT_FALSE(c.EnTransaction());
    EXPECT_EQ(TCompte::sauvegardesLiberees, 1);
}

TEST_F(ObjetTransactionnel, DestroyingWithLevelsOpenRollsEveryLevelBack) {
    {
        TCompte c;
        c.InitTransaction();
        c.Crediter(1);
        c.InitTransaction();
        c.Crediter(1);
        // This third level changes nothing and so adds no backup: 3 live objects are the account
        // and two backups.
        c.InitTransaction();
        EXPECT_EQ(TCompte::sauvegardesVivantes, 3);
    }
    EXPECT_EQ(TCompte::sauvegardesLiberees, 2);
    EXPECT_EQ(TCompte::sauvegardesVivantes, 0);
}

TEST_F(ObjetTransactionnel, IsNotReferenceCounted) {
    TCompte c;
    // Answering -1 instead of a count lets an interface reference come and go without ending the
    // life of an object on the stack.
    EXPECT_EQ(c.addRef(), -1);
    EXPECT_EQ(c.release(), -1);
    Ref<IInterface> r = Supports<IInterface>(static_cast<IInterface*>(&c));
    EXPECT_TRUE(r);
    // Starts non-null so that the check below proves a refused query clears it.
    void* out = &c;
    EXPECT_EQ(c.queryInterface("{11111111-2222-3333-4444-555555555555}"_guid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
}

TEST_F(ObjetTransactionnel, CollectionSkipsNullEntriesAndOwnsItsObjects) {
    struct TAutre : TObjetTransactionnel {};
    {
        TCollectionSingletonsTransactionnels col;
        TCompte* c = col.AddOrSetValue(std::make_unique<TCompte>());
        // Registers a type with no object behind it; the collection-wide calls below have to pass
        // over this entry.
        col.AddOrSetValue(typeid(TAutre), nullptr);
        EXPECT_EQ(col.Trouver<TCompte>(), c);
        EXPECT_EQ(col.Trouver<TAutre>(), nullptr);
        col.Initialiser();
        col.InitTransaction();
        c->Crediter(3);
        col.Rollback();
        EXPECT_EQ(c->Solde(), 0);
        // No level is open any more, so this second rollback reaches the account's hook for an
        // empty rollback.
        col.Rollback();
        EXPECT_EQ(c->annulationsSansSauvegarde, 1);
        // Left open on purpose: destroying the collection must cope with a pending level and still
        // bring the live count to 0.
        col.InitTransaction();
        EXPECT_EQ(TCompte::sauvegardesVivantes, 1);
    }
    EXPECT_EQ(TCompte::sauvegardesVivantes, 0);
}
