// The generic threshold constraint: it counts, per start coordinate of the evaluated grid
// and per week, what the fixed cousins of its resource contribute, and reports the weeks
// whose count exceeds the threshold, naming the contributing courses as blockers.
// Subclasses give the threshold (already allowing for the evaluated course itself: a
// threshold of maximum - evaluated duration is exceeded exactly when the count plus the
// course would exceed the maximum), the symptom, and what a cousin contributes where.
#pragma once

#include <cstdint>
#include <memory>

#include "placement/constraints/Cumuls.h"
#include "placement/engine/Contrainte.h"

namespace orv {

class TContrainteSeuilStd : public TContrainteCousins {
public:
    using TContrainteCousins::TContrainteCousins;
    ~TContrainteSeuilStd() override;

    // A new count over the evaluation grid, with details, then the threshold.
    void Initialiser() override;
    // Also requires a non-empty impacted grid.
    bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
    void ContribuerCousinageFixe(TCousinage* ACousinage) override;
    // Kept only when something was counted.
    bool Finaliser() override;
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override;

    // Adds Contribution(ACousinage) at ACoord over ADomaine.
    virtual void AjouterContribution(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine,
                                     TCousinage* ACousinage);
    // The cousin's whole day within the evaluation grid; empty when that day is not in it.
    virtual TypeGrille GrilleImpactee(TCousinage* ACousinage);
    // The cousin's duration.
    virtual int32_t Contribution(TCousinage* ACousinage);
    virtual int32_t Seuil() = 0;
    virtual TypeSymptome Symptome() = 0;

    int32_t FSeuil = 0;
    std::unique_ptr<TCumulParPlace> FCumulParPlace;
};

}  // namespace orv
