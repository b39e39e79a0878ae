// The main of every test binary: GoogleTest's, with each test kept to itself.
#include <gtest/gtest.h>

#include "support/Isolation.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    orv::test::InstallerIsolation();
    return RUN_ALL_TESTS();
}
