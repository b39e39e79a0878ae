// XML operations over libxml2 documents, used by the settings files that people read and
// edit by hand.
//
// Two groups: free functions that read values by XPath with defaults and append simple
// elements, and TXMLFormateur, which edits a document while keeping it indented with one
// tab per level, one node per line, with comment banners. Whitespace and comments of a
// document read through LireDocumentXml are nodes like the others, so a file edited here
// keeps its layout and its comments from one save to the next: save it unformatted
// (xmlDocDumpMemoryEnc), the indentation being in the tree.
//
// A line break is LF alone. XML readers turn CR LF into LF (XML 1.0, end-of-line handling)
// and libxml2 writes a CR of a text as "&#13;": with CR LF in the tree a file would show
// "&#13;" on each line and its tree would change at each reading.
#pragma once

#include <libxml/tree.h>

#include <QString>
#include <optional>
#include <vector>

#include "foundation/runtime/ResourceString.h"

namespace orv {

ORV_RESOURCESTRING(FormateurXml_RS_XPathInvalide, u"Expression XPath non valide : %s");
ORV_RESOURCESTRING(FormateurXml_RS_PasDeNoeuds, u"L'expression XPath ne sélectionne pas de noeuds : %s");
ORV_RESOURCESTRING(FormateurXml_RS_NomInvalide, u"Nom d'élément ou d'attribut XML non valide : %s");
ORV_RESOURCESTRING(FormateurXml_RS_FragmentInvalide, u"Le fragment XML n'est pas bien formé");

// The line break and the indentation unit of an indented document.
inline constexpr char cFinLigneXml[] = "\n";
inline constexpr char cIndentationXml = '\t';

// Reading. An expression is evaluated from ANoeud, which must belong to a document:
// EInvalidCast otherwise; an expression that does not parse or does not select nodes
// raises Exception.

std::vector<xmlNodePtr> SelectionnerNoeuds(xmlNodePtr ANoeud, const QString& AXPath);
bool NoeudExiste(xmlNodePtr ANoeud, const QString& AXPath);
// The first selected node, or nullptr.
xmlNodePtr SelectionnerNoeud(xmlNodePtr ANoeud, const QString& AXPath);
// The value of the selected node: an attribute's value, the text of a text, CDATA or
// comment node; empty for an element or when nothing is selected.
QString LireValeurNoeud(xmlNodePtr ANoeud, const QString& AXPath);
// The value of the node's first text child.
QString LireTexteNoeud(xmlNodePtr ANoeud);
// LireTexteNoeud of the selected node, or the default when nothing is selected.
QString LireValeurElement(xmlNodePtr ANoeud, const QString& AXPath, const QString& ADefaut);
// The selected element's text as a decimal integer (surrounding blanks allowed); the
// default when nothing is selected, the text is empty or is not an integer.
int LireEntierElement(xmlNodePtr ANoeud, const QString& AXPath, int ADefaut);
// The default when nothing is selected or the text is empty; otherwise true exactly when
// the text is "true" in any letter case.
bool LireBooleenElement(xmlNodePtr ANoeud, const QString& AXPath, bool ADefaut);

// Writing, without indentation. An element name that XML does not allow raises Exception,
// so that no writer produces a file that cannot be read back.

// A new element of that tag appended as the parent's last child, with one text child when
// the text is not empty.
xmlNodePtr AjouterElementTexte(xmlNodePtr APere, const QString& ATag, const QString& ATexte);
// The same with "true" or "false".
xmlNodePtr AjouterElementBooleen(xmlNodePtr APere, const QString& ATag, bool AValeur);
xmlNodePtr AjouterElementEntier(xmlNodePtr APere, const QString& ATag, qint64 AValeur);
// Sets the attribute to the value, or removes it when the value is absent. A node that is
// not an element raises EInvalidCast.
void EcrireAttribut(xmlNodePtr ANoeud, const QString& ANom, const std::optional<QString>& AValeur);

// Editing that keeps a document indented. Every node inserted belongs to the parent's
// document. A node already in the tree is moved. A null node raises EInvalidCast.
class TXMLFormateur {
public:
    TXMLFormateur() = delete;

    // The number of steps from the node up to the document, minus one: the document
    // element has depth 0, the document -1.
    static int Indentation(xmlNodePtr ANode);

    // Inserts ANodeSource before ANodeBefore, or appends it when ANodeBefore is nullptr, each
    // on its own line at the parent's depth plus one, the parent's closing tag on the next
    // line at the parent's depth. Returns the node.
    static xmlNodePtr AjouterElement(xmlNodePtr ANodePere, xmlNodePtr ANodeSource, xmlNodePtr ANodeBefore);
    // ANodeBefore is the child at index APosition among all the parent's child nodes (texts
    // and comments count); none when APosition is -1 or past the last child.
    static xmlNodePtr AjouterElement(xmlNodePtr ANodePere, xmlNodePtr ANodeSource, int APosition);
    // A new element of that tag, inserted as above.
    static xmlNodePtr AjouterElement(xmlNodePtr ANodePere, const QString& ATag, int APosition);
    static xmlNodePtr AjouterElement(xmlNodePtr ANodePere, const QString& ATag, xmlNodePtr ANodeBefore);
    // A new element of that tag inserted by position, then given a text child AValeur.
    static xmlNodePtr AjouterElement(xmlNodePtr ANodePere, const QString& ATag, const QString& AValeur,
                                     int APosition);

    // A comment inserted as AjouterElement does. "*" alone gives a banner line of
    // 69 - 4 x depth asterisks (every banner ends in the same column, a tab counted as four);
    // otherwise "--", which a comment may not hold, becomes "==", and a final "-", which
    // would close it wrongly, "=".
    static xmlNodePtr AjouterCommentaire(xmlNodePtr ANodePere, const QString& ACommentaire,
                                         xmlNodePtr ANodeBefore = nullptr);
    // A title between two banner lines, padded with spaces to end in their column; the banner
    // lines alone when the title is empty.
    static void AjouterCommentaireTitre(xmlNodePtr ANodePere, const QString& ACommentaire,
                                        xmlNodePtr ANodeBefore = nullptr);
    // Appends each node of a well-formed fragment (read as LireDocumentXml reads: no DTD, no
    // entity, no network). A fragment that does not parse raises Exception and adds nothing.
    static void AjouterXML(xmlNodePtr ANodePere, const QString& AContenu);

    // Removes the node with its line, and the comment that goes with it: a comment after it
    // when it is the first child or follows a comment, a comment before it when it is the
    // last child.
    static void SupprimerElement(xmlNodePtr ANode);
    // Moves the node, with at most one comment next to it, before the child at APosition.
    static void DeplacerElement(xmlNodePtr ANode, int APosition);
    // Sorts the element children by the attribute's text, ascending, without regard to
    // case under the user's locale. True when anything moved.
    static bool TrierNoeudsFils(xmlNodePtr ANodePere, const QString& AAttribut);
};

}  // namespace orv
