#include "foundation/settings/FormateurXml.h"

#include <libxml/dict.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <QCollator>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <array>
#include <cstring>
#include <memory>

#include "foundation/runtime/Exception.h"
#include "foundation/settings/DocumentXml.h"

namespace orv {

namespace {

const xmlChar* FxOctets(const QByteArray& AOctets) {
    return reinterpret_cast<const xmlChar*>(AOctets.constData());
}

QString FxTexte(const xmlChar* ATexte) {
    return ATexte ? QString::fromUtf8(reinterpret_cast<const char*>(ATexte)) : QString();
}

// A text in UTF-8, zero-ended, kept on the stack when short: the editor makes a name and a
// text for every element, and the allocations would be a good part of its time.
class FxUtf8 {
public:
    explicit FxUtf8(QStringView ATexte) {
        FOctets.resize(ATexte.size() * 3 + 1);
        char* fin = FEncodeur.appendToBuffer(FOctets.data(), ATexte);
        FTaille = int(fin - FOctets.data());
        *fin = 0;
    }
    const xmlChar* Octets() const { return reinterpret_cast<const xmlChar*>(FOctets.data()); }
    const char* Donnees() const { return FOctets.data(); }
    int Taille() const { return FTaille; }

private:
    QStringEncoder FEncodeur{QStringEncoder::Utf8};
    QVarLengthArray<char, 256> FOctets;
    int FTaille = 0;
};

bool FxEstTexte(xmlNodePtr ANoeud) {
    return ANoeud && ANoeud->type == XML_TEXT_NODE;
}
bool FxEstCommentaire(xmlNodePtr ANoeud) {
    return ANoeud && ANoeud->type == XML_COMMENT_NODE;
}

// A text node of a line break followed by ANiveau tabs, made from one constant line for the
// usual depths: a document is mostly such texts.
constexpr int cNiveauxFx = 32;
constexpr auto cLigneFx = [] {
    std::array<char, 1 + cNiveauxFx> l{};
    l[0] = cFinLigneXml[0];
    for (int i = 1; i <= cNiveauxFx; ++i) l[size_t(i)] = cIndentationXml;
    return l;
}();
static_assert(sizeof(cFinLigneXml) == 2, "a line break of one character");

QByteArray FxSautDeLigne(int ANiveau) {
    QByteArray t(cFinLigneXml);
    if (ANiveau > 0) t.append(ANiveau, cIndentationXml);
    return t;
}

xmlNodePtr FxNouveauTexte(xmlDocPtr ADoc, const char* ATexte, int ATaille) {
    xmlNodePtr t = xmlNewDocTextLen(ADoc, reinterpret_cast<const xmlChar*>(ATexte), ATaille);
    if (!t) throw EOutOfMemory(QStringLiteral("xmlNewDocText"));
    return t;
}

xmlNodePtr FxNouveauTexte(xmlDocPtr ADoc, const QByteArray& ATexte) {
    return FxNouveauTexte(ADoc, ATexte.constData(), int(ATexte.size()));
}

// The line of ANiveau levels, kept once in the document's dictionary of names and short
// texts (as the parser keeps the blanks it reads); nullptr past the usual depths.
const xmlChar* FxLigneDuDictionnaire(xmlDocPtr ADoc, int ANiveau) {
    if (ANiveau < 0 || ANiveau > cNiveauxFx) return nullptr;
    // A document made by xmlNewDoc has none; xmlFreeDoc frees the one it is given.
    if (!ADoc->dict && !(ADoc->dict = xmlDictCreate())) return nullptr;
    return xmlDictLookup(ADoc->dict, reinterpret_cast<const xmlChar*>(cLigneFx.data()), 1 + ANiveau);
}

xmlNodePtr FxNouveauSaut(xmlDocPtr ADoc, int ANiveau) {
    ANiveau = qMax(0, ANiveau);
    if (const xmlChar* ligne = FxLigneDuDictionnaire(ADoc, ANiveau)) {
        // Its content is the dictionary's: libxml2 frees or changes a text only after asking
        // the dictionary whether the text is its own.
        xmlNodePtr t = xmlNewDocText(ADoc, nullptr);
        if (!t) throw EOutOfMemory(QStringLiteral("xmlNewDocText"));
        t->content = const_cast<xmlChar*>(ligne);
        return t;
    }
    return FxNouveauTexte(ADoc, FxSautDeLigne(ANiveau));
}

// The closing-tag line one level in, for the child appended in its place.
void FxDecalerLigne(xmlNodePtr ATexte) {
    const xmlChar* c = ATexte->content;
    const int taille = xmlStrlen(c);
    const bool ligne = ATexte->doc && ATexte->doc->dict && xmlDictOwns(ATexte->doc->dict, c) == 1 &&
                       taille >= 1 && taille <= cNiveauxFx && memcmp(c, cLigneFx.data(), size_t(taille)) == 0;
    if (const xmlChar* plus = ligne ? FxLigneDuDictionnaire(ATexte->doc, taille) : nullptr) {
        ATexte->content = const_cast<xmlChar*>(plus);
        return;
    }
    xmlNodeAddContentLen(ATexte, reinterpret_cast<const xmlChar*>(&cIndentationXml), 1);
}

xmlNodePtr FxNouvelElement(xmlDocPtr ADoc, const QString& ATag) {
    const FxUtf8 nom(ATag);
    // The name goes to the file as it is: one that XML refuses would make it unreadable.
    if (nom.Taille() == 0 || xmlValidateName(nom.Octets(), 0) != 0)
        throw Exception(FormateurXml_RS_NomInvalide, {ATag});
    xmlNodePtr e = xmlNewDocNode(ADoc, nullptr, nom.Octets(), nullptr);
    if (!e) throw EOutOfMemory(QStringLiteral("xmlNewDocNode"));
    return e;
}

// Links ANoeud (taken from where it is) as the parent's last child, or before AAvant. The
// tree functions of libxml2 would merge a text with a text beside it; the layout of the
// document is made of such texts, kept apart here.
void FxLierFin(xmlNodePtr APere, xmlNodePtr ANoeud) {
    xmlUnlinkNode(ANoeud);
    ANoeud->parent = APere;
    ANoeud->next = nullptr;
    ANoeud->prev = APere->last;
    if (APere->last)
        APere->last->next = ANoeud;
    else
        APere->children = ANoeud;
    APere->last = ANoeud;
}

void FxLierAvant(xmlNodePtr AAvant, xmlNodePtr ANoeud) {
    xmlUnlinkNode(ANoeud);
    xmlNodePtr pere = AAvant->parent;
    ANoeud->parent = pere;
    ANoeud->next = AAvant;
    ANoeud->prev = AAvant->prev;
    if (AAvant->prev)
        AAvant->prev->next = ANoeud;
    else
        pere->children = ANoeud;
    AAvant->prev = ANoeud;
}

void FxRetirer(xmlNodePtr ANoeud) {
    xmlUnlinkNode(ANoeud);
    xmlFreeNode(ANoeud);
}

xmlNodePtr FxEnfant(xmlNodePtr APere, int APosition) {
    if (APosition < 0) return nullptr;
    xmlNodePtr n = APere->children;
    for (int i = 0; n && i < APosition; ++i) n = n->next;
    return n;
}

struct FxLibererContexte {
    void operator()(xmlXPathContextPtr c) const { xmlXPathFreeContext(c); }
};
struct FxLibererObjet {
    void operator()(xmlXPathObjectPtr o) const { xmlXPathFreeObject(o); }
};

}  // namespace

std::vector<xmlNodePtr> SelectionnerNoeuds(xmlNodePtr ANoeud, const QString& AXPath) {
    if (!ANoeud || !ANoeud->doc) throw EInvalidCast(SysConst_SInvalidCast);
    std::unique_ptr<xmlXPathContext, FxLibererContexte> contexte(xmlXPathNewContext(ANoeud->doc));
    if (!contexte) throw EOutOfMemory(QStringLiteral("xmlXPathNewContext"));
    // Errors of an expression are the exception's; libxml2 prints nothing. (The error's
    // parameter is const in later versions of libxml2.)
    contexte->error = [](void*, auto) {};
    contexte->node = ANoeud;
    const QByteArray expression = AXPath.toUtf8();
    std::unique_ptr<xmlXPathObject, FxLibererObjet> resultat(
        xmlXPathEvalExpression(FxOctets(expression), contexte.get()));
    if (!resultat) throw Exception(FormateurXml_RS_XPathInvalide, {AXPath});
    if (resultat->type != XPATH_NODESET) throw Exception(FormateurXml_RS_PasDeNoeuds, {AXPath});
    std::vector<xmlNodePtr> noeuds;
    if (const xmlNodeSetPtr ensemble = resultat->nodesetval)
        noeuds.assign(ensemble->nodeTab, ensemble->nodeTab + ensemble->nodeNr);
    return noeuds;
}

bool NoeudExiste(xmlNodePtr ANoeud, const QString& AXPath) {
    return SelectionnerNoeud(ANoeud, AXPath) != nullptr;
}

xmlNodePtr SelectionnerNoeud(xmlNodePtr ANoeud, const QString& AXPath) {
    const std::vector<xmlNodePtr> noeuds = SelectionnerNoeuds(ANoeud, AXPath);
    return noeuds.empty() ? nullptr : noeuds.front();
}

QString LireValeurNoeud(xmlNodePtr ANoeud, const QString& AXPath) {
    const xmlNodePtr n = SelectionnerNoeud(ANoeud, AXPath);
    if (!n) return {};
    switch (n->type) {
        case XML_ATTRIBUTE_NODE:
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE: {
            xmlChar* valeur = xmlNodeGetContent(n);
            const QString texte = FxTexte(valeur);
            xmlFree(valeur);
            return texte;
        }
        default:
            return {};
    }
}

QString LireTexteNoeud(xmlNodePtr ANoeud) {
    return LireValeurNoeud(ANoeud, QStringLiteral("text()"));
}

QString LireValeurElement(xmlNodePtr ANoeud, const QString& AXPath, const QString& ADefaut) {
    const xmlNodePtr n = SelectionnerNoeud(ANoeud, AXPath);
    return n ? LireTexteNoeud(n) : ADefaut;
}

int LireEntierElement(xmlNodePtr ANoeud, const QString& AXPath, int ADefaut) {
    const xmlNodePtr n = SelectionnerNoeud(ANoeud, AXPath);
    if (!n) return ADefaut;
    bool ok = false;
    const int valeur = LireTexteNoeud(n).trimmed().toInt(&ok, 10);
    return ok ? valeur : ADefaut;
}

bool LireBooleenElement(xmlNodePtr ANoeud, const QString& AXPath, bool ADefaut) {
    const xmlNodePtr n = SelectionnerNoeud(ANoeud, AXPath);
    if (!n) return ADefaut;
    const QString texte = LireTexteNoeud(n);
    if (texte.isEmpty()) return ADefaut;
    return texte.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

xmlNodePtr AjouterElementTexte(xmlNodePtr APere, const QString& ATag, const QString& ATexte) {
    if (!APere) throw EInvalidCast(SysConst_SInvalidCast);
    xmlNodePtr e = FxNouvelElement(APere->doc, ATag);
    if (!ATexte.isEmpty()) {
        const FxUtf8 texte(ATexte);
        FxLierFin(e, FxNouveauTexte(APere->doc, texte.Donnees(), texte.Taille()));
    }
    FxLierFin(APere, e);
    return e;
}

xmlNodePtr AjouterElementBooleen(xmlNodePtr APere, const QString& ATag, bool AValeur) {
    return AjouterElementTexte(APere, ATag, AValeur ? QStringLiteral("true") : QStringLiteral("false"));
}

xmlNodePtr AjouterElementEntier(xmlNodePtr APere, const QString& ATag, qint64 AValeur) {
    return AjouterElementTexte(APere, ATag, QString::number(AValeur));
}

void EcrireAttribut(xmlNodePtr ANoeud, const QString& ANom, const std::optional<QString>& AValeur) {
    if (!ANoeud || ANoeud->type != XML_ELEMENT_NODE) throw EInvalidCast(SysConst_SInvalidCast);
    const QByteArray nom = ANom.toUtf8();
    if (!AValeur) {
        xmlUnsetProp(ANoeud, FxOctets(nom));
        return;
    }
    if (nom.isEmpty() || xmlValidateName(FxOctets(nom), 0) != 0)
        throw Exception(FormateurXml_RS_NomInvalide, {ANom});
    // xmlSetProp takes the value as text and escapes it on output.
    if (!xmlSetProp(ANoeud, FxOctets(nom), FxOctets(AValeur->toUtf8())))
        throw EOutOfMemory(QStringLiteral("xmlSetProp"));
}

int TXMLFormateur::Indentation(xmlNodePtr ANode) {
    int profondeur = -1;
    for (xmlNodePtr n = ANode; n && n->type != XML_DOCUMENT_NODE; n = n->parent) ++profondeur;
    return profondeur;
}

xmlNodePtr TXMLFormateur::AjouterElement(xmlNodePtr ANodePere, xmlNodePtr ANodeSource,
                                         xmlNodePtr ANodeBefore) {
    if (!ANodePere || !ANodeSource) throw EInvalidCast(SysConst_SInvalidCast);
    const int profondeur = Indentation(ANodePere);
    // An empty parent opens a line for its first child; appended after the closing-tag
    // line, a child takes that line, moved one level in.
    if (!ANodePere->children)
        FxLierFin(ANodePere, FxNouveauSaut(ANodePere->doc, profondeur + 1));
    else if (!ANodeBefore && FxEstTexte(ANodePere->last))
        FxDecalerLigne(ANodePere->last);
    if (ANodeBefore) {
        FxLierAvant(ANodeBefore, ANodeSource);
        FxLierAvant(ANodeBefore, FxNouveauSaut(ANodePere->doc, profondeur + 1));
    } else {
        FxLierFin(ANodePere, ANodeSource);
        FxLierFin(ANodePere, FxNouveauSaut(ANodePere->doc, profondeur));
    }
    return ANodeSource;
}

xmlNodePtr TXMLFormateur::AjouterElement(xmlNodePtr ANodePere, xmlNodePtr ANodeSource, int APosition) {
    if (!ANodePere) throw EInvalidCast(SysConst_SInvalidCast);
    xmlNodePtr avant = FxEnfant(ANodePere, APosition);
    // A node moved before itself stays before the node that follows it.
    if (avant == ANodeSource) avant = ANodeSource->next;
    return AjouterElement(ANodePere, ANodeSource, avant);
}

xmlNodePtr TXMLFormateur::AjouterElement(xmlNodePtr ANodePere, const QString& ATag, int APosition) {
    if (!ANodePere) throw EInvalidCast(SysConst_SInvalidCast);
    return AjouterElement(ANodePere, FxNouvelElement(ANodePere->doc, ATag), APosition);
}

xmlNodePtr TXMLFormateur::AjouterElement(xmlNodePtr ANodePere, const QString& ATag, xmlNodePtr ANodeBefore) {
    if (!ANodePere) throw EInvalidCast(SysConst_SInvalidCast);
    return AjouterElement(ANodePere, FxNouvelElement(ANodePere->doc, ATag), ANodeBefore);
}

xmlNodePtr TXMLFormateur::AjouterElement(xmlNodePtr ANodePere, const QString& ATag, const QString& AValeur,
                                         int APosition) {
    xmlNodePtr e = AjouterElement(ANodePere, ATag, APosition);
    const FxUtf8 texte(AValeur);
    FxLierFin(e, FxNouveauTexte(e->doc, texte.Donnees(), texte.Taille()));
    return e;
}

xmlNodePtr TXMLFormateur::AjouterCommentaire(xmlNodePtr ANodePere, const QString& ACommentaire,
                                             xmlNodePtr ANodeBefore) {
    if (!ANodePere) throw EInvalidCast(SysConst_SInvalidCast);
    QString texte;
    if (ACommentaire == u"*") {
        texte.fill(u'*', qMax(0, 69 - 4 * Indentation(ANodePere)));
    } else {
        texte = ACommentaire;
        texte.replace(QStringLiteral("--"), QStringLiteral("=="));
        // "<!--a--->" does not parse: a comment may not end with a dash either.
        if (texte.endsWith(u'-')) texte.back() = u'=';
    }
    const QByteArray octets = texte.toUtf8();
    xmlNodePtr commentaire = xmlNewDocComment(ANodePere->doc, FxOctets(octets));
    if (!commentaire) throw EOutOfMemory(QStringLiteral("xmlNewDocComment"));
    return AjouterElement(ANodePere, commentaire, ANodeBefore);
}

void TXMLFormateur::AjouterCommentaireTitre(xmlNodePtr ANodePere, const QString& ACommentaire,
                                            xmlNodePtr ANodeBefore) {
    AjouterCommentaire(ANodePere, QStringLiteral("*"), ANodeBefore);
    if (!ACommentaire.isEmpty()) {
        const int blancs = qMax(0, 65 - 4 * Indentation(ANodePere) - int(ACommentaire.size()));
        AjouterCommentaire(ANodePere,
                           QStringLiteral("  ") + ACommentaire + QStringLiteral("  ") + QString(blancs, u' '),
                           ANodeBefore);
    }
    AjouterCommentaire(ANodePere, QStringLiteral("*"), ANodeBefore);
}

void TXMLFormateur::AjouterXML(xmlNodePtr ANodePere, const QString& AContenu) {
    if (!ANodePere) throw EInvalidCast(SysConst_SInvalidCast);
    // The fragment is outside text: it is read as every document is, no DTD, no entity.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> fragment(
        LireDocumentXml(QByteArrayLiteral("<root>") + AContenu.toUtf8() + QByteArrayLiteral("</root>")),
        &xmlFreeDoc);
    const xmlNodePtr racine = fragment ? xmlDocGetRootElement(fragment.get()) : nullptr;
    if (!racine) throw Exception(FormateurXml_RS_FragmentInvalide);
    for (xmlNodePtr n = racine->children; n; n = n->next) {
        xmlNodePtr copie = xmlDocCopyNode(n, ANodePere->doc, 1);
        if (!copie) throw EOutOfMemory(QStringLiteral("xmlDocCopyNode"));
        AjouterElement(ANodePere, copie, -1);
    }
}

void TXMLFormateur::SupprimerElement(xmlNodePtr ANode) {
    if (!ANode || !ANode->parent) throw EInvalidCast(SysConst_SInvalidCast);
    const xmlNodePtr precedent = ANode->prev;
    const xmlNodePtr suivant = ANode->next;
    // The last child after a text: that text becomes the closing tag's line.
    if (precedent && !suivant && FxEstTexte(precedent)) {
        xmlNodeSetContent(precedent, FxOctets(FxSautDeLigne(Indentation(ANode->parent))));
        FxRetirer(ANode);
        return;
    }
    xmlNodePtr avant = precedent;
    while (FxEstTexte(avant)) avant = avant->prev;
    xmlNodePtr apres = suivant;
    while (FxEstTexte(apres)) apres = apres->next;
    // A comment after the node goes with it when the node comes first or follows a comment.
    if (FxEstCommentaire(apres) && (FxEstCommentaire(avant) || !precedent)) {
        while (FxEstTexte(ANode->next)) FxRetirer(ANode->next);
        SupprimerElement(apres);
        FxRetirer(ANode);
        return;
    }
    // A comment before the last child goes with it.
    if (FxEstCommentaire(avant) && !suivant) {
        while (FxEstTexte(ANode->prev)) FxRetirer(ANode->prev);
        SupprimerElement(avant);
        FxRetirer(ANode);
        return;
    }
    // Between two texts, the one after keeps the line break of the next node.
    if (FxEstTexte(precedent) && FxEstTexte(suivant)) FxRetirer(precedent);
    FxRetirer(ANode);
}

void TXMLFormateur::DeplacerElement(xmlNodePtr ANode, int APosition) {
    if (!ANode || !ANode->parent) throw EInvalidCast(SysConst_SInvalidCast);
    const xmlNodePtr pere = ANode->parent;
    const xmlNodePtr suivant = ANode->next;
    const xmlNodePtr precedent = ANode->prev;
    // The comment that goes along, the text between them, and on which side it stands.
    xmlNodePtr commentaire = nullptr;
    xmlNodePtr entre = nullptr;
    bool avantLeNoeud = false;
    if (FxEstTexte(suivant) && FxEstCommentaire(suivant->next)) {
        commentaire = suivant->next;
        entre = suivant;
    } else if (FxEstCommentaire(suivant)) {
        commentaire = suivant;
    } else if (FxEstTexte(precedent) && FxEstCommentaire(precedent->prev)) {
        commentaire = precedent->prev;
        entre = precedent;
        avantLeNoeud = true;
    } else if (FxEstCommentaire(precedent)) {
        commentaire = precedent;
        avantLeNoeud = true;
    }
    // The node the moved ones go before, counted as the position is, with every node in
    // place; one that leaves is replaced by the node after it.
    xmlNodePtr avant = FxEnfant(pere, APosition);
    while (avant && (avant == commentaire || avant == entre)) avant = avant->next;
    if (entre) FxRetirer(entre);
    xmlNodePtr copie = xmlDocCopyNode(ANode, ANode->doc, 1);
    if (!copie) throw EOutOfMemory(QStringLiteral("xmlDocCopyNode"));
    // The comment keeps its side: a comment above the node stays above it.
    if (commentaire && avantLeNoeud) AjouterElement(pere, commentaire, avant);
    AjouterElement(pere, copie, avant);
    if (commentaire && !avantLeNoeud) AjouterElement(pere, commentaire, avant);
    SupprimerElement(ANode);
}

bool TXMLFormateur::TrierNoeudsFils(xmlNodePtr ANodePere, const QString& AAttribut) {
    if (!ANodePere) throw EInvalidCast(SysConst_SInvalidCast);
    QCollator collation;
    collation.setCaseSensitivity(Qt::CaseInsensitive);
    const QByteArray attribut = AAttribut.toUtf8();
    struct Entree {
        QString Valeur;
        int Position;
    };
    bool change = false;
    // Each pass moves one element at most; each move puts an element before a greater one,
    // so the passes end. The bound keeps a document that would not sort from holding the
    // caller.
    int elements = 0;
    for (xmlNodePtr n = ANodePere->children; n; n = n->next) elements += n->type == XML_ELEMENT_NODE;
    for (int passe = 0; passe <= elements * elements; ++passe) {
        std::vector<Entree> triees;
        xmlNodePtr aDeplacer = nullptr;
        int destination = -1;
        int position = 0;
        for (xmlNodePtr n = ANodePere->children; n; n = n->next, ++position) {
            if (n->type != XML_ELEMENT_NODE) continue;
            xmlChar* v = xmlGetProp(n, FxOctets(attribut));
            const QString valeur = FxTexte(v);
            xmlFree(v);
            auto place = std::lower_bound(
                triees.begin(), triees.end(), valeur,
                [&](const Entree& e, const QString& x) { return collation.compare(e.Valeur, x) < 0; });
            if (place != triees.end() && collation.compare(place->Valeur, valeur) == 0) {
                // A duplicate lands on the entry already there.
                if (place + 1 != triees.end()) {
                    aDeplacer = n;
                    destination = (place + 1)->Position;
                    break;
                }
                continue;
            }
            if (place != triees.end()) {
                aDeplacer = n;
                destination = place->Position;
                break;
            }
            triees.push_back({valeur, position});
        }
        if (!aDeplacer) break;
        DeplacerElement(aDeplacer, destination);
        change = true;
    }
    return change;
}

}  // namespace orv
