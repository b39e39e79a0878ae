// The views: catalogue records, chosen fields and their order, saved settings, target
// settings, and the text reader.
#include <gtest/gtest.h>

#include <QBuffer>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/engine/ViewsImportExport.h"
#include "exchange/text/StreamReader.h"

namespace orv {
namespace {

// Five fields; INTERNE is left out of a default choice.
class ExportVue : public TExport {
public:
    // Each name serves as its own label, so an accented label such as "Prénom" in the tests can
    // only come from the catalogue.
    void DeclarerChamps() override {
        for (const char16_t* n : {u"NOM", u"PRENOM", u"CODE", u"INTERNE", u"MAIL"})
            AjouterChamp(
                std::make_unique<TChampExportString>(QString::fromUtf16(n), QString::fromUtf16(n), false));
    }
    void InitialiserExport(TCibleExport&) override {}
    // No record is ever produced: these tests look at the choice of fields and never run the
    // export.
    bool ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) override { return false; }
    // Applies to the choice made when no settings were saved. The field stays in the available
    // list and can still be chosen by hand.
    TypeListeString ChampsANePasSelectionnerAutomatiquement() const override {
        return {QStringLiteral("INTERNE")};
    }
};

class CatalogueEssai : public TViewExportBase {
public:
    void DeclarerTables() override {
        // One table, at position 0. Seven entries are listed and five survive: ABSENT has no field
        // in the export, and the second NOM has no label.
        DeclarerTable(QStringLiteral("Profs"), QStringLiteral("Professeurs"), QStringLiteral("profs.txt"),
                      std::vector<TypeViewImportExportChamp>{
                          {QStringLiteral("NOM"), QStringLiteral("Nom"), 20},
                          {QStringLiteral("PRENOM"), QStringLiteral("Prénom"), 20},
                          {QStringLiteral("CODE"), QStringLiteral("Code"), 8},
                          {QStringLiteral("INTERNE"), QStringLiteral("Interne"), 4},
                          {QStringLiteral("MAIL"), QStringLiteral("Courriel"), 30},
                          {QStringLiteral("ABSENT"), QStringLiteral("Inconnu"), 10},  // no such field
                          {QStringLiteral("NOM"), QString(), 10},                     // no label
                      },
                      [] { return std::unique_ptr<TImportExport>(TImportExport::Creer<ExportVue>()); });
    }
};

TEST(VuesExport, TheCatalogueShowsOnlyKnownLabelledFieldsInItsOrder) {
    auto cat = TViewImportExportBase::Creer<CatalogueEssai>();
    cat->SetTableActive(0);
    ASSERT_NE(cat->ViewTable(), nullptr);
    EXPECT_EQ(cat->ViewTable()->ListeChamps(),
              (QStringList{QStringLiteral("NOM"), QStringLiteral("PRENOM"), QStringLiteral("CODE"),
                           QStringLiteral("INTERNE"), QStringLiteral("MAIL")}));
    EXPECT_EQ(cat->ViewTable()->GetLibelleChampParNom(QStringLiteral("PRENOM"), true),
              QStringLiteral("Prénom"));
    // An unknown table name gives 0, which is also the position of the first table, so the result
    // alone does not tell whether the name was found.
    EXPECT_EQ(cat->GetPositionParNomRefTable(QStringLiteral("Inconnue")), 0);
    cat->SetTableActive(3);  // out of range: nothing changes
    EXPECT_EQ(cat->PositionCourante(), 0);
}

TEST(VuesExport, WithoutSavedSettingsEveryFieldButTheExcludedIsChosenAndSavingKeepsTheOrder) {
    auto cat = TViewImportExportBase::Creer<CatalogueEssai>();
    cat->SetTableActive(0);
    // Nothing is saved yet, so reading this node triggers the default choice: five fields less
    // INTERNE makes four.
    TProprietes props;
    cat->LireOptions(props);
    EXPECT_TRUE(cat->FormatTableVide());
    TViewImportExportTable* vue = cat->ViewTable();
    ASSERT_EQ(vue->GetNombreChampsAExporter(), 4);
    EXPECT_EQ(vue->GetPositionExportParNom(QStringLiteral("INTERNE")), -1);

    // Move MAIL first among the chosen fields; it moves among the available ones too.
    vue->ExchangeExport(3, 0);
    // In the exchange above, 3 is a position among the chosen fields: without INTERNE they are NOM
    // 0, PRENOM 1, CODE 2, MAIL 3. In the available list MAIL stood at 4.
    EXPECT_EQ(vue->GetNomChampParPosition(0), QStringLiteral("MAIL"));
    const QStringList choisis = {vue->GetNomChampParPositionExport(0), vue->GetNomChampParPositionExport(1),
                                 vue->GetNomChampParPositionExport(2), vue->GetNomChampParPositionExport(3)};
    EXPECT_EQ(choisis.front(), QStringLiteral("MAIL"));
    // Both orders are noted before saving, to be compared with what is read back.
    const QStringList disponibles = vue->ListeChamps();
    cat->EcrireOptions(props);

    // From here on the view is asked of the catalogue again, since the local pointer was taken
    // from the earlier one. The orders found below can therefore only come from the saved
    // properties.
    cat->SetTableActive(0);  // a fresh view in the catalogue's order
    cat->LireOptions(props);
    EXPECT_FALSE(cat->FormatTableVide());
    EXPECT_EQ(cat->ViewTable()->ListeChamps(), disponibles);
    QStringList relus;
    for (int i = 0; i < cat->ViewTable()->GetNombreChampsAExporter(); ++i)
        relus.append(cat->ViewTable()->GetNomChampParPositionExport(i));
    EXPECT_EQ(relus, choisis);
    // The mapping takes its root name from the table's label, not from its reference "Profs", and
    // its entries follow the chosen order.
    auto corresp = cat->CreerCorrespondanceExport();
    EXPECT_EQ(corresp->NomRacine(), QStringLiteral("Professeurs"));
    EXPECT_EQ(corresp->NomsEntrees(), choisis);
}

// Two lists are kept in step: the available fields, and the chosen ones, which follow the order of
// the first.
TEST(VuesExport, ChoosingAFieldKeepsTheAvailableOrderAndSwapsFollowOnlyChosenPairs) {
    auto cat = TViewImportExportBase::Creer<CatalogueEssai>();
    cat->SetTableActive(0);
    TViewImportExportTable* vue = cat->ViewTable();
    // Chosen in the order 0, 4, 2, the fields line up as NOM, CODE, MAIL: each takes its place by
    // available position, not by time of choice.
    vue->SetExportChampParPosition(0);
    vue->SetExportChampParPosition(4);
    vue->SetExportChampParPosition(2);  // between the two
    EXPECT_EQ(vue->GetNomChampParPositionExport(1), QStringLiteral("CODE"));
    // The available list becomes PRENOM, NOM, CODE, INTERNE, MAIL, so NOM is now at position 1 for
    // the next exchange.
    vue->Exchange(0, 1);  // PRENOM is not chosen: the chosen list stays
    EXPECT_EQ(vue->GetNomChampParPositionExport(0), QStringLiteral("NOM"));
    vue->Exchange(1, 4);  // NOM and MAIL are both chosen: they swap there too
    EXPECT_EQ(vue->GetNomChampParPositionExport(0), QStringLiteral("MAIL"));
    // CODE lay between the two and keeps its place, so the chosen list ends as MAIL, CODE, NOM.
    EXPECT_EQ(vue->GetNomChampParPositionExport(2), QStringLiteral("NOM"));
}

class CibleVue : public TViewExportCible {
public:
    // The override exists so that the class can be instantiated; the test uses only the settings
    // held by the base class.
    std::unique_ptr<TCibleExport> InitCibleExport(QIODevice*, TViewImportExportTable*, bool) override {
        return nullptr;
    }
};

// A new object and one read from an empty node differ: the separator starts as a semicolon and
// reading turns it into a tab.
TEST(VuesExport, ATargetReadFromAnEmptyNodeIsTabSeparatedWithHeaderInUtf16) {
    CibleVue cible;
    EXPECT_EQ(cible.FSeparateur, QChar(u';'));
    TProprietes vide;
    cible.LireOptions(vide);
    EXPECT_EQ(cible.FSeparateur, QChar(u'\t'));
    EXPECT_TRUE(cible.FAvecEntete);
    EXPECT_EQ(cible.FTypeCible, tceTexteAvecSeparateur);
    EXPECT_EQ(cible.FEncodage, TypeEncodageFichier::TEF_Unicode);

    TProprietes props;
    props.Affecter(u"TYPECIBLE", int32_t(9));          // out of range
    props.Affecter(u"ENCODAGE", QStringLiteral("2"));  // wrong kind
    // Both settings are first moved away from their defaults. Finding the defaults afterwards
    // shows that an unusable value is replaced, and not that the old one was left alone.
    cible.FTypeCible = tceXML;
    cible.FEncodage = TypeEncodageFichier::TEF_ANSI;
    cible.LireOptions(props);
    EXPECT_EQ(cible.FTypeCible, tceTexteAvecSeparateur);
    EXPECT_EQ(cible.FEncodage, TypeEncodageFichier::TEF_Unicode);
}

// Beyond the lines themselves, this checks that reading past the end is harmless and that
// rewinding resets the line number without losing the count.
TEST(LecteurTexte, ReadsEveryMarkAndLineEndAndAnEmptyStreamIsAtItsEnd) {
    struct Cas {
        const char* Nom;
        QByteArray Octets;
        QStringList Lignes;
    };
    const QString e = QStringLiteral("é");
    // Lengths are given where the bytes contain zeros. The first mark is cut from the text because
    // the letter a would be read as part of the hexadecimal escape. The last case mixes a lone CR,
    // an LF, an empty line, which is kept, and a last line without an end.
    const std::vector<Cas> cas = {
        {"empty", QByteArray(), {}},
        {"UTF-16 LE mark",
         QByteArray("\xFF\xFE"
                    "a\0\r\0\n\0b\0",
                    10),
         {QStringLiteral("a"), QStringLiteral("b")}},
        {"UTF-16 BE mark", QByteArray("\xFE\xFF\0a\0\n\0\xE9", 8), {QStringLiteral("a"), e}},
        {"UTF-8 mark",
         QByteArray("\xEF\xBB\xBF"
                    "\xC3\xA9\r\n"),
         {e}},
        {"ANSI without mark",
         QByteArray("\xE9\rx\n\ny"),
         {e, QStringLiteral("x"), QString(), QStringLiteral("y")}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        QBuffer flux;
        flux.setData(c.Octets);
        flux.open(QIODevice::ReadOnly);
        TTextStreamReader lecteur(&flux, nullptr);
        // Must be right before any line has been read, so the loop below does not run at all on an
        // empty stream.
        EXPECT_EQ(lecteur.Eof(), c.Lignes.isEmpty());
        QStringList lues;
        while (!lecteur.Eof()) lues.append(lecteur.ReadLine());
        // A line end that closes the stream adds no empty line: the UTF-8 case gives one line, not
        // two.
        EXPECT_EQ(lues, c.Lignes);
        EXPECT_EQ(lecteur.ReadLine(), QString());
        lecteur.Rembobiner();
        EXPECT_EQ(lecteur.NumeroLigne(), 0);
        EXPECT_EQ(lecteur.GetNbLignes(), c.Lignes.size());
    }
}

// Rewinding must go back to the device and not replay lines kept from the first reading.
TEST(LecteurTexte, ARewoundReaderReadsWhatTheStreamHoldsNow) {
    QBuffer flux;
    flux.setData(QByteArray("a\nb\n"));
    flux.open(QIODevice::ReadWrite);
    TTextStreamReader lecteur(&flux, nullptr);
    EXPECT_EQ(lecteur.AllLines(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // The same number of bytes, other bytes.
    flux.seek(0);
    // Four bytes replace four bytes, so comparing sizes would not reveal the change.
    flux.write("x\ny\n");
    lecteur.Rembobiner();
    EXPECT_EQ(lecteur.AllLines(), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    // The reading just done left the stream at its end, so this is appended: x, y and z make the
    // three lines expected below.
    flux.write("z\n");
    lecteur.Rembobiner();
    EXPECT_EQ(lecteur.ReadLine(), QStringLiteral("x"));
    EXPECT_EQ(lecteur.GetNbLignes(), 3);

    // A stream in text mode reads as the device gives it, a write-only one reads nothing.
    QBuffer texte;
    // Read byte for byte this would be three lines, as a lone CR ends one. Text mode removes the
    // CRs first, leaving "ab" and "c".
    texte.setData(QByteArray("a\rb\r\nc"));
    texte.open(QIODevice::ReadOnly | QIODevice::Text);
    const QStringList lues = TTextStreamReader(&texte, nullptr).AllLines();
    // The reader consumed the stream, so it has to go back to the start before the device's own
    // text can be compared.
    texte.seek(0);
    EXPECT_EQ(lues, TTextStreamReader::DecouperLignes(QString::fromLatin1(texte.readAll())));
    EXPECT_EQ(lues.size(), 2);  // the device dropped the lone CR
    QBuffer ecriture;
    ecriture.setData(QByteArray("a\n"));
    ecriture.open(QIODevice::WriteOnly);
    // The buffer does hold a line, but it cannot be read in this mode, so the reader is at its end
    // from the start.
    EXPECT_TRUE(TTextStreamReader(&ecriture, nullptr).Eof());
}

}  // namespace
}  // namespace orv
