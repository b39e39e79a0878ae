// The engine's five containers, each an instance of the foundation's generic value types:
// lists of integers and of class references, a sorted set of object references, and two
// sorted mappings whose values are lists. What the engine adds is the list-valued
// mapping's AddTo / GetItems / Contains, and that AddTo after Clear reuses the lists a
// mapping already holds, so a mapping refilled at every coordinate stops allocating once
// it has seen its largest coordinate.
#pragma once

#include <cstdint>
#include <utility>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/runtime/ListeCardinal.h"
#include "foundation/runtime/ListeObjet.h"
#include "foundation/types/Mapping.h"
#include "foundation/types/TypeDesc.h"

namespace orv {

// The weeks of one key in the choice of weeks.
using TypeListeInteger = TypeListeValeurs<int32_t>;
// The meta-constraint classes of an evaluator recipe.
using TypeListeClasse = TypeListeValeurs<const TClasse*>;
// Object references, ascending by address, no duplicates.
using TypeEnsembleObjet = TypeEnsembleTrie<void*>;

// Lists have no order of their own: the engine's list-valued mappings keep no reverse lookup.
template <class K, class E>
struct TTraitsMappingListe {
    static int ComparerCles(const K& a, const K& b) { return ComparerOrdinaux(a, b); }
    static int ComparerValeurs(const TypeListeValeurs<E>&, const TypeListeValeurs<E>&) { return -1; }
    static TypeListeValeurs<E> ValeurAbsente() { return {}; }
};

// A sorted mapping from K to a list of E: GetValue answers an empty list for a missing key.
template <class K, class E>
struct TMappingListe : TMapping<K, TypeListeValeurs<E>, TTraitsMappingListe<K, E>> {
    using TListe = TypeListeValeurs<E>;
    using TBase = TMapping<K, TListe, TTraitsMappingListe<K, E>>;

    // Appends AElement to the key's list, the list made when the key is absent. Elements of
    // one key stay in call order.
    void AddTo(const K& ACle, const E& AElement) {
        const int32_t p = this->IndexOf(ACle);
        if (p >= 0) {
            this->Assocs.data()[this->IndexParCle.at(p)].Valeur.Append(AElement);
            return;
        }
        // The slot SetValue is about to take may hold the list of a key dropped by Clear or
        // DelKey: its storage is taken over instead of given back.
        TListe liste;
        const int32_t slot = SlotSuivant();
        if (slot >= 0) {
            liste = std::move(this->Assocs.data()[slot].Valeur);
            liste.Clear();
        }
        liste.Append(AElement);
        this->SetValue(ACle, liste);
    }
    // The key's list as an array; empty for a missing key.
    TDynArray<E> GetItems(const K& ACle) const { return this->GetValue(ACle).Items(); }
    bool Contains(const K& ACle, const E& AElement) const {
        const int32_t p = this->IndexOf(ACle);
        return p >= 0 && this->Assocs.at(this->IndexParCle.at(p)).Valeur.Contains(AElement);
    }

private:
    // The slot the next insertion takes when it is an old one (TMapping reuses freed slots
    // last-freed first, then the slots past NbAssocs); -1 when it will be a new one.
    int32_t SlotSuivant() const {
        if (this->NbAssocs > this->NbAssocsIndexees)
            return this->Trous.at(this->NbAssocs - this->NbAssocsIndexees - 1);
        return this->NbAssocs < this->Assocs.size() ? this->NbAssocs : -1;
    }
};

// Weeks grouped by their total value (signed 64-bit keys).
using TMappingInt64ListeInteger = TMappingListe<int64_t, int32_t>;
// Relations grouped by group of rooms.
using TMappingCardinalListeCardinal = TMappingListe<uint32_t, uint32_t>;

}  // namespace orv
