#include "server/IdentificationService.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "foundation/runtime/Format.h"
#include "platform/Registry.h"

namespace orv {

namespace {
constexpr qint64 kTailleMaxIdentifiants = 4096;  // bytes; a length, a login and 255 characters fit
constexpr int kLongueurMaxMotDePasse = 255;
}  // namespace

TLoginService DecouperLoginService(const QString& AClair) {
    TLoginService r;
    if (AClair.isEmpty()) return r;
    qsizetype blanc = 0;
    while (blanc < AClair.size() - 1 && AClair[blanc] != u' ') ++blanc;
    bool ok = false;
    qsizetype n = AClair.left(blanc).toInt(&ok);
    if (!ok || n < 0) n = 0;
    const qsizetype debut = blanc + 1;
    n = std::min(n, std::max<qsizetype>(AClair.size() - debut, 0));
    r.Login = AClair.mid(debut, n);
    r.MotDePasse = AClair.mid(debut + n, kLongueurMaxMotDePasse);
    return r;
}

QString FormerLoginService(const QString& ALogin, const QString& AMotDePasse) {
    return Format(u"%d %s%s", {int(ALogin.size()), ALogin, AMotDePasse});
}

QString CheminIdentifiantsService() {
    const QString systemd = qEnvironmentVariable("CREDENTIALS_DIRECTORY");
    const QString dossier = systemd.isEmpty() ? platform::Registry::Folder() : systemd;
    return QDir(dossier).filePath(QStringLiteral("credentials"));
}

bool LireIdentifiantsService(const QString& AChemin, QString& AClair, QString& AErreur) {
    const QByteArray natif = QFile::encodeName(AChemin);
    struct stat st {};
    if (::stat(natif.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        AErreur = Format(LoadResString(IdentificationService_RS_FichierAbsent), {AChemin});
        return false;
    }
    if (st.st_mode & (S_IRGRP | S_IROTH)) {
        AErreur = Format(LoadResString(IdentificationService_RS_FichierOuvert), {AChemin});
        return false;
    }
    QFile f(AChemin);
    if (!f.open(QIODevice::ReadOnly)) {
        AErreur = Format(LoadResString(IdentificationService_RS_FichierAbsent), {AChemin});
        return false;
    }
    const QByteArray contenu = f.read(kTailleMaxIdentifiants + 1);
    if (contenu.size() > kTailleMaxIdentifiants) {
        AErreur = Format(LoadResString(IdentificationService_RS_FichierInvalide), {AChemin});
        return false;
    }
    QByteArray ligne = contenu;
    const qsizetype fin = ligne.indexOf('\n');
    if (fin >= 0) ligne.truncate(fin);
    if (ligne.endsWith('\r')) ligne.chop(1);
    AClair = QString::fromUtf8(ligne);
    return true;
}

bool EcrireIdentifiantsService(const QString& AChemin, const QString& AClair) {
    QDir().mkpath(QFileInfo(AChemin).absolutePath());
    QSaveFile f(AChemin);
    // The temporary file gets the final rights before any byte of the secret is in it.
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        f.cancelWriting();
        return false;
    }
    const QByteArray octets = AClair.toUtf8() + '\n';
    if (f.write(octets) != octets.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace orv
