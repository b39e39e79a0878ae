#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/Crypto.h"

namespace orv::platform {
namespace {

QByteArray Empreinte(AlgoEmpreinte algo, std::initializer_list<QByteArray> morceaux) {
    CalculEmpreinte c(algo);
    EXPECT_TRUE(c.Valide());
    for (const QByteArray& m : morceaux) EXPECT_TRUE(c.Ajouter(m.constData(), size_t(m.size())));
    uint8_t sortie[32];
    size_t taille = 0;
    EXPECT_TRUE(c.Terminer(sortie, sizeof sortie, taille));
    return QByteArray(reinterpret_cast<const char*>(sortie), qsizetype(taille));
}

TEST(Crypto, DigestFedInPiecesEqualsTheWholeDigest) {
    ASSERT_TRUE(ChargerFournisseur());
    EXPECT_EQ(Empreinte(AlgoEmpreinte::SHA256, {"a", "", "bc"}).toHex(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Empreinte(AlgoEmpreinte::MD5, {"ab", "c"}).toHex(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(TailleEmpreinte(AlgoEmpreinte::MD5), 16u);
}

TEST(Crypto, DigestLongerThanTheRoomGivenIsRefused) {
    CalculEmpreinte c(AlgoEmpreinte::SHA256);
    uint8_t sortie[16];
    size_t taille = 0;
    EXPECT_FALSE(c.Terminer(sortie, sizeof sortie, taille));
    EXPECT_EQ(taille, 32u);
}

}  // namespace
}  // namespace orv::platform
