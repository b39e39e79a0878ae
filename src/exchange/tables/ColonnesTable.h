// The columns of a table, declared once: each gives the dialogs' row (name, label, width),
// the export's field (its kind and the file's column) and the import's field (its kind, the
// width as the longest text). The generic kinds are made from the declaration; a pair makes
// by hand only the fields its rules need (a look-up, bounds, a composite key, a condition),
// still taking the name, column and width from here.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "exchange/engine/ImportExport.h"
#include "exchange/engine/ViewsImportExport.h"
#include "exchange/planning/ExportUtilitaires.h"
#include "exchange/planning/ImportExportOV.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/ResourceString.h"

namespace orv {

// A pair naming a column its table does not declare, or asking a field of another kind.
ORV_RESOURCESTRING(ColonnesTable_RS_NonDeclaree, u"Colonne non déclarée : %s");
ORV_RESOURCESTRING(ColonnesTable_RS_AutreGenre, u"La colonne %s n'a pas de champ de ce genre");

// The field a column gets without its pair's help; Aucun: none, or one the pair makes.
// Duree: in the base's time slots on export, as a duration on import.
enum class TypeGenreColonne : uint8_t { Aucun, Chaine, Entier, Booleen, Date, Double, Telephone, Duree };

struct TypeColonneTable {
    const char16_t* Nom;
    const TResourceString* Libelle;
    int Largeur;
    TypeGenreColonne Export = TypeGenreColonne::Aucun;
    TypeGenreColonne Import = TypeGenreColonne::Aucun;
    const char16_t* Colonne = nullptr;  // the export file's column; nullptr: the name
};

class TColonnesTable {
public:
    TColonnesTable(std::initializer_list<TypeColonneTable> AColonnes);
    // A column named at run time, as a block repeated under prefixes. AMembre: its import
    // field goes in a composite the pair makes (ImportDeclare), not at the top.
    void Ajouter(const QString& ANom, const TResourceString* ALibelle, int ALargeur, TypeGenreColonne AExport,
                 TypeGenreColonne AImport, const QString& AFichier, bool AMembre);

    // The dialogs' rows, in the declaration's order.
    const std::vector<TypeViewImportExportPRS>& Lignes() const { return FLignes; }
    TListeViewImportExportChamps Vue() const;

    // The generic fields of each side, in the declaration's order.
    void DeclarerExport(TExportOV& AExport) const;
    void DeclarerImport(TImportOV& AImport) const;

    // The field DeclarerExport or DeclarerImport made for the column.
    template <class T>
    T* Champ(const TImportExport& ATable, QStringView ANom) const {
        if (auto* r = dynamic_cast<T*>(ATable.RechercherChampParNom(Colonne(ANom).Nom))) return r;
        throw Exception(LoadResString(ColonnesTable_RS_AutreGenre), {ANom.toString()});
    }
    // Points each field of a pair at the one made for its column, of its own type:
    // Lier(table, u"A", FA, u"B", FB, ...).
    template <class T, class... A>
    void Lier(const TImportExport& ATable, const char16_t* ANom, T*& AChamp, A&&... AReste) const {
        AChamp = Champ<T>(ATable, ANom);
        if constexpr (sizeof...(AReste) > 0) Lier(ATable, std::forward<A>(AReste)...);
    }
    // An export field of the pair's own kind: T(name, file column, AArgs...).
    template <class T, class... A>
    T* Exporter(TExport& AExport, QStringView ANom, A&&... AArgs) const {
        const TColonne& c = Colonne(ANom);
        return AExport.AjouterChamp(std::make_unique<T>(c.Nom, c.Fichier, std::forward<A>(AArgs)...));
    }
    // An import field of the pair's own kind: T(name, AArgs...); with ALargeur,
    // T(name, AObligatoire, width, AArgs...).
    template <class T, class... A>
    std::unique_ptr<T> Importer(QStringView ANom, A&&... AArgs) const {
        return std::make_unique<T>(Colonne(ANom).Nom, std::forward<A>(AArgs)...);
    }
    template <class T, class... A>
    std::unique_ptr<T> ImporterAvecLargeur(QStringView ANom, bool AObligatoire, A&&... AArgs) const {
        const TColonne& c = Colonne(ANom);
        return std::make_unique<T>(c.Nom, AObligatoire, c.Largeur, std::forward<A>(AArgs)...);
    }
    template <class T, class... A>
    T* AjouterImport(TImport& AImport, QStringView ANom, A&&... AArgs) const {
        return AImport.AjouterChamp(Importer<T>(ANom, std::forward<A>(AArgs)...));
    }
    template <class T, class... A>
    T* AjouterImportAvecLargeur(TImport& AImport, QStringView ANom, bool AObligatoire, A&&... AArgs) const {
        return AImport.AjouterChamp(ImporterAvecLargeur<T>(ANom, AObligatoire, std::forward<A>(AArgs)...));
    }

    // The column's export field of its declared kind, for a composite to take.
    template <class T>
    std::unique_ptr<T> ExportDeclare(QStringView ANom, TBaseXiOV* ABase = nullptr) const {
        return Garder<T>(NouvelExport(Colonne(ANom), ABase), ANom);
    }
    // The column's import field of its declared kind, for a composite to take.
    template <class T>
    std::unique_ptr<T> ImportDeclare(QStringView ANom) const {
        return Garder<T>(NouvelImport(Colonne(ANom)), ANom);
    }

    int Largeur(QStringView ANom) const { return Colonne(ANom).Largeur; }

private:
    struct TColonne {
        QString Nom, Fichier;
        int Largeur;
        TypeGenreColonne Export, Import;
        bool Membre = false;
    };
    // A name the table does not declare is a fault of the pair: raises.
    const TColonne& Colonne(QStringView ANom) const;
    // Null for Aucun.
    static std::unique_ptr<TChampExport> NouvelExport(const TColonne& AColonne, TBaseXiOV* ABase);
    static std::unique_ptr<TChampImport> NouvelImport(const TColonne& AColonne);
    template <class T, class C>
    static std::unique_ptr<T> Garder(std::unique_ptr<C> AChamp, QStringView ANom) {
        if (!dynamic_cast<T*>(AChamp.get()))
            throw Exception(LoadResString(ColonnesTable_RS_AutreGenre), {ANom.toString()});
        return std::unique_ptr<T>(static_cast<T*>(AChamp.release()));
    }

    std::vector<TColonne> FColonnes;
    std::vector<TypeViewImportExportPRS> FLignes;
};

}  // namespace orv
