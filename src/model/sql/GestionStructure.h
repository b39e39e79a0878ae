// What the SQL export asks of the objects that have an SQL table: the net tables of the
// planning and the base's parameter blocks each describe their table and fill its rows.
#pragma once

#include <QHash>
#include <QString>
#include <cstdint>

#include "foundation/runtime/Interface.h"
#include "model/sql/StructureTable.h"

namespace orv {

// The tables already described during one export, by the class name of the record table
// that described each, so that a later table finds the tables its references point to.
// Not owning.
using TypeStructuresTables = QHash<QString, TStructureTable*>;

// A planning net table's SQL table.
struct IGestionStructure : virtual IInterface {
    ORV_INTERFACE_ID("{E1E444A6-75F7-4D74-8245-F7BB40A2FFC0}");
    // Fills ATable (name, columns, keys, indexes); false when the table has no SQL table.
    virtual bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) = 0;
    // Sets every column of one row from the table's net record.
    virtual void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* AArticleNet) = 0;
};

// A parameter block's SQL table.
struct IGestionStructureParam : virtual IInterface {
    ORV_INTERFACE_ID("{3DF13C74-8A05-4EB9-8182-801A3F4F918B}");
    // Fills ATable; false when the block has no SQL table. Blocks refer to no table, so
    // AStructures goes unread.
    virtual bool DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) = 0;
    // Sets the columns of row ALigne (from 1).
    virtual void RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, int32_t ALigne) = 0;
    virtual int32_t NombreLignesSQL() = 0;
};

}  // namespace orv
