/*
 * Stateless helpers that build and arrange the named lists and titled panels of the user screens,
 * turn a list's selection into data rows, and supply bold title painting.
 */
#include "admin/users/ListesFichesUtilisateurs.h"

#include <QPainter>
#include <algorithm>

#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"

namespace orv {

TKXSkinListe* CreerListeFiche(QWidget* AParent, const char* ANom, TEvenementsListe* AEvenements,
                              int ALignesFixes, TTarquoOptions AOptions) {
    TKXSkinListe* liste = CreerNomme<TKXSkinListe>(AParent, ANom);
    liste->SetEvenements(AEvenements);
    liste->Liste()->SetFixedRows(ALignesFixes);
    liste->Liste()->SetTarquoOptions(AOptions);
    return liste;
}

void DisposerPanneauTitre(QWidget* APanneau, QWidget* ATitre, QWidget* AContenu, const QRect& AZone) {
    APanneau->setGeometry(AZone);
    ATitre->setGeometry(0, 0, AZone.width(), ATitre->height());
    const int bas = ATitre->height() + 5;
    // A zone shorter than the title gives a content height of 0 rather than a negative one: title
    // 20, zone 18, bas 25.
    AContenu->setGeometry(0, bas, AZone.width(), std::max(0, AZone.height() - bas));
}

std::vector<int> LignesDonneesSelectionnees(const TTarquoStringList* AListe) {
    std::vector<int> r;
    for (uint32_t i = 1; i <= AListe->NombreLignesSelectionnees(); ++i)
        r.push_back(int(AListe->GetLigneSelectionnee(i)) - AListe->FixedRows());
    return r;
}

TTarquoDrawCellProcObj PeintreTitreGras(const QString& ATexte) {
    // The text is captured by value because the painter runs after this call has returned.
    return [ATexte](TTarquoStringList* AListe, int, int, QRect& ARect, TListTarquoDrawState) {
        PoliceGrasse(*AListe->Canvas(), true);
        DessinerTexteCellule(*AListe->Canvas(), ARect, 3, 2, ATexte, ftCentre);
    };
}

void PoliceGrasse(QPainter& APainter, bool AGras) {
    QFont police = APainter.font();
    police.setBold(AGras);
    APainter.setFont(police);
}

}  // namespace orv
