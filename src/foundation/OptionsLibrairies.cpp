/*
 * Defines the shared library options, initialised from OptionsLibrairiesDefaut.
 */
#include "foundation/OptionsLibrairies.h"

namespace orv {

TypeOptionsLibrairies OptionsLibrairies = OptionsLibrairiesDefaut;

}  // namespace orv
