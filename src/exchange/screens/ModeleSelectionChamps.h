// The rules of the mapping grid, without a display: one column per source column with the
// field chosen for it, the dry run of the import judged cell by cell, the field menu grouped
// by category, and every choice written into the working mapping and into the caller's saved
// one. The dry run runs again after every change. Also the rows of the column-choice dialog
// of the sources whose columns are chosen among many (a directory's attributes).
//
// Main thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "exchange/import/SimulationImport.h"
#include "foundation/runtime/ResourceString.h"

ORV_RESOURCESTRING(SelectionChamps_RS_ChampsManquants, u"%d champ(s) manquant(s).");
ORV_RESOURCESTRING(SelectionChamps_RS_ChampIgnore, u"Champ ignoré");
ORV_RESOURCESTRING(SelectionChamps_RS_ChampsObligatoires, u"* Au moins un de ces champs est obligatoire");
ORV_RESOURCESTRING(SelectionChamps_RS_Vide, u"<vide>");
ORV_RESOURCESTRING(SelectionChamps_RS_SeraModifie, u"Ce champ sera modifié !");
ORV_RESOURCESTRING(SelectionChamps_RS_NeSeraPasImporte, u"Ce champ ne sera pas importé !");
ORV_RESOURCESTRING(SelectionChamps_RS_LigneNonImportee, u"Cette ligne ne sera pas importée !");
ORV_RESOURCESTRING(SelectionChamps_RS_ImportImpossible, u"Import impossible");
ORV_RESOURCESTRING(SelectionChamps_RS_TitreChoixColonnes, u"Sélection des champs à importer");
ORV_RESOURCESTRING(SelectionChamps_RS_ChampsAImporter, u"Champs à importer");

namespace orv {

// How a body cell is drawn.
struct TCelluleSelectionChamps {
    QString Texte;
    bool Rouge = false;     // something will be changed, ignored or refused
    bool Gras = false;      // the line cannot be imported
    bool Italique = false;  // a change or an ignored value
    bool Ignoree = false;   // no field is mapped to the column: the light background
    QString Hint;           // empty for an SEI_OK cell
};

// One entry of the field menu: a field (Path) or a sub-menu of a category (Path empty,
// SousMenu set); the first entry is "Champ ignoré" (no field), the second a separator.
struct TEntreeMenuChamps {
    QString Libelle;
    QString Path;
    bool SousMenu = false;
    bool Separateur = false;
    std::vector<TEntreeMenuChamps> Entrees;
};

class TModeleSelectionChamps {
public:
    // The objects are not owned. AColonnes: the source's columns, in its order. The working
    // mapping is built from them, with the saved mapping's associations put back, and the
    // dry run is run.
    void Initialiser(TViewImportSimulation* AVue, TViewImportExportTable* ATable, TImport* AImport,
                     TCorrespondanceImport* ASauvegardee, const QStringList& AColonnes);
    // Empties the grid: no columns, no lines.
    void Vider();
    // The columns changed (deleted, chosen): the working mapping and the dry run again.
    void SetColonnes(const QStringList& AColonnes);

    // The grid's columns: the source's, less the unmapped ones when MasquerIgnores.
    QStringList ColonnesAffichees() const;
    int NombreLignes() const;
    // The field header: "* label" for a mandatory field, the label, or "Champ ignoré".
    QString TexteEntete(const QString& AColonne) const;
    // ALigne from 1.
    TCelluleSelectionChamps Cellule(const QString& AColonne, int ALigne) const;
    // "%d champ(s) manquant(s)." or empty.
    QString MessageErreur() const;
    std::vector<TEntreeMenuChamps> Menu() const;
    // What the menu shows of a field: required by the mapping, missing, concerned.
    bool Requis(const QString& APath) const;
    bool Manquant(const QString& APath) const;
    bool Concerne(const QString& APath) const;

    // The column takes the field of that path (empty: no field) in both mappings; the dry
    // run again.
    void Choisir(const QString& AColonne, const QString& APath);
    // Removes the selected column from the source's columns; the selection stays in range.
    // Answers the columns left.
    QStringList SupprimerColonneSelectionnee();
    void DeplacerSelection(int ADecalage);

    TCorrespondanceImport* Travail() const { return FTravail.get(); }
    const TCorrespondanceImport* Sauvegardee() const { return FSauvegardee; }
    const QStringList& Colonnes() const { return FColonnes; }
    bool MasquerIgnores = false;
    int ColonneSelectionnee = -1;  // in ColonnesAffichees, -1 for none

private:
    void Reconstruire();
    void Simuler();
    TChampImport* Champ(const QString& APath) const;

    TViewImportSimulation* FVue = nullptr;
    TViewImportExportTable* FTable = nullptr;
    TImport* FImport = nullptr;
    TCorrespondanceImport* FSauvegardee = nullptr;
    std::unique_ptr<TCorrespondanceImport> FTravail;
    QStringList FColonnes;
};

// A row of the column-choice dialog.
struct TypeChampAffiche {
    bool Selectionne = false;
    bool EstImporte = false;  // the column is mapped to a field
    bool EstGroupe = false;
    QString Nom;
    QString Groupe;
};

// The header's tick picture.
enum class TEtatCocheEntete { Cochee, Vide, Grise };

class TModeleChoixColonnes {
public:
    // Every (group, column) pair offered, the columns chosen now, and the mapping (may be
    // null: every column counts as mapped).
    void InitialiserSelection(const std::vector<std::pair<QString, QString>>& AOfferts,
                              const QStringList& AChoisies, const TCorrespondanceImport* ACorresp);
    // A click in the tick column: -1 for the header.
    void Basculer(int ALigne);
    TEtatCocheEntete EtatEntete() const;
    // The ticked columns, in row order.
    QStringList Resultat() const;

    const std::vector<TypeChampAffiche>& Lignes() const { return FLignes; }
    bool TousSelectionnes = false;
    bool AucunSelectionne = true;

private:
    void Recalculer();
    std::vector<TypeChampAffiche> FLignes;
};

}  // namespace orv
