/*
 * Checks that a handler of initial articles can be driven through its interface and destroys
 * itself once the last interface reference is gone. The subclass reports into locals of the test,
 * so both results can still be read after the object has ended.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/InfosTransaction.h"
#include "foundation/types/GestionnaireArticlesInitiaux.h"

using namespace orv;
using namespace orv::literals;

namespace {
class TGestionnaireCompteur : public TGestionnaireArticlesInitiaux {
public:
    ~TGestionnaireCompteur() override { ++*FDetruits; }
    void CompleterArticlesInitiaux(int32_t ANbArticlesAvant) override { *FAvant = ANbArticlesAvant; }
    int32_t* FAvant = nullptr;
    int* FDetruits = nullptr;
};
}  // namespace

TEST(GestionnaireArticlesInitiaux, IsReachedThroughItsInterfaceAndFreesItself) {
    static_assert(IGestionnaireArticlesInitiaux::IID == "{33E56BCF-ECEB-4121-A218-BF88F4489639}"_guid);
    static_assert(IBaseTrans::IID == "{12C7EE41-6AF1-4B83-9EF8-69E560D0F7FF}"_guid);
    int32_t avant = -1;
    int detruits = 0;
    auto* g = Creer<TGestionnaireCompteur>();
    g->FAvant = &avant;
    g->FDetruits = &detruits;
    {
        Ref<IGestionnaireArticlesInitiaux> ref = Supports<IGestionnaireArticlesInitiaux>(g);
        ASSERT_TRUE(ref);
        ref->PreparerArticlesInitiaux(false);
        ref->CreerArticlesInitiaux(false);
        ref->CompleterArticlesInitiaux(3);
        // The raw pointer g is not counted: ref is the sole holder, so closing this block takes
        // the count to zero and runs the destructor.
        EXPECT_EQ(g->Compteur(), 1);
    }
    EXPECT_EQ(avant, 3);
    EXPECT_EQ(detruits, 1);
}
