/*
 * Composes and mails a support request: the sender's details, a problem description and, on
 * demand, the zipped base and a screen image. Lancer drives the sequence: it obtains SMTP settings
 * that pass their test, fills a TCourrierAssistance with Init, has the modal form edit it, zips
 * the base if wanted, then sends. The form edits the caller's request through a pointer, so that
 * object has to outlive it. ZipperBase has to run before EnvoyerMailAssistance, which decides on
 * the base attachment from NomFichierZip alone. The archive lives in a temporary folder deleted
 * with the request, so sending has to finish first.
 */
#include "server/CourrierAssistance.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/FluxTexte.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "messaging/EnvoiCourriersHtml.h"
#include "messaging/GestionnaireSMS.h"
#include "messaging/Mime.h"
#include "messaging/ParametresInternet.h"
#include "persistance/NetBase.h"
#include "platform/Fichiers.h"
#include "server/ApplicationServeur.h"
#include "server/ArchivageZip.h"
#include "server/GestionnaireFichier.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/SkinMemo.h"
#include "ui/kit/skin/GestionSkin.h"

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// Internet mail allows 998 characters on a line besides its CRLF, 1000 with it.
constexpr int cLongueurLigneMax = 998;

// Only the value is escaped. The label goes into the markup as it is, so callers must pass text
// that is already valid HTML.
QString Ligne(const QString& ALibelle, const QString& AValeur) {
    return u"   <TR>\r\n      <TD>"_s + ALibelle + u"</TD>\r\n      <TD><B>"_s +
           EchapperCaracteresXml(AValeur, false) + u"</B></TD>\r\n   </TR>\r\n"_s;
}

// Expects rows already built by Ligne; nothing is escaped here, so raw user text must not be
// passed in.
QString Table(const QString& ALignes) {
    return u"<Table>\r\n"_s + ALignes + u"</Table>\r\n"_s;
}

// Lines longer than SMTP carries, each cut at its last blank before the limit.
QString CouperLignesLongues(const QString& ATexte) {
    // Splitting on CRLF first applies the limit to each existing line on its own, and the final
    // join puts the original breaks back.
    QStringList lignes = ATexte.split(u"\r\n"_s);
    for (QString& l : lignes) l = CouperLignes(l, u"\r\n"_s, cLongueurLigneMax);
    return lignes.join(u"\r\n"_s);
}

}  // namespace

// An empty FRepertoireTemp stands for "no folder": ZipperBase then refuses to work and the
// destructor has nothing to delete.
TCourrierAssistance::TCourrierAssistance()
    : FRepertoireTemp(platform::CreerDossierTemporairePrive(QStringLiteral("SAV-"))) {}

TCourrierAssistance::~TCourrierAssistance() {
    // The deletion is recursive, so it must not run on an empty path. The archive goes with the
    // folder, which makes NomFichierZip useless after this object.
    if (!FRepertoireTemp.isEmpty()) TDirectory::Delete(FRepertoireTemp, true);
}

// Resets the request to its defaults before the form shows it. AvecBase starts true even without a
// base; the form combines it with a non-empty NomBase before ticking its box. CaptureEcran is not
// touched here, the caller sets it.
void TCourrierAssistance::Init(TNetBase* ABaseOuverte) {
    AvecBase = true;
    TelephoneDirect = true;
    InclureCaptureEcran = false;
    NomBase.clear();
    NomFichierZip.clear();
    Description.clear();
    for (QString* t : {&NomEtablissement, &NomExpediteur, &Telephone, &NomContact}) t->clear();
    NumeroClient = QString::fromUtf16(TypeConfigurationPasserelleSMS::cNumeroClient);
    const TypeVersion version = VersionApplicationServeur();
    NomApplication = version.NomApplication;
    VersionLogiciel = version.EnChaine();
    TitreApplication = version.NomApplication.trimmed();
    EMailContact = QString::fromUtf16(TypeConfigurationPasserelleSMS::cAdresseAssistance);
    // A base with no file on disk leaves NomBase empty, which the rest of the code reads as "no
    // base to send".
    if (ABaseOuverte && TFile::Exists(ABaseOuverte->GetChemin())) NomBase = ABaseOuverte->GetChemin();
}

void TCourrierAssistance::SetTelephone(const QString& ATelephone) {
    Telephone = ATelephone;
    // Removing every space also removes the padding that FormatageTelephonePourAffichage adds, so
    // the displayed text can be read back repeatedly without altering the number.
    Telephone.remove(u' ');
}

// A space follows every second character: "12345" gives "12 34 5", and "1234" gives "12 34 " with
// a closing space.
QString TCourrierAssistance::TelephoneParPaires() const {
    const QString t = Telephone.trimmed();
    QString r;
    for (qsizetype i = 0; i < t.size(); ++i) {
        r += t[i];
        if (i % 2 == 1) r += u' ';
    }
    return r;
}

QString TCourrierAssistance::FormatageTelephonePourAffichage(const QString& ATelephone) {
    // Pads on the right to 12 characters without cutting: 10 digits gain two spaces, 14 stay as
    // they are. An empty number would become 12 spaces, so that case is turned back into an empty
    // string.
    const QString r = ATelephone.leftJustified(12, u' ');
    return r == QString(12, u' ') ? QString() : r;
}

// Returns the first failure only, and the form moves the focus according to it, so the order of
// the tests decides which field the user is sent to first.
TCourrierAssistance::TypeErreurConformiteInfos TCourrierAssistance::VerificationConformiteInfos() const {
    using E = TypeErreurConformiteInfos;
    // An empty NomBase passes, since a request may go without a base; a name whose file has since
    // disappeared does not.
    if (!NomBase.isEmpty() && !TFile::Exists(NomBase)) return E::TECIBase;
    // Joining the lines before trimming makes a description of blank lines count as empty.
    if (Description.join(QString()).trimmed().isEmpty()) return E::TECIDescription;
    if (NomExpediteur.isEmpty()) return E::TECINomExpediteur;
    if (Telephone.isEmpty()) return E::TECITelephone;
    if (EMailContact.isEmpty()) return E::TECIEmail;
    return E::TECIAucun;
}

QString TCourrierAssistance::Objet() const {
    return NomApplication + u" - "_s + LoadResString(CourrierAssistance_RS_Client) + u" : "_s + NumeroClient +
           u" - "_s + LoadResString(CourrierAssistance_RS_Sav);
}

QString TCourrierAssistance::CorpsHtml() const {
    QString corps = TCourrierHtml::DebutHTML(Objet());
    if (!NomContact.isEmpty()) corps += Table(Ligne(u"Contact :"_s, NomContact)) + u"<br>\r\n"_s;
    // The rows are gathered first and wrapped by a single Table call, so the optional
    // establishment row can be left out without leaving an empty table.
    QString lignes = Ligne(u"Référence client :"_s, NumeroClient);
    if (!NomEtablissement.trimmed().isEmpty()) lignes += Ligne(u"Établissement :"_s, NomEtablissement);
    lignes += Ligne(u"Expéditeur :"_s, NomExpediteur);
    lignes +=
        Ligne(u"Ligne "_s + (TelephoneDirect ? u"directe"_s : u"standard"_s) + u" :"_s, TelephoneParPaires());
    corps += Table(lignes) + u"<br><br>\r\n"_s;
    corps += u"<B>"_s + EchapperCaracteresXml(TitreApplication, false) + u"</B>\r\n"_s;
    corps += Table(Ligne(u"Version du logiciel :"_s, VersionLogiciel)) + u"<br><br>\r\n"_s;
    corps += u"Description du problème :\r\n<br>"_s;
    QString description;
    for (const QString& l : Description) description += l + u"\r\n"_s;
    // The order matters. Escaping comes first: done after the entities were put in, it would turn
    // their "&" into "&amp;" and show them as text. The line-break markup is added after escaping
    // for the same reason, and the long lines are cut last because every earlier step can lengthen
    // them.
    description = RemplacerCaracteresNonEncodables(EchapperCaracteresXml(description, false),
                                                   TEncoding::ASCII(), EntitesHtml());
    description = u"<B>"_s + SautsDeLigneEnHtml(description) + u"</B>\r\n"_s;
    corps += u"<B>"_s + CouperLignesLongues(description) + u"</B>\r\n"_s;
    return corps + TCourrierHtml::FinHTML();
}

// On failure returns false with the reason in AErreur. NomFichierZip is cleared at the start and
// set only after success, so a failed attempt cannot leave an earlier archive to be attached.
bool TCourrierAssistance::ZipperBase(TNetBase& ABase, bool ADocuments, QString& AErreur) {
    NomFichierZip.clear();
    if (FRepertoireTemp.isEmpty()) {
        AErreur = LoadResString(CourrierAssistance_RS_DossierTemporaire);
        return false;
    }
    // Only the last extension is replaced: "a.b.ext" gives "a.b.zip".
    const QString nom = TPath::NomSansDerniereExtension(TPath::NomFichier(ABase.GetChemin())) + u".zip"_s;
    const QString zip = FRepertoireTemp + u'/' + ChaineVersNomFichier(nom);
    // An archive left by a previous call on the same base would have the same path, so it is
    // removed before compressing.
    TFile::Delete(zip);
    TOptionsZip options;
    // Without documents all four options are turned off; otherwise the defaults of TOptionsZip
    // apply.
    if (!ADocuments) options = {false, false, false, false};
    if (!TModuleZip::Compacter(&ABase, ABase.GetChemin(), options, zip, AErreur)) return false;
    NomFichierZip = zip;
    return true;
}

bool TCourrierAssistance::EnvoyerMailAssistance(const TypeParametresSmtp& AParametres,
                                                Ref<IResultat>& AResultat) {
    // Works on a copy, so that the TLS requirement holds for this sending only and the caller's
    // settings stay unchanged.
    TypeParametresSmtp parametres = AParametres;
    // The base holds personal data: never over a clear link.
    if (!NomFichierZip.isEmpty()) parametres.ExigerTls = true;
    TEnvoiCourriersHtml envoi(NomApplication, NomApplication + u' ' + VersionLogiciel);
    TCourrierHtml* courrier = envoi.AjouterCourrierHtml();
    courrier->AjouterDestinataire(u'<' + EMailContact + u'>', TCourrierHtml::TypeDestinataire::Direct);
    courrier->Titre = Objet();
    courrier->SetContenuHtml(CorpsHtml());
    // The attachments are given as pointers to these buffers. They are declared outside the
    // conditional blocks so that they still exist when EnvoyerTout runs.
    QByteArray octetsZip;
    QBuffer zip(&octetsZip);
    if (!NomFichierZip.isEmpty()) {
        // An unreadable archive raises an exception, so the mail does not leave without the base
        // the user asked to send.
        int erreur = 0;
        if (!platform::SystemeFichiers::Courant().LireTout(NomFichierZip, octetsZip, erreur))
            throw Exception(Format(LoadResString(CourrierAssistance_RS_ZipIllisible), {NomFichierZip}));
        zip.open(QIODevice::ReadOnly);
        courrier->AjouterPieceJointe(&zip, TPath::NomFichier(NomFichierZip));
    }
    QBuffer capture;
    if (InclureCaptureEcran && !CaptureEcran.isNull()) {
        capture.open(QIODevice::ReadWrite);
        CaptureEcran.save(&capture, "PNG");
        // Saving leaves the position at the end of the buffer; going back to 0 lets the image be
        // read from its first byte.
        capture.seek(0);
        courrier->AjouterPieceJointe(&capture, u"CaptureEcran.png"_s);
    }
    envoi.EnvoyerTout(parametres, CreerAttenteRetourAsynchrone(), AResultat, nullptr);
    // A missing result counts as a failure, just like a result in error.
    return AResultat && !AResultat->EstErreur();
}

// Returns true only when the mail was sent. Cancelling at any stage, a failed archiving or a
// failed sending returns false.
bool TCourrierAssistance::Lancer() {
    TypeParametresSmtp parametres;
    // Repeats until the settings pass their test. Settings corrected by the user are saved, then
    // obtained and tested again at the next turn, so none are used untested; cancelling the
    // editing ends the request.
    for (;;) {
        try {
            ObtenirParametresSmtp(parametres);
        } catch (const EAbort&) {
            // The settings dialog cancelled: the request is abandoned silently.
            return false;
        }
        const QString erreur = TesterParametresSmtp(parametres, nullptr);
        if (erreur.isEmpty()) break;
        MessageSimple(true,
                      Format(LoadResString(CourrierAssistance_RS_EchecTest), {erreur}) + u" \r\n"_s +
                          LoadResString(CourrierAssistance_RS_CompleterParametres),
                      QString(), MS_Erreur, MS_BoutonsOK);
        if (!TDemandeParametresInternet::EditerParametres(parametres, nullptr)) return false;
        EnregistrerParametresSmtp(parametres);
    }
    TNetBase* base = NetBaseCouranteFichier();
    // A base that is not loaded is treated as no base: Init leaves NomBase empty and the form
    // disables the matching box.
    if (base && !base->EstChargee()) base = nullptr;
    // Declared before the form, hence destroyed after it, because the form keeps a pointer to it.
    TCourrierAssistance courrier;
    courrier.Init(base);
    // The image is null when the clipboard holds none, and the form then disables the capture box.
    // It is set after Init, which does not fill it.
    courrier.CaptureEcran = QGuiApplication::clipboard()->image();
    TFicheEnvoiCourrierAssistance fiche(QApplication::activeWindow());
    fiche.Initialiser(&courrier);
    if (fiche.ShowModal() != mrOk) return false;
    // The user's choice is not enough: the base must also be loaded and have had a file when Init
    // ran.
    if (courrier.AvecBase && base && !courrier.NomBase.isEmpty()) {
        const bool documents = MessageSimple(true, LoadResString(CourrierAssistance_RS_FichiersAnnexes),
                                             LoadResString(CourrierAssistance_RS_EnvoiBase), MS_Question,
                                             MS_BoutonsOuiNon) == MS_ReponseOui;
        QString erreur;
        if (!courrier.ZipperBase(*base, documents, erreur)) {
            // A failed archiving abandons the whole request; the mail is not sent without its
            // base.
            MessageSimple(true, erreur, LoadResString(ArchivageZip_RS_ArchivageImpossible), MS_Erreur,
                          MS_BoutonsOK);
            return false;
        }
    }
    Ref<IResultat> resultat;
    bool envoye = false;
    try {
        envoye = courrier.EnvoyerMailAssistance(parametres, resultat);
    } catch (const Exception& e) {
        // The attachment could not be read: said like a failed sending.
        MessageSimple(true, e.Message(), QString(), MS_Erreur, MS_BoutonsOK);
        return false;
    }
    // Without a result there is no text to show, so the function returns false with no message.
    if (resultat)
        MessageSimple(true, resultat->GetMessage(), QString(), envoye ? MS_Information : MS_Erreur,
                      MS_BoutonsOK);
    return envoye;
}

// --- the form

namespace {

// The label sits 2 pixels below AY, so a label and its field can be given the same AY and still
// line up. The parent widget owns it.
QLabel* Libelle(QWidget* AParent, const QString& ATexte, int AX, int AY, int ALargeur) {
    auto* l = new QLabel(ATexte, AParent);
    l->setGeometry(AX, AY + 2, ALargeur, 17);
    return l;
}

// The parent passed to the constructor owns the control, so the form keeps plain pointers and
// deletes none of them.
template <class T>
T* ChampFiche(QWidget* AParent, const char* ANom, int AX, int AY, int ALargeur, int AHauteur = 21) {
    auto* e = new T(AParent);
    e->setObjectName(QString::fromLatin1(ANom));
    e->setGeometry(AX, AY, ALargeur, AHauteur);
    return e;
}

}  // namespace

TFicheEnvoiCourrierAssistance::TFicheEnvoiCourrierAssistance(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    setObjectName(u"FicheEnvoiCourrierAssistance"_s);
    SetCaption(LoadResString(CourrierAssistance_RS_Titre));
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    // cX is the left edge of the field column and cL its width: 290 + 254 = 544, which leaves 16
    // pixels before the right edge at 560. The telephone row shares that column: the number ends
    // at 400, the two radio buttons run from 408 to 472 and from 474 to 548.
    constexpr int cLargeur = 560, cX = 290, cL = 254;
    SetClientWidth(cLargeur);
    SetClientHeight(470);
    QWidget* c = Client();
    Libelle(c, LoadResString(CourrierAssistance_RS_NomEtablissement), 10, 10, 270);
    EditNomEtablissement = ChampFiche<TKXbsSkinEdit>(c, "EditNomEtablissement", cX, 10, cL);
    // Left empty here because its text includes the client number, known only once Initialiser
    // receives the request.
    LabelNomExpediteur = Libelle(c, QString(), 10, 36, 278);
    EditNomExpediteur = ChampFiche<TKXbsSkinEdit>(c, "EditNomExpediteur", cX, 36, cL);
    Libelle(c, LoadResString(CourrierAssistance_RS_Telephone) + u" *"_s, 10, 62, 270);
    EditTelephone = ChampFiche<TKXbsSkinEdit>(c, "EditTelephone", cX, 62, 110);
    RBDirect = ChampFiche<TKXSkinRadioButton>(c, "RBDirect", cX + 118, 62, 64);
    RBDirect->SetCaption(LoadResString(CourrierAssistance_RS_Direct));
    RBStandard = ChampFiche<TKXSkinRadioButton>(c, "RBStandard", cX + 184, 62, 74);
    RBStandard->SetCaption(LoadResString(CourrierAssistance_RS_Standard));
    Libelle(c, LoadResString(CourrierAssistance_RS_Contact), 10, 88, 270);
    EditContact = ChampFiche<TKXbsSkinEdit>(c, "EditContact", cX, 88, cL);
    Libelle(c, LoadResString(CourrierAssistance_RS_MailDest) + u" *"_s, 10, 114, 270);
    EditEmailDest = ChampFiche<TKXbsSkinEdit>(c, "EditEmailDest", cX, 114, cL);
    CBAvecBase = ChampFiche<TKXSkinCheckBox>(c, "CBAvecBase", 10, 144, 240);
    CBAvecBase->SetCaption(LoadResString(CourrierAssistance_RS_AvecBase));
    EditNomFichier = ChampFiche<TKXbsSkinEdit>(c, "EditNomFichier", cX, 144, cL);
    // Shows which base would go; the name comes from the open base and LireChamps does not read it
    // back.
    EditNomFichier->setReadOnly(true);
    LabelDonneesPersonnelles =
        Libelle(c, LoadResString(CourrierAssistance_RS_DonneesPersonnelles), 10, 168, 540);
    LabelDonneesPersonnelles->setWordWrap(true);
    LabelDonneesPersonnelles->setFixedHeight(32);
    Libelle(c, LoadResString(CourrierAssistance_RS_Description) + u" *"_s, 10, 204, 300);
    MemoDescription = ChampFiche<TKXSkinMemo>(c, "MemoDescription", 10, 226, cLargeur - 20, 160);
    CBAvecCaptureEcran = ChampFiche<TKXSkinCheckBox>(c, "CBAvecCaptureEcran", 10, 392, 540);
    CBAvecCaptureEcran->SetCaption(
        u"Insérer la capture écran (Vous pouvez faire une capture à tout moment avec "
        u"[Ctrl + Impr. écran])"_s);
    Libelle(c, LoadResString(CourrierAssistance_RS_Obligatoire), 10, 440, 360);
    BtnAnnuler = ChampFiche<TKXbsSkinButton>(c, "BtnAnnuler", cLargeur - 172, 436, 78, 26);
    BtnAnnuler->SetCaption(LoadResString(CourrierAssistance_RS_Annuler));
    BtnAnnuler->ModalResult = mrCancel;
    BtnAnnuler->Cancel = true;
    // Unlike the cancel button it gets no ModalResult: BtnValiderClick closes the form itself, and
    // only when the fields pass the checks.
    BtnValider = ChampFiche<TKXbsSkinButton>(c, "BtnValider", cLargeur - 88, 436, 78, 26);
    BtnValider->SetCaption(LoadResString(CourrierAssistance_RS_Envoyer));
    BtnValider->OnClick = [this] { BtnValiderClick(); };
    // Leaving the field stores the number without spaces, then shows it padded again. FCourrier is
    // null until Initialiser has run, hence the test.
    QObject::connect(EditTelephone, &QLineEdit::editingFinished, this, [this] {
        if (!FCourrier) return;
        FCourrier->SetTelephone(EditTelephone->text());
        EditTelephone->setText(TCourrierAssistance::FormatageTelephonePourAffichage(FCourrier->Telephone));
    });
    // The personal data notice is shown only while the base is to be sent.
    CBAvecBase->OnClick = [this](QObject*) { LabelDonneesPersonnelles->setVisible(CBAvecBase->Checked()); };
    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(this, 0);
}

// Keeps the pointer without taking ownership; must be called before the form is shown, since
// validation does nothing without a request.
void TFicheEnvoiCourrierAssistance::Initialiser(TCourrierAssistance* ACourrier) {
    FCourrier = ACourrier;
    const TCourrierAssistance& r = *ACourrier;
    EditNomEtablissement->setText(r.NomEtablissement);
    EditNomExpediteur->setText(r.NomExpediteur);
    EditTelephone->setText(TCourrierAssistance::FormatageTelephonePourAffichage(r.Telephone));
    EditContact->setText(r.NomContact);
    EditEmailDest->setText(r.EMailContact);
    EditNomFichier->setText(r.NomBase);
    MemoDescription->setPlainText(r.Description.join(u'\n'));
    RBDirect->SetCheckedSansClic(r.TelephoneDirect);
    RBStandard->SetCheckedSansClic(!r.TelephoneDirect);
    const bool base = !r.NomBase.isEmpty();
    // Without a base the box is unticked and disabled, so LireChamps will read AvecBase as false
    // whatever Init had set.
    CBAvecBase->SetCheckedSansClic(r.AvecBase && base);
    CBAvecBase->setEnabled(base);
    // SetCheckedSansClic does not go through OnClick, so the notice has to be brought in line with
    // the box here.
    LabelDonneesPersonnelles->setVisible(r.AvecBase && base);
    LabelNomExpediteur->setText(LoadResString(CourrierAssistance_RS_NomExpediteur) + u" ("_s +
                                LoadResString(CourrierAssistance_RS_RefClient) + u' ' + r.NumeroClient +
                                u") : *"_s);
    // Starts unticked whatever the request says, so the clipboard image leaves only if the user
    // ticks the box.
    CBAvecCaptureEcran->SetCheckedSansClic(false);
    CBAvecCaptureEcran->setEnabled(!r.CaptureEcran.isNull());
}

// Copies the fields into the request; FCourrier must not be null, which BtnValiderClick checks
// first. NomBase and CaptureEcran are not editable and stay as they were.
void TFicheEnvoiCourrierAssistance::LireChamps() {
    TCourrierAssistance& r = *FCourrier;
    r.NomEtablissement = EditNomEtablissement->text();
    r.NomExpediteur = EditNomExpediteur->text();
    r.SetTelephone(EditTelephone->text());
    r.NomContact = EditContact->text();
    r.EMailContact = EditEmailDest->text();
    const QString description = MemoDescription->toPlainText();
    // Splitting an empty text would give a list holding one empty line, so that case is set to an
    // empty list.
    r.Description = description.isEmpty() ? QStringList() : description.split(u'\n');
    r.TelephoneDirect = RBDirect->Checked();
    r.AvecBase = CBAvecBase->Checked();
    r.InclureCaptureEcran = CBAvecCaptureEcran->Checked();
}

// The fields are copied before they are checked, since the check reads the request and not the
// controls. On failure the form stays open with its contents, and the user can correct them and
// validate again.
void TFicheEnvoiCourrierAssistance::BtnValiderClick() {
    if (!FCourrier) return;
    LireChamps();
    using E = TCourrierAssistance::TypeErreurConformiteInfos;
    const E erreur = FCourrier->VerificationConformiteInfos();
    if (erreur == E::TECIAucun) {
        done(mrOk);
        return;
    }
    // The casts give the branches a common type, as the controls are of different classes. The
    // last branch covers the remaining error, the missing e-mail address.
    QWidget* focus = erreur == E::TECIBase            ? static_cast<QWidget*>(EditNomFichier)
                     : erreur == E::TECIDescription   ? static_cast<QWidget*>(MemoDescription)
                     : erreur == E::TECINomExpediteur ? EditNomExpediteur
                     : erreur == E::TECITelephone     ? EditTelephone
                                                      : EditEmailDest;
    focus->setFocus();
    // A base file that has disappeared gets its own message; the other errors are all empty
    // required fields and share one.
    MessageSimple(true,
                  LoadResString(erreur == E::TECIBase ? CourrierAssistance_RS_BaseInexistante
                                                      : CourrierAssistance_RS_ChampObligatoire),
                  LoadResString(CourrierAssistance_RS_EnvoiImpossible), MS_Erreur, MS_BoutonsOK);
}

}  // namespace orv
