// The text formats byte for byte: delimited lines, the text source, and the delimited,
// fixed-column, XML and clipboard targets.
#include <gtest/gtest.h>

#include <QBuffer>
#include <thread>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/formats/FormatsTexte.h"
#include "exchange/formats/PressePapiers.h"
#include "exchange/text/TexteDelimite.h"

namespace orv {
namespace {

TEST(TexteDelimite, SplitsAndJoinsLinesAsSpreadsheetsWriteThem) {
    struct Cas {
        const char* Nom;
        QString Ligne;
        QChar Sep;
        QStringList Valeurs;
    };
    // A quote opens a quoted value only at the start of that value: b"c keeps its quote. Inside
    // quotes the separator is plain text and a doubled quote gives one. Text after the closing
    // quote becomes a value of its own, so "ab"cd,x gives three. A trailing separator adds an
    // empty value, but an empty line has no value at all.
    const std::vector<Cas> lectures = {
        {"quotes, doubled quotes, trailing separator",
         QStringLiteral("a;\"b;c\";\"x\"\"y\";"),
         u';',
         {QStringLiteral("a"), QStringLiteral("b;c"), QStringLiteral("x\"y"), QString()}},
        {"text after a closing quote",
         QStringLiteral("\"ab\"cd,x"),
         u',',
         {QStringLiteral("ab"), QStringLiteral("cd"), QStringLiteral("x")}},
        {"empty line", QString(), u';', {}},
        {"blanks kept", QStringLiteral(" a ;b\"c"), u';', {QStringLiteral(" a "), QStringLiteral("b\"c")}},
    };
    for (const Cas& c : lectures) {
        SCOPED_TRACE(c.Nom);
        EXPECT_EQ(DecouperLigneDelimitee(c.Ligne, c.Sep), c.Valeurs);
    }
    // Quotes are added where the value holds the separator or a quote; the plain a stays bare.
    EXPECT_EQ(
        JoindreLigneDelimitee({QStringLiteral("a"), QStringLiteral("b;c"), QStringLiteral("x\"y")}, u';'),
        QStringLiteral("a;\"b;c\";\"x\"\"y\""));
    // One empty value is written as a pair of quotes because a blank line would read back as no
    // value. Two need no quotes, since the separator already tells them apart.
    EXPECT_EQ(JoindreLigneDelimitee({QString()}, u';'), QStringLiteral("\"\""));
    EXPECT_EQ(JoindreLigneDelimitee({QString(), QString()}, u';'), QStringLiteral(";"));
    EXPECT_EQ(JoindreLigneDelimitee({}, u';'), QString());
    // A line break is quoted so that the record reads back whole.
    EXPECT_EQ(JoindreLigneDelimitee({QStringLiteral("l1\r\nl2"), QStringLiteral("b")}, u';'),
              QStringLiteral("\"l1\r\nl2\";b"));
}

// Three optional string columns; each accepted tuple is kept.
class ImportTexte : public TImport {
public:
    // Filled by ValiderTuple and never cleared here, so a second run on the same object would add
    // to it.
    std::vector<QStringList> Lignes;
    void DeclarerChamps() override {
        for (const char16_t* n : {u"A", u"B", u"C"})
            AjouterChamp(std::make_unique<TChampImportString>(QString::fromUtf16(n), false));
    }
    // Copies the text of the fields before the next tuple replaces it. A field mapped to no column
    // gives an empty text, so a row has three entries whatever the line held.
    bool ValiderTuple(int, TCorrespondanceImport&, const TypeHandlerImportExport&) override {
        QStringList l;
        for (int i = 0; i < GetNbChamps(); ++i)
            l.append(static_cast<TChampImport*>(GetChamp(i))->StrValeur());
        Lignes.push_back(l);
        return true;
    }
    void ValiderEtTransfererImport(const TypeHandlerImportExport&, TCorrespondanceImport&) override {}
    void InitialiserImport(TCorrespondanceImport&) override {}
};

// Flux and Options are declared before Source, which is given their addresses; members are
// destroyed in reverse order, so the source goes first.
struct LectureTexte {
    QBuffer Flux;
    TOptionsFormatImportExport Options;
    std::unique_ptr<TSourceImportTxt> Source;
    std::unique_ptr<ImportTexte> Import = TImportExport::Creer<ImportTexte>();
    std::unique_ptr<TCorrespondanceImport> Corresp;

    LectureTexte(const QByteArray& AOctets, int ASauter, TEncoding* AEncodage = nullptr,
                 std::shared_ptr<const TTexteDecoupe> ADecoupe = {}) {
        // The order matters: QBuffer ignores setData once it is open.
        Flux.setData(AOctets);
        Flux.open(QIODevice::ReadOnly);
        Source = std::make_unique<TSourceImportTxt>(&Flux, u';', ASauter, &Options, AEncodage,
                                                    std::move(ADecoupe));
    }
    // Maps columns to fields by their place in the list, stopping at the shorter side, so a line
    // of one value leaves two fields unmapped. Returns -1 when the source makes no mapping,
    // otherwise what LancerImport counts. The default limit of -1 reads the whole text.
    int Lancer(int ALimite = -1) {
        Source->InitialiserCorrespondance(Corresp);
        if (!Corresp) return -1;
        for (int i = 0; i < Corresp->NbChampsSources() && i < Import->GetNbChamps(); ++i)
            Corresp->Associer(Corresp->GetChampSource(i), static_cast<TChampImport*>(Import->GetChamp(i)));
        Source->SetNombreTuplesAImporter(ALimite);
        return Import->LancerImport(*Source, *Corresp, nullptr);
    }
};

// Numbered from 1: Lignes(2) gives "l1" and "l2", each ended by CR LF.
QByteArray Lignes(int n) {
    QByteArray r;
    for (int i = 1; i <= n; ++i) r += "l" + QByteArray::number(i) + "\r\n";
    return r;
}

TEST(SourceTexte, SkipsLinesButLeavesOneAndLetsALimitOfNReadNPlusOne) {
    LectureTexte courte(QByteArray("x;1\ny;2\nz;3\n"), 5);
    // Five lines are to be skipped but there are three: two are passed over and the last, z, is
    // kept for import.
    EXPECT_EQ(courte.Source->NbLignesIgnorees(), 2);
    EXPECT_EQ(courte.Lancer(), 1);
    EXPECT_EQ(courte.Import->Lignes[0][0], QStringLiteral("z"));

    LectureTexte longue(Lignes(30), 0);
    // Thirty lines are there, so it is the limit of 10 and not the end of the text that stops the
    // run, after the eleventh tuple.
    EXPECT_EQ(longue.Lancer(10), 11);
    EXPECT_EQ(longue.Source->GetNumeroEntreeCourante(), 11);

    LectureTexte vide(QByteArray(), 1);
    // With no line at all, the request to skip one must not fail, and no tuple is announced.
    EXPECT_FALSE(vide.Source->ProchainTupleImport());
    EXPECT_EQ(vide.Lancer(), -1);  // no line: no mapping
}

TEST(SourceTexte, NamesColumnsByPositionPadsShortLinesAndDropsExtraValues) {
    LectureTexte t(QByteArray("a;b;c\nd;e\nf;g;h;i\n"), 0);
    EXPECT_EQ(t.Lancer(), 3);
    // The fourth value of the last line makes no column, and the short line takes none away.
    EXPECT_EQ(t.Source->ChampsSource(),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(t.Import->Lignes[1], (QStringList{QStringLiteral("d"), QStringLiteral("e"), QString()}));
    EXPECT_EQ(t.Import->Lignes[2],
              (QStringList{QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h")}));
    // The raw line stays whole, with the value i that no column received.
    EXPECT_EQ(t.Source->StrLigne(), QStringLiteral("f;g;h;i"));
    try {
        // The text is used up at this point, so asking for one more tuple must throw; reaching the
        // next statement is the failure.
        t.Source->ImporterTuple(*t.Corresp);
        ADD_FAILURE() << "no exception past the end";
    } catch (const EExceptionImportExport& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Import demandé après fin des données"));
    }
}

// A text cut ahead on another thread, as an automatic import cuts it on the pool, gives the
// lines the source cuts itself; a cut made with another separator or encoding, or of other
// bytes, is not taken.
TEST(SourceTexte, ATextCutAheadGivesTheLinesTheSourceCutsItself) {
    // Three lines, each with its own trap: a separator inside quotes, accents written as single
    // ANSI bytes, and a line of three empty values.
    const QByteArray texte("a;\"b;c\";d\r\n\xE9t\xE9;x\r\n;;\r\n");
    LectureTexte seule(texte, 0);
    ASSERT_EQ(seule.Lancer(), 3);
    // The reference settings are a semicolon, no encoding given and the same bytes. Each of the
    // last three cases changes one of them, and using its cut would show: a comma leaves the first
    // line in one piece, a lone E9 byte is not valid UTF-8, and "z;z" is one line instead of
    // three.
    const struct {
        const char* nom;
        QChar separateur;
        TEncoding* encodage;
        QByteArray octets;
    } cas[] = {{"same", u';', nullptr, texte},
               {"other separator", u',', nullptr, texte},
               {"other encoding", u';', TEncoding::UTF8(), texte},
               {"other bytes", u';', nullptr, "z;z\r\n"}};
    for (const auto& c : cas) {
        QBuffer octets;
        octets.setData(c.octets);
        octets.open(QIODevice::ReadOnly);
        std::shared_ptr<const TTexteDecoupe> decoupe;
        // The join comes before decoupe is read, so the two threads never touch it at the same
        // time; octets outlives the thread for the same reason.
        std::thread([&] { decoupe = DecouperTexte(octets, c.encodage, c.separateur); }).join();
        LectureTexte t(texte, 0, nullptr, decoupe);
        EXPECT_EQ(t.Lancer(), 3) << c.nom;
        EXPECT_EQ(t.Import->Lignes, seule.Import->Lignes) << c.nom;
    }
}

// The columns of a line are listed in one sort, as one association each would list them,
// and every lookup by name (one per column on every line) stays right after the list
// changes.
TEST(SourceTexte, ColumnsListAsOneAssociationEachWouldAndLookupsFollowChanges) {
    // Twelve columns mix names of one and two digits, where the order of the list need not be the
    // order of the columns.
    LectureTexte t(QByteArray("a;b;c;d;e;f;g;h;i;j;k;l\n"), 0);
    t.Source->InitialiserCorrespondance(t.Corresp);
    ASSERT_TRUE(t.Corresp);
    // The reference list, built by one association at a time; its fields stay null because only
    // the names are compared.
    TCorrespondanceImport uneAUne(true);
    for (int i = 1; i <= 12; ++i) uneAUne.Associer(QString::number(i), nullptr);
    QStringList attendu, obtenu;
    for (int i = 0; i < 12; ++i) {
        attendu << uneAUne.GetChampSource(i);
        obtenu << t.Corresp->GetChampSource(i);
    }
    EXPECT_EQ(obtenu, attendu);

    TCorrespondanceImport doublons(true);
    doublons.DefinirChampsSources({u"b"_qs, u"A"_qs, u"a"_qs, u"b"_qs});
    // Four names shrink to two: the second b is a repeat, and a equals A but for case. The list is
    // also sorted, since A comes before b although it was given after.
    ASSERT_EQ(doublons.NbChampsSources(), 2);
    EXPECT_EQ(doublons.GetChampSource(0), u"A"_qs);  // the first of the names equal but for case
    EXPECT_EQ(doublons.GetChampSource(1), u"b"_qs);

    auto* a = static_cast<TChampImport*>(t.Import->GetChamp(0));
    auto* c = static_cast<TChampImport*>(t.Import->GetChamp(2));
    // Each step changes the list between lookups. The field tied to "12" must follow the rename to
    // "13", the old name must find nothing, and "3" must still be found.
    t.Corresp->Associer(u"12"_qs, a);
    t.Corresp->ChangerChampSource(u"12"_qs, u"13"_qs);
    t.Corresp->Associer(u"3"_qs, c);
    EXPECT_EQ(t.Corresp->GetAssocie(u"12"_qs), nullptr);
    EXPECT_EQ(t.Corresp->GetAssocie(u"13"_qs), a);
    EXPECT_EQ(t.Corresp->GetAssocie(u"3"_qs), c);
    // Neither a rename nor an association on a listed name adds a column.
    EXPECT_EQ(t.Corresp->NbChampsSources(), 12);
}

// A line of 100,000 values: its last column still reaches its field.
TEST(SourceTexte, AVeryWideLineReachesItsLastColumn) {
    QByteArray ligne;
    // The loop writes 99,999 values with their separators, and the last text brings the line to
    // 100,000.
    for (int i = 1; i < 100000; ++i) ligne += "v;";
    ligne += "dernier\r\n";
    LectureTexte t(ligne, 0);
    t.Source->InitialiserCorrespondance(t.Corresp);
    ASSERT_TRUE(t.Corresp);
    ASSERT_EQ(t.Corresp->NbChampsSources(), 100000);
    // One field is tied, by name, to the last column, so the value arrives only if the whole line
    // was cut and that name was found.
    t.Corresp->Associer(u"100000"_qs, static_cast<TChampImport*>(t.Import->GetChamp(0)));
    EXPECT_EQ(t.Import->LancerImport(*t.Source, *t.Corresp, nullptr), 1);
    ASSERT_EQ(t.Import->Lignes.size(), 1u);
    EXPECT_EQ(t.Import->Lignes[0][0], u"dernier"_qs);
}

TEST(SourceTexte, AnAnsiFileWithoutMarkReadsTheSameAccentsAsUtf8WithMark) {
    // In the Windows ANSI code page byte E9 is é and 80 is the euro sign; the next text writes the
    // same characters in UTF-8 behind the EF BB BF mark, which must not end up in the first value.
    LectureTexte ansi(QByteArray("\xE9t\xE9;\x80\r\n"), 0);
    LectureTexte utf8(QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9;\xE2\x82\xAC\r\n"), 0);
    ASSERT_EQ(ansi.Lancer(), 1);
    ASSERT_EQ(utf8.Lancer(), 1);
    EXPECT_EQ(ansi.Import->Lignes[0], utf8.Import->Lignes[0]);
    // Equality alone would also hold if both texts were misread in the same way.
    EXPECT_EQ(ansi.Import->Lignes[0][0], QStringLiteral("été"));
}

// --- Targets ---

class ExportTexte : public TExport {
public:
    struct Ligne {
        QString Nom;
        int Minutes;
        QString Note;
    };
    std::vector<Ligne> Donnees;
    // This pointer and the next two are set by DeclarerChamps, and ProchainTupleExport writes
    // through them, so the fields must be declared before a run starts.
    TChampExportString* Nom = nullptr;
    TChampExportDuree* Duree = nullptr;
    TChampExportString* Note = nullptr;

    void DeclarerChamps() override {
        Nom = AjouterChamp(
            std::make_unique<TChampExportString>(QStringLiteral("NOM"), QStringLiteral("Nom"), false));
        Duree = AjouterChamp(
            std::make_unique<TChampExportDuree>(QStringLiteral("DUREE"), QStringLiteral("Durée (h)"), false));
        Note = AjouterChamp(
            std::make_unique<TChampExportString>(QStringLiteral("NOTE"), QStringLiteral("Note"), false));
    }
    // Puts the row counter back to the start, so that a new run exports the data from its first
    // row.
    void InitialiserExport(TCibleExport&) override { FCptData = 0; }
    // Loads one row into the fields and moves on; false after the last row ends the export.
    bool ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) override {
        if (FCptData >= int(Donnees.size())) return false;
        const Ligne& l = Donnees[size_t(FCptData++)];
        Nom->FVal = l.Nom;
        // Minutes become a share of a 1440-minute day: 75 is written as 1h15, and 0 as 0h00.
        Duree->FVal = EntierVersDuree(l.Minutes, 1440);
        Note->FVal = l.Note;
        return true;
    }
};

// The mapping's name, "Mes profs", comes out as the table name in XML.
struct Exportation {
    std::unique_ptr<ExportTexte> Export = TImportExport::Creer<ExportTexte>();
    TCorrespondanceExport Corresp{QStringLiteral("Mes profs")};
    TOptionsFormatImportExport Options;
    QBuffer Flux;

    Exportation() {
        // The first row has a name too long for a fixed column and characters that XML must
        // escape; the second has a zero duration and an empty note.
        Export->Donnees = {{QStringLiteral("Dupont-Martin"), 75, QStringLiteral("a<b & c")},
                           {QStringLiteral("Li"), 0, QString()}};
        Export->SetNombreTuple(-1);
        Corresp.AjouterChampAExporter(Export->Nom);
        Corresp.AjouterChampAExporter(Export->Duree);
        Corresp.AjouterChampAExporter(Export->Note);
        Flux.open(QIODevice::ReadWrite);
    }
    // Checks that both rows were exported, then returns all the buffer holds, encoding mark
    // included.
    QByteArray Lancer(TCibleExport& ACible) {
        EXPECT_EQ(Export->LancerExport(ACible, Corresp, nullptr, {}), 2);
        return Flux.data();
    }
};

TEST(CiblesTexte, WriteDelimitedTextWithMarkHeaderAndCrLf) {
    Exportation e;
    // The separator in this note forces quotes; the first row's note, with its < and &, needs none
    // in delimited text.
    e.Export->Donnees[1].Note = QStringLiteral("x;y");
    TCibleExportTxt cible(&e.Flux, TEncoding::UTF8(), u';', &e.Options);
    cible.SetAvecEntete(true);
    // The literal is split after the last byte of é because a hexadecimal escape runs on as long
    // as it can, and the e that follows would be read as part of it.
    EXPECT_EQ(e.Lancer(cible), QByteArray("\xEF\xBB\xBF"
                                          "Nom;Dur\xC3\xA9"
                                          "e (h);Note\r\n"
                                          "Dupont-Martin;1h15;a<b & c\r\n"
                                          "Li;0h00;\"x;y\"\r\n"));
}

TEST(CiblesTexte, WriteUtf16LittleEndianLinesAfterTheirMark) {
    Exportation e;
    // With the name as the single column left, the lines show no separator, and no heading is
    // written as none is asked.
    e.Corresp.SupprimerChampAExporter(e.Export->Duree);
    e.Corresp.SupprimerChampAExporter(e.Export->Note);
    TCibleExportTxt cible(&e.Flux, TEncoding::Unicode(), u';', &e.Options);
    static const char attendu[] =
        "\xFF\xFE"
        "D\0u\0p\0o\0n\0t\0-\0M\0a\0r\0t\0i\0n\0\r\0\n\0L\0i\0\r\0\n\0";
    // The length is passed because the text is full of zero bytes, which would end a C string
    // early; the 1 taken off is the literal's own final zero.
    EXPECT_EQ(e.Lancer(cible), QByteArray(attendu, sizeof attendu - 1));
}

TEST(CiblesTexte, WriteFixedColumnsCutAndPaddedToTheirWidth) {
    Exportation e;
    TCibleExportTxtColonnesFixes cible(&e.Flux, TEncoding::ANSI(), &e.Options);
    // Widths of 5, 6 and 3 make lines of 14 characters. "Dupont-Martin" is cut to "Dupon", "1h15"
    // gets two blanks and the heading "Note" becomes "Not". The empty note still fills its three
    // blanks at the end of the line.
    cible.SetTableLongueur({{QStringLiteral("NOM"), {}, QStringLiteral("Nom"), 5},
                            {QStringLiteral("DUREE"), {}, QStringLiteral("Durée"), 6},
                            {QStringLiteral("NOTE"), {}, QStringLiteral("Note"), 3}});
    cible.SetAvecEntete(true);
    EXPECT_EQ(e.Lancer(cible), QByteArray("Nom  Dur\xE9"
                                          "e Not\r\n"
                                          "Dupon1h15  a<b\r\n"
                                          "Li   0h00     \r\n"));
}

TEST(CiblesTexte, WriteXmlWithCleanElementNamesAndEscapedValues) {
    Exportation e;
    TCibleExportTxtXML cible(&e.Flux, TEncoding::UTF8(), &e.Options);
    // The name "Mes profs" has its space replaced both in the table's attribute and in the row
    // elements. Rows are numbered from 1, and an empty note is written as a closed element, not
    // left out.
    EXPECT_EQ(e.Lancer(cible),
              QByteArray(
                  "\xEF\xBB\xBF"
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><TABLE nom=\"Mes_profs\">\r\n"
                  "<Mes_profs numero=\"1\">\r\n"
                  "<Nom>Dupont-Martin</Nom>\r\n"
                  "<Duree_h>1h15</Duree_h>\r\n"
                  "<Note>a&lt;b &amp; c</Note>\r\n"
                  "</Mes_profs>\r\n"
                  "\r\n"
                  "<Mes_profs numero=\"2\">\r\n"
                  "<Nom>Li</Nom>\r\n"
                  "<Duree_h>0h00</Duree_h>\r\n"
                  "<Note/>\r\n"
                  "</Mes_profs>\r\n"
                  "\r\n"
                  "</TABLE>\r\n"));
}

TEST(CiblesTexte, XmlNamesFromUserDataStayWellFormed) {
    // Accents are dropped, as are the parentheses, while a space becomes an underscore. In the
    // next name the space, angle brackets, slash and quotes give one underscore each, and one more
    // goes in front because an XML name cannot start with a digit.
    EXPECT_EQ(TCibleExportTxtXML::NomElement(QStringLiteral("Durée (h)")), QStringLiteral("Duree_h"));
    EXPECT_EQ(TCibleExportTxtXML::NomElement(QStringLiteral("2e <note>/\"x\"")),
              QStringLiteral("_2e__note___x_"));
    // Quotes stay as they are, which XML allows in the text of an element.
    EXPECT_EQ(TCibleExportTxtXML::Echapper(QStringLiteral("a<b & c>\"'")),
              QStringLiteral("a&lt;b &amp; c&gt;\"'"));
}

TEST(CiblesTexte, AnsiXmlWritesWhatLatin1LacksAsCharacterReferences) {
    Exportation e;
    // Latin-1 has é, written as the byte E9, but neither the euro sign nor œ, which become
    // references to their Unicode numbers, 8364 and 339.
    e.Export->Donnees[0].Note = QStringLiteral("5 € œuvre é");
    TCibleExportTxtXML cible(&e.Flux, TEncoding::ANSI(), &e.Options);
    const QByteArray octets = e.Lancer(cible);
    // The declaration must be the very first bytes, so no mark is written, and it names the
    // encoding a reader has to use.
    EXPECT_TRUE(octets.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>"));
    EXPECT_TRUE(octets.contains("<Note>5 &#8364; &#339;uvre \xE9</Note>\r\n"));
}

// A clipboard held in memory, so the tests can plant a text or read what was placed without
// touching the system's own.
class PressePapiersFactice : public TObjetInterfacable, public virtual IPressePapiers {
    ORV_INTERFACES(TObjetInterfacable, IPressePapiers)
public:
    PressePapiersFactice() : TObjetInterfacable(true) {}
    QString Texte;
    QString GetTexte() override { return Texte; }
    void SetTexte(const QString& ATexte) override { Texte = ATexte; }
};

class PressePapiersEssai : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the fake is added, so that TearDown puts the dictionary back without it and
        // later tests do not find it.
        FAvant = TSingletonDictionnaireExtensions::Instance().Sauvegarder();
        Ref<PressePapiersFactice> pp = Creer<PressePapiersFactice>();
        // A plain pointer for reading the text; the reference given to the dictionary keeps the
        // object alive after pp goes out of scope.
        FPP = pp.get();
        TSingletonDictionnaireExtensions::AjouterExtension(IPressePapiers::IID, Ref<IPressePapiers>(pp));
    }
    void TearDown() override { TSingletonDictionnaireExtensions::Instance().Restaurer(FAvant); }
    TDictionnaireExtensions::Instantane FAvant;
    PressePapiersFactice* FPP = nullptr;
};

TEST_F(PressePapiersEssai, TheTargetPlacesTabSeparatedLinesWithTheirHeaderAndNoMark) {
    Exportation e;
    {
        // The inner block sets the moment the target is destroyed, which is when the text reaches
        // the clipboard.
        TCibleExportClipBoard cible(&e.Options);
        EXPECT_EQ(e.Export->LancerExport(cible, e.Corresp, nullptr, {}), 2);
        EXPECT_TRUE(FPP->Texte.isEmpty());  // delivered on destruction only
    }
    // The heading line is there without being asked for, and the last row ends with a tab because
    // its note is empty.
    EXPECT_EQ(FPP->Texte,
              QStringLiteral("Nom\tDurée (h)\tNote\r\nDupont-Martin\t1h15\ta<b & c\r\nLi\t0h00\t\r\n"));
}

TEST_F(PressePapiersEssai, TheSourceReadsTheClipboardText) {
    FPP->Texte = QStringLiteral("Nom\tNote\r\nDurand\tété\r\n");
    TOptionsFormatImportExport options;
    // The one line skipped is the heading, so "Nom" and "Note" are not imported; the columns are
    // still named by position, "1" and "2".
    TSourceImportClipboard source(u'\t', 1, &options);
    auto imp = TImportExport::Creer<ImportTexte>();
    std::unique_ptr<TCorrespondanceImport> corresp;
    source.InitialiserCorrespondance(corresp);
    ASSERT_TRUE(corresp);
    corresp->Associer(QStringLiteral("1"), static_cast<TChampImport*>(imp->GetChamp(0)));
    corresp->Associer(QStringLiteral("2"), static_cast<TChampImport*>(imp->GetChamp(1)));
    EXPECT_EQ(imp->LancerImport(source, *corresp, nullptr), 1);
    // The third field was tied to no column and stays empty.
    EXPECT_EQ(imp->Lignes[0], (QStringList{QStringLiteral("Durand"), QStringLiteral("été"), QString()}));
}

}  // namespace
}  // namespace orv
