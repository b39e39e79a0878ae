/*
 * Runs the SMS client against a local server that answers from a JSON script, then compares the
 * requests it received with the code, text and title the client reports. Pair starts that server
 * and points the shared product options at it, so it must be called before a request is sent and
 * its result kept alive until the last one. The managers are built with true, which makes them use
 * the test address from those options. Entries are numbered from 1, and TearDown puts the options
 * back because they outlive each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "foundation/settings/OptionsCommunProduits.h"
#include "messaging/GestionnaireSMS.h"
#include "messaging/ParametresInternet.h"
#include "support/PairsTls.h"

using namespace Qt::StringLiterals;

namespace orv {
namespace {

using test::PairSms;
using Config = TypeConfigurationPasserelleSMS;

// The product options pointed at the gateway's stand-in, put back afterwards.
class GestionnaireSMSTest : public ::testing::Test {
protected:
    // Restores the whole SMS block, whichever fields a test changed: address, port, sending,
    // tracing, version or test mode.
    void TearDown() override { OptionsCommunProduits.SMS = OptionsCommunProduitsDefaut.SMS; }

    // Each object in AScript answers one request, in order. An empty object, or an empty script,
    // gives an ordinary acceptance.
    std::unique_ptr<PairSms> Pair(const QByteArray& AScript = {}) {
        // The pair gets the scrambling constants of the product's own configuration, so that
        // Requetes can give the requests back in clear.
        auto pair = std::make_unique<PairSms>(Config::cGraine, Config::cC1, Config::cC2, AScript);
        EXPECT_TRUE(pair->Pret()) << pair->Sortie().toStdString();
        OptionsCommunProduits.SMS.NomServeurTest = u"127.0.0.1"_s;
        OptionsCommunProduits.SMS.PortServeurTest = pair->Port();
        return pair;
    }

    // The expected request headers below are written from these values; the fields left alone
    // appear there as 0, as in SOUSVERSION="0".
    static TypeEnteteSMS Entete() {
        TypeEnteteSMS e;
        e.NoClient = u"12345"_s;
        e.NoEtablissement = u"1234567A"_s;
        e.Produit = u"Tarquo"_s;
        e.Version = 10;
        e.LibelleSMSType = u"Absence"_s;
        return e;
    }

    // Fills entries 1 to ANombre. The ID equals the index, so SMSMID="200" in a request can be
    // traced to ATab[200].
    static void Remplir(TypeTabSMS& ATab, int ANombre) {
        for (int i = 1; i <= ANombre; ++i) {
            ATab[i].ID = QString::number(i);
            ATab[i].Telephone = u"0600000000"_s;
            ATab[i].MessageSMS = u"Message %1"_s.arg(i);
        }
    }

    // Every call writes its outcome here. The code starts as CRSS_OK, so a test that expects an
    // error also proves that the client set it.
    CodeRetourServeurSMS code = CodeRetourServeurSMS::CRSS_OK;
    QString texte, titre;
};

// The scrambler works in place: the four bytes "xml=" go in front, and the rest keeps its length.
TEST_F(GestionnaireSMSTest, TheScramblerRoundTripsAndRefusesAForeignStream) {
    QByteArray flux = "<?xml version=\"1.0\"?><ISMS VERSION=\"3.0\"/>";
    const QByteArray clair = flux;
    CrypterFluxSMS(flux);
    ASSERT_EQ(flux.size(), clair.size() + 4);
    EXPECT_TRUE(flux.startsWith("xml="));
    EXPECT_NE(flux.mid(4), clair);
    DecrypterFluxSMS(flux);
    EXPECT_EQ(flux, clair);
    // One input is shorter than the prefix, the other long enough but without it. The loop takes
    // copies because the function changes its argument.
    for (QByteArray f : {QByteArray("xm"), QByteArray("<html>erreur du proxy</html>")})
        EXPECT_THROW(DecrypterFluxSMS(f), EMauvaisFormat) << f.toStdString();
}

// 250 messages make batches of 100, 100 and 50. The script accepts the first and refuses the
// second, so two requests are expected in all.
TEST_F(GestionnaireSMSTest, SmsGoInBatchesOfAHundredAndARefusedBatchStopsTheRest) {
    // The second batch is refused: the third never leaves.
    const auto pair = Pair(R"([{}, {"reponse": "1", "message": "Crédit épuisé"}])");
    TGestionnaireSMSV30 gestionnaire(true);
    TypeTabSMS tab;
    Remplir(tab, 250);
    // Entries 3 and 7 both fall in the first batch: one is too long, the other carries a category
    // that must reach its own element and no other.
    tab[3].MessageSMS = QString(200, u'x');
    tab[7].NomCategorieSMSType = u"Retards"_s;
    EXPECT_FALSE(gestionnaire.EnvoyerSMS(Entete(), 250, tab, code, texte, titre));
    EXPECT_EQ(code, CodeRetourServeurSMS::CRSS_Erreur);
    // The refusal code has no text of its own here, so the client quotes both the code and the
    // gateway's message.
    EXPECT_EQ(texte, u"Erreur inconnue (1). Le Serveur de SMS a répondu \"Crédit épuisé\"."_s);
    EXPECT_EQ(titre, u"Envoi impossible"_s);
    const auto requetes = pair->Requetes();
    ASSERT_EQ(requetes.size(), 2);
    EXPECT_EQ(requetes[0].first, u"/requetes_entrantes/req_sms.php"_s);
    EXPECT_EQ(requetes[0].second.count(u"<SMS "_s), 100);
    EXPECT_EQ(requetes[1].second.count(u"<SMS "_s), 100);
    // The second batch covers entries 101 to 200, so its last ID is 200.
    EXPECT_TRUE(requetes[1].second.contains(u"SMSMID=\"200\""_s));
    // The header, then what version 3.0 adds; a 200-character text goes as its first 160.
    const QString& premiere = requetes[0].second;
    EXPECT_TRUE(premiere.contains(
        uR"(<ISMS VERSION="3.0" CLIENT="12345" ETABLISSEMENT="1234567A" PRODUIT="Tarquo" VERSIONPRODUIT="10" SOUSVERSION="0" RELEASE="0" SOUSRELEASE="0" IDENTUTILISATEUR="0")"_s))
        << premiere.toStdString();
    // The closing bracket before the text and the end tag after it pin the length at exactly 160
    // characters; the next check rules out a longer run elsewhere in the request.
    EXPECT_TRUE(premiere.contains(u">"_s + QString(160, u'x') + u"</SMS>"_s));
    EXPECT_FALSE(premiere.contains(QString(161, u'x')));
    EXPECT_TRUE(premiere.contains(
        uR"(<SMS SMSMID="7" TEL="0600000000" CODEGENREDESTINATAIRE="0" GENREDESTINATAIRE="" NOMDESTINATAIRE="" CLASSECIBLE="" NOMCIBLE="" NOMMODELESMS="" CATEGORIEMODELESMS="Retards">)"_s))
        << premiere.toStdString();
    // Entry 200 left in the refused batch and gets -1. Entry 201 opens the third batch, which was
    // never sent, and still has 0.
    EXPECT_EQ(tab[200].CodeStatut, -1);
    EXPECT_EQ(tab[201].CodeStatut, 0);
}

TEST_F(GestionnaireSMSTest, TheRequestIsHttp10WithTheAgentNameAndTheRawBodyOnly) {
    // Texts whose scrambled bytes hold "+" and "%": a form decoder on the gateway's side
    // would turn them into other bytes.
    const auto pair = Pair();
    TGestionnaireSMSV30 gestionnaire(true);
    TypeTabSMS tab;
    Remplir(tab, 3);
    // Mixes accented letters, "+", "%", "&" and quotes: the ampersand must arrive escaped for XML
    // and the rest unchanged.
    tab[2].MessageSMS = u"Réunion élèves : 1+1=2, 100 % présents & \"à l'heure\""_s;
    ASSERT_TRUE(gestionnaire.EnvoyerSMS(Entete(), 3, tab, code, texte, titre)) << texte.toStdString();
    const auto requetes = pair->Requetes();
    const auto tetes = pair->Tetes();
    ASSERT_EQ(requetes.size(), 1);
    ASSERT_EQ(tetes.size(), 1);
    EXPECT_TRUE(requetes[0].second.contains(u">Réunion élèves : 1+1=2, 100 % présents &amp; "_s))
        << requetes[0].second.toStdString();
    // Four bytes for "xml=" plus the text in Latin-1, where "é" counts as one byte. Counting in
    // UTF-8 would announce more than is sent. Scrambling does not change the length.
    const qsizetype longueur = 4 + requetes[0].second.toLatin1().size();
    // The head is compared whole, so an extra line fails as well, such as a Content-Type that
    // would have the body read as a form.
    EXPECT_EQ(tetes[0],
              "POST /requetes_entrantes/req_sms.php HTTP/1.0\r\n"
              "Host: 127.0.0.1:" +
                  QByteArray::number(pair->Port()) +
                  "\r\n"
                  "User-Agent: Kestrany\r\n"
                  "Pragma: no-cache\r\n"
                  "Content-Length: " +
                  QByteArray::number(longueur) + "\r\n\r\n");
}

TEST_F(GestionnaireSMSTest, IncompleteEntriesAreRejectedBeforeSending) {
    const auto pair = Pair();
    TGestionnaireSMSV20 gestionnaire(true);
    TypeTabSMS tab;
    // Starts from three complete entries and empties one different field in each, so every entry
    // has exactly one reason to be rejected.
    Remplir(tab, 3);
    tab[1].ID.clear();
    tab[2].Telephone.clear();
    tab[3].MessageSMS.clear();
    EXPECT_FALSE(gestionnaire.EnvoyerSMS(Entete(), 3, tab, code, texte, titre));
    // With every entry rejected the batch is empty, and the client must not open an exchange for
    // it.
    EXPECT_TRUE(pair->Requetes().isEmpty());
    // This array counts from 0 and the entries from 1, hence the i - 1 below.
    const char16_t* attendus[] = {u"ID manquant", u"Numéro de téléphone manquant", u"Message vide"};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(tab[i].CodeStatut, 100);
        EXPECT_EQ(tab[i].Erreur, QString::fromUtf16(attendus[i - 1]));
    }
    // Nothing was sent, so there is no answer to accept.
    EXPECT_EQ(code, CodeRetourServeurSMS::CRSS_Erreur);
    // Asking for no messages at all is a failure too, with a text that says so.
    EXPECT_EQ(gestionnaire.EnvoyerSMS(Entete(), 0, tab, code, texte, titre), false);
    EXPECT_EQ(texte, u"Aucun SMS envoyé"_s);
}

TEST_F(GestionnaireSMSTest, TheAnswerCheckReadsTheGatewaysVerdict) {
    // Each row gives one scripted answer, the client version to use and the verdict expected. The
    // first two rows show that version 3.0 accepts an answer marked 9.9 while version 2.0 refuses
    // one marked 3.0. A code that is not a number is quoted as it came, and a missing one leads to
    // the text with the support number.
    struct Cas {
        const char* Script;
        bool Version20;
        CodeRetourServeurSMS Code;
        QString Texte;
    } cas[] = {
        {R"({"reponse": "0", "version": "9.9"})", false, CodeRetourServeurSMS::CRSS_OK, u"OK"_s},
        {R"({"reponse": "0", "version": "3.0"})", true, CodeRetourServeurSMS::CRSS_Erreur,
         u"Incident sur le Serveur de SMS.\r\nContactez le service d'assistance d'Kestrany.\r\n"_s +
             QString::fromUtf16(Config::cAdresseAssistance)},
        {R"({"reponse": "2"})", false, CodeRetourServeurSMS::CRSS_ClientNonReference,
         u"Vérifier que votre numéro d'établissement est correctement renseigné dans Paramètres > "
         u"ÉTABLISSEMENT > Identité."_s},
        {R"({"reponse": "abc", "message": "Hors service"})", false, CodeRetourServeurSMS::CRSS_Erreur,
         u"Erreur inconnue (abc). Le Serveur de SMS a répondu \"Hors service\"."_s},
        {R"({"reponse": null})", false, CodeRetourServeurSMS::CRSS_Erreur,
         u"Veuillez contacter KESTRANY au "_s + QString::fromUtf16(Config::cTelephoneAssistance) + u'.'},
    };
    for (const Cas& c : cas) {
        // A new server for each row, since a script belongs to one server. Pair also moves the
        // port in the options, so the client below reaches the right one.
        const auto pair = Pair(QByteArray("[") + c.Script + "]");
        std::unique_ptr<TGestionnaireSMS> g;
        if (c.Version20)
            g = std::make_unique<TGestionnaireSMSV20>(true);
        else
            g = std::make_unique<TGestionnaireSMSV30>(true);
        TypeTabSMS tab;
        Remplir(tab, 1);
        // The call must return true exactly when the code is CRSS_OK.
        EXPECT_EQ(g->EnvoyerSMS(Entete(), 1, tab, code, texte, titre),
                  c.Code == CodeRetourServeurSMS::CRSS_OK)
            << c.Script;
        EXPECT_EQ(code, c.Code) << c.Script;
        EXPECT_EQ(texte, c.Texte) << c.Script;
    }
}

TEST_F(GestionnaireSMSTest, StatesAreReadBackInBatchesOfFiftyAndAForeignPageIsUnavailable) {
    {
        // The braces end this server and its client before the second half starts its own.
        const auto pair = Pair();
        TGestionnaireSMSV30 gestionnaire(true);
        TypeTabSMS tab;
        Remplir(tab, 60);
        // Goes in as the number of entries asked for and comes out as the number read back: 60
        // here, 0 when the answer cannot be read.
        int nombre = 60;
        EXPECT_TRUE(gestionnaire.RecupererListeDeSMS(Entete(), nombre, tab, code, texte, titre))
            << texte.toStdString();
        EXPECT_EQ(nombre, 60);
        // 60 entries make a batch of 50 and one of 10.
        ASSERT_EQ(pair->Requetes().size(), 2);
        EXPECT_EQ(pair->Requetes()[0].first, u"/requetes_entrantes/req_maj.php"_s);
        EXPECT_EQ(pair->Requetes()[1].second.count(u"<SMS "_s), 10);
        // Entry 60 is the tenth of the second batch, so finding it at index 60 shows that the
        // second answer was stored after the first 50 and not over them. The text is replaced as
        // well: what Remplir wrote is now "remis".
        EXPECT_EQ(tab[60].ID, u"60"_s);
        EXPECT_EQ(tab[60].CodeStatut, 2);
        EXPECT_DOUBLE_EQ(tab[60].Cout, 0.07);
        EXPECT_EQ(tab[60].MessageSMS, u"remis"_s);
    }
    // The server sends this page as it is, without the "xml=" prefix that unscrambling demands.
    // The user gets a general message, not the proxy's text.
    const auto pair = Pair(R"([{"brut": "<html>Proxy : accès refusé</html>"}])");
    TGestionnaireSMSV30 gestionnaire(true);
    TypeTabSMS tab;
    Remplir(tab, 2);
    int nombre = 2;
    EXPECT_FALSE(gestionnaire.RecupererListeDeSMS(Entete(), nombre, tab, code, texte, titre));
    EXPECT_EQ(texte, u"Cette commande est momentanément indisponible, veuillez réessayer ultérieurement"_s);
    EXPECT_EQ(titre, u"Mise à jour impossible"_s);
    EXPECT_EQ(nombre, 0);
}

TEST_F(GestionnaireSMSTest, AFailedExchangeIsReportedWithItsAdvice) {
    // The server closes the connection instead of answering, which is a failure of the exchange
    // and not a refusal.
    const auto pair = Pair(R"([{"fermer": true}])");
    TGestionnaireSMSV30 gestionnaire(true);
    TypeTabSMS tab;
    Remplir(tab, 1);
    EXPECT_FALSE(gestionnaire.EnvoyerSMS(Entete(), 1, tab, code, texte, titre));
    EXPECT_EQ(titre, u"Erreur de communication avec le serveur de SMS"_s);
    // Only the start and the head of the detail are compared, because the end of the text carries
    // the particulars of the error.
    EXPECT_TRUE(
        texte.startsWith(u"L'envoi des SMS a échoué.\r\nVérifiez :\r\n- l'état de votre connexion,"_s))
        << texte.toStdString();
    EXPECT_TRUE(texte.contains(
        u"\r\n\r\nDétail de l'erreur renvoyée :\r\nErreur de communication (HttpSendRequest "_s))
        << texte.toStdString();
    // The due-date request raises instead.
    const test::PortSansEcoute sansEcoute;
    // Points the options at a port where nothing listens. EnvoyerSMS above turned its failure into
    // a text and a title, while GetDateEcheance lets the exception through, so its callers have to
    // catch it.
    OptionsCommunProduits.SMS.PortServeurTest = sansEcoute.Port();
    EXPECT_THROW(gestionnaire.GetDateEcheance(Entete(), code, texte, titre), Exception);
}

TEST_F(GestionnaireSMSTest, WithSendingOffNothingLeavesAndTheRequestIsTraced) {
    const auto pair = Pair();
    QTemporaryDir traces;
    // With sending off, both calls below still report success although the server receives
    // nothing.
    OptionsCommunProduits.SMS.Envoyer = false;
    OptionsCommunProduits.SMS.TracerEnvoi = true;
    TGestionnaireSMSV30 gestionnaire(true);
    gestionnaire.SetDossierTraces(traces.path());
    TypeTabSMS tab;
    Remplir(tab, 2);
    EXPECT_TRUE(gestionnaire.EnvoyerSMS(Entete(), 2, tab, code, texte, titre));
    EXPECT_TRUE(gestionnaire.GetDateEcheance(Entete(), code, texte, titre));
    EXPECT_TRUE(pair->Requetes().isEmpty());
    // The trace holds the request in clear, before scrambling, and still has the messages after
    // the due-date call.
    QFile f(QDir(traces.path()).filePath(u"RequeteSms.xml"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray requete = f.readAll();
    EXPECT_TRUE(requete.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"))
        << requete.toStdString();
    EXPECT_TRUE(requete.contains("SMSMID=\"2\""));
    // The file contains telephone numbers and message texts, so neither the group nor others may
    // read it.
    EXPECT_EQ(QFile(f.fileName()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_F(GestionnaireSMSTest, TheDueDateTestAndTheAddresses) {
    const auto pair = Pair(R"([{"reponse": "0", "message": "2027-06-30"}, {"message": null}])");
    TGestionnaireSMSV30 gestionnaire(true);
    EXPECT_TRUE(gestionnaire.GetDateEcheance(Entete(), code, texte, titre));
    // On acceptance the text is the gateway's message itself, here the due date.
    EXPECT_EQ(texte, u"2027-06-30"_s);
    // Without MESSAGE the answer is not judged: an error.
    EXPECT_FALSE(gestionnaire.GetDateEcheance(Entete(), code, texte, titre));
    EXPECT_EQ(code, CodeRetourServeurSMS::CRSS_Erreur);
    EXPECT_EQ(pair->Requetes()[0].first, u"/requetes_entrantes/req_echeance_contrat.php"_s);

    // Colours 0x00BBGGRR are written RRGGBB00.
    const uint32_t couleurs[7] = {0x00332211, 0x00FFFFFF, 0, 1, 0x00ABCDEF, 0x00010203, 0x00C0C0C0};
    const QString base = u"http://127.0.0.1:%1"_s.arg(pair->Port());
    EXPECT_EQ(gestionnaire.URLPourEtats(u"EDT"_s, u"42"_s, EncodeDate(2026, 9, 1), EncodeDate(2026, 9, 30), 1,
                                        300, couleurs),
              base +
                  u"/index?produit=EDT&noref=42&datedebut=2026-09-01&datefin=2026-09-30&genre=1&hauteur=300"
                  u"&cLight=0x11223300&cLegere=0xFFFFFF00&cClaire=0x00000000&cMoyen1=0x01000000"
                  u"&cMoyen2=0xEFCDAB00&cFoncee=0x03020100&cSombre=0xC0C0C000"_s);
    EXPECT_EQ(gestionnaire.URLPourFacture(u"0751234A"_s),
              base + u"/requetes_entrantes/req_factures.php?rne=0751234A"_s);
    // Out of test mode, the production host unless the address setting names another.
    EXPECT_EQ(TGestionnaireSMSV20(false).URLComplete(u"/x"_s),
              u"http://"_s + QString::fromUtf16(Config::cServeurProduction) + u":80/x"_s);

    OptionsCommunProduits.SMS.VersionGestionnaireSMS = 20;
    // The cast tells which class the factory chose; the temporary pointer lives until the end of
    // this statement.
    EXPECT_NE(dynamic_cast<TGestionnaireSMSV20*>(CreerGestionnaireSMS().get()), nullptr);
    OptionsCommunProduits.SMS.VersionGestionnaireSMS = 25;
    // Catches by hand because the message matters too: it must name the version that was asked
    // for.
    try {
        CreerGestionnaireSMS();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Version 25 du serveur de SMS inexistante"_s);
    }
}

// The settings' test succeeds only when the gateway accepts the due-date request: one
// that answers with a refusal, or without its verdict, has not been reached as it must.
TEST_F(GestionnaireSMSTest, TheSettingsTestFailsWhenTheGatewayRefuses) {
    const auto pair = Pair(R"([{"reponse": "0", "message": "2027-06-30"},
                               {"reponse": "2", "message": "inconnu"},
                               {"message": null}])");
    // TesterServeurSMS takes no argument, so test mode comes from the options here and not from a
    // constructor.
    OptionsCommunProduits.SMS.ModeTest = true;
    // An empty string means success; any other result is the text to show.
    EXPECT_EQ(TesterServeurSMS(), QString());
    EXPECT_EQ(TesterServeurSMS(),
              u"Vérifier que votre numéro d'établissement est correctement renseigné dans Paramètres > "
              u"ÉTABLISSEMENT > Identité."_s);
    EXPECT_EQ(TesterServeurSMS(),
              u"Incident sur le Serveur de SMS.\r\nContactez le service d'assistance d'Kestrany."_s);
    // One request per call: each verdict came from the gateway and none was kept from the call
    // before.
    EXPECT_EQ(pair->Requetes().size(), 3);
}

}  // namespace
}  // namespace orv
