// Operations over an array of articles: what they do on a failed element, and the result
// that tells which elements were done, failed or were cancelled.
#pragma once

#include <cstdint>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/Interface.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

// What an operation over an array of articles does on a failed element.
enum class TypeOptionOperationTableau : int32_t {
    OOT_AnnulerSiErreur = 0,
    OOT_ContinuerSiErreur = 1,
    OOT_ContinuerSiErreurRetourSucces = 2,
};
ORV_ENUMERATION(TypeOptionOperationTableau, "OOT_AnnulerSiErreur", "OOT_ContinuerSiErreur",
                "OOT_ContinuerSiErreurRetourSucces");

// The result of an operation over an array of articles.
struct IResultatOperationTableau : virtual IInterface {
    ORV_INTERFACE_ID("{936599E3-72BD-4AD9-BECD-C4E00036497F}");
    virtual int32_t NombreSucces() = 0;
    virtual TCardinalDynArray ArticlesEnErreur() = 0;
    virtual TCardinalDynArray ArticlesAnnules() = 0;
    virtual int32_t NombreArticlesEnErreur() = 0;
};

}  // namespace orv
