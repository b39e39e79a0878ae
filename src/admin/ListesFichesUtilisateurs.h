// What the users-base screens' lists share: the selected data rows, and the bold centred
// title cells their columns paint.
#pragma once

#include <QString>
#include <vector>

#include "ui/kit/lists/ColonnesListe.h"

class QPainter;

namespace orv {

// The selected rows of a list as data rows (0 the first under the fixed rows), in selection
// order.
std::vector<int> LignesDonneesSelectionnees(const TTarquoStringList* AListe);
// A title cell's painter: ATexte bold and centred.
TTarquoDrawCellProcObj PeintreTitreGras(const QString& ATexte);
// The painter's font, bold or not (a title painted before leaves it bold).
void PoliceGrasse(QPainter& APainter, bool AGras);

}  // namespace orv
