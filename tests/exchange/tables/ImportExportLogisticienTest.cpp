// The room attendants' table: how an imported line finds or makes an attendant, changes his
// identifiers and telephones through the staff service and gives him his rooms, the lines
// its export writes, and a generated planning's attendants carried into an empty copy.
#include <gtest/gtest.h>

#include "exchange/tables/ImportExportLogisticien.h"
#include "exchange/tables/TablesEssai.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/Personnel.h"
#include "support/BaseServieVide.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

class LogisticiensTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(B.Creer()); }
    int Importer(const QStringList& ALignes, bool ASimulation = false) {
        auto import = TImportExport::Creer<TImportLogisticien>(&B.Base());
        const int n = test::ImporterLignes(*import, ALignes, ASimulation);
        Rapport = import->RecupererRapportFinal();
        return n;
    }
    std::vector<uint32_t> Appariteurs() {
        std::vector<uint32_t> l;
        B.Table<TXiPersonnel>().ListeAppariteurs(l);
        return l;
    }
    const TypePersonnel& P(uint32_t n) { return *B.Table<TXiPersonnel>().GetPointeurArticleExistant(n); }
    uint32_t Creer(const QString& ANom, const QString& APrenom, const QString& ACAS = {}) {
        TNumero<TXiPersonnel> n;
        B.Service<IServicePersonnel>()->Creer(ANom, APrenom, n);
        if (!ACAS.isEmpty()) B.Service<IServicePersonnel>()->ModifierIdentifiantCAS(n, ACAS);
        return n;
    }
    QString Export(const QStringList& AChemins) {
        return test::ExporterTable(B.Base(), TypeExportAsciiAutomatique::teaLogisticien, AChemins);
    }

    test::TBaseServieVide B;
    QString Rapport;
};

// Which attendant a line takes: by CAS identifier when the names it gives agree, else by
// name and first names, else a new one. The staff's key on name and first names is unique:
// a base never holds two attendants of one name.
TEST_F(LogisticiensTest, ALineTakesItsAttendantByCASOrByNameAndMakesOneOtherwise) {
    struct TCas {
        const char16_t* Ligne;
        int Pris;  // index among the base's attendants; -1: a new one
    };
    const TCas cas[] = {
        {u"c-1;;", 0},            // the CAS alone
        {u"c-1;DURAND;ana", 0},   // names compared without case
        {u"c-1;Martin;Paul", 1},  // another's CAS: the name search
        {u";Durand;Ana", 0},      // by name
        {u";Petit;Léa", -1},      // nobody of that name
        {u"c-9;Durand;Ana", 0},   // an unknown CAS falls back to the name
        {u"c-1;Petit;Léa", -1},   // another's CAS and an unknown name
    };
    for (const TCas& c : cas) {
        test::TBaseServieVide base;
        ASSERT_NO_FATAL_FAILURE(base.Creer());
        const auto creer = [&](const QString& ANom, const QString& APrenom) {
            TNumero<TXiPersonnel> n;
            base.Service<IServicePersonnel>()->Creer(ANom, APrenom, n);
            return n;
        };
        const uint32_t durand = creer(u"Durand"_qs, u"Ana"_qs);
        base.Service<IServicePersonnel>()->ModifierIdentifiantCAS(durand, u"c-1"_qs);
        creer(u"Martin"_qs, u"Paul"_qs);
        auto import = TImportExport::Creer<TImportLogisticien>(&base.Base());
        const QString ligne = QString::fromUtf16(c.Ligne);
        ASSERT_EQ(test::ImporterLignes(*import, {u"CAS;NOM;PRENOM;EMAIL"_qs, ligne + u";pris@exemple.fr"_qs}),
                  1)
            << ligne.toStdString();
        std::vector<uint32_t> l;
        base.Table<TXiPersonnel>().ListeAppariteurs(l);
        ASSERT_EQ(l.size(), c.Pris < 0 ? 3u : 2u) << ligne.toStdString();
        const uint32_t pris = c.Pris < 0 ? l.back() : l[size_t(c.Pris)];
        EXPECT_EQ(base.Table<TXiPersonnel>().GetPointeurArticleExistant(pris)->Email, u"pris@exemple.fr"_qs)
            << ligne.toStdString();
        // Durand's CAS never moves to another.
        EXPECT_EQ(base.Table<TXiPersonnel>().ChercherParIdentifiantCAS(u"c-1"_qs), durand);
    }
}

// A staff member of another kind (a user's copy) is found by his CAS identifier or his
// names like an attendant, and updated, rather than the line being refused.
TEST_F(LogisticiensTest, AStaffMemberOfAnotherKindIsTakenByCASOrByName) {
    for (const char16_t* ligne : {u"u-7;;", u"u-7;roux;", u";Roux;Marc"}) {
        test::TBaseServieVide base;
        ASSERT_NO_FATAL_FAILURE(base.Creer());
        auto& personnels = base.Table<TXiPersonnel>();
        TypePersonnel copie;
        personnels.InitialiserArticle(&copie);
        copie.Genre = TypeGenrePersonnel::GP_CopieUtilisateur;
        copie.Nom = u"Roux"_qs;
        copie.Prenoms = u"Marc"_qs;
        copie.IdentifiantCAS = u"u-7"_qs;
        const uint32_t roux = personnels.AjouterArticle(copie);
        ASSERT_NE(roux, 0u);
        auto import = TImportExport::Creer<TImportLogisticien>(&base.Base());
        EXPECT_EQ(test::ImporterLignes(*import, {u"CAS;NOM;PRENOM;EMAIL"_qs,
                                                 QString::fromUtf16(ligne) + u";roux@exemple.fr"_qs}),
                  1)
            << QString::fromUtf16(ligne).toStdString();
        EXPECT_EQ(personnels.ListeNumeros().size(), 1u) << QString::fromUtf16(ligne).toStdString();
        const TypePersonnel& p = *personnels.GetPointeurArticleExistant(roux);
        EXPECT_EQ(p.Email, u"roux@exemple.fr"_qs) << QString::fromUtf16(ligne).toStdString();
        EXPECT_EQ(p.Genre, TypeGenrePersonnel::GP_CopieUtilisateur);
    }
}

TEST_F(LogisticiensTest, ANewCASHeldByAnotherIsCountedAndTheOldOneKept) {
    const uint32_t durand = Creer(u"Durand"_qs, u"Ana"_qs, u"c-1"_qs);
    Creer(u"Martin"_qs, u"Paul"_qs, u"c-2"_qs);
    ASSERT_EQ(Importer({u"CAS;NewCAS"_qs, u"c-1;c-2"_qs}), 1);
    EXPECT_EQ(P(durand).IdentifiantCAS, u"c-1"_qs);
    EXPECT_TRUE(Rapport.contains(u"Une erreur en modification : Id CAS existe déjà"_qs))
        << Rapport.toStdString();
    // A free one replaces the old.
    ASSERT_EQ(Importer({u"CAS;NewCAS"_qs, u"c-1;c-3"_qs}), 1);
    EXPECT_EQ(P(durand).IdentifiantCAS, u"c-3"_qs);
    EXPECT_TRUE(Rapport.contains(u"Un appariteur a été modifié"_qs)) << Rapport.toStdString();
    // A new attendant given a CAS already held: counted as a creation's error.
    ASSERT_EQ(Importer({u"CAS;NOM;PRENOM"_qs, u"c-2;Petit;Léa"_qs}), 1);
    EXPECT_EQ(Appariteurs().size(), 3u);
    EXPECT_TRUE(Rapport.contains(u"Une erreur pendant la création : Id CAS existe déjà"_qs))
        << Rapport.toStdString();
    EXPECT_TRUE(P(Appariteurs().back()).IdentifiantCAS.isEmpty());
}

TEST_F(LogisticiensTest, RoomsAreAssignedAndMadeWithTheirGroupWhenMissing) {
    ASSERT_EQ(Importer({u"NOM;PRENOM;Salles"_qs, u"Durand;Ana;<Bâtiment A>A12,B3"_qs}), 1);
    const uint32_t durand = Appariteurs().front();
    auto& ressources = B.Table<TXiRessource>();
    std::vector<uint32_t> salles;
    ressources.ListerRessourcesDeGenre(TypeGenreRessource::Salle, salles);
    ASSERT_EQ(salles.size(), 3u);
    const auto nommee = [&](const QString& ANom) {
        for (const uint32_t n : salles)
            if (ressources.GetPointeurArticleExistant(n)->Nom == ANom) return n;
        return 0u;
    };
    const uint32_t a12 = nommee(u"A12"_qs), b3 = nommee(u"B3"_qs), groupe = nommee(u"Bâtiment A"_qs);
    ASSERT_NE(a12 * b3 * groupe, 0u);
    EXPECT_EQ(B.Table<TRequetesSalles>().GroupeDeSalle(a12), groupe);
    EXPECT_EQ(B.Table<TXiRelationLogisticienSalle>().ListerSallesDeLogisticien(durand),
              (std::vector<uint32_t>{a12, b3}));
    EXPECT_TRUE(Rapport.contains(u"2 salles ont été ajoutées"_qs)) << Rapport.toStdString();
    EXPECT_TRUE(Rapport.contains(u"Un groupe de salles a été ajouté"_qs)) << Rapport.toStdString();
    // The same line again makes nothing, and the export writes the group before its room.
    ASSERT_EQ(Importer({u"NOM;PRENOM;Salles"_qs, u"Durand;Ana;<Bâtiment A>A12,B3"_qs}), 1);
    EXPECT_EQ(Appariteurs().size(), 1u);
    EXPECT_FALSE(Rapport.contains(u"ajout"_qs)) << Rapport.toStdString();
    EXPECT_EQ(Export({u"NOM"_qs, u"Salles"_qs}), u"NOM;SALLES\r\nDurand;<Bâtiment A>A12, B3\r\n"_qs);
}

TEST_F(LogisticiensTest, TheMobileGoesOutAndInAsItsNumberOnly) {
    const uint32_t durand = Creer(u"Durand"_qs, u"Ana"_qs);
    B.Service<IServicePersonnel>()->ModifierTelephonePortableIndicatif(durand, u"+33"_qs);
    ASSERT_EQ(Importer({u"NOM;PRENOM;MOBILE;FIXE;CIVILITE"_qs, u"Durand;Ana;0601020304;0102030405;Mme"_qs}),
              1);
    EXPECT_EQ(P(durand).TelephonePortable.Numero, u"0601020304"_qs);
    EXPECT_EQ(P(durand).TelephonePortable.Indicatif, u"+33"_qs);
    EXPECT_NE(P(durand).NumeroCivilite, 0u);
    EXPECT_EQ(Export({u"CIVILITE"_qs, u"NOM"_qs, u"FIXE"_qs, u"MOBILE"_qs}),
              u"CIVILITE;NOM;FIXE;PORTABLE\r\nMme;Durand;0102030405;0601020304\r\n"_qs);
}

TEST_F(LogisticiensTest, ALineWithoutCASNorBothNamesIsNotTakenAndADryRunMakesNothing) {
    EXPECT_EQ(Importer({u"NOM;EMAIL"_qs, u"Durand;d@exemple.fr"_qs}), 0);
    EXPECT_EQ(Importer({u"NOM;PRENOM"_qs, u"Durand;Ana"_qs}, true), 1);
    EXPECT_TRUE(Appariteurs().empty());
}

// A generated planning's attendants with their rooms, exported and imported into an empty
// copy, export the same.
TEST(LogisticiensAllerRetour, AGeneratedPlanningsAttendantsExportedIntoAnEmptyCopyExportTheSame) {
    test::TPlanningGenere genere = test::GenererPlanning(test::TDescriptionPlanning::Minuscule(), 1);
    const QStringList colonnes = {u"NOM"_qs, u"PRENOM"_qs, u"CAS"_qs, u"EMAIL"_qs, u"Salles"_qs};
    const QString texte =
        test::ExporterTable(*genere.Base, TypeExportAsciiAutomatique::teaLogisticien, colonnes);
    QStringList lignes = texte.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_GT(lignes.size(), 1);
    lignes[0] = u"NOM;PRENOM;CAS;EMAIL;Salles"_qs;
    test::TBaseServieVide copie;
    ASSERT_NO_FATAL_FAILURE(copie.Creer());
    auto import = TImportExport::Creer<TImportLogisticien>(&copie.Base());
    EXPECT_EQ(test::ImporterLignes(*import, lignes), int(lignes.size()) - 1);
    EXPECT_EQ(
        test::ExporterTable(copie.Base(), TypeExportAsciiAutomatique::teaLogisticien, colonnes).toStdString(),
        texte.toStdString());
}

}  // namespace
}  // namespace orv
