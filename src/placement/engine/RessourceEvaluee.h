// Evaluated resources and cousins. An evaluated resource is one resource of the evaluated
// course (a teacher, a class, a room, a group of rooms); a cousin is another course that
// uses that resource, or one that covers it, with the weeks in which they meet and how it
// weighs on the evaluation (its dependency kind). Constraints walk the cousins of their
// resource kind by kind. The course versions live in ContexteEvalCours.h.
#pragma once

#include <array>
#include <cstdint>
#include <new>
#include <utility>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/ListeObjet.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"
#include "placement/engine/Grille.h"
#include "xi/Allocateur.h"

namespace orv {

class TCousinage;

// How a resource counts its occupation: any other course at the same time clashes, or it
// holds several courses at once up to a number (a group of rooms).
enum class TypeCategorieCousinage : uint8_t { cParSuperposition, cParOccurrences };
ORV_ENUMERATION(TypeCategorieCousinage, "cParSuperposition", "cParOccurrences");

// How a cousin weighs on the evaluated course; the order is the order of the cousin walk.
enum class TypeDependanceCousinage : uint8_t {
    cFixe,             // placed, in the evaluated weeks
    cSynchrone,        // synchronous
    cSynchroneSelf,    // the evaluated course itself, in its potential weeks
    cHorsDomaine,      // placed outside the evaluated weeks
    cHorsDomaineSelf,  // the evaluated course itself outside the evaluated weeks
    cNonPlace          // not placed
};
ORV_ENUMERATION(TypeDependanceCousinage, "cFixe", "cSynchrone", "cSynchroneSelf", "cHorsDomaine",
                "cHorsDomaineSelf", "cNonPlace");
using TypeDependancesCousinages = TEnsemble<TypeDependanceCousinage>;
inline constexpr int cNbDependancesCousinage = 6;

using TCousinages = TypeListeValeurs<TCousinage*>;

// A block allocator of objects of class T: objects are made in its blocks and finalised
// when it is cleared or destroyed, never freed one by one.
template <class T>
class TAllocateurObjetsEval : public TAllocateurRawObjects {
public:
    explicit TAllocateurObjetsEval(uint32_t ATailleBloc)
        : TAllocateurRawObjects(sizeof(T), true, false, ATailleBloc, &Finaliser) {
        static_assert(alignof(T) <= 16, "elements are aligned on 16 bytes");
    }
    template <class... A>
    T* Creer(A&&... AArgs) {
        return new (AllouerObjet()) T(std::forward<A>(AArgs)...);
    }

private:
    static void Finaliser(void* AObjet, void*) { static_cast<T*>(AObjet)->~T(); }
};

// A resource of another course.
class TRessourceCousine {
public:
    TRessourceCousine() = default;
    virtual ~TRessourceCousine() = default;
    TRessourceCousine(const TRessourceCousine&) = delete;
    TRessourceCousine& operator=(const TRessourceCousine&) = delete;
};

class TRessourceEvaluee {
public:
    TRessourceEvaluee() = default;
    virtual ~TRessourceEvaluee() = default;
    TRessourceEvaluee(const TRessourceEvaluee&) = delete;
    TRessourceEvaluee& operator=(const TRessourceEvaluee&) = delete;

    virtual TypeCategorieCousinage GetCategorie() const = 0;
    // Whether a course of ACousine weighs on this resource as if it were its own.
    virtual bool CouvertePar(const TRessourceCousine* ACousine) const = 0;

    // The cousins of that kind in declaration order (a copy).
    TCousinages GetCousinages(TypeDependanceCousinage ADependance) const {
        return FCousinages[size_t(ADependance)];
    }
    // Kept when its weeks are not empty, or always for the kinds outside the evaluated weeks.
    void DeclarerCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance);
    void AjouterDependanceCousinage(TypeDependanceCousinage ADependance) {
        FDependencesCousinage.Inclure(ADependance);
    }
    bool DependDe(TypeDependanceCousinage ADependance) const {
        return FDependencesCousinage.Contient(ADependance);
    }
    void ClearCousinages();

    std::array<TCousinages, cNbDependancesCousinage> FCousinages;
    TypeDependancesCousinages FDependencesCousinage;
    TCardinalDynArray RelationsAssociees;  // the course-resource relations behind it
    TypeDomaine DomainePresence;           // the weeks it takes part in the course
};

// The meeting of an evaluated resource with another course.
class TCousinage {
public:
    TCousinage() = default;
    virtual ~TCousinage() = default;
    TCousinage(const TCousinage&) = delete;
    TCousinage& operator=(const TCousinage&) = delete;

    TRessourceEvaluee* RessourceEvaluee = nullptr;
    TRessourceCousine* RessourceCousine = nullptr;
    uint32_t NumeroCousin = 0;     // the other course
    TypeDomaine DomaineCousinage;  // the weeks in which they meet
    TypeHoraire DureeCousin = 0;   // the other course's duration, in slots
    TypeCoordGrille CoordCousin;   // where it is placed; (-1, -1) when not placed
};

}  // namespace orv
