// The responsibles of the students as a table of their own: the export writes one line per
// responsible in name order; the import finds each by name and first names, creates it when
// there is not exactly one, and rewrites its record when a given value differs. The links
// to the students are the students' table's.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/ChampsOV.h"
#include "exchange/planning/ImportExportOV.h"
#include "exchange/tables/ImportPersonne.h"

namespace orv {

class TExportParent : public TExportOV {
public:
    using TExportOV::TExportOV;

    void DeclarerChamps() override;
    void InitialiserExport(TCibleExport& ACible) override;
    bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) override;
    // Always empty: no display column stands for several fields here.
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override;

private:
    std::vector<uint32_t> FListeParents;
    TChampExportString *FNumero = nullptr, *FCivilite = nullptr, *FNom = nullptr, *FPrenom = nullptr,
                       *FCP = nullptr, *FVille = nullptr, *FPays = nullptr, *FEmail = nullptr,
                       *FFixe = nullptr, *FBureau = nullptr;
    TChampExportString* FAdr[4] = {};
    TChampExportProfessionOV* FProfession = nullptr;
    TChampExportSituationOV* FSituation = nullptr;
    TChampExportProvinceOV* FProvince = nullptr;  // the Italian version only
    TChampExportPortableOV *FPortable = nullptr, *FIndPort = nullptr;
    TChampExportBoolean *FSMS = nullptr, *FCourrier = nullptr;
};

class TImportParent : public TImportPersonneOV {
public:
    using TImportPersonneOV::TImportPersonneOV;

    void DeclarerChamps() override;
    // In a dry run every line is accepted and nothing changes. Otherwise false when no
    // responsible can be found or made, or when its rewrite is refused.
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;

    // The 21 rows of both catalogues and their categories.
    static const std::vector<TypeViewImportExportPRS>& ListeViewChamps();
    static const std::vector<TypeViewImportExportChampCategorie>& Categories();

private:
    // The only responsible of the line's name and first names, else a new one (ACree); 0
    // when the service refuses.
    uint32_t TrouverOuCreer(bool& ACree);

    TChampsResponsable FChamps;
};

}  // namespace orv
