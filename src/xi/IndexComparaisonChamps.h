// The sorted indexes compared at run time: on fields given by name, or on a routine with
// its data. They all share one instantiation of the index algorithms, compiled once in
// IndexComparaison.cpp.
#pragma once

#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "xi/ComparaisonsIndex.h"
#include "xi/IndexComparaisonImpl.h"
#include "xi/InfosChamps.h"
#include "xi/Xi.h"

namespace orv {

// An index on a routine given at run time. Every index on named fields is one, so its
// code is compiled once, in IndexComparaison.cpp, rather than in every user.
using TIndexComparaisonRoutine = TIndexComparaisonImpl<TComparaisonRoutine>;
extern template class TIndexComparaisonImpl<TComparaisonRoutine>;

// An index compared at run time: on fields given by name, through a TComparateurChamps
// it owns, or on a routine with its data (not owned) and the key fields it compares.
class TIndexComparaisonChamps : public TIndexComparaisonRoutine {
    ORV_CLASSE(TIndexComparaisonChamps, TIndexComparaisonRoutine)
public:
    TIndexComparaisonChamps(TXi* xi, std::unique_ptr<TObjetIndex> objetPossede, TypeDeclaration declaration,
                            TComparaisonRoutine comparaison, std::vector<const TInfoChamp*> champs = {})
        : TIndexComparaisonRoutine(xi, std::move(objetPossede), declaration, comparaison) {
        FChamps = std::move(champs);
    }
    TIndexComparaisonChamps(TXi* xi, std::unique_ptr<TObjetIndex> objetPossede, TypeDeclaration declaration,
                            std::unique_ptr<TComparateurChamps> comparateur)
        : TIndexComparaisonRoutine(
              xi, std::move(objetPossede), declaration,
              TComparaisonRoutine{&TComparateurChamps::Comparer, comparateur.get(),
                                  comparateur->APrefixe() ? &TComparateurChamps::Prefixe : nullptr,
                                  comparateur->APrefixe() ? &TComparateurChamps::PrefixeSuite : nullptr}) {
        // A key of one 32-bit integer field in its own order compares inline.
        if (const int32_t o = comparateur->OffsetChampSeul(TypeInfo<int32_t>()); o >= 0)
            DeclarerCleEntier(uint32_t(o));
        else if (const int32_t o2 = comparateur->OffsetChampSeul(TypeInfo<uint32_t>()); o2 >= 0)
            DeclarerCleCardinal(uint32_t(o2));
        AdopterComparateur(std::move(comparateur));
    }
    // The comparator on those names over the table's field descriptions; raises
    // EExceptionErreurCreationIndex naming a field that is missing or has no order.
    static std::unique_ptr<TComparateurChamps> Comparateur(const TXi* xi, const QStringList& noms) {
        auto c = std::make_unique<TComparateurChamps>();
        c->CreerDepuisChamps(noms, xi->GetInfosChamps());
        return c;
    }
};

// The index that references create for themselves: non-unique, without filter.
class TIndexComparaisonInterne_ : public TIndexComparaisonChamps {
    ORV_CLASSE(TIndexComparaisonInterne_, TIndexComparaisonChamps)
public:
    TIndexComparaisonInterne_(TXi* xi, std::unique_ptr<TComparateurChamps> comparateur)
        : TIndexComparaisonChamps(xi, nullptr, DeclIndexSansFiltre(false), std::move(comparateur)) {}
    QString ToString() const override {
        return QStringLiteral("IndexReferencement : ") + TIndexXi::ToString();
    }
};

}  // namespace orv
