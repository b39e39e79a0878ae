// The strict reader of sent messages (tests/peers/smtp/lire_courrier.py, Python's e-mail
// package with its strict policy) run over messages as the program wrote them: what a
// mail program of others reads of their headers and attachments.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace orv::test {

#ifdef ORV_PAIRS_SMTP
struct LectureCourriers {
    QList<QJsonObject> Messages;  // one per message, in order: "entetes" and "pieces"
    QString Erreur;               // the reader's refusal; empty when every message was read
};

// Reads each message (its bytes as sent, CR LF line ends); waits at most a minute.
inline LectureCourriers LireCourriers(const QList<QByteArray>& AMessages) {
    LectureCourriers r;
    QTemporaryDir dossier;
    QStringList arguments{QStringLiteral(ORV_PAIRS_SMTP "/lire_courrier.py")};
    for (qsizetype i = 0; i < AMessages.size(); ++i) {
        QFile f(dossier.filePath(QStringLiteral("%1.eml").arg(i)));
        if (!f.open(QIODevice::WriteOnly) || f.write(AMessages[i]) != AMessages[i].size()) {
            r.Erreur = QStringLiteral("écriture impossible : ") + f.fileName();
            return r;
        }
        arguments << f.fileName();
    }
    QProcess lecteur;
    lecteur.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!lecteur.waitForFinished(60000)) {
        lecteur.kill();
        lecteur.waitForFinished(5000);
        r.Erreur = QStringLiteral("le lecteur n'a pas fini");
        return r;
    }
    const QByteArray sortie = lecteur.readAllStandardOutput();
    if (lecteur.exitStatus() != QProcess::NormalExit || lecteur.exitCode() != 0) {
        r.Erreur = QString::fromUtf8(lecteur.readAllStandardError());
        return r;
    }
    for (const QByteArray& ligne : sortie.split('\n'))
        if (!ligne.isEmpty()) r.Messages << QJsonDocument::fromJson(ligne).object();
    if (r.Messages.size() != AMessages.size()) r.Erreur = QString::fromUtf8(sortie);
    return r;
}
#endif

}  // namespace orv::test
