// The automatic iCal export dialog: its model's rules and texts without a display, then
// the view offscreen, grabbed on its page "Contenu" into build/tests/captures.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "server/fenetre/FicheExportICALAuto.h"
#include "support/MessagesSimplesTemoin.h"
#include "ui/kit/controls/ArbreCoches.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/PageControl.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {
namespace {

using F = TypeFrequenceImportExport;
using I = TypeGenreRessourceGrilleImp;

// Gives each test its own temporary folder, its own table of parameters per kind and its own
// record of what gets sent. The models from Modele() reach all three through a captured this, so a
// model must not outlive the fixture; the tests keep theirs in local variables.
class FicheExportICALAuto : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dossier.isValid()); }
    std::unique_ptr<TModeleExportICALAuto> Modele(bool AEleves = false) {
        // The lambda returns a copy, so nothing a model edits reaches Parametres. What a model
        // changed is seen in Envoyes or in the file. A test fills the table before it calls
        // Modele().
        auto m = std::make_unique<TModeleExportICALAuto>([this](I AGenre) { return Parametres[int(AGenre)]; },
                                                         Fichier(), AEleves);
        // Stands for the sending side: each call is appended, so Envoyes also tells in which order
        // the kinds were saved. Nothing is written back into Parametres, so a second model starts
        // from the same parameters as the first and differs only by what the file holds.
        m->EnvoyerParametres = [this](I AGenre, const TParametresExportAutoICAL& p) {
            Envoyes.push_back({AGenre, p});
        };
        return m;
    }
    // The ICAL subfolder is not created here, so a first model is built with no file to read and a
    // save has to succeed from that state.
    QString Fichier() const { return Dossier.filePath(u"ICAL/ExportAutoIcal.xml"_qs); }

    QTemporaryDir Dossier;
    // Indexed by the integer value of the kind, by the tests as well as by the lambda in Modele().
    TParametresExportAutoICAL Parametres[cNombreExportsICAL];
    std::vector<std::pair<I, TParametresExportAutoICAL>> Envoyes;
};

TEST_F(FicheExportICALAuto, TheModelOffersThreeKindsWithoutStudentsAndFixesItsFrequencyRules) {
    // Set before the model is built, to see how a stored closing frequency comes out when it is
    // loaded.
    Parametres[int(I::ProfesseurImp)].Frequence = F::FE_Fermeture;
    auto m = Modele();
    ASSERT_EQ(m->Genres().size(), 3u);
    EXPECT_EQ(m->Genres()[1].Libelle, u"Promotion"_qs);
    // The temporary model lives until the end of the whole statement, so the reference given by
    // back() is still valid when it is compared.
    EXPECT_EQ(Modele(true)->Genres().back().Libelle, u"Etudiants"_qs);
    // A closing frequency shows as a fixed time; inactive with no name part, the key is ticked.
    EXPECT_EQ(m->Parametres().Frequence, F::FE_HeureFixe);
    EXPECT_TRUE(m->Parametres().NomFichierAvecCleUnique);
    // The export is still inactive, which greys the frequency choice and the hour alike, although
    // the frequency is already the fixed time that would open the hour.
    EXPECT_FALSE(m->FrequencesActives());
    EXPECT_FALSE(m->HeureActive());
    m->SetActif(true);
    // Two conditions meet here: the export is active and the frequency is a fixed time. The
    // interval stays closed until the frequency changes to the regular one.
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
    // The test never ticked this one: it belongs to the default filter, which is why a box ticked
    // later must add to the set and not replace it.
    EXPECT_TRUE(m->Filtre(impAvecClassePourClasse));
    // The default content: subject first and on, "other teachers" title for the teachers' kind.
    TImpChoixRenduClient choix;
    // Fills choix with the entries that suit the current kind and rendering. Its FAff... members
    // are then positions in Labels(), and -1 marks an entry that was not offered.
    m->ConstruireArbre(choix);
    ASSERT_GT(choix.Count(), 0);
    EXPECT_EQ(choix.Labels()[0], u"Matière"_qs);
    EXPECT_TRUE(choix.ValeurDansRendu(0, m->RenduEdite()));
    // Checked before the position serves as an index, since an absent entry would give -1.
    ASSERT_GE(choix.FAffProf, 0);
    EXPECT_EQ(choix.Labels()[choix.FAffProf], u"Autres enseignants"_qs);
    // Unticking the subject's title writes into the rendering being edited.
    choix.InitialiseUneInfoDansRendu(choix.FAffMatiere, false, m->RenduEdite());
    // The course content and the event title are two separate renderings in the same options. The
    // model edits the first until SetTitreEvenement(true), so the title's subject must still be
    // on.
    EXPECT_FALSE(m->Options().FRenduCours.FMatiere.Actif);
    EXPECT_TRUE(m->Options().FRenduEvenement.FMatiere.Actif);
}

TEST_F(FicheExportICALAuto, SavingOneKindSendsItsParametersAndRewritesEveryKindsSubTree) {
    {
        // The block destroys this model before the file is read, so the checks below rest on what
        // was sent and written, not on options still in memory.
        auto m = Modele();
        m->Options().FGestionFuseauHoraire = true;
        m->SetRepertoire(u"/srv/ical"_qs);
        m->ChoisirGenre(I::SalleImp);  // saves the teachers first
        m->Options().FIgnorerCalendrierVide = true;
        // Saves the rooms, the kind now chosen. With the save made by the change of kind this
        // gives two sends: teachers, then rooms.
        ASSERT_TRUE(m->Enregistrer());
    }
    ASSERT_EQ(Envoyes.size(), 2u);
    EXPECT_EQ(Envoyes[0].first, I::ProfesseurImp);
    EXPECT_EQ(Envoyes[0].second.Repertoire, u"/srv/ical"_qs);
    // No extension is set by the test, so the model or the defaults must supply it.
    EXPECT_EQ(Envoyes[0].second.Extension, u".ics"_qs);
    EXPECT_EQ(Envoyes[1].first, I::SalleImp);
    // The file holds one sub-tree per kind, under a key prefix of its own. The default passed to
    // Get is false, so a key that was not written fails the check just as a false value would.
    const std::unique_ptr<TProprietes> arbre = ChargerParametresExportIcal(Fichier());
    // The teachers' option was written by the first save; finding it here proves that saving the
    // rooms afterwards did not drop the other sub-tree.
    EXPECT_TRUE(arbre->Get(u"ImpEnseignantAutoIcal.GestionFuseauHoraire"_qs, false));
    EXPECT_TRUE(arbre->Get(u"ImpSalleAutoIcal.IgnorerCalendrierVide"_qs, false));
    // Read back by a new dialog.
    auto relu = Modele();
    // A new model opens on the teachers' kind, so their option is the one read without choosing a
    // kind.
    EXPECT_TRUE(relu->Options().FGestionFuseauHoraire);
}

TEST_F(FicheExportICALAuto, TheDialogShowsItsKindsAndItsContentTree) {
    Parametres[int(I::ProfesseurImp)].Actif = true;
    Parametres[int(I::ProfesseurImp)].Frequence = F::FE_IntervalleRegulier;
    Parametres[int(I::ProfesseurImp)].Intervalle = 4;
    Parametres[int(I::ProfesseurImp)].Repertoire = u"/var/lib/orvelane/ICAL/"_qs;
    auto m = Modele();
    int tests = 0;
    // Replaces the real export run by a counter. The empty string it returns means success; any
    // other text would be the message of a failure.
    m->Tester = [&](I AGenre) {
        EXPECT_EQ(AGenre, I::ProfesseurImp);
        ++tests;
        return QString();
    };
    // Records messages while it lives. It is in place before the test button is used, because a
    // run ends by telling its outcome in a message.
    test::MessagesSimplesTemoin messages;
    TFicheExportICALAuto fiche(*m);
    EXPECT_EQ(fiche.Client()->size(), QSize(780, 609));
    EXPECT_EQ(fiche.GetCaption(), u"Export automatique au format iCal"_qs);
    EXPECT_EQ(fiche.CBTypeDonnees->count(), 3);
    EXPECT_EQ(fiche.Pages->tabText(0), u"Contenu"_qs);
    EXPECT_TRUE(fiche.CBFrequence->isEnabled());
    // The stored frequency is a regular interval, so the hour panel is greyed while the frequency
    // box stays open.
    EXPECT_FALSE(fiche.PanelHeureExport->isEnabled());
    EXPECT_EQ(fiche.CBFrequence->currentIndex(), 2);
    EXPECT_GT(fiche.Arbre->Modele().Nombre(), 10);
    // Calls the handler directly, which needs neither a visible window nor a mouse position.
    fiche.BtnTester->OnClick();
    EXPECT_EQ(tests, 1);

    // expandedTo takes the larger value in each direction, so the window is at least 790 by 660
    // and grows if its content asks for more.
    fiche.resize(fiche.sizeHint().expandedTo(QSize(790, 660)));
    fiche.show();
    // Lets the show and layout events run before the picture is taken.
    QCoreApplication::processEvents();
    const QDir captures(QCoreApplication::applicationDirPath() + u"/captures"_qs);
    // The folder has to exist because saving an image does not create it; mkpath also succeeds
    // when it is already there.
    QDir().mkpath(captures.path());
    const QImage image = fiche.grab().toImage();
    // Only the writing is checked. The picture is meant for the eye and is compared with nothing.
    EXPECT_TRUE(image.save(captures.filePath(u"export_ical_contenu.png"_qs)));
    fiche.hide();
}

TEST_F(FicheExportICALAuto, TesterSaysTheOutcomeAndTheReasonOfAFailure) {
    test::MessagesSimplesTemoin messages;
    auto m = Modele();
    const struct {
        const char* Nom;
        // What the run does: return an empty text, return a failure text, or raise. A returned
        // text is shown as it stands, so it carries its own "Echec de l'opération" prefix, whereas
        // the prefix is added in front of the text of a raised exception.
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
        // Saves, runs the callback and reports. An exception must not leave this call: in the
        // "raised" case "Heure impossible" becomes an error message like any other failure.
        m->ExecuterTest();
        // takeLast needs a non-empty list, hence the fatal check first.
        ASSERT_FALSE(messages->Messages.isEmpty()) << c.Nom;
        // Taking the entry out, and not just reading it, keeps one case from passing on the
        // message of the case before.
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
    // The chooser is created inside the button's handler, out of the test's reach, so the filter
    // is put on the whole application. It must exist before the click.
    explicit ChoixDossier(QString ADossier) : FDossier(std::move(ADossier)) {
        qApp->installEventFilter(this);
    }
    ~ChoixDossier() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* AObjet, QEvent* AEvent) override {
        // The cast gives null for anything but a file dialog, so the events of other objects pass
        // through untouched.
        auto* dialogue = qobject_cast<QFileDialog*>(AObjet);
        if (dialogue && AEvent->type() == QEvent::Show) {
            Titre = dialogue->windowTitle();
            dialogue->setDirectory(FDossier);
            dialogue->selectFile(FDossier);
            // Queued, so that the acceptance runs from the event loop once the dialog has finished
            // showing, and not in the middle of its own show event.
            QMetaObject::invokeMethod(dialogue, &QDialog::accept, Qt::QueuedConnection);
        }
        // False lets the event go on to the dialog, which still has to show itself.
        return false;
    }
    // Stays empty if no file dialog appeared, which the comparison of the title then reveals.
    QString Titre;

private:
    QString FDossier;
};

TEST_F(FicheExportICALAuto, TheFolderButtonSetsTheFolderTheRunUses) {
    auto m = Modele();
    QString repertoire;
    // Reads the folder at the moment of the run, to prove that the choice made in the window has
    // reached the model by then.
    m->Tester = [&](I) {
        repertoire = m->Parametres().Repertoire;
        return QString();
    };
    test::MessagesSimplesTemoin messages;
    TFicheExportICALAuto fiche(*m);
    EXPECT_TRUE(fiche.EditChemin1Etab->isReadOnly());
    const QString dossier = Dossier.filePath(u"sortie"_qs);
    // The folder must really exist for the chooser to select it.
    ASSERT_TRUE(QDir().mkpath(dossier));
    {
        // The block limits the application-wide filter to this one click. The click returns after
        // the dialog has been answered, so the title is already filled.
        ChoixDossier choix(dossier);
        fiche.ParcourirOne->OnClick();
        EXPECT_EQ(choix.Titre, u"Choix du répertoire d'export"_qs);
    }
    // The chosen folder gets a closing slash: ".../sortie" is shown, passed to the run and sent as
    // ".../sortie/".
    EXPECT_EQ(fiche.EditChemin1Etab->text(), dossier + u'/');
    fiche.BtnTester->OnClick();
    EXPECT_EQ(repertoire, dossier + u'/');
    ASSERT_FALSE(Envoyes.empty());
    EXPECT_EQ(Envoyes.back().second.Repertoire, dossier + u'/');
}

// Every filter box of "Cours à imprimer" sets its own member and keeps the others, groups'
// and options' included.
TEST_F(FicheExportICALAuto, EveryFilterBoxSetsItsMemberAndKeepsTheOthers) {
    auto m = Modele();
    test::MessagesSimplesTemoin messages;
    TFicheExportICALAuto fiche(*m);
    fiche.resize(fiche.sizeHint().expandedTo(QSize(790, 660)));
    fiche.show();
    // The boxes need their final places before simulated clicks can land on them.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
    // In the order of BoxesFiltre, since both are read with the same index. Captions repeat across
    // the groups, "Cours de la promotion" three times, so the text alone would not identify a box.
    const struct {
        TypeOptionFiltreCours Membre;
        QString Libelle;
    } cas[] = {
        {impAvecComposantePourGroupe, u"Cours des composantes"_qs},
        {impAvecClassePourClasse, u"Cours de la promotion"_qs},
        {impAvecPartiePourClasse, u"Cours des TD"_qs},
        {impAvecOptionPourClasse, u"Cours des options"_qs},
        {impAvecPartiePourPartie, u"Cours des TD et options lié(e)s"_qs},
        {impAvecClassePourPartie, u"Cours de la promotion"_qs},
        {impAvecPartiePourOption, u"Cours des TD et options lié(e)s"_qs},
        {impAvecClassePourOption, u"Cours de la promotion"_qs},
    };
    // Fatal, because the loop below indexes both lists up to the size of this one.
    ASSERT_EQ(fiche.BoxesFiltre.size(), std::size(cas));
    QStringList titres;
    for (QLabel* l : fiche.findChildren<QLabel*>()) titres << l->text();
    for (const char16_t* t :
         {u"Pour un regroupement", u"Pour une promotion", u"Pour un TD", u"Pour une option"})
        EXPECT_TRUE(titres.contains(QString::fromUtf16(t))) << QString::fromUtf16(t).toStdString();
    for (size_t i = 0; i < std::size(cas); ++i) {
        const auto& [membre, box] = fiche.BoxesFiltre[i];
        EXPECT_EQ(membre, cas[i].Membre) << i;
        EXPECT_EQ(box->Caption(), cas[i].Libelle) << i;
        const TypeOptionsFiltreCours avant = m->Options().FFiltreCours;
        // Aims near the left edge, at the box itself, and halfway down.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        // The exclusive or flips the one bit of this member, so the comparison fails both if that
        // bit did not move and if another one did.
        EXPECT_EQ(m->Options().FFiltreCours, TypeOptionsFiltreCours(avant ^ FiltreDe(membre))) << i;
    }
    // Saved and read back by a new dialog.
    ASSERT_TRUE(m->Enregistrer());
    // Each box was clicked once from the default filter: the seven that began clear are now set,
    // and the promotion's course for a promotion, which began set, is clear.
    auto relu = Modele();
    for (const auto& k : cas)
        EXPECT_EQ(relu->Filtre(k.Membre), k.Membre != impAvecClassePourClasse) << int(k.Membre);
}

// The content tree offers the teachers' capitals and first-name forms, the rooms' sites and,
// for the details of a planning with sites, the sites entry; a click writes them into the
// rendering being edited, which is saved.
TEST_F(FicheExportICALAuto, TheContentTreeSetsTheTeachersAndSitesChoicesByClicks) {
    auto m = Modele();
    // Set before the dialog is built, because the entries for sites are chosen when the tree is
    // constructed.
    m->SitesGeres = true;
    test::MessagesSimplesTemoin messages;
    TFicheExportICALAuto fiche(*m);
    fiche.resize(fiche.sizeHint().expandedTo(QSize(790, 660)));
    fiche.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
    TImpChoixRenduClient& choix = *fiche.Choix;
    // Checks that every node used below exists, before it is dereferenced.
    for (int p :
         {choix.FAffProfNomMajuscule, choix.FAffProfPrenomComplet, choix.FAffProfInitialePrenom,
          choix.FAffSalleSite, choix.FAffSite, choix.FAffSiteTous, choix.FAffSiteTousSaufCeluiParDefaut})
        ASSERT_NE(fiche.Arbre->NoeudParIdent(p), nullptr) << p;
    EXPECT_EQ(fiche.Arbre->NoeudParIdent(choix.FAffProfNomMajuscule)->Pere,
              fiche.Arbre->NoeudParIdent(choix.FAffProfNom));
    // A click on a node's box, as a person would, scrolled into view first.
    const auto cliquer = [&](int APosition) {
        TKXSkinDataNoeud* n = fiche.Arbre->NoeudParIdent(APosition);
        fiche.Arbre->Arbre()->scrollToItem(static_cast<QTreeWidgetItem*>(n->Vue));
        // Scrolling moves the rows, so pending events are handled before the rectangle is read.
        QCoreApplication::processEvents();
        const QRect r = fiche.Arbre->RectangleNoeud(n);
        // Sent to the viewport, with the rectangle's coordinates; five pixels from the left falls
        // on the box, not on the text.
        QTest::mouseClick(fiche.Arbre->Arbre()->viewport(), Qt::LeftButton, {},
                          QPoint(r.left() + 5, r.center().y()));
    };
    cliquer(choix.FAffProfNomMajuscule);
    // The first name is ticked before its initial form, and the site before "all sites": a mark
    // under an unmarked parent does not count.
    cliquer(choix.FAffProfPrenom);
    cliquer(choix.FAffProfInitialePrenom);
    cliquer(choix.FAffSalleSite);
    cliquer(choix.FAffSite);
    cliquer(choix.FAffSiteTous);
    // A reference into the model's own options, still valid after the dialog has saved because m
    // is alive to the end of the test.
    const TRenduCoursOV& rendu = m->Options().FRenduCours;
    EXPECT_TRUE(Contient(rendu.FRenduProf, impAffProfNomMajuscule));
    EXPECT_TRUE(Contient(rendu.FRenduProf, impAffProfPrenom));
    EXPECT_TRUE(Contient(rendu.FRenduProf, impAffProfInitialePrenom));
    EXPECT_FALSE(Contient(rendu.FRenduProf, impAffProfPrenomComplet));
    EXPECT_TRUE(Contient(rendu.FRenduSalle, impAffSalleSite));
    EXPECT_TRUE(rendu.FSite.Actif);
    // Compares the whole set, which is stricter than Contient: "all sites but the default one"
    // must be absent.
    EXPECT_EQ(rendu.FRenduSite, Membre(impAffSiteTous));
    EXPECT_EQ(m->Options().FRenduEvenement.FRenduProf, TRenduCoursOV().FRenduProf) << "titles untouched";
    fiche.BtnValider->OnClick();
    fiche.hide();
    auto relu = Modele();
    EXPECT_EQ(relu->Options().FRenduCours.FRenduProf, rendu.FRenduProf);
    EXPECT_EQ(relu->Options().FRenduCours.FRenduSite, Membre(impAffSiteTous));
    // The titles have no sites entry; without sites the rooms have no "Sites" either.
    TImpChoixRenduClient titres;
    relu->SetTitreEvenement(true);
    relu->SitesGeres = true;
    // The same object is filled again on each call, so positions have to be reset: FAffSalleSite
    // is valid here and back to -1 once sites are turned off and the tree is rebuilt.
    relu->ConstruireArbre(titres);
    EXPECT_EQ(titres.FAffSite, -1);
    EXPECT_GE(titres.FAffSalleSite, 0);
    relu->SitesGeres = false;
    relu->ConstruireArbre(titres);
    EXPECT_EQ(titres.FAffSalleSite, -1);
}

// Over a tree control: the titles' variant shows the teachers' sub-entries alone; a marked
// node under an unmarked parent counts only for the variant that reads marks alone.
TEST(ImpChoixRenduClientArbre, TheFlatVariantAndTheTwoWaysBackIntoTheRendering) {
    // Declared before choix, which keeps its address, so that it is destroyed after it.
    TKXSkinTreeControl arbre;
    TImpChoixRenduClient choix(&arbre);
    choix.AjouterContenuDiplome();
    choix.AjouterContenuEnseignant();
    choix.DeployerTreeTitre();
    QStringList racines;
    for (const TKXSkinDataNoeud* n : arbre.Modele().Racines()) racines << n->Texte;
    EXPECT_EQ(racines, (QStringList{u"Code"_qs, u"Civilité"_qs, u"Nom"_qs, u"Prénom"_qs}));

    TRenduCoursOV rendu;
    choix.DeployerTree(rendu);
    // Marks the nodes from the rendering, so the tree must have been deployed first.
    choix.InitialiserTreeSelonRendu(rendu);
    EXPECT_TRUE(arbre.EstCoche(choix.FAffProfNom));
    EXPECT_FALSE(arbre.EstCoche(choix.FAffProfPrenom));
    EXPECT_FALSE(arbre.EstValide(choix.FAffProfInitialePrenom)) << "under an unmarked first name";
    // Sets the mark straight on the node and leaves its parent, the first name, unmarked: marked
    // yet not valid, the one state in which the two readings differ.
    arbre.NoeudParIdent(choix.FAffProfInitialePrenom)->Coche = true;
    TRenduCoursOV valides = rendu, marques = rendu;
    choix.InitialiserRenduSelonTree(valides);
    choix.InitialiserRenduSelonTreeCheck(marques);
    EXPECT_FALSE(Contient(valides.FRenduProf, impAffProfInitialePrenom));
    EXPECT_TRUE(Contient(marques.FRenduProf, impAffProfInitialePrenom));
    // A mark that does not count changes nothing: the rendering comes back as it went in.
    EXPECT_EQ(valides.FRenduProf, rendu.FRenduProf);
}

// Fails the test on Qt's warning of a point size below one, which a pixel-sized font gave
// when copied as points.
class TemoinPolice {
public:
    // Keeps the handler that was in place, to pass messages on and to put it back. As Precedent is
    // static, only one witness may live at a time.
    TemoinPolice() { Precedent = qInstallMessageHandler(&Recevoir); }
    ~TemoinPolice() { qInstallMessageHandler(Precedent); }
    // Static because Qt takes a plain function pointer, with no object attached. The failure is
    // not fatal, so the message still goes on to the former handler, which is null until the
    // constructor has stored it.
    static void Recevoir(QtMsgType AType, const QMessageLogContext& AContexte, const QString& AMessage) {
        if (AMessage.contains(u"QFont::setPointSize"_qs)) ADD_FAILURE() << AMessage.toStdString();
        if (Precedent) Precedent(AType, AContexte, AMessage);
    }
    static inline QtMessageHandler Precedent = nullptr;
};

TEST_F(FicheExportICALAuto, TheContentTreeDrawsInTheDialogsFontWithoutWarnings) {
    // Created first, so that warnings given while the dialog is being built count too.
    TemoinPolice temoin;
    auto m = Modele();
    test::MessagesSimplesTemoin messages;
    TFicheExportICALAuto fiche(*m);
    // The skin gives the page control its tabs' font in pixels.
    TKXbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    // Applied before the window shows, so that the first drawing already uses the pixel-sized
    // font.
    fiche.Pages->SetKXSkinData(&skin);
    fiche.resize(fiche.sizeHint().expandedTo(QSize(790, 660)));
    fiche.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
    (void)fiche.grab();
    const TKXSkinDataNoeud* noeud = fiche.Arbre->NoeudParIdent(0);
    ASSERT_NE(noeud, nullptr);
    const QFont police = fiche.Arbre->PoliceNoeud(noeud);
    // In Qt a font sized in pixels answers -1 for its points and the reverse, so comparing both
    // also proves that the unit is the same; QFontInfo then compares the sizes really used.
    EXPECT_EQ(police.pixelSize(), fiche.font().pixelSize());
    EXPECT_EQ(police.pointSizeF(), fiche.font().pointSizeF());
    EXPECT_EQ(QFontInfo(police).pixelSize(), QFontInfo(fiche.font()).pixelSize());
    fiche.hide();
}

}  // namespace
}  // namespace orv
