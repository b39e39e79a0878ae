// Compaction of courses: alike children of a parent merged into one, a parent left with
// one child turned back into a simple course, and the compactability of each family.
#pragma once

#include <cstdint>

#include "foundation/runtime/DynArray.h"
#include "foundation/types/Resultat.h"
#include "model/interfaces/OperationTableau.h"

namespace orv {

class TServiceCours;

class TCompactageServiceCours {
public:
    explicit TCompactageServiceCours(TServiceCours& AService) : FService(AService) {}

    Ref<IResultat> CompacterTableau(const TCardinalDynArray& ATableauCours, TCardinalDynArray& ATableauCoursDest,
                                    TypeOptionOperationTableau AOption);
    Ref<IResultat> MettreAJourCompactabilite(uint32_t ANumeroCours);
    // Compacts the family of the course within the caller's transaction; answers the
    // course that carries ANumeroCours afterwards.
    uint32_t CompacterFamilleCours(uint32_t ANumeroCours);
    // Records the compactability of the course's family, within the caller's transaction.
    void MettreAJourCompactabiliteFamille(uint32_t ANumeroCours);

private:
    TServiceCours& FService;
};

}  // namespace orv
