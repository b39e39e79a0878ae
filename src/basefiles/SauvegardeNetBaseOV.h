// Scheduled backup and archiving of the served planning base. A backup copies the base,
// written whole, to the backup folder as "<name>_SAUV.orv" (a base opened from an older
// version goes to a "Version<major>-<minor>" subfolder, and its plain backups are then
// removed); an archive copies it once a day to "<archives>/<M-D-YYYY>/<name>_ARCH.orv",
// with its external files when asked, after purging the oldest day folders beyond the
// number to keep. Every run ends in one event of the event journals; failures are shown
// as timed messages and never raised.
//
// Main thread only.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "foundation/runtime/ResourceString.h"
#include "foundation/runtime/Version.h"
#include "foundation/types/Resultat.h"
#include "model/parameters/ParametresTaches.h"
#include "persistance/TachesPlanifiees.h"

namespace orv {

class TNetBaseOV;

ORV_RESOURCESTRING(SauvegardeNetBaseOV_RS_RepertoireSauvegarde, u"Le répertoire de sauvegarde");
ORV_RESOURCESTRING(SauvegardeNetBaseOV_RS_RepertoireArchivage, u"Le répertoire d'archivage");
ORV_RESOURCESTRING(SauvegardeNetBaseOV_RS_NonRenseigne, u"n'est pas renseigné.");
ORV_RESOURCESTRING(SauvegardeNetBaseOV_RS_NonCree, u"n'a pu être créé.");
ORV_RESOURCESTRING(SauvegardeNetBaseOV_RS_DestructionArchives,
                   u"Un problème est survenu lors de la destruction d'anciennes archives !");
ORV_RESOURCESTRING(SauvegardeNetBaseOV_RS_TitreAttente, u"Archivage de la base !");
ORV_RESOURCESTRING(SauvegardeNetBaseOV_RS_RepertoireRefuse,
                   u"%s %s n'est ni dans le dossier des données, ni dans celui de la base, ni sous une "
                   u"racine de sauvegarde du serveur : rien n'y est écrit.");
ORV_RESOURCESTRING(SauvegardeNetBaseOV_RS_RepertoireRefuseCourt, u"Répertoire refusé");

inline constexpr int cDelaiMessageSauvegarde = 5000;  // ms
inline constexpr int cMaximumArchivesListees = 100;

// What one run needs of the base.
struct TypeBaseSauvegardee {
    QString Chemin;              // the base file's full path
    TypeVersion VersionOrigine;  // of the file as read
    bool Conversion = false;     // the base's option 3: read from an older version
    TypeParametresSauvegarde Sauvegarde;
    TypeParametresArchivage Archivage;
    // Writes the whole base to the path; nil on success, else the error. May also raise
    // (see EcrireCopieNetBase): a run takes either as a failed copy.
    std::function<Ref<IErreur>(const QString& ACible)> EnregistrerCopie;
    // The folder of the settings as the absolute path to write to, or empty when it may
    // not be written; unset: the folder as it stands.
    std::function<QString(const QString& ARepertoire)> ConfinerRepertoire;
};

// The folders, set on the server alone, under which backups and archives may also go
// besides the data folder and the base file's folder. Empty by default.
void DefinirRacinesSauvegarde(const QStringList& ARacines);
const QStringList& RacinesSauvegarde();
// ARepertoire as the absolute path a backup or an archive of the base whose tasks block
// is ATaches may write to: under the data folder (a relative name is taken from there),
// the base file's folder, or, given absolute, under one of RacinesSauvegarde; empty
// otherwise.
QString RepertoireSauvegardeConfine(TParametresTaches& ATaches, const QString& ARepertoire);

// The open base of number 0, when it is a planning base; nil otherwise.
TNetBaseOV* GetNetBaseOV();
// The description of ABase: its path, versions, scheduled-tasks settings, and a copy
// written whole through a temporary file renamed over the target.
TypeBaseSauvegardee DecrireBaseSauvegardee(TNetBaseOV* ABase);

// Writes ABase whole to ACible through a temporary file renamed over it; nil on success.
// Two channels, kept because the copy's callers (a backup or archive run, and tests of
// the run) read both as a failed copy: the base's own write raises what it raises
// (EExceptionEcritureFichier), and the file's write answers its system error.
Ref<IErreur> EcrireCopieNetBase(INetBaseTaches* ABase, const QString& ACible);

// "Planning.orv" gives "Planning_SAUV.orv" / "Planning_ARCH.orv" (file name only).
QString NomCopieSauvegarde(const QString& ACheminBase, bool ASauvegarde);
// 12 February 2013 gives "2-12-2013".
QString NomDossierArchiveDuJour(const QDate& ADate);

// One run on ABase: a backup (ASauvegarde) or the archive of ADate. AVersionProgramme:
// the program's version. Answers the success, which the journals are told; a failed
// copy or folder is only that answer (std::bad_alloc goes on).
bool SauvegarderOuArchiverBase(const TypeBaseSauvegardee& ABase, bool ASauvegarde, const QDate& ADate,
                               const TypeVersion& AVersionProgramme);
// The same on the open planning base, today (the tasks' clock). False without one.
bool SauvegarderOuArchiver(bool ASauvegarde);

// Deletes the oldest day folders of ARepertoire beyond ANombreAGarder (at most 100 day
// folders are considered; entries that are not plain folders named as a date are
// ignored). A deletion that fails is shown; answers whether all succeeded.
bool PurgerArchives(const QString& ARepertoire, uint32_t ANombreAGarder);

// The scheduled task of one kind of run, on the tasks' timer and retry.
class TTacheSauvegardeNetBaseOV : public TTacheSauvegarde, public virtual ISauvegardable {
    ORV_INTERFACES(TTacheSauvegarde, ISauvegardable)
public:
    TTacheSauvegardeNetBaseOV(TMulticastEventsManager* AGestionnaire, bool AParService, bool ASauvegarde);
    // One run on the open planning base. AErreur is always nil: the run's own answer
    // and journal entry say how it went, and it raises nothing but std::bad_alloc.
    void Sauvegarder(Ref<IErreur>& AErreur) override;
    void SignalerEchec(const QString&) override {}
    bool EstSauvegarde() const { return FSauvegarde; }
    using TTacheSauvegarde::Sauvegarder;

private:
    bool FSauvegarde;
};

}  // namespace orv
