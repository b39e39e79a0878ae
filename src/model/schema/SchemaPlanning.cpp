#include "model/schema/SchemaBaseXiOV.h"

namespace orv {

// One row per block, table and query of the planning base, and one per genre entry, each
// added here once its class exists; until then a planning base holds only what has a row.
void DeclarerSchemaPlanning(TSchemaBaseXiOV& ASchema) {
    (void)ASchema;
}

}  // namespace orv
