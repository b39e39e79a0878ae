/*
 * Checks a tracer that formats each text into a line, returns that line and writes it as UTF-8 to
 * a stream, which is memory by default or a file when a name is given. Tests compare both the
 * returned string and the stream's bytes, since the byte order mark appears in the stream alone.
 * Numbers, dates and indentation are prefixes set beforehand, and a skipped text returns an empty
 * string without using up a number. Traceable objects build on this, writing their name and then
 * their content one level deeper.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "foundation/runtime/Traces.h"
#include "platform/FluxFichier.h"

using namespace orv;
using namespace Qt::StringLiterals;

namespace {

// The UTF-8 byte order mark, expected once, ahead of the first line.
const QByteArray kBOM("\xEF\xBB\xBF");

// Serves memory streams; for a file stream the cast gives null and the result is empty, so file
// tests use LireFichier.
QByteArray Contenu(const TCustomTraceur& t) {
    auto* memoire = qobject_cast<QBuffer*>(t.Stream());
    return memoire ? memoire->data() : QByteArray();
}

// Opens the file separately from the tracer, so it sees what has really reached the file. A file
// that cannot be opened reads as empty.
QByteArray LireFichier(const QString& nom) {
    QFile f(nom);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TTracableExemple : public TCustomTracable {
public:
    QString ClassName() const override { return u"TExemple"_s; }
    // Returns the traced text as well as writing it, because Tracer's own result is made of the
    // name followed by these pieces.
    QString TracerAttributs(TCustomTraceur* ATraceur) override {
        return ATraceur->TracerAttribut(u"x", u"1");
    }
    QString TracerValeur(bool AComplet, TCustomTraceur* ATraceur) override {
        return AComplet ? ATraceur->TracerChaine(u"complet") : QString();
    }
};

}  // namespace

TEST(Traces, LinesCarryTheirNumberAndDateAndSkippedTextsAreNotCounted) {
    TCustomTraceur t;
    t.SetAvecNumerosDeLigne(true);
    t.SetAvecDateEtHeure(true);
    const QString premiere = t.TracerChaine(u"abc");
    // Sits between two real lines to show that an empty text takes no number: the next line is 2,
    // not 3.
    EXPECT_EQ(t.TracerChaine(u""), QString());
    const QString seconde = t.TracerChaine(u"def");
    // One space, then the number in a field of five, which puts five spaces before a single digit.
    const QRegularExpression forme(uR"(^\[     (\d) \] \d\d/\d\d/\d\d \d\d:\d\d:\d\d \| (\w+)\r\n$)"_s);
    const auto m1 = forme.match(premiere), m2 = forme.match(seconde);
    ASSERT_TRUE(m1.hasMatch()) << premiere.toStdString();
    ASSERT_TRUE(m2.hasMatch()) << seconde.toStdString();
    EXPECT_EQ(m1.captured(1), u"1"_s);
    EXPECT_EQ(m2.captured(1), u"2"_s);
    EXPECT_EQ(t.LigneCourante(), 2);
    EXPECT_EQ(Contenu(t), kBOM + premiere.toUtf8() + seconde.toUtf8());
}

TEST(Traces, NumbersAreRightAlignedInFiveCharacters) {
    TCustomTraceur t;
    t.SetAvecNumerosDeLigne(true);
    EXPECT_EQ(t.TracerChaine(u"x"), u"[     1 ] x\r\n"_s);
    // Brings the counter to 12344, so that the next number, 12345, fills the field completely.
    for (int i = 2; i < 12345; ++i) t.TracerChaine(u"x");
    EXPECT_EQ(t.TracerChaine(u"é"), u"[ 12345 ] é\r\n"_s);
    EXPECT_TRUE(Contenu(t).endsWith("[ 12344 ] x\r\n[ 12345 ] \xC3\xA9\r\n"));
}

TEST(Traces, IndentationPrefixesEveryLineOfTheText) {
    TCustomTraceur t;
    t.SetIndentation(2);
    t.SetTailleIndent(3);
    // Two levels of three columns give six spaces, repeated after each line break inside the text.
    EXPECT_EQ(t.TracerChaine(u"a\r\nb"), u"      a\r\n      b\r\n"_s);
    // A bare line feed inside the text is kept as it is; the ending added by the tracer is still a
    // carriage return and line feed.
    EXPECT_EQ(t.TracerChaine(u"c\nd"), u"      c\n      d\r\n"_s);
    t.SetIndentation(0);
    EXPECT_EQ(t.TracerChaine(u"e\r\nf"), u"e\r\nf\r\n"_s);
}

TEST(Traces, ArrowPairsFrameAnIndentedBlock) {
    TCustomTraceur t;
    t.TracerChaine(u"TCommunicationIp(%x %s).Activer () --->", {255, u"serveur"});
    // The arrows are plain text to the tracer: the caller moves the indentation itself, and must
    // undo it before the closing line.
    t.SetIndentation(t.Indentation() + 1);
    t.TracerAttribut(u"Actif", u"True");
    t.SetIndentation(t.Indentation() - 1);
    t.TracerChaine(u"TCommunicationIp(%x %s).Activer () <---", {255, u"serveur"});
    EXPECT_EQ(Contenu(t), kBOM + QByteArray("TCommunicationIp(FF serveur).Activer () --->\r\n"
                                            "  Actif = True\r\n"
                                            "TCommunicationIp(FF serveur).Activer () <---\r\n"));
}

TEST(Traces, SettersClampTheirValues) {
    TCustomTraceur t;
    // The default is 2, and the accepted range runs from 1 to 8, so 0 becomes 1 and 12 becomes 8.
    EXPECT_EQ(t.TailleIndent(), 2);
    t.SetTailleIndent(0);
    EXPECT_EQ(t.TailleIndent(), 1);
    t.SetTailleIndent(12);
    EXPECT_EQ(t.TailleIndent(), 8);
    t.SetIndentation(-1);
    EXPECT_EQ(t.Indentation(), 0);
}

TEST(Traces, AnInactiveOrMissingTraceurWritesNothing) {
    TCustomTraceur t;
    t.SetActif(false);
    EXPECT_EQ(t.TracerChaine(u"abc"), QString());
    EXPECT_EQ(t.TracerAttribut(u"a", u"b"), QString());
    EXPECT_EQ(t.LigneCourante(), 0);
    // Even the byte order mark is absent, as it is written with the first line and not at
    // construction.
    EXPECT_TRUE(Contenu(t).isEmpty());
    // The free functions accept a null tracer, which spares callers a test before each trace.
    EXPECT_EQ(TracerChaine(nullptr, u"abc"), QString());
    EXPECT_EQ(TracerChaine(nullptr, u"%d", {1}), QString());
}

TEST(Traces, ParagraphsWriteTheirNameOnly) {
    TCustomTraceur t;
    QStringList vues;
    t.SetOnTraceChangeEvent([&](TCustomTraceur* s, const QString& ligne) {
        EXPECT_EQ(s, &t);
        vues << ligne;
    });
    EXPECT_EQ(t.TracerDebutParagraphe(u"classe", u"TFoo"), u"TFoo\r\n"_s);
    EXPECT_EQ(t.TracerFinParagraphe(u"classe"), QString());
    EXPECT_EQ(t.TracerAttribut(u"nom", u"valeur"), u"nom = valeur\r\n"_s);
    // Three calls but two notifications: closing a paragraph writes nothing, so it raises no
    // event.
    EXPECT_EQ(vues, (QStringList{u"TFoo\r\n"_s, u"nom = valeur\r\n"_s}));
}

TEST(Traces, FilesGetAMarkOnlyWhenEmptyAndAreAppendedTo) {
    QTemporaryDir dossier;
    const QString nom = dossier.filePath(u"trace.log"_s);
    {
        TCustomTraceur t(nom);
        ASSERT_NE(dynamic_cast<platform::FluxFichier*>(t.Stream()), nullptr);
        t.TracerChaine(u"un");
        EXPECT_EQ(LireFichier(nom), kBOM + "un\r\n");  // visible at once
    }
    {
        // Reopening a file that already has content continues after it, without a second mark.
        TCustomTraceur t(nom);
        t.TracerChaine(u"deux");
    }
    EXPECT_EQ(LireFichier(nom), kBOM + "un\r\ndeux\r\n");
    {
        TCustomTraceur t(nom);
        // Emptying the file makes it count as new, so the next line is preceded by a mark again.
        t.Effacer();
        t.TracerChaine(u"trois");
    }
    EXPECT_EQ(LireFichier(nom), kBOM + "trois\r\n");

    const QString vide = dossier.filePath(u"vide.log"_s);
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    // Existing but empty must be treated like new.
    QFile(vide).open(QIODevice::WriteOnly);
    TCustomTraceur t(vide);
    t.TracerChaine(u"x");
    EXPECT_EQ(LireFichier(vide), kBOM + "x\r\n");
}

TEST(Traces, AFileThatCannotBeOpenedFallsBackToMemory) {
    QTemporaryDir dossier;
    // The directory "absent" does not exist, so the file cannot be created.
    TCustomTraceur t(dossier.filePath(u"absent/trace.log"_s));
    ASSERT_NE(qobject_cast<QBuffer*>(t.Stream()), nullptr);
    t.TracerChaine(u"x");
    t.Effacer();
    EXPECT_TRUE(Contenu(t).isEmpty());
    t.TracerChaine(u"y");
    EXPECT_EQ(Contenu(t), kBOM + "y\r\n");
}

TEST(Traces, ATracableWritesAClassParagraphOneLevelDeeper) {
    TTracableExemple objet;
    TCustomTraceur t;
    EXPECT_EQ(objet.Tracer(true, &t), u"TExemple\r\n  x = 1\r\n  complet\r\n"_s);
    // The extra level taken for the content has been given back, which lets objects be traced one
    // after the other.
    EXPECT_EQ(t.Indentation(), 0);
    EXPECT_EQ(objet.Tracer(false, &t), u"TExemple\r\n  x = 1\r\n"_s);

    Ref<ITracable> tracable = Supports<ITracable>(static_cast<TObjetInterfacable*>(&objet));
    ASSERT_TRUE(tracable);
    tracable->SetTraceActive(false);
    EXPECT_EQ(objet.Tracer(true, &t), QString());
    tracable->SetTraceActive(true);

    // A null tracer means the default one. Growth is compared rather than content, as that stream
    // may already hold other text.
    const qint64 avant = TraceurParDefaut()->Stream()->size();
    EXPECT_EQ(tracable->Tracer(false, nullptr), u"TExemple\r\n  x = 1\r\n"_s);
    EXPECT_GT(TraceurParDefaut()->Stream()->size(), avant);
}
