#include "placement/constraints/PlacementCours.h"

#include "model/schema/BaseXiOV.h"

namespace orv {

TPlacementCours::TPlacementCours(TBaseXiOV& ABase, bool AAutoriserModifCoursVerrouilles,
                                 TypeDomaine ADomaineTraitement)
    : FBase(ABase),
      FParcours(ABase),
      FParente(FParcours),
      FAutoriserModificationCoursVerrouilles(AAutoriserModifCoursVerrouilles),
      FDomaineTraitement(ADomaineTraitement) {
    SuspendreCompactageCours();
}

TPlacementCours::~TPlacementCours() { ReprendreCompactageCours(); }

TypeResultatPose TPlacementCours::PoserCoursSimpleOuFils(uint32_t ANumeroCours, TypeEtatCours, uint32_t, TypeDomaine,
                                                         TypeOptionsPose, bool, bool, TypeDomaine) {
    TypeResultatPose r;
    r.NumCoursPose = ANumeroCours;
    return r;
}

TypeResultatPose TPlacementCours::PoserCoursPere(uint32_t ANumeroCours, TypeEtatCours, uint32_t, TypeDomaine,
                                                 TypeOptionsPose, bool, bool) {
    TypeResultatPose r;
    r.NumCoursPose = ANumeroCours;
    return r;
}

bool TPlacementCours::DeposerGenants(uint32_t&, const TypeNumerosEtDomaines&, bool, TypeDomaine) { return false; }
void TPlacementCours::DeposerFils(uint32_t, TypeDomaine, bool) {}

void PoserCoursDetaille(TBaseXiOV&, uint32_t ANumeroCours, TypeEtatCours, uint32_t, TypeDomaine, TypeOptionsPose,
                        bool, TypeDomaine, bool, bool, TypeDomaine, TypeResultatPose& AResultat) {
    AResultat = {};
    AResultat.NumCoursPose = ANumeroCours;
}

void PoserCours(TBaseXiOV& ABase, uint32_t ANumeroCours, TypeEtatCours AEtatChoisi, uint32_t ANP,
                TypeDomaine ADomaineChoisi, TypeOptionsPose AOptions, bool ALeVerrouillageEstActif,
                TypeDomaine ADomaineTraitement, bool ADeposerGenants, bool APourPlacementManuel,
                TypeResultatPose& AResultat) {
    PoserCoursDetaille(ABase, ANumeroCours, AEtatChoisi, ANP, ADomaineChoisi, AOptions, ALeVerrouillageEstActif,
                       ADomaineTraitement, ADeposerGenants, APourPlacementManuel, TypeDomaine{}, AResultat);
}

uint32_t PoserCours(TBaseXiOV& ABase, uint32_t ANumeroCours, TypeEtatCours AEtat, uint32_t APlace,
                    TypeResultatPose& AResultat, bool AAutoriserModifCoursVerrouilles, bool AForce,
                    TypeDomaine ADomaineATraiter, bool ALeVerrouillageEstActif, TypeDomaine ADomainePotentiel) {
    const TypeDomaine traitement = ADomainePotentiel.EstVide() ? cDomainePlein : ADomainePotentiel;
    PoserCoursDetaille(ABase, ANumeroCours, AEtat, APlace, ADomaineATraiter, TypeOptionsPose{},
                       ALeVerrouillageEstActif, traitement, AForce, AAutoriserModifCoursVerrouilles, TypeDomaine{},
                       AResultat);
    return AResultat.NumCoursPose;
}

void MettreAJourEtatPere(TBaseXiOV&, uint32_t) {}
int32_t NombreSeancesAPlacer(TBaseXiOV&, uint32_t, TypeDomaine&, bool) { return 0; }
int32_t NombreSeancesAPlacerPere(TBaseXiOV&, uint32_t, TypeDomaine&, bool) { return 0; }

TEvaluation* CreerEvaluationCours(TBaseXiOV&, uint32_t, int32_t, int32_t, bool, bool,
                                  const TypePonderationsCalculateur&, TypeDomaine, uint32_t,
                                  const std::vector<const TClasse*>&, int32_t, TypeDomaine) {
    return nullptr;
}

void EvaluerPlacesCoursSurDomaine(TBaseXiOV&, uint32_t ANumeroCours, TypeDomaine, int32_t, TValPlaces*,
                                  TDiagnostics*, bool, bool, bool, bool, TypeDomaine, TypeDomaine,
                                  const TypePonderationsCalculateur&, TypeResultatEvaluationCours& AResultat) {
    AResultat = {};
    AResultat.NumeroCours = ANumeroCours;
}

void EvaluerPlacesCours(TBaseXiOV& ABase, uint32_t ANumeroCours, TypeDomaine ADomaine, TValPlaces* AValPlaces,
                        TDiagnostics* ADiagnostics, bool AChercherMeilleurePlace, bool APourPlacementManuel,
                        bool ASansJourFerie, bool AProtegerFilsVerrouilles, TypeDomaine ADomaineSelfGenantFixe,
                        const TypePonderationsCalculateur& APonderations, TypeResultatEvaluationCours& AResultat) {
    EvaluerPlacesCoursSurDomaine(ABase, ANumeroCours, ADomaine, 0, AValPlaces, ADiagnostics, AChercherMeilleurePlace,
                                 APourPlacementManuel, ASansJourFerie, AProtegerFilsVerrouilles, TypeDomaine{},
                                 ADomaineSelfGenantFixe, APonderations, AResultat);
}

}  // namespace orv
