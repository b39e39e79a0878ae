// The server in service mode tests its SMTP settings against Debian's SMTP server on
// loopback (STARTTLS, AUTH LOGIN, the test authority configured) and journals the outcome;
// no window opens.
#include <gtest/gtest.h>

#include <QFile>

#include "e2e/LancementServeur.h"
#include "messaging/ParametresSmtp.h"
#include "platform/Registry.h"
#include "support/PairsTls.h"

using namespace orv;
using namespace orv::test;

namespace {

// The settings written where the server's run reads its registry.
void EcrireParametres(TLancementServeur& ARun, const TypeParametresSmtp& AParametres) {
    const QString avant = platform::Registry::Folder();
    platform::Registry::SetFolder(ARun.Dossier.filePath(u"registre"_qs));
    EnregistrerParametresSmtp(AParametres);
    platform::Registry::SetFolder(avant);
}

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
    ASSERT_TRUE(AutoriteEssai::Instance().Valide());
    PairSmtp pair(PairSmtp::AvecCertificat() +
                  QStringList{u"--starttls"_qs, u"--auth"_qs, u"jean:secret"_qs});
    ASSERT_TRUE(pair.Pret()) << pair.Sortie().toStdString();
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.PreparerDemoEtControleur());
    EcrireParametres(run, Parametres(pair.Port()));
    run.ArgumentsServeur << u"-testermessagerie"_qs;
    ASSERT_NO_FATAL_FAILURE(run.DemarrerServeur("La connexion avec le serveur de messagerie a pu"));
    QFile expediteurs(pair.Dossier() + u"/mail.log"_qs);
    ASSERT_TRUE(expediteurs.open(QIODevice::ReadOnly));
    EXPECT_EQ(expediteurs.readAll(), "serveur@orvelane.test\n");
    EXPECT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
    // A service journals to the system log; its console echo shows the same line.
    EXPECT_TRUE(run.Erreurs.contains(
        u"La connexion avec le serveur de messagerie a pu être établie à partir de ce poste."_qs.toUtf8()))
        << run.Erreurs.toStdString();

    // A server that is not there: the failure is journaled.
    TypeParametresSmtp faux = Parametres(pair.Port());
    faux.PortIpServeur = PortLibre();
    EcrireParametres(run, faux);
    ASSERT_NO_FATAL_FAILURE(run.DemarrerServeur("Erreur socket asynchrone 10061"));
    EXPECT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
    EXPECT_TRUE(run.Erreurs.contains(
        u"La connexion avec le serveur de messagerie a échoué : Erreur socket asynchrone 10061"_qs.toUtf8()))
        << run.Erreurs.toStdString();
}
