// The subjects' tables of the catalogue. "Matieres" carries the subject records: the
// export one line per subject sorted by label and code (one per family when the families
// go one per line), the import finds or creates each subject by identifier or label and
// code and changes each differing field through its own service call. "MatieresPerso."
// carries, for a degree group, TD or Option and a subject it follows in a course, the
// subject whose label that resource shows instead.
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

// The codes a refused line gives the error handler.
inline constexpr TypeCodeValidationImportExport cCodeMatiereIntrouvable = 150;  // no subject found nor made
inline constexpr TypeCodeValidationImportExport cCodeMatiereRefusee = 151;      // a change refused
inline constexpr TypeCodeValidationImportExport cCodeCoefficientRefuse = 152;
inline constexpr TypeCodeValidationImportExport cCodePromotionIntrouvable =
    190;  // no degree group, TD or Option

// A coefficient as the subject keeps it: hundredths, to the nearest (a half to the even one).
uint32_t CoefficientEnCentiemes(double ACoefficient);

class TExportMatiere : public TExportOV {
public:
    using TExportOV::TExportOV;

    void DeclarerChamps() override;
    void InitialiserExport(TCibleExport& ACible) override;
    bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) override;
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override;

    static TListeViewImportExportChamps ConstruireListeViewChamps(bool ASurModeAutomatique);

private:
    std::vector<uint32_t> FListeMatiere;  // by label and code
    int FNumSousLigne = 1, FNbLignes = 1;
    TChampExportString *FNumero = nullptr, *FLibLong = nullptr;
    TChampExportMatieres* FMatiere = nullptr;
    TChampExportFamillesOV* FFamilles = nullptr;
    TChampExportDureeOV *FMHJ = nullptr, *FMHH = nullptr;
    TChampExportDouble* FCoeff = nullptr;  // with ACTIVATIONCFA only
};

class TImportMatiere : public TImportPersonneOV {
public:
    using TImportPersonneOV::TImportPersonneOV;

    void DeclarerChamps() override;
    // In a dry run every line is accepted. Otherwise false, with the code given to the
    // handler, when no subject is found or made (150), a change is refused (151) or the
    // coefficient is refused (152).
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;

    static const std::vector<TypeViewImportExportPRS>& ListeViewChamps();

private:
    bool Refuser(TypeCodeValidationImportExport ACode, int ANumeroLigne,
                 const TypeHandlerImportExport& AHandler);

    // The identifier is the inherited FIdent ("ID_EXT").
    TChampImportString *FLibelle = nullptr, *FNewIdent = nullptr, *FCode = nullptr, *FLibLong = nullptr;
    TChampImportDureeOV *FMHJ = nullptr, *FMHH = nullptr;
    TChampImportDouble* FCoeff = nullptr;
};

class TExportMatierePerso : public TExportOV {
public:
    using TExportOV::TExportOV;

    void DeclarerChamps() override;
    // The list is built once per export object.
    void InitialiserExport(TCibleExport& ACible) override;
    bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) override;
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override;

    static TListeViewImportExportChamps ConstruireListeViewChamps(bool ASurModeAutomatique);

    // One line of the export.
    struct TExpMatPerso {
        uint32_t NumeroRessource = 0;
        uint32_t NumeroRelResMat = 0;  // the resource-subject relation, 0 when none
        uint32_t NumeroMatiere = 0;
    };
    const std::vector<TExpMatPerso>& ListeRessources() const { return FListeRessources; }

private:
    // The degree groups (and, for an automatic export, their parts) with each subject their
    // courses follow.
    void ListerMatieresPersonnalisees();
    std::vector<TExpMatPerso> FListeRessources;
    TChampExportString* FNumero = nullptr;
    TChampExportPromotions* FPromos = nullptr;
    TChampExportMatieres *FMatiere = nullptr, *FMatPerso = nullptr;
};

class TImportMatierePerso : public TImportPersonneOV {
public:
    using TImportPersonneOV::TImportPersonneOV;

    void DeclarerChamps() override;
    // In a dry run every line is accepted. Otherwise false, with the code given to the
    // handler, when no degree group, TD or Option (190) or no subject (150) is found or made.
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;

    static const std::vector<TypeViewImportExportPRS>& ListeViewChamps();

private:
    bool Refuser(TypeCodeValidationImportExport ACode, int ANumeroLigne,
                 const TypeHandlerImportExport& AHandler);

    TChampImportString *FIdMat = nullptr, *FNomMat = nullptr, *FCodeMat = nullptr, *FIdClasse = nullptr,
                       *FMatPerso = nullptr;
    TChampImportDiplomeOV *FNomClasse = nullptr, *FCodeClasse = nullptr;
};

}  // namespace orv
