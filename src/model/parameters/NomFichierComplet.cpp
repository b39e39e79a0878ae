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

// ANomComplet as an absolute path when it lies inside ARacine (a relative name is taken
// from there), or is ARacine itself when AAccepterRacine; else empty.
QString CheminSousRacine(const QString& ANomComplet, const QString& ARacine, bool AAccepterRacine) {
    if (ANomComplet.isEmpty() || ARacine.isEmpty()) return QString();
    if (!TPath::PartieLecteur(ANomComplet).isEmpty()) return QString();
    const QString racine = QDir::cleanPath(QDir(TPath::VersDisque(ARacine)).absolutePath());
    QString chemin = TPath::VersDisque(ANomComplet);
    if (!QDir::isAbsolutePath(chemin)) chemin = racine + u'/' + chemin;
    chemin = QDir::cleanPath(chemin);
    const QString racineReelle = Canonique(racine);
    const QString cheminReel = Canonique(chemin);
    if (AAccepterRacine && cheminReel == racineReelle) return chemin;
    if (!cheminReel.startsWith(racineReelle + u'/') || cheminReel.size() <= racineReelle.size() + 1)
        return QString();
    return chemin;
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
    return nom_fichier_complet::CheminSousRacine(ANomComplet, ARepertoireDonnees, false);
}

QString TNomFichierComplet::CheminConfineDonneesOuBase(const QString& ANomComplet, const QString& ARepertoireDonnees,
                                                       const QString& ACheminFichierBase) {
    const QString dansDonnees = TNomFichierCompletHTML::CheminConfine(ANomComplet, ARepertoireDonnees);
    if (!dansDonnees.isEmpty() || ACheminFichierBase.isEmpty()) return dansDonnees;
    // Beside the base only by an absolute name: a relative one belongs to the data folder.
    if (!TPath::EstAbsolu(ANomComplet) || !TPath::PartieLecteur(ACheminFichierBase).isEmpty()) return QString();
    const qsizetype p = nom_fichier_complet::DernierSeparateur(ACheminFichierBase);
    if (p <= 0) return QString();
    return nom_fichier_complet::CheminSousRacine(ANomComplet, ACheminFichierBase.left(p), true);
}

QString TNomFichierCompletHTML::CheminConfine(const QString& ANomComplet) {
    return CheminConfine(ANomComplet, nom_fichier_complet::RepertoireDonneesCourant());
}

}  // namespace orv
