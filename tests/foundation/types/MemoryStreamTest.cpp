#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

#include "foundation/types/Formatter.h"
#include "support/SourceOctets.h"

using namespace orv;
using orv::test::TSourceOctets;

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

namespace {

QByteArray OctetsArrivee(int n) {
    QByteArray o(n, '\0');
    for (int i = 0; i < n; ++i) o[i] = char(i * 7 + i / 251);
    return o;
}

}  // namespace

// Every kind of read takes the bytes it asks for, whatever has arrived when it asks.
TEST(MemoryStream, BytesArrivingInTheBackgroundAreReadWholeInEveryWay) {
    const QByteArray octets = OctetsArrivee(20000);
    for (const int64_t morceau : {1, 3, 4096, 1 << 20}) {
        SCOPED_TRACE(morceau);
        TSourceOctets source(octets);
        TMemoryStream f;
        f.RecevoirEnFond(source, octets.size(), morceau);
        EXPECT_EQ(f.Size(), octets.size());
        QByteArray lu;
        uint32_t u = 0;
        ASSERT_TRUE(f.LireLE(u));
        lu.append(reinterpret_cast<const char*>(&u), 4);
        const char* p = f.Prendre(1000);
        ASSERT_TRUE(p);
        lu.append(p, 1000);
        AttendreOctets(&f, 15000);
        lu.append(f.Prendre(10996), 10996);
        QByteArray reste(9000, '\0');
        EXPECT_EQ(f.Read(reste.data(), reste.size()), 8000);  // short only at the announced end
        lu.append(reste.left(8000));
        EXPECT_EQ(f.Prendre(1), nullptr);
        EXPECT_EQ(lu, octets);
        EXPECT_TRUE(f.TerminerArrivee());
        EXPECT_EQ(f.Size(), octets.size());
    }
}

// A source that ends short of its announced size, fails or goes on past it: the reads
// get what came, nothing waits for bytes that never come, and the end tells it.
TEST(MemoryStream, ABackgroundReadEndingWrongIsToldAndNeverWaitedFor) {
    const QByteArray octets = OctetsArrivee(20000);
    struct Cas {
        const char* Nom;
        QByteArray Source;
        TSourceOctets::Fin Fin;
        int64_t Arrives;
    };
    const Cas cas[] = {
        {"ends short", octets, TSourceOctets::Fin::Courte, 9000},
        {"read error", octets, TSourceOctets::Fin::Erreur, 9000},
        {"fails at once", octets, TSourceOctets::Fin::Erreur, 0},
        {"longer than announced", octets + "x", TSourceOctets::Fin::Normale, 20000},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        TSourceOctets source(c.Source, c.Fin, c.Arrives);
        TMemoryStream f;
        f.RecevoirEnFond(source, octets.size(), 1000);
        QByteArray lu(octets.size(), '\0');
        EXPECT_EQ(f.Read(lu.data(), lu.size()), c.Arrives);
        EXPECT_EQ(lu.left(int(c.Arrives)), octets.left(int(c.Arrives)));
        EXPECT_EQ(f.Prendre(1), nullptr);
        EXPECT_FALSE(f.TerminerArrivee());
        EXPECT_EQ(f.Size(), c.Arrives);
    }
}

// Writes, the whole memory and a new size take every byte first; a stream dropped while
// bytes arrive stops its reading.
TEST(MemoryStream, ChangesWhileBytesArriveWaitForAllOfThem) {
    const QByteArray octets = OctetsArrivee(50000);
    const std::pair<const char*, std::function<QByteArray(TMemoryStream&)>> facons[] = {
        {"write at the end",
         [](TMemoryStream& f) {
             f.Seek(0, TSeekOrigin::soEnd);
             f.Write("fin", 3);
             return f.Donnees();
         }},
        {"fixed-size write at the start",
         [](TMemoryStream& f) {
             f.EcrireLE(uint8_t('d'));
             return f.Donnees();
         }},
        {"memory", [](TMemoryStream& f) { return QByteArray(f.Memory(), int(f.Size())); }},
        {"larger size",
         [](TMemoryStream& f) {
             f.SetSize(f.Size() + 2);
             return f.Donnees();
         }},
    };
    QByteArray attendus[] = {octets + "fin", 'd' + octets.mid(1), octets, octets + QByteArray(2, '\0')};
    for (size_t i = 0; i < std::size(facons); ++i) {
        SCOPED_TRACE(facons[i].first);
        TSourceOctets source(octets);
        TMemoryStream f;
        f.RecevoirEnFond(source, octets.size(), 7);
        EXPECT_EQ(facons[i].second(f), attendus[i]);
        EXPECT_TRUE(f.TerminerArrivee());
    }
    TSourceOctets source(OctetsArrivee(1 << 20));
    {
        TMemoryStream f;
        f.RecevoirEnFond(source, 1 << 20, 1);
    }
    EXPECT_LT(source.Position(), 1 << 20);
}

// Views following a stream whose bytes arrive read them as they come, several at once,
// and see where the bytes end short; one made after the arrival is a plain view.
TEST(MemoryStream, ViewsFollowTheBytesAsTheyArrive) {
    const QByteArray octets = OctetsArrivee(30000);
    for (const bool courte : {false, true}) {
        SCOPED_TRACE(courte);
        TSourceOctets source(octets, courte ? TSourceOctets::Fin::Courte : TSourceOctets::Fin::Normale, 21000,
                             std::chrono::microseconds(20));
        TMemoryStream f;
        f.RecevoirEnFond(source, octets.size(), 1000);
        std::unique_ptr<TMemoryStream> vues[] = {TMemoryStream::VueSuivante(f), TMemoryStream::VueSuivante(f)};
        QByteArray lus[2];
        std::thread autre([&] {
            lus[1].resize(octets.size());
            lus[1].resize(int(vues[1]->Read(lus[1].data(), lus[1].size())));
        });
        vues[0]->SetPosition(10000);
        lus[0].resize(octets.size());
        lus[0].resize(int(vues[0]->Read(lus[0].data(), lus[0].size())));
        autre.join();
        const int64_t arrives = courte ? 21000 : octets.size();
        EXPECT_EQ(lus[0], octets.mid(10000, int(arrives - 10000)));
        EXPECT_EQ(lus[1], octets.left(int(arrives)));
        EXPECT_EQ(f.TerminerArrivee(), !courte);
        // the views outlive the stream's own reading
        EXPECT_EQ(vues[0]->TerminerArrivee(), !courte);
        EXPECT_EQ(vues[0]->Size(), arrives);
        const std::unique_ptr<TMemoryStream> apres = TMemoryStream::VueSuivante(f);
        EXPECT_EQ(apres->Size(), arrives);
    }
}
