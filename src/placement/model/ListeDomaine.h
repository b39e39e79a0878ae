// Lists of week sets (the weeks of the parts of a course, of its fractions, of a model)
// as the course services and base files pass them, and the mobility of a course as the
// course service takes it when it changes how courses are placed.
#pragma once

#include <cstdint>

#include "foundation/runtime/ListeObjet.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/ParametresServiceCours.h"

namespace orv {

// Week sets have no order of their own; a list of them is compared element by element
// on their valid weeks.
struct TOrdreListeDomaine {
    static int32_t Comparer(const TypeDomaine& A, const TypeDomaine& B) {
        const int64_t a = TypeDomaine(A * cDomainePlein).Image(), b = TypeDomaine(B * cDomainePlein).Image();
        return a < b ? -1 : (b < a ? 1 : 0);
    }
};
class TypeListeDomaine : public TypeListeValeurs<TypeDomaine, TOrdreListeDomaine> {
    using TBase = TypeListeValeurs<TypeDomaine, TOrdreListeDomaine>;

public:
    using TBase::TBase;
    TypeListeDomaine() = default;
    TypeListeDomaine(const TBase& AListe) : TBase(AListe) {}  // NOLINT: a list is a list

    // The set at N; ERangeError outside 0 .. Count() - 1.
    TypeDomaine operator[](int32_t N) const {
        Verifier(N);
        return GetVal(N);
    }
    // Replaces the set at N; ERangeError outside 0 .. Count() - 1.
    void SetVal(int32_t N, const TypeDomaine& X) {
        Verifier(N);
        // The base keeps its storage private: replace by removal and insertion.
        Delete(N);
        Insert(N, X);
    }

private:
    void Verifier(int32_t N) const {
        if (N < 0 || N >= Count()) throw ERangeError(SysConst_SRangeError);
    }
};

// The layering of the list: set k of the result holds the weeks that at least k + 1 sets
// of the list hold. A list of at most one set is copied unchanged.
void RepartirSemaines(const TypeListeDomaine& AListe, TypeListeDomaine& AResultat);

}  // namespace orv
