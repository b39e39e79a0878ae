/*
 * Checks how the articles of a table are turned into net records, written to a binary stream and
 * read back, and how references between tables are translated on the way. A small base with a
 * student table and a class table serves most of the tests: in memory a student points to its
 * class by number, on the stream by ident. Writing goes from article to net record to bytes, and
 * reading takes the opposite path, with conversion errors gathered in a result tree or raised. The
 * later tests hold faster paths (direct unpacking, remembered idents and numbers, direct export)
 * against the plain ones, which give the expected answers. Scopes work by their lifetime: while
 * one is open, lookups may use what it remembers, and the innermost one is in force.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "foundation/types/BinaryFormatter.h"
#include "model/planning/Cours.h"
#include "netforms/ChainesCourtesNet.h"
#include "netforms/NetCours.h"
#include "netforms/NetRelationsCours.h"
#include "netforms/NetXiOV.h"
#include "xi/BaseXi.h"

using namespace orv;

namespace {

// What a net table asks of its owner: the version and the product of the base.
class TProprietaireNetXiOVEssai : public TObjetInterfacable,
                                  public virtual IInfosNetBase,
                                  public virtual IProduitNetBase {
    ORV_CLASSE_RACINE(TProprietaireNetXiOVEssai, TObjetInterfacable)
    ORV_INTERFACES(TObjetInterfacable, IInfosNetBase, IProduitNetBase)
public:
    TProprietaireNetXiOVEssai(TypeProduitKestrany AProduit, TypeVersion AVersion)
        : TObjetInterfacable(false), Produit(AProduit), Version(std::move(AVersion)) {}
    // The three versions are one and the same here, so a test picks a format with a single value
    // whichever version the table asks for.
    TypeVersion GetVersionOrigine() override { return Version; }
    TypeVersion GetVersionBase() override { return Version; }
    TypeVersion GetVersionEcriture() override { return Version; }
    TypeOptionsNetBase GetOptions() override { return 0; }
    uintptr_t GetNumero() override { return 0; }
    bool EstEnLectureDeFlux() override { return false; }
    TypeProduitKestrany GetProduitBase() override { return Produit; }
    TypeProduitKestrany Produit;
    TypeVersion Version;
};

// The article as the table holds it. NumeroClasse is a number in the class table, not an ident, so
// it means nothing outside this base and has to be translated before it is written.
struct TypeEleveNetXiOV {
    uint32_t Ident = 0;
    uint8_t Genre = 0;
    QString Nom;
    uint32_t NumeroClasse = 0;
};
ORV_RECORD(TypeEleveNetXiOV, ORV_CHAMP(Ident), ORV_CHAMP(Genre), ORV_CHAMP(Nom), ORV_CHAMP(NumeroClasse));

class TXiEleveNetXiOV : public TXiClientServeur<TypeEleveNetXiOV> {
    ORV_CLASSE(TXiEleveNetXiOV, TXiClientServeur<TypeEleveNetXiOV>)
};

struct TypeClasseNetXiOV {
    uint32_t Ident = 0;
    int32_t Code = 0;
};
ORV_RECORD(TypeClasseNetXiOV, ORV_CHAMP(Ident), ORV_CHAMP(Code));

class TXiClasseNetXiOV : public TXiClientServeur<TypeClasseNetXiOV> {
    ORV_CLASSE(TXiClasseNetXiOV, TXiClientServeur<TypeClasseNetXiOV>)
};

// Both pointers stay null until DeclarerTables has run. AjouterTable takes over the unique_ptr, so
// they only observe the tables and are valid no longer than the base.
class TBaseNetXiOVEssai : public TBaseXi {
public:
    TBaseNetXiOVEssai() : TBaseXi(0) {}
    void DeclarerTables() override {
        Eleves = AjouterTable(std::make_unique<TXiEleveNetXiOV>());
        Classes = AjouterTable(std::make_unique<TXiClasseNetXiOV>());
    }
    TXiEleveNetXiOV* Eleves = nullptr;
    TXiClasseNetXiOV* Classes = nullptr;
};

// The net record: packed, a short string of capacity 30 for the name, the class by ident.
struct TypeNetEleveNetXiOV {
    uint32_t Ident = 0;
    uint8_t Genre = 0;
    // Takes 31 bytes whatever the name: one for the length, then 30 characters. It is held inside
    // the record, with no allocation, which lets the whole record be written as a raw image.
    TypeChaineCourte30Ansi Nom;
    uint32_t IdentClasse = 0;
};
ORV_RECORD_NET(TypeNetEleveNetXiOV, ORV_CHAMP(Ident), ORV_CHAMP(Genre), ORV_CHAMP(Nom),
               ORV_CHAMP(IdentClasse));

// Genre 99 cannot be written.
class TNetEleveNetXiOV : public TNetXiCommunProduitsType<TypeEleveNetXiOV, TypeNetEleveNetXiOV> {
    ORV_CLASSE(TNetEleveNetXiOV, TNetXiCommunProduits)
public:
    // Reads ABase->Eleves and ABase->Classes at once, so the base must already have declared its
    // tables.
    TNetEleveNetXiOV(TObjetInterfacable* AProprietaire, TBaseNetXiOVEssai* ABase)
        : TNetXiCommunProduitsType(AProprietaire, ABase, ABase->Eleves, u"ELEVE"_qs, nullptr, {}),
          FClasses(ABase->Classes) {}
    // Copies the plain fields and turns the class ident into a number of this base. An ident
    // without a class leaves 0 in NumeroClasse and adds an error to AErreur; the article itself is
    // still converted.
    void ConvertirNetEnArticle(const TypeNetEleveNetXiOV& ANet, TypeEleveNetXiOV& AArticle,
                               Ref<IResultat>& AErreur, bool) override {
        AArticle.Ident = ANet.Ident;
        AArticle.Genre = ANet.Genre;
        AArticle.Nom = ANet.Nom.VersChaine();
        AArticle.NumeroClasse =
            NumeroDepuisIdent(FClasses, ANet.IdentClasse, false, 0, false, AErreur, Table());
    }
    void ConvertirArticleEnNet(const TypeEleveNetXiOV& AArticle, TypeNetEleveNetXiOV& ANet,
                               Ref<IResultat>& AErreur, uint32_t, bool) override {
        // Refused before a single field of ANet is set. The exception concerns this article alone:
        // the writing goes on and puts a mark in its place.
        if (AArticle.Genre == 99)
            throw EExceptionSerialisationArticle(NouveauResultat<TErreur>(u"genre interdit"_qs));
        ANet.Ident = AArticle.Ident;
        ANet.Genre = AArticle.Genre;
        ANet.Nom = AArticle.Nom;
        // The reverse translation, number to ident. A number without an article is written as 0
        // and reported, without refusing the student.
        ANet.IdentClasse =
            IdentDepuisNumero(FClasses, AArticle.NumeroClasse, false, 0, false, AErreur, Table());
    }

private:
    // Not owned: the table belongs to the base, which must outlive this net table.
    TXiClasseNetXiOV* FClasses;
};

// The bytes written; AErreurs, when given, receives what the writing reported.
QByteArray EcrireNetXiOV(TNetXi& ANet, QStringList* AErreurs = nullptr) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    try {
        ANet.Serialiser(&f, TFSComplet::Format());
    } catch (const EExceptionSerializationNetDonnee& e) {
        // Without a list to receive the messages the exception goes on, so a test that expects a
        // clean write fails on an error instead of comparing bytes.
        if (!AErreurs) throw;
        // Messages are appended to what the list already holds.
        for (const Ref<IResultat>& r : e.GetResultat()->GetTousLesResultats()) *AErreurs << r->GetMessage();
    }
    // Also reached after a gathered error, so the caller gets the bytes of a write in which some
    // articles were refused.
    return f.GetStream()->Memoire()->Donnees();
}

// The messages of what the read reported, depth first; a raised stream error's text alone.
QStringList LireNetXiOV(TNetXi& ANet, const QByteArray& AOctets) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    f.GetStream()->Memoire()->Charger(AOctets);
    try {
        ANet.Deserialiser(&f, TFSComplet::Format());
    } catch (const EExceptionDeserializationNetDonnee& e) {
        // The tree of results is flattened, headings included, so tests look for a message with
        // contains or compare the whole list.
        QStringList l;
        for (const Ref<IResultat>& r : e.GetResultat()->GetTousLesResultats()) l << r->GetMessage();
        return l;
    } catch (const std::exception& e) {
        return {MessageDe(e)};
    }
    // An empty list means that nothing was raised, hence nothing reported.
    return {};
}

// Takes ints so that letters and values above 127 can stand in one braced list; char(o) keeps the
// low eight bits of each.
QByteArray OctetsNetXiOV(std::initializer_list<int> AOctets) {
    QByteArray r;
    for (int o : AOctets) r.append(char(o));
    return r;
}

// One student of genre 2 named "abc" in the class of ident 1, as the net record's bytes.
QByteArray EleveAbcNetXiOV(uint32_t AIdent) {
    // The ident fills only the first of its four little-endian bytes, so AIdent must stay below
    // 256. Then come the genre (2), the length of the name (3) and its letters.
    QByteArray r = OctetsNetXiOV({int(AIdent), 0, 0, 0, 2, 3, 'a', 'b', 'c'});
    // Pads the name to its capacity: 3 letters + 27 zeros = 30. The record is then 4 + 1 + 1 + 30
    // + 4 = 40 bytes long.
    r.append(27, '\0');
    r.append(OctetsNetXiOV({1, 0, 0, 0}));
    return r;
}

// Gives each test a new base holding one class and one student that refers to it.
class NetXiOV : public ::testing::Test {
protected:
    // Also called by hand inside a test to start again from a new base. A net table made earlier
    // must be gone by then, as it points into the base being replaced.
    void SetUp() override {
        FBase = TBaseXi::Creer<TBaseNetXiOVEssai>();
        // An ident of 0 asks the table to give the next free one; in a new table that is 1.
        TypeClasseNetXiOV c{0, 70};  // ident 1
        const uint32_t classe = FBase->Classes->AjouterArticle(c);
        // The student receives the number returned by AjouterArticle, not the class's ident.
        TypeEleveNetXiOV e{0, 2, u"abc"_qs, classe};  // ident 1
        FBase->Eleves->AjouterArticle(e);
    }
    // Builds a net table over FBase for one product and version. The owner is kept in the fixture
    // and replaced at each call, so the table from an earlier call must be destroyed before the
    // next one is asked for.
    Possede<TNetEleveNetXiOV> Table(TypeProduitKestrany AProduit, TypeVersion AVersion) {
        FProprietaire = CreerPossede<TProprietaireNetXiOVEssai>(AProduit, std::move(AVersion));
        return CreerPossede<TNetEleveNetXiOV>(FProprietaire.get(), FBase.get());
    }
    // Declared before the owner, hence destroyed after it. The net tables are locals of the tests
    // and go before both.
    std::unique_ptr<TBaseNetXiOVEssai> FBase;
    Possede<TProprietaireNetXiOVEssai> FProprietaire;
};

}  // namespace

TEST(NetXiOVOptions, FollowTheProductAndTheVersionThatWroteTheBase) {
    // Cases stand on both sides of a change of format: for OV, fields replace raw images between
    // 7.9.9 and 8, and the canary appears between 8.0.1 and 8.0.2. Semravel gets both together at
    // 11.0.0.
    struct Cas {
        const char* Nom;
        TypeProduitKestrany Produit;
        TypeVersion Version;
        // ParChamps false means that the record is written as one raw image.
        bool Canari, ParChamps;
    } cas[] = {
        {"OV 7.9.9: raw images, no canary", PKX_OV, {7, 9, 9}, false, false},
        {"OV 8.0.1: fields, no canary", PKX_OV, {8, 0, 1}, false, true},
        {"OV 8.0.2: both", PKX_OV, {8, 0, 2}, true, true},
        {"OV 8.0.2.7 as 8.0.2", PKX_OV, {8, 0, 2, 7}, true, true},
        {"OV 8 as 8.0.0", PKX_OV, {8}, false, true},
        {"OV 8.0 as 8.0.0", PKX_OV, {8, 0}, false, true},
        {"Semravel 10.9.9", PKX_Semravel, {10, 9, 9}, false, false},
        {"Semravel 11.0.0", PKX_Semravel, {11, 0, 0}, true, true},
        {"Tarquo 15.5.0", PKX_Tarquo, {15, 5, 0}, false, true},
        {"Tarquo 16.0.0", PKX_Tarquo, {16, 0, 0}, true, true},
        {"Pendrix, any version", PKX_Pendrix, {1}, true, true},
        {"no product", PKX_NONASSIGNE, {1}, true, true},
        {"tester", PKX_CSTEST, {1}, true, true},
    };
    for (const Cas& c : cas) {
        // Short versions have to be completed with zeros before they are compared: {8, 0} alone is
        // smaller than {8, 0, 0}, and would get the raw images of version 7 instead of the fields
        // expected above.
        const TypeOptionsFormatNet o = DonnerOptionsFormat(c.Produit, c.Version);
        EXPECT_EQ(o.AvecCanary, c.Canari) << c.Nom;
        EXPECT_EQ(o.SerialisationParRTTI, c.ParChamps) << c.Nom;
        EXPECT_FALSE(o.AvecConversionNet) << c.Nom;
    }
    // The comparison itself: a shorter version is the smaller.
    EXPECT_LT(TypeVersion({8, 0}), TypeVersion({8, 0, 0}));
}

TEST_F(NetXiOV, WritesEachArticleBehindTheWrittenCanaryWithItsShortStringAtFullSize) {
    auto net = Table(PKX_OV, {10, 0, 0});
    // Two little-endian 32-bit integers open the stream. The second is the number of articles,
    // here 1; the first has the value of the only ident, also 1. The four canary letters then
    // precede the record.
    QByteArray attendu = OctetsNetXiOV({1, 0, 0, 0, 1, 0, 0, 0, 'A', 'r', 'T', 'i'});
    attendu += EleveAbcNetXiOV(1);
    EXPECT_EQ(EcrireNetXiOV(*net), attendu);
    // 4 for the ident + 1 for the genre + 31 for the short string + 4 for the class = 40, without
    // the padding a C++ struct may have.
    EXPECT_EQ(TailleDeclareeNet<TypeNetEleveNetXiOV>(), 40);
}

TEST_F(NetXiOV, ARawImageHasTheSameBytesAsTheFieldsOfARecordWithoutManagedFields) {
    // 8.0.1 writes by fields and 7.0.0 as a raw image, both without a canary, so the two streams
    // differ only in the way the record is produced.
    auto parChamps = Table(PKX_OV, {8, 0, 1});
    const QByteArray champs = EcrireNetXiOV(*parChamps);
    // The table must go before the next call to Table, which replaces the owner it was built with.
    parChamps.reset();
    auto brut = Table(PKX_OV, {7, 0, 0});
    // Without this check the test could pass by comparing two writings by fields.
    ASSERT_FALSE(brut->GetOptionsArticle().SerialisationParRTTI);
    EXPECT_EQ(EcrireNetXiOV(*brut), champs);
}

TEST_F(NetXiOV, ReadsRecordsWithAndWithoutCanaries) {
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        QByteArray Octets;
    } cas[] = {
        {"8.0.1, no canary", {8, 0, 1}, OctetsNetXiOV({9, 0, 0, 0, 1, 0, 0, 0}) + EleveAbcNetXiOV(9)},
        {"8.0.2, canary",
         {8, 0, 2},
         OctetsNetXiOV({9, 0, 0, 0, 1, 0, 0, 0, 'A', 'r', 'T', 'i'}) + EleveAbcNetXiOV(9)},
    };
    for (const Cas& c : cas) {
        // Each case starts from a new base; the net table of the previous turn was destroyed at
        // the end of the loop body.
        SetUp();
        // Only the students are emptied, so that the count below is that of the articles read. The
        // class of ident 1 stays, since the record read refers to it.
        FBase->Eleves->Vider();
        auto net = Table(PKX_OV, c.Version);
        EXPECT_TRUE(LireNetXiOV(*net, c.Octets).isEmpty()) << c.Nom;
        ASSERT_EQ(FBase->Eleves->NombreArticles(), 1) << c.Nom;
        TypeEleveNetXiOV e;
        // The article keeps the ident of the stream, 9, instead of being given the next one of the
        // table.
        FBase->Eleves->LireArticle(FBase->Eleves->NumeroParIdent(9), e);
        EXPECT_EQ(e.Nom, u"abc"_qs) << c.Nom;
        // The bytes hold the class ident 1; the article must hold the number that this ident has
        // in the present base.
        EXPECT_EQ(e.NumeroClasse, FBase->Classes->NumeroParIdent(1)) << c.Nom;
    }
}

TEST_F(NetXiOV, AnArticleThatDoesNotConvertIsWrittenAsTheNotWrittenCanaryAloneAndStillCounted) {
    // Genre 99 makes ConvertirArticleEnNet throw. The student of the fixture comes first and is
    // written normally.
    TypeEleveNetXiOV refuse{0, 99, u"x"_qs, 0};
    FBase->Eleves->AjouterArticle(refuse);
    auto net = Table(PKX_OV, {10, 0, 0});
    QStringList ecriture;
    const QByteArray octets = EcrireNetXiOV(*net, &ecriture);
    EXPECT_TRUE(ecriture.contains(u"genre interdit"_qs)) << ecriture.join(u'\n').toStdString();
    // The count in the header covers both articles, including the one that was refused, so the
    // reader knows how many canaries to expect.
    EXPECT_EQ(octets.mid(4, 4), OctetsNetXiOV({2, 0, 0, 0}));
    // The refused article takes four bytes and no record. The stream is thus 8 bytes of header, 4
    // + 40 for the first student and 4 for this one, 56 in all.
    EXPECT_EQ(octets.right(4), QByteArray("AnEc"));
    // Read back: the written one is created, the other one reported.
    FBase->Eleves->Vider();
    // The reader recognises the mark, reports the article and does not look for a record behind
    // it.
    const QStringList erreurs = LireNetXiOV(*net, octets);
    EXPECT_TRUE(erreurs.contains(u"ELEVE - Article non écrit"_qs)) << erreurs.join(u'\n').toStdString();
    EXPECT_EQ(FBase->Eleves->NombreArticles(), 1);
}

TEST_F(NetXiOV, AMisplacedArticleEndsTheReadingWithTheCanaryError) {
    // Version 10.0.0 has canaries; it is the canary that reveals the shift here.
    auto net = Table(PKX_OV, {10, 0, 0});
    // One byte short before the canary: the stream is out of step.
    const QByteArray octets = OctetsNetXiOV({9, 0, 0, 0, 1, 0, 0, 0, 0, 'A', 'r', 'T'}) + EleveAbcNetXiOV(9);
    // At offset 8 the reader finds 0, 'A', 'r', 'T' in place of the four letters. The only message
    // is the canary's: the reading stops there, since no later position can be relied on.
    EXPECT_EQ(LireNetXiOV(*net, octets), QStringList{u"ELEVE - Canary article non vérifié (décalage ?)"_qs});
}

TEST_F(NetXiOV, ResolversAnswerTheDefaultOrGatherOneHeadingOverEachFailure) {
    TXiClasseNetXiOV* classes = FBase->Classes;
    TXiEleveNetXiOV* eleves = FBase->Eleves;
    Ref<IResultat> erreur;
    // After the table and the ident come: whether zero counts as missing, the default, whether
    // that default may be used, the gathering of errors and the table being converted, which gives
    // the heading its name.
    EXPECT_EQ(NumeroDepuisIdent(classes, 1, false, 0, false, erreur, eleves), classes->NumeroParIdent(1));
    // Keeps the line above from passing on two zeros, which is what a failed lookup would give on
    // both sides.
    EXPECT_NE(classes->NumeroParIdent(1), 0u);
    // Zero is a plain absence of reference here: the answer is 0 and not the default 3.
    EXPECT_EQ(NumeroDepuisIdent(classes, 0, false, 3, false, erreur, eleves), 0u);  // no reference
    EXPECT_EQ(NumeroDepuisIdent(classes, 42, false, 3, true, erreur, eleves), 3u);  // the default
    EXPECT_EQ(NumeroDepuisIdent(classes, 0, true, 4, true, erreur, eleves), 4u);    // zero is missing
    // Taking the default is not an error: the gathering is not even created.
    EXPECT_FALSE(erreur);

    // With the default not allowed, the 3 is ignored: the answer is 0 and an error is recorded.
    EXPECT_EQ(NumeroDepuisIdent(classes, 42, false, 3, false, erreur, eleves), 0u);
    // The second failure goes under the heading made by the first, so the null table given here
    // does not change the name in it.
    EXPECT_EQ(NumeroDepuisIdent(classes, 43, false, 3, false, erreur, nullptr), 0u);
    ASSERT_TRUE(erreur);
    EXPECT_EQ(erreur->GetMessage(), u"Erreur conversion déserialisation TXiEleveNetXiOV"_qs);
    const QStringList attendu{u"Article inexistant TXiClasseNetXiOV - IDENT = 42"_qs,
                              u"Article inexistant TXiClasseNetXiOV - IDENT = 43"_qs};
    QStringList sous;
    // Only the direct children are read: one for each failure, in the order of the calls.
    for (int i = 0; i < erreur->NombreResultats(); ++i) sous << erreur->GetResultats()[i]->GetMessage();
    EXPECT_EQ(sous, attendu);

    Ref<IResultat> ecriture;
    // The writing side, with a gathering of its own. With no table to name, the heading created by
    // this first failure uses a fixed text instead.
    EXPECT_EQ(IdentDepuisNumero(classes, 1234, false, 0, false, ecriture, nullptr), 0u);
    ASSERT_TRUE(ecriture);
    EXPECT_EQ(ecriture->GetMessage(), u"Erreur conversion sérialisation Table obsolète et supprimée"_qs);
    EXPECT_EQ(ecriture->GetResultats()[0]->GetMessage(),
              u"Article inexistant TXiClasseNetXiOV - Numero = 1234"_qs);
}

TEST(NetXiOVChainesCourtes, TakeTheirFullCapacityInANetRecord) {
    TypeChaineCourte160Ansi abc(u"abc"_qs);
    QByteArray octets;
    abc.EcrireOctets(octets);
    QByteArray attendu = OctetsNetXiOV({3, 'a', 'b', 'c'});
    // One length byte + 3 letters + 157 zeros = 161, the capacity of 160 and its length byte.
    attendu.append(157, '\0');
    EXPECT_EQ(octets, attendu);

    // The accented letter takes a single byte in the ANSI form, 0xE9, where UTF-8 would need two;
    // the length counts that one byte.
    const TypeChaineCourte15Ansi e(u"é"_qs);
    EXPECT_EQ(e.FLongueur, 1);
    // The cast to uint8_t matters where char is signed: 0xE9 would otherwise compare as a negative
    // value.
    EXPECT_EQ(uint8_t(e.FCaracteres[0]), 0xE9);
    // Twenty letters for a capacity of fifteen: the text is cut after 'o' without an error.
    const TypeChaineCourte15 long20(u"abcdefghijklmnopqrst"_qs);
    EXPECT_EQ(long20.FLongueur, 15);
    EXPECT_EQ(QString(long20), u"abcdefghijklmno"_qs);
}

TEST_F(NetXiOV, APlanningNetTableRefusesABaseThatIsNotAPlanningBase) {
    // The conversions are empty because construction is all that is tested; they are never
    // reached.
    struct TNetEleveOVEssai : TNetXiOVType<TypeEleveNetXiOV, TypeNetEleveNetXiOV> {
        using TNetXiOVType::TNetXiOVType;
        void ConvertirNetEnArticle(const TypeNetEleveNetXiOV&, TypeEleveNetXiOV&, Ref<IResultat>&,
                                   bool) override {}
        void ConvertirArticleEnNet(const TypeEleveNetXiOV&, TypeNetEleveNetXiOV&, Ref<IResultat>&, uint32_t,
                                   bool) override {}
    };
    auto proprietaire = CreerPossede<TProprietaireNetXiOVEssai>(PKX_OV, TypeVersion{10, 0, 0});
    // FBase derives straight from TBaseXi. The same kind of arguments suits
    // TNetXiCommunProduitsType, so the refusal comes from the planning layer, as soon as the table
    // is constructed.
    EXPECT_THROW(TNetEleveOVEssai(proprietaire.get(), FBase.get(), FBase->Eleves, u"ELEVE"_qs, nullptr, {}),
                 EInvalidCast);
}

namespace {
struct TypeNetMemoNetXiOV {
    uint32_t Ident = 0;
    // A managed string next to a short one: its size on the stream depends on its text, so this
    // record has no fixed size there.
    QString Texte;
    TypeChaineCourte15Ansi Court;
};
ORV_RECORD_NET(TypeNetMemoNetXiOV, ORV_CHAMP(Ident), ORV_CHAMP(Texte), ORV_CHAMP(Court));

// Writes one record without any table: the C++ record is copied to the serialiser's native form in
// a container, and the container is then written to a stream in memory.
QByteArray OctetsMemoNetXiOV(const TypeNetMemoNetXiOV& AMemo) {
    TypeOptionsArticleNet o;
    Ref<ISerialisateurParametre> s = SerialisateurArticleNet<TypeNetMemoNetXiOV>(o.Packer());
    // Declared before the container, hence destroyed after it.
    TGestionnaireConteneurs gestionnaire;
    std::unique_ptr<TConteneurParametre> c(s->CreerConteneur(gestionnaire, u"Memo"_qs));
    VersFormeNative(s.get(), TypeInfo<TypeNetMemoNetXiOV>(), &AMemo, c->AdresseValeur());
    TBinaryFormatter f(TEncoding::UTF8(), true);
    s->Ecrire(c.get(), &f, false);
    // Done only once Ecrire has read the value, as finalising ends the life of the native form.
    s->Finaliser(c->AdresseValeur(), false);
    return f.GetStream()->Memoire()->Donnees();
}
}  // namespace

TEST(NetXiOVRecords, AStringFieldIsItsByteCountThenItsTextAndAShortStringItsFullSize) {
    // The QString makes the first record managed. The student record has only inline data, short
    // string included, and so can be copied as raw bytes.
    EXPECT_FALSE(TypeSansDonneesGerees(TypeInfo<TypeNetMemoNetXiOV>()));
    EXPECT_TRUE(TypeSansDonneesGerees(TypeInfo<TypeNetEleveNetXiOV>()));
    // One length byte + 2 letters + 13 zeros = 16 bytes, for a capacity of 15.
    QByteArray court = OctetsNetXiOV({2, 'o', 'k'});
    court.append(13, '\0');
    // 7 takes four bytes, then the count 3 takes four more before the letters; the short string
    // follows at once, with no alignment.
    EXPECT_EQ(OctetsMemoNetXiOV({7, u"abc"_qs, u"ok"_qs}),
              OctetsNetXiOV({7, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'}) + court);
    // A null string is written as a count of 0 and nothing else.
    EXPECT_EQ(OctetsMemoNetXiOV({7, QString(), u"ok"_qs}), OctetsNetXiOV({7, 0, 0, 0, 0, 0, 0, 0}) + court);
}

namespace {

// Every kind of step an unpacking can take: runs of plain fields across misaligned
// offsets, a set, an Extended, a fixed array and a nested packed record.
struct TypeNetInterieurNetXiOV {
    // One byte before a 32-bit field: packed, Mot stands at offset 1, while in a C++ struct
    // alignment usually puts it at 4. Unpacking therefore cannot copy the record as one block.
    uint8_t Octet = 0;
    uint32_t Mot = 0;
};
ORV_RECORD_NET(TypeNetInterieurNetXiOV, ORV_CHAMP(Octet), ORV_CHAMP(Mot));

struct TypeNetMelangeNetXiOV {
    uint8_t Octet = 0;
    TypeEnsembleCompactabilite Ensemble;
    Extended Reel;
    uint16_t Court = 0;
    std::array<uint8_t, 3> Octets{};
    TypeNetInterieurNetXiOV Interieur;
    double Double = 0;
    TypeDomaine Domaine;
    bool Booleen = false;
};
ORV_RECORD_NET(TypeNetMelangeNetXiOV, ORV_CHAMP(Octet), ORV_CHAMP(Ensemble), ORV_CHAMP(Reel),
               ORV_CHAMP(Court), ORV_CHAMP(Octets), ORV_CHAMP(Interieur), ORV_CHAMP(Double),
               ORV_CHAMP(Domaine), ORV_CHAMP(Booleen));

// A few byte patterns of AType's raw image.
std::vector<QByteArray> ImagesBrutesNetXiOV(const TypeDesc* AType) {
    std::vector<QByteArray> r;
    for (int graine : {1, 7, 0xA5}) {
        // Taille32 is the size of the raw image, which may differ from sizeof the C++ record.
        QByteArray brut(qsizetype(AType->Taille32), '\0');
        // Only the low eight bits are kept. With a seed of 7 the bytes are 3, 10, 17, 24 and so
        // on; with 0xA5 they are 3, 168, 77. Neighbouring bytes differ, so a field read at a wrong
        // offset shows.
        for (qsizetype i = 0; i < brut.size(); ++i) brut[i] = char(i * graine + 3);
        r.push_back(brut);
    }
    return r;
}

// Unpacks raw images of T (a few byte patterns) both ways; false at the first difference.
template <class T>
bool DepaquetageCommePlanNetXiOV() {
    // The records are cleared and compared as plain memory, which is only valid for such types.
    static_assert(std::is_trivially_copyable_v<T>);
    const TypeDesc* t = TypeInfo<T>();
    Ref<ISerialisateurParametre> s(Creer<TSerialisateurParametreRaw>(int32_t(t->Taille32), true));
    // The reference path: a transfer plan built from a raw serialiser of the same size, against
    // which the direct unpacking is judged.
    const std::shared_ptr<const TPlanTransfert> plan = PlanTransfert(s.get(), t);
    const std::unique_ptr<const TDepaquetageNet> depaquetage = TDepaquetageNet::Construire(t);
    // Construire gives null for a type it does not handle; a record that is expected to be handled
    // then counts as a failure.
    if (!depaquetage) return false;
    for (const QByteArray& brut : ImagesBrutesNetXiOV(t)) {
        T attendu, lu;
        // Both records are cleared first because memcmp also reads the padding, which would
        // otherwise hold chance values and make equal records look different.
        std::memset(static_cast<void*>(&attendu), 0, sizeof attendu);
        std::memset(static_cast<void*>(&lu), 0, sizeof lu);
        plan->DepuisNatif(brut.constData(), &attendu);
        depaquetage->Depaqueter(reinterpret_cast<const uint8_t*>(brut.constData()), &lu);
        if (std::memcmp(&attendu, &lu, sizeof attendu) != 0) return false;
    }
    return true;
}

// Unpacks raw images of T into a record holding other bytes, as a reused one does: false
// unless every field holds what it holds when unpacked into a cleared record.
template <class T>
bool DepaquetageEcraseToutNetXiOV() {
    // Construire has to accept T. The types this is used with also go through
    // DepaquetageCommePlanNetXiOV, which checks for null.
    const TypeDesc* t = TypeInfo<T>();
    const std::unique_ptr<const TDepaquetageNet> depaquetage = TDepaquetageNet::Construire(t);
    for (const QByteArray& brut : ImagesBrutesNetXiOV(t)) {
        T propre, reutilise;
        std::memset(static_cast<void*>(&propre), 0, sizeof propre);
        // A field the unpacking left alone would keep 0x5A here and 0 in the other record, and the
        // comparison would see it.
        std::memset(static_cast<void*>(&reutilise), 0x5A, sizeof reutilise);
        for (T* r : {&propre, &reutilise})
            depaquetage->Depaqueter(reinterpret_cast<const uint8_t*>(brut.constData()), r);
        // Field by field: the padding between them may differ.
        for (const TChampDesc& c : t->Champs) {
            const auto* a = static_cast<const char*>(c.Dans(&propre));
            const auto* b = static_cast<const char*>(c.Dans(&reutilise));
            // Taille is the size of the field in memory, as opposed to Taille32, which sizes the
            // raw image.
            if (std::memcmp(a, b, c.TypeChamp()->Taille) != 0) return false;
        }
    }
    return true;
}

}  // namespace

TEST(NetXiOVRecords, UnpackingARawImageGivesWhatTheTransferPlanGives) {
    EXPECT_TRUE(DepaquetageCommePlanNetXiOV<TypeNetMelangeNetXiOV>());
    EXPECT_TRUE(DepaquetageCommePlanNetXiOV<TypeNetCours>());
    EXPECT_TRUE(DepaquetageCommePlanNetXiOV<TypeNetCoursAvant9_0_0>());
    EXPECT_TRUE(DepaquetageCommePlanNetXiOV<TypeNetCoursAvant8_0_0>());
    EXPECT_TRUE(DepaquetageCommePlanNetXiOV<TypeNetRelationCours>());
    // A lone integer is not a record, so there is nothing to unpack and the answer is null.
    EXPECT_FALSE(TDepaquetageNet::Construire(TypeInfo<uint32_t>()));
}

TEST(NetXiOVRecords, UnpackingARawImageSetsEveryFieldOfTheRecordItLandsIn) {
    EXPECT_TRUE(DepaquetageEcraseToutNetXiOV<TypeNetCours>());
    EXPECT_TRUE(DepaquetageEcraseToutNetXiOV<TypeNetCoursAvant9_0_0>());
    EXPECT_TRUE(DepaquetageEcraseToutNetXiOV<TypeNetRelationCours>());
}

TEST_F(NetXiOV, RememberedIdentsFollowTheTableAsItChanges) {
    TXiClasseNetXiOV* classes = FBase->Classes;
    TXiEleveNetXiOV* eleves = FBase->Eleves;
    TPorteeResolutionsIdents lecture;  // what a read remembers, kept across every step below
    // An ident left at 0 makes the table give the next one, so the same c can be added again and
    // again.
    TypeClasseNetXiOV c{0, 71};
    classes->AjouterArticle(c);  // ident 2
    classes->AjouterArticle(c);  // ident 3
    // Each ident through the remembered numbers as through a scope that remembers nothing
    // yet, whatever happened since.
    const auto memes = [&](const char* AEtape) {
        // Covers 0 for no reference, the idents in use, those deleted or added on the way, and 5,
        // which is never given.
        for (uint32_t ident = 0; ident <= 5; ++ident) {
            Ref<IResultat> e1, e2;
            // Two ways of asking: first with a default and no error possible, then with zero
            // counted as missing and errors gathered.
            const uint32_t retenuDefaut = NumeroDepuisIdent(classes, ident, false, 9, true, e1, eleves);
            const uint32_t retenu = NumeroDepuisIdent(classes, ident, true, 0, false, e1, eleves);
            uint32_t neufDefaut, neuf;
            {
                // A nested scope hides the outer one and starts with nothing remembered, so its
                // answers come from the table. It closes before the comparison, and the outer
                // scope keeps its numbers for the next ident.
                TPorteeResolutionsIdents neuve;
                neufDefaut = NumeroDepuisIdent(classes, ident, false, 9, true, e2, eleves);
                neuf = NumeroDepuisIdent(classes, ident, true, 0, false, e2, eleves);
            }
            EXPECT_EQ(retenuDefaut, neufDefaut) << AEtape << " ident " << ident;
            EXPECT_EQ(retenu, neuf) << AEtape << " ident " << ident;
            EXPECT_EQ(bool(e1), bool(e2)) << AEtape << " ident " << ident;
        }
    };
    memes("read");
    // The second pass finds the idents already remembered by the first.
    memes("read again");
    const uint32_t deux = classes->NumeroParIdent(2);
    classes->SupprimerArticle(deux);
    memes("deleted");
    Ref<IResultat> erreur;
    // Checked against a fixed value as well: a comparison of two scopes would not show an error
    // common to both.
    EXPECT_EQ(NumeroDepuisIdent(classes, 2, false, 9, true, erreur, eleves), 9u);
    classes->AjouterArticle(c);  // ident 4, perhaps where ident 2 stood
    memes("added");
    TypeClasseNetXiOV trois;
    classes->LireArticle(classes->NumeroParIdent(3), trois);
    // Only Code changes, so ident 3 must go on giving the same number.
    trois.Code = 5;
    classes->ModifierArticle(classes->NumeroParIdent(3), trois);
    memes("modified");
}

namespace {
// Straight on the table, as a change received from the other end is applied.
void ReidentifierClasseNetXiOV(TXiClasseNetXiOV* AClasses, uint32_t AAncien, uint32_t ANouveau) {
    // The article keeps its number and changes ident: a remembered pair becomes wrong although
    // nothing was added or deleted.
    const uint32_t n = AClasses->NumeroParIdent(AAncien);
    TypeClasseNetXiOV r;
    AClasses->LireArticle(n, r);
    r.Ident = ANouveau;
    // ASSERT_TRUE leaves only this helper on failure; the calling test goes on, marked as failed.
    ASSERT_TRUE(AClasses->Modifier(n, &r));
}
}  // namespace

// A remembered number is taken without reading its article only while its table has not
// changed since: an article re-identified, deleted or restored mid-read is seen at once.
TEST_F(NetXiOV, RememberedNumbersFollowArticlesReidentifiedDeletedOrRestoredMidRead) {
    TXiClasseNetXiOV* classes = FBase->Classes;
    TXiEleveNetXiOV* eleves = FBase->Eleves;
    TypeClasseNetXiOV c{0, 71};
    for (int i = 0; i < 3; ++i) classes->AjouterArticle(c);  // idents 2 to 4
    const auto reidentifier = [&](uint32_t AAncien, uint32_t ANouveau) {
        ReidentifierClasseNetXiOV(classes, AAncien, ANouveau);
    };
    // The steps are run in this order on the same table and build on one another: 2 becomes 9,
    // then 2 again, and ident 3 can be deleted later because its move to 8 was undone.
    const std::pair<const char*, std::function<void()>> etapes[] = {
        {"re-identified", [&] { reidentifier(2, 9); }},
        {"re-identified back", [&] { reidentifier(9, 2); }},
        {"undone",
         [&] {
             // No lookup takes place inside the transaction. Once it is cancelled, idents 3 and 4
             // must resolve again and 8 must not.
             classes->DebuterTransaction();
             reidentifier(3, 8);
             classes->Supprimer(classes->NumeroParIdent(4));
             classes->AnnulerTransaction();
         }},
        {"deleted", [&] { classes->Supprimer(classes->NumeroParIdent(3)); }},
        {"emptied", [&] { classes->Vider(); }},
    };
    TPorteeResolutionsIdents lecture;
    // With 0 as an allowed default, a missing ident gives 0 without an error, which is also what
    // NumeroParIdent answers.
    const auto resoudre = [&](uint32_t AIdent) {
        Ref<IResultat> erreur;
        return NumeroDepuisIdent(classes, AIdent, false, 0, true, erreur, eleves);
    };
    for (const auto& [etape, changer] : etapes) {
        // Every ident is looked up first, so that those found are remembered.
        for (uint32_t ident = 1; ident <= 9; ++ident)
            EXPECT_EQ(resoudre(ident), classes->NumeroParIdent(ident));
        // The scope stays open during the change, so the lookups that follow meet numbers
        // remembered before it.
        changer();
        for (uint32_t ident = 1; ident <= 9; ++ident)
            EXPECT_EQ(resoudre(ident), classes->NumeroParIdent(ident)) << etape << " ident " << ident;
    }
}

// A read that names a good share of a large table remembers all its idents at once:
// every answer, before and after changes mid-read, stays the table's own, for idents
// deleted, moved far beyond the others or never given.
TEST_F(NetXiOV, ReadNamingMuchOfALargeTableAnswersAsTheTableWhenAllIsRemembered) {
    TXiClasseNetXiOV* classes = FBase->Classes;
    TXiEleveNetXiOV* eleves = FBase->Eleves;
    TypeClasseNetXiOV c{0, 71};
    // Gives idents 2 to 3001, the fixture having used 1.
    for (int i = 0; i < 3000; ++i) classes->AjouterArticle(c);
    // Takes out 5, 12, 19 and so on, so gaps are spread over the whole range. Idents 100, 200 and
    // 300, used below, are not among them.
    for (uint32_t ident = 5; ident < 3000; ident += 7)
        classes->SupprimerArticle(classes->NumeroParIdent(ident));
    const auto reidentifier = [&](uint32_t AAncien, uint32_t ANouveau) {
        ReidentifierClasseNetXiOV(classes, AAncien, ANouveau);
    };
    reidentifier(100, 1000000);  // past what a read remembers
    TPorteeResolutionsIdents lecture;
    const auto memes = [&](const char* AEtape) {
        // Scattered, as references come: every ident up to past the last, and the far one.
        for (uint32_t i = 0; i < 3100; ++i) {
            // 1237 and 3100 have no common factor, so the idents jump about (1, 1238, 2475, 612)
            // without repeating. The last turn takes 1000000 instead.
            const uint32_t ident = i == 3099 ? 1000000 : 1 + (i * 1237) % 3100;
            Ref<IResultat> erreur;
            ASSERT_EQ(NumeroDepuisIdent(classes, ident, false, 0, true, erreur, eleves),
                      classes->NumeroParIdent(ident))
                << AEtape << " ident " << ident;
        }
    };
    memes("first pass");
    memes("remembered");
    classes->SupprimerArticle(classes->NumeroParIdent(200));
    // Ident 5 was deleted above: an ident known as missing now has to be found, and 300 has to be
    // missing.
    reidentifier(300, 5);
    classes->AjouterArticle(c);
    memes("changed mid-read");
}

TEST_F(NetXiOV, WhileAScopeIsOpenReferencesResolveThroughTheNumbersItRemembers) {
    TXiClasseNetXiOV* classes = FBase->Classes;
    TXiEleveNetXiOV* eleves = FBase->Eleves;
    TypeClasseNetXiOV c{0, 71};
    classes->AjouterArticle(c);  // ident 2
    // With no scope open there is nothing to remember in, and the answer is null; callers then
    // have to ask the table.
    EXPECT_EQ(TPorteeResolutionsIdents::ResolutionIdents(classes), nullptr);
    {
        TPorteeResolutionsIdents externe;
        TResolutionIdents* idents = TPorteeResolutionsIdents::ResolutionIdents(classes);
        ASSERT_NE(idents, nullptr);
        EXPECT_EQ(idents->Table(), classes);
        Ref<IResultat> erreur;
        EXPECT_EQ(NumeroDepuisIdent(classes, 2, false, 9, true, erreur, eleves), classes->NumeroParIdent(2));
        EXPECT_EQ(idents->Numero(2), classes->NumeroParIdent(2));
        classes->SupprimerArticle(classes->NumeroParIdent(2));
        classes->AjouterArticle(c);  // ident 3
        // Ident 2 was found and remembered just above; after its deletion the default must come
        // back, even if the new article took its number.
        EXPECT_EQ(NumeroDepuisIdent(classes, 2, false, 9, true, erreur, eleves), 9u);
        EXPECT_EQ(NumeroDepuisIdent(classes, 3, false, 9, true, erreur, eleves), classes->NumeroParIdent(3));
        EXPECT_FALSE(erreur);
        {
            // The inner scope has an object of its own for the same table, so the two do not share
            // what they remember.
            TPorteeResolutionsIdents interne;
            EXPECT_NE(TPorteeResolutionsIdents::ResolutionIdents(classes), idents);
        }
        // Closing the inner scope brings back the very object of the outer one, with its pointer
        // still valid.
        EXPECT_EQ(TPorteeResolutionsIdents::ResolutionIdents(classes), idents);
        // A null table has no object, even while a scope is open.
        EXPECT_EQ(TPorteeResolutionsIdents::ResolutionIdents(nullptr), nullptr);
    }
    EXPECT_EQ(TPorteeResolutionsIdents::ResolutionIdents(classes), nullptr);
}

// Once a read has searched enough idents, the scope remembers the whole table at once,
// taking runs of consecutive idents without reading their records: over a table with
// runs, gaps and numbers reused out of ident order, every ident must still resolve as
// the table itself resolves it.
TEST_F(NetXiOV, IdentsRememberedAtOnceResolveAsTheTableDoes) {
    TXiClasseNetXiOV* classes = FBase->Classes;
    TypeClasseNetXiOV c{0, 71};
    // Gives idents 2 to 601, in one unbroken run after the fixture's ident 1.
    for (int i = 0; i < 600; ++i) classes->AjouterArticle(c);
    // Gaps: a lone ident, a run, and every third ident of a stretch; then new articles
    // that take freed numbers with higher idents.
    std::vector<uint32_t> supprimes{5, 100};
    for (uint32_t ident = 200; ident < 260; ++ident) supprimes.push_back(ident);
    // 400, 403 and so on up to 499, 34 idents. With the 60 of the run and the first two, 96
    // articles are deleted, more than the 40 added next, so some numbers stay free.
    for (uint32_t ident = 400; ident < 500; ident += 3) supprimes.push_back(ident);
    for (uint32_t ident : supprimes) classes->SupprimerArticle(classes->NumeroParIdent(ident));
    for (int i = 0; i < 40; ++i) classes->AjouterArticle(c);
    const uint32_t dernier = classes->DernierIdent();
    // Goes nine idents past the last one given, to cover those the table has never known; they are
    // expected to give 0.
    std::vector<uint32_t> attendus(dernier + 10);
    // The expected numbers are taken from the table before the scope opens, and the table does not
    // change afterwards.
    for (uint32_t ident = 0; ident < attendus.size(); ++ident)
        attendus[ident] = classes->NumeroParIdent(ident);
    TPorteeResolutionsIdents portee;
    TResolutionIdents* idents = TPorteeResolutionsIdents::ResolutionIdents(classes);
    ASSERT_NE(idents, nullptr);
    // The first pass goes from single searches to the whole table being remembered; the second
    // runs on what the first left.
    for (int passe = 0; passe < 2; ++passe)
        for (uint32_t ident = 0; ident < attendus.size(); ++ident)
            ASSERT_EQ(idents->Numero(ident), attendus[ident]) << "ident " << ident << ", pass " << passe;
    for (uint32_t ident = 0; ident < attendus.size(); ++ident) {
        EXPECT_EQ(idents->NumeroRetenu(ident), attendus[ident]) << "ident " << ident;
    }
}

TEST_F(NetXiOV, AReferencedTableAnswersAsItsTableWithOrWithoutAScopeAndAsItChanges) {
    TXiClasseNetXiOV* classes = FBase->Classes;
    TXiEleveNetXiOV* eleves = FBase->Eleves;
    // Created outside the scopes and kept to the end: whatever it holds from one scope must not be
    // used in another, nor after a change in the table.
    TTableReferencee reference(classes);
    TypeClasseNetXiOV c{0, 71};
    classes->AjouterArticle(c);  // ident 2
    // Every ident, with and without zero as missing, a default and errors, through the
    // referenced table as through the table itself; the same error texts.
    const auto memes = [&](const char* AEtape) {
        for (uint32_t ident = 0; ident <= 5; ++ident)
            for (const bool zeroManquant : {false, true})
                for (const bool avecDefaut : {false, true}) {
                    Ref<IResultat> e1, e2;
                    const uint32_t attendu =
                        NumeroDepuisIdent(classes, ident, zeroManquant, 9, avecDefaut, e1, eleves);
                    const uint32_t lu =
                        NumeroDepuisIdent(reference, ident, zeroManquant, 9, avecDefaut, e2, eleves);
                    EXPECT_EQ(lu, attendu)
                        << AEtape << " ident " << ident << " " << zeroManquant << avecDefaut;
                    // Has to stop here on a difference: e2 is dereferenced below as soon as e1 is
                    // set.
                    ASSERT_EQ(bool(e1), bool(e2)) << AEtape << " ident " << ident;
                    if (e1) {
                        EXPECT_EQ(e2->GetMessage(), e1->GetMessage()) << AEtape;
                    }
                    // The same with the scope's serie read once by the caller, as a record's
                    // conversion does.
                    Ref<IResultat> e3;
                    // The caller passes the serie itself, which spares a lookup per reference when
                    // a record has several; the answer must not depend on who reads it.
                    EXPECT_EQ(NumeroDepuisIdent(reference, TPorteeResolutionsIdents::SerieCourante(), ident,
                                                zeroManquant, 9, avecDefaut, e3, eleves),
                              attendu)
                        << AEtape << " ident " << ident << " " << zeroManquant << avecDefaut;
                    EXPECT_EQ(bool(e3), bool(e1)) << AEtape << " ident " << ident;
                }
    };
    memes("no scope");
    {
        TPorteeResolutionsIdents lecture;
        memes("read");
        memes("read again");
        classes->SupprimerArticle(classes->NumeroParIdent(2));
        memes("deleted");
        classes->AjouterArticle(c);  // ident 3, perhaps where ident 2 stood
        memes("added");
        {
            // The referenced table was last used under the outer scope and now meets another one.
            TPorteeResolutionsIdents interne;
            memes("inner scope");
            // Changed while the outer scope is hidden. Ident 4 was asked for and missing there,
            // and must be found on return.
            classes->AjouterArticle(c);  // ident 4
            memes("added in the inner scope");
        }
        memes("back in the outer scope");
    }
    memes("scope closed");
    {
        // At the same address as a closed scope, this one cannot be told apart by its address
        // alone, so answers kept from the earlier one must be dropped in some other way.
        TPorteeResolutionsIdents suivante;  // may stand where the last one stood
        classes->SupprimerArticle(classes->NumeroParIdent(3));
        memes("next scope");
    }
}

// An export scope reads a referenced table's idents once it was asked enough of them;
// every answer, reference errors included, stays the table's own, for numbers freed,
// reused, re-identified or past the table, before and after changes within the scope.
TEST_F(NetXiOV, IdentsByNumberInAnExportScopeAnswerAsTheTable) {
    TXiClasseNetXiOV* classes = FBase->Classes;
    TXiEleveNetXiOV* eleves = FBase->Eleves;
    TypeClasseNetXiOV c{0, 71};
    for (int i = 0; i < 2000; ++i) classes->AjouterArticle(c);
    // Takes out 3, 14, 25 and so on. Idents 10 and 20, used below, stay.
    for (uint32_t ident = 3; ident < 2000; ident += 11)
        classes->SupprimerArticle(classes->NumeroParIdent(ident));
    const auto memes = [&](const char* AEtape) {
        // Goes three numbers past the highest one in use, to ask for articles that have never
        // existed.
        const uint32_t borne = classes->NumeroMax() + 3;
        for (uint32_t i = 0; i <= borne; ++i) {
            // 769 is prime, so each number from 0 to borne comes up once, as long as borne + 1 is
            // not a multiple of 769.
            const uint32_t n = (i * 769) % (borne + 1);  // scattered, as references come
            Ref<IResultat> e1, e2;
            const uint32_t attendu = classes->IdentParNumero(n);
            ASSERT_EQ(IdentDepuisNumero(classes, n, false, 0, false, e1, eleves), attendu)
                << AEtape << " number " << n;
            // An error is expected exactly when the number is not 0 and has no article; 0 is no
            // reference, hence no error.
            ASSERT_EQ(bool(e1), n != 0 && attendu == 0) << AEtape << " number " << n;
            // Here zero counts as missing too, so number 0 also gives the default 7.
            ASSERT_EQ(IdentDepuisNumero(classes, n, true, 7, true, e2, eleves), attendu ? attendu : 7)
                << AEtape << " number " << n;
        }
    };
    TPorteeIdentsParNumero portee;
    memes("first pass");
    memes("read whole");
    classes->SupprimerArticle(classes->NumeroParIdent(10));
    classes->AjouterArticle(c);  // takes a freed number
    // The number stays and its ident goes from 20 to 5000: the idents already read by the scope
    // are then out of date.
    ReidentifierClasseNetXiOV(classes, 20, 5000);
    memes("changed within the scope");
    {
        TPorteeIdentsParNumero interne;
        memes("inner scope");
    }
    memes("back in the outer scope");
}

// Straight into its net record, an article is what the serialiser's form gives back,
// with the same errors reported to the same gathering; a refused one still raises.
TEST_F(NetXiOV, AnArticleExportedStraightIntoItsNetRecordIsWhatTheStoredFormGivesBack) {
    TypeEleveNetXiOV sansClasse{0, 3, u"sans classe"_qs, 77};  // no class 77: written as 0
    const uint32_t orphelin = FBase->Eleves->AjouterArticle(sansClasse);
    TypeEleveNetXiOV refuse{0, 99, u"x"_qs, 0};
    const uint32_t refuseN = FBase->Eleves->AjouterArticle(refuse);
    // 7.9.9 stores the record as a raw image and 10.0.0 by fields, so the direct export is
    // compared with both stored forms.
    for (const TypeVersion& version : {TypeVersion{7, 9, 9}, TypeVersion{10, 0, 0}}) {
        auto net = Table(PKX_OV, version);
        std::unique_ptr<TConteneurParametre> conteneur =
            net->CreerConteneurArticle(net->GestionnaireConteneurs(), net->Nom());
        // Brings the native form in the container back to a net record, so the two results can be
        // compared field by field.
        const std::shared_ptr<const TPlanTransfert> plan =
            PlanTransfert(net->SerialisateurArticle(), TypeInfo<TypeNetEleveNetXiOV>());
        for (const uint32_t n : FBase->Eleves->Numeros()) {
            // This article raises an exception instead of giving a record; it is checked on its
            // own after the loop.
            if (n == refuseN) continue;
            TypeNetEleveNetXiOV parLeStocke, direct;
            QStringList erreursStocke, erreursDirect;
            {
                // Receives the conversion errors while it is alive. Each export has its own block,
                // so the errors of one do not end up in the list of the other.
                TRecueilErreursConversionEcriture recueil;
                uint32_t ident = 0;
                net->ExporterArticle(n, ident, conteneur.get());
                plan->DepuisNatif(conteneur->AdresseValeur(), &parLeStocke);
                if (recueil.Erreurs())
                    for (const Ref<IResultat>& r : recueil.Erreurs()->GetTousLesResultats())
                        erreursStocke << r->GetMessage();
            }
            {
                TRecueilErreursConversionEcriture recueil;
                // Filled beforehand, as a reused record would be: a name left unset by the export
                // would show in the comparison.
                direct.Nom = u"left over"_qs;  // every field is set again
                ASSERT_TRUE(net->ExporterRecordNet(n, &direct));
                if (recueil.Erreurs())
                    for (const Ref<IResultat>& r : recueil.Erreurs()->GetTousLesResultats())
                        erreursDirect << r->GetMessage();
            }
            EXPECT_EQ(direct.Ident, parLeStocke.Ident) << n;
            EXPECT_EQ(direct.Genre, parLeStocke.Genre) << n;
            EXPECT_EQ(direct.Nom.VersChaine(), parLeStocke.Nom.VersChaine()) << n;
            EXPECT_EQ(direct.IdentClasse, parLeStocke.IdentClasse) << n;
            EXPECT_EQ(erreursDirect, erreursStocke) << n;
            // Only the student whose class 77 does not exist reports something; without this line
            // two empty lists would be enough for it to pass.
            EXPECT_EQ(erreursDirect.isEmpty(), n != orphelin) << n;
        }
        TypeNetEleveNetXiOV r;
        EXPECT_THROW(net->ExporterRecordNet(refuseN, &r), EExceptionSerialisationArticle);
        // A number past the end gives false and no exception, unlike a refused article.
        EXPECT_FALSE(net->ExporterRecordNet(FBase->Eleves->NumeroMax() + 1, &r));
        net->LibererConteneurArticle(conteneur.get());
    }
}
