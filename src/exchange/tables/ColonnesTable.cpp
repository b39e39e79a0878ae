/*
 * Turns a table's column declarations into dialog rows and into the field objects that an export
 * or import run works with. The constructor and Ajouter fill two lists in step, one for the
 * dialogs and one for the field factories. DeclarerExport and DeclarerImport walk the second list
 * and hand each field made to the table, which must happen before Champ or Lier look those fields
 * up by name.
 */
#include "exchange/tables/ColonnesTable.h"

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/planning/ChampsOV.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "foundation/runtime/Exception.h"

namespace orv {

using TGenreColonne = TypeGenreColonne;

TColonnesTable::TColonnesTable(std::initializer_list<TypeColonneTable> AColonnes) {
    FColonnes.reserve(AColonnes.size());
    FLignes.reserve(AColonnes.size());
    for (const TypeColonneTable& c : AColonnes) {
        const QString nom = QString::fromUtf16(c.Nom);
        // Without a column of its own, the file uses the name: "A" with a null Colonne is exported
        // under "A". Membre keeps its default, false.
        FColonnes.push_back(
            {nom, c.Colonne ? QString::fromUtf16(c.Colonne) : nom, c.Largeur, c.Export, c.Import});
        FLignes.push_back({nom, c.Libelle, c.Largeur});
    }
}

// Unlike the constructor, takes AFichier as it stands: an empty one is not replaced by the name.
void TColonnesTable::Ajouter(const QString& ANom, const TResourceString* ALibelle, int ALargeur,
                             TypeGenreColonne AExport, TypeGenreColonne AImport, const QString& AFichier,
                             bool AMembre) {
    FColonnes.push_back({ANom, AFichier, ALargeur, AExport, AImport, AMembre});
    FLignes.push_back({ANom, ALibelle, ALargeur});
}

TListeViewImportExportChamps TColonnesTable::Vue() const {
    return ListeViewDeLignes(FLignes);
}

// Linear, case-sensitive search; if a name is declared twice, the first wins. The reference points
// into FColonnes, so a later Ajouter can invalidate it.
const TColonnesTable::TColonne& TColonnesTable::Colonne(QStringView ANom) const {
    for (const TColonne& c : FColonnes)
        if (c.Nom == ANom) return c;
    throw Exception(LoadResString(ColonnesTable_RS_NonDeclaree), {ANom.toString()});
}

std::unique_ptr<TChampExport> TColonnesTable::NouvelExport(const TColonne& c, TBaseXiOV* ABase) {
    switch (c.Export) {
        case TGenreColonne::Aucun:
            return nullptr;
        case TGenreColonne::Chaine:
        // A telephone is written as plain text; only the import has a field class of its own for
        // it.
        case TGenreColonne::Telephone:
            return std::make_unique<TChampExportString>(c.Nom, c.Fichier, false);
        case TGenreColonne::Entier:
            return std::make_unique<TChampExportInteger>(c.Nom, c.Fichier, false);
        case TGenreColonne::Booleen:
            return std::make_unique<TChampExportBoolean>(c.Nom, c.Fichier, false);
        case TGenreColonne::Date:
            return std::make_unique<TChampExportDate>(c.Nom, c.Fichier, false);
        case TGenreColonne::Double:
            return std::make_unique<TChampExportDouble>(c.Nom, c.Fichier, false);
        case TGenreColonne::Duree:
            return std::make_unique<TChampExportDureeOV>(c.Nom, c.Fichier, false, ABase);
    }
    return nullptr;
}

// Membre is not tested here, so a composite's member columns are still exported as separate
// top-level fields.
void TColonnesTable::DeclarerExport(TExportOV& AExport) const {
    for (const TColonne& c : FColonnes)
        if (std::unique_ptr<TChampExport> champ = NouvelExport(c, AExport.XiBase()))
            AExport.AjouterChamp(std::move(champ));
}

// The width reaches only the text and telephone fields; for the other kinds it serves the dialogs
// alone.
std::unique_ptr<TChampImport> TColonnesTable::NouvelImport(const TColonne& c) {
    switch (c.Import) {
        case TGenreColonne::Aucun:
            return nullptr;
        case TGenreColonne::Chaine:
            return std::make_unique<TChampImportString>(c.Nom, false, c.Largeur);
        case TGenreColonne::Telephone:
            return std::make_unique<TChampImportTelephone>(c.Nom, false, c.Largeur);
        case TGenreColonne::Entier:
            return std::make_unique<TChampImportInteger>(c.Nom, false);
        case TGenreColonne::Booleen:
            return std::make_unique<TChampImportBoolean>(c.Nom, false);
        case TGenreColonne::Date:
            return std::make_unique<TChampImportDate>(c.Nom, false);
        case TGenreColonne::Double:
            return std::make_unique<TChampImportDouble>(c.Nom, false);
        case TGenreColonne::Duree:
            return std::make_unique<TChampImportDuree>(c.Nom, false);
    }
    return nullptr;
}

// Skips members, which the pair obtains through ImportDeclare, and Aucun columns, for which
// NouvelImport returns null.
void TColonnesTable::DeclarerImport(TImportOV& AImport) const {
    for (const TColonne& c : FColonnes)
        if (!c.Membre)
            if (std::unique_ptr<TChampImport> champ = NouvelImport(c)) AImport.AjouterChamp(std::move(champ));
}

}  // namespace orv
