/*
 * Checks the value types one by one, then the parameter classes that carry one such value under a
 * name, then a dictionary that finds parameters by name. The static methods of each type compare,
 * clear, trace and serialise plain values, and a typed parameter gives them a name, a class and an
 * owner for the value. The round trips share one path: a value goes into a TBinaryFormatter,
 * Contenu takes its bytes, and a Lecteur over those bytes reads them back in the order written.
 * Where the remaining count is checked, it must be zero, so a read that takes too few bytes fails
 * even when its value looks right.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/ValeursTypees.h"
#include "support/Flux.h"

using namespace orv;
using namespace orv::literals;
using orv::test::Contenu;
using orv::test::Lecteur;

namespace {

// Reals, date-times and durations use NaN as their null value. NaN differs even from itself, so it
// is tested through EstValeurNulle and not with ==.
constexpr double cNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(ValeursTypees, ComparisonsFollowEachTypeAndModeOneReversesThem) {
    struct Cas {
        const char* nom;
        int mode0;
        int mode1;
    };
    // Some pairs sit where a careless comparison goes wrong: 4294967295 read as signed is -1 and
    // would sort before 1, and the low 32 bits of the int64 minimum are all zero, so a difference
    // cut to an int would call it equal to 0.
    const Cas cas[] = {
        {"cardinal 4294967295 / 1", TMethodesCardinal::Comparer(4294967295u, 1u, 0),
         TMethodesCardinal::Comparer(4294967295u, 1u, 1)},
        {"integer -1 / 1", TMethodesInteger::Comparer(-1, 1, 0), TMethodesInteger::Comparer(-1, 1, 1)},
        {"int64 min / 0", TMethodesInt64::Comparer(std::numeric_limits<int64_t>::min(), 0, 0),
         TMethodesInt64::Comparer(std::numeric_limits<int64_t>::min(), 0, 1)},
        {"boolean false / true", TMethodesBooleen::Comparer(false, true, 0),
         TMethodesBooleen::Comparer(false, true, 1)},
        {"real 1 / 2", TMethodesReal::Comparer(1.0, 2.0, 0), TMethodesReal::Comparer(1.0, 2.0, 1)},
        {"datetime 2 / 1", TMethodesDateTime::Comparer(2.0, 1.0, 0),
         TMethodesDateTime::Comparer(2.0, 1.0, 1)},
        {"string b / A", TMethodesString::Comparer(u"b"_qs, u"A"_qs, 0),
         TMethodesString::Comparer(u"b"_qs, u"A"_qs, 1)},
    };
    // Rows match cas by position, as {mode 0, mode 1}. The loop is bounded by cas alone, so a case
    // added there needs its row here, or the loop reads past the end of this array.
    const int attendu[][2] = {{1, -1}, {-1, 1}, {-1, 1}, {-1, 1}, {-1, 1}, {1, -1}, {1, -1}};
    for (size_t i = 0; i < std::size(cas); ++i) {
        EXPECT_EQ(cas[i].mode0, attendu[i][0]) << cas[i].nom;
        EXPECT_EQ(cas[i].mode1, attendu[i][1]) << cas[i].nom;
    }
    // Equal values, in either mode.
    EXPECT_EQ(TMethodesString::Comparer(u"École"_qs, u"éCOLE"_qs, 0), 0);
    // Case does not count in the comparison, and a result of 0 has no sign for mode 1 to reverse.
    EXPECT_EQ(TMethodesString::Comparer(u"abc"_qs, u"ABC"_qs, 1), 0);
    // 1.0 + 1e-15 is a different double from 1.0, about five steps above it, so the 0 comes from a
    // tolerance in the comparison and not from rounding in the sum.
    EXPECT_EQ(TMethodesReal::Comparer(1.0, 1.0 + 1e-15, 0), 0);
    // Date-times count days: 1e-10 is about 9 microseconds and passes as equal, while 1e-8 on the
    // next line, about 0.9 millisecond, already makes the first value smaller. The tolerance lies
    // between the two.
    EXPECT_EQ(TMethodesDateTime::Comparer(1000.0, 1000.0 + 1e-10, 0), 0);
    EXPECT_EQ(TMethodesDateTime::Comparer(1000.0, 1000.0 + 1e-8, 0), -1);
}

TEST(ValeursTypees, NullValuesAndClearedValues) {
    EXPECT_TRUE(TMethodesReal::EstValeurNulle(cNaN));
    EXPECT_FALSE(TMethodesReal::EstValeurNulle(0.0));
    EXPECT_TRUE(TMethodesDateTime::EstValeurNulle(cNaN));
    double r = 3.5;
    // Clearing a real this way leaves 0.0 and not NaN, so a cleared real is an ordinary value and
    // does not count as null.
    TMethodesReal::Vider(r, true);
    EXPECT_EQ(r, 0.0);
    EXPECT_FALSE(TMethodesReal::EstValeurNulle(r));

    EXPECT_TRUE(TMethodesString::EstValeurNulle(QString()));
    // A single space is text like any other: it is not trimmed before the null test.
    EXPECT_FALSE(TMethodesString::EstValeurNulle(u" "_qs));
    QString s = u"x"_qs;
    TMethodesString::Vider(s);
    EXPECT_TRUE(s.isEmpty());

    // These types have no value set apart to mean null, so zero and false must count as real
    // values.
    for (uint32_t c : {0u, 7u}) EXPECT_FALSE(TMethodesCardinal::EstValeurNulle(c));
    EXPECT_FALSE(TMethodesBooleen::EstValeurNulle(false));
    EXPECT_FALSE(TMethodesInteger::EstValeurNulle(0));
    EXPECT_FALSE(TMethodesInt64::EstValeurNulle(0));
}

TEST(ValeursTypees, EachTypeIsDeclaredByItsGuidNameAndAliases) {
    struct Cas {
        Ref<IMetaInfo> metaInfo;
        const char* nom;
        const char* guid;
        // Other names under which a lookup must find the same meta info; an empty list skips that
        // check.
        std::vector<const char*> alias;
    };
    // Filling this table calls every DeclarerMetaInfo, so all eight types are declared before the
    // loop looks up any alias.
    const Cas cas[] = {
        {TMethodesBooleen::DeclarerMetaInfo(), "BOOLEAN", "{D5381AE6-CC50-4DE4-A078-91796D74706F}", {}},
        {TMethodesCardinal::DeclarerMetaInfo(),
         "CARDINAL",
         "{D4B4E294-DF27-413D-9616-D75D69765B60}",
         {"LONGWORD", "LongCard", "UINT32"}},
        {TMethodesDateTime::DeclarerMetaInfo(), "TDateTime", "{C975B4F3-007D-4FC7-BC86-0EF14028FD5D}", {}},
        {TMethodesInt64::DeclarerMetaInfo(), "INT64", "{D15B85B0-D6DE-4430-BC7C-300B6B69116C}", {}},
        {TMethodesInteger::DeclarerMetaInfo(),
         "INTEGER",
         "{E1964C5D-A1DE-4C43-B074-B4E5071FCDA2}",
         {"LONGINT"}},
        {TMethodesReal::DeclarerMetaInfo(), "REAL", "{D7216D02-09B3-4B38-9C83-F7435A77B025}", {"double"}},
        {TMethodesString::DeclarerMetaInfo(), "STRING", "{D1A6AC12-502B-45F7-ACB9-66CBE41680B7}", {}},
        {TMethodesTypeDomaine::DeclarerMetaInfo(),
         "TypeDomaine",
         "{B4FD8BFA-4CC8-44D2-94F4-409DEE7B6160}",
         {}},
    };
    for (const Cas& c : cas) {
        // An assertion that stops the test, because the next lines dereference the reference.
        ASSERT_TRUE(c.metaInfo) << c.nom;
        EXPECT_EQ(c.metaInfo->GetNom(), QString::fromLatin1(c.nom));
        // The GUID is compared in its text form, so the braces and the upper-case digits are part
        // of what is expected.
        EXPECT_EQ(TSingletonMetaInfo::GetGuidMetaInfo(c.metaInfo.get()).ToString(),
                  QString::fromLatin1(c.guid))
            << c.nom;
        for (const char* a : c.alias)
            EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(QString::fromLatin1(a)) == c.metaInfo) << a;
    }
}

TEST(ValeursTypees, TraceIsADataParagraphNamedAfterTheTypeWithTheValueText) {
    TCustomTraceur traceur;
    EXPECT_EQ(TMethodesBooleen::Tracer(true, false, &traceur), u"BOOLEAN\r\nValeur = TRUE\r\n"_qs);
    EXPECT_EQ(TMethodesCardinal::Tracer(4294967295u, false, &traceur),
              u"CARDINAL\r\nValeur = 4294967295\r\n"_qs);
    EXPECT_EQ(TMethodesInt64::Tracer(-5, false, &traceur), u"INT64\r\nValeur = -5\r\n"_qs);
    // The decimal separator in a trace is a comma: 2.5 gives "2,5".
    EXPECT_EQ(TMethodesReal::Tracer(2.5, false, &traceur), u"REAL\r\nValeur = 2,5\r\n"_qs);
    EXPECT_EQ(TMethodesString::Tracer(u"abc"_qs, false, &traceur), u"STRING\r\nValeur = abc\r\n"_qs);
    // The date reads day, month, year, so 1 March 2024 gives 01/03/2024, and a value at midnight
    // shows no time of day.
    EXPECT_EQ(TMethodesDateTime::Tracer(EncodeDate(2024, 3, 1), false, &traceur),
              u"TDateTime\r\nValeur = 01/03/2024\r\n"_qs);
    // Without a tracer there is no text at all, not even the type name. QString compares null and
    // empty as equal, so either would pass.
    EXPECT_EQ(TMethodesString::Tracer(u"abc"_qs, false, nullptr), QString());
}

TEST(ValeursTypees, EachValueIsOneFormatterCall) {
    TBinaryFormatter w(TEncoding::UTF8(), true);
    TMethodesBooleen::Serialiser(true, &w);
    TMethodesCardinal::Serialiser(0x01020304u, &w);
    TMethodesInteger::Serialiser(-2, &w);
    // 2^40 has nothing in its low 32 bits, so a value cut to 32 bits would come back as 0.
    TMethodesInt64::Serialiser(int64_t(1) << 40, &w);
    TMethodesReal::Serialiser(1.5, &w);
    TMethodesDateTime::Serialiser(2.0, &w);
    // One character but two bytes in UTF-8, so a length counted in characters would not match one
    // counted in bytes when the string is read back.
    TMethodesString::Serialiser(u"é"_qs, &w);
    // Built with the same arguments as w, since the bytes of the two formatters are compared as a
    // whole.
    TBinaryFormatter attendu(TEncoding::UTF8(), true);
    attendu.WriteBoolean(true);
    attendu.WriteLongWord(0x01020304u);
    attendu.WriteLongInt(-2);
    attendu.WriteInt64(int64_t(1) << 40);
    attendu.WriteDouble(1.5);
    attendu.WriteDateTime(2.0);
    attendu.WriteString(u"é"_qs);
    // Stops here on a difference, as the reads below make sense only on the expected bytes.
    ASSERT_EQ(Contenu(w), Contenu(attendu));

    Lecteur l(Contenu(w));
    EXPECT_TRUE(TMethodesBooleen::Deserialiser(&l.f));
    EXPECT_EQ(TMethodesCardinal::Deserialiser(&l.f), 0x01020304u);
    EXPECT_EQ(TMethodesInteger::Deserialiser(&l.f), -2);
    EXPECT_EQ(TMethodesInt64::Deserialiser(&l.f), int64_t(1) << 40);
    EXPECT_EQ(TMethodesReal::Deserialiser(&l.f), 1.5);
    EXPECT_EQ(TMethodesDateTime::Deserialiser(&l.f), 2.0);
    EXPECT_EQ(TMethodesString::Deserialiser(&l.f), u"é"_qs);
    EXPECT_EQ(l.flux.Reste(), 0);
}

// ---------------------------------------------------------------------------
// Typed parameters

namespace {
// Writes a parameter as an object and reads it back.
template <class P>
Ref<ICustomParametre> AllerRetour(P* p, QByteArray* octets = nullptr) {
    // Holds the parameter during the call. Callers pass a newly created one and keep no pointer to
    // it, so only the parameter read back is used afterwards.
    Ref<ICustomParametre> garde(p);
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteObject(garde.get(), TFSComplet::Format());
    if (octets) *octets = Contenu(w);
    Lecteur l(Contenu(w));
    Ref<ICustomParametre> lu = Supports<ICustomParametre>(l.f.ReadObject(TFSComplet::Format()));
    EXPECT_EQ(l.flux.Reste(), 0);
    return lu;
}

// Checks the class of the parameter as well as its value. For an empty reference or another class,
// it records a failure and returns a default value, so the calling test goes on instead of
// dereferencing null.
template <class P>
typename P::TypeValeur ValeurDe(const Ref<ICustomParametre>& p) {
    auto* typed = dynamic_cast<P*>(p ? p->GetParametre() : nullptr);
    EXPECT_TRUE(typed);
    return typed ? typed->GetValeur() : typename P::TypeValeur{};
}
}  // namespace

TEST(ParametresTypes, EveryTypedParameterTravelsByItsClassNameWithItsValue) {
    QByteArray octets;
    Ref<ICustomParametre> lu = AllerRetour(TParametreString::Nouveau(u"Nom"_qs, u"Salle B"_qs), &octets);
    // The class name goes first, in upper case, after its length in four bytes, lowest first:
    // TPARAMETRESTRING has 16 characters, hence 10 00 00 00.
    EXPECT_TRUE(octets.startsWith(QByteArray::fromHex("10000000") + "TPARAMETRESTRING"));
    EXPECT_EQ(lu->GetNom(), u"Nom"_qs);
    EXPECT_TRUE(lu->GetParametre()->LibererValeur());
    EXPECT_EQ(ValeurDe<TParametreString>(lu), u"Salle B"_qs);

    EXPECT_TRUE(ValeurDe<TParametreBooleen>(AllerRetour(TParametreBooleen::Nouveau(u"b"_qs, true))));
    // Above 2147483647, so a passage through a signed 32-bit integer would change it.
    EXPECT_EQ(ValeurDe<TParametreCardinal>(AllerRetour(TParametreCardinal::Nouveau(u"c"_qs, 4000000000u))),
              4000000000u);
    EXPECT_EQ(ValeurDe<TParametreDateTime>(AllerRetour(TParametreDateTime::Nouveau(u"d"_qs, 45000.25))),
              45000.25);
    EXPECT_EQ(ValeurDe<TParametreInt64>(AllerRetour(TParametreInt64::Nouveau(u"i"_qs, -(int64_t(1) << 50)))),
              -(int64_t(1) << 50));
    EXPECT_EQ(ValeurDe<TParametreInteger>(AllerRetour(TParametreInteger::Nouveau(u"n"_qs, -7))), -7);
    // 0.1 has no exact binary form, but the same eight bytes come back, so exact equality is the
    // right check here.
    EXPECT_EQ(ValeurDe<TParametreReal>(AllerRetour(TParametreReal::Nouveau(u"r"_qs, 0.1))), 0.1);
    TypeDomaine d;
    d.AjouterIntervalle(3, 9);
    EXPECT_EQ(ValeurDe<TParametreDomaine>(AllerRetour(TParametreDomaine::Nouveau(u"s"_qs, d))), d);
}

TEST(ParametresTypes, ValueAloneRoundTripsThroughSerialiserValeur) {
    Ref<ICustomParametre> p(TParametreString::Nouveau(u"Nom"_qs, u"Amphi 1"_qs));
    TBinaryFormatter w(TEncoding::UTF8(), true);
    // Writes the value without the parameter around it, so the reader must already hold a
    // parameter of the matching class.
    p->GetParametre()->SerialiserValeur(&w, TFSComplet::Format());
    Possede<TParametreString> copie = CreerPossede<TParametreString>(u"Copie"_qs, false);
    // An old value to overwrite: reading must replace what the parameter holds, not add to it.
    copie->SetValeur(u"ancien"_qs);
    Lecteur l(Contenu(w));
    copie->DeserialiserValeur(&l.f, TFSComplet::Format());
    EXPECT_EQ(copie->GetValeur(), u"Amphi 1"_qs);
}

TEST(ParametresTypes, AssignerTakesTheValueOfTheSameClassOnly) {
    Ref<ICustomParametre> source(TParametreReal::Nouveau(u"Source"_qs, 2.5));
    Possede<TParametreReal> cible = CreerPossede<TParametreReal>(u"Cible"_qs, false);
    // The name is copied along with the value, so "Cible" becomes "Source".
    cible->Assigner(source->GetParametre());
    EXPECT_EQ(cible->GetNom(), u"Source"_qs);
    EXPECT_EQ(cible->GetValeur(), 2.5);
    EXPECT_TRUE(cible->LibererValeur());

    // Same value type, other class: refused, nothing changed.
    Possede<TParametreDateTime> date = CreerPossede<TParametreDateTime>(u"Date"_qs, false);
    // The class is checked before anything is copied, which is why the name and the value tested
    // below are still the initial ones.
    EXPECT_THROW(date->Assigner(source->GetParametre()), EInvalidCast);
    EXPECT_EQ(date->GetNom(), u"Date"_qs);
    EXPECT_EQ(date->GetValeur(), 0.0);
}

TEST(ParametresTypes, TraceAddsTheValueParagraph) {
    Ref<ICustomParametre> p(TParametreInteger::Nouveau(u"Largeur"_qs, 8));
    TCustomTraceur traceur;
    // The class name comes first, then the paragraph of the value type, indented by two spaces.
    // The name of the parameter, Largeur, does not appear.
    EXPECT_EQ(p->GetParametre()->Tracer(false, &traceur),
              u"TParametreInteger\r\n  INTEGER\r\n  Valeur = 8\r\n"_qs);
}

TEST(ParametresTypes, ClassLeadsToItsDataTypeAndBack) {
    // Goes round a full circle: from the parameter class to its data type, from that type back to
    // the class, and from the class to a new instance. Each step asks for an interface with
    // Supports, and the asserted ones must be present before the next step uses them.
    Ref<IMetaInfoClasse> mc =
        static_cast<const TClasseParametre&>(TParametreCardinal::ClassType()).DeclarerMetaInfoClasse();
    EXPECT_EQ(mc->GetNom(), u"TPARAMETRECARDINAL"_qs);
    Ref<IAvecMetaInfoTypeDonnee> avec = Supports<IAvecMetaInfoTypeDonnee>(mc);
    ASSERT_TRUE(avec);
    Ref<IMetaInfo> type = avec->GetMetaInfoTypeDonnee();
    EXPECT_TRUE(type == TMethodesCardinal::DeclarerMetaInfo());
    Ref<IAvecClasseParametre> lien = Supports<IAvecClasseParametre>(type);
    ASSERT_TRUE(lien);
    Ref<IInstanciateurParametre> inst = Supports<IInstanciateurParametre>(lien->GetMetaInfoClasseParametre());
    ASSERT_TRUE(inst);
    // Only a name is given. The class comes from the meta info, so a caller can create the right
    // parameter knowing just the data type.
    Ref<ICustomParametre> nouveau = inst->Instancier(u"Nombre"_qs);
    EXPECT_TRUE(dynamic_cast<TParametreCardinal*>(nouveau->GetParametre()));
}

// ---------------------------------------------------------------------------
// TDictionnaireParametres

namespace {
// Three entries shared by the tests below. The key and the parameter's own name are passed
// separately, and are kept the same here; the third entry uses a null QString for both.
TDictionnaireParametres Dictionnaire() {
    TDictionnaireParametres d;
    d.Add(u"Largeur"_qs, Ref<ICustomParametre>(TParametreInteger::Nouveau(u"Largeur"_qs, 12)));
    d.Add(u"Titre"_qs, Ref<ICustomParametre>(TParametreString::Nouveau(u"Titre"_qs, u"Plan"_qs)));
    TypeDomaine semaines;
    semaines.AjouterSemaine(5);
    d.Add(QString(), Ref<ICustomParametre>(TParametreDomaine::Nouveau(QString(), semaines)));
    return d;
}
}  // namespace

TEST(DictionnaireParametres, GettersReadTheValueOfTheNamedParameter) {
    const TDictionnaireParametres d = Dictionnaire();
    EXPECT_EQ(d.GetInteger(u"Largeur"_qs), 12);
    EXPECT_EQ(d.GetChaine(u"Titre"_qs), u"Plan"_qs);
    EXPECT_TRUE(d.GetDomaine(QString()).Contient(5));
    EXPECT_EQ(d.GetParametre(u"Largeur"_qs)->GetNom(), u"Largeur"_qs);
    // GetParametre answers null for an unknown name, where the typed getters raise an exception.
    EXPECT_EQ(d.GetParametre(u"largeur"_qs), nullptr);  // names keep their case
}

TEST(DictionnaireParametres, MissingNameIsFalseForTryGettersAndAFileReadingErrorForGetters) {
    const TDictionnaireParametres d = Dictionnaire();
    // A value found nowhere in the dictionary, which shows that a failed TryGetInteger leaves its
    // output argument alone.
    int32_t valeur = 99;
    EXPECT_FALSE(d.TryGetInteger(u"Hauteur"_qs, valeur));
    EXPECT_EQ(valeur, 99);
    EXPECT_TRUE(d.TryGetInteger(u"Largeur"_qs, valeur));
    EXPECT_EQ(valeur, 12);
    // Caught by hand, because the message and the result carried by the exception are checked too,
    // which EXPECT_THROW does not allow.
    try {
        d.GetInteger(u"Hauteur"_qs);
        FAIL();
    } catch (const EExceptionLectureFichier& e) {
        EXPECT_EQ(e.Message(), u"Nom de paramètres inconnu"_qs);
        ASSERT_TRUE(e.GetResultat());
        EXPECT_TRUE(e.GetResultat()->EstErreur());
    }
}

TEST(DictionnaireParametres, ParameterOfAnotherTypeIsAnInvalidCast) {
    const TDictionnaireParametres d = Dictionnaire();
    QString texte;
    // For a Try getter, false means only that the name is missing. A parameter of another type
    // raises, and is not reported as absent.
    EXPECT_THROW(d.TryGetChaine(u"Largeur"_qs, texte), EInvalidCast);
    // 12 would fit a cardinal, but the getter goes by the parameter class and converts nothing.
    EXPECT_THROW(d.GetCardinal(u"Largeur"_qs), EInvalidCast);
    EXPECT_THROW(d.GetBoolean(u"Titre"_qs), EInvalidCast);
}

TEST(DictionnaireParametres, SameNameTwiceIsRefused) {
    TDictionnaireParametres d = Dictionnaire();
    // The refused Add must leave the first entry in place, still 12; AddOrSetValue is the call
    // that replaces it, giving 1.
    EXPECT_THROW(d.Add(u"Largeur"_qs, Ref<ICustomParametre>(TParametreInteger::Nouveau(u"Largeur"_qs, 1))),
                 EListError);
    EXPECT_EQ(d.GetInteger(u"Largeur"_qs), 12);
    d.AddOrSetValue(u"Largeur"_qs, Ref<ICustomParametre>(TParametreInteger::Nouveau(u"Largeur"_qs, 1)));
    EXPECT_EQ(d.GetInteger(u"Largeur"_qs), 1);
    d.Remove(u"Largeur"_qs);
    EXPECT_FALSE(d.ContainsKey(u"Largeur"_qs));
    // Three entries less the removed one: Titre and the one with the null name.
    EXPECT_EQ(d.Count(), 2);
}

// ---------------------------------------------------------------------------
// Durations, single reals, interfaces and objects

namespace {
// Counts its own end.
class TObjetCompteValeurs : public TObjetSerialisable {
    ORV_CLASSE(TObjetCompteValeurs, TObjetSerialisable)
public:
    // With the default false, dropping the last Ref must not destroy the object, because tests
    // below hold the same object in a Possede and in a Ref.
    explicit TObjetCompteValeurs(bool libererAZero = false) : TObjetSerialisable(libererAZero) {}
    ~TObjetCompteValeurs() override {
        if (Fins) ++*Fins;
    }
    // Counter to increment on destruction, or null for an object nobody counts, such as one
    // created by reading a stream. It must outlive the object.
    int* Fins = nullptr;
};
}  // namespace

TEST(ValeursTypees, SingleTravelsAsEightBytesAndReadsBackItsOwnValue) {
    Possede<TParametreSingle> p(Creer<TParametreSingle>(u"s"_qs, false));
    p->SetValeur(0.1f);
    TBinaryFormatter w(TEncoding::UTF8(), true);
    p->SerialiserValeur(&w, TFSComplet::Format());
    const QByteArray octets = Contenu(w);
    // Must hold before the memcpy below, which reads eight bytes whatever the size.
    ASSERT_EQ(octets.size(), 8);
    double d;
    std::memcpy(&d, octets.constData(), 8);
    EXPECT_EQ(d, double(0.1f));  // widened, not 0.1

    Lecteur l(octets);
    Possede<TParametreSingle> q(Creer<TParametreSingle>(u"s"_qs, false));
    q->DeserialiserValeur(&l.f, TFSComplet::Format());
    // Every float has an exact double, so narrowing the widened value gives back the same float
    // and exact equality holds.
    EXPECT_EQ(q->GetValeur(), 0.1f);
    EXPECT_TRUE(TMethodesSingle::EstValeurNulle(std::numeric_limits<float>::quiet_NaN()));
}

TEST(ValeursTypees, DurationIsItsDaysAsADoubleAndNaNIsNull) {
    TBinaryFormatter w(TEncoding::UTF8(), true);
    // A duration has no format of its own: 1.25 days, or 30 hours, is written with the same bytes
    // as the double 1.25.
    TMethodesDuree::Serialiser(TypeDuree(1.25), &w);
    TBinaryFormatter attendu(TEncoding::UTF8(), true);
    attendu.WriteDouble(1.25);
    EXPECT_EQ(Contenu(w), Contenu(attendu));
    Lecteur l(Contenu(w));
    EXPECT_EQ(TMethodesDuree::Deserialiser(&l.f), TypeDuree(1.25));

    EXPECT_TRUE(TMethodesDuree::EstValeurNulle(TypeDuree(cNaN)));
    EXPECT_FALSE(TMethodesDuree::EstValeurNulle(TypeDuree(0)));
    // The mode does not reverse durations.
    EXPECT_EQ(TMethodesDuree::Comparer(TypeDuree(1), TypeDuree(2), 1), -1);
    EXPECT_EQ(TMethodesDuree::DeclarerMetaInfo()->GetNom(), u"TypeDuree"_qs);
}

TEST(ValeursTypees, InterfacesCompareByAddressAndModeOneReverses) {
    Possede<TObjetCompteValeurs> a(Creer<TObjetCompteValeurs>()), b(Creer<TObjetCompteValeurs>());
    Ref<IInterface> ia(static_cast<IInterface*>(a.get())), ib(static_cast<IInterface*>(b.get()));
    // Nothing fixes which object is allocated at the lower address, so the references are put in
    // order first. The owners a and b stay as they are.
    if (quintptr(ia.get()) > quintptr(ib.get())) std::swap(ia, ib);
    EXPECT_EQ(TMethodesInterface::Comparer(ia, ib, 0), -1);
    EXPECT_EQ(TMethodesInterface::Comparer(ia, ib, 1), 1);
    EXPECT_EQ(TMethodesInterface::Comparer(ia, ia, 1), 0);
    EXPECT_TRUE(TMethodesInterface::EstValeurNulle({}));
    EXPECT_EQ(TMethodesInterface::DeclarerMetaInfo()->GetNom(), u"IINTERFACE"_qs);
}

TEST(ValeursTypees, ObjectParameterFreesOnlyWhatItOwns) {
    int fins = 0;
    // Creates an object that adds one to fins when it is destroyed, so fins counts the
    // destructions so far.
    auto nouvel = [&fins] {
        auto* o = Creer<TObjetCompteValeurs>();
        o->Fins = &fins;
        return o;
    };
    {
        Possede<TParametreObject> p(Creer<TParametreObject>(u"o"_qs, false));
        p->SetLibererValeur(true);
        p->SetValeur(nouvel());
        p->SetValeur(nouvel());  // the first is freed
        EXPECT_EQ(fins, 1);
    }
    EXPECT_EQ(fins, 2);  // and the second with the parameter

    // This object belongs to garde, not to the parameter below, which is never told to free its
    // value. Replacing it, setting null or ending the parameter must leave fins at 2; a free there
    // would be followed by a second one from garde.
    Possede<TObjetCompteValeurs> garde(nouvel());
    {
        Possede<TParametreObject> p(Creer<TParametreObject>(u"o"_qs, false));
        p->SetValeur(garde.get());
        p->SetValeur(nullptr);
        p->SetValeur(garde.get());
    }
    EXPECT_EQ(fins, 2);

    // A copy shares the object without owning it.
    {
        Possede<TParametreObject> p(Creer<TParametreObject>(u"o"_qs, false));
        p->SetLibererValeur(true);
        p->SetValeur(nouvel());
        Possede<TParametreObject> copie(Creer<TParametreObject>(u"c"_qs, false));
        // copie is declared after p and so is destroyed first. If it freed the shared object, p
        // would free it again; the count of 3 shows a single destruction.
        copie->Assigner(p.get());
        EXPECT_EQ(copie->GetValeur(), p->GetValeur());
        EXPECT_FALSE(copie->LibererValeur());
    }
    EXPECT_EQ(fins, 3);
}

TEST(ValeursTypees, ObjectAndInterfaceValuesTravelAsObjects) {
    // The class is declared before any read, as reading has to find it again from the name in the
    // stream.
    static_cast<const TClasseSerialisable&>(TObjetCompteValeurs::ClassType()).DeclarerMetaInfoClasse();
    Possede<TObjetCompteValeurs> o(Creer<TObjetCompteValeurs>());
    TBinaryFormatter w(TEncoding::UTF8(), true);
    TMethodesObject::Serialiser(o.get(), &w, TFSComplet::Format());
    TMethodesObject::Serialiser(nullptr, &w, TFSComplet::Format());
    TMethodesInterface::Serialiser(Ref<IInterface>(static_cast<IInterface*>(o.get())), &w,
                                   TFSComplet::Format());
    TBinaryFormatter attendu(TEncoding::UTF8(), true);
    // The class adds no data of its own to the stream, so an object is just its class name, a null
    // one is the string NIL, and an interface is written like the object behind it.
    attendu.WriteString(u"TOBJETCOMPTEVALEURS"_qs);
    attendu.WriteString(u"NIL"_qs);
    attendu.WriteString(u"TOBJETCOMPTEVALEURS"_qs);
    EXPECT_EQ(Contenu(w), Contenu(attendu));

    // A parameter that did not own the object it sent owns the one it reads.
    {
        Possede<TParametreObject> p(Creer<TParametreObject>(u"o"_qs, false));
        p->SetValeur(o.get());
        TBinaryFormatter pw(TEncoding::UTF8(), true);
        p->Serialiser(&pw, TFSComplet::Format());
        Lecteur pl(Contenu(pw));
        Possede<TParametreObject> q(Creer<TParametreObject>(u"o"_qs, false));
        // Reading creates a new object that nothing else holds, so q must become its owner or it
        // would never be freed.
        q->Deserialiser(&pl.f, TFSComplet::Format());
        EXPECT_TRUE(q->LibererValeur());
        EXPECT_NE(q->GetValeur(), nullptr);
    }

    Lecteur l(Contenu(w));
    // The raw pointer returned belongs to the caller, hence the Possede. The three reads follow
    // the order of the writes: object, null, interface.
    Possede<TObjetInterfacable> lu(TMethodesObject::Deserialiser(&l.f, TFSComplet::Format()));
    EXPECT_NE(dynamic_cast<TObjetCompteValeurs*>(lu.get()), nullptr);
    EXPECT_EQ(TMethodesObject::Deserialiser(&l.f, TFSComplet::Format()), nullptr);
    EXPECT_TRUE(TMethodesInterface::Deserialiser(&l.f, TFSComplet::Format()));
}
