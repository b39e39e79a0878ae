// The rounded form made to follow the skin: its colour and border from the skin's shades, a
// skinned dialog band that is inactive while the form or the application is, never smaller
// than 100 × 100.
#pragma once

#include "ui/kit/forms/FormArrondie.h"

namespace orv {

class TKXSkinFormArrondie : public TKXCustomFormArrondie, public ISkinnable {
public:
    explicit TKXSkinFormArrondie(QWidget* AOwner = nullptr);
    ~TKXSkinFormArrondie() override;
    ORV_SKINNABLE_DELEGUE(FSkinnable)
    // Fired after the skin was applied; the sender is the skin data.
    std::function<void(TKXbsSkinData* Sender)> OnPostInitSkinData;
    // Sets the band active or inactive, repainting only on a change.
    void ActiverBarreDeTitre(bool AActif);
    TKXSkinPanelTitreDlg* BarreDlg() const { return dynamic_cast<TKXSkinPanelTitreDlg*>(BarreDeTitre()); }

protected:
    void changeEvent(QEvent*) override;
    bool event(QEvent*) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;
    void paintEvent(QPaintEvent*) override;

private:
    void AppliquerSkin(TKXbsSkinData* ASkinData);
    TKXCustomSkinnable FSkinnable;
};

}  // namespace orv
