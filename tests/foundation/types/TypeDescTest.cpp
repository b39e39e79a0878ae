/*
 * Checks the run-time type descriptions that the ORV macros build for an enumeration, a record and
 * a service interface, then the conversion between double and the 80-bit Extended format. The
 * sample types declared first feed the descriptor tests: TypeInfo or DescInterface yields a
 * descriptor, and generic functions compare, copy, print or stream a value through it and an
 * untyped pointer. The Extended tests share one encoding helper and go from hand-written byte
 * patterns to random round trips. On x86 they also compare with the processor's own format.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/TypeDesc.h"

using namespace orv;

namespace orv {
// The explicit uint16_t is what makes the descriptor report otUWord; another underlying type would
// break the storage check.
enum class TCouleurEssai : uint16_t { Rouge, Vert, Bleu };
ORV_ENUMERATION(TCouleurEssai, "Rouge", "Vert", "Bleu");

// The order of the fields matters: small fields sit before wider ones so that the layout test
// meets padding, and the serialisation test counts bytes in this order.
struct TPointEssai {
    uint8_t A = 0;
    double B = 0;
    uint16_t C = 0;
    Extended D;
    QString E;
    TEnsemble<TCouleurEssai> F;
};
ORV_RECORD(TPointEssai, ORV_CHAMP(A), ORV_CHAMP(B), ORV_CHAMP(C), ORV_CHAMP(D), ORV_CHAMP(E), ORV_CHAMP(F));

struct IServiceEssai : virtual IInterface {
    ORV_INTERFACE_ID("{01234567-89AB-CDEF-0123-456789ABCDEF}");
    virtual int32_t Ajouter(int32_t a, const QString& nom, TPointEssai& point, QList<int32_t>& sortie) = 0;
    virtual void Vider() = 0;
};
// Var and out parameters are both non-const references in C++, so the type alone can't tell them
// apart. The "out " prefix in the name string marks the latter and isn't kept in the parameter's
// name.
ORV_INTERFACE(IServiceEssai, nullptr, ORV_METHODE(Ajouter, "A", "Nom", "Point", "out Sortie"),
              ORV_METHODE(Vider));
}  // namespace orv

TEST(TypeDesc, EnumerationKnowsItsNamesBoundsAndStorage) {
    const TypeDesc* t = TypeInfo<TCouleurEssai>();
    EXPECT_EQ(t->Kind, TTypeKind::tkEnumeration);
    EXPECT_EQ(t->Nom, u"TCouleurEssai");
    EXPECT_EQ(t->OrdType, TOrdType::otUWord);
    EXPECT_EQ(t->MaxValue, 2);
    EXPECT_EQ(t->NomEnum(1), u"Vert");
    // Lookup by name ignores case, and an unknown name gives -1, which can't be mistaken for an
    // ordinal here because those start at 0.
    EXPECT_EQ(t->OrdinalEnum(u"bleu"), 2);
    EXPECT_EQ(t->OrdinalEnum(u"Jaune"), -1);
    TCouleurEssai c = TCouleurEssai::Bleu;
    EXPECT_EQ(TexteValeur(*t, &c), u"Bleu");
    EXPECT_EQ(TypeInfo<bool>()->Kind, TTypeKind::tkEnumeration);
}

TEST(TypeDesc, RecordComputesTheThirtyTwoBitLayout) {
    const TypeDesc* t = TypeInfo<TPointEssai>();
    ASSERT_EQ(t->Champs.size(), 6u);
    // Byte at 0; Double aligned on 8; Word at 16; Extended (10 bytes) aligned on 8;
    // string reference (4 bytes) at 34 rounded to 36; a one-byte set at 40.
    const uint32_t offsets[] = {0, 8, 16, 24, 36, 40};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(t->Champs[i].Offset32, offsets[i]) << t->Champs[i].Nom.toStdString();
    EXPECT_EQ(t->Alignement32, 8u);
    // The set ends at byte 41, and the size is rounded up to the next multiple of the record's
    // alignment of 8, hence 48.
    EXPECT_EQ(t->Taille32, 48u);
    EXPECT_EQ(t->Champ(u"e")->TypeChamp(), TypeInfo<QString>());
    EXPECT_EQ(TypeInfo<TEnsemble<TCouleurEssai>>()->TypeElement(), TypeInfo<TCouleurEssai>());
}

TEST(TypeDesc, GenericOperationsWorkFieldByField) {
    const TypeDesc& t = *TypeInfo<TPointEssai>();
    TPointEssai a, b;
    a.A = 1;
    a.E = QStringLiteral("x");
    a.F.Inclure(TCouleurEssai::Vert);
    CopierValeur(t, &b, &a);
    EXPECT_EQ(ComparerValeurs(t, &a, &b), 0);
    // Only C now differs, 0 against 3, so the result must come from a field in the middle of the
    // record, and swapping the operands must flip its sign.
    b.C = 3;
    EXPECT_EQ(ComparerValeurs(t, &a, &b), -1);
    EXPECT_EQ(ComparerValeurs(t, &b, &a), 1);
    EXPECT_EQ(TexteValeur(t, &a), u"(A: 1; B: 0; C: 0; D: 0; E: x; F: [Vert])");
    // Resetting a must leave b alone: b still holds the copied string and set that are streamed
    // next.
    ReinitialiserValeur(t, &a);
    EXPECT_TRUE(a.E.isEmpty());
    EXPECT_TRUE(a.F.EstVide());

    // A record travels field by field.
    TBinaryFormatter w(TEncoding::UTF8(), true);
    // The total is 27 bytes against 48 in the 32-bit layout, as padding isn't written. The
    // one-character string in E accounts for the 5.
    EXPECT_EQ(SerialiserValeur(w, t, &b), 1 + 8 + 2 + 10 + 5 + 1);
    TMemoryStream flux;
    // The cast relies on a writer built without a stream argument writing to a TMemoryStream. The
    // reader gets a stream of its own, loaded with those bytes.
    flux.Charger(static_cast<TMemoryStream*>(w.GetStream())->Donnees());
    TBinaryFormatter r(TEncoding::UTF8(), true, &flux);
    TPointEssai c;
    DeserialiserValeur(r, t, &c);
    EXPECT_EQ(ComparerValeurs(t, &b, &c), 0);
}

TEST(TypeDesc, ServiceInterfaceListsMethodsInSlotOrderWithModes) {
    const TInterfaceDesc& d = DescInterface<IServiceEssai>();
    EXPECT_EQ(d.Nom, u"IServiceEssai");
    EXPECT_EQ(d.IID, IServiceEssai::IID);
    ASSERT_EQ(d.Methodes.size(), 2u);
    const TMethodeDesc* m = d.Methode(u"ajouter");
    ASSERT_TRUE(m);
    EXPECT_EQ(d.IndiceMethode(u"VIDER"), 1);
    ASSERT_EQ(m->Parametres.size(), 4u);
    const TModeParametre modes[] = {TModeParametre::Valeur, TModeParametre::Const, TModeParametre::Var,
                                    TModeParametre::Out};
    const char* noms[] = {"A", "Nom", "Point", "Sortie"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m->Parametres[i].Mode, modes[i]);
        EXPECT_EQ(m->Parametres[i].Nom, QLatin1String(noms[i]));
    }
    EXPECT_EQ(m->Parametres[2].Type(), TypeInfo<TPointEssai>());
    EXPECT_EQ(m->Resultat(), TypeInfo<int32_t>());
    // A method that returns nothing has a null Resultat, so callers must test it before calling it
    // as the line above does.
    EXPECT_EQ(d.Methodes[1].Resultat, nullptr);
    EXPECT_EQ(TypeInfo<Ref<IServiceEssai>>()->Nom, u"IServiceEssai");
}

// ---------------------------------------------------------------------------
// 80-bit Extended

namespace {
// The array starts uninitialised, so DoubleVersExtended80 has to fill all ten bytes. Passing
// data() of the returned temporary straight to another call works because the temporary lives
// until the end of that full expression.
std::array<uint8_t, 10> VersExtended(double v) {
    std::array<uint8_t, 10> o;
    DoubleVersExtended80(v, o.data());
    return o;
}
}  // namespace

TEST(Extended80, EncodesKnownValues) {
    struct Cas {
        double v;
        const char* hex;
    };
    // The bytes are little-endian: eight for the significand, whose leading 1 is stored
    // explicitly, then two for the sign and the exponent biased by 16383. For 2^-1074 the exponent
    // is 16383 - 1074 = 15309 = 0x3BCD, stored as cd3b.
    const Cas cas[] = {
        {1.0, "0000000000000080ff3f"},
        {-2.0, "000000000000008000c0"},
        {0.0, "00000000000000000000"},
        {-0.0, "00000000000000000080"},
        {std::numeric_limits<double>::infinity(), "0000000000000080ff7f"},
        {std::numeric_limits<double>::denorm_min(), "0000000000000080cd3b"},  // 2^-1074
    };
    for (const Cas& c : cas) {
        auto o = VersExtended(c.v);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(o.data()), 10).toHex(), QByteArray(c.hex)) << c.v;
    }
    EXPECT_TRUE(std::isnan(Extended80VersDouble(VersExtended(std::nan("")).data())));
}

TEST(Extended80, EveryFiniteDoubleRoundTripsExactly) {
    // The fixed seed gives the same sequence on each run, so a failure can be reproduced.
    std::mt19937_64 alea(12345);
    // Random bit patterns would hardly ever hit these limits, so they are put in by hand.
    std::vector<double> valeurs = {std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::lowest(),
                                   std::numeric_limits<double>::min(),
                                   std::numeric_limits<double>::denorm_min(),
                                   -std::numeric_limits<double>::denorm_min(),
                                   0.1,
                                   41312.5};
    for (int i = 0; i < 200000; ++i) {
        double d = std::bit_cast<double>(alea());
        if (std::isfinite(d)) valeurs.push_back(d);
    }
    for (double d : valeurs) {
        double r = Extended80VersDouble(VersExtended(d).data());
        // Comparing bits rather than values also tells -0.0 from 0.0, which == treats as equal.
        ASSERT_EQ(std::bit_cast<uint64_t>(r), std::bit_cast<uint64_t>(d)) << d;
    }
}

#if defined(__x86_64__) || defined(__i386__)
// On x86 the compiler's long double is the same 80-bit format: an independent oracle.
TEST(Extended80, AgreesWithTheX87FormatBothWays) {
    std::mt19937_64 alea(777);
    for (int i = 0; i < 200000; ++i) {
        double d = std::bit_cast<double>(alea());
        if (!std::isfinite(d)) continue;
        long double ld = d;
        uint8_t natif[16] = {};
        // Only ten bytes of a long double carry the value; the rest is padding with no defined
        // content, so it's left out of the comparison.
        std::memcpy(natif, &ld, 10);
        ASSERT_EQ(std::memcmp(natif, VersExtended(d).data(), 10), 0) << d;
    }
    for (int i = 0; i < 200000; ++i) {
        // Random 80-bit values with exponents around the double range, rounded to double.
        uint8_t o[16] = {};
        uint64_t s = alea() | uint64_t(1) << 63;
        if (i % 7 == 0) s &= ~(uint64_t(1) << 63);  // denormals and unnormals too
        // This gives 15283 to 17482, that is true exponents from -1100 to 1099. The range
        // overshoots double at both ends, so overflow to infinity and underflow to zero are
        // covered as well as denormal results.
        int exp = int(alea() % 2200) + 16383 - 1100;
        if (i % 11 == 0) exp = 0;
        std::memcpy(o, &s, 8);
        uint16_t se = uint16_t(exp | (alea() & 1) << 15);
        std::memcpy(o + 8, &se, 2);
        long double ld;
        std::memcpy(&ld, o, 10);
        // With a zero exponent the leading bit may be either 0 or 1, and both forms are still
        // compared.
        if (exp != 0 && !(s >> 63)) continue;  // unnormals: not a valid x87 value to compare
        double attendu = double(ld);
        ASSERT_EQ(std::bit_cast<uint64_t>(Extended80VersDouble(o)), std::bit_cast<uint64_t>(attendu))
            << "exp " << exp << " s " << s;
    }
}
#endif
