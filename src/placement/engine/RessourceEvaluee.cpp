/*
 * Sorts cousins into one list per dependency kind and empties these lists on request.
 */
#include "placement/engine/RessourceEvaluee.h"

namespace orv {

void TRessourceEvaluee::DeclarerCousinage(TCousinage* ACousinage, TypeDependanceCousinage ADependance) {
    const bool horsDomaine = ADependance == TypeDependanceCousinage::cHorsDomaine ||
                             ADependance == TypeDependanceCousinage::cHorsDomaineSelf;
    if (horsDomaine || !(ACousinage->DomaineCousinage == cDomaineVide))
        FCousinages[size_t(ADependance)].Append(ACousinage);
}

// FDependencesCousinage is left untouched, so DependDe answers as it did before.
void TRessourceEvaluee::ClearCousinages() {
    for (TCousinages& liste : FCousinages) liste.Clear();
}

}  // namespace orv
