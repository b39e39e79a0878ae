// The event loop, for tests of what reports through it (sockets, timers).
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace orv::test {

// What reports through the loop needs an application: made on first use, one per process.
inline void AssurerApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char nom[] = "test";
    static char* argv[] = {nom, nullptr};
    new QCoreApplication(argc, argv);
}

// Runs the loop until the condition holds; false after ALimiteMs. The limit tells a hang,
// not a timing rule: on a loaded machine a synced write or a started program may take
// seconds, and no test waits for a condition it expects to stay false.
inline bool AttendreQue(const std::function<bool()>& condition, qint64 ALimiteMs = 30000) {
    AssurerApplication();
    QElapsedTimer chrono;
    chrono.start();
    while (!condition()) {
        if (chrono.elapsed() > ALimiteMs) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Runs the loop until the condition holds, however long: for benchmarks, whose loop must
// not wake on a timer of its own.
inline void AttendreSansDelai(const std::function<bool()>& condition) {
    AssurerApplication();
    while (!condition()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace orv::test
