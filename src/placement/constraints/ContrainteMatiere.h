// Maxima of hours as thresholds on the cousins of a resource: per week and per day of a
// subject for a class or group, the incompatibility of subjects on one day, and per week
// and per day of a resource. The daily subject maximum also spreads the courses of a
// subject over the week through a place-value term.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/runtime/EnsembleCardinal.h"
#include "placement/constraints/ContrainteSeuil.h"

namespace orv {

class TContexteEvalCours;

// The threshold constraints about the courses of some subjects.
class TContrainteMatiere : public TContrainteSeuilStd {
public:
    TContrainteMatiere(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                       const TypeEnsembleCardinal& AMatieresConcernees);

    // The threshold's answer, a cousin of a class, group or option, and a subject that counts.
    bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;

    TypeEnsembleCardinal FMatieresConcernees;

protected:
    TContexteEvalCours* ContexteCours() const;
    // For an evaluated class, only the cousins whose resource is a class count.
    bool RegleClasse(TCousinage* ACousinage) const;
};

// The subject's slots in a week.
class TContrainteMaxHoraireSemaineMatiere : public TContrainteMatiere {
public:
    using TContrainteMatiere::TContrainteMatiere;
    bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
    TypeGrille GrilleImpactee(TCousinage* ACousinage) override;
    int32_t Seuil() override;
    TypeSymptome Symptome() override { return DMaxHeureHebdoMatiere; }
};

// The subject's slots in a day; also repels courses of the subject from each other.
class TContrainteMaxHoraireJourMatiere : public TContrainteMatiere {
public:
    using TContrainteMatiere::TContrainteMatiere;
    ~TContrainteMaxHoraireJourMatiere() override;
    bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
    void ContribuerCousinageFixe(TCousinage* ACousinage) override;
    int32_t Seuil() override;
    TypeSymptome Symptome() override { return DMaxHeureJourMatiere; }
    void CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace* ACibleValeur) override;

    std::unique_ptr<TIntegerParSemaineParPlace> FSemainesRepulsivesParPlace;  // made at first use

private:
    void AjouterRepulsion(const TypeCoordGrille& ACoord, const TypeDomaine& ADomaine, int32_t AValeur);
};

// Any course of a related subject on the day.
class TContrainteIncompatibiliteMatiere : public TContrainteMatiere {
public:
    using TContrainteMatiere::TContrainteMatiere;
    bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
    int32_t Contribution(TCousinage* ACousinage) override;
    int32_t Seuil() override { return 0; }
    TypeSymptome Symptome() override { return DMatieresIncompatibles; }
};

// The resource's own slots in a week.
class TContrainteMaxHoraireSemaineRessource : public TContrainteSeuilStd {
public:
    using TContrainteSeuilStd::TContrainteSeuilStd;
    bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
    TypeGrille GrilleImpactee(TCousinage* ACousinage) override;
    int32_t Seuil() override;
    TypeSymptome Symptome() override { return DMaxHeureHebdoRessource; }
};

// The resource's own slots in a day.
class TContrainteMaxHoraireJourRessource : public TContrainteSeuilStd {
public:
    using TContrainteSeuilStd::TContrainteSeuilStd;
    bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) override;
    int32_t Seuil() override;
    TypeSymptome Symptome() override { return DMaxHeureJourRessource; }
};

// The subject kinds: one constraint per evaluated class, group or option of category
// cParSuperposition, when the evaluated course's subject has something to check.
class TMetaContrainteMatiere : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override;
    // The subjects whose courses count; empty when the kind does not apply.
    virtual TypeEnsembleCardinal MatieresConcernees(TContexteEvalCours* AContexte,
                                                    uint32_t ANumeroMatiere) const = 0;
    virtual std::unique_ptr<TContrainte> CreerContrainte(TContexteEval* AContexte,
                                                         TRessourceEvaluee* ARessource,
                                                         const TypeEnsembleCardinal& AMatieres) const = 0;
};

class TMetaContrainteMaxHoraireSemaineMatiere : public TMetaContrainteMatiere {
public:
    TypeEnsembleCardinal MatieresConcernees(TContexteEvalCours* AContexte,
                                            uint32_t ANumeroMatiere) const override;
    std::unique_ptr<TContrainte> CreerContrainte(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                                 const TypeEnsembleCardinal& AMatieres) const override;
};

class TMetaContrainteMaxHoraireJourMatiere : public TMetaContrainteMatiere {
public:
    TypeEnsembleCardinal MatieresConcernees(TContexteEvalCours* AContexte,
                                            uint32_t ANumeroMatiere) const override;
    std::unique_ptr<TContrainte> CreerContrainte(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                                 const TypeEnsembleCardinal& AMatieres) const override;
};

// The related subjects: NumeroMatiere2 of each relation from the subject; the subject
// itself only when it has no daily maximum.
class TMetaContrainteIncompatibiliteMatiere : public TMetaContrainteMatiere {
public:
    TypeEnsembleCardinal MatieresConcernees(TContexteEvalCours* AContexte,
                                            uint32_t ANumeroMatiere) const override;
    std::unique_ptr<TContrainte> CreerContrainte(TContexteEval* AContexte, TRessourceEvaluee* ARessource,
                                                 const TypeEnsembleCardinal& AMatieres) const override;
};

// One per evaluated teacher, class, group or option of category cParSuperposition whose
// weekly, respectively daily, maximum is above 0.
class TMetaContrainteMaxHoraireSemaineRessource : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override;
};

class TMetaContrainteMaxHoraireJourRessource : public TMetaContrainte {
public:
    TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const override;
};

}  // namespace orv
