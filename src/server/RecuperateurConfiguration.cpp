/*
 * Names, writes and finds the version copies of the settings document, all in one folder built
 * from the root, product and kind. Saving names the file from the running version's first two
 * numbers; recovery parses the file names back into versions and keeps the highest earlier one.
 * The name format and the parser must therefore change together.
 */
#include "server/RecuperateurConfiguration.h"

#include <cstring>
#include <utility>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

// An integer written in decimal digits, blanks before it accepted; nothing else.
bool EntierVersionCopieConfiguration(QStringView texte, int& AValeur) {
    qsizetype i = 0;
    while (i < texte.size() && texte[i] == u' ') ++i;
    const QStringView chiffres = texte.mid(i);
    // Six digits at most keep the conversion well inside an int; the caller narrows the range to
    // 255.
    if (chiffres.isEmpty() || chiffres.size() > 6) return false;
    for (QChar c : chiffres)
        if (c < u'0' || c > u'9') return false;
    AValeur = chiffres.toInt();
    return true;
}

}  // namespace

TRecuperateurConfiguration::TRecuperateurConfiguration(QString ARacine, QString AProduit, QString AGenre,
                                                       TypeVersion AVersion)
    : TObjetInterfacable(true),
      FRacine(std::move(ARacine)),
      FProduit(std::move(AProduit)),
      FGenre(std::move(AGenre)),
      FVersion(std::move(AVersion)) {}

QString TRecuperateurConfiguration::NomCopie(int AMajeure, int AMineure) {
    return Format(u"%d-%2d%s", {AMajeure, AMineure, QStringLiteral(".mxcfg")});
}

QString TRecuperateurConfiguration::RepertoireConfiguration() {
    QString dossier =
        TPath::Make(FRacine.isEmpty() ? QStringLiteral("/") : FRacine, QStringLiteral("Kestrany"));
    if (!FProduit.isEmpty() && !FGenre.isEmpty()) dossier += u'/' + FProduit + u'/' + FGenre;
    return dossier;
}

QString TRecuperateurConfiguration::NomFichierVersion() {
    const TypeVersion v(FVersion, 2);
    return RepertoireConfiguration() + u'/' + NomCopie(uint8_t(v.Numeros[0]), uint8_t(v.Numeros[1]));
}

bool TRecuperateurConfiguration::ChercherDerniereConfiguration(QString& AChemin) {
    // Cut to two numbers like the file names: a running 10.2.5 compares as 10.2, so its own copy
    // is not an earlier one.
    const TypeVersion courante(FVersion, 2);
    const TypeVersion zero({0, 0});
    TypeVersion meilleure;
    QString chemin;
    const QString dossier = RepertoireConfiguration();
    for (const QString& fichier : TDirectory::GetFiles(dossier, u"*.mxcfg", true)) {
        const QString nom = TPath::NomSansDerniereExtension(fichier);
        // "10- 0" splits at the first dash into "10" and " 0"; the parser skips the padding blank.
        const qsizetype tiret = nom.indexOf(u'-');
        int majeure = 0, mineure = 0;
        // The limit of 255 must be tested before the casts below: 256 would wrap to 0 and pass for
        // another version.
        if (tiret < 0 || !EntierVersionCopieConfiguration(QStringView(nom).left(tiret), majeure) ||
            !EntierVersionCopieConfiguration(QStringView(nom).mid(tiret + 1), mineure) || majeure > 255 ||
            mineure > 255)
            continue;
        const TypeVersion v({uint8_t(majeure), uint8_t(mineure)});
        // An empty path means nothing is kept yet, so the first candidate is taken without a
        // comparison. With 10.2 running, copies 9.5, 10.0 and 10.3 leave 10.0.
        if (v > zero && v < courante && (chemin.isEmpty() || v > meilleure)) {
            meilleure = v;
            chemin = TPath::Make({}, TPath::Make(dossier, fichier), true);
        }
    }
    if (chemin.isEmpty()) return false;
    // Written on success alone: when nothing is found the caller's string keeps its value.
    AChemin = chemin;
    return true;
}

void TRecuperateurConfiguration::Sauvegarder(const QByteArray& ADocument) {
    const QString chemin = NomFichierVersion();
    // A copy of the settings, as private as they are.
    int erreur = 0;
    if (!platform::SystemeFichiers::Courant().EcrirePrive(chemin, ADocument, erreur))
        throw EFCreateError(Format(u"%s : %s", {chemin, QString::fromLocal8Bit(std::strerror(erreur))}));
}

}  // namespace orv
