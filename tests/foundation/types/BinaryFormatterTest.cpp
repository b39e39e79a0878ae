/*
 * Checks the binary formatter byte by byte, in its plain form and in the sized form that puts a
 * 4-byte size in front of values. Tests write through a formatter, take the stream's bytes with
 * Contenu, compare them with hexadecimal text and read them back through a Lecteur. The stream
 * carries no type marks, so reads must follow the order of the writes. A constructor flag chooses
 * between raising on a short transfer and answering -1. The later tests hold the shortcuts for
 * memory streams, in-place reads and direct text reads to the answers of the general path.
 */
#include <gtest/gtest.h>

#include <QtEndian>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/LoginCrypte.h"
#include "foundation/types/MotDePasse.h"
#include "support/Flux.h"

using namespace orv;
using namespace orv::literals;
using orv::test::Contenu;
using orv::test::Lecteur;

namespace orv {
// Values run from 0 to 2, so 3 and 7 serve below as out-of-range ones. Although the type is one
// byte wide, it is written on four: Mercredi gives 02000000.
enum class TJourEssai : uint8_t { Lundi, Mardi, Mercredi };
ORV_ENUMERATION(TJourEssai, "Lundi", "Mardi", "Mercredi");

// Ten values need ten bits, hence two bytes as a set: dv1 is bit 1 of the first byte and dv9 bit 1
// of the second, which gives 0202.
enum TDixValeurs { dv0, dv1, dv2, dv3, dv4, dv5, dv6, dv7, dv8, dv9 };
ORV_ENUMERATION(TDixValeurs, "dv0", "dv1", "dv2", "dv3", "dv4", "dv5", "dv6", "dv7", "dv8", "dv9");
}  // namespace orv

namespace {

// Named outside templates and generic lambdas: clang 14 leaves a consteval call inside them
// unevaluated.
constexpr TGUID kGuidFormatBinaire = "{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}"_guid;

// One write and the bytes it must leave. ecrire answers the formatter's byte count; its parameter
// is the base class, so the sized formatter is reached through the same call.
struct Vecteur {
    const char* nom;
    std::function<int32_t(TBinaryFormatter&)> ecrire;
    const char* hex;
};

}  // namespace

TEST(BinaryFormatter, WritesEveryDocumentedByteExample) {
    // Numbers go low byte first, and a string is its UTF-8 byte count, then its bytes. The same
    // true takes one byte through WriteBoolean and four through Ecrire, which writes a Boolean by
    // its type. A dynamic array is its element count followed by the elements.
    const Vecteur vecteurs[] = {
        {"string abc", [](auto& f) { return f.WriteString(u"abc"_qs); }, "03000000616263"},
        {"string e acute", [](auto& f) { return f.WriteString(u"é"_qs); }, "02000000C3A9"},
        {"empty string", [](auto& f) { return f.WriteString(QString()); }, "00000000"},
        {"nil object", [](auto& f) { return f.WriteObject(nullptr, TFSComplet::Format()); },
         "030000004E494C"},
        {"boolean", [](auto& f) { return f.WriteBoolean(true); }, "01"},
        {"integer", [](auto& f) { return f.WriteInteger(-2); }, "FEFFFFFF"},
        {"char", [](auto& f) { return f.WriteChar(u'A'); }, "4100"},
        {"double", [](auto& f) { return f.WriteDouble(1.0); }, "000000000000F03F"},
        {"single", [](auto& f) { return f.WriteSingle(1.5f); }, "0000C03F"},
        {"extended", [](auto& f) { return f.WriteExtended(1.0); }, "0000000000000080FF3F"},
        {"date-time", [](auto& f) { return f.WriteDateTime(41312.5); }, "00000000102CE440"},
        {"guid", [](auto& f) { return f.WriteGUID(kGuidFormatBinaire); }, "81359BC6CDA8B440A22A2E1B4DFB30B3"},
        {"enumeration", [](auto& f) { return f.Ecrire(TJourEssai::Mercredi); }, "02000000"},
        {"set",
         [](auto& f) {
             return f.Ecrire(TEnsemble<TDixValeurs>{dv1, dv9});
         },
         "0202"},
        {"dynamic array",
         [](auto& f) {
             return f.Ecrire(QList<int32_t>{5, -1});
         },
         "0200000005000000FFFFFFFF"},
        {"boolean by type", [](auto& f) { return f.Ecrire(true); }, "01000000"},
        {"int64", [](auto& f) { return f.WriteInt64(-2); }, "FEFFFFFFFFFFFFFF"},
        {"word", [](auto& f) { return f.WriteWord(0x1234); }, "3412"},
    };
    for (const Vecteur& v : vecteurs) {
        SCOPED_TRACE(v.nom);
        TBinaryFormatter f(TEncoding::UTF8(), true);
        QByteArray attendu = QByteArray::fromHex(v.hex);
        EXPECT_EQ(v.ecrire(f), attendu.size());
        // Compared as spaced hexadecimal text, so a failure prints bytes that can be read.
        EXPECT_EQ(Contenu(f).toHex(' ').toUpper(), attendu.toHex(' ').toUpper());
    }
}

TEST(BinaryFormatter, WithSizeWritesEveryDocumentedByteExample) {
    // A sized Integer is the size 4, then its four bytes. A string has no second size, because its
    // own byte count already plays that part: abc is the same 7 bytes as in the plain form.
    const Vecteur vecteurs[] = {
        {"integer", [](auto& f) { return f.WriteInteger(5); }, "0400000005000000"},
        {"boolean", [](auto& f) { return f.WriteBoolean(true); }, "0100000001"},
        {"string", [](auto& f) { return f.WriteString(u"abc"_qs); }, "03000000616263"},
        {"block",
         [](auto& f) {
             int32_t r = f.WriteBeginBlock();
             r += f.WriteInteger(5);
             // Closing answers for the whole block: 4 bytes of size plus the 8 of the sized
             // Integer, so 12.
             return f.WriteEndBlock();
         },
         "080000000400000005000000"},
        {"nested blocks",
         [](auto& f) {
             f.WriteBeginBlock();
             f.WriteBeginBlock();
             f.WriteInteger(5);
             f.WriteEndBlock();
             // The inner block takes 4 + 8 = 12 bytes, which is the outer size 0C; the outer end
             // then answers 16.
             return f.WriteEndBlock();
         },
         "0C000000080000000400000005000000"},
    };
    for (const Vecteur& v : vecteurs) {
        SCOPED_TRACE(v.nom);
        TBinaryFormatterWithSize f(TEncoding::UTF8(), true);
        QByteArray attendu = QByteArray::fromHex(v.hex);
        EXPECT_EQ(v.ecrire(f), attendu.size());
        EXPECT_EQ(Contenu(f).toHex(' ').toUpper(), attendu.toHex(' ').toUpper());
    }
}

// Writes a mix of every value kind, reads it back, compares.
template <class F>
void VerifierAllerRetour() {
    const TGUID guid = kGuidFormatBinaire;
    const QString texte = u"Écho 𝄞 ok"_qs;  // with a character outside the BMP
    F w(TEncoding::UTF8(), true);
    w.WriteBoolean(true);
    w.WriteChar(u'é');
    w.WriteShortInt(-5);
    w.WriteSmallInt(-300);
    w.WriteInteger(-70000);
    // Needs more than 32 bits, so a cut to an Integer would show.
    w.WriteInt64(-(int64_t(1) << 40));
    w.WriteByte(200);
    w.WriteWord(60000);
    w.WriteCardinal(4000000000u);
    w.WriteSingle(0.25f);
    w.WriteDouble(-3.75);
    // Below the smallest normal double, about 2.2e-308, so the subnormal range has to survive the
    // trip through the 80-bit format.
    w.WriteExtended(1e-310);
    w.WriteDateTime(41312.5);
    w.WriteString(texte);
    w.WriteGUID(guid);
    w.Ecrire(TEnsemble<TDixValeurs>{dv0, dv9});
    w.Ecrire(QList<QString>{u"a"_qs, QString(), u"ccc"_qs});
    w.Ecrire(Extended(2.5));
    w.WriteObject(nullptr, TFSComplet::Format());

    Lecteur<F> l(Contenu(w));
    auto& f = l.f;
    bool b = false;
    char16_t c = 0;
    int8_t i8 = 0;
    int16_t i16 = 0;
    int32_t i32 = 0;
    int64_t i64 = 0;
    uint8_t u8 = 0;
    uint16_t u16 = 0;
    uint32_t u32 = 0;
    float s = 0;
    double d = 0, e = 0, dt = 0;
    QString t;
    TGUID g;
    TEnsemble<TDixValeurs> ens;
    QList<QString> liste;
    Extended x;
    EXPECT_GT(f.ReadBoolean(b), 0);
    f.ReadChar(c);
    f.ReadShortInt(i8);
    f.ReadSmallInt(i16);
    f.ReadInteger(i32);
    f.ReadInt64(i64);
    f.ReadByte(u8);
    f.ReadWord(u16);
    f.ReadCardinal(u32);
    f.ReadSingle(s);
    f.ReadDouble(d);
    f.ReadExtended(e);
    f.ReadDateTime(dt);
    // The same count for both formatters, as strings carry no extra size.
    EXPECT_EQ(f.ReadString(t), 4 + texte.toUtf8().size());
    f.ReadGUID(g);
    f.Lire(ens);
    f.Lire(liste);
    f.Lire(x);
    EXPECT_EQ(f.ReadObject(TFSComplet::Format()), nullptr);
    EXPECT_TRUE(b);
    EXPECT_EQ(c, u'é');
    EXPECT_EQ(i8, -5);
    EXPECT_EQ(i16, -300);
    EXPECT_EQ(i32, -70000);
    EXPECT_EQ(i64, -(int64_t(1) << 40));
    EXPECT_EQ(u8, 200);
    EXPECT_EQ(u16, 60000);
    EXPECT_EQ(u32, 4000000000u);
    EXPECT_EQ(s, 0.25f);
    EXPECT_EQ(d, -3.75);
    EXPECT_EQ(e, 1e-310);
    EXPECT_EQ(dt, 41312.5);
    EXPECT_EQ(t, texte);
    EXPECT_EQ(g, guid);
    EXPECT_EQ(ens, (TEnsemble<TDixValeurs>{dv0, dv9}));
    EXPECT_EQ(liste, (QList<QString>{u"a"_qs, QString(), u"ccc"_qs}));
    EXPECT_EQ(double(x), 2.5);
    // Nothing is left over: the reads together took exactly what the writes put down.
    EXPECT_EQ(l.flux.Reste(), 0);
}

TEST(BinaryFormatter, ReadsBackEveryValueKind) {
    VerifierAllerRetour<TBinaryFormatter>();
}
TEST(BinaryFormatter, WithSizeReadsBackEveryValueKind) {
    VerifierAllerRetour<TBinaryFormatterWithSize>();
}

TEST(BinaryFormatter, TextReadWithAnotherEncodingDiffers) {
    TBinaryFormatter w(TEncoding::Unicode(), true);
    w.WriteString(u"é"_qs);
    // The stream does not record its encoding, so a reader set to another one gets other text
    // instead of an error.
    Lecteur l(Contenu(w));
    QString t;
    l.f.ReadString(t);
    EXPECT_NE(t, u"é"_qs);
}

TEST(BinaryFormatter, NegativeOrZeroStringCountReadsAsEmpty) {
    // FFFFFFFF is the count -1. Both counts read as an empty text and take their own 4 bytes only.
    for (const char* hex : {"FFFFFFFF", "00000000"}) {
        Lecteur l(QByteArray::fromHex(hex));
        QString t = u"avant"_qs;
        EXPECT_EQ(l.f.ReadString(t), 4);
        EXPECT_TRUE(t.isEmpty());
        EXPECT_FALSE(t.isNull());  // as every encoding decodes no bytes
    }
}

// A text read into a string whose storage is shared, or its own, leaves every copy as it was.
TEST(BinaryFormatter, ReadingATextLeavesCopiesOfTheTargetAlone) {
    for (bool partage : {true, false}) {
        TBinaryFormatter w(TEncoding::UTF8(), true);
        w.WriteString(u"xy"_qs);
        w.WriteString(u"été"_qs);
        Lecteur l(Contenu(w));
        // Eight characters leave room for both texts, so a read may reuse the storage; when copie
        // shares it, writing there would change copie too.
        QString t = QString::fromLatin1("abcdefgh");
        const QString copie = partage ? t : QString::fromLatin1("abcdefgh");
        l.f.ReadString(t);
        EXPECT_EQ(t, u"xy"_qs);
        l.f.ReadString(t);
        EXPECT_EQ(t, u"été"_qs);
        EXPECT_EQ(copie, u"abcdefgh"_qs);
    }
}

TEST(BinaryFormatter, ShortReadsRaiseOrAnswerMinusOne) {
    {
        Lecteur l(QByteArray::fromHex("0102"));
        int32_t v = 7;
        try {
            l.f.ReadInteger(v);
            FAIL() << "no exception";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), u"Erreur de lecture du flux"_qs);
        }
    }
    {
        Lecteur l(QByteArray::fromHex("0102"), false);
        int32_t v = 7;
        EXPECT_EQ(l.f.ReadInteger(v), -1);
        // A failed read leaves the target as it was; callers that do not raise must look at the
        // answer.
        EXPECT_EQ(v, 7);
        uint32_t w = 9;
        EXPECT_EQ(l.f.ReadLongWord(w), -1);
        EXPECT_EQ(w, 9u);
    }
}

// A stream that accepts no byte.
class TFluxPlein : public TStream {
public:
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
};

TEST(BinaryFormatter, ShortWritesRaiseOrAnswerMinusOne) {
    TFluxPlein plein;
    TBinaryFormatter muet(TEncoding::UTF8(), false, &plein);
    EXPECT_EQ(muet.WriteInteger(1), -1);
    EXPECT_EQ(muet.WriteString(u"abc"_qs), -1);
    TBinaryFormatter f(TEncoding::UTF8(), true, &plein);
    try {
        f.WriteDouble(1);
        FAIL() << "no exception";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), u"Erreur d'écriture dans le flux"_qs);
    }
}

TEST(BinaryFormatter, CountsBeyondTheStreamAreReadErrorsNotAllocations) {
    // A string, a stream and a dynamic array announcing 2^31-1 bytes or elements.
    {
        Lecteur l(QByteArray::fromHex("FFFFFF7F616263"), false);
        // The flag is false, yet this raises: the count is held against the bytes that remain
        // before any room is made for it. Here 2^31-1 bytes are announced and three follow.
        QString t;
        EXPECT_THROW(l.f.ReadString(t), EReadError);
    }
    {
        Lecteur l(QByteArray::fromHex("FFFFFF7F616263"), false);
        TMemoryStream cible;
        EXPECT_THROW(l.f.ReadStream(cible), EReadError);
        EXPECT_EQ(cible.Size(), 0);
    }
    {
        Lecteur l(QByteArray::fromHex("FFFFFF7F0100000002000000"), false);
        QList<int32_t> v;
        EXPECT_THROW(l.f.Lire(v), EReadError);
        EXPECT_TRUE(v.isEmpty());
    }
    {
        // Three Integers announced, two present.
        Lecteur l(QByteArray::fromHex("030000000100000002000000"));
        // Three Integers need 12 bytes and 8 remain.
        std::vector<int32_t> v;
        EXPECT_THROW(l.f.Lire(v), EReadError);
    }
}

TEST(BinaryFormatter, DynamicArrayIsNotSizedFromAnUnreadCount) {
    Lecteur l(QByteArray::fromHex("0100"), false);
    QList<int32_t> v{1, 2, 3};
    // Here the count itself is cut short, an ordinary short read: the answer is -1 and the three
    // old elements stay.
    EXPECT_EQ(l.f.Lire(v), -1);
    EXPECT_EQ(v.size(), 3);
}

TEST(BinaryFormatter, NegativeArrayCountIsARangeError) {
    Lecteur l(QByteArray::fromHex("FFFFFFFF"));
    QList<int32_t> v;
    // The count is -1. A string takes a negative count as empty; an array raises, and a range
    // error rather than a read error.
    EXPECT_THROW(l.f.Lire(v), ERangeError);
}

TEST(BinaryFormatter, EnumerationOutOfRangeIsARangeErrorEvenWithoutRaising) {
    // The bytes are all there and only the value 3 is past Mercredi, 2, so this raises even with
    // the flag false.
    Lecteur l(QByteArray::fromHex("03000000"), false);
    TJourEssai j = TJourEssai::Lundi;
    try {
        l.f.Lire(j);
        FAIL() << "no exception";
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), u"Erreur de lecture du flux"_qs);
    }
    TBinaryFormatter w(TEncoding::UTF8(), true);
    try {
        w.Ecrire(TJourEssai(7));
        FAIL() << "no exception";
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), u"Erreur d'écriture dans le flux"_qs);
    }
    TBinaryFormatter muet(TEncoding::UTF8(), false);
    // Writing differs from reading: with the flag false, the value 7 goes out on its four bytes.
    EXPECT_EQ(muet.Ecrire(TJourEssai(7)), 4);
}

TEST(BinaryFormatter, SetOfThreeToTwelveTakesTwoBytesAndRefusesStrayBits) {
    using TEns = TEnsembleOrdinal<3, 12>;
    // The bit number is the value itself, not its distance from 3: value 3 is bit 3 of the first
    // byte, 08, and 12 is bit 4 of the second, 10.
    TBinaryFormatter w(TEncoding::UTF8(), true);
    EXPECT_EQ(w.Ecrire(TEns{3, 12}), 2);
    EXPECT_EQ(Contenu(w).toHex(), QByteArray("0810"));
    for (const char* hex : {"0C10", "0820", "0880"}) {  // bit 2, bit 13, bit 15
        SCOPED_TRACE(hex);
        Lecteur l(QByteArray::fromHex(hex), false);
        TEns e;
        EXPECT_THROW(l.f.Lire(e), ERangeError);
    }
    // Bits 3 to 7 make F8 and bits 8 to 12 make 1F: the full set.
    Lecteur l(QByteArray::fromHex("F81F"));
    TEns e;
    EXPECT_EQ(l.f.Lire(e), 2);
    for (int64_t i = 3; i <= 12; ++i) EXPECT_TRUE(e.Contient(i));
}

TEST(BinaryFormatter, UnsupportedKindsNameTheFormatterAndTheKind) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    // TGUID is a record to Read and Write; it goes through WriteGUID and ReadGUID, or the GUID
    // serialiser, instead.
    TGUID g;
    try {
        f.Read(&g, TypeInfo<TGUID>());
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"TBinaryFormatter.Read () ne sait pas lire une donnée de type tkRecord"_qs);
    }
    try {
        f.Write(&g, TypeInfo<TGUID>());
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  u"TBinaryFormatter.Write () ne sait pas écrire une donnée de type tkRecord"_qs);
    }
}

TEST(BinaryFormatter, CurrencyWritesNothing) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    // Answers 0, not -1: a Currency is passed over without an error and leaves no trace in the
    // stream.
    EXPECT_EQ(f.Ecrire(Currency{12345}), 0);
    EXPECT_TRUE(Contenu(f).isEmpty());
}

TEST(BinaryFormatter, DynamicArrayWithoutElementTypeRaisesBeforeWriting) {
    // Works on a copy, so that the description TypeInfo points to stays intact for the other
    // tests.
    TypeDesc t = *TypeInfo<QList<int32_t>>();
    t.Element = nullptr;
    TBinaryFormatter f(TEncoding::UTF8(), true);
    QList<int32_t> v{1};
    try {
        f.Write(&v, &t);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(
            e.Message(),
            u"Les éléments d'un tableau de type TArray<Integer> n'ont pas d'informations de type à l'exécution"_qs);
    }
    // Even the count is held back: the element type is checked first.
    EXPECT_TRUE(Contenu(f).isEmpty());
}

TEST(BinaryFormatterWithSize, MismatchedSizeRaisesOrSkipsToTheNextValue) {
    TBinaryFormatterWithSize w(TEncoding::UTF8(), true);
    w.WriteWord(7);
    w.WriteInteger(42);
    {
        Lecteur<TBinaryFormatterWithSize> l(Contenu(w), false);
        int32_t v = 0;
        // The stored size is 2, not 4: the read fails but skips those 2 bytes, so the next one
        // starts on the Integer's size.
        EXPECT_EQ(l.f.ReadInteger(v), -1);
        EXPECT_EQ(l.f.ReadInteger(v), 8);
        EXPECT_EQ(v, 42);
    }
    {
        Lecteur<TBinaryFormatterWithSize> l(Contenu(w), true);
        int32_t v = 0;
        EXPECT_THROW(l.f.ReadInteger(v), EReadError);
    }
    {
        // A negative or oversized stored size never moves backwards nor past the end.
        Lecteur<TBinaryFormatterWithSize> l(QByteArray::fromHex("FCFFFFFF01020304"), false);
        // FCFFFFFF is -4 as a size. The four bytes left, taken as the next size, give 67305985,
        // far more than the stream holds. Both reads answer -1 and the stream finishes at its end.
        int32_t v = 0;
        EXPECT_EQ(l.f.ReadInteger(v), -1);
        EXPECT_EQ(l.f.ReadInteger(v), -1);
        EXPECT_EQ(l.flux.Reste(), 0);
    }
}

TEST(BinaryFormatterWithSize, ByteArraysOfGrowingLengthsReadBack) {
    // Each byte is a sized value of its own, 5 bytes; a later, longer array once passed
    // for a count the stream could not hold.
    const QByteArray valeurs[] = {"ab", "0123456789", QByteArray(300, 'x')};
    TBinaryFormatterWithSize w(TEncoding::UTF8(), true);
    for (const QByteArray& v : valeurs) w.Ecrire(v);
    Lecteur<TBinaryFormatterWithSize> l(Contenu(w));
    for (const QByteArray& attendu : valeurs) {
        QByteArray lu;
        // 8 bytes for the sized count, then 5 per byte: "ab" takes 18 and the 300 bytes take 1508.
        EXPECT_EQ(l.f.Lire(lu), 8 + 5 * attendu.size());
        EXPECT_EQ(lu, attendu);
    }
    EXPECT_EQ(l.flux.Reste(), 0);
    // A count beyond what remains is still refused before anything is sized.
    Lecteur<TBinaryFormatterWithSize> court(QByteArray::fromHex("04000000000100000400000061626364"));
    QByteArray lu;
    // The count is 256 with 8 bytes behind it, while each element needs at least 4 for its size.
    EXPECT_THROW(court.f.Lire(lu), EReadError);
}

namespace {

// One-byte elements of dynamic and fixed arrays, in both formatters: the plain one writes
// the bytes bare, the sized one each byte as its own sized value, with nothing in front
// of a fixed array and only the sized count in front of a dynamic one.
struct CasTableauOctets {
    const char* Nom;
    std::function<int32_t(IFormatterTypesSimples&)> Ecrire;
    std::function<QByteArray(IFormatterTypesSimples&, int32_t&)> Lire;  // the elements read
    const char* Simple;
    const char* AvecTaille;
};

// The signed values are the same bytes: -123 is 85 and -43 is D5. With sizes, the dynamic form
// takes 8 + 3 * 5 = 23 bytes and the fixed one 15.
const CasTableauOctets CasTableauxOctets[] = {
    {"dynamique", [](IFormatterTypesSimples& f) { return f.Ecrire(QByteArray::fromHex("8572D5")); },
     [](IFormatterTypesSimples& f, int32_t& r) {
         QByteArray v;
         r = f.Lire(v);
         return v;
     },
     "03000000 8572D5", "04000000 03000000 01000000 85 01000000 72 01000000 D5"},
    {"fixe",
     [](IFormatterTypesSimples& f) {
         return f.Ecrire(std::array<uint8_t, 3>{133, 114, 213});
     },
     [](IFormatterTypesSimples& f, int32_t& r) {
         std::array<uint8_t, 3> v{};
         r = f.Lire(v);
         return QByteArray(reinterpret_cast<const char*>(v.data()), 3);
     },
     "8572D5", "01000000 85 01000000 72 01000000 D5"},
    {"fixe signé",
     [](IFormatterTypesSimples& f) {
         return f.Ecrire(std::array<int8_t, 3>{-123, 114, -43});
     },
     [](IFormatterTypesSimples& f, int32_t& r) {
         std::array<int8_t, 3> v{};
         r = f.Lire(v);
         return QByteArray(reinterpret_cast<const char*>(v.data()), 3);
     },
     "8572D5", "01000000 85 01000000 72 01000000 D5"},
};

}  // namespace

TEST(BinaryFormatterWithSize, OneByteArraysCarryTheSizeOfEveryElement) {
    const QByteArray elements = QByteArray::fromHex("8572D5");
    for (const CasTableauOctets& c : CasTableauxOctets) {
        SCOPED_TRACE(c.Nom);
        // fromHex skips the spaces that group the bytes in the table.
        const QByteArray simple = QByteArray::fromHex(c.Simple);
        const QByteArray avecTaille = QByteArray::fromHex(c.AvecTaille);
        TBinaryFormatter fs(TEncoding::UTF8(), true);
        EXPECT_EQ(c.Ecrire(fs), simple.size());
        EXPECT_EQ(Contenu(fs).toHex(), simple.toHex());
        TBinaryFormatterWithSize ft(TEncoding::UTF8(), true);
        EXPECT_EQ(c.Ecrire(ft), avecTaille.size());
        EXPECT_EQ(Contenu(ft).toHex(), avecTaille.toHex());

        int32_t r = 0;
        Lecteur ls(simple);
        EXPECT_EQ(c.Lire(ls.f, r), elements);
        EXPECT_EQ(r, simple.size());
        Lecteur<TBinaryFormatterWithSize> lt(avecTaille);
        EXPECT_EQ(c.Lire(lt.f, r), elements);
        EXPECT_EQ(r, avecTaille.size());
        EXPECT_EQ(lt.flux.Reste(), 0);
        // The sized reader refuses the plain form.
        Lecteur<TBinaryFormatterWithSize> brut(simple);
        // The dynamic case shows a size of 3 where the count needs 4; the fixed one has only three
        // bytes, too few for a size.
        EXPECT_THROW(c.Lire(brut.f, r), EReadError);
    }
    // The one-block form of a dynamic array: one sized run after the count.
    Lecteur<TBinaryFormatterWithSize> bloc(QByteArray::fromHex("04000000 03000000 03000000 8572D5"));
    // After the count 3 only 7 bytes remain, while three sized bytes take 15, so this form is
    // refused.
    QByteArray lu;
    EXPECT_THROW(bloc.f.Lire(lu), EReadError);
}

TEST(BinaryFormatterWithSize, ReadsNestedBlocksAndRefusesUnbalancedEnds) {
    TBinaryFormatterWithSize w(TEncoding::UTF8(), true);
    // With no block open, an end answers -1 and, as the reads below show, leaves nothing in the
    // stream.
    EXPECT_EQ(w.WriteEndBlock(), -1);
    w.WriteBeginBlock();
    w.WriteString(u"dehors"_qs);
    w.WriteBeginBlock();
    w.WriteInteger(5);
    w.WriteEndBlock();
    w.WriteEndBlock();
    w.WriteBoolean(true);

    Lecteur<TBinaryFormatterWithSize> l(Contenu(w));
    auto& f = l.f;
    EXPECT_EQ(f.ReadEndBlock(), -1);
    QString t;
    int32_t v = 0;
    bool b = false;
    // The answer covers the block with its own size: 4, then the string's 4 + 6, then the inner
    // block's 4 + 8, in all 26.
    EXPECT_EQ(f.ReadBeginBlock(), 4 + 10 + 4 + 8);
    EXPECT_EQ(f.Profondeur(), 1);
    f.ReadString(t);
    EXPECT_EQ(f.ReadBeginBlock(), 12);
    f.ReadInteger(v);
    // Blocks close from the inside out, and each end answers 0 here because its content has been
    // read.
    EXPECT_EQ(f.ReadEndBlock(), 0);
    EXPECT_EQ(f.ReadEndBlock(), 0);
    EXPECT_EQ(f.ReadBoolean(b), 5);
    EXPECT_EQ(t, u"dehors"_qs);
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(b);
}

namespace {

// Sees every buffer transfer: a descendant that changes WriteBuffer or ReadBuffer
// takes the general path, value by value.
class TBinaryFormatterEspion : public TBinaryFormatter {
public:
    using TBinaryFormatter::TBinaryFormatter;
    // Counts the call, then lets the base do the work, so the bytes are the same and only the path
    // differs.
    int32_t WriteBuffer(const void* tampon, int32_t n) override {
        ++appels;
        return TBinaryFormatter::WriteBuffer(tampon, n);
    }
    int32_t ReadBuffer(void* tampon, int32_t n) override {
        ++appels;
        return TBinaryFormatter::ReadBuffer(tampon, n);
    }
    int appels = 0;
};

// The cases sit on edges of UTF-8: a null character, U+07FF and U+0800 where two bytes become
// three, the last code point, and surrogates with no partner. An empty text comes first.
const QString TextesDifficiles[] = {
    QString(),
    u"salle 12"_qs,
    u"é€"_qs,
    u"Amphithéâtre Descartes"_qs,
    u"𝄞 hors du plan de base"_qs,
    QString(QChar(0)) + u"nul"_qs,
    QString(QChar(0x7FF)) + QChar(0x800) + QChar(0xFFFF) + QChar(0xFFFE) + QChar(0xE000),
    QString(QChar(0xDBFF)) + QChar(0xDFFF),  // U+10FFFF
    u"fin "_qs + QChar(0xD800),              // lone high surrogate at the end
    QString(QChar(0xD800)) + u"x"_qs,        // lone high surrogate inside
    QString(QChar(0xDC00)) + QChar(0xD800),  // reversed pair
};

// Writes, overwrites, writes past the end, reads back and reads short, logging every
// answer, value and position: the memory stream's fast path must match the general one.
template <class F>
QStringList Parcours(F& f, TMemoryStream& flux) {
    QStringList j;
    // Writes log an empty value and reads the value obtained, after the answer.
    auto note = [&](int32_t r, const QString& v) { j << QString::number(r) + u' ' + v; };
    // Enough to grow the stream several times, values straddling each growth.
    for (int i = 0; i < 120; ++i) {
        note(f.WriteBoolean(i % 3 == 0), {});
        note(f.WriteChar(char16_t(0xE9 + i)), {});
        note(f.WriteShortInt(int8_t(-i)), {});
        note(f.WriteSmallInt(int16_t(-300 * i)), {});
        note(f.WriteInteger(-70000 * i), {});
        note(f.WriteInt64(-(int64_t(i) << 40)), {});
        // The cast keeps the low byte, so the value wraps from 255 to 0 when i reaches 56.
        note(f.WriteByte(uint8_t(200 + i)), {});
        note(f.WriteWord(uint16_t(60000 + i)), {});
        note(f.WriteCardinal(4000000000u + i), {});
        note(f.WriteSingle(0.25f * i), {});
        note(f.WriteDouble(-3.75 * i), {});
        note(f.WriteExtended(1e-300 * i), {});
        note(f.WriteGUID(kGuidFormatBinaire), {});
        // The texts come round in turn; 120 passes reach each of the eleven at least ten times.
        note(f.WriteString(TextesDifficiles[i % std::size(TextesDifficiles)]), {});
    }
    const int64_t taille = flux.Size();
    flux.SetPosition(3);  // over existing bytes: the size stays
    // These 4 bytes and the string's 10 cover offsets 3 to 16, within the fixed-size values of the
    // first pass, which come before its string. The read loop therefore stays in step, though some
    // of the first values differ from those written.
    note(f.WriteInteger(0x11223344), {});
    note(f.WriteString(u"é𝄞"_qs), {});
    j << QString::number(flux.Size() - taille);
    flux.Seek(5, TSeekOrigin::soEnd);  // past the end: a gap, then the value
    note(f.WriteWord(0xBEEF), {});
    // The whole content goes into the log, so the bytes of the gap are compared as well.
    j << QString::number(flux.Size()) << QString::fromLatin1(flux.Donnees().toHex());

    // The same order as the writes, from the start; targets begin with known values, so one left
    // alone shows in the log.
    flux.SetPosition(0);
    for (int i = 0; i < 120; ++i) {
        bool b = false;
        char16_t c = 0;
        int8_t i8 = 0;
        int16_t i16 = 0;
        int32_t i32 = 0;
        int64_t i64 = 0;
        uint8_t u8 = 0;
        uint16_t u16 = 0;
        uint32_t u32 = 0;
        float s = 0;
        double d = 0, e = 0;
        TGUID g;
        QString t = u"avant"_qs;
        note(f.ReadBoolean(b), QString::number(b));
        note(f.ReadChar(c), QString::number(c));
        note(f.ReadShortInt(i8), QString::number(i8));
        note(f.ReadSmallInt(i16), QString::number(i16));
        note(f.ReadInteger(i32), QString::number(i32));
        note(f.ReadInt64(i64), QString::number(i64));
        note(f.ReadByte(u8), QString::number(u8));
        note(f.ReadWord(u16), QString::number(u16));
        note(f.ReadCardinal(u32), QString::number(u32));
        note(f.ReadSingle(s), QString::number(s));
        note(f.ReadDouble(d), QString::number(d));
        note(f.ReadExtended(e), QString::number(e));
        note(f.ReadGUID(g), g.ToString());
        note(f.ReadString(t), t);
    }
    // Short reads: the value is left alone and the stream ends up at its end.
    for (int64_t reste : {4, 2, 0}) {
        flux.Seek(-reste, TSeekOrigin::soEnd);
        // With 4 bytes left the first read succeeds and the second fails; with 2 or 0 both fail
        // and v stays 7.
        int32_t v = 7;
        note(f.ReadInteger(v), QString::number(v));
        note(f.ReadInteger(v), QString::number(v));
        j << QString::number(flux.Reste());
    }
    flux.Seek(-2, TSeekOrigin::soEnd);
    double d = 7;
    note(f.ReadExtended(d), QString::number(d));
    QString t = u"avant"_qs;
    note(f.ReadString(t), t);
    return j;
}

}  // namespace

TEST(BinaryFormatter, MemoryStreamFastPathMatchesTheGeneralPath) {
    TMemoryStream rapide, general;
    TBinaryFormatter f(TEncoding::UTF8(), false, &rapide);
    TBinaryFormatterEspion g(TEncoding::UTF8(), false, &general);
    // The general path runs first and gives the reference; each run has its own stream, as
    // Parcours moves and fills it.
    const QStringList attendu = Parcours(g, general);
    EXPECT_GT(g.appels, 0);  // the descendant's override was called
    const QStringList obtenu = Parcours(f, rapide);
    // ASSERT, not EXPECT: with a shorter log the loop would index past its end.
    ASSERT_EQ(obtenu.size(), attendu.size());
    for (qsizetype i = 0; i < attendu.size(); ++i) EXPECT_EQ(obtenu[i], attendu[i]) << "entry " << i;
}

TEST(BinaryFormatter, StringsAreTheEncodingsOwnBytesEitherWay) {
    const TEncoding* utf8 = TEncoding::UTF8();
    for (const QString& s : TextesDifficiles) {
        SCOPED_TRACE(s.toUtf8().toHex().toStdString());
        const QByteArray octets = utf8->GetBytes(s);
        TBinaryFormatter w(TEncoding::UTF8(), true);
        EXPECT_EQ(w.WriteString(s), 4 + octets.size());
        // Builds the count by hand, 4 bytes low byte first, so that the expected bytes owe nothing
        // to the formatter.
        QByteArray attendu(4, '\0');
        qToLittleEndian(int32_t(octets.size()), attendu.data());
        EXPECT_EQ(Contenu(w).toHex(), (attendu + octets).toHex());
    }
    // Bytes that are not valid UTF-8 read as the encoding decodes them; so do the two-byte
    // sequences of accented letters, which are decoded without it, and what borders them.
    for (const char* hex :
         {"C3", "FF", "E282", "61C3A962", "EDA080", "F4908080", "C0AF", "6162636465666768C3",
          "61626364656667C3A9", "C2A0", "DFBF", "C3A9C3", "C328", "C1BF", "C3A9E282AC", "C3A980", "C3C3A9"}) {
        // C3 alone lacks its second byte, C0AF is longer than its code point needs, EDA080 encodes
        // a surrogate and F4908080 lies past U+10FFFF. C2A0 and DFBF are valid two-byte sequences.
        SCOPED_TRACE(hex);
        const QByteArray octets = QByteArray::fromHex(hex);
        QByteArray flux(4, '\0');
        qToLittleEndian(int32_t(octets.size()), flux.data());
        Lecteur l(flux + octets);
        QString t;
        EXPECT_EQ(l.f.ReadString(t), 4 + octets.size());
        EXPECT_EQ(t, utf8->GetString(octets));
        EXPECT_EQ(l.flux.Reste(), 0);
    }
}

namespace {

// The same text through the memory stream's fast path, through a descendant that sees
// every buffer (the general path), and through the sized formatter.
template <class F>
std::unique_ptr<TBinaryFormatter> NouveauFormatter(TMemoryStream* flux, bool raise = true) {
    // Default arguments do not pass through a function pointer, so callers using the table give
    // raise themselves.
    return std::make_unique<F>(TEncoding::UTF8(), raise, flux);
}
const struct {
    const char* nom;
    std::unique_ptr<TBinaryFormatter> (*creer)(TMemoryStream*, bool);
} Formatters[] = {
    {"direct", NouveauFormatter<TBinaryFormatter>},
    {"general", NouveauFormatter<TBinaryFormatterEspion>},
    {"sized", NouveauFormatter<TBinaryFormatterWithSize>},
};

}  // namespace

TEST(BinaryFormatter, TextsKeepALeadingByteOrderMark) {
    // U+FEFF takes three bytes in UTF-8, EFBBBF. A decoder that strips it as a mark would lose the
    // first character of the text and break the comparison.
    const QChar bom(0xFEFF);
    const struct {
        QString texte;
        const char* hex;
    } cas[] = {
        {bom + u"abc"_qs, "06000000EFBBBF616263"},    {QString(bom), "03000000EFBBBF"},
        {QString(bom) + bom, "06000000EFBBBFEFBBBF"}, {bom + u"é"_qs, "05000000EFBBBFC3A9"},
        {u"a"_qs + bom, "0400000061EFBBBF"},
    };
    for (const auto& formatter : Formatters)
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(formatter.nom) + " " + c.hex);
            TMemoryStream w;
            formatter.creer(&w, true)->WriteString(c.texte);
            EXPECT_EQ(w.Donnees().toHex().toUpper(), QByteArray(c.hex));

            TMemoryStream r;
            r.Charger(QByteArray::fromHex(c.hex));
            QString t;
            EXPECT_EQ(formatter.creer(&r, true)->ReadString(t), int32_t(r.Size()));
            EXPECT_EQ(t, c.texte);
        }
}

TEST(BinaryFormatter, ALoneSurrogateIsWrittenAsTheReplacementCharacterWhereverItStands) {
    // UTF-8 has no form for half a pair, so each half becomes U+FFFD, EFBFBD. A reversed pair
    // gives two of them.
    const QChar haut(0xD800), bas(0xDC00);
    const struct {
        const char* nom;
        QStringList textes;  // written one after the other
        const char* hex;
    } cas[] = {
        {"high at the end", {u"fin "_qs + haut}, "0700000066696E20EFBFBD"},
        {"high alone", {QString(haut)}, "03000000EFBFBD"},
        {"high inside", {haut + u"x"_qs}, "04000000EFBFBD78"},
        {"low alone", {QString(bas)}, "03000000EFBFBD"},
        {"reversed pair", {bas + QString(haut)}, "06000000EFBFBDEFBFBD"},
        {"halves of a pair in two strings",
         {u"a"_qs + QChar(0xD834), QChar(0xDD1E) + u"b"_qs},
         "0400000061EFBFBD04000000EFBFBD62"},
    };
    for (const auto& formatter : Formatters)
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(formatter.nom) + " " + c.nom);
            TMemoryStream w;
            auto f = formatter.creer(&w, true);
            // One formatter writes all the texts of a case: D834 at the end of one string must not
            // join DD1E at the start of the next.
            for (const QString& t : c.textes) f->WriteString(t);
            EXPECT_EQ(w.Donnees().toHex().toUpper(), QByteArray(c.hex));
        }
}

namespace {

// A stream that takes `place` bytes, then no more.
class TFluxBorne : public TStream {
public:
    explicit TFluxBorne(int64_t place) : m_place(place) {}
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void*, int64_t n) override {
        // Takes part of the bytes when not all of them fit, and answers how many, as a stream that
        // fills up does.
        const int64_t pris = std::min(n, m_place);
        m_place -= pris;
        return pris;
    }
    int64_t Seek(int64_t, TSeekOrigin) override { return 0; }

private:
    int64_t m_place;
};

// Bytes to read through a stream that is not a memory stream.
class TFluxLecture : public TStream {
public:
    explicit TFluxLecture(const QByteArray& octets) { m_octets.Charger(octets); }
    int64_t Read(void* tampon, int64_t n) override { return m_octets.Read(tampon, n); }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origine) override { return m_octets.Seek(offset, origine); }

private:
    TMemoryStream m_octets;
};

}  // namespace

TEST(BinaryFormatter, ABodyThatCannotBeWrittenRaisesOrAnswersMinusOneForStringsAndStreamsAlike) {
    // Room for the size, not for the body.
    const struct {
        const char* nom;
        std::function<int32_t(TBinaryFormatter&)> ecrire;
    } cas[] = {
        {"string", [](TBinaryFormatter& f) { return f.WriteString(u"abc"_qs); }},
        {"memory stream",
         [](TBinaryFormatter& f) {
             TMemoryStream s;
             s.Charger("abc");
             return f.WriteStream(s);
         }},
        {"other stream",
         [](TBinaryFormatter& f) {
             TFluxLecture s("abc");
             return f.WriteStream(s);
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Four bytes hold the count exactly, so the failure falls on the body; the answer must
        // then be -1, not the 4 bytes already out.
        TFluxBorne muet(4);
        TBinaryFormatter f(TEncoding::UTF8(), false, &muet);
        EXPECT_EQ(c.ecrire(f), -1);
        // A new stream, since the first has no room left.
        TFluxBorne bruyant(4);
        TBinaryFormatter g(TEncoding::UTF8(), true, &bruyant);
        EXPECT_THROW(c.ecrire(g), EWriteError);
    }
}

TEST(BinaryFormatterWithSize, ReadsEveryArrayElementAndSkipsTheOnesThatFail) {
    // An Integer array, then the Integer 42. A sized value takes 4 bytes of size, then
    // its bytes; one whose size is not 4 is skipped by that size.
    const struct {
        const char* nom;
        const char* hex;
        // Bytes read when every element is sound, as 8 for the count and 2 * 8 for the elements
        // make 24; otherwise -1.
        int32_t resultat;
        // What the array holds after the read: a failed element stays 0, and the ones after it are
        // still read.
        std::vector<int32_t> elements;
    } cas[] = {
        {"all sound", "04000000 02000000  04000000 05000000  04000000 06000000", 24, {5, 6}},
        {"second stored as a Word",
         "04000000 03000000  04000000 05000000  02000000 0700  04000000 09000000",
         -1,
         {5, 0, 9}},
        {"first stored with 8 bytes",
         "04000000 02000000  08000000 0102030405060708  04000000 06000000",
         -1,
         {0, 6}},
        // Each element then takes its size alone: the count fits the stream.
        {"every element empty", "04000000 03000000  00000000  00000000  00000000", -1, {0, 0, 0}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Lecteur<TBinaryFormatterWithSize> l(QByteArray::fromHex(QByteArray(c.hex) + "  04000000 2A000000"),
                                            false);
        std::vector<int32_t> v;
        // In the Word case, 5 is read, the size 2 does not match and its 2 bytes are skipped, then
        // 9 is read; one failure is enough for -1.
        EXPECT_EQ(l.f.Lire(v), c.resultat);
        EXPECT_EQ(v, c.elements);
        int32_t apres = 0;
        // Reaching 42 shows that the skips ended exactly where the array does.
        EXPECT_EQ(l.f.ReadInteger(apres), 8);
        EXPECT_EQ(apres, 42);
        EXPECT_EQ(l.flux.Reste(), 0);
    }
    {
        // Raising, the mismatch is the error.
        Lecteur<TBinaryFormatterWithSize> l(
            QByteArray::fromHex("04000000 02000000  04000000 05000000  02000000 0700"));
        std::vector<int32_t> v;
        EXPECT_THROW(l.f.Lire(v), EReadError);
    }
    {
        // Four elements cannot fit in 12 bytes, even as sizes alone.
        Lecteur<TBinaryFormatterWithSize> l(
            QByteArray::fromHex("04000000 04000000  00000000  00000000  00000000"), false);
        std::vector<int32_t> v;
        // Four sizes alone take 16 bytes, so even empty elements do not fit; three, in the table
        // above, fit exactly and are tried one by one.
        EXPECT_THROW(l.f.Lire(v), EReadError);
        EXPECT_TRUE(v.empty());
    }
}

TEST(BinaryFormatter, FixedArraysAreExactlyTheirElementsWithoutACount) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    const std::array<int16_t, 3> mots{1, -2, 0x0304};
    // Three elements of 2 bytes; a dynamic array would add a 4-byte count.
    EXPECT_EQ(f.Write(&mots, TypeInfo<std::array<int16_t, 3>>()), 6);
    EXPECT_EQ(Contenu(f).toHex(), QByteArray("0100feff0403"));

    // Logins and passwords: their scrambled bytes, 68 and 28 of them.
    TypeLoginCrypte login;
    login.DepuisChaine(u"Dupont"_qs);
    TypeMotDePasseCrypte motDePasse;
    motDePasse.SetValeur(u"secret"_qs);
    TBinaryFormatter g(TEncoding::UTF8(), true);
    EXPECT_EQ(SerialiserValeur(g, *TypeInfo<TypeLoginCrypte>(), &login), 68);
    EXPECT_EQ(SerialiserValeur(g, *TypeInfo<TypeMotDePasseCrypte>(), &motDePasse), 28);
    const QByteArray octets = Contenu(g);
    // The scrambled bytes go out as they stand, login first, with no count between them.
    EXPECT_EQ(octets, QByteArray(reinterpret_cast<const char*>(login.FValeurCryptee.data()), 68) +
                          QByteArray(reinterpret_cast<const char*>(motDePasse.FValeurCryptee.data()), 28));

    Lecteur l(octets);
    TypeLoginCrypte loginLu;
    TypeMotDePasseCrypte motDePasseLu;
    EXPECT_EQ(DeserialiserValeur(l.f, *TypeInfo<TypeLoginCrypte>(), &loginLu), 68);
    EXPECT_EQ(DeserialiserValeur(l.f, *TypeInfo<TypeMotDePasseCrypte>(), &motDePasseLu), 28);
    // Scrambling the same login again would give other bytes, so equal bytes show a plain copy.
    EXPECT_EQ(loginLu.FValeurCryptee, login.FValeurCryptee);
    EXPECT_EQ(motDePasseLu.FValeurCryptee, motDePasse.FValeurCryptee);

    Lecteur court(octets.left(67));
    EXPECT_THROW(DeserialiserValeur(court.f, *TypeInfo<TypeLoginCrypte>(), &loginLu), EReadError);
    Lecteur motsLus(QByteArray::fromHex("0100feff0403"));
    std::array<int16_t, 3> lus{};
    EXPECT_EQ(motsLus.f.Read(&lus, TypeInfo<std::array<int16_t, 3>>()), 6);
    EXPECT_EQ(lus, mots);
}

namespace {
// Reads of 3, 0, 6 and 1 bytes in place over "abcdefgh", through the interface's call
// without the virtual one or through the virtual one: each read's bytes ("-" for none),
// then what remains of the stream.
template <class F>
QStringList LecturesEnPlaceBinaryFormatterTest(bool ASansAppelVirtuel) {
    Lecteur<F> l("abcdefgh");
    IFormatter* f = &l.f;
    QStringList lu;
    // Of 8 bytes, 3 are taken, then none, then 6 are refused because 5 remain, then d is taken: a
    // refused read does not move the stream, and 4 are left.
    for (int32_t n : {3, 0, 6, 1}) {
        const char* o = ASansAppelVirtuel ? f->LireEnPlaceDirect(n) : f->LireEnPlace(n);
        // A null pointer means no bytes in place; a read of 0 bytes gives a pointer and an empty
        // text.
        lu << (o ? QString::fromLatin1(o, n) : u"-"_qs);
    }
    lu << QString::number(l.flux.Reste());
    return lu;
}
}  // namespace

TEST(BinaryFormatter, InPlaceReadsWithoutTheVirtualCallAnswerAsTheVirtualOnes) {
    // From the first read on: the formatter has made no transfer yet to decide by.
    const QStringList attendu = {u"abc"_qs, u""_qs, u"-"_qs, u"d"_qs, u"4"_qs};
    EXPECT_EQ(LecturesEnPlaceBinaryFormatterTest<TBinaryFormatter>(false), attendu);
    EXPECT_EQ(LecturesEnPlaceBinaryFormatterTest<TBinaryFormatter>(true), attendu);
    // Sizes in front of every value: its bytes are never read where they lie.
    const QStringList aucun = {u"-"_qs, u"-"_qs, u"-"_qs, u"-"_qs, u"8"_qs};
    // All 8 bytes remain, as a refusal takes nothing from the stream.
    EXPECT_EQ(LecturesEnPlaceBinaryFormatterTest<TBinaryFormatterWithSize>(false), aucun);
    EXPECT_EQ(LecturesEnPlaceBinaryFormatterTest<TBinaryFormatterWithSize>(true), aucun);
}

namespace {
// Every text of the stream read with ReadString or ReadStringDirect: answer, then text.
QStringList TextesLusBinaryFormatterTest(TBinaryFormatter& f, bool direct, const TEncoding* ensuite) {
    QStringList j;
    // The stream holds 35 texts before its ending, 30 written and 5 appended as raw bytes, so 40
    // passes reach the failure that stops the loop.
    for (int i = 0; i < 40; ++i) {
        // Twenty texts in, a choice the reader based on the first encoding no longer holds.
        if (i == 20 && ensuite) f.SetEncoding(ensuite);
        QString t = u"avant"_qs;
        int32_t r = 0;
        try {
            r = direct ? f.ReadStringDirect(t) : f.ReadString(t);
        } catch (const EReadError&) {
            // -2 marks an exception apart from an answer of -1.
            r = -2;
        }
        j << QString::number(r) + u' ' + t;
        if (r < 0) break;
    }
    return j;
}
}  // namespace

// Readers of text after text call ReadStringDirect, which passes over the virtual call
// where it can: it must answer as ReadString does for every formatter, over valid and
// invalid UTF-8, a count the stream cannot hold, a short count, and after the encoding
// changes midway.
TEST(BinaryFormatter, DirectTextReadsAnswerAsReadString) {
    TMemoryStream ecrit;
    TBinaryFormatter w(TEncoding::UTF8(), true, &ecrit);
    for (int i = 0; i < 30; ++i) w.WriteString(TextesDifficiles[size_t(i) % std::size(TextesDifficiles)]);
    // Text with invalid bytes, the counts 0 and -2 which both read as empty, and a sound sequence
    // before a broken one.
    for (const char* hex : {"0200000061FF", "03000000E28261", "00000000", "FEFFFFFF", "04000000C3A9C328"}) {
        const QByteArray octets = QByteArray::fromHex(hex);
        ecrit.Ecrire(octets.constData(), octets.size());
    }
    const QByteArray valides = ecrit.Donnees();
    // Endings: nothing more, a count of 9 with three bytes behind it, and a count cut after 2 of
    // its 4 bytes.
    const QByteArray fins[] = {QByteArray(), QByteArray::fromHex("09000000616263"),
                               QByteArray::fromHex("0300")};
    for (const auto& formatter : Formatters)
        for (const TEncoding* ensuite : {(const TEncoding*)nullptr, (const TEncoding*)TEncoding::ANSI()})
            for (const bool raise : {false, true})
                for (const QByteArray& fin : fins) {
                    SCOPED_TRACE(std::string(formatter.nom) + (ensuite ? " ANSI" : "") +
                                 (raise ? " raise " : " ") + fin.toHex().toStdString());
                    // Two streams with the same bytes, as each reader moves its own position.
                    TMemoryStream a, b;
                    a.Charger(valides + fin);
                    b.Charger(valides + fin);
                    const auto fa = formatter.creer(&a, raise), fb = formatter.creer(&b, raise);
                    EXPECT_EQ(TextesLusBinaryFormatterTest(*fb, true, ensuite),
                              TextesLusBinaryFormatterTest(*fa, false, ensuite));
                    // Equal answers are not enough: a different position would throw off the next
                    // read.
                    EXPECT_EQ(b.Position(), a.Position());
                }
}
