/*
 * Gives tests a private slapd that exists only as long as one object. Demarrer works in a strict
 * order: folders, certificates, configuration, server start, then the entries, because each step
 * reads what the previous one left in the temporary folder. The command-line tools all go through
 * Lancer, which turns a failure into text for AErreur, and a step that fails makes Demarrer return
 * null. The folder, the slapd process and the port are kept in the object, so destroying it, also
 * on a failed start, stops the server and removes its files.
 */
#include "support/AnnuaireEssai.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace orv::test {

namespace {

// Binding to port 0 lets the kernel choose a free port, and getsockname reads back which one. The
// socket is closed before slapd starts, so another program can take the port in between;
// Demarrer's retry loop exists for that case.
uint16_t PortLibre() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t l = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &l);
    ::close(s);
    return ntohs(a.sin_port);
}

// Runs a tool to its end; false with its output when it fails.
bool Lancer(const QString& AProgramme, const QStringList& AArguments, QString& AErreur,
            const QByteArray& AEntree = {}) {
    QProcess p;
    // Error output is merged into standard output so that readAll below returns the tool's error
    // messages as well.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(AProgramme, AArguments);
    if (!p.waitForStarted(10000)) {
        AErreur = AProgramme + QStringLiteral(": ") + p.errorString();
        return false;
    }
    if (!AEntree.isEmpty()) p.write(AEntree);
    // Closing the input gives a tool that reads it an end of file instead of letting it wait until
    // the time limit.
    p.closeWriteChannel();
    // A run over 60 seconds, a crash and a non-zero exit code all count as failure. A tool still
    // running at that point is killed when the QProcess is destroyed on return.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        AErreur = AProgramme + u' ' + AArguments.join(u' ') + QStringLiteral(": ") +
                  QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

// A short write counts as a failure. The file is closed on return, so a tool started afterwards
// reads the complete contents.
bool Ecrire(const QString& AChemin, const QByteArray& AOctets) {
    QFile f(AChemin);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(AOctets) == AOctets.size();
}

// The root entry comes before ou=personnes because ldapadd adds entries in file order and a parent
// must exist before its children. The blank line after each entry is what separates it from the
// next.
QByteArray Base() {
    return "dn: dc=orvelane,dc=test\nobjectClass: dcObject\nobjectClass: organization\ndc: orvelane\n"
           "o: Orvelane\n\n"
           "dn: ou=personnes,dc=orvelane,dc=test\nobjectClass: organizationalUnit\nou: personnes\n\n";
}

}  // namespace

QByteArray LdifEssaiStandard() {
    QByteArray l = Base();
    l += "dn: uid=lecteur,ou=personnes,dc=orvelane,dc=test\nobjectClass: account\n"
         "objectClass: simpleSecurityObject\nuid: lecteur\nuserPassword: lecture\n\n";
    for (int i = 1; i <= 25; ++i) {
        // Padding to two digits keeps names and telephone numbers at one length: 7 becomes 07,
        // which gives uid p07 and telephone 0102030407.
        const QByteArray n = QByteArray::number(i).rightJustified(2, '0');
        l += "dn: uid=p" + n + ",ou=personnes,dc=orvelane,dc=test\n";
        l += "objectClass: inetOrgPerson\nobjectClass: posixAccount\n";
        l += "uid: p" + n + "\ncn: Personne " + n + "\nsn: Nom" + n + "\ngivenName: Prenom" + n + "\n";
        l += "mail: p" + n + "@orvelane.test\ntelephoneNumber: 01020304" + n + "\n";
        l += "employeeNumber: mdp" + n + "\n";
        l += "uidNumber: " + (i == 7 ? QByteArray("5000000000") : QByteArray::number(1000 + i)) + "\n";
        l += "gidNumber: 100\nhomeDirectory: /home/p" + n + "\nuserPassword: secret" + n + "\n\n";
    }
    return l;
}

QByteArray LdifEssaiVolume(int ANombre) {
    QByteArray l = Base();
    for (int i = 1; i <= ANombre; ++i) {
        // Entry 42 becomes b00042 with uidNumber 10042. From 100000 on, the number is not cut but
        // simply gets longer than five digits. A count of 0 leaves just the two base entries.
        const QByteArray n = QByteArray::number(i).rightJustified(5, '0');
        l += "dn: uid=b" + n + ",ou=personnes,dc=orvelane,dc=test\n";
        l += "objectClass: inetOrgPerson\nobjectClass: posixAccount\n";
        l += "uid: b" + n + "\ncn: Volume " + n + "\nsn: Volume" + n + "\ngivenName: V" + n + "\n";
        l += "mail: b" + n + "@orvelane.test\nuidNumber: " + QByteArray::number(10000 + i) + "\n";
        l += "gidNumber: 100\nhomeDirectory: /home/b" + n + "\n\n";
    }
    return l;
}

// The path is good only while this object lives, since the temporary folder is deleted with it.
QString AnnuaireEssai::FichierAC() const {
    return FDossier.filePath(QStringLiteral("ca.pem"));
}

std::unique_ptr<AnnuaireEssai> AnnuaireEssai::Demarrer(const QByteArray& ALdif, QString& AErreur) {
    // Uses new directly because the constructor is private and std::make_unique could not call it.
    // From here on, each early return also cleans up through the destructor.
    std::unique_ptr<AnnuaireEssai> a(new AnnuaireEssai());
    if (!a->FDossier.isValid()) {
        AErreur = QStringLiteral("no temporary folder");
        return nullptr;
    }
    const QString d = a->FDossier.path();
    const auto chemin = [&](const char* ANom) { return d + u'/' + QString::fromLatin1(ANom); };
    // Both folders must exist beforehand: slapadd writes the configuration into slapd.d and the
    // mdb database opens its files in mdb, and neither creates its folder.
    QDir(d).mkpath(QStringLiteral("slapd.d"));
    QDir(d).mkpath(QStringLiteral("mdb"));

    // The test authority and the server's certificate, for 127.0.0.1 and localhost.
    const QStringList ec{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // The authority signs itself. The option -nodes leaves the key unencrypted, so openssl does
    // not stop to ask for a passphrase.
    if (!Lancer(QStringLiteral("openssl"),
                QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ec +
                    QStringList{
                        QStringLiteral("-keyout"), chemin("ca.key"), QStringLiteral("-out"), chemin("ca.pem"),
                        QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                        QStringLiteral("/CN=Orvelane test CA"), QStringLiteral("-addext"),
                        QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                        QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                AErreur))
        return nullptr;
    if (!Lancer(
            QStringLiteral("openssl"),
            QStringList{QStringLiteral("req")} + ec +
                QStringList{QStringLiteral("-keyout"), chemin("serveur.key"), QStringLiteral("-out"),
                            chemin("serveur.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
            AErreur))
        return nullptr;
    if (!Ecrire(chemin("ext.cnf"),
                "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n") ||
        !Lancer(QStringLiteral("openssl"),
                {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), chemin("serveur.csr"),
                 QStringLiteral("-CA"), chemin("ca.pem"), QStringLiteral("-CAkey"), chemin("ca.key"),
                 QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), chemin("serveur.pem"),
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), chemin("ext.cnf")},
                AErreur))
        return nullptr;

    const QByteArray dossier = d.toUtf8();
    // Order matters in this text: back_mdb is loaded before the database that uses it, and the
    // core and cosine schemas come before those that build on them. The unlimited size limit
    // replaces slapd's default of 500 entries per search, which a large volume of entries would
    // exceed. The first access rule that matches applies, so rule {0} lets anonymous clients use
    // userPassword only to authenticate, although rule {1} opens everything else to reading.
    const QByteArray config =
        "dn: cn=config\nobjectClass: olcGlobal\ncn: config\nolcPidFile: " + dossier +
        "/slapd.pid\nolcArgsFile: " + dossier + "/slapd.args\nolcTLSCACertificateFile: " + dossier +
        "/ca.pem\nolcTLSCertificateFile: " + dossier + "/serveur.pem\nolcTLSCertificateKeyFile: " + dossier +
        "/serveur.key\n\n"
        "dn: cn=module{0},cn=config\nobjectClass: olcModuleList\ncn: module{0}\n"
        "olcModulePath: /usr/lib/ldap\nolcModuleLoad: back_mdb\n\n"
        "dn: cn=schema,cn=config\nobjectClass: olcSchemaConfig\ncn: schema\n\n"
        "include: file:///etc/ldap/schema/core.ldif\n\n"
        "include: file:///etc/ldap/schema/cosine.ldif\n\n"
        "include: file:///etc/ldap/schema/nis.ldif\n\n"
        "include: file:///etc/ldap/schema/inetorgperson.ldif\n\n"
        "dn: olcDatabase={-1}frontend,cn=config\nobjectClass: olcDatabaseConfig\n"
        "objectClass: olcFrontendConfig\nolcDatabase: {-1}frontend\nolcSizeLimit: unlimited\n\n"
        "dn: olcDatabase={0}config,cn=config\nobjectClass: olcDatabaseConfig\nolcDatabase: {0}config\n"
        "olcAccess: {0}to * by * none\n\n"
        "dn: olcDatabase={1}mdb,cn=config\nobjectClass: olcDatabaseConfig\nobjectClass: olcMdbConfig\n"
        "olcDatabase: {1}mdb\nolcSuffix: dc=orvelane,dc=test\nolcRootDN: cn=admin,dc=orvelane,dc=test\n"
        "olcRootPW: admin-essai\nolcDbDirectory: " +
        dossier +
        "/mdb\nolcDbMaxSize: 1073741824\nolcSizeLimit: unlimited\n"
        "olcAccess: {0}to attrs=userPassword by self write by users read by anonymous auth\n"
        "olcAccess: {1}to * by * read\n\n";
    // The option -n0 selects the configuration database, which slapadd fills without a server. It
    // has to be done before slapd starts, since slapd reads slapd.d at startup.
    if (!Ecrire(chemin("config.ldif"), config) ||
        !Lancer(QStringLiteral("slapadd"),
                {QStringLiteral("-n0"), QStringLiteral("-F"), chemin("slapd.d"), QStringLiteral("-l"),
                 chemin("config.ldif")},
                AErreur))
        return nullptr;

    // A port another program takes between the choice and the start: once more on another.
    for (int essai = 0; essai < 3; ++essai) {
        a->FPort = PortLibre();
        a->FSlapd.setProcessChannelMode(QProcess::MergedChannels);
        // The -d option keeps slapd in the foreground even at level 0. Without it slapd would
        // detach, and FSlapd could no longer watch or stop the real server.
        a->FSlapd.start(QStringLiteral("slapd"),
                        {QStringLiteral("-d"), QStringLiteral("0"), QStringLiteral("-h"), a->Url() + u'/',
                         QStringLiteral("-F"), chemin("slapd.d")});
        // A program that cannot be launched at all ends the start here, as another port would not
        // help.
        if (!a->FSlapd.waitForStarted(10000)) {
            AErreur = QStringLiteral("slapd: ") + a->FSlapd.errorString();
            return nullptr;
        }
        QElapsedTimer t;
        t.start();
        bool pret = false;
        QString e;
        // A started process does not yet accept connections, so an anonymous ldapwhoami is
        // repeated every 50 ms for up to 15 seconds. The loop also ends as soon as slapd exits,
        // for example because its port was taken.
        while (!pret && t.elapsed() < 15000 && a->FSlapd.state() == QProcess::Running) {
            pret = Lancer(QStringLiteral("ldapwhoami"),
                          {QStringLiteral("-x"), QStringLiteral("-H"), a->Url()}, e);
            if (!pret) QThread::msleep(50);
        }
        if (pret) break;
        // This text stays in AErreur even when a later attempt succeeds, so a caller must judge by
        // the returned pointer and not by an empty message.
        AErreur = QStringLiteral("slapd did not answer: ") + e + QString::fromLocal8Bit(a->FSlapd.readAll());
        // The same QProcess is used for the next attempt and cannot be started while it is
        // running, so a server that never answered is killed and waited for first.
        if (a->FSlapd.state() == QProcess::Running) {
            a->FSlapd.kill();
            a->FSlapd.waitForFinished(5000);
        }
        if (essai == 2) return nullptr;
    }
    // The entries go in over the network, so this has to wait until the server answers.
    if (!a->Ajouter(ALdif, AErreur)) return nullptr;
    return a;
}

// Each call overwrites the same ajout.ldif. The bind uses the root DN set in the configuration, to
// which the access rules do not apply. Without the -c option ldapadd stops at the first refused
// entry, and those added before it stay in the directory. The whole load must fit into Lancer's 60
// seconds.
bool AnnuaireEssai::Ajouter(const QByteArray& ALdif, QString& AErreur) {
    const QString fichier = FDossier.filePath(QStringLiteral("ajout.ldif"));
    return Ecrire(fichier, ALdif) &&
           Lancer(QStringLiteral("ldapadd"),
                  {QStringLiteral("-x"), QStringLiteral("-H"), Url(), QStringLiteral("-D"), DnAdmin(),
                   QStringLiteral("-w"), MotDePasseAdmin(), QStringLiteral("-f"), fichier},
                  AErreur);
}

AnnuaireEssai::~AnnuaireEssai() {
    // SIGTERM lets slapd close its database, and kill follows only after 10 seconds without an
    // exit. The wait must end before the members are destroyed, because the temporary folder
    // holding the database is deleted with them.
    if (FSlapd.state() != QProcess::NotRunning) {
        ::kill(pid_t(FSlapd.processId()), SIGTERM);
        if (!FSlapd.waitForFinished(10000)) {
            FSlapd.kill();
            FSlapd.waitForFinished(5000);
        }
    }
}

}  // namespace orv::test
