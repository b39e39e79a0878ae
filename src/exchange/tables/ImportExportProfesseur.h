// The teachers' table of the catalogue: the export writes one line per teacher (one per
// family when the families go one per line), the import finds or creates each teacher by
// CAS identifier, identifier or name and changes only what differs, through the services.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/ChampsOV.h"
#include "exchange/planning/ExportUtilitaires.h"
#include "exchange/planning/ImportExportOV.h"
#include "exchange/tables/ImportPersonne.h"

namespace orv {

class TRechercheCreationOV;

class TExportProfesseur : public TExportOV {
public:
    using TExportOV::TExportOV;

    void DeclarerChamps() override;
    void InitialiserExport(TCibleExport& ACible) override;
    bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) override;
    // Always empty: no display column stands for several fields here.
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override;

    // The 48 rows the dialogs show; in automatic mode the occupation rows are left as empty
    // slots, so that no column is offered for them.
    static TListeViewImportExportChamps ConstruireListeViewChamps(bool ASurModeAutomatique);

private:
    void RemplirLigne(TCibleExport& ACible);

    std::vector<uint32_t> FListeProfs;
    int FCptSsLigne = 1;  // the line of the current teacher, from 1
    TChampExportString* FNumero = nullptr;
    TChampExportEnseignants* FProf = nullptr;
    TChampExportString *FNomJF = nullptr, *FEmail = nullptr, *FCP = nullptr, *FFixe = nullptr,
                       *FIdCnx = nullptr, *FVille = nullptr, *FPays = nullptr;
    TChampExportProvinceOV* FProvince = nullptr;  // the Italian version only
    TChampExportDate* FDDN = nullptr;
    TChampExportString* FAdr[4] = {};
    TChampExportPortableOV *FPortable = nullptr, *FIndicTel = nullptr;
    TChampExportFamillesOV* FFamilles = nullptr;
    TChampExportDureeOV *FApport = nullptr, *FMHJ = nullptr, *FMHH = nullptr;
    TChampExportMatieres* FMatiere = nullptr;
    TChampExportPromotions* FDiplomes = nullptr;
    // Outside automatic runs only.
    TChampExportDureeOV *FTotal = nullptr, *FPond = nullptr, *FEcart = nullptr;
};

class TImportProfesseur : public TImportPersonneOV {
public:
    using TImportPersonneOV::TImportPersonneOV;

    void DeclarerChamps() override;
    // In a dry run every line is accepted and nothing changes. Otherwise false when no
    // teacher can be found or made, or when a change of identifier or record is refused.
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;

    // The import's rows of the catalogue and their categories.
    static const std::vector<TypeViewImportExportPRS>& ListeViewChamps();
    static const std::vector<TypeViewImportExportChampCategorie>& Categories();

private:
    bool MettreAJour(uint32_t AProf, const TCorrespondanceImport& ACorresp, bool& AModifie, bool& AErreurCAS);
    bool LierMatieres(uint32_t AProf, const TCorrespondanceImport& ACorresp);

    TChampImportString *FNewId = nullptr, *FNewCAS = nullptr, *FNomJF = nullptr, *FPrenom = nullptr,
                       *FCode = nullptr, *FEmail = nullptr, *FCP = nullptr, *FFixe = nullptr,
                       *FPort = nullptr, *FIdCnx = nullptr, *FMDP = nullptr, *FCivil = nullptr,
                       *FVille = nullptr, *FPays = nullptr;
    TChampImportString* FProvince = nullptr;  // the Italian version only
    TChampImportString* FAdr[4] = {};
    TChampImportDate* FDDN = nullptr;
    TChampImportDuree* FApport = nullptr;
    TChampImportDureeOV *FMHJ = nullptr, *FMHH = nullptr;
    TChampImportListe *FMatiereNom = nullptr, *FMatiereCode = nullptr, *FMatiereID = nullptr;
};

}  // namespace orv
