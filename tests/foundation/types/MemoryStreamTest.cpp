#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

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

// A view reads the caller's bytes in place; any write, of whatever kind, first takes the
// content into storage of its own, leaving the viewed bytes as they were.
TEST(MemoryStream, AViewReadsInPlaceAndCopiesOnItsFirstWrite) {
    const std::pair<const char*, std::function<void(TMemoryStream&)>> ecritures[] = {
        {"write", [](TMemoryStream& f) { f.Write("xy", 2); }},
        {"fixed-size write", [](TMemoryStream& f) { f.EcrireLE(uint16_t(0x7978)); }},
        {"placed",
         [](TMemoryStream& f) {
             std::memcpy(f.Place(2), "xy", 2);
             f.Avancer(2);
         }},
        {"larger size", [](TMemoryStream& f) { f.SetSize(12); }},
    };
    for (const auto& [ecriture, ecrire] : ecritures) {
        SCOPED_TRACE(ecriture);
        const QByteArray octets("abcdefgh");
        TMemoryStream vue(octets.constData(), octets.size());
        EXPECT_EQ(vue.Memory(), octets.constData());
        vue.SetPosition(2);
        uint16_t lu = 0;
        ASSERT_TRUE(vue.LireLE(lu));
        EXPECT_EQ(lu, 0x6463);  // "cd"
        vue.SetPosition(6);
        ecrire(vue);
        EXPECT_NE(vue.Memory(), octets.constData());
        EXPECT_EQ(octets, QByteArray("abcdefgh"));
        EXPECT_EQ(vue.Donnees().left(6), QByteArray("abcdef"));
        if (vue.Size() == 8) {
            EXPECT_EQ(vue.Donnees(), QByteArray("abcdefxy"));
        } else {
            EXPECT_EQ(vue.Donnees(), QByteArray("abcdefgh") + QByteArray(4, '\0'));
        }
    }
}
