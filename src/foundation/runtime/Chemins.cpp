/*
 * Answers questions about paths, files, folders and volumes, and creates, copies or deletes them,
 * for callers whose paths may use either "\" or "/". Path text keeps its own separators until
 * TPath::VersDisque turns them to "/" for the platform layer. Folder operations share Entrees,
 * which lists, filters and sorts one folder and tells links from real folders, the difference that
 * keeps a recursive deletion from following a link. Failures mostly come back as false, 0 or an
 * empty string, while SameFile throws. The last functions derive the names of files kept beside a
 * base.
 */
#include "foundation/runtime/Chemins.h"

#include <QDir>
#include <QRandomGenerator>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "foundation/runtime/CorrespondanceMasque.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "platform/DossiersStandard.h"
#include "platform/Fichiers.h"
#include "platform/FichiersSousDossier.h"
#include "platform/FluxFichier.h"
#include "platform/Locale.h"

namespace orv {

namespace {

// Both separators are among them, so ReplaceIllegalChars turns "a/b:c" into "a_b_c" when given
// '_': it suits a single name, not a path.
constexpr QStringView CaracteresInterdits = u"\\/:*?\"<>|";

// Keeps the style of the path given: "C:\a" answers "\", while "C:\a/b" and "abc" answer "/".
QChar SeparateurDe(QStringView chemin) {
    return chemin.contains(u'\\') && !chemin.contains(u'/') ? QChar(u'\\') : QChar(u'/');
}

// An empty folder stays empty: a separator added to it would name the root.
QString AjouterSeparateur(QStringView dossier) {
    QString r = dossier.toString();
    if (!r.isEmpty() && !TPath::EstSeparateur(r.back())) r += SeparateurDe(dossier);
    return r;
}

// Callers rely on -1 for "no separator": they add 1 to it, which makes the folder part empty and
// the name the whole path.
int DernierSeparateur(QStringView chemin) {
    for (qsizetype i = chemin.size() - 1; i >= 0; --i)
        if (TPath::EstSeparateur(chemin[i])) return int(i);
    return -1;
}

// Folds the 26 unaccented capitals and nothing else: 'A' (65) becomes 'a' (97), 'É' stays as it
// is.
QChar MinusculeAZ(QChar c) {
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c;
}

platform::SystemeFichiers& Systeme() {
    return platform::SystemeFichiers::Courant();
}

// An entry of a folder as the operations below need it.
struct Entree {
    QString Nom;
    QString Chemin;           // folder, "/", name
    bool EstDossier = false;  // a folder, or a link to one
    bool EstLien = false;     // a symbolic link, dangling or not
    // Recursive deletion and permission changes go down into these alone; going through a link
    // would reach files outside the folder.
    bool EstDossierReel() const { return EstDossier && !EstLien; }
};

// The entries of a folder matching a mask, hidden ones included, "." and ".." left out,
// by name. Empty when the folder cannot be listed.
std::vector<Entree> Entrees(QStringView dossier, QStringView masque) {
    const QString disque = TPath::VersDisque(dossier);
    std::vector<platform::EntreeDossier> liste;
    Systeme().Lister(disque, liste);
    std::vector<Entree> r;
    for (const platform::EntreeDossier& e : liste) {
        if (!CorrespondMasque(e.Nom, masque)) continue;
        // The test on the final "/" keeps the root from giving "//name".
        Entree entree{e.Nom, disque.endsWith(u'/') ? disque + e.Nom : disque + u'/' + e.Nom};
        entree.EstLien = e.Genre == platform::GenreEntreeDossier::Lien;
        // Still false for a link, whose kind is Lien; the block below then sets it from the
        // target.
        entree.EstDossier = e.Genre == platform::GenreEntreeDossier::Dossier;
        if (entree.EstLien) {
            // What a link names decides; a dangling one is neither file nor folder.
            platform::EtatChemin etat;
            int erreur = 0;
            entree.EstDossier = Systeme().Etat(entree.Chemin, etat, erreur) && etat.EstDossier;
        }
        r.push_back(std::move(entree));
    }
    // Makes results, and what is already done when an operation stops half-way, independent of the
    // order the disk lists in. The comparison is by character code, so "Z" comes before "a".
    std::sort(r.begin(), r.end(), [](const Entree& a, const Entree& b) { return a.Nom < b.Nom; });
    return r;
}

QString VersDisque(QStringView chemin) {
    return TPath::VersDisque(chemin);
}

// The state of what the path names (links followed); false when it cannot be read.
bool Etat(QStringView chemin, platform::EtatChemin& etat) {
    if (chemin.isEmpty()) return false;
    int erreur = 0;
    return Systeme().Etat(VersDisque(chemin), etat, erreur);
}

// The folder holding a path of the disk: "/a" for "/a/b", "/" for "/a".
QString Parent(const QString& chemin) {
    const qsizetype slash = chemin.lastIndexOf(u'/');
    // The root is its own parent, so a loop that climbs has to stop at "/" by itself.
    return slash <= 0 ? QStringLiteral("/") : chemin.left(slash);
}

TDateTime DateHeureDepuisMs(int64_t ms) {
    return DateHeureDepuisQDateTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
}

}  // namespace

bool CorrespondMasque(QStringView nom, QStringView masque) {
    // "*.*" has to be caught here: matched character by character it would refuse names without a
    // dot, such as "README".
    if (masque.isEmpty() || masque == u"*.*" || masque == u"*") return true;
    // One point of return is kept, the latest "*" met. On a mismatch the text it covers grows by
    // one character and the mask restarts just after it. With "abab" and "*ab", the star first
    // covers nothing and "ab" matches too early; it then covers "a", which fails, then "ab", and
    // the rest fits.
    qsizetype n = 0, m = 0, etoile = -1, reprise = 0;
    while (n < nom.size()) {
        if (m < masque.size() && (masque[m] == u'?' || nom[n].toCaseFolded() == masque[m].toCaseFolded())) {
            ++n;
            ++m;
        } else if (m < masque.size() && masque[m] == u'*') {
            etoile = m++;
            reprise = n;
        } else if (etoile >= 0) {
            m = etoile + 1;
            n = ++reprise;
        } else {
            return false;
        }
    }
    while (m < masque.size() && masque[m] == u'*') ++m;
    // The name is used up, so a mask with something left other than "*" does not match: "a"
    // against "ab" stops with m at 1 out of 2.
    return m == masque.size();
}

TDateTime DateHeureDepuisQDateTime(const QDateTime& dt) {
    // The value is a count of days from 30 December 1899 in local time, with the time of day as
    // its fraction: 1 January 1900 has 2 as its whole part. An invalid date gives 0, the same
    // value as that first day at midnight.
    if (!dt.isValid()) return 0;
    const QDateTime local = dt.toLocalTime();
    return double(QDate(1899, 12, 30).daysTo(local.date())) +
           local.time().msecsSinceStartOfDay() / MSecsParJour;
}

// ---- TPath ----------------------------------------------------------------------

QString TPath::VersDisque(QStringView path) {
    QString r = path.toString();
    r.replace(u'\\', u'/');
    return r;
}

QString TPath::PartieLecteur(QStringView path) {
    // The bound of 128 keeps to unaccented letters, since isLetter() accepts those of other
    // alphabets too.
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128)
        return path.left(2).toString();
    // The third character must not be a separator, so "///a" is an ordinary absolute path and not
    // a network share.
    if (path.size() > 2 && EstSeparateur(path[0]) && EstSeparateur(path[1]) && !EstSeparateur(path[2])) {
        // "\\server\share": up to the separator after the share, or the whole.
        qsizetype i = 2;
        while (i < path.size() && !EstSeparateur(path[i])) ++i;  // server
        // With a server and no share, as in "\\server", the whole text is the answer.
        if (i >= path.size()) return path.toString();
        ++i;
        while (i < path.size() && !EstSeparateur(path[i])) ++i;  // share
        return path.left(i).toString();
    }
    return {};
}

bool TPath::EstAbsolu(QStringView path) {
    // A drive is enough, even with no separator after it: "C:a" counts as absolute, so Make does
    // not put a folder before it.
    return !path.isEmpty() && (EstSeparateur(path[0]) || !PartieLecteur(path).isEmpty());
}

QString TPath::Dossier(QStringView path) {
    // Keeps the final separator, so that Dossier followed by NomFichier gives the path back:
    // "/a/b" splits into "/a/" and "b".
    return path.left(DernierSeparateur(path) + 1).toString();
}

QString TPath::NomFichier(QStringView path) {
    return path.mid(DernierSeparateur(path) + 1).toString();
}

QString TPath::Extension(QStringView path) {
    // The dot is looked for in the name alone, otherwise "/a.b/c" would get ".b/c" as its
    // extension. The answer includes the dot, and a name such as ".profil" is all extension.
    const QStringView nom = path.mid(DernierSeparateur(path) + 1);
    const qsizetype point = nom.lastIndexOf(u'.');
    return point < 0 ? QString() : nom.mid(point).toString();
}

QString TPath::NomSansDerniereExtension(QStringView path) {
    const QStringView nom = path.mid(DernierSeparateur(path) + 1);
    // The last dot alone counts: "a.tar.gz" gives "a.tar".
    const qsizetype point = nom.lastIndexOf(u'.');
    return (point < 0 ? nom : nom.left(point)).toString();
}

QString TPath::Make(QStringView directory, QStringView fileName, bool expand) {
    QString r;
    // An absolute file name wins over the folder, which is then dropped without any error.
    if (directory.isEmpty() || EstAbsolu(fileName))
        r = fileName.toString();
    else
        r = AjouterSeparateur(directory) + fileName.toString();
    // Separators are converted only when expanding; otherwise "C:\a" and "b" give "C:\a\b". An
    // empty result stays empty, even with expand.
    if (expand && !r.isEmpty()) r = platform::CheminAbsolu(VersDisque(r));
    return r;
}

QString TPath::MakeConfine(QStringView directory, QStringView fileName) {
    // Not absolute (a leading separator, a drive or a network share), no "..", no control.
    if (directory.isEmpty() || !platform::NomRelatifConfinable(fileName)) return {};
    const QString chemin = Make(directory, fileName);
    // A link inside the folder may still lead out of it: the resolved forms decide.
    const QString racine = Canonique(directory);
    // The resolved form serves for the comparison only; the caller gets the unresolved path, or an
    // empty string for a refusal, which it has to test for.
    const QString reel = Canonique(chemin);
    // An empty root would make the prefix "/", which every absolute path begins with.
    if (racine.isEmpty()) return {};
    // The final separator matters: without it "/data2/x" would pass for a path inside "/data".
    const QString prefixe = racine.endsWith(u'/') ? racine : racine + u'/';  // "/" ends with it
    // The size test refuses the folder itself, and also an empty resolved path.
    if (reel.size() <= prefixe.size() || !reel.startsWith(prefixe)) return {};
    return chemin;
}

QString TPath::Canonique(QStringView path) {
    if (path.isEmpty()) return {};
    return platform::CheminCanonique(VersDisque(path));
}

bool TPath::Exists(QStringView path) {
    platform::EtatChemin etat;
    return Etat(path, etat);
}

bool TPath::Correspondent(QStringView path1, QStringView path2) {
    QString a, b;
    // Full paths are compared only when both sides have a separator. Otherwise the names alone
    // decide, so "/a/x.txt" and "X.TXT" correspond.
    if (DernierSeparateur(path1) >= 0 && DernierSeparateur(path2) >= 0) {
        a = Make({}, path1, true);
        b = Make({}, path2, true);
    } else {
        a = NomFichier(path1);
        b = NomFichier(path2);
    }
    for (QChar& c : a) c = MinusculeAZ(c);
    for (QChar& c : b) c = MinusculeAZ(c);
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    for (; i < n; ++i) {
        if (a[i] == u'*' || b[i] == u'*') break;
        if (a[i] != b[i] && a[i] != u'?' && b[i] != u'?') return false;
    }
    if (i == n) return a.size() == b.size();  // no "*": a shorter name is no match
    for (qsizetype ia = a.size() - 1, ib = b.size() - 1; i < ia && i < ib; --ia, --ib) {
        if (a[ia] == u'*' || b[ib] == u'*') return true;
        if (a[ia] != b[ib] && a[ia] != u'?' && b[ib] != u'?') return false;
    }
    return true;
}

QString TPath::SubstituerVariablesDEnvironnement(QStringView path) {
    QString r;
    qsizetype i = 0;
    while (i < path.size()) {
        // Two notations are known, %NAME% and ${NAME}; debut and fin bound the name inside them,
        // and fin stays -1 when the closing mark is absent.
        qsizetype debut = -1, fin = -1, reste = 0;
        if (path[i] == u'%') {
            fin = path.indexOf(u'%', i + 1);
            debut = i + 1;
            reste = 1;
        } else if (path[i] == u'$' && i + 1 < path.size() && path[i + 1] == u'{') {
            fin = path.indexOf(u'}', i + 2);
            debut = i + 2;
            reste = 1;
        }
        // An empty name, as in "%%", fails this test and is copied as plain text.
        if (fin > debut && debut >= 0) {
            const QString nom = path.mid(debut, fin - debut).toString();
            if (qEnvironmentVariableIsSet(nom.toLocal8Bit().constData())) {
                // The value is added to the result and not scanned again, so a variable mentioned
                // inside a value is not replaced.
                r += qEnvironmentVariable(nom.toLocal8Bit().constData());
                i = fin + reste;
                continue;
            }
        }
        // Copies one character only, so the text of an unset name is scanned again: in "%A%B%"
        // with A unset, the second "%" can still open %B%.
        r += path[i++];
    }
    return r;
}

QString CheminDossierTemporaire() {
    return AjouterSeparateur(platform::DossierTemporaire());
}

// ---- TFile ----------------------------------------------------------------------

bool TFile::Delete(QStringView path) {
    if (path.isEmpty()) return false;
    const QString disque = VersDisque(path);
    // A link goes, whatever it names (a dangling one too); a folder never.
    platform::EtatChemin etat;
    int erreur = 0;
    // ENOENT does not end the matter: the state follows links, so a dangling link gives it as
    // well, and only the deletion can tell. Other errors give up without touching the disk.
    const bool existe = Systeme().Etat(disque, etat, erreur);
    if (existe && etat.EstDossier && !etat.EstLien) return false;
    if (!existe && erreur != ENOENT) return false;
    return Systeme().Supprimer(disque, erreur);
}

bool TFile::Exists(QStringView path) {
    platform::EtatChemin etat;
    return Etat(path, etat) && !etat.EstDossier;
}

bool TFile::SameFile(QStringView path1, QStringView path2) {
    platform::FluxFichier f1(VersDisque(path1)), f2(VersDisque(path2));
    // Both files must open: the first that does not raises EFOpenError with its path and the
    // system's text.
    for (platform::FluxFichier* f : {&f1, &f2})
        if (!f->Ouvrir(QIODevice::ReadOnly))
            throw EFOpenError(RTLConsts_SFOpenErrorEx,
                              {QDir::toNativeSeparators(f->Chemin()), f->TexteErreur()});
    // Comparing sizes first spares the reading of files that cannot be equal; past this point both
    // are held whole in memory. Two distinct files with the same bytes count as the same.
    if (f1.size() != f2.size()) return false;
    return f1.readAll() == f2.readAll();
}

TDateTime TFile::CreationTime(QStringView path) {
    platform::EtatChemin etat;
    if (!Etat(path, etat)) return 0;
    // A creation time of 0 is taken as not known, and the last change stands in for it.
    return DateHeureDepuisMs(etat.Creation ? etat.Creation : etat.Modification);
}

TDateTime TFile::LastWriteTime(QStringView path) {
    platform::EtatChemin etat;
    return Etat(path, etat) ? DateHeureDepuisMs(etat.Modification) : 0;
}

int64_t TFile::GetSize(QStringView path) {
    platform::EtatChemin etat;
    // A missing file and an empty one both give 0; Exists tells them apart.
    return Etat(path, etat) ? etat.Taille : 0;
}

QString TFile::ReplaceIllegalChars(QStringView path, QChar replaceTo, QStringView extraIllegal) {
    QString r = path.toString();
    for (QChar& c : r)
        if (CaracteresInterdits.contains(c) || extraIllegal.contains(c)) c = replaceTo;
    return r;
}

QString TFile::ExactFileCase(QStringView path) {
    const QString nom = TPath::NomFichier(path);
    if (nom.isEmpty()) return {};
    const QString partieDossier = TPath::Dossier(path);
    // A bare name is looked for in the current folder. The folder part is made absolute but keeps
    // the case it was given; only the name is replaced by the one on the disk.
    const QString dossier = AjouterSeparateur(
        TPath::Make({}, partieDossier.isEmpty() ? QStringLiteral(".") : partieDossier, true));
    for (const Entree& e : Entrees(dossier, u"*"))
        if (AnsiSameText(e.Nom, nom)) return dossier + e.Nom;
    return {};
}

QString TFile::ExpandName(QStringView path) {
    // A path with any folder part comes back unchanged, even a relative one such as "a/b".
    if (TPath::Dossier(path).isEmpty()) return TPath::Make({}, path, true);
    return path.toString();
}

void TFile::ModifierDateDeCreationDuFichier(QStringView nomFichier, TDateTime dateCreation) {
    // The file systems of Linux keep the birth time themselves: no call sets it.
    (void)nomFichier;
    (void)dateCreation;
}

bool TFile::DroitReelDEcrireDansRepertoire(QStringView pathRep) {
    // The right is tested by creating a file and deleting it rather than by reading permission
    // bits, which do not tell of a read-only mount. The random name keeps the trial away from
    // existing files.
    const QString nom =
        TPath::Make(VersDisque(pathRep), QUuid::createUuid().toString(QUuid::WithBraces), true);
    platform::SystemeFichiers& systeme = Systeme();
    int erreur = 0;
    const int fd = systeme.CreerNouveau(nom, platform::cDroitsFichierPrive, erreur);
    if (fd < 0) return false;
    systeme.Fermer(fd);
    // A folder where the trial file can be created but not deleted answers false.
    return systeme.Supprimer(nom, erreur);
}

bool TFile::EstCheminUNC(QStringView pathRep) {
    return pathRep.size() >= 2 && TPath::EstSeparateur(pathRep[0]) && TPath::EstSeparateur(pathRep[1]);
}

QString TFile::NomFichierTemporaire(QStringView pathRep, QStringView prefixe, QStringView extension) {
    // Without an extension, the file exists and is empty when its name comes back; with one, the
    // answer is a name whose file has not been created.
    const QString dossier = pathRep.isEmpty() ? platform::DossierTemporaire() : VersDisque(pathRep);
    platform::SystemeFichiers& systeme = Systeme();
    // Six random letters or digits; a name taken already is drawn again.
    static constexpr char16_t Alphabet[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // std::size counts the closing zero of the literal, which must not be drawn.
    constexpr int TailleAlphabet = int(std::size(Alphabet)) - 1;
    QString nom;
    // Starts as "name taken" so that the loop runs. It goes on for that error alone, at most 100
    // times; any other error ends it at once and gives an empty name.
    int erreur = EEXIST;
    for (int essai = 0; essai < 100 && erreur == EEXIST; ++essai) {
        QString unique;
        for (int i = 0; i < 6; ++i)
            unique += QChar(Alphabet[QRandomGenerator::system()->bounded(TailleAlphabet)]);
        nom = TPath::Make(dossier, prefixe.toString() + unique + QStringLiteral(".tmp"));
        const int fd = systeme.CreerNouveau(nom, platform::cDroitsFichierPrive, erreur);
        if (fd >= 0) {
            systeme.Fermer(fd);
            erreur = 0;
        }
    }
    if (erreur != 0) return {};
    if (extension.isEmpty()) return nom;
    systeme.Supprimer(nom, erreur);
    // Both ".xml" and "xml" are accepted, because the line below keeps the dot of ".tmp":
    // "/t/abQ3x9Zk.tmp" becomes "/t/abQ3x9Zk.xml".
    const QStringView ext = extension.startsWith(u'.') ? extension.mid(1) : extension;
    return nom.left(nom.lastIndexOf(u'.') + 1) + ext.toString();
}

// ---- TListeFichiers -------------------------------------------------------------

TListeFichiers::~TListeFichiers() {
    // Streams added without ownership are left to their caller and must be deleted there.
    for (TypeItemListeFichier& item : FItems)
        if (item.Proprietaire) delete item.Stream;
}

void TListeFichiers::AjouterFichier(const QString& nomFichierComplet, QIODevice* stream, bool proprietaire) {
    // An owned stream must be added once only, since each owned item deletes its stream when the
    // list is destroyed.
    FItems.push_back({nomFichierComplet, stream, proprietaire});
}

// ---- TDirectory -----------------------------------------------------------------

bool TDirectory::CreateDirectory(QStringView path) {
    if (path.isEmpty()) return false;
    // Each missing folder of the path in turn, as the system's mkpath does, through the
    // platform's file system so that a test can refuse any of them. The program's folders
    // (stored and received documents, backups, traces) hold the base's data: only their
    // user may list or enter them.
    const QString p = platform::CheminAbsolu(VersDisque(path));
    int erreur = 0;
    platform::EtatChemin etat;
    // The state is read after the creation, so true means that the path does name a folder.
    return Systeme().CreerDossiers(p, platform::cDroitsDossierPrive, erreur) &&
           Systeme().Etat(p, etat, erreur) && etat.EstDossier;
}

void TDirectory::CopyDirectory(QStringView path, QStringView pathDest, bool avecRecopieDesRepertoireVide,
                               const TypeAvancerProgression& progression) {
    // With the flag, every folder is made, so empty ones (leaves included) are copied too.
    if (avecRecopieDesRepertoireVide) CreateDirectory(pathDest);
    // Listed once, then gone through twice: the files of this folder first, its subfolders after.
    const std::vector<Entree> entrees = Entrees(path, u"*.*");
    for (const Entree& e : entrees) {
        if (e.EstDossier) continue;
        // Made on meeting a file, so that without the flag a folder holding no file of its own is
        // not created for itself.
        CreateDirectory(pathDest);
        // An existing file of the same name is kept; a copy that fails leaves nothing.
        const QString cible = TPath::Make(VersDisque(pathDest), e.Nom);
        if (!TPath::Exists(cible)) {
            platform::SystemeFichiers& systeme = Systeme();
            int erreur = 0;
            if (!systeme.Copier(e.Chemin, cible, erreur)) systeme.Supprimer(cible, erreur);
        }
        // Called once for each file, also when it was kept or could not be copied, so a total
        // counted beforehand is still reached.
        if (progression) progression();
    }
    for (const Entree& e : entrees) {
        // Folders whose name starts with a dot are left out, while files named that way are copied
        // by the loop above.
        if (!e.EstDossier || e.Nom.startsWith(u'.')) continue;
        CopyDirectory(e.Chemin, TPath::Make(VersDisque(pathDest), e.Nom), avecRecopieDesRepertoireVide,
                      progression);
    }
}

bool TDirectory::DeleteContent(QStringView path, QStringView filtre) {
    for (const Entree& e : Entrees(path, filtre)) {
        // A link to a folder goes through TFile::Delete, which removes the link and leaves what it
        // names. The first failure ends the loop, and entries earlier in name order are already
        // gone by then.
        const bool ok = e.EstDossierReel() ? Delete(e.Chemin, true) : TFile::Delete(e.Chemin);
        if (!ok) return false;
    }
    return true;
}

bool TDirectory::Delete(QStringView path, bool recursive) {
    if (path.isEmpty()) return false;
    // The folder's own removal is tried even when part of its content stayed; the answer is true
    // only if both succeeded.
    const bool contenu = recursive ? DeleteContent(path, u"*.*") : true;
    int erreur = 0;
    if (!Systeme().SupprimerDossier(VersDisque(path), erreur)) return false;
    return contenu;
}

bool TDirectory::Exists(QStringView path) {
    platform::EtatChemin etat;
    return Etat(path, etat) && etat.EstDossier;
}

QStringList TDirectory::GetDirectories(QStringView path) {
    QStringList r;
    // Names alone are returned, not paths. Links to folders are included; names starting with a
    // dot are not.
    for (const Entree& e : Entrees(path, u"*.*"))
        if (e.EstDossier && !e.Nom.startsWith(u'.')) r.append(e.Nom);
    return r;
}

QStringList TDirectory::GetFiles(QStringView path, QStringView masque, bool uniquementLesFichiers) {
    QStringList r;
    for (const Entree& e : Entrees(path, masque)) {
        // Files whose name starts with a dot are kept; for folders, asked for by passing false,
        // such names are left out.
        if (!e.EstDossier)
            r.append(e.Nom);
        else if (!uniquementLesFichiers && !e.Nom.startsWith(u'.'))
            r.append(e.Nom);
    }
    return r;
}

int TDirectory::FilesCount(QStringView path) {
    return int(GetFiles(path, u"*.*", true).size());
}

int TDirectory::AllFilesCount(QStringView path, QStringView filtre, bool avecSousRepertoire) {
    int n = 0;
    // Links to folders are neither counted nor entered, so a link back to a parent folder cannot
    // make the recursion endless.
    for (const Entree& e : Entrees(path, filtre)) {
        if (!e.EstDossier)
            ++n;
        else if (avecSousRepertoire && !e.Nom.startsWith(u'.') && !e.EstLien)
            n += AllFilesCount(e.Chemin, filtre, true);
    }
    return n;
}

QString TDirectory::SpecialFolder(int csidlFolder) {
    using platform::DossierStandard;
    DossierStandard genre;
    // The codes are the CSIDL numbers of Windows, translated to the platform's own kinds of
    // folder; a number not listed gives an empty string.
    switch (csidlFolder) {
        case 0x00:
            genre = DossierStandard::Bureau;
            break;
        case 0x05:
            genre = DossierStandard::Documents;
            break;
        case 0x1A:
            genre = DossierStandard::Configuration;
            break;
        case 0x1C:
            genre = DossierStandard::Donnees;
            break;
        case 0x23: {
            const QStringList communs = platform::DossiersDuGenre(DossierStandard::Donnees);
            // A list of one entry holds no folder beyond the first, hence the empty answer.
            return communs.size() > 1 ? communs.last() : QString();
        }
        case 0x27:
            genre = DossierStandard::Images;
            break;
        default:
            return {};
    }
    return platform::DossierUtilisateur(genre);
}

QString TDirectory::DeleteDirectoryUnauthorizedChar(QStringView directoryName) {
    return TFile::ReplaceIllegalChars(directoryName, u'_');
}

bool TDirectory::SetReadOnly(QStringView path, bool readOnly, QStringView filtre) {
    constexpr uint32_t Ecriture = 0222;  // by the owner, the group and the others
    constexpr uint32_t EcritureProprietaire = 0200;
    for (const Entree& e : Entrees(path, filtre)) {
        // Real folders are entered with a mask that takes everything: the caller's mask chooses at
        // the first level only. The folder's own permissions are not changed.
        if (e.EstDossierReel()) {
            if (!SetReadOnly(e.Chemin, readOnly, u"*.*")) return false;
            continue;
        }
        // Permissions of a link are those of its target: both calls follow it.
        platform::EtatChemin etat;
        int erreur = 0;
        if (!Systeme().Etat(e.Chemin, etat, erreur)) return false;
        // Making writable again does not restore the former mode: 0664 becomes 0444 when
        // read-only, then 0644, because the owner alone gets the right back.
        const uint32_t mode = readOnly ? (etat.Mode & ~Ecriture) : (etat.Mode | EcritureProprietaire);
        if (!Systeme().ChangerPermissionsChemin(e.Chemin, mode, erreur)) return false;
    }
    return true;
}

// ---- TDisqueInfos ---------------------------------------------------------------

namespace {

// Code standing for "the listing found nothing": the folder is readable but empty.
constexpr int CodeAucuneEntree = ENODATA;

QString RacineLecteur(const QString& lecteur) {
    // "C:" alone names the root of the drive.
    return lecteur.size() < 2 || lecteur.endsWith(u':') ? lecteur + u'/' : AjouterSeparateur(lecteur);
}

int ListerRacine(const QString& racine) {
    QStringList premier;
    // A single entry is enough to tell an empty folder from one that has content, so no more are
    // asked for.
    const int code = platform::ListerDossier(TPath::VersDisque(racine), premier, 1);
    // An entry obtained proves the folder readable, so it counts before the code does.
    if (!premier.isEmpty()) return 0;
    return code != 0 ? code : CodeAucuneEntree;
}

}  // namespace

TDisqueInfos::TDisqueInfos(QStringView strLecteurOrPath) : FStrLecteur(ExtraireLecteur(strLecteurOrPath)) {}

QString TDisqueInfos::ExtraireLecteur(QStringView path) {
    const QString lecteur = TPath::PartieLecteur(path);
    // A drive or a network share is answered from the text alone, without looking at the disk; an
    // empty path gives an empty answer.
    if (!lecteur.isEmpty() || path.isEmpty()) return lecteur;
    // The mount point: climb from the nearest existing folder while the device stays.
    QString p = platform::CheminAbsolu(TPath::VersDisque(path));
    platform::EtatChemin etat;
    // The path may name something not created yet; its nearest existing parent is on the volume
    // that would receive it.
    while (!Etat(p, etat)) {
        if (p == u"/") return p;
        p = Parent(p);
    }
    // Copied because the loop reads each parent into the same etat. If "/mnt/usb/a" is on one
    // device and "/mnt" on another, the climb stops at "/mnt/usb".
    const uint64_t peripherique = etat.Peripherique;
    while (p != u"/") {
        const QString parent = Parent(p);
        if (!Etat(parent, etat) || etat.Peripherique != peripherique) break;
        p = parent;
    }
    return p;
}

EDiskStatus TDisqueInfos::StatutDeCode(int codeErreur) {
    // Groups the system's error codes by what the user can be told; a code not listed is
    // DS_UnKnown, for which GetStatutDisque uses a text of its own.
    switch (codeErreur) {
        case 0:
            return DS_DiskHasFiles;
        case CodeAucuneEntree:
            return DS_DiskIsEmpty;
        case ENOENT:
        case ENOTDIR:
            return DS_PathNotFound;
        case ENODEV:
        case ENXIO:
            return DS_DriveIsInvalid;
        case ENOMEDIUM:
            return DS_NoDiskInDrive;
        case EACCES:
        case EPERM:
            return DS_DiskIsUnAccessible;
        case ENOSPC:
        case EDQUOT:
            return DS_DiskIsFull;
        case EIO:
        case EUCLEAN:
            return DS_DiskIsCorrupted;
        case EMEDIUMTYPE:
            return DS_DiskIsUnFormatted;
        case EROFS:
            return DS_DiskIsWriteProtected;
        case ENETUNREACH:
        case ENETDOWN:
        case EHOSTUNREACH:
        case EHOSTDOWN:
        case ECONNABORTED:
        case ETIMEDOUT:
        case ESTALE:
            return DS_NetworkUnReachable;
        default:
            return DS_UnKnown;
    }
}

bool TDisqueInfos::StatutPret(EDiskStatus statut) {
    switch (statut) {
        case DS_Success:
        case DS_FileNotFound:
        case DS_DiskHasFiles:
        case DS_DiskIsEmpty:
        // A full disk is ready all the same: it can still be read.
        case DS_DiskIsFull:
            return true;
        default:
            return false;
    }
}

EDiskStatus TDisqueInfos::GetStatutDisque(QString* message) const {
    // FStrLecteur was extracted by the constructor, so it is passed as a drive and not searched
    // for again.
    return GetStatutDisque(FStrLecteur, true, message);
}

int TDisqueInfos::GetTypeDisque() const {
    return GetTypeDisque(FStrLecteur, true);
}

bool TDisqueInfos::LeDisqueEstPret(QString* message) const {
    return StatutPret(GetStatutDisque(message));
}

EDiskStatus TDisqueInfos::GetStatutDisque(QStringView strLecteur, bool estUnLecteur, QString* message) {
    const QString lecteur = estUnLecteur ? strLecteur.toString() : ExtraireLecteur(strLecteur);
    const QString racine = RacineLecteur(lecteur);
    // An empty drive would be listed as "/", the root of the system; ENODEV gives
    // DS_DriveIsInvalid instead.
    const int code = lecteur.isEmpty() ? ENODEV : ListerRacine(racine);
    const EDiskStatus statut = StatutDeCode(code);
    // The message is left untouched when an entry was found, so the caller has to initialise it.
    if (message && code != 0) {
        const QString texte = statut == DS_UnKnown ? LoadResString(Chemins_RS_EtatDisqueIndetermine)
                                                   : QString::fromLocal8Bit(std::strerror(code));
        *message = texte + Format(u" (%s)", {racine});
    }
    return statut;
}

int TDisqueInfos::GetTypeDisque(QStringView strLecteur, bool estUnLecteur) {
    const QString lecteur = estUnLecteur ? strLecteur.toString() : ExtraireLecteur(strLecteur);
    if (lecteur.isEmpty()) return DRIVE_UNKNOWN;
    platform::EtatVolume volume;
    // DRIVE_NO_ROOT_DIR means here that the volume's state could not be read, DRIVE_UNKNOWN that
    // there was no drive to ask about.
    if (!platform::LireEtatVolume(TPath::VersDisque(RacineLecteur(lecteur)), volume))
        return DRIVE_NO_ROOT_DIR;
    // Network types are tested first because the switch below sends any type it does not list to
    // DRIVE_FIXED.
    if (EstTypeVolumeReseau(volume.Type)) return DRIVE_REMOTE;
    switch (volume.Type) {
        case 0x01021994:  // tmpfs
        case 0x858458F6:  // ramfs
            return DRIVE_RAMDISK;
        case 0x9660:      // ISO 9660
        case 0x15013346:  // UDF
            return DRIVE_CDROM;
        default:
            return DRIVE_FIXED;
    }
}

bool TDisqueInfos::LeDisqueEstPret(QStringView strLecteur, bool estUnLecteur, QString* message) {
    return StatutPret(GetStatutDisque(strLecteur, estUnLecteur, message));
}

bool EstTypeVolumeReseau(uint64_t ATypeVolume) {
    // The comparison is on 64 unsigned bits, so a type must arrive zero-extended: 0xFF534D42 with
    // its sign extended would match nothing.
    switch (ATypeVolume) {
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
        case 0x564C:      // NCP
        case 0x5346414F:  // AFS
        case 0x73757245:  // Coda
        case 0x01021997:  // 9P
        case 0x00C36400:  // Ceph
        // FUSE: sshfs and the like; a local disk mounted through it is rare enough that
        // refusing it is the safer mistake.
        case 0x65735546:
            return true;
        default:
            return false;
    }
}

bool EstSurLecteurReseau(QStringView AChemin) {
    const int type = TDisqueInfos::GetTypeDisque(AChemin, false);
    // Doubt counts as network: a volume that cannot be read, or an empty path, answers true.
    return type == DRIVE_REMOTE || type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN;
}

// ---- Files beside a base --------------------------------------------------------

namespace {

QString SansExtension(QStringView chemin) {
    const int sep = DernierSeparateur(chemin);
    // A dot before the last separator belongs to a folder: "/a.b/c" stays whole, while "/a/b.c"
    // becomes "/a/b".
    const qsizetype point = chemin.lastIndexOf(u'.');
    return (point > sep ? chemin.left(point) : chemin).toString();
}

QString NomFichierParUtilisateur(QStringView chemin, uint8_t genre, uint32_t ident, QStringView extension) {
    const QString base = CheminSansExtension(chemin);
    const QChar sep = SeparateurDe(chemin);
    // For "/d/base.dat", kind 1 and number 16 this gives "/d/base/UTILISATEURS/01_00000010.util".
    // The fixed widths give files of one kind a common prefix and make them sort by number.
    return Format(u"%s%s%s%s%.2x_%.8x.%s",
                  {base, sep, u"UTILISATEURS", sep, unsigned(genre), ident, extension});
}

}  // namespace

QString CheminSansExtension(QStringView chemin) {
    return Rogner(SansExtension(chemin));
}

QString NomSansExtension(QStringView chemin) {
    return TPath::NomFichier(CheminSansExtension(chemin));
}

QString NomFichierUtilisateur(QStringView chemin, uint8_t genre, uint32_t ident) {
    return NomFichierParUtilisateur(chemin, genre, ident, u"util");
}

QString NomFichierImpressionUtilisateur(QStringView chemin, uint8_t genre, uint32_t ident) {
    return NomFichierParUtilisateur(chemin, genre, ident, u"imp");
}

QString MasqueFichiersUtilisateurs(QStringView chemin) {
    const QChar sep = SeparateurDe(chemin);
    // The folder name must stay the same as in NomFichierParUtilisateur, otherwise the mask finds
    // nothing. It takes in both the "util" and the "imp" files.
    return CheminSansExtension(chemin) + sep + QStringLiteral("UTILISATEURS") + sep + QStringLiteral("*.*");
}

QString NomFichierExportAutoIcal(QStringView chemin, bool creerDossier) {
    const QChar sep = SeparateurDe(chemin);
    const QString dossier = SansExtension(chemin) + sep + QStringLiteral("ICAL");
    // The result is not looked at: the name comes back even when the folder could not be made, and
    // the failure shows when the file is written.
    if (creerDossier) TDirectory::CreateDirectory(dossier);
    return dossier + sep + QStringLiteral("ExportAutoIcal.xml");
}

QString DossierApplication() {
    // Worked out at the first call and kept for the life of the process. It ends with a separator,
    // so a name can be added directly: "/usr/bin/x" gives "/usr/bin/".
    static const QString dossier = [] {
        const QString exe = platform::CheminExecutable();
        return AjouterSeparateur(exe.isEmpty() ? QStringLiteral(".") : Parent(exe));
    }();
    return dossier;
}

}  // namespace orv
