/*
 * Exercises path joining, confinement, wildcard matching, file and folder operations and drive
 * status, in both the backslash style and the slash style. The purely textual functions are given
 * paths that need not exist. Tests that touch the disk share a fixture holding a fresh temporary
 * folder, which they fill through a small write helper and then query. Near the end the current
 * file system is swapped for one that fails, to show that the utilities go through it and not
 * around it.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

#include "foundation/runtime/Chemins.h"
#include "support/SystemeFichiersPasAPas.h"

namespace orv {
namespace {

// Creates the parent folders first, so a test can name a deep file in one call. The assertion
// leaves this helper only, not the calling test, which goes on without the file. The data reaches
// the disk when f is destroyed.
void Ecrire(const QString& chemin, const QByteArray& contenu) {
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

// A file that cannot be opened and an empty file both give an empty array, so compare with
// non-empty contents when existence matters.
QByteArray Lire(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// GoogleTest builds a new fixture for each test, so m_dir starts empty every time and is removed
// with its contents at the end.
class Chemins : public ::testing::Test {
protected:
    QString P(const QString& relatif) const { return m_dir.filePath(relatif); }
    QTemporaryDir m_dir;
};

// The separator added follows the style of the folder: a backslash after C:\Bases, a slash after
// /srv/bases. An absolute name replaces the folder altogether.
TEST(TPathMake, JoinsFolderAndNameUnlessTheNameIsAbsolute) {
    struct Cas {
        const char* dossier;
        const char* nom;
        const char* attendu;
    };
    // An empty folder adds no separator, and a backslash already inside the name is kept even when
    // the folder uses slashes, as the last case shows.
    const Cas cas[] = {
        {"C:\\Bases", "x.dat", "C:\\Bases\\x.dat"},
        {"/srv/bases", "x.dat", "/srv/bases/x.dat"},
        {"C:\\Bases\\", "D:\\y.dat", "D:\\y.dat"},
        {"/srv/bases/", "/data/y.dat", "/data/y.dat"},
        {"", "x.dat", "x.dat"},
        {"\\\\serveur\\partage", "\\\\autre\\p\\y.dat", "\\\\autre\\p\\y.dat"},
        {"/srv/bases", "sous\\x.dat", "/srv/bases/sous\\x.dat"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TPath::Make(QString(c.dossier), QString(c.nom)), c.attendu) << c.dossier;
    // The third argument asks for an absolute result, so a relative folder is resolved against the
    // current directory.
    EXPECT_EQ(TPath::Make(u"sous", u"x.dat", true), QDir::current().absoluteFilePath("sous/x.dat"));
}

TEST(TPathMake, ConfinedNamesStayInTheirFolder) {
    // An empty result means refusal. Both separators count whatever the style of the folder:
    // a\..\..\x enters a, comes back to the root, then climbs above it. C:x is refused too,
    // although it has no separator after the drive.
    for (const char* refuse :
         {"../etc/passwd", "a\\..\\..\\x", "/etc/x", "\\x", "C:\\x", "C:x", "a/../../b", ""})
        EXPECT_EQ(TPath::MakeConfine(u"/srv/bases", QString(refuse)), "") << refuse;
    // Two dots matter only as a whole component; inside a file name they are ordinary characters.
    EXPECT_EQ(TPath::MakeConfine(u"/srv/bases", u"sous/x..dat"), "/srv/bases/sous/x..dat");
    EXPECT_EQ(TPath::MakeConfine(u"C:\\Bases", u"sous\\x.dat"), "C:\\Bases\\sous\\x.dat");
    // Accepted names are returned as written: the folder's style decides the joining separator,
    // not those inside the name.
    EXPECT_EQ(TPath::MakeConfine(u"/srv/bases", u"a\\b/c.dat"), "/srv/bases/a\\b/c.dat");
    // Control characters are refused, including 0x7F and U+0085 beyond the usual low range. So are
    // names such as . and ./ that designate the folder itself instead of something in it.
    for (const char16_t* refuse : {u"a\x01b", u"a\nb", u"a\x7f", u"x\u0085", u".", u"./"})
        EXPECT_EQ(TPath::MakeConfine(u"/srv/bases", refuse), "") << QString::fromUtf16(refuse).toStdString();
    // The explicit length carries the null character into the view; without it the view would stop
    // at the a and the name would look ordinary.
    EXPECT_EQ(TPath::MakeConfine(u"/srv/bases", QStringView(u"a\0b", 3)), "");
    // Without a folder there is nothing to be confined to, so even a plain name is refused.
    EXPECT_EQ(TPath::MakeConfine(u"", u"x.dat"), "");
    // The file system's root is a folder like any other: its own names lie inside it.
    EXPECT_EQ(TPath::MakeConfine(u"/", u"orv_pas_encore/x.dat"), "/orv_pas_encore/x.dat");
    // The root already ends with its separator, so none is added: /z, not //z.
    EXPECT_EQ(TPath::MakeConfine(u"/", u"z"), "/z");
}

// Confinement is decided on where the links lead, while the accepted result keeps the spelling of
// the caller.
TEST_F(Chemins, ConfinedNamesFollowLinksEvenToWhatDoesNotExistYet) {
    QDir().mkpath(P("racine/sous"));
    QDir().mkpath(P("dehors"));
    // QFile::link takes the target first and the name of the link second, so sortie is a link
    // inside racine that leads to dehors, outside it.
    ASSERT_TRUE(QFile::link(P("dehors"), P("racine/sortie")));
    ASSERT_TRUE(QFile::link(P("dehors/nouveau.dat"), P("racine/pendant.dat")));  // dangling
    ASSERT_TRUE(QFile::link(P("racine/sous"), P("racine/interne")));
    // A link to itself can never be resolved; names going through it must be refused without
    // looping forever.
    ASSERT_TRUE(QFile::link(P("racine/boucle"), P("racine/boucle")));
    const QString racine = P("racine");
    EXPECT_EQ(TPath::MakeConfine(racine, u"sortie/x.dat"), "");
    EXPECT_EQ(TPath::MakeConfine(racine, u"sortie"), "");
    // The target does not exist yet, but creating the file through this link would put it in
    // dehors, hence the refusal.
    EXPECT_EQ(TPath::MakeConfine(racine, u"pendant.dat"), "");
    EXPECT_EQ(TPath::MakeConfine(racine, u"boucle/x"), "");
    // The link interne leads to racine/sous, which is still inside, so the name passes even though
    // a\b.dat does not exist. Its backslashes are followed as separators and returned unchanged.
    EXPECT_EQ(TPath::MakeConfine(racine, u"interne\\a\\b.dat"), racine + "/interne\\a\\b.dat");
    // Folders that are yet to be created do not prevent an answer: nothing on the way leads
    // outside.
    EXPECT_EQ(TPath::MakeConfine(racine, u"pas/encore/la.dat"), racine + "/pas/encore/la.dat");
    // A root reached through a link confines to where it leads.
    ASSERT_TRUE(QFile::link(P("racine"), P("lien_racine")));
    EXPECT_EQ(TPath::MakeConfine(P("lien_racine"), u"sous/x.dat"), P("lien_racine/sous/x.dat"));
    EXPECT_EQ(TPath::MakeConfine(P("lien_racine"), u"sortie/x.dat"), "");
    // The link is followed before the two dots are applied: sortie leads to dehors, whose parent
    // is the temporary folder, giving x there. Simplifying the text first would wrongly give
    // racine/x. The expected side is made canonical as well, since the temporary folder may itself
    // lie behind a link.
    EXPECT_EQ(TPath::Canonique(P("racine/sortie/../x")), QFileInfo(m_dir.path()).canonicalFilePath() + "/x");
}

TEST(TPathCorrespondent, MatchesWithWildcards) {
    struct Cas {
        const char* a;
        const char* b;
        bool attendu;
    };
    // The question mark takes exactly one character: in a?c.dat against abd.dat it takes the b,
    // then c and d differ. A pattern without wildcards must cover the whole name, so abc does not
    // match abcdef. Folders are compared when both sides have one; a bare a.dat matches
    // /srv/x/a.dat.
    const Cas cas[] = {
        {"a*.dat", "ABC.DAT", true},
        {"a?c.dat", "abd.dat", false},
        {"a?c.dat", "ABC.dat", true},
        {"abc", "abcdef", false},
        {"*.dat", "x.txt", false},
        {"C:\\Bases\\a*.dat", "C:\\Bases\\ABC.DAT", true},
        {"/srv/a*.dat", "/srv/ABC.DAT", true},
        {"/srv/x/a.dat", "/srv/y/a.dat", false},
        {"/srv/x/a.dat", "a.dat", true},
        {"É.dat", "é.dat", false},  // A to Z only
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TPath::Correspondent(QString(c.a), QString(c.b)), c.attendu) << c.a << " ~ " << c.b;
}

TEST(TPathVariables, ExpandsKnownEnvironmentReferences) {
    // The variable is set for the whole process and stays set after this test, so its name must
    // not clash with one used elsewhere.
    qputenv("ORV_TEST_DOSSIER", "/srv/orv");
    EXPECT_EQ(TPath::SubstituerVariablesDEnvironnement(u"%ORV_TEST_DOSSIER%\\x"), "/srv/orv\\x");
    EXPECT_EQ(TPath::SubstituerVariablesDEnvironnement(u"${ORV_TEST_DOSSIER}/x"), "/srv/orv/x");
    // An unknown variable is left as written, markers included, instead of becoming empty, which
    // would turn the text into the absolute path /x.
    EXPECT_EQ(TPath::SubstituerVariablesDEnvironnement(u"%ORV_INCONNUE_XYZ%/x"), "%ORV_INCONNUE_XYZ%/x");
    // A lone percent sign or an unclosed brace is ordinary text.
    EXPECT_EQ(TPath::SubstituerVariablesDEnvironnement(u"100% ${"), "100% ${");
}

TEST(FichiersDeBase, NamesBesideABase) {
    // Both numbers are written in upper-case hexadecimal and padded with zeros, the first to two
    // digits and the second to eight: 0 gives 00 and 26 gives 0000001A. The base's name without
    // its extension becomes a folder.
    EXPECT_EQ(NomFichierUtilisateur(u"C:\\Bases\\Planning 2013.dat", 0, 26),
              "C:\\Bases\\Planning 2013\\UTILISATEURS\\00_0000001A.util");
    EXPECT_EQ(NomFichierUtilisateur(u"/srv/bases/Planning 2013.dat", 0, 26),
              "/srv/bases/Planning 2013/UTILISATEURS/00_0000001A.util");
    // These values fill both fields completely, so no padding appears.
    EXPECT_EQ(NomFichierImpressionUtilisateur(u"/srv/bases/p.dat", 0xAB, 0xDEADBEEF),
              "/srv/bases/p/UTILISATEURS/AB_DEADBEEF.imp");
    EXPECT_EQ(MasqueFichiersUtilisateurs(u"C:\\Bases\\p.dat"), "C:\\Bases\\p\\UTILISATEURS\\*.*");
    EXPECT_EQ(MasqueFichiersUtilisateurs(u"/srv/bases/p.dat"), "/srv/bases/p/UTILISATEURS/*.*");
    // The space left before the removed extension goes too; the folder name would otherwise end
    // with a space.
    EXPECT_EQ(CheminSansExtension(u"/srv/bases/Planning 2013 .dat"), "/srv/bases/Planning 2013");
    // The last dot belongs to a folder, so the base has no extension and the path is unchanged.
    EXPECT_EQ(CheminSansExtension(u"/srv/v1.2/base"), "/srv/v1.2/base");
    EXPECT_EQ(NomSansExtension(u"C:\\Bases\\Planning 2013.dat"), "Planning 2013");
    EXPECT_EQ(NomFichierExportAutoIcal(u"C:\\Bases\\p.dat", false), "C:\\Bases\\p\\ICAL\\ExportAutoIcal.xml");
}

TEST_F(Chemins, AutomaticIcalSettingsFolderIsCreatedOnRequest) {
    // Passing true creates the folder as well as composing the name. Neither p nor ICAL exists
    // beforehand, so the whole chain has to be made.
    const QString nom = NomFichierExportAutoIcal(P("p.dat"), true);
    EXPECT_EQ(nom, P("p/ICAL/ExportAutoIcal.xml"));
    EXPECT_TRUE(TDirectory::Exists(P("p/ICAL")));
}

TEST(NomsIllegaux, ForbiddenCharactersAreReplaced) {
    EXPECT_EQ(TDirectory::DeleteDirectoryUnauthorizedChar(u"a/b:c"), "a_b_c");
    // The third argument adds characters to the forbidden ones: the final h is replaced in
    // addition to the bar before it, hence the two dashes at the end.
    EXPECT_EQ(TFile::ReplaceIllegalChars(u"a\\b*c?d\"e<f>g|h", u'-', u"h"), "a-b-c-d-e-f-g--");
}

TEST_F(Chemins, FilesAreTestedComparedAndMeasured) {
    Ecrire(P("a.txt"), "contenu");
    Ecrire(P("b.txt"), "contenu");
    // Same length as a.txt and different only in its last byte, so comparing sizes or the
    // beginning is not enough to tell them apart.
    Ecrire(P("c.txt"), "contenU");
    EXPECT_TRUE(TFile::Exists(P("a.txt")));
    // A folder exists as a path but is not a file.
    EXPECT_FALSE(TFile::Exists(m_dir.path()));
    EXPECT_TRUE(TPath::Exists(m_dir.path()));
    EXPECT_TRUE(TFile::SameFile(P("a.txt"), P("b.txt")));
    EXPECT_FALSE(TFile::SameFile(P("a.txt"), P("c.txt")));
    // A missing file raises instead of answering false, which would be confused with a real
    // difference.
    EXPECT_THROW(TFile::SameFile(P("a.txt"), P("absent.txt")), EFOpenError);
    EXPECT_EQ(TFile::GetSize(P("a.txt")), 7);
    // Size and date answer 0 for a missing file, so 0 alone does not prove that an empty file
    // exists.
    EXPECT_EQ(TFile::GetSize(P("absent.txt")), 0);
    EXPECT_EQ(TFile::LastWriteTime(P("absent.txt")), 0);
    // Dates are counted in days, so 1/1440 allows one minute between writing the file and reading
    // the clock.
    EXPECT_NEAR(TFile::LastWriteTime(P("a.txt")), Now(), 1.0 / 1440);
    EXPECT_NEAR(TFile::CreationTime(P("a.txt")), Now(), 1.0 / 1440);
    // Paths written the older way reach the same file.
    EXPECT_TRUE(TFile::Exists(QString(P("a.txt")).replace('/', '\\')));
}

TEST_F(Chemins, ExactFileCaseGivesTheNameAsTheFolderSpellsIt) {
    Ecrire(P("Planning.DAT"), "x");
    // The name is searched without regard to letter case and returned as stored in the folder. The
    // result uses slashes even when the question used backslashes.
    EXPECT_EQ(TFile::ExactFileCase(P("planning.dat")), P("Planning.DAT"));
    EXPECT_EQ(TFile::ExactFileCase(QString(P("PLANNING.dat")).replace('/', '\\')), P("Planning.DAT"));
    EXPECT_EQ(TFile::ExactFileCase(P("autre.dat")), "");
    // A path ending with a separator has no file name to look for, so the answer is empty.
    EXPECT_EQ(TFile::ExactFileCase(m_dir.path() + "/"), "");
}

TEST_F(Chemins, DeletingAFileNeverDeletesAFolderButDeletesALinkToOne) {
    QDir().mkpath(P("d"));
    EXPECT_FALSE(TFile::Delete(P("d")));
    ASSERT_TRUE(QFile::link(P("d"), P("lien")));
    // The link itself is removed, not its target; the next line checks that the folder d has
    // survived.
    EXPECT_TRUE(TFile::Delete(P("lien")));
    EXPECT_TRUE(TDirectory::Exists(P("d")));
    EXPECT_FALSE(TFile::Delete(P("absent")));
}

TEST_F(Chemins, TemporaryNamesAndWritableFolders) {
    // With an extension the name is only composed and no file is created, so another caller could
    // still take it. Without one, below, the file is created at once.
    const QString avec = TFile::NomFichierTemporaire(m_dir.path(), u"orv", u"xml");
    EXPECT_TRUE(avec.endsWith(".xml"));
    EXPECT_TRUE(avec.startsWith(P("orv")));
    EXPECT_FALSE(QFile::exists(avec));
    const QString sans = TFile::NomFichierTemporaire(m_dir.path(), u"orv");
    EXPECT_TRUE(QFile::exists(sans));
    // The previous file still exists, which is what forces this second call to find another name.
    EXPECT_NE(sans, TFile::NomFichierTemporaire(m_dir.path(), u"orv"));

    EXPECT_TRUE(TFile::DroitReelDEcrireDansRepertoire(m_dir.path()));
    EXPECT_FALSE(TFile::DroitReelDEcrireDansRepertoire(P("absent")));
    EXPECT_TRUE(TFile::EstCheminUNC(u"\\\\serveur\\partage"));
    EXPECT_TRUE(TFile::EstCheminUNC(u"//serveur/partage"));
    EXPECT_FALSE(TFile::EstCheminUNC(u"/srv/bases"));
    // These folders end with a slash, so callers can append a file name directly.
    EXPECT_TRUE(CheminDossierTemporaire().endsWith('/'));
    EXPECT_TRUE(DossierApplication().endsWith('/'));
    EXPECT_TRUE(TDirectory::Exists(DossierApplication()));
}

TEST_F(Chemins, CopyKeepsExistingFilesAndSkipsDotFolders) {
    Ecrire(P("src/a.dat"), "nouveau");
    Ecrire(P("src/b.dat"), "b");
    Ecrire(P("src/sous/c.dat"), "c");
    Ecrire(P("src/.cache/d.dat"), "d");
    QDir().mkpath(P("src/vide"));
    Ecrire(P("dst/a.dat"), "ancien");
    int pas = 0;
    // The false argument leaves empty folders out of the copy, and the callback reports progress.
    // The second copy below passes true and no callback, towards a folder that does not exist yet.
    TDirectory::CopyDirectory(P("src"), P("dst"), false, [&] { ++pas; });
    // A file already at the destination wins over the source, even when their contents differ.
    EXPECT_EQ(Lire(P("dst/a.dat")), "ancien");
    EXPECT_EQ(Lire(P("dst/b.dat")), "b");
    EXPECT_EQ(Lire(P("dst/sous/c.dat")), "c");
    // A folder whose name starts with a dot is skipped together with what it contains.
    EXPECT_FALSE(TPath::Exists(P("dst/.cache")));
    EXPECT_FALSE(TPath::Exists(P("dst/vide")));
    EXPECT_EQ(pas, 3);

    TDirectory::CopyDirectory(P("src"), P("dst2"), true);
    EXPECT_TRUE(TDirectory::Exists(P("dst2/vide")));
}

TEST_F(Chemins, FolderListingsCountingAndDeletion) {
    // The tree mixes upper and lower case extensions, a file without extension, hidden entries and
    // a folder whose own name fits the *.dat pattern.
    Ecrire(P("r/a.dat"), "");
    Ecrire(P("r/B.DAT"), "");
    Ecrire(P("r/sans_extension"), "");
    Ecrire(P("r/.cachee"), "");
    Ecrire(P("r/sous.dat/c.dat"), "");
    Ecrire(P("r/.git/d.dat"), "");
    // Passing true stays in the top folder; false also goes down into subfolders. The list is
    // sorted before the comparison because the order of a folder listing is not guaranteed, and
    // upper case sorts first.
    QStringList fichiers = TDirectory::GetFiles(P("r"), u"*.dat", true);
    fichiers.sort();
    EXPECT_EQ(fichiers, QStringList({"B.DAT", "a.dat"}));
    EXPECT_EQ(TDirectory::GetFiles(P("r"), u"*.dat", false).size(), 3);
    EXPECT_EQ(TDirectory::GetDirectories(P("r")), QStringList({"sous.dat"}));
    EXPECT_EQ(TDirectory::FilesCount(P("r")), 4);
    // The last argument has the opposite sense to that of GetFiles: true here goes into
    // subfolders. Four files in the tree fit the pattern but three are counted, in keeping with
    // GetDirectories leaving .git out.
    EXPECT_EQ(TDirectory::AllFilesCount(P("r"), u"*.dat", false), 2);
    EXPECT_EQ(TDirectory::AllFilesCount(P("r"), u"*.dat", true), 3);

    // The pattern applies to folders too: sous.dat fits it and disappears with its contents, while
    // sans_extension stays.
    EXPECT_TRUE(TDirectory::DeleteContent(P("r"), u"*.dat"));
    EXPECT_FALSE(TPath::Exists(P("r/sous.dat")));
    EXPECT_TRUE(TFile::Exists(P("r/sans_extension")));
    // The remaining entries make the plain deletion fail; passing true removes the folder with
    // what is left in it.
    EXPECT_FALSE(TDirectory::Delete(P("r"), false));  // not empty
    EXPECT_TRUE(TDirectory::Delete(P("r"), true));
    EXPECT_FALSE(TPath::Exists(P("r")));

    EXPECT_FALSE(TDirectory::CreateDirectory(u""));
    // Missing parents are created along the way, whereas an empty path is refused.
    EXPECT_TRUE(TDirectory::CreateDirectory(P("x/y/z")));
    EXPECT_TRUE(TDirectory::Exists(P("x/y/z")));
}

TEST_F(Chemins, ReadOnlyIsSetAndClearedOnMatchingFiles) {
    Ecrire(P("ro/a.dat"), "");
    Ecrire(P("ro/sous/b.dat"), "");
    Ecrire(P("ro/c.txt"), "");
    // Reads the permission bit instead of trying to open the file, because a privileged account
    // could write regardless of the bit.
    const auto ecrivable = [](const QString& p) {
        return bool(QFile::permissions(p) & QFileDevice::WriteOwner);
    };
    EXPECT_TRUE(TDirectory::SetReadOnly(P("ro"), true, u"*.*"));
    EXPECT_FALSE(ecrivable(P("ro/a.dat")));
    EXPECT_FALSE(ecrivable(P("ro/sous/b.dat")));
    // Only the names that match are changed, so c.txt keeps the read-only state set by the first
    // call.
    EXPECT_TRUE(TDirectory::SetReadOnly(P("ro"), false, u"*.dat"));
    EXPECT_TRUE(ecrivable(P("ro/a.dat")));
    EXPECT_FALSE(ecrivable(P("ro/c.txt")));
    // Leaves the tree writable before the fixture removes it.
    TDirectory::SetReadOnly(P("ro"), false, u"*.*");
}

TEST_F(Chemins, ListOfFilesFreesOnlyTheStreamsItOwns) {
    // Lives on the stack, so the list must not delete it. It is declared before the list and
    // therefore outlives it.
    QBuffer garde;
    // QPointer becomes null when its object is destroyed, which lets the test see that the list
    // has freed it at the end of the block.
    QPointer<QBuffer> possede = new QBuffer;
    {
        TListeFichiers liste;
        liste.AjouterFichier("a", possede, true);
        liste.AjouterFichier("b", &garde, false);
        EXPECT_EQ(liste.Count(), 2);
        EXPECT_EQ(liste[1].NomFichierComplet, "b");
    }
    EXPECT_TRUE(possede.isNull());
}

TEST(TDisqueInfosLecteur, DrivePartOfOlderPathsAndMountPointOfOthers) {
    EXPECT_EQ(TDisqueInfos(u"C:\\Bases\\x.dat").Lecteur(), "C:");
    EXPECT_EQ(TDisqueInfos(u"\\\\serveur\\partage\\b\\x.dat").Lecteur(), "\\\\serveur\\partage");
    EXPECT_EQ(TDisqueInfos(u"/").Lecteur(), "/");
    QTemporaryDir dir;
    // The path does not exist, so the answer has to come from an existing parent folder. The mount
    // point varies between machines; all that can be checked is that the temporary folder lies
    // under it.
    const QString lecteur = TDisqueInfos(dir.filePath("absent/x.dat")).Lecteur();
    EXPECT_TRUE(dir.path().startsWith(lecteur)) << lecteur.toStdString();
    QString message;
    EXPECT_TRUE(TDisqueInfos(dir.filePath("x.dat")).LeDisqueEstPret(&message));
    EXPECT_EQ(TDisqueInfos(dir.filePath("x.dat")).GetTypeDisque() == DRIVE_NO_ROOT_DIR, false);
}

TEST(LecteurReseau, OneListOfNetworkFileSystemsByMagicNumber) {
    struct Cas {
        const char* nom;
        uint64_t type;
        bool reseau;
    };
    // Values must be compared exactly: 0x01021997 is a network file system while 0x01021994,
    // different in its last digit, is local. FUSE counts as network whatever it serves, since the
    // type alone is looked at.
    const Cas cas[] = {
        {"nfs", 0x6969, true},        {"smb", 0x517B, true},        {"cifs", 0xFF534D42, true},
        {"smb2", 0xFE534D42, true},   {"ncp", 0x564C, true},        {"afs", 0x5346414F, true},
        {"coda", 0x73757245, true},   {"9p", 0x01021997, true},     {"ceph", 0x00C36400, true},
        {"fuse", 0x65735546, true},   {"ext4", 0xEF53, false},      {"xfs", 0x58465342, false},
        {"btrfs", 0x9123683E, false}, {"tmpfs", 0x01021994, false}, {"overlay", 0x794C7630, false},
        {"iso9660", 0x9660, false},   {"proc", 0x9FA0, false},      {"zero", 0, false},
    };
    for (const Cas& c : cas) EXPECT_EQ(EstTypeVolumeReseau(c.type), c.reseau) << c.nom;
}

TEST(TDisqueInfosStatut, ReadinessFollowsTheStatus) {
    EXPECT_TRUE(TDisqueInfos::StatutPret(TDisqueInfos::StatutDeCode(ENOSPC)));  // full, still readable
    EXPECT_EQ(TDisqueInfos::StatutDeCode(ENOSPC), DS_DiskIsFull);
    EXPECT_EQ(TDisqueInfos::StatutDeCode(ENOMEDIUM), DS_NoDiskInDrive);
    EXPECT_FALSE(TDisqueInfos::StatutPret(DS_NoDiskInDrive));
    EXPECT_EQ(TDisqueInfos::StatutDeCode(EROFS), DS_DiskIsWriteProtected);
    EXPECT_EQ(TDisqueInfos::StatutDeCode(ENETUNREACH), DS_NetworkUnReachable);
    // A code with no status of its own falls back to the unknown status, which counts as not ready
    // below.
    EXPECT_EQ(TDisqueInfos::StatutDeCode(EBADF), DS_UnKnown);
    // A missing file or an empty disk still proves that the disk answers, unlike a missing path.
    for (EDiskStatus s : {DS_Success, DS_FileNotFound, DS_DiskHasFiles, DS_DiskIsEmpty})
        EXPECT_TRUE(TDisqueInfos::StatutPret(s));
    for (EDiskStatus s : {DS_UnKnown, DS_PathNotFound, DS_DiskIsUnAccessible, DS_DiskIsCorrupted})
        EXPECT_FALSE(TDisqueInfos::StatutPret(s));
}

TEST_F(Chemins, EmptyAndMissingDrivesAreDescribed) {
    QDir().mkpath(P("vide"));
    QString message;
    EXPECT_EQ(TDisqueInfos::GetStatutDisque(P("vide"), true, &message), DS_DiskIsEmpty);
    // The message is the system's text for the error followed by the folder in brackets, with a
    // slash added at its end. An empty folder is described as missing data yet remains ready.
    EXPECT_EQ(message, QString::fromLocal8Bit(std::strerror(ENODATA)) + " (" + P("vide") + "/)");
    EXPECT_TRUE(TDisqueInfos::LeDisqueEstPret(P("vide"), true));

    EXPECT_EQ(TDisqueInfos::GetStatutDisque(P("absent"), true, &message), DS_PathNotFound);
    EXPECT_FALSE(TDisqueInfos::LeDisqueEstPret(u"Q:", true, &message));
    EXPECT_TRUE(message.endsWith(" (Q:/)"));

    Ecrire(P("plein/x"), "");
    // A marker to detect writing: when the disk has files the message is left untouched, so
    // callers must not read it as the result of this call.
    message = "inchangé";
    EXPECT_EQ(TDisqueInfos::GetStatutDisque(P("plein"), true, &message), DS_DiskHasFiles);
    EXPECT_EQ(message, "inchangé");
}

// The file utilities ask the current file system for everything: one that fails the first
// step on the folder makes each answer its failure, as an unreadable disk would.
TEST_F(Chemins, EveryQueryAsksTheCurrentFileSystem) {
    Ecrire(P("a.txt"), "abc");
    Ecrire(P("sous/b.txt"), "b");
    struct Cas {
        const char* nom;
        std::function<bool()> reussit;  // true as the system answers
    };
    // The order matters. Every query runs again on the real file system, so TFile::Delete really
    // removes a.txt there and must come after the queries that need it.
    const Cas cas[] = {
        {"TPath::Exists", [&] { return TPath::Exists(P("a.txt")); }},
        {"TFile::Exists", [&] { return TFile::Exists(P("a.txt")); }},
        {"TFile::GetSize", [&] { return TFile::GetSize(P("a.txt")) == 3; }},
        {"TFile::LastWriteTime", [&] { return TFile::LastWriteTime(P("a.txt")) > 0; }},
        {"TDirectory::Exists", [&] { return TDirectory::Exists(P("sous")); }},
        {"TDirectory::GetFiles",
         [&] { return TDirectory::GetFiles(m_dir.path(), u"*.txt", true).size() == 1; }},
        {"TDirectory::GetDirectories", [&] { return TDirectory::GetDirectories(m_dir.path()).size() == 1; }},
        {"TFile::ExactFileCase", [&] { return !TFile::ExactFileCase(P("A.TXT")).isEmpty(); }},
        {"TFile::Delete", [&] { return TFile::Delete(P("a.txt")); }},
        {"TFile::NomFichierTemporaire",
         [&] { return !TFile::NomFichierTemporaire(m_dir.path(), u"t").isEmpty(); }},
        {"TFile::DroitReelDEcrireDansRepertoire",
         [&] { return TFile::DroitReelDEcrireDansRepertoire(m_dir.path()); }},
    };
    for (const Cas& c : cas) {
        {
            // The value 1 makes the very first step on the folder fail. The replacement is
            // declared after the file system it installs, so it is destroyed first and never
            // refers to a dead object.
            test::SystemeFichiersPasAPas pas(m_dir.path(), 1);
            platform::SystemeFichiersRemplace remplace(pas);
            EXPECT_FALSE(c.reussit()) << c.nom;
            // Shows that the query reached the replaced file system; a false answer alone could
            // have another cause.
            EXPECT_TRUE(pas.EchecAtteint()) << c.nom;
        }
        // With the real file system back, the same query succeeds, so the failure came from the
        // replacement and changed nothing on disk.
        EXPECT_TRUE(c.reussit()) << c.nom;
    }
}

TEST(TPathExtension, IsTheLastDotOfTheFileNameAndWhatFollows) {
    // Only the last dot of the file name counts, and joining both parts gives the name back:
    // base.tar and .gz. Dots in folders are ignored.
    EXPECT_EQ(TPath::Extension(u"/srv/v1.2/base.tar.gz"), ".gz");
    EXPECT_EQ(TPath::Extension(u"C:\\v1.2\\base"), "");
    // A name that starts with its only dot is entirely extension, which leaves an empty name on
    // the other side.
    EXPECT_EQ(TPath::Extension(u"/home/.bashrc"), ".bashrc");
    EXPECT_EQ(TPath::Extension(u"x."), ".");
    EXPECT_EQ(TPath::NomSansDerniereExtension(u"/srv/v1.2/base.tar.gz"), "base.tar");
    EXPECT_EQ(TPath::NomSansDerniereExtension(u"C:\\v1.2\\base"), "base");
    EXPECT_EQ(TPath::NomSansDerniereExtension(u"/home/.bashrc"), "");
    EXPECT_EQ(TPath::NomSansDerniereExtension(u"x."), "x");
}

}  // namespace
}  // namespace orv
