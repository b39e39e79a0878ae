#include "ui/kit/controls/MenuSkin.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>

#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/skin/SkinData.h"

namespace orv {

bool TKXSkinPopupMenu::AppliquerSkin() {
    QWidget* controle = PopupComponent ? PopupComponent : FOwner;
    TKXbsSkinData* skin = nullptr;
    // A control of a dialog that took no skin data of its own still belongs to the program:
    // its menu takes the windows' skin rather than the menu's bare defaults.
    if (!controle || !TOutilSkinnable::ChercherSkinData(controle, skin) || !skin) {
        const Ref<IGestionSkin> gestion = GestionSkin();
        skin = gestion ? gestion->GetSkinDataFenetre() : nullptr;
    }
    if (!skin) return false;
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

namespace {

void CopierActions(const QMenu& AMenu, TMenuItem& AParent) {
    for (QAction* a : AMenu.actions()) {
        if (a->isSeparator()) {
            AParent.Ajouter(QStringLiteral("-"));
            continue;
        }
        TMenuItem* item = AParent.Ajouter(a->text());
        if (QMenu* sous = a->menu()) {
            CopierActions(*sous, *item);
        } else {
            // Run once the menu is done with its click: the action may open another menu,
            // which replaces this one.
            QPointer<QAction> action(a);
            item->OnClick = [action] {
                if (action) QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
            };
        }
        item->Visible = a->isVisible();
        item->Enabled = a->isEnabled();
        item->Checked = a->isChecked();
    }
}

}  // namespace

QMenu* TKXSkinPopupMenu::MontrerActions(QMenu& AMenu, QWidget* AComposant, QPoint AEcran,
                                        std::unique_ptr<TKXSkinPopupMenu>& AGarde) {
    // The menu's own preparation first, as if it opened itself.
    Q_EMIT AMenu.aboutToShow();
    AGarde = std::make_unique<TKXSkinPopupMenu>(AComposant);
    AGarde->PopupComponent = AComposant;
    CopierActions(AMenu, AGarde->Items);
    AGarde->AppliquerSkin();
    QMenu* vue = AGarde->ConstruireVue();
    QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
    vue->popup(AEcran);
    return vue;
}

}  // namespace orv
