/*
 * Checks the stored bytes and the text behaviour of fixed-width short strings in two forms: a wide
 * one with a 16-bit length and UTF-16 units, and an 8-bit one holding Windows-1252. The tests
 * write text in, then compare the bytes, the text read back and the results of the comparer,
 * serializer and text helpers. Damaged values are loaded from raw bytes, since assignment cuts the
 * text and cannot give a length above the width. A small fake formatter shows what the serializer
 * hands over and what it returns.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cstring>

#include "foundation/ChaineCourte.h"
#include "foundation/Exception.h"

using namespace orv;

namespace {

// Lengths and characters of the wide form are stored low byte first, so 0300 is the length 3.
QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// Stands in for a formatter: keeps the last string written, hands back a given one.
struct FormatterChaines {
    QString ecrit;
    QString aLire;
    // Reports 4 bytes plus 2 per UTF-16 unit, so the result tells how long the text was when it
    // got here: 3 characters give 10.
    int32_t WriteString(const QString& v) {
        ecrit = v;
        return int32_t(4 + 2 * v.size());
    }
    int32_t ReadString(QString& v) {
        v = aLire;
        return int32_t(4 + 2 * v.size());
    }
};

// A value whose stored length exceeds its width, as a damaged record would hold.
template <class T>
T Endommagee(const QByteArray& octets) {
    // LireOctets checks the amount of input but not the length held inside it, which is what lets
    // a bad length through.
    T v;
    EXPECT_TRUE(v.LireOctets(octets));
    return v;
}

// Gives the message raised by reading v as text, or a null string if nothing is raised, which then
// fails the comparison with the expected message.
template <class T>
QString MessageDe(const T& v) {
    try {
        (void)v.VersChaine();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}

}  // namespace

TEST(ChaineCourte, StoresTheExactBytesOfTheWideAndAnsiForms) {
    // Three of the five characters fit: the length 3, then A, B and C on two bytes each, 2 + 3 * 2
    // = 8 bytes.
    TypeChaineCourte3 large = u"ABCDE";
    EXPECT_EQ(large.Octets(), Hex("0300410042004300"));
    EXPECT_EQ(large.VersChaine(), u"ABC");
    EXPECT_EQ(large.FLongueur, 3);

    TypeChaineCourte3Ansi ansi = u"AB";
    EXPECT_EQ(ansi.Octets(), Hex("02414200"));
    EXPECT_EQ(QString(ansi), u"AB");

    // The in-memory layout is the stored one (records are copied as raw bytes).
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&large), sizeof large), large.Octets());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&ansi), sizeof ansi), ansi.Octets());
}

TEST(ChaineCourte, AssignmentTruncatesAndZeroesWhatFollowsTheText) {
    TypeChaineCourte5 v = u"ABCDEF";
    EXPECT_EQ(v.VersChaine(), u"ABCDE");

    v = QString();
    EXPECT_EQ(v.FLongueur, 0);
    EXPECT_EQ(v.Octets(), QByteArray(12, '\0'));
    EXPECT_EQ(v.VersChaine(), u"");
    EXPECT_TRUE(v == u"");

    // Same text, different history: identical bytes.
    TypeChaineCourte5 a = u"LONGUE", b = u"XY";
    // LONGUE was stored as LONGU. Without zeroing, NGU would remain behind XY and the memcmp below
    // would fail although the texts match.
    a = u"XY";
    EXPECT_TRUE(a == b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);

    TypeChaineCourte5Ansi c = u"LONGUE", d = u"XY";
    c = u"XY";
    EXPECT_TRUE(c == d);
    EXPECT_EQ(c.Octets(), Hex("025859000000"));
}

TEST(ChaineCourte, AnsiFormKeepsWindows1252Bytes) {
    TypeChaineCourte5Ansi v = u"Été €日";
    EXPECT_EQ(v.VersChaineAnsi(), Hex("c974e92080"));  // cut at 5 bytes, before the '?'
    EXPECT_EQ(v.VersChaine(), u"Été €");

    TypeChaineCourte5 large = v;
    EXPECT_EQ(large.VersChaine(), u"Été €");

    // A character without a Windows-1252 code is stored as '?' rather than dropped.
    TypeChaineCourte3Ansi inconnu = u"日";
    EXPECT_EQ(inconnu.VersChaine(), u"?");

    // From an 8-bit short string: the ANSI form takes the bytes as they are, the wide
    // form decodes them.
    TypeChaineCourte3Ansi brut;
    brut.DepuisChaineFixeAnsi(Hex("e9e9e9e9"));
    EXPECT_EQ(brut.Octets(), Hex("03e9e9e9"));
    TypeChaineCourte3 decode;
    decode.DepuisChaineFixeAnsi(Hex("e974e9"));
    EXPECT_EQ(decode.VersChaine(), u"été");

    // The widest form: an 8-bit short string holds at most 255 bytes.
    TypeChaineCourteAnsi<255> large255;
    large255.DepuisChaineFixeAnsi(QByteArray(300, 'x'));
    EXPECT_EQ(large255.FLongueur, 255);
    EXPECT_TRUE(large255 == QString(255, u'x'));
}

TEST(ChaineCourte, EqualityIsExactWhileTheComparerFollowsFrenchCollationIgnoringCase) {
    // The operators compare the exact text, while 0 from the comparer means the same place in the
    // sort order. Two values can therefore compare as 0 and still be unequal under ==.
    const TypeChaineCourte16 minuscules = u"abc", majuscules = u"ABC";
    EXPECT_FALSE(minuscules == majuscules);
    EXPECT_TRUE(minuscules != majuscules);
    EXPECT_FALSE(minuscules == u"ABC");
    EXPECT_TRUE(minuscules == QStringLiteral("abc"));
    EXPECT_TRUE(QStringLiteral("abc") == minuscules);
    EXPECT_EQ(TComparerChaineCourte::ComparerChaineCourte(minuscules, majuscules), 0);

    // "é" sorts between "e" and "f", not after "z" as its code would.
    const TypeChaineCourte16 ecole = u"école", fac = u"Fac";
    EXPECT_LT(TComparerChaineCourte::ComparerChaineCourte(ecole, fac), 0);
    EXPECT_GT(TComparerChaineCourte::GetComparateur<16>()(&fac, &ecole), 0);

    const TypeChaineCourte16Ansi a = u"école", b = u"ÉCOLE", z = u"zèbre";
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == u"école");
    EXPECT_EQ(TComparerChaineCourteAnsi::ComparerChaineCourteAnsi(a, b), 0);
    EXPECT_LT(TComparerChaineCourteAnsi::GetComparateur<16>()(&a, &z), 0);
}

TEST(ChaineCourte, ConcatenatesWithTextInBothOrders) {
    const TypeChaineCourte5 v = u"abc";
    const TypeChaineCourte5Ansi w = u"déf";
    EXPECT_EQ(v + u"-x", u"abc-x");
    EXPECT_EQ(QStringLiteral("x-") + v, u"x-abc");
    EXPECT_EQ(w + QStringLiteral("!"), u"déf!");
    EXPECT_EQ(u">" + w, u">déf");
}

TEST(ChaineCourte, ReadingADamagedLengthAsTextRaisesTheSizeError) {
    const auto large = Endommagee<TypeChaineCourte3>(Hex("0400410042004300"));
    EXPECT_EQ(MessageDe(large),
              u"Une chaîne courte de taille 4 ne peut être traitée en tant que TypeChaineCourte3");
    EXPECT_THROW((void)QString(large), Exception);
    EXPECT_THROW((void)(large + u"x"), Exception);

    const auto ansi = Endommagee<TypeChaineCourte3Ansi>(Hex("04414243"));
    EXPECT_EQ(MessageDe(ansi),
              u"Une chaîne courte ANSI de taille 4 ne peut être traitée en tant que TypeChaineCourte3Ansi");
    EXPECT_THROW((void)ansi.VersChaineAnsi(), Exception);
    // Converting to the wide form reads the ANSI text first, so it raises too instead of copying a
    // bad length.
    EXPECT_THROW((void)TypeChaineCourte3(ansi), Exception);

    // The generic services stay within the N characters and never raise; no text
    // equals a damaged value.
    EXPECT_EQ(TStringReprChaineCourte<3>::ToStringRepr(large), u"ABC");
    EXPECT_EQ(TStringReprChaineCourteAnsi<3>::ToStringRepr(ansi), u"ABC");
    // Both operands are read as three characters, ABC and abc, and case is ignored, hence 0.
    EXPECT_EQ(TComparerChaineCourte::ComparerChaineCourte(large, TypeChaineCourte3(u"abc")), 0);
    EXPECT_FALSE(large == u"ABC");
    FormatterChaines f;
    // The value argument is also written to when reading, so the const value needs a mutable copy.
    auto copie = large;
    // Three characters are written despite the stored length of 4: 4 + 2 * 3 = 10.
    EXPECT_EQ(TSerializerChaineCourte<3>::SerialiserChaineCourte(TypeModeSerialisation::mSerialise, copie, f),
              10);
    EXPECT_EQ(f.ecrit, u"ABC");
}

TEST(ChaineCourte, ByteFormsRoundTripAndRefuseShortInput) {
    TypeChaineCourte5 v = u"hé!";
    QByteArray flux = Hex("ff");
    // EcrireOctets appends, so the ff already in the buffer stays in front and has to be skipped
    // when reading back.
    v.EcrireOctets(flux);
    EXPECT_EQ(flux, Hex("ff"
                        "0300"
                        "6800e9002100"
                        "00000000"));
    TypeChaineCourte5 relu;
    EXPECT_TRUE(relu.LireOctets(QByteArrayView(flux).sliced(1)));
    EXPECT_TRUE(relu == v);

    TypeChaineCourte5Ansi a = u"hé!";
    EXPECT_EQ(a.Octets(), Hex("0368e9210000"));
    // A refused read must leave the earlier value untouched, so ra starts with a text to check
    // afterwards.
    TypeChaineCourte5Ansi ra = u"avant";
    EXPECT_FALSE(ra.LireOctets(Hex("0368e92100")));  // one byte short
    EXPECT_EQ(ra.VersChaine(), u"avant");
    EXPECT_FALSE(relu.LireOctets(flux.left(11)));
    EXPECT_TRUE(relu == v);
}

TEST(ChaineCourte, SerialisesAsItsTextAndTruncatesWhatItReads) {
    FormatterChaines f;
    TypeChaineCourte31 v = u"Salle 12";
    EXPECT_EQ(TSerializerChaineCourte<31>::SerialiserChaineCourte(TypeModeSerialisation::mSerialise, v, f),
              20);
    EXPECT_EQ(f.ecrit, u"Salle 12");

    f.aLire = QString(40, u'x');
    // The result is the formatter's count for the 40 characters received, 4 + 2 * 40 = 84,
    // although 31 are kept.
    EXPECT_EQ(TSerializerChaineCourte<31>::SerialiserChaineCourte(TypeModeSerialisation::mDeserialise, v, f),
              84);
    EXPECT_EQ(v.VersChaine(), QString(31, u'x'));

    TypeChaineCourte3Ansi a = u"é";
    TSerializerChaineCourteAnsi<3>::SerialiserChaineCourteAnsi(TypeModeSerialisation::mSerialise, a, f);
    EXPECT_EQ(f.ecrit, u"é");
    f.aLire = QStringLiteral("ÀBCD");
    TSerializerChaineCourteAnsi<3>::SerialiserChaineCourteAnsi(TypeModeSerialisation::mDeserialise, a, f);
    // À takes the single byte c0, so À, B and C fill the three places and D is lost.
    EXPECT_EQ(a.Octets(), Hex("03c04243"));
}

TEST(ChaineCourte, TextRepresentationTruncatesAndAlwaysSucceeds) {
    TypeChaineCourte3 v;
    EXPECT_TRUE(TStringReprChaineCourte<3>::FromStrinRepr(v, u"ABCDE"));
    EXPECT_EQ(TStringReprChaineCourte<3>::ToStringRepr(v), u"ABC");
    TypeChaineCourte3Ansi a;
    EXPECT_TRUE(TStringReprChaineCourteAnsi<3>::FromStrinRepr(a, u"ÉTÉ!"));
    EXPECT_EQ(TStringReprChaineCourteAnsi<3>::ToStringRepr(a), u"ÉTÉ");
}
