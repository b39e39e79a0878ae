// Hint windows and their manager: which class shows a control's hint, the balloon's layout,
// tail and region, and which events hide a hint.
#include <gtest/gtest.h>

#include <QDialog>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QToolTip>

#include "support/BoucleEvenements.h"
#include "ui/kit/controls/Hints.h"

namespace orv {
namespace {

class ControleAide : public QWidget {};
class ControleAideDerive : public ControleAide {};

TEST(GestionnaireHints, ObjetPuisClassePuisDefaut) {
    THintManager m;
    m.DefautTypeHint = &ClasseHint<TKXHintBulle>();
    m.AssocierClasse(typeid(ControleAide), ClasseHint<TKXHintArrondiBlanc>());
    ControleAide associe, parClasse;
    ControleAideDerive derive;
    m.AjouterAssociationObjetHint(&associe, ClasseHint<TKXHintArrondi>());
    const struct {
        QWidget* controle;
        const TClasseHint* classe;
    } cas[] = {{&associe, &ClasseHint<TKXHintArrondi>()},
               {&parClasse, &ClasseHint<TKXHintArrondiBlanc>()},
               {&derive, &ClasseHint<TKXHintBulle>()}};
    for (const auto& c : cas) {
        QString texte = QStringLiteral("Aide");
        bool peut = false;
        THintInfo info;
        info.HintControl = c.controle;
        m.OnShowHint(texte, peut, info);
        EXPECT_EQ(info.HintWindowClass, c.classe) << c.classe->NomClasse().toStdString();
        ASSERT_TRUE(info.HintData);
        EXPECT_EQ(info.HintData->Proprietes, &m.HintPropriete);
        EXPECT_EQ(info.HintData->HintControl, c.controle);
        EXPECT_FALSE(peut);  // left as it was
    }
    m.SupprimerAssociationObjetHint(&associe);
    QString texte = QStringLiteral("Aide");
    bool peut = true;
    THintInfo info;
    info.HintControl = &associe;
    m.OnShowHint(texte, peut, info);
    EXPECT_EQ(info.HintWindowClass, &ClasseHint<TKXHintArrondiBlanc>());

    QString vide;
    THintInfo rien;
    rien.HintControl = &associe;
    m.OnShowHint(vide, peut, rien);
    EXPECT_EQ(rien.HintWindowClass, nullptr);
    EXPECT_FALSE(rien.HintData);
    EXPECT_EQ(ClasseHint<TKXHintArrondiBlanc>().Creer()->GetClass().NomClasse(), u"TKXHintArrondiBlanc");
}

TEST(GestionnaireHints, LesBullesDeLApplicationPassentParLeGestionnaire) {
    THintManager m;
    m.DefautTypeHint = &ClasseHint<TKXHintBulle>();
    TFiltreHints filtre(m);
    QWidget fenetre;
    fenetre.resize(200, 100);
    auto* controle = new QWidget(&fenetre);
    controle->setGeometry(20, 20, 50, 20);
    controle->setToolTip(QStringLiteral("Enregistrer la base"));
    fenetre.show();
    QHelpEvent aide(QEvent::ToolTip, QPoint(5, 5), controle->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(filtre.eventFilter(controle, &aide));  // the platform's own tooltip is not shown
    ASSERT_TRUE(filtre.FenetreCourante());
    EXPECT_EQ(filtre.FenetreCourante()->GetClass().NomClasse(), u"TKXHintBulle");
    EXPECT_TRUE(filtre.FenetreCourante()->isVisible());
    EXPECT_EQ(filtre.FenetreCourante()->Texte(), u"Enregistrer la base");
    QMouseEvent clic(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    filtre.eventFilter(&fenetre, &clic);
    EXPECT_FALSE(filtre.FenetreCourante()->isVisible());
}

// A grid's hint stays under the pointer while nothing moves: a dialog that opens over it
// hides it, the platform's tooltip the lists show themselves too.
TEST(GestionnaireHints, UnDialogueQuiSOuvreMasqueLaBulle) {
    THintManager m;
    m.DefautTypeHint = &ClasseHint<TKXHintBulle>();
    TFiltreHints filtre(m);
    QWidget fenetre;
    fenetre.resize(200, 100);
    auto* controle = new QWidget(&fenetre);
    controle->setGeometry(20, 20, 50, 20);
    controle->setToolTip(QStringLiteral("Martin Claire"));
    fenetre.show();
    QHelpEvent aide(QEvent::ToolTip, QPoint(5, 5), controle->mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(filtre.eventFilter(controle, &aide));
    ASSERT_TRUE(filtre.FenetreCourante() && filtre.FenetreCourante()->isVisible());
    QToolTip::showText(controle->mapToGlobal(QPoint(5, 5)), QStringLiteral("Martin Claire"), controle);
    ASSERT_TRUE(QToolTip::isVisible());
    // A child shown inside the window is no dialog: the hint stays.
    QShowEvent montre;
    filtre.eventFilter(controle, &montre);
    EXPECT_TRUE(filtre.FenetreCourante()->isVisible());
    QDialog dialogue(&fenetre);
    filtre.eventFilter(&dialogue, &montre);
    EXPECT_FALSE(filtre.FenetreCourante()->isVisible());
    // The platform's tooltip goes after its own short fade.
    EXPECT_TRUE(test::AttendreQue([] { return !QToolTip::isVisible(); }, 5000));
}

TEST(HintBulle, LargeurRayonEtQueue) {
    TKXHintBulle b;
    const QString long_ = QStringLiteral("mot ").repeated(80);
    const QRect r = b.CalcHintRect(500, long_, nullptr);
    EXPECT_LE(r.width(), TKXHintBulle::LargeurMaximale + 6 + 2 * 8 + 10);
    EXPECT_EQ(b.RayonArrondi, 8);
    EXPECT_EQ(TKXHintBulle::Rayon(QRect(0, 0, 6, 6)), 3);

    // A control at (100, 100), 50 × 20, on a 1000 × 800 screen.
    QWidget controle;
    controle.setGeometry(100, 100, 50, 20);
    const QPoint origine = controle.mapToGlobal(QPoint(0, 0));
    const QRect ecran(0, 0, 1000, 800);
    const struct {
        QPoint coin;  // the balloon's wanted top-left, relative to the control
        int coinBulle;
    } cas[] = {{{10, 30}, 0}, {{-40, 30}, 1}, {{10, -60}, 2}, {{-40, -60}, 3}};
    for (const auto& c : cas) {
        QRect bulle(origine + c.coin, QSize(80, 40));
        b.PositionnerBulle(&controle, bulle, ecran);
        EXPECT_EQ(b.CoinBulle, c.coinBulle) << c.coin.x() << "," << c.coin.y();
    }
    // Each tail gets its own shape: the tail's tip is inside, the opposite corner is not.
    const struct {
        int coin;
        QPoint pointe, oppose;
    } formes[] = {{0, {3, 3}, {99, 59}}, {1, {96, 3}, {0, 59}}, {2, {3, 56}, {99, 0}}, {3, {96, 56}, {0, 0}}};
    for (const auto& f : formes) {
        const QRegion region = TKXHintBulle::RegionBulle(f.coin, 100, 60, 8);
        EXPECT_TRUE(region.contains(f.pointe)) << f.coin;
        EXPECT_FALSE(region.contains(f.oppose)) << f.coin;
    }
}

// The outline is the window's before it paints: a window system shows a shaped window from
// its first frame, and a paint never reshapes it.
class BulleSansPeinture : public TKXHintBulle {
public:
    bool peinte = false;
    QRegion masqueAvantPeinture;

protected:
    void paintEvent(QPaintEvent* e) override {
        if (!peinte) masqueAvantPeinture = mask();
        peinte = true;
        TKXHintBulle::paintEvent(e);
    }
};

TEST(HintBulle, RegionInstalleeAvantLaPeinture) {
    for (int coin : {0, 3}) {
        BulleSansPeinture b;
        b.CoinBulle = coin;
        b.ActivateHintData(QRect(10, 10, 120, 60), QStringLiteral("Une bulle"), nullptr);
        EXPECT_EQ(b.mask(), TKXHintBulle::RegionBulle(coin, 120, 60, b.RayonArrondi)) << coin;
        b.resize(140, 70);  // a new size reshapes it at once
        EXPECT_EQ(b.mask(), TKXHintBulle::RegionBulle(coin, 140, 70, b.RayonArrondi)) << coin;
        b.grab();
        EXPECT_TRUE(b.peinte);
        EXPECT_EQ(b.masqueAvantPeinture, b.mask()) << coin;
        b.hide();
    }
}

TEST(HintBulle, SensibleClavier) {
    TKXHintProprietes proprietes;
    for (bool sensible : {true, false}) {
        proprietes.SensibleClavier = sensible;
        TKXHint h;
        auto data = std::make_unique<TKXHintData>();
        data->Proprietes = &proprietes;
        h.ActivateHintData(QRect(0, 0, 20, 10), "x", std::move(data));
        QKeyEvent touche(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QMouseEvent clic(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        EXPECT_EQ(h.IsHintMsg(&touche), sensible);
        EXPECT_TRUE(h.IsHintMsg(&clic));
        h.hide();
    }
}

}  // namespace
}  // namespace orv
