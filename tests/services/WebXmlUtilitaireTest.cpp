// The web side's XML conventions: finding children, reading kinds and typed values,
// writing elements.
#include <gtest/gtest.h>

#include "services/web/ServicePointNet.h"
#include "services/web/XmlUtilitaire.h"

namespace orv {
namespace {

// The element as text, as libxml2 writes it.
QString TexteNoeud(TNoeudXml ANoeud) {
    xmlBufferPtr tampon = xmlBufferCreate();
    // The last two arguments ask for no indentation level and no formatting, which is why the
    // expected texts are on one line.
    xmlNodeDump(tampon, ANoeud->doc, ANoeud, 0, 0);
    // xmlBufferContent points into the buffer's own memory, so the text has to be taken before the
    // buffer is freed.
    const QString texte = TexteXml(xmlBufferContent(tampon));
    xmlBufferFree(tampon);
    return texte;
}

// Parses a UTF-8 literal and keeps its root at hand. The nodes belong to Document, so Racine and
// the nodes reached from it are valid only as long as this object lives.
struct DocumentUtilitaire {
    explicit DocumentUtilitaire(const char* ATexte) : Document(QString::fromUtf8(ATexte)) {
        Document.GetRacine(Racine);
    }
    TXmlUtilitaireDonnee Document;
    TNoeudXml Racine = nullptr;
};

TEST(XmlUtilitaire, KindsReadFromGAndWebSpacesOutOfRangeFail) {
    struct Cas {
        const char* Document;
        const char* Nom;
        uint32_t Genre;
        bool Ok;
    };
    // The returned flag tells whether the element exists, not whether its kind could be read: a
    // missing or non-numeric G still gives true, with kind 0.
    for (const Cas& c :
         {Cas{"<R><Saisie G=\"3\"/></R>", "Saisie", 3, true},
          Cas{"<R><Saisie G=\"3\"/></R>", "Autre", 0, false}, Cas{"<R><Saisie/></R>", "Saisie", 0, true},
          Cas{"<R><Saisie G=\"abc\"/></R>", "Saisie", 0, true}}) {
        SCOPED_TRACE(c.Document);
        DocumentUtilitaire d(c.Document);
        // Starting from 99 shows that the kind is set to 0 even when the element is absent.
        uint32_t genre = 99;
        EXPECT_EQ(TXmlUtilitaireProduit::GetGenre(genre, d.Racine, QString::fromLatin1(c.Nom)), c.Ok);
        EXPECT_EQ(genre, c.Genre);
    }
    DocumentUtilitaire d("<R><Espace G=\"10\"/><Secretariat G=\"7\"/></R>");
    // Starts on another space so that the fallback is visible: 10 is out of range, which gives
    // false and the teachers' space. The last argument names the element to read, so the second
    // call finds G="7" on Secretariat.
    TypeHttpEspace espace = TypeHttpEspace::HttpEspace_Tarquo;
    EXPECT_FALSE(TXmlUtilitaireOv::GetGenreEspace(espace, d.Racine, QStringLiteral("Espace")));
    EXPECT_EQ(espace, TypeHttpEspace::HttpEspace_Enseignants);
    EXPECT_TRUE(TXmlUtilitaireOv::GetGenreEspace(espace, d.Racine, QStringLiteral("Secretariat")));
    EXPECT_EQ(espace, TypeHttpEspace::HttpEspace_Secretariat);
}

TEST(XmlUtilitaire, TypedValuesReadOnlyTheirOwnKindAndTextsComeBackWithCRLF) {
    // T gives the kind of the value: 1 for a number, 3 for a text. The carriage return is written
    // as a character reference because an XML parser turns a literal one into a line feed.
    DocumentUtilitaire d(
        "<R><Texte T=\"3\">12</Texte><Nombre T=\"1\">12</Nombre><Lignes T=\"3\">a\nb&#13;c</Lignes>"
        "<SansType>x</SansType></R>");
    // A non-zero start shows that reading the wrong kind really writes 0.
    uint32_t cardinal = 7;
    // A text-typed element reads as 0, yet the element was there.
    EXPECT_TRUE(TXmlUtilitaireProduit::GetCardinal(cardinal, d.Racine, QStringLiteral("Texte")));
    EXPECT_EQ(cardinal, 0u);
    EXPECT_TRUE(TXmlUtilitaireProduit::GetCardinal(cardinal, d.Racine, QStringLiteral("Nombre")));
    EXPECT_EQ(cardinal, 12u);
    EXPECT_FALSE(TXmlUtilitaireProduit::GetCardinal(cardinal, d.Racine, QStringLiteral("Absent")));
    QString texte;
    EXPECT_TRUE(TXmlUtilitaireProduit::GetString(texte, d.Racine, QStringLiteral("Lignes")));
    // Both the lone line feed and the lone carriage return become a full CRLF pair.
    EXPECT_EQ(texte, QStringLiteral("a\r\nb\r\nc"));
    // Without T the element is found but its content is not taken as text, and the value left from
    // the previous read is cleared.
    EXPECT_TRUE(TXmlUtilitaireProduit::GetString(texte, d.Racine, QStringLiteral("SansType")));
    EXPECT_EQ(texte, QString());
}

// Names are matched whole, accents included; an attribute is the one in no namespace; a
// value or a text made of several nodes reads whole.
TEST(XmlUtilitaire, NamesMatchWholeAndTextsOfSeveralNodesReadWhole) {
    // The accented name is spelled as UTF-8 bytes; the t and the space after it are not
    // hexadecimal digits, so they end the escapes. ab stands before a so that a search by prefix
    // would return the wrong element.
    DocumentUtilitaire d(
        "<R xmlns:x=\"urn:x\"><ab/><a/><\xC3\xA9t\xC3\xA9 N=\"7\"/>"
        "<e x:N=\"1\" N=\"2\" V=\"a&amp;b\" W=\"\"/><t>un<![CDATA[<deux>]]><i>trois</i></t></R>");
    TNoeudXml n = nullptr;
    EXPECT_TRUE(TXmlUtilitaire::GetNoeud(n, d.Racine, QStringLiteral("a")));
    EXPECT_EQ(TexteXml(n->name), QStringLiteral("a"));
    EXPECT_FALSE(TXmlUtilitaire::Existe(d.Racine, QStringLiteral("abc")));
    EXPECT_FALSE(TXmlUtilitaire::Existe(d.Racine, QStringLiteral("et\u00e9")));
    uint32_t v = 0;
    EXPECT_TRUE(TXmlUtilitaire::GetCardinalAttribut(v, d.Racine, QStringLiteral("\u00e9t\u00e9"),
                                                    QStringLiteral("N")));
    EXPECT_EQ(v, 7u);
    // x:N comes first with 1, but the plain N is the one read, hence 2.
    EXPECT_TRUE(TXmlUtilitaire::GetCardinalAttribut(v, d.Racine, QStringLiteral("e"), QStringLiteral("N")));
    EXPECT_EQ(v, 2u);
    QString texte;
    EXPECT_TRUE(TXmlUtilitaire::GetAttribut(texte, d.Racine, QStringLiteral("e"), QStringLiteral("V")));
    EXPECT_EQ(texte, QStringLiteral("a&b"));
    EXPECT_TRUE(TXmlUtilitaire::GetAttribut(texte, d.Racine, QStringLiteral("e"), QStringLiteral("W")));
    EXPECT_EQ(texte, QString());
    // The result speaks for the element, not the attribute: Nx does not exist, yet the call gives
    // true and an empty text, just as for the empty W.
    EXPECT_TRUE(TXmlUtilitaire::GetAttribut(texte, d.Racine, QStringLiteral("e"), QStringLiteral("Nx")));
    EXPECT_EQ(texte, QString());
    // The text gathers the plain part, the CDATA section and the content of the nested element, in
    // document order.
    EXPECT_TRUE(TXmlUtilitaire::GetNoeudTexte(texte, d.Racine, QStringLiteral("t")));
    EXPECT_EQ(texte, QStringLiteral("un<deux>trois"));
}

TEST(XmlUtilitaire, CountingFindingAndDeletingChildren) {
    DocumentUtilitaire d("<R><a N=\"1\"/>du texte<a N=\"2\"/><b/></R>");
    EXPECT_EQ(TXmlUtilitaire::GetNbrNoeuds(d.Racine, QString()), 4u);  // the text child counts
    EXPECT_EQ(TXmlUtilitaire::GetNbrNoeuds(d.Racine, QStringLiteral("a")), 2u);
    // A null parent is accepted and counts as having no children.
    EXPECT_EQ(TXmlUtilitaire::GetNbrNoeuds(nullptr, QString()), 0u);
    TNoeudXml c = nullptr;
    QStringList vus;
    // The node becomes null after the last match, which ends the loop. The text between the two
    // elements is skipped because only the name a is asked for.
    for (TXmlUtilitaire::GetFirst(c, d.Racine, QStringLiteral("a")); c;
         TXmlUtilitaire::GetNext(c, d.Racine, QStringLiteral("a"))) {
        QString n;
        // An empty name means the node itself instead of one of its children.
        TXmlUtilitaire::GetAttribut(n, c, QString(), QStringLiteral("N"));
        vus << n;
    }
    EXPECT_EQ(vus, (QStringList{u"1"_qs, u"2"_qs}));

    // Removes only the first child of that name; the one with N="2" stays.
    TXmlUtilitaire::DetruireNoeud(d.Racine, QStringLiteral("a"));
    EXPECT_EQ(TexteNoeud(d.Racine), QStringLiteral("<R>du texte<a N=\"2\"/><b/></R>"));
    TXmlUtilitaire::GetNoeud(c, d.Racine, QStringLiteral("b"));
    // With an empty name the node passed in is itself removed, so c must not be used after this
    // call.
    TXmlUtilitaire::DetruireNoeud(c, QString());
    EXPECT_EQ(TexteNoeud(d.Racine), QStringLiteral("<R>du texte<a N=\"2\"/></R>"));
}

TEST(XmlUtilitaire, WritersFollowTheWebConventions) {
    DocumentUtilitaire d("<R/>");
    TNoeudXml r = d.Racine;
    // A date of 0 writes nothing and gives the parent back; no Date element appears in the final
    // text.
    EXPECT_EQ(TXmlUtilitaireProduit::CreerDateTime(r, QStringLiteral("Date"), 0, true), r);
    // Kind -1 and an empty label leave out both G and L.
    TNoeudXml nu = TXmlUtilitaireProduit::CreerNoeud(r, QStringLiteral("Nu"), -1, QString());
    // Active is what an element without A already means, so nothing is written and the answer is
    // false. Setting Cat inactive below does write A="1".
    EXPECT_FALSE(TXmlUtilitaireProduit::SetActif(r, QStringLiteral("Nu"), true));
    EXPECT_EQ(TexteNoeud(nu), QStringLiteral("<Nu/>"));
    TXmlUtilitaireProduit::CreerNoeud(r, QStringLiteral("Cat"), 2, QStringLiteral("Lib"));
    EXPECT_TRUE(TXmlUtilitaireProduit::SetActif(r, QStringLiteral("Cat"), false));
    TXmlUtilitaireProduit::CreerCardinal(r, QStringLiteral("C"), 42);
    TXmlUtilitaireProduit::CreerBoolean(r, QStringLiteral("B"), true);
    TXmlUtilitaireProduit::CreerUrl(r, QStringLiteral("U"), QStringLiteral("site"),
                                    QStringLiteral("http://x"));
    TXmlUtilitaireProduit::CreerNoeudCDATA(r, QStringLiteral("D"), QStringLiteral("<&>"));
    // Typed values carry T, while the plain and CDATA elements do not. The link's label and
    // address are joined by ####, and the CDATA content is not escaped.
    EXPECT_EQ(TexteNoeud(r), QStringLiteral("<R><Nu/><Cat G=\"2\" L=\"Lib\" A=\"1\"/><C T=\"1\">42</C>"
                                            "<B T=\"2\">true</B><U T=\"17\">site####http://x</U>"
                                            "<D><![CDATA[<&>]]></D></R>"));
    bool b = false;
    EXPECT_TRUE(TXmlUtilitaireProduit::GetBoolean(b, r, QStringLiteral("B")));
    EXPECT_TRUE(b);
    // A typed value is replaced only under its own kind.
    EXPECT_FALSE(TXmlUtilitaireProduit::SetString(r, QStringLiteral("C"), QStringLiteral("x")));
    // C was written as a number, so the text setter is refused, while the same element accepts a
    // new value given as a cardinal. Reading it back gives 7 in place of 42.
    EXPECT_TRUE(TXmlUtilitaireProduit::SetVariable(r, QStringLiteral("C"), TypeHttpVariable::TypeHttpCardinal,
                                                   QStringLiteral("7")));
    uint32_t c = 0;
    TXmlUtilitaireProduit::GetCardinal(c, r, QStringLiteral("C"));
    EXPECT_EQ(c, 7u);
}

TEST(XmlUtilitaire, SetsAreWrittenAsTheNumberTheirStorageReads) {
    DocumentUtilitaire d("<R><Vide/><Plein/></R>");
    TNoeudXml r = d.Racine;
    using Ensemble = TEnsembleOrdinal<0, 7>;
    Ensemble premierEtTroisieme, vide;
    // Each member is one bit of the number: 0 gives 1 and 2 gives 4, so the set is written as 5,
    // both in A and as the content of S.
    premierEtTroisieme.Inclure(0);
    premierEtTroisieme.Inclure(2);
    TXmlUtilitaireProduit::CreerSetOf(r, QStringLiteral("S"), premierEtTroisieme);
    // The empty set is the default the web side assumes: no "A" for it.
    EXPECT_TRUE(TXmlUtilitaireProduit::SetActif(r, QStringLiteral("Vide"), vide));
    EXPECT_TRUE(TXmlUtilitaireProduit::SetActif(r, QStringLiteral("Plein"), premierEtTroisieme));
    // There is no such child, and the setter does not create one.
    EXPECT_FALSE(TXmlUtilitaireProduit::SetActif(r, QStringLiteral("Absent"), premierEtTroisieme));
    EXPECT_EQ(TexteNoeud(r), QStringLiteral("<R><Vide/><Plein A=\"5\"/><S T=\"18\">5</S></R>"));
}

TEST(XmlUtilitaireDonnee, ParsesWithoutBlankTextsAndRefusesWhatIsNotXml) {
    // Blank text between elements is dropped, but the blanks around x belong to a text with
    // content and are kept.
    DocumentUtilitaire d("<Racine>\n  <a>  x </a>\n  <b/>\n</Racine>");
    EXPECT_EQ(TexteNoeud(d.Racine), QStringLiteral("<Racine><a>  x </a><b/></Racine>"));
    TNoeudXml racine = nullptr;
    // An empty text is not an error: the call gives true with a null root. This is why the service
    // answers an empty entry with a missing signature instead of a parsing exception.
    EXPECT_TRUE(TXmlUtilitaireDonnee(QString()).GetRacine(racine));
    EXPECT_EQ(racine, nullptr);
    // The mismatched closing tag makes the constructor itself throw, before a root can be asked
    // for.
    EXPECT_THROW(TXmlUtilitaireDonnee(QStringLiteral("<R><a></R>")), Exception);
    // The web front end never declares a document type: one that does is refused whole,
    // so that no entity of it is ever read.
    EXPECT_THROW(TXmlUtilitaireDonnee(QStringLiteral("<!DOCTYPE R [<!ENTITY x \"EXPANSE\">]><R>&x;</R>")),
                 Exception);
}

}  // namespace
}  // namespace orv
