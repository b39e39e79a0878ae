// The search for base files: patterns, size texts, the breadth-first walk over a temporary
// tree, its stop, the sorts, deletions, then the dialog offscreen (opening, the lock's
// suspension and a grab of a stopped search).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "admin/frame/ContexteAdministration.h"
#include "admin/plannings/RechercheBase.h"
#include "foundation/runtime/CorrespondanceMasque.h"
#include "support/MessagesSimplesTemoin.h"
#include "support/ModalesEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TarquoStringList.h"

using namespace orv;
using namespace orv::test;

namespace {

// A name with neither a star nor a dot gets "*.*" added, so "Ecole" also finds "Ecole_ancien.orv".
// "Ec*" and "a.txt" already say what they want and stay as they are. In " a.txt ; b" the blanks go
// and only b is extended; ";;" holds no name and gives no pattern.
TEST(RechercheBase, PatternsSplitAtSemicolonsAndBlanksAndBareNamesGetAnyExtension) {
    const struct {
        const char16_t* Texte;
        QStringList Masques;
    } cas[] = {
        {u"*.orv", {u"*.orv"_qs}},
        {u"Ecole", {u"Ecole*.*"_qs}},
        {u"Ec*", {u"Ec*"_qs}},
        {u"*.orv;*.bak", {u"*.orv"_qs, u"*.bak"_qs}},
        {u" a.txt ; b", {u"a.txt"_qs, u"b*.*"_qs}},
        {u";;", {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(DecouperMasques(QString::fromUtf16(c.Texte)), c.Masques)
            << QString::fromUtf16(c.Texte).toStdString();
}

// The whole name must match, so "*.orv" refuses both "Ecole.orvx" and "Ecole.orv.bak". "*.*" also
// takes a name without a dot, such as LISEZMOI, "?" stands for exactly one character, "*" may
// stand for none, and accented letters ignore case too.
TEST(RechercheBase, NamesMatchPatternsCaseIgnored) {
    const struct {
        const char16_t* Nom;
        const char16_t* Masque;
        bool Correspond;
    } cas[] = {
        {u"Ecole.orv", u"*.orv", true},      {u"ECOLE.ORV", u"*.orv", true},
        {u"Ecole.orv.bak", u"*.orv", false}, {u"Ecole.orvx", u"*.orv", false},
        {u"LISEZMOI", u"*.*", true},         {u"a.orv", u"?.orv", true},
        {u"ab.orv", u"?.orv", false},        {u"Ecole_ancien.orv", u"Ecole*.*", true},
        {u"Élève.orv", u"élève.*", true},    {u"aXbXc", u"a*b*c", true},
        {u"aXbXd", u"a*b*c", false},         {u"", u"*", true},
    };
    for (const auto& c : cas)
        EXPECT_EQ(CorrespondMasque(QString::fromUtf16(c.Nom), QString::fromUtf16(c.Masque)), c.Correspond)
            << QString::fromUtf16(c.Nom).toStdString() << " / " << QString::fromUtf16(c.Masque).toStdString();
}

// From 1024 bytes on, the size is the whole number of kilobytes plus one: 2047 / 1024 = 1, shown
// as 2, and 2048 gives 3. The second argument only adds the space before "Ko". The cast comes
// before the shift because 3 << 30 does not fit in a 32-bit int.
TEST(RechercheBase, SizesShowBytesBelow1024AndKilobytesPlusOneAbove) {
    const struct {
        int64_t Octets;
        const char16_t* PendantRecherche;
        const char16_t* ApresTri;
    } cas[] = {
        {0, u"0", u"0"},         {1023, u"1023", u"1023"}, {1024, u"2Ko", u"2 Ko"},
        {2047, u"2Ko", u"2 Ko"}, {2048, u"3Ko", u"3 Ko"},  {int64_t(3) << 30, u"3145729Ko", u"3145729 Ko"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(TexteTailleRecherche(c.Octets, false), QString::fromUtf16(c.PendantRecherche)) << c.Octets;
        EXPECT_EQ(TexteTailleRecherche(c.Octets, true), QString::fromUtf16(c.ApresTri)) << c.Octets;
    }
    // Doubled and trailing slashes go, but the root keeps its single one: without it nothing would
    // be left to show.
    EXPECT_EQ(DossierAffiche(u"/srv//bases/"_qs), u"/srv/bases"_qs);
    EXPECT_EQ(DossierAffiche(u"/"_qs), u"/"_qs);
}

// A temporary tree: bases at depths 0 to 3, other files beside them, a link back to the
// root that the walk must not follow.
class ArbreRecherche : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a half-built
    // tree.
    void SetUp() override {
        ASSERT_TRUE(Dossier.isValid());
        Racine = Dossier.path();
        // Four bases, one at each depth: Un.orv at 0, Deux.ORV at 1, Trois.orv at 2, Quatre.orv at
        // 3. Deux.ORV also checks that the extension ignores case, and Vide leads to a folder
        // without any base.
        for (const char* f : {"Profond/Un/Deux/Quatre.orv", "Trois/Deux.ORV", "Un.orv",
                              "Profond/Un/Trois.orv", "Trois/notes.txt", "Vide/Sous/rien.txt"})
            Ecrire(QString::fromLatin1(f), 10);
        // Followed, this link would lead the walk from Trois back to the root and through the same
        // folders again.
        ASSERT_TRUE(QFile::link(Racine, Racine + u"/Trois/Boucle"_qs));
    }
    // Creates the missing parent folders first, since opening a file for writing does not. An
    // ASSERT here leaves this function alone; the calling test goes on, marked as failed.
    void Ecrire(const QString& ANom, int64_t ATaille) {
        const QString chemin = Racine + u'/' + ANom;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(chemin).path()));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Sparse: a file of gigabytes costs nothing.
        ASSERT_TRUE(f.resize(ATaille));
    }
    // Reads the names in the order shown, so comparing the list also checks the sort.
    static QStringList NomsAffiches(const TModeleRechercheBase& AModele) {
        QStringList r;
        for (int i = 0; i < AModele.NombreLignesAffichees(); ++i) r << AModele.LigneAffichee(i)->Nom;
        return r;
    }

    // Removes the whole tree when the test ends.
    QTemporaryDir Dossier;
    QString Racine;
};

TEST_F(ArbreRecherche, TheWalkCountsEveryFolderSkipsLinksAndShowsTheRowsByName) {
    TModeleRechercheBase m(Racine);
    m.Rechercher();
    // Every depth; the link back to the root adds nothing.
    EXPECT_EQ(NomsAffiches(m),
              (QStringList{u"Deux.ORV"_qs, u"Quatre.orv"_qs, u"Trois.orv"_qs, u"Un.orv"_qs}));
    // The root, Profond, Trois, Vide, Profond/Un, Vide/Sous, Profond/Un/Deux.
    EXPECT_EQ(m.NbDossiersParcourus(), 7);
    // The text repeats both counters: four bases out of seven folders, with no mention of a stop
    // when the walk reached its end.
    EXPECT_EQ(m.TexteTrouve(), u"4 fichier(s) trouvé(s) sur 7 dossiers parcourus."_qs);
    EXPECT_EQ(m.LigneAffichee(0)->Dossier, Racine + u"/Trois"_qs);
    EXPECT_EQ(m.TexteTaille(0), u"10"_qs);
    EXPECT_FALSE(m.EnRecherche());
    EXPECT_TRUE(m.RechercherActif());

    // Two patterns are both searched in every folder; a bare name searches any extension.
    m.ChangerMotifs(u"*.txt;Quatre"_qs);
    m.Rechercher();
    // "Quatre" becomes "Quatre*.*" and finds Quatre.orv; "*.txt" finds the other two. The order
    // ignores case: Quatre falls between notes and rien.
    EXPECT_EQ(NomsAffiches(m), (QStringList{u"notes.txt"_qs, u"Quatre.orv"_qs, u"rien.txt"_qs}));
    m.ChangerMotifs(u"  "_qs);
    // Blanks alone give no pattern, so there is nothing to search for and the button goes off.
    EXPECT_FALSE(m.RechercherActif());
}

// Selects the first row shown at the pause before the folder number AApres + 1, as a click
// does.
class TSelectionPendantRecherche : public IEcouteurRechercheBase {
public:
    TSelectionPendantRecherche(TModeleRechercheBase& AModele, int AApres) : M(AModele), Apres(AApres) {}
    // Called by the model between two folders, while Rechercher is still running. At the chosen
    // count it selects row 0, which asks the walk to stop; the two checks say which buttons are on
    // during a search.
    void SurEntreDossiers() override {
        EXPECT_TRUE(M.ArreterActif());
        EXPECT_FALSE(M.AnnulerActif());
        if (M.NbDossiersParcourus() == Apres) M.Selectionner(0);
    }
    void SurLigneAjoutee() override {}
    void SurCompteurs() override {}
    TModeleRechercheBase& M;
    int Apres;
};

TEST_F(ArbreRecherche, SelectingARowStopsTheBreadthFirstSearchWithTheStoppedCounters) {
    // Stopped at the first pause: the root alone; once the first level is done: its bases
    // and none of the deeper ones.
    const struct {
        int Apres;
        QStringList Noms;
        const char16_t* Texte;
    } cas[] = {
        {1, {u"Un.orv"_qs}, u"1 fichier(s) trouvé(s) sur 1 dossiers parcourus (recherche stoppée...)"},
        {4,
         {u"Deux.ORV"_qs, u"Un.orv"_qs},
         u"2 fichier(s) trouvé(s) sur 4 dossiers parcourus (recherche stoppée...)"},
    };
    for (const auto& c : cas) {
        TModeleRechercheBase m(Racine);
        TSelectionPendantRecherche selection(m, c.Apres);
        // The model keeps a pointer to the listener, which therefore has to live as long as the
        // search runs.
        m.SetEcouteur(&selection);
        m.Rechercher();
        EXPECT_TRUE(m.Arret());
        EXPECT_EQ(NomsAffiches(m), c.Noms) << c.Apres;
        EXPECT_EQ(m.TexteTrouve(), QString::fromUtf16(c.Texte));
        // The row that stopped the search stays selected and names a base, so it can be opened at
        // once.
        EXPECT_TRUE(m.OuvrirActif());
        EXPECT_TRUE(m.AnnulerActif());
    }
}

TEST_F(ArbreRecherche, ColumnSortsReadTheFoundFilesAndSizesOf2GBSortByRealSize) {
    // Both this size and the next are past 2147483647, the largest signed 32-bit value: kept in 32
    // bits they would turn negative or wrap round and sort in the wrong place.
    Ecrire(u"Grosse.orv"_qs, (int64_t(3) << 30) + 5);
    Ecrire(u"Moyenne.orv"_qs, int64_t(2) << 30);
    Ecrire(u"Petite.orv"_qs, 1024);
    TModeleRechercheBase m(Racine);
    m.Rechercher();
    // By name: Deux, Grosse, Moyenne, then Petite in row 3.
    ASSERT_EQ(m.LigneAffichee(3)->Nom, u"Petite.orv"_qs);
    EXPECT_EQ(m.TexteTaille(3), u"2Ko"_qs);
    m.Trier(TypeColonneRecherche::Taille);
    const QStringList parTaille = NomsAffiches(m);
    ASSERT_EQ(parTaille.size(), 7);
    // The first four rows are the 10-byte files, equal in size, so their order is left unchecked.
    EXPECT_EQ(parTaille.mid(4), (QStringList{u"Petite.orv"_qs, u"Moyenne.orv"_qs, u"Grosse.orv"_qs}));
    EXPECT_EQ(m.TexteTaille(4), u"2 Ko"_qs);
    EXPECT_EQ(m.TexteTaille(6), u"3145729 Ko"_qs);
    m.Trier(TypeColonneRecherche::Nom);
    EXPECT_EQ(NomsAffiches(m),
              (QStringList{u"Deux.ORV"_qs, u"Grosse.orv"_qs, u"Moyenne.orv"_qs, u"Petite.orv"_qs,
                           u"Quatre.orv"_qs, u"Trois.orv"_qs, u"Un.orv"_qs}));
    m.Trier(TypeColonneRecherche::Dossier);
    // Four files lie in the root, then come Profond/Un and Profond/Un/Deux, so Trois closes the
    // seven rows.
    EXPECT_EQ(m.LigneAffichee(6)->Dossier, Racine + u"/Trois"_qs);
}

TEST_F(ArbreRecherche, ADeletedRowComesBackOnASortAndAFailedDeletionKeepsItsRow) {
    Ecrire(u"lettre.txt"_qs, 3);
    TModeleRechercheBase m(Racine);
    m.ChangerMotifs(u"*.*"_qs);
    m.Rechercher();
    // Looks the row up again at each use, because deletions and sorts move the rows.
    const auto ligneDe = [&](const QString& ANom) {
        for (int i = 0; i < m.NombreLignesAffichees(); ++i)
            if (m.LigneAffichee(i)->Nom == ANom) return i;
        return -1;
    };
    // Only a path that names a base may be opened.
    m.Selectionner(ligneDe(u"lettre.txt"_qs));
    EXPECT_FALSE(m.OuvrirActif());
    m.Selectionner(ligneDe(u"Deux.ORV"_qs));
    EXPECT_TRUE(m.OuvrirActif());

    // Seven rows: the four bases, the two text files of the tree and lettre.txt. The link is not
    // among them.
    const int n = m.NombreLignesAffichees();
    QString erreur;
    ASSERT_TRUE(m.Supprimer(ligneDe(u"lettre.txt"_qs), erreur)) << erreur.toStdString();
    EXPECT_FALSE(QFile::exists(Racine + u"/lettre.txt"_qs));
    EXPECT_EQ(m.NombreLignesAffichees(), n - 1);
    EXPECT_EQ(ligneDe(u"lettre.txt"_qs), -1);

    // The file went meanwhile: the deletion fails and the row stays, with the reason.
    ASSERT_TRUE(QFile::remove(Racine + u"/Un.orv"_qs));
    // erreur names the full path, so the user knows which file could not be deleted.
    EXPECT_FALSE(m.Supprimer(ligneDe(u"Un.orv"_qs), erreur));
    EXPECT_TRUE(erreur.contains(Racine + u"/Un.orv"_qs)) << erreur.toStdString();
    EXPECT_NE(ligneDe(u"Un.orv"_qs), -1);

    // A sort rebuilds the rows from the files found by the search, not from those shown, so
    // lettre.txt returns and the count is n again, though the file is no longer on disk.
    m.Trier(TypeColonneRecherche::Nom);
    EXPECT_NE(ligneDe(u"lettre.txt"_qs), -1);
    EXPECT_EQ(m.NombreLignesAffichees(), n);
}

// The grid row of a shown row.
int RangGrille(TFicheRechercherBase& AFiche, int ALigne) {
    // The grid counts its fixed rows first. With no row shown the same sum gives the row count, as
    // the checks on RowCount use it.
    return ALigne + AFiche.ListeRecherche->Liste()->FixedRows();
}

// Does what a click would: empties the selection so that one row is left, selects the grid row,
// then calls the dialog's click handler by hand so that the model learns of it.
void SelectionnerDansLaListe(TFicheRechercherBase& AFiche, int ALigne) {
    TTarquoStringList* liste = AFiche.ListeRecherche->Liste();
    liste->ViderSelection();
    liste->AjouterLigneSelectionnee(uint32_t(RangGrille(AFiche, ALigne)));
    AFiche.ListeRechercheClick();
}

TEST_F(ArbreRecherche, AFailedOpeningKeepsTheDialogAndASuccessfulOneClosesIt) {
    QStringList ouvertes;
    // Captured by reference, so the test changes the outcome of the next opening without building
    // another dialog.
    bool reussite = false;
    TFicheRechercherBase fiche(Racine, [&](const QString& AChemin) {
        ouvertes << AChemin;
        return reussite;
    });
    fiche.show();
    EXPECT_EQ(fiche.EditNom->text(), u"*.orv"_qs);
    EXPECT_EQ(fiche.EditPath->text(), Racine);
    EXPECT_FALSE(fiche.Arreter->isEnabled());
    EXPECT_FALSE(fiche.OuvrirFichier->isEnabled());
    fiche.RechercherClick();
    EXPECT_EQ(fiche.ListeRecherche->Liste()->RowCount(), RangGrille(fiche, 4));
    // Row 3 by name is Un.orv, after Deux, Quatre and Trois.
    SelectionnerDansLaListe(fiche, 3);
    ASSERT_TRUE(fiche.OuvrirFichier->isEnabled());
    fiche.OuvrirFichierClick();
    EXPECT_EQ(ouvertes, QStringList{Racine + u"/Un.orv"_qs});
    // After a failed opening the dialog stays, with the same row selected: the second try needs no
    // new selection.
    EXPECT_TRUE(fiche.isVisible());
    reussite = true;
    fiche.OuvrirFichierClick();
    EXPECT_FALSE(fiche.isVisible());
    EXPECT_EQ(fiche.result(), int(mrOk));
    // Typing the patterns again turns the open button off; an empty one, the search too.
    fiche.EditNom->setText(QString());
    EXPECT_FALSE(fiche.OuvrirFichier->isEnabled());
    EXPECT_FALSE(fiche.Rechercher->isEnabled());
}

TEST_F(ArbreRecherche, TheDeleteKeyAsksThenRemovesTheRow) {
    // Answers yes to the question and keeps its text; it has to be in place before the dialog
    // asks.
    MessagesSimplesTemoin messages;
    messages->Reponse = MS_ReponseOui;
    TFicheRechercherBase fiche(Racine, {});
    fiche.RechercherClick();
    SelectionnerDansLaListe(fiche, 3);
    int touche = Qt::Key_Delete;
    fiche.OnKeyDown(touche, Qt::NoModifier);
    // The key is passed by reference and set to 0 once handled, so it is not acted on a second
    // time.
    EXPECT_EQ(touche, 0);
    ASSERT_EQ(messages->Messages.size(), 1);
    EXPECT_EQ(messages->Messages[0],
              u"Désirez-vous vraiment écraser le fichier\r\n"_qs + Racine + u"/Un.orv"_qs);
    EXPECT_FALSE(QFile::exists(Racine + u"/Un.orv"_qs));
    // Three of the four rows remain: the file and its row went together.
    EXPECT_EQ(fiche.ListeRecherche->Liste()->RowCount(), RangGrille(fiche, 3));
}

// The command's screen suspends the lock while it shows; the grab is of a search stopped
// by a click on a row.
TEST_F(ArbreRecherche, TheDialogSuspendsTheLockAndItsGrabShowsAStoppedSearch) {
    // Thirty more folders, each with one base, give the walk many pauses, so the stop comes well
    // before its end.
    for (int i = 0; i < 30; ++i) Ecrire(u"Large/D%1/Base%1.orv"_qs.arg(i), 1024 * i);
    TContexteAdministration& c = ContexteAdministration();
    // The context is shared by the whole program; this copy is put back after the dialog, so the
    // test's callback, which refers to a local variable, does not outlive it.
    const TContexteAdministration avant = c;
    std::vector<bool> suspensions;
    c.SuspendreVerrouillageAutomatique = [&](bool A) { suspensions.push_back(A); };
    bool vue = false;
    // Registered before the dialog opens, because AfficherRechercheBase does not return until it
    // is closed.
    test::ReponsesAux<TFicheRechercherBase> reponseModale({[&](TFicheRechercherBase& modale) {
        TFicheRechercherBase* fiche = &modale;
        vue = true;
        EXPECT_EQ(suspensions, std::vector<bool>{true});
        EXPECT_TRUE(fiche->PanelverrouillageAuto->isVisible());
        fiche->Modele().ChangerDossier(Racine);
        // A click on the first row found, at the first pause of the walk.
        QTimer::singleShot(0, [fiche] { SelectionnerDansLaListe(*fiche, 0); });
        // Returns once the walk has ended or stopped. The walk handles events at its pauses, which
        // is how the delayed click reaches it while this call is still running.
        fiche->RechercherClick();
        EXPECT_TRUE(fiche->PanelTrouve->text().endsWith(u"dossiers parcourus (recherche stoppée...)"_qs))
            << fiche->PanelTrouve->text().toStdString();
        EXPECT_TRUE(fiche->Rechercher->isEnabled());
        EXPECT_FALSE(fiche->Arreter->isEnabled());
        // Lets the waiting repaints take place, so the grab shows the final state of the buttons
        // and the counters.
        QCoreApplication::processEvents();
        const QImage image = fiche->grab().toImage();
        const QString dossier = QCoreApplication::applicationDirPath() + u"/captures/"_qs;
        QDir().mkpath(dossier);
        EXPECT_TRUE(image.save(dossier + u"RechercheBaseStoppee.png"_qs));
        // Closes the dialog, without which AfficherRechercheBase would go on waiting.
        fiche->reject();
    }});
    AfficherRechercheBase();
    c = avant;
    // Without this check the test could pass with the dialog never shown and none of the checks
    // above run.
    EXPECT_TRUE(vue);
    // Suspended once on opening and resumed once on closing, even though the dialog was left by
    // reject.
    EXPECT_EQ(suspensions, (std::vector<bool>{true, false}));
}

}  // namespace
