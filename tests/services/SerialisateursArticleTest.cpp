/*
 * Checks the serialisers that let a service parameter stand for a row of a table: by number, by
 * kind and number, or as a whole row. Each test puts a value in a container, compares the bytes
 * written with bytes built by hand, then reads them back into the same container. The serialisers
 * are also written and read themselves, as descriptions in which a table is given by the name of
 * its net image and found again through the reader's context. The fixture's base has no net image,
 * which shows what happens without one; the later tests build a net base of their own.
 */
#include <gtest/gtest.h>

#include "foundation/types/BinaryFormatter.h"
#include "persistance/CommandesModification.h"
#include "services/frame/SerialisateursArticle.h"
#include "support/ServicesEssai.h"

using namespace orv;
using namespace orv::test;

namespace orv::test {
// A service that exists only for its signature: AGenre tells which table AArticle belongs to,
// while ASalle is a number of the rooms table.
struct IServiceArticlesEssai : virtual IInterface {
    ORV_INTERFACE_ID("{7A51C2E0-4B3D-4E8F-9C21-6D0E8F3A1B53}");
    virtual void Designer(uint8_t AGenre, uint32_t AArticle, uint32_t ASalle) = 0;
};
// The names given here are those by which the tests attach a serialiser to a parameter, so they
// must match exactly.
ORV_INTERFACE(IServiceArticlesEssai, nullptr, ORV_METHODE(Designer, "AGenre", "AArticle", "ASalle"));
}  // namespace orv::test

namespace {

// Runs AEcrire on a new formatter and returns what it wrote. It is used both for the code under
// test and for the expected bytes, so a comparison concerns the sequence of values and not the
// encoding of each one.
QByteArray OctetsSerialisateur(const std::function<void(IFormatter&)>& AEcrire) {
    TBinaryFormatter f(TEncoding::UTF8(), true);
    AEcrire(f);
    return static_cast<TMemoryStream*>(f.GetStream())->Donnees();
}

// Reads AOctets with ALire over a formatter of context AContexte.
void LireOctetsSerialisateur(const QByteArray& AOctets, const std::function<void(IFormatter&)>& ALire,
                             const Ref<IInterface>& AContexte = nullptr) {
    // Declared before the formatter, which keeps the address of the stream.
    TMemoryStream flux;
    flux.Charger(AOctets);
    TBinaryFormatter f(TEncoding::UTF8(), true, &flux);
    // A null context stands for a reader without any base in which to look for tables.
    f.SetContext(AContexte);
    ALire(f);
}

// Supplies two rooms and a teacher, with at least one room whose row number differs from its
// identifier.
class SerialisateursArticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Numbers and identifiers part ways: the first room goes and its number is reused.
        const uint32_t premiere = FPoste.AjouterSalle(1);
        // This room is added before the deletion so that it gets a number of its own; the third,
        // added after it, takes the freed one.
        FSalle2 = FPoste.AjouterSalle(2);
        FPoste.BaseXi->Salles->SupprimerArticle(premiere);
        FSalle3 = FPoste.AjouterSalle(3);
        FProf = FPoste.AjouterProf(1);
        ASSERT_TRUE(FPoste.BaseXi->Salles->AvecIdents());
        // Guards the tests below: with equal values they would pass even if the number travelled
        // instead of the identifier.
        ASSERT_NE(Ident(FSalle3), FSalle3);
    }
    // Identifier of a room from its row number, the conversion that the serialisers are expected
    // to make.
    uint32_t Ident(uint32_t n) const { return FPoste.BaseXi->Salles->IdentParNumero(n); }

    TPosteServicesEssai FPoste;
    uint32_t FSalle2 = 0, FSalle3 = 0, FProf = 0;
};

// Four numbers are written and read back: the two rooms, 0, and 77, which no row has. FSalle3
// travels as its identifier and returns as FSalle3, while 77 travels as 0 and returns as 0.
TEST_F(SerialisateursArticleTest, ARowNumberTravelsAsItsIdentifierAndComesBackAsTheLocalNumber) {
    Ref<ISerialisateurParametre> s(
        static_cast<ISerialisateurParametre*>(Creer<TSerialisateurNumeroArticle>(FPoste.BaseXi->Salles)));
    TGestionnaireConteneurs gestionnaire;
    // The container made by the serialiser belongs to the caller, hence the unique_ptr.
    std::unique_ptr<TConteneurParametre> c(s->CreerConteneur(gestionnaire, u"ASalle"_qs));
    // A reference into the container's own storage: setting it changes what Ecrire sends, and Lire
    // changes it.
    auto& valeur = *static_cast<uint32_t*>(c->AdresseValeur());
    struct Cas {
        uint32_t Numero, IdentAttendu;
    };
    for (const Cas& cas :
         {Cas{FSalle3, Ident(FSalle3)}, Cas{FSalle2, Ident(FSalle2)}, Cas{0, 0}, Cas{77, 0}}) {
        valeur = cas.Numero;
        const QByteArray octets = OctetsSerialisateur([&](IFormatter& f) { s->Ecrire(c.get(), &f, false); });
        EXPECT_EQ(octets, OctetsSerialisateur([&](IFormatter& f) { f.WriteCardinal(cas.IdentAttendu); }))
            << cas.Numero;
        // A value that none of the cases expects, so a read that left the container untouched
        // would be noticed.
        valeur = 12345;
        LireOctetsSerialisateur(octets, [&](IFormatter& f) { s->Lire(c.get(), &f, false); });
        // An expected identifier of 0 means that no row was named, so the number must come back as
        // 0.
        EXPECT_EQ(valeur, cas.IdentAttendu ? cas.Numero : 0u) << cas.Numero;
    }
    // An identifier the receiving table does not know arrives as row 0.
    LireOctetsSerialisateur(OctetsSerialisateur([](IFormatter& f) { f.WriteCardinal(9999); }),
                            [&](IFormatter& f) { s->Lire(c.get(), &f, false); });
    EXPECT_EQ(valeur, 0u);
}

// The kind chooses the table that converts the number. Where it leads to no table, the number
// travels unchanged.
TEST_F(SerialisateursArticleTest, AKindAndNumberTravelAsKindByteThenIdentifierOfThatKindsTable) {
    auto proxy = NouveauProxyAuto<IServiceArticlesEssai>();
    // The position in the list is the kind: 0 for rooms, 1 for no table, 2 for teachers. The last
    // argument names the parameter that holds the kind.
    DeclarerSerialisateurNumeroEtGenreArticle(proxy.get(), u"Designer"_qs, u"AArticle"_qs, 2,
                                              {FPoste.BaseXi->Salles, nullptr, FPoste.BaseXi->Profs},
                                              u"AGenre"_qs);
    DeclarerSerialisateurNumeroArticle(proxy.get(), u"Designer"_qs, u"ASalle"_qs, FPoste.BaseXi->Salles);
    // Designer has no parameter AAutre, and a wrong name raises at declaration instead of being
    // ignored.
    EXPECT_THROW(
        DeclarerSerialisateurNumeroArticle(proxy.get(), u"Designer"_qs, u"AAutre"_qs, FPoste.BaseXi->Salles),
        Exception);
    auto* methode =
        dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get())
            ->Methode(
                dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get())->IndiceMethode(u"Designer"_qs));
    TInfoParametreServiceInvocable* article = methode->Parametres.GetParametre(u"AArticle"_qs);
    TInfoParametreServiceInvocable* genre = methode->Parametres.GetParametre(u"AGenre"_qs);

    TGestionnaireConteneurs gestionnaire;
    // Both containers come from the same manager. The article's serialiser is handed only its own
    // container, yet it writes the kind held in the other.
    TConteneurParametre* c = gestionnaire.GetOrCreate(article);
    TConteneurParametre* g = gestionnaire.GetOrCreate(genre);
    auto& valeur = *static_cast<uint32_t*>(c->AdresseValeur());
    auto& valeurGenre = *static_cast<uint8_t*>(g->AdresseValeur());
    struct Cas {
        // Transmis is the number expected on the wire: an identifier if the kind has a table,
        // otherwise Numero itself.
        uint8_t Genre;
        uint32_t Numero, Transmis;
    };
    // Kind 0: rooms; kind 1: an empty entry; kind 2: teachers; kind 3: beyond the list.
    for (const Cas& cas :
         {Cas{0, FSalle3, Ident(FSalle3)}, Cas{1, 42, 42}, Cas{2, FProf, 1}, Cas{3, 42, 42}}) {
        valeurGenre = cas.Genre;
        valeur = cas.Numero;
        const QByteArray octets =
            OctetsSerialisateur([&](IFormatter& f) { article->Serialisateur->Ecrire(c, &f, false); });
        // The kind comes first, since the reader must know the table before it can convert the
        // identifier that follows.
        EXPECT_EQ(octets, OctetsSerialisateur([&](IFormatter& f) {
                      f.WriteByte(cas.Genre);
                      f.WriteCardinal(cas.Transmis);
                  }))
            << int(cas.Genre);
        // Cleared so that the number checked below can only come from the bytes.
        valeur = 0;
        LireOctetsSerialisateur(octets, [&](IFormatter& f) { article->Serialisateur->Lire(c, &f, false); });
        EXPECT_EQ(valeur, cas.Numero) << int(cas.Genre);
    }
}

// Before a call, an input kind is taken from the caller's frame; an output kind, or one
// outside the frame, leaves the kind the container holds.
TEST_F(SerialisateursArticleTest, AnInputKindIsTakenFromTheFrameBeforeTheCall) {
    // Same declaration as in the test above; here the kind is not set by hand but fetched from the
    // frame by AvantAppel.
    auto proxy = NouveauProxyAuto<IServiceArticlesEssai>();
    DeclarerSerialisateurNumeroEtGenreArticle(proxy.get(), u"Designer"_qs, u"AArticle"_qs, 2,
                                              {FPoste.BaseXi->Salles, nullptr, FPoste.BaseXi->Profs},
                                              u"AGenre"_qs);
    auto* generique = dynamic_cast<TProxyGeneriqueServiceInvocable*>(proxy.get());
    auto* methode = generique->Methode(generique->IndiceMethode(u"Designer"_qs));
    TInfoParametreServiceInvocable* article = methode->Parametres.GetParametre(u"AArticle"_qs);
    TInfoParametreServiceInvocable* genre = methode->Parametres.GetParametre(u"AGenre"_qs);
    TGestionnaireConteneurs gestionnaire;
    TConteneurParametre* c = gestionnaire.GetOrCreate(article);
    auto& valeurGenre = *static_cast<uint8_t*>(gestionnaire.GetOrCreate(genre)->AdresseValeur());
    *static_cast<uint32_t*>(c->AdresseValeur()) = FProf;
    // The caller's frame in miniature: eight bytes, with kind 2 at offset 4.
    uint8_t frame[8] = {0, 0, 0, 0, 2, 0, 0, 0};
    // Tells the serialiser where the kind lies in the frame.
    genre->Decalage = 4;

    // Genre is the kind expected in the container after AvantAppel. With 8 bytes, offset 4 is
    // inside the frame and an input kind becomes 2. With 4 bytes, offsets stop at 3, so nothing is
    // read and the 1 set beforehand stays.
    struct Cas {
        const char* Nom;
        uint8_t Mode;
        int32_t TailleFrame;
        uint8_t Genre;
    } cas[] = {{"input", cModeEntree, 8, 2},
               {"output only", cModeSortie, 8, 1},
               {"beyond the frame", cModeEntree, 4, 1}};
    for (const Cas& k : cas) {
        genre->Mode = k.Mode;
        // Reset on each turn, otherwise the 2 taken in the first case would still be there in the
        // next ones.
        valeurGenre = 1;
        article->Serialisateur->AvantAppel(frame, k.TailleFrame, c);
        EXPECT_EQ(valeurGenre, k.Genre) << k.Nom;
    }
    // The number then travels as an identifier of the teachers, the frame's kind.
    genre->Mode = cModeEntree;
    // The last case left the kind at 1, so the frame is read once more, this time with its full
    // size.
    article->Serialisateur->AvantAppel(frame, 8, c);
    EXPECT_EQ(OctetsSerialisateur([&](IFormatter& f) { article->Serialisateur->Ecrire(c, &f, false); }),
              OctetsSerialisateur([&](IFormatter& f) {
                  f.WriteByte(2);
                  // Had the kind stayed at 1, which has no table, the number itself would have
                  // been written after another kind byte.
                  f.WriteCardinal(FPoste.BaseXi->Profs->IdentParNumero(FProf));
              }));
}

// Writes the description of a kind serialiser, reads it into an empty one, then reads a
// description with an excessive count.
TEST_F(SerialisateursArticleTest, AKindSerialiserDescribesItsTablesAndBoundsTheirCountWhenRead) {
    auto* s = Creer<TSerialisateurNumeroEtGenreArticle>(
        std::vector<TXiClientServeur_*>{nullptr, FPoste.BaseXi->Profs}, u"AGenre"_qs);
    Ref<ISerialisateurParametre> garde(static_cast<ISerialisateurParametre*>(s));
    // The tables here have no net image: they travel as "" and come back as nil.
    const QByteArray octets = OctetsSerialisateur([&](IFormatter& f) { s->Serialiser(&f, {}); });
    // The description is the name of the kind parameter, the number of tables, then one string per
    // table; a missing table takes its place in the list, so the kinds keep their positions.
    EXPECT_EQ(octets, OctetsSerialisateur([](IFormatter& f) {
                  f.WriteString(u"AGenre"_qs);
                  f.WriteLongInt(2);
                  f.WriteString({});
                  f.WriteString({});
              }));
    auto* relu = Creer<TSerialisateurNumeroEtGenreArticle>();
    Ref<ISerialisateurParametre> gardeRelu(static_cast<ISerialisateurParametre*>(relu));
    LireOctetsSerialisateur(octets, [&](IFormatter& f) { relu->Deserialiser(&f, {}); });
    // The writer had the teachers at position 1; their name travelled as an empty string, so the
    // reader has no table there.
    EXPECT_EQ(relu->TableDuGenre(1), nullptr);
    // A count the stream cannot hold is refused before anything is made.
    EXPECT_THROW(LireOctetsSerialisateur(OctetsSerialisateur([](IFormatter& f) {
                                             f.WriteString(u"AGenre"_qs);
                                             f.WriteLongInt(1000000);
                                         }),
                                         [&](IFormatter& f) { relu->Deserialiser(&f, {}); }),
                 EReadError);
}

}  // namespace

namespace {

// Reads the same bytes twice, with and without a context, to show that the table comes from the
// reader's side and that only its name is sent.
TEST(SerialisateursArticle, ATableTravelsAsItsNetImageNameAndIsFoundInTheReadersBase) {
    TMulticastEventsManager application;
    std::unique_ptr<TBaseSallesTrans> base(TBaseXi::Creer<TBaseSallesTrans>());
    // Built on the addresses of the two objects above, so it must be declared after them and
    // destroyed before them.
    TNetBaseSallesTrans netBase(
        0, &application, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), 0, base.get());
    netBase.SetVersion(TypeVersion{7, 2, 0}, true);
    auto* s = Creer<TSerialisateurNumeroArticle>(base->Salles);
    Ref<ISerialisateurParametre> garde(static_cast<ISerialisateurParametre*>(s));
    const QByteArray octets = OctetsSerialisateur([&](IFormatter& f) { s->Serialiser(&f, {}); });
    // The whole description of this serialiser is the table's name.
    EXPECT_EQ(octets, OctetsSerialisateur([](IFormatter& f) { f.WriteString(u"SALLES"_qs); }));

    // Reads the description into a new serialiser and returns the table it found. The serialiser
    // is released on return, but the table belongs to the base, so the pointer can still be
    // compared.
    auto lu = [&](const Ref<IInterface>& AContexte) {
        auto* relu = Creer<TSerialisateurNumeroArticle>();
        Ref<ISerialisateurParametre> gardeRelu(static_cast<ISerialisateurParametre*>(relu));
        LireOctetsSerialisateur(
            octets, [&](IFormatter& f) { relu->Deserialiser(&f, {}); }, AContexte);
        return relu->Table();
    };
    // The context leads to the same base here, hence the very same table is expected.
    EXPECT_EQ(lu(Ref<IInterface>(static_cast<IContexteNetDonnees*>(Creer<TContexteNetBase>(&netBase)))),
              base->Salles);
    // Without a context the reading succeeds and the serialiser simply has no table.
    EXPECT_EQ(lu(nullptr), nullptr);
}

}  // namespace

namespace {

// Follows a row through writing, clearing and reading, then the serialiser's own description
// through a good reading, one with another row size and one without a table.
TEST(SerialisateursArticle, AWholeRowTravelsInItsNetFormAndItsSerialiserIsFoundAgainByName) {
    TMulticastEventsManager application;
    std::unique_ptr<TBaseSallesTrans> base(TBaseXi::Creer<TBaseSallesTrans>());
    TNetBaseSallesTrans netBase(
        0, &application, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), 0, base.get());
    netBase.SetVersion(TypeVersion{7, 2, 0}, true);
    auto* s = Creer<TSerialisateurArticle>(base->Salles);
    Ref<ISerialisateurParametre> garde(static_cast<ISerialisateurParametre*>(s));
    // The container has to hold the complete row structure, not just a number.
    EXPECT_EQ(s->Taille(), int32_t(sizeof(TypeSalleTrans)));

    TGestionnaireConteneurs gestionnaire;
    std::unique_ptr<TConteneurParametre> c(s->CreerConteneur(gestionnaire, u"ASalle"_qs));
    *static_cast<TypeSalleTrans*>(c->AdresseValeur()) = TypeSalleTrans{5, 7, 9};
    const QByteArray octets = OctetsSerialisateur([&](IFormatter& f) { s->Ecrire(c.get(), &f, false); });
    // The fields follow one another in the order identifier, code, places: 5, 7, 9.
    EXPECT_EQ(octets, OctetsSerialisateur([](IFormatter& f) {
                  f.WriteCardinal(5);
                  f.WriteLongInt(7);
                  f.WriteLongInt(9);
              }));
    // Empties the row in place, so that the values checked after the reading must come from the
    // bytes.
    s->Finaliser(c->AdresseValeur(), true);
    EXPECT_EQ(static_cast<TypeSalleTrans*>(c->AdresseValeur())->Code, 0);
    LireOctetsSerialisateur(octets, [&](IFormatter& f) { s->Lire(c.get(), &f, false); });
    const auto& relue = *static_cast<TypeSalleTrans*>(c->AdresseValeur());
    EXPECT_EQ(relue.Ident, 5u);
    EXPECT_EQ(relue.Code, 7);
    EXPECT_EQ(relue.Places, 9);

    const QByteArray description = OctetsSerialisateur([&](IFormatter& f) { s->Serialiser(&f, {}); });
    // The size of the row goes before the name, which lets the reader compare it with the size of
    // its own table.
    EXPECT_EQ(description, OctetsSerialisateur([](IFormatter& f) {
                  f.WriteLongInt(int32_t(sizeof(TypeSalleTrans)));
                  f.WriteString(u"SALLES"_qs);
              }));
    auto* relu = Creer<TSerialisateurArticle>();
    Ref<ISerialisateurParametre> gardeRelu(static_cast<ISerialisateurParametre*>(relu));
    LireOctetsSerialisateur(
        description, [&](IFormatter& f) { relu->Deserialiser(&f, {}); },
        Ref<IInterface>(static_cast<IContexteNetDonnees*>(Creer<TContexteNetBase>(&netBase))));
    EXPECT_EQ(relu->NetXi()->Table(), base->Salles);
    // A table of that name but another row size here: the description is unreadable.
    const QByteArray autreTaille = OctetsSerialisateur([](IFormatter& f) {
        f.WriteLongInt(int32_t(sizeof(TypeSalleTrans)) + 4);
        f.WriteString(u"SALLES"_qs);
    });
    EXPECT_THROW(LireOctetsSerialisateur(
                     autreTaille, [&](IFormatter& f) { relu->Deserialiser(&f, {}); },
                     Ref<IInterface>(static_cast<IContexteNetDonnees*>(Creer<TContexteNetBase>(&netBase)))),
                 EReadError);
    // No table of that name here (a peer holding no copy of it): the description reads,
    // and only a value of it raises, with its reason.
    auto* sansTable = Creer<TSerialisateurArticle>();
    Ref<ISerialisateurParametre> gardeSansTable(static_cast<ISerialisateurParametre*>(sansTable));
    // No context is passed, so the name SALLES cannot be looked up, and reading still succeeds.
    LireOctetsSerialisateur(description, [&](IFormatter& f) { sansTable->Deserialiser(&f, {}); });
    EXPECT_EQ(sansTable->NetXi(), nullptr);
    // Raw storage of the size of a row; the serialiser without a table must refuse to build or
    // copy a row into it.
    std::vector<char> valeur(sizeof(TypeSalleTrans));
    // Runs a call and returns the message of the Exception it raises, or an empty string if it
    // raises none.
    const auto raison = [](const std::function<void()>& AAppel) {
        try {
            AAppel();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    const QString attendue = u"La table n'a pas d'image réseau"_qs;
    // Building, copying, reading and writing a value all need the table's net image, and each must
    // give the same reason.
    EXPECT_EQ(raison([&] { sansTable->Construire(valeur.data()); }), attendue);
    EXPECT_EQ(raison([&] { sansTable->Copier(c->AdresseValeur(), valeur.data(), true); }), attendue);
    EXPECT_EQ(raison([&] {
                  LireOctetsSerialisateur(octets,
                                          [&](IFormatter& f) { sansTable->Lire(c.get(), &f, false); });
              }),
              attendue);
    EXPECT_EQ(
        raison([&] { OctetsSerialisateur([&](IFormatter& f) { sansTable->Ecrire(c.get(), &f, false); }); }),
        attendue);
    // What was never made is ended without a word.
    sansTable->Finaliser(valeur.data(), true);
    // Ending a value must not raise here, because the calls above refused before they made one.
    sansTable->Detruire(valeur.data(), true);
    // A whole row needs the net image from the start, so the constructor refuses a table without
    // one. TSerialisateurNumeroArticle accepts such a table, as the first test shows.
    EXPECT_THROW(Creer<TSerialisateurArticle>(TPosteServicesEssai().BaseXi->Salles), Exception);
}

}  // namespace
