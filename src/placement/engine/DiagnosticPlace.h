// The diagnostic of one grid coordinate: which symptoms strike in which weeks, for the
// course or one of its evaluated resources, and which other courses cause them (the
// blockers). An evaluation makes one diagnostic and reuses it for thousands of
// coordinates, so nothing is given back to the heap between coordinates: the findings
// live in an array that only grows, by 10, and the blockers come from a block allocator
// that keeps its blocks. The symptom union is kept beside the findings so that
// PlacePossible is one mask test.
//
// The abstract value of a place (TValeurPlace) sits here too; DiagnosticPlaceCours.h
// gives the course versions of both.
#pragma once

#include <QString>
#include <bit>
#include <cstdint>
#include <memory>

#include "foundation/runtime/Assertions.h"
#include "foundation/runtime/DynArray.h"
#include "foundation/types/TypeDomaine.h"
#include "model/planning/TypesParcours.h"
#include "placement/engine/Symptome.h"
#include "xi/Allocateur.h"

namespace orv {

class TRessourceEvaluee;
class TCousinage;

using TypeNumerosEtDomaines = TDynArray<TypeNumeroEtDomaine>;

// One blocker of a finding: the course that causes it, in which weeks, and how much.
class TInfoGenant {
public:
    TypeDomaine Domaine;
    uint32_t Numero = 0;       // the blocking course
    int32_t Contribution = 0;  // 1 when it comes from a cousin
    TInfoGenant* InfoSuivante = nullptr;
};

// One finding: a symptom of the course itself (Ressource nil) or of one of its evaluated
// resources, in some weeks, with its blockers (most recently added first).
struct TypeElementDiagnostic {
    TRessourceEvaluee* Ressource = nullptr;
    TypeSymptome Symptome = DAucune;
    TypeDomaine Domaine;
    int32_t NombreGenants = 0;
    TInfoGenant* InfoGenants = nullptr;

    void InitPourRessource(TypeSymptome ASymptome, TRessourceEvaluee* ARessource,
                           const TypeDomaine& ADomaine);
    void InitPourCours(TypeSymptome ASymptome, const TypeDomaine& ADomaine) {
        InitPourRessource(ASymptome, nullptr, ADomaine);
    }
    bool EstSymptomeCours() const { return Ressource == nullptr; }

    static TypeElementDiagnostic PourCours(TypeSymptome ASymptome, const TypeDomaine& ADomaine) {
        TypeElementDiagnostic e;
        e.InitPourCours(ASymptome, ADomaine);
        return e;
    }
    static TypeElementDiagnostic PourRessource(TypeSymptome ASymptome, TRessourceEvaluee* ARessource,
                                               const TypeDomaine& ADomaine) {
        TypeElementDiagnostic e;
        e.InitPourRessource(ASymptome, ARessource, ADomaine);
        return e;
    }
};

using TypeListeDiagnostics = TDynArray<TypeElementDiagnostic>;

// The categories that one week's symptoms fall in: entry i is category i, the last entry
// being the category that cannot be forced. A small value rather than an array, as it is
// asked for every week of every coordinate.
struct TypeCategoriesSymptomes {
    uint32_t Bits = 0;   // bit i: category i is met
    int32_t Nombre = 0;  // number of categories

    bool operator[](int32_t i) const { return i >= 0 && i < Nombre && (Bits >> i & 1u) != 0; }
    int32_t Count() const { return Nombre; }
    // The highest category met; -1 when none.
    int32_t DerniereCategorie() const { return Bits ? 31 - std::countl_zero(Bits) : -1; }
};

class TDiagnosticPlace {
public:
    // The weeks to diagnose. The diagnostic starts cleared.
    explicit TDiagnosticPlace(const TypeDomaine& ADomaineDiagInitial);
    virtual ~TDiagnosticPlace();
    TDiagnosticPlace(const TDiagnosticPlace&) = delete;
    TDiagnosticPlace& operator=(const TDiagnosticPlace&) = delete;

    // Back to the initial weeks with no finding and no blocker; capacities are kept.
    virtual void Clear();
    // Clear, then only ADomaine is left to diagnose.
    void ClearPourDomaine(const TypeDomaine& ADomaine);
    // A new initial week set, then Clear.
    void Reinitialiser(const TypeDomaine& ADomaineDiagInitial);

    // Nothing is left to diagnose.
    virtual bool Complet() const { return FDomaineDiag.EstVide(); }
    // No symptom added through Ajouter but the free ones (none, wishes).
    virtual bool PlacePossible() const;
    // Whether constraints must record blockers for this symptom.
    virtual bool RenseignerGenants(TypeSymptome ASymptome) const;

    // Appends a copy of the finding with no blocker and adds its symptom to the union;
    // answers the finding's index.
    virtual int32_t Ajouter(const TypeElementDiagnostic& AEltDiag);
    // Appends the finding reduced to ADomaine; -1, and nothing added, when no week is left.
    // The symptom union does not change.
    int32_t AjouterSurDomaine(const TypeElementDiagnostic& AEltDiag, const TypeDomaine& ADomaine);
    // Puts a blocker at the head of finding ARefDiag's list; nothing for a negative index.
    virtual void AjouterGenant(int32_t ARefDiag, uint32_t ANumeroGenant, const TypeDomaine& ADomaine,
                               int32_t AContribution);
    // A finding for the cousin's evaluated resource (for the course when it has none) over
    // ADomaine, with the cousin's course as its blocker (contribution 1); its index.
    int32_t AjouterCousinageSurDomaine(TypeSymptome ASymptome, const TCousinage& ACousinage,
                                       const TypeDomaine& ADomaine);
    // The same over the weeks in which the cousin meets the course.
    int32_t AjouterCousinage(TypeSymptome ASymptome, const TCousinage& ACousinage);
    // The same from the parts of a cousin.
    int32_t AjouterCousinageSurDomaine(TypeSymptome ASymptome, TRessourceEvaluee* ARessource,
                                       uint32_t ANumeroCousin, const TypeDomaine& ADomaine);
    // The blockers of a finding, most recent first; the contribution in NbOccurrences.
    TypeNumerosEtDomaines GetGenants(const TypeElementDiagnostic& AEltDiag) const;

    // A course finding DHorsGrille over weeks 1 to 52.
    virtual void SetSymptomeHorsGrille();

    // The symptoms of the findings whose weeks meet ADomaine.
    TypeSymptomes TousSymptomes(const TypeDomaine& ADomaine) const;
    // The findings in use (the array is trimmed to them first).
    TypeListeDiagnostics TousElements();
    // The findings whose weeks meet ADomaine, each reduced to the common weeks, in order.
    TypeListeDiagnostics TousElements(const TypeDomaine& ADomaine) const;

    // The symptom union as "[DOccupe, DJourFerie]"; the prefix is not used.
    virtual QString Dump(const QString& APrefixe) const;

    // The categories of the symptoms of week ASemaine.
    virtual TypeCategoriesSymptomes CategoriserSymptomes(int32_t ASemaine) const = 0;

    TypeSymptomes Symptomes() const { return FSymptomes; }
    const TypeDomaine& DomaineInitial() const { return FDomaineInitial; }
    const TypeDomaine& DomaineDiag() const { return FDomaineDiag; }
    int32_t NbElements() const { return FNbElements; }
    // Requires: 0 <= i < NbElements().
    const TypeElementDiagnostic& Element(int32_t i) const {
        ORV_REQUIRE(0 <= i && i < FNbElements);
        return FElements.at(i);
    }
    int32_t ElementsAlloues() const { return FElementsAlloues; }

protected:
    std::unique_ptr<TAllocateurRawObjects> FAllocateurGenants;  // owns every TInfoGenant
    int32_t FElementsAlloues = 0;                               // capacity of FElements
    int32_t FNbElements = 0;                                    // findings in use
    TypeListeDiagnostics FElements;
    TypeSymptomes FSymptomes;     // union of the symptoms given to Ajouter
    TypeDomaine FDomaineInitial;  // the weeks to diagnose, given at creation
    TypeDomaine FDomaineDiag;     // the weeks still to diagnose

private:
    int32_t AjouterElement(const TypeElementDiagnostic& AEltDiag, const TypeDomaine& ADomaine);
    void RendreGenants();
};

// The abstract value of a place; DiagnosticPlaceCours.h makes it concrete for courses.
class TValeurPlace {
public:
    virtual ~TValeurPlace() = default;
    virtual void Clear() = 0;
    // Compares two values of the receiver's class over ADomaine: positive when AVal2 is
    // the better. Raises EInvalidCast when a value is of another class.
    virtual int32_t Comparer(const TValeurPlace& AVal1, const TValeurPlace& AVal2,
                             const TypeDomaine& ADomaine) const = 0;
    virtual QString Dump(const TypeDomaine& ADomaine) const = 0;
};

}  // namespace orv
