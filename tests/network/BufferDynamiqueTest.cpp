/*
 * Checks a byte queue made of blocks, first on its own and then against a socket. The buffer cases
 * put in known bytes and follow the size, the block count and Check() through reads, a save point
 * and its release. The socket cases drive the same class through a fake that can take less than it
 * is offered, refuse, or fail to read. They then compare what the fake received and what the
 * buffer still holds with the original bytes.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <numeric>
#include <vector>

#include "network/frames/BufferDynamique.h"

using namespace orv;

namespace {

// Consecutive values make a lost or misplaced byte show up, and depart gives the expected value of
// a read that starts further on. Past 255 the cast wraps, so a run of 5000 repeats with a period
// of 256.
QByteArray OctetsSuite(int n, int depart = 0) {
    QByteArray r(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) r[i] = char(depart + i);
    return r;
}

// A socket that records every send and takes at most a chosen count on each call.
class TSocketBufferFactice : public ISocketOctets {
public:
    std::vector<int64_t> Envois;  // the counts offered
    std::vector<int64_t> Prises;  // what it takes on successive calls; beyond: everything
    QByteArray Recu;
    QByteArray AttenteLecture;
    int64_t ResultatLecture = -2;  // -2: read what waits

    int64_t OctetsEnAttente() override { return AttenteLecture.size(); }
    int64_t Recevoir(void* buf, int64_t n) override {
        // A forced result leaves both buf and AttenteLecture untouched, as a failed read would.
        if (ResultatLecture != -2) return ResultatLecture;
        const int64_t lus = std::min<int64_t>(n, AttenteLecture.size());
        std::memcpy(buf, AttenteLecture.constData(), size_t(lus));
        AttenteLecture.remove(0, lus);
        return lus;
    }
    int64_t Envoyer(const void* buf, int64_t n) override {
        Envois.push_back(n);
        int64_t pris = n;
        // The count was pushed just above, so size() - 1 is the index of the current call. With
        // Prises = {1024, 10}, the second call takes 10 and a third would take everything.
        if (Envois.size() <= Prises.size()) pris = std::min(n, Prises[Envois.size() - 1]);
        if (pris > 0) Recu.append(static_cast<const char*>(buf), pris);
        return pris;
    }
};

}  // namespace

TEST(BufferDynamique, GetCrossesBlocksAndLeavesTheRest) {
    TBufferDynamique b;
    b.Put(OctetsSuite(3).constData(), 3);
    b.Put(OctetsSuite(3, 3).constData(), 3);
    b.Put(OctetsSuite(6, 6).constData(), 6);
    char dix[10];
    // The ten bytes come from three blocks: 3 + 3 + 4, which leaves 2 of the last one.
    ASSERT_TRUE(b.Get(dix, 10));
    EXPECT_EQ(QByteArray(dix, 10), OctetsSuite(10));
    EXPECT_EQ(b.GetSize(), 2);
    EXPECT_TRUE(b.Check());
    char trois[3];
    // A request larger than the content fails as a whole: the two bytes stay for the next read.
    EXPECT_FALSE(b.Get(trois, 3));
    EXPECT_EQ(b.GetSize(), 2);
    ASSERT_TRUE(b.Get(trois, 2));
    EXPECT_EQ(QByteArray(trois, 2), OctetsSuite(2, 10));
    EXPECT_TRUE(b.EstVide());
}

TEST(BufferDynamique, RestaurerPutsBackWhatWasReadSinceSauver) {
    TBufferDynamique b;
    b.Put(OctetsSuite(4).constData(), 4);
    b.Put(OctetsSuite(4, 4).constData(), 4);
    char x[3];
    b.Get(x, 1);
    b.Sauver();
    b.Get(x, 3);
    b.Get(x, 3);
    // 8 bytes less 1 read before the save point and 6 after it. Restaurer gives back the 6 but not
    // the first, so the next read starts at value 1.
    EXPECT_EQ(b.GetSize(), 1);
    b.Restaurer();
    EXPECT_EQ(b.GetSize(), 7);
    EXPECT_FALSE(b.SauvegardeActive());
    ASSERT_TRUE(b.Get(x, 3));
    EXPECT_EQ(QByteArray(x, 3), OctetsSuite(3, 1));
    EXPECT_TRUE(b.Check());
}

TEST(BufferDynamique, ReInitSauvegardeFreesTheBlocksReadAndResetsAnEmptyBuffer) {
    TBufferDynamique b;
    for (int i = 0; i < 3; ++i) b.Put(OctetsSuite(4).constData(), 4);
    char x[8];
    b.Sauver();
    b.Get(x, 6);
    EXPECT_EQ(b.NombreBlocs(), 3);  // read blocks stay until the save point is released
    b.ReInitSauvegarde();
    // Six bytes cover the first block and half of the second. The first is freed, while the second
    // stays with its 2 unread bytes beside the 4 of the third.
    EXPECT_EQ(b.NombreBlocs(), 2);
    EXPECT_EQ(b.GetSize(), 6);
    b.Get(x, 6);
    b.ReInitSauvegarde();
    EXPECT_EQ(b.NombreBlocs(), 0);
    EXPECT_TRUE(b.Check());
    b.Put("ab", 2);
    ASSERT_TRUE(b.Get(x, 2));
    EXPECT_EQ(QByteArray(x, 2), "ab");
}

TEST(BufferDynamique, FreeSizeIsFixedBelowTheSignedMaximum) {
    EXPECT_EQ(TBufferDynamique::GetFreeSize(), 0x7FFFFFE);
    EXPECT_EQ(TBufferDynamique::GetFreeSize(), 134217726);
}

TEST(BufferDynamique, EcrireSocketSendsPiecesOfAtMost1024Bytes) {
    TBufferDynamique b;
    const QByteArray donnees = OctetsSuite(5000);
    b.Put(donnees.constData(), donnees.size());
    TSocketBufferFactice socket;
    EXPECT_TRUE(b.EcrireSocket(socket));
    // Four full pieces make 4096 bytes, and 5000 - 4096 = 904 remain for the last.
    EXPECT_EQ(socket.Envois, (std::vector<int64_t>{1024, 1024, 1024, 1024, 904}));
    EXPECT_EQ(socket.Recu, donnees);
    EXPECT_TRUE(b.EstVide());
}

TEST(BufferDynamique, EcrireSocketKeepsWhatTheSocketDidNotTake) {
    struct Cas {
        const char* nom;
        std::vector<int64_t> prises;
        int64_t reste;
        int envois;
    };
    const Cas cas[] = {
        {"part of the first piece", {100}, 4900, 1},
        {"nothing", {0}, 5000, 1},
        {"a refusal", {-1}, 5000, 1},
        {"part of the second piece", {1024, 10}, 5000 - 1034, 2},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TBufferDynamique b;
        const QByteArray donnees = OctetsSuite(5000);
        b.Put(donnees.constData(), donnees.size());
        TSocketBufferFactice socket;
        socket.Prises = c.prises;
        // A piece taken short ends the sending. In the last case 1024 then 10 bytes go, and no
        // third call is made although 3966 bytes remain.
        b.EcrireSocket(socket);
        EXPECT_EQ(b.GetSize(), c.reste);
        EXPECT_EQ(int(socket.Envois.size()), c.envois);
        EXPECT_TRUE(b.Check());
        // What stays is exactly what the socket did not take, in order.
        QByteArray reste(int(b.GetSize()), Qt::Uninitialized);
        b.Get(reste.data(), reste.size());
        EXPECT_EQ(socket.Recu + reste, donnees);
    }
}

TEST(BufferDynamique, LireSocketAppendsOneBlockOfWhatWasRead) {
    TBufferDynamique b;
    TSocketBufferFactice socket;
    EXPECT_FALSE(b.LireSocket(socket));  // nothing waits
    socket.AttenteLecture = "abcdef";
    EXPECT_TRUE(b.LireSocket(socket));
    EXPECT_EQ(b.NombreBlocs(), 1);
    EXPECT_EQ(b.GetSize(), 6);
    socket.AttenteLecture = "gh";
    socket.ResultatLecture = -1;  // a failed read changes nothing
    // The result is true even though the read failed: bytes were waiting, unlike in the first
    // call.
    EXPECT_TRUE(b.LireSocket(socket));
    EXPECT_EQ(b.GetSize(), 6);
}
