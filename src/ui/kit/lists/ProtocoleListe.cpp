/*
 * Turns the option bits, the selected rows and the owner's event handlers into yes or no answers
 * for the list's gestures. Each Requete method checks the options, and where relevant the cell,
 * before it consults FEvenements, so the owner can refuse an allowed action but cannot grant a
 * disabled one. A missing owner or an unanswered request counts as acceptance. Selected rows are
 * held as grid rows, fixed rows included, which lets painting and scrolling compare them directly
 * with TopRow.
 */
#include "ui/kit/lists/ProtocoleListe.h"

#include "ui/kit/lists/SaisieDynamique.h"

namespace orv {

TProtocoleListe::TProtocoleListe() = default;

void TProtocoleListe::SetTarquoOptions(TTarquoOptions Value) {
    if (Value & OptT(SansSelection)) Value &= TTarquoOptions(~OptT(AvecMultiSelec));
    // The creation row has to be a fixed one. The count is raised to 2 before a row is fixed, so a
    // row remains below it.
    if ((Value & OptT(AvecCreation)) && FixedRows() == 0) {
        if (RowCount() < 2) SetRowCount(2);
        SetFixedRows(1);
    }
    FTarquoOptions = Value;
    Repeindre();
}

int TProtocoleListe::LigneCreation() const {
    // With two fixed rows the creation row is 1, just above the data. The -1 answer matches no
    // real row.
    return AOptionT(AvecCreation) && FixedRows() > 0 ? FixedRows() - 1 : -1;
}

void TProtocoleListe::DefinirSelection(const std::vector<uint32_t>& Numeros) {
    FSelection.DefinirSelection(Numeros, uint32_t(FixedRows()));
    Repeindre();
}

bool TProtocoleListe::LigneAfficheeSelectionnee(int ARow) const {
    // The test for a negative row comes before the cast, which would turn -1 into 4294967295.
    return !AOptionT(SansSelection) && ARow >= 0 && ARow != LigneCreation() &&
           FSelection.EstLigneSelectionnee(uint32_t(ARow));
}

void TProtocoleListe::DefinirNombreLignes(int NombreLignes, int Mode, int LigneHaut) {
    // SetRowCount already calls RowCountChanged, also when the count is unchanged.
    SetRowCount(NombreLignes + FixedRows());
    // LigneHaut counts data rows from 1: with two fixed rows, 3 gives grid row 4. Zero or less
    // leaves the top row to SetRowCount.
    if (LigneHaut > 0) SetTopRow(LigneHaut + FixedRows() - 1);
    if (Mode == 2) AfficherSelection();
}

void TProtocoleListe::AfficherSelection() {
    if (FSelection.NombreLignesSelectionnees() == 0) return;
    const int premiere = TopRow(), derniere = TopRow() + VisibleRowCount() - 1;
    // One selected row inside the visible range is enough to leave the scroll position alone.
    for (uint32_t n : FSelection.Lignes())
        if (int(n) >= premiere && int(n) <= derniere) return;
    SetTopRow(int(FSelection.GetLigneSelectionnee(1)));
}

void TProtocoleListe::RowCountChanged() {
    if (FEvenements) FEvenements->OnRowCountChanged();
}

void TProtocoleListe::DecalageColonneChange(int Decalage) {
    if (FEvenements) FEvenements->SurDecalageColonneChange(Decalage);
}

void TProtocoleListe::SelectionChangee() {
    if (FEvenements) {
        FEvenements->SurSelection();
        FEvenements->SurAfficherInfos();
    }
}

bool TProtocoleListe::EstModifiable() const {
    return AOptionT(AvecCreation) || AOptionT(AvecModification);
}

bool TProtocoleListe::RequeteCreation(TListCoord Cellule) {
    // EstFixe is not used here as in the other requests, because the creation row is itself fixed.
    if (!AOptionT(AvecCreation) || Cellule.Y != LigneCreation()) return false;
    return FEvenements ? FEvenements->SurRequeteCreation(Cellule).value_or(true) : true;
}

bool TProtocoleListe::RequeteModification(TListCoord Cellule) {
    if (!AOptionT(AvecModification)) return false;
    return FEvenements ? FEvenements->SurRequeteModification(Cellule).value_or(true) : true;
}

bool TProtocoleListe::RequeteSuppression(TListCoord Cellule) {
    if (!AOptionT(AvecSuppression) || EstFixe(Cellule)) return false;
    return FEvenements ? FEvenements->SurRequeteSuppression(Cellule).value_or(true) : true;
}

bool TProtocoleListe::RequeteDeplacement(TListCoord Cellule) {
    if (!AOptionT(AvecDeplacement) || EstFixe(Cellule)) return false;
    return FEvenements ? FEvenements->SurRequeteDeplacement(Cellule).value_or(true) : true;
}

bool TProtocoleListe::RequeteSelection(TListCoord Cellule) {
    // A running in-place input is ended with its value, and the selection waits.
    if (TerminerSaisieEnCours(false)) return false;
    if (AOptionT(SansSelection) || EstFixe(Cellule)) return false;
    return FEvenements ? FEvenements->SurRequeteSelection(Cellule).value_or(true) : true;
}

bool TProtocoleListe::Creation() {
    // Unlike the requests, silence here means false: without a handler nothing was created.
    return FEvenements ? FEvenements->SurCreation().value_or(false) : false;
}

void TProtocoleListe::Modification() {
    if (FEvenements) FEvenements->SurModification();
}

void TProtocoleListe::Suppression() {
    if (FEvenements) FEvenements->SurSuppression();
}

void TProtocoleListe::Deplacement(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    if (FEvenements) FEvenements->SurDeplacement(Button, Shift, X, Y);
}

bool TProtocoleListe::SelectCell(int ACol, int ARow) {
    bool CanSelect = true;
    if (FEvenements) FEvenements->OnSelectCell(ACol, ARow, CanSelect);
    return CanSelect;
}

}  // namespace orv
