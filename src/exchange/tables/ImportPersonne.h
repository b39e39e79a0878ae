// What the imports of people (teachers, students) share: the mandatory group that names the
// person by CAS identifier, identifier or name, the password held to the web spaces'
// minimum, the families with their count in the report, and the lookups of the line's
// values against the mapping.
#pragma once

#include <QString>
#include <memory>

#include "exchange/ChampsImportExport.h"
#include "exchange/ChampsOV.h"
#include "exchange/ImportExportOV.h"

namespace orv {

class TRechercheCreationOV;

class TImportPersonneOV : public TImportOV {
public:
    using TImportOV::TImportOV;
    ~TImportPersonneOV() override;

    // The inherited start, no line ignored yet, the families against the mapping.
    void InitialiserImport(TCorrespondanceImport& ACorresp) override;
    // The families and sub-families the run created, as non-principal creations.
    void ValiderEtTransfererImport(const TypeHandlerImportExport& AHandlerErreur,
                                   TCorrespondanceImport& ACorresp) override;

protected:
    // The mandatory group "IDOUNOM" of CAS, UID (80 characters each) and NOM.
    void DeclarerIdentifiantOuNom(int ALongueurNom);
    // "MDP": at most 30 characters, at least the web spaces' minimum (8 when none is set);
    // its value is masked wherever a line is shown.
    TChampImportString* DeclarerMotDePasse();

    bool Renseigne(const TChampImport* AChamp, const TCorrespondanceImport& ACorresp) const;
    // The field's value when the mapping has it and it holds one; empty otherwise.
    QString Valeur(const TChampImportString* AChamp, const TCorrespondanceImport& ACorresp) const;

    std::unique_ptr<TRechercheCreationOV> FRecherche;  // made at the first start
    TChampImportString *FCAS = nullptr, *FIdent = nullptr, *FNom = nullptr;
    TChampImportFamillesOV* FFamille = nullptr;  // declared by the subclass
};

}  // namespace orv
