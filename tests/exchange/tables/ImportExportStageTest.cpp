// The internships' three tables: how a line finds or creates its company by name and
// address, its tutor and its internship through the services, the periods text both ways,
// the columns each direction has, and a generated planning's internships carried into an
// empty copy.
#include <gtest/gtest.h>

#include <map>

#include "exchange/tables/ImportExportStage.h"
#include "exchange/tables/TablesEssai.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/settings/FonctionnaliteOV.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Eleve.h"
#include "model/planning/Stage.h"
#include "support/BaseServieVide.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// The three imports share this fixture: Importer takes the import class as its parameter, runs the
// lines on the test's own base B and keeps the report of that run in Rapport. Companies are then
// read back by name, and Eleve supplies the students that internship lines require.
class StagesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(B.Creer()); }
    template <class T>
    int Importer(const QStringList& ALignes) {
        auto import = TImportExport::Creer<T>(&B.Base());
        const int n = test::ImporterLignes(*import, ALignes);
        Rapport = import->RecupererRapportFinal();
        return n;
    }
    int Entreprises(const QStringList& ALignes) { return Importer<TImportEntreprise>(ALignes); }
    // The case is ignored, and the numbers come in the order of ListeNumeros. The company test
    // counts on the latest company being last in that order.
    std::vector<uint32_t> Nommees(const QString& ANom) {
        std::vector<uint32_t> r;
        for (const uint32_t n : B.Table<TXiEntreprise>().ListeNumeros())
            if (E(n).Nom.compare(ANom, Qt::CaseInsensitive) == 0) r.push_back(n);
        return r;
    }
    const TypeEntreprise& E(uint32_t n) { return *B.Table<TXiEntreprise>().GetPointeurArticleExistant(n); }
    // Makes the student through the service and returns its number; the tests compare it with the
    // internship's student or check that it is not 0.
    uint32_t Eleve(const QString& ANom, const QString& APrenom, TDateTime ADate) {
        TNumero<TXiEleve> n;
        B.Service<IServiceEleve>()->Creer(ANom, APrenom, ADate, false, n);
        return uint32_t(n);
    }

    test::TBaseServieVide B;
    QString Rapport;
};

TEST_F(StagesTest, ACompanyIsFoundByNameAndPostalCodeAndMadeWhenNoneMatches) {
    ASSERT_EQ(Entreprises({u"RaisonSoc;E_CP"_qs, u"ACME;75001"_qs}), 1);
    // One company of that name, with another code: a second one.
    ASSERT_EQ(Entreprises({u"RaisonSoc;E_CP"_qs, u"ACME;69001"_qs}), 1);
    ASSERT_EQ(Nommees(u"ACME"_qs).size(), 2u);
    // The second company of that name is the one made with 69001; its number is kept so that the
    // cases can tell it from the first.
    const uint32_t lyon = Nommees(u"ACME"_qs)[1];
    struct Cas {
        const char* Nom;
        QString Ligne;
        size_t Apres;
        uint32_t Trouvee;  // 0: a new one
    };
    // The telephone differs from case to case and serves as a marker: the company that holds it
    // afterwards is the one the line reached.
    const Cas cas[] = {
        {"the second code, another case, finds the second", u"acme;69001;0478000000"_qs, 2, lyon},
        {"a third code makes a third", u"ACME;13001;0491000000"_qs, 3, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        ASSERT_EQ(Entreprises({u"RaisonSoc;E_CP;E_Tel"_qs, c.Ligne}), 1);
        const std::vector<uint32_t> acme = Nommees(u"ACME"_qs);
        EXPECT_EQ(acme.size(), c.Apres);
        // A case without an expected company has just made one, which is then the last of the
        // list.
        const uint32_t cible = c.Trouvee ? c.Trouvee : acme.back();
        EXPECT_EQ(E(cible).TelephoneFixe, c.Ligne.section(u';', 2, 2));
    }
    // The report is that of the last case, the one that makes the third company.
    EXPECT_TRUE(Rapport.contains(u"Une entreprise a été ajoutée"_qs)) << Rapport.toStdString();
}

TEST_F(StagesTest, AnAddressLineAloneMissesACompanyWithACodeAndNoAddressAtAllFindsIt) {
    ASSERT_EQ(Entreprises({u"RaisonSoc;E_CP;E_Ville;E_Adr3"_qs, u"Globex;31000;Toulouse;Bâtiment B"_qs}), 1);
    const uint32_t globex = Nommees(u"Globex"_qs).front();
    // The town is held as a number, so a value other than 0 shows that the line's Toulouse was
    // attached to the address.
    ASSERT_NE(E(globex).Adresse.Ville, 0u);
    // The line gives a first address line and neither code nor town, while the stored company has
    // a code, a town and a third line: they do not match, and a second Globex is made.
    ASSERT_EQ(Entreprises({u"RaisonSoc;E_Adr1"_qs, u"Globex;1 rue Neuve"_qs}), 1);
    EXPECT_EQ(Nommees(u"Globex"_qs).size(), 2u);
    // Nothing of the address: the first of that name, in name order.
    ASSERT_EQ(Entreprises({u"RaisonSoc;E_APE"_qs, u"GLOBEX;6201Z"_qs}), 1);
    EXPECT_EQ(Nommees(u"Globex"_qs).size(), 2u);
    // With the count still at two, this shows that the activity code went to an existing company.
    EXPECT_TRUE(Rapport.contains(u"Une entreprise a été modifiée"_qs)) << Rapport.toStdString();
    // A third line differing only by case, accents and blanks rewrites nothing.
    ASSERT_EQ(Entreprises({u"RaisonSoc;E_CP;E_Ville;E_Adr3"_qs, u"Globex;31000;Toulouse;  batiment b "_qs}),
              1);
    // The stored text keeps its capital, its accent and its spacing: a line judged equal does not
    // overwrite it.
    EXPECT_EQ(E(globex).Adresse.Adresse3, u"Bâtiment B"_qs);
    EXPECT_FALSE(Rapport.contains(u"entreprise"_qs)) << Rapport.toStdString();
}

TEST_F(StagesTest, AnInternshipLineNeedsItsStudentAndMakesCompanyTutorAndInternship) {
    // 6 May 2004, written 06/05/2004 in the lines, day first. The student is looked up with this
    // date as well as both names.
    const TDateTime naissance = EncodeDate(2004, 5, 6);
    const QString entete = u"NomELEVE;PrenomELEVE;DDNELEVE;RaisonSoc;M_NOM;M_PRENOM;SUJET;Dates"_qs;
    // Unknown student: accepted, counted, nothing made.
    ASSERT_EQ(Importer<TImportStagiaire>({entete, u"Inconnu;Jean;06/05/2004;ACME;Roux;Paul;Web;"_qs}), 1);
    EXPECT_TRUE(
        Rapport.contains(u"Une ligne n'a pas pu être importée car l'étudiant n'existe pas dans la base"_qs))
        << Rapport.toStdString();
    // The line named ACME, yet no company exists: an unknown student stops the line before its
    // company is made.
    EXPECT_EQ(B.Table<TXiEntreprise>().NombreArticles(), 0);
    const uint32_t eleve = Eleve(u"Durand"_qs, u"Ana"_qs, naissance);
    // The periods are separated by semicolons, like the fields themselves, so the whole field has
    // to be quoted to be read as one.
    ASSERT_EQ(
        Importer<TImportStagiaire>(
            {entete,
             u"Durand;Ana;06/05/2004;ACME;Roux;Paul;Web;\"du 02/09/13 au 27/09/13; du 03/02/14 au 28/02/14\""_qs}),
        1);
    auto& stages = B.Table<TXiStage>();
    ASSERT_EQ(stages.NombreArticles(), 1);
    const uint32_t stage = stages.ListeNumeros().front();
    const TypeStage& s = *stages.GetPointeurArticleExistant(stage);
    EXPECT_EQ(s.NumeroEtudiant, eleve);
    EXPECT_EQ(s.Sujet, u"Web"_qs);
    // Roux was made by the same line and linked to the internship.
    EXPECT_NE(s.NumeroMaitreDeStage, 0u);
    EXPECT_EQ(B.Table<TXiDatesDeStage>().GetDatesDuStage(stage).size(), 2u);
    // A dash in place of "au": no period read, the dates stay; the same line finds the internship.
    ASSERT_EQ(Importer<TImportStagiaire>(
                  {entete, u"Durand;Ana;06/05/2004;ACME;Roux;Paul;Web;02/09/13 - 27/09/13"_qs}),
              1);
    EXPECT_EQ(stages.NombreArticles(), 1);
    EXPECT_EQ(B.Table<TXiDatesDeStage>().GetDatesDuStage(stage).size(), 2u);
    // The word is absent from the report, so the second line neither added nor modified an
    // internship, although its dates could not be read.
    EXPECT_FALSE(Rapport.contains(u"stage"_qs)) << Rapport.toStdString();
}

TEST_F(StagesTest, ThePeriodsTextLeavesOutWhatStartsBeforeThePlanning) {
    // Each period becomes a pair of start and end dates, and the two-digit year 13 is read as
    // 2013.
    EXPECT_EQ(
        LirePeriodesStage(u"du 02/09/13 au 27/09/13; du 03/02/14 au 28/02/14"_qs),
        (std::vector<std::pair<TDateTime, TDateTime>>{{EncodeDate(2013, 9, 2), EncodeDate(2013, 9, 27)},
                                                      {EncodeDate(2014, 2, 3), EncodeDate(2014, 2, 28)}}));
    EXPECT_TRUE(LirePeriodesStage(u"du 02/09/13 - 27/09/13"_qs).empty());
    ASSERT_NE(Eleve(u"Durand"_qs, u"Ana"_qs, EncodeDate(2004, 5, 6)), 0u);
    ASSERT_EQ(
        Importer<TImportStagiaire>(
            {u"NomELEVE;PrenomELEVE;DDNELEVE;RaisonSoc;M_NOM;M_PRENOM;Dates"_qs,
             u"Durand;Ana;06/05/2004;ACME;Roux;Paul;\"du 01/06/13 au 30/06/13; du 02/09/13 au 27/09/13; "
             u"du 03/02/14 au 28/02/14\""_qs}),
        1);
    // The first date is set after the import, so that the period of June 2013 is already stored
    // when it falls before the planning.
    B.Table<TParametresTemps>().SetPremiereDate(EncodeDate(2013, 9, 1));
    // All three periods are still in the table: leaving one out is the work of the text, not of
    // the storage.
    ASSERT_EQ(B.Table<TXiDatesDeStage>().NombreArticles(), 3);
    ASSERT_EQ(B.Table<TParametresTemps>().PremiereDate(), EncodeDate(2013, 9, 1));
    // The period starting on 01/06/13 is before 01/09/13 and is left out; the two others are
    // written in the form that LirePeriodesStage reads.
    EXPECT_EQ(TextePeriodesStage(B.Base(), B.Table<TXiStage>().ListeNumeros().front()).toStdString(),
              "du 02/09/13 au 27/09/13; du 03/02/14 au 28/02/14");
}

TEST_F(StagesTest, PrefixesAreExportOnlyAndTheProvinceBelongsToTheItalianVersion) {
    struct Cas {
        const char* Nom;
        TypePaysDistribution Pays;
        bool Province;
    };
    for (const Cas& c : {Cas{"France", FRANCE, false}, Cas{"Italy", ITALIE, true}}) {
        SCOPED_TRACE(c.Nom);
        // The country is a setting shared by the whole program, and it has to be in place before
        // the objects are built for their fields to match it.
        SetPaysDistribution(c.Pays);
        auto import = TImportExport::Creer<TImportStagiaire>(&B.Base());
        auto exportation = TImportExport::Creer<TExportStagiaire>(&B.Base());
        for (const char16_t* indicatif : {u"E_Indic", u"R_Indic", u"M_Indic"}) {
            // An empty path means that the object has no field of that name.
            EXPECT_TRUE(import->GetPathChampParNomRef(QString::fromUtf16(indicatif)).isEmpty());
            EXPECT_FALSE(exportation->GetPathChampParNomRef(QString::fromUtf16(indicatif)).isEmpty());
        }
        EXPECT_EQ(!import->GetPathChampParNomRef(u"E_Proc"_qs).isEmpty(), c.Province);
        EXPECT_EQ(!exportation->GetPathChampParNomRef(u"E_Proc"_qs).isEmpty(), c.Province);
    }
    // Puts France back for the tests that run afterwards in the same process. The loop uses no
    // ASSERT, so a failed check does not skip this line.
    SetPaysDistribution(FRANCE);
}

// A generated planning's companies, tutors and internships, exported table by table and
// imported into an empty copy holding its students, export the same.
TEST(StagesAllerRetour, AGeneratedPlanningsInternshipsExportedIntoAnEmptyCopyExportTheSame) {
    test::TPlanningGenere genere = test::GenererPlanning(test::TDescriptionPlanning::Minuscule(), 1);
    TBaseXiOV& source = *genere.Base;
    // Without an internship the last table would compare two bare headers and prove nothing.
    ASSERT_GT(source.ObjetRequis<TXiStage>()->NombreArticles(), 0);
    test::TBaseServieVide copie;
    ASSERT_NO_FATAL_FAILURE(copie.Creer());
    // The periods text leaves out what starts before the first date, so the copy needs the same
    // date to export the same periods.
    copie.Table<TParametresTemps>().SetPremiereDate(source.ObjetRequis<TParametresTemps>()->PremiereDate());
    auto& eleves = *source.ObjetRequis<TXiEleve>();
    // An internship line whose student is unknown is counted but makes nothing, so the students
    // have to exist first, with the names and birth date by which the lines find them.
    for (const uint32_t e : eleves.ListeNumeros()) {
        const TypeEleve& x = *eleves.GetPointeurArticleExistant(e);
        TNumero<TXiEleve> n;
        copie.Service<IServiceEleve>()->Creer(x.Nom, x.Prenom, x.InfoNaissance.Date, false, n);
    }
    // Import is a function that builds the right import for the table on a given base, which lets
    // one loop treat the three classes alike.
    struct Table {
        TypeExportAsciiAutomatique Type;
        const char16_t* Golden;
        QStringList Chemins;
        std::function<std::unique_ptr<TImport>(TBaseXiOV*)> Import;
    };
    // The order matters, as the three imports go into the same copy: companies first, then the
    // tutors who name their company, then the internships, which name both and find them already
    // there.
    const Table tables[] = {
        {TypeExportAsciiAutomatique::teaEntreprise,
         u"entreprises.txt",
         {u"RaisonSoc"_qs, u"E_ACTIVITE"_qs, u"E_Adr1"_qs, u"E_CP"_qs, u"E_Ville"_qs, u"E_Tel"_qs,
          u"RESPONSABLE~R_Nom"_qs},
         [](TBaseXiOV* b) { return TImportExport::Creer<TImportEntreprise>(b); }},
        {TypeExportAsciiAutomatique::teaMaitreDeStage,
         u"maitresdestage.txt",
         {u"M_NOM"_qs, u"M_PRENOM"_qs, u"M_Fonction"_qs, u"M_Mail"_qs, u"RaisonSoc"_qs},
         [](TBaseXiOV* b) { return TImportExport::Creer<TIMportMaitreDeStage>(b); }},
        {TypeExportAsciiAutomatique::teaStage,
         u"stages.txt",
         {u"S_Eleve~NOM_ETU"_qs, u"S_Eleve~PRENOM_ETU"_qs, u"DDNELEVE"_qs, u"ENTREPRISE~RaisonSoc"_qs,
          u"MDS~M_NOM"_qs, u"MDS~M_PRENOM"_qs, u"SUJET"_qs, u"Dates"_qs},
         [](TBaseXiOV* b) { return TImportExport::Creer<TImportStagiaire>(b); }},
    };
    // The export's columns as the imports name their fields.
    const std::map<QString, QString> champs = {
        {u"RAISONSOC"_qs, u"RaisonSoc"_qs},    {u"ACTIVITE"_qs, u"E_ACTIVITE"_qs},
        {u"ENT_ADR1"_qs, u"E_Adr1"_qs},        {u"ENT_CP"_qs, u"E_CP"_qs},
        {u"ENT_VILLE"_qs, u"E_Ville"_qs},      {u"ENT_FIXE"_qs, u"E_Tel"_qs},
        {u"NOMRESP"_qs, u"R_Nom"_qs},          {u"NOMMDS"_qs, u"M_NOM"_qs},
        {u"PRENOMMDS"_qs, u"M_PRENOM"_qs},     {u"FONCTIONMDS"_qs, u"M_Fonction"_qs},
        {u"EMAILMDS"_qs, u"M_Mail"_qs},        {u"NOM_ETU"_qs, u"NomELEVE"_qs},
        {u"PRENOM_ETU"_qs, u"PrenomELEVE"_qs}, {u"DATEDENAIS"_qs, u"DDNELEVE"_qs},
        {u"DATESDUSTAGE"_qs, u"Dates"_qs},     {u"SUJET"_qs, u"SUJET"_qs}};
    for (const Table& t : tables) {
        SCOPED_TRACE(CleTableExportAutomatique(t.Type).toStdString());
        const QString texte = test::ExporterTable(source, t.Type, t.Chemins);
        // Comparing with a stored text as well catches an error that would be the same in both
        // exports and so go unseen in the round trip.
        EXPECT_TRUE(test::ConformeAuGoldenTable(texte, QString::fromUtf16(t.Golden)));
        QStringList lignes = texte.split(u"\r\n"_qs, Qt::SkipEmptyParts);
        ASSERT_GT(lignes.size(), 1);
        QStringList entete = lignes[0].split(u';');
        // Renames each exported column to the import's field, for instance ENT_CP to E_CP; the
        // columns themselves stay in place, so the data lines need no change.
        for (QString& c : entete) {
            // at() throws on a missing key, so a column without an entry stops the test here, with
            // its name in the message.
            ASSERT_TRUE(champs.count(c)) << c.toStdString();
            c = champs.at(c);
        }
        lignes[0] = entete.join(u';');
        auto import = t.Import(&copie.Base());
        EXPECT_EQ(test::ImporterLignes(*import, lignes), int(lignes.size()) - 1);
        // The copy is exported again right after its import, while it holds the students and the
        // tables done so far.
        EXPECT_EQ(test::ExporterTable(copie.Base(), t.Type, t.Chemins).toStdString(), texte.toStdString());
    }
}

}  // namespace
}  // namespace orv
