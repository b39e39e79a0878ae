/*
 * Checks strings of fixed width that hold a length and N characters inline, in a UTF-16 form and
 * an 8-bit Windows-1252 form. The tests compare the stored bytes with hex literals, then go
 * through the services built on these types: conversion, comparison, serialisation, record
 * descriptions and text representation. Flux joins a memory stream to a binary formatter, and
 * Chaine builds the bytes that formatter is expected to write. Endommagee makes values whose
 * length exceeds their width, and MessageDe captures the error text they raise when read.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cstring>

#include "foundation/runtime/Exception.h"
#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/ChaineCourte.h"

using namespace orv;

namespace {

QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// A binary formatter over a memory stream, UTF-8 strings.
struct Flux {
    // Declared before f because members are initialised in order and f is built on the address of
    // this stream; it is also destroyed after f.
    TMemoryStream flux;
    TBinaryFormatter f{TEncoding::UTF8(), true, &flux};
    Flux() = default;
    explicit Flux(const QByteArray& octets) { flux.Charger(octets); }
    QByteArray Contenu() const { return flux.Donnees(); }
};

QByteArray Chaine(const QByteArray& utf8) {
    // A four-byte little-endian length comes before the text. Only its low byte is filled, so the
    // helper holds for texts of up to 255 bytes: 40 bytes give 28 00 00 00.
    QByteArray r(4, '\0');
    r[0] = char(utf8.size());
    return r + utf8;
}

// A value whose stored length exceeds its width, as a damaged record would hold.
template <class T>
T Endommagee(const QByteArray& octets) {
    T v;
    // LireOctets is expected to accept a length field above the width. The error comes later, when
    // the value is read as text.
    EXPECT_TRUE(v.LireOctets(octets));
    return v;
}

template <class T>
QString MessageDe(const T& v) {
    try {
        (void)v.VersChaine();
    } catch (const Exception& e) {
        return e.Message();
    }
    // A value that reads without raising gives an empty message, so a comparison with the expected
    // text fails instead of passing unnoticed.
    return {};
}

}  // namespace

TEST(ChaineCourte, StoresTheExactBytesOfTheWideAndAnsiForms) {
    TypeChaineCourte3 large = u"ABCDE";
    // The length takes two little-endian bytes (0300 is 3), then come three UTF-16 units, 4100,
    // 4200 and 4300. D and E are dropped, and the length counts only what was kept.
    EXPECT_EQ(large.Octets(), Hex("0300410042004300"));
    EXPECT_EQ(large.VersChaine(), u"ABC");
    EXPECT_EQ(large.FLongueur, 3);

    TypeChaineCourte3Ansi ansi = u"AB";
    // The 8-bit form has a one-byte length, 02, then 41 and 42; the unused third character is
    // stored as 00.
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
    // Two bytes of length and five two-byte units make 12 bytes, all zero for an empty text.
    EXPECT_EQ(v.Octets(), QByteArray(12, '\0'));
    EXPECT_EQ(v.VersChaine(), u"");
    EXPECT_TRUE(v == u"");

    // Same text, different history: identical bytes.
    TypeChaineCourte5 a = u"LONGUE", b = u"XY";
    // The first text was cut to "LONGU". Storing "XY" has to clear the last three units too, or
    // memcmp would still find "NGU" behind the new text.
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
    // É is c9, t is 74, é is e9, the space is 20 and € is 80. 日 has no Windows-1252 code, so it
    // turns into '?', which would be the sixth byte.
    EXPECT_EQ(v.VersChaineAnsi(), Hex("c974e92080"));  // cut at 5 bytes, before the '?'
    EXPECT_EQ(v.VersChaine(), u"Été €");

    TypeChaineCourte5 large = v;
    EXPECT_EQ(large.VersChaine(), u"Été €");

    // Here the substitute fits in the width, so the '?' is stored and the original character
    // cannot be recovered.
    TypeChaineCourte3Ansi inconnu = u"日";
    EXPECT_EQ(inconnu.VersChaine(), u"?");

    // From an 8-bit short string: the ANSI form takes the bytes as they are, the wide
    // form decodes them.
    TypeChaineCourte3Ansi brut;
    // Four bytes go in and three are kept, with the length set to 03.
    brut.DepuisChaineFixeAnsi(Hex("e9e9e9e9"));
    EXPECT_EQ(brut.Octets(), Hex("03e9e9e9"));
    TypeChaineCourte3 decode;
    decode.DepuisChaineFixeAnsi(Hex("e974e9"));
    EXPECT_EQ(decode.VersChaine(), u"été");

    // The widest form: an 8-bit short string holds at most 255 bytes.
    TypeChaineCourteAnsi<255> large255;
    // The length is a single byte, so the cut must come before it is stored: 300 would otherwise
    // wrap to 300 - 256 = 44.
    large255.DepuisChaineFixeAnsi(QByteArray(300, 'x'));
    EXPECT_EQ(large255.FLongueur, 255);
    EXPECT_TRUE(large255 == QString(255, u'x'));
}

TEST(ChaineCourte, EqualityIsExactWhileTheComparerFollowsFrenchCollationIgnoringCase) {
    const TypeChaineCourte16 minuscules = u"abc", majuscules = u"ABC";
    EXPECT_FALSE(minuscules == majuscules);
    EXPECT_TRUE(minuscules != majuscules);
    EXPECT_FALSE(minuscules == u"ABC");
    EXPECT_TRUE(minuscules == QStringLiteral("abc"));
    EXPECT_TRUE(QStringLiteral("abc") == minuscules);
    // A result of 0 from the comparer does not mean ==. Code that looks for exact duplicates
    // through the sort order would merge "abc" and "ABC".
    EXPECT_EQ(TComparerChaineCourte::ComparerChaineCourte(minuscules, majuscules), 0);

    // "é" sorts between "e" and "f", not after "z" as its code would.
    const TypeChaineCourte16 ecole = u"école", fac = u"Fac";
    EXPECT_LT(TComparerChaineCourte::ComparerChaineCourte(ecole, fac), 0);
    // The comparator receives pointers to the elements, as a sort would pass them. The operands
    // are swapped here, so the sign is the opposite of the line above.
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
    // The 8-bit operand is decoded before it is joined, so é comes out as one UTF-16 character and
    // not as its stored byte.
    EXPECT_EQ(w + QStringLiteral("!"), u"déf!");
    EXPECT_EQ(u">" + w, u">déf");
}

TEST(ChaineCourte, ReadingADamagedLengthAsTextRaisesTheSizeError) {
    // The size is right for a width of 3, and only the length field is wrong: 0400 announces 4
    // characters where 3 are stored.
    const auto large = Endommagee<TypeChaineCourte3>(Hex("0400410042004300"));
    EXPECT_EQ(MessageDe(large),
              u"Une chaîne courte de taille 4 ne peut être traitée en tant que TypeChaineCourte3");
    EXPECT_THROW((void)QString(large), Exception);
    EXPECT_THROW((void)(large + u"x"), Exception);

    const auto ansi = Endommagee<TypeChaineCourte3Ansi>(Hex("04414243"));
    EXPECT_EQ(MessageDe(ansi),
              u"Une chaîne courte ANSI de taille 4 ne peut être traitée en tant que TypeChaineCourte3Ansi");
    EXPECT_THROW((void)ansi.VersChaineAnsi(), Exception);
    // Going from the 8-bit to the wide form reads the source as text, so a damaged length stops
    // the conversion as well.
    EXPECT_THROW((void)TypeChaineCourte3(ansi), Exception);

    // The generic services stay within the N characters and never raise; no text
    // equals a damaged value.
    EXPECT_EQ(TStringReprChaineCourte<3>::ToStringRepr(large), u"ABC");
    EXPECT_EQ(TStringReprChaineCourteAnsi<3>::ToStringRepr(ansi), u"ABC");
    // The comparison is limited to the three stored characters, so the damaged "ABC" still ties
    // with "abc" when case is ignored.
    EXPECT_EQ(TComparerChaineCourte::ComparerChaineCourte(large, TypeChaineCourte3(u"abc")), 0);
    EXPECT_FALSE(large == u"ABC");
    Flux e;
    // Four bytes of prefix and the three characters inside the width make 7; the false length of 4
    // is not written.
    EXPECT_EQ(SerialiserValeur(e.f, *TypeInfo<TypeChaineCourte3>(), &large), 7);
    EXPECT_EQ(e.Contenu(), Chaine("ABC"));
}

TEST(ChaineCourte, ByteFormsRoundTripAndRefuseShortInput) {
    TypeChaineCourte5 v = u"hé!";
    // The leading ff marks bytes already present, to show that EcrireOctets appends to the array
    // and leaves its beginning alone.
    QByteArray flux = Hex("ff");
    v.EcrireOctets(flux);
    EXPECT_EQ(flux, Hex("ff"
                        "0300"
                        "6800e9002100"
                        "00000000"));
    TypeChaineCourte5 relu;
    // Skipping the ff marker leaves exactly the 12 bytes of the stored form: 2 for the length and
    // 5 × 2 for the characters.
    EXPECT_TRUE(relu.LireOctets(QByteArrayView(flux).sliced(1)));
    EXPECT_TRUE(relu == v);

    TypeChaineCourte5Ansi a = u"hé!";
    EXPECT_EQ(a.Octets(), Hex("0368e9210000"));
    TypeChaineCourte5Ansi ra = u"avant";
    EXPECT_FALSE(ra.LireOctets(Hex("0368e92100")));  // one byte short
    EXPECT_EQ(ra.VersChaine(), u"avant");
    // Eleven bytes are one short of the 12 needed. The refusal must leave relu as it was, which
    // the next line checks.
    EXPECT_FALSE(relu.LireOctets(flux.left(11)));
    EXPECT_TRUE(relu == v);
}

TEST(ChaineCourte, SerialisesAsAnOrdinaryStringAndTruncatesWhatItReads) {
    Flux e;
    TypeChaineCourte31 v = u"Salle é";
    // "Salle é" is 7 characters but 8 bytes in UTF-8, and the length prefix adds 4, hence 12. The
    // unused part of the 31 characters is not written.
    EXPECT_EQ(TSerializerChaineCourte<31>::SerialiserChaineCourte(TypeModeSerialisation::mSerialise, v, e.f),
              12);
    TypeChaineCourte3Ansi a = u"été";
    // Each é takes two bytes in UTF-8, so "été" counts 5 bytes, plus 4 of prefix. The stream holds
    // UTF-8 even though the value is stored in Windows-1252.
    EXPECT_EQ(
        TSerializerChaineCourteAnsi<3>::SerialiserChaineCourteAnsi(TypeModeSerialisation::mSerialise, a, e.f),
        9);
    EXPECT_EQ(e.Contenu(), Chaine("Salle \xC3\xA9") + Chaine("\xC3\xA9t\xC3\xA9"));

    Flux l(Chaine(QByteArray(40, 'x')) + Chaine("\xC3\x80"
                                                "BCD"));
    // All 4 + 40 bytes are consumed although only 31 characters are kept. Stopping at the width
    // would leave the stream inside the first string, and the next read would take text for a
    // length.
    EXPECT_EQ(
        TSerializerChaineCourte<31>::SerialiserChaineCourte(TypeModeSerialisation::mDeserialise, v, l.f), 44);
    EXPECT_EQ(v.VersChaine(), QString(31, u'x'));
    TSerializerChaineCourteAnsi<3>::SerialiserChaineCourteAnsi(TypeModeSerialisation::mDeserialise, a, l.f);
    // The cut is made on characters after decoding: C3 80 is À, stored as c0, then come B and C,
    // and D is dropped.
    EXPECT_EQ(a.Octets(), Hex("03c04243"));

    // A short read is the formatter's error; the value keeps what it held.
    Flux court(QByteArray::fromHex("05000000414243"));
    EXPECT_THROW(
        TSerializerChaineCourte<31>::SerialiserChaineCourte(TypeModeSerialisation::mDeserialise, v, court.f),
        EReadError);
    EXPECT_EQ(v.VersChaine(), QString(31, u'x'));
}

TEST(ChaineCourte, ALoneSurrogateIsWrittenAsTheReplacementCharacterWhereverItStands) {
    // EFBFBD is the UTF-8 form of U+FFFD. In the first case the text has four units, a, b, D834
    // and DD1E; a width of 3 drops DD1E and leaves D834 alone. Each row then writes 4 bytes of
    // prefix and 5 of text, so 9.
    const struct {
        const char* nom;
        QString texte;
        QByteArray octets;
    } cas[] = {
        // Three units keep the first half of the pair only.
        {"pair cut by the width", QStringLiteral("ab") + QChar(0xD834) + QChar(0xDD1E),
         Chaine(Hex("6162EFBFBD"))},
        {"low half first", QChar(0xDC00) + QStringLiteral("ab"), Chaine(Hex("EFBFBD6162"))},
        {"high half inside", QStringLiteral("a") + QChar(0xD800) + u'b', Chaine(Hex("61EFBFBD62"))},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Flux e;
        TypeChaineCourte3 v = c.texte;
        EXPECT_EQ(
            TSerializerChaineCourte<3>::SerialiserChaineCourte(TypeModeSerialisation::mSerialise, v, e.f),
            int32_t(c.octets.size()));
        // Compared in hex so that a failure prints readable digits.
        EXPECT_EQ(e.Contenu().toHex(), c.octets.toHex());
    }
}

namespace orv {
// A record of a table with short-string fields, as the planning model declares them.
struct TSalleEssai {
    uint8_t Etage;
    TypeChaineCourte31 Nom;
    TypeChaineCourte5Ansi Code;
};
// The order given here is the order of the description: the test below finds Nom in Champs[1] and
// Code in Champs[2], and the fields are written in that order.
ORV_RECORD(TSalleEssai, ORV_CHAMP(Etage), ORV_CHAMP(Nom), ORV_CHAMP(Code));
}  // namespace orv

TEST(ChaineCourte, DescribedRecordsUseTheShortStringServices) {
    const TypeDesc& t = *TypeInfo<TSalleEssai>();
    const TypeDesc& nom = *TypeInfo<TypeChaineCourte31>();
    EXPECT_EQ(nom.Nom, u"TypeChaineCourte31");
    EXPECT_EQ(TypeInfo<TypeChaineCourte5Ansi>()->Nom, u"TypeChaineCourte5Ansi");
    // Packed in the 32-bit layout: 64 + 6 bytes right after the one-byte field.
    EXPECT_EQ(nom.Taille32, 64u);
    // Nom takes 2 + 31 × 2 = 64 bytes and Code 1 + 5 = 6. Code therefore starts at 1 + 64 = 65 and
    // the record ends at 65 + 6 = 71.
    EXPECT_EQ(t.Champs[1].Offset32, 1u);
    EXPECT_EQ(t.Champs[2].Offset32, 65u);
    EXPECT_EQ(t.Taille32, 71u);

    TSalleEssai a{2, u"Amphi", u"A1"}, b{2, u"AMPHI", u"a1"};
    // The record is compared through the comparer of each field, so names and codes that differ
    // only in case tie.
    EXPECT_EQ(ComparerValeurs(t, &a, &b), 0);
    b.Code = u"B1";
    EXPECT_LT(ComparerValeurs(t, &a, &b), 0);
    EXPECT_EQ(TexteValeur(nom, &a.Nom), u"Amphi");

    Flux e;
    // One byte for Etage, 4 + 5 for "Amphi" and 4 + 2 for "A1".
    EXPECT_EQ(SerialiserValeur(e.f, t, &a), 1 + 9 + 6);
    EXPECT_EQ(e.Contenu(), Hex("02") + Chaine("Amphi") + Chaine("A1"));
    Flux l(e.Contenu());
    TSalleEssai c{};
    // A longer text is stored first, so that the memcmp below fails if reading "Amphi" leaves any
    // of the old characters behind.
    c.Nom = u"ancien texte plus long";
    EXPECT_EQ(DeserialiserValeur(l.f, t, &c), 16);
    // Field by field: the padding after Etage holds whatever each initialisation left.
    EXPECT_EQ(c.Etage, a.Etage);
    EXPECT_EQ(std::memcmp(&c.Nom, &a.Nom, sizeof c.Nom), 0);
    EXPECT_EQ(std::memcmp(&c.Code, &a.Code, sizeof c.Code), 0);
}

TEST(ChaineCourte, TextRepresentationTruncatesAndAlwaysSucceeds) {
    TypeChaineCourte3 v;
    // True does not mean that the whole text was kept: "ABCDE" is accepted and cut to "ABC".
    EXPECT_TRUE(TStringReprChaineCourte<3>::FromStrinRepr(v, u"ABCDE"));
    EXPECT_EQ(TStringReprChaineCourte<3>::ToStringRepr(v), u"ABC");
    TypeChaineCourte3Ansi a;
    EXPECT_TRUE(TStringReprChaineCourteAnsi<3>::FromStrinRepr(a, u"ÉTÉ!"));
    EXPECT_EQ(TStringReprChaineCourteAnsi<3>::ToStringRepr(a), u"ÉTÉ");
}

TEST(ChaineCourte, RecordWidthsOfTheSettingsAndListRecords) {
    TypeChaineCourte8 huit = u"abcdefghij";
    EXPECT_EQ(huit.VersChaine(), u"abcdefgh");
    EXPECT_EQ(huit.FLongueur, 8);
    huit = u"ab";
    EXPECT_EQ(huit.FLongueur, 2);
    // The six units after "ab" must be zero again, although the previous text filled all eight.
    for (int i = 2; i < 8; ++i) EXPECT_EQ(huit.FCaracteres[size_t(i)], 0) << i;
    EXPECT_TRUE(huit == TypeChaineCourte8(u"ab"));

    const TypeChaineCourte30 site = u"Campus Nord", meme = u"Campus Nord", casse = u"CAMPUS NORD";
    EXPECT_TRUE(site == meme);
    EXPECT_FALSE(site == casse);
    EXPECT_EQ(TComparerChaineCourte::ComparerChaineCourte(site, casse), 0);

    QByteArray octets(TypeChaineCourte60::TailleOctets, '\0');
    // Sets the low byte of the two-byte length to 61, one more than the width of 60.
    octets[0] = 61;
    const QString message = MessageDe(Endommagee<TypeChaineCourte60>(octets));
    EXPECT_TRUE(message.contains(u"taille 61") && message.contains(u"TypeChaineCourte60"))
        << message.toStdString();

    const TypeChaineCourte25Ansi ansi = u"Lycée";
    EXPECT_EQ(TypeChaineCourte25(ansi).VersChaine(), u"Lycée");
    EXPECT_EQ(TypeChaineCourte32Ansi(u"8080").VersChaine(), u"8080");
}

TEST(ChaineCourte, TheSixCharacterFormIsEditedCharacterByCharacter) {
    TypeChaineCourte6 libelle = u"08h30";
    // Positions count from 1, so 3 designates the 'h' of "08h30".
    EXPECT_EQ(libelle.Caractere(3), u'h');
    libelle.SetCaractere(3, u':');
    EXPECT_EQ(libelle.VersChaine(), u"08:30");
    // Position 6 is inside the width but past the five characters of the text. It reads as zero
    // and raises nothing.
    EXPECT_EQ(libelle.Caractere(6), 0);
    // Valid positions run from 1 to 6, so 0 and 7 test both edges. The refused write at 7 must
    // leave the text intact.
    EXPECT_THROW((void)libelle.Caractere(0), ERangeError);
    EXPECT_THROW(libelle.SetCaractere(7, u'x'), ERangeError);
    EXPECT_EQ(libelle.VersChaine(), u"08:30");
    EXPECT_TRUE(libelle == u"08:30");
    EXPECT_TRUE(libelle != QStringLiteral("08h30"));
}
