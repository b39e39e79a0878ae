// The product's import and export options: how complex courses, groups, teachers and
// periods are written, and how an import merges with existing data. They are kept as the
// entries of the "GENERAL" group of the saved settings; the table views declare which of
// them each planning table offers through the option sets.
#pragma once

#include <cstdint>

#include "exchange/engine/ImportExport.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

enum TypeModeCreationImport : uint8_t {
    mciAjout,                // the imported links are added to the existing ones
    mciRemplacementPartiel,  // the links of the objects met are replaced
    mciRemplacementTotal     // all links are replaced
};

enum TypeOptionsExport : uint8_t {
    toeAvecListe,
    toeFamilles,
    toeDureeEnDecimal,
    toeDeployerRessource,
    toeNomCompletTDOptions,
    toeUniquementPromotion,
    toeDetailParSeance,
    toeChampsExportTiers,
    toePersonnaliserEnseignant,
    toeDomaine,
    toeAvecNomGroupeSalle,
    toeAvecCumulDetail
};
ORV_ENUMERATION(TypeOptionsExport, "toeAvecListe", "toeFamilles", "toeDureeEnDecimal", "toeDeployerRessource",
                "toeNomCompletTDOptions", "toeUniquementPromotion", "toeDetailParSeance",
                "toeChampsExportTiers", "toePersonnaliserEnseignant", "toeDomaine", "toeAvecNomGroupeSalle",
                "toeAvecCumulDetail");
using TSetOptionsExport = TEnsemble<TypeOptionsExport>;

enum TypeOptionsImport : uint8_t { toiModeCreation, toiAvecListe, toiDureeEnDecimal, toiAffectationEtudiant };
ORV_ENUMERATION(TypeOptionsImport, "toiModeCreation", "toiAvecListe", "toiDureeEnDecimal",
                "toiAffectationEtudiant");
using TSetOptionsImport = TEnsemble<TypeOptionsImport>;

// Reading sets every field, from its entry or from its default, so that a group read
// twice gives the same object; an entry of another kind raises the settings' type error.
class TOptionsFormatExportOV : public TOptionsFormatImportExport {
public:
    TOptionsFormatExportOV();
    void LireOptions(TProprietes& AProps) override;
    void EcrireOptions(TProprietes& AProps) override;

    bool FDeployerLesRessources = false;  // one line per resource of a complex course
    bool FNomCompletTDOptions = false;
    bool FAvecNomGroupeSalle = false;
    bool FUniquementPromotion = true;
    bool FDetailParSeance = false;
    bool FExportExportTiers = false;
    bool FProfPersoAvecCivilite = false;
    bool FProfPersoAvecNom = true;
    bool FProfPersoAvecPrenom = false;
    // The period, set by the export dialog, never saved.
    TDateTime FJourDebut = 0;
    TDateTime FJourFin = 0;
    TypeDomaine FDomaine;
    bool FConserverDuree = true;
    int32_t FDureeSequenceEnMn = 60;
    bool FAvecCumul = true;
    bool FAvecDetail = true;
};

class TOptionsFormatImportOV : public TOptionsFormatImportExport {
public:
    TOptionsFormatImportOV();
    void LireOptions(TProprietes& AProps) override;
    void EcrireOptions(TProprietes& AProps) override;

    TypeModeCreationImport FModeCreationImport = mciAjout;
    bool FDetruireAffectationEtudiant = false;  // replace the students' assignments rather than add
};

}  // namespace orv
