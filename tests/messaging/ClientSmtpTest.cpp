/*
 * Runs the SMTP client against test peers and checks both ends: exception texts and traces on the
 * client's side, stored messages, envelopes or output on the peer's. A session runs from
 * DebutSessionSmtp through successive Envoyer calls to FinSessionSmtp, and a letter that fails
 * leaves it usable. Failures reach the caller as Exception, so most checks compare its message.
 * The scripted peers use Tester instead, which makes a whole exchange without a letter. The last
 * test leaves SMTP aside and interrupts a bare wait object.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "messaging/ClientSmtp.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/PairsTls.h"

using namespace Qt::StringLiterals;

namespace orv {
namespace {

using test::AutoriteEssai;
using test::PairSmtp;

// Smallest letter the tests need: one header, the blank line that ends the headers, then the text.
// The final line break is added here, so "x" ends as "x\r\n".
QString Lettre(const QString& ATexte) {
    return u"Subject: essai\r\n\r\n"_s + ATexte + u"\r\n"_s;
}

// Writing leaves the stream at its end, hence the rewind. Reading goes back to the end, so a test
// can call this several times and get the full traces each time.
QString Traces(TCustomTraceur& t) {
    t.Stream()->seek(0);
    return QString::fromUtf8(t.Stream()->readAll());
}

TEST(ClientSmtp, SendsLettersOverEachKindOfChannel) {
    ASSERT_TRUE(AutoriteEssai::Instance().Valide());
    struct Cas {
        const char* Nom;
        QStringList Options;
        // Both are client settings and must agree with the peer's Options. STARTTLS has no flag
        // here: that case leaves Implicite false, yet its traces must still show TLS.
        bool Implicite, Authentification;
    } cas[] = {
        {"plain", {}, false, false},
        {"STARTTLS and AUTH LOGIN",
         PairSmtp::AvecCertificat() + QStringList{u"--starttls"_s, u"--auth"_s, u"jean:s3cret"_s}, false,
         true},
        {"implicit TLS and AUTH LOGIN",
         PairSmtp::AvecCertificat() + QStringList{u"--implicite"_s, u"--auth"_s, u"jean:s3cret"_s}, true,
         true},
    };
    for (const Cas& c : cas) {
        PairSmtp pair(c.Options);
        ASSERT_TRUE(pair.Pret()) << c.Nom << pair.Sortie().toStdString();
        TypeParametresSmtp p = test::ParametresPairSmtp(pair.Port());
        p.TLSImplicite = c.Implicite;
        p.AvecAuthentification = c.Authentification;
        p.Identifiant = u"jean"_s;
        p.MotDePasse = u"s3cret"_s;
        TCustomTraceur traces;
        TClientSmtp client(p, CreerAttenteRetourAsynchrone(), &traces);
        try {
            client.DebutSessionSmtp();
            // SMTP ends a letter with a line holding a single dot, so the sender doubles a leading
            // dot and the receiver removes one: ".point" travels as "..point" and "..deux" as
            // "...deux". The peer must end up with the text as given here.
            client.Envoyer(Lettre(u"ligne\r\n.point\r\n..deux"_s), {u"a@orvelane.test"_s});
            client.Envoyer(Lettre(u"seconde"_s), {u"b@orvelane.test"_s, u"c@orvelane.test"_s});
        } catch (const Exception& e) {
            ADD_FAILURE() << c.Nom << ": " << e.what() << "\n" << Traces(traces).toStdString();
        }
        // Outside the try, so the session is closed even when a letter has failed.
        client.FinSessionSmtp();
        const QList<QByteArray> messages = pair.Messages();
        // The second letter has two recipients but counts once: the peer stores one message per
        // letter, not per address.
        ASSERT_EQ(messages.size(), 2) << c.Nom << Traces(traces).toStdString();
        EXPECT_TRUE(messages[0].contains("ligne\r\n.point\r\n..deux\r\n"))
            << c.Nom << messages[0].toStdString();
        EXPECT_TRUE(messages[1].contains("seconde")) << c.Nom;
        const QString t = Traces(traces);
        // Two letters give a single RSET, so it is not sent once for every letter.
        EXPECT_EQ(t.count(u">> RSET"_s), 1) << c.Nom;
        // Works as "encrypted" only because both TLS cases also authenticate. A case with STARTTLS
        // and no authentication would need its own flag.
        EXPECT_EQ(t.contains(u"Info TLS : TLSv1."_s), c.Implicite || c.Authentification) << c.Nom;
        // Neither the password nor its base64 reaches the traces.
        EXPECT_FALSE(t.contains(u"s3cret"_s) || t.contains(u"czNjcmV0"_s)) << c.Nom;
        if (c.Authentification) {
            EXPECT_TRUE(t.contains(u"<< 235"_s)) << c.Nom;
        }
    }
}

// The second letter mixes an accepted and a refused address: it fails as a whole and the error
// lists both. The third goes out on the same session, without reopening it.
TEST(ClientSmtp, ARefusedRecipientFailsThatLetterAndTheSessionGoesOn) {
    PairSmtp pair({u"--refuser"_s, u"non@orvelane.test"_s});
    ASSERT_TRUE(pair.Pret());
    TClientSmtp client(test::ParametresPairSmtp(pair.Port()), {}, nullptr);
    client.DebutSessionSmtp();
    try {
        client.Envoyer(Lettre(u"x"_s), {u"non@orvelane.test"_s});
        ADD_FAILURE() << "refused";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(
            u"Le courrier électronique n'a pas pu être délivré à non@orvelane.test.\r\n"
            u"Echec de l'échange SMTP. Message du serveur : 550"_s))
            << e.Message().toStdString();
    }
    try {
        client.Envoyer(Lettre(u"x"_s), {u"a@orvelane.test"_s, u"non@orvelane.test"_s});
        ADD_FAILURE() << "refused";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(
            u"Le courrier électronique n'a pas pu être délivré à :\r\n\ta@orvelane.test"
            u"\r\n\tnon@orvelane.test\r\nEchec de l'échange SMTP."_s))
            << e.Message().toStdString();
    }
    client.Envoyer(Lettre(u"passe"_s), {u"a@orvelane.test"_s});
    client.FinSessionSmtp();
    ASSERT_EQ(pair.Messages().size(), 1);
    // The session is closed and the list is empty; the test asks only for an Exception, not for a
    // given text.
    EXPECT_THROW(client.Envoyer(Lettre(u"x"_s), {}), Exception);
}

TEST(ClientSmtp, AnInternalSenderSendsOutsideTheDomainsOnlyWhenConfirmed) {
    PairSmtp pair;
    ASSERT_TRUE(pair.Pret());
    TypeParametresSmtp p = test::ParametresPairSmtp(pair.Port());
    p.AdresseExpediteur = u"jean@Kestrany.fr"_s;
    {
        // Answers the confirmations in order: the first outside address is accepted, the second
        // dropped. It lasts only for this block, and the end of the test relies on its absence.
        test::MessagesSimplesTemoin messages;
        messages->Reponses = {MS_ReponseOK, 2};
        TClientSmtp client(p, {}, nullptr);
        client.DebutSessionSmtp();
        client.Envoyer(Lettre(u"x"_s),
                       {u"oui@ailleurs.test"_s, u"paul@sav.kestrany.fr"_s, u"non@ailleurs.test"_s});
        client.FinSessionSmtp();
        // Three recipients but two questions: sav.kestrany.fr counts as inside, despite the
        // subdomain and the sender's capital K.
        ASSERT_EQ(messages->Messages.size(), 2);
        EXPECT_EQ(messages->Messages[0],
                  u"Veuillez confirmer ou annuler l'envoi d'un courrier électronique à "
                  u"oui@ailleurs.test (hors du domaine kestrany)"_s);
        EXPECT_EQ(messages->Titres[1],
                  u"Message interne : confirmation d'envoi d'un courrier électronique"_s);
        EXPECT_TRUE(messages->Messages[1].contains(u"non@ailleurs.test"_s));
    }
    QFile enveloppe(pair.Dossier() + u"/001.env"_s);
    ASSERT_TRUE(enveloppe.open(QIODevice::ReadOnly));
    // The envelope holds the sender, then the recipients kept, in their original order.
    EXPECT_EQ(enveloppe.readAll(), "jean@Kestrany.fr\noui@ailleurs.test\npaul@sav.kestrany.fr\n");
    // Nobody to answer: the default answer drops every outside recipient.
    TClientSmtp client(p, {}, nullptr);
    client.DebutSessionSmtp();
    try {
        client.Envoyer(Lettre(u"x"_s), {u"oui@ailleurs.test"_s});
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Impossible d'envoyer un courrier électronique sans destinataire."_s);
    }
    client.FinSessionSmtp();
}

TEST(ClientSmtp, RefusesWhatMustNotGoOut) {
    // Authentication is offered but no certificate is given, so the connection stays in clear.
    PairSmtp pair({u"--auth"_s, u"jean:secret"_s});
    ASSERT_TRUE(pair.Pret());
    TypeParametresSmtp p = test::ParametresPairSmtp(pair.Port());
    p.AvecAuthentification = true;
    p.Identifiant = u"jean"_s;
    p.MotDePasse = u"secret"_s;
    {
        TClientSmtp client(p, {}, nullptr);
        try {
            client.DebutSessionSmtp();
            ADD_FAILURE() << "a password in clear";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), u"L'authentification n'est pas envoyée sur une connexion non chiffrée."_s);
        }
    }
    p.AuthentificationEnClairPermise = true;
    TClientSmtp client(p, {}, nullptr);
    client.DebutSessionSmtp();
    // The line break would end the command and make the rest a second RCPT TO, adding b@x as a
    // recipient.
    EXPECT_THROW(client.Envoyer(Lettre(u"x"_s), {u"a@x\r\nRCPT TO: <b@x>"_s}), Exception);
    client.FinSessionSmtp();

    p.Confirmes = false;
    try {
        // The constructor itself throws, before any session is opened.
        TClientSmtp c(p, {}, nullptr);
        ADD_FAILURE() << "unconfirmed settings";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), u"Les paramètres d'envoi des e-mails sont incomplets."_s);
    }
}

TEST(ClientSmtp, ReadsRepliesHoweverThePeerCutsThem) {
    // The cuts fall inside the word SIZE and inside the last code: "25" then "0 HELP". A hyphen
    // after the code announces another line and a space marks the last, so the client must join
    // the pieces before judging the reply. In these raw strings, \r\n stays an escape for the JSON
    // reader to decode.
    const QString ehloDecoupe =
        uR"([["envoyer","220 srv ESMTP pret\r\n"],["lire","EHLO "],
        ["envoyer","250-srv\r\n250-SI",80],["envoyer","ZE 1000\r\n25",80],["envoyer","0 HELP\r\n"],
        ["lire","MAIL FROM: <serveur@orvelane.test>"],["envoyer","250 ok\r\n"],["lire","QUIT"],["envoyer","221 fin\r\n"]])"_s;
    // The banner lacks the word ESMTP, and the client is expected to greet with HELO instead of
    // EHLO.
    const QString heloSeul =
        uR"([["envoyer","220 srv pret\r\n"],["lire","HELO "],["envoyer","250 srv\r\n"],
        ["lire","MAIL FROM"],["envoyer","250 ok\r\n"],["lire","QUIT"],["envoyer","221 fin\r\n"]])"_s;
    // Two banners in a row: the client must wait for the second, which announces ESMTP, or it
    // would take it for the reply to its greeting.
    const QString proxy =
        uR"([["envoyer","220 Proxy du relais\r\n",80],["envoyer","220 srv ESMTP\r\n"],["lire","EHLO "],
        ["envoyer","250 srv\r\n"],["lire","MAIL FROM"],["envoyer","250 ok\r\n"],["lire","QUIT"],["envoyer","221 fin\r\n"]])"_s;
    const QString silence = uR"([["silence",3000]])"_s;
    // A refused EHLO is an error carrying the server's text; there is no second try with HELO.
    const QString refusEhlo =
        uR"([["envoyer","220 srv ESMTP\r\n"],["lire","EHLO"],["envoyer","500 non\r\n"]])"_s;
    struct Cas {
        const char* Nom;
        QString Script;
        QString Erreur;  // empty: the test passes
        // Searched in the peer's output, where "<<" marks what the peer read, the client's own
        // commands.
        QString LuParLePair;
    } cas[] = {
        {"EHLO reply cut across reads", ehloDecoupe, {}, u"<< MAIL FROM: <serveur@orvelane.test>"_s},
        {"HELO only", heloSeul, {}, u"<< HELO "_s},
        {"relay banner first", proxy, {}, u"<< EHLO "_s},
        {"silence", silence, u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu."_s, {}},
        {"EHLO refused", refusEhlo, u"Echec de l'échange SMTP. Message du serveur : 500 non\r\n"_s, {}},
    };
    for (const Cas& c : cas) {
        QTemporaryDir dossier;
        QFile script(dossier.filePath(u"script.json"_s));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(c.Script.toUtf8());
        // Closing flushes the script to disk before the peer is started to read it.
        script.close();
        test::ProgrammePair pair(u"/usr/bin/python3"_s,
                                 {QStringLiteral(ORV_PAIRS_SMTP "/pair_smtp_scripte.py"), u"--port"_s, u"0"_s,
                                  u"--script"_s, script.fileName()},
                                 "pret");
        ASSERT_TRUE(pair.Pret()) << c.Nom << pair.Sortie().toStdString();
        const uint16_t port = pair.Port();
        TypeParametresSmtp p = test::ParametresPairSmtp(port);
        // Shorter than the 3000 of the silent script, so that case ends by the client's time-out.
        p.TimeOut = 400;
        TClientSmtp client(p, {}, nullptr);
        QString erreur;
        try {
            client.Tester();
        } catch (const Exception& e) {
            erreur = e.Message();
        }
        EXPECT_EQ(erreur.toStdString(), c.Erreur.toStdString()) << c.Nom;
        if (!c.LuParLePair.isEmpty()) {
            // The peer's output may lag behind Tester, so this waits up to 40 x 25 ms, one second.
            // QUIT is the last command these scripts read, so the line sought is there once it
            // shows.
            for (int i = 0; i < 40 && !pair.Sortie().contains("<< QUIT"); ++i) QThread::msleep(25);
            EXPECT_TRUE(QString::fromLatin1(pair.Sortie()).contains(c.LuParLePair))
                << c.Nom << pair.Sortie().toStdString();
        }
    }
}

// The loop has no exit but the exception. Attendre must let the timer fire, and the interruption
// then surfaces as EAbort.
TEST(AttenteRetourAsynchrone, AnInterruptionStopsTheNextStep) {
    Ref<IAttenteRetourAsynchrone> a = CreerAttenteRetourAsynchrone();
    QTimer::singleShot(10, [&] { a->Interrompre(); });
    try {
        for (;;) a->Attendre();
    } catch (const EAbort& e) {
        EXPECT_EQ(e.Message(), u"Le traitement a été interrompu."_s);
    }
}

}  // namespace
}  // namespace orv
