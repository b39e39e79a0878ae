// Reading XML from memory: small documents and large ones go through different libxml2
// parsers, which must give the same tree, refuse the same texts, and detect encodings alike.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QByteArray>
#include <iterator>

#include "foundation/settings/DocumentXml.h"

using namespace orv;

namespace {

// The document written back out; empty for none.
QByteArray Ecrit(xmlDocPtr ADocument) {
    if (!ADocument) return {};
    xmlChar* texte = nullptr;
    int taille = 0;
    xmlDocDumpMemoryEnc(ADocument, &texte, &taille, "UTF-8");
    QByteArray r(reinterpret_cast<const char*>(texte), taille);
    xmlFree(texte);
    xmlFreeDoc(ADocument);
    return r;
}

// The reading of the whole text by libxml2's memory reader, the same options as the server's.
QByteArray LuEnBloc(const QByteArray& ATexte) {
    return Ecrit(xmlReadMemory(ATexte.constData(), int(ATexte.size()), nullptr, nullptr,
                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

QByteArray Utf16le(const char16_t* ATexte) {
    QByteArray r("\xFF\xFE", 2);
    for (const char16_t* c = ATexte; *c; ++c) {
        r += char(*c & 0xFF);
        r += char(*c >> 8);
    }
    return r;
}

TEST(LireDocumentXml, SmallDocumentsReadAsTheMemoryReaderReadsThem) {
    const QByteArray cas[] = {
        "<Racine><_Signature_><Saisie G=\"8\"/></_Signature_><domaine T=\"8\">[1..52]</domaine></Racine>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a L=\"\xE9\">\xE9t\xE9</a>",
        "\xEF\xBB\xBF<a>avec BOM</a>",
        Utf16le(u"<a b=\"\u00e9\">UTF-16</a>"),
        "<a><![CDATA[<pas un noeud>]]>&amp;&#233;<!-- note --><?pi x?>\n  <b/>  </a>",
        "<!DOCTYPE a [<!ENTITY e \"remplacement\">]><a>&e;</a>",
        "<a>",
        "<a></b>",
        "<a/><b/>",
        "<a/>reste",
        "pas du XML",
        "<a/",
    };
    for (const QByteArray& texte : cas) {
        SCOPED_TRACE(texte.toHex().toStdString());
        EXPECT_EQ(Ecrit(LireDocumentXml(texte)), LuEnBloc(texte));
    }
    EXPECT_FALSE(LuEnBloc(cas[1]).isEmpty());
    EXPECT_TRUE(LuEnBloc(cas[6]).isEmpty());
}

// A thread keeps its push parser from one document to the next: whatever the one before
// was (refused, in another encoding, with a document type, still held), each reads alone,
// and past the parser's renewal too.
TEST(LireDocumentXml, EachDocumentReadsAloneWhateverCameBefore) {
    const QByteArray cas[] = {
        "<a>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a L=\"\xE9\">\xE9t\xE9</a>",
        "<a b=\"\xC3\xA9\">\xC3\xA9t\xC3\xA9</a>",
        "<!DOCTYPE a [<!ENTITY e \"remplacement\">]><a>&e;</a>",
        Utf16le(u"<a b=\"\u00e9\">UTF-16</a>"),
        "<a></b>",
        "<Racine><_Signature_><Saisie G=\"6\"/></_Signature_><Cours E=\"1\"/></Racine>",
        "pas du XML",
        "<a/>reste",
        "<a><b c=\"1\">texte</b></a>",
    };
    QByteArray attendus[std::size(cas)];
    for (size_t i = 0; i < std::size(cas); ++i) attendus[i] = LuEnBloc(cas[i]);
    // A document held across the readings that follow keeps its names.
    xmlDocPtr garde = LireDocumentXml("<garde attribut=\"valeur\"><enfant/></garde>");
    ASSERT_TRUE(garde);
    for (int tour = 0; tour < 60; ++tour)
        for (size_t k = 0; k < std::size(cas); ++k) {
            // Each round in another order, so that every case follows many others.
            const size_t i = (k * 7 + size_t(tour)) % std::size(cas);
            SCOPED_TRACE(tour);
            SCOPED_TRACE(cas[i].toHex().toStdString());
            ASSERT_EQ(Ecrit(LireDocumentXml(cas[i])), attendus[i]);
        }
    EXPECT_EQ(Ecrit(garde), LuEnBloc("<garde attribut=\"valeur\"><enfant/></garde>"));
}

TEST(LireDocumentXml, TheEncodingDeclaredIsRead) {
    xmlDocPtr d = LireDocumentXml("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9t\xE9</a>");
    ASSERT_TRUE(d);
    xmlChar* texte = xmlNodeGetContent(xmlDocGetRootElement(d));
    EXPECT_STREQ(reinterpret_cast<const char*>(texte), "\xC3\xA9t\xC3\xA9");
    xmlFree(texte);
    xmlFreeDoc(d);
}

TEST(LireDocumentXml, EmptyOversizedAndLargeTexts) {
    EXPECT_EQ(LireDocumentXml(QByteArray()), nullptr);
    EXPECT_EQ(LireDocumentXml("<a/>", 3), nullptr);
    // Past the small documents' size, the same tree still.
    QByteArray grand("<a>");
    while (grand.size() < 3 * 1024 * 1024) grand += "<b c=\"1\">texte</b>";
    grand += "</a>";
    const QByteArray lu = Ecrit(LireDocumentXml(grand));
    EXPECT_FALSE(lu.isEmpty());
    EXPECT_EQ(lu, LuEnBloc(grand));
}

}  // namespace

// An element of many attributes costs the parser the square of their count: the text is
// refused from its bytes, before any parsing, whatever it hides them in.
TEST(LireDocumentXml, ElementsOfTooManyAttributesAreRefusedBeforeTheParser) {
    const auto attributs = [](int n, const char* AValeur = "v") {
        QByteArray r;
        for (int i = 0; i < n; ++i) r += " a" + QByteArray::number(i) + "=\"" + AValeur + "\"";
        return r;
    };
    const int max = cAttributsParElementMaximum;
    struct Cas {
        const char* Nom;
        QByteArray Texte;
        bool Refuse;
    };
    const Cas cas[] = {
        {"at the bound", "<r><e" + attributs(max) + "/></r>", false},
        {"one more", "<r><e" + attributs(max + 1) + "/></r>", true},
        {"spread over elements", "<r><e" + attributs(max) + "/><e" + attributs(max) + "/></r>", false},
        {"signs inside values", "<r><e" + attributs(max, "x=y>z") + "/></r>", false},
        {"single quotes", "<r><e" + attributs(max - 1).replace('"', '\'') + " b='1=2'/></r>", false},
        {"inside a comment", "<r><!--<e" + attributs(max + 1) + "/>--></r>", false},
        {"inside character data", "<r><![CDATA[<e" + attributs(max + 1) + "/>]]></r>", false},
        {"in a declaration's tag", "<?xml version=\"1.0\"?><r" + attributs(max + 1) + "/>", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(!DepassementDocumentXml(c.Texte).isEmpty(), c.Refuse);
        xmlDocPtr d = LireDocumentXml(c.Texte);
        EXPECT_EQ(d == nullptr, c.Refuse);
        if (d) xmlFreeDoc(d);
    }
    EXPECT_EQ(DepassementDocumentXml("<e" + attributs(max + 1) + "/>"),
              u"Document XML refusé : un élément porte plus de 1024 attributs"_qs);
    // A UTF-16 text is read by its units, with or without its mark.
    const QString seize = u"<e"_qs + QString::fromLatin1(attributs(max + 1)) + u"/>"_qs;
    const QByteArray le(reinterpret_cast<const char*>(seize.utf16()), seize.size() * 2);
    EXPECT_FALSE(DepassementDocumentXml(le).isEmpty());
    EXPECT_FALSE(DepassementDocumentXml("\xFF\xFE" + le).isEmpty());
    EXPECT_EQ(LireDocumentXml("\xFF\xFE" + le), nullptr);
}
