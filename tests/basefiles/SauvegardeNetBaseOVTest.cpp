/*
 * Checks the automatic backup and archive of a base: where the copy goes, what is journaled or
 * shown, which old archives are purged and which folders are accepted. The fixture puts a journal
 * and a message recorder in the process-wide extension dictionary, fills a base description with
 * folders under a temporary directory, and runs it through Executer with a fixed date and program
 * version. The copy itself is a callback of that description, so most tests just record the target
 * path, while one plugs in the real copy function to inject file-system failures. TearDown must
 * take both recorders out again, because the dictionary outlives each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "basefiles/SauvegardeNetBaseOV.h"
#include "foundation/runtime/Extensions.h"
#include "foundation/runtime/MessageSimple.h"
#include "model/parameters/ParametresTaches.h"
#include "persistance/TachesPlanifiees.h"
#include "platform/Fichiers.h"
#include "support/JournauxTemoin.h"
#include "support/ParametresBaseFactices.h"
#include "support/SystemeFichiersDefaillant.h"

using namespace orv;

namespace {

// Keeps the timed messages shown.
class TMessagesSauvegardeTemoin : public TObjetInterfacable, public IPileGestionMessageSimple {
    ORV_INTERFACES(TObjetInterfacable, IGestionMessageSimple, IPileGestionMessageSimple)
public:
    TMessagesSauvegardeTemoin() : TObjetInterfacable(true) {}
    // Records the text as the timed form does and answers OK at once, so a run that asks a
    // question does not wait for anybody.
    int AfficherMessageSimple(bool, const QString& AMessage, const QString&, int, int, QObject*, bool,
                              bool) override {
        Messages << AMessage;
        return MS_ReponseOK;
    }
    // Checks the delay and the kind of each timed message on the spot, so a test that only
    // compares texts still covers them.
    void AfficherMessageSimpleTemporise(const QString& AMessage, const QString&, int ADelai, int AGenre, int,
                                        bool) override {
        EXPECT_EQ(ADelai, 5000);
        EXPECT_EQ(AGenre, MS_Information);
        Messages << AMessage;
    }
    bool EstDisponible() override { return false; }
    // Pushed handlers are ignored, so what is sent to this object keeps landing in Messages.
    void Empiler(IGestionMessageSimple*) override {}
    void Depiler() override {}
    QStringList Messages;
};

// A base at <tmp>/base/Planning.orv whose copies write their target's name in the file;
// journals and messages captured for the test's life.
class SauvegardeNetBaseOV : public ::testing::Test {
protected:
    void SetUp() override {
        Journaux = Creer<test::TJournauxTemoin>();
        // The cast selects the interface that matches the IID; with several bases, its address may
        // differ from that of the object.
        TSingletonDictionnaireExtensions::AjouterExtension(IJournauxEvenements::IID,
                                                           static_cast<IJournauxEvenements*>(Journaux.get()));
        Messages = Creer<TMessagesSauvegardeTemoin>();
        TSingletonDictionnaireExtensions::AjouterExtension(
            IPileGestionMessageSimple::IID, static_cast<IPileGestionMessageSimple*>(Messages.get()));
        // Only the folder of the base is made, not the base file, nor sauv and arch, which a run
        // has to create.
        QDir(Dossier.path()).mkpath(u"base"_qs);
        Base.Chemin = Chemin(u"base/Planning.orv"_qs);
        Base.Sauvegarde.RepertoireSauvegarde = Chemin(u"sauv"_qs);
        Base.Archivage.RepertoireArchivage = Chemin(u"arch"_qs);
        Base.Archivage.NombreArchives = 7;
        // A null reference means success and an error object means failure. EchecCopie is read at
        // each call, so a test can switch it between two runs.
        Base.EnregistrerCopie = [this](const QString& ACible) -> Ref<IErreur> {
            if (EchecCopie) return NouvelleErreur(u"disque plein"_qs);
            Ecrire(ACible, "copie");
            // Drops the temporary root and its slash, so <tmp>/sauv/Planning_SAUV.orv is kept as
            // sauv/Planning_SAUV.orv and can be compared from one run to the next.
            Copies << ACible.mid(Dossier.path().size() + 1);
            return nullptr;
        };
    }
    void TearDown() override {
        // Left in place, these entries would make later tests report to the recorders of a
        // finished one.
        TSingletonDictionnaireExtensions::SupprimerExtension(IJournauxEvenements::IID);
        TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    }
    QString Chemin(const QString& ARelatif) const { return Dossier.filePath(ARelatif); }
    static void Ecrire(const QString& AChemin, const QByteArray& AOctets) {
        QDir().mkpath(QFileInfo(AChemin).path());
        QFile f(AChemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AOctets);
    }
    // The fixed date makes the archive folder predictable, 2-12-2013, and 10.0.5 is the program
    // version that VersionOrigine is compared with.
    bool Executer(bool ASauvegarde, QDate ADate = QDate(2013, 2, 12)) {
        return SauvegarderOuArchiverBase(Base, ASauvegarde, ADate, TypeVersion{10, 0, 5});
    }

    // Declared first, so destroyed last: the folder outlives the members whose paths point into
    // it.
    QTemporaryDir Dossier;
    TypeBaseSauvegardee Base;
    Ref<test::TJournauxTemoin> Journaux;
    Ref<TMessagesSauvegardeTemoin> Messages;
    QStringList Copies;
    bool EchecCopie = false;
};

}  // namespace

TEST_F(SauvegardeNetBaseOV, BackupGoesBesideTheOthersUnderSauvName) {
    EXPECT_TRUE(Executer(true));
    EXPECT_EQ(Copies, QStringList{u"sauv/Planning_SAUV.orv"_qs});
    // An entry is compared as one text with its fields joined by bars. A success is journaled but
    // shows no message.
    EXPECT_EQ(
        Journaux->Evenements,
        QStringList{u"Sauvegarde|Informations|Succès de la sauvegarde automatique|Sauvegarde réussie|1"_qs});
    EXPECT_TRUE(Messages->Messages.isEmpty());
}

TEST_F(SauvegardeNetBaseOV, ABaseOfAnOlderVersionIsBackedUpInItsVersionFolder) {
    Base.Conversion = true;
    Base.VersionOrigine = {8, 0, 2, 3};
    for (const char* f : {"sauv/Planning_SAUV.orv", "sauv/Planning_SAUV.bak", "sauv/Autre_SAUV.orv"})
        Ecrire(Chemin(QString::fromLatin1(f)), "ancienne");
    EXPECT_TRUE(Executer(true));
    EXPECT_EQ(Copies, QStringList{u"sauv/Version8-0/Planning_SAUV.orv"_qs});
    // The former copies of this base, .orv and .bak, have left the plain folder, while the copy of
    // another base stays. The Files filter keeps Version8-0 itself out of the list.
    EXPECT_EQ(QDir(Chemin(u"sauv"_qs)).entryList(QDir::Files), QStringList{u"Autre_SAUV.orv"_qs});

    // Not converted, or already of the program's version: the plain folder.
    Copies.clear();
    Base.Conversion = false;
    EXPECT_TRUE(Executer(true));
    Base.Conversion = true;
    // 10.0.4 differs from 10.0.5 only in its third number, which is not enough for a version
    // folder.
    Base.VersionOrigine = {10, 0, 4};
    EXPECT_TRUE(Executer(true));
    EXPECT_EQ(Copies, (QStringList{u"sauv/Planning_SAUV.orv"_qs, u"sauv/Planning_SAUV.orv"_qs}));
}

TEST_F(SauvegardeNetBaseOV, FailuresAreShownAndJournaledNeverRaised) {
    // A plain file stands where a parent folder would be needed, so nothing can be created under
    // fichier/.
    Ecrire(Chemin(u"fichier"_qs), "x");
    // An empty Message means that nothing is shown: a failed copy is only journaled. The first
    // case uses a single space, which must count as no folder at all.
    const struct {
        const char* Nom;
        bool Sauvegarde;
        QString Sauv, Arch;
        bool EchecCopie;
        QString Message;
    } cas[] = {
        {"no backup folder",
         true,
         u" "_qs,
         {},
         false,
         u"Le répertoire de sauvegarde n'est pas renseigné."_qs},
        {"backup folder not made",
         true,
         Chemin(u"fichier/sauv"_qs),
         {},
         false,
         u"Le répertoire de sauvegarde "_qs + Chemin(u"fichier/sauv"_qs) + u" n'a pu être créé."_qs},
        {"no archive folder", false, {}, {}, false, u"Le répertoire d'archivage n'est pas renseigné."_qs},
        {"archive folder not made",
         false,
         {},
         Chemin(u"fichier/a"_qs),
         false,
         u"Le répertoire d'archivage "_qs + Chemin(u"fichier/a"_qs) + u" n'a pu être créé."_qs},
        {"copy fails", true, Chemin(u"sauv"_qs), {}, true, {}},
    };
    // Each case sets both folders and the copy flag again and empties both recorders, so no case
    // depends on the one before.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        Journaux->Evenements.clear();
        Messages->Messages.clear();
        Base.Sauvegarde.RepertoireSauvegarde = c.Sauv;
        Base.Archivage.RepertoireArchivage = c.Arch;
        EchecCopie = c.EchecCopie;
        EXPECT_FALSE(Executer(c.Sauvegarde));
        EXPECT_EQ(Messages->Messages, c.Message.isEmpty() ? QStringList() : QStringList{c.Message});
        // The journal entry depends only on the kind of run, not on the cause; the cause appears
        // in the message, when there is one.
        EXPECT_EQ(Journaux->Evenements,
                  QStringList{c.Sauvegarde ? u"Sauvegarde|Anomalie|Echec de la sauvegarde "
                                             u"automatique|Sauvegarde en échec|1"_qs
                                           : u"Archivage|Anomalie|Echec de "
                                             u"l'archivage|Archivage en échec|1"_qs});
    }
}

TEST_F(SauvegardeNetBaseOV, ArchiveGoesToTheDayFolderWithItsExternalFiles) {
    // The external files of Planning.orv sit in a folder with the base's name without its
    // extension; in the archive they go into Planning_ARCH, beside the copy.
    Ecrire(Chemin(u"base/Planning/docs/plan.pdf"_qs), "pdf");
    Base.Archivage.AvecFichierExterne = true;
    EXPECT_TRUE(Executer(false));
    // A second run on the same day goes to the same folder and must succeed although the copy and
    // the external files are already there.
    EXPECT_TRUE(Executer(false));
    EXPECT_TRUE(Executer(false, QDate(2013, 11, 3)));
    EXPECT_EQ(Copies,
              (QStringList{u"arch/2-12-2013/Planning_ARCH.orv"_qs, u"arch/2-12-2013/Planning_ARCH.orv"_qs,
                           u"arch/11-3-2013/Planning_ARCH.orv"_qs}));
    EXPECT_TRUE(QFile::exists(Chemin(u"arch/2-12-2013/Planning_ARCH/docs/plan.pdf"_qs)));
    EXPECT_EQ(Journaux->Evenements.last(),
              u"Archivage|Informations|Succès de l'archivage|Archivage réussi|1"_qs);
}

TEST_F(SauvegardeNetBaseOV, PurgeKeepsTheNewestDatedFoldersOnly) {
    // Nine valid dates for seven places: 6-15-2012 and 12-31-2012 are the oldest and must go. The
    // order has to be that of the dates and not of the names, since as text 6-15-2012 would come
    // last of all.
    const QStringList dates = {u"1-5-2013"_qs,  u"12-31-2012"_qs, u"2-1-2013"_qs,
                               u"1-6-2013"_qs,  u"3-1-2013"_qs,   u"1-7-2013"_qs,
                               u"6-15-2012"_qs, u"1-8-2013"_qs,   u"1-9-2013"_qs};
    for (const QString& d : dates) Ecrire(Chemin(u"arch/"_qs + d + u"/Planning_ARCH.orv"_qs), "a");
    // None of these is a date: no digits, a 30 February, four parts, a letter for the month. They
    // are not deleted and do not use up one of the seven places.
    for (const char* autre : {"arch/sansdate/x", "arch/2-30-2013/x", "arch/1-1-2000-1/x", "arch/a-1-2000/x"})
        Ecrire(Chemin(QString::fromLatin1(autre)), "b");
    // As a date this would be the oldest of all, but it is a file, and the purge takes only
    // folders.
    Ecrire(Chemin(u"arch/1-1-2001"_qs), "a file named as a date");
    // A read-only copy in a folder to purge does not keep it.
    QFile::setPermissions(Chemin(u"arch/6-15-2012/Planning_ARCH.orv"_qs), QFileDevice::ReadOwner);

    EXPECT_TRUE(PurgerArchives(Chemin(u"arch"_qs), 7));
    QStringList restants = QDir(Chemin(u"arch"_qs)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Sorted so that the comparison does not depend on the order in which the folder is listed.
    restants.sort();
    EXPECT_EQ(restants, (QStringList{u"1-1-2000-1"_qs, u"1-1-2001"_qs, u"1-5-2013"_qs, u"1-6-2013"_qs,
                                     u"1-7-2013"_qs, u"1-8-2013"_qs, u"1-9-2013"_qs, u"2-1-2013"_qs,
                                     u"2-30-2013"_qs, u"3-1-2013"_qs, u"a-1-2000"_qs, u"sansdate"_qs}));
    EXPECT_TRUE(Messages->Messages.isEmpty());
}

TEST_F(SauvegardeNetBaseOV, PurgeConsidersAtMostAHundredDayFolders) {
    // One folder a day from 1 January 2000, which gives 105 distinct and valid names.
    for (int i = 0; i < 105; ++i)
        QDir().mkpath(Chemin(u"arch/"_qs + NomDossierArchiveDuJour(QDate(2000, 1, 1).addDays(i))));
    EXPECT_TRUE(PurgerArchives(Chemin(u"arch"_qs), 7));
    // Of the 105, 100 are considered and 7 of those kept, so 93 go and 12 remain. The test fixes
    // the number left, not which ones.
    EXPECT_EQ(QDir(Chemin(u"arch"_qs)).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 105 - 93);
}

TEST(NomsSauvegardeNetBaseOV, CopiesAndDayFoldersAreNamedAsTheServerAlwaysDid) {
    EXPECT_EQ(NomCopieSauvegarde(u"/srv/bases/Planning.orv"_qs, true), u"Planning_SAUV.orv"_qs);
    EXPECT_EQ(NomCopieSauvegarde(u"/srv/bases/Planning.orv"_qs, false), u"Planning_ARCH.orv"_qs);
    // Month, day, year, without leading zeros: 12 February gives 2-12-2013.
    EXPECT_EQ(NomDossierArchiveDuJour(QDate(2013, 2, 12)), u"2-12-2013"_qs);
    EXPECT_EQ(NomDossierArchiveDuJour(QDate(2024, 10, 1)), u"10-1-2024"_qs);
}

// A folder of the settings outside the allowed places is refused and journaled, and
// nothing at all is written, for the backup as for the archive.
TEST_F(SauvegardeNetBaseOV, AFolderOutsideTheAllowedPlacesIsRefusedAndJournaledNotWritten) {
    QStringList demandes;
    // An empty answer means refused. The recorded requests show that each run asks once, with the
    // folder exactly as set.
    Base.ConfinerRepertoire = [&](const QString& ARepertoire) {
        demandes << ARepertoire;
        return QString();
    };
    EXPECT_FALSE(Executer(true));
    EXPECT_FALSE(Executer(false));
    EXPECT_EQ(demandes, (QStringList{Chemin(u"sauv"_qs), Chemin(u"arch"_qs)}));
    EXPECT_TRUE(Copies.isEmpty());
    // The folders do not exist either, so the refusal comes before any folder is made.
    EXPECT_FALSE(QDir(Chemin(u"sauv"_qs)).exists());
    EXPECT_FALSE(QDir(Chemin(u"arch"_qs)).exists());
    // Two entries for each run, the refusal being the first: index 0 for the backup, 2 for the
    // archive. The size is asserted because the lines below index the list.
    ASSERT_EQ(Journaux->Evenements.size(), 4);
    EXPECT_TRUE(Journaux->Evenements[0].startsWith(u"Sauvegarde|Anomalie|Le répertoire de sauvegarde "_qs +
                                                   Chemin(u"sauv"_qs) + u" n'est ni dans"_qs))
        << Journaux->Evenements[0].toStdString();
    EXPECT_TRUE(Journaux->Evenements[0].endsWith(u"|Répertoire refusé|1"_qs));
    EXPECT_TRUE(Journaux->Evenements[2].startsWith(u"Archivage|Anomalie|Le répertoire d'archivage "_qs));

    // Confined, the run writes where the check says.
    Base.ConfinerRepertoire = [&](const QString&) { return Chemin(u"ailleurs"_qs); };
    EXPECT_TRUE(Executer(true));
    EXPECT_EQ(Copies, QStringList{u"ailleurs/Planning_SAUV.orv"_qs});
}

TEST_F(SauvegardeNetBaseOV, BackupsMayGoBesideTheBaseOrUnderTheServersRootsOnly) {
    test::TPersistanceParametresFactice persistance;
    persistance.Chemin = Chemin(u"base/Planning.orv"_qs);
    TParametresTaches taches;
    // taches is given the address of a local object; it is detached at the end of the test, before
    // either is destroyed.
    taches.SetPersistance(&persistance);
    const QString racine = Chemin(u"racine"_qs);
    // The roots are set by a free function and hold beyond this object, so they must be emptied
    // before the test ends.
    DefinirRacinesSauvegarde({racine});
    // racine/../base2 begins with the root but leads out of it, and racine2 shares its first
    // letters without being under it: a plain comparison of prefixes would accept both. The root
    // itself is allowed.
    const struct {
        QString repertoire;
        QString attendu;  // empty: refused
    } cas[] = {
        {Chemin(u"base/Sauvegardes_Planning"_qs), Chemin(u"base/Sauvegardes_Planning"_qs)},
        {racine + u"/lundi"_qs, racine + u"/lundi"_qs},
        {racine, racine},
        {racine + u"/../base2"_qs, QString()},
        {Chemin(u"racine2"_qs), QString()},
        {u"/etc"_qs, QString()},
        // A relative name is taken from the data folder, never from a root.
        {u"lundi"_qs, taches.RepertoireConfine(u"lundi"_qs)},
    };
    // EXPECT_EQ and not ASSERT_EQ, so that a failing case still lets the test reach the reset of
    // the roots.
    for (const auto& c : cas)
        EXPECT_EQ(RepertoireSauvegardeConfine(taches, c.repertoire), c.attendu) << c.repertoire.toStdString();
    // Also a check of its own: the folder accepted a moment ago is refused once no root is set.
    DefinirRacinesSauvegarde({});
    EXPECT_TRUE(RepertoireSauvegardeConfine(taches, racine + u"/lundi"_qs).isEmpty());
    taches.SetPersistance(nullptr);
}

namespace {

// A base whose whole image is a fixed text.
class TBaseTachesCopie final : public INetBaseTaches {
public:
    IFichierNetBaseTaches* GetFichierNetBase() override { return nullptr; }
    // Eight bytes without the final zero, as long as the former copy's "ancienne": only the
    // content can tell the two apart, not the size.
    void EcrireBase(TStream* AFlux) override { AFlux->WriteBuffer("nouvelle", 8); }
};

}  // namespace

// Each write, flush, rename and file creation of a backup or an archive fails in turn:
// the failure is journaled, the former copy stays byte for byte with nothing left beside
// it; the run that gets through replaces it.
TEST_F(SauvegardeNetBaseOV, EachFailingStepOfABackupOrAnArchiveLeavesTheFormerCopyWhole) {
    using Operation = test::SystemeFichiersDefaillant::Operation;
    TBaseTachesCopie image;
    // Replaces the fixture's recorder with the real copy function, so that its writes meet the
    // injected failures. image is held by reference, so this callback must not run after the test
    // body.
    Base.EnregistrerCopie = [&image](const QString& ACible) { return EcrireCopieNetBase(&image, ACible); };
    for (const bool sauvegarde : {true, false}) {
        // The archive folder is that of Executer's default date, 12 February 2013.
        const QString dossier = Chemin(sauvegarde ? u"sauv"_qs : u"arch/2-12-2013"_qs);
        const QString nom = sauvegarde ? u"Planning_SAUV.orv"_qs : u"Planning_ARCH.orv"_qs;
        const QString copie = dossier + u'/' + nom;
        // Reads the file again at each call; a missing copy gives no bytes, which matches neither
        // expected text.
        const auto octets = [&] {
            QFile f(copie);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        for (const Operation operation :
             {Operation::Ecriture, Operation::Synchronisation, Operation::Renommage, Operation::Creation}) {
            // The occurrence that fails moves one further each time until a run succeeds; the
            // limit of 10 keeps the loop finite.
            for (int rang = 1;; ++rang) {
                SCOPED_TRACE(testing::Message() << (sauvegarde ? "backup" : "archive") << ", operation "
                                                << int(operation) << ", rang " << rang);
                ASSERT_LE(rang, 10);
                // Puts the former copy back before the failing system is installed, so each run
                // has something to lose.
                Ecrire(copie, "ancienne");
                Journaux->Evenements.clear();
                test::SystemeFichiersDefaillant systeme(operation, rang);
                bool succes = false;
                {
                    platform::SystemeFichiersRemplace remplace(systeme);
                    succes = Executer(sauvegarde);
                }
                // Hidden files are listed too, so that a temporary file left under a dotted name
                // would be seen.
                EXPECT_EQ(QDir(dossier).entryList(QDir::Files | QDir::Hidden), QStringList{nom});
                ASSERT_EQ(Journaux->Evenements.size(), 1);
                if (succes) {
                    // A success at the first rank would mean that this operation is not used at
                    // all, and that the loop had tested nothing.
                    EXPECT_GT(rang, 1);
                    EXPECT_EQ(octets(), QByteArray("nouvelle"));
                    EXPECT_TRUE(Journaux->Evenements[0].contains(u"Succès"_qs));
                    break;
                }
                // Makes sure that the run failed because of the injected failure and not for
                // another reason.
                EXPECT_TRUE(systeme.AEchoue());
                EXPECT_EQ(octets(), QByteArray("ancienne"));
                EXPECT_TRUE(Journaux->Evenements[0].startsWith(sauvegarde ? u"Sauvegarde|Anomalie|Echec"_qs
                                                                          : u"Archivage|Anomalie|Echec"_qs));
            }
        }
    }
}

// A folder of the path that cannot be made stops the run before anything is written, and
// says so.
TEST_F(SauvegardeNetBaseOV, AFolderThatCannotBeMadeIsReportedAndNothingWritten) {
    for (const bool sauvegarde : {true, false}) {
        SCOPED_TRACE(sauvegarde ? "backup" : "archive");
        Journaux->Evenements.clear();
        Messages->Messages.clear();
        // Neither sauv nor arch exists yet in this test, so the first folder creation, the one
        // that fails, is on the path of the run.
        test::SystemeFichiersDefaillant systeme(test::SystemeFichiersDefaillant::Operation::CreationDossier,
                                                1);
        {
            platform::SystemeFichiersRemplace remplace(systeme);
            EXPECT_FALSE(Executer(sauvegarde));
        }
        // Without this, a run refused for another reason would pass as well.
        EXPECT_TRUE(systeme.AEchoue());
        EXPECT_TRUE(Copies.isEmpty());
        ASSERT_EQ(Messages->Messages.size(), 1);
        // Only the end is compared, because the start of the text differs between backup and
        // archive.
        EXPECT_TRUE(Messages->Messages[0].endsWith(u"n'a pu être créé."_qs));
        ASSERT_EQ(Journaux->Evenements.size(), 1);
        EXPECT_TRUE(Journaux->Evenements[0].contains(u"Anomalie|Echec"_qs));
    }
}
