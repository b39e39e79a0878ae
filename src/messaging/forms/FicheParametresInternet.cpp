/*
 * Edits the settings for sending e-mail and offers test buttons for e-mail and SMS. Montrer keeps
 * the settings received in FMontres and fills the fields; Modele() goes the other way, laying the
 * fields over FMontres, and validation, the e-mail test, profile recall and Lire all start from
 * its result. EditerParametres is the caller's way in: it shows the settings, hands over the
 * tracer and any profiles, runs the dialog and reads it back only after an OK. Both outcomes of a
 * test are said in a message box and leave the dialog open.
 */
#include "messaging/forms/FicheParametresInternet.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <algorithm>

#include "foundation/runtime/MessageSimple.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/controls/MenuSkin.h"
#include "ui/kit/forms/BoutonsDialogue.h"
#include "ui/kit/skin/GestionSkin.h"

using namespace Qt::StringLiterals;

namespace orv {

void PreparerChampPort(QLineEdit* AChamp) {
    // Five digits are enough for the highest port, 65535, but 99999 can be typed too, and so can
    // nothing at all: the value is left for the model to judge. The validator belongs to the field
    // and goes with it.
    AChamp->setMaxLength(5);
    AChamp->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,5}"_s), AChamp));
}

// --- the dialog

namespace {

QLabel* Libelle(QWidget* AParent, const TResourceString& ATexte, int AX, int AY, int ALargeur) {
    auto* l = new QLabel(LoadResString(ATexte), AParent);
    // The label sits 2 pixels lower than its row: with a height of 17 that centres it on a field
    // 21 high.
    l->setGeometry(AX, AY + 2, ALargeur, 17);
    return l;
}

template <class T>
T* ChampSaisie(QWidget* AParent, const char* ANom, int AX, int AY, int ALargeur) {
    auto* e = new T(AParent);
    e->setObjectName(QString::fromLatin1(ANom));
    e->setGeometry(AX, AY, ALargeur, 21);
    return e;
}

TKXbsSkinButton* Bouton(QWidget* AParent, const char* ANom, const TResourceString& ATexte, int AX, int AY,
                        int ALargeur) {
    auto* b = new TKXbsSkinButton(AParent);
    b->setObjectName(QString::fromLatin1(ANom));
    b->setGeometry(AX, AY, ALargeur, 26);
    b->SetCaption(LoadResString(ATexte));
    return b;
}

}  // namespace

TFicheParametresInternet::TFicheParametresInternet(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    setObjectName(u"FicheParametresInternet"_s);
    SetCaption(LoadResString(ParametresInternet_RS_Titre));
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    // The groups and the bottom buttons are placed from this width. BtnAnnuler runs from 356 to
    // 434 and BtnValider from 438 to 516, which leaves 4 pixels between them and 4 at the right
    // edge.
    constexpr int cLargeur = 520;
    SetClientWidth(cLargeur);
    SetClientHeight(546);
    QWidget* client = Client();

    GroupBoxSmtp = new TKXSkinGroupBox(client);
    GroupBoxSmtp->setObjectName(u"GroupBoxSmtp"_s);
    GroupBoxSmtp->SetCaption(LoadResString(ParametresInternet_RS_EnvoiEmails));
    GroupBoxSmtp->setGeometry(4, 4, cLargeur - 8, 430);
    QWidget* g = GroupBoxSmtp;
    auto* puce = new TKXSkinPuceTitre(g);
    puce->SetCaption(LoadResString(ParametresInternet_RS_ParametresUtilisateurs));
    puce->setGeometry(8, 20, 300, 18);
    constexpr int cX = 250, cL = 246;
    Libelle(g, ParametresInternet_RS_Nom, 16, 42, 230);
    EditName = ChampSaisie<TKXbsSkinEdit>(g, "EditName", cX, 42, cL);
    Libelle(g, ParametresInternet_RS_Adresse, 16, 66, 230);
    EditEmail = ChampSaisie<TKXbsSkinEdit>(g, "EditEmail", cX, 66, cL);
    Libelle(g, ParametresInternet_RS_AdresseReponse, 16, 90, 230);
    EditReplyTo = ChampSaisie<TKXbsSkinEdit>(g, "EditReplyTo", cX, 90, cL);
    CBConserverUneCopie = ChampSaisie<TKXSkinCheckBox>(g, "CBConserverUneCopie", 16, 114, 480);
    CBConserverUneCopie->SetCaption(LoadResString(ParametresInternet_RS_ConserverCopie));
    EditAdresseDesCopies = ChampSaisie<TKXbsSkinEdit>(g, "EditAdresseDesCopies", cX, 136, cL);
    CBEnCopieCachee = ChampSaisie<TKXSkinCheckBox>(g, "CBEnCopieCachee", 16, 160, 480);
    CBEnCopieCachee->SetCaption(LoadResString(ParametresInternet_RS_CopieCachee));

    auto* puceServeur = new TKXSkinPuceTitre(g);
    puceServeur->SetCaption(LoadResString(ParametresInternet_RS_ParametresServeur));
    puceServeur->setGeometry(8, 186, 300, 18);
    // Beside the title rather than above the fields: the dialog keeps one layout.
    BtnRecuperationProfils =
        Bouton(g, "BtnRecuperationProfils", ParametresInternet_RS_RecupererProfil, 270, 182, 236);
    // SetProfils shows the button once there is a profile to offer.
    BtnRecuperationProfils->hide();
    // The menu is built at each click from the list held at that moment. Each entry captures its
    // index by value, since i has moved on by the time an entry is chosen.
    BtnRecuperationProfils->OnClick = [this] {
        auto menu = std::make_unique<TKXSkinPopupMenu>(BtnRecuperationProfils);
        for (int i = 0; i < int(FProfils.size()); ++i)
            menu->Items.Ajouter(FProfils[i].Nom, [this, i] { RecupererProfil(i); });
        // The popup takes screen coordinates; this is the button's lower left corner, so the menu
        // opens just under it.
        const QPoint bas = BtnRecuperationProfils->mapToGlobal(QPoint(0, BtnRecuperationProfils->height()));
        menu->Popup(bas.x(), bas.y());
    };
    Libelle(g, ParametresMessagerie_RS_Smtp, 16, 208, 230);
    EditSmtp = ChampSaisie<TKXbsSkinEdit>(g, "EditSmtp", cX, 208, cL);
    Libelle(g, ParametresMessagerie_RS_Port, 16, 232, 230);
    EditPortSmtp = ChampSaisie<TKXbsSkinEdit>(g, "EditPortSmtp", cX, 232, 60);
    PreparerChampPort(EditPortSmtp);
    Libelle(g, ParametresMessagerie_RS_Delai, 16, 256, 230);
    RegletteTimeout = ChampSaisie<TKXbsSkinSlider>(g, "RegletteTimeout", cX, 258, 160);
    RegletteTimeout->setOrientation(Qt::Horizontal);
    RegletteTimeout->setRange(10, 60);
    LabelValeurTimeout = new QLabel(g);
    LabelValeurTimeout->setObjectName(u"LabelValeurTimeout"_s);
    LabelValeurTimeout->setGeometry(cX + 168, 258, 80, 17);
    // A throwaway model is used only for its wording of the delay, so the label reads the same
    // here as in Afficher, whatever the slider's value.
    QObject::connect(RegletteTimeout, &QSlider::valueChanged, this, [this](int AValeur) {
        TModeleParametresInternet m;
        m.Reglette = AValeur;
        LabelValeurTimeout->setText(m.LibelleDelai());
    });
    CheckBoxRequiertAuthentification =
        ChampSaisie<TKXSkinCheckBox>(g, "CheckBoxRequiertAuthentification", 16, 282, 480);
    CheckBoxRequiertAuthentification->SetCaption(LoadResString(ParametresMessagerie_RS_Authentification));
    // Account and password share a panel so that one setEnabled governs both. It starts at the
    // group's left edge, which keeps cX aligned with the fields above, and its 48 pixels from 304
    // end at 352, where the encryption group begins.
    PanelAuthentificationSMTP = new QWidget(g);
    PanelAuthentificationSMTP->setObjectName(u"PanelAuthentificationSMTP"_s);
    PanelAuthentificationSMTP->setGeometry(0, 304, cLargeur - 8, 48);
    Libelle(PanelAuthentificationSMTP, ParametresMessagerie_RS_Compte, 32, 0, 210);
    EditNomCompteSMTP = ChampSaisie<TKXbsSkinEdit>(PanelAuthentificationSMTP, "EditNomCompteSMTP", cX, 0, cL);
    Libelle(PanelAuthentificationSMTP, ParametresMessagerie_RS_MotDePasse, 32, 24, 210);
    EditMotDePasseSMTP =
        ChampSaisie<TKXbsSkinPasswordEdit>(PanelAuthentificationSMTP, "EditMotDePasseSMTP", cX, 24, cL);
    // This covers the user's own clicks; Afficher sets the box without a click and so has to
    // enable or disable the panel itself.
    CheckBoxRequiertAuthentification->OnClick = [this](QObject*) {
        PanelAuthentificationSMTP->setEnabled(CheckBoxRequiertAuthentification->Checked());
    };
    auto* groupeTls = new TKXSkinGroupBox(g);
    groupeTls->SetCaption(LoadResString(ParametresMessagerie_RS_Chiffrement));
    groupeTls->setGeometry(8, 352, cLargeur - 24, 72);
    rbTLSImplicite = ChampSaisie<TKXSkinRadioButton>(groupeTls, "rbTLSImplicite", 12, 18, 460);
    rbTLSImplicite->SetCaption(LoadResString(ParametresMessagerie_RS_TlsImplicite));
    rbTLSExplicite = ChampSaisie<TKXSkinRadioButton>(groupeTls, "rbTLSExplicite", 12, 34, 460);
    rbTLSExplicite->SetCaption(LoadResString(ParametresMessagerie_RS_TlsExplicite));
    rbIgnorerStartTls = ChampSaisie<TKXSkinRadioButton>(groupeTls, "rbIgnorerStartTls", 12, 50, 460);
    rbIgnorerStartTls->SetCaption(LoadResString(ParametresMessagerie_RS_NonChiffre));

    BtnTesterSmtp = Bouton(client, "BtnTesterSmtp", ParametresInternet_RS_Tester, 4, 440, 240);
    BtnTesterSmtp->OnClick = [this] { BtnTesterSmtpClick(); };
    // This group holds no setting: its test is called without any value from the dialog.
    GroupBoxSMS = new TKXSkinGroupBox(client);
    GroupBoxSMS->setObjectName(u"GroupBoxSMS"_s);
    GroupBoxSMS->SetCaption(LoadResString(ParametresInternet_RS_EnvoiSMS));
    GroupBoxSMS->setGeometry(4, 468, cLargeur - 8, 46);
    BtnTesterSMS = Bouton(GroupBoxSMS, "BtnTesterSMS", ParametresInternet_RS_TesterSMS, 8, 18, 240);
    BtnTesterSMS->OnClick = [this] { BtnTesterSMSClick(); };
    BtnAnnuler = Bouton(client, "BtnAnnuler", ParametresInternet_RS_Annuler, cLargeur - 164, 518, 78);
    BtnAnnuler->ModalResult = mrCancel;
    BtnAnnuler->Cancel = true;
    BtnValider = Bouton(client, "BtnValider", ParametresInternet_RS_Valider, cLargeur - 82, 518, 78);
    BtnValider->OnClick = [this] { BtnValiderClick(); };
    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(this, 0);
}

// Fills the controls and nothing else: FMontres and FConfirme stay as they are, so RecupererProfil
// can redisplay without changing what Modele() starts from.
void TFicheParametresInternet::Afficher(const TModeleParametresInternet& m) {
    const TypeParametresSmtp& p = m.Parametres;
    EditName->setText(p.NomExpediteur);
    EditEmail->setText(p.AdresseExpediteur);
    EditReplyTo->setText(p.AdresseReponse);
    CBConserverUneCopie->SetCheckedSansClic(p.ConserverUneCopie);
    EditAdresseDesCopies->setText(p.AdresseDesCopies);
    CBEnCopieCachee->SetCheckedSansClic(p.TousEnCopieCachee);
    EditSmtp->setText(p.NomServeur);
    EditPortSmtp->setText(m.Port);
    RegletteTimeout->setValue(m.Reglette);
    // The slider sends valueChanged only when its value really changes, so showing the value it
    // already has would leave the label empty or stale without this line.
    LabelValeurTimeout->setText(m.LibelleDelai());
    CheckBoxRequiertAuthentification->SetCheckedSansClic(p.AvecAuthentification);
    PanelAuthentificationSMTP->setEnabled(p.AvecAuthentification);
    EditNomCompteSMTP->setText(p.Identifiant);
    EditMotDePasseSMTP->setText(p.MotDePasse);
    using C = TModeleParametresInternet::Chiffrement;
    rbTLSImplicite->SetCheckedSansClic(m.Tls == C::Implicite);
    rbTLSExplicite->SetCheckedSansClic(m.Tls == C::Explicite);
    rbIgnorerStartTls->SetCheckedSansClic(m.Tls == C::NonChiffre);
}

void TFicheParametresInternet::Montrer(const TypeParametresSmtp& AParametres) {
    // Kept whole, because Modele() needs the settings that have no field in the dialog.
    FMontres = AParametres;
    FConfirme = AParametres.Confirmes;
    Afficher(TModeleParametresInternet(AParametres));
}

TModeleParametresInternet TFicheParametresInternet::Modele() {
    TModeleParametresInternet m;
    TypeParametresSmtp& p = m.Parametres;
    // The copy comes before the fields are read: it brings in the settings that are not shown, and
    // done later it would erase what was typed. As p refers to m.Parametres, everything is written
    // straight into m.
    p = FMontres;
    p.NomExpediteur = EditName->text();
    p.AdresseExpediteur = EditEmail->text();
    p.AdresseReponse = EditReplyTo->text();
    p.ConserverUneCopie = CBConserverUneCopie->Checked();
    p.AdresseDesCopies = EditAdresseDesCopies->text();
    p.TousEnCopieCachee = CBEnCopieCachee->Checked();
    p.NomServeur = EditSmtp->text();
    p.AvecAuthentification = CheckBoxRequiertAuthentification->Checked();
    p.Identifiant = EditNomCompteSMTP->text();
    p.MotDePasse = EditMotDePasseSMTP->text();
    // Port, delay and encryption stay in the form's own terms here. Lire makes settings of them
    // and is the step that can raise EConvertError, so Modele() itself can be called on a wrong
    // port.
    m.Port = EditPortSmtp->text();
    m.Reglette = RegletteTimeout->value();
    using C = TModeleParametresInternet::Chiffrement;
    // Explicit TLS is the answer when none of the three buttons is checked.
    m.Tls = rbTLSImplicite->Checked()      ? C::Implicite
            : rbIgnorerStartTls->Checked() ? C::NonChiffre
                                           : C::Explicite;
    m.Confirme = FConfirme;
    return m;
}

TypeParametresSmtp TFicheParametresInternet::Lire() {
    return Modele().Lire();
}

void TFicheParametresInternet::BtnValiderClick() {
    TModeleParametresInternet m = Modele();
    const auto [champ, message] = m.Valider();
    // The field takes the port as Valider left it in m. Lire builds a new model from the fields
    // after closing, so without this it would read the text from before the check.
    EditPortSmtp->setText(m.Port);
    if (champ != TModeleParametresInternet::Champ::Aucun) {
        using C = TModeleParametresInternet::Champ;
        // The account field is the last case and receives the focus for any field not named before
        // it.
        QWidget* focus = champ == C::Nom             ? static_cast<QWidget*>(EditName)
                         : champ == C::Adresse       ? EditEmail
                         : champ == C::AdresseCopies ? EditAdresseDesCopies
                         : champ == C::Serveur       ? EditSmtp
                         : champ == C::Port          ? EditPortSmtp
                                                     : EditNomCompteSMTP;
        focus->setFocus();
        MessageSimple(true, message, QString(), MS_Erreur, MS_BoutonsOK);
        return;
    }
    // Set before closing, because EditerParametres calls Lire afterwards and Modele() copies this
    // flag into the result. Until then it keeps the value received by Montrer.
    FConfirme = true;
    done(mrOk);
}

// Tests what is typed, not what was last saved. The checks are those of BtnValiderClick, but a
// success neither confirms the settings nor closes the dialog.
void TFicheParametresInternet::BtnTesterSmtpClick() {
    TModeleParametresInternet m = Modele();
    const auto [champ, message] = m.Valider();
    EditPortSmtp->setText(m.Port);
    if (champ != TModeleParametresInternet::Champ::Aucun) {
        MessageSimple(true, message, QString(), MS_Erreur, MS_BoutonsOK);
        return;
    }
    QString erreur;
    try {
        // An empty text means success; anything else is shown as the reason for the failure.
        erreur = TesterParametresSmtp(m.Lire(), FTraceur);
    } catch (const EConvertError& e) {
        // A port that is no number: said like the test's own failures.
        erreur = e.Message();
    }
    if (erreur.isEmpty())
        MessageSimple(true, LoadResString(ParametresInternet_RS_TestReussi), QString(), MS_Information,
                      MS_BoutonsOK);
    else
        MessageSimple(true, erreur, LoadResString(ParametresInternet_RS_TestEchoue), MS_Erreur, MS_BoutonsOK);
}

void TFicheParametresInternet::SetProfils(const TArrayProfilMessagerie& AProfils) {
    FProfils = AProfils;
    BtnRecuperationProfils->setVisible(!FProfils.isEmpty());
}

void TFicheParametresInternet::RecupererProfil(int AIndice) {
    // The index comes from a menu entry, and one outside the current list is ignored.
    if (AIndice < 0 || AIndice >= FProfils.size()) return;
    // Starting from the fields rather than from FMontres keeps what was typed but not yet
    // validated, such as the sender's name, when the profile's server settings are laid over it.
    TModeleParametresInternet m = Modele();
    TypeParametresSmtp p;
    try {
        p = m.Lire();
    } catch (const EConvertError&) {
        // A port typed wrong is replaced by the profile's anyway.
        p = m.Parametres;
    }
    CopierParametresServeur(p, FProfils[AIndice].Parametres);
    TModeleParametresInternet copie(p);
    copie.Confirme = m.Confirme;
    Afficher(copie);
}

void TFicheParametresInternet::BtnTesterSMSClick() {
    // The text returned only decides between the two boxes; on failure the advice from
    // ConseilsEchecSMS is shown in its place.
    const QString erreur = TesterServeurSMS();
    if (erreur.isEmpty())
        MessageSimple(true, LoadResString(ParametresInternet_RS_SMSRappelIdentite),
                      LoadResString(ParametresInternet_RS_SMSReussi), MS_Information, MS_BoutonsOK);
    else
        MessageSimple(true, ConseilsEchecSMS(), LoadResString(ParametresInternet_RS_SMSImpossible), MS_Erreur,
                      MS_BoutonsOK);
}

// AParametres is written only when the answer is true; after a cancel the caller still has its own
// values.
bool TDemandeParametresInternet::EditerParametres(TypeParametresSmtp& AParametres, TCustomTraceur* ATraceur) {
    TFicheParametresInternet fiche(QApplication::activeWindow());
    fiche.Montrer(AParametres);
    fiche.SetTraceur(ATraceur);
    // Profiles are optional: with no service, SetProfils is not called and the dialog works
    // without the recall button.
    if (const Ref<IServiceProfilsMessagerie> service = ServiceProfilsMessagerie()) {
        try {
            fiche.SetProfils(service->RecupererListe());
        } catch (const Exception&) {
            // An unreadable list is an empty one: the button stays hidden.
        }
    }
    if (fiche.ShowModal() != mrOk) return false;
    AParametres = fiche.Lire();
    return true;
}

}  // namespace orv
