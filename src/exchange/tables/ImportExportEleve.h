// The students' table of the catalogue: the export writes one line per student (one per
// family when the families go one per line) with its degree groups and its first two
// responsibles; the import finds or creates each student by CAS identifier, identifier or
// name, changes only what differs, assigns it to the degree groups of the line and finds or
// creates its responsibles, every change through the students' services.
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
struct TypeEleve;

class TExportEleve : public TExportOV {
public:
    using TExportOV::TExportOV;

    void DeclarerChamps() override;
    void InitialiserExport(TCibleExport& ACible) override;
    bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) override;
    // Always empty: no display column stands for several fields here.
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override;

    // The 81 rows with the sub-rows of the student and of its degree groups.
    static TListeViewImportExportChamps ConstruireListeViewChamps(bool ASurModeAutomatique);

private:
    // The export fields of one responsible, in the order of its columns.
    struct TChampsResponsable {
        TChampExportString *Civilite = nullptr, *Nom = nullptr, *Prenom = nullptr;
        TChampExportParenteOV* Parente = nullptr;
        TChampExportProfessionOV* Profession = nullptr;
        TChampExportSituationOV* Situation = nullptr;
        TChampExportString* Adresse[4] = {};
        TChampExportString *CodePostal = nullptr, *Ville = nullptr;
        TChampExportProvinceOV* Province = nullptr;  // Italian version only
        TChampExportString *Pays = nullptr, *Email = nullptr, *Fixe = nullptr;
        TChampExportPortableOV *Portable = nullptr, *IndPort = nullptr;
        TChampExportString* Bureau = nullptr;
        TChampExportBoolean *SMS = nullptr, *Courrier = nullptr;
    };
    void DeclarerResponsable(const QString& APrefixe, TChampsResponsable& AChamps);
    void RemplirLigne(TCibleExport& ACible);
    // AResponsable 0: empty texts and false flags.
    void RemplirResponsable(TChampsResponsable& AChamps, uint32_t AResponsable, uint32_t ALienParente);

    std::vector<uint32_t> FListeEtudiants;
    int FCptSsLigne = 1;  // the line of the current student, from 1
    TChampExportString* FNumero = nullptr;
    TChampExportEtudiants* FEleve = nullptr;
    TChampExportString *FNomJF = nullptr, *FLieuNaiss = nullptr, *FNation = nullptr, *FEmail = nullptr,
                       *FCP = nullptr, *FVille = nullptr, *FPays = nullptr, *FFixe = nullptr,
                       *FNumNation = nullptr, *FCursus = nullptr, *FIdCnx = nullptr;
    TChampExportString* FAdr[4] = {};
    TChampExportDate* FDDN = nullptr;
    TChampExportSexe* FSexe = nullptr;
    TChampExportProvinceOV* FProvince = nullptr;
    TChampExportPortableOV *FPortable = nullptr, *FIndicTel = nullptr;
    TChampExportPromotionsDEleve* FPromotions = nullptr;
    TChampExportBoolean* FRedoublant = nullptr;
    TChampExportAdmissionOV* FAdmission = nullptr;
    TChampExportFamillesOV* FFamilles = nullptr;
    TChampsResponsable FResp[2];
};

class TImportEleve : public TImportPersonneOV {
public:
    using TImportPersonneOV::TImportPersonneOV;

    using TImportResponsable = TChampsResponsable;

    void DeclarerChamps() override;
    void PreparerImport(TOptionsFormatImportExport& AOptions) override;
    // In a dry run every line is accepted and nothing changes. Otherwise false when no
    // student can be found or made, or when a change of the student is refused (a refused
    // CAS identifier excepted) or its national number belongs to another student.
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;

    // The import's rows of the catalogue and their categories.
    static const std::vector<TypeViewImportExportPRS>& ListeViewChamps();
    static const std::vector<TypeViewImportExportChampCategorie>& Categories();

private:
    // The student the line names; 0 when none. ACree and AHomonyme tell how it was made.
    uint32_t TrouverEleve(const TCorrespondanceImport& ACorresp, bool& ACree, bool& AHomonyme);
    uint32_t TrouverOuCreerParNom(const TCorrespondanceImport& ACorresp, bool& ACree, bool& AHomonyme);
    // False when the line's student found by an identifier is another one by name and date.
    bool MemePersonne(const TypeEleve& AEleve, const TCorrespondanceImport& ACorresp) const;
    bool MettreAJour(uint32_t AEleve, const TCorrespondanceImport& ACorresp, bool& AModifie,
                     bool& AErreurCAS);
    // True when an assignment was created.
    bool Affecter(uint32_t AEleve, const TCorrespondanceImport& ACorresp);
    void ImporterResponsable(uint32_t AEleve, const TImportResponsable& AResp,
                             const TCorrespondanceImport& ACorresp);
    void RetirerDesPromotions(uint32_t AEleve);
    // The service's call; false when it refused or is missing.
    template <class I, class F>
    bool Appeler(F&& AAppel);

    TChampImportString *FNewCAS = nullptr, *FIdCnx = nullptr, *FMdp = nullptr, *FNewId = nullptr,
                       *FCivilite = nullptr, *FNomJF = nullptr, *FPrenom = nullptr, *FLieuNaiss = nullptr,
                       *FNation = nullptr, *FEmail = nullptr, *FCodePostal = nullptr, *FVille = nullptr,
                       *FProvince = nullptr, *FPays = nullptr, *FNumNation = nullptr, *FCursus = nullptr,
                       *FAdmission = nullptr;
    TChampImportString* FAdresse[4] = {};
    TChampImportDate* FDateNaiss = nullptr;
    TChampImportSexe* FSexe = nullptr;
    TChampImportTelephone *FTelFixe = nullptr, *FPortable = nullptr;
    TChampImportPromotionsOV *FDiplomeCode = nullptr, *FDiplomeNom = nullptr;
    TChampImportListeDate *FDiplomeDtDeb = nullptr, *FDiplomeDtFin = nullptr;
    TChampImportListe* FDiplomeID = nullptr;
    TChampImportBoolean* FRedouble = nullptr;
    TImportResponsable Resp1, Resp2;
    bool FDetruireAffectationEtudiant = false;
};

}  // namespace orv
