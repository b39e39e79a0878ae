// The responsibles' table: how an imported line finds, makes and rewrites a responsible
// through the services, what it counts, the lines the export writes, and a generated
// planning's responsibles carried into an empty copy.
#include <gtest/gtest.h>

#include "exchange/tables/ImportExportParent.h"
#include "exchange/tables/TablesEssai.h"
#include "foundation/settings/FonctionnaliteOV.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/planning/Responsable.h"
#include "model/reference/ListesPersonnes.h"
#include "support/BaseServieVide.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

// Every test starts from its own empty base. Rapport holds the report of the last import only, so
// its counts never add up across two calls of Importer.
class ParentsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(B.Creer()); }
    int Importer(const QStringList& ALignes, bool ASimulation = false) {
        auto import = TImportExport::Creer<TImportParent>(&B.Base());
        // Gives the number of lines accepted, which includes those that found their responsible
        // and had nothing to change.
        const int n = test::ImporterLignes(*import, ALignes, ASimulation);
        Rapport = import->RecupererRapportFinal();
        return n;
    }
    // Makes the starting records through the service, not through an import, so that a test of the
    // import does not depend on it. Fields other than the names and first address line keep their
    // defaults.
    uint32_t Creer(const QString& ANom, const QString& APrenoms, const QString& AAdresse = {}) {
        TypeResponsable r;
        r.Nom = ANom;
        r.Prenoms = APrenoms;
        r.Adresse.Adresse1 = AAdresse;
        TNumero<TXiResponsable> n;
        B.Service<IServiceResponsable>()->CreerSurModele(r, n);
        return uint32_t(n);
    }
    // Compares the surname only and returns a list of its own, so a caller may delete the records
    // while going through it.
    std::vector<uint32_t> Nommes(const QString& ANom) {
        std::vector<uint32_t> r;
        for (const uint32_t n : Table().ListeNumeros())
            if (R(n).Nom == ANom) r.push_back(n);
        return r;
    }
    TXiResponsable& Table() { return B.Table<TXiResponsable>(); }
    const TypeResponsable& R(uint32_t n) { return *Table().GetPointeurArticleExistant(n); }

    test::TBaseServieVide B;
    QString Rapport;
};

TEST_F(ParentsTest, ALineFindsTheOnlyResponsibleOfItsNameAndMakesANewOneOtherwise) {
    struct Cas {
        const char* Nom;
        int Existants;  // responsibles "Martin Paul" before the line
        size_t Apres;
        const char16_t* Rapport;
    };
    const Cas cas[] = {
        {"none: created", 0, 1, u"Un parent a été ajouté"},
        {"one: found and rewritten", 1, 1, u"Un parent a été modifié"},
        {"two: a third one", 2, 3, u"Un parent a été ajouté"},
    };
    // Runs on across the cases: the second uses address 1, the third 2 and 3, so the two homonyms
    // differ by their address.
    int adresse = 0;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Clears what the previous case left, so that Existants is the true number of homonyms
        // before the line.
        for (const uint32_t n : Nommes(u"Martin"_qs)) B.Service<IServiceResponsable>()->Supprimer(n);
        for (int i = 0; i < c.Existants; ++i) Creer(u"Martin"_qs, u"Paul"_qs, QString::number(++adresse));
        // The line gives no address to choose by. With one Martin Paul it rewrites him; with two
        // the name designates neither, and a third is made.
        ASSERT_EQ(Importer({u"Nom;Prenom;Email"_qs, u"Martin;Paul;p@x.fr"_qs}), 1);
        EXPECT_EQ(Nommes(u"Martin"_qs).size(), c.Apres);
        EXPECT_TRUE(Rapport.contains(QString::fromUtf16(c.Rapport))) << Rapport.toStdString();
    }
}

TEST_F(ParentsTest, TwoNewIdenticalLinesCreateOnceThenFindAndAGivenNameAloneChangesNothing) {
    // Both lines are in one import: the second must already see the record the first has just
    // made, and its address replaces the first one.
    ASSERT_EQ(Importer({u"Nom;Prenom;AD1;Fixe"_qs, u"Roux;Marie;1 rue Haute;0102030405"_qs,
                        u"Roux;Marie;2 rue Basse;0102030405"_qs}),
              2);
    const std::vector<uint32_t> roux = Nommes(u"Roux"_qs);
    ASSERT_EQ(roux.size(), 1u);
    EXPECT_EQ(R(roux[0]).Adresse.Adresse1, u"2 rue Basse"_qs);
    EXPECT_TRUE(Rapport.contains(u"Un parent a été ajouté"_qs)) << Rapport.toStdString();
    EXPECT_TRUE(Rapport.contains(u"Un parent a été modifié"_qs)) << Rapport.toStdString();
    // Only the name: accepted, nothing rewritten, nothing counted.
    const TypeResponsable avant = R(roux[0]);
    ASSERT_EQ(Importer({u"Nom;Prenom"_qs, u"Roux;Marie"_qs}), 1);
    EXPECT_EQ(R(roux[0]).Adresse.Adresse1, avant.Adresse.Adresse1);
    // The word stands in both the creation and the modification lines of the report, so its
    // absence rules out both.
    EXPECT_FALSE(Rapport.contains(u"parent"_qs)) << Rapport.toStdString();
}

TEST_F(ParentsTest, AnUnknownCivilityIsCreatedAndTheRecordRewrittenWithIt) {
    const uint32_t r = Creer(u"Durand"_qs, u"Jean"_qs);
    // The count is compared with this one, not with a fixed number, so the test holds whatever
    // civilities a new base starts with.
    const int32_t civilites = B.Table<TXiCivilite>().NombreArticles();
    ASSERT_EQ(Importer({u"Nom;Prenom;Civilite"_qs, u"Durand;Jean;Docteur"_qs}), 1);
    EXPECT_EQ(B.Table<TXiCivilite>().NombreArticles(), civilites + 1);
    // Asserted, since a record left without civility would make the second import below a change
    // and not a repeat.
    ASSERT_NE(R(r).NumeroCivilite, 0u);
    EXPECT_TRUE(Rapport.contains(u"Une civilité a été ajoutée"_qs)) << Rapport.toStdString();
    EXPECT_TRUE(Rapport.contains(u"Un parent a été modifié"_qs)) << Rapport.toStdString();
    // The same civility again: found, nothing to rewrite.
    ASSERT_EQ(Importer({u"Nom;Prenom;Civilite"_qs, u"Durand;Jean;Docteur"_qs}), 1);
    EXPECT_FALSE(Rapport.contains(u"civilité"_qs) || Rapport.contains(u"parent"_qs)) << Rapport.toStdString();
}

TEST_F(ParentsTest, SMSOutsideTheMappingNeverChangesTheConsent) {
    const uint32_t r = Creer(u"Petit"_qs, u"Luc"_qs);
    ASSERT_EQ(Importer({u"Nom;Prenom;Portable;SMS"_qs, u"Petit;Luc;0601020304;1"_qs}), 1);
    // The consent has to be on here, or the check that it is kept further down would pass for
    // nothing.
    ASSERT_TRUE(R(r).SMSAutorise);
    // Another mobile without the SMS column: rewritten, the consent kept.
    ASSERT_EQ(Importer({u"Nom;Prenom;Portable;Courrier"_qs, u"Petit;Luc;0611111111;1"_qs}), 1);
    EXPECT_EQ(R(r).TelephonePortable.Numero, u"0611111111"_qs);
    EXPECT_TRUE(R(r).SMSAutorise);
    // The mail column was in that same line, so one line can change this flag and leave the SMS
    // one alone.
    EXPECT_TRUE(R(r).DestinataireEnvoiInfo);
    // A column that is present with 0 withdraws the consent, where a missing column leaves it.
    ASSERT_EQ(Importer({u"Nom;Prenom;SMS"_qs, u"Petit;Luc;0"_qs}), 1);
    EXPECT_FALSE(R(r).SMSAutorise);
}

TEST_F(ParentsTest, TheItalianVersionKeepsTheProvinceOfALineWithoutOne) {
    SetPaysDistribution(ITALIE);
    // The country is a setting shared by the whole program. The destructor puts France back on
    // every way out, including the early return of a failed ASSERT, so the tests that follow do
    // not run as Italian.
    struct Retour {
        ~Retour() { SetPaysDistribution(FRANCE); }
    } retour;
    const uint32_t r = Creer(u"Rossi"_qs, u"Mario"_qs);
    ASSERT_EQ(Importer({u"Nom;Prenom;Province"_qs, u"Rossi;Mario;MI"_qs}), 1);
    // Kept as a number, so it still holds Milan's province after the later lines rewrite the
    // record.
    const uint32_t milan = R(r).Adresse.NumeroProvince;
    // Were it 0, the check that the province is kept would compare 0 with 0 and pass.
    ASSERT_NE(milan, 0u);
    // The address is rewritten for its town while the line says nothing of the province, which
    // must then come from the existing record.
    ASSERT_EQ(Importer({u"Nom;Prenom;Ville"_qs, u"Rossi;Mario;Milano"_qs}), 1);
    EXPECT_NE(R(r).Adresse.Ville, 0u);
    EXPECT_EQ(R(r).Adresse.NumeroProvince, milan);
    // A province that is given does replace the old one, so the value above was kept for want of a
    // column and not frozen.
    ASSERT_EQ(Importer({u"Nom;Prenom;Province"_qs, u"Rossi;Mario;TO"_qs}), 1);
    EXPECT_NE(R(r).Adresse.NumeroProvince, milan);
    EXPECT_TRUE(test::ExporterTable(B.Base(), TypeExportAsciiAutomatique::teaParents, {u"Province"_qs})
                    .contains(u"TO"_qs));
}

TEST_F(ParentsTest, ADryRunAcceptsEveryLineAndCreatesNothing) {
    // Both lines count as accepted though neither has a record to find, and the table stays empty.
    EXPECT_EQ(Importer({u"Nom;Prenom"_qs, u"Roux;Marie"_qs, u"Petit;Luc"_qs}, true), 2);
    EXPECT_EQ(Table().NombreArticles(), 0);
}

TEST_F(ParentsTest, TheExportNumbersTheResponsiblesInNameOrder) {
    // Roux is imported first and Adam second, so the expected order can only come from sorting.
    // NUMERO is the rank in that order: Adam gets 1.
    ASSERT_EQ(Importer({u"Nom;Prenom;Civilite;CP;Ville;Portable;SMS;Courrier"_qs,
                        u"Roux;Marie;Madame;75001;Paris;0601020304;1;0"_qs, u"Adam;Léo;;;;;0;1"_qs}),
              2);
    // The flags go in as 1 and 0 and come out as O and N, and values never given stay empty
    // between their separators.
    EXPECT_EQ(test::ExporterTable(B.Base(), TypeExportAsciiAutomatique::teaParents,
                                  {u"NUMERO"_qs, u"Civilite"_qs, u"Nom"_qs, u"Prenom"_qs, u"CP"_qs,
                                   u"Ville"_qs, u"Portable"_qs, u"SMS"_qs, u"Courrier"_qs})
                  .toStdString(),
              "NUMERO;CIVILITE;NOM;PRENOM;CP;VILLE;PORTABLE;SMS;COURRIER\r\n"
              "1;;Adam;Léo;;;;N;O\r\n"
              "2;Madame;Roux;Marie;75001;Paris;0601020304;O;N\r\n");
}

// A generated planning's responsibles, exported and imported into an empty copy, export
// the same.
TEST(ParentsAllerRetour, AGeneratedPlanningsResponsiblesExportedIntoAnEmptyCopyExportTheSame) {
    test::TPlanningGenere genere = test::GenererPlanning(test::TDescriptionPlanning::Minuscule(), 1);
    TBaseXiOV& source = *genere.Base;
    // An empty source would make the round trip succeed without carrying anything.
    ASSERT_GT(source.ObjetRequis<TXiResponsable>()->NombreArticles(), 0);
    const QStringList colonnes = {u"Civilite"_qs,  u"Nom"_qs,   u"Prenom"_qs,  u"Profession"_qs,
                                  u"Situation"_qs, u"AD1"_qs,   u"CP"_qs,      u"Ville"_qs,
                                  u"Pays"_qs,      u"Email"_qs, u"Fixe"_qs,    u"Portable"_qs,
                                  u"Bureau"_qs,    u"SMS"_qs,   u"Courrier"_qs};
    const QString texte = test::ExporterTable(source, TypeExportAsciiAutomatique::teaParents, colonnes);
    // The reference file catches a change in the export itself, which the round trip would miss if
    // both exports changed alike.
    EXPECT_TRUE(test::ConformeAuGoldenTable(texte, u"parents.txt"_qs));
    QStringList lignes = texte.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_GT(lignes.size(), 1);
    // The requested names serve as the import's titles. This needs the list to be in the order in
    // which the export writes its columns, or values would land under the wrong field.
    lignes[0] = colonnes.join(u';');
    test::TBaseServieVide copie;
    ASSERT_NO_FATAL_FAILURE(copie.Creer());
    auto import = TImportExport::Creer<TImportParent>(&copie.Base());
    // Every line but the title must be accepted; the comparison that follows then shows that the
    // values, not just the number of lines, came through.
    EXPECT_EQ(test::ImporterLignes(*import, lignes), int(lignes.size()) - 1);
    EXPECT_EQ(
        test::ExporterTable(copie.Base(), TypeExportAsciiAutomatique::teaParents, colonnes).toStdString(),
        texte.toStdString());
}

}  // namespace
}  // namespace orv
