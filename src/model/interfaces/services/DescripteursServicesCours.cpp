// The descriptors of the resource and course services' interfaces, defined here once
// (ORV_INTERFACE_HORS_LIGNE): their headers only declare them. The course service's header
// includes the resources', so both are defined in this file.
#define ORV_DEFINIR_DESCRIPTEURS

#include "model/interfaces/IServiceCours.h"
#include "model/interfaces/services/ServicesCours.h"
#include "model/interfaces/services/ServicesRessources.h"
