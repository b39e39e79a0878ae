/*
 * Checks how the net tables for external files, import reports and related documents read, write
 * and describe themselves in SQL, depending on version, product and options. Tests fill an
 * in-memory base, open a net base on it, write a table to bytes, empty it and read the bytes back.
 * A counting service can be placed in the base through a proxy list: writing external files should
 * drop the rollback information, and reading them should roll the files back. That service must be
 * registered before the net base is opened, because opening is what installs the list.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/types/Proxies.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/TablesUtilisateurs.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetTablesDocuments.h"
#include "network/users/NetBaseUtilisateurs.h"
#include "support/ContexteAppelEssai.h"
#include "support/FormesAnciennesNet.h"
#include "support/NetBaseFactice.h"
#include "support/NetTablesEssai.h"

using namespace orv;
using orv::test::TPersonnalisationFactice;

namespace {

// Counts the calls the external-file table makes to its service.
class TServiceFichiersNetDocuments : public TObjetInterfacable,
                                     public virtual IRetourArriereFichiersExternes {
    ORV_INTERFACES(TObjetInterfacable, IRetourArriereFichiersExternes)
public:
    TServiceFichiersNetDocuments() : TObjetInterfacable(true) {}
    void RollBack() override { ++RollBacks; }
    void SupprimerRollBackInformations() override { ++Suppressions; }
    // Public counters, which the tests read through the reference RecenserService returns.
    int RollBacks = 0;
    int Suppressions = 0;
};

class NetTablesDocuments : public ::testing::Test {
protected:
    void SetUp() override {
        DeclarerFormesNetDocuments();
        Base = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
        Appel.emplace(Base.get(), AppelantServeur());
        test::DefinirInformationApplication({10, 0, 2, 7});
    }
    void TearDown() override {
        NetBase.reset();
        // The base was given a bare pointer to the fixture's own list; it is taken back before
        // either of them is destroyed.
        if (Base) TSetupBaseXi::SetProxiesServices(*Base, nullptr);
        // The application information is registered globally, so it would otherwise carry over
        // into the tests that follow.
        TSingletonDictionnaireExtensions::SupprimerExtension(IInformationApplication::IID);
        for (const char16_t* tag : {u"FICHIEREXTERNE", u"RAPPORTDIMPORT", u"SOURCEIMPORTAUTO", u"VILMOTH"})
            RetirerFormeNetTableOV(QString::fromUtf16(tag));
    }
    void Ouvrir(TypeVersion AVersion, TypeProduitKestrany AProduit = PKX_OV,
                TypeOptionsNetBase AOptions = 0) {
        // The previous net base must be gone before another is attached to the same Base; the rows
        // in Base survive the change.
        NetBase.reset();
        NetBase = std::make_unique<TNetBaseOV>(
            0, nullptr, Ref<IPersonnalisationNetBase>(Creer<TPersonnalisationFactice>()), AOptions,
            Base.get());
        // The product is set ahead of the version because both decide which tables the net base
        // offers.
        NetBase->SetProduitBase(AProduit);
        NetBase->SetVersion(AVersion, true);
        // The net base hands the base its own list; the test's stands in for it.
        if (AvecService) TSetupBaseXi::SetProxiesServices(*Base, &Proxies);
    }
    // Throws when the tag has no table, so that callers can use the reference directly. Tests that
    // expect a table to be absent ask NetBase instead and compare with null.
    TNetXi& Table(const QString& ATag) {
        auto* net = dynamic_cast<TNetXi*>(NetBase->GetNetTableParNom(ATag));
        if (!net) throw Exception(u"pas de table "_qs + ATag);
        return *net;
    }
    TServiceFichiersNetDocuments& RecenserService() {
        auto* service = Creer<TServiceFichiersNetDocuments>();
        // Holds the service until the proxy has it. The proxy is then kept by the Proxies list,
        // which is what keeps the returned reference valid for the rest of the test.
        Ref<IInterface> garde(static_cast<IRetourArriereFichiersExternes*>(service));
        Ref<IProxyServiceInvocable> proxy(
            static_cast<IProxyServiceInvocable*>(Creer<TProxyAutoServiceInvocable>(true)));
        proxy->SetService(garde);
        Proxies.SetProxy(IIDServiceFichierExterneNet(), proxy);
        // Makes the following calls of Ouvrir install the list; a net base that is already open is
        // not changed.
        AvecService = true;
        return *service;
    }

    TListeProxiesServicesInvocables Proxies;
    bool AvecService = false;
    std::unique_ptr<TBaseXiOV> Base;
    std::optional<test::TAppelEssai> Appel;  // the server's own work, until a call names another
    std::unique_ptr<TNetBaseOV> NetBase;
};

}  // namespace

TEST_F(NetTablesDocuments, ExternalFilesRollBackOnlyForABaseOfTheSameVersion) {
    TServiceFichiersNetDocuments& service = RecenserService();
    auto* fichiers = Base->Objet<TXiFichierExterne>();
    // The size, 5 × 2^32, has its low 32 bits all zero, so a size cut to 32 bits would come back
    // as 0.
    TypeFichierExterne f{0, 1, u"photos\\a.jpg"_qs, int64_t(5) << 32, u"ABC"_qs};
    fichiers->AjouterArticle(f);

    Ouvrir({10, 0, 2, 1});
    const QByteArray octets = test::EcrireNetTableEssai(Table(u"FICHIEREXTERNE"_qs));
    EXPECT_EQ(service.Suppressions, 1);  // the file changes are final once written
    fichiers->Vider();
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"FICHIEREXTERNE"_qs), octets).isEmpty());
    EXPECT_EQ(service.RollBacks, 1);
    TypeFichierExterne lu;
    fichiers->LireArticle(fichiers->NumeroParIdent(1), lu);
    EXPECT_EQ(lu.Taille, int64_t(5) << 32);
    EXPECT_EQ(lu.Checksum, u"ABC"_qs);

    // A base of another version is a conversion: its files stay as they are.
    fichiers->Vider();
    // The bytes are the same as before and the third number of the version differs, so the
    // unchanged counter comes from the version alone.
    Ouvrir({10, 0, 1});
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"FICHIEREXTERNE"_qs), octets).isEmpty());
    EXPECT_EQ(service.RollBacks, 1);

    // The options that exclude the service.
    fichiers->Vider();
    // The version matches the application's again, which leaves the options as the sole reason for
    // both counters to stay at 1.
    Ouvrir({10, 0, 2}, PKX_OV, cOptionNetBaseSansRetourArriereFichiers | cOptionNetBaseSansCheminFichiers);
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"FICHIEREXTERNE"_qs), octets).isEmpty());
    test::EcrireNetTableEssai(Table(u"FICHIEREXTERNE"_qs));
    EXPECT_EQ(service.RollBacks, 1);
    EXPECT_EQ(service.Suppressions, 1);
}

TEST_F(NetTablesDocuments, WithoutTheServiceTheHooksDoNothing) {
    // RecenserService was not called, so Ouvrir leaves the base with the list the net base gave
    // it. Writing and reading must still work without the counting service.
    Ouvrir({10, 0, 2});
    TypeFichierExterne f{0, 1, u"a.pdf"_qs, 10, {}};
    Base->Objet<TXiFichierExterne>()->AjouterArticle(f);
    const QByteArray octets = test::EcrireNetTableEssai(Table(u"FICHIEREXTERNE"_qs));
    Base->Objet<TXiFichierExterne>()->Vider();
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"FICHIEREXTERNE"_qs), octets).isEmpty());
    EXPECT_EQ(Base->Objet<TXiFichierExterne>()->NombreArticles(), 1);
}

TEST_F(NetTablesDocuments, AnExternalFileBelowEightIsReadFromItsShortStrings) {
    // The path takes one length byte plus 255, so it runs from 8 to 264. The size follows as two
    // cardinals at 264 and 268, and the checksum's 66 bytes run from 272 to the end at 338.
    const TDispositionForme forme{u"TypeNetFichierExterneOVAvant8_0_0",
                                  338,
                                  {{u"Ident", TypeChampDisposition::cdCardinal, 0},
                                   {u"Genre", TypeChampDisposition::cdCardinal, 4},
                                   {u"CheminRelatif", TypeChampDisposition::cdChaineCourteAnsi, 8, 255},
                                   {u"TailleBas", TypeChampDisposition::cdCardinal, 264},
                                   {u"TailleHaut", TypeChampDisposition::cdCardinal, 268},
                                   {u"Checksum", TypeChampDisposition::cdChaineCourteAnsi, 272, 65}}};
    // The checksum is built from the Ident, FF1 and FF2, so a record read from the wrong place
    // shows up.
    const auto fichier = [&](uint32_t AIdent, const QString& AChemin) {
        return EncoderDisposition(forme, {{u"Ident"_qs, AIdent},
                                          {u"Genre"_qs, 2},
                                          {u"CheminRelatif"_qs, AChemin},
                                          {u"TailleBas"_qs, 7},
                                          {u"TailleHaut"_qs, 1},
                                          {u"Checksum"_qs, u"FF%1"_qs.arg(AIdent)}});
    };
    Ouvrir({7, 5, 0});
    EXPECT_TRUE(
        test::LireNetTableEssai(Table(u"FICHIEREXTERNE"_qs),
                                test::TableAncienneEssai(2, {fichier(1, u"été.doc"_qs), fichier(2, u"b"_qs)}))
            .isEmpty());
    auto* fichiers = Base->Objet<TXiFichierExterne>();
    TypeFichierExterne lu;
    fichiers->LireArticle(fichiers->NumeroParIdent(2), lu);
    EXPECT_EQ(lu.Genre, 2u);
    EXPECT_EQ(lu.CheminRelatif, u"b"_qs);
    // The two halves are joined as high × 2^32 + low: 1 and 7 give 4294967303.
    EXPECT_EQ(lu.Taille, (int64_t(1) << 32) + 7);
    EXPECT_EQ(lu.Checksum, u"FF2"_qs);
    fichiers->LireArticle(fichiers->NumeroParIdent(1), lu);
    EXPECT_EQ(lu.CheminRelatif, u"été.doc"_qs);
}

TEST_F(NetTablesDocuments, SQLRowsKeepTheTrueSizeAndNeverTheClearPassword) {
    Ouvrir({10, 0, 2});
    auto& fichiers = dynamic_cast<IGestionStructure&>(Table(u"FICHIEREXTERNE"_qs));
    TStructureTable t(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(fichiers.DeclarerStructureSQL({}, t));
    EXPECT_EQ(t.GetChampDepuisNom(u"TAILLE")->GetDeclaration(), u"BIGINT"_qs);
    TDictionnaireStructureChamp champs;
    // The dictionary gives access to the columns of t: the row is filled through it, and the
    // values are then read from t itself.
    champs.AjouterColonnes(t);
    TypeNetFichierExterneCP f{1, 1, u"x"_qs, int64_t(5) << 32, {}};
    fichiers.RemplirLigneSQL(champs, &f);
    // 5 × 2^32 written out in full, as the BIGINT column expects it.
    EXPECT_EQ(t.GetChampDepuisNom(u"TAILLE")->GetValeur(), u"21474836480"_qs);

    auto& vilmoth = dynamic_cast<IGestionStructure&>(Table(u"VILMOTH"_qs));
    TStructureTable v(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
    ASSERT_TRUE(vilmoth.DeclarerStructureSQL({}, v));
    TDictionnaireStructureChamp cv;
    cv.AjouterColonnes(v);
    TypeNetVilmoth n;
    n.Ident = 3;
    n.Etat = TypeEtatVilmoth(2);
    n.MotDePasse.SetValeurAvecCase(u"Secret1");
    vilmoth.RemplirLigneSQL(cv, &n);
    EXPECT_EQ(v.GetChampDepuisNom(u"ETAT")->GetValeur(), u"2"_qs);
    // The column must not contain the clear text, but an empty literal would be wrong too, since
    // it would look like no password.
    EXPECT_FALSE(v.GetChampDepuisNom(u"MOTDEPASSE")->GetValeur().contains(u"Secret1"_qs));
    EXPECT_NE(v.GetChampDepuisNom(u"MOTDEPASSE")->GetValeur(), u"''"_qs);  // a set password shows as set
}

TEST_F(NetTablesDocuments, ImportTablesDependOnTheProductAndReportsNeedTheirFile) {
    // Version and product together decide: at 9.0.0 the first product has neither table, at 10.0.0
    // it has both, and the other product has the reports without the sources.
    struct Cas {
        TypeVersion Version;
        TypeProduitKestrany Produit;
        bool Rapport, Source;
    } cas[] = {{{9, 0, 0, 0}, PKX_OV, false, false},
               {{10, 0, 0, 0}, PKX_OV, true, true},
               {{21, 0, 0, 0}, PKX_Semravel, true, false}};
    for (const Cas& c : cas) {
        Ouvrir(c.Version, c.Produit);
        EXPECT_EQ(NetBase->GetNetTableParNom(u"RAPPORTDIMPORT"_qs) != nullptr, c.Rapport) << int(c.Produit);
        EXPECT_EQ(NetBase->GetNetTableParNom(u"SOURCEIMPORTAUTO"_qs) != nullptr, c.Source) << int(c.Produit);
    }

    Ouvrir({10, 0, 2});
    TypeFichierExterne f{0, 3, u"r.txt"_qs, 1, {}};
    const uint32_t nf = Base->Objet<TXiFichierExterne>()->AjouterArticle(f);
    auto* rapports = Base->Objet<TXiRapportDImport>();
    TypeRapportDImport r;
    r.Libelle = u"Import"_qs;
    r.NumeroFichierExterne = nf;
    r.ProduitsUtilisateurs.Inclure(4);
    rapports->AjouterArticle(r);
    // Written while the file row exists, so these bytes hold a resolvable reference. They are used
    // again below, once that row is gone.
    const QByteArray octets = test::EcrireNetTableEssai(Table(u"RAPPORTDIMPORT"_qs));
    rapports->Vider();
    EXPECT_TRUE(test::LireNetTableEssai(Table(u"RAPPORTDIMPORT"_qs), octets).isEmpty());
    TypeRapportDImport lu;
    rapports->LireArticle(rapports->NumeroParIdent(1), lu);
    // The file table was not emptied, so its row still has the number nf.
    EXPECT_EQ(lu.NumeroFichierExterne, nf);
    EXPECT_TRUE(lu.ProduitsUtilisateurs.Contient(4));

    // Its file gone, the report reads with file 0 and an error.
    Base->Objet<TXiFichierExterne>()->Vider();
    rapports->Vider();
    // The error does not stop the read: the report is still stored under Ident 1, with its file
    // reference set to 0.
    EXPECT_FALSE(test::LireNetTableEssai(Table(u"RAPPORTDIMPORT"_qs), octets).isEmpty());
    rapports->LireArticle(rapports->NumeroParIdent(1), lu);
    EXPECT_EQ(lu.NumeroFichierExterne, 0u);
}

TEST_F(NetTablesDocuments, AnExternalFileReadStraightIntoAUsedRecordIsAsTheGeneralConversionGivesIt) {
    Ouvrir({10, 0, 2});
    // An empty record stands between two filled ones, so a text or size left over from the
    // previous record would show as a difference.
    const std::vector<TypeFichierExterne> fichiers{{3, 1, u"photos\\é.jpg"_qs, int64_t(5) << 32, u"ABC"_qs},
                                                   {4, 0, {}, 0, {}},
                                                   {5, 2, u"doc.pdf"_qs, 7, u"DEF"_qs}};
    EXPECT_EQ(test::EcartsLectureDirecteEssai(Table(u"FICHIEREXTERNE"_qs), fichiers), QStringList());
}
