#include <gtest/gtest.h>

#include "network/ends/KxClientServeur.h"
#include "network/invocation/OrdresAutoTest.h"

using namespace orv;

// Alone in its suite: CTest runs each suite in a process of its own, where nothing has
// declared the self-test orders.
TEST(OrdresAutoTestNonDeclares, TheServerReadsNoSelfTestOrderUnlessATestDeclaresThem) {
    if (TKxClientServeur::TrouverClasseOrdre(u"TPremierOrdre"_qs))
        GTEST_SKIP() << "declared earlier in this process by another suite";
    for (const QString& nom : {u"TTestEnvoiOrdresReseauAsynchroneEtSynchrone"_qs, u"TPremierOrdre"_qs,
                               u"TDeuxiemeOrdre"_qs, u"TTroisiemeOrdre"_qs})
        EXPECT_EQ(TKxClientServeur::TrouverClasseOrdre(nom), nullptr) << nom.toStdString();
    DeclarerOrdresAutoTest();
    EXPECT_NE(TKxClientServeur::TrouverClasseOrdre(u"TPremierOrdre"_qs), nullptr);
}
