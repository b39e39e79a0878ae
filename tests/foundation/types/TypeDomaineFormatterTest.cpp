/*
 * Checks how a set of weeks travels through the generic formatter machinery: as a raw eight-byte
 * image, whichever entry point writes or reads it. The same value goes through the type
 * descriptor, the registered serialiser function and the value-methods class, and the bytes must
 * match. Other tests look up the comparer, serialiser and text form registered for the type, its
 * trace and meta-information, and a dynamic array of sets. Writers are checked through Contenu,
 * and readers are built from bytes, so both directions are tested against fixed images.
 */
#include <gtest/gtest.h>

#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/Traces.h"
#include "foundation/types/BinaryFormatter.h"
#include "foundation/types/Mapping.h"
#include "foundation/types/TypeDomaine.h"
#include "support/Flux.h"

using namespace orv;
using namespace orv::literals;
using orv::test::Contenu;
using orv::test::Lecteur;

namespace {

TypeDomaine DomaineSemaines(std::initializer_list<unsigned> semaines) {
    TypeDomaine d;
    for (unsigned s : semaines) d.AjouterSemaine(s);
    return d;
}

}  // namespace

TEST(DomaineFormatter, WeekSetTravelsAsItsImageEveryWay) {
    const TypeDomaine d = DomaineSemaines({1, 2, 3, 10});  // bits 1, 2, 3 and 10
    // Week n is bit n, lowest byte first: weeks 1 to 3 give 2 + 4 + 8 = 0x0E, and week 10 is bit 2
    // of the second byte, 0x04.
    const QByteArray image = QByteArray::fromHex("0E04000000000000");

    TBinaryFormatter w(TEncoding::UTF8(), true);
    EXPECT_EQ(SerialiserValeur(w, *TypeInfo<TypeDomaine>(), &d), 8);
    // SerialiserDomaine serves both directions and so takes a pointer it may write through; the
    // const d can't be passed to it.
    TypeDomaine copie = d;
    EXPECT_EQ(SerialiserDomaine(mSerialise, &copie, w), 8);
    EXPECT_EQ(TMethodesTypeDomaine::Serialiser(d, &w, TFSComplet::Format()), 8);
    EXPECT_EQ(Contenu(w), image + image + image);

    // The three images lie end to end, so the three reads below each take the next eight bytes and
    // their order is free only because the images are equal.
    Lecteur l(Contenu(w));
    TypeDomaine a, b;
    EXPECT_EQ(DeserialiserValeur(l.f, *TypeInfo<TypeDomaine>(), &a), 8);
    EXPECT_EQ(SerialiserDomaine(mDeserialise, &b, l.f), 8);
    EXPECT_EQ(a.Image(), d.Image());
    EXPECT_EQ(b.Image(), d.Image());
    EXPECT_EQ(TMethodesTypeDomaine::Deserialiser(&l.f, TFSComplet::Format()).Image(), d.Image());

    // Stray bits travel as they are: the image is raw.
    Lecteur brut(QByteArray::fromHex("0100000000000080"));
    TypeDomaine c;
    DeserialiserValeur(brut.f, *TypeInfo<TypeDomaine>(), &c);
    // Bits 0 and 63 stand for no week. A reader that masked the image would give 0 here and lose
    // them.
    EXPECT_EQ(uint64_t(c.Image()), 0x8000000000000001ull);
}

TEST(DomaineFormatter, SerialiserAnswersZeroForAnUnknownMode) {
    TBinaryFormatter w(TEncoding::UTF8(), true);
    TypeDomaine d = DomaineSemaines({4});
    // The value 7 matches neither mode, so the count is 0 and the stream stays untouched.
    EXPECT_EQ(SerialiserDomaine(TypeModeSerialisation(7), &d, w), 0);
    EXPECT_TRUE(Contenu(w).isEmpty());
}

TEST(DomaineFormatter, TypeCarriesItsComparerSerialiserAndTextForm) {
    const TypeDesc* t = TypeInfo<TypeDomaine>();
    EXPECT_EQ(t->Nom, u"TypeDomaine"_qs);
    EXPECT_EQ(t->Taille32, 8u);
    // The registries are looked up by descriptor and size together; 8 is the size of the image.
    EXPECT_EQ(TInfosGlobalesSerialiseurs::GetInfo(t, 8), &SerialiserDomaine);

    TComparateur_ c = TInfosGlobalesComparateurs::GetInfo(t, 8);
    ASSERT_TRUE(c);
    const TypeDomaine s1 = DomaineSemaines({1}), s2 = DomaineSemaines({2});
    EXPECT_EQ(c(&s1, &s2), -1);  // images compared, not the value-methods order
    // The images are 2 and 4, so the registered comparer puts week 1 first, while the
    // value-methods comparer with 0 as last argument puts it after week 2.
    EXPECT_EQ(TMethodesTypeDomaine::Comparer(s1, s2, 0), 1);
    EXPECT_EQ(ComparerValeurs(*t, &s2, &s1), 1);

    TClassStringReprDecl repr = TInfosGlobalesStringRepr::GetInfo(t, 8);
    ASSERT_TRUE(repr);
    const TypeDomaine d = DomaineSemaines({1, 2, 3, 10});
    // The registered text form writes weeks one by one, whereas TexteValeur folds runs into
    // ranges, so the two texts aren't interchangeable.
    EXPECT_EQ(repr->ToStringRepr(&d), u"[1,2,3,10]"_qs);
    EXPECT_EQ(TexteValeur(*t, &d), u"[1..3,10]"_qs);
}

TEST(DomaineFormatter, ValueMethodsTraceADonneeParagraphAndDeclareTheType) {
    TCustomTraceur traceur;
    const QString texte = TMethodesTypeDomaine::Tracer(DomaineSemaines({1, 2, 3, 5}), false, &traceur);
    EXPECT_EQ(texte, u"TypeDomaine\r\nValeur = [1..3,5]\r\n"_qs);
    // Without a tracer no text is built at all, and the result is an empty string.
    EXPECT_EQ(TMethodesTypeDomaine::Tracer(DomaineSemaines({1}), false, nullptr), QString());

    Ref<IMetaInfo> m = TMethodesTypeDomaine::DeclarerMetaInfo();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetNom(), u"TypeDomaine"_qs);
    // A second declaration must hand back the object of the first, not register another.
    EXPECT_TRUE(TMethodesTypeDomaine::DeclarerMetaInfo() == m);
    EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(u"TYPEDOMAINE"_qs) == m);
    EXPECT_EQ(TSingletonMetaInfo::GetGuidMetaInfo(m.get()), TMethodesTypeDomaine::GuidType);
}

TEST(DomaineFormatter, ADynamicArrayOfWeekSetsTravelsAsItsCountThenEachImage) {
    const TDynArray<TypeDomaine> domaines{DomaineSemaines({1, 2, 3, 10}), TypeDomaine(),
                                          DomaineSemaines({52})};
    TBinaryFormatter w(TEncoding::UTF8(), true);
    EXPECT_EQ(SerialiserValeur(w, *TypeInfo<TDynArray<TypeDomaine>>(), &domaines), 4 + 3 * 8);
    // The count 3 comes first as four little-endian bytes. The empty set still takes eight bytes,
    // and week 52 is bit 4 of the seventh byte, 0x10.
    EXPECT_EQ(Contenu(w), QByteArray::fromHex("03000000"
                                              "0E04000000000000"
                                              "0000000000000000"
                                              "0000000000001000"));

    Lecteur l(Contenu(w));
    TDynArray<TypeDomaine> lus;
    EXPECT_EQ(DeserialiserValeur(l.f, *TypeInfo<TDynArray<TypeDomaine>>(), &lus), 4 + 3 * 8);
    ASSERT_EQ(lus.size(), 3);
    for (qsizetype i = 0; i < lus.size(); ++i) EXPECT_EQ(lus[i].Image(), domaines[i].Image()) << i;
}
