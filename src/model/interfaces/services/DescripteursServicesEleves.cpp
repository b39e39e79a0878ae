// The descriptors of the student, document and users-base services' interfaces, defined
// here once (ORV_INTERFACE_HORS_LIGNE): their headers only declare them.
#define ORV_DEFINIR_DESCRIPTEURS

#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/interfaces/services/ServicesDocuments.h"
#include "model/interfaces/services/ServicesEleves.h"
