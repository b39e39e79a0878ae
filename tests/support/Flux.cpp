/*
 * Reads a formatter's bytes through an unchecked downcast, which requires a TMemoryStream.
 */
#include "support/Flux.h"

namespace orv::test {

QByteArray Contenu(TCustomFormatter& f) {
    return static_cast<TMemoryStream*>(f.GetStream())->Donnees();
}

}  // namespace orv::test
