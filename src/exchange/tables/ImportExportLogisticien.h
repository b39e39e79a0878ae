// The room attendants' table of the catalogue: the export writes one line per attendant
// with the rooms in his charge ("<group>room" for a room of a group); the import finds
// him by CAS identifier or by name, creates him when missing, changes what differs through
// the staff service and gives him the rooms it names, made where missing.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/ExportUtilitaires.h"
#include "exchange/planning/ImportExportOV.h"

namespace orv {

class TRechercheCreationOV;

class TExportLogisticien : public TExportOV {
public:
    using TExportOV::TExportOV;

    void DeclarerChamps() override;
    // Every attendant, in ascending number.
    void InitialiserExport(TCibleExport& ACible) override;
    bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) override;
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override;

    static TListeViewImportExportChamps ConstruireListeViewChamps(bool ASurModeAutomatique);

private:
    std::vector<uint32_t> FListePersonnes;
    TChampExportString *FNumero = nullptr, *FCivilite = nullptr, *FNom = nullptr, *FPrenom = nullptr,
                       *FCAS = nullptr, *FEmail = nullptr, *FFixe = nullptr, *FMobile = nullptr;
    TChampExportListeSimple* FSalles = nullptr;
};

class TImportLogisticien : public TImportOV {
public:
    explicit TImportLogisticien(TBaseXiOV* ABase = nullptr);
    ~TImportLogisticien() override;

    void DeclarerChamps() override;
    void InitialiserImport(TCorrespondanceImport& ACorresp) override;
    // In a dry run every line is accepted. Otherwise false only when no attendant can be
    // found nor made; a refused change leaves its value and the line accepted.
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}

    static const std::vector<TypeViewImportExportPRS>& ListeViewChamps();

private:
    // The attendant the line names; 0 when none. ACree when made here.
    uint32_t TrouverOuCreer(const TCorrespondanceImport& ACorresp, bool& ACree);
    // AModifie when he changed, AErreurCAS when an identifier held by another was left.
    void MettreAJour(uint32_t APersonnel, const TCorrespondanceImport& ACorresp, bool& AModifie,
                     bool& AErreurCAS);
    void AssocierSalles(uint32_t APersonnel, const TCorrespondanceImport& ACorresp);

    std::unique_ptr<TRechercheCreationOV> FRecherche;
    TChampImportString *FCAS = nullptr, *FNom = nullptr, *FPrenom = nullptr, *FCivil = nullptr,
                       *FNewCAS = nullptr, *FEmail = nullptr;
    TChampImportTelephone *FFixe = nullptr, *FMobile = nullptr;
    TChampImportSalles* FSalles = nullptr;
};

}  // namespace orv
