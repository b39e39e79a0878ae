// The served demo archived with its documents into a zip file and restored from it under
// the name the window proposes, by the functions the window's two commands run once their
// dialogs are answered; the restored base read back and served again.
#include <gtest/gtest.h>

#include <QFile>

#include "e2e/LancementServeur.h"
#include "server/ArchivageZip.h"
#include "support/ArchivesZipEssai.h"
#include "ui/kit/workspace/DialoguesFichiers.h"

using namespace orv;
using namespace orv::test;

namespace {

QByteArray LireArchivee(const QString& AChemin) {
    QFile f(AChemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}

void EcrireArchivee(const QString& AChemin, const QByteArray& AOctets) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(AChemin).path()));
    QFile f(AChemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(AOctets), AOctets.size());
}

}  // namespace

TEST(ArchivesZipServies, TheDemoArchivedWithItsDocumentsIsRestoredAndServedAgain) {
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(run.Demarrer());
    ASSERT_TRUE(run.PlacementDemo().contains("on weeks [1..2,5..10]"));
    const QString documents = TModuleZip::DossierDocuments(run.Base);
    ASSERT_NO_FATAL_FAILURE(EcrireArchivee(documents + u"/DocJoint/Demo_plan.pdf"_qs, "plan"));
    ASSERT_NO_FATAL_FAILURE(EcrireArchivee(documents + u"/Photos/eleve.jpg"_qs, "photo"));
    ASSERT_NO_FATAL_FAILURE(EcrireArchivee(documents + u"/Autres/hors.txt"_qs, "hors"));

    // While served, the base file is the server's alone: no archive is written.
    const QString archive = TParametreZipSaveDialog::NomZipPourBase(run.Base);
    EXPECT_TRUE(archive.endsWith(u"/Demo(orv).zip"_qs));
    QString erreur;
    EXPECT_FALSE(TModuleZip::Compacter(nullptr, run.Base, {}, archive, erreur));
    EXPECT_EQ(erreur, u"La base choisie est en cours d'utilisation."_qs);
    EXPECT_FALSE(QFile::exists(archive));

    ASSERT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
    ASSERT_TRUE(TModuleZip::Compacter(nullptr, run.Base, {}, archive, erreur)) << erreur.toStdString();

    const QString extension = TModuleZip::ExtensionBaseArchivee(archive);
    ASSERT_EQ(extension, u".orv"_qs);
    const QString restauree = TModuleZip::NomBaseRestauree(archive, extension);
    EXPECT_EQ(restauree, run.Dossier.filePath(u"Demo(orv)_Archive.orv"_qs));
    ASSERT_TRUE(TModuleZip::Decompacter(archive, restauree, erreur)) << erreur.toStdString();

    EXPECT_EQ(LireArchivee(restauree), LireArchivee(run.Base));
    run.VerifierCoursPlace(restauree);
    const QString copies = TModuleZip::DossierDocuments(restauree);
    EXPECT_EQ(LireArchivee(copies + u"/DocJoint/Demo_plan.pdf"_qs), "plan");
    EXPECT_EQ(LireArchivee(copies + u"/Photos/eleve.jpg"_qs), "photo");
    EXPECT_FALSE(QFile::exists(copies + u"/Autres/hors.txt"_qs));

    // The restored file is a base the server serves: a client finds the placed course in it.
    ASSERT_NO_FATAL_FAILURE(run.ServirBase(LireArchivee(restauree)));
    const QString flux = run.Dossier.filePath(u"Flux.orv"_qs);
    ASSERT_NO_FATAL_FAILURE(run.CopierFluxBase(flux));
    run.VerifierCoursPlace(flux);
    ASSERT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
}

TEST(ArchivesZipServies, HostileArchivesWriteNothing) {
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    const QString cible = dossier.filePath(u"cible/Ecole.orv"_qs);
    ASSERT_TRUE(QDir().mkpath(dossier.filePath(u"cible"_qs)));
    const std::vector<TElementZipBrut> hostiles[] = {
        {{u"Ecole.orv"_qs, "b", false}, {u"../x"_qs, "fuite", false}},
        {{u"Ecole.orv"_qs, "b", false}, {dossier.filePath(u"x"_qs), "fuite", false}},
        {{u"Ecole.orv"_qs, "b", false}, {u"Ecole/lien"_qs, "/etc", true}},
    };
    for (const auto& h : hostiles) {
        const QString archive = dossier.filePath(u"h.zip"_qs);
        ASSERT_NO_FATAL_FAILURE(EcrireArchivee(archive, ArchiveZipBrute(h)));
        QString erreur;
        EXPECT_FALSE(TModuleZip::Decompacter(archive, cible, erreur));
        EXPECT_TRUE(QDir(dossier.filePath(u"cible"_qs)).isEmpty());
        EXPECT_FALSE(QFile::exists(dossier.filePath(u"x"_qs)));
    }
}
