// Runs a body in a child process that the test process traces as a debugger would
// (the child asks PTRACE_TRACEME), so that code asking whether a debugger is attached,
// or stopping in it, is tried for real. The parent counts the child's SIGTRAP stops and
// lets it go on after each, as a developer pressing "continue" would.
#pragma once

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <functional>

namespace orv::test {

struct ResultatSousTraceur {
    bool Trace = false;   // false: the system refused the tracing (the test cannot run)
    int CodeSortie = -1;  // the child's exit code; -1 when it did not end by exiting
    int Arrets = 0;       // SIGTRAP stops the tracer saw
};

// The body answers the child's exit code; an exception escaping it gives 124.
// With `tracer` false the child runs untraced.
inline ResultatSousTraceur ExecuterSousTraceur(const std::function<int()>& corps, bool tracer = true) {
    constexpr int cTracageRefuse = 125;
    ResultatSousTraceur r;
    const pid_t pid = ::fork();
    if (pid < 0) return r;
    if (pid == 0) {
        if (tracer && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(cTracageRefuse);
        int code = 124;
        try {
            code = corps();
        } catch (...) {
        }
        ::_exit(code);
    }
    for (;;) {
        int statut = 0;
        if (::waitpid(pid, &statut, 0) < 0) {
            if (errno == EINTR) continue;
            return r;
        }
        if (WIFSTOPPED(statut)) {
            int signal = WSTOPSIG(statut);
            if (signal == SIGTRAP) {
                ++r.Arrets;
                signal = 0;  // swallowed, as a debugger does with its own breaks
            }
            ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(intptr_t(signal)));
            continue;
        }
        if (WIFEXITED(statut)) r.CodeSortie = WEXITSTATUS(statut);
        break;
    }
    r.Trace = r.CodeSortie != cTracageRefuse;
    return r;
}

}  // namespace orv::test
