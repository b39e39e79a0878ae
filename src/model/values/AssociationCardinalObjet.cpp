#include "model/values/AssociationCardinalObjet.h"

namespace orv {

template class TAssociationBase<Cardinal, TObjetInterfacable*, ComparerNumerique, ComparerParAdresse>;

TAssociationCardinalObjet_BASE::TAssociationCardinalObjet_BASE(TObjetInterfacable* AValeurParDefaut,
                                                               bool AClesUniques, bool AProprietaire,
                                                               bool AValeursPartagees)
    : TBase(AValeurParDefaut, AValeursPartagees, AProprietaire, AClesUniques) {
    // A replaced object has no other owner: keeping it would leak it.
    SetLibererValeurRemplacee(true);
}

TAssociationCardinalObjet_BASE::TAssociationCardinalObjet_BASE(bool AProprietaire, bool AValeursPartagees)
    : TAssociationCardinalObjet_BASE(nullptr, true, AProprietaire, AValeursPartagees) {}

TAssociationCardinalObjet::~TAssociationCardinalObjet() {
    Vider();  // while LibererValeur is still this class's
}

void TAssociationCardinalObjet::LibererValeur(TObjetInterfacable*& AValeur) {
    TObjetInterfacable::Liberer(AValeur);
    AValeur = nullptr;
}

}  // namespace orv
