#include "exchange/tables/ColonnesTable.h"

#include "exchange/ChampsImportExport.h"
#include "exchange/tables/ValeursLigneImport.h"
#include "foundation/runtime/Exception.h"

namespace orv {

using TGenreColonne = TypeGenreColonne;

TColonnesTable::TColonnesTable(std::initializer_list<TypeColonneTable> AColonnes) {
    FColonnes.reserve(AColonnes.size());
    FLignes.reserve(AColonnes.size());
    for (const TypeColonneTable& c : AColonnes) {
        const QString nom = QString::fromUtf16(c.Nom);
        FColonnes.push_back({nom, c.Colonne ? QString::fromUtf16(c.Colonne) : nom, c.Largeur, c.Export, c.Import});
        FLignes.push_back({nom, c.Libelle, c.Largeur});
    }
}

TListeViewImportExportChamps TColonnesTable::Vue() const {
    return ListeViewDeLignes(FLignes);
}

const TColonnesTable::TColonne& TColonnesTable::Colonne(QStringView ANom) const {
    for (const TColonne& c : FColonnes)
        if (c.Nom == ANom) return c;
    throw Exception(u"Colonne non déclarée : "_qs + ANom.toString());
}

void TColonnesTable::DeclarerExport(TExport& AExport) const {
    for (const TColonne& c : FColonnes) {
        switch (c.Export) {
            case TGenreColonne::Aucun: break;
            case TGenreColonne::Chaine:
            case TGenreColonne::Telephone:
                AExport.AjouterChamp(std::make_unique<TChampExportString>(c.Nom, c.Fichier, false));
                break;
            case TGenreColonne::Entier:
                AExport.AjouterChamp(std::make_unique<TChampExportInteger>(c.Nom, c.Fichier, false));
                break;
            case TGenreColonne::Booleen:
                AExport.AjouterChamp(std::make_unique<TChampExportBoolean>(c.Nom, c.Fichier, false));
                break;
            case TGenreColonne::Date:
                AExport.AjouterChamp(std::make_unique<TChampExportDate>(c.Nom, c.Fichier, false));
                break;
            case TGenreColonne::Double:
                AExport.AjouterChamp(std::make_unique<TChampExportDouble>(c.Nom, c.Fichier, false));
                break;
        }
    }
}

void TColonnesTable::DeclarerImport(TImport& AImport) const {
    for (const TColonne& c : FColonnes) {
        switch (c.Import) {
            case TGenreColonne::Aucun: break;
            case TGenreColonne::Chaine:
                AImport.AjouterChamp(std::make_unique<TChampImportString>(c.Nom, false, c.Largeur));
                break;
            case TGenreColonne::Telephone:
                AImport.AjouterChamp(std::make_unique<TChampImportTelephone>(c.Nom, false, c.Largeur));
                break;
            case TGenreColonne::Entier: AImport.AjouterChamp(std::make_unique<TChampImportInteger>(c.Nom, false)); break;
            case TGenreColonne::Booleen: AImport.AjouterChamp(std::make_unique<TChampImportBoolean>(c.Nom, false)); break;
            case TGenreColonne::Date: AImport.AjouterChamp(std::make_unique<TChampImportDate>(c.Nom, false)); break;
            case TGenreColonne::Double: AImport.AjouterChamp(std::make_unique<TChampImportDouble>(c.Nom, false)); break;
        }
    }
}

}  // namespace orv
