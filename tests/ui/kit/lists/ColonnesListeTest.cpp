// The named columns of a list: the three orders, hiding and showing, ranks, name warnings,
// widths written back after sizing by mouse, moving by mouse, lookups out of range.
#include <gtest/gtest.h>

#include "ui/kit/lists/ColonnesListe.h"

namespace orv {
namespace {

// Stands in for the real column list and keeps its two notifications, so a test can check both
// what was reported and how many times.
class ColonnesEspionnes : public TColonnesListe {
public:
    using TColonnesListe::TColonnesListe;
    std::vector<QString> avertissements;
    // Column numbers, counted from 1, in the order they were reported.
    std::vector<int> taillesChangees;

protected:
    void Avertir(const QString& t) override { avertissements.push_back(t); }
    void SurTailleColonneChangee(int n) override { taillesChangees.push_back(n); }
};

// The geometry forwards widths changed by mouse to the columns, as the list does.
class GrilleDeColonnes : public TGeometrieListe {
public:
    // Null until ListeDeColonnes sets it; width changes made before that are not forwarded.
    ColonnesEspionnes* colonnes = nullptr;

protected:
    void ColWidthsChanged() override {
        if (colonnes) colonnes->LargeursGrilleChangees();
    }
};

// A grid and its columns wired to each other. The grid must stay declared first, because the
// columns are built on a reference to it and have to be destroyed before it.
struct ListeDeColonnes {
    GrilleDeColonnes grille;
    ColonnesEspionnes colonnes{grille};
    explicit ListeDeColonnes(int n) {
        // Connected before the first column is added, so that the grid's width notifications
        // already reach the columns while the list is filled.
        grille.colonnes = &colonnes;
        // Column n is named Cn and is 10 * n wide, so a width read from the grid tells which
        // column is there: three columns give 10, 20, 30.
        for (int i = 1; i <= n; ++i)
            colonnes.AjouterColonneAvecMethodes(QString("C%1").arg(i), 10 * i, {}, {}, {}, {}, {});
    }
    std::vector<int> Affichage() const {
        std::vector<int> r;
        // Displayed ranks count from 1, while the grid's own column indexes, used in Largeurs(),
        // count from 0.
        for (int i = 1; i <= grille.ColCount(); ++i) r.push_back(colonnes.GetNumColParRangAffiche(i));
        return r;
    }
    std::vector<int> Largeurs() const {
        std::vector<int> r;
        for (int i = 0; i < grille.ColCount(); ++i) r.push_back(grille.ColWidths(i));
        return r;
    }
};

TEST(ColonnesListe, CacherEtMontrerUneColonneLaRemetASaPlace) {
    ListeDeColonnes l(3);
    EXPECT_EQ(l.Affichage(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(l.Largeurs(), (std::vector<int>{10, 20, 30}));
    l.colonnes.SetColVisibleParNum(2, false);
    EXPECT_EQ(l.Affichage(), (std::vector<int>{1, 3}));
    EXPECT_EQ(l.Largeurs(), (std::vector<int>{10, 30}));
    // A hidden column keeps its number but has displayed rank 0; an unknown name gives -1 instead.
    EXPECT_EQ(l.colonnes.GetRangAfficheColParNum(2), 0);
    l.colonnes.SetColVisibleParNum(2, true);
    EXPECT_EQ(l.Affichage(), (std::vector<int>{1, 2, 3}));

    // A column that is not available stays hidden.
    l.colonnes.SetColDispoParNom("C1", false);
    EXPECT_EQ(l.Affichage(), (std::vector<int>{2, 3}));
    l.colonnes.SetColVisibleParNum(1, true);
    EXPECT_EQ(l.Affichage(), (std::vector<int>{2, 3}));
    // Availability comes back first, since asking for visibility while the column is unavailable
    // was ignored just above.
    l.colonnes.SetColDispoParNum(1, true);
    l.colonnes.SetColVisibleParNum(1, true);
    EXPECT_EQ(l.Affichage(), (std::vector<int>{1, 2, 3}));
}

TEST(ColonnesListe, LeRangDeplaceLaColonneAffichee) {
    // Both orders are checked after one move. Taking a column out closes the gap before it is put
    // back: C1 sent to rank 3 gives 2, 3, 1, 4. A rank past the end means the last place, and rank
    // 0 changes nothing.
    const struct {
        const char* nom;
        int numero, rang;
        std::vector<int> rangs, affichage;
    } cas[] = {
        {"la derniere en premier", 4, 1, {4, 1, 2, 3}, {4, 1, 2, 3}},
        {"la premiere en troisieme", 1, 3, {2, 3, 1, 4}, {2, 3, 1, 4}},
        {"au-dela de la fin", 2, 9, {1, 3, 4, 2}, {1, 3, 4, 2}},
        {"zero ignore", 2, 0, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const auto& c : cas) {
        // A new list for each case, so one move does not shift the starting order of the next.
        ListeDeColonnes l(4);
        l.colonnes.SetRangColParNum(c.numero, c.rang);
        std::vector<int> rangs;
        for (int r = 1; r <= 4; ++r) rangs.push_back(l.colonnes.GetNumColParRang(r));
        EXPECT_EQ(rangs, c.rangs) << c.nom;
        EXPECT_EQ(l.Affichage(), c.affichage) << c.nom;
    }
    // A hidden neighbour is passed over: C2 hidden, C4 to rank 2 lands before C3.
    ListeDeColonnes l(4);
    l.colonnes.SetColVisibleParNum(2, false);
    l.colonnes.SetRangColParNum(4, 2);
    EXPECT_EQ(l.Affichage(), (std::vector<int>{1, 4, 3}));
}

TEST(ColonnesListe, UnNomVideOuRepeteAvertitEtLaColonneEstAjoutee) {
    ListeDeColonnes l(1);
    // The warning does not stop the addition: the column still gets the next number, here 2, and
    // takes its place in the grid.
    EXPECT_EQ(l.colonnes.AjouterColonneAvecProcedures("", 5, nullptr, nullptr, nullptr, nullptr, ""), 2);
    EXPECT_EQ(l.colonnes.AjouterColonneAvecProcedures("C1", 5, nullptr, nullptr, nullptr, nullptr, ""), 3);
    ASSERT_EQ(l.colonnes.avertissements.size(), 2u);
    EXPECT_EQ(l.colonnes.avertissements[0], u"ATTENTION : impossible de gérer une colonne nommée '' ");
    EXPECT_EQ(l.colonnes.avertissements[1], u"ATTENTION : la colonne nommée 'C1' existe déjà ");
    EXPECT_EQ(l.colonnes.GetNumColParNom("C1"), 1);  // the first in number order
    EXPECT_EQ(l.grille.ColCount(), 3);
    // Renames the column that was added without a name. A free name adds no warning, so the count
    // checked below stays at 2.
    l.colonnes.SetNomColParNum(2, "B");
    EXPECT_EQ(l.colonnes.GetNomColParRangAffiche(2), u"B");
    EXPECT_EQ(l.colonnes.avertissements.size(), 2u);
}

TEST(ColonnesListe, UneLargeurChangeeALaSourisOubliePourLesMillimetres) {
    ListeDeColonnes l(3);
    l.colonnes.SetLargeurColMMParNum(2, 12);
    // Grid index 1 is column 2. The change goes through ColWidthsChanged to
    // LargeursGrilleChangees, which stores 44, clears the width in millimetres and reports column
    // 2.
    l.grille.SetColWidths(1, 44);  // what sizing by mouse does
    EXPECT_EQ(l.colonnes.taillesChangees, (std::vector<int>{2}));
    EXPECT_EQ(l.colonnes.GetLargeurColParNum(2), 44);
    EXPECT_EQ(l.colonnes.GetLargeurColMMParNum(2), 0);
    // Widths given by code rebuild the grid without firing.
    l.colonnes.SetLargeurColParNom("C3", 50);
    EXPECT_EQ(l.grille.ColWidths(2), 50);
    // Still the single report from the mouse: setting C3 to 50 reached the grid without a second
    // one.
    EXPECT_EQ(l.colonnes.taillesChangees.size(), 1u);
}

TEST(ColonnesListe, DeplacerALaSourisSuitDansLesRangs) {
    ListeDeColonnes l(4);
    // The arguments are grid indexes from 0, not ranks. Moving 3 to 0 takes C4 to the front;
    // moving 0 to 2 then turns 4, 1, 2, 3 into 1, 2, 4, 3.
    l.colonnes.ColonneDeplacee(3, 0);
    EXPECT_EQ(l.Affichage(), (std::vector<int>{4, 1, 2, 3}));
    EXPECT_EQ(l.colonnes.GetRangColParNum(4), 1);
    l.colonnes.ColonneDeplacee(0, 2);  // C4 after C2
    EXPECT_EQ(l.Affichage(), (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(l.colonnes.GetRangColParNum(4), 3);
}

TEST(ColonnesListe, RecherchesHorsLimites) {
    ListeDeColonnes l(2);
    // Numbers start at 1, so 0 is as invalid as 3 in a list of two. A lookup that finds nothing
    // answers null, -1, an empty name, 0 or false, and does not throw.
    EXPECT_EQ(l.colonnes.GetColParNum(0), nullptr);
    EXPECT_EQ(l.colonnes.GetColParNum(3), nullptr);
    EXPECT_EQ(l.colonnes.GetNumColParRangAffiche(3), -1);
    EXPECT_EQ(l.colonnes.GetNumColParNom("X"), -1);
    EXPECT_EQ(l.colonnes.GetRangColParNom("X"), -1);
    EXPECT_EQ(l.colonnes.GetNomColParNum(5), u"");
    EXPECT_EQ(l.colonnes.GetLargeurColMMParNum(5), 0);
    EXPECT_FALSE(l.colonnes.GetColVisibleParNom("X"));
    EXPECT_EQ(l.colonnes.GetLargeurColParNom("X"), 10);  // the grid width of column 0
    // Editable needs an edit procedure.
    EXPECT_FALSE(l.colonnes.GetColEditableParNum(1));
    EXPECT_EQ(l.colonnes.NomColonneSousX(-1, true), u"");
    EXPECT_EQ(l.colonnes.NomColonneSousX(1, true), u"C1");
    EXPECT_EQ(l.colonnes.NomColonneSousX(14, true), u"C2");  // 2 + 10 + 1 = 13
    // An x beyond the last column still answers with that last column, whereas a negative x gives
    // an empty name.
    EXPECT_EQ(l.colonnes.NomColonneSousX(500, false), u"C2");
    EXPECT_EQ(l.colonnes.PositionColonneParNom("C2", true), 14);
    // An unknown name runs past every column: each adds its width plus 1, after a starting 1,
    // which makes 33.
    EXPECT_EQ(l.colonnes.PositionColonneParNom("X", false), 1 + 11 + 21);
}

}  // namespace
}  // namespace orv
