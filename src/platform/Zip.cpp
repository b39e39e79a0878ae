/*
 * Writes and reads zip archives with libzip, keeping the archive itself in memory and reaching the
 * disk through the current SystemeFichiers. For writing, the two add methods only register
 * sources; Enregistrer makes the library read and compress them into the Sortie buffer, then
 * stores that buffer on disk in one replacing write. A writer therefore serves for one archive.
 * For reading, Ouvrir loads the whole file and lists its items, and Extraire deciphers no names of
 * its own: it takes an index into that list.
 */
#include "platform/Zip.h"

#include <zip.h>

#include <cerrno>
#include <deque>

#include "platform/Fichiers.h"

namespace orv::platform {

namespace {

// zlib's own default level: the library's choice, the highest, takes about twice the time
// for a few per cent less.
constexpr zip_uint32_t cNiveauCompressionZip = 6;

// The end of the central directory alone: what an archive without items is.
constexpr char cArchiveVide[22] = {'P', 'K', 5, 6};

// The returned text is a copy, so it outlives the zip_error_fini that follows in the callers.
QString TexteErreurZip(zip_error_t* AErreur) {
    return QString::fromUtf8(zip_error_strerror(AErreur));
}

// A disk file given to the archive: opened, read and closed through the current file system
// when the archive is written, so that nothing is held in memory before.
struct TSourceFichierZip {
    QString Chemin;
    int64_t Taille = 0;
    // In milliseconds; the callback divides it by 1000 for the library.
    int64_t Modification = 0;
    int Fd = -1;
    zip_error_t Erreur;
};

// Serves libzip's commands for one disk file, AUtilisateur being its TSourceFichierZip. A failed
// open or read stores its reason in Erreur and answers -1; the library then fetches the reason
// with ZIP_SOURCE_ERROR.
zip_int64_t RappelSourceFichierZip(void* AUtilisateur, void* AData, zip_uint64_t ALongueur,
                                   zip_source_cmd_t ACommande) {
    auto* s = static_cast<TSourceFichierZip*>(AUtilisateur);
    SystemeFichiers& fs = SystemeFichiers::Courant();
    switch (ACommande) {
        case ZIP_SOURCE_OPEN: {
            int erreur = 0;
            s->Fd = fs.OuvrirLecture(s->Chemin, erreur);
            if (s->Fd < 0) {
                zip_error_set(&s->Erreur, ZIP_ER_OPEN, erreur);
                return -1;
            }
            return 0;
        }
        case ZIP_SOURCE_READ: {
            const int64_t n = fs.Lire(s->Fd, AData, int64_t(ALongueur));
            if (n < 0) {
                zip_error_set(&s->Erreur, ZIP_ER_READ, errno);
                return -1;
            }
            return n;
        }
        case ZIP_SOURCE_CLOSE:
            if (s->Fd >= 0) fs.Fermer(s->Fd);
            // Marks the file closed, so that ZIP_SOURCE_FREE does not close the descriptor a
            // second time.
            s->Fd = -1;
            return 0;
        case ZIP_SOURCE_STAT: {
            if (ALongueur < sizeof(zip_stat_t)) return -1;
            auto* st = static_cast<zip_stat_t*>(AData);
            zip_stat_init(st);
            // Size and date are those noted by AjouterFichier, not asked again from the disk. A
            // date of 1700000000123 becomes 1700000000 seconds.
            st->size = zip_uint64_t(s->Taille);
            st->mtime = time_t(s->Modification / 1000);
            st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&s->Erreur, AData, ALongueur);
        case ZIP_SOURCE_FREE:
            // The last command for this source: the object was allocated by AjouterFichier but is
            // deleted here.
            if (s->Fd >= 0) fs.Fermer(s->Fd);
            zip_error_fini(&s->Erreur);
            delete s;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // Seeking is not announced, so the library reads the file from start to end only. The
            // -1 closes the argument list.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&s->Erreur, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Writing

struct TEcritureZip::TEtat {
    zip_source_t* Sortie = nullptr;  // the archive's bytes, in memory
    zip_t* Archive = nullptr;        // nil once written or when it could not be made
    std::deque<QByteArray> Octets;   // the items given as bytes, kept until written
    int Nombre = 0;
    // Empty when the archive could be created, which is how Enregistrer tells a failed creation
    // from an archive already written.
    QString ErreurCreation;
};

TEcritureZip::TEcritureZip() : F(std::make_unique<TEtat>()) {
    zip_error_t erreur;
    zip_error_init(&erreur);
    F->Sortie = zip_source_buffer_create(nullptr, 0, 0, &erreur);
    if (F->Sortie) {
        // Kept past the archive's close, which would free it: its bytes are read then.
        zip_source_keep(F->Sortie);
        F->Archive = zip_open_from_source(F->Sortie, ZIP_CREATE | ZIP_TRUNCATE, &erreur);
    }
    if (!F->Archive) F->ErreurCreation = TexteErreurZip(&erreur);
    zip_error_fini(&erreur);
}

// An archive never written is discarded without output; the reference kept on Sortie is released
// after it.
TEcritureZip::~TEcritureZip() {
    if (F->Archive) zip_discard(F->Archive);
    if (F->Sortie) zip_source_free(F->Sortie);
}

int TEcritureZip::Nombre() const {
    return F->Nombre;
}

// Only the file's state is read here. Its content is read during Enregistrer, so the file must
// still be there then, and a failure to open it appears at that point.
bool TEcritureZip::AjouterFichier(const QString& ANomStocke, const QString& ACheminDisque) {
    if (!F->Archive || ANomStocke.isEmpty()) return false;
    EtatChemin etat;
    int erreur = 0;
    // A link is not followed: what it points to may lie anywhere.
    if (!SystemeFichiers::Courant().Etat(ACheminDisque, etat, erreur) || etat.EstDossier || etat.EstLien)
        return false;
    auto* s = new TSourceFichierZip;
    s->Chemin = ACheminDisque;
    s->Taille = etat.Taille;
    s->Modification = etat.Modification;
    zip_error_init(&s->Erreur);
    zip_source_t* source = zip_source_function(F->Archive, RappelSourceFichierZip, s);
    if (!source) {
        // Until zip_source_function succeeds, s is still ours to delete; afterwards it goes with
        // the source.
        zip_error_fini(&s->Erreur);
        delete s;
        return false;
    }
    const zip_int64_t index =
        zip_file_add(F->Archive, ANomStocke.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    // A name already in the archive is refused here, as no overwrite flag is given. After a
    // success the source belongs to the archive and must not be freed.
    if (index < 0) {
        zip_source_free(source);  // frees s
        return false;
    }
    zip_set_file_compression(F->Archive, zip_uint64_t(index), ZIP_CM_DEFLATE, cNiveauCompressionZip);
    ++F->Nombre;
    return true;
}

bool TEcritureZip::AjouterOctets(const QString& ANomStocke, QByteArray AOctets, int64_t AModification) {
    if (!F->Archive || ANomStocke.isEmpty()) return false;
    // The library is given a pointer and makes no copy, so the bytes must stay in place until
    // zip_close. A deque does not move its elements when it grows at the end.
    const QByteArray& octets = F->Octets.emplace_back(std::move(AOctets));
    zip_source_t* source = zip_source_buffer(F->Archive, octets.constData(), zip_uint64_t(octets.size()), 0);
    if (!source) return false;
    const zip_int64_t index =
        zip_file_add(F->Archive, ANomStocke.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return false;
    }
    zip_set_file_compression(F->Archive, zip_uint64_t(index), ZIP_CM_DEFLATE, cNiveauCompressionZip);
    // In milliseconds; zero or less leaves the date to the library.
    if (AModification > 0)
        zip_file_set_mtime(F->Archive, zip_uint64_t(index), time_t(AModification / 1000), 0);
    ++F->Nombre;
    return true;
}

// Works once: whatever the result, Archive is null afterwards and a second call answers false. A
// failed disk write thus means building the archive again.
bool TEcritureZip::Enregistrer(const QString& AChemin, QString& AErreur) {
    if (!F->Archive) {
        AErreur = F->ErreurCreation.isEmpty() ? QStringLiteral("archive déjà écrite") : F->ErreurCreation;
        return false;
    }
    QByteArray archive;
    if (F->Nombre == 0) {
        // The library writes nothing for an archive without items; an empty one is kept.
        zip_discard(F->Archive);
        F->Archive = nullptr;
        archive = QByteArray(cArchiveVide, sizeof(cArchiveVide));
    } else {
        // The sources are read and compressed here. A failed zip_close leaves the archive open, so
        // its error text is taken first and the archive then discarded.
        if (zip_close(F->Archive) < 0) {
            AErreur = QString::fromUtf8(zip_strerror(F->Archive));
            zip_discard(F->Archive);
            F->Archive = nullptr;
            return false;
        }
        F->Archive = nullptr;
        // Only now can the bytes go, since zip_close was still reading them.
        F->Octets.clear();
        zip_stat_t st;
        zip_stat_init(&st);
        // Sortie now holds the finished archive; its size is needed before the single read that
        // copies it out.
        if (zip_source_stat(F->Sortie, &st) < 0 || !(st.valid & ZIP_STAT_SIZE) ||
            zip_source_open(F->Sortie) < 0) {
            AErreur = TexteErreurZip(zip_source_error(F->Sortie));
            return false;
        }
        archive.resize(qsizetype(st.size));
        const zip_int64_t lus = zip_source_read(F->Sortie, archive.data(), st.size);
        zip_source_close(F->Sortie);
        if (lus != zip_int64_t(st.size)) {
            AErreur = TexteErreurZip(zip_source_error(F->Sortie));
            return false;
        }
    }
    int erreur = 0;
    if (!SystemeFichiers::Courant().EcrireEnRemplacant(AChemin, archive.constData(), archive.size(),
                                                       cDroitsFichierPrive, erreur)) {
        AErreur = QString::fromLocal8Bit(strerror(erreur));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Reading

struct TLectureZip::TEtat {
    QByteArray Octets;  // the whole archive, which the library reads in place
    zip_t* Archive = nullptr;
    std::vector<TElementZip> Elements;

    // Octets is left alone, but the archive reading from it must be closed before it changes:
    // Ouvrir calls this before loading another file.
    void Fermer() {
        if (Archive) zip_discard(Archive);
        Archive = nullptr;
        Elements.clear();
    }
};

TLectureZip::TLectureZip() : F(std::make_unique<TEtat>()) {}
// The archive handle is a plain pointer that TEtat does not release by itself.
TLectureZip::~TLectureZip() {
    F->Fermer();
}

const std::vector<TElementZip>& TLectureZip::Elements() const {
    return F->Elements;
}

// Replaces any archive opened before. After a failure no archive is open and the list is empty,
// even if some items had already been listed.
bool TLectureZip::Ouvrir(const QString& AChemin, QString& AErreur) {
    F->Fermer();
    int code = 0;
    if (!SystemeFichiers::Courant().LireTout(AChemin, F->Octets, code)) {
        AErreur = QString::fromLocal8Bit(strerror(code));
        return false;
    }
    zip_error_t erreur;
    zip_error_init(&erreur);
    zip_source_t* source =
        zip_source_buffer_create(F->Octets.constData(), zip_uint64_t(F->Octets.size()), 0, &erreur);
    if (source) {
        // ZIP_CHECKCONS makes the library refuse an archive whose structures disagree. On success
        // the archive owns the source; on failure it is still ours to free.
        F->Archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &erreur);
        if (!F->Archive) zip_source_free(source);
    }
    if (!F->Archive) {
        AErreur = TexteErreurZip(&erreur);
        zip_error_fini(&erreur);
        return false;
    }
    zip_error_fini(&erreur);
    const zip_int64_t nombre = zip_get_num_entries(F->Archive, 0);
    for (zip_int64_t i = 0; i < nombre; ++i) {
        zip_stat_t st;
        // One unreadable item refuses the whole archive. None is skipped, so a position in
        // Elements is also the library's index, as Extraire relies on.
        if (zip_stat_index(F->Archive, zip_uint64_t(i), 0, &st) < 0 || !(st.valid & ZIP_STAT_NAME)) {
            AErreur = QString::fromUtf8(zip_strerror(F->Archive));
            F->Fermer();
            return false;
        }
        TElementZip e;
        e.Nom = QString::fromUtf8(st.name);
        // Either separator at the end marks a folder: "docs/" and "docs\" do, "docs/a.txt" does
        // not.
        e.EstDossier = e.Nom.endsWith(u'/') || e.Nom.endsWith(u'\\');
        e.Taille = (st.valid & ZIP_STAT_SIZE) ? int64_t(st.size) : 0;
        zip_uint8_t systeme = 0;
        zip_uint32_t attributs = 0;
        if (zip_file_get_external_attributes(F->Archive, zip_uint64_t(i), 0, &systeme, &attributs) == 0 &&
            systeme == ZIP_OPSYS_UNIX)
            e.EstLien = ((attributs >> 16) & 0170000) == 0120000;
        F->Elements.push_back(std::move(e));
    }
    return true;
}

// AOctets is emptied first and again on a read error, so a failure leaves no partial content in
// it.
bool TLectureZip::Extraire(int AIndex, QByteArray& AOctets, QString& AErreur) {
    AOctets.clear();
    if (!F->Archive || AIndex < 0 || size_t(AIndex) >= F->Elements.size()) {
        AErreur = QStringLiteral("élément absent");
        return false;
    }
    zip_file_t* fichier = zip_fopen_index(F->Archive, zip_uint64_t(AIndex), 0);
    if (!fichier) {
        AErreur = QString::fromUtf8(zip_strerror(F->Archive));
        return false;
    }
    // Read by blocks: the size the archive states is not trusted to size the buffer.
    char tampon[64 * 1024];
    for (;;) {
        // 150000 bytes can come as 65536, 65536 and 18928, then 0 marks the end.
        const zip_int64_t n = zip_fread(fichier, tampon, sizeof(tampon));
        if (n < 0) {
            AErreur = TexteErreurZip(zip_file_get_error(fichier));
            zip_fclose(fichier);
            AOctets.clear();
            return false;
        }
        if (n == 0) break;
        AOctets.append(tampon, qsizetype(n));
    }
    // An error reported only at closing also refuses the content. The handle is gone by then,
    // hence the fixed text.
    if (zip_fclose(fichier) != 0) {
        AErreur = QStringLiteral("élément illisible");
        AOctets.clear();
        return false;
    }
    return true;
}

}  // namespace orv::platform
