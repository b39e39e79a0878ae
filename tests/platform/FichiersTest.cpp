#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <future>

#include "platform/Fichiers.h"
#include "platform/FichiersSousDossier.h"
#include "platform/FluxFichier.h"
#include "support/SystemeFichiersDefaillant.h"

using namespace orv::platform;

namespace {

class Fichiers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FDossier.isValid()); }

    QString Chemin(const QString& nom) const { return FDossier.filePath(nom); }
    void Ecrire(const QString& nom, const QByteArray& octets, QFile::Permissions droits = {}) {
        QFile f(Chemin(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.close();
        if (droits) {
            ASSERT_TRUE(f.setPermissions(droits));
        }
    }

    QTemporaryDir FDossier;
};

TEST_F(Fichiers, StateFollowsLinksAndTellsWhatIsMissing) {
    Ecrire(u"a"_qs, "12345");
    ASSERT_TRUE(QFile::link(Chemin(u"a"_qs), Chemin(u"lien"_qs)));
    EtatChemin etat;
    ASSERT_TRUE(LireEtat(Chemin(u"a"_qs), etat));
    EXPECT_EQ(etat.Taille, 5);
    EXPECT_FALSE(etat.EstDossier);
    EXPECT_FALSE(etat.EstLien);
    EXPECT_EQ(etat.Proprietaire, ::geteuid());

    ASSERT_TRUE(LireEtat(Chemin(u"lien"_qs), etat));
    EXPECT_TRUE(etat.EstLien);
    EXPECT_EQ(etat.Taille, 5);

    ASSERT_TRUE(LireEtat(FDossier.path(), etat));
    EXPECT_TRUE(etat.EstDossier);

    int erreur = 0;
    EXPECT_FALSE(LireEtat(Chemin(u"absent"_qs), etat, &erreur));
    EXPECT_EQ(erreur, ENOENT);
    ASSERT_TRUE(QFile::link(Chemin(u"absent"_qs), Chemin(u"pendant"_qs)));
    EXPECT_FALSE(LireEtat(Chemin(u"pendant"_qs), etat, &erreur));
    EXPECT_EQ(erreur, ENOENT);

    EtatVolume volume;
    EXPECT_TRUE(LireEtatVolume(FDossier.path(), volume));
    EXPECT_NE(volume.Type, 0u);
    EXPECT_FALSE(LireEtatVolume(Chemin(u"absent"_qs), volume, &erreur));
    EXPECT_EQ(erreur, ENOENT);
}

TEST_F(Fichiers, ListingLeavesOutDotsAndStopsAtItsMaximum) {
    QStringList noms;
    EXPECT_EQ(ListerDossier(FDossier.path(), noms), 0);
    EXPECT_TRUE(noms.isEmpty());

    for (const QString& n : {u"x"_qs, u".cache"_qs, u"é"_qs}) Ecrire(n, "");
    ASSERT_TRUE(QDir(FDossier.path()).mkdir(u"sous"_qs));
    EXPECT_EQ(ListerDossier(FDossier.path(), noms), 0);
    std::sort(noms.begin(), noms.end());
    EXPECT_EQ(noms, (QStringList{u".cache"_qs, u"sous"_qs, u"x"_qs, u"é"_qs}));

    noms.clear();
    EXPECT_EQ(ListerDossier(FDossier.path(), noms, 1), 0);
    EXPECT_EQ(noms.size(), 1);

    noms.clear();
    EXPECT_EQ(ListerDossier(Chemin(u"absent"_qs), noms), ENOENT);
    EXPECT_EQ(ListerDossier(Chemin(u"x"_qs), noms), ENOTDIR);
}

TEST_F(Fichiers, RemovingALinkLeavesItsTarget) {
    Ecrire(u"a"_qs, "1");
    ASSERT_TRUE(QFile::link(Chemin(u"a"_qs), Chemin(u"lien"_qs)));
    EXPECT_TRUE(SupprimerNom(Chemin(u"lien"_qs)));
    EXPECT_TRUE(QFile::exists(Chemin(u"a"_qs)));
    int erreur = 0;
    EXPECT_FALSE(SupprimerNom(Chemin(u"lien"_qs), &erreur));
    EXPECT_EQ(erreur, ENOENT);
}

TEST_F(Fichiers, AFileOpenedBeneathAFolderNeverLeavesIt) {
    ASSERT_TRUE(QDir().mkpath(Chemin(u"dossier/sous"_qs)));
    Ecrire(u"dossier/sous/a"_qs, "dedans");
    Ecrire(u"dehors"_qs, "dehors");
    ASSERT_TRUE(QFile::link(u"sous/a"_qs, Chemin(u"dossier/relatif"_qs)));
    ASSERT_TRUE(QFile::link(Chemin(u"dossier/sous/a"_qs), Chemin(u"dossier/absolu"_qs)));
    ASSERT_TRUE(QFile::link(u"../dehors"_qs, Chemin(u"dossier/sortant"_qs)));
    SystemeFichiers& fs = SystemeFichiers::Courant();
    int erreur = 0;
    const int dossier = OuvrirDossier(Chemin(u"dossier"_qs), erreur);
    ASSERT_GE(dossier, 0) << erreur;
    struct Cas {
        const char* Nom;
        QString Relatif;
        int Erreur;  // 0: opened, reads "dedans"
    };
    for (const Cas& c :
         {Cas{"plain", u"sous/a"_qs, 0}, Cas{"down and up inside", u"sous/../sous/a"_qs, 0},
          Cas{"relative link inside", u"relatif"_qs, 0},
          Cas{"absolute link, even inside", u"absolu"_qs, EXDEV},
          Cas{"link leading out", u"sortant"_qs, EXDEV}, Cas{"up out of the folder", u"../dehors"_qs, EXDEV},
          Cas{"absolute path", Chemin(u"dehors"_qs), EXDEV}, Cas{"missing", u"sous/b"_qs, ENOENT}}) {
        const int fd = OuvrirLectureSous(dossier, c.Relatif, erreur);
        if (c.Erreur) {
            EXPECT_LT(fd, 0) << c.Nom;
            EXPECT_EQ(erreur, c.Erreur) << c.Nom;
            continue;
        }
        ASSERT_GE(fd, 0) << c.Nom << ": " << erreur;
        char octets[16] = {};
        EXPECT_EQ(fs.Lire(fd, octets, sizeof octets), 6) << c.Nom;
        EXPECT_EQ(QByteArray(octets), "dedans") << c.Nom;
        EXPECT_TRUE(fs.Fermer(fd));
    }
    EXPECT_TRUE(fs.Fermer(dossier));
}

TEST_F(Fichiers, OthersCanChangeWhatTheyOwnOrMayWrite) {
    using P = QFileDevice::Permission;
    struct Cas {
        QFile::Permissions droits;
        bool modifiable;
    };
    const Cas cas[] = {
        {P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther, false},
        {P::ReadOwner | P::WriteOwner | P::ReadOther | P::WriteOther, true},
        // The group is our own: its members are trusted as we are.
        {P::ReadOwner | P::WriteOwner | P::ReadGroup | P::WriteGroup, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(int(c.droits));
        Ecrire(u"f"_qs, "", c.droits);
        EXPECT_EQ(ModifiableParAutrui(Chemin(u"f"_qs)), c.modifiable);
    }
    EXPECT_TRUE(ModifiableParAutrui(Chemin(u"absent"_qs)));
    // Owned by root and writable by nobody else.
    EXPECT_FALSE(ModifiableParAutrui(u"/"_qs));
}

TEST_F(Fichiers, DescriptorsReadWriteSizeAndRenameOverTheTarget) {
    SystemeFichiers& s = SystemeFichiers::Courant();
    int erreur = 0;
    const int fd = s.Creer(Chemin(u"neuf"_qs), 0640, erreur);
    ASSERT_GE(fd, 0) << erreur;
    EXPECT_EQ(s.Ecrire(fd, "abcdef", 6), 6);
    EXPECT_EQ(s.Taille(fd), 6);
    EXPECT_TRUE(s.Tronquer(fd, 4));
    EXPECT_EQ(s.Deplacer(fd, 0, OrigineDeplacement::Fin), 4);
    char tampon[8];
    // Written only: a read fails, and says so rather than answering the end of the file.
    EXPECT_EQ(s.Lire(fd, tampon, sizeof tampon), -1);
    EXPECT_TRUE(s.Synchroniser(fd));
    EXPECT_TRUE(s.Fermer(fd));
    EXPECT_EQ(s.Taille(fd), -1);

    Ecrire(u"ancien"_qs, "ancien");
    ASSERT_TRUE(s.Renommer(Chemin(u"neuf"_qs), Chemin(u"ancien"_qs), erreur));
    EXPECT_TRUE(s.SynchroniserDossier(FDossier.path()));
    EXPECT_FALSE(QFile::exists(Chemin(u"neuf"_qs)));
    const int lu = s.OuvrirLecture(Chemin(u"ancien"_qs), erreur);
    ASSERT_GE(lu, 0);
    EXPECT_EQ(s.Lire(lu, tampon, sizeof tampon), 4);
    EXPECT_EQ(QByteArray(tampon, 4), "abcd");
    EXPECT_EQ(s.Lire(lu, tampon, sizeof tampon), 0);
    s.Fermer(lu);

    EXPECT_FALSE(s.Renommer(Chemin(u"neuf"_qs), Chemin(u"ancien"_qs), erreur));
    EXPECT_EQ(erreur, ENOENT);
    EXPECT_LT(s.OuvrirLecture(Chemin(u"neuf"_qs), erreur), 0);
    EXPECT_EQ(erreur, ENOENT);
    EXPECT_FALSE(s.SynchroniserDossier(Chemin(u"absent"_qs)));
}

TEST_F(Fichiers, AReplacementServesUntilItsScopeEnds) {
    SystemeFichiers* systeme = &SystemeFichiers::Courant();
    orv::test::SystemeFichiersDefaillant defaillant(
        orv::test::SystemeFichiersDefaillant::Operation::Renommage, 1);
    {
        SystemeFichiersRemplace remplace(defaillant);
        EXPECT_EQ(&SystemeFichiers::Courant(), &defaillant);
        Ecrire(u"a"_qs, "1");
        int erreur = 0;
        EXPECT_FALSE(SystemeFichiers::Courant().Renommer(Chemin(u"a"_qs), Chemin(u"b"_qs), erreur));
        EXPECT_EQ(erreur, EIO);
        EXPECT_TRUE(QFile::exists(Chemin(u"a"_qs)));
        EXPECT_TRUE(SystemeFichiers::Courant().Renommer(Chemin(u"a"_qs), Chemin(u"b"_qs), erreur));
    }
    EXPECT_EQ(&SystemeFichiers::Courant(), systeme);
}

}  // namespace

// A replaced file keeps its permission bits, a new one gets those asked less the umask;
// a copy carries the source's bits and bytes; folders already there are no failure.
TEST(SystemeFichiersAjouts, ReplacingCopyingAndFoldersKeepWhatTheSystemCallsWould) {
    QTemporaryDir dossier;
    SystemeFichiers& fs = SystemeFichiers::Courant();
    const QString cible = dossier.filePath(QStringLiteral("cible"));
    int erreur = -1;
    ASSERT_TRUE(fs.EcrireEnRemplacant(cible, "un", 2, 0666, erreur));
    const mode_t masque = ::umask(0);
    ::umask(masque);
    EtatChemin etat;
    ASSERT_TRUE(LireEtat(cible, etat));
    EXPECT_EQ(etat.Mode & 0777, 0666u & ~masque);
    ASSERT_TRUE(QFile::setPermissions(cible, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(fs.EcrireEnRemplacant(cible, "deux", 4, 0666, erreur));
    ASSERT_TRUE(LireEtat(cible, etat));
    EXPECT_EQ(etat.Mode & 0777, 0600u);
    QByteArray octets;
    ASSERT_TRUE(fs.LireTout(cible, octets, erreur));
    EXPECT_EQ(octets, QByteArray("deux"));

    const QString copie = dossier.filePath(QStringLiteral("copie"));
    ASSERT_TRUE(fs.Copier(cible, copie, erreur));
    ASSERT_TRUE(fs.LireTout(copie, octets, erreur));
    EXPECT_EQ(octets, QByteArray("deux"));
    ASSERT_TRUE(LireEtat(copie, etat));
    EXPECT_EQ(etat.Mode & 0777, 0600u);
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    const QString sous = dossier.filePath(QStringLiteral("sous"));
    EXPECT_TRUE(fs.CreerDossier(sous, 0777, erreur));
    EXPECT_TRUE(fs.CreerDossier(sous, 0777, erreur));
    EXPECT_FALSE(fs.CreerDossier(cible, 0777, erreur));
    EXPECT_EQ(erreur, EEXIST);
    EXPECT_TRUE(fs.SupprimerDossier(sous, erreur));
    EXPECT_TRUE(fs.Supprimer(copie, erreur));
    EXPECT_FALSE(fs.LireTout(copie, octets, erreur));
    EXPECT_EQ(erreur, ENOENT);
}

// A group of replacements leaves every former file whole until it is put in place, flushes
// the volume once for all of them, and on a failed rename keeps those before it and the
// former files after it, with no temporary left behind.
TEST(SystemeFichiersAjouts, AGroupOfReplacementsGoesInPlaceTogetherWithOneFlush) {
    QTemporaryDir dossier;
    const QStringList noms{u"a.ics"_qs, u"b.ics"_qs, u"c.ics"_qs};
    const auto contenus = [&] {
        QStringList textes;
        for (const QString& nom : noms) {
            QFile f(dossier.filePath(nom));
            textes << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : u"-"_qs);
        }
        return textes.join(u' ');
    };
    const auto remplir = [&](RemplacementsGroupes& lot, const char* texte) {
        int erreur = 0;
        for (const QString& nom : noms)
            ASSERT_TRUE(lot.Ajouter(dossier.filePath(nom), texte, 1, 0644, erreur));
    };
    {
        test::SystemeFichiersDefaillant compteur(test::SystemeFichiersDefaillant::Operation::Synchronisation,
                                                 0);
        RemplacementsGroupes lot(compteur);
        remplir(lot, "1");
        EXPECT_EQ(contenus(), u"- - -"_qs);
        int erreur = -1;
        ASSERT_TRUE(lot.Valider(erreur));
        EXPECT_EQ(erreur, 0);
        // One flush of the volume and one of the folder, whatever the number of files.
        EXPECT_EQ(compteur.Nombre(test::SystemeFichiersDefaillant::Operation::Synchronisation), 2);
    }
    EXPECT_EQ(contenus(), u"1 1 1"_qs);
    {
        test::SystemeFichiersDefaillant defaillant(test::SystemeFichiersDefaillant::Operation::Renommage, 2);
        RemplacementsGroupes lot(defaillant);
        remplir(lot, "2");
        int erreur = 0;
        QString echec;
        EXPECT_FALSE(lot.Valider(erreur, &echec));
        EXPECT_EQ(erreur, EIO);
        EXPECT_EQ(echec, dossier.filePath(u"b.ics"_qs));
    }
    EXPECT_EQ(contenus(), u"2 1 1"_qs);
    {
        test::SystemeFichiersDefaillant defaillant(
            test::SystemeFichiersDefaillant::Operation::Synchronisation, 1);
        RemplacementsGroupes lot(defaillant);
        remplir(lot, "3");
        int erreur = 0;
        EXPECT_FALSE(lot.Valider(erreur));
    }
    {
        RemplacementsGroupes abandonne;
        remplir(abandonne, "4");
    }
    EXPECT_EQ(contenus(), u"2 1 1"_qs);
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// An append lands whole at the end, or not at all: a write that stops short is cut back.
TEST(SystemeFichiersAjouts, AnAppendLandsWholeOrLeavesTheFileAsItWas) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("journal"));
    int erreur = 0;
    int64_t fin = -2;
    int fd = SystemeFichiers::Courant().OuvrirOuCreer(chemin, 0600, erreur);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(SystemeFichiers::Courant().AjouterEnFin(fd, "ligne 1\n", 8, fin));
    EXPECT_EQ(fin, 0);
    EXPECT_TRUE(SystemeFichiers::Courant().AjouterEnFin(fd, "ligne 2\n", 8, fin));
    EXPECT_EQ(fin, 8);
    {
        test::SystemeFichiersDefaillant defaillant(test::SystemeFichiersDefaillant::Operation::Ecriture, 1);
        const SystemeFichiersRemplace remplace(defaillant);
        EXPECT_FALSE(SystemeFichiers::Courant().AjouterEnFin(fd, "ligne 3\n", 8, fin));
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(fin, 16);
    }
    ASSERT_TRUE(SystemeFichiers::Courant().Fermer(fd));
    QByteArray octets;
    ASSERT_TRUE(SystemeFichiers::Courant().LireTout(chemin, octets, erreur));
    EXPECT_EQ(octets, QByteArray("ligne 1\nligne 2\n"));
}

// The state the replaceable file system answers carries the times, a new file is never one
// that exists, and the permission bits of a path are those of what it names.
TEST(SystemeFichiersAjouts, StateTimesNewFilesAndPermissionsByPath) {
    QTemporaryDir dossier;
    SystemeFichiers& fs = SystemeFichiers::Courant();
    const QString a = dossier.filePath(QStringLiteral("a"));
    int erreur = -1;
    const int fd = fs.CreerNouveau(a, 0644, erreur);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(fs.Ecrire(fd, "abc", 3), 3);
    EXPECT_TRUE(fs.Fermer(fd));
    EXPECT_LT(fs.CreerNouveau(a, 0644, erreur), 0);
    EXPECT_EQ(erreur, EEXIST);

    const QDateTime autrefois = QDateTime::fromSecsSinceEpoch(1000000000, Qt::UTC);
    {
        QFile f(a);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(autrefois, QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QFile::link(a, dossier.filePath(QStringLiteral("lien"))));
    EtatChemin etat;
    ASSERT_TRUE(fs.Etat(dossier.filePath(QStringLiteral("lien")), etat, erreur));
    EXPECT_EQ(erreur, 0);
    EXPECT_TRUE(etat.EstLien);
    EXPECT_EQ(etat.Taille, 3);
    EXPECT_EQ(etat.Modification, autrefois.toMSecsSinceEpoch());
    // Where the file system keeps a birth time, it is now's, not the content's.
    if (etat.Creation) EXPECT_GT(etat.Creation, etat.Modification);

    ASSERT_TRUE(fs.ChangerPermissionsChemin(dossier.filePath(QStringLiteral("lien")), 0400, erreur));
    ASSERT_TRUE(fs.Etat(a, etat, erreur));
    EXPECT_EQ(etat.Mode & 0777, 0400u);
    EXPECT_FALSE(fs.ChangerPermissionsChemin(dossier.filePath(QStringLiteral("absent")), 0600, erreur));
    EXPECT_EQ(erreur, ENOENT);
    EXPECT_FALSE(fs.Etat(dossier.filePath(QStringLiteral("absent")), etat, erreur));
    EXPECT_EQ(erreur, ENOENT);
}

TEST(CheminsSysteme, AbsolutePathsTemporaryFolderAndProgram) {
    const QString courant = DossierCourant();
    ASSERT_TRUE(courant.startsWith(u'/'));
    EXPECT_EQ(CheminAbsolu(QStringLiteral("a/./b/../c")), courant + QStringLiteral("/a/c"));
    EXPECT_EQ(CheminAbsolu(QStringLiteral("/x//y/")), QStringLiteral("/x/y"));
    EXPECT_EQ(CheminAbsolu(QString()), QString());

    const QByteArray tmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/var/tmp/");
    EXPECT_EQ(DossierTemporaire(), QStringLiteral("/var/tmp"));
    qunsetenv("TMPDIR");
    EXPECT_EQ(DossierTemporaire(), QStringLiteral("/tmp"));
    if (!tmpdir.isNull()) qputenv("TMPDIR", tmpdir);

    const QString programme = CheminExecutable();
    EXPECT_TRUE(programme.endsWith(QStringLiteral("/test_platform"))) << programme.toStdString();
}

// The file as a QIODevice opens as QFile would and reaches the disk only through the
// current file system: a failing write shows in its answer, and what was written is there.
TEST(FluxFichier, OpensAsQFileWouldAndWritesThroughTheCurrentFileSystem) {
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("f"));
    auto contenu = [&] {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    };
    {
        FluxFichier f(chemin);
        EXPECT_FALSE(f.Ouvrir(QIODevice::ReadOnly));
        EXPECT_EQ(f.Erreur(), ENOENT);
        EXPECT_FALSE(f.Ouvrir(QIODevice::ReadWrite | QIODevice::ExistingOnly));
        EXPECT_EQ(contenu(), "<absent>");
        ASSERT_TRUE(f.Ouvrir(QIODevice::WriteOnly, 0600));
        EXPECT_EQ(f.write("0123456789"), 10);
    }
    EXPECT_EQ(QFile::permissions(chemin) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    struct Cas {
        const char* nom;
        QIODevice::OpenMode mode;
        QByteArray attendu;  // after "ab" is written
    };
    const Cas cas[] = {
        {"read and write keeps the bytes", QIODevice::ReadWrite, "ab23456789"},
        {"write alone empties", QIODevice::WriteOnly, "ab"},
        {"truncate empties", QIODevice::ReadWrite | QIODevice::Truncate, "ab"},
        {"append writes at the end", QIODevice::WriteOnly | QIODevice::Append, "0123456789ab"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        {
            QFile f(chemin);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("0123456789");
        }
        FluxFichier f(chemin);
        ASSERT_TRUE(f.Ouvrir(c.mode));
        EXPECT_EQ(f.write("ab"), 2);
        EXPECT_EQ(contenu(), c.attendu);  // unbuffered: on disk at once
    }

    FluxFichier f(chemin);
    ASSERT_TRUE(f.Ouvrir(QIODevice::ReadWrite));
    EXPECT_EQ(f.size(), 12);
    ASSERT_TRUE(f.seek(10));
    EXPECT_EQ(f.readAll(), "ab");
    ASSERT_TRUE(f.Redimensionner(4));
    EXPECT_EQ(f.pos(), 4);
    EXPECT_EQ(contenu(), "0123");
    EXPECT_FALSE(f.Ouvrir(QIODevice::ReadOnly));  // already open

    orv::test::SystemeFichiersDefaillant plein(orv::test::SystemeFichiersDefaillant::Operation::Ecriture, 1);
    SystemeFichiersRemplace remplace(plein);
    EXPECT_EQ(f.write("wxyz"), 2);  // half, as a full disk
    EXPECT_EQ(f.Erreur(), ENOSPC);
    EXPECT_EQ(contenu(), "0123wx");
    EXPECT_FALSE(f.TexteErreur().isEmpty());
}

// What a folder or a setting names is read only when it is a regular file, and finding out
// never waits: a named pipe with no writer would hold the open until one came.
TEST_F(Fichiers, ReadingOpensOnlyRegularFilesAndNeverWaits) {
    Ecrire(u"ordinaire"_qs, "abc");
    ASSERT_EQ(::mkfifo(Chemin(u"tube"_qs).toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir(FDossier.path()).mkdir(u"dossier"_qs));
    ASSERT_TRUE(QFile::link(Chemin(u"tube"_qs), Chemin(u"lienTube"_qs)));
    struct Cas {
        const char* Nom;
        int Erreur;  // 0: opens
    };
    const Cas cas[] = {{"ordinaire", 0},
                       {"tube", cErreurPasFichierOrdinaire},
                       {"lienTube", cErreurPasFichierOrdinaire},
                       {"dossier", EISDIR},
                       {"absent", ENOENT}};
    SystemeFichiers& s = SystemeFichiers::Courant();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        const QString chemin = Chemin(QString::fromLatin1(c.Nom));
        // Bounded: should the open wait, a writer comes and the case fails.
        auto ouverture = std::async(std::launch::async, [&] {
            int erreur = 0;
            const int fd = s.OuvrirLecture(chemin, erreur);
            if (fd >= 0) s.Fermer(fd);
            return std::pair{fd >= 0, erreur};
        });
        if (ouverture.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            const int ecrivain = ::open(chemin.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
            ouverture.wait();
            if (ecrivain >= 0) ::close(ecrivain);
            ADD_FAILURE() << "the open waited";
            continue;
        }
        const auto [ouvert, erreur] = ouverture.get();
        EXPECT_EQ(ouvert, c.Erreur == 0);
        EXPECT_EQ(erreur, c.Erreur);
    }
    // Every whole-file read and every read stream take the same path.
    QByteArray octets;
    int erreur = 0;
    EXPECT_TRUE(s.LireTout(Chemin(u"ordinaire"_qs), octets, erreur));
    EXPECT_EQ(octets, "abc");
    EXPECT_FALSE(s.LireTout(Chemin(u"tube"_qs), octets, erreur));
    EXPECT_EQ(erreur, cErreurPasFichierOrdinaire);
    FluxFichier flux(Chemin(u"tube"_qs));
    EXPECT_FALSE(flux.Ouvrir(QIODevice::ReadOnly));
    EXPECT_EQ(flux.Erreur(), cErreurPasFichierOrdinaire);
}
