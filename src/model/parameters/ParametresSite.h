// Site management: whether people may change site during the day, at any time or only
// during up to three breaks placed in the day, and how many changes a day a teacher and
// students may make.
#pragma once

#include "model/parameters/GenreRessource.h"
#include "model/parameters/ParametresBaseOV.h"

namespace orv {

class TParametresTemps;

class TParametresSite : public TParametresBaseOV {
    ORV_CLASSE(TParametresSite, TParametresBaseOV)
public:
    enum : uint32_t { cCmdActivation = 0, cCmdPauseActive = 1, cCmdPausePosition = 2, cCmdMaxChangement = 3 };

    // The time block gives the places of a day; not owned. Without one a day has no place.
    explicit TParametresSite(const TParametresTemps* AParametresTemps) : FParametresTemps(AParametresTemps) {}

    // Breaks default to place 1, the middle of the day (at least 3) and the end of the day.
    void InitialiserValeurs() override;
    // 0: the mode; 1: "PAU" and, for breaks 1 to 3, "ACT"; 2: "PAU" and "POS"; 3: "GRES"
    // and, for 0 or 1, "MAX". Other breaks and genres are ignored.
    void AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) override;

    // "ORV_PARAM_BASES_SITE", one row.
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t ALigne) override;

    TypeGenreActivation Activation() const { return FActivation; }
    bool EstActive() const { return FActivation != TypeGenreActivation::Aucune; }
    bool EstSurPauses() const { return FActivation == TypeGenreActivation::SurPauses; }
    // Break 1 to 3; false for any other.
    bool PauseActive(int32_t APause) const;
    // Break 1 to 3; the last place of the day for any other.
    int32_t PositionPause(int32_t APause) const;
    int32_t MaxChangementProf() const { return FMaxChangementProf; }
    int32_t MaxChangementEleves() const { return FMaxChangementEleves; }
    // Teachers' maximum, students' for groups, classes and their parts, the places of a
    // day for any other genre.
    int32_t MaxChangements(TypeGenreRessource AGenre) const;

    void SetActivation(TypeGenreActivation AValeur);
    void SetPause1Active(bool AValeur) { SetPauseActive(1, AValeur); }
    void SetPause2Active(bool AValeur) { SetPauseActive(2, AValeur); }
    void SetPause3Active(bool AValeur) { SetPauseActive(3, AValeur); }
    void SetPause1Position(int32_t AValeur) { SetPausePosition(1, AValeur); }
    void SetPause2Position(int32_t AValeur) { SetPausePosition(2, AValeur); }
    void SetPause3Position(int32_t AValeur) { SetPausePosition(3, AValeur); }
    void SetMaxChangementProf(int32_t AValeur) { SetMaxChangement(0, AValeur); }
    void SetMaxChangementEleves(int32_t AValeur) { SetMaxChangement(1, AValeur); }

private:
    int32_t PlacesParJour() const;
    // Requires: 1 <= APause <= 3; AGenre 0 or 1.
    void SetPauseActive(int32_t APause, bool AValeur);
    void SetPausePosition(int32_t APause, int32_t AValeur);
    void SetMaxChangement(uint32_t AGenre, int32_t AValeur);

    const TParametresTemps* FParametresTemps;
    TypeGenreActivation FActivation = TypeGenreActivation::Aucune;
    bool FPauseActive[3] = {};
    int32_t FPausePosition[3] = {1, 10, 19};  // places of the day
    int32_t FMaxChangementProf = 3;           // site changes a day
    int32_t FMaxChangementEleves = 3;
};

}  // namespace orv
