#include "placement/engine/Evaluateur.h"

#include "placement/engine/Evaluation.h"

namespace orv {

TEvaluateur::TEvaluateur(std::span<const TInitialiseurContexteClass> AInitialiseurs,
                         std::span<const TMetaContrainteClass> AMetaContraintes)
    : FInitialiseurs(AInitialiseurs.begin(), AInitialiseurs.end()),
      FMetaContraintes(AMetaContraintes.begin(), AMetaContraintes.end()) {}

TEvaluateur::~TEvaluateur() = default;

void TEvaluateur::AppliquerInitialiseurs(TContexteMaster* AContexteMaster) const {
    for (TInitialiseurContexteClass creer : FInitialiseurs) creer()->Appliquer(AContexteMaster);
}

std::unique_ptr<TEvaluation> TEvaluateur::CreerEvaluation(uint32_t ACours, TContexteMaster* AContexteMaster,
                                                          uint32_t ADuree,
                                                          const TypeDomaine& ADomaineSelfGenantFixe) {
    AppliquerInitialiseurs(AContexteMaster);
    std::unique_ptr<TEvaluation> evaluation =
        CreerEvaluationPourContexte(CreerContexte(ACours, AContexteMaster, ADuree, ADomaineSelfGenantFixe));
    AppliquerContraintes(evaluation.get());
    return evaluation;
}

void TEvaluateur::AppliquerContraintes(TEvaluation* AEvaluation) {
    TContexteEval* contexte = AEvaluation->FContexte.get();
    // Every constraint exists before the cousins are declared: generating one must not
    // depend on them, applying one does.
    std::vector<TypeListeContraintes> generees;
    generees.reserve(FMetaContraintes.size());
    for (TMetaContrainteClass meta : FMetaContraintes) generees.push_back(meta->GenererContraintes(contexte));
    // A resource gathers the kinds of cousin its constraints walk: those outside the
    // evaluated weeks and the unplaced ones are looked for only on demand.
    for (const TypeListeContraintes& liste : generees)
        for (const std::unique_ptr<TContrainte>& contrainte : liste)
            if (auto* cousins = dynamic_cast<TContrainteCousins*>(contrainte.get()))
                DeclarerDependancesCousinages(*cousins);
    DeclarerCousinages(contexte);
    for (TypeListeContraintes& liste : generees)
        for (std::unique_ptr<TContrainte>& contrainte : liste) {
            if (!contrainte) continue;
            if (contrainte->Appliquer())
                AEvaluation->AjouterContrainte(std::move(contrainte));
            else
                contrainte.reset();  // nothing to check: dropped at once
        }
    AEvaluation->Finaliser();
}

void TEvaluateur::DeclarerDependancesCousinages(TContrainteCousins& AContrainte) {
    const TypeDependancesCousinages dependances = AContrainte.DependancesGerees();
    for (int32_t d = 0; d < cNbDependancesCousinage; ++d)
        if (dependances.Contient(TypeDependanceCousinage(d)))
            AContrainte.FRessource->AjouterDependanceCousinage(TypeDependanceCousinage(d));
}

void TEvaluateur::EvaluerMulti(std::span<const uint32_t> ACours, TContexteMaster* AContexteMaster) {
    AppliquerInitialiseurs(AContexteMaster);
    for (uint32_t cours : ACours) {
        std::unique_ptr<TEvaluation> evaluation =
            CreerEvaluationPourContexte(CreerContexte(cours, AContexteMaster, 0, TypeDomaine()));
        // The master must survive the evaluation even when applying the constraints fails.
        struct TDetacheur {
            TEvaluation* E;
            ~TDetacheur() { E->FContexte->_DetacherContexteMaster(); }
        } detacheur{evaluation.get()};
        AppliquerContraintes(evaluation.get());
    }
}

}  // namespace orv
