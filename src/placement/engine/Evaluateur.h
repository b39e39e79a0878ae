// Evaluators: recipes for evaluations. An evaluator holds the preparation steps of the
// master context and the ordered kinds of constraint; given a course it builds the context,
// the evaluation and the constraints, lets the context declare its cousins, applies the
// constraints and keeps those that matter. The order of the kinds is the order in which
// the evaluation later asks them, so each evaluator variant is just another list.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "placement/engine/Contrainte.h"

namespace orv {

class TEvaluation;

class TEvaluateur {
public:
    TEvaluateur(std::span<const TInitialiseurContexteClass> AInitialiseurs,
                std::span<const TMetaContrainteClass> AMetaContraintes);
    virtual ~TEvaluateur();
    TEvaluateur(const TEvaluateur&) = delete;
    TEvaluateur& operator=(const TEvaluateur&) = delete;

    // The context of the evaluated course on AContexteMaster, which it takes once built: when
    // building fails the master stays the caller's.
    virtual std::unique_ptr<TContexteEval> CreerContexte(uint32_t ACours, TContexteMaster* AContexteMaster,
                                                         uint32_t ADuree,
                                                         const TypeDomaine& ADomaineSelfGenantFixe) = 0;
    // The evaluation on AContexte, which it takes.
    virtual std::unique_ptr<TEvaluation> CreerEvaluationPourContexte(
        std::unique_ptr<TContexteEval> AContexte) = 0;
    // Declares the cousins of each evaluated resource of the context.
    virtual void DeclarerCousinages(TContexteEval* AContexte) = 0;
    // Generates every constraint of every kind, then declares the cousins, then applies the
    // constraints in the order of the kinds and of generation, keeping those that answer
    // True; finally closes the evaluation.
    virtual void AppliquerContraintes(TEvaluation* AEvaluation);

    // Runs the preparation steps on the master, then builds the evaluation of ACours. The
    // evaluation owns its context, which owns the master.
    std::unique_ptr<TEvaluation> CreerEvaluation(uint32_t ACours, TContexteMaster* AContexteMaster,
                                                 uint32_t ADuree, const TypeDomaine& ADomaineSelfGenantFixe);
    // Evaluates each course in turn on one master (duration 0, no self-blocking weeks),
    // freeing each evaluation but keeping the master. For measures and exercise.
    void EvaluerMulti(std::span<const uint32_t> ACours, TContexteMaster* AContexteMaster);

    const std::vector<TInitialiseurContexteClass>& Initialiseurs() const { return FInitialiseurs; }
    const TMetaContrainteClassDynArray& MetaContraintes() const { return FMetaContraintes; }

    // The resource of the constraint depends on each kind of cousin the constraint walks.
    static void DeclarerDependancesCousinages(TContrainteCousins& AContrainte);

protected:
    void AppliquerInitialiseurs(TContexteMaster* AContexteMaster) const;

    std::vector<TInitialiseurContexteClass> FInitialiseurs;
    TMetaContrainteClassDynArray FMetaContraintes;
};

}  // namespace orv
