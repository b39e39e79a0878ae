/*
 * Tests the journal that records course operations as tab-separated lines, one text file per day,
 * in a folder derived from the plan's path. A write opens the day's file when needed; a new file
 * gets the column header, opening also purges old files, and closing makes the file read-only. The
 * fixture supplies the clock and collects the messages meant for the user, so a test moves to
 * another day by assigning Maintenant. The last test reaches the journal through the extension
 * registry, as the module's free functions do.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "foundation/runtime/Extensions.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/planning/Matiere.h"
#include "placement/model/JournalOperationsCours.h"
#include "platform/FichierPartage.h"
#include "support/FixturePoser.h"

namespace orv {
namespace {

struct JournalOperationsCoursTest : test::FixturePoser {
    JournalOperationsCoursTest() {
        Config = B->ObjetRequis<TParametresConfiguration>();
        Config->SetConserverTrace(true);
        Config->SetJoursConservationJournaux(5);
        // A date counts days and the time is a fraction of one: 10:11:12 is 36672 seconds out of
        // 86400.
        Maintenant = EncodeDate(2013, 2, 7) + (10 * 3600 + 11 * 60 + 12) / 86400.0;
        Journal = Ref<TJournalisationOperationCours>(
            Creer<TJournalisationOperationCours>([this] { return Maintenant; }));
        Journal->DefinirBase(B, Dossier.filePath(QStringLiteral("Plan.orv")));
        Journal->DefinirAfficherMessage(
            [this](const QString& m, const QString& t) { Messages << t + u'|' + m; });
    }

    QString DossierJournaux() const { return Dossier.filePath(QStringLiteral("Plan/Journaux")); }
    QString Fichier(const QString& ANom) const { return DossierJournaux() + u'/' + ANom; }
    // A file that cannot be opened gives the same empty result as an empty one, so a test that
    // needs the file to exist must check for content.
    QByteArray Contenu(const QString& ANom) const {
        QFile f(Fichier(ANom));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Each line ends with a newline, so split leaves an empty last piece, removed here to make the
    // size the number of lines. The carriage return stays at the end of each line.
    QList<QByteArray> Lignes(const QString& ANom) const {
        QList<QByteArray> l = Contenu(ANom).split('\n');
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }
    // Creates the folder too, so it works before the journal has opened. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void CreerFichier(const QString& ANom) {
        QDir().mkpath(DossierJournaux());
        QFile f(Fichier(ANom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Sorting by name is sorting by date for names in year-month-day order, and digits come before
    // the letters of foreign names.
    QStringList Noms() const { return QDir(DossierJournaux()).entryList(QDir::Files, QDir::Name); }

    // Declared before Journal and so destroyed after it: the folder is still there while the
    // fixture's reference to the journal is released.
    QTemporaryDir Dossier;
    TParametresConfiguration* Config;
    TDateTime Maintenant;
    Ref<TJournalisationOperationCours> Journal;
    QStringList Messages;
};

TEST_F(JournalOperationsCoursTest, FichierDuJourEnTeteEtColonnes) {
    const uint32_t cours = F.CoursPlace(1, 0, S(1, 3));
    auto* matieres = B->ObjetRequis<TXiMatiere>();
    TypeMatiere m;
    matieres->InitialiserArticle(&m);
    m.CodeMatiere = QStringLiteral("MA\tT");  // a TAB inside a value becomes a space
    m.Libelle = QStringLiteral("Maths\r\nappliquées");
    const uint32_t matiere = matieres->AjouterArticle(m);
    Changer(cours, [matiere](TypeCours& c) { c.NumeroMatiere = matiere; });

    Journal->JournaliserOperation(TypeOperationUtilisateur::TO_CoursCreation, 1, cours);
    // No course made here has the number 99999, and it ends up bare in the MATIERE column. The
    // next call passes 0 and leaves those columns blank.
    Journal->JournaliserIntitule(QStringLiteral("Succès de la suppression"), 1, 99999);
    Journal->JournaliserIntitule(QStringLiteral("Rien"), 0, 0);

    EXPECT_EQ(Journal->Chemin(), Fichier(QStringLiteral("13-02-07.txt")));
    const QByteArray contenu = Contenu(QStringLiteral("13-02-07.txt"));
    ASSERT_FALSE(contenu.isEmpty());
    EXPECT_FALSE(contenu.startsWith("\xEF\xBB\xBF"));
    const QList<QByteArray> lignes = Lignes(QStringLiteral("13-02-07.txt"));
    ASSERT_EQ(lignes.size(), 4);
    for (const QByteArray& l : lignes) {
        EXPECT_TRUE(l.endsWith('\r'));
        // Twelve columns need eleven tabs even when many are blank; a raw tab kept from the
        // subject code would make twelve.
        EXPECT_EQ(l.count('\t'), 11) << l.toStdString();
    }
    EXPECT_EQ(lignes[0],
              "DATE_DE_LA_MODIF\tHEURE_DE_LA_MODIF\tOPERATION\tUTILISATEUR\tMATIERE\tDUREE\tENSEIGNANT\t"
              "PROMOTION\tSALLE\tDATES_DU_COURS\tNOMBRE_DE_SEANCE\tPONDERATION\r");
    const QStringList cours1 = QString::fromUtf8(lignes[1]).split(u'\t');
    EXPECT_EQ(cours1[0], u"07/02/13");
    EXPECT_EQ(cours1[1], u"10:11:12");
    EXPECT_EQ(cours1[2], u"Création");
    EXPECT_EQ(cours1[4], u"MA T - Maths  appliquées");
    EXPECT_EQ(cours1[10], u"3");
    EXPECT_EQ(
        lignes[2],
        QStringLiteral("07/02/13\t10:11:12\tSuccès de la suppression\t\t99999\t\t\t\t\t\t\t\r").toUtf8());
    EXPECT_EQ(lignes[3], QStringLiteral("07/02/13\t10:11:12\tRien\t\t\t\t\t\t\t\t\t\r").toUtf8());
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(JournalOperationsCoursTest, SansConserverTraceRienNEstCree) {
    Config->SetConserverTrace(false);
    Journal->JournaliserIntitule(QStringLiteral("x"), 0, 0);
    Journal->JournaliserModeExclusif(true, false, QStringLiteral("dupont"));
    EXPECT_FALSE(QFileInfo::exists(Dossier.filePath(QStringLiteral("Plan"))));
}

TEST_F(JournalOperationsCoursTest, ChangementDeJourEtFermeture) {
    Maintenant = EncodeDate(2013, 2, 7) + 23.0 / 24;
    Journal->OuvrirJournalDuJour();
    EXPECT_TRUE(Journal->MinuterieActive());
    // From 23:00 there are 3600000 ms to midnight; the extra minute makes the timer fire once the
    // date has changed.
    EXPECT_EQ(Journal->IntervalleMinuterie(), 3600000 + 60000);
    Journal->JournaliserModeExclusif(true, false, QStringLiteral("dupont"));
    Journal->OuvrirJournalDuJour();  // same day: appended, no second header
    Journal->JournaliserModeExclusif(false, true, QStringLiteral("dupont"));
    QList<QByteArray> lignes = Lignes(QStringLiteral("13-02-07.txt"));
    ASSERT_EQ(lignes.size(), 3);
    // The operation column stays blank: the user and the message fill the fourth and fifth
    // columns, and on leaving, the note about saving takes the sixth.
    EXPECT_TRUE(lignes[1].contains("\t\tdupont\tpasse en mode Usage Exclusif\t\t"));
    EXPECT_TRUE(lignes[2].contains("\tquitte le mode Usage Exclusif\ten enregistrant ses modifications\t"));

    // 00:01:01 the next day, one second after the timer would have fired; ChangerDeJour is called
    // directly instead of waiting for it.
    Maintenant = EncodeDate(2013, 2, 8) + 61.0 / 86400;
    Journal->ChangerDeJour();
    EXPECT_EQ(Journal->Chemin(), Fichier(QStringLiteral("13-02-08.txt")));
    EXPECT_EQ(Lignes(QStringLiteral("13-02-08.txt")).size(), 1);  // the header
    // the former day's file is closed read-only; closing makes today's read-only too
    EXPECT_FALSE(QFileInfo(Fichier(QStringLiteral("13-02-07.txt"))).permissions() & QFileDevice::WriteOwner);
    Journal->FermerJournal();
    EXPECT_FALSE(Journal->EstOuvert());
    EXPECT_FALSE(QFileInfo(Fichier(QStringLiteral("13-02-08.txt"))).permissions() & QFileDevice::WriteOwner);
    // a write reopens the day's file
    Journal->JournaliserIntitule(QStringLiteral("y"), 0, 0);
    // The header and the new line: the file closed as read-only is opened again and appended to.
    EXPECT_EQ(Lignes(QStringLiteral("13-02-08.txt")).size(), 2);
}

TEST_F(JournalOperationsCoursTest, PurgeGardeLeNombreDeFichiersSansToucherAuJourOuvert) {
    for (const char* nom : {"13-02-02.txt", "13-02-03.txt", "13-02-04.txt", "13-02-05.txt", "13-02-06.txt"})
        CreerFichier(QString::fromLatin1(nom));
    // Opening adds a sixth file to the five above, and with 5 to keep the oldest one goes.
    Journal->OuvrirJournalDuJour();
    EXPECT_EQ(Noms(),
              (QStringList{"13-02-03.txt", "13-02-04.txt", "13-02-05.txt", "13-02-06.txt", "13-02-07.txt"}));

    // a foreign name with "-" counts but is never deleted; a file dated later stays too
    CreerFichier(QStringLiteral("notes-old.doc"));
    CreerFichier(QStringLiteral("13-12-31.txt"));
    // Seven names contain a "-" now, so two must go: the oldest dated ones, 13-02-03 and 13-02-04.
    Journal->SupprimerJournauxInutiles();
    EXPECT_EQ(Noms(),
              (QStringList{"13-02-05.txt", "13-02-06.txt", "13-02-07.txt", "13-12-31.txt", "notes-old.doc"}));

    Config->SetJoursConservationJournaux(0);
    Journal->SupprimerJournauxInutiles();
    EXPECT_EQ(Noms(), (QStringList{"13-02-07.txt", "13-12-31.txt", "notes-old.doc"}));
    EXPECT_TRUE(Journal->EstOuvert());
    std::unique_ptr<TListeFichiers> liste = Journal->ListerFichiersJournaux();
    ASSERT_EQ(liste->Count(), 1);
    EXPECT_EQ((*liste)[0].NomFichierComplet, Fichier(QStringLiteral("13-02-07.txt")));
    EXPECT_TRUE((*liste)[0].Stream->readAll().startsWith("DATE_DE_LA_MODIF\t"));

    // the next day with 0 days kept: the purge runs before the new file, which stays alone
    Journal->FermerJournal();
    Maintenant += 1;
    Journal->OuvrirJournalDuJour();
    EXPECT_EQ(Noms(), (QStringList{"13-02-08.txt", "13-12-31.txt", "notes-old.doc"}));
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(JournalOperationsCoursTest, ListeDesJoursRecents) {
    CreerFichier(QStringLiteral("13-02-05.txt"));
    CreerFichier(QStringLiteral("13-02-01.txt"));  // older than the days kept
    Journal->OuvrirJournalDuJour();
    std::unique_ptr<TListeFichiers> liste = Journal->ListerFichiersJournaux();
    // Three files are on disk, fewer than the 5 the purge keeps, but the list goes by date and
    // leaves out 13-02-01. The newest comes first.
    ASSERT_EQ(liste->Count(), 2);
    EXPECT_EQ((*liste)[0].NomFichierComplet, Fichier(QStringLiteral("13-02-07.txt")));
    EXPECT_EQ((*liste)[1].NomFichierComplet, Fichier(QStringLiteral("13-02-05.txt")));
    Journal->FermerJournal();
    EXPECT_EQ(Journal->ListerFichiersJournaux()->Count(), 2);  // today's read from disk now
}

TEST_F(JournalOperationsCoursTest, FichierTenuParUnAutreProgramme) {
    CreerFichier(QStringLiteral("13-02-07.txt"));
    int erreur = 0;
    // Holding the descriptor with exclusive sharing makes the journal's own opening fail until it
    // is closed.
    const int fd = platform::OuvrirFichierPartage(Fichier(QStringLiteral("13-02-07.txt")),
                                                  platform::PartageFichier::LectureEcritureExclusive, erreur);
    ASSERT_GE(fd, 0);
    Journal->JournaliserIntitule(QStringLiteral("x"), 0, 0);
    Journal->JournaliserIntitule(QStringLiteral("y"), 0, 0);
    EXPECT_FALSE(Journal->EstOuvert());
    // Both writes fail to open the file, yet the user is told once.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0],
              u"Ouverture du journal|Le fichier est ouvert par une autre application. Orvelane ne "
              u"pourra pas mettre à jour le journal.");
    ::close(fd);
    Journal->JournaliserIntitule(QStringLiteral("z"), 0, 0);
    EXPECT_TRUE(Journal->EstOuvert());
    // Only z is in the file: x and y were dropped, not kept for later.
    EXPECT_EQ(Lignes(QStringLiteral("13-02-07.txt")).size(), 1);  // an existing file gets no header
    EXPECT_EQ(Messages.size(), 1);
}

TEST_F(JournalOperationsCoursTest, FonctionsDuModuleParLeRegistre) {
    JournaliserIntituleOperationCours(QStringLiteral("sans journal"), 0, 0);  // nothing registered: nothing
    EXPECT_FALSE(GetJournalisationOperationCours());
    TSingletonDictionnaireExtensions::AjouterExtension(
        IJournalisationOperationCours::IID, static_cast<IJournalisationOperationCours*>(Journal.get()));
    JournaliserIntituleOperationCours(QStringLiteral("Echec de la suppression"), 1, 12345);
    JournaliserOperationCours(TypeOperationUtilisateur::TO_CoursMatiere, 0, 0);
    // Removed before the ASSERT below, which on failure would leave the test with the journal
    // still in a registry shared by the whole process.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournalisationOperationCours::IID);
    const QList<QByteArray> lignes = Lignes(QStringLiteral("13-02-07.txt"));
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_TRUE(lignes[1].contains("\tEchec de la suppression\t\t12345\t"));
    EXPECT_TRUE(lignes[2].contains("\tModification de la matière\t"));
}

}  // namespace
}  // namespace orv
