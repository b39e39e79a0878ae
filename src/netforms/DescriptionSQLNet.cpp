/*
 * Builds the structure of one SQL table from its description. The columns go in first, because the
 * primary key, foreign keys and indexes are then tied to them by looking field objects up by name
 * in the table being filled. Foreign keys also look into the other declared tables, so a target
 * must already be there with its IDENT field when the table that points to it is declared.
 */
#include "netforms/DescriptionSQLNet.h"

namespace orv {

namespace {

std::unique_ptr<TStructureChamp> ColonneSQLNet(const TColonneSQLNet& AColonne) {
    std::unique_ptr<TStructureChamp> c;
    switch (AColonne.Genre) {
        case TypeColonneSQLNet::Cardinal:
            c = std::make_unique<TStructureChampCardinal>(AColonne.Nom);
            break;
        case TypeColonneSQLNet::Reference:
            c = std::make_unique<TStructureChampReference>(AColonne.Nom);
            break;
        case TypeColonneSQLNet::Integer:
            c = std::make_unique<TStructureChampInteger>(AColonne.Nom);
            break;
        case TypeColonneSQLNet::Double:
            c = std::make_unique<TStructureChampDouble>(AColonne.Nom);
            break;
        case TypeColonneSQLNet::Chaine:
            c = std::make_unique<TStructureChampChaine>(AColonne.Nom, AColonne.Taille, AColonne.SansBorne);
            break;
        case TypeColonneSQLNet::Booleen:
            c = std::make_unique<TStructureChampBoolean>(AColonne.Nom);
            break;
        case TypeColonneSQLNet::Couleur:
            c = std::make_unique<TStructureChampCouleur>(AColonne.Nom);
            break;
        case TypeColonneSQLNet::Date:
            c = std::make_unique<TStructureChampDate>(AColonne.Nom);
            break;
        case TypeColonneSQLNet::Domaine:
            c = std::make_unique<TStructureChampDomaine>(AColonne.Nom);
            break;
        case TypeColonneSQLNet::EnsembleInteger:
            c = std::make_unique<TStructureChampEnsembleInteger>(AColonne.Nom);
            break;
        case TypeColonneSQLNet::Int64:
            c = std::make_unique<TStructureChampInt64>(AColonne.Nom);
            break;
    }
    c->SetNullInterdit(AColonne.NonNul);
    // The option reaches text fields only: on a column of another kind the cast gives null and the
    // flag has no effect.
    if (AColonne.VideEnNull)
        if (auto* chaine = dynamic_cast<TStructureChampChaine*>(c.get())) chaine->SetVideEnNull();
    return c;
}

}  // namespace

// Nineteen decimal digits hold the largest 64-bit value, 9223372036854775807.
QString TStructureChampInt64::DeclarationType() const {
    return FFormatSQLST == TypeFormatSpecifiqueSQL::FSSQL_Oracle ? QStringLiteral("NUMBER(19)")
                                                                 : QStringLiteral("BIGINT");
}

bool DeclarerTableSQLNet(const TDescriptionSQLNet& ADescription, const TypeStructuresTables& AStructures,
                         TStructureTable& ATable) {
    ATable.SetNomTable(ADescription.Table);
    for (const TColonneSQLNet& c : ADescription.Colonnes) ATable.AjouterChamp(ColonneSQLNet(c));
    // Fields come back in the order of the names, so an index keeps the column order of its
    // description.
    const auto colonnes = [&ATable](const std::vector<QString>& ANoms) {
        std::vector<TStructureChamp*> r;
        for (const QString& n : ANoms) r.push_back(ATable.GetChampDepuisNom(n));
        return r;
    };
    ATable.SetContraintePK(std::make_unique<TStructureContraintePK>(
        ADescription.ClePrimaire.isEmpty() ? u"PK_"_qs + ADescription.Table : ADescription.ClePrimaire,
        colonnes({u"IDENT"_qs})));
    // A key is added only when the target table, its IDENT and the local column are all found.
    // Otherwise it is skipped without an error, and the result is still true.
    for (const TCleEtrangereSQLNet& fk : ADescription.ClesEtrangeres) {
        TStructureTable* cible = AStructures.value(fk.Table, nullptr);
        TStructureChamp* ident = cible ? cible->GetChampDepuisNom(u"IDENT") : nullptr;
        if (TStructureChamp* champ = ATable.GetChampDepuisNom(fk.Colonne); ident && champ)
            ATable.AjouterContrainteFK(std::make_unique<TStructureContrainteFK>(fk.Nom, ident, cible, champ));
    }
    for (const TIndexSQLNet& i : ADescription.Index)
        ATable.AjouterIndex(std::make_unique<TStructureIndex>(i.Nom, i.Unique, colonnes(i.Colonnes)));
    return true;
}

}  // namespace orv
