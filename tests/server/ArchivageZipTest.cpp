#include <gtest/gtest.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>

#include "platform/FichierPartage.h"
#include "platform/Fichiers.h"
#include "platform/Zip.h"
#include "server/ArchivageZip.h"
#include "server/CompresseurZip.h"
#include "support/ArchivesZipEssai.h"
#include "support/BaseServieVide.h"

namespace orv {
namespace {

TEST(NomsArchivesZip, NamesOfArchivesBasesAndRestoredItems) {
    const struct {
        const char* Nom;
        const char* Attendu;
    } archives[] = {{"/b/Ecole", "/b/Ecole.zip"},
                    {"/b/Ecole.Zip", "/b/Ecole.Zip"},
                    {"/b/Ecole.ZIP", "/b/Ecole.ZIP"},
                    {"/b/Ecole(orv)", "/b/Ecole(orv).zip"},
                    {"/b/Ecole.orv", "/b/Ecole.orv.zip"}};
    for (const auto& c : archives)
        EXPECT_EQ(TCompresseurZipServeur::NomAvecExtensionZip(c.Nom), c.Attendu) << c.Nom;
    EXPECT_EQ(TModuleZip::NomBaseRestauree("D:/Bases/Ecole(orv).zip", ".orv"),
              "D:/Bases/Ecole(orv)_Archive.orv");

    // Only the leading stem of the base's own files and of its document folder changes.
    const struct {
        const char* Stocke;
        const char* Source;
        const char* Cible;
        const char* Attendu;
    } noms[] = {
        {"Ecole.orv", "Ecole", "Ecole2", "Ecole2.orv"},
        {"Ecole.ini", "Ecole", "Ecole2", "Ecole2.ini"},
        {"Ecole/DocJoint/Ecole_plan.pdf", "Ecole", "Ecole2", "Ecole2/DocJoint/Ecole_plan.pdf"},
        {"Ecole_plan.pdf", "Ecole", "Ecole2", "Ecole_plan.pdf"},
        {"Ecole.v2.orv", "Ecole", "Ecole2", "Ecole.v2.orv"},
        {"ecole.orv", "Ecole", "Ecole2", "ecole.orv"},
        {"Photos/Photos/a.jpg", "Photos", "Lycee", "Lycee/Photos/a.jpg"},
        {"e/LettreType/e.doc", "e", "X", "X/LettreType/e.doc"},
        {"LettreType/modele.doc", "e", "X", "LettreType/modele.doc"},
        {"Ecole\\Photos\\p.jpg", "Ecole", "E2", "E2\\Photos\\p.jpg"},
        {"Ecole.orv", "", "Ecole2", "Ecole.orv"},
    };
    for (const auto& c : noms)
        EXPECT_EQ(TModuleZip::NomRestaure(c.Stocke, c.Source, c.Cible), c.Attendu) << c.Stocke;
}

class ArchivageZip : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDossier.isValid());
        for (const char* f : {"Ecole.orv", "Ecole.ini", "Ecole.bak", "Ecole.sem", "Autre.orv",
                              "Ecole_plan.pdf", "Ecole/DocJoint/Ecole_plan.pdf",
                              "Ecole/DocJoint/sous/annexe.txt", "Ecole/LettreType/modele.doc",
                              "Ecole/LettreExp/envoi.doc", "Ecole/Photos/p.jpg", "Ecole/Autres/x.txt"})
            Ecrire(f, QByteArray("contenu de ") + f);
    }
    QString Chemin(const QString& nom) const { return FDossier.filePath(nom); }
    void Ecrire(const QString& nom, const QByteArray& octets) {
        int erreur = 0;
        auto& fs = platform::SystemeFichiers::Courant();
        const QString chemin = Chemin(nom);
        ASSERT_TRUE(fs.CreerDossiers(chemin.left(chemin.lastIndexOf(u'/')), 0700, erreur));
        ASSERT_TRUE(fs.EcrireEnRemplacant(chemin, octets.constData(), octets.size(), 0600, erreur));
    }
    QByteArray Lire(const QString& nom) {
        QByteArray octets;
        int erreur = 0;
        platform::SystemeFichiers::Courant().LireTout(Chemin(nom), octets, erreur);
        return octets;
    }
    QStringList Noms(const QString& archive) {
        platform::TLectureZip lecture;
        QString erreur;
        EXPECT_TRUE(lecture.Ouvrir(Chemin(archive), erreur)) << erreur.toStdString();
        QStringList noms;
        for (const auto& e : lecture.Elements()) noms << e.Nom;
        noms.sort();
        return noms;
    }
    // Every name under the folder, files and folders, sorted.
    QStringList Arbre(const QString& dossier) {
        QStringList noms;
        std::vector<platform::EntreeDossier> entrees;
        platform::SystemeFichiers::Courant().Lister(Chemin(dossier), entrees);
        for (const auto& e : entrees) {
            noms << e.Nom;
            if (e.Genre == platform::GenreEntreeDossier::Dossier)
                for (const QString& n : Arbre(dossier + '/' + e.Nom)) noms << e.Nom + '/' + n;
        }
        noms.sort();
        return noms;
    }
    QTemporaryDir FDossier;
};

TEST_F(ArchivageZip, TheOptionsPickTheDocumentFolders) {
    const QStringList base = {"Ecole.ini", "Ecole.orv"};
    const struct {
        TOptionsZip Options;
        QStringList Documents;
    } cas[] = {
        {{true, true, true, true},
         {"Ecole/DocJoint/Ecole_plan.pdf", "Ecole/DocJoint/sous/annexe.txt", "Ecole/LettreExp/envoi.doc",
          "Ecole/LettreType/modele.doc", "Ecole/Photos/p.jpg"}},
        {{false, false, false, false}, {}},
        {{false, false, false, true}, {"Ecole/Photos/p.jpg"}},
        {{false, true, true, false}, {"Ecole/LettreExp/envoi.doc", "Ecole/LettreType/modele.doc"}},
    };
    int i = 0;
    for (const auto& c : cas) {
        const QString archive = QStringLiteral("a%1.zip").arg(i++);
        QString erreur;
        ASSERT_TRUE(TModuleZip::Compacter(nullptr, Chemin("Ecole.orv"), c.Options, Chemin(archive), erreur))
            << erreur.toStdString();
        QStringList attendus = base + c.Documents;
        attendus.sort();
        EXPECT_EQ(Noms(archive), attendus) << i;
    }
    // Without a document folder the options change nothing.
    QString erreur;
    ASSERT_TRUE(TModuleZip::Compacter(nullptr, Chemin("Autre.orv"), {}, Chemin("autre"), erreur));
    EXPECT_EQ(Noms("autre.zip"), QStringList{"Autre.orv"});
    EXPECT_EQ(TModuleZip::ExtensionBaseArchivee(Chemin("autre.zip")), ".orv");
}

// The open base gives its file from what it holds open; its working files stay out.
TEST(ArchivageZipBaseOuverte, TheOpenBaseIsArchivedFromItsOpenFile) {
    test::TBaseServieVide s;
    ASSERT_NO_FATAL_FAILURE(s.Creer());
    const QString base = s.Dossier.filePath("Planning.orv");
    int erreur = 0;
    auto& fs = platform::SystemeFichiers::Courant();
    ASSERT_TRUE(fs.EcrireEnRemplacant(s.Dossier.filePath("Planning.bak"), "b", 1, 0600, erreur));
    ASSERT_TRUE(fs.EcrireEnRemplacant(s.Dossier.filePath("Planning.ini"), "i", 1, 0600, erreur));
    QString message;
    const QString archive = s.Dossier.filePath("Planning(orv)");
    ASSERT_TRUE(TModuleZip::Compacter(s.Net(), QString(), {}, archive, message)) << message.toStdString();
    platform::TLectureZip lecture;
    ASSERT_TRUE(lecture.Ouvrir(archive + ".zip", message)) << message.toStdString();
    QStringList noms;
    for (const auto& e : lecture.Elements()) noms << e.Nom;
    noms.sort();
    EXPECT_EQ(noms, (QStringList{"Planning.ini", "Planning.orv"}));
    QByteArray archivee, disque;
    ASSERT_TRUE(
        lecture.Extraire(int(lecture.Elements()[0].Nom == "Planning.orv" ? 0 : 1), archivee, message));
    ASSERT_TRUE(fs.LireTout(base, disque, erreur));
    EXPECT_EQ(archivee, disque);
}

TEST_F(ArchivageZip, ABaseHeldElsewhereIsNotArchived) {
    int erreur = 0;
    const int fd = platform::OuvrirFichierPartage(Chemin("Ecole.orv"),
                                                  platform::PartageFichier::LectureEcritureExclusive, erreur);
    ASSERT_GE(fd, 0);
    QString message;
    EXPECT_FALSE(TModuleZip::Compacter(nullptr, Chemin("Ecole.orv"), {}, Chemin("a.zip"), message));
    EXPECT_EQ(message, "La base choisie est en cours d'utilisation.");
    platform::SystemeFichiers::Courant().Fermer(fd);
    EXPECT_FALSE(Arbre(".").contains("a.zip"));
}

TEST_F(ArchivageZip, RestoredUnderTheNewStemWithItsDocuments) {
    QString erreur;
    ASSERT_TRUE(TModuleZip::Compacter(nullptr, Chemin("Ecole.orv"), {}, Chemin("Ecole(orv).zip"), erreur));
    const QString proposee = TModuleZip::NomBaseRestauree(Chemin("Ecole(orv).zip"), ".orv");
    EXPECT_EQ(proposee, Chemin("Ecole(orv)_Archive.orv"));
    ASSERT_TRUE(TModuleZip::Decompacter(Chemin("Ecole(orv).zip"), Chemin("R/Ecole2.orv"), erreur))
        << erreur.toStdString();
    QStringList attendus = {"Ecole2",
                            "Ecole2.ini",
                            "Ecole2.orv",
                            "Ecole2/DocJoint",
                            "Ecole2/DocJoint/Ecole_plan.pdf",
                            "Ecole2/DocJoint/sous",
                            "Ecole2/DocJoint/sous/annexe.txt",
                            "Ecole2/LettreExp",
                            "Ecole2/LettreExp/envoi.doc",
                            "Ecole2/LettreType",
                            "Ecole2/LettreType/modele.doc",
                            "Ecole2/Photos",
                            "Ecole2/Photos/p.jpg"};
    EXPECT_EQ(Arbre("R"), attendus);
    EXPECT_EQ(Lire("R/Ecole2.orv"), "contenu de Ecole.orv");
    EXPECT_EQ(Lire("R/Ecole2/DocJoint/Ecole_plan.pdf"), "contenu de Ecole/DocJoint/Ecole_plan.pdf");
}

TEST_F(ArchivageZip, AnArchiveWithoutBaseCannotBeRestored) {
    Ecrire("docs.zip", test::ArchiveZipBrute({{"lettre.doc", "x", false}, {"orv/", {}, false}}));
    EXPECT_TRUE(TModuleZip::ExtensionBaseArchivee(Chemin("docs.zip")).isEmpty());
    Ecrire("pas-une-archive.zip", "texte");
    EXPECT_TRUE(TModuleZip::ExtensionBaseArchivee(Chemin("pas-une-archive.zip")).isEmpty());
    Ecrire("majuscules.zip", test::ArchiveZipBrute({{"a.txt", "x", false}, {"BASE.ORV", "x", false}}));
    EXPECT_EQ(TModuleZip::ExtensionBaseArchivee(Chemin("majuscules.zip")), ".ORV");
}

TEST_F(ArchivageZip, HostileArchivesAreRefusedWithNothingWritten) {
    Ecrire("dehors/.garde", "");
    Ecrire("T/.garde", "");
    ASSERT_EQ(
        symlink(Chemin("dehors").toLocal8Bit().constData(), Chemin("T/cible-lien").toLocal8Bit().constData()),
        0);
    const std::vector<test::TElementZipBrut> hostiles[] = {
        {{"Ecole.orv", "b", false}, {"../x", "fuite", false}},
        {{"Ecole.orv", "b", false}, {"Ecole/../../x", "fuite", false}},
        {{"Ecole.orv", "b", false}, {Chemin("dehors/x"), "fuite", false}},
        {{"Ecole.orv", "b", false}, {"..\\x", "fuite", false}},
        {{"Ecole.orv", "b", false}, {"Ecole/lien", Chemin("dehors").toUtf8(), true}},
        // A link already in the target folder: what goes through it lands outside.
        {{"Ecole.orv", "b", false}, {"cible-lien/x", "fuite", false}},
    };
    int i = 0;
    for (const auto& h : hostiles) {
        const QString archive = QStringLiteral("h%1.zip").arg(i++);
        Ecrire(archive, test::ArchiveZipBrute(h));
        QString erreur;
        EXPECT_FALSE(TModuleZip::Decompacter(Chemin(archive), Chemin("T/Restaure.orv"), erreur)) << i;
        EXPECT_TRUE(erreur.startsWith("L'archive contient un élément refusé : ")) << erreur.toStdString();
        EXPECT_EQ(Arbre("T"), (QStringList{".garde", "cible-lien"})) << i;
        EXPECT_FALSE(Arbre(".").contains("x")) << i;
        EXPECT_EQ(Arbre("dehors"), QStringList{".garde"}) << i;
    }
}

TEST_F(ArchivageZip, TheFilterNeverEntersSkippedFolders) {
    platform::TEcritureZip zip;
    TCompresseurZipServeur compresseur(zip);
    compresseur.BaseDirectory = FDossier.path();
    ASSERT_EQ(symlink(Chemin("Ecole.orv").toLocal8Bit().constData(),
                      Chemin("Ecole/DocJoint/lien.orv").toLocal8Bit().constData()),
              0);
    int nombre = 10;
    EXPECT_EQ(compresseur.AjouterFichiersAvecFiltre("Ecole", "*.*", true, {"sous", "Photos"}, nombre), 4);
    EXPECT_EQ(nombre, 14);
    EXPECT_EQ(compresseur.NombreFichiersArchives(), 4);
    platform::TEcritureZip autre;
    TCompresseurZipServeur masque(autre);
    masque.BaseDirectory = FDossier.path();
    EXPECT_EQ(masque.AjouterFichiersAvecFiltre(Chemin("Ecole"), "*.doc", true, {}, nombre), 2);
    QString erreur;
    ASSERT_TRUE(zip.Enregistrer(Chemin("f.zip"), erreur));
    EXPECT_EQ(Noms("f.zip"), (QStringList{"Ecole/Autres/x.txt", "Ecole/DocJoint/Ecole_plan.pdf",
                                          "Ecole/LettreExp/envoi.doc", "Ecole/LettreType/modele.doc"}));
}

}  // namespace
}  // namespace orv
