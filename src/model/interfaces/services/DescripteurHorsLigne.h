// ORV_INTERFACE_HORS_LIGNE: ORV_INTERFACE defined in one source file only, declared
// elsewhere. An interface's method table instantiates every method's call template, which
// an inline definition makes every unit that includes the interface pay. The defining
// files (DescripteursServices*.cpp, one per family group) define ORV_DEFINIR_DESCRIPTEURS
// before their first include and are compiled outside the unity batches
// (cmake/BuildCost.cmake), so that each is the first to include this header. A header is
// included in define mode by one of them only, or its descriptors are defined twice.
#pragma once

#include "foundation/types/TypeDesc.h"

#ifdef ORV_DEFINIR_DESCRIPTEURS
#define ORV_INTERFACE_HORS_LIGNE(I, Parent, ...)                                 \
    const ::orv::TInterfaceDesc& orvDescInterface(I*) {                          \
        using Self = I;                                                          \
        static const ::orv::TInterfaceDesc d{#I, I::IID, Parent, {__VA_ARGS__}}; \
        return d;                                                                \
    }                                                                            \
    static_assert(true)
#else
#define ORV_INTERFACE_HORS_LIGNE(I, Parent, ...)       \
    const ::orv::TInterfaceDesc& orvDescInterface(I*); \
    static_assert(true)
#endif
