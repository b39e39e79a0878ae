/*
 * Checks conversions between text and bytes for the ANSI, CP850, ASCII, UTF-8 and UTF-16
 * encodings, and the choice of an encoding from a byte order mark. Single-byte pages must bring
 * 256 byte values back unchanged, and characters they lack become one question mark. Broken
 * Unicode input decodes to U+FFFD instead of failing. Standard encodings are shared objects
 * compared by address, while GetEncoding hands out separate ones.
 */
#include <gtest/gtest.h>

#include "platform/CodePage.h"

using namespace orv;
using namespace Qt::StringLiterals;

TEST(CodePage, AnsiDecodesAndEncodesEveryByteBackToItself) {
    QByteArray tous;
    for (int b = 0; b < 256; ++b) tous.append(char(b));
    const QString texte = DepuisAnsi(tous);
    // One character per byte is needed here: a byte that vanished or became two would shift the
    // rest.
    ASSERT_EQ(texte.size(), 256);
    EXPECT_EQ(VersAnsi(texte), tous);
}

// Includes 0x81, which Windows-1252 leaves unassigned: it maps to the control character of the
// same number, so that it can come back.
TEST(CodePage, AnsiMapsTheWindows1252Characters) {
    struct Cas {
        uint8_t octet;
        char16_t car;
    } cas[] = {{0x80, u'€'}, {0x8C, u'Œ'},      {0x9C, u'œ'},      {0x92, u'\u2019'}, {0x9F, u'Ÿ'},
               {0xE9, u'é'}, {0xA0, u'\u00A0'}, {0x81, u'\u0081'}, {0x41, u'A'},      {0x00, u'\0'}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.octet);
        EXPECT_EQ(DepuisAnsi(QByteArray(1, char(c.octet))), QString(QChar(c.car)));
        EXPECT_EQ(VersAnsi(QString(QChar(c.car))), QByteArray(1, char(c.octet)));
    }
}

TEST(CodePage, AnsiTurnsEachUnmappableCharacterIntoOneQuestionMark) {
    // The emoji takes two UTF-16 units but gives a single question mark, so six units become five
    // bytes.
    EXPECT_EQ(VersAnsi(u"Ā中x\U0001F600é"), QByteArray("??x?\xE9"));
}

TEST(CodePage, Cp850RoundTripsEveryByteAndMapsItsLetters) {
    const auto cp850 = TEncoding::GetEncoding(CP_DOS_850);
    ASSERT_TRUE(cp850);
    EXPECT_EQ(cp850->CodePage(), CP_DOS_850);
    QByteArray tous;
    for (int b = 0; b < 256; ++b) tous.append(char(b));
    const QString texte = cp850->GetString(tous);
    ASSERT_EQ(texte.size(), 256);
    EXPECT_EQ(cp850->GetBytes(texte), tous);
    // Accented letters, a box-drawing sign and the characters outside Latin-1 it holds;
    // the euro and CJK are not in it and become '?'.
    EXPECT_EQ(cp850->GetBytes(u"éàçÉÈœ€ƒı─ 中"), QByteArray("\x82\x85\x87\x90\xD4??\x9F\xD5\xC4\xFF?"));
    // Into a fixed buffer: a surrogate pair is one character, the rest is cut.
    char tampon[4] = {'#', '#', '#', '#'};
    // The limit is 3 although the buffer holds 4 bytes; the last '#' must survive to show that
    // nothing is written past the limit.
    EXPECT_EQ(cp850->GetBytesDans(u"é\U0001F600xyz", tampon, 3), 3);
    EXPECT_EQ(QByteArray(tampon, 4), QByteArray("\x82?x#"));
    // Into a buffer wide enough: the same bytes as the whole conversion, Latin-1 or not.
    for (const QString& t : {texte, u"éàçÉÈœ€ƒı─ 中"_s}) {
        // One byte per UTF-16 unit is enough room, as a single-byte page gives no more than that.
        QByteArray large(t.size(), '#');
        ASSERT_EQ(cp850->GetBytesDans(t, large.data(), large.size()), cp850->GetBytes(t).size());
        EXPECT_EQ(large, cp850->GetBytes(t));
    }
    // The return value is the count of bytes written, 3, not the room offered, 4; the fourth byte
    // is therefore left out of the comparison.
    EXPECT_EQ(TEncoding::ANSI()->GetBytesDans(u"été", tampon, 4), 3);
    EXPECT_EQ(QByteArray(tampon, 3), QByteArray("\xE9t\xE9"));
}

TEST(CodePage, AsciiDropsAccentsWhereABaseLetterExists) {
    // The ligature and the euro sign have no single base letter, so they end as question marks.
    EXPECT_EQ(TEncoding::ASCII()->GetBytes(u"Été ça ñ œ €"), QByteArray("Ete ca n ? ?"));
    EXPECT_EQ(TEncoding::ASCII()->GetString(QByteArray("a\xE9")), u"a?"_s);
}

TEST(CodePage, UnicodeFormsRoundTripOutsideTheBasicPlane) {
    const QString texte = u"é€\U0001F600"_s;
    for (TEncoding* e : {TEncoding::UTF8(), TEncoding::Unicode(), TEncoding::BigEndianUnicode()}) {
        SCOPED_TRACE(e->EncodingName().toStdString());
        EXPECT_EQ(e->GetString(e->GetBytes(texte)), texte);
    }
    EXPECT_EQ(TEncoding::UTF8()->GetBytes(u"é"), QByteArray("\xC3\xA9"));
    // The length is given because a QByteArray built from a plain C string stops at the first zero
    // byte.
    EXPECT_EQ(TEncoding::Unicode()->GetBytes(u"é"), QByteArray("\xE9\x00", 2));
    EXPECT_EQ(TEncoding::BigEndianUnicode()->GetBytes(u"é"), QByteArray("\x00\xE9", 2));
}

TEST(CodePage, BadBytesDecodeToReplacementCharacters) {
    EXPECT_EQ(TEncoding::UTF8()->GetString(QByteArray("a\xFF")), u"a\uFFFD"_s);
    // Three bytes make one whole UTF-16 unit and a lone half, which becomes one U+FFFD.
    EXPECT_EQ(TEncoding::Unicode()->GetString(QByteArray("a\0b", 3)), u"a\uFFFD"_s);
}

// The result is the number of bytes to skip. Without a complete mark it is 0 and the caller's
// default is chosen, as for the two bytes EF BB, which lack the third.
TEST(CodePage, ByteOrderMarkChoosesTheEncodingAndItsLength) {
    struct Cas {
        const char* nom;
        QByteArray octets;
        TEncoding* attendu;
        int longueur;
    } cas[] = {
        {"utf8", QByteArray("\xEF\xBB\xBFx"), TEncoding::UTF8(), 3},
        {"utf16le", QByteArray("\xFF\xFEx\0", 4), TEncoding::Unicode(), 2},
        {"utf16be", QByteArray("\xFE\xFF\0x", 4), TEncoding::BigEndianUnicode(), 2},
        {"sans marque", QByteArray("x"), TEncoding::ANSI(), 0},
        {"vide", QByteArray(), TEncoding::ANSI(), 0},
        {"marque tronquee", QByteArray("\xEF\xBB"), TEncoding::ANSI(), 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TEncoding* e = nullptr;
        EXPECT_EQ(DetecterEncodageBOM(c.octets, e, TEncoding::ANSI()), c.longueur);
        EXPECT_EQ(e, c.attendu);
    }
}

TEST(CodePage, DecoderTexteSkipsTheMarkOrUsesTheDefault) {
    TEncoding* effectif = nullptr;
    // The mark wins over the default passed in: UTF-16 is used although UTF-8 was asked for.
    EXPECT_EQ(DecoderTexte(QByteArray("\xFF\xFE\xE9\0", 4), TEncoding::UTF8(), &effectif), u"é"_s);
    EXPECT_EQ(effectif, TEncoding::Unicode());
    EXPECT_EQ(DecoderTexte(QByteArray("\xE9t\xE9"), TEncoding::ANSI(), &effectif), u"été"_s);
    EXPECT_EQ(effectif, TEncoding::ANSI());
    // The last argument may be left out when the caller does not need the encoding used.
    EXPECT_EQ(DecoderTexte(QByteArray("\xC3\xA9"), TEncoding::UTF8()), u"é"_s);
}

TEST(CodePage, OnlyTheSharedEncodingsAreStandard) {
    EXPECT_TRUE(TEncoding::IsStandardEncoding(TEncoding::Default()));
    auto propre = TEncoding::GetEncoding(CP_UTF8);
    ASSERT_TRUE(propre);
    // It has the code page of the shared UTF-8 object and encodes alike, yet is not standard: the
    // code page alone does not decide.
    EXPECT_FALSE(TEncoding::IsStandardEncoding(propre.get()));
    EXPECT_EQ(propre->GetBytes(u"é"), QByteArray("\xC3\xA9"));
    // An unsupported code page gives a null pointer, so the result has to be tested before use.
    EXPECT_EQ(TEncoding::GetEncoding(932), nullptr);
}
