// The fixture of the loopback tests of services: a minuscule generated planning served on
// the bench as the program serves it, and a client logged in with the modification rights
// (holding its copy of the served base). A test adds what it needs in its own SetUp, after
// ASSERT_NO_FATAL_FAILURE(TPlanningMinusculeServiTest::SetUp()).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "peers/client/ClientEssai.h"
#include "peers/controller/BancServeurDonnees.h"
#include "peers/controller/ControleurEssai.h"
#include "support/GenerateurPlanning.h"

namespace orv::test {

class TPlanningMinusculeServiTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Banc.Pret());
        ASSERT_TRUE(Banc.ServirPlanning(TDescriptionPlanning::Minuscule()));
        Client = Banc.Client(QString::fromUtf16(LoginModificationEssai),
                             QString::fromUtf16(MotDePasseModificationEssai));
        ASSERT_TRUE(Client);
    }

    TBancServeurDonnees Banc;
    std::unique_ptr<TClientEssai> Client;
};

}  // namespace orv::test
