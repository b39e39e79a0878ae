// The selection list and its window, driven with the mouse and the keyboard offscreen: the
// tick rules, the selection's incompatible rows, the search by typing, the widths shared out to
// the columns, the drawing of the ticks, the window's placement and how it answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include "admin/selection/KXLabel.h"
#include "admin/selection/KXSelec.h"
#include "admin/selection/ListeSelec.h"
#include "support/ModalesEssai.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/MenuSkin.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TarquoStringList.h"

namespace orv {
namespace {

// Rows named by their texts, with their own tick states; rows 1 and 2 refuse each other.
class TContenuEssai : public TContenuSelec {
public:
    // Remplir takes the row count from Noms while EtatCoche indexes Etats by the same row, so a
    // test that replaces one of them must keep Etats at least as long as Noms (five and five
    // here).
    QStringList Noms{"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
    // As the tests below read them: 0 is unticked, 1 ticked of its own, 2 partly ticked, 3 ticked
    // and fixed. By default row 3 can be unticked and row 4 refuses any change.
    std::vector<uint8_t> Etats{0, 0, 0, 1, 3};
    // Returned as is by Remplir. With 0 the list has rows to show; with 1 the window's Executer
    // gives cSelecAutre and does not appear.
    int ReponseRemplir = 0;
    bool Incompatibles = true;
    int Validations = 0;
    // Stays at -1 until the list calls AllerALigne, so a search that lands on row 0 can be told
    // from one that lands nowhere.
    int LigneAtteinte = -1;
    TEnsembleLignes CochesValidees;

    // Accepts whatever is ticked, and keeps both the count and the last set, so a test can tell
    // that validation took place and with which rows.
    bool Valider(TListeSelec*, const TEnsembleLignes& ACoches, const TEnsembleLignes&) override {
        ++Validations;
        CochesValidees = ACoches;
        return true;
    }
    // Gives only the row count. Both tick sets are left as they came in, so the ticks a test sees
    // come from its clicks or from the caller's starting selection.
    int Remplir(TListeSelec*, TEnsembleLignes&, int, int& AN, TEnsembleLignes&) override {
        AN = int(Noms.size());
        return ReponseRemplir;
    }
    uint8_t EtatCoche(TListeSelec*, int ALigne) override { return Etats[size_t(ALigne)]; }
    // Comparing sets makes the refusal hold in both orders: (1, 2) and (2, 1) both give {1, 2}. A
    // row against itself, (1, 1), gives {1} and is compatible.
    bool Compatibles(TListeSelec*, int ALigne, int AAutre) override {
        return !Incompatibles || std::set<int>{ALigne, AAutre} != std::set<int>{1, 2};
    }
    // The column is ignored: with several columns, each shows the row's name.
    void TexteCellule(TListeSelec*, int, QString& ATexte, bool&, int ALigne) override {
        ATexte = Noms[ALigne];
    }
    void TitreColonne(TListeSelec*, int, QString& ATexte) override { ATexte = QStringLiteral("Nom"); }
    void AllerALigne(TListeSelec*, int ALigne) override { LigneAtteinte = ALigne; }
};

// A shown list of the test content.
struct ListeEssai {
    // Columns are set before Initialiser, and the list is shown before any click, because the cell
    // rectangles the clicks rely on come from the laid-out grid. EXPECT is used since gtest's
    // ASSERT macros return from the function and cannot stand in a constructor.
    explicit ListeEssai(uint32_t AOptions) : Liste(nullptr, nullptr) {
        Liste.SetColonnes({7}, {120});
        EXPECT_TRUE(Liste.Initialiser(&Contenu, AOptions));
        Liste.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Liste));
    }
    QWidget* Vue() { return Liste.Grille()->viewport(); }
    // AColonne is the column's own number (7, or cColonneCoche), not its position, and ALigne is a
    // content row counted from 0. The rectangle is in viewport coordinates, which is why the click
    // goes to the viewport and not to the list.
    void Cliquer(int AColonne, int ALigne, Qt::KeyboardModifiers AShift = Qt::NoModifier) {
        QTest::mouseClick(Vue(), Qt::LeftButton, AShift, Liste.RectCellule(AColonne, ALigne).center());
    }
    // Declared before Liste, so it is built first and destroyed last: the list holds a pointer to
    // it through Initialiser.
    TContenuEssai Contenu;
    TListeSelec Liste;
};

// The user's changes are kept as two sets of differences from the content's own states: Coches for
// rows ticked by hand, Decoches for rows ticked of their own that were unticked. Row 3 has state
// 1, so one click puts it in Decoches and shows 0, and a second click empties the set again.
TEST(ListeSelec, LesCochesSuiventLeursRegles) {
    struct Cas {
        const char* Nom;
        std::vector<int> Clics;
        TEnsembleLignes Coches, Decoches;
        std::vector<uint8_t> Affiches;  // rows 0 to 4
    };
    // The incompatible pair traced: the click on 1 gives Coches {1}; the click on 2 finds that 1
    // refuses it, takes 1 out and leaves {2}, shown as {0, 0, 1, 1, 3}. Row 3 keeps its 1
    // throughout, being ticked without any click.
    const Cas cas[] = {
        {"a row of its own state 3 never changes", {4}, {}, {}, {0, 0, 0, 1, 3}},
        {"an unticked row is ticked, then unticked again", {0}, {0}, {}, {1, 0, 0, 1, 3}},
        {"twice", {0, 0}, {}, {}, {0, 0, 0, 1, 3}},
        {"a row ticked of its own goes into the unticked set", {3}, {}, {3}, {0, 0, 0, 0, 3}},
        {"and back to its own state", {3, 3}, {}, {}, {0, 0, 0, 1, 3}},
        {"ticking the second of an incompatible pair unticks the first", {1, 2}, {2}, {}, {0, 0, 1, 1, 3}},
        {"compatible rows stay ticked together", {0, 1}, {0, 1}, {}, {1, 1, 0, 1, 3}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // A new list for each case, so no tick passes from one case to the next.
        ListeEssai l(cSelecCoches);
        // QTest spaces its clicks: two on one row are two clicks, not a double click.
        for (int ligne : c.Clics) l.Cliquer(cColonneCoche, ligne);
        // Both sets are compared besides the shown states: a row back at its own state must also
        // have left the sets, which the shown state alone would not tell.
        EXPECT_EQ(l.Liste.Coches(), c.Coches);
        EXPECT_EQ(l.Liste.Decoches(), c.Decoches);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(l.Liste.EtatAffiche(i), c.Affiches[size_t(i)]) << "row " << i;
    }
}

TEST(ListeSelec, UnePartielleDevientCocheeEtLaListeSaitSesLignes) {
    ListeEssai l(cSelecCoches);
    // Row 0 is now partly ticked. A click on such a row leads to ticked, not to unticked.
    l.Contenu.Etats = {2, 0, 0, 1, 3};
    l.Liste.CliquerCoche(0);
    EXPECT_EQ(l.Liste.EtatAffiche(0), cEtatCoche);
    // The ticked rows, and those ticked of their own (state 1) not unticked.
    EXPECT_EQ(l.Liste.LignesSelectionnees(), (TEnsembleLignes{0, 3}));
    // Row 3 was selected by its own state alone; unticking it puts it among the exceptions, and
    // the selection falls from {0, 3} to {0}.
    l.Liste.CliquerCoche(3);
    EXPECT_EQ(l.Liste.LignesSelectionnees(), (TEnsembleLignes{0}));
}

TEST(ListeSelec, CtrlSurLaSecondeDUnePaireIncompatibleRetireLaPremiere) {
    ListeEssai l(cSelecMultiple);
    // In multiple selection the selected rows are the ticked ones: a plain click on row 0 starts
    // the set and each Ctrl click adds to it.
    l.Cliquer(7, 0);
    l.Cliquer(7, 1, Qt::ControlModifier);
    EXPECT_EQ(l.Liste.Coches(), (TEnsembleLignes{0, 1}));
    // Row 2 refuses row 1 but not row 0, so {0, 1} becomes {0, 2}: the refused row alone leaves.
    l.Cliquer(7, 2, Qt::ControlModifier);
    EXPECT_EQ(l.Liste.Coches(), (TEnsembleLignes{0, 2}));
    // The grid counts its fixed rows too, so content row 1 is grid row 1 + LignesFixes(). The
    // grid's highlight must follow the ticked set, or the user would see row 1 selected when it no
    // longer is.
    EXPECT_FALSE(l.Liste.Grille()->EstLigneSelectionnee(uint32_t(1 + l.Liste.LignesFixes())));
    EXPECT_TRUE(l.Liste.Grille()->EstLigneSelectionnee(uint32_t(2 + l.Liste.LignesFixes())));
}

TEST(ListeSelec, UnDoubleClicValideLaSeuleCoche) {
    struct Cas {
        const char* Nom;
        uint32_t Options;
        std::vector<int> CochesAvant;
        int Validations;
        TEnsembleLignes Coches;
    };
    // First case: the first press ticks row 0 and the double click then validates it, without
    // unticking it. Second case: row 2 was ticked already, so the double click validates nothing
    // and {0, 2} stays. Options 0 is a plain selection without tick boxes.
    const Cas cas[] = {
        {"the first tick, double-clicked", cSelecCoches, {}, 1, {0}},
        {"not when something was ticked before", cSelecCoches, {2}, 0, {0, 2}},
        {"a row double-clicked in a selection", 0, {}, 1, {0}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        ListeEssai l(c.Options);
        // Ticks through the list itself, not through the mouse, so no earlier mouse event mixes
        // with the double click that follows.
        for (int ligne : c.CochesAvant) l.Liste.CliquerCoche(ligne);
        // Without tick mode there is no tick column to aim at, so the click goes to the column
        // numbered 7.
        const int colonne = l.Liste.ModeCoches() ? cColonneCoche : 7;
        // What the system sends: a press, a release, then the double click.
        const QPoint point = l.Liste.RectCellule(colonne, 0).center();
        QTest::mousePress(l.Vue(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(l.Vue(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(l.Vue(), Qt::LeftButton, Qt::NoModifier, point);
        EXPECT_EQ(l.Contenu.Validations, c.Validations);
        EXPECT_EQ(l.Liste.Coches(), c.Coches);
    }
}

TEST(ListeSelec, LaRechercheParFrappeTrouveSaLigne) {
    struct Cas {
        bool Ordonnee;
        const char* Frappe;
        int Ligne;  // -1: none
    };
    // Ordonnee changes what a miss does: "zz" lands on row 0 when the rows are said to be in
    // order, and on none (-1) when they are not. "br" finds Bravo and "CHARLIE" finds Charlie, so
    // case is ignored.
    for (const Cas& c : {Cas{true, "br", 1}, Cas{true, "zz", 0}, Cas{true, "CHARLIE", 2}, Cas{false, "ch", 2},
                         Cas{false, "zz", -1}}) {
        SCOPED_TRACE(c.Frappe);
        ListeEssai l(0);
        l.Liste.SetRecherche(c.Ordonnee, 0, 7);
        // The grid takes the focus because it is the widget that receives the typed keys.
        l.Liste.Grille()->setFocus();
        QTest::keyClicks(l.Liste.Grille(), QString::fromLatin1(c.Frappe));
        EXPECT_EQ(l.Liste.LigneRecherche(), c.Ligne);
        // Outside tick mode the row found also becomes the selection; a search that finds nothing
        // leaves the set empty.
        EXPECT_EQ(l.Liste.Coches(), c.Ligne < 0 ? TEnsembleLignes{} : TEnsembleLignes{c.Ligne});
    }
    // In tick mode the content hears where the search landed; nothing is ticked.
    ListeEssai l(cSelecCoches);
    // "de" leads to Delta, row 3.
    QTest::keyClicks(l.Liste.Grille(), QStringLiteral("de"));
    EXPECT_EQ(l.Contenu.LigneAtteinte, 3);
    EXPECT_TRUE(l.Liste.Coches().empty());
    // With option 32 typing searches nothing.
    ListeEssai sans(cSelecSansRecherche);
    // The same typing as above on a list with cSelecSansRecherche: the search row stays at -1.
    QTest::keyClicks(sans.Liste.Grille(), QStringLiteral("de"));
    EXPECT_EQ(sans.Liste.LigneRecherche(), -1);
}

// A positive width is a weight and a negative one a fixed width. The fixed ones are taken off
// first, each weighted column gets its rounded share, and the last takes what is left, so the sum
// is exact. For {100, 50, -30} in 210: 210 - 30 = 180 is shared over 150, giving 120 and 60.
TEST(ListeSelec, LesLargeursSePartagentSansDescendreSous10) {
    struct Cas {
        std::vector<int> Largeurs;
        int Reste;
        bool Accepte;
        std::vector<int> Resultat;
    };
    // {200, 10} in 100: 200 * 100 / 210 = 95.2 rounds to 95, leaving 5 for the last column, under
    // the minimum of 10, so the sharing is refused. Swapped, the first share is 4.8, rounded to 5,
    // and refused as well.
    const Cas cas[] = {
        {{100, 50, -30}, 210, true, {120, 60, 30}},
        {{1, 1}, 21, true, {10, 11}},  // 10.5 rounds to even
        {{1, 1}, 23, true, {12, 11}},  // 11.5 too
        {{200, 10}, 100, false, {}},   // the last would get 5
        {{10, 200}, 100, false, {}},   // the first would get 5
        {{-40}, 10, true, {40}},       // nothing weighted: fixed widths stay
    };
    for (const Cas& c : cas) {
        // Starts with a marker value: a refused sharing must leave the caller's vector as it was,
        // not emptied or half filled.
        std::vector<int> resultat{-1};
        EXPECT_EQ(RepartirLargeurs(c.Largeurs, c.Reste, resultat), c.Accepte);
        EXPECT_EQ(resultat, c.Accepte ? c.Resultat : std::vector<int>{-1});
    }
    // On the list: a width too small is refused and the columns keep their widths.
    TContenuEssai contenu;
    TListeSelec liste(nullptr, nullptr);
    liste.SetColonnes({1, 2}, {100, 50});
    ASSERT_TRUE(liste.Initialiser(&contenu, 0));
    // PartieFixe() is the width the list needs besides its columns, so exactly 300 remains to
    // share: 100 and 50 become 200 and 100.
    EXPECT_TRUE(liste.RepartirColonnes(liste.PartieFixe() + 300));
    EXPECT_EQ(liste.LargeursColonnes(), (std::vector<int>{200, 100}));
    // 25 shared two to one gives 17 and 8; 8 is under 10, hence the refusal.
    EXPECT_FALSE(liste.RepartirColonnes(liste.PartieFixe() + 25));
    EXPECT_EQ(liste.LargeursColonnes(), (std::vector<int>{200, 100}));
    // Widths below 10 are raised to 10 with their sign.
    liste.SetColonnes({1, 2}, {4, -3});
    // LargeursColonnes gives widths without the sign: the second column is kept as -10, still
    // fixed, and read as 10.
    EXPECT_EQ(liste.LargeursColonnes(), (std::vector<int>{10, 10}));
}

// A content that notes what the list asks of it.
class TContenuJournal : public TContenuEssai {
public:
    // One entry for each noted call, in the order received, so a test checks the sequence and not
    // just that the calls took place.
    QStringList Journal;
    QString Refus;
    // What ModifierCellule answers when it does not throw. With 1 the list goes on to close the
    // creation or modification and fills itself again.
    int ReponseModification = 1;
    // Answers rows 0 and 2 whatever state is asked for, so the test can check that the list
    // applies this set exactly.
    bool CocherTout(TListeSelec*, uint8_t AEtat, TEnsembleLignes& ALignes) override {
        Journal << QStringLiteral("CocherTout %1").arg(AEtat);
        ALignes = {0, 2};
        return true;
    }
    void DebutFinCreation(TListeSelec*, int AMode) override {
        Journal << QStringLiteral("Creation %1").arg(AMode);
    }
    bool DebutFinModification(TListeSelec*, int AMode, int ALigne) override {
        Journal << QStringLiteral("Modification %1 %2").arg(AMode).arg(ALigne);
        return true;
    }
    // The last number noted is 1 when the cell's rectangle is not empty, which shows that the list
    // gave a real place for an editor.
    int ModifierCellule(TListeSelec*, int AMode, const QRect& ARect, int AColonne, int ALigne) override {
        Journal << QStringLiteral("Cellule %1 %2 %3 %4")
                       .arg(AMode)
                       .arg(AColonne)
                       .arg(ALigne)
                       .arg(!ARect.isEmpty());
        // Mode 0 is the edit started by a click in a cell. It throws after the entry is noted, so
        // the journal shows the call and then the error handed to AfficherErreur.
        if (AMode == 0) throw EConvertError(u"refusée"_qs);
        return ReponseModification;
    }
    void AfficherErreur(TListeSelec*, int AOperation, const Exception& AErreur) override {
        Journal << QStringLiteral("Erreur %1 %2").arg(AOperation).arg(AErreur.Message());
    }
    void MessageSuppression(TListeSelec*, const TEnsembleLignes&, QString& ATexte) override {
        ATexte = Refus;
    }
    bool Supprimer(TListeSelec*, const TEnsembleLignes& ALignes) override {
        QStringList l;
        for (int n : ALignes) l << QString::number(n);
        Journal << QStringLiteral("Supprimer ") + l.join(u',');
        return true;
    }
    // Only fills in mode 1, made after a change, are noted. Those made while the list is set up
    // leave the journal empty, so each expected sequence starts with the user's action.
    int Remplir(TListeSelec* AListe, TEnsembleLignes& ACoches, int AMode, int& AN,
                TEnsembleLignes& ADecoches) override {
        if (AMode == 1) Journal << QStringLiteral("Remplir");
        return TContenuEssai::Remplir(AListe, ACoches, AMode, AN, ADecoches);
    }
};

TEST(ListeSelec, CreationModificationEtSuppressionPassentParLeContenu) {
    TContenuJournal contenu;
    TListeSelec liste(nullptr, nullptr);
    // Column 7 takes part in creation and column 8 in modification, so the column number in a
    // journal entry tells which of the two lists was used.
    liste.SetColonnes({7, 8}, {100, 50});
    liste.SetLignesModifiables({8});
    liste.SetColonnesCreation({7});
    ASSERT_TRUE(liste.Initialiser(&contenu, cSelecCreation | cSelecToucheSuppr | cSelecModification));
    liste.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&liste));
    QWidget* vue = liste.Grille()->viewport();
    // The creation row, under the titles.
    EXPECT_EQ(liste.LignesFixes(), 2);
    // Row -1 is the last fixed row. With creation on, it is the creation row under the titles; in
    // a list with one fixed row it is the title row itself.
    QTest::mouseClick(vue, Qt::LeftButton, Qt::NoModifier, liste.RectCellule(7, -1).center());
    // Mode 2 opens the creation and mode 1 closes it as accepted, with the cell asked in between;
    // the refill comes last, once the new row can exist.
    EXPECT_EQ(contenu.Journal, (QStringList{"Creation 2", "Cellule 2 7 -1 1", "Creation 1", "Remplir"}));
    // A click in a modifiable column: the content's refusal goes to AfficherErreur.
    contenu.Journal.clear();
    QTest::mouseClick(vue, Qt::LeftButton, Qt::NoModifier, liste.RectCellule(8, 1).center());
    // No "Remplir" follows: a refused change has altered nothing to reload.
    EXPECT_EQ(contenu.Journal, (QStringList{"Cellule 0 8 1 1", "Erreur 0 refusée"}));
    // F2 modifies the one selected row, column by column; Delete deletes it.
    contenu.Journal.clear();
    // Column 7 is not modifiable, so this click selects row 3 without starting an edit.
    QTest::mouseClick(vue, Qt::LeftButton, Qt::NoModifier, liste.RectCellule(7, 3).center());
    QTest::keyClick(liste.Grille(), Qt::Key_F2);
    EXPECT_EQ(contenu.Journal,
              (QStringList{"Modification 2 3", "Cellule 1 8 3 1", "Modification 1 3", "Remplir"}));
    contenu.Journal.clear();
    // Row 3 is not clicked again: the selection has to survive the refill after F2 for Delete to
    // name it.
    QTest::keyClick(liste.Grille(), Qt::Key_Delete);
    EXPECT_EQ(contenu.Journal, (QStringList{"Supprimer 3", "Remplir"}));
}

TEST(ListeSelec, LaCocheDEnteteCocheCeQueLeContenuDonne) {
    TContenuJournal contenu;
    contenu.Etats = {0, 1, 0, 0, 0};
    TListeSelec liste(nullptr, nullptr);
    liste.SetColonnes({7}, {100});
    ASSERT_TRUE(liste.Initialiser(&contenu, cSelecCoches));
    liste.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&liste));
    // Ticks row 3 beforehand, a row absent from CocherTout's answer, to show that the header click
    // replaces the ticks and does not add to them.
    liste.CliquerCoche(3);
    QTest::mouseClick(liste.Grille()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      liste.RectCellule(cColonneCoche, -1).center());
    EXPECT_EQ(contenu.Journal.first(), "CocherTout 3");
    // Exactly rows 0 and 2: row 1, ticked of its own, is unticked, and row 3 too.
    EXPECT_EQ(liste.LignesSelectionnees(), (TEnsembleLignes{0, 2}));
    // Row 1 must be noted as unticked since its own state is 1. Row 3 has state 0, so leaving
    // Coches is enough and it does not appear here.
    EXPECT_EQ(liste.Decoches(), TEnsembleLignes{1});
}

TEST(ListeSelec, LeMenuDeTriEtLaTailleIdeale) {
    TContenuEssai contenu;
    TListeSelec liste(nullptr, nullptr);
    liste.SetColonnes({7}, {100});
    ASSERT_TRUE(liste.Initialiser(&contenu, 0));
    // Each row is followed by a grid line one pixel thick.
    const int ligne = liste.Grille()->DefaultRowHeight() + 1;
    // Five rows of 18 + a line, the title row, a line and the outline.
    EXPECT_EQ(liste.TailleIdeale(), QSize(100 + liste.PartieFixe(), 5 * ligne + ligne + 1 + 2));
    liste.SetNbLignesVisiblesMax(3);
    // With at most three visible rows, the height counts three of the five, then the title row,
    // then 3 pixels: one line and two of outline.
    EXPECT_EQ(liste.TailleIdeale().height(), 3 * ligne + ligne + 3);
    EXPECT_TRUE(liste.PanelTri()->isHidden());

    int choisi = -1;
    // The last argument is the index of the current sort, 1, so the label reads "Capacité" at
    // once. The callback receives the list and the index chosen later.
    liste.SetTris(
        {"Nom", "Capacité"}, QString(), [&](TListeSelec*, int n) { choisi = n; }, 1);
    EXPECT_FALSE(liste.PanelTri()->isHidden());
    EXPECT_EQ(liste.LabelPar()->text(), "Cumul par : ");
    EXPECT_EQ(liste.LabelTri()->text(), "Capacité");
    EXPECT_EQ(liste.LabelTri()->x(), liste.LabelPar()->x() + liste.LabelPar()->width() + 3);
    EXPECT_EQ(liste.PopupTri()->Items.Nombre(), 2);
    // The sort band comes on top of the height computed above, so showing it takes no row away.
    EXPECT_EQ(liste.TailleIdeale().height(), 3 * ligne + ligne + 3 + cHauteurBandeTri);
    // Choosing from code goes the whole way a menu choice would: the callback gets index 0 and the
    // label changes to "Nom".
    liste.ChoisirTri(0);
    EXPECT_EQ(choisi, 0);
    EXPECT_EQ(liste.LabelTri()->text(), "Nom");
}

// The colour of the mark, or of the frame, somewhere in a cell's grab.
bool ContientCouleur(const QImage& AImage, const QRect& ARect, QColor ACouleur) {
    // QRect's right() and bottom() are the last pixels inside, hence <=. The comparison is exact,
    // so a blended edge pixel does not count; one pure pixel of the mark is enough.
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x)
            if (QColor(AImage.pixel(x, y)) == ACouleur) return true;
    return false;
}

TEST(ListeSelec, LesCochesSontDessineesDesImagesDuSkin) {
    ListeEssai l(cSelecCoches);
    // Replaced after the list was initialised and still taken into account: the list asks
    // EtatCoche again and does not keep the first states.
    l.Contenu.Etats = {0, 2, 0, 1, 3};
    // From here row 0 (own state 0) is ticked and row 3 (own state 1) is unticked, so both
    // drawings come from the user's change and not from the content.
    l.Liste.CliquerCoche(0);
    l.Liste.CliquerCoche(3);
    // The viewport is grabbed, not the whole list, so RectCellule's coordinates are those of the
    // image.
    const QImage image = l.Vue()->grab().toImage();
    const QColor vert(0, 160, 0), gris(150, 150, 150);
    auto cellule = [&](int ALigne) { return l.Liste.RectCellule(cColonneCoche, ALigne); };
    EXPECT_TRUE(ContientCouleur(image, cellule(0), vert));   // ticked by the user
    EXPECT_TRUE(ContientCouleur(image, cellule(1), gris));   // partly ticked
    EXPECT_FALSE(ContientCouleur(image, cellule(2), vert));  // unticked
    EXPECT_FALSE(ContientCouleur(image, cellule(2), gris));
    EXPECT_FALSE(ContientCouleur(image, cellule(3), vert));  // unticked by the user
    EXPECT_TRUE(ContientCouleur(image, cellule(4), vert));   // fixed
    // No pure magenta pixel may show in any tick cell, whatever its state.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(ContientCouleur(image, cellule(i), QColor(255, 0, 255)));
    // The header holds the framed mark of the state for all rows (3: green).
    EXPECT_TRUE(ContientCouleur(image, cellule(-1), vert));
    EXPECT_TRUE(ContientCouleur(image, cellule(-1), QColor(96, 96, 96)));
    // The column title.
    EXPECT_EQ(l.Liste.Grille()->GetNomColParRangAffiche(1), "Check");
    EXPECT_EQ(l.Liste.Grille()->GetNomColParRangAffiche(2), "TListeSelec_7");
}

TEST(KXSelec, UneFenetreAncreeAuBordDroitSOuvreVersLaGauche) {
    const QRect zone(0, 0, 800, 600);
    const QSize taille(200, 150);
    struct Cas {
        const char* Nom;
        QRect Ancre;
        QPoint Attendu;
    };
    // The window goes 5 pixels from the anchor: 100 + 20 + 5 = 125. Past the right edge, x is 800
    // - 200 = 600; past the bottom, y is 600 - 150 = 450. Past both, (600, 450) would cover the
    // anchor, so the window goes to its left: 780 - 5 - 200 = 575.
    const Cas cas[] = {
        {"room right and below", {100, 100, 20, 20}, {125, 125}},
        {"past the right edge: moved left", {780, 100, 20, 20}, {600, 125}},
        {"past the bottom: moved up", {100, 500, 20, 20}, {125, 450}},
        {"past both, wider than tall: left of the anchor", {780, 500, 20, 20}, {575, 450}},
    };
    for (const Cas& c : cas) EXPECT_EQ(PlacerSelec(c.Ancre, taille, zone), c.Attendu) << c.Nom;
    // Taller than wide, past both: above the anchor.
    EXPECT_EQ(PlacerSelec({780, 500, 20, 20}, {150, 200}, zone), QPoint(650, 295));

    // A real window anchored at the right edge of its screen.
    const QRect travail = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect ancre(travail.right() - 20, travail.top() + 50, 20, 20);
    TContenuEssai contenu;
    // Allocated with new because this window frees itself after closing; QPointer turns null at
    // that moment, which the last check waits for.
    QPointer<TKXSelec> fenetre = new TKXSelec(QStringLiteral("Essai"), ancre);
    fenetre->Liste()->SetColonnes({7}, {120});
    // With cSelecSansAttente the call returns 0 at once, before any answer, and cSelecResteOuverte
    // leaves the window open for the checks on its place.
    EXPECT_EQ(fenetre->Executer(&contenu, cSelecSansAttente | cSelecResteOuverte, 0), 0);
    ASSERT_TRUE(fenetre);
    EXPECT_LT(fenetre->x(), ancre.left());
    EXPECT_LE(fenetre->geometry().right(), travail.right());
    // bottom() is the anchor's last pixel row, so + 1 gives its edge and + 5 the gap.
    EXPECT_EQ(fenetre->y(), ancre.bottom() + 1 + 5);
    fenetre->BoutonFermerClick();
    QTRY_VERIFY(!fenetre);  // freed once closed
}

TEST(KXSelec, RienAMontrerDonne3SansSAfficher) {
    TContenuEssai contenu;
    contenu.ReponseRemplir = 1;
    TKXSelec fenetre(QStringLiteral("Essai"), QRect());
    EXPECT_EQ(fenetre.Executer(&contenu, cSelecModale, 0), cSelecAutre);
    EXPECT_FALSE(fenetre.isVisible());
    // Starts with a row on purpose: when nothing is shown, the caller's old selection must be
    // emptied, not left there.
    TEnsembleLignes selection{9};
    TKXSelec strings(QStringLiteral("Essai"), QRect());
    EXPECT_EQ(strings.ExecuterStrings(&contenu, 3, {}, 0, 0, selection), cSelecAutre);
    EXPECT_TRUE(selection.empty());
}

TEST(KXSelec, UnClicAilleursFermeLaFenetreNonModaleAvec2) {
    TContenuEssai contenu;
    TKXSelec fenetre(QStringLiteral("Essai"), QRect(100, 100, 10, 10));
    QWidget ailleurs;
    ailleurs.show();
    // Should the window not hear it, the test fails rather than hangs.
    test::ReponsesALAffichage clic(
        {[&](QWidget*) {
            // QTest hands the click straight to the widget without activating its window, so the
            // change of active window that goes with a real click is made by hand around it.
            QApplication::setActiveWindow(&fenetre);
            QTest::mouseClick(&ailleurs, Qt::LeftButton);
            QApplication::setActiveWindow(&ailleurs);
        }},
        20000, [&](QWidget* w) { return w == &fenetre; },
        {[](QWidget* w) { return w->isVisible(); }, [&](QWidget*) { fenetre.Terminer(fenetre.Liste(), 1); },
         [](QWidget* w) { return "the window \"" + w->windowTitle().toStdString() + "\""; }});
    // Options 0 is the non-modal window whose call waits, so the click has to be prepared before
    // this line.
    EXPECT_EQ(fenetre.Executer(&contenu, 0, 0), cSelecAnnulee);
    EXPECT_FALSE(fenetre.isVisible());
    EXPECT_EQ(contenu.Validations, 0);
}

TEST(KXSelec, ValiderFermeAvec1EtLeBoutonSuitLaValidationPossible) {
    TContenuEssai contenu;
    TKXSelec fenetre(QStringLiteral("Essai"), QRect());
    fenetre.Liste()->SetColonnes({7}, {120});
    // Each starts at the opposite of the value expected, so the test fails if the action below
    // never runs.
    bool boutonActifAvant = true, boutonActifApres = false;
    // Prepared before Executer, which does not return until the modal window is closed.
    test::ActionSurModale valider([&](QWidget*) {
        boutonActifAvant = fenetre.BoutonValider->isEnabled();
        TListeSelec* l = fenetre.Liste();
        QTest::mouseClick(l->Grille()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          l->RectCellule(7, 2).center());
        boutonActifApres = fenetre.BoutonValider->isEnabled();
        QTest::mouseClick(fenetre.BoutonValider, Qt::LeftButton);
    });
    EXPECT_EQ(fenetre.Executer(&contenu, cSelecModale, 0), cSelecValidee);
    EXPECT_FALSE(boutonActifAvant);
    EXPECT_TRUE(boutonActifApres);
    // Row 2, clicked while the window was open, is what reached the content's Valider.
    EXPECT_EQ(contenu.CochesValidees, TEnsembleLignes{2});
    EXPECT_EQ(fenetre.BoutonFermer->Caption(), "Annuler");
    EXPECT_EQ(fenetre.BoutonValider->Caption(), "Valider");
}

TEST(KXSelec, LaFenetrePrendLaTailleDeSaListe) {
    TContenuEssai contenu;
    TKXSelec fenetre(QStringLiteral("Essai"), QRect());
    fenetre.Liste()->SetColonnes({7}, {300});
    fenetre.Executer(&contenu, cSelecSansAttente | cSelecResteOuverte, 0);
    const QSize liste = fenetre.Liste()->size();
    EXPECT_EQ(liste, fenetre.Liste()->TailleIdeale());
    // The panel starts 3 pixels in from the left and the top, and the window is 6 wider than the
    // list: the same margin on both sides.
    EXPECT_EQ(fenetre.PanelPrincipal->geometry(), QRect(QPoint(3, 3), liste));
    EXPECT_EQ(fenetre.ClientWidth(), liste.width() + 6);
    EXPECT_EQ(fenetre.PanelBoutons->geometry().bottom(), fenetre.ClientHeight() - 1);
    // The buttons right-aligned, "Annuler" last.
    EXPECT_EQ(fenetre.BoutonFermer->geometry().right(), fenetre.ClientWidth() - 4);
    EXPECT_LT(fenetre.BoutonValider->x(), fenetre.BoutonFermer->x());
    // The window was left open by cSelecResteOuverte, so it is closed here before it goes out of
    // scope.
    fenetre.BoutonFermerClick();
}

TEST(KXSelec, ExecuterStringsRendLesLignesCocheesEtLeDrapeau8LibereLeContenu) {
    bool detruit = false;
    struct TContenuCompte : TContenuEssai {
        // Set right after construction: the destructor writes through it without testing it.
        bool* Detruit = nullptr;
        ~TContenuCompte() override { *Detruit = true; }
    };
    // No delete in this test: cSelecLibereContenu hands the content over to the window.
    auto* contenu = new TContenuCompte;
    contenu->Detruit = &detruit;
    // Outlives the window, so the result can be read once the window and the content are gone.
    TEnsembleLignes selection;
    {
        TKXSelec fenetre(QStringLiteral("Essai"), QRect());
        // Validates without clicking any row: the starting selection {1} is enough for the button
        // to answer.
        test::ActionSurModale valider(
            [&](QWidget*) { QTest::mouseClick(fenetre.BoutonValider, Qt::LeftButton); });
        // Flag 4 is dropped: the call waits for the window, which stays with its caller.
        EXPECT_EQ(fenetre.ExecuterStrings(
                      contenu, 3, {1}, cSelecModale | cSelecSansAttente | cSelecLibereContenu, 0, selection),
                  cSelecValidee);
        // Three rows, the number given to the call, though the content has five names.
        EXPECT_EQ(fenetre.Liste()->NombreLignes(), 3);
        // ExecuterStrings turns on multiple selection by itself; it is not among the options
        // passed.
        EXPECT_TRUE(fenetre.Liste()->AOption(cSelecMultiple));
        // The content must still exist after the call returns: it goes with the window, at the end
        // of this block.
        EXPECT_FALSE(detruit);
    }
    EXPECT_EQ(selection, TEnsembleLignes{1});
    EXPECT_TRUE(detruit);
}

TEST(KXLabel, LeTexteResteDansLesMarges) {
    TKXLabel label;
    label.resize(100, 20);
    EXPECT_EQ(label.RectTexte(), QRect(0, 0, 100, 20));
    label.Marges().SetLeft(5);
    label.Marges().SetTop(2);
    label.Marges().SetRight(10);
    label.Marges().SetBottom(3);
    // Left and top move the corner, and both sides reduce the size: 100 - 5 - 10 = 85 and 20 - 2 -
    // 3 = 15.
    EXPECT_EQ(label.RectTexte(), QRect(5, 2, 85, 15));
}

}  // namespace
}  // namespace orv
