// File and folder dialogs, answered once they show, over temporary folders.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "foundation/runtime/ContexteProcessus.h"
#include "platform/Shell.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"
#include "ui/kit/forms/BoutonsDialogue.h"
#include "ui/kit/skin/Polices.h"
#include "ui/kit/workspace/DialoguesFichiers.h"

namespace orv {
namespace {

// A data folder of its own for the defaults.
class ContexteDialoguesEssai : public IContexteProcessus {
public:
    // Registration happens in the constructor body, so Dossier already exists when the context
    // becomes reachable; the destructor body withdraws the context before Dossier is removed.
    ContexteDialoguesEssai() { DefinirContexteProcessus(this); }
    ~ContexteDialoguesEssai() { RetirerContexteProcessus(this); }
    // Ends with a slash, since the expectations below append the folder name directly.
    QString RepertoireDonnees() override { return Dossier.path() + u'/'; }
    QString NomDuProgramme() const override { return QStringLiteral("serveur"); }
    QTemporaryDir Dossier;
};

// As the accept button does (the dialog's own checks run).
void Accepter(QFileDialog& ADialogue) {
    // QFileDialog::accept is protected, while the same virtual is public in QDialog. Calling
    // through the base reference gets past the access rule and still dispatches to the override,
    // so nothing is skipped.
    static_cast<QDialog&>(ADialogue).accept();
}

void Choisir(QFileDialog& ADialogue, const QString& AChemin) {
    test::TaperNomEtValider(ADialogue, AChemin);
}

class DialoguesFichiersFixture : public ::testing::Test {
protected:
    // Builds a path under the fixture's temporary folder without creating anything there.
    QString Chemin(const QString& ANom) const { return Dossier.path() + u'/' + ANom; }
    // Runs the action on the file dialog that runs next, once it shows.
    void PendantDialogue(test::ReponsesAuxDialoguesFichiers::TReponseFichier AAction) {
        // The assignment below would destroy the old object only after building the new one;
        // resetting first keeps two answerers from being alive together.
        Reponse.reset();  // the previous answer was given
        // The queue holds a single action, so each dialog that is to be answered needs its own
        // call, made before the dialog is run.
        Reponse = std::make_unique<test::ReponsesAuxDialoguesFichiers>(
            std::deque<test::ReponsesAuxDialoguesFichiers::TReponseFichier>{std::move(AAction)});
    }
    // Declared first, so destroyed last: the pending answer and the temporary folder go while the
    // context is still registered.
    ContexteDialoguesEssai Contexte;
    QTemporaryDir Dossier;
    std::unique_ptr<test::ReponsesAuxDialoguesFichiers> Reponse;
};

TEST(FiltresDialogue, ALabelThatShowsItsPatternsIsNotGivenThemTwice) {
    // Each label|patterns pair becomes one entry, with semicolons turned into spaces, and a
    // trailing bar adds no empty entry. Patterns are compared, not just the presence of
    // parentheses: "Anciens (*.bak)" over *.xml still gets (*.xml) appended.
    const struct {
        const char* filtre;
        QStringList attendu;
    } cas[] = {
        {"Fichiers PDF|*.pdf", {"Fichiers PDF (*.pdf)"}},
        {"Fichiers de format d'export (*.xml)|*.xml", {"Fichiers de format d'export (*.xml)"}},
        {"Fichiers texte et CSV (*.txt;*.csv)|*.txt;*.csv|", {"Fichiers texte et CSV (*.txt *.csv)"}},
        {"Texte (*.txt *.csv)|*.txt;*.csv|Tous|*.*", {"Texte (*.txt *.csv)", "Tous (*.*)"}},
        {"Anciens (*.bak)|*.xml", {"Anciens (*.bak) (*.xml)"}},
    };
    for (const auto& c : cas) EXPECT_EQ(FiltresDialogue(QString::fromUtf8(c.filtre)), c.attendu) << c.filtre;
}

TEST_F(DialoguesFichiersFixture, CasesDeParametres) {
    TCustomCheckBoxOpenDialog d;
    d.SetNombreDeParametre(12);
    // A request for 12 is capped at 10, the number of boxes the loop below walks through.
    EXPECT_EQ(d.NombreDeParametre(), 10u);
    d.SetNombreDeParametre(3);
    // Called by hand because this dialog is never run; the height and the hidden boxes are checked
    // after it.
    d.PreparerAffichage();
    EXPECT_EQ(d.HauteurPanelMilieu, 90);
    EXPECT_EQ(d.PanelMilieu()->maximumHeight(), 90);
    // isVisibleTo asks whether the panel would show if the dialog did. Plain isVisible would be
    // false for anything here, as the dialog stays hidden.
    EXPECT_FALSE(d.PanelHaut()->isVisibleTo(&d));
    // Boxes are numbered from 1, and the surplus ones exist but are hidden: with 3 requested, 4 to
    // 10 must be hidden.
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(d.Parametre(i)->isHidden(), i > 3) << i;
    EXPECT_EQ(d.Parametre(2)->text(), "Parametre 2");
    EXPECT_EQ(d.GroupBoxParametre()->title(), "Paramètres");
}

TEST_F(DialoguesFichiersFixture, LeBoutonDuChoixDeRepertoireSuitSaSelection) {
    ASSERT_TRUE(QDir(Dossier.path()).mkdir("sous"));
    QFile fichier(Chemin("f.txt"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    TChoixRepertoireDialog d;
    // Neither setter has a visible effect: both getters go on returning the fixed text, whatever
    // was passed.
    d.SetFileName("x.txt");
    d.SetFilter("*.txt");
    EXPECT_EQ(d.FileName(), "NE PAS TOUCHER");
    EXPECT_EQ(d.Filter(), "NE PAS TOUCHER");
    d.LabelToButtonAction = "Choisir";
    QSignalSpy charge(&d, &QFileDialog::directoryEntered);
    d.setDirectory(Dossier.path());
    // The action runs inside d.exec() further down, which is why it can capture d and the test's
    // locals by reference.
    PendantDialogue([&](QFileDialog&) {
        auto* vue = d.findChild<QAbstractItemView*>("listView");
        ASSERT_NE(vue, nullptr);
        EXPECT_EQ(d.BoutonAction()->text(), "Choisir");
        EXPECT_TRUE(d.BoutonAction()->isEnabled());  // nothing selected: the folder exists
        const auto selectionner = [&](const QString& ANom) {
            QModelIndex trouve;
            // The file model fills in asynchronously, so the row may not exist yet. qWaitFor keeps
            // processing events and repeats the search until the name appears or its time limit
            // passes.
            EXPECT_TRUE(QTest::qWaitFor([&] {
                for (int r = 0; r < vue->model()->rowCount(vue->rootIndex()); ++r) {
                    const QModelIndex i = vue->model()->index(r, 0, vue->rootIndex());
                    if (i.data().toString() == ANom) trouve = i;
                }
                return trouve.isValid();
            })) << ANom.toStdString();
            // Making the row current is what drives the button's state, checked after each call.
            vue->setCurrentIndex(trouve);
        };
        // A file cannot be the answer of a folder chooser, so the button goes off; selecting the
        // subfolder turns it back on.
        selectionner("f.txt");
        EXPECT_FALSE(d.BoutonAction()->isEnabled());
        selectionner("sous");
        EXPECT_TRUE(d.BoutonAction()->isEnabled());
        d.BoutonAction()->click();
    });
    EXPECT_EQ(d.exec(), QDialog::Accepted);
    // The selected subfolder is returned, not the folder whose contents were displayed.
    EXPECT_EQ(d.FullPath, Chemin("sous"));
}

TEST_F(DialoguesFichiersFixture, ZipProposePourUneBase) {
    // The base's extension moves into parentheses so that it survives in the archive's name, and
    // the folder part is kept.
    EXPECT_EQ(TParametreZipSaveDialog::NomZipPourBase("/bases/Lycee.abc"), "/bases/Lycee(abc).zip");
    TParametreZipSaveDialog d;
    d.setDirectory(Dossier.path());
    // Choosing the base also proposes the archive name: the answer below accepts without typing
    // anything, and Lycee(abc).zip comes out.
    d.BaseChoisie(Chemin("Lycee.abc"));
    // The field shows the path after one leading space.
    EXPECT_EQ(d.ChampChemin()->text(), u' ' + Chemin("Lycee.abc"));
    EXPECT_EQ(d.Parametre(1)->text(), "Avec les photos");
    PendantDialogue([](QFileDialog& f) { Accepter(f); });
    ASSERT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_EQ(d.selectedFiles().value(0), Chemin("Lycee(abc).zip"));
    EXPECT_EQ(d.GroupBoxParametre()->title(), "Options de compactage");
}

// What the file list shows, by name: its size and kind columns.
QMap<QString, QStringList> ColonnesListe(QFileDialog& ADialogue) {
    QMap<QString, QStringList> r;
    auto* vue = ADialogue.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    // Without a tree view or a model the map is empty, which the polling loop below treats as a
    // list that is not ready.
    if (!vue || !vue->model()) return r;
    const QAbstractItemModel& m = *vue->model();
    for (int i = 0; i < m.rowCount(vue->rootIndex()); ++i) {
        // Columns follow Qt's file system model: 0 is the name, 1 the size, 2 the kind.
        const auto texte = [&](int c) { return m.index(i, c, vue->rootIndex()).data().toString(); };
        r[texte(0)] = QStringList{texte(1), texte(2)};
    }
    return r;
}

TEST_F(DialoguesFichiersFixture, LaListeParleFrancaisEtLeRemplacementSeDemandeDansLaBoiteDuKit) {
    ASSERT_TRUE(InstallerTraductionsQt());
    ASSERT_TRUE(QDir(Dossier.path()).mkdir(u"Archives"_qs));
    {
        // The enclosing block closes the file, flushing its 2048 bytes to disk before the dialog
        // reads sizes: 2048 / 1024 gives the "2,00 Kio" expected below.
        QFile f(Chemin(u"eleves.csv"_qs));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'a'));
    }
    test::MessagesSimplesTemoin messages;
    // Refusing the replacement brings the choice back, so the second action below gets its turn
    // and the same question is recorded twice.
    messages->Reponses = {mrNo};  // then yes
    QMap<QString, QStringList> colonnes;
    QString entete;
    int vus = 0;
    // Built directly instead of through PendantDialogue, because two answers are needed, taken in
    // this order.
    test::ReponsesAuxDialoguesFichiers reponses(
        {[&](QFileDialog& f) {
             ++vus;
             // The list is read by a thread of Qt's: shown within a bound, or the test fails.
             for (int i = 0; i < 500 && ColonnesListe(f).size() < 2; ++i) {
                 // Results from the reading thread arrive as events, so they must be processed
                 // here. The loop waits for two rows, the folder and the file, and sleeps at most
                 // 500 x 10 ms = 5 s in total.
                 QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                 QThread::msleep(10);
             }
             // Copied while the dialog is alive, since its views cannot be read after the call
             // returns.
             colonnes = ColonnesListe(f);
             if (auto* vue = f.findChild<QAbstractItemView*>(QStringLiteral("treeView")))
                 entete = vue->model()->headerData(2, Qt::Horizontal).toString();
             Choisir(f, Chemin(u"eleves.csv"_qs));
         },
         [&](QFileDialog& f) {
             ++vus;  // "Non": asked again
             Choisir(f, Chemin(u"eleves.csv"_qs));
         }});
    QString nom;
    EXPECT_TRUE(TKXDialogueFichiers::ChoisirFichierPourSauvegarde(nom, u"Fichiers CSV|*.csv"_qs, u"csv"_qs,
                                                                  Dossier.path(), {}, {}, {}, nullptr));
    EXPECT_EQ(nom, Chemin(u"eleves.csv"_qs));
    EXPECT_EQ(vus, 2);
    EXPECT_EQ(colonnes.value(u"eleves.csv"_qs), (QStringList{u"2,00 Kio"_qs, u"document CSV"_qs}));
    // A folder has a kind but an empty size.
    EXPECT_EQ(colonnes.value(u"Archives"_qs), (QStringList{QString(), u"Dossier"_qs}));
    EXPECT_EQ(entete, u"Type"_qs);
    const QString question = u"Le fichier eleves.csv existe déjà.\nVoulez-vous le remplacer ?"_qs;
    EXPECT_EQ(messages->Messages, (QStringList{question, question}));
}

TEST_F(DialoguesFichiersFixture, ExtensionParDefautEtAnnulation) {
    // The name goes in as the proposal and comes back as a full path: "rapport" becomes
    // rapport.pdf in the starting folder.
    QString nom = "rapport";
    PendantDialogue([&](QFileDialog& f) {
        // The extension is passed as ".pdf", yet the dialog's suffix carries no dot.
        EXPECT_EQ(f.defaultSuffix(), "pdf");
        EXPECT_EQ(f.nameFilters(), QStringList{"Fichiers PDF (*.pdf)"});
        Accepter(f);
    });
    EXPECT_TRUE(TKXDialogueFichiers::ChoisirFichierPourSauvegarde(
        nom, "Fichiers PDF|*.pdf", ".pdf", Dossier.path(), "Titre", "Garder", {}, nullptr));
    EXPECT_EQ(nom, Chemin("rapport.pdf"));

    PendantDialogue([](QFileDialog& f) { f.reject(); });
    QString inchange = "a.pdf";
    // Cancelling returns false and leaves the caller's name as it was.
    EXPECT_FALSE(TKXDialogueFichiers::ChoisirFichier(inchange, "Fichiers PDF|*.pdf", ".pdf", Dossier.path(),
                                                     {}, {}, {}, nullptr));
    EXPECT_EQ(inchange, "a.pdf");

    // Read to set the boxes and written back on acceptance. Entry 1 belongs to Parametre(2), so
    // ticking that box turns {true, false, true} into three trues.
    std::vector<bool> coches{true, false, true};
    QString zip;
    PendantDialogue([&](QFileDialog& f) {
        // The reference cast throws if another kind of dialog is run, so the type is checked too.
        auto& d = dynamic_cast<TParametreZipSaveDialog&>(f);
        EXPECT_EQ(d.GroupBoxParametre()->title(), "Options");
        EXPECT_EQ(d.Parametre(2)->text(), "Deux");
        // Three labels were given, so the fourth box must stay hidden.
        EXPECT_TRUE(d.Parametre(4)->isHidden());
        d.Parametre(2)->setChecked(true);
        Choisir(f, Chemin("archive.zip"));
    });
    EXPECT_TRUE(TKXDialogueFichiers::ChoisirFichierPourSauvegardeAvecBoitesACocher(
        zip, "Zip|*.zip", "zip", "Options", {"Un", "Deux", "Trois"}, coches, Dossier.path(), {}, {},
        nullptr));
    EXPECT_EQ(zip, Chemin("archive.zip"));
    EXPECT_EQ(coches, (std::vector<bool>{true, true, true}));
}

TEST_F(DialoguesFichiersFixture, EnregistrerSousRetireLeDossierPrepareSiOnNyEnregistrePas) {
    ASSERT_TRUE(QDir(Dossier.path()).mkdir("ailleurs"));
    struct Cas {
        const char* nom;
        QString choix;  // empty: cancelled
        bool resultat, dossierReste;
        QString repertoire, fichier;
    };
    // On success the folder follows the choice and the file name loses its extension. On
    // cancelling the folder comes back empty, while the name keeps its clean-up: "Mon rapport" has
    // become "Mon_rapport".
    const Cas cas[] = {
        {"saved elsewhere", Chemin("ailleurs/x.pdf"), true, false, Chemin("ailleurs"), Chemin("ailleurs/x")},
        {"saved inside", Chemin("nouveau/y.pdf"), true, true, Chemin("nouveau"), Chemin("nouveau/y")},
        {"cancelled", QString(), false, false, QString(), "Mon_rapport"},
    };
    for (const Cas& c : cas) {
        // The "saved inside" case leaves the folder behind; removing it gives each case the same
        // start.
        QDir(Chemin("nouveau")).removeRecursively();
        PendantDialogue([&](QFileDialog& f) {
            EXPECT_EQ(f.windowTitle(), "Enregistrer les fichiers *pdf sous :");
            if (c.choix.isEmpty())
                f.reject();
            else
                Choisir(f, c.choix);
        });
        QString repertoire = Chemin("nouveau"), fichier = "Mon rapport";
        EXPECT_EQ(TKXDialogueFichiers::EnregistrerLeFichierSous(repertoire, fichier, true, "pdf", "pdf"),
                  c.resultat)
            << c.nom;
        // The prepared folder survives only when the chosen file lies in it.
        EXPECT_EQ(QDir(Chemin("nouveau")).exists(), c.dossierReste) << c.nom;
        EXPECT_EQ(repertoire, c.repertoire) << c.nom;
        EXPECT_EQ(fichier, c.fichier) << c.nom;
    }
}

TEST_F(DialoguesFichiersFixture, EnregistrerDansAnnuleRendLeDossierPrepare) {
    QString repertoire = Chemin("exports");
    PendantDialogue([](QFileDialog& f) {
        EXPECT_EQ(f.windowTitle(), "Enregistrer dans");
        EXPECT_EQ(f.labelText(QFileDialog::Accept), "Valider");
        f.reject();
    });
    EXPECT_FALSE(TKXDialogueFichiers::EnregistrerLesFichiersDans(repertoire, "csv"));
    // Unlike EnregistrerLeFichierSous, cancelling here keeps the caller's path, though the folder
    // itself is gone.
    EXPECT_EQ(repertoire, Chemin("exports"));
    EXPECT_FALSE(QDir(Chemin("exports")).exists());

    // The folder was absent just before this second call; accepted as the destination, it must
    // remain.
    PendantDialogue([&](QFileDialog& f) {
        f.setDirectory(Chemin("exports"));
        Accepter(f);
    });
    EXPECT_TRUE(TKXDialogueFichiers::EnregistrerLesFichiersDans(repertoire, "csv"));
    EXPECT_EQ(repertoire, Chemin("exports"));
    EXPECT_TRUE(QDir(Chemin("exports")).exists());
}

TEST_F(DialoguesFichiersFixture, DossierParDefautFichiersEtExplorateur) {
    EXPECT_EQ(TKXDialogueFichiers::RepertoireFichierLocalParDefaut("pdf"),
              Contexte.RepertoireDonnees() + "PDF");
    // Just the letters of the type count, in upper case: "p-d_f2" loses its dash, underscore and
    // digit and gives the same PDF folder.
    EXPECT_EQ(TKXDialogueFichiers::RepertoireFichierLocalParDefaut("p-d_f2"),
              Contexte.RepertoireDonnees() + "PDF");
    // A folder that cannot be made falls back to the type's default folder, made anew.
    QFile bouchon(Chemin("bouchon"));
    // A plain file stands where a parent folder would be needed, so bouchon/dessous cannot be
    // created.
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    bouchon.close();
    QString dossier = Chemin("bouchon/dessous");
    // The fallback counts as success, so callers must use the path written back into dossier
    // rather than the one they passed.
    EXPECT_TRUE(TKXDialogueFichiers::PreparerRepertoire(dossier, "pdf"));
    EXPECT_EQ(dossier, Contexte.RepertoireDonnees() + "PDF");
    EXPECT_TRUE(QDir(dossier).exists());

    // Deleting a file that is not there returns false.
    EXPECT_FALSE(TKXDialogueFichiers::SupprimerFichierExistant(Chemin("absent")));
    EXPECT_TRUE(TKXDialogueFichiers::SupprimerFichierExistant(Chemin("bouchon")));
    EXPECT_FALSE(QFile::exists(Chemin("bouchon")));

    QStringList ouverts;
    // SetOpener returns the opener it replaces. That one must be put back before the test ends,
    // because this lambda refers to the local list.
    const auto avant = platform::Shell::SetOpener([&](const QString& c) {
        ouverts << c;
        return true;
    });
    TKXDialogueFichiers::OuvertureExplorateur(Dossier.path());
    platform::Shell::SetOpener(avant);
    EXPECT_EQ(ouverts, QStringList{Dossier.path()});
}

}  // namespace
}  // namespace orv
