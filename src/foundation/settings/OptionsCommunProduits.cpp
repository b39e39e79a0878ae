#include "foundation/settings/OptionsCommunProduits.h"

namespace orv {

// Both from the member initialisers, so that neither depends on the other's
// initialisation order.
const TypeOptionsCommunProduits OptionsCommunProduitsDefaut{};
TypeOptionsCommunProduits OptionsCommunProduits{};

}  // namespace orv
