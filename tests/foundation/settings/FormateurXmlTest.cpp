/*
 * Checks reading values from an XML tree by XPath, and editing such a tree while keeping it
 * indented by tabs with one element a line. An editing test parses a small text, applies its edits
 * and compares the serialized result, so the whitespace text nodes matter as much as the elements.
 * Node depth sets the number of tabs, and the editor also deals with the comments beside an
 * element it moves or deletes. The last tests chain edits with saving and rereading, to show that
 * the layout stays stable from one save to the next.
 */
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "foundation/runtime/Exception.h"
#include "foundation/settings/DocumentXml.h"
#include "foundation/settings/FormateurXml.h"
#include "foundation/settings/PersistanceParametres.h"

using namespace orv;

namespace {

using Document = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// The returned Document owns the tree, so nodes taken from it are valid only while it lives. A
// failed parse is reported with EXPECT because the fatal ASSERT macros need a function that
// returns void.
Document Lire(const QByteArray& AXml) {
    Document d(LireDocumentXml(AXml), &xmlFreeDoc);
    EXPECT_TRUE(d) << AXml.constData();
    return d;
}

// The node is borrowed from the document and must not be freed by the caller.
xmlNodePtr Racine(const Document& ADoc) {
    return xmlDocGetRootElement(ADoc.get());
}

// The node's text as the file holds it.
QByteArray Xml(xmlNodePtr ANoeud) {
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> tampon(xmlBufferCreate(), &xmlBufferFree);
    // The last two arguments are the starting level and the formatting switch, both 0: libxml2
    // adds no indentation of its own, and what is compared is the whitespace really in the tree.
    xmlNodeDump(tampon.get(), ANoeud->doc, ANoeud, 0, 0);
    return QByteArray(reinterpret_cast<const char*>(xmlBufferContent(tampon.get())),
                      xmlBufferLength(tampon.get()));
}

// Unlike Xml, includes the XML declaration and whatever stands outside the root element. libxml2
// allocates the text, so it is copied first and then released with xmlFree.
QByteArray Document_(const Document& ADoc) {
    xmlChar* texte = nullptr;
    int taille = 0;
    xmlDocDumpMemoryEnc(ADoc.get(), &texte, &taille, "UTF-8");
    QByteArray r(reinterpret_cast<const char*>(texte), taille);
    xmlFree(texte);
    return r;
}

// The path starts at the root element, so "a/b" under the root R means R/a/b. A path that finds
// nothing fails the test but still returns null to the caller.
xmlNodePtr Noeud(const Document& ADoc, const char* AXPath) {
    xmlNodePtr n = SelectionnerNoeud(Racine(ADoc), QString::fromUtf8(AXPath));
    EXPECT_TRUE(n) << AXPath;
    return n;
}

// Banner widths that end a line at column 80, with a tab counted as four. At one tab: 4 + 4 for
// the opening sign + 69 + 3 for the closing sign. At three tabs: 12 + 4 + 61 + 3. Both strings
// must stay defined above cEditions, which is built from them.
const QByteArray cEtoiles69(69, '*');
const QByteArray cEtoiles61(61, '*');

TEST(LectureXml, EntiersEtBooleensAvecLeursDefauts) {
    Document d = Lire(
        "<R><n>12</n><b> 7 </b><v/><l>abc</l><m>-3</m>"
        "<t>TRUE</t><u>1</u><f>false</f><x>oui</x></R>");
    const xmlNodePtr r = Racine(d);
    struct Cas {
        const char* XPath;
        int Entier;
    };
    // Spaces around a number are ignored, while an empty element, a text that is no number and an
    // absent element all give the default, 99.
    for (const Cas& c :
         {Cas{"n", 12}, Cas{"b", 7}, Cas{"m", -3}, Cas{"v", 99}, Cas{"l", 99}, Cas{"absent", 99}})
        EXPECT_EQ(LireEntierElement(r, QString::fromUtf8(c.XPath), 99), c.Entier) << c.XPath;
    // Each element is read with both defaults: equal answers mean the text decided, different ones
    // mean the default was used.
    struct CasB {
        const char* XPath;
        bool SiDefautFaux, SiDefautVrai;
    };
    // The word true counts in any case, as TRUE shows. Other text is false, even 1 or oui, and
    // does not fall back on the default; empty and absent elements do.
    for (const CasB& c : {CasB{"t", true, true}, CasB{"u", false, false}, CasB{"f", false, false},
                          CasB{"x", false, false}, CasB{"v", false, true}, CasB{"absent", false, true}}) {
        EXPECT_EQ(LireBooleenElement(r, QString::fromUtf8(c.XPath), false), c.SiDefautFaux) << c.XPath;
        EXPECT_EQ(LireBooleenElement(r, QString::fromUtf8(c.XPath), true), c.SiDefautVrai) << c.XPath;
    }
}

TEST(LectureXml, ValeursParXPath) {
    Document d = Lire("<R a=\"x&amp;y\"><e>un<s/>deux</e><v/><!--note--><e>trois</e></R>");
    const xmlNodePtr r = Racine(d);
    // The value comes back decoded: the file holds an entity where the result has a plain
    // ampersand.
    EXPECT_EQ(LireValeurNoeud(r, "@a"), u"x&y");
    EXPECT_EQ(LireValeurNoeud(r, "e"), QString());  // an element has no value of its own
    EXPECT_EQ(LireValeurNoeud(r, "comment()"), u"note");
    EXPECT_EQ(LireTexteNoeud(Noeud(d, "e")), u"un");  // the first text child only
    // XPath positions start at 1 and count the matching elements, so the empty element and the
    // comment in between do not shift this one.
    EXPECT_EQ(LireValeurElement(r, "e[2]", "def"), u"trois");
    // An element that is present but empty gives an empty string; the default is kept for an
    // absent one.
    EXPECT_EQ(LireValeurElement(r, "v", "def"), QString());
    EXPECT_EQ(LireValeurElement(r, "absent", "def"), u"def");
    EXPECT_EQ(SelectionnerNoeuds(r, "e").size(), 2u);
    EXPECT_TRUE(NoeudExiste(r, "//s"));
    EXPECT_FALSE(NoeudExiste(r, "absent"));
    // From a node other than the root, the expression starts there.
    EXPECT_EQ(LireValeurElement(Noeud(d, "e[2]"), "../e[1]", "def"), u"un");
}

TEST(LectureXml, ExpressionsEtNoeudsRefuses) {
    Document d = Lire("<R/>");
    EXPECT_THROW(SelectionnerNoeuds(Racine(d), "e[["), Exception);
    // A valid expression, but its result is a number and not a set of nodes, so it is refused like
    // a malformed one.
    EXPECT_THROW(SelectionnerNoeuds(Racine(d), "count(e)"), Exception);
    EXPECT_THROW(LireValeurElement(nullptr, "e", "def"), EInvalidCast);
    // Belongs to no document, so it cannot be searched, and no document will free it: hence the
    // explicit xmlFreeNode below.
    xmlNodePtr horsDocument = xmlNewNode(nullptr, BAD_CAST "x");
    EXPECT_THROW(NoeudExiste(horsDocument, "."), EInvalidCast);
    xmlFreeNode(horsDocument);
}

TEST(EcritureXml, ElementsSimplesEtAttributs) {
    Document d = Lire("<R/>");
    const xmlNodePtr r = Racine(d);
    AjouterElementTexte(r, "t", "a<b&c");
    // An empty value leaves the element without any text child, which is why it is written in its
    // short form.
    AjouterElementTexte(r, "vide", "");
    AjouterElementBooleen(r, "b", true);
    AjouterElementEntier(r, "n", -42);
    const xmlNodePtr e = AjouterElementTexte(r, "e", "");
    EcrireAttribut(e, "k", QString("\"v\""));
    EcrireAttribut(e, "z", QString("1"));
    // No value removes the attribute, whereas an empty string would be a value: z is gone from the
    // expected text.
    EcrireAttribut(e, "z", std::nullopt);
    EXPECT_EQ(Xml(r), "<R><t>a&lt;b&amp;c</t><vide/><b>true</b><n>-42</n><e k=\"&quot;v&quot;\"/></R>");
    // A space is not allowed in an XML name, so the element is refused.
    EXPECT_THROW(AjouterElementTexte(r, "a b", ""), Exception);
    // The first child of the root is the element t, and its own first child is a text node, which
    // cannot carry attributes.
    EXPECT_THROW(EcrireAttribut(r->children->children, "k", QString("v")), EInvalidCast);  // a text
    // Same text as before the two refused calls: neither left a partial change in the tree.
    EXPECT_EQ(Xml(r), "<R><t>a&lt;b&amp;c</t><vide/><b>true</b><n>-42</n><e k=\"&quot;v&quot;\"/></R>");
}

TEST(FormateurXml, Profondeurs) {
    Document d = Lire("<R><a><b/></a></R>");
    // libxml2 documents and nodes begin with the same fields, which allows this cast. The document
    // itself is at -1 so that the root element comes out at 0.
    EXPECT_EQ(TXMLFormateur::Indentation(reinterpret_cast<xmlNodePtr>(d.get())), -1);
    EXPECT_EQ(TXMLFormateur::Indentation(Racine(d)), 0);
    EXPECT_EQ(TXMLFormateur::Indentation(Noeud(d, "a/b")), 2);
}

// One edit of a document, and the document element it leaves.
struct Edition {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* Nom;
    QByteArray Avant;
    // Takes the document rather than a node, as each edit looks up its own nodes in the freshly
    // parsed tree.
    std::function<void(const Document&)> Editer;
    // Compared byte for byte with the root element, so tabs and line breaks are part of the
    // expectation.
    QByteArray Apres;
};

class EditionsXml : public ::testing::TestWithParam<Edition> {};

TEST_P(EditionsXml, LaisseLeDocumentIndente) {
    const Edition& e = GetParam();
    Document d = Lire(e.Avant);
    e.Editer(d);
    EXPECT_EQ(Xml(Racine(d)), e.Apres);
}

// A position counts all child nodes, whitespace texts included; -1 or one past the end appends. A
// comment of a single star is stretched into a banner. Deleting a first child takes the comment
// that follows it, and deleting a last child takes a comment that touches it, but a comment
// between two remaining siblings stays. A moved element brings its comment along, above or below
// as it was. Sorting ignores case, leaves A before a as in the input, and returns whether anything
// had to move.
const Edition cEditions[] = {
    {"TroisElementsDansUneRacineVide", "<R/>",
     [](const Document& d) {
         // The first addition has to create both the line break before the element and the one
         // before the closing tag; the next two must fit in without doubling them.
         for (const char* tag : {"a", "b", "c"}) TXMLFormateur::AjouterElement(Racine(d), tag, -1);
     },
     "<R>\n\t<a/>\n\t<b/>\n\t<c/>\n</R>"},
    {"ElementsAvecValeurSousUnParentDeProfondeurUn", "<R>\n\t<M/>\n</R>",
     [](const Document& d) {
         // M is at depth 1, so its children get two tabs and its closing tag returns to one.
         TXMLFormateur::AjouterElement(Noeud(d, "M"), "a", "1", -1);
         TXMLFormateur::AjouterElement(Noeud(d, "M"), "b", "x&y", -1);
     },
     "<R>\n\t<M>\n\t\t<a>1</a>\n\t\t<b>x&amp;y</b>\n\t</M>\n</R>"},
    {"InsertionAvantUnNoeud", "<R>\n\t<a/>\n\t<c/>\n</R>",
     [](const Document& d) { TXMLFormateur::AjouterElement(Racine(d), "b", Noeud(d, "c")); },
     "<R>\n\t<a/>\n\t<b/>\n\t<c/>\n</R>"},
    {"InsertionParPositionDesNoeudsFils", "<R>\n\t<a/>\n\t<c/>\n</R>",
     // Children: text, a, text, c, text: index 3 is c.
     [](const Document& d) { TXMLFormateur::AjouterElement(Racine(d), "b", 3); },
     "<R>\n\t<a/>\n\t<b/>\n\t<c/>\n</R>"},
    {"PositionAuDelaDuDernierFils", "<R>\n\t<a/>\n</R>",
     [](const Document& d) { TXMLFormateur::AjouterElement(Racine(d), "b", 9); },
     "<R>\n\t<a/>\n\t<b/>\n</R>"},
    {"BanniereEnProfondeurZero", "<R/>",
     [](const Document& d) { TXMLFormateur::AjouterCommentaire(Racine(d), "*"); },
     "<R>\n\t<!--" + cEtoiles69 + "-->\n</R>"},
    {"BanniereSousUnParentDeProfondeurDeux", "<R><a><b/></a></R>",
     [](const Document& d) { TXMLFormateur::AjouterCommentaire(Noeud(d, "a/b"), "*"); },
     "<R><a><b>\n\t\t\t<!--" + cEtoiles61 + "-->\n\t\t</b></a></R>"},
    {"DoubleTiretDevientEgal", "<R/>",
     [](const Document& d) {
         // XML forbids two hyphens in a row inside a comment, so both become equals signs.
         TXMLFormateur::AjouterCommentaire(Racine(d), "a--b");
         // A hyphen at the very end would run into the closing sign, so it is replaced too,
         // although it stands alone.
         TXMLFormateur::AjouterCommentaire(Racine(d), "fin-");
     },
     "<R>\n\t<!--a==b-->\n\t<!--fin=-->\n</R>"},
    {"CommentaireAvantUnNoeud", "<R>\n\t<a/>\n</R>",
     [](const Document& d) { TXMLFormateur::AjouterCommentaire(Racine(d), "note", Noeud(d, "a")); },
     "<R>\n\t<!--note-->\n\t<a/>\n</R>"},
    {"FragmentAjoute", "<R>\n\t<a/>\n</R>",
     [](const Document& d) { TXMLFormateur::AjouterXML(Racine(d), "<b x='1'>t</b><!--c--><e/>"); },
     "<R>\n\t<a/>\n\t<b x=\"1\">t</b>\n\t<!--c-->\n\t<e/>\n</R>"},
    {"SuppressionDuSeulFils", "<R>\n\t<M>\n\t\t<a/>\n\t</M>\n</R>",
     [](const Document& d) { TXMLFormateur::SupprimerElement(Noeud(d, "M/a")); }, "<R>\n\t<M>\n\t</M>\n</R>"},
    {"SuppressionEntreDeuxNoeuds", "<R>\n\t<a/>\n\t<b/>\n\t<c/>\n</R>",
     [](const Document& d) { TXMLFormateur::SupprimerElement(Noeud(d, "b")); }, "<R>\n\t<a/>\n\t<c/>\n</R>"},
    {"DernierFilsJusteApresUnCommentaire", "<R>\n\t<a/>\n\t<!--c--><b/></R>",
     [](const Document& d) { TXMLFormateur::SupprimerElement(Noeud(d, "b")); }, "<R>\n\t<a/>\n\t</R>"},
    {"DernierFilsApresUnCommentaireEtUnTexte", "<R>\n\t\t<!--c-->\n\t\t<b/></R>",
     [](const Document& d) { TXMLFormateur::SupprimerElement(Noeud(d, "b")); }, "<R>\n\t\t<!--c-->\n</R>"},
    {"PremierFilsEtLeCommentaireQuiLeSuit", "<R><a/>\n\t<!--c-->\n\t<b/>\n</R>",
     [](const Document& d) { TXMLFormateur::SupprimerElement(Noeud(d, "a")); }, "<R>\n\t<b/>\n</R>"},
    {"CommentaireEntreDeuxFreresReste", "<R>\n\t<a/>\n\t<b/>\n\t<!--c-->\n\t<d/>\n</R>",
     [](const Document& d) { TXMLFormateur::SupprimerElement(Noeud(d, "b")); },
     "<R>\n\t<a/>\n\t<!--c-->\n\t<d/>\n</R>"},
    {"DeplacementAvecSonCommentaire", "<R>\n\t<a/>\n\t<!--sur b-->\n\t<b/>\n</R>",
     // Children: text, a, text, comment, text, b, text: b and its comment go before a, the
     // comment still above it.
     [](const Document& d) { TXMLFormateur::DeplacerElement(Noeud(d, "b"), 1); },
     "<R>\n\t<!--sur b-->\n\t<b/>\n\t<a/>\n</R>"},
    {"DeplacementAvecLeCommentaireQuiLeSuit", "<R>\n\t<a/>\n\t<b/>\n\t<!--sur b-->\n</R>",
     [](const Document& d) { TXMLFormateur::DeplacerElement(Noeud(d, "b"), 1); },
     "<R>\n\t<b/>\n\t<!--sur b-->\n\t<a/>\n</R>"},
    {"TriParAttributSansCasse", "<R>\n\t<i n=\"c\"/>\n\t<i n=\"A\"/>\n\t<i n=\"b\"/>\n\t<i n=\"a\"/>\n</R>",
     [](const Document& d) { EXPECT_TRUE(TXMLFormateur::TrierNoeudsFils(Racine(d), "n")); },
     "<R>\n\t<i n=\"A\"/>\n\t<i n=\"a\"/>\n\t<i n=\"b\"/>\n\t<i n=\"c\"/>\n</R>"},
    {"TriDejaFait", "<R>\n\t<i n=\"a\"/>\n\t<i n=\"B\"/>\n</R>",
     [](const Document& d) { EXPECT_FALSE(TXMLFormateur::TrierNoeudsFils(Racine(d), "n")); },
     "<R>\n\t<i n=\"a\"/>\n\t<i n=\"B\"/>\n</R>"},
};

// Names each case after its Nom field, so a failure shows the edit concerned instead of an index.
INSTANTIATE_TEST_SUITE_P(FormateurXml, EditionsXml, ::testing::ValuesIn(cEditions),
                         [](const ::testing::TestParamInfo<Edition>& i) { return std::string(i.param.Nom); });

TEST(FormateurXml, TitreEntreDeuxBannieresFiniDansLaMemeColonne) {
    Document d = Lire("<R>\n\t<M/>\n</R>");
    TXMLFormateur::AjouterCommentaireTitre(Racine(d), "Réseau");
    // One level deeper than the first title: two tabs take 8 columns, which leaves 65 for the text
    // between the comment signs instead of 69.
    TXMLFormateur::AjouterCommentaireTitre(Noeud(d, "M"), "Délais");
    // Decoded before measuring, so that an accented letter counts as one column and not as two
    // bytes.
    const QString texte = QString::fromUtf8(Xml(Racine(d)));
    int lignes = 0;
    for (QString ligne : texte.split(u'\n')) {
        if (!ligne.contains(u"<!--")) continue;
        ++lignes;
        // A tab counted as four columns; the root's children stand one level in.
        ligne.replace(u'\t', QStringLiteral("    "));
        EXPECT_EQ(ligne.size(), 80) << qPrintable(ligne);
    }
    // Each title makes three comment lines, a banner above and one below, and there are two
    // titles.
    EXPECT_EQ(lignes, 6);
    // The text is 69 wide: two spaces on each side of the title take 4, leaving 65, and the six
    // letters of the title leave 59 spaces of padding.
    EXPECT_TRUE(texte.contains(QString("<!--  Réseau  ") + QString(65 - 6, u' ') + "-->"))
        << qPrintable(texte);
}

TEST(FormateurXml, FragmentRefuseNAjouteRien) {
    Document d = Lire("<R/>");
    // Three ways to be refused: an element left open, a document type inside a fragment, and an
    // entity nobody declared.
    for (const char* fragment : {"<a>", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", "<a>&inconnue;</a>"})
        EXPECT_THROW(TXMLFormateur::AjouterXML(Racine(d), fragment), Exception) << fragment;
    // The root is still empty, so a fragment is accepted or refused as a whole and never attached
    // in part.
    EXPECT_EQ(Xml(Racine(d)), "<R/>");
}

// A file written, read again and edited keeps one layout: the line breaks of the tree are
// the file's own, with no character reference in place of a line end.
TEST(FormateurXml, FichierRelutEtReeditePareil) {
    Document d = Lire("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT/>");
    TXMLFormateur::AjouterCommentaireTitre(Racine(d), "Sécurité");
    xmlNodePtr m = TXMLFormateur::AjouterElement(Racine(d), "M", -1);
    TXMLFormateur::AjouterElement(m, "a", "1", -1);
    const QByteArray premier = Document_(d);
    EXPECT_FALSE(premier.contains("&#"));
    Document relu = Lire(premier);
    // Reading and writing back without an edit must give the same bytes; otherwise the comparison
    // at the end would prove nothing about the editor.
    EXPECT_EQ(Document_(relu), premier);
    TXMLFormateur::AjouterElement(Noeud(relu, "M"), "b", "2", -1);
    // Adding b and deleting it again must also take away the whitespace that came with it, or the
    // file would grow at each edit.
    TXMLFormateur::SupprimerElement(Noeud(relu, "M/b"));
    EXPECT_EQ(Document_(relu), premier);
}

// The application's settings file: each module rewrites its element through the editor,
// and the file keeps one element a line, and a comment someone added, save after save.
TEST(FormateurXml, FichierDeParametresDuProgrammeResteIndente) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("prog.xcfg");
    // Opens the file through a new settings object at each call, as separate runs of a program
    // would, so the second call works on what the first one saved.
    auto ecrireModule = [&](bool AMachine) {
        Ref<TPersistanceParametresApplicatif> p(Creer<TPersistanceParametresApplicatif>(chemin, QString()));
        xmlNodePtr noeud = nullptr;
        // Gives back through noeud the SECURITE element, with its version and without earlier
        // children. The elements below can therefore be added afresh and do not pile up.
        p->NoeudPourEcriture("SECURITE", 1, noeud, true);
        TXMLFormateur::AjouterElement(noeud, "Tous", "a&b", -1);
        TXMLFormateur::AjouterElement(noeud, "Machine", AMachine ? "true" : "false", -1);
        // A failing ASSERT leaves the lambda and not the whole test, which would then go on to
        // compare the file.
        ASSERT_TRUE(p->Enregistrer());
    };
    auto lire = [&] {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ecrireModule(false);
    ecrireModule(true);  // the module's element made again in its place
    // One Tous and one Machine, the latter with the second call's value: the element was replaced
    // and not added to.
    EXPECT_EQ(lire(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<ROOT>\n\t<SECURITE "
              "VERSION=\"1\">\n\t\t<Tous>a&amp;b</Tous>\n\t\t<Machine>true</Machine>\n\t</SECURITE>\n"
              "</ROOT>\n");
    {
        // The enclosing block closes the file, so its text is fully written before the settings
        // object below reads it.
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>\n\t<!-- réglé à la main -->\n"
            "\t<SECURITE VERSION=\"1\">\n\t\t<Tous>x</Tous>\n\t</SECURITE>\n</ROOT>\n");
    }
    // Starts from the file edited by hand. Its comment stands directly above the element about to
    // be made again, where the replacement could easily carry it off.
    Ref<TPersistanceParametresApplicatif> p(Creer<TPersistanceParametresApplicatif>(chemin, QString()));
    xmlNodePtr noeud = nullptr;
    p->NoeudPourEcriture("SECURITE", 1, noeud, true);
    TXMLFormateur::AjouterElement(noeud, "Tous", "y", -1);
    ASSERT_TRUE(p->Enregistrer());
    // The old value x is gone, while the comment keeps its place and its own line.
    EXPECT_EQ(lire(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>\n\t<!-- réglé à la main -->\n"
              "\t<SECURITE VERSION=\"1\">\n\t\t<Tous>y</Tous>\n\t</SECURITE>\n</ROOT>\n");
}

}  // namespace
