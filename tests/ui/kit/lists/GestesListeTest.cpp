// The gestures as one table: keys, typeahead, presses and both drags on a small list whose
// owner records every request and confirmation; time is injected.
#include <gtest/gtest.h>

#include <QStringList>

#include "ui/kit/lists/GestesListe.h"

namespace orv {
namespace {

// Records every request and confirmation; requests answer what `refus` does not name.
class ProprietaireJournal : public TEvenementsListe {
public:
    // Requests and confirmations share one list, so a test checks their order as well as their
    // presence.
    QStringList journal;
    // Holds bare event names such as "RequeteSelection", without the coordinates that the journal
    // adds.
    QStringList refus;  // requests that answer false
    // While empty, SurParseur answers nullopt, as an owner without a parser would.
    std::function<int(const QString&)> parseur;

    // Logs before it answers, so a refused request appears in the journal too and can be told from
    // one that was never made.
    std::optional<bool> Requete(const char* nom, TListCoord c) {
        journal << QString("%1(%2,%3)").arg(nom).arg(c.X).arg(c.Y);
        return !refus.contains(nom);
    }
    std::optional<bool> SurRequeteSuppression(TListCoord c) override {
        return Requete("RequeteSuppression", c);
    }
    std::optional<bool> SurRequeteDeplacement(TListCoord c) override {
        return Requete("RequeteDeplacement", c);
    }
    std::optional<bool> SurRequeteSelection(TListCoord c) override { return Requete("RequeteSelection", c); }
    void SurSuppression() override { journal << "Suppression"; }
    void SurDeplacement(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) override {
        journal << QString("Deplacement(%1,%2)").arg(X).arg(Y);
    }
    void SurSelection() override { journal << "Selection"; }
    std::optional<int> SurParseur(const QString& s) override {
        journal << "Parseur(" + s + ")";
        return parseur ? std::optional<int>(parseur(s)) : std::nullopt;
    }
    // The text carries the row number, so the ghost's caption shows which row it was asked for:
    // row 2 gives "Cours 2".
    std::optional<QString> SurAccederInfoFantome(int, int row) override {
        journal << QString("InfoFantome(%1)").arg(row);
        return QString("Cours %1").arg(row);
    }
};

// A list of ten data rows under one fixed row, with an injected clock and a recorded ghost.
class ListeGestes : public TGestesListe {
public:
    // Moves only when a test changes it, which makes the pauses between typed letters exact.
    int64_t maintenant = 100000;
    int minuterie = 0;  // the running drag timer's delay, 0 when stopped
    // Ghost calls in order, told apart by shape: showing gives text and two colours, a colour
    // change gives the background alone, a new text gives itself, and hiding gives "cache".
    QStringList fantome;

    ListeGestes() {
        // Ten data rows at grid rows 1 to 10, which is why the End key is expected on row 10.
        SetRowCount(11);
        DefinirTaille(300, 100);
    }

protected:
    int64_t MaintenantMs() const override { return maintenant; }
    // Nothing is really scheduled: a test reads the delay here and calls MinuterieGlisser itself
    // when the timer should expire.
    void DemarrerMinuterie(int ms) override { minuterie = ms; }
    void ArreterMinuterie() override { minuterie = 0; }
    void AfficherFantome(const QString& t, QColor fond, QColor forme) override {
        fantome << QString("%1 %2 %3").arg(t, fond.name(), forme.name());
    }
    void CouleursFantome(QColor fond, QColor) override { fantome << fond.name(); }
    void CacherFantome() override { fantome << "cache"; }
    void TexteFantome(const QString& t) override { fantome << t; }
    void Click() override {}
};

// These are grid rows, whereas DefinirSelection takes data rows from 0. With one fixed row,
// DefinirSelection({4}) reads back as 5 here.
std::vector<uint32_t> Selection(const TProtocoleListe& l) {
    return l.Selection().Lignes();
}

TEST(GestesListe, TableDesGestes) {
    const Qt::KeyboardModifiers aucun = Qt::NoModifier;
    // Each case prepares a fresh list, performs one gesture, then compares the whole journal and
    // the final selection. DefinirSelection leaves no trace in the journal, so the expected
    // entries come from the gesture alone.
    const struct {
        const char* nom;
        std::function<void(ListeGestes&, ProprietaireJournal&)> preparer, geste;
        QStringList journal;
        std::vector<uint32_t> selection;
    } cas[] = {
        {"sans ligne de donnees les touches de navigation sont ignorees",
         [](ListeGestes& l, ProprietaireJournal&) { l.SetRowCount(1); },
         [&](ListeGestes& l, ProprietaireJournal&) {
             // Only the fixed row is left, so no key has a row to go to; the empty journal shows
             // that the owner is not even asked.
             for (int k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_PageDown})
                 l.ToucheEnfoncee(k, aucun);
         },
         {},
         {}},
        {"Bas sans selection choisit la ligne courante sans bouger",
         {},
         [&](ListeGestes& l, ProprietaireJournal&) { l.ToucheEnfoncee(Qt::Key_Down, aucun); },
         {"RequeteSelection(1,1)", "Selection"},
         {1}},
        {"Bas avec une selection descend d'une ligne",
         [](ListeGestes& l, ProprietaireJournal&) { l.DefinirSelection({4}); },
         [&](ListeGestes& l, ProprietaireJournal&) { l.ToucheEnfoncee(Qt::Key_Down, aucun); },
         {"RequeteSelection(1,6)", "Selection"},
         {6}},
        {"Haut sur la premiere ligne ne fait rien",
         [](ListeGestes& l, ProprietaireJournal&) { l.DefinirSelection({0}); },
         [&](ListeGestes& l, ProprietaireJournal&) { l.ToucheEnfoncee(Qt::Key_Up, aucun); },
         {},
         {1}},
        {"Fin va a la derniere ligne et la montre",
         {},
         [&](ListeGestes& l, ProprietaireJournal&) {
             // Going to row 10 must also scroll, so the top row is expected at its furthest
             // position.
             l.ToucheEnfoncee(Qt::Key_End, aucun);
             EXPECT_EQ(l.TopRow(), l.MaxTopRow());
         },
         {"RequeteSelection(1,10)", "Selection"},
         {10}},
        {"une selection refusee ne change rien",
         [](ListeGestes& l, ProprietaireJournal& p) {
             // Home asks for row 1 even though it is already selected, unlike Up above, which
             // stays silent there. The refusal then shows as a missing "Selection".
             l.DefinirSelection({0});
             p.refus << "RequeteSelection";
         },
         [&](ListeGestes& l, ProprietaireJournal&) { l.ToucheEnfoncee(Qt::Key_Home, aucun); },
         {"RequeteSelection(1,1)"},
         {1}},
        {"Suppr sans selection ne fait rien",
         {},
         [&](ListeGestes& l, ProprietaireJournal&) { l.ToucheEnfoncee(Qt::Key_Delete, aucun); },
         {},
         {}},
        {"Suppr avec une selection demande puis supprime",
         [](ListeGestes& l, ProprietaireJournal&) {
             // Without this option the owner would not be asked, as LesRequetesSuiventLesOptions
             // checks.
             l.SetTarquoOptions(OptT(AvecSuppression));
             // Data rows 2 and 5 are grid rows 3 and 6. The owner is asked once, with the first of
             // them, and gets one "Suppression" for both; the selection itself is left as it was.
             l.DefinirSelection({2, 5});
         },
         [&](ListeGestes& l, ProprietaireJournal&) {
             l.ToucheEnfoncee(Qt::Key_Delete, aucun);
             // By the time the key has been handled the keyboard deletion flag is down again.
             EXPECT_FALSE(l.SuppressionParClavier());
         },
         {"RequeteSuppression(1,3)", "Suppression"},
         {3, 6}},
        {"deux lettres en moins d'une seconde cherchent les deux",
         [](ListeGestes&, ProprietaireJournal& p) {
             // The row found depends on the length of the search text: "a" leads to row 3 and "ab"
             // to row 6, so the selection reveals what was searched.
             p.parseur = [](const QString& s) { return s.size() * 3; };
         },
         [&](ListeGestes& l, ProprietaireJournal&) {
             l.ToucheFrappee(u'a');
             // 900 ms is still under the limit, so the second letter is added to the first.
             l.maintenant += 900;
             l.ToucheFrappee(u'b');
         },
         {"Parseur(a)", "RequeteSelection(1,3)", "Selection", "Parseur(ab)", "RequeteSelection(1,6)",
          "Selection"},
         {6}},
        {"apres une pause la recherche repart",
         [](ListeGestes&, ProprietaireJournal& p) { p.parseur = [](const QString&) { return -1; }; },
         [&](ListeGestes& l, ProprietaireJournal&) {
             l.ToucheFrappee(u'a');
             // Just over one second: the old text is dropped and the search holds "b" alone.
             // Backspace then empties it, which still calls the parser, and "c" starts from
             // nothing. The parser's -1 means no row, hence no selection request.
             l.maintenant += 1001;
             l.ToucheFrappee(u'b');
             l.ToucheFrappee(u'\b');
             l.ToucheFrappee(u'c');
         },
         {"Parseur(a)", "Parseur(b)", "Parseur()", "Parseur(c)"},
         {}},
        {"Maj+clic sur une selection vide la laisse vide",
         {},
         [&](ListeGestes& l, ProprietaireJournal&) {
             // There is no selected row to extend from, so nothing is asked and nothing is chosen.
             l.AppuiCellule({1, 4}, {}, Qt::ShiftModifier);
         },
         {},
         {}},
        {"Maj+clic etend jusqu'au bout oppose de la selection",
         [](ListeGestes& l, ProprietaireJournal&) {
             // Grid rows 2 and 3 are selected at the start.
             l.DefinirSelection({1, 2});
         },
         [&](ListeGestes& l, ProprietaireJournal&) {
             // The click is below the selection, so the range starts at its far end, row 2, and
             // runs to row 5. Every row of it is asked for, including the two already chosen, but
             // there is one confirmation for the whole range.
             l.AppuiCellule({1, 5}, {}, Qt::ShiftModifier);
         },
         {"RequeteSelection(1,2)", "RequeteSelection(1,3)", "RequeteSelection(1,4)", "RequeteSelection(1,5)",
          "Selection"},
         {2, 3, 4, 5}},
        {"Ctrl+clic retire une ligne choisie sans demander",
         [](ListeGestes& l, ProprietaireJournal&) {
             l.DefinirSelection({1, 2});
         },
         [&](ListeGestes& l, ProprietaireJournal&) {
             // Row 3 is already chosen, so the click removes it. Only choosing needs the owner's
             // consent; the change is still confirmed.
             l.AppuiCellule({1, 3}, {}, Qt::ControlModifier);
         },
         {"Selection"},
         {2}},
        {"glisser pour supprimer relache dedans ne supprime rien",
         [](ListeGestes& l, ProprietaireJournal&) { l.SetTarquoOptions(OptT(AvecSuppression)); },
         [&](ListeGestes& l, ProprietaireJournal&) {
             l.AppuiCellule({1, 2}, {50, 50}, aucun);
             // The press selects the row and also starts the wait for a drag, so a plain click and
             // the start of a drag look the same at first.
             EXPECT_EQ(l.minuterie, cDelaiSuppressionMs);
             // Stands for the timer running out with the mouse held still, which is one of the two
             // ways the ghost appears.
             l.MinuterieGlisser();
             EXPECT_EQ(l.fantome, QStringList{"Cours 2 #000080 #ffffff"});
             // The last argument says whether the mouse is inside the list. Inside, the drag is
             // dropped without a "Suppression" and the mode goes back to none.
             l.RelacherGlisser(Qt::LeftButton, aucun, 10, 10, true);
             EXPECT_EQ(l.ModeListe(), cModeAucun);
         },
         {"RequeteSelection(1,2)", "Selection", "RequeteSuppression(1,2)", "InfoFantome(2)"},
         {2}},
        {"glisser pour supprimer relache dehors supprime une fois",
         [](ListeGestes& l, ProprietaireJournal&) { l.SetTarquoOptions(OptT(AvecSuppression)); },
         [&](ListeGestes& l, ProprietaireJournal&) {
             l.AppuiCellule({1, 2}, {50, 50}, aucun);
             l.MouvementGlisser({53, 55}, true);  // 5 px: not yet
             EXPECT_TRUE(l.fantome.isEmpty());
             // The other way to start a drag: 6 pixels from the press point is enough, while the 5
             // of the previous move were not, and no timer is needed.
             l.MouvementGlisser({50, 56}, true);
             // Leaving the list turns the ghost red, the sign that releasing here will delete.
             l.MouvementGlisser({50, 400}, false);
             EXPECT_EQ(l.fantome.last(), "#ff0000");
             l.RelacherGlisser(Qt::LeftButton, aucun, 10, 400, false);
             EXPECT_EQ(l.fantome.last(), "cache");
         },
         {"RequeteSelection(1,2)", "Selection", "RequeteSuppression(1,2)", "InfoFantome(2)", "Suppression"},
         {2}},
        {"un glisser refuse ne montre rien et ne supprime rien",
         [](ListeGestes& l, ProprietaireJournal& p) {
             l.SetTarquoOptions(OptT(AvecSuppression));
             // The refusal concerns the deletion only, so the press still selects row 2 as usual.
             p.refus << "RequeteSuppression";
         },
         [&](ListeGestes& l, ProprietaireJournal&) {
             l.AppuiCellule({1, 2}, {50, 50}, aucun);
             l.MinuterieGlisser();
             // The same release outside that deletes in the previous case; after a refusal it must
             // do nothing.
             l.RelacherGlisser(Qt::LeftButton, aucun, 10, 400, false);
             EXPECT_TRUE(l.fantome.isEmpty());
         },
         {"RequeteSelection(1,2)", "Selection", "RequeteSuppression(1,2)"},
         {2}},
        {"Ctrl+Alt glisse les lignes",
         [](ListeGestes& l, ProprietaireJournal&) { l.SetTarquoOptions(OptT(AvecDeplacement)); },
         [&](ListeGestes& l, ProprietaireJournal&) {
             // With both modifiers the press goes straight to the move: the journal holds no
             // selection request and the selection stays empty.
             l.AppuiCellule({1, 2}, {50, 50}, Qt::ControlModifier | Qt::AltModifier);
             // Moving rows has its own delay, distinct from the one for deleting.
             EXPECT_EQ(l.minuterie, cDelaiDeplacementMs);
             l.MinuterieGlisser();
             // Without SetShowTarquoLigne the ghost stays green even outside the list. The next
             // case, which sets it, expects yellow over a row and red outside.
             l.MouvementGlisser({50, 400}, false);
             EXPECT_EQ(l.fantome.last(), "#008000");
             // The owner receives the release point unchanged, 10 and 70, and not the row beneath
             // it.
             l.RelacherGlisser(Qt::LeftButton, aucun, 10, 70, true);
         },
         {"RequeteDeplacement(1,2)", "InfoFantome(2)", "Deplacement(10,70)"},
         {}},
        {"le fantome suit la ligne sous la souris",
         [](ListeGestes& l, ProprietaireJournal&) {
             l.SetTarquoOptions(OptT(AvecDeplacement));
             // Makes the ghost follow the row under the mouse, which is why the owner is asked for
             // a second text.
             l.SetShowTarquoLigne(true);
         },
         [&](ListeGestes& l, ProprietaireJournal&) {
             l.AppuiCellule({1, 2}, {50, 50}, Qt::ControlModifier | Qt::AltModifier);
             l.MinuterieGlisser();
             l.MouvementGlisser({50, 60}, true, {1, 2});  // same cell: no new text
             // A different row makes the list ask for InfoFantome(4) and send the new text before
             // the colour.
             l.MouvementGlisser({50, 80}, true, {1, 4});
             // No cell lies under the mouse, shown by -1, -1: the colour turns red, no text is
             // asked for and "Cours 4" stays.
             l.MouvementGlisser({50, 400}, false, {-1, -1});
             EXPECT_EQ(l.fantome,
                       (QStringList{"Cours 2 #ffff00 #000000", "#ffff00", "Cours 4", "#ffff00", "#ff0000"}));
             // Unlike a deletion, a move is confirmed wherever the button is released; the owner
             // gets the coordinates even outside the list.
             l.RelacherGlisser(Qt::LeftButton, aucun, 10, 400, false);
             EXPECT_EQ(l.fantome.last(), "cache");
         },
         {"RequeteDeplacement(1,2)", "InfoFantome(2)", "InfoFantome(4)", "Deplacement(10,400)"},
         {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ListeGestes liste;
        ProprietaireJournal proprietaire;
        liste.SetEvenements(&proprietaire);
        // Some cases need no preparation and leave the function empty; calling an empty
        // std::function would throw.
        if (c.preparer) c.preparer(liste, proprietaire);
        c.geste(liste, proprietaire);
        EXPECT_EQ(proprietaire.journal, c.journal);
        EXPECT_EQ(Selection(liste), c.selection);
    }
}

// The current cell after a key: the owner is asked before it moves, a refusal keeps it, and
// a list that edits keeps its row.
TEST(GestesListe, LaCelluleCouranteDemandeSelectCell) {
    // Adds the cell question to the journal. It is asked apart from RequeteSelection, which
    // concerns the selected rows and not the current cell.
    class ProprietaireCellule : public ProprietaireJournal {
    public:
        bool accepte = true;
        void OnSelectCell(int col, int row, bool& CanSelect) override {
            // The answer arrives already set to true, so an owner that does nothing accepts the
            // move.
            EXPECT_TRUE(CanSelect);
            journal << QString("SelectCell(%1,%2)").arg(col).arg(row);
            CanSelect = accepte;
        }
    };
    const struct {
        const char* nom;
        // The options decide which keys move the cell: with AvecModification, Down does not even
        // ask, while Ctrl+End still does.
        TTarquoOptions options;
        bool accepte;
        int touche;
        Qt::KeyboardModifiers shift;
        QStringList selectCell;
        TListCoord courante, ancre;
    } cas[] = {
        {"Bas deplace la ligne courante",
         OptT(AvecMultiSelec),
         true,
         Qt::Key_Down,
         Qt::NoModifier,
         {"SelectCell(1,2)"},
         {1, 2},
         {1, 2}},
        {"un refus la laisse en place",
         OptT(AvecMultiSelec),
         false,
         Qt::Key_Down,
         Qt::NoModifier,
         {"SelectCell(1,2)"},
         {1, 1},
         {1, 1}},
        {"une liste qui edite garde sa ligne",
         OptT(AvecModification),
         true,
         Qt::Key_Down,
         Qt::NoModifier,
         {},
         {1, 1},
         {1, 1}},
        {"Ctrl+Fin s'arrete a la derniere colonne de donnees",
         OptT(AvecModification),
         true,
         Qt::Key_End,
         Qt::ControlModifier,
         {"SelectCell(3,10)"},
         {3, 10},
         {3, 10}},
        {"Shift garde l'ancre",
         OptT(AvecMultiSelec),
         true,
         Qt::Key_End,
         Qt::ControlModifier | Qt::ShiftModifier,
         {"SelectCell(3,10)"},
         {3, 10},
         {1, 1}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ListeGestes l;
        // A fixed column on the right makes column 3 the last data column, which is where Ctrl+End
        // has to stop.
        l.SetRightFixedCols(1);
        ProprietaireCellule p;
        p.accepte = c.accepte;
        l.SetEvenements(&p);
        l.SetTarquoOptions(c.options);
        // Row 1 must be selected beforehand: with nothing selected, Down would choose the current
        // row without leaving it, as the table above shows.
        l.DefinirSelection({0});
        l.ToucheEnfoncee(c.touche, c.shift);
        // The journal also holds the selection requests; the filter keeps the entries containing
        // "SelectCell" and so ignores those.
        EXPECT_EQ(p.journal.filter("SelectCell"), c.selectCell);
        EXPECT_EQ(l.Current(), c.courante);
        // The anchor follows the current cell unless Shift is held; then it stays at 1, 1 while
        // the cell goes to 3, 10.
        EXPECT_EQ(l.Anchor(), c.ancre);
    }
}

TEST(GestesListe, LesRequetesSuiventLesOptions) {
    ListeGestes l;
    ProprietaireJournal p;
    l.SetEvenements(&p);
    // Requests are filtered by the options and by the kind of cell before the owner sees them. Of
    // all those made here, only one reaches the journal, as checked near the end.
    EXPECT_FALSE(l.RequeteSuppression({1, 2}));  // no AvecSuppression: the owner is not asked
    EXPECT_FALSE(l.RequeteCreation({1, 0}));
    // The options conflict on purpose: SansSelection wins over AvecMultiSelec even when both are
    // given in the same call.
    l.SetTarquoOptions(OptT(AvecSuppression) | OptT(AvecCreation) | OptT(SansSelection) |
                       OptT(AvecMultiSelec));
    EXPECT_FALSE(l.AOptionT(AvecMultiSelec));    // removed by SansSelection
    EXPECT_FALSE(l.RequeteSuppression({0, 2}));  // fixed cell
    EXPECT_TRUE(l.RequeteSuppression({1, 2}));
    EXPECT_TRUE(l.RequeteCreation({1, 0}));   // the creation row, no handler
    EXPECT_FALSE(l.RequeteCreation({1, 1}));  // not the creation row
    // SansSelection refuses by itself, without asking the owner.
    EXPECT_FALSE(l.RequeteSelection({1, 2}));
    // Rows can still be put in the selection by code, grid rows 1 and 2 here, but SansSelection
    // keeps them from being shown as selected.
    l.DefinirSelection({0, 1});
    EXPECT_FALSE(l.LigneAfficheeSelectionnee(1));  // never drawn selected
    EXPECT_EQ(p.journal, QStringList{"RequeteSuppression(1,2)"});
    EXPECT_FALSE(l.Creation());  // false without a handler

    // AvecCreation with no fixed row makes one.
    ListeGestes m;
    // Creation takes place in a fixed row, so the option has to add one when there is none; it
    // becomes row 0.
    m.SetFixedRows(0);
    m.SetTarquoOptions(OptT(AvecCreation));
    EXPECT_EQ(m.FixedRows(), 1);
    EXPECT_EQ(m.LigneCreation(), 0);
}

TEST(GestesListe, DecalagesParDefautApresUneSaisie) {
    // An offset is a column step followed by a row step. With the first argument true, Return goes
    // one column to the right and Tab stays where it is; with false, Return goes down one row and
    // Tab goes right.
    EXPECT_EQ(DecalageContinuerParDefaut(true, tvRetour), (TListCoord{1, 0}));
    EXPECT_EQ(DecalageContinuerParDefaut(true, tvTabulationAvant), (TListCoord{0, 0}));
    // The paging keys step a single row, like the arrows, and Home and End step a single column,
    // like Left and Right. No key gives both steps at once, and tvAucune stays in place.
    const struct {
        TypeToucheDeValidation touche;
        TListCoord decalage;
    } cas[] = {
        {tvAucune, {0, 0}},          {tvRetour, {0, 1}},
        {tvFlecheBas, {0, 1}},       {tvPageBas, {0, 1}},
        {tvFlecheHaut, {0, -1}},     {tvPageHaut, {0, -1}},
        {tvTabulationAvant, {1, 0}}, {tvFin, {1, 0}},
        {tvFlecheDroite, {1, 0}},    {tvTabulationArriere, {-1, 0}},
        {tvDebut, {-1, 0}},          {tvFlecheGauche, {-1, 0}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(DecalageContinuerParDefaut(false, c.touche), c.decalage) << int(c.touche);
}

}  // namespace
}  // namespace orv
