#include <curl/curl.h>
#include <gtest/gtest.h>

#include "foundation/application/ClientHttp.h"
#include "support/ServeurHttpLocal.h"

using namespace orv;
using namespace Qt::StringLiterals;

TEST(ClientHttp, BasicAuthorisationHeaderComesFromTheAddressUser) {
    TypeUrlDecomposee url;
    ASSERT_TRUE(url.TrySetUrlComplete(u"https://jean:s%C3%A9same@exemple.fr/m/"_s));
    EXPECT_EQ(url.AutentificationBasique(), u"Authorization: Basic amVhbjpzw6lzYW1l"_s);
    ASSERT_TRUE(url.TrySetUrlComplete(u"https://exemple.fr/m/"_s));
    EXPECT_EQ(url.AutentificationBasique(), u"");
}

TEST(ClientHttp, BadAddressRaisesWithTheLayerCodeAndWithoutTheAddress) {
    TypeUrlDecomposee url;
    try {
        url.DecomposerUrl(u"ftp://jean:s3cret@exemple.fr/"_s);
        ADD_FAILURE() << "no exception";
    } catch (const EExceptionWinhttp& e) {
        EXPECT_EQ(e.CodeErreur(), CURLE_UNSUPPORTED_PROTOCOL);
        EXPECT_FALSE(e.Message().contains(u"s3cret"));
    }
}

TEST(ClientHttp, RequestAnswersStatusAndBodyAndRaisesOnTransferFailure) {
    orv::test::ServeurHttpLocal serveur;
    serveur.Definir("/a", {200, "corps"});
    serveur.Definir("/court", {200, "12", 10});
    TClientHttp client(u"127.0.0.1"_s, serveur.Port());

    TRequeteHttp requete(client, u"GET"_s, u"/a"_s, false);
    EXPECT_EQ(requete.LireEnTete(WINHTTP_QUERY_STATUS_CODE), u"") << "no answer yet";
    requete.Executer();
    EXPECT_EQ(requete.LireEnTete(WINHTTP_QUERY_STATUS_CODE), u"200");
    EXPECT_EQ(requete.FReponse, "corps");

    TRequeteHttp absente(client, u"GET"_s, u"/b"_s, false);
    absente.Executer();
    EXPECT_EQ(absente.LireEnTete(WINHTTP_QUERY_STATUS_CODE), u"404");

    TRequeteHttp courte(client, u"GET"_s, u"/court"_s, false);
    EXPECT_THROW(courte.Executer(), EExceptionWinhttp);
    EXPECT_TRUE(courte.FReponse.isEmpty());

    TRequeteHttp enClair(client, u"GET"_s, u"/a"_s, false);
    try {
        enClair.Executer({}, u"Authorization: Basic eDp5"_s);
        ADD_FAILURE() << "no exception";
    } catch (const EExceptionWinhttp& e) {
        EXPECT_EQ(e.CodeErreur(), platform::ErreurHttpIdentifiantsEnClair);
        EXPECT_EQ(e.Message(), u"Les identifiants ne sont pas envoyés sur une connexion HTTP non chiffrée");
    }
}
