// The scheduled exports and imports of planning tables, run by the server's timers with
// nobody at the screen. A run reads its kind's task settings, checks them again (the
// folder under the allowed roots, a plain file name, a known extension), makes the kind's
// table of the catalogue active, runs the engine with the saved settings file (or the
// engine's defaults), and writes one journal entry per outcome; every import attempt
// also leaves a record in the base's history, which keeps a file from being imported
// twice while it is unchanged.
#pragma once

#include <QIODevice>
#include <QString>
#include <functional>

#include "foundation/runtime/ObjetInterfacable.h"
#include "foundation/runtime/ResourceString.h"
#include "model/parameters/ParametresTaches.h"
#include "services/registry/ExecutionTachesAutomatiques.h"

namespace orv {

class TBaseXiOV;
class TCorrespondanceImport;
class TViewImportBaseOV;
class TViewImportSimulationOV;

// The lines an automatic import applies between two passes over the events, which serve
// the clients. Each line is one service call with its own transaction, journal write and
// notice to the clients, some milliseconds each (5 on a loaded machine), and a client's
// login alone is a dozen requests, each waiting for the batch under way: 10 lines keep each
// wait to some tens of milliseconds, while a pass over an empty queue costs microseconds.
inline constexpr int cLignesParLotImportAutomatique = 10;

// The settings files a scheduled run reads when its settings name none; the settings
// dialogs write them there.
inline constexpr char16_t cDefautExportAuto[] = u"DefautExportAuto.xml";
inline constexpr char16_t cDefautImportAuto[] = u"DefautImportAuto.xml";

// The settings file of a run, which the dialogs read and write as well: the one named by
// ANomFormat (a bare name lies in ADossier), else ADefaut in ADossier; empty when it lies
// outside the roots of TParametresTaches::FichierConfine.
QString FichierParametres(TParametresTaches& ATaches, const QString& ANomFormat, const QString& ADossier,
                          const char16_t* ADefaut);

ORV_RESOURCESTRING(ImportExportAuto_RS_ExportInactif, u"Export auto inactif");
ORV_RESOURCESTRING(ImportExportAuto_RS_ImportInactif, u"Import auto inactif");
ORV_RESOURCESTRING(ImportExportAuto_RS_HoraireExport, u"Horaire d'export incohérent");
ORV_RESOURCESTRING(ImportExportAuto_RS_HoraireImport, u"Horaire d'import incohérent");
ORV_RESOURCESTRING(ImportExportAuto_RS_RepertoireExport, u"Répertoire d'export introuvable");
ORV_RESOURCESTRING(ImportExportAuto_RS_RepertoireImport, u"Répertoire d'import introuvable");
ORV_RESOURCESTRING(ImportExportAuto_RS_DejaTraite, u"Fichier déjà traité");
// The run-time check of the settings: a folder outside the allowed roots, a name that is
// not a plain file name, or an extension the server does not write.
ORV_RESOURCESTRING(ImportExportAuto_RS_ExportNonAutorise, u"Fichier d'export non autorisé : %s");
ORV_RESOURCESTRING(ImportExportAuto_RS_ImportNonAutorise, u"Fichier d'import non autorisé : %s");
// The source cannot be opened, or is not a regular file (a named pipe, a device): it is
// not read, so that nothing waits on it.
ORV_RESOURCESTRING(ImportExportAuto_RS_ImportIllisible, u"Fichier d'import illisible : %s (%s)");
ORV_RESOURCESTRING(ImportExportAuto_RS_PasFichierOrdinaire, u"ce n'est pas un fichier ordinaire");
// The server is stopping: an import ends after the batch under way, with the lines
// applied so far.
ORV_RESOURCESTRING(ImportExportAuto_RS_ImportInterrompu,
                   u"Import interrompu par l'arrêt du serveur après %d lignes");
ORV_DECLARE_EXCEPTION(EImportInterrompu, EAbort);
ORV_RESOURCESTRING(ImportExportAuto_RS_ImportInterrompuFermeture,
                   u"Import interrompu par la fermeture du planning après %d lignes");

// True while an automatic run is under way: it serves the events between its steps, and the
// planning it works on must stay open until it ends.
bool ExecutionAutomatiqueEnCours();
// AAction (the planning's closing) once the run under way has ended, posted to the event
// loop; the run is asked to stop at its next batch.
void ApresExecutionAutomatique(std::function<void()> AAction);
ORV_RESOURCESTRING(ImportExportAuto_RS_TitreExport, u"Export automatique");
ORV_RESOURCESTRING(ImportExportAuto_RS_TitreImport, u"Import automatique");
ORV_RESOURCESTRING(ImportExportAuto_RS_TitreExportTable, u"Export automatique : %s");
ORV_RESOURCESTRING(ImportExportAuto_RS_TitreImportTable, u"Import automatique : %s");
ORV_RESOURCESTRING(ImportExportAuto_RS_Succes, u"Succès de l'opération");
ORV_RESOURCESTRING(ImportExportAuto_RS_Echec, u"Echec de l'opération");

class TImportExportAutomatique : public TObjetInterfacable, public IExecutionImportExportAutoASCII {
public:
    // ABase: the planning the runs work on; nil, the one the server serves at each run.
    explicit TImportExportAutomatique(TBaseXiOV* ABase = nullptr) : TObjetInterfacable(true), FBase(ABase) {}

    // A timer's run: the settings' own Actif and frequency decide.
    void ExporterAutoASCII(TypeExportAsciiAutomatique AType, TypeFrequenceImportExport AFrequence) override;
    void ImporterAutoASCII(TypeImportAsciiAutomatique AType, TypeFrequenceImportExport AFrequence) override;

    // AForcee: "Exporter maintenant" / "Importer maintenant", whatever Actif and the
    // frequency say. An exception of the engine is journaled, then goes on to the caller.
    void LancerExportAutomatique(TypeExportAsciiAutomatique AType, TypeFrequenceImportExport AFrequence,
                                 bool AForcee);
    void LancerImportAutomatique(TypeImportAsciiAutomatique AType, TypeFrequenceImportExport AFrequence,
                                 bool AForcee);

    // True when the history's last success of that kind names this very file (folder,
    // name and modification time).
    bool FichierDejaImporte(TypeImportAsciiAutomatique AType, const QString& AFichier);

    ORV_INTERFACES(TObjetInterfacable, IExecutionImportExportAutoASCII)

protected:
    // The clock of the history's dates; a test's own.
    virtual TDateTime Maintenant() const;

private:
    TBaseXiOV* Base() const;
    // The file the export writes; empty (with the reason) when the settings fail the check.
    QString FichierExport(const TParametresExportAutoASCII& AParametres, QString& ARaison) const;
    bool RealiserExportAutomatique(TypeExportAsciiAutomatique AType,
                                   const TParametresExportAutoASCII& AParametres, const QString& AFichier);
    // AFlux: the source, open.
    bool RealiserImportAutomatique(TypeImportAsciiAutomatique AType,
                                   const TParametresImportAutoASCII& AParametres, const QString& AFichier,
                                   QIODevice& AFlux, int& ALignes);
    // The file's lines cut on the pool, then applied through the services in batches.
    bool AppliquerImport(TViewImportSimulationOV& ASource, TViewImportBaseOV& AVue,
                         const TCorrespondanceImport& ASauvegardee, const QString& AFichier, QIODevice& AFlux,
                         int& ALignes);
    // Errors of the history service are journaled and leave the run's outcome alone.
    void EnregistrerImportAutomatique(TypeImportAsciiAutomatique AType, bool ASansErreur, int ALignesOK,
                                      const QString& AFichier, const QString& ACauseErreur);

    TBaseXiOV* FBase;
};

// The journal entry of a run: "Informations" for a success, "Anomalie" otherwise.
void JournaliserImportExportAuto(const QString& ASource, bool ASucces, const QString& ATitre,
                                 const QString& AMessage);

}  // namespace orv
