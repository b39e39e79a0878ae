// The history of imports on the served base: reports kept as XML external files, and the
// runs of the automatic import purged by age.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "model/interfaces/services/ServicesDocuments.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/RapportsImport.h"
#include "model/schema/BaseXiOV.h"
#include "services/documents/ServiceRapportDImport.h"
#include "services/documents/ServiceSourceImportAuto.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/ContexteAppelEssai.h"
#include "support/ModeleFactice.h"
#include "support/NetBaseFactice.h"
#include "support/SystemeFichiersDefaillant.h"

using namespace orv;

namespace {

// The served base made empty in a temporary folder, with a call running on it.
class HistoriqueImportsTest : public ::testing::Test {
protected:
    // InstancierBase must come first because the call takes the base it creates. The services and
    // the tables are fetched only after the empty base is reported as loaded. A failed ASSERT
    // leaves SetUp early and the test body does not run.
    void SetUp() override {
        test::DefinirInformationApplication(TypeVersion{10, 0, 5});
        Instanciateur->InstancierBase(0, BaseXi, NetBase);
        Appel.emplace(BaseXi.get(), 5u, AutoriseModif, 0);  // the server's own work
        Ref<IErreur> resultat;
        Net()->CreerBaseVide(Dossier.filePath(u"Planning.orv"_qs), {}, resultat);
        ASSERT_TRUE(Net()->EstChargee());
        TListeProxiesServicesInvocables* liste = Net()->ProxiesLocaux();
        Rapports = Supports<IServiceRapportDImport>(liste->GetService(IServiceRapportDImport::IID));
        Sources = Supports<IServiceSourceImportAuto>(liste->GetService(IServiceSourceImportAuto::IID));
        ASSERT_TRUE(Rapports && Sources);
        // These are plain pointers into the base: they own nothing and are valid only while BaseXi
        // lives.
        TableRapports = Base()->ObjetRequis<TXiRapportDImport>();
        TableSources = Base()->ObjetRequis<TXiSourceImportAuto>();
        TableFichiers = Base()->ObjetRequis<TXiFichierExterne>();
    }
    // The services and the call go before NetBase and BaseXi, since they were obtained from them
    // or built on them.
    void TearDown() override {
        Rapports = nullptr;
        Sources = nullptr;
        Appel.reset();
        NetBase.reset();
        BaseXi.reset();
    }
    TNetBase* Net() const { return dynamic_cast<TNetBase*>(NetBase.get()); }
    TBaseXiOV* Base() const { return dynamic_cast<TBaseXiOV*>(BaseXi.get()); }
    // The reports lie in a folder named after the base file without its extension: for
    // Planning.orv, a report's file is Planning/RapportImport/name.
    QString FichierRapport(const QString& ANom) const {
        return Dossier.filePath(u"Planning/RapportImport/"_qs + ANom);
    }
    // The caller owns the stream. The tests pass Xml(...).get() straight into a service call,
    // where the temporary lives until the end of the full expression, so the stream outlasts the
    // call and is then freed.
    static Possede<TFluxSerialisable> Xml(const QByteArray& AOctets) {
        auto flux = CreerPossede<TFluxSerialisable>(false);
        flux->Flux().Charger(AOctets);
        return flux;
    }
    // The 3 is the report's creator, which the first test reads back from the row. The number of
    // the new row comes back through the last argument.
    uint32_t CreerRapport(const QString& ALibelle, const QByteArray& AXml) {
        TNumero<TXiRapportDImport> n;
        Rapports->Creer(ALibelle, 46000.5, 3, Xml(AXml).get(), {}, n);
        return n;
    }
    // Each run gets two dates, ADate and the day before it. The purge test depends on them being
    // different, as it shows which one is compared with the limit.
    uint32_t CreerSource(const QString& AType, TDateTime ADate) {
        TNumero<TXiSourceImportAuto> n;
        Sources->Creer(AType, ADate, true, 12, {}, u"/imports"_qs, u"eleves.csv"_qs, ADate - 1, {}, n);
        return n;
    }

    QTemporaryDir Dossier;
    Ref<TInstanciateurBaseServeur> Instanciateur{Creer<TInstanciateurBaseServeur>(nullptr)};
    std::unique_ptr<TBaseXi> BaseXi;
    std::unique_ptr<INetBaseListe> NetBase;
    Ref<IServiceRapportDImport> Rapports;
    Ref<IServiceSourceImportAuto> Sources;
    TXiRapportDImport* TableRapports = nullptr;
    TXiSourceImportAuto* TableSources = nullptr;
    TXiFichierExterne* TableFichiers = nullptr;
    std::optional<test::TAppelEssai> Appel;
};

// Follows one report through its whole life: the row, the external file row it points to, and the
// file on disk. The label keeps its slashes, while in the file name each becomes an underscore, so
// 12/03/2013 gives 12_03_2013.xml.
TEST_F(HistoriqueImportsTest, AReportKeepsItsLabelAndItsFileUnderAPlainName) {
    const uint32_t n = CreerRapport(u"Import du 12/03/2013"_qs, "<rapport/>");
    ASSERT_NE(n, 0u);
    const TypeRapportDImport& r = *TableRapports->GetPointeurArticleExistant(n);
    EXPECT_EQ(r.Libelle, "Import du 12/03/2013");
    EXPECT_EQ(r.Createur, 3u);
    const TypeFichierExterne& f = *TableFichiers->GetPointeurArticleExistant(r.NumeroFichierExterne);
    EXPECT_EQ(f.Genre, GFEX_RapportImport);
    EXPECT_EQ(f.CheminRelatif, "Import du 12_03_2013.xml");
    EXPECT_TRUE(QFile::exists(FichierRapport(u"Import du 12_03_2013.xml"_qs)));

    TFluxSerialisable* flux = nullptr;
    Rapports->RecupererStreamFichier(n, flux);
    // The stream handed back belongs to the caller. The guard takes it before the ASSERT, so it is
    // freed even if the test stops there.
    Possede<TFluxSerialisable> garde(flux);
    ASSERT_TRUE(flux);
    EXPECT_EQ(flux->Flux().Donnees(), "<rapport/>");

    // Rewritten: file and row; the label stays.
    Rapports->Modifier(n, 46001, 4, Xml("<rapport v='2'/>").get());
    EXPECT_EQ(TableRapports->GetPointeurArticleExistant(n)->Createur, 4u);
    EXPECT_EQ(TableRapports->GetPointeurArticleExistant(n)->Libelle, "Import du 12/03/2013");
    Rapports->RecupererStreamFichier(n, flux);
    // The second read has overwritten flux while the guard still held the first stream. This reset
    // frees the first one and takes over the second.
    garde.reset(flux);
    EXPECT_EQ(flux->Flux().Donnees(), "<rapport v='2'/>");

    // Deleting the report must remove all three parts: its own row, the external file row and the
    // file.
    Rapports->Supprimer(n);
    EXPECT_EQ(TableRapports->NombreArticles(), 0);
    EXPECT_EQ(TableFichiers->NombreArticles(), 0);
    EXPECT_FALSE(QFile::exists(FichierRapport(u"Import du 12_03_2013.xml"_qs)));
}

// Three creations fail at different points: on the empty label, on the null stream, and on the
// write to disk. The counts at the end cover all of them, so neither a report row nor a file row
// may remain from an attempt that got part of the way.
TEST_F(HistoriqueImportsTest, NothingIsCreatedForAnEmptyLabelOrAFileThatCannotBeWritten) {
    TNumero<TXiRapportDImport> n;
    try {
        Rapports->Creer({}, 46000, 3, Xml("<r/>").get(), {}, n);
        // Reached only if Creer did not throw. The try block is there because the message is
        // checked too, which EXPECT_THROW alone cannot do.
        ADD_FAILURE() << "created";
    } catch (const EResultat& e) {
        EXPECT_EQ(e.Message(), "Contexte d'appel incorrect");
    }
    EXPECT_THROW(Rapports->Creer(u"sans flux"_qs, 46000, 3, nullptr, {}, n), EResultat);
    {
        test::SystemeFichiersDefaillant fs(test::SystemeFichiersDefaillant::Operation::Ecriture, 1);
        // The failing file system replaces the real one only within this block. It is declared
        // after fs so that it is destroyed first and the replacement ends while fs still exists.
        platform::SystemeFichiersRemplace remplace(fs);
        EXPECT_THROW(CreerRapport(u"plein"_qs, QByteArray(2048, 'r')), EResultat);
    }
    EXPECT_EQ(TableRapports->NombreArticles(), 0);
    EXPECT_EQ(TableFichiers->NombreArticles(), 0);
    EXPECT_FALSE(QFile::exists(FichierRapport(u"plein.xml"_qs)));
}

// Builds a report without a file row by going through the tables directly. Its deletion must then
// succeed with no result to report, and a second deletion must throw because the row is gone.
TEST_F(HistoriqueImportsTest, AReportWhoseFileRowIsGoneIsDeletedAlone) {
    const uint32_t n = CreerRapport(u"orphelin"_qs, "<r/>");
    const uint32_t fichier = TableRapports->GetPointeurArticleExistant(n)->NumeroFichierExterne;
    // The row may go only once nothing refers to it: the report first points nowhere.
    TypeRapportDImport r = *TableRapports->GetPointeurArticleExistant(n);
    r.NumeroFichierExterne = 0;
    TableRapports->ModifierArticle(n, r);
    TableFichiers->SupprimerArticle(fichier);
    EXPECT_EQ(Rapports->Supprimer(n), nullptr);
    EXPECT_FALSE(TableRapports->ArticleExiste(n));
    EXPECT_THROW(Rapports->Supprimer(n), Exception);
}

// Refuses to delete the runs of one file name, as a deletion refused by the table would.
class SourcesRefusantes : public TServiceSourceImportAuto {
public:
    using TServiceSourceImportAuto::TServiceSourceImportAuto;
    // SupprimerAnciennes reaches its rows through this virtual method, which lets the override
    // refuse one chosen number and leave the others to the real deletion.
    Ref<IResultat> Supprimer(TNumero<TXiSourceImportAuto> ANumero) override {
        if (ANumero == Refusee) LeverRefus<TResultatBaseDroitsInsuffisants>();
        return TServiceSourceImportAuto::Supprimer(ANumero);
    }
    uint32_t Refusee = 0;
};

// With limit 200, the ELEVES run at 100 goes, those at 200 and 300 stay, and the PROFS run at 50
// stays although it is older, because its type differs. The run at 200 also carries the date 199,
// so its survival shows that the comparison uses the first date.
TEST_F(HistoriqueImportsTest, OldRunsGoStrictlyBeforeTheLimitAndARefusalIsReported) {
    const uint32_t avant = CreerSource(u"ELEVES"_qs, 100);
    const uint32_t limite = CreerSource(u"ELEVES"_qs, 200);
    const uint32_t apres = CreerSource(u"ELEVES"_qs, 300);
    const uint32_t autre = CreerSource(u"PROFS"_qs, 50);
    // A null result means that no deletion was refused.
    EXPECT_EQ(Sources->SupprimerAnciennes(u"ELEVES"_qs, 200), nullptr);
    EXPECT_FALSE(TableSources->ArticleExiste(avant));
    for (uint32_t n : {limite, apres, autre}) EXPECT_TRUE(TableSources->ArticleExiste(n));

    TListeProxiesServicesInvocables liste;
    // The service is built in a list of its own, beside the one the served base offers, so the
    // refusal affects only this test.
    auto* refusantes = CreerServiceInvocable<SourcesRefusantes>(&liste, Net(), Base());
    refusantes->Refusee = limite;
    // Limit 1000 covers both remaining ELEVES runs. The one at 200 is refused and the one at 300
    // is still deleted, hence one success and one number in error: a refusal does not stop the
    // purge.
    const Ref<IResultat> resultat = refusantes->SupprimerAnciennes(u"ELEVES"_qs, 1000);
    const auto tableau = Supports<IResultatOperationTableau>(resultat);
    ASSERT_TRUE(tableau);
    EXPECT_EQ(tableau->NombreSucces(), 1);
    EXPECT_EQ(tableau->ArticlesEnErreur(), TCardinalDynArray{limite});
    EXPECT_TRUE(TableSources->ArticleExiste(limite));
    EXPECT_FALSE(TableSources->ArticleExiste(apres));
    EXPECT_TRUE(TableSources->ArticleExiste(autre));
}

}  // namespace
