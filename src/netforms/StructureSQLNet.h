// A short builder for the SQL descriptions of the net tables: columns by kind, the
// primary key, foreign keys to the "IDENT" column of another described table, and
// indexes, each by column names.
#pragma once

#include <QString>
#include <initializer_list>

#include "model/sql/GestionStructure.h"
#include "model/sql/StructureTable.h"

namespace orv {

class TConstructeurSQLNet {
public:
    // Names ATable ANomTable.
    TConstructeurSQLNet(const TypeStructuresTables& AStructures, TStructureTable& ATable,
                        const QString& ANomTable);

    TConstructeurSQLNet& Cardinal(const QString& ANom, bool ANonNul = false);
    TConstructeurSQLNet& Integer(const QString& ANom);
    TConstructeurSQLNet& Double(const QString& ANom);
    TConstructeurSQLNet& Chaine(const QString& ANom, int32_t ATaille, bool ANonNul = false);
    TConstructeurSQLNet& Booleen(const QString& ANom);
    TConstructeurSQLNet& Domaine(const QString& ANom);
    TConstructeurSQLNet& EnsembleInteger(const QString& ANom);
    TConstructeurSQLNet& Couleur(const QString& ANom);
    TConstructeurSQLNet& Date(const QString& ANom);
    TConstructeurSQLNet& Reference(const QString& ANom, bool ANonNul = false);

    TConstructeurSQLNet& ClePrimaire(const QString& ANom, std::initializer_list<const char16_t*> AColonnes);
    // To the "IDENT" column of the table of record table ATableReferencee (its class name,
    // as the export keys the described tables); left out when that table is not described.
    TConstructeurSQLNet& CleEtrangere(const QString& ANom, const QString& AColonne,
                                      const QString& ATableReferencee);
    TConstructeurSQLNet& Index(const QString& ANom, bool AUnique,
                               std::initializer_list<const char16_t*> AColonnes);

private:
    TStructureChamp* Colonne(const char16_t* ANom) const;
    const TypeStructuresTables& FStructures;
    TStructureTable& FTable;
};

// Sets the column of that name, when the table has one.
template <class V>
void RemplirChampSQLNet(TDictionnaireStructureChamp& AChamps, const QString& ANom, const V& AValeur) {
    if (TStructureChamp* c = AChamps.GetItem(ANom)) c->SetValeur(AValeur);
}

}  // namespace orv
