#include "ui/kit/lists/TarquoStringList.h"

#include <QMessageBox>
#include <QPainter>

#include "xi/Xi.h"

namespace orv {

TTarquoStringList::TTarquoStringList(QWidget* AOwner)
    : TTarquoCustomAbstractList(AOwner), TColonnesListe(*this, this) {}

void TTarquoStringList::DrawCell(int ACol, int ARow, QRect& ARect, TListTarquoDrawState AState) {
    TInfoColonne* colonne = GetColParRangAffiche(ACol + 1);
    if (!colonne)
        return;
    const int creation = LigneCreation();
    try {
        if (ARow == creation)
            colonne->DessinerCelluleCreation(ACol, ARow, ARect, AState);
        else if (ARow < (creation >= 0 ? creation : FixedRows()))
            colonne->DessinerCelluleTitre(ACol, ARow, ARect, AState);
        else
            colonne->DessinerCellule(ACol, ARow, ARect, AState);
    } catch (const EExceptionArticleInexistant&) {
        // The record behind this row was deleted meanwhile: the cell is left plain and
        // the rest of the list still paints; the next refresh drops the row.
        if (QPainter* p = Canvas())
            p->fillRect(ARect, p->brush());
    }
}

void TTarquoStringList::ColWidthsChanged() {
    LargeursGrilleChangees();
    TTarquoCustomAbstractList::ColWidthsChanged();
}

void TTarquoStringList::ColonnesReconstruites() {
    Repeindre();
}

void TTarquoStringList::Avertir(const QString& ATexte) {
    auto* boite = new QMessageBox(QMessageBox::Warning, QString(), ATexte, QMessageBox::Ok, this);
    boite->setAttribute(Qt::WA_DeleteOnClose);
    boite->show();
}

QWidget* ProprietaireListe(QObject* Sender) {
    if (auto* liste = dynamic_cast<TTarquoCustomAbstractList*>(Sender))
        return liste->ProprietaireCellules();
    return nullptr;
}

}  // namespace orv
