#include "ui/kit/forms/SkinFormArrondie.h"

#include <QApplication>

namespace orv {

TKXSkinFormArrondie::TKXSkinFormArrondie(QWidget* AOwner)
    : TKXCustomFormArrondie(AOwner,
                            [](QWidget* f) -> TKXCustomPanelTitre* { return new TKXSkinPanelTitreDlg(f); }),
      FSkinnable(this) {
    FSkinnable.SetOnInitialiseSkinData([this](TKXbsSkinData* d) { AppliquerSkin(d); });
    setMinimumSize(100, 100);
    // The application's activation reaches the application object only.
    QCoreApplication::instance()->installEventFilter(this);
}

TKXSkinFormArrondie::~TKXSkinFormArrondie() {
    QCoreApplication::instance()->removeEventFilter(this);
}

void TKXSkinFormArrondie::AppliquerSkin(TKXbsSkinData* ASkinData) {
    SetColor(ASkinData->SkinJeuxCouleurs().CouleurLight);
    Arrondi().GetCouleurBordure().SetCouleurActive(ASkinData->SkinJeuxCouleurs().CouleurFoncee);
    update();
    if (OnPostInitSkinData) OnPostInitSkinData(ASkinData);
}

void TKXSkinFormArrondie::ActiverBarreDeTitre(bool AActif) {
    TKXSkinPanelTitreDlg* barre = BarreDlg();
    if (!barre || barre->Active() == AActif) return;
    barre->SetActive(AActif);
    barre->update();
}

void TKXSkinFormArrondie::changeEvent(QEvent* e) {
    TKXCustomFormArrondie::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) ActiverBarreDeTitre(isActiveWindow());
}

bool TKXSkinFormArrondie::eventFilter(QObject* AObjet, QEvent* AEvent) {
    if (AObjet == QCoreApplication::instance() && AEvent->type() == QEvent::ApplicationStateChange) {
        const auto etat = static_cast<QApplicationStateChangeEvent*>(AEvent)->applicationState();
        ActiverBarreDeTitre(etat == Qt::ApplicationActive && QApplication::activeWindow() == this);
        return false;
    }
    return TKXCustomFormArrondie::eventFilter(AObjet, AEvent);
}

bool TKXSkinFormArrondie::event(QEvent* e) {
    // The skin applies when the form is polished, before it shows or is grabbed: its colours
    // and outline are settled before the first paint.
    if (e->type() == QEvent::Polish) FSkinnable.InitSiNecessaire();
    return TKXCustomFormArrondie::event(e);
}

void TKXSkinFormArrondie::paintEvent(QPaintEvent* e) {
    // Skin data given after the form was polished.
    FSkinnable.InitSiNecessaire();
    TKXCustomFormArrondie::paintEvent(e);
}

}  // namespace orv
