/*
 * Holds the single options object, constant-initialised before any dynamic initialiser runs.
 */
#include "foundation/runtime/OptionsLibrairies.h"

namespace orv {

TypeOptionsLibrairies OptionsLibrairies = OptionsLibrairiesDefaut;

}  // namespace orv
