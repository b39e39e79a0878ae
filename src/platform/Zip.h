// Zip archives: one written whole from files on disk and bytes in memory, and one read
// item by item. Every file is read and written through SystemeFichiers::Courant(), the
// archive itself included, so a test's file system sees and can fail each step.
//
// Nothing here raises: failures answer false with a message in `erreur`.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace orv::platform {

// An archive made in memory and written to its file in one step by Enregistrer: until
// then nothing is on the disk, and a failure leaves the former file as it was.
class TEcritureZip {
public:
    TEcritureZip();
    ~TEcritureZip();
    TEcritureZip(const TEcritureZip&) = delete;
    TEcritureZip& operator=(const TEcritureZip&) = delete;

    // The disk file under the stored name ("/" between its parts), read when the archive is
    // written. False when it is not a regular file that can be reached (a link is not
    // followed).
    bool AjouterFichier(const QString& ANomStocke, const QString& ACheminDisque);
    // The bytes under the stored name, with that modification time (ms since 1970 UTC).
    bool AjouterOctets(const QString& ANomStocke, QByteArray AOctets, int64_t AModification);
    // Items added so far.
    int Nombre() const;
    // Compresses the items and writes the archive to the path (replaced whole). False, with
    // the reason, when a file could not be read or the archive not written; the archive
    // cannot take more items after.
    bool Enregistrer(const QString& AChemin, QString& AErreur);

private:
    struct TEtat;
    std::unique_ptr<TEtat> F;
};

struct TElementZip {
    QString Nom;  // as stored, "/" or "\" between its parts
    bool EstDossier = false;
    bool EstLien = false;  // stored as a symbolic link (what it points to is its content)
    int64_t Taille = 0;    // uncompressed, as the archive says
};

// An archive read from its file (held in memory while open).
class TLectureZip {
public:
    TLectureZip();
    ~TLectureZip();
    TLectureZip(const TLectureZip&) = delete;
    TLectureZip& operator=(const TLectureZip&) = delete;

    // False, with the reason, when the file cannot be read or is not a zip archive.
    bool Ouvrir(const QString& AChemin, QString& AErreur);
    // The items in the archive's order.
    const std::vector<TElementZip>& Elements() const;
    // The item's uncompressed bytes; false when they cannot be read or fail their check.
    bool Extraire(int AIndex, QByteArray& AOctets, QString& AErreur);

private:
    struct TEtat;
    std::unique_ptr<TEtat> F;
};

}  // namespace orv::platform
