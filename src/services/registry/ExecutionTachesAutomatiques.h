// The automatic runs the server's timers start: text exports and imports of planning
// data, iCal exports, the SQL export and the export to the marks product. Their engines
// register these interfaces in the extension registry; while one is absent its ticks
// are journaled and skipped.
#pragma once

#include <QString>

#include "foundation/runtime/ObjetInterfacable.h"
#include "model/parameters/ParametresTaches.h"

namespace orv {

struct IExecutionImportExportAutoASCII : virtual IInterface {
    ORV_INTERFACE_ID("{A9A052C1-BADD-4E00-BEAB-60C1EC8ACCBF}");
    // One automatic text export (import) of that kind, with the frequency it runs at.
    virtual void ExporterAutoASCII(TypeExportAsciiAutomatique AType,
                                   TypeFrequenceImportExport AFrequence) = 0;
    virtual void ImporterAutoASCII(TypeImportAsciiAutomatique AType,
                                   TypeFrequenceImportExport AFrequence) = 0;
};

struct IExecutionExportsAutomatiques : virtual IInterface {
    ORV_INTERFACE_ID("{C640B55B-DD27-4BDD-ABD7-6C1CC2B3E420}");
    virtual void ExporterAutoICAL(TypeGenreRessourceGrilleImp AType,
                                  TypeFrequenceImportExport AFrequence) = 0;
    virtual void ExporterAutoSQL(const QString& ARepertoire, TypeFrequenceImportExport AFrequence) = 0;
    virtual void ExporterAutoSemravel(const QString& ARepertoire, TypeFrequenceImportExport AFrequence) = 0;
};

}  // namespace orv
