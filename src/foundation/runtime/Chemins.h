// Paths, files, folders and drives: static operations over the file system that
// answer false, zero or an empty text on an ordinary failure instead of raising.
//
// On disk the separator is "/". Paths that come from older files or from peers may use
// "\" and still work: every operation that touches the disk reads "\" as "/", and the
// operations that build a path join with the separator the folder already uses (a
// folder written with "\" only keeps "\"). Names that come from outside and must stay
// inside a folder go through TPath::MakeConfine.
#pragma once

#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/runtime/ClasseNonInstanciable.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(Chemins_RS_EtatDisqueIndetermine, u"Le disque est dans un état indéterminé.");

class TPath : public TClasseNonInstanciable {
public:
    // The file name placed in the folder: the name alone when the folder is empty or
    // the name is absolute ("/...", "\...", a drive "X:" or a network "\\server\share");
    // otherwise folder, separator when missing, name. `expand` makes it absolute
    // against the current folder.
    static QString Make(QStringView directory, QStringView fileName, bool expand = false);
    // Like Make, for a name that arrives from a peer or a file, its parts separated by
    // "/" or "\": empty when the folder or the name is empty, the name is absolute, has a
    // drive part, a ".." part or a control character, or when, links resolved (also those
    // of parts that do not exist yet), it does not name something strictly inside the
    // folder. The one check of outside names: every writer or reader of such a path
    // goes through it.
    static QString MakeConfine(QStringView directory, QStringView fileName);
    // The absolute form with "\" read as "/" and every link resolved; empty for an empty
    // path or a loop of links.
    static QString Canonique(QStringView path);
    // A file or a folder of that name exists (symbolic links followed).
    static bool Exists(QStringView path);
    // The two names match, "*" and "?" being wildcards in either (letters A to Z
    // compared without case). Names of different lengths without "*" never match.
    static bool Correspondent(QStringView path1, QStringView path2);
    // Expands %NAME% and ${NAME} references from the environment; an unknown name or
    // an unclosed reference is left as written.
    static QString SubstituerVariablesDEnvironnement(QStringView path);

    // Helpers shared by this unit's callers.
    static bool EstSeparateur(QChar c) { return c == u'/' || c == u'\\'; }
    // "\" read as "/": the form handed to the file system.
    static QString VersDisque(QStringView path);
    // The drive or network prefix of a path written the older way ("C:" or
    // "\\server\share"), empty when there is none.
    static QString PartieLecteur(QStringView path);
    static bool EstAbsolu(QStringView path);
    static QString Dossier(QStringView path);     // everything up to the last separator, kept
    static QString NomFichier(QStringView path);  // after the last separator
    // The file name's last dot and what follows it (".xml", ".bashrc"); empty without a dot.
    static QString Extension(QStringView path);
    // The file name without that extension ("base.tar" for ".../base.tar.gz", "" for ".bashrc").
    static QString NomSansDerniereExtension(QStringView path);
};

// The temporary folder, with its trailing separator.
QString CheminDossierTemporaire();

class TFile : public TClasseNonInstanciable {
public:
    // Deletes a file or a symbolic link (also one to a folder); never a folder.
    static bool Delete(QStringView path);
    static bool Exists(QStringView path);  // a file (links followed), not a folder
    // Same size and same bytes. Raises EFOpenError when either cannot be opened.
    static bool SameFile(QStringView path1, QStringView path2);
    // Local date-times of the entry; 0 when there is none. Where the file system keeps
    // no creation time, the last change of the content stands for it.
    static TDateTime CreationTime(QStringView path);
    static TDateTime LastWriteTime(QStringView path);
    static int64_t GetSize(QStringView path);
    // Every \ / : * ? " < > | and every character of `extraIllegal` becomes `replaceTo`.
    static QString ReplaceIllegalChars(QStringView path, QChar replaceTo, QStringView extraIllegal = {});
    // The expanded folder followed by the file's name as the folder spells it (the
    // first entry equal without regard to case); empty when there is none.
    static QString ExactFileCase(QStringView path);
    // The path itself when it has a folder part, else expanded against the current folder.
    static QString ExpandName(QStringView path);
    // Sets the creation time where the file system lets one set it; otherwise nothing.
    static void ModifierDateDeCreationDuFichier(QStringView nomFichier, TDateTime dateCreation);
    // A file can really be created and deleted in the folder.
    static bool DroitReelDEcrireDansRepertoire(QStringView pathRep);
    // Begins with two separators: a network path.
    static bool EstCheminUNC(QStringView pathRep);
    // Creates a new empty file named prefix + a unique part in the folder (the
    // temporary folder when empty) and answers its name. With an extension, the file
    // is deleted and the name answered with that extension: no file exists under it.
    static QString NomFichierTemporaire(QStringView pathRep, QStringView prefixe, QStringView extension = {});
};

struct TypeItemListeFichier {
    QString NomFichierComplet;
    QIODevice* Stream = nullptr;
    bool Proprietaire = false;  // the list frees the stream
};

// Named streams in insertion order; frees the streams it owns.
class TListeFichiers {
public:
    TListeFichiers() = default;
    TListeFichiers(const TListeFichiers&) = delete;
    TListeFichiers& operator=(const TListeFichiers&) = delete;
    ~TListeFichiers();
    void AjouterFichier(const QString& nomFichierComplet, QIODevice* stream, bool proprietaire);
    int Count() const { return int(FItems.size()); }
    const TypeItemListeFichier& operator[](int i) const { return FItems[size_t(i)]; }

private:
    std::vector<TypeItemListeFichier> FItems;
};

// Advances a progress indicator by one step; may be empty.
using TypeAvancerProgression = std::function<void()>;

class TDirectory : public TClasseNonInstanciable {
public:
    static bool CreateDirectory(QStringView path);
    // Copies the files of `path` into `pathDest` (created when needed) without
    // replacing files already there, then its subfolders not beginning with "."
    // recursively; empty subfolders are created only with `avecRecopieDesRepertoireVide`.
    static void CopyDirectory(QStringView path, QStringView pathDest, bool avecRecopieDesRepertoireVide,
                              const TypeAvancerProgression& progression = {});
    // Deletes the entries matching the mask (subfolders with their content); stops at
    // the first failure. Masks use "*" and "?" without regard to case; "*.*" is everything.
    static bool DeleteContent(QStringView path, QStringView filtre);
    static bool Delete(QStringView path, bool recursive);
    static bool Exists(QStringView path);
    // Names of subfolders not beginning with ".".
    static QStringList GetDirectories(QStringView path);
    // Names of matching files, and of matching subfolders not beginning with "." unless
    // `uniquementLesFichiers`.
    static QStringList GetFiles(QStringView path, QStringView masque, bool uniquementLesFichiers);
    static int FilesCount(QStringView path);
    static int AllFilesCount(QStringView path, QStringView filtre, bool avecSousRepertoire);
    // The folder of a special-folder number (the numbers the server has always used:
    // 0 desktop, 5 documents, 0x1A user data, 0x1C local user data, 0x23 common data,
    // 0x27 pictures); empty for any other.
    static QString SpecialFolder(int csidlFolder);
    // Every \ / : * ? " < > | becomes "_".
    static QString DeleteDirectoryUnauthorizedChar(QStringView directoryName);
    // Sets or clears write protection on every matching file, recursively.
    static bool SetReadOnly(QStringView path, bool readOnly, QStringView filtre);
};

enum EDiskStatus : uint8_t {
    DS_UnKnown,
    DS_Success,
    DS_FileNotFound,
    DS_PathNotFound,
    DS_DriveIsInvalid,
    DS_DiskHasFiles,
    DS_DiskIsEmpty,
    DS_NoDiskInDrive,
    DS_DiskIsUnAccessible,
    DS_DiskIsFull,
    DS_DiskIsCorrupted,
    DS_DiskIsUnFormatted,
    DS_DiskIsWriteProtected,
    DS_NetworkUnReachable,
};

// Drive-type codes.
enum : int {
    DRIVE_UNKNOWN = 0,
    DRIVE_NO_ROOT_DIR = 1,
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
    DRIVE_RAMDISK = 6,
};

// The readiness of the volume that holds a path. The drive of a path written the older
// way is its "C:" or "\\server\share" part; the drive of any other path is the mount
// point of the file system holding it (of its nearest existing folder).
class TDisqueInfos {
public:
    explicit TDisqueInfos(QStringView strLecteurOrPath);
    const QString& Lecteur() const { return FStrLecteur; }

    // Lists the drive's root; with `message`, a failure is described there followed by
    // " (drive root)".
    EDiskStatus GetStatutDisque(QString* message = nullptr) const;
    int GetTypeDisque() const;
    bool LeDisqueEstPret(QString* message = nullptr) const;

    // The same on a drive given directly (`estUnLecteur`) or taken from a path.
    static EDiskStatus GetStatutDisque(QStringView strLecteur, bool estUnLecteur, QString* message = nullptr);
    static int GetTypeDisque(QStringView strLecteur, bool estUnLecteur);
    static bool LeDisqueEstPret(QStringView strLecteur, bool estUnLecteur, QString* message = nullptr);

    static QString ExtraireLecteur(QStringView path);
    // The status of a system error code met while listing a drive (0: it has files).
    static EDiskStatus StatutDeCode(int codeErreur);
    static bool StatutPret(EDiskStatus statut);

private:
    QString FStrLecteur;
};

// The one list of the file systems reached over the network (shares, distributed and
// user-space mounts), by statfs magic number: every "is it on a network drive" asks it.
bool EstTypeVolumeReseau(uint64_t ATypeVolume);
// True when the volume holding AChemin (its nearest existing folder) is a network file
// system ("lecteur réseau"), or cannot be read at all: what cannot be shown local is not.
bool EstSurLecteurReseau(QStringView AChemin);

// Files kept beside a base whose file is P. B is P without its extension, trimmed.
QString CheminSansExtension(QStringView chemin);
QString NomSansExtension(QStringView chemin);
// B/UTILISATEURS/KK_IIIIIIII.util (kind and identifier in upper-case hexadecimal).
QString NomFichierUtilisateur(QStringView chemin, uint8_t genre, uint32_t ident);
QString NomFichierImpressionUtilisateur(QStringView chemin, uint8_t genre, uint32_t ident);
QString MasqueFichiersUtilisateurs(QStringView chemin);
// P without extension/ICAL/ExportAutoIcal.xml; `creerDossier` creates its folder.
QString NomFichierExportAutoIcal(QStringView chemin, bool creerDossier);
// The running program's folder with its trailing separator.
QString DossierApplication();

// Converts a file-system time to a local TDateTime; 0 for an invalid one.
TDateTime DateHeureDepuisQDateTime(const QDateTime& dt);

}  // namespace orv
