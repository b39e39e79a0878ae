/*
 * Checks how application services are registered, ordered, invoked and announced, how a holder
 * creates its service on demand, and how objects are stored per thread. Each test service appends
 * its name to a journal when it works, and a listener writes activation changes and errors to a
 * second journal. Comparing the two strings verifies both which passes took place and their order.
 * Services are registered by raw pointer while the test keeps ownership. The storage tests count
 * destructions to tell adopted objects from freed ones.
 */
#include <gtest/gtest.h>

#include <thread>

#include "foundation/application/ServicesApplication.h"
#include "foundation/runtime/Exception.h"

using namespace orv;

namespace {

// Records its passes in a shared journal; may fail or re-enter itself.
class TServiceTest : public TServiceKestrany {
public:
    TServiceTest(QString nom, QString* journal)
        : TServiceKestrany(std::move(nom), nullptr), m_journal(journal) {}
    bool lever = false;
    bool erreur = false;
    bool reentrer = false;

protected:
    // The name is written before anything else, so a pass that throws still leaves its trace and a
    // nested pass would show as a second entry. When both flags are set, the exception wins over
    // the reported error.
    void Traiter(Ref<IErreur>& e) override {
        *m_journal += GetNom() + ";";
        if (reentrer) {
            // The nested call gets its own error reference, so it cannot disturb the one of the
            // outer pass.
            Ref<IErreur> interne;
            Invoquer(interne);  // ignored: already under way
        }
        if (lever) throw Exception(QString("en panne"));
        if (erreur) e = Creer<TErreur>(u"en erreur");
    }

private:
    QString* m_journal;
};

// Marks each event after the service name: + active, - inactive, ! with an error, ? without one. A
// service switched on and then off reads "s+;s-;".
struct TEcouteurServices {
    QString journal;
    void Activation(IServiceKestrany* s) {
        // The state is read from the service during the event, so the mark shows the state after
        // the change.
        journal += s->GetNom() + (s->GetServiceActif() ? "+" : "-") + ";";
    }
    void Erreur(IServiceKestrany* s, IErreur* e) { journal += s->GetNom() + (e ? "!" : "?") + ";"; }
};

class ServicesApplication : public ::testing::Test {
protected:
    void SetUp() override {
        GestionnaireEvenementsServices().Event<TActivationServiceEvent>().Add(
            {&ecouteur, &TEcouteurServices::Activation});
        GestionnaireEvenementsServices().Event<TErreurServiceEvent>().Add(
            {&ecouteur, &TEcouteurServices::Erreur});
    }
    void TearDown() override {
        // Runs while the listener is still registered, so deactivations it announces can be heard.
        // The listener is a member of the fixture and must be removed before the fixture dies,
        // with the same object and method pairs as in SetUp.
        TServicesApplication::Finaliser();
        GestionnaireEvenementsServices().Event<TActivationServiceEvent>().Remove(
            {&ecouteur, &TEcouteurServices::Activation});
        GestionnaireEvenementsServices().Event<TErreurServiceEvent>().Remove(
            {&ecouteur, &TEcouteurServices::Erreur});
    }
    Possede<TServiceTest> Service(const char* nom) {
        return CreerPossede<TServiceTest>(QString(nom), &journal);
    }

    QString journal;
    TEcouteurServices ecouteur;
};

}  // namespace

TEST_F(ServicesApplication, InvokesActiveServicesOfOneKindByPriority) {
    auto a = Service("a"), b = Service("b"), c = Service("c"), inactif = Service("inactif"),
         idle = Service("idle");
    // The order of registration differs from the priorities on purpose: a, b, inactif, c go in,
    // and b, c, a come out. The inactive service is skipped and the idle one belongs to another
    // kind.
    TServicesApplication::Ajouter(a.get(), S_Defaut, PS_3, true);
    TServicesApplication::Ajouter(b.get(), S_Defaut, PS_1, true);
    TServicesApplication::Ajouter(inactif.get(), S_Defaut, PS_1, false);
    TServicesApplication::Ajouter(c.get(), S_Defaut, PS_2, true);
    TServicesApplication::Ajouter(idle.get(), S_OnIdle, PS_1, true);
    TServicesApplication::Invoquer(S_Defaut);
    EXPECT_EQ(journal, "b;c;a;");
    journal.clear();
    TServicesApplication::Invoquer(S_OnIdle);
    EXPECT_EQ(journal, "idle;");

    TServicesApplication::Arreter();
    EXPECT_FALSE(a->GetServiceActif() || b->GetServiceActif() || c->GetServiceActif() ||
                 idle->GetServiceActif());
}

TEST_F(ServicesApplication, AddingARegisteredServiceMovesItAndAnswersFalse) {
    auto s = Service("s");
    EXPECT_TRUE(TServicesApplication::Ajouter(s.get(), S_OnIdle, PS_2, true));
    // False means the service was already registered, yet its kind and priority change. The false
    // passed as the last argument does not switch it off, since the S_Defaut pass below still runs
    // it.
    EXPECT_FALSE(TServicesApplication::Ajouter(s.get(), S_Defaut, PS_1, false));
    TServicesApplication::Invoquer(S_OnIdle);
    EXPECT_EQ(journal, "");
    TServicesApplication::Invoquer(S_Defaut);
    EXPECT_EQ(journal, "s;");
    EXPECT_TRUE(TServicesApplication::Enlever(s.get()));
    EXPECT_FALSE(TServicesApplication::Enlever(s.get()));
}

TEST_F(ServicesApplication, SingleShotServiceRunsOnceAndAnnouncesItsDeactivation) {
    auto s = Service("s");
    s->SetInvoquerUneSeuleFois(true);
    TServicesApplication::Ajouter(s.get(), S_Defaut, PS_1, true);
    TServicesApplication::Invoquer(S_Defaut);
    // The service went inactive after its first pass, so this one finds nothing to run. The
    // listener saw + on registration and - after the pass.
    TServicesApplication::Invoquer(S_Defaut);
    EXPECT_EQ(journal, "s;");
    EXPECT_EQ(ecouteur.journal, "s+;s-;");
}

TEST_F(ServicesApplication, ReportedErrorIsPublishedAndReentryIsIgnored) {
    auto s = Service("s");
    s->erreur = true;
    s->reentrer = true;
    Ref<IErreur> e;
    // Invoked directly, without registration, so no activation mark precedes the error mark. The
    // error is both handed back in e and published.
    s->Invoquer(e);
    EXPECT_TRUE(e);
    EXPECT_EQ(journal, "s;");
    EXPECT_EQ(ecouteur.journal, "s!;");
}

TEST_F(ServicesApplication, FailingWorkLeavesTheServiceInvocable) {
    auto s = Service("s");
    s->lever = true;
    TServicesApplication::Ajouter(s.get(), S_Defaut, PS_1, true);
    EXPECT_THROW(TServicesApplication::Invoquer(S_Defaut), Exception);
    // The mark must be cleared even when the exception unwinds; otherwise the guard against
    // re-entry would ignore the later pass.
    EXPECT_FALSE(s->EnCours());
    s->lever = false;
    TServicesApplication::Invoquer(S_Defaut);
    EXPECT_EQ(journal, "s;s;");
}

namespace {
// The base receives this class as a parameter and takes the kind, the priority, the initial state
// and the factory from these static members. The counter shows when the factory has run.
struct TTenuTest : TSingletonServiceStd<TTenuTest, TServiceObjets, TSingletonServiceObjets> {
    static constexpr TypeGenreService Genre = S_Defaut;
    static constexpr TypePriorite Priorite = PS_2;
    static constexpr bool Activer = false;
    static inline int crees = 0;
    static TServiceObjets* CreerService() {
        ++crees;
        struct TService : TServiceObjets {
            // False here, where the storage tests below pass true and see their objects freed; the
            // object added in this test is owned by the test itself.
            TService() : TServiceObjets(QString("tenu"), new TStockageObjetsParThread(this, false)) {}
            void Traiter(Ref<IErreur>&) override {}
        };
        return Creer<TService>();
    }
};
}  // namespace

TEST_F(ServicesApplication, HolderCreatesItsServiceOnlyWhenNeeded) {
    // Switching off, reading the state and searching can be answered without a service, so none is
    // created; the search gives -1.
    TTenuTest::SetServiceActif(false);
    EXPECT_FALSE(TTenuTest::GetServiceActif());
    EXPECT_EQ(TTenuTest::Chercher(nullptr), -1);
    EXPECT_EQ(TTenuTest::crees, 0);

    struct TObjet : TObjetInterfacable {
        TObjet() : TObjetInterfacable(false) {}
    };
    auto o = CreerPossede<TObjet>();
    // The first addition creates the service. The second is refused as a duplicate, and the object
    // stays at index 0.
    EXPECT_TRUE(TTenuTest::Ajouter(o.get()));
    EXPECT_FALSE(TTenuTest::Ajouter(o.get()));
    EXPECT_EQ(TTenuTest::Chercher(o.get()), 0);
    EXPECT_EQ(TTenuTest::GetNom(), "tenu");
    EXPECT_EQ(TTenuTest::crees, 1);
    // Activer is false, so creation announced nothing and this call gives the first mark.
    TTenuTest::SetServiceActif(true);
    EXPECT_EQ(ecouteur.journal, "tenu+;");
    TTenuTest::Finaliser();
    EXPECT_EQ(ecouteur.journal, "tenu+;tenu-;");
    EXPECT_FALSE(TTenuTest::GetServiceActif());
}

namespace {
struct TCompte : TObjetInterfacable {
    // The counter lives outside the object, because it is read after the object is gone.
    explicit TCompte(int* detruits) : TObjetInterfacable(false), m_detruits(detruits) {}
    ~TCompte() override { ++*m_detruits; }
    int* m_detruits;
};
}  // namespace

TEST(StockageParThread, EachThreadHasItsListAndEndedThreadsItemsAreAdopted) {
    int detruits = 0;
    TStockageObjetsParThread stockage(nullptr, true);
    auto* mienne = static_cast<TListeObjets*>(stockage.GetDonnees());
    EXPECT_EQ(stockage.GetDonnees(), mienne);
    mienne->Items.push_back(Creer<TCompte>(&detruits));

    TListeObjets* autre = nullptr;
    TObjetInterfacable* objetAutre = nullptr;
    std::thread t([&] {
        autre = static_cast<TListeObjets*>(stockage.GetDonnees());
        objetAutre = Creer<TCompte>(&detruits);
        autre->Items.push_back(objetAutre);
    });
    // Joining makes the two pointers written by the thread readable here, and ensures that the
    // thread has ended before the cleanup.
    t.join();
    EXPECT_NE(autre, mienne);
    EXPECT_EQ(stockage.NombreEntrees(), 2);

    // The ended thread's entry stays until this call, which moves its objects to the calling
    // thread's list: two entries become one, and the adopted object lands at index 1 behind the
    // one already there.
    stockage.Nettoyer();
    EXPECT_EQ(stockage.NombreEntrees(), 1);
    EXPECT_EQ(detruits, 0);  // adopted, not freed
    EXPECT_EQ(mienne->IndexOf(objetAutre), 1);
}

TEST(StockageParThread, DestroyingTheStorageFreesOnlyWhatIsNoLongerInUse) {
    // Declared outside the block because the storage's destruction still increments it. No cleanup
    // runs first, so both the live thread's object and the ended thread's must be freed there.
    int detruits = 0;
    {
        TStockageObjetsParThread stockage(nullptr, true);
        static_cast<TListeObjets*>(stockage.GetDonnees())->Items.push_back(Creer<TCompte>(&detruits));
        std::thread t([&] {
            static_cast<TListeObjets*>(stockage.GetDonnees())->Items.push_back(Creer<TCompte>(&detruits));
        });
        t.join();
    }
    EXPECT_EQ(detruits, 2);
}
