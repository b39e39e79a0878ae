// The mail settings dialog ("Paramètres de messagerie") over TModeleParametresInternet:
// the SMTP settings, their test from this machine, a profile of the controller's to copy.
#pragma once

#include "messaging/ParametresInternet.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QLabel;
class QLineEdit;

namespace orv {

class TKXbsSkinButton;
class TKXbsSkinEdit;
class TKXbsSkinPasswordEdit;
class TKXbsSkinSlider;
class TKXSkinCheckBox;
class TKXSkinRadioButton;
class TKXSkinGroupBox;

// Makes a port field take digits only, at most five: letters never reach the settings.
void PreparerChampPort(QLineEdit* AChamp);

class TFicheParametresInternet : public TKXSkinFormArrondie {
public:
    explicit TFicheParametresInternet(QWidget* AOwner = nullptr);

    void Montrer(const TypeParametresSmtp& AParametres);
    TypeParametresSmtp Lire();
    void SetTraceur(TCustomTraceur* ATraceur) { FTraceur = ATraceur; }
    // "Valider": the validation, then closes with OK.
    void BtnValiderClick();
    // "Tester les paramètres de messagerie": the test from this machine, its outcome shown.
    void BtnTesterSmtpClick();
    // The controller's profiles, read once: the retrieval button shows when there is one.
    void SetProfils(const TArrayProfilMessagerie& AProfils);
    // A profile chosen under "Récupérer un profil de messagerie": its server part in the fields.
    void RecupererProfil(int AIndice);
    // "Tester l'envoi de SMS": the gateway's due-date request, its outcome shown.
    void BtnTesterSMSClick();

    TKXSkinGroupBox* GroupBoxSmtp = nullptr;
    TKXbsSkinEdit* EditName = nullptr;
    TKXbsSkinEdit* EditEmail = nullptr;
    TKXbsSkinEdit* EditReplyTo = nullptr;
    TKXSkinCheckBox* CBConserverUneCopie = nullptr;
    TKXbsSkinEdit* EditAdresseDesCopies = nullptr;
    TKXSkinCheckBox* CBEnCopieCachee = nullptr;
    TKXbsSkinEdit* EditSmtp = nullptr;
    TKXbsSkinEdit* EditPortSmtp = nullptr;
    TKXbsSkinSlider* RegletteTimeout = nullptr;
    QLabel* LabelValeurTimeout = nullptr;
    TKXSkinCheckBox* CheckBoxRequiertAuthentification = nullptr;
    QWidget* PanelAuthentificationSMTP = nullptr;
    TKXbsSkinEdit* EditNomCompteSMTP = nullptr;
    TKXbsSkinPasswordEdit* EditMotDePasseSMTP = nullptr;
    TKXSkinRadioButton* rbTLSImplicite = nullptr;
    TKXSkinRadioButton* rbTLSExplicite = nullptr;
    TKXSkinRadioButton* rbIgnorerStartTls = nullptr;
    TKXbsSkinButton* BtnRecuperationProfils = nullptr;
    TKXbsSkinButton* BtnTesterSmtp = nullptr;
    TKXSkinGroupBox* GroupBoxSMS = nullptr;
    TKXbsSkinButton* BtnTesterSMS = nullptr;
    TKXbsSkinButton* BtnAnnuler = nullptr;
    TKXbsSkinButton* BtnValider = nullptr;

private:
    TModeleParametresInternet Modele();
    void Afficher(const TModeleParametresInternet& AModele);
    TypeParametresSmtp FMontres;  // what the fields the dialog does not show keep
    bool FConfirme = false;
    TCustomTraceur* FTraceur = nullptr;
    TArrayProfilMessagerie FProfils;
};

class TDemandeParametresInternet {
public:
    // Shows the dialog modally; on "Valider" its content replaces the settings: true.
    static bool EditerParametres(TypeParametresSmtp& AParametres, TCustomTraceur* ATraceur);
};

}  // namespace orv
