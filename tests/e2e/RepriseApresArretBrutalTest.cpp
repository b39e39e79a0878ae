// After an unclean stop, the server starts again on what the base file holds: the base
// written whole, then every acknowledged change as a command of its journal. Each
// program is a process of its own: the classes a journal names must be known to a
// process that has made no command yet, which a test in one process would not show.
#include <gtest/gtest.h>

#include <QFile>

#include "basefiles/FichierNetBase.h"
#include "e2e/LancementServeur.h"
#include "foundation/runtime/Extensions.h"
#include "peers/controller/ControleurEssai.h"

using namespace orv;
using namespace orv::test;

namespace {

QByteArray OctetsReprise(const QString& AChemin) {
    QFile f(AChemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A string as the base file writes it: its 32-bit length, then its bytes.
QByteArray ChaineReprise(const QByteArray& ATexte) {
    const qint32 n = qint32(ATexte.size());
    return QByteArray(reinterpret_cast<const char*>(&n), 4) + ATexte;
}

// The base the stand-in's users file associates with the demo's planning, read once the
// stand-in has written it and ended.
QString BaseAssocieeReprise(TLancementServeur& ARun) {
    EXPECT_EQ(ARun.ArreterControleur(), 0);
    if (!ExtensionEnregistree<IFabriqueFichiersNetBase>()) EnregistrerFabriqueFichiersNetBase();
    TControleurEssai lu(ARun.Dossier.filePath(u"Demo.profils"_qs), NomProduitKestrany(PKX_OV), false);
    TXiProfilServeur& profils = *lu.Base().ProfilsServeur();
    TypeProfilServeur p;
    if (!profils.EssayerLireArticle(profils.ChercherParNom(u"Demo"_qs), &p)) return QString();
    return p.BaseAssociee;
}

// Started, a course created and placed by the demo user, each change acknowledged and
// therefore in the file's journal.
void PlacerAvantArret(TLancementServeur& ARun) {
    ASSERT_NO_FATAL_FAILURE(ARun.Demarrer());
    const QByteArray sortie = ARun.PlacementDemo();
    ASSERT_TRUE(sortie.contains("on weeks [1..2,5..10]")) << sortie.toStdString();
    // Each command section holds the command in its journal form, opening with its alias.
    const QByteArray octets = OctetsReprise(ARun.Base);
    const qsizetype journal = octets.indexOf(ChaineReprise("CMD"));
    ASSERT_GT(journal, 0);
    EXPECT_EQ(octets.mid(journal + 11, 6), ChaineReprise("MA"))
        << octets.mid(journal, 64).toHex().toStdString();
    EXPECT_FALSE(octets.contains("TCOMMANDEMODIFICATION"));
}

}  // namespace

TEST(RepriseApresArretBrutal, AKilledServerStartsAgainWithEveryAcknowledgedChange) {
    TLancementServeur run(true);
    ASSERT_NO_FATAL_FAILURE(PlacerAvantArret(run));
    ASSERT_NO_FATAL_FAILURE(run.Tuer());

    ASSERT_NO_FATAL_FAILURE(run.DemarrerServeur());
    EXPECT_FALSE(run.Erreurs.contains("Chargement impossible")) << run.Erreurs.toStdString();
    // Stopped cleanly, the server writes the base it replayed whole.
    ASSERT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
    run.VerifierCoursPlace(run.Base);
    EXPECT_EQ(BaseAssocieeReprise(run), QFileInfo(run.Base).absoluteFilePath());
}

// A copy of the file taken while the server serves it (a backup, a file copied away) holds
// the changes of its journal too.
TEST(RepriseApresArretBrutal, ACopyTakenWhileTheBaseIsServedOpensWithItsJournal) {
    TLancementServeur run(false);
    ASSERT_NO_FATAL_FAILURE(PlacerAvantArret(run));
    const QByteArray copie = OctetsReprise(run.Base);
    ASSERT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();

    // The copy in place of the file the clean stop wrote whole, opened by a fresh server.
    QFile base(run.Base);
    ASSERT_TRUE(base.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(base.write(copie), copie.size());
    base.close();
    ASSERT_NO_FATAL_FAILURE(run.DemarrerServeur());
    ASSERT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
    run.VerifierCoursPlace(run.Base);
}

// A journal whose command cannot be replayed: the base does not load, the cause is said
// and in the events journal, and with nobody to answer (the desktop offscreen, whose
// events journal is in the run's folder) the planning keeps its base at the controller,
// so that the next start tries it again.
TEST(RepriseApresArretBrutal, ABaseThatDoesNotLoadKeepsItsPlanningAndSaysWhy) {
    TLancementServeur run(false);
    ASSERT_NO_FATAL_FAILURE(PlacerAvantArret(run));
    ASSERT_NO_FATAL_FAILURE(run.Tuer());
    // An article command for a table this base does not have.
    const QByteArray contenu = ChaineReprise("MA") + ChaineReprise("INCONNUE") + QByteArray(8, '\0');
    const qint32 taille = qint32(contenu.size());
    QFile base(run.Base);
    ASSERT_TRUE(base.open(QIODevice::Append));
    base.write(ChaineReprise("CMD") + QByteArray(reinterpret_cast<const char*>(&taille), 4) + contenu);
    base.close();

    ASSERT_NO_FATAL_FAILURE(run.DemarrerServeur("reste associée"));
    EXPECT_FALSE(run.Erreurs.contains("-> ServeurActif")) << run.Erreurs.toStdString();
    ASSERT_EQ(run.Arreter(), 0) << run.Erreurs.toStdString();
    const QString cause = u"pas pu être rejouée : Commande de modification sans donnée réseau"_qs;
    EXPECT_TRUE(QString::fromUtf8(run.Erreurs).contains(cause)) << run.Erreurs.toStdString();
    const QString journaux = run.JournauxEvenements();
    EXPECT_TRUE(journaux.contains(cause)) << journaux.toStdString();
    EXPECT_EQ(BaseAssocieeReprise(run), QFileInfo(run.Base).absoluteFilePath());
}
