/*
 * Finds, reads, writes and deletes elements and attributes in a libxml2 tree, and adds typed value
 * elements on top of these basic operations. Operations on a named child resolve it through
 * Trouver, then work on the element found, passing an empty name to designate that element itself.
 * Typed writers convert a value to text and hand it to CreerVariable with its kind; typed readers
 * go through GetValeur, which checks the kind before it gives the text to the inverse conversion.
 * No state is kept between calls: the tree belongs to the caller, and texts read from it are
 * returned as copies.
 */
#include "services/web/XmlUtilitaire.h"

#include <QByteArray>

namespace orv {

namespace {

QByteArray Utf8(const QString& ATexte) {
    return ATexte.toUtf8();
}

// The pointer borrows the array's buffer. The callers keep the array in a named local, or in the
// same full expression, until libxml2 has finished with it.
const xmlChar* X(const QByteArray& AOctets) {
    return reinterpret_cast<const xmlChar*>(AOctets.constData());
}

// The libxml2 name ANomXml (UTF-8) is ANom. Names are nearly always ASCII: they are then
// compared in place, with no conversion made for every node looked at.
bool NomXmlEgal(const xmlChar* ANomXml, QStringView ANom) {
    // A node without a name matches nothing, not even an empty ANom.
    if (!ANomXml) return false;
    for (qsizetype i = 0; i < ANom.size(); ++i) {
        const char16_t c = ANom[i].unicode();
        // From the first non-ASCII character on, one UTF-16 unit no longer matches one byte, so
        // the whole name is converted and compared again from its start.
        if (c >= 0x80) return xmlStrEqual(ANomXml, X(ANom.toUtf8()));
        // A shorter XML name is refused here by its terminating zero: with "No" against "Nom",
        // index 2 reads 0 instead of "m" and the loop does not go past the end.
        if (ANomXml[i] != c) return false;
    }
    // Refuses a longer XML name that merely starts with ANom: "Noms" against "Nom" has "s" at
    // index 3, not the terminator.
    return ANomXml[ANom.size()] == 0;
}

// The type is tested first because libxml2 gives text nodes the name "text", which would otherwise
// match an element name. The name compared is the local one, without a namespace prefix. ANoeud
// must not be nil.
bool NomEgal(TNoeudXml ANoeud, QStringView ANom) {
    return ANoeud->type == XML_ELEMENT_NODE && NomXmlEgal(ANoeud->name, ANom);
}

// The search includes ANoeud itself and follows its siblings without descending. To move on from a
// match, start from its next sibling, as GetNext does.
TNoeudXml SuivantNomme(TNoeudXml ANoeud, QStringView ANom) {
    for (; ANoeud; ANoeud = ANoeud->next)
        if (NomEgal(ANoeud, ANom)) return ANoeud;
    return nullptr;
}

// The text of AParent's only child when it is one text or CDATA node (an element's text or
// an attribute's value, nearly always), read in place; nil otherwise.
const xmlChar* TexteUnique(xmlNodePtr AParent) {
    // An attribute can be passed here through a cast because libxml2 gives xmlAttr and xmlNode the
    // same leading fields, children among them. The pointer returned belongs to the tree and must
    // not be freed.
    const xmlNodePtr c = AParent->children;
    // No child, several children or an entity reference gives nil. That does not mean an empty
    // text: the caller must then ask libxml2 for the content.
    if (!c || c->next || (c->type != XML_TEXT_NODE && c->type != XML_CDATA_SECTION_NODE)) return nullptr;
    return c->content;
}

// The element's only child becomes a text (or CDATA) node holding ATexte.
TNoeudXml AjouterTexte(TNoeudXml AElement, const QString& ATexte, bool ACData) {
    // This appends without removing anything, so the text is the only child because callers pass
    // an element just created or just emptied.
    const QByteArray t = Utf8(ATexte);
    // Both calls take the text literally, so "&" needs no escaping here. The CDATA call is given a
    // byte length, while the text call stops at the terminating zero. An empty ATexte still
    // produces a node.
    TNoeudXml texte =
        ACData ? xmlNewCDataBlock(AElement->doc, X(t), int(t.size())) : xmlNewDocText(AElement->doc, X(t));
    // The tree owns the node from here on, and xmlAddChild may merge and free a text node, so
    // texte must not be used afterwards. If the node could not be created, the element stays
    // without text.
    if (texte) xmlAddChild(AElement, texte);
    return AElement;
}

}  // namespace

QString TexteXml(const xmlChar* ATexte) {
    // The text is decoded into a new string, so a caller may free the libxml2 buffer immediately
    // afterwards.
    return ATexte ? QString::fromUtf8(reinterpret_cast<const char*>(ATexte)) : QString();
}

QString AvecRetoursCRLF(const QString& ATexte) {
    // Texts without a line break, the common case, come back as the same implicitly shared string,
    // with no copy of the characters.
    if (!ATexte.contains(u'\n') && !ATexte.contains(u'\r')) return ATexte;
    QString r;
    r.reserve(ATexte.size() + 8);
    for (qsizetype i = 0; i < ATexte.size(); ++i) {
        const QChar c = ATexte[i];
        if (c == u'\r') {
            // The LF of a CR LF pair is skipped so that the pair counts as one break. The
            // characters a, CR, LF, CR, b become a, CR LF, CR LF, b, and a text already in CR LF
            // form is unchanged by a second pass.
            if (i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
            r += QStringLiteral("\r\n");
        } else if (c == u'\n') {
            r += QStringLiteral("\r\n");
        } else {
            r += c;
        }
    }
    return r;
}

// ---- TXmlUtilitaire

TNoeudXml TXmlUtilitaire::Trouver(TNoeudXml ANoeud, const QString& ANom) {
    // With an empty name the node comes back whatever its type, so callers that need an element
    // must test the type themselves, as GetAttribut does.
    if (!ANoeud || ANom.isEmpty()) return ANoeud;
    return SuivantNomme(ANoeud->children, ANom);
}

// Unlike Trouver, an empty ANom does not designate ANoeud here: it is compared as a name, and
// ordinary elements do not match it. Used with GetNext as for (GetFirst(c, ...); c; GetNext(c,
// ...)).
void TXmlUtilitaire::GetFirst(TNoeudXml& ANoeudCourant, TNoeudXml ANoeud, const QString& ANom) {
    ANoeudCourant = ANoeud ? SuivantNomme(ANoeud->children, ANom) : nullptr;
}

void TXmlUtilitaire::GetNext(TNoeudXml& ANoeudCourant, TNoeudXml ANoeud, const QString& ANom) {
    // The current node must still be a live child of ANoeud. One that was unlinked in the loop
    // body has no parent any more and ends the walk; one that was freed must not be passed, since
    // its parent is read here. Fetch the next element before deleting the current one.
    if (!ANoeudCourant || !ANoeud || ANoeudCourant->parent != ANoeud) {
        ANoeudCourant = nullptr;
        return;
    }
    ANoeudCourant = SuivantNomme(ANoeudCourant->next, ANom);
}

uint32_t TXmlUtilitaire::GetNbrNoeuds(TNoeudXml ANoeud, const QString& ANom) {
    if (!ANoeud) return 0;
    uint32_t n = 0;
    // Direct children are counted, not deeper descendants. For the children text, B, text, B, the
    // name B gives 2 and an empty name gives 4.
    for (TNoeudXml c = ANoeud->children; c; c = c->next)
        if (ANom.isEmpty() || NomEgal(c, ANom)) ++n;
    return n;
}

bool TXmlUtilitaire::Existe(TNoeudXml ANoeud, const QString& ANom) {
    return Trouver(ANoeud, ANom) != nullptr;
}

bool TXmlUtilitaire::ExisteContenu(TNoeudXml ANoeud, const QString& ANom) {
    QString texte;
    // The text is the one GetNoeudTexte gathers, so white space counts as content, and so does
    // text held by nested elements.
    return GetNoeudTexte(texte, ANoeud, ANom) && !texte.isEmpty();
}

TNoeudXml TXmlUtilitaire::AjouterNoeud(TNoeudXml APere, const QString& ANom) {
    if (!APere) return nullptr;
    const QByteArray nom = Utf8(ANom);
    // With no namespace given, xmlNewChild makes the child inherit its parent's. The content is
    // left out because xmlNewChild would interpret entity references in it; AjouterTexte adds the
    // text literally. The new element goes last, even when a sibling has the same name.
    return xmlNewChild(APere, nullptr, X(nom), nullptr);
}

TNoeudXml TXmlUtilitaire::CreerNoeudTexte(TNoeudXml APere, const QString& ANom, const QString& ATexte) {
    TNoeudXml e = AjouterNoeud(APere, ANom);
    // The result is the new element, not its text node, so attributes can be added to it directly.
    return e ? AjouterTexte(e, ATexte, false) : nullptr;
}

TNoeudXml TXmlUtilitaire::CreerNoeudCDATA(TNoeudXml APere, const QString& ANom, const QString& ATexte) {
    TNoeudXml e = AjouterNoeud(APere, ANom);
    return e ? AjouterTexte(e, ATexte, true) : nullptr;
}

bool TXmlUtilitaire::AjouterAttribut(TNoeudXml APere, const QString& ANom, const QString& ANomAttribut,
                                     const QString& AAttribut) {
    TNoeudXml e = Trouver(APere, ANom);
    if (!e) return false;
    const QByteArray nom = Utf8(ANomAttribut), valeur = Utf8(AAttribut);
    // xmlSetProp replaces the value of an existing attribute, so repeated calls leave one
    // attribute holding the last value.
    return xmlSetProp(e, X(nom), X(valeur)) != nullptr;
}

bool TXmlUtilitaire::GetNoeud(TNoeudXml& ANoeud, TNoeudXml APere, const QString& ANom) {
    ANoeud = Trouver(APere, ANom);
    return ANoeud != nullptr;
}

bool TXmlUtilitaire::GetNoeudTexte(QString& ATexte, TNoeudXml ANoeud, const QString& ANom) {
    // Clearing before the search makes the False exit leave an empty text rather than the caller's
    // earlier one.
    ATexte.clear();
    TNoeudXml e = Trouver(ANoeud, ANom);
    if (!e) return false;
    if (e->type == XML_ELEMENT_NODE) {
        if (const xmlChar* texte = TexteUnique(e)) {
            ATexte = AvecRetoursCRLF(TexteXml(texte));
            return true;
        }
    }
    // Handles what TexteUnique refuses: no child, several text nodes, entity references and nested
    // elements, whose texts are concatenated. The buffer is allocated for the caller, hence the
    // xmlFree below.
    xmlChar* contenu = xmlNodeGetContent(e);
    ATexte = AvecRetoursCRLF(TexteXml(contenu));
    xmlFree(contenu);
    return true;
}

bool TXmlUtilitaire::GetAttribut(QString& AAttribut, TNoeudXml APere, const QString& ANom,
                                 const QString& ANomAttribut) {
    AAttribut.clear();
    TNoeudXml e = Trouver(APere, ANom);
    // An empty ANom can designate a node of another type, and the attribute list read below is
    // meaningful for elements alone.
    if (!e || e->type != XML_ELEMENT_NODE) return false;
    // The attribute in no namespace, as xmlGetProp finds it, read in place when its value
    // is one text; any other case (an entity in the value, a default from a DTD) is left
    // to xmlGetProp.
    for (xmlAttrPtr a = e->properties; a; a = a->next)
        if (!a->ns && NomXmlEgal(a->name, ANomAttribut)) {
            if (const xmlChar* texte = TexteUnique(reinterpret_cast<xmlNodePtr>(a))) {
                // Unlike an element's text, an attribute's line breaks are left as they are
                // stored.
                AAttribut = TexteXml(texte);
                return true;
            }
            // The attribute exists but its value is not one text node, so the search stops and
            // xmlGetProp assembles the value.
            break;
        }
    const QByteArray nom = Utf8(ANomAttribut);
    xmlChar* valeur = xmlGetProp(e, X(nom));
    // xmlGetProp gives nil for an absent attribute, which becomes an empty text. With the True
    // below, the caller cannot tell an absent attribute from an empty one.
    AAttribut = TexteXml(valeur);
    xmlFree(valeur);
    return true;
}

bool TXmlUtilitaire::GetCardinalAttribut(uint32_t& AAttribut, TNoeudXml APere, const QString& ANom,
                                         const QString& ANomAttribut) {
    // Set first so that a missing element leaves 0, not the caller's previous value.
    AAttribut = 0;
    QString texte;
    const bool trouve = GetAttribut(texte, APere, ANom, ANomAttribut);
    if (trouve) AAttribut = THttpChaine::StringToCardinal(texte);
    return trouve;
}

bool TXmlUtilitaire::GetIntegerAttribut(int32_t& AAttribut, TNoeudXml APere, const QString& ANom,
                                        const QString& ANomAttribut) {
    AAttribut = 0;
    QString texte;
    const bool trouve = GetAttribut(texte, APere, ANom, ANomAttribut);
    if (trouve) AAttribut = THttpChaine::StringToInteger(texte);
    return trouve;
}

void TXmlUtilitaire::DetruireNoeud(TNoeudXml ANoeud, const QString& ANom) {
    if (!ANoeud) return;
    // With an empty name, a node without a parent is left alone and stays with its owner. A root
    // element has the document as parent and can therefore be removed.
    TNoeudXml cible = ANom.isEmpty() ? (ANoeud->parent ? ANoeud : nullptr) : Trouver(ANoeud, ANom);
    if (!cible) return;
    // Unlinking must come first: xmlFreeNode does not detach the node, and its parent and siblings
    // would keep pointers to freed memory. The whole subtree is freed, so pointers into it become
    // invalid.
    xmlUnlinkNode(cible);
    xmlFreeNode(cible);
}

bool TXmlUtilitaire::ExisteNoeudsEnfants(TNoeudXml ANoeud) {
    return ANoeud && ANoeud->children;
}

// ---- TXmlUtilitaireProduit

TNoeudXml TXmlUtilitaireProduit::CreerNoeud(TNoeudXml ANoeud, const QString& ANom, int32_t AGenre,
                                            const QString& ALibelle) {
    TNoeudXml e = AjouterNoeud(ANoeud, ANom);
    if (!e) return nullptr;
    // The empty name makes AjouterAttribut work on e itself. A kind of 0 is written as "0"; a
    // negative one stands for no kind.
    if (AGenre >= 0) AjouterAttribut(e, QString(), QStringLiteral("G"), AGenre);
    if (!ALibelle.isEmpty()) AjouterAttribut(e, QString(), QStringLiteral("L"), ALibelle);
    return e;
}

TNoeudXml TXmlUtilitaireProduit::CreerDonnees(TNoeudXml ANoeud, const QString& ANom,
                                              const QString& ADonnees) {
    TNoeudXml e = AjouterNoeud(ANoeud, ANom);
    // Empty data still leaves the element in place, without "D".
    if (e && !ADonnees.isEmpty()) AjouterAttribut(e, QString(), QStringLiteral("D"), ADonnees);
    return e;
}

TNoeudXml TXmlUtilitaireProduit::CreerVariable(TNoeudXml APere, const QString& ANom, TypeHttpVariable AType,
                                               const QString& AValeur) {
    TNoeudXml e = AjouterNoeud(APere, ANom);
    if (!e) return nullptr;
    // The cast selects the overload that writes a decimal number. The enumeration's ordinals are
    // thus part of the exchanged format, and GetType reads back their low 8 bits, so they must
    // stay within 0 to 255.
    AjouterAttribut(e, QString(), QStringLiteral("T"), int64_t(AType));
    return AjouterTexte(e, AValeur, false);
}

// This and the writers below pair a kind with a conversion to text. The matching reader must name
// the same kind and use the inverse conversion, since GetValeur withholds the text when kinds
// differ.
TNoeudXml TXmlUtilitaireProduit::CreerBoolean(TNoeudXml APere, const QString& ANom, bool AValeur) {
    return CreerVariable(APere, ANom, TypeHttpVariable::TypeHttpBoolean,
                         THttpChaine::BooleanToString(AValeur));
}

TNoeudXml TXmlUtilitaireProduit::CreerString(TNoeudXml APere, const QString& ANom, const QString& AValeur) {
    return CreerVariable(APere, ANom, TypeHttpVariable::TypeHttpString, AValeur);
}

TNoeudXml TXmlUtilitaireProduit::CreerCardinal(TNoeudXml APere, const QString& ANom, uint32_t AValeur) {
    return CreerVariable(APere, ANom, TypeHttpVariable::TypeHttpCardinal,
                         THttpChaine::CardinalToString(AValeur, 0));
}

TNoeudXml TXmlUtilitaireProduit::CreerInteger(TNoeudXml APere, const QString& ANom, int32_t AValeur) {
    return CreerVariable(APere, ANom, TypeHttpVariable::TypeHttpInteger,
                         THttpChaine::IntegerToString(AValeur, 0));
}

TNoeudXml TXmlUtilitaireProduit::CreerColor(TNoeudXml APere, const QString& ANom, TColor AValeur) {
    return CreerVariable(APere, ANom, TypeHttpVariable::TypeHttpColor, THttpChaine::TColorToString(AValeur));
}

TNoeudXml TXmlUtilitaireProduit::CreerDomaine(TNoeudXml APere, const QString& ANom,
                                              const TypeDomaine& AValeur) {
    return CreerVariable(APere, ANom, TypeHttpVariable::TypeHttpDomaine,
                         THttpChaine::TypeDomaineToStringCourte(AValeur));
}

TNoeudXml TXmlUtilitaireProduit::CreerEnsembleCardinal(TNoeudXml APere, const QString& ANom,
                                                       const TypeEnsembleCardinal& AValeur) {
    return CreerVariable(APere, ANom, TypeHttpVariable::TypeHttpEnsembleCardinal,
                         THttpChaine::EnsembleCardinalToString(AValeur));
}

TNoeudXml TXmlUtilitaireProduit::CreerDouble(TNoeudXml APere, const QString& ANom, double AValeur) {
    return CreerVariable(APere, ANom, TypeHttpVariable::TypeHttpDouble, THttpChaine::DoubleToString(AValeur));
}

TNoeudXml TXmlUtilitaireProduit::CreerHtml(TNoeudXml APere, const QString& ANom, const QString& AValeur) {
    // The markup is stored as plain text, not as child elements. Only the kind distinguishes it
    // from CreerString's result.
    return CreerVariable(APere, ANom, TypeHttpVariable::TypeHttpHtml, AValeur);
}

TNoeudXml TXmlUtilitaireProduit::CreerEnsemble(TNoeudXml APere, const QString& ANom,
                                               const TypeEnsembleHttp& AValeur, int32_t ANombre) {
    return CreerVariable(APere, ANom, TypeHttpVariable::TypeHttpEnsemble,
                         THttpChaine::TypeEnsembleToString(AValeur, ANombre));
}

TNoeudXml TXmlUtilitaireProduit::CreerUrl(TNoeudXml APere, const QString& ANom, const QString& ALibelle,
                                          const QString& AUrl) {
    // Label and address share one text, separated by "####": "Aide" and "page" give
    // "Aide####page". An empty label leaves the separator in front.
    return CreerVariable(APere, ANom, TypeHttpVariable::TypeHttpUrl,
                         ALibelle + QStringLiteral("####") + AUrl);
}

TNoeudXml TXmlUtilitaireProduit::CreerSetOf(TNoeudXml APere, const QString& ANom, const void* AValeur,
                                            const TypeDesc* ATypeInfo) {
    // AValeur must point to a value of exactly the type ATypeInfo describes. The template overload
    // guarantees this by taking both from E.
    return CreerVariable(APere, ANom, TypeHttpVariable::TypeHttpSetOf,
                         THttpChaine::SetOfToString(AValeur, ATypeInfo));
}

TNoeudXml TXmlUtilitaireProduit::CreerDateTime(TNoeudXml APere, const QString& ANom, TDateTime AValeur,
                                               bool AAvecHeure) {
    // The negated comparison refuses NaN as well as zero and negative dates. A date left out reads
    // back through GetDateTime as 0 with False.
    if (!(double(AValeur) > 0)) return APere;
    return CreerVariable(APere, ANom, TypeHttpVariable::TypeHttpDateTime,
                         THttpChaine::TDateTimeToString(AValeur, AAvecHeure));
}

bool TXmlUtilitaireProduit::SetDonnees(TNoeudXml ANoeud, const QString& ANom, const QString& ADonnees) {
    // Unlike CreerDonnees, an empty ADonnees is written, which replaces earlier data with an empty
    // "D".
    return AjouterAttribut(ANoeud, ANom, QStringLiteral("D"), ADonnees);
}

bool TXmlUtilitaireProduit::SetActif(TNoeudXml ANoeud, const QString& ANom, bool AActif) {
    // Activity is expressed by writing nothing, so False here does not signal a missing element.
    if (AActif) return false;
    return AjouterAttribut(ANoeud, ANom, QStringLiteral("A"), QStringLiteral("1"));
}

bool TXmlUtilitaireProduit::SetActif(TNoeudXml ANoeud, const QString& ANom, const void* AValeur,
                                     const TypeDesc* ATypeInfo) {
    TNoeudXml e = Trouver(ANoeud, ANom);
    if (!e) return false;
    const QString valeur = THttpChaine::SetOfToString(AValeur, ATypeInfo);
    // The element is already resolved, so the attribute goes on e itself, and the answer depends
    // on the element being found, not on whether "A" was written.
    if (valeur != QStringLiteral("0")) AjouterAttribut(e, QString(), QStringLiteral("A"), valeur);
    return true;
}

bool TXmlUtilitaireProduit::SetChiffrement(TNoeudXml ANoeud, const QString& ANom,
                                           TypeHttpChiffrement AGenreChiffrement) {
    return AjouterAttribut(ANoeud, ANom, QStringLiteral("C"), int64_t(AGenreChiffrement));
}

bool TXmlUtilitaireProduit::SetVariable(TNoeudXml ANoeud, const QString& ANom, TypeHttpVariable AType,
                                        const QString& AValeur) {
    TypeHttpVariable type{};
    TNoeudXml e = Trouver(ANoeud, ANom);
    // The kind is checked before anything is removed, so a refused call leaves the old value
    // intact.
    if (!e || !GetType(type, e, QString()) || type != AType) return false;
    // Unlinking makes the next child the first one, which moves the loop forward. Children go,
    // attributes stay, so "T" still gives the kind of the new text.
    while (e->children) {
        TNoeudXml c = e->children;
        xmlUnlinkNode(c);
        xmlFreeNode(c);
    }
    AjouterTexte(e, AValeur, false);
    return true;
}

bool TXmlUtilitaireProduit::GetType(TypeHttpVariable& AType, TNoeudXml ANoeud, const QString& ANom) {
    uint32_t t = 0;
    const bool r = GetCardinalAttribut(t, ANoeud, ANom, QStringLiteral("T"));
    // Only the low byte is kept: a "T" of 261 reads as 261 - 256 = 5. A missing element gives
    // ordinal 0 with False.
    AType = TypeHttpVariable(uint8_t(t & 0xFF));
    return r;
}

bool TXmlUtilitaireProduit::GetValeur(QString& AValeur, TypeHttpVariable AType, TNoeudXml ANoeud,
                                      const QString& ANom) {
    AValeur.clear();
    TNoeudXml e = Trouver(ANoeud, ANom);
    if (!e) return false;
    TypeHttpVariable type{};
    const bool r = GetType(type, e, QString());
    // When the kind differs, the text stays empty while the answer is still True. The typed
    // readers then convert an empty text, so their True means the element was found, not that it
    // held the expected kind.
    if (type == AType) GetNoeudTexte(AValeur, e, QString());
    return r;
}

bool TXmlUtilitaireProduit::GetBoolean(bool& AValeur, TNoeudXml ANoeud, const QString& ANom) {
    QString t;
    const bool r = GetValeur(t, TypeHttpVariable::TypeHttpBoolean, ANoeud, ANom);
    // A missing element gives False in AValeur as well as in the answer.
    AValeur = r && THttpChaine::StringToBoolean(t);
    return r;
}

bool TXmlUtilitaireProduit::GetCardinal(uint32_t& AValeur, TNoeudXml ANoeud, const QString& ANom) {
    QString t;
    const bool r = GetValeur(t, TypeHttpVariable::TypeHttpCardinal, ANoeud, ANom);
    AValeur = r ? THttpChaine::StringToCardinal(t) : 0;
    return r;
}

bool TXmlUtilitaireProduit::GetInteger(int32_t& AValeur, TNoeudXml ANoeud, const QString& ANom) {
    QString t;
    const bool r = GetValeur(t, TypeHttpVariable::TypeHttpInteger, ANoeud, ANom);
    AValeur = r ? THttpChaine::StringToInteger(t) : 0;
    return r;
}

bool TXmlUtilitaireProduit::GetDouble(double& AValeur, TNoeudXml ANoeud, const QString& ANom) {
    QString t;
    const bool r = GetValeur(t, TypeHttpVariable::TypeHttpDouble, ANoeud, ANom);
    AValeur = r ? THttpChaine::StringToDouble(t) : 0;
    return r;
}

bool TXmlUtilitaireProduit::GetString(QString& AValeur, TNoeudXml ANoeud, const QString& ANom) {
    return GetValeur(AValeur, TypeHttpVariable::TypeHttpString, ANoeud, ANom);
}

bool TXmlUtilitaireProduit::GetDateTime(TDateTime& AValeur, TNoeudXml ANoeud, const QString& ANom,
                                        bool AAvecHeure) {
    AValeur = TDateTime(0);
    QString t;
    if (!GetValeur(t, TypeHttpVariable::TypeHttpDateTime, ANoeud, ANom)) return false;
    AValeur = THttpChaine::StringToTDateTime(t, AAvecHeure);
    return true;
}

bool TXmlUtilitaireProduit::GetDomaine(TypeDomaine& AValeur, TNoeudXml ANoeud, const QString& ANom) {
    QString t;
    // Returning before the assignment lets a caller put its own default in AValeur. An element of
    // another kind does not keep that default: AValeur then receives the conversion of an empty
    // text.
    if (!GetValeur(t, TypeHttpVariable::TypeHttpDomaine, ANoeud, ANom)) return false;
    AValeur = THttpChaine::StringCourteToTypeDomaine(t);
    return true;
}

bool TXmlUtilitaireProduit::GetEnsemble(TypeEnsembleHttp& AValeur, TNoeudXml ANoeud, const QString& ANom,
                                        int32_t ANombre) {
    QString t;
    if (!GetValeur(t, TypeHttpVariable::TypeHttpEnsemble, ANoeud, ANom)) return false;
    AValeur = THttpChaine::StringToTypeEnsemble(t, ANombre);
    return true;
}

bool TXmlUtilitaireProduit::GetEnsembleCardinal(TypeEnsembleCardinal& AValeur, TNoeudXml ANoeud,
                                                const QString& ANom) {
    QString t;
    if (!GetValeur(t, TypeHttpVariable::TypeHttpEnsembleCardinal, ANoeud, ANom)) return false;
    // The caller's earlier set is dropped before the conversion fills it, but only once the
    // element has been found.
    AValeur = TypeEnsembleCardinal();
    return THttpChaine::StringToEnsembleCardinal(t, AValeur);
}

}  // namespace orv
