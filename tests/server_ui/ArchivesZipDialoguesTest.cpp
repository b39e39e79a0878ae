// The window's archive and restore commands through their file dialogs, answered as a
// person would: the names they propose, the options they give, what they write.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>

#include "model/interfaces/ContexteAppel.h"
#include "platform/Zip.h"
#include "server/ArchivageZip.h"
#include "support/ArchivesZipEssai.h"

using namespace orv;

namespace {

// Answers each file dialog in turn as it opens (polled; a box left open after the last
// answer is closed and fails the test).
class RepondeurDialoguesZip {
public:
    using TReponse = std::function<void(QFileDialog&)>;
    explicit RepondeurDialoguesZip(std::deque<TReponse> AReponses) : FReponses(std::move(AReponses)) {
        QObject::connect(&FMinuterie, &QTimer::timeout, &FMinuterie, [this] {
            // The file dialog on screen (the modal stack may still hold a wait window being
            // taken down).
            QFileDialog* d = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible()) d = f;
            if (!d) return;
            if (d != FPrecedent) {
                FPrecedent = d;
                if (FReponses.empty()) {
                    ADD_FAILURE() << "unexpected dialog " << d->windowTitle().toStdString();
                    FCourante = [](QFileDialog& ADialogue) { ADialogue.reject(); };
                } else {
                    FCourante = std::move(FReponses.front());
                    FReponses.pop_front();
                }
            }
            // Answered again while it stays open: an answer given before the dialog has read its
            // folder may be taken back by it.
            FCourante(*d);
        });
        FMinuterie.start(20);
    }
    ~RepondeurDialoguesZip() {
        EXPECT_TRUE(FReponses.empty()) << FReponses.size() << " dialogs never opened";
    }

private:
    std::deque<TReponse> FReponses;
    TReponse FCourante;
    QPointer<QFileDialog> FPrecedent;
    QTimer FMinuterie;
};

void EcrireDialogueZip(const QString& AChemin, const QByteArray& AOctets) {
    QFile f(AChemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AOctets);
}

struct TBancDialoguesZip {
    TBancDialoguesZip() { EXPECT_TRUE(Dossier.isValid()); }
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
        RepondeurDialoguesZip r({[&](QFileDialog& d) {
                                     EXPECT_EQ(d.windowTitle(), "Choix de la base à archiver");
                                     d.selectFile(t.Chemin("Ecole.orv"));
                                     static_cast<QDialog&>(d).accept();
                                 },
                                 [&](QFileDialog& d) {
                                     EXPECT_EQ(d.windowTitle(),
                                               "Choix du répertoire où archiver et compacter la base");
                                     const auto cases = d.findChildren<QCheckBox*>();
                                     if (propose.isEmpty()) {
                                         propose = d.selectedFiles().value(0);
                                         for (QCheckBox* c : cases)
                                             if (c->isVisibleTo(&d)) options << c->text();
                                     }
                                     // Only the photos go with the base.
                                     for (QCheckBox* c : cases) c->setChecked(c->text() == "Avec les photos");
                                     d.selectFile(t.Chemin("Sauvegarde"));
                                     static_cast<QDialog&>(d).accept();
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
    EXPECT_EQ(noms, (QStringList{"Ecole.orv", "Ecole/Photos/p.jpg"}));
}

TEST(ArchivesZipDialogues, TheRestoreProposesTheArchivesNameBesideIt) {
    TBancDialoguesZip t;
    EcrireDialogueZip(t.Chemin("Ecole(orv).zip"),
                      test::ArchiveZipBrute(
                          {{"Ecole.orv", "base", false}, {"Ecole/DocJoint/Ecole_plan.pdf", "plan", false}}));
    QString propose;
    {
        RepondeurDialoguesZip r({[&](QFileDialog& d) {
                                     EXPECT_EQ(d.windowTitle(), "Choix d'une archive à récupérer");
                                     d.selectFile(t.Chemin("Ecole(orv).zip"));
                                     static_cast<QDialog&>(d).accept();
                                 },
                                 [&](QFileDialog& d) {
                                     EXPECT_EQ(d.windowTitle(),
                                               "Choix du répertoire où décompacter l'archive");
                                     if (propose.isEmpty()) propose = d.selectedFiles().value(0);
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
