// The lunch break (half-board): the places of the day in which lunch may fall, its length,
// the kinds of resources that must get one, the spacing rules, the place that splits the
// day in two halves, and up to four breaks. Its places follow the time grid: they are
// corrected or rescaled when the day changes. Reads the hour-label and time blocks.
#pragma once

#include "model/parameters/ParametresBaseOV.h"
#include "model/values/RessourceEx.h"

namespace orv {

class TParametresLibelleHeure;
class TParametresTemps;

ORV_RESOURCESTRING(ParametresDemiPension_RS_PauseInconnue,
                   u"Demi-pension : la pause %d n'existe pas (pauses 1 à 4)");

// A break, 1 to 4.
using TypePause = int32_t;

class TParametresDemiPension : public TParametresBaseOV {
    ORV_CLASSE(TParametresDemiPension, TParametresBaseOV)
public:
    enum : uint32_t {
        cCmdActivation = 0,
        cCmdDebut = 1,
        cCmdFin = 2,
        cCmdDuree = 3,
        cCmdGenresRessources = 4,
        cCmdRegroupementAutourDP = 5,
        cCmdEspacementMinimumClasse = 6,
        cCmdEspacementMinimumProfesseur = 7,
        cCmdPlaceDemiJournee = 8,
        cCmdPauseActive = 9,
        cCmdPausePlace = 10
    };
    static constexpr TypePause cNombrePauses = 4;

    // The blocks are the base's, not owned.
    TParametresDemiPension(const TParametresLibelleHeure* AParametresLibelleHeure,
                           const TParametresTemps* AParametresTemps);

    // Grouping around lunch on, the lunch values reset to the grid, no spacing, the
    // breaks off at place 0.
    void InitialiserValeurs() override;
    // Commands 0 to 8: one unnamed value; 9: "APause" and "AActive"; 10: "APause" and
    // "APlace". A break outside 1 to 4 raises ERangeError.
    void AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) override;

    // "ORV_PARAM_BASES_DEMIPENS", one row.
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t ALigne) override;

    bool Activation() const { return FActivation; }
    int32_t Debut() const { return FDebut; }  // places of the day
    int32_t Fin() const { return FFin; }
    int32_t Duree() const { return FDuree; }  // in places
    TypeGenresRessourcesEx GenresRessources() const { return FGenresRessources; }
    bool RegroupementAutourDP() const { return FRegroupementAutourDP; }
    int32_t EspacementMinimumClasse() const { return FEspacementMinimumClasse; }
    int32_t EspacementMinimumProfesseur() const { return FEspacementMinimumProfesseur; }
    int32_t PlaceDemiJournee() const { return FPlaceDemiJournee; }

    void SetActivation(bool AValeur);
    void SetDebut(int32_t AValeur);
    void SetFin(int32_t AValeur);
    void SetDuree(int32_t AValeur);
    void SetGenresRessources(TypeGenresRessourcesEx AValeur);
    void SetRegroupementAutourDP(bool AValeur);
    void SetEspacementMinimumClasse(int32_t AValeur);
    void SetEspacementMinimumProfesseur(int32_t AValeur);
    void SetPlaceDemiJournee(int32_t AValeur);

    // Breaks 1 to 4; any other raises ERangeError.
    bool GetPauseActive(TypePause APause) const;
    void SetPauseActive(TypePause APause, bool AActive);
    int32_t GetPausePlace(TypePause APause) const;
    // The place is kept in 8 bits.
    void SetPausePlace(TypePause APause, int32_t APlace);

    // Recomputes the lunch values from the grid: all of them (and the kinds, and the
    // management off) without AConserver, only those that no longer fit with it. Writes
    // directly: nothing recorded.
    void AjusterValeurs(bool AConserver);
    // The day went from AAncien to ANouveau places: the lunch places and the half-day
    // place are rescaled (nothing for AAncien 0). Writes directly.
    void ConvertirPlaces(int32_t ANouveau, int32_t AAncien);
    // The first place whose start label begins with "12"; half the day when none does.
    int32_t PlaceDeMidi() const;

private:
    int32_t PlacesParJour() const;
    int32_t PlacesParHeure() const;
    void VerifierPause(TypePause APause) const;
    void SetCardinal(int32_t& AChamp, int32_t AValeur, uint32_t ANumero);
    void SetBooleen(bool& AChamp, bool AValeur, uint32_t ANumero);

    const TParametresLibelleHeure* FParametresLibelleHeure;
    const TParametresTemps* FParametresTemps;
    bool FActivation = false;
    int32_t FDebut = 0;  // first place of the lunch period
    int32_t FFin = 0;    // end place of the lunch period
    int32_t FDuree = 0;  // length of the break, in places
    TypeGenresRessourcesEx FGenresRessources;
    bool FRegroupementAutourDP = false;
    int32_t FEspacementMinimumClasse = 0;
    int32_t FEspacementMinimumProfesseur = 0;
    int32_t FPlaceDemiJournee = 0;
    bool FPauseActive[cNombrePauses] = {};
    uint8_t FPausePlace[cNombrePauses] = {};  // places of the day
};

}  // namespace orv
