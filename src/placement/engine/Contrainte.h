// The constraint framework. A constraint is one rule a course's place must respect; a
// meta-constraint stands for one kind of constraint and generates those that apply to an
// evaluated course. The evaluator applies them (Appliquer), keeps those that matter, and
// the evaluation then asks each, place by place, for findings and values, and once for its
// week evaluator. Cousin constraints walk the cousins of their resource kind by kind.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"
#include "placement/engine/Conteneurs.h"
#include "placement/engine/Contexte.h"
#include "placement/engine/DiagnosticPlace.h"
#include "placement/engine/RessourceEvaluee.h"

namespace orv {

class TEvaluateurDomaine;

enum class TypeCategorieContrainte : uint8_t {
    cCategorieContrainteInterSemaine  // its verdict for a week depends on other weeks
};
ORV_ENUMERATION(TypeCategorieContrainte, "cCategorieContrainteInterSemaine");
using TypeCategoriesContraintes = TEnsemble<TypeCategorieContrainte>;

class TContrainte {
public:
    explicit TContrainte(TContexteEval* AContexte) : FContexte(AContexte) {}
    virtual ~TContrainte();
    TContrainte(const TContrainte&) = delete;
    TContrainte& operator=(const TContrainte&) = delete;

    // Prepares the constraint for the evaluated course; False: nothing to check, the
    // evaluator drops it.
    virtual bool Appliquer() = 0;
    // Adds the constraint's share to the value of the place.
    virtual void CalculerValeur(const TypeCoordGrille& ACoord, TValeurPlace* ACibleValeur);
    // Adds findings for the weeks of ADiagCible->FDomaineDiag that are bad at ACoord.
    virtual void CalculerDiagnostic(const TypeCoordGrille& ACoord, TDiagnosticPlace* ADiagCible) = 0;
    // A new week evaluator when the constraint takes part in the choice of weeks; nil here.
    virtual std::unique_ptr<TEvaluateurDomaine> GetEvaluateurDomaine();
    virtual TypeCategoriesContraintes GetCategories() const { return {}; }

    TContexteEval* FContexte;  // not owned
};

using TypeListeContraintes = std::vector<std::unique_ptr<TContrainte>>;

class TContrainteRessource : public TContrainte {
public:
    TContrainteRessource(TContexteEval* AContexte, TRessourceEvaluee* ARessource)
        : TContrainte(AContexte), FRessource(ARessource) {}

    TRessourceEvaluee* FRessource;  // not owned
};

// A constraint about one resource and the other courses that use it. Appliquer walks the
// cousins in the order of the dependency kinds and hands each accepted one to the
// contribution of its kind; Finaliser decides whether anything is left to check.
class TContrainteCousins : public TContrainteRessource {
public:
    TContrainteCousins(TContexteEval* AContexte, TRessourceEvaluee* ARessource);
    ~TContrainteCousins() override;

    bool Appliquer() override;

    // Asked by nothing in the engine; True for the occupation peak of a group of rooms.
    virtual bool EstContraintePic() const { return false; }
    virtual TypeDependancesCousinages DependancesGerees() const {
        return {TypeDependanceCousinage::cFixe, TypeDependanceCousinage::cSynchrone};
    }
    // Cousins are reported even in the weeks the context records them as direct blockers.
    // Read once, at creation.
    virtual bool AvecSurDiagnostic() const { return false; }
    virtual void Initialiser() {}
    // Outside the evaluated weeks always; otherwise when the cousin's weeks meet them.
    virtual bool AccepterCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance);
    virtual void ContribuerCousinageFixe(TCousinage* ACousinage) = 0;
    virtual void ContribuerCousinageSynchrone(TCousinage* ACousinage) { (void)ACousinage; }
    virtual void ContribuerCousinageNonPlace(TCousinage* ACousinage) { (void)ACousinage; }
    virtual void ContribuerCousinageHorsDomaine(TCousinage* ACousinage, bool AEstSelf) {
        (void)ACousinage;
        (void)AEstSelf;
    }
    virtual bool Finaliser() { return true; }

    // Empty with FAvecSurDiagnostic or without direct blockers; else the weeks in which the
    // cousin's course is a direct blocker of the context at ACoord.
    TypeDomaine DomaineGenantDirect(const TypeCoordGrille& ACoord, const TCousinage* ACousinage) const;
    // Records the cousin at ACoord over its weeks less DomaineGenantDirect, given back in ADomaine.
    void AjouterCousinGenant(const TypeCoordGrille& ACoord, TCousinage* ACousinage, TypeDomaine& ADomaine);
    // Records the cousin at ACoord over ADomaine; nothing for no week.
    void AjouterGenantSurPlace(const TypeCoordGrille& ACoord, TCousinage* ACousinage,
                               const TypeDomaine& ADomaine);
    // The cousin's day lies within the days of the evaluated grid.
    bool CousinDansGrille(const TCousinage* ACousinage) const;

    bool FAvecSurDiagnostic;
    std::unique_ptr<TInfosParPlace> FGenantsParPlace;  // over the master grid, made by Appliquer
    TypeEnsembleObjet FGenantsSynchrones;              // for the subclasses' use
};

// One kind of constraint. Its instance stands for the kind, as a class would: evaluator
// recipes list kinds by their TMetaContrainteClass.
class TMetaContrainte {
public:
    virtual ~TMetaContrainte() = default;
    // The constraints of this kind for the evaluated course; empty when the kind does not apply.
    virtual TypeListeContraintes GenererContraintes(TContexteEval* AContexte) const = 0;

    // Puts AContrainte at index ANombre, growing the list by 10 when full. The caller trims
    // the list to ANombre at the end.
    static void AjouterALaListe(std::unique_ptr<TContrainte> AContrainte, TypeListeContraintes& AListe,
                                int32_t& ANombre);
};
using TMetaContrainteClass = const TMetaContrainte*;
using TMetaContrainteClassDynArray = std::vector<TMetaContrainteClass>;

// A preparation step of the master context before an evaluation.
class TInitialiseurContexte {
public:
    virtual ~TInitialiseurContexte() = default;
    virtual void Appliquer(TContexteMaster* AContexte) = 0;
};
// Makes a new initialiser of one kind, as a virtual constructor would.
using TInitialiseurContexteClass = std::unique_ptr<TInitialiseurContexte> (*)();

}  // namespace orv
