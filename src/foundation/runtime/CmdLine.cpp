#include "foundation/runtime/CmdLine.h"

#include <QCoreApplication>

#include "foundation/runtime/Chemins.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

QStringList& Remplacement() {
    static QStringList l;
    return l;
}

int& CompteCache() {
    static int n = 0;
    return n;
}

// The process's own command line, read from the kernel so that it is known before (and
// without) any Qt application object.
QStringList LigneDuProcessus() {
    QStringList args;
    QByteArray all;
    int erreur = 0;
    if (platform::SystemeFichiers::Courant().LireTout(QStringLiteral("/proc/self/cmdline"), all, erreur)) {
        qsizetype start = 0;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i] == '\0') {
                args.append(QString::fromLocal8Bit(all.mid(start, i - start)));
                start = i + 1;
            }
        }
        if (start < all.size()) args.append(QString::fromLocal8Bit(all.mid(start)));
    } else if (QCoreApplication::instance()) {
        args = QCoreApplication::arguments();
    }
    // Position 0 is the executable's full path, whatever the program was called by.
    const QString exe = platform::CheminExecutable();
    if (!exe.isEmpty()) {
        if (args.isEmpty())
            args.append(exe);
        else
            args[0] = exe;
    }
    return args;
}

}  // namespace

QStringList TCmdLine::ParametresBruts() {
    if (!Remplacement().isEmpty()) return Remplacement();
    return LigneDuProcessus();
}

void TCmdLine::DefinirParametres(const QStringList& parametres) {
    Remplacement() = parametres;
    CompteCache() = 0;
}

int TCmdLine::ParamCount() {
    if (CompteCache() >= 1) return CompteCache();
    const QStringList all = ParametresBruts();
    int n = 0;
    for (int i = 1; i < all.size() && all[i] != u"--"; ++i) ++n;
    // A count of 0 is not kept, as before: it is computed again at the next call.
    if (n >= 1) CompteCache() = n;
    return n;
}

QString TCmdLine::ParamStr(int index) {
    if (index < 0 || index > ParamCount()) return {};
    const QStringList all = ParametresBruts();
    return index < all.size() ? all[index] : QString();
}

bool TCmdLine::IemeParametreEst(int index, const QString& sw) {
    const QString p = ParamStr(index);
    return p.size() == sw.size() + 1 && (p[0] == u'-' || p[0] == u'/') && QStringView(p).mid(1) == sw;
}

bool TCmdLine::ValeurParam(const QString& sw, QString& value) {
    const int n = ParamCount();
    for (int i = 0; i <= n; ++i) {
        if (IemeParametreEst(i, sw)) {
            value = ParamStr(i + 1);
            return true;
        }
    }
    return false;
}

QStringList TCmdLine::ParamsDbg() {
    const QStringList all = ParametresBruts();
    const qsizetype pos = all.indexOf(QStringLiteral("--"), 1);
    return pos < 0 ? QStringList() : all.mid(pos + 1);
}

namespace {

// File systems that are not a local fixed disk: network shares and user-space mounts,
// and the kernel's own pseudo file systems, which hold no disk either.
bool EstSystemeDistant(const platform::EtatVolume& AVolume) {
    if (EstTypeVolumeReseau(AVolume.Type)) return true;
    switch (AVolume.Type) {
        case 0x9FA0UL:      // proc
        case 0x62656572UL:  // sysfs
            return true;
        default:
            return false;
    }
}

}  // namespace

uint32_t TKXPartition::GetVolumeInformation(const QString& path) {
    if (path.isEmpty()) return 0;
    platform::EtatVolume volume;
    if (!platform::LireEtatVolume(path, volume) || EstSystemeDistant(volume)) return 0;
    return uint32_t(volume.Identifiant >> 32) ^ uint32_t(volume.Identifiant);
}

bool TKXPartition::EstDisqueDistant(const QString& folder) {
    if (folder.isEmpty()) return false;
    platform::EtatVolume volume;
    if (!platform::LireEtatVolume(folder, volume)) return true;
    return EstSystemeDistant(volume);
}

}  // namespace orv
