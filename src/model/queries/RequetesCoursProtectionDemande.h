// Whether a set of simple or child courses can be gathered under one parent course: the
// family-merge service asks it and refuses unless every setting that a family shares
// agrees.
#pragma once

#include <cstdint>

#include "foundation/runtime/EnsembleCardinal.h"
#include "xi/BaseXi.h"

namespace orv {

class TParametresTemps;
class TRequetesCours;
class TXiCours;
class TXiDisponibiliteCours;
class TXiProtectionCours;
class TXiRelationParenteCours;

// The bits of the analysis word. Only cRegroupementPossible, alone, lets the merge go on.
enum : uint16_t {
    cRegroupementPossible = 1,
    cRegroupementSansCoursSimple = 2,
    cRegroupementFamillesDifferentes = 4,
    cRegroupementMobiliteDifferente = 8,      // CoursMobile or Fractionnement
    cRegroupementSemainesSuperposees = 16,    // the first course is not Superposable
    cRegroupementSemainesInsuffisantes = 32,  // the first course is mobile
    cRegroupementRegroupementDifferent = 64,
    cRegroupementProprietaireDifferent = 128,
    cRegroupementProtectionDifferente = 256,
    cRegroupementExportationDifferente = 512,
    cRegroupementVoeuxDifferents = 1024,
    cRegroupementImpossible = 2048,  // fewer than two courses, or one unreadable or local
};

class TRequetesCoursProtectionDemande : public TRequetesXi {
    ORV_CLASSE(TRequetesCoursProtectionDemande, TRequetesXi)
public:
    TRequetesCoursProtectionDemande(TXiCours* ACours, TXiProtectionCours* AProtections,
                                    TXiRelationParenteCours* ARelationsParente,
                                    TParametresTemps* AParametresTemps, TRequetesCours* ARequetesCours,
                                    TXiDisponibiliteCours* ADisponibilitesCours)
        : FCours(ACours),
          FProtections(AProtections),
          FRelationsParente(ARelationsParente),
          FParametresTemps(AParametresTemps),
          FRequetesCours(ARequetesCours),
          FDisponibilitesCours(ADisponibilitesCours) {}

    // Analyses the gathering of the courses: AResultat receives the bits above, and the
    // answer is the common family parent (0 when none). Never raises for a course that
    // cannot be read: it reports it.
    uint32_t AnalyserRegroupementDansPere(const TypeEnsembleCardinal& ACours, uint16_t& AResultat);

protected:
    TXiCours* FCours;
    TXiProtectionCours* FProtections;
    TXiRelationParenteCours* FRelationsParente;
    TParametresTemps* FParametresTemps;
    TRequetesCours* FRequetesCours;
    TXiDisponibiliteCours* FDisponibilitesCours;
};

}  // namespace orv
