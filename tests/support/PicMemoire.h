// Peak memory of a piece of work, for benchmarks: the work runs in a child process, whose
// peak resident size less its size at the start is what the work took at its highest.
#pragma once

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QList>
#include <cstdint>
#include <functional>

namespace orv::test {

inline int64_t TailleResidenteOctets() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> champs = f.readAll().split(' ');
    return champs.size() > 1 ? champs[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The peak resident size since the last reset (VmHWM).
inline int64_t PicResidentOctets() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& ligne : f.readAll().split('\n'))
        if (ligne.startsWith("VmHWM:")) return ligne.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// -1 when the child could not be run or did not answer.
inline int64_t PicMemoireOctets(const std::function<void()>& ATravail) {
    int tube[2];
    if (pipe(tube) != 0) return -1;
    const pid_t fils = fork();
    if (fils == 0) {
        close(tube[0]);
        // The child starts from the parent's pages: what the parent freed but kept goes back
        // to the system, and the peak is reset, or the work would reuse that memory unseen.
        malloc_trim(0);
        QFile remise(QStringLiteral("/proc/self/clear_refs"));
        if (remise.open(QIODevice::WriteOnly)) remise.write("5");
        remise.close();
        const int64_t debut = TailleResidenteOctets();
        ATravail();
        const int64_t pic = PicResidentOctets() - debut;
        (void)!write(tube[1], &pic, sizeof pic);
        _exit(0);
    }
    close(tube[1]);
    int64_t pic = -1;
    if (fils < 0 || read(tube[0], &pic, sizeof pic) != sizeof pic) pic = -1;
    close(tube[0]);
    if (fils > 0) waitpid(fils, nullptr, 0);
    return pic;
}

}  // namespace orv::test
