// dBASE III tables byte for byte, through the typed writer and through the engine's
// target, and the collection of named files that gathers the tables of one export.
#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>
#include <limits>
#include <string_view>

#include "exchange/engine/ChampsImportExport.h"
#include "exchange/files/DBase.h"
#include "exchange/files/FluxImportExport.h"
#include "exchange/formats/ImportExportDBase.h"

namespace orv {
namespace {

// Spaces are stripped before decoding, so the groups in the expected strings are only there for
// reading. They may follow the layout of the file, one group per number or field, without changing
// a byte.
QByteArray Hexa(const char* AHexa) {
    return QByteArray::fromHex(QByteArray(AHexa).replace(' ', ""));
}

// Takes the whole buffer whatever the stream position, which matters because a finished table
// leaves its stream at offset 32, not at 0. A null reference or a null buffer gives an empty
// array, so a comparison fails where a dereference would crash.
QByteArray Octets(const Ref<IFluxImportExport>& AFlux) {
    return AFlux && AFlux->GetFlux() ? AFlux->GetFlux()->data() : QByteArray();
}

// Walks the order of calls that the other tests reuse: declare the fields, open a record, set the
// values, write the record, then finish to receive the stream.
TEST(DBase, ATableOfTwoFieldsAndOneRecordIsWrittenByteForByte) {
    Ref<IExportTable> table = CreerExportDBase(QStringLiteral("EXP_Cours.dbf"));
    Ref<IChampExportChaine> nom = table->AjouterChampChaine(QStringLiteral("NOM"), 5, QString());
    Ref<IChampExportNum> prix = table->AjouterChampNum(QStringLiteral("PRIX"), 8, 2, QString());
    table->NouvelEnregistrement();
    nom->SetValeur(QStringLiteral("AB"), true);
    prix->SetValeur(-1.5);
    table->EcrireEnregistrement();
    Ref<IFluxImportExport> flux;
    table->Terminer(flux);
    ASSERT_TRUE(flux);
    EXPECT_EQ(flux->GetNom(), QStringLiteral("EXP_Cours.dbf"));
    // The lengths in the header are little-endian and follow from the fields. The header takes 32
    // + 2 * 32 + 2 = 98 bytes (6200), and a record takes 1 + 5 + 8 = 14 bytes (0E00), the first
    // being the deletion flag. The three bytes after 03 are compared as constants too, so the
    // writer must not put the current day there.
    EXPECT_EQ(Octets(flux), Hexa("03 5F041C 01000000 6200 0E00 0000000000000000000000000000000000000000"
                                 "4E4F4D0000000000000000 43 00000000 05 00 0000000000000000000000000000"
                                 "5052495800000000000000 4E 00000000 08 02 0000000000000000000000000000"
                                 "0D00"
                                 "20 4142202020 202020 2D312E3530"
                                 "1A"));
    // The stream is left just after the header rewritten with the final count.
    EXPECT_EQ(flux->GetFlux()->pos(), 32);
}

// Covers both ways to an empty table: finishing at once, and calling Commencer first. Without a
// field the header is 32 + 2 = 34 bytes (2200) and the record length is still 1, for the deletion
// flag alone.
TEST(DBase, TablesWithoutRecordOrWithoutFieldAreTheirHeaderAndTheEndByte) {
    Ref<IExportTable> sansChamp = CreerExportDBase(QStringLiteral("vide.dbf"));
    Ref<IFluxImportExport> flux;
    sansChamp->Terminer(flux);
    EXPECT_EQ(Octets(flux),
              Hexa("035F041C 00000000 2200 0100 0000000000000000000000000000000000000000 0D00 1A"));

    Ref<IExportTable> sansEnregistrement = CreerExportDBase(QStringLiteral("t.dbf"));
    sansEnregistrement->AjouterChampDate(QStringLiteral("JOUR"), 8, QString());
    sansEnregistrement->AjouterChampBool(QStringLiteral("OK"), 1, QString());
    EXPECT_TRUE(sansEnregistrement->Commencer());
    // The same reference is passed again, so the octets read below are those of the second table.
    sansEnregistrement->Terminer(flux);
    const QByteArray octets = Octets(flux);
    // An assertion that stops the test, since the offsets below mean nothing on a file of another
    // size. Here 32 + 64 + 2 + 1 gives 99 bytes.
    ASSERT_EQ(octets.size(), 32 + 2 * 32 + 2 + 1);
    EXPECT_EQ(octets.left(12), Hexa("035F041C 00000000 6200 0A00"));
    // The type letter sits at offset 11 of each 32-byte descriptor, just after the 11 bytes of the
    // name. The descriptors start at 32 and 64.
    EXPECT_EQ(octets.mid(32 + 11, 1), "D");
    EXPECT_EQ(octets.mid(64 + 11, 1), "L");
    EXPECT_EQ(octets.right(3), Hexa("0D00 1A"));
}

// One field per case, declared alone, then set in the one record.
using TypeDeclarer = std::function<std::function<void()>(IExportTable&)>;
// Setting a field takes two steps because fields are declared before the record is opened and set
// after it. Declarer therefore runs on the table first, and the function it answers runs once the
// record is open. The size of Attendu also stands for the field width in the size check, so it
// must hold the padding blanks.
struct CasValeur {
    const char* Nom;
    TypeDeclarer Declarer;  // declares the field, answers its setting
    QByteArray Attendu;     // the record after its deletion flag
};

TEST(DBase, EachKindWritesItsValueAtItsWidth) {
    const TDateTime jour = EncodeDate(2013, 2, 7);
    const TDateTime instant = jour + EncodeTime(13, 45, 30, 250);
    // These helpers capture by value because the functions they answer run after the helper has
    // returned. The inner one keeps its own reference to the field, which holds it until the value
    // is set.
    const auto date = [](uint8_t l, std::function<void(IChampExportDate&)> f) -> TypeDeclarer {
        return [=](IExportTable& t) {
            Ref<IChampExportDate> c = t.AjouterChampDate(QStringLiteral("D"), l, QString());
            return [=] { f(*c); };
        };
    };
    const auto logique = [](uint8_t l, bool v) -> TypeDeclarer {
        return [=](IExportTable& t) {
            Ref<IChampExportBool> c = t.AjouterChampBool(QStringLiteral("L"), l, QString());
            return [=] { c->SetValeur(v); };
        };
    };
    const auto num = [](uint8_t l, uint8_t d, double v) -> TypeDeclarer {
        return [=](IExportTable& t) {
            Ref<IChampExportNum> c = t.AjouterChampNum(QStringLiteral("N"), l, d, QString());
            return [=] { c->SetValeur(v); };
        };
    };
    const auto chaine = [](uint8_t l, const QString& v, bool cp850) -> TypeDeclarer {
        return [=](IExportTable& t) {
            Ref<IChampExportChaine> c = t.AjouterChampChaine(QStringLiteral("C"), l, QString());
            return [=] { c->SetValeur(v, cp850); };
        };
    };
    // The rows that capture jour and instant by reference rely on this table living no longer than
    // the test body. In the numeric rows a value is right-aligned, while an overlong one loses its
    // right end: 12345.678 with 2 decimals is longer than 4 characters and leaves "1234". In the
    // character rows the euro sign has no place in code page 850 and becomes a question mark,
    // whereas the ANSI code page has it at 0x80.
    const std::vector<CasValeur> cas = {
        {"date 0", date(8, [](IChampExportDate& c) { c.SetDate(0); }), "        "},
        {"date negative", date(8, [](IChampExportDate& c) { c.SetDate(-3); }), "        "},
        {"date", date(8, [&](IChampExportDate& c) { c.SetDate(jour); }), "20130207"},
        {"date-time in 8", date(8, [&](IChampExportDate& c) { c.SetDateHeure(instant); }), "20130207"},
        {"date-time in 17", date(17, [&](IChampExportDate& c) { c.SetDateHeure(instant); }),
         "20130207134530250"},
        {"logical", logique(1, true), "T"},
        {"logical wide", logique(2, false), "F "},
        {"numeric", num(8, 2, 3.14159), "    3.14"},
        {"numeric negative", num(8, 2, -1.5), "   -1.50"},
        {"numeric half rounds away from zero", num(4, 0, 2.5), "   3"},
        {"numeric carry", num(6, 2, 9.996), " 10.00"},
        {"numeric rounded from the double held", num(6, 2, 9.995), "  9.99"},
        {"numeric negative rounding to zero", num(5, 2, -0.001), " 0.00"},
        {"numeric small", num(6, 3, 0.0006), " 0.001"},
        {"numeric wider than the field keeps its left", num(4, 2, 12345.678), "1234"},
        {"numeric in exponent beyond 15 digits", num(20, 0, 1e20), "1.00000000000000E+20"},
        {"numeric 15 significant digits", num(20, 3, 1234567890.123456), "      1234567890.123"},
        {"character cut", chaine(5, QStringLiteral("ABCDEFG"), true), "ABCDE"},
        {"character padded", chaine(5, QStringLiteral("AB"), true), "AB   "},
        {"character in code page 850", chaine(5, QStringLiteral("éàç€"), true), "\x82\x85\x87? "},
        {"character in the ANSI code page", chaine(5, QStringLiteral("éàç€"), false), "\xE9\xE0\xE7\x80 "},
    };
    for (const CasValeur& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Each case gets a new table, so its field is the only one and starts right after the
        // deletion flag.
        Ref<IExportTable> table = CreerExportDBase(QStringLiteral("t.dbf"));
        const std::function<void()> ecrire = c.Declarer(*table);
        table->NouvelEnregistrement();
        ecrire();
        table->EcrireEnregistrement();
        Ref<IFluxImportExport> flux;
        table->Terminer(flux);
        const QByteArray octets = Octets(flux);
        // The first record starts at 66: the fixed header, one descriptor and the two bytes that
        // close the header.
        const int debut = 32 + 32 + 2;
        // The two added ones are the deletion flag before the value and the end byte after it.
        ASSERT_EQ(octets.size(), debut + 1 + c.Attendu.size() + 1);
        EXPECT_EQ(octets.mid(debut, 1), " ");
        EXPECT_EQ(octets.mid(debut + 1, c.Attendu.size()), c.Attendu);
    }
}

// Numbers keep at most 15 significant digits, rounded half away from zero from the 17
// digits that hold the double; past 15 digits before the point they go to exponent form.
TEST(DBase, NumbersAreRoundedToFifteenSignificantDigitsAtTheirEdges) {
    struct CasNombre {
        double Valeur;
        int Decimales;
        const char* Attendu;
    };
    // The decimals are rounded in one step from the 17 digits, not from the 15 that are kept.
    // 2.675 is held as 2.6749999999999998 and gives 2.67; going through 15 digits first would make
    // it 2.67500000000000, and then 2.68. The choice of form looks at the value before rounding:
    // 999999999999999.5 has 15 digits before the point and stays fixed although it carries to 16,
    // while 1e15, which has 16 from the start, goes to exponent form.
    const CasNombre cas[] = {
        {0.0, 2, "0.00"},
        {-0.0, 0, "0"},
        {-0.004, 2, "0.00"},  // rounds to zero: no sign
        {-0.005, 2, "-0.01"},
        {0.006, 2, "0.01"},  // the carry makes the first digit
        {1e-300, 2, "0.00"},
        {0.95, 0, "1"},
        {-2.5, 0, "-3"},
        {2.675, 2, "2.67"},                 // the double is 2.67499999...
        {0.1, 18, "0.100000000000000000"},  // 15 digits kept, zeros after
        {-1, 19, "-1.000000000000000000"},  // at most 18 decimals
        {1.5, -1, "2"},                     // negative decimals count as none
        {123456789012.345678, 5, "123456789012.34600"},
        {999999999999999.4, 0, "999999999999999"},
        {999999999999999.5, 0, "1000000000000000"},  // a carry past 15 digits stays fixed
        {999999999999999.5, 2, "1000000000000000.00"},
        {1e15, 0, "1.00000000000000E+15"},  // 16 digits before the point
        {-12345678901234567.0, 2, "-1.23456789012346E+16"},
        {9.999999999999999e20, 0, "1.00000000000000E+21"},  // the carry moves the exponent
        {1e100, 0, "1.00000000000000E+100"},
        {9.999999999999999e16, 0, "1.00000000000000E+17"},
        {123456789012345.625, 3, "123456789012346.000"},  // a tie at the 18th digit
        {0.000001234, 9, "0.000001234"},
        {5e-324, 2, "0.00"},  // the smallest double
        {std::numeric_limits<double>::quiet_NaN(), 2, "NAN"},
        {std::numeric_limits<double>::infinity(), 2, "INF"},
        {-std::numeric_limits<double>::infinity(), 2, "-INF"},
    };
    for (const CasNombre& c : cas) {
        SCOPED_TRACE(testing::Message() << c.Valeur << " with " << c.Decimales);
        // The caller supplies the buffer, sized by the constant of the class.
        char texte[TChampDBaseNum::kTailleNombreMax];
        const int n = TChampDBaseNum::FormaterNombre(c.Valeur, c.Decimales, texte);
        // The text is delimited by the returned length, so the test does not count on a
        // terminating zero.
        EXPECT_EQ(std::string_view(texte, size_t(n)), c.Attendu);
    }
}

// Uses three fields of which only the first is ever set, so the record bytes show what the others
// hold when nobody writes them.
TEST(DBase, NamesAreCutInTheDescriptorButDescribedInFullAndUnsetFieldsStayBlank) {
    Ref<IExportTable> table = CreerExportDBase(QStringLiteral("EXP_Salles_2.dbf"));
    Ref<IChampExportChaine> nom =
        table->AjouterChampChaine(QStringLiteral("ABCDEFGHIJKLM"), 3, QStringLiteral("le nom"));
    table->AjouterChampNum(QStringLiteral("CAPACITE"), 4, 0, QStringLiteral("places"));
    table->AjouterChampDate(QStringLiteral("Début"), 8, QString());
    for (const char* v : {"X", "Y"}) {
        table->NouvelEnregistrement();
        nom->SetValeur(QString::fromLatin1(v), false);
        table->EcrireEnregistrement();
    }
    Ref<IFluxImportExport> flux;
    table->Terminer(flux);
    const QByteArray octets = Octets(flux);
    // The record count is a 4-byte little-endian number at offset 4.
    EXPECT_EQ(octets.mid(4, 4), Hexa("02000000"));
    // Thirteen letters are cut to ten, which leaves a zero in the 11-byte name before the type
    // letter. The explicit length is needed because the literal contains that zero.
    EXPECT_EQ(octets.mid(32, 12), QByteArray("ABCDEFGHIJ\0C", 12));
    // The literal is split after \xE9 because the b of "but" is a hexadecimal digit and would
    // otherwise be read as part of the escape.
    EXPECT_EQ(octets.mid(96, 12), QByteArray("D\xE9"
                                             "but\0\0\0\0\0\0D",
                                             12));  // the ANSI name
    // The records start at 32 + 96 + 2 = 130, and each takes 1 + 3 + 4 + 8 = 16 bytes. After the
    // flag and the letter, 14 blanks remain: 2 that pad the name and 12 for the two unset fields.
    const int debut = 32 + 3 * 32 + 2;
    EXPECT_EQ(octets.mid(debut, 2 * 16), " X" + QByteArray(14, ' ') + " Y" + QByteArray(14, ' '));
    // The first column is the file name without its EXP_ prefix and its extension, on the heading
    // line only. The field lines leave it empty and give the uncut name, and a field declared
    // without a description ends with an empty column.
    EXPECT_EQ(flux->GetDescription(), QStringLiteral("Salles_2; Nom; Genre; Description\r\n"
                                                     "; ABCDEFGHIJKLM; Chaîne de Caractère; le nom\r\n"
                                                     "; CAPACITE; Numérique; places\r\n"
                                                     "; Début; Date; \r\n"));
    EXPECT_EQ(flux->GetReel(), 0);
    // The writer handed its table out and holds nothing any more.
    EXPECT_THROW(table->NouvelEnregistrement(), EDBError);
}

// The third argument of AccederValeur gives the direction: true stores texte in the record, false
// replaces texte with what the record holds. Both fields are stored before either is read, so a
// field spilling over its neighbour would show.
TEST(DBase, TheFileModelReadsBackWhatItWrote) {
    Ref<TFichierDBase> fichier(Creer<TFichierDBase>(QStringLiteral("t.dbf")));
    TInfoChampDBase* c = fichier->CreerChamp(QStringLiteral("C"), gcdChaine, 6, 0, QString());
    TInfoChampDBase* n = fichier->CreerChamp(QStringLiteral("N"), gcdNum, 6, 1, QString());
    fichier->ViderEnregistrement();
    QString texte = QStringLiteral(" é\t");
    fichier->AccederValeur(*c, true, texte, true);
    texte = QStringLiteral("  2.5 ");
    fichier->AccederValeur(*n, true, texte, true);
    fichier->AccederValeur(*c, false, texte, true);
    // A character value comes back without its blanks at either end, the tab included.
    EXPECT_EQ(texte, QStringLiteral("é"));
    fichier->AccederValeur(*n, false, texte, true);
    // The number was given as text and is not laid out again: its two leading blanks survive and
    // only the trailing one goes. Aligned afresh on 6 characters, it would have had three.
    EXPECT_EQ(texte, QStringLiteral("  2.5"));
}

// --- The engine's target

// A name and an address whose town is a sub-field of its composite.
class ExportAdresses : public TExport {
public:
    // These pointers own nothing: the fields are handed over as unique pointers in DeclarerChamps.
    // They are kept so that each row can write its values straight into the fields.
    TChampExportString* Nom = nullptr;
    TChampExportString* Ville = nullptr;
    std::vector<std::pair<QString, QString>> Donnees;

    void DeclarerChamps() override {
        Nom = AjouterChamp(
            std::make_unique<TChampExportString>(QStringLiteral("NOM"), QStringLiteral("Nom"), false));
        std::vector<std::unique_ptr<TChampImportExport>> sous;
        sous.push_back(
            std::make_unique<TChampExportString>(QStringLiteral("VILLE"), QStringLiteral("Ville"), false));
        auto adresse = AjouterChamp(TChampImportExport::CreateComposite<TChampExportComposite>(
            std::move(sous), QStringLiteral("ADRESSE"), QStringLiteral("Adresse"), false));
        // The sub-field was moved into its composite, so its pointer is fetched back by key. The
        // cast is right because VILLE was created just above with this type.
        Ville = static_cast<TChampExportString*>(adresse->GetSousChamp(u"VILLE"));
    }
    // Resetting the counter makes each run start again from the first row.
    void InitialiserExport(TCibleExport&) override { FCptData = 0; }
    // Loads one row into the fields and answers true, or answers false without touching them once
    // the rows are used up. An empty Donnees therefore ends the export at the first call.
    bool ProchainTupleExport(TCibleExport&, TCorrespondanceExport&) override {
        if (FCptData >= int(Donnees.size())) return false;
        Nom->FVal = Donnees[size_t(FCptData)].first;
        Ville->FVal = Donnees[size_t(FCptData)].second;
        ++FCptData;
        return true;
    }
};

TEST(DBase, TheEngineTargetWritesCharacterColumnsAndASubFieldTakesItsCompositeWidth) {
    auto exportation = TImportExport::Creer<ExportAdresses>();
    exportation->Donnees = {{QStringLiteral("Dupont-Martin"), QStringLiteral("Nîmes")},
                            {QStringLiteral("Li"), QString()}};
    exportation->SetNombreTuple(-1);
    TCorrespondanceExport corresp(QStringLiteral("Adresses"));
    // Nom and Ville are already set here because creating the export has declared its fields;
    // nothing else in the test does so.
    corresp.AjouterChampAExporter(exportation->Nom);
    corresp.AjouterChampAExporter(exportation->Ville);
    TOptionsFormatImportExport options;
    QBuffer flux;
    flux.open(QIODevice::ReadWrite);
    TCibleExportDBase cible(&flux, &options);
    // Widths are looked up by field key, and VILLE has no entry of its own, so it takes the 4 of
    // ADRESSE. The record is then 1 + 6 + 4 = 11 bytes (0B00).
    cible.SetTableLongueur({{QStringLiteral("NOM"), {}, QStringLiteral("Nom"), 6},
                            {QStringLiteral("ADRESSE"), {}, QStringLiteral("Adresse"), 4}});
    EXPECT_EQ(exportation->LancerExport(cible, corresp, nullptr, {}), 2);
    // The columns bear the labels Nom and Ville, not the keys. "Dupont-Martin" is cut to "Dupont"
    // and "Nîmes" to "Nîme", with î as 8C in code page 850. In the second record the empty town is
    // four blanks.
    EXPECT_EQ(flux.data(), Hexa("03 5F041C 02000000 6200 0B00 0000000000000000000000000000000000000000"
                                "4E6F6D0000000000000000 43 00000000 06 00 0000000000000000000000000000"
                                "56696C6C65000000000000 43 00000000 04 00 0000000000000000000000000000"
                                "0D00"
                                "20 447570 6F6E74 4E8C6D65"
                                "20 4C6920202020 20202020"
                                "1A"));
}

// --- The collection of named files

class FluxNomme : public TObjetInterfacable, public IFluxImportExport {
    ORV_INTERFACES(TObjetInterfacable, IFluxImportExport)
public:
    explicit FluxNomme(QString ANom) : TObjetInterfacable(true), FNom(std::move(ANom)) {}
    QString GetDescription() override { return {}; }
    QString GetNom() override { return FNom; }
    // The collection is tested on names alone, so its items need no content.
    QBuffer* GetFlux() override { return nullptr; }
    double GetReel() override { return 0; }

private:
    QString FNom;
};

Ref<IFluxImportExport> Flux(const char16_t* ANom) {
    return Ref<IFluxImportExport>(Creer<FluxNomme>(QString::fromUtf16(ANom)));
}

// Five streams are offered and four kept: a name that differs from a stored one only by ASCII case
// is refused with false, and the first stream stays.
TEST(CollectionFlux, KeysFoldOnlyAsciiCaseAndEnumerationKeepsTheOrderOfAdding) {
    Ref<ICollectionFluxImportExport> collection(Creer<TCollectionFluxImportExport>());
    EXPECT_TRUE(collection->Ajouter(Flux(u"Salles.dbf")));
    EXPECT_TRUE(collection->Ajouter(Flux(u"Cours.dbf")));
    EXPECT_TRUE(collection->Ajouter(Flux(u"élèves.dbf")));
    EXPECT_FALSE(collection->Ajouter(Flux(u"SALLES.DBF")));
    EXPECT_TRUE(collection->Ajouter(Flux(u"ÉLÈVES.dbf")));  // accented capitals are another key
    EXPECT_EQ(collection->GetNombre(), 4);

    EXPECT_TRUE(collection->Contient(QStringLiteral("cours.DBF")));
    // Folding leaves É and è as they are, so this mixed name matches neither élèves.dbf nor
    // ÉLÈVES.dbf.
    EXPECT_FALSE(collection->Contient(QStringLiteral("Élèves.dbf")));
    // The name comes back as it was spelled when added, not as it was asked for or folded.
    EXPECT_EQ(collection->GetFluxParNom(QStringLiteral("sAlLeS.dbf"))->GetNom(),
              QStringLiteral("Salles.dbf"));
    EXPECT_FALSE(collection->GetFluxParNom(QStringLiteral("absent")));

    QStringList ordre;
    // The enumerator starts before the first item, so MoveNext comes before each Current.
    auto e = collection->GetEnumerator();
    while (e->MoveNext()) ordre << e->Current()->GetNom();
    EXPECT_EQ(ordre, QStringList({u"Salles.dbf"_qs, u"Cours.dbf"_qs, u"élèves.dbf"_qs, u"ÉLÈVES.dbf"_qs}));

    EXPECT_EQ(collection->GetFlux(1)->GetNom(), QStringLiteral("Cours.dbf"));
    // An index equal to the count answers a null reference, whereas a negative one throws.
    EXPECT_FALSE(collection->GetFlux(4));
    EXPECT_THROW(collection->GetFlux(-1), ERangeError);
}

}  // namespace
}  // namespace orv
