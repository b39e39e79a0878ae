// The constraint kinds that need no cousins: the unavailabilities and wishes of the course
// and of its resources, the public holidays, and the breaks that a course marked to respect
// them may not run across.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "placement/engine/Contrainte.h"
#include "placement/engine/InfosParPlace.h"

namespace orv {

class TRessourceEvalueeOV;
class TContexteEvalCours;

// One unavailability or wish: its first and last slot, both included, and the finding it
// gives (resource or nil, symptom, weeks).
struct TypeIndispo {
    TypeCoordGrille CoordDebut;
    TypeCoordGrille CoordFin;
    TypeElementDiagnostic Diag;
};

// The generic unavailability: each one is referenced at every start coordinate from which a
// run of the evaluated duration would reach it.
class TContrainteIndispo : public TContrainteRessource {
public:
    using TContrainteRessource::TContrainteRessource;
    ~TContrainteIndispo() override;

    // A new table over the evaluation grid, then DeclarerIndispos; True when one was kept.
    bool Appliquer() override;
    // Each unavailability referenced at ACoord whose weeks meet the diagnosed ones.
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override;
    // Calls AjouterIndispo for each unavailability.
    virtual void DeclarerIndispos() = 0;

    // Kept only when some start coordinate of the evaluation grid reaches it.
    void AjouterIndispo(const TypeIndispo& AIndispo);

    std::unique_ptr<TInfosParPlace> FIndisposParPlace;  // references are indices into FIndispos
    std::vector<TypeIndispo> FIndispos;                 // grows by 100
    int32_t FNbIndispos = 0;
};

// The unavailabilities of the course (FRessource nil) or of one evaluated resource, read
// from the planning.
class TContrainteIndispoOV : public TContrainteIndispo {
public:
    TContrainteIndispoOV(TContexteEval* AContexte, TRessourceEvalueeOV* ARessource);

    void DeclarerIndispos() override;
    // The slots the run shares with each unavailability referenced at ACoord, as the term
    // of its kind over its weeks.
    void CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace* ACibleValeur) override;

    TRessourceEvalueeOV* RessourceOV() const;

private:
    TContexteEvalCours* ContexteCours() const;
    void DeclarerIndisposCours();
    void DeclarerIndisposRessource(uint32_t ANumeroRessource, const TypeDomaine& ADomaine);
};

// One for the course, then one per evaluated resource.
class TMetaContrainteIndispo : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override;
};

// Public holidays: per working day of the week, the weeks in which it is a holiday.
class TContrainteJourFerie : public TContrainte {
public:
    using TContrainte::TContrainte;

    bool Appliquer() override;
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override;

    std::array<TypeDomaine, 7> FDomaineOuFerie;
};

class TMetaContrainteJourFerie : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override;
};

// Breaks: a course that respects them may not run across an active break's slot.
class TContrainteRecreation : public TContrainte {
public:
    using TContrainte::TContrainte;

    bool Appliquer() override;
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override;

    std::vector<TypeHoraire> FRecres;  // the slots of the active breaks
};

// Only for a course whose RespecterPauses is set.
class TMetaContrainteRecreation : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override;
};

}  // namespace orv
