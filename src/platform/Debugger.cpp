/*
 * Finds a tracer by reading this process's status text from /proc and parsing its TracerPid line,
 * and raises the trap that stops in it. DebuggerAttache reads the file and hands the text to
 * TracerPidDepuisStatut, which works on its argument alone.
 */
#include "platform/Debugger.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>

namespace orv::platform {

int64_t TracerPidDepuisStatut(std::string_view statut) {
    constexpr std::string_view cle = "TracerPid:";
    size_t debut = 0;
    while (debut < statut.size()) {
        size_t fin = statut.find('\n', debut);
        if (fin == std::string_view::npos) fin = statut.size();
        std::string_view ligne = statut.substr(debut, fin - debut);
        debut = fin + 1;
        if (!ligne.starts_with(cle)) continue;
        ligne.remove_prefix(cle.size());
        while (!ligne.empty() && (ligne.front() == ' ' || ligne.front() == '\t')) ligne.remove_prefix(1);
        while (!ligne.empty() && (ligne.back() == ' ' || ligne.back() == '\t' || ligne.back() == '\r'))
            ligne.remove_suffix(1);
        int64_t pid = 0;
        const auto [fin_nombre, erreur] = std::from_chars(ligne.data(), ligne.data() + ligne.size(), pid);
        // The whole rest must be one number: "1234" passes, while "12x", an empty value or an
        // overflow gives 0, the same answer as no tracer.
        if (erreur != std::errc() || fin_nombre != ligne.data() + ligne.size() || pid < 0) return 0;
        return pid;
    }
    return 0;
}

bool DebuggerAttache() {
    // Read with plain calls: the check runs inside a failed assertion, where as little
    // as possible should be asked of the rest of the program.
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string texte;
    char tampon[1024];
    for (;;) {
        const ssize_t n = ::read(fd, tampon, sizeof tampon);
        // A signal can interrupt the read before any byte arrives, so it is tried again; another
        // error ends the loop and what was read is parsed.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        texte.append(tampon, size_t(n));
    }
    ::close(fd);
    return TracerPidDepuisStatut(texte) != 0;
}

void ArreterDansDebugger() {
    ::raise(SIGTRAP);
}

}  // namespace orv::platform
