// An evaluation: for one evaluated course, the constraints that apply to it, the
// evaluations of its child courses and its context. At a grid coordinate it answers which
// symptoms strike and who causes them, how good the place is, and in which weeks the course
// should go (MeilleurDomaine). The weeks are chosen by week evaluators: each gives every
// week a value weighted by its coefficient, the weeks are tried from the best total down,
// and each evaluator may refuse a week or end the selection.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/types/Mapping.h"
#include "foundation/types/TypeDomaine.h"
#include "placement/engine/Conteneurs.h"
#include "placement/engine/Contrainte.h"
#include "placement/engine/DiagnosticPlace.h"

namespace orv {

class TEvaluation;

// A week evaluator's answer for one week.
enum TypeAcceptationSemaine : uint8_t {
    cSemaineAcceptee,           // the week may be taken
    cSemaineRefusee,            // not taken; try the next week
    cSemaineRefuseeSaturation,  // not taken, and the selection ends here
};

class TEvaluateurDomaine {
public:
    TEvaluateurDomaine() = default;
    virtual ~TEvaluateurDomaine() = default;
    TEvaluateurDomaine(const TEvaluateurDomaine&) = delete;
    TEvaluateurDomaine& operator=(const TEvaluateurDomaine&) = delete;

    virtual int32_t Coef() = 0;
    virtual void Initialiser(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine) {
        (void)ACoord;
        (void)ADomaine;
    }
    virtual int32_t ValeurSemaine(int32_t ASemaine) = 0;
    // ADomaineSupp: the weeks accepted so far.
    virtual TypeAcceptationSemaine AccepterSemaine(int32_t ASemaine, bool AAvecDomaineResidu,
                                                   const TypeDomaine& ADomaineSupp) = 0;
    // Told the requested weeks that were not impossible when the selection took none.
    virtual void CompleterDiagnosticToutRefuseCauseResidu(const TypeDomaine& ADomaineTeste) {
        (void)ADomaineTeste;
    }
};

using TypeEvaluateursDomaines = std::vector<std::unique_ptr<TEvaluateurDomaine>>;
using TEvaluations = std::vector<std::unique_ptr<TEvaluation>>;

class TEvaluation {
public:
    explicit TEvaluation(std::unique_ptr<TContexteEval> AContexte);
    virtual ~TEvaluation();
    TEvaluation(const TEvaluation&) = delete;
    TEvaluation& operator=(const TEvaluation&) = delete;

    // One TEvaluateurDomainePossibilite on this evaluation.
    virtual TypeEvaluateursDomaines CreerEvaluateursDomaines();
    virtual TypeCoordGrille CoordPourEvaluationFils(const TypeCoordGrille& ACoord,
                                                    TEvaluation* AEvaluationFils);
    virtual std::unique_ptr<TValeurPlace> CreerValeurPlace() = 0;
    virtual std::unique_ptr<TDiagnosticPlace> CreerDiagnosticPlace() = 0;
    // Appends the constraint (the array grows by 20) and gains its categories.
    virtual void AjouterContrainte(std::unique_ptr<TContrainte> AContrainteAppliquee);

    // Trims the constraints to their count; once, after the last one.
    void Finaliser();
    void SetEvaluationsFils(TEvaluations AEvaluations);
    bool AvecContrainteDeCategorie(TypeCategorieContrainte ACategorie) const {
        return FCategoriesContraintes.Contient(ACategorie);
    }
    // Built on the first call: CreerEvaluateursDomaines, then each kept constraint's, in
    // constraint order.
    const TypeEvaluateursDomaines& GetEvaluateursDomaines();

    bool GetDiagnosticPlace(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiag, bool ACumuler);
    bool GetDiagnosticPlacePourDomaine(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiag,
                                       const TypeDomaine& ADomaine);
    void GetValeurPlace(const TypeCoordGrille& ACoord, TValeurPlace* AVP, bool ACumuler);
    // The weeks of ADomaine (within the evaluated weeks) in which to put the course at
    // ACoord; AImpossible gets the weeks whose total says the place is impossible.
    TypeDomaine MeilleurDomaine(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine,
                                bool AAvecDomaineResidu, TypeDomaine& AImpossible);
    // The direct blockers the context records at ACoord, whatever the weeks.
    TypeNumerosEtDomaines GetGenantsDirects(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine) const;
    // Day -> number of possible start coordinates of that day; days without any are absent.
    TMappingIntegerInteger PlacesPossiblesParJour(TDiagnosticPlace* ADiagnostic);
    QString Dump(TDiagnosticPlace* ADiagnostic, const QString& APrefixe, const TypeCoordGrille& ACoord);

    int32_t NbContraintesAppliquees() const { return FNbContraintesAppliquees; }
    TContrainte* Contrainte(int32_t i) const { return FContraintesAppliquees[size_t(i)].get(); }
    int32_t NbEvaluationsFils() const { return FNbEvaluationsFils; }
    TEvaluation* EvaluationFils(int32_t i) const { return FEvaluationsFils[size_t(i)].get(); }
    TypeCategoriesContraintes CategoriesContraintes() const { return FCategoriesContraintes; }

    std::unique_ptr<TContexteEval> FContexte;

protected:
    std::vector<std::unique_ptr<TContrainte>> FContraintesAppliquees;
    int32_t FNbContraintesAppliquees = 0;
    TEvaluations FEvaluationsFils;  // entries may be nil
    int32_t FNbEvaluationsFils = 0;
    TypeCategoriesContraintes FCategoriesContraintes;
    TypeEvaluateursDomaines FEvaluateursDomaines;
    bool FEvaluateursDomainesEnCache = false;

private:
    // Weeks grouped by -total, kept between calls so that a coordinate allocates nothing.
    TMappingInt64ListeInteger FSemainesParCle;
};

// The week evaluator every evaluation has first: a week's value is minus its category in
// the diagnostic of the coordinate, and a selection takes the weeks of one category only,
// the best available, never the one that cannot be forced.
class TEvaluateurDomainePossibilite : public TEvaluateurDomaine {
public:
    explicit TEvaluateurDomainePossibilite(TEvaluation* AEval);
    ~TEvaluateurDomainePossibilite() override;

    int32_t Coef() override { return 2147483647; }
    void Initialiser(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine) override;
    int32_t ValeurSemaine(int32_t ASemaine) override;
    TypeAcceptationSemaine AccepterSemaine(int32_t ASemaine, bool AAvecDomaineResidu,
                                           const TypeDomaine& ADomaineSupp) override;

    // A total at or below -2^31 says the place is impossible in that week.
    static bool IndiquePlaceImpossible(int64_t AValeur) { return AValeur <= -2147483648LL; }

    // 0 (no categorised symptom), else 2 + the last category met; cached per week.
    int32_t CategorieSemaine(int32_t ASemaine, bool& AEstNonForcable);

    TDiagnosticPlace* Diag() const { return FDiag.get(); }

private:
    TEvaluation* FEval;  // not owned
    std::unique_ptr<TDiagnosticPlace> FDiag;
    int32_t FMeilleure = -1;  // the reference category of the selection
    std::array<int32_t, 52> FEvalSemaine;
    int32_t FCategorieNonForcable = -1;
};

}  // namespace orv
