// The update window over TModeleMAJAuto: the offered version, its date and detail link,
// the switch of the notices at start, the download's gauge and the two buttons.
#pragma once

#include "ui/kit/forms/SkinFormArrondie.h"

class QLabel;

namespace orv {

class TMAJAuto;
class TKXbsSkinButton;
class TKXSkinCheckBox;
class TKXbsSkinGauge;

class TFicheSkinMAJAuto : public TKXSkinFormArrondie {
public:
    // The check must outlive the window.
    explicit TFicheSkinMAJAuto(TMAJAuto& AMaj, QWidget* AOwner = nullptr);
    ~TFicheSkinMAJAuto() override;
    // Shows the model's state again.
    void Afficher();
    // "Télécharger la mise à jour": asks for a folder, then saves the package there.
    void OnClickLancerTelech();

    QLabel* LabelVersionDisponible = nullptr;
    QLabel* LabelDateMaj = nullptr;
    QLabel* LienHypertexte = nullptr;
    QLabel* LabelIndicationMenuAssistance = nullptr;
    QLabel* lbProgression = nullptr;
    QWidget* PanelBouton = nullptr;
    TKXbsSkinButton* BtnFermer = nullptr;
    TKXbsSkinButton* btnAnnuler = nullptr;
    TKXSkinCheckBox* CBAlerteMaj = nullptr;
    TKXbsSkinGauge* KXbsSkinGauge = nullptr;

protected:
    // A click on the detail link opens it, when it is an http address.
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    TMAJAuto& FMaj;
    int FHauteurPleine = 0;
};

}  // namespace orv
