// The students' table: how an imported line finds, makes and changes a student, its degree
// groups and its responsibles through the services, the lines its export writes, and a
// generated planning's students carried into an empty copy, on an empty served base.
#include <gtest/gtest.h>

#include <QBuffer>

#include "exchange/tables/ImportExportEleve.h"
#include "exchange/tables/TablesEssai.h"
#include "model/interfaces/services/ServicesEleves.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Eleve.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/RelationRessourceEleve.h"
#include "model/planning/Responsable.h"
#include "model/planning/Ressource.h"
#include "support/BaseServieVide.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

using TGenre = TypeGenreRessource;

// The automatic export of AChemins (of every field with ATous) with every degree group
// written in full.
QString Exporter(TBaseXiOV& ABase, const QStringList& AChemins, bool ATous = false) {
    // An empty AChemins is allowed when ATous is set, since the lambda then makes the choice of
    // fields itself.
    return test::ExporterTable(ABase, TypeExportAsciiAutomatique::teaEtudiant, AChemins, tfelEnListe,
                               [&](TViewImportExportTable& AVue, TOptionsFormatExportOV& AOptions) {
                                   if (ATous) AVue.SetChoixTous(true);
                                   // The round trip at the end of the file feeds this text back to
                                   // the import, so what is written for a degree group has to be
                                   // enough to find or make the same one again.
                                   AOptions.FUniquementPromotion = false;
                                   AOptions.FNomCompletTDOptions = true;
                               });
}

// GoogleTest builds a new fixture for each test, so no student passes from one test to the next.
// Rapport and Codes describe only the last call of Importer: check them before importing again.
class ElevesTest : public testing::Test {
protected:
    // A fatal failure inside Creer would only leave Creer. The macro makes SetUp return as well,
    // and GoogleTest then skips the test body instead of running it on a base that is not ready.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(B.Creer()); }
    // The first string names the columns and is not counted in the result: a header and one
    // accepted line give 1, a refused line gives 0. Each call makes its own import object, so
    // options set on another import have no effect here.
    int Importer(const QStringList& ALignes, bool ASimulation = false) {
        auto import = TImportExport::Creer<TImportEleve>(&B.Base());
        Codes.clear();
        const int n = test::ImporterLignes(
            *import, ALignes, ASimulation,
            [&](TypeCodeValidationImportExport ACode, const void*, const EExceptionImportExport*, int,
                const QStringList&) { Codes.push_back(ACode); });
        Rapport = import->RecupererRapportFinal();
        return n;
    }
    std::vector<uint32_t> Eleves() { return B.Table<TXiEleve>().ListeNumeros(); }
    // The pointer is dereferenced at once, so n has to be the number of a student in the table.
    const TypeEleve& E(uint32_t n) { return *B.Table<TXiEleve>().GetPointeurArticleExistant(n); }
    // Uses EXPECT because ASSERT macros cannot be used in a function that returns a value. After a
    // failure the test goes on, with 0 for an empty table or the first student when there are
    // several.
    uint32_t Seul() {
        const auto l = Eleves();
        EXPECT_EQ(l.size(), 1u);
        return l.empty() ? 0 : l.front();
    }
    // The number returned comes from a search by name, first name and date, not from n. Two
    // students alike in all three could not be told apart, so the tests give their homonyms
    // different first names.
    uint32_t Creer(const QString& ANom, const QString& APrenom, TDateTime ADate = 0) {
        TNumero<TXiEleve> n;
        B.Service<IServiceEleve>()->Creer(ANom, APrenom, ADate, false, n);
        return B.Table<TXiEleve>().ChercherParNomPrenomDate(ANom, APrenom, ADate);
    }
    // Unlike Exporter it leaves the format options alone, and it lets the caller choose between
    // one line per student and one per value.
    QString Export(const QStringList& AChemins, TypeFormatExportListe AListe = tfelEnListe) {
        return test::ExporterTable(B.Base(), TypeExportAsciiAutomatique::teaEtudiant, AChemins, AListe);
    }

    test::TBaseServieVide B;
    QString Rapport;
    std::vector<int> Codes;
};

TEST_F(ElevesTest, AStudentFoundByCASStaysTheSameUnlessADifferentBirthDateComesWithTheOtherName) {
    ASSERT_EQ(Importer({u"CAS;NOM;PRENOM;DATEDENAIS"_qs, u"c-1;Durand;Ana;02/03/2005"_qs}), 1);
    const uint32_t e = Seul();
    // Another name alone: the same student, renamed.
    EXPECT_EQ(Importer({u"CAS;NOM"_qs, u"c-1;Dupont"_qs}), 1);
    // The number is compared, not only the count: a student deleted and made again under the new
    // name would also leave one record.
    EXPECT_EQ(Seul(), e);
    EXPECT_EQ(E(e).Nom, u"Dupont"_qs);
    // Another name with another birth date: another person, the line refused.
    EXPECT_EQ(Importer({u"CAS;NOM;DATEDENAIS"_qs, u"c-1;Petit;04/05/2006"_qs}), 0);
    // Comparing the whole vector also proves that the refused line reports this code once and no
    // other.
    EXPECT_EQ(Codes, std::vector<int>{CVIE_TupleRefuse});
    EXPECT_EQ(Seul(), e);
    EXPECT_EQ(E(e).Nom, u"Dupont"_qs);
}

// The count tells the two cases apart: it stays at 1 while one Martin exists, then goes from 2 to
// 3 because a bare name cannot choose between two.
TEST_F(ElevesTest, ANameAloneUpdatesItsOnlyStudentAndMakesAHomonymBesideTwo) {
    const uint32_t ana = Creer(u"Martin"_qs, u"Ana"_qs);
    ASSERT_EQ(Importer({u"NOM;EMAIL"_qs, u"Martin;ana@exemple.fr"_qs}), 1);
    EXPECT_EQ(Eleves().size(), 1u);
    EXPECT_EQ(E(ana).Email, u"ana@exemple.fr"_qs);
    Creer(u"Martin"_qs, u"Léo"_qs);
    ASSERT_EQ(Importer({u"NOM;EMAIL"_qs, u"Martin;autre@exemple.fr"_qs}), 1);
    EXPECT_EQ(Eleves().size(), 3u);
    EXPECT_TRUE(Rapport.contains(u"homonyme"_qs)) << Rapport.toStdString();
    // Ana keeps her first address, so the ambiguous line did not fall back on the first Martin
    // found.
    EXPECT_EQ(E(ana).Email, u"ana@exemple.fr"_qs);
}

// A refused line is not rolled back. The connection identifier is already stored when the number
// 123 is found to be Ana's, while the birth name and the e-mail, handled later, are never written.
TEST_F(ElevesTest, ANationalNumberHeldByAnotherStudentRefusesTheLineAndStopsItsChanges) {
    const uint32_t ana = Creer(u"Durand"_qs, u"Ana"_qs);
    ASSERT_EQ(Importer({u"NOM;PRENOM;NUMERONATI"_qs, u"Durand;Ana;123"_qs}), 1);
    const uint32_t leo = Creer(u"Martin"_qs, u"Léo"_qs);
    EXPECT_EQ(
        Importer({u"NOM;PRENOM;IdCnx;NUMERONATI;NOMJF;EMAIL"_qs, u"Martin;Léo;lmartin;123;Roux;l@x.fr"_qs}),
        0);
    EXPECT_EQ(E(ana).NumeroNational, u"123"_qs);
    EXPECT_TRUE(E(leo).NumeroNational.isEmpty());
    EXPECT_EQ(E(leo).IdentifiantConnexion, u"lmartin"_qs);  // done before stays
    EXPECT_TRUE(E(leo).NomJF.isEmpty());
    EXPECT_TRUE(E(leo).Email.isEmpty());
    EXPECT_TRUE(Rapport.contains(u"Un numéro national a été ignoré"_qs)) << Rapport.toStdString();
}

// A differing UID on a line that finds its student by other means is passed over without refusing
// the line. Changing the identifier takes the separate NEW_UID column.
TEST_F(ElevesTest, OnlyANewIdentifierReplacesOne) {
    ASSERT_EQ(Importer({u"UID;NOM"_qs, u"u-1;Durand"_qs}), 1);
    const uint32_t e = Seul();
    EXPECT_EQ(E(e).Identifiant, u"u-1"_qs);
    // Found by name (no student has that CAS yet): its identifier stays.
    EXPECT_EQ(Importer({u"CAS;UID;NOM"_qs, u"c-1;u-2;Durand"_qs}), 1);
    EXPECT_EQ(Seul(), e);
    EXPECT_EQ(E(e).Identifiant, u"u-1"_qs);
    // UID still carries the current value, u-1, and NEW_UID the one that takes its place.
    EXPECT_EQ(Importer({u"UID;NEW_UID;NOM"_qs, u"u-1;u-9;Durand"_qs}), 1);
    EXPECT_EQ(E(e).Identifiant, u"u-9"_qs);
}

TEST_F(ElevesTest, AnEntryDateOutsideTheYearIsDroppedAndTheAssignmentMade) {
    const TParametresTemps& temps = B.Table<TParametresTemps>();
    // Both dates are counted from the base's own first date, so the test does not depend on the
    // year it runs in: 10 days after is inside, 400 days before is outside.
    const QString dedans = DateToStr(temps.PremiereDate() + 10),
                  dehors = DateToStr(temps.PremiereDate() - 400);
    // The three lists are matched by position: L1 goes with L1C and the outside date, L2 with L2C
    // and the inside one.
    ASSERT_EQ(Importer({u"NOM;PROMOTION;CODEPROMO;DtINPROMO"_qs,
                        u"Durand;L1,L2;L1C,L2C;"_qs + dehors + u',' + dedans}),
              1);
    const uint32_t e = Seul();
    auto& relations = B.Table<TXiRelationRessourceEleve>();
    const std::vector<uint32_t> liens = relations.RelationsDEleve(e);
    ASSERT_EQ(liens.size(), 2u);
    std::vector<TDateTime> entrees;
    for (const uint32_t l : liens) entrees.push_back(relations.GetPointeurArticleExistant(l)->DateEntree);
    // Sorted so that the check does not depend on the order of the relations. The dropped date is
    // stored as 0 and comes first.
    std::sort(entrees.begin(), entrees.end());
    EXPECT_EQ(entrees, (std::vector<TDateTime>{0, temps.PremiereDate() + 10}));
    EXPECT_TRUE(Rapport.contains(u"diplôme"_qs) || Rapport.contains(u"promotion"_qs))
        << Rapport.toStdString();
    // Lists of different lengths: nothing assigned, the line accepted.
    ASSERT_EQ(Importer({u"NOM;PRENOM;PROMOTION;CODEPROMO"_qs, u"Martin;Léo;L1,L2;L1C"_qs}), 1);
    // The line gave no birth date, so the student is looked up with date 0.
    const uint32_t leo = B.Table<TXiEleve>().ChercherParNomPrenomDate(u"Martin"_qs, u"Léo"_qs, 0);
    ASSERT_NE(leo, 0u);
    EXPECT_TRUE(relations.RelationsDEleve(leo).empty());
}

TEST_F(ElevesTest, ReplacingAssignmentsTakesAFoundStudentOutOfItsClassesFirst) {
    ASSERT_EQ(Importer({u"NOM;PROMOTION"_qs, u"Durand;L1"_qs}), 1);
    const uint32_t e = Seul();
    auto& relations = B.Table<TXiRelationRessourceEleve>();
    auto& ressources = B.Table<TXiRessource>();
    // Reads the tables anew at each call, so the same lambda serves before and after the
    // replacement. Sorting the names makes the comparison independent of the order of the
    // relations.
    const auto classes = [&] {
        QStringList noms;
        for (const uint32_t r : relations.RessourcesDEleve(e))
            noms << ressources.GetPointeurArticleExistant(r)->Nom;
        noms.sort();
        return noms;
    };
    // Added to by default...
    ASSERT_EQ(Importer({u"NOM;PROMOTION"_qs, u"Durand;L2"_qs}), 1);
    EXPECT_EQ(classes(), (QStringList{u"L1"_qs, u"L2"_qs}));
    // ...replaced with the option.
    auto import = TImportExport::Creer<TImportEleve>(&B.Base());
    // The fixture's Importer takes no options, so this import is made by hand and prepared before
    // it receives its lines.
    TOptionsFormatImportOV options;
    options.FDetruireAffectationEtudiant = true;
    import->PreparerImport(options);
    ASSERT_EQ(test::ImporterLignes(*import, {u"NOM;PROMOTION"_qs, u"Durand;L3"_qs}), 1);
    // Both L1 and L2 are gone, so the replacement covers all the student's assignments and not
    // just the latest.
    EXPECT_EQ(classes(), QStringList{u"L3"_qs});
}

TEST_F(ElevesTest, TheSecondResponsibleOfALevelOneFirstGetsLevelTwoAndAThirdIsIgnored) {
    ASSERT_EQ(Importer({u"NOM;R1_Nom;R1_Prenom;R1_Parente;R2_Nom;R2_Prenom"_qs,
                        u"Durand;Durand;Paul;Père;Roux;Marie"_qs}),
              1);
    const uint32_t e = Seul();
    auto& liens = B.Table<TXiRelationEleveResponsable>();
    std::vector<uint32_t> l = liens.RelationsDEleve(e);
    ASSERT_EQ(l.size(), 2u);
    // The levels are read in the order RelationsDEleve returns the links, so this also checks that
    // Paul's link comes before Marie's.
    EXPECT_EQ(liens.GetPointeurArticleExistant(l[0])->Niveau, 1u);
    EXPECT_EQ(liens.GetPointeurArticleExistant(l[1])->Niveau, 2u);
    // The text "Père" has been turned into the number of a kind of kinship; 0 would mean that none
    // was set.
    EXPECT_NE(liens.GetPointeurArticleExistant(l[0])->NumeroLienParente, 0u);
    // Counted before the third parent arrives, to show that an ignored parent leaves no
    // responsible without a link. The line itself is still accepted.
    const int32_t responsables = B.Table<TXiResponsable>().NombreArticles();
    ASSERT_EQ(Importer({u"NOM;R1_Nom;R1_Prenom"_qs, u"Durand;Inconnu;Jean"_qs}), 1);
    EXPECT_TRUE(Rapport.contains(u"Un parent a été ignoré"_qs)) << Rapport.toStdString();
    EXPECT_EQ(B.Table<TXiResponsable>().NombreArticles(), responsables);
    EXPECT_EQ(liens.RelationsDEleve(e).size(), 2u);
    // A known responsible with a new e-mail is changed, not duplicated.
    ASSERT_EQ(Importer({u"NOM;R1_Nom;R1_Prenom;R1_Email"_qs, u"Durand;Roux;Marie;m@x.fr"_qs}), 1);
    EXPECT_EQ(B.Table<TXiResponsable>().NombreArticles(), responsables);
    // Marie was given in the R1 columns but comes out under R2: a known responsible is found by
    // name and keeps its level, whatever column group the line uses.
    EXPECT_TRUE(Export({u"R2_Email"_qs}).contains(u"m@x.fr"_qs));
}

TEST_F(ElevesTest, OneValuePerLineNumbersTheLinesByStudentAndFamily) {
    // All five students share the name X, so only the first name tells them apart. Only d has
    // families, and it has two.
    QStringList lignes = {u"NOM;PRENOM;FAMILLE"_qs};
    for (const char16_t* n : {u"a", u"b", u"c"}) lignes << u"X;"_qs + QString::fromUtf16(n) + u";"_qs;
    lignes << u"X;d;<Sport> judo,<Langue> italien"_qs;
    lignes << u"X;e;"_qs;
    ASSERT_EQ(Importer(lignes), 5);
    // Whether the families are exported or not, they give the lines.
    EXPECT_EQ(Export({u"NUMERO"_qs, u"Eleve~PRENOM"_qs}, tfelUneParLigne).toStdString(),
              "NUMERO;PRENOM\r\n1.001;a\r\n2.001;b\r\n3.001;c\r\n4.001;d\r\n4.002;d\r\n5.001;e\r\n");
    const QStringList avec =
        Export({u"NUMERO"_qs, u"Eleve~PRENOM"_qs, u"FAMILLE"_qs}, tfelUneParLigne).split(u"\r\n"_qs);
    ASSERT_GE(avec.size(), 6);
    // Index 0 is the header and a, b and c take one line each, so d's two lines are at 4 and 5.
    EXPECT_TRUE(avec[4].startsWith(u"4.001;d;"_qs)) << avec[4].toStdString();
    EXPECT_TRUE(avec[5].startsWith(u"4.002;d;"_qs)) << avec[5].toStdString();
    // Number aside, the two lines must differ by their family. The prefixes checked above already
    // differ, so this comparison alone would not prove it.
    EXPECT_NE(avec[4], avec[5]);
    // In list form each student has a single line and the number loses its decimal part.
    EXPECT_EQ(Export({u"NUMERO"_qs}), u"NUMERO\r\n1\r\n2\r\n3\r\n4\r\n5\r\n"_qs);
}

TEST_F(ElevesTest, APasswordIsImportOnlyAndHeldToTheMinimumLength) {
    // Too short for the field (8 when the publication sets no minimum): the value is
    // refused, the rest of the line goes in.
    const uint32_t minimum = B.Table<TXiPublicationSurInternet>().GetLongueurMotDePasse();
    // One character under the limit: with no minimum set, 8 - 1 gives a password of seven x.
    const QString court(int(minimum ? minimum : 8) - 1, u'x');
    EXPECT_EQ(Importer({u"NOM;MDP"_qs, u"Durand;"_qs + court}), 1);
    const uint32_t e = Seul();
    EXPECT_NE(E(e).MotDePasse, court);  // the one the service generated stays
    ASSERT_EQ(Importer({u"NOM;MDP;NEW_CAS;NEW_UID"_qs, u"Durand;secret-long;c-9;u-9"_qs}), 1);
    EXPECT_EQ(E(e).MotDePasse, u"secret-long"_qs);
    // Every field the export offers: none carries the password or the new identifiers' rows.
    const QString texte = Exporter(B.Base(), {}, true);
    EXPECT_FALSE(texte.contains(u"secret-long"_qs));
    // The header is split into names so that contains compares whole columns; on the raw text, a
    // longer name holding one of these would match too.
    const QStringList entete = texte.section(u"\r\n"_qs, 0, 0).split(u';');
    for (const char16_t* c : {u"MDP", u"NEW_CAS", u"NEW_UID"})
        EXPECT_FALSE(entete.contains(QString::fromUtf16(c))) << entete.join(u';').toStdString();
    // This also shows that the export did carry the student's data, without which the absence of
    // the password would prove nothing.
    EXPECT_TRUE(texte.contains(u"c-9"_qs));  // the CAS identifier itself goes out
}

// The count of accepted lines is the same as for a real import, so only the empty table shows that
// nothing was written.
TEST_F(ElevesTest, ADryRunAcceptsTheLinesAndCreatesNothing) {
    EXPECT_EQ(Importer({u"NOM;PRENOM"_qs, u"Durand;Ana"_qs, u"Martin;Léo"_qs}, true), 2);
    EXPECT_TRUE(Eleves().empty());
}

TEST_F(ElevesTest, ADryRunShowsThePasswordsMaskedInEveryCellAndMessage) {
    TViewImportBaseOV vue(false, &B.Base());
    vue.SetTableActive(vue.PositionTable(u"Etudiants"_qs));
    auto* import = static_cast<TImport*>(vue.Table());
    ASSERT_NE(import, nullptr);
    QByteArray texte = "NOM;MDP\r\nDurand;abc\r\nMartin;assez-long-1\r\n";  // a header line first
    // QBuffer works on the array it is given without copying it, so texte has to outlive fichier.
    QBuffer fichier(&texte);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    TViewImportSimulationOV source(tsiTexteAvecSeparateur);
    source.SetFichier(&fichier, u"eleves.csv"_qs);
    source.SetViewTable(vue.ViewTable());
    source.ViewSourceTxt()->FSeparateurChamps = u';';
    auto lecture = source.InitSourceImport(true);
    ASSERT_TRUE(lecture);
    std::unique_ptr<TCorrespondanceImport> correspondance;
    lecture->InitialiserCorrespondance(correspondance);
    ASSERT_TRUE(correspondance);
    // The source names its columns by position, "1" and "2", so the header's words do not link
    // them to fields: each is associated by hand, through the path of the field's reference name.
    for (const auto& [colonne, champ] : {std::pair{u"1"_qs, u"NOM"_qs}, std::pair{u"2"_qs, u"MDP"_qs}})
        correspondance->Associer(colonne, import->GetChampParPath(import->GetPathChampParNomRef(champ)));
    ASSERT_EQ(source.LancerSimulation(*import, *correspondance), 2);
    // Set as soon as one message is not empty. Without it, the checks on messages would pass even
    // if the dry run reported nothing.
    bool signale = false;
    for (int ligne = 1; ligne <= 2; ++ligne)
        for (const QString& colonne : {QString(), u"1"_qs, u"2"_qs}) {
            QString valeur, message;
            TypeSolutionErreurImportation solution = SEI_OK;
            source.GetInfosChamp(colonne, ligne, valeur, solution, &message);
            // Both passwords are looked for in each cell and message, so one that leaked into the
            // other line's texts would be caught too.
            for (const char16_t* secret : {u"abc", u"assez-long-1"}) {
                EXPECT_FALSE(valeur.contains(QString::fromUtf16(secret))) << valeur.toStdString();
                EXPECT_FALSE(message.contains(QString::fromUtf16(secret))) << message.toStdString();
            }
            // The cell must equal the mask exactly. As the passwords have 3 and 12 characters,
            // this also shows that the mask does not give away their length.
            if (colonne == u"2") EXPECT_EQ(valeur, QString::fromUtf16(cTexteMasque));
            signale = signale || !message.isEmpty();
        }
    EXPECT_TRUE(signale);  // the short one is reported, masked
}

// A generated planning's students, exported and imported into an empty copy, come back
// with the same identities, addresses, degree groups and responsibles.
TEST(ElevesAllerRetour, AGeneratedPlanningsStudentsExportedIntoAnEmptyCopyExportTheSame) {
    // source below refers to the base held by genere, which therefore has to stay alive until the
    // end of the test.
    test::TPlanningGenere genere = test::GenererPlanning(test::TDescriptionPlanning::Minuscule(), 1);
    TBaseXiOV& source = *genere.Base;
    // An empty planning would export the same as its empty copy and prove nothing.
    ASSERT_GT(source.ObjetRequis<TXiEleve>()->NombreArticles(), 0);
    const QStringList colonnes = {u"Eleve~NOM"_qs,
                                  u"Eleve~PRENOM"_qs,
                                  u"Eleve~UID"_qs,
                                  u"DATEDENAIS"_qs,
                                  u"SEXE"_qs,
                                  u"EMAIL"_qs,
                                  u"ADRESSE1"_qs,
                                  u"CP"_qs,
                                  u"VILLE"_qs,
                                  u"NUMERONATI"_qs,
                                  u"Promotions~NOMO_DIP"_qs,
                                  u"R1_Nom"_qs,
                                  u"R1_Prenom"_qs,
                                  u"R1_Email"_qs};
    const QString texte = Exporter(source, colonnes);
    // Dropping empty parts removes the piece after the last line break, so the size less the
    // header is the number of lines to import. The columns come out in the view's order, not in
    // that of colonnes: EMAIL, sixth in the list, follows VILLE in the text. The header written
    // below must keep to that order.
    QStringList lignes = texte.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_GT(lignes.size(), 1);
    // The export's column names, as the import names its fields.
    lignes[0] =
        u"NOM;PRENOM;UID;DATEDENAIS;SEXE;NUMERONATI;ADRESSE1;CP;VILLE;EMAIL;PROMOTION;R1_Nom;R1_Prenom;"
        u"R1_Email"_qs;
    test::TBaseServieVide copie;
    ASSERT_NO_FATAL_FAILURE(copie.Creer());
    auto import = TImportExport::Creer<TImportEleve>(&copie.Base());
    EXPECT_EQ(test::ImporterLignes(*import, lignes), int(lignes.size()) - 1);
    // The whole text is compared, so the order of the students has to survive the round trip as
    // well as their values.
    EXPECT_EQ(Exporter(copie.Base(), colonnes).toStdString(), texte.toStdString());
}

}  // namespace
}  // namespace orv
