// The zip compressor the base files are archived through. This layer only fixes what
// a compressor does; the concrete one, over a zip archive library, lives with the
// server application.
#pragma once

#include <QString>
#include <memory>

#include "foundation/types/Formatter.h"

namespace orv {

class TCompresseurZip {
public:
    TCompresseurZip() = default;
    virtual ~TCompresseurZip() = default;
    TCompresseurZip(const TCompresseurZip&) = delete;
    TCompresseurZip& operator=(const TCompresseurZip&) = delete;

    virtual void SetNomFichierZip(const QString& ANomFichierZip) = 0;
    // Adds the disk file ANomFichierDisque under ANomFichier, with its folder part or
    // without it; false when it could not be added.
    virtual bool AjouterFichier(const QString& ANomFichier, bool AAvecBaseDirectory,
                                const QString& ANomFichierDisque) = 0;
    // Adds the stream's content under ANomFichier; false here.
    virtual bool AjouterFichierDepuisStream(const QString& ANomFichier, TStream& AStream,
                                            bool AAvecBaseDirectory);

    // The name the server application's layer uses.
    void DefinirNomFichierZip(const QString& ANomFichierZip) { SetNomFichierZip(ANomFichierZip); }
};

// Builds a compressor and names its archive when the name is not empty (done here
// rather than in the constructor, whose virtual calls would not reach T).
template <class T, class... Args>
std::unique_ptr<T> CreerCompresseurZip(const QString& ANomFichierZip, Args&&... args) {
    auto compresseur = std::make_unique<T>(std::forward<Args>(args)...);
    if (!ANomFichierZip.isEmpty()) compresseur->SetNomFichierZip(ANomFichierZip);
    return compresseur;
}

}  // namespace orv
