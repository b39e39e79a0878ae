/*
 * Finds, loads and calls the shared libraries that convert older base files.
 * ListerPluginsConversion checks a folder before listing its candidates by name; Charger then
 * checks each file itself, since a file in an accepted folder can still have another owner or
 * looser rights. The object Charger returns owns the library handle, so the function pointers it
 * calls through last only as long as the object. The folder setting is shared by the whole process
 * and guarded by one mutex.
 */
#include "platform/PluginsConversion.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <algorithm>

namespace orv::platform {

namespace {

QMutex g_mutexDossier;
QString g_dossier;  // empty: the program's own

QString DossierProgramme() {
    char chemin[4096];
    // readlink adds no terminating zero, so the path is built from the length it returns.
    const ssize_t n = readlink("/proc/self/exe", chemin, sizeof chemin - 1);
    if (n <= 0) return QString();
    return QFileInfo(QString::fromLocal8Bit(chemin, n)).absolutePath();
}

// Owned by root or by the user the server runs as, and writable by neither group nor
// others: nobody else can have put or changed what it holds.
bool EtatDigneDeConfiance(const struct stat& etat) {
    return (etat.st_uid == 0 || etat.st_uid == geteuid()) && (etat.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool DossierDigneDeConfiance(const QString& dossier) {
    struct stat etat {};
    const QByteArray chemin = QFile::encodeName(dossier);
    return stat(chemin.constData(), &etat) == 0 && S_ISDIR(etat.st_mode) && EtatDigneDeConfiance(etat);
}

}  // namespace

QString DossierPluginsConversion() {
    QMutexLocker verrou(&g_mutexDossier);
    return g_dossier.isEmpty() ? DossierProgramme() : g_dossier;
}

void DefinirDossierPluginsConversion(const QString& dossier) {
    QMutexLocker verrou(&g_mutexDossier);
    g_dossier = dossier;
}

QStringList ListerPluginsConversion(const QString& dossier) {
    // An empty or refused folder gives the same empty list as a folder with no plug-in in it.
    if (dossier.isEmpty() || !DossierDigneDeConfiance(dossier)) return {};
    QStringList fichiers;
    const QDir d(dossier);
    for (const QString& nom :
         d.entryList({QStringLiteral("ConvBase*.so")}, QDir::Files | QDir::System, QDir::Name))
        fichiers << d.filePath(nom);
    return fichiers;
}

std::unique_ptr<PluginConversion> PluginConversion::Charger(const QString& chemin) {
    // The file is judged and loaded through one descriptor, so it cannot be swapped
    // between the check and the load; a link is not followed.
    const QByteArray nom = QFile::encodeName(chemin);
    const int fd = open(nom.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat etat {};
    void* module = nullptr;
    if (fstat(fd, &etat) == 0 && S_ISREG(etat.st_mode) && EtatDigneDeConfiance(etat)) {
        const QByteArray parDescripteur = "/proc/self/fd/" + QByteArray::number(fd);
        module = dlopen(parDescripteur.constData(), RTLD_NOW | RTLD_LOCAL);
    }
    // A loaded library stays mapped without its descriptor, so it is closed whether dlopen worked
    // or not.
    close(fd);
    if (!module) return nullptr;
    // From here the object owns the module: the early return below unloads it through the
    // destructor.
    std::unique_ptr<PluginConversion> p(new PluginConversion);
    p->FChemin = chemin;
    p->FModule = module;
    p->FVersionEstGeree = reinterpret_cast<FnVersionEstGeree>(dlsym(module, "VersionEstGeree"));
    p->FConvertir = reinterpret_cast<FnConvertir>(dlsym(module, "Convertir"));
    p->FLibererMemoire = reinterpret_cast<FnLibererMemoire>(dlsym(module, "LibererMemoire"));
    if (!p->FVersionEstGeree) return nullptr;
    return p;
}

PluginConversion::~PluginConversion() {
    if (FModule) dlclose(FModule);
}

bool PluginConversion::VersionEstGeree(uint8_t drapeau, const std::array<uint32_t, 4>& version) const {
    return FVersionEstGeree(drapeau, version[0], version[1], version[2], version[3]) != 0;
}

bool PluginConversion::Convertir(QByteArrayView image, QByteArray& converti) const {
    converti.clear();
    if (!PeutConvertir()) return false;
    void* donnees = nullptr;
    uint32_t taille = 0;
    const bool ok = FConvertir(image.data(), uint64_t(image.size()), &donnees, &taille) != 0;
    // The bytes are copied first, because the plug-in's block is gone after LibererMemoire.
    if (ok && donnees) converti = QByteArray(static_cast<const char*>(donnees), qsizetype(taille));
    if (donnees) FLibererMemoire(donnees);
    // Success without a block counts only as an empty result: a null pointer with a size of 12 is
    // a failure.
    return ok && (donnees || taille == 0);
}

}  // namespace orv::platform
