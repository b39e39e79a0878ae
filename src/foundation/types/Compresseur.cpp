/*
 * Stream adding is optional: this default refuses, adding nothing to the archive.
 */
#include "foundation/types/Compresseur.h"

namespace orv {

bool TCompresseurZip::AjouterFichierDepuisStream(const QString&, TStream&, bool) {
    return false;
}

}  // namespace orv
