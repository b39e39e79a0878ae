// The minimum spacing between two courses of a teacher or a class on a day, and two
// constraints that only add to the course place value when place values are evaluated:
// the attraction of the tutorial groups of one partition to the same places, and the
// older per-resource place value.
#pragma once

#include <cstdint>
#include <memory>

#include "placement/engine/Contrainte.h"
#include "placement/engine/EvalRess.h"

namespace orv {

class TContexteEvalCours;
class TRessourceEvalueeOV;

class TContrainteEspacementCours : public TContrainteCousins {
public:
    using TContrainteCousins::TContrainteCousins;

    TypeDependancesCousinages DependancesGerees() const override { return {TypeDependanceCousinage::cFixe}; }
    void Initialiser() override;
    bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
    void ContribuerCousinageFixe(TCousinage* ACousinage) override;
    // Kept only when some cousin was recorded.
    bool Finaliser() override { return FNbGenants > 0; }
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override;

    TypeHoraire FEspacement = 0;  // free slots required between two courses

private:
    int32_t FNbGenants = 0;
};

// Tutorial groups of one partition attract each other's courses of the same duration.
class TContrainteSuperposerTD : public TContrainte {
public:
    TContrainteSuperposerTD(TContexteEval* AContexte, TRessourceEvalueeOV* ARessource);
    ~TContrainteSuperposerTD() override;

    bool Appliquer() override;
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override {
        (void)ACoord;
        (void)ADiagCible;
    }
    void CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace* ACibleValeur) override;

    TRessourceEvalueeOV* FRessource;
    uint32_t FNumeroRelation = 0;  // the relation that makes the group part of the course
    std::unique_ptr<TIntegerParSemaineParPlace> FCumulCousinsAttracteurs;
};

// The per-resource place value of the calculator, fed with the resource's cousins.
class TContrainteValeurPlace : public TContrainteCousins {
public:
    TContrainteValeurPlace(TContexteEval* AContexte, TRessourceEvaluee* ARessource);
    ~TContrainteValeurPlace() override;

    void ContribuerCousinageFixe(TCousinage* ACousinage) override;
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override {
        (void)ACoord;
        (void)ADiagCible;
    }
    void CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace* ACibleValeur) override;

    std::unique_ptr<TEvalRess> FEvalRess;
};

class TMetaContrainteEspacementCours : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override;
};

class TMetaContrainteSuperposerTD : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override;
};

class TMetaContrainteValeurPlace : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override;
};

}  // namespace orv
