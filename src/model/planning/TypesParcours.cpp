/*
 * Stores the triples in an array longer than the list, with FNbItems marking where the next one
 * goes.
 */
#include "model/planning/TypesParcours.h"

namespace orv {

void TypeListeNumerosEtDomaines::Clear() {
    FItems.clear();
    FNbItems = 0;
}

void TypeListeNumerosEtDomaines::Ajouter(uint32_t ANumero, const TypeDomaine& ADomaine,
                                         int32_t ANbOccurrences) {
    // At 30 items and capacity 30, the array goes to 130.
    if (FNbItems >= Capacite()) FItems.resize(FNbItems + (FNbItems < 30 ? 10 : 100));
    FItems[FNbItems] = TypeNumeroEtDomaine{ANumero, ADomaine, ANbOccurrences};
    ++FNbItems;
}

TDynArray<TypeNumeroEtDomaine> TypeListeNumerosEtDomaines::Items() {
    FItems.resize(FNbItems);
    return FItems;
}

}  // namespace orv
