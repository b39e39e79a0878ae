// The degree groups' table: the numbering of its export's lines along the relation table,
// and how an imported line finds or makes a degree group, its partition and its part, its
// calendar and its curricula, through the services, on an empty served base; then a
// generated planning's degree groups exported into an empty copy and back.
#include <gtest/gtest.h>

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ImportExportPromotion.h"
#include "exchange/tables/TablesEssai.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Cursus.h"
#include "model/planning/Partition.h"
#include "model/planning/Ressource.h"
#include "model/planning/RessourceCursus.h"
#include "model/reference/Calendrier.h"
#include "support/BaseServieVide.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

using TGenre = TypeGenreRessource;

TEST(NumerotationPromotions, PartsShowTheirDegreeGroupAndPartition) {
    struct Cas {
        int Diplome, Partition, Partie, SousLigne;
        const char16_t* Attendu;
    };
    for (const Cas& c : {Cas{1, 0, 0, 0, u"1"}, Cas{1, 1, 1, 0, u"1.1.1"}, Cas{1, 1, 2, 0, u"1.1.2"},
                         Cas{1, 2, 1, 0, u"1.2.1"}, Cas{2, 0, 0, 0, u"2"}, Cas{3, 1, 2, 0, u"3.1.2"},
                         Cas{1, 0, 0, 2, u"1.002"}, Cas{1, 2, 1, 1, u"1.2.1.001"}})
        EXPECT_EQ(TExportPromotion::Numero(c.Diplome, c.Partition, c.Partie, c.SousLigne),
                  QString::fromUtf16(c.Attendu));
}

// Each test gets its own fixture, hence its own empty base B. Importer feeds lines to the table's
// import and leaves that run's report in Rapport, so a test has to check Rapport before it imports
// again.
class PromotionsTest : public testing::Test {
protected:
    // A fatal failure inside Creer only returns from Creer; the macro turns it into a failure of
    // SetUp, and the test body is then not run on a half-made base.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(B.Creer()); }
    int Importer(const QStringList& ALignes) {
        // A new import object for each call, so the report read below covers this call's lines and
        // not those of an earlier import into the same base.
        auto import = TImportExport::Creer<TImportPromotion>(&B.Base());
        const int n = test::ImporterLignes(*import, ALignes);
        Rapport = import->RecupererRapportFinal();
        return n;
    }
    // The export's lines without the header.
    QStringList Exporter(const QStringList& AChemins, TypeFormatExportListe AListe = tfelEnListe) {
        // The text ends with a line break, which would leave an empty last entry in the list;
        // SkipEmptyParts drops it.
        QStringList l =
            test::ExporterTable(B.Base(), TypeExportAsciiAutomatique::teaPromotion, AChemins, AListe)
                .split(u"\r\n"_qs, Qt::SkipEmptyParts);
        // The check is needed because removeFirst must not be called on an empty list.
        if (!l.isEmpty()) l.removeFirst();
        return l;
    }
    // The comparison is exact, case and accents included, and 0 means that no resource of this
    // genre has the name. Tests assert a result other than 0 before they rely on it.
    uint32_t Nommee(TGenre AGenre, const QString& ANom) {
        std::vector<uint32_t> l;
        B.Table<TXiRessource>().ListerRessourcesDeGenre(AGenre, l);
        for (const uint32_t n : l)
            if (R(n).Nom == ANom) return n;
        return 0;
    }
    // The pointer is dereferenced unchecked, so n has to be the number of an existing resource,
    // not the 0 that Nommee returns for a missing one.
    const TypeRessource& R(uint32_t n) { return *B.Table<TXiRessource>().GetPointeurArticleExistant(n); }
    uint32_t Partition(uint32_t ARessource) {
        return B.Table<TXiRelationRessourcePartition>().GetPartitionDeRessource(ARessource);
    }

    test::TBaseServieVide B;
    QString Rapport;
};

TEST_F(PromotionsTest, ATDNamedWithItsDegreeGroupAndPartitionMakesAllThreeAndCountsTheDegreeGroup) {
    // The count is that of the accepted lines, not of the objects made: one line here makes a
    // degree group, a partition and a TD.
    ASSERT_EQ(Importer({u"NOM"_qs, u"<L1><Groupe TP>TP1"_qs}), 1);
    const uint32_t l1 = Nommee(TGenre::Classe, u"L1"_qs), tp1 = Nommee(TGenre::TD, u"TP1"_qs);
    ASSERT_NE(l1, 0u);
    ASSERT_NE(tp1, 0u);
    // The TD reaches its degree group through the partition: TP1 gives its partition, whose
    // NumeroClasse must be L1.
    const TypePartition& p = *B.Table<TXiPartition>().GetPointeurArticleExistant(Partition(tp1));
    EXPECT_EQ(p.Nom, u"Groupe TP"_qs);
    EXPECT_EQ(p.NumeroClasse, l1);
    // The whole report is compared, so a line about the partition or the TD would make this fail.
    EXPECT_EQ(Rapport, u"\r\n- Une promotion a été ajoutée"_qs);
    // Found again, nothing more is made; an Option without partition goes to the unnamed one.
    ASSERT_EQ(Importer({u"NOM"_qs, u"<L1><Groupe TP>TP1"_qs, u"<L1>Anglais"_qs}), 2);
    // The first line finds its three objects again; as the whole report is compared, any addition
    // beyond the option would show.
    EXPECT_EQ(Rapport, u"\r\n- Une option a été ajoutée"_qs);
    const uint32_t anglais = Nommee(TGenre::Option, u"Anglais"_qs);
    ASSERT_NE(anglais, 0u);
    EXPECT_TRUE(B.Table<TXiPartition>().GetPointeurArticleExistant(Partition(anglais))->Nom.isEmpty());
    // A group's form and a TD without its name give nothing.
    EXPECT_EQ(Importer({u"NOM"_qs, u"[G1]"_qs, u"<L1><Groupe TP>"_qs}), 0);
}

TEST_F(PromotionsTest, TheExportNumbersEachPartInItsPartitionAndTheNextDegreeGroupFollows) {
    // Four lines are accepted, but A and B name the same partition P, so L1 has a single partition
    // with two parts at this point.
    ASSERT_EQ(Importer({u"NOM"_qs, u"L1"_qs, u"<L1><P>A"_qs, u"<L1><P>B"_qs, u"L2"_qs}), 4);
    const uint32_t l1 = Nommee(TGenre::Classe, u"L1"_qs);
    TNumero<TXiPartition> q;
    // Q is made through the services, after P, to give L1 a second partition holding the one
    // option X.
    B.Service<IServicePartition>()->Creer(u"Q"_qs, l1, q);
    TNumero<TXiRessource> x;
    B.Service<IServiceOption>()->Creer(u"X"_qs, u"X"_qs, q, 0, x);
    ASSERT_NE(x, 0u);
    // The part number restarts in each partition, so X is 1.2.1 and not 1.2.3. L2 is 2 because
    // parts use up no degree group number.
    EXPECT_EQ(Exporter({u"NUMERO"_qs, u"Promotion~NOMO_DIP"_qs}),
              (QStringList{u"1;L1"_qs, u"1.1.1;<L1> <P> A"_qs, u"1.1.2;<L1> <P> B"_qs, u"1.2.1;<L1> <Q> X"_qs,
                           u"2;L2"_qs}));
}

TEST_F(PromotionsTest, OneLinePerFamilyGivesSubLinesWhetherOrNotTheFamiliesAreExported) {
    ASSERT_EQ(Importer({u"NOM;FAMILLES"_qs, u"L1;<Niveau>Licence"_qs, u"L2"_qs}), 2);
    const uint32_t l1 = Nommee(TGenre::Classe, u"L1"_qs);
    bool cree = false;
    TRechercheCreationOV recherche(B.Base());
    // This second family comes on top of the imported <Niveau>Licence, so L1 now belongs to two
    // sub-families and needs two lines when there is one line per value.
    const uint32_t cycle = recherche.TrouverOuCreerFamille(u"Cycle"_qs, TypeGenreFamilles::GF_Classes, cree);
    const uint32_t premier =
        recherche.TrouverOuCreerSousFamille(u"Premier"_qs, cycle, TypeGenreFamilles::GF_Classes, cree);
    recherche.TrouverOuCreerRelationFamille(cycle, premier, l1, TypeGenreFamilles::GF_Classes, cree);
    // The families are not among the columns, yet L1 still takes two lines, the second with an
    // empty name. L2 has no family and keeps one line, numbered 2.001.
    EXPECT_EQ(Exporter({u"NUMERO"_qs, u"Promotion~NOMO_DIP"_qs}, tfelUneParLigne),
              (QStringList{u"1.001;L1"_qs, u"1.002;"_qs, u"2.001;L2"_qs}));
}

TEST_F(PromotionsTest, AnIdentifierRefusesALineWhoseNameAndCodeBothDiffer) {
    ASSERT_EQ(Importer({u"ID_EXT;NOM;CODE"_qs, u"p-1;Licence 1;L1"_qs}), 1);
    const uint32_t n = Nommee(TGenre::Classe, u"Licence 1"_qs);
    ASSERT_NE(n, 0u);
    EXPECT_EQ(R(n).Identifiant, u"p-1"_qs);
    struct Cas {
        const char16_t* Ligne;
        int Acceptees;
        const char16_t *Nom, *Code;
    };
    // The cases run on the same degree group, in order, each starting from what the one before
    // left. Master;M1 differs from both stored values and is refused; LIC1 changes the code alone,
    // then Licence Un the name alone; the empty fields of the last line change nothing.
    for (const Cas& c :
         {Cas{u"p-1;Master;M1", 0, u"Licence 1", u"L1"}, Cas{u"p-1;Licence 1;LIC1", 1, u"Licence 1", u"LIC1"},
          Cas{u"p-1;Licence Un;LIC1", 1, u"Licence Un", u"LIC1"}, Cas{u"p-1;;", 1, u"Licence Un", u"LIC1"}}) {
        SCOPED_TRACE(QString::fromUtf16(c.Ligne).toStdString());
        EXPECT_EQ(Importer({u"ID_EXT;NOM;CODE"_qs, QString::fromUtf16(c.Ligne)}), c.Acceptees);
        // The values are read through the number found at the start, which shows that the degree
        // group was changed in place and not replaced by another.
        EXPECT_EQ(R(n).Nom, QString::fromUtf16(c.Nom));
        EXPECT_EQ(R(n).Code, QString::fromUtf16(c.Code));
    }
    // An unknown identifier without name finds nothing to make.
    EXPECT_EQ(Importer({u"ID_EXT;NOM"_qs, u"p-9;"_qs}), 0);
}

TEST_F(PromotionsTest, ACalendarNamingNothingGivesTheDefaultOne) {
    TNumero<TXiCalendrier> semestres;
    B.Service<IServiceCalendrier>()->Creer(u"Semestres"_qs, 0, false, semestres);
    const uint32_t defaut = B.Table<TXiCalendrier>().GetCalendrierParDefaut();
    // If the calendar just made were itself the default one, the last check below would pass
    // without proving anything.
    ASSERT_NE(uint32_t(semestres), defaut);
    ASSERT_EQ(Importer({u"NOM;CALENDRIER"_qs, u"L1;Semestres"_qs}), 1);
    const uint32_t l1 = Nommee(TGenre::Classe, u"L1"_qs);
    EXPECT_EQ(R(l1).NumeroCalendrier, uint32_t(semestres));
    // The degree group exists and already has Semestres. The unknown name puts the default
    // calendar in its place instead of leaving it alone, and the line is still accepted.
    ASSERT_EQ(Importer({u"NOM;CALENDRIER"_qs, u"L1;Trimestres"_qs}), 1);
    EXPECT_EQ(R(l1).NumeroCalendrier, defaut);
}

TEST_F(PromotionsTest, CurriculaGoOnlyWhenTheirListsPair) {
    // Curricula are switched on before the first import object is built.
    B.Table<TParametresConfiguration>().SetModulesEtCursusActives(true);
    const auto cursus = [&](uint32_t ARessource) {
        return B.Table<TXiRessourceCursus>().GetCursusDeRessource(ARessource).size();
    };
    // Two names face a single calendar, so the lists do not pair: the line is accepted and L1 is
    // made, but without a curriculum.
    ASSERT_EQ(Importer({u"NOM;NOMCURSUS;CALCURSUS"_qs, u"L1;Licence,Master;S1"_qs}), 1);
    const uint32_t l1 = Nommee(TGenre::Classe, u"L1"_qs);
    EXPECT_EQ(cursus(l1), 0u);
    // The table itself is empty too, so the unpaired names left no curriculum behind without a
    // degree group.
    EXPECT_EQ(B.Table<TXiCursus>().NombreArticles(), 0);
    // One name and one code do pair, and L1, found again by its name, receives the curriculum.
    ASSERT_EQ(Importer({u"NOM;NOMCURSUS;CODECURSUS"_qs, u"L1;Licence;LIC"_qs}), 1);
    ASSERT_EQ(cursus(l1), 1u);
    EXPECT_TRUE(Rapport.contains(u"Un cursus a été ajouté"_qs)) << Rapport.toStdString();
}

// A generated planning's degree groups with their parts, exported and imported into an
// empty copy, come back with the same names, codes and numbering.
TEST(PromotionsAllerRetour, AGeneratedPlanningsDegreeGroupsComeBackInAnEmptyCopy) {
    test::TPlanningGenere genere = test::GenererPlanning(test::TDescriptionPlanning::Minuscule(), 1);
    const QStringList colonnes = {u"NUMERO"_qs, u"Promotion~NOMO_DIP"_qs, u"Promotion~Code_DIP"_qs,
                                  u"EFF_SAISI"_qs};
    const QString texte =
        test::ExporterTable(*genere.Base, TypeExportAsciiAutomatique::teaPromotion, colonnes);
    QStringList lignes = texte.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    // The header and one line per degree group already exceed the number of degree groups, so a
    // smaller result means that some are missing from the export.
    ASSERT_GT(lignes.size(), int(genere.Classes.size()));
    // The import numbers nothing: the export's number is left out, the names as it names them.
    for (QString& l : lignes) l = l.section(u';', 1);
    // The loop above also cut the header, which is replaced whole here. The new names have to
    // follow the order of the columns once NUMERO is gone: name, code, headcount.
    lignes[0] = u"NOM;CODE;EFF_SAISI"_qs;
    test::TBaseServieVide copie;
    ASSERT_NO_FATAL_FAILURE(copie.Creer());
    auto import = TImportExport::Creer<TImportPromotion>(&copie.Base());
    // Every line except the header has to be accepted.
    EXPECT_EQ(test::ImporterLignes(*import, lignes), int(lignes.size()) - 1);
    // NUMERO is among the compared columns although it was not imported, so the copy has to work
    // out the same numbering from its own relations.
    EXPECT_EQ(
        test::ExporterTable(copie.Base(), TypeExportAsciiAutomatique::teaPromotion, colonnes).toStdString(),
        texte.toStdString());
}

}  // namespace
}  // namespace orv
