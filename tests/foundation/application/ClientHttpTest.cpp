#include <curl/curl.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "foundation/application/ClientHttp.h"
#include "support/BoucleEvenements.h"
#include "support/PairsTls.h"
#include "support/PortFerme.h"
#include "support/ServeurHttpLocal.h"

using namespace orv;
using namespace Qt::StringLiterals;

TEST(ClientHttp, BasicAuthorisationHeaderComesFromTheAddressUser) {
    TypeUrlDecomposee url;
    // The credentials go in the ANSI code page: "é" is the one byte E9.
    ASSERT_TRUE(url.TrySetUrlComplete(u"https://jean:s%C3%A9same@exemple.fr/m/"_s));
    EXPECT_EQ(url.AutentificationBasique(), u"Authorization: Basic amVhbjpz6XNhbWU="_s);
    ASSERT_TRUE(url.TrySetUrlComplete(u"https://exemple.fr/m/"_s));
    EXPECT_EQ(url.AutentificationBasique(), u"");
    url.MotDePasse = u"seul"_s;
    EXPECT_EQ(url.AutentificationBasique(), u"") << "a password without user name gives nothing";

    // Past 57 bytes a line-wrapping encoder would break the line.
    url.Identifiant = QString(40, u'u');
    url.MotDePasse = QString(40, u'p');
    const QString longue = url.AutentificationBasique();
    EXPECT_FALSE(longue.contains(u'\n'));
    EXPECT_EQ(QByteArray::fromBase64(longue.mid(21).toLatin1()),
              QByteArray(40, 'u') + ':' + QByteArray(40, 'p'));
}

TEST(ClientHttp, AnotherSchemeFillsHostPortAndPathAndLeavesHttps) {
    TypeUrlDecomposee url;
    url.Https = true;
    ASSERT_TRUE(url.TrySetUrlComplete(u"ftp://exemple.fr:2121/a/b"_s));
    EXPECT_TRUE(url.Https);
    EXPECT_EQ(url.NomServeur, u"exemple.fr");
    EXPECT_EQ(url.PortIp, 2121);
    EXPECT_EQ(url.ParamUrl, u"/a/b");
    url.Https = false;
    ASSERT_TRUE(url.TrySetUrlComplete(u"ftp://exemple.fr/a"_s));
    EXPECT_FALSE(url.Https);
}

TEST(ClientHttp, UrlIsBuiltBackFromItsParts) {
    const char16_t* cas[] = {
        u"http://exemple.fr/modules/",
        u"https://exemple.fr:9443/a?v=2#x",
        u"http://jean:p%40ss@127.0.0.1:8080/m/en.lng",
        u"https://exemple.fr/",
    };
    for (const char16_t* c : cas) {
        TypeUrlDecomposee url;
        ASSERT_TRUE(url.TrySetUrlComplete(QString::fromUtf16(c)));
        QString texte;
        ASSERT_TRUE(url.TryGetUrlComplete(texte));
        EXPECT_EQ(texte, QString::fromUtf16(c));
    }
    TypeUrlDecomposee vide;
    QString texte = u"avant"_s;
    EXPECT_FALSE(vide.TryGetUrlComplete(texte));
    EXPECT_EQ(texte, u"");
}

TEST(ClientHttp, ErrorMessagesCarryTheCodeInHexadecimalAndTheFixedOrLayerText) {
    EXPECT_EQ(
        EExceptionWinhttp(12178u).Message(),
        u"Échec de la requête http (0x00002F92) : Auncun proxy n'a pu être localisé pour l'URL spécifiée.");
    EXPECT_EQ(EExceptionWinhttp(12153u).Message(),
              u"Échec de la requête http (0x00002F79) : Entête HTTP invalide.");
    EXPECT_EQ(EExceptionWinhttp(12999u).Message(),
              u"Échec de la requête http (0x000032C7) : Erreur non précisée.");
    EXPECT_EQ(EExceptionWinhttp(0u).Message(), u"Échec de la requête http");
    EXPECT_EQ(EExceptionWinhttp(12029u, u"refus"_s).Message(),
              u"Échec de la requête http (0x00002EFD) : refus\r\n");

    struct {
        int curl;
        uint32_t code;
    } correspondances[] = {
        {CURLE_PARTIAL_FILE, 0},
        {CURLE_COULDNT_CONNECT, ERROR_WINHTTP_CANNOT_CONNECT},
        {CURLE_COULDNT_RESOLVE_HOST, ERROR_WINHTTP_NAME_NOT_RESOLVED},
        {CURLE_COULDNT_RESOLVE_PROXY, ERROR_WINHTTP_AUTO_PROXY_SERVICE_ERROR},
        {CURLE_OPERATION_TIMEDOUT, ERROR_WINHTTP_TIMEOUT},
        {CURLE_PEER_FAILED_VERIFICATION, ERROR_WINHTTP_SECURE_FAILURE},
        {CURLE_SSL_CERTPROBLEM, ERROR_WINHTTP_CLIENT_CERT_NO_PRIVATE_KEY},
        {CURLE_OUT_OF_MEMORY, ERROR_WINHTTP_INTERNAL_ERROR},
    };
    for (const auto& c : correspondances) EXPECT_EQ(CodeErreurHttp(c.curl), c.code) << c.curl;
}

TEST(ClientHttp, BadAddressRaisesWithTheLayerCodeAndWithoutTheAddress) {
    TypeUrlDecomposee url;
    try {
        url.SetUrlComplete(u"jean:s3cret pas une adresse"_s);
        ADD_FAILURE() << "no exception";
    } catch (const EExceptionWinhttp& e) {
        EXPECT_EQ(e.CodeErreur(), int(ERROR_WINHTTP_INVALID_URL));
        EXPECT_FALSE(e.Message().contains(u"s3cret"));
    }
}

TEST(ClientHttp, RequestAnswersStatusAndBodyAndRaisesOnTransferFailure) {
    orv::test::ServeurHttpLocal serveur;
    serveur.Definir("/a", {200, "corps"});
    serveur.Definir("/court", {200, "12", 10});
    TClientHttp client(u"127.0.0.1"_s, serveur.Port());

    TRequeteHttp requete(client, u"GET"_s, u"/a"_s, false);
    EXPECT_EQ(requete.StatutReponse(), u"") << "no answer yet";
    requete.Executer();
    EXPECT_EQ(requete.StatutReponse(), u"200");
    EXPECT_EQ(requete.FReponse, "corps");

    TRequeteHttp absente(client, u"GET"_s, u"/b"_s, false);
    absente.Executer();
    EXPECT_EQ(absente.StatutReponse(), u"404");

    TRequeteHttp enClair(client, u"GET"_s, u"/a"_s, false);
    try {
        enClair.Executer({}, u"Authorization: Basic eDp5"_s);
        ADD_FAILURE() << "no exception";
    } catch (const EExceptionWinhttp& e) {
        EXPECT_EQ(e.CodeErreur(), platform::ErreurHttpIdentifiantsEnClair);
        EXPECT_EQ(e.Message(), u"Les identifiants ne sont pas envoyés sur une connexion HTTP non chiffrée");
    }
}

// Both modes of the client over the same checks: synchronous, and asynchronous through
// a wait object on the event loop.
class ClientHttpModes : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        test::AssurerApplication();
        ASSERT_TRUE(m_pair.Pret()) << m_pair.Sortie().toStdString();
    }
    std::unique_ptr<TClientHttp> Client(uint16_t APort, platform::OptionsHttp AOptions = {}) {
        if (!GetParam()) return std::make_unique<TClientHttp>(u"127.0.0.1"_s, APort, AOptions);
        m_attente = CreerAttenteRetourAsynchrone();
        return std::make_unique<TClientHttp>(m_attente, u"127.0.0.1"_s, APort, AOptions);
    }
    // The header names the peer received, from its echo.
    static QStringList NomsEnTetes(const QByteArray& AEcho) {
        QStringList noms;
        const QList<QByteArray> lignes = AEcho.left(AEcho.indexOf("\r\n\r\n")).split('\n');
        for (qsizetype i = 1; i < lignes.size(); ++i)
            noms << QString::fromLatin1(lignes[i].left(lignes[i].indexOf(':')));
        return noms;
    }
    test::PairWeb m_pair;
    Ref<IAttenteRetourAsynchrone> m_attente;
};

TEST_P(ClientHttpModes, SendsOnlyWhatIsGivenAndReadsStatusTypeAndBody) {
    auto client = Client(m_pair.Port());

    TRequeteHttp nu(*client, u"POST"_s, u"/echo"_s, false);
    nu.Executer();
    EXPECT_EQ(nu.StatutReponse(), u"200");
    EXPECT_EQ(nu.StrStatutReponse(), u"OK");
    EXPECT_EQ(nu.TypeMimeReponse(), u"text/plain");
    EXPECT_TRUE(nu.Reponse().startsWith("POST /echo HTTP/1.1\r\n"));
    EXPECT_EQ(NomsEnTetes(nu.Reponse()), (QStringList{u"Host"_s, u"Accept"_s})) << "no header, no content";
    EXPECT_TRUE(nu.Reponse().endsWith("\r\n\r\n"));

    TRequeteHttp complet(*client, u"POST"_s, u"/echo?a=1"_s, false);
    complet.Executer("<corps/>", u"X-Un: 1\r\nX-Deux: 2"_s);
    EXPECT_TRUE(complet.Reponse().endsWith("\r\n\r\n<corps/>"));
    const QStringList noms = NomsEnTetes(complet.Reponse());
    EXPECT_TRUE(noms.contains(u"X-Un") && noms.contains(u"X-Deux") && noms.contains(u"Content-Length"));

    TRequeteHttp sansType(*client, u"GET"_s, u"/sans-type"_s, false);
    sansType.Executer();
    EXPECT_EQ(sansType.TypeMimeReponse(), u"");
    EXPECT_EQ(sansType.Reponse(), "sans type");

    // A status other than success is an answer, not a failure.
    TRequeteHttp absente(*client, u"GET"_s, u"/statut/404"_s, false);
    absente.Executer();
    EXPECT_EQ(absente.StatutReponse(), u"404");
    EXPECT_EQ(absente.StrStatutReponse(), u"Not Found");
    TRequeteHttp protegee(*client, u"GET"_s, u"/protege"_s, false);
    protegee.Executer();
    EXPECT_EQ(protegee.StatutReponse(), u"401");
}

TEST_P(ClientHttpModes, ShortTransferAndRefusedConnectionRaiseThePartsMessages) {
    test::ServeurHttpLocal court;
    court.Definir("/court", {200, "12", 10});
    auto client = Client(court.Port());
    TRequeteHttp requete(*client, u"GET"_s, u"/court"_s, false);
    try {
        requete.Executer();
        ADD_FAILURE() << "no exception";
    } catch (const EExceptionWinhttp& e) {
        EXPECT_EQ(e.CodeErreur(), 0);
        EXPECT_EQ(e.Message(), u"Échec de la requête http");
    }
    EXPECT_TRUE(requete.Reponse().isEmpty());

    PortFerme ferme;
    auto refuse = Client(ferme.Port());
    TRequeteHttp sansServeur(*refuse, u"GET"_s, u"/"_s, false);
    try {
        sansServeur.Executer();
        ADD_FAILURE() << "no exception";
    } catch (const EExceptionWinhttp& e) {
        EXPECT_EQ(e.CodeErreur(), int(ERROR_WINHTTP_CANNOT_CONNECT));
        EXPECT_TRUE(e.Message().startsWith(u"Échec de la requête http (0x00002EFD) : "))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().endsWith(u"\r\n"));
    }
}

TEST_P(ClientHttpModes, HttpsVerifiesTheServerAndCarriesBasicCredentials) {
    const test::AutoriteEssai& autorite = test::AutoriteEssai::Instance();
    ASSERT_TRUE(autorite.Valide());
    test::PairWeb tls({u"--cert"_s, autorite.CertificatServeur(), u"--cle"_s, autorite.CleServeur()});
    ASSERT_TRUE(tls.Pret());

    platform::OptionsHttp confiance;
    confiance.FichierAutorites = autorite.Ca();
    auto client = Client(tls.Port(), confiance);
    TypeUrlDecomposee url;
    url.SetUrlComplete(u"https://jean:s3cret@127.0.0.1:%1/protege"_s.arg(tls.Port()));
    TRequeteHttp requete(*client, u"GET"_s, url.ParamUrl, url.Https);
    requete.Executer({}, url.AutentificationBasique());
    EXPECT_EQ(requete.StatutReponse(), u"200");
    EXPECT_EQ(requete.Reponse(), "bienvenue");

    // Without the test authority the server is not trusted.
    auto mefiant = Client(tls.Port());
    TRequeteHttp refusee(*mefiant, u"GET"_s, u"/echo"_s, true);
    try {
        refusee.Executer();
        ADD_FAILURE() << "no exception";
    } catch (const EExceptionWinhttp& e) {
        EXPECT_EQ(e.CodeErreur(), int(ERROR_WINHTTP_SECURE_FAILURE));
    }

    // openssl's own server, serving a file of its folder.
    QTemporaryDir dossier;
    QFile fichier(dossier.filePath(u"page.txt"_s));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly) && fichier.write("page servie") > 0);
    fichier.close();
    test::ProgrammePair sServer(u"openssl"_s,
                                {u"s_server"_s, u"-WWW"_s, u"-accept"_s, u"127.0.0.1:0"_s, u"-cert"_s,
                                 autorite.CertificatServeur(), u"-key"_s, autorite.CleServeur()},
                                "ACCEPT", dossier.path());
    ASSERT_TRUE(sServer.Pret());
    const uint16_t port = sServer.Port();
    auto clientOpenssl = Client(port, confiance);
    TRequeteHttp page(*clientOpenssl, u"GET"_s, u"/page.txt"_s, true);
    page.Executer();
    EXPECT_EQ(page.StatutReponse(), u"200");
    EXPECT_EQ(page.Reponse(), "page servie");
}

INSTANTIATE_TEST_SUITE_P(Modes, ClientHttpModes, ::testing::Values(false, true),
                         [](const auto& AInfo) { return AInfo.param ? "Asynchrone" : "Synchrone"; });

TEST(ClientHttpAsynchrone, KeepsTheLoopRunningAndStopsWhenTheWaitIsInterrupted) {
    test::AssurerApplication();
    test::PairWeb pair({u"--delai"_s, u"20"_s});
    ASSERT_TRUE(pair.Pret());
    Ref<IAttenteRetourAsynchrone> attente = CreerAttenteRetourAsynchrone();
    TClientHttp client(attente, u"127.0.0.1"_s, pair.Port());
    TRequeteHttp requete(client, u"GET"_s, u"/lent"_s, false);

    int tours = 0;
    QTimer battement;
    QObject::connect(&battement, &QTimer::timeout, [&] {
        if (++tours == 5) attente->Interrompre();
    });
    battement.start(20);
    QElapsedTimer chrono;
    chrono.start();
    try {
        requete.Executer();
        ADD_FAILURE() << "no exception";
    } catch (const EAbort& e) {
        EXPECT_EQ(e.Message(), u"Le traitement a été interrompu.");
    }
    EXPECT_EQ(tours, 5) << "the loop ran while the request waited";
    EXPECT_LT(chrono.elapsed(), 15000);

    // The client serves a next request with a new wait.
    TClientHttp suivant(CreerAttenteRetourAsynchrone(), u"127.0.0.1"_s, pair.Port());
    TRequeteHttp echo(suivant, u"GET"_s, u"/echo"_s, false);
    echo.Executer();
    EXPECT_EQ(echo.StatutReponse(), u"200");
}
