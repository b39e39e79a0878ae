// What the users-base screens share: their named controls, their lists (made, read for the
// selected data rows), and the bold centred title cells their columns paint.
#pragma once

#include <QRect>
#include <QString>
#include <vector>

#include "ui/kit/lists/ColonnesListe.h"
#include "ui/kit/lists/ProtocoleListe.h"

class QPainter;

namespace orv {

class TKXSkinListe;

// A control of a screen, made under AParent with its name.
template <class T>
T* CreerNomme(QWidget* AParent, const char* ANom) {
    auto* controle = new T(AParent);
    controle->setObjectName(QString::fromLatin1(ANom));
    return controle;
}
// A list of a screen: its name, its owner of events, its fixed rows and options.
TKXSkinListe* CreerListeFiche(QWidget* AParent, const char* ANom, TEvenementsListe* AEvenements,
                              int ALignesFixes, TTarquoOptions AOptions);
// A panel of a screen placed over AZone, its title on top and its content below (5 pixels
// apart), both across the panel.
void DisposerPanneauTitre(QWidget* APanneau, QWidget* ATitre, QWidget* AContenu, const QRect& AZone);
// The selected rows of a list as data rows (0 the first under the fixed rows), in selection
// order.
std::vector<int> LignesDonneesSelectionnees(const TTarquoStringList* AListe);
// A title cell's painter: ATexte bold and centred.
TTarquoDrawCellProcObj PeintreTitreGras(const QString& ATexte);
// The painter's font, bold or not (a title painted before leaves it bold).
void PoliceGrasse(QPainter& APainter, bool AGras);

}  // namespace orv
