/*
 * Checks that print options survive being saved and read again, and who owns the common ones.
 * Options are written to a property tree, the tree to XML text, and that text is read back into a
 * fresh object which is written a second time; both texts must match byte for byte. Key and field
 * checks complete this, since a field left out of both writing and reading would still give equal
 * texts. The last test covers the lifetime of the common options inside the definitions.
 */
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include "exchange/definitions/DefinitionImpression.h"
#include "exchange/print/ImpressionDefinitions.h"
#include "exchange/print/OptionsImpression.h"
#include "foundation/runtime/Extensions.h"

namespace orv {
namespace {

// The tree as the settings files keep it.
QByteArray EnXml(const TProprietes& AProps) {
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    xmlNodePtr racine = xmlNewNode(nullptr, BAD_CAST "racine");
    // The document now owns racine, so xmlFreeDoc below releases it too and it must not be freed
    // separately.
    xmlDocSetRootElement(doc, racine);
    TSauvegardeurXML::EcrireXML(AProps, racine);
    xmlBufferPtr buf = xmlBufferCreate();
    // Level 0 and format 0 add no indentation, so the text depends on the tree alone and can be
    // compared byte for byte.
    xmlNodeDump(buf, doc, racine, 0, 0);
    // Copies the content, which belongs to buf and disappears with xmlBufferFree.
    QByteArray r(reinterpret_cast<const char*>(xmlBufferContent(buf)));
    xmlBufferFree(buf);
    xmlFreeDoc(doc);
    return r;
}

std::unique_ptr<TProprietes> DepuisXml(const QByteArray& ATexte) {
    // The encoding is given explicitly because a dumped node carries no XML declaration;
    // XML_PARSE_NONET forbids network access while parsing.
    xmlDocPtr doc = xmlReadMemory(ATexte.constData(), int(ATexte.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    auto p = std::make_unique<TProprietes>();
    // Zero is the expected result for a tree read without error. The XML document is freed right
    // after, before the caller uses the properties.
    EXPECT_EQ(TSauvegardeurXML::LireXML(*p, xmlDocGetRootElement(doc)), 0);
    xmlFreeDoc(doc);
    return p;
}

// Writes the options, reads the file's text into new ones and writes those: the same bytes.
template <class T, class Ecrire, class Lire>
QByteArray AllerRetour(const T& AOptions, T& ARelues, Ecrire AEcrire, Lire ALire) {
    // The methods come in as member pointers because the option classes name them differently,
    // EcrireProps and EcrireOptions. A field written but not read back shows up in the second text
    // only if its value differs from the default, so callers set unusual values first.
    TProprietes arbre;
    (AOptions.*AEcrire)(arbre);
    const QByteArray texte = EnXml(arbre);
    (ARelues.*ALire)(*DepuisXml(texte));
    TProprietes encore;
    (ARelues.*AEcrire)(encore);
    EXPECT_EQ(EnXml(encore), texte);
    return texte;
}

// The file holds each key once.
void AttendreCles(const QByteArray& ATexte, const QStringList& ACles) {
    // The search includes the quotes around the name, so a key that is merely part of a longer one
    // is not counted.
    for (const QString& c : ACles)
        EXPECT_EQ(ATexte.count("nom=\"" + c.toUtf8() + "\""), 1)
            << c.toStdString() << " in " << ATexte.toStdString();
}

TEST(OptionsCibleICAL, EveryPersistedFieldGoesBackAndForthUnderItsKey) {
    TOptionsCibleICAL o;
    o.FUnDocumentParRessource = true;
    o.FRenduImage.FFormatDocument = impA3;
    o.FAjoutDateNomFichier = o.FGestionFuseauHoraire = o.FOuvertureDossier = true;
    o.FIgnorerCalendrierVide = o.FNomFichierAvecUID = true;
    o.FNomFichierAvecCleUnique = false;
    o.FRepertoire = QStringLiteral("/tmp/ical");
    // Set against its default of true, so that the check on the object read back can tell a saved
    // value from a fresh one.
    o.FConfirmationRepertoire = false;
    TOptionsCibleICAL relues;
    const QByteArray texte =
        AllerRetour(o, relues, &TOptionsCibleICAL::EcrireProps, &TOptionsCibleICAL::LireProps);
    AttendreCles(
        texte, {u"UnDocumentParRessource"_qs, u"FormatDocument"_qs, u"TailleDocumentPersonnaliseX"_qs,
                u"TailleDocumentPersonnaliseY"_qs, u"UniteDocumentPersonnalise"_qs, u"AjoutDateNomFichier"_qs,
                u"GestionFuseauHoraire"_qs, u"OuvertureDossier"_qs, u"IgnorerCalendrierVide"_qs,
                u"NomFichierAvecUID"_qs, u"NomFichierAvecCleUnique"_qs});
    EXPECT_TRUE(relues.FUnDocumentParRessource);
    EXPECT_EQ(relues.FRenduImage.FFormatDocument, impA3);
    EXPECT_TRUE(relues.FAjoutDateNomFichier && relues.FGestionFuseauHoraire && relues.FOuvertureDossier &&
                relues.FIgnorerCalendrierVide && relues.FNomFichierAvecUID);
    EXPECT_FALSE(relues.FNomFichierAvecCleUnique);
    // The folder and the confirmation are the dialog's, never kept.
    EXPECT_TRUE(relues.FRepertoire.isEmpty());
    EXPECT_TRUE(relues.FConfirmationRepertoire);
    // One search covers both the folder and its confirmation, whose names share this word.
    EXPECT_FALSE(texte.contains("Repertoire"));
}

TEST(OptionsImpressionCommun, DefaultsAreTheLocalFoldersAndFieldsKeepTheirTypes) {
    TOptionsImpressionCommun o;
    EXPECT_FALSE(o.FRepertoirePDF.isEmpty());
    EXPECT_FALSE(o.FRepertoireICAL.isEmpty());
    o.FRepertoirePDF = QStringLiteral("/srv/pdf");
    o.FRepertoireICAL = QStringLiteral("/srv/ical");
    o.FPublipostageAvecEtiquettes = true;
    // Above 2147483647, the largest signed 32-bit value, and below 4294967295, so a signed
    // conversion on the way would change it.
    o.FNumeroEnteteRemplace = 4000000000u;  // a Cardinal, beyond Integer
    o.FObjetMailPublipostage = QStringLiteral("Votre emploi du temps");
    TOptionsImpressionCommun relues;
    const QByteArray texte = AllerRetour(o, relues, &TOptionsImpressionCommun::EcrireOptions,
                                         &TOptionsImpressionCommun::LireOptions);
    AttendreCles(texte, {u"RepertoirePDF"_qs, u"RepertoireICAL"_qs, u"PublipostageAvecEtiquettes"_qs,
                         u"NumeroEnteteRemplace"_qs, u"ObjetMailPublipostage"_qs});
    EXPECT_EQ(relues.FRepertoirePDF, u"/srv/pdf");
    EXPECT_EQ(relues.FRepertoireICAL, u"/srv/ical");
    EXPECT_TRUE(relues.FPublipostageAvecEtiquettes);
    EXPECT_EQ(relues.FNumeroEnteteRemplace, 4000000000u);
    EXPECT_EQ(relues.FObjetMailPublipostage, u"Votre emploi du temps");

    // An empty tree changes nothing.
    TProprietes vide;
    // A key absent from the tree leaves its field as it was instead of resetting it to the
    // default.
    relues.LireOptions(vide);
    EXPECT_EQ(relues.FRepertoirePDF, u"/srv/pdf");
}

TEST(OptionsImpressionCommun, TheDefinitionsOwnThemAndAResetMakesNewOnes) {
    const auto d = Ref<TDefinitionImpression>(Creer<TDefinitionImpression>());
    EXPECT_FALSE(d->GetOptionsCommunes());  // nothing prints yet
    // Ownership of the printing object passes to the definition, and from then on the common
    // options exist.
    d->DefinirImpression(std::make_unique<TImpressionDefinitions>());
    // A borrowed pointer, valid until the reset below replaces the options; after that they must
    // be fetched again, as the last lines do.
    TOptionsImpressionCommun* avant = d->GetOptionsCommunes();
    ASSERT_TRUE(avant);
    avant->FObjetMailPublipostage = QStringLiteral("changé");
    d->Reinitialiser();
    ASSERT_TRUE(d->GetOptionsCommunes());
    EXPECT_TRUE(d->GetOptionsCommunes()->FObjetMailPublipostage.isEmpty());
}

}  // namespace
}  // namespace orv
