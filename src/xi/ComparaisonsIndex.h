// The comparisons of the sorted indexes: how an article is declared in an index (left
// out, unique key, repeatable key), the objects an index owns (filters), and the key
// comparisons plugged into the index algorithms (routines with their data, with or
// without sort prefixes, 32-bit integers).
#pragma once

#include <QString>
#include <cstdint>
#include <cstring>
#include <memory>

#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"
#include "xi/InfosChamps.h"
#include "xi/Xi.h"

namespace orv {

// Declaration of an article in an index: left out, in with a unique key, or in with a
// key that may repeat. An index sorts its entries by declaration first.
inline constexpr int32_t cDeclHorsIndex = 0;
inline constexpr int32_t cDeclCleUnique = 1;
inline constexpr int32_t cDeclCleNonUnique = 2;
using TDeclarationIndex = int32_t (*)(const void* donnees, const void* record);
struct TypeDeclaration {
    TDeclarationIndex Routine;
    const void* Donnees = nullptr;
};

struct TAuxDeclIndex {
    static int32_t DeclIndexUnique(const void*, const void*) { return cDeclCleUnique; }
    static int32_t DeclIndexNonUnique(const void*, const void*) { return cDeclCleNonUnique; }
};
inline TypeDeclaration DeclIndexSansFiltre(bool unique) {
    return {unique ? &TAuxDeclIndex::DeclIndexUnique : &TAuxDeclIndex::DeclIndexNonUnique, nullptr};
}

// An object an index owns (its filter, its comparator).
struct TObjetIndex {
    virtual ~TObjetIndex() = default;
    virtual QString ToString() const { return {}; }
};

// Filter on a Boolean field: one declaration value for False, one for True.
struct TFiltreChampBool : TObjetIndex {
    TFiltreChampBool(uint32_t offset, int32_t valFaux, int32_t valVrai)
        : FOffset(offset), FVals{valFaux, valVrai} {}
    static int32_t Filtrer(const void* filtre, const void* record) {
        auto* f = static_cast<const TFiltreChampBool*>(filtre);
        return f->FVals[static_cast<const uint8_t*>(record)[f->FOffset] ? 1 : 0];
    }
    TypeDeclaration Declaration() const { return {&Filtrer, this}; }
    // In the index (unique or not) for True and left out for False; the reverse when inverse.
    static std::unique_ptr<TFiltreChampBool> Creer(uint32_t offset, bool unique, bool inverse) {
        const int32_t e = unique ? cDeclCleUnique : cDeclCleNonUnique;
        return inverse ? std::make_unique<TFiltreChampBool>(offset, e, cDeclHorsIndex)
                       : std::make_unique<TFiltreChampBool>(offset, cDeclHorsIndex, e);
    }
    uint32_t FOffset;
    int32_t FVals[2];
};

// Declaration of an index filtered on a Boolean field named at run time: no name gives
// every article (unique or not) and no filter; "name" keeps the articles whose field is
// True, "!name" those whose field is False. The caller hands `filtre` to the index.
// Raises EExceptionErreurCreationIndex naming a field that is missing or not Boolean.
TypeDeclaration DeclIndexParChampBooleen(const TXi* xi, QStringView nom, bool unique,
                                         std::unique_ptr<TObjetIndex>& filtre);

// A comparison given at run time: routine and data (keys built from field names), and
// for a key whose first field is a text, the sort prefix of that text (PrefixeTri) on the
// same data: kept beside the entries of a unique index, most steps of a search then
// decide without reaching the records.
struct TComparaisonRoutine {
    using TComparer = int32_t (*)(const void* donnees, const void* r1, const void* r2, int32_t nbChamps);
    TComparer Routine = nullptr;
    const void* Donnees = nullptr;
    uint64_t (*RoutinePrefixe)(const void* donnees, const void* record) = nullptr;  // nullptr: none
    // A second prefix, where the key has one (nullptr: none): whole keys whose prefixes
    // are equal and complete (PrefixeTriComplet) compare as their second prefixes say,
    // where ComparerPrefixesTri decides on them.
    uint64_t (*RoutinePrefixeSuite)(const void* donnees, const void* record) = nullptr;
    int32_t operator()(const void* r1, const void* r2, int32_t nbChamps) const {
        return Routine(Donnees, r1, r2, nbChamps);
    }
    // 0, unknown, without a prefix routine.
    uint64_t Prefixe(const void* record) const {
        return RoutinePrefixe ? RoutinePrefixe(Donnees, record) : 0;
    }
    uint64_t PrefixeSuite(const void* record) const {
        return RoutinePrefixeSuite ? RoutinePrefixeSuite(Donnees, record) : 0;
    }
};

// One 32-bit integer V compared in ascending order: the record's at OffsetRecord against
// the key's at OffsetCle (0 for a bare value).
template <class V>
struct TComparaisonEntier32 {
    int64_t OffsetRecord;
    int64_t OffsetCle;
    int32_t operator()(const void* r, const void* cle, int32_t) const {
        V a, b;
        std::memcpy(&a, static_cast<const char*>(r) + OffsetRecord, sizeof a);
        std::memcpy(&b, static_cast<const char*>(cle) + OffsetCle, sizeof b);
        return a < b ? -1 : a > b ? 1 : 0;
    }
};
using TComparaisonCardinal = TComparaisonEntier32<uint32_t>;
using TComparaisonEntier = TComparaisonEntier32<int32_t>;

// Whether a comparison gives its keys sort prefixes: `static constexpr bool kPrefixe`
// and `uint64_t Prefixe(const void* record) const`, such that two keys whose prefixes
// decide (ComparerPrefixesTri) compare as those prefixes say, on any number of fields.
template <class Cmp>
inline constexpr bool kComparaisonAPrefixe = requires {
    requires Cmp::kPrefixe;
};

}  // namespace orv
