// The window's "Poser une question au service d'assistance de KESTRANY" as the program
// installs it, over the main-window model in service: the SMTP settings are tested against
// Debian's SMTP server on loopback (STARTTLS, AUTH LOGIN, the test authority), the form is
// filled as a person would and the server receives the request.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include "e2e/FenetreServie.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Extensions.h"
#include "messaging/ParametresSmtp.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/schema/BaseXiOV.h"
#include "peers/BancModeleServeur.h"
#include "persistance/NetBase.h"
#include "persistance/SessionDeTravail.h"
#include "placement/model/JournalOperationsCours.h"
#include "platform/FichierPartage.h"
#include "platform/Fichiers.h"
#include "platform/Registry.h"
#include "platform/Zip.h"
#include "server/CommandesServeurPrincipal.h"
#include "server/GestionnaireFichier.h"
#include "server/fenetre/CourrierAssistance.h"
#include "services/registry/InstanciateurBaseServeur.h"
#include "support/FenetreServeurEssai.h"
#include "support/FichierUniversite.h"
#include "support/JournauxTemoin.h"
#include "support/LecteurCourrier.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"
#include "support/PairsTls.h"
#include "support/VueModeleEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/SkinMemo.h"

using namespace orv;
using namespace orv::test;

namespace {

// Runs the window's command; ARemplir gets the form once it shows (the settings are tested
// over the network first, which turns the loop). False when the form never showed.
bool PoserQuestion(TCommandesServeurPrincipal& ACommandes,
                   const std::function<void(TFicheEnvoiCourrierAssistance&)>& ARemplir) {
    bool vue = false;
    test::ReponsesAuxFenetresDe<TFicheEnvoiCourrierAssistance> personne(
        {[&](TFicheEnvoiCourrierAssistance& fiche) {
            vue = true;
            ARemplir(fiche);
        }});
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
    // A sender's name that needs encoded words, longer than a header line.
    parametres.NomExpediteur = u"Secrétariat pédagogique de l'Université de Paris-Œuvre, bâtiment B_12"_qs;
    EnregistrerParametresSmtp(parametres);

    TFenetreServie servie;
    ASSERT_NO_FATAL_FAILURE(servie.Demarrer());
    MessagesSimplesTemoin& messages = *servie.Messages;
    TCommandesServeurPrincipal* commandes = servie.Commandes;
    ASSERT_TRUE(commandes->Etat(TypeCommandeServeur::PoserQuestion).Actif);

    std::optional<TVueModeleInstallee> vueFenetre(std::in_place);
    QStringList refus;
    const bool vue = PoserQuestion(*commandes, [&](TFicheEnvoiCourrierAssistance& AFiche) {
        TFicheEnvoiCourrierAssistance* fiche = &AFiche;
        // No base open: the form offers no file to attach.
        EXPECT_FALSE(fiche->PanelChoixFichier->isVisibleTo(fiche));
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
    const QStringList attentes = (*vueFenetre)->Attentes;
    vueFenetre.reset();
    platform::Registry::SetFolder(avant);
    ASSERT_TRUE(vue) << messages->Messages.join(u'\n').toStdString();
    // The sending ran under its wait window, with its text.
    EXPECT_EQ(attentes, QStringList{u"Envoi de l'e-mail en cours ..."_qs});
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
    // A strict reader of others reads the sender's name and the recipient back as given.
    const LectureCourriers lus = LireCourriers(recus);
    ASSERT_TRUE(lus.Erreur.isEmpty()) << lus.Erreur.toStdString() << "\n" << m.toStdString();
    const QJsonObject entetes = lus.Messages[0].value(u"entetes"_qs).toObject();
    EXPECT_EQ(
        QJsonDocument(entetes.value(u"From"_qs).toArray()).toJson(QJsonDocument::Compact).toStdString(),
        R"([["Secrétariat pédagogique de l'Université de Paris-Œuvre, bâtiment B_12","serveur@orvelane.test"]])");
    EXPECT_EQ(QJsonDocument(entetes.value(u"To"_qs).toArray()).toJson(QJsonDocument::Compact).toStdString(),
              R"([["","support@orvelane.test"]])");
    EXPECT_TRUE(entetes.value(u"Subject"_qs).toString().endsWith(u" - SAV"_qs))
        << entetes.value(u"Subject"_qs).toString().toStdString();
}

namespace {

// The archive's items by name.
std::map<QString, QByteArray> ElementsZip(const QByteArray& AZip) {
    std::map<QString, QByteArray> r;
    QTemporaryDir dossier;
    QFile ecrit(dossier.filePath(u"recu.zip"_qs));
    if (!ecrit.open(QIODevice::WriteOnly)) return r;
    ecrit.write(AZip);
    ecrit.close();
    platform::TLectureZip lecture;
    QString erreur;
    if (!lecture.Ouvrir(ecrit.fileName(), erreur)) return r;
    for (size_t i = 0; i < lecture.Elements().size(); ++i) {
        QByteArray extrait;
        if (lecture.Extraire(int(i), extrait, erreur)) r[lecture.Elements()[i].Nom] = extrait;
    }
    return r;
}

QByteArray ContenuFichier(const QString& AChemin) {
    QFile f(AChemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The served base zipped beside the request, saved first since it changed: over STARTTLS
// the peer's copy holds the base as saved, the controller's profiles file, the day's
// course-operation journal and the server's journal; over a clear link nothing is sent.
// Another base typed in the form goes in its place, unless another program holds it.
TEST(AssistanceServie, TheChosenBaseGoesZippedWithTheJournalsAndOnlyOverACipheredLink) {
    ASSERT_TRUE(AutoriteEssai::Instance().Valide());
    TFichierUniversite fichier(TDescriptionPlanning::Minuscule());
    ASSERT_TRUE(fichier.Erreur.isEmpty()) << fichier.Erreur.toStdString();
    const QByteArray octetsBase = ContenuFichier(fichier.Chemin);
    QTemporaryDir ailleurs;
    const QString autre = ailleurs.filePath(u"Autre.orv"_qs);
    ASSERT_TRUE(QFile::copy(fichier.Chemin, autre));
    QTemporaryDir registre;
    const QString avant = platform::Registry::Folder();
    platform::Registry::SetFolder(registre.path());
    // The server's journal and the course-operation journal, as the program registers them.
    Ref<TJournauxTemoin> journaux(Creer<TJournauxTemoin>());
    journaux->NomFichierJournal = ailleurs.filePath(u"Journal.log"_qs);
    {
        QFile j(journaux->NomFichierJournal);
        ASSERT_TRUE(j.open(QIODevice::WriteOnly));
        j.write("Lancement de l'application\n");
    }
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                       static_cast<IJournauxEvenements*>(journaux.get()));
    Ref<TJournalisationOperationCours> journalCours(Creer<TJournalisationOperationCours>());
    TSingletonDictionnaireExtensions::AjouterExtension(
        IJournalisationOperationCours::IID, static_cast<IJournalisationOperationCours*>(journalCours.get()));
    TBancModeleServeur b;
    b.Demarrer(false, QStringLiteral("Planning d'essai"));
    ASSERT_TRUE(b.AttendreEtat(TEtatModele::ServeurActif)) << b.Traces.join(u'\n').toStdString();
    TListeNetBases& liste = TSingletonListeNetBases::GetListeNetBases();
    Ref<TInstanciateurBaseServeur> instanciateur(Creer<TInstanciateurBaseServeur>(nullptr));
    liste.SetInstanciateurBase(instanciateur.get());
    MessagesSimplesTemoin messages;
    ASSERT_TRUE(OuvrirBase(AppelantServeur(), fichier.Chemin))
        << messages->Messages.join(u'\n').toStdString();
    TNetBase* ouverte = NetBaseCouranteFichier();
    ASSERT_NE(ouverte, nullptr);
    // The base keeps its journal from now on: a change in memory only, not yet saved.
    auto* baseOV = dynamic_cast<TBaseXiOV*>(ouverte->BaseXi());
    ASSERT_NE(baseOV, nullptr);
    baseOV->ObjetRequis<TParametresConfiguration>()->SetConserverTrace(true);
    dynamic_cast<ISignalModificationNetXi*>(ouverte->Session())->ArticleModifie(nullptr);
    journalCours->DefinirBase(baseOV, fichier.Chemin);
    journalCours->OuvrirJournalDuJour();
    journalCours->JournaliserIntitule(u"Question à l'assistance"_qs, 0, 0);
    const QString journalDuJour = journalCours->Chemin();
    ASSERT_FALSE(journalDuJour.isEmpty());
    TFenetreServeurEssai fenetre(*b.Modele);
    TCommandesServeurPrincipal* commandes = CommandesServeurPrincipales();
    ASSERT_NE(commandes, nullptr);
    PairSmtp chiffre(PairSmtp::AvecCertificat() + QStringList{u"--starttls"_qs});
    ASSERT_TRUE(chiffre.Pret()) << chiffre.Sortie().toStdString();
    PairSmtp clair{QStringList{}};
    ASSERT_TRUE(clair.Pret()) << clair.Sortie().toStdString();

    const struct {
        const char* Nom;
        bool Chiffre;
        bool Autre;       // the other base typed in the form
        bool AutreTenue;  // another program holds it
        const char16_t* Message;
    } cas[] = {
        {"open base, STARTTLS", true, false, false, u"Le courrier électronique a été envoyé avec succès."},
        {"open base, clear", false, false, false,
         u"Le serveur SMTP ne propose pas de connexion chiffrée (TLS)."},
        {"another base", true, true, false, u"Le courrier électronique a été envoyé avec succès."},
        {"another base held", true, true, true, u"La base choisie est en cours d'utilisation."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        PairSmtp& pair = c.Chiffre ? chiffre : clair;
        const qsizetype recusAvant = pair.Messages().size();
        EnregistrerParametresSmtp(ParametresPairSmtp(pair.Port()));
        messages->Messages.clear();
        messages->Titres.clear();
        int tenue = -1;
        if (c.AutreTenue) {
            int erreur = 0;
            tenue = platform::OuvrirFichierPartage(autre, platform::PartageFichier::LectureEcritureExclusive,
                                                   erreur);
            ASSERT_GE(tenue, 0);
        }
        bool avertie = false, choix = false;
        const bool vue = PoserQuestion(*commandes, [&](TFicheEnvoiCourrierAssistance& AFiche) {
            avertie = AFiche.LabelDonneesPersonnelles->isVisibleTo(&AFiche);
            choix = AFiche.BtnParcourir->isVisibleTo(&AFiche);
            EXPECT_EQ(AFiche.EditNomFichier->text(), fichier.Chemin);
            if (c.Chiffre && !c.Autre) {
                const QDir captures(QCoreApplication::applicationDirPath() + u"/captures"_qs);
                QDir().mkpath(captures.path());
                AFiche.grab().save(captures.filePath(u"FicheEnvoiCourrierAssistanceBase.png"_qs));
            }
            if (c.Autre) {
                // A name that leads nowhere is refused where it is typed.
                AFiche.EditNomFichier->setText(ailleurs.filePath(u"Absente.orv"_qs));
                AFiche.EditNomFichierExit();
                EXPECT_EQ(messages->Messages,
                          QStringList{u"Vérifier le nom et le chemin d'accès de la base."_qs});
                EXPECT_EQ(messages->Titres, QStringList{u"Base de données inexistante !"_qs});
                EXPECT_FALSE(AFiche.CBAvecBase->isEnabled());
                EXPECT_TRUE(AFiche.EditNomFichier->text().isEmpty());
                messages->Messages.clear();
                messages->Titres.clear();
                AFiche.EditNomFichier->setText(autre);
                AFiche.EditNomFichierExit();
                EXPECT_TRUE(AFiche.CBAvecBase->Checked());
            }
            RemplirEtEnvoyer(AFiche);
        });
        if (tenue >= 0) platform::SystemeFichiers::Courant().Fermer(tenue);
        ASSERT_TRUE(vue) << messages->Messages.join(u'\n').toStdString();
        EXPECT_TRUE(avertie) << "the personal-data warning shows while the base is attached";
        EXPECT_TRUE(choix) << "another base can be chosen";
        // The question on the companion files, then the outcome.
        ASSERT_EQ(messages->Messages.size(), 2) << messages->Messages.join(u'\n').toStdString();
        EXPECT_EQ(messages->Messages[0], u"Voulez-vous joindre les fichiers annexes à la base ?"_qs);
        EXPECT_TRUE(messages->Messages[1].contains(QString::fromUtf16(c.Message)))
            << messages->Messages[1].toStdString();
        const QList<QByteArray> recus = pair.Messages().mid(recusAvant);
        if (!c.Chiffre || c.AutreTenue) {
            EXPECT_TRUE(recus.isEmpty());
            continue;
        }
        ASSERT_EQ(recus.size(), 1);
        EXPECT_TRUE(recus[0].contains("multipart/mixed"));
        {
            // The strict reader finds the archive under its name, its bytes whole.
            const LectureCourriers lus = LireCourriers(recus);
            ASSERT_TRUE(lus.Erreur.isEmpty()) << lus.Erreur.toStdString();
            const QJsonArray pieces = lus.Messages[0].value(u"pieces"_qs).toArray();
            ASSERT_EQ(pieces.size(), 1);
            EXPECT_EQ(pieces[0].toObject().value(u"fichier"_qs).toString(),
                      c.Autre ? u"Autre.zip"_qs : u"Universite.zip"_qs);
            EXPECT_EQ(QByteArray::fromHex(pieces[0].toObject().value(u"octets"_qs).toString().toLatin1()),
                      PieceJointe(recus[0], c.Autre ? "Autre.zip" : "Universite.zip"));
        }
        const QByteArray zip = PieceJointe(recus[0], c.Autre ? "Autre.zip" : "Universite.zip");
        ASSERT_FALSE(zip.isEmpty()) << recus[0].left(4000).toStdString();
        const std::map<QString, QByteArray> elements = ElementsZip(zip);
        QStringList noms;
        for (const auto& [nom, octets] : elements) noms << nom;
        SCOPED_TRACE(noms.join(u", "_qs).toStdString());
        // The controller's users and profiles file, as its stand-in keeps it.
        ASSERT_TRUE(elements.count(u"controleur.uti"_qs));
        EXPECT_EQ(elements.at(u"controleur.uti"_qs),
                  ContenuFichier(b.Dossier.filePath(u"controleur.uti"_qs)));
        ASSERT_TRUE(elements.count(u"ServerJournal.log"_qs));
        EXPECT_EQ(elements.at(u"ServerJournal.log"_qs), "Lancement de l'application\n");
        const QString nomJournal = u"Universite/Journaux/"_qs + TPath::NomFichier(journalDuJour);
        if (c.Autre) {
            ASSERT_TRUE(elements.count(u"Autre.orv"_qs));
            EXPECT_EQ(elements.at(u"Autre.orv"_qs), octetsBase);
            EXPECT_FALSE(elements.count(u"Universite.orv"_qs));
            continue;
        }
        // Saved before it was zipped: the peer's copy is the file as it is now.
        EXPECT_FALSE(ouverte->EstBaseModifiee());
        const QByteArray enregistree = ContenuFichier(fichier.Chemin);
        EXPECT_NE(enregistree, octetsBase);
        ASSERT_TRUE(elements.count(u"Universite.orv"_qs));
        EXPECT_EQ(elements.at(u"Universite.orv"_qs), enregistree);
        ASSERT_TRUE(elements.count(nomJournal));
        EXPECT_TRUE(QString::fromUtf8(elements.at(nomJournal)).contains(u"Question à l'assistance"_qs));
    }
    journalCours->FermerJournal();
    liste.FreeNetBase(0);
    liste.SetInstanciateurBase(nullptr);
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournalisationOperationCours::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    platform::Registry::SetFolder(avant);
}
