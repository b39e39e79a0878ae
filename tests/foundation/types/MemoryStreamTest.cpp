#include <gtest/gtest.h>

#include <functional>

#include "foundation/types/Formatter.h"

using namespace orv;

// Room is not cleared as it grows; bytes the content takes without being written (a larger
// size, a write past the end) read as zeros all the same, even where earlier content lay.
TEST(MemoryStream, BytesTakenWithoutAWriteReadAsZeros) {
    const std::pair<const char*, std::function<void(TMemoryStream&)>> facons[] = {
        {"larger size", [](TMemoryStream& f) { f.SetSize(40); }},
        {"write past the end",
         [](TMemoryStream& f) {
             f.SetPosition(39);
             f.Write("x", 1);
         }},
        {"fixed-size write past the end",
         [](TMemoryStream& f) {
             f.SetPosition(39);
             f.EcrireLE(uint8_t('x'));
         }},
        {"placed past the end",
         [](TMemoryStream& f) {
             f.SetPosition(39);
             *f.Place(1) = 'x';
             f.Avancer(1);
         }},
    };
    for (const auto& [facon, prendre] : facons) {
        for (const bool dejaEcrit : {false, true}) {
            SCOPED_TRACE(std::string(facon) + (dejaEcrit ? ", over earlier content" : ""));
            TMemoryStream f;
            f.ReserverCapacite(4096);  // room beyond the bytes used
            if (dejaEcrit) {
                const QByteArray ancien(300, '\xAB');
                f.Write(ancien.constData(), ancien.size());
                f.Clear();
            }
            f.Write("abc", 3);
            prendre(f);
            ASSERT_EQ(f.Size(), 40);
            const QByteArray d = f.Donnees();
            EXPECT_EQ(d.left(3), QByteArray("abc"));
            EXPECT_EQ(d.mid(3, 36), QByteArray(36, '\0'));
        }
    }
}
