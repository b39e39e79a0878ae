// The twenty kinds of constraint a course is evaluated against, in the order of a complete
// evaluation, with what each one checks: the category of resource it is generated for,
// the cousin kinds it walks, the symptoms it reports and whether it adds to the place
// value. Each kind's meta-constraint is reached through its accessor below; evaluator
// recipes list kinds through MetaContrainteFamille so that they never name a kind's
// unit. The two kinds every evaluation uses, the superposition of courses on a resource
// and the occupation peak of a group of rooms, live here too.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/types/TypeDesc.h"
#include "placement/constraints/Cumuls.h"
#include "placement/engine/Contrainte.h"
#include "placement/engine/Symptome.h"

namespace orv {

enum class TypeFamilleContrainte : uint8_t {
    fcSuperposition,
    fcPicOccupation,
    fcIndispo,
    fcJourFerie,
    fcDemiPension,
    fcMaxHoraireSemaineMatiere,
    fcMaxHoraireJourMatiere,
    fcIncompatibiliteMatiere,
    fcMaxHoraireSemaineRessource,
    fcMaxHoraireJourRessource,
    fcSiteTrajet,
    fcSiteTrajetLong,
    fcSitePauses,
    fcSiteNbChangements,
    fcValeurPlace,
    fcSuperposerTD,
    fcMaxPresenceAnnuelle,
    fcDJT,
    fcEspacementCours,
    fcRecreation
};
ORV_ENUMERATION(TypeFamilleContrainte, "fcSuperposition", "fcPicOccupation", "fcIndispo", "fcJourFerie",
                "fcDemiPension", "fcMaxHoraireSemaineMatiere", "fcMaxHoraireJourMatiere",
                "fcIncompatibiliteMatiere", "fcMaxHoraireSemaineRessource", "fcMaxHoraireJourRessource",
                "fcSiteTrajet", "fcSiteTrajetLong", "fcSitePauses", "fcSiteNbChangements", "fcValeurPlace",
                "fcSuperposerTD", "fcMaxPresenceAnnuelle", "fcDJT", "fcEspacementCours", "fcRecreation");
inline constexpr int32_t cNbFamillesContraintes = 20;

// What a kind is generated for.
enum class TypeCibleFamille : uint8_t {
    cfCours,                   // the course itself
    cfCoursPuisRessources,     // the course, then each evaluated resource
    cfRessourceSuperposition,  // evaluated resources of category cParSuperposition
    cfGroupeSalles,            // groups of rooms
    cfRessourceGenre           // evaluated resources of some genres
};

// One row of the table.
struct TypeDescriptionFamille {
    TypeFamilleContrainte Famille;
    const char* MetaContrainte;  // the meta-constraint's class name
    const char* Contrainte;      // the constraint's class name
    const char* Parent;          // the constraint's parent class
    TypeCibleFamille Cible;
    TypeDependancesCousinages Cousins;  // DependancesGerees; empty for a constraint without cousins
    TypeSymptomes Symptomes;
    bool ValeurPlace;    // adds a term to the course place value
    bool Urgence;        // in the urgent evaluator
    bool Superposition;  // in the superposition evaluator
};

// The table, in the order of a complete evaluation.
const std::array<TypeDescriptionFamille, cNbFamillesContraintes>& TableFamillesContraintes();
const TypeDescriptionFamille& DescriptionFamille(TypeFamilleContrainte AFamille);
// The kind's meta-constraint; one instance per kind for the life of the process.
TMetaContrainteClass MetaContrainteFamille(TypeFamilleContrainte AFamille);
// The kind whose meta-constraint is AMeta; false for a meta-constraint outside the table.
bool FamilleDeMetaContrainte(TMetaContrainteClass AMeta, TypeFamilleContrainte& AFamille);

// The accessors of the twenty meta-constraints, each defined by its kind's unit.
TMetaContrainteClass MetaContrainteSuperposition();
TMetaContrainteClass MetaContraintePicOccupation();
TMetaContrainteClass MetaContrainteIndispo();
TMetaContrainteClass MetaContrainteJourFerie();
TMetaContrainteClass MetaContrainteDemiPension();
TMetaContrainteClass MetaContrainteMaxHoraireSemaineMatiere();
TMetaContrainteClass MetaContrainteMaxHoraireJourMatiere();
TMetaContrainteClass MetaContrainteIncompatibiliteMatiere();
TMetaContrainteClass MetaContrainteMaxHoraireSemaineRessource();
TMetaContrainteClass MetaContrainteMaxHoraireJourRessource();
TMetaContrainteClass MetaContrainteSiteTrajet();
TMetaContrainteClass MetaContrainteSiteTrajetLong();
TMetaContrainteClass MetaContrainteSitePauses();
TMetaContrainteClass MetaContrainteSiteNbChangements();
TMetaContrainteClass MetaContrainteValeurPlace();
TMetaContrainteClass MetaContrainteSuperposerTD();
TMetaContrainteClass MetaContrainteMaxPresenceAnnuelle();
TMetaContrainteClass MetaContrainteDJT();
TMetaContrainteClass MetaContrainteEspacementCours();
TMetaContrainteClass MetaContrainteRecreation();

// ---------------------------------------------------------------------------
// Superposition: a resource that holds one course at a time.

class TContrainteSuperposition : public TContrainteCousins {
public:
    using TContrainteCousins::TContrainteCousins;

    bool AvecSurDiagnostic() const override { return true; }
    TypeDependancesCousinages DependancesGerees() const override { return {TypeDependanceCousinage::cFixe}; }
    // Every start at which the evaluated course would overlap the cousin gets the cousin's
    // course as a direct blocker of the context, and the cousin as a blocker of the place.
    void ContribuerCousinageFixe(TCousinage* ACousinage) override;
    // A finding per cousin recorded at ACoord whose weeks meet the diagnosed ones.
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override;
    virtual TypeSymptome SymptomeCousin(const TCousinage* ACousinage) const = 0;
};

class TContrainteSuperpositionCours : public TContrainteSuperposition {
public:
    using TContrainteSuperposition::TContrainteSuperposition;
    // Locked, locked but movable, protected or plainly occupied, from the cousin course.
    TypeSymptome SymptomeCousin(const TCousinage* ACousinage) const override;
};

// One constraint per evaluated resource of category cParSuperposition.
class TMetaContrainteSuperposition : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override;
};

// ---------------------------------------------------------------------------
// Occupation peak: a group of rooms holds at most its number of rooms at once.

class TContraintePicOccupation : public TContrainteCousins {
public:
    TContraintePicOccupation(TContexteEval* AContexte, TRessourceEvaluee* ARessource);
    ~TContraintePicOccupation() override;

    bool EstContraintePic() const override { return true; }
    bool AvecSurDiagnostic() const override { return true; }
    TypeDependancesCousinages DependancesGerees() const override;
    // The inherited answer, for a cousin that is synchronous or whose day is in the grid.
    bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
    // +1 over the cousin's weeks at each slot it occupies.
    void ContribuerCousinageFixe(TCousinage* ACousinage) override;
    // +1 over the cousin's weeks, at every slot.
    void ContribuerCousinageSynchrone(TCousinage* ACousinage) override;
    // One DGroupeSature finding per run of slots with the same saturated weeks.
    void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) override;

    // The group's number of rooms.
    int32_t Seuil() const;

    std::unique_ptr<TCumulParPlace> FOccupation;  // over the master grid, made at the first fixed cousin
    TCumul* FOccupationSynchrone;                 // entry 0 of FCumulsAux
    std::unique_ptr<TCumuls> FCumulsAux;          // entry 1: the work copy
};

// One constraint per group of rooms among the evaluated resources.
class TMetaContraintePicOccupation : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override;
};

}  // namespace orv
