/*
 * Checks that the nested transactions of one table undo or keep exactly the right changes. A test
 * opens levels with DebuterTransaction, changes records, then closes the levels from the innermost
 * outward with AnnulerTransaction or ValiderTransaction. Lire takes an Etat before and after, and
 * comparing the two judges a rollback; the allocators' counts tell whether articles and backup
 * copies were given back. An open level stays a mere count until a change is accepted, and
 * Transaction() is null until then. One templated table serves a record of plain values and one
 * with texts, so the random mix at the end runs over both.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "xi/XiType.h"

using namespace orv;

namespace {
// Plain values and no Nom member: that absence is what the requires tests below look for when they
// leave out the text parts.
struct TypeEssai {
    uint32_t Cle;
    int32_t Valeur;
    bool Actif;
};

// The same with texts and a byte array, which the table builds, copies and destroys.
struct TypeEssaiGere {
    uint32_t Cle = 0;
    int32_t Valeur = 0;
    bool Actif = false;
    QString Nom;
    QByteArray Droits;
};
ORV_RECORD(TypeEssaiGere, ORV_CHAMP(Cle), ORV_CHAMP(Valeur), ORV_CHAMP(Actif), ORV_CHAMP(Nom),
           ORV_CHAMP(Droits));

// A table with a unique, a non-unique and a filtered index; records with texts also get
// a unique key on their text and a key named at run time on the text and the bytes.
template <class R>
struct TXiEssaiDe : TXiTypee<R> {
    using CleUnique = TCle<Champ<&R::Cle>>;
    using CleValeur = TCle<Champ<&R::Valeur>>;
    TXiEssaiDe() {
        Unique = this->template CreerIndex<CleUnique>(true);
        NonUnique = this->template CreerIndex<CleValeur>(false);
        Filtre = this->template CreerIndex<CleValeur>(DeclIndexParChampBooleen<R, &R::Actif>(false, false));
        // For a record without Nom the condition is false and the branch is dropped at
        // instantiation, so the names inside it need not exist in R.
        if constexpr (requires { &R::Nom; }) {
            ParNom = this->template CreerIndex<TCle<Champ<&R::Nom>>>(true);
            NomDroits =
                this->CreerIndex(false, QStringList{QStringLiteral("Nom"), QStringLiteral("!Droits")});
        }
    }
    TIndexComparaison<R, CleUnique>* Unique;
    TIndexComparaison<R, CleValeur>* NonUnique;
    TIndexComparaison<R, CleValeur>* Filtre;
    // These two stay null for a record without texts, so Lire tests them before reading.
    TIndexComparaison_* ParNom = nullptr;
    TIndexComparaison_* NomDroits = nullptr;
};
using TXiEssai = TXiEssaiDe<TypeEssai>;
using TXiEssaiGere = TXiEssaiDe<TypeEssaiGere>;

// Everything a rollback must restore, read through the public operations.
struct Etat {
    // Vectors compare element by element, so two states differ even when an index holds the same
    // numbers in another order.
    std::vector<uint32_t> numeros, libres, unique, nonUnique, filtre, parNom, nomDroits;
    // The values, and the names and bytes below, run parallel to numeros. Cle and Actif are not
    // copied: a difference in them can show only through the indexes.
    std::vector<int32_t> valeurs;
    std::vector<QString> noms;
    std::vector<QByteArray> droits;
    // Has no initial value, so a state can be compared only once Lire has filled it.
    int32_t nombre;
    bool operator==(const Etat&) const = default;
};
template <class R>
Etat Lire(TXiEssaiDe<R>& xi) {
    Etat e;
    e.numeros = xi.ListeNumeros();
    e.libres = xi.NumerosLibres().Items();
    for (uint32_t n : e.numeros) {
        const R& r = *xi.GetPointeurArticle(n, TModeArticleAbsent::Exception);
        e.valeurs.push_back(r.Valeur);
        // Without texts both vectors stay empty on the two sides of a comparison and count as
        // equal.
        if constexpr (requires { r.Nom; }) {
            e.noms.push_back(r.Nom);
            e.droits.push_back(r.Droits);
        }
    }
    e.unique = xi.Unique->ListeNumeros();
    e.nonUnique = xi.NonUnique->ListeNumeros();
    e.filtre = xi.Filtre->ListeNumeros();
    if (xi.ParNom) xi.ParNom->ListeNumeros(e.parNom);
    if (xi.NomDroits) xi.NomDroits->ListeNumeros(e.nomDroits);
    e.nombre = xi.NombreArticles();
    return e;
}
TypeEssai Rec(uint32_t cle, int32_t valeur = 0, bool actif = false) {
    return {cle, valeur, actif};
}
// Actif is false in every record built here; a test that needs active records has to set it
// itself.
TypeEssaiGere RecGere(uint32_t cle, const QString& nom, const QByteArray& droits = {}, int32_t valeur = 0) {
    return {cle, valeur, false, nom, droits};
}

// Random contents; texts from a small pool where case and accents collide.
template <class R>
void Hasarder(R& r, std::mt19937& gen) {
    // Six possible values for thirty or more records give many equal keys in the non-unique index.
    // Cle is left alone, so the caller decides whether a key collides.
    r.Valeur = int32_t(gen() % 6);
    r.Actif = gen() % 2;
    if constexpr (requires { r.Nom; }) {
        static const char16_t* const noms[] = {u"Élodie", u"élodie", u"Elodie", u"Zoé", u"zoe", u"Ça",
                                               u"ca",     u"Noël",   u"noel",   u"",    u"Aé",  u"ae"};
        // Twelve texts and a digit from 0 to 3 make at most 48 names, and ParNom is unique, so
        // part of the insertions and modifications are refused.
        r.Nom = QString::fromUtf16(noms[gen() % std::size(noms)]) + QString::number(gen() % 4);
        // Zero to four copies of one letter among a, b and c, so empty arrays occur too.
        r.Droits = QByteArray(int(gen() % 5), char('a' + gen() % 3));
    }
}
}  // namespace

TEST(TransactionXi, LevelWithoutChangeIsOnlyACounter) {
    TXiEssai xi;
    xi.Inserer(Rec(1));
    xi.DebuterTransaction();
    EXPECT_TRUE(xi.EstEnTransaction());
    // EstEnTransaction answers for any open level, Transaction() only for one that has taken a
    // change.
    EXPECT_EQ(xi.Transaction(), nullptr);
    xi.ValiderTransaction();
    EXPECT_FALSE(xi.EstEnTransaction());
}

TEST(TransactionXi, RollbackOfAnInsertionGivesTheFreeNumberBack) {
    TXiEssai xi;
    // Values 1, 0, 1, 0, all active, so the filtered index takes part in the comparison.
    for (uint32_t i = 1; i <= 4; ++i) xi.Inserer(Rec(i, int32_t(i % 2), true));
    xi.Supprimer(2);
    const Etat avant = Lire(xi);
    xi.DebuterTransaction();
    // The free number 2 is used before a new number 5; the rollback has to put it back in the free
    // list.
    EXPECT_EQ(xi.Inserer(Rec(9, 1, true)), 2u);
    xi.AnnulerTransaction();
    EXPECT_EQ(Lire(xi), avant);
    EXPECT_EQ(avant.libres, (std::vector<uint32_t>{2}));
    // Four insertions less one deletion: the article made inside the level is no longer allocated.
    EXPECT_EQ(xi.AllocateurArticles().NbElemsAlloues(), 3u);
}

TEST(TransactionXi, RepeatedModificationsMakeOneBackupAndRollbackRestoresTheFirstContents) {
    TXiEssai xi;
    xi.Inserer(Rec(1, 10));
    xi.DebuterTransaction();
    for (int v : {11, 12, 13}) xi.Modifier(1, Rec(1, v));
    // Only the change from 10 to 11 needs a copy. 11 and 12 were born inside the level, and no
    // rollback has to return to them.
    EXPECT_EQ(xi.AllocateurBackups().NbElemsAlloues(), 1u);
    xi.AnnulerTransaction();
    EXPECT_EQ(xi.GetPointeurArticle(1, TModeArticleAbsent::Exception)->Valeur, 10);
    EXPECT_EQ(xi.AllocateurBackups().NbElemsAlloues(), 0u);
    // This index is keyed on Valeur alone, so the 0 given as Cle plays no part. Finding article 1
    // under 10 shows that the index went back along with the record.
    EXPECT_EQ(xi.NonUnique->ChercherPremier(Rec(0, 10)), 1u);
}

TEST(TransactionXi, ArticleCreatedAndDeletedInTheLevelGoesBackAtOnce) {
    TXiEssai xi;
    xi.DebuterTransaction();
    const uint32_t n = xi.Inserer(Rec(1));
    xi.Modifier(n, Rec(1, 5));
    // An article created in the level has no earlier contents to return to, so modifying it makes
    // no copy.
    EXPECT_EQ(xi.AllocateurBackups().NbElemsAlloues(), 0u);
    xi.Supprimer(n);
    // Checked before the commit: neither outcome of this level could need the article again, so it
    // does not wait for the level to close.
    EXPECT_EQ(xi.AllocateurArticles().NbElemsAlloues(), 0u);
    xi.ValiderTransaction();
    EXPECT_EQ(xi.NombreArticles(), 0);
}

TEST(TransactionXi, PendingLevelsFoldIntoTheMaterialisedOne) {
    struct Cas {
        const char* nom;
        std::vector<char> fins;  // 'V' commit, 'A' rollback
        // Expected after the ends listed in fins. The article starts at 1 and becomes 2 with three
        // levels open.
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
        // With A, V, V the innermost level puts 1 back and the two outer commits have nothing left
        // to carry; with V, V, V the 2 passes through each level.
        for (char f : c.fins) f == 'V' ? xi.ValiderTransaction() : xi.AnnulerTransaction();
        EXPECT_EQ(xi.GetPointeurArticle(1, TModeArticleAbsent::Exception)->Valeur, c.valeur) << c.nom;
        EXPECT_EQ(xi.EstEnTransaction(), c.enTransaction) << c.nom;
        // Holds for the single rollback too: the two levels still open are back to being counts,
        // as no change remains in them.
        EXPECT_EQ(xi.Transaction(), nullptr) << c.nom;
        if (c.enTransaction) {
            // Three opened less one closed.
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
    // Both levels touched the same article. The outer one must keep its own older contents, 1, and
    // not take over the 2 that the inner level started from.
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
    // The second level had not touched article 1, so it needs the third level's copy to be able to
    // roll back. The commit therefore hands the copy over and does not free it.
    EXPECT_EQ(xi.AllocateurBackups().NbElemsAlloues(), 1u);
    xi.ValiderTransaction();
    xi.ValiderTransaction();
    // The mark changes while levels hold the article; once the last one closes it must read as it
    // did before, or a later transaction would start from a wrong mark.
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
    // Created and deleted within the outer level as it now stands, the article can no longer be
    // wanted by either outcome, so it goes before the outer commit.
    EXPECT_EQ(xi.AllocateurArticles().NbElemsAlloues(), 0u);
    xi.ValiderTransaction();
}

TEST(TransactionXi, EmptyingInsideALevelAndRollingBackRestoresEverything) {
    TXiEssai xi;
    for (uint32_t i = 1; i <= 40; ++i) xi.Inserer(Rec(i, int32_t(i % 5), i % 3 == 0));
    xi.Supprimer(7);
    xi.Supprimer(20);
    // Asking for the count places the entries waiting in this index, so the five insertions that
    // follow are the ones it may still have to place.
    xi.NonUnique->Nombre();
    for (uint32_t i = 41; i <= 45; ++i) xi.Inserer(Rec(i, 2, true));  // left pending
    const Etat avant = Lire(xi);
    xi.DebuterTransaction();
    // Gives the level a backup before the table is emptied, so the rollback must undo both: the
    // contents of article 3 and the emptying.
    xi.Modifier(3, Rec(3, 99));
    xi.Vider();
    // An insertion after the emptying, which the rollback must remove before the old articles come
    // back.
    xi.Inserer(Rec(500, 1));
    xi.AnnulerTransaction();
    EXPECT_EQ(Lire(xi), avant);
}

TEST(TransactionXi, RefusedChangeMaterialisesNoLevel) {
    TXiEssai xi;
    xi.Inserer(Rec(1));
    xi.DebuterTransaction();
    // Key 1 exists, so the insertion answers 0, which stands for no article. The refusal must come
    // before the level takes form, as the next line checks.
    EXPECT_EQ(xi.Inserer(Rec(1)), 0u);
    EXPECT_EQ(xi.Transaction(), nullptr);
    xi.AnnulerTransaction();
}

namespace {
// A hook that notes, when its table destroys it, what the table's allocators still hold.
// The table destroys its hooks after it has rolled its open levels back.
struct THookTemoin : THookXi {
    ORV_CLASSE(THookTemoin, THookXi)
public:
    // Kept outside the hook, because the hook no longer exists when the test reads what it noted.
    struct Constat {
        int annulations = 0;
        uint32_t articles = 0, backups = 0;
        // Starts at true so that the test's EXPECT_FALSE fails if the destructor never ran.
        bool enTransaction = true;
    };
    THookTemoin(TXi* xi, Constat* constat) : THookXi(xi), FConstat(constat) {}
    // Reads the allocators through FXi, so it relies on the table destroying its hooks while the
    // allocators are still alive.
    ~THookTemoin() override {
        FConstat->articles = FXi->AllocateurArticles().NbElemsAlloues();
        FConstat->backups = FXi->AllocateurBackups().NbElemsAlloues();
        FConstat->enTransaction = FXi->Transaction() != nullptr;
    }
    // The hook has nothing to save, so it returns null, and the two methods below ignore the
    // pointer they receive.
    std::unique_ptr<TSauvegardeHook> DebuterTransactionHook() override { return nullptr; }
    void AnnulerTransactionHook(TSauvegardeHook*) override { ++FConstat->annulations; }
    void ValiderTransactionHook(TSauvegardeHook*) override {}
    Constat* FConstat;
};
}  // namespace

TEST(TransactionXi, DestroyingATableRollsItsLevelsBack) {
    // Declared before the table so that it outlives it: the hook writes here during the table's
    // destruction.
    THookTemoin::Constat constat;
    auto xi = std::make_unique<TXiEssai>();
    xi->CreerHook<THookTemoin>(&constat);
    xi->Inserer(Rec(1));
    xi->DebuterTransaction();
    xi->Inserer(Rec(2));
    xi->DebuterTransaction();
    xi->Modifier(1, Rec(1, 4));
    ASSERT_EQ(xi->AllocateurArticles().NbElemsAlloues(), 2u);
    ASSERT_EQ(xi->AllocateurBackups().NbElemsAlloues(), 1u);
    // Two levels are open here. Undoing them gives back one backup, that of article 1, and one
    // article, number 2, leaving one article allocated.
    xi.reset();
    // Both levels went back: the created article and the backup copy are given back.
    EXPECT_EQ(constat.annulations, 2);
    EXPECT_EQ(constat.articles, 1u);
    EXPECT_EQ(constat.backups, 0u);
    EXPECT_FALSE(constat.enTransaction);

    // The same with texts, an article deleted and one emptied table inside open levels.
    auto g = std::make_unique<TXiEssaiGere>();
    // This half asserts nothing after the reset: a text freed twice or left behind would show as a
    // crash or under a memory checker.
    g->Inserer(RecGere(1, QStringLiteral("un texte assez long pour être alloué")));
    g->Inserer(RecGere(2, QStringLiteral("deux"), QByteArray(100, 'x')));
    g->DebuterTransaction();
    g->Modifier(1, RecGere(1, QStringLiteral("autre"), QByteArray(3, 'y')));
    g->Supprimer(2);
    g->DebuterTransaction();
    g->Inserer(RecGere(3, QStringLiteral("trois")));
    // Empties the table in the second level while the first already holds a backup and a deletion,
    // so the destructor has to undo them one upon the other.
    g->Vider();
    g.reset();
}

TEST(TransactionXi, BackupOfATextSharesItAndRollbackGivesItBack) {
    TXiEssaiGere xi;
    const QString nom = QString::fromLatin1("Dupont-Durand");  // heap text: copies share it
    const QByteArray droits("\x01\x02\x03", 3);
    xi.Inserer(RecGere(1, nom, droits));
    const QString& stocke = xi.GetPointeurArticle(1, TModeArticleAbsent::Exception)->Nom;
    EXPECT_TRUE(stocke.isSharedWith(nom));  // a copy, not a new text

    xi.DebuterTransaction();
    xi.Modifier(1, RecGere(1, QStringLiteral("Martin"), QByteArray("z")));
    // Deleting after modifying in the same level reuses the copy made by the modification, hence
    // the single backup counted next.
    xi.Supprimer(1);
    EXPECT_EQ(xi.AllocateurBackups().NbElemsAlloues(), 1u);
    xi.AnnulerTransaction();
    const TypeEssaiGere& r = *xi.GetPointeurArticle(1, TModeArticleAbsent::Exception);
    EXPECT_EQ(r.Nom, nom);
    EXPECT_EQ(r.Droits, droits);
    // The search looks at the text alone and ignores case, so key 0 and the empty bytes do not
    // matter. Finding article 1 shows that ParNom was restored.
    const TypeEssaiGere cle = RecGere(0, QStringLiteral("DUPONT-DURAND"));
    EXPECT_EQ(xi.ParNom->ChercherPremier(&cle, 0), 1u);
    EXPECT_EQ(xi.AllocateurBackups().NbElemsAlloues(), 0u);

    // A commit frees the backups and keeps the new texts.
    xi.DebuterTransaction();
    xi.Modifier(1, RecGere(1, QStringLiteral("Martin")));
    xi.ValiderTransaction();
    EXPECT_EQ(xi.AllocateurBackups().NbElemsAlloues(), 0u);
    EXPECT_EQ(xi.GetPointeurArticle(1, TModeArticleAbsent::Exception)->Nom, u"Martin");
    // The committed record was built with the default empty bytes, so the three bytes stored
    // earlier must be gone.
    EXPECT_TRUE(xi.GetPointeurArticle(1, TModeArticleAbsent::Exception)->Droits.isEmpty());
}

// Random changes in random nested levels: every rollback gives back exactly the state
// seen when its level began, every commit keeps the state.
template <class R>
void MelangerNiveaux(uint32_t graine) {
    using TXiEssaiR = TXiEssaiDe<R>;
    // Seeded once for all the rounds, so the rounds differ from one another while a run can be
    // repeated from its seed.
    std::mt19937 gen(graine);
    auto nouveau = [&](uint32_t cle) {
        R r{};
        r.Cle = cle;
        Hasarder(r, gen);
        return r;
    };
    for (int tour = 0; tour < 30; ++tour) {
        TXiEssaiR xi;
        for (uint32_t i = 1; i <= 30; ++i) xi.Inserer(nouveau(i));
        // Holds one state per open level, the innermost last; its size must follow the number of
        // levels in the table.
        std::vector<Etat> pile;
        uint32_t cle = 1000;
        for (int pas = 0; pas < 300; ++pas) {
            // Out of 100: 12 open a level, 10 roll back, 8 commit, 25 insert, 20 modify, 22
            // delete, 1 empties and 2 read an index. With no level open, the draws from 12 to 29
            // fall through to the insertion.
            const int choix = int(gen() % 100);
            if (choix < 12) {
                // Read before the level opens, as this is the state its rollback must give back.
                pile.push_back(Lire(xi));
                xi.DebuterTransaction();
            } else if (choix < 22 && !pile.empty()) {
                xi.AnnulerTransaction();
                ASSERT_EQ(Lire(xi), pile.back()) << tour << " " << pas;
                pile.pop_back();
            } else if (choix < 30 && !pile.empty()) {
                xi.ValiderTransaction();
                // The state is dropped unread: after a commit the changes belong to the enclosing
                // level, whose own saved state lies below.
                pile.pop_back();
            } else if (choix < 55) {
                // One time in three the key is drawn below 40, where it may already exist and be
                // refused; otherwise it is new, from 1001 up.
                xi.Inserer(nouveau(gen() % 3 == 0 ? gen() % 40 : ++cle));
            } else if (choix < 75) {
                const auto numeros = xi.ListeNumeros();
                if (!numeros.empty()) {
                    const uint32_t n = numeros[gen() % numeros.size()];
                    // A copy, so the stored record changes only through Modifier.
                    R r = *xi.GetPointeurArticle(n, TModeArticleAbsent::Exception);
                    Hasarder(r, gen);
                    if (gen() % 4 == 0) r.Cle = uint32_t(gen() % 40);
                    // The result is not looked at: a refusal for a duplicate key or text is part
                    // of the mix and must leave the table as it was.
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
        // Rolls back the levels still open, last opened first, each against its own state.
        while (!pile.empty()) {
            xi.AnnulerTransaction();
            ASSERT_EQ(Lire(xi), pile.back()) << tour;
            pile.pop_back();
        }
        EXPECT_FALSE(xi.EstEnTransaction());
        EXPECT_EQ(xi.AllocateurBackups().NbElemsAlloues(), 0u);
        // With no level left, an allocated article that is not counted would be one that a level
        // forgot to give back.
        EXPECT_EQ(xi.AllocateurArticles().NbElemsAlloues(), uint32_t(xi.NombreArticles()));
    }
}

TEST(TransactionXi, RandomNestedLevelsRollBackExactly) {
    // The seed is fixed so that a failure comes back on the next run; the trace gives the round
    // and the step.
    MelangerNiveaux<TypeEssai>(12345);
}

TEST(TransactionXi, RandomNestedLevelsRollBackTextsAndBytesExactly) {
    MelangerNiveaux<TypeEssaiGere>(54321);
}
