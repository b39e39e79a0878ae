// Days worked by a teacher: the maximum number of days in the year, and the maximum numbers
// of days and half-days in a week. Both keep, per place and week, on which days (and
// half-days) the teacher already teaches, as bit masks or-ed into cumuls, and judge a place
// by the days it would add. The annual maximum also takes part in the choice of weeks, as
// its verdict for one week depends on the other weeks chosen.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "placement/constraints/Cumuls.h"
#include "placement/engine/Contrainte.h"
#include "placement/engine/Evaluation.h"

namespace orv {

class TContrainteMaxPresenceAnnuelle : public TContrainteCousins {
public:
    TContrainteMaxPresenceAnnuelle(TContexteEval* AContexte, TRessourceEvaluee* ARessource);
    ~TContrainteMaxPresenceAnnuelle() override;

    TypeDependancesCousinages DependancesGerees() const override;
    TypeCategoriesContraintes GetCategories() const override {
        return {TypeCategorieContrainte::cCategorieContrainteInterSemaine};
    }
    std::unique_ptr<TEvaluateurDomaine> GetEvaluateurDomaine() override;
    void Initialiser() override;
    void ContribuerCousinageFixe(TCousinage* ACousinage) override;
    void ContribuerCousinageHorsDomaine(TCousinage* ACousinage, bool AEstSelf) override;
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override;

    // Whether adding the weeks of ADomaine at ACoord keeps the teacher within the maximum.
    bool Acceptable(const TypeCoordGrille& ACoord, bool AAvecDomaineResidu,
                    const TypeDomaine& ADomaine) const;

    int32_t FSeuilJours = 0;
    std::unique_ptr<TCumulParPlace> FPresenceJoursParPlace;
    std::unique_ptr<TCumulParPlace> FPresenceSeancesSoiMeme;
    TypeElementDiagnostic FDiagSpecial;  // prepared by the week evaluator

private:
    // Per day of the master grid, the weeks whose mask holds that day.
    void JoursParJour(const TCumul& ACumul, std::vector<TypeDomaine>& AJours) const;
    int32_t NbJoursGrille() const;
};

// Refuses, week by week, the weeks that would take the teacher past the annual maximum.
class TEvaluateurDomaineMaxPresenceAnnuelle : public TEvaluateurDomaine {
public:
    explicit TEvaluateurDomaineMaxPresenceAnnuelle(TContrainteMaxPresenceAnnuelle* AContrainte);

    int32_t Coef() override { return 0; }
    void Initialiser(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine) override;
    int32_t ValeurSemaine(int32_t ASemaine) override {
        (void)ASemaine;
        return 0;
    }
    TypeAcceptationSemaine AccepterSemaine(int32_t ASemaine, bool AAvecDomaineResidu,
                                           const TypeDomaine& ADomaineSupp) override;
    void CompleterDiagnosticToutRefuseCauseResidu(const TypeDomaine& ADomaineTeste) override;

    TContrainteMaxPresenceAnnuelle* FContrainte;  // not owned
    TypeCoordGrille FCoord = TypeCoordGrille::HorsGrille();
    TypeDomaine FSemainesRefusees;
    bool FToutRefuse = true;
};

// Days and half-days a week: 3 bits per day (2 worked, 1 morning, 0 afternoon).
class TContrainteDJT : public TContrainteCousins {
public:
    TContrainteDJT(TContexteEval* AContexte, TRessourceEvaluee* ARessource);
    ~TContrainteDJT() override;

    void Initialiser() override;
    void ContribuerCousinageFixe(TCousinage* ACousinage) override;
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override;

    // The mask of a run of ANombre slots from (AJour, AHoraire).
    int32_t Masque(int32_t AJour, TypeHoraire AHoraire, int32_t ANombre) const;
    // Days and half-days of a mask over the days of the master grid.
    void Compter(int32_t AMasque, int32_t& AJours, int32_t& ADemiJours) const;

    TypeHoraire FDebutMidi = 0;
    TypeHoraire FApresFinMidi = 0;
    int32_t FSeuilJour = 0;
    int32_t FSeuilDemiJour = 0;
    std::unique_ptr<TCumulParPlace> FPresenceParPlace;
};

// Each evaluated teacher with an annual maximum of days.
class TMetaContrainteMaxPresenceAnnuelle : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override;
};

// Each evaluated teacher with a weekly maximum of days or half-days.
class TMetaContrainteDJT : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override;
};

}  // namespace orv
