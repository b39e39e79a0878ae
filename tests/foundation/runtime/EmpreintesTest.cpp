/*
 * Tests digests, hexadecimal text and a reversible scrambling of buffers. A scrambled buffer
 * begins with a 4-byte key kept in clear, followed by the data mixed with a stream that depends on
 * this key and on seeds shared by the process. Wide mode holds two bytes per character and byte
 * mode one. Fixed expected bytes make sure that data written earlier can still be read.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/runtime/Empreintes.h"

namespace orv {
namespace {

// Two digits make one byte, so the array is sized at half the text. HexaVersTampon raises if the
// text is not valid.
QByteArray Octets(const QString& hexa) {
    QByteArray r(hexa.size() / 2, 0);
    HexaVersTampon(hexa, r.data(), size_t(r.size()));
    return r;
}

TEST(Empreintes, DigestsMatchTheStandardVectors) {
    TypeEmpreinteMD5 md5{};
    EmpreinteMD5("", 0, md5);
    EXPECT_EQ(EmpreinteMD5VersHexa(md5), "D41D8CD98F00B204E9800998ECF8427E");
    EmpreinteMD5Octets("abc", md5);
    EXPECT_EQ(EmpreinteMD5VersHexa(md5), "900150983CD24FB0D6963F7D28E17F72");
    HacherMD5(u"é", md5);  // UTF-8 bytes C3 A9
    EXPECT_EQ(EmpreinteMD5VersHexa(md5), "66DDCD97CFDEABB2F6FB8A999B4BC76F");

    TypeEmpreinteSHA256 sha{};
    EmpreinteSHA256("abc", 3, sha);
    EXPECT_EQ(TamponVersHexa(sha.data(), sha.size()),
              "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    EXPECT_TRUE(TSingletonCryptographieMS::EstInitialise());
}

TEST(Empreintes, DigestOfAnUnexpectedLengthRaises) {
    uint8_t sortie[32];
    try {
        // MD5 produces 16 bytes, so announcing 32 must raise instead of leaving half of the output
        // unset.
        Hacher(CALG_MD5, "abc", 3, 32, sortie);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "La valeur de hachage n'a pas la taille attendue");
    }
}

TEST(Empreintes, StreamDigestCoversTheWholeFileAndKeepsThePosition) {
    QByteArray contenu;
    for (int i = 0; i < 200; ++i)
        for (int o = 0; o < 256; ++o) contenu.append(char(o));  // 51200 bytes: several chunks
    QTemporaryDir dir;
    QFile f(dir.filePath("f.bin"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write(contenu);
    // Moves away from the start on purpose: the digest must still cover all 51200 bytes, then put
    // the position back at 1000.
    f.seek(1000);
    TypeEmpreinteMD5 md5{};
    EmpreinteMD5Flux(f, md5);
    EXPECT_EQ(EmpreinteMD5VersHexa(md5), "394C413F0E6C3B735D3B06782E3960D5");
    EXPECT_EQ(f.pos(), 1000);

    QBuffer memoire(&contenu);
    ASSERT_TRUE(memoire.open(QIODevice::ReadOnly));
    memoire.seek(77);
    // The same bytes read from memory, starting from another position, must give the same digest.
    TypeEmpreinteMD5 deMemoire{};
    EmpreinteMD5Flux(memoire, deMemoire);
    EXPECT_TRUE(EmpreintesMD5Egales(md5, deMemoire));
    EXPECT_EQ(memoire.pos(), 77);
}

TEST(Empreintes, HexadecimalTextRoundTripsAndRefusesBadText) {
    const uint8_t octets[] = {1, 171};
    EXPECT_EQ(TamponVersHexa(octets, 2), "01AB");

    uint8_t un = 0;
    HexaVersTampon(u"0A", &un, 1);
    EXPECT_EQ(un, 10);
    // No text for no bytes is valid, and the null pointer is then accepted.
    EXPECT_TRUE(TryHexaVersTampon(u"", nullptr, 0));

    struct Cas {
        const char16_t* texte;
        size_t taille;
    };
    // Refused in turn: lower-case digits, an odd number of digits, too few digits for the size, a
    // letter outside the range and a space. The digits must be exactly twice the size.
    for (const Cas& c : {Cas{u"0a", 1}, Cas{u"0A0", 2}, Cas{u"0A", 2}, Cas{u"G0", 1}, Cas{u" 1", 1}}) {
        uint8_t tampon[2] = {};
        EXPECT_FALSE(TryHexaVersTampon(c.texte, tampon, c.taille))
            << QString::fromUtf16(c.texte).toStdString();
        try {
            HexaVersTampon(c.texte, tampon, c.taille);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), "Valeur héxadécimale incorrecte");
        }
    }
}

TEST(Brouilleur, KnownKeyGivesTheStoredBytes) {
    // Pins the keystream: buffers already stored must keep reading back.
    QByteArray tampon = Octets("01020304") + QByteArray("A\0b\0", 4) + QByteArray(20, '\0');
    // The 4 is where scrambling starts, which is why the expected bytes still begin with 01020304.
    // Reading back stops at the first null character.
    CrypterTampon(tampon.data(), 28, 4, MODE_CRYPTAGE_LARGE);
    EXPECT_EQ(TamponVersHexa(tampon.constData(), 28),
              "01020304B391E6E4287449F1349BD32443A2096A9A2F62B238EBD15C");
    EXPECT_EQ(DecrypterTamponEnChaine(tampon.constData(), 28), "Ab");

    // Byte mode this time: 4 bytes of key and 12 characters that fill the rest, so reading must
    // stop at the end of the buffer without a terminator.
    const QByteArray ancien = Octets("EFBEADDE437FBE112C9B6F934F174B3A");
    EXPECT_EQ(DecrypterTamponEnChaineAnsi(ancien.constData(), 16), "~pomelvra47~");
}

TEST(Brouilleur, TextsRoundTripWithAFreshKeyEachTime) {
    uint8_t a[28], b[28];
    CrypterChaineDansTampon(u"Zé", a, 28);
    CrypterChaineDansTampon(u"Zé", b, 28);
    EXPECT_EQ(DecrypterTamponEnChaine(a, 28), u"Zé");
    // The same text gives different bytes because each call draws a new key. Equality must
    // therefore be tested with ComparerChainesCryptees, not on the raw bytes.
    EXPECT_NE(QByteArray(reinterpret_cast<char*>(a), 28), QByteArray(reinterpret_cast<char*>(b), 28));
    EXPECT_EQ(ComparerChainesCryptees(a, b, 28), 0);

    // The text has 17 characters and the buffer has room for 12; the rest is dropped without an
    // error.
    CrypterChaineDansTampon(u"abcdefghijklmnopq", a, 28);
    EXPECT_EQ(DecrypterTamponEnChaine(a, 28), "abcdefghijkl");  // (28 - 4) / 2 characters
    CrypterChaineDansTampon(u"", a, 28);
    EXPECT_EQ(DecrypterTamponEnChaine(a, 28), "");
}

TEST(Brouilleur, ComparisonIgnoresCase) {
    uint8_t a[28], b[28];
    CrypterChaineDansTampon(u"Bonjour", a, 28);
    CrypterChaineDansTampon(u"BONJOUR", b, 28);
    EXPECT_EQ(ComparerChainesCryptees(a, b, 28), 0);
    CrypterChaineDansTampon(u"a", a, 28);
    CrypterChaineDansTampon(u"b", b, 28);
    EXPECT_EQ(ComparerChainesCryptees(a, b, 28), -1);
    EXPECT_EQ(ComparerChainesCryptees(b, a, 28), 1);
    EXPECT_EQ(ComparerChainesCryptees(a, a, 28), 0);
}

TEST(Brouilleur, OddBufferIsRefusedInWideModeAndKeepsItsLastByteInByteMode) {
    uint8_t tampon[27] = {1, 2, 3, 4};
    // A recognisable value in the last position, to see whether it is touched.
    tampon[26] = 0x5A;
    try {
        CrypterTampon(tampon, 27, 4, MODE_CRYPTAGE_LARGE);
        FAIL() << "no exception";
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), "La mémoire tampon de cryptage doit être de taille paire");
    }
    // Bytes are scrambled in pairs: after the key 23 remain, so the last one has no partner and
    // stays as it was. Bytes 4 and 5 were zero, so a non-zero value there shows that the others
    // did change.
    CrypterTampon(tampon, 27, 4, MODE_CRYPTAGE_OCTETS);
    EXPECT_EQ(tampon[26], 0x5A);
    EXPECT_NE(tampon[4] | tampon[5], 0);

    uint8_t ansi[15];
    CrypterDonneesDansTampon("secret", 6, ansi, MODE_CRYPTAGE_OCTETS, 15);
    EXPECT_EQ(DecrypterTamponEnChaineAnsi(ansi, 15), "secret");
}

TEST(Brouilleur, BufferTooSmallForItsKeyIsRefused) {
    uint8_t tampon[3];
    // Three bytes cannot hold the 4-byte key. Writing raises, whereas reading gives an empty text.
    EXPECT_THROW(CrypterDonneesDansTampon("x", 1, tampon, MODE_CRYPTAGE_LARGE, 3), ERangeError);
    EXPECT_EQ(DecrypterTamponEnChaine(tampon, 3), "");
}

TEST(Brouilleur, SeedsFromTheSettingsChangeTheKeystream) {
    uint8_t tampon[28];
    CrypterChaineDansTampon(u"motdepasse", tampon, 28);
    DefinirGrainesCryptage({1, 2, 3, 4});
    // The key stored in the buffer is not enough: under other seeds the same bytes no longer give
    // the text.
    EXPECT_NE(DecrypterTamponEnChaine(tampon, 28), "motdepasse");
    uint8_t autre[28];
    CrypterChaineDansTampon(u"motdepasse", autre, 28);
    EXPECT_EQ(DecrypterTamponEnChaine(autre, 28), "motdepasse");
    // The seeds are shared by the process, so the defaults must be put back, both for the next
    // line and for tests that run later.
    DefinirGrainesCryptage(GrainesCryptageParDefaut());
    EXPECT_EQ(DecrypterTamponEnChaine(tampon, 28), "motdepasse");
}

}  // namespace
}  // namespace orv
