// A course rendering: which pieces of information describe a course, in which order, and
// how each subject or resource is named. The iCal export builds an event's title and place
// from one rendering and its detail from another. Also here: the rendering's persistence in
// property trees and the display texts of one resource according to a rendering.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "foundation/settings/Proprietes.h"
#include "model/visu/ParametresAffichage.h"

namespace orv {

class TBaseXiOV;

// The pieces, ordinals 0 to 19.
enum TypeContenu : uint8_t {
    impContenuDateSeance,
    impContenuMatiere,
    impContenuEnseignant,
    impContenuRegroupement,
    impContenuDiplome,
    impContenuAutreDiplome,
    impContenuTD,
    impContenuAutreTD,
    impContenuOption,
    impContenuAutreOption,
    impContenuSalle,
    impContenuSite,
    impContenuTypologie,
    impContenuDuree,
    impContenuDureePonderee,
    impContenuPonderation,
    impContenuMemoLigne,
    impContenuMemo,
    impContenuEffectif,
    impContenuNumeroSeance,
};
inline constexpr int cNombreContenus = 20;
// A set of pieces, bit i for ordinal i.
using TypeListeContenus = uint32_t;
constexpr TypeListeContenus ContenuDe(TypeContenu AContenu) {
    return TypeListeContenus(1u << AContenu);
}

// Naming sets, bit i for member i (one byte each, as they are stored).
enum TypeEltRendu : uint8_t { impAffCode, impAffLibelle, impAffLibLong };
enum TypeEltRenduSalle : uint8_t {
    impAffSalleCode,
    impAffSalleNom,
    impAffSalleLibLong,
    impAffSalleCapacite,
    impAffSalleSite
};
enum TypeEltRenduProf : uint8_t {
    impAffProfCode,
    impAffProfNom,
    impAffProfPrenom,
    impAffProfCivilite,
    impAffProfNomMajuscule,
    impAffProfPrenomComplet,
    impAffProfInitialePrenom
};
enum TypeEltRenduSite : uint8_t { impAffSiteTous, impAffSiteTousSaufCeluiParDefaut };
enum TypeEltRenduMemo : uint8_t { impAffMemoPremiereLigne, impAffMemoToutesLesLignes };
enum TypeEltRenduDateSeance : uint8_t { ImpAffDateSeancePeriodeAssociee };
using TypeEnsembleRendu = uint8_t;
constexpr TypeEnsembleRendu Membre(uint8_t AElt) {
    return TypeEnsembleRendu(1u << AElt);
}
constexpr bool Contient(TypeEnsembleRendu AEnsemble, uint8_t AElt) {
    return (AEnsemble >> AElt) & 1u;
}

struct TypeRenduInfoCours {
    bool Actif = false;
    void Activer(bool AActif) { Actif = AActif; }
};

class TRenduCoursOV {
public:
    TRenduCoursOV();

    // Each key read only when present; the others keep their value.
    void LireProps(const TProprietes& AProprietes);
    void EcrireProps(TProprietes& AProprietes) const;

    // The piece of that content (its Actif).
    TypeRenduInfoCours& Piece(TypeContenu AContenu);
    const TypeRenduInfoCours& Piece(TypeContenu AContenu) const {
        return const_cast<TRenduCoursOV*>(this)->Piece(AContenu);
    }
    // The display choices of a content that has them (subject, teachers, groupings, degree
    // groups, TD parts, options, rooms, sites, date, memo by line and the three "other"
    // kinds); nullptr for the others.
    TypeEnsembleRendu* Ensemble(TypeContenu AContenu);

    // Adds AElt to the naming set when AVal, else removes it.
    void MettreRenduMatiere(TypeEltRendu AElt, bool AVal) { Mettre(FRenduMatiere, AElt, AVal); }
    void MettreRenduDiplome(TypeEltRendu AElt, bool AVal) { Mettre(FRenduDiplome, AElt, AVal); }
    void MettreRenduSalle(TypeEltRenduSalle AElt, bool AVal) { Mettre(FRenduSalle, AElt, AVal); }
    void MettreRenduTD(TypeEltRendu AElt, bool AVal) { Mettre(FRenduTD, AElt, AVal); }
    void MettreRenduOption(TypeEltRendu AElt, bool AVal) { Mettre(FRenduOption, AElt, AVal); }
    void MettreRenduGroupe(TypeEltRendu AElt, bool AVal) { Mettre(FRenduGroupe, AElt, AVal); }
    void MettreRenduSite(TypeEltRenduSite AElt, bool AVal) { Mettre(FRenduSite, AElt, AVal); }
    void MettreRenduMemo(TypeEltRenduMemo AElt, bool AVal) { Mettre(FRenduMemo, AElt, AVal); }
    void MettreRenduProf(TypeEltRenduProf AElt, bool AVal) { Mettre(FRenduProf, AElt, AVal); }
    void MettreRenduDateSeance(TypeEltRenduDateSeance AElt, bool AVal) {
        Mettre(FRenduDateSeance, AElt, AVal);
    }
    void MettreRenduAutreDiplome(TypeEltRendu AElt, bool AVal) { Mettre(FRenduAutreDiplome, AElt, AVal); }
    void MettreRenduAutreTD(TypeEltRendu AElt, bool AVal) { Mettre(FRenduAutreTD, AElt, AVal); }
    void MettreRenduAutreOption(TypeEltRendu AElt, bool AVal) { Mettre(FRenduAutreOption, AElt, AVal); }

    bool FInsertSessions = false;
    std::array<int32_t, cNombreContenus> FOrdreContenu{};  // TypeContenu ordinals

    TypeRenduInfoCours FMatiere, FEnseignant, FRegroupement, FDiplome, FTD, FOption, FSalle, FSite,
        FDateSeance, FNumeroSeance, FTypologie, FPonderation, FDuree, FDureePonderee, FMemo, FMemoLigne,
        FEffectif, FAutreDiplome, FAutreTD, FAutreOption;

    TypeEnsembleRendu FRenduMatiere = 0, FRenduProf = 0, FRenduDiplome = 0, FRenduGroupe = 0, FRenduTD = 0,
                      FRenduOption = 0, FRenduSalle = 0, FRenduSite = 0, FRenduDateSeance = 0, FRenduMemo = 0,
                      FRenduAutreDiplome = 0, FRenduAutreTD = 0, FRenduAutreOption = 0;

private:
    static void Mettre(TypeEnsembleRendu& AEnsemble, uint8_t AElt, bool AVal) {
        AEnsemble =
            AVal ? TypeEnsembleRendu(AEnsemble | Membre(AElt)) : TypeEnsembleRendu(AEnsemble & ~Membre(AElt));
    }
};

// The display texts of one row according to a rendering; empty for a number that is not
// a row of its table. " - " separates the pieces.
class TImpChoixRendu {
public:
    explicit TImpChoixRendu(TBaseXiOV& ABase) : FBase(ABase) {}

    QString StrMatiereSelonRendu(uint32_t ANumero, TypeEnsembleRendu ARendu) const;
    QString StrEnseignantSelonRendu(uint32_t ANumero, TypeEnsembleRendu ARendu) const;
    QString StrRegroupementSelonRendu(uint32_t ANumero, TypeEnsembleRendu ARendu) const;
    QString StrSalleSelonRendu(uint32_t ANumero, TypeEnsembleRendu ARendu) const;
    // A degree group, TD part or option named by the rendering's sets.
    QString StrDiplomeTDOptionSelonRenduEtParams(uint32_t ANumero, const TRenduCoursOV& ARendu,
                                                 const TypeParametresAffichage& AParamAffichage) const;

private:
    TBaseXiOV& FBase;
};

}  // namespace orv
