// Small XML operations for the settings files of imports and exports: loading a file
// with a readable error, the header of a new file, a few node operations and a schema
// check. Each operation that can fail answers an IErreurStatut, absent on success, and
// writes its progress to an optional tracer.
//
// Files are read through LireDocumentXml: no DTD is loaded, no entity expanded, the
// network never reached. A schema check loads only the schema file the caller names.
#pragma once

#include <libxml/tree.h>

#include <QString>
#include <cstdint>
#include <memory>

#include "foundation/runtime/ResourceString.h"
#include "foundation/runtime/Traces.h"
#include "foundation/types/Resultat.h"

namespace orv {

ORV_RESOURCESTRING(UtilitaireXML_RS_FichierInexistant,
                   u"Le fichier %s n'existe pas ou ne se trouve pas dans ce répertoire.");
ORV_RESOURCESTRING(UtilitaireXML_RS_InitialisationDocument, u"L'initialisation du document a échoué");
ORV_RESOURCESTRING(UtilitaireXML_RS_ErreurChargement,
                   u"Erreur lors du chargement du fichier : %s à la ligne %d");
ORV_RESOURCESTRING(UtilitaireXML_RS_FichierNonValide, u"Le fichier n'est pas valide : %s à la ligne %d");
ORV_RESOURCESTRING(UtilitaireXML_RS_AjoutSchema, u"Statut dans l'ajout du schema : ");
ORV_RESOURCESTRING(UtilitaireXML_RS_SchemaNonAjoute, u"Le schéma n'a pas pu étre ajouté");
ORV_RESOURCESTRING(UtilitaireXML_RS_InitialisationValidation, u"L'initialisation de la validation a échoué");
ORV_RESOURCESTRING(UtilitaireXML_RS_ValideParSchema, u"Validé par le schéma : ");
ORV_RESOURCESTRING(UtilitaireXML_RS_CreationDocument, u"Impossible de créer un objet IXMLDocument");
ORV_RESOURCESTRING(UtilitaireXML_RS_AjoutNoeud, u"L'ajout du noeud %s à échoué");
ORV_RESOURCESTRING(UtilitaireXML_RS_AjoutElement, u"L'ajout de l'element %s à échoué");
ORV_RESOURCESTRING(UtilitaireXML_RS_AjoutAttribut, u"L'ajout de l'attribut %s à échoué");
ORV_RESOURCESTRING(UtilitaireXML_RS_SuppressionNoeud, u"La suppression de l'element %s à échoué");

// Status flags: bit n is flag n.
inline constexpr uint8_t cStatutFichier = 132;  // missing, unreadable or invalid file (flags 2 and 7)
inline constexpr uint8_t cStatutMachine = 68;   // the XML machinery failed (flags 2 and 6)

struct IErreurStatut : virtual IErreur {
    ORV_INTERFACE_ID("{494F8144-B26A-4F60-8B86-4BC99C7E049C}");
    virtual uint8_t Statut() = 0;
    virtual bool EstEchec() = 0;          // flag 2
    virtual bool EstAvertissement() = 0;  // flag 3
    virtual bool EstGrave() = 0;          // flag 6 or 7
    virtual bool EstFichier() = 0;        // flag 7
    virtual bool EstInformation() = 0;    // flag 5
};

class TErreurStatut : public TErreur, public virtual IErreurStatut {
    ORV_CLASSE(TErreurStatut, TErreur)
    ORV_INTERFACES(TErreur, IErreurStatut)
public:
    TErreurStatut() = default;
    TErreurStatut(const QString& AMessage, uint8_t AStatut) : TErreur(AMessage), FStatut(AStatut) {}

    uint8_t Statut() override { return FStatut; }
    bool EstEchec() override { return Flag(2); }
    bool EstAvertissement() override { return Flag(3); }
    bool EstGrave() override { return Flag(6) || Flag(7); }
    bool EstFichier() override { return Flag(7); }
    bool EstInformation() override { return Flag(5); }
    bool EstFlag4() const { return Flag(4); }

private:
    bool Flag(int ANumero) const { return (FStatut >> ANumero) & 1; }
    uint8_t FStatut = 0;
};

// A document and its owner's end.
struct LibererDocumentXml {
    void operator()(xmlDocPtr ADoc) const { xmlFreeDoc(ADoc); }
};
using TDocumentXml = std::unique_ptr<xmlDoc, LibererDocumentXml>;

class TUtilitaireXML {
public:
    TUtilitaireXML() = delete;

    // Loads the file into ADocument (which it replaces).
    static Ref<IErreurStatut> ChargerXML(const QString& AFileName, TDocumentXml& ADocument,
                                         TCustomTraceur* ATraceur = nullptr);
    // Version and encoding set, a root element of that name made the document element.
    static xmlNodePtr InitialiserEnteteFichierExport(xmlDocPtr ADoc, const QString& ANomRoot,
                                                     const QString& AVersionXML, const QString& AEncoding);
    // Checks the document against the named schema file and nothing else: the schema may
    // neither include nor import other files, and the document is left unchanged.
    static Ref<IErreurStatut> ValiderXML(xmlDocPtr ADoc, const QString& ASchemaFileName,
                                         TCustomTraceur* ATraceur = nullptr);
    // Links followed.
    static Ref<IErreurStatut> VerifierExistanceFichier(const QString& AFileName,
                                                       TCustomTraceur* ATraceur = nullptr);
    // "file:///" then each folder of the path escaped ("\" taken as "/").
    static QString Fichier2Url(const QString& AChaine);
    static Ref<IErreurStatut> GetXMLDocument(TDocumentXml& AXMLDocument, TCustomTraceur* ATraceur = nullptr);
    // Adds the node's attributes and children (unless its only child is a text), then the
    // same for each child.
    static void GetNombreTotalNoeudFils(xmlNodePtr AXMLNode, int& ANombre);
    static Ref<IErreurStatut> AjouterXMLNode(xmlNodePtr ANoeudXML, const QString& ANom,
                                             xmlNodePtr& NoeudResultat, TCustomTraceur* ATraceur = nullptr);
    // The element appended with AjouterElementTexte (no text child for an empty value),
    // given back in ANoeudResultat when it is there.
    static Ref<IErreurStatut> AjouterXMLNodeElement(xmlNodePtr ANoeudXML, const QString& ANom,
                                                    const QString& AValeur,
                                                    TCustomTraceur* ATraceur = nullptr,
                                                    xmlNodePtr* ANoeudResultat = nullptr);
    static Ref<IErreurStatut> AjouterXMLNodeAttribut(xmlNodePtr ANoeudXML, const QString& ANom,
                                                     const QString& AValeur,
                                                     TCustomTraceur* ATraceur = nullptr);
    // Empty when absent.
    static QString GetXMLAttributValue(xmlNodePtr AXMLNode, const QString& AXMLNodeName);
    static Ref<IErreurStatut> SupprimerNode(xmlNodePtr ANoeudXML, TCustomTraceur* ATraceur = nullptr);
};

}  // namespace orv
