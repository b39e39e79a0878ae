// The password change dialog ("Modifier le mot de passe ..."): a user names himself by his
// code, proves his current password and types the new one twice. Its states and rules are
// TModeleMotDePasse's, without a display; the change is one forced call of the users
// service.
#pragma once

#include <QString>
#include <cstdint>

#include "foundation/runtime/ResourceString.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QLabel;

ORV_RESOURCESTRING(EcranMotDePasse_RS_Titre, u"Édition du mot de passe");
ORV_RESOURCESTRING(EcranMotDePasse_RS_CodeUtilisateur, u"Code utilisateur");
ORV_RESOURCESTRING(EcranMotDePasse_RS_Ancien, u"Ancien mot de passe");
ORV_RESOURCESTRING(EcranMotDePasse_RS_Nouveau, u"Nouveau mot de passe");
ORV_RESOURCESTRING(EcranMotDePasse_RS_Confirmation, u"Confirmation du nouveau");
ORV_RESOURCESTRING(EcranMotDePasse_RS_Annuler, u"Annuler");
ORV_RESOURCESTRING(EcranMotDePasse_RS_Valider, u"Valider");
ORV_RESOURCESTRING(EcranMotDePasse_RS_NonModifiable,
                   u"Le mot de passe de cet utilisateur n'est pas modifiable !");
// Said after the refusal above: what locks the password, and who may unlock it.
ORV_RESOURCESTRING(EcranMotDePasse_RS_PourquoiNonModifiable,
                   u"Son mot de passe est verrouillé dans la liste des utilisateurs (colonne \"V\") ; un "
                   u"administrateur peut l'y déverrouiller.");
ORV_RESOURCESTRING(EcranMotDePasse_RS_Modifie, u"Le mot de passe a été modifié.");
ORV_RESOURCESTRING(EcranMotDePasse_RS_ActuelIncorrect, u"Mot de passe actuel incorrect !");
ORV_RESOURCESTRING(EcranMotDePasse_RS_ConfirmationDifferente,
                   u"La confirmation ne correspond pas au nouveau mot de passe !");

namespace orv {

class TKXbsSkinButton;
class TKXbsSkinEdit;
class TKXbsSkinPasswordEdit;

inline constexpr int cEssaisMotDePasse = 3;

// 0: no user has the code typed; 1: a user has it; 2: his current password is right and he
// may change it; 3: moreover the confirmation equals a new password that is not empty.
class TModeleMotDePasse {
public:
    int Etat = 0;
    uint32_t NumeroUtilisateur = 0;

    // The state of the four texts (ControlerEtatEdition); notes the user named.
    int Calculer(const QString& ACode, const QString& AAncien, const QString& ANouveau,
                 const QString& AConfirmation);
    // The code names a user whose password may not be changed.
    static bool CodeVerrouille(const QString& ACode);

    // Safe form: the wrong current passwords are counted per user for the whole process, not
    // per opening of the dialog, so closing and opening it again gives no new tries. A
    // change of the password gives them back.
    int EssaisRestants() const;
    // Enter on the current password below state 2: one try taken; true when none is left
    // (the dialog then closes).
    bool PrendreEssai();
    static void OublierEssais();

    // The change, scrambled and upper-cased as the controller keeps passwords, by the forced
    // call of the users service; false when it refused (or the new password is empty).
    bool Changer(const QString& ANouveau);
};

class TEcranMotDePasse : public TKXSkinFormArrondie {
public:
    explicit TEcranMotDePasse(QWidget* AOwner = nullptr);

    QLabel* LabelUserName = nullptr;
    TKXbsSkinEdit* PUserName = nullptr;
    QLabel* LabelOldPassword = nullptr;
    TKXbsSkinPasswordEdit* POldPassword = nullptr;
    QLabel* LabelNewPassword = nullptr;
    TKXbsSkinPasswordEdit* PNewPassword = nullptr;
    QLabel* LabelConfirmation = nullptr;
    TKXbsSkinPasswordEdit* PConfirmation = nullptr;
    TKXbsSkinButton* BAnnuler = nullptr;
    TKXbsSkinButton* BValider = nullptr;

    int Etat() const { return FModele.Etat; }
    uint32_t NumeroUtilisateur() const { return FModele.NumeroUtilisateur; }

    void FormShow();
    void ControlerEtatEdition();
    void BValiderClick();

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override;

private:
    // The keys of each edit: Enter, and the code's check on every key.
    bool PUserNameKeyPress(int AKey);
    bool POldPasswordKeyPress(int AKey);
    bool PNewPasswordKeyPress(int AKey);
    bool PConfirmationKeyPress(int AKey);
    static void Montrer(const TResourceString& ATexte);

    TModeleMotDePasse FModele;
    bool FControle = false;  // the edits are being emptied by ControlerEtatEdition
};

// Shows the dialog modally; true when the password was changed.
bool ModifierMotDePasse(QWidget* AOwner);

}  // namespace orv
