// The scheduled text exports and imports on an empty served base: what each setting makes
// of a run, what the journal says, and the history that keeps a file from being imported
// twice.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <set>

#include "exchange/engine/SauvegardeFormat.h"
#include "exchange/tables/CatalogueTables.h"
#include "exchange/tables/ImportExportAutomatique.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Extensions.h"
#include "model/planning/RapportsImport.h"
#include "model/planning/Ressource.h"
#include "support/BaseServieVide.h"
#include "support/BoucleEvenements.h"
#include "support/JournauxTemoin.h"

namespace orv {
namespace {

using TE = TypeExportAsciiAutomatique;
using TI = TypeImportAsciiAutomatique;
using TF = TypeFrequenceImportExport;

// Runs dated by the test.
class TImportExportAutomatiqueDate : public TImportExportAutomatique {
public:
    using TImportExportAutomatique::TImportExportAutomatique;
    // Day count with the time as its fraction, so 46000.5 is noon and adding 2 moves the clock two
    // days on. Tests change it between runs to age the history without waiting.
    TDateTime Date = 46000.5;

protected:
    TDateTime Maintenant() const override { return Date; }
};

// Each test starts from a new empty base, its own journal witness and an empty export folder, so
// counts of events, records and teachers start from what the test itself does.
class ImportExportAutomatiqueTest : public testing::Test {
protected:
    // The order matters: the folder path and the runs both come from the base, so a failed
    // creation has to stop the set-up before either is used.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(B.Creer());
        Journaux = orv::Creer<test::TJournauxTemoin>();
        // Registered through a static call, so the registration would outlive the fixture:
        // TearDown has to take it out again before the witness is released with the members.
        TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                           static_cast<IJournauxEvenements*>(Journaux.get()));
        Runs = orv::Creer<TImportExportAutomatiqueDate>(&B.Base());
        Exports = B.Dossier.filePath(u"exports"_qs);
        ASSERT_TRUE(QDir().mkpath(Exports));
    }
    void TearDown() override {
        TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
    }

    void ParametrerExport(bool AActif, const QString& ARepertoire,
                          TF AFrequence = TF::FE_IntervalleRegulier) {
        // Folder, name and extension are separate settings here, so the export goes to
        // ARepertoire/profs.txt. The default frequency is the one the tests ask of their runs, so
        // a caller passes another to provoke a mismatch.
        B.Table<TParametresTaches>().SetExportAutoASCII(
            TE::teaEnseignant, {QString(), ARepertoire, u"profs"_qs, u".txt"_qs, AActif, AFrequence, 0, 1});
    }
    void ParametrerImport(bool AActif, const QString& AFichier) {
        // Unlike the export, the import takes one complete path, file name included.
        B.Table<TParametresTaches>().SetImportAutoASCII(
            TI::tiaEnseignant, {QString(), AFichier, AActif, TF::FE_IntervalleRegulier, 0, 1});
    }
    // The saved settings beside the file: ';', one header line, column 1 to NOM, 2 to PRENOM.
    void EcrireParametresImport(const QString& ADossier) {
        TViewImportBaseOV vue(true, &B.Base());
        // The table has to be chosen before vue.Table() is read below, since the fields of the
        // mapping are looked up in it.
        ASSERT_TRUE(vue.SetTableActivePourImportAutomatique(TI::tiaEnseignant));
        TViewImportSimulationOV source(tsiTexteAvecSeparateur);
        // Must agree with the ';' that the tests write in their files, otherwise a line would not
        // split into the two mapped columns.
        source.ViewSourceTxt()->FSeparateurChamps = u';';
        TSourceSauvegardeeOV sauvegardee(source);
        TCorrespondanceImport correspondance(true);
        auto* import = vue.Table();
        // Columns are tied to fields by their position, \"1\" and \"2\", and not by the header's
        // words. Each field is reached in two steps: its reference name gives a path, and the path
        // gives the field.
        for (const auto& [colonne, champ] : {std::pair{u"1"_qs, u"NOM"_qs}, {u"2"_qs, u"PRENOM"_qs}})
            correspondance.Associer(colonne, static_cast<TImport*>(import)->GetChampParPath(
                                                 import->GetPathChampParNomRef(champ)));
        TImportExportSauvegardeFormat ecrivain;
        ecrivain.EcrireLesParametresDImport(ADossier + u"/DefautImportAuto.xml"_qs, &vue, &sauvegardee,
                                            &correspondance);
    }
    std::vector<TypeSourceImportAuto> Historique() {
        // Returns copies in the order of their numbers, so a list taken before a run can still be
        // read after it, and the last element is the record with the highest number.
        std::vector<TypeSourceImportAuto> l;
        auto& h = B.Table<TXiSourceImportAuto>();
        // Numbers may have gaps once old records are removed, so the count alone is no upper
        // bound. With one record left under number 3, a scan up to 1 would miss it; the margin
        // takes it to 65.
        for (uint32_t n = 1; n <= uint32_t(h.NombreArticles() + 64); ++n)
            if (h.ArticleExiste(n)) l.push_back(*h.GetPointeurArticleExistant(n));
        return l;
    }
    int NombreProfesseurs() {
        return B.Table<TXiRessource>().NombreRessourcesDeGenre(TypeGenreRessource::Professeur);
    }
    QString DernierEvenement() const {
        // last() may not be called on an empty list. The empty string makes a comparison fail with
        // a readable message when nothing was journaled.
        return Journaux->Evenements.isEmpty() ? QString() : Journaux->Evenements.last();
    }

    // Declared first and so destroyed last: Runs was given a pointer to this base and has to go
    // before it.
    test::TBaseServieVide B;
    Ref<test::TJournauxTemoin> Journaux;
    Ref<TImportExportAutomatiqueDate> Runs;
    QString Exports;
};

// The folder holds no DefautExportAuto.xml here, so the run has no saved columns or format to
// follow and still has to succeed.
TEST_F(ImportExportAutomatiqueTest, AnExportWithoutSettingsFileWritesTheEngineDefaults) {
    ParametrerExport(true, Exports);
    Runs->ExporterAutoASCII(TE::teaEnseignant, TF::FE_IntervalleRegulier);
    QFile f(Exports + u"/profs.txt"_qs);
    // When the file is missing, the journal holds the reason the run gave, so it is printed with
    // the failure.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << Journaux->Evenements.join(u'\n').toStdString();
    // UTF-16 with its mark, a header line (no column chosen: an empty one).
    EXPECT_TRUE(f.readAll().startsWith("\xFF\xFE"));
    // An event is one string cut by '|': direction, severity, title, message and a last number.
    // Comparing the whole string pins the wording as well as the outcome.
    EXPECT_EQ(DernierEvenement(),
              u"Export|Informations|Export automatique : Enseignants|Succès de l'opération|1"_qs);
}

// The settings files beside the base are the server's own (0600, even over a file that was
// readable by all); an export for other programs is readable by the server's group only.
TEST_F(ImportExportAutomatiqueTest, SettingsFilesArePrivateAndExportsReadableByTheGroup) {
    // Keeps the permission bits alone, without the file type that st_mode also carries. A failed
    // stat gives 0, which matches none of the expected modes, so a missing file fails the test
    // too.
    const auto mode = [](const QString& AChemin) {
        struct stat etat {};
        return ::stat(QFile::encodeName(AChemin).constData(), &etat) == 0 ? etat.st_mode & 0777 : 0u;
    };
    const QString format = Exports + u"/DefautImportAuto.xml"_qs;
    {
        // A file already there under the same name, so that writing the settings replaces
        // something instead of creating it.
        QFile f(format);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<ancien/>");
    }
    // Set explicitly because the process's umask may have narrowed the mode at creation; the test
    // needs a file that starts out readable by all.
    ASSERT_EQ(::chmod(QFile::encodeName(format).constData(), 0644), 0);
    ASSERT_NO_FATAL_FAILURE(EcrireParametresImport(Exports));
    EXPECT_EQ(mode(format), 0600u);

    ParametrerExport(true, Exports);
    Runs->ExporterAutoASCII(TE::teaEnseignant, TF::FE_IntervalleRegulier);
    // umask can only be read by setting a new one, so it is put to 0 and restored at once.
    const mode_t masque = ::umask(0);
    ::umask(masque);
    // The umask still applies to the chosen mode: with 022 the file stays 0640, with 077 it ends
    // as 0600.
    EXPECT_EQ(mode(Exports + u"/profs.txt"_qs), 0640u & ~uint32_t(masque));
}

// The export's settings choose who may read the file: the group (the default) or the
// server's user alone; any other mode is not taken, since the files hold people's data.
TEST_F(ImportExportAutomatiqueTest, TheExportSettingsChooseTheModeOfANewFile) {
    // The text is read as octal, with or without its leading zero. Wider modes, an empty text and
    // letters all come back as 0640 instead of raising an error.
    for (const auto& [texte, attendu] : {std::pair{"0600", 0600u},
                                         {"600", 0600u},
                                         {"0640", 0640u},
                                         {"0644", 0640u},
                                         {"0777", 0640u},
                                         {"", 0640u},
                                         {"rw", 0640u}})
        EXPECT_EQ(ModeFichiersExport(QString::fromLatin1(texte)), attendu) << texte;

    const auto mode = [](const QString& AChemin) {
        struct stat etat {};
        return ::stat(QFile::encodeName(AChemin).constData(), &etat) == 0 ? etat.st_mode & 0777 : 0u;
    };
    const mode_t masque = ::umask(0);
    ::umask(masque);
    for (const uint32_t choisi : {0600u, 0640u}) {
        // Printed in decimal when a check fails: 384 stands for 0600 and 416 for 0640.
        SCOPED_TRACE(choisi);
        {
            TViewExportBaseOV vue(true, &B.Base());
            ASSERT_TRUE(vue.SetTableActivePourExportAutomatique(TE::teaEnseignant));
            TViewExportCibleOV cible;
            // The mode travels with the target's settings: saved here in the export folder's
            // DefautExportAuto.xml, then read back by the run below.
            cible.FModeFichier = choisi;
            TImportExportSauvegardeFormat().EcrireLesParametresDExport(Exports + u"/DefautExportAuto.xml"_qs,
                                                                       &vue, &cible);
        }
        // The mode is chosen for a new file, so the one left by the previous pass must go first.
        // On the first pass there is nothing to remove and the result is ignored.
        QFile::remove(Exports + u"/profs.txt"_qs);
        ParametrerExport(true, Exports);
        Runs->ExporterAutoASCII(TE::teaEnseignant, TF::FE_IntervalleRegulier);
        EXPECT_EQ(mode(Exports + u"/profs.txt"_qs), choisi & ~uint32_t(masque));
    }
}

// The file is cut on the pool while the events are served, and its lines are applied in
// batches with the events served between two: what a client sees meanwhile is the base
// after a whole number of batches.
TEST_F(ImportExportAutomatiqueTest, AnImportServesTheEventsBetweenItsBatchesOfLines) {
    // The observer below is posted to QCoreApplication::instance(), which has to exist before the
    // first post.
    test::AssurerApplication();
    const QString fichier = Exports + u"/profs.csv"_qs;
    ASSERT_NO_FATAL_FAILURE(EcrireParametresImport(Exports));
    ParametrerImport(true, fichier);
    // Two full batches and a partial third, so the final total can be told apart from a count seen
    // at a batch's end.
    const int lignes = 2 * cLignesParLotImportAutomatique + 50;
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("NOM;PRENOM\r\n");
        // Every name differs, so each line makes a teacher of its own and the number of teachers
        // tells how many lines have been applied.
        for (int i = 0; i < lignes; ++i) f.write(QByteArray("Nom") + QByteArray::number(i) + ";Ana\r\n");
    }
    std::set<int> vus;
    bool fini = false, arrete = false;
    // Runs once per serving of the events, then posts itself again through the queue; a direct
    // call would recurse without giving the import its turn. It captures the test's locals by
    // reference, so no posted call may remain when the test returns.
    std::function<void()> observer = [&] {
        // Counted before fini is looked at, so the last call, made after the run, adds the final
        // total to the set.
        vus.insert(NombreProfesseurs());
        if (fini)
            arrete = true;
        else
            QMetaObject::invokeMethod(QCoreApplication::instance(), observer, Qt::QueuedConnection);
    };
    // Posted before the run starts, because ImporterAutoASCII returns only when the import is
    // over: the events it serves meanwhile are the only chance to observe it.
    QMetaObject::invokeMethod(QCoreApplication::instance(), observer, Qt::QueuedConnection);
    Runs->ImporterAutoASCII(TI::tiaEnseignant, TF::FE_IntervalleRegulier);
    fini = true;
    // Waits for the last posted observer to run. Leaving earlier would let it use locals that no
    // longer exist.
    ASSERT_TRUE(test::AttendreQue([&] { return arrete; }));
    EXPECT_EQ(DernierEvenement(),
              u"Import|Informations|Import automatique : Enseignants|Succès de l'opération|1"_qs);
    EXPECT_EQ(NombreProfesseurs(), lignes);
    // The complete total is no multiple of the batch size and would fail the check below, though
    // it is a right thing to see once the run is over.
    vus.erase(lignes);
    // Both intermediate totals have to be seen: an import that served no events between its
    // batches would go from 0 straight to the end.
    EXPECT_TRUE(vus.count(cLignesParLotImportAutomatique) && vus.count(2 * cLignesParLotImportAutomatique));
    // Zero passes as a multiple, which covers what is seen while the file is still being cut. Any
    // other remainder would mean that events were served in the middle of a batch.
    EXPECT_TRUE(std::all_of(vus.begin(), vus.end(), [](int n) {
        return n % cLignesParLotImportAutomatique == 0;
    })) << ::testing::PrintToString(vus);
}

// What must wait for the run (the planning's closing), asked between two batches: the import
// stops there, says so, and the action runs once the run has ended, not inside it.
TEST_F(ImportExportAutomatiqueTest, AClosingAskedDuringAnImportStopsItAndRunsAfterIt) {
    test::AssurerApplication();
    const QString fichier = Exports + u"/profs.csv"_qs;
    ASSERT_NO_FATAL_FAILURE(EcrireParametresImport(Exports));
    ParametrerImport(true, fichier);
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("NOM;PRENOM\r\n");
        // Five batches, so that plenty is left to import when the closing is asked after the
        // first.
        for (int i = 0; i < 5 * cLignesParLotImportAutomatique; ++i)
            f.write(QByteArray("Nom") + QByteArray::number(i) + ";Ana\r\n");
    }
    bool fermee = false, demandee = false;
    std::function<void()> observer = [&] {
        // Waits until one batch has been applied, so the request falls between two batches.
        // demandee keeps it from being made twice.
        if (NombreProfesseurs() >= cLignesParLotImportAutomatique && !demandee) {
            demandee = true;
            EXPECT_TRUE(ExecutionAutomatiqueEnCours());
            // The action notes whether the run was over when it was called. Called inside the run,
            // it would leave fermee false and the wait further down would fail.
            ApresExecutionAutomatique([&] { fermee = !ExecutionAutomatiqueEnCours(); });
        }
        // Once the closing is asked, no further call is posted, so none is left behind to use the
        // test's locals.
        if (!demandee)
            QMetaObject::invokeMethod(QCoreApplication::instance(), observer, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(QCoreApplication::instance(), observer, Qt::QueuedConnection);
    Runs->ImporterAutoASCII(TI::tiaEnseignant, TF::FE_IntervalleRegulier);
    EXPECT_FALSE(ExecutionAutomatiqueEnCours());
    EXPECT_FALSE(fermee);  // posted, not run inside the run
    // The action sits in the event queue, so the loop has to turn before it can run.
    ASSERT_TRUE(test::AttendreQue([&] { return fermee; }));
    // Asked at the first batch's end, seen there.
    EXPECT_EQ(NombreProfesseurs(), cLignesParLotImportAutomatique);
    // The interruption is journaled as an anomaly with the number of lines already applied. Those
    // lines stay in the base; the stop undoes nothing.
    EXPECT_EQ(DernierEvenement(),
              u"Import|Anomalie|Import automatique|Echec de l'opération:Import interrompu par "
              u"la fermeture du planning après %1 lignes|1"_qs.arg(cLignesParLotImportAutomatique));
    // An interrupted import leaves a history record as well, marked as not having succeeded. The
    // check for emptiness has to stop the test before back() is called.
    ASSERT_FALSE(Historique().empty());
    EXPECT_FALSE(Historique().back().SansErreur);
}

TEST_F(ImportExportAutomatiqueTest, ExportsThatDoNotStartSayWhyAndWriteNothing) {
    struct Cas {
        const char* Nom;
        bool Actif;
        QString Repertoire;
        TF Frequence;
        bool Forcee;
        QString Evenement;  // empty: nothing journaled
    };
    const QString echec = u"Export|Anomalie|Export automatique|Echec de l'opération:"_qs;
    // Each case spoils one condition and leaves the others right, so the reason reported can come
    // from that condition alone. A frequency that does not match is journaled with an empty
    // reason, hence nothing between the colon and the last '|'.
    const Cas cas[] = {
        {"inactive", false, Exports, TF::FE_IntervalleRegulier, false, echec + u"Export auto inactif|1"_qs},
        {"another frequency", true, Exports, TF::FE_HeureFixe, false, echec + u"|1"_qs},
        {"removed folder", true, Exports + u"/parti"_qs, TF::FE_IntervalleRegulier, false,
         echec + u"Répertoire d'export introuvable|1"_qs},
        {"outside the allowed roots", true, u"/etc"_qs, TF::FE_IntervalleRegulier, false,
         echec + u"Fichier d'export non autorisé : /etc/profs.txt|1"_qs},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // Cleared so that the whole list can be compared: the run has to journal exactly one
        // event, not just end with the right one.
        Journaux->Evenements.clear();
        ParametrerExport(c.Actif, c.Repertoire, c.Frequence);
        Runs->LancerExportAutomatique(TE::teaEnseignant, TF::FE_IntervalleRegulier, c.Forcee);
        EXPECT_EQ(Journaux->Evenements, QStringList{c.Evenement});
        EXPECT_FALSE(QFile::exists(c.Repertoire + u"/profs.txt"_qs));
    }
    // Forced, an inactive setting of another frequency runs.
    ParametrerExport(false, Exports, TF::FE_Fermeture);
    // The last argument sets aside both the inactive flag and the mismatch of frequencies (closing
    // in the settings, regular interval asked).
    Runs->LancerExportAutomatique(TE::teaEnseignant, TF::FE_IntervalleRegulier, true);
    // The loop has shown that this file did not exist after the refused runs, so its presence
    // comes from the forced one.
    EXPECT_TRUE(QFile::exists(Exports + u"/profs.txt"_qs));
    // A kind whose table is absent (the curricula are off in this base) fails rather than
    // exporting another.
    Journaux->Evenements.clear();
    B.Table<TParametresTaches>().SetExportAutoASCII(
        TE::teaCursus, {QString(), Exports, u"cursus"_qs, u".txt"_qs, true, TF::FE_IntervalleRegulier, 0, 1});
    Runs->ExporterAutoASCII(TE::teaCursus, TF::FE_IntervalleRegulier);
    EXPECT_FALSE(QFile::exists(Exports + u"/cursus.txt"_qs));
    // Only the severity is checked here; the wording of the reason is left free.
    EXPECT_TRUE(DernierEvenement().contains(u"Anomalie"_qs));
}

TEST_F(ImportExportAutomatiqueTest, AMissingFileIsRecordedAndAFileIsImportedOnceWhileUnchanged) {
    const QString fichier = Exports + u"/profs.csv"_qs;
    ParametrerImport(true, fichier);
    // The folder exists since SetUp, but holds neither the file nor its saved settings yet. The
    // run journals the failure and also keeps it in the history.
    Runs->ImporterAutoASCII(TI::tiaEnseignant, TF::FE_IntervalleRegulier);
    EXPECT_EQ(
        DernierEvenement(),
        u"Import|Anomalie|Import automatique|Echec de l'opération:Répertoire d'import introuvable|1"_qs);
    ASSERT_EQ(Historique().size(), 1u);
    EXPECT_FALSE(Historique()[0].SansErreur);
    EXPECT_EQ(Historique()[0].CauseErreur, u"Répertoire d'import introuvable"_qs);

    ASSERT_NO_FATAL_FAILURE(EcrireParametresImport(Exports));
    {
        QFile f(fichier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two data lines after the header, so two teachers and two lines counted as good; the
        // header counts in neither.
        f.write("NOM;PRENOM\r\nDurand;Ana\r\nMartin;L\xC3\xA9o\r\n");
    }
    Runs->ImporterAutoASCII(TI::tiaEnseignant, TF::FE_IntervalleRegulier);
    EXPECT_EQ(DernierEvenement(),
              u"Import|Informations|Import automatique : Enseignants|Succès de l'opération|1"_qs);
    EXPECT_EQ(NombreProfesseurs(), 2);
    std::vector<TypeSourceImportAuto> h = Historique();
    // Stops the test before h[1] is read. Index 0 is the earlier failure and index 1 this success,
    // since the list follows the record numbers.
    ASSERT_EQ(h.size(), 2u);
    EXPECT_TRUE(h[1].SansErreur);
    EXPECT_EQ(h[1].LignesOK, 2);
    EXPECT_EQ(h[1].TypeDonnees, u"Enseignants"_qs);
    EXPECT_EQ(h[1].NomFichier, u"profs.csv"_qs);
    // The path is stored apart from the name and keeps its trailing slash.
    EXPECT_EQ(h[1].CheminFichier, Exports + u'/');

    // The same file again: refused, nothing recorded.
    Runs->ImporterAutoASCII(TI::tiaEnseignant, TF::FE_IntervalleRegulier);
    EXPECT_EQ(DernierEvenement(),
              u"Import|Anomalie|Import automatique|Echec de l'opération:Fichier déjà traité|1"_qs);
    // Still the failure and the success: a refused repeat adds no third record.
    EXPECT_EQ(Historique().size(), 2u);

    // Touched two days later: imported again, and the records of its label older than a day go.
    {
        QFile f(fichier);
        // The file time can only be set on an open file, and ReadWrite opens it without emptying
        // it, so the content stays the same.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    // The two earlier records are dated 46000.5 and the clock now says 46002.5, which puts both
    // beyond the one-day limit.
    Runs->Date += 2;
    Runs->ImporterAutoASCII(TI::tiaEnseignant, TF::FE_IntervalleRegulier);
    EXPECT_EQ(DernierEvenement(),
              u"Import|Informations|Import automatique : Enseignants|Succès de l'opération|1"_qs);
    h = Historique();
    // Of the three records written so far, only the new one is left: the earlier success goes as
    // well as the failure.
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].DateDImport, Runs->Date);
    EXPECT_EQ(NombreProfesseurs(), 2);  // the same teachers, found again
}

TEST_F(ImportExportAutomatiqueTest, AnInactiveImportOrOneOutsideTheRootsTouchesNothing) {
    const QString fichier = Exports + u"/profs.csv"_qs;
    ParametrerImport(false, fichier);
    Runs->ImporterAutoASCII(TI::tiaEnseignant, TF::FE_IntervalleRegulier);
    EXPECT_EQ(DernierEvenement(),
              u"Import|Anomalie|Import automatique|Echec de l'opération:Import auto inactif|1"_qs);
    // An inactive setting is journaled but leaves no history record, unlike the missing file of
    // the previous test.
    EXPECT_TRUE(Historique().empty());
    // A file that exists on ordinary Unix systems, so the refusal comes from where it lies and not
    // from its absence.
    ParametrerImport(true, u"/etc/passwd"_qs);
    Runs->ImporterAutoASCII(TI::tiaEnseignant, TF::FE_IntervalleRegulier);
    EXPECT_EQ(
        DernierEvenement(),
        u"Import|Anomalie|Import automatique|Echec de l'opération:Fichier d'import non autorisé : /etc/passwd|1"_qs);
    EXPECT_EQ(NombreProfesseurs(), 0);
}

// Bytes that are not text in the file's encoding (its mark, or the ANSI code page) are
// refused with why, recorded, and import nobody; text with a mark of its own passes.
TEST_F(ImportExportAutomatiqueTest, AFileThatIsNotTextIsRefusedWithItsReason) {
    const QString fichier = Exports + u"/profs.csv"_qs;
    ASSERT_NO_FATAL_FAILURE(EcrireParametresImport(Exports));
    ParametrerImport(true, fichier);
    const struct {
        // Cases with zero bytes need their length spelled out, since a QByteArray made from a
        // plain literal stops at the first zero: 12 bytes of header and 13 of data make the 25 of
        // the first case.
        QByteArray octets;
        QString raison;  // empty: imported
    } cas[] = {
        {QByteArray("NOM;PRENOM\r\nDur\0and;Ana\r\n", 25),
         u"Le fichier n'est pas un fichier texte : il contient un octet nul (ligne 2)."_qs},
        {"NOM;PRENOM\r\n\x7F"
         "ELF\x02\x01;x\r\n",
         u"Le fichier n'est pas un fichier texte : il contient le caractère de contrôle 127 (ligne 2)."_qs},
        {"\xEF\xBB\xBFNOM;PRENOM\r\nMartin;L\xE9o\r\n",
         u"Le fichier n'est pas du texte utf-8 valide (ligne 2)."_qs},
        {"NOM;PRENOM\r\n\x01\x02\x03;\x04\r\n",
         u"Le fichier n'est pas un fichier texte : il contient le caractère de contrôle 1 (ligne 2)."_qs},
        // UTF-16 with its mark: text, whatever the zero bytes.
        {QByteArray("\xFF\xFEN\0O\0M\0;\0P\0\r\0\n\0D\0u\0r\0a\0n\0d\0;\0A\0\r\0\n\0", 36), {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.raison.toStdString());
        {
            QFile f(fichier);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.octets);
        }
        // Measured before the run, so the check asks for one more record whatever the earlier
        // cases left.
        const size_t avant = Historique().size();
        // Gives each record its own date. By the fourth refusal the first record is three days
        // old, and the count still has to grow by one: a refused run must not clear old records.
        Runs->Date += 1;
        Runs->ImporterAutoASCII(TI::tiaEnseignant, TF::FE_IntervalleRegulier);
        if (c.raison.isEmpty()) {
            EXPECT_EQ(DernierEvenement(),
                      u"Import|Informations|Import automatique : Enseignants|Succès de l'opération|1"_qs);
            // The header's second word is \"P\" in this file and the line still imports, since the
            // saved mapping goes by column number.
            EXPECT_EQ(NombreProfesseurs(), 1);
            continue;
        }
        EXPECT_EQ(DernierEvenement(),
                  u"Import|Anomalie|Import automatique|Echec de l'opération:"_qs + c.raison + u"|1"_qs);
        EXPECT_EQ(NombreProfesseurs(), 0);
        ASSERT_EQ(Historique().size(), avant + 1);
        EXPECT_EQ(Historique().back().CauseErreur, c.raison);
        EXPECT_FALSE(Historique().back().SansErreur);
    }
}

}  // namespace
}  // namespace orv
