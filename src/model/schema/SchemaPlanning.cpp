#include "model/schema/BaseXiOV.h"
#include "model/schema/SchemaBaseXiOV.h"
#include "model/users/TablesUtilisateurs.h"

namespace orv {

// One row per block, table and query of the planning base, and one per genre entry, each
// added here once its class exists; until then a planning base holds only what has a row.
void DeclarerSchemaPlanning(TSchemaBaseXiOV& ASchema) {
    (void)ASchema;
    // users/
    ASchema.Ajouter(LigneTable<TXiVilmoth>());
}

}  // namespace orv
