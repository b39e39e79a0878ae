// The information feed and the update check in the running server: the feed's stored
// status reaches the registered manager without any download, and a newer controller
// makes the server ask the update service and journal what the administrator is told,
// while it goes on serving.
#include <gtest/gtest.h>

#include "e2e/LancementServeur.h"
#include "support/PairsTls.h"

using namespace orv;
using namespace orv::test;
using namespace orv::platform;

namespace {

QByteArray Offre(int ASousRelease) {
    return QStringLiteral(
               "<MiseAJour><URLDetailMAJ>http://exemple.fr/notes</URLDetailMAJ>"
               "<URL>https://exemple.fr/paquet.deb</URL><VersionCommerciale>Orvelane "
               "2027</VersionCommerciale>"
               "<Version>10</Version><SousVersion>0</SousVersion><Release>5</Release>"
               "<SousRelease>%1</SousRelease><DateMAJ>01/12/2026</DateMAJ></MiseAJour>")
        .arg(ASousRelease)
        .toUtf8();
}

}  // namespace

TEST(InfosDynamiquesServies, StoredFeedStatusReachesTheManagerAndNothingIsDownloaded) {
    PairWeb pair;
    ASSERT_TRUE(pair.Pret());
    TLancementServeur l(false);
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    ASSERT_NO_FATAL_FAILURE(
        l.EcrireSession({{u"Infos Dynamiques"_qs, u"1"_qs}, {u"URL Infos Dynamiques"_qs, pair.Url()}}));
    ASSERT_NO_FATAL_FAILURE(l.DemarrerServeur());
    EXPECT_TRUE(l.Erreurs.contains("Informations dynamiques : statut 1")) << l.Erreurs.toStdString();
    l.VerifierSortiePlacementDemo(l.PlacementDemo());
    EXPECT_TRUE(pair.Demandes().isEmpty()) << "the server keeps the status and starts no download";
    ASSERT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
}

TEST(MiseAJourServie, ANewerControllerMakesTheServerCheckAndJournalTheNoticeWhileServing) {
    for (const bool plusRecent : {true, false}) {
        SCOPED_TRACE(plusRecent ? "newer controller" : "older controller");
        PairWeb pair;
        ASSERT_TRUE(pair.Pret());
        pair.Repondre(u"DemanderURLMiseAJour"_qs, Offre(4));
        TLancementServeur l(false);
        l.OptionsControleur = {u"--version"_qs, plusRecent ? u"10.0.5.4"_qs : u"10.0.5.2"_qs};
        ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
        ASSERT_NO_FATAL_FAILURE(l.EcrireSession({{u"URL Mise A Jour"_qs, pair.Url()}}));
        ASSERT_NO_FATAL_FAILURE(l.DemarrerServeur());
        if (plusRecent) {
            EXPECT_TRUE(AttendreSortieLancement(
                l.Serveur, l.Erreurs, "Nouvelle mise à jour disponible : Orvelane 2027  0.5.4", true))
                << l.Erreurs.toStdString();
            ASSERT_EQ(pair.Demandes().size(), 1);
            EXPECT_TRUE(
                pair.Demandes()[0].contains("<Version>10</Version><SousVersion>0</SousVersion><Release>5"
                                            "</Release><SousRelease>4</SousRelease>"));
        }
        // The program goes on serving: nothing quits for an update.
        l.VerifierSortiePlacementDemo(l.PlacementDemo());
        if (!plusRecent) {
            EXPECT_TRUE(pair.Demandes().isEmpty());
            EXPECT_FALSE(l.Erreurs.contains("Nouvelle mise à jour disponible")) << l.Erreurs.toStdString();
        }
        ASSERT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
    }
}

// The update service failing while the maker's site answers its forced check: the notice
// the server journals is the generic text with the failure's details.
TEST(MiseAJourServie, AFailingUpdateServiceIsDiagnosedThroughTheMakersSite) {
    PairWeb pair;
    ASSERT_TRUE(pair.Pret());
    TLancementServeur l(false);
    l.OptionsControleur = {u"--version"_qs, u"10.0.5.4"_qs};
    ASSERT_NO_FATAL_FAILURE(l.PreparerDemoEtControleur());
    ASSERT_NO_FATAL_FAILURE(l.EcrireSession({{u"URL Mise A Jour"_qs, pair.Url(u"/statut/500"_qs)},
                                             {u"Hote Editeur"_qs, u"localhost"_qs},
                                             {u"Site Editeur"_qs, pair.Url(u"/statut/200"_qs)}}));
    ASSERT_NO_FATAL_FAILURE(l.DemarrerServeur());
    EXPECT_TRUE(AttendreSortieLancement(l.Serveur, l.Erreurs, "Détails : ", true)) << l.Erreurs.toStdString();
    EXPECT_TRUE(l.Erreurs.contains("Une erreur est survenue pendant la mise à jour du logiciel."))
        << l.Erreurs.toStdString();
    EXPECT_FALSE(l.Erreurs.contains("Ce service est momentanément indisponible.")) << l.Erreurs.toStdString();
    l.VerifierSortiePlacementDemo(l.PlacementDemo());
    ASSERT_EQ(l.Arreter(), 0) << l.Erreurs.toStdString();
}
