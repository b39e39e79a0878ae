/*
 * Checks a trace that appends lines to a file when they are within its activation level. Each test
 * activates a trace, writes through it and compares the bytes of the whole file, so that a line
 * too many fails as surely as a missing one. The last test goes through the class-level calls,
 * which find the trace by its name.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "network/tcp/TraceSimple.h"

using namespace orv;

namespace {
QByteArray ContenuTrace(const QString& chemin) {
    // A missing file and an empty one both give an empty array; tests that care about the
    // difference use QFile::exists.
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
}  // namespace

TEST(TraceSimple, WritesTheLinesOfTheLevelsItIsActivatedFor) {
    QTemporaryDir dossier;
    // The two folders do not exist yet, so the first line written has to create them.
    const QString chemin = dossier.filePath(QStringLiteral("sous/dossier/essai.traces"));
    TTraceSimple trace(QStringLiteral("EssaiNiveaux"), chemin, false, 3, false);
    trace.Tracer(QStringLiteral("inactive"), 1);
    EXPECT_FALSE(QFile::exists(chemin));
    // With level 2, lines of level 1 and 2 are written and "trois", of level 3, is dropped.
    trace.Activer(2);
    trace.Tracer(QStringLiteral("un"), 1);
    trace.Tracer(QStringLiteral("deux"), 2);
    trace.Tracer(QStringLiteral("trois"), 3);
    trace.Indenter();
    // One level of indentation puts two spaces before the line, hence "  n = 42" in the file.
    trace.FormatterEtTracer(u"n = %d", {42}, 2);
    trace.Desindenter();
    trace.Desindenter();  // already at 0: stays there
    trace.TracerSi(QStringLiteral("non"), false);
    trace.TracerSi(QStringLiteral("oui"), true);
    EXPECT_EQ(ContenuTrace(chemin), QByteArray("un\r\ndeux\r\n  n = 42\r\noui\r\n"));
    trace.Effacer();
    EXPECT_FALSE(QFile::exists(chemin));
}

TEST(TraceSimple, DesindenterStopsAtOne) {
    TTraceSimple trace(QStringLiteral("EssaiIndentation"), QString(), false, 1, false);
    trace.Indenter();
    trace.Desindenter();
    EXPECT_EQ(trace.NiveauIndentation(), 0);
    trace.Indenter();
    trace.Indenter();
    // Two steps in and two steps out bring the level from 2 back to 0.
    trace.Desindenter();
    trace.Desindenter();
    EXPECT_EQ(trace.NiveauIndentation(), 0);
}

TEST(TraceSimple, ControlTracesRecordActivationChanges) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("controle.traces"));
    // The last argument is true here; the other tests pass false and find no activation line in
    // their files.
    TTraceSimple trace(QStringLiteral("EssaiControle"), chemin, false, 2, true);
    trace.Activer(2);
    trace.Activer(2);  // no change: nothing written
    // Level 0 counts as switching off and writes the same line as Desactiver. The six calls thus
    // leave four lines, as the two repeated ones add nothing.
    trace.Activer(0);
    trace.Activer(1);
    trace.Desactiver();
    trace.Desactiver();
    EXPECT_EQ(
        ContenuTrace(chemin),
        QByteArray("Trace activée (2).\r\nTrace désactivée.\r\nTrace activée (1).\r\nTrace désactivée.\r\n"));
}

TEST(TraceSimple, ClassLevelCallsFindTheTraceByItsExactName) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("nom.traces"));
    // With the third argument true, each line starts with its date and time, as the pattern below
    // expects.
    TTraceSimple* trace = TTraceSimple::Creer(QStringLiteral("EssaiNom"), chemin, true, 1, false);
    TTraceSimple::Activer_2(QStringLiteral("essainom"), 1);  // another case: another trace
    EXPECT_EQ(trace->NiveauActivation(), 0);
    TTraceSimple::Activer_2(QStringLiteral("EssaiNom"), 1);
    TTraceSimple::FormatterEtTracer_2(QStringLiteral("EssaiNom"), u"%s !", {QStringLiteral("ligne")});
    TTraceSimple::FormatterEtTracer_2(QStringLiteral("Absente"), u"%s", {QStringLiteral("perdue")});
    const QString contenu = QString::fromUtf8(ContenuTrace(chemin));
    // The pattern is anchored at both ends, so it also proves that "perdue", sent to an unknown
    // name, went nowhere.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d:\d{3} : ligne !\r\n$)"))
                    .match(contenu)
                    .hasMatch())
        << contenu.toStdString();
    // Frees the trace and takes its name out of the register, so the pointer must not be used
    // after this.
    TTraceSimple::Liberer(trace);
    EXPECT_EQ(TTraceSimple::Trouver(QStringLiteral("EssaiNom")), nullptr);
}
