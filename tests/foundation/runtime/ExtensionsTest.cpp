/*
 * Checks a registry that maps GUIDs to interface references, first as separate dictionaries and
 * then through the process-wide singleton. TDouble implements two interfaces and counts its
 * destructions through a caller's counter, which lets the tests see when the last reference goes.
 * Each counter is declared before the dictionary and references that use it, so it outlives the
 * objects that write to it.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/Extensions.h"

using namespace orv;
using namespace orv::literals;

namespace {

struct IPremier : virtual IInterface {
    ORV_INTERFACE_ID("{0A1B2C3D-0000-4000-8000-000000000001}");
    virtual int Un() = 0;
};
struct ISecond : virtual IInterface {
    ORV_INTERFACE_ID("{0A1B2C3D-0000-4000-8000-000000000002}");
    virtual int Deux() = 0;
};

// One object reachable through two unrelated interfaces, needed to tell "same object" from "same
// reference".
class TDouble : public TObjetInterfacable, public IPremier, public ISecond {
    ORV_INTERFACES(TObjetInterfacable, IPremier, ISecond)
public:
    explicit TDouble(int* detruits) : TObjetInterfacable(true), m_detruits(detruits) {}
    // The counter belongs to the test and is written here, so it must still exist when the last
    // reference is dropped.
    ~TDouble() override { ++*m_detruits; }
    int Un() override { return 1; }
    int Deux() override { return 2; }

private:
    int* m_detruits;
};

constexpr TGUID GuidA = "{AAAAAAAA-0000-4000-8000-000000000000}"_guid;
constexpr TGUID GuidB = "{BBBBBBBB-0000-4000-8000-000000000000}"_guid;
constexpr TGUID GuidC = "{CCCCCCCC-0000-4000-8000-000000000000}"_guid;

}  // namespace

TEST(DictionnaireExtensions, RefusesDuplicatesAndLeavesTheRegistryUnchanged) {
    int detruits = 0;
    TDictionnaireExtensions d;
    Ref<IPremier> x = Creer<TDouble>(&detruits);
    Ref<IPremier> y = Creer<TDouble>(&detruits);
    d.AjouterExtension(GuidA, x);
    try {
        d.AjouterExtension(GuidA, y);
        FAIL() << "duplicate accepted";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Doublons non autorisés"));
    }
    // The refused call must not replace the first entry: GuidA still answers x, not y.
    EXPECT_EQ(d.GetExtension(GuidA).get(), static_cast<IInterface*>(x.get()));
    EXPECT_EQ(d.Nombre(), 1);

    // A list stops at its first duplicate; the GUIDs before it stay.
    EXPECT_THROW(d.AjouterExtension({GuidB, GuidA, GuidC}, y.get()), EListError);
    EXPECT_EQ(d.GetExtension(GuidB).get(), static_cast<IInterface*>(y.get()));
    EXPECT_FALSE(d.GetExtension(GuidC));
}

TEST(DictionnaireExtensions, RemovingOneGuidRemovesEveryGuidOfTheSameReference) {
    int detruits = 0;
    TDictionnaireExtensions d;
    {
        auto* o = Creer<TDouble>(&detruits);
        Ref<IPremier> p = o;
        Ref<ISecond> s = o;
        d.AjouterExtension({GuidA, GuidB}, p.get());
        d.AjouterExtension(GuidC, s);  // another interface of the same object
    }
    d.SupprimerExtension("{12345678-0000-4000-8000-000000000000}"_guid);  // absent: no change
    EXPECT_EQ(d.Nombre(), 3);
    // GuidB was registered with the same IPremier reference and goes too. GuidC holds the ISecond
    // reference, so it stays and keeps the object alive.
    d.SupprimerExtension(GuidA);
    EXPECT_FALSE(d.GetExtension(GuidA));
    EXPECT_FALSE(d.GetExtension(GuidB));
    ASSERT_TRUE(d.GetExtension(GuidC));
    EXPECT_EQ(detruits, 0);
    d.ViderExtensions();  // releases the last reference
    EXPECT_EQ(detruits, 1);
}

// Tests put the process's dictionary back after each other with these.
TEST(DictionnaireExtensions, RestoringPutsBackTheSavedEntriesAndReleasesTheOthers) {
    int detruits = 0;
    TDictionnaireExtensions d;
    d.AjouterExtension(GuidA, Ref<IPremier>(Creer<TDouble>(&detruits)));
    TDictionnaireExtensions::Instantane avant = d.Sauvegarder();
    d.SupprimerExtension(GuidA);
    d.AjouterExtension(GuidB, Ref<IPremier>(Creer<TDouble>(&detruits)));
    EXPECT_EQ(detruits, 0);  // the saved content holds the first one

    // The snapshot is moved in and replaces the current content. GuidB's object loses its last
    // reference here, which brings the counter to 1.
    d.Restaurer(std::move(avant));
    EXPECT_EQ(detruits, 1);  // the one added after the save
    ASSERT_TRUE(d.GetExtension(GuidA));
    EXPECT_EQ(Supports<IPremier>(d.GetExtension(GuidA))->Un(), 1);
    EXPECT_FALSE(d.GetExtension(GuidB));
    EXPECT_EQ(d.Nombre(), 1);
}

TEST(SingletonDictionnaireExtensions, TypedLookupAnswersNilOrRefusesAWrongObject) {
    int detruits = 0;
    // Expects the shared registry to hold nothing for this interface, so a test that registers
    // entries there must clear them afterwards.
    EXPECT_FALSE(ExtensionEnregistree<IPremier>());
    Ref<IPremier> p = Creer<TDouble>(&detruits);
    TSingletonDictionnaireExtensions::AjouterExtension(IPremier::IID, p);
    EXPECT_EQ(ExtensionEnregistree<IPremier>()->Un(), 1);
    // The GUID chooses the entry and the template argument the interface asked of it: the object
    // stored under IPremier also answers ISecond.
    EXPECT_EQ(ExtensionEnregistree<ISecond>(IPremier::IID)->Deux(), 2);

    // Implements neither interface, so registering it under ISecond's GUID makes the typed lookup
    // raise EInvalidCast instead of answering nil.
    struct TSeul : TObjetInterfacable {
        TSeul() : TObjetInterfacable(true) {}
    };
    TSingletonDictionnaireExtensions::AjouterExtension(ISecond::IID,
                                                       static_cast<IInterface*>(Creer<TSeul>()));
    EXPECT_THROW(ExtensionEnregistree<ISecond>(), EInvalidCast);
    TSingletonDictionnaireExtensions::Finaliser();
    EXPECT_FALSE(ExtensionEnregistree<ISecond>());
    // Finaliser dropped the registry's reference, but p still holds the object until the reset
    // below.
    EXPECT_EQ(detruits, 0);
    p.reset();
    EXPECT_EQ(detruits, 1);
}
