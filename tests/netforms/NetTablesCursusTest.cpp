/*
 * Exercises the curriculum net tables end to end: rows are built in an in-memory base, a net base
 * is opened on it at a chosen version, and bytes go through one net table at a time, read or
 * written. The fixture holds that shared base, so a test can reopen it at another version and
 * still find its rows. References are row numbers in memory but Idents in the bytes, so hand-made
 * records have to translate them. Old contributions need a second step: their two tables are read
 * first, then a conversion turns them into the present tables.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <optional>

#include "model/planning/RelationCoursCursus.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetTablesCursus.h"
#include "support/ContexteAppelEssai.h"
#include "support/NetBaseFactice.h"
#include "support/NetTablesEssai.h"

using namespace orv;
using orv::test::TPersonnalisationFactice;

namespace {

// TearDown withdraws the forms under these tags, so that what SetUp declares for one test does not
// stay registered for the next.
const char16_t* const cTagsCursus[] = {u"CURSUS",
                                       u"MODULE",
                                       u"RELATIONCURSUSMODULE",
                                       u"RELATIONCOURSCURSUS",
                                       u"RESSOURCECURSUS",
                                       u"PERSONNALISATIONCURSUS",
                                       u"LIBELLEMATIERECURSUS",
                                       u"MATIERECURSUS",
                                       u"APPORTCURSUS",
                                       u"APPORTMATIERE",
                                       u"RELATIONAPPORTPERIODE"};

class NetTablesCursus : public ::testing::Test {
protected:
    // The forms must be declared before a test calls Ouvrir, and the base must exist before Appel,
    // which takes its pointer.
    void SetUp() override {
        DeclarerFormesNetCursus();
        Base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
        Appel.emplace(Base.get(), AppelantServeur());
    }
    // The net base goes first, while the forms its tables were built from are still declared and
    // the base it points to still exists.
    void TearDown() override {
        NetBase.reset();
        for (const char16_t* tag : cTagsCursus) RetirerFormeNetTableOV(QString::fromUtf16(tag));
    }
    // Replaces the net base but keeps Base and its rows. The explicit reset matters: with the
    // assignment alone, the new net base would be built while the old one was still attached to
    // the same Base.
    void Ouvrir(TypeVersion AVersion) {
        NetBase.reset();
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), 0, Base.get());
        NetBase->SetVersion(AVersion, true);
    }
    // Gives null when the open version has no table of this tag, and the tests of absence rely on
    // it. Elsewhere the result is dereferenced, so the tag must exist at that version.
    TNetXiOV* Table(const QString& ATag) { return dynamic_cast<TNetXiOV*>(NetBase->GetNetTableParNom(ATag)); }
    template <class X>
    X& Xi() {
        // Dereferences without a check, so X must be a table the base holds; the old contribution
        // table, for one, is absent from a base opened at 8.0.0.
        return *Base->Objet<X>();
    }
    // Turns a row number, the reference used in memory, into the Ident that net records carry. A
    // number written directly into a record could name another row.
    uint32_t Ident(auto& ATable, uint32_t ANumero) { return ATable.IdentParNumero(ANumero); }
    uint32_t Ressource(const QString& ANom, TypeGenreRessource AGenre) {
        TypeRessource r;
        Xi<TXiRessource>().InitialiserArticle(&r);
        r.Nom = ANom;
        r.Genre = AGenre;
        return Xi<TXiRessource>().AjouterArticle(r);
    }
    uint32_t Cursus(const QString& ALibelle) {
        // The leading 0 leaves the Ident to the table: the round-trip test below inserts its rows
        // with 0 and finds the subject in curriculum again under Ident 1.
        TypeCursus c{0, ALibelle, {}, 0};
        return Xi<TXiCursus>().AjouterArticle(c);
    }
    uint32_t RessourceCursus(uint32_t ARessource, uint32_t ACursus) {
        TypeRessourceCursus r{0, ARessource, ACursus, 0, 0};
        return Xi<TXiRessourceCursus>().AjouterArticle(r);
    }
    // The kind "Aucun", one of the default rows.
    uint32_t Aucun() {
        TypeTypologieCours t;
        Xi<TXiTypologieCours>().InitialiserArticle(&t);
        t.Nom = u"Aucun"_qs;
        const uint32_t n = Xi<TXiTypologieCours>().AjouterArticle(t);
        // Works on the number AjouterArticle has just returned, so the row must be inserted first.
        Xi<TXiTypologieCours>().AjouterTypologieInitiale(n);
        return n;
    }
    uint32_t Matiere(const QString& ALibelle) {
        TypeMatiere m;
        Xi<TXiMatiere>().InitialiserArticle(&m);
        m.Libelle = ALibelle;
        return Xi<TXiMatiere>().AjouterArticle(m);
    }
    // An old contribution as bases before 8.0.0 hold it (21 bytes).
    QByteArray Apport(uint32_t AIdent, int32_t AQuotite, uint32_t AIdentMatiere, uint8_t AGenre,
                      uint32_t AElement, uint32_t AType) {
        // Fields are packed in this order without padding: 4 + 4 + 4 + 1 + 4 + 4 = 21 bytes.
        // AGenre decides which table AElement points into: the test below passes 0 with a
        // curriculum's Ident and 2 with a module's.
        test::TEcrivainFormesAnciennes e;
        return e.Cardinal(AIdent)
            .Entier(AQuotite)
            .Cardinal(AIdentMatiere)
            .Octet(AGenre)
            .Cardinal(AElement)
            .Cardinal(AType)
            .Octets();
    }
    QByteArray Coche(uint32_t AIdent, uint32_t AIdentRessource, uint32_t AIdentApport, bool ACoche) {
        test::TEcrivainFormesAnciennes e;
        return e.Cardinal(AIdent)
            .Cardinal(AIdentRessource)
            .Cardinal(AIdentApport)
            .Cardinal(0)
            .Cardinal(3)
            .Booleen(ACoche)
            .Octets();
    }

    // Members are destroyed in reverse order, so Appel and NetBase, which both received a pointer
    // to Base, go before it.
    std::unique_ptr<TBaseXiOV> Base;
    std::optional<test::TAppelEssai> Appel;  // the server's own work, until a call names another
    std::unique_ptr<TNetBaseOV> NetBase;
};

}  // namespace

TEST_F(NetTablesCursus, ASevenFiveContributionBecomesASubjectInCurriculumAContributionAndPersonalisations) {
    const uint32_t s = Matiere(u"S"_qs), sansHeures = Matiere(u"T"_qs), m2 = Matiere(u"U"_qs);
    const uint32_t c = Cursus(u"C"_qs), c1 = Cursus(u"C1"_qs), c2 = Cursus(u"C2"_qs);
    TypeModule module{0, u"M"_qs, {}, 0};
    const uint32_t m = Xi<TXiModule>().AjouterArticle(module);
    // M belongs to both C1 and C2, so one contribution of the module must reach the classes of two
    // curricula.
    for (uint32_t cm : {c1, c2}) {
        TypeRelationCursusModule r{0, cm, m};
        Xi<TXiRelationCursusModule>().AjouterArticle(r);
    }
    const uint32_t k = Ressource(u"K"_qs, TypeGenreRessource::Classe);
    const uint32_t k1 = Ressource(u"K1"_qs, TypeGenreRessource::Classe);
    const uint32_t k2 = Ressource(u"K2"_qs, TypeGenreRessource::Classe);
    const uint32_t prof = Ressource(u"P"_qs, TypeGenreRessource::Professeur);
    const uint32_t rcK = RessourceCursus(k, c);
    RessourceCursus(k1, c1);
    RessourceCursus(k2, c2);
    RessourceCursus(prof, c1);
    const uint32_t aucun = Aucun();
    Ouvrir({7, 5, 0});
    ASSERT_NE(Table(u"APPORTMATIERE"_qs), nullptr);
    ASSERT_NE(Table(u"RELATIONAPPORTPERIODE"_qs), nullptr);
    const uint32_t ia = Ident(Xi<TXiTypologieCours>(), aucun);
    // An empty list means the read reported no error. The three records cover a curriculum's
    // contribution of 30, one of 0 and a module's contribution of 12.
    EXPECT_TRUE(
        test::LireNetTableEssai(
            *Table(u"APPORTMATIERE"_qs),
            test::TableAncienneEssai(
                3, {Apport(1, 30, Ident(Xi<TXiMatiere>(), s), 0, Ident(Xi<TXiCursus>(), c), ia),
                    Apport(2, 0, Ident(Xi<TXiMatiere>(), sansHeures), 0, Ident(Xi<TXiCursus>(), c), ia),
                    Apport(3, 12, Ident(Xi<TXiMatiere>(), m2), 2, Ident(Xi<TXiModule>(), m), ia)}))
            .isEmpty());
    // The teacher follows C1 alone: its tick personalises the module's contribution; a
    // tick not ticked, and one whose contribution is gone, are left, the latter reported.
    // K's tick repeats what its contribution made, and so does the teacher's second one.
    const uint32_t iProf = Ident(Xi<TXiRessource>(), prof);
    // Tick 3 names contribution 9, which was not among the records, so the read reports an error.
    // The row is kept all the same, hence the five articles expected below.
    EXPECT_FALSE(test::LireNetTableEssai(
                     *Table(u"RELATIONAPPORTPERIODE"_qs),
                     test::TableAncienneEssai(
                         5, {Coche(1, iProf, 3, true), Coche(2, iProf, 1, false), Coche(3, iProf, 9, true),
                             Coche(4, Ident(Xi<TXiRessource>(), k), 1, true), Coche(5, iProf, 3, true)}))
                     .isEmpty());
    ASSERT_EQ(Xi<TXiRelationApportPeriode>().NombreArticles(), 5);

    // Works from the two old tables, so both must have been read by now. The single message is for
    // tick 3; the unticked row 2 is dropped without one.
    const QStringList ecartees = ConvertirApportsAvant8(*Base);
    EXPECT_EQ(ecartees.size(), 1);
    auto& matieresCursus = Xi<TXiMatiereCursus>();
    auto& apports = Xi<TXiApportCursus>();
    // The lookups answer 0 when nothing matches, so each result is tested before it is used as a
    // key. The subject in curriculum is found first, then its contribution by that number and the
    // kind of course.
    const uint32_t mcS = matieresCursus.ChercherMatiereCursus(TypeGenreApport::ApportCursus, c, s);
    ASSERT_NE(mcS, 0u);
    const uint32_t apportS = apports.ChercherApport(mcS, aucun);
    ASSERT_NE(apportS, 0u);
    TypeApportCursus a;
    apports.LireArticle(apportS, a);
    EXPECT_EQ(a.QuotiteMatiere, 30);
    // T without hours: the subject in curriculum, no contribution.
    const uint32_t mcT = matieresCursus.ChercherMatiereCursus(TypeGenreApport::ApportCursus, c, sansHeures);
    ASSERT_NE(mcT, 0u);
    EXPECT_EQ(apports.ChercherApport(mcT, aucun), 0u);
    const uint32_t mcM = matieresCursus.ChercherMatiereCursus(TypeGenreApport::ApportModule, m, m2);
    ASSERT_NE(mcM, 0u);
    const uint32_t apportM = apports.ChercherApport(mcM, aucun);
    // Three old records give two contributions, those of 30 and 12; the one of 0 leaves just its
    // subject in curriculum.
    EXPECT_EQ(apports.NombreArticles(), 2);
    // K for S; K1 and K2, the classes of both curricula of M, for M; the teacher by its tick.
    std::vector<std::pair<uint32_t, uint32_t>> personnalisations;
    auto& p = Xi<TXiPersonnalisationCursus>();
    // A personalisation stores the number of the resource-curriculum link, not of the resource, so
    // the link is read to recover who it concerns.
    for (uint32_t n : p.ListeNumeros()) {
        TypePersonnalisationCursus l;
        p.LireArticle(n, l);
        TypeRessourceCursus r;
        Xi<TXiRessourceCursus>().LireArticle(l.NoRessourceCursus, r);
        personnalisations.emplace_back(r.NumeroRessource, l.NoApportCursus);
    }
    // Both lists are sorted because neither the order of the rows nor that of the numbers matters
    // here. Comparing whole vectors also catches duplicates: ticks 4 and 5 must not add a fifth
    // pair.
    std::sort(personnalisations.begin(), personnalisations.end());
    std::vector<std::pair<uint32_t, uint32_t>> attendues{
        {k, apportS}, {k1, apportM}, {k2, apportM}, {prof, apportM}};
    std::sort(attendues.begin(), attendues.end());
    EXPECT_EQ(personnalisations, attendues);
    (void)rcK;

    // Moved on to a later version, the base keeps the old record tables but not their
    // read-only net forms, which its next write would otherwise meet.
    NetBase->SetVersion({10, 0, 5}, false);
    EXPECT_EQ(Table(u"APPORTMATIERE"_qs), nullptr);
    EXPECT_FALSE(Xi<TXiApportMatiere>().GetPersistance());
    EXPECT_FALSE(Xi<TXiRelationApportPeriode>().GetPersistance());
}

TEST_F(NetTablesCursus, OldFormsOfCurriculaAndSubjectsAndNoOldTablesFromEightZeroZero) {
    Ouvrir({8, 0, 0});
    EXPECT_EQ(Table(u"APPORTMATIERE"_qs), nullptr);
    EXPECT_EQ(Table(u"RELATIONAPPORTPERIODE"_qs), nullptr);
    // This has to be checked before the loop below, which opens the same Base at 7.5.0, a version
    // that has the old contribution tables.
    EXPECT_EQ(Base->Objet<TXiApportMatiere>(), nullptr);

    // A short string takes one length byte plus its capacity. In the 7.x layout Libelle starts at
    // 4 and takes 51 bytes, so Code starts at 55; its 21 bytes end at 76, the record size.
    struct Cas {
        const char* Nom;
        TypeVersion Version;
        QByteArray Record;
    } cas[] = {
        {"7.x, short strings",
         {7, 5, 0},
         EncoderDisposition({u"TypeNetCursusAvant8_0_0",
                             76,
                             {{u"Ident", TypeChampDisposition::cdCardinal, 0},
                              {u"Libelle", TypeChampDisposition::cdChaineCourteAnsi, 4, 50},
                              {u"Code", TypeChampDisposition::cdChaineCourteAnsi, 55, 20}}},
                            {{u"Ident"_qs, 4}, {u"Libelle"_qs, u"Licence"_qs}, {u"Code"_qs, u"L1"_qs}})},
        {"8.0.3, strings",
         {8, 0, 3},
         test::TEcrivainFormesAnciennes().Cardinal(4).Chaine(u"Licence"_qs).Chaine(u"L1"_qs).Octets()},
    };
    for (const Cas& c : cas) {
        // Both cases read a record of Ident 4, so the row of the previous case must go first.
        Xi<TXiCursus>().Vider();
        Ouvrir(c.Version);
        // Records carry the canary from 8.0.2 on: false for 7.5.0, true for 8.0.3. A wrong value
        // here would make the reader expect another byte layout.
        const bool canari = !VersionAvantSeuil(c.Version, {8, 0, 2});
        EXPECT_TRUE(
            test::LireNetTableEssai(*Table(u"CURSUS"_qs), test::TableAncienneEssai(4, {c.Record}, canari))
                .isEmpty())
            << c.Nom;
        TypeCursus lu;
        Xi<TXiCursus>().LireArticle(Xi<TXiCursus>().NumeroParIdent(4), lu);
        EXPECT_EQ(lu.Libelle, u"Licence"_qs) << c.Nom;
        EXPECT_EQ(lu.Code, u"L1"_qs) << c.Nom;
        EXPECT_EQ(lu.Proprietaire, 0u) << c.Nom;
    }

    // A subject in curriculum of 8.0.3 with 5 credits, an Integer then.
    const uint32_t s = Matiere(u"S"_qs);
    // The curriculum of Ident 4 from the last case is still in the table, so the record below asks
    // for the new row's Ident instead of assuming 1.
    const uint32_t cu = Cursus(u"C"_qs);
    Ouvrir({8, 0, 3});
    test::TEcrivainFormesAnciennes e;
    e.Cardinal(1)
        .Cardinal(Ident(Xi<TXiMatiere>(), s))
        .Octet(0)
        .Cardinal(Ident(Xi<TXiCursus>(), cu))
        .Cardinal(0);
    e.Octet(1).Entier(5);
    // 4 + 4 + 1 + 4 + 4 = 17 bytes, then 1 for the nature and 4 for the integer credits make 22.
    // The size is checked first because a wrong record would make the later failures misleading.
    ASSERT_EQ(e.Octets().size(), 22);
    EXPECT_TRUE(
        test::LireNetTableEssai(*Table(u"MATIERECURSUS"_qs), test::TableAncienneEssai(1, {e.Octets()}, true))
            .isEmpty());
    TypeMatiereCursus mc;
    Xi<TXiMatiereCursus>().LireArticle(Xi<TXiMatiereCursus>().NumeroParIdent(1), mc);
    EXPECT_EQ(mc.ECTS, 5.0);
    EXPECT_EQ(mc.NumeroElement, cu);
    EXPECT_EQ(mc.Nature, TypeNatureApport::NA_AuChoix);
}

TEST_F(NetTablesCursus, CurrentFormsRoundTripAndNameTheirSQLTables) {
    const uint32_t s = Matiere(u"S"_qs);
    const uint32_t c = Cursus(u"C"_qs);
    TypeLibelleMatiereCursus l{0, u"UE1"_qs, 2.5};
    const uint32_t libelle = Xi<TXiLibelleMatiereCursus>().AjouterArticle(l);
    TypeMatiereCursus mc{0, s, TypeGenreApport::ApportCursus, c, TypeNatureApport::NA_AuChoix, libelle, 7.5};
    const uint32_t nmc = Xi<TXiMatiereCursus>().AjouterArticle(mc);
    TypeApportCursus a{0, nmc, Aucun(), 45};
    Xi<TXiApportCursus>().AjouterArticle(a);
    Ouvrir({10, 0, 2});
    // Referenced tables come before those that refer to them: a subject in curriculum needs its
    // curriculum and label, and a contribution needs its subject in curriculum.
    const QStringList tags{u"CURSUS"_qs, u"LIBELLEMATIERECURSUS"_qs, u"MATIERECURSUS"_qs, u"APPORTCURSUS"_qs};
    std::vector<QByteArray> octets;
    for (const QString& tag : tags) octets.push_back(test::EcrireNetTableEssai(*Table(tag)));
    // Everything is written before anything is emptied, since writing must still resolve the
    // references between tables. The decrement sits in the condition, so i runs 3, 2, 1, 0 and the
    // dependent tables are emptied first.
    for (qsizetype i = tags.size(); i-- > 0;) Table(tags[i])->Table()->Vider();
    for (qsizetype i = 0; i < tags.size(); ++i)
        EXPECT_TRUE(test::LireNetTableEssai(*Table(tags[i]), octets[size_t(i)]).isEmpty())
            << tags[i].toStdString();
    TypeMatiereCursus lu;
    Xi<TXiMatiereCursus>().LireArticle(Xi<TXiMatiereCursus>().NumeroParIdent(1), lu);
    EXPECT_EQ(lu.ECTS, 7.5);
    EXPECT_EQ(lu.Nature, TypeNatureApport::NA_AuChoix);
    // The label was read back as a new row whose number may differ from the first, so the test
    // asks just that the reference was resolved.
    EXPECT_NE(lu.NumeroLibelle, 0u);

    // The names are compared with their exact case, which is not uniform:
    // ORV_PersonnalisationCursus has an upper-case key name, while ORV_MatiereCursus keeps its
    // mixed case. A null Index means the table must declare no index at all.
    struct Cas {
        const char16_t* Tag;
        const char16_t* Table;
        const char16_t* Cle;
        const char16_t* Index;
    } cas[] = {
        {u"CURSUS", u"ORV_CURSUS", u"PK_ORV_CURSUS", u"IX_ORV_CURSUS"},
        {u"MODULE", u"ORV_MODULE", u"PK_ORV_MODULE", u"IX_ORV_MODULE"},
        {u"RELATIONCURSUSMODULE", u"ORV_REL_CURSUSMODULE", u"PK_ORV_REL_CURSUSMODULE",
         u"IX_ORV_REL_CURSUSMODULE"},
        {u"RELATIONCOURSCURSUS", u"ORV_REL_COURSCURSUS", u"PK_ORV_REL_COURSCURSUS",
         u"IX_ORV_REL_COURSCURSUS"},
        {u"RESSOURCECURSUS", u"ORV_RESSOURCECURSUS", u"PK_ORV_RESSOURCECURSUS", u"IX_ORV_RESSOURCECURSUS"},
        {u"PERSONNALISATIONCURSUS", u"ORV_PersonnalisationCursus", u"PK_ORV_PERSONNALISATIONCURSUS",
         u"IX_ORV_PERSONNALISATIONCURSUS"},
        {u"MATIERECURSUS", u"ORV_MatiereCursus", u"PK_ORV_MatiereCursus", u"IX_ORV_MatiereCursus"},
        {u"APPORTCURSUS", u"ORV_APPORTCURSUS", u"PK_ORV_APPORTCURSUS", u"IX_ORV_APPORTCURSUS"},
        {u"LIBELLEMATIERECURSUS", u"ORV_LIBELLEMATIERECURSUS", u"PK_ORV_LIBELLEMATIERECURSUS", nullptr}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(QString::fromUtf16(k.Tag).toStdString());
        TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
        ASSERT_TRUE(Table(QString::fromUtf16(k.Tag))->DeclarerStructureSQL({}, t));
        EXPECT_EQ(t.NomTable(), QString::fromUtf16(k.Table));
        EXPECT_EQ(t.ContraintePK()->Nom(), QString::fromUtf16(k.Cle));
        if (k.Index)
            EXPECT_EQ(t.GetIndex(0)->Nom(), QString::fromUtf16(k.Index));
        else
            EXPECT_EQ(t.GetIndex(0), nullptr);
    }
}
