// Half-board: for the resources it concerns, a lunch service of DUREE free slots must stay
// possible between the slots DEBUT and FIN of every day. For every start slot of the
// evaluated course within the lunch window and every week, the constraint keeps the longest
// free stretch left before the course and after it; a place is bad in a week when neither
// can hold the service.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "placement/engine/Contrainte.h"

namespace orv {

// The free stretches before and after the course in each week, in slots plus one.
struct TypeOccup {
    TypeDomaine DomaineDP;  // the weeks of the resource concerned
    TypeIntegerParSemaine OccupAvant;
    TypeIntegerParSemaine OccupApres;
};

// One TypeOccup per start coordinate of a grid; a coordinate outside it is ignored.
class TOccupationDP {
public:
    explicit TOccupationDP(const TypeGrille& AGrille);

    void Initialiser(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine, int32_t AValAvant,
                     int32_t AValApres);
    // All 0 outside the grid.
    TypeIntegerParSemaine GetDureeAvant(const TypeCoordGrille& ACoord) const;
    TypeIntegerParSemaine GetDureeApres(const TypeCoordGrille& ACoord) const;
    // In each week of ADomaine, the stretch before (AAvant) or after becomes the smaller of
    // itself and max(AValeursMax[week], AValeurMax).
    void SetCumulMax(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine, int32_t AValeurMax,
                     const TypeIntegerParSemaine& AValeursMax, bool AAvant);
    // The weeks of ADomaine in which the service does not fit before, respectively after,
    // the course; a blocked side is short in every week of ADomaine.
    void GetDomainesDansSeuil(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine,
                              int32_t ADureeService, bool ADebutBloque, bool AFinBloquee,
                              TypeDomaine& ADomaineBloqueAvant, TypeDomaine& ADomaineBloqueApres) const;

    const TypeGrille& Grille() const { return FGrille; }

private:
    TypeGrille FGrille;
    std::vector<TypeOccup> FOccupDP;  // in the grid's linear order
};

class TContrainteDemiPension : public TContrainteCousins {
public:
    using TContrainteCousins::TContrainteCousins;
    ~TContrainteDemiPension() override;

    // Applicable, then the cousin walk.
    bool Appliquer() override;
    // Reads DEBUT, FIN and DUREE and the start slots concerned; False when the lunch
    // service cannot be hurt by the course.
    bool Applicable();
    void Initialiser() override;
    bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
    void ContribuerCousinageFixe(TCousinage* ACousinage) override;
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override;

    TypeHoraire FDebutDemiPension = 0;
    TypeHoraire FFinDemiPension = 0;
    TypeHoraire FDureeService = 0;
    TypeGrille FGrilleDP;
    std::unique_ptr<TOccupationDP> FOccupationDP;

private:
    TypeDomaine DomaineRessource() const;
};

// With half-board on and DEBUT < FIN, one per evaluated resource of a genre it concerns.
class TMetaContrainteDemiPension : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override;
};

}  // namespace orv
