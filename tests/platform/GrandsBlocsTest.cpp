#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/GrandsBlocs.h"

using namespace orv::platform;

// A buffer that grows across the huge-page threshold keeps its bytes and zero-fills the rest,
// as an ordinary vector does.
TEST(GrandsBlocs, ABufferGrowingPastTheThresholdKeepsItsBytes) {
    std::vector<uint8_t, TAllocateurGrandsBlocs<uint8_t>> tampon(1000);
    for (size_t i = 0; i < tampon.size(); ++i) tampon[i] = uint8_t(i * 7);
    for (size_t taille : {size_t(5) << 20, (size_t(33) << 20) + 3}) {
        const size_t avant = tampon.size();
        tampon.resize(taille);
        for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(tampon[i], uint8_t(i * 7)) << i;
        EXPECT_EQ(tampon[avant], 0);
        EXPECT_EQ(tampon.back(), 0);
        tampon[taille - 1] = 0xAB;
    }
    tampon.shrink_to_fit();
    EXPECT_EQ(tampon.back(), 0xAB);
}
