// The file system as the rest of the tree reaches it: the state of a path and of its
// volume, folder listings, and the descriptor operations that base files are read and
// written through. Everything above this layer calls these, never the system itself.
//
// Nothing here raises: failures answer false, -1 or a short count, with the errno-style
// code where the signature has room for one (and errno set otherwise).
//
// Every file the code above this layer reads, writes, lists, changes or removes goes
// through SystemeFichiers::Courant() (or the foundation's TFile, TDirectory and TPath, and
// FluxFichier.h, which go through it); Qt's file classes are left to this layer. A test
// puts its own in place (SystemeFichiersRemplace) to make any step of a file operation
// fail and see that nothing on disk is lost. The free functions below are the system's
// own answers, for the checks that must not be replaceable.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/FichierPartage.h"

namespace orv::platform {

// ---------------------------------------------------------------------------
// Paths and volumes

struct EtatChemin {
    bool EstDossier = false;
    bool EstLien = false;  // the path itself is a symbolic link (the rest follows it)
    int64_t Taille = 0;
    uint64_t Peripherique = 0;  // the device holding it: equal on one mounted volume
    uint32_t Proprietaire = 0;
    uint32_t Groupe = 0;
    uint32_t Mode = 0;         // permission bits
    int64_t Modification = 0;  // last change of the content, in ms since 1970-01-01 UTC
    int64_t Creation = 0;      // in ms since 1970-01-01 UTC; 0 where the file system keeps none
};

// The state of what the path names, following links. False (with `erreur`) when it
// cannot be reached. The system's own answer: what must not be replaceable (a check of who
// may change a file) calls it; everything else asks SystemeFichiers::Courant().Etat.
bool LireEtat(const QString& chemin, EtatChemin& etat, int* erreur = nullptr);

struct EtatVolume {
    uint64_t Type = 0;         // the file system's magic number (NFS, tmpfs...)
    uint64_t Identifiant = 0;  // the file system's identifier: two 32-bit halves
};

// The volume holding the path. False (with `erreur`) when it cannot be reached.
bool LireEtatVolume(const QString& chemin, EtatVolume& etat, int* erreur = nullptr);

// The names in a folder, "." and ".." left out, in the system's order; at most
// `maximum` of them when it is not negative. Answers 0 or the code that stopped the
// listing (the names read so far stay).
int ListerDossier(const QString& dossier, QStringList& noms, int maximum = -1);

// The absolute form of a path ("/" between parts, relative to the current folder when
// not absolute) with every symbolic link resolved and "." and ".." applied as the system
// would, also for the parts that do not exist yet (they are kept as written; a dangling
// link is followed to where it points). Empty when there are too many links (a loop) or
// the current folder cannot be read.
QString CheminCanonique(const QString& chemin);

// The names in a folder with what each is, as the listing itself tells where the file
// system says it (one more call per name only where it does not); "." and ".." left out.
// A link is reported as a link, whatever it points to. Answers as ListerDossier.
enum class GenreEntreeDossier : uint8_t { Fichier, Dossier, Lien, Autre };
struct EntreeDossier {
    QString Nom;
    GenreEntreeDossier Genre = GenreEntreeDossier::Autre;
};
int ListerEntreesDossier(const QString& dossier, std::vector<EntreeDossier>& entrees);

// Removes a name (a file or a symbolic link, never what a link points to).
bool SupprimerNom(const QString& chemin, int* erreur = nullptr);

// True when someone else than this process's user or root could replace or change the
// path: owned by another user, writable by everybody, or writable by a group that is
// not ours. Also true when the path cannot be reached.
bool ModifiableParAutrui(const QString& chemin);

// The process's current folder, "/" between parts; empty when it cannot be read.
QString DossierCourant();
// The path made absolute against the current folder when it is not, "." and ".." applied
// to the text (links are not resolved) and "/" doubled or final removed. Empty for empty.
QString CheminAbsolu(const QString& chemin);
// The folder for temporary files: $TMPDIR when set, else "/tmp"; without a final "/".
QString DossierTemporaire();
// A new folder of the temporary folder, named from `prefixe` and six random characters,
// its user's alone (mkdtemp); empty, with the code, when it cannot be made.
QString CreerDossierTemporairePrive(const QString& prefixe, int* erreur = nullptr);
// The running program's file, links resolved; empty when the system does not tell it.
QString CheminExecutable();

// What the program writes in its own folders (data, settings, journals, traces) is its
// user's alone: other users of the machine read none of it.
inline constexpr uint32_t cDroitsFichierPrive = 0600;
inline constexpr uint32_t cDroitsFichierPriveLectureSeule = 0400;
inline constexpr uint32_t cDroitsDossierPrive = 0700;

// ---------------------------------------------------------------------------
// Descriptor operations

// The code OuvrirLecture answers for a name that is neither a regular file nor a folder
// (a named pipe, a socket, a device): reading one could wait for ever or never end.
inline constexpr int cErreurPasFichierOrdinaire = EINVAL;

enum class OrigineDeplacement { Debut, Courant, Fin };

// The system's file operations, one virtual call each. The default answers are the
// system's; a replacement overrides what it needs and passes the rest on.
//
// Descriptors are the system's; close them with Fermer(). Counts answered by Lire and
// Ecrire are short only at the end of the file or on a failure (interrupted calls and
// partial transfers are continued); Lire answers -1 when it fails before any byte, so
// 0 is the end of the file.
class SystemeFichiers {
public:
    virtual ~SystemeFichiers() = default;

    // Opens an existing file with the sharing of `mode` (FichierPartage.h).
    virtual int Ouvrir(const QString& chemin, PartageFichier mode, int& erreur);
    // Opens a regular file to read, with no sharing locks. The open never waits (a named
    // pipe with no writer, a device) and the kind is checked on the open descriptor, so a
    // name swapped after any earlier check cannot slip something else in: a folder fails
    // with EISDIR, anything else that is not a regular file with cErreurPasFichierOrdinaire.
    virtual int OuvrirLecture(const QString& chemin, int& erreur);
    // Opens a file to write, created when missing, emptied otherwise; a new file gets
    // `permissions` (less the process's umask).
    virtual int Creer(const QString& chemin, uint32_t permissions, int& erreur);
    virtual bool Fermer(int fd);

    virtual int64_t Lire(int fd, void* tampon, int64_t n);
    virtual int64_t Ecrire(int fd, const void* tampon, int64_t n);
    // The new offset from the start, or -1.
    virtual int64_t Deplacer(int fd, int64_t offset, OrigineDeplacement origine);
    // -1 when the descriptor no longer answers.
    virtual int64_t Taille(int fd);
    virtual bool Tronquer(int fd, int64_t taille);
    // Sets the permission bits of an open file.
    virtual bool ChangerPermissions(int fd, uint32_t permissions);

    // Puts what was written to the file on the disk.
    virtual bool Synchroniser(int fd);
    // Puts the folder's entries (a rename, a creation) on the disk.
    virtual bool SynchroniserDossier(const QString& dossier);
    // Puts everything written to the volume holding the folder on the disk, in one flush.
    virtual bool SynchroniserVolume(const QString& dossier);
    // Replaces `destination` by `source` in one step: a reader sees the old file or
    // the new one, never neither. EXDEV when they are on different volumes.
    virtual bool Renommer(const QString& source, const QString& destination, int& erreur);

    // Opens a file to read and write, created with `permissions` (less the umask) when
    // missing, kept as it is otherwise.
    virtual int OuvrirOuCreer(const QString& chemin, uint32_t permissions, int& erreur);
    // Creates a file that must not exist yet (EEXIST otherwise) and opens it to read and
    // write, with `permissions` less the umask.
    virtual int CreerNouveau(const QString& chemin, uint32_t permissions, int& erreur);

    // The state of what the path names, links followed (LireEtat). False with the code
    // when it cannot be reached.
    virtual bool Etat(const QString& chemin, EtatChemin& etat, int& erreur);
    // Sets the permission bits of what the path names (links followed).
    virtual bool ChangerPermissionsChemin(const QString& chemin, uint32_t permissions, int& erreur);

    // Makes one folder (its parent must exist) with `permissions` less the umask; true
    // when it exists already as a folder.
    virtual bool CreerDossier(const QString& chemin, uint32_t permissions, int& erreur);
    // Makes each missing folder of the path, parents first, with `permissions`; those that
    // exist keep theirs. Made of CreerDossier.
    bool CreerDossiers(const QString& chemin, uint32_t permissions, int& erreur);
    // Removes a file or a symbolic link (never what a link points to).
    virtual bool Supprimer(const QString& chemin, int& erreur);
    // Removes an empty folder.
    virtual bool SupprimerDossier(const QString& chemin, int& erreur);
    // As ListerEntreesDossier.
    virtual int Lister(const QString& dossier, std::vector<EntreeDossier>& entrees);

    // Copies a file's bytes to `destination` (created or emptied, with the source's
    // permission bits), then puts them on the disk. Made of the calls above, so a
    // replacement that fails one of them fails the copy; a failed copy may leave a partial
    // destination: copy to a temporary name and rename it into place to keep the former.
    bool Copier(const QString& source, const QString& destination, int& erreur);
    // The whole of a file's bytes; false (with the code) when it cannot be opened or read
    // to its end.
    bool LireTout(const QString& chemin, QByteArray& octets, int& erreur);
    // Replaces `chemin` by a file holding `n` bytes in one step: written beside it under a
    // temporary name, put on the disk, renamed into place and the folder synchronised (a
    // folder that cannot be, once the file is in place, is not a failure). On a failure the
    // former file is whole and the temporary one removed. A new file gets
    // `permissions` less the umask; an existing one keeps its permission bits, unless
    // `imposer` asks for exactly `permissions` in both cases (a secret's file, set before
    // any byte is written).
    bool EcrireEnRemplacant(const QString& chemin, const void* donnees, int64_t n, uint32_t permissions,
                            int& erreur, bool imposer = false);
    // The first half of a replacement: the bytes written whole beside `chemin` under a
    // temporary name (answered; empty on a failure, nothing left behind), with the
    // permission bits EcrireEnRemplacant gives, and put on the disk when `synchroniser`.
    QString EcrireTemporaire(const QString& chemin, const void* donnees, int64_t n, uint32_t permissions,
                             bool imposer, bool synchroniser, int& erreur);

    // Appends `n` bytes at the end of the open file, all of them or none: a write that stops
    // short is cut back, so that no half line or half record is left at the end. `fin` gets
    // the size the file had (-1 when its end could not be reached). False, errno set, on a
    // failure. Made of the calls above.
    bool AjouterEnFin(int fd, const void* donnees, int64_t n, int64_t& fin);

    // A file of the program's own folders (settings, journals, traces, data) replaced whole
    // by `octets`: its missing folders made private, the file itself private whether it
    // is new or not (EcrireEnRemplacant).
    bool EcrirePrive(const QString& chemin, const QByteArray& octets, int& erreur);

    // The one in use: the system's unless a test put another in place.
    static SystemeFichiers& Courant() {
        SystemeFichiers* remplacant = s_courant.load(std::memory_order_acquire);
        return remplacant ? *remplacant : Systeme();
    }
    // Puts `remplacant` in place (nullptr: the system's) and answers the one it replaces.
    static SystemeFichiers* Remplacer(SystemeFichiers* remplacant);

private:
    static SystemeFichiers& Systeme();
    static inline std::atomic<SystemeFichiers*> s_courant{nullptr};  // nullptr: the system's
};

// Many files replaced with one flush to the disk for all of them, where a flush per file
// would cost more than the writing: each is written whole under a temporary name beside
// it; Valider puts the volume on the disk once, renames each into place and synchronises
// their folders. Until then every former file is whole; the temporaries not put in place
// are removed with the object.
class RemplacementsGroupes {
public:
    explicit RemplacementsGroupes(SystemeFichiers& systeme = SystemeFichiers::Courant())
        : FSysteme(systeme) {}
    ~RemplacementsGroupes();
    RemplacementsGroupes(const RemplacementsGroupes&) = delete;
    RemplacementsGroupes& operator=(const RemplacementsGroupes&) = delete;

    // As EcrireEnRemplacant, the file staying under its temporary name until Valider.
    bool Ajouter(const QString& chemin, const void* donnees, int64_t n, uint32_t permissions, int& erreur);
    // False, with the code and the path, at the first file that could not be put in
    // place (those before it are; those after it are removed). Empties the group.
    bool Valider(int& erreur, QString* echec = nullptr);

private:
    struct Remplacement {
        QString Temporaire;
        QString Chemin;
    };
    SystemeFichiers& FSysteme;
    std::vector<Remplacement> FRemplacements;
};

// Puts a file system in place for its lifetime, then the former one back.
class SystemeFichiersRemplace {
public:
    explicit SystemeFichiersRemplace(SystemeFichiers& remplacant)
        : FPrecedent(SystemeFichiers::Remplacer(&remplacant)) {}
    ~SystemeFichiersRemplace() { SystemeFichiers::Remplacer(FPrecedent); }
    SystemeFichiersRemplace(const SystemeFichiersRemplace&) = delete;
    SystemeFichiersRemplace& operator=(const SystemeFichiersRemplace&) = delete;

private:
    SystemeFichiers* FPrecedent;
};

}  // namespace orv::platform
