/*
 * Checks how a TBaseXiOV is assembled from a schema, using a miniature set of blocks, tables,
 * queries and one annex. OrdreEssai fixes the sequence and the inputs of each class, SchemaEssai
 * supplies the rows that can make them, and TBaseXi::Creer combines the two. The miniature classes
 * write their construction, reset, reference declaration or destruction into the shared gJournal,
 * which the tests compare with the expected sequence; the fixture empties it around each test.
 * Other tests cover subsets, refused rows, the real planning order, and the current base as bases
 * are opened and closed.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/application/ApplicationDB.h"
#include "model/schema/BaseXiOV.h"
#include "persistance/ListeBases.h"
#include "support/ModeleFactice.h"

using namespace orv;

namespace orv::essai_base_ov {

// What the base's objects did, in order.
QStringList gJournal;

enum class TGenreCibleOV : uint8_t { gcoPays, gcoVille };
// These strings are the value names used by the Genres entries of OrdreEssai and shown in schema
// error messages, so they have to match there.
ORV_ENUMERATION(TGenreCibleOV, "gcoPays", "gcoVille");

// First block of the miniature order, with no inputs. Its constructor and its reset write
// different words, so the journal tells making a block from resetting it.
class TParametresPremierOV : public TParametresBase {
    ORV_CLASSE(TParametresPremierOV, TParametresBase)
public:
    TParametresPremierOV() { gJournal << "premier"; }
    void InitialiserValeurs() override { gJournal << "init premier"; }
    void AppliquerParametre(uint32_t, TDictionnaireParametres&) override {}
};

// Second block, built with the first one. This dependency lets the tests check that inputs exist
// before their user and that a missing input is reported.
class TParametresSecondOV : public TParametresBase {
    ORV_CLASSE(TParametresSecondOV, TParametresBase)
public:
    explicit TParametresSecondOV(TParametresPremierOV* APremier) : FPremier(APremier) {
        gJournal << "second";
    }
    void InitialiserValeurs() override { gJournal << "init second"; }
    void AppliquerParametre(uint32_t, TDictionnaireParametres&) override {}
    // Kept so that a test can compare it with the block found in the base and see that the
    // constructor got that very object.
    TParametresPremierOV* FPremier;
};

struct TypePaysOV {
    uint32_t Ident;
    QString Nom;
};
// The names listed here are those that indexes and references can designate by text;
// TXiDefaillanteOV fails because it asks for one that is not among them.
ORV_RECORD(TypePaysOV, ORV_CHAMP(Ident), ORV_CHAMP(Nom));

// A city refers to other articles in two ways: Pays leads to one fixed table, while the table for
// Cible depends on Genre. With gcoPays and 1, Cible is country 1; with gcoVille and 1, it is city
// 1.
struct TypeVilleOV {
    uint32_t Ident;
    uint32_t Pays;  // mandatory
    TGenreCibleOV Genre;
    uint32_t Cible;  // by genre, optional
};
ORV_RECORD(TypeVilleOV, ORV_CHAMP(Ident), ORV_CHAMP(Pays), ORV_CHAMP(Genre), ORV_CHAMP(Cible));

class TXiPaysOV : public TXiClientServeur<TypePaysOV> {
    ORV_CLASSE(TXiPaysOV, TXiClientServeur<TypePaysOV>)
public:
    explicit TXiPaysOV(TParametresPremierOV* APremier) : FPremier(APremier) { gJournal << "pays"; }
    // Declares no reference and only records the call, which shows where this step falls relative
    // to the making of the tables.
    void DeclarerReferences() override { gJournal << "références pays"; }
    TParametresPremierOV* FPremier;
};

// Table with the three kinds of input an order entry can list: a block, the connected user's
// management given by the creator of the base, and another table.
class TXiVilleOV : public TXiClientServeur<TypeVilleOV> {
    ORV_CLASSE(TXiVilleOV, TXiClientServeur<TypeVilleOV>)
public:
    TXiVilleOV(TParametresPremierOV* APremier, IGestionUtilisateurConnecte* AGestion, TXiPaysOV* APays)
        : FPremier(APremier), FGestion(AGestion), FPays(APays) {
        gJournal << "ville";
    }
    void DeclarerReferences() override {
        gJournal << "références ville";
        DeclarerReferencesParChamp(u"Pays", FPays, false);
        // No table is passed here, unlike for Pays: the table comes from the genre map of
        // TGenreCibleOV. That map includes the city table itself, so cities can target cities.
        DeclarerReferencesParGenre<TGenreCibleOV>(false, true, u"Genre", u"Cible");
    }
    TParametresPremierOV* FPremier;
    // Null in the tests that create the base without a user management, so nothing in this class
    // dereferences it.
    IGestionUtilisateurConnecte* FGestion;
    TXiPaysOV* FPays;
};

// A table that cannot be built: its key names a field its record lacks.
class TXiDefaillanteOV : public TXiClientServeur<TypePaysOV> {
    ORV_CLASSE(TXiDefaillanteOV, TXiClientServeur<TypePaysOV>)
public:
    // The throw happens inside the constructor, hence during the creation of the base. SchemaEssai
    // leaves this table out, as its row would make each base built from that schema fail.
    TXiDefaillanteOV() { CreerIndex(true, {"Inexistant"}); }
};

class TRequetesPaysOV : public TRequetesXi {
    ORV_CLASSE(TRequetesPaysOV, TRequetesXi)
public:
    TRequetesPaysOV(TXiPaysOV* APays, TXiVilleOV* AVilles) : FPays(APays), FVilles(AVilles) {
        gJournal << "requêtes";
    }
    // Recording the destruction lets a test check in which sequence the base lets go of its
    // objects.
    ~TRequetesPaysOV() override { gJournal << "~requêtes"; }
    TXiPaysOV* FPays;
    TXiVilleOV* FVilles;
};

// An object kept by the base and found by class like the queries, but without a position among
// them. It reads a query and is read by another, so it has to be made between the two.
class TAnnexeOV : public TObjetInterfacable {
    ORV_CLASSE_RACINE(TAnnexeOV, TObjetInterfacable)
public:
    explicit TAnnexeOV(TRequetesPaysOV* ARequetes) : TObjetInterfacable(false), FRequetes(ARequetes) {
        gJournal << "annexe";
    }
    ~TAnnexeOV() override { gJournal << "~annexe"; }
    TRequetesPaysOV* FRequetes;
};

// Takes both a query and the annex, which places it last in the creation sequence. Its pointer to
// the annex must not be used in the destructor, since annexes are freed before the queries.
class TRequetesVisuPaysOV : public TRequetesVisu {
    ORV_CLASSE(TRequetesVisuPaysOV, TRequetesVisu)
public:
    TRequetesVisuPaysOV(TRequetesPaysOV* ARequetes, TAnnexeOV* AAnnexe)
        : FRequetes(ARequetes), FAnnexe(AAnnexe) {
        gJournal << "visu";
    }
    ~TRequetesVisuPaysOV() override { gJournal << "~visu"; }
    TRequetesPaysOV* FRequetes;
    TAnnexeOV* FAnnexe;
};

const TOrdreBaseXiOV& OrdreEssai() {
    // Built once by the lambda on the first call, then returned by reference. A test that needs a
    // different order copies it and changes the copy.
    static const TOrdreBaseXiOV ordre = [] {
        TOrdreBaseXiOV o;
        // Each entry gives a class name and then the names of its constructor inputs, in the order
        // of the parameters. A row added to a schema has to repeat that list exactly or it is
        // refused.
        o.Parametres = {{"TParametresPremierOV", {}}, {"TParametresSecondOV", {"TParametresPremierOV"}}};
        o.Tables = {{"TXiPaysOV", {"TParametresPremierOV"}},
                    {"TXiVilleOV", {"TParametresPremierOV", "IGestionUtilisateurConnecte", "TXiPaysOV"}},
                    {"TXiDefaillanteOV", {}}};
        // The trailing true marks TAnnexeOV as an annex: it is made in its place in the sequence
        // but gets no query number.
        o.Requetes = {{"TRequetesPaysOV", {"TXiPaysOV", "TXiVilleOV"}},
                      {"TAnnexeOV", {"TRequetesPaysOV"}, true}};
        o.RequetesVisu = {{"TRequetesVisuPaysOV", {"TRequetesPaysOV", "TAnnexeOV"}}};
        // An entry ties one value of the enumeration to one table. A genre row that pairs a value
        // with another table is refused.
        o.Genres = {{"TGenreCibleOV", "gcoPays", "TXiPaysOV"}, {"TGenreCibleOV", "gcoVille", "TXiVilleOV"}};
        // Deliberately the reverse of the creation sequence, so that a reset following the
        // creation order would be noticed.
        o.InitialisationParametres = {"TParametresSecondOV", "TParametresPremierOV"};
        return o;
    }();
    return ordre;
}

// Every row but the failing table's, added last to first: the order, not the additions,
// decides the sequence.
TSchemaBaseXiOV SchemaEssai() {
    // No row is given for TXiDefaillanteOV although the order has a place for it, which shows that
    // an order entry may stay without a row.
    TSchemaBaseXiOV s(OrdreEssai());
    s.AjouterGenre(LigneGenre<TXiVilleOV>(TGenreCibleOV::gcoVille));
    s.AjouterGenre(LigneGenre<TXiPaysOV>(TGenreCibleOV::gcoPays));
    s.Ajouter(LigneRequetes<TRequetesVisuPaysOV, TRequetesPaysOV, TAnnexeOV>());
    s.Ajouter(LigneAnnexe<TAnnexeOV, TRequetesPaysOV>());
    s.Ajouter(LigneRequetes<TRequetesPaysOV, TXiPaysOV, TXiVilleOV>());
    s.Ajouter(LigneTable<TXiVilleOV, TParametresPremierOV, IGestionUtilisateurConnecte, TXiPaysOV>());
    s.Ajouter(LigneTable<TXiPaysOV, TParametresPremierOV>());
    s.Ajouter(LigneParametres<TParametresSecondOV, TParametresPremierOV>());
    s.Ajouter(LigneParametres<TParametresPremierOV>());
    return s;
}

template <class F>
QString MessageSchema(F f) {
    // Only ESchemaBaseXiOV is turned into text; any other exception goes through and fails the
    // test. When nothing is thrown, a fixed marker is returned, so a missing refusal appears as a
    // readable difference from the expected message.
    try {
        f();
    } catch (const ESchemaBaseXiOV& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

class BaseXiOV : public ::testing::Test {
protected:
    // gJournal is global and outlives each test, so entries left by one would otherwise be read by
    // the next.
    void SetUp() override { gJournal.clear(); }
    void TearDown() override { gJournal.clear(); }
};

}  // namespace orv::essai_base_ov

using namespace orv::essai_base_ov;

TEST_F(BaseXiOV, MakesEveryObjectInTheOrdersSequenceWhateverTheRowsWereAddedIn) {
    // Declared before the base, so it is destroyed after it. The base and the city table receive
    // only the plain pointer.
    Ref<test::TGestionUtilisateurConnecteFactice> gestion(
        Creer<test::TGestionUtilisateurConnecteFactice>(7, 3));
    auto base = TBaseXi::Creer<TBaseXiOV>(0, gestion.get(), SchemaEssai());
    // Both tables exist before the first one declares its references, so a table can refer to one
    // made after it or to itself. The queries start only once that is finished.
    EXPECT_EQ(gJournal, QStringList({"premier", "second", "pays", "ville", "références pays",
                                     "références ville", "requêtes", "annexe", "visu"}));
    ASSERT_EQ(base->NombreParametresBase(), 2);
    ASSERT_EQ(base->NombreTables(), 2);
    ASSERT_EQ(base->NombreRequetes(), 2);  // the annex takes no query number

    // Positions follow the order; each object is found by its class and got its inputs.
    auto* premier = base->Objet<TParametresPremierOV>();
    auto* pays = base->Objet<TXiPaysOV>();
    auto* villes = base->Objet<TXiVilleOV>();
    auto* requetes = base->Objet<TRequetesPaysOV>();
    auto* annexe = base->Objet<TAnnexeOV>();
    EXPECT_EQ(base->GetParametresBaseFromIndex(0), premier);
    EXPECT_EQ(base->Objet<TParametresSecondOV>()->FPremier, premier);
    EXPECT_EQ(base->GetTableFromIndex(0), pays);
    EXPECT_EQ(base->GetTableFromIndex(1), villes);
    EXPECT_EQ(pays->FPremier, premier);
    EXPECT_EQ(villes->FGestion, gestion.get());
    EXPECT_EQ(villes->FPays, pays);
    EXPECT_EQ(base->GetRequetesFromIndex(0), requetes);
    EXPECT_EQ(requetes->FVilles, villes);
    EXPECT_EQ(annexe->FRequetes, requetes);
    // The annex is made between the two queries but leaves no gap: the display query is third in
    // the sequence and still has position 1.
    EXPECT_EQ(base->GetRequetesFromIndex(1), base->Objet<TRequetesVisuPaysOV>());
    EXPECT_EQ(base->Objet<TRequetesVisuPaysOV>()->FAnnexe, annexe);
    EXPECT_EQ(base->UtilisateurConnecte(), gestion.get());
    // The two lookups differ on a class the base lacks: Objet returns null, while ObjetRequis
    // throws a schema exception naming the class.
    EXPECT_EQ(base->Objet<TXiDefaillanteOV>(), nullptr);  // in the order, without a row
    EXPECT_EQ(MessageSchema([&] { base->ObjetRequis<TXiDefaillanteOV>(); }),
              "Schéma de la base : cette base ne contient pas TXiDefaillanteOV");

    // The genre maps were filled before the references were declared.
    TypePaysOV p{0, "France"};
    // Numbers start at 1 in each table: the first country and the first city both get 1, and the
    // second city added below gets 2.
    const uint32_t nPays = pays->AjouterArticle(p);
    TypeVilleOV v{0, nPays, TGenreCibleOV::gcoPays, nPays};
    const uint32_t nVille = villes->AjouterArticle(v);
    TypeVilleOV versVille{0, nPays, TGenreCibleOV::gcoVille, nVille};
    EXPECT_EQ(villes->AjouterArticle(versVille), 2u);
    // City 9 does not exist, as only 1 and 2 were added. The refusal proves that the genre map was
    // in place, because a value without an entry would leave the number unchecked.
    TypeVilleOV versRien{0, nPays, TGenreCibleOV::gcoVille, 9};
    EXPECT_THROW(villes->AjouterArticle(versRien), EExceptionReferencementInvalide);
    // Both stored cities name this country in their mandatory field, and the first one also in
    // Cible, so its removal is refused.
    EXPECT_THROW(pays->SupprimerArticle(nPays), EExceptionReferencementArticleSurSuppression);
}

// Tables are remembered by class once found: a table joining the base later is found all
// the same, whether its class was missing or held by another table.
TEST_F(BaseXiOV, FindsTheTablesThatJoinItAfterItsFirstLookups) {
    auto base = TBaseXi::Creer<TBaseXiOV>(0, nullptr, SchemaEssai());
    auto* premier = base->Objet<TParametresPremierOV>();
    auto* pays = base->Objet<TXiPaysOV>();
    ASSERT_NE(pays, nullptr);
    EXPECT_EQ(base->Objet<TXiPaysOV>(), pays);
    EXPECT_EQ(base->Objet<TXiDefaillanteOV>(), nullptr);
    // The base takes ownership of the new table and hands back a plain pointer to it. From here
    // on, the lookup by class must give this table and not the remembered first one, in agreement
    // with GetTableFromType.
    auto* autresPays = base->EnregistrerTable(std::make_unique<TXiPaysOV>(premier));
    EXPECT_EQ(base->Objet<TXiPaysOV>(), autresPays);
    EXPECT_EQ(base->Objet<TXiPaysOV>(), base->GetTableFromType<TXiPaysOV>());
    auto* villes = base->Objet<TXiVilleOV>();
    EXPECT_EQ(villes, base->GetTableFromType<TXiVilleOV>());
    EXPECT_NE(villes, nullptr);
}

TEST_F(BaseXiOV, FreesItsAnnexesBeforeTheQueriesTheyRead) {
    // The base is created and destroyed in one statement, so creation and destruction entries
    // follow each other in the journal.
    TBaseXi::Creer<TBaseXiOV>(0, nullptr, SchemaEssai()).reset();
    const qsizetype debut = gJournal.indexOf("~annexe");
    // indexOf returns -1 when the entry is missing, and mid would then not start at the
    // destructions, so the test stops first.
    ASSERT_GE(debut, 0);
    // After the annex, the queries go last to first, so the display query is freed while the plain
    // query it reads still exists.
    EXPECT_EQ(gJournal.mid(debut), QStringList({"~annexe", "~visu", "~requêtes"}));
}

TEST_F(BaseXiOV, ResetsItsBlocksInTheResetSequenceOfTheOrder) {
    auto base = TBaseXi::Creer<TBaseXiOV>(0, nullptr, SchemaEssai());
    // Drops the entries written while the base was made, leaving only those of the reset.
    gJournal.clear();
    base->InitialiserParametres();
    EXPECT_EQ(gJournal, QStringList({"init second", "init premier"}));
}

TEST_F(BaseXiOV, ASubsetHoldsTheNamedClassesWithEveryInputTheyNeed) {
    const TSchemaBaseXiOV complet = SchemaEssai();
    const TSchemaBaseXiOV villes = complet.SousEnsemble({"TXiVilleOV"});
    // TXiVilleOV brings in TXiPaysOV and TParametresPremierOV. Its third input,
    // IGestionUtilisateurConnecte, is supplied when the base is created and therefore has no row
    // to count.
    EXPECT_EQ(villes.NombreLignes(), 3);  // the first block, both tables
    EXPECT_EQ(villes.Genres().size(), 2u);
    // SansLigne lists what the order names and the schema has no row for, in the order's sequence.
    // It mixes classes left out of the subset with TXiDefaillanteOV, which had no row to begin
    // with.
    EXPECT_EQ(villes.SansLigne(), QStringList({"TParametresSecondOV", "TXiDefaillanteOV", "TRequetesPaysOV",
                                               "TAnnexeOV", "TRequetesVisuPaysOV"}));
    auto base = TBaseXi::Creer<TBaseXiOV>(0, nullptr, villes);
    EXPECT_EQ(base->NombreParametresBase(), 1);
    EXPECT_EQ(base->NombreTables(), 2);
    EXPECT_EQ(base->NombreRequetes(), 0);

    // A genre entry whose table is left out goes with it: its numbers are not checked.
    const TSchemaBaseXiOV pays = complet.SousEnsemble({"TXiPaysOV"});
    // Only the gcoPays entry stays, since the table for gcoVille is not part of this subset.
    ASSERT_EQ(pays.Genres().size(), 1u);
    EXPECT_EQ(pays.Genres()[0].Table, "TXiPaysOV");
    EXPECT_NE(TBaseXi::Creer<TBaseXiOV>(0, nullptr, pays)->Objet<TXiPaysOV>(), nullptr);

    // A class can be asked for only if the full schema has a row for it; a place in the order is
    // not enough.
    EXPECT_EQ(MessageSchema([&] { complet.SousEnsemble({"TXiDefaillanteOV"}); }),
              "Schéma de la base : TXiDefaillanteOV n'a pas de ligne");
}

TEST_F(BaseXiOV, AMissingInputStopsTheBaseBeforeAnythingIsMade) {
    TSchemaBaseXiOV s(OrdreEssai());
    // Rows are accepted while an input they need still has no row, which is what allows adding
    // them in any sequence. The absence is detected only when the base is created.
    s.Ajouter(LigneTable<TXiPaysOV, TParametresPremierOV>());
    s.Ajouter(LigneParametres<TParametresSecondOV, TParametresPremierOV>());
    // Both rows lack the same block, and the message names the second block although the table was
    // added first.
    EXPECT_EQ(MessageSchema([&] { TBaseXi::Creer<TBaseXiOV>(0, nullptr, s); }),
              "Schéma de la base : TParametresSecondOV a besoin de TParametresPremierOV, que cette base ne "
              "contient pas");
    // The empty journal shows that inputs are verified before the first constructor runs.
    EXPECT_TRUE(gJournal.isEmpty());
}

// The schema finds nothing to object to in this row. The failure comes from the table's
// constructor, and its own exception type reaches the caller unchanged.
TEST_F(BaseXiOV, ATableThatCannotBeBuiltFailsTheBase) {
    TSchemaBaseXiOV s(OrdreEssai());
    s.Ajouter(LigneTable<TXiDefaillanteOV>());
    EXPECT_THROW(TBaseXi::Creer<TBaseXiOV>(0, nullptr, s), EExceptionErreurCreationIndex);
}

TEST_F(BaseXiOV, RowsThatBreakTheOrderAreRefusedAndLeaveTheSchemaAsItWas) {
    // An order whose second table needs one placed after it.
    TOrdreBaseXiOV apres = OrdreEssai();
    // Swapped on a copy: the city table now comes before the country table it needs, while the
    // entries themselves stay the same.
    std::swap(apres.Tables[0], apres.Tables[1]);
    // One refused addition: a label for the trace, the action on a fresh schema, and the exact
    // message expected.
    struct Cas {
        const char* nom;
        std::function<void(TSchemaBaseXiOV&)> ajouter;
        QString message;
    };
    const std::vector<Cas> cas = {
        {"not in the order",
         [](TSchemaBaseXiOV& s) { s.Ajouter(LigneTable<TXiClientServeur<TypePaysOV>>()); },
         "Schéma de la base : TXiClientServeur n'a pas de place parmi les tables de la base"},
        {"a block named as a table",
         [](TSchemaBaseXiOV& s) {
             // Written by hand with a null maker, which is never called because the row is refused
             // on its name and kind. The name has a place in the order, but among the blocks.
             s.Ajouter({TypeGenreLigneSchema::glsTable, "TParametresPremierOV", {}, nullptr});
         },
         "Schéma de la base : TParametresPremierOV n'a pas de place parmi les tables de la base"},
        {"an annex made as a query",
         [](TSchemaBaseXiOV& s) {
             // Name and inputs agree with the order; only the kind is wrong, as the order marks
             // this entry as an annex.
             s.Ajouter({TypeGenreLigneSchema::glsRequete, "TAnnexeOV", {"TRequetesPaysOV"}, nullptr});
         },
         "Schéma de la base : TAnnexeOV n'a pas de place parmi les requêtes de la base"},
        {"twice",
         [](TSchemaBaseXiOV& s) {
             s.Ajouter(LigneParametres<TParametresPremierOV>());
             // The first addition is valid and stays; the second one is refused. This is the one
             // case that leaves a row in the schema.
             s.Ajouter(LigneParametres<TParametresPremierOV>());
         },
         "Schéma de la base : TParametresPremierOV est déclaré deux fois"},
        {"other inputs",
         [](TSchemaBaseXiOV& s) {
             // The empty list of inputs appears in the message as "()", next to the list the order
             // requires.
             s.Ajouter({TypeGenreLigneSchema::glsTable, "TXiPaysOV", {}, nullptr});
         },
         "Schéma de la base : TXiPaysOV est construit avec () au lieu de (TParametresPremierOV)"},
        {"a genre value on another table",
         [](TSchemaBaseXiOV& s) { s.AjouterGenre(LigneGenre<TXiPaysOV>(TGenreCibleOV::gcoVille)); },
         "Schéma de la base : la valeur gcoVille de TGenreCibleOV ne désigne pas la table TXiPaysOV"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TSchemaBaseXiOV s(OrdreEssai());
        EXPECT_EQ(MessageSchema([&] { c.ajouter(s); }), c.message);
        // Allows 1 because of the case declared twice, whose first row is kept; the other cases
        // leave 0.
        EXPECT_LE(s.NombreLignes(), 1);
        EXPECT_TRUE(s.Genres().empty());
    }
    TSchemaBaseXiOV s(apres);
    EXPECT_EQ(
        MessageSchema([&] {
            // Unlike a missing input, an input placed later in the order is refused as soon as the
            // row is added, since no further row could cure it.
            s.Ajouter(LigneTable<TXiVilleOV, TParametresPremierOV, IGestionUtilisateurConnecte, TXiPaysOV>());
        }),
        "Schéma de la base : TXiVilleOV a besoin de TXiPaysOV, qui est créé après lui");
    EXPECT_EQ(s.NombreLignes(), 0);
}

TEST(OrdreBaseXiOV, PlacesEveryPlanningObjectAfterTheInputsItIsBuiltWith) {
    const TOrdreBaseXiOV& o = TOrdreBaseXiOV::Planning();
    ASSERT_EQ(o.Parametres.size(), 11u);
    ASSERT_EQ(o.Tables.size(), 101u);
    // The total is one more than the number of query positions, because the annex
    // TFactoryTypeSemaineEtPlace has an entry here without taking a number.
    ASSERT_EQ(o.Requetes.size() + o.RequetesVisu.size(), 54u);
    EXPECT_EQ(o.Tables[50].Nom, "TXiRessource");
    EXPECT_EQ(o.Tables[80].Nom, "TXiCours");
    EXPECT_EQ(o.Tables[100].Nom, "TXiRelationModeleCoursFamille");
    // A table's inputs are stated once, by its row.
    EXPECT_TRUE(o.EntreesDesTablesParLeursLignes);
    // Entry 3 lists no inputs in the order, whereas its planning row names one just below. The row
    // is thus the place to read a table's inputs.
    EXPECT_TRUE(o.Tables[3].Entrees.isEmpty());
    const TSchemaBaseXiOV& planning = TSchemaBaseXiOV::Planning();
    ASSERT_NE(planning.Ligne(o.Tables[3].Nom), nullptr);
    EXPECT_EQ(planning.Ligne(o.Tables[3].Nom)->Entrees, QStringList({"IGestionUtilisateurConnecte"}));
    EXPECT_EQ(o.Requetes[10].Nom, "TFactoryTypeSemaineEtPlace");
    EXPECT_TRUE(o.Requetes[10].Annexe);
    EXPECT_EQ(o.RequetesVisu.front().Nom, "TRequetesVisuClasse");
    EXPECT_EQ(o.RequetesVisu.back().Nom, "TRequetesVisuCours");
    EXPECT_EQ(o.InitialisationParametres.size(), 11);

    // A row for every entry, with the order's own inputs (a table's those of its planning
    // row), passes every check of the schema: nothing in the order needs what is made
    // after it.
    TSchemaBaseXiOV s;
    const auto ajouter = [&](const std::vector<TEntreeOrdreBaseXiOV>& liste, TypeGenreLigneSchema genre) {
        for (const auto& e : liste) {
            const TLigneSchemaBaseXiOV* ligne = planning.Ligne(e.Nom);
            // For a table, the inputs come from its planning row; if it has none, they fall back
            // to those of the order entry. Other kinds use the order entry directly.
            const QStringList entrees =
                genre == TypeGenreLigneSchema::glsTable && ligne ? ligne->Entrees : e.Entrees;
            // An annex sits in the same list as the queries, so its own mark overrides the kind
            // passed for the list. The maker is null because this schema is only verified and
            // never used to create a base.
            s.Ajouter({e.Annexe ? TypeGenreLigneSchema::glsAnnexe : genre, e.Nom, entrees, nullptr});
        }
    };
    ajouter(o.Parametres, TypeGenreLigneSchema::glsParametres);
    ajouter(o.Tables, TypeGenreLigneSchema::glsTable);
    ajouter(o.Requetes, TypeGenreLigneSchema::glsRequete);
    ajouter(o.RequetesVisu, TypeGenreLigneSchema::glsRequete);
    // No name without a row means that each entry was added, so the verification that follows
    // covers the complete order.
    EXPECT_TRUE(s.SansLigne().isEmpty());
    EXPECT_NO_THROW(s.VerifierEntrees());
    // A misspelt name in the reset sequence would have no row, which this lookup reveals.
    for (const QString& nom : o.InitialisationParametres) EXPECT_NE(s.Ligne(nom), nullptr) << qPrintable(nom);
    // Every genre entry designates a table of the order.
    EXPECT_EQ(o.Genres.size(), 28u);
    // When the table has no row, the comparison uses glsParametres instead, which differs from the
    // expected kind. The check then fails with the table's name rather than dereferencing null.
    for (const auto& g : o.Genres)
        EXPECT_EQ(s.Ligne(g.Table) ? s.Ligne(g.Table)->Genre : TypeGenreLigneSchema::glsParametres,
                  TypeGenreLigneSchema::glsTable)
            << qPrintable(g.Table);
}

// --- the current planning base ---

namespace orv::essai_base_ov {

// Minimal companion object that the instantiator has to deliver with each base. Its answers are
// constants: loaded, unmodified, with empty names.
class TNetBaseOV : public INetBaseListe {
public:
    void SetBaseXi(TBaseXi*) override {}
    bool EstChargee() override { return true; }
    bool EstBaseModifiee() override { return false; }
    QString GetNomAffichage() override { return {}; }
    QString GetChemin() override { return {}; }
};

// Base 0 is a planning base, any other a plain base of tables.
class TBaseXiAutreOV : public TBaseXi {
public:
    explicit TBaseXiAutreOV(int32_t ANumero) : TBaseXi(ANumero) {}
    // Nothing to declare: what matters about this base is that it is not a TBaseXiOV.
    void DeclarerTables() override {}
};

// Makes the bases for the list on request and chooses their kind by number, so that one list can
// hold a planning base and a foreign one side by side.
class TInstanciateurOV : public TObjetInterfacable, public virtual IInstanciateurBase {
    ORV_INTERFACES(TObjetInterfacable, IInstanciateurBase)
public:
    TInstanciateurOV() : TObjetInterfacable(true) {}
    void InstancierBase(int32_t ANumero, std::unique_ptr<TBaseXi>& ABaseXi,
                        std::unique_ptr<INetBaseListe>& ANetBase) override {
        // Number 0 gives a planning base reduced to the country table and its input, which is
        // enough to recognise it by a lookup; 1 gives the plain base.
        if (ANumero == 0)
            ABaseXi = TBaseXi::Creer<TBaseXiOV>(ANumero, nullptr, SchemaEssai().SousEnsemble({"TXiPaysOV"}));
        else
            ABaseXi = TBaseXi::Creer<TBaseXiAutreOV>(ANumero);
        // Both results go back through the unique_ptr parameters, so the caller owns them.
        ANetBase = std::make_unique<TNetBaseOV>();
    }
    INetBaseListe* GetNetBasePubliee() override { return nullptr; }
    void SetNetBasePubliee(INetBaseListe*) override {}
};

}  // namespace orv::essai_base_ov

// Follows GetBaseXiOV through opening, change of the current number, closing and reopening. It has
// to return null rather than an outdated or wrongly typed pointer whenever the current number does
// not lead to an open planning base.
TEST_F(BaseXiOV, TheCurrentPlanningBaseFollowsTheListOfOpenBasesAndTheCurrentNumber) {
    EXPECT_EQ(GetBaseXiOV(), nullptr);
    // Created outside the inner block so that it outlives the list that uses it.
    Ref<IInstanciateurBase> instanciateur(Creer<TInstanciateurOV>());
    {
        TListeNetBases liste;
        liste.SetMajGlobalesTablesXi(Creer<TMajGlobalesTablesXiOV>());
        liste.Instancier(0, instanciateur.get());
        liste.Instancier(1, instanciateur.get());
        EXPECT_EQ(GetBaseXiOV(), liste.GetBaseXi(0));
        ASSERT_NE(GetBaseXiOV(), nullptr);
        EXPECT_NE(GetBaseXiOV()->Objet<TXiPaysOV>(), nullptr);

        SetNumeroBaseCourante(1);  // a base of another kind
        // Base 1 is open, yet the result is null because it is not a planning base.
        EXPECT_EQ(GetBaseXiOV(), nullptr);
        // Counting from 0, this is the first number past those followed, so the bound itself has
        // to give null.
        SetNumeroBaseCourante(NombreBasesXiOVSuivies);
        EXPECT_EQ(GetBaseXiOV(), nullptr);
        // The current number is global state; it goes back to 0 for the steps below and for tests
        // that run later.
        SetNumeroBaseCourante(0);

        liste.FreeNetBase(0);
        // The number is still 0 but its base has been freed, so the result must not keep pointing
        // to it.
        EXPECT_EQ(GetBaseXiOV(), nullptr);
        liste.Instancier(0, instanciateur.get());
        // Reopening under the same number makes the new base current without setting the number
        // again.
        EXPECT_EQ(GetBaseXiOV(), liste.GetBaseXi(0));
        liste.FreeNetBase(0);
        liste.FreeNetBase(1);
    }
    EXPECT_EQ(GetBaseXiOV(), nullptr);
}
