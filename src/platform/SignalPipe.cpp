#include "platform/SignalPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>

namespace orv::platform {

namespace {

// Write end of the active pipe, read by the signal handler: -1 when none is active.
std::atomic<int> g_writeFd{-1};

extern "C" void OnSignal(int signo) {
    const int saved = errno;
    const int fd = g_writeFd.load();
    if (fd >= 0) {
        const unsigned char b = static_cast<unsigned char>(signo);
        // A full pipe already holds pending signals; dropping this byte loses nothing
        // the main thread would act on differently.
        [[maybe_unused]] ssize_t n = ::write(fd, &b, 1);
    }
    errno = saved;
}

}  // namespace

SignalPipe::SignalPipe(Handler handler, std::initializer_list<int> signals) : m_handler(std::move(handler)) {
    if (g_writeFd.load() >= 0) return;
    if (::pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_fds[0] = m_fds[1] = -1;
        return;
    }
    g_writeFd.store(m_fds[1]);
    m_notifier = std::make_unique<QSocketNotifier>(m_fds[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { Drain(); });

    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int signo : signals) {
        struct sigaction old {};
        if (::sigaction(signo, &sa, &old) == 0) m_previous.emplace_back(signo, old);
    }
    m_active = true;
}

SignalPipe::~SignalPipe() {
    for (auto it = m_previous.rbegin(); it != m_previous.rend(); ++it)
        ::sigaction(it->first, &it->second, nullptr);
    if (m_active) g_writeFd.store(-1);
    m_notifier.reset();
    for (int fd : m_fds)
        if (fd >= 0) ::close(fd);
}

void SignalPipe::Drain() {
    unsigned char buf[64];
    for (;;) {
        const ssize_t n = ::read(m_fds[0], buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i)
            if (m_handler) m_handler(buf[i]);
    }
}

}  // namespace orv::platform
