/*
 * Keeps a feed of messages, menus and a style sheet in one XML cache file and asks a web service
 * for a newer one. A download runs on a pool thread and sends the style version and date found in
 * the cache file; the raw answer then goes to the caller's callback through the main loop.
 * MettreAJourCache turns such an answer into the next cache, carrying over the former style sheet
 * when the answer has none, and the read marks that still apply. ChargerDepuisXML and
 * ChargerMessagesLus build the objects from a cache document. The cache folder and the last parsed
 * document are process-wide and unlocked, so the pool thread receives a file name and parses the
 * file itself.
 */
#include "messaging/InfosDynamiques.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/FilsDeFond.h"
#include "foundation/settings/DocumentXml.h"
#include "foundation/settings/FormateurXml.h"
#include "messaging/ServicesWeb.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

const QString cNomCache = QStringLiteral("CacheInfosDyn.xml");

// Ties a word of the feed's "target" element to the audience it stands for.
struct MotCible {
    const char16_t* mot;
    TypeCibleInfosDyn cible;
};
// ConvertStrToEnsCibleInfosDyn walks this whole table for each part of a target, so a new word
// needs only a new row here.
constexpr MotCible cMotsCibles[] = {
    {u"tous", CID_Tous}, {u"prof", CID_Professeur},       {u"admin", CID_Administrateur},
    {u"spr", CID_SPR},   {u"consultant", CID_Consultant}, {u"autre", CID_Autre},
};

// Both arguments are bit sets. The CID_Tous bit is added to the asked set, so an entry marked
// "tous" passes for whatever audience is asked. An entry for "prof,admin" passes when professors
// are asked because one shared bit is enough; an empty entry set passes for nobody.
bool PourCible(TypeEnsCibleInfosDyn AEntree, TypeEnsCibleInfosDyn ACibles) {
    return (AEntree & (ACibles | Cible(CID_Tous))) != 0;
}

// The feed's lists are read by walking children, not by XPath: an expression per field
// of 500 messages costs more than the parse of the whole answer.
std::vector<xmlNodePtr> Enfants(xmlNodePtr ANode, const char* ANom) {
    // Only direct element children count, in document order, and a null node gives an empty list.
    // The pointers belong to the document and die with it.
    std::vector<xmlNodePtr> r;
    for (xmlNodePtr n = ANode ? ANode->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST ANom)) r.push_back(n);
    return r;
}

// Null for a null node or when no child has the name, which lets TexteEnfant chain the calls
// without a test.
xmlNodePtr PremierEnfant(xmlNodePtr ANode, const char* ANom) {
    for (xmlNodePtr n = ANode ? ANode->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST ANom)) return n;
    return nullptr;
}

// The first text child's value, as LireTexteNoeud gives it.
QString TexteDe(xmlNodePtr ANode) {
    // Reading stops at the first text or CDATA node: "x<b/>y" gives "x", and text inside nested
    // elements is not gathered.
    for (xmlNodePtr n = ANode ? ANode->children : nullptr; n; n = n->next)
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE)
            return QString::fromUtf8(reinterpret_cast<const char*>(n->content));
    return {};
}

// An absent child and an empty one both give an empty string, so the loaders check required fields
// with isEmpty alone.
QString TexteEnfant(xmlNodePtr ANode, const char* ANom) {
    return TexteDe(PremierEnfant(ANode, ANom));
}

xmlNodePtr Racine(xmlDocPtr ADoc) {
    return ADoc ? xmlDocGetRootElement(ADoc) : nullptr;
}

// An absolute path selected in a document, or none.
xmlNodePtr Selection(xmlDocPtr ADoc, const QString& AXPath) {
    xmlNodePtr r = Racine(ADoc);
    return r ? SelectionnerNoeud(r, AXPath) : nullptr;
}

// Empty until DefinirDossierCache is called; GetNomFichierCache then chooses a folder itself.
QString& DossierCache() {
    static QString dossier;
    return dossier;
}

// The cache document last written or read by this process, with the file's state then:
// the menus built right after an answer, and the next answer, read it without parsing the
// file again.
struct TCacheMemoire {
    // Owns the tree whose bare pointer CacheLu hands out: replacing or resetting it ends the life
    // of every node taken from it.
    TDocXml Doc;
    QString Nom;
    int64_t Taille = -1;
    int64_t Modification = -1;
};

// There is no lock here. DemanderInfos, which runs on a pool thread, keeps away from it by calling
// LireCache with a name it was given.
TCacheMemoire& CacheMemoire() {
    static TCacheMemoire cache;
    return cache;
}

// False when the path cannot be examined or is a folder, and the two outputs are then left as they
// were.
bool EtatFichierCache(const QString& ANom, int64_t& ATaille, int64_t& AModification) {
    platform::EtatChemin etat;
    int erreur = 0;
    if (!platform::SystemeFichiers::Courant().Etat(ANom, etat, erreur) || etat.EstDossier) return false;
    ATaille = etat.Taille;
    AModification = etat.Modification;
    return true;
}

// Keeps ADoc as the file ANom's document, as the file is now.
void RetenirCache(TDocXml ADoc, const QString& ANom) {
    TCacheMemoire& m = CacheMemoire();
    m.Doc = std::move(ADoc);
    m.Nom = ANom;
    // A document whose file state cannot be read is dropped at once, since CacheLu could not tell
    // later whether it still matches the file.
    if (!m.Doc || !EtatFichierCache(ANom, m.Taille, m.Modification)) m.Doc.reset();
}

}  // namespace

// ---- Content -------------------------------------------------------------------------

void TFeuilleDeStyle::LoadFromXML(xmlNodePtr ANode) {
    FVersion = LireValeurNoeud(ANode, QStringLiteral("@version"));
    FHTML = LireTexteNoeud(ANode);
}

// The guid, the description and at least one known target word are required, and an exception
// reports their absence. Category and priority are optional: a priority that is absent or not a
// number becomes 0.
void TMessageRSS::LoadFromXML(xmlNodePtr ANode) {
    FGUID = TexteEnfant(ANode, "guid");
    FHTML = TexteEnfant(ANode, "description");
    if (FGUID.isEmpty() || FHTML.isEmpty()) throw Exception(LoadResString(InfosDyn_RS_DonneesMessage));
    FCategorie = TexteEnfant(ANode, "category");
    bool ok = false;
    FPriorite = TexteEnfant(ANode, "priority").trimmed().toInt(&ok);
    if (!ok) FPriorite = 0;
    if (!TInfosDynamiques::ConvertStrToEnsCibleInfosDyn(TexteEnfant(ANode, "target"), FCibles))
        throw Exception(LoadResString(InfosDyn_RS_DonneesMessage));
}

// Adds to the messages already held, so a second call on the same channel would double them. The
// optional list receives the guids of accepted messages only, unlike ListerIdentifiantsReponse,
// which takes them unchecked.
void TMessagesRSS::LoadFromXML(xmlNodePtr ANode, QStringList* AListeIdentifiantMessage) {
    for (xmlNodePtr item : Enfants(ANode, "item")) {
        auto message = std::make_unique<TMessageRSS>();
        try {
            message->LoadFromXML(item);
        } catch (const Exception&) {
            continue;  // a faulty message is dropped, the others still show
        }
        // The guid is noted before the move below, which leaves the pointer null.
        if (AListeIdentifiantMessage) AListeIdentifiantMessage->append(message->Guid());
        FElements.push_back(std::move(message));
    }
}

int TMessagesRSS::CompterMessagesPourCible(TypeEnsCibleInfosDyn ACibles) const {
    int n = 0;
    for (const auto& m : FElements) n += PourCible(m->Cibles(), ACibles) ? 1 : 0;
    return n;
}

// Joins the HTML of the messages that pass all the filters, in feed order. An empty priority set
// filters nothing, and a null ALus shows read messages too. AAffiches receives exactly the guids
// put in the text, so a caller can mark those as read.
QString TMessagesRSS::GetHTML(TypeEnsCibleInfosDyn ACibles, const TypeEnsemblePriorites& APriorites,
                              const TUserMessagesLus* ALus, QStringList* AAffiches) const {
    QString html;
    for (const auto& m : FElements) {
        if (!PourCible(m->Cibles(), ACibles)) continue;
        if (!APriorites.empty() && !APriorites.count(m->Priorite())) continue;
        if (ALus && !ALus->EstMessageNonLu(m->Guid())) continue;
        if (AAffiches) AAffiches->append(m->Guid());
        // The rule goes between messages only: three messages shown give two rules. Testing the
        // text so far is enough because loading refuses a message with an empty description.
        if (!html.isEmpty()) html += QStringLiteral("<BR><BR><HR>");
        html += m->HTML();
    }
    return html;
}

// An entry is either a submenu or a link. The title is required for both, the link only when there
// is no "menus" child.
void TMenuRSS::LoadFromXML(xmlNodePtr ANode) {
    FCaption = TexteEnfant(ANode, "title");
    if (FCaption.isEmpty()) throw Exception(LoadResString(InfosDyn_RS_DonneesMenu));
    // A submenu's own link and target are not read; it is open to all audiences, and its entries
    // carry their own targets.
    if (xmlNodePtr sous = PremierEnfant(ANode, "menus")) {
        FCibles = CiblesToutes;
        FMenus = std::make_unique<TMenusRSS>();
        FMenus->LoadFromXML(sous);
        return;
    }
    FURL = TexteEnfant(ANode, "link");
    if (FURL.isEmpty()) throw Exception(LoadResString(InfosDyn_RS_DonneesMenu));
    const QString cible = TexteEnfant(ANode, "target");
    FCibles = CiblesToutes;
    // The default set just above survives only when the target is absent or empty. The conversion
    // starts from zero, so "prof" narrows the entry to professors, and a target with no known word
    // matches nobody.
    if (!cible.isEmpty()) TInfosDynamiques::ConvertStrToEnsCibleInfosDyn(cible, FCibles);
}

// Recurses through TMenuRSS for nested menus. Each level catches its own entries' exceptions, so a
// bad link deep in the tree costs that link and not the submenus above it.
void TMenusRSS::LoadFromXML(xmlNodePtr ANode) {
    for (xmlNodePtr n : Enfants(ANode, "menu")) {
        auto menu = std::make_unique<TMenuRSS>();
        try {
            menu->LoadFromXML(n);
        } catch (const Exception&) {
            continue;  // a faulty entry is dropped, the others still show
        }
        FElements.push_back(std::move(menu));
    }
}

// Counts at every depth, and a submenu's heading counts like a link: a matching heading with three
// entries, two of them matching, gives 1 + 2 = 3.
int TMenusRSS::CompterMenusPourCible(TypeEnsCibleInfosDyn ACibles) const {
    int n = 0;
    for (const auto& m : FElements) {
        if (PourCible(m->Cibles(), ACibles)) ++n;
        if (m->Menus()) n += m->Menus()->CompterMenusPourCible(ACibles);
    }
    return n;
}

// ---- Read marks ----------------------------------------------------------------------

void TUserMessagesLus::LoadFromXML(xmlNodePtr ANode, const QStringList* AFiltre) {
    // The login is put in capitals because TrouverUtilisateurMessagesLus looks it up in capitals.
    FLogin = LireValeurNoeud(ANode, QStringLiteral("@login")).toUpper();
    if (!FLogin.isEmpty()) {
        for (xmlNodePtr n : Enfants(ANode, "item_guid")) {
            const QString id = TexteDe(n);
            // With a filter, marks of messages outside it are forgotten, which keeps the cache
            // from growing with guids the feed has dropped. A null filter keeps every mark that
            // has text.
            if (id.isEmpty() || (AFiltre && !AFiltre->contains(id, Qt::CaseInsensitive))) continue;
            FIdentifiants.append(id);
        }
    }
    // A user without a login or without any remaining mark is refused by exception, and
    // ChargerMessagesLus then skips it.
    if (FLogin.isEmpty() || FIdentifiants.isEmpty())
        throw Exception(LoadResString(InfosDyn_RS_DonneesStockage));
}

void TUserMessagesLus::EcrireXML(xmlNodePtr ANodePere) const {
    xmlNodePtr user = AjouterElementTexte(ANodePere, QStringLiteral("user"), QString());
    EcrireAttribut(user, QStringLiteral("login"), FLogin);
    for (const QString& id : FIdentifiants) AjouterElementTexte(user, QStringLiteral("item_guid"), id);
}

// Adds marks to a user already in the document and does nothing for one who is not there:
// AjouterUtilisateurMessagesLus serves that case. Only the tree changes, neither this object's
// list nor the file, so SauverCache must follow.
void TUserMessagesLus::ModifierXML(xmlDocPtr ADoc, const QStringList& ANouveauxLus) const {
    // The key is our own hexadecimal text: no quote can end the expression early.
    xmlNodePtr user = Selection(ADoc, QStringLiteral("/cache_infosdyn/users/user[@login='%1']").arg(FLogin));
    if (!user) return;
    for (const QString& id : ANouveauxLus) AjouterElementTexte(user, QStringLiteral("item_guid"), id);
}

// Ignores case, as the filter in LoadFromXML does; the two must agree or a kept mark would no
// longer hide its message.
bool TUserMessagesLus::EstMessageNonLu(const QString& AIdentifiant) const {
    return !FIdentifiants.contains(AIdentifiant, Qt::CaseInsensitive);
}

TUserMessagesLus* TrouverUtilisateurMessagesLus(const TUsersMessagesLus& AAssociation,
                                                const QString& ALogin) {
    return AAssociation.GetValeur(ALogin.toUpper());
}

// The "users" element is written even when there is no user, because AjouterUtilisateurMessagesLus
// needs it as a parent and does nothing without it.
void EcrireUtilisateursMessagesLus(const TUsersMessagesLus& AAssociation, xmlNodePtr ARacine) {
    xmlNodePtr users = AjouterElementTexte(ARacine, QStringLiteral("users"), QString());
    for (int i = 0; i < AAssociation.Nombre(); ++i) AAssociation.ValeurA(i)->EcrireXML(users);
}

void AjouterUtilisateurMessagesLus(xmlDocPtr ADoc, const TUserMessagesLus& AListe) {
    if (xmlNodePtr users = Selection(ADoc, QStringLiteral("/cache_infosdyn/users"))) AListe.EcrireXML(users);
}

// ---- The cache -----------------------------------------------------------------------

TInfosDynamiques::TInfosDynamiques() : FMessagesLus(std::make_unique<TUsersMessagesLus>(true, false)) {}
TInfosDynamiques::~TInfosDynamiques() = default;

// Worked out at each call: the folder set by DefinirDossierCache, else the process context's data
// folder, else the temporary folder. The path can therefore change during a run, which is why
// CacheLu compares the name too.
QString TInfosDynamiques::GetNomFichierCache() {
    QString dossier = DossierCache();
    if (dossier.isEmpty()) {
        IContexteProcessus* contexte = ContexteProcessus();
        dossier = contexte ? contexte->RepertoireDonnees() : platform::DossierTemporaire();
    }
    return TPath::Make(dossier, cNomCache);
}

void TInfosDynamiques::DefinirDossierCache(const QString& ADossier) {
    DossierCache() = ADossier;
}

// An absent file and a rejected one both give a null document. The in-memory copy is neither read
// nor changed, so the pool thread can call this.
TDocXml TInfosDynamiques::LireCache(const QString& ANom) {
    if (!TFile::Exists(ANom)) return {};
    TDocXml doc(LireDocumentXmlFichier(ANom));
    xmlNodePtr racine = Racine(doc.get());
    if (racine && xmlStrEqual(racine->name, BAD_CAST "cache_infosdyn")) return doc;
    // "Erreur Lecture Fichier XML Cache" or "root invalide": the file goes, none is given.
    int erreur = 0;
    platform::SystemeFichiers::Courant().Supprimer(ANom, erreur);
    return {};
}

// Fills AXmlCache only when it is empty. Without a file, or when the file is not wanted, it gives
// a new document holding just the root; a file that LireCache rejects leaves AXmlCache null, so
// the caller must test it.
void TInfosDynamiques::GetXMLCache(TDocXml& AXmlCache, bool AFromFile) {
    if (AXmlCache) return;
    const QString nom = GetNomFichierCache();
    if (AFromFile && TFile::Exists(nom)) {
        AXmlCache = LireCache(nom);
        return;
    }
    TDocXml doc(xmlNewDoc(BAD_CAST "1.0"));
    xmlDocSetRootElement(doc.get(), xmlNewDocNode(doc.get(), nullptr, BAD_CAST "cache_infosdyn", nullptr));
    AXmlCache = std::move(doc);
}

// Rebuilds the document as a root holding a copy of ANodeSOAP followed by the read marks. The
// former root is freed before the copy is made, so ANodeSOAP must not lie under it.
void TInfosDynamiques::EcrireXML(xmlDocPtr AXmlDocument, xmlNodePtr ANodeSOAP) {
    xmlNodePtr ancienne = xmlDocGetRootElement(AXmlDocument);
    xmlNodePtr racine = xmlNewDocNode(AXmlDocument, nullptr, BAD_CAST "cache_infosdyn", nullptr);
    if (ancienne) {
        xmlReplaceNode(ancienne, racine);
        // xmlReplaceNode only unlinks the old root; nothing else would free it.
        xmlFreeNode(ancienne);
    } else {
        xmlDocSetRootElement(AXmlDocument, racine);
    }
    xmlAddChild(racine, xmlDocCopyNode(ANodeSOAP, AXmlDocument, 1));
    EcrireUtilisateursMessagesLus(*FMessagesLus, racine);
}

// The node returned still belongs to ACache. The version is empty when the cache has no style
// sheet, and goes into the next request in that form.
xmlNodePtr TInfosDynamiques::LireFeuilleDeStyleCache(xmlDocPtr ACache, QString& AVersion) {
    xmlNodePtr style = Selection(ACache, QStringLiteral("/cache_infosdyn/InfosDynamiques/channel/style"));
    AVersion = style ? LireValeurNoeud(style, QStringLiteral("@version")) : QString();
    return style;
}

QString TInfosDynamiques::LireDateCache(xmlDocPtr ACache) {
    xmlNodePtr date = Selection(ACache, QStringLiteral("/cache_infosdyn/InfosDynamiques/LastBuiltDate"));
    return date ? LireTexteNoeud(date) : QString();
}

// AParties is a bit mask, so a caller can load the menus without building the messages. A part
// absent from the document leaves its member unchanged, and a part loaded twice has its entries
// twice.
void TInfosDynamiques::ChargerDepuisXML(xmlDocPtr ADoc, int AParties) {
    if (AParties & PartieMessages) {
        if (xmlNodePtr style =
                Selection(ADoc, QStringLiteral("/cache_infosdyn/InfosDynamiques/channel/style")))
            FFeuilleDeStyle.LoadFromXML(style);
        if (xmlNodePtr channel = Selection(ADoc, QStringLiteral("/cache_infosdyn/InfosDynamiques/channel")))
            FMessages.LoadFromXML(channel);
    }
    if (AParties & PartieMenus) {
        if (xmlNodePtr menus = Selection(ADoc, QStringLiteral("/cache_infosdyn/InfosDynamiques/menus")))
            FMenus.LoadFromXML(menus);
    }
}

// Loads each user's marks, keeping only the guids in AFiltre when one is given.
void TInfosDynamiques::ChargerMessagesLus(xmlDocPtr ADoc, const QStringList* AFiltre) {
    xmlNodePtr racine = Racine(ADoc);
    if (!racine) return;
    for (xmlNodePtr n : SelectionnerNoeuds(racine, QStringLiteral("/cache_infosdyn/users/user"))) {
        auto lus = std::make_unique<TUserMessagesLus>();
        try {
            lus->LoadFromXML(n, AFiltre);
        } catch (const Exception&) {
            continue;  // a user left without marks is dropped
        }
        const QString cle = lus->Login();
        try {
            FMessagesLus->SetValeur(cle, lus.get());
        } catch (const EConvertError&) {
            continue;  // a login attribute that is no login key is dropped
        }
        // The map holds the object only once SetValeur has returned; releasing earlier would leak
        // it when the login is refused.
        lus.release();
    }
}

// Expects the answer as received, with "InfosDynamiques" at the root. MettreAJourCache must call
// it before putting the cache's root above, or the list would stay empty.
void TInfosDynamiques::ListerIdentifiantsReponse(xmlDocPtr AReponse, QStringList& AListe) {
    xmlNodePtr racine = Racine(AReponse);
    if (!racine || !xmlStrEqual(racine->name, BAD_CAST "InfosDynamiques")) return;
    for (xmlNodePtr channel : Enfants(racine, "channel"))
        for (xmlNodePtr item : Enfants(channel, "item"))
            for (xmlNodePtr guid : Enfants(item, "guid")) AListe.append(TexteDe(guid));
}

// Gives the answer the cached style sheet when it brings none of its own. The node is copied
// because it belongs to the former cache's document, and the absolute path requires the answer's
// original root.
void TInfosDynamiques::CompleterFeuilleDeStyle(xmlDocPtr AReponse, xmlNodePtr AStyle) {
    xmlNodePtr channel = Selection(AReponse, QStringLiteral("/InfosDynamiques/channel"));
    if (!channel || !AStyle || SelectionnerNoeud(channel, QStringLiteral("style"))) return;
    xmlAddChild(channel, xmlDocCopyNode(AStyle, AReponse, 1));
}

// Adds up the known words and ignores the others: "prof,xyz" gives the professor bit and true,
// "xyz" gives 0 and false. Parts are compared whole, without trimming, and whatever ACible held
// before is lost.
bool TInfosDynamiques::ConvertStrToEnsCibleInfosDyn(const QString& AStrValue, TypeEnsCibleInfosDyn& ACible) {
    ACible = 0;
    for (const QStringView morceau : QStringView(AStrValue).split(u',')) {
        for (const MotCible& m : cMotsCibles)
            if (morceau.compare(QStringView(m.mot), Qt::CaseInsensitive) == 0) ACible |= Cible(m.cible);
    }
    return ACible != 0;
}

// Without a usable cache the style version and the date are empty, but their elements are still
// part of the request.
QString TInfosDynamiques::DocumentDemande(const TypeDemandeInfosDynamiques& ADemande,
                                          const QString& AVersionStyle, const QString& ADateCache,
                                          const QString& AJeton) {
    TDocXml doc(xmlNewDoc(BAD_CAST "1.0"));
    xmlNodePtr racine = xmlNewDocNode(doc.get(), nullptr, BAD_CAST "Demande", nullptr);
    xmlDocSetRootElement(doc.get(), racine);
    AjouterElementTexte(racine, QStringLiteral("Produit"), ADemande.Produit);
    AjouterElementTexte(racine, QStringLiteral("Version"), ADemande.Version.EnChaine());
    AjouterElementTexte(racine, QStringLiteral("Composant"), ADemande.Composant);
    AjouterElementTexte(racine, QStringLiteral("VS"),
                        ADemande.Vs ? QStringLiteral("1") : QStringLiteral("0"));
    AjouterElementTexte(racine, QStringLiteral("ID_Langue"), ADemande.IDLangue);
    AjouterElementTexte(racine, QStringLiteral("PaysDistribution"), ADemande.PaysDistribution);
    AjouterElementTexte(racine, QStringLiteral("StyleSheetVersion"), AVersionStyle);
    AjouterElementTexte(racine, QStringLiteral("MagicKey"), AJeton);
    AjouterElementTexte(racine, QStringLiteral("LastBuiltDate"), ADateCache);
    return QString::fromUtf8(OctetsDocumentXml(doc.get()));
}

// The bytes are copied into the QByteArray before libxml2's buffer is freed.
QByteArray OctetsDocumentXml(xmlDocPtr ADoc) {
    xmlChar* texte = nullptr;
    int taille = 0;
    xmlDocDumpMemoryEnc(ADoc, &texte, &taille, "UTF-8");
    const QByteArray octets(reinterpret_cast<const char*>(texte), taille);
    xmlFree(texte);
    return octets;
}

bool TInfosDynamiques::SauverCache(xmlDocPtr ADoc) {
    int erreur = 0;
    const QString nom = GetNomFichierCache();
    // The service gives the cache again: it replaces the former file in one step, private,
    // without being forced to the disk.
    platform::SystemeFichiers& fs = platform::SystemeFichiers::Courant();
    const QByteArray octets = OctetsDocumentXml(ADoc);
    const QString temporaire = fs.CreerDossiers(TPath::Dossier(nom), platform::cDroitsDossierPrive, erreur)
                                   ? fs.EcrireTemporaire(nom, octets.constData(), octets.size(),
                                                         platform::cDroitsFichierPrive, true, false, erreur)
                                   : QString();
    // The former cache stays in place until the rename succeeds; after a failed one only the
    // temporary file is removed.
    const bool ecrit = !temporaire.isEmpty() && fs.Renommer(temporaire, nom, erreur);
    if (!ecrit && !temporaire.isEmpty()) fs.Supprimer(temporaire, erreur);
    // A document kept in memory no longer tells what the file holds, unless it is the one written.
    TCacheMemoire& m = CacheMemoire();
    // Saving the document held in memory renews its recorded size and time, else CacheLu would
    // parse the file just written. Saving another one frees the held document, along with any
    // pointer CacheLu gave out.
    if (m.Doc.get() == ADoc && ecrit)
        RetenirCache(std::move(m.Doc), nom);
    else if (m.Doc.get() != ADoc)
        m.Doc.reset();
    return ecrit;
}

// The pointer is borrowed: a later call that rereads the file, or a save of another document,
// frees it. Name, size and modification time must all match for the memory copy to serve;
// otherwise the file is parsed again, and null means there is no valid cache.
xmlDocPtr TInfosDynamiques::CacheLu() {
    const QString nom = GetNomFichierCache();
    TCacheMemoire& m = CacheMemoire();
    int64_t taille = 0, modification = 0;
    if (m.Doc && m.Nom == nom && EtatFichierCache(nom, taille, modification) && taille == m.Taille &&
        modification == m.Modification)
        return m.Doc.get();
    RetenirCache(LireCache(nom), nom);
    return m.Doc.get();
}

// Throws when the answer is not XML and returns false when the file cannot be written. The former
// cache must be consulted first, while the answer still has its own root and the old document is
// alive.
bool TInfosDynamiques::MettreAJourCache(const QString& AReponse) {
    TDocXml reponse(LireDocumentXml(AReponse.toUtf8()));
    xmlNodePtr racineReponse = Racine(reponse.get());
    if (!racineReponse) throw Exception(LoadResString(InfosDyn_RS_XmlRecuInvalide));
    TInfosDynamiques infos;
    if (xmlDocPtr ancien = CacheLu()) {
        QString version;
        if (xmlNodePtr style = LireFeuilleDeStyleCache(ancien, version))
            CompleterFeuilleDeStyle(reponse.get(), style);
        QStringList identifiants;
        ListerIdentifiantsReponse(reponse.get(), identifiants);
        // Marks survive only for messages in the new answer: a user who had read A, B and C keeps
        // just B when the answer holds B and D.
        infos.ChargerMessagesLus(ancien, &identifiants);
    }
    // The answer's own document becomes the cache, its root under the cache's: no copy.
    xmlNodePtr racine = xmlNewDocNode(reponse.get(), nullptr, BAD_CAST "cache_infosdyn", nullptr);
    // Setting a new root detaches the answer's root without freeing it; the next line must hang it
    // under the new one, or nothing would own it.
    xmlDocSetRootElement(reponse.get(), racine);
    xmlAddChild(racine, racineReponse);
    EcrireUtilisateursMessagesLus(infos.MessagesLus(), racine);
    // Saving frees the former in-memory document, so nothing taken from it may be used beyond this
    // point.
    if (!SauverCache(reponse.get())) return false;
    RetenirCache(std::move(reponse), GetNomFichierCache());
    return true;
}

// ---- The download --------------------------------------------------------------------

QString TThreadInfosDynamiques::DemanderInfos(const TypeDemandeInfosDynamiques& AInfosDemande,
                                              const QString& AUrl, const QString& AJeton,
                                              const QString& ANomCache) {
    // Both strings are filled from the file itself and outlive the document, which is freed before
    // the network call. They stay empty when there is no cache.
    QString version;
    QString date;
    if (TDocXml cache = TInfosDynamiques::LireCache(ANomCache)) {
        TInfosDynamiques::LireFeuilleDeStyleCache(cache.get(), version);
        date = TInfosDynamiques::LireDateCache(cache.get());
    }
    const QString demande = TInfosDynamiques::DocumentDemande(AInfosDemande, version, date, AJeton);
    return TServicesWeb::Appeler(AUrl, QStringLiteral("DemanderInfosDynamiques"), demande);
}

namespace {

using TTelechargement =
    std::pair<std::shared_ptr<TThreadInfosDynamiques::TControle>, std::unique_ptr<TTacheDeFond>>;

// The downloads handed to the pool, on the main thread. A download's handle is kept here
// rather than by the work: the last owner of the handle waits for the work, which it may
// not do from the work's own thread. Never destroyed, so the program's end does not wait
// for a download; one that ended is let go at the next start.
std::vector<TTelechargement>& Telechargements() {
    static auto* t = new std::vector<TTelechargement>;
    return *t;
}

void OublierTelechargementsFinis() {
    auto& t = Telechargements();
    // The work sets Fini as its last act, so letting go of such a handle has practically nothing
    // to wait for.
    t.erase(std::remove_if(t.begin(), t.end(), [](const TTelechargement& e) { return e.first->Fini.load(); }),
            t.end());
}

}  // namespace

// To be called on the main thread. AFin receives the raw answer, or an empty string when the call
// failed; the returned control is what TermineEtFree needs to cancel that delivery.
std::shared_ptr<TThreadInfosDynamiques::TControle> TThreadInfosDynamiques::Lancer(
    const TypeDemandeInfosDynamiques& AInfosDemande, const QString& AUrl,
    std::function<void(const QString&)> AFin) {
    auto controle = std::make_shared<TControle>();
    // The settings are read here, on the main thread; the thread gets plain values.
    const QString url = AUrl.isEmpty() ? TServicesWeb::UrlInfosDynamiques() : AUrl;
    const QString jeton = TServicesWeb::JetonInfosDynamiques();
    // The path is fixed before the work starts because GetNomFichierCache reads the unlocked
    // folder setting.
    const QString nomCache = TInfosDynamiques::GetNomFichierCache();
    auto travail = [controle, demande = AInfosDemande, url, jeton, nomCache,
                    fin = std::move(AFin)]() mutable {
        QString reponse;
        try {
            reponse = DemanderInfos(demande, url, jeton, nomCache);
        } catch (const Exception&) {
            reponse.clear();  // the feed never reports: no answer this time
        }
        // The end runs on the main thread, where Termine is set: the two never race.
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app,
                [controle, reponse, fin = std::move(fin)] {
                    // Termine is tested at delivery and not when the event is posted, so a stop
                    // asked while the answer waits in the queue still holds it back.
                    if (!controle->Termine.load()) fin(reponse);
                },
                Qt::QueuedConnection);
        }
        // Fini means that the download's work is over; AFin may still be waiting in the event
        // loop.
        controle->Fini.store(true);
    };
    OublierTelechargementsFinis();
    // The work is not moved into the pool, because the direct run below may still need it with its
    // callback.
    auto tache = TTacheDeFond::Lancer(travail);
    // No thread free to begin it: the download runs here, as the pool's every caller may, and
    // its end still comes through the loop.
    if (tache->Reprendre())
        travail();
    else
        Telechargements().emplace_back(controle, std::move(tache));
    return controle;
}

// Does not interrupt the download: the exchange goes on to its end and its answer is discarded.
// Called on the main thread, it guarantees that AFin will not start afterwards. A null control is
// accepted.
void TThreadInfosDynamiques::TermineEtFree(const std::shared_ptr<TControle>& AControle) {
    if (AControle) AControle->Termine.store(true);
}

}  // namespace orv
