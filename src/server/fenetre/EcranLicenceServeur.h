// The identification dialog of the server window: the operator gives the login and the
// password of a user of the users base, with which the start-up sequence joins the
// controller. It warns when that user has no usage profile for the planning in service.
#pragma once

#include <QString>
#include <memory>

#include "foundation/runtime/ResourceString.h"
#include "foundation/types/LoginCrypte.h"
#include "server/fenetre/RelaisEvenements.h"
#include "ui/kit/forms/SkinFormArrondie.h"

class QLabel;

ORV_RESOURCESTRING(EcranLicenceServeur_RS_Identification, u"Identification");
ORV_RESOURCESTRING(EcranLicenceServeur_RS_IdentifiantConnexion, u"Identifiant de connexion");
ORV_RESOURCESTRING(EcranLicenceServeur_RS_MotDePasse, u"Mot de passe");
ORV_RESOURCESTRING(EcranLicenceServeur_RS_Annuler, u"Annuler");
ORV_RESOURCESTRING(EcranLicenceServeur_RS_Valider, u"Valider");
ORV_RESOURCESTRING(EcranLicenceServeur_RS_LUtilisateur, u"L'utilisateur");
ORV_RESOURCESTRING(EcranLicenceServeur_RS_AucunProfil,
                   u"n'a été affecté à aucun profil d'utilisation pour le planning");
ORV_RESOURCESTRING(EcranLicenceServeur_RS_EffectuezOperation,
                   u"Effectuez cette opération dans Serveur Orvelane (Utilisateurs > Affectation des "
                   u"utilisateurs)");

namespace orv {

class TKXbsSkinButton;
class TKXbsSkinEdit;
class TKXbsSkinPasswordEdit;

// The warning for ALogin: empty unless the user exists, the planning in service exists in the
// users base, the user is not the built-in supervisor and has no group in that planning.
QString MessageProfilNonAffecte(const QString& ALogin);

class TEcranLicenceServeur : public TKXSkinFormArrondie {
public:
    explicit TEcranLicenceServeur(QWidget* AOwner = nullptr);

    QLabel* LUserName = nullptr;
    TKXbsSkinEdit* EditLogin = nullptr;
    QLabel* LPassword = nullptr;
    TKXbsSkinPasswordEdit* EditMotDePasse = nullptr;
    TKXbsSkinButton* BtnValider = nullptr;
    TKXbsSkinButton* BtnAnnuler = nullptr;
    // The login proposed when the dialog shows; "SPR" at first.
    TypeLoginCrypte LoginPropose;

    // The proposed login, an empty password, the profile check, the login limited to 32
    // characters and focused.
    void FormShow();
    // Disables itself, keeps the typed login and password for the caller, remembers the
    // login as the last one typed and runs the profile check.
    void BtnValiderClick();
    // Shows MessageProfilNonAffecte of the typed login when it is not empty.
    void VerifierProfil();

    // What "Valider" kept: the login trimmed, the password as typed. The caller empties the
    // password once it has used it.
    QString Login;
    QString MotDePasse;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    // Leaving an edit trims it; Enter moves on (login, password, "Valider") and goes no
    // further; a press on a button first ends any in-place input.
    bool TraiterEvenement(QObject* AObjet, QEvent* AEvent);

private:
    std::unique_ptr<TRelaisEvenements> FRelais;  // destroyed before the controls it hears
};

// The identification screen of the main window: the dialog, modal; true on "Valider" with
// the typed login and password, false when cancelled.
bool SaisirIdentificationServeur(QString& ALogin, QString& AMotDePasse);

}  // namespace orv
