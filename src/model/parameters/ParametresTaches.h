// The work the server does on its own for a base: automatic exports (to the marks
// product, as an SQL script, as delimited text per kind of data, as iCal files per kind
// of timetable), automatic imports of delimited text, the scheduled backup and archiving
// of the base, and the automatic save. The scheduler, the export and import engines and
// the administration read their settings here.
//
// Every change of a settings record is recorded as one command carrying only the fields
// that changed, so a replayed command touches nothing else. The folders and file names
// are stored as the clients gave them (stored commands must replay); whoever writes
// there passes them through RepertoireConfine / FichierConfine first.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/EncodageFichier.h"
#include "foundation/runtime/ResourceString.h"
#include "model/parameters/ParametresBaseOV.h"
#include "model/sql/StructureTable.h"

namespace orv {

ORV_RESOURCESTRING(ParametresTaches_RS_DossierSauvegardes, u"Sauvegardes_");
ORV_RESOURCESTRING(ParametresTaches_RS_DossierArchives, u"Archives_");

enum class TypeFrequenceImportExport : uint8_t {
    FE_Fermeture = 0,          // when the base is closed
    FE_Enregistrement = 1,     // at each save
    FE_HeureFixe = 2,          // every day at a fixed time
    FE_IntervalleRegulier = 3  // at a regular interval
};

// What the export to the marks product does with groups.
enum class TypeGestionGroupeExportVersSemravel : uint8_t {
    GGEP_Suppression = 0,
    GGEP_ConservationDansListeGroupe = 1
};

enum class TypeExportAsciiAutomatique : uint8_t {
    teaMatiere,
    teaEnseignant,
    teaGroupe,
    teaPromotion,
    teaSalle,
    teaEtudiant,
    teaCursus,
    teaCours,
    teaCalendrier,
    teaBaseStatutaire,
    teaMatieresPerso,
    teaParents,
    teaLogisticien,
    teaEntreprise,
    teaMaitreDeStage,
    teaStage
};
inline constexpr int32_t cNombreExportsAscii = 16;

enum class TypeImportAsciiAutomatique : uint8_t {
    tiaMatiere,
    tiaEnseignant,
    tiaGroupe,
    tiaPromotion,
    tiaSalle,
    tiaEtudiant,
    tiaCursus,
    tiaCours,
    tiaCalendrier,
    tiaBaseStatutaire,
    tiaMatieresPerso,
    tiaLienTDOptions,
    tiaParents,
    tiaLogisticien,
    tiaEntreprise,
    tiaMaitreDeStage,
    tiaStage
};
inline constexpr int32_t cNombreImportsAscii = 17;

// The kinds of printed timetables; the iCal exports go by them.
enum class TypeGenreRessourceGrilleImp : uint8_t {
    ProfesseurImp,
    GroupeImp,
    ClasseImp,
    TDImp,
    OptionImp,
    SalleImp,
    EleveImp,
    ParentImp,
    PersonnelImp,
    RespEntrepriseImp,
    MaitreDeStageImp
};
inline constexpr int32_t cNombreExportsICAL = 11;

// "Matieres", ... "MatieresPerso." (with its dot), ...: the names files and SQL columns
// use; empty for a kind out of range.
QString NomExportAsciiAutomatique(TypeExportAsciiAutomatique AType);
QString NomImportAsciiAutomatique(TypeImportAsciiAutomatique AType);

struct TParametresExportAutoSemravel {
    QString Repertoire;
    bool Actif = false;
    TypeFrequenceImportExport Frequence = TypeFrequenceImportExport::FE_Fermeture;
    TDateTime Heure = 0;     // time of day
    int32_t Intervalle = 0;  // between runs
    TypeGestionGroupeExportVersSemravel GestionGroupe = TypeGestionGroupeExportVersSemravel::GGEP_Suppression;
};

struct TParametresExportAutoSQL {
    QString Repertoire;
    bool Actif = false;
    TypeFrequenceImportExport Frequence = TypeFrequenceImportExport::FE_Fermeture;
    TDateTime Heure = 0;
    int32_t Intervalle = 0;
    TypeFormatSpecifiqueSQL Format = TypeFormatSpecifiqueSQL::FSSQL_Aucun;
    QString NomFichier;
    TypeEncodageFichier Encodage = TypeEncodageFichier::TEF_Utf8;
};

struct TParametresExportAutoASCII {
    QString NomFormat;  // the saved export settings to use
    QString Repertoire;
    QString NomFichier;
    QString Extension;
    bool Actif = false;
    TypeFrequenceImportExport Frequence = TypeFrequenceImportExport::FE_Fermeture;
    TDateTime Heure = 0;
    int32_t Intervalle = 0;
};

struct TParametresImportAutoASCII {
    QString NomFormat;
    QString Repertoire;
    bool Actif = false;
    TypeFrequenceImportExport Frequence = TypeFrequenceImportExport::FE_Fermeture;
    TDateTime Heure = 0;
    int32_t Intervalle = 0;
};

struct TParametresExportAutoICAL {
    QString Repertoire;
    QString NomFichier;
    QString Extension;
    bool Actif = false;
    TypeFrequenceImportExport Frequence = TypeFrequenceImportExport::FE_Fermeture;
    TDateTime Heure = 0;
    int32_t Intervalle = 0;
    bool NomFichierAvecUID = false;
    bool NomFichierAvecCleUnique = false;
};

struct TypeParametresSauvegarde {
    bool SauvegardeActive = false;
    uint32_t FrequenceSauvegarde = 0;  // hours
    QString RepertoireSauvegarde;
    TDateTime DateProchaineSauvegarde = 0;
    void SetDateProchaineSauvegarde(TDateTime ADate) { DateProchaineSauvegarde = ADate; }
};

struct TypeParametresArchivage {
    bool ArchivageActif = false;
    bool AvecFichierExterne = false;
    TDateTime HeureArchivage = 0;
    uint32_t NombreArchives = 0;
    QString RepertoireArchivage;
    TDateTime DateProchainArchivage = 0;
    void SetDateProchainArchivage(TDateTime ADate) { DateProchainArchivage = ADate; }
};

struct TypeSauvegardeAutomatique {
    bool Active = false;
    QString Repertoire;
    uint32_t Frequence = 0;  // a code: see FrequenceSauvegardeEnHeures
    TDateTime DateProchaine = 0;
};

using TArrayParametresExportAutoASCII = std::array<TParametresExportAutoASCII, cNombreExportsAscii>;
using TArrayParametresImportAutoASCII = std::array<TParametresImportAutoASCII, cNombreImportsAscii>;
using TArrayParametresExportAutoICAL = std::array<TParametresExportAutoICAL, cNombreExportsICAL>;

// Hours between automatic saves for a frequency code: 1 → 2, 2 → 4, 3 → 6, 4 → 12,
// 5 → 24, any other → 1.
uint32_t FrequenceSauvegardeEnHeures(uint32_t ACode);

class TParametresTaches : public TParametresBaseOV {
    ORV_CLASSE(TParametresTaches, TParametresBaseOV)
public:
    enum : uint32_t {
        cCmdExportAutoSemravel = 0,
        cCmdSauvegardeServeur = 1,
        cCmdArchivageServeur = 2,
        cCmdExportAutoASCII = 3,
        cCmdImportAutoASCII = 4,
        cCmdExportAutoSQL = 5,
        cCmdExportAutoICAL = 6
    };

    // Every default; backup, archiving and automatic save for the base file the
    // persistence names (an empty path without a persistence).
    void InitialiserValeurs() override;
    // Each command overwrites the fields it names and keeps the others; the array
    // commands look their names up for every kind in turn ("AC2" is kind 2's Actif).
    void AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) override;

    // "ORV_PARAM_BASES_TACHES", one row; the iCal exports, the SQL encoding and the
    // automatic save have no column.
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t ALigne) override;

    // Reading. A kind out of range gives a default record.
    const TParametresExportAutoSQL& ExportAutoSQL() const { return FExportAutoSQL; }
    const TParametresExportAutoSemravel& ExportAutoSemravel() const { return FExportAutoSemravel; }
    TParametresExportAutoASCII GetExportAutoASCII(TypeExportAsciiAutomatique ATypeExport) const;
    TParametresExportAutoICAL GetExportAutoICAL(TypeGenreRessourceGrilleImp ATypeExport) const;
    TParametresImportAutoASCII GetImportAutoASCII(TypeImportAsciiAutomatique ATypeImport) const;
    // The stored records of one kind without copying them (the scheduler reads all 44 at
    // every refresh); nil for a kind out of range.
    const TParametresExportAutoASCII* ExportAutoASCII(TypeExportAsciiAutomatique ATypeExport) const {
        return size_t(ATypeExport) < FExportsAutoASCII.size() ? &FExportsAutoASCII[size_t(ATypeExport)]
                                                              : nullptr;
    }
    const TParametresImportAutoASCII* ImportAutoASCII(TypeImportAsciiAutomatique ATypeImport) const {
        return size_t(ATypeImport) < FImportsAutoASCII.size() ? &FImportsAutoASCII[size_t(ATypeImport)]
                                                              : nullptr;
    }
    const TParametresExportAutoICAL* ExportAutoICAL(TypeGenreRessourceGrilleImp ATypeExport) const {
        return size_t(ATypeExport) < FExportsAutoICAL.size() ? &FExportsAutoICAL[size_t(ATypeExport)]
                                                             : nullptr;
    }
    const TypeParametresSauvegarde& SauvegardeServeur() const { return FSauvegardeServeur; }
    const TypeParametresArchivage& ArchivageServeur() const { return FArchivageServeur; }
    const TypeSauvegardeAutomatique& SauvegardeAutomatique() const { return FSauvegardeAutomatique; }

    // Setters of whole records: nothing when no field differs (texts exactly, times to
    // the millisecond); otherwise the record is stored and, unless the base does not
    // record, one command carries the fields that differ. A kind out of range is ignored.
    void SetExportAutoSemravel(const TParametresExportAutoSemravel& AValeur);
    void SetSauvegardeServeur(const TypeParametresSauvegarde& AValeur);
    void SetArchivageServeur(const TypeParametresArchivage& AValeur);
    void SetExportAutoASCII(TypeExportAsciiAutomatique ATypeExport,
                            const TParametresExportAutoASCII& AValeur);
    void SetImportAutoASCII(TypeImportAsciiAutomatique ATypeImport,
                            const TParametresImportAutoASCII& AValeur);
    void SetExportAutoSQL(const TParametresExportAutoSQL& AValeur);
    void SetExportAutoICAL(TypeGenreRessourceGrilleImp ATypeExport, const TParametresExportAutoICAL& AValeur);

    // The automatic save belongs to this server alone: its changes are kept but never
    // recorded.
    void SetSauvegardeAutoActive(bool AValeur);
    void SetSauvegardeAutoRepertoire(const QString& AValeur);
    void SetSauvegardeAutoFrequence(uint32_t AValeur);
    void SetSauvegardeAutoDateProchaine(TDateTime AValeur);

    // Defaults, each also used alone by the administration and the base's creation.
    void InitialiserExportAutoSQL();
    void InitialiserExportAutoSemravel();
    void InitialiserExportsAutoASCII();
    void InitialiserImportsAutoASCII();
    // Every kind into the "ICAL" folder of the data folder.
    void InitialiserExportsAutoICAL();
    // Backup and archive folders beside the base file ACheminBase: <folder>/Sauvegardes_<name>
    // and <folder>/Archives_<name>. The next archiving is today at 08:00, or tomorrow
    // when that is not later than now.
    void InitialiserSauvegardeEtArchivage(const QString& ACheminBase);
    // Saves into the base file's folder, the first one an hour from now (a minute with
    // the debugging switch SauvegardeEnMinutes).
    void InitialiserSauvegardeAutomatique(const QString& ACheminBase);

    // The check every writer of these folders makes: the folder as an absolute path when
    // it lies under the running program's data folder (a relative name is taken from
    // there) or in the base file's folder; empty otherwise.
    QString RepertoireConfine(const QString& ARepertoire);
    // A file name inside such a folder: empty when the folder fails the check or the
    // name is absolute or leads out of it.
    QString FichierConfine(const QString& ARepertoire, const QString& ANomFichier);

private:
    TParametresExportAutoSQL FExportAutoSQL;
    TParametresExportAutoSemravel FExportAutoSemravel;
    TArrayParametresExportAutoASCII FExportsAutoASCII;
    TArrayParametresExportAutoICAL FExportsAutoICAL;
    TArrayParametresImportAutoASCII FImportsAutoASCII;
    TypeParametresSauvegarde FSauvegardeServeur;
    TypeParametresArchivage FArchivageServeur;
    TypeSauvegardeAutomatique FSauvegardeAutomatique;
};

}  // namespace orv
