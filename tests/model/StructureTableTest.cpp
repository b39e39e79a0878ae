/*
 * Checks how a table description turns columns and values into SQL text for three dialects, and
 * how its columns, keys and indexes are found again. A column is handed to a TStructureTable,
 * which passes its dialect on to it; it then takes a value through SetValeur and gives back its
 * declaration and its literal. TDictionnaireStructureChamp sits on top of a table and finds
 * columns by name, row after row, remembering the order of the names asked. The remaining tests
 * cover the conversion of colours to RGB and the currency texts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "foundation/runtime/DateHeure.h"
#include "model/sql/StructureTable.h"

using namespace orv;

namespace {

using FS = TypeFormatSpecifiqueSQL;

// One row of the table of cases: how to make a column, how to fill it, and the two texts expected
// from it.
struct CasColonneSQL {
    const char* nom;
    FS dialecte;
    // A function and not a column, because the table takes ownership of what it is given: the
    // column is made when the case runs.
    std::function<std::unique_ptr<TStructureChamp>()> creer;
    // Receives the base class, so the type of the argument given to SetValeur picks the overload.
    // Hence the u suffixes and int32_t casts in the cases.
    std::function<void(TStructureChamp&)> remplir;
    const char16_t* declaration;
    const char16_t* valeur;
};

// Adds a day count and a fraction of a day, 08:30 being 8.5 / 24, so that both the date and the
// time have to appear in the text.
TDateTime MatinDu7Fevrier2013() {
    return EncodeDate(2013, 2, 7) + EncodeTime(8, 30, 0, 0);
}

// Captures the constructor arguments by copy, since the function runs long after the call that
// made it. The name COL is the same in all cases, as neither text contains it.
template <class C, class... A>
std::function<std::unique_ptr<TStructureChamp>()> ColonneEssai(A... a) {
    return [=] { return std::make_unique<C>(QStringLiteral("COL"), a...); };
}

}  // namespace

TEST(StructureTable, EachColumnKindDeclaresItselfAndWritesItsValueInEachDialect) {
    // The weeks are added out of order, 40 first; the text has to list them ascending and on two
    // digits, as '01,02,40'.
    TypeDomaine semaines;
    semaines.AjouterSemaine(40);
    semaines.AjouterSemaine(1);
    semaines.AjouterSemaine(2);
    // Rules shown by the cases: an apostrophe is doubled in each dialect, a backslash in MySQL
    // alone. A reference of 0 is written NULL, while a plain cardinal of 0 stays 0. A colour is
    // written in decimal after conversion to RGB: 0x00FF8000 gives 16744448, and the system colour
    // 0xFF00000F becomes 0xF0F0F0, or 15790320.
    const CasColonneSQL cas[] = {
        {"texte avec apostrophe", FS::FSSQL_Aucun, ColonneEssai<TStructureChampChaine>(30),
         [](auto& c) { c.SetValeur(u"O'Neil"); }, u"VARCHAR (30)", u"'O''Neil'"},
        {"antislash MySQL", FS::FSSQL_MySQL, ColonneEssai<TStructureChampChaine>(30),
         [](auto& c) { c.SetValeur(u"C:\\temp"); }, u"VARCHAR (30)", u"'C:\\\\temp'"},
        {"antislash ailleurs", FS::FSSQL_Oracle, ColonneEssai<TStructureChampChaine>(30),
         [](auto& c) { c.SetValeur(u"C:\\temp"); }, u"VARCHAR (30)", u"'C:\\temp'"},
        {"antislash et apostrophe MySQL", FS::FSSQL_MySQL, ColonneEssai<TStructureChampChaine>(10),
         [](auto& c) { c.SetValeur(u"a\\'b"); }, u"VARCHAR (10)", u"'a\\\\''b'"},
        {"apostrophes et antislash aux bords MySQL", FS::FSSQL_MySQL, ColonneEssai<TStructureChampChaine>(10),
         [](auto& c) { c.SetValeur(u"'a''\\"); }, u"VARCHAR (10)", u"'''a''''\\\\'"},
        {"texte vide", FS::FSSQL_Aucun, ColonneEssai<TStructureChampChaine>(10),
         [](auto& c) { c.SetValeur(u""); }, u"VARCHAR (10)", u"''"},
        {"cardinal MySQL", FS::FSSQL_MySQL, ColonneEssai<TStructureChampCardinal>(),
         [](auto& c) { c.SetValeur(4000000000u); }, u"INTEGER UNSIGNED", u"4000000000"},
        {"cardinal Oracle", FS::FSSQL_Oracle, ColonneEssai<TStructureChampCardinal>(),
         [](auto& c) { c.SetValeur(7u); }, u"INTEGER", u"7"},
        {"référence nulle", FS::FSSQL_Aucun, ColonneEssai<TStructureChampReference>(),
         [](auto& c) { c.SetValeur(0u); }, u"INTEGER", u"NULL"},
        {"référence", FS::FSSQL_MySQL, ColonneEssai<TStructureChampReference>(),
         [](auto& c) { c.SetValeur(12u); }, u"INTEGER UNSIGNED", u"12"},
        {"entier négatif", FS::FSSQL_MySQL, ColonneEssai<TStructureChampInteger>(),
         [](auto& c) { c.SetValeur(-42); }, u"INTEGER", u"-42"},
        {"entier le plus petit", FS::FSSQL_Aucun, ColonneEssai<TStructureChampInteger>(),
         [](auto& c) { c.SetValeur(int32_t(INT32_MIN)); }, u"INTEGER", u"-2147483648"},
        {"cardinal nul", FS::FSSQL_Aucun, ColonneEssai<TStructureChampCardinal>(),
         [](auto& c) { c.SetValeur(0u); }, u"INTEGER", u"0"},
        {"réel", FS::FSSQL_Aucun, ColonneEssai<TStructureChampDouble>(), [](auto& c) { c.SetValeur(2.5); },
         u"DOUBLE PRECISION", u"2.5"},
        {"réel MySQL", FS::FSSQL_MySQL, ColonneEssai<TStructureChampDouble>(),
         [](auto& c) { c.SetValeur(-0.125); }, u"DOUBLE PRECISION", u"-0.125"},
        {"date Oracle", FS::FSSQL_Oracle, ColonneEssai<TStructureChampDate>(),
         [](auto& c) { c.SetValeur(MatinDu7Fevrier2013()); }, u"DATE",
         u"To_Date('2013-02-07 08:30:00', 'YYYY-MM-DD HH24:MI:SS')"},
        {"date MySQL", FS::FSSQL_MySQL, ColonneEssai<TStructureChampDate>(),
         [](auto& c) { c.SetValeur(MatinDu7Fevrier2013()); }, u"DATETIME", u"'2013-02-07 08:30:00'"},
        {"booléen vrai", FS::FSSQL_Aucun, ColonneEssai<TStructureChampBoolean>(),
         [](auto& c) { c.SetValeur(true); }, u"VARCHAR (3)", u"'oui'"},
        {"booléen faux", FS::FSSQL_Oracle, ColonneEssai<TStructureChampBoolean>(),
         [](auto& c) { c.SetValeur(false); }, u"VARCHAR (3)", u"'non'"},
        {"booléen à textes", FS::FSSQL_Aucun,
         ColonneEssai<TStructureChampBoolean>(5, QStringLiteral("faux"), QStringLiteral("vrai")),
         [](auto& c) { c.SetValeur(true); }, u"VARCHAR (5)", u"'vrai'"},
        {"domaine", FS::FSSQL_MySQL, ColonneEssai<TStructureChampDomaine>(),
         [=](auto& c) { c.SetValeur(semaines); }, u"VARCHAR (160)", u"'01,02,40'"},
        {"domaine vide", FS::FSSQL_Aucun, ColonneEssai<TStructureChampDomaine>(),
         [](auto& c) { c.SetValeur(TypeDomaine()); }, u"VARCHAR (160)", u"''"},
        {"ensemble d'entiers", FS::FSSQL_Aucun, ColonneEssai<TStructureChampEnsembleInteger>(),
         [](auto& c) {
             // Given unsorted; the text comes out in ascending order, negative numbers first.
             c.SetValeur(TypeEnsembleInteger{12, -3, 7});
         },
         u"TEXT", u"'-3,7,12'"},
        {"ensemble d'entiers MySQL", FS::FSSQL_MySQL, ColonneEssai<TStructureChampEnsembleInteger>(),
         [](auto& c) { c.SetValeur(TypeEnsembleInteger{5}); }, u"LONGTEXT", u"'5'"},
        {"couleur", FS::FSSQL_Aucun, ColonneEssai<TStructureChampCouleur>(),
         [](auto& c) { c.SetValeur(int32_t(0x00FF8000)); }, u"INTEGER", u"16744448"},
        {"couleur système", FS::FSSQL_MySQL, ColonneEssai<TStructureChampCouleur>(),
         [](auto& c) { c.SetValeur(int32_t(0xFF00000F)); }, u"INTEGER", u"15790320"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TStructureTable table(c.dialecte);
        // The column has to join the table before its texts are read, because the dialect is the
        // table's and the factory was not given one.
        TStructureChamp* champ = table.AjouterChamp(c.creer());
        c.remplir(*champ);
        EXPECT_EQ(champ->GetDeclaration(), QString::fromUtf16(c.declaration));
        EXPECT_EQ(champ->GetValeur(), QString::fromUtf16(c.valeur));
        // Set after the first reading: the declaration is built on demand, and the constraint adds
        // a suffix without altering the type.
        champ->SetNullInterdit(true);
        EXPECT_EQ(champ->GetDeclaration(), QString::fromUtf16(c.declaration) + QStringLiteral(" NOT NULL"));
    }
}

// The dictionary tries each name against the one asked at its place in the row before:
// rows that name other columns, in another order, or from a buffer the caller reuses
// still get the column of the name they ask.
TEST(StructureTable, TheDictionaryAnswersTheColumnNamedWhateverTheRowsBefore) {
    TStructureTable table(FS::FSSQL_Aucun);
    for (const char* nom : {"A", "B", "C"})
        table.AjouterChamp<TStructureChampCardinal>(QString::fromLatin1(nom));
    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(table);
    // A buffer of the test's own, read in place by the string below: fromRawData copies nothing,
    // so writing to the buffer changes the text of the string without any assignment.
    char16_t tampon[2] = {u'B', 0};
    const QString reutilise = QString::fromRawData(reinterpret_cast<const QChar*>(tampon), 1);
    // Asks for the names of one row in order and compares the answers with a direct search in the
    // table, which also gives the expected null for an unknown name.
    const auto verifier = [&](std::initializer_list<QString> ALigne) {
        // Goes back to the first place, so that the names of this row are tried against those of
        // the row before.
        champs.DebutLigne();
        for (const QString& nom : ALigne) {
            SCOPED_TRACE(nom.toStdString());
            EXPECT_EQ(champs.GetItem(nom), table.GetChampDepuisNom(nom));
        }
    };
    // The first row has nothing to lean on; the second, identical, is the case where each name is
    // met at its expected place.
    verifier({u"A"_qs, u"B"_qs, u"C"_qs});
    verifier({u"A"_qs, u"B"_qs, u"C"_qs});
    verifier({u"B"_qs, u"A"_qs});
    // X exists nowhere: it has to give null and must not disturb the C that follows it.
    verifier({u"A"_qs, u"X"_qs, u"C"_qs});
    verifier({u"A"_qs, reutilise, u"C"_qs});
    // The same string now reads "C" in the place where it read "B" a row earlier. A dictionary
    // that compared addresses, or kept the caller's characters instead of its own copy, would
    // answer with column B.
    tampon[0] = u'C';
    verifier({u"A"_qs, reutilise});
    verifier({u"C"_qs});

    TStructureChampCardinal autreB(u"B"_qs);
    // Takes over the name B after rows have been remembered: the old column must not come back
    // through the remembered order. The dictionary holds the address alone, as this column belongs
    // to no table.
    champs.Add(&autreB);
    champs.DebutLigne();
    EXPECT_EQ(champs.GetItem(u"A"_qs), table.GetChampDepuisNom(u"A"));
    EXPECT_EQ(champs.GetItem(u"B"_qs), &autreB);
    // Without rows started, the names go on being found.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(champs.GetItem(u"C"_qs), table.GetChampDepuisNom(u"C"));
}

TEST(StructureTable, OracleTextsCarryLineBreaksAsBackslashN) {
    for (FS dialecte : {FS::FSSQL_Aucun, FS::FSSQL_MySQL, FS::FSSQL_Oracle}) {
        TStructureTable table(dialecte);
        auto* champ = table.AjouterChamp<TStructureChampChaine>(QStringLiteral("MEMO"), 255);
        // Holds a CR LF pair and two apostrophes, so the line break and the quotes are handled in
        // the same text.
        champ->SetValeur(QStringLiteral("l'un\r\nl'autre"));
        // MySQL's client reads a script by lines and would drop the CR: its own escapes.
        const QString attendu = dialecte == FS::FSSQL_Oracle  ? QStringLiteral("'l''un\\nl''autre'")
                                : dialecte == FS::FSSQL_MySQL ? QStringLiteral("'l''un\\r\\nl''autre'")
                                                              : QStringLiteral("'l''un\r\nl''autre'");
        // Oracle gets one backslash and n for the whole pair, MySQL one escape for each of the two
        // characters, and the neutral dialect keeps the raw line break.
        EXPECT_EQ(champ->GetValeur(), attendu) << int(dialecte);
    }
}

TEST(StructureTable, AColumnKeepsItsValueWhenGivenAnotherType) {
    TStructureTable table(FS::FSSQL_Aucun);
    auto* cardinal = table.AjouterChamp<TStructureChampCardinal>(QStringLiteral("N"));
    auto* texte = table.AjouterChamp<TStructureChampChaine>(QStringLiteral("T"), 10);
    auto* couleur = table.AjouterChamp<TStructureChampCouleur>(QStringLiteral("C"));
    cardinal->SetValeur(5u);
    texte->SetValeur(u"garde");
    couleur->SetValeur(255);
    // Calls the setters of the other types; the letter names the one to skip because it is the
    // column's own: s for text, c for cardinal, i for integer. The last four calls need no test,
    // as none of the three columns takes those types.
    const auto autresQue = [](TStructureChamp* c, char garde) {
        if (garde != 's') c->SetValeur(QStringLiteral("autre"));
        if (garde != 'c') c->SetValeur(9u);
        if (garde != 'i') c->SetValeur(-1);
        c->SetValeur(true);
        c->SetValeur(1.5);
        c->SetValeur(cDomainePlein);
        c->SetValeur(TypeEnsembleInteger{1});
    };
    autresQue(cardinal, 'c');
    autresQue(texte, 's');
    autresQue(couleur, 'i');
    // Each column still gives the value set before the calls: a setter of a foreign type is
    // ignored, with neither conversion nor exception.
    EXPECT_EQ(cardinal->GetValeur(), QStringLiteral("5"));
    EXPECT_EQ(texte->GetValeur(), QStringLiteral("'garde'"));
    EXPECT_EQ(couleur->GetValeur(), QStringLiteral("255"));
}

// A colour whose high byte is 0x80 or 0xFF is a system colour, and its low byte is the place in
// the table. Place 0x0F therefore gives 0xF0F0F0 here under the older flag, as it does under 0xFF
// in the column cases.
TEST(StructureTable, SystemColoursComeFromTheFixedTable) {
    struct {
        TColor couleur;
        TColor rgb;
    } const cas[] = {
        {TColor(0x8000000F), 0xF0F0F0},  // button face, older system flag
        {TColor(0xFF000005), 0xFFFFFF},  // window
        {TColor(0xFF000008), 0},         // window text
        {TColor(0xFF000018), 0xE1FFFF},  // tooltip background
        {TColor(0xFF0000FE), 0},         // past the table
        {0x000000FF, 0x0000FF},          // plain red stays itself
    };
    for (const auto& c : cas) EXPECT_EQ(CouleurEnRGB(c.couleur), c.rgb) << std::hex << c.couleur;
}

TEST(StructureTable, ColumnsAreFoundByNameCaseIgnoredAndByIndexWithinBounds) {
    TStructureTable table(FS::FSSQL_MySQL);
    table.SetNomTable(QStringLiteral("ORV_ESSAI"));
    auto* ident = table.AjouterChamp<TStructureChampCardinal>(QStringLiteral("IDENT"));
    auto* nom = table.AjouterChamp<TStructureChampChaine>(QStringLiteral("NOMÉLÈVE"), 40);
    EXPECT_EQ(nom->FormatSQL(), FS::FSSQL_MySQL);
    EXPECT_EQ(table.NombreChamps(), 2);
    // Ignoring case has to work on É and È too, which a comparison limited to ASCII would miss.
    EXPECT_EQ(table.GetChampDepuisNom(u"nomélève"), nom);
    EXPECT_EQ(table.GetChampDepuisNom(u"NOMELEVE"), nullptr);  // accents count
    EXPECT_EQ(table.GetChampDepuisIndex(0), ident);
    // With two columns the indexes are 0 and 1; one past the end or a negative one gives null
    // instead of raising.
    EXPECT_EQ(table.GetChampDepuisIndex(2), nullptr);
    EXPECT_EQ(table.GetChampDepuisIndex(-1), nullptr);

    table.SetContraintePK(
        std::make_unique<TStructureContraintePK>(QStringLiteral("PK_A"), std::vector<TStructureChamp*>{nom}));
    // A table has one primary key: this second call replaces PK_A, as the name read back shows.
    table.SetContraintePK(std::make_unique<TStructureContraintePK>(QStringLiteral("PK_ORV_ESSAI"),
                                                                   std::vector<TStructureChamp*>{ident}));
    ASSERT_NE(table.ContraintePK(), nullptr);
    EXPECT_EQ(table.ContraintePK()->Nom(), QStringLiteral("PK_ORV_ESSAI"));
    EXPECT_EQ(table.ContraintePK()->GetChamp(0), ident);
    EXPECT_EQ(table.ContraintePK()->GetChamp(1), nullptr);

    // The foreign key takes plain pointers to this table and its column, so both have to exist as
    // long as the key is used.
    TStructureTable cible(FS::FSSQL_MySQL);
    auto* identCible = cible.AjouterChamp<TStructureChampCardinal>(QStringLiteral("IDENT"));
    auto* ref = table.AjouterChamp<TStructureChampReference>(QStringLiteral("CIBLE"));
    // Argument order matters: the column referred to, its table, then the column of this table
    // that holds the reference.
    table.AjouterContrainteFK(
        std::make_unique<TStructureContrainteFK>(QStringLiteral("FK_ESSAICIBLE"), identCible, &cible, ref));
    table.AjouterIndex(std::make_unique<TStructureIndex>(QStringLiteral("IX_ORV_ESSAI"), true,
                                                         std::vector<TStructureChamp*>{nom, ident}));
    EXPECT_EQ(table.GetContrainteFK(0)->TableFK(), &cible);
    EXPECT_EQ(table.GetContrainteFK(0)->ChampFK(), identCible);
    EXPECT_EQ(table.GetContrainteFK(0)->Champ(), ref);
    EXPECT_EQ(table.GetContrainteFK(1), nullptr);
    // A key added by AjouterContrainteFK is not counted among the ALTER ones, which are kept
    // apart.
    EXPECT_EQ(table.NombreContraintesAlterFK(), 0);
    EXPECT_TRUE(table.GetIndex(0)->Unique());
    EXPECT_EQ(table.GetIndex(0)->NombreChamps(), 2);
    // An index keeps its columns in the order given, name then ident, and not in the order of the
    // table.
    EXPECT_EQ(table.GetIndex(0)->GetChamp(1), ident);
}

TEST(StructureTable, TheDictionaryReachesColumnsByExactNameAndKeepsTheLastOfAName) {
    TStructureTable table(FS::FSSQL_Aucun);
    auto* a = table.AjouterChamp<TStructureChampInteger>(QStringLiteral("A"));
    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(table);
    EXPECT_EQ(champs.GetItem(QStringLiteral("A")), a);
    EXPECT_EQ(champs.GetItem(QStringLiteral("B")), nullptr);
    // The table accepts a second column of the same name. It joins after AjouterColonnes has run,
    // so it is given to the dictionary by Add, where it takes the place of the first.
    auto* autreA = table.AjouterChamp<TStructureChampInteger>(QStringLiteral("A"));
    champs.Add(autreA);
    EXPECT_EQ(champs.GetItem(QStringLiteral("A")), autreA);
}

TEST(StructureTable, CurrencyTextsOfHourlyCosts) {
    const struct {
        uint8_t code;
        const char16_t* texte;
    } cas[] = {{0, u"€"},   {1, u"$"}, {2, u"£"},   {3, u"euro"},
               {4, u"CHF"}, {5, u""},  {128, u"€"}, {132, u"CHF"}};
    for (const auto& c : cas) EXPECT_EQ(DeviseEnTexte(c.code), QString::fromUtf16(c.texte)) << int(c.code);
}
