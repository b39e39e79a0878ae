// The evaluation of a course: which kinds of constraint a course is checked against and in
// which order (complete, urgent, superposition), how its context and its cousins (the other
// courses that share its resources) are built, and how, from the best weeks of every
// coordinate of the grid, the best place of the course is chosen. A mobile course takes its
// weeks one by one in decreasing estimated value, through two week evaluators.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"
#include "placement/engine/DiagnosticPlaceCours.h"
#include "placement/engine/EvalRess.h"
#include "placement/engine/Evaluateur.h"
#include "placement/engine/Evaluation.h"
#include "placement/engine/Grille.h"

namespace orv {

class TContexteEvalCours;

enum class TypeOptionContrainteOV : uint8_t { oeAvecValeursPlaces };
ORV_ENUMERATION(TypeOptionContrainteOV, "oeAvecValeursPlaces");
using TypeOptionsContrainteOV = TEnsemble<TypeOptionContrainteOV>;

class TEvaluationCours;

class TEvaluateurCours : public TEvaluateur {
public:
    // The given kinds, in order.
    TEvaluateurCours(std::span<const TMetaContrainteClass> AMetaContraintes, bool APourPlacementManuel,
                     bool AProtegerFilsVerrouilles);

    // Every kind of the family table in order, less those listed.
    static std::unique_ptr<TEvaluateurCours> CreateComplet(std::span<const TMetaContrainteClass> AExclusions,
                                                           bool APourPlacementManuel,
                                                           bool AProtegerFilsVerrouilles);
    static std::unique_ptr<TEvaluateurCours> CreateUrgence(bool APourPlacementManuel,
                                                           bool AProtegerFilsVerrouilles);
    static std::unique_ptr<TEvaluateurCours> CreateSuperposition(bool APourPlacementManuel,
                                                                 bool AProtegerFilsVerrouilles);

    // A course context; a duration of 0 is the course's own.
    std::unique_ptr<TContexteEval> CreerContexte(uint32_t ACours, TContexteMaster* AContexteMaster,
                                                 uint32_t ADuree,
                                                 const TypeDomaine& ADomaineSelfGenantFixe) override;
    std::unique_ptr<TEvaluation> CreerEvaluationPourContexte(
        std::unique_ptr<TContexteEval> AContexte) override;
    // The cousins of each evaluated resource but groups, from the courses of its linked
    // resources over its weeks.
    void DeclarerCousinages(TContexteEval* AContexte) override;

    // A master of (places of the week / places per day) days over ADomaine, and the
    // evaluation of ACours (own duration, no self-blocking weeks) on it. ABase nil: the
    // current planning base.
    static std::unique_ptr<TEvaluationCours> CreerEvaluationMaster(
        uint32_t ACours, const TypeDomaine& ADomaine, TypeOptionsContrainteOV AOptions,
        const TypePonderationsCalculateur& APonderationsCalculateur, bool APourPlacementManuel,
        bool AProtegerFilsVerrouilles, TBaseXiOV* ABase = nullptr);
    // On the master grid restricted to AGrille; no kinds: a complete evaluator, else exactly
    // those kinds.
    static std::unique_ptr<TEvaluationCours> CreerEvaluationSimple(
        uint32_t ACours, const TypeDomaine& ADomaine, bool APourPlacementManuel,
        bool AProtegerFilsVerrouilles, std::span<const TMetaContrainteClass> AMetaContraintes,
        const TypeGrille& AGrille, TBaseXiOV* ABase = nullptr);
    // On the single place APlace, complete.
    static std::unique_ptr<TEvaluationCours> CreerEvaluationPlaceUnique(
        uint32_t ACours, const TypeDomaine& ADomaine, uint32_t APlace, TypeOptionsContrainteOV AOptions,
        bool APourPlacementManuel, bool AProtegerFilsVerrouilles, TBaseXiOV* ABase = nullptr);
    // The courses, with their weeks within ADomaine, that stand in the way of ACours at APlace.
    static TypeNumerosEtDomaines GetGenantsDirects(uint32_t ACours, const TypeDomaine& ADomaine,
                                                   uint32_t APlace, const TypeDomaine& ADomaineSelfGenantFixe,
                                                   bool APourPlacementManuel, bool AProtegerFilsVerrouilles,
                                                   TBaseXiOV* ABase = nullptr);

    bool FPourPlacementManuel;
    bool FProtegerFilsVerrouilles;  // locked children of an evaluated parent stand in its way
};

// A coordinate while the grid is scanned for the best place.
struct TypeCandidatPlace {
    bool Conflit = true;
    int32_t NbSemaines = 0;
    int32_t Total = 0;
    int32_t Classe = 0;  // 2 preferred place, 1 current place, 0 other
    int32_t Ecart = 0;   // the time term
    bool TotalCalcule = false;
    TypeCoordGrille Coord = TypeCoordGrille::HorsGrille();
    TypeDomaine Domaine;
    TypeIntegerParSemaine Valeurs{};
};

class TEvaluationCours : public TEvaluation {
public:
    TEvaluationCours(std::unique_ptr<TContexteEvalCours> AContexte, bool APourPlacementManuel);
    ~TEvaluationCours() override;

    // The inherited ones, then for a mobile course a mobile and a best-place evaluator.
    TypeEvaluateursDomaines CreerEvaluateursDomaines() override;
    std::unique_ptr<TValeurPlace> CreerValeurPlace() override;
    std::unique_ptr<TDiagnosticPlace> CreerDiagnosticPlace() override;

    // The best coordinate and its weeks within ADomaine, for ANombreSeances weeks of a mobile
    // course. False when no coordinate has weeks without conflict: the coordinate is then
    // the undefined one, the weeks those of the best conflicting candidate. The tables, when
    // given, receive each coordinate's best and impossible weeks and per-week values.
    bool MeilleurePlaceCours(const TypeDomaine& ADomaine, int32_t ANombreSeances, bool AAvecDomaineResidu,
                             const TypeEnsembleCardinal& APlacesPrioritaires,
                             TypeCoordGrille& AMeilleureCoord, TypeDomaine& AMeilleurDomaine,
                             TypeDomaineParPlace* ADomaineParCoord,
                             TypeDomaineParPlace* ADomaineImpossibleParCoord,
                             TIntegerParSemaineParPlace* AValeursDetaillees);
    bool MeilleurePlaceCours(const TypeDomaine& ADomaine, int32_t ANombreSeances,
                             const TypeEnsembleCardinal& APlacesPrioritaires,
                             TypeCoordGrille& AMeilleureCoord, TypeDomaine& AMeilleurDomaine);
    // How many of ANombreSeances weeks the course can take at one place, and in all.
    bool NbSeancesPlacables(const TypeDomaine& ADomaine, int32_t ANombreSeances, int32_t& APlacablesMemePlace,
                            int32_t& APlacablesTotal);
    // The estimated value of each week of ADomaine at ACoord.
    TypeIntegerParSemaine ValeursParSemaine(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine);
    // The time term of start slot AHoraire.
    int32_t EcartHoraire(TypeHoraire AHoraire) const;
    // The candidate beats the best so far; totals are computed here, once each.
    bool CandidatMeilleur(TypeCandidatPlace& ACandidat, TypeCandidatPlace& AMeilleur);

    TContexteEvalCours* ContexteCours() const;

    bool FPourPlacementManuel;
    int32_t FNbSemainesMobiles = 0;
    std::unique_ptr<TValeurPlaceCours> FValeurPlace;
};

// Takes weeks until it has FNbSemaines of them.
class TEvaluateurDomaineMobile : public TEvaluateurDomaine {
public:
    explicit TEvaluateurDomaineMobile(int32_t ANbSemaines) : FNbSemaines(ANbSemaines) {}
    int32_t Coef() override { return 10000; }
    int32_t ValeurSemaine(int32_t) override { return 0; }
    TypeAcceptationSemaine AccepterSemaine(int32_t ASemaine, bool AAvecDomaineResidu,
                                           const TypeDomaine& ADomaineSupp) override;
    int32_t FNbSemaines;
};

// Values each week by the course's estimated place value there.
class TEvaluateurDomaineMeilleurePlace : public TEvaluateurDomaine {
public:
    explicit TEvaluateurDomaineMeilleurePlace(TEvaluationCours* AEvaluation) : FEvaluation(AEvaluation) {}
    int32_t Coef() override { return 1; }
    void Initialiser(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine) override;
    int32_t ValeurSemaine(int32_t ASemaine) override;
    TypeAcceptationSemaine AccepterSemaine(int32_t, bool, const TypeDomaine&) override {
        return cSemaineAcceptee;
    }
    TEvaluationCours* FEvaluation;  // not owned
    TypeIntegerParSemaine FValeurParSemaine{};
};

}  // namespace orv
