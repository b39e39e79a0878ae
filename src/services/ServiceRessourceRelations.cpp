// Relations, links, labels, subjects, partitions and protections of resources.
#include "services/ServiceRessource.h"

namespace orv {}  // namespace orv
