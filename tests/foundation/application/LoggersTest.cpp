/*
 * Checks loggers by what they leave behind: text in a storage, bytes in a QBuffer, lines handed to
 * a memo, or the UTF-8 text read back through Contenu(). Two small sinks collect completed lines,
 * which lets a test tell a flushed line from a pending one. The expected strings spell out the
 * \r\n ending, the prefixes and the indentation, so a change in any of these shows as a literal
 * mismatch.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/application/Loggers.h"

using namespace orv;
using namespace Qt::StringLiterals;

namespace {

// Lines flushed by a string buffer, kept for the test.
class TLignes : public TStringBuffer {
public:
    explicit TLignes(QStringList& lignes) : m_lignes(lignes) {}
    // Flushes here because, once the base destructor runs, a virtual call no longer reaches this
    // class's flush and the pending text would miss the list. The list must therefore outlive the
    // buffer.
    ~TLignes() override { FlushEnAttente(); }

protected:
    void flush(const QString& ALigne) override { m_lignes.push_back(ALigne); }

private:
    QStringList& m_lignes;
};

class TMemoTest : public TMemoLignes {
public:
    void AjouterLigne(const QString& ALigne) override { lignes.push_back(ALigne); }
    void DefilerALaFin() override { ++defilements; }
    QStringList lignes;
    int defilements = 0;
};

QString Texte(const TBaseDbgLogger& l) {
    return QString::fromUtf8(l.Contenu());
}

}  // namespace

TEST(Logger, PrefixesOpenEveryLineAndValuesAreWrittenAsText) {
    // The logger owns the storage through the unique_ptr; this raw pointer is kept for reading and
    // is valid as long as the logger lives.
    auto* stockage = new TStringStorage;
    TLogger logger{std::unique_ptr<TTextStorage>(stockage)};
    logger.PushPrefixe(u"A"_s);
    logger.PushPrefixe(u"B"_s);
    logger.ad(u"x"_s).adln();
    logger.adln();
    logger.PopPrefixe();
    // ad_ puts a space after the value and ad does not, so 4000000000 and 2.5 run together as
    // 40000000002,5. The decimal separator is a comma.
    logger.ad_(true).ad_(uint16_t(65535)).ad_(-3).ad(uint32_t(4000000000u)).adln(2.5);
    logger.adfln(u"%s=%d", {u"n"_s, 7});
    // A narrow literal could also convert to bool; the expected "mot" shows that it is taken as
    // text.
    logger.ad("mot").adln(false);
    EXPECT_EQ(stockage->Texte(), u"ABx\r\nAB\r\nAtrue 65535 -3 40000000002,5\r\nAn=7\r\nAmotfalse\r\n");

    logger.Clear();
    EXPECT_EQ(stockage->Texte(), u"");
    logger.ad(u"y"_s);
    EXPECT_EQ(stockage->Texte(), u"Ay") << "after Clear the next write starts a line";
}

TEST(Logger, PrefixChangeWithinALineShowsFromTheNextLine) {
    auto* stockage = new TStringStorage;
    TLogger logger{std::unique_ptr<TTextStorage>(stockage)};
    logger.PushPrefixe(u"A"_s);
    logger.ad(u"1"_s);
    // The current line was opened with A alone, so B first appears on the next one: A1, then AB2.
    logger.PushPrefixe(u"B"_s);
    logger.adln();
    logger.ad(u"2"_s);
    logger.PopPrefixe();
    logger.PopPrefixe();
    logger.PopPrefixe();  // nothing left: no effect
    // The first adln ends the AB2 line; with both prefixes popped, 3 then stands bare.
    logger.adln().adln(u"3"_s);
    EXPECT_EQ(stockage->Texte(), u"A1\r\nAB2\r\n3\r\n");
}

TEST(Logger, StringBufferFlushesWholeLinesAndThePendingOneAtTheEnd) {
    QStringList lignes;
    {
        TLignes tampon(lignes);
        tampon.ad(u"a"_s);
        tampon.ad_();
        tampon.ad(u"b"_s);
        tampon.adln();
        // No adln follows, so this text reaches the list when the inner scope destroys the buffer.
        tampon.ad(u"reste"_s);
    }
    EXPECT_EQ(lignes, (QStringList{u"a b"_s, u"reste"_s}));

    TMemoTest memo;
    {
        TMemoStorage m(&memo);
        m.ad(u"l"_s);
        m.adln();
    }
    EXPECT_EQ(memo.lignes, QStringList{u"l"_s});
    EXPECT_EQ(memo.defilements, 1);
}

TEST(Logger, Utf8StreamStorageWritesBytesAndClearEmptiesTheStream) {
    QBuffer flux;
    flux.open(QIODevice::ReadWrite);
    TUTF8StreamStorage s(&flux);
    s.ad(u"é"_s);
    s.ad({});
    s.ad_();
    s.adln();
    EXPECT_EQ(flux.data(), "\xC3\xA9 \r\n");
    s.clear();
    // Five bytes were written before the clear. A stream position left at 5 would keep z from
    // being alone in the buffer.
    s.ad(u"z"_s);
    EXPECT_EQ(flux.data(), "z");
}

TEST(Logger, IndentStylesWriteBlocksAndMessages) {
    struct Cas {
        const char* nom;
        // A pointer to member lets one loop body run the same calls under each style.
        void (TDbgIndenter::*style)();
        const char16_t* attendu;
    };
    const Cas cas[] = {
        {"arrow", &TDbgIndenter::IndentArrow, u"--> bloc\r\n  *** m\r\n<-- bloc\r\n"},
        {"xml", &TDbgIndenter::IndentXML,
         u"<node name=\"bloc\">\r\n  <log val=\"m\"/>\r\n</node> <!-- bloc -->\r\n"},
        {"yaml", &TDbgIndenter::IndentYAML, u"bloc\r\n  log : m\r\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TDbgIndenter logger;
        (logger.*c.style)();
        {
            // The returned reference keeps the block open. Leaving the scope writes the closing
            // line where the style has one: the arrow and XML styles do, YAML does not.
            Ref<IIndentInterface> bloc = logger.push(u"bloc"_s);
            logger.logln(u"m"_s);
        }
        logger.pop();  // none open: nothing written, indentation kept
        EXPECT_EQ(Texte(logger), QString::fromUtf16(c.attendu));
        logger.Clear();
        logger.log_(u"x"_s).adln();
        EXPECT_FALSE(Texte(logger).startsWith(u' ')) << "indentation back to none";
    }
}

TEST(Logger, TaggedObjectsAloneAreLogged) {
    TDebugLogger logger;
    logger.IndentYAML();
    int objet = 0;
    // The filter covers the whole chain: text appended to what logln returns for an untagged
    // object is dropped too.
    logger.logln(&objet, u"avant"_s).ad(u"perdu"_s).adln();
    EXPECT_FALSE(logger.push(&objet, u"bloc"_s));
    EXPECT_EQ(Texte(logger), u"");
    logger.Tag(&objet);
    EXPECT_TRUE(logger.isTagged(&objet));
    logger.logln(&objet, u"après"_s);
    logger.Untag(&objet);
    EXPECT_TRUE(logger.isNotTagged(&objet));
    EXPECT_EQ(Texte(logger), u"log : après\r\n");
}

TEST(Logger, SecondSinkEchoesEveryLineAndDumpSavesTheLog) {
    TDebugLogger logger;
    TMemoTest memo;
    logger.ToMemo(&memo);
    logger.IndentXML();
    logger.logln(u"m"_s);
    logger.Silent();
    // After Silent the memo gets nothing more, while the logger's own content still grows; the
    // dump below is compared with that content.
    logger.logln(u"seulement en mémoire"_s);
    EXPECT_EQ(memo.lignes, QStringList{u"<log val=\"m\"/>"_s});

    QTemporaryDir dossier;
    logger.Dump(dossier.filePath(u"log.txt"_s));
    QFile f(dossier.filePath(u"log.txt"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), logger.Contenu());
    logger.Dump(dossier.filePath(u"absent/log.txt"_s));  // swallowed
}

TEST(Logger, NullLoggerIsSharedAndSwallowsEverything) {
    TNilLogger& a = TNilLogger::Instance();
    a.ad(u"x"_s).adln(3).Clear();
    EXPECT_EQ(&a, &TNilLogger::Instance());
    EXPECT_EQ(&DebugLogger(), &DebugLogger());
}
