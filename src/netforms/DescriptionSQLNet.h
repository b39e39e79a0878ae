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
    Double,
    Chaine,
    Booleen,
    Couleur,
    Date,
    Domaine,
    EnsembleInteger,
    Int64
};

struct TColonneSQLNet {
    QString Nom;
    TypeColonneSQLNet Genre;
    int32_t Taille = 0;  // Chaine only
    bool NonNul = false;
    bool SansBorne = false;   // Chaine: a text the base does not bound (TStructureChampChaine)
    bool VideEnNull = false;  // Chaine: an empty text is NULL
};

struct TCleEtrangereSQLNet {
    QString Nom;
    QString Colonne;
    QString Table;  // the referenced record table's class name, its key among the described tables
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
    QString ClePrimaire = {};  // empty: "PK_" + the table
};

// BIGINT (NUMBER(19) for Oracle): sizes that outgrow 32 bits.
class TStructureChampInt64 : public TStructureChamp {
public:
    using TStructureChamp::TStructureChamp;
    void AjouterValeur(std::u16string& ATexte) const override { AjouterNombre(ATexte, FValeur); }
    void SetValeurInt64(int64_t AValeur) { FValeur = AValeur; }

protected:
    QString DeclarationType() const override;

private:
    int64_t FValeur = 0;
};

// Fills ATable from ADescription; a foreign key whose table AStructures does not hold
// (or whose column is missing) is left out.
bool DeclarerTableSQLNet(const TDescriptionSQLNet& ADescription, const TypeStructuresTables& AStructures,
                         TStructureTable& ATable);

// The value of column ANom when the row has it.
template <class V>
void RemplirColonneSQLNet(TDictionnaireStructureChamp& AChamps, const QString& ANom, const V& AValeur) {
    if (TStructureChamp* c = AChamps.GetItem(ANom)) c->SetValeur(AValeur);
}

}  // namespace orv
