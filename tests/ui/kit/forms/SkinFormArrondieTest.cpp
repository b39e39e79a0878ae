// The skinned rounded form and frames: the least size, the skin's colours and the event
// after them, the band's activation with the form's and the application's, frames built
// empty at 320 × 240.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/kit/forms/Cadre.h"
#include "ui/kit/forms/SkinFormArrondie.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {
namespace {

// Both dimensions asked for are under the minimum, so 50 x 40 becomes 100 x 100.
TEST(SkinFormArrondie, TailleMinimaleEtSkin) {
    TKXSkinFormArrondie f;
    f.resize(50, 40);
    EXPECT_EQ(f.size(), QSize(100, 100));
    ASSERT_TRUE(f.BarreDlg());
    TKXbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    TKXbsSkinData* expediteur = nullptr;
    // Set before the skin is given, because SetKXSkinData calls it on the way; it receives the
    // skin data itself.
    f.OnPostInitSkinData = [&](TKXbsSkinData* s) { expediteur = s; };
    f.SetKXSkinData(&skin);
    EXPECT_EQ(expediteur, &skin);
    EXPECT_EQ(f.Color(), JeuCouleursPredefini(7).CouleurLight);
    EXPECT_EQ(f.Arrondi().GetCouleurBordure().CouleurActive(), JeuCouleursPredefini(7).CouleurFoncee);
    EXPECT_EQ(f.BarreDlg()->GetKXSkinData(), &skin);  // the band follows the form
}

// A band is active only if its form is the active window and the application is active too. The
// state events are sent by hand to qApp, so the result does not depend on the desktop's focus.
TEST(SkinFormArrondie, BandeauxInactifsHorsDeLApplication) {
    TKXbsSkinData skin;
    skin.SetSkinJeuxCouleurs(JeuCouleursPredefini(7));
    TKXSkinFormArrondie f1, f2;
    for (auto* f : {&f1, &f2}) {
        f->SetKXSkinData(&skin);
        f->show();
    }
    QApplicationStateChangeEvent sortie(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(qApp, &sortie);
    EXPECT_FALSE(f1.BarreDlg()->Active());
    EXPECT_FALSE(f2.BarreDlg()->Active());
    EXPECT_EQ(*f1.BarreDlg()->Color, JeuCouleursPredefini(7).CouleurMoyen1);

    // The active window is chosen before the application's return is announced: on that event only
    // f2's band takes the active colour again, while f1's stays inactive.
    QApplication::setActiveWindow(&f2);
    QApplicationStateChangeEvent retour(Qt::ApplicationActive);
    QCoreApplication::sendEvent(qApp, &retour);
    EXPECT_FALSE(f1.BarreDlg()->Active());
    EXPECT_TRUE(f2.BarreDlg()->Active());
    EXPECT_EQ(*f2.BarreDlg()->Color, JeuCouleursPredefini(7).CouleurFoncee);
    // Clears the active window so that the choice made here does not carry over to later tests.
    QApplication::setActiveWindow(nullptr);
}

TEST(Cadre, VideA320Sur240) {
    TKXFrame cadre;
    EXPECT_EQ(cadre.size(), QSize(320, 240));
    // The frame is created through the base class descriptor, as code that knows only a
    // TClasseCadre would do it. Creer returns a raw pointer, which the unique_ptr takes over.
    std::unique_ptr<TKXCustomFrame> cree(
        static_cast<const TClasseCadre&>(ClasseCadre<TKXFrame>()).Creer(nullptr));
    ASSERT_TRUE(cree);
    EXPECT_EQ(cree->ClassName(), u"TKXFrame");
    EXPECT_EQ(cree->size(), QSize(320, 240));
}

}  // namespace
}  // namespace orv
