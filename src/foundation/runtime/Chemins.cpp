#include "foundation/runtime/Chemins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUuid>
#include <cerrno>
#include <cstring>

#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "platform/Fichiers.h"
#include "platform/FichiersSousDossier.h"
#include "platform/Locale.h"

namespace orv {

namespace {

constexpr QStringView CaracteresInterdits = u"\\/:*?\"<>|";

QChar SeparateurDe(QStringView chemin) {
    return chemin.contains(u'\\') && !chemin.contains(u'/') ? QChar(u'\\') : QChar(u'/');
}

QString AjouterSeparateur(QStringView dossier) {
    QString r = dossier.toString();
    if (!r.isEmpty() && !TPath::EstSeparateur(r.back())) r += SeparateurDe(dossier);
    return r;
}

int DernierSeparateur(QStringView chemin) {
    for (qsizetype i = chemin.size() - 1; i >= 0; --i)
        if (TPath::EstSeparateur(chemin[i])) return int(i);
    return -1;
}

QChar MinusculeAZ(QChar c) {
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c;
}

// Mask matching as folder listings do it: "*" any run, "?" any one character, letters
// without regard to case; "*.*" matches every name, also those without a dot.
bool CorrespondMasque(QStringView nom, QStringView masque) {
    if (masque.isEmpty() || masque == u"*.*" || masque == u"*") return true;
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
    return m == masque.size();
}

// The entries of a folder matching a mask, hidden ones included, "." and ".." left out.
QFileInfoList Entrees(QStringView dossier, QStringView masque) {
    QDir d(TPath::VersDisque(dossier));
    const QFileInfoList tout =
        d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QFileInfoList r;
    for (const QFileInfo& fi : tout)
        if (CorrespondMasque(fi.fileName(), masque)) r.append(fi);
    return r;
}

QString VersDisque(QStringView chemin) {
    return TPath::VersDisque(chemin);
}

bool EstDossierReel(const QFileInfo& fi) {
    return fi.isDir() && !fi.isSymLink();
}

}  // namespace

TDateTime DateHeureDepuisQDateTime(const QDateTime& dt) {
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
    if (path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128)
        return path.left(2).toString();
    if (path.size() > 2 && EstSeparateur(path[0]) && EstSeparateur(path[1]) && !EstSeparateur(path[2])) {
        // "\\server\share": up to the separator after the share, or the whole.
        qsizetype i = 2;
        while (i < path.size() && !EstSeparateur(path[i])) ++i;  // server
        if (i >= path.size()) return path.toString();
        ++i;
        while (i < path.size() && !EstSeparateur(path[i])) ++i;  // share
        return path.left(i).toString();
    }
    return {};
}

bool TPath::EstAbsolu(QStringView path) {
    return !path.isEmpty() && (EstSeparateur(path[0]) || !PartieLecteur(path).isEmpty());
}

QString TPath::Dossier(QStringView path) {
    return path.left(DernierSeparateur(path) + 1).toString();
}

QString TPath::NomFichier(QStringView path) {
    return path.mid(DernierSeparateur(path) + 1).toString();
}

QString TPath::Make(QStringView directory, QStringView fileName, bool expand) {
    QString r;
    if (directory.isEmpty() || EstAbsolu(fileName))
        r = fileName.toString();
    else
        r = AjouterSeparateur(directory) + fileName.toString();
    if (expand && !r.isEmpty()) r = QDir::cleanPath(QDir::current().absoluteFilePath(VersDisque(r)));
    return r;
}

QString TPath::MakeConfine(QStringView directory, QStringView fileName) {
    // Not absolute (a leading separator, a drive or a network share), no "..", no control.
    if (directory.isEmpty() || !platform::NomRelatifConfinable(fileName)) return {};
    const QString chemin = Make(directory, fileName);
    // A link inside the folder may still lead out of it: the resolved forms decide.
    const QString racine = Canonique(directory);
    const QString reel = Canonique(chemin);
    if (racine.isEmpty()) return {};
    const QString prefixe = racine.endsWith(u'/') ? racine : racine + u'/';  // "/" ends with it
    if (reel.size() <= prefixe.size() || !reel.startsWith(prefixe)) return {};
    return chemin;
}

QString TPath::Canonique(QStringView path) {
    if (path.isEmpty()) return {};
    return platform::CheminCanonique(VersDisque(path));
}

bool TPath::Exists(QStringView path) {
    return !path.isEmpty() && QFileInfo::exists(VersDisque(path));
}

bool TPath::Correspondent(QStringView path1, QStringView path2) {
    QString a, b;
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
        if (fin > debut && debut >= 0) {
            const QString nom = path.mid(debut, fin - debut).toString();
            if (qEnvironmentVariableIsSet(nom.toLocal8Bit().constData())) {
                r += qEnvironmentVariable(nom.toLocal8Bit().constData());
                i = fin + reste;
                continue;
            }
        }
        r += path[i++];
    }
    return r;
}

QString CheminDossierTemporaire() {
    return AjouterSeparateur(QDir::tempPath());
}

// ---- TFile ----------------------------------------------------------------------

bool TFile::Delete(QStringView path) {
    if (path.isEmpty()) return false;
    const QFileInfo fi(VersDisque(path));
    int erreur = 0;
    if (fi.isSymLink()) return platform::SystemeFichiers::Courant().Supprimer(fi.filePath(), erreur);
    if (!fi.exists() || fi.isDir()) return false;
    return platform::SystemeFichiers::Courant().Supprimer(fi.filePath(), erreur);
}

bool TFile::Exists(QStringView path) {
    return !path.isEmpty() && QFileInfo(VersDisque(path)).isFile();
}

bool TFile::SameFile(QStringView path1, QStringView path2) {
    QFile f1(VersDisque(path1)), f2(VersDisque(path2));
    for (QFile* f : {&f1, &f2})
        if (!f->open(QIODevice::ReadOnly))
            throw EFOpenError(RTLConsts_SFOpenErrorEx,
                              {QDir::toNativeSeparators(f->fileName()), f->errorString()});
    if (f1.size() != f2.size()) return false;
    return f1.readAll() == f2.readAll();
}

TDateTime TFile::CreationTime(QStringView path) {
    const QFileInfo fi(VersDisque(path));
    if (path.isEmpty() || !fi.exists()) return 0;
    const QDateTime naissance = fi.birthTime();
    return DateHeureDepuisQDateTime(naissance.isValid() ? naissance : fi.lastModified());
}

TDateTime TFile::LastWriteTime(QStringView path) {
    const QFileInfo fi(VersDisque(path));
    if (path.isEmpty() || !fi.exists()) return 0;
    return DateHeureDepuisQDateTime(fi.lastModified());
}

int64_t TFile::GetSize(QStringView path) {
    const QFileInfo fi(VersDisque(path));
    return path.isEmpty() || !fi.exists() ? 0 : fi.size();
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
    const QString dossier = AjouterSeparateur(
        TPath::Make({}, partieDossier.isEmpty() ? QStringLiteral(".") : partieDossier, true));
    for (const QFileInfo& fi : Entrees(dossier, u"*"))
        if (AnsiSameText(fi.fileName(), nom)) return dossier + fi.fileName();
    return {};
}

QString TFile::ExpandName(QStringView path) {
    if (TPath::Dossier(path).isEmpty()) return TPath::Make({}, path, true);
    return path.toString();
}

void TFile::ModifierDateDeCreationDuFichier(QStringView nomFichier, TDateTime dateCreation) {
    QFile f(VersDisque(nomFichier));
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return;
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    const QDateTime dt = base.addMSecs(qint64(dateCreation * MSecsParJour));
    f.setFileTime(dt, QFileDevice::FileBirthTime);  // refused where the file system keeps it itself
}

bool TFile::DroitReelDEcrireDansRepertoire(QStringView pathRep) {
    try {
        const QString nom = TPath::Make(pathRep, QUuid::createUuid().toString(QUuid::WithBraces), true);
        QFile f(nom);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
        f.close();
        return f.remove();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // The contract answers false when the file cannot be removed.
        return false;
    }
}

bool TFile::EstCheminUNC(QStringView pathRep) {
    return pathRep.size() >= 2 && TPath::EstSeparateur(pathRep[0]) && TPath::EstSeparateur(pathRep[1]);
}

QString TFile::NomFichierTemporaire(QStringView pathRep, QStringView prefixe, QStringView extension) {
    const QString dossier = pathRep.isEmpty() ? QDir::tempPath() : VersDisque(pathRep);
    QTemporaryFile f(TPath::Make(dossier, prefixe.toString() + QStringLiteral("XXXXXX.tmp")));
    f.setAutoRemove(false);
    if (!f.open()) return {};
    QString nom = f.fileName();
    f.close();
    if (extension.isEmpty()) return nom;
    QFile::remove(nom);
    const QStringView ext = extension.startsWith(u'.') ? extension.mid(1) : extension;
    return nom.left(nom.lastIndexOf(u'.') + 1) + ext.toString();
}

// ---- TListeFichiers -------------------------------------------------------------

TListeFichiers::~TListeFichiers() {
    for (TypeItemListeFichier& item : FItems)
        if (item.Proprietaire) delete item.Stream;
}

void TListeFichiers::AjouterFichier(const QString& nomFichierComplet, QIODevice* stream, bool proprietaire) {
    FItems.push_back({nomFichierComplet, stream, proprietaire});
}

// ---- TDirectory -----------------------------------------------------------------

bool TDirectory::CreateDirectory(QStringView path) {
    if (path.isEmpty()) return false;
    // Each missing folder of the path in turn, as the system's mkpath does, through the
    // platform's file system so that a test can refuse any of them. The program's folders
    // (stored and received documents, backups, traces) hold the base's data: only their
    // user may list or enter them.
    const QString p = QDir::cleanPath(QDir::current().absoluteFilePath(VersDisque(path)));
    int erreur = 0;
    return platform::SystemeFichiers::Courant().CreerDossiers(p, platform::cDroitsDossierPrive, erreur) &&
           QFileInfo(p).isDir();
}

void TDirectory::CopyDirectory(QStringView path, QStringView pathDest, bool avecRecopieDesRepertoireVide,
                               const TypeAvancerProgression& progression) {
    // With the flag, every folder is made, so empty ones (leaves included) are copied too.
    if (avecRecopieDesRepertoireVide) CreateDirectory(pathDest);
    for (const QFileInfo& fi : Entrees(path, u"*.*")) {
        if (fi.isDir()) continue;
        CreateDirectory(pathDest);
        // An existing file of the same name is kept; a copy that fails leaves nothing.
        const QString cible = TPath::Make(VersDisque(pathDest), fi.fileName());
        if (!QFileInfo::exists(cible)) {
            platform::SystemeFichiers& systeme = platform::SystemeFichiers::Courant();
            int erreur = 0;
            if (!systeme.Copier(fi.filePath(), cible, erreur)) systeme.Supprimer(cible, erreur);
        }
        if (progression) progression();
    }
    for (const QFileInfo& fi : Entrees(path, u"*.*")) {
        if (!fi.isDir() || fi.fileName().startsWith(u'.')) continue;
        CopyDirectory(fi.filePath(), TPath::Make(VersDisque(pathDest), fi.fileName()),
                      avecRecopieDesRepertoireVide, progression);
    }
}

bool TDirectory::DeleteContent(QStringView path, QStringView filtre) {
    for (const QFileInfo& fi : Entrees(path, filtre)) {
        const bool ok = EstDossierReel(fi) ? Delete(fi.filePath(), true) : TFile::Delete(fi.filePath());
        if (!ok) return false;
    }
    return true;
}

bool TDirectory::Delete(QStringView path, bool recursive) {
    if (path.isEmpty()) return false;
    const bool contenu = recursive ? DeleteContent(path, u"*.*") : true;
    int erreur = 0;
    if (!platform::SystemeFichiers::Courant().SupprimerDossier(VersDisque(path), erreur)) return false;
    return contenu;
}

bool TDirectory::Exists(QStringView path) {
    return !path.isEmpty() && QFileInfo(VersDisque(path)).isDir();
}

QStringList TDirectory::GetDirectories(QStringView path) {
    QStringList r;
    for (const QFileInfo& fi : Entrees(path, u"*.*"))
        if (fi.isDir() && !fi.fileName().startsWith(u'.')) r.append(fi.fileName());
    return r;
}

QStringList TDirectory::GetFiles(QStringView path, QStringView masque, bool uniquementLesFichiers) {
    QStringList r;
    for (const QFileInfo& fi : Entrees(path, masque)) {
        if (!fi.isDir())
            r.append(fi.fileName());
        else if (!uniquementLesFichiers && !fi.fileName().startsWith(u'.'))
            r.append(fi.fileName());
    }
    return r;
}

int TDirectory::FilesCount(QStringView path) {
    return int(GetFiles(path, u"*.*", true).size());
}

int TDirectory::AllFilesCount(QStringView path, QStringView filtre, bool avecSousRepertoire) {
    int n = 0;
    for (const QFileInfo& fi : Entrees(path, filtre)) {
        if (!fi.isDir())
            ++n;
        else if (avecSousRepertoire && !fi.fileName().startsWith(u'.') && !fi.isSymLink())
            n += AllFilesCount(fi.filePath(), filtre, true);
    }
    return n;
}

QString TDirectory::SpecialFolder(int csidlFolder) {
    QStandardPaths::StandardLocation emplacement;
    switch (csidlFolder) {
        case 0x00:
            emplacement = QStandardPaths::DesktopLocation;
            break;
        case 0x05:
            emplacement = QStandardPaths::DocumentsLocation;
            break;
        case 0x1A:
            emplacement = QStandardPaths::GenericConfigLocation;
            break;
        case 0x1C:
            emplacement = QStandardPaths::GenericDataLocation;
            break;
        case 0x23: {
            const QStringList communs =
                QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
            return communs.size() > 1 ? communs.last() : QString();
        }
        case 0x27:
            emplacement = QStandardPaths::PicturesLocation;
            break;
        default:
            return {};
    }
    return QStandardPaths::writableLocation(emplacement);
}

QString TDirectory::DeleteDirectoryUnauthorizedChar(QStringView directoryName) {
    return TFile::ReplaceIllegalChars(directoryName, u'_');
}

bool TDirectory::SetReadOnly(QStringView path, bool readOnly, QStringView filtre) {
    constexpr QFileDevice::Permissions Ecriture =
        QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    for (const QFileInfo& fi : Entrees(path, filtre)) {
        if (EstDossierReel(fi)) {
            if (!SetReadOnly(fi.filePath(), readOnly, u"*.*")) return false;
            continue;
        }
        // Permissions of a link are those of its target.
        const QString cible = fi.isSymLink() ? fi.symLinkTarget() : fi.filePath();
        const QFileDevice::Permissions p = QFile::permissions(cible);
        const QFileDevice::Permissions q =
            readOnly ? (p & ~Ecriture) : (p | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        if (!QFile::setPermissions(cible, q)) return false;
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
    const int code = platform::ListerDossier(TPath::VersDisque(racine), premier, 1);
    if (!premier.isEmpty()) return 0;
    return code != 0 ? code : CodeAucuneEntree;
}

}  // namespace

TDisqueInfos::TDisqueInfos(QStringView strLecteurOrPath) : FStrLecteur(ExtraireLecteur(strLecteurOrPath)) {}

QString TDisqueInfos::ExtraireLecteur(QStringView path) {
    const QString lecteur = TPath::PartieLecteur(path);
    if (!lecteur.isEmpty() || path.isEmpty()) return lecteur;
    // The mount point: climb from the nearest existing folder while the device stays.
    QString p = QDir::cleanPath(QDir::current().absoluteFilePath(TPath::VersDisque(path)));
    platform::EtatChemin etat;
    while (!platform::LireEtat(p, etat)) {
        if (p == u"/") return p;
        p = QFileInfo(p).path();
    }
    const uint64_t peripherique = etat.Peripherique;
    while (p != u"/") {
        const QString parent = QFileInfo(p).path();
        if (!platform::LireEtat(parent, etat) || etat.Peripherique != peripherique) break;
        p = parent;
    }
    return p;
}

EDiskStatus TDisqueInfos::StatutDeCode(int codeErreur) {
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
        case DS_DiskIsFull:
            return true;
        default:
            return false;
    }
}

EDiskStatus TDisqueInfos::GetStatutDisque(QString* message) const {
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
    const int code = lecteur.isEmpty() ? ENODEV : ListerRacine(racine);
    const EDiskStatus statut = StatutDeCode(code);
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
    if (!platform::LireEtatVolume(TPath::VersDisque(RacineLecteur(lecteur)), volume))
        return DRIVE_NO_ROOT_DIR;
    switch (volume.Type) {
        case 0x6969:      // NFS
        case 0x517B:      // SMB
        case 0xFF534D42:  // CIFS
        case 0xFE534D42:  // SMB2
            return DRIVE_REMOTE;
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

// ---- Files beside a base --------------------------------------------------------

namespace {

QString SansExtension(QStringView chemin) {
    const int sep = DernierSeparateur(chemin);
    const qsizetype point = chemin.lastIndexOf(u'.');
    return (point > sep ? chemin.left(point) : chemin).toString();
}

QString NomFichierParUtilisateur(QStringView chemin, uint8_t genre, uint32_t ident, QStringView extension) {
    const QString base = CheminSansExtension(chemin);
    const QChar sep = SeparateurDe(chemin);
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
    return CheminSansExtension(chemin) + sep + QStringLiteral("UTILISATEURS") + sep + QStringLiteral("*.*");
}

QString NomFichierExportAutoIcal(QStringView chemin, bool creerDossier) {
    const QChar sep = SeparateurDe(chemin);
    const QString dossier = SansExtension(chemin) + sep + QStringLiteral("ICAL");
    if (creerDossier) TDirectory::CreateDirectory(dossier);
    return dossier + sep + QStringLiteral("ExportAutoIcal.xml");
}

QString DossierApplication() {
    static const QString dossier = [] {
        const QFileInfo exe(QStringLiteral("/proc/self/exe"));
        return AjouterSeparateur(QFileInfo(exe.canonicalFilePath()).path());
    }();
    return dossier;
}

}  // namespace orv
