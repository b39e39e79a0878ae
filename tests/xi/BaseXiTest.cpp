/*
 * Checks how a base declares its tables, singletons, genres and queries, then how it handles
 * transactions, purges, initial articles, side data, proxies and table events. The test tables and
 * the test singleton append the hooks they receive to one shared journal, which the tests compare
 * with an expected list, so the order of calls is checked as well as the result. References tie
 * the tables together, so articles go in by dependency: a country, then a town in it, then a note
 * on that town. The fixture builds a fresh base for each test and then empties the journal; tests
 * without the fixture create their own base.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "xi/BaseXi.h"

using namespace orv;

namespace {

// What the base, its tables and its singletons did, in order.
QStringList gJournal;
// The class of the table whose next commit raises, before committing anything.
QString gCommitRefuse;

// Selects the table that a town's Lieu points into: glPays for countries, glVille for towns. No
// table is declared for glAucun, the default genre of a new town.
enum class TGenreLieuBase : uint8_t { glPays, glVille, glAucun };
ORV_ENUMERATION(TGenreLieuBase, "glPays", "glVille", "glAucun");

// The target of the references in this schema; it refers to nothing itself. Code is a plain value,
// with 99 given a special meaning by the countries table.
struct TypeEtatBase {
    uint32_t Ident;
    uint32_t Code;
};
ORV_RECORD(TypeEtatBase, ORV_CHAMP(Ident), ORV_CHAMP(Code));

struct TypeCommuneBase {
    uint32_t Ident;
    uint32_t Pays;     // mandatory
    uint32_t Jumelle;  // same table, optional
    TGenreLieuBase Genre;
    uint32_t Lieu;  // by genre, optional
};
// DeclarerReferences names these fields by text (u"Pays", u"Jumelle", u"Genre", u"Lieu"), so
// renaming a member means changing the strings there too.
ORV_RECORD(TypeCommuneBase, ORV_CHAMP(Ident), ORV_CHAMP(Pays), ORV_CHAMP(Jumelle), ORV_CHAMP(Genre),
           ORV_CHAMP(Lieu));

struct TypeRemarqueBase {
    uint32_t Ident;
    uint32_t Ville;  // a table declared later, optional
};
ORV_RECORD(TypeRemarqueBase, ORV_CHAMP(Ident), ORV_CHAMP(Ville));

// A table that writes its transaction ends and its end of loading to the journal.
template <class T>
class TXiEssaiBaseXi : public TXiClientServeur<T> {
    ORV_CLASSE(TXiEssaiBaseXi, TXiClientServeur<T>)
public:
    // Journals before doing anything, so a refused commit still leaves its entry. When it refuses,
    // the inherited commit is not reached and the table's transaction stays open for a later
    // rollback.
    void ValiderTransaction() override {
        gJournal << "valider " + this->ClassName();
        if (gCommitRefuse == this->ClassName()) {
            // The refusal is disarmed before raising, so it hits a single commit and cannot leak
            // into the next one.
            gCommitRefuse.clear();
            throw Exception(QStringLiteral("refus"));
        }
        TXiClientServeur<T>::ValiderTransaction();
    }
    // Unlike the commit, a rollback cannot be made to raise here, so a test can count on it to
    // close what a failed commit left open.
    void AnnulerTransaction() override {
        gJournal << "annuler " + this->ClassName();
        TXiClientServeur<T>::AnnulerTransaction();
    }
    void ApresChargement() override { gJournal << "charge " + this->ClassName(); }
};

class TXiVilleBaseXi;

// Shared body of the note tables. It keeps a pointer to the base rather than to the towns, because
// the first note table is constructed before the towns table exists.
class TXiNoteBase : public TXiEssaiBaseXi<TypeRemarqueBase> {
    ORV_CLASSE(TXiNoteBase, TXiEssaiBaseXi<TypeRemarqueBase>)
public:
    explicit TXiNoteBase(TBaseXi* base) : FBase(base) {}
    void DeclarerReferences() override;
    TBaseXi* FBase;
};
class TXiNoteA : public TXiNoteBase {
    ORV_CLASSE(TXiNoteA, TXiNoteBase)
public:
    using TXiNoteBase::TXiNoteBase;
};
// Differs from TXiNoteA by its class alone, which lets the tests tell a lookup by exact class from
// a lookup by ancestor.
class TXiNoteB : public TXiNoteBase {
    ORV_CLASSE(TXiNoteB, TXiNoteBase)
public:
    using TXiNoteBase::TXiNoteBase;
};
// A class no table of the base has at first.
class TXiOrpheline : public TXiNoteBase {
    ORV_CLASSE(TXiOrpheline, TXiNoteBase)
public:
    using TXiNoteBase::TXiNoteBase;
};

class TXiPaysBaseXi : public TXiEssaiBaseXi<TypeEtatBase> {
    ORV_CLASSE(TXiPaysBaseXi, TXiEssaiBaseXi<TypeEtatBase>)
public:
    // Countries point to nothing, so the hook only leaves its trace in the journal.
    void DeclarerReferences() override { gJournal << "references TXiPaysBaseXi"; }
    // Code 99 is never deleted.
    bool Supprimer(uint32_t n) override {
        // A number with no article gives a null pointer and falls through to the inherited
        // deletion. An article with code 99 answers false without raising, which is how the purge
        // test gets a refusal.
        if (const TArticleXi_* a = Article(n);
            a && static_cast<const TypeEtatBase*>(ContenuArticle(a))->Code == 99)
            return false;
        return TXiEssaiBaseXi<TypeEtatBase>::Supprimer(n);
    }
    // Ident is passed as 0; callers must use the returned number, not the code, to refer to the
    // country. Ajouter(33) returns an article number, not 33.
    uint32_t Ajouter(uint32_t code) {
        TypeEtatBase p{0, code};
        return AjouterArticle(p);
    }
};

class TXiVilleBaseXi : public TXiEssaiBaseXi<TypeCommuneBase> {
    ORV_CLASSE(TXiVilleBaseXi, TXiEssaiBaseXi<TypeCommuneBase>)
public:
    // Takes the countries table directly, so that table has to be created first.
    explicit TXiVilleBaseXi(TXiPaysBaseXi* pays) : FPays(pays) {}
    void DeclarerReferences() override {
        gJournal << "references TXiVilleBaseXi";
        // The last argument says whether the reference may be left empty: false makes Pays
        // mandatory, true lets Jumelle stay 0. Jumelle passes this table itself, since a twin is
        // another town.
        DeclarerReferencesParChamp(u"Pays", FPays, false);
        DeclarerReferencesParChamp(u"Jumelle", this, true);
        // The table checked for Lieu depends on the Genre of the same article. With glVille and 7,
        // the number is looked for among the towns, and the addition raises if town 7 does not
        // exist.
        DeclarerReferencesParGenre<TGenreLieuBase>(false, true, u"Genre", u"Lieu");
    }
    // The twin is left at 0. With the default arguments the town has a single reference, the one
    // to its country.
    uint32_t Ajouter(uint32_t pays, TGenreLieuBase genre = TGenreLieuBase::glAucun, uint32_t lieu = 0) {
        TypeCommuneBase v{0, pays, 0, genre, lieu};
        return AjouterArticle(v);
    }
    TXiPaysBaseXi* FPays;
};

// Runs once the tables are in place, so the towns can be found although they are declared after
// both note tables. It is defined down here because the lookup by type needs the complete towns
// class.
void TXiNoteBase::DeclarerReferences() {
    gJournal << "references " + ClassName();
    DeclarerReferencesParChamp(u"Ville", FBase->GetTableFromType<TXiVilleBaseXi>(), true);
}

// The smallest usable parameter block: it ignores the parameters it is given and serves to check
// that the base keeps it and links it to its publisher.
class TBlocEssai : public TParametresBase {
    ORV_CLASSE(TBlocEssai, TParametresBase)
public:
    void InitialiserValeurs() override { FValeur = 0; }
    void AppliquerParametre(uint32_t, TDictionnaireParametres&) override {}
    int32_t FValeur = 0;
};

class TRequetesEssai : public TRequetesXi {
    ORV_CLASSE(TRequetesEssai, TRequetesXi)
};

// A transactional singleton of the base.
struct TEtatCompteur {
    int32_t Valeur = 0;
};
// Holds one integer whose writes go through EtatModifiable, so that a rollback can bring back the
// earlier value. Tests read it through Etat().
class TCompteurBaseXi : public TObjetTransactionnelEtat<TCompteurBaseXi, TEtatCompteur> {
public:
    void Fixer(int32_t v) { EtatModifiable().Valeur = v; }
    void Commit() override {
        gJournal << "commit singletons";
        TObjetTransactionnelEtat::Commit();
    }
    void Rollback() override {
        gJournal << "rollback singletons";
        TObjetTransactionnelEtat::Rollback();
    }
    // Called when the base empties its tables, not when it is created: the journal of a creation
    // has no entry for it.
    void Initialiser() override {
        gJournal << "initialiser singletons";
        EtatModifiable().Valeur = 0;
    }
};

// Tables: two notes (a class and its sister), countries, towns. Notes reference towns,
// declared after them; towns reference countries, themselves and, by genre, either.
class TBaseEssaiXi : public TBaseXi {
public:
    explicit TBaseEssaiXi(int32_t numero = 0) : TBaseXi(numero) {}

    void DeclarerParametresBase() override {
        gJournal << "parametres";
        Bloc = AjouterParametresBase(CreerPossede<TBlocEssai>());
    }
    // The order of these calls fixes the table indexes, 0 for NotesA up to 3 for Villes, and with
    // them the order of commits, rollbacks and end of loading that the tests expect. Pays must
    // come before Villes, whose constructor receives it.
    void DeclarerTables() override {
        gJournal << "tables";
        NotesA = AjouterTable(std::make_unique<TXiNoteA>(this));
        Pays = AjouterTable(std::make_unique<TXiPaysBaseXi>());
        NotesB = AjouterTable(std::make_unique<TXiNoteB>(this));
        Villes = AjouterTable(std::make_unique<TXiVilleBaseXi>(Pays));
        Compteur = Singletons().AddOrSetValue(std::make_unique<TCompteurBaseXi>());
    }
    // Has to follow DeclarerTables, because Pays and Villes are still null before it.
    void DeclarerGenres() override {
        gJournal << "genres";
        Genres().Declarer(TGenreLieuBase::glPays, Pays);
        Genres().Declarer(TGenreLieuBase::glVille, Villes);
    }
    void DeclarerRequetes() override {
        gJournal << "requetes";
        AjouterRequetes(CreerPossede<TRequetesEssai>());
    }
    void DeclarerRequetesVisu() override { gJournal << "requetes visu"; }
    // Towns and notes are not listed, so a purge leaves them alone even when nothing refers to
    // them.
    void ClassesTablesAPurger(std::vector<const TClasse*>& classes) override {
        classes.push_back(&ClasseDe<TXiPaysBaseXi>());
        classes.push_back(&ClasseDe<TXiOrpheline>());  // no such table: skipped
    }
    // The journal entry shows how often the base really calls this hook; the inherited call must
    // stay, as the override only adds the trace.
    void SetProxiesServices(TListeProxiesServicesInvocables* proxies) override {
        gJournal << "proxies";
        TBaseXi::SetProxiesServices(proxies);
    }

    // These pointers do not own anything: each object is handed to the base, which returns its
    // address. They are null until the declaration hooks have run.
    TBlocEssai* Bloc = nullptr;
    TXiNoteA* NotesA = nullptr;
    TXiPaysBaseXi* Pays = nullptr;
    TXiNoteB* NotesB = nullptr;
    TXiVilleBaseXi* Villes = nullptr;
    TCompteurBaseXi* Compteur = nullptr;
};

// A base transaction as the transaction layer holds one.
class TTransactionEssai : public TObjetInterfacable, public virtual ITransactionBase {
    ORV_INTERFACES(TObjetInterfacable, ITransactionBase)
public:
    // The tables enter the transaction as soon as this object is built, so no separate opening
    // call is needed.
    TTransactionEssai(TBaseXi& base, bool simulation) : TObjetInterfacable(true), Simulation(simulation) {
        TSetupBaseXi::DebuterTransaction(base, Tables);
    }
    ~TTransactionEssai() override { Tables.Oublier(); }
    int32_t GetNiveau() override { return 0; }
    void Annuler() override {}
    void Valider() override {}
    void DebuterTransactionImbriquee(Ref<ITransactionBase>&) override {}
    void AjouterInfos(std::unique_ptr<TInfosTransactionSupplementaire>) override {}
    TInfosTransactionSupplementaire* ChercherInfos(const QString&) override { return nullptr; }
    Ref<ITransactionBase> GetParent() override { return {}; }
    bool EstSimulation() override { return Simulation; }
    TypeTransactionBaseXi Tables;
    bool Simulation;
};

// The transaction manager: a simulation while told so.
class TGestionnaireEssai : public TObjetInterfacable, public virtual IBaseTransXi {
    ORV_INTERFACES(TObjetInterfacable, IBaseTransXi, IBaseTrans)
public:
    explicit TGestionnaireEssai(TBaseXi& base) : TObjetInterfacable(false), FBase(base) {}
    // Passes the simulation flag on to the transaction, where the test reads it back. The flag
    // does not touch Occupee, which is set by hand.
    void DebuterTransaction(bool simulation, Ref<ITransactionBase>& transaction) override {
        transaction = Creer<TTransactionEssai>(FBase, simulation);
    }
    bool EstOccupee() override { return Occupee; }
    // Drives EstEnSimulation of the base it is attached to: the answer follows this field at once,
    // with no need to attach the manager again.
    bool Occupee = false;
    TBaseXi& FBase;
};

class BaseXiTest : public ::testing::Test {
protected:
    void SetUp() override {
        gJournal.clear();
        // A refusal armed by a test that never reached the commit would otherwise make a later
        // test fail.
        gCommitRefuse.clear();
        base = TBaseXi::Creer<TBaseEssaiXi>();
        // Drops the entries written by the declaration hooks, so a test sees only what it caused
        // itself.
        gJournal.clear();
    }
    std::vector<uint32_t> NumerosPays() const { return base->Pays->ListeNumeros(); }
    std::unique_ptr<TBaseEssaiXi> base;
};

}  // namespace

TEST(BaseXi, DeclaresBlocksTablesGenresReferencesAndQueriesInThatOrder) {
    // This test does not use the fixture, so entries left by an earlier test have to be removed
    // here.
    gJournal.clear();
    auto base = TBaseXi::Creer<TBaseEssaiXi>(3);
    // Genres and references come after the whole list of tables, and references follow table
    // order. That is what allows the first note table to refer to towns, declared last.
    EXPECT_EQ(gJournal, (QStringList{"parametres", "tables", "genres", "references TXiNoteA",
                                     "references TXiPaysBaseXi", "references TXiNoteB",
                                     "references TXiVilleBaseXi", "requetes", "requetes visu"}));
    EXPECT_TRUE(base->EstDeclaree());
    EXPECT_EQ(base->Numero(), 3);
    ASSERT_EQ(base->NombreTables(), 4);
    EXPECT_EQ(base->GetTableFromIndex(0), base->NotesA);
    EXPECT_EQ(base->GetTableFromIndex(3), base->Villes);
    ASSERT_EQ(base->NombreParametresBase(), 1);
    EXPECT_EQ(base->GetParametresBaseFromIndex(0), base->Bloc);
    // The block publishes through the publisher of the base, not through one of its own.
    EXPECT_EQ(base->Bloc->Publisher(), &base->Publisher());
    EXPECT_EQ(base->NombreRequetes(), 1);

    // The references hold across tables, whatever their order, and by genre.
    const uint32_t france = base->Pays->Ajouter(33);
    // Paris refers to France twice, once by its country field and once by Lieu under glPays.
    const uint32_t paris = base->Villes->Ajouter(france, TGenreLieuBase::glPays, france);
    EXPECT_THROW(base->Villes->Ajouter(france, TGenreLieuBase::glVille, 7), EExceptionReferencementInvalide);
    TypeRemarqueBase note{0, paris};
    EXPECT_EQ(base->NotesA->AjouterArticle(note), 1u);
    // There is no town 9, so the second note table must refuse the article, which shows that both
    // note tables check the reference.
    note.Ville = 9;
    EXPECT_THROW(base->NotesB->AjouterArticle(note), EExceptionReferencementInvalide);
    EXPECT_THROW(base->Pays->SupprimerArticle(france), EExceptionReferencementArticleSurSuppression);
    // References are counted, not referring articles: the single town Paris counts for 2. The
    // additions refused above have left no trace in the count.
    EXPECT_EQ(base->Pays->NombreReferencants(france), 2);
}

TEST_F(BaseXiTest, FindsATableByItsExactClassOrByTheFirstTableDerivingFromAClass) {
    EXPECT_EQ(base->GetTableFromType<TXiPaysBaseXi>(), base->Pays);
    EXPECT_EQ(base->GetTableFromType(&ClasseDe<TXiNoteB>()), base->NotesB);
    // No table has TXiNoteBase as its exact class, although two derive from it, so the exact
    // lookup finds nothing.
    EXPECT_EQ(base->GetTableFromType(&ClasseDe<TXiNoteBase>()), nullptr);

    EXPECT_EQ(base->GetTableHeritantDe<TXiNoteBase>(), base->NotesA);
    // Asked a second time because a found answer may be remembered; the repeat must still give the
    // first note table.
    EXPECT_EQ(base->GetTableHeritantDe<TXiNoteBase>(), base->NotesA);
    // Every table derives from this class, so the answer is simply the table at index 0.
    EXPECT_EQ(base->GetTableHeritantDe<TXiClientServeur_>(), base->NotesA);
    EXPECT_EQ(base->GetTableHeritantDe<TXiVilleBaseXi>(), base->Villes);

    // A miss is not remembered; a later table of a class takes over its exact lookup.
    EXPECT_EQ(base->GetTableHeritantDe<TXiOrpheline>(), nullptr);
    auto* orpheline = base->AjouterTable(std::make_unique<TXiOrpheline>(base.get()));
    EXPECT_EQ(base->GetTableHeritantDe<TXiOrpheline>(), orpheline);
    auto* autresPays = base->AjouterTable(std::make_unique<TXiPaysBaseXi>());
    EXPECT_EQ(base->GetTableFromType<TXiPaysBaseXi>(), autresPays);
    // The first countries table keeps its index and stays reachable there; only the lookup by
    // class has moved to the newer one.
    EXPECT_EQ(base->GetTableFromIndex(1), base->Pays);
}

// A table class that forgot ORV_CLASSE: it would answer TXiNoteBase's class and name, so
// the base refuses it at compile time (tests/tools/ClasseOubliee.cpp shows each place).
class TXiSansClasse : public TXiNoteBase {
public:
    using TXiNoteBase::TXiNoteBase;
};
static_assert(!ClasseDeclaree<TXiSansClasse>);
static_assert(ClasseDeclaree<TXiOrpheline> && ClasseDeclaree<TXiEssaiBaseXi<TypeEtatBase>>);

TEST_F(BaseXiTest, EveryTableAndHookAnswersItsOwnClassNotItsParents) {
    auto* orpheline = base->AjouterTable(std::make_unique<TXiOrpheline>(base.get()));
    EXPECT_EQ(orpheline->ClassName(), u"TXiOrpheline");
    EXPECT_EQ(base->NotesA->ClassName(), u"TXiNoteA");
    EXPECT_EQ(orpheline->ClasseTable()->Parent(), &ClasseDe<TXiNoteBase>());
    EXPECT_TRUE(orpheline->GetClass().HeriteDe(&ClasseDe<TXiClientServeur_>()));
    // Sharing a parent does not make one note class an ancestor of the other.
    EXPECT_FALSE(base->NotesA->GetClass().HeriteDe(&ClasseDe<TXiNoteB>()));
    // Sister classes with one parent are two keys: each finds its own table.
    EXPECT_NE(base->NotesA->ClasseTable(), base->NotesB->ClasseTable());
    EXPECT_EQ(base->GetTableFromType(base->NotesB->ClasseTable()), base->NotesB);
    // Hooks too: the ident index.
    ASSERT_NE(base->Pays->IndexIdent(), nullptr);
    EXPECT_EQ(base->Pays->IndexIdent()->ClassName(), u"TIndexComparaison");
    EXPECT_TRUE(base->Pays->IndexIdent()->GetClass().HeriteDe(&ClasseDe<TIndexXi>()));
}

TEST_F(BaseXiTest, ABaseTransactionClosesEveryTableInTableOrderThenTheSingletons) {
    const uint32_t france = base->Pays->Ajouter(33);
    // Set outside any transaction, so 1 is the value a rollback has to restore.
    base->Compteur->Fixer(1);
    // The cancelled round goes first and must put everything back, so the committed round starts
    // from the same state: one country, no town, counter at 1. Cancelling gives 1, 0 and 1 again;
    // committing gives 2, 1 and 2.
    for (bool valider : {false, true}) {
        SCOPED_TRACE(valider ? "valider" : "annuler");
        TypeTransactionBaseXi transaction;
        TSetupBaseXi::DebuterTransaction(*base, transaction);
        base->Pays->Ajouter(44);
        base->Villes->Ajouter(france);
        base->Compteur->Fixer(2);
        gJournal.clear();
        valider ? transaction.Valider() : transaction.Annuler();
        const QString mot = valider ? "valider " : "annuler ";
        EXPECT_EQ(gJournal, (QStringList{mot + "TXiNoteA", mot + "TXiPaysBaseXi", mot + "TXiNoteB",
                                         mot + "TXiVilleBaseXi",
                                         valider ? "commit singletons" : "rollback singletons"}));
        EXPECT_FALSE(transaction.EstOuverte());
        EXPECT_EQ(base->Pays->NombreArticles(), valider ? 2 : 1);
        EXPECT_EQ(base->Villes->NombreArticles(), valider ? 1 : 0);
        EXPECT_EQ(base->Compteur->Etat().Valeur, valider ? 2 : 1);
        for (int32_t i = 0; i < base->NombreTables(); ++i)
            EXPECT_FALSE(base->GetTableFromIndex(i)->EstEnTransaction());
        EXPECT_FALSE(base->Compteur->EnTransaction());
        // Closing again does nothing.
        gJournal.clear();
        // A closed transaction must ignore both calls. If either reached the tables, the journal
        // would not stay empty.
        transaction.Valider();
        transaction.Annuler();
        EXPECT_TRUE(gJournal.isEmpty());
    }
}

TEST_F(BaseXiTest, AnInnerBaseTransactionCommittedIsUndoneWithItsOuterOne) {
    const uint32_t france = base->Pays->Ajouter(33);
    TypeTransactionBaseXi externe, interne;
    TSetupBaseXi::DebuterTransaction(*base, externe);
    base->Villes->Ajouter(france);
    TSetupBaseXi::DebuterTransaction(*base, interne);
    // A transaction object that is already open cannot be opened again. The refusal must not
    // disturb it, since the same object is committed normally just after.
    EXPECT_THROW(TSetupBaseXi::DebuterTransaction(*base, interne), Exception);
    base->Pays->Ajouter(44);
    base->Compteur->Fixer(5);
    interne.Valider();
    // The inner commit leaves country 44 visible, next to 33, but only inside the outer
    // transaction.
    EXPECT_EQ(base->Pays->NombreArticles(), 2);
    // The outer rollback also takes back what the inner one had committed: country 44 disappears
    // and the counter goes from 5 to 0.
    externe.Annuler();
    EXPECT_EQ(NumerosPays(), std::vector<uint32_t>{france});
    EXPECT_EQ(base->Villes->NombreArticles(), 0);
    EXPECT_EQ(base->Compteur->Etat().Valeur, 0);
    EXPECT_FALSE(base->Pays->EstEnTransaction());
}

TEST_F(BaseXiTest, TransactionsOpenedOneAfterAnotherAtAnyDepthEachCloseExactlyTheirLevel) {
    const uint32_t france = base->Pays->Ajouter(33);
    uint32_t code = 40;
    for (int tour = 0; tour < 2; ++tour) {
        SCOPED_TRACE(tour);
        TypeTransactionBaseXi externe;
        TSetupBaseXi::DebuterTransaction(*base, externe);
        base->Villes->Ajouter(france);
        // Each round adds three countries and cancels the middle one. Starting from one country,
        // that leaves 1 + 2 = 3 before the outer transaction closes.
        for (const bool valider : {true, false, true}) {
            TypeTransactionBaseXi interne;
            TSetupBaseXi::DebuterTransaction(*base, interne);
            base->Pays->Ajouter(++code);
            valider ? interne.Valider() : interne.Annuler();
            EXPECT_FALSE(interne.EstOuverte());
            // Closing the inner level must leave the outer one open on each table, whether the
            // inner one was committed or cancelled.
            for (int32_t i = 0; i < base->NombreTables(); ++i)
                EXPECT_TRUE(base->GetTableFromIndex(i)->EstEnTransaction());
        }
        EXPECT_EQ(base->Pays->NombreArticles(), 3);
        // The first round is cancelled, back to 1 country and no town, so the second starts from
        // the same state and can keep its 3 countries and 1 town.
        tour == 0 ? externe.Annuler() : externe.Valider();
        for (int32_t i = 0; i < base->NombreTables(); ++i)
            EXPECT_FALSE(base->GetTableFromIndex(i)->EstEnTransaction());
        EXPECT_EQ(base->Pays->NombreArticles(), tour == 0 ? 1 : 3);
        EXPECT_EQ(base->Villes->NombreArticles(), tour == 0 ? 0 : 1);
    }
}

TEST_F(BaseXiTest, ACommitThatRaisesLeavesTheRestOpenForTheRollback) {
    TypeTransactionBaseXi transaction;
    TSetupBaseXi::DebuterTransaction(*base, transaction);
    base->Pays->Ajouter(33);
    base->Compteur->Fixer(3);
    // TXiNoteB is third in table order, so the failure falls in the middle: NotesA and Pays are
    // already committed, while NotesB, Villes and the singletons are not.
    gCommitRefuse = "TXiNoteB";
    EXPECT_THROW(transaction.Valider(), Exception);
    EXPECT_TRUE(transaction.EstOuverte());
    EXPECT_FALSE(base->Pays->EstEnTransaction());
    EXPECT_TRUE(base->NotesB->EstEnTransaction());
    gJournal.clear();
    transaction.Annuler();
    // The rollback takes up at the table that refused and does not go back to those already
    // committed, which are no longer in a transaction.
    EXPECT_EQ(gJournal, (QStringList{"annuler TXiNoteB", "annuler TXiVilleBaseXi", "rollback singletons"}));
    for (int32_t i = 0; i < base->NombreTables(); ++i)
        EXPECT_FALSE(base->GetTableFromIndex(i)->EstEnTransaction());
    EXPECT_EQ(base->Pays->NombreArticles(), 1);  // committed before the failure
    // The singletons close last, so the failed commit never reached them and the counter returns
    // from 3 to 0.
    EXPECT_EQ(base->Compteur->Etat().Valeur, 0);
}

TEST_F(BaseXiTest, PurgeDeletesExactlyTheUnreferencedArticlesOfThePurgedTables) {
    const uint32_t parNumero = base->Pays->Ajouter(1);
    const uint32_t parGenre = base->Pays->Ajouter(2);
    const uint32_t libre = base->Pays->Ajouter(3);
    const uint32_t refuse = base->Pays->Ajouter(99);
    // Placed after the country that refuses deletion, with another free one before it, so the
    // purge has to carry on past the refusal.
    const uint32_t libre2 = base->Pays->Ajouter(4);
    const uint32_t ville = base->Villes->Ajouter(parNumero, TGenreLieuBase::glPays, parGenre);
    const uint32_t villeLibre = base->Villes->Ajouter(parNumero);
    (void)libre;
    (void)libre2;
    base->Purger();
    // Five countries become three: codes 3 and 4 go, codes 1 and 2 are referenced, and code 99
    // stays because Supprimer answers false.
    EXPECT_EQ(NumerosPays(), (std::vector<uint32_t>{parNumero, parGenre, refuse}));
    EXPECT_EQ(base->Villes->ListeNumeros(), (std::vector<uint32_t>{ville, villeLibre}));
}

TEST_F(BaseXiTest, IsInSimulationOnlyWhenItsTransactionManagerSaysSo) {
    EXPECT_FALSE(base->EstEnSimulation());
    Ref<ITransactionBase> transaction;
    try {
        // With no manager attached the call must raise and leave the reference empty; returning
        // normally counts as a failure.
        base->DebuterTransaction(false, transaction);
        ADD_FAILURE() << "no manager, no transaction";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  u"Transaction impossible : aucun gestionnaire de transactions n'est attaché à la base");
    }
    EXPECT_FALSE(transaction);

    TGestionnaireEssai gestionnaire(*base);
    TSetupBaseXi::SetBaseTrans(*base, &gestionnaire);
    EXPECT_EQ(base->BaseTrans(), &gestionnaire);
    // Attaching a manager is not enough: the base is in simulation only once the manager says it
    // is occupied.
    EXPECT_FALSE(base->EstEnSimulation());
    gestionnaire.Occupee = true;
    EXPECT_TRUE(base->EstEnSimulation());
    // Simulation also blocks the notifications of the publisher.
    EXPECT_TRUE(base->Publisher().NotificationsBloquees());

    // The manager opens the transaction over the base's tables.
    base->DebuterTransaction(true, transaction);
    ASSERT_TRUE(transaction);
    auto* t = dynamic_cast<TTransactionEssai*>(transaction.get());
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->Simulation);
    base->Pays->Ajouter(1);
    // Goes through Tables because Annuler of the transaction object itself is empty. The country
    // just added disappears, which shows that the manager really opened the base's tables.
    t->Tables.Annuler();
    EXPECT_EQ(base->Pays->NombreArticles(), 0);
    transaction = nullptr;

    // The manager is local to the test while the base belongs to the fixture and outlives it, so
    // it has to be detached before the test ends.
    TSetupBaseXi::SetBaseTrans(*base, nullptr);
    EXPECT_FALSE(base->EstEnSimulation());
}

TEST_F(BaseXiTest, CreatesInitialArticlesThroughTheManagerOfEachTableClass) {
    // Writes its steps; the countries' manager creates one article.
    class TGestionnaire : public TGestionnaireArticlesInitiaux {
    public:
        TGestionnaire(QString nom, TXiPaysBaseXi* pays, bool echoue)
            : FNom(nom), FPays(pays), FEchoue(echoue) {}
        void PreparerArticlesInitiaux(bool sansCreation) override {
            gJournal << QString("%1 preparer %2").arg(FNom).arg(int(sansCreation));
        }
        void CreerArticlesInitiaux(bool sansCreation) override {
            gJournal << QString("%1 creer %2").arg(FNom).arg(int(sansCreation));
            // Raises after the journal entry, so the expected list shows that the step was reached
            // and that the following one was not.
            if (FEchoue) throw Exception(QStringLiteral("échec"));
            if (FPays && !sansCreation) FPays->Ajouter(1);
        }
        void CompleterArticlesInitiaux(int32_t avant) override {
            gJournal << QString("%1 completer %2").arg(FNom).arg(avant);
        }
        QString FNom;
        TXiPaysBaseXi* FPays;
        bool FEchoue;
    };
    base->Pays->Ajouter(7);
    // The towns' manager is declared before the countries' one on purpose: the journal must still
    // follow table order, countries first.
    base->DeclarerGestionnaireArticlesInitiaux(&ClasseDe<TXiVilleBaseXi>(),
                                               Creer<TGestionnaire>("villes", nullptr, true));
    base->DeclarerGestionnaireArticlesInitiaux(&ClasseDe<TXiPaysBaseXi>(),
                                               Creer<TGestionnaire>("pays", base->Pays, false));
    base->DeclarerGestionnaireArticlesInitiaux(&ClasseDe<TXiOrpheline>(),
                                               Creer<TGestionnaire>("x", nullptr, false));

    // A null class means every table that has a manager. The exception raised for the towns does
    // not come out of this call; it only costs them their last step.
    base->CreerArticlesInitiaux(nullptr, false);
    EXPECT_EQ(gJournal, (QStringList{"pays preparer 0", "pays creer 0", "pays completer 1",
                                     "villes preparer 0", "villes creer 0"}));
    EXPECT_EQ(base->Pays->NombreArticles(), 2);

    gJournal.clear();
    // With creation switched off the managers are still asked to prepare and create, and receive 1
    // as the flag, but the completion step is skipped.
    base->CreerArticlesInitiaux(&ClasseDe<TXiPaysBaseXi>(), true);
    EXPECT_EQ(gJournal, (QStringList{"pays preparer 1", "pays creer 1"}));
    gJournal.clear();
    // One class has a manager but no table, the next a table but no manager. Neither does
    // anything, and neither raises.
    base->CreerArticlesInitiaux(&ClasseDe<TXiOrpheline>(), false);
    base->CreerArticlesInitiaux(&ClasseDe<TXiNoteA>(), false);
    EXPECT_TRUE(gJournal.isEmpty());
}

TEST_F(BaseXiTest, EmptiesItsTablesAndSingletonsAndEndsLoadingInTableOrder) {
    const uint32_t france = base->Pays->Ajouter(33);
    base->Villes->Ajouter(france);
    base->Compteur->Fixer(4);
    // Emptying does not stop on references: France goes although a town refers to it, where
    // deleting it alone would raise.
    base->ViderTables();
    EXPECT_EQ(base->Pays->NombreArticles(), 0);
    EXPECT_EQ(base->Villes->NombreArticles(), 0);
    EXPECT_EQ(base->Compteur->Etat().Valeur, 0);
    base->TerminerChargement();
    EXPECT_EQ(gJournal, (QStringList{"initialiser singletons", "charge TXiNoteA", "charge TXiPaysBaseXi",
                                     "charge TXiNoteB", "charge TXiVilleBaseXi"}));
}

namespace {
// Adds one to a counter on destruction, so a test can tell who freed what. The counter is held by
// address and must outlive the object.
struct TDonnee {
    ORV_CLASSE_RACINE(TDonnee, TObject)
public:
    explicit TDonnee(int* compteur) : FCompteur(compteur) {}
    virtual ~TDonnee() { ++*FCompteur; }
    int* FCompteur;
};
// Side data of a subclass lives under its own class, apart from its parent's.
struct TDonneeFille : TDonnee {
    ORV_CLASSE(TDonneeFille, TDonnee)
public:
    using TDonnee::TDonnee;
};
}  // namespace

TEST(BaseXi, KeepsOneSideDataObjectPerClassAndFreesThoseItOwns) {
    // Declared before the objects that point to it, so it is destroyed after them.
    int liberees = 0;
    TDonnee locale(&liberees);
    {
        auto base = TBaseXi::Creer<TBaseEssaiXi>();
        EXPECT_EQ(base->Donnee<TDonnee>(), nullptr);
        auto* possedee = new TDonnee(&liberees);
        base->AjouterDonnee(std::unique_ptr<TDonnee>(possedee));
        base->AjouterDonnee(possedee, true);  // already owned: freed once
        EXPECT_EQ(base->Donnee<TDonnee>(), possedee);
        // Takes the place of the owned object in the lookup without freeing it: the counter is
        // still 0 further down, and the base frees the replaced object when it goes.
        base->AjouterDonnee(&locale, false);
        EXPECT_EQ(base->Donnee<TDonnee>(), &locale);
        // The base does not own this one, so it has nothing to hand back. The lookup then finds
        // nothing; the object replaced earlier does not come back.
        EXPECT_EQ(base->RetirerDonnee(&locale), nullptr);
        EXPECT_EQ(base->Donnee<TDonnee>(), nullptr);

        auto* rendue = new TDonnee(&liberees);
        base->AjouterDonnee(rendue, true);
        // Removing an owned object returns its ownership to the caller, so the base must not free
        // it as well.
        std::unique_ptr<TDonnee> retour = base->RetirerDonnee(rendue);
        EXPECT_EQ(retour.get(), rendue);
        EXPECT_EQ(liberees, 0);

        TDonneeFille fille(&liberees);
        TDonnee* vueParente = &fille;
        base->AjouterDonnee(vueParente, false);  // registered under its own class
        EXPECT_EQ(base->Donnee<TDonneeFille>(), &fille);
        EXPECT_EQ(base->Donnee<TDonnee>(), nullptr);
        // The daughter is destroyed before the base at the end of this block, so it is withdrawn
        // first and the base keeps no pointer to it.
        base->RetirerDonnee(vueParente);
        EXPECT_EQ(base->Donnee<TDonneeFille>(), nullptr);
    }
    EXPECT_EQ(liberees, 3);  // the owned one with the base, the given-back one and the daughter here
}

TEST_F(BaseXiTest, SetsTheProxiesOnlyWhenTheListChanges) {
    TListeProxiesServicesInvocables proxies;
    TSetupBaseXi::SetProxiesServices(*base, &proxies);
    TSetupBaseXi::SetProxiesServices(*base, &proxies);
    EXPECT_EQ(base->ProxiesServices(), &proxies);
    TSetupBaseXi::SetProxiesServices(*base, nullptr);
    // Three calls give two entries: setting the same list again is skipped, while going back to
    // null counts as a change.
    EXPECT_EQ(gJournal, (QStringList{"proxies", "proxies"}));
    EXPECT_EQ(base->ProxiesServices(), nullptr);
}

TEST(PublisherBaseXi, BuildsTheTableEventPath) {
    auto base = TBaseXi::Creer<TBaseEssaiXi>();
    struct Cas {
        const char* nom;
        const TXiClientServeur_* table;
        TypeOperation operation;
        uint32_t numero;
        QStringList chemin;
    };
    // The class name is left out when there is no table, and the number when it is 0. A generic
    // operation is left out too, unless a number follows: then NotifGenerique is written, so that
    // 12 keeps its place after an operation.
    const Cas cas[] = {
        {"all tables", nullptr, cNotifGenerique, 0, {"XICS"}},
        {"generic, no number", base->Pays, cNotifGenerique, 0, {"XICS", "TXiPaysBaseXi"}},
        {"operation", base->Pays, cNotifApresCreation, 0, {"XICS", "TXiPaysBaseXi", "ApresCreation"}},
        {"generic with number",
         base->Villes,
         cNotifGenerique,
         12,
         {"XICS", "TXiVilleBaseXi", "NotifGenerique", "12"}},
        {"all tables, operation and number",
         nullptr,
         cNotifAvantSuppression,
         3,
         {"XICS", "AvantSuppression", "3"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const TStringDynArray chemin = TPublisherBaseXi::CheminEvenementTable(c.table, c.operation, c.numero);
        EXPECT_EQ(QStringList(chemin.begin(), chemin.end()), c.chemin);
    }
}

TEST_F(BaseXiTest, PublishesTableEventsToTheSubscribedTablesAndNoneInSimulation) {
    struct TAbonne {
        // Writes down the path it receives and, when there is an argument, the integer behind it:
        // path 3 with a pointer to 5 becomes "3 5".
        void Recevoir(TPublisher*, TypeEvenement evenement, void* arg) {
            recus << QStringList(evenement.begin(), evenement.end()).join('/') +
                         (arg ? QString(" %1").arg(*static_cast<int*>(arg)) : QString());
        }
        QStringList recus;
    };
    TAbonne pays, tout, espion;
    TPublisherBaseXi& publisher = base->Publisher();
    const TypeCallbackNotification cbPays(&pays, &TAbonne::Recevoir);
    const TypeCallbackNotification cbTout(&tout, &TAbonne::Recevoir);
    ASSERT_TRUE(publisher.AbonnerTable(base->Pays, cNotifApresCreation, 0, cbPays));
    // Subscribing the same callback to the same event twice is refused, and the count stays at 1.
    EXPECT_FALSE(publisher.AbonnerTable(base->Pays, cNotifApresCreation, 0, cbPays));
    EXPECT_EQ(publisher.NombreAbonnements(base->Pays), 1);
    // Receives the events that go out, with their full path, but does not count as a subscriber of
    // a table.
    publisher.AbonnerATout({&espion, &TAbonne::Recevoir});

    int donnee = 5;
    publisher.NotifierTable(base->Pays, cNotifApresCreation, &donnee, 3);
    publisher.NotifierTable(base->Pays, cNotifApresModification, nullptr, 3);
    publisher.NotifierTable(base->Villes, cNotifApresCreation, nullptr, 1);  // nobody listens to towns
    // A subscriber receives only what follows the path it subscribed to, here the number 3, then
    // the argument. The modification does not reach it, as it asked for creations.
    EXPECT_EQ(pays.recus, QStringList{"3 5"});
    // The towns' event is missing even here: an event of a table without subscribers is not sent
    // at all.
    EXPECT_EQ(espion.recus, (QStringList{"XICS/TXiPaysBaseXi/ApresCreation/3 5",
                                         "XICS/TXiPaysBaseXi/ApresModification/3"}));

    // A subscription for every table opens the towns' events too.
    ASSERT_TRUE(publisher.AbonnerTable(nullptr, cNotifGenerique, 0, cbTout));
    publisher.NotifierTable(base->Villes, cNotifApresSuppression, nullptr, 1);
    // The subscription without a table stops at XICS, so the class, the operation and the number
    // all remain in the received path.
    EXPECT_EQ(tout.recus, QStringList{"TXiVilleBaseXi/ApresSuppression/1"});

    // In simulation nothing goes out.
    TGestionnaireEssai gestionnaire(*base);
    gestionnaire.Occupee = true;
    TSetupBaseXi::SetBaseTrans(*base, &gestionnaire);
    publisher.NotifierTable(base->Pays, cNotifApresCreation, &donnee, 4);
    EXPECT_EQ(pays.recus.size(), 1);
    EXPECT_EQ(tout.recus.size(), 1);
    // Detached before the end because the manager is local and the base is not; it also lets
    // notifications out again for the checks below.
    TSetupBaseXi::SetBaseTrans(*base, nullptr);

    // Unsubscribing drops the count; the last one removes the table.
    EXPECT_TRUE(publisher.DesabonnerTable(base->Pays, cNotifApresCreation, 0, cbPays));
    EXPECT_FALSE(publisher.DesabonnerTable(base->Pays, cNotifApresCreation, 0, cbPays));
    EXPECT_EQ(publisher.NombreAbonnements(base->Pays), 0);
    EXPECT_TRUE(publisher.DesabonnerTable(nullptr, cNotifGenerique, 0, cbTout));
    // The spy is still subscribed, so its silence after this shows that the countries' event is no
    // longer sent once the last subscription is gone.
    espion.recus.clear();
    publisher.NotifierTable(base->Pays, cNotifApresCreation, &donnee, 5);
    EXPECT_TRUE(espion.recus.isEmpty());
}
