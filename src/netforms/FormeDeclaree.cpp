/*
 * Works on forms declared as data, where a field is known by its byte offset in the net record.
 * One part checks that the declared ranges cover each field of a type exactly once. Another turns
 * a declared SQL table into the description that DeclarerTableSQLNet accepts, using the declared
 * references to find the target of each foreign key, and fills a row from a record by the same
 * offsets.
 */
#include "netforms/FormeDeclaree.h"

#include <mutex>
#include <set>
#include <string>

namespace orv::forme {

namespace {

// Nested records are walked recursively: ARecord moves to the inner record while AModele stays on
// the outermost one, so offsets remain comparable with the ranges.
void MalCouverts(const TypeDesc* AType, const char* ARecord, const char* AModele, const QString& APrefixe,
                 const std::vector<TPlage>& APlages, QStringList& AFautes) {
    for (const TChampDesc& c : AType->Champs) {
        const char* champ = static_cast<const char*>(c.Dans(ARecord));
        const QString nom = APrefixe + c.Nom;
        const TypeDesc* type = c.TypeChamp();
        if (type->Kind == TTypeKind::tkRecord && !type->Champs.empty()) {
            MalCouverts(type, champ, AModele, nom + u'.', APlages, AFautes);
            continue;
        }
        const uint32_t decalage = uint32_t(champ - AModele);
        // Ranges are half-open and only the field's first byte is tested: 4 to 8 covers a field at
        // 4 but not one at 8.
        const auto fois = std::count_if(APlages.begin(), APlages.end(), [decalage](const TPlage& p) {
            return p.Debut <= decalage && decalage < p.Fin;
        });
        if (fois == 0)
            AFautes << nom + u" sans correspondance"_qs;
        else if (fois > 1)
            AFautes << nom + u" couvert "_qs + QString::number(fois) + u" fois"_qs;
    }
}

const TReferenceDeclaree* ReferenceEn(const std::vector<TReferenceDeclaree>& AReferences,
                                      uint32_t ADecalage) {
    for (const TReferenceDeclaree& r : AReferences)
        if (r.Decalage == ADecalage) return &r;
    return nullptr;
}

}  // namespace

QStringList ChampsMalCouverts(const TypeDesc* AType, const void* AModele,
                              const std::vector<TPlage>& APlages) {
    QStringList fautes;
    const char* modele = static_cast<const char*>(AModele);
    MalCouverts(AType, modele, modele, {}, APlages, fautes);
    return fautes;
}

TDescriptionSQLNet DescriptionSQL(const TDescriptionSQLDeclaree& ADeclaree,
                                  const std::vector<TReferenceDeclaree>& AReferences) {
    TDescriptionSQLNet d;
    d.Table = QString::fromUtf16(ADeclaree.Table);
    d.ClePrimaire = ADeclaree.ClePrimaire;
    d.Index = ADeclaree.Index;
    for (const TColonneDeclaree& c : ADeclaree.Colonnes) {
        // A Cardinal at the offset of a declared reference becomes a Reference column, unless
        // NombreSeul keeps it a plain number.
        TypeColonneSQLNet genre = c.Genre;
        if (genre == TypeColonneSQLNet::Cardinal && !c.NombreSeul && ReferenceEn(AReferences, c.Decalage))
            genre = TypeColonneSQLNet::Reference;
        d.Colonnes.push_back(
            {QString::fromUtf16(c.Nom), genre, c.Taille, c.NonNul, c.SansBorne, c.VideEnNull});
    }
    for (const TDescriptionSQLDeclaree::TCle& k : ADeclaree.ClesEtrangeres) {
        const auto colonne = std::find_if(
            ADeclaree.Colonnes.begin(), ADeclaree.Colonnes.end(), [&k](const TColonneDeclaree& c) {
                // Names are pointers, so the views are needed to compare the text and not the
                // addresses.
                return std::u16string_view(c.Nom) == std::u16string_view(k.Colonne);
            });
        const TReferenceDeclaree* r =
            colonne == ADeclaree.Colonnes.end() ? nullptr : ReferenceEn(AReferences, colonne->Decalage);
        // An unknown column also ends here, since it leaves r null.
        if (!r || r->Table.isEmpty())
            throw EInvalidOperation(u"Table SQL "_qs + d.Table + u" : la clé "_qs +
                                    QString::fromUtf16(k.Nom) + u" ne porte pas sur une référence"_qs);
        d.ClesEtrangeres.push_back({QString::fromUtf16(k.Nom), QString::fromUtf16(k.Colonne), r->Table});
    }
    return d;
}

void RemplirLigneSQLDeclaree(const TDescriptionSQLDeclaree& ADeclaree, TDictionnaireStructureChamp& AChamps,
                             const void* ANet) {
    const char* net = static_cast<const char*>(ANet);
    // Columns the row does not have are passed over. The name is wrapped without a copy, just for
    // the lookup.
    for (const TColonneDeclaree& c : ADeclaree.Colonnes)
        if (TStructureChamp* champ = AChamps.GetItem(QString::fromRawData(
                reinterpret_cast<const QChar*>(c.Nom), qsizetype(std::char_traits<char16_t>::length(c.Nom)))))
            c.Remplir(*champ, net + c.Decalage, c.Texte);
}

const char16_t* NomColonneIndexee(const char16_t* APrefixe, int32_t ARang) {
    // Kept for the program's life: the declarations hold their names as pointers.
    static std::mutex verrou;
    static std::set<std::u16string> noms;
    std::u16string nom(APrefixe);
    for (const char c : std::to_string(ARang)) nom += char16_t(c);
    const std::lock_guard garde(verrou);
    // A set never moves its elements, so the pointer stays valid as names are added. Asking again
    // for the same prefix and rank, say "X" and 3 for "X3", returns the same pointer.
    return noms.insert(std::move(nom)).first->c_str();
}

}  // namespace orv::forme
