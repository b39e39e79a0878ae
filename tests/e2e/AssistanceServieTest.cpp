// The window's "Poser une question au service d'assistance de KESTRANY" as the program
// installs it, over the main-window model in service: the SMTP settings are tested against
// Debian's SMTP server on loopback (STARTTLS, AUTH LOGIN, the test authority), the form is
// filled as a person would and the server receives the request.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include "messaging/ParametresSmtp.h"
#include "peers/BancModeleServeur.h"
#include "platform/Registry.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/CourrierAssistance.h"
#include "support/FenetreServeurEssai.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/PairsTls.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/SkinMemo.h"

using namespace orv;
using namespace orv::test;

namespace {

TFicheEnvoiCourrierAssistance* FicheOuverte() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<TFicheEnvoiCourrierAssistance*>(w); f && f->isVisible()) return f;
    return nullptr;
}

}  // namespace

TEST(AssistanceServie, TheWindowsCommandSendsTheRequestThroughARealServer) {
    ASSERT_TRUE(AutoriteEssai::Instance().Valide());
    PairSmtp pair(PairSmtp::AvecCertificat() + QStringList{u"--starttls"_qs, u"--auth"_qs, u"jean:secret"_qs});
    ASSERT_TRUE(pair.Pret()) << pair.Sortie().toStdString();
    QTemporaryDir registre;
    const QString avant = platform::Registry::Folder();
    platform::Registry::SetFolder(registre.path());
    TypeParametresSmtp parametres = ParametresPairSmtp(pair.Port());
    parametres.AvecAuthentification = true;
    parametres.Identifiant = u"jean"_qs;
    parametres.MotDePasse = u"secret"_qs;
    EnregistrerParametresSmtp(parametres);

    TBancModeleServeur b;
    b.Demarrer(false, QStringLiteral("Planning d'essai"));
    ASSERT_TRUE(b.AttendreEtat(TEtatModele::ServeurActif)) << b.Traces.join(u'\n').toStdString();
    MessagesSimplesTemoin messages;
    TFenetreServeurEssai fenetre(*b.Modele);
    TCommandesServeurPrincipal* commandes = CommandesServeurPrincipales();
    ASSERT_NE(commandes, nullptr);
    ASSERT_TRUE(commandes->Etat(TypeCommandeServeur::PoserQuestion).Actif);

    int vues = 0;
    QStringList refus;
    QTimer attente;
    int essais = 0;
    QObject::connect(&attente, &QTimer::timeout, [&] {
        TFicheEnvoiCourrierAssistance* fiche = FicheOuverte();
        if (!fiche) {
            if (++essais > 1000) attente.stop();
            return;
        }
        attente.stop();
        ++vues;
        EXPECT_EQ(fiche->EditEmailDest->text(), u"assistance@kestrany.invalid"_qs);
        fiche->EditNomExpediteur->setText(u"Jeanne Martin"_qs);
        fiche->EditTelephone->setText(u"01 23 45 67 89"_qs);
        fiche->EditContact->setText(u"M. <Durand>"_qs);
        fiche->MemoDescription->setPlainText(u"Le planning élève ne s'affiche plus.\n"_qs +
                                             QString(700, u'a') + u' ' + QString(500, u'b'));
        // No recipient: the form stays open with its message.
        fiche->EditEmailDest->setText(QString());
        fiche->BtnValiderClick();
        EXPECT_TRUE(fiche->isVisible());
        refus = messages->Messages;
        const QDir captures(QCoreApplication::applicationDirPath() + u"/captures"_qs);
        QDir().mkpath(captures.path());
        fiche->grab().save(captures.filePath(u"FicheEnvoiCourrierAssistance.png"_qs));
        fiche->EditEmailDest->setText(u"support@orvelane.test"_qs);
        fiche->BtnValiderClick();
    });
    attente.start(10);
    commandes->Executer(TypeCommandeServeur::PoserQuestion);
    platform::Registry::SetFolder(avant);
    ASSERT_EQ(vues, 1) << messages->Messages.join(u'\n').toStdString();
    EXPECT_EQ(refus, QStringList{u"Un des champs obligatoires n'est pas rempli."_qs});
    EXPECT_EQ(messages->Messages.value(1), u"Le courrier électronique a été envoyé avec succès."_qs)
        << messages->Messages.join(u'\n').toStdString();

    const QList<QByteArray> recus = pair.Messages();
    ASSERT_EQ(recus.size(), 1);
    const QByteArray& m = recus[0];
    EXPECT_TRUE(m.contains("support@orvelane.test")) << m.toStdString();
    // No base in this run: one HTML part, no attachment.
    EXPECT_FALSE(m.contains("multipart/mixed")) << m.toStdString();
    for (const char* attendu :
         {"Client : 12345 - SAV", "<TD><B>01 23 45 67 89 </B></TD>", "<TD>Ligne directe :</TD>",
          "<TD><B>M. &lt;Durand&gt;</B></TD>", "Le planning &eacute;l&egrave;ve ne s'affiche plus.<br>"})
        EXPECT_TRUE(m.contains(attendu)) << attendu << "\n" << m.toStdString();
    // The 1201-character line is broken at its blank, well before SMTP's limit.
    for (const QByteArray& ligne : m.split('\n')) EXPECT_LT(ligne.size(), 1000);
    EXPECT_TRUE(m.contains(QByteArray(700, 'a') + " \r\n" + QByteArray(500, 'b'))) << m.toStdString();
}
