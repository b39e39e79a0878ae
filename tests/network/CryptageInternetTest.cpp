/*
 * Checks the text encodings exchanged with peers: random strings, URL escaping, hexadecimal,
 * digest-protected streams, encrypted URLs and the service string. Most tests encode a value,
 * compare its layout with digests and lengths worked out separately, then decode it and repeat
 * with a wrong key or damaged input. Decoding fails in two ways that callers must tell apart:
 * malformed digits raise a conversion error, while a digest or cipher mismatch raises a cipher
 * error, which the Try forms turn into an empty string. The service-string tests also depend on a
 * key file, so they run in a temporary configuration folder.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "foundation/runtime/Exception.h"
#include "network/frames/CryptageInternet.h"
#include "platform/Registry.h"

using namespace orv;

namespace {

TEST(CustomCodage, RandomStringsDrawFromTheirAlphabet) {
    struct Cas {
        bool chiffres, minuscules;
        const char16_t* alphabet;
    };
    // The flags add to the 22 capitals: 7 digits, 22 lower-case letters, or both, for 22 + 7 + 22
    // = 51 characters. G, I, L, O and the digits 0, 1 and 6 do not occur.
    const Cas cas[] = {
        {false, false, u"ABCDEFHJKMNPQRSTUVWXYZ"},
        {true, false, u"ABCDEFHJKMNPQRSTUVWXYZ2345789"},
        {false, true, u"ABCDEFHJKMNPQRSTUVWXYZabcdefhjkmnpqrstuvwxyz"},
        {true, true, u"ABCDEFHJKMNPQRSTUVWXYZ2345789abcdefhjkmnpqrstuvwxyz"},
    };
    for (const Cas& c : cas) {
        const QString alphabet = QString::fromUtf16(c.alphabet);
        QSet<QChar> vus;
        // 40 draws of 60 give 2400 characters. Even with the alphabet of 51, the chance that a
        // given character never appears is about (50/51)^2400, far below one in a billion, so the
        // coverage check after the loop does not fail by bad luck.
        for (int tirage = 0; tirage < 40; ++tirage) {
            const QString s = TCustomCodage::GetRandomString(60, false, c.chiffres, c.minuscules);
            ASSERT_EQ(s.size(), 60);
            for (QChar ch : s) {
                ASSERT_TRUE(alphabet.contains(ch)) << s.toStdString();
                vus.insert(ch);
            }
        }
        EXPECT_EQ(vus.size(), alphabet.size()) << alphabet.toStdString();  // every character turns up
    }
    EXPECT_EQ(QStringView(cas[3].alphabet).size(), 51);
    // A zero or negative length gives an empty string, not an error.
    EXPECT_EQ(TCustomCodage::GetRandomString(0, false, true, true), u"");
    EXPECT_EQ(TCustomCodage::GetRandomString(-3, false, true, true), u"");
}

TEST(CustomCodage, WithoutRepetitionUnlessTheAlphabetIsTooSmall) {
    for (int i = 0; i < 20; ++i) {
        // 21 distinct characters out of 22 leave a single one unused. A generator that ignored the
        // flag would practically never manage that, let alone twenty times running.
        const QString s = TCustomCodage::GetRandomString(21, true, false, false);
        EXPECT_EQ(QSet<QChar>(s.begin(), s.end()).size(), 21) << s.toStdString();
    }
    // 30 > 22 capitals: repeats cannot be avoided and are allowed.
    EXPECT_EQ(TCustomCodage::GetRandomString(30, true, false, false).size(), 30);
}

TEST(CustomCodage, UrlEscaping) {
    // The space, the percent sign and the hash are escaped, while the separators / ? = & stay, so
    // a whole URL can be passed. Escaping twice would change the text again, since % itself
    // becomes %25.
    EXPECT_EQ(TCustomCodage::CodageURLPourcent(u"a b%c/d?e=f&g#h"), u"a%20b%25c/d?e=f&g%23h");
    EXPECT_EQ(TCustomCodage::CodageURL(u"100%", 0), u"100%");
    // Escaping works on UTF-8 bytes: é is the two bytes C3 A9 and becomes two escapes.
    EXPECT_EQ(TCustomCodage::CodageURLPourcent(u"été <x>"), u"%C3%A9t%C3%A9%20%3Cx%3E");
    EXPECT_EQ(TCustomCodage::CodageURLPourcent(u"A-z_0.9~!$'()*+,;:@"), u"A-z_0.9~!$'()*+,;:@");
}

TEST(CryptageInternet, RandomPaddingAndInterleaving) {
    // The length is rounded up to a multiple of 16: 20 becomes 32, while 16 and 0 are already
    // multiples and gain nothing. The original text stays in front.
    EXPECT_EQ(TCryptageInternet::CompleterAvecTexteAleatoire(u"12345678901234567890").size(), 32);
    EXPECT_TRUE(TCryptageInternet::CompleterAvecTexteAleatoire(u"12345678901234567890")
                    .startsWith(u"12345678901234567890"));
    EXPECT_EQ(TCryptageInternet::CompleterAvecTexteAleatoire(u"0123456789ABCDEF"), u"0123456789ABCDEF");
    EXPECT_EQ(TCryptageInternet::CompleterAvecTexteAleatoire(u""), u"");

    const QString ajoute = TCryptageInternet::AjouterTexteAleatoire(u"abc");
    // One random character follows each original one, so three become six and the text sits at
    // positions 0, 2 and 4.
    ASSERT_EQ(ajoute.size(), 6);
    EXPECT_EQ(QString() + ajoute[0] + ajoute[2] + ajoute[4], u"abc");
    // Removing keeps the odd positions, not the data: peers rely on it.
    EXPECT_EQ(TCryptageInternet::EnleverTexteAleatoire(u"a1b2c3"), u"123");
    // With an odd length the last character has an even position, so it is dropped.
    EXPECT_EQ(TCryptageInternet::EnleverTexteAleatoire(u"a1b2c3d"), u"123");

    const QString aleas = TCryptageInternet::GenererAleas(200);
    ASSERT_EQ(aleas.size(), 200);
    // isLetterOrNumber also accepts accented letters, hence the additional limit to ASCII.
    for (QChar c : aleas) EXPECT_TRUE(c.isLetterOrNumber() && c.unicode() < 128);
}

TEST(CryptageInternet, HexadecimalOfUtf8) {
    EXPECT_EQ(TCryptageInternet::CodageStringToHexadecimal(u"é1"), u"C3A931");
    EXPECT_EQ(TCryptageInternet::CodageHexadecimalToString(u"c3a931"), u"é1");
    // A try block instead of EXPECT_THROW because the message is checked as well. ADD_FAILURE is
    // reached when nothing was thrown.
    try {
        TCryptageInternet::CodageHexadecimalToString(u"C3Z9");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Valeur héxadécimale incorrecte");
    }
}

TEST(CryptageInternet, StreamsHaveDigestLengthAndPayloadAndComeBack) {
    const QString texte = u"Réunion à 10h"_qs;
    const QString cle = u"cle-de-test"_qs;
    struct Cas {
        const char* nom;
        QString (*ecrire)(QStringView, QStringView);
        QString (*lire)(QStringView, QStringView);
        QString (*essayer)(QStringView, QStringView);
    };
    // Three payload encodings behind one header, so the same checks run on all of them: write,
    // read with exceptions, and read with an empty result on a wrong digest.
    const Cas cas[] = {
        {"ciphered", TCryptageInternet::FluxCrypteString, TCryptageInternet::FluxDecrypteString,
         TCryptageInternet::TryFluxDecrypteString},
        {"hexadecimal", TCryptageInternet::FluxStringToHexadecimal,
         TCryptageInternet::FluxHexadecimalToString, TCryptageInternet::TryFluxHexadecimalToString},
        {"light client", TCryptageInternet::FluxServeurVersClientLeger,
         TCryptageInternet::FluxClientLegerVersServeur, TCryptageInternet::TryFluxClientLegerVersServeur},
    };
    // The digest covers the text followed by the key, both as UTF-8. The key therefore takes part
    // even in the formats whose payload is not ciphered, and a reader with another key notices.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash((texte + cle).toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString flux = c.ecrire(texte, cle);
        EXPECT_EQ(flux.left(32), digest);
        // Ten decimal digits after the 32 of the digest; the payload begins at 42. They count
        // characters, not bytes: the text has 13 characters but 15 bytes in UTF-8.
        EXPECT_EQ(flux.mid(32, 10), u"0000000013");
        EXPECT_EQ(c.lire(flux, cle), texte);
        EXPECT_EQ(c.lire(flux.left(32).toLower() + flux.mid(32), cle),
                  texte);  // the digest compares without case
        // Wrong key: the digest differs.
        EXPECT_THROW(c.lire(flux, u"autre"), EExceptionChiffrement);
        EXPECT_EQ(c.essayer(flux, u"autre"), u"");
        EXPECT_EQ(c.essayer(flux, cle), texte);
        // A bad length is not a cipher error: it goes through the Try form.
        EXPECT_THROW(c.essayer(flux.left(32) + u"00000000x1"_qs + flux.mid(42), cle), EConvertError);
    }
    // The same letter gives b, then c: the shift depends on the position as well as on the
    // character.
    EXPECT_EQ(TCryptageInternet::FluxServeurVersClientLeger(u"aa", u"k").mid(42), u"bc");
    // The ciphered payload: 13 characters, 15 UTF-8 bytes, one 16-byte block.
    EXPECT_EQ(TCryptageInternet::FluxCrypteString(texte, cle).size(), 42 + 32);
}

TEST(CryptageInternet, WebServiceStreamAndUrlsUnderAGivenCipher) {
    TChiffreurAES128 chiffreur(u"web", CRYPT_MODE_ECB);
    const QString flux = TCryptageInternet::FluxCrypteStringWebService(u"bonjour", chiffreur);
    // Unlike the streams above, this digest is in lower case and covers the text alone, without
    // the key.
    EXPECT_EQ(flux.left(32),
              QString::fromLatin1(QCryptographicHash::hash("bonjour", QCryptographicHash::Md5).toHex()));
    EXPECT_EQ(TCryptageInternet::FluxDecrypteStringWebService(flux, chiffreur), u"bonjour");
    TChiffreurAES128 autre(u"autre", CRYPT_MODE_ECB);
    EXPECT_EQ(TCryptageInternet::TryFluxDecrypteStringWebService(flux, autre), u"");

    const QString url = u"https://exemple.fr/planning?semaine=12"_qs;
    const QString chiffre = TCryptageInternet::ChiffrementURL(url, chiffreur);
    // Five digits give the length of the URL, 38. Padded to whole 16-byte blocks, 38 bytes become
    // 48, and each byte takes two hexadecimal digits: 5 + 96 = 101 characters.
    EXPECT_EQ(chiffre.left(5), u"00038");
    EXPECT_EQ(chiffre.size(), 5 + 2 * 48);
    EXPECT_EQ(TCryptageInternet::DechiffrementURL(chiffre, chiffreur), url);
}

TEST(CryptageInternet, AttachmentPathsAreCheckedAgainstTheirAlea) {
    const QString url = u"docs/cours 1.pdf"_qs;
    const QString chemin = TCryptageInternet::ChiffrementURL_PieceJointe(url, u"alea42");
    // The control is the first eight digits of an MD5 over the escaped URL and the alea, whereas
    // the path carries the URL unescaped in hexadecimal. Both sides must escape in the same way or
    // no path would pass.
    const QString controle =
        QString::fromLatin1(QCryptographicHash::hash("docs/cours%201.pdfalea42", QCryptographicHash::Md5)
                                .toHex()
                                .toUpper()
                                .left(8));
    EXPECT_EQ(chemin, u"cheminsecurise"_qs + controle + TCryptageInternet::CodageStringToHexadecimal(url) +
                          u"/cours 1.pdf"_qs);
    // Starts as true to show that a successful call clears it.
    bool erreur = true;
    EXPECT_EQ(TCryptageInternet::DechiffrementURL_piecejointe(chemin, u"alea42", erreur),
              u"/docs/cours 1.pdf");
    EXPECT_FALSE(erreur);
    // In turn: a valid path under another alea, digits that are not hexadecimal, a missing prefix,
    // and a path too short for its control. All of them give the same expiry page and set the
    // flag, without an exception.
    for (const QString& mauvais :
         {chemin, u"cheminsecurise12345678ZZ/x"_qs, u"autre"_qs, u"cheminsecurise12"_qs}) {
        EXPECT_EQ(TCryptageInternet::DechiffrementURL_piecejointe(mauvais, u"alea43", erreur),
                  u"/cheminexpire.htm");
        EXPECT_TRUE(erreur);
    }
}

// The configuration folder of a test of its own.
class CryptageStringServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDossier.isValid());
        platform::Registry::SetFolder(FDossier.path());
    }
    void TearDown() override { platform::Registry::SetFolder(QString()); }
    // Removed together with the key file when the fixture is destroyed, which happens after
    // TearDown has taken the registry off this folder.
    QTemporaryDir FDossier;
};

TEST_F(CryptageStringServiceTest, DeciphersItsOwnOutputUnderTheDefaultOrTheSetKey) {
    const QString clair = u"6 DUPONTsecret à 100%"_qs;
    const QString chiffre = TCryptageInternet::CryptageStringService(clair, true);
    EXPECT_EQ(chiffre, chiffre.toUpper());
    EXPECT_EQ(chiffre.size() % 32, 0);
    EXPECT_EQ(TCryptageInternet::CryptageStringService(clair, true), chiffre);  // no random part
    EXPECT_EQ(TCryptageInternet::CryptageStringService(chiffre, false), clair);
    EXPECT_EQ(TCryptageInternet::CleStringService().size(), 17);

    // An installation's own key: the default's output no longer reads.
    QFile f(TCryptageInternet::FichierCleStringService());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("  CleDeLInstallation  \n");
    f.close();
    EXPECT_EQ(TCryptageInternet::CleStringService(), u"CleDeLInstallation");
    // Garbage under the other key: its length or its digest gives it away.
    EXPECT_THROW(TCryptageInternet::CryptageStringService(chiffre, false), Exception);
    const QString chiffre2 = TCryptageInternet::CryptageStringService(clair, true);
    EXPECT_EQ(TCryptageInternet::CryptageStringService(chiffre2, false), clair);

    // Three digits cannot form whole bytes, so the hexadecimal step fails. Four digits form two
    // bytes, which pass that step but are not a whole cipher block.
    EXPECT_THROW(TCryptageInternet::CryptageStringService(u"ABC", false), EConvertError);
    EXPECT_THROW(TCryptageInternet::CryptageStringService(u"ABCD", false), EExceptionChiffrement);
}

// The built-in key and the pass rule are shared with the peers: the output is pinned.
TEST_F(CryptageStringServiceTest, OutputUnderTheBuiltInKeyIsPinned) {
    const QString attendu =
        u"9EC0257AB3353A5577B7E5AE2A28FF6DED8988097D7B6EBABBA90F9AA99497FB2FA292C41E6930E5E799CD8B1927EE6D"
        u"B7C68A8AD546AABDFFD215158CD6BA245FC77E601BDFDF90E7C5FF45126EB0D3"_qs;
    // A round trip alone would still succeed if the key or the passes changed in both directions
    // at once. Comparing with a fixed text catches that, and peers that were not changed could no
    // longer read the result.
    EXPECT_EQ(TCryptageInternet::CryptageStringService(u"6 DUPONTsecret", true), attendu);
    EXPECT_EQ(TCryptageInternet::CryptageStringService(attendu, false), u"6 DUPONTsecret");
}

}  // namespace
