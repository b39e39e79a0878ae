// The name a base is saved under: the kit's save dialog answered when it shows, over a temporary
// folder, the overwrite question answered by a recording message handler, and the served
// base asking through the hook the server installs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "basefiles/NetBaseClientServeurOV.h"
#include "model/schema/BaseXiOV.h"
#include "server/fenetre/DialoguesServeur.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"
#include "support/NetBaseFactice.h"

namespace orv {
namespace {

constexpr int kReponseNon = 7;
const QString kQuestionEcraser = u"Cette base existe déjà, voulez-vous l'écraser ?"_qs;

// What the dialog looked like, then the person's action on it.
struct VuDialogue {
    QString Titre, Repertoire, Nom;
    QStringList Filtres;
};

// Answers the next file dialog once it shows.
std::unique_ptr<test::ReponsesAuxDialoguesFichiers> PendantDialogueFichier(
    VuDialogue& AVu, std::function<void(QFileDialog&)> AAction) {
    return std::make_unique<test::ReponsesAuxDialoguesFichiers>(
        std::deque<test::ReponsesAuxDialoguesFichiers::TReponseFichier>{
            [&AVu, AAction = std::move(AAction)](QFileDialog& d) {
                AVu.Titre = d.windowTitle();
                AVu.Repertoire = d.directory().absolutePath();
                AVu.Filtres = d.nameFilters();
                AVu.Nom = d.selectedFiles().value(0);
                AAction(d);
            }});
}

class NomEnregistrementFixture : public ::testing::Test {
protected:
    QString Chemin(const QString& ANom) const { return Dossier.path() + u'/' + ANom; }
    void CreerFichier(const QString& ANom) {
        QFile f(Chemin(ANom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Types ANom in the dialog and saves.
    std::function<void(QFileDialog&)> Saisir(const QString& ANom) {
        return [this, ANom](QFileDialog& d) { test::TaperNomEtValider(d, Chemin(ANom)); };
    }

    QTemporaryDir Dossier;
    test::MessagesSimplesTemoin Messages;
    VuDialogue Vu;
    QString Nom = u"avant"_qs;
};

TEST_F(NomEnregistrementFixture, ANameWithoutExtensionIsSavedAsOrv) {
    const auto dialogue = PendantDialogueFichier(Vu, Saisir(u"Lycee"_qs));
    EXPECT_TRUE(DemanderNomEnregistrementBase(Dossier.path(), u"Planning.orv"_qs, Nom));
    EXPECT_EQ(Nom, Chemin(u"Lycee.orv"_qs));
    EXPECT_EQ(Vu.Titre, u"Enregistrer la base sous");
    EXPECT_EQ(Vu.Repertoire, Dossier.path());
    // "Bases (*.orv)|*.orv", as the kit writes a stored filter.
    ASSERT_EQ(Vu.Filtres.size(), 1);
    EXPECT_TRUE(Vu.Filtres[0].startsWith(u"Bases (*.orv)"_qs)) << Vu.Filtres[0].toStdString();
    EXPECT_EQ(Vu.Nom, Chemin(u"Planning.orv"_qs));  // the proposed name
    EXPECT_TRUE(Messages->Messages.isEmpty());      // nothing to replace
}

TEST_F(NomEnregistrementFixture, AnExistingBaseIsReplacedOnlyOnYes) {
    CreerFichier(u"Lycee.orv"_qs);
    for (const int reponse : {kReponseNon, MS_ReponseOui}) {
        SCOPED_TRACE(reponse);
        Messages->Messages.clear();
        Messages->Reponse = reponse;
        const auto dialogue = PendantDialogueFichier(Vu, Saisir(u"Lycee.orv"_qs));
        const bool oui = reponse == MS_ReponseOui;
        EXPECT_EQ(DemanderNomEnregistrementBase(Dossier.path(), QString(), Nom), oui);
        EXPECT_EQ(Nom, oui ? Chemin(u"Lycee.orv"_qs) : QString());
        EXPECT_EQ(Messages->Messages, QStringList({kQuestionEcraser}));
        EXPECT_EQ(Messages->Boutons.value(0), MS_BoutonsOuiNon);
    }
}

TEST_F(NomEnregistrementFixture, ClosingTheDialogCancels) {
    const auto dialogue = PendantDialogueFichier(Vu, [](QFileDialog& d) { d.reject(); });
    EXPECT_FALSE(DemanderNomEnregistrementBase(Dossier.path(), u"Planning.orv"_qs, Nom));
    EXPECT_TRUE(Nom.isEmpty());
    EXPECT_TRUE(Messages->Messages.isEmpty());
}

TEST_F(NomEnregistrementFixture, TheServedBaseAsksThroughTheInstalledHookWithItsOwnName) {
    std::unique_ptr<TBaseXiOV> xi = TBaseXi::Creer<TBaseXiOV>(0, nullptr);
    TNetBaseClientServeurOV base(
        0, nullptr, Ref<IPersonnalisationNetBase>(Creer<test::TPersonnalisationFactice>()), 0, xi.get());
    ASSERT_TRUE(base.ChangerChemin(Chemin(u"Ancienne.abc"_qs), true));
    QString nom;
    bool residuels = true;
    // Nobody to ask: the save under a new name is abandoned.
    TNetBaseClientServeurOV::DefinirDemandeNomEnregistrement({});
    EXPECT_FALSE(base.DemanderNomEnregistrement(QString(), nom, residuels));
    EXPECT_FALSE(residuels);

    TNetBaseClientServeurOV::DefinirDemandeNomEnregistrement(DemanderNomEnregistrementBase);
    const auto dialogue = PendantDialogueFichier(Vu, Saisir(u"Nouvelle"_qs));
    EXPECT_TRUE(base.DemanderNomEnregistrement(Dossier.path(), nom, residuels));
    EXPECT_EQ(Vu.Nom, Chemin(u"Ancienne.orv"_qs));  // its own name, as a base
    EXPECT_EQ(nom, Chemin(u"Nouvelle.orv"_qs));
    EXPECT_FALSE(residuels);
    TNetBaseClientServeurOV::DefinirDemandeNomEnregistrement({});
}

}  // namespace
}  // namespace orv
