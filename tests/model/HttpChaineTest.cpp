/*
 * Checks the conversions between the server's values and the texts exchanged with the web front
 * end, in both directions and mostly through tables of input and expected result. Readers seldom
 * report a fault: numbers, dates and reals fall back to zero, sets may keep what came before the
 * fault, and a colour throws. The decoders cut a text piece by piece, each call shortening the
 * text for the next. The last tests cover the mapping between resource kinds, spaces and tabs,
 * then compare the short week form with the week set's own text over generated values.
 */
#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <functional>

#include "foundation/runtime/Exception.h"
#include "model/parameters/GenreRessource.h"
#include "model/values/HttpChaine.h"
#include "model/values/TypesHttp.h"

using namespace orv;

namespace {

using H = THttpChaine;

QString EnsembleEnTexte(const TypeEnsembleCardinal& AEnsemble) {
    return H::EnsembleCardinalToString(AEnsemble);
}

TypeEnsembleHttp PetitEnsemble(std::initializer_list<int64_t> AElements) {
    return TypeEnsembleHttp(AElements);
}

// Lists the elements by asking for each one in turn, so the reading tests do not depend on
// TypeEnsembleToString, which has rules of its own about what it leaves out.
QString PetitEnsembleEnListe(const TypeEnsembleHttp& AEnsemble) {
    QStringList r;
    for (int e = 0; e <= 87; ++e)
        if (AEnsemble.Contient(e)) r << QString::number(e);
    return r.join(u',');
}

// Builds the expected week sets from plain numbers, without going through the text forms under
// test.
TypeDomaine Semaines(std::initializer_list<unsigned> ASemaines) {
    TypeDomaine d;
    for (unsigned s : ASemaines) d.AjouterSemaine(s);
    return d;
}

}  // namespace

// One row per vector: what the front end sends or expects, and what the server makes of it.
TEST(HttpChaine, ReadsAndWritesEveryValueTheWayTheFrontEndDoes) {
    const TDateTime mars5 = EncodeDate(2013, 3, 5);
    const TDateTime mars5a14h07 = ComposerDateHeure(mars5, EncodeTime(14, 7, 9, 0));
    // Each row holds a function, so its conversion runs in the loop at the end under its own
    // label. Padding puts zeros before the whole text, sign included: -5 over 4 characters gives
    // 00-5. Read as a signed integer, 4294967295 keeps its 32 bits and becomes -1. A colour number
    // holds red in its lowest byte, so 0x302010 is written in the order 10, 20, 30.
    const struct {
        const char* nom;
        std::function<QString()> obtenu;
        const char16_t* attendu;
    } cas[] = {
        {"cardinal padded", [] { return H::CardinalToString(7, 3); }, u"007"},
        {"cardinal longer than the width", [] { return H::CardinalToString(1234, 2); }, u"1234"},
        {"largest cardinal", [] { return H::CardinalToString(4294967295u, 0); }, u"4294967295"},
        {"negative integer padded", [] { return H::IntegerToString(-5, 4); }, u"00-5"},
        {"hexadecimal cardinal", [] { return QString::number(H::StringToCardinal(u"$1F")); }, u"31"},
        {"negative cardinal", [] { return QString::number(H::StringToCardinal(u"-3")); }, u"0"},
        {"unreadable cardinal", [] { return QString::number(H::StringToCardinal(u"abc")); }, u"0"},
        {"cardinal past 32 bits", [] { return QString::number(H::StringToCardinal(u"4294967296")); }, u"0"},
        {"integer keeps its low bits", [] { return QString::number(H::StringToInteger(u"4294967295")); },
         u"-1"},
        {"boolean True", [] { return H::BooleanToString(H::StringToBoolean(u"True")); }, u"true"},
        {"boolean 1", [] { return H::BooleanToString(H::StringToBoolean(u"1")); }, u"true"},
        {"boolean yes", [] { return H::BooleanToString(H::StringToBoolean(u"yes")); }, u"false"},
        {"boolean oui", [] { return H::BooleanToString(H::StringToBoolean(u"oui")); }, u"false"},
        {"one and a half", [] { return H::DoubleToString(1.5); }, u"1,5"},
        {"a quarter", [] { return H::DoubleToString(0.25); }, u"0,25"},
        {"twelve", [] { return H::DoubleToString(12); }, u"12"},
        {"small fixed", [] { return H::DoubleToString(-0.0001); }, u"-0,0001"},
        {"large", [] { return H::DoubleToString(1e20); }, u"1E20"},
        {"tiny", [] { return H::DoubleToString(1.5e-7); }, u"1,5E-7"},
        {"fifteen digits", [] { return H::DoubleToString(1.0 / 3); }, u"0,333333333333333"},
        {"zero", [] { return H::DoubleToString(0); }, u"0"},
        {"date at midnight", [=] { return H::TDateTimeToString(mars5, true); }, u"05/03/2013"},
        {"date and time", [=] { return H::TDateTimeToString(mars5a14h07, true); }, u"05/03/2013 14:07:09"},
        {"date without time", [=] { return H::TDateTimeToString(mars5a14h07, false); }, u"05/03/2013"},
        {"colour", [] { return H::TColorToString(0x302010); }, u"#102030"},
        {"system colour", [] { return H::TColorToString(-2147483633); }, u"#F0F0F0"},
        {"colour read", [] { return QString::number(H::StringToTColor(u"#102030"), 16); }, u"302010"},
        {"font styles read anywhere",
         [] { return H::TFontStylesToString(H::StringToTFontStyles(u"fsItalic,fsBold")); },
         u"fsBoldfsItalic"},
        {"alignment is case-sensitive",
         [] { return H::TAlignmentToString(H::StringToTAlignment(u"tacenter")); }, u"taLeftJustify"},
        {"run of two",
         [] {
             // Two neighbouring values are already written as a run, not as 4,5.
             return EnsembleEnTexte({4, 5});
         },
         u"[4..5]"},
        {"single value", [] { return EnsembleEnTexte({4}); }, u"[4]"},
        {"runs and singles",
         [] {
             return EnsembleEnTexte({1, 2, 3, 4, 5, 8, 10, 11, 12});
         },
         u"[1..5,8,10..12]"},
        {"empty set", [] { return EnsembleEnTexte({}); }, u"[]"},
        {"top of the range",
         [] {
             // Adding 1 to 4294967295 wraps to 0 in 32 bits, so the end of this run cannot be
             // found by comparing with the value after it.
             return EnsembleEnTexte({4294967294u, 4294967295u});
         },
         u"[4294967294..4294967295]"},
        {"short week form",
         [] {
             return H::TypeDomaineToStringCourte(Semaines({1, 2, 3, 4, 5, 8, 10, 11, 12}));
         },
         u"[1..5,8,10..12]"},
        {"long week form",
         [] {
             // Character i, counted from 1, stands for week i: the second and the tenth are 1, and
             // the text is always 52 long.
             return H::TypeDomaineToString(Semaines({2, 10}));
         },
         u"0100000001000000000000000000000000000000000000000000"},
        {"small set drops the open run",
         [] {
             // The run 5 to 7 is still open when the scan stops at 7, so it is not written. The
             // run 1 to 2 was closed by the absent 3.
             return H::TypeEnsembleToString(PetitEnsemble({1, 2, 5, 6, 7}), 7);
         },
         u"[1..2]"},
        {"small set closes a run before ANombre",
         [] {
             // The absent 7 lies within the limit of 8 and closes the run 5 to 6. Element 0 is not
             // written, as the scan starts from 1.
             return H::TypeEnsembleToString(PetitEnsemble({0, 3, 5, 6}), 8);
         },
         u"[3,5..6]"},
        {"small set ignores elements past ANombre",
         [] {
             // Element 9 lies beyond the limit of 5, while 2 was closed by the absent 3 and is
             // kept.
             return H::TypeEnsembleToString(PetitEnsemble({2, 9}), 5);
         },
         u"[2]"},
        {"variable kind 11",
         [] { return TypeHttpVariableToString(TypeHttpVariable::TypeHttpEnsembleCardinal); },
         u"TypeHttpChampsDeBits"},
        {"variable kind with no name", [] { return TypeHttpVariableToString(TypeHttpVariable::TypeHttpUrl); },
         u""},
        {"variable kind modulo 128", [] { return TypeHttpVariableToString(TypeHttpVariable(128 + 21)); },
         u"TypeHttpHtml"},
    };
    // The label is printed with a failure, since the two texts alone do not tell which conversion
    // was called.
    for (const auto& c : cas) EXPECT_EQ(c.obtenu(), QString::fromUtf16(c.attendu)) << c.nom;
}

TEST(HttpChaine, ReadsRealsWithACommaOnly) {
    // A text is read whole or not at all: 1.5 and 1,5x give 0 and not 1 or 1.5. A value too large
    // for a double also gives 0, while spaces around the number are ignored.
    const struct {
        const char16_t* texte;
        double attendu;
    } cas[] = {
        {u"1,5", 1.5}, {u"1.5", 0}, {u"-0,25", -0.25}, {u"12", 12},   {u"1,5E-7", 1.5e-7},
        {u"", 0},      {u"abc", 0}, {u"1,5x", 0},      {u"1E999", 0}, {u" 2,5 ", 2.5},
    };
    for (const auto& c : cas)
        EXPECT_EQ(H::StringToDouble(QStringView(c.texte)), c.attendu)
            << QString::fromUtf16(c.texte).toStdString();
    // Writing keeps fifteen significant digits, so these short values come back exactly. One third
    // would not, as its text stops at fifteen threes.
    for (double v : {1.5, 0.1, 123456.789, 1e-5, 2.5e300, -7.25})
        EXPECT_EQ(H::StringToDouble(H::DoubleToString(v)), v) << v;
}

TEST(HttpChaine, ReadsDateTimesAndGivesZeroForAnythingImpossible) {
    const TDateTime mars5 = EncodeDate(2013, 3, 5);
    // Dots and slashes both separate the date, and the seconds may be left out. One impossible
    // part makes the whole result 0: with the time requested, 24:00 or 14:xx loses the date as
    // well.
    const struct {
        const char16_t* texte;
        bool avecHeure;
        TDateTime attendu;
    } cas[] = {
        {u"05.03.2013 14:07", true, ComposerDateHeure(mars5, EncodeTime(14, 7, 0, 0))},
        {u"05.03.2013 14:07", false, mars5},
        {u"05/03/2013 14:07:09", true, ComposerDateHeure(mars5, EncodeTime(14, 7, 9, 0))},
        {u"5/3/13", false, EncodeDate(13, 3, 5)},  // the year as written: no century added
        {u"31/02/2013", false, 0},
        {u"05/03", false, 0},
        {u"", true, 0},
        {u"05/03/2013 24:00", true, 0},
        {u"05/03/2013 14:xx", true, 0},
        {u"05/03/2013 14:xx", false, mars5},  // the time is not read at all
        {u"aa/03/2013", false, 0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(H::StringToTDateTime(QStringView(c.texte), c.avecHeure), c.attendu)
            << QString::fromUtf16(c.texte).toStdString() << " avecHeure " << c.avecHeure;
}

TEST(HttpChaine, ReadsCardinalSetsBracketedOrAsBitStrings) {
    // The flag tells whether the whole text was read, and the set keeps the elements found before
    // a fault: [1,x,2] gives false and 1. A reversed run is no fault and adds nothing. Without its
    // closing bracket, [1 is taken as a bit string, where the character 1 stands at position 1,
    // counted from 0.
    const struct {
        const char16_t* texte;
        bool lu;
        const char16_t* ensemble;
    } cas[] = {
        {u"[4..5]", true, u"[4..5]"},
        {u"[1..5,8,10..12]", true, u"[1..5,8,10..12]"},
        {u"[12,3,3]", true, u"[3,12]"},
        {u"[1..3,3..5,4]", true, u"[1..5]"},  // ascending runs that overlap
        {u"[5..3]", true, u"[]"},
        {u"[]", true, u"[]"},
        {u"[1,,2]", false, u"[1]"},
        {u"[1,x,2]", false, u"[1]"},
        {u"[-1]", false, u"[]"},
        {u"[4294967296]", false, u"[]"},
        {u"[0..4294967295]", false, u"[]"},  // a text never makes a set of billions
        {u"0110", true, u"[1..2]"},
        {u"[1", true, u"[1]"},  // not bracketed: a bit string
        {u"", true, u"[]"},
    };
    for (const auto& c : cas) {
        // Starts with an element that no row expects, so a reader that added to the set without
        // emptying it first would fail.
        TypeEnsembleCardinal e{99};
        EXPECT_EQ(H::StringToEnsembleCardinal(QStringView(c.texte), e), c.lu)
            << QString::fromUtf16(c.texte).toStdString();
        EXPECT_EQ(H::EnsembleCardinalToString(e), QString::fromUtf16(c.ensemble))
            << QString::fromUtf16(c.texte).toStdString();
    }
}

TEST(HttpChaine, ReadsTheSmallSetUpTo80AndFallsBackToABitStringFromOne) {
    // A faulty bracketed text is read again as a bit string, brackets and commas included, with
    // positions from 1. In [1,,211] the character 1 stands at positions 2, 6 and 7. With a limit
    // of 5, the 1 at position 6 of [1,,21] is not reached. A run going past 80 is cut there, so
    // [79..85] leaves 79 and 80.
    const struct {
        const char16_t* texte;
        int32_t nombre;
        const char16_t* elements;
    } cas[] = {
        {u"[79..85]", 87, u"79,80"}, {u"[0,3..4]", 87, u"0,3,4"},
        {u"0110", 87, u"1,2"},  // read as the cardinal set's bit string, from 0
        {u"[1,,2]", 87, u"2"},  // faulty: the whole text again, from 1
        {u"[1,,21]", 5, u"2"},  // ... over ANombre characters at most
        {u"[1,,211]", 87, u"2,6,7"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(PetitEnsembleEnListe(H::StringToTypeEnsemble(QStringView(c.texte), c.nombre)),
                  QString::fromUtf16(c.elements))
            << QString::fromUtf16(c.texte).toStdString();
}

TEST(HttpChaine, ReadsWeekSetsInBothForms) {
    // The long form: character i for week i, missing characters absent, past 52 ignored.
    EXPECT_EQ(H::StringToTypeDomaine(u"0100000001"), Semaines({2, 10}));
    // Sixty characters are given and the last eight have no week to stand for.
    EXPECT_EQ(H::StringToTypeDomaine(QString(60, u'1')).NombreSemaines(), 52);
    EXPECT_TRUE(H::StringToTypeDomaine(u"").EstVide());
    // The short form keeps the weeks read before a fault.
    EXPECT_EQ(H::StringCourteToTypeDomaine(u"[1..3,x,9]"), Semaines({1, 2, 3}));
    EXPECT_EQ(H::StringCourteToTypeDomaine(u"[4..6,52]"), Semaines({4, 5, 6, 52}));
    // Without brackets the short form reads nothing; it does not fall back to a bit string as the
    // cardinal sets do.
    EXPECT_TRUE(H::StringCourteToTypeDomaine(u"4..6").EstVide());
}

TEST(HttpChaine, CutsPiecesAtWholeSeparatorsOnly) {
    QString texte = QStringLiteral("a::b::c");
    // The piece is returned, and it is removed from the text along with its separator, so repeated
    // calls walk through the list.
    EXPECT_EQ(H::DecodageInformation(texte, u"::"), QStringLiteral("a"));
    EXPECT_EQ(texte, QStringLiteral("b::c"));
    texte = QStringLiteral("a::b::c");
    // When the separator does not occur, the rest of the text is the last piece and the text is
    // left empty.
    EXPECT_EQ(H::DecodageInformation(texte, u"x"), QStringLiteral("a::b::c"));
    EXPECT_TRUE(texte.isEmpty());
    texte = QStringLiteral("a:b::c");  // a lone ":" is no occurrence
    EXPECT_EQ(H::DecodageInformation(texte, u"::"), QStringLiteral("a:b"));
    texte = QStringLiteral("a;b");
    // An empty separator counts as one that does not occur, so a loop over the pieces still comes
    // to an end.
    EXPECT_EQ(H::DecodageInformation(texte, u""), QStringLiteral("a;b"));
    EXPECT_TRUE(texte.isEmpty());

    // The typed decoders take the piece out even when it does not read.
    texte = QStringLiteral("-4;$10;x;7");
    // Starts at a value that the text does not contain, so an untouched output can be told from
    // one set to 0.
    uint32_t cardinal = 99;
    int32_t entier = 0;
    // -4 is no cardinal, so the output keeps 99, but the piece is gone and the next call starts at
    // $10, which reads as hexadecimal 16.
    EXPECT_FALSE(H::DecoderCardinal(texte, u";", cardinal));
    EXPECT_EQ(cardinal, 99u);
    EXPECT_TRUE(H::DecoderInteger(texte, u";", entier));
    EXPECT_EQ(entier, 16);
    // The x is taken out as well, which is why the call after it finds the 7.
    EXPECT_FALSE(H::DecoderInteger(texte, u";", entier));
    EXPECT_EQ(entier, 16);
    EXPECT_TRUE(H::DecoderCardinal(texte, u";", cardinal));
    EXPECT_EQ(cardinal, 7u);
    EXPECT_TRUE(texte.isEmpty());
}

TEST(HttpChaine, RefusesATextThatIsNoColour) {
    // Both throw: the first has four digits instead of six, the second a character that is not
    // hexadecimal.
    EXPECT_THROW(H::StringToTColor(u"#1020"), EConvertError);
    EXPECT_THROW(H::StringToTColor(u"#10203G"), EConvertError);
}

TEST(HttpChaine, WritesASetOfAnyTypeAsTheNumberItsStorageHolds) {
    // Elements 0 and 2 set bits worth 1 and 4, hence 5.
    const TEnsembleOrdinal<0, 7> premierEtTroisieme{0, 2};
    EXPECT_EQ(H::SetOfToString(&premierEtTroisieme, TypeInfo<TEnsembleOrdinal<0, 7>>()), QStringLiteral("5"));
    // The storage starts at the byte of the lowest element: 8 is bit 0 of its byte.
    const TEnsembleOrdinal<8, 39> haut{8, 39};
    // Element 39 lies 31 after element 8, so it sets the top bit of the 32, and 8 sets the lowest.
    EXPECT_EQ(H::SetOfToString(&haut, TypeInfo<TEnsembleOrdinal<8, 39>>()), QString::number(0x80000001u));
    const TypeListeGenreRessource genres{TypeGenreRessource::Groupe, TypeGenreRessource::Salle};
    // Groupe is genre 1 and Salle genre 5, so the number is 2 + 32.
    EXPECT_EQ(H::SetOfToString(&genres, TypeInfo<TypeListeGenreRessource>()), QStringLiteral("34"));
    // The type information decides how the pointed bytes are read; for a type that is not a set
    // the result is an empty text.
    const int32_t pasUnEnsemble = 5;
    EXPECT_EQ(H::SetOfToString(&pasUnEnsemble, TypeInfo<int32_t>()), QString());
}

TEST(TypesHttp, MapsKindsOfResourcesSpacesAndTabs) {
    using R = TypeHttpRessourceInternet;
    using G = TypeGenreRessourceEx;
    using E = TypeHttpEspace;
    using O = TypeHttpOngletInternet;
    using T = THttpRessourceInternet;
    EXPECT_EQ(T::GenreRessourceInternetToGenreRessourceOnglet(R::RessourceInternetOption),
              R::RessourceInternetDiplomes);
    EXPECT_EQ(T::GenreRessourceInternetToGenreRessourceOnglet(R::RessourceInternetMatiere),
              R::RessourceInternetMatiere);
    EXPECT_EQ(T::GenreRessourceInternetToGenreRessourceOnglet(R::RessourceInternetPersonnel),
              R::RessourceInternetEnseignants);

    // The space number is taken modulo 128, so 128 + 8 is read as 8. A number with no entry, such
    // as 40, gives no resource kind instead of failing.
    const struct {
        E espace;
        R genre;
    } espaces[] = {
        {E::HttpMobile_Enseignants, R::RessourceInternetEnseignants},
        {E::HttpMobile_Etudiants, R::RessourceInternetEtudiants},
        {E::HttpEspace_Secretariat, R::RessourceInternetAdministratifs},
        {E::HttpMobile_Appariteur, R::RessourceInternetPersonnel},
        {E(128 + 8), R::RessourceInternetPersonnel},
        {E::HttpEspace_Tarquo, R::RessourceInternetAucune},
        {E(40), R::RessourceInternetAucune},
    };
    for (const auto& c : espaces)
        EXPECT_EQ(T::GenreRessourceInternetDEspace(c.espace), c.genre) << int(c.espace);

    // To the extended kinds and back: classes stand for groups and parts on the web.
    EXPECT_EQ(T::GetGenreRessourceEx(R::RessourceInternetDiplomes), G::ClasseEx);
    EXPECT_EQ(T::GetGenreRessourceEx(R::RessourceInternetTD), G::InvalideEx);
    // The two mappings are not inverses: PartieEx goes to the diplomas, which come back as
    // ClasseEx.
    EXPECT_EQ(T::GetGenreRessourceExToHttp(G::PartieEx), R::RessourceInternetDiplomes);
    EXPECT_EQ(T::GetGenreRessourceExToHttp(G::ResponsableEx), R::RessourceInternetAucune);
    // 200 lies outside the known kinds and must give the same answer as a kind without a
    // counterpart.
    EXPECT_EQ(T::GetGenreRessourceExToHttp(G(200)), R::RessourceInternetAucune);

    // The kind is reduced modulo 128 here too, so 128 + 3 is read as 3.
    EXPECT_EQ(OngletInternetDeRessource(R(128 + 3)), O::OngletInternetSalles);
    // A kind without a tab of its own falls back to the teachers' tab.
    EXPECT_EQ(OngletInternetDeRessource(R::RessourceInternetTD), O::OngletInternetEnseignants);
    // Pins the number itself, so a tab inserted earlier in the enumeration is noticed.
    EXPECT_EQ(int(O::OngletInternetSallesLibresMaintenant), 27);
}

TEST(HttpChaine, TheShortWeekFormIsTheWeekSetsOwnText) {
    // A fixed start gives the same 2000 values on each run, so a failure can be reproduced.
    uint64_t etat = 12345;
    for (int i = 0; i < 2000; ++i) {
        // One step of a linear congruential generator, where unsigned overflow gives the modulo
        // 2^64. Its low bits repeat after short cycles, so the high bits are mixed into them
        // before use.
        etat = etat * 6364136223846793005ull + 1442695040888963407ull;
        // Every bit pattern, stray bits outside weeks 1..52 included.
        const TypeDomaine d = TypeDomaine::DepuisImage(int64_t(etat ^ (etat >> 29)));
        // Stops at the first mismatch and prints the bits in hexadecimal, enough to rebuild the
        // week set.
        ASSERT_EQ(H::TypeDomaineToStringCourte(d), d.ToString()) << std::hex << d.Image();
        // Reading the text back must give an equal set, so bits outside the 52 weeks may not count
        // in the comparison.
        ASSERT_EQ(H::StringCourteToTypeDomaine(d.ToString()), d);
    }
    // The mask sets the bits of all the weeks, which must come out as a single run.
    EXPECT_EQ(H::TypeDomaineToStringCourte(TypeDomaine::DepuisImage(int64_t(TypeDomaine::cMasque))),
              QStringLiteral("[1..52]"));
}
