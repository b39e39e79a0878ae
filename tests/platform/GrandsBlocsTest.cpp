#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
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

// Pages made ready in the background, on the threads given from above, never change what
// the caller writes meanwhile, and freeing the block stops the preparation, even at once.
TEST(GrandsBlocs, ABlockPreparedInTheBackgroundKeepsWhatIsWrittenMeanwhile) {
    std::atomic<int> lancees{0};
    DefinirLanceurPreparations([&](std::function<void()> ATravail) -> std::function<bool()> {
        ++lancees;
        auto fil = std::make_shared<std::thread>(std::move(ATravail));
        return [fil] {
            fil->join();
            return true;
        };
    });
    const size_t taille = (size_t(48) << 20) + 5;
    for (int tour = 0; tour < 3; ++tour) {
        auto* bloc = static_cast<uint8_t*>(AllouerBloc(taille));
        PreparerBlocEnFond(bloc, taille);
        if (tour == 2) {
            LibererBloc(bloc, taille);
            continue;
        }
        for (size_t i = 0; i < taille; i += 1000) bloc[i] = uint8_t(i / 1000 + tour);
        bloc[taille - 1] = 0x5A;
        size_t faux = 0;
        for (size_t i = 0; i < taille; i += 1000) faux += bloc[i] != uint8_t(i / 1000 + tour);
        EXPECT_EQ(faux, 0u);
        EXPECT_EQ(bloc[taille - 1], 0x5A);
        LibererBloc(bloc, taille);
    }
    DefinirLanceurPreparations(nullptr);
    EXPECT_GE(lancees.load(), 1);  // none more once the system refuses the preparation
}
