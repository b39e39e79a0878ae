// SQL tables of the net tables described as data: the columns in order, the primary key
// "PK_" + table on IDENT, the foreign keys to other tables' IDENT, the indexes. A net
// table declares its table from one description and fills its rows by column name.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "model/sql/GestionStructure.h"
#include "model/sql/StructureTable.h"

namespace orv {

enum class TypeColonneSQLNet : uint8_t {
    Cardinal,
    Reference,
    Integer,
    Chaine,
    Booleen,
    Couleur,
    Date,
    Domaine
};

struct TColonneSQLNet {
    QString Nom;
    TypeColonneSQLNet Genre;
    int32_t Taille = 0;  // Chaine only
    bool NonNul = false;
};

struct TCleEtrangereSQLNet {
    QString Nom;
    QString Colonne;
    QString Table;  // the referenced SQL table
};

struct TIndexSQLNet {
    QString Nom;
    bool Unique;
    std::vector<QString> Colonnes;
};

struct TDescriptionSQLNet {
    QString Table;
    std::vector<TColonneSQLNet> Colonnes;
    std::vector<TCleEtrangereSQLNet> ClesEtrangeres;
    std::vector<TIndexSQLNet> Index;
};

// Fills ATable from ADescription. A foreign key whose table is not yet among
// AStructures is kept for the export to add once every table exists.
bool DeclarerTableSQLNet(const TDescriptionSQLNet& ADescription, const TypeStructuresTables& AStructures,
                         TStructureTable& ATable);

// The value of column ANom when the row has it.
template <class V>
void RemplirColonneSQLNet(TDictionnaireStructureChamp& AChamps, const QString& ANom, const V& AValeur) {
    if (TStructureChamp* c = AChamps.GetItem(ANom)) c->SetValeur(AValeur);
}

}  // namespace orv
