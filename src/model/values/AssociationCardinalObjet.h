// Associations from record numbers to objects, kept sorted by number (then by object
// when a number may hold several). The placement engine keeps its placements per course
// in one, the external files their kinds by genre and their stream records.
//
// An owning association frees an object when it leaves: on removal, on Vider, and when
// SetValeur gives its key another object. With shared values an object may sit under
// several keys and is freed only when the last of them lets it go.
#pragma once

#include "foundation/types/Association.h"

namespace orv {

extern template class TAssociationBase<Cardinal, TObjetInterfacable*, ComparerNumerique, ComparerParAdresse>;

class TAssociationCardinalObjet_BASE
    : public TAssociationBase<Cardinal, TObjetInterfacable*, ComparerNumerique, ComparerParAdresse> {
public:
    using TBase = TAssociationBase<Cardinal, TObjetInterfacable*, ComparerNumerique, ComparerParAdresse>;

    // `AValeurParDefaut` is what an absent key reads; storing it removes the key.
    TAssociationCardinalObjet_BASE(TObjetInterfacable* AValeurParDefaut, bool AClesUniques,
                                   bool AProprietaire, bool AValeursPartagees);
    // No default object (nil) and one object per key: the form every caller uses.
    TAssociationCardinalObjet_BASE(bool AProprietaire, bool AValeursPartagees);

    // Every association of the key removed; answers how many there were.
    int SupprimerCle(Cardinal ACle) { return RetirerCle(ACle); }
};

class TAssociationCardinalObjet : public TAssociationCardinalObjet_BASE {
public:
    using TAssociationCardinalObjet_BASE::TAssociationCardinalObjet_BASE;
    ~TAssociationCardinalObjet() override;

protected:
    // Frees the object and forgets it.
    void LibererValeur(TObjetInterfacable*& AValeur) override;
};

}  // namespace orv
