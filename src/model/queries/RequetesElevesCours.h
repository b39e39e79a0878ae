// Which students really attend a course: through its classes, tutorial and option parts,
// in the weeks their memberships cover, a student entering or leaving in a week of the
// course attending that week only when the course day falls inside the membership.
#pragma once

#include <cstdint>

#include "foundation/runtime/DynArray.h"
#include "foundation/types/TypeDomaine.h"
#include "model/parameters/GenreRessource.h"
#include "xi/BaseXi.h"

namespace orv {

class TParametresTemps;
class TRequetesCours;
class TRequetesEleves;
class TRequetesRessources;
class TXiCours;
class TXiEleve;
class TXiRelationCours;
class TXiRelationRessourceEleve;

class TRequetesElevesCours : public TRequetesXi {
    ORV_CLASSE(TRequetesElevesCours, TRequetesXi)
public:
    TRequetesElevesCours(TXiEleve* AEleves, TXiRelationRessourceEleve* ARelationsEleves,
                         TXiRelationCours* ARelationsCours, TXiCours* ACours, TRequetesCours* ARequetesCours,
                         TRequetesEleves* ARequetesEleves, TRequetesRessources* ARequetesRessources,
                         TParametresTemps* AParametresTemps)
        : FEleves(AEleves),
          FRelationsEleves(ARelationsEleves),
          FRelationsCours(ARelationsCours),
          FCours(ACours),
          FRequetesCours(ARequetesCours),
          FRequetesEleves(ARequetesEleves),
          FRequetesRessources(ARequetesRessources),
          FParametresTemps(AParametresTemps) {}

    // Sorted: the students attending the course in a week of ADomaine through its
    // resources of that one kind.
    void GetElevesDuCoursParGenre(uint32_t ACours, TypeDomaine ADomaine, TypeGenreRessource AGenre,
                                  TCardinalDynArray& AResultat);
    // Sorted: the same through its classes, tutorial and option parts (not its groups).
    void GetElevesDuCours(uint32_t ACours, TypeDomaine ADomaine, TCardinalDynArray& AResultat);
    // The weeks the student attends the course through that resource; empty for a parent
    // course or a course that is not a row. Raises EExceptionArticleInexistant when a
    // membership listed by the key is not a row.
    void GetDomaineEleveDansCours(uint32_t AEleve, uint32_t ARessource, uint32_t ACours,
                                  TypeDomaine& ADomaine);

protected:
    TXiEleve* FEleves;
    TXiRelationRessourceEleve* FRelationsEleves;
    TXiRelationCours* FRelationsCours;
    TXiCours* FCours;
    TRequetesCours* FRequetesCours;
    TRequetesEleves* FRequetesEleves;
    TRequetesRessources* FRequetesRessources;
    TParametresTemps* FParametresTemps;
};

}  // namespace orv
