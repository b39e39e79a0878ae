/*
 * Checks a tree of named, typed values, then its XML form and the text form of byte sets. Most
 * tests fill a tree with Affecter or Lier and read it back with Get, where the type of the default
 * value says which kind is expected. Chemins reduces a tree to its ordered leaf paths, which makes
 * whole trees easy to compare. The XML tests go through EnXml and DepuisXml, whose libxml2
 * documents are freed before the result is used, so a tree has to stand without the document it
 * was read from.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QBuffer>

#include "foundation/settings/Proprietes.h"

using namespace orv;
using namespace Qt::StringLiterals;

namespace {

using TV = TProprietes::TypeValeurProp;

// The caller names E and the compiler deduces F. Without an exception the marker "(rien)" comes
// back and fails the comparison; an exception of another class is not caught here and fails the
// test.
template <class E, class F>
QString MessageDe(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return u"(rien)"_s;
}

// An XML document parsed without network access or entity expansion.
struct DocXml {
    // Owned by this object. It stays null when the text cannot be parsed, and libxml2 accepts null
    // both for the root lookup and for the release.
    xmlDocPtr doc = nullptr;
    explicit DocXml(const QByteArray& texte) {
        // Blanks between elements are kept as text nodes, since no option removes them, so the
        // reader under test has to skip them itself.
        doc = xmlReadMemory(texte.constData(), int(texte.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    }
    DocXml() {
        doc = xmlNewDoc(BAD_CAST "1.0");
        xmlDocSetRootElement(doc, xmlNewNode(nullptr, BAD_CAST "racine"));
    }
    ~DocXml() { xmlFreeDoc(doc); }
    xmlNodePtr Racine() const { return xmlDocGetRootElement(doc); }
    // The zero format argument adds no line breaks or indentation, so the result can be compared
    // with one unbroken string. The bytes are copied before the buffer that holds them is freed.
    QByteArray Texte() const {
        xmlBufferPtr buf = xmlBufferCreate();
        xmlNodeDump(buf, doc, Racine(), 0, 0);
        QByteArray r(reinterpret_cast<const char*>(xmlBufferContent(buf)));
        xmlBufferFree(buf);
        return r;
    }
};

QByteArray EnXml(const TProprietes& p) {
    DocXml d;
    TSauvegardeurXML::EcrireXML(p, d.Racine());
    return d.Texte();
}

// Uses EXPECT because a gtest ASSERT needs a function that returns nothing.
std::unique_ptr<TProprietes> DepuisXml(const QByteArray& texte) {
    DocXml d(texte);
    auto p = std::make_unique<TProprietes>();
    EXPECT_EQ(TSauvegardeurXML::LireXML(*p, d.Racine()), 0);
    return p;
}

// The enumerator starts before the first entry, so MoveNext comes ahead of the first Current.
// Sub-trees appear through their leaves only, and an empty one gives no path.
QStringList Chemins(const TProprietes& p) {
    QStringList r;
    auto it = p.GetEnumerator();
    while (it->MoveNext()) r.append(it->Current().PathProp);
    return r;
}

}  // namespace

TEST(Proprietes, DottedPathsCreateTheirSubTrees) {
    TProprietes p;
    p.Affecter(u"a.b.c", 1);
    EXPECT_TRUE(p.ProprieteExiste(u"a.b"));
    EXPECT_TRUE(p.ProprieteExiste(u"a.b.c."));  // a final point names the same entry
    // Counts the entries of one level: the root holds just a, whatever lies below it.
    EXPECT_EQ(p.NbProprietes(), 1);
    EXPECT_EQ(p.Get(u"a.b.c", 0), 1);
    // The cast selects the form of Get that answers a sub-tree; its null default would come back
    // if the path were absent.
    EXPECT_EQ(p.Get(u"a.b", static_cast<TProprietes*>(nullptr))->NbProprietes(), 1);
}

TEST(Proprietes, NamesIgnoreCaseAndAreListedInOrder) {
    TProprietes p;
    p.Affecter(u"c", 3);
    p.Affecter(u"B", 2);
    p.Affecter(u"a", 1);
    // Same entry as a: the value becomes 10, but the first spelling stays, as the list below
    // shows.
    p.Affecter(u"A", 10);
    EXPECT_EQ(p.NbProprietes(), 3);
    EXPECT_EQ(Chemins(p), (QStringList{u"a"_s, u"B"_s, u"c"_s}));
    EXPECT_EQ(p.Get(u"a", 0), 10);
    // By code points the accented name would come last, after fin.
    TProprietes q;  // the locale's order, not the code points'
    q.Affecter(u"fin", 1);
    q.Affecter(u"\u00e9lan", 2);
    q.Affecter(u"Eau", 3);
    EXPECT_EQ(Chemins(q), (QStringList{u"Eau"_s, u"\u00e9lan"_s, u"fin"_s}));
}

TEST(Proprietes, AddingAnExistingNameFailsAndLeavesTheTree) {
    TProprietes p;
    // Ajouter refuses a name that exists, where Affecter replaces its value.
    p.Ajouter(u"x.y", u"un"_s);
    EXPECT_EQ(MessageDe<EStringListError>([&] { p.Ajouter(u"X.Y", u"deux"_s); }),
              u"La liste de chaînes n'autorise pas les doublons"_s);
    QString v = u"trois"_s;
    // sEcrire carries the variable into the tree and sLire carries the tree into the variable.
    // Writing this way refuses an existing name just as Ajouter does.
    EXPECT_THROW(p.Lier(u"x.y", v, TProprietes::sEcrire), EStringListError);
    EXPECT_EQ(p.Get(u"x.y", u""), u"un"_s);
    p.Affecter(u"x.y", u"quatre"_s);
    EXPECT_EQ(p.Get(u"x.y", u""), u"quatre"_s);
    auto sousArbre = std::make_unique<TProprietes>();
    // Lier takes over the raw pointer and sets the caller's variable to null even when it raises,
    // so the caller must not free the sub-tree afterwards.
    TProprietes* brut = sousArbre.release();
    EXPECT_THROW(p.Lier(u"x", brut, TProprietes::sEcrire), EStringListError);  // freed, no leak
    EXPECT_EQ(brut, nullptr);
}

TEST(Proprietes, ReadsCheckTheKind) {
    TProprietes p;
    p.Affecter(u"s", u"texte"_s);
    EXPECT_EQ(p.Get(u"absent", 5), 5);
    // The message gives kinds by number: the default 0 asks for an integer, kind 0, and a string,
    // kind 4, is found.
    EXPECT_EQ(MessageDe<EExceptionProprieteTypeMismatch>([&] { p.Get(u"s", 0); }),
              u"Type mismatch : 0 attendu 4 trouvé"_s);
    EXPECT_EQ(MessageDe<EExceptionProprieteInexistante>([&] { p.GetAvecException(u"t.u"); }),
              u"Propriété non trouvée : t.u"_s);
    // Numbering starts at zero, so with a single property the index 1 is already past the end.
    EXPECT_EQ(MessageDe<EExceptionProprieteInexistante>([&] {
                  QString n;
                  TV v;
                  p.GetPropNumero(1, n, v);
              }),
              u"Index propriété hors limites (1)"_s);
    EXPECT_THROW(p.GetBlob(u"s"), EExceptionProprieteTypeMismatch);
    // An absent name leaves the variable untouched, so its value before the call acts as the
    // default.
    int32_t lu = 7;
    p.Lier(u"absent", lu, TProprietes::sLire);
    EXPECT_EQ(lu, 7);
}

TEST(Proprietes, BadPathsRaiseTheirMessages) {
    TProprietes p;
    p.Affecter(u"feuille", 1);
    EXPECT_EQ(MessageDe<EExceptionProprietePathInvalide>([&] { p.Affecter(u".a", 1); }),
              u"Séparateur \".\" mal placé dans \".a\""_s);
    // Reading and writing through a leaf give almost the same message, but only the reading one
    // has its accents. Both texts are checked, so they cannot be merged without changing this
    // test.
    EXPECT_EQ(MessageDe<EExceptionProprietePathInvalide>([&] { p.Get(u"feuille.x", 0); }),
              u"Path invalide : sous-propriété de type 0 et non 6 (tvProprietes)"_s);
    EXPECT_EQ(MessageDe<EExceptionProprietePathInvalide>([&] { p.Affecter(u"feuille.x", 1); }),
              u"Path invalide : sous-propriete de type 0 et non 6 (tvProprietes)"_s);
    // On the same kind of path, asking, removing and detaching answer false or null instead of
    // raising, and the leaf stays in place.
    EXPECT_FALSE(p.ProprieteExiste(u"feuille.x"));
    EXPECT_FALSE(p.Supprimer(u"feuille.x", true));
    EXPECT_EQ(p.DetacherSousPropriete(u"feuille"), nullptr);
    EXPECT_TRUE(p.ProprieteExiste(u"feuille"));
}

TEST(Proprietes, ListsComeBackInItemOrder) {
    TProprietes p;
    TIntegerDynArray entiers;
    // Twelve items take the numbering to two digits, where an order by text would put 10 before 2.
    for (int i = 0; i < 12; ++i) entiers.append(100 + i);
    p.AjouterIntegers(u"liste", entiers);
    EXPECT_EQ(p.GetIntegers(u"liste", {}), entiers);
    EXPECT_EQ(p.GetIntegers(u"absente", {1, 2}), (TIntegerDynArray{1, 2}));
    // Out of alphabetical order on purpose: the items must keep their places and not be sorted by
    // value.
    TStringDynArray textes{u"z"_s, u"a"_s};
    p.Lier(u"textes", textes, TProprietes::sEcrire);
    TStringDynArray relus;
    p.Lier(u"textes", relus, TProprietes::sLire);
    EXPECT_EQ(relus, textes);
    EXPECT_EQ(DepuisXml(EnXml(p))->GetIntegers(u"liste", {}), entiers);
}

TEST(Proprietes, RemovalCanTakeEmptiedSubTreesAlong) {
    TProprietes p;
    p.Affecter(u"a.b.c", 1);
    // With false the emptied parent a.b stays as an empty sub-tree.
    EXPECT_TRUE(p.Supprimer(u"a.b.c", false));
    EXPECT_TRUE(p.ProprieteExiste(u"a.b"));
    EXPECT_EQ(p.Get(u"a.b", static_cast<TProprietes*>(nullptr))->NbProprietes(), 0);
    p.Affecter(u"a.b.c", 1);
    p.Affecter(u"x.y", 1);
    // With true the removal climbs: a.b is emptied and goes, then a, which leaves x as the one
    // entry.
    EXPECT_TRUE(p.Supprimer(u"a.b.c", true));
    EXPECT_EQ(p.NbProprietes(), 1);
    EXPECT_FALSE(p.Supprimer(u"a.b.c", true));
}

TEST(Proprietes, DetachedSubTreeBelongsToTheCaller) {
    TProprietes p;
    p.Affecter(u"g.h.i", 1);
    std::unique_ptr<TProprietes> h = p.DetacherSousPropriete(u"g.h");
    ASSERT_NE(h, nullptr);
    // Paths in the detached tree start from itself, so the leaf is i and no longer g.h.i.
    EXPECT_EQ(h->Get(u"i", 0), 1);
    EXPECT_FALSE(p.ProprieteExiste(u"g.h"));
    EXPECT_EQ(p.DetacherSousPropriete(u"g.h"), nullptr);
}

TEST(Proprietes, ValuesHoldingSubTreesAreCopiedNotShared) {
    TProprietes a, b;
    a.Affecter(u"s.x", 1);
    // The value read from a holds a whole sub-tree, and storing it in b copies that tree. The
    // later change to 2 therefore does not reach b.
    b.Affecter(u"copie", a.GetAvecException(u"s"));
    a.Affecter(u"s.x", 2);
    EXPECT_EQ(b.Get(u"copie.x", 0), 1);
    auto c = a.CreerCopie();
    a.Vider();
    EXPECT_EQ(c->Get(u"s.x", 0), 2);
}

TEST(Proprietes, BlobsOwnTheirBytes) {
    TProprietes p;
    const char octets[] = {1, 2, 3};
    p.AffecterBlob(u"b", octets, 3);
    // A null pointer is accepted with a zero length and gives an empty blob, which is not the same
    // as an absent one.
    p.AffecterBlob(u"vide", nullptr, 0);
    auto copie = p.CreerCopie();
    p.AffecterBlob(u"b", octets, 1);
    EXPECT_EQ(copie->GetBlob(u"b"), QByteArray("\x01\x02\x03", 3));
    EXPECT_TRUE(copie->GetBlob(u"vide").isEmpty());
    QBuffer flux;
    flux.open(QIODevice::ReadWrite);
    // The stream is left at its start. LierBlob below relies on that, since it reads from the
    // current position to the end and would otherwise find nothing to read.
    copie->BlobToStream(u"b", flux);
    EXPECT_EQ(flux.pos(), 0);
    EXPECT_EQ(flux.data(), QByteArray("\x01\x02\x03", 3));
    TProprietes q;
    q.LierBlob(u"b", flux, TProprietes::sEcrire);
    EXPECT_TRUE(flux.atEnd());
    EXPECT_EQ(q.GetBlob(u"b").size(), 3);
}

TEST(Proprietes, EnumerationWalksLeavesDepthFirst) {
    TProprietes p;
    p.Affecter(u"b.y", 1);
    p.Affecter(u"a", 2);
    p.Affecter(u"b.x.z", 3);
    p.Affecter(u"vide", std::make_unique<TProprietes>());
    p.Affecter(u"c", 4);
    EXPECT_EQ(Chemins(p), (QStringList{u"a"_s, u"b.x.z"_s, u"b.y"_s, u"c"_s}));
}

TEST(Proprietes, UpdateTakesKnownPathsAndCanPurgeThem) {
    TProprietes ref, source;
    ref.Affecter(u"a.x", 1);
    ref.Affecter(u"a.y", 2);
    ref.Affecter(u"b", 3);
    source.Affecter(u"a.x", 10);
    source.Affecter(u"b", u"texte"_s);
    source.Affecter(u"inconnu.z", 5);
    // A path known to ref takes the source's value, even of another kind: b goes from integer to
    // string. With true it also leaves the source. Unknown paths are not added to ref and stay in
    // the source, so inconnu.z is what remains there.
    ref.Update(source, true);
    EXPECT_EQ(ref.Get(u"a.x", 0), 10);
    EXPECT_EQ(ref.Get(u"a.y", 0), 2);
    EXPECT_EQ(ref.Get(u"b", u""), u"texte"_s);
    EXPECT_EQ(Chemins(source), QStringList{u"inconnu.z"_s});
}

TEST(Proprietes, EnumerationsAndSetsBind) {
    enum class Couleur : uint8_t { Rouge, Vert, Bleu };
    TProprietes p;
    Couleur c = Couleur::Bleu;
    p.LierEnum(u"couleur", c, TProprietes::sEcrire);
    EXPECT_EQ(p.Get(u"couleur", 0), 2);
    // 0x101 is 257, too large for a one-byte enumeration. Its low byte, 1, is kept, which gives
    // Vert.
    p.Affecter(u"couleur", 0x101);
    p.LierEnum(u"couleur", c, TProprietes::sLire);
    EXPECT_EQ(c, Couleur::Vert);
    uint8_t ensemble[2] = {0x81, 0x01};
    p.LierSet(u"ensemble", ensemble, 2, TProprietes::sEcrire);
    // Longer than the stored set and filled with ones, to show that the bytes beyond the stored
    // elements are set to zero and not left as they were.
    uint8_t relu[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(p.GetSet(u"ensemble", relu, 4));
    EXPECT_EQ(relu[0], 0x81);
    EXPECT_EQ(relu[1], 0x01);
    EXPECT_EQ(relu[2], 0);
    EXPECT_FALSE(p.GetSet(u"absent", relu, 4));
}

TEST(Proprietes, ExtendedValuesCompareWithinTolerance) {
    // The tolerance lies between 5E-17 and 1E-15. It is an absolute one: a relative tolerance
    // would find 5E-17 different from zero.
    EXPECT_EQ(TV(1.0L), TV(1.0L + 1E-17L));
    EXPECT_FALSE(TV(1.0L) == TV(1.0L + 1E-15L));
    EXPECT_EQ(TV(0.0L), TV(5E-17L));
    // The kind counts as well as the value, so a signed 1 and an unsigned 1 differ.
    EXPECT_FALSE(TV(1) == TV(1u));
    EXPECT_EQ(TV::DeDateTime(2.5).TypeProp, TProprietes::tvTDateTime);
}

TEST(SauvegardeurXML, WritesOneElementPerValueWithItsKind) {
    TProprietes p;
    p.Affecter(u"i", -5);
    p.Affecter(u"c", 4000000000u);
    p.Affecter(u"i64", int64_t(-9000000000));
    p.Affecter(u"e1", 1.5L);
    p.Affecter(u"e2", 1.0L / 3);
    p.Affecter(u"e3", 1E20L);
    p.Affecter(u"e4", 0.0001L);
    p.Affecter(u"e5", -0.00001L);
    p.Affecter(u"e6", 123456789012345678.0L);
    p.Affecter(u"b1", true);
    p.Affecter(u"b0", false);
    p.Affecter(u"s", u"a<b & c"_s);
    p.Affecter(u"vide", u""_s);
    p.Affecter(u"d", TV::DeDateTime(45000.25));
    // The length is given because the blob starts with a zero byte, where a C string would end.
    p.AffecterBlob(u"blob", "\x00\xAB", 2);
    p.AffecterBlob(u"blob0", nullptr, 0);
    const uint8_t ensemble[] = {0x01, 0x00, 0xFF};
    p.AffecterSet(u"set", ensemble, 3);
    p.Affecter(u"g.x", 1);
    // Elements follow the order of names, not that of the calls above. True is written as -1, and
    // floating values keep 15 significant digits, so one third ends after fifteen 3s. Sets are
    // written at their full 32 bytes: the 3 bytes given make 6 digits, and 58 zeros bring them to
    // 64.
    EXPECT_EQ(EnXml(p),
              "<racine>"
              "<Boolean nom=\"b0\" val=\"0\"/>"
              "<Boolean nom=\"b1\" val=\"-1\"/>"
              "<Blob nom=\"blob\">00AB</Blob>"
              "<Blob nom=\"blob0\"/>"
              "<Cardinal nom=\"c\" val=\"4000000000\"/>"
              "<TDateTime nom=\"d\" val=\"45000.25\"/>"
              "<Extended nom=\"e1\" val=\"1.5\"/>"
              "<Extended nom=\"e2\" val=\"0.333333333333333\"/>"
              "<Extended nom=\"e3\" val=\"1E20\"/>"
              "<Extended nom=\"e4\" val=\"0.0001\"/>"
              "<Extended nom=\"e5\" val=\"-1E-5\"/>"
              "<Extended nom=\"e6\" val=\"1.23456789012346E17\"/>"
              "<Proprietes nom=\"g\"><Integer nom=\"x\" val=\"1\"/></Proprietes>"
              "<Integer nom=\"i\" val=\"-5\"/>"
              "<Int64 nom=\"i64\" val=\"-9000000000\"/>"
              "<String nom=\"s\">a&lt;b &amp; c</String>"
              "<Set nom=\"set\">0100FF" +
                  QByteArray(58, '0') +
                  "</Set>"
                  "<String nom=\"vide\"/>"
                  "</racine>");
}

TEST(SauvegardeurXML, ReadsBackWhatItWrote) {
    TProprietes p;
    p.Affecter(u"i", -5);
    p.Affecter(u"c", 4000000000u);
    p.Affecter(u"e", 2.75L);
    // Reading gives every line break as a carriage return and a line feed, so the first, a lone
    // line feed, comes back longer. That is why this value is compared on its own and left out of
    // the loop.
    p.Affecter(u"texte", u"ligne 1\nligne 2\r\n\u00e9"_s);
    p.Affecter(u"b", true);
    p.Affecter(u"d", TV::DeDateTime(45000.5));
    p.AffecterBlob(u"blob0", nullptr, 0);
    const uint8_t ensemble[] = {0x01, 0x00, 0x80};
    p.AffecterSet(u"set", ensemble, 3);
    p.Affecter(u"g.h.x", 1);
    auto relu = DepuisXml(EnXml(p));
    EXPECT_EQ(Chemins(*relu), Chemins(p));
    EXPECT_EQ(relu->Get(u"texte", u""), u"ligne 1\r\nligne 2\r\n\u00e9"_s);
    // These compare kind and value together, through the equality of the stored values.
    for (const char16_t* chemin : {u"i", u"c", u"e", u"b", u"d", u"blob0", u"set"})
        EXPECT_EQ(relu->GetAvecException(chemin), p.GetAvecException(chemin))
            << QString::fromUtf16(chemin).toStdString();
    EXPECT_EQ(relu->Get(u"g.h.x", 0), 1);
}

TEST(SauvegardeurXML, ReadingAcceptsThePlatformNumberForms) {
    auto p = DepuisXml(
        "<r>\n  <!-- réglages -->\n"
        "  <Boolean nom=\"t\" val=\"True\"/><Boolean nom=\"f\" val=\"FALSE\"/><Boolean nom=\"deux\" "
        "val=\"2\"/>"
        "<Integer nom=\"hexa\" val=\"$FFFFFFFF\"/><Cardinal nom=\"c\" val=\"-1\"/>"
        "<Set nom=\"court\">FF</Set><Blob nom=\"impair\">ABC</Blob><String nom=\"s\"/>"
        "<Proprietes nom=\"a.b\"><Integer nom=\"x\" val=\"1\"/></Proprietes>\n</r>");
    EXPECT_TRUE(p->Get(u"t", false));
    EXPECT_FALSE(p->Get(u"f", true));
    // A number other than zero counts as true, as do the words in either case.
    EXPECT_TRUE(p->Get(u"deux", false));
    // The hexadecimal form is taken as a 32-bit pattern, so $FFFFFFFF is -1 as an integer. In the
    // other direction, -1 in a Cardinal gives 0xFFFFFFFF.
    EXPECT_EQ(p->Get(u"hexa", 0), -1);
    EXPECT_EQ(p->Get(u"c", 0u), 0xFFFFFFFFu);
    TypeSetOfByte s{};
    p->GetSet(u"court", s.data(), 32);
    EXPECT_EQ(s[0], 0xFF);
    EXPECT_EQ(s[1], 0);
    // The third digit has no partner and is dropped: ABC gives the single byte AB.
    EXPECT_EQ(p->GetBlob(u"impair"), QByteArray("\xAB"));
    // An element without content is a value in its own right, the empty string, so the default is
    // not used.
    EXPECT_EQ(p->Get(u"s", u"x"), QString());
    // A dotted name in the document is treated as a path and opens both levels.
    EXPECT_EQ(p->Get(u"a.b.x", 0), 1);
}

TEST(SauvegardeurXML, BadElementsStopTheRead) {
    const struct {
        const char* xml;
        // Null when the error comes from a conversion or from a duplicate name and not from the
        // XML reader's own exception. Tag names must match in case, whereas property names need
        // not: A repeats a.
        const char* message;
    } cas[] = {
        {"<r><Integer nom=\"a\" val=\"1\"/><Real nom=\"b\" val=\"1\"/></r>", "Tag de type inconnu : Real"},
        {"<r><Integer nom=\"a\" val=\"1\"/><integer nom=\"b\" val=\"1\"/></r>",
         "Tag de type inconnu : integer"},
        {"<r><Integer nom=\"a\" val=\"1\"/>texte</r>", "Tag de type inconnu : #text"},
        {"<r><Integer nom=\"a\" val=\"1\"/><Integer nom=\"b\" val=\"3000000000\"/></r>", nullptr},
        {"<r><Integer nom=\"a\" val=\"1\"/><Extended nom=\"b\" val=\"1,5\"/></r>", nullptr},
        {"<r><Integer nom=\"a\" val=\"1\"/><Boolean nom=\"b\" val=\"oui\"/></r>", nullptr},
        {"<r><Integer nom=\"a\" val=\"1\"/><Blob nom=\"b\">GG</Blob></r>", nullptr},
        {"<r><Integer nom=\"a\" val=\"1\"/><Integer nom=\"A\" val=\"2\"/></r>", nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.xml);
        DocXml d(c.xml);
        TProprietes p;
        // Must be gone afterwards, because reading empties the tree before it takes the first
        // element.
        p.Affecter(u"ancien", 1);
        try {
            TSauvegardeurXML::LireXML(p, d.Racine());
            ADD_FAILURE() << "no error";
        } catch (const EExceptionSauvegardeurXML& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        } catch (const EConvertError&) {
            EXPECT_EQ(c.message, nullptr);
        } catch (const EStringListError&) {
            EXPECT_EQ(c.message, nullptr);
        }
        // A failed read is not undone: the elements before the bad one stay, and the former
        // content is lost.
        EXPECT_EQ(Chemins(p), QStringList{u"a"_s});
    }
}

TEST(SauvegardeurXML, UpdateKeepsTheReferencePathsAndHandsBackTheUnknown) {
    TProprietes ref;
    ref.Affecter(u"trace.actif", false);
    ref.Affecter(u"trace.niveau", 1);
    DocXml d(
        "<r><Proprietes nom=\"trace\"><Boolean nom=\"actif\" val=\"-1\"/>"
        "<Integer nom=\"ancien\" val=\"9\"/></Proprietes><String nom=\"autre\">x</String></r>");
    TProprietes inconnues;
    // Must disappear too: the tree for the unknown values is emptied before it is filled.
    inconnues.Affecter(u"reste", 1);
    EXPECT_EQ(TSauvegardeurXML::MettreAJourXML(ref, d.Racine(), &inconnues), 0);
    EXPECT_TRUE(ref.Get(u"trace.actif", false));
    EXPECT_EQ(ref.Get(u"trace.niveau", 0), 1);
    EXPECT_EQ(Chemins(ref), (QStringList{u"trace.actif"_s, u"trace.niveau"_s}));
    // The unknown values come back with their full paths, so trace.ancien keeps its parent
    // although ref also has a trace sub-tree.
    EXPECT_EQ(Chemins(inconnues), (QStringList{u"autre"_s, u"trace.ancien"_s}));
    TProprietes ref2;
    ref2.Affecter(u"autre", u"y"_s);
    // With null the unknown values are dropped without an error.
    TSauvegardeurXML::MettreAJourXML(ref2, d.Racine(), nullptr);
    EXPECT_EQ(ref2.Get(u"autre", u""), u"x"_s);
}

TEST(EncodageSetOf, SetsBecomeRunsOfNumbers) {
    const struct {
        std::initializer_list<int> elements;
        const char16_t* texte;
    } cas[] = {
        {{}, u"[]"},
        {{1, 2, 3, 7}, u"[1..3,7]"},
        {{250, 251, 252, 253, 254, 255}, u"[250..255]"},
        {{0, 255}, u"[0,255]"},
    };
    for (const auto& c : cas) {
        TypeSetOfByte s{};
        // Element e is bit e % 8 of byte e / 8: 250 is bit 2 of byte 31.
        for (int e : c.elements) s[e / 8] |= uint8_t(1 << (e % 8));
        QString texte;
        EXPECT_TRUE(TEncodageSetOf::EncoderSetOfEnCHaine(texte, s));
        EXPECT_EQ(texte, QString::fromUtf16(c.texte));
        // Left without a value on purpose, so the comparison holds only if decoding writes all of
        // its bytes.
        TypeSetOfByte relu;
        EXPECT_TRUE(TEncodageSetOf::DecoderChaineEnSetOf(texte, relu));
        EXPECT_EQ(relu, s);
    }
    TypeSetOfByte plein;
    plein.fill(0xFF);
    QString texte;
    TEncodageSetOf::EncoderSetOfEnCHaine(texte, plein);
    EXPECT_EQ(texte, u"[0..255]"_s);
}

TEST(EncodageSetOf, DecodingAcceptsBlanksOnlyWhereTheyMayStand) {
    // Numbers keep their low byte, so 256 becomes 0 and -1 becomes 255. A reversed range is valid
    // and adds nothing. After an error the elements already taken stay: "[1,,2]" fails but leaves
    // 1, while "[1..2..3]" fails before its range is added.
    const struct {
        const char16_t* texte;
        bool ok;
        std::initializer_list<int> elements;
    } cas[] = {
        {u"[]", true, {}},       {u" [ 1 , 3..5 ] ", true, {1, 3, 4, 5}},
        {u"[255]", true, {255}}, {u"[$10,0x11,256,-1]", true, {16, 17, 0, 255}},
        {u"[5..3]", true, {}},   {u"[0..2000000000]", true, {}},  // every element
        {u"[1 ..3]", false, {}}, {u"[1,,2]", false, {1}},
        {u"1,2", false, {}},     {u"[1..2..3]", false, {}},
        {u"[a]", false, {}},     {u"[", false, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.texte).toStdString());
        TypeSetOfByte s;
        // The filler shows that decoding clears the set first, even when the text is refused.
        s.fill(0xAA);
        EXPECT_EQ(TEncodageSetOf::DecoderChaineEnSetOf(QString::fromUtf16(c.texte), s), c.ok);
        TypeSetOfByte attendu{};
        for (int e : c.elements) attendu[e / 8] |= uint8_t(1 << (e % 8));
        // Listing 256 elements in the table would be unwieldy, so the full set is made here.
        if (QStringView(c.texte).startsWith(u"[0..2000000000]")) attendu.fill(0xFF);
        EXPECT_EQ(s, attendu);
    }
}
