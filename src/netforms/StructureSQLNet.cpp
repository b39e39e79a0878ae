#include "netforms/StructureSQLNet.h"

#include <vector>

namespace orv {

TDescriptionSQLNet::TDescriptionSQLNet(const TypeStructuresTables& AStructures, TStructureTable& ATable,
                                       const QString& ANomTable)
    : FStructures(AStructures), FTable(ATable) {
    FTable.SetNomTable(ANomTable);
}

namespace {
template <class C, class... A>
void AjouterColonneSQLNet(TStructureTable& ATable, bool ANonNul, const QString& ANom, A... AArguments) {
    ATable.AjouterChamp<C>(ANom, AArguments...)->SetNullInterdit(ANonNul);
}
}  // namespace

TDescriptionSQLNet& TDescriptionSQLNet::Cardinal(const QString& ANom, bool ANonNul) {
    AjouterColonneSQLNet<TStructureChampCardinal>(FTable, ANonNul, ANom);
    return *this;
}
TDescriptionSQLNet& TDescriptionSQLNet::Integer(const QString& ANom) {
    AjouterColonneSQLNet<TStructureChampInteger>(FTable, false, ANom);
    return *this;
}
TDescriptionSQLNet& TDescriptionSQLNet::Double(const QString& ANom) {
    AjouterColonneSQLNet<TStructureChampDouble>(FTable, false, ANom);
    return *this;
}
TDescriptionSQLNet& TDescriptionSQLNet::Chaine(const QString& ANom, int32_t ATaille, bool ANonNul) {
    AjouterColonneSQLNet<TStructureChampChaine>(FTable, ANonNul, ANom, ATaille);
    return *this;
}
TDescriptionSQLNet& TDescriptionSQLNet::Booleen(const QString& ANom) {
    AjouterColonneSQLNet<TStructureChampBoolean>(FTable, false, ANom);
    return *this;
}
TDescriptionSQLNet& TDescriptionSQLNet::Domaine(const QString& ANom) {
    AjouterColonneSQLNet<TStructureChampDomaine>(FTable, false, ANom);
    return *this;
}
TDescriptionSQLNet& TDescriptionSQLNet::EnsembleInteger(const QString& ANom) {
    AjouterColonneSQLNet<TStructureChampEnsembleInteger>(FTable, false, ANom);
    return *this;
}
TDescriptionSQLNet& TDescriptionSQLNet::Couleur(const QString& ANom) {
    AjouterColonneSQLNet<TStructureChampCouleur>(FTable, false, ANom);
    return *this;
}
TDescriptionSQLNet& TDescriptionSQLNet::Date(const QString& ANom) {
    AjouterColonneSQLNet<TStructureChampDate>(FTable, false, ANom);
    return *this;
}
TDescriptionSQLNet& TDescriptionSQLNet::Reference(const QString& ANom, bool ANonNul) {
    AjouterColonneSQLNet<TStructureChampReference>(FTable, ANonNul, ANom);
    return *this;
}

TStructureChamp* TDescriptionSQLNet::Colonne(const char16_t* ANom) const {
    return FTable.GetChampDepuisNom(QStringView(ANom));
}

TDescriptionSQLNet& TDescriptionSQLNet::ClePrimaire(const QString& ANom,
                                                    std::initializer_list<const char16_t*> AColonnes) {
    std::vector<TStructureChamp*> champs;
    for (const char16_t* c : AColonnes) champs.push_back(Colonne(c));
    FTable.SetContraintePK(std::make_unique<TStructureContraintePK>(ANom, std::move(champs)));
    return *this;
}

TDescriptionSQLNet& TDescriptionSQLNet::CleEtrangere(const QString& ANom, const QString& AColonne,
                                                     const QString& ATableReferencee) {
    TStructureChamp* champ = FTable.GetChampDepuisNom(AColonne);
    TStructureTable* reference = FStructures.value(ATableReferencee, nullptr);
    TStructureChamp* ident = reference ? reference->GetChampDepuisNom(u"IDENT") : nullptr;
    auto fk = std::make_unique<TStructureContrainteFK>(ANom, ident, reference, champ);
    if (ident)
        FTable.AjouterContrainteFK(std::move(fk));
    else
        FTable.AjouterContrainteAlterFK(std::move(fk));
    return *this;
}

TDescriptionSQLNet& TDescriptionSQLNet::Index(const QString& ANom, bool AUnique,
                                              std::initializer_list<const char16_t*> AColonnes) {
    std::vector<TStructureChamp*> champs;
    for (const char16_t* c : AColonnes) champs.push_back(Colonne(c));
    FTable.AjouterIndex(std::make_unique<TStructureIndex>(ANom, AUnique, std::move(champs)));
    return *this;
}

}  // namespace orv
