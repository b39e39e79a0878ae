/*
 * Asks for a login and password in a modal dialog and warns when the user has no group in the
 * planning in service. Showing the dialog refills the edits, validating copies them into members,
 * and the calling function reads those members once the dialog has closed with mrOk. The warning
 * is information only and never blocks validation. The last login typed is kept outside the
 * dialog, so the next one can propose it.
 */
#include "server/fenetre/EcranLicenceServeur.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <algorithm>

#include "foundation/runtime/MessageSimple.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "server/fenetre/PasswordDlgSkinee.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/lists/SaisieDynamique.h"
#include "ui/kit/skin/GestionSkin.h"

namespace orv {

namespace {

constexpr int cLongueurMaxLogin = 32;

// begin() detaches a shared QString, so a copy already handed to a caller keeps its characters
// when this one is overwritten and emptied.
void EffacerTexte(QString& ATexte) {
    std::fill(ATexte.begin(), ATexte.end(), QChar(u'\0'));
    ATexte.clear();
}

}  // namespace

QString MessageProfilNonAffecte(const QString& ALogin) {
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    if (!base || ALogin.trimmed().isEmpty()) return {};
    TypeLoginCrypte login;
    login.DepuisChaine(ALogin);
    const uint32_t utilisateur = base->Utilisateurs()->ChercherParLogin(login);
    const uint32_t numeroProfil = GetNumeroProfilServeurEnService();
    TypeProfilServeur profil;
    // Both numbers use 0 for "none", and the || order matters: the profile is read only once both
    // are non-zero, and the group is looked up only for a profile that could be read. That read
    // also fills profil, whose Nom the message needs.
    if (utilisateur == 0 || numeroProfil == 0 ||
        !base->ProfilsServeur()->EssayerLireArticle(numeroProfil, &profil) ||
        utilisateur == base->Utilisateurs()->NumeroSuperviseur() ||
        base->Affectations()->GroupeUtilisateur(utilisateur, numeroProfil) != 0)
        return {};
    return LoadResString(EcranLicenceServeur_RS_LUtilisateur) + u' ' + ALogin.trimmed() + u' ' +
           LoadResString(EcranLicenceServeur_RS_AucunProfil) + u' ' + profil.Nom + u'.' +
           QStringLiteral("\r\n") + LoadResString(EcranLicenceServeur_RS_EffectuezOperation);
}

TEcranLicenceServeur::TEcranLicenceServeur(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    setObjectName(QStringLiteral("EcranLicenceServeur"));
    LoginPropose.DepuisChaine(QString::fromUtf16(LoginSuperviseur));
    const TChampsIdentification c = DessinerFormeIdentification(
        *this, LoadResString(EcranLicenceServeur_RS_Identification),
        {"LUserName", "EditLogin", "LPassword", "EditMotDePasse", "BtnAnnuler", "BtnValider"});
    LUserName = c.LibelleLogin;
    LUserName->setText(LoadResString(EcranLicenceServeur_RS_IdentifiantConnexion) + QStringLiteral(" :"));
    EditLogin = c.EditLogin;
    LPassword = c.LibelleMotDePasse;
    LPassword->setText(LoadResString(EcranLicenceServeur_RS_MotDePasse) + QStringLiteral(" :"));
    EditMotDePasse = c.EditMotDePasse;
    BtnAnnuler = c.BoutonGauche;
    BtnAnnuler->SetCaption(LoadResString(EcranLicenceServeur_RS_Annuler));
    BtnAnnuler->ModalResult = mrCancel;
    BtnAnnuler->Cancel = true;
    BtnValider = c.BoutonDroit;
    BtnValider->SetCaption(LoadResString(EcranLicenceServeur_RS_Valider));
    BtnValider->ModalResult = mrOk;
    BtnValider->SetDefault(true);
    // The handler only records what was typed. The mrOk that SaisirIdentificationServeur tests
    // comes from ModalResult, not from here.
    BtnValider->OnClick = [this] { BtnValiderClick(); };
    FRelais =
        std::make_unique<TRelaisEvenements>([this](QObject* o, QEvent* e) { return TraiterEvenement(o, e); });
    // The casts give the braced list a single element type; without them the loop would not
    // compile, as the pointers have different types.
    for (QObject* o : {static_cast<QObject*>(EditLogin), static_cast<QObject*>(EditMotDePasse),
                       static_cast<QObject*>(BtnValider), static_cast<QObject*>(BtnAnnuler)})
        FRelais->Surveiller(o);
}

void TEcranLicenceServeur::showEvent(QShowEvent* AEvent) {
    TKXSkinFormArrondie::showEvent(AEvent);
    FormShow();
}

void TEcranLicenceServeur::hideEvent(QHideEvent* AEvent) {
    // Undoes the disabling done by BtnValiderClick; otherwise a dialog shown again could not be
    // validated, by mouse or by Enter.
    BtnValider->setEnabled(true);
    TKXSkinFormArrondie::hideEvent(AEvent);
}

void TEcranLicenceServeur::FormShow() {
    EditLogin->setText(LoginPropose.VersChaine());
    EditMotDePasse->clear();
    // Runs on the proposed login, so the warning can appear before anything is typed.
    VerifierProfil();
    setEnabled(true);
    EditLogin->setMaxLength(cLongueurMaxLogin);
    EditLogin->setFocus();
}

void TEcranLicenceServeur::BtnValiderClick() {
    // Disabled before anything is read: the password edit is emptied below, so a second click
    // would replace the kept password with an empty one.
    BtnValider->setEnabled(false);
    Login = EditLogin->text().trimmed();
    EffacerTexte(MotDePasse);
    MotDePasse = EditMotDePasse->text();
    EditMotDePasse->clear();
    DernierLoginSaisi().DepuisChaine(Login);
    VerifierProfil();
}

void TEcranLicenceServeur::VerifierProfil() {
    const QString message = MessageProfilNonAffecte(EditLogin->text());
    if (!message.isEmpty()) MessageSimple(true, message, QString(), MS_Information, MS_BoutonsOK);
}

bool TEcranLicenceServeur::TraiterEvenement(QObject* AObjet, QEvent* AEvent) {
    const bool edit = AObjet == EditLogin || AObjet == EditMotDePasse;
    if (edit && AEvent->type() == QEvent::FocusOut) {
        auto* e = static_cast<QLineEdit*>(AObjet);
        // Rewritten only when trimming changes something. Moving the focus with Enter also passes
        // here, so the password edit is trimmed before the click reads it.
        if (e->text() != e->text().trimmed()) e->setText(e->text().trimmed());
    } else if (edit && AEvent->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(AEvent)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            if (AObjet == EditLogin) {
                EditMotDePasse->setFocus();
            } else {
                // Entrée in the password validates, as a person expects.
                BtnValider->setFocus();
                if (BtnValider->isEnabled()) BtnValider->DeclencherClic();
            }
            return true;
        }
    } else if (!edit && AEvent->type() == QEvent::MouseButtonPress) {
        TerminerSaisieEnCours(false);
    }
    return false;
}

bool SaisirIdentificationServeur(QString& ALogin, QString& AMotDePasse) {
    TEcranLicenceServeur ecran(QApplication::activeWindow());
    // A login typed earlier in this run replaces the constructor's default; it is set before
    // ShowModal because FormShow copies LoginPropose into the edit.
    if (!DernierLoginSaisi().VersChaine().isEmpty()) ecran.LoginPropose = DernierLoginSaisi();
    const bool valide = ecran.ShowModal() == mrOk;
    if (valide) {
        ALogin = ecran.Login;
        AMotDePasse = ecran.MotDePasse;
    }
    EffacerTexte(ecran.MotDePasse);
    return valide;
}

}  // namespace orv
