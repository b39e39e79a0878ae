// The groups' table of the catalogue and the import of the links between TD and Option
// parts. The groups' export walks the group entries of the resource-relation table, one
// line per group and, when the target deploys resources, one per component after it; the
// import finds or creates the group and the degree group, TD or Option it names as a
// component, and relates them. The links' import links two parts of one degree group,
// adding to, replacing per degree group or replacing all the links there were.
#pragma once

#include <QString>
#include <cstdint>
#include <set>
#include <vector>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/ChampsOV.h"
#include "exchange/planning/ExportUtilitaires.h"
#include "exchange/planning/ImportExportOV.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "exchange/tables/ImportPersonne.h"

namespace orv {

class TExportGroupe : public TExportOV {
public:
    using TExportOV::TExportOV;

    void DeclarerChamps() override;
    void InitialiserExport(TCibleExport& ACible) override;
    bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) override;
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override;

    // The 16 rows; in automatic mode the occupation rows are empty slots.
    static TListeViewImportExportChamps ConstruireListeViewChamps(bool ASurModeAutomatique);

private:
    void RemplirEffectifs(uint32_t ARessource, TCorrespondanceExport& ACorresp);

    std::vector<uint32_t> FRelations;  // the group entries, in the order of all entries
    size_t FRang = 0;
    uint32_t FGroupe = 0;       // the group of the current lines
    bool FGroupePasse = false;  // the current group and its components are passed over
    int FNumSsLigne = 0;
    TChampExportString *FNumero = nullptr, *FId = nullptr, *FCode = nullptr, *FNom = nullptr;
    TChampExportDiplomeOV *FCodeCompos = nullptr, *FNomCompos = nullptr;
    TChampExportInteger *FEffSaisi = nullptr, *FEffCalc = nullptr;
    TChampExportListeSimple* FIdEleve = nullptr;
};

class TImportGroupe : public TImportPersonneOV {
public:
    using TImportPersonneOV::TImportPersonneOV;

    void DeclarerChamps() override;
    // In a dry run every line is accepted. Otherwise false when the component or the group
    // can be neither found nor made, or when a change of the group is refused.
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}

    static const std::vector<TypeViewImportExportPRS>& ListeViewChamps();

private:
    // The identifier is the inherited FIdent ("ID_EXT"), the name FNom.
    TChampImportString *FNewId = nullptr, *FCode = nullptr;
    TChampImportInteger* FEffectif = nullptr;
    TChampImportDiplomeOV *FComposCode = nullptr, *FComposNom = nullptr;
};

class TImportLienTdOptions : public TImportPersonneOV {
public:
    using TImportPersonneOV::TImportPersonneOV;

    void DeclarerChamps() override;
    // The creation mode of the import's options.
    void PreparerImport(TOptionsFormatImportExport& AOptions) override;
    // With a total replacement, every link of the degree groups and their parts goes first;
    // never in a dry run.
    void InitialiserImport(TCorrespondanceImport& ACorresp) override;
    // In a dry run every line is accepted. Otherwise false when a part cannot be found or
    // made, when its two parts belong to two degree groups, or when the link is refused.
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}

    static const std::vector<TypeViewImportExportPRS>& ListeViewChamps();

    TypeModeCreationImport ModeCreation() const { return FModeCreationLiensImports; }
    void SetModeCreation(TypeModeCreationImport AMode) { FModeCreationLiensImports = AMode; }

private:
    // The degree group joins those met; with a partial replacement its links and those of
    // its parts go, once per import.
    void MarquerClasseTraitee(uint32_t AClasse);
    void SupprimerLiens(uint32_t ARessource);
    // The part of the identifier of AId, checked against its name and code; 0 and
    // ARefus when it has both another name and another code.
    uint32_t PartieParIdentifiant(TChampImportString* AId, TChampImportString* ANom,
                                  TChampImportString* ACode, const TCorrespondanceImport& ACorresp,
                                  bool& ARefus);
    uint32_t PartieDansClasse(uint32_t AClasse, const QString& ANomClasse, const QString& ACodeClasse,
                              TChampImportString* APartition, TChampImportString* AId,
                              TChampImportString* ANom, TChampImportString* ACode,
                              const TCorrespondanceImport& ACorresp);

    TChampImportString *FPromoId = nullptr, *FPromoNom = nullptr, *FPromoCode = nullptr;
    TChampImportString *FPartition1 = nullptr, *FPart1Id = nullptr, *FPart1Nom = nullptr,
                       *FPart1Code = nullptr;
    TChampImportString *FPartition2 = nullptr, *FPart2Id = nullptr, *FPart2Nom = nullptr,
                       *FPart2Code = nullptr;
    TypeModeCreationImport FModeCreationLiensImports = mciAjout;
    std::set<uint32_t> FTableClassesTraitees;
};

}  // namespace orv
