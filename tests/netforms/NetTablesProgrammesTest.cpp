/*
 * Checks how programmes, their links to resources, attached documents and establishments are read
 * from old network forms, and how some of them are written, described in SQL or created in a new
 * base. Old records are built field by field or from a layout, wrapped as a table and read after
 * Ouvrir has chosen the version. The order of reading matters where one table hands data to the
 * next, as programmes do to their links. Initial rows come from CreerArticlesInitiaux, partly
 * through fake services that log the calls they receive.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/DocumentsJoints.h"
#include "model/planning/Etablissement.h"
#include "model/planning/Programmes.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetTablesProgrammes.h"
#include "support/BancFormesNet.h"
#include "support/NetBaseFactice.h"
#include "support/NetTablesEssai.h"
#include "support/ServicesFormesNetFactices.h"

using namespace orv;
using orv::test::TPersonnalisationFactice;

namespace {

// Two groups of forms are declared before the base is created, and the tags of both are withdrawn
// in TearDown once NetBase is gone.
class NetTablesProgrammes : public test::TBancFormesNet {
protected:
    void SetUp() override {
        DeclarerFormesNetProgrammes();
        DeclarerFormesNetEtablissements();
        CreerBase();
    }
    void TearDown() override {
        NetBase.reset();
        for (const char16_t* tag : {u"PRO", u"CTN", u"RELATIONPROGRAMMERESSOURCE", u"DOJ", u"RDJ",
                                    u"ETABLISSEMENT", u"GENREETABLISSEMENT", u"FIM"})
            RetirerFormeNetTableOV(QString::fromUtf16(tag));
    }
    // Works for whichever table type is passed, since its parameter is deduced. Old records hold
    // idents, while AjouterArticle gives numbers, so tests convert through this before they write
    // a reference.
    uint32_t Ident(auto& ATable, uint32_t ANumero) { return ATable.IdentParNumero(ANumero); }
};

}  // namespace

// In 8.0.2 the subject belongs to the programme; in the model it belongs to the link between
// programme and resource. The subject is therefore remembered while programmes are read and given
// out when their links are, so the two tables must be read in that order.
TEST_F(NetTablesProgrammes, AnEightZeroTwoProgrammeMovesItsSubjectOntoItsLinks) {
    TypeMatiere m;
    // Default values are set first, and only the fields the test needs are changed before the row
    // is added.
    Xi<TXiMatiere>().InitialiserArticle(&m);
    m.Libelle = u"M"_qs;
    const uint32_t matiere = Xi<TXiMatiere>().AjouterArticle(m);
    TypeRessource r;
    Xi<TXiRessource>().InitialiserArticle(&r);
    r.Nom = u"DUPONT"_qs;
    r.Genre = TypeGenreRessource::Professeur;
    const uint32_t prof = Xi<TXiRessource>().AjouterArticle(r);
    const uint32_t iProf = Ident(Xi<TXiRessource>(), prof);
    Ouvrir({8, 0, 2});
    test::TEcrivainFormesAnciennes p1, p2;
    // The fields are the ident, the label, the teacher, the subject and a flag. The second
    // programme has subject 0, so its link has nothing to receive.
    p1.Cardinal(1).Chaine(u"P"_qs).Cardinal(iProf).Cardinal(Ident(Xi<TXiMatiere>(), matiere)).Booleen(true);
    p2.Cardinal(2).Chaine(u"Q"_qs).Cardinal(iProf).Cardinal(0).Booleen(false);
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"PRO"_qs),
                                        test::TableAncienneEssai(2, {p1.Octets(), p2.Octets()}, true))
                    .isEmpty());
    test::TEcrivainFormesAnciennes l1, l2;
    // A link holds its own ident, that of the programme and that of the resource. It has no place
    // for a subject, so whatever subject it ends with comes from the programme.
    l1.Cardinal(1).Cardinal(1).Cardinal(iProf);
    l2.Cardinal(2).Cardinal(2).Cardinal(iProf);
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"RELATIONPROGRAMMERESSOURCE"_qs),
                                        test::TableAncienneEssai(2, {l1.Octets(), l2.Octets()}, true))
                    .isEmpty());
    auto& liens = Xi<TXiRelationProgrammeRessource>();
    TypeRelationProgrammeRessource a, b;
    liens.LireArticle(liens.NumeroParIdent(1), a);
    liens.LireArticle(liens.NumeroParIdent(2), b);
    EXPECT_EQ(a.NumeroProgramme, Xi<TXiProgramme>().NumeroParIdent(1));
    // The first link gets the subject of programme 1 although its record did not mention it. The
    // second belongs to programme 2 and stays at 0.
    EXPECT_EQ(a.NumeroMatiere, matiere);
    EXPECT_EQ(a.NumeroRessource, prof);
    EXPECT_EQ(a.IdentRPR, 1u);
    EXPECT_EQ(b.NumeroMatiere, 0u);

    // Written back, the programme says it is not deployed, whatever the old record held.
    Ouvrir({10, 0, 2});
    const QByteArray octets = test::EcrireNetTableEssai(Table(u"PRO"_qs));
    // Stops the test on an empty array, since asking for the last byte of one is not allowed.
    ASSERT_FALSE(octets.isEmpty());
    EXPECT_EQ(octets.back(), '\0');
    Xi<TXiProgramme>().Vider();
    // The bytes just written are read into the emptied table, which shows that the current form
    // can read its own output.
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"PRO"_qs), octets).isEmpty());
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"PRO"_qs).DeclarerStructureSQL({}, t));
    EXPECT_EQ(t.NomTable(), u"ORV_PROGRAMME"_qs);
    EXPECT_EQ(t.GetIndex(0)->Nom(), u"IX_ORV_PROGRAMME"_qs);
}

// A document whose file cannot be found is still read: the reference becomes 0, an error is
// reported, and the client path is kept.
TEST_F(NetTablesProgrammes, AnAttachedDocumentWithoutItsFileReadsWithFileZeroAndOneError) {
    TypeRessource r;
    Xi<TXiRessource>().InitialiserArticle(&r);
    r.Nom = u"DUPONT"_qs;
    r.Genre = TypeGenreRessource::Professeur;
    const uint32_t iProf = Ident(Xi<TXiRessource>(), Xi<TXiRessource>().AjouterArticle(r));
    Ouvrir({10, 0, 2});
    test::TEcrivainFormesAnciennes d;
    // The third field is the ident of the file. No file was added, so 77 cannot be resolved, while
    // the teacher before it can.
    d.Cardinal(1).Cardinal(iProf).Cardinal(77).Chaine(u"C:\\cours.pdf"_qs);
    EXPECT_FALSE(
        test::LireNetTableEssai(Table(u"DOJ"_qs), test::TableAncienneEssai(1, {d.Octets()}, true)).isEmpty());
    ASSERT_EQ(Xi<TXiDocumentJoint>().NombreArticles(), 1);
    TypeDocumentJoint lu;
    Xi<TXiDocumentJoint>().LireArticle(Xi<TXiDocumentJoint>().NumeroParIdent(1), lu);
    EXPECT_EQ(lu.NumeroFichierExterne, 0u);
    EXPECT_EQ(lu.PathOriginalSurClient, u"C:\\cours.pdf"_qs);
}

// Follows establishments through an old layout, the creation of the main one, the standard kinds
// and the SQL names. The parts share one base, so tables and logged calls are cleared between
// them.
TEST_F(NetTablesProgrammes, EstablishmentsOldFormsMainOneAndStandardKinds) {
    // The 870-byte form of 7.x keeps a 255-character name.
    const QString nom(255, u'N');
    // A short string takes one length byte plus its capacity: Nom at 4 with 255 characters ends at
    // 260, where the rank begins, and Chemin at 614 ends at 614 + 256 = 870, the size of the
    // record. The layout names just the fields used here, so there are gaps between some of them.
    const TDispositionForme avant8{u"TypeNetEtablissementAvant8_0_0",
                                   870,
                                   {{u"Ident", TypeChampDisposition::cdCardinal, 0},
                                    {u"Nom", TypeChampDisposition::cdChaineCourteAnsi, 4, 255},
                                    {u"RangEtablissement", TypeChampDisposition::cdCardinal, 260},
                                    {u"Adresse", TypeChampDisposition::cdChaineCourteAnsi, 264, 255},
                                    {u"Ville", TypeChampDisposition::cdChaineCourteAnsi, 539, 30},
                                    {u"Sensible", TypeChampDisposition::cdBooleen, 612},
                                    {u"Chemin", TypeChampDisposition::cdChaineCourteAnsi, 614, 255}}};
    Ouvrir({7, 5, 0});
    EXPECT_TRUE(test::LireNetTableEssai(
                    Table(u"ETABLISSEMENT"_qs),
                    test::TableAncienneEssai(1, {EncoderDisposition(avant8, {{u"Ident"_qs, 1},
                                                                             {u"Nom"_qs, nom},
                                                                             {u"Ville"_qs, u"Lyon"_qs},
                                                                             {u"Sensible"_qs, true},
                                                                             {u"Chemin"_qs, u"D:\\x"_qs}})}))
                    .isEmpty());
    auto& etablissements = Xi<TXiEtablissement>();
    TypeEtablissement e;
    etablissements.LireArticle(etablissements.NumeroParIdent(1), e);
    // The full 255 characters must return; a reader that counted the length byte within the
    // capacity would lose the last one.
    EXPECT_EQ(e.Nom, nom);
    EXPECT_EQ(e.Ville, u"Lyon"_qs);
    EXPECT_TRUE(e.Sensible);
    EXPECT_EQ(e.CheminExportationSemravel, u"D:\\x"_qs);
    EXPECT_TRUE(e.NumeroHebergement.isEmpty());

    // A new base: none in mode 1; in mode 0 one, named after the configuration.
    etablissements.Vider();
    Ouvrir({10, 0, 2});
    // The flag set to true asks for a lookup without creation, so the table stays empty and the
    // main establishment has number 0.
    Base->CreerArticlesInitiaux(etablissements.ClasseTable(), true);
    EXPECT_EQ(etablissements.NombreArticles(), 0);
    EXPECT_EQ(etablissements.NumeroEtablissementPrincipal(), 0u);
    // The name has to be in the configuration before the pass runs, because the created row takes
    // its name from there.
    Base->Objet<TParametresConfiguration>()->SetNomEtablissementSPR(u"Lycée Ampère"_qs);
    Base->CreerArticlesInitiaux(etablissements.ClasseTable(), false);
    ASSERT_NE(etablissements.NumeroEtablissementPrincipal(), 0u);
    etablissements.LireArticle(etablissements.NumeroEtablissementPrincipal(), e);
    EXPECT_EQ(e.Nom, u"Lycée Ampère"_qs);
    EXPECT_EQ(e.RangEtablissement, 0u);

    // The three kinds into an empty table, in order; a table holding "Lycée" gets none.
    test::TListeServicesFormesNetFactices services;
    // The fake services are attached to the base first, since the kinds are created by calls to
    // them and their log is what the test compares.
    services.Servir(*Base);
    auto& genres = Xi<TXiGenreEtablissement>();
    Base->CreerArticlesInitiaux(genres.ClasseTable(), false);
    EXPECT_EQ(services->Appels,
              (QStringList{u"GenreEtablissement.Creer Centre de formation"_qs,
                           u"GenreEtablissement.Creer Université"_qs, u"GenreEtablissement.Creer Lycée"_qs}));
    genres.Vider();
    services->Appels.clear();
    // The table is left with one standard kind. The pass must not complete it with the other two,
    // so a user's own choice of kinds is respected.
    TypeGenreEtablissement lycee;
    genres.InitialiserArticle(&lycee);
    lycee.Libelle = TypeChaineCourte25(u"Lycée"_qs);
    genres.AjouterArticle(lycee);
    Base->CreerArticlesInitiaux(genres.ClasseTable(), false);
    EXPECT_TRUE(services->Appels.isEmpty());
    EXPECT_EQ(genres.NombreArticles(), 1);

    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"FIM"_qs).DeclarerStructureSQL({}, t));
    EXPECT_EQ(t.NomTable(), u"ORV_FORMATIMPRESSION"_qs);
    EXPECT_EQ(t.GetIndex(0)->Nom(), u"IX_ORV_FORMATIMPRESSION"_qs);
    TStructureTable te(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"ETABLISSEMENT"_qs).DeclarerStructureSQL({}, te));
    // Names are compared exactly, including the mixed case in this column and an index name that
    // does not follow the table's name.
    EXPECT_EQ(te.GetChampDepuisIndex(12)->Nom(), u"CHEMINEXPORTATIONSemravel"_qs);
    EXPECT_EQ(te.GetIndex(0)->Nom(), u"IX_ORV_NUMERORNE"_qs);
}
