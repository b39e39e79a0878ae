/*
 * Exports a planning base on a schedule, either as files in a folder or as a zip sent to a SOAP
 * service over https. ExporterSemravelAutomatique checks the task parameters against the trigger,
 * then picks the folder if one is set, otherwise the hosting number of the main establishment. For
 * the upload, TExportSemravelAutomatiqueOV reads the identity file, has TExportDBF probe the
 * service and compare bases, collects the tables as streams, zips them and sends them. TExportDBF
 * turns failures into exceptions, and ConstruitMessageIntelligible turns those into text for the
 * journal and the person.
 */
#include "exchange/auto/ExportAutoSemravel.h"

#include <netdb.h>

#include <QBuffer>
#include <QDateTime>
#include <QUuid>
#include <QXmlStreamReader>

#include "foundation/application/ClientHttp.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/planning/Etablissement.h"
#include "model/schema/BaseXiOV.h"
#include "platform/CodePage.h"
#include "platform/FichierIni.h"
#include "platform/Fichiers.h"
#include "platform/Zip.h"

namespace orv {

namespace {

// Used both as the namespace of the operation element and at the head of the SOAPAction header:
// the two have to change together.
const QString cNamespaceService = QStringLiteral("http://tempuri.org/");
const QString cInterfaceService = QStringLiteral("IDbfFileUploaderWcfService/");
const QString cNamespaceDto =
    QStringLiteral("http://schemas.datacontract.org/2004/07/Kestrany.Hosting.DbfFileUploader.Business.Dto");
// Stands for a key absent from the settings file, so that a first run is told from a run on
// another base.
const QString cAucuneInfo = QStringLiteral("NoInfo");
const QString cCleNomBase = QStringLiteral("NomCompletBase");

// For text placed in an envelope, which is declared as UTF-8.
QByteArray Echapper(const QString& ATexte) {
    return ATexte.toHtmlEscaped().toUtf8();
}

// The value goes in as it is, so the caller escapes text first; numbers, hexadecimal and Base64
// hold nothing to escape. The prefix is bound by the data element that EnvoiFlux opens around
// these.
QByteArray Element(const char* ANom, const QByteArray& AValeur) {
    return QByteArray("<a:") + ANom + '>' + AValeur + "</a:" + ANom + '>';
}

// The text of the first element of that local name in the body; empty when none.
QString TexteElement(const QByteArray& AXml, QStringView ANom, bool* ATrouve = nullptr) {
    // Names are compared without their namespace prefix. A malformed body ends the loop as its end
    // does, so it reads as an element not found. ATrouve tells an absent element from one that is
    // present but empty.
    QXmlStreamReader x(AXml);
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == ANom) {
            if (ATrouve) *ATrouve = true;
            return x.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    if (ATrouve) *ATrouve = false;
    return {};
}

// The fault's detail element name and its text, when the body is a SOAP fault.
bool LireFaute(const QByteArray& AXml, QString& AFaute, QString& AMessage) {
    QXmlStreamReader x(AXml);
    // The flags are raised and not lowered again: the first element opened after the detail one
    // names the fault, and those nested deeper are ignored because AFaute is then filled. A fault
    // without detail still returns true, with an empty name.
    bool dansFaute = false, dansDetail = false;
    while (!x.atEnd()) {
        const auto t = x.readNext();
        if (t != QXmlStreamReader::StartElement) continue;
        if (x.name() == u"Fault")
            dansFaute = true;
        else if (dansFaute && x.name() == u"faultstring")
            AMessage = x.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (dansFaute && x.name() == u"detail")
            dansDetail = true;
        else if (dansDetail && AFaute.isEmpty())
            AFaute = x.name().toString();
    }
    return dansFaute;
}

}  // namespace

// --- zip

TExportZip::TExportZip() : FZipper(std::make_unique<platform::TEcritureZip>()) {}
// Defined here because destroying the unique_ptr needs the complete type of the zip writer.
TExportZip::~TExportZip() = default;

// Adds the whole content of the stream, wherever its position is, and leaves that position
// unchanged. A memory buffer gives its bytes directly, without being read.
void TExportZip::AjouterDonnee(const QString& ANom, QIODevice& AFlux) {
    QByteArray octets;
    if (const auto* tampon = qobject_cast<const QBuffer*>(&AFlux)) {
        octets = tampon->data();
    } else {
        const qint64 position = AFlux.pos();
        AFlux.seek(0);
        octets = AFlux.readAll();
        AFlux.seek(position);
    }
    FZipper->AjouterOctets(ANom, std::move(octets), QDateTime::currentMSecsSinceEpoch());
}

int TExportZip::Nombre() const {
    return FZipper->Nombre();
}

// Finishes the archive on the first call and returns the same bytes afterwards, so entries added
// later do not reach them. Failure is remembered too: the result is then empty, which EnvoiFlux
// refuses to send.
QByteArray TExportZip::OutputStream() {
    if (FTermine) return FOctets;
    FTermine = true;
    // The zip layer writes whole files only: the archive goes through a private temporary one.
    const QString chemin = platform::DossierTemporaire() + u"/orv-semravel-"_qs +
                           QUuid::createUuid().toString(QUuid::WithoutBraces) + u".zip"_qs;
    QString erreur;
    int e = 0;
    platform::SystemeFichiers& fs = platform::SystemeFichiers::Courant();
    // Bytes from a failed read are dropped rather than passed on as an archive. The temporary file
    // is deleted in either case.
    if (FZipper->Enregistrer(chemin, erreur) && !fs.LireTout(chemin, FOctets, e)) FOctets.clear();
    fs.Supprimer(chemin, e);
    return FOctets;
}

// Only the file name goes into the archive, without its folders. Without a separate path on disk,
// the first argument also says where to read.
bool TExportZip::AjouterFichier(const QString& ANomFichier, bool, const QString& ANomFichierDisque) {
    return FZipper->AjouterFichier(TPath::NomFichier(ANomFichier),
                                   ANomFichierDisque.isEmpty() ? ANomFichier : ANomFichierDisque);
}

bool TExportZip::AjouterFichierDepuisStream(const QString& ANomFichier, TStream& AStream, bool) {
    const int64_t position = AStream.Position();
    AStream.SetPosition(0);
    QByteArray octets(qsizetype(AStream.Size()), Qt::Uninitialized);
    // Cut to what was really read: the array starts uninitialised, and a short read would
    // otherwise leave stray bytes at its end.
    octets.resize(qsizetype(AStream.Read(octets.data(), octets.size())));
    AStream.SetPosition(position);
    return FZipper->AjouterOctets(TPath::NomFichier(ANomFichier), std::move(octets),
                                  QDateTime::currentMSecsSinceEpoch());
}

// --- the service's client

TExportDBF::TExportDBF(const QString&) : AdresseServiceWeb(cAdresseServiceSemravel) {}

// User and password are put in upper case together before encoding: a user c1$h2 is sent as C1$H2.
// Case therefore does not distinguish two passwords here.
QString TExportDBF::EnTeteAuthentification() const {
    const QByteArray texte = VersAnsi((UserName + u':' + Password).toUpper());
    return u"Authorization: Basic "_qs + QString::fromLatin1(texte.toBase64());
}

// The content is inserted as it is, so callers escape their values. Elements without a prefix
// inherit the operation's namespace.
QByteArray TExportDBF::Enveloppe(const QString& AOperation, const QByteArray& AContenu) {
    const QByteArray op = AOperation.toUtf8();
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><" +
           op + " xmlns=\"" + cNamespaceService.toUtf8() + "\">" + AContenu + "</" + op +
           "></s:Body></s:Envelope>";
}

// Sends one operation and returns the body of a 200 answer; every other status throws. A 500 that
// holds a SOAP fault becomes EFauteServiceSemravel with the fault's name, the rest
// EExceptionSoapHttp with the status and the start of the body. The address is checked before a
// client exists, so nothing leaves over plain http.
QByteArray TExportDBF::Appeler(const QString& AOperation, const QByteArray& AContenu) {
    TypeUrlDecomposee url;
    url.DecomposerUrl(AdresseServiceWeb);
    // Credentials go over https only.
    if (!url.Https)
        throw EExceptionWinhttp(platform::ErreurHttpIdentifiantsEnClair,
                                LoadResString(ClientHttp_RS_IdentifiantsEnClair));
    platform::OptionsHttp options = Options;
    options.FichierAutorites = FichierAutorites;
    TClientHttp client(url.NomServeur, url.PortIp, options);
    TRequeteHttp requete(client, u"POST"_qs, url.ParamUrl, true);
    // Computed at each call, since user and password are set on the object after its construction.
    FAuthentification = EnTeteAuthentification();
    const QString entetes = u"Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \""_qs +
                            cNamespaceService + cInterfaceService + AOperation + u"\"\r\n"_qs +
                            FAuthentification;
    requete.Executer(Enveloppe(AOperation, AContenu), entetes);
    const int statut = requete.StatutReponse().toInt();
    if (statut == 200) return requete.FReponse;
    QString faute, message;
    // The service's own text is preferred; the fault's name stands in when there is none.
    if (statut == 500 && LireFaute(requete.FReponse, faute, message))
        throw EFauteServiceSemravel(faute, message.isEmpty() ? faute : message);
    throw EExceptionSoapHttp(statut, QString::fromUtf8(requete.FReponse.left(500)));
}

// False means that the service answered something other than the text sent. A refusal or a
// transport failure throws instead, so callers have to expect both.
bool TExportDBF::ServeurActif() {
    const QByteArray r = Appeler(u"Echo"_qs, "<value>Serveur_Actif</value>");
    return TexteElement(r, u"EchoResult") == u"Serveur_Actif";
}

// Asks the service whether its current base is the one worked on. Without a path in the answer
// there is nothing to conflict with, hence true; otherwise only the answer "true" to "do they
// differ" gives false. The path received is kept in CheminCompletBaseLastExport, which the caller
// shows in its question.
bool TExportDBF::LExportConcerneLaBaseCourante() {
    const QByteArray r = Appeler(
        u"WorkingAndCurrentServerDataBaseFullPathAreTheyDifferent"_qs,
        "<workingDataBaseFullPath>" + Echapper(CheminCompletBaseDeTravail) + "</workingDataBaseFullPath>");
    CheminCompletBaseLastExport = TexteElement(r, u"CheminCompletBaseCouranteServeur");
    if (CheminCompletBaseLastExport.isEmpty()) return true;
    return TexteElement(r, u"CheminCompletBaseTravailDifferentBaseCouranteServeur").trimmed() != u"true";
}

// Needs the base path, the file name and the number of files to be set beforehand. False means an
// empty archive and nothing sent; a refusal by the service throws from Appeler.
bool TExportDBF::EnvoiFlux(const QByteArray& AZip) {
    if (AZip.isEmpty()) return false;
    TypeEmpreinteMD5 md5{};
    EmpreinteMD5Octets(AZip, md5);
    // The members are in alphabetical order, the default order of a data contract: a new one has
    // to be inserted at its place. Digest and size describe the archive before Base64: 3000 bytes
    // are announced as 3000 although their text takes 4000 characters.
    const QByteArray donnees = "<data xmlns:a=\"" + cNamespaceDto.toUtf8() + "\">" +
                               Element("CheminCompletBaseTravail", Echapper(CheminCompletBaseDeTravail)) +
                               Element("Fichiers", AZip.toBase64()) +
                               Element("HashMD5", EmpreinteMD5VersHexa(md5).toLatin1()) +
                               Element("NbFichiersDsZip", QByteArray::number(NbFichiersZippes)) +
                               Element("NomFichierZip", Echapper(NomFichier)) +
                               Element("TailleFichiers", QByteArray::number(AZip.size())) + "</data>";
    Appeler(u"Upload"_qs, donnees);
    return true;
}

// Narrows down a failure in steps: an address that cannot be parsed, a host name that does not
// resolve, then a host that does not answer. The request carries no credentials, and any HTTP
// status counts as an answer, even an error.
QString TExportDBF::DiagnosticConnexion() {
    TypeUrlDecomposee url;
    if (!url.TrySetUrlComplete(AdresseServiceWeb)) return LoadResString(ExportAutoSemravel_RS_Indisponible);
    addrinfo* resultat = nullptr;
    const QByteArray hote = url.NomServeur.toUtf8();
    if (::getaddrinfo(hote.constData(), nullptr, nullptr, &resultat) != 0)
        return Format(LoadResString(ExportAutoSemravel_RS_DNS), {url.NomServeur});
    ::freeaddrinfo(resultat);
    // Anything answering at the address: the connection works, the service does not.
    platform::OptionsHttp options = Options;
    options.FichierAutorites = FichierAutorites;
    platform::HttpClient client(url.NomServeur, url.PortIp, options);
    const platform::ReponseHttp r = client.Executer("GET", url.ParamUrl, url.Https, {}, {});
    return r.CodeErreur == 0 ? LoadResString(ExportAutoSemravel_RS_ConnexionEchouee)
                             : LoadResString(ExportAutoSemravel_RS_Indisponible);
}

// Gives the text for the outcome and sets CodeStatut, 1 for success and 0 for failure, which the
// caller reads afterwards. Without an exception the verdict comes from a new echo to the service,
// so this call uses the network and may take time.
QString TExportDBF::ConstruitMessageIntelligible(const std::exception* AException) {
    const QString sautLigne = u"\r\n"_qs;
    if (!AException) {
        bool actif = false;
        try {
            actif = ServeurActif();
        } catch (const Exception&) {
            // Judged below as a service not active.
        }
        if (actif) {
            CodeStatut = 1;
            return LoadResString(ExportAutoSemravel_RS_ExportReussi) + sautLigne + sautLigne +
                   LoadResString(ExportAutoSemravel_RS_SuccesDetail);
        }
        CodeStatut = 0;
        return LoadResString(ExportAutoSemravel_RS_EchecExport) + sautLigne + sautLigne +
               DiagnosticConnexion();
    }
    CodeStatut = 0;
    QString m = LoadResString(ExportAutoSemravel_RS_EchecExport) + sautLigne + sautLigne;
    const QString serveur = LoadResString(ExportAutoSemravel_RS_MessageServeur);
    // The two exceptions of the service come before the general kinds, which would only give their
    // raw message.
    if (const auto* http = dynamic_cast<const EExceptionSoapHttp*>(AException)) {
        const int s = http->Statut();
        if (s == 400 || s == 404) return m + LoadResString(ExportAutoSemravel_RS_NonAccessible);
        if (s == 401 || s == 403) return m + LoadResString(ExportAutoSemravel_RS_AuthentificationEchouee);
        // Other statuses, such as a 500 without a SOAP fault, are shown with their number and the
        // start of the body, as no ready sentence fits them.
        return m + sautLigne + LoadResString(ExportAutoSemravel_RS_VerifiezConnexion) + cSitePublicSemravel +
               sautLigne + LoadResString(ExportAutoSemravel_RS_ExceptionSoap) + QString::number(s) +
               sautLigne + http->Message();
    }
    if (const auto* faute = dynamic_cast<const EFauteServiceSemravel*>(AException)) {
        const QString& f = faute->Faute();
        if (f == u"FileSizeFaultException")
            return m + serveur + LoadResString(ExportAutoSemravel_RS_FauteTaille);
        if (f == u"FileHashMd5FaultException")
            return m + serveur + LoadResString(ExportAutoSemravel_RS_FauteMD5);
        if (f == u"FileNameFaultException")
            return m + serveur + LoadResString(ExportAutoSemravel_RS_FauteNom);
        if (f == u"ServerSideFaultException")
            return m + serveur + LoadResString(ExportAutoSemravel_RS_FauteServeur);
        if (f == u"FileNbInZipFileFaultException")
            return m + serveur + LoadResString(ExportAutoSemravel_RS_FauteNombre);
        // A fault name not listed above falls back on the service's own message.
        return m + serveur + faute->Message();
    }
    if (const auto* e = dynamic_cast<const Exception*>(AException)) return m + serveur + e->Message();
    return m + serveur + QString::fromLocal8Bit(AException->what());
}

// --- the scheduled run

TExportSemravelAutomatiqueOV::TExportSemravelAutomatiqueOV(TypeBaseServie ABase, QString ADossierDonnees)
    : FBase(std::move(ABase)), FDossierDonnees(std::move(ADossierDonnees)) {}

// Without an event journal the entry is dropped silently, and the export goes on.
void TExportSemravelAutomatiqueOV::Journaliser(bool ASucces, const QString& ATexte) {
    if (const Ref<IJournauxEvenements> journaux = GetJournauxEvenements())
        journaux->AjouterEvenement(u"Export"_qs, LoadResString(ASucces ? PrioriteInfo : PrioriteErreur),
                                   LoadResString(ExportAutoSemravel_RS_Titre), ATexte, 1);
}

// Called with the kind of trigger that fired; it acts only when the parameters ask for that very
// kind. With a fixed hour set, a call for the regular interval returns at once, without a journal
// entry.
void TExportSemravelAutomatiqueOV::ExporterSemravelAutomatique(TypeFrequenceImportExport ADeclencheur) {
    using F = TypeFrequenceImportExport;
    using GG = TypeGestionGroupeExportVersSemravel;
    QString cheminBase;
    // The provider may also fill in the path of the base; the one in the task parameters serves
    // when it does not.
    TBaseXiOV* base = FBase ? FBase(cheminBase) : nullptr;
    if (!base) return;
    TParametresTaches* taches = base->ObjetRequis<TParametresTaches>();
    if (cheminBase.isEmpty()) cheminBase = taches->CheminFichierBase();
    const TParametresExportAutoSemravel p = taches->ExportAutoSemravel();
    if (!p.Actif || p.Frequence != ADeclencheur ||
        (p.Frequence != F::FE_HeureFixe && p.Frequence != F::FE_IntervalleRegulier) ||
        (p.GestionGroupe != GG::GGEP_Suppression && p.GestionGroupe != GG::GGEP_ConservationDansListeGroupe))
        return;
    // A folder takes precedence: once one is set, the upload is not attempted, even if the folder
    // turns out to be unusable.
    if (!p.Repertoire.isEmpty()) {
        // The folder is checked again here: the task parameters may come from a client. A
        // folder gone since it was set is a failure to report, not a run to skip quietly.
        const QString repertoire = taches->RepertoireConfine(p.Repertoire);
        if (repertoire.isEmpty() || !TDirectory::Exists(repertoire)) {
            Journaliser(false, LoadResString(ExportAutoSemravel_RS_Echec));
            return;
        }
        ExporterVersDossier(*base, p, repertoire);
        return;
    }
    auto* etablissements = base->ObjetRequis<TXiEtablissement>();
    const uint32_t principal = etablissements->NumeroEtablissementPrincipal();
    // The number is checked for zero and for an existing record before the record is dereferenced.
    // Without a hosting number there is nowhere to send to, and the run ends without a word.
    const QString hebergement = principal && etablissements->ArticleExiste(principal)
                                    ? etablissements->GetPointeurArticleExistant(principal)->NumeroHebergement
                                    : QString();
    if (!hebergement.trimmed().isEmpty())
        ExporterVersHebergement(*base, cheminBase, p, hebergement.trimmed());
}

// Returns whether the files were written. Two results come back from the export: its return value
// decides whether the regroupings are kept, while reussi is the outcome that is journaled.
bool TExportSemravelAutomatiqueOV::ExporterVersDossier(TBaseXiOV& ABase,
                                                       const TParametresExportAutoSemravel& AParametres,
                                                       const QString& ARepertoire) {
    const bool conserver =
        AParametres.GestionGroupe == TypeGestionGroupeExportVersSemravel::GGEP_ConservationDansListeGroupe;
    bool reussi = false;
    try {
        TListeGroupesEtCompositions groupes;
        TExportTablesSemravel exportation(ABase);
        const TDateTime fin = ABase.ObjetRequis<TParametresTemps>()->DerniereDate();
        if (exportation.ExporterVersDossier(ARepertoire, cDomainePlein, conserver ? 2 : 1, groupes, fin,
                                            Horloge(), reussi))
            TExportTablesSemravel::ConserverRegroupements(ABase, groupes);
    } catch (const std::bad_alloc&) {
        // Passed on without a journal entry, since writing one would need memory as well.
        throw;
    } catch (...) {
        // Journaled as a failure, then passed on to the caller, which journals its text.
        Journaliser(false, LoadResString(ExportAutoSemravel_RS_Echec));
        throw;
    }
    // A file that could not be written fails the run: the folder no longer holds one set.
    Journaliser(reussi, LoadResString(reussi ? ExportAutoSemravel_RS_Succes : ExportAutoSemravel_RS_Echec));
    return reussi;
}

// Builds the streams to send, or returns null when the person declines to export another base than
// last time. In that case the settings file is not rewritten, so it still names the earlier base.
Ref<ICollectionFluxImportExport> TExportSemravelAutomatiqueOV::PreparerExportSemravel(
    TBaseXiOV& ABase, const QString& ACheminBase, const TParametresExportAutoSemravel& AParametres,
    const QString& AFichierIni, const QString& ASuffixe, bool ASansQuestion) {
    platform::FichierIni ini(AFichierIni);
    // An empty suffix gives "SectionSemravel"; another suffix keeps its record in a section of its
    // own.
    const QString section = u"Section"_qs + (ASuffixe.isEmpty() ? u"Semravel"_qs : ASuffixe);
    const QString enregistre = ini.Lire(section, cCleNomBase, cAucuneInfo);
    // The question comes last in the chain, so that it is put only when all the rest holds:
    // questions allowed, no listening server, export active, and a recorded base that differs from
    // this one.
    if (!ASansQuestion && !ServeurEnEcoute() && AParametres.Actif && enregistre != cAucuneInfo &&
        enregistre != ACheminBase &&
        // Nobody there to answer: "no", which switches the automatic export off.
        VueModele().Demander(LoadResString(ExportAutoSemravel_RS_TitreQuestion),
                             Format(LoadResString(ExportAutoSemravel_RS_Question), {enregistre, ACheminBase}),
                             false, TypeReponseVue::Non) != TypeReponseVue::Oui) {
        if (const TContexteAppel* appel = AppelCourant())
            AppelerServiceLocal<IServiceParametresTaches, TypeRepliAppelLocal::SurRefus>(
                ABase.ProxiesServices(), *appel, false, [&](IServiceParametresTaches& s) {
                    // Only the active flag changes, to false; the other parameters are handed back
                    // with their present values. Without a current call nothing is modified, and
                    // this run alone is given up.
                    s.ModifierParametresExportationSemravel(
                        AParametres.Repertoire, false, AParametres.Frequence, AParametres.Heure,
                        AParametres.Intervalle, AParametres.GestionGroupe);
                    return true;
                });
        return {};
    }
    // Recorded once the change is accepted, so the next run on the same base does not ask again.
    ini.Ecrire(section, cCleNomBase, ACheminBase);
    // The record only tells the next run whether the base moved: an export is not refused
    // for a settings file that could not be written.
    ini.Enregistrer();
    TListeGroupesEtCompositions groupes;
    TExportTablesSemravel exportation(ABase);
    Ref<ICollectionFluxImportExport> collection = exportation.ExporterVersFlux(groupes, Horloge());
    if (AParametres.GestionGroupe == TypeGestionGroupeExportVersSemravel::GGEP_ConservationDansListeGroupe)
        TExportTablesSemravel::ConserverRegroupements(ABase, groupes);
    return collection;
}

// Reads the client code and the password from a file in the data folder. AErreur receives the path
// at the start, so every refusal can name the file. Both values must be there and not empty.
bool TExportSemravelAutomatiqueOV::LireIdentite(QString& ACodeClient, QString& AMotDePasse,
                                                QString& AErreur) const {
    const QString chemin = TPath::Make(FDossierDonnees, cFichierIdentiteSemravel);
    AErreur = chemin;
    platform::EtatChemin etat;
    // A secret others can read is not one: refused rather than used.
    if (!platform::LireEtat(chemin, etat) || etat.EstDossier || (etat.Mode & 077) != 0) return false;
    QByteArray octets;
    int e = 0;
    if (!platform::SystemeFichiers::Courant().LireTout(chemin, octets, e)) return false;
    // Other lines are ignored, and a repeated key takes its last value. Trimming removes the CR of
    // a Windows line end, but also spaces at the end of a value. Both keys are 11 characters long
    // with their equals sign, hence the offset.
    for (const QByteArray& ligne : octets.split('\n')) {
        const QString l = QString::fromUtf8(ligne).trimmed();
        if (l.startsWith(u"CodeClient="_qs)) ACodeClient = l.mid(11);
        if (l.startsWith(u"MotDePasse="_qs)) AMotDePasse = l.mid(11);
    }
    return !ACodeClient.isEmpty() && !AMotDePasse.isEmpty();
}

// Runs the whole upload: identity, echo, comparison of bases, preparation, sending, then the
// message. True means that the archive was sent and that the service still answered afterwards.
// Apart from a lack of memory, standard exceptions end here as a journaled failure, whereas the
// folder export passes them on.
bool TExportSemravelAutomatiqueOV::ExporterVersHebergement(TBaseXiOV& ABase, const QString& ACheminBase,
                                                           const TParametresExportAutoSemravel& AParametres,
                                                           const QString& AHebergement) {
    QString codeClient, motDePasse, erreur;
    if (!LireIdentite(codeClient, motDePasse, erreur)) {
        Journaliser(false, Format(LoadResString(ExportAutoSemravel_RS_IdentiteAbsente), {erreur}));
        return false;
    }
    // Declared outside the try block, because the handler below asks it for the message.
    TExportDBF client;
    client.AdresseServiceWeb = AdresseServiceWeb;
    client.FichierAutorites = FichierAutorites;
    // The service's user name joins the client code and the hosting number with a dollar sign.
    client.UserName = codeClient + u'$' + AHebergement;
    client.Password = motDePasse;
    bool envoye = false;
    try {
        if (client.ServeurActif()) {
            // Has to be set before the comparison and the upload, as both send it.
            client.CheminCompletBaseDeTravail = ACheminBase;
            // Nobody there to answer: "no", which cancels the upload.
            if (!client.LExportConcerneLaBaseCourante() &&
                VueModele().Demander(LoadResString(ExportAutoSemravel_RS_TitreQuestion),
                                     Format(LoadResString(ExportAutoSemravel_RS_Question),
                                            {client.CheminCompletBaseLastExport, ACheminBase}),
                                     false, TypeReponseVue::Non) != TypeReponseVue::Oui) {
                Journaliser(false, LoadResString(ExportAutoSemravel_RS_Annule));
                VueModele().Informer(LoadResString(ExportAutoSemravel_RS_Titre),
                                     LoadResString(ExportAutoSemravel_RS_Annule), false);
                return false;
            }
            // A second check, this time against the base recorded in the local settings file, may
            // ask its own question; null means that it was declined.
            const Ref<ICollectionFluxImportExport> collection =
                PreparerExportSemravel(ABase, ACheminBase, AParametres,
                                       TPath::Make(FDossierDonnees, cFichierIniSemravel), {}, false);
            if (collection) {
                TExportSemravel zip;
                auto e = collection->GetEnumerator();
                while (e->MoveNext()) zip.AjouterDonnee(e->Current()->GetNom(), *e->Current()->GetFlux());
                // Set before the call, since EnvoiFlux copies both into the message: the number of
                // files sits beside the archive there.
                client.NbFichiersZippes = collection->GetNombre();
                client.NomFichier = codeClient + u".zip"_qs;
                envoye = client.EnvoiFlux(zip.OutputStream());
            }
        }
        const QString message = client.ConstruitMessageIntelligible(nullptr);
        // Said to the person too, success included, as the timer's run shows its messages.
        VueModele().Informer(LoadResString(ExportAutoSemravel_RS_Titre), message, client.CodeStatut != 1);
        // Both conditions are needed: CodeStatut tells only that the service answers its echo,
        // envoye that the archive went out.
        if (envoye && client.CodeStatut == 1) {
            Journaliser(true, LoadResString(ExportAutoSemravel_RS_Succes));
            return true;
        }
        // When nothing was sent, the message speaks only of the service's state, so the journal
        // entry starts with the failure.
        Journaliser(false,
                    envoye ? message : LoadResString(ExportAutoSemravel_RS_Echec) + u"\r\n"_qs + message);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        // The service's refusal or the transport's failure is the run's outcome: journaled,
        // and said to the person.
        const QString message = client.ConstruitMessageIntelligible(&e);
        Journaliser(false, message);
        VueModele().Informer(LoadResString(ExportAutoSemravel_RS_Titre), message, true);
    }
    return false;
}

}  // namespace orv
