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

protected:
    void DrawCell(int ACol, int ARow, QRect& ARect, TListTarquoDrawState AState) override;
    void ColWidthsChanged() override;
    void ColonnesReconstruites() override;
    // A name warning: a plain message box that does not wait.
    void Avertir(const QString& ATexte) override;
};

// The owner recorded for the cells of a list (the first window or kit frame up its parent
// chain); null when Sender is not a list.
QWidget* ProprietaireListe(QObject* Sender);

}  // namespace orv
