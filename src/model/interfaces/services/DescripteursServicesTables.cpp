// The descriptors of the table services' interfaces, defined here once
// (ORV_INTERFACE_HORS_LIGNE): their headers only declare them.
#define ORV_DEFINIR_DESCRIPTEURS

#include "model/interfaces/IServiceFamille.h"
#include "model/interfaces/IServiceMatiereCursus.h"
#include "model/interfaces/IServicePointNet.h"
#include "model/interfaces/ServiceGestionProxies.h"
#include "model/interfaces/services/ServicesTables.h"
