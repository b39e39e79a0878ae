// Value types that travel in the course service's calls: how a course may move between
// weeks, the options of a creation, and the two parameter records of course changes.
#pragma once

#include <cstdint>

#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

enum class TypeMobiliteCours : uint8_t { Determine, Mobile, Cumulable };
ORV_ENUMERATION(TypeMobiliteCours, "Determine", "Mobile", "Cumulable");

enum class TypeOptionOrdreCours : uint8_t { OOC_AutoriserCoursSansRessource };
ORV_ENUMERATION(TypeOptionOrdreCours, "OOC_AutoriserCoursSansRessource");
using TypeOptionsOrdreCours = TEnsemble<TypeOptionOrdreCours>;

// The weeks in which courses exist are changed (the course service's ModifierDomainesTableau).
struct TypeParamModifExistenceCours {
    TypeDomaine DPAAjouter;
    TypeDomaine DPAEnlever;
    TypeDomaine DCAAjouter;
    TypeDomaine DCAEnlever;
    bool RemplacementPeriode = false;
    int32_t NouvNbSeances = 0;
    bool LeVerrouillageEstActif = false;
    bool PlacementSurJourFerie = false;
    int32_t PlaceFutur = 0;
    bool OnForcePlacementCours = false;
    bool DeplacementDomaineAEnleverVersDomaineAJouter = false;
    TypeDomaine PeriodeAffichage;

    // Every week set empty, every flag False, every number 0.
    void Clear() { *this = TypeParamModifExistenceCours(); }
};
ORV_RECORD(TypeParamModifExistenceCours, ORV_CHAMP(DPAAjouter), ORV_CHAMP(DPAEnlever), ORV_CHAMP(DCAAjouter),
           ORV_CHAMP(DCAEnlever), ORV_CHAMP(RemplacementPeriode), ORV_CHAMP(NouvNbSeances),
           ORV_CHAMP(LeVerrouillageEstActif), ORV_CHAMP(PlacementSurJourFerie), ORV_CHAMP(PlaceFutur),
           ORV_CHAMP(OnForcePlacementCours), ORV_CHAMP(DeplacementDomaineAEnleverVersDomaineAJouter),
           ORV_CHAMP(PeriodeAffichage));

// The weeks in which a resource attends courses are changed (ModifierDomaineRessourceTableau).
struct TypeParamModifDomaineRessource {
    TypeDomaine DRCAAjouter;
    TypeDomaine DRCAEnlever;
    bool CreerSiInexistante = false;
    bool AffecterPartiellement = false;
    bool RemplacementRessource = false;

    void Clear() { *this = TypeParamModifDomaineRessource(); }
};
ORV_RECORD(TypeParamModifDomaineRessource, ORV_CHAMP(DRCAAjouter), ORV_CHAMP(DRCAEnlever),
           ORV_CHAMP(CreerSiInexistante), ORV_CHAMP(AffecterPartiellement), ORV_CHAMP(RemplacementRessource));

}  // namespace orv
