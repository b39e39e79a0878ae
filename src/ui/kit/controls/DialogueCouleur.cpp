/*
 * Shows Qt's colour dialog with the caller's colours copied in and out, and empties popup menus.
 */
#include "ui/kit/controls/DialogueCouleur.h"

#include <QColorDialog>

#include "ui/kit/skin/Menus.h"

namespace orv {

bool TKXbsSkinColorDialog::Execute(QWidget* AParent) {
    for (int i = 0; i < int(CouleursPersonnalisees.size()); ++i)
        QColorDialog::setCustomColor(i, VersQColor(CouleursPersonnalisees[size_t(i)]));
    const QColor c = QColorDialog::getColor(VersQColor(Color), AParent);
    // Read back before the result is tested, so custom colours changed in the dialog are kept even
    // when it is cancelled.
    for (int i = 0; i < int(CouleursPersonnalisees.size()); ++i) {
        const QColor p = QColorDialog::customColor(i);
        CouleursPersonnalisees[size_t(i)] = TUtilitairesCouleur::SetRGB(p.red(), p.green(), p.blue());
    }
    // Qt returns an invalid colour on cancel, and Color then keeps its value.
    if (!c.isValid()) return false;
    Color = TUtilitairesCouleur::SetRGB(c.red(), c.green(), c.blue());
    return true;
}

void ViderMenuPopup(TKXPopupMenu& AMenu) {
    while (!AMenu.Items.Items.empty()) AMenu.Items.Items.erase(AMenu.Items.Items.begin());
}

}  // namespace orv
