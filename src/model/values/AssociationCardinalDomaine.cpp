/*
 * Keeps a sorted map from numbers to week sets. Adding and removing weeks both read the current
 * set, compute the new one and store it through SetValeur, which trims the weeks and lets the base
 * drop a key whose set becomes empty.
 */
#include "model/values/AssociationCardinalDomaine.h"

namespace orv {

template class TAssociationBase<Cardinal, TypeDomaine, ComparerNumerique, ComparerParDomaine>;

namespace {
// Stray bits beyond weeks 1..52 never reach the map.
TypeDomaine SemainesDeLAnnee(TypeDomaine ADomaine) {
    return ADomaine + TypeDomaine();
}
}  // namespace

// The base takes the default value, then shared values, ownership and unique keys.
TAssociationCardinalDomaine::TAssociationCardinalDomaine()
    : TAssociationCardinalDomaine_BASE(TypeDomaine(), false, false, true) {}

void TAssociationCardinalDomaine::SetValeur(Cardinal ACle, TypeDomaine AValeur) {
    TAssociationCardinalDomaine_BASE::SetValeur(ACle, SemainesDeLAnnee(AValeur));
}

TypeDomaine TAssociationCardinalDomaine::AjouterDomaine(Cardinal ACle, TypeDomaine ADomaine) {
    const TypeDomaine valeur = GetValeur(ACle) + ADomaine;
    SetValeur(ACle, valeur);
    return valeur;
}

TypeDomaine TAssociationCardinalDomaine::EnleverDomaine(Cardinal ACle, TypeDomaine ADomaine) {
    const TypeDomaine valeur = GetValeur(ACle) - ADomaine;
    SetValeur(ACle, valeur);
    return valeur;
}

void TAssociationCardinalDomaine::EnleverDomainePartout(TypeDomaine ADomaine) {
    Cardinal cle = 0;
    TypeDomaine valeur;
    // Taking out week 3 turns a key holding 2 and 3 into 2 at once, queues a key holding only 3,
    // and leaves a key without it unwritten.
    for (bool encore = Premier(cle, valeur); encore; encore = Suivant(cle, valeur)) {
        const TypeDomaine reste = valeur - ADomaine;
        if (reste == TypeDomaine())
            PreparerSuppression(cle, TypeDomaine());  // removing now would shift the walk
        else if (!(reste == valeur))
            SetValeur(cle, reste);  // one key, one place: the walk is not disturbed
    }
    ExecuterSuppressions();
}

void TAssociationCardinalDomaine::Assigner(const TAssociationCardinalDomaine& AAutre) {
    // Without this test, self-assignment would empty the source before copying it.
    if (&AAutre == this) return;
    Vider();
    for (int i = 0; i < AAutre.Nombre(); ++i) SetValeur(AAutre.CleA(i), AAutre.ValeurA(i));
}

}  // namespace orv
