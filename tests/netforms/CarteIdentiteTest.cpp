/*
 * Checks the identity card of a base through its XML text: a card is written out, read back and
 * compared, and documents that are not a card must be refused with an exact message. Reading goes
 * through LireCarteIdentite, which turns an exception into its text, so success and failure are
 * both compared as strings. The counts are also checked against a small base filled in memory, and
 * the formatter is driven alone to see its tags balance.
 */
#include <gtest/gtest.h>

#include "foundation/settings/DocumentXml.h"
#include "model/planning/Cours.h"
#include "model/planning/Matiere.h"
#include "model/planning/ReferencesCours.h"
#include "netforms/CarteIdentite.h"
#include "support/BaseReferences.h"

using namespace orv;
using orv::test::TBaseReferences;

namespace {

// The text starts with a byte order mark, so U+FEFF has to be the first character of what is
// expected.
const QString cEnteteCarteIdentite = u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_qs;

// Reads AXml back into a card; the error's text, or empty.
QString LireCarteIdentite(const QString& AXml, TCarteIdentiteOV& ACarte) {
    TFormateurXml f;
    const QByteArray octets = AXml.toUtf8();
    // The size is that of the UTF-8 bytes, not of the characters: an "é" counts for two.
    f.GetStream()->Write(octets.constData(), octets.size());
    try {
        ACarte.Deserialiser(&f, TFSComplet::Format());
    } catch (const std::exception& e) {
        return MessageDe(e);
    }
    return {};
}

}  // namespace

TEST(CarteIdentite, WritesTheHeaderThenItsElementsInOrderAndEscapesText) {
    TCarteIdentiteOV carte;
    // Each count differs from the others (index 0 holds 1, index 10 holds 11), so two counts
    // written in each other's place would show.
    for (int i = 0; i < TCarteIdentiteOV::cNombreComptes; ++i) carte.Comptes[size_t(i)] = uint32_t(i + 1);
    carte.NomBaseOriginal = u"R&D <2025>"_qs;
    const QString texte = TexteCarteIdentite(carte);
    QString attendu = cEnteteCarteIdentite + u"<CARTEIDENTITE><VERSION>OV10</VERSION>"_qs;
    for (int i = 0; i < TCarteIdentiteOV::cNombreComptes; ++i) {
        const QString nom = QString::fromUtf16(TCarteIdentiteOV::NomsComptes()[size_t(i)]);
        // The first arg fills both %1 with the name and the second fills %2: index 10 gives
        // <NBCOURS>11</NBCOURS>.
        attendu += u"<%1>%2</%1>"_qs.arg(nom).arg(i + 1);
    }
    EXPECT_TRUE(texte.startsWith(attendu)) << texte.toStdString();
    EXPECT_TRUE(texte.endsWith(u"<NOMBASEORIGINAL>R&amp;D &lt;2025&gt;</NOMBASEORIGINAL></CARTEIDENTITE>"_qs))
        << texte.toStdString();
    // Ties index 10 to the courses, the index the counting test below reads by number.
    EXPECT_EQ(QString::fromUtf16(TCarteIdentiteOV::NomsComptes()[10]), u"NBCOURS"_qs);

    TCarteIdentiteOV relue;
    EXPECT_EQ(LireCarteIdentite(texte, relue), QString());
    EXPECT_EQ(relue.Comptes, carte.Comptes);
    EXPECT_EQ(relue.NomBaseOriginal, carte.NomBaseOriginal);
}

TEST(CarteIdentite, CountsSimpleAndChildCoursesButNotParents) {
    TBaseReferences b({u"TXiCours"_qs, u"TXiMatiere"_qs, u"TXiPonderation"_qs, u"TXiTypologieCours"_qs});
    // A course refers to a subject, a weighting and a kind by default.
    TypeMatiere m;
    b.Table<TXiMatiere>()->InitialiserArticle(&m);
    m.Libelle = u"Maths"_qs;
    b.Table<TXiMatiere>()->AjouterArticle(m);
    TypePonderation p{0, 60, 60};
    // The defaults are set before any course is added, since a course refers to them.
    b.Table<TXiPonderation>()->SetPonderationParDefaut(b.Table<TXiPonderation>()->AjouterArticle(p));
    TypeTypologieCours t;
    b.Table<TXiTypologieCours>()->InitialiserArticle(&t);
    t.Nom = u"Aucun"_qs;
    b.Table<TXiTypologieCours>()->SetTypologieParDefaut(b.Table<TXiTypologieCours>()->AjouterArticle(t));
    auto* cours = b.Table<TXiCours>();
    const auto ajouter = [cours](TypeParenteCours AParente, int ANombre) {
        for (int i = 0; i < ANombre; ++i) {
            TypeCours c;
            cours->InitialiserArticle(&c);
            c.ParenteCours = AParente;
            cours->AjouterArticle(c);
        }
    };
    ajouter(TypeParenteCours::CoursPere, 3);
    ajouter(TypeParenteCours::CoursFils, 10);
    ajouter(TypeParenteCours::CoursSimple, 5);
    TCarteIdentiteBaseOV carte;
    carte.Remplir(*b.Base, u"Lycée"_qs);
    // 10 children and 5 simple courses make 15; counting the 3 parents too would give 18.
    EXPECT_EQ(carte.Comptes[10], 15u);
    EXPECT_EQ(carte.Comptes[0], 1u);  // subjects
    EXPECT_EQ(carte.DateConstruction, 0.0);
    EXPECT_GT(carte.DateEcriture, 0.0);
    EXPECT_EQ(carte.NomBaseOriginal, u"Lycée"_qs);
}

TEST(CarteIdentite, RefusesWhatIsNotTheCard) {
    struct Cas {
        const char* Nom;
        QString Xml;
        QString Erreur;
    } cas[] = {
        {"not well-formed", u"<CARTEIDENTITE><VERSION>"_qs, u"XML mal formé"_qs},
        {"another element first", u"<AUTRE/>"_qs, u"Type de noeud inattendu"_qs},
        // An entity is never expanded: the document is taken as it is, and its root is
        // still not the card.
        {"an outside entity", u"<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>"_qs,
         u"Type de noeud inattendu"_qs},
    };
    for (const Cas& c : cas) {
        TCarteIdentiteOV carte;
        EXPECT_EQ(LireCarteIdentite(c.Xml, carte), c.Erreur) << c.Nom;
    }
    // Too large for the cap: refused before it is parsed.
    TCarteIdentiteOV carte;
    // The filler alone is as long as the cap, so the opening tag takes the document past it.
    EXPECT_EQ(
        LireCarteIdentite(u"<CARTEIDENTITE>"_qs + QString(int(cTailleMaximaleDocumentXml), u'a'), carte),
        u"XML mal formé"_qs);
}

TEST(CarteIdentite, AnEndWithoutBeginningIsRefused) {
    TFormateurXml f;
    f.WriteBeginBlock(u"A"_qs);
    f.WriteEndBlock();
    try {
        // The only open block is already closed, so this end has nothing to match.
        f.WriteEndBlock();
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(MessageDe(e), u"Des balises XML ouvrantes et fermantes ne concordent pas."_qs);
    }
}

TEST(CarteIdentite, EntitiesAreNeverExpandedWhenTheCardIsRead) {
    TCarteIdentiteOV carte;
    carte.NomBaseOriginal = u"NOM"_qs;
    QString texte = TexteCarteIdentite(carte);
    // The DOCTYPE must stand after the XML declaration and before the root, hence its insertion at
    // the opening tag.
    texte.replace(u"<CARTEIDENTITE>"_qs,
                  u"<!DOCTYPE CARTEIDENTITE [<!ENTITY e SYSTEM \"file:///etc/hostname\">"
                  u"<!ENTITY i \"interne\">]><CARTEIDENTITE>"_qs);
    // The angle brackets limit the replacement to the element's text and leave tag names alone.
    texte.replace(u">NOM<"_qs, u">&e;&i;<"_qs);
    TCarteIdentiteOV relue;
    // A value set beforehand tells an element read as empty from one never read, which would leave
    // "avant".
    relue.NomBaseOriginal = u"avant"_qs;
    EXPECT_EQ(LireCarteIdentite(texte, relue), QString());
    EXPECT_TRUE(relue.NomBaseOriginal.isEmpty()) << relue.NomBaseOriginal.toStdString();
}
