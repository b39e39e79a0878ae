/*
 * Splits file names and decides whether a name lies under an allowed folder. Both kinds of check
 * end in CheminSousRacine, which compares the cleaned text first, then the link-resolved paths. An
 * empty result means refusal, so callers must test it before using the path. The overloads without
 * a data folder fetch the current one through RepertoireDonneesCourant and pass it on.
 */
#include "model/parameters/NomFichierComplet.h"

#include <QDir>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/ContexteProcessus.h"

namespace orv {

QString RepertoireDonneesCourant() {
    IContexteProcessus* contexte = ContexteProcessus();
    return contexte ? contexte->RepertoireDonnees() : QString();
}

namespace {

// The later of the two separators, or -1 when the path has neither.
qsizetype DernierSeparateur(const QString& AChemin) {
    return std::max(AChemin.lastIndexOf(u'/'), AChemin.lastIndexOf(u'\\'));
}

// ANomComplet as an absolute path when it lies inside ARacine (a relative name is taken
// from there), or is ARacine itself when AAccepterRacine; else empty. The check itself is
// TPath::MakeConfine's: an absolute name is first put relative to the root.
QString CheminSousRacine(const QString& ANomComplet, const QString& ARacine, bool AAccepterRacine) {
    if (ANomComplet.isEmpty() || ARacine.isEmpty()) return QString();
    if (!TPath::PartieLecteur(ANomComplet).isEmpty()) return QString();
    const QString racine = TPath::Make(u"", TPath::VersDisque(ARacine), true);
    const QString nom = TPath::VersDisque(ANomComplet);
    if (!QDir::isAbsolutePath(nom)) {
        const QString chemin = TPath::MakeConfine(racine, nom);
        return chemin.isEmpty() ? QString() : QDir::cleanPath(chemin);
    }
    // ".." is folded before the comparison, so "/data/../etc/x" is judged as "/etc/x".
    const QString chemin = QDir::cleanPath(nom);
    QString relatif;
    // The added slash keeps "/data2/x" from passing for a child of "/data".
    if (chemin.startsWith(racine + u'/')) {
        relatif = chemin.mid(racine.size() + 1);
    } else {
        // The root may be reached through another spelling of a link.
        const QString racineReelle = TPath::Canonique(racine);
        const QString cheminReel = TPath::Canonique(chemin);
        // The root itself lands here, as it fails the prefix test above for want of a trailing
        // slash.
        if (cheminReel == racineReelle || chemin == racine) return AAccepterRacine ? chemin : QString();
        if (!cheminReel.startsWith(racineReelle + u'/')) return QString();
        relatif = cheminReel.mid(racineReelle.size() + 1);
    }
    // The relative part only serves the check; the caller gets back the cleaned path in its own
    // spelling, not the link-resolved one.
    return TPath::MakeConfine(racine, relatif).isEmpty() ? QString() : chemin;
}

}  // namespace

// A dot counts only after the last separator: "a.b/c" has no extension, "c.tar.gz" gives ".gz".
// Without a dot, -1 cannot exceed the separator's position.
QString TNomFichierComplet::ExtensionFichier() const {
    const qsizetype point = FNomComplet.lastIndexOf(u'.');
    return point > DernierSeparateur(FNomComplet) ? FNomComplet.mid(point) : QString();
}

QString TNomFichierComplet::RepertoireFichier() const {
    const qsizetype p = DernierSeparateur(FNomComplet);
    return p < 0 ? QString() : FNomComplet.left(p);
}

QString TNomFichierCompletHTML::FichierCompletParDefaut(const QString& ANomCompletBase) {
    return FichierCompletParDefaut(ANomCompletBase, RepertoireDonneesCourant());
}

QString TNomFichierCompletHTML::FichierCompletParDefaut(const QString& ANomCompletBase,
                                                        const QString& ARepertoireDonnees) {
    QString nom = TPath::NomFichier(ANomCompletBase);
    // Only the last extension goes: "plan.v2.dat" becomes "plan.v2". A name such as ".dat" becomes
    // empty and falls back to the common folder.
    const qsizetype point = nom.lastIndexOf(u'.');
    if (point >= 0) nom.truncate(point);
    while (nom.endsWith(u' ')) nom.chop(1);
    QString dossier = TPath::Make(ARepertoireDonnees, QStringLiteral("Dossier_HTML"));
    if (!nom.isEmpty()) dossier = TPath::Make(dossier, nom);
    return TPath::Make(dossier, QStringLiteral("index.htm"));
}

QString TNomFichierCompletHTML::CheminConfine(const QString& ANomComplet, const QString& ARepertoireDonnees) {
    return CheminSousRacine(ANomComplet, ARepertoireDonnees, false);
}

QString TNomFichierComplet::CheminConfineDonneesOuBase(const QString& ANomComplet,
                                                       const QString& ARepertoireDonnees,
                                                       const QString& ACheminFichierBase) {
    const QString dansDonnees = TNomFichierCompletHTML::CheminConfine(ANomComplet, ARepertoireDonnees);
    // The data folder is tried first; the base's folder matters only when that fails.
    if (!dansDonnees.isEmpty() || ACheminFichierBase.isEmpty()) return dansDonnees;
    // Beside the base only by an absolute name: a relative one belongs to the data folder.
    if (!TPath::EstAbsolu(ANomComplet) || !TPath::PartieLecteur(ACheminFichierBase).isEmpty())
        return QString();
    const qsizetype p = DernierSeparateur(ACheminFichierBase);
    // Covers a bare base name (-1) and a base directly under "/" (0), which would leave an empty
    // root.
    if (p <= 0) return QString();
    return CheminSousRacine(ANomComplet, ACheminFichierBase.left(p), true);
}

QString TNomFichierCompletHTML::CheminConfine(const QString& ANomComplet) {
    return CheminConfine(ANomComplet, RepertoireDonneesCourant());
}

}  // namespace orv
