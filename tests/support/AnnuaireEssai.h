// A directory server of the tests' own: Debian's slapd started as the test's user on a free
// loopback port, from a cn=config written into a temporary folder (the core, cosine, nis and
// inetorgperson schemas the package ships, one mdb database, a certificate authority and a
// server certificate made with the openssl CLI for StartTLS), loaded with ldapadd. The
// machine's own slapd instance is never used. Stopped with SIGTERM when destroyed.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace orv::test {

class AnnuaireEssai {
public:
    // Starts the server and loads ALdif into it (entries under Racine()). Null, with the
    // reason in AErreur, when a step failed (a tool missing, the port taken twice...).
    static std::unique_ptr<AnnuaireEssai> Demarrer(const QByteArray& ALdif, QString& AErreur);
    ~AnnuaireEssai();
    AnnuaireEssai(const AnnuaireEssai&) = delete;
    AnnuaireEssai& operator=(const AnnuaireEssai&) = delete;

    uint16_t Port() const { return FPort; }
    QString Url() const { return QStringLiteral("ldap://127.0.0.1:%1").arg(FPort); }
    QString FichierAC() const;  // the test authority's certificate (PEM)
    static QString Racine() { return QStringLiteral("dc=orvelane,dc=test"); }
    static QString DnAdmin() { return QStringLiteral("cn=admin,dc=orvelane,dc=test"); }
    static QString MotDePasseAdmin() { return QStringLiteral("admin-essai"); }
    // A reader account of the standard entries.
    static QString DnLecteur() { return QStringLiteral("uid=lecteur,ou=personnes,dc=orvelane,dc=test"); }
    static QString MotDePasseLecteur() { return QStringLiteral("lecture"); }

    // Adds more entries with ldapadd; false with the tool's output.
    bool Ajouter(const QByteArray& ALdif, QString& AErreur);

private:
    AnnuaireEssai() = default;
    QTemporaryDir FDossier;
    QProcess FSlapd;
    uint16_t FPort = 0;
};

// The standard entries: the base, ou=personnes, the reader, then 25 people (inetOrgPerson and
// posixAccount) uid "p01" to "p25", "Nom01"… with mail, telephone and employeeNumber
// "mdp01"…; p07's uidNumber is 5000000000 (above 32 bits) and each has a userPassword (an
// octet string).
QByteArray LdifEssaiStandard();
// The base, ou=personnes and ANombre people "b00001"… for the benchmarks.
QByteArray LdifEssaiVolume(int ANombre);

}  // namespace orv::test
