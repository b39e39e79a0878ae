// The choice and order of an export's fields, as two screens edit them over the export view's
// field table: the check list of every field of the table (ticked fields are exported in the
// order they were ticked; the arrows change the table's field order), and the preview grid of
// the export, whose columns are selected, moved or removed. Plain classes: the views draw them.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace orv {

class TViewImportExportTable;
class TViewExportBase;
class TViewExportCible;
class TCibleExportSimul;

struct TypeInfoChamps {
    QString NomRef;   // the field's path
    QString Libelle;  // its label
};
using TListeInfosChamps = std::vector<TypeInfoChamps>;

// What the tick column's title shows.
enum class TypeCocheTitre : uint8_t { Tous, Aucun, Certains };

// The check list of "Sélection des champs à exporter".
class TModeleFicheExportSelectionChamps {
public:
    // The table is not owned; the list shows its fields in its order, ticked as exported.
    void Initialiser(TViewImportExportTable* AViewTable);

    int NombreChamps() const { return int(FInfosChamps.size()); }
    const TListeInfosChamps& InfosChamps() const { return FInfosChamps; }
    // The ticked paths in the order they were ticked.
    const QStringList& ChampsSelectionnes() const { return FChampsSelectionnes; }
    bool TousSelectionnes() const { return FTousSelectionnes; }
    bool EstCoche(int AIndex) const;
    TypeCocheTitre CocheTitre() const;

    // All ticked: all unticked; otherwise the unticked ones are appended in list order.
    void BasculerTous();
    void BasculerChamp(int AIndex);

    // The arrows act on exactly one selected row (indexes of the list) not at that end.
    bool MonterPossible(const std::vector<int>& ASelection) const;
    bool DescendrePossible(const std::vector<int>& ASelection) const;
    // The row's new index, -1 when nothing moved.
    int Monter(const std::vector<int>& ASelection);
    int Descendre(const std::vector<int>& ASelection);

    // "Valider": the table's field order becomes the list's, then all fields at once, or the
    // ticked ones in the order they were ticked (the table's order follows for those).
    void Valider();

private:
    void EchangerChamps(int AIndex1, int AIndex2);

    TViewImportExportTable* FViewTable = nullptr;  // not owned
    TListeInfosChamps FInfosChamps;
    QStringList FChampsSelectionnes;
    bool FTousSelectionnes = false;
};

struct TypeNomColonneComplexe {
    QString NomRefExport;  // the exported field the column belongs to
    QString NomColonne;    // the column's path
};

// The field a column of that path belongs to: a sub-field of a repeated field ("#") to the
// part before the first "~" (none without one), any other column to its whole path.
TypeNomColonneComplexe NomColonneComplexeDe(const QString& APath);

struct TypeSimulTailleColonne {
    QString NomColonne;
    int Taille = 0;  // pixels
};

// The preview grid of an export: one column per simulated column, titled by its path (line 0
// of the simulation), the rows the values a real export writes.
class TModeleFrameExportSelectionChamps {
public:
    TModeleFrameExportSelectionChamps();
    ~TModeleFrameExportSelectionChamps();

    // Neither view is owned.
    void Initialiser(TViewExportBase* AViewBase, TViewExportCible* AViewCible);
    // Runs the export into a simulation target; the target kind is restored even when the run
    // fails, which then reaches the caller.
    void Simuler();

    int NombreColonnes() const;
    int NombreLignes() const;  // data rows, the paths' line left out
    QString Path(int AColonne) const;
    QString Valeur(int ALigne, int AColonne) const;  // ALigne counts data rows from 0
    // The label of the column's field, else the target's column name.
    QString Titre(int AColonne) const;
    TypeNomColonneComplexe NomColonneComplexe(int AColonne) const;
    // The first column of that path; -1 when none.
    int NumeroColonne(const QString& APath) const;

    // A width set by hand, else the wider of the title + 50 and each value + 15, at most the
    // grid's width - 100. AMesure gives a text's width in pixels.
    int Largeur(int AColonne, int ALargeurGrille, const std::function<int(const QString&)>& AMesure) const;
    void MemoriserTailleColonne(const QString& APath, int ATaille);
    const std::vector<TypeSimulTailleColonne>& TaillesColonnes() const { return FTaillesColonnes; }

    // The selected column (-1 none) and what the keys and the menu do with it. Each change of
    // the export reruns the preview and answers true.
    int ColonneSelectionnee = -1;
    bool SupprimerSelection();
    // Shift+arrow: the field moves one export position.
    bool DeplacerSelection(int ASens);
    // Arrow or Tab: the next or previous column is selected; false at the end.
    bool SelectionVoisine(int ASens);
    // A title dropped on another field's column: the two fields exchange export positions.
    bool EchangerAvec(int AColonne);

private:
    TViewImportExportTable* Table() const;

    TViewExportBase* FViewBase = nullptr;    // not owned
    TViewExportCible* FViewCible = nullptr;  // not owned
    std::unique_ptr<TCibleExportSimul> FCibleApercu;
    std::vector<TypeSimulTailleColonne> FTaillesColonnes;
};

}  // namespace orv
