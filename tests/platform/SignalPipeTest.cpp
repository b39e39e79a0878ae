/*
 * Checks that a SIGTERM raised while the event loop runs reaches the handler on the loop's thread,
 * that a second SignalPipe stays inactive while the first lives, and that the systemd
 * notifications return false without a socket. The pipe tests share one application object,
 * created before the first pipe.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <csignal>

#include "platform/SdNotify.h"
#include "platform/SignalPipe.h"

using namespace orv::platform;

namespace {

QCoreApplication& App() {
    // QCoreApplication keeps references to argc and argv, so both must live as long as it does.
    static int argc = 1;
    static char name[] = "test_platform";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

}  // namespace

TEST(SignalPipe, SigtermRaisedInsideTheLoopReachesTheHandlerOnTheMainThreadAndEndsTheLoop) {
    QCoreApplication& app = App();
    std::vector<int> received;
    Qt::HANDLE handlerThread = nullptr;
    SignalPipe pipe([&](int signo) {
        received.push_back(signo);
        handlerThread = QThread::currentThreadId();
        QCoreApplication::quit();
    });
    ASSERT_TRUE(pipe.IsActive());
    // The timer can fire only once exec runs, so the signal arrives inside the loop.
    QTimer::singleShot(0, &app, [] { ::raise(SIGTERM); });
    QTimer watchdog;
    bool timedOut = false;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &app, [&] {
        // Exit code 1 makes the exec check fail instead of hanging.
        timedOut = true;
        QCoreApplication::exit(1);
    });
    watchdog.start(10000);
    EXPECT_EQ(app.exec(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(received, std::vector<int>{SIGTERM});
    EXPECT_EQ(handlerThread, QThread::currentThreadId());
}

TEST(SignalPipe, OnlyOneIsActiveAndTheOldDispositionComesBackAfterwards) {
    App();
    struct sigaction before {};
    sigaction(SIGINT, nullptr, &before);
    {
        SignalPipe first([](int) {});
        SignalPipe second([](int) {});
        EXPECT_TRUE(first.IsActive());
        EXPECT_FALSE(second.IsActive());
    }
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    SignalPipe again([](int) {});
    EXPECT_TRUE(again.IsActive());
}

TEST(SdNotify, DoesNothingOutsideSystemd) {
    qunsetenv("NOTIFY_SOCKET");
    EXPECT_FALSE(SdNotifyAvailable());
    EXPECT_FALSE(SdNotifyReady());
    EXPECT_FALSE(SdNotifyStopping());
}
