// Placing, unplacing, locking and swapping courses: the methods of the course service
// that move courses in the week grid, run on the service's frame.
#pragma once

#include <cstdint>

#include "foundation/runtime/DynArray.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/OperationTableau.h"
#include "model/planning/Cours.h"

namespace orv {

// A forward declaration is enough, since this header only holds a reference to the service and
// never looks inside it.
class TServiceCours;

// Gathers the placement operations around one course service, which it refers to but does not own.
class TPlacementServiceCours {
public:
    // Being explicit, the constructor keeps a service from turning silently into this helper in a
    // call.
    explicit TPlacementServiceCours(TServiceCours& AService) : FService(AService) {}

    // Nothing is returned, so the resulting course numbers can only travel through the two
    // references.
    void ModifierPlaceSurDomaine(uint32_t ANumeroCours, uint32_t& ANumeroCoursDest,
                                 uint32_t& ANumeroCoursHorsPlacement, int32_t APlace, TypeEtatCours AEtat,
                                 TypeDomaine ADomaine, bool AForcerSurBleu, bool AForcerSurRouge,
                                 bool APlacementSurJourFerie, bool ALeVerrouillageEstActif,
                                 TypeDomaine ADomaineTraitement, TypeDomaine ADomaineSelfGenantFixe,
                                 bool ASupprimerCoursHorsFraction);
    // The source array is const and the resulting courses go to a separate array, so the caller's
    // selection is preserved.
    Ref<IResultat> DepositionnerTableau(const TCardinalDynArray& ATableauCours, bool ALeVerrouillageEstActif,
                                        TypeDomaine ADomaineTraitement, uint32_t ANumeroMotifAnnulation,
                                        TCardinalDynArray& ATableauCoursDest, TypeOptionOperationTableau AOption);
    Ref<IResultat> RendreNonPlacableTableau(const TCardinalDynArray& ATableauCours,
                                            TCardinalDynArray& ATableauCoursDest,
                                            TypeOptionOperationTableau AOption);
    Ref<IResultat> RendrePlacableTableau(const TCardinalDynArray& ATableauCours, TCardinalDynArray& ATableauCoursDest,
                                         TypeOptionOperationTableau AOption);
    // Locking and unlocking take no destination array, unlike the operations above.
    Ref<IResultat> VerrouillerTableau(const TCardinalDynArray& ATableauCours, TypeOptionOperationTableau AOption);
    Ref<IResultat> VerrouillerJauneTableau(const TCardinalDynArray& ATableauCours,
                                           TypeOptionOperationTableau AOption);
    Ref<IResultat> DeverrouillerTableau(const TCardinalDynArray& ATableauCours, TypeOptionOperationTableau AOption);
    // Each course comes with its own domain, and each has its own output number.
    void Permuter(uint32_t ANumeroCours, uint32_t ANumeroCours2, TypeDomaine ADomaine1, TypeDomaine ADomaine2,
                  bool ALeVerrouillageEstActif, uint32_t& ANumeroCoursPermuter1, uint32_t& ANumeroCoursPermuter2);

private:
    // The service must outlive this object. A reference cannot be rebound, which also rules out
    // copy assignment.
    TServiceCours& FService;
};

}  // namespace orv
