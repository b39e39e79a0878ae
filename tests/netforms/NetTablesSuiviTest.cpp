/*
 * Checks the tables of cancelled courses, their resources, roll calls, student absences and the
 * reasons for them. Helpers put records straight into the base; Ouvrir then selects the version,
 * and a table found by tag writes its rows or reads them, either from bytes it wrote earlier or
 * from older rows built by hand. Several tests depend on more than the tables: the earlier time
 * grid, which is shared state reset after each test, and service doubles that log the creation of
 * initial reasons. Since rows carry idents and records hold numbers, the tests keep converting
 * between the two.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "model/parameters/ParametresTemps.h"
#include "model/planning/Eleve.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/NetTablesSuivi.h"
#include "support/BancFormesNet.h"
#include "support/NetBaseFactice.h"
#include "support/NetTablesEssai.h"
#include "support/ServicesFormesNetFactices.h"

using namespace orv;
using orv::test::TPersonnalisationFactice;

namespace {

// Besides setup, the fixture offers small builders that return the number of the record they add,
// ready to be stored in a record that refers to it.
class NetTablesSuivi : public test::TBancFormesNet {
protected:
    void SetUp() override {
        DeclarerFormesNetSuivi();
        CreerBase();
    }
    void TearDown() override {
        NetBase.reset();
        // The earlier grid lives outside the fixture. Without this reset the doubled grid of the
        // rescaling test would still be in place for the tests that run after it.
        AncienneGrilleHoraire() = TGrilleHoraire();
        for (const char16_t* tag : {u"ANNULATIONCOURS", u"RELATIONANNULATIONCOURSRESSOURCE",
                                    u"MOTIFANNULATION", u"APPEL", u".ABE", u"MOTIFABSENCE"})
            RetirerFormeNetTableOV(QString::fromUtf16(tag));
    }
    uint32_t Eleve(const QString& ANom) {
        TypeEleve e;
        Xi<TXiEleve>().InitialiserArticle(&e);
        e.Nom = ANom;
        return Xi<TXiEleve>().AjouterArticle(e);
    }
    // Turns the number used inside the base into the ident that rows carry. Hand-built rows need
    // the ident; records need the number.
    uint32_t Ident(auto& ATable, uint32_t ANumero) { return ATable.IdentParNumero(ANumero); }
    // Looks for the 60/60 weighting first and adds one if the search returns 0, so several records
    // can ask for it without each adding a row.
    uint32_t Ponderation() {
        if (const uint32_t n = Xi<TXiPonderation>().ChercherFraction(60, 60)) return n;
        TypePonderation p{0, 60, 60};
        return Xi<TXiPonderation>().AjouterArticle(p);
    }
    // Builds a course on numbers the caller already has. The chained assignment calls Ponderation
    // once and gives both weighting fields the same record.
    uint32_t Cours(uint32_t AMatiere, uint32_t ATypologie) {
        TypeCours c;
        Xi<TXiCours>().InitialiserArticle(&c);
        c.NumeroMatiere = AMatiere;
        c.NumeroTypologie = ATypologie;
        c.NumeroPonderation = c.NumeroPonderationT2 = Ponderation();
        return Xi<TXiCours>().AjouterArticle(c);
    }
    // Adds a subject at each call, with no search beforehand as in Ponderation, so a test needing
    // the same subject twice should keep the number.
    uint32_t Matiere() {
        TypeMatiere m;
        Xi<TXiMatiere>().InitialiserArticle(&m);
        m.Libelle = u"Chimie"_qs;
        return Xi<TXiMatiere>().AjouterArticle(m);
    }
    uint32_t Typologie() {
        TypeTypologieCours t;
        Xi<TXiTypologieCours>().InitialiserArticle(&t);
        t.Nom = u"TP"_qs;
        return Xi<TXiTypologieCours>().AjouterArticle(t);
    }
};

}  // namespace

TEST_F(NetTablesSuivi, CurrentRecordsHaveTheirWireSizesAndRoundTrip) {
    // Rows are packed to fixed sizes, and a changed size means that stored data can no longer be
    // read. The current absence takes 53 bytes against 49 before 10.0.0, the current cancellation
    // 57 against 56 before 10.0.1.
    EXPECT_EQ(TailleDeclareeNet<TypeNetAnnulationCours>(), 57);
    EXPECT_EQ(TailleDeclareeNet<TypeNetAnnulationCoursAvant10_0_1>(), 56);
    EXPECT_EQ(TailleDeclareeNet<TypeNetRelationAnnulationCoursRessource>(), 20);
    EXPECT_EQ(TailleDeclareeNet<TypeNetAppel>(), 12);
    EXPECT_EQ(TailleDeclareeNet<TypeNetAbsenceEleve>(), 53);
    EXPECT_EQ(TailleDeclareeNet<TypeNetAbsenceEleveAvant10_0_0>(), 49);
    EXPECT_EQ(TypeInfo<TypeNetAnnulationCours>()->Champs[12].Offset32, 53u);
    // Six 4-byte values take 24 bytes and the settled flag one more, which puts field 7, the
    // reason, at offset 25.
    EXPECT_EQ(TypeInfo<TypeNetAbsenceEleve>()->Champs[7].Offset32, 25u);

    TypeMatiere m;
    Xi<TXiMatiere>().InitialiserArticle(&m);
    m.Libelle = u"Chimie"_qs;
    const uint32_t matiere = Xi<TXiMatiere>().AjouterArticle(m);
    TypeTypologieCours t;
    Xi<TXiTypologieCours>().InitialiserArticle(&t);
    t.Nom = u"TP"_qs;
    const uint32_t typologie = Xi<TXiTypologieCours>().AjouterArticle(t);
    TypeMotifAnnulation ma{0, u"Grève"_qs, true};
    const uint32_t motifAnnulation = Xi<TXiMotifAnnulation>().AjouterArticle(ma);
    TypeCopieUtilisateur u{0, 0, u"Roy"_qs, {}, 0};
    const uint32_t copie = Xi<TXiCopieUtilisateur>().AjouterArticle(u);
    TypeAnnulationCours a;
    Xi<TXiAnnulationCours>().InitialiserArticle(&a);
    a.DomaineAnnulation.AjouterIntervalle(3, 5);
    a.Place = 17;
    a.Duree = 4;
    a.NumeroMatiere = matiere;
    a.NumeroTypologie = typologie;
    a.NumeroPonderation = Ponderation();
    a.NumeroMotifAnnulation = motifAnnulation;
    a.DateAnnulation = 45000.5;
    // The kind and the number go together: Modifiant holds the number of a user copy because the
    // kind says user.
    a.GenreModifiant = TypeGenreModifiant::dmUtilisateur;
    a.Modifiant = copie;
    Xi<TXiAnnulationCours>().AjouterArticle(a);
    TypeMotifAbsence mab;
    Xi<TXiMotifAbsence>().InitialiserArticle(&mab);
    mab.Libelle = u"Maladie"_qs;
    // Three different bytes, so a colour whose components were swapped on the way would not
    // compare equal.
    mab.Couleur = 0x123456;
    // The two flags get opposite values, so reading one in place of the other would fail the test.
    mab.EstParDefaut = true;
    mab.EstJustifie = false;
    const uint32_t motifAbsence = Xi<TXiMotifAbsence>().AjouterArticle(mab);
    TypeAbsenceEleve ab;
    Xi<TXiAbsenceEleve>().InitialiserArticle(&ab);
    ab.SemaineDebut = 4;
    ab.PlaceDebut = 3;
    ab.SemaineFin = 5;
    ab.PlaceFin = 9;
    ab.NumeroEleve = Eleve(u"LEDU"_qs);
    ab.Reglee = true;
    ab.NumeroMotifAbsence = motifAbsence;
    ab.CompteurLettresEnvoyees = 2;
    ab.CompteurSMSEnvoyes = 3;
    Xi<TXiAbsenceEleve>().AjouterArticle(ab);

    Ouvrir({10, 0, 2});
    // Each reason table stands before the table that refers to it, as the reading loop follows
    // this order and must find the reasons in place.
    const QStringList tags{u"MOTIFANNULATION"_qs, u"ANNULATIONCOURS"_qs, u"MOTIFABSENCE"_qs, u".ABE"_qs};
    std::vector<QByteArray> octets;
    for (const QString& tag : tags) octets.push_back(test::EcrireNetTableEssai(Table(tag)));
    // Walks the list backwards, emptying referring tables before the referred. The test sees 4, 3,
    // 2, 1 and the body 3, 2, 1, 0, so the last step is tag 0.
    for (qsizetype i = tags.size(); i-- > 0;) Table(tags[i]).Table()->Vider();
    for (qsizetype i = 0; i < tags.size(); ++i)
        EXPECT_TRUE(test::LireNetTableEssai(Table(tags[i]), octets[size_t(i)]).isEmpty())
            << tags[i].toStdString();

    TypeAnnulationCours al;
    // The record was the first of its table and is looked up again under ident 1, which must have
    // survived the round trip.
    Xi<TXiAnnulationCours>().LireArticle(Xi<TXiAnnulationCours>().NumeroParIdent(1), al);
    EXPECT_EQ(al.DomaineAnnulation, a.DomaineAnnulation);
    EXPECT_EQ(al.Place, 17);
    EXPECT_EQ(al.Duree, 4);
    // No course was set, so the cancellation stands on its subject and course type alone, and that
    // has to read back as 0 without an error.
    EXPECT_EQ(al.NumeroCours, 0u);
    EXPECT_EQ(al.NumeroMatiere, matiere);
    EXPECT_EQ(al.Modifiant, copie);
    // The reasons were emptied and read again, so it is enough that the reference leads somewhere.
    // Subjects and user copies stayed in the base, which is why their numbers are compared
    // exactly.
    EXPECT_NE(al.NumeroMotifAnnulation, 0u);
    EXPECT_EQ(al.DateAnnulation, 45000.5);
    TypeMotifAbsence ml;
    Xi<TXiMotifAbsence>().LireArticle(Xi<TXiMotifAbsence>().NumeroParIdent(1), ml);
    EXPECT_EQ(ml.Couleur, 0x123456u);
    EXPECT_TRUE(ml.EstParDefaut);
    EXPECT_FALSE(ml.EstJustifie);
    TypeAbsenceEleve abl;
    Xi<TXiAbsenceEleve>().LireArticle(Xi<TXiAbsenceEleve>().NumeroParIdent(1), abl);
    EXPECT_EQ(abl.PlaceFin, 9);
    EXPECT_TRUE(abl.Reglee);
    EXPECT_NE(abl.NumeroMotifAbsence, 0u);
    EXPECT_EQ(abl.CompteurSMSEnvoyes, 3);

    // The absence's reason sits at offset 25, after the settled flag.
    TBinaryFormatter f(TEncoding::UTF8(), true);
    Table(u".ABE"_qs).EcrireArticleVersFlux(&abl, 1, &f);
    // Taking the last 53 bytes leaves the row alone, whatever the formatter put before it.
    const QByteArray brut = f.GetStream()->Memoire()->Donnees().right(53);
    EXPECT_EQ(uint8_t(brut[24]), 1);
    // Compares the lowest byte of the little-endian ident, which is enough while the ident stays
    // below 256.
    EXPECT_EQ(uint8_t(brut[25]), Ident(Xi<TXiMotifAbsence>(), abl.NumeroMotifAbsence));
}

TEST_F(NetTablesSuivi, SQLNamesAreThoseOfTheExport) {
    Ouvrir({10, 0, 2});
    // The expected names are spelled out because they do not follow from the tags: the
    // cancellations go to ORV_ANNULCOURSRESS, and one table name is in mixed case. Anything
    // reading the export depends on the exact spelling.
    struct Cas {
        const char16_t* Tag;
        const char16_t* Table;
        const char16_t* Index;  // nullptr: none
        int Colonnes;
    } cas[] = {{u"ANNULATIONCOURS", u"ORV_ANNULCOURSRESS", nullptr, 12},
               {u"RELATIONANNULATIONCOURSRESSOURCE", u"ORV_REL_ANNULCOURSRESS", nullptr, 4},
               {u"MOTIFANNULATION", u"ORV_MotifAnnulation", nullptr, 3},
               {u"APPEL", u"ORV_APPEL", u"IX_ORV_APPEL", 3},
               {u".ABE", u"ORV_ABSENCEETUDIANT", u"IX_ORV_ABSENCETUDIANT", 14},
               {u"MOTIFABSENCE", u"ORV_MOTIFABSENCE", u"IX_ORV_MOTIFABSENCE", 9}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.Tag).toStdString());
        TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
        ASSERT_TRUE(Table(QString::fromUtf16(c.Tag)).DeclarerStructureSQL({}, t));
        EXPECT_EQ(t.NomTable(), QString::fromUtf16(c.Table));
        EXPECT_EQ(t.NombreChamps(), c.Colonnes);
        if (c.Index) {
            ASSERT_NE(t.GetIndex(0), nullptr);
            EXPECT_EQ(t.GetIndex(0)->Nom(), QString::fromUtf16(c.Index));
            // In this family each index listed is a unique one, so the cases need no separate
            // field for it.
            EXPECT_TRUE(t.GetIndex(0)->Unique());
        } else {
            EXPECT_EQ(t.GetIndex(0), nullptr);
        }
    }
    // The cancellation's row: its reason under IDENTMOTIF, the modifier's kind by name.
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"ANNULATIONCOURS"_qs).DeclarerStructureSQL({}, t));
    EXPECT_EQ(t.GetChampDepuisIndex(8)->Nom(), u"IDENTMOTIF"_qs);
    EXPECT_EQ(t.ContraintePK()->Nom(), u"PK_ORV_ANNULCOURSRESS"_qs);
    // champs gives access to the columns of t, so filling the row through it makes the values
    // readable from t.
    TDictionnaireStructureChamp champs;
    champs.AjouterColonnes(t);
    TypeNetAnnulationCours n;
    n.IdentMotifAnnulation = 7;
    n.GenreModifiant = TypeGenreModifiant::dmRessource;
    Table(u"ANNULATIONCOURS"_qs).RemplirLigneSQL(champs, &n);
    EXPECT_EQ(t.GetChampDepuisNom(u"IDENTMOTIF")->GetValeur(), u"7"_qs);
    EXPECT_EQ(t.GetChampDepuisNom(u"GENREMODIFIANT")->GetValeur(), u"'dmRessource'"_qs);
    TStructureTable m(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(Table(u"MOTIFANNULATION"_qs).DeclarerStructureSQL({}, m));
    // The key is in capitals although the table's own name is ORV_MotifAnnulation, so it cannot be
    // derived from the name and is checked on its own.
    EXPECT_EQ(m.ContraintePK()->Nom(), u"PK_ORV_MOTIFANNULATION"_qs);
}

TEST_F(NetTablesSuivi, OlderFormsOfTenZeroZeroReadWithoutCourseAndNarrowTheirWeeks) {
    TypeMatiere m;
    Xi<TXiMatiere>().InitialiserArticle(&m);
    m.Libelle = u"Chimie"_qs;
    // The older rows below are written by hand and refer to records by ident, so the numbers
    // returned here are converted at once.
    const uint32_t identMatiere = Ident(Xi<TXiMatiere>(), Xi<TXiMatiere>().AjouterArticle(m));
    TypeTypologieCours t;
    Xi<TXiTypologieCours>().InitialiserArticle(&t);
    t.Nom = u"TP"_qs;
    const uint32_t identTypologie = Ident(Xi<TXiTypologieCours>(), Xi<TXiTypologieCours>().AjouterArticle(t));
    TypeRessource r;
    Xi<TXiRessource>().InitialiserArticle(&r);
    r.Nom = u"B12"_qs;
    r.Genre = TypeGenreRessource::Salle;
    const uint32_t identRessource = Ident(Xi<TXiRessource>(), Xi<TXiRessource>().AjouterArticle(r));
    Ouvrir({10, 0, 0, 5});

    TypeDomaine semaines;
    semaines.AjouterIntervalle(10, 20);
    test::TEcrivainFormesAnciennes annulation;
    // The 64-bit image of the weeks is written as two 32-bit halves, low half first.
    annulation.Cardinal(1).Cardinal(uint32_t(semaines.Image())).Cardinal(uint32_t(semaines.Image() >> 32));
    annulation.Entier(5).Entier(2).Cardinal(identMatiere).Cardinal(identTypologie).Cardinal(0).Cardinal(0);
    // After 48 bytes come one single-byte value and three filler bytes, so the last 4-byte value
    // starts at offset 52 and the row ends at 56. The filler is non-zero so that taking it for
    // data would be noticed.
    annulation.Cardinal(0).Double(45000).Octet(0).Octet(0xAA).Octet(0xAA).Octet(0xAA).Cardinal(0);
    ASSERT_EQ(annulation.Octets().size(), 56);
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"ANNULATIONCOURS"_qs),
                                        test::TableAncienneEssai(1, {annulation.Octets()}, true))
                    .isEmpty());
    TypeAnnulationCours a;
    Xi<TXiAnnulationCours>().LireArticle(Xi<TXiAnnulationCours>().NumeroParIdent(1), a);
    EXPECT_EQ(a.NumeroCours, 0u);
    EXPECT_EQ(a.DomaineAnnulation, semaines);
    EXPECT_EQ(a.Place, 5);

    // A relation keeps the weeks it shares with its cancellation; one whose cancellation
    // is missing is dropped alone, with its error, and the others are read.
    const auto relation = [&](uint32_t AIdent, uint32_t AAnnulation, TypeDomaine ADomaine) {
        test::TEcrivainFormesAnciennes e;
        e.Cardinal(AIdent).Cardinal(AAnnulation).Cardinal(identRessource);
        e.Cardinal(uint32_t(ADomaine.Image())).Cardinal(uint32_t(uint64_t(ADomaine.Image()) >> 32));
        return e.Octets();
    };
    // An image of -1 has all 64 bits set, so what remains after reading is exactly the weeks of
    // the cancellation.
    TypeDomaine large = TypeDomaine::DepuisImage(-1);
    const QStringList erreurs = test::LireNetTableEssai(
        Table(u"RELATIONANNULATIONCOURSRESSOURCE"_qs),
        test::TableAncienneEssai(
            3, {relation(1, 1, large), relation(2, 9, large), relation(3, 1, TypeDomaine())}, true));
    EXPECT_FALSE(erreurs.isEmpty());
    auto& relations = Xi<TXiRelationAnnulationCoursRessource>();
    EXPECT_EQ(relations.NombreArticles(), 2);
    // An ident that the table does not hold gives number 0, which confirms that row 2 is the one
    // left out.
    EXPECT_EQ(relations.NumeroParIdent(2), 0u);
    TypeRelationAnnulationCoursRessource rl;
    relations.LireArticle(relations.NumeroParIdent(1), rl);
    EXPECT_EQ(rl.DomaineRelation, semaines);
    EXPECT_EQ(rl.DomaineRelation.Image(), semaines.Image());

    // A reason of absence with one letter and one SMS template, for the student.
    test::TEcrivainFormesAnciennes motif;
    // Just the second of the two flags is true, so EstJustifie reading true below depends on their
    // order. The zeros are template references that name nothing and must raise no error.
    motif.Cardinal(1)
        .Cardinal(0x00FF00)
        .Chaine(u"Malade"_qs)
        .Booleen(false)
        .Booleen(true)
        .Cardinal(0)
        .Cardinal(0);
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"MOTIFABSENCE"_qs),
                                        test::TableAncienneEssai(1, {motif.Octets()}, true))
                    .isEmpty());
    TypeMotifAbsence ma;
    Xi<TXiMotifAbsence>().LireArticle(Xi<TXiMotifAbsence>().NumeroParIdent(1), ma);
    EXPECT_EQ(ma.Libelle, u"Malade"_qs);
    EXPECT_TRUE(ma.EstJustifie);
    EXPECT_EQ(ma.LettreTypeResponsable, 0u);
}

// Rows of this version carry no reason. Reading them first has the initial reasons created through
// the service, then gives each absence the justified or the unjustified one according to its
// settled flag.
TEST_F(NetTablesSuivi, NineXAbsencesGetTheElevenReasonsThenJustifiedOrNot) {
    const uint32_t identEleve = Ident(Xi<TXiEleve>(), Eleve(u"LEDU"_qs));
    Ouvrir({9, 5, 0});
    test::TListeServicesFormesNetFactices services;
    // Has to come before the absences are read, as the creation of reasons goes through these
    // services and is checked from their log.
    services.Servir(*Base);
    const auto absence = [&](uint32_t AIdent, bool AReglee) {
        test::TEcrivainFormesAnciennes e;
        // The varying values keep the two absences apart: ident 1 runs from 1 to 2 and ident 2
        // from 2 to 3. Six 4-byte values, one flag and six more 4-byte values make 49 bytes.
        e.Cardinal(AIdent).Cardinal(3).Cardinal(AIdent).Cardinal(3).Cardinal(AIdent + 1).Cardinal(identEleve);
        e.Booleen(AReglee).Cardinal(0).Cardinal(0).Cardinal(0).Cardinal(0).Entier(0).Entier(0);
        return e.Octets();
    };
    ASSERT_EQ(absence(1, true).size(), 49);
    EXPECT_TRUE(
        test::LireNetTableEssai(Table(u".ABE"_qs),
                                test::TableAncienneEssai(2, {absence(1, true), absence(2, false)}, true))
            .isEmpty());
    // The expected log is rebuilt from the list of initial reasons, in its order. Colours are
    // padded to six hexadecimal digits and flags appear as 0 or 1, as in "c0c0c0 0 1".
    QStringList attendus;
    for (const TypeMotifAbsenceInitial& i : MotifsAbsenceInitiaux())
        attendus << u"MotifAbsence.CreerSurModele %1 %2 %3 %4"_qs.arg(QString::fromUtf16(i.Libelle))
                        .arg(i.Couleur, 6, 16, QChar(u'0'))
                        .arg(i.EstJustifie)
                        .arg(i.EstParDefaut);
    EXPECT_EQ(services->Appels, attendus);
    // The log was compared with a list built from the same source, so the count and both ends are
    // pinned here by literal values.
    ASSERT_EQ(attendus.size(), 11);
    EXPECT_EQ(attendus.first(), u"MotifAbsence.CreerSurModele Motif non encore connu c0c0c0 0 1"_qs);
    EXPECT_EQ(attendus.last(), u"MotifAbsence.CreerSurModele Injustifié 8080ff 0 0"_qs);
    auto& motifs = Xi<TXiMotifAbsence>();
    auto& absences = Xi<TXiAbsenceEleve>();
    TypeAbsenceEleve reglee, autre;
    absences.LireArticle(absences.NumeroParIdent(1), reglee);
    absences.LireArticle(absences.NumeroParIdent(2), autre);
    EXPECT_EQ(reglee.NumeroMotifAbsence, motifs.GetMotifJustifie());
    EXPECT_EQ(autre.NumeroMotifAbsence, motifs.GetMotifInjustifie());
    EXPECT_NE(reglee.NumeroMotifAbsence, autre.NumeroMotifAbsence);

    // A table that holds reasons gets none.
    services->Appels.clear();
    Base->CreerArticlesInitiaux(motifs.ClasseTable(), false);
    EXPECT_TRUE(services->Appels.isEmpty());
}

TEST_F(NetTablesSuivi, UnderTheTimeGridOptionSlotsRescaleAndAnAbsenceOffTheGridIsDropped) {
    const auto& temps = *Base->Objet<TParametresTemps>();
    const TGrilleHoraire nouvelle = TGrilleHoraire::DepuisParametres(temps);
    // These bounds make the numbers below valid: with at least 8 new slots a day the earlier day
    // has at least 16, so slot 8 falls within its first day.
    ASSERT_GT(nouvelle.PlacesParHeure, 0);
    ASSERT_GE(nouvelle.PlacesParJour, 8);
    // Written with twice the places an hour over as many hours a day: a slot of 4 places
    // at 4 an hour lasts 2 places at 2 an hour.
    AncienneGrilleHoraire() = TGrilleHoraire{nouvelle.PlacesParJour * 2, nouvelle.PlacesParHeure * 2,
                                             nouvelle.PlacesParJour * 2 * 7, nouvelle.JoursOuvres};
    TypeMatiere m;
    Xi<TXiMatiere>().InitialiserArticle(&m);
    m.Libelle = u"Chimie"_qs;
    const uint32_t matiere = Xi<TXiMatiere>().AjouterArticle(m);
    TypeTypologieCours t;
    Xi<TXiTypologieCours>().InitialiserArticle(&t);
    t.Nom = u"TP"_qs;
    const uint32_t typologie = Xi<TXiTypologieCours>().AjouterArticle(t);
    TypeAnnulationCours a;
    Xi<TXiAnnulationCours>().InitialiserArticle(&a);
    // On the earlier grid, which has twice the slots an hour, slot 8 and length 4 are expected to
    // become slot 4 and length 2.
    a.Place = 8;  // into the first day
    a.Duree = 4;
    a.NumeroMatiere = matiere;
    a.NumeroTypologie = typologie;
    a.NumeroPonderation = Ponderation();
    Xi<TXiAnnulationCours>().AjouterArticle(a);
    TypeAbsenceEleve dans, hors;
    Xi<TXiAbsenceEleve>().InitialiserArticle(&dans);
    dans.NumeroEleve = Eleve(u"A"_qs);
    dans.SemaineDebut = dans.SemaineFin = 3;
    dans.PlaceDebut = 0;
    dans.PlaceFin = 4;
    hors = dans;
    hors.NumeroEleve = Eleve(u"B"_qs);
    // With 16 slots a day the earlier week ends at slot 111 and this gives 113, past its end, so
    // it has no counterpart on the new grid.
    hors.PlaceDebut = AncienneGrilleHoraire().PlacesParJour * 7 + 1;  // a day the week has no more
    hors.PlaceFin = hors.PlaceDebut + 1;
    Xi<TXiAbsenceEleve>().AjouterArticle(dans);
    Xi<TXiAbsenceEleve>().AjouterArticle(hors);
    Ouvrir({10, 0, 2});
    // Both tables are written before the second Ouvrir, so the bytes hold slots of the earlier
    // grid.
    const QByteArray annulations = test::EcrireNetTableEssai(Table(u"ANNULATIONCOURS"_qs));
    const QByteArray absences = test::EcrireNetTableEssai(Table(u".ABE"_qs));
    Xi<TXiAnnulationCours>().Vider();
    Xi<TXiAbsenceEleve>().Vider();

    // Same version, opened again with one more argument; the rows just written are now read with
    // their slots rescaled.
    Ouvrir({10, 0, 2}, 0x40);
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"ANNULATIONCOURS"_qs), annulations).isEmpty());
    TypeAnnulationCours al;
    Xi<TXiAnnulationCours>().LireArticle(Xi<TXiAnnulationCours>().NumeroParIdent(1), al);
    EXPECT_EQ(al.Duree, 2);
    EXPECT_EQ(al.Place, 4);  // the same time of the same day
    // Exactly one error, for the absence off the grid; the other row is still read, so one bad
    // slot does not lose the table.
    EXPECT_EQ(test::LireNetTableEssai(Table(u".ABE"_qs), absences).filter(u"Absence hors grille"_qs).size(),
              1);
    EXPECT_EQ(Xi<TXiAbsenceEleve>().NombreArticles(), 1);
}

TEST_F(NetTablesSuivi, OneDefaultCancellationReasonInModeZeroAndItsCreationThroughTheService) {
    auto& motifs = Xi<TXiMotifAnnulation>();
    TypeMotifAnnulation a{0, u"Grève"_qs, true}, b{0, u"Neige"_qs, true};
    const uint32_t na = motifs.AjouterArticle(a);
    const uint32_t nb = motifs.AjouterArticle(b);
    Ouvrir({10, 0, 2});
    // Reads the record afresh at each call, since the checks are about what CreerArticlesInitiaux
    // has changed in the table.
    const auto estDefaut = [&](uint32_t n) {
        TypeMotifAnnulation m;
        motifs.LireArticle(n, m);
        return m.EstDefaut;
    };
    // With true both defaults are left as they are. With false the first one stays and the second
    // loses its flag.
    Base->CreerArticlesInitiaux(motifs.ClasseTable(), true);
    EXPECT_TRUE(estDefaut(na) && estDefaut(nb));
    Base->CreerArticlesInitiaux(motifs.ClasseTable(), false);
    EXPECT_TRUE(estDefaut(na));
    EXPECT_FALSE(estDefaut(nb));

    // None at all: "Annulation" is made, default, through the service, in mode 0 only.
    motifs.Vider();
    test::TListeServicesFormesNetFactices services;
    services.Servir(*Base);
    Base->CreerArticlesInitiaux(motifs.ClasseTable(), true);
    EXPECT_TRUE(services->Appels.isEmpty());
    Base->CreerArticlesInitiaux(motifs.ClasseTable(), false);
    // One call in all, logged by the run with false. The final 1 is the default flag, and the next
    // line confirms that the table now has a default reason.
    EXPECT_EQ(services->Appels, QStringList{u"MotifAnnulation.Creer Annulation 1"_qs});
    EXPECT_NE(motifs.GetMotifParDefaut(), 0u);
}

TEST_F(NetTablesSuivi, ASecondRollCallForTheSameCourseAndWeekIsADuplicate) {
    const uint32_t cours = Cours(Matiere(), Typologie());
    TypeAppel a{0, cours, 12};
    Xi<TXiAppel>().AjouterArticle(a);
    Ouvrir({10, 0, 2});
    // The bytes are taken while the table holds one roll call, before the duplicate is tried.
    const QByteArray octets = test::EcrireNetTableEssai(Table(u"APPEL"_qs));
    TypeAppel b{0, cours, 12};
    // Course and week together identify a roll call, so a separate record with the same pair is
    // refused by an exception.
    EXPECT_ANY_THROW(Xi<TXiAppel>().AjouterArticle(b));
    // The stored row has the same course and week as the one in the table, which must therefore be
    // emptied first or the reading would meet the duplicate itself.
    Xi<TXiAppel>().Vider();
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"APPEL"_qs), octets).isEmpty());
    // The search by course and week and the search by ident must lead to the same record, which
    // shows that both were restored by the reading.
    EXPECT_EQ(Xi<TXiAppel>().AppelDuCoursEnSemaine(cours, 12), Xi<TXiAppel>().NumeroParIdent(1));
}
