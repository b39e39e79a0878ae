// The thin skinned wrappers: skin data found by themselves, the gauge's colour, the facade
// panel's editing rectangle, the scroll bar's disabled picture and the slider's background.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {
namespace {

// A form that holds skin data loaded from the skin file, in the reference set.
class FicheSkinnee : public QWidget, public ISkinnable {
public:
    FicheSkinnee() : FSkinnable(this) {
        chargee = donnees.ChargerFichierSkin(QCoreApplication::applicationDirPath() + "/OVSkin2012.skn");
        donnees.SetSkinJeuxCouleurs(JeuCouleursPredefini(4));
    }
    ORV_SKINNABLE_DELEGUE(FSkinnable)
    TKXCustomSkinnable FSkinnable;
    TKXbsSkinData donnees;
    bool chargee = false;
};

TEST(ControlesPack, TrouventLeurSkinEtLaJaugePeintSaCouleur) {
    FicheSkinnee fiche;
    ASSERT_TRUE(fiche.chargee);
    auto* jauge = new TKXbsSkinGauge(&fiche);
    auto* barre = new TKXbsSkinScrollBar(&fiche);
    auto* curseur = new TKXbsSkinSlider(&fiche);
    jauge->setGeometry(0, 0, 100, 17);
    jauge->setValue(100);
    fiche.SetKXSkinData(&fiche.donnees);
    EXPECT_EQ(jauge->GetKXSkinData(), &fiche.donnees);  // given by the form
    ASSERT_TRUE(jauge->ElementSkin());
    EXPECT_TRUE(jauge->mask().contains(QPoint(50, 8)));
    EXPECT_FALSE(jauge->mask().contains(QPoint(0, 0)));
    EXPECT_EQ(jauge->grab().toImage().pixelColor(50, 8), QColor(0x33, 0xFF, 0x33));
    jauge->SetKXCouleur(TUtilitairesCouleur::SetRGB(255, 0, 0));
    EXPECT_EQ(jauge->grab().toImage().pixelColor(50, 8), QColor(Qt::red));

    // A wrapper added later takes the form's skin when it first paints.
    auto* tard = new TKXbsSkinPanel(&fiche);
    EXPECT_FALSE(tard->IsInitialized());
    tard->grab();
    EXPECT_EQ(tard->GetKXSkinData(), &fiche.donnees);

    // The scroll bar's element has no disabled picture: the normal one stands for it.
    EXPECT_EQ(barre->RectangleInactif(), barre->ElementSkin()->Etats.value("normal"));
    EXPECT_EQ(curseur->palette().color(QPalette::Window),
              VersQColor(fiche.donnees.SkinJeuxCouleurs().CouleurLight));
}

TEST(ControlesPack, RectangleDEditionDuPanneauFacade) {
    TKXbsSkinPanelEdit panneau;
    panneau.resize(100, 17);
    QRect r;
    for (uint8_t genre : {0, 2}) {
        panneau.RectEdition(genre, r);
        EXPECT_EQ(r, QRect(2, 1, 96, 15));
    }
    EXPECT_TRUE(panneau.font().bold());
    EXPECT_EQ(panneau.height(), 17);
}

}  // namespace
}  // namespace orv
