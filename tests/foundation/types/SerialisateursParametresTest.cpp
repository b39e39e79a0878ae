/*
 * Checks the serialisers that carry the parameters and results of a service call in binary form. A
 * serialiser is built from a type descriptor, and a container then holds one value in its native
 * form, which Ecrire turns into bytes and Lire fills from bytes. Typed C++ values reach that form
 * through VersFormeNative or a transfer plan and come back the same way, while a direct reading
 * plan goes from the stream to the C++ value. Expected bytes are mostly built by hand with a
 * TBinaryFormatter, so they pin down the stream layout as well as the round trip. The last tests
 * compare the different routes over the same bytes, which must agree exactly.
 */
#include <gtest/gtest.h>

#include "foundation/types/ChaineCourte.h"
#include "foundation/types/SerialisateursParametres.h"
#include "foundation/types/ValeursTypees.h"
#include "support/Flux.h"

using namespace orv;
using namespace orv::literals;
using orv::test::Contenu;
using orv::test::Lecteur;

namespace orv {
// Three names need only one byte in the stream, so the value is narrowed on writing and widened on
// reading: Bleu travels as the single byte 2.
enum class TTeinteSerialisee { Rouge, Vert, Bleu };  // a 4-byte C++ enum
ORV_ENUMERATION(TTeinteSerialisee, "Rouge", "Vert", "Bleu");

// Three integers with no gap between them, so an array of these can be filled and compared as a
// flat run of int32_t.
struct TTroisEntiersSerialises {  // 12 bytes
    int32_t A = 0;
    int32_t B = 0;
    int32_t C = 0;
};
ORV_RECORD(TTroisEntiersSerialises, ORV_CHAMP(A), ORV_CHAMP(B), ORV_CHAMP(C));

// Its size in a 32-bit frame is 20: Etage at 0, Nom and Places as 4-byte references at 4 and 8,
// Codes from 12 to 18, then rounding up to a multiple of 4. The C++ struct is laid out
// differently, because a QString and a QList are wider than 4 bytes on a 64-bit host.
struct TSalleSerialisee {
    uint8_t Etage = 0;
    QString Nom;
    QList<TTroisEntiersSerialises> Places;
    std::array<int16_t, 3> Codes{};
};
ORV_RECORD(TSalleSerialisee, ORV_CHAMP(Etage), ORV_CHAMP(Nom), ORV_CHAMP(Places), ORV_CHAMP(Codes));

// Mixes fields whose C++ form differs from their stream form, such as the enumeration, the string
// and the list, with fields whose width is the point of interest, such as the 10-byte Extended and
// the 2-byte set.
struct TCreneauSerialise {
    int16_t Jour = 0;
    TTeinteSerialisee Teinte = TTeinteSerialisee::Rouge;
    Extended Duree;
    TEnsembleOrdinal<0, 10> Places;
    QString Salle;
    QList<int16_t> Groupes;
    std::array<bool, 2> Drapeaux{};
    TypeDomaine Semaines;
};
ORV_RECORD(TCreneauSerialise, ORV_CHAMP(Jour), ORV_CHAMP(Teinte), ORV_CHAMP(Duree), ORV_CHAMP(Places),
           ORV_CHAMP(Salle), ORV_CHAMP(Groupes), ORV_CHAMP(Drapeaux), ORV_CHAMP(Semaines));

// Fields that move as their bytes, next to ones that do not, and a nested record.
struct TCoursNatif {
    // The stream has no padding. Niveau, Code and Duree take 1 + 5 * 2 + 4 = 15 bytes there, while
    // in the C++ struct Duree starts at offset 12 and ends at 16.
    int8_t Niveau = 0;
    std::array<char16_t, 5> Code{};
    int32_t Duree = 0;
    TCreneauSerialise Creneau;
    double Coefficient = 0;
};
ORV_RECORD(TCoursNatif, ORV_CHAMP(Niveau), ORV_CHAMP(Code), ORV_CHAMP(Duree), ORV_CHAMP(Creneau),
           ORV_CHAMP(Coefficient));

// One method is enough to describe three parameters: the 4-byte Result, the record Salle with its
// nested fields, and the list Noms passed by reference.
struct IServiceSallesSerialisees : virtual IInterface {
    ORV_INTERFACE_ID("{5C0A3E41-8B2D-4F6A-9E17-3D4B5A6C7D01}");
    virtual int32_t Compter(const TSalleSerialisee& salle, QList<QString>& noms) = 0;
};
ORV_INTERFACE(IServiceSallesSerialisees, nullptr, ORV_METHODE(Compter, "Salle", "Noms"));
}  // namespace orv

namespace {

// One described value with its container, as an invocation holds it.
struct Valeur {
    // The manager is handed a plain pointer to info. Members are destroyed in reverse order, so
    // keeping info first makes it outlive the manager.
    Possede<TInfoParametreServiceInvocable> info = CreerPossede<TInfoParametreServiceInvocable>();
    TGestionnaireConteneurs gestionnaire;
    TConteneurParametre* conteneur;
    // The value is a root, so its short and full names are the same. The container is asked for
    // last, once the description carries its names and its serialiser.
    explicit Valeur(Ref<ISerialisateurParametre> s, const QString& nom = u"P"_qs) {
        info->Nom = info->NomComplet = nom;
        info->SetSerialisateur(std::move(s));
        conteneur = gestionnaire.GetOrCreate(info.get());
    }
    // Needs a serialiser that is not null. Auto answers null for some kinds, such as a class
    // reference, and no Valeur can be used on those.
    ISerialisateurParametre& S() const { return *info->Serialisateur; }
    // Nothing checks T. It must be the native form the container holds, not the C++ type
    // described: TBlocTableauDynamique* for a QList, TypeTableauOuvert for an open array.
    template <class T>
    T& Comme() const {
        return *static_cast<T*>(conteneur->AdresseValeur());
    }
    // A new formatter on each call means the result is the bytes of this one value. The value
    // stays in the container, so it can be written again and compared.
    QByteArray Ecrire(bool enPlace = false) const {
        TBinaryFormatter w(TEncoding::UTF8(), true);
        S().Ecrire(conteneur, &w, enPlace);
        return Contenu(w);
    }
    // The bytes must be exactly one value, since a remainder fails the test. To read several
    // records from one stream, drive a Lecteur directly instead.
    void Lire(const QByteArray& octets, bool enPlace = false) const {
        Lecteur l(octets);
        S().Lire(conteneur, &l.f, enPlace);
        EXPECT_EQ(l.flux.Reste(), 0);
    }
};

// The result is null when the kind of T has no serialiser. The name matters for records and
// arrays, because the full names of their parts start with it.
template <class T>
Ref<ISerialisateurParametre> Auto(const QString& nom = u"P"_qs) {
    return SerialisateurParametreAuto(nom, TypeInfo<T>());
}

// An empty string stands for a serialiser with no native object behind it, so such a case shows up
// as a failed comparison of names.
QString Classe(const Ref<ISerialisateurParametre>& s) {
    auto* n = SerialisateurNatif(s.get());
    return n ? n->ClassName() : QString();
}

// Writes four bytes for each value and adds no count of its own. A count or a high bound has to be
// passed as the first value: {2, 10, 20, 30} is an open array of three elements.
QByteArray Entiers(std::initializer_list<int32_t> valeurs) {
    TBinaryFormatter w(TEncoding::UTF8(), true);
    for (int32_t v : valeurs) w.WriteLongInt(v);
    return Contenu(w);
}

}  // namespace

// Taille gives the size in a 32-bit frame, not on the host: a string, an interface or a dynamic
// array counts as a 4-byte reference, and three 12-byte records make 36.
TEST(SerialisateurAuto, SizesAreThoseOfThe32BitFrames) {
    struct Cas {
        const char* nom;
        Ref<ISerialisateurParametre> s;
        const char* classe;
        int32_t taille;
    };
    // The order of the rows matters. The interface row is fetched again by its index after the
    // loop, so new rows belong below it.
    const Cas cas[] = {
        {"Boolean", Auto<bool>(), "TSerialisateurParametreRaw", 1},
        {"ShortInt", Auto<int8_t>(), "TSerialisateurParametreRaw", 1},
        {"Word", Auto<uint16_t>(), "TSerialisateurParametreRaw", 2},
        {"Integer", Auto<int32_t>(), "TSerialisateurParametreRaw", 4},
        {"Cardinal", Auto<uint32_t>(), "TSerialisateurParametreRaw", 4},
        {"Char", Auto<char16_t>(), "TSerialisateurParametreRaw", 2},
        {"enumeration of 3", Auto<TTeinteSerialisee>(), "TSerialisateurParametreRaw", 1},
        {"Single", Auto<float>(), "TSerialisateurParametreRaw", 4},
        {"Double", Auto<double>(), "TSerialisateurParametreRaw", 8},
        {"Extended", Auto<Extended>(), "TSerialisateurParametreRaw", 10},
        {"Currency", Auto<Currency>(), "TSerialisateurParametreRaw", 8},
        {"Comp", Auto<Comp>(), "TSerialisateurParametreRaw", 8},
        {"Int64", Auto<int64_t>(), "TSerialisateurParametreRaw", 8},
        {"set of 0..31", Auto<TEnsembleOrdinal<0, 31>>(), "TSerialisateurParametreRaw", 4},
        {"set of 0..7", Auto<TEnsembleOrdinal<0, 7>>(), "TSerialisateurParametreRaw", 1},
        {"set of 0..8", Auto<TEnsembleOrdinal<0, 8>>(), "TSerialisateurParametreRaw", 2},
        {"week set", Auto<TypeDomaine>(), "TSerialisateurParametreRaw", 8},
        {"string", Auto<QString>(), "TSerialisateurParametreString", 4},
        {"interface", Auto<Ref<IServiceSallesSerialisees>>(), "TSerialisateurParametreInterface", 4},
        {"dynamic array", Auto<QList<int32_t>>(), "TSerialisateurParametreTableauDynamique", 4},
        {"static array", Auto<std::array<TTroisEntiersSerialises, 3>>(),
         "TSerialisateurParametreTableauTailleFixe", 36},
        {"record", Auto<TSalleSerialisee>(), "TSerialisateurParametreRecord", 20},
        {"GUID", Auto<TGUID>(), "TSerialisateurParametreRecord", 16},
    };
    // The first check has to be an ASSERT, since the next two use the serialiser and could not run
    // on null.
    for (const Cas& c : cas) {
        ASSERT_TRUE(c.s) << c.nom;
        EXPECT_EQ(Classe(c.s), QString::fromLatin1(c.classe)) << c.nom;
        EXPECT_EQ(c.s->Taille(), c.taille) << c.nom;
    }
    // Index 18, counting from 0, is the interface row. With any other row there, the cast would
    // give null.
    EXPECT_EQ(dynamic_cast<TSerialisateurParametreInterface*>(cas[18].s.get())->GuidInterface(),
              IServiceSallesSerialisees::IID);
    // Kinds without serialiser.
    EXPECT_FALSE(Auto<const TClasse*>());
    // An open array is passed as a pointer to its values and its high bound, 4 + 4 bytes in a
    // 32-bit frame.
    EXPECT_EQ(SerialisateurParametreTableauOuvertAuto(u"T"_qs, TypeInfo<int32_t>())->Taille(), 8);
}

TEST(SerialisateurAuto, RecordFieldsAndArrayElementsAreNamedFromTheValue) {
    Ref<ISerialisateurParametre> s = Auto<TSalleSerialisee>(u"Salle"_qs);
    struct Attendu {
        const char* nom;
        const char* nomComplet;
        int32_t decalage;
        int32_t taille;
    };
    // Decalage and Taille describe the 32-bit frame. Etage takes one byte at 0, the string is then
    // aligned to 4, and Codes starts at 12 after two 4-byte references.
    const Attendu attendus[] = {{"Etage", "Salle.Etage", 0, 1},
                                {"Nom", "Salle.Nom", 4, 4},
                                {"Places", "Salle.Places", 8, 4},
                                {"Codes", "Salle.Codes", 12, 6}};
    for (const Attendu& a : attendus) {
        TInfoParametreServiceInvocable* p = s->SousParametre(QString::fromLatin1(a.nom));
        ASSERT_TRUE(p) << a.nom;
        EXPECT_EQ(p->NomComplet, QString::fromLatin1(a.nomComplet));
        EXPECT_EQ(p->Decalage, a.decalage) << a.nom;
        EXPECT_EQ(p->Taille(), a.taille) << a.nom;
    }
    // The element of an array is a parameter of its own, named Elements. A dotted path goes down
    // several levels in one call, and each level adds its name to the full name.
    TInfoParametreServiceInvocable* elements = s->SousParametre(u"Places"_qs)->SousParametre(u"Elements"_qs);
    ASSERT_TRUE(elements);
    EXPECT_EQ(elements->Nom, u"Elements"_qs);
    EXPECT_EQ(elements->NomComplet, u"Salle.Places.Elements"_qs);
    EXPECT_EQ(s->SousParametre(u"Places"_qs)->SousParametre(u"Elements.B"_qs)->NomComplet,
              u"Salle.Places.Elements.B"_qs);

    TInfosParametresParNomComplet dictionnaire;
    Valeur v(s, u"Salle"_qs);
    v.info->Enregistrer(dictionnaire);
    // The record itself, its four fields, the element of Places, the three fields of that element
    // and the element of Codes: ten entries, each under its full name.
    EXPECT_EQ(dictionnaire.Nombre(), 1 + 4 + 1 + 3 + 1);
    EXPECT_TRUE(dictionnaire.Trouver(u"Salle.Codes.Elements"_qs));
}

TEST(SerialisateurAuto, VariantPartIsOneRawFieldToTheEndOfTheRecord) {
    // A record whose third and fourth fields overlap the second: A at 0, B at 4, then
    // C and D at 4 and 8 in the other variant, 16 bytes in all.
    TypeDesc t;
    t.Kind = TTypeKind::tkRecord;
    t.Nom = u"TVarianteEssai"_qs;
    // The size is set by hand, as this descriptor does not come from ORV_RECORD. It also sets
    // where the variant part ends.
    t.Taille32 = 16;
    const TypeRef entier = [] { return TypeInfo<int32_t>(); };
    // The last number is the offset. C starts at 4 just as B does, so the offsets stop rising, and
    // this marks the fields from 4 onwards as overlapping.
    t.Champs = {{u"A"_qs, entier, nullptr, 0},
                {u"B"_qs, entier, nullptr, 4},
                {u"C"_qs, entier, nullptr, 4},
                {u"D"_qs, entier, nullptr, 8}};
    TypeInfoEnregistrement info = InfoEnregistrement(&t);
    EXPECT_EQ(info.TailleTotale, 16);
    // Four described fields become two entries: A, then one block running from offset 4 to the end
    // of the record, 16 - 4 = 12 bytes.
    ASSERT_EQ(info.InfoChamps.size(), 2u);
    EXPECT_EQ(info.InfoChamps[0].Nom, u"A"_qs);
    EXPECT_EQ(info.InfoChamps[0].Taille, 4);
    EXPECT_EQ(info.InfoChamps[1].Nom, u"PartieVariableTVarianteEssai"_qs);
    // The block covers fields of both variants, so no single type can describe it. It is later
    // given a raw serialiser that moves its 12 bytes as they are.
    EXPECT_EQ(info.InfoChamps[1].PtrInfoChamp, nullptr);
    EXPECT_EQ(info.InfoChamps[1].Offset, 4);
    EXPECT_EQ(info.InfoChamps[1].Taille, 12);

    Ref<ISerialisateurParametre> s = SerialisateurParametreAuto(u"V"_qs, &t);
    TInfoParametreServiceInvocable* partie = s->SousParametre(u"PartieVariableTVarianteEssai"_qs);
    ASSERT_TRUE(partie);
    EXPECT_EQ(Classe(partie->Serialisateur), u"TSerialisateurParametreRaw"_qs);
    EXPECT_EQ(partie->Taille(), 12);
    EXPECT_EQ(partie->Decalage, 4);
    EXPECT_EQ(partie->NomComplet, u"V.PartieVariableTVarianteEssai"_qs);
}

TEST(SerialisateurAuto, SetSizeCountsWholeBytesFromTheLowBoundsByte) {
    struct Cas {
        int64_t min, max;
        int32_t taille;
    };
    // Each size is max / 8 - min / 8 + 1 in whole division. 7..8 has two values but straddles two
    // bytes, 1 - 0 + 1 = 2, while the eight values of 8..15 share one, 1 - 1 + 1 = 1.
    for (Cas c : {Cas{0, 31, 4}, Cas{0, 7, 1}, Cas{0, 8, 2}, Cas{8, 15, 1}, Cas{7, 8, 2}, Cas{0, 255, 32}}) {
        TypeDesc t;
        t.Kind = TTypeKind::tkSet;
        t.MinValue = c.min;
        t.MaxValue = c.max;
        EXPECT_EQ(TailleEnsemble(&t), c.taille) << c.min << ".." << c.max;
    }
}

// ---------------------------------------------------------------------------
// Writing and reading values

TEST(SerialisateursParametres, FixedArrayOfThreeRecordsWritesThreeElementsWithoutCount) {
    Valeur v(Auto<std::array<TTroisEntiersSerialises, 3>>());
    EXPECT_EQ(v.S().Taille(), 36);
    auto* octets = static_cast<int32_t*>(v.conteneur->AdresseValeur());  // three raw fields per record
    // Nine different values that are not zero, so an element left out, swapped or read at the
    // wrong place would change the bytes.
    for (int32_t i = 0; i < 9; ++i) octets[i] = i + 1;
    const QByteArray ecrit = v.Ecrire();
    EXPECT_EQ(ecrit, Entiers({1, 2, 3, 4, 5, 6, 7, 8, 9}));

    Valeur lu(Auto<std::array<TTroisEntiersSerialises, 3>>());
    lu.Lire(ecrit);
    // A plain memory comparison is enough here because the 36 bytes are all integers, with no
    // reference and no padding.
    EXPECT_EQ(std::memcmp(lu.conteneur->AdresseValeur(), octets, 36), 0);
}

TEST(SerialisateursParametres, RecordWithStringsAndArraysRoundTrips) {
    Valeur v(Auto<TSalleSerialisee>(u"Salle"_qs));
    auto* record = dynamic_cast<TSerialisateurParametreRecord*>(&v.S());
    ASSERT_TRUE(record);
    // Fields are reached through DecalageNatif, the offsets inside the container. The Decalage of
    // a parameter belongs to the 32-bit frame and would land in the wrong place.
    char* base = static_cast<char*>(v.conteneur->AdresseValeur());
    *reinterpret_cast<uint8_t*>(base + record->DecalageNatif(0)) = 3;
    *reinterpret_cast<QString*>(base + record->DecalageNatif(1)) = u"Amphi Curie"_qs;
    // Places: a dynamic array of two records, through the array's own block.
    auto* places = dynamic_cast<TSerialisateurParametreTableauDynamique*>(
        record->SousParametre(u"Places"_qs)->Serialisateur.get());
    // The elements of a new block start at zero, which the expected bytes below rely on. The
    // record then holds this pointer, and releasing the container lets the block go.
    TBlocTableauDynamique* bloc = places->NouveauBloc(2);
    // Element takes an index and the size of one element, so this is the third integer of the
    // second record, the sixth written.
    static_cast<int32_t*>(bloc->Element(1, 12))[2] = 42;
    *reinterpret_cast<TBlocTableauDynamique**>(base + record->DecalageNatif(2)) = bloc;
    auto* codes = reinterpret_cast<int16_t*>(base + record->DecalageNatif(3));
    // codes[1] is left untouched and is expected as 0 below: a new container starts out zeroed.
    codes[0] = -1, codes[2] = 7;

    const QByteArray ecrit = v.Ecrire();
    TBinaryFormatter attendu(TEncoding::UTF8(), true);
    const uint8_t etage = 3;
    attendu.WriteBuffer(&etage, 1);
    attendu.WriteString(u"Amphi Curie"_qs);
    // The dynamic array writes its count before its elements. The fixed array that follows writes
    // none, since its length is part of the type.
    attendu.WriteLongInt(2);
    for (int32_t x : {0, 0, 0, 0, 0, 42}) attendu.WriteLongInt(x);
    for (int16_t x : {-1, 0, 7}) attendu.WriteBuffer(&x, 2);
    EXPECT_EQ(ecrit, Contenu(attendu));

    Valeur lu(Auto<TSalleSerialisee>(u"Salle"_qs));
    lu.Lire(ecrit);
    // Written again rather than compared in memory, because the native form holds a string and a
    // block pointer whose addresses differ between the two containers.
    EXPECT_EQ(lu.Ecrire(), ecrit);
    // The native form holds a string and an array block, which the serialiser knows how to
    // release.
    v.S().LibererConteneur(v.conteneur, true);
    lu.S().LibererConteneur(lu.conteneur, true);
}

TEST(SerialisateursParametres, TypedValuesGoThroughTheNativeFormBothWays) {
    TCreneauSerialise c;
    c.Jour = -2;
    c.Teinte = TTeinteSerialisee::Bleu;
    c.Duree = 1.5;
    c.Places.Inclure(9);
    c.Salle = u"B12"_qs;
    c.Groupes = {7, -1};
    c.Drapeaux = {false, true};
    c.Semaines.AjouterSemaine(3);

    Valeur v(Auto<TCreneauSerialise>());
    // Fills the native form from the C++ struct field by field, so c keeps its own string and list
    // whatever happens to the container later.
    VersFormeNative(&v.S(), TypeInfo<TCreneauSerialise>(), &c, v.conteneur->AdresseValeur());
    const QByteArray ecrit = v.Ecrire();
    TBinaryFormatter attendu(TEncoding::UTF8(), true);
    attendu.WriteSmallInt(-2);
    attendu.WriteByte(2);                                                              // 1 byte for 3 names
    attendu.WriteBuffer(QByteArray::fromHex("00000000000000c0ff3f").constData(), 10);  // 80 bits
    // Value 9 is bit 9, and 1 shifted left by 9 is 0x0200. The range 0..10 needs 10 / 8 + 1 = 2
    // bytes.
    attendu.WriteWord(0x0200);  // set of 0..10: 2 bytes
    attendu.WriteString(u"B12"_qs);
    attendu.WriteLongInt(2);
    attendu.WriteSmallInt(7);
    attendu.WriteSmallInt(-1);
    attendu.WriteBoolean(false);
    attendu.WriteBoolean(true);
    attendu.WriteInt64(c.Semaines.Image());
    EXPECT_EQ(ecrit, Contenu(attendu));

    Valeur lu(Auto<TCreneauSerialise>());
    lu.Lire(ecrit);
    TCreneauSerialise copie;
    // The target starts with three elements on purpose. Reading must replace them with {7, -1},
    // neither appending nor keeping the third.
    copie.Groupes = {1, 2, 3};
    DepuisFormeNative(&lu.S(), TypeInfo<TCreneauSerialise>(), lu.conteneur->AdresseValeur(), &copie);
    EXPECT_EQ(copie.Jour, -2);
    EXPECT_EQ(copie.Teinte, TTeinteSerialisee::Bleu);
    EXPECT_EQ(copie.Duree.Valeur, 1.5);
    EXPECT_EQ(copie.Places, c.Places);
    EXPECT_EQ(copie.Salle, u"B12"_qs);
    EXPECT_EQ(copie.Groupes, c.Groupes);
    EXPECT_EQ(copie.Drapeaux, c.Drapeaux);
    EXPECT_EQ(copie.Semaines, c.Semaines);
    // Both containers hold a string and an array block of their own, so each one is released
    // through its own serialiser.
    v.S().LibererConteneur(v.conteneur, false);
    lu.S().LibererConteneur(lu.conteneur, false);
}

TEST(SerialisateursParametres, EmptyArraysTravelAsTheirCountAlone) {
    Valeur dynamique(Auto<QList<QString>>());
    EXPECT_EQ(dynamique.Ecrire(), Entiers({0}));
    // Eight bytes in all: the count 1, then the zero length of the string. One empty element is
    // thus distinct from an empty array, which has no block.
    dynamique.Lire(Entiers({1, 0}));  // one empty string
    EXPECT_NE(dynamique.Comme<TBlocTableauDynamique*>(), nullptr);
    // Reading a count of 0 over a filled array drops the block held before and leaves a null
    // pointer, the native form of an empty array.
    dynamique.Lire(Entiers({0}));
    EXPECT_EQ(dynamique.Comme<TBlocTableauDynamique*>(), nullptr);

    Valeur ouvert(SerialisateurParametreTableauOuvertAuto(u"T"_qs, TypeInfo<int32_t>()));
    // An open array writes its high bound, not its count, so an empty one travels as -1 and one of
    // three elements as 2.
    EXPECT_EQ(ouvert.Ecrire(), Entiers({-1}));
    ouvert.Lire(Entiers({2, 10, 20, 30}));
    EXPECT_EQ(ouvert.Comme<TypeTableauOuvert>().TailleMoinsUn, 2);
    EXPECT_EQ(static_cast<int32_t*>(ouvert.Comme<TypeTableauOuvert>().PtrValeurs)[2], 30);
    EXPECT_EQ(ouvert.Ecrire(), Entiers({2, 10, 20, 30}));
    ouvert.Lire(Entiers({-1}));
    EXPECT_EQ(ouvert.Comme<TypeTableauOuvert>().TailleMoinsUn, -1);
    EXPECT_EQ(ouvert.Ecrire(), Entiers({-1}));
}

TEST(SerialisateursParametres, CountsBeyondTheStreamAreReadErrorsNotAllocations) {
    for (const auto& s :
         {Auto<QList<QString>>(), SerialisateurParametreTableauOuvertAuto(u"T"_qs, TypeInfo<int32_t>())}) {
        // The first count claims far more elements than the empty remainder can hold. The second
        // is negative, and below -1, the lowest bound that an open array accepts.
        for (int32_t n : {100000000, -5}) {
            Valeur v(s);
            Lecteur l(Entiers({n}));
            // The exact exception matters: a failed allocation would throw another type and fail
            // here.
            EXPECT_THROW(v.S().Lire(v.conteneur, &l.f, false), EReadError) << Classe(s).toStdString() << n;
        }
    }
}

TEST(SerialisateursParametres, DynamicArrayBlocksAreSharedByCount) {
    Valeur v(Auto<QList<QString>>());
    v.Lire(Entiers({0}) + QByteArray());  // nothing held
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteLongInt(2);
    w.WriteString(u"a"_qs);
    w.WriteString(u"b"_qs);
    v.Lire(Contenu(w));
    TBlocTableauDynamique* bloc = v.Comme<TBlocTableauDynamique*>();
    ASSERT_TRUE(bloc);
    // The container is the only holder of the block just read.
    EXPECT_EQ(bloc->Compteur, 1);

    TBlocTableauDynamique* copie = nullptr;
    // The destination starts as null, so there is nothing to release first. Copying shares the
    // block and raises its count from 1 to 2 instead of duplicating the strings.
    v.S().Copier(v.conteneur->AdresseValeur(), &copie, false);
    EXPECT_EQ(copie, bloc);
    EXPECT_EQ(bloc->Compteur, 2);
    // Source and destination are one variable, so the number of holders does not change.
    v.S().Copier(&copie, &copie, false);  // onto itself: nothing is lost
    EXPECT_EQ(bloc->Compteur, 2);
    // Gives up one holder only: the pointer in the container becomes null, and the block lives on
    // for copie with a count of 1.
    v.S().Finaliser(v.conteneur->AdresseValeur(), false);
    EXPECT_EQ(v.Comme<TBlocTableauDynamique*>(), nullptr);
    EXPECT_EQ(copie->Compteur, 1);
    // The step between elements is the host size of a QString here, not the 4 bytes counted in a
    // 32-bit frame.
    EXPECT_EQ(*static_cast<QString*>(copie->Element(1, sizeof(QString))), u"b"_qs);
    // The last holder lets go, which releases the strings and the block and clears the pointer.
    v.S().Finaliser(&copie, false);
    EXPECT_EQ(copie, nullptr);
}

namespace {
// Counts its destructions.
class TObjetSerialiseEssai : public TObjetSerialisable {
    ORV_CLASSE(TObjetSerialiseEssai, TObjetSerialisable)
public:
    // Both tests keep their objects through plain pointers or a Possede, not by counting
    // references, hence the default of false.
    explicit TObjetSerialiseEssai(bool libererAZero = false) : TObjetSerialisable(libererAZero) {}
    ~TObjetSerialiseEssai() override { ++Detruits; }
    // The content is the integer alone, so writing the object in place gives exactly four bytes.
    void Serialiser(IFormatter* f, TypeClasseFormatSerialisation) override { f->WriteLongInt(Valeur); }
    void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation) override { f->ReadLongInt(Valeur); }
    int32_t Valeur = 0;
    // Shared by all the objects of the class and not reset between tests, so tests compare it with
    // the value it had when they started.
    static inline int Detruits = 0;
};
}  // namespace

TEST(SerialisateursParametres, ObjectsAreFreedOnlyByAnOwnerAndNeverOntoThemselves) {
    // Creer gives the concrete class, and the cast picks the interface that the Ref then holds.
    Ref<ISerialisateurParametre> s(
        static_cast<ISerialisateurParametre*>(Creer<TSerialisateurParametreObject>(true)));
    const int avant = TObjetSerialiseEssai::Detruits;
    TObjetInterfacable* a = Creer<TObjetSerialiseEssai>();
    TObjetInterfacable* b = Creer<TObjetSerialiseEssai>();
    TObjetInterfacable* cible = a;
    // An owner destroys the old value of the target. Here the old value is also the source, so
    // destroying it would leave cible on a dead object.
    s->Copier(&cible, &cible, true);
    EXPECT_EQ(TObjetSerialiseEssai::Detruits, avant);
    // Only the pointer changes. The object a is still alive without an owner, which lets the next
    // step put it back.
    s->Copier(&b, &cible, false);  // not owner: a stays
    EXPECT_EQ(cible, b);
    EXPECT_EQ(TObjetSerialiseEssai::Detruits, avant);
    cible = a;
    // cible and b now name the same object, so it must be destroyed only once, through Finaliser
    // below.
    s->Copier(&b, &cible, true);  // owner: a goes
    EXPECT_EQ(TObjetSerialiseEssai::Detruits, avant + 1);
    // Destroys the second object and clears cible. The variable b still holds the old address and
    // must not be used after this.
    s->Finaliser(&cible, true);
    EXPECT_EQ(cible, nullptr);
    EXPECT_EQ(TObjetSerialiseEssai::Detruits, avant + 2);
}

TEST(SerialisateursParametres, ObjectTravelsWithItsClassNameOrInPlace) {
    // The stream names the class of the object, so the class is declared before the read that has
    // to create an object from that name.
    static_cast<const TClasseSerialisable&>(TObjetSerialiseEssai::ClassType()).DeclarerMetaInfoClasse();
    Valeur v(Ref<ISerialisateurParametre>(
        static_cast<ISerialisateurParametre*>(Creer<TSerialisateurParametreObject>(true))));
    Possede<TObjetSerialiseEssai> objet = CreerPossede<TObjetSerialiseEssai>();
    objet->Valeur = 5;
    // The container only borrows the object. It still belongs to objet, so v must not be released
    // as an owner, or the object would be freed twice.
    v.Comme<TObjetInterfacable*>() = objet.get();
    const QByteArray complet = v.Ecrire();
    // The class name is written in capitals, unlike its spelling in the code.
    EXPECT_TRUE(complet.contains("TOBJETSERIALISEESSAI"));
    // In place means that the reader already has the object, so the class name is left out and
    // only the content remains.
    EXPECT_EQ(v.Ecrire(true), Entiers({5}));

    Valeur lu(Ref<ISerialisateurParametre>(
        static_cast<ISerialisateurParametre*>(Creer<TSerialisateurParametreObject>(true))));
    lu.Lire(complet);
    auto* copie = dynamic_cast<TObjetSerialiseEssai*>(lu.Comme<TObjetInterfacable*>());
    ASSERT_TRUE(copie);
    EXPECT_EQ(copie->Valeur, 5);
    // Fills the object already held instead of making another. The pointer copie stays valid and
    // sees the new value.
    lu.Lire(Entiers({9}), true);
    EXPECT_EQ(copie->Valeur, 9);
    lu.S().LibererConteneur(lu.conteneur, true);  // owner: the object read is freed
    EXPECT_EQ(lu.Comme<TObjetInterfacable*>(), nullptr);
}

TEST(SerialisateursParametres, InterfaceReadKeepsThePreviousValueWhenTheObjectLacksTheInterface) {
    static_cast<const TClasseParametre&>(TParametreInteger::ClassType()).DeclarerMetaInfoClasse();
    // Writes an object the way the serialiser is expected to, with its class. A null reference is
    // accepted and gives the stream form of nil.
    auto ecrit = [](Ref<IInterface> objet) {
        TBinaryFormatter w(TEncoding::UTF8(), true);
        w.WriteObject(objet.get(), TFSComplet::Format());
        return Contenu(w);
    };
    const QByteArray parametre = ecrit(Ref<IInterface>(TParametreInteger::Nouveau(u"N"_qs, 4)));

    Valeur v(SerialisateurParametreAuto(u"I"_qs, TypeInfo<Ref<IServiceSallesSerialisees>>()));
    Ref<IInterface> precedent(TParametreInteger::Nouveau(u"Avant"_qs, 1));
    v.Comme<Ref<IInterface>>() = precedent;
    // The object is read to its last byte, which Lire checks, and only then found not to offer the
    // interface. The stream thus stays in step although the value is refused.
    v.Lire(parametre);
    EXPECT_TRUE(v.Comme<Ref<IInterface>>() == precedent);

    // Same bytes, but this serialiser asks for an interface that the object does offer, so the
    // previous value is replaced.
    Valeur w(Ref<ISerialisateurParametre>(static_cast<ISerialisateurParametre*>(
        Creer<TSerialisateurParametreInterface>(ICustomParametre::IID, true))));
    w.Comme<Ref<IInterface>>() = precedent;
    w.Lire(parametre);
    Ref<ICustomParametre> lu = Supports<ICustomParametre>(w.Comme<Ref<IInterface>>());
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->GetNom(), u"N"_qs);
    EXPECT_EQ(w.Ecrire(), parametre);
    // A nil in the stream does replace the value, unlike an object that lacks the interface.
    w.Lire(ecrit(nullptr));
    EXPECT_FALSE(w.Comme<Ref<IInterface>>());
    EXPECT_TRUE(w.Ecrire(true).isEmpty());  // in place, nil writes nothing
}

// ---------------------------------------------------------------------------
// Serialisers as descriptions

TEST(SerialisateursParametres, DescriptionsOfAServiceCarryTheirSerialisersToTheOtherSide) {
    Ref<IProxyServiceInvocable> p = NouveauProxyGenerique<IServiceSallesSerialisees>();
    auto* proxy = dynamic_cast<TProxyGeneriqueServiceInvocable*>(p.get());
    // Compter, the only method the interface declares itself, is found at index 3.
    const TInfoMethodeServiceInvocable* m = proxy->Methode(3);
    // Parameters are found whatever the case of the letters, and a dotted path reaches the parts
    // of records and arrays.
    EXPECT_EQ(m->Parametres.GetParametre(u"salle"_qs)->Taille(), 20);
    EXPECT_EQ(m->Parametres.GetParametre(u"Salle.Places.Elements.C"_qs)->NomComplet,
              u"Salle.Places.Elements.C"_qs);

    // The proxy is read back from its class name, so its class has to be declared before
    // ReadObject meets it.
    static_cast<const TClasseSerialisable&>(TProxyGeneriqueServiceInvocable::ClassType())
        .DeclarerMetaInfoClasse();
    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteObject(p.get(), TFSComplet::Format());
    Lecteur l(Contenu(w));
    Ref<IProxyServiceInvocable> lu = Supports<IProxyServiceInvocable>(l.f.ReadObject(TFSComplet::Format()));
    ASSERT_TRUE(lu);
    EXPECT_EQ(l.flux.Reste(), 0);
    const TInfoMethodeServiceInvocable* copie =
        dynamic_cast<TProxyGeneriqueServiceInvocable*>(lu.get())->Methode(3);
    struct Attendu {
        const char* nom;
        const char* classe;
        int32_t taille;
    };
    // The received description must give the same classes and 32-bit sizes at each depth. The
    // names mix cases on purpose, as in SALLE and Salle.etage.
    for (Attendu a : {Attendu{"Result", "TSerialisateurParametreRaw", 4},
                      Attendu{"SALLE", "TSerialisateurParametreRecord", 20},
                      Attendu{"Salle.etage", "TSerialisateurParametreRaw", 1},
                      Attendu{"Salle.Nom", "TSerialisateurParametreString", 4},
                      Attendu{"Salle.Places.Elements.C", "TSerialisateurParametreRaw", 4},
                      Attendu{"Salle.Codes", "TSerialisateurParametreTableauTailleFixe", 6},
                      Attendu{"Noms", "TSerialisateurParametreTableauDynamique", 4}}) {
        TInfoParametreServiceInvocable* d = copie->Parametres.GetParametre(QString::fromLatin1(a.nom));
        ASSERT_TRUE(d) << a.nom;
        EXPECT_EQ(Classe(d->Serialisateur), QString::fromLatin1(a.classe)) << a.nom;
        EXPECT_EQ(d->Taille(), a.taille) << a.nom;
    }
    // A value written by the server's serialiser is read by the received one.
    Valeur serveur(m->Parametres.GetParametre(u"Salle"_qs)->Serialisateur);
    *reinterpret_cast<QString*>(
        static_cast<char*>(serveur.conteneur->AdresseValeur()) +
        dynamic_cast<TSerialisateurParametreRecord*>(&serveur.S())->DecalageNatif(1)) = u"B12"_qs;
    // Built on the serialiser that came through the stream, a different object from the server's.
    // Equal bytes show that both describe the record alike.
    Valeur client(copie->Parametres.GetParametre(u"Salle"_qs)->Serialisateur);
    client.Lire(serveur.Ecrire());
    EXPECT_EQ(client.Ecrire(), serveur.Ecrire());
}

TEST(SerialisateursParametres, TraceNamesTheClassThenTheKindsOwnBlocks) {
    TBinaryFormatter trace(TEncoding::UTF8(), true);
    // The temporary Ref lives to the end of the full expression, so the plain pointer stays valid
    // during the call. Each item is written as a label followed by its value, and the size of an
    // int16_t is 2.
    TFSTraceInfoInvocation::Format()->Serialiser(static_cast<ISerialisateurParametre*>(Auto<int16_t>().get()),
                                                 &trace);
    TBinaryFormatter attendu(TEncoding::UTF8(), true);
    attendu.WriteString(u"Classe"_qs);
    attendu.WriteString(u"TSerialisateurParametreRaw"_qs);
    attendu.WriteString(u"Taille"_qs);
    attendu.WriteLongInt(2);
    EXPECT_EQ(Contenu(trace), Contenu(attendu));
}

// ---------------------------------------------------------------------------
// Converters

namespace {
class TConvertisseurPostLectureEssai : public TObjetInterfacable, public virtual IConvertisseurPostLecture {
    ORV_INTERFACES(TObjetInterfacable, IConvertisseurPostLecture)
public:
    // Keeps a reference to the journal, which must therefore outlive the converter and the
    // dictionary that owns it.
    TConvertisseurPostLectureEssai(QStringList& journal, QString nom, bool echoue)
        : TObjetInterfacable(false), FJournal(journal), FNom(std::move(nom)), FEchoue(echoue) {}
    void TraiterPostLecture() override {
        // The name is noted before the exception, so a converter that fails still shows in the
        // journal at its turn.
        FJournal << FNom;
        if (FEchoue) throw Exception(u"échec"_qs);
    }

private:
    QStringList& FJournal;
    QString FNom;
    bool FEchoue;
};
}  // namespace

TEST(DictionnaireConvertisseurs, CardinalTranslatorsGiveZeroForWhatTheyDoNotKnow) {
    TDictionnaireConvertisseurs d;
    d.AjouterTranslateurCardinal(u"Salles"_qs);
    d.AjouterTranslation(u"Salles"_qs, 5, 50);
    // A pair for 0 is accepted without an error, yet 0 still translates to 0 and not to 9.
    d.AjouterTranslation(u"Salles"_qs, 0, 9);
    EXPECT_EQ(d.Translater(u"Salles"_qs, 5), 50u);
    EXPECT_EQ(d.Translater(u"Salles"_qs, 6), 0u);
    EXPECT_EQ(d.Translater(u"Salles"_qs, 0), 0u);
    // A key already present is refused, and the pair added first stays: 5 still gives 50
    // afterwards.
    EXPECT_THROW(d.AjouterTranslation(u"Salles"_qs, 5, 51), EListError);
    EXPECT_EQ(d.Translater(u"Salles"_qs, 5), 50u);
    EXPECT_THROW(d.AjouterTranslateurCardinal(u"Salles"_qs), EListError);
    // An unknown translator name is an error, unlike an unknown key, which gives 0. Get is the way
    // to ask without an exception, since it answers null.
    EXPECT_THROW(d.Translater(u"Cours"_qs, 5), EListError);
    EXPECT_THROW(d.AjouterTranslation(u"Cours"_qs, 5, 1), EListError);
    EXPECT_EQ(d.Get(u"Cours"_qs), nullptr);
    EXPECT_TRUE(d.Get(u"Salles"_qs));
}

TEST(DictionnaireConvertisseurs, PostReadConvertersRunInOrderPastFailures) {
    QStringList journal;
    TDictionnaireConvertisseurs d;
    // Z is added first and fails. The names run against alphabetical order, so the journal can
    // tell the order of adding from a sorted one.
    d.AjouterTranslateur(u"Z"_qs, CreerPossede<TConvertisseurPostLectureEssai>(journal, u"Z"_qs, true));
    d.AjouterTranslateurCardinal(u"Salles"_qs);
    d.AjouterTranslateur(u"A"_qs, CreerPossede<TConvertisseurPostLectureEssai>(journal, u"A"_qs, false));
    // Not a cardinal translator: pairs are ignored, translations answer 0.
    d.AjouterTranslation(u"A"_qs, 1, 2);
    EXPECT_EQ(d.Translater(u"A"_qs, 1), 0u);
    // The exception thrown by Z does not come out of this call and does not stop A from running.
    // The cardinal translator between them leaves no trace in the journal.
    d.TraiterPostLecture();
    EXPECT_EQ(journal, QStringList({"Z", "A"}));
}

namespace {

TEST(SerialisateursParametres, TheNativeFormOfARecordIsTheSameOnEveryCall) {
    // One container serves all three passes, so anything left over from one pass would show in the
    // bytes of the next.
    Valeur v(Auto<TCoursNatif>());
    QByteArray premier;
    for (int passe = 0; passe < 3; ++passe) {
        TCoursNatif c;
        c.Niveau = int8_t(-3 - passe);
        // Copies five characters and leaves out the terminator, as the array has room for five.
        // The last one is then replaced by 1, 2 or 3 according to the pass.
        std::copy_n(u"MATH1", 5, c.Code.begin());
        c.Code[4] = char16_t(u'1' + passe);
        c.Duree = 90 + passe;
        c.Creneau.Jour = -2;
        c.Creneau.Duree = 1.5;
        c.Creneau.Salle = u"B12"_qs;
        c.Creneau.Groupes = {7, -1};
        c.Coefficient = 2.5;
        VersFormeNative(&v.S(), TypeInfo<TCoursNatif>(), &c, v.conteneur->AdresseValeur());
        const QByteArray ecrit = v.Ecrire();

        // Only the leading 1 + 10 + 4 = 15 bytes are checked here, the fields that move as they
        // are, with no padding between them. The rest is covered by reading back.
        TBinaryFormatter attendu(TEncoding::UTF8(), true);
        attendu.WriteShortInt(c.Niveau);
        for (char16_t x : c.Code) attendu.WriteChar(x);
        attendu.WriteLongInt(c.Duree);
        if (passe == 0) premier = ecrit;
        EXPECT_TRUE(ecrit.startsWith(Contenu(attendu))) << passe;
        // The values change from pass to pass but the lengths of the string and the list do not,
        // so the total size must stay the same.
        EXPECT_EQ(ecrit.size(), premier.size());

        Valeur lu(Auto<TCoursNatif>());
        lu.Lire(ecrit);
        TCoursNatif copie;
        DepuisFormeNative(&lu.S(), TypeInfo<TCoursNatif>(), lu.conteneur->AdresseValeur(), &copie);
        EXPECT_EQ(copie.Niveau, c.Niveau);
        EXPECT_EQ(copie.Code, c.Code);
        EXPECT_EQ(copie.Duree, c.Duree);
        EXPECT_EQ(copie.Creneau.Jour, -2);
        EXPECT_EQ(copie.Creneau.Duree.Valeur, 1.5);
        EXPECT_EQ(copie.Creneau.Salle, u"B12"_qs);
        EXPECT_EQ(copie.Creneau.Groupes, c.Creneau.Groupes);
        EXPECT_EQ(copie.Coefficient, 2.5);
        // Releases the string and the block of this pass. The container itself stays usable and is
        // filled again on the next one.
        v.S().LibererConteneur(v.conteneur, false);
        lu.S().LibererConteneur(lu.conteneur, false);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// One way from a record to its bytes

namespace orv {
// Every kind of step at once: bytes, a packed short string, a nested record (80-bit
// float, set, string, dynamic array), a fixed array of records laid flat, a dynamic
// array of records holding strings and arrays, an enumeration of one byte.
struct TSeanceDeuxVoies {
    uint32_t Ident = 0;
    // Takes 12 bytes in the stream whatever its length: a 2-byte length, then five 2-byte
    // characters, the unused ones at zero.
    TypeChaineCourte<5> Code;
    TCoursNatif Cours;
    // Two records of 12 bytes, written as 24 bytes in a row without a count.
    std::array<TTroisEntiersSerialises, 2> Voisins{};
    QList<TSalleSerialisee> Salles;
    bool Actif = false;
};
ORV_RECORD(TSeanceDeuxVoies, ORV_CHAMP(Ident), ORV_CHAMP(Code), ORV_CHAMP(Cours), ORV_CHAMP(Voisins),
           ORV_CHAMP(Salles), ORV_CHAMP(Actif));
}  // namespace orv

namespace {

std::vector<TSeanceDeuxVoies> SeancesDeuxVoies() {
    std::vector<TSeanceDeuxVoies> r(3);  // the first stays empty
    for (int i = 1; i < 3; ++i) {
        TSeanceDeuxVoies& s = r[size_t(i)];
        s.Ident = 0x01020300u + uint32_t(i);
        // One code shorter than the capacity of five and one that fills it, so both the zero
        // filling and the full case are covered.
        s.Code = TypeChaineCourte<5>(i == 1 ? u"AB"_qs : u"MATHS"_qs);
        s.Cours.Niveau = int8_t(-i);
        s.Cours.Code = {u'x', char16_t(u'0' + i)};
        s.Cours.Duree = 45 * i;
        s.Cours.Creneau.Jour = int16_t(i);
        s.Cours.Creneau.Teinte = TTeinteSerialisee::Bleu;
        // Multiples of 0.25 are exact in binary, so they survive the change to 80 bits and back
        // without rounding.
        s.Cours.Creneau.Duree = 0.25 * i;
        s.Cours.Creneau.Places.Inclure(i);
        s.Cours.Creneau.Salle = u"Salle "_qs + QString::number(i);
        s.Cours.Creneau.Groupes = {int16_t(i), -7};
        s.Cours.Creneau.Drapeaux = {true, i == 2};
        s.Cours.Creneau.Semaines.AjouterSemaine(i);
        s.Cours.Coefficient = 1.5 + i;
        s.Voisins = {TTroisEntiersSerialises{i, -i, 3}, TTroisEntiersSerialises{7, 8, -9}};
        // Record i gets i rooms, so the three records have lists of 0, 1 and 2 elements and differ
        // in length in the stream.
        for (int k = 0; k < i; ++k)
            s.Salles.append(TSalleSerialisee{uint8_t(k),
                                             u"Amphi "_qs + QString::number(k),
                                             {TTroisEntiersSerialises{k, 2, 3}},
                                             {int16_t(k), -1, 5}});
        s.Actif = true;
    }
    return r;
}

// The record whole through its plan, as a net table writes its article.
QByteArray EcrireParLePlan(const Valeur& v, const TPlanTransfert& plan, const TSeanceDeuxVoies& s) {
    // Overwrites whatever the previous record left in the container, so one Valeur can serve a
    // whole series. The caller releases it after the last record.
    plan.VersNatif(&s, v.conteneur->AdresseValeur());
    return v.Ecrire();
}

// Field after field, each through the serialiser made for its own descriptor.
QByteArray EcrireChampParChamp(const TSeanceDeuxVoies& s) {
    QByteArray octets;
    // Joining the fields in descriptor order must give the bytes of the whole record. This holds
    // only if a record adds no header, count or padding of its own.
    for (const TChampDesc& c : TypeInfo<TSeanceDeuxVoies>()->Champs) {
        Valeur champ(SerialisateurParametreAuto(c.Nom, c.TypeChamp()), c.Nom);
        VersFormeNative(&champ.S(), c.TypeChamp(), c.Dans(&s), champ.conteneur->AdresseValeur());
        octets += champ.Ecrire();
        // A container is made for each field and dies with this turn of the loop, so its strings
        // and blocks are released here.
        champ.S().LibererConteneur(champ.conteneur, false);
    }
    return octets;
}

}  // namespace

TEST(SerialisateursParametres, ARecordWritesTheSameBytesWholeOrFieldByField) {
    const std::vector<TSeanceDeuxVoies> seances = SeancesDeuxVoies();
    Valeur v(Auto<TSeanceDeuxVoies>());
    const std::shared_ptr<const TPlanTransfert> plan = PlanTransfert(&v.S(), TypeInfo<TSeanceDeuxVoies>());
    // One plan per serialiser and type, whoever asks for it.
    EXPECT_EQ(plan, PlanTransfert(&v.S(), TypeInfo<TSeanceDeuxVoies>()));
    QByteArray tout;
    for (const TSeanceDeuxVoies& s : seances) {
        const QByteArray entier = EcrireParLePlan(v, *plan, s);
        EXPECT_EQ(entier, EcrireChampParChamp(s)) << s.Ident;
        tout += entier;
    }
    // The second record's first bytes, as a reader of the stream sees them.
    TBinaryFormatter debut(TEncoding::UTF8(), true);
    debut.WriteLongWord(seances[1].Ident);
    // The length of AB, followed by its five character places. With the 4-byte Ident before it,
    // the part compared is 4 + 2 + 10 = 16 bytes.
    debut.WriteSmallInt(2);
    for (char16_t x : {u'A', u'B', u'\0', u'\0', u'\0'}) debut.WriteChar(x);
    // The first record is written again only for its length, which is the position of the second
    // record in tout.
    const QByteArray premier = EcrireParLePlan(v, *plan, seances[0]);
    EXPECT_EQ(tout.mid(premier.size(), Contenu(debut).size()), Contenu(debut));

    // Read back the same way, the records come back whole.
    Lecteur l(tout);
    Valeur lu(Auto<TSeanceDeuxVoies>());
    for (const TSeanceDeuxVoies& s : seances) {
        // Calls the serialiser directly, because Valeur::Lire demands an empty remainder and more
        // records follow in this stream.
        lu.S().Lire(lu.conteneur, &l.f, false);
        TSeanceDeuxVoies copie;
        copie.Salles.resize(5);  // replaced, not added to
        // The plan was made with the serialiser of v but works on the container of lu. Both come
        // from the same descriptor, so the native offsets are the same.
        plan->DepuisNatif(lu.conteneur->AdresseValeur(), &copie);
        EXPECT_EQ(copie.Ident, s.Ident);
        EXPECT_EQ(copie.Code, s.Code);
        EXPECT_EQ(copie.Cours.Code, s.Cours.Code);
        EXPECT_EQ(copie.Cours.Creneau.Salle, s.Cours.Creneau.Salle);
        EXPECT_EQ(copie.Cours.Creneau.Groupes, s.Cours.Creneau.Groupes);
        EXPECT_EQ(copie.Cours.Creneau.Semaines, s.Cours.Creneau.Semaines);
        EXPECT_EQ(copie.Cours.Coefficient, s.Cours.Coefficient);
        EXPECT_EQ(copie.Voisins[0].B, s.Voisins[0].B);
        EXPECT_EQ(copie.Voisins[1].C, s.Voisins[1].C);
        ASSERT_EQ(copie.Salles.size(), s.Salles.size());
        for (qsizetype k = 0; k < s.Salles.size(); ++k) {
            EXPECT_EQ(copie.Salles[k].Nom, s.Salles[k].Nom);
            EXPECT_EQ(copie.Salles[k].Codes, s.Salles[k].Codes);
            EXPECT_EQ(copie.Salles[k].Places.size(), 1);
        }
        EXPECT_EQ(copie.Actif, s.Actif);
        // Writing the copy again covers the fields not compared one by one above, such as Teinte,
        // Places and Drapeaux.
        EXPECT_EQ(EcrireParLePlan(v, *plan, copie), EcrireParLePlan(v, *plan, s));
    }
    EXPECT_EQ(l.flux.Reste(), 0);
    v.S().LibererConteneur(v.conteneur, false);
    lu.S().LibererConteneur(lu.conteneur, false);
}

// ---------------------------------------------------------------------------
// Reading a record straight into its C++ value

namespace orv {
// Runs of bytes broken by a string and a packed short string, as a net table's article.
struct TSeanceLectureDirecte {
    // Ident, Jour and Salle form the first run: 4 + 2 + 4 = 10 bytes in the stream, but Salle sits
    // at offset 8 in C++ after two bytes of padding.
    uint32_t Ident = 0;
    int16_t Jour = 0;
    int32_t Salle = 0;
    QString Libelle;
    TypeChaineCourte<5> Groupe;
    double Poids = 0;
};
ORV_RECORD(TSeanceLectureDirecte, ORV_CHAMP(Ident), ORV_CHAMP(Jour), ORV_CHAMP(Salle), ORV_CHAMP(Libelle),
           ORV_CHAMP(Groupe), ORV_CHAMP(Poids));
}  // namespace orv

TEST(SerialisateursParametres, ARecordReadStraightIsTheRecordReadThroughItsNativeForm) {
    Valeur v(Auto<TSeanceLectureDirecte>());
    const auto plan = TPlanLectureDirecte::Construire(&v.S(), TypeInfo<TSeanceLectureDirecte>());
    // Construire can answer null when a type has no straight reading, so the plan is checked
    // before use.
    ASSERT_TRUE(plan);
    const auto transfert = PlanTransfert(&v.S(), TypeInfo<TSeanceLectureDirecte>());
    QByteArray tout;
    std::vector<TSeanceLectureDirecte> seances(3);
    for (int i = 1; i < 3; ++i) {
        TSeanceLectureDirecte& s = seances[size_t(i)];
        s = {0x01020300u + uint32_t(i),
             int16_t(-i),
             7 * i,
             u"Cours n°"_qs + QString::number(i),
             TypeChaineCourte<5>(i == 1 ? u"TD"_qs : u"TP123"_qs),
             0.5 * i};
    }
    for (const TSeanceLectureDirecte& s : seances) {
        transfert->VersNatif(&s, v.conteneur->AdresseValeur());
        tout += v.Ecrire();
    }
    Lecteur l(tout);
    Valeur lu(Auto<TSeanceLectureDirecte>());
    TSeanceLectureDirecte copie;
    for (const TSeanceLectureDirecte& s : seances) {
        // The same copie receives each record in turn, so what the previous one left in the string
        // and the short code has to be replaced.
        plan->Lire(&l.f, &copie, lu.conteneur);
        EXPECT_EQ(copie.Ident, s.Ident);
        EXPECT_EQ(copie.Jour, s.Jour);
        EXPECT_EQ(copie.Salle, s.Salle);
        EXPECT_EQ(copie.Libelle, s.Libelle);
        EXPECT_EQ(copie.Groupe, s.Groupe);
        EXPECT_EQ(copie.Poids, s.Poids);
    }
    EXPECT_EQ(l.flux.Reste(), 0);

    // A record cut short is a read error.
    Lecteur court(tout.left(tout.size() - 3));
    EXPECT_ANY_THROW({
        for (size_t i = 0; i < seances.size(); ++i) plan->Lire(&court.f, &copie, lu.conteneur);
    });
    v.S().LibererConteneur(v.conteneur, false);
    lu.S().LibererConteneur(lu.conteneur, false);
}

namespace {
// A formatter of its own kind: its bytes never lie in place, they come through ReadBuffer.
class TFormatterParTamponLectureDirecte : public TBinaryFormatter {
public:
    using TBinaryFormatter::TBinaryFormatter;
};
}  // namespace

TEST(SerialisateursParametres, ARecordReadStraightIsTheSameWhetherItsBytesLieInPlaceOrNot) {
    Valeur v(Auto<TSeanceLectureDirecte>());
    const auto plan = TPlanLectureDirecte::Construire(&v.S(), TypeInfo<TSeanceLectureDirecte>());
    ASSERT_TRUE(plan);
    const auto transfert = PlanTransfert(&v.S(), TypeInfo<TSeanceLectureDirecte>());
    // The second record follows a fuller one with an empty string, a short code at full length and
    // a very large double.
    const std::vector<TSeanceLectureDirecte> seances = {
        {0xA1B2C3D4u, -3, 70000, u"Cours"_qs, TypeChaineCourte<5>(u"TD1"_qs), -0.25},
        {5, 0, -1, QString(), TypeChaineCourte<5>(u"TP123"_qs), 1e300}};
    QByteArray tout;
    for (const TSeanceLectureDirecte& s : seances) {
        transfert->VersNatif(&s, v.conteneur->AdresseValeur());
        tout += v.Ecrire();
    }
    Lecteur enPlace(tout);
    Lecteur<TFormatterParTamponLectureDirecte> parTampon(tout);
    ASSERT_EQ(parTampon.f.LireEnPlace(0), nullptr);  // the other path indeed
    Valeur lu(Auto<TSeanceLectureDirecte>());
    for (const TSeanceLectureDirecte& s : seances) {
        // New targets for each record, so a field that one of the routes skipped would keep its
        // default and show up.
        TSeanceLectureDirecte a, b;
        plan->Lire(&enPlace.f, &a, lu.conteneur);
        plan->Lire(&parTampon.f, &b, lu.conteneur);
        for (const TSeanceLectureDirecte* x : {&a, &b}) {
            EXPECT_EQ(x->Ident, s.Ident);
            EXPECT_EQ(x->Jour, s.Jour);
            EXPECT_EQ(x->Salle, s.Salle);
            EXPECT_EQ(x->Libelle, s.Libelle);
            EXPECT_EQ(x->Groupe, s.Groupe);
            EXPECT_EQ(x->Poids, s.Poids);
        }
    }
    EXPECT_EQ(enPlace.flux.Reste(), 0);
    EXPECT_EQ(parTampon.flux.Reste(), 0);

    // Cut inside the leading run of bytes: both fail alike.
    Lecteur courtEnPlace(tout.left(3));
    Lecteur<TFormatterParTamponLectureDirecte> courtParTampon(tout.left(3));
    TSeanceLectureDirecte c;
    EXPECT_THROW(plan->Lire(&courtEnPlace.f, &c, lu.conteneur), EReadError);
    EXPECT_THROW(plan->Lire(&courtParTampon.f, &c, lu.conteneur), EReadError);
    v.S().LibererConteneur(v.conteneur, false);
    lu.S().LibererConteneur(lu.conteneur, false);
}

namespace orv {
// Nested records holding strings, between runs of bytes, as a net record's address.
struct TLieuLectureDirecte {
    // Two strings with a 4-byte run between them. Nested inside another record, it adds nothing to
    // the stream but its fields.
    QString Rue;
    uint32_t Code = 0;
    QString Ville;
};
ORV_RECORD(TLieuLectureDirecte, ORV_CHAMP(Rue), ORV_CHAMP(Code), ORV_CHAMP(Ville));
struct TContactLectureDirecte {
    QString Fixe;
    TLieuLectureDirecte Lieu;
};
ORV_RECORD(TContactLectureDirecte, ORV_CHAMP(Fixe), ORV_CHAMP(Lieu));
struct TPersonneLectureDirecte {
    // The stream follows the nesting in depth: Ident, Nom, Fixe, Rue, Code, Ville, Naissance.
    uint32_t Ident = 0;
    QString Nom;
    TContactLectureDirecte Contact;
    double Naissance = 0;
};
ORV_RECORD(TPersonneLectureDirecte, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Contact),
           ORV_CHAMP(Naissance));
}  // namespace orv

TEST(SerialisateursParametres, NestedRecordsWithStringsAreReadStraightAsThroughTheNativeForm) {
    Valeur v(Auto<TPersonneLectureDirecte>());
    const auto plan = TPlanLectureDirecte::Construire(&v.S(), TypeInfo<TPersonneLectureDirecte>());
    ASSERT_TRUE(plan);
    const auto transfert = PlanTransfert(&v.S(), TypeInfo<TPersonneLectureDirecte>());
    // Empty strings fall in different places from one person to the next. As a and b are reused, a
    // string kept from the previous person would be noticed.
    const std::vector<TPersonneLectureDirecte> personnes = {
        {7, u"Éloïse"_qs, {u"0102"_qs, {u"1 rue Haute"_qs, 59000, u"Lille"_qs}}, 30000.5},
        {8, QString(), {QString(), {QString(), 0, u"Nancy"_qs}}, 0},
        {9, u"Marc"_qs, {u"0304"_qs, {u"2 quai"_qs, 13000, QString()}}, -1}};
    QByteArray tout;
    for (const TPersonneLectureDirecte& p : personnes) {
        transfert->VersNatif(&p, v.conteneur->AdresseValeur());
        tout += v.Ecrire();
    }
    // Two independent readers over the same bytes, one for each route, so they advance side by
    // side and must both end exactly at the last byte.
    Lecteur direct(tout), general(tout);
    Valeur lu(Auto<TPersonneLectureDirecte>()), luNatif(Auto<TPersonneLectureDirecte>());
    TPersonneLectureDirecte a, b;
    for (const TPersonneLectureDirecte& p : personnes) {
        plan->Lire(&direct.f, &a, lu.conteneur);
        // The general route has two steps, from the stream to the native form and then to the C++
        // value, and needs a container separate from the direct one.
        luNatif.S().Lire(luNatif.conteneur, &general.f, false);
        transfert->DepuisNatif(luNatif.conteneur->AdresseValeur(), &b);
        for (const TPersonneLectureDirecte* x : {&a, &b}) {
            EXPECT_EQ(x->Ident, p.Ident);
            EXPECT_EQ(x->Nom, p.Nom);
            EXPECT_EQ(x->Contact.Fixe, p.Contact.Fixe);
            EXPECT_EQ(x->Contact.Lieu.Rue, p.Contact.Lieu.Rue);
            EXPECT_EQ(x->Contact.Lieu.Code, p.Contact.Lieu.Code);
            EXPECT_EQ(x->Contact.Lieu.Ville, p.Contact.Lieu.Ville);
            EXPECT_EQ(x->Naissance, p.Naissance);
        }
    }
    EXPECT_EQ(direct.flux.Reste(), 0);
    EXPECT_EQ(general.flux.Reste(), 0);
    v.S().LibererConteneur(v.conteneur, false);
    lu.S().LibererConteneur(lu.conteneur, false);
    luNatif.S().LibererConteneur(luNatif.conteneur, false);
}

TEST(SerialisateursParametres, ARecordWithConvertedFieldsHasNoStraightReading) {
    Valeur v(Auto<TSeanceDeuxVoies>());
    // This record holds fields that cannot go straight from the stream to C++, such as a one-byte
    // enumeration and arrays of records. Null tells the caller to go through the native form.
    EXPECT_FALSE(TPlanLectureDirecte::Construire(&v.S(), TypeInfo<TSeanceDeuxVoies>()));
    Valeur entier(Auto<int32_t>());
    // A lone integer moves as its bytes, yet it gets no plan either: a straight reading is made
    // for records.
    EXPECT_FALSE(TPlanLectureDirecte::Construire(&entier.S(), TypeInfo<int32_t>()));
}
