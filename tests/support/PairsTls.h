// Real TLS and mail peers on loopback for tests: a test certificate authority made by the
// openssl command (a server certificate for localhost and 127.0.0.1, a client certificate),
// and a program started as a peer on a port the system chose for it, stopped when the object
// goes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "messaging/ParametresSmtp.h"

namespace orv::test {

// A loopback port held, bound but not listening, for as long as the object lives: a
// connection to it is refused, and no other program can take it meanwhile.
class PortSansEcoute {
public:
    PortSansEcoute() : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t l = sizeof a;
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &l) == 0)
            m_port = ntohs(a.sin_port);
    }
    ~PortSansEcoute() {
        if (m_fd >= 0) ::close(m_fd);
    }
    PortSansEcoute(const PortSansEcoute&) = delete;
    PortSansEcoute& operator=(const PortSansEcoute&) = delete;
    uint16_t Port() const { return m_port; }

private:
    int m_fd;
    uint16_t m_port = 0;
};

// The test authority and its certificates, made once per process in a folder of its own.
class AutoriteEssai {
public:
    static const AutoriteEssai& Instance() {
        static const AutoriteEssai a;
        return a;
    }
    QString Ca() const { return Chemin("ca.pem"); }
    QString CertificatServeur() const { return Chemin("serveur.pem"); }
    QString CleServeur() const { return Chemin("serveur.key"); }
    QString CertificatClient() const { return Chemin("client.pem"); }  // certificate and key
    QString Chemin(const char* ANom) const { return m_dossier.filePath(QString::fromLatin1(ANom)); }
    bool Valide() const { return m_valide; }

private:
    AutoriteEssai() {
        m_valide = Openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                            "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                            "/CN=Autorite Essai", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                            "keyUsage=critical,keyCertSign,cRLSign"}) &&
                   Certificat("serveur", "/CN=localhost",
                              "subjectAltName=DNS:localhost,IP:127.0.0.1\nextendedKeyUsage=serverAuth\n") &&
                   Certificat("client", "/CN=Client Essai", "extendedKeyUsage=clientAuth\n");
        if (m_valide) {
            QFile c(Chemin("client.pem"));
            QFile k(Chemin("client.key"));
            m_valide = c.open(QIODevice::Append) && k.open(QIODevice::ReadOnly) && c.write(k.readAll()) > 0;
        }
    }
    bool Certificat(const char* ANom, const char* ASujet, const char* AExtensions) {
        const QString nom = QString::fromLatin1(ANom);
        QFile ext(m_dossier.filePath(nom + QStringLiteral(".ext")));
        if (!ext.open(QIODevice::WriteOnly) || ext.write(AExtensions) < 0) return false;
        ext.close();
        return Openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                        "-keyout", nom + QStringLiteral(".key"), "-out", nom + QStringLiteral(".csr"),
                        "-subj", QString::fromLatin1(ASujet)}) &&
               Openssl({"x509", "-req", "-in", nom + QStringLiteral(".csr"), "-CA", "ca.pem", "-CAkey",
                        "ca.key", "-CAcreateserial", "-out", nom + QStringLiteral(".pem"), "-days", "2",
                        "-extfile", nom + QStringLiteral(".ext")});
    }
    bool Openssl(const QStringList& AArguments) {
        QProcess p;
        p.setWorkingDirectory(m_dossier.path());
        p.start(QStringLiteral("openssl"), AArguments);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir m_dossier;
    bool m_valide = false;
};

// A program started as a peer (in ADossier when given) that listens once it printed
// AMarqueur ("ACCEPT" for openssl s_server, "pret" for the peers of tests/peers); killed and
// reaped when destroyed. The peer binds port 0 and prints the port the system gave it after
// the marker ("pret 40123", "ACCEPT 127.0.0.1:40123"): a port chosen beforehand and let go
// could be taken by another program in between.
class ProgrammePair {
public:
    ProgrammePair(const QString& AProgramme, const QStringList& AArguments,
                  const QByteArray& AMarqueur = "ACCEPT", const QString& ADossier = {}) {
        m_processus.setProcessChannelMode(QProcess::MergedChannels);
        if (!ADossier.isEmpty()) m_processus.setWorkingDirectory(ADossier);
        m_processus.start(AProgramme, AArguments);
        for (int i = 0; i < 400 && m_processus.state() != QProcess::NotRunning; ++i) {
            m_processus.waitForReadyRead(25);
            m_sortie += m_processus.readAll();
            if (LirePort(AMarqueur)) {
                m_pret = true;
                break;
            }
        }
    }
    ~ProgrammePair() {
        m_processus.kill();
        m_processus.waitForFinished(5000);
    }
    bool Pret() const { return m_pret; }
    uint16_t Port() const { return m_port; }
    // Everything the program printed so far.
    QByteArray Sortie() {
        m_processus.waitForReadyRead(0);
        m_sortie += m_processus.readAll();
        return m_sortie;
    }
    QProcess& Processus() { return m_processus; }

private:
    // The port on the marker's line, once the line is whole: its last number.
    bool LirePort(const QByteArray& AMarqueur) {
        const qsizetype debut = m_sortie.indexOf(AMarqueur);
        if (debut < 0) return false;
        const qsizetype fin = m_sortie.indexOf('\n', debut);
        if (fin < 0) return false;
        const QByteArray ligne =
            m_sortie.mid(debut + AMarqueur.size(), fin - debut - AMarqueur.size()).trimmed();
        const qsizetype deuxPoints = ligne.lastIndexOf(':');
        bool ok = false;
        const uint port = ligne.mid(deuxPoints + 1).toUInt(&ok);
        if (!ok || port == 0 || port > 65535) return false;
        m_port = uint16_t(port);
        return true;
    }

    QProcess m_processus;
    QByteArray m_sortie;
    uint16_t m_port = 0;
    bool m_pret = false;
};

#ifdef ORV_PAIRS_SMTP
// The settings of a sender to the SMTP peer on APort at localhost, the peer's certificate
// checked against the test authority.
inline TypeParametresSmtp ParametresPairSmtp(uint16_t APort) {
    TypeParametresSmtp p;
    p.Confirmes = true;
    p.NomServeur = QStringLiteral("localhost");
    p.PortIpServeur = APort;
    p.NomExpediteur = QStringLiteral("Serveur Orvelane");
    p.AdresseExpediteur = QStringLiteral("serveur@orvelane.test");
    p.TimeOut = 10000;
    p.FichierAutoriteTls = AutoriteEssai::Instance().Ca();
    return p;
}

// Debian's SMTP server (tests/peers/smtp/pair_smtp.py) on a free port, its messages
// written into a folder of its own.
class PairSmtp {
public:
    explicit PairSmtp(const QStringList& AOptions = {}) {
        m_programme = std::make_unique<ProgrammePair>(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(ORV_PAIRS_SMTP "/pair_smtp.py"), QStringLiteral("--port"),
                        QStringLiteral("0"), QStringLiteral("--dossier"), m_dossier.path()} +
                AOptions,
            "pret");
    }
    // The options of TLS with the test authority's server certificate.
    static QStringList AvecCertificat() {
        const AutoriteEssai& a = AutoriteEssai::Instance();
        return {QStringLiteral("--cert"), a.CertificatServeur(), QStringLiteral("--cle"), a.CleServeur()};
    }
    bool Pret() const { return m_programme->Pret(); }
    uint16_t Port() const { return m_programme->Port(); }
    QString Dossier() const { return m_dossier.path(); }
    QByteArray Sortie() { return m_programme->Sortie(); }
    // Each message received, in order, as the server got it.
    QList<QByteArray> Messages() const {
        QList<QByteArray> r;
        for (const QString& nom :
             QDir(m_dossier.path()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
            QFile f(m_dossier.filePath(nom));
            if (f.open(QIODevice::ReadOnly)) r << f.readAll();
        }
        return r;
    }

private:
    QTemporaryDir m_dossier;
    std::unique_ptr<ProgrammePair> m_programme;
};
#endif

#ifdef ORV_PAIRS_SMS
// The SMS gateway's stand-in (tests/peers/sms/pair_sms.py) on a free port, with the
// scrambler's constants of the installation and, when given, its scripted answers.
class PairSms {
public:
    PairSms(uint16_t AGraine, uint16_t AC1, uint16_t AC2, const QByteArray& AScript = {}) {
        QStringList arguments{QStringLiteral(ORV_PAIRS_SMS "/pair_sms.py"),
                              QStringLiteral("--port"),
                              QStringLiteral("0"),
                              QStringLiteral("--graine"),
                              QString::number(AGraine),
                              QStringLiteral("--c1"),
                              QString::number(AC1),
                              QStringLiteral("--c2"),
                              QString::number(AC2),
                              QStringLiteral("--journal"),
                              m_dossier.filePath(QStringLiteral("journal.jsonl"))};
        if (!AScript.isEmpty()) {
            QFile f(m_dossier.filePath(QStringLiteral("script.json")));
            if (f.open(QIODevice::WriteOnly)) f.write(AScript);
            arguments << QStringLiteral("--script") << f.fileName();
        }
        m_programme = std::make_unique<ProgrammePair>(QStringLiteral("/usr/bin/python3"), arguments, "pret");
    }
    bool Pret() const { return m_programme->Pret(); }
    uint16_t Port() const { return m_programme->Port(); }
    QByteArray Sortie() { return m_programme->Sortie(); }
    // The requests received, in order: each one's path and its XML as the gateway read it.
    QList<std::pair<QString, QString>> Requetes() const {
        QList<std::pair<QString, QString>> r;
        QFile f(m_dossier.filePath(QStringLiteral("journal.jsonl")));
        if (!f.open(QIODevice::ReadOnly)) return r;
        for (const QByteArray& ligne : f.readAll().split('\n')) {
            if (ligne.isEmpty()) continue;
            const QJsonObject o = QJsonDocument::fromJson(ligne).object();
            r.append(
                {o.value(QStringLiteral("chemin")).toString(), o.value(QStringLiteral("xml")).toString()});
        }
        return r;
    }
    // The head of each request received, in order, byte for byte as it came.
    QList<QByteArray> Tetes() const {
        QList<QByteArray> r;
        QFile f(m_dossier.filePath(QStringLiteral("journal.jsonl")));
        if (!f.open(QIODevice::ReadOnly)) return r;
        for (const QByteArray& ligne : f.readAll().split('\n'))
            if (!ligne.isEmpty())
                r << QJsonDocument::fromJson(ligne)
                         .object()
                         .value(QStringLiteral("tete"))
                         .toString()
                         .toLatin1();
        return r;
    }

private:
    QTemporaryDir m_dossier;
    std::unique_ptr<ProgrammePair> m_programme;
};
#endif

#ifdef ORV_PAIRS_WEB
// The web peer (tests/peers/web/pair_web.py) on a free port: plain routes for the HTTP
// client, and the feed and update services answering from the files of Reponses(),
// each request document kept in Journal().
class PairWeb {
public:
    explicit PairWeb(const QStringList& AOptions = {}) {
        m_programme = std::make_unique<ProgrammePair>(
            QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(ORV_PAIRS_WEB "/pair_web.py"), QStringLiteral("--port"),
                        QStringLiteral("0"), QStringLiteral("--reponses"), m_reponses.path(),
                        QStringLiteral("--journal"), m_journal.path()} +
                AOptions,
            "pret");
    }
    bool Pret() const { return m_programme->Pret(); }
    uint16_t Port() const { return m_programme->Port(); }
    QByteArray Sortie() { return m_programme->Sortie(); }
    QString Url(const QString& AChemin = QStringLiteral("/service")) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(AChemin);
    }
    // The Reponse text of the operation's next answers (an empty text removes it).
    void Repondre(const QString& AOperation, const QByteArray& AReponse) const {
        QFile f(m_reponses.filePath(AOperation + QStringLiteral(".xml")));
        if (AReponse.isEmpty()) {
            f.remove();
        } else if (f.open(QIODevice::WriteOnly)) {
            f.write(AReponse);
        }
    }
    // A SOAP fault for the operation's next answers.
    void Faute(const QString& AOperation, const QByteArray& ATexte) const {
        QFile f(m_reponses.filePath(AOperation + QStringLiteral(".fault")));
        if (f.open(QIODevice::WriteOnly)) f.write(ATexte);
    }
    // Each request document received, in order.
    QList<QByteArray> Demandes() const {
        QList<QByteArray> r;
        for (const QString& nom :
             QDir(m_journal.path()).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
            QFile f(m_journal.filePath(nom));
            if (f.open(QIODevice::ReadOnly)) r << f.readAll();
        }
        return r;
    }

private:
    QTemporaryDir m_reponses;
    QTemporaryDir m_journal;
    std::unique_ptr<ProgrammePair> m_programme;
};
#endif

}  // namespace orv::test
