// Placing courses through the course service: a course put at a place on chosen weeks
// (with or without forcing past the engine's objections), courses taken off their place,
// kept out of placement or brought back, locked and released, and two placed courses
// swapped. The engine places and splits; this unit checks, calls it in order and answers.
#pragma once

#include <cstdint>

#include "foundation/runtime/DynArray.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/OperationTableau.h"
#include "model/interfaces/TablesNumerotees.h"
#include "model/planning/Cours.h"

namespace orv {

class TBaseXiOV;
class TServiceCours;

// The state changes of a child or simple course under the placeability and lock methods.
enum class TypeChangementEtatCours : uint8_t {
    RendreNonPlacable,
    RendrePlacable,
    Verrouiller,
    VerrouillerJaune,
    Deverrouiller
};
// The state the course goes to; False when the change is refused from AEtat.
bool TransitionEtatCours(TypeChangementEtatCours AChangement, TypeEtatCours AEtat,
                         TypeEtatCours& ANouvelEtat);

class TPlacementServiceCours {
public:
    // The service is not owned; its base is the one worked on.
    explicit TPlacementServiceCours(TServiceCours& AService);

    // Refusals: TResultatBaseDroitsInsuffisants (protected course, no right), then
    // TResultatBaseAnnulationTraitementAvecErreur when the place is impossible on ADomaine;
    // every refusal rolls back.
    void ModifierPlaceSurDomaine(uint32_t ANumeroCours, TNumero<TXiCours>& ANumeroCoursDest,
                                 TNumero<TXiCours>& ANumeroCoursHorsPlacement, int32_t APlace,
                                 TypeEtatCours AEtat, TypeDomaine ADomaine, bool AForcerSurBleu,
                                 bool AForcerSurRouge, bool APlacementSurJourFerie,
                                 bool ALeVerrouillageEstActif, TypeDomaine ADomaineTraitement,
                                 TypeDomaine ADomaineSelfGenantFixe, bool ASupprimerCoursHorsFraction);
    Ref<IResultat> DepositionnerTableau(const TCardinalDynArray& ATableauCours, bool ALeVerrouillageEstActif,
                                        TypeDomaine ADomaineTraitement, uint32_t ANumeroMotifAnnulation,
                                        TCardinalDynArray& ATableauCoursDest,
                                        TypeOptionOperationTableau AOption);
    // ATableauCoursDest: the compacted courses (placeability changes only; may be nil).
    Ref<IResultat> ChangerEtatTableau(TypeChangementEtatCours AChangement,
                                      const TCardinalDynArray& ATableauCours,
                                      TCardinalDynArray* ATableauCoursDest,
                                      TypeOptionOperationTableau AOption);
    Ref<IResultat> RendreNonPlacableTableau(const TCardinalDynArray& ATableauCours,
                                            TCardinalDynArray& ATableauCoursDest,
                                            TypeOptionOperationTableau AOption) {
        return ChangerEtatTableau(TypeChangementEtatCours::RendreNonPlacable, ATableauCours,
                                  &ATableauCoursDest, AOption);
    }
    Ref<IResultat> RendrePlacableTableau(const TCardinalDynArray& ATableauCours,
                                         TCardinalDynArray& ATableauCoursDest,
                                         TypeOptionOperationTableau AOption) {
        return ChangerEtatTableau(TypeChangementEtatCours::RendrePlacable, ATableauCours, &ATableauCoursDest,
                                  AOption);
    }
    Ref<IResultat> VerrouillerTableau(const TCardinalDynArray& ATableauCours,
                                      TypeOptionOperationTableau AOption) {
        return ChangerEtatTableau(TypeChangementEtatCours::Verrouiller, ATableauCours, nullptr, AOption);
    }
    Ref<IResultat> VerrouillerJauneTableau(const TCardinalDynArray& ATableauCours,
                                           TypeOptionOperationTableau AOption) {
        return ChangerEtatTableau(TypeChangementEtatCours::VerrouillerJaune, ATableauCours, nullptr, AOption);
    }
    Ref<IResultat> DeverrouillerTableau(const TCardinalDynArray& ATableauCours,
                                        TypeOptionOperationTableau AOption) {
        return ChangerEtatTableau(TypeChangementEtatCours::Deverrouiller, ATableauCours, nullptr, AOption);
    }
    // Swaps two placed courses on the weeks common to both treated domains.
    void Permuter(uint32_t ANumeroCours, uint32_t ANumeroCours2, TypeDomaine ADomaine1, TypeDomaine ADomaine2,
                  bool ALeVerrouillageEstActif, TNumero<TXiCours>& ANumeroCoursPermuter1,
                  TNumero<TXiCours>& ANumeroCoursPermuter2);

    // Deletes a course that a placement split off, as the service's deletion would with
    // rights forced: a child leaves its family, which is compacted again.
    void SupprimerCoursSepare(uint32_t ACours);

private:
    // Moves a course from the weeks A to the weeks B (nothing when equal).
    void DeplacerSemaines(uint32_t ACours, TypeDomaine A, TypeDomaine B);

    TServiceCours& FService;
    TBaseXiOV& FBase;
};

}  // namespace orv
