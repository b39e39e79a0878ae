/*
 * Checks how the links, protections, availabilities and statuses of resources are read from and
 * written to net tables, in their current and older layouts, and how they are described and filled
 * as SQL rows. The fixture creates a teacher, a class and a room; a test adds the articles it
 * needs and then opens a net base at the version it wants. Table images are read over that base,
 * and the resulting articles are looked up by ident. The SQL tests declare a table structure, fill
 * its columns from a net record and compare the text of the values. The forms are declared before
 * the tests run and withdrawn after the net base is gone.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "foundation/runtime/Traces.h"
#include "model/planning/Eleve.h"
#include "model/planning/Matiere.h"
#include "model/planning/Partition.h"
#include "model/planning/ProtectionRessource.h"
#include "model/planning/QuotitesProfesseur.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/reference/Personnel.h"
#include "model/schema/BaseXiOV.h"
#include "model/sql/StructureTable.h"
#include "model/users/CopieUtilisateur.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetRelationsRessource.h"
#include "support/BancFormesNet.h"
#include "support/FormesAnciennesNet.h"
#include "support/NetBaseFactice.h"
#include "support/NetTablesEssai.h"

using namespace orv;
using orv::test::TPersonnalisationFactice;

namespace {

// Partitions before the links that name them, as the net base reads them.
const QStringList cTagsRelationsRessource{u"PARTITION"_qs,
                                          u"RELATIONRESSOURCES"_qs,
                                          u"RelationRessourceEleve"_qs,
                                          u"RELATIONRESSOURCEPARTITION"_qs,
                                          u"RELATIONRESSOURCEMATIERE"_qs,
                                          u"RELPROFDIPLOME"_qs,
                                          u"RELATIONCOUTPROFESSEUR"_qs,
                                          u"RELATIONLOGISTICIENSALLE"_qs,
                                          u"LIENSPARTIE"_qs,
                                          u"QUOTITEPROF"_qs,
                                          u"STATUTPROFESSEUR"_qs,
                                          u"PROTECTIONRESSOURCE"_qs,
                                          u"DISPONIBILITERESSOURCE"_qs};

// Prof, Classe and Salle are table numbers, which is what articles hold. Records hold idents, so a
// reference written into bytes goes through IdentDe first.
class NetRelationsRessource : public test::TBancFormesNet {
protected:
    void SetUp() override {
        DeclarerFormesNetRelationsRessource();
        // The resources below are added to this base, so it has to exist first. A test that needs
        // net tables calls Ouvrir itself, with its own version.
        CreerBase();
        Prof = Ressource(TypeGenreRessource::Professeur, u"DUPONT"_qs, u"DP"_qs);
        Classe = Ressource(TypeGenreRessource::Classe, u"6A"_qs, u"6A"_qs);
        Salle = Ressource(TypeGenreRessource::Salle, u"B12"_qs, u"B"_qs);
    }
    void TearDown() override {
        // Released before the loop, so that the net tables are gone when their forms are
        // withdrawn.
        NetBase.reset();
        for (const QString& tag : cTagsRelationsRessource) RetirerFormeNetTableOV(tag);
    }
    uint32_t Ressource(TypeGenreRessource AGenre, const QString& ANom, const QString& ACode) {
        TypeRessource r;
        // Prepares the article for its genre first; the name and code are then set over the
        // prepared values.
        Xi<TXiRessource>().InitialiserArticleDeGenre(r, AGenre);
        r.Nom = ANom;
        r.Code = ACode;
        return Xi<TXiRessource>().AjouterArticle(r);
    }
    uint32_t IdentDe(auto& ATable, uint32_t ANumero) { return ATable.IdentParNumero(ANumero); }
    // Finds the article by ident, not by number, because a table that was emptied and read back
    // need not give its rows their former numbers. In a gtest macro a call needs its own
    // parentheses: the preprocessor would split the arguments at the comma between X and R.
    template <class X, class R>
    R Lu(uint32_t AIdent) {
        R r;
        Xi<X>().LireArticle(Xi<X>().NumeroParIdent(AIdent), r);
        return r;
    }
    static QByteArray Domaine(TypeDomaine d) {
        test::TEcrivainFormesAnciennes e;
        const auto image = uint64_t(d.Image());
        e.Cardinal(uint32_t(image)).Cardinal(uint32_t(image >> 32));
        return e.Octets();
    }

    uint32_t Prof = 0, Classe = 0, Salle = 0;
};

}  // namespace

TEST_F(NetRelationsRessource, RecordsHaveTheSizesOfTheirForms) {
    // The older sizes show what changed. 13 against 12 is the flag that the resource and part
    // links lost at 10.0.0, and 29 against 13 is the 16 bytes of the two dates of a student link.
    // The old partition's 43 is a 4-byte ident, a 31-byte short string, and 4 bytes each for class
    // and colour.
    const std::pair<int32_t, int32_t> tailles[] = {
        {TailleDeclareeNet<TypeNetRelationRessources>(), 12},
        {TailleDeclareeNet<TypeNetRelationRessourcesAvant10_0_0>(), 13},
        {TailleDeclareeNet<TypeNetRelationRessourceEleve>(), 29},
        {TailleDeclareeNet<TypeNetRelationRessourceEleveAvant9_0_0>(), 13},
        {TailleDeclareeNet<TypeNetRelationRessourcePartition>(), 12},
        {TailleDeclareeNet<TypeNetRelationRessourceMatiere>(), 17},
        {TailleDeclareeNet<TypeNetRelationProfesseurDiplome>(), 12},
        {TailleDeclareeNet<TypeNetRelationProfesseurDiplomeAvant8_0_0>(), 16},
        {TailleDeclareeNet<TypeNetRelationCoutProfesseur>(), 16},
        {TailleDeclareeNet<TypeNetRelationLogisticienSalle>(), 12},
        {TailleDeclareeNet<TypeNetPartition>(), 16},
        {TailleDeclareeNet<TypeNetPartitionAvant8_0_0>(), 43},
        {TailleDeclareeNet<TypeNetLiensPartie>(), 12},
        {TailleDeclareeNet<TypeNetLiensPartieAvant10_0_0>(), 13},
        {TailleDeclareeNet<TypeNetQuotitesProfesseur>(), 216},
        {TailleDeclareeNet<TypeNetStatutProfesseur>(), 103},
        {TailleDeclareeNet<TypeNetStatutProfesseurAvant8_0_0>(), 72},
        {TailleDeclareeNet<TypeNetProtectionRessource>(), 14},
        {TailleDeclareeNet<TypeNetProtectionRessourceAvant8_0_0>(), 46},
    };
    for (size_t i = 0; i < std::size(tailles); ++i) EXPECT_EQ(tailles[i].first, tailles[i].second) << i;
}

TEST_F(NetRelationsRessource, EveryCurrentTableRoundTrips) {
    TypeRelationRessources rr;
    rr.NumeroRessource1 = Classe;
    rr.NumeroRessource2 = Prof;
    // Set to true on purpose: the link must come back false below, which shows that the flag is
    // not carried by the record.
    rr.EstExtrait = true;
    Xi<TXiRelationRessources>().AjouterArticle(rr);
    TypeEleve eleve;
    Xi<TXiEleve>().InitialiserArticle(&eleve);
    eleve.Nom = u"LEDU"_qs;
    // Articles that others refer to are added first, because the links store the numbers returned
    // here.
    const uint32_t numeroEleve = Xi<TXiEleve>().AjouterArticle(eleve);
    TypeRelationRessourceEleve re{0, TypeGenreRessource::Classe, Classe, numeroEleve, 46000, 46100};
    Xi<TXiRelationRessourceEleve>().AjouterArticle(re);
    TypePartition partition{0, u"Groupes"_qs, Classe, 0x00FF00};
    const uint32_t numeroPartition = Xi<TXiPartition>().AjouterArticle(partition);
    // The group resource serves twice: in its partition just below, and as the first resource of
    // the part link further on.
    const uint32_t td = Ressource(TypeGenreRessource::TD, u"TD1"_qs, u"T1"_qs);
    TypeRelationRessourcePartition rp{0, td, numeroPartition};
    Xi<TXiRelationRessourcePartition>().AjouterArticle(rp);
    TypeMatiere matiere;
    Xi<TXiMatiere>().InitialiserArticle(&matiere);
    matiere.Libelle = u"Maths"_qs;
    const uint32_t numeroMatiere = Xi<TXiMatiere>().AjouterArticle(matiere);
    TypeRelationRessourceMatiere rm{0, TypeGenreRessource::Professeur, Prof, numeroMatiere, 0};
    Xi<TXiRelationRessourceMatiere>().AjouterArticle(rm);
    // The class stands in as the diploma: this reference takes a resource number, and the test
    // needs only one that exists.
    TypeRelationProfesseurDiplome pd{0, Prof, Classe};
    Xi<TXiRelationProfesseurDiplome>().AjouterArticle(pd);
    TypeRelationCoutProfesseur cout{0, 0, 0, 0};  // all three optional
    Xi<TXiRelationCoutProfesseur>().AjouterArticle(cout);
    TypePersonnel personnel;
    Xi<TXiPersonnel>().InitialiserArticle(&personnel);
    personnel.Nom = u"gardien"_qs;
    const uint32_t numeroPersonnel = Xi<TXiPersonnel>().AjouterArticle(personnel);
    TypeRelationLogisticienSalle ls{0, numeroPersonnel, Salle};
    Xi<TXiRelationLogisticienSalle>().AjouterArticle(ls);
    TypeLiensPartie lp{0, td, Classe};
    Xi<TXiLiensPartie>().AjouterArticle(lp);
    TypeQuotitesProfesseur q;
    q.NumeroProfesseur = Prof;
    // Weeks 1 and 52 are the two ends of the quotas, so an array shifted by one would show at one
    // of them.
    q.Quotites.SetValeur(1, 100);
    q.Quotites.SetValeur(52, 5200);
    Xi<TXiQuotitesProfesseur>().AjouterArticle(q);
    TypeStatutProfesseur statut;
    statut.Nom = u"Vacataire"_qs;
    statut.Quotite = 500;
    // Weeks 3 and 4, hence the count of 2 expected after the read.
    statut.DomaineApplication.AjouterIntervalle(3, 4);
    Xi<TXiStatutProfesseur>().AjouterArticle(statut);
    TypeCopieUtilisateur copie{0, 0, u"Roy"_qs, {}, 0};
    const uint32_t numeroCopie = Xi<TXiCopieUtilisateur>().AjouterArticle(copie);
    TypeProtectionRessource protection{
        0, TypeGenreRessource::Salle, Salle, {TypeGenreAdministre::User, numeroCopie}};
    Xi<TXiProtectionRessource>().AjouterArticle(protection);
    TypeDisponibiliteRessource dispo{0, TypeGenreDisponibilite::GRDisponibilite, Prof, 3, 7, {}};
    dispo.DomaineDisponibilite.AjouterIntervalle(2, 9);
    Xi<TXiDisponibiliteRessource>().AjouterArticle(dispo);

    // Opened once the articles are in place, at a version that selects the current forms.
    Ouvrir({10, 0, 2});
    // The images are taken for the whole list before the first table is emptied, so none is
    // written from a base that has already lost rows. octets[i] belongs to the tag at index i.
    std::vector<QByteArray> octets;
    for (const QString& tag : cTagsRelationsRessource)
        octets.push_back(test::EcrireNetTableEssai(Table(tag)));
    for (const QString& tag : cTagsRelationsRessource) Table(tag).Table()->Vider();
    for (qsizetype i = 0; i < cTagsRelationsRessource.size(); ++i)
        EXPECT_EQ(test::LireNetTableEssai(Table(cTagsRelationsRessource[i]), octets[size_t(i)]),
                  QStringList())
            << cTagsRelationsRessource[i].toStdString();

    // A resource link read as a new article is not extracted, visible, and caches both resources.
    const auto rrl = Lu<TXiRelationRessources, TypeRelationRessources>(1);
    // The resource tables were not emptied, so the numbers kept in Prof, Classe and Salle are
    // still valid after the read.
    EXPECT_EQ(rrl.NumeroRessource1, Classe);
    EXPECT_FALSE(rrl.EstExtrait);
    EXPECT_TRUE(rrl.EstVisualisable);
    EXPECT_EQ(rrl.NomRessource2, u"DUPONT"_qs);
    EXPECT_EQ(rrl.CodeRessource1, u"6A"_qs);
    EXPECT_EQ(rrl.GenreRessource1, TypeGenreRessource::Classe);
    EXPECT_EQ((Lu<TXiRelationRessourceEleve, TypeRelationRessourceEleve>(1).DateSortie), 46100);
    // The partitions were emptied and read back, so the link is compared with the number that
    // ident 1 has now, not with numeroPartition.
    EXPECT_EQ((Lu<TXiRelationRessourcePartition, TypeRelationRessourcePartition>(1).NumeroPartition),
              Xi<TXiPartition>().NumeroParIdent(1));
    EXPECT_EQ((Lu<TXiPartition, TypePartition>(1).Nom), u"Groupes"_qs);
    EXPECT_EQ((Lu<TXiRelationLogisticienSalle, TypeRelationLogisticienSalle>(1).NumeroSalle), Salle);
    const auto ql = Lu<TXiQuotitesProfesseur, TypeQuotitesProfesseur>(1);
    EXPECT_EQ(ql.Quotites.GetValeur(1), 100);
    EXPECT_EQ(ql.Quotites.GetValeur(52), 5200);
    const auto sl = Lu<TXiStatutProfesseur, TypeStatutProfesseur>(1);
    EXPECT_EQ(sl.Nom.VersChaine(), u"Vacataire"_qs);
    EXPECT_EQ(sl.DomaineApplication.NombreSemaines(), 2);
    const auto pl = Lu<TXiProtectionRessource, TypeProtectionRessource>(1);
    EXPECT_EQ(pl.GenreRessource, TypeGenreRessource::Salle);
    EXPECT_EQ(pl.NumeroRessource, Salle);
    EXPECT_EQ(pl.Administre.Genre, TypeGenreAdministre::User);
    // The user copies are outside the emptied tables, which is why the number from before the read
    // can be used.
    EXPECT_EQ(pl.Administre.NumeroAdministre, numeroCopie);
    const auto dl = Lu<TXiDisponibiliteRessource, TypeDisponibiliteRessource>(1);
    EXPECT_EQ(dl.NumeroRessource, Prof);
    EXPECT_EQ(dl.Genre, TypeGenreDisponibilite::GRDisponibilite);
    EXPECT_EQ(dl.PlaceFin, 7);
    // Comparing the images checks the whole set of weeks at once, not only its size.
    EXPECT_EQ(dl.DomaineDisponibilite.Image(), dispo.DomaineDisponibilite.Image());
}

TEST_F(NetRelationsRessource, SubjectLinksTakeAPersonalSubjectOnlyWhenItExists) {
    TypeMatiere matiere;
    Xi<TXiMatiere>().InitialiserArticle(&matiere);
    matiere.Libelle = u"Maths"_qs;
    // Only the ident is kept, because the records built below refer to the subject by ident.
    const uint32_t identMatiere = IdentDe(Xi<TXiMatiere>(), Xi<TXiMatiere>().AjouterArticle(matiere));
    Ouvrir({10, 0, 2});
    // One link per resource: the (genre, resource, subject) key is unique.
    const auto lien = [&](uint32_t AIdent, uint32_t APerso) {
        // Builds the 17 bytes of a link: ident, genre byte, resource, subject and personal
        // subject. Link 1 goes to the teacher and the other to the class, which keeps their keys
        // apart.
        test::TEcrivainFormesAnciennes e;
        e.Cardinal(AIdent).Octet(0).Cardinal(IdentDe(Xi<TXiRessource>(), AIdent == 1 ? Prof : Classe));
        e.Cardinal(identMatiere);
        e.Cardinal(APerso);
        return e.Octets();
    };
    // The number given to TableAncienneEssai is the highest ident among the records, 2 here, and
    // the later calls keep to this. Link 1 has no personal subject, while link 2 names 777, which
    // does not exist.
    const QStringList erreurs = test::LireNetTableEssai(
        Table(u"RELATIONRESSOURCEMATIERE"_qs), test::TableAncienneEssai(2, {lien(1, 0), lien(2, 777)}, true));
    // Exactly one message may name 777: the missing personal subject is reported once.
    ASSERT_EQ(erreurs.filter(u"777"_qs).size(), 1) << erreurs.join(u'|').toStdString();
    EXPECT_EQ((Lu<TXiRelationRessourceMatiere, TypeRelationRessourceMatiere>(1).NumeroMatierePerso), 0u);
    EXPECT_EQ((Lu<TXiRelationRessourceMatiere, TypeRelationRessourceMatiere>(2).NumeroMatierePerso), 0u);
    // The missing personal subject costs the link nothing else: it is still read, and its subject
    // is still resolved.
    EXPECT_EQ((Lu<TXiRelationRessourceMatiere, TypeRelationRessourceMatiere>(2).NumeroMatiere),
              Xi<TXiMatiere>().NumeroParIdent(identMatiere));
}

// The older forms, as their versions wrote them.
TEST_F(NetRelationsRessource, OlderFormsReadLikeTheCurrentOnes) {
    // Both idents are taken once and serve through the changes of version below, since the
    // resources stay in the same base.
    const uint32_t prof = IdentDe(Xi<TXiRessource>(), Prof);
    const uint32_t classe = IdentDe(Xi<TXiRessource>(), Classe);
    using enum TypeChampDisposition;

    // Below 10.0.0 the resource and part links carry an ignored flag.
    Ouvrir({9, 5, 0});
    test::TEcrivainFormesAnciennes lien;
    // The class comes first and the teacher second, so a swap of the two references would show in
    // the checks below. The flag at the end makes the 13 bytes of the older link.
    lien.Cardinal(4).Cardinal(classe).Cardinal(prof).Booleen(true);
    // Both older links have the same layout, so one record serves for the two tables.
    for (const QString& tag : {u"RELATIONRESSOURCES"_qs, u"LIENSPARTIE"_qs})
        EXPECT_EQ(test::LireNetTableEssai(Table(tag), test::TableAncienneEssai(4, {lien.Octets()}, true)),
                  QStringList())
            << tag.toStdString();
    EXPECT_EQ((Lu<TXiLiensPartie, TypeLiensPartie>(4).NumeroRessource2), Prof);
    EXPECT_EQ((Lu<TXiRelationRessources, TypeRelationRessources>(4).NomRessource1), u"6A"_qs);

    // A student link from 8.5.0 has no dates.
    TypeEleve eleve;
    Xi<TXiEleve>().InitialiserArticle(&eleve);
    eleve.Nom = u"LEDU"_qs;
    const uint32_t identEleve = IdentDe(Xi<TXiEleve>(), Xi<TXiEleve>().AjouterArticle(eleve));
    Ouvrir({8, 5, 0});
    test::TEcrivainFormesAnciennes re;
    // The record ends after the student ident: 4 + 1 + 4 + 4 = 13 bytes. With nothing to read for
    // the dates, both must come out as 0.
    re.Cardinal(2).Octet(2).Cardinal(classe).Cardinal(identEleve);
    EXPECT_EQ(test::LireNetTableEssai(Table(u"RelationRessourceEleve"_qs),
                                      test::TableAncienneEssai(2, {re.Octets()}, true)),
              QStringList());
    const auto rel = Lu<TXiRelationRessourceEleve, TypeRelationRessourceEleve>(2);
    EXPECT_EQ(rel.NumeroRessource, Classe);
    EXPECT_EQ(rel.DateEntree, 0);
    EXPECT_EQ(rel.DateSortie, 0);

    // Below 8.0.0: raw images, ANSI names.
    Ouvrir({7, 5, 0});
    // A field is described by its name, kind and offset, with a length added for strings. This
    // form starts with a position, so the ident stands at 4 and not at 0; a reader that took the
    // first four bytes as ident would file the row under 9.
    const TDispositionForme diplome{u"TypeNetRelationProfesseurDiplomeAvant8_0_0",
                                    16,
                                    {{u"Position", cdEntier, 0},
                                     {u"Ident", cdCardinal, 4},
                                     {u"Prof", cdCardinal, 8},
                                     {u"Diplome", cdCardinal, 12}}};
    EXPECT_EQ(test::LireNetTableEssai(
                  Table(u"RELPROFDIPLOME"_qs),
                  test::TableAncienneEssai(3, {EncoderDisposition(diplome, {{u"Position"_qs, 9},
                                                                            {u"Ident"_qs, 3},
                                                                            {u"Prof"_qs, prof},
                                                                            {u"Diplome"_qs, classe}})})),
              QStringList());
    // Found under ident 3, which confirms that the position before it was skipped.
    EXPECT_EQ((Lu<TXiRelationProfesseurDiplome, TypeRelationProfesseurDiplome>(3).NumeroDiplome), Classe);

    // The name holds up to 30 characters plus its length byte, which takes it from 4 to 34 and
    // puts the class ident at 35.
    const TDispositionForme partition{u"TypeNetPartitionAvant8_0_0",
                                      43,
                                      {{u"Ident", cdCardinal, 0},
                                       {u"Nom", cdChaineCourteAnsi, 4, 30},
                                       {u"IdentClasse", cdCardinal, 35},
                                       {u"Couleur", cdCardinal, 39}}};
    EXPECT_EQ(
        test::LireNetTableEssai(
            Table(u"PARTITION"_qs),
            test::TableAncienneEssai(5, {EncoderDisposition(partition, {{u"Ident"_qs, 5},
                                                                        {u"Nom"_qs, u"Demi-groupes é"_qs},
                                                                        {u"IdentClasse"_qs, classe},
                                                                        {u"Couleur"_qs, 0xFF}})})),
        QStringList());
    const auto pl = Lu<TXiPartition, TypePartition>(5);
    // The é was one ANSI byte in the record and must be decoded into wide text again.
    EXPECT_EQ(pl.Nom, u"Demi-groupes é"_qs);
    EXPECT_EQ(pl.NumeroClasse, Classe);
    EXPECT_EQ(pl.CouleurParties, TColor(0xFF));
}

// Weeks 1 to 41 stand in for an application domain without any week of the year.
TEST_F(NetRelationsRessource, StatusesWithoutWeeksOfTheYearApplyToWeeksOneToFortyOne) {
    using enum TypeChampDisposition;
    // Bas and Haut are the low and high 32 bits of one 64-bit set of weeks, at 64 and 68, and they
    // close the 72 bytes.
    const TDispositionForme statut{u"TypeNetStatutProfesseurAvant8_0_0",
                                   72,
                                   {{u"Ident", cdCardinal, 0},
                                    {u"Nom", cdChaineCourteAnsi, 4, 30},
                                    {u"Quotite", cdEntier, 35},
                                    {u"T1", cdEntier, 39},
                                    {u"Defaut", cdBooleen, 51},
                                    {u"MaxT1ParCycle", cdEntier, 60},
                                    {u"Bas", cdCardinal, 64},
                                    {u"Haut", cdCardinal, 68}}};
    TypeDomaine semaines3a5;
    semaines3a5.AjouterIntervalle(3, 5);
    TypeDomaine semaines1a41;
    semaines1a41.AjouterIntervalle(1, 41);
    // A set that is not zero but holds no week of the year, so a plain test for zero would not
    // catch it. Split in two, it has a low half of 0 and a high half with bit 53 - 32 = 21.
    const uint64_t horsAnnee = uint64_t(1) << 53;
    // Pairs a stored domain with the weeks expected after the read. The third case has real weeks,
    // 3 to 5, and shows that they are kept and not replaced.
    struct Cas {
        uint64_t Domaine;
        TypeDomaine Attendu;
    } cas[] = {{0, semaines1a41}, {horsAnnee, semaines1a41}, {uint64_t(semaines3a5.Image()), semaines3a5}};
    std::vector<QByteArray> records;
    // Idents run from 1 to 3 while the index runs from 0 to 2, hence the i + 1 here and in the
    // lookup below. The names S0 to S2 tie a row to its case.
    for (uint32_t i = 0; i < std::size(cas); ++i)
        records.push_back(EncoderDisposition(statut, {{u"Ident"_qs, i + 1},
                                                      {u"Nom"_qs, u"S%1"_qs.arg(i)},
                                                      {u"Quotite"_qs, 100},
                                                      {u"MaxT1ParCycle"_qs, 7},
                                                      {u"Bas"_qs, uint32_t(cas[i].Domaine)},
                                                      {u"Haut"_qs, uint32_t(cas[i].Domaine >> 32)}}));
    Ouvrir({7, 0, 0});
    ASSERT_EQ(test::LireNetTableEssai(Table(u"STATUTPROFESSEUR"_qs), test::TableAncienneEssai(3, records)),
              QStringList());
    for (uint32_t i = 0; i < std::size(cas); ++i) {
        const auto s = Lu<TXiStatutProfesseur, TypeStatutProfesseur>(i + 1);
        // The images are compared, so a stray bit outside the year left in the domain would fail
        // the second case.
        EXPECT_EQ(s.DomaineApplication.Image(), cas[i].Attendu.Image()) << i;
        EXPECT_EQ(s.Nom.VersChaine(), u"S%1"_qs.arg(i));
        EXPECT_EQ(s.MaxT1ParCycle, 7);
    }
}

TEST_F(NetRelationsRessource, CostRelationsTakeNullsAndQuotaColumnsFollowTheWeeks) {
    Ouvrir({10, 0, 2});
    TStructureTable cout(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    // The empty map gives no tables for foreign keys to point at; the columns can be checked
    // without them.
    ASSERT_TRUE(Table(u"RELATIONCOUTPROFESSEUR"_qs).DeclarerStructureSQL({}, cout));
    // Starts at 1 to leave out the row's own ident. The remaining columns are the optional
    // references, which must accept NULL.
    for (int32_t i = 1; i < cout.NombreChamps(); ++i)
        EXPECT_FALSE(cout.GetChampDepuisIndex(i)->NullInterdit())
            << cout.GetChampDepuisIndex(i)->Nom().toStdString();

    TStructureTable quotites(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"QUOTITEPROF"_qs).DeclarerStructureSQL({}, quotites));
    // The ident, the teacher and 52 weeks make 54 columns. Week w therefore stands at index w + 1:
    // week 1 at 2 and week 52 at 53.
    ASSERT_EQ(quotites.NombreChamps(), 54);
    EXPECT_EQ(quotites.GetChampDepuisIndex(2)->Nom(), u"QUOTITES1"_qs);
    EXPECT_EQ(quotites.GetChampDepuisIndex(53)->Nom(), u"QUOTITES52"_qs);
    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(quotites);
    TypeNetQuotitesProfesseur n;
    // A different value for each week, 10 for the first and 520 for the last, so a shift by one
    // column would change the text read below.
    for (int k = 0; k < 52; ++k) n.Quotites[size_t(k)] = (k + 1) * 10;
    Table(u"QUOTITEPROF"_qs).RemplirLigneSQL(champs, &n);
    // The value is read through the structure although the row was filled through the dictionary:
    // both lead to the same column objects.
    EXPECT_EQ(quotites.GetChampDepuisIndex(2)->GetValeur(), u"10"_qs);
    EXPECT_EQ(quotites.GetChampDepuisIndex(53)->GetValeur(), u"520"_qs);
}

TEST_F(NetRelationsRessource, LinkTablesDescribeTheirPairOfReferences) {
    Ouvrir({10, 0, 2});
    // Holds what differs between the four link tables: the table name, the second reference column
    // and the index. The remaining checks are common to them.
    struct Cas {
        const char16_t* Tag;
        const char16_t* Table;
        const char16_t* Colonne2;
        const char16_t* Index;
    } cas[] = {{u"RELATIONRESSOURCES", u"ORV_REL_RESSOURCES", u"IDENTRESSOURCE2", u"IX_ORV_REL_RESSOURCES"},
               {u"RELATIONRESSOURCEPARTITION", u"ORV_REL_RESSOURCEPARTITION", u"IDENTPARTITION",
                u"IX_ORV_REL_RESSPARTITION"},
               {u"RELPROFDIPLOME", u"ORV_REL_PROFESSEURDIPLOME", u"IDENTNUMERODIPLOME",
                u"IX_ORV_REL_PROFESSEURDIPL"},
               {u"LIENSPARTIE", u"ORV_LIENSPARTIE", u"IDENTRESSOURCE2", u"IX_ORV_LIENSPARTIE"}};
    for (const Cas& c : cas) {
        const QString tag = QString::fromUtf16(c.Tag);
        SCOPED_TRACE(tag.toStdString());
        // A fresh structure for each case, so that columns and indexes of the previous table are
        // not counted.
        TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
        ASSERT_TRUE(Table(tag).DeclarerStructureSQL({}, t));
        EXPECT_EQ(t.NomTable(), QString::fromUtf16(c.Table));
        ASSERT_EQ(t.NombreChamps(), 3);
        EXPECT_EQ(t.GetChampDepuisIndex(2)->Nom(), QString::fromUtf16(c.Colonne2));
        // Unlike the cost relations, these links make no sense with one side missing, so the
        // reference refuses NULL.
        EXPECT_TRUE(t.GetChampDepuisIndex(2)->NullInterdit());
        EXPECT_EQ(t.GetIndex(0)->Nom(), QString::fromUtf16(c.Index));
        EXPECT_TRUE(t.GetIndex(0)->Unique());
        TDictionnaireStructureChamp champs;
        champs.AjouterColonnes(t);
        // Three different values reveal a swap: the ident must receive 5 and the second reference
        // 7.
        const uint32_t net[3] = {5, 6, 7};  // each of these records is three Cardinals
        Table(tag).RemplirLigneSQL(champs, net);
        EXPECT_EQ(t.GetChampDepuisIndex(0)->GetValeur(), u"5"_qs);
        EXPECT_EQ(t.GetChampDepuisIndex(2)->GetValeur(), u"7"_qs);
    }
}

TEST_F(NetRelationsRessource, InitialStatusesAreLookedUpAndJournalledWithoutTheirService) {
    TypeStatutProfesseur peg;
    peg.Nom = u"PEG"_qs;
    // A quota unlike an ordinary one marks this status as the one that was there before, so
    // replacing it would be noticed below.
    peg.Quotite = 1;
    const uint32_t numeroPeg = Xi<TXiStatutProfesseur>().AjouterArticle(peg);
    Ouvrir({7, 5, 0});
    auto& statuts = Xi<TXiStatutProfesseur>();
    QStringList journal;
    // The tracer is shared and the handler holds a reference to the local journal. It must be
    // removed before the test ends, or a later trace would write into a list that no longer
    // exists.
    TraceurParDefaut()->SetOnTraceChangeEvent(
        [&journal](TCustomTraceur*, const QString& s) { journal << s; });
    Base->CreerArticlesInitiaux(statuts.ClasseTable(), true);
    // Copied before the list is cleared, so that the messages of the two calls can be counted
    // apart.
    const QStringList mode1 = journal;
    journal.clear();
    Base->CreerArticlesInitiaux(statuts.ClasseTable(), false);
    TraceurParDefaut()->SetOnTraceChangeEvent({});

    // "PEG" kept with its own quota; the five others missing, 0 among the initial statuses.
    EXPECT_EQ(statuts.NombreArticles(), 1);
    EXPECT_EQ((Lu<TXiStatutProfesseur, TypeStatutProfesseur>(IdentDe(statuts, numeroPeg)).Quotite), 1);
    EXPECT_TRUE(statuts.StatutsInitiaux().Contains(numeroPeg));
    EXPECT_TRUE(statuts.StatutsInitiaux().Contains(0));
    EXPECT_EQ(mode1.filter(u"non créé"_qs).size(), 0);
    EXPECT_EQ(journal.filter(u"non créé"_qs).size(), 5);
    EXPECT_EQ(journal.filter(u"par défaut"_qs).size(), 1);
}

// Before 8.0.0 the party was a group's name or a user's encrypted login.
TEST_F(NetRelationsRessource, AnOldProtectionFindsItsPartyAndRefusesAnUnknownGenre) {
    // The group must exist before the old record is read, because that record knows it only by
    // name.
    TypeCopieGroupeUtilisateur jury{0, 0, u"Jury"_qs};
    const uint32_t numeroJury = Xi<TXiCopieGroupeUtilisateur>().AjouterArticle(jury);
    const uint32_t salle = IdentDe(Xi<TXiRessource>(), Salle);
    Ouvrir({7, 5, 0});
    // Ident, resource genre, resource and party genre take 10 bytes. The name follows and zeros
    // fill the record to 46, which leaves 36 bytes for it.
    const auto ancien = [&](uint32_t AIdent, uint8_t AGenre, const QByteArray& ANom) {
        QByteArray o = test::TEcrivainFormesAnciennes()
                           .Cardinal(AIdent)
                           .Octet(uint8_t(TypeGenreRessource::Salle))
                           .Cardinal(salle)
                           .Octet(AGenre)
                           .Octets();
        o.append(ANom);
        o.append(46 - o.size(), '\0');
        return o;
    };
    // The byte 04 is the length of the group name, followed by its four letters. Party genre 0
    // makes the reader look for a group.
    EXPECT_EQ(test::LireNetTableEssai(Table(u"PROTECTIONRESSOURCE"_qs),
                                      test::TableAncienneEssai(3, {ancien(3, 0, QByteArray("\x04Jury"))})),
              QStringList());
    const auto p = Lu<TXiProtectionRessource, TypeProtectionRessource>(3);
    EXPECT_EQ(p.GenreRessource, TypeGenreRessource::Salle);
    EXPECT_EQ(p.NumeroRessource, Salle);
    EXPECT_EQ(p.Administre.Genre, TypeGenreAdministre::Grp);
    // The name was turned back into the number of the copy added above, as the current form would
    // give it.
    EXPECT_EQ(p.Administre.NumeroAdministre, numeroJury);

    // Party genre 2 lies outside the enumeration. It must give one error naming the value, not be
    // taken for a user or a group.
    const QStringList erreurs = test::LireNetTableEssai(Table(u"PROTECTIONRESSOURCE"_qs),
                                                        test::TableAncienneEssai(4, {ancien(4, 2, {})}));
    EXPECT_EQ(erreurs.filter(u"Valeur hors bornes TypeGenreAdministre (2)"_qs).size(), 1)
        << erreurs.join(u'|').toStdString();
}

TEST_F(NetRelationsRessource, ProtectionAndAvailabilityRowsNameTheirResource) {
    Ouvrir({10, 0, 2});
    TStructureTable ressources(TypeFormatSpecifiqueSQL::FSSQL_Aucun),
        copies(TypeFormatSpecifiqueSQL::FSSQL_Aucun), groupes(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    // The targets need only their IDENT column for the foreign keys to refer to.
    for (TStructureTable* r : {&ressources, &copies, &groupes})
        r->AjouterChamp<TStructureChampCardinal>(u"IDENT"_qs);
    // The keys of this map are the class names of the record tables, by which a form asks for the
    // structure it refers to.
    const TypeStructuresTables structures{{u"TXiRessource"_qs, &ressources},
                                          {u"TXiCopieUtilisateur"_qs, &copies},
                                          {u"TXiCopieGroupeUtilisateur"_qs, &groupes}};

    TStructureTable p(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"PROTECTIONRESSOURCE"_qs).DeclarerStructureSQL(structures, p));
    EXPECT_EQ(p.NomTable(), u"ORV_PROTECTIONRESSOURCE"_qs);
    // The six columns are the ident, the resource's genre and ident, then the party's genre with
    // one column for a user and one for a group.
    ASSERT_EQ(p.NombreChamps(), 6);
    EXPECT_EQ(p.GetChampDepuisIndex(1)->Nom(), u"GENRERESSOURCE"_qs);
    EXPECT_TRUE(p.GetChampDepuisIndex(1)->NullInterdit());
    EXPECT_EQ(p.GetChampDepuisIndex(2)->Nom(), u"IDENTRESSOURCE"_qs);
    ASSERT_EQ(p.NombreContraintesFK(), 3);
    // cles and cibles go together by index, in the order in which the constraints are declared.
    const char16_t* cles[] = {u"FK_PROTECTIONRESS_RESSOURCE", u"FK_PROTECTIONRESS_USER",
                              u"FK_PROTECTIONRESS_GRPUSER"};
    TStructureTable* cibles[] = {&ressources, &copies, &groupes};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(p.GetContrainteFK(i)->Nom(), QString::fromUtf16(cles[i]));
        EXPECT_EQ(p.GetContrainteFK(i)->TableFK(), cibles[i]);
    }
    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(p);
    TypeNetProtectionRessource np;
    // The net record holds the genre as a byte, while the SQL column receives its name as quoted
    // text.
    np.GenreRessource = uint8_t(TypeGenreRessource::Salle);
    np.IdentRessource = 9;
    // A party fills only the column of its own genre: user 12 goes to the user column, and the
    // group column must say NULL.
    np.NetAdministre = {TypeGenreAdministre::User, 12};
    Table(u"PROTECTIONRESSOURCE"_qs).RemplirLigneSQL(champs, &np);
    EXPECT_EQ(champs.GetItem(u"GENRERESSOURCE"_qs)->GetValeur(), u"'Salle'"_qs);
    EXPECT_EQ(champs.GetItem(u"GENREADMINISTRE"_qs)->GetValeur(), u"'Utilisateur'"_qs);
    EXPECT_EQ(champs.GetItem(u"IDENTUTILISATEUR"_qs)->GetValeur(), u"12"_qs);
    EXPECT_EQ(champs.GetItem(u"IDENTGROUPE"_qs)->GetValeur(), u"NULL"_qs);

    TStructureTable d(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"DISPONIBILITERESSOURCE"_qs).DeclarerStructureSQL(structures, d));
    EXPECT_EQ(d.NomTable(), u"ORV_DISPONIBILITERESSOURCE"_qs);
    EXPECT_EQ(d.ContraintePK()->Nom(), u"PK_ORV_DISPONIBILITERESSOURCE"_qs);
    ASSERT_EQ(d.NombreContraintesFK(), 1);
    EXPECT_EQ(d.GetContrainteFK(0)->Nom(), u"FK_DISPONIBILITERESSOURCERESS"_qs);
    // The availability record names its owner only as IDENTARTICLE; this key is what ties that
    // column to the resources.
    EXPECT_EQ(d.GetContrainteFK(0)->TableFK(), &ressources);
    TDictionnaireStructureChamp champsD;
    champsD.AjouterColonnes(d);
    TypeNetDisponibilite nd;
    nd.IdentArticle = 4;
    // A genre other than the default choice of the earlier tests, so the written text has to come
    // from the record.
    nd.Genre = TypeGenreDisponibilite::GRVoeu;
    Table(u"DISPONIBILITERESSOURCE"_qs).RemplirLigneSQL(champsD, &nd);
    EXPECT_EQ(champsD.GetItem(u"GENRE"_qs)->GetValeur(), u"'GRVoeu'"_qs);
    EXPECT_EQ(champsD.GetItem(u"IDENTARTICLE"_qs)->GetValeur(), u"4"_qs);
}

// The relation tables' keys point at the tables they name, found by record-table class.
TEST_F(NetRelationsRessource, ForeignKeysFindTheTablesTheyReference) {
    Ouvrir({10, 0, 2});
    TStructureTable ressources(TypeFormatSpecifiqueSQL::FSSQL_Aucun),
        personnel(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    for (TStructureTable* r : {&ressources, &personnel})
        r->AjouterChamp<TStructureChampCardinal>(u"IDENT"_qs);
    // Two different targets are offered, so the order of the constraints below shows that each key
    // picked its own table by class name.
    const TypeStructuresTables structures{{u"TXiRessource"_qs, &ressources},
                                          {u"TXiPersonnel"_qs, &personnel}};
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"RELATIONLOGISTICIENSALLE"_qs).DeclarerStructureSQL(structures, t));
    ASSERT_EQ(t.NombreContraintesFK(), 2);
    // The staff reference is declared before the room, which is found among the resources.
    EXPECT_EQ(t.GetContrainteFK(0)->TableFK(), &personnel);
    EXPECT_EQ(t.GetContrainteFK(1)->TableFK(), &ressources);
}

// A genre outside the enumeration writes the empty text, by name and through the row plan
// alike, not the genre of the row before.
TEST_F(NetRelationsRessource, AStudentLinkOfAnUnknownGenreWritesAnEmptyGenre) {
    Ouvrir({10, 0, 2});
    // The genre column of AForme filled by name for a room's row, then for a row of an unknown genre.
    const auto genresParNom = [](TNetXiOV& AForme, TStructureTable& ATable, auto ASalle) {
        decltype(ASalle) inconnu;
        ASalle.GenreRessource = uint8_t(TypeGenreRessource::Salle);
        // 200 is outside the enumeration, so there is no name for it.
        inconnu.GenreRessource = 200;
        TDictionnaireStructureChamp champs;
        // One dictionary serves both rows on purpose: if the second row left the column alone, it
        // would still say Salle.
        champs.AjouterColonnes(ATable);
        std::vector<QString> genres;
        for (const auto* n : {&ASalle, &inconnu}) {
            // Announces a new row before it is filled, as is needed when the same columns are used
            // again.
            champs.DebutLigne();
            AForme.RemplirLigneSQL(champs, n);
            genres.push_back(champs.GetItem(u"GENRERESSOURCE"_qs)->GetValeur());
        }
        return genres;
    };
    // The second value is a quoted empty text, which is not the same as NULL.
    const std::vector<QString> attendus{u"'Salle'"_qs, u"''"_qs};

    TNetXiOV& forme = Table(u"RelationRessourceEleve"_qs);
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(forme.DeclarerStructureSQL({}, t));
    EXPECT_EQ(genresParNom(forme, t, TypeNetRelationRessourceEleve{}), attendus);

    TypeNetRelationRessourceEleve salle, inconnu;
    salle.GenreRessource = uint8_t(TypeGenreRessource::Salle);
    inconnu.GenreRessource = 200;
    // The declared description is what the row plan is built from; a form without one could not
    // take this second path.
    const TDescriptionSQLDeclaree* ligne = forme.LigneSQLDeclaree();
    ASSERT_NE(ligne, nullptr);
    // The plan reads straight from the record's memory: for each declared column it gets the
    // offset, the function that fills it and the text setting.
    TPlanLigneSQL plan(t);
    for (const forme::TColonneDeclaree& c : ligne->Colonnes)
        plan.Lire(t.GetChampDepuisNom(QString::fromUtf16(c.Nom)), c.Decalage,
                  TPlanLigneSQL::TypeValeur::Autre, c.Remplir, c.Texte);
    TOctetsSQL octets;
    // The room's row is written only to leave its genre behind in the plan. The bytes are then
    // cleared, so the search below sees the second row alone.
    plan.Ajouter(octets, &salle);
    octets.clear();
    plan.Ajouter(octets, &inconnu);
    // The row begins with ident 0, the empty genre and an unset resource reference written as
    // NULL.
    EXPECT_NE(octets.Vue().find("(0, '', NULL"), std::string::npos) << octets.Vue();

    // A protection's genre column is filled the same way.
    TNetXiOV& protections = Table(u"PROTECTIONRESSOURCE"_qs);
    TStructureTable tp(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    // Declared without target tables, since only the genre column is looked at.
    ASSERT_TRUE(protections.DeclarerStructureSQL({}, tp));
    EXPECT_EQ(genresParNom(protections, tp, TypeNetProtectionRessource{}), attendus);
}
