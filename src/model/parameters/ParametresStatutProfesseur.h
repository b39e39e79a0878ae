// Settings of teacher statuses: the default number of months and the thresholds and
// maxima of the T3 minimum, the T1 cycle and weekly and yearly overtime.
#pragma once

#include "model/parameters/ParametresBaseOV.h"

namespace orv {

class TParametresStatutProfesseur : public TParametresBaseOV {
    ORV_CLASSE(TParametresStatutProfesseur, TParametresBaseOV)
public:
    // Commands start at 2: 0 and 1 are not this block's.
    enum : uint32_t {
        cCmdNbMoisParDefaut = 2,
        cCmdT3Min = 3,
        cCmdCycleT1 = 4,
        cCmdSeuilHSS = 5,
        cCmdMaxHSS = 6,
        cCmdSeuilHSA = 7,
        cCmdMaxHSA = 8
    };

    void InitialiserValeurs() override;
    // Commands 2 to 8, one Integer each.
    void AppliquerParametre(uint32_t ANumero, TDictionnaireParametres& AParametres) override;

    // "ORV_PARAM_BASES_STATUTENS", one row of seven integers.
    bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) override;
    void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t ALigne) override;

    int32_t NbMoisParDefaut() const { return Valeur(cCmdNbMoisParDefaut); }
    int32_t T3Min() const { return Valeur(cCmdT3Min); }
    int32_t CycleT1() const { return Valeur(cCmdCycleT1); }
    int32_t SeuilHSS() const { return Valeur(cCmdSeuilHSS); }
    int32_t MaxHSS() const { return Valeur(cCmdMaxHSS); }
    int32_t SeuilHSA() const { return Valeur(cCmdSeuilHSA); }
    int32_t MaxHSA() const { return Valeur(cCmdMaxHSA); }

    void SetNbMoisParDefaut(int32_t AValeur) { Modifier(cCmdNbMoisParDefaut, AValeur); }
    void SetT3Min(int32_t AValeur) { Modifier(cCmdT3Min, AValeur); }
    void SetCycleT1(int32_t AValeur) { Modifier(cCmdCycleT1, AValeur); }
    void SetSeuilHSS(int32_t AValeur) { Modifier(cCmdSeuilHSS, AValeur); }
    void SetMaxHSS(int32_t AValeur) { Modifier(cCmdMaxHSS, AValeur); }
    void SetSeuilHSA(int32_t AValeur) { Modifier(cCmdSeuilHSA, AValeur); }
    void SetMaxHSA(int32_t AValeur) { Modifier(cCmdMaxHSA, AValeur); }

    // Set by the base readers only, without a command: the integer the block's file form
    // begins with, and whether teachers' amounts are already yearly (the loader converts
    // weekly amounts of a CFA base where this is false).
    int32_t EnteteFichier() const { return FEnteteFichier; }
    void SetEnteteFichier(int32_t AValeur) { FEnteteFichier = AValeur; }
    bool MontantsAnnuels() const { return FMontantsAnnuels; }
    void SetMontantsAnnuels(bool AValeur) { FMontantsAnnuels = AValeur; }

private:
    int32_t Valeur(uint32_t ANumero) const { return FValeurs[ANumero - cCmdNbMoisParDefaut]; }
    void Modifier(uint32_t ANumero, int32_t AValeur);

    int32_t FValeurs[7] = {12, 18450, 3, 3500, 300, 143500, 13000};  // by command, from 2
    int32_t FEnteteFichier = 0;
    bool FMontantsAnnuels = true;
};

}  // namespace orv
