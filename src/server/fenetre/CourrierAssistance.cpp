/*
 * Asks the person for a support question and sends it as an HTML e-mail, with a zipped base and a
 * screen capture as optional attachments. Each Lancer runs the same chain: the SMTP settings are
 * tested, a request object is filled by Init, a modal form edits it in place, then the letter is
 * built and sent behind a wait window. The request object is the shared state: the form writes its
 * fields, ZipperBase sets NomFichierZip, and the sending reads both. A filled NomFichierZip is
 * what attaches the archive and demands TLS, so it has to be set before the sending. The request
 * also owns the temporary folder that holds the zip and must live until the sending has returned.
 */
#include "server/fenetre/CourrierAssistance.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

#include "foundation/application/JournauxEvenements.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/FluxTexte.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "messaging/CommandeFichierProfils.h"
#include "messaging/EnvoiCourriersHtml.h"
#include "messaging/GestionnaireSMS.h"
#include "messaging/Mime.h"
#include "messaging/ParametresInternet.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/NetBase.h"
#include "placement/model/JournalOperationsCours.h"
#include "platform/Fichiers.h"
#include "platform/Zip.h"
#include "server/ApplicationServeur.h"
#include "server/ArchivageZip.h"
#include "server/CompresseurZip.h"
#include "server/GestionnaireFichier.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/SkinMemo.h"
#include "ui/kit/forms/Patience.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/workspace/DialoguesFichiers.h"

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// Internet mail limits a line to 998 characters, its closing CRLF not counted.
constexpr int cLongueurLigneMax = 998;

// Only the value is escaped. The label enters the markup as it stands, so callers must pass text
// that is already valid HTML.
QString Ligne(const QString& ALibelle, const QString& AValeur) {
    return u"   <TR>\r\n      <TD>"_s + ALibelle + u"</TD>\r\n      <TD><B>"_s +
           EchapperCaracteresXml(AValeur, false) + u"</B></TD>\r\n   </TR>\r\n"_s;
}

QString Table(const QString& ALignes) {
    return u"<Table>\r\n"_s + ALignes + u"</Table>\r\n"_s;
}

// Lines longer than SMTP carries, each cut at its last blank before the limit.
QString CouperLignesLongues(const QString& ATexte) {
    // The split keeps each CRLF-ended line apart, so the limit is counted anew for each one rather
    // than over the whole text.
    QStringList lignes = ATexte.split(u"\r\n"_s);
    for (QString& l : lignes) l = CouperLignes(l, u"\r\n"_s, cLongueurLigneMax);
    return lignes.join(u"\r\n"_s);
}

// The controller's users and profiles file, asked over its link; nothing without the link
// or when the answer is an error or empty. Only the file name of the answer is kept: the
// name comes from the peer.
void AjouterFichierProfils(IInterlocuteur* AControleur, TCompresseurZipServeur& ACompresseur) {
    // Like the two helpers after it, this one returns nothing: an extra that cannot be had is left
    // out without failing the archive.
    if (!AControleur) return;
    TCommandeFichierProfils commande(AControleur);
    if (commande.Executer(TComportementSynchrone::Classe(), 0)) return;
    // Dropping the folders keeps an entry such as "a/b/x.dat" down to "x.dat". A bare ".." can
    // survive that step, hence its own test on the next line.
    const QString nom = TPath::NomFichier(commande.NomFichier);
    if (nom.isEmpty() || nom == u".."_s || commande.Contenu().Size() == 0) return;
    ACompresseur.AjouterFichierDepuisStream(nom, commande.Contenu(), false);
}

// The open base's course-operation journal, when the base keeps one, each file under its
// own name.
void AjouterJournalOperationsCours(TCompresseurZipServeur& ACompresseur) {
    if (!TCourrierAssistanceClientServeurOV::BaseChargee()) return;
    // BaseChargee has just shown that the current base is not null. The cast gives null for a base
    // of another kind, and the combined test below then leaves.
    auto* base = dynamic_cast<TBaseXiOV*>(NetBaseCouranteFichier()->BaseXi());
    const TParametresConfiguration* parametres = base ? base->Objet<TParametresConfiguration>() : nullptr;
    const Ref<IJournalisationOperationCours> journal = GetJournalisationOperationCours();
    if (!parametres || !parametres->ConserverTrace() || !journal) return;
    const std::unique_ptr<TListeFichiers> fichiers = journal->ListerFichiersJournaux();
    for (int i = 0; i < fichiers->Count(); ++i) {
        const TypeItemListeFichier& f = (*fichiers)[i];
        if (!f.Stream) continue;
        // The stream may stand anywhere after earlier use, and readAll starts from the current
        // position, so without the rewind the entry could be cut short or empty.
        f.Stream->seek(0);
        const QByteArray octets = f.Stream->readAll();
        // The content is copied into a TMemoryStream, the kind of stream handed to the archive
        // here.
        TMemoryStream flux;
        flux.Write(octets.constData(), octets.size());
        ACompresseur.AjouterFichierDepuisStream(f.NomFichierComplet, flux, true);
    }
}

// A copy of the server's journal, "ServerJournal.log" in the request's private folder.
void AjouterJournalServeur(const QString& ADossier, TCompresseurZipServeur& ACompresseur) {
    const Ref<IJournauxEvenements> journaux = GetJournauxEvenements();
    // Without the journal service the name stays empty, and the next test treats that like a
    // journal whose file does not exist.
    const QString journal = journaux ? journaux->GetNomFichierJournal(GJE_HTML) : QString();
    if (journal.isEmpty() || !TFile::Exists(journal)) return;
    platform::SystemeFichiers& fs = platform::SystemeFichiers::Courant();
    QByteArray octets;
    int erreur = 0;
    // The copy is written in the request's folder, so the destructor's recursive delete removes it
    // too.
    const QString copie = ADossier + u"/ServerJournal.log"_s;
    if (!fs.LireTout(TPath::VersDisque(journal), octets, erreur) ||
        !fs.EcrireEnRemplacant(copie, octets.constData(), octets.size(), platform::cDroitsFichierPrive,
                               erreur))
        return;
    ACompresseur.AjouterFichier(copie, true, QString());
}

}  // namespace

// The folder name is empty when the folder could not be made. That is not an error here:
// ZipperBase reports it, and a request without a base can still be sent.
TCourrierAssistance::TCourrierAssistance()
    : FRepertoireTemp(platform::CreerDossierTemporairePrive(QStringLiteral("SAV-"))) {}

TCourrierAssistance::~TCourrierAssistance() {
    // The delete is recursive and takes the zip and the journal copy with it. The empty test keeps
    // it from running on an empty path.
    if (!FRepertoireTemp.isEmpty()) TDirectory::Delete(FRepertoireTemp, true);
}

// Resets the request before the form opens. CaptureEcran is left alone because Questionner
// replaces it from the clipboard each time.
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
    // The untrimmed name stays in NomApplication for the subject and the sender, while the
    // letter's heading uses this trimmed one.
    TitreApplication = version.NomApplication.trimmed();
    EMailContact = QString::fromUtf16(TypeConfigurationPasserelleSMS::cAdresseAssistance);
    // A base that has never been saved has no file to zip, so NomBase then stays empty and the
    // form opens without a base.
    if (ABaseOuverte && TFile::Exists(ABaseOuverte->GetChemin())) NomBase = ABaseOuverte->GetChemin();
}

// Stores the number without blanks, which also undoes the padding of
// FormatageTelephonePourAffichage. Other separators are kept: "12 34.56" becomes "1234.56".
void TCourrierAssistance::SetTelephone(const QString& ATelephone) {
    Telephone = ATelephone;
    Telephone.remove(u' ');
}

// Adds a blank after each second character: "12345" gives "12 34 5", and "123456" gives "12 34 56
// " with a blank at its end.
QString TCourrierAssistance::TelephoneParPaires() const {
    const QString t = Telephone.trimmed();
    QString r;
    for (qsizetype i = 0; i < t.size(); ++i) {
        r += t[i];
        if (i % 2 == 1) r += u' ';
    }
    return r;
}

// Pads on the right to 12 characters: a number of 10 digits gets two blanks, and a longer text is
// returned whole. An empty number would become 12 blanks, so that result is turned back into an
// empty text.
QString TCourrierAssistance::FormatageTelephonePourAffichage(const QString& ATelephone) {
    const QString r = ATelephone.leftJustified(12, u' ');
    return r == QString(12, u' ') ? QString() : r;
}

// Returns the first failure only, and BtnValiderClick uses it to choose the field that gets the
// focus. An empty NomBase is accepted, since a question may go without a base.
TCourrierAssistance::TypeErreurConformiteInfos TCourrierAssistance::VerificationConformiteInfos() const {
    using E = TypeErreurConformiteInfos;
    if (!NomBase.isEmpty() && !TFile::Exists(NomBase)) return E::TECIBase;
    // The lines are joined before trimming, so a description made only of blank lines counts as
    // empty.
    if (Description.join(QString()).trimmed().isEmpty()) return E::TECIDescription;
    if (NomExpediteur.isEmpty()) return E::TECINomExpediteur;
    if (Telephone.isEmpty()) return E::TECITelephone;
    if (EMailContact.isEmpty()) return E::TECIEmail;
    return E::TECIAucun;
}

// Gives a text of the form "Application - Client : number - SAV", used both as the mail's subject
// and as the title of its HTML page.
QString TCourrierAssistance::Objet() const {
    return NomApplication + u" - "_s + LoadResString(CourrierAssistance_RS_Client) + u" : "_s + NumeroClient +
           u" - "_s + LoadResString(CourrierAssistance_RS_Sav);
}

// Builds the page from top to bottom: contact, sender, software version, description. The contact
// and the establishment are optional and their rows are left out when empty. The values shown in
// rows are escaped by Ligne, the heading and the description here.
QString TCourrierAssistance::CorpsHtml() const {
    QString corps = TCourrierHtml::DebutHTML(Objet());
    if (!NomContact.isEmpty()) corps += Table(Ligne(u"Contact :"_s, NomContact)) + u"<br>\r\n"_s;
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
    // The order of these steps matters. Escaping comes first, or the "&" of the entities that
    // replace non-ASCII characters would itself be escaped. The line breaks become HTML after
    // that, or their tags would be shown as text.
    description = RemplacerCaracteresNonEncodables(EchapperCaracteresXml(description, false),
                                                   TEncoding::ASCII(), EntitesHtml());
    description = u"<B>"_s + SautsDeLigneEnHtml(description) + u"</B>\r\n"_s;
    // The cutting comes last because entities and tags lengthen the lines: a line under the limit
    // as typed can exceed it once converted.
    corps += u"<B>"_s + CouperLignesLongues(description) + u"</B>\r\n"_s;
    return corps + TCourrierHtml::FinHTML();
}

// Builds one letter with up to two attachments and waits for its outcome. Throws when the zip
// cannot be read, which EnvoyerEtInformer turns into a message.
bool TCourrierAssistance::EnvoyerMailAssistance(const TypeParametresSmtp& AParametres,
                                                Ref<IResultat>& AResultat) {
    // Works on a copy so that the TLS demand applies to this sending alone and the caller's
    // settings stay as they were.
    TypeParametresSmtp parametres = AParametres;
    // The base holds personal data: never over a clear link.
    if (!NomFichierZip.isEmpty()) parametres.ExigerTls = true;
    TEnvoiCourriersHtml envoi(NomApplication, NomApplication + u' ' + VersionLogiciel);
    TCourrierHtml* courrier = envoi.AjouterCourrierHtml();
    courrier->AjouterDestinataire(u'<' + EMailContact + u'>', TCourrierHtml::TypeDestinataire::Direct);
    courrier->Titre = Objet();
    courrier->SetContenuHtml(CorpsHtml());
    // The letter receives pointers to the buffers, so the bytes and both buffers are declared at
    // function level, outside the tests, and still exist when EnvoyerTout runs.
    QByteArray octetsZip;
    QBuffer zip(&octetsZip);
    if (!NomFichierZip.isEmpty()) {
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
        // Saving the picture leaves the position at the end of the buffer. Without the return to
        // the start, a reader would find nothing to attach.
        capture.seek(0);
        courrier->AjouterPieceJointe(&capture, u"CaptureEcran.png"_s);
    }
    envoi.EnvoyerTout(parametres, CreerAttenteRetourAsynchrone(), AResultat, nullptr);
    // A missing result counts as a failure, so true guarantees the caller a result that it can
    // show.
    return AResultat && !AResultat->EstErreur();
}

// Loads the settings, then loops over obtaining, testing and correcting them. The loop ends in two
// ways: a successful test gives true, and giving up in a dialog gives false. AParametres then
// holds the settings that passed.
bool TCourrierAssistance::VerificationConnectionInternet(TypeParametresSmtp& AParametres) {
    ChargerParametresSmtp(AParametres);
    if (AParametres.SontIncomplets())
        MessageSimple(true, LoadResString(CourrierAssistance_RS_PourquoiParametres),
                      LoadResString(CourrierAssistance_RS_Titre), MS_Information, MS_BoutonsOK);
    for (;;) {
        try {
            ObtenirParametresSmtp(AParametres);
        } catch (const EAbort&) {
            // The settings dialog cancelled: the request is abandoned silently.
            return false;
        }
        QString erreur;
        Patienter(LoadResString(CourrierAssistance_RS_VerificationConnexion),
                  [&] { erreur = TesterParametresSmtp(AParametres, nullptr); });
        // TesterParametresSmtp reports through its text: empty means that the connection worked,
        // anything else is the reason shown to the person.
        if (erreur.isEmpty()) return true;
        MessageSimple(true,
                      Format(LoadResString(CourrierAssistance_RS_EchecTest), {erreur}) + u" \r\n"_s +
                          LoadResString(CourrierAssistance_RS_CompleterParametres),
                      QString(), MS_Erreur, MS_BoutonsOK);
        if (!EditerParametresSmtp(AParametres, nullptr)) return false;
        // The corrected settings are stored before the next test, so they remain saved even if
        // that test fails or the person then gives up.
        EnregistrerParametresSmtp(AParametres);
    }
}

bool TCourrierAssistance::Questionner(bool AChoixFichier) {
    // The clipboard is read before Initialiser, which enables the capture's check box only when
    // this image is not null. A clipboard without a picture gives a null image.
    CaptureEcran = QGuiApplication::clipboard()->image();
    TFicheEnvoiCourrierAssistance fiche(QApplication::activeWindow());
    // The form works directly on this object and makes no copy, so a cancelled form may already
    // have changed some fields, NomBase for instance. Callers must drop the request when this
    // returns false.
    fiche.Initialiser(this);
    fiche.AfficherChoixFichier(AChoixFichier);
    return fiche.ShowModal() == mrOk;
}

// Shows one message for the outcome, either the exception's text or the result's. When no result
// came back, it returns false without a message.
bool TCourrierAssistance::EnvoyerEtInformer(const TypeParametresSmtp& AParametres) {
    Ref<IResultat> resultat;
    bool envoye = false;
    try {
        // The sending turns the loop until the server has answered: a wait window says so.
        VueModele().Patienter(LoadResString(CourrierAssistance_RS_EnvoiEnCours),
                              [&](IProgression&) { envoye = EnvoyerMailAssistance(AParametres, resultat); });
    } catch (const Exception& e) {
        // The attachment could not be read: said like a failed sending.
        MessageSimple(true, e.Message(), QString(), MS_Erreur, MS_BoutonsOK);
        return false;
    }
    if (resultat)
        MessageSimple(true, resultat->GetMessage(), QString(), envoye ? MS_Information : MS_Erreur,
                      MS_BoutonsOK);
    return envoye;
}

bool TCourrierAssistanceOV::Lancer() {
    TypeParametresSmtp parametres;
    // The settings are tested before the form opens, so nobody types a question before the mail
    // server has answered.
    if (!VerificationConnectionInternet(parametres)) return false;
    TCourrierAssistanceOV courrier;
    courrier.Init(nullptr);
    // Must follow Init, which sets AvecBase to true.
    courrier.AvecBase = false;
    if (!courrier.Questionner(false)) return false;
    return courrier.EnvoyerEtInformer(parametres);
}

// A loaded base is not enough: it must also have a path whose file still exists, because the
// archive is made from a file.
bool TCourrierAssistanceClientServeurOV::BaseChargee() {
    TNetBase* base = NetBaseCouranteFichier();
    return base && base->EstChargee() && !base->GetChemin().isEmpty() && TFile::Exists(base->GetChemin());
}

// Runs the request from the settings to the sending. False covers a person who gave up as well as
// an archive or a sending that failed.
bool TCourrierAssistanceClientServeurOV::Lancer(const TypeAppelant& AAppelant, IInterlocuteur* AControleur) {
    TypeParametresSmtp parametres;
    if (!VerificationConnectionInternet(parametres)) return false;
    TNetBase* ouverte = BaseChargee() ? NetBaseCouranteFichier() : nullptr;
    TCourrierAssistanceClientServeurOV courrier;
    courrier.Init(ouverte);
    if (!courrier.Questionner(true)) return false;
    // The file is tested again because it may have gone since the form was validated. In that case
    // the letter leaves without an archive.
    if (courrier.AvecBase && !courrier.NomBase.isEmpty() && TFile::Exists(courrier.NomBase)) {
        // Canonical paths are compared so that two spellings of one file still match the open
        // base. A null choisie tells ZipperBase to work from the file alone.
        TNetBase* choisie =
            ouverte && TPath::Canonique(ouverte->GetChemin()) == TPath::Canonique(courrier.NomBase) ? ouverte
                                                                                                    : nullptr;
        // The zip is read from the file: the open base's changes go there first. An
        // unchanged base is not written again, its file already holds it.
        if (choisie && choisie->EstBaseModifiee())
            CreerGestionnaireFichier(QString(), choisie, AAppelant)->Enregistrer();
        // Asked before the wait window opens, since the answer decides what ZipperBase puts in the
        // archive.
        courrier.AvecDocumentsJoints =
            MessageSimple(true, LoadResString(CourrierAssistance_RS_FichiersAnnexes),
                          LoadResString(CourrierAssistance_RS_EnvoiBase), MS_Question,
                          MS_BoutonsOuiNon) == MS_ReponseOui;
        QString erreur;
        bool zippe = false;
        Patienter(LoadResString(ArchivageZip_RS_CompactageEnCours),
                  [&] { zippe = courrier.ZipperBase(choisie, AControleur, erreur); });
        // A failed archive ends the whole request: the reason is shown and no letter is sent.
        if (!zippe) {
            MessageSimple(true, erreur, LoadResString(ArchivageZip_RS_ArchivageImpossible), MS_Erreur,
                          MS_BoutonsOK);
            return false;
        }
    }
    return courrier.EnvoyerEtInformer(parametres);
}

// Puts the base in the archive first, then the optional extras, and writes the file last. Only the
// base and the final writing can make it return false with a message; the helpers skip what they
// cannot add.
bool TCourrierAssistanceClientServeurOV::ZipperBase(TNetBase* ABaseOuverte, IInterlocuteur* AControleur,
                                                    QString& AErreur) {
    // Cleared first and set again only after the archive is written, so no failure leaves a name
    // that EnvoyerMailAssistance would try to attach.
    NomFichierZip.clear();
    if (FRepertoireTemp.isEmpty()) {
        AErreur = LoadResString(CourrierAssistance_RS_DossierTemporaire);
        return false;
    }
    const QString base = ABaseOuverte ? ABaseOuverte->GetChemin() : NomBase;
    // The archive takes the base's name with its last extension replaced: "Ecole.orv" gives
    // "Ecole.zip".
    const QString nom = TPath::NomSansDerniereExtension(TPath::NomFichier(base)) + u".zip"_s;
    const QString zip = FRepertoireTemp + u'/' + ChaineVersNomFichier(nom);
    // Removes the archive of an earlier call on the same request, which would bear the same name.
    TFile::Delete(zip);
    try {
        // The writer is declared before the compressor built on it, so it is destroyed after it.
        platform::TEcritureZip ecriture;
        TCompresseurZipServeur compresseur(ecriture);
        compresseur.SetNomFichierZip(zip);
        if (!TModuleZip::AjouterBase(ABaseOuverte, base, compresseur, AErreur)) return false;
        AjouterFichierProfils(AControleur, compresseur);
        AjouterJournalOperationsCours(compresseur);
        AjouterJournalServeur(FRepertoireTemp, compresseur);
        if (AvecDocumentsJoints) {
            // Set only now, after the base, the profiles and the journals have been added, so it
            // is in force for the documents alone.
            compresseur.BaseDirectory = TPath::Dossier(base);
            int nombre = 0;
            compresseur.AjouterFichiersAvecFiltre(TModuleZip::DossierDocuments(base), u"*.*"_s, true,
                                                  {u"Journaux"_s}, nombre);
        }
        if (!ecriture.Enregistrer(TPath::VersDisque(compresseur.NomFichierZip()), AErreur)) return false;
        // From here on the request counts as having an attachment, and its sending demands TLS.
        NomFichierZip = compresseur.NomFichierZip();
        return true;
    } catch (const std::bad_alloc&) {
        // Running out of memory is passed on rather than shown as an archive error. This handler
        // must stand before the next one, since std::bad_alloc derives from std::exception.
        throw;
    } catch (const std::exception& e) {
        // The archive is dropped with its writer: the request goes without it, said.
        AErreur = MessageDe(e);
        return false;
    }
}

// --- the form

namespace {

// A label of 17 pixels placed 2 lower is centred on a field of 21 at the same AY: 2 + 17 + 2 = 21.
// The parent widget owns the label.
QLabel* Libelle(QWidget* AParent, const QString& ATexte, int AX, int AY, int ALargeur) {
    auto* l = new QLabel(ATexte, AParent);
    l->setGeometry(AX, AY + 2, ALargeur, 17);
    return l;
}

// Used both to lay out the form and to move its lower part in AfficherChoixFichier. The two must
// agree, or hiding the panel would leave a gap or an overlap.
constexpr int cHauteurChoixFichier = 64;

// Creates a control owned by AParent, so nothing here deletes it. T needs a constructor that takes
// the parent widget.
template <class T>
T* ChampFiche(QWidget* AParent, const char* ANom, int AX, int AY, int ALargeur, int AHauteur = 21) {
    auto* e = new T(AParent);
    e->setObjectName(QString::fromLatin1(ANom));
    e->setGeometry(AX, AY, ALargeur, AHauteur);
    return e;
}

}  // namespace

// Lays out the form at fixed positions, with the file choice shown, which is the state
// FChoixFichier starts from. The fields stay empty and FCourrier null until Initialiser is called.
TFicheEnvoiCourrierAssistance::TFicheEnvoiCourrierAssistance(QWidget* AOwner) : TKXSkinFormArrondie(AOwner) {
    setObjectName(u"FicheEnvoiCourrierAssistance"_s);
    SetCaption(LoadResString(CourrierAssistance_RS_Titre));
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    // The fields start at 290 and are 254 wide, so they end at 544 and leave 16 pixels on the
    // right of the 560.
    constexpr int cLargeur = 560, cX = 290, cL = 254;
    SetClientWidth(cLargeur);
    SetClientHeight(470);
    QWidget* c = Client();
    Libelle(c, LoadResString(CourrierAssistance_RS_NomEtablissement), 10, 10, 270);
    EditNomEtablissement = ChampFiche<TKXbsSkinEdit>(c, "EditNomEtablissement", cX, 10, cL);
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
    // The file choice, which the form loses without a base.
    PanelChoixFichier = ChampFiche<QWidget>(c, "PanelChoixFichier", 0, 140, cLargeur, cHauteurChoixFichier);
    CBAvecBase = ChampFiche<TKXSkinCheckBox>(PanelChoixFichier, "CBAvecBase", 10, 4, 240);
    CBAvecBase->SetCaption(LoadResString(CourrierAssistance_RS_AvecBase));
    // The box is 168 wide and ends at 458. The button starts at 464 and ends at 544, in line with
    // the other fields.
    EditNomFichier = ChampFiche<TKXbsSkinEdit>(PanelChoixFichier, "EditNomFichier", cX, 4, cL - 86);
    BtnParcourir = ChampFiche<TKXbsSkinButton>(PanelChoixFichier, "BtnParcourir", cX + cL - 80, 2, 80, 25);
    BtnParcourir->SetCaption(LoadResString(CourrierAssistance_RS_Parcourir));
    BtnParcourir->OnClick = [this] { BtnParcourirClick(); };
    LabelDonneesPersonnelles =
        Libelle(PanelChoixFichier, LoadResString(CourrierAssistance_RS_DonneesPersonnelles), 10, 28, 540);
    LabelDonneesPersonnelles->setWordWrap(true);
    LabelDonneesPersonnelles->setFixedHeight(32);
    // With the file choice shown, this panel starts at 204 and is 266 high, which fills the form
    // down to 470. What must move with the file choice has to be a child of this panel.
    PanelBas = ChampFiche<QWidget>(c, "PanelBas", 0, 140 + cHauteurChoixFichier, cLargeur,
                                   470 - 140 - cHauteurChoixFichier);
    Libelle(PanelBas, LoadResString(CourrierAssistance_RS_Description) + u" *"_s, 10, 0, 300);
    MemoDescription = ChampFiche<TKXSkinMemo>(PanelBas, "MemoDescription", 10, 22, cLargeur - 20, 160);
    PanelCaptureDEcran = ChampFiche<QWidget>(PanelBas, "PanelCaptureDEcran", 0, 186, cLargeur, 26);
    CBAvecCaptureEcran = ChampFiche<TKXSkinCheckBox>(PanelCaptureDEcran, "CBAvecCaptureEcran", 10, 2, 540);
    CBAvecCaptureEcran->SetCaption(
        u"Insérer la capture écran (Vous pouvez faire une capture à tout moment avec "
        u"[Ctrl + Impr. écran])"_s);
    Libelle(PanelBas, LoadResString(CourrierAssistance_RS_Obligatoire), 10, 236, 360);
    BtnAnnuler = ChampFiche<TKXbsSkinButton>(PanelBas, "BtnAnnuler", cLargeur - 172, 232, 78, 26);
    BtnAnnuler->SetCaption(LoadResString(CourrierAssistance_RS_Annuler));
    BtnAnnuler->ModalResult = mrCancel;
    BtnAnnuler->Cancel = true;
    BtnValider = ChampFiche<TKXbsSkinButton>(PanelBas, "BtnValider", cLargeur - 88, 232, 78, 26);
    BtnValider->SetCaption(LoadResString(CourrierAssistance_RS_Envoyer));
    // No ModalResult is set, unlike on BtnAnnuler: BtnValiderClick closes the form itself once the
    // fields pass.
    BtnValider->OnClick = [this] { BtnValiderClick(); };
    QObject::connect(EditTelephone, &QLineEdit::editingFinished, this, [this] {
        // The field may be left before Initialiser has supplied a request.
        if (!FCourrier) return;
        FCourrier->SetTelephone(EditTelephone->text());
        EditTelephone->setText(TCourrierAssistance::FormatageTelephonePourAffichage(FCourrier->Telephone));
    });
    QObject::connect(EditNomFichier, &QLineEdit::editingFinished, this, [this] { EditNomFichierExit(); });
    // This covers the person's clicks. Code that sets the box itself calls AfficherBase afterwards
    // to refresh the label.
    CBAvecBase->OnClick = [this](QObject*) { LabelDonneesPersonnelles->setVisible(CBAvecBase->Checked()); };
    // Comes last so that all the controls already exist when the skin is applied to the form.
    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(this, 0);
}

// Copies the request into the controls. ACourrier must not be null and must outlive the form,
// which keeps the pointer without owning it. AOptions is a set of bits: the default, 2, shows the
// capture's panel and leaves the file box editable.
void TFicheEnvoiCourrierAssistance::Initialiser(TCourrierAssistance* ACourrier, int AOptions) {
    FCourrier = ACourrier;
    FOptions = AOptions;
    const TCourrierAssistance& r = *ACourrier;
    EditNomEtablissement->setText(r.NomEtablissement);
    EditNomExpediteur->setText(r.NomExpediteur);
    EditTelephone->setText(TCourrierAssistance::FormatageTelephonePourAffichage(r.Telephone));
    EditContact->setText(r.NomContact);
    EditEmailDest->setText(r.EMailContact);
    const bool imposee = (AOptions & cBaseImposee) != 0;
    EditNomFichier->setReadOnly(imposee);
    BtnParcourir->setEnabled(!imposee);
    BtnParcourir->setVisible(!imposee);
    PanelCaptureDEcran->setVisible((AOptions & cAvecCaptureEcran) != 0);
    // An imposed base shows only its file name, without the folder. That text is no longer a
    // usable path, which is why EditNomFichierExit and LireChamps do not read it back.
    EditNomFichier->setText(imposee ? TPath::NomFichier(r.NomBase) : r.NomBase);
    MemoDescription->setPlainText(r.Description.join(u'\n'));
    RBDirect->SetCheckedSansClic(r.TelephoneDirect);
    RBStandard->SetCheckedSansClic(!r.TelephoneDirect);
    CBAvecBase->SetCheckedSansClic(r.AvecBase && !r.NomBase.isEmpty());
    // Called after the check box is set, as it clears the box again when the base's file does not
    // exist.
    AfficherBase();
    LabelNomExpediteur->setText(LoadResString(CourrierAssistance_RS_NomExpediteur) + u" ("_s +
                                LoadResString(CourrierAssistance_RS_RefClient) + u' ' + r.NumeroClient +
                                u") : *"_s);
    // The capture is never preselected: the person has to tick it, and can do so only when the
    // clipboard held a picture.
    CBAvecCaptureEcran->SetCheckedSansClic(false);
    CBAvecCaptureEcran->setEnabled(!r.CaptureEcran.isNull());
}

void TFicheEnvoiCourrierAssistance::AfficherChoixFichier(bool AVisible) {
    PanelChoixFichier->setVisible(AVisible);
    // A second call with the same value must not shift the form again. The state is kept in
    // FChoixFichier because isVisible() is false for any child while the form itself is not shown.
    if (AVisible == FChoixFichier) return;
    FChoixFichier = AVisible;
    // Hiding moves PanelBas from 204 to 140 and shrinks the form from 470 to 406. Showing it again
    // adds the same 64 back.
    const int delta = AVisible ? cHauteurChoixFichier : -cHauteurChoixFichier;
    PanelBas->move(PanelBas->x(), PanelBas->y() + delta);
    SetClientHeight(ClientHeight() + delta);
}

// The box shows the base, the check box enabled when its file exists.
void TFicheEnvoiCourrierAssistance::AfficherBase() {
    const bool existe = !FCourrier->NomBase.isEmpty() && TFile::Exists(FCourrier->NomBase);
    CBAvecBase->setEnabled(existe);
    // A disabled box must not stay ticked, since LireChamps reads its state whether it is enabled
    // or not.
    if (!existe) CBAvecBase->SetCheckedSansClic(false);
    LabelDonneesPersonnelles->setVisible(CBAvecBase->Checked());
}

void TFicheEnvoiCourrierAssistance::EditNomFichierExit() {
    if (!FCourrier || (FOptions & cBaseImposee)) return;
    const QString nom = EditNomFichier->text().trimmed();
    // Leaving the box unchanged does nothing, so a base that the person has unticked is not ticked
    // again.
    if (nom == FCourrier->NomBase) return;
    if (nom.isEmpty() || TFile::Exists(nom)) {
        FCourrier->NomBase = nom;
        if (!nom.isEmpty()) CBAvecBase->SetCheckedSansClic(true);
    } else {
        MessageSimple(true, LoadResString(CourrierAssistance_RS_VerifierBase),
                      LoadResString(CourrierAssistance_RS_BaseInexistanteTitre), MS_Erreur, MS_BoutonsOK);
        EditNomFichier->setFocus();
        // The refused name is forgotten, and the line after this branch empties the box
        // accordingly.
        FCourrier->NomBase.clear();
    }
    // Writes back the name that was kept, trimmed or empty, so the box and NomBase agree.
    EditNomFichier->setText(FCourrier->NomBase);
    AfficherBase();
}

void TFicheEnvoiCourrierAssistance::BtnParcourirClick() {
    if (!FCourrier) return;
    const QString extension = u".orv"_s;
    const QString libelle = LoadResString(CourrierAssistance_RS_BasesOrvelane);
    // Passed to the dialog as the current name, and holds the chosen one when it returns true.
    QString nom = EditNomFichier->text().trimmed();
    const QString dossier = nom.isEmpty() ? QString() : TPath::Dossier(nom);
    // The filter reads "Bases Orvelane (*.orv)|*.orv|Bases Orvelane". When the dialog is
    // cancelled, the request and the box keep their base.
    if (!TKXDialogueFichiers::ChoisirFichier(
            nom, Format(u"%s (*%s)|*%s|%s"_s, {libelle, extension, extension, libelle}), extension, dossier,
            LoadResString(CourrierAssistance_RS_Parcourir), QString(), QFileDialog::ReadOnly, this))
        return;
    FCourrier->NomBase = nom;
    EditNomFichier->setText(nom);
    CBAvecBase->SetCheckedSansClic(TFile::Exists(nom));
    AfficherBase();
}

// Copies the controls back into the request, whose pointer the caller has already tested. Nothing
// is checked here: VerificationConformiteInfos does that next.
void TFicheEnvoiCourrierAssistance::LireChamps() {
    TCourrierAssistance& r = *FCourrier;
    r.NomEtablissement = EditNomEtablissement->text();
    r.NomExpediteur = EditNomExpediteur->text();
    r.SetTelephone(EditTelephone->text());
    r.NomContact = EditContact->text();
    r.EMailContact = EditEmailDest->text();
    const QString description = MemoDescription->toPlainText();
    // Splitting an empty text would give a list of one empty line, hence the separate case. "a\nb"
    // gives two lines, the reverse of the join in Initialiser.
    r.Description = description.isEmpty() ? QStringList() : description.split(u'\n');
    r.TelephoneDirect = RBDirect->Checked();
    // With the file choice hidden the box may still be ticked, so FChoixFichier has the last word.
    r.AvecBase = FChoixFichier && CBAvecBase->Checked();
    // A name typed and sent at once is checked like one left.
    if (FChoixFichier && !(FOptions & cBaseImposee)) r.NomBase = EditNomFichier->text().trimmed();
    r.InclureCaptureEcran = CBAvecCaptureEcran->Checked();
}

void TFicheEnvoiCourrierAssistance::BtnValiderClick() {
    if (!FCourrier) return;
    LireChamps();
    using E = TCourrierAssistance::TypeErreurConformiteInfos;
    const E erreur = FCourrier->VerificationConformiteInfos();
    if (erreur == E::TECIAucun) {
        done(mrOk);
        return;
    }
    // The two casts give the branches a common type, as the memo and the edit boxes are different
    // classes. The last branch is the e-mail address, the one error left.
    QWidget* focus = erreur == E::TECIBase            ? static_cast<QWidget*>(EditNomFichier)
                     : erreur == E::TECIDescription   ? static_cast<QWidget*>(MemoDescription)
                     : erreur == E::TECINomExpediteur ? EditNomExpediteur
                     : erreur == E::TECITelephone     ? EditTelephone
                                                      : EditEmailDest;
    // With the base imposed, its file is not the person's to fix: the form closes.
    if (erreur == E::TECIBase && (FOptions & cBaseImposee)) {
        done(mrOk);
        return;
    }
    // The focus is set before the message, so the field to fill is already chosen when the message
    // closes. The form stays open with what was typed.
    focus->setFocus();
    MessageSimple(true,
                  LoadResString(erreur == E::TECIBase ? CourrierAssistance_RS_BaseInexistante
                                                      : CourrierAssistance_RS_ChampObligatoire),
                  LoadResString(CourrierAssistance_RS_EnvoiImpossible), MS_Erreur, MS_BoutonsOK);
}

}  // namespace orv
