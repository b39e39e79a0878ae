/*
 * Carries QIODevice's calls over to the current SystemeFichiers, keeping a descriptor beside Qt's
 * own open state and position. Ouvrir turns the mode into one opening call, then empties the file
 * or finds its end before Qt counts the device as open. Echec records a failure's code together
 * with Qt's error string, and its false lets a method fail in one return.
 */
#include "platform/FluxFichier.h"

#include <cerrno>

#include "platform/FichierPartage.h"
#include "platform/Fichiers.h"

namespace orv::platform {

namespace {

// Falls back to `defaut` when errno is 0, since a code of 0 stands for no failure.
int CodeOu(int defaut) {
    return errno ? errno : defaut;
}

}  // namespace

FluxFichier::FluxFichier(QString chemin, QObject* parent) : QIODevice(parent), m_chemin(std::move(chemin)) {}

FluxFichier::~FluxFichier() {
    FluxFichier::close();
}

bool FluxFichier::Echec(int code) {
    m_erreur = code;
    setErrorString(TexteErreurSysteme(code));
    return false;
}

QString FluxFichier::TexteErreur() const {
    return m_erreur ? TexteErreurSysteme(m_erreur) : QString();
}

bool FluxFichier::Ouvrir(QIODevice::OpenMode mode, uint32_t permissions) {
    if (isOpen()) return Echec(EBUSY);
    if (m_chemin.isEmpty()) return Echec(ENOENT);
    if (!(mode & QIODevice::ReadWrite)) return Echec(EINVAL);
    SystemeFichiers& systeme = SystemeFichiers::Courant();
    const bool ecriture = mode & QIODevice::WriteOnly;
    int erreur = 0;
    int fd = -1;
    if (!ecriture) {
        fd = systeme.OuvrirLecture(m_chemin, erreur);
    } else if (mode & QIODevice::NewOnly) {
        fd = systeme.CreerNouveau(m_chemin, permissions, erreur);
    } else {
        if (mode & QIODevice::ExistingOnly) {
            EtatChemin etat;
            if (!systeme.Etat(m_chemin, etat, erreur)) return Echec(erreur);
        }
        fd = systeme.OuvrirOuCreer(m_chemin, permissions, erreur);
    }
    if (fd < 0) return Echec(erreur ? erreur : EIO);
    // As QFile: writing alone empties the file unless it appends, reads or is new.
    const bool vider = (mode & QIODevice::Truncate) ||
                       (ecriture && !(mode & (QIODevice::ReadOnly | QIODevice::Append | QIODevice::NewOnly)));
    int64_t debut = 0;
    if (vider && !systeme.Tronquer(fd, 0)) {
        // Read before Fermer, which may change errno.
        const int code = CodeOu(EIO);
        systeme.Fermer(fd);
        return Echec(code);
    }
    if (mode & QIODevice::Append) {
        debut = systeme.Deplacer(fd, 0, OrigineDeplacement::Fin);
        if (debut < 0) {
            const int code = CodeOu(EIO);
            systeme.Fermer(fd);
            return Echec(code);
        }
    }
    // Set before QIODevice::open(), which in Append mode asks size() for the position.
    m_fd = fd;
    m_erreur = 0;
    QIODevice::open(mode | QIODevice::Unbuffered);
    // Only Qt's position needs moving: Deplacer has already put the descriptor at the end.
    if (debut > 0) QIODevice::seek(debut);
    return true;
}

void FluxFichier::close() {
    if (!isOpen()) return;
    // Qt clears the error string here, so a failure to close is recorded afterwards.
    QIODevice::close();
    if (m_fd >= 0 && !SystemeFichiers::Courant().Fermer(m_fd)) Echec(CodeOu(EIO));
    m_fd = -1;
}

qint64 FluxFichier::size() const {
    if (m_fd < 0) return 0;
    const int64_t taille = SystemeFichiers::Courant().Taille(m_fd);
    return taille < 0 ? 0 : taille;
}

bool FluxFichier::seek(qint64 pos) {
    if (m_fd < 0 || pos < 0) return Echec(EINVAL);
    // The system's position moves first, and Qt's follows only once the system has answered `pos`.
    if (SystemeFichiers::Courant().Deplacer(m_fd, pos, OrigineDeplacement::Debut) != pos)
        return Echec(CodeOu(EIO));
    return QIODevice::seek(pos);
}

bool FluxFichier::Redimensionner(int64_t taille) {
    if (m_fd < 0 || taille < 0) return Echec(EINVAL);
    if (!SystemeFichiers::Courant().Tronquer(m_fd, taille)) return Echec(CodeOu(EIO));
    // Cut to 10 with the position at 25, seek(10) brings both positions back; with the position at
    // 4, nothing moves.
    return pos() <= taille || seek(taille);
}

bool FluxFichier::Synchroniser() {
    if (m_fd < 0) return Echec(EINVAL);
    return SystemeFichiers::Courant().Synchroniser(m_fd) || Echec(CodeOu(EIO));
}

qint64 FluxFichier::readData(char* donnees, qint64 n) {
    errno = 0;
    const int64_t lu = SystemeFichiers::Courant().Lire(m_fd, donnees, n);
    if (lu < 0) Echec(CodeOu(EIO));
    return lu;
}

qint64 FluxFichier::writeData(const char* donnees, qint64 n) {
    errno = 0;
    const int64_t ecrit = SystemeFichiers::Courant().Ecrire(m_fd, donnees, n);
    // A short count is the failure's answer (a full disk): the bytes written stay, and the
    // position follows them.
    if (ecrit < n) Echec(CodeOu(ENOSPC));
    // 3 bytes written out of 10 answer 3, with the code set; none written answers -1, unless none
    // were asked for.
    return ecrit > 0 ? ecrit : (n == 0 ? 0 : -1);
}

}  // namespace orv::platform
