// The study programmes as a table: curricula, modules, the links between them, the
// subjects each brings (compulsory or elective, with credits and an optional label grouping
// subjects to choose from) and the hours each subject brings per course type. The export
// writes one line per curriculum-module-subject combination; the import finds or creates
// what each line names, through the curricula services.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/ChampsOV.h"
#include "exchange/planning/ExportUtilitaires.h"
#include "exchange/planning/ImportExportOV.h"
#include "model/planning/MatiereCursus.h"

namespace orv {

class TRechercheCreationOV;

class TExportCursusEtModules : public TExportOV {
public:
    using TExportOV::TExportOV;

    // One line of the export: 0 stands for none; a label without subject entry is a label line.
    struct TCursusModuleApport {
        uint32_t NumCursus = 0, NumModule = 0, NumLibelle = 0, NumMatiere = 0;
    };

    void DeclarerChamps() override;
    void InitialiserExport(TCibleExport& ACible) override;
    bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) override;
    void FinaliserExport() override;
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override;

    // The 11 fixed rows, one per course type of ABase, the subject's sub-rows after "MATIERE".
    static TListeViewImportExportChamps ConstruireListeViewChamps(TBaseXiOV* ABase);
    // The entries in export order.
    const std::vector<TCursusModuleApport>& Entrees() const { return FListeTriplet; }

private:
    void AjouterApports(uint32_t ACursus, uint32_t AModule, uint32_t AElement, TypeGenreApport AGenre,
                        bool& AAjoute);

    std::vector<TCursusModuleApport> FListeTriplet;
    int FCptCursus = 1, FCptModule = 1, FCptApport = 1;
    std::vector<uint32_t> FListeModuleDejaTraite;
    TChampExportString *FNumero = nullptr, *FCurCode = nullptr, *FCurNom = nullptr, *FModCode = nullptr,
                       *FModNom = nullptr, *FNature = nullptr;
    TChampExportMatieres* FMatiere = nullptr;
    TChampExportDouble* FECTS = nullptr;
    struct TDureeType {
        uint32_t NumeroTypologie;
        TChampExportDureeOV* Duree;
    };
    std::vector<TDureeType> FDurees;
};

class TImportCursusEtModules : public TImportOV {
public:
    using TImportOV::TImportOV;
    ~TImportCursusEtModules() override;

    void DeclarerChamps() override;
    void InitialiserImport(TCorrespondanceImport& ACorresp) override;
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
    // In a dry run every line is accepted. Otherwise false when the subject, module or
    // curriculum can be neither found nor created, or their link fails.
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;

    // The 11 fixed rows and one per course type of ABase.
    static TListeViewImportExportChamps ConstruireListeViewChamps(TBaseXiOV* ABase);

private:
    struct DureeParTypologie {
        uint32_t NumeroTypologie;
        TChampImportDureeOV* Duree;
    };

    std::unique_ptr<TRechercheCreationOV> FRecherche;
    TChampImportString *FCursusNom = nullptr, *FCursusCode = nullptr, *FModuleNom = nullptr,
                       *FModuleCode = nullptr, *FMatiereNom = nullptr, *FMatiereCode = nullptr,
                       *FMatiereId = nullptr;
    TChampImportDouble* FMatECTS = nullptr;
    TChampImportEnumere* FNature = nullptr;
    std::vector<DureeParTypologie> FDuree;
    uint32_t FNumLib = 0;  // the current label, carried from line to line
};

}  // namespace orv
