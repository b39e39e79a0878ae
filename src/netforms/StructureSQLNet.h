// A short builder for the SQL descriptions of the net tables: columns by kind, the
// primary key, foreign keys to the "IDENT" column of another described table, and
// indexes, each by column names.
#pragma once

#include <QString>
#include <initializer_list>

#include "model/sql/GestionStructure.h"
#include "model/sql/StructureTable.h"

namespace orv {

class TDescriptionSQLNet {
public:
    // Names ATable "ORV_" ... as given in ANomTable.
    TDescriptionSQLNet(const TypeStructuresTables& AStructures, TStructureTable& ATable,
                       const QString& ANomTable);

    TDescriptionSQLNet& Cardinal(const QString& ANom, bool ANonNul = false);
    TDescriptionSQLNet& Integer(const QString& ANom);
    TDescriptionSQLNet& Double(const QString& ANom);
    TDescriptionSQLNet& Chaine(const QString& ANom, int32_t ATaille, bool ANonNul = false);
    TDescriptionSQLNet& Booleen(const QString& ANom);
    TDescriptionSQLNet& Domaine(const QString& ANom);
    TDescriptionSQLNet& EnsembleInteger(const QString& ANom);
    TDescriptionSQLNet& Couleur(const QString& ANom);
    TDescriptionSQLNet& Date(const QString& ANom);
    TDescriptionSQLNet& Reference(const QString& ANom, bool ANonNul = false);

    TDescriptionSQLNet& ClePrimaire(const QString& ANom, std::initializer_list<const char16_t*> AColonnes);
    // To the "IDENT" column of ATableReferencee (its SQL name, the key of the structures);
    // a table not yet described gets the key once every table exists (alter form).
    TDescriptionSQLNet& CleEtrangere(const QString& ANom, const QString& AColonne,
                                     const QString& ATableReferencee);
    TDescriptionSQLNet& Index(const QString& ANom, bool AUnique,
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
