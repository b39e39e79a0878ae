#include <curl/curl.h>
#include <gtest/gtest.h>

#include "platform/HttpClient.h"
#include "support/PortFerme.h"
#include "support/ServeurHttpLocal.h"

using namespace orv::platform;
using namespace Qt::StringLiterals;
using orv::test::PortFerme;
using orv::test::ServeurHttpLocal;

TEST(HttpClient, AnswersStatusAndBodyOfEachRequestOnOneClient) {
    ServeurHttpLocal serveur;
    serveur.Definir("/a.txt", {200, "bonjour", -1});
    HttpClient client("127.0.0.1", serveur.Port());

    ReponseHttp r = client.Executer("GET", u"/a.txt", false, {}, {});
    EXPECT_EQ(r.CodeErreur, 0);
    EXPECT_EQ(r.Statut, 200);
    EXPECT_EQ(r.Corps, "bonjour");
    EXPECT_TRUE(r.EnTetes.contains("Content-Length: 7"));

    r = client.Executer("GET", u"/absent", false, {}, {});
    EXPECT_EQ(r.CodeErreur, 0) << "an error status is an answer, not a failure";
    EXPECT_EQ(r.Statut, 404);
}

TEST(HttpClient, ARequestsFormWritesItsHeadAsAsked) {
    ServeurHttpLocal serveur;
    serveur.Definir("/p", {200, "ok", -1});
    HttpClient client("127.0.0.1", serveur.Port());
    const QByteArray hote = "Host: 127.0.0.1:" + QByteArray::number(serveur.Port()) + "\r\n";
    const struct {
        const char* Nom;
        FormeRequeteHttp Forme;
        QString EnTetes;
        QByteArray Attendu;
    } cas[] = {
        {"libcurl's own lines",
         {},
         {},
         "POST /p HTTP/1.1\r\n" + hote +
             "Accept: */*\r\nContent-Length: 3\r\nContent-Type: application/x-www-form-urlencoded\r\n"},
        {"HTTP/1.0, an agent, no implicit line",
         {true, "Agent", false},
         u"Pragma: no-cache"_s,
         "POST /p HTTP/1.0\r\n" + hote + "User-Agent: Agent\r\nPragma: no-cache\r\nContent-Length: 3\r\n"},
        {"a type the request gives stays",
         {false, {}, false},
         u"Content-Type: text/xml"_s,
         "POST /p HTTP/1.1\r\n" + hote + "Content-Type: text/xml\r\nContent-Length: 3\r\n"},
    };
    for (const auto& c : cas) {
        RequeteHttp requete;
        requete.Methode = "POST";
        requete.Chemin = u"/p"_s;
        requete.Corps = "abc";
        requete.EnTetes = c.EnTetes;
        requete.Forme = c.Forme;
        EXPECT_EQ(client.Executer(requete).Statut, 200) << c.Nom;
        EXPECT_EQ(serveur.Requetes().back().tete.toStdString(), c.Attendu.toStdString()) << c.Nom;
    }
}

TEST(HttpClient, ShortTransferFailsAndHandsOutNoPartialBody) {
    ServeurHttpLocal serveur;
    serveur.Definir("/court", {200, "12345", 1000});
    HttpClient client("127.0.0.1", serveur.Port());
    const ReponseHttp r = client.Executer("GET", u"/court", false, {}, {});
    EXPECT_EQ(r.CodeErreur, CURLE_PARTIAL_FILE);
    EXPECT_TRUE(r.Corps.isEmpty());
}

TEST(HttpClient, BodyAboveTheLimitIsRefused) {
    ServeurHttpLocal serveur;
    serveur.Definir("/gros", {200, QByteArray(5000, 'x'), -1});
    HttpClient client("127.0.0.1", serveur.Port(), {10000, 10000, 1000, {}});
    EXPECT_EQ(client.Executer("GET", u"/gros", false, {}, {}).CodeErreur, CURLE_FILESIZE_EXCEEDED);
}

TEST(HttpClient, NoServerListeningIsAnErrorValueNotAHang) {
    PortFerme ferme;
    HttpClient client("127.0.0.1", ferme.Port(), {2000, 2000, 64 * 1024 * 1024, {}});
    const ReponseHttp r = client.Executer("GET", u"/", false, {}, {});
    EXPECT_NE(r.CodeErreur, 0);
    EXPECT_FALSE(r.MessageErreur.isEmpty());
    EXPECT_EQ(r.Statut, 0);
}

TEST(HttpClient, AuthorizationHeaderOverPlainHttpIsRefusedBeforeAnythingIsSent) {
    ServeurHttpLocal serveur;
    serveur.Definir("/a", {200, "x", -1});
    HttpClient client("127.0.0.1", serveur.Port());
    const ReponseHttp r =
        client.Executer("GET", u"/a", false, {}, u"X-Autre: 1\r\nauthorization: Basic dTpw");
    EXPECT_EQ(r.CodeErreur, ErreurHttpIdentifiantsEnClair);
    EXPECT_TRUE(serveur.Requetes().empty());

    // Other headers travel.
    EXPECT_EQ(client.Executer("GET", u"/a", false, {}, u"X-Autre: 1").Statut, 200);
}

TEST(HttpClient, DecomposesUrls) {
    struct Cas {
        const char16_t* url;
        bool https;
        const char16_t* serveur;
        uint16_t port;
        const char16_t* identifiant;
        const char16_t* motDePasse;
        const char16_t* chemin;
        const char16_t* extra;
    };
    const Cas cas[] = {
        {u"http://exemple.fr/modules/", false, u"exemple.fr", 80, u"", u"", u"/modules/", u""},
        {u"https://exemple.fr", true, u"exemple.fr", 443, u"", u"", u"/", u""},
        {u"http://jean:p%40ss@127.0.0.1:8080/m/en.lng?v=2#x", false, u"127.0.0.1", 8080, u"jean", u"p@ss",
         u"/m/en.lng?v=2", u"?v=2#x"},
        {u"HTTPS://[::1]:9443/a", true, u"::1", 9443, u"", u"", u"/a", u""},
    };
    for (const Cas& c : cas) {
        UrlDecomposee u;
        ASSERT_EQ(DecomposerUrl(c.url, u), 0) << QString::fromUtf16(c.url).toStdString();
        EXPECT_EQ(u.Https, c.https);
        EXPECT_EQ(u.Serveur, QString::fromUtf16(c.serveur));
        EXPECT_EQ(u.Port, c.port);
        EXPECT_EQ(u.Identifiant, QString::fromUtf16(c.identifiant));
        EXPECT_EQ(u.MotDePasse, QString::fromUtf16(c.motDePasse));
        EXPECT_EQ(u.Chemin, QString::fromUtf16(c.chemin));
        EXPECT_EQ(u.ExtraInfo, QString::fromUtf16(c.extra));
    }

    UrlDecomposee u;
    u.Serveur = "inchange";
    EXPECT_EQ(DecomposerUrl(u"pas une adresse", u), CURLE_URL_MALFORMAT);
    EXPECT_EQ(DecomposerUrl(u"http://exemple.fr:99999/", u), CURLE_URL_MALFORMAT);
    EXPECT_EQ(u.Serveur, "inchange");

    // Another scheme is split too; requests build their own http or https address.
    ASSERT_EQ(DecomposerUrl(u"ftp://exemple.fr:2121/a/b", u), 0);
    EXPECT_EQ(u.Schema, "ftp");
    EXPECT_EQ(u.Serveur, "exemple.fr");
    EXPECT_EQ(u.Port, 2121);
    EXPECT_EQ(u.Chemin, "/a/b");
}
