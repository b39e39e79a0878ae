/*
 * Sends batches of HTML letters to a test peer and compares the summary given to the caller with
 * what the peer received. Letters are queued on a TEnvoiCourriersHtml, then EnvoyerTout sends
 * them, sets the result passed by reference and leaves the queue empty, even when the connection
 * fails. Refused letters and session failures come back as error results, whereas a second call
 * during a sending throws. The wording of the summary is also checked alone, without a network.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTimer>

#include "messaging/EnvoiCourriersHtml.h"
#include "platform/Sockets.h"
#include "support/PairsTls.h"

using namespace Qt::StringLiterals;

namespace orv {
namespace {

using test::PairSmtp;

// Returns the first line that starts with the name, or an empty array when there is none, so a
// test must check for emptiness before comparing two headers. The name goes into the pattern
// unescaped and must hold no special regex character. Latin-1 keeps each byte as one character
// both ways.
QByteArray EnteteLettre(const QByteArray& AMessage, const QByteArray& ANom) {
    const QRegularExpression re(u"(?m)^"_s + QString::fromLatin1(ANom) + u": ([^\r\n]*)"_s);
    return re.match(QString::fromLatin1(AMessage)).captured(1).toLatin1();
}

// Makes one letter per address, not one letter for all, so that a refused address costs only its
// own letter.
void RemplirLot(TEnvoiCourriersHtml& AEnvoi, const QStringList& ADestinataires) {
    for (const QString& d : ADestinataires) {
        TCourrierHtml* c = AEnvoi.AjouterCourrierHtml();
        c->AjouterDestinataire(d, TCourrierHtml::TypeDestinataire::Direct);
        c->Titre = u"Convocation"_s;
        c->SetContenuHtml(TCourrierHtml::DebutHTML(u"Convocation"_s) + u"<p>Réunion</p>\r\n"_s +
                          TCourrierHtml::FinHTML());
    }
}

TEST(EnvoiCourriersHtml, ARefusedLetterIsCountedAndNamedAndTheOthersGo) {
    PairSmtp pair({u"--refuser"_s, u"non@orvelane.test"_s});
    ASSERT_TRUE(pair.Pret());
    TEnvoiCourriersHtml envoi(u"Orvelane Serveur"_s, u"Orvelane Serveur 2026.1"_s);
    RemplirLot(envoi, {u"a@orvelane.test"_s, u"non@orvelane.test"_s, u"b@orvelane.test"_s});
    const QString identifiant = envoi.CourriersHtml(2)->Identifiant;
    Ref<IResultat> resultat;
    envoi.EnvoyerTout(test::ParametresPairSmtp(pair.Port()), {}, resultat, nullptr);
    ASSERT_TRUE(resultat);
    EXPECT_TRUE(resultat->EstErreur());
    EXPECT_EQ(resultat->GetMessage(),
              u"2 courriers électroniques sur 3 ont été envoyés avec succès.\r\n"
              u"Un courrier électronique sur 3 n'a pas pu être envoyé.\r\n"
              u"Le destinataire concerné est non@orvelane.test."_s);
    // Only failures leave a sub-result; the two letters sent are just counted.
    ASSERT_EQ(resultat->NombreResultats(), 1);
    EXPECT_TRUE(resultat->GetResultats()[0]->GetMessage().startsWith(
        u"Le courrier électronique n'a pas pu être délivré à non@orvelane.test.\r\nEchec de l'échange SMTP."_s));
    EXPECT_EQ(envoi.NombreCourriersHtml(), 0);

    const QList<QByteArray> messages = pair.Messages();
    ASSERT_EQ(messages.size(), 2);
    // One date for the whole batch; the third letter's identifier counts from 0.
    EXPECT_FALSE(EnteteLettre(messages[0], "Date").isEmpty());
    EXPECT_EQ(EnteteLettre(messages[0], "Date"), EnteteLettre(messages[1], "Date"));
    EXPECT_EQ(EnteteLettre(messages[1], "Message-ID"), "<" + identifiant.toLatin1() + ">");
    // The space in the program's name becomes an underscore in the identifier.
    EXPECT_TRUE(identifiant.endsWith(u"2.Orvelane_Serveur@"_s + platform::NomMachineLocale()))
        << identifiant.toStdString();
    // Subtracting the known ending keeps the check independent of the machine name's length: 14
    // characters must remain in front.
    EXPECT_EQ(identifiant.size() - (u"2.Orvelane_Serveur@"_s + platform::NomMachineLocale()).size(), 14);
    EXPECT_EQ(EnteteLettre(messages[0], "X-Mailer"), "Orvelane Serveur 2026.1");
}

TEST(EnvoiCourriersHtml, EachLetterSentLeavesItsArchiveCopy) {
    PairSmtp pair;
    ASSERT_TRUE(pair.Pret());
    TypeParametresSmtp p = test::ParametresPairSmtp(pair.Port());
    p.ConserverUneCopie = true;
    p.AdresseDesCopies = u"archives@orvelane.test"_s;
    TEnvoiCourriersHtml envoi(u"Orvelane"_s, u"Orvelane 1"_s);
    RemplirLot(envoi, {u"a@orvelane.test"_s});
    Ref<IResultat> resultat;
    envoi.EnvoyerTout(p, {}, resultat, nullptr);
    EXPECT_FALSE(resultat->EstErreur());
    // The summary speaks of one letter although the peer receives two: the archive copy is not
    // counted.
    EXPECT_EQ(resultat->GetMessage(), u"Le courrier électronique a été envoyé avec succès."_s);
    const QList<QByteArray> messages = pair.Messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(EnteteLettre(messages[1], "Message-ID").startsWith("<Copy"));
    EXPECT_TRUE(messages[1].contains("<body>=====")) << messages[1].toStdString();
    QFile enveloppe(pair.Dossier() + u"/002.env"_s);
    ASSERT_TRUE(enveloppe.open(QIODevice::ReadOnly));
    // The copy travels in its own envelope, addressed to the archive alone and not to the letter's
    // recipient.
    EXPECT_EQ(enveloppe.readAll(), "serveur@orvelane.test\narchives@orvelane.test\n");
}

TEST(EnvoiCourriersHtml, SessionFailuresAndAnEmptyBatchAreErrorResults) {
    TEnvoiCourriersHtml envoi(u"Orvelane"_s, u"Orvelane 1"_s);
    Ref<IResultat> resultat;
    // Nothing to send: no connection is even tried.
    const test::PortSansEcoute sansEcoute;
    TypeParametresSmtp p = test::ParametresPairSmtp(sansEcoute.Port());
    envoi.EnvoyerTout(p, {}, resultat, nullptr);
    EXPECT_TRUE(resultat->EstErreur());
    EXPECT_EQ(resultat->GetMessage(), u"Il n'y a aucun courrier électronique à envoyer."_s);
    EXPECT_EQ(resultat->NombreResultats(), 0);

    RemplirLot(envoi, {u"a@orvelane.test"_s});
    // Same port and same result variable, now with a letter: the socket error becomes the main
    // message and replaces the earlier result.
    envoi.EnvoyerTout(p, {}, resultat, nullptr);
    EXPECT_TRUE(resultat->EstErreur());
    EXPECT_TRUE(resultat->GetMessage().startsWith(u"Erreur socket asynchrone"_s))
        << resultat->GetMessage().toStdString();
    ASSERT_EQ(resultat->NombreResultats(), 1);
    EXPECT_EQ(resultat->GetResultats()[0]->GetMessage(), u"Aucun courrier électronique n'a été envoyé"_s);
    // The unsent letter is gone too, so a caller who wants to try again must fill the batch anew.
    EXPECT_EQ(envoi.NombreCourriersHtml(), 0);
}

TEST(EnvoiCourriersHtml, ASecondSendingWhileTheFirstWaitsIsRefused) {
    PairSmtp pair;
    ASSERT_TRUE(pair.Pret());
    TEnvoiCourriersHtml envoi(u"Orvelane"_s, u"Orvelane 1"_s);
    RemplirLot(envoi, {u"a@orvelane.test"_s});
    QString refus;
    // From the first send's own loop; dropped with the test should that loop never turn.
    QObject pendantLEnvoi;
    // A zero delay fires at the next turn of an event loop, here the one run inside the first
    // EnvoyerTout. The context object is declared after the variables the lambda captures, so it
    // is destroyed first and the call cannot outlive them.
    QTimer::singleShot(0, &pendantLEnvoi, [&] {
        Ref<IResultat> second;
        try {
            envoi.EnvoyerTout(test::ParametresPairSmtp(pair.Port()), {}, second, nullptr);
        } catch (const Exception& e) {
            refus = e.Message();
        }
    });
    Ref<IResultat> resultat;
    envoi.EnvoyerTout(test::ParametresPairSmtp(pair.Port()), {}, resultat, nullptr);
    // The refusal must not disturb the sending in progress, which still ends in success.
    EXPECT_EQ(refus, u"Erreur interne (réentrance)"_s);
    EXPECT_FALSE(resultat->EstErreur()) << resultat->GetMessage().toStdString();
}

// Totals are letters sent plus failures: 2 sent and 2 failed give "2 sur 4". Addresses are listed
// sorted and without duplicates, so b@x then a@x comes out as a@x, b@x, and a@x failing twice
// gives the singular "Le destinataire" beside a count of 2.
TEST(EnvoiCourriersHtml, TheResultSaysHowManyWentAndWhoWasNotServed) {
    struct Cas {
        int Envoyes;
        QStringList Echecs;  // one failed letter per address
        QString Message;
    } cas[] = {
        {0, {}, u"Aucun courrier électronique n'a été envoyé"_s},
        {3, {}, u"Les 3 courriers électroniques ont été envoyés avec succès."_s},
        {1,
         {u"a@x"_s},
         u"Un courrier électronique sur 2 a été envoyé avec succès.\r\nUn courrier électronique sur 2 n'a pas pu être envoyé.\r\nLe destinataire concerné est a@x."_s},
        {2,
         {u"b@x"_s, u"a@x"_s},
         u"2 courriers électroniques sur 4 ont été envoyés avec succès.\r\n2 courriers électroniques sur 4 n'ont pas pu être envoyés.\r\nLes destinataires concernés sont :\r\n\ta@x\r\n\tb@x"_s},
        {0,
         {u"a@x"_s},
         u"Le courrier électronique n'a pas pu être envoyé.\r\nLe destinataire concerné est a@x."_s},
        {0,
         {u"a@x"_s, u"a@x"_s},
         u"Aucun courrier électronique sur 2 n'a pu être envoyé.\r\nLe destinataire concerné est a@x."_s},
    };
    for (const Cas& c : cas) {
        const Ref<TResultatEnvoiCourriersHtml> r(Creer<TResultatEnvoiCourriersHtml>());
        for (int i = 0; i < c.Envoyes; ++i) r->AjouterEnvoi();
        for (const QString& d : c.Echecs) r->AjouterEchec(u"refus"_s, {d});
        EXPECT_EQ(r->GetMessage().toStdString(), c.Message.toStdString());
        // Nothing sent and nothing failed is not an error here, unlike the empty batch given to
        // EnvoyerTout.
        EXPECT_EQ(r->EstErreur(), !c.Echecs.isEmpty());
        // Duplicates do count here: two failures for a@x keep two sub-results.
        EXPECT_EQ(r->NombreResultats(), c.Echecs.size());
    }
}

TEST(EnvoiCourriersHtml, AnIsolatedMailCarriesItsTextAsHtml) {
    PairSmtp pair;
    ASSERT_TRUE(pair.Pret());
    EXPECT_TRUE(TEnvoiCourriersHtml::EnvoyerUnEMailIsole(
        u"Orvelane"_s, u"Orvelane 1"_s, nullptr, {}, test::ParametresPairSmtp(pair.Port()),
        u"Salle <B12>\r\nà 10 h"_s, u"Essai"_s, u"a@orvelane.test"_s));
    const QList<QByteArray> messages = pair.Messages();
    ASSERT_EQ(messages.size(), 1);
    // The plain text is converted: angle brackets and accents become entities, and the line break
    // gains a <br> so that it shows in HTML.
    EXPECT_TRUE(messages[0].contains("Salle &lt;B12&gt;<br>\r\n&agrave; 10 h\r\n  </body>"))
        << messages[0].toStdString();
    const test::PortSansEcoute sansEcoute;
    // Without a listener the call returns false; the failure does not leave as an exception.
    EXPECT_FALSE(TEnvoiCourriersHtml::EnvoyerUnEMailIsole(u"Orvelane"_s, u"Orvelane 1"_s, nullptr, {},
                                                          test::ParametresPairSmtp(sansEcoute.Port()), u"x"_s,
                                                          u"Essai"_s, u"a@orvelane.test"_s));
}

}  // namespace
}  // namespace orv
