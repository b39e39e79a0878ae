// Availabilities of resources.
#include "services/ServiceRessource.h"

namespace orv {}  // namespace orv
