/*
 * Tests an ordered map kept in reusable slots, then the registries that find a comparer or a
 * serialiser for a type. A map is walked in key order or, once Init(true) has asked for the
 * reverse look-up, in value order; the Liste helper turns such a walk into a vector that can be
 * compared whole. The registry tests ask for a routine by type descriptor and size, and check
 * either which routine comes back or what it does to real bytes. The small enumerations and the
 * record exist to give the registries types of chosen kinds and sizes.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/Mapping.h"

using namespace orv;
using namespace orv::literals;

namespace orv {
// The two enumerations differ in storage size, two bytes against one, and this decides whether a
// comparer is found for them.
enum class TEnumEssaiLarge : uint16_t { A, B, C };
ORV_ENUMERATION(TEnumEssaiLarge, "A", "B", "C");
enum class TEnumEssaiCourt : uint8_t { X, Y };
ORV_ENUMERATION(TEnumEssaiCourt, "X", "Y");
struct TRecordEssaiMapping {
    int32_t a;
};
ORV_RECORD(TRecordEssaiMapping, ORV_CHAMP(a));
}  // namespace orv

namespace {

template <class It>
auto Liste(It it) {
    std::vector<decltype(it.GetCurrent())> r;
    for (auto v : it) r.push_back(v);
    return r;
}

using V = std::vector<int32_t>;

// A type of the short-string kind.
const TypeDesc& ChaineCourteEssai() {
    // Built once and kept for the whole run, so the address handed to the registries stays valid
    // and is the same at each call.
    static const TypeDesc d = [] {
        TypeDesc r;
        r.Kind = TTypeKind::tkString;
        r.Nom = QStringLiteral("string[255]");
        return r;
    }();
    return d;
}

}  // namespace

TEST(Mapping, DeletedSlotIsReusedByTheNextInsertion) {
    TMappingIntegerInteger m;
    m.Init(false);
    m.SetValue(10, 1);
    m.SetValue(20, 2);
    m.SetValue(30, 3);
    m.DelKey(20);
    // NbAssocs counts slots, including freed ones, while Count counts living entries: three slots,
    // two entries.
    EXPECT_EQ(m.NbAssocs, 3);
    EXPECT_EQ(m.Count(), 2);
    EXPECT_EQ(m.Assocs.at(1).Valeur, 0);  // reset, key kept until reuse
    m.SetValue(40, 4);
    EXPECT_EQ(m.NbAssocs, 3);
    EXPECT_EQ(m.Count(), 3);
    // Key 40 took over slot 1, left by key 20, so slot order is no guide to key order; the walk
    // below still gives 10, 30, 40.
    EXPECT_EQ(m.Assocs.at(1).Cle, 40);
    EXPECT_EQ(Liste(m.Keys(false, false)), (V{10, 30, 40}));
    m.DelKey(99);  // absent: nothing
    EXPECT_EQ(m.Count(), 3);
}

TEST(Mapping, MissingKeyGivesTheValueWhenAbsentAndIsNotAdded) {
    TMappingStringObject objets;
    EXPECT_EQ(objets.GetValue(u"x"_qs), nullptr);
    TMappingIntegerInteger entiers;
    EXPECT_EQ(entiers.GetValue(3), 0);
    int32_t v = 5;
    EXPECT_FALSE(entiers.TryGetValue(3, v));
    // On a missing key TryGetValue leaves the caller's variable as it was, whereas GetValue
    // answers with a default.
    EXPECT_EQ(v, 5);
    TMappingCardinalInfosPositionCours positions;
    positions.SetValue(1, {4, Pose, TypeDomaine::DepuisImage(6)});
    EXPECT_EQ(positions.GetValue(2), TypeInfosPositionCours{});
    EXPECT_EQ(positions.GetValue(1).Place, 4);
    // Reading absent keys added no entry to either map.
    EXPECT_EQ(objets.Count() + entiers.Count(), 0);
    EXPECT_EQ(positions.Count(), 1);
}

TEST(Mapping, KeysWalkEitherWayAndAnEmptyMapGivesNothing) {
    TMappingIntegerInteger m;
    EXPECT_TRUE(Liste(m.Keys(false, false)).empty());
    EXPECT_TRUE(Liste(m.Keys(false, true)).empty());
    for (int k : {5, 1, 3}) m.SetValue(k, k * 10);
    EXPECT_EQ(Liste(m.Keys(false, true)), (V{5, 3, 1}));
    EXPECT_EQ(Liste(m.Keys(false, false)), (V{1, 3, 5}));
    // Values follow the order of their keys here: 5, 3, 1 backwards gives 50, 30, 10.
    EXPECT_EQ(Liste(m.Values(false, true)), (V{50, 30, 10}));
    // Asking for the value order of a map without it walks the key order.
    EXPECT_EQ(Liste(m.Keys(true, false)), (V{1, 3, 5}));

    auto it = m.Keys(false, false);
    // The iterator has to be moved once before GetCurrent has an element to give.
    ASSERT_TRUE(it.GetEnumerator().MoveNext());
    EXPECT_EQ(it.GetCurrent(), 1);
}

TEST(Mapping, ReverseLookupFollowsValueChanges) {
    TMappingIntegerInteger m;
    m.Init(true);
    m.SetValue(1, 7);
    m.SetValue(9, 2);
    // By value, 2 (key 9) comes before 7 (key 1), the opposite of the key order.
    EXPECT_EQ(Liste(m.Keys(true, false)), (V{9, 1}));
    m.SetValue(9, 8);
    // Raising the value of key 9 from 2 to 8 moves it behind key 1, whose value is 7. An entry
    // left at its old place would break both this walk and the searches by value.
    EXPECT_EQ(Liste(m.Keys(true, false)), (V{1, 9}));
    int32_t cle = 0;
    EXPECT_TRUE(m.HasValue(8, cle));
    EXPECT_EQ(cle, 9);
    // The replaced value 2 must no longer lead to key 9.
    EXPECT_FALSE(m.HasValue(2));
    // With true, positions count in value order, here 7 then 8; with false they count in key
    // order, where position 0 is key 1 with value 7.
    EXPECT_EQ(m.KeyOfIndex(0, true), 1);
    EXPECT_EQ(m.ValueOfIndex(1, true), 8);
    EXPECT_EQ(m.ValueOfIndex(0, false), 7);

    TMappingIntegerInteger sans;
    sans.SetValue(1, 7);
    // The value is present, but a map without the reverse look-up answers false for it.
    EXPECT_FALSE(sans.HasValue(7));
}

TEST(Mapping, CopiesAndIteratorsKeepTheStateTheyWereMadeFrom) {
    TMappingIntegerInteger m;
    m.Init(true);
    m.SetValue(1, 10);
    m.SetValue(2, 20);
    TMappingIntegerInteger copie = m;
    // Taken before the three changes below, so it must go on giving 10 and 20 although one value
    // is replaced, one key added and one deleted.
    auto it = m.Values(false, false);
    m.SetValue(1, 99);
    m.SetValue(3, 30);
    m.DelKey(2);
    EXPECT_EQ(copie.GetValue(1), 10);
    EXPECT_EQ(copie.GetValue(2), 20);
    EXPECT_EQ(copie.Count(), 2);
    EXPECT_EQ(Liste(copie.Keys(true, false)), (V{1, 2}));
    EXPECT_EQ(Liste(it), (V{10, 20}));

    TMappingIntegerInteger assigne;
    assigne.Assign(m);
    m.Clear();
    EXPECT_EQ(m.Count(), 0);
    EXPECT_FALSE(m.HasKey(1));
    EXPECT_EQ(Liste(assigne.Keys(false, false)), (V{1, 3}));
    // Assign brings over the reverse look-up setting as well as the entries, and clearing the
    // source afterwards does not reach the copy.
    EXPECT_TRUE(assigne.AvecLookupInverse);
}

TEST(Mapping, PositionsOutsideTheMapRaiseListIndexError) {
    TMappingIntegerInteger m;
    m.SetValue(4, 1);
    EXPECT_EQ(m.IndexOf(4), 0);
    // IndexOf reports an absent key with -1, but passing a position outside the map to the next
    // two methods raises.
    EXPECT_EQ(m.IndexOf(5), -1);
    EXPECT_THROW(m.KeyOfIndex(1, false), EListError);
    EXPECT_THROW(m.ValueOfIndex(-1, false), EListError);
}

TEST(Mapping, StringKeysAreOrderedOrdinallyWithCaseCounting) {
    TMappingStringObject m;
    int a, b, c;
    m.SetValue(u"b"_qs, &b);
    m.SetValue(u"a"_qs, &a);
    m.SetValue(u"A"_qs, &c);
    EXPECT_EQ(m.Count(), 3);
    EXPECT_EQ(m.GetValue(u"a"_qs), &a);
    EXPECT_EQ(m.GetValue(u"A"_qs), &c);
    // Ordinal order goes by character code, so capital A (65) comes before small a (97) and both
    // before b (98).
    EXPECT_EQ(Liste(m.Keys(false, false)), (std::vector<QString>{u"A"_qs, u"a"_qs, u"b"_qs}));
}

TEST(Mapping, RandomOperationsAgreeWithAnOrderedMapInBothOrders) {
    // The fixed seed makes each run repeat the same sequence, so a failure can be reproduced.
    std::mt19937 alea(12345);
    TMappingCardinalCardinal m;
    m.Init(true);
    std::map<uint32_t, uint32_t> reference;
    for (int i = 0; i < 5000; ++i) {
        // With 300 possible keys and 50 possible values, many keys share a value, which tests how
        // ties are ordered in the value order.
        const uint32_t cle = alea() % 300, valeur = alea() % 50;
        if (alea() % 3 == 0) {
            m.DelKey(cle);
            reference.erase(cle);
        } else {
            m.SetValue(cle, valeur);
            reference[cle] = valeur;
        }
    }
    ASSERT_EQ(m.Count(), int32_t(reference.size()));
    // At most 300 keys can live at once, so slots are needed beyond that number just when freed
    // ones are not taken again.
    EXPECT_LE(m.NbAssocs, 300);  // freed slots were reused
    std::vector<uint32_t> cles, valeurs;
    // Sorting pairs of value and key gives the expected reverse order: by value first, then by key
    // among equal values.
    std::set<std::pair<uint32_t, uint32_t>> parValeur;
    for (auto [k, v] : reference) {
        cles.push_back(k);
        parValeur.insert({v, k});
        EXPECT_EQ(m.GetValue(k), v);
    }
    EXPECT_EQ(Liste(m.Keys(false, false)), cles);
    std::vector<uint32_t> clesParValeur;
    for (auto [v, k] : parValeur) {
        clesParValeur.push_back(k);
        valeurs.push_back(v);
    }
    EXPECT_EQ(Liste(m.Keys(true, false)), clesParValeur);
    EXPECT_EQ(Liste(m.Values(true, false)), valeurs);
}

// ---------------------------------------------------------------------------
// Registries

namespace {
// A registry of its own, whose computation counts its calls and finds nothing.
class TInfosEssai : public TSingletonInfosGlobales<const void*, TInfosEssai> {
public:
    static inline int Appels = 0;
    static const void* CalculerInfo(const TypeDesc*, int32_t) {
        ++Appels;
        return nullptr;
    }
};
}  // namespace

TEST(InfosGlobales, NilEntryIsComputedOnceAndKept) {
    const TypeDesc* t = TypeInfo<TRecordEssaiMapping>();
    EXPECT_EQ(TInfosEssai::GetInfo(t, 4), nullptr);
    EXPECT_EQ(TInfosEssai::GetInfo(t, 4), nullptr);
    // Two requests, one computation: a null result is remembered as an answer and not taken for a
    // missing entry.
    EXPECT_EQ(TInfosEssai::Appels, 1);
    // A record has no routine of its own in these three registries, which say so with null instead
    // of raising.
    EXPECT_EQ(TInfosGlobalesComparateurs::GetInfo(t, 4), nullptr);
    EXPECT_EQ(TInfosGlobalesSerialiseurs::GetInfo(t, 4), nullptr);
    EXPECT_EQ(TInfosGlobalesStringRepr::GetInfo(t, 4), nullptr);
    EXPECT_EQ(TInfosGlobalesComparateurs::GetInfo(nullptr, 0), nullptr);
}

// Size matters as well as kind: an enumeration of one byte gets the byte comparer, one of two
// bytes gets none, and neither does an unsigned 64-bit integer. Null in the expected column
// therefore means that no comparer exists for the type.
TEST(InfosGlobales, ComparersComeFromStartEntriesThenKindAndSize) {
    struct Cas {
        const char* nom;
        const TypeDesc* type;
        int32_t taille;
        TComparateur_ attendu;
    };
    const Cas cas[] = {
        {"Cardinal registered", TypeInfo<uint32_t>(), 4, TBaseComparer::ComparerCardinal},
        {"Boolean registered", TypeInfo<bool>(), 1, TBaseComparer::ComparerBoolean},
        {"TDateTime registered", &TypeInfoTDateTime(), 8, TBaseComparer::ComparerDate},
        {"Int64 registered", TypeInfo<int64_t>(), 8, TBaseComparer::ComparerInt64},
        {"TGUID registered", TypeInfo<TGUID>(), 16, TBaseComparer::ComparerTGUID},
        {"Byte by kind", TypeInfo<uint8_t>(), 1, TBaseComparer::ComparerByte},
        {"SmallInt by kind", TypeInfo<int16_t>(), 2, TBaseComparer::ComparerWord},
        {"1-byte enumeration", TypeInfo<TEnumEssaiCourt>(), 1, TBaseComparer::ComparerByte},
        {"2-byte enumeration", TypeInfo<TEnumEssaiLarge>(), 2, nullptr},
        {"Extended by kind", TypeInfo<Extended>(), 8, TBaseComparer::ComparerReal},
        {"Comp as 64-bit integer", TypeInfo<Comp>(), 8, TBaseComparer::ComparerInt64},
        {"string by kind", TypeInfo<QString>(), 8, TBaseComparer::ComparerTexte},
        {"short string by kind", &ChaineCourteEssai(), 256, TBaseComparer::ComparerShortTexte},
        {"UInt64 unhandled", TypeInfo<uint64_t>(), 8, nullptr},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TInfosGlobalesComparateurs::GetInfo(c.type, c.taille), c.attendu) << c.nom;

    // Single is compared as a float, not read as 8 bytes.
    TComparateur_ single = TInfosGlobalesComparateurs::GetInfo(TypeInfo<float>(), 4);
    ASSERT_TRUE(single);
    float x = 1.0f, y = 2.0f;
    EXPECT_EQ(single(&x, &y), -1);
}

TEST(InfosGlobales, SerialisersComeFromStartEntriesThenKind) {
    EXPECT_EQ(TInfosGlobalesSerialiseurs::GetInfo(TypeInfo<uint32_t>(), 4),
              TBaseSerialiseur::SerialiserCardinal);
    EXPECT_EQ(TInfosGlobalesSerialiseurs::GetInfo(TypeInfo<QString>(), 8),
              TBaseSerialiseur::SerialiserString);
    // Having a comparer does not imply having a serialiser: 64-bit integers and one-byte
    // enumerations are compared above but get null here.
    EXPECT_EQ(TInfosGlobalesSerialiseurs::GetInfo(TypeInfo<int64_t>(), 8), nullptr);
    EXPECT_EQ(TInfosGlobalesSerialiseurs::GetInfo(TypeInfo<TEnumEssaiCourt>(), 1), nullptr);
    EXPECT_EQ(TInfosGlobalesSerialiseurs::GetInfo(TypeInfo<Extended>(), 8), TBaseSerialiseur::SerialiserReal);
    EXPECT_EQ(TInfosGlobalesSerialiseurs::GetInfo(&ChaineCourteEssai(), 256),
              TBaseSerialiseur::SerialiserShortString);
}

TEST(InfosGlobales, NarrowIntegersTravelAsLongIntWithoutTouchingTheirNeighbours) {
    TSerialiseur_ s = TInfosGlobalesSerialiseurs::GetInfo(TypeInfo<int8_t>(), 1);
    ASSERT_TRUE(s);
    // The guard bytes lie directly behind the one-byte value, where a read or write of four bytes
    // at its address would reach them.
    struct {
        int8_t valeur = -5;
        uint8_t garde[7] = {1, 2, 3, 4, 5, 6, 7};
    } champ;
    TBinaryFormatter w(TEncoding::UTF8(), true);
    // The value -5 is widened with its sign to four bytes, lowest byte first: FB FF FF FF.
    EXPECT_EQ(s(mSerialise, &champ.valeur, w), 4);
    EXPECT_EQ(static_cast<TMemoryStream*>(w.GetStream())->Donnees(), QByteArray::fromHex("FBFFFFFF"));

    TMemoryStream flux;
    flux.Charger(QByteArray::fromHex("FEFFFFFF"));
    TBinaryFormatter r(TEncoding::UTF8(), true, &flux);
    EXPECT_EQ(s(mDeserialise, &champ.valeur, r), 4);
    EXPECT_EQ(champ.valeur, -2);
    // Four bytes stored straight at the value would have covered garde[0] to garde[2]; the first
    // and last of these must keep their 1 and 3.
    EXPECT_EQ(champ.garde[0], 1);
    EXPECT_EQ(champ.garde[2], 3);
}
