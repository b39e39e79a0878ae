// Map from a number (a record, a site, a resource) to a week set, used by the domain
// queries and the placement engine: the weeks in which each numbered thing is concerned.
// An absent number reads as the empty set, and a number whose weeks all go is removed, so
// the map never holds an empty week set. Values hold weeks 1 to 52 only.
#pragma once

#include "foundation/types/Association.h"
#include "foundation/types/TypeDomaine.h"

namespace orv {

// Week sets compared on weeks 1..52, as their equality does.
struct ComparerParDomaine {
    int operator()(TypeDomaine a, TypeDomaine b) const { return ComparerDomaines(a, b); }
};

using TAssociationCardinalDomaine_BASE =
    TAssociationBase<Cardinal, TypeDomaine, ComparerNumerique, ComparerParDomaine>;
extern template class TAssociationBase<Cardinal, TypeDomaine, ComparerNumerique, ComparerParDomaine>;

class TAssociationCardinalDomaine : public TAssociationCardinalDomaine_BASE {
public:
    // Empty, one week set per key, the empty set by default.
    TAssociationCardinalDomaine();

    // A non-empty set replaces the key's or inserts the key; the empty set removes it.
    void SetValeur(Cardinal ACle, TypeDomaine AValeur);
    // The key's weeks with those of ADomaine added, stored and answered.
    TypeDomaine AjouterDomaine(Cardinal ACle, TypeDomaine ADomaine);
    // The key's weeks without those of ADomaine, stored and answered; none left removes
    // the key.
    TypeDomaine EnleverDomaine(Cardinal ACle, TypeDomaine ADomaine);
    // Takes the weeks of ADomaine out of every key; keys left without weeks go.
    void EnleverDomainePartout(TypeDomaine ADomaine);

    // Walk by ascending key; one walk at a time, and no change to the map during it.
    bool PremiereAssociation(Cardinal& ACle, TypeDomaine& AValeur) { return Premier(ACle, AValeur); }
    bool AssociationSuivante(Cardinal& ACle, TypeDomaine& AValeur) { return Suivant(ACle, AValeur); }

    int NombreCles() const { return Nombre(); }
    // This map made a copy of the other one.
    void Assigner(const TAssociationCardinalDomaine& AAutre);
};

}  // namespace orv
