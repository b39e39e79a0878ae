#include <gtest/gtest.h>

#include "persistance/ReferencementMutuel.h"

using namespace orv;

namespace {
constexpr TGUID cLienA = TGUID::FromText("0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F1");
constexpr TGUID cLienB = TGUID::FromText("1A2B3C4D-5E6F-4A7B-8C9D-0E1F2A3B4C5D");

class TObjetLieEssai : public TObjetInterfacable {
public:
    TObjetLieEssai() : TObjetInterfacable(true) {}
};
}  // namespace

TEST(ReferencementMutuel, LinkedObjectsReachEachOtherWithoutCountingAndTheLastLinkEndsTheRegistry) {
    auto* registre = new TReferencementMutuelDInterfaces;
    Ref<ILienInterfaces> a = registre->GetLienInterfaces(cLienA);
    Ref<ILienInterfaces> b = registre->GetLienInterfaces(cLienB);
    EXPECT_EQ(registre->GetLienInterfaces(cLienA).get(), a.get());
    EXPECT_EQ(registre->GetNombreLiens(), 2);

    Ref<TObjetLieEssai> objetA(Creer<TObjetLieEssai>()), objetB(Creer<TObjetLieEssai>());
    a->SetInterface(objetA.get());
    b->SetInterface(objetB.get());
    EXPECT_EQ(objetA->Compteur(), 1);  // carried, not counted
    EXPECT_EQ(a->GetInterfaceLiee(cLienB), static_cast<IInterface*>(objetB.get()));
    b->SetInterfaceLiee(cLienA, objetB.get());
    EXPECT_EQ(a->GetInterface(), static_cast<IInterface*>(objetB.get()));

    // Freeing the first leaves the other usable: a fresh, empty link answers for it.
    a.reset();
    EXPECT_EQ(registre->GetNombreLiens(), 1);
    EXPECT_EQ(b->GetInterfaceLiee(cLienA), nullptr);
    EXPECT_EQ(registre->GetNombreLiens(), 1);
    // The last one frees the registry (the sanitizer build sees a leak or a double free).
    b.reset();
}
