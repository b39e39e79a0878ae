// Dynamic arrays: the storage of the value-type lists and sets and what their
// operations hand out. A QList shares its buffer between copies until one of them
// writes, so handing an array out never copies it and never exposes the owner.
#pragma once

#include <QList>
#include <cstdint>

namespace orv {

template <class T>
using TDynArray = QList<T>;

using TCardinalDynArray = TDynArray<uint32_t>;
using TIntegerDynArray = TDynArray<int32_t>;
using TBooleanDynArray = TDynArray<bool>;
using TObjectDynArray = TDynArray<void*>;  // object references of any class

// Capacity given to a value-type list or set that must grow to hold one more element.
constexpr int32_t CapaciteCroissance(int32_t ACount) {
    return ACount <= 7 ? 8 : ACount + ACount / 2;
}

}  // namespace orv
