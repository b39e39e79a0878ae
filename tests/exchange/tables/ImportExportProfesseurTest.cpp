// The teachers' table: the lines its export writes, and how an imported line finds, makes
// and changes a teacher through the services, on an empty served base.
#include <gtest/gtest.h>

#include <QFile>

#include "exchange/planning/RechercheCreationOV.h"
#include "exchange/tables/ImportExportProfesseur.h"
#include "exchange/tables/TablesEssai.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Matiere.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "support/BaseServieVide.h"

namespace orv {
namespace {

using TGenre = TypeGenreRessource;

class ProfesseursTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(B.Creer()); }
    std::unique_ptr<TImportProfesseur> Import() { return TImportExport::Creer<TImportProfesseur>(&B.Base()); }
    int Importer(const QStringList& ALignes, bool ASimulation = false) {
        auto import = Import();
        const int n = test::ImporterLignes(*import, ALignes, ASimulation);
        Rapport = import->RecupererRapportFinal();
        return n;
    }
    std::vector<uint32_t> Professeurs() {
        std::vector<uint32_t> l;
        B.Table<TXiRessource>().ListerRessourcesDeGenre(TGenre::Professeur, l);
        return l;
    }
    const TypeRessource& R(uint32_t n) { return *B.Table<TXiRessource>().GetPointeurArticleExistant(n); }
    uint32_t Seul() {
        const auto l = Professeurs();
        EXPECT_EQ(l.size(), 1u);
        return l.empty() ? 0 : l.front();
    }

    test::TBaseServieVide B;
    QString Rapport;
};

TEST_F(ProfesseursTest, AutomaticExportsOfferNoOccupationColumnYetKeepTheirSlots) {
    const TListeViewImportExportChamps automatique = TExportProfesseur::ConstruireListeViewChamps(true);
    const TListeViewImportExportChamps client = TExportProfesseur::ConstruireListeViewChamps(false);
    // The sub-rows of the three roots come in the same number in both.
    ASSERT_EQ(automatique.size(), client.size());
    QStringList noms;
    int vides = 0;
    for (const auto& c : automatique) {
        noms << c.NomRef;
        vides += c.NomRef.isEmpty() && c.TailleFixe == 0 && c.NomAffichage.isEmpty();
    }
    EXPECT_EQ(vides, 9);
    for (const char16_t* occupation : {u"AN_TAUX", u"AN_VOL", u"PER_DUREE", u"TOTAL", u"POND", u"ECART"}) {
        EXPECT_FALSE(noms.contains(QString::fromUtf16(occupation)));
        EXPECT_TRUE(std::any_of(client.begin(), client.end(),
                                [&](const auto& c) { return c.NomRef == QStringView(occupation); }));
    }
    EXPECT_TRUE(noms.contains(u"NOM_ENS"_qs));
}

TEST_F(ProfesseursTest, LinesAreNumberedByTeacherAndFamilyWhenFamiliesGoOnePerLine) {
    ASSERT_EQ(Importer({u"NOM;PRENOM;FAMILLES"_qs,
                        u"Durand;Ana;<Corps> agrégé,<Site> Nord,<Statut> titulaire"_qs, u"Martin;Léo;"_qs}),
              2);
    // Without the families, one line per teacher, numbered with its first sub-line.
    EXPECT_EQ(test::ExporterTable(B.Base(), TypeExportAsciiAutomatique::teaEnseignant,
                                  {u"NUMERO"_qs, u"PROF~NOM_ENS"_qs}, tfelUneParLigne),
              u"NUMERO;NOM_ENS\r\n1.001;Durand\r\n2.001;Martin\r\n"_qs);
    // With them, Durand's three families give three lines.
    const QString avec =
        test::ExporterTable(B.Base(), TypeExportAsciiAutomatique::teaEnseignant,
                            {u"NUMERO"_qs, u"PROF~NOM_ENS"_qs, u"FAMILLES"_qs}, tfelUneParLigne);
    const QStringList lignes = avec.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 5) << avec.toStdString();
    EXPECT_TRUE(lignes[1].startsWith(u"1.001;Durand;"_qs));
    EXPECT_TRUE(lignes[2].startsWith(u"1.002;Durand;"_qs));
    EXPECT_TRUE(lignes[3].startsWith(u"1.003;Durand;"_qs));
    EXPECT_TRUE(lignes[4].startsWith(u"2.001;Martin"_qs));
    EXPECT_NE(lignes[1], lignes[2]);
}

TEST_F(ProfesseursTest, AKnownCASDesignatesItsTeacherAndAnotherUIDRefusesTheLine) {
    ASSERT_EQ(Importer({u"CAS;UID;NOM;CODE"_qs, u"c-1;u-1;Durand;DUR"_qs}), 1);
    const uint32_t p = Seul();
    EXPECT_EQ(R(p).IdentifiantCAS, u"c-1"_qs);
    EXPECT_EQ(R(p).Identifiant, u"u-1"_qs);
    // Another name without code: still that teacher.
    EXPECT_EQ(Importer({u"CAS;NOM;EMAIL"_qs, u"c-1;Dupont;d@exemple.fr"_qs}), 1);
    EXPECT_EQ(Seul(), p);
    EXPECT_EQ(R(p).Email, u"d@exemple.fr"_qs);
    EXPECT_EQ(R(p).Nom, u"Durand"_qs);  // an import never renames
    // Another identifier for that CAS: refused, nothing made.
    EXPECT_EQ(Importer({u"CAS;UID;NOM"_qs, u"c-1;u-2;Durand"_qs}), 0);
    EXPECT_EQ(Seul(), p);
}

TEST_F(ProfesseursTest, AFirstNameAloneChangesNothingButGoesWithAnyOtherChange) {
    ASSERT_EQ(Importer({u"CAS;NOM;PRENOM"_qs, u"c-1;Durand;Ana"_qs}), 1);
    const uint32_t p = Seul();
    ASSERT_EQ(Importer({u"CAS;NOM;PRENOM"_qs, u"c-1;Durand;Anne"_qs}), 1);
    EXPECT_EQ(R(p).Prenom, u"Ana"_qs);
    EXPECT_FALSE(Rapport.contains(u"modification"_qs)) << Rapport.toStdString();
    ASSERT_EQ(Importer({u"CAS;NOM;PRENOM;EMAIL"_qs, u"c-1;Durand;Anne;a@exemple.fr"_qs}), 1);
    EXPECT_EQ(Seul(), p);
    EXPECT_EQ(R(p).Prenom, u"Anne"_qs);
    EXPECT_TRUE(Rapport.contains(u"modification"_qs)) << Rapport.toStdString();
}

TEST_F(ProfesseursTest, ANewCASHeldByARoomIsReportedAndKeepsTheOldOne) {
    TRechercheCreationOV recherche(B.Base());
    bool cree = false;
    const uint32_t salle = recherche.TrouverOuCreerSalle(u"B12"_qs, {}, cree);
    ASSERT_NE(salle, 0u);
    TypeRessource r = R(salle);
    r.IdentifiantCAS = u"pris"_qs;
    ASSERT_TRUE(B.Table<TXiRessource>().Modifier(salle, r));
    ASSERT_EQ(Importer({u"CAS;NOM"_qs, u"c-1;Durand"_qs}), 1);
    const uint32_t p = Seul();
    EXPECT_EQ(Importer({u"CAS;NEW_CAS;NOM"_qs, u"c-1;pris;Durand"_qs}), 1);
    EXPECT_EQ(R(p).IdentifiantCAS, u"c-1"_qs);
    EXPECT_FALSE(Rapport.isEmpty());
    // The same line with a free identifier changes it.
    EXPECT_EQ(Importer({u"CAS;NEW_CAS;NOM"_qs, u"c-1;libre;Durand"_qs}), 1);
    EXPECT_EQ(R(p).IdentifiantCAS, u"libre"_qs);
}

// Civility, town and country name their rows, made when missing and counted; the same texts
// again change nothing, and the export writes them back as texts.
TEST_F(ProfesseursTest, CivilityTownAndCountryNameTheirRowsAndComeBackAsTexts) {
    ASSERT_EQ(Importer({u"NOM;CIVILITE;VILLE;PAYS"_qs, u"Durand;Mme;Lyon;France"_qs}), 1);
    const uint32_t p = Seul();
    for (const char16_t* ligne :
         {u"Une civilité a été ajoutée", u"Une ville a été ajoutée", u"Un pays a été ajouté"})
        EXPECT_TRUE(Rapport.contains(QString::fromUtf16(ligne))) << Rapport.toStdString();
    EXPECT_NE(R(p).NumeroCivilite, 0u);
    EXPECT_NE(R(p).Adresse.Ville, 0u);
    EXPECT_NE(R(p).Adresse.NumeroPays, 0u);
    const TypeRessource avant = R(p);
    ASSERT_EQ(Importer({u"NOM;CIVILITE;VILLE;PAYS"_qs, u"Durand;Mme;Lyon;France"_qs}), 1);
    EXPECT_FALSE(Rapport.contains(u"modification"_qs)) << Rapport.toStdString();
    EXPECT_EQ(R(p).Adresse.Ville, avant.Adresse.Ville);
    // Another town is found or made and replaces the first; the civility stays.
    ASSERT_EQ(Importer({u"NOM;VILLE"_qs, u"Durand;Paris"_qs}), 1);
    EXPECT_NE(R(p).Adresse.Ville, avant.Adresse.Ville);
    EXPECT_EQ(R(p).NumeroCivilite, avant.NumeroCivilite);
    const QString texte = test::ExporterTable(B.Base(), TypeExportAsciiAutomatique::teaEnseignant,
                                              {u"PROF~NOM_ENS"_qs, u"VILLE"_qs, u"PAYS"_qs});
    EXPECT_EQ(texte, u"NOM_ENS;VILLE;PAYS\r\nDurand;Paris;France\r\n"_qs);
}

TEST_F(ProfesseursTest, SubjectListsOfDifferentLengthsLinkNothingAndAcceptTheLine) {
    ASSERT_EQ(Importer({u"NOM;MAT_ID;MAT_NOM"_qs, u"Durand;m1,m2,m3;Maths,Physique"_qs}), 1);
    const uint32_t p = Seul();
    auto& relations = B.Table<TXiRelationRessourceMatiere>();
    EXPECT_TRUE(relations.ListerMatieresDeRessource(p).empty());
    EXPECT_EQ(B.Table<TXiMatiere>().NombreArticles(), 0);
    // Lists that pair up link their subjects, made on the way.
    ASSERT_EQ(Importer({u"NOM;MAT_NOM;MAT_CODE"_qs, u"Durand;Maths,Physique;MA,PH"_qs}), 1);
    EXPECT_EQ(relations.ListerMatieresDeRessource(p).size(), 2u);
}

TEST_F(ProfesseursTest, ADryRunAcceptsTheLinesAndCreatesNothing) {
    EXPECT_EQ(Importer({u"NOM;PRENOM"_qs, u"Durand;Ana"_qs, u"Martin;Léo"_qs}, true), 2);
    EXPECT_TRUE(Professeurs().empty());
}

// The university preset's teachers, exported and imported into an empty base, come back
// the same; the export's file is kept as a reference.
TEST_F(ProfesseursTest, AnExportImportedIntoAnEmptyCopyGivesTheSameTeachers) {
    ASSERT_EQ(
        Importer(
            {u"NOM;PRENOM;CODE;UID;CAS;EMAIL;ADRESSE1;CODEPOSTAL;TEL;IDCnX;NOMJEUNEFILLE;DATENAIS"_qs,
             u"Durand;Ana;DUR;u-1;c-1;ana@exemple.fr;3 rue Haute;75005;0102030405;adurand;Roux;02/03/1970"_qs,
             u"Martin;Léo;MAR;u-2;c-2;leo@exemple.fr;;69001;;lmartin;;"_qs, u"Petit;;PET;u-3;;;;;;;;"_qs}),
        3);
    const QStringList colonnes = {u"PROF~NOM_ENS"_qs, u"PROF~PRENOM_ENS"_qs, u"PROF~Code_ENS"_qs,
                                  u"PROF~UID_ENS"_qs, u"PROF~CAS_ENS"_qs,    u"EMAIL"_qs,
                                  u"ADRESSE1"_qs,     u"CODEPOSTAL"_qs,      u"TEL"_qs,
                                  u"IDCnX"_qs,        u"NOMJEUNEFILLE"_qs,   u"DATENAIS"_qs};
    const QString texte = test::ExporterTable(B.Base(), TypeExportAsciiAutomatique::teaEnseignant, colonnes);
    EXPECT_TRUE(test::ConformeAuGoldenTable(texte, u"enseignants.txt"_qs));
    // The columns come in the order the table declares its fields; the import names them so.
    QStringList lignes = texte.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    lignes[0] = u"NOM;PRENOM;UID;CAS;CODE;IDCnX;NOMJEUNEFILLE;DATENAIS;ADRESSE1;CODEPOSTAL;TEL;EMAIL"_qs;
    test::TBaseServieVide copie;
    ASSERT_NO_FATAL_FAILURE(copie.Creer());
    auto import = TImportExport::Creer<TImportProfesseur>(&copie.Base());
    EXPECT_EQ(test::ImporterLignes(*import, lignes), 3);
    EXPECT_EQ(test::ExporterTable(copie.Base(), TypeExportAsciiAutomatique::teaEnseignant, colonnes), texte);
}

}  // namespace
}  // namespace orv
