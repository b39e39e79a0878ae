/*
 * Pins down the enciphered block exchanged by client and server: a 40-byte head, then AES-128 CBC
 * data. Blocks are built with one object and opened with another that holds the same key or a
 * different one, intact or altered. TryDechiffrer answers false when the data does not decipher to
 * its digest, and raises when the sizes in the head do not add up. The key texts made from logins
 * and passwords, the AES class underneath and the exception messages are checked as well.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QtEndian>
#include <set>

#include "network/frames/ChiffreurClientServeur.h"

using namespace orv;

namespace {

// A step of 7 gives a fixed, non-constant pattern that can be rebuilt for comparison after
// deciphering.
QByteArray ClairDe(int n) {
    QByteArray r(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) r[i] = char(i * 7 + 3);
    return r;
}

QByteArray HexaDe(const TypeCleAES128& cle) {
    return QByteArray(reinterpret_cast<const char*>(cle.data()), 16).toHex();
}

TEST(ChiffreurClientServeur, BlockHasItsHeadAndSizeAndComesBack) {
    struct Cas {
        int clair, bloc;
    };
    TChiffreurClientServeur c(u"clé de la direction");
    // The size is 40 bytes of head plus the data padded to the next multiple of 16, with a whole
    // extra block when it already is one. So 15 gives 40 + 16 = 56, while 16 gives 40 + 32 = 72
    // and 1000 gives 40 + 1008 = 1048.
    for (Cas cas : {Cas{0, 56}, Cas{15, 56}, Cas{16, 72}, Cas{48, 104}, Cas{1000, 1048}}) {
        SCOPED_TRACE(cas.clair);
        EXPECT_EQ(TChiffreurClientServeur::TailleApresChiffrement(cas.clair), cas.bloc);
        const QByteArray clair = ClairDe(cas.clair);
        const QByteArray bloc = c.Chiffrer(clair);
        ASSERT_EQ(bloc.size(), cas.bloc);
        const auto* p = reinterpret_cast<const uint8_t*>(bloc.constData());
        // The head holds the vector at 0, the MD5 of the clear data at 16, the whole block's size
        // at 32 and the clear size at 36. Both sizes are little-endian.
        EXPECT_EQ(qFromLittleEndian<int32_t>(p + 32), cas.bloc);
        EXPECT_EQ(qFromLittleEndian<int32_t>(p + 36), cas.clair);
        EXPECT_EQ(bloc.mid(16, 16).toHex(), QCryptographicHash::hash(clair, QCryptographicHash::Md5).toHex());
        EXPECT_EQ(TChiffreurClientServeur::TailleApresDechiffrement(p, int32_t(bloc.size())), cas.clair);
        // The other end holds its own object built from the same key text.
        TChiffreurClientServeur autreBout(u"clé de la direction");
        EXPECT_EQ(autreBout.Dechiffrer(bloc), clair);
    }
}

TEST(ChiffreurClientServeur, BlockIsCbcUnderTheMd5OfTheKeyTextWithTheVectorOfItsHead) {
    TChiffreurClientServeur c(u"abc");
    const QByteArray clair = "seize octets !!!";
    const QByteArray bloc = c.Chiffrer(clair);
    // MD5("abc") as a raw AES key, the vector read from the head.
    TChiffreurAES128 aes(TypeCleAES128{0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0, 0xd6, 0x96, 0x3f, 0x7d,
                                       0x28, 0xe1, 0x7f, 0x72},
                         CRYPT_MODE_CBC);
    TypeVecteurInitialisation v;
    std::copy(bloc.constData(), bloc.constData() + 16, reinterpret_cast<char*>(v.data()));
    aes.SetVecteurInitialisation(v);
    // The cipher data starts right after the 40-byte head. Opening it with the plain AES class
    // shows that the block format adds nothing else to the encryption.
    EXPECT_EQ(aes.Dechiffrer(QByteArrayView(bloc).sliced(40)), clair);
}

TEST(ChiffreurClientServeur, TwoBlocksOfTheSameDataDiffer) {
    TChiffreurClientServeur c(u"k");
    const QByteArray a = c.Chiffrer(QByteArray("même contenu")), b = c.Chiffrer(QByteArray("même contenu"));
    // A fresh vector for each call changes the cipher data too, so equal contents cannot be
    // recognised from their blocks.
    EXPECT_NE(a.left(16), b.left(16));
    EXPECT_NE(a.mid(40), b.mid(40));
}

TEST(ChiffreurAES128, VectorsStayDistinctAcrossRefillsOfTheirReserve) {
    std::set<TypeVecteurInitialisation> vus;
    for (int i = 0; i < 200; ++i) vus.insert(TChiffreurAES128::GenererVecteurInitialisation());
    // The set drops duplicates, so a single repeated vector would bring the count below 200.
    EXPECT_EQ(vus.size(), 200u);
}

TEST(ChiffreurClientServeur, WrongKeyOrDamageFailsWithoutWritingAnything) {
    TChiffreurClientServeur emetteur(u"la bonne clé");
    TChiffreurClientServeur mauvais(u"une autre clé");
    TChiffreurClientServeur bon(u"la bonne clé");
    const QByteArray clair = ClairDe(100);
    const QByteArray bloc = emetteur.Chiffrer(clair);
    // 100 clear bytes make seven cipher blocks. In CBC a changed cipher block spoils its own clear
    // block and the matching bits of the next one, so damage in the first leaves the padding in
    // the seventh intact and the digest has to catch it.
    QByteArray abime = bloc;
    abime[40] = char(abime[40] ^ 1);  // first cipher block: the padding survives, the digest does not
    QByteArray tronque = bloc;
    tronque[bloc.size() - 1] = char(tronque[bloc.size() - 1] ^ 0x55);  // the padding breaks
    QByteArray empreinte = bloc;
    // Byte 20 lies in the digest, at 16 to 31. The data still deciphers correctly, but no longer
    // matches it.
    empreinte[20] = char(empreinte[20] ^ 1);
    struct Cas {
        const char* nom;
        TChiffreurClientServeur* chiffreur;
        const QByteArray* bloc;
    };
    for (const Cas& cas : {Cas{"wrong key", &mauvais, &bloc}, Cas{"damaged data", &bon, &abime},
                           Cas{"damaged padding", &bon, &tronque}, Cas{"damaged digest", &bon, &empreinte}}) {
        SCOPED_TRACE(cas.nom);
        // The 0xAA filling shows whether a failed call wrote part of the clear data into the
        // caller's buffer.
        QByteArray destination(100, char(0xAA));
        EXPECT_FALSE(cas.chiffreur->TryDechiffrer(cas.bloc->constData(), int32_t(cas.bloc->size()),
                                                  destination.data(), 100));
        EXPECT_EQ(destination, QByteArray(100, char(0xAA)));
        // Dechiffrer reports by exception what TryDechiffrer reports by false. Code 0 and the bare
        // message are the same in all four cases, so they do not tell which check failed.
        try {
            cas.chiffreur->Dechiffrer(QByteArrayView(*cas.bloc));
            ADD_FAILURE() << "no exception";
        } catch (const EExceptionChiffrement& e) {
            EXPECT_EQ(e.Code(), 0u);
            EXPECT_EQ(e.Message(), u"Échec de l'opération de chiffrement");
        }
    }
}

TEST(ChiffreurClientServeur, HeadThatDoesNotAddUpRaisesBeforeAnyDeciphering) {
    TChiffreurClientServeur c(u"k");
    TChiffreurClientServeur mauvais(u"autre");
    const QByteArray bloc = c.Chiffrer(ClairDe(20));  // 72 bytes, n = 20
    // Works on a copy, so each case alters one field of an otherwise valid block.
    auto avecChamp = [&](int offset, int32_t valeur) {
        QByteArray b = bloc;
        qToLittleEndian<int32_t>(valeur, b.data() + offset);
        return b;
    };
    struct Cas {
        const char* nom;
        QByteArray bloc;
        int32_t n;
    };
    // In the second case a clear size of 40 would need 40 + 48 = 88 bytes, not the 72 received.
    // The caller's n follows the altered field there, so that the mismatch between the two sizes
    // is what raises, and not the caller's expectation.
    const Cas cas[] = {
        {"total size differs from the received size", avecChamp(32, 88), 20},
        {"clear size does not give the block size", avecChamp(36, 40), 40},
        {"negative clear size", avecChamp(36, -1), -1},
        {"received less than the head", bloc.left(39), 20},
        {"caller expects another size", bloc, 21},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.nom);
        QByteArray destination(64, char(0xAA));
        // A wrong key would answer false; the head is checked first and raises.
        EXPECT_THROW(
            mauvais.TryDechiffrer(k.bloc.constData(), int32_t(k.bloc.size()), destination.data(), k.n),
            EExceptionChiffrement);
        EXPECT_EQ(destination, QByteArray(64, char(0xAA)));
    }
    // One clear byte gives a block of 56. The buffer has that size, but the call announces 72.
    QByteArray sortie(56, '\0');
    EXPECT_THROW(c.Chiffrer("x", 1, sortie.data(), 72), EExceptionChiffrement);  // room must be exact
}

TEST(ChiffreurClientServeur, LoginKeysAreBuiltFromTheClearTextsAtBothEnds) {
    TypeLoginCrypte login, etendu;
    login.DepuisChaine(u"dupont");
    etendu.DepuisChaine(u"admin");
    TypeMotDePasseCrypte mdp, mdpEtendu;
    mdp.SetValeur(u"secret");
    mdpEtendu.SetValeur(u"racine");
    // Texts are put in capitals before they enter the key. U+001E separates the two identities,
    // and U+001F separates a login from its password.
    EXPECT_EQ(TChiffreurClientServeur::TexteCleIdentification(login, etendu), u"DUPONT\u001EADMIN");
    EXPECT_EQ(TChiffreurClientServeur::TexteCleAuthentification(login, mdp, etendu, mdpEtendu),
              u"DUPONT\u001FSECRET\u001EADMIN\u001FRACINE");

    // The logins are scrambled afresh each time: the other end's copies still give the key.
    TypeLoginCrypte login2;
    login2.DepuisChaine(u"DUPONT");
    // The two ends typed the login in different case, dupont and DUPONT, yet must reach the same
    // key.
    TChiffreurClientServeur client(login, etendu), serveur(login2, etendu);
    const QByteArray masque = ClairDe(16);
    EXPECT_EQ(serveur.Dechiffrer(client.Chiffrer(masque)), masque);
    EXPECT_EQ(client.Chiffrer(masque).size(), 72);

    TChiffreurClientServeur clientAuth(login, mdp, etendu, mdpEtendu);
    // The same four texts with the passwords exchanged: the place of each text in the key counts,
    // so this object must not open the block.
    TChiffreurClientServeur autreMdp(login, mdpEtendu, etendu, mdp);
    const QByteArray bloc = clientAuth.Chiffrer(ClairDe(48));
    EXPECT_EQ(bloc.size(), 104);
    QByteArray d(48, '\0');
    EXPECT_FALSE(autreMdp.TryDechiffrer(bloc.constData(), 104, d.data(), 48));
    TChiffreurClientServeur parTexte(
        TChiffreurClientServeur::TexteCleAuthentification(login, mdp, etendu, mdpEtendu));
    EXPECT_TRUE(parTexte.TryDechiffrer(bloc.constData(), 104, d.data(), 48));
}

TEST(ChiffreurClientServeur, ChallengeProofIsTheMd5OfTheChallenge) {
    const TChiffreurClientServeur::TypeChallenge zeros{};
    const auto preuve = TChiffreurClientServeur::PreuveChallenge(zeros);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(preuve.data()), 16).toHex(),
              "4ae71336e44bf9bf79d2752e234818a5");
}

TEST(ChiffreurAES128, KeyFromTextAndSizesWithAndWithoutPadding) {
    EXPECT_EQ(HexaDe(TChiffreurAES128(u"abc", CRYPT_MODE_ECB).GetCle()), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(TChiffreurAES128(u"abc", CRYPT_MODE_ECB).GetMode(), CRYPT_MODE_ECB);
    // Built without a key, each object gets one of its own.
    EXPECT_NE(TChiffreurAES128(CRYPT_MODE_CBC).GetCle(), TChiffreurAES128(CRYPT_MODE_CBC).GetCle());
    struct Cas {
        int32_t n, avec, maison;
    };
    // Standard padding adds 1 to 16 bytes, so 0 becomes 16 and 16 becomes 32. The other form only
    // rounds up to a multiple of 16: 0 stays 0, 16 stays 16 and 17 becomes 32.
    for (Cas c : {Cas{0, 16, 0}, Cas{1, 16, 16}, Cas{15, 16, 16}, Cas{16, 32, 16}, Cas{17, 32, 32}}) {
        EXPECT_EQ(TChiffreurAES128::TailleAvecPadding(c.n), c.avec) << c.n;
        EXPECT_EQ(TChiffreurAES128::TailleAvecPaddingMaison(c.n), c.maison) << c.n;
    }
    EXPECT_THROW(TChiffreurAES128(u"k", 7), EExceptionChiffrement);
}

TEST(ChiffreurAES128, UnpaddedPiecesContinueTheChainAndOddSizesRaise) {
    TChiffreurAES128 a(u"k", CRYPT_MODE_CBC), b(u"k", CRYPT_MODE_CBC);
    QByteArray entier = ClairDe(48), morceaux = entier;
    a.ChiffrerPaddingMaison(entier.data(), 48);
    b.ChiffrerPaddingMaison(morceaux.data(), 16);
    // The second call continues from the last cipher block of the first, which makes 16 + 32 bytes
    // equal to 48 in one go. An object that restarted its vector here would differ from byte 16
    // on.
    b.ChiffrerPaddingMaison(morceaux.data() + 16, 32);
    EXPECT_EQ(morceaux, entier);
    TChiffreurAES128 c(u"k", CRYPT_MODE_CBC);
    // A new object is used because the chain must start again from the initial vector. The pieces
    // may be cut differently from those used to encipher.
    c.DechiffrerPaddingMaison(morceaux.data(), 32);
    c.DechiffrerPaddingMaison(morceaux.data() + 32, 16);
    EXPECT_EQ(morceaux, ClairDe(48));
    // 20 is not a multiple of 16, and this form adds no padding to complete the block.
    EXPECT_THROW(c.ChiffrerPaddingMaison(morceaux.data(), 20), EExceptionChiffrement);
    // A padded message under a wrong key is refused with the code-0 error.
    TChiffreurAES128 d(u"autre", CRYPT_MODE_CBC);
    EXPECT_THROW(d.Dechiffrer(QByteArrayView(a.Chiffrer(QStringLiteral("texte")))), EExceptionChiffrement);
    // Text is enciphered as its UTF-8 bytes, and deciphering returns those bytes, not a string.
    EXPECT_EQ(b.Dechiffrer(QByteArrayView(b.Chiffrer(QStringLiteral("été")))),
              QStringLiteral("été").toUtf8());
}

TEST(EExceptionChiffrement, MessageCarriesTheLibraryCodeAndText) {
    EXPECT_EQ(EExceptionChiffrement().Message(), u"Échec de l'opération de chiffrement");
    // With code 0 the given text is left out of the message. Another code is shown as eight
    // hexadecimal digits, followed by the text.
    EXPECT_EQ(EExceptionChiffrement(0, u"ignoré"_qs).Message(), u"Échec de l'opération de chiffrement");
    const EExceptionChiffrement e(0x1A2B, u"refus"_qs);
    EXPECT_EQ(e.Message(), u"Échec de l'opération de chiffrement (0x00001A2B) : refus");
    EXPECT_EQ(e.Code(), 0x1A2Bu);
}

}  // namespace
