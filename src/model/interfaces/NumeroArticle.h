// Row numbers by type. A service parameter that names a row of a table is declared
// TNumero<TXiPays> (an array of them TTableauNumeros<TXiPays>) rather than a plain
// uint32_t: the service's automatic proxy finds the table of that class in its base and
// gives the parameter the table's number serialiser (TServicesBase::NouveauProxyAuto), so
// that no registration restates by name which table a parameter names. To a peer the type
// is a Cardinal as before: descriptions and invocations keep their bytes.
//
// The type needs the table class declared only: ORV_TABLE_NUMEROTEE declares it and the
// class name the proxy looks the table up by (TablesNumerotees.h holds the planning's).
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "foundation/runtime/DynArray.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

// A table class declared with ORV_TABLE_NUMEROTEE.
template <class X>
concept TableNumerotee = requires {
    { orvNomClasseArticles(static_cast<X*>(nullptr)) } -> std::convertible_to<const char*>;
};

// A row number of a table of class X; it converts to and from uint32_t implicitly, so
// that callers and implementations read as with the plain number.
template <class X>
struct TNumero {
    uint32_t Valeur = 0;
    constexpr TNumero() = default;
    constexpr TNumero(uint32_t AValeur) : Valeur(AValeur) {}
    constexpr operator uint32_t() const { return Valeur; }
};

// Row numbers of a table of class X: a TCardinalDynArray, from which it is made
// implicitly and as which it is read.
template <class X>
class TTableauNumeros : public TCardinalDynArray {
public:
    using TCardinalDynArray::TCardinalDynArray;
    TTableauNumeros() = default;
    TTableauNumeros(const TCardinalDynArray& ANumeros) : TCardinalDynArray(ANumeros) {}
    TTableauNumeros(TCardinalDynArray&& ANumeros) : TCardinalDynArray(std::move(ANumeros)) {}
};

// A Cardinal's descriptor that names the table: its operations work on the number itself,
// which is the first and only member.
template <class X>
requires TableNumerotee<X>
struct TypeDescAuto<TNumero<X>> {
    static_assert(std::is_standard_layout_v<TNumero<X>> && sizeof(TNumero<X>) == sizeof(uint32_t));
    static const TypeDesc& Get() {
        static const TypeDesc d = [] {
            TypeDesc r = *TypeInfo<uint32_t>();
            r.NomClasseArticles = QString::fromLatin1(orvNomClasseArticles(static_cast<X*>(nullptr)));
            return r;
        }();
        return d;
    }
};

// Named as the plain array is; its elements' descriptor names the table.
template <class X>
requires TableNumerotee<X>
struct TypeDescAuto<TTableauNumeros<X>> {
    static const TypeDesc& Get() {
        static const TypeDesc d = detail::DecrireTableauDynamique<TTableauNumeros<X>, TNumero<X>>(
            TypeInfo<TCardinalDynArray>()->Nom);
        return d;
    }
};

}  // namespace orv

// At namespace scope, in the table class's namespace: declares the class and the name by
// which a proxy finds its table in a base.
#define ORV_TABLE_NUMEROTEE(X)                       \
    class X;                                         \
    constexpr const char* orvNomClasseArticles(X*) { \
        return #X;                                   \
    }                                                \
    static_assert(true)
