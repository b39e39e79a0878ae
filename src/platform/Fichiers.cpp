/*
 * Turns Qt paths into encoded names, hands them to the Linux calls and carries errno back as a
 * result code. The free functions go straight to the system, while the methods of SystemeFichiers
 * are steps that a replacement can override. The longer operations (copy, read whole, append,
 * replace) go through those overridable steps, so a step made to fail also fails the operation
 * built on it. A replacement follows a fixed order: bytes under a temporary name, flush, rename,
 * flush of the folder. RemplacementsGroupes splits that order in two, so that many files share the
 * flush that comes before their renames.
 */
#include "platform/Fichiers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace orv::platform {

namespace {

// Encodes as decodeName decodes, so a name read from a listing can be given back to the system.
// The bytes belong to the returned array: a pointer from constData() is good only while that array
// lives, which for a temporary means until the end of the full expression.
QByteArray Nom(const QString& chemin) {
    return QFile::encodeName(chemin);
}

// Must come straight after the failed call, since a later one may change errno. Answers false so
// that a caller can report and leave in one statement; a null `erreur` is accepted.
bool Echec(int* erreur) {
    if (erreur) *erreur = errno;
    return false;
}

// Tries again when a signal interrupts the open, and sets O_CLOEXEC in the same call so that no
// program started by another thread inherits the descriptor. `permissions` counts only when
// `drapeaux` holds O_CREAT.
int OuvrirSansInterruption(const QByteArray& nom, int drapeaux, mode_t permissions, int& erreur) {
    int fd;
    do {
        fd = ::open(nom.constData(), drapeaux | O_CLOEXEC, permissions);
    } while (fd < 0 && errno == EINTR);
    erreur = fd < 0 ? errno : 0;
    return fd;
}

}  // namespace

// ---------------------------------------------------------------------------
// Paths and volumes

bool LireEtat(const QString& chemin, EtatChemin& etat, int* erreur) {
    const QByteArray nom = Nom(chemin);
    // This first call looks at the name itself and serves only EstLien; the other fields come from
    // statx, which follows links. A dangling link therefore passes here and fails below with
    // ENOENT. `etat` is written only after both calls succeed.
    struct stat lien {};
    if (::lstat(nom.constData(), &lien) != 0) return Echec(erreur);
    // statx follows the link and tells the birth time where the file system keeps one.
    struct statx st {};
    if (::statx(AT_FDCWD, nom.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return Echec(erreur);
    // The nanoseconds count forward from the second, also before 1970: -2 s and 500000000 ns give
    // -2000 + 500 = -1500 ms.
    const auto ms = [](const statx_timestamp& t) { return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
    etat.EstDossier = S_ISDIR(st.stx_mode);
    etat.EstLien = S_ISLNK(lien.st_mode);
    etat.Taille = int64_t(st.stx_size);
    etat.Peripherique = uint64_t(makedev(st.stx_dev_major, st.stx_dev_minor));
    etat.Proprietaire = uint32_t(st.stx_uid);
    etat.Groupe = uint32_t(st.stx_gid);
    etat.Mode = uint32_t(st.stx_mode & 07777);
    etat.Modification = ms(st.stx_mtime);
    // The mask tells which fields were really filled: asking for the birth time does not mean that
    // the file system has one.
    etat.Creation = (st.stx_mask & STATX_BTIME) ? ms(st.stx_btime) : 0;
    if (erreur) *erreur = 0;
    return true;
}

bool LireEtatVolume(const QString& chemin, EtatVolume& etat, int* erreur) {
    struct statfs st {};
    if (::statfs(Nom(chemin).constData(), &st) != 0) return Echec(erreur);
    // The identifier is an opaque structure with no portable member names, so its bytes are copied
    // out; the assertion stops the build where its size is not two 32-bit halves.
    uint32_t moities[2];
    static_assert(sizeof(st.f_fsid) == sizeof(moities));
    std::memcpy(moities, &st.f_fsid, sizeof(moities));
    // Going through unsigned long keeps a type with its top bit set from being sign-extended where
    // long has 32 bits.
    etat.Type = uint64_t(static_cast<unsigned long>(st.f_type));
    // The first half goes on top: halves 1 and 2 give 0x100000002.
    etat.Identifiant = (uint64_t(moities[0]) << 32) | moities[1];
    if (erreur) *erreur = 0;
    return true;
}

QString CheminCanonique(const QString& chemin) {
    // Walks the parts one by one, as the system resolves a name: a link's target takes
    // the place of the link and is walked in turn, so ".." after a link leaves its target.
    constexpr int MaxLiens = 40;
    QByteArray reste = QFile::encodeName(chemin);
    QByteArray resolu;
    if (!reste.startsWith('/')) {
        char* courant = ::getcwd(nullptr, 0);
        if (!courant) return {};
        resolu = courant;
        std::free(courant);
        // The root is held as an empty string throughout the walk, so that adding '/' and a part
        // never doubles the slash.
        if (resolu == "/") resolu.clear();
    }
    // With "/a/l/../b" where l is a link to "/x/y", the walk reaches /a, restarts at /x/y, goes up
    // to /x and ends at /x/b, where a cleaning of the text alone would give /a/b.
    QList<QByteArray> parties = reste.split('/');
    std::reverse(parties.begin(), parties.end());  // taken from the back
    int liens = 0;
    while (!parties.isEmpty()) {
        const QByteArray partie = parties.takeLast();
        if (partie.isEmpty() || partie == ".") continue;
        if (partie == "..") {
            // Drops the last part: "/a/b" becomes "/a" and "/a" becomes empty, the root. At the
            // root no slash is found and the maximum turns -1 into 0, so ".." stays there.
            resolu.truncate(std::max<qsizetype>(resolu.lastIndexOf('/'), 0));
            continue;
        }
        const QByteArray candidat = resolu + '/' + partie;
        struct stat st {};
        // A part that lstat cannot reach is not an error: it is kept as written, which lets a path
        // that does not exist yet be resolved.
        if (::lstat(candidat.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
            if (++liens > MaxLiens) return {};
            // Links under /proc report a size of 0, hence the 4096. The extra byte reveals a cut
            // target: for a size of 5 the buffer has 6 bytes, and a result of 6 means that the
            // link grew in between, so the walk gives up.
            QByteArray cible(qsizetype(st.st_size > 0 ? st.st_size : 4096) + 1, Qt::Uninitialized);
            const ssize_t n = ::readlink(candidat.constData(), cible.data(), size_t(cible.size()));
            if (n < 0 || n >= cible.size()) return {};
            cible.truncate(n);
            QList<QByteArray> suite = cible.split('/');
            // Pushed last part first, because parts are taken from the back: for the target "x/y",
            // y goes in and then x, so x comes out next, ahead of what remained of the path.
            for (auto it = suite.rbegin(); it != suite.rend(); ++it) parties.append(*it);
            // A relative target is walked from the folder that holds the link, which is what
            // `resolu` still names, as the link itself was never added to it.
            if (cible.startsWith('/')) resolu.clear();
            continue;
        }
        resolu = candidat;
    }
    return resolu.isEmpty() ? QStringLiteral("/") : QFile::decodeName(resolu);
}

int ListerDossier(const QString& dossier, QStringList& noms, int maximum) {
    DIR* d = ::opendir(Nom(dossier).constData());
    if (!d) return errno;
    int code = 0;
    while (maximum < 0 || noms.size() < maximum) {
        // readdir answers null both at the end and on a failure; only an errno cleared before the
        // call tells them apart.
        errno = 0;
        const dirent* e = ::readdir(d);
        if (!e) {
            code = errno;
            break;
        }
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        // decodeName makes a string of its own, which matters because the entry's memory belongs
        // to the open listing.
        noms.append(QFile::decodeName(e->d_name));
    }
    ::closedir(d);
    return code;
}

int ListerEntreesDossier(const QString& dossier, std::vector<EntreeDossier>& entrees) {
    const QByteArray nomDossier = Nom(dossier);
    DIR* d = ::opendir(nomDossier.constData());
    if (!d) return errno;
    int code = 0;
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(d);
        if (!e) {
            code = errno;
            break;
        }
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        unsigned char type = e->d_type;
        // Some file systems do not give the kind in the listing. The name is then looked up
        // relative to the open folder, without following links. If that fails too, for instance
        // because the file has just been removed, the entry is still listed, as Autre.
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISREG(st.st_mode)   ? DT_REG
                       : S_ISDIR(st.st_mode) ? DT_DIR
                       : S_ISLNK(st.st_mode) ? DT_LNK
                                             : 0;
        }
        const GenreEntreeDossier genre = type == DT_REG   ? GenreEntreeDossier::Fichier
                                         : type == DT_DIR ? GenreEntreeDossier::Dossier
                                         : type == DT_LNK ? GenreEntreeDossier::Lien
                                                          : GenreEntreeDossier::Autre;
        // Added after whatever the vector already holds; nothing here clears it.
        entrees.push_back({QFile::decodeName(e->d_name), genre});
    }
    ::closedir(d);
    return code;
}

bool SupprimerNom(const QString& chemin, int* erreur) {
    if (::unlink(Nom(chemin).constData()) != 0) return Echec(erreur);
    if (erreur) *erreur = 0;
    return true;
}

QString DossierCourant() {
    // With a null buffer the C library allocates one of the needed length, which has to be given
    // back with free.
    char* courant = ::getcwd(nullptr, 0);
    if (!courant) return {};
    const QString r = QFile::decodeName(courant);
    std::free(courant);
    return r;
}

// Works on the text only: from the folder /w, "a/../b" gives "/w/b" even where a is a link.
// CheminCanonique is the one to use when links matter.
QString CheminAbsolu(const QString& chemin) {
    if (chemin.isEmpty()) return {};
    if (QDir::isAbsolutePath(chemin)) return QDir::cleanPath(chemin);
    return QDir::cleanPath(DossierCourant() + u'/' + chemin);
}

QString DossierTemporaire() {
    // Cleaning also takes off a final slash. A value that comes down to the current folder, such
    // as "./", is treated as unset and gives /tmp.
    const QString tmp = QDir::cleanPath(qEnvironmentVariable("TMPDIR"));
    return tmp.isEmpty() || tmp == u"." ? QStringLiteral("/tmp") : tmp;
}

QString CreerDossierTemporairePrive(const QString& prefixe, int* erreur) {
    // mkdtemp needs the six X at the very end and overwrites them in place, so the array is passed
    // as writable and afterwards holds the name really made.
    QByteArray modele = QFile::encodeName(DossierTemporaire() + u'/' + prefixe + QStringLiteral("XXXXXX"));
    if (!mkdtemp(modele.data())) {
        if (erreur) *erreur = errno;
        return {};
    }
    return QFile::decodeName(modele);
}

QString CheminExecutable() {
    // The system keeps this name as a link to the running program, and the walk follows it to the
    // end.
    return CheminCanonique(QStringLiteral("/proc/self/exe"));
}

bool ModifiableParAutrui(const QString& chemin) {
    EtatChemin etat;
    // An unknown state counts as modifiable, so a caller that refuses on true also refuses what it
    // could not check.
    if (!LireEtat(chemin, etat)) return true;
    if (etat.Proprietaire != ::geteuid() && etat.Proprietaire != 0) return true;
    if (etat.Mode & S_IWOTH) return true;
    // Group writing is accepted for our own effective group: mode 0775 owned by us gives false
    // with that group and true with another.
    if ((etat.Mode & S_IWGRP) && etat.Groupe != ::getegid()) return true;
    return false;
}

// ---------------------------------------------------------------------------
// SystemeFichiers

SystemeFichiers& SystemeFichiers::Systeme() {
    // Built at the first use, which the language makes correct even when several threads arrive
    // together.
    static SystemeFichiers systeme;
    return systeme;
}

// Does not take ownership: the replacement must stay alive while it is in place. The answer is
// never null, so the system's object can be put back by its address, with the same effect as
// nullptr.
SystemeFichiers* SystemeFichiers::Remplacer(SystemeFichiers* remplacant) {
    SystemeFichiers* precedent = s_courant.exchange(remplacant, std::memory_order_acq_rel);
    return precedent ? precedent : &Systeme();
}

int SystemeFichiers::Ouvrir(const QString& chemin, PartageFichier mode, int& erreur) {
    return OuvrirFichierPartage(chemin, mode, erreur);
}

int SystemeFichiers::OuvrirLecture(const QString& chemin, int& erreur) {
    // O_NONBLOCK: the open of a named pipe would otherwise wait for a writer.
    const int fd = OuvrirSansInterruption(Nom(chemin), O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, erreur);
    if (fd < 0) return fd;
    struct stat st {};
    int code = 0;
    // Asked of the descriptor and not of the path, so the answer is about the very file that will
    // be read.
    if (::fstat(fd, &st) != 0)
        code = errno;
    else if (S_ISDIR(st.st_mode))
        code = EISDIR;
    else if (!S_ISREG(st.st_mode))
        code = cErreurPasFichierOrdinaire;
    if (code) {
        ::close(fd);
        erreur = code;
        // Set again because close may have changed it, and because the two refusals by kind come
        // from no failed call and would leave errno unrelated.
        errno = code;
        return -1;
    }
    // Reads of a regular file ignore the flag; taken off so that nothing later sees it.
    const int drapeaux = ::fcntl(fd, F_GETFL);
    if (drapeaux >= 0) ::fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK);
    return fd;
}

int SystemeFichiers::Creer(const QString& chemin, uint32_t permissions, int& erreur) {
    return OuvrirSansInterruption(Nom(chemin), O_WRONLY | O_CREAT | O_TRUNC, mode_t(permissions), erreur);
}

int SystemeFichiers::OuvrirOuCreer(const QString& chemin, uint32_t permissions, int& erreur) {
    return OuvrirSansInterruption(Nom(chemin), O_RDWR | O_CREAT, mode_t(permissions), erreur);
}

int SystemeFichiers::CreerNouveau(const QString& chemin, uint32_t permissions, int& erreur) {
    return OuvrirSansInterruption(Nom(chemin), O_RDWR | O_CREAT | O_EXCL, mode_t(permissions), erreur);
}

bool SystemeFichiers::Etat(const QString& chemin, EtatChemin& etat, int& erreur) {
    return LireEtat(chemin, etat, &erreur);
}

bool SystemeFichiers::ChangerPermissionsChemin(const QString& chemin, uint32_t permissions, int& erreur) {
    if (::chmod(Nom(chemin).constData(), mode_t(permissions & 07777)) != 0) return Echec(&erreur);
    erreur = 0;
    return true;
}

bool SystemeFichiers::Fermer(int fd) {
    // Not retried on EINTR: the descriptor is released whatever close answers.
    return ::close(fd) == 0;
}

// After a failure part way, the bytes already read are answered and the error is left to the next
// call. Callers therefore go on until 0 or -1 and do not take a short count as an error.
int64_t SystemeFichiers::Lire(int fd, void* tampon, int64_t n) {
    int64_t total = 0;
    while (total < n) {
        const ssize_t lu = ::read(fd, static_cast<char*>(tampon) + total, size_t(n - total));
        if (lu < 0 && errno == EINTR) continue;
        if (lu < 0 && total == 0) return -1;
        if (lu <= 0) break;
        total += lu;
    }
    return total;
}

// Never answers -1: a failure shows as a count below `n`, so callers compare with the size they
// asked for.
int64_t SystemeFichiers::Ecrire(int fd, const void* tampon, int64_t n) {
    int64_t total = 0;
    while (total < n) {
        const ssize_t ecrit = ::write(fd, static_cast<const char*>(tampon) + total, size_t(n - total));
        if (ecrit < 0 && errno == EINTR) continue;
        if (ecrit <= 0) break;
        total += ecrit;
    }
    return total;
}

int64_t SystemeFichiers::Deplacer(int fd, int64_t offset, OrigineDeplacement origine) {
    const int d = origine == OrigineDeplacement::Debut     ? SEEK_SET
                  : origine == OrigineDeplacement::Courant ? SEEK_CUR
                                                           : SEEK_END;
    return int64_t(::lseek(fd, off_t(offset), d));
}

int64_t SystemeFichiers::Taille(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? int64_t(st.st_size) : -1;
}

bool SystemeFichiers::Tronquer(int fd, int64_t taille) {
    int r;
    do {
        r = ::ftruncate(fd, off_t(taille));
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

bool SystemeFichiers::ChangerPermissions(int fd, uint32_t permissions) {
    return ::fchmod(fd, mode_t(permissions & 07777)) == 0;
}

bool SystemeFichiers::Synchroniser(int fd) {
    return ::fsync(fd) == 0;
}

bool SystemeFichiers::SynchroniserDossier(const QString& dossier) {
    int erreur = 0;
    // O_DIRECTORY makes the open fail on anything that is not a folder. A folder can be flushed
    // through a descriptor opened only to read.
    const int d = OuvrirSansInterruption(Nom(dossier), O_RDONLY | O_DIRECTORY, 0, erreur);
    if (d < 0) return false;
    const bool ok = ::fsync(d) == 0;
    ::close(d);
    return ok;
}

bool SystemeFichiers::SynchroniserVolume(const QString& dossier) {
    int erreur = 0;
    const int d = OuvrirSansInterruption(Nom(dossier), O_RDONLY | O_DIRECTORY, 0, erreur);
    if (d < 0) return false;
    const bool ok = ::syncfs(d) == 0;
    ::close(d);
    return ok;
}

bool SystemeFichiers::Renommer(const QString& source, const QString& destination, int& erreur) {
    if (::rename(Nom(source).constData(), Nom(destination).constData()) != 0) {
        erreur = errno;
        return false;
    }
    erreur = 0;
    return true;
}

}  // namespace orv::platform

namespace orv::platform {

bool SystemeFichiers::CreerDossier(const QString& chemin, uint32_t permissions, int& erreur) {
    const QByteArray nom = Nom(chemin);
    if (::mkdir(nom.constData(), mode_t(permissions & 07777)) == 0) {
        erreur = 0;
        return true;
    }
    erreur = errno;
    struct stat st {};
    // EEXIST also comes when a file has the name, so the kind is checked. stat follows links, so a
    // link to a folder is accepted, as is a folder that another process made just before.
    if (erreur == EEXIST && ::stat(nom.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        erreur = 0;
        return true;
    }
    return false;
}

bool SystemeFichiers::CreerDossiers(const QString& chemin, uint32_t permissions, int& erreur) {
    erreur = 0;
    if (chemin.isEmpty()) return false;
    const QString p = CheminAbsolu(chemin);
    // Searching from 1 skips the root's slash. For "/a/b/c" the parts tried are "/a", "/a/b" and
    // then, with no slash left, the whole path, after which the loop ends.
    for (qsizetype fin = p.indexOf(u'/', 1);; fin = p.indexOf(u'/', fin + 1)) {
        const QString partie = fin < 0 ? p : p.left(fin);
        EtatChemin etat;
        int ignore = 0;  // a part that cannot be read is made: CreerDossier tells why it cannot
        if (!(Etat(partie, etat, ignore) && etat.EstDossier) && !CreerDossier(partie, permissions, erreur))
            return false;
        if (fin < 0) return true;
    }
}

bool SystemeFichiers::AjouterEnFin(int fd, const void* donnees, int64_t n, int64_t& fin) {
    // The size before the write is kept as the mark to return to: at 100 bytes, an append of 40
    // that stops after 25 is cut from 125 back to 100.
    fin = Deplacer(fd, 0, OrigineDeplacement::Fin);
    if (fin < 0) return false;
    if (Ecrire(fd, donnees, n) == n) return true;
    // Kept aside because the cut may change errno, and the caller needs the reason the write
    // stopped.
    const int code = errno;
    Tronquer(fd, fin);
    errno = code;
    return false;
}

bool SystemeFichiers::EcrirePrive(const QString& chemin, const QByteArray& octets, int& erreur) {
    const int slash = chemin.lastIndexOf(u'/');
    // "nom" and "/nom" have no folder to make: the slash is then at -1 or 0.
    if (slash > 0 && !CreerDossiers(chemin.left(slash), cDroitsDossierPrive, erreur)) return false;
    return EcrireEnRemplacant(chemin, octets.constData(), octets.size(), cDroitsFichierPrive, erreur, true);
}

bool SystemeFichiers::Supprimer(const QString& chemin, int& erreur) {
    erreur = 0;
    return SupprimerNom(chemin, &erreur);
}

bool SystemeFichiers::SupprimerDossier(const QString& chemin, int& erreur) {
    if (::rmdir(Nom(chemin).constData()) != 0) {
        erreur = errno;
        return false;
    }
    erreur = 0;
    return true;
}

int SystemeFichiers::Lister(const QString& dossier, std::vector<EntreeDossier>& entrees) {
    return ListerEntreesDossier(dossier, entrees);
}

bool SystemeFichiers::Copier(const QString& source, const QString& destination, int& erreur) {
    const int de = OuvrirLecture(source, erreur);
    if (de < 0) return false;
    EtatChemin etat;
    if (!Etat(source, etat, erreur)) {
        Fermer(de);
        return false;
    }
    const uint32_t mode = etat.Mode;
    const int vers = Creer(destination, mode, erreur);
    if (vers < 0) {
        Fermer(de);
        return false;
    }
    // Creation applies the umask, and an existing destination keeps its old bits. Setting them
    // explicitly handles both: a source in 0664 under a umask of 022 would otherwise give 0644.
    bool ok = ChangerPermissions(vers, mode);
    char tampon[65536];
    while (ok) {
        const int64_t lu = Lire(de, tampon, sizeof tampon);
        if (lu <= 0) {
            ok = lu == 0;
            break;
        }
        ok = Ecrire(vers, tampon, lu) == lu;
    }
    ok = ok && Synchroniser(vers);
    // Taken before the two closes, which may change errno. EIO stands in when a step failed
    // without leaving a code, so a failure is never reported as 0.
    erreur = ok ? 0 : (errno ? errno : EIO);
    const bool ferme = Fermer(vers);
    Fermer(de);
    // Closing can be the moment a delayed write error appears, so a failed close of the
    // destination fails the copy; that of the source, only read, does not.
    if (ok && !ferme) erreur = errno ? errno : EIO;
    return ok && ferme;
}

bool SystemeFichiers::LireTout(const QString& chemin, QByteArray& octets, int& erreur) {
    // Cleared before the open, so a failed open leaves it empty; a read that fails later leaves
    // the bytes obtained so far.
    octets.clear();
    const int fd = OuvrirLecture(chemin, erreur);
    if (fd < 0) return false;
    char tampon[65536];
    bool ok = true;
    for (;;) {
        const int64_t lu = Lire(fd, tampon, sizeof tampon);
        if (lu < 0) {
            erreur = errno ? errno : EIO;
            ok = false;
            break;
        }
        if (lu == 0) break;
        octets.append(tampon, qsizetype(lu));
    }
    Fermer(fd);
    return ok;
}

namespace {

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".", so the answer can always be opened
// as a folder.
QString DossierDe(const QString& chemin) {
    const int slash = chemin.lastIndexOf(u'/');
    return slash > 0 ? chemin.left(slash) : slash == 0 ? QStringLiteral("/") : QStringLiteral(".");
}

}  // namespace

QString SystemeFichiers::EcrireTemporaire(const QString& chemin, const void* donnees, int64_t n,
                                          uint32_t permissions, bool imposer, bool synchroniser,
                                          int& erreur) {
    // Beside the target so that the rename stays on its volume; the process and a counter
    // keep two writers of one target apart.
    static std::atomic<uint32_t> s_numero{0};
    // For "/d/f" in process 1234 the first name is "/d/f.1234-0.tmp".
    const QString temporaire =
        chemin +
        QStringLiteral(".%1-%2.tmp").arg(::getpid()).arg(s_numero.fetch_add(1, std::memory_order_relaxed));
    EtatChemin etat;
    // A former file whose permission bits cannot be read is not replaced by one with others.
    if (!Etat(chemin, etat, erreur) && erreur != ENOENT) return {};
    // A missing file is let through above with ENOENT in `erreur`, so 0 here means that something
    // exists. A folder's bits are not carried over to a file.
    const bool existe = erreur == 0 && !etat.EstDossier;
    const int fd = Creer(temporaire, permissions, erreur);
    if (fd < 0) return {};
    // The order matters: the bits are set while the file is still empty, then the bytes are
    // written, then flushed. The first failure skips the rest and its errno is the one kept.
    bool ok = (imposer  ? ChangerPermissions(fd, permissions)
               : existe ? ChangerPermissions(fd, etat.Mode)
                        : true) &&
              Ecrire(fd, donnees, n) == n && (!synchroniser || Synchroniser(fd));
    erreur = ok ? 0 : (errno ? errno : EIO);
    if (!Fermer(fd) && ok) {
        ok = false;
        erreur = errno ? errno : EIO;
    }
    if (ok) return temporaire;
    int ignore = 0;
    Supprimer(temporaire, ignore);  // best effort: the failure reported is the write's
    return {};
}

bool SystemeFichiers::EcrireEnRemplacant(const QString& chemin, const void* donnees, int64_t n,
                                         uint32_t permissions, int& erreur, bool imposer) {
    const QString temporaire = EcrireTemporaire(chemin, donnees, n, permissions, imposer, true, erreur);
    if (temporaire.isEmpty()) return false;
    // The bytes are already flushed when the name changes, so a sudden stop does not leave the
    // target's name on a file whose content never reached the disk.
    if (!Renommer(temporaire, chemin, erreur)) {
        int ignore = 0;
        Supprimer(temporaire, ignore);
        return false;
    }
    // Once the new file is in place a folder that cannot be synchronised does not undo the
    // write: the former file is gone whatever is answered.
    SynchroniserDossier(DossierDe(chemin));
    return true;
}

RemplacementsGroupes::~RemplacementsGroupes() {
    // Finds something only for files added and not passed to Valider, which empties the group
    // first.
    for (const Remplacement& r : FRemplacements) {
        int ignore = 0;
        FSysteme.Supprimer(r.Temporaire, ignore);
    }
}

bool RemplacementsGroupes::Ajouter(const QString& chemin, const void* donnees, int64_t n,
                                   uint32_t permissions, int& erreur) {
    // Neither imposed bits nor a flush: an existing file's bits are kept, and the flush is left to
    // Valider.
    QString temporaire = FSysteme.EcrireTemporaire(chemin, donnees, n, permissions, false, false, erreur);
    if (temporaire.isEmpty()) return false;
    FRemplacements.push_back({std::move(temporaire), chemin});
    return true;
}

bool RemplacementsGroupes::Valider(int& erreur, QString* echec) {
    erreur = 0;
    std::vector<Remplacement> remplacements;
    // The group is emptied at once, so whatever happens next the destructor does not try to remove
    // these names again.
    remplacements.swap(FRemplacements);
    // One flush per volume for every file before any is renamed: a rename never puts in
    // place bytes that are not on the disk.
    QStringList dossiers;
    // Files of one folder share one entry, used for the flush before the renames and again for the
    // flush of the entries after them.
    for (const Remplacement& r : remplacements) {
        const QString dossier = DossierDe(r.Chemin);
        if (!dossiers.contains(dossier)) dossiers << dossier;
    }
    bool ok = true;
    for (const QString& dossier : dossiers)
        if (ok && !FSysteme.SynchroniserVolume(dossier)) {
            ok = false;
            erreur = errno ? errno : EIO;
            if (echec) *echec = dossier;
        }
    size_t i = 0;
    for (; ok && i < remplacements.size(); ++i)
        if (!FSysteme.Renommer(remplacements[i].Temporaire, remplacements[i].Chemin, erreur)) {
            ok = false;
            if (echec) *echec = remplacements[i].Chemin;
            break;
        }
    // `i` is the number of files put in place. If the third of five fails, `i` is 2, and the
    // temporaries of the third, fourth and fifth are removed; after a failed flush it is 0 and all
    // are; after a full success none is left.
    for (size_t j = i; j < remplacements.size(); ++j) {
        int ignore = 0;
        FSysteme.Supprimer(remplacements[j].Temporaire, ignore);
    }
    // Done after a failure too, since the renames that succeeded before it stay in place. As in
    // EcrireEnRemplacant, the result does not change the answer.
    for (const QString& dossier : dossiers) FSysteme.SynchroniserDossier(dossier);
    return ok;
}

}  // namespace orv::platform
