/*
 * Loads, builds, edits and validates XML trees through libxml2, reporting failures as an
 * IErreurStatut whose code separates file problems (cStatutFichier) from processing ones
 * (cStatutMachine); an empty Ref means success. A tree comes from ChargerXML or GetXMLDocument,
 * gets its header and root, then its elements and attributes, and can be checked by ValiderXML.
 * libxml2 keeps its last error and its entity loader outside these methods, so the first is reset
 * before a load and the second is swapped only while validating.
 */
#include "exchange/text/UtilitaireXML.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <QUrl>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Format.h"
#include "foundation/settings/DocumentXml.h"
#include "foundation/settings/FormateurXml.h"

namespace orv {

namespace {

QString Texte(const TResourceString& ARes) {
    return LoadResString(ARes);
}
QString Texte(const TResourceString& ARes, std::initializer_list<FormatArg> AArgs) {
    return Format(LoadResString(ARes), AArgs);
}

void Tracer(TCustomTraceur* ATraceur, const QString& ATexte) {
    if (ATraceur) ATraceur->TracerChaine(ATexte);
}

Ref<IErreurStatut> Statut(const QString& AMessage, uint8_t AStatut) {
    return Ref<IErreurStatut>(Creer<TErreurStatut>(AMessage, AStatut));
}

// Traces and returns the same message, for failures that have no XML error detail to trace
// separately.
Ref<IErreurStatut> StatutTrace(TCustomTraceur* ATraceur, const QString& AMessage, uint8_t AStatut) {
    Tracer(ATraceur, AMessage);
    return Statut(AMessage, AStatut);
}

QByteArray Utf8(const QString& ATexte) {
    return ATexte.toUtf8();
}

// The first error an XML machinery reported, as its line, reason and code.
struct TErreurXml {
    bool Presente = false;
    int Ligne = 0;
    int Code = 0;
    QString Raison;

    // Keeps the first error and ignores the rest, since later ones are often consequences of it.
    // The text is copied because libxml2 reuses its error record, and trimmed because its messages
    // usually end with a line break.
    void Noter(const xmlError* AErreur) {
        if (Presente || !AErreur) return;
        Presente = true;
        Ligne = AErreur->line;
        Code = AErreur->code;
        Raison = QString::fromUtf8(AErreur->message ? AErreur->message : "").trimmed();
    }
    void Tracer(TCustomTraceur* ATraceur, const char16_t* ALigne) const {
        if (!ATraceur) return;
        ATraceur->TracerChaine(ALigne, {Ligne});
        ATraceur->TracerChaine(u"Raison %s", {Raison});
        ATraceur->TracerChaine(u"Code %d ", {Code});
    }
};

// Matches libxml2's structured error callback. The context registered with it must be a TErreurXml
// that outlives the parsing or validation.
void NoterErreurXml(void* AErreurs, xmlErrorPtr AErreur) {
    static_cast<TErreurXml*>(AErreurs)->Noter(AErreur);
}

// No outside resource is read while a schema is compiled and used: an include, an
// import or a redefinition of another file fails.
xmlParserInputPtr RefuserEntiteExterne(const char*, const char*, xmlParserCtxtPtr) {
    // A null input makes libxml2 treat the resource as one that could not be loaded.
    return nullptr;
}

// Installs the refusing loader for the lifetime of the object and puts the previous one back on
// every way out, early returns included. Copying is disabled because a second destructor would
// restore the loader again at the wrong time.
class TSansEntiteExterne {
public:
    TSansEntiteExterne() : FAvant(xmlGetExternalEntityLoader()) {
        xmlSetExternalEntityLoader(RefuserEntiteExterne);
    }
    ~TSansEntiteExterne() { xmlSetExternalEntityLoader(FAvant); }
    TSansEntiteExterne(const TSansEntiteExterne&) = delete;
    TSansEntiteExterne& operator=(const TSansEntiteExterne&) = delete;

private:
    xmlExternalEntityLoader FAvant;
};

// One deleter for the three schema handles; the overload is picked by pointer type, and unique_ptr
// does not call it on null.
struct LibererSchema {
    void operator()(xmlSchemaPtr p) const { xmlSchemaFree(p); }
    void operator()(xmlSchemaParserCtxtPtr p) const { xmlSchemaFreeParserCtxt(p); }
    void operator()(xmlSchemaValidCtxtPtr p) const { xmlSchemaFreeValidCtxt(p); }
};

}  // namespace

// An empty name is refused without looking at the disk.
Ref<IErreurStatut> TUtilitaireXML::VerifierExistanceFichier(const QString& AFileName,
                                                            TCustomTraceur* ATraceur) {
    if (!AFileName.isEmpty() && TFile::Exists(AFileName)) return {};
    return StatutTrace(ATraceur, Texte(UtilitaireXML_RS_FichierInexistant, {AFileName}), cStatutFichier);
}

Ref<IErreurStatut> TUtilitaireXML::ChargerXML(const QString& AFileName, TDocumentXml& ADocument,
                                              TCustomTraceur* ATraceur) {
    if (Ref<IErreurStatut> absent = VerifierExistanceFichier(AFileName, ATraceur)) {
        Tracer(ATraceur, Texte(UtilitaireXML_RS_InitialisationDocument));
        return absent;
    }
    // Clears any error left by earlier libxml2 work, so that the one read after a failed load
    // belongs to this load.
    xmlResetLastError();
    TDocumentXml doc(LireDocumentXmlFichier(AFileName));
    if (!doc) {
        TErreurXml erreur;
        erreur.Noter(xmlGetLastError());
        if (!erreur.Presente) {
            // Unreadable, or above the size the settings are read under.
            return StatutTrace(ATraceur, Texte(UtilitaireXML_RS_ErreurChargement, {AFileName, 0}),
                               cStatutFichier);
        }
        erreur.Tracer(ATraceur, u"ErreurStatut ligne %d");
        return Statut(Texte(UtilitaireXML_RS_ErreurChargement, {erreur.Raison, erreur.Ligne}),
                      cStatutFichier);
    }
    // The caller's document is replaced only here, so a failed load leaves it as it was.
    ADocument = std::move(doc);
    return {};
}

// The version and encoding strings belong to the document and are released by libxml2, hence
// xmlFree on the old ones and xmlStrdup for the new ones. Installing the root hands back the
// previous one detached, which must then be freed here with its whole subtree. The returned root
// stays owned by the document.
xmlNodePtr TUtilitaireXML::InitialiserEnteteFichierExport(xmlDocPtr ADoc, const QString& ANomRoot,
                                                          const QString& AVersionXML,
                                                          const QString& AEncoding) {
    if (ADoc->version) xmlFree(const_cast<xmlChar*>(ADoc->version));
    ADoc->version = xmlStrdup(BAD_CAST Utf8(AVersionXML).constData());
    if (ADoc->encoding) xmlFree(const_cast<xmlChar*>(ADoc->encoding));
    ADoc->encoding = xmlStrdup(BAD_CAST Utf8(AEncoding).constData());
    xmlNodePtr racine = xmlNewDocNode(ADoc, nullptr, BAD_CAST Utf8(ANomRoot).constData(), nullptr);
    if (xmlNodePtr ancienne = xmlDocSetRootElement(ADoc, racine)) xmlFreeNode(ancienne);
    return racine;
}

Ref<IErreurStatut> TUtilitaireXML::ValiderXML(xmlDocPtr ADoc, const QString& ASchemaFileName,
                                              TCustomTraceur* ATraceur) {
    if (Ref<IErreurStatut> absent = VerifierExistanceFichier(ASchemaFileName, ATraceur)) return absent;
    // Must be alive before the schema is read and until validation ends, as it covers both.
    const TSansEntiteExterne sansEntites;
    TErreurXml erreur;
    // The schema is read as any outside file (no DTD, no entities, no network) before it
    // is compiled.
    xmlResetLastError();
    // The compiled schema and its parser context work on this tree without owning it. Being
    // declared first, it is destroyed last, after both of them.
    TDocumentXml docSchema(LireDocumentXmlFichier(ASchemaFileName));
    if (!docSchema) erreur.Noter(xmlGetLastError());
    std::unique_ptr<xmlSchemaParserCtxt, LibererSchema> contexte(
        docSchema ? xmlSchemaNewDocParserCtxt(docSchema.get()) : nullptr);
    std::unique_ptr<xmlSchema, LibererSchema> schema;
    if (contexte) {
        xmlSchemaSetParserStructuredErrors(contexte.get(), NoterErreurXml, &erreur);
        schema.reset(xmlSchemaParse(contexte.get()));
    }
    // Reached by a schema that could not be read, by a context that could not be created and by a
    // failed compilation; the reason is empty if libxml2 reported nothing.
    if (!schema) {
        Tracer(ATraceur, Texte(UtilitaireXML_RS_SchemaNonAjoute));
        return Statut(Texte(UtilitaireXML_RS_AjoutSchema) + erreur.Raison, cStatutMachine);
    }
    std::unique_ptr<xmlSchemaValidCtxt, LibererSchema> validation(xmlSchemaNewValidCtxt(schema.get()));
    if (!validation)
        return StatutTrace(ATraceur, Texte(UtilitaireXML_RS_InitialisationValidation), cStatutMachine);
    xmlSchemaSetValidStructuredErrors(validation.get(), NoterErreurXml, &erreur);
    const int resultat = xmlSchemaValidateDoc(validation.get(), ADoc);
    // xmlSchemaValidateDoc returns 0 for a valid document, a positive code for an invalid one and
    // a negative value for an internal failure. A negative value accompanied by a noted error is
    // still reported with that error's line and reason.
    if (resultat == 0) {
        Tracer(ATraceur, Texte(UtilitaireXML_RS_ValideParSchema) + Fichier2Url(ASchemaFileName));
        return {};
    }
    if (resultat > 0 || erreur.Presente) {
        erreur.Tracer(ATraceur, u"Erreur ligne %d");
        return Statut(Texte(UtilitaireXML_RS_FichierNonValide, {erreur.Raison, erreur.Ligne}),
                      cStatutFichier);
    }
    return StatutTrace(ATraceur, Texte(UtilitaireXML_RS_ErreurChargement, {ASchemaFileName, 0}),
                       cStatutMachine);
}

QString TUtilitaireXML::Fichier2Url(const QString& AChaine) {
    QString chemin = AChaine;
    chemin.replace(u'\\', u'/');
    QStringList parties;
    for (const QString& p : chemin.split(u'/', Qt::SkipEmptyParts))
        parties.append(QString::fromLatin1(QUrl::toPercentEncoding(p, ":")));
    return QStringLiteral("file:///") + parties.join(u'/');
}

Ref<IErreurStatut> TUtilitaireXML::GetXMLDocument(TDocumentXml& AXMLDocument, TCustomTraceur* ATraceur) {
    TDocumentXml doc(xmlNewDoc(BAD_CAST "1.0"));
    if (!doc) return StatutTrace(ATraceur, Texte(UtilitaireXML_RS_CreationDocument), cStatutMachine);
    AXMLDocument = std::move(doc);
    return {};
}

// Adds to ANombre without resetting it, so the caller sets the starting value. Attributes and
// child nodes count, but not a text that is the only child, which is taken as the element's value:
// for <a x="1"><b>t</b></a>, called on a, x and b add 2 and t adds nothing.
void TUtilitaireXML::GetNombreTotalNoeudFils(xmlNodePtr AXMLNode, int& ANombre) {
    if (!AXMLNode) return;
    for (xmlAttrPtr a = AXMLNode->properties; a; a = a->next) ++ANombre;
    const xmlNodePtr premier = AXMLNode->children;
    const bool texteSeul = premier && !premier->next && premier->type == XML_TEXT_NODE;
    if (!texteSeul)
        for (xmlNodePtr n = premier; n; n = n->next) ++ANombre;
    for (xmlNodePtr n = premier; n; n = n->next) GetNombreTotalNoeudFils(n, ANombre);
}

Ref<IErreurStatut> TUtilitaireXML::AjouterXMLNode(xmlNodePtr ANoeudXML, const QString& ANom,
                                                  xmlNodePtr& NoeudResultat, TCustomTraceur* ATraceur) {
    return AjouterXMLNodeElement(ANoeudXML, ANom, QString(), ATraceur, &NoeudResultat);
}

Ref<IErreurStatut> TUtilitaireXML::AjouterXMLNodeElement(xmlNodePtr ANoeudXML, const QString& ANom,
                                                         const QString& AValeur, TCustomTraceur* ATraceur,
                                                         xmlNodePtr* ANoeudResultat) {
    // Cleared first, so the caller never keeps an old node pointer after a failure.
    if (ANoeudResultat) *ANoeudResultat = nullptr;
    // Asking for the resulting node also selects the message: AjouterXMLNode reports a node that
    // could not be added, a call without it an element.
    const TResourceString& echec =
        ANoeudResultat ? UtilitaireXML_RS_AjoutNoeud : UtilitaireXML_RS_AjoutElement;
    if (!ANoeudXML) return StatutTrace(ATraceur, Texte(echec, {ANom}), cStatutMachine);
    try {
        const xmlNodePtr n = AjouterElementTexte(ANoeudXML, ANom, AValeur);
        if (ANoeudResultat) *ANoeudResultat = n;
        return {};
    } catch (const std::bad_alloc&) {
        // Running out of memory is not turned into a status; it goes on to the caller.
        throw;
    } catch (const Exception&) {
        // A name XML refuses: the element is not added, and the caller is told so.
        return StatutTrace(ATraceur, Texte(echec, {ANom}), cStatutMachine);
    }
}

Ref<IErreurStatut> TUtilitaireXML::AjouterXMLNodeAttribut(xmlNodePtr ANoeudXML, const QString& ANom,
                                                          const QString& AValeur, TCustomTraceur* ATraceur) {
    try {
        EcrireAttribut(ANoeudXML, ANom, AValeur);
        return {};
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const Exception&) {
        // No element, or a name XML refuses: the attribute is not set, and the caller is told so.
        return StatutTrace(ATraceur, Texte(UtilitaireXML_RS_AjoutAttribut, {ANom}), cStatutMachine);
    }
}

// A null node, a missing attribute and an empty attribute all give an empty text. xmlGetProp
// returns an allocated copy, which has to be freed after the conversion.
QString TUtilitaireXML::GetXMLAttributValue(xmlNodePtr AXMLNode, const QString& AXMLNodeName) {
    if (!AXMLNode) return {};
    xmlChar* v = xmlGetProp(AXMLNode, BAD_CAST Utf8(AXMLNodeName).constData());
    if (!v) return {};
    const QString r = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return r;
}

Ref<IErreurStatut> TUtilitaireXML::SupprimerNode(xmlNodePtr ANoeudXML, TCustomTraceur* ATraceur) {
    // A node without a parent is refused, whereas a root element is accepted because its parent is
    // the document.
    if (!ANoeudXML || !ANoeudXML->parent) {
        const QString nom =
            ANoeudXML ? QString::fromUtf8(reinterpret_cast<const char*>(ANoeudXML->name)) : QString();
        return StatutTrace(ATraceur, Texte(UtilitaireXML_RS_SuppressionNoeud, {nom}), cStatutMachine);
    }
    // Unlinking comes first because xmlFreeNode does not detach the node from its parent and
    // siblings. The whole subtree is freed, so pointers to the node or its descendants are invalid
    // afterwards.
    xmlUnlinkNode(ANoeudXML);
    xmlFreeNode(ANoeudXML);
    return {};
}

}  // namespace orv
