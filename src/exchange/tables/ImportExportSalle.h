// The rooms' table of the catalogue: the export writes one line per room (one per family
// line when the families go one per line); the import finds or creates each room by
// identifier, name and code, changes only what differs through the room and resource
// services, and puts it in the room group its name carries ("<group>room").
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/ChampsOV.h"
#include "exchange/planning/ExportUtilitaires.h"
#include "exchange/planning/ImportExportOV.h"
#include "exchange/tables/ImportPersonne.h"

namespace orv {

class TExportSalle : public TExportOV {
public:
    using TExportOV::TExportOV;

    // SITE only while the base manages sites.
    void DeclarerChamps() override;
    // An automatic run takes every room in the order of kind, name and code; a client's
    // export the extracted and visible ones, rooms alone before those of a group.
    void InitialiserExport(TCibleExport& ACible) override;
    bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) override;
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override;

    // The 18 rows; in automatic mode the six occupation rows are empty slots.
    static TListeViewImportExportChamps ConstruireListeViewChamps(bool ASurModeAutomatique);

private:
    void RemplirLigne(TCibleExport& ACible);

    std::vector<uint32_t> FListeSalles;
    int FCptSsLigne = 1;  // the line of the current room, from 1
    TChampExportString *FNumero = nullptr, *FIdent = nullptr, *FProprio = nullptr;
    TChampExportSalleOV *FCode = nullptr, *FNom = nullptr;
    TChampExportLibelleSalleOV* FLibLong = nullptr;
    TChampExportFamillesOV* FFamilles = nullptr;
    TChampExportInteger *FCapacite = nullptr, *FNombre = nullptr;
    TChampExportBoolean* FResa = nullptr;
    TChampExportSiteOV* FSite = nullptr;  // while sites are managed
};

class TImportSalle : public TImportPersonneOV {
public:
    using TImportPersonneOV::TImportPersonneOV;

    void DeclarerChamps() override;
    // In a dry run every line is accepted and nothing changes. Otherwise false without
    // identifier and name, when no room can be found or made (found by identifier with
    // both another name and another code), or when a change is refused.
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;

    static const std::vector<TypeViewImportExportPRS>& ListeViewChamps();

private:
    // False when a service refused a change; AModifie when the room changed.
    bool MettreAJour(uint32_t ASalle, bool ACree, const TCorrespondanceImport& ACorresp, bool& AModifie);

    TChampImportSalle *FNomSalle = nullptr, *FCode = nullptr;
    TChampImportString *FNewId = nullptr, *FLibLong = nullptr, *FSite = nullptr;
    TChampImportInteger *FCapacite = nullptr, *FNombre = nullptr;
    TChampImportProprietaireOV* FProprio = nullptr;
    TChampImportBoolean* FResa = nullptr;
};

}  // namespace orv
