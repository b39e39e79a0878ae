// The hosted exchange service of the marks product as a peer on loopback
// (tests/peers/semravel/pair_semravel.py): HTTPS with the test authority's server
// certificate, its records in a folder of its own. Header only; the program using it
// defines ORV_PAIR_SEMRAVEL as the script's path.
#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

#include "support/PairsTls.h"

namespace orv::test {

class PairSemravel {
public:
    // AOptions: the script's own ("--statut", "401", "--faute", "...").
    explicit PairSemravel(const QStringList& AOptions = {}) {
        const AutoriteEssai& a = AutoriteEssai::Instance();
        m_programme = std::make_unique<ProgrammePair>(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(ORV_PAIR_SEMRAVEL), QStringLiteral("--port"), QStringLiteral("0"),
                        QStringLiteral("--dossier"), m_dossier.path(), QStringLiteral("--cert"),
                        a.CertificatServeur(), QStringLiteral("--cle"), a.CleServeur()} +
                AOptions,
            "pret");
    }
    bool Pret() const { return m_programme->Pret(); }
    // The service's address, by the name its certificate bears.
    QString Adresse() const {
        return QStringLiteral("https://localhost:%1/SvcWbDBFTransfert.svc").arg(m_programme->Port());
    }
    static QString Autorites() { return AutoriteEssai::Instance().Ca(); }
    QString Dossier() const { return m_dossier.path(); }
    // Operation and Authorization header of each request, in order.
    QStringList Requetes() const {
        QFile f(m_dossier.filePath(QStringLiteral("requetes.log")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList r = QString::fromUtf8(f.readAll()).split(u'\n');
        if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
        return r;
    }
    // The members of the upload of that zip name; empty when none arrived.
    QJsonObject Envoi(const QString& ANomZip) const {
        QFile f(m_dossier.filePath(ANomZip + QStringLiteral(".json")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    QString Zip(const QString& ANomZip) const { return m_dossier.filePath(ANomZip); }

private:
    QTemporaryDir m_dossier;
    std::unique_ptr<ProgrammePair> m_programme;
};

}  // namespace orv::test
