/*
 * Tests the event journals: one appends script lines to an HTML log and rotates it into backups,
 * one reports to the system log, and TJournaux passes events on to both and is found through the
 * extension registry. While a JournalSysteme object lives, it takes the place of the system log
 * and records what it receives, so a test can count the events handed over when the file cannot be
 * written. The HTML fixture starts each test with an empty temporary folder and one category,
 * Base, active at level 1. One test replays whole scenarios with the file system failing at a
 * chosen step.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <vector>

#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Extensions.h"
#include "support/SystemeFichiersPasAPas.h"

using namespace orv;

namespace {

struct Evenement {
    QString source;
    uint32_t type;
    uint32_t id;
    uint16_t categorie;
    QString message;
};

// Stands for the system log.
class JournalSysteme : public platform::EventLogSink {
public:
    // Installs itself and remembers the sink it replaces, which the destructor puts back. Nested
    // objects must therefore be destroyed in the reverse order of their creation, as locals and
    // members are.
    JournalSysteme() { FPrecedent = platform::EventLog::SetSink(this); }
    ~JournalSysteme() override { platform::EventLog::SetSink(FPrecedent); }
    bool Report(const QString& source, uint32_t type, uint32_t id, uint16_t categorie,
                const QString& message) override {
        Evenements.push_back({source, type, id, categorie, message});
        return true;
    }
    std::vector<Evenement> Evenements;

private:
    platform::EventLogSink* FPrecedent;
};

// A missing file and an empty one both give an empty array. The step-by-step test relies on this:
// with no former journal, its prefix checks hold for whatever content follows.
QByteArray Lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Lignes(const QString& chemin) {
    QStringList l = QString::fromUtf8(Lire(chemin)).split(QStringLiteral("\r\n"));
    // A file that ends with a line break leaves an empty last piece, dropped here: two terminated
    // lines count as 2, and an empty file as 0.
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

QStringList Sauvegardes(const QString& dossier) {
    QDir d(dossier);
    d.setNameFilters({QStringLiteral("Backup*")});
    // QDir name filters ignore case unless CaseSensitive is set; without it backup_autre.log would
    // be counted as a backup.
    d.setFilter(QDir::Files | QDir::CaseSensitive);
    d.setSorting(QDir::Name);
    return d.entryList();
}

class JournalHTML : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        journal =
            Ref<TJournalEvenementsHTML>(Creer<TJournalEvenementsHTML>(dir.path(), QString(), QString()));
        // The last argument is the activation level: events of level 0 or 1 in Base are written,
        // those of level 2 are not until the level is raised.
        journal->AjouterCategorie("Base", "Bases de données", "Les bases", false, 3, 1);
    }
    QString Fichier() const { return journal->GetNomFichier(); }
    QString Dossier() const { return dir.path() + "/JournalEvenements"; }

    // Members are destroyed in reverse order: the journal closes its file first, then the former
    // sink returns, then the folder is deleted.
    QTemporaryDir dir;
    JournalSysteme systeme;  // nothing reaches the real system log
    Ref<TJournalEvenementsHTML> journal;
};

}  // namespace

TEST_F(JournalHTML, AnEventIsAppendedAsAScriptLineAfterTheHeader) {
    EXPECT_EQ(Fichier(), Dossier() + "/Journal.log");
    // Creating the journal opens nothing; the stream appears with the first event that is written.
    EXPECT_EQ(journal->GetFlux(), nullptr);
    journal->AjouterEvenement("Base", LoadResString(PrioriteWarning), "Base écrite", "Rien", 1);

    // The journal still holds its stream open, so the event must already have been flushed when
    // AjouterEvenement returns.
    const QByteArray octets = Lire(Fichier());
    EXPECT_TRUE(octets.startsWith("\xEF\xBB\xBF<!DOCTYPE html>"));
    EXPECT_NE(journal->GetFlux(), nullptr);
    const QStringList lignes = Lignes(Fichier());
    // The whole HTML header counts as one line, so an event is found at index 1.
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(QChar(0xFEFF) + lignes[0],
              TJournalEvenementsHTML::TexteEnTete());  // the decoder drops the mark
    // The milliseconds are not padded, hence one to three digits; the other parts of the date and
    // time have a fixed width.
    const QRegularExpression forme(QStringLiteral(
        R"re(^<SCRIPT>AjouterEvenement \("(\d+)", "Bases de données", "Avertissement", "Base écrite", "Rien", )re"
        R"re("\d\d/\d\d/\d\d\d\d", "\d\d:\d\d:\d\d:\d{1,3}"\);</SCRIPT>$)re"));
    const auto m = forme.match(lignes[1]);
    ASSERT_TRUE(m.hasMatch()) << lignes[1].toStdString();
    EXPECT_EQ(m.captured(1).toLongLong(), ::getpid());
}

TEST_F(JournalHTML, OnlyDeclaredCategoriesWithinTheirActivationLevelAreWritten) {
    journal->AjouterEvenement("Base", "p", "niveau 2 sur 1", "", 2);
    journal->AjouterEvenement("Inconnue", "p", "catégorie inconnue", "", 0);
    // A filtered event does not even create the file with its header.
    EXPECT_FALSE(QFile::exists(Fichier()));

    journal->ModifierNiveauActivation("Base", 2);
    // Changing the level of an undeclared category does not declare it: its event is still dropped
    // below, even at level 0.
    journal->ModifierNiveauActivation("Inconnue", 5);
    journal->AjouterEvenement("Base", "p", "niveau 2 sur 2", "", 2);
    journal->AjouterEvenement("Inconnue", "p", "toujours inconnue", "", 0);
    const QStringList lignes = Lignes(Fichier());
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_TRUE(lignes[1].contains("niveau 2 sur 2"));
}

TEST(JournalHTMLEchappement, EveryValueIsEscapedSoNothingRunsAsScript) {
    // Pairs of raw and escaped text. A CR LF pair becomes a single \n while a lone CR becomes \r,
    // and accented letters pass unchanged.
    const std::pair<QString, QString> cas[] = {
        {"a\"b\\c\r\nd", "a\\\"b\\\\c\\nd"},
        {"lf\nseul", "lf\\nseul"},  // a raw line break would end the script string
        {"cr\rseul", "cr\\rseul"},
        {"l'apostrophe", "l\\'apostrophe"},
        {"</script><script>alert(1)</script>", "\\x3C/script\\x3E\\x3Cscript\\x3Ealert(1)\\x3C/script\\x3E"},
        {"<!-- & \x01", "\\x3C!-- \\x26 \\x01"},
        {QString(QChar(0x2028)), "\\u2028"},
        {"é", "é"},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(TJournalEvenementsHTML::EchapperTexte(texte), attendu) << texte.toStdString();

    // LigneEvenement escapes its arguments itself, so callers pass raw text. Quoting alone would
    // not do: an HTML parser ends the script at </SCRIPT> even inside a string.
    const QString ligne = TJournalEvenementsHTML::LigneEvenement("1", "</SCRIPT>", "\"", "d", "e", "f", "g");
    EXPECT_EQ(
        ligne,
        QStringLiteral(
            R"(<SCRIPT>AjouterEvenement ("1", "\x3C/SCRIPT\x3E", "\"", "d", "e", "f", "g");</SCRIPT>)"));
}

TEST(JournalHTMLEchappement, TheViewerPutsValuesOnThePageAsTextOnly) {
    const QString entete = TJournalEvenementsHTML::TexteEnTete();
    EXPECT_TRUE(entete.startsWith(QChar(0xFEFF)));
    // The parameters follow the order in which LigneEvenement writes its seven values; changing
    // one side alone would put values in the wrong columns.
    EXPECT_TRUE(
        entete.contains("function AjouterEvenement(AProcessID,ACategorie,APriorite,AInfos,ADetail,"
                        "AStringDate,AStringTime)"));
    // Text assigned through textContent is not parsed as markup, unlike innerHTML or
    // document.write.
    EXPECT_TRUE(entete.contains("textContent"));
    EXPECT_FALSE(entete.contains("innerHTML"));
    EXPECT_FALSE(entete.contains("document.write"));
    // Event lines are appended after this header for as long as the journal grows, so the body
    // must stay open.
    EXPECT_FALSE(entete.contains("</body>"));
    for (const char* t : {"#FFFFFF", "#F3F3F3", "Valider", "ProcessID", "Catégorie", "Priorité", "Heure"})
        EXPECT_TRUE(entete.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(
        entete.contains("<noscript>Pour afficher le journal d'évènements vous devez activer le "
                        "Javascript.</noscript>"));
}

TEST_F(JournalHTML, AFileOfExactlyTheMaximumIsNotRotated) {
    journal->AjouterEvenement("Base", "p", "premier", "", 1);
    QFile f(Fichier());
    // Stretches the file to exactly the limit while the journal has it open.
    ASSERT_TRUE(f.resize(1000000));
    // The size is compared before writing, and 1000000 is not past the maximum, so this event is
    // appended and takes the file beyond it. The rotation is left to the next event.
    journal->AjouterEvenement("Base", "p", "second", "", 1);
    EXPECT_TRUE(Sauvegardes(Dossier()).isEmpty());
    EXPECT_GT(QFileInfo(Fichier()).size(), 1000000);
}

TEST_F(JournalHTML, PastTheMaximumTheNextEventFirstMakesABackup) {
    journal->AjouterEvenement("Base", "p", "ancien", "", 1);
    {
        QFile f(Fichier());
        ASSERT_TRUE(f.open(QIODevice::Append));
        // With the header and the first event already there, a million more bytes put the file
        // past the limit.
        f.write(QByteArray(1000000, ' '));
    }
    const QByteArray avant = Lire(Fichier());
    journal->AjouterEvenement("Base", "p", "nouveau", "", 1);

    const QStringList sauvegardes = Sauvegardes(Dossier());
    ASSERT_EQ(sauvegardes.size(), 1);
    EXPECT_TRUE(QRegularExpression(R"(^Backup_\d\d_\d\d_\d\d__\d\d_\d\d_\d\d_\d\d\d\.log$)")
                    .match(sauvegardes[0])
                    .hasMatch())
        << sauvegardes[0].toStdString();
    // The backup is the former journal byte for byte; the notice about the rotation goes into the
    // new file.
    EXPECT_EQ(Lire(Dossier() + "/" + sauvegardes[0]), avant);

    const QStringList lignes = Lignes(Fichier());
    // Header, rotation notice, then the event that caused the rotation. The notice uses the
    // category Interne, which the fixture does not declare.
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_TRUE(Lire(Fichier()).startsWith("\xEF\xBB\xBF<!DOCTYPE html>"));
    EXPECT_TRUE(lignes[1].contains(R"("Interne", "Informations", "Taille maximale atteinte", )"
                                   R"("Sauvegarde dans le fichier : )"));
    EXPECT_TRUE(lignes[1].contains(sauvegardes[0]));
    EXPECT_TRUE(lignes[2].contains("\"nouveau\""));
}

TEST_F(JournalHTML, ARotationDeletesTheOldestBackupWhenMoreThanTheMaximumRemain) {
    QDir().mkpath(Dossier());
    // Starting a day back makes all ten files older than the backup the rotation is about to
    // create.
    const QDateTime debut = QDateTime::currentDateTimeUtc().addDays(-1);
    for (int i = 0; i < 10; ++i) {
        // The oldest file, i = 0, gets the name ending in 9 and the newest the one ending in 0. A
        // deletion that went by name order would remove the wrong one.
        QFile f(Dossier() + QStringLiteral("/Backup_ancien_%1.log").arg(9 - i));  // names out of age order
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setFileTime(debut.addSecs(i), QFileDevice::FileModificationTime));
    }
    QFile(Dossier() + "/backup_autre.log").open(QIODevice::WriteOnly);  // another case: not a backup
    journal->AjouterEvenement("Base", "p", "x", "", 1);
    // One byte past the limit is enough to trigger the rotation.
    ASSERT_TRUE(QFile(Fichier()).resize(1000001));
    journal->AjouterEvenement("Base", "p", "y", "", 1);

    const QStringList restantes = Sauvegardes(Dossier());
    // Ten old backups and the new one make eleven, so one is deleted and ten remain.
    EXPECT_EQ(restantes.size(), 10);
    EXPECT_FALSE(restantes.contains("Backup_ancien_9.log"));  // made first
    EXPECT_TRUE(restantes.contains("Backup_ancien_0.log"));
    EXPECT_TRUE(QFile::exists(Dossier() + "/backup_autre.log"));
}

TEST_F(JournalHTML, ABackupThatCannotBeMadeLeavesTheJournalWhole) {
    journal->AjouterEvenement("Base", "p", "ancien", "", 1);
    ASSERT_TRUE(QFile(Fichier()).resize(1000001));
    const QByteArray avant = Lire(Fichier());
    // A folder stands where the backup would go for every name of the next moments.
    const QDateTime t = QDateTime::currentDateTime();
    // A backup name holds its time to the millisecond, so a single folder would rarely match; 400
    // consecutive names cover the moment at which the rotation happens.
    for (int ms = 0; ms < 400; ++ms)
        QDir().mkdir(Dossier() + "/Backup_" + t.addMSecs(ms).toString("dd_MM_yy__hh_mm_ss_zzz") + ".log");
    journal->AjouterEvenement("Base", "p", "nouveau", "", 1);
    const QByteArray apres = Lire(Fichier());
    // When the backup fails, the event is appended to the old journal even though it is past the
    // limit: going over the size is preferred to losing content.
    EXPECT_TRUE(apres.startsWith(avant));
    EXPECT_TRUE(apres.contains("\"nouveau\""));
}

TEST_F(JournalHTML, AJournalThatCannotBeWrittenHandsTheEventToTheSystemLog) {
    // The temporary QFile closes at the end of the statement and leaves an empty file, so the
    // folder of that name cannot be created.
    QFile(Dossier()).open(QIODevice::WriteOnly);  // a file where the folder should be
    EXPECT_NO_THROW(journal->AjouterEvenement("Base", "Avertissement", "perdu", "detail", 1));
    EXPECT_EQ(journal->GetFlux(), nullptr);
    ASSERT_EQ(systeme.Evenements.size(), 1u);
    const Evenement& e = systeme.Evenements[0];
    // The priority text, here Avertissement, decides the type of the system event.
    EXPECT_EQ(e.type, platform::EVENTLOG_WARNING_TYPE);
    // The fallback message carries the category, the reason with the journal's path, then the
    // description and the detail, so nothing of the event is lost.
    EXPECT_EQ(e.message,
              "Base\r\nJournal d'évènements inaccessible : " + Fichier() + "\r\nperdu\r\ndetail\r\n");
}

// Every step of writing an event fails once, through the registered journals as the
// program reaches them: the call never raises, the event is in the file or, failing that,
// in the system log exactly once (a failure journaled through the journals again would
// loop), the former journal is whole (in the file, or in a complete backup after a
// rotation) and nothing else is left in its folder.
TEST(JournalHTMLPasAPas, EveryFailingStepKeepsTheFormerJournalAndLosesNoEvent) {
    // The three starting states lead through different steps: creating the folder and header, a
    // plain append, and a rotation into a backup.
    enum class Depart { Absent, Existant, AuMaximum };
    struct Cas {
        const char* nom;
        Depart depart;
    };
    const Cas cas[] = {
        {"a new journal", Depart::Absent},
        {"an event appended", Depart::Existant},
        {"a rotation", Depart::AuMaximum},
    };
    for (const Cas& c : cas) {
        bool fini = false;
        // Round k makes the k-th file operation fail. If a scenario takes five steps, rounds 1 to
        // 5 each fail one of them, and round 6 runs through without a failure and ends the loop.
        for (int k = 1; !fini; ++k) {
            // Stops the test if the failure is reached in every round, which would otherwise loop
            // without end.
            ASSERT_LT(k, 1000) << c.nom;
            QTemporaryDir dir;
            const QString dossier = dir.path() + "/JournalEvenements";
            const QString fichier = dossier + "/Journal.log";
            auto nouveau = [&] {
                auto j = Ref<TJournalEvenementsHTML>(
                    Creer<TJournalEvenementsHTML>(dir.path(), QString(), QString()));
                j->AjouterCategorie("Base", "Bases de données", "", false, 3, 1);
                return j;
            };
            if (c.depart != Depart::Absent) {
                // The journal made here is a temporary, released at the end of the statement, so
                // the file is closed before it is resized and read.
                nouveau()->AjouterEvenement("Base", "Informations", "ancien", "", 1);
                if (c.depart == Depart::AuMaximum) ASSERT_TRUE(QFile(fichier).resize(1000001));
            }
            const QByteArray avant = Lire(fichier);

            // Created after the former journal was prepared, so it counts the events of this round
            // alone.
            JournalSysteme systeme;
            test::SystemeFichiersPasAPas pas(dir.path(), k);
            {
                // Declared before the journals and so destroyed after them: closing the file also
                // goes through the failing file system and counts among the steps.
                platform::SystemeFichiersRemplace remplace(pas);
                auto journaux = Ref<TJournaux>(Creer<TJournaux>());
                journaux->SetJournal(GJE_HTML, nouveau());
                TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                                   Ref<IJournauxEvenements>(journaux));
                EXPECT_NO_THROW(
                    GetJournauxEvenements()->AjouterEvenement("Base", "Anomalie", "nouveau", "", 1));
                // The registry holds a reference too; without this removal the journal would
                // outlive the block and close under the normal file system.
                TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
            }  // the journal is closed under the failing file system too
            // No failure was reached, so k is beyond the last step and this round is the complete,
            // successful run.
            fini = !pas.EchecAtteint();
            const std::string ou =
                std::string(c.nom) + ", step " + std::to_string(k) + " (" + pas.Echec().toStdString() + ")";

            const QByteArray apres = Lire(fichier);
            const bool dansLeFichier = apres.contains("\"nouveau\"");
            if (fini) EXPECT_TRUE(dansLeFichier) << ou;
            // Either the file holds the event and the system log nothing, or the reverse with
            // exactly one entry; a loss and a double report both fail here.
            EXPECT_EQ(systeme.Evenements.size(), dansLeFichier ? 0u : 1u) << ou;
            for (const Evenement& e : systeme.Evenements) EXPECT_TRUE(e.message.contains("nouveau")) << ou;

            const QStringList sauvegardes = Sauvegardes(dossier);
            EXPECT_LE(sauvegardes.size(), 1) << ou;
            // A backup that exists must be complete; a partial copy left by a failing step would
            // differ from the former content.
            for (const QString& s : sauvegardes) EXPECT_EQ(Lire(dossier + "/" + s), avant) << ou;
            // Without a backup, the former content must still be at the start of the journal.
            if (sauvegardes.isEmpty()) EXPECT_TRUE(apres.startsWith(avant)) << ou;
            // A journal is begun by its header, or left empty when the header could not be
            // written, and holds whole lines only: a line cut by a failing write is taken back.
            if (!apres.isEmpty()) EXPECT_TRUE(apres.startsWith("\xEF\xBB\xBF<!DOCTYPE html>")) << ou;
            // After an append, only the part beyond the former content is examined; after a
            // rotation the file no longer begins with it, so the whole new file is.
            const QByteArray ajoute = apres.startsWith(avant) ? apres.mid(avant.size()) : apres;
            if (!ajoute.isEmpty()) EXPECT_TRUE(ajoute.endsWith("\r\n")) << ou;
            // Hidden entries are listed as well, so that a dot-named leftover would be noticed.
            // Removing a name that is not in the list does nothing, which covers a journal that
            // was not created.
            QStringList restes =
                QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            restes.removeOne("Journal.log");
            for (const QString& s : sauvegardes) restes.removeOne(s);
            EXPECT_TRUE(restes.isEmpty()) << ou << ": " << restes.join(", ").toStdString();
        }
    }
}

TEST_F(JournalHTML, ShowingCopiesTheJournalToTheTemporaryFolderAndOpensTheCopy) {
    QStringList ouverts;
    auto precedent = DefinirOuvertureDocument([&](const QString& c) {
        ouverts << c;
        return true;
    });
    journal->AjouterEvenement("Base", "p", "vu", "", 1);
    journal->Afficher();
    // Puts the former opener back before the checks: a failing ASSERT leaves the test at once, and
    // the lambda would then refer to the destroyed list.
    DefinirOuvertureDocument(precedent);
    ASSERT_EQ(ouverts.size(), 1);
    EXPECT_EQ(ouverts[0], journal->CheminCopieAffichage());
    EXPECT_TRUE(ouverts[0].endsWith("/Journal.html"));
    EXPECT_EQ(Lire(ouverts[0]), Lire(Fichier()));
    QFile::remove(ouverts[0]);
}

TEST(JournalWindows, EventsGoToTheSystemLogWithTheirCategoryNumberAndType) {
    JournalSysteme systeme;
    auto j = Ref<TJournalEvenementsWindows>(Creer<TJournalEvenementsWindows>());
    j->AjouterCategorie("Nouvelle", "Nouvelle", "", false, 1, 1);
    j->AjouterCategorie("SansNom", "", "", false, 1, 1);
    j->AjouterCategorie("Base", "Base", "", false, 1, 1);  // already known: keeps 2
    // The next free number is 9. A category declared with an empty display name gets none and
    // reads as 0.
    EXPECT_EQ(j->NumeroCategorie("Nouvelle"), 9u);
    EXPECT_EQ(j->NumeroCategorie("SansNom"), 0u);

    // Covers each priority with its system event type. Inconnue was not declared, yet its event is
    // still reported, with identifier 0.
    const struct {
        const char* categorie;
        QString priorite;
        uint32_t id;
        uint32_t type;
    } cas[] = {
        {"Divers", LoadResString(PrioriteInfo), 1, platform::EVENTLOG_INFORMATION_TYPE},
        {"Base", LoadResString(PrioriteWarning), 2, platform::EVENTLOG_WARNING_TYPE},
        {"Export", LoadResString(PrioriteErreur), 8, platform::EVENTLOG_ERROR_TYPE},
        {"AntiVirus", LoadResString(PrioriteSuccesSecurite), 7, platform::EVENTLOG_AUDIT_SUCCESS},
        {"Nouvelle", LoadResString(PrioriteEchecSecurite), 9, platform::EVENTLOG_AUDIT_FAILURE},
        {"Inconnue", "Erreur", 0, platform::EVENTLOG_ERROR_TYPE},
    };
    // Level 99 is far above the activation level of 1 given to Nouvelle: unlike the HTML journal,
    // this one does not filter by level.
    for (const auto& c : cas) j->AjouterEvenement(c.categorie, c.priorite, "desc", "detail", 99);
    ASSERT_EQ(systeme.Evenements.size(), std::size(cas));
    for (size_t i = 0; i < std::size(cas); ++i) {
        const Evenement& e = systeme.Evenements[i];
        EXPECT_EQ(e.id, cas[i].id) << cas[i].categorie;
        EXPECT_EQ(e.type, cas[i].type) << cas[i].categorie;
        // The category number travels as the event identifier, while the category field of the
        // report stays 0.
        EXPECT_EQ(e.categorie, 0);
        EXPECT_EQ(e.message, QString(cas[i].categorie) + "\r\ndesc\r\ndetail\r\n");
        EXPECT_EQ(e.source, j->EventLogger().NomSource());
    }
}

TEST(JournalWindows, TheSourceIsTheProgramNameWithItsExtensionMadeASpace) {
    // The folder is removed and the extension, dot included, is replaced by one space. A name
    // without an extension gets the trailing space too.
    EXPECT_EQ(TJournalEvenementsWindows::NomSourceProgramme("C:/Prog/OvServeur.exe"), "OvServeur ");
    EXPECT_EQ(TJournalEvenementsWindows::NomSourceProgramme("/usr/bin/orvelane-serveur"),
              "orvelane-serveur ");
}

TEST(Journaux, AnInactiveKindGetsNoEventsButStillGetsCategories) {
    QTemporaryDir dir;
    JournalSysteme systeme;
    auto journaux = Ref<TJournaux>(Creer<TJournaux>());
    // The second and third arguments set the folder and the base name of the file, which gives
    // J/Essai.log below.
    auto html = Ref<TJournalEvenementsHTML>(Creer<TJournalEvenementsHTML>(dir.path(), "J", "Essai"));
    auto windows = Ref<TJournalEvenementsWindows>(Creer<TJournalEvenementsWindows>());
    journaux->SetJournal(GJE_HTML, html);
    journaux->SetJournal(GJE_Windows, windows);

    journaux->SetJournalActif(GJE_Windows, false);
    // Declared while the system log kind is inactive, yet numbered 9 there, so the kind can be
    // switched on later without declaring its categories again.
    journaux->AjouterCategorie("Cat", "Cat", "", false, 1, 1);
    journaux->AjouterEvenement("Cat", "p", "un", "", 1);
    EXPECT_TRUE(systeme.Evenements.empty());
    EXPECT_EQ(windows->NumeroCategorie("Cat"), 9u);
    EXPECT_EQ(journaux->GetNomFichierJournal(GJE_HTML), dir.path() + "/J/Essai.log");
    // The system log has no file behind it: its name is empty and its stream null.
    EXPECT_EQ(journaux->GetNomFichierJournal(GJE_Windows), QString());
    EXPECT_EQ(journaux->GetFluxJournal(GJE_Windows), nullptr);
    EXPECT_NE(journaux->GetFluxJournal(GJE_HTML), nullptr);

    // A level above the category's reaches the system log but not the HTML journal.
    journaux->SetJournalActif(GJE_Windows, true);
    journaux->AjouterEvenement("Cat", "p", "deux", "", 2);
    EXPECT_EQ(systeme.Evenements.size(), 1u);
    // The header and the event un; deux, of level 2, was stopped by the activation level of 1.
    EXPECT_EQ(Lignes(html->GetNomFichier()).size(), 2);
}

TEST(Journaux, TheRegisteredJournalsAreFoundThroughTheExtensionRegistry) {
    Ref<IJournauxEvenements> j;
    EXPECT_FALSE(JournauxEvenementsDisponibles(j));
    EXPECT_FALSE(j);
    auto journaux = Ref<IJournauxEvenements>(Creer<TJournaux>());
    TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID, journaux);
    EXPECT_TRUE(JournauxEvenementsDisponibles(j));
    EXPECT_EQ(j.get(), journaux.get());
    // The registry belongs to the process, so the entry is removed; the lookup then gives an empty
    // reference and raises nothing.
    TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    EXPECT_FALSE(GetJournauxEvenements());
}
