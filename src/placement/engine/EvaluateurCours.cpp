#include "placement/engine/EvaluateurCours.h"

#include "placement/engine/ContexteEvalCours.h"

namespace orv {

TEvaluateurCours::TEvaluateurCours(std::span<const TMetaContrainteClass> AMetaContraintes,
                                   bool APourPlacementManuel, bool AProtegerFilsVerrouilles)
    : TEvaluateur({}, AMetaContraintes),
      FPourPlacementManuel(APourPlacementManuel),
      FProtegerFilsVerrouilles(AProtegerFilsVerrouilles) {}

std::unique_ptr<TEvaluateurCours> TEvaluateurCours::CreateComplet(std::span<const TMetaContrainteClass>, bool,
                                                                  bool) {
    return {};
}
std::unique_ptr<TEvaluateurCours> TEvaluateurCours::CreateUrgence(bool, bool) {
    return {};
}
std::unique_ptr<TEvaluateurCours> TEvaluateurCours::CreateSuperposition(bool, bool) {
    return {};
}
std::unique_ptr<TContexteEval> TEvaluateurCours::CreerContexte(uint32_t, TContexteMaster*, uint32_t,
                                                               const TypeDomaine&) {
    return {};
}
std::unique_ptr<TEvaluation> TEvaluateurCours::CreerEvaluationPourContexte(std::unique_ptr<TContexteEval>) {
    return {};
}
void TEvaluateurCours::DeclarerCousinages(TContexteEval*) {}

std::unique_ptr<TEvaluationCours> TEvaluateurCours::CreerEvaluationMaster(uint32_t, const TypeDomaine&,
                                                                          TypeOptionsContrainteOV,
                                                                          const TypePonderationsCalculateur&, bool,
                                                                          bool, TBaseXiOV*) {
    return {};
}
std::unique_ptr<TEvaluationCours> TEvaluateurCours::CreerEvaluationSimple(uint32_t, const TypeDomaine&, bool, bool,
                                                                          std::span<const TMetaContrainteClass>,
                                                                          const TypeGrille&, TBaseXiOV*) {
    return {};
}
std::unique_ptr<TEvaluationCours> TEvaluateurCours::CreerEvaluationPlaceUnique(uint32_t, const TypeDomaine&,
                                                                               uint32_t, TypeOptionsContrainteOV,
                                                                               bool, bool, TBaseXiOV*) {
    return {};
}
TypeNumerosEtDomaines TEvaluateurCours::GetGenantsDirects(uint32_t, const TypeDomaine&, uint32_t,
                                                          const TypeDomaine&, bool, bool, TBaseXiOV*) {
    return {};
}

TEvaluationCours::TEvaluationCours(std::unique_ptr<TContexteEvalCours> AContexte, bool APourPlacementManuel)
    : TEvaluation(std::move(AContexte)), FPourPlacementManuel(APourPlacementManuel) {}
TEvaluationCours::~TEvaluationCours() = default;

TypeEvaluateursDomaines TEvaluationCours::CreerEvaluateursDomaines() {
    return TEvaluation::CreerEvaluateursDomaines();
}
std::unique_ptr<TValeurPlace> TEvaluationCours::CreerValeurPlace() {
    return std::make_unique<TValeurPlaceCours>();
}
std::unique_ptr<TDiagnosticPlace> TEvaluationCours::CreerDiagnosticPlace() {
    return std::make_unique<TDiagnosticPlaceCours>(FContexte->FDomaineEvalue, FPourPlacementManuel);
}
bool TEvaluationCours::MeilleurePlaceCours(const TypeDomaine&, int32_t, bool, const TypeEnsembleCardinal&,
                                           TypeCoordGrille& AMeilleureCoord, TypeDomaine& AMeilleurDomaine,
                                           TypeDomaineParPlace*, TypeDomaineParPlace*, TIntegerParSemaineParPlace*) {
    AMeilleureCoord.InitHorsGrille();
    AMeilleurDomaine = {};
    return false;
}
bool TEvaluationCours::MeilleurePlaceCours(const TypeDomaine& ADomaine, int32_t ANombreSeances,
                                           const TypeEnsembleCardinal& APlacesPrioritaires,
                                           TypeCoordGrille& AMeilleureCoord, TypeDomaine& AMeilleurDomaine) {
    return MeilleurePlaceCours(ADomaine, ANombreSeances, false, APlacesPrioritaires, AMeilleureCoord,
                               AMeilleurDomaine, nullptr, nullptr, nullptr);
}
bool TEvaluationCours::NbSeancesPlacables(const TypeDomaine&, int32_t, int32_t& APlacablesMemePlace,
                                          int32_t& APlacablesTotal) {
    APlacablesMemePlace = APlacablesTotal = 0;
    return true;
}
TypeIntegerParSemaine TEvaluationCours::ValeursParSemaine(const TypeCoordGrille&, const TypeDomaine&) {
    return {};
}
int32_t TEvaluationCours::EcartHoraire(TypeHoraire AHoraire) const {
    return AHoraire;
}
bool TEvaluationCours::CandidatMeilleur(TypeCandidatPlace&, TypeCandidatPlace&) {
    return false;
}
TContexteEvalCours* TEvaluationCours::ContexteCours() const {
    return static_cast<TContexteEvalCours*>(FContexte.get());
}

TypeAcceptationSemaine TEvaluateurDomaineMobile::AccepterSemaine(int32_t, bool, const TypeDomaine&) {
    return cSemaineAcceptee;
}
void TEvaluateurDomaineMeilleurePlace::Initialiser(const TypeCoordGrille&, const TypeDomaine&) {}
int32_t TEvaluateurDomaineMeilleurePlace::ValeurSemaine(int32_t) {
    return 0;
}

}  // namespace orv
