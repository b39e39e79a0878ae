// The supervisor login of the server when it runs as a service. Its clear text is
// "<length of the login> <login><password>" ("3 ABCsecret"); it is never on the command
// line, where any user of the machine could read it, but in a credentials file readable
// by the service's account only: "$CREDENTIALS_DIRECTORY/credentials" under systemd's
// LoadCredential, else "<configuration folder>/credentials" with mode 0600.
#pragma once

#include <QString>

#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(IdentificationService_RS_FichierAbsent,
                   u"Le fichier des identifiants du service \"%s\" est introuvable ou illisible.");
ORV_RESOURCESTRING(IdentificationService_RS_FichierOuvert,
                   u"Le fichier des identifiants du service \"%s\" est lisible par d'autres comptes que "
                   u"celui du service (droits attendus : 0600) : il est ignoré.");
ORV_RESOURCESTRING(IdentificationService_RS_FichierInvalide,
                   u"Le fichier des identifiants du service \"%s\" n'est pas valide.");

struct TLoginService {
    QString Login;
    QString MotDePasse;  // at most 255 characters
};

// The clear text cut at its first blank (looked for up to the last but one character):
// the text before it, read as a number (0 when it is not one), is the login's length n;
// the login is the n characters after the blank (fewer when the text ends first), the
// password what follows, cut at 255 characters.
TLoginService DecouperLoginService(const QString& AClair);
// The clear text of a login and its password: "%d %s%s".
QString FormerLoginService(const QString& ALogin, const QString& AMotDePasse);

// The credentials file: in $CREDENTIALS_DIRECTORY when systemd gives it, else in the
// configuration folder.
QString CheminIdentifiantsService();
// The file's first line. False, with the reason, when the file is missing, not a plain
// file, readable by the group or others, or larger than a credentials file can be.
bool LireIdentifiantsService(const QString& AChemin, QString& AClair, QString& AErreur);
// Writes the clear text with mode 0600 from the start, replacing the file whole.
bool EcrireIdentifiantsService(const QString& AChemin, const QString& AClair);
// The login the next install of the service gives it as its credential (the file the
// unit's LoadCredential names, mode 0600); held in memory until then, traced nowhere.
void PreparerIdentifiantsService(const QString& ALogin, const QString& AMotDePasse);

}  // namespace orv
