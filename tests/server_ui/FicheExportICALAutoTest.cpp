// The automatic iCal export dialog: its model's rules and texts without a display, then
// the view offscreen, grabbed on its page "Contenu" into build/tests/captures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include "server/FicheExportICALAuto.h"
#include "support/MessagesSimplesTemoin.h"
#include "ui/kit/controls/ArbreCoches.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/PageControl.h"

namespace orv {
namespace {

using F = TypeFrequenceImportExport;
using I = TypeGenreRessourceGrilleImp;

class FicheExportICALAuto : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dossier.isValid()); }
    std::unique_ptr<TModeleExportICALAuto> Modele(bool AEleves = false) {
        auto m = std::make_unique<TModeleExportICALAuto>([this](I AGenre) { return Parametres[int(AGenre)]; },
                                                         Fichier(), AEleves);
        m->EnvoyerParametres = [this](I AGenre, const TParametresExportAutoICAL& p) {
            Envoyes.push_back({AGenre, p});
        };
        return m;
    }
    QString Fichier() const { return Dossier.filePath(u"ICAL/ExportAutoIcal.xml"_qs); }

    QTemporaryDir Dossier;
    TParametresExportAutoICAL Parametres[cNombreExportsICAL];
    std::vector<std::pair<I, TParametresExportAutoICAL>> Envoyes;
};

TEST_F(FicheExportICALAuto, TheModelOffersThreeKindsWithoutStudentsAndFixesItsFrequencyRules) {
    Parametres[int(I::ProfesseurImp)].Frequence = F::FE_Fermeture;
    auto m = Modele();
    ASSERT_EQ(m->Genres().size(), 3u);
    EXPECT_EQ(m->Genres()[1].Libelle, u"Promotion"_qs);
    EXPECT_EQ(Modele(true)->Genres().back().Libelle, u"Etudiants"_qs);
    // A closing frequency shows as a fixed time; inactive with no name part, the key is ticked.
    EXPECT_EQ(m->Parametres().Frequence, F::FE_HeureFixe);
    EXPECT_TRUE(m->Parametres().NomFichierAvecCleUnique);
    EXPECT_FALSE(m->FrequencesActives());
    EXPECT_FALSE(m->HeureActive());
    m->SetActif(true);
    EXPECT_TRUE(m->HeureActive());
    EXPECT_FALSE(m->IntervalleActif());
    m->SetFrequence(F::FE_IntervalleRegulier);
    EXPECT_TRUE(m->IntervalleActif());
    m->SetNomFichierAvecCleUnique(false);
    EXPECT_TRUE(m->Parametres().NomFichierAvecCleUnique) << "both clear: the key comes back";
    // Ticking the cancelled courses then another filter box keeps both.
    m->CocherFiltre(impAvecCoursAnnules, true);
    m->CocherFiltre(impAvecPartiePourClasse, true);
    EXPECT_TRUE(m->Filtre(impAvecCoursAnnules));
    EXPECT_TRUE(m->Filtre(impAvecClassePourClasse));
    // The default content: subject on, "other teachers" title for the teachers' kind.
    const std::vector<TNoeudChoixIcal> arbre = m->ArbreContenu();
    ASSERT_FALSE(arbre.empty());
    EXPECT_EQ(arbre[0].Libelle, u"Matière"_qs);
    EXPECT_TRUE(arbre[0].Coche);
    bool autres = false;
    for (const TNoeudChoixIcal& n : arbre) autres = autres || n.Libelle == u"Autres enseignants"_qs;
    EXPECT_TRUE(autres);
    // Unticking the subject's title writes into the rendering being edited.
    m->CocherNoeud(0, false);
    EXPECT_FALSE(m->Options().FRenduCours.FMatiere.Actif);
    EXPECT_TRUE(m->Options().FRenduEvenement.FMatiere.Actif);
}

TEST_F(FicheExportICALAuto, SavingOneKindSendsItsParametersAndRewritesEveryKindsSubTree) {
    {
        auto m = Modele();
        m->Options().FGestionFuseauHoraire = true;
        m->SetRepertoire(u"/srv/ical"_qs);
        m->ChoisirGenre(I::SalleImp);  // saves the teachers first
        m->Options().FIgnorerCalendrierVide = true;
        ASSERT_TRUE(m->Enregistrer());
    }
    ASSERT_EQ(Envoyes.size(), 2u);
    EXPECT_EQ(Envoyes[0].first, I::ProfesseurImp);
    EXPECT_EQ(Envoyes[0].second.Repertoire, u"/srv/ical"_qs);
    EXPECT_EQ(Envoyes[0].second.Extension, u".ics"_qs);
    EXPECT_EQ(Envoyes[1].first, I::SalleImp);
    const std::unique_ptr<TProprietes> arbre = ChargerParametresExportIcal(Fichier());
    EXPECT_TRUE(arbre->Get(u"ImpEnseignantAutoIcal.GestionFuseauHoraire"_qs, false));
    EXPECT_TRUE(arbre->Get(u"ImpSalleAutoIcal.IgnorerCalendrierVide"_qs, false));
    // Read back by a new dialog.
    auto relu = Modele();
    EXPECT_TRUE(relu->Options().FGestionFuseauHoraire);
}

TEST_F(FicheExportICALAuto, TheDialogShowsItsKindsAndItsContentTree) {
    Parametres[int(I::ProfesseurImp)].Actif = true;
    Parametres[int(I::ProfesseurImp)].Frequence = F::FE_IntervalleRegulier;
    Parametres[int(I::ProfesseurImp)].Intervalle = 4;
    Parametres[int(I::ProfesseurImp)].Repertoire = u"/var/lib/orvelane/ICAL/"_qs;
    auto m = Modele();
    int tests = 0;
    m->Tester = [&](I AGenre) {
        EXPECT_EQ(AGenre, I::ProfesseurImp);
        ++tests;
        return QString();
    };
    test::MessagesSimplesTemoin messages;
    TFicheExportICALAuto fiche(*m);
    EXPECT_EQ(fiche.Client()->size(), QSize(780, 609));
    EXPECT_EQ(fiche.GetCaption(), u"Export automatique au format iCal"_qs);
    EXPECT_EQ(fiche.CBTypeDonnees->count(), 3);
    EXPECT_EQ(fiche.Pages->tabText(0), u"Contenu"_qs);
    EXPECT_TRUE(fiche.CBFrequence->isEnabled());
    EXPECT_FALSE(fiche.PanelHeureExport->isEnabled());
    EXPECT_EQ(fiche.CBFrequence->currentIndex(), 2);
    EXPECT_GT(fiche.Arbre->Modele().Nombre(), 10);
    fiche.BtnTester->OnClick();
    EXPECT_EQ(tests, 1);

    fiche.resize(fiche.sizeHint().expandedTo(QSize(790, 660)));
    fiche.show();
    QCoreApplication::processEvents();
    const QDir captures(QCoreApplication::applicationDirPath() + u"/captures"_qs);
    QDir().mkpath(captures.path());
    const QImage image = fiche.grab().toImage();
    EXPECT_TRUE(image.save(captures.filePath(u"export_ical_contenu.png"_qs)));
    fiche.hide();
}

TEST_F(FicheExportICALAuto, TesterSaysTheOutcomeAndTheReasonOfAFailure) {
    test::MessagesSimplesTemoin messages;
    auto m = Modele();
    const struct {
        const char* Nom;
        std::function<QString()> Execution;
        int Genre;
        QString Message;
    } cas[] = {
        {"success", [] { return QString(); }, MS_Information, u"Succès de l'opération"_qs},
        {"failure", [] { return u"Echec de l'opération : aucun répertoire d'export n'est choisi."_qs; },
         MS_Erreur, u"Echec de l'opération : aucun répertoire d'export n'est choisi."_qs},
        {"raised", []() -> QString { throw Exception(u"Heure impossible"_qs); }, MS_Erreur,
         u"Echec de l'opération : Heure impossible"_qs},
    };
    for (const auto& c : cas) {
        m->Tester = [&](I) { return c.Execution(); };
        m->ExecuterTest();
        ASSERT_FALSE(messages->Messages.isEmpty()) << c.Nom;
        EXPECT_EQ(messages->Messages.takeLast(), c.Message) << c.Nom;
        EXPECT_EQ(messages->Titres.takeLast(), u"Export des emplois du temps au format ical"_qs) << c.Nom;
        EXPECT_EQ(messages->Genres.takeLast(), c.Genre) << c.Nom;
    }
    // Saved before each run.
    EXPECT_EQ(Envoyes.size(), 3u);
}

// Answers the folder chooser when it shows: the folder picked, then accepted.
class ChoixDossier : public QObject {
public:
    explicit ChoixDossier(QString ADossier) : FDossier(std::move(ADossier)) {
        qApp->installEventFilter(this);
    }
    ~ChoixDossier() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override {
        auto* dialogue = qobject_cast<QFileDialog*>(AObjet);
        if (dialogue && AEvent->type() == QEvent::Show) {
            Titre = dialogue->windowTitle();
            dialogue->setDirectory(FDossier);
            dialogue->selectFile(FDossier);
            QMetaObject::invokeMethod(dialogue, &QDialog::accept, Qt::QueuedConnection);
        }
        return false;
    }
    QString Titre;

private:
    QString FDossier;
};

TEST_F(FicheExportICALAuto, TheFolderButtonSetsTheFolderTheRunUses) {
    auto m = Modele();
    QString repertoire;
    m->Tester = [&](I) {
        repertoire = m->Parametres().Repertoire;
        return QString();
    };
    test::MessagesSimplesTemoin messages;
    TFicheExportICALAuto fiche(*m);
    EXPECT_TRUE(fiche.EditChemin1Etab->isReadOnly());
    const QString dossier = Dossier.filePath(u"sortie"_qs);
    ASSERT_TRUE(QDir().mkpath(dossier));
    {
        ChoixDossier choix(dossier);
        fiche.ParcourirOne->OnClick();
        EXPECT_EQ(choix.Titre, u"Choix du répertoire d'export"_qs);
    }
    EXPECT_EQ(fiche.EditChemin1Etab->text(), dossier + u'/');
    fiche.BtnTester->OnClick();
    EXPECT_EQ(repertoire, dossier + u'/');
    ASSERT_FALSE(Envoyes.empty());
    EXPECT_EQ(Envoyes.back().second.Repertoire, dossier + u'/');
}

}  // namespace
}  // namespace orv
