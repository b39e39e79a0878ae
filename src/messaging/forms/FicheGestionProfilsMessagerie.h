// The messaging profiles' management dialog over TModeleGestionProfilsMessagerie: it edits
// a local copy of the controller's profiles and sends the changes once validated.
#pragma once

#include "messaging/ProfilsMessagerie.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QLabel;
class QStandardItemModel;

namespace orv {

class TKXbsSkinButton;
class TKXbsSkinEdit;
class TKXbsSkinListView;
class TKXbsSkinPasswordEdit;
class TKXbsSkinSlider;
class TKXSkinCheckBox;
class TKXSkinRadioButton;

// The dialog: the profiles' names on the left, the last row creating one; the selected
// profile's server settings on the right.
class TFicheGestionProfilsMessagerie : public TKXSkinFormArrondie {
public:
    explicit TFicheGestionProfilsMessagerie(QWidget* AOwner = nullptr);

    void ChargerProfils(const TArrayProfilMessagerie& AProfils);
    // A row of the list (the creation row is the last), -1 for none: the current profile's
    // settings are saved first.
    void Selectionner(int ALigne);
    // The in-place edit of a row's name.
    void EditerNom(int ALigne, const QString& ANom);
    void SupprimerSelection();
    // "Valider": the frame saved into the current profile, then closes with OK.
    void BtnValiderClick();

    TModeleGestionProfilsMessagerie Modele;
    TKXbsSkinListView* ListeProfils = nullptr;
    QLabel* LabelSelection = nullptr;
    QWidget* PanelServeur = nullptr;
    TKXbsSkinEdit* EditSmtp = nullptr;
    TKXbsSkinEdit* EditPortSmtp = nullptr;
    TKXbsSkinSlider* RegletteTimeout = nullptr;
    TKXSkinCheckBox* CheckBoxRequiertAuthentification = nullptr;
    TKXbsSkinEdit* EditNomCompteSMTP = nullptr;
    TKXbsSkinPasswordEdit* EditMotDePasseSMTP = nullptr;
    TKXSkinRadioButton* rbTLSImplicite = nullptr;
    TKXSkinRadioButton* rbTLSExplicite = nullptr;
    TKXSkinRadioButton* rbIgnorerStartTls = nullptr;
    TKXbsSkinButton* BtnAnnuler = nullptr;
    TKXbsSkinButton* BtnValider = nullptr;

private:
    // False, said in a box, when the port shown cannot be held (the profile keeps its own).
    bool EnregistrerProfilCourant();
    void Afficher(int ARang);
    TypeParametresSmtp LireServeur() const;
    QStandardItemModel* FLignes = nullptr;
    int FRang = -1;  // the profile shown in the frame
    bool FRemplissage = false;
};

// "Gérer les profils de messagerie": the dialog over the controller's profiles; nothing
// happens without the profiles service.
void GererProfilsMessagerie();

}  // namespace orv
