/*
 * Checks how a debugger is detected and stopped in. The first test feeds made-up process status
 * texts to the parser, which gives 0 for a missing or malformed tracer number. The second runs a
 * small body with and without a tracer and judges it by its exit code and stop count.
 */
#include <gtest/gtest.h>

#include "platform/Debugger.h"
#include "support/SousTraceur.h"

using namespace orv::platform;
using orv::test::ExecuterSousTraceur;

TEST(Debugger, TracerPidIsReadFromItsOwnLineOnly) {
    struct Cas {
        const char* nom;
        const char* statut;
        int64_t pid;
    } cas[] = {
        {"no tracer", "Name:\tx\nState:\tR (running)\nTracerPid:\t0\nUid:\t1000\n", 0},
        {"traced", "Name:\tgdb-cible\nPPid:\t41\nTracerPid:\t4242\nUid:\t1000\n", 4242},
        {"last line without newline", "Name:\tx\nTracerPid:\t17", 17},
        {"spaces and carriage return", "TracerPid:   8 \r\n", 8},
        {"line missing", "Name:\tx\nPPid:\t1\n", 0},
        {"empty text", "", 0},
        {"empty value", "TracerPid:\t\n", 0},
        {"not a number", "TracerPid:\tdouze\n", 0},
        {"trailing garbage", "TracerPid:\t12ab\n", 0},
        {"negative", "TracerPid:\t-3\n", 0},
        {"key inside another line", "XTracerPid:\t9\nTracerPid:\t0\n", 0},
        {"first matching line wins", "TracerPid:\t5\nTracerPid:\t6\n", 5},
    };
    for (const Cas& c : cas) EXPECT_EQ(TracerPidDepuisStatut(c.statut), c.pid) << c.nom;
}

TEST(Debugger, AnAttachedTracerIsSeenAndStoppingInItGoesOnAfterwards) {
    // Exit codes: 1 a debugger is seen, 2 none.
    const auto corps = [] {
        const bool attache = DebuggerAttache();
        if (attache) ArreterDansDebugger();
        return attache ? 1 : 2;
    };
    const auto trace = ExecuterSousTraceur(corps);
    if (!trace.Trace) GTEST_SKIP() << "tracing is not allowed here";
    // Exit code 1 also shows that the body ran on after its stop; a body killed there could not
    // return it.
    EXPECT_EQ(trace.CodeSortie, 1);
    EXPECT_EQ(trace.Arrets, 1);

    // The same body without a tracer skips the stop.
    const auto libre = ExecuterSousTraceur(corps, false);
    EXPECT_EQ(libre.CodeSortie, 2);
    EXPECT_EQ(libre.Arrets, 0);
}
