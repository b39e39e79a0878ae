/*
 * Feeds a zip writer with files, streams and whole folders, and decides the name under which each
 * item is stored. Files and streams both get their name from NomStocke, while folder walks recurse
 * and hand each matching file to AjouterFichier. The writer belongs to the caller, and
 * BaseDirectory has to be set before items are added, because names are shortened at the moment of
 * adding.
 */
#include "server/CompresseurZip.h"

#include <algorithm>

#include "foundation/runtime/Chemins.h"
#include "platform/Fichiers.h"
#include "platform/Zip.h"

namespace orv {

namespace {

// "*.*" and "*" take every file, as the older systems read them.
bool NomCorrespondAuMasqueZip(const QString& ANom, const QString& AMasque) {
    if (AMasque.isEmpty() || AMasque == u"*" || AMasque == u"*.*") return true;
    return TPath::Correspondent(ANom, AMasque);
}

}  // namespace

QString TCompresseurZipServeur::NomAvecExtensionZip(const QString& ANomFichierZip) {
    if (TPath::Extension(ANomFichierZip).toUpper() == u".ZIP") return ANomFichierZip;
    return ANomFichierZip + QStringLiteral(".zip");
}

void TCompresseurZipServeur::SetNomFichierZip(const QString& ANomFichierZip) {
    FNomFichierZip = NomAvecExtensionZip(ANomFichierZip);
}

QString TCompresseurZipServeur::NomStocke(const QString& ANomFichier, bool AAvecBaseDirectory) const {
    const QString nom = TPath::VersDisque(ANomFichier);
    // The slash added to the base keeps a sibling folder from matching: with base "/b/doc",
    // "/b/doc/x/y.txt" is stored as "x/y.txt", but "/b/doc2/y.txt" falls through and becomes
    // "y.txt". The size test stops the base folder itself from giving an empty name.
    if (AAvecBaseDirectory && !BaseDirectory.isEmpty()) {
        QString base = TPath::VersDisque(BaseDirectory);
        if (!base.endsWith(u'/')) base += u'/';
        if (nom.startsWith(base) && nom.size() > base.size()) return nom.mid(base.size());
    }
    // A stored name never starts at the root: a restore would refuse it.
    if (TPath::EstAbsolu(nom) || nom.startsWith(u'/')) return TPath::NomFichier(nom);
    return nom;
}

bool TCompresseurZipServeur::AjouterFichier(const QString& ANomFichier, bool AAvecBaseDirectory,
                                            const QString& ANomFichierDisque) {
    // The stored name still comes from ANomFichier, so a temporary copy can be archived under the
    // name of the file it replaces.
    const QString disque = TPath::VersDisque(ANomFichierDisque.isEmpty() ? ANomFichier : ANomFichierDisque);
    if (!TFile::Exists(disque)) return false;
    return FZipper.AjouterFichier(NomStocke(ANomFichier, AAvecBaseDirectory), disque);
}

bool TCompresseurZipServeur::AjouterFichierDepuisStream(const QString& ANomFichier, TStream& AStream,
                                                        bool AAvecBaseDirectory) {
    const int64_t taille = AStream.Size();
    QByteArray octets;
    octets.resize(qsizetype(taille));
    AStream.SetPosition(0);
    AStream.ReadBuffer(octets.data(), taille);
    // Stays 0 when the file system has no entry of that name, as for content that exists only in
    // memory.
    int64_t modification = 0;
    platform::EtatChemin etat;
    int erreur = 0;
    if (platform::SystemeFichiers::Courant().Etat(TPath::VersDisque(ANomFichier), etat, erreur))
        modification = etat.Modification;
    return FZipper.AjouterOctets(NomStocke(ANomFichier, AAvecBaseDirectory), std::move(octets), modification);
}

int TCompresseurZipServeur::AjouterFichiersAvecFiltre(const QString& ADossier, const QString& AMasque,
                                                      bool AAvecBaseDirectory,
                                                      const QStringList& ASousDossiersExclus, int& ANombre) {
    // When the folder built here is absolute, the recursive calls below take the first branch, so
    // BaseDirectory is not put in front twice.
    const QString dossier = TPath::EstAbsolu(ADossier) || BaseDirectory.isEmpty()
                                ? TPath::VersDisque(ADossier)
                                : TPath::VersDisque(TPath::Make(BaseDirectory, ADossier));
    std::vector<platform::EntreeDossier> entrees;
    platform::SystemeFichiers::Courant().Lister(dossier, entrees);
    // The system's order varies: the archive lists the names sorted.
    std::sort(
        entrees.begin(), entrees.end(),
        [](const platform::EntreeDossier& a, const platform::EntreeDossier& b) { return a.Nom < b.Nom; });
    int ajoutes = 0;
    for (const platform::EntreeDossier& e : entrees) {
        const QString chemin = TPath::Make(dossier, e.Nom);
        if (e.Genre == platform::GenreEntreeDossier::Dossier) {
            // The exclusion compares bare folder names at every depth, not paths.
            if (!ASousDossiersExclus.contains(e.Nom, Qt::CaseInsensitive))
                ajoutes += AjouterFichiersAvecFiltre(chemin, AMasque, AAvecBaseDirectory, ASousDossiersExclus,
                                                     ANombre);
        } else if (e.Genre == platform::GenreEntreeDossier::Fichier &&
                   NomCorrespondAuMasqueZip(e.Nom, AMasque) &&
                   AjouterFichier(chemin, AAvecBaseDirectory, QString())) {
            // Links are left out: what they point to may lie outside the base's folder.
            ++ajoutes;
            ++ANombre;
            // This total covers folder walks alone: a direct AjouterFichier or
            // AjouterFichierDepuisStream leaves it unchanged. The return value counts this
            // folder's subtree.
            ++FNombreFichiersArchives;
        }
    }
    return ajoutes;
}

}  // namespace orv
