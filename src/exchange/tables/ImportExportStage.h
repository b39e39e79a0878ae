// The internships as three tables sharing one vocabulary of columns: the host companies
// with their contact person, the tutors (each in one company) and the internships (one
// student in one company under one tutor, with a subject and periods). A line of the
// internships can create or complete the company and the tutor it names before the
// internship itself. Every change goes through the services of companies, tutors and
// internships, each call on its own so that a refusal fails only its step.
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

// The 43 rows the six classes show; the internships' export inserts the student's sub-rows
// after "S_Eleve".
const std::vector<TypeViewImportExportPRS>& LignesViewStages();
TListeViewImportExportChamps ListeViewStages(bool AAvecEtudiant);

// "du 02/09/13 au 27/09/13; du ..." for the periods of AStage that start on or after the
// planning's first date.
QString TextePeriodesStage(TBaseXiOV& ABase, uint32_t AStage);
// The periods of such a text: pieces cut at ";", each "du <start> au <end>"; a piece
// without "au" or with an unreadable date is left out.
std::vector<std::pair<TDateTime, TDateTime>> LirePeriodesStage(const QString& ATexte);

class TExportStage : public TExportOV {
public:
    using TExportOV::TExportOV;

    void InitialiserExport(TCibleExport& ACible) override;
    bool ProchainTupleExport(TCibleExport& ACible, TCorrespondanceExport& ACorresp) override;
    TypeListeString GetNomRefChampsParNomColonneAffichage(const QString& ANomColonne) override;

protected:
    // The numbers to export, in the table's order.
    virtual std::vector<uint32_t> Lister() = 0;
    virtual void RemplirLigne(uint32_t ANumero) = 0;
    // The company group (with its RESPONSABLE composite) and the tutor group, added as
    // fields of the table or, with a composite's name, inside that composite.
    void DeclarerEntreprise(const QString& AComposite);
    void DeclarerMaitreDeStage(const QString& AComposite);
    // All values empty when the record cannot be read.
    void RemplirEntreprise(uint32_t AEntreprise);
    void RemplirMaitreDeStage(uint32_t AMaitre);

    TChampExportString* FNumero = nullptr;
    TChampExportString* FRaisonSoc = nullptr;

private:
    std::vector<uint32_t> FListe;
    std::vector<TChampExportString*> FEntreprise, FMaitre;  // in declaration order
    TChampExportProvinceOV* FProvince = nullptr;            // ITALIE only
};

class TExportEntreprise : public TExportStage {
public:
    using TExportStage::TExportStage;
    void DeclarerChamps() override;

protected:
    std::vector<uint32_t> Lister() override;
    void RemplirLigne(uint32_t ANumero) override;
};

class TExportMaitreDeStage : public TExportStage {
public:
    using TExportStage::TExportStage;
    void DeclarerChamps() override;

protected:
    std::vector<uint32_t> Lister() override;
    void RemplirLigne(uint32_t ANumero) override;
};

class TExportStagiaire : public TExportStage {
public:
    using TExportStage::TExportStage;
    void DeclarerChamps() override;

protected:
    std::vector<uint32_t> Lister() override;
    void RemplirLigne(uint32_t ANumero) override;

private:
    TChampExportEtudiants* FEleve = nullptr;
    TChampExportDate* FDDN = nullptr;
    TChampExportString *FDates = nullptr, *FSujet = nullptr;
};

class TImportStage : public TImportPersonneOV {
public:
    using TImportPersonneOV::TImportPersonneOV;

protected:
    // The company's fields of a full company line: separate, or inside the mandatory
    // composite of that name.
    void DeclarerEntreprise(const QString& AComposite);
    // The name and the four address parts that find a company, inside the mandatory
    // composite ENTREPRISE.
    void DeclarerRechercheEntreprise();
    void DeclarerMaitreDeStage(const QString& AComposite);

    // The company of the line by name, address lines 1 and 2, postal code and place; a
    // creation is counted under "Entreprise" as principal or not. 0 when none.
    uint32_t TrouverOuCreerEntreprise(const TCorrespondanceImport& ACorresp, bool APrincipal, bool& ACree);
    // Finds or creates the company, then writes every mapped value that differs.
    uint32_t ImporterEntreprise(const TCorrespondanceImport& ACorresp, bool APrincipal);
    uint32_t ImporterMaitreDeStage(uint32_t AEntreprise, const TCorrespondanceImport& ACorresp);
    // Nil for an empty name or a refused creation.
    uint32_t TrouverOuCreerActivite(const QString& ANom);
    uint32_t TrouverOuCreerFonction(const QString& ANom);
    uint32_t TrouverOuCreerMaitreDeStage(uint32_t AEntreprise, const QString& ANom, const QString& APrenoms,
                                         bool& ACree);

    TChampImportString *FRaisonSoc = nullptr, *FActivite = nullptr, *FApe = nullptr, *FEntCP = nullptr,
                       *FEntVille = nullptr, *FEntPays = nullptr, *FEntProvince = nullptr;
    TChampImportString* FEntAdr[4] = {};
    TChampImportTelephone *FEntFixe = nullptr, *FEntFax = nullptr, *FEntMobile = nullptr;
    TChampImportString *FRespCiv = nullptr, *FRespNom = nullptr, *FRespPrenom = nullptr,
                       *FRespFonction = nullptr, *FRespEmail = nullptr;
    TChampImportTelephone *FRespTel = nullptr, *FRespMobile = nullptr, *FRespFax = nullptr;
    TChampImportString *FMdsCiv = nullptr, *FMdsNom = nullptr, *FMdsPrenom = nullptr, *FMdsFonction = nullptr,
                       *FMdsEmail = nullptr;
    TChampImportTelephone *FMdsTel = nullptr, *FMdsMobile = nullptr, *FMdsFax = nullptr;
};

class TImportEntreprise : public TImportStage {
public:
    using TImportStage::TImportStage;
    void DeclarerChamps() override;
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;
};

class TIMportMaitreDeStage : public TImportStage {
public:
    using TImportStage::TImportStage;
    void DeclarerChamps() override;
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;
};

class TImportStagiaire : public TImportStage {
public:
    using TImportStage::TImportStage;
    void DeclarerChamps() override;
    void InitialiserImport(TCorrespondanceImport& ACorresp) override;
    // A student not found is no refusal: the line counts under "ErrStage" and changes nothing.
    bool ValiderTuple(int ANumeroLigne, TCorrespondanceImport& ACorresp,
                      const TypeHandlerImportExport& AHandlerErreur) override;

private:
    TChampImportString *FNomEleve = nullptr, *FPrenomEleve = nullptr, *FSujet = nullptr, *FPeriode = nullptr;
    TChampImportDate* FDDN = nullptr;
    QString FTimeImportation;
};

}  // namespace orv
