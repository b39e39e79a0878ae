// The creation and modification loops with a scripted in-place input: which cells are
// edited in which order, and when the loop ends.
#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <deque>

#include "ui/kit/lists/TarquoStringList.h"

namespace orv {
namespace {

// One scripted answer of the in-place input: the key that ended it, which decides the next cell,
// and whether the loop may go on. A false continuer ends the loop whatever the key.
struct Frappe {
    TypeToucheDeValidation touche;
    bool continuer;
};

// Logs the list's notifications in the same journal as the edited cells, so that one comparison
// checks their relative order.
class ProprietaireEdition : public TEvenementsListe {
public:
    QStringList journal;
    // Returned as it stands to the list after each complete creation cycle: without a value
    // another cycle starts, with false the loop ends.
    std::optional<bool> terminerCreation;  // no handler by default
    void SurTerminerEdition() override { journal << "TerminerEdition"; }
    std::optional<bool> SurTerminerCreation() override {
        journal << "TerminerCreation";
        return terminerCreation;
    }
    void SurModification() override { journal << "Modification"; }
};

// A list of three columns A, B, C under a title row and a creation row, five data rows;
// every edit logs its cell and plays the next scripted key.
struct ListeEditee {
    // Declared before the list, which is given its address, so that it is destroyed after it.
    ProprietaireEdition proprietaire;
    TTarquoStringList liste;
    std::deque<Frappe> script;

    explicit ListeEditee(std::vector<bool> editables = {true, true, true}) {
        liste.SetEvenements(&proprietaire);
        liste.SetFixedCols(0);
        // Row 0 holds the titles and row 1 the creation line, so the five data rows are 2 to 6.
        // With no fixed column, cells count their columns from 0.
        liste.SetFixedRows(2);
        liste.SetTarquoOptions(OptT(AvecCreation) | OptT(AvecModification));
        for (int i = 0; i < 3; ++i) {
            const QString nom(QChar(u'A' + i));
            liste.AjouterColonneAvecMethodes(
                nom, 50, {}, {}, {},
                [this](TTarquoStringList* l, int col, int row, TypeToucheDeValidation& t, bool& c) {
                    // The list must already consider itself in edition when it calls the column's
                    // input method.
                    EXPECT_TRUE(l->EditionEnCours());
                    proprietaire.journal << QString("Edit(%1,%2)").arg(col).arg(row);
                    // A loop that asks for more keys than scripted is stopped here and not left to
                    // run forever; the extra cell is already in the journal, so the comparison
                    // fails.
                    if (script.empty()) {
                        c = false;
                        return;
                    }
                    t = script.front().touche;
                    c = script.front().continuer;
                    script.pop_front();
                },
                {});
            // This setter counts columns from 1, whereas the cells and the vector count from 0.
            liste.SetColEditableParNum(i + 1, editables[size_t(i)]);
        }
        liste.DefinirNombreLignes(5, 0, 0);
        liste.resize(200, 200);
        liste.show();
    }
    void Clic(int col, int row) {
        QTest::mouseClick(liste.viewport(), Qt::LeftButton, {}, liste.RectCellule(col, row).center());
    }
    void DoubleClic(int col, int row) {
        QTest::mouseDClick(liste.viewport(), Qt::LeftButton, {}, liste.RectCellule(col, row).center());
    }
};

// A creation starts at the first editable column, wherever the creation row was clicked, and
// announces TerminerCreation after the last one. With columns 0 and 2 open, Enter goes from (0,1)
// to (2,1), then the cycle ends and begins again at (0,1). A modification starts in the cell
// double-clicked and follows the key: from (2,6), left skips closed column 1 to (0,6), right comes
// back to (2,6) and up gives (2,5). Enter on row 6 has no row below and ends the loop.
TEST(BouclesEdition, CreationEtModification) {
    const struct {
        const char* nom;
        std::vector<bool> editables;
        std::optional<bool> terminerCreation;
        std::vector<Frappe> script;
        bool creation;  // else a double click on (1, 6), the last data row
        // The whole journal is compared, so a missing, extra or misplaced call fails the case.
        QStringList journal;
    } cas[] = {
        {"une creation sans colonne editable s'arrete aussitot",
         {false, false, false},
         std::nullopt,
         {},
         true,
         {"TerminerEdition"}},
        {"sans SurTerminerCreation les cycles continuent jusqu'a un refus",
         {true, false, true},
         std::nullopt,
         {{tvRetour, true}, {tvRetour, true}, {tvRetour, true}, {tvRetour, false}},
         true,
         {"Edit(0,1)", "Edit(2,1)", "TerminerCreation", "Edit(0,1)", "Edit(2,1)", "TerminerEdition"}},
        {"un cycle complet que le proprietaire arrete",
         {true, true, false},
         false,
         {{tvRetour, true}, {tvRetour, true}},
         true,
         {"Edit(0,1)", "Edit(1,1)", "TerminerCreation", "TerminerEdition"}},
        {"Tab refait la meme colonne, Entree passe a la suivante",
         {true, true, true},
         std::nullopt,
         {{tvTabulationAvant, true}, {tvRetour, true}, {tvRetour, false}},
         true,
         {"Edit(0,1)", "Edit(0,1)", "Edit(1,1)", "TerminerEdition"}},
        {"une modification au decalage nul refait la meme cellule, Entree sur la derniere ligne finit",
         {true, true, true},
         std::nullopt,
         {{tvAucune, true}, {tvRetour, true}},
         false,
         {"Modification", "Edit(1,6)", "Edit(1,6)", "TerminerEdition"}},
        {"une modification suit les fleches en sautant les colonnes non editables",
         {true, false, true},
         std::nullopt,
         {{tvFlecheGauche, true}, {tvFlecheDroite, true}, {tvFlecheHaut, true}, {tvRetour, false}},
         false,
         {"Modification", "Edit(2,6)", "Edit(0,6)", "Edit(2,6)", "Edit(2,5)", "TerminerEdition"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ListeEditee l(c.editables);
        l.proprietaire.terminerCreation = c.terminerCreation;
        l.script.assign(c.script.begin(), c.script.end());
        // A creation is clicked in column 1 even when that column is closed. A modification needs
        // an editable cell to start from, so it takes column 2 when column 1 is closed.
        if (c.creation)
            l.Clic(1, 1);
        else
            l.DoubleClic(c.editables[1] ? 1 : 2, 6);
        EXPECT_EQ(l.proprietaire.journal, c.journal);
        // An empty script proves that the loop consumed each key and did not stop early.
        EXPECT_TRUE(l.script.empty());
        // However the loop ended, the list must be back at rest: no mode, in-place editing off and
        // range selection on again.
        EXPECT_EQ(l.liste.ModeListe(), cModeAucun);
        EXPECT_FALSE(l.liste.AOption(goEditing));
        EXPECT_TRUE(l.liste.AOption(goRangeSelect));
    }
}

// The double click is announced and selects its row, but the loop is not entered: no cell is
// edited, and TerminerEdition is not sent either.
TEST(BouclesEdition, UneModificationSurUneColonneNonEditableNEditeRien) {
    ListeEditee l({true, false, true});
    l.DoubleClic(1, 3);
    EXPECT_EQ(l.proprietaire.journal, QStringList{"Modification"});
    EXPECT_EQ(l.liste.Selection().Lignes(), (std::vector<uint32_t>{3}));
}

}  // namespace
}  // namespace orv
