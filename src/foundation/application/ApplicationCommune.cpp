/*
 * Carries out service installs and removals asked for on the command line, and adds an XML self
 * test and a default commit mode to the application's life cycle. The command-line path lets the
 * base class go first, picks one action, reads its switches into the service's properties, checks
 * rights and then acts, turning most exceptions into a message. The direct service methods check
 * rights through RefuserSansDroits instead. The self test runs in Initialiser, the commit mode is
 * registered in Lancer and withdrawn in Finaliser. The helpers at the top look up extensions and
 * assemble result texts for display.
 */
#include "foundation/application/ApplicationCommune.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <unistd.h>

#include <QCoreApplication>
#include <memory>
#include <optional>

#include "foundation/application/ServiceNT.h"
#include "foundation/runtime/CmdLine.h"
#include "foundation/runtime/Format.h"
#include "platform/ServiceManager.h"

namespace orv {

// --- Accessors ---

Ref<IModeCommit> ModeCommit() {
    // Lancer makes sure that a commit mode is registered; Finaliser takes it away again.
    return ExtensionEnregistree<IModeCommit>();
}

// For callers that cannot go on without the extension; the Essayer form reports its absence by
// false instead of raising.
Ref<IConsultationEtatModeExclusif> ConsultationEtatModeExclusif() {
    Ref<IConsultationEtatModeExclusif> r;
    if (!EssayerConsultationEtatModeExclusif(r)) throw Exception(ApplicationCommune_RS_ExtensionNonTrouvee);
    return r;
}

bool EssayerConsultationEtatModeExclusif(Ref<IConsultationEtatModeExclusif>& AConsultation) {
    AConsultation = ExtensionEnregistree<IConsultationEtatModeExclusif>();
    return bool(AConsultation);
}

// --- Result texts ---

QString MessageAvecDetail(IResultat* AResultat) {
    if (!AResultat) return {};
    QString texte = AResultat->GetMessage();
    const TypeTableauResultats tous = AResultat->GetTousLesResultats();
    // Without sub-results the heading is left out too.
    if (tous.empty()) return texte;
    // Ends in one line break and each sub-message starts with another, so a blank line separates
    // the heading from the first; a nil result leaves an empty line.
    texte += QStringLiteral("\n\n") + LoadResString(ApplicationCommune_RS_Detail) + u'\n';
    for (const Ref<IResultat>& r : tous) texte += u'\n' + (r ? r->GetMessage() : QString());
    return texte;
}

// Puts the separator before each sub-message and adds no heading: A with sub-results B and C and
// "; " gives "A; B; C".
QString MessageResultatComplet(IResultat* AResultat, const QString& ASeparateur) {
    if (!AResultat) return {};
    QString texte = AResultat->GetMessage();
    for (const Ref<IResultat>& r : AResultat->GetTousLesResultats())
        texte += ASeparateur + (r ? r->GetMessage() : QString());
    return texte;
}

// --- Other operations ---

void TraiterMessagesEnAttente() {
    // Without a QCoreApplication there is no event loop to serve, so the call does nothing.
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// AManquant is the failure condition: true raises, with ANom in the message.
void VerifierParametre(bool AManquant, const QString& ANom) {
    if (AManquant) throw Exception(ApplicationCommune_RS_ParametreManquant, {ANom});
}

// --- The application ---

namespace {

// Switches of the service actions and the values they take.
constexpr char16_t kInstaller[] = u"InstallerServiceNT";
constexpr char16_t kDesinstaller[] = u"DesinstallerServiceNT";
constexpr char16_t kDesinstallerTous[] = u"DesinstallerServicesNTKestrany";
// ParametresService drops these together with the argument after them. The names must match those
// read in TraiterLigneDeCommande, or a switch meant for the installer would end up in the
// service's own command.
constexpr const char16_t* kSwitchesAvecValeur[] = {u"Identifiant", u"Titre",          u"Descriptif",
                                                   u"Groupe",      u"NomApplication", u"Critere"};

QString Texte(const char16_t* t) {
    return QString::fromUtf16(t);
}

// The service's own parameters: what the command line holds besides the action words and
// the switches above with their values. Kept as separate arguments, quoted at install.
QStringList ParametresService() {
    // The parameters InstallerServiceNT, Titre, T, abc leave just abc.
    QStringList args;
    for (int i = 1; i <= TCmdLine::ParamCount(); ++i) {
        if (TCmdLine::IemeParametreEst(i, Texte(kInstaller)) ||
            TCmdLine::IemeParametreEst(i, Texte(kDesinstaller)))
            continue;
        bool avecValeur = false;
        for (const char16_t* s : kSwitchesAvecValeur)
            if (TCmdLine::IemeParametreEst(i, Texte(s))) avecValeur = true;
        if (avecValeur) {
            // With the loop's own increment this passes over both the switch and its value.
            ++i;
            continue;
        }
        args.append(TCmdLine::ParamStr(i));
    }
    return args;
}

using DocXml = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;
using ContexteXPath = std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)>;
using ResultatXPath = std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)>;

// An identifier compared as text; the element and the XPath prefix must both use it for the first
// selection to match.
constexpr char kEspaceNoms[] = "urn:orvelane:verification";

// True when the expression selects a node whose value is "valeur".
bool Selectionne(xmlXPathContextPtr contexte, const char* expression) {
    ResultatXPath r(xmlXPathEvalExpression(BAD_CAST expression, contexte), xmlXPathFreeObject);
    // An invalid expression gives a null result and a selection without match an empty set; both
    // count as failure. Only the first node is compared.
    if (!r || r->type != XPATH_NODESET || !r->nodesetval || r->nodesetval->nodeNr < 1) return false;
    // libxml2 allocates this copy, so it has to be released with xmlFree.
    xmlChar* valeur = xmlNodeGetContent(r->nodesetval->nodeTab[0]);
    const bool ok = valeur && xmlStrcmp(valeur, BAD_CAST "valeur") == 0;
    if (valeur) xmlFree(valeur);
    return ok;
}

// A namespaced element holding "valeur" under "racine", written out, read back, then
// found by a prefixed selection and by a name() selection.
bool AutoTestXML() {
    // The bytes alone leave the block below: the first tree is freed before the text is parsed
    // again, so the selections test what was really written and read.
    QByteArray texte;
    {
        DocXml doc(xmlNewDoc(BAD_CAST "1.0"), xmlFreeDoc);
        if (!doc) return false;
        xmlNodePtr racine = xmlNewDocNode(doc.get(), nullptr, BAD_CAST "racine", nullptr);
        if (!racine) return false;
        // From here the document owns the root and frees it along with itself.
        xmlDocSetRootElement(doc.get(), racine);
        xmlNodePtr element = xmlNewChild(racine, nullptr, BAD_CAST "element", BAD_CAST "valeur");
        if (!element) return false;
        // A null prefix declares a default namespace, so the element's name() stays "element",
        // while an XPath step reaches it by name only through a registered prefix.
        xmlNsPtr ns = xmlNewNs(element, BAD_CAST kEspaceNoms, nullptr);
        if (!ns) return false;
        // xmlNewNs merely declares the namespace; this call puts the element in it.
        xmlSetNs(element, ns);
        xmlChar* octets = nullptr;
        int taille = 0;
        xmlDocDumpMemoryEnc(doc.get(), &octets, &taille, "UTF-8");
        if (!octets) return false;
        texte = QByteArray(reinterpret_cast<const char*>(octets), taille);
        xmlFree(octets);
    }
    // Network access is forbidden and parser messages are silenced: a failure shows up as a null
    // document.
    DocXml relu(xmlReadMemory(texte.constData(), int(texte.size()), nullptr, "UTF-8",
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                xmlFreeDoc);
    if (!relu) return false;
    // The context refers to relu; declared after it, it is destroyed first.
    ContexteXPath contexte(xmlXPathNewContext(relu.get()), xmlXPathFreeContext);
    // The prefix is local to the query and need not occur in the document; the namespace URI makes
    // the link.
    if (!contexte || xmlXPathRegisterNs(contexte.get(), BAD_CAST "truc", BAD_CAST kEspaceNoms) != 0)
        return false;
    return Selectionne(contexte.get(), "//truc:element/text()") &&
           Selectionne(contexte.get(), "//*[name()=\"element\"]/text()");
}

// The command-line step runs before a program registers its message handlers: while
// none is registered, the reports and errors of the service actions go to the log
// rather than nowhere.
class TGestionMessagesLigneDeCommande {
public:
    TGestionMessagesLigneDeCommande() {
        // A handler already in place is left alone, and FPosee stays false so that the destructor
        // does not remove it.
        if (TSingletonDictionnaireExtensions::GetExtension(IPileGestionMessageSimple::IID)) return;
        TSingletonDictionnaireExtensions::AjouterExtension(
            IPileGestionMessageSimple::IID,
            static_cast<IPileGestionMessageSimple*>(
                Creer<TPileGestionMessageSimple>(Creer<TGestionMessageSimpleNonInteractif>())));
        FPosee = true;
    }
    ~TGestionMessagesLigneDeCommande() {
        if (FPosee) TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    }
    // A copy would withdraw the registration a second time, or too early.
    TGestionMessagesLigneDeCommande(const TGestionMessagesLigneDeCommande&) = delete;
    TGestionMessagesLigneDeCommande& operator=(const TGestionMessagesLigneDeCommande&) = delete;

private:
    bool FPosee = false;
};

}  // namespace

// Answers 0 when no command was found, otherwise the base's non-zero answer or 1. A service action
// that fails also answers 1, its failure being signalled through SignalerEchecCommande.
int TApplicationCommuneKestrany::TraiterLigneDeCommande() {
    int reponse = TApplicationDBKestrany::TraiterLigneDeCommande();
    if (reponse != 0) return reponse;
    // Declared outside the try so that the temporary handler is still registered when the catch
    // blocks show their message.
    std::optional<TGestionMessagesLigneDeCommande> gestion;
    try {
        QString v;
        int action = 0;
        // The order sets the priority when several switches are given: removing all beats removing
        // one, which beats installing.
        if (TCmdLine::ValeurParam(Texte(kDesinstallerTous), v))
            action = 3;
        else if (TCmdLine::ValeurParam(Texte(kDesinstaller), v))
            action = 2;
        else if (TCmdLine::ValeurParam(Texte(kInstaller), v))
            action = 1;
        if (action == 0) return 0;
        // Set before anything below can raise, so a failed command still counts as handled.
        reponse = 1;
        gestion.emplace();

        // Reads a switch's value; a required switch that is absent raises.
        auto lire = [](const char16_t* nom, bool requis, QString& valeur) {
            const bool present = TCmdLine::ValeurParam(Texte(nom), valeur);
            VerifierParametre(requis && !present, Texte(nom));
            return present;
        };
        QString valeur;
        // Installing and removing one service both need its identifier; title and description are
        // required for installing only, but are taken over whenever present.
        if (lire(u"Identifiant", action == 1 || action == 2, valeur)) SetIdentifiantServiceNT(valeur);
        if (lire(u"Titre", action == 1, valeur)) SetTitreServiceNT(valeur);
        if (lire(u"Descriptif", action == 1, valeur)) SetDescriptionServiceNT(valeur);
        QString groupe;
        lire(u"Groupe", false, groupe);
        // The group is optional and is set whether or not the switch was given.
        SetGroupeServiceNT(groupe);
        QString nomApplication, critere;
        lire(u"NomApplication", action == 1 || action == 2, nomApplication);
        lire(u"Critere", action == 3, critere);

        // Each parameter stays one argument of the service's command whatever it holds.
        SetParametresServiceNT(QString());
        ServiceNT().SetArgumentsLigneDeCommande(ParametresService());

        // Raises rather than calling RefuserSansDroits, so that missing rights pass through the
        // catch below and are signalled as a failed command. A missing switch is reported before
        // this.
        if (!PeutGererServices()) throw Exception(ApplicationCommune_RS_DroitsServices);
        switch (action) {
            case 1:
                InstallerServiceNTNomme(nomApplication);
                break;
            case 2:
                DesinstallerServiceNTNomme(nomApplication);
                break;
            default:
                DesinstallerServicesAvecRapport(critere);
                break;
        }
    } catch (const Exception& e) {
        // A failed command is shown to the person who typed it.
        SignalerEchecCommande();
        MessageSimple(true, e.Message(), QString(), MS_Erreur, MS_BoutonsOK);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so it must be caught ahead of it to leave this
        // method without building a message.
        throw;
    } catch (const std::exception& e) {
        // A failed command is shown to the person who typed it.
        SignalerEchecCommande();
        MessageSimple(true, QString::fromLocal8Bit(e.what()), QString(), MS_Erreur, MS_BoutonsOK);
    }
    return reponse;
}

void TApplicationCommuneKestrany::Initialiser() {
    TApplicationDBKestrany::Initialiser();
    // The level is read after the base has run, whereas Finaliser reads it before its base does;
    // in both, the work here is tied to level 1.
    if (NiveauInitialisation() != 1) return;
    VerifierServicesXML();
}

void TApplicationCommuneKestrany::Lancer() {
    TApplicationDBKestrany::Lancer();
    // A descendant may have registered its own commit mode.
    if (!TSingletonDictionnaireExtensions::GetExtension(IModeCommit::IID))
        TSingletonDictionnaireExtensions::AjouterExtension(
            IModeCommit::IID, static_cast<IModeCommit*>(Creer<TModeCommitApplication>()));
}

void TApplicationCommuneKestrany::Finaliser() {
    if (NiveauInitialisation() == 1) {
        // Removes whichever commit mode is registered, including one a descendant supplied.
        TSingletonDictionnaireExtensions::SupprimerExtension(IModeCommit::IID);
    }
    TApplicationDBKestrany::Finaliser();
}

// A false answer and an exception end in the same error, because ok is still false after the
// catch; running out of memory is passed on as it is.
void TApplicationCommuneKestrany::VerifierServicesXML() {
    bool ok = false;
    try {
        ok = AutoTestXML();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // A self test that raises has failed: reported just below.
    }
    if (!ok) throw Exception(ApplicationCommune_RS_ServicesXML);
}

// Root is needed only when services live in the system folder; the effective user counts, not the
// one who logged in.
bool TApplicationCommuneKestrany::PeutGererServices() const {
    return !platform::ServiceManager::UsesSystemFolder() || ::geteuid() == 0;
}

// True means refused, with the message already shown, so callers just skip their action.
bool TApplicationCommuneKestrany::RefuserSansDroits() {
    if (PeutGererServices()) return false;
    MessageSimple(true, LoadResString(ApplicationCommune_RS_DroitsServices), QString(), MS_Erreur,
                  MS_BoutonsOK);
    return true;
}

void TApplicationCommuneKestrany::InstallerServiceNT() {
    if (!RefuserSansDroits()) TApplicationDBKestrany::InstallerServiceNT();
}

void TApplicationCommuneKestrany::DesinstallerServiceNT() {
    if (!RefuserSansDroits()) TApplicationDBKestrany::DesinstallerServiceNT();
}

// Calls the reporting helper, so the outcome is shown here as it is for the command line.
void TApplicationCommuneKestrany::DesinstallerServicesNTKestrany(const QString& ACritere) {
    if (!RefuserSansDroits()) DesinstallerServicesAvecRapport(ACritere);
}

void TApplicationCommuneKestrany::DesinstallerServicesAvecRapport(const QString& ACritere) {
    QString rapport;
    TServiceControlManager::DesinstallerServicesKestrany(ACritere, rapport);
    // An empty report shows no message.
    if (!rapport.isEmpty()) MessageSimple(true, rapport, QString(), MS_Information, MS_BoutonsOK);
}

// Uses the detailed text so that the sub-results of the error are shown as well; a nil error is
// ignored.
void TApplicationCommuneKestrany::ErreurVerification(IErreur* AErreur) {
    if (!AErreur) return;
    AfficherMessage(LoadResString(ApplicationCommune_RS_ErreurBaseDeDonnees), MessageAvecDetail(AErreur));
}

TApplicationCommuneKestrany& ApplicationCommuneKestrany() {
    // Casting the address yields null on a mismatch, which lets the program's own EInvalidCast be
    // raised instead of std::bad_cast.
    auto* app = dynamic_cast<TApplicationCommuneKestrany*>(&ApplicationCourante());
    if (!app) throw EInvalidCast(SysConst_SInvalidCast);
    return *app;
}

}  // namespace orv
