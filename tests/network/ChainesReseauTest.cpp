/*
 * Checks the fixed-size strings and the version record that go over the network: their sizes in
 * bytes, the cutting of long texts, and the conversion between TypeVersion and its net form in
 * both directions. A version is written to bytes, inspected at fixed offsets, then read back and
 * compared.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtEndian>

#include "network/frames/ChainesReseau.h"

using namespace orv;

TEST(ChainesReseau, LayoutsHaveTheirWireSizes) {
    EXPECT_EQ(sizeof(TypeChaineCourte255), 512u);
    EXPECT_EQ(sizeof(TypeChaineCourte255Ansi), 256u);
    EXPECT_EQ(sizeof(TypeChaineCourte48), 98u);
    EXPECT_EQ(sizeof(TypeChaineCourte128), 258u);
    EXPECT_EQ(sizeof(TypeChaineCourte200), 402u);
    // 256 bytes of name and four 32-bit numbers: 256 + 16 = 272.
    EXPECT_EQ(sizeof(TypeNetVersion), 272u);
    EXPECT_EQ(TypeChaineCourte128(u"x").Octets().size(), 258);
}

TEST(ChainesReseau, StoringALongTextKeepsItsFirst255Characters) {
    const QString texte(300, QLatin1Char('a'));
    const TypeChaineCourte255 c = texte;
    EXPECT_EQ(c.VersChaine(), texte.left(255));
    const TypeChaineCourte255Ansi a = texte;
    EXPECT_EQ(a.VersChaine(), texte.left(255));
}

TEST(ChainesReseau, NetVersionTravelsAsNameThenFourLittleEndianNumbers) {
    const TypeVersion version({7, 2, 3, 4, 9}, QStringLiteral("Serveur"));
    const TypeNetVersion net(version);
    QByteArray octets;
    net.EcrireOctets(octets);
    ASSERT_EQ(octets.size(), 272);
    EXPECT_EQ(uint8_t(octets[0]), 7u);
    EXPECT_EQ(octets.mid(1, 7), "Serveur");
    // The name's length byte and 7 characters fill offsets 0 to 7. The other 248 bytes up to the
    // first number must be zero.
    EXPECT_EQ(octets.mid(8, 248), QByteArray(248, '\0'));
    EXPECT_EQ(qFromLittleEndian<uint32_t>(octets.constData() + 256), 7u);
    EXPECT_EQ(qFromLittleEndian<uint32_t>(octets.constData() + 268), 4u);

    TypeNetVersion relu;
    ASSERT_TRUE(relu.LireOctets(octets));
    EXPECT_EQ(relu, net);
    const TypeVersion retour = relu;
    EXPECT_EQ(retour.NomApplication, QStringLiteral("Serveur"));
    EXPECT_EQ(retour.Numeros, QByteArray("\x07\x02\x03\x04", 4));  // the fifth number does not travel
    // One byte short of 272 is refused.
    EXPECT_FALSE(relu.LireOctets(octets.left(271)));
}

TEST(ChainesReseau, NetVersionFillsMissingNumbersAndBoundsLargeOnes) {
    const TypeNetVersion net(TypeVersion({5}, QStringLiteral("C")));
    EXPECT_EQ(net.NoVersion, 5u);
    EXPECT_EQ(net.NoSousRelease, 0u);
    TypeNetVersion grand = net;
    grand.NoSousVersion = 1000;
    // Each number goes back into a single byte, so 1000 is held at 255 instead of wrapping to 232.
    EXPECT_EQ(grand.VersTypeVersion().Numeros, QByteArray("\x05\xff\x00\x00", 4));
}
