// The scheduled backup in the running server: a due time missed while the server was
// off is made up as soon as the base is read, into its folder under the data folder, and
// only once: its new date is kept for the next start.
#include <gtest/gtest.h>

#include <QDirIterator>

#include "e2e/LancementServeur.h"
#include "model/parameters/ParametresTaches.h"

using namespace orv;
using namespace orv::test;

namespace {

TEST(SauvegardePlanifiee, ABackupDueInThePastRunsAtOnceIntoItsFolderUnderTheDataFolder) {
    TLancementServeur lancement(true);
    // The folder is stored relative: the server takes it from its data folder.
    lancement.OptionsDemo = {u"--backup-due"_qs, u"Sauvegardes"_qs};
    const QString donnees = lancement.Dossier.filePath(u"donnees"_qs);
    lancement.ArgumentsServeur = {u"-datadir"_qs, donnees};
    ASSERT_NO_FATAL_FAILURE(lancement.Demarrer());

    const QString copie = donnees + u"/Sauvegardes/Demo_SAUV.orv"_qs;
    EXPECT_TRUE(QFileInfo::exists(copie)) << lancement.Erreurs.toStdString();
    // Nowhere else: not beside the base, not in the working folder.
    QStringList copies;
    for (QDirIterator it(lancement.Dossier.path(), {u"*_SAUV.orv"_qs}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        copies << it.next();
    EXPECT_EQ(copies, QStringList{copie});

    // The copy is a whole base: it reads back with the demo's course placed.
    {
        TBaseDemoLue lue = LireBaseDemo(copie);
        const TypeParametresSauvegarde& s = lue.Base->ObjetRequis<TParametresTaches>()->SauvegardeServeur();
        EXPECT_TRUE(s.SauvegardeActive);
        EXPECT_EQ(s.RepertoireSauvegarde, u"Sauvegardes"_qs);
    }
    EXPECT_EQ(lancement.Arreter(), 0) << lancement.Erreurs.toStdString();

    // The missed backup's new date was stored with it: started again within the frequency,
    // the server makes none.
    ASSERT_TRUE(QFile::remove(copie));
    ASSERT_NO_FATAL_FAILURE(lancement.DemarrerServeur());
    EXPECT_EQ(lancement.Arreter(), 0) << lancement.Erreurs.toStdString();
    EXPECT_FALSE(QFileInfo::exists(copie)) << "backed up again at the restart";
}

}  // namespace
