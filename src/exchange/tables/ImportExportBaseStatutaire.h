// The teachers' statutory base in the catalogue: one line per teacher with its yearly and
// monthly service, status and coefficient, overtime mode and T1 maxima; the import only
// updates teachers it finds by name and first name, through the resource service.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/ChampsOV.h"
#include "exchange/planning/ExportUtilitaires.h"
#include "exchange/planning/ImportExportOV.h"

namespace orv {

class TRechercheCreationOV;

// The codes an import of the statutory base hands its caller's handler.
inline constexpr TypeCodeValidationImportExport CVIE_StatutaireRefuse = 200;       // the write refused
inline constexpr TypeCodeValidationImportExport CVIE_ProfesseurIntrouvable = 201;  // no such teacher

class TExportBaseStatutaire : public TExportOV {
public:
    using TExportOV::TExportOV;

    void DeclarerChamps() override;
    void InitialiserExport(TCibleExport& ACible) override;
    bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) override;
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override;

    // The 16 rows, the teacher's sub-rows after "Profs".
    static TListeViewImportExportChamps ConstruireListeViewChamps(bool ASurModeAutomatique);

private:
    std::vector<uint32_t> FListeProfs;
    bool FActualisee = false;
    TChampExportString *FNumero = nullptr, *FMode = nullptr, *FStatut = nullptr;
    TChampExportEnseignants* FProf = nullptr;
    TChampExportDureeOV *FApport = nullptr, *FApportMensuel = nullptr, *FMaxHebdo = nullptr,
                        *FMaxCycle = nullptr;
    TChampExportInteger* FNbMois = nullptr;
    TChampExportDouble* FCoeff = nullptr;
};

class TImportBaseStatutaire : public TImportOV {
public:
    using TImportOV::TImportOV;
    ~TImportBaseStatutaire() override;

    void DeclarerChamps() override;
    void InitialiserImport(TCorrespondanceImport& ACorresp) override;
    // In a dry run every line is accepted. Otherwise false, with code 201, when no teacher
    // has that name and first name, and with code 200 when its write is refused; a line
    // equal to the stored values is accepted and changes nothing.
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}

    static const std::vector<TypeViewImportExportPRS>& ListeViewChamps();

private:
    uint32_t ChercherProfesseur(const TCorrespondanceImport& ACorresp) const;
    // False when the write was refused; AModifie when something was written.
    bool MettreAJour(uint32_t AProf, const TCorrespondanceImport& ACorresp, bool& AModifie);

    std::unique_ptr<TRechercheCreationOV> FRecherche;
    TChampImportString *FNom = nullptr, *FCivil = nullptr, *FPrenom = nullptr, *FMode = nullptr,
                       *FStatut = nullptr;
    TChampImportInteger* FNbMois = nullptr;
    TChampImportDuree *FApport = nullptr, *FT1 = nullptr, *FT3 = nullptr, *FMaxHebdo = nullptr,
                      *FMaxCycle = nullptr, *FAMensuel = nullptr;
};

}  // namespace orv
