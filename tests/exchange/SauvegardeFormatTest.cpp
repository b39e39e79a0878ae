// The product's import and export options, the settings files that keep an import or
// export from one use to the next, and the XML utility under them.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <QFile>
#include <QTemporaryDir>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/engine/SauvegardeFormat.h"
#include "exchange/planning/OptionsFormatOV.h"
#include "exchange/text/UtilitaireXML.h"
#include "support/MessagesSimplesTemoin.h"

namespace orv {
namespace {

// --- Options

TEST(OptionsProduit, AnEmptyGroupGivesTheDefaultsAndStoredValuesAreKeptInRange) {
    // The constructor and the reader have different defaults for the list option: tfelEnListe
    // here, tfelValeurUnique once an empty group has been read.
    TOptionsFormatExportOV exportation;
    EXPECT_EQ(exportation.FOptionListe, tfelEnListe);  // a new object lays lists out as lists
    TProprietes vide;
    // These two are moved away from their defaults first, so the checks show that an absent
    // property resets its field and does not leave it as it was.
    exportation.FDureeSequenceEnMn = 5;
    exportation.FUniquementPromotion = false;
    exportation.LireOptions(vide);
    EXPECT_EQ(exportation.FOptionListe, tfelValeurUnique);
    EXPECT_EQ(exportation.FSeparateurListe, QChar(u','));
    EXPECT_EQ(exportation.FTypeFormat, ieFormatString);
    EXPECT_TRUE(exportation.FUniquementPromotion);
    EXPECT_TRUE(exportation.FProfPersoAvecNom);
    EXPECT_FALSE(exportation.FProfPersoAvecCivilite);
    EXPECT_TRUE(exportation.FConserverDuree);
    EXPECT_EQ(exportation.FDureeSequenceEnMn, 60);
    EXPECT_TRUE(exportation.FAvecCumul && exportation.FAvecDetail);

    TProprietes stockees;
    // 7, 3 and -1 are outside the values accepted for their options. Reading replaces each with
    // its default and raises no error.
    stockees.Affecter(u"MODEDEPLOIEMENTLISTE", int32_t(7));
    stockees.Affecter(u"MODECREATIONIMPORT", int32_t(3));
    stockees.Affecter(u"FORMATCIBLE", int32_t(-1));
    // 0x1003B without its upper bits is 0x3B, that is 59, the code of the semicolon expected
    // below.
    stockees.Affecter(u"SEPARATEURLISTE", int32_t(0x1003B));  // only the low 16 bits count
    TOptionsFormatImportOV importation;
    // Set to something other than the expected mciAjout, so that the fallback is visible.
    importation.FModeCreationImport = mciRemplacementTotal;
    importation.LireOptions(stockees);
    EXPECT_EQ(importation.FOptionListe, tfelValeurUnique);
    EXPECT_EQ(importation.FModeCreationImport, mciAjout);
    EXPECT_EQ(importation.FTypeFormat, ieFormatString);
    EXPECT_EQ(importation.FSeparateurListe, QChar(u';'));

    stockees.Affecter(u"DUREEENDECIMAL", int32_t(1));  // a Boolean stored as an Integer
    // The range of a value is corrected, but its type is not: a property of the wrong type throws
    // and is not converted.
    EXPECT_THROW(importation.LireOptions(stockees), EExceptionPropriete);
}

// Values are chosen away from the defaults, such as "|" for the comma and 45 for 60, because a
// property lost on the way would otherwise read back as its default and go unnoticed.
TEST(OptionsProduit, WritingThenReadingGivesEverySavedFieldBackButNotThePeriod) {
    TOptionsFormatExportOV o;
    o.FTypeFormat = ieFormatXML;
    o.FDureeEnDecimal = true;
    o.FOptionListe = tfelUneParLigne;
    o.FSeparateurListe = u'|';
    o.FDeployerLesRessources = o.FNomCompletTDOptions = o.FAvecNomGroupeSalle = true;
    o.FUniquementPromotion = false;
    o.FDetailParSeance = o.FExportExportTiers = o.FProfPersoAvecCivilite = o.FProfPersoAvecPrenom = true;
    o.FProfPersoAvecNom = o.FConserverDuree = o.FAvecCumul = o.FAvecDetail = false;
    o.FFermerApresAction = true;
    o.FDureeSequenceEnMn = 45;
    // Set on purpose although it is not saved: the object read back must have 0 here.
    o.FJourDebut = 40000;
    TProprietes p;
    o.EcrireOptions(p);
    // One property for each of the eighteen fields set above, FJourDebut left out. A new saved
    // option changes this number.
    EXPECT_EQ(p.NbProprietes(), 18);
    // The key is part of the file format. Writing it with another spelling would lose the setting
    // of files already saved.
    EXPECT_TRUE(p.Get(u"PROFPERSOACEVCIVILITE", false));  // the saved spelling
    EXPECT_FALSE(p.ProprieteExiste(u"PROFPERSOAVECCIVILITE"));

    TOptionsFormatExportOV lu;
    lu.LireOptions(p);
    EXPECT_EQ(lu.FTypeFormat, ieFormatXML);
    EXPECT_TRUE(lu.FDureeEnDecimal);
    EXPECT_EQ(lu.FOptionListe, tfelUneParLigne);
    EXPECT_EQ(lu.FSeparateurListe, QChar(u'|'));
    EXPECT_TRUE(lu.FDeployerLesRessources && lu.FNomCompletTDOptions && lu.FAvecNomGroupeSalle);
    EXPECT_FALSE(lu.FUniquementPromotion);
    EXPECT_TRUE(lu.FDetailParSeance && lu.FExportExportTiers && lu.FProfPersoAvecCivilite &&
                lu.FProfPersoAvecPrenom);
    EXPECT_FALSE(lu.FProfPersoAvecNom || lu.FConserverDuree || lu.FAvecCumul || lu.FAvecDetail);
    EXPECT_TRUE(lu.FFermerApresAction);
    EXPECT_EQ(lu.FDureeSequenceEnMn, 45);
    EXPECT_EQ(lu.FJourDebut, 0);

    TOptionsFormatImportOV i;
    i.FModeCreationImport = mciRemplacementPartiel;
    i.FDetruireAffectationEtudiant = true;
    TProprietes pi;
    i.EcrireOptions(pi);
    // The seven import properties; a source side may add its own to the same group, as
    // SourceImport does.
    EXPECT_EQ(pi.NbProprietes(), 7);
    TOptionsFormatImportOV li;
    li.LireOptions(pi);
    EXPECT_EQ(li.FModeCreationImport, mciRemplacementPartiel);
    EXPECT_TRUE(li.FDetruireAffectationEtudiant);
}

// --- Settings files

class ImportProfs : public TImport {
public:
    // The names must be those the catalogue gives to its columns, since fields are looked up by
    // name.
    void DeclarerChamps() override {
        for (const char16_t* n : {u"NOM", u"PRENOM", u"CODE"})
            AjouterChamp(std::make_unique<TChampImportString>(QString::fromUtf16(n), false));
    }
    // Left empty, like the transfer below: these tests save and read settings and never run an
    // import.
    void InitialiserImport(TCorrespondanceImport&) override {}
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
};

// A catalogue of two tables with the same three fields, so that only the table's group in the file
// tells their mappings apart.
class CatalogueImport : public TViewImportBase {
public:
    void DeclarerTables() override {
        const std::vector<TypeViewImportExportChamp> champs = {
            {QStringLiteral("NOM"), QStringLiteral("Nom"), 20},
            {QStringLiteral("PRENOM"), QStringLiteral("Prénom"), 20},
            {QStringLiteral("CODE"), QStringLiteral("Code"), 8}};
        // A factory, not an object: each call makes a new import and hands its ownership over in
        // the unique_ptr.
        const auto classe = [] {
            return std::unique_ptr<TImportExport>(TImportExport::Creer<ImportProfs>());
        };
        DeclarerTable(QStringLiteral("Profs"), QStringLiteral("Professeurs"), QStringLiteral("profs.txt"),
                      champs, classe);
        DeclarerTable(QStringLiteral("Salles"), QStringLiteral("Salles"), QStringLiteral("salles.txt"),
                      champs, classe);
    }
    // Searches the active table only, so SetTableActive must come first. The cast holds because
    // DeclarerChamps adds only import fields.
    TChampImport* Champ(const char16_t* ANom) const {
        return static_cast<TChampImport*>(Table()->RechercherChampParNom(QString::fromUtf16(ANom)));
    }
};

// A source side keeping two settings of its own beside the product's options.
class SourceImport : public TViewImportSource {
public:
    // The product's options and the source's own share one group, so their keys must differ:
    // SEPARATEUR belongs to the source and SEPARATEURLISTE to the options.
    void LireOptions(TProprietes& P) override {
        Options.LireOptions(P);
        AvecEntete = P.Get(u"AVECENTETE", true);
        Separateur = P.Get(u"SEPARATEUR", int32_t(9));
    }
    void EcrireOptions(TProprietes& P) override {
        Options.EcrireOptions(P);
        P.Affecter(u"AVECENTETE", AvecEntete);
        P.Affecter(u"SEPARATEUR", Separateur);
    }
    TOptionsFormatImportOV Options;
    bool AvecEntete = true;
    int32_t Separateur = 9;
};

// Brings only the settings of an export target. No export is run, so the target it would write to
// is null.
class CibleExport : public TViewExportCible {
public:
    std::unique_ptr<TCibleExport> InitCibleExport(QIODevice*, TViewImportExportTable*, bool) override {
        return nullptr;
    }
};

class ReglagesFichier : public testing::Test {
protected:
    QString Chemin(const char* ANom) const { return Dossier.filePath(QString::fromLatin1(ANom)); }
    // A file that cannot be opened gives an empty array, so a comparison with the expected text
    // fails and the test does not stop here.
    QByteArray Contenu(const char* ANom) const {
        QFile f(Chemin(ANom));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Returns void because the ASSERT macros need it. The file is closed when f goes out of scope,
    // so the content is on disk before the code under test opens it.
    void Ecrire(const char* ANom, const QByteArray& AContenu) const {
        QFile f(Chemin(ANom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AContenu);
    }
    // A mapping of three source columns, the second without field.
    std::unique_ptr<TCorrespondanceImport> Correspondance(CatalogueImport& ACatalogue) const {
        auto c = std::make_unique<TCorrespondanceImport>(false);
        c->Associer(QStringLiteral("1"), ACatalogue.Champ(u"NOM"));
        // A null field keeps column 2 in the mapping as known but unused, which is not the same as
        // leaving it out: it is written to the file too.
        c->Associer(QStringLiteral("2"), nullptr);
        c->Associer(QStringLiteral("3"), ACatalogue.Champ(u"CODE"));
        return c;
    }

    QTemporaryDir Dossier;
    // Collects the messages meant for the user, so that a test can check that one was shown, or
    // that none was.
    test::MessagesSimplesTemoin Messages;
};

TEST_F(ReglagesFichier, AnImportFileHoldsTheTableGroupAndTheSortedGeneralGroup) {
    auto catalogue = TViewImportExportBase::Creer<CatalogueImport>();
    catalogue->SetTableActive(0);
    // The table must be active and its file named before the writing, which takes both from the
    // catalogue.
    catalogue->ViewTable()->SetNomFichier(QStringLiteral("/données/profs.csv"));
    SourceImport source;
    source.AvecEntete = false;
    source.Options.FSeparateurListe = u';';
    auto corresp = Correspondance(*catalogue);
    TImportExportSauvegardeFormat reglages;
    reglages.EcrireLesParametresDImport(Chemin("DefautImport.xml"), catalogue.get(), &source, corresp.get());
    // Compares every byte, since these files outlive one run. The keys of GENERAL are sorted, the
    // semicolon is stored as 59, and the unmapped column 2 gives an empty element. The expected
    // text is split after \xA9 because the "e" that follows would be read as another hexadecimal
    // digit.
    EXPECT_EQ(Contenu("DefautImport.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<IMPORT><Proprietes nom=\"GENERAL\">"
              "<Boolean nom=\"AVECENTETE\" val=\"0\"/>"
              "<Boolean nom=\"DETRUIREAFFECTATIONETUDIANT\" val=\"0\"/>"
              "<Boolean nom=\"DUREEENDECIMAL\" val=\"0\"/>"
              "<Boolean nom=\"FERMERAPRESACTION\" val=\"0\"/>"
              "<Integer nom=\"FORMATCIBLE\" val=\"0\"/>"
              "<Integer nom=\"MODECREATIONIMPORT\" val=\"0\"/>"
              "<Integer nom=\"MODEDEPLOIEMENTLISTE\" val=\"0\"/>"
              "<Integer nom=\"SEPARATEUR\" val=\"9\"/>"
              "<Integer nom=\"SEPARATEURLISTE\" val=\"59\"/>"
              "</Proprietes><Proprietes nom=\"Profs\">"
              "<String nom=\"1\">NOM</String><String nom=\"2\"/><String nom=\"3\">CODE</String>"
              "<String nom=\"DernierFichier\">/donn\xC3\xA9"
              "es/profs.csv</String>"
              "</Proprietes></IMPORT>\n");
    EXPECT_TRUE(Messages->Messages.isEmpty());
}

// Each table has its own group in the file, while the general one is shared: the second save must
// add its group, replace the general values and leave the first table's group alone.
TEST_F(ReglagesFichier, TwoTablesSavedInTurnKeepBothGroupsAndReadBackTheirMappings) {
    auto catalogue = TViewImportExportBase::Creer<CatalogueImport>();
    TImportExportSauvegardeFormat reglages;
    SourceImport source;
    catalogue->SetTableActive(0);
    auto corresp = Correspondance(*catalogue);
    reglages.EcrireLesParametresDImport(Chemin("f.xml"), catalogue.get(), &source, corresp.get());
    catalogue->SetTableActive(1);
    catalogue->ViewTable()->SetNomFichier(QStringLiteral("salles.csv"));
    TCorrespondanceImport salles(false);
    salles.Associer(QStringLiteral("1"), catalogue->Champ(u"PRENOM"));
    // Changed between the two saves, so that reading shows which general group was kept.
    source.Separateur = int32_t(u';');
    reglages.EcrireLesParametresDImport(Chemin("f.xml"), catalogue.get(), &source, &salles);

    // Another dialog reads the file: the first table's mapping comes back, its unmapped
    // column with it.
    auto autre = TViewImportExportBase::Creer<CatalogueImport>();
    autre->SetTableActive(0);
    SourceImport autreSource;
    TCorrespondanceImport lue(false);
    TImportExportSauvegardeFormat relu;
    relu.LireLesParametresDImport(Chemin("f.xml"), autre.get(), &autreSource, &lue, false);
    // The value of the second save, although the active table is the one saved first.
    EXPECT_EQ(autreSource.Separateur, int32_t(u';'));
    EXPECT_EQ(lue.GetAssocie(QStringLiteral("1")), autre->Champ(u"NOM"));
    EXPECT_EQ(lue.GetAssocie(QStringLiteral("3")), autre->Champ(u"CODE"));
    EXPECT_EQ(lue.GetAssocie(QStringLiteral("2")), nullptr);
    // The reverse lookup, from field to column: a field that no column feeds gives an empty
    // string.
    EXPECT_EQ(lue.ChampSourceOf(autre->Champ(u"PRENOM")), QString());
    autre->SetTableActive(1);
    // Takes no path: it works on the settings already loaded and fills the mapping for the table
    // now active. Column 1 therefore changes from NOM to PRENOM.
    relu.LireLaCorrespondance(autre.get(), &lue);
    EXPECT_EQ(lue.GetAssocie(QStringLiteral("1")), autre->Champ(u"PRENOM"));
    EXPECT_EQ(autre->ViewTable()->NomFichier(), QStringLiteral("salles.csv"));
    EXPECT_TRUE(Messages->Messages.isEmpty());
}

// First reads a file as a person might write it, with indentation and two spellings of true, then
// opens the same file from the export side.
TEST_F(ReglagesFichier, HandEditedBooleansReadTrueAndAFileOfTheOtherDirectionIsIgnoredSilently) {
    Ecrire("i.xml",
           "<?xml version=\"1.0\"?>\n<IMPORT>\n  <Proprietes nom=\"GENERAL\">\n"
           "    <Boolean nom=\"AVECENTETE\" val=\"1\"/>\n    <Boolean nom=\"DUREEENDECIMAL\" val=\"True\"/>\n"
           "    <Integer nom=\"TYPECIBLE\" val=\"3\"/>\n  </Proprietes>\n</IMPORT>\n");
    SourceImport source;
    // Starts at false, so the true expected below has to come from the file and not from the
    // initial value.
    source.AvecEntete = false;
    TImportExportSauvegardeFormat importation;
    // The catalogue and the mapping may both be null; only the general options are then read.
    importation.LireLesParametresDImport(Chemin("i.xml"), nullptr, &source, nullptr, false);
    EXPECT_TRUE(source.AvecEntete);
    EXPECT_TRUE(source.Options.FDureeEnDecimal);

    CibleExport cible;
    TImportExportSauvegardeFormat exportation;
    // The root element tells the direction. A file whose root is IMPORT is left unread by the
    // export, without any message.
    exportation.LireLesParametresDExport(Chemin("i.xml"), nullptr, &cible, false);
    EXPECT_EQ(cible.FTypeCible, tceTexteAvecSeparateur);  // the import's 3 is not read
    // The general group exists even so, which lets the pointer be followed; it just holds none of
    // the import's keys.
    EXPECT_FALSE(exportation.Proprietes()
                     .Get(u"GENERAL", static_cast<TProprietes*>(nullptr))
                     ->ProprieteExiste(u"AVECENTETE"));
    EXPECT_TRUE(Messages->Messages.isEmpty());
}

TEST_F(ReglagesFichier, AMissingOrBrokenFileGivesTheDefaultsAndSpeaksOnlyWhenTheUserChoseIt) {
    const QString absent = Chemin("DefautExport.xml");
    CibleExport cible;
    // Set against the default, to show that a missing file still resets the options.
    cible.FAvecEntete = false;
    TImportExportSauvegardeFormat reglages;
    // With true as last argument a missing file is accepted in silence; the same call with false,
    // below, tells the user.
    reglages.LireLesParametresDExport(absent, nullptr, &cible, true);
    EXPECT_TRUE(cible.FAvecEntete);
    EXPECT_TRUE(Messages->Messages.isEmpty());

    reglages.LireLesParametresDExport(absent, nullptr, &cible, false);
    EXPECT_EQ(Messages->Messages,
              QStringList(QStringLiteral("Le fichier %1 n'existe pas ou ne se trouve pas dans ce répertoire.")
                              .arg(absent)));

    // The attribute value has no quotes, and it stands on the third line, the one the message must
    // name.
    Ecrire("casse.xml", "<?xml version=\"1.0\"?>\n<EXPORT>\n<Boolean nom=x/>\n</EXPORT>\n");
    reglages.LireLesParametresDExport(Chemin("casse.xml"), nullptr, &cible, false);
    // Messages add up over the test: this one comes after the message about the missing file. The
    // check is fatal because index 1 is read next.
    ASSERT_EQ(Messages->Messages.size(), 2);
    EXPECT_TRUE(Messages->Messages[1].startsWith(u"Erreur lors du chargement du fichier : "_qs));
    EXPECT_TRUE(Messages->Messages[1].endsWith(u" à la ligne 3"_qs)) << Messages->Messages[1].toStdString();

    // An unknown element is a broken file too: the tree stays as it was.
    Ecrire("inconnu.xml", "<EXPORT><Mystere nom=\"x\"/></EXPORT>");
    reglages.LireLesParametresDExport(Chemin("inconnu.xml"), nullptr, &cible, false);
    // The XML is well formed this time, so the refusal comes from reading the elements, and it is
    // reported all the same.
    EXPECT_EQ(Messages->Messages.size(), 3);
}

// --- The XML utility

class UtilitaireXml : public testing::Test {
protected:
    UtilitaireXml() {
        // The callback captures this, so the tracer must not outlive the fixture. Lines are
        // trimmed so that the tests compare the text without its indentation or line end.
        Traceur.SetOnTraceChangeEvent(
            [this](TCustomTraceur*, const QString& ALigne) { Traces << ALigne.trimmed(); });
    }
    // Uses EXPECT because ASSERT cannot return from a function that has a result. The file is
    // closed on return, before the path is used.
    QString Fichier(const char* ANom, const QByteArray& AContenu) const {
        const QString chemin = Dossier.filePath(QString::fromLatin1(ANom));
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AContenu);
        return chemin;
    }

    QTemporaryDir Dossier;
    TCustomTraceur Traceur;
    QStringList Traces;
};

// An IMPORT holds one or more Integer elements, each with a compulsory nom and an optional val
// that must be an integer.
constexpr char kSchema[] =
    "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
    "  <xs:element name=\"IMPORT\"><xs:complexType><xs:sequence>\n"
    "    <xs:element name=\"Integer\" maxOccurs=\"unbounded\"><xs:complexType>\n"
    "      <xs:attribute name=\"nom\" type=\"xs:string\" use=\"required\"/>\n"
    "      <xs:attribute name=\"val\" type=\"xs:int\"/>\n"
    "    </xs:complexType></xs:element>\n"
    "  </xs:sequence></xs:complexType></xs:element>\n"
    "</xs:schema>\n";

// Throughout this utility an empty Ref means success and a filled one carries the error, hence the
// ASSERT_FALSE on calls that must succeed.
TEST_F(UtilitaireXml, ValidationReportsTheFirstFaultAsAStatusWithItsLine) {
    const QString schema = Fichier("reglages.xsd", kSchema);
    TDocumentXml doc;
    ASSERT_FALSE(TUtilitaireXML::ChargerXML(
        Fichier("bon.xml", "<IMPORT>\n<Integer nom=\"a\" val=\"1\"/>\n</IMPORT>\n"), doc, &Traceur));
    // A valid document gives no status; the tracer alone says which schema was applied, as a URL.
    EXPECT_FALSE(TUtilitaireXML::ValiderXML(doc.get(), schema, &Traceur));
    EXPECT_EQ(Traces.last(), QStringLiteral("Validé par le schéma : ") + TUtilitaireXML::Fichier2Url(schema));

    ASSERT_FALSE(TUtilitaireXML::ChargerXML(
        Fichier("mauvais.xml", "<IMPORT>\n<Integer nom=\"a\" val=\"1\"/>\n<Integer val=\"x\"/>\n</IMPORT>\n"),
        doc));
    Ref<IErreurStatut> statut = TUtilitaireXML::ValiderXML(doc.get(), schema, &Traceur);
    ASSERT_TRUE(statut);
    EXPECT_EQ(statut->Statut(), cStatutFichier);
    // One status answers true to all three questions: it is an error, a failure, and one about a
    // file.
    EXPECT_TRUE(statut->EstErreur() && statut->EstEchec() && statut->EstFichier());
    EXPECT_TRUE(statut->GetMessage().startsWith(u"Le fichier n'est pas valide : "_qs));
    EXPECT_TRUE(statut->GetMessage().endsWith(u" à la ligne 3"_qs)) << statut->GetMessage().toStdString();
    EXPECT_TRUE(Traces.contains(u"Erreur ligne 3"_qs));

    // Here the schema itself is missing. It is also reported as a file status, but the message
    // speaks of the file and not of validity.
    statut = TUtilitaireXML::ValiderXML(doc.get(), Dossier.filePath(u"absent.xsd"_qs));
    ASSERT_TRUE(statut);
    EXPECT_EQ(statut->Statut(), cStatutFichier);
    EXPECT_TRUE(statut->GetMessage().startsWith(u"Le fichier "_qs));
}

TEST_F(UtilitaireXml, OnlyTheNamedSchemaIsLoadedAndEntitiesAreNeverExpanded) {
    const QString secret = Fichier("secret.txt", "SECRET");
    // The included schema really exists beside the other, so the failure below cannot come from a
    // missing file.
    Fichier("autre.xsd", kSchema);
    const QString inclusion = Fichier("inclut.xsd",
                                      "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                                      "<xs:include schemaLocation=\"autre.xsd\"/></xs:schema>");
    TDocumentXml doc;
    // The entity names a real file of the same folder, so its text would show up in the tree if
    // the entity were expanded.
    const QByteArray texte = "<!DOCTYPE IMPORT [<!ENTITY s SYSTEM \"" + QFile::encodeName(secret) +
                             "\">]>\n<IMPORT><String nom=\"x\">&s;</String></IMPORT>";
    // The reference does not make the loading fail; it simply stays unexpanded.
    ASSERT_FALSE(TUtilitaireXML::ChargerXML(Fichier("entite.xml", texte), doc));
    xmlChar* dump = nullptr;
    int taille = 0;
    // Writes the whole tree out as text, so the search covers every node. The buffer is allocated
    // by libxml2 and must be released with xmlFree.
    xmlDocDumpMemory(doc.get(), &dump, &taille);
    EXPECT_FALSE(QByteArray(reinterpret_cast<const char*>(dump), taille).contains("SECRET"));
    xmlFree(dump);

    Ref<IErreurStatut> statut = TUtilitaireXML::ValiderXML(doc.get(), inclusion, &Traceur);
    ASSERT_TRUE(statut);
    // A schema that cannot be built gives cStatutMachine, unlike an invalid document or a missing
    // schema file, which give cStatutFichier.
    EXPECT_EQ(statut->Statut(), cStatutMachine);
    EXPECT_TRUE(statut->GetMessage().startsWith(u"Statut dans l'ajout du schema : "_qs));
    EXPECT_EQ(Traces.last(), QStringLiteral("Le schéma n'a pas pu étre ajouté"));
}

TEST_F(UtilitaireXml, AParseErrorIsTracedWithItsLineReasonAndCode) {
    TDocumentXml doc;
    Ref<IErreurStatut> statut = TUtilitaireXML::ChargerXML(Fichier("x.xml", "<A>\n<B>\n</A>"), doc, &Traceur);
    ASSERT_TRUE(statut);
    EXPECT_EQ(statut->Statut(), cStatutFichier);
    EXPECT_TRUE(statut->GetMessage().endsWith(u" à la ligne 3"_qs)) << statut->GetMessage().toStdString();
    // One syntax error makes three traced lines, in this order: line, reason, code.
    ASSERT_EQ(Traces.size(), 3);
    EXPECT_EQ(Traces[0], QStringLiteral("ErreurStatut ligne 3"));
    EXPECT_TRUE(Traces[1].startsWith(u"Raison "_qs));
    EXPECT_TRUE(Traces[2].startsWith(u"Code "_qs));
    // A failed load leaves the document empty, so the caller has no partial tree to deal with.
    EXPECT_FALSE(doc);

    // Cleared because the next check compares the whole list, not just its end.
    Traces.clear();
    const QString absent = Dossier.filePath(u"rien.xml"_qs);
    statut = TUtilitaireXML::ChargerXML(absent, doc, &Traceur);
    ASSERT_TRUE(statut);
    // A missing file has no line or code to give: the tracer gets the message of the status, then
    // one closing line.
    EXPECT_EQ(Traces, QStringList({statut->GetMessage(), u"L'initialisation du document a échoué"_qs}));
}

TEST_F(UtilitaireXml, NodesAreAddedCountedReadAndRemoved) {
    TDocumentXml doc;
    ASSERT_FALSE(TUtilitaireXML::GetXMLDocument(doc));
    // The root belongs to the document, as do the nodes added under it: they are freed with doc
    // and must not be used after it.
    xmlNodePtr racine =
        TUtilitaireXML::InitialiserEnteteFichierExport(doc.get(), u"EXPORT"_qs, u"1.0"_qs, u"UTF-8"_qs);
    xmlNodePtr groupe = nullptr;
    ASSERT_FALSE(TUtilitaireXML::AjouterXMLNode(racine, u"Groupe"_qs, groupe));
    // The ampersand has to be escaped in XML; the value read back below must be the plain text
    // again.
    ASSERT_FALSE(TUtilitaireXML::AjouterXMLNodeAttribut(groupe, u"nom"_qs, u"a&b"_qs));
    ASSERT_FALSE(TUtilitaireXML::AjouterXMLNodeElement(groupe, u"Texte"_qs, u"<é>"_qs));
    // An empty string still makes an element, which the count below includes.
    ASSERT_FALSE(TUtilitaireXML::AjouterXMLNodeElement(groupe, u"Vide"_qs, QString()));
    EXPECT_EQ(TUtilitaireXML::GetXMLAttributValue(groupe, u"nom"_qs), u"a&b"_qs);
    // An attribute that is not there gives an empty string and no error.
    EXPECT_EQ(TUtilitaireXML::GetXMLAttributValue(groupe, u"absent"_qs), QString());
    // Groupe (1) + its attribute and two children (3); the text of Texte is not counted.
    int nombre = 0;
    TUtilitaireXML::GetNombreTotalNoeudFils(racine, nombre);
    EXPECT_EQ(nombre, 4);

    // In libxml2 attributes are not among the children, so the first child is Texte. With it gone,
    // Groupe, its attribute and Vide are left: 3.
    ASSERT_FALSE(TUtilitaireXML::SupprimerNode(groupe->children));
    // Back to zero, so that the 3 expected is the second count alone.
    nombre = 0;
    TUtilitaireXML::GetNombreTotalNoeudFils(racine, nombre);
    EXPECT_EQ(nombre, 3);
    // A null node is answered with a status, so the caller need not test for it first.
    Ref<IErreurStatut> statut = TUtilitaireXML::SupprimerNode(nullptr);
    ASSERT_TRUE(statut);
    EXPECT_EQ(statut->Statut(), cStatutMachine);

    // Backslashes become slashes, the space %20 and the percent sign %25. The é becomes its two
    // UTF-8 bytes, %C3%A9, while the colon of the drive stays as it is.
    EXPECT_EQ(TUtilitaireXML::Fichier2Url(u"C:\\Mes réglages\\100%\\a.xsd"_qs),
              u"file:///C:/Mes%20r%C3%A9glages/100%25/a.xsd"_qs);
}

}  // namespace
}  // namespace orv
