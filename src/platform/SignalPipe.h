// Routes termination signals (SIGTERM, SIGINT by default) to the main thread: the
// signal handler only writes the signal's number into a pipe, and a QSocketNotifier on
// the main thread's event loop reads it and calls the handler there, where it may end
// the message loop in order.
//
// One SignalPipe may be active in the process at a time; a second one stays inactive
// (IsActive false) and changes nothing. Destruction restores the previous dispositions.
// Requires: a QCoreApplication; construct and destroy on the thread that runs its loop.
#pragma once

#include <signal.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace orv::platform {

class SignalPipe {
public:
    using Handler = std::function<void(int signo)>;

    explicit SignalPipe(Handler handler, std::initializer_list<int> signals = {SIGTERM, SIGINT});
    ~SignalPipe();
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    bool IsActive() const { return m_active; }

private:
    void Drain();

    Handler m_handler;
    bool m_active = false;
    int m_fds[2] = {-1, -1};  // read end, write end
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<std::pair<int, struct sigaction>> m_previous;  // dispositions to restore
};

}  // namespace orv::platform
