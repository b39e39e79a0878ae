/*
 * Identifies a person by login and password, then, for a sensitive command, checks that this
 * person holds the right it needs. SaisirLoginAdministrateurServeur opens the form and calls
 * ConfirmerMotDePasse, which runs the attempts in SaisirIdentification and then tests the right
 * against the users base. The form only gathers and upper-cases text; the decisions are taken in
 * these free functions, which read the two edits after the form closes. The last accepted login is
 * shared by all the dialogs of the process through DernierLoginSaisi. A user number of 0 means
 * nobody was accepted.
 */
#include "server/fenetre/PasswordDlgSkinee.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <algorithm>

#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/runtime/MessageSimple.h"
#include "model/interfaces/GestionBaseUtilisateurs.h"
#include "model/interfaces/PlanningEnService.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "network/services/GestionUtilisateurConnecte.h"
#include "platform/Locale.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/lists/SaisieDynamique.h"
#include "ui/kit/skin/GestionSkin.h"

namespace orv {

namespace {

constexpr int cLongueurMaxLogin = 32;
constexpr int cNombreEssais = 3;

// Qt gives the main key and the keypad key different codes; both count as Enter.
bool EstEntree(const QKeyEvent* AEvent) {
    return AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter;
}

// Clear texts of passwords are overwritten before they are released.
void Effacer(QString& ATexte) {
    std::fill(ATexte.begin(), ATexte.end(), QChar(u'\0'));
    ATexte.clear();
}

// Parameters count from 1 up to and including ParamCount(), hence the <= in the loop.
bool AutologinDemande() {
    for (int i = 1; i <= TCmdLine::ParamCount(); ++i)
        if (TCmdLine::IemeParametreEst(i, QStringLiteral("autologin"))) return true;
    return false;
}

// The name of the planning in service; empty when none is in service or its profile is gone.
QString NomPlanningEnService(TBaseXiUtilisateurs& ABase, uint32_t& ANumeroProfil) {
    // The number is written before the tests, so it may be non-zero while the answer is empty,
    // when the profile's record is gone. Callers decide on the name, not on the number.
    ANumeroProfil = GetNumeroProfilServeurEnService();
    TypeProfilServeur profil;
    if (ANumeroProfil == 0 || !ABase.ProfilsServeur()->EssayerLireArticle(ANumeroProfil, &profil)) return {};
    return profil.Nom;
}

void Refuser(const TResourceString& ATexte) {
    MessageSimple(true, LoadResString(ATexte), QString(), MS_Erreur, MS_BoutonsOK);
}

}  // namespace

TypeLoginCrypte& DernierLoginSaisi() {
    // Lives as long as the process and is returned by reference: SaisirIdentification assigns
    // through it, and later dialogs read the same object.
    static TypeLoginCrypte dernier;
    return dernier;
}

QString LoginSuperUtilisateur() {
    // Two cases reach the constant at the end: no users base, or a base whose supervisor has an
    // empty login. The caller therefore does not have to handle a missing base.
    if (TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs()) {
        TXiUtilisateur* utilisateurs = base->Utilisateurs();
        const QString login = utilisateurs->LireLogin(utilisateurs->NumeroSuperviseur()).VersChaine();
        if (!login.isEmpty()) return login;
    }
    return QString::fromUtf16(LoginSuperviseur);
}

TChampsIdentification DessinerFormeIdentification(TKXSkinFormArrondie& AForme, const QString& ACaption,
                                                  const std::array<const char*, 6>& ANoms) {
    AForme.SetCaption(ACaption);
    AForme.SetAide(false);
    AForme.SetConfiguration(false);
    AForme.SetFermer(true);
    AForme.SetClientWidth(300);
    AForme.SetClientHeight(100);
    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(&AForme, 0);
    QWidget* client = AForme.Client();
    // ANom is the index into ANoms, so the order of the names is fixed by the calls below, not by
    // the kind of control.
    const auto placer = [&](QWidget* AControle, int ANom, QRect AGeometrie) {
        AControle->setObjectName(QString::fromLatin1(ANoms[size_t(ANom)]));
        AControle->setGeometry(AGeometrie);
    };
    TChampsIdentification c{};
    c.LibelleLogin = new QLabel(client);
    // Both rows and the right button end at x = 288 (150 + 138 and 213 + 75), which leaves 12 at
    // the right as at the left. The controls belong to the client widget; the returned structure
    // only points to them.
    placer(c.LibelleLogin, 0, {12, 14, 134, 17});
    c.EditLogin = new TKXbsSkinEdit(client);
    placer(c.EditLogin, 1, {150, 12, 138, 21});
    c.LibelleMotDePasse = new QLabel(client);
    placer(c.LibelleMotDePasse, 2, {12, 42, 134, 17});
    c.EditMotDePasse = new TKXbsSkinPasswordEdit(client);
    placer(c.EditMotDePasse, 3, {150, 40, 138, 21});
    c.BoutonGauche = new TKXbsSkinButton(client);
    placer(c.BoutonGauche, 4, {118, 68, 75, 26});
    c.BoutonDroit = new TKXbsSkinButton(client);
    placer(c.BoutonDroit, 5, {213, 68, 75, 26});
    return c;
}

TPasswordDlgSkinee::TPasswordDlgSkinee(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    setObjectName(QStringLiteral("PasswordDlgSkinee"));
    // The fifth name goes to the left button and the sixth to the right one, so CancelBtn comes
    // before OKBtn here. The label numbers run the other way from the rows: Label2 is the login's,
    // Label1 the password's.
    const TChampsIdentification c = DessinerFormeIdentification(
        *this, LoadResString(PasswordDlgSkinee_RS_Connexion),
        {"Label2", "EditLogin", "Label1", "EditMotDePasse", "CancelBtn", "OKBtn"});
    Label2 = c.LibelleLogin;
    Label2->setText(LoadResString(PasswordDlgSkinee_RS_CodeUtilisateur));
    EditLogin = c.EditLogin;
    Label1 = c.LibelleMotDePasse;
    Label1->setText(LoadResString(PasswordDlgSkinee_RS_MotDePasseForme));
    EditMotDePasse = c.EditMotDePasse;
    // "Annuler | Valider", as the controller's identification with the same title.
    OKBtn = c.BoutonDroit;
    OKBtn->SetCaption(LoadResString(PasswordDlgSkinee_RS_OK));
    OKBtn->ModalResult = mrOk;
    OKBtn->SetDefault(true);
    OKBtn->OnClick = [this] { OKBtnClick(); };
    CancelBtn = c.BoutonGauche;
    CancelBtn->SetCaption(LoadResString(PasswordDlgSkinee_RS_Annuler));
    CancelBtn->ModalResult = mrCancel;
    CancelBtn->Cancel = true;
    // One relay hears the four controls and hands their events to TraiterEvenement, whose answer
    // tells whether the event stops there.
    FRelais =
        std::make_unique<TRelaisEvenements>([this](QObject* o, QEvent* e) { return TraiterEvenement(o, e); });
    // The casts give the braced list a single element type; with the controls' different pointer
    // types the loop would not compile.
    for (QObject* o : {static_cast<QObject*>(EditLogin), static_cast<QObject*>(EditMotDePasse),
                       static_cast<QObject*>(OKBtn), static_cast<QObject*>(CancelBtn)})
        FRelais->Surveiller(o);
}

// FormShow runs before the base class handles the event, and again at each showing, so every new
// attempt opens with an empty password and the focus in the right field.
void TPasswordDlgSkinee::showEvent(QShowEvent* AEvent) {
    FormShow();
    TKXSkinFormArrondie::showEvent(AEvent);
}

void TPasswordDlgSkinee::FormShow() {
    SetCaption(LoadResString(PasswordDlgSkinee_RS_Identification));
    Label2->setText(LoadResString(PasswordDlgSkinee_RS_IdentifiantConnexion) + QStringLiteral(" :"));
    Label1->setText(LoadResString(PasswordDlgSkinee_RS_MotDePasse) + QStringLiteral(" :"));
    OKBtn->SetCaption(LoadResString(PasswordDlgSkinee_RS_Valider));
    CancelBtn->SetCaption(LoadResString(PasswordDlgSkinee_RS_Annuler));
    EditLogin->setMaxLength(cLongueurMaxLogin);
    EditMotDePasse->clear();
    // A disabled edit cannot take the focus, so the test below has to follow the same flag.
    EditLogin->setEnabled(!SaisieMotDePasseSeul);
    if (SaisieMotDePasseSeul)
        EditMotDePasse->setFocus();
    else
        EditLogin->setFocus();
}

void TPasswordDlgSkinee::OKBtnClick() {
    EditLogin->setText(AnsiUpperCase(EditLogin->text()));
    // The upper-cased password replaces the typed one in place: no second copy is left.
    QString motDePasse = EditMotDePasse->text();
    EditMotDePasse->setText(AnsiUpperCase(motDePasse));
    Effacer(motDePasse);
}

// Only four objects are watched, so one that is not an edit is a button. Leaving an edit and
// pressing a button both answer false, because the control must still do its own handling; only
// the Enter key is consumed.
bool TPasswordDlgSkinee::TraiterEvenement(QObject* AObjet, QEvent* AEvent) {
    const bool edit = AObjet == EditLogin || AObjet == EditMotDePasse;
    if (edit && AEvent->type() == QEvent::FocusOut) {
        // The cast relies on the test above: AObjet is then one of the two edits.
        auto* e = static_cast<QLineEdit*>(AObjet);
        QString texte = e->text();
        e->setText(AnsiUpperCase(texte));
        Effacer(texte);
    } else if (edit && AEvent->type() == QEvent::KeyPress && EstEntree(static_cast<QKeyEvent*>(AEvent))) {
        if (AObjet == EditLogin) {
            EditMotDePasse->setFocus();
        } else {
            // Entrée in the password validates, as a person expects; the focus moves first so
            // that leaving the edit upper-cases it as before.
            OKBtn->setFocus();
            OKBtn->DeclencherClic();
        }
        return true;
    } else if (!edit && AEvent->type() == QEvent::MouseButtonPress) {
        // A mouse press does not otherwise guarantee that an in-place input has ended before the
        // click is handled.
        TerminerSaisieEnCours(false);
    }
    return false;
}

uint32_t SaisirIdentification(TPasswordDlgSkinee& ADialogue, const QString& ACaption, const QString& ALogin,
                              const QString& AMotDePasse, uint32_t& ANumeroUtilisateur,
                              bool ASaisieMotDePasseSeul, bool AMemoriser, bool ASansVerificationPlanning) {
    // Cleared first and written again only on acceptance, so cancelling or running out of attempts
    // leaves 0.
    ANumeroUtilisateur = 0;
    ADialogue.SaisieMotDePasseSeul = ASaisieMotDePasseSeul;
    if (!ACaption.isEmpty())
        ADialogue.SetCaption(ACaption);
    else if (const Ref<IInformationApplication> information = InformationApplication())
        ADialogue.SetCaption(Format(LoadResString(PasswordDlgSkinee_RS_ConnexionA),
                                    {information->NomLogiciel(), information->Version().EnChaine()}));
    // Three sources in order: the caller's login, the last one accepted in this process, then the
    // super user's. On a first call with an empty ALogin, the super user's login is the one
    // proposed.
    QString login = ALogin;
    if (login.isEmpty()) login = DernierLoginSaisi().VersChaine();
    if (login.isEmpty()) login = LoginSuperUtilisateur();
    ADialogue.EditLogin->setText(login);
    // This text is read as it stands when "autologin" is given, since the form is then never
    // shown; a shown form empties the field in FormShow.
    ADialogue.EditMotDePasse->setText(AMotDePasse);
    ADialogue.EditLogin->setEnabled(!ASaisieMotDePasseSeul);
    const bool autologin = AutologinDemande();
    uint32_t ident = 0;
    int essais = 0;
    // Only a refusal counts when the form is shown: a wrong login, an empty one, then two wrong
    // ones make four showings and three refusals. With "autologin" the same texts are checked
    // three times, then the loop ends.
    while (essais < cNombreEssais) {
        if (!autologin && ADialogue.ShowModal() != mrOk) break;
        const QString saisi = ADialogue.EditLogin->text().trimmed();
        if (saisi.isEmpty()) {
            // Without the dialog nothing would ever change: the attempt counts.
            if (autologin) ++essais;
            continue;
        }
        // Trimmed and upper-cased here too, because with "autologin" no button handler has run: "
        // admin1 " is looked up as "ADMIN1".
        TypeLoginCrypte loginCrypte;
        loginCrypte.DepuisChaine(AnsiUpperCase(saisi));
        TypeMotDePasseCrypte motDePasse;
        {
            QString clair = ADialogue.EditMotDePasse->text();
            motDePasse.SetValeur(clair);
            Effacer(clair);
        }
        bool accepte = false;
        bool nonAffecte = false;
        uint32_t numero = 0;
        TBaseXiUtilisateurs* base = nullptr;
        try {
            const Ref<IGestionBaseUtilisateurs> gestion = GetGestionBaseUtilisateurs();
            // No manager or no base leaves accepte false, and the attempt is refused and counted
            // like a wrong password.
            base = gestion ? gestion->GetBaseXi() : nullptr;
            int32_t code = 0;
            accepte = base && VerifierMotDePasse(gestion.get(), loginCrypte, motDePasse, numero, code);
            uint32_t profil = 0;
            // The order of the tests matters: accepte is true only if base is not null, which
            // makes *base valid. With no planning in service the name is empty and no assignment
            // is required.
            if (accepte && !ASansVerificationPlanning && !NomPlanningEnService(*base, profil).isEmpty() &&
                !base->Affectations()->EstAutoriseDansProfil(numero, profil)) {
                accepte = false;
                nonAffecte = true;
            }
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            // A users base that cannot be read lets nobody in: the attempt is refused as a
            // wrong one, and the dialog never raises to its caller.
            accepte = false;
        }
        motDePasse = TypeMotDePasseCrypte{};
        if (accepte) {
            // Remembered only once both the password and the assignment have passed, so a refused
            // login is never proposed next time.
            if (AMemoriser) DernierLoginSaisi() = loginCrypte;
            ANumeroUtilisateur = numero;
            ident = base->Utilisateurs()->IdentParNumero(numero);
            break;
        }
        // The message about the missing assignment appears only after a correct password; any
        // other refusal gives the same text, whether the login or the password was wrong.
        Refuser(nonAffecte ? PasswordDlgSkinee_RS_NonAffecte : PasswordDlgSkinee_RS_Incorrect);
        ++essais;
    }
    // Reached after acceptance, cancelling and the last refusal alike. The dialog belongs to the
    // caller and may outlive this call, so the typed password must not stay in it.
    ADialogue.EditMotDePasse->clear();
    return ident;
}

// Being identified is not enough here: the number stays in a local variable until the right has
// been checked, and only then goes to ANumeroUtilisateur. A kind other than the three defined ones
// is accepted for the super user alone.
bool ConfirmerMotDePasse(TPasswordDlgSkinee& ADialogue, uint32_t AIdentPlanning, uint8_t AGenre,
                         bool AMemoriser, uint32_t& ANumeroUtilisateur) {
    const bool superUtilisateur = AGenre == cConfirmationSuperUtilisateur;
    uint32_t numero = 0;
    // For the super-user kind the login is filled in and locked. The last argument turns off the
    // check on the planning in service, because the right that matters is the one in
    // AIdentPlanning, tested below, which may be another planning.
    const uint32_t ident =
        SaisirIdentification(ADialogue, LoadResString(PasswordDlgSkinee_RS_ConfirmationMotDePasse),
                             superUtilisateur ? LoginSuperUtilisateur() : QString(), QString(), numero,
                             superUtilisateur, AMemoriser, true);
    ANumeroUtilisateur = 0;
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    // An ident of 0 covers cancelling and exhausted attempts; the refusals were already shown one
    // by one, so nothing more is said.
    if (ident == 0 || !base) return false;
    bool accepte = false;
    try {
        TXiUtilisateur* utilisateurs = base->Utilisateurs();
        TypeLoginCrypte super;
        super.DepuisChaine(LoginSuperUtilisateur());
        // The super user is recognised by login before the kind is looked at, so no profile or
        // group is needed for that account.
        if (utilisateurs->LireLogin(numero).MemeValeurQue(super))
            accepte = true;
        else if (AGenre == cConfirmationAdministrateur) {
            // An unknown ident gives profile 0, and the || then skips the group read. groupe is
            // examined only in the next branch, once a group has been found: no group and a group
            // of a lesser level get different messages.
            const uint32_t profil = base->ProfilsServeur()->NumeroParIdent(AIdentPlanning);
            TypeGroupeUtilisateurs groupe;
            if (profil == 0 || base->Affectations()->LireGroupeUtilisateur(numero, profil, groupe) == 0)
                Refuser(PasswordDlgSkinee_RS_AucuneAutorisation);
            else if (groupe.Autorisations != GA_Admin)
                Refuser(PasswordDlgSkinee_RS_AutorisationsInsuffisantes);
            else
                accepte = true;
        } else if (AGenre == cConfirmationAdminPotentiel) {
            accepte = utilisateurs->EstAdminPotentiel(numero);
            if (!accepte) Refuser(PasswordDlgSkinee_RS_PasAdministrateur);
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // A right that cannot be read is not granted; the dialog never raises.
        accepte = false;
    }
    if (accepte) ANumeroUtilisateur = numero;
    return accepte;
}

// The form lasts for this call only, but the accepted login is remembered outside it, so the next
// command proposes it again unless its kind imposes the super user's.
uint32_t SaisirLoginAdministrateurServeur(uint8_t AMode, uint32_t AIdentPlanning) {
    TPasswordDlgSkinee dialogue(QApplication::activeWindow());
    uint32_t numero = 0;
    return ConfirmerMotDePasse(dialogue, AIdentPlanning, AMode, true, numero) ? numero : 0;
}

}  // namespace orv
