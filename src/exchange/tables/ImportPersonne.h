// What the imports of people (teachers, students) share: the mandatory group that names the
// person by CAS identifier, identifier or name, the password held to the web spaces'
// minimum, the families with their count in the report, and the lookups of the line's
// values against the mapping.
#pragma once

#include <QString>
#include <memory>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/ChampsOV.h"
#include "exchange/planning/ImportExportOV.h"

namespace orv {

class TColonnesTable;

class TRechercheCreationOV;

class TImportPersonneOV : public TImportOV {
public:
    using TImportOV::TImportOV;
    ~TImportPersonneOV() override;

    // The import fields of one responsible of students, in the record's order; the
    // province exists only in the Italian version, the kinship only beside a student.
    struct TChampsResponsable {
        TChampImportString *Nom = nullptr, *Civilite = nullptr, *Prenom = nullptr, *Parente = nullptr,
                           *Profession = nullptr, *Situation = nullptr;
        TChampImportString* Adresse[4] = {};
        TChampImportString *CodePostal = nullptr, *Ville = nullptr, *Province = nullptr, *Pays = nullptr,
                           *Email = nullptr;
        TChampImportTelephone *TelFixe = nullptr, *Portable = nullptr, *Bureau = nullptr;
        TChampImportBoolean *SMS = nullptr, *Courrier = nullptr;
    };

    // The inherited start, no line ignored yet, the families against the mapping.
    void InitialiserImport(TCorrespondanceImport& ACorresp) override;
    // The families and sub-families the run created, as non-principal creations.
    void ValiderEtTransfererImport(const TypeHandlerImportExport& AHandlerErreur,
                                   TCorrespondanceImport& ACorresp) override;

protected:
    // The mandatory group "IDOUNOM" of CAS, UID (80 characters each) and NOM.
    void DeclarerIdentifiantOuNom(const TColonnesTable& AColonnes);
    // "MDP": at most 30 characters, at least the web spaces' minimum (8 when none is set);
    // its value is masked wherever a line is shown.
    TChampImportString* DeclarerMotDePasse(const TColonnesTable& AColonnes);

    bool Renseigne(const TChampImport* AChamp, const TCorrespondanceImport& ACorresp) const;
    // The field's value when the mapping has it and it holds one; empty otherwise.
    QString Valeur(const TChampImportString* AChamp, const TCorrespondanceImport& ACorresp) const;

    // Brings responsible AResponsable to the line's values: the mapped fields holding one,
    // SMS and letters whenever mapped; the items the texts name are found or created first
    // (each creation counted), and the record is written only when something differs.
    // False when the service refused the rewrite; AReecrit when it took it. An unreadable
    // record changes nothing.
    bool MettreAJourResponsable(uint32_t AResponsable, const TChampsResponsable& AChamps,
                                const TCorrespondanceImport& ACorresp, bool& AReecrit);

    std::unique_ptr<TRechercheCreationOV> FRecherche;  // made at the first start
    TChampImportString *FCAS = nullptr, *FIdent = nullptr, *FNom = nullptr;
    TChampImportFamillesOV* FFamille = nullptr;  // declared by the subclass
};

}  // namespace orv
