/*
 * Ties a grid to its column descriptions: the grid calls in with cell coordinates, the column
 * shown there paints or edits the cell, and the owner's events, when set, can draw over it or
 * steer it. Grid columns count from 0 and display ranks from 1, hence the ACol + 1 lookups. A
 * creation walks the columns in edit order and starts again while TerminerCreation agrees; a
 * modification moves by the offsets of ContinuerEdition. Both loops share the list mode, the
 * selection and the current cell, and edit through EditerAvecDrapeau.
 */
#include "ui/kit/lists/TarquoStringList.h"

#include <QMessageBox>
#include <QPainter>

#include "xi/Xi.h"

namespace orv {

TTarquoStringList::TTarquoStringList(QWidget* AOwner)
    : TTarquoCustomAbstractList(AOwner), TColonnesListe(*this, this) {}

void TTarquoStringList::DrawCell(int ACol, int ARow, QRect& ARect, TListTarquoDrawState AState) {
    TInfoColonne* colonne = GetColParRangAffiche(ACol + 1);
    if (!colonne) return;
    const int creation = LigneCreation();
    try {
        // Rows above the creation row are titles and rows below it data; a negative creation row
        // means there is none, and FixedRows() then bounds the titles. With creation at 1, row 0
        // is a title and row 2 data; with creation at -1 and one fixed row, row 1 is already data.
        if (ARow == creation)
            DessinerCreation(*colonne, ACol, ARow, ARect, AState);
        else if (ARow < (creation >= 0 ? creation : FixedRows()))
            colonne->DessinerCelluleTitre(ACol, ARow, ARect, AState);
        else
            colonne->DessinerCellule(ACol, ARow, ARect, AState);
        // Runs after the column so that the owner draws on top. It gets ARect as the painter left
        // it, which DessinerCreation may have narrowed.
        if (FEvenements) FEvenements->OnDrawCell(ACol, ARow, ARect, AState);
    } catch (const EExceptionArticleInexistant&) {
        // The record behind this row was deleted meanwhile: the cell is left plain and
        // the rest of the list still paints; the next refresh drops the row.
        if (QPainter* p = Canvas()) p->fillRect(ARect, p->brush());
    }
}

void TTarquoStringList::DessinerCreation(TInfoColonne& AColonne, int ACol, int ARow, QRect& ARect,
                                         TListTarquoDrawState AState) {
    // The column paints beside the markers, which are drawn over its ends afterwards,
    // vertically centred: the left one in grid column 0 (the owner's picture one pixel in),
    // the right indicator in the last scrolling column.
    const QRect cellule = ARect;
    // ColCount() includes the fixed columns on the right: with 8 columns, 2 of them fixed there,
    // the indicator goes in column 5.
    const bool derniere = CreateBitmap() == cbIndicators && ACol == ColCount() - RightFixedCols() - 1;
    if (ACol == 0) ARect.setLeft(ARect.left() + LargeurMarqueurGauche());
    if (derniere) ARect.setRight(ARect.right() - LargeurMarqueurDroit());
    AColonne.DessinerCelluleCreation(ACol, ARow, ARect, AState);
    QPainter* p = Canvas();
    if (!p) return;
    // The markers are placed from cellule, the full cell, because ARect no longer covers the ends
    // reserved for them.
    if (const QImage gauche = ImageMarqueurGauche(); ACol == 0 && !gauche.isNull()) {
        const int x = cellule.left() + (CreateBitmap() == cbCustom ? 1 : 0);
        p->drawImage(x, cellule.top() + (cellule.height() - gauche.height()) / 2, gauche);
    }
    // right() is the last pixel inside the rectangle, so one pixel stays free after the indicator:
    // with right() at 99 and a width of 10 it covers 89 to 98.
    if (const QImage droite = ImageMarqueurDroit(); derniere && !droite.isNull())
        p->drawImage(cellule.right() + 1 - droite.width() - 1,
                     cellule.top() + (cellule.height() - droite.height()) / 2, droite);
}

void TTarquoStringList::ColWidthsChanged() {
    LargeursGrilleChangees();
    TTarquoCustomAbstractList::ColWidthsChanged();
}

void TTarquoStringList::ColumnMoved(int FromIndex, int ToIndex) {
    ColonneDeplacee(FromIndex, ToIndex);
    TTarquoCustomAbstractList::ColumnMoved(FromIndex, ToIndex);
}

void TTarquoStringList::SurTailleColonneChangee(int Numero) {
    if (FEvenements) FEvenements->SurTailleColonneChangee(Numero);
}

void TTarquoStringList::ColonnesReconstruites() {
    Repeindre();
}

void TTarquoStringList::Avertir(const QString& ATexte) {
    // Allocated on the heap because show() returns at once; the box frees itself when closed, or
    // goes with the list, its parent, if that is destroyed first.
    auto* boite = new QMessageBox(QMessageBox::Warning, QString(), ATexte, QMessageBox::Ok, this);
    boite->setAttribute(Qt::WA_DeleteOnClose);
    boite->show();
}

QWidget* ProprietaireListe(QObject* Sender) {
    if (auto* liste = dynamic_cast<TTarquoCustomAbstractList*>(Sender)) return liste->ProprietaireCellules();
    return nullptr;
}

}  // namespace orv

namespace orv {

// Without a column at that rank nothing is edited and both output values keep what the caller put
// in them.
void TTarquoStringList::EditerCellule(TListCoord ACellule, TypeToucheDeValidation& AToucheFinale,
                                      bool& AContinuer) {
    if (TInfoColonne* c = GetColParRangAffiche(ACellule.X + 1))
        c->AppliquerProcedureEdition(ACellule.X, ACellule.Y, AToucheFinale, AContinuer);
}

TListCoord TTarquoStringList::ContinuerEdition(TListCoord ACellule, TypeToucheDeValidation AToucheFinale) {
    TListCoord decalage{0, 0};
    // The owner's offset counts only when its handler returns true; otherwise the default steps
    // depend on whether a creation is running.
    if (FEvenements && FEvenements->SurContinuerEdition(ACellule, AToucheFinale, decalage)) return decalage;
    return DecalageContinuerParDefaut(FModeListe & cModeCreation, AToucheFinale);
}

void TTarquoStringList::TerminerEdition() {
    if (FEvenements) FEvenements->SurTerminerEdition();
}

QString TTarquoStringList::TexteBulleTitre(int ACol, int ARow) {
    const QString texte = TTarquoCustomAbstractList::TexteBulleTitre(ACol, ARow);
    if (!texte.isEmpty()) return texte;
    const TInfoColonne* c = GetColParRangAffiche(ACol + 1);
    return c ? c->HintCelluleTitre() : QString();
}

bool TTarquoStringList::TerminerCreation() {
    // No owner, or an owner without an answer, counts as yes, and CommencerCreation then goes on
    // to another record.
    return FEvenements ? FEvenements->SurTerminerCreation().value_or(true) : true;
}

// Sets the starting key and flag itself, since both loops pass them uninitialised.
void TTarquoStringList::EditerAvecDrapeau(TListCoord ACellule, TypeToucheDeValidation& AToucheFinale,
                                          bool& AContinuer) {
    SetCurrent(ACellule);
    SetAnchor(ACellule);
    // Scrolls only when the column is out of view: with LeftCol() at 2 and three visible columns,
    // 2 to 4 leave the view alone and column 5 becomes the leftmost.
    if (ACellule.X < LeftCol() || ACellule.X > LeftCol() + VisibleColCount() - 1) SetLeftCol(ACellule.X);
    AToucheFinale = tvRetour;
    AContinuer = true;
    FEditionEnCours = true;
    try {
        EditerCellule(ACellule, AToucheFinale, AContinuer);
    } catch (...) {
        // The flag drops; the mode and options keep their editing values until the next
        // press on a data cell, and the failure rises out of the gesture.
        FEditionEnCours = false;
        throw;
    }
    FEditionEnCours = false;
}

// Trades range selection for cell editing and keeps the other options; FinModeEdition makes the
// opposite trade.
void TTarquoStringList::ModeEdition(uint8_t AMode) {
    FModeListe = AMode;
    SetOptions(TListOptions((Options() & ~Opt(goRangeSelect)) | Opt(goEditing)));
}

void TTarquoStringList::FinModeEdition() {
    FModeListe = cModeAucun;
    SetOptions(TListOptions((Options() & ~Opt(goEditing)) | Opt(goRangeSelect)));
}

void TTarquoStringList::CommencerCreation(TListCoord ACellule) {
    if (!RequeteCreation(ACellule)) {
        Click();
        return;
    }
    // No cell loop runs here: creation mode is switched on and stays on after the return, with the
    // cursor on the clicked cell.
    if (!ColonneRecue()) {
        FSelection.ViderSelection();
        SelectionChangee();
        ModeEdition(cModeCreation);
        SetCurrent(ACellule);
        SetAnchor(ACellule);
        Click();
        return;
    }
    // The cell to come back to after a record, brought inside the grid; with no columns X becomes
    // 0.
    const TListCoord sauvee{std::clamp(Current().X, 0, std::max(0, ColCount() - 1)),
                            std::clamp(Current().Y, 0, RowCount() - 1)};
    ModeEdition(cModeCreation);
    const int ligne = LigneCreation();
    for (;;) {
        FSelection.ViderSelection();
        SelectionChangee();
        Repeindre();
        bool uneEditable = false, complet = false;
        int position = 1;
        // position is a place in the edit order, counted from 1, and not a display rank. Columns
        // that are not displayed (rank 0), unknown or not editable are passed over.
        while (position >= 1 && position <= NombreColonnes()) {
            const int numero = NumColOrdreEdition(position);
            const int rangAffiche = GetRangAfficheColParNum(numero);
            const TInfoColonne* c = GetColParNum(numero);
            if (rangAffiche == 0 || !c || !c->EditableAvecProcedureEdition()) {
                ++position;
                continue;
            }
            uneEditable = true;
            const TListCoord cellule{rangAffiche - 1, ligne};
            TypeToucheDeValidation touche;
            bool continuer;
            EditerAvecDrapeau(cellule, touche, continuer);
            if (!continuer) break;
            // An offset of 0 edits the same cell again; one that takes position below 1 leaves the
            // loop with the record incomplete.
            position += ContinuerEdition(cellule, touche).X;
        }
        // Only running past the last column completes the record: with 4 columns, an offset of 1
        // from the last gives 5, while an edit that clears continuer leaves position at 4 or less.
        complet = position > NombreColonnes();
        SetCurrent(sauvee);
        SetAnchor(sauvee);
        // With no editable column the inner loop also runs past the end, so without uneEditable
        // the outer loop would turn for as long as TerminerCreation() says yes.
        if (!uneEditable || !complet || !TerminerCreation()) break;
    }
    TerminerEdition();
    FinModeEdition();
    InvaliderLigne(ligne);
}

// Single steps skip columns and longer ones do not: from column 2, a step of 1 passes a
// non-editable column 3 and lands on 4, while a step of 2 onto a non-editable column 4 gives {-1,
// -1}. An X offset of 0 keeps the column untested. The search ends at the grid's edge and does not
// carry on into the next row.
TListCoord TTarquoStringList::CelluleSuivante(TListCoord ACellule, TListCoord AOffset) const {
    const int ligne = ACellule.Y + AOffset.Y;
    if (!EstLigneDeDonnees(ligne)) return {-1, -1};
    auto editable = [this](int col) {
        const TInfoColonne* c = GetColParRangAffiche(col + 1);
        return c && c->EditableAvecProcedureEdition();
    };
    int col = ACellule.X + AOffset.X;
    if (AOffset.X == 0) return {ACellule.X, ligne};
    if (AOffset.X == 1 || AOffset.X == -1) {
        // One step skips the columns that cannot be edited, in its direction.
        while (col >= 0 && col < ColCount() && !editable(col)) col += AOffset.X;
    }
    if (col < 0 || col >= ColCount() || !editable(col)) return {-1, -1};
    return {col, ligne};
}

void TTarquoStringList::CommencerModification(TListCoord ACellule) {
    // A row that is already selected skips the selection request and keeps the whole current
    // selection.
    if (!EstLigneSelectionnee(uint32_t(ACellule.Y))) {
        if (!RequeteSelection(ACellule)) return;
        FSelection.ViderSelection();
        FSelection.AjouterLigneSelectionnee(uint32_t(ACellule.Y));
        SelectionChangee();
    }
    if (!RequeteModification(ACellule)) return;
    Modification();
    ModeEdition(cModeModification);
    // As in a creation, the mode stays on after this return, and the selection is reduced to the
    // clicked row.
    if (!ColonneRecue()) {
        FSelection.ViderSelection();
        FSelection.AjouterLigneSelectionnee(uint32_t(ACellule.Y));
        SetCurrent(ACellule);
        SetAnchor(ACellule);
        SelectionChangee();
        return;
    }
    const TInfoColonne* c = GetColParRangAffiche(ACellule.X + 1);
    if (c && c->EditableAvecProcedureEdition()) {
        TListCoord cellule = ACellule;
        for (;;) {
            TypeToucheDeValidation touche;
            bool continuer;
            EditerAvecDrapeau(cellule, touche, continuer);
            if (!continuer) break;
            const TListCoord suivante = CelluleSuivante(cellule, ContinuerEdition(cellule, touche));
            if (suivante.X < 0) break;
            cellule = suivante;
            // The offset may have changed rows, so the selection follows the cell; the anchor is
            // moved by EditerAvecDrapeau on the next turn.
            FSelection.ViderSelection();
            FSelection.AjouterLigneSelectionnee(uint32_t(cellule.Y));
            SetCurrent(cellule);
            AfficherSelection();
            SelectionChangee();
            Repeindre();
        }
        TerminerEdition();
    }
    FinModeEdition();
}

}  // namespace orv
