#include "ui/kit/controls/MenuSkin.h"

#include "ui/kit/skin/SkinData.h"

namespace orv {

bool TKXSkinPopupMenu::AppliquerSkin() {
    QWidget* controle = PopupComponent ? PopupComponent : FOwner;
    TKXbsSkinData* skin = nullptr;
    if (!controle || !TOutilSkinnable::ChercherSkinData(controle, skin)) return false;
    const TJeuxCouleurs& jeu = skin->SkinJeuxCouleurs();
    if (Degrade) {
        // Shifts below half a point round away in whole-number HSL.
        BarColor = Color = TUtilitairesCouleur::DecalerHSL(jeu.CouleurLight, -0.3, -0.07);
        EndGradientColor = TUtilitairesCouleur::DecalerHSL(jeu.CouleurMoyen1, 0.3, 0.07);
    } else {
        Color = BarColor = jeu.CouleurMoyen1;
    }
    BarWidth = 10;
    SelectedColor = jeu.CouleurFoncee;
    SelectedBorderColor = jeu.CouleurMoyen1;
    SeparatorColor = jeu.CouleurFoncee;
    return true;
}

void TKXSkinPopupMenu::Popup(int x, int y) {
    AppliquerSkin();
    TKXPopupMenu::Popup(x, y);
}

}  // namespace orv
