// The "Patientez" message window: a text line, an optional gauge, an optional trace and a
// button. While it shows every other window of the program is disabled; the graphic
// application shows its own messages in it and waits for the person to close it.
#pragma once

#include <QLabel>
#include <QList>
#include <QPointer>

#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/SkinMemo.h"
#include "ui/kit/forms/SkinFormArrondie.h"

namespace orv {

ORV_RESOURCESTRING(KXEcranPatience_RS_Patientez, u"Patientez");
ORV_RESOURCESTRING(KXEcranPatience_RS_Chargement, u"Chargement...");
ORV_RESOURCESTRING(KXEcranPatience_RS_Interrompre, u"&Interrompre");
ORV_RESOURCESTRING(KXEcranPatience_RS_FinDeTraitement, u"Fin de traitement");

class TFichePatience : public TKXSkinFormArrondie {
public:
    explicit TFichePatience(QWidget* AOwner = nullptr);
    ~TFichePatience() override;

    // The button was pressed, or the window hidden.
    bool Interrompu = false;
    // New trace text goes before the old.
    bool AjoutEnTete = false;
    // The button closes rather than interrupts.
    bool Termine = false;

    QLabel* PanelTexte() const { return FPanelTexte; }
    QWidget* PanelGauge() const { return FPanelGauge; }
    QWidget* PanelTrace() const { return FPanelTrace; }
    QWidget* PanelBouton() const { return FPanelBouton; }
    TKXbsSkinButton* BtnInterrompre() const { return FBtnInterrompre; }
    TKXbsSkinGauge* ProgressBar() const { return FProgressBar; }
    TKXSkinMemo* Memo() const { return FMemo; }

    // Appends (or puts in front) and repaints the trace at once.
    void AjouterTrace(const QString& ATexte);
    // The button becomes "&Fermer", "Fin de traitement" joins the trace, and events are served
    // until the button is pressed or the window hidden.
    void AttendreFermeture();
    // 51, + 45 with the button enabled, + 44 with the gauge, + 300 with the trace; as wide as
    // the text and the borders, at least 590 with the trace and 250 without.
    void AjusterTaille();

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QWidget* FPanelPere;
    QLabel* FPanelTexte;
    QWidget* FPanelTrace;
    TKXSkinMemo* FMemo;
    TKXbsSkinScrollBar* FScrollBar;
    QWidget* FPanelGauge;
    QLabel* FPanelPourcent;
    TKXbsSkinGauge* FProgressBar;
    QWidget* FPanelBouton;
    TKXbsSkinButton* FBtnInterrompre;
    QList<QPointer<QWidget>> FFenetresDesactivees;
};

// A message window as the caller asks: its skin, caption and text; with or without gauge,
// interrupt button and trace. Without interruption the button is a disabled "&Fermer".
TFichePatience* CreerFichePatience(TKXbsSkinData* ASkinData, const QString& ACaption, const QString& ATexte,
                                   bool AJauge, bool AInterruptible, bool ATrace, bool AAjoutEnTete);

}  // namespace orv
