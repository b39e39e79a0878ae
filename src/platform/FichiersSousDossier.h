// Files read beneath a folder opened once: each by its name relative to the folder, the
// system keeping the path inside it as it resolves it. A reader of many files of one
// folder thus neither resolves the folder's own path again for each file nor leaves a
// window between checking a path and opening it.
//
// Nothing here raises: failures answer -1 or false with the errno-style code.
#pragma once

#include <QString>
#include <QStringView>

namespace orv::platform {

// True when the text alone keeps a relative name inside its folder: not empty, not
// beginning with a separator ("/" or "\"), no ":" (a drive), no control character and no
// ".." part, parts being separated by "/" or "\". Links are the opening's business.
bool NomRelatifConfinable(QStringView nom);

// Opens a folder only to open files beneath it; links on its path are followed. Close the
// descriptor with close() or SystemeFichiers::Fermer.
int OuvrirDossier(const QString& chemin, int& erreur);

// Opens to read, with no sharing locks and without waiting (a FIFO found there does not
// hold the caller up), the file at `relatif` ("/" between parts) beneath the folder open on
// `dossier`, never leaving it: an absolute path, a ".." above the folder or a link leading
// out of it (any absolute link among them) is refused with EXDEV. ENOSYS where the system
// cannot resolve a path so, EAGAIN when a rename under way kept it from making sure: the
// caller then confines the path itself.
int OuvrirLectureSous(int dossier, const QString& relatif, int& erreur);

}  // namespace orv::platform
