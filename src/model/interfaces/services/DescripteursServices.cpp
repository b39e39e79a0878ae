// The descriptors of the planning's service interfaces, defined here once
// (ORV_INTERFACE_HORS_LIGNE): the families' headers only declare them.
#define ORV_DEFINIR_DESCRIPTEURS

#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
