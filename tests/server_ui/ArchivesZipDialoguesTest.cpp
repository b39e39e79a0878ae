// The window's archive and restore commands through their file dialogs, answered as a
// person would: the names they propose, the options they give, what they write.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QTemporaryDir>

#include "model/interfaces/ContexteAppel.h"
#include "platform/Zip.h"
#include "server/ArchivageZip.h"
#include "server/GestionnaireFichier.h"
#include "server/fenetre/DialoguesServeur.h"
#include "support/ArchivesZipEssai.h"
#include "support/ModalesEssai.h"

using namespace orv;

namespace {

// Runs both directions of TModuleZip::ArchiverOuRecupererBase on real files in a temporary folder.
// A test writes its input files, queues one handler per expected file dialog, then makes the call,
// which opens the dialogs and so runs the handlers in turn. The handlers note what a dialog
// proposes before they answer it, and the notes are compared after the call returns. They have to
// be queued first, since the dialogs open inside the call.
void EcrireDialogueZip(const QString& AChemin, const QByteArray& AOctets) {
    QFile f(AChemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AOctets);
}

struct TBancDialoguesZip {
    TBancDialoguesZip() {
        EXPECT_TRUE(Dossier.isValid());
        InstallerChoixFichiersFenetre();
    }
    // The constructor installs the window's file chooser; handing over an empty one here keeps it
    // from carrying over into the next test.
    ~TBancDialoguesZip() { DefinirChoixFichierBase({}); }
    QString Chemin(const QString& ANom) const { return Dossier.filePath(ANom); }
    TypeAppelant Appelant = AppelantServeur();
    QTemporaryDir Dossier;
};

TEST(ArchivesZipDialogues, TheArchiveIsProposedBesideTheBaseWithItsFourOptions) {
    TBancDialoguesZip t;
    EcrireDialogueZip(t.Chemin("Ecole.orv"), "base");
    ASSERT_TRUE(QDir().mkpath(t.Chemin("Ecole/Photos")) && QDir().mkpath(t.Chemin("Ecole/DocJoint")));
    EcrireDialogueZip(t.Chemin("Ecole/Photos/p.jpg"), "photo");
    EcrireDialogueZip(t.Chemin("Ecole/DocJoint/d.pdf"), "doc");
    QStringList options;
    QString propose;
    {
        test::ReponsesAuxDialoguesFichiers r(
            {[&](QFileDialog& d) {
                 EXPECT_EQ(d.windowTitle(), "Choix de la base à archiver");
                 test::TaperNomEtValider(d, t.Chemin("Ecole.orv"));
             },
             [&](QFileDialog& d) {
                 EXPECT_EQ(d.windowTitle(), "Choix du répertoire où archiver et compacter la base");
                 const auto cases = d.findChildren<QCheckBox*>();
                 // Read before a name is typed, or it would hold the answer instead of the
                 // proposal. value(0) gives an empty string if nothing is selected, so the
                 // comparison fails without a crash.
                 propose = d.selectedFiles().value(0);
                 for (QCheckBox* c : cases)
                     if (c->isVisibleTo(&d)) options << c->text();
                 // Only the photos go with the base.
                 for (QCheckBox* c : cases) c->setChecked(c->text() == "Avec les photos");
                 // Typed without an extension: the archive is opened below as Sauvegarde.zip, so
                 // the suffix is added on the way.
                 test::TaperNomEtValider(d, t.Chemin("Sauvegarde"));
             }});
        QString base;
        EXPECT_TRUE(TModuleZip::ArchiverOuRecupererBase(true, base, t.Appelant));
        EXPECT_EQ(base, t.Chemin("Ecole.orv"));
    }
    EXPECT_EQ(propose, t.Chemin("Ecole(orv).zip"));
    EXPECT_EQ(options, (QStringList{"Avec les documents joints", "Avec les lettres types",
                                    "Avec les courriers envoyés", "Avec les photos"}));
    platform::TLectureZip lecture;
    QString erreur;
    ASSERT_TRUE(lecture.Ouvrir(t.Chemin("Sauvegarde.zip"), erreur)) << erreur.toStdString();
    QStringList noms;
    for (const auto& e : lecture.Elements()) noms << e.Nom;
    // The exact list also proves an absence: d.pdf is on disk, but its box was cleared, so it must
    // not be in the archive.
    EXPECT_EQ(noms, (QStringList{"Ecole.orv", "Ecole/Photos/p.jpg"}));
}

TEST(ArchivesZipDialogues, TheRestoreProposesTheArchivesNameBesideIt) {
    TBancDialoguesZip t;
    // The base and its folder both take the new name on restore: Ecole.orv becomes
    // Ecole(orv)_Archive.orv and Ecole/ becomes Ecole(orv)_Archive/, while Ecole_plan.pdf keeps
    // its own name.
    EcrireDialogueZip(t.Chemin("Ecole(orv).zip"),
                      test::ArchiveZipBrute(
                          {{"Ecole.orv", "base", false}, {"Ecole/DocJoint/Ecole_plan.pdf", "plan", false}}));
    QString propose;
    {
        test::ReponsesAuxDialoguesFichiers r(
            {[&](QFileDialog& d) {
                 EXPECT_EQ(d.windowTitle(), "Choix d'une archive à récupérer");
                 test::TaperNomEtValider(d, t.Chemin("Ecole(orv).zip"));
             },
             [&](QFileDialog& d) {
                 EXPECT_EQ(d.windowTitle(), "Choix du répertoire où décompacter l'archive");
                 propose = d.selectedFiles().value(0);
                 // accept() is protected in QFileDialog but public in QDialog, hence the cast. The
                 // call is virtual, so the file dialog's own version still runs, with the proposed
                 // name left as it is.
                 static_cast<QDialog&>(d).accept();
             }});
        QString base;
        EXPECT_TRUE(TModuleZip::ArchiverOuRecupererBase(false, base, t.Appelant));
        EXPECT_EQ(base, t.Chemin("Ecole(orv)_Archive.orv"));
    }
    EXPECT_EQ(propose, t.Chemin("Ecole(orv)_Archive.orv"));
    EXPECT_TRUE(QFile::exists(t.Chemin("Ecole(orv)_Archive.orv")));
    EXPECT_TRUE(QFile::exists(t.Chemin("Ecole(orv)_Archive/DocJoint/Ecole_plan.pdf")));
}

}  // namespace
