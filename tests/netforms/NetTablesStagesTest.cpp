/*
 * Checks seven linked tables around internships in two outward forms, the binary net rows and the
 * SQL description. The fixture declares the forms and makes a base, then each test calls Ouvrir
 * with a version and reaches a table by its tag. Records go straight into the base's tables, are
 * written to bytes, emptied and read back in the order of cTagsStages, which lets references
 * resolve. Further tests cover a version without these tables, references that lead nowhere, and
 * the names and values of the SQL columns.
 */
#include <gtest/gtest.h>

#include "model/planning/Eleve.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/Stage.h"
#include "model/reference/ListesPersonnes.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetTablesStages.h"
#include "support/BancFormesNet.h"
#include "support/NetTablesEssai.h"

using namespace orv;

namespace {

// Order matters: a table comes after the ones it refers to, so a company finds its activity, and
// an internship its company and supervisor, already read. An entry moved ahead of its target would
// read that reference as 0 with an error.
constexpr const char16_t* cTagsStages[] = {u"ACTIVITEENTREPRISE",
                                           u"FONCTIONDANSENTREPRISE",
                                           u"ENTREPRISE",
                                           u"MAITREDESTAGE",
                                           u"STAGE",
                                           u"DATESDESTAGE",
                                           u"DOS"};

class NetTablesStages : public test::TBancFormesNet {
protected:
    // Forms are declared before the base is made, and TearDown undoes this in the reverse order.
    void SetUp() override {
        DeclarerFormesNetStages();
        CreerBase();
    }
    // NetBase goes first, while the forms behind its tables are still declared. The withdrawals
    // work by tag alone, with no base given, so releasing the base does not replace them.
    void TearDown() override {
        NetBase.reset();
        for (const char16_t* tag : cTagsStages) RetirerFormeNetTableOV(QString::fromUtf16(tag));
    }
    // X is named by the caller and A deduced from the argument. The record is taken by value, so a
    // literal can be passed, and the returned number is what other records store as their
    // reference.
    template <class X, class A>
    uint32_t Ajouter(A a) {
        return Xi<X>().AjouterArticle(a);
    }
    // One row of each table, each naming the others, and a second company that names
    // nothing.
    void Remplir() {
        // Records are added from the referred to the referring, since each needs the number that
        // the earlier insertion returned.
        const uint32_t activite = Ajouter<TXiActiviteEntreprise>(TypeActiviteEntreprise{0, u"Chimie"_qs});
        const uint32_t fonction =
            Ajouter<TXiFonctionDansEntreprise>(TypeFonctionDansEntreprise{0, u"DRH"_qs});
        const uint32_t civilite = Ajouter<TXiCivilite>(TypeCivilite{0, u"Mme"_qs});
        TypeEleve el;
        Xi<TXiEleve>().InitialiserArticle(&el);
        el.Nom = u"MARTIN"_qs;
        const uint32_t eleve = Ajouter<TXiEleve>(el);
        TypeEntreprise e;
        Xi<TXiEntreprise>().InitialiserArticle(&e);
        e.Nom = u"Acme"_qs;
        e.Adresse.Adresse1 = u"1 rue Haute"_qs;
        e.Adresse.CodePostal = u"69001"_qs;
        e.TelephoneFixe = u"0400000000"_qs;
        e.TelephonePortable = {u"+33"_qs, u"600000000"_qs};
        e.Fax = u"0400000001"_qs;
        e.NumeroActiviteEntreprise = activite;
        e.APE = u"2011Z"_qs;
        e.Responsable.NumeroCivilite = civilite;
        e.Responsable.Nom = u"DURAND"_qs;
        e.Responsable.NumeroFonction = fonction;
        // The contact's prefix differs from the company's own +33, so a mix-up between the two
        // phone sub-records would show after reading.
        e.Responsable.TelephonePortable = {u"+32"_qs, u"470000000"_qs};
        const uint32_t entreprise = Ajouter<TXiEntreprise>(e);
        // Apart from its name this company keeps what InitialiserArticle gives, which leaves its
        // activity reference at 0.
        TypeEntreprise sans;
        Xi<TXiEntreprise>().InitialiserArticle(&sans);
        sans.Nom = u"Sans activité"_qs;
        Ajouter<TXiEntreprise>(sans);
        TypeMaitreDeStage m;
        Xi<TXiMaitreDeStage>().InitialiserArticle(&m);
        m.NumeroCivilite = civilite;
        m.Nom = u"LEROY"_qs;
        m.NumeroEntreprise = entreprise;
        m.NumeroFonction = fonction;
        m.TelephonePortable = {u"+33"_qs, u"611111111"_qs};
        const uint32_t maitre = Ajouter<TXiMaitreDeStage>(m);
        const uint32_t stage =
            Ajouter<TXiStage>(TypeStage{0, eleve, entreprise, maitre, u"Analyse des eaux"_qs});
        // Both dates are exactly representable as doubles, the second with a half-day fraction, so
        // they can be compared for equality after the round trip.
        Ajouter<TXiDatesDeStage>(TypeDatesDeStage{0, stage, 45000.0, 45030.5});
        TypeFichierExterne f{0, 9, u"1\\rapport.pdf"_qs, 10, u"ab"_qs};
        const uint32_t fichier = Ajouter<TXiFichierExterne>(f);
        Ajouter<TXiDocumentDeStage>(TypeDocumentDeStage{0, stage, fichier, u"C:\\rapport.pdf"_qs});
    }
    // Reads the whole table by number, from 1 to the count, as 0 stands for no record. Two
    // companies give numbers 1 and 2 at indexes 0 and 1; an empty table gives an empty vector.
    template <class X, class A>
    std::vector<A> Articles() {
        std::vector<A> v;
        X& x = Xi<X>();
        for (uint32_t n = 1; n <= uint32_t(x.NombreArticles()); ++n) {
            A a;
            x.LireArticle(n, a);
            v.push_back(a);
        }
        return v;
    }
};

}  // namespace

TEST_F(NetTablesStages, EverySevenTablesRoundTripWithTheirReferences) {
    Remplir();
    Ouvrir({10, 0, 2});
    // octets[i] holds the table of cTagsStages[i]; the reading loop relies on the two sharing an
    // index.
    std::vector<QByteArray> octets;
    for (const char16_t* tag : cTagsStages)
        octets.push_back(test::EcrireNetTableEssai(Table(QString::fromUtf16(tag))));
    // Copies are taken before the tables are emptied. Activities and functions have no copy of
    // their own and are checked through the companies and supervisors that name them.
    const auto entreprises = Articles<TXiEntreprise, TypeEntreprise>();
    const auto maitres = Articles<TXiMaitreDeStage, TypeMaitreDeStage>();
    const auto stages = Articles<TXiStage, TypeStage>();
    const auto dates = Articles<TXiDatesDeStage, TypeDatesDeStage>();
    const auto documents = Articles<TXiDocumentDeStage, TypeDocumentDeStage>();
    // Emptied from the referring to the referred, the reverse of the filling. Students, civilities
    // and external files stay, because they are not among the seven tags and the rows read back
    // must still find them.
    Xi<TXiDocumentDeStage>().Vider();
    Xi<TXiDatesDeStage>().Vider();
    Xi<TXiStage>().Vider();
    Xi<TXiMaitreDeStage>().Vider();
    Xi<TXiEntreprise>().Vider();
    Xi<TXiFonctionDansEntreprise>().Vider();
    Xi<TXiActiviteEntreprise>().Vider();
    // An empty list means no error, so this also shows that each reference found its target and
    // that the second company's missing activity is not reported.
    for (size_t i = 0; i < std::size(cTagsStages); ++i)
        EXPECT_TRUE(test::LireNetTableEssai(Table(QString::fromUtf16(cTagsStages[i])), octets[i]).isEmpty())
            << QString::fromUtf16(cTagsStages[i]).toStdString();
    const TypeDesc& te = *TypeInfo<TypeEntreprise>();
    const auto entreprisesLues = Articles<TXiEntreprise, TypeEntreprise>();
    ASSERT_EQ(entreprisesLues.size(), 2u);
    // Comparison goes through the type description, with 0 for equal. It pairs records by index,
    // so the companies must come back in the order they had.
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(ComparerValeurs(te, &entreprisesLues[i], &entreprises[i]), 0);
    EXPECT_EQ(entreprisesLues[1].NumeroActiviteEntreprise, 0u);
    EXPECT_EQ(entreprisesLues[0].Responsable.TelephonePortable.Indicatif, u"+32"_qs);
    const auto maitresLus = Articles<TXiMaitreDeStage, TypeMaitreDeStage>();
    ASSERT_EQ(maitresLus.size(), 1u);
    EXPECT_EQ(ComparerValeurs(*TypeInfo<TypeMaitreDeStage>(), &maitresLus[0], &maitres[0]), 0);
    const auto stagesLus = Articles<TXiStage, TypeStage>();
    ASSERT_EQ(stagesLus.size(), 1u);
    EXPECT_EQ(ComparerValeurs(*TypeInfo<TypeStage>(), &stagesLus[0], &stages[0]), 0);
    const auto datesLues = Articles<TXiDatesDeStage, TypeDatesDeStage>();
    ASSERT_EQ(datesLues.size(), 1u);
    EXPECT_EQ(ComparerValeurs(*TypeInfo<TypeDatesDeStage>(), &datesLues[0], &dates[0]), 0);
    const auto documentsLus = Articles<TXiDocumentDeStage, TypeDocumentDeStage>();
    ASSERT_EQ(documentsLus.size(), 1u);
    EXPECT_EQ(ComparerValeurs(*TypeInfo<TypeDocumentDeStage>(), &documentsLus[0], &documents[0]), 0);
}

TEST_F(NetTablesStages, ANineFiveBaseHasNoneOfTheTablesYetTheirRecordTablesHandOutIdents) {
    Ouvrir({9, 5, 0});
    // The lookup goes through NetBase because Table() returns a reference, which could not express
    // an absent table.
    for (const char16_t* tag : cTagsStages)
        EXPECT_EQ(NetBase->GetNetTableParNom(QString::fromUtf16(tag)), nullptr)
            << QString::fromUtf16(tag).toStdString();
    const uint32_t n = Ajouter<TXiActiviteEntreprise>(TypeActiviteEntreprise{0, u"Chimie"_qs});
    EXPECT_NE(Xi<TXiActiviteEntreprise>().IdentParNumero(n), 0u);
}

TEST_F(NetTablesStages, MissingReferencesReadAsZeroWithAnErrorAndADocumentNeedsItsInternship) {
    Ouvrir({10, 0, 2});
    // A supervisor naming an unknown company and civility: both 0, the row still read.
    test::TEcrivainFormesAnciennes m;
    // No record was added under idents 77 and 88, hence the two errors expected below. The closing
    // 0 names nothing and adds no third one.
    m.Cardinal(4).Cardinal(77).Chaine(u"LEROY"_qs).Chaine(u"Paul"_qs).Chaine({}).Chaine({});
    m.Chaine({}).Chaine({}).Chaine({}).Cardinal(88).Cardinal(0);
    const QStringList erreurs =
        test::LireNetTableEssai(Table(u"MAITREDESTAGE"_qs), test::TableAncienneEssai(4, {m.Octets()}, true));
    EXPECT_EQ(erreurs.filter(u"Article inexistant TXi"_qs).size(), 2) << erreurs.join(u'\n').toStdString();
    TypeMaitreDeStage lu;
    // Rows carry idents while the base works with numbers, so ident 4 is turned into a number
    // before the record is read.
    Xi<TXiMaitreDeStage>().LireArticle(Xi<TXiMaitreDeStage>().NumeroParIdent(4), lu);
    EXPECT_EQ(lu.Nom, u"LEROY"_qs);
    EXPECT_EQ(lu.NumeroCivilite, 0u);
    EXPECT_EQ(lu.NumeroEntreprise, 0u);

    // A document of no internship is written with an error.
    TypeFichierExterne f{0, 9, u"x.pdf"_qs, 1, u"a"_qs};
    // The external file is added on the spot and is valid, which leaves the internship reference
    // of 0 as the one missing link.
    const TypeDocumentDeStage d{0, 0, Ajouter<TXiFichierExterne>(f), u"x.pdf"_qs};
    TNetXiOV& net = Table(u"DOS"_qs);
    Ref<IResultat> erreur;
    net.ConvertirArticleVersNet(&d, net.ConteneurArticle(), erreur, 1, false);
    EXPECT_TRUE(erreur);
}

TEST_F(NetTablesStages, SqlTablesNameTheirIndexesAndTheCompanyRowFlattensItsSubRecords) {
    Ouvrir({10, 0, 2});
    // A null Index means that the table must have no index, and Unique is then not looked at.
    struct Cas {
        const char16_t* Tag;
        const char16_t* Table;
        int32_t Colonnes;
        const char16_t* Index;
        bool Unique;
    } cas[] = {
        {u"ACTIVITEENTREPRISE", u"ORV_ACTIVITEENTREPRISE", 2, u"IX_ORV_ACTIVITEENTREPRISE", true},
        {u"FONCTIONDANSENTREPRISE", u"ORV_FONCTIONDANSENTREPRISE", 2, u"IX_ORV_FONCTIONDANSENTREPRISE", true},
        {u"ENTREPRISE", u"ORV_ENTREPRISE", 25, u"IX_ORV_ENTREPRISE", true},
        {u"MAITREDESTAGE", u"ORV_MAITREDESTAGE", 11, u"IX_ORV_MAITREDESTAGE", false},
        {u"STAGE", u"ORV_STAGE", 5, u"IX_ORV_STAGE", false},
        {u"DATESDESTAGE", u"ORV_DATESDESTAGE", 4, u"IX_ORV_DATESDESTAGE_DTDEB", false},
        {u"DOS", u"ORV_DOCUMENTDESTAGE", 4, nullptr, false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.Tag).toStdString());
        TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
        ASSERT_TRUE(Table(QString::fromUtf16(c.Tag)).DeclarerStructureSQL({}, t));
        EXPECT_EQ(t.NomTable(), QString::fromUtf16(c.Table));
        EXPECT_EQ(t.NombreChamps(), c.Colonnes);
        // The key's name follows from the table's, as PK_ORV_STAGE from ORV_STAGE. Index names do
        // not all follow this way, see the one ending in _DTDEB, so they are listed.
        EXPECT_EQ(t.ContraintePK()->Nom(), u"PK_"_qs + QString::fromUtf16(c.Table));
        if (c.Index) {
            ASSERT_NE(t.GetIndex(0), nullptr);
            EXPECT_EQ(t.GetIndex(0)->Nom(), QString::fromUtf16(c.Index));
            EXPECT_EQ(t.GetIndex(0)->Unique(), c.Unique);
        } else {
            EXPECT_EQ(t.GetIndex(0), nullptr);
        }
    }
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"ENTREPRISE"_qs).DeclarerStructureSQL({}, t));
    // The dictionary gives access to the columns of t: the row is filled through champs and its
    // values are read back from t, so t has to outlive it.
    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(t);
    TypeNetEntreprise n;
    n.Adresse.IdentPays = 12;
    n.TelephonePortable.Numero = u"600"_qs;
    n.NumeroActiviteEntreprise = 5;
    n.Responsable.TelephonePortable.Indicatif = u"+33"_qs;
    n.Responsable.Fax = u"0401"_qs;
    Table(u"ENTREPRISE"_qs).RemplirLigneSQL(champs, &n);
    // Values come out as SQL literals: the number 12 stays bare, while the text 600 is quoted as
    // '600'.
    EXPECT_EQ(t.GetChampDepuisNom(u"IDENTPAYS")->GetValeur(), u"12"_qs);
    EXPECT_EQ(t.GetChampDepuisNom(u"TELEPHONEPORTABLENUMERO")->GetValeur(), u"'600'"_qs);
    EXPECT_EQ(t.GetChampDepuisNom(u"IDENTACTIVITEENTREPRISE")->GetValeur(), u"5"_qs);
    EXPECT_EQ(t.GetChampDepuisNom(u"RESPONSABLETELPORTINDICATIF")->GetValeur(), u"'+33'"_qs);
    // Indexes start at 0, so 24 is the last of the 25 columns; a column missing or out of place
    // before it would shift this name.
    EXPECT_EQ(t.GetChampDepuisIndex(24)->Nom(), u"RESPONSABLEFAX"_qs);
    EXPECT_EQ(t.GetChampDepuisIndex(24)->GetValeur(), u"'0401'"_qs);
}
