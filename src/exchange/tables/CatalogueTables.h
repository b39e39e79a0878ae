// The catalogue of the planning's tables that the server exports and imports: for each a
// key, a label, a default file name, its export and import classes, the rows the dialogs
// show and the option controls that apply; the automatic kinds of the scheduled runs tied
// to their keys; and the four views the settings dialogs and the automatic runs keep
// around it (the tables of each direction, the export target, the import source with its
// trace files).
//
// A table whose condition does not hold in the open base is absent from both catalogues,
// so that the positions of the tables after it shift; the option dictionaries still
// answer for every key.
#pragma once

#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "exchange/engine/ViewsImportExport.h"
#include "exchange/formats/FormatsTexte.h"
#include "exchange/import/SimulationImport.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "foundation/settings/FonctionnaliteOV.h"
#include "model/parameters/ParametresTaches.h"

namespace orv {

class TBaseXiOV;
class TImport;
namespace platform {
class FluxFichier;
}

// What decides which tables the open base offers.
struct TConditionsCatalogue {
    bool ModulesEtCursusActives = false;  // MODULESETCURSUSACTIVES
    bool GestionParEleves = true;         // GESTIONPARELEVES
    TypePaysDistribution Pays = FRANCE;

    // Those of the base (its configuration block) and of the running application.
    static TConditionsCatalogue DeLaBase(TBaseXiOV* ABase);
};

// The keys the catalogue offers in that direction under these conditions, in its order;
// the views hold those of them whose classes are built.
QStringList ClesCatalogue(bool AExport, const TConditionsCatalogue& AConditions);

// The key tied to each automatic kind; empty for a kind past the list.
QString CleTableExportAutomatique(TypeExportAsciiAutomatique AType);
QString CleTableImportAutomatique(TypeImportAsciiAutomatique AType);
// The label under which the history keeps the imports of that kind.
QString LibelleTableImportAutomatique(TypeImportAsciiAutomatique AType);
inline constexpr int cNombreTypesImportAutomatique = 17;

class TViewExportBaseOV : public TViewExportBase {
public:
    // ABase: the planning base the tables' classes work on; nil, the open one.
    explicit TViewExportBaseOV(bool ASurModeAutomatique, TBaseXiOV* ABase = nullptr);

    void DeclarerTables() override;
    // The options of the active table's key; empty without active table.
    TSetOptionsExport GetOptionsActivesTableCourante() const;
    // The options of any key of the catalogue, present or not.
    TSetOptionsExport GetOptions(const QString& ACle) const;
    // False when the kind's table is not in the catalogue.
    bool SetTableActivePourExportAutomatique(TypeExportAsciiAutomatique AType);
    TypeExportAsciiAutomatique GetTypeExportAutoTableCourante() const;
    // The exact position of the key; -1 when absent.
    int PositionTable(const QString& ACle) const;
    // The outside tool's layout of the courses export, applied from scratch or removed; other
    // tables are left alone.
    void InitialiserExportTiers(bool AAvecExportTiers);

    bool SurModeAutomatique() const { return FSurModeAutomatique; }

private:
    bool FSurModeAutomatique;
    TBaseXiOV* FBase;
    std::map<QString, TSetOptionsExport> FViewOptions;
};

class TViewImportBaseOV : public TViewImportBase {
public:
    explicit TViewImportBaseOV(bool ASurModeAutomatique, TBaseXiOV* ABase = nullptr);

    void DeclarerTables() override;
    TSetOptionsImport GetOptionsActivesTableCourante() const;
    TSetOptionsImport GetOptions(const QString& ACle) const;
    bool SetTableActivePourImportAutomatique(TypeImportAsciiAutomatique AType);
    TypeImportAsciiAutomatique GetTypeImportAutoTableCourante() const;
    int PositionTable(const QString& ACle) const;

private:
    bool FSurModeAutomatique;
    TBaseXiOV* FBase;
    std::map<QString, TSetOptionsImport> FViewOptions;
};

ORV_RESOURCESTRING(CatalogueTables_RS_FiltreTexte, u"Fichier texte (*.txt) |*.txt|");
ORV_RESOURCESTRING(CatalogueTables_RS_FiltreAutre, u"Autre format texte |*.*|");
ORV_RESOURCESTRING(CatalogueTables_RS_FiltreDBase, u"Fichier DBASE (*.dbf) |*.dbf|");
ORV_RESOURCESTRING(CatalogueTables_RS_FiltreXML, u"Fichier XML (*.xml) |*.xml|");

// The export target the settings describe, with the product's format options.
class TViewExportCibleOV : public TViewExportCible {
public:
    TViewExportCibleOV();

    // A preview shows every kind in fixed columns, and a TAB separator as "»" so that the
    // columns show. Null for a kind without target.
    std::unique_ptr<TCibleExport> InitCibleExport(QIODevice* AStream, TViewImportExportTable* AViewTable,
                                                  bool APreview) override;
    QString GetExtensionCible() const override;
    QString GetFiltreCible() const override;
    void LireOptions(TProprietes& AProprietes) override;
    void EcrireOptions(TProprietes& AProprietes) override;
    // Stores the flag; on, forces the target and options that layout needs.
    void InitialiserExportTiers(bool AAvecExportTiers);

    TOptionsFormatExportOV& OptionsFormat() { return *FOptionsFormat; }
    const TOptionsFormatExportOV& OptionsFormat() const { return *FOptionsFormat; }

private:
    std::unique_ptr<TOptionsFormatExportOV> FOptionsFormat;
};

// The source of an import from a text file, and the trace files of a real run: ".log"
// tells why each rejected line was rejected, ".err" holds the skipped header lines then
// the rejected lines in source order, so that it can be imported again as it is.
class TViewImportSimulationOV : public TViewImportSimulation {
public:
    explicit TViewImportSimulationOV(TypeSourceImport ATypeSource);
    ~TViewImportSimulationOV() override;

    // The stream (not owned) and the source file's full name: its traces are written
    // beside it, never in the process's folder.
    void SetFichierSource(QIODevice* AStream, const QString& ACheminComplet);
    // Opens the trace files (private to the server's user, overwritten) for a real import
    // from a file when traces are on; a file that cannot be created raises EFCreateError.
    std::unique_ptr<TSourceImport> InitSourceImport(bool AEnSimulation) override;
    // Traces are off when the settings have no "FICHIERLOG".
    void LireOptions(TProprietes& AProprietes) override;
    void EcrireOptions(TProprietes& AProprietes) override;
    void CloreFichiersLog();

    // The handler an automatic import gives the engine: counts the skipped and refused
    // lines on AImport and traces the lines a value problem rejected.
    void HandlerErreurImportPourLog(TImport& AImport, TypeCodeValidationImportExport ACode,
                                    const EExceptionImportExport* AExcept, int ANumeroTuple);

    // The source columns (0-based) whose values never reach the traces (passwords): the
    // traced line shows them masked.
    void SetColonnesMasquees(std::vector<int> AColonnes) { FColonnesMasquees = std::move(AColonnes); }
    // The columns of AMapping associated with a field of that name.
    static std::vector<int> ColonnesDuChamp(const TCorrespondanceImport& AMapping, const QString& ANomChamp);

    bool AvecFichierDeLog() const { return FAvecFichierDeLog; }
    void SetAvecFichierDeLog(bool AValeur) { FAvecFichierDeLog = AValeur; }
    TOptionsFormatImportOV* GetOptionsFormatOV() const;

private:
    void Tracer(platform::FluxFichier* AFichier, const QString& ALigne);
    QString LigneBrute() const;

    bool FAvecFichierDeLog = true;
    QString FCheminSource;
    std::unique_ptr<platform::FluxFichier> FStreamLog, FStreamErr;
    TSourceImportTxt* FSourceTxt = nullptr;  // the source of the run, not owned
    std::vector<int> FColonnesMasquees;
};

// The import source's settings as the saved settings' reader and writer reach them: that
// side of the file knows only the plain source view.
class TSourceSauvegardeeOV : public TViewImportSource {
public:
    explicit TSourceSauvegardeeOV(TViewImportSimulationOV& AVue) : FVue(AVue) {}
    void LireOptions(TProprietes& AProprietes) override { FVue.LireOptions(AProprietes); }
    void EcrireOptions(TProprietes& AProprietes) override { FVue.EcrireOptions(AProprietes); }

private:
    TViewImportSimulationOV& FVue;  // not owned
};

}  // namespace orv
