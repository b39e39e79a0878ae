// The server in service mode tests its SMTP settings against Debian's SMTP server on
// loopback (STARTTLS, AUTH LOGIN, the test authority configured) and journals the outcome;
// no window opens.
#include <gtest/gtest.h>

#include <QFile>

#include "e2e/LancementServeur.h"
#include "messaging/GestionnaireSMS.h"
#include "messaging/ParametresSmtp.h"
#include "platform/Registry.h"
#include "support/PairsTls.h"

using namespace orv;
using namespace orv::test;

namespace {

// The settings written where the server's run reads its registry.
void EcrireParametres(TLancementServeur& ARun, const TypeParametresSmtp& AParametres) {
    // Registry's folder is one setting for the whole test process, so the previous one is kept and
    // put back once the settings are written. Left changed, it would send every later registry
    // access of this process into the run's folder.
    const QString avant = platform::Registry::Folder();
    platform::Registry::SetFolder(ARun.Dossier.filePath(u"registre"_qs));
    EnregistrerParametresSmtp(AParametres);
    platform::Registry::SetFolder(avant);
}

// The SMS gateway's address setting, where the server's run reads its registry.
void EcrireAdressePasserelle(TLancementServeur& ARun, const QString& AAdresse) {
    const QString avant = platform::Registry::Folder();
    platform::Registry::SetFolder(ARun.Dossier.filePath(u"registre"_qs));
    // The key name is a UTF-16 constant shared with the product's code, so the test writes to the
    // key the product names. The key is created first so that the value has somewhere to go even
    // in a fresh registry folder.
    const QString cle = QString::fromUtf16(cCleParametresSMS);
    platform::Registry::CreateKey(platform::RegistryRoot::CurrentUser, cle);
    platform::Registry::WriteString(platform::RegistryRoot::CurrentUser, cle, u"Adresse"_qs, AAdresse);
    platform::Registry::SetFolder(avant);
}

// Settings that match the test peer. The login and password must equal the jean:secret given to
// its --auth option, and the sender address is the one later looked for in mail.log. Only the port
// varies, since the peer's is known once it runs.
TypeParametresSmtp Parametres(uint16_t APort) {
    TypeParametresSmtp p;
    p.NomServeur = u"localhost"_qs;
    p.PortIpServeur = APort;
    p.NomExpediteur = u"Serveur Orvelane"_qs;
    p.AdresseExpediteur = u"serveur@orvelane.test"_qs;
    p.AvecAuthentification = true;
    p.Identifiant = u"jean"_qs;
    p.MotDePasse = u"secret"_qs;
    p.FichierAutoriteTls = AutoriteEssai::Instance().Ca();
    return p;
}

}  // namespace

TEST(MessagerieServie, TheServiceTestsItsSettingsAgainstARealServerAndJournalsIt) {
    // Checked first because Parametres hands this authority's file to the server as the one to
    // trust.
    ASSERT_TRUE(AutoriteEssai::Instance().Valide());
    PairSmtp pair(PairSmtp::AvecCertificat() +
                  QStringList{u"--starttls"_qs, u"--auth"_qs, u"jean:secret"_qs});
    ASSERT_TRUE(pair.Pret()) << pair.Sortie().toStdString();
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.PreparerDemoEtControleur());
    // Written before the start, so that the server finds the settings when it runs its test.
    EcrireParametres(run, Parametres(pair.Port()));
    // Added once for both starts: the second one below adds no argument and relies on this one.
    run.ArgumentsServeur << u"-testermessagerie"_qs;
    // The awaited text stops before the accented word; the whole sentence is compared further down
    // as UTF-8 bytes.
    ASSERT_NO_FATAL_FAILURE(run.DemarrerServeur("La connexion avec le serveur de messagerie a pu"));
    QFile expediteurs(pair.Dossier() + u"/mail.log"_qs);
    ASSERT_TRUE(expediteurs.open(QIODevice::ReadOnly));
    // Equality, not a search: one sender line and nothing else, so a second message would fail
    // here.
    EXPECT_EQ(expediteurs.readAll(), "serveur@orvelane.test\n");
    EXPECT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
    // A service journals to the system log; its console echo shows the same line.
    EXPECT_TRUE(run.Erreurs.contains(
        u"La connexion avec le serveur de messagerie a pu être établie à partir de ce poste."_qs.toUtf8()))
        << run.Erreurs.toStdString();

    // A server that is not there: the failure is journaled.
    TypeParametresSmtp faux = Parametres(pair.Port());
    // The peer lives until the end of the test and still listens on its own port, so the refusal
    // needs another port. 10061 is the Winsock number for a refused connection.
    const PortSansEcoute sansEcoute;
    faux.PortIpServeur = sansEcoute.Port();
    EcrireParametres(run, faux);
    ASSERT_NO_FATAL_FAILURE(run.DemarrerServeur("Erreur socket asynchrone 10061"));
    EXPECT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
    EXPECT_TRUE(run.Erreurs.contains(
        u"La connexion avec le serveur de messagerie a échoué : Erreur socket asynchrone 10061"_qs.toUtf8()))
        << run.Erreurs.toStdString();
}

TEST(MessagerieServie, TheServiceTestsTheSmsGatewayAndJournalsIt) {
    using Config = TypeConfigurationPasserelleSMS;
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.PreparerDemoEtControleur());
    {
        // The block's end destroys this gateway before the next one is made. The reply code "0" is
        // the accepted case, against "2" in the next block.
        PairSms passerelle(Config::cGraine, Config::cC1, Config::cC2,
                           R"([{"reponse": "0", "message": "2027-06-30"}])");
        ASSERT_TRUE(passerelle.Pret()) << passerelle.Sortie().toStdString();
        EcrireAdressePasserelle(run, u"http://127.0.0.1:%1"_qs.arg(passerelle.Port()));
        // Stays in force for the three starts of this test.
        run.ArgumentsServeur << u"-testersms"_qs;
        ASSERT_NO_FATAL_FAILURE(run.DemarrerServeur("La communication avec le serveur de SMS a pu"));
        EXPECT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
        const auto requetes = passerelle.Requetes();
        // Fatal, because the checks below index the first request.
        ASSERT_EQ(requetes.size(), 1);
        // In each pair, first is the path and second the body's text. The raw body is four bytes
        // longer than that text in Latin-1, so a text of 200 characters gives a Content-Length of
        // 204 below.
        EXPECT_EQ(requetes[0].first, u"/requetes_entrantes/req_echeance_contrat.php"_qs);
        EXPECT_TRUE(requetes[0].second.contains(
            uR"(<ISMS VERSION="3.0" CLIENT="12345" ETABLISSEMENT="1234567A" PRODUIT="Tarquo")"_qs))
            << requetes[0].second.toStdString();
        // The head as the gateway reads it: HTTP/1.0, the agent name, the raw body's length.
        EXPECT_EQ(passerelle.Tetes().value(0),
                  "POST /requetes_entrantes/req_echeance_contrat.php HTTP/1.0\r\nHost: 127.0.0.1:" +
                      QByteArray::number(passerelle.Port()) +
                      "\r\nUser-Agent: Kestrany\r\nPragma: no-cache\r\nContent-Length: " +
                      QByteArray::number(4 + requetes[0].second.toLatin1().size()) + "\r\n\r\n");
    }
    {
        // A gateway that does not know the establishment refuses: the test fails with why.
        PairSms passerelle(Config::cGraine, Config::cC1, Config::cC2,
                           R"([{"reponse": "2", "message": "inconnu"}])");
        ASSERT_TRUE(passerelle.Pret()) << passerelle.Sortie().toStdString();
        EcrireAdressePasserelle(run, u"http://127.0.0.1:%1"_qs.arg(passerelle.Port()));
        // This text also opens the message of an unreachable gateway, so it only shows that the
        // test failed; the checks after the stop tell the cause.
        ASSERT_NO_FATAL_FAILURE(run.DemarrerServeur("L'envoi de SMS est impossible"));
        EXPECT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
        // One request received shows that the refusal came from the gateway's answer, not from a
        // failed transfer, and that it was not sent again.
        EXPECT_EQ(passerelle.Requetes().size(), 1);
        // The reason journaled is the server's own wording, not the "inconnu" of the reply.
        EXPECT_TRUE(
            run.Erreurs.contains(u"L'envoi de SMS est impossible : Vérifier que votre numéro "
                                 u"d'établissement est correctement renseigné"_qs.toUtf8()))
            << run.Erreurs.toStdString();
        // The first block's run on this same object journaled that sentence, so this check relies
        // on Erreurs holding only the latest run's output.
        EXPECT_FALSE(run.Erreurs.contains("La communication avec le serveur de SMS a pu"))
            << run.Erreurs.toStdString();
    }
    // The gateway gone: the failure is journaled with the transfer's reason.
    const PortSansEcoute sansEcoute;
    EcrireAdressePasserelle(run, u"http://127.0.0.1:%1"_qs.arg(sansEcoute.Port()));
    ASSERT_NO_FATAL_FAILURE(run.DemarrerServeur("L'envoi de SMS est impossible"));
    EXPECT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
    // The match ends just after the opening parenthesis and the call's name, leaving the detail
    // that follows unchecked.
    EXPECT_TRUE(run.Erreurs.contains(
        u"L'envoi de SMS est impossible : Erreur de communication (HttpSendRequest "_qs.toUtf8()))
        << run.Erreurs.toStdString();
}
