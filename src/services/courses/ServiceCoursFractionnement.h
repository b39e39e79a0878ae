// Splitting a course along a set of weeks: the part inside the split weeks (the fraction)
// and the part outside become two children of one parent. A simple course becomes that
// parent and keeps its number; a child keeps the fraction and gives the rest to a new
// sibling. The course service runs it on its own base.
#pragma once

#include <cstdint>

#include "foundation/types/Resultat.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/TablesNumerotees.h"
#include "model/planning/Cours.h"

namespace orv {

class TBaseXiOV;
class TServiceCours;

class TFractionnementServiceCours {
public:
    // The service is not owned; its base is the one worked on.
    explicit TFractionnementServiceCours(TServiceCours& AService);

    // The service method. ANbSemainesScission counts only for a mobile course that is not
    // placed. Raises TResultatBaseContexteIncorrect for a parent, TResultatBaseModification-
    // HorsDomaine when the weeks miss the course; answers TResultatBaseFractionnementImpossible
    // (rolled back, both outputs 0) when a side would be left without occurrences or weeks.
    Ref<IResultat> Fractionner(uint32_t ANumeroCours, TypeDomaine ADomaineScission,
                               int32_t ANbSemainesScission, TNumero<TXiCours>& ANumeroCoursDansFraction,
                               TNumero<TXiCours>& ANumeroCoursHorsFraction);

    // Nil when the course may be split on S with N occurrences in the fraction.
    Ref<IResultat> VerifierFractionnement(uint32_t ANumeroCours, TypeDomaine S, int32_t N);
    // The split itself; S and N lose what was split off.
    Ref<IResultat> FractionnerCours(uint32_t ANumeroCours, TypeDomaine& S, int32_t& N,
                                    uint32_t& ADansFraction, uint32_t& AHorsFraction);
    // A new child of APere made from AModele without the weeks D and with m occurrences
    // fewer; APereAvant is the parent's record before the split began.
    uint32_t CreerCopieFils(uint32_t AModele, uint32_t APere, const TypeCours& APereAvant, TypeDomaine D,
                            int32_t m);
    // The child keeps m occurrences fewer and loses the weeks D.
    void ReduireCours(uint32_t ANumeroCours, int32_t m, TypeDomaine D);
    void CopierRelationsCursus(uint32_t AModele, uint32_t ACours);
    void CopierAppels(uint32_t AModele, uint32_t ACours);

private:
    TServiceCours& FService;
    TBaseXiOV& FBase;
};

}  // namespace orv
