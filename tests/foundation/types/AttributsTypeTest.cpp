/*
 * Checks the comparison and serialisation routines that type descriptions refer to, then the
 * attaching of such routines to a type. Each routine works on untyped addresses, so the helpers
 * Cmp and VerifierAllerRetour take a value of a chosen type and hand over its address. Comparisons
 * are checked by their answer, and serialisers by their exact bytes and the value read back. The
 * last test attaches attributes to a fresh TypeDesc and reads them through their accessors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "foundation/types/AttributsType.h"
#include "foundation/types/BinaryFormatter.h"
#include "support/Flux.h"

using namespace orv;
using namespace orv::literals;
using orv::test::Contenu;
using orv::test::Lecteur;

namespace {

// Named outside the lambdas: clang 14 leaves a consteval call inside them unevaluated.
constexpr TGUID kGuidDeux = "{00000002-0000-0000-0000-000000000000}"_guid;
// Its first byte in memory, 01, is below kGuidDeux's 02 while its last, FF, is above 00, so only a
// comparison that starts at the front puts kGuidDeux higher.
constexpr TGUID kGuidUnFF = "{00000001-0000-0000-0000-0000000000FF}"_guid;
constexpr TGUID kGuidDeuxUn = "{00000002-0000-0000-0000-000000000001}"_guid;

// T must be the type the routine expects, since the routine gets bare addresses and cannot check.
// Literals such as 255 need T spelled out, or they would be passed as int.
template <class T>
int Cmp(TComparateur_ c, T a, T b) {
    return c(&a, &b);
}

TDateTime DateDu(int a, int m, int j) {
    return EncodeDate(a, m, j);
}

}  // namespace

TEST(BaseComparer, OrdinalsCompareBySizeAndSign) {
    struct Cas {
        const char* nom;
        std::function<int()> comparer;
        int attendu;
    };
    // The values make a wrong width or sign show. Read as signed, the byte 255 would be -1 and
    // compare below 1; INT64_MIN minus 0, cut to 32 bits, would be 0 and look equal.
    const Cas cas[] = {
        {"byte unsigned", [] { return Cmp<uint8_t>(TBaseComparer::ComparerByte, 255, 1); }, 1},
        {"boolean", [] { return Cmp<bool>(TBaseComparer::ComparerBoolean, false, true); }, -1},
        {"word unsigned", [] { return Cmp<uint16_t>(TBaseComparer::ComparerWord, 65535, 1); }, 1},
        {"char", [] { return Cmp<char16_t>(TBaseComparer::ComparerChar, u'a', u'a'); }, 0},
        {"cardinal unsigned", [] { return Cmp<uint32_t>(TBaseComparer::ComparerCardinal, 4294967295u, 1); },
         1},
        {"integer signed", [] { return Cmp<int32_t>(TBaseComparer::ComparerInteger, -1, 1); }, -1},
        {"longint signed", [] { return Cmp<int32_t>(TBaseComparer::ComparerLongInt, 3, -3); }, 1},
        {"int64 signed", [] { return Cmp<int64_t>(TBaseComparer::ComparerInt64, INT64_MIN, 0); }, -1},
        {"guid first byte decides", [] { return Cmp(TBaseComparer::ComparerTGUID, kGuidDeux, kGuidUnFF); },
         1},
        {"guid equal", [] { return Cmp(TBaseComparer::ComparerTGUID, kGuidDeuxUn, kGuidDeuxUn); }, 0},
    };
    for (const Cas& c : cas) EXPECT_EQ(c.comparer(), c.attendu) << c.nom;
}

TEST(BaseComparer, RealToleratesTinyDifferencesWhereDoubleDoesNot) {
    EXPECT_EQ(Cmp(TBaseComparer::ComparerReal, 1.0, 1.0 + 1e-15), 0);
    EXPECT_EQ(Cmp(TBaseComparer::ComparerDouble, 1.0, 1.0 + 1e-15), -1);
    // The gap of 1e-7 is a hundred times the 1e-9 that counts as a difference near 1.0, yet it is
    // only 1e-13 of the value.
    EXPECT_EQ(Cmp(TBaseComparer::ComparerReal, 1e6, 1e6 + 1e-7), 0);  // relative tolerance
    EXPECT_EQ(Cmp(TBaseComparer::ComparerReal, 1.0, 1.0 + 1e-9), -1);
    EXPECT_EQ(Cmp(TBaseComparer::ComparerReal, 2.0, 1.0), 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN answers -1 on either side, so a -1 from ComparerDouble does not mean that the swapped
    // call gives 1.
    EXPECT_EQ(Cmp(TBaseComparer::ComparerDouble, nan, 1.0), -1);
    EXPECT_EQ(Cmp(TBaseComparer::ComparerDouble, 1.0, nan), -1);
    EXPECT_EQ(Cmp(TBaseComparer::ComparerDate, 2.0, 1.0), 1);
}

TEST(BaseComparer, MonthsIgnoreTheDayWithinTheMonth) {
    EXPECT_EQ(Cmp(TBaseComparer::ComparerMois, DateDu(2024, 1, 1), DateDu(2024, 1, 31) + 0.5), 0);
    EXPECT_EQ(Cmp(TBaseComparer::ComparerMois, DateDu(2024, 1, 31), DateDu(2024, 2, 1)), -1);
    // The year weighs more than the month: January 2025 follows December 2024 although 1 is less
    // than 12.
    EXPECT_EQ(Cmp(TBaseComparer::ComparerMois, DateDu(2025, 1, 1), DateDu(2024, 12, 1)), 1);
}

TEST(BaseComparer, TexteIgnoresCaseWhereStringDoesNot) {
    EXPECT_EQ(Cmp(TBaseComparer::ComparerTexte, u"abc"_qs, u"ABC"_qs), 0);
    EXPECT_NE(Cmp(TBaseComparer::ComparerString, u"abc"_qs, u"ABC"_qs), 0);
    // Accents count as plain letters at first, so the third letters decide, e before r; by
    // character code, é (U+00E9) would follow e (U+0065) at the first letter.
    EXPECT_EQ(Cmp(TBaseComparer::ComparerString, u"été"_qs, u"etre"_qs), -1);  // French collation
    ShortString a, b;
    a = u"Élan";
    b = u"élan";
    EXPECT_EQ(TBaseComparer::ComparerShortTexte(&a, &b), 0);
    EXPECT_NE(TBaseComparer::ComparerShortString(&a, &b), 0);
}

namespace {
// Writes `valeur` with the routine, checks the bytes, reads them back into a fresh value.
template <class T>
void VerifierAllerRetour(const char* nom, TSerialiseur_ routine, T valeur, const char* hex) {
    SCOPED_TRACE(nom);
    const QByteArray octets = QByteArray::fromHex(hex);
    TBinaryFormatter w(TEncoding::UTF8(), true);
    EXPECT_EQ(routine(mSerialise, &valeur, w), octets.size());
    EXPECT_EQ(Contenu(w), octets);
    // Reads the expected bytes, not those just written, so a fault shared by both directions
    // cannot hide.
    Lecteur l(octets);
    T lu{};
    EXPECT_EQ(routine(mDeserialise, &lu, l.f), octets.size());
    // Through double, one comparison serves every type this template is used with, Extended
    // included; the values are small enough to convert exactly.
    EXPECT_EQ(double(lu) == double(valeur), true);
}
template <>
void VerifierAllerRetour<TGUID>(const char* nom, TSerialiseur_ routine, TGUID valeur, const char* hex) {
    // The general version compares through double; a GUID is compared directly.
    SCOPED_TRACE(nom);
    TBinaryFormatter w(TEncoding::UTF8(), true);
    routine(mSerialise, &valeur, w);
    EXPECT_EQ(Contenu(w), QByteArray::fromHex(hex));
    Lecteur l(Contenu(w));
    TGUID lu{};
    routine(mDeserialise, &lu, l.f);
    EXPECT_EQ(lu, valeur);
}
}  // namespace

TEST(BaseSerialiseur, EachRoutineUsesItsFormatterCallBothWays) {
    VerifierAllerRetour<int32_t>("Integer", TBaseSerialiseur::SerialiserInteger, -2, "FEFFFFFF");
    VerifierAllerRetour<int32_t>("LongInt", TBaseSerialiseur::SerialiserLongInt, -2, "FEFFFFFF");
    VerifierAllerRetour<uint32_t>("Cardinal", TBaseSerialiseur::SerialiserCardinal, 0xFFFFFFFE, "FEFFFFFF");
    VerifierAllerRetour<uint32_t>("LongWord", TBaseSerialiseur::SerialiserLongWord, 1, "01000000");
    VerifierAllerRetour<int16_t>("SmallInt", TBaseSerialiseur::SerialiserSmallInt, -2, "FEFF");
    VerifierAllerRetour<int8_t>("ShortInt", TBaseSerialiseur::SerialiserShortInt, -2, "FE");
    VerifierAllerRetour<uint8_t>("Byte", TBaseSerialiseur::SerialiserByte, 7, "07");
    VerifierAllerRetour<uint16_t>("Word", TBaseSerialiseur::SerialiserWord, 0x0102, "0201");
    VerifierAllerRetour<int64_t>("Int64", TBaseSerialiseur::SerialiserInt64, -2, "FEFFFFFFFFFFFFFF");
    VerifierAllerRetour<char16_t>("Char", TBaseSerialiseur::SerialiserChar, u'A', "4100");
    VerifierAllerRetour<bool>("Bool", TBaseSerialiseur::SerialiserBool, true, "01");
    VerifierAllerRetour<float>("Single", TBaseSerialiseur::SerialiserSingle, 1.5f, "0000C03F");
    VerifierAllerRetour<double>("Double", TBaseSerialiseur::SerialiserDouble, 1.0, "000000000000F03F");
    VerifierAllerRetour<double>("Real", TBaseSerialiseur::SerialiserReal, 1.0, "000000000000F03F");
    // 1.0 in the 80-bit format: eight bytes of significand with its leading bit set, then the
    // exponent 3FFF, low byte first.
    VerifierAllerRetour<Extended>("Extended", TBaseSerialiseur::SerialiserExtended, 1.0,
                                  "0000000000000080FF3F");
    VerifierAllerRetour<TDateTime>("TDateTime", TBaseSerialiseur::SerialiserTDateTime, 41312.5,
                                   "00000000102CE440");
    VerifierAllerRetour<TGUID>("GUID", TBaseSerialiseur::SerialiserGUID,
                               "{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}"_guid,
                               "81359BC6CDA8B440A22A2E1B4DFB30B3");
}

TEST(BaseSerialiseur, StringsAreEmptiedBeforeReadingAndShortStringsCutAt255) {
    TBinaryFormatter w(TEncoding::UTF8(), true);
    QString texte = u"éa"_qs;
    TBaseSerialiseur::SerialiserString(mSerialise, &texte, w);
    // Longer than a ShortString can hold: it is written whole, and only the read into court cuts
    // it.
    QString long_(300, u'x');
    TBaseSerialiseur::SerialiserString(mSerialise, &long_, w);
    EXPECT_TRUE(Contenu(w).startsWith(QByteArray::fromHex("03000000C3A961")));

    Lecteur l(Contenu(w));
    // Starts non-empty so that a read that appended would show.
    QString cible = u"ancien"_qs;
    TBaseSerialiseur::SerialiserString(mDeserialise, &cible, l.f);
    EXPECT_EQ(cible, u"éa"_qs);
    ShortString court;
    TBaseSerialiseur::SerialiserShortString(mDeserialise, &court, l.f);
    EXPECT_EQ(court.FLongueur, 255);
    EXPECT_EQ(court.TexteBorne(), QString(255, u'x'));

    // Written as the string of its ANSI text.
    ShortString s;
    s = u"é";
    TBinaryFormatter w2(TEncoding::UTF8(), true);
    // One ANSI character becomes two UTF-8 bytes, so the answer is 4 + 2 = 6.
    EXPECT_EQ(TBaseSerialiseur::SerialiserShortString(mSerialise, &s, w2), 6);
    EXPECT_EQ(Contenu(w2), QByteArray::fromHex("02000000C3A9"));
}

namespace {
struct TTypeEssaiAttributs {
    int32_t x;
};
class TComparerEssai : public TComparerDecl {
public:
    TComparateur_ GetComparateur() const override { return TBaseComparer::ComparerInteger; }
};
class TAutreComparerEssai : public TComparerDecl {
public:
    TComparateur_ GetComparateur() const override { return TBaseComparer::ComparerCardinal; }
};
class TStringReprEssai : public TStringReprDecl {
public:
    QString ToStringRepr(const void* p) const override {
        return QString::number(static_cast<const TTypeEssaiAttributs*>(p)->x);
    }
};
}  // namespace

TEST(AttributsType, FirstAttachedAttributeOfEachKindStays) {
    static TypeDesc type;
    EXPECT_EQ(AttributComparer(&type), nullptr);
    AttacherAttribut(&type, DefaultComparer(ClasseDecl<TComparerEssai>()));
    AttacherAttribut(&type, DefaultComparer(ClasseDecl<TAutreComparerEssai>()));
    AttacherAttribut(&type, DefaultStringRepr(ClasseDecl<TStringReprEssai>()));
    ASSERT_TRUE(AttributComparer(&type));
    // The two comparison classes differ only in the routine they return, so its address tells
    // which one stayed.
    EXPECT_EQ(AttributComparer(&type)->FComparateur_, &TBaseComparer::ComparerInteger);
    EXPECT_EQ(AttributSerializer(&type), nullptr);
    ASSERT_TRUE(AttributStringRepr(&type));
    TTypeEssaiAttributs v{42};
    EXPECT_EQ(AttributStringRepr(&type)->FStringRepr_->ToStringRepr(&v), u"42"_qs);
    // TStringReprEssai overrides the writing direction only; the inherited reading one answers
    // false.
    EXPECT_FALSE(AttributStringRepr(&type)->FStringRepr_->FromStrinRepr(&v, u"1"));
}
