/*
 * Checks reference-counted objects that either free themselves at the last release or belong to an
 * owner, and that can hand their counting to a container. Counters raised by destructors show
 * exactly when an object ends. The final tests cover a process-wide registry of finalisers, which
 * FinaliserClassesRecensees runs and empties. Because that registry and g_ordre are shared, these
 * tests reset what they depend on first.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/runtime/ObjetInterfacable.h"

using namespace orv;

namespace {

struct IBidule : virtual IInterface {
    ORV_INTERFACE_ID("{11111111-2222-3333-4444-555555555555}");
    virtual int Valeur() = 0;
};

struct IAbsente : virtual IInterface {
    ORV_INTERFACE_ID("{99999999-2222-3333-4444-555555555555}");
};

// Counts destructions so tests can see when an object ends.
class TBidule : public TObjetInterfacable, public IBidule {
    ORV_INTERFACES(TObjetInterfacable, IBidule)
public:
    // The counter is incremented by the destructor, so it must outlive the object.
    TBidule(bool libererAZero, int* detruits) : TObjetInterfacable(libererAZero), m_detruits(detruits) {}
    TBidule(IInterface* conteneur, bool libererAZero, int* detruits)
        : TObjetInterfacable(conteneur, libererAZero), m_detruits(detruits) {}
    ~TBidule() override { ++*m_detruits; }
    int Valeur() override { return 42; }

private:
    int* m_detruits;
};

// Releases a reference to itself during construction.
class TAutoRelache : public TObjetInterfacable {
public:
    explicit TAutoRelache(int* detruits) : TObjetInterfacable(true), m_detruits(detruits) {
        // The count rises to 1 and falls back to 0 while the constructor is still running. Freeing
        // at that moment would destroy an unfinished object.
        addRef();
        release();
    }
    ~TAutoRelache() override { ++*m_detruits; }

private:
    int* m_detruits;
};

}  // namespace

TEST(ObjetInterfacable, SelfFreeingObjectEndsAtLastRelease) {
    int detruits = 0;
    {
        Ref<IBidule> b = Creer<TBidule>(true, &detruits);
        EXPECT_EQ(b->Valeur(), 42);
        // The second interface shares the same count, so the object ends when both references have
        // left the scope.
        Ref<IAvecConteneur> autre = Supports<IAvecConteneur>(b);
        EXPECT_TRUE(autre);
        EXPECT_EQ(detruits, 0);
    }
    EXPECT_EQ(detruits, 1);
}

TEST(ObjetInterfacable, OwnedObjectOutlivesItsReferences) {
    int detruits = 0;
    Possede<TBidule> b = CreerPossede<TBidule>(false, &detruits);
    { Ref<IBidule> r = b.get(); }
    // The temporary reference brought the count back to 0, yet the object stays because it was
    // created with false. The owner's reset ends it.
    EXPECT_EQ(detruits, 0);
    EXPECT_EQ(b->Compteur(), 0);
    b.reset();
    EXPECT_EQ(detruits, 1);
}

TEST(ObjetInterfacable, ReleaseToZeroDuringConstructionDoesNotFree) {
    int detruits = 0;
    TAutoRelache* o = Creer<TAutoRelache>(&detruits);
    EXPECT_EQ(detruits, 0);
    Ref<IInterface> r = static_cast<IAvecConteneur*>(o);
    r.reset();
    EXPECT_EQ(detruits, 1);
}

TEST(ObjetInterfacable, QueryInterfaceAnswersDeclaredInterfacesOnly) {
    int detruits = 0;
    Ref<IBidule> b = Creer<TBidule>(true, &detruits);
    // A non-null start value proves that a failed query clears the output.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(b->queryInterface(IAbsente::IID, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(Supports<IInterface>(b));
}

TEST(ObjetInterfacable, ContainerTakesOverLocalReferences) {
    int detruitsConteneur = 0, detruits = 0;
    Ref<IBidule> conteneur = Creer<TBidule>(true, &detruitsConteneur);
    auto* o = Creer<TBidule>(true, &detruits);
    Ref<IBidule> r1 = o, r2 = o, r3 = o;
    auto* c = static_cast<TBidule*>(conteneur.get());
    EXPECT_EQ(c->Compteur(), 1);

    // The three references held on o move to the container, whose count goes from 1 to 4 while
    // that of o drops to 0. Later releases through r1, r2 and r3 therefore lower the container's
    // count.
    EXPECT_TRUE(o->DefinirConteneur(conteneur.get()));
    EXPECT_EQ(o->Compteur(), 0);
    EXPECT_EQ(c->Compteur(), 4);
    // A container can be set once; this second call is refused and the first container stays.
    EXPECT_FALSE(o->DefinirConteneur(nullptr));
    EXPECT_EQ(o->Conteneur(), conteneur.get());

    // The contained object answers for its container, even for interfaces it has itself.
    Ref<IBidule> viaObjet = Supports<IBidule>(static_cast<IAvecConteneur*>(o));
    EXPECT_EQ(viaObjet.get(), conteneur.get());
    viaObjet.reset();

    // Its life now follows the container's count.
    r1.reset();
    r2.reset();
    r3.reset();
    EXPECT_EQ(detruits, 0);
    conteneur.reset();
    EXPECT_EQ(detruitsConteneur, 1);
    // An aggregated object is freed by whoever made it part of the container.
    delete o;
    EXPECT_EQ(detruits, 1);
}

TEST(ObjetInterfacable, LibererDesQuePossibleFreesNowOrAtLastRelease) {
    int detruits = 0;
    auto* libre = Creer<TBidule>(false, &detruits);
    // Nobody holds a reference, so the object is freed at once and the pointer must not be used
    // again.
    libre->LibererDesQuePossible();
    EXPECT_EQ(detruits, 1);

    auto* tenu = Creer<TBidule>(false, &detruits);
    Ref<IBidule> r = tenu;
    tenu->LibererDesQuePossible();
    EXPECT_EQ(detruits, 1);
    // While a reference exists the call just switches the object to self-freeing, and the last
    // release then ends it.
    EXPECT_TRUE(tenu->LibererAZero());
    r.reset();
    EXPECT_EQ(detruits, 2);
}

TEST(ObjetInterfacable, OwnerEndingAReferencedObjectLeavesItToItsHolders) {
    int detruits = 0;
    auto* o = Creer<TBidule>(false, &detruits);
    Ref<IBidule> r1 = o, r2 = o;
    // The owner gives up the object while two references remain. It must survive the first release
    // and end at the second.
    TObjetInterfacable::Liberer(o);
    EXPECT_EQ(detruits, 0);  // still reachable: no dangling reference
    r1.reset();
    EXPECT_EQ(detruits, 0);
    r2.reset();
    EXPECT_EQ(detruits, 1);  // ended exactly once
}

namespace {
std::string g_ordre;
void FinA() {
    g_ordre += "A";
}
void FinB() {
    g_ordre += "B";
}
void FinLeve() {
    g_ordre += "X";
    throw std::runtime_error("boom");
}
void FinQuiRecense() {
    g_ordre += "R";
    TClasseFinalisable::Recenser(&FinQuiRecense);
}
}  // namespace

TEST(ClasseFinalisable, FinalisesInReverseOrderAndSurvivesFailures) {
    // Empties what earlier code in the same process may have registered, since leftovers would add
    // to the expected text.
    TClasseFinalisable::FinaliserClassesRecensees();
    g_ordre.clear();
    TClasseFinalisable::Recenser(&FinA);
    TClasseFinalisable::Recenser(&FinB);
    TClasseFinalisable::Recenser(&FinLeve);
    TClasseFinalisable::Recenser(&FinA);
    TClasseFinalisable::FinaliserClassesRecensees();
    // The four entries run in reverse order of registration. FinA was registered twice and runs
    // twice, and the exception from FinLeve does not stop the rest.
    EXPECT_EQ(g_ordre, "AXBA");
    EXPECT_EQ(TClasseFinalisable::NombreRecensees(), 0u);
}

TEST(ClasseFinalisable, StopsAfterAHundredRegrowths) {
    g_ordre.clear();
    TClasseFinalisable::Recenser(&FinQuiRecense);
    TClasseFinalisable::FinaliserClassesRecensees();
    // The finaliser registers itself again each time it runs. The first run plus a hundred more
    // gives 101, after which the loop gives up and the registry is still left empty.
    EXPECT_EQ(g_ordre.size(), 101u);
    EXPECT_EQ(TClasseFinalisable::NombreRecensees(), 0u);
}
