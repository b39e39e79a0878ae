/*
 * Checks digests, AES encryption and random draws against known answers and size limits. A digest
 * takes its input in pieces and is closed by one final call. AES works either on whole blocks in
 * place, where the chain carries on from call to call, or on complete messages with padding, where
 * it starts afresh from the vector. Functions return false on refusal and hand sizes back through
 * a reference argument.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/Crypto.h"

namespace orv::platform {
namespace {

QByteArray Empreinte(AlgoEmpreinte algo, std::initializer_list<QByteArray> morceaux) {
    CalculEmpreinte c(algo);
    EXPECT_TRUE(c.Valide());
    for (const QByteArray& m : morceaux) EXPECT_TRUE(c.Ajouter(m.constData(), size_t(m.size())));
    // 32 bytes hold the longest digest used here, SHA-256; taille then cuts the result, to 16
    // bytes for MD5.
    uint8_t sortie[32];
    size_t taille = 0;
    EXPECT_TRUE(c.Terminer(sortie, sizeof sortie, taille));
    return QByteArray(reinterpret_cast<const char*>(sortie), qsizetype(taille));
}

TEST(Crypto, DigestFedInPiecesEqualsTheWholeDigest) {
    ASSERT_TRUE(ChargerFournisseur());
    // The empty piece in the middle must be accepted and leave the digest of "abc" unchanged.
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
    // A refusal still reports the size needed, so a caller can come back with enough room.
    EXPECT_EQ(taille, 32u);
}

// The first two blocks of the published AES-128 examples (key 2b7e..., vector 00 01 ... 0f).
const uint8_t CleAesExemple[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                                   0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
const uint8_t VecteurAesExemple[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const QByteArray ClairAesExemple =
    QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");

QByteArray Octets(const uint8_t* p, size_t n) {
    return QByteArray(reinterpret_cast<const char*>(p), qsizetype(n));
}

TEST(Crypto, AesBlocksMatchThePublishedExamplesAndChainAcrossCalls) {
    struct Cas {
        ModeAes mode;
        const char* chiffre;
    };
    for (const Cas& c :
         {Cas{ModeAes::CBC, "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
          Cas{ModeAes::ECB, "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"}}) {
        ChiffreurAes aes(CleAesExemple, c.mode);
        ASSERT_TRUE(aes.Valide());
        // ECB does not use a vector; setting one is harmless and lets both modes share this loop.
        aes.DefinirVecteur(VecteurAesExemple);
        QByteArray b = ClairAesExemple;
        auto* p = reinterpret_cast<uint8_t*>(b.data());
        // In two calls: the second block chains on the first.
        ASSERT_TRUE(aes.ChiffrerBlocs(p, 16));
        ASSERT_TRUE(aes.ChiffrerBlocs(p + 16, 16));
        EXPECT_EQ(b.toHex(), c.chiffre);
        // Encrypting has moved the chain on, so the vector must be set again or the first CBC
        // block would decrypt wrongly.
        aes.DefinirVecteur(VecteurAesExemple);
        ASSERT_TRUE(aes.DechiffrerBlocs(p, 16));
        ASSERT_TRUE(aes.DechiffrerBlocs(p + 16, 16));
        EXPECT_EQ(b, ClairAesExemple);
        // The block calls do not pad: a length that is not a multiple of 16 is refused.
        EXPECT_FALSE(aes.ChiffrerBlocs(p, 15));
    }
}

TEST(Crypto, PaddedAesAddsOneToSixteenBytesAndAWrongKeyIsRefused) {
    ChiffreurAes aes(CleAesExemple, ModeAes::CBC);
    aes.DefinirVecteur(VecteurAesExemple);
    uint8_t autreCle[16] = {};
    ChiffreurAes autre(autreCle, ModeAes::CBC);
    autre.DefinirVecteur(VecteurAesExemple);
    for (size_t n : {0, 1, 15, 16, 31}) {
        uint8_t chiffre[48], clair[48];
        size_t produit = 0, relu = 0;
        // The size (n | 15) + 1 is the next multiple of 16 strictly above n: 0 and 15 give 16, 16
        // and 31 give 32. The room passed is exactly that, with nothing to spare.
        ASSERT_TRUE(aes.ChiffrerAvecPadding(reinterpret_cast<const uint8_t*>(ClairAesExemple.constData()), n,
                                            chiffre, (n | 15) + 1, produit));
        EXPECT_EQ(produit, (n | 15) + 1) << n;
        // The chain restarts at the vector for each message: the same bytes again.
        uint8_t encore[48];
        size_t produit2 = 0;
        ASSERT_TRUE(aes.ChiffrerAvecPadding(reinterpret_cast<const uint8_t*>(ClairAesExemple.constData()), n,
                                            encore, sizeof encore, produit2));
        EXPECT_EQ(Octets(encore, produit2), Octets(chiffre, produit));
        ASSERT_TRUE(aes.DechiffrerAvecPadding(chiffre, produit, clair, sizeof clair, relu));
        EXPECT_EQ(Octets(clair, relu), ClairAesExemple.left(qsizetype(n)));
        // With a wrong key the padding can look valid by chance, so success alone is not a
        // failure; success together with the right text is.
        EXPECT_FALSE(autre.DechiffrerAvecPadding(chiffre, produit, clair, sizeof clair, relu) &&
                     Octets(clair, relu) == ClairAesExemple.left(qsizetype(n)));
    }
    uint8_t petit[15];
    size_t produit = 0;
    EXPECT_FALSE(aes.ChiffrerAvecPadding(petit, 15, petit, sizeof petit, produit));  // no room for padding
}

TEST(Crypto, RandomDrawsStayInBoundsAndCoverThem) {
    uint8_t a[32] = {}, b[32] = {};
    ASSERT_TRUE(OctetsAleatoires(a, sizeof a));
    ASSERT_TRUE(OctetsAleatoires(b, sizeof b));
    // Two draws of 32 random bytes agree with a chance of 1 in 2^256, so equality means the
    // generator is broken.
    EXPECT_NE(Octets(a, 32), Octets(b, 32));
    bool vus[7] = {};
    for (int i = 0; i < 2000; ++i) {
        // Starts out of range, so a call that returned true without writing v would fail the next
        // check.
        uint32_t v = 99;
        ASSERT_TRUE(EntierAleatoire(7, v));
        ASSERT_LT(v, 7u);
        vus[v] = true;
    }
    // The chance that 2000 even draws miss one of seven values is negligible, so this does not
    // fail at random.
    for (bool vu : vus) EXPECT_TRUE(vu);
    uint32_t v;
    // No number lies below 0, so a bound of zero is refused.
    EXPECT_FALSE(EntierAleatoire(0, v));
}

}  // namespace
}  // namespace orv::platform
