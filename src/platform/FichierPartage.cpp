#include "platform/FichierPartage.h"

#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>

namespace orv::platform {

namespace {

// Two lock bytes at the end of the offset range, where no data ever lies.
//  - Byte A: the exclusive mode holds it alone, every other mode shares it.
//  - Byte B: read-write sharing read only holds it alone, read-only sharing read
//    only shares it, and read-only sharing everything leaves it alone.
// So two read-write openers exclude each other, a read-write opener and a
// "read-only, others read" opener exclude each other, and the rest coexist, as the
// Windows share modes do.
constexpr off_t cOctetA = off_t(0x7FFFFFFFFFFFFFF0LL);
constexpr off_t cOctetB = cOctetA + 1;

bool Verrouiller(int fd, off_t octet, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = octet;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

int OuvrirFichierPartage(const QString& chemin, PartageFichier mode, int& erreur) {
    const bool ecriture =
        mode == PartageFichier::LectureEcriture || mode == PartageFichier::LectureEcritureExclusive;
    const QByteArray nom = chemin.toLocal8Bit();
    int fd;
    do {
        fd = ::open(nom.constData(), (ecriture ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        erreur = errno;
        return -1;
    }
    bool ok = Verrouiller(fd, cOctetA, mode == PartageFichier::LectureEcritureExclusive ? F_WRLCK : F_RDLCK);
    if (ok && mode == PartageFichier::LectureEcriture) ok = Verrouiller(fd, cOctetB, F_WRLCK);
    if (ok && mode == PartageFichier::LectureSeuleExclusive) ok = Verrouiller(fd, cOctetB, F_RDLCK);
    if (!ok) {
        const int e = errno;
        ::close(fd);  // also drops the locks taken so far
        erreur = (e == EAGAIN || e == EACCES) ? cErreurViolationPartage : e;
        return -1;
    }
    erreur = 0;
    return fd;
}

bool FichierPartageOuvert(const QString& chemin) {
    const int fd = ::open(chemin.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ouvert = DescripteurPartageOuvert(fd);
    ::close(fd);
    return ouvert;
}

bool DescripteurPartageOuvert(int fd) {
    // Every holder holds byte A, shared or alone: a write lock asked of it meets any.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = cOctetA;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

QString TexteErreurSysteme(int erreur) {
    char tampon[256];
    return QString::fromLocal8Bit(::strerror_r(erreur, tampon, sizeof tampon));
}

}  // namespace orv::platform
