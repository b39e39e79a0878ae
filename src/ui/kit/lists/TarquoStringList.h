// The concrete grid every screen uses: named column descriptions that paint their title,
// creation and data cells and run the in-place edit of a cell, over the own grid. A cell
// painter that meets a record of the planning model that no longer exists fills its cell
// and painting goes on.
#pragma once

#include "ui/kit/lists/ColonnesListe.h"
#include "ui/kit/lists/TarquoCustomAbstractList.h"

namespace orv {

class TTarquoStringList : public TTarquoCustomAbstractList, public TColonnesListe {
public:
    explicit TTarquoStringList(QWidget* AOwner = nullptr);

    // The in-place edit of a cell by its column; ToucheFinale starts as tvRetour and
    // AContinuer as true.
    virtual void EditerCellule(TListCoord ACellule, TypeToucheDeValidation& AToucheFinale, bool& AContinuer);
    // The step after an input: the owner's, else the default steps.
    virtual TListCoord ContinuerEdition(TListCoord ACellule, TypeToucheDeValidation AToucheFinale);
    virtual void TerminerEdition();
    virtual bool TerminerCreation();
    // The owner's OnTarquoHint text, else the title hint of the column shown there.
    QString TexteBulleTitre(int ACol, int ARow) override;

protected:
    // The creation loop (a click on the creation row) and the modification loop (a double
    // click on a data cell).
    void CommencerCreation(TListCoord ACellule) override;
    void CommencerModification(TListCoord ACellule) override;
    void DrawCell(int ACol, int ARow, QRect& ARect, TListTarquoDrawState AState) override;
    void ColWidthsChanged() override;
    // A column moved by mouse takes its description along in the display and rank orders.
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void ColonnesReconstruites() override;
    void SurTailleColonneChangee(int Numero) override;
    // A name warning: a plain message box that does not wait.
    void Avertir(const QString& ATexte) override;

private:
    // The creation cell of a column with the creation markers.
    void DessinerCreation(TInfoColonne& AColonne, int ACol, int ARow, QRect& ARect,
                          TListTarquoDrawState AState);
    // Edits one cell with EditionEnCours set (cleared even when the edit raises).
    void EditerAvecDrapeau(TListCoord ACellule, TypeToucheDeValidation& AToucheFinale, bool& AContinuer);
    void ModeEdition(uint8_t AMode);
    void FinModeEdition();
    // The cell after ACellule moved by AOffset in a modification; {-1, -1} when none.
    TListCoord CelluleSuivante(TListCoord ACellule, TListCoord AOffset) const;
};

// The owner recorded for the cells of a list (the first window or kit frame up its parent
// chain); null when Sender is not a list.
QWidget* ProprietaireListe(QObject* Sender);

}  // namespace orv
