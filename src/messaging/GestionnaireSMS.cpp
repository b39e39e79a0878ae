/*
 * Exchanges text messages with an SMS gateway by posting scrambled XML documents over HTTP. An
 * operation builds its request in FXMLDoc with PreparerEntete, adds its own elements and calls
 * ExecuterRequete, which replaces that same document with the answer; LaReponseEstOK and
 * LireListeSMS then read it, so this order has to be kept. Sending and updating cut a table
 * numbered from 1 into batches, one request each. The two version classes supply the paths and the
 * version text, and override the steps where their formats differ.
 */
#include "messaging/GestionnaireSMS.h"

#include <libxml/xmlsave.h>

#include "foundation/application/ClientHttp.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/FonctionsChaines.h"
#include "foundation/runtime/Format.h"
#include "foundation/settings/DocumentXml.h"
#include "foundation/settings/OptionsCommunProduits.h"
#include "platform/Fichiers.h"
#include "platform/Locale.h"
#include "platform/Registry.h"

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// Largest number of messages in one sending request: 250 messages go out as 100, 100 and 50.
constexpr int cLotEnvoi = 100;
// The same limit for status updates: 120 entries make requests of 50, 50 and 20.
constexpr int cLotMiseAJour = 50;
constexpr int cLongueurSMS = 160;
constexpr uint16_t cPortProduction = 80;

using Config = TypeConfigurationPasserelleSMS;

// libxml2 takes its strings as unsigned bytes; the cast changes the pointer type only, so the text
// has to be UTF-8 already.
const xmlChar* X(const char* ATexte) {
    return reinterpret_cast<const xmlChar*>(ATexte);
}

// libxml2 returns an allocated copy, which has to be released here once it is converted.
QString TexteNoeud(xmlNodePtr ANoeud) {
    xmlChar* t = xmlNodeGetContent(ANoeud);
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(t));
    xmlFree(t);
    return r;
}

// A missing attribute and an empty one both come back as an empty string, so callers cannot tell
// them apart.
QString Attribut(xmlNodePtr ANoeud, const char* ANom) {
    xmlChar* t = xmlGetProp(ANoeud, X(ANom));
    const QString r = t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
    xmlFree(t);
    return r;
}

// Looks at direct children only and returns the first match. A null parent is accepted, so the
// result of Racine() can be passed without a test.
xmlNodePtr Enfant(xmlNodePtr ANoeud, const char* ANom) {
    for (xmlNodePtr n = ANoeud ? ANoeud->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, X(ANom)) == 0) return n;
    return nullptr;
}

xmlNodePtr NouvelEnfant(xmlNodePtr AParent, const char* ANom) {
    return xmlNewChild(AParent, nullptr, X(ANom), nullptr);
}

// The address setting, when there is one: "http://host:port" or "https://host:port".
struct TypeAdressePasserelle {
    bool Https = false;
    QString Serveur;
    uint16_t Port = cPortProduction;
};

// The built-in server on port 80 applies unless the user's registry holds an address that parses
// and names a server. Scheme, server and port are then taken together, never mixed with the
// defaults. The setting is read again at each call, so a change counts without a restart.
TypeAdressePasserelle AdresseProduction() {
    TypeAdressePasserelle a;
    a.Serveur = QString::fromUtf16(Config::cServeurProduction);
    QString texte;
    if (platform::Registry::ReadString(platform::RegistryRoot::CurrentUser,
                                       QString::fromUtf16(cCleParametresSMS), u"Adresse"_s,
                                       texte) != platform::REG_OK)
        return a;
    TypeUrlDecomposee url;
    if (!url.TrySetUrlComplete(texte.trimmed()) || url.NomServeur.isEmpty()) return a;
    a.Https = url.Https;
    a.Serveur = url.NomServeur;
    a.Port = url.PortIp;
    return a;
}

// The scrambler's key sequence over the bytes from AOctets on; AChiffre says which of the
// plain and the scrambled byte feeds the key.
void Brouiller(char* AOctets, qsizetype ALongueur, bool AChiffrer) {
    // The key starts from the same seed for each message and moves on with each byte, so the bytes
    // must be handled in order from the first one.
    uint16_t cle = Config::cGraine;
    for (qsizetype i = 0; i < ALongueur; ++i) {
        const uint8_t entree = uint8_t(AOctets[i]);
        const uint8_t sortie = entree ^ uint8_t(cle >> 8);
        AOctets[i] = char(sortie);
        // The scrambled byte feeds the key in both directions: it is the output when scrambling
        // and the input when restoring. Feeding the plain byte on one side would make the two key
        // sequences diverge after the first byte.
        const uint8_t chiffre = AChiffrer ? sortie : entree;
        cle = uint16_t(Config::cC1 - uint16_t(cle + chiffre) * Config::cC2);
    }
}

// Without a process context the traces go under the temporary folder.
QString DossierTracesParDefaut() {
    IContexteProcessus* contexte = ContexteProcessus();
    const QString racine = contexte ? contexte->RepertoireDonnees() : platform::DossierTemporaire();
    return TPath::Make(racine, u"Traces");
}

}  // namespace

// --- the table

TypeElementSMS& TypeTabSMS::operator[](int AIndice) {
    // Entries are numbered from 1 to cTaille: index 1 is the first array slot, while 0 and cTaille
    // + 1 raise.
    if (AIndice < 1 || AIndice > cTaille) throw ERangeError(u"Range check error"_s);
    return FElements[size_t(AIndice - 1)];
}

const TypeElementSMS& TypeTabSMS::operator[](int AIndice) const {
    if (AIndice < 1 || AIndice > cTaille) throw ERangeError(u"Range check error"_s);
    return FElements[size_t(AIndice - 1)];
}

// --- the scrambler

void CrypterFluxSMS(QByteArray& AFlux) {
    // The body is scrambled before the prefix is added, so "xml=" travels in clear and does not
    // advance the key.
    Brouiller(AFlux.data(), AFlux.size(), true);
    AFlux.prepend("xml=");
}

void DecrypterFluxSMS(QByteArray& AFlux) {
    // A body without the prefix did not come from the gateway's scrambler. Raising here lets
    // RecupererListeDeSMS report the service as unavailable instead of parsing noise.
    if (AFlux.size() < 4 || !AFlux.startsWith("xml="))
        throw EMauvaisFormat(GestionnaireSMS_RS_FormatIncorrect);
    // The prefix has to go first, so that the key starts on the first scrambled byte.
    AFlux.remove(0, 4);
    Brouiller(AFlux.data(), AFlux.size(), false);
}

// --- the client

TGestionnaireSMS::TGestionnaireSMS() : TGestionnaireSMS(OptionsCommunProduits.SMS.ModeTest) {}

TGestionnaireSMS::TGestionnaireSMS(bool AModeTest) : FModeTest(AModeTest) {}

TGestionnaireSMS::~TGestionnaireSMS() {
    if (FXMLDoc) xmlFreeDoc(FXMLDoc);
}

// Null before the first request and after an answer that is not XML. The nodes belong to FXMLDoc,
// so a pointer obtained here is dead once PreparerEntete or EchangerHttp replaces the document.
xmlNodePtr TGestionnaireSMS::Racine() const {
    return FXMLDoc ? xmlDocGetRootElement(FXMLDoc) : nullptr;
}

void TGestionnaireSMS::DefinirAttribut(xmlNodePtr ANoeud, const char* ANom, const QString& AValeur) {
    // libxml2 copies the value, so the temporary UTF-8 buffer need only last for this call. An
    // attribute that already exists is overwritten.
    xmlSetProp(ANoeud, X(ANom), X(AValeur.toUtf8().constData()));
}

// In test mode the server comes from the options and the registry address is not consulted.
QString TGestionnaireSMS::GetNomServeur() const {
    if (FModeTest) return OptionsCommunProduits.SMS.NomServeurTest;
    return AdresseProduction().Serveur;
}

uint16_t TGestionnaireSMS::GetPortServeur() const {
    if (FModeTest) return uint16_t(OptionsCommunProduits.SMS.PortServeurTest);
    return AdresseProduction().Port;
}

QString TGestionnaireSMS::URLComplete(const QString& AChemin) const {
    // Test mode always uses plain http, whatever scheme the production address names.
    const bool https = !FModeTest && AdresseProduction().Https;
    return Format(u"%s://%s:%d", {https ? u"https"_s : u"http"_s, GetNomServeur(), int(GetPortServeur())}) +
           AChemin;
}

QString TGestionnaireSMS::URLPourFacture(const QString& ARNE) const {
    return URLComplete(Format(FRequeteFacturesSMS, {ARNE}));
}

QString TGestionnaireSMS::URLPourEtats(const QString& AProduit, const QString& ANoRef, TDateTime ADebut,
                                       TDateTime AFin, int AGenre, int AHauteur,
                                       const uint32_t (&ACouleurs)[7]) const {
    // A colour 0x00BBGGRR is written RRGGBB00: its four bytes in reverse order.
    const auto inverse = [](uint32_t c) -> int64_t {
        // For example 0x00112233 becomes 0x33221100. The result is widened to 64 bits so that a
        // value with its top bit set, such as 0xFF000000, stays positive when formatted.
        return int64_t(((c & 0xFF) << 24) | ((c & 0xFF00) << 8) | ((c >> 8) & 0xFF00) | (c >> 24));
    };
    // The order is that of the placeholders in FRequeteEtatsSMS: four texts, two integers, then
    // the seven colours. Changing one side means changing the other.
    std::vector<FormatArg> args{
        AProduit, ANoRef,  FormatDateTime(u"yyyy-mm-dd", ADebut), FormatDateTime(u"yyyy-mm-dd", AFin),
        AGenre,   AHauteur};
    for (uint32_t c : ACouleurs) args.emplace_back(inverse(c));
    return URLComplete(Format(FRequeteEtatsSMS, args.data(), args.size()));
}

// Gives an empty array when there is no document. Characters that ISO-8859-1 lacks are written by
// libxml2 as numeric character references, so they are not lost.
QByteArray TGestionnaireSMS::DocumentEnOctets() const {
    if (!FXMLDoc) return {};
    xmlChar* tampon = nullptr;
    int taille = 0;
    xmlDocDumpFormatMemoryEnc(FXMLDoc, &tampon, &taille, "ISO-8859-1", 1);
    QByteArray r(reinterpret_cast<const char*>(tampon), taille);
    xmlFree(tampon);
    return r;
}

void TGestionnaireSMS::PreparerEntete(const TypeEnteteSMS& AEnteteSMS) {
    // The former request or answer is dropped here, which lets the batch loops call this once per
    // batch and start each time from an empty root.
    if (FXMLDoc) xmlFreeDoc(FXMLDoc);
    FXMLDoc = xmlNewDoc(X("1.0"));
    // The encoding has to be an allocated copy, because xmlFreeDoc frees it along with the
    // document.
    FXMLDoc->encoding = xmlStrdup(X("ISO-8859-1"));
    xmlNodePtr racine = xmlNewDocNode(FXMLDoc, nullptr, X("ISMS"), nullptr);
    xmlDocSetRootElement(FXMLDoc, racine);
    DefinirAttribut(racine, "VERSION", FVersionISMS);
    DefinirAttribut(racine, "CLIENT", AEnteteSMS.NoClient);
    DefinirAttribut(racine, "ETABLISSEMENT", AEnteteSMS.NoEtablissement);
    DefinirAttribut(racine, "PRODUIT", AEnteteSMS.Produit);
    DefinirAttribut(racine, "VERSIONPRODUIT", QString::number(AEnteteSMS.Version));
    DefinirAttribut(racine, "SOUSVERSION", QString::number(AEnteteSMS.SousVersion));
    DefinirAttribut(racine, "RELEASE", QString::number(AEnteteSMS.Release));
    DefinirAttribut(racine, "SOUSRELEASE", QString::number(AEnteteSMS.SousRelease));
}

// Adds the usable messages of one batch and returns whether there was at least one, so that no
// request is made for nothing. An entry lacking its ID, telephone or text is left out with status
// 100 and the text for the first item missing in that order; the others get status -1 as soon as
// they are in the document, before anything is sent.
bool TGestionnaireSMS::AjouterSMSAEnvoyer(const TypeEnteteSMS& AEnteteSMS, TypeTabSMS& ATabSMS, int APremier,
                                          int ANombre) {
    bool ajoute = false;
    for (int i = APremier; i < APremier + ANombre; ++i) {
        TypeElementSMS& sms = ATabSMS[i];
        if (sms.ID.isEmpty() || sms.Telephone.isEmpty() || sms.MessageSMS.isEmpty()) {
            sms.CodeStatut = 100;
            sms.Erreur = LoadResString(sms.ID.isEmpty()          ? GestionnaireSMS_RS_IdManquant
                                       : sms.Telephone.isEmpty() ? GestionnaireSMS_RS_TelephoneManquant
                                                                 : GestionnaireSMS_RS_MessageVide);
            continue;
        }
        // xmlNewTextChild escapes characters such as & and <, which xmlNewChild would take as
        // markup. The cut comes before the UTF-8 conversion, so the limit counts UTF-16 units and
        // not bytes.
        xmlNodePtr e = xmlNewTextChild(Racine(), nullptr, X("SMS"),
                                       X(sms.MessageSMS.left(cLongueurSMS).toUtf8().constData()));
        DefinirAttribut(e, "SMSMID", sms.ID);
        DefinirAttribut(e, "TEL", sms.Telephone);
        // Lets a version add its own attributes to the element; it needs the header to compare the
        // entry with.
        CompleterElementSMS(e, AEnteteSMS, sms);
        sms.CodeStatut = -1;
        sms.Erreur.clear();
        ajoute = true;
    }
    return ajoute;
}

// Lists the messages whose state is wanted. Entries without an ID are skipped, and the MAJ element
// is created even when none remains.
void TGestionnaireSMS::AjouterSMSAMettreAJour(const TypeTabSMS& ATabSMS, int APremier, int ANombre) {
    xmlNodePtr maj = NouvelEnfant(Racine(), "MAJ");
    for (int i = APremier; i < APremier + ANombre; ++i) {
        const TypeElementSMS& sms = ATabSMS[i];
        if (sms.ID.isEmpty()) continue;
        xmlNodePtr e = NouvelEnfant(maj, "SMS");
        DefinirAttribut(e, "SMSMID", sms.ID);
        DefinirAttribut(e, "TEL", sms.Telephone);
    }
}

void TGestionnaireSMS::AjouterMiseAJourGlobale(TDateTime ADebut, TDateTime AFin) {
    xmlNodePtr maj = NouvelEnfant(Racine(), "MAJ_GLOBALE");
    DefinirAttribut(maj, "DATE_DEBUT", DateToStr(ADebut));
    DefinirAttribut(maj, "DATE_FIN", DateToStr(AFin));
}

// Writes the answer's SMS elements to consecutive entries from APremier on and returns how many
// there were. Entries are filled by position and not matched by ID, so what they held before is
// overwritten.
int TGestionnaireSMS::LireListeSMS(TypeTabSMS& ATabSMS, int APremier) {
    int lus = 0;
    for (xmlNodePtr n = Racine() ? Racine()->children : nullptr; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE || xmlStrcmp(n->name, X("SMS")) != 0) continue;
        TypeElementSMS& sms = ATabSMS[APremier + lus];
        sms.ID = Attribut(n, "SMSMID");
        sms.Telephone = Attribut(n, "TEL");
        int statut = 0;
        const QString texteStatut = Attribut(n, "STATUT");
        // A missing or non-numeric STATUT raises, which ends the reading; the entries before it
        // are already filled.
        if (!TryStrToInt(texteStatut, statut))
            throw EConvertError(Format(u"'%s' n'est pas une valeur entière correcte", {texteStatut}));
        sms.CodeStatut = statut;
        sms.Erreur = Attribut(n, "ERREUR");
        const QString texteCout = Attribut(n, "COUT");
        QString normalise = texteCout;
        normalise.replace(FormatSettings().DecimalSeparator, u'.');
        bool ok = false;
        const double cout = normalise.toDouble(&ok);
        if (!ok && !texteCout.isEmpty())
            throw EConvertError(
                Format(u"'%s' n'est pas une valeur en virgule flottante correcte", {texteCout}));
        sms.Cout = ok ? cout : 0;
        sms.MessageSMS = TexteNoeud(n);
        ++lus;
    }
    return lus;
}

// Judges the document now in FXMLDoc. No root means that the gateway did not answer, and no
// REPONSE element gives just the contact text. Otherwise the number decides: 0 is success and
// passes on the gateway's own message, 2 is an unknown client, and the rest is reported with the
// raw reply and message.
bool TGestionnaireSMS::LaReponseEstOK(CodeRetourServeurSMS& ACodeErreur, QString& ATexteErreur) {
    const QString contact =
        LoadResString(GestionnaireSMS_RS_Contacter) + QString::fromUtf16(Config::cTelephoneAssistance) + u'.';
    ACodeErreur = CodeRetourServeurSMS::CRSS_Erreur;
    xmlNodePtr racine = Racine();
    if (!racine) {
        ATexteErreur = LoadResString(GestionnaireSMS_RS_NeRepondPas) + u"\r\n"_s + contact;
        return false;
    }
    xmlNodePtr noeudMessage = Enfant(racine, "MESSAGE");
    const QString message = noeudMessage ? TexteNoeud(noeudMessage) : QString();
    xmlNodePtr noeudReponse = Enfant(racine, "REPONSE");
    if (!noeudReponse) {
        ATexteErreur = contact;
        return false;
    }
    const QString texte = TexteNoeud(noeudReponse);
    int reponse = -1;
    // Text that is no number becomes -1 and so falls into the default case, which quotes it as
    // received.
    if (!TryStrToInt(texte.trimmed(), reponse)) reponse = -1;
    switch (reponse) {
        case 0:
            ACodeErreur = CodeRetourServeurSMS::CRSS_OK;
            ATexteErreur = message;
            return true;
        case 2:
            ACodeErreur = CodeRetourServeurSMS::CRSS_ClientNonReference;
            ATexteErreur = LoadResString(GestionnaireSMS_RS_ClientNonReference);
            return false;
        default:
            ATexteErreur = Format(LoadResString(GestionnaireSMS_RS_ErreurInconnue), {texte, message});
            return false;
    }
}

// Writes the document as it stands, before scrambling or after restoring. The error code is not
// looked at, so a trace that cannot be written does not stop the exchange.
void TGestionnaireSMS::SauverTrace(const QString& ANomFichier) const {
    // The private traces folder: requests name the establishment and its pupils' numbers.
    const QString dossier = FDossierTraces.isEmpty() ? DossierTracesParDefaut() : FDossierTraces;
    int erreur = 0;
    platform::SystemeFichiers& fs = platform::SystemeFichiers::Courant();
    fs.CreerDossiers(dossier, platform::cDroitsDossierPrive, erreur);
    fs.EcrirePrive(TPath::Make(dossier, ANomFichier), DocumentEnOctets(), erreur);
}

void TGestionnaireSMS::EchangerHttp(const QString& AChemin) {
    QByteArray corps = DocumentEnOctets();
    CrypterFluxSMS(corps);
    const bool https = !FModeTest && AdresseProduction().Https;
    TClientHttp client(GetNomServeur(), GetPortServeur());
    TRequeteHttp requete(client, u"POST"_s, AChemin, https);
    // The gateway reads an HTTP/1.0 request with this agent name and the raw scrambled
    // body: a form Content-Type would have a standard decoder on its side corrupt it.
    platform::FormeRequeteHttp forme;
    forme.Http10 = true;
    forme.Agent = "Kestrany";
    forme.EnTetesImplicites = false;
    requete.SetForme(forme);
    try {
        requete.Executer(corps, u"Pragma: no-cache"_s);
    } catch (const EExceptionWinhttp& e) {
        // Turns the transport error into a readable message that carries its code; the calling
        // operations add it to their own text.
        throw Exception(GestionnaireSMS_RS_ErreurEnvoiRequete, {e.CodeErreur()});
    }
    QByteArray reponse = requete.FReponse;
    // Restored before the old document is freed: if this raises, FXMLDoc still holds the request.
    DecrypterFluxSMS(reponse);
    if (FXMLDoc) xmlFreeDoc(FXMLDoc);
    // An answer that is no XML leaves no document: the check says the gateway did not answer.
    FXMLDoc = LireDocumentXml(reponse);
}

// With Envoyer off nothing is exchanged and FXMLDoc still holds the request. That is why
// EnvoyerSMS and GetDateEcheance test the option before they look for an answer.
void TGestionnaireSMS::ExecuterRequete(const QString& AChemin, const QString& AFichierRequete,
                                       const QString& AFichierReponse) {
    if (OptionsCommunProduits.SMS.TracerEnvoi) SauverTrace(AFichierRequete);
    if (OptionsCommunProduits.SMS.Envoyer) EchangerHttp(AChemin);
    if (OptionsCommunProduits.SMS.TracerReponse && FXMLDoc) SauverTrace(AFichierReponse);
}

QString TGestionnaireSMS::TexteEchec(const TResourceString& APremiereLigne, const QString& AMessage) const {
    return LoadResString(APremiereLigne) + u"\r\n"_s + LoadResString(GestionnaireSMS_RS_Verifiez) +
           u"\r\n\r\n"_s + LoadResString(GestionnaireSMS_RS_Detail) + u"\r\n"_s + AMessage;
}

bool TGestionnaireSMS::EnvoyerSMS(const TypeEnteteSMS& AEnteteSMS, int ANombreSMS, TypeTabSMS& ATabSMS,
                                  CodeRetourServeurSMS& ACodeErreur, QString& ATexteErreur,
                                  QString& ATitreErreur) {
    if (ANombreSMS <= 0) {
        ATexteErreur = LoadResString(GestionnaireSMS_RS_AucunEnvoye);
        ATitreErreur.clear();
        ACodeErreur = CodeRetourServeurSMS::CRSS_Erreur;
        return false;
    }
    // The title is set in advance so that a refusal returned from inside the loop already has one;
    // the exception handler replaces it with its own.
    ATitreErreur = LoadResString(GestionnaireSMS_RS_EnvoiImpossible);
    ACodeErreur = CodeRetourServeurSMS::CRSS_OK;
    ATexteErreur.clear();
    try {
        for (int premier = 1; premier <= ANombreSMS; premier += cLotEnvoi) {
            PreparerEntete(AEnteteSMS);
            // The last batch takes what is left: for 250 messages the third starts at 201 and
            // holds min(100, 50) = 50.
            if (AjouterSMSAEnvoyer(AEnteteSMS, ATabSMS, premier,
                                   std::min(cLotEnvoi, ANombreSMS - premier + 1)))
                ExecuterRequete(FRequeteEnvoiSMS, u"RequeteSms.xml"_s, u"ReponseSms.xml"_s);
            // A refusal ends the loop, but the batches before it have already gone out. Entries
            // after the refused batch are not touched.
            if (OptionsCommunProduits.SMS.Envoyer && !LaReponseEstOK(ACodeErreur, ATexteErreur)) return false;
        }
    } catch (const Exception& e) {
        // Reported through the out parameters: the caller shows them.
        ACodeErreur = CodeRetourServeurSMS::CRSS_Erreur;
        ATexteErreur = TexteEchec(GestionnaireSMS_RS_EnvoiEchoue, e.Message());
        ATitreErreur = LoadResString(GestionnaireSMS_RS_ErreurCommunication);
        return false;
    }
    return true;
}

bool TGestionnaireSMS::RecupererListeDeSMS(const TypeEnteteSMS& AEnteteSMS, int& ANombreSMS,
                                           TypeTabSMS& ATabSMS, CodeRetourServeurSMS& ACodeErreur,
                                           QString& ATexteErreur, QString& ATitreErreur) {
    if (ANombreSMS <= 0) {
        ATexteErreur = LoadResString(GestionnaireSMS_RS_AucunAMettreAJour);
        ATitreErreur.clear();
        ACodeErreur = CodeRetourServeurSMS::CRSS_Erreur;
        return false;
    }
    // ANombreSMS carries the number asked for on entry and the number read on return, so the loop
    // needs its own copy.
    const int demandes = ANombreSMS;
    int lus = 0;
    bool ok = true;
    try {
        for (int premier = 1; premier <= demandes && ok; premier += cLotMiseAJour) {
            PreparerEntete(AEnteteSMS);
            AjouterSMSAMettreAJour(ATabSMS, premier, std::min(cLotMiseAJour, demandes - premier + 1));
            ExecuterRequete(FRequeteMajSMS, u"RequeteMajSms.xml"_s, u"ReponseMajSms.xml"_s);
            ok = LaReponseEstOK(ACodeErreur, ATexteErreur);
            // Answers are packed from entry 1 on, in the table that also supplies the later
            // batches. Entries still to be asked for stay intact as long as no answer holds more
            // messages than its request did.
            if (ok) lus += LireListeSMS(ATabSMS, lus + 1);
        }
    } catch (const EMauvaisFormat&) {
        // Not the gateway's answer (a proxy's page, say): the command is not available now.
        ACodeErreur = CodeRetourServeurSMS::CRSS_Erreur;
        ATexteErreur = LoadResString(GestionnaireSMS_RS_Indisponible);
        ATitreErreur = LoadResString(GestionnaireSMS_RS_MiseAJourImpossible);
        ok = false;
    } catch (const Exception& e) {
        // Reported through the out parameters.
        ACodeErreur = CodeRetourServeurSMS::CRSS_Erreur;
        ATexteErreur = TexteEchec(GestionnaireSMS_RS_MiseAJourEchouee, e.Message());
        ATitreErreur = LoadResString(GestionnaireSMS_RS_ErreurCommunication);
        ok = false;
    }
    // Set on failure as well: if two batches of 50 were read and the third is refused, the caller
    // gets 100 and false.
    ANombreSMS = lus;
    return ok;
}

bool TGestionnaireSMS::RecupererTousLesSMS(const TypeEnteteSMS& AEnteteSMS, int& ANombreSMS,
                                           TypeTabSMS& ATabSMS, TDateTime ADateDebutImport,
                                           TDateTime ADateFinImport, CodeRetourServeurSMS& ACodeErreur,
                                           QString& ATexteErreur, QString& ATitreErreur) {
    try {
        PreparerEntete(AEnteteSMS);
        AjouterMiseAJourGlobale(ADateDebutImport, ADateFinImport);
        ExecuterRequete(FRequeteMajGlobaleSMS, u"RequeteMajGlobaleSms.xml"_s, u"ReponseMajGlobaleSms.xml"_s);
        if (!LaReponseEstOK(ACodeErreur, ATexteErreur)) return false;
        // New messages go after those the caller already has: with 3 on entry, reading starts at
        // entry 4. The count changes only when the whole list was read, so after an exception the
        // former entries and their number still agree.
        ANombreSMS += LireListeSMS(ATabSMS, ANombreSMS + 1);
        return true;
    } catch (const Exception& e) {
        // Reported through the out parameters.
        ACodeErreur = CodeRetourServeurSMS::CRSS_Erreur;
        ATexteErreur = TexteEchec(GestionnaireSMS_RS_RemiseAJourEchouee, e.Message());
        ATitreErreur = LoadResString(GestionnaireSMS_RS_ErreurCommunication);
        return false;
    }
}

// Unlike the other operations it catches nothing, so transport and format errors reach the caller
// as exceptions. On success the gateway's message comes back in ATexteErreur.
bool TGestionnaireSMS::GetDateEcheance(const TypeEnteteSMS& AEnteteSMS, CodeRetourServeurSMS& ACodeErreur,
                                       QString& ATexteErreur, QString& ATitreErreur) {
    ATitreErreur.clear();
    PreparerEntete(AEnteteSMS);
    ExecuterRequete(FRequeteDateEcheanceSMS, u"RequeteDateEcheance.xml"_s, u"ReponseDateEcheance.xml"_s);
    if (!OptionsCommunProduits.SMS.Envoyer) {
        ACodeErreur = CodeRetourServeurSMS::CRSS_OK;
        return true;
    }
    // An answer counts only if it has a MESSAGE element, since that is the text the caller
    // receives; without one the result is an error and ATexteErreur is left as it was.
    if (Enfant(Racine(), "MESSAGE")) return LaReponseEstOK(ACodeErreur, ATexteErreur);
    ACodeErreur = CodeRetourServeurSMS::CRSS_Erreur;
    return false;
}

// --- versions

void TGestionnaireSMS::InitialiserChemins() {
    // These paths are common to both versions. The statistics path is cleared, so a version that
    // has one must set it after this call, as V30 does.
    FRequeteEnvoiSMS = u"/requetes_entrantes/req_sms.php"_s;
    FRequeteMajSMS = u"/requetes_entrantes/req_maj.php"_s;
    FRequeteMajGlobaleSMS = u"/4DACTION/ISMS_REQUETE_MAJGLOBALE"_s;
    FRequeteDateEcheanceSMS = u"/requetes_entrantes/req_echeance_contrat.php"_s;
    FRequeteFacturesSMS = u"/requetes_entrantes/req_factures.php?rne=%s"_s;
    FRequeteEtatsSMS.clear();
}

void TGestionnaireSMSV20::Initialiser() {
    InitialiserChemins();
    FVersionISMS = u"2.0"_s;
}

bool TGestionnaireSMSV20::LaReponseEstOK(CodeRetourServeurSMS& ACodeErreur, QString& ATexteErreur) {
    xmlNodePtr racine = Racine();
    // The version is checked before the reply code. A missing root is left to the base method,
    // which reports that the gateway did not answer.
    if (racine && Attribut(racine, "VERSION") != u"2.0"_s) {
        ACodeErreur = CodeRetourServeurSMS::CRSS_Erreur;
        ATexteErreur = LoadResString(GestionnaireSMS_RS_Incident) + u"\r\n"_s +
                       QString::fromUtf16(TypeConfigurationPasserelleSMS::cAdresseAssistance);
        return false;
    }
    return TGestionnaireSMS::LaReponseEstOK(ACodeErreur, ATexteErreur);
}

void TGestionnaireSMSV30::Initialiser() {
    InitialiserChemins();
    FVersionISMS = u"3.0"_s;
    // Colours are written as eight hexadecimal digits with leading zeros, matching the reversed
    // values from URLPourEtats.
    FRequeteEtatsSMS =
        u"/index?produit=%s&noref=%s&datedebut=%s&datefin=%s&genre=%d&hauteur=%d&cLight=0x%.8x&cLegere=0x%.8x"
        u"&cClaire=0x%.8x&cMoyen1=0x%.8x&cMoyen2=0x%.8x&cFoncee=0x%.8x&cSombre=0x%.8x"_s;
}

void TGestionnaireSMSV30::PreparerEntete(const TypeEnteteSMS& AEnteteSMS) {
    // The base call comes first because it creates the root that receives the attributes below.
    TGestionnaireSMS::PreparerEntete(AEnteteSMS);
    xmlNodePtr racine = Racine();
    DefinirAttribut(racine, "IDENTUTILISATEUR", QString::number(AEnteteSMS.IdentUtilConnecte));
    DefinirAttribut(racine, "NOMUTILISATEUR", AEnteteSMS.NomUtilConnecte);
    DefinirAttribut(racine, "CATEGORIESMSTYPE", AEnteteSMS.NomCategorieSMSType);
    DefinirAttribut(racine, "IPLOCALE", AEnteteSMS.IpLocale);
    DefinirAttribut(racine, "NOMSMSTYPE", AEnteteSMS.LibelleSMSType);
}

void TGestionnaireSMSV30::CompleterElementSMS(xmlNodePtr AElement, const TypeEnteteSMS& AEnteteSMS,
                                              const TypeElementSMS& ASMS) {
    DefinirAttribut(AElement, "CODEGENREDESTINATAIRE", QString::number(ASMS.GenreRessourceInt));
    DefinirAttribut(AElement, "GENREDESTINATAIRE", ASMS.GenreRessourceStr);
    DefinirAttribut(AElement, "NOMDESTINATAIRE", QString());
    DefinirAttribut(AElement, "CLASSECIBLE", QString());
    DefinirAttribut(AElement, "NOMCIBLE", QString());
    // The model name and category are already on the root, so an entry repeats them only where it
    // differs from the header.
    if (ASMS.LibelleSMSType != AEnteteSMS.LibelleSMSType)
        DefinirAttribut(AElement, "NOMMODELESMS", ASMS.LibelleSMSType);
    if (ASMS.NomCategorieSMSType != AEnteteSMS.NomCategorieSMSType)
        DefinirAttribut(AElement, "CATEGORIEMODELESMS", ASMS.NomCategorieSMSType);
}

std::unique_ptr<TGestionnaireSMS> CreerGestionnaireSMS() {
    // The setting is the version without its point: 20 selects the class announcing "2.0" and 30
    // the one announcing "3.0". Another value raises instead of falling back to a default.
    switch (OptionsCommunProduits.SMS.VersionGestionnaireSMS) {
        case 20:
            return std::make_unique<TGestionnaireSMSV20>();
        case 30:
            return std::make_unique<TGestionnaireSMSV30>();
        default:
            throw Exception(GestionnaireSMS_RS_VersionInexistante,
                            {OptionsCommunProduits.SMS.VersionGestionnaireSMS});
    }
}

}  // namespace orv
