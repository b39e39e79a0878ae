// The zip compressor of the server application: the base's files, its companions and the
// folders of its documents added to one archive, named relative to the base's folder.
#pragma once

#include <QString>
#include <QStringList>

#include "foundation/types/Compresseur.h"

namespace orv {

namespace platform {
class TEcritureZip;
}

class TCompresseurZipServeur : public TCompresseurZip {
public:
    // The archive the items go into (not owned).
    explicit TCompresseurZipServeur(platform::TEcritureZip& AZipper) : FZipper(AZipper) {}

    // The archive's file name: ".zip" appended unless the name ends with it in any case.
    static QString NomAvecExtensionZip(const QString& ANomFichierZip);
    void SetNomFichierZip(const QString& ANomFichierZip) override;
    const QString& NomFichierZip() const { return FNomFichierZip; }

    // The folder whose path is taken off the names stored.
    QString BaseDirectory;

    // ANomFichier read from ANomFichierDisque when given, else from itself; stored without
    // BaseDirectory when AAvecBaseDirectory. False when the file does not exist.
    bool AjouterFichier(const QString& ANomFichier, bool AAvecBaseDirectory,
                        const QString& ANomFichierDisque) override;
    // The stream's whole content (from its start) under ANomFichier, shortened the same way;
    // it takes the modification time of the file of that name when there is one.
    bool AjouterFichierDepuisStream(const QString& ANomFichier, TStream& AStream,
                                    bool AAvecBaseDirectory) override;
    // Every file of ADossier (taken under BaseDirectory when relative) matching AMasque, and
    // of its sub-folders but those named in ASousDossiersExclus, which are never entered;
    // symbolic links are not followed. ANombre and NombreFichiersArchives grow by one per
    // file added; the answer is the number added.
    int AjouterFichiersAvecFiltre(const QString& ADossier, const QString& AMasque, bool AAvecBaseDirectory,
                                  const QStringList& ASousDossiersExclus, int& ANombre);
    int NombreFichiersArchives() const { return FNombreFichiersArchives; }

    // The name stored for a file: relative to BaseDirectory when it lies under it, "/"
    // between its parts; a name outside keeps only its file name.
    QString NomStocke(const QString& ANomFichier, bool AAvecBaseDirectory) const;

private:
    platform::TEcritureZip& FZipper;
    QString FNomFichierZip;
    int FNombreFichiersArchives = 0;
};

}  // namespace orv
