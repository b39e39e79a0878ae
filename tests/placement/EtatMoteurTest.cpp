/*
 * Compares addresses, since equal addresses prove that repeated calls return one shared object.
 */
#include "placement/engine/EtatMoteur.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(EtatMoteurPlacement, IsOneObjectPerProcess) {
    EXPECT_EQ(&TEtatMoteurPlacement::Instance(), &TEtatMoteurPlacement::Instance());
}

} // namespace
} // namespace orv
