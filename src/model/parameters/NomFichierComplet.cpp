#include "model/parameters/NomFichierComplet.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/ContexteProcessus.h"

namespace orv {

namespace nom_fichier_complet {

QString RepertoireDonneesCourant() {
    IContexteProcessus* contexte = ContexteProcessus();
    return contexte ? contexte->RepertoireDonnees() : QString();
}

qsizetype DernierSeparateur(const QString& AChemin) {
    return std::max(AChemin.lastIndexOf(u'/'), AChemin.lastIndexOf(u'\\'));
}

// The path with its deepest existing folder resolved through symbolic links.
QString Canonique(const QString& AChemin) {
    QString existant = AChemin, reste;
    while (!existant.isEmpty() && !QFileInfo::exists(existant)) {
        const qsizetype p = existant.lastIndexOf(u'/');
        if (p <= 0) return AChemin;
        reste = existant.mid(p) + reste;
        existant = existant.left(p);
    }
    const QString canonique = QFileInfo(existant).canonicalFilePath();
    return canonique.isEmpty() ? AChemin : canonique + reste;
}

}  // namespace nom_fichier_complet

QString TNomFichierComplet::ExtensionFichier() const {
    const qsizetype point = FNomComplet.lastIndexOf(u'.');
    return point > nom_fichier_complet::DernierSeparateur(FNomComplet) ? FNomComplet.mid(point) : QString();
}

QString TNomFichierComplet::RepertoireFichier() const {
    const qsizetype p = nom_fichier_complet::DernierSeparateur(FNomComplet);
    return p < 0 ? QString() : FNomComplet.left(p);
}

QString TNomFichierCompletHTML::FichierCompletParDefaut(const QString& ANomCompletBase) {
    return FichierCompletParDefaut(ANomCompletBase, nom_fichier_complet::RepertoireDonneesCourant());
}

QString TNomFichierCompletHTML::FichierCompletParDefaut(const QString& ANomCompletBase,
                                                        const QString& ARepertoireDonnees) {
    QString nom = TPath::NomFichier(ANomCompletBase);
    const qsizetype point = nom.lastIndexOf(u'.');
    if (point >= 0) nom.truncate(point);
    while (nom.endsWith(u' ')) nom.chop(1);
    QString dossier = TPath::Make(ARepertoireDonnees, QStringLiteral("Dossier_HTML"));
    if (!nom.isEmpty()) dossier = TPath::Make(dossier, nom);
    return TPath::Make(dossier, QStringLiteral("index.htm"));
}

QString TNomFichierCompletHTML::CheminConfine(const QString& ANomComplet, const QString& ARepertoireDonnees) {
    if (ANomComplet.isEmpty() || ARepertoireDonnees.isEmpty()) return QString();
    if (!TPath::PartieLecteur(ANomComplet).isEmpty()) return QString();
    const QString racine = QDir::cleanPath(QDir(TPath::VersDisque(ARepertoireDonnees)).absolutePath());
    QString chemin = TPath::VersDisque(ANomComplet);
    if (!QDir::isAbsolutePath(chemin)) chemin = racine + u'/' + chemin;
    chemin = QDir::cleanPath(chemin);
    const QString racineReelle = nom_fichier_complet::Canonique(racine);
    const QString cheminReel = nom_fichier_complet::Canonique(chemin);
    if (!cheminReel.startsWith(racineReelle + u'/') || cheminReel.size() <= racineReelle.size() + 1)
        return QString();
    return chemin;
}

QString TNomFichierCompletHTML::CheminConfine(const QString& ANomComplet) {
    return CheminConfine(ANomComplet, nom_fichier_complet::RepertoireDonneesCourant());
}

}  // namespace orv
