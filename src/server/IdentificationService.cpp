/*
 * Carries the service's login and password between two fields and one line of text, and between
 * that line and a credentials file. FormerLoginService and DecouperLoginService are inverses for a
 * password within the length limit, and both count the login in QString characters, not UTF-8
 * bytes. Reading checks the file's rights before opening it and returns only its first line,
 * uncut; the caller passes that line to DecouperLoginService. PreparerIdentifiantsService hands
 * the same line form to the service object.
 */
#include "server/IdentificationService.h"

#include <sys/stat.h>

#include "foundation/application/ServiceNT.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "platform/Fichiers.h"
#include "platform/Registry.h"

namespace orv {

namespace {
constexpr qint64 kTailleMaxIdentifiants = 4096;  // bytes; a length, a login and 255 characters fit
constexpr int kLongueurMaxMotDePasse = 255;
}  // namespace

// Traced on "3 ABCsecret": the blank is at 1, n is 3 and the login starts at 2, giving "ABC" and
// then "secret". The length is what allows a login to contain blanks.
TLoginService DecouperLoginService(const QString& AClair) {
    TLoginService r;
    if (AClair.isEmpty()) return r;
    // The loop stops on the last character at the latest. A text without a blank, such as "12",
    // gives the blank position 1 and a start of 2, past the end, so both fields come out empty.
    qsizetype blanc = 0;
    while (blanc < AClair.size() - 1 && AClair[blanc] != u' ') ++blanc;
    bool ok = false;
    qsizetype n = AClair.left(blanc).toInt(&ok);
    if (!ok || n < 0) n = 0;
    const qsizetype debut = blanc + 1;
    // A length larger than what is left is cut down: "9 AB" gives the login "AB" and an empty
    // password. The inner max keeps the bound from going below 0 when the start lies past the end.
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
    return TPath::Make(dossier, QStringLiteral("credentials"));
}

bool LireIdentifiantsService(const QString& AChemin, QString& AClair, QString& AErreur) {
    platform::EtatChemin etat;
    int erreur = 0;
    if (!TFile::Exists(AChemin) ||
        !platform::SystemeFichiers::Courant().Etat(AChemin, etat, erreur)) {  // a regular file only
        AErreur = Format(LoadResString(IdentificationService_RS_FichierAbsent), {AChemin});
        return false;
    }
    // One read bit for the group or for others is enough to refuse: 0640 and 0604 are rejected,
    // 0600 and 0400 pass.
    if (etat.Mode & (S_IRGRP | S_IROTH)) {
        AErreur = Format(LoadResString(IdentificationService_RS_FichierOuvert), {AChemin});
        return false;
    }
    platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
    const int fd = systeme.OuvrirLecture(AChemin, erreur);
    if (fd < 0) {
        AErreur = Format(LoadResString(IdentificationService_RS_FichierAbsent), {AChemin});
        return false;
    }
    // One byte more than the limit is asked for, so that a file of exactly 4096 bytes can be told
    // from a longer one, which fills 4097.
    QByteArray contenu(kTailleMaxIdentifiants + 1, Qt::Uninitialized);
    const int64_t lus = systeme.Lire(fd, contenu.data(), contenu.size());
    // Closed before the result is looked at, so that the returns below leave no descriptor open.
    systeme.Fermer(fd);
    if (lus < 0) {
        AErreur = Format(LoadResString(IdentificationService_RS_FichierAbsent), {AChemin});
        return false;
    }
    contenu.truncate(lus);
    if (contenu.size() > kTailleMaxIdentifiants) {
        AErreur = Format(LoadResString(IdentificationService_RS_FichierInvalide), {AChemin});
        return false;
    }
    QByteArray ligne = contenu;
    const qsizetype fin = ligne.indexOf('\n');
    if (fin >= 0) ligne.truncate(fin);
    // A file saved with CRLF line ends would otherwise add a carriage return to the password.
    if (ligne.endsWith('\r')) ligne.chop(1);
    AClair = QString::fromUtf8(ligne);
    return true;
}

bool EcrireIdentifiantsService(const QString& AChemin, const QString& AClair) {
    const QString dossier = TPath::Dossier(AChemin);
    // An empty folder means a bare file name, for which there is nothing to create.
    if (!dossier.isEmpty() && !TDirectory::Exists(dossier) && !TDirectory::CreateDirectory(dossier))
        return false;
    const QByteArray octets = AClair.toUtf8() + '\n';
    // The temporary file gets the final rights before any byte of the secret is in it.
    int erreur = 0;
    return platform::SystemeFichiers::Courant().EcrireEnRemplacant(AChemin, octets.constData(), octets.size(),
                                                                   S_IRUSR | S_IWUSR, erreur, true);
}

void PreparerIdentifiantsService(const QString& ALogin, const QString& AMotDePasse) {
    ServiceNT().SetIdentifiants(FormerLoginService(ALogin, AMotDePasse).toUtf8() + '\n');
}

}  // namespace orv
