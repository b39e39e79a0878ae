/*
 * Covers text streams that carry a byte order mark, the conversion of character entities, and the
 * handling of line breaks and wrapping. The stream tests write with one encoding and read back
 * with another as default, to show that a mark takes precedence. The entity tests run the same
 * texts through several functions with an XML or SGML set, whose named entities differ. MessageDe
 * turns a conversion error into its message, so that exact wording can be compared.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/FluxTexte.h"

using namespace orv;
using namespace Qt::StringLiterals;

namespace {

const QString eAigu = QString(QChar(0xE9));

// Answers "(rien)" when nothing is raised, so a missing error fails the comparison; an exception
// of another type passes through to the test.
QString MessageDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const EConvertError& e) {
        return e.Message();
    }
    return u"(rien)"_s;
}

}  // namespace

TEST(FluxTexte, WritingAnEmptyTextLeavesNoByteOrderMark) {
    TFluxMemoireTexte flux;
    flux.write("ancien contenu");
    // Writing replaces the old content, and an empty text yields zero bytes rather than a lone
    // mark.
    EXPECT_EQ(flux.EcrireContenu(QString(), TEncoding::UTF8()), 0);
    EXPECT_EQ(flux.size(), 0);
    // Three bytes of mark plus two for the accented letter in UTF-8.
    EXPECT_EQ(flux.EcrireContenu(eAigu, TEncoding::UTF8()), 5);
    EXPECT_EQ(flux.data(), QByteArray("\xEF\xBB\xBF\xC3\xA9"));
}

TEST(FluxTexte, ReadingTakesTheWholeStreamAndFollowsItsMark) {
    TFluxMemoireTexte flux;
    flux.EcrireContenu(u"d"_s + eAigu + u"j"_s + QChar(0xE0), TEncoding::Unicode());
    ASSERT_TRUE(flux.atEnd());
    QString texte;
    // The stream stands at its end after the write, so reading must start again from the
    // beginning. The count includes the mark: 2 bytes, then 4 characters of 2 bytes.
    EXPECT_EQ(flux.LireContenu(texte, TEncoding::UTF8()), 2 + 8);
    EXPECT_EQ(texte, u"d"_s + eAigu + u"j"_s + QChar(0xE0));

    // Starts with an encoding different from the expected one, so the later check proves it was
    // set.
    TEncoding* effectif = TEncoding::ANSI();
    flux.EcrireContenu(u"abc"_s, TEncoding::BigEndianUnicode());
    flux.LireContenu(texte, TEncoding::UTF8(), effectif);
    EXPECT_EQ(texte, u"abc"_s);
    EXPECT_EQ(effectif, TEncoding::BigEndianUnicode());

    // Without a mark, the default encoding decides.
    flux.buffer() = QByteArray("caf\xE9");
    flux.LireContenu(texte, TEncoding::ANSI(), effectif);
    EXPECT_EQ(texte, u"caf"_s + eAigu);
    EXPECT_EQ(effectif, TEncoding::ANSI());

    TFluxMemoireTexte vide;
    EXPECT_EQ(vide.LireContenu(texte, TEncoding::UTF8()), 0);
    EXPECT_TRUE(texte.isEmpty());
}

TEST(FluxTexte, FileIsCutBeforeWritingAndReadBackWhole) {
    QTemporaryDir dossier;
    const QString nom = dossier.filePath(u"texte.txt"_s);
    {
        TFichierTexte f(nom, QIODevice::ReadWrite);
        f.EcrireContenu(u"une ligne bien plus longue"_s, TEncoding::UTF8());
        // The first text is longer, so leftover bytes would show if the file were not cut. The
        // size is 3 for the mark plus 5 letters.
        EXPECT_EQ(f.EcrireContenu(u"court"_s, TEncoding::UTF8()), 8);
    }
    TFichierTexte f(nom, QIODevice::ReadOnly);
    QString texte;
    EXPECT_EQ(f.LireContenu(texte, TEncoding::ANSI()), 8);
    EXPECT_EQ(texte, u"court"_s);
    EXPECT_THROW(f.EcrireContenu(u"x"_s, TEncoding::UTF8()), EWriteError);
    EXPECT_THROW(TFichierTexte(dossier.filePath(u"absent/x.txt"_s), QIODevice::ReadOnly), EFOpenError);
}

TEST(EntitesSgml, CharacterEntitiesDependOnTheSet) {
    TEntitesXml xml;
    TEntitesSgml sgml;
    EXPECT_EQ(xml.EntiteDuCaractere(0xE9), u"&#233;"_s);
    EXPECT_EQ(xml.EntiteDuCaractere(u'\''), u"&apos;"_s);
    EXPECT_EQ(sgml.EntiteDuCaractere(u'\''), u"&#39;"_s);
    EXPECT_EQ(sgml.EntiteDuCaractere(u'<'), u"&lt;"_s);
    // The added name serves both directions: it is now written for the character and recognised
    // when decoding.
    sgml.SetVal(0xE9, u"&eacute;"_s);
    EXPECT_EQ(sgml.EntiteDuCaractere(0xE9), u"&eacute;"_s);
    EXPECT_EQ(DecoderEntites(u"caf&eacute;"_s, sgml, false), u"caf"_s + eAigu);
}

TEST(EntitesSgml, NamesAndCodesConvertBothWays) {
    TEntitesXml xml;
    EXPECT_EQ(xml.RemplacerNomsEntitesParCodes(u"Pierre &amp; Paul &#233;"_s), u"Pierre &#38; Paul &#233;"_s);
    // A code with no name in the set, such as 233 here, stays a code, and an entity already named
    // is left as it is.
    EXPECT_EQ(xml.RemplacerCodesEntitesParNoms(u"&#38;&#60;x&#233;&amp;"_s), u"&amp;&lt;x&#233;&amp;"_s);
    EXPECT_EQ(DecoderEntites(u"Pierre &amp; Paul"_s, xml, false), u"Pierre & Paul"_s);
    // With true, decoded markup characters stay escaped as named entities and the hexadecimal form
    // is left alone; with false, below, it becomes a letter.
    EXPECT_EQ(DecoderEntites(u"&#60;b&#62; caf&#233; &#x41;"_s, xml, true),
              u"&lt;b&gt; caf"_s + eAigu + u" &#x41;"_s);
    EXPECT_EQ(DecoderEntites(u"&#x41;&quot;"_s, xml, false), u"A\""_s);
}

TEST(EntitesSgml, MalformedEntitiesRaiseTheirMessages) {
    TEntitesXml xml;
    // Positions in the messages count from 1. An entity runs from the ampersand to the next
    // semicolon, so "& b;" is reported as an unknown entity and not as plain text.
    const struct {
        QString texte;
        QString message;
    } cas[] = {
        {u"a &#70000; b"_s, u"L'entité '&#70000;' est invalide, chaîne 'a &#70000; b', position 3"_s},
        {u"&#;"_s, u"L'entité '&#;' est invalide, chaîne '&#;', position 1"_s},
        {u"&#-1;"_s, u"L'entité '&#-1;' est invalide, chaîne '&#-1;', position 1"_s},
        {u"x &nbsp;"_s, u"L'entité '&nbsp;' est inconnue"_s},
        {u"A & b;"_s, u"L'entité '& b;' est inconnue"_s},
        {u"ab &amp"_s, u"Une entité n'est pas terminée dans la chaîne 'ab &amp' à la position 4"_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte.toStdString());
        EXPECT_EQ(MessageDe([&] { xml.RemplacerNomsEntitesParCodes(c.texte); }), c.message);
        EXPECT_EQ(MessageDe([&] { DecoderEntites(c.texte, xml, true); }), c.message);
    }
    // This direction tolerates a bare ampersand and unknown names, which the two functions above
    // refuse; a code beyond 65535 still raises.
    EXPECT_EQ(xml.RemplacerCodesEntitesParNoms(u"a & b &nbsp;"_s), u"a & b &nbsp;"_s);
    EXPECT_THROW(xml.RemplacerCodesEntitesParNoms(u"&#65536;"_s), EConvertError);
}

TEST(EntitesSgml, XmlEscapingLeavesTheApostrophe) {
    EXPECT_EQ(EchapperCaracteresXml(u"a<b & \"c\" 'd'>"_s, false), u"a&lt;b &amp; \"c\" 'd'&gt;"_s);
    // The input is taken as raw text: the ampersand of an existing entity is escaped again. The
    // flag adds the double quotes.
    EXPECT_EQ(EchapperCaracteresXml(u"\"&lt;\""_s, true), u"&quot;&amp;lt;&quot;"_s);
}

TEST(EntitesSgml, UnencodableCharactersBecomeEntities) {
    TEntitesXml xml;
    const QString texte = u"caf"_s + eAigu + u" "_s + QChar(0x3B1) + u" "_s + QChar(0x3B1);
    // The accented letter fits the ANSI encoding and stays, while 0x3B1 does not and becomes its
    // decimal code, 945.
    EXPECT_EQ(RemplacerCaracteresNonEncodables(texte, TEncoding::ANSI(), xml),
              u"caf"_s + eAigu + u" &#945; &#945;"_s);
    EXPECT_EQ(RemplacerCaracteresNonEncodables(texte, TEncoding::UTF8(), xml), texte);
}

TEST(TexteLignes, LineBreaksAreNormalised) {
    // The final \n\r is not a pair: it counts as two breaks, hence two at the end of each result.
    const QString texte = u"a\r\nb\rc\nd\n\r"_s;
    EXPECT_EQ(AjusterSautsDeLigne(texte, tlbsLF), u"a\nb\nc\nd\n\n"_s);
    EXPECT_EQ(NormaliserSautsDeLigne(texte), u"a\r\nb\r\nc\r\nd\r\n\r\n"_s);
    EXPECT_EQ(SautsDeLigneEnHtml(u"a\r\nb\nc"_s), u"a<br>\r\nb\nc"_s);
}

// At width 5, "abc def ghi" is cut after the blank that follows "abc", and that blank stays on its
// line. A word with no blank within the width is cut at the width itself.
TEST(TexteLignes, WrappingCutsAfterTheLastBlankOrAtTheWidth) {
    const struct {
        QString texte;
        int largeur;
        QString attendu;
    } cas[] = {
        {u"abc def ghi"_s, 5, u"abc \r\ndef \r\nghi"_s},
        {u"abcdefghijkl"_s, 5, u"abcde\r\nfghij\r\nkl"_s},
        {u"ab\r\ncd"_s, 10, u"ab\r\ncd"_s},  // short enough: unchanged
        {u"abcdefg\r\nhi jk lm"_s, 3, u"abc\r\ndef\r\ng\r\nhi \r\njk \r\nlm"_s},
        {u"abc"_s, 0, u"a\r\nb\r\nc"_s},  // widths below 1 count as 1
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte.toStdString());
        EXPECT_EQ(CouperLignesStyleParDefaut(c.texte, c.largeur), c.attendu);
    }
    EXPECT_EQ(CouperLignesSelonStyle(u"ab cd"_s, 3, tlbsLF), u"ab \ncd"_s);
    // An empty separator leaves the text whole.
    EXPECT_EQ(CouperLignes(u"abcd"_s, QString(), 2), u"abcd"_s);
    // Width 1 puts a separator between neighbours: 100000 characters plus 99999 separators.
    EXPECT_EQ(CouperLignes(QString(100000, u'x'), u"|"_s, 1).size(), 199999);
}
