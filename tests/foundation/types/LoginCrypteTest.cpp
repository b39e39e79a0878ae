/*
 * Exercises a login field that is kept scrambled and compared by its clear text. The Login helper
 * fills a field from text; the tests then read it back as text, as hexadecimal digits or as raw
 * bytes, and compare fields with one another. Since the scrambled bytes differ from one filling to
 * the next, equality of logins is checked through MemeValeurQue or ComparerAvec, and equality of
 * bytes just where one field was copied from another.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/Empreintes.h"
#include "foundation/types/LoginCrypte.h"
#include "platform/CodePage.h"

using namespace orv;

namespace {
TypeLoginCrypte Login(const QString& texte) {
    TypeLoginCrypte l;
    l.DepuisChaine(texte);
    return l;
}
}  // namespace

TEST(LoginCrypte, LoginIsTrimmedUpperCasedAndNeverStoredInClear) {
    // Control characters go with the blanks at both ends, while the dot inside stays. The escape
    // \x01 ends before the j, which is no hexadecimal digit.
    const TypeLoginCrypte a = Login(QString(" \t\x01jérôme.dupont \r\n"));
    const TypeLoginCrypte b = Login("JÉRÔME.DUPONT");
    EXPECT_TRUE(a.MemeValeurQue(b));
    EXPECT_EQ(a.VersChaine(), "JÉRÔME.DUPONT");
    // Scrambled with a fresh key each time: same login, different bytes, still equal.
    EXPECT_NE(a.FValeurCryptee, b.FValeurCryptee);
    const QByteArray octets(reinterpret_cast<const char*>(a.FValeurCryptee.data()), TypeLoginCrypte::Taille);
    EXPECT_FALSE(octets.contains(QString("JÉRÔME").toUtf8()));
    // The same six letters in UTF-16 take 12 bytes, two for each.
    EXPECT_FALSE(octets.contains(QByteArrayView(reinterpret_cast<const char*>(u"JÉRÔME"), 12)));
}

TEST(LoginCrypte, ComparesByClearLoginsWithoutRegardToCase) {
    EXPECT_EQ(Login("alpha").ComparerAvec(Login("BETA")), -1);
    EXPECT_EQ(Login("beta").ComparerAvec(Login("Alpha")), 1);
    EXPECT_EQ(Login("alpha").ComparerAvec(Login("ALPHA ")), 0);
    // A field never set is the empty login, below any other.
    const TypeLoginCrypte vide;
    EXPECT_EQ(vide.VersChaine(), "");
    EXPECT_EQ(vide.ComparerAvec(Login("a")), -1);
    EXPECT_EQ(Login("a").ComparerAvec(vide), 1);
    EXPECT_EQ(vide.ComparerAvec(TypeLoginCrypte{}), 0);
    // Generic record comparisons go through the same routine.
    const TypeLoginCrypte a = Login("alpha"), b = Login("beta");
    // The null pointer carries just a type, by which the descriptor is chosen.
    EXPECT_EQ(ComparerValeurs(orvTypeDesc(static_cast<TypeLoginCrypte*>(nullptr)), &a, &b), -1);
    EXPECT_EQ(ClasseDecl<TComparerLoginCrypte>()->GetComparateur(), &ComparerLoginsCryptes);
}

TEST(LoginCrypte, HexadecimalFormRoundTripsAndRefusesBadText) {
    const TypeLoginCrypte a = Login("martin");
    const QString hexa = a.VersHexa();
    // At two digits a byte, 136 digits stand for 68 bytes.
    ASSERT_EQ(hexa.size(), 136);
    EXPECT_EQ(hexa, hexa.toUpper());
    TypeLoginCrypte b;
    b.DepuisHexa(hexa);
    EXPECT_EQ(b.FValeurCryptee, a.FValeurCryptee);
    // In turn: one byte short, the right length with a last character that is no digit, and the
    // right digits in lower case.
    for (const QString& mauvais : {hexa.left(134), hexa.left(135) + "G", hexa.toLower()}) {
        TypeLoginCrypte c = a;
        EXPECT_THROW(c.DepuisHexa(mauvais), EConvertError) << mauvais.toStdString();
        // A refused text leaves the earlier value in place.
        EXPECT_EQ(c.FValeurCryptee, a.FValeurCryptee);
    }
}

TEST(LoginCrypte, ReadsTheOlderEightBitFormAndNormalisesIt) {
    const QByteArray ansi = VersAnsi(QString(" rené "));
    uint8_t ancien[20];
    CrypterDonneesDansTampon(ansi.constData(), size_t(ansi.size()), ancien, MODE_CRYPTAGE_OCTETS,
                             sizeof ancien);
    TypeLoginCrypte l;
    l.DepuisChaineCourte(QByteArrayView(reinterpret_cast<const char*>(ancien), sizeof ancien));
    EXPECT_EQ(l.VersChaine(), "RENÉ");
    TypeLoginCrypte m;
    m.DepuisTableauOctets(QByteArrayView(reinterpret_cast<const char*>(ancien), sizeof ancien));
    EXPECT_TRUE(m.MemeValeurQue(Login("René")));
}
