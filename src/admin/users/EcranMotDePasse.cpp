/*
 * Runs the dialog in which a user changes his own password, with the rules held in a model apart
 * from the widgets. Each text change goes through ControlerEtatEdition, which has the model
 * compute a state from 0 to 3 and opens or empties the edits to match. Enter, caught by the event
 * filter, moves from one edit to the next, and a wrong current password costs a try there. Only
 * state 3 lets BValiderClick call Changer, which asks the users service for the change. The counts
 * of wrong tries are shared by all dialogs of the process.
 */
#include "admin/users/EcranMotDePasse.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <map>

#include "foundation/runtime/MessageSimple.h"
#include "foundation/types/LoginCrypte.h"
#include "foundation/types/MotDePasse.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/DroitsUtilisateurs.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/forms/BoutonsDialogue.h"
#include "ui/kit/skin/GestionSkin.h"

namespace orv {

namespace {

constexpr int cLongueurCodeMotDePasse = 32;
constexpr int cLongueurMotDePasse = 12;

// The wrong current passwords of each user (by ident) since the program started.
std::map<uint32_t, int>& EchecsMotDePasse() {
    static std::map<uint32_t, int> echecs;
    return echecs;
}

// Answers null, with ANumero 0, when there is no users base, the code is empty or no login
// matches. The callers test the pointer rather than the number, and use it at once without keeping
// it.
const TypeUtilisateur* UtilisateurDuCode(const QString& ACode, uint32_t& ANumero) {
    ANumero = 0;
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    if (!base || ACode.isEmpty()) return nullptr;
    TypeLoginCrypte login;
    login.DepuisChaine(ACode);
    ANumero = base->Utilisateurs()->ChercherParLogin(login);
    return ANumero ? base->Utilisateurs()->GetPointeurArticle(ANumero, TModeArticleAbsent::Nul) : nullptr;
}

// Qt gives the main Enter key and the keypad's two different codes.
bool EstToucheEntree(int AKey) {
    return AKey == Qt::Key_Return || AKey == Qt::Key_Enter;
}

}  // namespace

// Climbs one state at a time and stops at the first condition that fails. A known code with a
// wrong current password gives 1; the right password gives 2; typing "abc" as the new one stays at
// 2 until the confirmation is "abc" too, in the same case. NumeroUtilisateur is left untouched
// when the code names nobody, so it goes with the present code only from state 1 up.
int TModeleMotDePasse::Calculer(const QString& ACode, const QString& AAncien, const QString& ANouveau,
                                const QString& AConfirmation) {
    Etat = 0;
    uint32_t n = 0;
    const TypeUtilisateur* u = UtilisateurDuCode(ACode, n);
    if (!u) return Etat;
    NumeroUtilisateur = n;
    Etat = 1;
    // The stored password is upper-cased: the typed one matches in any case.
    TypeMotDePasseCrypte ancien;
    ancien.SetValeur(AAncien);
    if (!u->MotDePasse.MemeValeurQue(ancien) || !u->MDPModifiable) return Etat;
    Etat = 2;
    // Safe form: an empty new password never reaches state 3.
    if (!ANouveau.isEmpty() && AConfirmation == ANouveau) Etat = 3;
    return Etat;
}

// A code that matches nobody answers false, so the partial codes met while typing raise no
// refusal.
bool TModeleMotDePasse::CodeVerrouille(const QString& ACode) {
    uint32_t n = 0;
    const TypeUtilisateur* u = UtilisateurDuCode(ACode, n);
    return u && !u->MDPModifiable;
}

// The count is kept under the user's ident, or under 0 when there is no users table or no user
// noted. Reading uses find, so that asking adds no entry to the map.
int TModeleMotDePasse::EssaisRestants() const {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    const uint32_t ident =
        utilisateurs && NumeroUtilisateur ? utilisateurs->IdentParNumero(NumeroUtilisateur) : 0;
    const auto i = EchecsMotDePasse().find(ident);
    // The floor matters because counting goes on past the limit: with 3 tries allowed, a fourth
    // wrong password would otherwise give -1, and PrendreEssai, which compares with 0, would no
    // longer report that the tries are used up.
    return std::max(0, cEssaisMotDePasse - (i == EchecsMotDePasse().end() ? 0 : i->second));
}

bool TModeleMotDePasse::PrendreEssai() {
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    const uint32_t ident =
        utilisateurs && NumeroUtilisateur ? utilisateurs->IdentParNumero(NumeroUtilisateur) : 0;
    // An absent entry is created at 0 and then incremented. The first and second wrong passwords
    // leave 2 and 1 tries and answer false; the third leaves 0 and answers true, as does each
    // later one until the count is erased.
    ++EchecsMotDePasse()[ident];
    return EssaisRestants() == 0;
}

void TModeleMotDePasse::OublierEssais() {
    EchecsMotDePasse().clear();
}

bool TModeleMotDePasse::Changer(const QString& ANouveau) {
    if (ANouveau.isEmpty() || NumeroUtilisateur == 0) return false;
    TypeMotDePasseCrypte motDePasse;
    motDePasse.SetValeur(ANouveau);
    if (!ModifierMotDePasseUtilisateurParService(NumeroUtilisateur, motDePasse, true)) return false;
    TXiUtilisateur* utilisateurs = GetXiUtilisateur();
    // Reached only once the service has accepted, so a refused change keeps the count. Only this
    // user's entry goes, where OublierEssais empties the whole map.
    if (utilisateurs) EchecsMotDePasse().erase(utilisateurs->IdentParNumero(NumeroUtilisateur));
    return true;
}

TEcranMotDePasse::TEcranMotDePasse(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    setObjectName(QStringLiteral("EcranMotDePasse"));
    SetCaption(LoadResString(EcranMotDePasse_RS_Titre));
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    SetClientWidth(330);
    SetClientHeight(156);
    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(this, 0);
    QWidget* client = Client();
    // Builds one row of the form: places the label two pixels below the edit's top and routes the
    // edit's events through eventFilter, without which Enter would not reach the handlers below.
    // The rows are 28 pixels apart (10, 38, 66, 94).
    const auto ligne = [&](const char* ANomLabel, const TResourceString& ATexte, QWidget* AEdit,
                           const char* ANom, int AY) {
        auto* label = new QLabel(LoadResString(ATexte) + QStringLiteral(" :"), client);
        label->setObjectName(QString::fromLatin1(ANomLabel));
        label->setGeometry(12, AY + 2, 150, 17);
        AEdit->setObjectName(QString::fromLatin1(ANom));
        AEdit->setGeometry(170, AY, 148, 21);
        AEdit->installEventFilter(this);
        return label;
    };
    PUserName = new TKXbsSkinEdit(client);
    PUserName->setMaxLength(cLongueurCodeMotDePasse);
    LabelUserName = ligne("LabelUserName", EcranMotDePasse_RS_CodeUtilisateur, PUserName, "PUserName", 10);
    POldPassword = new TKXbsSkinPasswordEdit(client);
    LabelOldPassword = ligne("LabelOldPassword", EcranMotDePasse_RS_Ancien, POldPassword, "POldPassword", 38);
    PNewPassword = new TKXbsSkinPasswordEdit(client);
    LabelNewPassword =
        ligne("LabelNewPassword", EcranMotDePasse_RS_Nouveau, PNewPassword, "PNewPassword", 66);
    PConfirmation = new TKXbsSkinPasswordEdit(client);
    LabelConfirmation =
        ligne("LabelConfirmation", EcranMotDePasse_RS_Confirmation, PConfirmation, "PConfirmation", 94);
    for (TKXbsSkinPasswordEdit* e : {POldPassword, PNewPassword, PConfirmation})
        e->setMaxLength(cLongueurMotDePasse);
    for (QLineEdit* e : {static_cast<QLineEdit*>(PUserName), static_cast<QLineEdit*>(POldPassword),
                         static_cast<QLineEdit*>(PNewPassword), static_cast<QLineEdit*>(PConfirmation)})
        QObject::connect(e, &QLineEdit::textChanged, this, [this] { ControlerEtatEdition(); });
    // The code is checked as it is typed: a user whose password is locked is refused at once.
    QObject::connect(PUserName, &QLineEdit::textEdited, this, [this](const QString& ACode) {
        // Hooked to textEdited, which Qt emits for the user's edits but not for clear(), so the
        // reset in FormShow does not trigger this check.
        if (!TModeleMotDePasse::CodeVerrouille(ACode)) return;
        MessageSimple(true,
                      LoadResString(EcranMotDePasse_RS_NonModifiable) + QStringLiteral("\r\n") +
                          LoadResString(EcranMotDePasse_RS_PourquoiNonModifiable),
                      QString(), MS_Erreur, MS_BoutonsOK);
        done(mrCancel);
    });

    BAnnuler = new TKXbsSkinButton(client);
    BAnnuler->setObjectName(QStringLiteral("BAnnuler"));
    BAnnuler->setGeometry(162, 124, 75, 26);
    BAnnuler->SetCaption(LoadResString(EcranMotDePasse_RS_Annuler));
    BAnnuler->ModalResult = mrCancel;
    BAnnuler->Cancel = true;
    BValider = new TKXbsSkinButton(client);
    BValider->setObjectName(QStringLiteral("BValider"));
    // The right edge, 243 + 75 = 318, is also that of the edits, 170 + 148.
    BValider->setGeometry(243, 124, 75, 26);
    BValider->SetCaption(LoadResString(EcranMotDePasse_RS_Valider));
    // No ModalResult is set here, unlike on the cancel button: the dialog must close only after
    // the change has succeeded, which BValiderClick decides.
    BValider->OnClick = [this] { BValiderClick(); };
}

void TEcranMotDePasse::showEvent(QShowEvent* AEvent) {
    FormShow();
    TKXSkinFormArrondie::showEvent(AEvent);
}

void TEcranMotDePasse::FormShow() {
    // Clearing the code may emit textChanged and so call ControlerEtatEdition; with an empty code
    // the state is 0 again, equal to this one, and that call does nothing.
    FModele.Etat = 0;
    PUserName->clear();
    PUserName->setEnabled(true);
    PUserName->setFocus();
    // The edits follow state 0 whatever they showed before.
    FModele.Etat = -1;
    ControlerEtatEdition();
}

void TEcranMotDePasse::ControlerEtatEdition() {
    // Emptying an edit below emits textChanged, which calls this method again; the flag makes
    // those inner calls return at once.
    if (FControle) return;
    const int ancien = FModele.Etat;
    const int etat = FModele.Calculer(PUserName->text(), POldPassword->text(), PNewPassword->text(),
                                      PConfirmation->text());
    if (etat == ancien) return;
    FControle = true;
    const auto activer = [](QLineEdit* AEdit, bool AActif) {
        AEdit->setEnabled(AActif);
        if (!AActif) AEdit->clear();
    };
    // Each edit is open only while the step before it holds. If the current password is altered
    // after state 2, the state falls to 1, and the new password and its confirmation are emptied
    // and closed, so they must be typed again.
    activer(POldPassword, etat >= 1);
    activer(PNewPassword, etat >= 2);
    activer(PConfirmation, etat >= 2);
    BValider->setEnabled(etat == 3);
    FControle = false;
    // Emptied edits may have lowered the state once more.
    FModele.Calculer(PUserName->text(), POldPassword->text(), PNewPassword->text(), PConfirmation->text());
}

void TEcranMotDePasse::Montrer(const TResourceString& ATexte) {
    MessageSimple(true, LoadResString(ATexte), QString(), MS_Erreur, MS_BoutonsOK);
}

// In the four key handlers, true means that the key was dealt with and goes no further; false lets
// the edit treat it as usual.
bool TEcranMotDePasse::PUserNameKeyPress(int AKey) {
    if (!EstToucheEntree(AKey)) return false;
    POldPassword->setFocus();
    return true;
}

bool TEcranMotDePasse::POldPasswordKeyPress(int AKey) {
    if (!EstToucheEntree(AKey)) return false;
    if (FModele.Etat < 2) {
        Montrer(EcranMotDePasse_RS_ActuelIncorrect);
        // The state is tested first so that a try is taken only for a user the present code names.
        // Otherwise it would be charged to the user of an earlier code, whose number the model
        // still holds.
        if (FModele.Etat >= 1 && FModele.PrendreEssai()) done(mrCancel);
        // A code that names nobody has no tries of its own: it is refused as well.
        return true;
    }
    PNewPassword->setFocus();
    return true;
}

bool TEcranMotDePasse::PNewPasswordKeyPress(int AKey) {
    if (!EstToucheEntree(AKey)) return false;
    PConfirmation->setFocus();
    return true;
}

bool TEcranMotDePasse::PConfirmationKeyPress(int AKey) {
    if (!EstToucheEntree(AKey)) return false;
    if (FModele.Etat == 3)
        BValiderClick();
    else
        Montrer(EcranMotDePasse_RS_ConfirmationDifferente);
    return true;
}

// Reached from the button and from Enter in the confirmation, hence its own test of the state.
// When the change is refused, the dialog stays open with its texts.
void TEcranMotDePasse::BValiderClick() {
    if (FModele.Etat != 3) return;
    if (!FModele.Changer(PNewPassword->text())) return;
    // A change is said before the dialog goes, so that it is not taken for a cancel.
    MessageSimple(true, LoadResString(EcranMotDePasse_RS_Modifie), LoadResString(EcranMotDePasse_RS_Titre),
                  MS_Information, MS_BoutonsOK);
    done(mrOk);
}

bool TEcranMotDePasse::eventFilter(QObject* AObjet, QEvent* AEvent) {
    if (AEvent->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(AEvent)->key();
        if (AObjet == PUserName && PUserNameKeyPress(touche)) return true;
        if (AObjet == POldPassword && POldPasswordKeyPress(touche)) return true;
        if (AObjet == PNewPassword && PNewPasswordKeyPress(touche)) return true;
        if (AObjet == PConfirmation && PConfirmationKeyPress(touche)) return true;
    }
    // Keys that no handler took, and all other events, go on to the base form.
    return TKXSkinFormArrondie::eventFilter(AObjet, AEvent);
}

bool ModifierMotDePasse(QWidget* AOwner) {
    TEcranMotDePasse ecran(AOwner);
    // Only BValiderClick ends the dialog with mrOk, after a change that succeeded, so a cancel or
    // used-up tries give false.
    return ecran.ShowModal() == mrOk;
}

}  // namespace orv
