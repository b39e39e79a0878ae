/*
 * Wraps a request text in a SOAP envelope, posts it and hands back the text found in the answer.
 * Appeler runs the whole path: Enveloppe builds the body, the HTTP client sends it, and
 * LireReponse turns the bytes and the status into a result or an exception. Nothing is kept here
 * between calls; addresses and tokens are read from the session settings each time they are asked
 * for.
 */
#include "messaging/ServicesWeb.h"

#include <libxml/tree.h>

#include <memory>

#include "foundation/settings/DocumentXml.h"
#include "foundation/settings/RegistreParametres.h"

namespace orv {

namespace {

const char* const cNamespace = "urn:kestrany:InfosDynamiques";
const char* const cSoap = "http://schemas.xmlsoap.org/soap/envelope/";

// The value is trimmed before the test, so a setting made only of spaces counts as unset and gives
// the default.
QString Reglage(const char* ANom, const char* ADefaut) {
    const QString v = LireValeurSession(QString::fromLatin1(ANom)).trimmed();
    return v.isEmpty() ? QString::fromLatin1(ADefaut) : v;
}

QString EchapperXml(const QString& ATexte) {
    QString r = ATexte;
    // The ampersand goes first: a<b becomes a&lt;b, and replacing & afterwards would turn that
    // into a&amp;lt;b. Quotes stay as they are, which suits element content but not an attribute
    // value.
    r.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
    return r;
}

// The first element of that local name under ANoeud, depth first.
xmlNodePtr Chercher(xmlNodePtr ANoeud, const char* ANom) {
    // The walk covers ANoeud and its following siblings as well as what lies below them. Names are
    // compared without their prefix, so SOAP-ENV:Fault is found as Fault, and a null start gives
    // null.
    for (xmlNodePtr n = ANoeud; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (xmlStrEqual(n->name, BAD_CAST ANom)) return n;
        if (xmlNodePtr trouve = Chercher(n->children, ANom)) return trouve;
    }
    return nullptr;
}

QString Texte(xmlNodePtr ANoeud) {
    xmlChar* t = xmlNodeGetContent(ANoeud);
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(t));
    xmlFree(t);
    return r;
}

}  // namespace

QString TServicesWeb::UrlInfosDynamiques() {
    return Reglage("URL Infos Dynamiques", "https://services.kestrany.fr/InfosDynamiques");
}

QString TServicesWeb::UrlMiseAJour() {
    return Reglage("URL Mise A Jour", "https://services.kestrany.fr/InfosDynamiques");
}

QString TServicesWeb::JetonInfosDynamiques() {
    return Reglage("Jeton Infos Dynamiques", "K7Q2M9X4T1B8R6W3N5Z0P4L7D2F9H1C6");
}

QString TServicesWeb::JetonMiseAJour() {
    return Reglage("Jeton Mise A Jour", "M3V8C1X6Z9B2N5Q7W4E0R8T3Y6U1I5O9");
}

QString TServicesWeb::HoteEditeur() {
    return Reglage("Hote Editeur", "www.kestrany.fr");
}

QString TServicesWeb::SiteEditeur() {
    const QString v = LireValeurSession(QStringLiteral("Site Editeur")).trimmed();
    // Without a site of its own the address follows the host setting, so changing the host moves
    // both.
    return v.isEmpty() ? QStringLiteral("https://") + HoteEditeur() + u'/' : v;
}

QString TServicesWeb::AutoritesEditeur() {
    return LireValeurSession(QStringLiteral("Autorites Editeur")).trimmed();
}

QByteArray TServicesWeb::Enveloppe(const QString& AOperation, const QString& ADemande) {
    // One arg call with four values fills the places in a single pass, so a %1 inside ADemande
    // stays text; chained calls would replace it. Only ADemande is escaped: AOperation must
    // already be a valid element name.
    return (QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"%1\">"
                "<SOAP-ENV:Body><NS1:%2 xmlns:NS1=\"%3\"><Demande><Demande>%4</Demande></Demande>"
                "</NS1:%2></SOAP-ENV:Body></SOAP-ENV:Envelope>")
                .arg(QString::fromLatin1(cSoap), AOperation, QString::fromLatin1(cNamespace),
                     EchapperXml(ADemande)))
        .toUtf8();
}

QString TServicesWeb::LireReponse(const QByteArray& AEnveloppe, const QString& AStatut) {
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(LireDocumentXml(AEnveloppe), &xmlFreeDoc);
    xmlNodePtr racine = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!racine || !xmlStrEqual(racine->name, BAD_CAST "Envelope"))
        throw Exception(Format(LoadResString(ServicesWeb_RS_ReponseInvalide), {AStatut}));
    // SOAP 1.1 sends its faults with HTTP status 500, so the fault is looked for before the status
    // test; otherwise its text would be lost behind the general message.
    if (xmlNodePtr faute = Chercher(racine, "Fault")) {
        xmlNodePtr texte = Chercher(faute->children, "faultstring");
        throw ESoapFault(texte ? Texte(texte) : QString());
    }
    if (AStatut != u"200") throw Exception(Format(LoadResString(ServicesWeb_RS_ReponseInvalide), {AStatut}));
    xmlNodePtr reponse = Chercher(racine, "Reponse");
    return reponse ? Texte(reponse) : QString();
}

QString TServicesWeb::Appeler(const QString& AUrl, const QString& AOperation, const QString& ADemande,
                              const Ref<IAttenteRetourAsynchrone>& AAttente) {
    TypeUrlDecomposee url;
    url.SetUrlComplete(AUrl);
    platform::OptionsHttp options;
    options.DelaiTotalMs = 60000;
    options.TailleMaxCorps = cTailleMaximaleDocumentXml;
    std::unique_ptr<TClientHttp> client =
        AAttente ? std::make_unique<TClientHttp>(AAttente, url.NomServeur, url.PortIp, options)
                 : std::make_unique<TClientHttp>(url.NomServeur, url.PortIp, options);
    TRequeteHttp requete(*client, QStringLiteral("POST"), url.ParamUrl, url.Https);
    const QString enTetes = QStringLiteral(
                                "Content-Type: text/xml; charset=utf-8\r\nSOAPAction: "
                                "\"urn:InfosDynamiques-InfosDynamiquesPort#%1\"")
                                .arg(AOperation);
    requete.Executer(Enveloppe(AOperation, ADemande), enTetes);
    return LireReponse(requete.Reponse(), requete.StatutReponse());
}

}  // namespace orv
