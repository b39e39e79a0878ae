// The groups' table and the import of the links between parts, on an empty served base:
// the lines a group and its components give, the component a group line names, and what
// each creation mode of the links does to the links there were; then a generated
// planning's groups exported into an empty copy and back.
#include <gtest/gtest.h>

#include "exchange/tables/ImportExportGroupe.h"
#include "exchange/tables/ImportExportPromotion.h"
#include "exchange/tables/TablesEssai.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/Partition.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "support/BaseServieVide.h"
#include "support/GenerateurPlanning.h"

namespace orv {
namespace {

using TGenre = TypeGenreRessource;

class GroupesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(B.Creer()); }
    template <class T>
    int Importer(const QStringList& ALignes, bool ASimulation = false,
                 TypeModeCreationImport AMode = mciAjout) {
        auto import = TImportExport::Creer<T>(&B.Base());
        if constexpr (std::is_same_v<T, TImportLienTdOptions>) import->SetModeCreation(AMode);
        const int n = test::ImporterLignes(*import, ALignes, ASimulation);
        Rapport = import->RecupererRapportFinal();
        return n;
    }
    QStringList Exporter(const QStringList& AChemins, bool ADeployer) {
        QStringList l =
            test::ExporterTable(B.Base(), TypeExportAsciiAutomatique::teaGroupe, AChemins, tfelEnListe,
                                [&](TViewImportExportTable&, TOptionsFormatExportOV& AOptions) {
                                    AOptions.FDeployerLesRessources = ADeployer;
                                })
                .split(u"\r\n"_qs, Qt::SkipEmptyParts);
        if (!l.isEmpty()) l.removeFirst();
        return l;
    }
    uint32_t Nommee(TGenre AGenre, const QString& ANom) {
        std::vector<uint32_t> l;
        B.Table<TXiRessource>().ListerRessourcesDeGenre(AGenre, l);
        for (const uint32_t n : l)
            if (B.Table<TXiRessource>().GetPointeurArticleExistant(n)->Nom == ANom) return n;
        return 0;
    }
    // The links between parts, each as "a-b" of their names, in ascending order.
    QStringList Liens() {
        auto& liens = B.Table<TXiLiensPartie>();
        auto& ressources = B.Table<TXiRessource>();
        QStringList l;
        for (const uint32_t n : liens.ListeNumeros()) {
            const TypeLiensPartie& x = *liens.GetPointeurArticleExistant(n);
            QString a = ressources.GetPointeurArticleExistant(x.NumeroRessource1)->Nom,
                    b = ressources.GetPointeurArticleExistant(x.NumeroRessource2)->Nom;
            if (b < a) std::swap(a, b);
            l << a + u'-' + b;
        }
        l.sort();
        return l;
    }

    test::TBaseServieVide B;
    QString Rapport;
};

TEST_F(GroupesTest, AnOptionNamedAsComponentMakesItsDegreeGroupTheGroupAndTheirRelation) {
    ASSERT_EQ(Importer<TImportGroupe>({u"NOM;CODE;NOM_COMPOS"_qs, u"G1;GR1;<L1>Anglais"_qs}), 1);
    const uint32_t l1 = Nommee(TGenre::Classe, u"L1"_qs), anglais = Nommee(TGenre::Option, u"Anglais"_qs),
                   g1 = Nommee(TGenre::Groupe, u"G1"_qs);
    ASSERT_TRUE(l1 && anglais && g1);
    const uint32_t partition = B.Table<TXiRelationRessourcePartition>().GetPartitionDeRessource(anglais);
    EXPECT_TRUE(B.Table<TXiPartition>().GetPointeurArticleExistant(partition)->Nom.isEmpty());
    EXPECT_NE(B.Table<TXiRelationRessources>().ChercherRelationEntre(g1, anglais), 0u);
    for (const char16_t* texte :
         {u"Un regroupement a été ajouté", u"Une composante de regroupement a été ajoutée"})
        EXPECT_TRUE(Rapport.contains(QString::fromUtf16(texte))) << Rapport.toStdString();
    // The same line again finds everything and relates nothing more.
    ASSERT_EQ(Importer<TImportGroupe>({u"NOM;CODE;NOM_COMPOS"_qs, u"G1;GR1;<L1>Anglais"_qs}), 1);
    EXPECT_FALSE(Rapport.contains(u"ajout"_qs)) << Rapport.toStdString();
    // A component that names nothing refuses the line.
    EXPECT_EQ(Importer<TImportGroupe>({u"NOM;NOM_COMPOS"_qs, u"G2;<L1><Groupe TP>"_qs}), 0);
    EXPECT_EQ(Nommee(TGenre::Groupe, u"G2"_qs), 0u);
}

TEST_F(GroupesTest, ComponentsFollowTheirGroupOnlyWhenResourcesAreDeployed) {
    ASSERT_EQ(Importer<TImportGroupe>({u"NOM;CODE;NOM_COMPOS"_qs, u"G1;GR1;L1"_qs,
                                       u"G1;GR1;<L1><Groupe TP>TP1"_qs, u"G2;GR2;"_qs}),
              3);
    const QStringList colonnes = {u"NUMERO"_qs, u"CODE"_qs, u"NOM"_qs, u"NOM_COMPOS"_qs};
    EXPECT_EQ(Exporter(colonnes, false), (QStringList{u"1;GR1;G1;"_qs, u"2;GR2;G2;"_qs}));
    EXPECT_EQ(Exporter(colonnes, true),
              (QStringList{u"1;GR1;G1;"_qs, u"1.001;GR1;G1;L1"_qs, u"1.002;GR1;G1;<L1><Groupe TP>TP1"_qs,
                           u"2;GR2;G2;"_qs}));
}

TEST_F(GroupesTest, EachCreationModeKeepsOrReplacesTheLinksItShould) {
    // Made with their links, the TDs of one partition link to those of the other.
    ASSERT_EQ(Importer<TImportPromotion>({u"NOM"_qs, u"<L1><P1>A"_qs, u"<L1><P1>B"_qs, u"<L1><P2>C"_qs,
                                          u"<L1><P2>D"_qs, u"<L2><P1>E"_qs}),
              5);
    const QStringList avant = Liens();
    ASSERT_EQ(avant, (QStringList{u"A-C"_qs, u"A-D"_qs, u"B-C"_qs, u"B-D"_qs}));
    const QString entete = u"PROMO_NOM;PARTITION1;PART1_NOM;PARTITION2;PART2_NOM"_qs;
    // A dry run of a total replacement checks the lines and leaves every link.
    EXPECT_EQ(Importer<TImportLienTdOptions>({entete, u"L1;P1;A;P2;C"_qs}, true, mciRemplacementTotal), 1);
    EXPECT_EQ(Liens(), avant);
    // A partial replacement removes L1's links once, at its first line; the next lines add.
    EXPECT_EQ(Importer<TImportLienTdOptions>({entete, u"L1;P1;A;P2;C"_qs, u"L1;P1;B;P2;D"_qs}, false,
                                             mciRemplacementPartiel),
              2);
    EXPECT_EQ(Liens(), (QStringList{u"A-C"_qs, u"B-D"_qs}));
    EXPECT_TRUE(Rapport.contains(u"2"_qs)) << Rapport.toStdString();
    // An addition keeps them and adds its own.
    EXPECT_EQ(Importer<TImportLienTdOptions>({entete, u"L1;P1;A;P2;D"_qs}), 1);
    EXPECT_EQ(Liens(), (QStringList{u"A-C"_qs, u"A-D"_qs, u"B-D"_qs}));
    // Parts of two degree groups are refused and counted as no link.
    B.Service<IServiceRessource>()->ModifierIdentifiant(Nommee(TGenre::TD, u"E"_qs), u"td-e"_qs);
    B.Service<IServiceRessource>()->ModifierIdentifiant(Nommee(TGenre::TD, u"A"_qs), u"td-a"_qs);
    EXPECT_EQ(Importer<TImportLienTdOptions>({u"PROMO_NOM;PART1_ID;PART2_ID"_qs, u"L1;td-a;td-e"_qs}), 0);
    EXPECT_EQ(Liens(), (QStringList{u"A-C"_qs, u"A-D"_qs, u"B-D"_qs}));
    EXPECT_FALSE(Rapport.contains(u"lien"_qs, Qt::CaseInsensitive)) << Rapport.toStdString();
    // A total replacement removes them all before its lines.
    EXPECT_EQ(Importer<TImportLienTdOptions>({entete, u"L1;P1;B;P2;C"_qs}, false, mciRemplacementTotal), 1);
    EXPECT_EQ(Liens(), (QStringList{u"B-C"_qs}));
}

// Groups over a generated planning's degree groups and TDs, exported with their components
// and imported into an empty copy, come back with the same lines. The generated base has no
// services: its degree groups go first into a served base, which receives the groups.
TEST(GroupesAllerRetour, AGeneratedPlanningsGroupsComeBackWithTheirComponents) {
    test::TPlanningGenere genere = test::GenererPlanning(test::TDescriptionPlanning::Minuscule(), 1);
    QStringList promotions = test::ExporterTable(*genere.Base, TypeExportAsciiAutomatique::teaPromotion,
                                                 {u"Promotion~NOMO_DIP"_qs})
                                 .split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_GE(promotions.size(), 4);
    promotions[0] = u"NOM"_qs;
    test::TBaseServieVide source;
    ASSERT_NO_FATAL_FAILURE(source.Creer());
    auto diplomes = TImportExport::Creer<TImportPromotion>(&source.Base());
    ASSERT_EQ(test::ImporterLignes(*diplomes, promotions), int(promotions.size()) - 1);
    auto groupes = TImportExport::Creer<TImportGroupe>(&source.Base());
    ASSERT_EQ(test::ImporterLignes(
                  *groupes, {u"NOM;CODE;EFF_SAISI;NOM_COMPOS"_qs, u"Amphi;AM;120;"_qs + promotions[2],
                             u"Amphi;AM;120;"_qs + promotions[3], u"Langues;LG;30;"_qs + promotions[1]}),
              3);
    const QStringList colonnes = {u"NUMERO"_qs, u"CODE"_qs, u"NOM"_qs, u"EFF_SAISI"_qs, u"NOM_COMPOS"_qs};
    const auto exporter = [&](TBaseXiOV& ABase) {
        return test::ExporterTable(ABase, TypeExportAsciiAutomatique::teaGroupe, colonnes, tfelEnListe,
                                   [](TViewImportExportTable&, TOptionsFormatExportOV& AOptions) {
                                       AOptions.FDeployerLesRessources = true;
                                   });
    };
    const QString texte = exporter(source.Base());
    QStringList lignes = texte.split(u"\r\n"_qs, Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 1 + 2 + 3);
    for (QString& l : lignes) l = l.section(u';', 1);
    lignes[0] = u"CODE;NOM;NOM_COMPOS;EFF_SAISI"_qs;  // in the view's order
    test::TBaseServieVide copie;
    ASSERT_NO_FATAL_FAILURE(copie.Creer());
    auto import = TImportExport::Creer<TImportGroupe>(&copie.Base());
    EXPECT_EQ(test::ImporterLignes(*import, lignes), int(lignes.size()) - 1);
    EXPECT_EQ(exporter(copie.Base()).toStdString(), texte.toStdString());
}

}  // namespace
}  // namespace orv
