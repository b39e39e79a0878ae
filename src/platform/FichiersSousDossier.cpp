#include "platform/FichiersSousDossier.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace orv::platform {

bool NomRelatifConfinable(QStringView nom) {
    if (nom.isEmpty() || nom[0] == u'/' || nom[0] == u'\\' || nom.contains(u':')) return false;
    for (QChar c : nom)
        if (c.unicode() < 0x20 || c.category() == QChar::Other_Control) return false;
    for (QStringView partie : nom.split(QChar(u'/')))
        for (QStringView p : partie.split(QChar(u'\\')))
            if (p == u"..") return false;
    return true;
}

int OuvrirDossier(const QString& chemin, int& erreur) {
    const QByteArray nom = QFile::encodeName(chemin);
    int fd;
    do {
        fd = ::open(nom.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    erreur = fd < 0 ? errno : 0;
    return fd;
}

int OuvrirLectureSous(int dossier, const QString& relatif, int& erreur) {
    const QByteArray nom = QFile::encodeName(relatif);
    open_how how{};
    // A FIFO or a device found there fails or ends its reads at once.
    how.flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // The kernel keeps the resolution inside the folder: no check of a resolved form after
    // the fact, between which and the opening a link could be changed.
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    long fd;
    do {
        fd = ::syscall(SYS_openat2, dossier, nom.constData(), &how, sizeof how);
    } while (fd < 0 && errno == EINTR);
    erreur = fd < 0 ? errno : 0;
    return int(fd);
}

}  // namespace orv::platform
