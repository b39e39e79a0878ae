/*
 * Fills in one table description through chained calls. The constructor names the table, each
 * column method adds one field to it, and the key and index methods then find those fields by name
 * and attach constraints built on them. Columns must therefore be added before any key or index
 * that uses them. The builder keeps only references to the table and to the map of described
 * tables, so both must outlive it.
 */
#include "netforms/StructureSQLNet.h"

#include <vector>

namespace orv {

TConstructeurSQLNet::TConstructeurSQLNet(const TypeStructuresTables& AStructures, TStructureTable& ATable,
                                         const QString& ANomTable)
    : FStructures(AStructures), FTable(ATable) {
    FTable.SetNomTable(ANomTable);
}

namespace {
// C selects the kind of column, and any further arguments go to its creation after the name, as
// Chaine does with ATaille. ANonNul comes before the name so that the variable arguments can stay
// last.
template <class C, class... A>
void AjouterColonneSQLNet(TStructureTable& ATable, bool ANonNul, const QString& ANom, A... AArguments) {
    ATable.AjouterChamp<C>(ANom, AArguments...)->SetNullInterdit(ANonNul);
}
}  // namespace

TConstructeurSQLNet& TConstructeurSQLNet::Cardinal(const QString& ANom, bool ANonNul) {
    AjouterColonneSQLNet<TStructureChampCardinal>(FTable, ANonNul, ANom);
    return *this;
}
// Passes false, so the column accepts nulls. Only Cardinal, Chaine and Reference let the caller
// forbid them.
TConstructeurSQLNet& TConstructeurSQLNet::Integer(const QString& ANom) {
    AjouterColonneSQLNet<TStructureChampInteger>(FTable, false, ANom);
    return *this;
}
TConstructeurSQLNet& TConstructeurSQLNet::Double(const QString& ANom) {
    AjouterColonneSQLNet<TStructureChampDouble>(FTable, false, ANom);
    return *this;
}
TConstructeurSQLNet& TConstructeurSQLNet::Chaine(const QString& ANom, int32_t ATaille, bool ANonNul) {
    AjouterColonneSQLNet<TStructureChampChaine>(FTable, ANonNul, ANom, ATaille);
    return *this;
}
TConstructeurSQLNet& TConstructeurSQLNet::Booleen(const QString& ANom) {
    AjouterColonneSQLNet<TStructureChampBoolean>(FTable, false, ANom);
    return *this;
}
TConstructeurSQLNet& TConstructeurSQLNet::Domaine(const QString& ANom) {
    AjouterColonneSQLNet<TStructureChampDomaine>(FTable, false, ANom);
    return *this;
}
TConstructeurSQLNet& TConstructeurSQLNet::EnsembleInteger(const QString& ANom) {
    AjouterColonneSQLNet<TStructureChampEnsembleInteger>(FTable, false, ANom);
    return *this;
}
TConstructeurSQLNet& TConstructeurSQLNet::Couleur(const QString& ANom) {
    AjouterColonneSQLNet<TStructureChampCouleur>(FTable, false, ANom);
    return *this;
}
TConstructeurSQLNet& TConstructeurSQLNet::Date(const QString& ANom) {
    AjouterColonneSQLNet<TStructureChampDate>(FTable, false, ANom);
    return *this;
}
TConstructeurSQLNet& TConstructeurSQLNet::Reference(const QString& ANom, bool ANonNul) {
    AjouterColonneSQLNet<TStructureChampReference>(FTable, ANonNul, ANom);
    return *this;
}

TStructureChamp* TConstructeurSQLNet::Colonne(const char16_t* ANom) const {
    return FTable.GetChampDepuisNom(QStringView(ANom));
}

// The fields enter the constraint in the order of AColonnes: {u"A", u"B"} gives A, then B.
TConstructeurSQLNet& TConstructeurSQLNet::ClePrimaire(const QString& ANom,
                                                      std::initializer_list<const char16_t*> AColonnes) {
    std::vector<TStructureChamp*> champs;
    for (const char16_t* c : AColonnes) champs.push_back(Colonne(c));
    FTable.SetContraintePK(std::make_unique<TStructureContraintePK>(ANom, std::move(champs)));
    return *this;
}

// Both ends are looked up before anything is added. The key is also left out, without an error,
// when this table lacks AColonne or the referenced table has no IDENT column yet, so the
// referenced table has to be filled first.
TConstructeurSQLNet& TConstructeurSQLNet::CleEtrangere(const QString& ANom, const QString& AColonne,
                                                       const QString& ATableReferencee) {
    TStructureChamp* champ = FTable.GetChampDepuisNom(AColonne);
    TStructureTable* reference = FStructures.value(ATableReferencee, nullptr);
    // An unknown table name gives nullptr from value(), so reference is tested before its columns
    // are searched.
    TStructureChamp* ident = reference ? reference->GetChampDepuisNom(u"IDENT") : nullptr;
    if (ident && champ)
        FTable.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>(ANom, ident, reference, champ));
    return *this;
}

TConstructeurSQLNet& TConstructeurSQLNet::Index(const QString& ANom, bool AUnique,
                                                std::initializer_list<const char16_t*> AColonnes) {
    std::vector<TStructureChamp*> champs;
    for (const char16_t* c : AColonnes) champs.push_back(Colonne(c));
    // The vector is moved into the index, so champs must not be used after this line.
    FTable.AjouterIndex(std::make_unique<TStructureIndex>(ANom, AUnique, std::move(champs)));
    return *this;
}

}  // namespace orv
