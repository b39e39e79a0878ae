/*
 * Checks a growable string array and an owning string-to-object map through their public calls.
 * Most array tests fill an instance, act on it, then compare a copied list of its contents, so
 * order and values are verified together. Stream tests pass the bytes from one formatter's memory
 * into a second formatter, and the malformed cases build the array's fields by hand instead of
 * serialising a real one. The map test tracks ownership with objects that increment a shared
 * counter when destroyed.
 */
#include <gtest/gtest.h>

#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/TableauxSerialisables.h"

using namespace orv;

namespace {

QStringList Elements(TArrayOfString& a) {
    QStringList l;
    for (int32_t i = 0; i < a.GetNombreElements(); ++i) l << a.GetElement(i);
    return l;
}

// Goes through AjouterElement, so on an always-sorted array the resulting order is the array's
// own, not that of valeurs.
void Remplir(TArrayOfString& a, const QStringList& valeurs) {
    for (const QString& v : valeurs) a.AjouterElement(v);
}

// Counts its own destructions.
class TObjetCompte : public TObjetInterfacable {
public:
    // The counter is borrowed and written by the destructor, so it must outlive the object.
    explicit TObjetCompte(int* detruits) : TObjetInterfacable(false), FDetruits(detruits) {}
    ~TObjetCompte() override { ++*FDetruits; }

private:
    int* FDetruits;
};

// The fixed fields of an array's stream form, up to and including the count.
void EcrireEntete(TBinaryFormatter& w, int32_t taille, int32_t nombre) {
    // The reader takes these values by position, so their order and types must match what
    // Deserialiser expects. Only the capacity and the count vary.
    w.WriteInteger(taille);
    w.WriteInteger(100);
    w.WriteBoolean(false);
    w.WriteBoolean(true);
    w.WriteInteger(0);
    w.WriteObject(nullptr, TFSComplet::Format());
    w.WriteBoolean(false);
    w.WriteBoolean(true);
    w.WriteBoolean(true);
    // The count comes last, so the caller writes the element strings straight after this call.
    w.WriteInteger(nombre);
}

}  // namespace

TEST(TableauxSerialisables, AlwaysSortedArrayWithoutDuplicatesRefusesCaseInsensitiveEqual) {
    TArrayOfString a(0, 10);
    // Refusing duplicates also switches on permanent sorting, as the next check shows.
    a.SetDoublonsAutorises(false);
    EXPECT_TRUE(a.ToujoursTrie());
    EXPECT_EQ(a.AjouterElement(u"b"_qs), 0);
    EXPECT_EQ(a.AjouterElement(u"A"_qs), 0);
    // "a" equals the stored "A" when case is ignored, so nothing is added and the result is 0,
    // where "A" already sits.
    EXPECT_EQ(a.AjouterElement(u"a"_qs), 0);
    EXPECT_EQ(Elements(a), (QStringList{u"A"_qs, u"b"_qs}));

    // Positional changes are refused on an always-sorted array.
    a.SetElement(0, u"z"_qs);
    a.InsererElement(u"c"_qs, 0);
    EXPECT_EQ(Elements(a), (QStringList{u"A"_qs, u"b"_qs}));
}

TEST(TableauxSerialisables, RemovalTakesAtMostTheAskedNumberOfOccurrences) {
    TArrayOfString a(0, 10);
    Remplir(a, {u"x"_qs, u"y"_qs, u"x"_qs, u"x"_qs});
    // Occurrences go from the front: x, y, x, x loses indexes 0 and 2, leaving y, x. The result is
    // the number removed.
    EXPECT_EQ(a.RetirerElement(u"x"_qs, 2), 2);
    EXPECT_EQ(Elements(a), (QStringList{u"y"_qs, u"x"_qs}));
    // Matching ignores case, so "X" removes the last "x", and the second call finds nothing left.
    EXPECT_TRUE(a.RetirerTout(u"X"_qs));
    EXPECT_FALSE(a.RetirerTout(u"x"_qs));
    EXPECT_EQ(Elements(a), QStringList{u"y"_qs});
}

TEST(TableauxSerialisables, SearchesAnswerTheDocumentedPositions) {
    TArrayOfString a(0, 10);
    Remplir(a, {u"b"_qs, u"a"_qs, u"c"_qs});
    // Starts at a value no search here can return, so a call that left pos untouched would be
    // noticed.
    int32_t pos = 99;
    // Unsorted: linear scans.
    EXPECT_FALSE(a.Chercher(u"a"_qs, 0, false, 0, pos, nullptr));
    // Going backward from index 0 examines only "b", and the miss is reported as one before the
    // start.
    EXPECT_EQ(pos, -1);
    EXPECT_FALSE(a.Chercher(u"z"_qs, 0, true, 0, pos, nullptr));
    // A forward miss reports the element count, one past the last index.
    EXPECT_EQ(pos, 3);
    EXPECT_TRUE(a.Chercher(u"A"_qs, 0, true, 0, pos, nullptr));
    EXPECT_EQ(pos, 1);
    // Starting at the count leaves nothing to scan, although "a" is at index 1.
    EXPECT_FALSE(a.Chercher(u"a"_qs, 0, true, 3, pos, nullptr));
    EXPECT_EQ(pos, 3);

    // Sorted for the mode: binary searches.
    a.Trier(0, nullptr);
    EXPECT_EQ(Elements(a), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs}));
    EXPECT_FALSE(a.Chercher(u"bb"_qs, 0, true, 0, pos, nullptr));
    EXPECT_EQ(pos, 2);  // first not less
    EXPECT_FALSE(a.Chercher(u"bb"_qs, 0, false, 2, pos, nullptr));
    EXPECT_EQ(pos, 1);  // last not greater
    // "0" sorts before every element, so no element is less than or equal to it and the position
    // is -1.
    EXPECT_FALSE(a.Chercher(u"0"_qs, 0, false, 2, pos, nullptr));
    EXPECT_EQ(pos, -1);
    EXPECT_TRUE(a.Chercher(u"C"_qs, 0, true, 1, pos, nullptr));
    EXPECT_EQ(pos, 2);

    // Mode 1 sorts in reverse.
    a.Trier(1, nullptr);
    EXPECT_EQ(Elements(a), (QStringList{u"c"_qs, u"b"_qs, u"a"_qs}));
}

TEST(TableauxSerialisables, SortingLargeInputsKeepsEveryElementInOrder) {
    TArrayOfString a(0, 1000);
    // 7919 shares no factor with 5000, so the products modulo 5000 visit each value from 0 to 4999
    // once, in scattered order (0, 2919, 838...). Padding to five digits makes text order agree
    // with numeric order.
    for (int i = 0; i < 5000; ++i)
        a.AjouterElement(QString::number((i * 7919) % 5000).rightJustified(5, u'0'));
    a.Trier(0, nullptr);
    ASSERT_EQ(a.GetNombreElements(), 5000);
    // ASSERT stops at the first misplaced element instead of reporting thousands.
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(a.GetElement(i), QString::number(i).rightJustified(5, u'0'));
    EXPECT_FALSE(a.ContientDoublons(0, nullptr));
    a.AjouterElement(u"00042"_qs);
    EXPECT_TRUE(a.ContientDoublons(0, nullptr));
}

TEST(TableauxSerialisables, DisallowingDuplicatesKeepsThemAllowedWhenSomeExist) {
    TArrayOfString a(0, 10);
    Remplir(a, {u"b"_qs, u"a"_qs, u"B"_qs});
    // "b" and "B" count as duplicates, so the ban does not take effect, yet permanent sorting is
    // still turned on.
    a.SetDoublonsAutorises(false);
    EXPECT_TRUE(a.ToujoursTrie());
    EXPECT_TRUE(a.DoublonsAutorises());
    a.SetToujoursTrie(false);
    EXPECT_TRUE(a.DoublonsAutorises());
}

TEST(TableauxSerialisables, OutOfRangePositionsAreIgnored) {
    TArrayOfString a(0, 10);
    Remplir(a, {u"a"_qs});
    EXPECT_EQ(a.GetElement(-1), QString());
    EXPECT_EQ(a.GetElement(1), QString());
    EXPECT_TRUE(a.EstElementNul(5));
    a.SetElement(3, u"z"_qs);
    // With one element, index 2 lies beyond the end and is ignored, whereas index 1 below equals
    // the count and appends.
    a.InsererElement(u"z"_qs, 2);
    a.SupprimerElement(7);
    EXPECT_EQ(Elements(a), QStringList{u"a"_qs});
    a.InsererElement(u"z"_qs, 1);
    a.DeplacerElement(1, 0);
    EXPECT_EQ(Elements(a), (QStringList{u"z"_qs, u"a"_qs}));
}

TEST(TableauxSerialisables, CapacityGrowsByTheIncrementAndCloneTakesTheCount) {
    // Capacity starts at 0 with an increment of 3: the first element raises it to 3, the fourth to
    // 6.
    TArrayOfString a(0, 3);
    a.AjouterElement(u"a"_qs);
    EXPECT_EQ(a.GetTaille(), 3);
    Remplir(a, {u"b"_qs, u"c"_qs, u"d"_qs});
    EXPECT_EQ(a.GetTaille(), 6);
    a.SetTaille(2);  // below the count: ignored
    EXPECT_EQ(a.GetTaille(), 6);

    TArrayOfString b(500, 7);
    Remplir(b, {u"y"_qs, u"x"_qs, u"z"_qs});
    // Turning the flag on sorts the existing contents, which is why the clone reads x, y, z.
    b.SetToujoursTrie(true);
    // The caller owns the clone; the pointer cast from it below is only borrowed.
    std::unique_ptr<TCustomArray, LibererObjetInterfacable> c(b.Cloner());
    auto* clone = dynamic_cast<TArrayOfString*>(c.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(Elements(*clone), (QStringList{u"x"_qs, u"y"_qs, u"z"_qs}));
    EXPECT_EQ(clone->GetTaille(), 3);
    EXPECT_EQ(clone->IncrementTaille(), 7);
    EXPECT_TRUE(clone->ToujoursTrie());
}

TEST(TableauxSerialisables, ParameterVariantsApplyTheElementOperations) {
    TArrayOfString a(0, 10);
    Possede<TParametreString> p(Creer<TParametreString>(u"P"_qs, false));
    p->SetValeur(u"v"_qs);
    EXPECT_EQ(a.AjouterParametre(p.get()), 0);
    int32_t pos = -5;
    EXPECT_TRUE(a.ChercherParametre(p.get(), 0, true, 0, pos, nullptr));
    // An index outside the array overwrites the parameter's "v" with an empty string instead of
    // leaving it alone.
    a.ElementVersParametre(5, p.get());
    EXPECT_EQ(p->GetValeur(), QString());
    Possede<TParametreInteger> autre(Creer<TParametreInteger>(u"I"_qs, false));
    // The parameter must be of the string kind; an integer one is rejected by exception, not
    // converted.
    EXPECT_THROW(a.AjouterParametre(autre.get()), EInvalidCast);
}

TEST(TableauxSerialisables, RoundTripsThroughTheBinaryFormatter) {
    TArrayOfString a(50, 8);
    Remplir(a, {u"chemin/un"_qs, u"é"_qs, QString()});
    // Tracing is on by default, so finding it off after reading proves the flag travelled through
    // the stream.
    a.SetTraceActive(false);

    TBinaryFormatter w(TEncoding::UTF8(), true);
    w.WriteObjectInstance(&a, TFSComplet::Format());
    const QByteArray octets = w.GetStream()->Memoire()->Donnees();

    TBinaryFormatter r(TEncoding::UTF8(), true);
    r.GetStream()->Memoire()->Charger(octets);
    // The reader creates the object from the stream itself, so its concrete type has to be checked
    // before use.
    Possede<TObjetInterfacable> lu = r.ReadObjectInstance(TFSComplet::Format());
    auto* b = dynamic_cast<TArrayOfString*>(lu.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Elements(*b), Elements(a));
    EXPECT_EQ(b->GetTaille(), 50);
    EXPECT_EQ(b->IncrementTaille(), 8);
    EXPECT_FALSE(b->Trie());
    EXPECT_FALSE(b->GetTraceActive());
}

TEST(TableauxSerialisables, ReadingRefusesCountsTheStreamCannotHold) {
    struct Cas {
        int32_t taille, nombre;
    };
    // A negative capacity, a negative count, then a count of 1000000 with a small and with a huge
    // capacity. Only one string follows the header, so a large declared capacity must not make the
    // count acceptable.
    for (const Cas& c : {Cas{-1, 0}, Cas{0, -1}, Cas{0, 1000000}, Cas{0x7FFFFFFF, 1000000}}) {
        TBinaryFormatter w(TEncoding::UTF8(), true);
        EcrireEntete(w, c.taille, c.nombre);
        w.WriteString(u"seul"_qs);
        TBinaryFormatter r(TEncoding::UTF8(), true);
        r.GetStream()->Memoire()->Charger(w.GetStream()->Memoire()->Donnees());
        TArrayOfString a(0, 10);
        // Deserialiser reads the fields directly into an existing array, so the handmade stream
        // needs no object header.
        EXPECT_THROW(a.Deserialiser(&r, TFSComplet::Format()), EReadError) << c.taille << " " << c.nombre;
    }
}

TEST(TableauxSerialisables, ACountAboveTheCapacityGrowsIt) {
    TBinaryFormatter w(TEncoding::UTF8(), true);
    // Declares room for one element but a count of two; the capacity ends at exactly 2.
    EcrireEntete(w, 1, 2);
    w.WriteString(u"a"_qs);
    w.WriteString(u"b"_qs);
    TBinaryFormatter r(TEncoding::UTF8(), true);
    r.GetStream()->Memoire()->Charger(w.GetStream()->Memoire()->Donnees());
    TArrayOfString a(0, 10);
    a.Deserialiser(&r, TFSComplet::Format());
    EXPECT_EQ(Elements(a), (QStringList{u"a"_qs, u"b"_qs}));
    EXPECT_EQ(a.GetTaille(), 2);
}

TEST(TableauxSerialisables, ArrayClassCarriesInstantiatorsAndElementTypeLinks) {
    TArrayOfString a;
    Ref<IMetaInfoClasse> mc = a.GetMetaInfoClasse();
    ASSERT_TRUE(mc);
    EXPECT_EQ(mc->GetNom(), u"TARRAYOFSTRING"_qs);
    Ref<IInstanciateurArray> inst = Supports<IInstanciateurArray>(mc);
    ASSERT_TRUE(inst);
    Possede<TCustomArray> cree(inst->CreerArray(12, 4));
    ASSERT_TRUE(dynamic_cast<TArrayOfString*>(cree.get()));
    EXPECT_EQ(cree->GetTaille(), 12);
    EXPECT_EQ(cree->IncrementTaille(), 4);

    Ref<IAvecMetaInfoTypeElements> types = Supports<IAvecMetaInfoTypeElements>(mc);
    ASSERT_TRUE(types);
    Ref<IMetaInfo> chaine = types->GetMetaInfoTypeElements();
    EXPECT_EQ(chaine->GetNom(), u"STRING"_qs);
    Ref<IAvecClasseArray> retour = Supports<IAvecClasseArray>(chaine);
    ASSERT_TRUE(retour);
    // Comparing pointers proves that the link from the element type leads back to the same class
    // object, not an equal one.
    EXPECT_EQ(retour->GetMetaInfoClasseArray().get(), mc.get());
}

TEST(TableauxSerialisables, TraceListsAttributesAndElementsOnlyWhenActive) {
    TCustomTraceur traceur;
    TArrayOfString a(0, 10);
    Remplir(a, {u"un"_qs});
    const QString texte = a.Tracer(true, &traceur);
    for (const char* attendu : {"TArrayOfString", "NombreElements = 1", "DoublonsAutorises = TRUE",
                                "ParamComparaison", "Elements", "Valeur = un"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
    a.SetTraceActive(false);
    EXPECT_TRUE(a.Tracer(true, &traceur).isEmpty());
    // The flag on the array silences the attribute listing too, even when it is called directly.
    EXPECT_TRUE(a.TracerAttributs(&traceur).isEmpty());
}

TEST(TableauxSerialisables, OwningStringObjectMapFreesOnRemovalOnly) {
    int detruits = 0;
    auto* un = Creer<TObjetCompte>(&detruits);
    auto* deux = Creer<TObjetCompte>(&detruits);
    auto* trois = Creer<TObjetCompte>(&detruits);
    {
        TAssociationStringObject m(true, false);
        m.SetValeur(u"Abc"_qs, un);
        // Unlike the array's searches, this map's key lookup distinguishes case.
        EXPECT_EQ(m.GetValeur(u"abc"_qs), nullptr);
        EXPECT_EQ(m.GetValeur(u"Abc"_qs), un);
        // From here the map no longer refers to un, so the test must free it itself at the end.
        m.SetValeur(u"Abc"_qs, deux);  // replacing does not free the old object
        EXPECT_EQ(detruits, 0);
        m.SetValeur(u"Abc"_qs, nullptr);  // nil removes the key and frees its object
        EXPECT_EQ(detruits, 1);
        EXPECT_EQ(m.Nombre(), 0);
        // Left in the map on purpose, so that closing the scope frees it and brings the counter
        // from 1 to 2.
        m.SetValeur(u"X"_qs, trois);
    }
    EXPECT_EQ(detruits, 2);  // emptied at the end
    TObjetInterfacable::Liberer(un);
}
