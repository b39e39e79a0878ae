// The skinned list: its layout around the inner list, its outline, bars, levels, tool
// buttons, level colours, cell hints, context menu, the control events passed to the owner,
// drops and the pass-through to the inner list.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <functional>

#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"

namespace orv {
namespace {

void AjouterColonnesSkin(TKXSkinListe& l, std::initializer_list<const char*> noms, int largeur) {
    for (const char* nom : noms)
        l.AjouterColonneAvecMethodes(QString::fromUtf8(nom), largeur, {}, {}, {}, {}, QString());
}

TEST(SkinListe, DispositionAutourDeLaListe) {
    TKXSkinListe l;
    EXPECT_EQ(l.size(), QSize(320, 95));
    EXPECT_TRUE(l.AvecBarreHorizontale());
    EXPECT_TRUE(l.AvecBarreVerticale());
    EXPECT_EQ(l.Liste()->geometry(), QRect(1, 1, 320 - 18, 95 - 18));
    EXPECT_EQ(l.AscenseurV()->geometry(), QRect(303, 0, 17, 78));
    EXPECT_EQ(l.AscenseurH()->geometry(), QRect(0, 78, 303, 17));
    EXPECT_EQ(l.GetCoinsArrondis(), Coin(akBasDroit));
    EXPECT_FALSE(l.AvecBouton(boCle));

    // The sort band moves the list down and shortens the vertical panel.
    l.SetBandeTriVisible(true);
    EXPECT_EQ(l.Liste()->y(), 15);
    EXPECT_EQ(l.AscenseurV()->height(), 78 - 14);
    l.SetBandeTriVisible(false);

    // Only the horizontal bar hidden: no rounded corner; the list takes the room.
    l.SetScrollBars(false, true);
    EXPECT_TRUE(l.AscenseurH()->isHidden());
    EXPECT_EQ(l.GetCoinsArrondis(), TCoinsArrondis(0));
    EXPECT_EQ(l.Liste()->height(), 95 - 2);
    l.SetScrollBars(true, true);
    EXPECT_EQ(l.GetCoinsArrondis(), Coin(akBasDroit));
}

TEST(SkinListe, BarresSuiventLaVue) {
    TKXSkinListe l;
    l.Liste()->SetColCount(1);
    AjouterColonnesSkin(l, {"A", "B"}, 60);
    l.DefinirNombreLignes(50, 0, 0);
    // Two columns of 60 fit: a disabled bar whose page is the total.
    const TBornesAscenseur h = l.AscenseurH()->Bornes();
    EXPECT_EQ(h.Page, h.Maximum);
    EXPECT_FALSE(l.AscenseurH()->Barre()->isEnabled());
    EXPECT_TRUE(l.AscenseurV()->Barre()->isEnabled());

    // A line down from the bar scrolls the inner list and the thumb follows it.
    l.AscenseurV()->Defiler(SB_LINEDOWN);
    EXPECT_EQ(l.Liste()->TopRow(), 2);
    EXPECT_EQ(l.AscenseurV()->Barre()->value(), 1 + 19 + 1);
    l.Liste()->SetTopRow(10);
    EXPECT_EQ(l.AscenseurV()->Barre()->value(), 1 + 9 * 20);
    // A request that cannot move sends nothing.
    l.AscenseurH()->Defiler(SB_LINEDOWN);
    EXPECT_EQ(l.Liste()->LeftCol(), 0);
}

TEST(SkinListe, NiveauxDeCumul) {
    TKXSkinListe l;
    int clics = 0;
    l.OnBoutonNiveauClick = [&] { ++clics; };
    l.SetAvecBoutonSansCumul(true);  // ignored without levels
    EXPECT_FALSE(l.AvecBoutonSansCumul());

    l.SetNombreNiveaux(3);
    EXPECT_EQ(l.NiveauCourant(), 1);
    QStringList legendes;
    int y = -1;
    for (TKXFlatBoutonImage* b :
         {l.AscenseurV()->Niveaux[0], l.AscenseurV()->Niveaux[1], l.AscenseurV()->Niveaux[2]}) {
        ASSERT_NE(b, nullptr);
        legendes << b->Caption();
        EXPECT_GT(b->y(), y);  // from top to bottom
        y = b->y();
    }
    EXPECT_EQ(legendes, (QStringList{"3", "2", "1"}));
    l.BoutonNiveau(2)->Click();
    EXPECT_EQ(l.NiveauCourant(), 2);
    EXPECT_EQ(clics, 1);

    l.SetNiveauCourant(0);  // refused without the no-accumulation button
    EXPECT_EQ(l.NiveauCourant(), 2);
    l.SetNiveauCourant(4);  // beyond the levels
    EXPECT_EQ(l.NiveauCourant(), 2);
    l.SetAvecBoutonSansCumul(true);
    l.BoutonNiveau(0)->Click();
    EXPECT_EQ(l.NiveauCourant(), 0);

    l.SetHintBoutonNiveau(3, QStringLiteral("Total"));
    EXPECT_EQ(l.GetHintBoutonNiveau(3), QStringLiteral("Total"));
    EXPECT_EQ(l.GetHintBoutonNiveau(5), QString());

    l.SetNombreNiveaux(0);
    EXPECT_EQ(l.NiveauCourant(), 0);
    EXPECT_FALSE(l.AvecBoutonSansCumul());
    EXPECT_EQ(l.AscenseurV()->Niveaux[0], nullptr);
}

TEST(SkinListe, CouleursDesNiveaux) {
    TKXSkinListe l;
    l.SetNombreNiveaux(5);
    const TJeuxCouleurs jeu = JeuCouleursPredefini(JeuReference);
    const struct {
        int niveau, nombre;
        TColor couleur;
    } cas[] = {
        {5, 5, jeu.CouleurLight},  {6, 5, jeu.CouleurLight},   {4, 5, jeu.CouleurClaire},
        {3, 5, jeu.CouleurMoyen2}, {2, 5, jeu.CouleurFoncee},  {1, 5, jeu.CouleurSombre},
        {0, 5, clWhite},           {3, -1, jeu.CouleurMoyen2},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TKXSkinListe::CouleurNiveau(l.Liste(), c.niveau, c.nombre), c.couleur) << c.niveau;
    // A list that is not skinned has no levels.
    TTarquoStringList seule;
    EXPECT_EQ(TKXSkinListe::CouleurNiveau(&seule, 5, 5), clWhite);
    // No skin data: the light shade answers grey.
    EXPECT_EQ(l.CouleurLight(), 0x808080);
}

TEST(SkinListe, BoutonsOutils) {
    TKXSkinListe l;
    l.SetScrollBars(false, false);
    EXPECT_TRUE(l.AscenseurV()->isHidden());
    QStringList clics;
    l.OnBoutonCleClick = [&] { clics << "cle"; };
    l.OnBoutonCrayonClick = [&] { clics << "crayon"; };
    l.SetAvecBouton(boCle, true);
    l.SetAvecBouton(boCrayon, true);
    // A tool button brings the vertical panel back.
    EXPECT_FALSE(l.AscenseurV()->isHidden());
    EXPECT_LT(l.AscenseurV()->Outils[boCle]->y(), l.AscenseurV()->Outils[boCrayon]->y());
    l.AscenseurV()->Outils[boCle]->Click();
    l.AscenseurV()->Outils[boCrayon]->Click();
    EXPECT_EQ(clics, (QStringList{"cle", "crayon"}));
    EXPECT_FALSE(l.AscenseurV()->Outils[boCrayon]->Down());
    l.SetAvecBouton(boCle, false);
    EXPECT_FALSE(l.AvecBouton(boCle));
    EXPECT_EQ(l.AscenseurV()->Outils[boCle], nullptr);

    l.SetAvecBouton(boStat, true);
    EXPECT_EQ(l.AscenseurV()->Outils[boStat]->Caption(), QStringLiteral("%"));
    l.SetEstStatistique(true);
    EXPECT_TRUE(l.EstStatistique());
    EXPECT_FALSE(l.EstDeployee());  // no such button
}

TEST(SkinListe, LargeursIdeales) {
    TKXSkinListe l;
    l.Liste()->SetColCount(1);
    l.Liste()->SetFixedCols(0);
    AjouterColonnesSkin(l, {"Nom", "Prenom"}, 100);
    // 1 + 100 + 1 + 100 + the vertical panel.
    EXPECT_EQ(l.LargeurIdeale(), 1 + 201 + 17);
    EXPECT_EQ(l.GetLargeurColIdealeParNom(QStringLiteral("Prenom")), 320 - 219 + 100);
    EXPECT_EQ(l.GetLargeurColIdealeParNom(QStringLiteral("Inconnue")), 0);
}

// The cell hints: kept within a cell, cancelled where the text fits unless the owner says so.
TEST(SkinListe, HintsDesCellules) {
    TKXSkinListe l;
    l.Liste()->SetColCount(1);
    l.Liste()->SetFixedCols(0);
    AjouterColonnesSkin(l, {"Nom", "Code"}, 60);
    l.DefinirNombreLignes(3, 0, 0);
    int acces = 0;
    l.SurAccederHint = [&](int, int ligne, QString& nom, int&) {
        ++acces;
        return nom == "Nom" ? QStringLiteral("un texte bien trop long pour sa colonne %1").arg(ligne)
                            : QStringLiteral("x");
    };
    const QRect nom1 = l.Liste()->RectCellule(0, 1), code1 = l.Liste()->RectCellule(1, 1);
    l.MouvementSouris(nom1.center());
    EXPECT_EQ(l.DerniereCelluleHint(), QPoint(1, 1));
    l.MouvementSouris(nom1.center() + QPoint(2, 0));  // the same cell: not asked again
    EXPECT_EQ(acces, 1);
    l.MouvementSouris(code1.center());  // "x" fits
    EXPECT_EQ(l.DerniereCelluleHint(), QPoint(-1, -1));
    l.SurAutoriserHint = [](int, const QString& nom) { return nom == "Code"; };
    l.MouvementSouris(code1.center());
    EXPECT_EQ(l.DerniereCelluleHint(), QPoint(2, 1));
    l.MouvementSouris(l.Liste()->RectCellule(0, 0).center());  // a title
    EXPECT_EQ(l.DerniereCelluleHint(), QPoint(-1, -1));
}

TEST(SkinListe, MenuSurLaSelectionSeulement) {
    TKXSkinListe l;
    l.DefinirNombreLignes(3, 0, 0);
    l.Liste()->DefinirSelection({1});
    QMenu menu;
    menu.addAction(QStringLiteral("Supprimer"));
    l.SetPopupMenu(&menu);
    l.show();
    auto clic = [&](int row) {
        const QPoint p = l.Liste()->RectCellule(1, row).center();
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, l.Liste()->viewport()->mapToGlobal(p));
        QApplication::sendEvent(l.Liste()->viewport(), &e);
        return e.isAccepted();
    };
    EXPECT_TRUE(clic(1));  // consumed, yet nothing shows
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(clic(2));
    // Shown as the kit's menu, skinned, with the plain menu's actions.
    auto* vue = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(vue, nullptr);
    EXPECT_NE(vue, &menu);
    ASSERT_EQ(vue->actions().size(), 1);
    EXPECT_EQ(vue->actions()[0]->text(), QStringLiteral("Supprimer"));
    vue->hide();
}

// Without the owner's colours the ghost is white on the selection over the list, and outside
// it red for a deletion, green for a move.
TEST(SkinListe, CouleursParDefautDuFantome) {
    TKXSkinListe l;
    l.show();
    TEvenementsListe* relais = l.Liste()->Evenements();
    auto couleurs = [&](QPoint ecran, uint8_t mode) {
        QCursor::setPos(ecran);
        l.Liste()->SetModeListe(mode);
        QColor fond, forme;
        EXPECT_TRUE(relais->SurAccederCouleursFantome(fond, forme));
        EXPECT_EQ(forme, QColor(Qt::white));
        return fond;
    };
    const QPoint dedans = l.Liste()->viewport()->mapToGlobal(QPoint(10, 10));
    const QPoint dehors = l.mapToGlobal(QPoint(500, 500));
    EXPECT_EQ(couleurs(dedans, cModeSuppression), l.Liste()->Couleurs().Selection);
    EXPECT_EQ(couleurs(dehors, cModeSuppression), QColor(255, 0, 0));
    EXPECT_EQ(couleurs(dehors, cModeDeplacement), QColor(0, 128, 0));
}

// An owner that notes the control's own events, in order.
class ProprietaireEvenementsSkin : public TEvenementsListe {
public:
    void OnClick() override { Journal << QStringLiteral("Click"); }
    void OnDblClick() override { Journal << QStringLiteral("DblClick"); }
    void OnMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) override {
        Journal << QStringLiteral("MouseDown %1,%2").arg(X).arg(Y);
    }
    void OnMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) override {
        Journal << QStringLiteral("MouseUp %1,%2").arg(X).arg(Y);
    }
    void OnMouseMove(Qt::KeyboardModifiers, int, int) override { Journal << QStringLiteral("MouseMove"); }
    void OnMouseEnter() override { Journal << QStringLiteral("MouseEnter"); }
    void OnMouseLeave() override { Journal << QStringLiteral("MouseLeave"); }
    void OnKeyDown(int& Key, Qt::KeyboardModifiers) override {
        Journal << QStringLiteral("KeyDown");
        if (Key == RemplacerTouche) Key = Remplacement;
    }
    void OnDragOver(QObject* Source, int X, int Y, bool& Accept) override {
        Journal << QStringLiteral("DragOver %1,%2").arg(X).arg(Y);
        SourceVue = Source;
        Accept = Accepter;
    }
    void OnDragDrop(QObject* Source, int X, int Y) override {
        Journal << QStringLiteral("DragDrop %1,%2").arg(X).arg(Y);
        SourceVue = Source;
    }
    void OnEndDrag(QObject* Target, int X, int Y) override {
        Journal << QStringLiteral("EndDrag %1,%2").arg(X).arg(Y);
        CibleVue = Target;
    }
    QStringList Journal;
    int RemplacerTouche = -1, Remplacement = 0;
    bool Accepter = false;
    QObject* SourceVue = nullptr;
    QObject* CibleVue = nullptr;
};

TEST(SkinListe, LeProprietaireEntendSourisEtClavier) {
    TKXSkinListe l;
    ProprietaireEvenementsSkin p;
    l.SetEvenements(&p);
    l.DefinirNombreLignes(3, 0, 0);
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    QWidget* vue = l.Liste()->viewport();
    const QPoint ligne1 = l.Liste()->RectCellule(1, 1).center();
    const QString bas = QStringLiteral("%1,%2").arg(ligne1.x()).arg(ligne1.y());

    // A click: the gesture's Click, then the mouse events, in the inner list's coordinates.
    QTest::mouseClick(vue, Qt::LeftButton, {}, ligne1);
    // The test's pointer first enters and moves there.
    p.Journal.removeAll("MouseEnter");
    p.Journal.removeAll("MouseMove");
    EXPECT_EQ(p.Journal, QStringList({"Click", "MouseDown " + bas, "MouseUp " + bas}));
    EXPECT_EQ(l.Liste()->NombreLignesSelectionnees(), 1);
    p.Journal.clear();
    QTest::mouseDClick(vue, Qt::LeftButton, {}, ligne1);
    EXPECT_TRUE(p.Journal.contains("DblClick"));
    EXPECT_EQ(p.Journal.indexOf("DblClick"), p.Journal.lastIndexOf("MouseDown " + bas) + 1)
        << p.Journal.join(" | ").toStdString();

    // Enter, move and leave reach the owner; entering starts the cell hints afresh.
    p.Journal.clear();
    QEvent entree(QEvent::Enter), sortie(QEvent::Leave);
    QApplication::sendEvent(vue, &entree);
    QTest::mouseMove(vue, ligne1 + QPoint(1, 0));
    QApplication::sendEvent(vue, &sortie);
    EXPECT_EQ(p.Journal.first(), "MouseEnter");
    EXPECT_TRUE(p.Journal.contains("MouseMove"));
    EXPECT_EQ(p.Journal.last(), "MouseLeave");
    EXPECT_EQ(l.DerniereCelluleHint(), QPoint(-1, -1));

    // Keys: heard first; cancelled by 0, or changed into another.
    const struct {
        const char* nom;
        int touche, remplacee, remplacement;
        int decalage;  // how far the selected row moves
    } cas[] = {
        {"telle quelle", Qt::Key_Down, -1, 0, 1},
        {"annulee", Qt::Key_Down, Qt::Key_Down, 0, 0},
        {"changee", Qt::Key_F2, Qt::Key_F2, Qt::Key_Down, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        l.Liste()->DefinirSelection({0});
        const int avant = int(l.Liste()->GetLigneSelectionnee(1));
        p.Journal.clear();
        p.RemplacerTouche = c.remplacee;
        p.Remplacement = c.remplacement;
        QTest::keyClick(l.Liste(), Qt::Key(c.touche));
        EXPECT_EQ(p.Journal.value(0), "KeyDown");
        EXPECT_EQ(int(l.Liste()->GetLigneSelectionnee(1)), avant + c.decalage);
    }
    l.SetEvenements(nullptr);
}

TEST(SkinListe, LaFinDUnGlissementPartiDeLInterieurVaALaListe) {
    TKXSkinListe l;
    ProprietaireEvenementsSkin p;
    l.SetEvenements(&p);
    QWidget ailleurs, cible;
    // From a control at any depth inside the list: the list hears it, point unchanged.
    TerminerGlissement(l.Liste()->viewport(), &cible, QPoint(3, 4));
    EXPECT_EQ(p.Journal, QStringList({"EndDrag 3,4"}));
    EXPECT_EQ(p.CibleVue, &cible);
    TerminerGlissement(l.AscenseurV()->Barre(), nullptr, QPoint());
    EXPECT_EQ(p.Journal.size(), 2);
    EXPECT_EQ(p.CibleVue, nullptr);
    // From a control outside any list: nobody hears it.
    TerminerGlissement(&ailleurs, &cible, QPoint(1, 1));
    EXPECT_EQ(p.Journal.size(), 2);
    l.SetEvenements(nullptr);
}

TEST(SkinListe, DeposerSurLaListeOuSesControles) {
    TKXSkinListe l;
    ProprietaireEvenementsSkin p;
    l.SetEvenements(&p);
    QWidget* vue = l.Liste()->viewport();
    QObject ailleurs;

    // A drag from inside the list has the list as its source; from elsewhere, its own.
    EXPECT_FALSE(l.GlisserAuDessus(vue, QPoint(5, 6))) << "refused unless the owner accepts";
    EXPECT_EQ(p.SourceVue, &l);
    p.Accepter = true;
    EXPECT_TRUE(l.GlisserAuDessus(&ailleurs, QPoint(5, 6)));
    EXPECT_EQ(p.SourceVue, &ailleurs);
    l.Deposer(l.AscenseurV()->Barre(), QPoint(7, 8));
    EXPECT_EQ(p.SourceVue, &l);
    EXPECT_EQ(p.Journal.last(), "DragDrop 7,8");

    // A control inside that takes drops itself hands them over in the list's coordinates.
    vue->setAcceptDrops(true);
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    QMimeData donnees;
    donnees.setText(QStringLiteral("x"));
    const QPoint dansVue(10, 20), dansListe = vue->mapTo(&l, dansVue);
    const QString attendu = QStringLiteral("%1,%2").arg(dansListe.x()).arg(dansListe.y());
    QDragEnterEvent entree(dansVue, Qt::MoveAction, &donnees, Qt::LeftButton, {});
    QApplication::sendEvent(vue, &entree);
    EXPECT_TRUE(entree.isAccepted());
    EXPECT_EQ(p.Journal.last(), "DragOver " + attendu);
    QDropEvent depot(QPointF(dansVue), Qt::MoveAction, &donnees, Qt::LeftButton, {});
    QApplication::sendEvent(vue, &depot);
    EXPECT_EQ(p.Journal.last(), "DragDrop " + attendu);
    l.SetEvenements(nullptr);
}

TEST(SkinListe, MenusObjetEtEchelle) {
    TKXSkinListe l;
    QMenu simple;
    l.SetPopupMenu(&simple);
    // Reading the skinned menu makes it once and installs it in the plain one's place.
    TKXSkinPopupMenu* menu = l.MenuSkin();
    ASSERT_TRUE(menu);
    EXPECT_EQ(l.MenuSkin(), menu);
    EXPECT_EQ(l.PopupMenuSkin(), menu);
    EXPECT_EQ(l.PopupMenu(), nullptr);
    ASSERT_TRUE(l.MenuContextuel());
    EXPECT_EQ(l.MenuContextuel()->PopupMenu(), menu);
    // A menu written is only kept.
    TKXSkinPopupMenu autre;
    l.SetMenuSkin(&autre);
    EXPECT_EQ(l.MenuSkin(), &autre);
    EXPECT_EQ(l.PopupMenuSkin(), menu);

    QObject objet;
    l.ObjetAssocie = &objet;
    EXPECT_EQ(l.ObjetAssocie, &objet);

    // Enabled and the drag cursor belong to the inner list.
    l.SetEnabled(false);
    EXPECT_FALSE(l.Enabled());
    EXPECT_FALSE(l.Liste()->isEnabled());
    EXPECT_TRUE(l.isEnabled()) << "the bars and buttons still answer";
    l.SetDragCursor(QCursor(Qt::ForbiddenCursor));
    EXPECT_EQ(l.Liste()->DragCursor().shape(), Qt::ForbiddenCursor);

    // 3/2: 64 → 96, 19 → 28.5 → 29, the list 320 × 95 → 480 × 143.
    l.ChangeScale(3, 2);
    EXPECT_EQ(l.size(), QSize(480, 143));
    for (int i = 0; i < l.Liste()->ColCount(); ++i) EXPECT_EQ(l.Liste()->ColWidths(i), 96);
    for (int i = 0; i < l.Liste()->RowCount(); ++i) EXPECT_EQ(l.Liste()->RowHeights(i), 29);
}

TEST(SkinListe, LibellesDeComptage) {
    TKXSkinListe l;
    l.DefinirNombreLignes(5, 0, 0);
    l.Liste()->DefinirSelection({0, 2});
    TEvenementsListe* relais = l.Liste()->Evenements();
    TInfosLibelle& lignes = l.LibelleExtraction();
    TInfosLibelle& selection = l.LibelleSelection();
    EXPECT_FALSE(lignes.Visible()) << "hidden until the screen shows them";
    relais->SurAfficherInfos();
    EXPECT_EQ(lignes.Caption(), "") << "a hidden label is not written";
    lignes.SetVisible(true);
    selection.SetVisible(true);
    relais->SurAfficherInfos();
    EXPECT_EQ(lignes.Caption(), "5");
    EXPECT_EQ(selection.Caption(), "2");

    // Not automatic, or a list without selection: the text stays.
    selection.Automatique = false;
    l.Liste()->DefinirSelection({0});
    relais->SurAfficherInfos();
    EXPECT_EQ(selection.Caption(), "2");
    selection.Automatique = true;
    l.Liste()->SetTarquoOptions(l.Liste()->TarquoOptions() | OptT(SansSelection));
    relais->SurAfficherInfos();
    EXPECT_EQ(selection.Caption(), "2");

    // Sizes: autosize takes the text's width, a caption 10 more; a width is then ignored.
    const QFontMetrics m = lignes.Label()->fontMetrics();
    lignes.SetAutosize(true);
    EXPECT_EQ(lignes.Width(), m.horizontalAdvance("5"));
    lignes.SetCaption("12345");
    EXPECT_EQ(lignes.Width(), m.horizontalAdvance("12345") + 10);
    lignes.SetWidth(3);
    EXPECT_EQ(lignes.Width(), m.horizontalAdvance("12345") + 10);
    // The bar starts after the labels that show.
    EXPECT_EQ(l.AscenseurH()->Barre()->x(), selection.Width() + lignes.Width() + 2);
    lignes.SetVisible(false);
    selection.SetVisible(false);
    EXPECT_EQ(l.AscenseurH()->Barre()->x(), 0);
}

TEST(SkinListe, ZoneLibreSousLaDerniereLigne) {
    // Rows of 19 px and a 1-px line; the inner list 77 px high.
    const struct {
        const char* nom;
        int lignes;
        const char* texte;
        bool visible, montree;
    } cas[] = {
        {"de la place", 1, "Aucun cours", true, true},
        {"pas de place", 3, "Aucun cours", true, false},
        {"sans texte", 1, "", true, false},
        {"cachee", 1, "Aucun cours", false, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        TKXSkinListe l;
        l.DefinirNombreLignes(c.lignes, 0, 0);
        TInfosZoneLibre& zone = l.LibelleZoneLibre();
        zone.SetCaption(QString::fromUtf8(c.texte));
        zone.SetVisible(c.visible);
        EXPECT_EQ(!zone.Panneau()->isHidden(), c.montree);
        if (!c.montree) continue;
        const int bas = (1 + c.lignes) * 20;
        EXPECT_EQ(zone.Panneau()->geometry(), QRect(1 + 1, 1 + bas, 302 - 1, 77 - bas));
        EXPECT_EQ(zone.Label()->geometry(), QRect(2, 2, 302 - 1 - 4, 77 - bas - 4));
        // More rows than the room, then back: the zone follows the row count.
        l.DefinirNombreLignes(10, 0, 0);
        EXPECT_TRUE(zone.Panneau()->isHidden());
        l.DefinirNombreLignes(c.lignes, 0, 0);
        EXPECT_FALSE(zone.Panneau()->isHidden());
        // Scrolled down, the first data row no longer shows.
        l.DefinirNombreLignes(10, 0, 0);
        l.Liste()->SetTopRow(3);
        l.LibelleZoneLibre().Actualiser();
        EXPECT_TRUE(zone.Panneau()->isHidden());
    }
}

// Four columns A to D of 60 px; the owner notes the sort events with their changed cursors.
class ProprietaireTris : public TEvenementsListe {
public:
    void SurTrierColonnes(TTrisChanges t) override { Journal << QStringLiteral("Trier %1").arg(t); }
    void SurInverserTri(TTrisChanges t) override { Journal << QStringLiteral("Inverser %1").arg(t); }
    QStringList Journal;
};

struct ListeATrier {
    ListeATrier() {
        l.SetEvenements(&p);
        l.Liste()->SetFixedCols(0);
        AjouterColonnesSkin(l, {"A", "B", "C", "D"}, 60);
        l.DefinirNombreLignes(3, 0, 0);
    }
    ~ListeATrier() { l.SetEvenements(nullptr); }
    // The middle of a column's title, on the band.
    int MilieuSurBande(const char* ANom) {
        return l.VersBande(l.Liste()->PositionColonneParNom(QString::fromLatin1(ANom), false)) + 30;
    }
    ProprietaireTris p;
    TKXSkinListe l;
};

TEST(SkinListe, NombreDeTrisEtMenu) {
    ListeATrier f;
    f.l.SetNombreTris(5);
    EXPECT_EQ(f.l.NombreTris(), 2);
    EXPECT_FALSE(f.l.BandeTri()->isHidden());
    EXPECT_EQ(f.l.Liste()->y(), 15);
    ASSERT_TRUE(f.l.MenuTri());
    f.l.SetLibelleParNumTri(2, QStringLiteral("Puis"));
    ASSERT_EQ(f.l.MenuTri()->Items.Nombre(), 2);
    EXPECT_EQ(f.l.MenuTri()->Items.Items[0]->Caption, "Trier");
    EXPECT_EQ(f.l.MenuTri()->Items.Items[1]->Caption, "Puis");
    EXPECT_EQ(f.l.MenuTri()->Items.Items[1]->Tag, 2);
    f.l.SetNombreTris(-1);
    EXPECT_EQ(f.l.NombreTris(), 0);
    EXPECT_TRUE(f.l.BandeTri()->isHidden());
    EXPECT_TRUE(f.l.CurseurTri(1)->isHidden()) << "kept, hidden";
    EXPECT_EQ(f.l.Liste()->y(), 1);
}

TEST(SkinListe, CurseursDeTri) {
    const struct {
        const char* nom;
        std::function<void(ListeATrier&)> geste;
        QStringList evenements;
        const char *colonne1, *colonne2;
    } cas[] = {
        {"curseur 2 lache sur la colonne du 1: echange",
         [](ListeATrier& f) { f.l.LacherCurseurTri(f.l.CurseurTri(2), f.MilieuSurBande("A")); },
         {"Trier 3"},
         "B",
         "A"},
        {"lache sur sa propre colonne: tri inverse",
         [](ListeATrier& f) { f.l.LacherCurseurTri(f.l.CurseurTri(1), f.MilieuSurBande("A")); },
         {"Inverser 1"},
         "A",
         "B"},
        {"lache sur une autre colonne",
         [](ListeATrier& f) { f.l.LacherCurseurTri(f.l.CurseurTri(1), f.MilieuSurBande("D")); },
         {"Trier 1"},
         "D",
         "B"},
        {"double clic sur l'image",
         [](ListeATrier& f) { f.l.DoubleCliquerCurseurTri(f.l.CurseurTri(1)); },
         {"Trier 1"},
         "A",
         "B"},
        {"choix du menu apres un clic sur la bande",
         [](ListeATrier& f) {
             f.l.ChoisirDansMenuTri(2);  // nothing clicked yet: no column
             EXPECT_TRUE(f.p.Journal.isEmpty());
         },
         {},
         "A",
         "B"},
        // The set keeps the cursors changed since the last move by name of a placed cursor.
        {"colonne cachee: la plus proche a gauche",
         [](ListeATrier& f) { f.l.SetColVisibleParNum(2, false); },
         {"Trier 3"},
         "A",
         "C"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ListeATrier f;
        f.l.SetNombreTris(2);
        f.l.SetNomColParNumTri(1, QStringLiteral("A"));
        f.l.SetNomColParNumTri(2, QStringLiteral("B"));
        f.p.Journal.clear();
        c.geste(f);
        EXPECT_EQ(f.p.Journal, c.evenements);
        EXPECT_EQ(f.l.GetNomColParNumTri(1), QString::fromLatin1(c.colonne1));
        EXPECT_EQ(f.l.GetNomColParNumTri(2), QString::fromLatin1(c.colonne2));
    }

    // Hiding the only column left: the cursor stays and nothing is raised.
    ListeATrier f;
    f.l.SetNombreTris(1);
    f.l.SetNomColParNumTri(1, QStringLiteral("C"));
    f.p.Journal.clear();
    f.l.SetColVisibleParNum(3, false);
    EXPECT_EQ(f.l.GetNomColParNumTri(1), "B");
    EXPECT_EQ(f.p.Journal, QStringList({"Trier 1"}));
    f.p.Journal.clear();
    for (int n : {1, 2, 4}) f.l.SetColVisibleParNum(n, false);
    EXPECT_EQ(f.l.GetNomColParNumTri(1), "D") << "at a higher rank when none is left below";
    f.l.SetColVisibleParNum(4, false);
    f.p.Journal.clear();
    f.l.VerifierCurseursTri();
    EXPECT_TRUE(f.p.Journal.isEmpty());
}

TEST(SkinListe, CurseurDeTriGlisseALaSouris) {
    ListeATrier f;
    f.l.SetNombreTris(1);
    f.l.SetNomColParNumTri(1, QStringLiteral("A"));
    f.l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.l));
    TCurseurTri* c = f.l.CurseurTri(1);
    const int demi = c->Image().width() / 2;
    EXPECT_EQ(c->x(), f.MilieuSurBande("A") - 30 + (60 - c->Image().width()) / 2) << "centred on its column";
    f.p.Journal.clear();
    const QPoint prise(demi, c->height() / 2);
    QTest::mousePress(c, Qt::LeftButton, {}, prise);
    EXPECT_EQ(c->cursor().shape(), Qt::BlankCursor) << "the pointer hides while dragging";
    const int dx = f.MilieuSurBande("C") - (c->x() + demi);
    QTest::mouseMove(c, prise + QPoint(dx, 0));
    EXPECT_EQ(c->x() + demi, f.MilieuSurBande("C")) << "the cursor follows the grip";
    QTest::mouseRelease(c, Qt::LeftButton, {}, prise);  // the cursor moved under the pointer
    EXPECT_EQ(f.l.GetNomColParNumTri(1), "C");
    EXPECT_EQ(f.p.Journal, QStringList({"Trier 1"}));
    // A click on the band moves the single cursor there.
    f.p.Journal.clear();
    QTest::mouseClick(f.l.BandeTri(), Qt::LeftButton, {}, QPoint(f.MilieuSurBande("B"), 5));
    EXPECT_EQ(f.l.GetNomColParNumTri(1), "B");
    EXPECT_EQ(f.p.Journal, QStringList({"Trier 1"}));
    f.l.SetEvenements(nullptr);
}

TEST(SkinListe, ColonnesRefaitesListeCachee) {
    TKXSkinListe l;
    AjouterColonnesSkin(l, {"A", "B"}, 60);
    EXPECT_FALSE(l.ViderColonnes(true)) << "a list not shown is not hidden";
    EXPECT_EQ(l.NombreColonnes(), 0);
    AjouterColonnesSkin(l, {"A", "B"}, 60);
    l.show();
    Ref<IRestaurationVisibilite> r = l.ViderColonnes(true);
    ASSERT_TRUE(r);
    EXPECT_FALSE(l.isVisible());
    EXPECT_EQ(l.NombreColonnes(), 0);
    AjouterColonnesSkin(l, {"C"}, 60);
    Ref<IRestaurationVisibilite> copie = r;
    r = nullptr;
    EXPECT_FALSE(l.isVisible()) << "shown again at the last release only";
    copie = nullptr;
    EXPECT_TRUE(l.isVisible());
    EXPECT_FALSE(l.ViderColonnes(false));
    EXPECT_TRUE(l.isVisible());
}

}  // namespace
}  // namespace orv
