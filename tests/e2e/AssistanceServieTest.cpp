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
#include <functional>

#include "e2e/FenetreServie.h"
#include "messaging/ParametresSmtp.h"
#include "peers/BancModeleServeur.h"
#include "persistance/NetBase.h"
#include "platform/Registry.h"
#include "platform/Zip.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/CourrierAssistance.h"
#include "server/GestionnaireFichier.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/FenetreServeurEssai.h"
#include "support/FichierUniversite.h"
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

// Runs the window's command; ARemplir gets the form once it shows (the settings are tested
// over the network first, which turns the loop). False when the form never showed.
bool PoserQuestion(TCommandesServeurPrincipal& ACommandes,
                   const std::function<void(TFicheEnvoiCourrierAssistance&)>& ARemplir) {
    bool vue = false;
    QTimer attente;
    int essais = 0;
    QObject::connect(&attente, &QTimer::timeout, [&] {
        TFicheEnvoiCourrierAssistance* fiche = FicheOuverte();
        if (!fiche) {
            if (++essais > 1000) attente.stop();
            return;
        }
        attente.stop();
        vue = true;
        ARemplir(*fiche);
    });
    attente.start(10);
    ACommandes.Executer(TypeCommandeServeur::PoserQuestion);
    return vue;
}

// The attachment's bytes: the base64 body of the part named AFichier.
QByteArray PieceJointe(const QByteArray& AMessage, const QByteArray& AFichier) {
    const qsizetype nom = AMessage.indexOf("\"" + AFichier + "\"");
    if (nom < 0) return {};
    const qsizetype debut = AMessage.indexOf("\r\n\r\n", nom);
    const qsizetype fin = AMessage.indexOf("\r\n--", debut);
    if (debut < 0 || fin < 0) return {};
    return QByteArray::fromBase64(AMessage.mid(debut + 4, fin - debut - 4));
}

// The form filled as a person would, then sent.
void RemplirEtEnvoyer(TFicheEnvoiCourrierAssistance& AFiche) {
    AFiche.EditNomExpediteur->setText(u"Jeanne Martin"_qs);
    AFiche.EditTelephone->setText(u"0123456789"_qs);
    AFiche.MemoDescription->setPlainText(u"La base ne s'ouvre plus."_qs);
    AFiche.BtnValiderClick();
}

}  // namespace

TEST(AssistanceServie, TheWindowsCommandSendsTheRequestThroughARealServer) {
    ASSERT_TRUE(AutoriteEssai::Instance().Valide());
    PairSmtp pair(PairSmtp::AvecCertificat() +
                  QStringList{u"--starttls"_qs, u"--auth"_qs, u"jean:secret"_qs});
    ASSERT_TRUE(pair.Pret()) << pair.Sortie().toStdString();
    QTemporaryDir registre;
    const QString avant = platform::Registry::Folder();
    platform::Registry::SetFolder(registre.path());
    TypeParametresSmtp parametres = ParametresPairSmtp(pair.Port());
    parametres.AvecAuthentification = true;
    parametres.Identifiant = u"jean"_qs;
    parametres.MotDePasse = u"secret"_qs;
    EnregistrerParametresSmtp(parametres);

    TFenetreServie servie;
    ASSERT_NO_FATAL_FAILURE(servie.Demarrer());
    MessagesSimplesTemoin& messages = *servie.Messages;
    TCommandesServeurPrincipal* commandes = servie.Commandes;
    ASSERT_TRUE(commandes->Etat(TypeCommandeServeur::PoserQuestion).Actif);

    QStringList refus;
    const bool vue = PoserQuestion(*commandes, [&](TFicheEnvoiCourrierAssistance& AFiche) {
        TFicheEnvoiCourrierAssistance* fiche = &AFiche;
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
    platform::Registry::SetFolder(avant);
    ASSERT_TRUE(vue) << messages->Messages.join(u'\n').toStdString();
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

// The served base zipped beside the request: over STARTTLS the peer's copy unzips to the
// base file; over a clear link nothing is sent.
TEST(AssistanceServie, TheOpenBaseGoesZippedAndOnlyOverACipheredLink) {
    ASSERT_TRUE(AutoriteEssai::Instance().Valide());
    TFichierUniversite fichier(TDescriptionPlanning::Minuscule());
    ASSERT_TRUE(fichier.Erreur.isEmpty()) << fichier.Erreur.toStdString();
    QFile lu(fichier.Chemin);
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    const QByteArray octetsBase = lu.readAll();
    lu.close();
    QTemporaryDir registre;
    const QString avant = platform::Registry::Folder();
    platform::Registry::SetFolder(registre.path());
    TBancModeleServeur b;
    b.Demarrer(false, QStringLiteral("Planning d'essai"));
    ASSERT_TRUE(b.AttendreEtat(TEtatModele::ServeurActif)) << b.Traces.join(u'\n').toStdString();
    TListeNetBases& liste = TSingletonListeNetBases::GetListeNetBases();
    Ref<TInstanciateurBaseServeur> instanciateur(Creer<TInstanciateurBaseServeur>(nullptr));
    liste.SetInstanciateurBase(instanciateur.get());
    MessagesSimplesTemoin messages;
    ASSERT_TRUE(OuvrirBase(AppelantServeur(), fichier.Chemin))
        << messages->Messages.join(u'\n').toStdString();
    TFenetreServeurEssai fenetre(*b.Modele);
    TCommandesServeurPrincipal* commandes = CommandesServeurPrincipales();
    ASSERT_NE(commandes, nullptr);

    const struct {
        bool Chiffre;
        const char16_t* Message;
    } cas[] = {
        {true, u"Le courrier électronique a été envoyé avec succès."},
        {false, u"Le serveur SMTP ne propose pas de connexion chiffrée (TLS)."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Chiffre ? "STARTTLS" : "clear");
        PairSmtp pair(c.Chiffre ? PairSmtp::AvecCertificat() + QStringList{u"--starttls"_qs} : QStringList{});
        ASSERT_TRUE(pair.Pret()) << pair.Sortie().toStdString();
        EnregistrerParametresSmtp(ParametresPairSmtp(pair.Port()));
        messages->Messages.clear();
        bool avertie = false;
        const bool vue = PoserQuestion(*commandes, [&](TFicheEnvoiCourrierAssistance& AFiche) {
            avertie = AFiche.LabelDonneesPersonnelles->isVisibleTo(&AFiche);
            EXPECT_EQ(AFiche.EditNomFichier->text(), fichier.Chemin);
            RemplirEtEnvoyer(AFiche);
        });
        ASSERT_TRUE(vue) << messages->Messages.join(u'\n').toStdString();
        EXPECT_TRUE(avertie) << "the personal-data warning shows while the base is attached";
        // The question on the companion files, then the outcome.
        ASSERT_EQ(messages->Messages.size(), 2) << messages->Messages.join(u'\n').toStdString();
        EXPECT_EQ(messages->Messages[0], u"Voulez-vous joindre les fichiers annexes à la base ?"_qs);
        EXPECT_TRUE(messages->Messages[1].contains(QString::fromUtf16(c.Message)))
            << messages->Messages[1].toStdString();
        const QList<QByteArray> recus = pair.Messages();
        if (!c.Chiffre) {
            EXPECT_TRUE(recus.isEmpty());
            continue;
        }
        ASSERT_EQ(recus.size(), 1);
        EXPECT_TRUE(recus[0].contains("multipart/mixed"));
        const QByteArray zip = PieceJointe(recus[0], "Universite.zip");
        ASSERT_FALSE(zip.isEmpty()) << recus[0].left(4000).toStdString();
        QTemporaryDir dossier;
        QFile ecrit(dossier.filePath(u"recu.zip"_qs));
        ASSERT_TRUE(ecrit.open(QIODevice::WriteOnly));
        ecrit.write(zip);
        ecrit.close();
        platform::TLectureZip lecture;
        QString erreur;
        ASSERT_TRUE(lecture.Ouvrir(ecrit.fileName(), erreur)) << erreur.toStdString();
        int indice = -1;
        for (size_t i = 0; i < lecture.Elements().size(); ++i)
            if (lecture.Elements()[i].Nom == u"Universite.orv"_qs) indice = int(i);
        ASSERT_GE(indice, 0);
        QByteArray extrait;
        ASSERT_TRUE(lecture.Extraire(indice, extrait, erreur)) << erreur.toStdString();
        EXPECT_EQ(extrait, octetsBase);
    }
    liste.FreeNetBase(0);
    liste.SetInstanciateurBase(nullptr);
    platform::Registry::SetFolder(avant);
}
