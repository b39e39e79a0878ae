#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "ui/kit/controls/ArbreCoches.h"

namespace orv {
namespace {

using enum TypeControlNoeud;

TEST(ArbreCoches, InsertingInAnOrder) {
    const struct {
        int origine, cible;
        bool avant, change;
        std::vector<int> apres;
    } cas[] = {
        {5, 6, true, false, {5, 6, 7}},  // already before 6
        {5, 6, false, true, {6, 5, 7}},  {7, 5, true, true, {7, 5, 6}},
        {7, 6, false, false, {5, 6, 7}},  // already after 6
        {5, 7, false, true, {6, 7, 5}},  {5, 5, true, false, {5, 6, 7}},
        {9, 5, true, false, {5, 6, 7}},  // not in the order
    };
    for (const auto& c : cas) {
        TOrdresNodeTreeControl ordres(4);
        ordres.SetElement(0, 5);
        ordres.SetElement(1, 6);
        ordres.SetElement(2, 7);
        EXPECT_EQ(ordres.Inserer(c.origine, c.cible, c.avant), c.change) << c.origine << " " << c.cible;
        std::vector<int> attendu = c.apres;
        attendu.push_back(-1);
        EXPECT_EQ(ordres.Items(), attendu) << c.origine << " " << c.cible;
    }
}

// A propagating box P with two propagating children and a plain box; a label holding a
// linked group and radio buttons beside a box.
struct ArbreRegles {
    ArbreRegles() {
        p = m.Ajouter(nullptr, cCaseCocherPropager, true, "P", 1, nullptr, -1);
        a = m.Ajouter(p, cCaseCocherPropager, true, "A", 2, nullptr, -1);
        b = m.Ajouter(p, cCaseCocherPropager, false, "B", 3, nullptr, -1);
        x = m.Ajouter(p, cCaseCocher, false, "X", 4, nullptr, -1);
        l = m.Ajouter(nullptr, cLibelle, false, "L", 5, nullptr, -1);
        l1 = m.Ajouter(l, cCaseCocherLier, true, "L1", 6, nullptr, -1);
        l2 = m.Ajouter(l, cCaseCocherLier, false, "L2", 7, nullptr, -1);
        r = m.Ajouter(nullptr, cLibelle, false, "R", 8, nullptr, -1);
        r1 = m.Ajouter(r, cRadioBouton, true, "R1", 9, nullptr, -1);
        r2 = m.Ajouter(r, cRadioBouton, false, "R2", 10, nullptr, -1);
        c1 = m.Ajouter(r, cCaseCocher, true, "C1", 11, nullptr, -1);
    }
    TArbreCochesModele m;
    TKXSkinDataNoeud *p, *a, *b, *x, *l, *l1, *l2, *r, *r1, *r2, *c1;
};

TEST(ArbreCoches, CheckingRulesByKind) {
    {
        ArbreRegles e;  // the only checked box of a linked group gives way to its first sibling
        EXPECT_TRUE(e.m.Basculer(e.l1));
        EXPECT_FALSE(e.l1->Coche);
        EXPECT_TRUE(e.l2->Coche);
        EXPECT_TRUE(e.m.Basculer(e.l1));  // both checked now; one may go
        EXPECT_TRUE(e.m.Basculer(e.l2));
        EXPECT_TRUE(e.l1->Coche);
        EXPECT_FALSE(e.l2->Coche);
    }
    {
        ArbreRegles e;  // a radio unchecks sibling radios, not sibling boxes; unchecking it does nothing
        EXPECT_TRUE(e.m.Basculer(e.r2));
        EXPECT_FALSE(e.r1->Coche);
        EXPECT_TRUE(e.r2->Coche);
        EXPECT_TRUE(e.c1->Coche);
        e.m.Basculer(e.r2);
        EXPECT_TRUE(e.r2->Coche);
        EXPECT_FALSE(e.m.Basculer(e.r));  // a label has no box
    }
    {
        ArbreRegles e;  // a propagating box passes its state up, which greys the parent's plain box
        EXPECT_TRUE(e.x->Valide);
        EXPECT_TRUE(e.m.Basculer(e.a));
        EXPECT_FALSE(e.a->Coche);
        EXPECT_FALSE(e.p->Coche);
        EXPECT_FALSE(e.x->Valide);
        EXPECT_TRUE(e.a->Valide);  // propagating children stay usable
        EXPECT_TRUE(e.b->Valide);
        EXPECT_FALSE(e.m.Basculer(e.x));
        EXPECT_FALSE(e.x->Coche);
        EXPECT_EQ(e.x->ImageIndex(false), "BoiteNonCocheeInactive");
        // Checking a child checks the parent again; checking the parent passes down.
        e.m.Basculer(e.b);
        EXPECT_TRUE(e.p->Coche);
        EXPECT_TRUE(e.x->Valide);
        e.m.Basculer(e.p);
        EXPECT_FALSE(e.a->Coche || e.b->Coche || e.x->Coche);
        e.m.Basculer(e.p);
        EXPECT_TRUE(e.a->Coche && e.b->Coche && e.x->Coche);
    }
    {
        ArbreRegles e;  // a manual propagating box is driven by nobody
        e.a->Manuel = true;
        e.m.Cocher(e.p, false, 1);
        EXPECT_TRUE(e.a->Coche);
    }
}

TEST(ArbreCoches, PictureNames) {
    ArbreRegles e;
    EXPECT_EQ(e.r1->ImageIndex(false), "BoutonRadioCocheActif");
    EXPECT_EQ(e.r2->ImageIndex(true), "BoutonRadioNonCocheEnfonce");
    EXPECT_EQ(e.l2->ImageIndex(true), "BoiteNonCocheeEnfoncee");
    EXPECT_EQ(e.l->ImageIndex(false), "DeploiementIcone");
}

// Three ordered roots A, B, C (A holding A1), shown with reordering allowed.
struct ArbreOrdonne {
    ArbreOrdonne() : ordres(3), fils(1) {
        for (int i = 0; i < 3; ++i) ordres.SetElement(i, i);
        fils.SetElement(0, 0);
        arbre.SetAvecGlisserDeplacer(true);
        arbre.resize(220, 200);
        a = arbre.AjouterNoeud(nullptr, cCaseCocher, false, "Alpha", 1, &ordres, 0);
        b = arbre.AjouterNoeud(nullptr, cCaseCocher, false, "Bravo", 2, &ordres, 1);
        c = arbre.AjouterNoeud(nullptr, cCaseCocher, false, "Charlie", 3, &ordres, 2);
        a1 = arbre.AjouterNoeud(a, cCaseCocher, false, "Alpha un", 4, &fils, 0);
        arbre.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&arbre));
    }
    QWidget* Vue() { return arbre.Arbre()->viewport(); }
    QPoint Case(const TKXSkinDataNoeud* n) {
        const QRect r = arbre.RectangleNoeud(n);
        return {r.left() + 5, r.center().y()};
    }
    QPoint Texte(const TKXSkinDataNoeud* n, int dy = 0) {
        const QRect r = arbre.RectangleNoeud(n);
        return {r.left() + 30, r.center().y() + dy};
    }
    QStringList Racines() {
        QStringList l;
        for (int i = 0; i < arbre.Arbre()->topLevelItemCount(); ++i)
            l << arbre.Arbre()->topLevelItem(i)->text(0);
        return l;
    }
    TOrdresNodeTreeControl ordres, fils;
    TKXSkinTreeControl arbre;
    TKXSkinDataNoeud *a, *b, *c, *a1;
};

TEST(ArbreCoches, ClicksToggleOnceAndTheBarStaysDisabledWithFewNodes) {
    ArbreOrdonne e;
    QTest::mouseClick(e.Vue(), Qt::LeftButton, {}, e.Case(e.b));
    EXPECT_TRUE(e.b->Coche);
    EXPECT_EQ(e.arbre.Selection(), e.b);
    // A double click: press, release, press, double click, release.
    QTest::mouseClick(e.Vue(), Qt::LeftButton, {}, e.Case(e.c));
    QTest::mousePress(e.Vue(), Qt::LeftButton, {}, e.Case(e.c));
    QTest::mouseDClick(e.Vue(), Qt::LeftButton, {}, e.Case(e.c));
    QTest::mouseRelease(e.Vue(), Qt::LeftButton, {}, e.Case(e.c));
    EXPECT_TRUE(e.c->Coche);
    // The text is where a drag starts, not a toggle.
    QTest::mouseClick(e.Vue(), Qt::LeftButton, {}, e.Texte(e.b));
    EXPECT_TRUE(e.b->Coche);
    QScrollBar* barre = e.arbre.Arbre()->verticalScrollBar();
    EXPECT_TRUE(barre->isVisible());
    EXPECT_FALSE(barre->isEnabled());
}

TEST(ArbreCoches, DragAndMoveButtonsReorderWithinTheSet) {
    ArbreOrdonne e;
    // Onto its own child: refused.
    QTest::mousePress(e.Vue(), Qt::LeftButton, {}, e.Texte(e.a));
    QTest::mouseMove(e.Vue(), e.Texte(e.a1));
    QTest::mouseRelease(e.Vue(), Qt::LeftButton, {}, e.Texte(e.a1));
    EXPECT_EQ(e.Racines(), (QStringList{"Alpha", "Bravo", "Charlie"}));
    // The upper half of a row places before it.
    QTest::mousePress(e.Vue(), Qt::LeftButton, {}, e.Texte(e.c));
    QTest::mouseMove(e.Vue(), e.Texte(e.a, -3));
    QTest::mouseRelease(e.Vue(), Qt::LeftButton, {}, e.Texte(e.a, -3));
    EXPECT_EQ(e.Racines(), (QStringList{"Charlie", "Alpha", "Bravo"}));
    EXPECT_EQ(e.ordres.Items(), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(e.arbre.Selection(), e.c);
    EXPECT_FALSE(e.arbre.BoutonMonter()->isEnabled());
    EXPECT_TRUE(e.arbre.BoutonDescendre()->isEnabled());
    e.arbre.Descendre();
    e.arbre.Descendre();
    EXPECT_EQ(e.Racines(), (QStringList{"Alpha", "Bravo", "Charlie"}));
    EXPECT_FALSE(e.arbre.BoutonDescendre()->isEnabled());
    // The lower half of a row places after the target and its children.
    QTest::mousePress(e.Vue(), Qt::LeftButton, {}, e.Texte(e.a));
    QTest::mouseMove(e.Vue(), e.Texte(e.b, 3));
    QTest::mouseRelease(e.Vue(), Qt::LeftButton, {}, e.Texte(e.b, 3));
    EXPECT_EQ(e.Racines(), (QStringList{"Bravo", "Alpha", "Charlie"}));
    EXPECT_EQ(e.a1->Vue, e.arbre.Arbre()->topLevelItem(1)->child(0));
}

}  // namespace
}  // namespace orv
