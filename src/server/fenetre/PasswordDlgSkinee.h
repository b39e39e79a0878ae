// The login dialog of the administration window: a person types a login and a password,
// checked against the users base through the password check of the connected users, up to
// three attempts; also the confirmation of a password before a sensitive command. The
// password is read only for the check: it is never traced, journaled or kept afterwards,
// and only the login of a successful attempt is remembered.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "foundation/runtime/ResourceString.h"
#include "foundation/types/LoginCrypte.h"
#include "server/fenetre/RelaisEvenements.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QLabel;

ORV_RESOURCESTRING(PasswordDlgSkinee_RS_Connexion, u"Connexion");
ORV_RESOURCESTRING(PasswordDlgSkinee_RS_CodeUtilisateur, u"Code de l'utilisateur :");
ORV_RESOURCESTRING(PasswordDlgSkinee_RS_MotDePasseForme, u"Mot de passe :");
ORV_RESOURCESTRING(PasswordDlgSkinee_RS_OK, u"OK");
ORV_RESOURCESTRING(PasswordDlgSkinee_RS_Identification, u"Identification");
ORV_RESOURCESTRING(PasswordDlgSkinee_RS_IdentifiantConnexion, u"Identifiant de connexion");
ORV_RESOURCESTRING(PasswordDlgSkinee_RS_MotDePasse, u"Mot de passe");
ORV_RESOURCESTRING(PasswordDlgSkinee_RS_Valider, u"Valider");
ORV_RESOURCESTRING(PasswordDlgSkinee_RS_Annuler, u"Annuler");
ORV_RESOURCESTRING(PasswordDlgSkinee_RS_ConnexionA, u"Connexion à %0:s V%1:s");
ORV_RESOURCESTRING(PasswordDlgSkinee_RS_ConfirmationMotDePasse, u"Confirmation du mot de passe");
ORV_RESOURCESTRING(PasswordDlgSkinee_RS_Incorrect, u"Identifiant ou mot de passe incorrect !");
ORV_RESOURCESTRING(PasswordDlgSkinee_RS_NonAffecte,
                   u"Cet utilisateur n'est affecté à aucun profil d'utilisation.");
ORV_RESOURCESTRING(PasswordDlgSkinee_RS_AucuneAutorisation,
                   u"Vous n'avez aucune autorisation pour ce planning.");
ORV_RESOURCESTRING(PasswordDlgSkinee_RS_AutorisationsInsuffisantes,
                   u"Vous n'avez pas les autorisations suffisantes pour activer cette commande.");
ORV_RESOURCESTRING(PasswordDlgSkinee_RS_PasAdministrateur,
                   u"Vous n'avez pas les autorisations pour administrer un planning.");

namespace orv {

class TKXbsSkinButton;
class TKXbsSkinEdit;
class TKXbsSkinPasswordEdit;

// The form both identification dialogs are drawn as: a rounded skinned form of 300 by 100
// with its caption, a login row, a password row and two buttons, placed as the form was
// drawn (the kit's buttons keep the size they were made with). The names go to the login
// label, the login edit, the password label, the password edit, the left and right buttons.
struct TChampsIdentification {
    QLabel* LibelleLogin;
    TKXbsSkinEdit* EditLogin;
    QLabel* LibelleMotDePasse;
    TKXbsSkinPasswordEdit* EditMotDePasse;
    TKXbsSkinButton* BoutonGauche;
    TKXbsSkinButton* BoutonDroit;
};
TChampsIdentification DessinerFormeIdentification(TKXSkinFormArrondie& AForme, const QString& ACaption,
                                                  const std::array<const char*, 6>& ANoms);

class TPasswordDlgSkinee : public TKXSkinFormArrondie {
public:
    explicit TPasswordDlgSkinee(QWidget* AOwner = nullptr);

    QLabel* Label2 = nullptr;
    TKXbsSkinEdit* EditLogin = nullptr;
    QLabel* Label1 = nullptr;
    TKXbsSkinPasswordEdit* EditMotDePasse = nullptr;
    TKXbsSkinButton* OKBtn = nullptr;
    TKXbsSkinButton* CancelBtn = nullptr;
    // The login is given: only the password is typed.
    bool SaisieMotDePasseSeul = false;

    // The texts, the caption "Identification", the login limited to 32 characters, the
    // password emptied, the focus on the field to type.
    void FormShow();
    // Both texts in upper case.
    void OKBtnClick();

protected:
    void showEvent(QShowEvent* AEvent) override;
    // Leaving an edit upper-cases it; Enter moves on (login, password, OK) and goes no
    // further; a press on a button first ends any in-place input.
    bool TraiterEvenement(QObject* AObjet, QEvent* AEvent);

private:
    std::unique_ptr<TRelaisEvenements> FRelais;  // destroyed before the controls it hears
};

// The last login typed successfully (empty until one is); the next dialog proposes it.
TypeLoginCrypte& DernierLoginSaisi();
// The users base's super-user login ("SPR" without a users base): the login proposed while
// none was typed, and the only one a super-user confirmation accepts.
QString LoginSuperUtilisateur();

// The login loop: up to three attempts, an empty login not counted unless the command line
// carries "autologin" (then the dialog is not shown, and every attempt counts, so that the
// loop ends). ALogin empty proposes the last login. An accepted user must, unless
// ASansVerificationPlanning, be assigned to the planning in service when there is one.
// Answers the user's ident and ANumeroUtilisateur his number in the users table; 0 for both
// when cancelled or refused. With AMemoriser, an accepted login becomes the last one. The
// refusals are shown as simple messages; nothing is raised.
uint32_t SaisirIdentification(TPasswordDlgSkinee& ADialogue, const QString& ACaption, const QString& ALogin,
                              const QString& AMotDePasse, uint32_t& ANumeroUtilisateur,
                              bool ASaisieMotDePasseSeul, bool AMemoriser, bool ASansVerificationPlanning);

// The kinds of ConfirmerMotDePasse.
inline constexpr uint8_t cConfirmationSuperUtilisateur = 0;  // the super user only, his login given
inline constexpr uint8_t cConfirmationAdministrateur = 1;    // an administrator of the planning
inline constexpr uint8_t cConfirmationAdminPotentiel = 2;    // a potential administrator

// The login loop without the planning check, then the right of the kind: the super user
// always passes; otherwise kind 1 needs an administration group in AIdentPlanning (the ident
// of its server profile), kind 2 a potential administrator, kind 0 nobody else. True with
// the user's number in ANumeroUtilisateur; false (and 0) with the refusal shown.
bool ConfirmerMotDePasse(TPasswordDlgSkinee& ADialogue, uint32_t AIdentPlanning, uint8_t AGenre,
                         bool AMemoriser, uint32_t& ANumeroUtilisateur);

// The administrator login the main window asks for a command (its modes are the kinds of
// ConfirmerMotDePasse): the user's number, 0 when cancelled or refused.
uint32_t SaisirLoginAdministrateurServeur(uint8_t AMode, uint32_t AIdentPlanning);

}  // namespace orv
