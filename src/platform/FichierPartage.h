// Files opened with the sharing of a Windows file handle: what the opener may do and
// what it lets others do while it holds the file. POSIX has no such modes, so each
// holder keeps advisory open-file-description locks on two bytes far past any data;
// every process that opens the file through this layer sees them, whatever thread
// or process it is. Files opened otherwise are not stopped.
//
// Nothing here raises: failures answer -1 or false with the errno-style code.
#pragma once

#include <QString>

namespace orv::platform {

enum class PartageFichier {
    LectureSeule,              // read; others may read and write
    LectureEcriture,           // read and write; others may read
    LectureEcritureExclusive,  // read and write; others nothing
    LectureSeuleExclusive,     // read; others may read
};

// The code answered when another holder's sharing forbids the opening.
inline constexpr int cErreurViolationPartage = -1;

// Opens an existing file; answers its descriptor (close it with close()) or -1 with
// `erreur` set to errno or cErreurViolationPartage.
int OuvrirFichierPartage(const QString& chemin, PartageFichier mode, int& erreur);

// True when a holder has the file open through this layer right now.
bool FichierPartageOuvert(const QString& chemin);
// The same for a file this process opened otherwise than through this layer.
bool DescripteurPartageOuvert(int fd);

// The system's text for an errno code.
QString TexteErreurSysteme(int erreur);

}  // namespace orv::platform
