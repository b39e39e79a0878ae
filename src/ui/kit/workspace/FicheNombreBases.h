// The dialog in which the user chooses how many remembered bases the reopen submenu shows
// (1 to 20). "Valider" stays disabled while the choice is the current count.
#pragma once

#include "foundation/runtime/ResourceString.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QComboBox;
class QLabel;
class QWidget;

ORV_RESOURCESTRING(KXReouvertureBases_RS_TitreFiche, u"Paramétrage");
ORV_RESOURCESTRING(KXReouvertureBases_RS_NombreBases, u"Nombre de bases précédemment ouvertes");
ORV_RESOURCESTRING(KXReouvertureBases_RS_AfficherMenu, u"à afficher dans le menu rouvrir.");
ORV_RESOURCESTRING(KXReouvertureBases_RS_Valider, u"Valider");
ORV_RESOURCESTRING(KXReouvertureBases_RS_Annuler, u"Annuler");

namespace orv {

class TKXbsSkinButton;

class TFicheNombreBases : public TKXSkinFormArrondie {
public:
    explicit TFicheNombreBases(QWidget* AOwner = nullptr);

    QWidget* PanelNombreBases;
    QLabel* LabelNombreBases;
    QLabel* LabelAfficherMenuRouvrir;
    QComboBox* ComboNombreBases;
    TKXbsSkinButton* BtnAnnuler;
    TKXbsSkinButton* BtnValider;

    // The choices 1 to 20, the current count selected.
    void FormShow();
    void MettreAJourBoutons();
    // Saves the choice as NombreBasesMemorisees under "Session" and tells the owner.
    void BtnValiderClick();

protected:
    void showEvent(QShowEvent* AEvent) override;
};

// The settings item's handler: the dialog, modal, then freed.
void OuvrirParametrageBases(QWidget* AOwner);

}  // namespace orv
